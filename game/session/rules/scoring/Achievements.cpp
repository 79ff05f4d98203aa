// The achievements a finished game can earn for the local player: finishing
// and winning, special victories, the triplets of historical themes, the
// collections of wonders and leaders, and the score feats.
#include <algorithm>
#include <string>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameServices.h"
#include "game/session/session/GameSession.h"

namespace Zov {

namespace {

// Turns the end state of one game into achievement reports sent to GameServices.
// GameSession::EvaluateEndOfGameAchievements drives everything as a chain of early returns: hot
// seat is handled alone, then finishing, then winning, then what only a winner can earn, and last
// the record feats. The order is the rule, since each return cuts off everything below it. The
// helpers above it read the winner's board, played leaders and flags, and rely on the driver
// having checked that the player has an image. The constant is the margin's starting value, which
// any real opponent's margin is expected to undercut through std::min.
constexpr int kAloneMargin = 99999;

// The base identifier without its ravaged mark.
Vesk::String PlainWonderId(const CardDefinition* wonder)
{
    // Copied into std::string so that the suffix can be compared and cut; the result goes back to
    // Vesk::String on return.
    const std::string id = wonder->GetBaseId().CStr();
    const std::string suffix = CardIds::kRavagedSuffix;
    // The strict size test keeps the unsigned subtraction from wrapping round on short
    // identifiers, and leaves an identifier made of nothing but the suffix as it is.
    if (id.size() > suffix.size() && id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0)
        return Vesk::String(id.substr(0, id.size() - suffix.size()).c_str());
    return Vesk::String(id.c_str());
}

// Short-hand queries for the triplet table. It keeps references only, so it must not outlive the
// session or player; the driver builds it as a temporary that lasts for the one ReportTriplets
// call.
class Facts {
public:
    Facts(const GameSession& session, const Player& player) : m_session(session), m_player(player) {}

