// The event cards of the E2 group that touch production, politics, tactics
// and arms.
#include <algorithm>
#include <map>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/rules/events/EventCardRules.h"
#include "game/context/GameContext.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/trace/LogMarkup.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

namespace {

// The age past the last one, when no military deck is left.
constexpr int kAgeAfterLast = 4;

Vesk::String Signed(int n) { return FormatColoredSignedNumber(n); }

void EconomicProgress(EventCardContext& c)
{
    std::vector<Player*> order;
    // Players are handled in the order of culture, not of seats. The order is fixed before the
    // loop, so culture lost to famine during it doesn't move anyone.
    c.session.SortPlayersByCulture(order);
    for (Player* player : order) {
        PlayerImage* board = player->GetImage();
        // The starting stocks are kept so that the net change can be reported. With 3 food, 1 paid
        // for corruption, 4 produced and 2 eaten, the player ends at 4 and the change is +1.
        const int food0 = board->food;
        const int resources0 = board->resources;
        // The order of the four steps decides the result. Corruption is paid from the old stock,
        // and the food just produced can feed the people, while the new resources come too late to
        // pay for corruption.
        player->PayCorruption();
        const int producedFood = player->ProduceFood();
        const int consumed = player->PayConsumption();
        // Has to be read after consumption was paid, since it is the food that was missing in that
        // step.
        const int famine = board->foodShortage;
        const int producedResources = player->ProduceResourcesAnimated();
        player->RefreshView();
        // The difference between what the board should yield and what was really produced. Both
        // shortfalls go to the trace and to the bonus traces, which split them further.
        const int foodShortfall = board->ComputeFood(false) - producedFood;
        const int resourceShortfall = board->ComputeResources(false) - producedResources;
        const int foodChange = board->food - food0;
        const int resourceChange = board->resources - resources0;
        int lost = 0;
        if (famine > 0) {
            // Each missing food costs 4 culture, up to what the player has: 2 missing with 5
            // culture give min(8, 5) = 5.
            lost = std::min(4 * famine, board->culture);
            player->AddCulturePoints(-lost);
            c.AddInfo("einfo-EP-famine",
                      GameTextArgs().P(player).S(Signed(foodChange)).S(Signed(resourceChange)).S(Signed(-lost)));
        } else {
            c.AddInfo("einfo-EP", GameTextArgs().P(player).S(Signed(foodChange)).S(Signed(resourceChange)));
        }
        c.Trace(player, "E2_ECON", {foodChange, resourceChange, -lost, foodShortfall, resourceShortfall});
        c.session.TraceFoodBonuses(*board, foodShortfall);
        c.session.TraceResourceBonuses(*board, resourceShortfall);

        // The board keeps what PayCorruption took, as resources and as food. One of four texts is
        // chosen so that a part that is 0 isn't mentioned.
        const int corruptionResources = board->corruptionPaidResources;
        const int corruptionFood = board->corruptionPaidFood;
        Vesk::String corruption;
        if (corruptionResources == 0 && corruptionFood == 0)
            corruption = FormatGameText("log-event-EP-cor-0");
        else if (corruptionFood == 0)
            corruption = FormatGameText("log-event-EP-cor-r", GameTextArgs().S(Signed(-corruptionResources)));
        else if (corruptionResources == 0)
            corruption = FormatGameText("log-event-EP-cor-f", GameTextArgs().S(Signed(-corruptionFood)));
        else
            corruption = FormatGameText("log-event-EP-cor-rf", GameTextArgs()
                                                                   .S(Signed(-corruptionResources))
                                                                   .S(Signed(-corruptionFood)));
        c.Log("log-event-EP", GameTextArgs().P(player).S(Signed(foodChange)).S(Signed(resourceChange)));
        // The indent applies to the session's log as a whole, so it must be undone at the end of
        // each pass; otherwise the next player's lines would slide further in.
        c.session.IncreaseLogIndent();
        c.Log("log-event-EP-details", GameTextArgs()
                                          .P(player)
                                          .S(corruption)
                                          .S(Signed(producedFood))
                                          .S(Signed(-consumed))
                                          .S(Signed(producedResources)));
        if (famine > 0) c.Log("log-event-EP-famine", GameTextArgs().P(player).N(famine).S(Signed(-4 * famine)));
        c.session.DecreaseLogIndent();
    }
}

void PoliticsOfStrength(EventCardContext& c)
{
    Player* strong = c.StrongestOne();
    Player* weak = c.WeakestOne();
    c.AddStrongestAndWeakest(strong, weak);
    const int age = c.session.GetAge();
    // Past age 3 there are no military cards to draw, so culture takes their place: the strongest
    // gains 5 and the weakest loses up to 3.
    if (age > 3) {
        strong->AddCulturePoints(5);
        const int lost = std::min(3, weak->GetImage()->culture);
        weak->AddCulturePoints(-lost);
        c.Log("log-event-gain-culture", GameTextArgs().P(strong).N(5));
        c.Log("log-event-lose-culture", GameTextArgs().P(weak).N(lost));
        c.Trace(strong, "E2_PSTR_W", {0, 5});
        c.Trace(weak, c.BeforeTurn() ? "E2_PSTR_LP" : "E2_PSTR_L", {0, lost});
    } else {
        c.Log("log-event-draw", GameTextArgs().P(strong).N(5).S(GetAgeText(age)));
        strong->DrawMilitaryCards(5);
        c.LogPrivateDraw(strong, 5);
        c.Trace(strong, "E2_PSTR_W", {5, 0});
        if (c.BeforeTurn()) {
            c.Log("log-event-skip-drawing", GameTextArgs().P(weak));
            // In a before-turn run the weakest player discards nothing; the mark to skip drawing
            // is set instead.
            weak->SetSkipDrawingMark(true);
        } else {
            // The count is taken before anything is discarded, because the log line after the loop
            // reports it.
            const int held = int(weak->GetImage()->militaryHand.size());
            TableModel* table = c.session.GetTable();
            if (held == 0) {
                c.Log("log-event-discard-none", GameTextArgs().P(weak));
                // The trace pair holds cards first and culture second. In this branch and the next
                // ones only the first can differ from 0.
                c.Trace(weak, "E2_PSTR_L", {0, 0});
            } else if (held <= 3) {
                c.Trace(weak, "E2_PSTR_L", {held, 0});
                HandModel* hand = table ? &table->GetHand(weak->GetSeatIndex()) : nullptr;
                // Takes the first card again and again, because each discard shortens the hand. An
                // index running upward would skip cards. Without a table there is no hand and the
                // loop doesn't start.
                while (hand && hand->GetMilitaryCardCount() > 0) {
                    CardInstance* first = hand->GetMilitaryCard(0);
                    // The id is traced before the discard, while the card is still in the hand.
                    c.TracePlain(weak, "DISC", {first->GetStatId()});
                    weak->DiscardMilitaryHandCard(first, false);
                }
                weak->RefreshView();
                c.Log("log-event-discard-all", GameTextArgs().P(weak).N(held));
            } else {
                c.Ask(weak);
                c.evaluation.ReportPostponedOne(weak);
                c.Trace(weak, "E2_PSTR_L", {held, 0});
            }
        }
    }
    c.LogBelvamorAvoidance(1);
}

// Both transfers between the weakest and the strongest: the one payment W
// can make, in food, resources or science. Answers the amount S gained.
int Transfer(Player* weak, Player* strong, int kind, int amount, const char* foodKey,
             const char* resourceKey, const char* scienceKey, Vesk::String& line)
{
    // The callers' arrays and loops use the same numbers, so changing this order means changing
    // them and ShortageKey too.
    enum { Food = 0, Resources = 1, Science = 2 };
    const char* key = kind == Food ? foodKey : kind == Resources ? resourceKey : scienceKey;
    // The text is handed back and not logged, so that the caller can extend it or place it.
    // InternationalNegotiations appends a reason to it.
    line = FormatGameText(key, GameTextArgs().P(weak).P(strong).N(amount));
    if (kind == Science) {
        weak->AddSciencePoints(-amount);
        strong->AddSciencePoints(amount);
        // Science has no limit on the receiving side here, so the gain is always the full amount.
        return amount;
    }
    int gained;
    if (kind == Food) {
        // The payer gives the full amount even if the receiver can take only part of it: with 4
        // paid and a gain of 3, the function answers 3 and nothing is returned. The payer's stock
        // isn't checked here; both callers make sure it is large enough.
        weak->ChangeFood(-amount);
        gained = strong->ChangeFood(amount);
    } else {
        weak->ChangeResources(-amount);
        gained = strong->ChangeResources(amount);
    }
    weak->RefreshView();
    strong->RefreshView();
    return gained;
}

// Needs no key for science, since Transfer always answers the full amount for it and the callers
// then find no shortage.
const char* ShortageKey(int kind) { return kind == 0 ? "log-shortage-food-gain" : "log-shortage-res-gain"; }

bool TieOfStrongestAndWeakest(EventCardContext& c, Player* strong, Player* weak)
{
    // Both picks can be the same player, who would then pay themselves. The tie is written to the
    // info and the log, and the callers stop on true.
    if (strong != weak) return false;
    const Vesk::String text = FormatGameText("log-appeasement-tie", GameTextArgs().P(strong));
    c.AddInfo(text);
    c.LogText(text);
    return true;
}

void PoliticsOfAppeasement(EventCardContext& c)
{
    Player* strong = c.StrongestOne();
    Player* weak = c.WeakestOne();
    if (TieOfStrongestAndWeakest(c, strong, weak)) return;
    // The question needs the receiver as its target, so this is set before either of the two calls
    // to Ask.
    c.question->target = strong;
    c.AddStrongestAndWeakest(strong, weak);
    // A before-turn run puts the question without looking at the stocks, so nothing is paid
    // automatically.
    if (c.BeforeTurn()) {
        c.Ask(weak);
        c.evaluation.ReportPostponedOne(weak);
        return;
    }
    const PlayerImage* board = weak->GetImage();
    // The order matches the kinds of Transfer. The values are copies taken before the payment, so
    // the trace at the end shows what the player had.
    const int has[3] = {board->food, board->resources, board->science};
    int possible = 0, payment = -1;
    for (int kind = 0; kind < 3; ++kind) {
        if (has[kind] < 4) continue;
        ++possible;
        // Keeps the last kind that can be paid, which is the only one when the count is 1. With 5
        // food, 3 resources and 2 science, only food reaches 4, so the count is 1 and the payment
        // is 0.
        payment = kind;
    }
    // With several possible payments the payer chooses and the final traces are left out here.
    if (possible >= 2) {
        c.Ask(weak);
        return;
    }
    int gained = 0;
    if (possible == 1) {
        Vesk::String line;
        gained = Transfer(weak, strong, payment, 4, "log-appeasement-food", "log-appeasement-res",
                          "log-appeasement-sci", line);
        c.LogText(line);
        if (gained < 4) c.LogIndented(ShortageKey(payment), GameTextArgs().N(gained));
    } else {
        c.Log("log-appeasement-nothing", GameTextArgs().P(weak).P(strong));
    }
    // If nothing could be paid, the payment is traced as -1 and the gain as 0.
    c.Trace(weak, "E2_POA_L", {strong->GetSeatIndex(), payment, has[0], has[1], has[2]});
    c.Trace(strong, "E2_POA_W", {weak->GetSeatIndex(), payment, gained});
}

void InternationalNegotiations(EventCardContext& c)
{
    Player* strong = c.StrongestOne();
    Player* weak = c.WeakestOne();
    if (TieOfStrongestAndWeakest(c, strong, weak)) return;
    c.AddStrongestAndWeakest(strong, weak);
    const PlayerImage* board = weak->GetImage();
    // Copied before the payment, since the traces after the transfer report the stock the weakest
    // player started with.
    const int food = board->food, resources = board->resources, science = board->science;
    c.Trace(weak, "E2_IN_HAS", {resources, food, science});
    // The card sets a separate price for each kind, in the order food, resources, science. The
    // same index is used for the stocks and for Transfer.
    const int amounts[3] = {c.card->GetGenericEffect(0), c.card->GetGenericEffect(1), c.card->GetGenericEffect(2)};
    const int has[3] = {food, resources, science};
    int possible = 0, kind = -1;
    for (int k = 0; k < 3; ++k) {
        if (has[k] < amounts[k]) continue;
        ++possible;
        kind = k;
    }
    if (possible >= 2) {
        // With several possible payments it is the player whose turn it is who gets the question,
        // not the one who pays.
        Player* turn = c.session.GetTurnPlayer();
        c.Log("log-negotiations-decisions", GameTextArgs().P(turn).P(strong));
        c.Ask(turn);
        return;
    }
    if (possible == 0) {
        c.Log("log-appeasement-nothing", GameTextArgs().P(weak).P(strong));
        c.Trace(strong, "E2_IN_GOT", {-1, 0, resources, food, science});
        return;
    }
    Vesk::String line;
    // Exactly one price can be met here, so kind names it and the payer's stock covers the amount.
    const int gained =
        Transfer(weak, strong, kind, amounts[kind], "log-p-pays-food", "log-p-pays-res", "log-p-pays-sci", line);
    c.LogText(line + " " + FormatGameText("log-negotiations-auto-reason", GameTextArgs().P(weak)));
    if (gained < amounts[kind]) c.LogIndented(ShortageKey(kind), GameTextArgs().N(gained));
    // The trace numbers the payments resources, food, science.
    static const int kTracedPayment[3] = {1, 0, 2};
    c.Trace(strong, "E2_IN_GOT", {kTracedPayment[kind], gained, resources, food, science});
}

void RevolutionInWarfare(EventCardContext& c)
{
    const int age = c.session.GetAge();
    TableModel* table = c.session.GetTable();
    DeckModel* deck = c.session.GetMilitaryDeck();
    // Without a deck to search the event ends with a log line and a trace. The bounds on the age
    // also protect the deck lookup that follows, which uses it as an index.
    if (age == kAgeAfterLast || !table || !deck || age < 0 || age >= TableModel::kAges) {
        c.Log("log-rev-warfare-age4");
        c.TracePlain(nullptr, "E2_RIWF", {0, -1, 0, 0, 0});
        return;
    }
    DeckModel& discards = table->GetDeck(age);
    // Both sizes are noted before the piles are joined, because the trace reports them separately.
    const int deckCount = deck->GetCardCount();
    const int discardCount = discards.GetCardCount();
    Vesk::Random& random = c.session.GetContext().GetRandom();
    deck->TakeAllFrom(discards);
    // Both shuffles take their numbers from the session's random generator, so adding, dropping or
    // moving one changes the later draws from it.
    deck->Shuffle(random);
    CardInstanceRef tactic;
    int looked = 0;
    const std::vector<CardInstanceRef>& cards = deck->GetCards();
    // Searches from the back of the deck and stops at the first tactic. The counter includes the
    // card found: a tactic third from the back gives 3, and without a tactic it equals the deck
    // size.
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        ++looked;
        if ((*it)->GetMilitary() && (*it)->GetMilitary()->IsTactic()) {
            tactic = *it;
            break;
        }
    }
    if (!tactic) {
        const Vesk::String text = FormatGameText("log-rev-warfare-none");
        c.AddInfo(text);
        c.LogText(text);
        c.TracePlain(nullptr, "E2_RIWF", {0, looked, deckCount, discardCount, 0});
    } else {
        // The card is removed only after the search has ended, because removal changes the list
        // being walked. The tactic variable is a copy of the deck's reference and doesn't point
        // into that list.
        deck->RemoveCard(tactic.Get());
        const MilitaryCardDefinition* definition = tactic->GetMilitary();
        // A result of 0 means the tactic was newly added and is traced as 1. Any other value is
        // traced as 0 and gets the extra log line about a tactic already in play.
        const int merged = c.session.AddCommonTactic(tactic.Get());
        // While saved events are replayed the dialog is left out, but the decks and the common
        // tactics change just the same.
        if (!c.session.IsReplayingSavedEvents()) {
            InfoDialogRef dialog(new InfoDialog(InfoDialog::Basic));
            dialog->title = FormatGameText("dt-rev-warfare");
            dialog->width = 1400.0f;
            dialog->height = 880.0f;
            dialog->militaryCards.push_back(definition);
            c.evaluation.ShowEventDialog(dialog.Get());
        }
        c.Log("log-rev-warfare", GameTextArgs().S(definition->GetName()));
        c.TracePlain(nullptr, "E2_RIWF", {definition->GetStatId(), looked, deckCount, discardCount, merged == 0 ? 1 : 0});
        if (merged != 0) c.Log("log-rev-warfare-in-play", GameTextArgs().S(definition->GetName()));
    }
    // Done whether or not a tactic was found. Without it the remaining cards would keep the order
    // in which they were just searched.
    deck->Shuffle(random);
    c.Log("log-rev-warfare-shuffle");
}

