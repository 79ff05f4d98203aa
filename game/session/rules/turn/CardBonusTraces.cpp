// Trace lines of the culture, food, resources and science that the cards
// with such a bonus (leaders, wonders, pacts) give a player, written where
// the matching production happens, so that a finished game's statistics can
// tell what each card was worth. They change no totals; two rows advance a
// player's colony feat.
#include <algorithm>
#include <initializer_list>

#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImageEnvironment.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"

namespace Zov {

namespace {

// A negative culture rate became 0 from this version on.
constexpr int kRulesCultureFloor = 244;

// Binds one board to the session for the length of a trace function. It holds plain references, so
// it has to stay a local that does not outlive either of them.
class BonusTracer {
public:
    BonusTracer(GameSession& session, PlayerImage& board) : m_session(session), m_board(board) {}

    void Line(const char* key, std::initializer_list<TraceArg> values)
    {
        // The actor goes in before the line is added, so that the line is written under this
        // board's player and not under whoever was traced before.
        m_session.SetTraceActor(&m_board);
        m_session.GetTrace().Add(key, values);
    }
    bool Leader(const char* id) const { return m_board.HasLeader(id); }
    bool Leader(const char* id, const char* other) const { return Leader(id) || Leader(other); }
    bool Wonder(const char* id) const { return m_board.HasWonder(id); }

private:
    GameSession& m_session;
    PlayerImage& m_board;
};

// What is left of a card's bonus after the production loss, never below 0: bonus 3 with 1 lost
// gives 2, with 5 lost gives 0. The callers set the whole loss against each card separately; it is
// not shared out among them.
int Received(int bonus, int lost) { return std::max(0, bonus - lost); }

// The culture rate the board would have with its bonus culture raised by
// extra (the pacts' culture penalties measure what they really took).
int CultureRateWithExtra(const PlayerImage& board, int extra)
{
    const PlayerImageEnvironment& env = GetImageEnvironment();
    // The rate is summed afresh from its parts because extra has to go in before the floor and the
    // thirding below. Adding it to the finished rate would give another result: a sum of -3 with
    // extra 1 is -2 and still floors to 0, not 1.
    int t = board.ComputeBuildingCulture(false) + board.ComputeGovernmentCulture(false) +
            board.ComputeWonderCulture(false) + board.ComputeLeaderCulture(false) + board.ComputePactCulture(false) +
            env.GetScenarioCultureBonus(board.player) + extra;
    // The floor comes before the thirding, so from that rules version on ThirdedCulture gets no
    // negative rate from here; under older rules the negative sum goes on as it is.
    if (env.GetRulesVersion() >= kRulesCultureFloor && t < 0) t = 0;
    if (env.HasStartSetting(board.player, "cultureThirded")) {
        const int v = env.GetStartSettingValue(board.player, "cultureThirded");
        t = ThirdedCulture(t, v);
    }
    return t;
}

// What ST_PETERS_BASILICA adds to the happiness ORMESTIL turns into culture.
int BasilicaShareOfOrmestil(const PlayerImage& board)
{
    // Everything but the basilica's part is summed here: temples, theaters, and each completed
    // wonder's own happiness, with 1 more for the adorned one. The rest of ORMESTIL's figure is
    // the share, so 8 in all with 5 plain gives 3. A new happiness source in GetOrmestilCulture
    // must be added here too, or it would be credited to the basilica.
    int plain = board.ComputeTempleHappiness(false, false) + board.ComputeTheaterHappiness(false, false);
    for (const CardDefinition* wonder : board.completedWonders)
        if (wonder) plain += wonder->GetHappiness() + (wonder == board.adornedWonder ? 1 : 0);
    return board.GetOrmestilCulture() - plain;
}

// 2 with workers on the age I slot of the area, else 1 with workers on age A.
int MachuPicchuBonus(const PlayerImage& board, int area)
{
    if (board.Slot(area, 1).inPlay && board.Slot(area, 1).count > 0) return 2;
    return board.Slot(area, 0).inPlay && board.Slot(area, 0).count > 0 ? 1 : 0;
}

// The colony feat counters grow by a and b and the feat is reported.
void AdvanceColonyFeat(Player* player, int a, int b)
{
    // Without a player or with nothing to add, no feat is reported, so a card worth 0 this time
    // leaves the feat alone.
    if (!player || (a == 0 && b == 0)) return;
    TransactionRef counts(new Transaction());
    counts->AddColonyCounts(a, b);
    player->ApplyItems(counts.Get());
    player->ReportColonyFeat();
}

}  // namespace

// Writes one line per card that applies, with values worked out from the board as it stands at the
// call, so the board must still be in the state the production used. Where a line has several
// values, the first is in most cases the amount and the others are what it was made from.
void GameSession::TraceCultureBonuses(PlayerImage& board)
{
    BonusTracer t(*this, board);
    const int labs = board.CountInArea(Area::Lab);
    const int libraries = board.CountInArea(Area::Library);
    const int theaters = board.CountInArea(Area::Theater);
    const int theaterAge = board.GetHighestAge(Area::Theater);
    if (t.Leader(CardIds::ORMESTIL, CardIds::ORMESTIL_2)) t.Line("ORMIS_CULT", {board.GetOrmestilCulture()});
    // Counts pairs of a library and a theater at 2 each: 3 libraries and 2 theaters write 4.
    if (t.Leader(CardIds::OSPERIN_TRASKELL, CardIds::OSPERIN_TRASKELL_2))
        t.Line("TRASO_CULT", {2 * std::min(libraries, theaters)});
    if (t.Leader(CardIds::TORBIS_FELNOR)) {
        const int n = board.GetFelnorCulture();
        // The same number goes into the trace and into the second colony counter, so calling this
        // twice for one production would advance the feat twice.
        t.Line("FELNOR_CULT", {n});
        AdvanceColonyFeat(board.player, 0, n);
    }
    if (t.Leader(CardIds::LODVAN_KORMAVEL_GROMPEL, CardIds::LODVAN_KORMAVEL_GROMPEL_2))
        t.Line("GROMPEL_CULT", {theaters});
    if (t.Leader(CardIds::OMBAR_TALKUNE)) t.Line("OMBAR_CULT", {board.SumAgeWeightedCount(Area::Lab)});
    if (t.Leader(CardIds::FORNAVEL)) t.Line("FORVU_CULT", {labs + libraries, labs, libraries});
    if (t.Wonder(CardIds::STATUE_OF_LIBERTY)) {
        // The government's age plus 1, then its own culture: one with GetAge() 1 and culture 2
        // writes 2, 2. A board without a government writes two zeros.
        const CardDefinition* government = board.government;
        t.Line("STATL_CULT", {government ? government->GetAge() + 1 : 0, government ? government->GetCulture() : 0});
    }
    if (t.Wonder(CardIds::LOUVRE)) t.Line("LOUV_CULT", {board.louvreTokens + 2});
    if (t.Leader(CardIds::ESTRIVA_LOSKENDE)) {
        const int mine = board.GetHighestAge(Area::Mine);
        const int lab = board.GetHighestAge(Area::Lab);
        // The higher of the two ages counts, not their sum: mine 2 and lab 1 write 2, 2, 1.
        t.Line("LOSKENDE_CULT", {std::max(mine, lab), mine, lab});
    }
    if (t.Leader(CardIds::OMBRIEL_VOLKARN)) {
        // The value comes back through the pointer; starting at 0 keeps the line defined whatever
        // the call leaves there.
        int value = 0;
        board.GetOmbrielValue(&value);
        t.Line("VOLKARN_CULT", {value});
    }
    if (t.Leader(CardIds::ABRETH_KELOTRA)) t.Line("KELOTRA_CULT", {board.GetHappinessSurplus()});
    if (t.Leader(CardIds::OBRIMA_SPORNAL)) t.Line("SPOVA_CULT", {board.GetSpornalCulture(), theaterAge, theaters});
    if (t.Leader(CardIds::YORL_DRAVOK)) {
        const int libraryAge = board.GetHighestAge(Area::Library);
        t.Line("DROVI_CULT", {theaterAge + libraryAge, theaterAge, libraryAge});
    }
    if (t.Leader(CardIds::PRADOLET)) t.Line("PRADU_CULT", {2 * board.CountInArea(Area::Arena)});
    if (t.Leader(CardIds::MERVIDO_SODREVAL)) t.Line("SODRI_CULT", {theaterAge + 1});
    // This share is already contained in the ORMIS_CULT line above, so the two must not be added
    // together.
    if (t.Leader(CardIds::ORMESTIL, CardIds::ORMESTIL_2) &&
        (t.Wonder(CardIds::ST_PETERS_BASILICA) || t.Wonder(CardIds::ST_PETERS_BASILICA_2)))
        t.Line("COMBO_MB_CULT", {BasilicaShareOfOrmestil(board)});
    // ROMAN_ROADS changes its yield with the game's age: a resource in age 1
    // (TraceResourceBonuses), science in age 2 (TraceScienceBonuses), and culture here from age 3
    // on.
    if (t.Wonder(CardIds::ROMAN_ROADS) && GetAge() >= 3) t.Line("RR_CULT", {1});
    if (t.Leader(CardIds::SERRAVIN)) {
        t.Line("SERNU_CULT", {board.CountUrbanKinds(), labs, board.CountInArea(Area::Temple), libraries, theaters,
                              board.CountInArea(Area::Arena)});
    }
    if (t.Leader(CardIds::HORMAK)) {
        // The sign carries a second fact: a tactic with id 5 is written as 5, or as -5 when it is
        // improved. 0 stands for no tactic.
        const int tactic = board.tactic ? board.tactic->GetStatId() : 0;
        t.Line("HORMI_CULT", {int(board.GetTacticArmies(UnitSelection::All).size()),
                              board.tacticImproved ? -tactic : tactic});
    }
    if (board.IsPactSideA(CardKey::PROMISE_OF_MILITARY_PROTECTION)) t.Line("PC_POMP_C", {1, 1});
    if (board.IsPactSideB(CardKey::PROMISE_OF_MILITARY_PROTECTION)) {
        // The second value is what the penalty really took. A rate other than 0 lost the full
        // point. At 0 the rate is worked out again without the penalty: a sum of -2 becomes -1 and
        // still floors to 0, so nothing was lost, while a sum of 0 becomes 1, so the point was.
        const int k = board.cultureRate != 0 || CultureRateWithExtra(board, 1) != 0 ? 1 : 0;
        t.Line("PC_POMP_C", {-1, -k});
    }
    if (board.IsPactSideA(CardKey::LOSS_OF_SOVEREIGNITY)) t.Line("PC_LOS_C", {2, 2});
    if (board.IsPactSideB(CardKey::LOSS_OF_SOVEREIGNITY)) {
        // As above, but a penalty of 2 can also be felt in part: a floored sum of -1 would be 1
        // without it, so the line reads -2, -1.
        const int k = board.cultureRate != 0 ? 2 : std::min(CultureRateWithExtra(board, 2), 2);
        t.Line("PC_LOS_C", {-2, -k});
    }
    if (board.HasPact(CardKey::PEACE_TREATY)) t.Line("PC_PT_C", {1});
    if (const Pact* tourism = board.FindPact(CardKey::INTERNATIONAL_TOURISM)) {
        // The partner's wonders count here, not the board's own: 3 completed and one under
        // construction write 3, 1. With no partner or no partner board both values are 0.
        Player* other = tourism->GetPartner(board.player);
        const PlayerImage* otherBoard = other ? other->GetImage() : nullptr;
        t.Line("PC_ITOUR_C", {otherBoard ? int(otherBoard->completedWonders.size()) : 0,
                              otherBoard && otherBoard->HasUnfinishedWonder() ? 1 : 0});
    }
}

// The lines pair the nominal bonus with what arrived after the loss. A pact's single unit counts
// as received only if nothing at all was lost.
void GameSession::TraceFoodBonuses(PlayerImage& board, int lost)
{
    BonusTracer t(*this, board);
    if (board.IsPactSideB(CardKey::INTERNATIONAL_TRADE_AGREEMENT)) t.Line("PC_ITA_F", {1, lost == 0 ? 1 : 0});
    if (t.Leader(CardIds::UMBREVA)) {
        const int bonus = board.CountHandCategories() >= 3 ? 1 : 0;
        t.Line("UMVE_FOOD", {bonus, Received(bonus, lost)});
    }
    if (t.Wonder(CardIds::MACHU_PICCHU)) {
        const int bonus = MachuPicchuBonus(board, Area::Farm);
        t.Line("MACP_FOOD", {bonus, Received(bonus, lost)});
    }
}

void GameSession::TraceResourceBonuses(PlayerImage& board, int lost)
{
    BonusTracer t(*this, board);
    if (t.Leader(CardIds::TEVRO_DOMBREL)) {
        const int bonus = board.SumAgeWeightedCount(Area::Lab);
        t.Line("DOMBREL_RES", {bonus, Received(bonus, lost)});
    }
    if (t.Leader(CardIds::UMBREVA)) {
        // Two hand categories are enough here, while the food line asks for three: a hand with
        // exactly two gives the resource but no food.
        const int bonus = board.CountHandCategories() >= 2 ? 1 : 0;
        t.Line("UMVE_RES", {bonus, Received(bonus, lost)});
    }
    if (t.Wonder(CardIds::ROMAN_ROADS) && GetAge() == 1) t.Line("RR_RES", {1, Received(1, lost)});
    if (t.Wonder(CardIds::SUEZ)) {
        // One per colony. The feat grows by the full bonus even when the loss eats part of it: 3
        // colonies with 2 lost write 3, 1 and still advance the counter by 3.
        const int bonus = int(board.colonies.size());
        t.Line("SUEZ_RES", {bonus, Received(bonus, lost)});
        AdvanceColonyFeat(board.player, bonus, 0);
    }
    if (t.Wonder(CardIds::TRANSCONTINENTAL_RAILROAD) || t.Wonder(CardIds::TRANSCONTINENTAL_RAILROAD_2)) {
        // The count is tested first so that the slot of the highest age is read only when there
        // are mines; without them the bonus is 0.
        const int bonus =
            board.CountInArea(Area::Mine) > 0 ? board.Slot(Area::Mine, board.GetHighestAge(Area::Mine)).GetTokenValue() : 0;
        t.Line("RAIL_RES", {bonus, Received(bonus, lost)});
    }
    if (t.Wonder(CardIds::MACHU_PICCHU)) {
        const int bonus = MachuPicchuBonus(board, Area::Mine);
        t.Line("MACP_RES", {bonus, Received(bonus, lost)});
    }
    // The giving side can pay only from a stock that is not empty: with blueBank at 0 the line
    // shows -1 due and 0 paid.
    if (board.IsPactSideB(CardKey::ACCEPTANCE_OF_SUPREMACY)) t.Line("PC_AOS_R", {-1, board.blueBank > 0 ? -1 : 0});
    if (board.IsPactSideA(CardKey::ACCEPTANCE_OF_SUPREMACY)) t.Line("PC_AOS_R", {1, lost == 0 ? 1 : 0});
    if (board.IsPactSideA(CardKey::INTERNATIONAL_TRADE_AGREEMENT)) t.Line("PC_ITA_R", {1, lost == 0 ? 1 : 0});
}

void GameSession::TraceScienceBonuses(PlayerImage& board)
{
    GameTrace& trace = GetTrace();
    // One value serves the three leaders below, whose lines differ only in their key.
    const int labOrLibrary = board.GetHighestLabOrLibraryAge();
    if (board.HasLeader(CardKey::TASMIRO_DA_JOLBREK)) trace.AddScienceLine(board.player, "TASMO", labOrLibrary);
    if (board.HasLeader(CardKey::OLTRIS_KADVORN)) trace.AddScienceLine(board.player, "KADVORN", labOrLibrary);
    if (board.HasLeader(CardKey::DOVRIN_PASKUVEN)) trace.AddScienceLine(board.player, "PASVU", labOrLibrary);
    // The labs count against the player here, 3 labs writing -3; the gain from the same labs is
    // the OMBAR_CULT line of TraceCultureBonuses.
    if (board.HasLeader(CardKey::OMBAR_TALKUNE))
        trace.AddScienceLine(board.player, "OMBAR", -board.CountInArea(Area::Lab));
    if (board.HasWonder(CardKey::ROMAN_ROADS) && GetAge() == 2) trace.AddScienceLine(board.player, "RR", 1);
    if (board.HasLeader(CardKey::ESTRIVA_LOSKENDE))
        trace.AddScienceLine(board.player, "LOSKENDE", board.GetHighestAge(Area::Mine));
}

}  // namespace Zov
