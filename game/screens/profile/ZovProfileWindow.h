#pragma once
// Another player's online profile in the game's look.
#include <vector>

#include "framework/services/social/OnlineProfileWindow.h"
#include "framework/ui/lists/DropdownAdapters.h"
#include "framework/ui/lists/UIDropdown.h"

namespace Zov {

// A drop-down over one badge: closed, its picture; open, the picture with
// the badge's name and description.
class BadgeAdapter : public Duv::UIBigPreviewDropdown {
public:
    explicit BadgeAdapter(const std::vector<Duv::PreviewItem>& badges);
    Vesk::RefPtr<Duv::Component> GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* list,
                                             bool selected) override;
    void GetItemSize(int32_t index, float& width, float& height, Duv::Component* list, bool selected) override;
    Vesk::RefPtr<Duv::Component> GetPreviewView(int32_t index, Duv::Component* reuse, Duv::UIDropdown* dropdown,
                                                bool pressed) override;
    const std::vector<Duv::PreviewItem>& GetBadges() const { return m_badges; }

private:
    std::vector<Duv::PreviewItem> m_badges;
};

// The game's online profile window: its favourite speeds as pictures and
// its badges as drop-downs with their names and descriptions.
class ZovProfileWindow : public Duv::UIOnlineProfileWindow {
public:
    ZovProfileWindow(int32_t userId, const Duv::OnlineProfileTexts& texts);
    // Reported as shown and closed.
    void Show(bool animated) override;
    void Close(bool animated) override;
    // The friend, ignore and link buttons are reported by what they are
    // about to do, before the window does it.
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;

    Vesk::String FormatSpeedProfile(const Vesk::UserProfileDetail& details) override;
    Vesk::RefPtr<Duv::Component> CreateBadgesArea(const Vesk::ProfileBadge& badge) override;

    // The favourite speeds of a player of this game as pictures with a
    // divider between two; empty for a player of another game.
    static Vesk::String FormatSpeedProfile(const Vesk::UserProfileDetail& detail, int32_t gameId);
    // The entry of one badge.
    static Duv::PreviewItem BadgeEntry(const Vesk::ProfileBadge& badge);
};

}  // namespace Zov