void RevolutionInWarfare2(EventCardContext& c)
{
    if (c.session.IsPastLastAge()) {
        const Vesk::String text = FormatGameText("log-rev-warfare-no-draw", GameTextArgs().S(GetAgeText(c.session.GetAge())));
        c.AddInfo(text);
        c.LogText(text);
    } else {
        struct Holding {
            Player* holder = nullptr;
            int count = 0;
        };
        // Tactics in the order of their statIds.
        std::map<int, std::pair<const MilitaryCardDefinition*, Holding>> holdings;
        for (Player* player : c.session.GetSeatedPlayers()) {
            const MilitaryCardDefinition* tactic = player->GetImage()->tactic;
            if (!tactic) {
                c.TracePlain(player, "E2_RIW_D", {0, 0, 0});
                continue;
            }
            // The index operator creates an entry with no holder for a tactic met for the first
            // time, which the test for a missing holder below relies on.
            auto& entry = holdings[tactic->GetStatId()];
            entry.first = tactic;
            Holding& holding = entry.second;
            // The first player with a tactic becomes its holder and is replaced only if the
            // session picks the newcomer as the stronger of the two.
            if (!holding.holder || c.session.PickStronger(player, holding.holder, false) == player) {
                holding.holder = player;
                ++holding.count;
            }
        }
        const int draw = c.card->GetGenericEffect(0);
        // The map is sorted by stat id, so the draws happen in the same order however the players
        // are seated. A player has one tactic and can therefore win only one of these draws.
        for (const auto& [statId, entry] : holdings) {
            const MilitaryCardDefinition* tactic = entry.first;
            Player* holder = entry.second.holder;
            if (!c.info.IsEmpty()) c.info += "<br/>";
            c.info += FormatGameText("einfo-rev-warfare-best-tactic",
                                     GameTextArgs().P(holder).S(tactic->GetColoredName()));
            c.Log("log-rev-warfare-draw", GameTextArgs().P(holder).N(draw).S(tactic->GetColoredName()));
            c.TracePlain(holder, "E2_RIW_D", {draw, statId, entry.second.count});
            c.LogPrivateDraw(holder, draw);
            holder->DrawMilitaryCards(draw);
        }
    }
    for (Player* player : c.players) {
        // The hands are looked at after the draws above, so a player who just drew into an empty
        // hand is asked as well. In a before-turn run everyone is asked.
        if (c.BeforeTurn() || !player->GetImage()->militaryHand.empty()) {
            c.Ask(player);
            // Starts a new question after each Ask, so that the next player doesn't share the one
            // already put.
            c.NewQuestion();
        } else {
            c.Log("log-rev-warfare-no-cards", GameTextArgs().P(player));
            c.TracePlain(player, "E2_RIW_P", {0, 0, 0});
        }
    }
    if (c.BeforeTurn()) c.Log("log-rev-warfare-postponed-all");
}

