#pragma once
// The questions every menu asks before it offers an action, each adding a
// reason to the button when the player's rules model says no. The answers
// are the rules model's own; a check that tries the model with a changed
// value puts the value back on every path.
#include <utility>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/core/StringManager.h"
#include "game/table/widgets/PlayerNames.h"

namespace Zov {

class ActionButton;
class ActionMenu;
class CardDefinition;
class CardInstance;
class GameSession;
class Player;
class PlayerImage;

// An empty line's height between a menu's texts.
inline constexpr char kMenuSpacer[] = "<img src='GameScene/empty.png' height='f' />";
// Where the card a menu is for lies: in the hand, in the card row or in play.
inline constexpr int kHandLocation = 0;
inline constexpr int kRowLocation = 1;
inline constexpr int kPlayLocation = 2;

// The coloured name of the civil card with the id (empty when there is
// none), and of a card on the table.
Vesk::String CivilName(const char* id);
Vesk::String ColoredName(const CardInstance* card);

// The "gameStrings" table of the running game; null without one.
Vesk::StringManager* GetGameText();
// A key's text with its placeholders filled; the key itself without a table.
template <class... Args>
Vesk::String GameText(const char* key, Args&&... args)
{
    Vesk::StringManager* table = GetGameText();
    if (!table) return Vesk::String(key);
    return table->GetString(Vesk::String(key), std::forward<Args>(args)...);
}
// The game session a player sits in, or null.
GameSession* SessionOf(const Player* player);

// Sets a value of the rules model for the guard's life and restores it
// however the scope is left.
template <class T>
class ModelTrial {
public:
    ModelTrial(T& field, T value) : m_field(field), m_saved(field) { m_field = value; }
    ~ModelTrial() { m_field = m_saved; }
    ModelTrial(const ModelTrial&) = delete;
    ModelTrial& operator=(const ModelTrial&) = delete;

private:
    T& m_field;
    T m_saved;
};

// The checks borrow the caller's button: a copy's release, however
// harmless, reads to the optimiser as a possible last one before the
// caller's next use.
using ButtonRef = const Vesk::RefPtr<ActionButton>&;

void CheckUrbanLimit(const PlayerImage& image, const CardDefinition* card, ButtonRef button);
void CheckCivilAction(const PlayerImage& image, ButtonRef button);
void CheckCivilActions(const PlayerImage& image, int n, ButtonRef button);
void CheckMilitaryAction(const PlayerImage& image, ButtonRef button);
void CheckMilitaryActions(const PlayerImage& image, int n, ButtonRef button);
void CheckFreeWorker(const PlayerImage& image, ButtonRef button);
void CheckFood(const PlayerImage& image, int cost, ButtonRef button);
void CheckResources(PlayerImage& image, int cost, const CardDefinition* card, ButtonRef button);
void CheckFoodAndResources(const PlayerImage& image, int food, int resources, const CardDefinition* card,
                           ButtonRef button);
void CheckScience(PlayerImage& image, const CardDefinition* card, bool revolution, ButtonRef button);
void CheckRevolutionActions(const PlayerImage& image, ButtonRef button);
void CheckDoubleTactic(const PlayerImage& image, ButtonRef button);
void CheckStageCost(const CardDefinition* card, PlayerImage& image, int cost, ButtonRef button);
// Disables without a reason a card taken this turn under the "cardsDelay" option.
void CheckCardsDelay(const PlayerImage& image, const CardDefinition* card, ButtonRef button);

// The place in the civil hand of the first action card of the kind and age
// that may be played now; -1 when there is none.
int FindPlayableActionCard(const PlayerImage& image, int kind, int age);
// A stage's cost text: food for RED_CROSS, resources otherwise.
Vesk::String FormatStageCost(PlayerImage& image, int amount, const CardDefinition* card);

// The card still in the hand may be played this turn.
bool IsPlayableFromHand(const PlayerImage& image, const CardDefinition* card);
bool HasCardsDelay(const GameSession* session);

}  // namespace Zov
