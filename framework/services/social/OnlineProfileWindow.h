#pragma once
// Another user's public profile: avatar, login, status line, achievements,
// games finished and being played, favourite speeds and player counts,
// badges and the maker's games the user plays, with buttons to add or remove
// the user as a friend, to ignore or stop ignoring him, and to open his
// account page. The layout is the components file
// "ComponentsConf/online_profile.yaml"; the window fills the parts it names.
// The details come from the account service (OnlineProfileDetailsData),
// asked for when the window opens; only the details of this user are taken.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/DataProvider.h"
#include "engine/net/OnlineAccount.h"
#include "engine/net/ProfileDetails.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"
#include "framework/ui/widgets/UIWindow.h"

namespace Vesk {
class StringManager;
}

namespace Duv {

class ComponentsLoader;
class LayoutBox;
class UserRelations;
class UsersData;

inline constexpr char kUIOnlineProfileWindowTypeName[] = "UIOnlineProfileWindow";
inline constexpr char kOnlineProfileDescription[] = "ComponentsConf/online_profile.yaml";

// What the game hands every profile window.
struct OnlineProfileTexts {
    Vesk::String addFriend, removeFriend, ignore, unignore, details, friends, loading;
    // Laid over the last achievement's icon; none when empty.
    Vesk::String frameImage = "achievements/img_frame.png";
    Vesk::StringManager* common = nullptr;
    Vesk::StringManager* achievements = nullptr;
    // The avatar of an account (null: an empty avatar).
    std::function<Vesk::RefPtr<Component>(Vesk::OnlineAccount*)> makeAvatar;
    // The icon of one of the maker's games.
    std::function<Vesk::RefPtr<Component>(int32_t gameId)> makeGameIcon;
};

class UIOnlineProfileWindow : public UIWindow, public Vesk::DataListener {
public:
    UIOnlineProfileWindow(int32_t userId, const OnlineProfileTexts& texts);
    ~UIOnlineProfileWindow() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUIOnlineProfileWindowTypeName; }
    void SetSize(float width, float height) override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;

    // Builds the parts, then asks for the details (at once when fresh).
    void Open();

    virtual void FillProfile(const Vesk::UserProfileDetail& details);
    // The favourite speeds as text (none here).
    virtual Vesk::String FormatSpeedProfile(const Vesk::UserProfileDetail& details) { return Vesk::String(); }
    // A view of one badge (a drop-down opens its list over the window);
    // none: the badge's picture.
    virtual Vesk::RefPtr<Component> CreateBadgesArea(const Vesk::ProfileBadge& badge) { return nullptr; }

    // The favourite player counts: a group of n half-overlapping icons per
    // count n, the groups from the right end leftwards.
    static Vesk::RefPtr<Component> CreatePlayerCountIcons(const std::vector<int32_t>& counts);
    // The name of one of the maker's games ("" for others).
    static Vesk::String GetGameName(int32_t gameId, const Vesk::StringManager* table);

    int32_t GetUserId() const { return m_userId; }
    bool IsLoading() const { return !m_details; }
    bool IsFriend() const { return m_friend; }
    bool IsIgnored() const { return m_ignored; }
    const Vesk::UserProfileDetail* GetDetails() const { return m_details.get(); }
    const OnlineProfileTexts& GetTexts() const { return m_texts; }
    // A named part of the layout, null when the layout has none of that kind.
    template <class T = Component>
    T* Part(const char* name, const char* typeName = nullptr) const;
    Component* FindPart(const char* name) const;
    UITextArea* GetTitle() const { return m_title.Get(); }
    Area* GetDimmer() const { return m_dimmer.Get(); }
    Component* GetAvatar() const { return m_avatar.Get(); }
    Component* GetGameIcon() const { return m_gameIcon.Get(); }
    Area* GetLastAchievementIcon() const { return m_achievementIcon.Get(); }
    Component* GetPlayerCountRow() const { return m_playerCounts.Get(); }

protected:
    virtual void Build();
    virtual void Layout();
    // The badge pictures and game icons laid in their boxes.
    void FillBadges(const Vesk::UserProfileDetail& details);
    void FillGames(const Vesk::UserProfileDetail& details);
    void FillLastAchievement(const Vesk::UserProfileDetail& details);
    void ShowLoaded(bool loaded);
    void SetCaption(const char* name, const Vesk::String& text);
    void SetLabel(const char* name, const Vesk::String& text);

private:
    int32_t m_userId;
    OnlineProfileTexts m_texts;
    bool m_friend = false;
    bool m_ignored = false;
    Vesk::RefPtr<UsersData> m_users;
    Vesk::RefPtr<Vesk::OnlineProfileDetailsData> m_detailsData;
    Vesk::RefPtr<UserRelations> m_relations;
    Vesk::RefPtr<Vesk::OnlineAccount> m_account;
    std::unique_ptr<Vesk::UserProfileDetail> m_details;
    std::unique_ptr<ComponentsLoader> m_loader;
    Vesk::RefPtr<UITextArea> m_title;
    Vesk::RefPtr<Area> m_dimmer;
    Vesk::RefPtr<Component> m_avatar;
    Vesk::RefPtr<Component> m_gameIcon;
    Vesk::RefPtr<Area> m_achievementIcon;
    Vesk::RefPtr<Component> m_playerCounts;
    std::vector<Vesk::RefPtr<Component>> m_badgeViews;
    std::vector<Vesk::RefPtr<Component>> m_gameViews;
    bool m_built = false;
};

template <class T>
T* UIOnlineProfileWindow::Part(const char* name, const char* typeName) const
{
    Component* part = FindPart(name);
    if (!part || (typeName && !part->IsKindOf(typeName))) return nullptr;
    return static_cast<T*>(part);
}

}  // namespace Duv
