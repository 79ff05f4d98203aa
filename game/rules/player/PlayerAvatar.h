#pragma once
// The marks a player's avatar shows for leader specials and for
// HIMEJI_CASTLE. The game table draws the avatar and attaches it to its
// player; the rules only decide which marks it shows.
namespace Zov {

class Player;

class PlayerAvatar {
public:
    virtual ~PlayerAvatar() = default;
    // The used-special token of a leader ("GameScene/reminder" + id + ".png")
    virtual void ShowLeaderToken(const char* leaderId) = 0;
    virtual void RemoveLeaderToken() = 0;
    // The token of a special not used yet
    virtual void ShowEmptyLeaderToken() = 0;
    // "GameScene/tovarik_token.png"
    virtual void ShowTovarikToken(bool shown) = 0;
    // "GameScene/himeji_token.png", shown or hidden
    virtual void ShowHimejiMark(bool shown) = 0;
    // Lays the avatar out again for the player
    virtual void SetPlayer(Player& player) = 0;
};

}  // namespace Zov
