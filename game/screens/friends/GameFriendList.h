#pragma once
// The game's friends and chat panel: the framework's panel with the game's
// look (its style record, tab buttons, request buttons and avatars) and the
// game's chat colours, which show every sender of a game's chat in the
// colour of his seat. The search field's first focus shows the one-time
// chat notice where it is needed.
#include <cstdint>

#include "framework/services/friends/FriendList.h"

namespace Zov {

// Seat colours of a game's chat by colour index (name, text); white for others.
struct SeatChatColours {
    uint32_t name;
    uint32_t text;
};
SeatChatColours GetSeatChatColours(int32_t colourIndex);

inline constexpr uint32_t kOtherSenderColour = 0xff79d78f;
inline constexpr uint32_t kOwnSenderColour = 0xffbbedff;

class FriendList : public Duv::FriendList {
public:
    FriendList();
    ~FriendList() override;

    // The game's style over the framework's defaults.
    static Vesk::RefPtr<Duv::FriendListStyle> MakeStyle();

    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;

    Vesk::RefPtr<Duv::Component> CreateFriendAvatar(Vesk::Player* player, Duv::Component* existing) override;
    Vesk::RefPtr<Duv::Component> CreateUserAvatar(Vesk::OnlineAccount* account, Duv::Component* existing,
                                                  bool own) override;
    Vesk::RefPtr<Duv::UITextButton> CreateAcceptButton(Duv::UITextButton* existing) override;
    Vesk::RefPtr<Duv::UITextButton> CreateDeclineButton(Duv::UITextButton* existing) override;
    Vesk::RefPtr<Duv::UITextButton> CreateFriendsTab() override;
    Vesk::RefPtr<Duv::UITextButton> CreateGameChatTab() override;
    uint32_t GetChatNameColour(int32_t userId) override;
    uint32_t GetChatTextColour(int32_t userId) override;
    uint32_t GetChatNameColourFor(int32_t userId) override;
    uint32_t GetChatTextColourFor(int32_t userId) override;
    float GetUIScale() override;
    void UpdateFindFriendHint() override;
    Duv::LobbyScreenServices* GetSearchServices() override;

private:
    Vesk::RefPtr<Duv::UITextButton> MakeTab(const char* key, const char* normal, const char* selected);
    Vesk::RefPtr<Duv::UITextButton> MakeAnswerButton(Duv::UITextButton* existing, const char* picture);
    // The seat of the sender in the running game, or null.
    Vesk::RefPtr<Vesk::Player> SeatOf(int32_t userId) const;
};

}  // namespace Zov
