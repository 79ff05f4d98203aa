#pragma once
// The follow-up decisions of an action the local user chose: the first is
// the leader DERVANT_HALSTREN's offer of resources and science for a unit or
// a military technology, the second whether to pay with the
// TRADE_ROUTES_AGREEMENT. Each is offered as a menu through the presenter;
// the view answers through ChooseHalstren or ChooseTradeRoutes (or cancels
// the action), which carry the action on.
#include <vector>

#include "engine/core/String.h"
#include "game/session/states/BaseState.h"

namespace Zov {

class CardDefinition;

struct DecisionMenu {
    enum Kind { Halstren = 0, TradeRoutes = 1 };
    struct Answer {
        Vesk::String key;      // its text key
        Vesk::String command;  // the command the view's button carries
    };

    Kind kind = Halstren;
    GameSession::BaseState* state = nullptr;
    Player* player = nullptr;
    // "desc-decision-what-build" and its kin; empty for trade routes.
    Vesk::String title;
    // The question, ending "-needed" when the action cannot be paid without it.
    Vesk::String text;
    bool needed = false;
    std::vector<Answer> answers;
    // What the title names: the card built, upgraded to or developed, and the card upgraded from.
    const CardDefinition* card = nullptr;
    const CardDefinition* from = nullptr;
    // Trade routes: what the action costs with the trade and without it.
    int useFood = 0, useResources = 0, ignoreFood = 0, ignoreResources = 0;
};

class CardPlayDecisions : public FollowUpDecisions {
public:
    bool OfferFirst(GameSession::BaseState& state, Player& player, BaseGameEvent& action) override;
    bool OfferSecond(GameSession::BaseState& state, Player& player, BaseGameEvent& action) override;

    // The menu the first or second decision would offer for the action;
    // false when the action needs none.
    static bool MakeHalstrenMenu(Player& player, BaseGameEvent& action, DecisionMenu& menu);
    static bool MakeTradeRoutesMenu(Player& player, BaseGameEvent& action, DecisionMenu& menu);
};

// The view's answers to the menus; each goes on with the action.
void ChooseHalstren(GameSession::BaseState& state, bool takeUnitBonus);
void ChooseTradeRoutes(GameSession::BaseState& state, bool use);

}  // namespace Zov
