// Lasting effects of the cards that change a player's numbers while they are
// in play (governments, leaders, wonders, colonies), and the culture some
// leaders and wonders score when they leave play or are completed. Everything
// here is written as change items; the image itself is never changed.
#include <algorithm>

#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/player/PlayerSession.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionHelpers.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;

namespace {

// These thresholds have internal linkage, so they are private to this source file. Each one is
// tested as "at or above": a game under rules version 263 keeps the older STONEHENGE science, and
// one under 264 gets the newer. Moving a number changes the score of recorded games.
constexpr int kRulesStonehengeByCost = 264;
constexpr int kRulesTovarikLeaveCost = 266;
constexpr int kRulesBreskoLeave = 279;
constexpr int kRulesQuelmaroLeave = 286;
// Decides two separate things here: which units IsColosseumCard accepts, and whether BRESKO's
// farewell takes the larger yield or the sum of both.
constexpr int kRulesColosseumRework = 286;


// Either identifier counts as the railroad, so callers need not know which of the two wonders was
// built.
bool IsRailroad(const PlayerImage& image)
{
    return image.HasWonder(CardKey::TRANSCONTINENTAL_RAILROAD) ||
           image.HasWonder(CardKey::TRANSCONTINENTAL_RAILROAD_2);
}

// The order of the tests matters to callers: a true answer also proves that slot.card is not null,
// and ScoreBreskoLeave dereferences it on that strength.
bool HasWorkers(const TechSlot& slot) { return slot.inPlay && slot.card && slot.count > 0; }

// Compares by identifier text, one HasLeader call for each entry; an empty list gives false.
bool LeaderIsOneOf(const PlayerImage& image, std::initializer_list<const char*> ids)
{
    for (const char* id : ids) {
        if (image.HasLeader(id)) return true;
    }
    return false;
}

}  // namespace

// --- cards entering and leaving play -----------------------------------------------

void PlayerImage::AddCardSwapEffects(Transaction& transaction, const CardDefinition* newCard,
                                     const CardDefinition* oldCard, bool revolution, bool explain)
{
    // A missing card reads as zero, so the same subtraction serves a first card, a replacement and
    // a plain removal. Going from a card with 4 civil actions to one with 5 gives +1; going from
    // it to null gives -4.
    auto value = [](const CardDefinition* c, int (CardDefinition::*get)() const) { return c ? (c->*get)() : 0; };
    int civil = value(newCard, &CardDefinition::GetCivilActions) - value(oldCard, &CardDefinition::GetCivilActions);
    const int military =
        value(newCard, &CardDefinition::GetMilitaryActions) - value(oldCard, &CardDefinition::GetMilitaryActions);
    const int yellow =
        value(newCard, &CardDefinition::GetYellowTokens) - value(oldCard, &CardDefinition::GetYellowTokens);
    const int blue = value(newCard, &CardDefinition::GetBlueTokens) - value(oldCard, &CardDefinition::GetBlueTokens);

    // TOVARIK's decision 2 lent one civil action that leaves with him
    if (IdIs(oldCard, CardKey::TOVARIK) && Rules() >= kRulesTovarikLeaveCost && tovarikState == 2) civil -= 1;

    // Chooses which kind of action a revolution consumes. With this leader the newly brought
    // military actions are marked as used and the civil ones stay free; without him it is the
    // other way round.
    const bool selmardo = IsLeaderDebranilSelmardo();
    // Zero differences are skipped, so a swap that changes nothing writes no item. Losses are
    // written as negative amounts and get no matching use item, even in a revolution.
    if (civil != 0) {
        transaction.AddCivilActions(civil);
        // The actions a revolution brings count as spent by it
        if (civil > 0 && revolution && !selmardo) transaction.AddUseCivilActions(civil);
    }
    if (military != 0) {
        transaction.AddMilitaryActions(military);
        if (military > 0 && revolution && selmardo) transaction.AddUseMilitaryActions(military);
    }
    // Token differences go through the bank helpers rather than straight into the transaction, and
    // these receive explain so that they can write their own lines.
    if (yellow != 0) AddYellowBankChange(transaction, yellow, explain);
    if (blue != 0) AddBlueBankChange(transaction, blue, explain);
}