    bool Flag(const char* name) const { return m_player.HasFlag(Vesk::String(name)); }
    bool Had(const char* leader) const { return m_player.HasPlayedLeader(leader); }
    bool Built(const char* wonder) const { return m_player.HasCompletedWonder(wonder); }
    // Dereferences the image unchecked, so a Facts may be built only for a player whose GetImage()
    // is not null.
    const PlayerImage& Board() const { return *m_player.GetImage(); }
    // Without a government this is false. It compares the base identifier, while GovernmentId
    // compares IdRef(), so the two are not interchangeable.
    bool GovernmentBase(const char* id) const { return Board().government && Board().government->GetBaseId() == id; }
    bool GovernmentId(const char* id) const { return Board().government && Board().government->IdRef() == id; }
    bool MostColonies() const
    {
        for (Player* other : m_session.GetSeatedPlayers())
            if (other != &m_player && other->GetImage() &&
                other->GetImage()->colonies.size() >= Board().colonies.size())
                return false;
        return true;
    }

private:
    const GameSession& m_session;
    const Player& m_player;
};

// Each call passes three independent conditions, and ReportTriplet counts how many hold, so their
// order within a call does not matter.
void ReportTriplets(GameSession& session, const Facts& f)
{
    const bool legion = f.Flag("hadLegion");
    const bool roads = f.Built(CardIds::ROMAN_ROADS);
    // The three flags fold into one condition, so having several of them still adds only one to
    // roman.
    const bool ave = f.Flag("ave1") || f.Flag("ave2") || f.Flag("ave3");
    const int roman = int(legion) + int(roads) + int(ave);
    const TechSlot& modernArena = f.Board().Slot(Area::Arena, 3);
    session.ReportTriplet("russian", f.GovernmentBase(CardIds::COMMUNISM), f.Built(CardIds::TRANSCONTINENTAL_RAILROAD),
                          f.Built(CardIds::KREMLIN));
    session.ReportTriplet("american", modernArena.GetCount(UnitSelection::All) > 0,
                          f.GovernmentId(CardIds::DEMOCRACY), f.Built(CardIds::FAST_FOOD_CHAINS));
    session.ReportTriplet("french", f.Flag("genialEiffel"), f.Flag("nurvRevolution"), f.Flag("irmesta"));
    session.ReportTriplet("horde", f.Flag("wonGWRaid"), f.Built(CardIds::GREAT_WALL), f.Had(CardIds::TARVUSH_UDRIM));
    session.ReportTriplet("classic", f.Built(CardIds::ST_PETERS_BASILICA), f.Had(CardIds::ORMESTIL),
                          f.Flag("navalPower"));
    session.ReportTriplet("britain", f.MostColonies(), f.Had(CardIds::DERVANT_HALSTREN),
                          f.Had(CardIds::OSPERIN_TRASKELL));
    session.ReportTriplet("vordanik", f.Flag("musketeers"), f.Built(CardIds::LIBRARY_OF_ALEXANDRIA),
                          f.Had(CardIds::VORDANIK_THE_GREAT));
    session.ReportTriplet("india", f.Flag("populationMatters"), f.Had(CardIds::TIRAKUN_OSTREFO),
                          f.Built(CardIds::TAJ_MAHAL));
    session.ReportTriplet("20th", f.Flag("coldWar"), f.Flag("2ndWar"), f.Flag("1stWar"));
    // The first two conditions are steps of one count. Legion and roads give roman = 2 and report
    // 2; ave3 alone gives roman = 1 and also reports 2. The full 3 needs ave3 plus the legion or
    // the roads, because ave1 or ave2 cannot satisfy the third condition.
    session.ReportTriplet("quendras", roman >= 1, roman >= 2, f.Flag("ave3"));
    session.ReportTriplet("boom", f.Built(CardIds::MANHATTAN_PROJECT), f.Had(CardIds::GOLSTAV), f.Flag("gunPeasants"));
    session.ReportTriplet("medicine", f.Built(CardIds::RED_CROSS), f.Had(CardIds::ESTRIVA_LOSKENDE),
                          f.Had(CardIds::FENDROSK));
    session.ReportTriplet("american_wonders", f.Built(CardIds::EMPIRE_STATE), f.Built(CardIds::STATUE_OF_LIBERTY),
                          f.Built(CardIds::MACHU_PICCHU));
    session.ReportTriplet("germans", f.Flag("spornalCult"), f.Flag("grompelCult"), f.Flag("pretolinCult"));
    session.ReportTriplet("africa", f.Had(CardIds::ABRETH_KELOTRA), f.Built(CardIds::SUEZ), f.Had(CardIds::SORIVANE));
    session.ReportTriplet("spain", f.Flag("serravin5"), f.Flag("kostrela6"), f.Flag("hadConquistadors"));
    session.ReportTriplet("samurai", f.Flag("hadMovies"), f.Flag("heroicDeath"), f.Flag("sevenSamurai"));
    session.ReportTriplet("apple", f.Had(CardIds::PENDRIK_WOLTRIM), f.Had(CardIds::OLTRIS_KADVORN),
                          f.Built(CardIds::HANGING_GARDENS));
}

void ReportExpansionVictories(GameServices& services, const Player& player)
{
    int expansionLeaders = 0, otherLeaders = 0, femaleLeaders = 0;
    int expansionWonders = 0, otherWonders = 0;
    bool leaderOfAge[kAgeCount] = {}, wonderOfAge[kAgeCount] = {};
    for (const CardDefinition* leader : player.GetPlayedLeaders()) {
        if (!leader) continue;
        // Counted before the expansion split, so that leaders from both sets add to the female
        // total.
        femaleLeaders += leader->IsFemaleLeader() ? 1 : 0;
        if (!leader->IsExpansionCard()) {
            ++otherLeaders;
            continue;
        }
        ++expansionLeaders;
        // The range check guards the array index; a leader of an age outside it still counts in
        // expansionLeaders.
        if (leader->GetAge() >= 0 && leader->GetAge() < kAgeCount) leaderOfAge[leader->GetAge()] = true;
    }
    for (const CardDefinition* wonder : player.GetImage()->completedWonders) {
        if (!wonder) continue;
        if (!wonder->IsExpansionCard()) {
            ++otherWonders;
            continue;
        }
        ++expansionWonders;
        if (wonder->GetAge() >= 0 && wonder->GetAge() < kAgeCount) wonderOfAge[wonder->GetAge()] = true;
    }
    bool everyAge = true;
    // Each age needs both an expansion leader and an expansion wonder; one gap in either row is
    // enough to fail.
    for (int age = 0; age < kAgeCount; ++age) everyAge = everyAge && leaderOfAge[age] && wonderOfAge[age];
    if (everyAge) services.IncrementAchievement("first_victory_with_exp");
    // Exact counts, not minimums: a third expansion wonder loses the mix achievement.
    if (expansionLeaders == 2 && otherLeaders == 2 && expansionWonders == 2 && otherWonders == 2)
        services.IncrementAchievement("first_victory_with_mix");
    // Exactly four leaders in all, each of them female; a fifth leader of either kind rules it
    // out.
    if (expansionLeaders + otherLeaders == 4 && femaleLeaders == 4)
        services.IncrementAchievement("first_victory_with_female");
}

void ReportCollections(GameServices& services, const Player& player)
{
    for (const CardDefinition* wonder : player.GetImage()->completedWonders) {
        if (!wonder) continue;
        // A ravaged wonder is entered under its plain identifier, so it fills the same place in
        // the collection as the intact one.
        const Vesk::String id = PlainWonderId(wonder);
        // The _exp collection takes every card, while the plain one takes only cards from outside
        // the expansion, so a base card advances both.
        services.AdvanceAchievementOnce("feat_all_wonders_exp", id);
        if (!wonder->IsExpansionCard()) services.AdvanceAchievementOnce("feat_all_wonders", id);
    }
    for (const CardDefinition* leader : player.GetPlayedLeaders()) {
        if (!leader) continue;
        const Vesk::String id = leader->GetBaseId();
        services.AdvanceAchievementOnce("feat_all_leaders_exp", id);
        if (!leader->IsExpansionCard()) services.AdvanceAchievementOnce("feat_all_leaders", id);
    }
}

}  // namespace

void GameSession::ReportTriplet(const char* name, bool first, bool second, bool third)
{
    const int count = int(first) + int(second) + int(third);
    // A triplet with nothing fulfilled is not reported at all, rather than reported as 0.
    if (count == 0) return;
    // Two of three conditions for "russian" report the value 2 under "triplet_russian". The joined
    // string is a temporary that lives only until this call returns.
    GetGameServices().ReportAchievementValue((Vesk::String("triplet_") + name).CStr(), count);
}

void GameSession::EvaluateEndOfGameAchievements()
{
    GameServices& services = GetGameServices();
    // A hot-seat game earns only this one achievement and never reaches the win checks below.
    if (m_gameKind == kHotSeat) {
        if (GetPlayerCount() >= 2) services.IncrementAchievement("finish_pass_and_play");
        return;
    }
    Player* player = GetLocalGamePlayer();
    if (!player || IsRemovedPlayer(player) || !player->GetImage()) return;
    // Must come before the comparison loop, which returns as soon as the player turns out to have
    // lost.
    services.IncrementAchievement("finish_game");

    int margin = kAloneMargin;
    for (Player* other : GetSeatedPlayers()) {
        if (other == player) continue;
        // Only a strictly higher culture loses, so a tie for first place counts as a win with
        // margin 0.
        if (CultureOf(other) > CultureOf(player)) return;
        // Keeps the lead over the closest rival: 120 against 100 and 113 gives 7.
        margin = std::min(margin, CultureOf(player) - CultureOf(other));
    }
    services.IncrementAchievement("win_game");
    services.AdvanceAchievementOnce("win_game_modes", Vesk::String(m_eventsBeforeTurn ? "digital" : "tabletop"));
    const int everyone = int(GetPlayers().size());
    if (everyone >= 2 && everyone <= 4)
        services.AdvanceAchievementOnce("win_game_numbers", Vesk::String::Format("%der", everyone));
    if (player->HasFlag(Vesk::String("lastBeforeScoring")) && GetPlayerCount() >= 3)
        services.IncrementAchievement("first_scoring_victory");
    if (player->HasFlag(Vesk::String("lostWar")) && player->HasFlag(Vesk::String("lostAggr")))
        services.IncrementAchievement("first_victory_with_beatings");
    ReportExpansionVictories(services, *player);

    SessionConfig* config = GetSessionConfig();
    const bool aiaSeat = config && config->HasAIAPlayer();
    // rfind with position 0 tests the prefix only: "mix2" matches, "remix" does not. Without a
    // config both conditions are false and nothing is held back.
    const bool mixScenario = config && std::string(config->scenario.CStr()).rfind("mix", 0) == 0;
    // An AIA seat blocks both triplets and collections, a mix scenario only the triplets.
    if (!aiaSeat && !mixScenario) ReportTriplets(*this, Facts(*this, *player));
    if (!aiaSeat) ReportCollections(services, *player);
    // Everything above is granted whether or not the game counts for records; the feats below are
    // not.
    if (!CountsForRecords()) return;

    PlayerImage& board = *player->GetImage();
    services.ReportAchievementValue("feat_game_score", board.culture);
    // The player count check matters because margin stays at kAloneMargin when the loop met no
    // opponent.
    if (GetPlayerCount() > 1) services.ReportAchievementValue("feat_game_difference", margin);
    services.ReportAchievementValue("feat_big_culture", board.cultureRate);
    services.ReportAchievementValue("feat_big_science", board.scienceRate);
    services.ReportAchievementValue("feat_big_economy", board.ComputeResources(false) + board.ComputeFood(false));
    if (player->HasFlag(Vesk::String("noCult")) && GetPlayerCount() > 1) services.IncrementAchievement("feat_no_culture");
    if (player->HasFlag(Vesk::String("doubleGov"))) services.IncrementAchievement("feat_double_gov");
    int successions = 0;
    for (const char* flag : {"succession1", "succession2", "succession3"})
        successions += player->HasFlag(Vesk::String(flag)) ? 1 : 0;
    // Ranges from 0 to 3 and, unlike a triplet, is reported even when it is 0.
    services.ReportAchievementValue("feat_reverse_leaders", successions);
}

}  // namespace Zov
