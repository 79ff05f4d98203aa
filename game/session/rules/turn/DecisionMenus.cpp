/*
 * Works out whether an action the player has picked needs a follow-up question, fills in a menu
 * for it and hands that to the presenter. The event is first reduced to a kind and its cards, or
 * to its cost, and the player's board then tells whether the bonus or the trade applies and
 * whether the action fails without it. These checks switch fields of the live board for a moment,
 * so the order of setting, testing and resetting matters. The answer comes back through the Choose
 * functions, which store it on the state or the pending action before they let the action
 * continue.
 */
#include "game/session/rules/turn/DecisionMenus.h"

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/player/Player.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/SessionPresenter.h"

namespace Zov {

namespace {

enum class PlayedAction { Other, Build, Upgrade, Develop, Wonder, Population, Velmora };

// What the action does and to which cards (from and to for an upgrade).
PlayedAction Classify(BaseGameEvent& action, const CardDefinition** card, const CardDefinition** from)
{
    *card = nullptr;
    *from = nullptr;
    // The casts are unchecked, so each typeId must stay paired with the event class that really
    // carries it. A kind can come back with a null card when the id finds none, which is why
    // callers test the card as well as the kind.
    switch (action.typeId) {
    case kEventBuildStuff:
    case kEventBuildPretolin:
        *card = FindCivilCardById(static_cast<BuildEvent&>(action).cardId);
        return PlayedAction::Build;
    // Not the same as kEventBuildPretolin above: this id has its own event class, though it ends
    // as the same kind.
    case kEventPretolinBuild:
        *card = FindCivilCardById(static_cast<EventPretolinBuild&>(action).cardId);
        return PlayedAction::Build;
    case kEventUpgradeStuff:
    case kEventUpgradePretolin: {
        auto& upgrade = static_cast<UpgradeEvent&>(action);
        *from = FindCivilCardById(upgrade.fromCardId);
        *card = FindCivilCardById(upgrade.toCardId);
        return PlayedAction::Upgrade;
    }
    case kEventPretolinUpgrade: {
        auto& upgrade = static_cast<EventPretolinUpgrade&>(action);
        *from = FindCivilCardById(upgrade.fromCardId);
        *card = FindCivilCardById(upgrade.toCardId);
        return PlayedAction::Upgrade;
    }
    case kEventPlayTechnology:
    case kEventPlayTechnologyWoltrim:
    case kEventDevelopPretolin:
        *card = FindCivilCardById(static_cast<DevelopmentEvent&>(action).cardId);
        return PlayedAction::Develop;
    case kEventPretolinDevelop:
        *card = FindCivilCardById(static_cast<EventPretolinDevelop&>(action).cardId);
        return PlayedAction::Develop;
    // Wonder stages and population increases leave both cards null, so a caller that insists on a
    // card turns them away.
    case kEventBuildWonder:
        return PlayedAction::Wonder;
    case kEventIncreasePopulation:
        return PlayedAction::Population;
    case kEventVelmora:
        *card = FindCivilCardById(static_cast<EventVelmora&>(action).cardId);
        return PlayedAction::Velmora;
    default:
        return PlayedAction::Other;
    }
}

// Whether the board can carry the action out as it stands.
bool CanCarryOut(PlayerImage& board, PlayedAction kind, const CardDefinition* card, const CardDefinition* from)
{
    // A missing card counts as "cannot", and an upgrade needs both of its cards. A kind without a
    // case here has nothing to test and counts as possible.
    switch (kind) {
    case PlayedAction::Build:
        return card && board.CanBuildIncludingActionCards(card, false);
    case PlayedAction::Upgrade:
        return card && from && board.CanUpgradeIncludingActionCards(from, card, false);
    case PlayedAction::Develop:
        return card && board.CanDevelopTechnology(card, false, false, false);
    case PlayedAction::Wonder:
        return board.CanBuildWonderStage(nullptr, false);
    case PlayedAction::Population:
        return board.CanIncreasePopulation(false);
    case PlayedAction::Velmora:
        return card && board.CanUseVelmoraOn(card, false, false);
    default:
        return true;
    }
}

bool Offer(GameSession::BaseState& state, const DecisionMenu& menu)
{
    return state.GetPresenter().ShowDecisionMenu(menu);
}

}  // namespace

// Fills the menu only after all the conditions hold, so on false it is left as it came.
bool CardPlayDecisions::MakeHalstrenMenu(Player& player, BaseGameEvent& action, DecisionMenu& menu)
{
    PlayerImage* board = player.GetImage();
    const CardDefinition* card = nullptr;
    const CardDefinition* from = nullptr;
    const PlayedAction kind = Classify(action, &card, &from);
    if (!board || !card || !card->IsMilitaryUnitTech() || !board->HasHalstrenUnitBonus()) return false;
    // Of the kinds that carry a card, this removes Velmora. The title below relies on it, since
    // its last branch takes whatever is left to be Develop.
    if (kind != PlayedAction::Build && kind != PlayedAction::Upgrade && kind != PlayedAction::Develop) return false;
    menu.kind = DecisionMenu::Halstren;
    menu.player = &player;
    menu.card = card;
    menu.from = from;
    menu.title = Vesk::String(kind == PlayedAction::Build     ? "desc-decision-what-build"
                              : kind == PlayedAction::Upgrade ? "desc-decision-what-upgrade"
                                                            : "desc-decision-what-develop");
    // The bonus is counted by the checks while it is unused: try without it.
    const int option = board->halstrenOption;
    // This is the player's real board, not a copy, so the old value is saved first and nothing may
    // return before it is put back.
    board->halstrenOption = 1;
    // Says only that the action fails without the bonus; whether it succeeds with it is not tested
    // here.
    menu.needed = !CanCarryOut(*board, kind, card, from);
    board->halstrenOption = option;
    menu.text = Vesk::String(menu.needed ? "desc-decision-halstren-needed" : "desc-decision-halstren");
    menu.answers = {{Vesk::String("ab-decision-halstren-military"), Vesk::String("halstren-dec")},
                    {Vesk::String("ab-decision-halstren-none"), Vesk::String("")}};
    return true;
}

namespace {

// The food F and resources R an action costs, as far as the pact's trade
// can lower them, and the card whose extra pools pay the resources.
struct TradeCost {
    int food = 0;
    int resources = 0;
    // Stays null for a population increase, which has no resource part.
    const CardDefinition* card = nullptr;
};

// The side that may pay a resource for a food: a population increase, or
// VELMORA's build with its population (when the resources are there).
bool FoodSideCost(PlayerImage& board, BaseGameEvent& action, TradeCost& cost)
{
    // With a population cost of 3 this gives food 3 and resources 0, so the menu will show 2 food
    // and 1 resource with the trade.
    if (action.typeId == kEventIncreasePopulation) {
        cost.food = board.GetPopulationCost();
        return true;
    }
    if (action.typeId != kEventVelmora) return false;
    cost.card = FindCivilCardById(static_cast<EventVelmora&>(action).cardId);
    if (!cost.card) return false;
    // VELMORA takes one off both parts: a population cost of 3 and a build cost of 5 become 2 food
    // and 4 resources.
    cost.food = board.GetPopulationCost() - 1;
    cost.resources = board.GetBuildCost(cost.card) - 1;
    // The trade adds a resource to the bill, so in the example above 5 must be payable, not 4.
    return board.CanPayResources(cost.resources + 1, cost.card);
}

// The side that may pay a food for a resource: buildings, units, upgrades,
// wonder stages (never RED_CROSS's), and VELMORA's build (when the food is there).
bool ResourceSideCost(PlayerImage& board, BaseGameEvent& action, TradeCost& cost)
{
    const bool pretolin = action.typeId == kEventBuildPretolin || action.typeId == kEventUpgradePretolin;
    const bool discount = board.buildDiscount;
    // The flag has to be on before the switch, because the costs are asked of the board in there.
    if (pretolin) board.buildDiscount = true;
    // Cases that do not apply clear this flag and break instead of returning, so every path passes
    // the line that restores buildDiscount.
    bool applies = true;
    switch (action.typeId) {
    case kEventBuildWonder: {
        auto& wonder = static_cast<EventBuildWonder&>(action);
        cost.card = board.unfinishedWonder;
        if (!cost.card || cost.card->IdRef() == CardIds::RED_CROSS) {
            applies = false;
            break;
        }
        cost.resources = board.GetWonderStagesCostWith(wonder.stages, FindCivilCardById(wonder.actionCardId));
        break;
    }
    case kEventBuildStuff:
    case kEventBuildPretolin: {
        auto& build = static_cast<BuildEvent&>(action);
        cost.card = FindCivilCardById(build.cardId);
        applies = cost.card != nullptr;
        if (applies) cost.resources = board.GetBuildCostWith(cost.card, FindCivilCardById(build.actionCardId));
        break;
    }
    case kEventUpgradeStuff:
    case kEventUpgradePretolin: {
        auto& upgrade = static_cast<UpgradeEvent&>(action);
        // The card being replaced, not the new one, is kept as the payer, so the later payment
        // test looks at the pools of the old card.
        cost.card = FindCivilCardById(upgrade.fromCardId);
        const CardDefinition* to = FindCivilCardById(upgrade.toCardId);
        applies = cost.card && to;
        if (applies) cost.resources = board.GetUpgradeCost(cost.card, to, FindCivilCardById(upgrade.actionCardId));
        break;
    }
    case kEventVelmora:
        cost.card = FindCivilCardById(static_cast<EventVelmora&>(action).cardId);
        applies = cost.card != nullptr;
        if (!applies) break;
        cost.food = board.GetPopulationCost() - 1;
        cost.resources = board.GetBuildCost(cost.card) - 1;
        // Here the trade adds a food: with a reduced cost of 2, the board must hold 3.
        applies = board.food >= cost.food + 1;
        break;
    default:
        applies = false;
    }
    board.buildDiscount = discount;
    return applies;
}

}  // namespace

// The pact pays one resource for a food on one side, one food for a resource
// on the other: it is offered only for the actions the player's side can pay
// that way, and only when the cost it lowers is above 0.
bool CardPlayDecisions::MakeTradeRoutesMenu(Player& player, BaseGameEvent& action, DecisionMenu& menu)
{
    PlayerImage* board = player.GetImage();
    // An action already marked to use the pact is not asked about again.
    if (!board || action.GetUseTradeRoutes() || !board->CanUseTradeRoutes()) return false;
    TradeCost cost;
    // The food side is tested first and settles the matter: an action that fails there is not
    // tried on the resource side.
    if (board->CanPayFoodWithResource()) {
        // A cost of 0 leaves nothing to lower. VELMORA with a population cost of 1 comes to 0
        // food, for example, and gets no menu.
        if (!FoodSideCost(*board, action, cost) || cost.food <= 0) return false;
        // With a cost of 3 and 2 food in store the trade is needed, as it brings the food down to
        // the 2 at hand.
        menu.needed = cost.food > board->food;
        menu.useFood = cost.food - 1;
        menu.useResources = cost.resources + 1;
    } else if (board->CanPayResourceWithFood()) {
        if (!ResourceSideCost(*board, action, cost) || cost.resources <= 0) return false;
        // The pact itself must not count while the need is judged.
        board->tradeRouteUsed = true;
        // Asks for the full cost, without the trade, against the pools of the card that pays.
        menu.needed = !board->CanPayResources(cost.resources, cost.card);
        board->tradeRouteUsed = false;
        // The mirror of the food side: a build for 4 resources becomes 3 resources and 1 food.
        menu.useFood = cost.food + 1;
        menu.useResources = cost.resources - 1;
    } else {
        return false;
    }
    // The plain cost, shown beside the traded one so that the player can compare the two.
    menu.ignoreFood = cost.food;
    menu.ignoreResources = cost.resources;
    menu.kind = DecisionMenu::TradeRoutes;
    menu.player = &player;
    menu.text = Vesk::String(menu.needed ? "desc-decision-trade-routes-needed" : "desc-decision-trade-routes");
    menu.answers = {{Vesk::String("ab-decision-trade-routes-use"), Vesk::String("trade_routes")},
                    {Vesk::String("ab-decision-trade-routes-ignore"), Vesk::String("")}};
    return true;
}

bool CardPlayDecisions::OfferFirst(GameSession::BaseState& state, Player& player, BaseGameEvent& action)
{
    DecisionMenu menu;
    menu.state = &state;
    // The presenter is called only when a menu was made, so false means either that no question
    // applies or that the presenter answered false.
    return MakeHalstrenMenu(player, action, menu) && Offer(state, menu);
}

bool CardPlayDecisions::OfferSecond(GameSession::BaseState& state, Player& player, BaseGameEvent& action)
{
    // A fresh menu, because MakeTradeRoutesMenu sets neither title nor cards and would leave those
    // of a leader menu standing.
    DecisionMenu menu;
    menu.state = &state;
    return MakeTradeRoutesMenu(player, action, menu) && Offer(state, menu);
}

void ChooseHalstren(GameSession::BaseState& state, bool takeUnitBonus)
{
    Player* player = state.GetViewedPlayer();
    // The bonus event must be added before the action continues. Declining adds nothing.
    if (takeUnitBonus && player) state.AddExtraEvent(new EventHalstren(player, 0));
    state.ContinueAction();
}

void ChooseTradeRoutes(GameSession::BaseState& state, bool use)
{
    // Both answers are written, so a no also clears an earlier yes. This has to come before
    // ContinueAction, which takes the action up again.
    if (BaseGameEvent* action = state.GetPendingAction()) action->SetUseTradeRoutes(use);
    state.ContinueAction();
}

}  // namespace Zov
