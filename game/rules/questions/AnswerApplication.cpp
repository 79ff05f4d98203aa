// Applying the chosen answer of the first pending question: the frame and the
// answers to event cards. The other question types are in
// AnswerApplicationOther.cpp.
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

// Below this number, developing a card through the civil life event brings none of the leader
// bonuses.
constexpr int kRulesCivilLifeLeaderBonuses = 228;
// Colosseum culture for a card developed through that event starts at this number, so rules 250
// give the leader bonuses but not this culture.
constexpr int kRulesCivilLifeColosseum = 291;

// Carries out the development card picked through the planning event. Cards with a fixed effect
// are applied at once, without the option to decline that the warfare and religion events have
// when they come up themselves. Cards that need a decision of their own are passed on as another
// question.
void ApplyPlanningChoice(PlayerImage& image, AnswerContext& c, const MilitaryCardDefinition* chosen)
{
    Transaction& t = c.t;
    if (IdIs(chosen, CardKey::DEVELOPMENT_OF_SETTLEMENT)) {
        t.AddRaisePopulation(1);
        c.Line("log-event-gain-population", GameTextArgs().P(image.player));
        // The population bonus is added only from the rules number that extends it to events; the
        // population itself grows under any rules.
        if (Rules() >= kRulesToseldaOnEvents) image.AddToseldaBonus(t, c.texts);
    } else if (IdIs(chosen, CardKey::DEVELOPMENT_OF_SCIENCE)) {
        t.AddScience(2);
        c.Line("log-event-gain-science", GameTextArgs().P(image.player).N(2));
    } else if (IdIs(chosen, CardKey::DEVELOPMENT_OF_CRAFTS)) {
        image.AddResourceGainWithLog(t, c.prefix, 2, c.texts);
    } else if (IdIs(chosen, CardKey::DEVELOPMENT_OF_AGRICULTURE)) {
        image.AddFoodGainWithLog(t, c.prefix, 2, c.texts);
    } else if (IdIs(chosen, CardKey::DEVELOPMENT_OF_WARFARE)) {
        const CardDefinition* warriors = SlotCard(image, Area::Infantry, 0);
        t.AddMoveWorkers(warriors, 1);
        c.Line("log-event-dev-warriors-yes", GameTextArgs().P(image.player).S(Accusative(warriors)));
    } else if (IdIs(chosen, CardKey::DEVELOPMENT_OF_RELIGION)) {
        const CardDefinition* temple = SlotCard(image, Area::Temple, 0);
        t.AddMoveWorkers(temple, 1);
        c.Line("log-event-dev-temple-yes", GameTextArgs().P(image.player).S(Accusative(temple)));
    } else if (IdIs(chosen, CardKey::DEVELOPMENT_OF_POLITICS)) {
        // Drawing is the one effect here that blocks undo.
        t.AddDrawMilitaryCards(3);
        t.notUndoable = true;
        c.Line("log-event-dev-mil-cards", GameTextArgs().P(image.player).N(3));
    } else if (IdIs(chosen, CardKey::DEVELOPMENT_OF_MARKETS) || IdIs(chosen, CardKey::DEVELOPMENT_OF_CIVIL_LIFE)) {
        // Both cards need a further choice, so they are queued as the next Event question; its
        // answer comes back through ApplyEventAnswer, which has a branch for each.
        t.AddQuestionNext(chosen, UnresolvedAction::Event);
    } else if (IdIs(chosen, CardKey::DEVELOPMENT_OF_TRADE_ROUTES)) {
        t.AddScience(1);
        c.Line("log-event-gain-science", GameTextArgs().P(image.player).N(1));
        int foodPlaced = 0, resPlaced = 0;
        // One of each is asked for, so a placed count of 0 is the only possible shortage, and the
        // shortage lines can name 0 outright.
        image.AddFoodAndResourceGain(t, 1, 1, &foodPlaced, &resPlaced);
        c.Line("log-event-gain-resources", GameTextArgs().P(image.player).N(1));
        if (resPlaced == 0) c.Indented("log-shortage-res-gain", GameTextArgs().P(image.player).N(0));
        c.Line("log-event-gain-food", GameTextArgs().P(image.player).N(1));
        if (foodPlaced == 0) c.Indented("log-shortage-food-gain", GameTextArgs().P(image.player).N(0));
    }
}