// Counterpart of LoseTerritoryEffects: both must cover the same four values, or a colony that
// changes hands would leave a remainder with one of the players. The caller handles the colony
// list itself; only the numbers are written here.
void PlayerImage::GainTerritoryEffects(Transaction& transaction, const MilitaryCardDefinition* colony, bool explain)
{
    if (!colony) return;
    AddBlueBankChange(transaction, colony->GetBlueTokens(), explain);
    AddYellowBankChange(transaction, colony->GetYellowTokens(), explain);
    transaction.AddCivilActions(colony->GetCivilActions());
    transaction.AddMilitaryActions(colony->GetMilitaryActions());
}

// Writes the exact negation of GainTerritoryEffects, in the same order. A null colony writes
// nothing.
void PlayerImage::LoseTerritoryEffects(Transaction& transaction, const MilitaryCardDefinition* colony, bool explain)
{
    if (!colony) return;
    AddBlueBankChange(transaction, -colony->GetBlueTokens(), explain);
    AddYellowBankChange(transaction, -colony->GetYellowTokens(), explain);
    transaction.AddCivilActions(-colony->GetCivilActions());
    transaction.AddMilitaryActions(-colony->GetMilitaryActions());
}

// Writes everything that follows from the current leader leaving: his parting gains, his removal
// and the loss of the actions and tokens he gave. Without a leader it writes nothing.
void PlayerImage::ApplyLeaderLeaveEffects(Transaction& transaction, bool explain)
{
    // Since only change items are written, the leader field still points to the departing card
    // after AddRemoveLeader. The later steps and their log lines rely on that.
    const CardDefinition* old = leader;
    if (!old) return;
    if (IdIs(old, CardKey::QUELMARO) && Rules() >= kRulesQuelmaroLeave) {
        transaction.AddScience(1);
        if (explain) {
            transaction.AddIndentedLine(FormatGameText("log-quelmaro-leave-gain-science",
                                                       GameTextArgs().P(player).N(1).S(old->GetColoredName())));
        }
        transaction.AddTrace("QUELT_SCI", {1, 0, 0});
    }
    transaction.AddRemoveLeader();
    // Passing null as the new card turns the whole contribution of the leader into a loss. A
    // successor's contribution is not included, and no revolution is involved, so nothing is
    // marked as used.
    AddCardSwapEffects(transaction, nullptr, old, false, explain);
    // HESKU_VORLU improves the tactic only if the player has one; without a tactic he leaves with
    // no further effect.
    if (IdIs(old, CardKey::HESKU_VORLU) && tactic) {
        transaction.AddItem(ChangeKind::SetTacticImproved);
        if (explain) {
            transaction.AddIndentedLine(
                FormatGameText("log-ad-leader-hesku-vorlu-improve",
                               GameTextArgs().P(player).S(old->GetColoredName()).S(tactic->GetColoredName())));
        }
        return;
    }
    // The score is computed from the unchanged image, so it sees the farms and mines as they stand
    // before this transaction is applied.
    if (IdIs(old, CardKey::BRESKO)) ScoreBreskoLeave(&transaction, explain);
}

