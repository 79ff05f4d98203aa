#pragma once
// The lobby's small windows: the yes/no question before a kick or a drop,
// the login search that reserves a slot for a user, a notice with one
// text, and the translucent layer shown while the lobby connects.
#include <utility>
#include <vector>

#include "framework/ui/widgets/UIComboBox.h"
#include "framework/ui/widgets/UIWindow.h"

namespace Duv {

class LobbyScreenServices;

class ConfirmDialog : public UIConfirmDialog {
public:
    // The text is mark-up: callers escape what comes from outside.
    explicit ConfirmDialog(const char* text);
    ~ConfirmDialog() override;

    void SetSize(float width, float height) override;
    virtual void ApplyStyle();

    UITextArea* GetTextArea() const { return m_text; }

private:
    Vesk::RefPtr<UITextArea> m_text;
};

// A box that lists the logins the lobby finds for the typed text. It sends
// "UIInputChangeEvent" when its text changes and "UIOnSelectEvent" when a
// match is picked, or when a reply holds the typed login exactly. The
// searching user is never offered, nor an ignored user; in the friends'
// mode (1) neither friends nor users who asked for friendship.
class UserFindAutocomplete : public UIComboBox {
public:
    enum Mode : int32_t { kAnyUser = 0, kNewFriend = 1 };
    UserFindAutocomplete(LobbyScreenServices* services, uint8_t r, uint8_t g, uint8_t b, int32_t mode = kAnyUser);
    ~UserFindAutocomplete() override;

    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;

    // The answer to the last question (login, user id); one of an older
    // text is dropped.
    void FillSuggestions(const Vesk::String& forText, const std::vector<std::pair<Vesk::String, int32_t>>& matches);
    // The hint shown while the box is empty, laid out anew.
    void SetPlaceholder(const char* text);
    void SetSearchingUser(int32_t userId) { m_searchingUser = userId; }
    int32_t GetSearchingUser() const { return m_searchingUser; }
    // May the user be offered (the relations the game's "UserRelations" holds).
    bool IsCandidate(int32_t userId) const;
    int32_t GetMode() const { return m_mode; }
    void SetServices(LobbyScreenServices* services) { m_services = services; }
    // -1 until a match is picked, and again after typing.
    int32_t GetSelectedMatch() const { return m_selected; }
    int32_t GetMatchUserId(int32_t index) const;
    int32_t GetMatchCount() const { return int32_t(m_matches.size()); }

private:
    LobbyScreenServices* m_services;
    int32_t m_mode = kAnyUser;
    int32_t m_searchingUser = -1;
    int32_t m_selected = -1;
    std::vector<std::pair<Vesk::String, int32_t>> m_matches;
    Vesk::RefPtr<UIOnSelectEvent> m_exactEvent{new UIOnSelectEvent};
};

class ReservationDialog : public UIDialog {
public:
    ReservationDialog(LobbyScreenServices* services, int32_t ownUserId);
    ~ReservationDialog() override;

    void SetSize(float width, float height) override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;
    virtual void ApplyStyle();

    UserFindAutocomplete* GetUserSearch() const { return m_search; }
    // The typed login.
    Vesk::String GetText() const;

private:
    Vesk::RefPtr<UserFindAutocomplete> m_search;
};

class TextNotif : public UIWindow {
public:
    explicit TextNotif(const char* text);
    ~TextNotif() override;

    void SetSize(float width, float height) override;
    UITextArea* GetTextArea() const { return m_text; }

private:
    Vesk::RefPtr<UITextArea> m_text;
};

class LobbyConnectionOverlay : public Area {
public:
    explicit LobbyConnectionOverlay(const char* text);
    ~LobbyConnectionOverlay() override;

    void SetSize(float width, float height) override;
    UITextArea* GetTextArea() const { return m_text; }

private:
    Vesk::RefPtr<UITextArea> m_text;
};

// The dark red of the lobby's dialog buttons.
inline constexpr Color4 kLobbyButtonColor{128, 21, 21, 255};

// The look the lobby gives a button: a colour background that is also its
// normal colour, black shrinking text and even padding.
void StyleLobbyButton(UITextButton& button, const Color4& color, float padding);

}  // namespace Duv