// Costs arrive in the option as negative amounts: a.food of -3 means 3 food to pay. Payments,
// texts and traces therefore negate them, while AddScience takes the value as it is. The first
// trace value tells the action: 0 nothing, 1 population, 2 build, 3 develop, 4 revolution.
void ApplyCivilLife(PlayerImage& image, AnswerContext& c, const AnswerOption& a)
{
    Transaction& t = c.t;
    Player* player = image.player;
    const int rules = Rules();
    switch (a.type) {
    case AnswerOption::RaisePopulation: {
        t.AddRaisePopulation(1);
        image.AddFoodPayment(t, -a.food);
        if (c.texts) {
            Vesk::String cost;
            image.FormatPopulationCost(cost, -a.food, false);
            c.Line("log-a-population", GameTextArgs().P(player).S(cost));
        }
        if (rules >= kRulesToseldaOnEvents) image.AddToseldaBonus(t, c.texts);
        c.Trace("EA_CIV", {1, 0, -a.food});
        break;
    }
    case AnswerOption::Develop:
    case AnswerOption::DevelopRevolution: {
        const CardDefinition* card = a.card;
        const bool revolution = a.type == AnswerOption::DevelopRevolution;
        const CardDefinition* replaced = nullptr;
        // Finds the card that has to make way: the special technology of the same type, or the
        // current government. Other cards replace nothing, and a type outside the array is treated
        // the same way.
        if (card && card->IsSpecialTech()) {
            const int kind = card->GetSpecialTechType();
            replaced = kind >= 0 && kind < kSpecialTechCount ? image.specialTechs[kind] : nullptr;
        } else if (card && card->IsGovernment()) {
            replaced = image.government;
        }
        if (replaced) t.AddDiscardCardInPlay(replaced);
        const char* key = revolution                           ? "log-a-develop-revolution"
                          : (card && card->IsGovernment()) ? "log-a-develop-peaceful"
                                                           : "log-a-develop";
        c.Line(key, GameTextArgs().P(player).S(Colored(card)).N(-a.science));
        // A revolution uses up all remaining civil actions, or all military actions instead under
        // this leader.
        if (revolution) {
            if (image.IsLeaderDebranilSelmardo()) {
                t.AddUseMilitaryActions(image.militaryActions);
                c.Trace("SELMU_USED", {image.GetCivilActionsTotal(), image.GetMilitaryActionsTotal()});
            } else {
                t.AddUseCivilActions(image.GetCivilActions());
            }
        }
        t.AddPlayCardFromHand(card);
        // Takes both cards together, so the effects of the new one and the loss of the old one are
        // handled in one call; replaced is null when nothing makes way.
        image.AddCardSwapEffects(t, card, replaced, revolution, c.texts);
        // At most one of these bonuses applies, since the leader checks exclude one another.
        if (rules >= kRulesCivilLifeLeaderBonuses) {
            if (image.IsLeaderTasmiroDaJolbrek()) {
                image.AddResourceGain(t, 1);
                c.Indented("log-ad-tasmiro", GameTextArgs().P(player).N(1));
                c.Trace("TASMO_RES", {1});
            } else if (image.IsLeaderOltrisKadvorn() &&
                       (revolution || image.GetCivilActions() < image.GetCivilActionsTotal())) {
                t.AddUseCivilActions(-1);
                c.Indented("log-ad-kadvorn", GameTextArgs().P(player));
                c.Trace("KADVORN_CA", {1});
            } else if (image.IsLeaderDovrinPaskuven()) {
                t.AddCulture(3);
                c.Indented("log-ad-paskuven", GameTextArgs().P(player).N(3));
                c.Trace("PASVU_CULT", {3});
            }
        }
        if (rules >= kRulesCivilLifeColosseum && image.IsColosseumCard(card)) image.AddColosseumCulture(t, card, c.texts);
        // The science is negative here, so adding it pays the cost: -6 lowers science by 6 and is
        // traced as 6.
        t.AddScience(a.science);
        c.Trace("EA_CIV", {revolution ? 4 : 3, TraceValue(card), -a.science});
        break;
    }
    case AnswerOption::Build: {
        t.AddMoveWorkers(a.card, 1);
        // The option holds a negative amount, so -5 becomes a payment of 5 resources.
        image.AddResourcePayment(t, -a.resources);
        if (c.texts) {
            Vesk::String cost;
            image.FormatResourceCost(cost, -a.resources, false);
            c.Line("log-a-build", GameTextArgs().P(player).S(Accusative(a.card)).S(cost));
        }
        c.Trace("EA_CIV", {2, TraceValue(a.card), -a.resources});
        break;
    }
    // Any other option type counts as passing; it changes nothing but is still logged and traced.
    default:
        c.Line("log-event-do-nothing", GameTextArgs().P(player));
        c.Trace("EA_CIV", {0, 0, 0});
        break;
    }
}