// Returns the culture BRESKO is worth on leaving. With a null transaction it only calculates, so
// it can serve as a forecast; with one it also writes the gain, and explain adds text and trace.
int PlayerImage::ScoreBreskoLeave(Transaction* transaction, bool explain)
{
    const int rules = Rules();
    if (rules < kRulesBreskoLeave) return 0;
    const bool railroad = IsRailroad(*this);
    int food = 0;
    int res = 0;
    // Walks from the newest age down and stops at the first worked farm that yields food. One
    // card's yield counts, not the yield times its workers: three workers on a farm giving 2 still
    // make 2.
    for (int age = kAgeCount - 1; age >= 0 && food == 0; --age) {
        const TechSlot& s = Slot(Area::Farm, age);
        if (HasWorkers(s)) food = s.card->GetFood();
    }
    // Same search for mines, with the railroad doubling the yield of the mine that is found: a
    // mine giving 3 counts as 6.
    for (int age = kAgeCount - 1; age >= 0 && res == 0; --age) {
        const TechSlot& s = Slot(Area::Mine, age);
        if (HasWorkers(s)) res = s.card->GetResources() * (railroad ? 2 : 1);
    }
    // MACHU_PICCHU can only raise the two amounts, through std::max. It values a worked farm or
    // mine of ages 0 to 2 at twice its age plus one, so an age 1 farm is worth 2 * 2 = 4 here.
    if (HasWonder(CardKey::MACHU_PICCHU)) {
        for (int i = 0; i < 3; ++i) {
            if (HasWorkers(Slot(Area::Farm, i))) food = std::max(food, 2 * (i + 1));
            if (HasWorkers(Slot(Area::Mine, i))) {
                // Only the newest mine gets the factor 3 from the railroad; older ones stay at 2.
                // With the newest mine at age 2 that makes 3 * 3 = 9, while a worked age 1 mine
                // gives 4.
                const bool tripled = railroad && GetHighestAge(Area::Mine) == i;
                res = std::max(res, (tripled ? 3 : 2) * (i + 1));
            }
        }
    }
    const bool larger = rules >= kRulesColosseumRework;
    // With food 3 and resources 5, the older rule gives 8 culture and the newer one gives 5.
    const int culture = larger ? std::max(food, res) : food + res;
    if (transaction) {
        transaction->AddCulture(culture);
        if (explain) {
            const Vesk::String name = DatabaseName(CardIds::BRESKO);
            if (larger) {
                // A tie is reported as the mine; the culture is the same either way.
                const Vesk::String key = Vesk::String("log-bresko-leave-") + Vesk::String(food > res ? "farm" : "mine");
                transaction->AddIndentedLine(FormatGameText(key.CStr(), GameTextArgs().P(player).N(culture).S(name)));
            } else {
                transaction->AddIndentedLine(
                    FormatGameText("log-bresko-leave", GameTextArgs().P(player).N(culture).N(food).N(res).S(name)));
            }
            transaction->AddTrace("BRESKO_CULT", {culture, food, res});
        }
    }
    return culture;
}

// --- wonders ---------------------------------------------------------------------------

void PlayerImage::AddWonderStageEffects(Transaction& transaction, const CardDefinition* wonder, int stages,
                                        bool explain, Player* owner)
{
    if (!wonder) return;
    // The image of the owner supplies the stage cost and stage count when the wonder belongs to
    // another player. If no owner is given, or he has no image, this image is used.
    PlayerImage* target = owner ? Env().GetImageOf(owner) : this;
    if (!target) target = this;
    if (IdIs(wonder, CardKey::STONEHENGE)) {
        // Under the older rule each stage gives 1 science; under the newer one the science equals
        // what the stages cost. Asking for the cost from target matters, as it depends on that
        // player's unfinished wonder.
        const int science = Rules() >= kRulesStonehengeByCost ? target->GetWonderStagesCost(stages) : stages;
        transaction.AddScience(science);
        if (explain) {
            transaction.AddDetailLine(FormatGameText("log-ad-wonder-stonehenge", GameTextArgs().P(player).N(science)));
        }
    }
    if (IdIs(wonder, CardKey::RED_CROSS)) {
        // Scored for each stage built, in addition to the colony count that ScoreCompletedWonder
        // gives at the end.
        const int culture = wonder->GetFirstGenericEffect() * stages;
        transaction.AddCulture(culture);
        if (explain) {
            transaction.AddDetailLine(FormatGameText("log-ad-wonder-red-cross", GameTextArgs().P(player).N(culture)));
            transaction.AddTrace("REDC_CULT", {owner ? 0 : 1, stages, culture});
        }
    }
    // The new stages are not yet part of wonderStagesBuilt, as the image stays unchanged, so they
    // are added here. With 2 of 3 stages built and one more coming, 2 + 1 >= 3 triggers
    // completion.
    if (target->wonderStagesBuilt + stages >= wonder->GetWonderStageCount()) {
        // The completion items belong to the owner of the wonder, so they are enclosed in a player
        // switch. The switch back must stay paired with it, or later items would go to the wrong
        // player.
        if (owner) transaction.AddSwitchPlayer(owner);
        target->RecordWonderCompletion(transaction, explain);
        if (owner) transaction.AddSwitchBack();
    }
}

