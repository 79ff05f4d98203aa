#pragma once
// The scene a game keeps above its others to reach the friends panel from
// anywhere: a toggle showing how many friends are online, with a badge of
// the panel's unread and unseen total. The toggle slides the panel in over a
// dimmed background; a tap outside the panel, Back or the toggle again slide
// it out. Without an online account the toggle opens the no-account dialog,
// which offers to make an account or to sign in with one.
#include <cstdint>

#include "engine/core/DataProvider.h"
#include "framework/app/scenes/Scene.h"
#include "framework/services/friends/FriendList.h"
#include "framework/ui/widgets/UIWindow.h"

namespace Duv {

inline constexpr char kFriendlistDialogEvent[] = "FriendlistDialogEvent";

// The no-account dialog's answer: 1 the player wants an account, 2 he has one.
class FriendlistDialogEvent : public UIEvent {
public:
    FriendlistDialogEvent() : UIEvent(kFriendlistDialogEvent) {}
    int32_t choice = 0;
};

class FriendlistDialog : public UIDialog {
public:
    explicit FriendlistDialog(Vesk::StringManager* stringTable);
    ~FriendlistDialog() override;

    // The frame's look, once.
    void Fill(const DialogFrameStyle& frame);
    void SetSize(float width, float height) override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;

    UITextArea* GetText() const { return m_text.Get(); }
    UITextButton* GetNoButton() const { return m_no.Get(); }
    UITextButton* GetYesButton() const { return m_yes.Get(); }
    UITextButton* GetHaveOneButton() const { return m_haveOne.Get(); }
    bool IsFilled() const { return m_filled; }

private:
    Vesk::String Text(const char* key, const char* fallback) const;

    bool m_filled = false;
    Vesk::RefPtr<UITextArea> m_text;
    Vesk::RefPtr<UITextButton> m_no, m_yes, m_haveOne;
    Vesk::RefPtr<Vesk::StringManager> m_strings;
    float m_buttonWidth = 200, m_buttonHeight = 70;
    int32_t m_fontSize = 40;
    Vesk::RefPtr<FriendlistDialogEvent> m_choiceEvent{new FriendlistDialogEvent};
};

class FriendScene : public Scene, public Vesk::DataListener {
public:
    // side 0 or 1: the panel at the left edge (1 keeps clear of a notch); 2 or
    // 3 at the right. An embedded scene has no toggle and is always open.
    FriendScene(const char* togglePicture, FriendList* friendList, int32_t side, bool embedded);
    ~FriendScene() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override;
    void Build() override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;
    bool OnDisconnected() override;
    void OnRemoved() override;
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;

    void Open();
    void Close();
    void PlaceBySide(float scale);
    void SetTogglePosition(float x, float y);
    void HideToggle();
    void ShowToggle();
    // The badge on the toggle, at (x, y), with that size.
    void CreateToggleBadge(float x, float y, float width, float height);
    void EnableToggle();
    void UpdateToggleCaption();
    // Friends whose account is not offline.
    int32_t CountOnlineFriends() const;

    UITextButton* GetToggle() const { return m_toggle.Get(); }
    NotifCircle* GetToggleBadge() const { return m_toggleBadge.Get(); }
    FriendList* GetFriendList() const { return m_friendList.Get(); }
    FriendlistDialog* GetDialog() const { return m_dialog.Get(); }
    Area* GetDimmer() const { return m_dimmer.Get(); }
    bool IsOpen() const { return m_open; }
    bool IsToggleEnabled() const { return m_enabled; }
    int32_t GetSide() const { return m_side; }

protected:
    // Where the toggle sits once built (a game places its own).
    virtual void PlaceToggle() {}

private:
    void DimmerIn();
    void DimmerOut();
    float ClosedX() const;

    bool m_enabled = true;
    Vesk::RefPtr<UITextButton> m_toggle;
    Vesk::RefPtr<Area> m_dimmer;
    Vesk::RefPtr<FriendList> m_friendList;
    Vesk::RefPtr<NotifCircle> m_toggleBadge;
    int32_t m_side;
    bool m_open = false;
    bool m_embedded;
    Vesk::RefPtr<FriendlistDialog> m_dialog;
};

}  // namespace Duv
