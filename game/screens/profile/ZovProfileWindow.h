#pragma once
// Another player's online profile: the details the account service keeps
// (rank, friends, games finished and being played, achievements), asked for
// when the window opens and shown when they arrive; "loading" until then.
#include <vector>

#include "engine/core/DataProvider.h"
#include "framework/ui/lists/DropdownAdapters.h"
#include "framework/ui/lists/UIDropdown.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UIWindow.h"

namespace Vesk {
struct ProfileBadge;
struct UserProfileDetail;
}

namespace Zov {

// The texts and frame every online profile window gets from the game object.
struct OnlineProfileWindowData {
    Vesk::String addFriend, removeFriend, ignore, unignore, details, friends, loading;
    Vesk::String frameImage = "achievements/img_frame.png";
};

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

class ZovProfileWindow : public Duv::UIWindow, public Vesk::DataListener {
public:
    ZovProfileWindow(int32_t userId, const OnlineProfileWindowData& data);
    ~ZovProfileWindow() override;
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;
    // Reported as shown and closed.
    void Show(bool animated) override;
    void Close(bool animated) override;
    // Asks for the user's details (at once when they are fresh).
    void Refresh();

    // The favourite speeds of a player of this game as pictures with a
    // divider between two; empty for a player of another game.
    static Vesk::String FormatSpeedProfile(const Vesk::UserProfileDetail& detail, int32_t gameId);
    // The entry of one badge.
    static Duv::PreviewItem BadgeEntry(const Vesk::ProfileBadge& badge);

    int32_t GetUserId() const { return m_userId; }
    bool IsLoading() const { return m_loading; }
    Duv::UITextArea* GetDetailsText() const { return m_text.Get(); }
    Duv::UITextArea* GetSpeedsText() const { return m_speeds.Get(); }
    const std::vector<Vesk::RefPtr<Duv::UIDropdown>>& GetBadges() const { return m_badges; }

private:
    void ShowDetail(const Vesk::UserProfileDetail& detail);
    void ShowBadges(const Vesk::UserProfileDetail& detail);

    int32_t m_userId;
    OnlineProfileWindowData m_data;
    Vesk::RefPtr<Duv::UITextArea> m_title;
    Vesk::RefPtr<Duv::UITextArea> m_text;
    Vesk::RefPtr<Duv::UITextArea> m_speeds;
    std::vector<Vesk::RefPtr<Duv::UIDropdown>> m_badges;
    Vesk::RefPtr<Duv::Area> m_badgeList;
    bool m_loading = true;
};

}  // namespace Zov
