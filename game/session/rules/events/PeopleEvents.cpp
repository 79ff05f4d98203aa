// The event cards of the E2 group that touch leaders, wonders, colonies,
// culture and population.
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/rules/events/EventCardRules.h"
#include "game/rules/transactions/Transaction.h"

namespace Zov {

namespace {

// Rules versions of this group.
constexpr int kRulesIndependenceAsksUnderBeforeTurn = 226;
// Below this version RavagesOfTime changes a lone wonder directly; from it on, the change goes
// through a transaction record.
constexpr int kRulesRavageAsRecord = 228;

// A record that clears the player's undo history when applied.
void ApplyFinal(Player* player, Transaction* record)
{
    // The flag has to be set before the record is applied, since it governs what applying does to
    // the history.
    record->notUndoable = true;
    player->ApplyTransaction(record);
}

void Iconoclasm(EventCardContext& c)
{
    // A leader is lost only when its age is lower than the current one. In age 2, leaders of ages
    // 0 and 1 leave and one of age 2 stays.
    const int age = c.session.GetAge();
    for (Player* player : c.players) {
        PlayerImage* board = player->GetImage();
        const CardDefinition* leader = board->leader;
        if (!leader) {
            // The trace pair is the stat id of the leader lost and of the leader held, with 0 for
            // none. A leader that stays gives 0 and its id; one that leaves gives its id twice.
            c.Trace(player, "E2_ICO", {0, 0});
            continue;
        }
        if (leader->GetAge() >= age) {
            c.Trace(player, "E2_ICO", {0, leader->GetStatId()});
            continue;
        }
        // Name and id are reported before the record is built and applied, while the leader is
        // still on the board.
        c.Log("log-event-iconoclasm", GameTextArgs().P(player).S(leader->GetName()));
        c.Trace(player, "E2_ICO", {leader->GetStatId(), leader->GetStatId()});
        c.AddInfo("einfo-iconoclasm", GameTextArgs().P(player).S(leader->GetName()));
        // The board writes the effects of the leader's departure into the record and the player
        // then applies it. The history is cleared afterwards, so the loss can't be taken back by
        // undoing.
        TransactionRef record(new Transaction());
        board->ApplyLeaderLeaveEffects(*record, true);
        player->ApplyTransaction(record.Get());
        player->ClearHistory();
    }
}

void RavagesOfTime(EventCardContext& c)
{
    for (Player* player : c.players) {
        // Clearing here and reporting at the end of each pass makes every player a report of their
        // own. Moving either call out of the loop would merge the players.
        c.evaluation.ClearPostponedPlayers();
        PlayerImage* board = player->GetImage();
        int count = 0;
        const CardDefinition* last = nullptr;
        for (const CardDefinition* wonder : board->completedWonders) {
            // Candidates are completed wonders of age 0 or 1 that have not been ravaged yet. Empty
            // slots are skipped.
            if (!wonder || wonder->GetAge() > 1 || wonder->IsRavagedWonder()) continue;
            ++count;
            // Holds the latest candidate found, so it is the sole candidate when the count is 1.
            // It is used in that branch only.
            last = wonder;
        }
        if (count == 0) {
            c.AddInfo("einfo-ravage-0", GameTextArgs().P(player));
            c.Trace(player, "E2_RAV", {0, 0});
        } else if (count == 1) {
            c.AddInfo("einfo-ravage-1", GameTextArgs().P(player).S(last->GetColoredName()));
            // With a single candidate there is nothing to choose, so it is ravaged at once. A
            // before-turn run still puts the question and lists the player as postponed.
            if (c.BeforeTurn()) {
                c.Ask(player);
                c.evaluation.AddPostponedPlayer(player);
            } else if (c.Rules() < kRulesRavageAsRecord) {
                player->ExchangeRavagedWonder(last, true);
                player->RefreshView();
                c.Log("log-event-ravage", GameTextArgs().P(player).S(last->GetColoredName()));
            } else {
                TransactionRef record(new Transaction());
                board->RavageWonderTransaction(*record, last, true, Vesk::String(""));
                ApplyFinal(player, record.Get());
            }
        } else {
            c.AddInfo("einfo-ravage-n", GameTextArgs().P(player).N(count));
            // With two or more candidates the choice belongs to the player, so nothing is changed
            // here in any rules version.
            c.Ask(player);
            c.evaluation.AddPostponedPlayer(player);
        }
        c.evaluation.ReportPostponed();
    }
}

void Terrorism(EventCardContext& c)
{
    Player* least = c.LeastCulture();
    c.Trace(least, "E2_TER_W", {});
    // Adds the opponents to the question in seating order, starting after the player with the
    // least culture. The walk ends when it comes round to that player or when there is no next
    // one. It runs before Ask so that the question already holds them.
    for (Player* other = c.session.GetNextPlayer(least); other && other != least; other = c.session.GetNextPlayer(other))
        c.question->AddPlayer(other);
    c.Ask(least);
    c.AddInfo("einfo-least-culture", GameTextArgs().P(least));
    c.evaluation.ReportPostponedOne(least);
}

void CivilUnrest(EventCardContext& c)
{
    struct Unrest {
        Player* player;
        int unhappy;
        int lost;
    };
    // Two passes are needed: the blue token is lost only by the most discontented, and who they
    // are is known only after everyone has been looked at. The first pass takes the culture and
    // remembers the figures for the second.
    std::vector<Unrest> remembered;
    for (Player* player : c.session.GetSeatedPlayers()) {
        PlayerImage* board = player->GetImage();
        const int unhappy = board->GetUnhappyWorkers();
        if (unhappy >= 1) {
            // Each unhappy worker costs 4 culture, capped at what the player has: 2 unhappy
            // workers and 5 culture give min(8, 5) = 5.
            const int lost = std::min(4 * unhappy, board->culture);
            player->AddCulturePoints(-lost);
            c.Log("log-event-civil-unrest", GameTextArgs().P(player).N(lost).N(unhappy));
            remembered.push_back({player, unhappy, lost});
            c.AddInfo("einfo-discontent-n", GameTextArgs().P(player).N(unhappy));
        } else {
            c.AddInfo("einfo-discontent-0", GameTextArgs().P(player));
        }
    }
    // Starting at 1 is enough, because only players with at least one unhappy worker were
    // remembered.
    int most = 1;
    for (const Unrest& u : remembered) most = std::max(most, u.unhappy);
    std::vector<Player*> worst;
    for (const Unrest& u : remembered) {
        // Ties all pay. With 3, 3 and 1 unhappy workers, the first two players each lose a blue
        // token and the third loses culture only.
        const bool blueLost = u.unhappy == most;
        if (blueLost) {
            u.player->ChangeBlueBank(-1);
            u.player->RefreshView();
            worst.push_back(u.player);
        }
        c.Trace(u.player, "E2_UNR", {u.unhappy, u.lost, blueLost ? 1 : 0});
    }
    if (!worst.empty())
        c.Log("log-event-civil-unrest-max", GameTextArgs().N(4 * most).N(most).Players(worst));
    else
        c.Log("log-event-noone-affected");
}

void NationalPride(EventCardContext& c)
{
    Player* most = c.MostCulture();
    most->AddCulturePoints(5);
    c.Log("log-event-gain-culture", GameTextArgs().P(most).N(5));
    c.AddInfo("einfo-most-culture", GameTextArgs().P(most));
    c.Trace(most, "E2_PRIDE", {});
}

void CrimeWave(EventCardContext& c)
{
    const std::vector<Player*> selected = c.Weakest();
    for (Player* player : selected) {
        // The culture loss is capped at what the player has, so 2 points cost 2. The blue token
        // below goes in addition, whatever the culture loss was.
        const int lost = std::min(3, player->GetImage()->culture);
        player->AddCulturePoints(-lost);
        player->ChangeBlueBank(-1);
        player->RefreshView();
        c.Log("log-event-crime-wave", GameTextArgs().P(player).N(lost));
        c.Trace(player, "E2_CRIME", {lost});
    }
    c.AddSelectionInfo(selected, "einfo-weakest", "einfo-2weakest");
    c.LogBelvamorAvoidance(2);
}

void IndependenceDeclaration(EventCardContext& c)
{
    Player* weak = c.WeakestOne();
    PlayerImage* board = weak->GetImage();
    // The number of colonies decides the course: none ends with a note, a single one can be lost
    // without a choice, and several always lead to a question.
    const int colonies = int(board->colonies.size());
    if (colonies == 0) {
        c.AddInfo("einfo-independence-0", GameTextArgs().P(weak));
        c.Trace(weak, "E2_IND", {0, 0});
    } else if (colonies == 1) {
        const MilitaryCardDefinition* colony = board->colonies[0];
        const Vesk::String name = colony ? colony->GetColoredName() : Vesk::String("");
        c.AddInfo("einfo-independence-1", GameTextArgs().P(weak).S(name));
        // The condition was reversed by the rules change: newer versions ask about a lone colony
        // in a before-turn run and remove it at once otherwise, older ones do the opposite. Games
        // under older rules depend on keeping both forms.
        const bool asks = c.Rules() >= kRulesIndependenceAsksUnderBeforeTurn ? c.BeforeTurn() : !c.BeforeTurn();
        if (asks) {
            c.Ask(weak);
            c.evaluation.ReportPostponedOne(weak);
        } else {
            TransactionRef record(new Transaction());
            // The log line travels in the record, ahead of the colony's removal, instead of being
            // logged directly. The name was fetched earlier, while the colony was still listed.
            record->AddLine(FormatGameText("log-event-independence", GameTextArgs().P(weak).S(name)));
            board->LoseColony(*record, 0, true);
            ApplyFinal(weak, record.Get());
            // The size is read again after the record was applied, so the trace shows the colonies
            // that remain and not the earlier count.
            c.Trace(weak, "E2_IND", {colony ? colony->GetStatId() : 0, int(board->colonies.size())});
        }
    } else {
        c.AddInfo("einfo-independence-n", GameTextArgs().P(weak).N(colonies));
        c.Ask(weak);
        c.evaluation.ReportPostponedOne(weak);
    }
    c.LogBelvamorAvoidance(1);
}

void Emigration(EventCardContext& c)
{
    c.evaluation.ClearPostponedPlayers();
    for (Player* player : c.players) {
        const PlayerImage* board = player->GetImage();
        const int missing = board->GetRequiredHappiness() - board->happiness;
        c.Trace(player, "E2_EMI", {missing});
        if (missing > 0) {
            // Half of the missing happiness is lost as population, rounded up: 1 missing costs 1,
            // 3 cost 2 and 4 cost 2. The shortage is computed before the loss, so the loss doesn't
            // feed back into it.
            c.session.LosePopulationFromEvent(player, (missing + 1) / 2, c.card, true, "E2_EMI_L");
            c.AddInfo("einfo-discontent-n", GameTextArgs().P(player).N(missing));
            c.evaluation.AddPostponedPlayer(player);
        } else {
            c.AddInfo("einfo-discontent-0", GameTextArgs().P(player));
        }
    }
    c.evaluation.ReportPostponed();
}

void ColdWar(EventCardContext& c)
{
    const std::vector<Player*> selected = c.Strongest();
    for (Player* player : selected) {
        player->AddSciencePoints(6);
        c.Log("log-event-gain-science", GameTextArgs().P(player).N(6));
        c.Trace(player, "E2_COLDW", {});
    }
    c.AddSelectionInfo(selected, "einfo-strongest", "einfo-2strongest");
}

void Refugees(EventCardContext& c)
{
    Player* strong = c.StrongestOne();
    Player* weak = c.WeakestOne();
    // The postponed keys change only the wording. Culture moves and both population calls are made
    // in a before-turn run too.
    c.Log(c.BeforeTurn() ? "log-event-refugees-1-postponed" : "log-event-refugees-1", GameTextArgs().P(strong).N(3));
    strong->AddCulturePoints(3);
    c.session.GainPopulationFromEvent(strong, c.card, false, "E2_REFU_W");
    // The weakest player's culture is read after the strongest has gained 3, and the loss is
    // capped at it so that the total doesn't drop below zero.
    const int lost = std::min(3, weak->GetImage()->culture);
    c.Log(c.BeforeTurn() ? "log-event-refugees-2-postponed" : "log-event-refugees-2", GameTextArgs().P(weak).N(lost));
    weak->AddCulturePoints(-lost);
    c.session.LosePopulationFromEvent(weak, 1, c.card, false, "E2_REFU_L");
    c.Trace(weak, "E2_REFU_LC", {lost});
    c.AddStrongestAndWeakest(strong, weak);
    c.LogBelvamorAvoidance(1);
}

void InternationalAgreement(EventCardContext& c)
{
    Player* strong = c.StrongestOne();
    // Nothing is changed here; the effect depends on the strongest player's answer.
    c.Ask(strong);
    c.evaluation.ReportPostponedOne(strong);
    c.AddInfo("einfo-strongest", GameTextArgs().P(strong));
}

void Prosperity(EventCardContext& c)
{
    for (Player* player : c.players) {
        // Happiness counts up to 8, so a value of 10 still gives 8 food.
        const int happiness = std::min(player->GetImage()->happiness, 8);
        // Zero or negative happiness leaves the food alone. The real gain can be smaller than the
        // amount granted, and then the indented line below names it.
        const int gained = happiness > 0 ? player->ChangeFood(happiness) : 0;
        player->RefreshView();
        c.Log("log-event-gain-food", GameTextArgs().P(player).N(happiness));
        if (gained < happiness) c.LogIndented("log-shortage-food-gain", GameTextArgs().N(gained));
        c.AddInfo("einfo-happy", GameTextArgs().P(player).N(happiness));
        c.Trace(player, "E2_PROSP", {happiness, gained});
    }
}

}  // namespace

// Dispatches the cards of this table through RunRuleOf, with the card id as the key. A handler
// that isn't entered here is never reached, as the handlers are local to this file.
bool RunPeopleEvent(EventCardContext& c)
{
    static const EventRule kRules[] = {
        {CardIds::ICONOCLASM, Iconoclasm},
        {CardIds::RAVAGES_OF_TIME, RavagesOfTime},
        {CardIds::TERRORISM, Terrorism},
        {CardIds::CIVIL_UNREST, CivilUnrest},
        {CardIds::NATIONAL_PRIDE, NationalPride},
        {CardIds::CRIME_WAVE, CrimeWave},
        {CardIds::INDEPENDENCE_DECLARATION, IndependenceDeclaration},
        {CardIds::EMIGRATION, Emigration},
        {CardIds::COLD_WAR, ColdWar},
        {CardIds::REFUGEES, Refugees},
        {CardIds::INTERNATIONAL_AGREEMENT, InternationalAgreement},
        {CardIds::PROSPERITY, Prosperity},
        {CardIds::POPULARIZATION_OF_SCIENCE,
         [](EventCardContext& c) {
             GainPointsOfRate(c, EventPoints::Science, EventPoints::Culture, "E2_POPSCI",
                              &GameSession::TraceScienceBonuses);
         }},
    };
    return RunRuleOf(c, kRules);
}

}  // namespace Zov
