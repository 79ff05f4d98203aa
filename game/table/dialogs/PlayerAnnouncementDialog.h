#pragma once
// The announcement of something that concerns one player (his resignation,
// the dictator rule's effect on him): his large avatar, a title naming him
// and the text of what followed, waiting for OK.
#include "game/table/dialogs/InfoDialogs.h"

namespace Zov {

class Avatar;
class Player;

class PlayerAnnouncementDialog : public BasicInfoDialog {
public:
    static constexpr char kResignedTitle[] = "log-player-resigned";
    static constexpr char kDictatorTitle[] = "scenario-dictator-effect";

    // The title key of the "gameStrings" table takes the player (his name
    // escaped); the text is mark-up made by the session.
    PlayerAnnouncementDialog(Player* player, const char* titleKey, const char* text);
    ~PlayerAnnouncementDialog() override;

    Avatar* GetAvatar() const { return m_avatar; }
    Duv::Area* GetBody() const { return m_body; }

private:
    Vesk::RefPtr<Avatar> m_avatar;
    Vesk::RefPtr<Duv::Area> m_body;
};

// A player resigned: what followed from it (cards, wars and pacts, decks).
class PlayerResignedDialog : public PlayerAnnouncementDialog {
public:
    PlayerResignedDialog(Player* player, const char* text) : PlayerAnnouncementDialog(player, kResignedTitle, text) {}
};

// What the dictator rule did to a player at the start of his turn.
class TheDictatorDialog : public PlayerAnnouncementDialog {
public:
    TheDictatorDialog(Player* player, const char* text) : PlayerAnnouncementDialog(player, kDictatorTitle, text) {}
};

// The "gameStrings" text of a key with the player as its argument.
Vesk::String GameStringsWithPlayer(const char* key, const Player* player);

}  // namespace Zov