// Computes the one-time culture of a completed wonder, with one branch for each scoring wonder,
// and returns 0 for the others. The branches only calculate and collect text; the items are
// written together at the end. A null transaction gives the number alone.
int PlayerImage::ScoreCompletedWonder(Transaction* transaction, const CardDefinition* wonder, bool explain)
{
    // Clearing explain without a transaction lets the code below dereference the pointer under
    // explain alone.
    explain = explain && transaction;
    const GameTextArgs me = GameTextArgs().P(player);
    const Vesk::String leaderName = Name(leader);
    int culture = 0;
    // The lines of a scoring wonder after its scoring line
    std::vector<Vesk::String> details;
    bool scoring = true;
    bool empire = false;
    std::vector<int> unitedNationsCounts;

    if (IdIs(wonder, CardKey::HOLLYWOOD)) {
        const int l = ComputeLibraryCulture(false);
        const int t = ComputeTheaterCulture(false);
        const int s = HasOsperinTraskell(*this) ? ComputeTraskellCulture(false) : 0;
        // Twice the culture of libraries, theaters and the pairing: 3, 4 and 1 give 2 * 8 = 16.
        culture = 2 * (l + t + s);
        // Selects the log text only: the leader is named when he contributes to the sum. The
        // culture itself is already settled.
        const bool byLeader =
            (LeaderIsOneOf(*this, {CardIds::MERVIDO_SODREVAL, CardIds::LODVAN_KORMAVEL_GROMPEL,
                                   CardIds::LODVAN_KORMAVEL_GROMPEL_2, CardIds::ORMESTIL, CardIds::ORMESTIL_2}) &&
             t > 0) ||
            s > 0 || GetSpornalCulture() > 0 || (IsLeaderYorlDravok() && l + t > 0);
        if (explain) {
            details.push_back(byLeader ? FormatGameText("log-ad-wonder-hollywood-leader",
                                                        GameTextArgs(me).N(l + t + s).S(leaderName))
                                       : FormatGameText("log-ad-wonder-hollywood", GameTextArgs(me).N(l + t + s)));
        }
    } else if (IdIs(wonder, CardKey::INTERNET)) {
        const int c = ComputeBuildingCulture(false);
        const int s = ComputeBuildingScience(false);
        const int a = ComputeArenaStrength(false);
        culture = c + s + a;
        // Both tests ask for an age above 0, so a lab of age 0 alone does not make the log credit
        // these leaders.
        const bool labOrLibrary = GetHighestAge(Area::Lab) > 0 || GetHighestAge(Area::Library) > 0;
        const bool byLeader =
            (HasOsperinTraskell(*this) && ComputeTraskellCulture(false) > 0) ||
            (IsLeaderOmbarTalkune() && CountInArea(Area::Lab) > 0) ||
            (LeaderIsOneOf(*this, {CardIds::TASMIRO_DA_JOLBREK, CardIds::OLTRIS_KADVORN, CardIds::DOVRIN_PASKUVEN}) &&
             labOrLibrary) ||
            (LeaderIsOneOf(*this, {CardIds::LODVAN_KORMAVEL_GROMPEL, CardIds::LODVAN_KORMAVEL_GROMPEL_2,
                                   CardIds::MERVIDO_SODREVAL}) &&
             CountInArea(Area::Theater) > 0) ||
            (LeaderIsOneOf(*this, {CardIds::ORMESTIL, CardIds::ORMESTIL_2}) &&
             (CountInArea(Area::Theater) > 0 || CountInArea(Area::Temple) > 0)) ||
            (IsLeaderOrmestil2() && CountInArea(Area::Arena) > 0) || GetSpornalCulture() > 0 ||
            (IsLeaderEstrivaLoskende() && GetHighestAge(Area::Lab) > 0) ||
            (IsLeaderYorlDravok() && (CountInArea(Area::Theater) > 0 || GetHighestAge(Area::Library) > 0));
        if (explain) {
            details.push_back(byLeader ? FormatGameText("log-ad-wonder-internet-leader",
                                                        GameTextArgs(me).N(c).N(s).N(a).S(leaderName))
                                       : FormatGameText("log-ad-wonder-internet", GameTextArgs(me).N(c).N(s).N(a)));
        }
    } else if (IdIs(wonder, CardKey::FIRST_SPACE_FLIGHT)) {
        // Tallies technologies by age from three places: developed slots, special technologies and
        // the government. A developed slot counts once, whether or not it has workers.
        int count[kAgeCount] = {};
        auto countCard = [&](const CardDefinition* card) {
            if (card && card->GetAge() >= 0 && card->GetAge() < kAgeCount) ++count[card->GetAge()];
        };
        for (const TechSlot& slot : techSlots) {
            if (slot.inPlay) countCard(slot.card);
        }
        for (const CardDefinition* special : specialTechs) countCard(special);
        countCard(government);
        // Each technology is worth its age, and age 0 adds nothing. Two of age 1, three of age 2
        // and one of age 3 give 2 + 6 + 3 = 11.
        culture = count[1] + 2 * count[2] + 3 * count[3];
        if (explain) {
            details.push_back(
                FormatGameText("log-ad-wonder-flight", GameTextArgs(me).N(count[1]).N(count[2]).N(count[3])));
        }
    } else if (IdIs(wonder, CardKey::FAST_FOOD_CHAINS)) {
        const int production = CountProductionWorkers();
        const int others = CountUrbanBuildings() + CountUnits();
        // Farm and mine workers count double, urban buildings and units once: 5 and 7 give 17.
        culture = 2 * production + others;
        if (explain) {
            details.push_back(FormatGameText("log-ad-wonder-fastfood", GameTextArgs(me).N(production).N(others)));
        }
    } else if (IdIs(wonder, CardKey::EMPIRE_STATE)) {
        empire = true;
        // Each category starts as won and is lost to the first rival who equals or beats this
        // player. Ties therefore score nothing, and a player without rivals keeps all five.
        bool won[5] = {true, true, true, true, true};  // science, culture, strength, food, resources
        const int players = Env().GetPlayerCount();
        for (int seat = 0; seat < players; ++seat) {
            const Player* other = Env().GetPlayerAt(seat);
            if (!other || other == player) continue;
            const PlayerImage* o = Env().GetImageOf(other);
            if (!o) continue;
            if (o->scienceRate >= scienceRate) won[0] = false;
            // A tourism partner's culture rate is compared as one higher than his image shows, so
            // a rival at 9 already denies the category to a player at 10.
            if (o->cultureRate + (IsTourismPartner(other) ? 1 : 0) >= cultureRate) won[1] = false;
            if (o->strength >= strength) won[2] = false;
            if (o->foodRate >= foodRate) won[3] = false;
            if (o->resourceRate >= resourceRate) won[4] = false;
        }
        const int points = players >= 4 ? 9 : players == 3 ? 8 : 7;
        int categories = 0;
        static const char* const keys[5] = {"log-ad-wonder-empire-sci", "log-ad-wonder-empire-cult",
                                            "log-ad-wonder-empire-stren", "log-ad-wonder-empire-food",
                                            "log-ad-wonder-empire-res"};
        for (int i = 0; i < 5; ++i) {
            if (!won[i]) continue;
            ++categories;
            if (explain) details.push_back(FormatGameText(keys[i], GameTextArgs().N(points)));
        }
        // Winning three categories in a three-player game gives 8 * 3 = 24.
        culture = points * categories;
        if (explain) {
            // Written to the session trace at once, not with the record
            Vesk::RefPtr<TraceLine> line = GetTransactionEnvironment().MakeTraceLine(
                "EMP_WINS", {categories, won[4], won[3], won[0], won[1], won[2]}, nullptr);
            GetPlayerSession().AppendTrace(line.Get());
        }
    } else if (IdIs(wonder, CardKey::RED_CROSS)) {
        const int players = Env().GetPlayerCount();
        // Counts the colonies of the whole table, not just this player's. The self flag notes
        // whether this player came up in the seat loop; if not, his own colonies are added
        // afterwards, so that they are neither missed nor counted twice.
        int colonyCount = 0;
        bool self = false;
        for (int seat = 0; seat < players; ++seat) {
            const Player* p = Env().GetPlayerAt(seat);
            const PlayerImage* o = p ? Env().GetImageOf(p) : nullptr;
            if (!o) continue;
            if (o == this || p == player) self = true;
            colonyCount += (int)(o == this ? colonies.size() : o->colonies.size());
        }
        if (!self) colonyCount += (int)colonies.size();
        culture = colonyCount;
        if (explain) details.push_back(FormatGameText("log-ad-wonder-red-cross-finished", GameTextArgs().N(culture)));
    } else if (IdIs(wonder, CardKey::UNITED_NATIONS)) {
        // Cards are told apart by identifier, not by definition object
        const bool lastIsThis = !completedWonders.empty() && wonder && IdIs(completedWonders.back(), wonder->IdRef().CStr());
        // The finished wonder must count exactly once, whether or not it has already been moved to
        // completedWonders. Two earlier wonders give 3 in both cases.
        const int w = (int)completedWonders.size() + (lastIsThis ? 0 : 1);
        const int u = CountUrbanKinds();
        const int b = CountSpecialTechs();
        // Later candidates must be strictly greater, so on a tie wonders win over urban kinds, and
        // urban kinds over special technologies. That affects only the wording; with 3, 5 and 4
        // the culture is 4 * 5 = 20.
        int best = w;
        const char* suffix = "-wonders";
        if (u > best) {
            best = u;
            suffix = "-urban";
        }
        if (b > best) {
            best = b;
            suffix = "-blue";
        }
        culture = 4 * best;
        if (explain) {
            const Vesk::String key = Vesk::String("log-ad-wonder-un-finished") + Vesk::String(suffix);
            details.push_back(FormatGameText(key.CStr(), GameTextArgs(me).N(best)));
            unitedNationsCounts = {best, w, u, b};
        }
    } else if (IdIs(wonder, CardKey::MANHATTAN_PROJECT)) {
        culture = scienceRate;
        if (explain) {
            details.push_back(FormatGameText("log-ad-wonder-manhattan-finished", GameTextArgs(me).N(culture)));
        }
    } else {
        scoring = false;
    }

    // A wonder without a scoring branch gets only the plain completion line, and no culture item
    // is written, not even one of zero.
    if (!scoring) {
        if (explain) {
            transaction->AddDetailLine(
                FormatGameText("log-ad-wonder-finished", GameTextArgs(me).S(Name(unfinishedWonder))));
        }
        return 0;
    }
    if (transaction) transaction->AddCulture(culture);
    if (explain) {
        transaction->AddDetailLine(
            FormatGameText("log-ad-wonder-finished-scoring", GameTextArgs(me).N(culture).S(Name(wonder))));
        // Only the category lines of EMPIRE_STATE are indented under the scoring line. Indent and
        // Unindent must stay paired, or everything logged afterwards would be shifted.
        if (empire) transaction->Indent();
        for (const Vesk::String& line : details) transaction->AddDetailLine(line);
        if (empire) transaction->Unindent();
        if (!unitedNationsCounts.empty()) {
            const std::vector<int>& v = unitedNationsCounts;
            transaction->AddTrace("UN_CNTS", {v[0], v[1], v[2], v[3]});
        }
    }
    return culture;
}

