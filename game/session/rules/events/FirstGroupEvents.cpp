// The event cards of the E1 group (ages I and II).
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/rules/events/EventCardRules.h"

namespace Zov {

namespace {

// Rules versions of this group.
constexpr int kRulesForayAsksOnlyWithBlueTokens = 245;
// From this version on, DarkAges halves the science above one less than the threshold instead of
// above the threshold itself.
constexpr int kRulesDarkAgesLowerThreshold = 284;
// Below this version, WisdomOfTheAncestors scores the wonders of ages 0 and 1 by the card's own
// effects and gives nothing for an unfinished wonder.
constexpr int kRulesWisdomCountsAllWonders = 286;
// From this version on, the loss in CallToArms is capped at the civil actions the player has, and
// the draw shrinks with it.
constexpr int kRulesCallToArmsWithinActions = 289;

// Compares pointers, so a player counts as listed only when it is the same Player object. A null
// player is simply not found unless the list holds null.
bool Contains(const std::vector<Player*>& list, const Player* player)
{
    return std::find(list.begin(), list.end(), player) != list.end();
}

void Rats(EventCardContext& c)
{
    c.Log("log-event-rats", GameTextArgs().N(int(c.players.size())));
    c.session.IncreaseLogIndent();
    for (Player* player : c.players) {
        // The amount is copied before the food is taken, because the log, the info text and the
        // trace below all report what was lost. Someone with no food is still logged and traced,
        // with 0.
        const int amount = player->GetImage()->food;
        if (amount > 0) player->ChangeFood(-amount);
        player->RefreshView();
        c.Log("log-event-lose-food", GameTextArgs().P(player).N(amount));
        if (amount > 0)
            c.AddInfo("einfo-rats-player-n", GameTextArgs().P(player).N(amount));
        else
            c.AddInfo("einfo-rats-player-0", GameTextArgs().P(player));
        c.Trace(player, "E1_RATS", {amount});
    }
    c.session.DecreaseLogIndent();
}

void Pestilence(EventCardContext& c)
{
    // In a before-turn run the whole table is reported as postponed and the per-player info texts
    // are left out. The population loss is still handed to the session for each player in both
    // cases, and the last-but-one argument tells the session which case it is.
    if (c.BeforeTurn())
        c.evaluation.ReportPostponedAll();
    else
        c.Log("log-event-pestilence", GameTextArgs().N(int(c.players.size())));
    for (Player* player : c.players) {
        if (!c.BeforeTurn())
            c.AddInfo(player->GetImage()->HasFreeWorkers() ? "einfo-pestilence-has-free" : "einfo-pestilence-no-free",
                      GameTextArgs().P(player));
        c.session.LosePopulationFromEvent(player, 1, c.card, !c.BeforeTurn(), "E1_PEST");
    }
}

void Raiders(EventCardContext& c)
{
    // The postponed list belongs to the evaluation and can hold players from an earlier use, so it
    // is emptied before this event adds its own.
    c.evaluation.ClearPostponedPlayers();
    const std::vector<Player*> selected = c.Weakest();
    // Walks all players and filters by the selection, so the losses and questions follow the order
    // of c.players and not the order in which Weakest lists them.
    for (Player* player : c.players) {
        if (!Contains(selected, player)) continue;
        // A selected player is listed as postponed even when the loss is settled at once below, so
        // ReportPostponed covers the whole selection.
        c.evaluation.AddPostponedPlayer(player);
        if (c.BeforeTurn()) {
            c.Ask(player);
            continue;
        }
        const int food = player->GetImage()->food;
        const int resources = player->GetImage()->resources;
        // The loss is 2 of food and resources together, and a question is put only when there is a
        // real choice. With 1 food and 1 resource the total is 2, so both go. With 0 food and 5
        // resources, 2 resources go. With 2 food and 3 resources the player is asked.
        if (food + resources < 3) {
            player->ChangeFood(-food);
            player->ChangeResources(-resources);
            c.Log("log-event-lose-food-and-resources", GameTextArgs().P(player).N(food).N(resources));
            c.Trace(player, "E1_RAID", {food, resources, 1});
        } else if (food == 0) {
            // Taking 2 can't go below zero here: the total is at least 3 and food is 0, so
            // resources are at least 3. The food branch below rests on the same reasoning.
            player->ChangeResources(-2);
            c.Log("log-event-lose-resources", GameTextArgs().P(player).N(2));
            c.Trace(player, "E1_RAID", {0, 2, 1});
        } else if (resources == 0) {
            player->ChangeFood(-2);
            c.Log("log-event-lose-food", GameTextArgs().P(player).N(2));
            c.Trace(player, "E1_RAID", {2, 0, 1});
        } else {
            c.Ask(player);
        }
        player->RefreshView();
    }
    c.LogBelvamorAvoidance(2);
    c.evaluation.ReportPostponed();
    c.AddSelectionInfo(selected, "einfo-weakest", "einfo-2weakest");
}

void Barbarians(EventCardContext& c)
{
    // The event strikes one player at most: the leader in culture, and only if that player is also
    // among the weakest. Otherwise the outcome is logged and traced and nobody loses anything.
    Player* most = c.MostCulture();
    const std::vector<Player*> weakest = c.Weakest();
    const int n = int(weakest.size());
    if (!Contains(weakest, most)) {
        c.Log("log-event-barbarians-not-weakest", GameTextArgs().P(most).N(n));
        c.AddInfo("einfo-barbarians-not-weakest", GameTextArgs().P(most).N(n));
        c.Trace(most, "E1_BARB", {});
        c.LogBelvamorAvoidance(2, most);
        return;
    }
    c.session.LosePopulationFromEvent(most, 1, c.card, true, "E1_BARB");
    // The session call above is made in both cases; a before-turn run only adds the line that says
    // the loss is postponed.
    if (c.BeforeTurn()) c.Log("log-event-lose-population-postponed", GameTextArgs().P(most));
    c.AddInfo("einfo-barbarians-weakest", GameTextArgs().P(most).N(n));
}

void Foray(EventCardContext& c)
{
    c.evaluation.ClearPostponedPlayers();
    const std::vector<Player*> selected = c.Strongest();
    for (Player* player : selected) {
        // Older rules ask every selected player. Newer rules skip someone whose blue bank is
        // empty, since there is no token to take a gain with, but not in a before-turn run, where
        // the question is put regardless of the bank. A skipped player gets a shortage line and
        // does not enter the postponed list.
        if (c.Rules() < kRulesForayAsksOnlyWithBlueTokens || c.BeforeTurn() || player->GetImage()->blueBank >= 1) {
            c.Ask(player);
            c.evaluation.AddPostponedPlayer(player);
        } else {
            c.Log("log-shortage-foray", GameTextArgs().P(player).N(0).N(0));
        }
    }
    c.evaluation.ReportPostponed();
    c.AddSelectionInfo(selected, "einfo-strongest", "einfo-2strongest");
}

void ReignOfTerror(EventCardContext& c)
{
    // One player is picked once and used for the text, the loss and the log. Only the wording
    // depends on the before-turn run; the loss goes to the session either way.
    Player* weakest = c.WeakestOne();
    if (c.BeforeTurn()) {
        c.AddInfo("einfo-weakest", GameTextArgs().P(weakest));
        c.Log("log-event-lose-population-postponed", GameTextArgs().P(weakest));
    } else {
        c.AddInfo(weakest->GetImage()->HasFreeWorkers() ? "einfo-reign-of-terror-has-free"
                                                         : "einfo-reign-of-terror-no-free",
                  GameTextArgs().P(weakest));
    }
    c.session.LosePopulationFromEvent(weakest, 1, c.card, true, "E1_TERROR");
    c.LogBelvamorAvoidance(1);
}

void Immigration(EventCardContext& c)
{
    std::vector<Player*> happiest;
    c.session.GetHappiestPlayers(happiest);
    // The list is an output argument that may stay empty, and front() below needs at least one
    // entry.
    if (happiest.empty()) return;
    c.AddInfo("einfo-most-happy", GameTextArgs().Players(happiest));
    // Happiness is read once before the loop, so a population gain inside it can't change the
    // value traced for the players that follow.
    const int highest = happiest.front()->GetImage()->happiness;
    for (Player* player : happiest) {
        c.Trace(player, "E1_IMMI_W", {highest, int(happiest.size())});
        c.session.GainPopulationFromEvent(player, c.card, true, "E1_IMMI");
    }
}

void Crusades(EventCardContext& c)
{
    Player* strong = c.StrongestOne();
    Player* weak = c.WeakestOne();
    strong->AddCulturePoints(4);
    // The loss is capped at the culture the weakest has, while the strongest gets the full 4: a
    // player with 3 culture loses 3. Culture is read after the gain above, so if both picks are
    // the same player, 1 point becomes 5 and then 1 again.
    const int lost = std::min(4, weak->GetImage()->culture);
    weak->AddCulturePoints(-lost);
    c.Log("log-event-gain-culture", GameTextArgs().P(strong).N(4));
    c.Log("log-event-lose-culture", GameTextArgs().P(weak).N(lost));
    c.AddStrongestAndWeakest(strong, weak);
    c.LogBelvamorAvoidance(1);
    c.Trace(strong, "E1_CRUS_W", {});
    c.Trace(weak, "E1_CRUS_L", {lost});
}

void UncertainBorders(EventCardContext& c)
{
    Player* strong = c.StrongestOne();
    Player* weak = c.WeakestOne();
    int moved = 0;
    // The two bank changes belong together, because they keep the number of yellow tokens on the
    // table constant. With an empty bank neither is made, and the traces below report 0 for both
    // players; after a move they report 1 and -1.
    if (weak->GetImage()->yellowBank >= 1) {
        weak->ChangeYellowBank(-1);
        strong->ChangeYellowBank(1);
        c.Log("log-event-uncertain-borders", GameTextArgs().P(strong).P(weak));
        c.AddStrongestAndWeakest(strong, weak);
        moved = 1;
    } else {
        const Vesk::String text = FormatGameText("log-no-yellow-tokens-to-take", GameTextArgs().P(strong).P(weak));
        c.AddInfo(text);
        c.LogText(text);
    }
    c.LogBelvamorAvoidance(1);
    c.Trace(strong, "E1_UB_W", {moved});
    c.Trace(weak, "E1_UB_L", {-moved});
}

void Rebellion(EventCardContext& c)
{
    bool anyone = false;
    for (Player* player : c.players) {
        PlayerImage* board = player->GetImage();
        const int unhappy = board->GetUnhappyWorkers();
        int lost = 0;
        if (unhappy >= 1) {
            anyone = true;
            // Each unhappy worker costs 2 civil actions, up to what is left. With 2 unhappy
            // workers and 3 actions, min(4, 3) takes 3.
            lost = std::min(2 * unhappy, board->GetCivilActions());
            player->UseCivilActions(lost);
            c.Log("log-event-rebellion", GameTextArgs().P(player).N(lost).N(unhappy));
            c.AddInfo("einfo-discontent-n", GameTextArgs().P(player).N(unhappy));
        } else {
            c.AddInfo("einfo-discontent-0", GameTextArgs().P(player));
        }
        c.Trace(player, "E1_REB", {lost, unhappy});
    }
    // What counts as affected is having an unhappy worker, not losing something: a player with no
    // civil actions left loses 0 but still suppresses this line.
    if (!anyone) c.Log("log-event-noone-affected");
}

// GOOD_HARVEST and NEW_DEPOSITS: a production round of one kind.
void Harvest(EventCardContext& c, bool food)
{
    for (Player* player : c.players) {
        PlayerImage* board = player->GetImage();
        // The amount due is worked out before producing, so it can be compared with what the
        // player really received. If 5 are due and 3 are made, the difference of 2 goes to the
        // bonus trace and an extra shortage line is logged.
        const int due = food ? board->ComputeFood(false) : board->ComputeResources(false);
        const int made = food ? player->ProduceFood() : player->ProduceResourcesAnimated();
        player->RefreshView();
        if (food)
            c.session.TraceFoodBonuses(*board, due - made);
        else
            c.session.TraceResourceBonuses(*board, due - made);
        c.Log(food ? "log-event-harvest-food" : "log-event-produce-resources", GameTextArgs().P(player).N(made));
        if (made < due)
            c.LogIndented(food ? "log-upkeep-food-blue-problem" : "log-upkeep-res-blue-problem",
                          GameTextArgs().N(due).N(made));
        c.AddInfo(food ? "einfo-good-harvest" : "einfo-new-deposits", GameTextArgs().P(player).N(made));
        c.Trace(player, food ? "E1_FOOD" : "E1_RES", {due, made});
    }
}

void BorderConflict(EventCardContext& c)
{
    Player* strong = c.StrongestOne();
    Player* weak = c.WeakestOne();
    // ChangeResources answers the amount really gained, which can be less than 3. The main line
    // names the 3 granted and the indented one the real gain. The weakest player's part is settled
    // through the question below, not here.
    const int gained = strong->ChangeResources(3);
    strong->RefreshView();
    c.Log("log-event-gain-resources", GameTextArgs().P(strong).N(3));
    if (gained < 3) c.LogIndented("log-shortage-res-gain", GameTextArgs().N(gained));
    c.Ask(weak);
    c.AddStrongestAndWeakest(strong, weak);
    c.LogBelvamorAvoidance(1);
    c.Trace(strong, "E1_BC_W", {3, gained});
}

void DarkAges(EventCardContext& c)
{
    const int threshold = c.card->GetGenericEffect(0);
    // The card gives the threshold. Supposing it were 5, a player with 8 science loses (8 - 5) / 2
    // = 1 under the older rules and (8 - 4) / 2 = 2 under the newer ones.
    const int kept = c.Rules() >= kRulesDarkAgesLowerThreshold ? threshold - 1 : threshold;
    for (Player* player : c.players) {
        const int science = player->GetImage()->science;
        // Integer division rounds the loss down. A player at or below the threshold loses nothing
        // under either version, as the test uses the threshold and not the lowered value.
        const int lost = science > threshold ? (science - kept) / 2 : 0;
        if (lost > 0) player->AddSciencePoints(-lost);
        const Vesk::String text = FormatGameText("log-event-lose-science", GameTextArgs().P(player).N(lost));
        c.LogText(text);
        c.AddInfo(text);
        c.Trace(player, "E1_DA", {lost});
    }
}

void WisdomOfTheAncestors(EventCardContext& c)
{
    for (Player* player : c.players) {
        PlayerImage* board = player->GetImage();
        int ageA = 0, ageI = 0;
        for (const CardDefinition* wonder : board->completedWonders) {
            // Only ages 0 and 1 are counted apart. Wonders of later ages matter just for the newer
            // rules, which take them from the size of the list.
            if (wonder && wonder->GetAge() == 0) ++ageA;
            if (wonder && wonder->GetAge() == 1) ++ageI;
        }
        const CardDefinition* building = board->unfinishedWonder;
        if (c.Rules() < kRulesWisdomCountsAllWonders) {
            const int amount = c.card->GetGenericEffect(0) * ageA + c.card->GetGenericEffect(1) * ageI;
            player->AddSciencePoints(amount);
            const Vesk::String text = FormatGameText("log-event-gain-science", GameTextArgs().P(player).N(amount));
            c.LogText(text);
            c.AddInfo(text);
            // The last value is the age of the wonder under construction, or -1 if there is none.
            // It is traced here but earns nothing under these rules.
            c.TracePlain(player, "E1_WOA", {amount, ageA, ageI, building ? building->GetAge() : -1});
            continue;
        }
        const int completed = int(board->completedWonders.size());
        // Completed wonders of age 0 are worth 2 science and the others 1. With 3 completed
        // wonders, one of them of age 0, this gives 2 + 2 = 4.
        const int science = 2 * ageA + (completed - ageA);
        // A wonder under construction pays resources instead of science: 2 if it is of age 0, else
        // 1, and 0 without one.
        const int resources = !building ? 0 : building->GetAge() == 0 ? 2 : 1;
        if (science > 0) player->AddSciencePoints(science);
        const int gained = resources > 0 ? player->ChangeResources(resources) : 0;
        player->RefreshView();
        Vesk::String text;
        if (science == 0 && resources == 0)
            text = FormatGameText("log-event-koa-nothing", GameTextArgs().P(player));
        else if (science == 0)
            text = FormatGameText("log-event-koa-res", GameTextArgs().P(player).N(resources));
        else if (resources == 0)
            text = FormatGameText("log-event-koa-sci", GameTextArgs().P(player).N(science));
        else
            text = FormatGameText("log-event-koa-sci+res", GameTextArgs().P(player).N(science).N(resources));
        // The text that says the player gets nothing is shown in the info only and kept out of the
        // log.
        if (science != 0 || resources != 0) c.LogText(text);
        c.AddInfo(text);
        if (gained < resources) c.LogIndented("log-shortage-res-gain", GameTextArgs().N(gained));
        c.TracePlain(player, "E1_WOA", {science, resources, completed});
    }
}

void CallToArms(EventCardContext& c)
{
    const std::vector<Player*> selected = c.Weakest();
    const bool pastLastAge = c.session.IsPastLastAge();
    for (size_t i = 0; i < selected.size(); ++i) {
        Player* player = selected[i];
        // The effect depends on the position in the selection, so the order Weakest returns
        // decides who loses how much.
        const int effect = c.card->GetGenericEffect(int(i));
        int actions = effect;
        // With an effect of 3 and 2 civil actions left, newer rules spend 2 and draw 2. Under the
        // older rules the full 3 is passed on.
        if (c.Rules() >= kRulesCallToArmsWithinActions) actions = std::min(actions, player->GetImage()->GetCivilActions());
        if (actions > 0) {
            player->UseCivilActions(actions);
            // The actions are spent past the last age as well, but then no cards are drawn.
            if (!pastLastAge) player->DrawMilitaryCards(actions);
        }
        c.Log(pastLastAge ? "log-call-to-arms-age4" : "log-call-to-arms", GameTextArgs().P(player).N(actions));
        c.Trace(player, "E1_C2ARMS", {effect, actions});
        c.LogPrivateDraw(player, actions);
    }
    if (!selected.empty()) c.AddInfo("einfo-weakest", GameTextArgs().P(selected[0]));
    if (c.GetPlayerCount() > 2 && selected.size() >= 2)
        c.AddInfo("einfo-2nd-weakest", GameTextArgs().P(selected[1]));
}

}  // namespace

// Finds the handler by card id in the table and runs it through RunRuleOf. The table is static, so
// it is built on the first call and shared by later ones. The lambdas capture nothing and only fix
// the extra arguments of handlers that serve several cards, so a new card of this group needs a
// row here.
bool RunFirstGroupEvent(EventCardContext& c)
{
    static const EventRule kRules[] = {
        {CardIds::RATS, Rats},
        {CardIds::PESTILENCE, Pestilence},
        {CardIds::RAIDERS, Raiders},
        {CardIds::BARBARIANS, Barbarians},
        {CardIds::FORAY, Foray},
        {CardIds::REIGN_OF_TERROR, ReignOfTerror},
        {CardIds::IMMIGRATION, Immigration},
        {CardIds::CRUSADES, Crusades},
        {CardIds::UNCERTAIN_BORDERS, UncertainBorders},
        {CardIds::REBELLION, Rebellion},
        {CardIds::SCIENTIFIC_BREAKTHROUGH,
         [](EventCardContext& c) {
             GainPointsOfRate(c, EventPoints::Science, EventPoints::Science, "E1_SCI", &GameSession::TraceScienceBonuses);
         }},
        {CardIds::GOOD_HARVEST, [](EventCardContext& c) { Harvest(c, true); }},
        {CardIds::NEW_DEPOSITS, [](EventCardContext& c) { Harvest(c, false); }},
        {CardIds::CULTURAL_INFLUENCE,
         [](EventCardContext& c) {
             GainPointsOfRate(c, EventPoints::Culture, EventPoints::Culture, "E1_CULT", &GameSession::TraceCultureBonuses);
         }},
        {CardIds::BORDER_CONFLICT, BorderConflict},
        {CardIds::DARK_AGES, DarkAges},
        {CardIds::SPREADING_THE_KNOWLEDGE,
         [](EventCardContext& c) { GainPointsOfRate(c, EventPoints::Culture, EventPoints::Science, "E1_SPRKN", nullptr); }},
        {CardIds::WISDOM_OF_THE_ANCESTORS, WisdomOfTheAncestors},
        {CardIds::CALL_TO_ARMS, CallToArms},
    };
    return RunRuleOf(c, kRules);
}

}  // namespace Zov
