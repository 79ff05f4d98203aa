// Applying the chosen answer of the question types other than event cards:
// the spoils of an aggression, population, shortages, gain choices and the
// offers of wonders, leaders and colonies.
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/questions/PendingQuestionsInternal.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;
using namespace question_detail;

namespace {

// Writes the outcome of one answer into a single transaction covering two boards. Entries added
// between AddSwitchPlayer(loser) and AddSwitchBack apply to the loser, the rest to the winner, so
// moving a line across a switch changes whose board it touches. For ANNEX and KIDNAPPING the index
// of the answer doubles as the position in the loser's colonies or civil hand, which ties this
// function to the order in which AddLootAnswers lists them.
void ApplyLoot(PlayerImage& image, AnswerContext& c, UnresolvedAction& q, const AnswerOption& a, int index)
{
    Transaction& t = c.t;
    Player* player = image.player;
    Player* loser = question_detail::OtherPlayerOf(q, player);
    PlayerImage* board = Env().GetImageOf(loser);
    const MilitaryCardDefinition* card = q.card;
    const Vesk::String id = card ? card->GetId() : Vesk::String("");

    if (IdStartsWith(id, CardIds::kRaidPrefix)) {
        // A raid step may be answered without a card, as AddBuildingAnswers offers an empty answer
        // when no building qualifies. No worker is removed then, but the step is still recorded
        // below.
        if (a.card) {
            t.AddSwitchPlayer(loser);
            t.AddMoveWorkers(a.card, -1);
            t.AddSwitchBack();
        }
        // The answer has to be stored before the loop over q.chosen, or the last building would be
        // missing from the total. While a further step remains the function returns here, so gain,
        // log and trace are written once for the whole raid.
        q.SetChosenAnswer(a);
        if (q.HasNextStep()) return;
        int total = 0;
        Vesk::String names("");
        // Room for two cards, because the trace has two fixed places for them. The total and the
        // list of names still take in each chosen card, and an unused place stays null.
        const CardDefinition* destroyed[2] = {};
        int n = 0;
        for (const AnswerOption& chosen : q.chosen) {
            if (!chosen.card) continue;
            total += chosen.card->GetBuildingCost();
            if (n > 0) names += ", ";
            names += Accusative(chosen.card);
            if (n < 2) destroyed[n] = chosen.card;
            ++n;
        }
        // Half of the combined building cost, rounded up: buildings costing 3 and 2 give a total
        // of 5 and a gain of (5 + 1) / 2 = 3. Rounding happens once on the sum; halving each card
        // separately would give 2 + 1 for these, but 2 + 2 instead of 3 for two buildings costing
        // 3.
        const int gain = (total + 1) / 2;
        const int placed = image.AddResourceGain(t, gain);
        c.Line("aggresion_raid_result", GameTextArgs().P(player).P(loser).N(gain).S(names));
        // The main line names the full gain, so a second line tells how much was really placed
        // when the board could not hold it all.
        if (placed < gain) c.Indented("log-shortage-res-gain", GameTextArgs().P(player).N(placed));
        c.Trace("AGGR_RAID", {TraceValue(card), TraceValue(destroyed[0]), TraceValue(destroyed[1]), gain, placed});
    } else if (IdStartsWith(id, CardIds::kPlunderPrefix)) {
        t.AddSwitchPlayer(loser);
        // The payment is worked out by the loser's own image, hence the null check. It covers the
        // full amounts of the answer, whatever the winner is able to store.
        if (board) {
            board->AddResourcePayment(t, a.resources);
            board->AddFoodPayment(t, a.food);
        }
        t.AddSwitchBack();
        c.Line("aggression_food_res", GameTextArgs().P(player).N(a.resources).N(a.food));
        // From kRulesLootShortage on, plunder that does not fit in full is not gained here. A
        // shortage entry carries both amounts instead, and aggressionMark stays set until
        // BuildAnswers lists a BlueTokenShortage question. Under older rules the gain goes ahead,
        // and the lines below report what was placed.
        if (Rules() >= kRulesLootShortage && !image.CanGainFully(a.food, a.resources)) {
            t.AddBlueTokenShortage(card, a.food, a.resources);
            image.aggressionMark = true;
        } else {
            int foodPlaced = 0, resPlaced = 0;
            image.AddFoodAndResourceGain(t, a.food, a.resources, &foodPlaced, &resPlaced);
            // Through the context, so that these lines carry the card prefix too
            if (foodPlaced < a.food) c.Indented("log-shortage-food-gain", GameTextArgs().P(player).N(foodPlaced));
            if (resPlaced < a.resources) c.Indented("log-shortage-res-gain", GameTextArgs().P(player).N(resPlaced));
            c.Trace("AGGR_PLUN", {TraceValue(card), a.food, a.resources, foodPlaced, resPlaced});
        }
    } else if (IdIs(card, CardKey::ANNEX)) {
        // AddLootAnswers gives one answer per colony in the order of the loser's list, so the
        // index finds the colony again. The bounds check turns a missing board or an index out of
        // range into a null colony.
        const MilitaryCardDefinition* colony =
            board && index >= 0 && index < (int)board->colonies.size() ? board->colonies[index] : nullptr;
        c.Line("aggression_colony", GameTextArgs().P(player).P(loser).S(colony ? colony->GetName() : Vesk::String(""))
                                        .S(colony ? colony->GetColonyEffectText(false) : Vesk::String("")));
        c.Trace("AGGR_ANEX", {TraceValue(card), TraceValue(colony)});
        t.AddTakeColonyFrom(index, loser);
        t.AddSwitchPlayer(loser);
        // The loss is computed on the loser's image inside the switched section and the gain on
        // the winner's image after switching back. Both take the same colony pointer, read before
        // any of these entries were added.
        if (board) board->LoseTerritoryEffects(t, colony, c.texts);
        t.AddSwitchBack();
        image.GainTerritoryEffects(t, colony, c.texts);
    } else if (IdIs(card, CardKey::INFILTRATE)) {
        const CardDefinition* person = board ? board->leader : nullptr;
        const CardDefinition* wonder = board ? board->unfinishedWonder : nullptr;
        int culture = 0;
        // An affirmative answer takes the leader, any other the unfinished wonder. AddLootAnswers
        // sets that flag, so the two places have to agree.
        if (a.affirmative) {
            // Three culture per age of the card taken: a leader of age 2 is worth 6, one of age 0
            // nothing, and a missing card counts as 0. The answer label in AddLootAnswers uses the
            // same formula and has to change with it.
            culture = person ? 3 * person->GetAge() : 0;
            c.Line("aggression_person", GameTextArgs().P(player).P(loser).N(culture).S(Accusative(person)));
            c.Trace("AGGR_INF", {TraceValue(card), TraceValue(person), TraceValue(wonder), 0, culture});
            t.AddSwitchPlayer(loser);
            if (board) board->ApplyLeaderLeaveEffects(t, c.texts);
            t.AddSwitchBack();
        } else {
            culture = wonder ? 3 * wonder->GetAge() : 0;
            c.Line("aggression_wonder", GameTextArgs().P(player).P(loser).N(culture).S(Accusative(wonder)));
            // Both traces put the card taken first and the other candidate second; the fourth
            // value tells the cases apart, 0 for the leader and 1 for the wonder.
            c.Trace("AGGR_INF", {TraceValue(card), TraceValue(wonder), TraceValue(person), 1, culture});
            t.AddSwitchPlayer(loser);
            t.AddAbandonWonder();
            t.AddSwitchBack();
        }
        // Added after the switch back in either branch, so the culture goes to the winner.
        t.AddCulture(culture);
    } else if (IdIs(card, CardKey::KIDNAPPING)) {
        const CardDefinition* inHand = board ? board->GetCivilHandCard(index) : nullptr;
        // Checks that the position in the loser's hand still holds the card named by the answer.
        // The transaction takes the card by position while the steps after it use a.card, so the
        // two must refer to the same one.
        SoftAssert(inHand && inHand == a.card, Vesk::String("Kidnapping: Wrong civil card in hand!"));
        t.AddTakeCivilHandCardFrom(loser, index);
        // Wonders and leaders need an entry beyond the move between hands: a wonder is played from
        // the hand at once, and a leader's age is marked. The wonder is played after the take
        // entry, which is what brings it over.
        if (a.card && a.card->IsWonder()) t.AddPlayWonderFromHand(a.card);
        if (a.card && a.card->IsLeader()) t.AddMarkLeaderAge(a.card);
        t.AddKidnappedCard(a.card);
        c.Line("log-kidnapping", GameTextArgs().P(player).P(loser).S(Colored(a.card)));
        c.Trace("AGGR_KIDN", {TraceValue(a.card), board ? (int)board->civilHand.size() : 0});
    }
    // Closes two levels of log indentation that this function did not open itself. It waits for
    // the last step, so the lines of a raid in several steps stay at the same depth.
    if (c.texts && !q.HasNextStep()) {
        t.Unindent();
        t.Unindent();
    }
}

// Resolves the event the player picked and gives each player in the result their culture, inside a
// switch to that player. An answer without a card is a refusal: it leaves a log line and a trace
// of 0, and nothing is gained.
void ApplyUnitedNations(PlayerImage& image, AnswerContext& c, const AnswerOption& a)
{
    Transaction& t = c.t;
    Player* player = image.player;
    const MilitaryCardDefinition* event = a.militaryCard;
    if (!event) {
        c.Indented("log-un-answer-no", GameTextArgs().P(player));
        c.Trace("UN_EVENT", {0});
        return;
    }
    c.Trace("UN_EVENT", {TraceValue(event)});
    QuestionServices& services = GetQuestionServices();
    const std::vector<std::pair<Player*, int>> gains = services.ResolveImpactEvent(event);
    c.Line("log-un-answer", GameTextArgs().P(player).S(Colored(event)));
    if (c.texts) {
        const CardDefinition* un = Env().FindCivilCard(CardIds::UNITED_NATIONS);
        t.AddPrivateLogLine(FormatGameText("log-un-dravok", GameTextArgs().S(Colored(event)).S(Colored(un))));
    }
    int own = 0;
    // Starts far below zero so that another player's culture replaces it even when that value is
    // zero or negative.
    int highestOther = -9999;
    for (const auto& [who, culture] : gains) {
        c.Indented("log-event-gain-culture", GameTextArgs().P(who).N(culture));
        c.TraceAs(who, "UN_EVENT_C", {TraceValue(event), culture, who == player ? 1 : 0});
        t.AddSwitchPlayer(who);
        t.AddCulture(culture);
        if (c.texts && IdIs(event, CardKey::IMPACT_OF_COLONIES)) t.AddColonyCounts(0, culture);
        t.AddSwitchBack();
        if (who == player) {
            own += culture;
        } else {
            highestOther = std::max(highestOther, culture);
        }
    }
    if (c.texts && services.IsTrackedPlayerLive(player)) {
        // The score is the player's own culture from the event minus the best result among the
        // others, added to the stored counter. With a counter of 4, own culture of 12 and a best
        // rival of 7 it reports 4 + 12 - 7 = 9.
        services.ReportAchievement(player, "feat_united_nations",
                                   services.GetUnitedNationsCounter(player) + own - highestOther);
    }
}

}  // namespace

