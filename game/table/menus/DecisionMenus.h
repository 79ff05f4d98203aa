#pragma once
// The menus that stand on their own over the table rather than beside a
// card: leaving a game (forfeit, resign, abandon), TOVARIK's end of turn,
// and the reminder of a pending question. Each only explains and offers;
// the state turns the chosen word into a game event.
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Zov {

class ActionMenu;
class Player;
class PlayerImage;
class UnresolvedAction;

// Resign and abandon texts run wide below this design-screen height ratio.
inline constexpr float kWideMenuRatio = 0.89f;

Vesk::RefPtr<ActionMenu> CreateForfeitMenu(Player* player);
Vesk::RefPtr<ActionMenu> CreateResignMenu(Player* player);
Vesk::RefPtr<ActionMenu> CreateAbandonMenu(Player* player);
Vesk::RefPtr<ActionMenu> CreateTovarikMenu(Player* player);

// MIRVAYNE's expansion and PRADOLET's games, offered in the menus of their cards.
void AddMirvayneButtons(ActionMenu& menu, Player* player);
void AddPradoletButton(ActionMenu& menu, const PlayerImage& image);

// The reminder of a pending question or an open war; the names of the first
// cards of the age A military deck go with DEVELOPMENT_OF_PLANNING.
void ShowReminder(ActionMenu& menu, const UnresolvedAction& action, Player* player,
                  const std::vector<Vesk::String>& planningCards = {});

}  // namespace Zov

namespace Zov {

class BaseGameEvent;
class CardDefinition;
class MilitaryCardDefinition;
struct DecisionMenu;

// Choices of how to carry out an action; null when there is nothing to
// choose and the plain action goes ahead.
Vesk::RefPtr<ActionMenu> CreateBuildDecisionMenu(Player* player, const CardDefinition* card);
Vesk::RefPtr<ActionMenu> CreateUpgradeDecisionMenu(Player* player, const CardDefinition* from,
                                                   const CardDefinition* to);
Vesk::RefPtr<ActionMenu> CreateWonderDecisionMenu(Player* player);
Vesk::RefPtr<ActionMenu> CreatePopulationDecisionMenu(Player* player);
Vesk::RefPtr<ActionMenu> CreateLeaderDecisionMenu(Player* player, const CardDefinition* newLeader);
Vesk::RefPtr<ActionMenu> CreateDevelopDecisionMenu(Player* player, const CardDefinition* card);
// Before an event or territory from the military hand is played in the
// political phase: the next event already known, ZORVENIK_PELDRAMO's direct
// colonisation, the last territory while SUEZ or ZORVENIK_PELDRAMO waits.
// Null plays the card at once.
Vesk::RefPtr<ActionMenu> CreateSureEventDecisionMenu(Player* player, const MilitaryCardDefinition* card,
                                                     int militaryHandIndex);
// The session's follow-up questions about a waiting action (the unit bonus
// of DERVANT_HALSTREN, the trade-routes pact) as a menu: whether to ask and
// whether the action needs it are the session's answers.
Vesk::RefPtr<ActionMenu> CreateFollowUpDecisionMenu(const DecisionMenu& question);

}  // namespace Zov