// Moves what the answer names from the payer to the receiver
void ApplyTransfer(AnswerContext& c, Player* payer, Player* receiver, const AnswerOption& a, int shown, bool appeasement)
{
    Transaction& t = c.t;
    PlayerImage* payerImage = Env().GetImageOf(payer);
    PlayerImage* receiverImage = Env().GetImageOf(receiver);
    const Player* self = c.image.player;
    // For appeasement the answering player is named as the payer; otherwise the payer passed in is
    // named.
    auto args = [&](int amount) {
        return appeasement ? GameTextArgs().P(self).P(receiver).N(amount) : GameTextArgs().P(payer).P(receiver).N(amount);
    };
    int got = 0;
    if (a.resources > 0) {
        if (!appeasement) t.AddSwitchPlayer(payer);
        if (payerImage) payerImage->AddResourcePayment(t, a.resources);
        t.AddSwitchPlayer(receiver);
        // The payer gives the full amount, while the receiver gets only what can be placed: 4
        // resources paid with room for 3 leave got at 3, and the shortage line reports 3.
        got = receiverImage ? receiverImage->AddResourceGain(t, a.resources) : 0;
        t.AddSwitchBack();
        c.Line("log-p-pays-res", args(shown > 0 ? shown : a.resources));
        if (got < a.resources) c.Indented("log-shortage-res-gain", GameTextArgs().P(self).N(got));
    } else if (a.food > 0) {
        if (!appeasement) t.AddSwitchPlayer(payer);
        if (payerImage) payerImage->AddFoodPayment(t, a.food);
        t.AddSwitchPlayer(receiver);
        got = receiverImage ? receiverImage->AddFoodGain(t, a.food) : 0;
        t.AddSwitchBack();
        c.Line("log-p-pays-food", args(shown > 0 ? shown : a.food));
        if (got < a.food) c.Indented("log-shortage-food-gain", GameTextArgs().P(self).N(got));
    } else if (a.science > 0) {
        c.Line("log-p-pays-sci", args(shown > 0 ? shown : a.science));
        if (!appeasement) t.AddSwitchPlayer(payer);
        t.AddScience(-a.science);
        t.AddSwitchPlayer(receiver);
        t.AddScience(a.science);
        t.AddSwitchBack();
        // Science has no storage limit here, so the receiver gets the whole amount.
        got = a.science;
    } else {
        if (appeasement) c.Line("log-appeasement-nothing", GameTextArgs().P(self).P(receiver));
        t.AddSwitchBack();
    }
    if (appeasement) {
        c.Trace("E2_POA_L", {c.image.food, c.image.resources, c.image.science});
        // The three places stand for resources, food and science, and only the kind that moved is
        // filled: 4 food paid with 3 placed gives 0, 3, 0.
        c.Trace("E2_POA_W", {a.resources > 0 ? got : 0, a.resources <= 0 && a.food > 0 ? got : 0,
                             a.resources <= 0 && a.food <= 0 ? got : 0});
    } else {
        c.TraceAs(receiver, "E2_IN_GOT", {a.food, a.resources, a.science, got});
    }
}