namespace question_detail {

// Dispatches on the question type and adds the effects of the answer to the transaction. The
// fields read from the answer are those BuildAnswers filled for the same type, so a change to one
// side needs the matching change on the other. Types without a case here leave the transaction
// untouched.
void ApplyOtherAnswer(PlayerImage& image, AnswerContext& c, UnresolvedAction& q, const AnswerOption& a, int index)
{
    Transaction& t = c.t;
    Player* player = image.player;
    switch (q.type) {
    case UnresolvedAction::AggressionLoot:
        ApplyLoot(image, c, q, a, index);
        break;
    case UnresolvedAction::LosePopulation:
        // A card in the answer means the worker must first leave that building or unit; without
        // one the loss falls on a free worker. The population drop after the branch is common to
        // both.
        if (a.card) {
            t.AddMoveWorkers(a.card, -1);
            c.Line(a.card->IsMilitaryUnitTech() ? "log-event-lose-population-unit" : "log-event-lose-population-building",
                   GameTextArgs().P(player).S(Accusative(a.card)));
        } else {
            c.Line("log-event-lose-population-free", GameTextArgs().P(player));
        }
        t.AddRaisePopulation(-1);
        // The question's text serves as the name of the trace entry here, so an empty text means
        // that no trace is written.
        if (!q.text.IsEmpty()) c.Trace(q.text.CStr(), {TraceValue(a.card)});
        break;
    case UnresolvedAction::GainPopulation:
        // With an empty yellow bank there is no one to gain. The question is still used up, with
        // its own log line and a trace of 0 instead of 1.
        if (image.yellowBank > 0) {
            t.AddRaisePopulation(1);
            c.Line("log-event-gain-population", GameTextArgs().P(player));
            if (!q.text.IsEmpty()) c.Trace(q.text.CStr(), {1});
            if (Rules() >= kRulesToseldaOnEvents) image.AddToseldaBonus(t, c.texts);
        } else {
            c.Line("log-event-gain-population-cannot", GameTextArgs().P(player));
            if (!q.text.IsEmpty()) c.Trace(q.text.CStr(), {0});
        }
        break;
    case UnresolvedAction::BlueTokenShortage: {
        int foodPlaced = 0, resPlaced = 0;
        image.AddFoodAndResourceGain(t, a.food, a.resources, &foodPlaced, &resPlaced);
        if (c.texts) {
            t.BigIndent();
            // An amount of zero in the question means that kind was not part of the gain, so the
            // line mentions just the other one. The line for nothing is reached only when both
            // kinds were open and the answer takes neither.
            if (q.amount1 == 0) {
                c.Line("log-shortage-res-gain", GameTextArgs().P(player).N(a.resources));
            } else if (q.amount2 == 0) {
                c.Line("log-shortage-food-gain", GameTextArgs().P(player).N(a.food));
            } else if (a.food == 0 && a.resources == 0) {
                c.Line("log-shortage-nothing", GameTextArgs().P(player));
            } else {
                c.Line("log-shortage-food-res-gain", GameTextArgs().P(player).N(a.food).N(a.resources));
            }
            t.BigUnindent();
        }
        break;
    }
    case UnresolvedAction::WonderBlueShortage: {
        const CardDefinition* card = a.card;
        if (!card) break;
        int value = 0;
        bool isFood = false;
        // The token taken pays with the value of its building: food for a farm, resources for a
        // mine, and the card's age for the remaining case, the labs. A lab of age 2 thus counts as
        // 2, the same number BuildAnswers shows in the label.
        if (card->IsFarm()) {
            t.AddFarmTokens(card->GetAge(), -1);
            value = card->GetFood();
            isFood = true;
        } else if (card->IsMine()) {
            t.AddMineTokens(card->GetAge(), -1);
            value = card->GetResources();
        } else {
            t.AddLabTokens(card->GetAge(), -1);
            value = card->GetAge();
        }
        if (c.texts) {
            Vesk::String cost;
            image.FormatCostText(cost, isFood ? value : 0, isFood ? 0 : value, false);
            c.Indented("log-ad-wonder-blue-shortage", GameTextArgs().P(player).S(cost));
        }
        // The stage is built after the token has been removed, which is the price of building it.
        // An answer without a card has already left the case above, so it builds nothing.
        t.AddBuildWonderStages(1);
        if (image.unfinishedWonder) image.AddWonderStageEffects(t, image.unfinishedWonder, 1, c.texts, nullptr);
        break;
    }
    // The amounts are fixed at 1; the answer's fields only select the kind, tested in the order
    // food, resources, science. The trace values 0, 1 and 2 follow that order.
    case UnresolvedAction::GainChoice:
        if (a.food > 0) {
            image.AddFoodGain(t, 1);
            c.Indented("log-event-gain-food", GameTextArgs().P(player).N(1));
            c.Trace("TRENU_EFF", {0});
        } else if (a.resources > 0) {
            image.AddResourceGain(t, 1);
            c.Indented("log-event-gain-resources", GameTextArgs().P(player).N(1));
            c.Trace("TRENU_EFF", {1});
        } else if (a.science > 0) {
            t.AddScience(1);
            c.Indented("log-event-gain-science", GameTextArgs().P(player).N(1));
            c.Trace("TRENU_EFF", {2});
        }
        break;
    case UnresolvedAction::Suez:
        if (c.texts) t.BigIndent();
        if (a.militaryCard) {
            // The hand position is looked up from the card because the answers list territories
            // alone. With a territory in third place behind two other cards, the answer index
            // would be 0 but the hand index is 2.
            image.InstantColonyTransaction(t, a.militaryCard, image.FindMilitaryHandIndex(a.militaryCard), false,
                                           c.texts);
        } else {
            c.Indented("log-suez-answer-no", GameTextArgs().P(player));
        }
        if (c.texts) t.BigUnindent();
        break;
    case UnresolvedAction::UnitedNations:
        if (c.texts) t.BigIndent();
        ApplyUnitedNations(image, c, a);
        if (c.texts) t.BigUnindent();
        break;
    case UnresolvedAction::Olympics:
        if (a.affirmative) image.PradoletOlympicsTransaction(t, c.texts);
        break;
    // The four tests are independent, but BuildAnswers fills a single amount per answer, so at
    // most one branch acts. The first number of each trace names the kind: 0 food, 1 resources, 2
    // science, 3 culture.
    case UnresolvedAction::AutonomousTerritory:
        if (c.texts) t.BigIndent();
        if (a.food > 0) {
            image.AddFoodGainWithLog(c.t, c.prefix, a.food, c.texts);
            c.Trace("COL_AUT", {0, a.food});
        }
        if (a.resources > 0) {
            image.AddResourceGainWithLog(c.t, c.prefix, a.resources, c.texts);
            if (c.texts) t.AddColonyCounts(a.resources, 0);
            c.Trace("COL_AUT", {1, a.resources});
        }
        if (a.science > 0) {
            t.AddScience(a.science);
            c.Line("log-event-gain-science", GameTextArgs().P(player).N(a.science));
            c.Trace("COL_AUT", {2, a.science});
        }
        if (a.culture > 0) {
            t.AddCulture(a.culture);
            if (c.texts) t.AddColonyCounts(0, a.culture);
            c.Line("log-event-gain-culture", GameTextArgs().P(player).N(a.culture));
            c.Trace("COL_AUT", {3, a.culture});
        }
        if (c.texts) t.BigUnindent();
        break;
    default:
        break;
    }
}

}  // namespace question_detail
}  // namespace Zov
