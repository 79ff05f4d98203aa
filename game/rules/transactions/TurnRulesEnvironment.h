#pragma once
// The few session facts that the turn's own moves (tactics, events, colonies,
// politics) and the player's military draw ask beyond the other windows
// (PlayerImageEnvironment, TransactionEnvironment, PlayerSession): the kind
// of game, the last age dealt, the military cards left to draw in the
// current age, and whether a player has left the game.
//
// The session implements this; tests fake it. One process-wide slot holds
// the running game's (main thread only); without one the defaults apply.
namespace Zov {

class Player;

class TurnRulesEnvironment {
public:
    virtual ~TurnRulesEnvironment() = default;

    // Several people take turns at one machine (game kind 0)
    virtual bool IsPassAndPlay() const { return false; }
    // The last age of the game (3 = III)
    virtual int GetLastAge() const { return 3; }
    // Cards in the current age's military draw deck plus its discard pile
    virtual int GetMilitaryCardsLeft() const { return 0; }
    // The player was removed from the game (resigned or dropped)
    virtual bool IsRemovedFromGame(const Player* player) const { return false; }
};

// The environment of the running game; never null (a default one stands in).
TurnRulesEnvironment& GetTurnRulesEnvironment();
// Installs an environment (none restores the default); returns the previous one.
TurnRulesEnvironment* SetTurnRulesEnvironment(TurnRulesEnvironment* environment);

}  // namespace Zov