// Picks the effect by the card of the question. The sign of the amounts depends on the card: gains
// and transfers are positive, the raiders' losses and the civil life costs are negative. Some
// cards use two steps, told apart by q.step, with the first answer kept in the question. A card
// without a branch adds nothing.
void ApplyEventAnswer(PlayerImage& image, AnswerContext& c, UnresolvedAction& q, const AnswerOption& a, int index)
{
    Transaction& t = c.t;
    Player* player = image.player;
    const MilitaryCardDefinition* card = q.card;

    if (IdIs(card, CardKey::DEVELOPMENT_OF_MARKETS)) {
        if (a.food > 0) {
            image.AddFoodGainWithLog(t, c.prefix, a.food, c.texts);
            c.Trace("E1_RF", {a.food, 0});
        }
        if (a.resources > 0) {
            image.AddResourceGainWithLog(t, c.prefix, a.resources, c.texts);
            c.Trace("E1_RF", {0, a.resources});
        }
    } else if (IdIs(card, CardKey::FORAY)) {
        int foodPlaced = 0, resPlaced = 0;
        image.AddFoodAndResourceGain(t, a.food, a.resources, &foodPlaced, &resPlaced);
        // Three units placed count as the full gain, in any mix, so 2 food and 1 resource get the
        // normal text; 1 and 1 get the shortage text.
        c.Line(foodPlaced + resPlaced >= 3 ? "log-event-gain-food-and-resources" : "log-shortage-foray",
               GameTextArgs().P(player).N(foodPlaced).N(resPlaced));
        c.Trace("E1_FORAY", {foodPlaced, resPlaced});
    } else if (IdIs(card, CardKey::DEVELOPMENT_OF_RELIGION)) {
        const CardDefinition* temple = SlotCard(image, Area::Temple, 0);
        const GameTextArgs args = GameTextArgs().P(player).S(Accusative(temple));
        if (a.affirmative) {
            t.AddMoveWorkers(temple, 1);
            c.Line("log-event-dev-temple-yes", args);
            c.Trace("EA_TEM", {1});
        } else {
            // Tells a refusal from an impossibility. The trace holds 0 if the player could have
            // built, -1 without a free worker, -2 without room under the urban limit and -3 when
            // both are lacking.
            const bool free = image.freeWorkers > 0;
            const bool room = image.IsUnderUrbanLimitForArea(Area::Temple);
            c.Line(free && room ? "log-event-dev-temple-no" : "log-event-dev-temple-cannot", args);
            c.Trace("EA_TEM", {free && room ? 0 : (!free && !room) ? -3 : !free ? -1 : -2});
        }
    } else if (IdIs(card, CardKey::DEVELOPMENT_OF_WARFARE)) {
        const CardDefinition* warriors = SlotCard(image, Area::Infantry, 0);
        const GameTextArgs args = GameTextArgs().P(player).S(Accusative(warriors));
        if (a.affirmative) {
            t.AddMoveWorkers(warriors, 1);
            c.Line("log-event-dev-warriors-yes", args);
            c.Trace("EA_WAR", {1});
        } else {
            // Infantry is not tested against the urban limit here, so a missing free worker is the
            // only reason for the cannot text, traced as -1.
            const bool free = image.freeWorkers > 0;
            c.Line(free ? "log-event-dev-warriors-no" : "log-event-dev-warriors-cannot", args);
            c.Trace("EA_WAR", {free ? 0 : -1});
        }
    } else if (IdIs(card, CardKey::DEVELOPMENT_OF_PLANNING)) {
        const MilitaryCardDefinition* chosen = a.militaryCard;
        // An answer without a card means the player passed.
        if (!chosen) {
            c.Line("log-dev-of-planning-pass", GameTextArgs().P(player));
        } else {
            c.Line("log-dev-of-planning", GameTextArgs().P(player).S(Colored(chosen)));
            // Lines written by the chosen card stand one level deeper, beneath the line that names
            // it.
            if (c.texts) t.Indent();
            ApplyPlanningChoice(image, c, chosen);
            if (c.texts) t.Unindent();
        }
        // Collects up to three offered cards for the trace in answer order, skipping entries
        // without a card such as passing. Two offered cards leave the third place null.
        const MilitaryCardDefinition* offered[3] = {};
        for (int i = 0, k = 0; i < (int)image.answers.size() && k < 3; ++i) {
            if (image.answers[i].militaryCard) offered[k++] = image.answers[i].militaryCard;
        }
        c.Trace("EA_PLAN", {TraceValue(chosen), TraceValue(offered[0]), TraceValue(offered[1]), TraceValue(offered[2])});
    } else if (IdIs(card, CardKey::RAIDERS)) {
        // The losses are negative: food -2 and resources -1 become payments of 2 and 1, and the
        // log and trace show the positive numbers.
        if (a.food < 0) image.AddFoodPayment(t, -a.food);
        if (a.resources < 0) image.AddResourcePayment(t, -a.resources);
        c.Line("log-event-lose-food-and-resources", GameTextArgs().P(player).N(-a.food).N(-a.resources));
        c.Trace("E1_RAID", {-a.food, -a.resources});
    } else if (IdIs(card, CardKey::BORDER_CONFLICT)) {
        // Without a unit to lose nothing is destroyed, but the trace is still written.
        if (a.card) {
            t.AddMoveWorkers(a.card, -1);
            c.Line("log-event-destroy", GameTextArgs().P(player).S(Accusative(a.card)));
        }
        c.Trace("E1_BC_L", {TraceValue(a.card)});
    } else if (IdIs(card, CardKey::TERRORISM)) {
        // The answering player picks the target, but the loss falls on the question's current
        // player, so the worker is removed inside a switch.
        Player* victim = q.GetCurrentPlayer();
        if (a.card) {
            t.AddSwitchPlayer(victim);
            t.AddMoveWorkers(a.card, -1);
            t.AddSwitchBack();
            c.Line("log-event-terrorism-destroy", GameTextArgs().P(player).P(victim).S(Accusative(a.card)));
        } else {
            c.Line("log-event-terrorism-nothing", GameTextArgs().P(victim));
        }
        c.TraceAs(victim, "E2_TER_L", {TraceValue(a.card)});
    } else if (IdIs(card, CardKey::INDEPENDENCE_DECLARATION)) {
        // The answer index is used directly as the colony index, so the answers must be listed in
        // the same order as the colonies.
        if (!image.colonies.empty() && index < (int)image.colonies.size()) {
            const MilitaryCardDefinition* colony = image.colonies[index];
            c.Line("log-event-independence", GameTextArgs().P(player).S(colony ? colony->GetName() : Vesk::String("")));
            c.Trace("E2_IND", {TraceValue(colony)});
            image.LoseColony(t, index, c.texts);
        } else {
            c.Line("einfo-independence-0", GameTextArgs().P(player));
        }
    } else if (IdIs(card, CardKey::RAVAGES_OF_TIME)) {
        if (a.card) image.RavageWonderTransaction(t, a.card, c.texts, c.prefix);
    } else if (IdIs(card, CardKey::DEVELOPMENT_OF_CIVIL_LIFE)) {
        ApplyCivilLife(image, c, a);
    } else if (IdIs(card, CardKey::INTERNATIONAL_AGREEMENT)) {
        if (a.affirmative) {
            c.Line("log-event-international-agreement-accepted", GameTextArgs().P(player));
            c.Trace("E2_IAGR", {1});
            t.AddPhaseHeader(9, false);
        } else {
            c.Line("log-event-international-agreement-declined", GameTextArgs().P(player).S(Colored(card)));
            c.Trace("E2_IAGR", {0});
        }
    } else if (IdIs(card, CardKey::FREEDOM_OF_MOVEMENT)) {
        // The first step only stores the unit or building to move from; the second step reads it
        // back from q.chosen. Answering without a card in the first step means doing nothing.
        if (q.step == 0) {
            q.SetChosenAnswer(a);
            if (!a.card) {
                c.Line("log-event-do-nothing", GameTextArgs().P(player));
                c.Trace("E2_FOM", {});
            }
        } else {
            const CardDefinition* source = q.chosen.empty() ? nullptr : q.chosen[0].card;
            // The price is positive here, so it is paid without a change of sign; at 0 no payment
            // is added.
            const int d = a.resources;
            if (d > 0) image.AddResourcePayment(t, d);
            t.AddMoveWorkers(source, -1);
            // One worker leaves the stored source card and joins the card just chosen, so the
            // number of workers stays the same.
            t.AddMoveWorkers(a.card, 1);
            c.Indented("log-fom-upgrade", GameTextArgs().P(player).N(d).S(Colored(source)).S(Colored(a.card)));
            c.Trace("E2_FOM", {TraceValue(source), TraceValue(a.card), d});
        }
    } else if (IdIs(card, CardKey::POLITICS_OF_APPEASEMENT)) {
        Player* receiver = OtherPlayerOf(q, player);
        // The log line states 4, while the amounts actually moved are those in the answer.
        ApplyTransfer(c, player, receiver, a, 4, true);
    } else if (IdIs(card, CardKey::INTERNATIONAL_NEGOTIATIONS)) {
        Player* payer = nullptr;
        Player* receiver = nullptr;
        // The payer and receiver come from the negotiation, not from who is answering, and the 0
        // makes the log show the actual amount.
        FindNegotiationParties(&payer, &receiver);
        ApplyTransfer(c, payer, receiver, a, 0, false);
    } else if (IdIs(card, CardKey::REVOLUTION_IN_WARFARE_2)) {
        // In the first step a tactic may be played for its science value and earns culture from
        // the card's first generic effect. In the second a tactic may be copied, which brings no
        // culture. Each step is traced even when no tactic was chosen.
        if (q.step == 0) {
            if (a.militaryCard) {
                const int n = card->GetGenericEffect(1);
                q.SetChosenAnswer(a);
                t.AddPlayMilitaryCard(a.militaryCard, a.science);
                t.AddCulture(n);
                c.Line("log-rev-warfare-play-tactic", GameTextArgs().P(player).N(n).S(Colored(a.militaryCard)));
                if (c.texts) {
                    t.AddPrivateLogLine(FormatGameText("log-warfare-tactic-dravok",
                                                       GameTextArgs().S(Colored(card)).S(Colored(a.militaryCard))));
                }
            } else {
                c.Line("log-rev-warfare-no-tactic", GameTextArgs().P(player));
            }
            c.Trace("E2_RIW_P", {TraceValue(a.militaryCard)});
        } else {
            if (a.militaryCard) {
                t.AddSetTactic(a.militaryCard, false, false);
                c.Indented("log-rev-warfare-copy-tactic", GameTextArgs().P(player).S(Colored(a.militaryCard)));
            }
            c.Trace("E2_RIW_A", {TraceValue(a.militaryCard)});
        }
    }
}

}  // namespace