bool PlayerImage::IsColosseumCard(const CardDefinition* card) const
{
    // The wonder must already be completed. Under the older rule every military unit technology
    // qualifies; the newer one narrows this to infantry and cavalry.
    if (!card || !HasWonder(CardKey::COLOSSEUM)) return false;
    if (Rules() < kRulesColosseumRework) return card->IsMilitaryUnitTech();
    return card->IsMilitaryUnitTech() && (card->IsInfantry() || card->IsCavalry());
}

void PlayerImage::AddColosseumCulture(Transaction& transaction, const CardDefinition* card, bool explain)
{
    // The amount is fixed and nothing is checked here; the caller is expected to have asked
    // IsColosseumCard first.
    transaction.AddCulture(2);
    if (!explain) return;
    // The name falls back to the card database when the wonder is not among the completed ones, so
    // the line can still be written.
    const CardDefinition* colosseum = FindCompletedWonder(CardKey::COLOSSEUM);
    const Vesk::String name = colosseum ? colosseum->GetColoredName() : DatabaseName(CardIds::COLOSSEUM);
    transaction.AddDetailLine(FormatGameText("log-ada-colosseum-cult", GameTextArgs().P(player).N(2).S(name)));
    transaction.AddTrace("CLSSM_CULT", {TraceValue(card), 2});
}

void PlayerImage::AddToseldaBonus(Transaction& transaction, bool explain)
{
    // The check is made here, so callers may call this without testing the leader. It also
    // guarantees that leader is not null for the log line below.
    if (!HasLeader(CardKey::TOSELDA_GUNDRELL)) return;
    transaction.AddScience(1);
    transaction.AddCulture(1);
    if (!explain) return;
    transaction.AddDetailLine(
        FormatGameText("log-toselda-gundrell-bonus", GameTextArgs().P(player).S(leader->GetColoredName())));
    transaction.AddTrace("TOSGU_SC", {1, 1});
}

}  // namespace Zov
