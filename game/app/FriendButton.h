#pragma once
// The friends button over the menu, the lobby and the table: the framework's
// friends scene with the game's toggle (the friends icon over the menus, the
// chat button in a game) and its tooltip. Its badge follows the panel's
// total of unread lines and unseen requests.
#include <cstdint>

#include "framework/app/game/ShellServices.h"
#include "framework/services/friends/FriendScene.h"

namespace Zov {

class FriendScene : public Duv::FriendScene, public Duv::FriendListView {
public:
    FriendScene(const char* image, Duv::FriendList* panel, bool inGame);
    ~FriendScene() override;
    void Build() override;
    // After a replay: the toggle works again and counts the friends online.
    void RefreshFriendList() override;

    Duv::UITextButton* GetButton() const { return GetToggle(); }
    Duv::NotifCircle* GetBadge() const { return GetToggleBadge(); }
    const Vesk::String& GetImage() const { return m_image; }
    const Vesk::String& GetTooltipKey() const { return m_tooltipKey; }
    void SetTooltipKey(const char* key) { m_tooltipKey = key; }
    bool IsInGame() const { return m_inGame; }
    // A new UI scale: the toggle at that scale, over the table at the
    // table's damped one.
    void Rescale(float uiScale, bool overTable);

protected:
    void PlaceToggle() override;

private:
    Vesk::String m_image;
    bool m_inGame;
    Vesk::String m_tooltipKey = "tooltip_friendlist";
};

}  // namespace Zov