void ArmsIndustry(EventCardContext& c)
{
    const std::vector<Player*> seated = c.session.GetSeatedPlayers();
    std::map<const Player*, std::vector<Vesk::String>> labels;
    for (int type = 0; type < 3; ++type) {
        // Relies on the three unit areas being numbered one after another from Infantry.
        const int area = Area::Infantry + type;
        // The card is looked up only for its colour; without one the label stays plain.
        const CardDefinition* modern = GetImageEnvironment().FindCivilCardByKind(area, 3);
        Vesk::String label = FormatGameText("arms-industry-unit-type", GameTextArgs().N(type));
        if (modern) label = WrapInColor(label, modern->GetCategoryColor());
        // Starts below every age, so that a level of 0 counts as developed. If it stays negative,
        // nobody has the unit type and it earns nothing.
        int highest = -1;
        for (Player* player : seated) highest = std::max(highest, player->GetImage()->GetHighestDevelopedAge(area));
        if (highest >= 0) {
            std::vector<Player*> leaders;
            for (Player* player : seated) {
                // All players who tie for the highest age lead the type, and each collects its
                // label.
                if (player->GetImage()->GetHighestDevelopedAge(area) != highest) continue;
                leaders.push_back(player);
                labels[player].push_back(label);
            }
            c.AddInfo("einfo-arms-industry", GameTextArgs().S(label).Players(leaders));
            c.TracePlain(nullptr, "E2_ARMS_T", {type, int(leaders.size())});
        } else {
            c.AddInfo("einfo-arms-industry-none", GameTextArgs().S(label));
            c.TracePlain(nullptr, "E2_ARMS_T", {type, 0});
        }
    }
    for (Player* player : seated) {
        // For a player who leads nothing this adds an empty list, which gives 0 resources below.
        const std::vector<Vesk::String>& own = labels[player];
        // Each type led is worth 2 resources, so leading two types gives 4. Paying after all three
        // types are settled makes it a single gain with one log line.
        const int resources = 2 * int(own.size());
        if (resources <= 0) {
            c.TracePlain(player, "E2_ARMS_P", {0, 0});
            continue;
        }
        const int gained = player->ChangeResources(resources);
        player->RefreshView();
        c.Log("log-event-arms-industry", GameTextArgs().P(player).N(resources).Texts(own));
        if (gained < resources) c.LogIndented("log-shortage-res-gain", GameTextArgs().N(gained));
        c.TracePlain(player, "E2_ARMS_P", {resources, gained});
    }
}

}  // namespace

// Serves the cards of this table through RunRuleOf. REVOLUTION_IN_WARFARE and
// REVOLUTION_IN_WARFARE_2 are separate cards with handlers of their own, so a change to one
// doesn't reach the other.
bool RunPoliticsEvent(EventCardContext& c)
{
    static const EventRule kRules[] = {
        {CardIds::ECONOMIC_PROGRESS, EconomicProgress},
        {CardIds::POLITICS_OF_STRENGTH, PoliticsOfStrength},
        {CardIds::POLITICS_OF_APPEASEMENT, PoliticsOfAppeasement},
        {CardIds::INTERNATIONAL_NEGOTIATIONS, InternationalNegotiations},
        {CardIds::REVOLUTION_IN_WARFARE, RevolutionInWarfare},
        {CardIds::REVOLUTION_IN_WARFARE_2, RevolutionInWarfare2},
        {CardIds::ARMS_INDUSTRY, ArmsIndustry},
    };
    return RunRuleOf(c, kRules);
}

}  // namespace Zov
