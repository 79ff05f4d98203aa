#pragma once
// The friends button over the menu, the lobby and the table: a scene of its
// own pushed over the current one, whose button (hotkey "chat") opens the
// friends and chat panel and shows its unread count. The panel belongs to
// the social services; the game reaches it through FriendListPanel.
#include <cstdint>

#include "framework/app/game/ShellServices.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"

namespace Zov {

// What the game needs of the friends and chat panel.
class FriendListPanel : public Vesk::RefCount {
public:
    virtual ~FriendListPanel();
    // A system line of the in-game chat, stamped in whole seconds.
    virtual void AddSystemLine(const Vesk::String& text, int64_t seconds) = 0;
    virtual int32_t GetUnreadCount() const { return 0; }
    // Shows the panel over the scene.
    virtual void Open(Vesk::BaseScene* over) = 0;
};

class FriendScene : public Duv::Scene, public Duv::FriendListView {
public:
    FriendScene(const char* image, FriendListPanel* panel, bool inGame);
    ~FriendScene() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override;
    void Build() override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    // The badge follows the panel's unread count.
    void RefreshFriendList() override;

    // The button goes while a chat of the screen below is shown.
    void HideToggle();
    void ShowToggle();

    Duv::UITextButton* GetButton() const { return m_button.Get(); }
    Duv::UITextArea* GetBadge() const { return m_badge.Get(); }
    const Vesk::String& GetImage() const { return m_image; }
    const Vesk::String& GetTooltipKey() const { return m_tooltipKey; }
    void SetTooltipKey(const char* key) { m_tooltipKey = key; }

private:
    Vesk::String m_image;
    Vesk::RefPtr<FriendListPanel> m_panel;
    bool m_inGame;
    Vesk::String m_tooltipKey = "tooltip_friendlist";
    Vesk::RefPtr<Duv::UITextButton> m_button;
    Vesk::RefPtr<Duv::UITextArea> m_badge;
};

}  // namespace Zov