namespace question_detail {

// Checks texts here, so callers can log without a test of their own. With plain set the card name
// prefix is dropped.
void AnswerContext::Line(const char* key, const GameTextArgs& args, bool plain)
{
    if (texts) t.AddLine((plain ? Vesk::String("") : prefix) + FormatGameText(key, args));
}

// Writes one line a level deeper and restores the level at once, so it suits notes on the line
// just before, such as shortages.
void AnswerContext::Indented(const char* key, const GameTextArgs& args)
{
    if (!texts) return;
    t.Indent();
    t.AddLine(prefix + FormatGameText(key, args));
    t.Unindent();
}

// Traces in the name of the image's player; TraceAs serves the cases where the event concerns
// somebody else, such as the victim of terrorism.
void AnswerContext::Trace(const char* key, std::initializer_list<int> values)
{
    if (texts) AddTraceAs(t, image.player, key, values);
}

void AnswerContext::TraceAs(const Player* actor, const char* key, std::initializer_list<int> values)
{
    if (texts) AddTraceAs(t, actor, key, values);
}

// Looks for a player other than self, first the target, then the owner, then the first match in
// the player list. If self is the target, the owner is returned, provided the owner is somebody
// else. Returns null when nobody else is found, so the result needs a check.
Player* OtherPlayerOf(const UnresolvedAction& question, const Player* self)
{
    if (question.target && question.target != self) return question.target;
    if (question.owner && question.owner != self) return question.owner;
    for (Player* p : question.players) {
        if (p && p != self) return p;
    }
    return nullptr;
}

}  // namespace question_detail

// Entry point for a chosen answer: checks the index, sets up the shared context and passes it to
// the event branch or to the one for the other question types. A rejected index returns the
// transaction with nothing added.
Transaction& PlayerImage::ApplyAnswer(Transaction& transaction, UnresolvedAction& question, int answerIndex,
                                      bool withTexts)
{
    // The index may come from another player's client: never trust it
    const bool valid = answerIndex >= 0 && answerIndex < (int)answers.size() && answers[answerIndex].available;
    SoftAssert(valid, Vesk::String("ApplyAnswer - answer not among the legal answers"));
    if (!valid) return transaction;

    // A copy, so the chosen option stays the same even if the answers list changes while it is
    // being applied.
    const AnswerOption answer = answers[answerIndex];
    AnswerContext context{*this, transaction, withTexts, Vesk::String("")};
    // Under digital rules each line starts with the card's coloured name; otherwise, or without a
    // card, the prefix stays empty.
    if (GetQuestionServices().IsDigitalRules() && question.card) {
        context.prefix = question.card->GetColoredName() + Vesk::String(": ");
    }
    if (question.type == UnresolvedAction::Event) {
        ApplyEventAnswer(*this, context, question, answer, answerIndex);
    } else {
        ApplyOtherAnswer(*this, context, question, answer, answerIndex);
    }
    return transaction;
}

}  // namespace Zov
