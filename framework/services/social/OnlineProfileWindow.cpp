/*
 * Shows one user's public profile from two sources: what the game already holds (account, friend
 * and ignore state) and the details the account service sends later. The constructor gathers the
 * providers and the local state; Open builds the parts, fills in what is known and asks for the
 * details, and OnDataEvent fills in the rest. Both fills go through FillProfile, which tells them
 * apart by whether m_details is set. Layout then places the child views, so it has to run after
 * the loader has sized the named boxes.
 */
#include "framework/services/social/OnlineProfileWindow.h"

#include <algorithm>

#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/services/achievements/Achievements.h"
#include "framework/services/social/SafeLinks.h"
#include "framework/services/social/UserRelations.h"
#include "framework/services/social/UsersData.h"
#include "framework/ui/layout/LayoutBox.h"
#include "framework/ui/lists/UIDropdown.h"
#include "framework/ui/loader/ComponentsLoader.h"

namespace Duv {

namespace {

// Size of one player icon and the space between two groups, used by CreatePlayerCountIcons both to
// measure the row and to place the icons, so the two stay in step.
constexpr float kIconWidth = 51, kIconHeight = 48, kGroupGap = 24;

// Null when there is no game, no provider under that name, or one of another class: dynamic_cast
// checks the real type, so callers need only a null test.
template <class T>
Vesk::RefPtr<T> Provider(const char* typeName)
{
    Game* game = Game::Get();
    Vesk::RefPtr<Vesk::DataProvider> found = game ? game->FindDataProvider(typeName) : nullptr;
    return Vesk::RefPtr<T>(dynamic_cast<T*>(found.Get()));
}

// A missing string table gives an empty text instead of a crash; the tables in OnlineProfileTexts
// are null by default.
Vesk::String Lookup(const Vesk::StringManager* table, const char* key)
{
    return table ? table->GetString(key) : Vesk::String();
}

// A picture name from a server keeps to letters, digits, '_' and '-'.
bool IsPlainName(const Vesk::String& name)
{
    // The name becomes part of a picture path, so dots and slashes must not get through: "gold_2"
    // passes, while "../gold" and "gold.png" are refused. An empty name is refused too.
    if (name.IsEmpty()) return false;
    for (int i = 0; i < name.Length(); ++i) {
        const char c = name.CStr()[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Each view is taken out of its own parent and then released. The box is not touched, so
// FillBadges may pass a null one.
void Empty(Component* box, std::vector<Vesk::RefPtr<Component>>& views)
{
    for (auto& view : views) view->RemoveFromParent();
    views.clear();
    (void)box;
}

}  // namespace

UIOnlineProfileWindow::UIOnlineProfileWindow(int32_t userId, const OnlineProfileTexts& texts)
    : UIWindow(255, 255, 255, 255), m_userId(userId), m_texts(texts)
{
    m_users = Provider<UsersData>(kUsersDataTypeName);
    m_detailsData = Provider<Vesk::OnlineProfileDetailsData>(Vesk::kOnlineProfileDetailsDataTypeName);
    m_relations = Provider<UserRelations>(kUserRelationsTypeName);
    if (m_detailsData) m_detailsData->AddListener(this);
    // The relation is read once, here. Afterwards only the button handlers in OnUIEvent change
    // m_friend and m_ignored, so a change made elsewhere does not reach an open window.
    if (m_relations) {
        m_friend = m_relations->IsFriend(userId);
        m_ignored = m_relations->IsIgnored(userId);
    }
    if (m_users) m_account = m_users->FindUser(userId);
    // A related user the directory no longer holds keeps his relation's account.
    if (!m_account && m_relations)
        if (UserRelation* relation = m_relations->FindRelation(userId)) m_account = relation->account;
}

// A badge's drop-down, which only a subclass's CreateBadgesArea can supply, opens its list in
// m_dimmer. The lists are closed here, while the drop-downs and the dimmer are still alive; the
// members are released after this body.
UIOnlineProfileWindow::~UIOnlineProfileWindow()
{
    for (auto& view : m_badgeViews)
        if (auto* dropdown = dynamic_cast<UIDropdown*>(view.Get())) dropdown->CloseList();
}

bool UIOnlineProfileWindow::IsKindOf(const char* typeName) const
{
    return Vesk::String(typeName) == kUIOnlineProfileWindowTypeName || UIWindow::IsKindOf(typeName);
}

// Null before Build, when there is no loader yet, as well as for a name the layout does not have.
// SetSize and Layout can therefore run on a window that is not built.
Component* UIOnlineProfileWindow::FindPart(const char* name) const
{
    return m_loader ? m_loader->GetComponent(name) : nullptr;
}

// Building is left to this call because Build and FillProfile are virtual: run from the
// constructor, they would not reach a subclass's versions.
void UIOnlineProfileWindow::Open()
{
    Build();
    const bool fresh = m_detailsData && m_detailsData->IsFresh(m_userId);
    // Set before the request, so that a reply delivered inside RequestDetails has the last word;
    // in the other order this call could put the loading state back over filled parts.
    ShowLoaded(fresh);
    if (m_detailsData) m_detailsData->RequestDetails(m_userId);
}

void UIOnlineProfileWindow::Build()
{
    // Open and OnDataEvent both call this, in either order; the flag keeps the parts from being
    // made and the listeners from being added twice.
    if (m_built) return;
    m_built = true;
    m_loader = std::make_unique<ComponentsLoader>();
    m_loader->SetRoot(GetContentArea());
    m_loader->SetStringTable(m_texts.common);
    m_loader->Load(kOnlineProfileDescription);
    m_title = new UITextArea(m_texts.loading.CStr(), UITextArea::kFitShrinkText, nullptr);
    m_title->SetRawText(true);
    if (BMLabel* label = m_title->GetLabel()) {
        label->SetHAlign(2);
        label->SetVAlign(3);
    }
    // Layout stretches the title over the whole content area, so it must let taps through to the
    // buttons it covers.
    m_title->SetTapIgnored(true);
    GetContentArea()->AddChild(m_title);
    for (const char* name : {"friendBtn", "ignoreBtn", "moreBtn"})
        if (auto* button = Part<UITextButton>(name, kUITextButtonTypeName)) button->AddListener(kUIButtonEvent, this);
    // Server texts are shown as they are, never as mark-up.
    for (const char* name : {"login_lbl", "status_lbl", "ach_last_val"})
        if (auto* label = Part<UITextArea>(name, kUITextAreaTypeName)) label->SetRawText(true);
    // Holds the opened lists of badge drop-downs above everything else. It has to exist before
    // FillProfile runs, because FillBadges hands it to the drop-downs.
    m_dimmer = new Area(0, 0, 0, 180);
    m_dimmer->SetVisible(false);
    m_dimmer->SetDrawLayer(kLayerMax);
    m_dimmer->SetAnimLayer(kLayerMax);
    GetContentArea()->AddChild(m_dimmer);
    // The buttons and the user's own parts before the details come.
    FillProfile(Vesk::UserProfileDetail());
    m_loader->ApplyGeometry(true);
}

void UIOnlineProfileWindow::ShowLoaded(bool loaded)
{
    if (m_title) m_title->SetVisible(!loaded);
    // ignoreBtn is not in this list, so it stays usable while the details are loading.
    for (const char* name : {"friendBtn", "moreBtn"})
        if (auto* button = Part<UITextButton>(name, kUITextButtonTypeName)) {
            if (loaded) button->Enable();
            else button->Disable();
        }
}

void UIOnlineProfileWindow::OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider*)
{
    // The type name is checked first because the cast below is static and checks nothing itself.
    if (!event || !event->IsKindOf(Vesk::kOnlineProfileDetailEventTypeName)) return;
    auto* detail = static_cast<Vesk::OnlineProfileDetailEvent*>(event.Get());
    // Only the details of the user this window asked for.
    if (detail->userId != m_userId || !detail->detail) return;
    // The window keeps its own copy, so it does not depend on the event's lifetime. It must be set
    // before FillProfile, which fills the details parts only when m_details is there.
    m_details = std::make_unique<Vesk::UserProfileDetail>(*detail->detail);
    Build();
    FillProfile(*m_details);
    ShowLoaded(true);
}

void UIOnlineProfileWindow::SetCaption(const char* name, const Vesk::String& text)
{
    if (auto* button = Part<UITextButton>(name, kUITextButtonTypeName)) button->SetText(text.CStr());
}

void UIOnlineProfileWindow::SetLabel(const char* name, const Vesk::String& text)
{
    if (auto* label = Part<UITextArea>(name, kUITextAreaTypeName)) label->SetText(text.CStr());
}

// Runs once from Build and again for each accepted reply, so whatever it adds must either be made
// only once, like the avatar, or replace its predecessor, like the game icon.
void UIOnlineProfileWindow::FillProfile(const Vesk::UserProfileDetail& details)
{
    Game* game = Game::Get();
    Vesk::OnlineAccount* own = game ? game->GetActiveOnlineAccount() : nullptr;
    const bool self = own && own->userId == m_userId;
    const int32_t thisGame = game ? game->GetGameId() : 0;
    // Taken from m_details, not from the argument: Build passes an empty profile, and while no
    // reply has come its zeros must not be shown as real figures.
    const bool known = m_details != nullptr;
    if (auto* button = Part<UITextButton>("friendBtn", kUITextButtonTypeName)) {
        button->SetText((m_friend ? m_texts.removeFriend : m_texts.addFriend).CStr());
        button->SetVisible(!self);
    }
    if (auto* button = Part<UITextButton>("ignoreBtn", kUITextButtonTypeName)) {
        button->SetText((m_ignored ? m_texts.unignore : m_texts.ignore).CStr());
        // A friend cannot be ignored: the button comes back only when the friendship is removed.
        // On the user's own profile both relation buttons are hidden.
        button->SetVisible(!m_friend && !self);
    }
    SetCaption("moreBtn", m_texts.details);

    // The avatar, once: this game's account, or one made of the details of a
    // player of this game seen elsewhere.
    if (!m_avatar && m_texts.makeAvatar && (known || (m_account && m_account->gameId == thisGame))) {
        // Stays null when neither the account nor the details belong to this game; makeAvatar then
        // gives an empty avatar. If the account is of another game or missing, the avatar waits
        // until the details are known, since it is made only once.
        Vesk::RefPtr<Vesk::OnlineAccount> shown;
        if (m_account && m_account->gameId == thisGame) {
            shown = m_account;
        } else if (known && details.gameId == thisGame) {
            shown = new Vesk::OnlineAccount;
            shown->userId = m_userId;
            shown->login = m_account ? m_account->login : Vesk::String();
            shown->rank = details.onlineRank;
            shown->gender = details.gender;
            shown->color = details.favoriteColor;
            if (IsPlainName(details.avatarFile)) shown->avatar = details.avatarFile;
        }
        m_avatar = m_texts.makeAvatar(shown.Get());
        if (m_avatar)
            if (Component* area = FindPart("avatar_area")) area->AddChild(m_avatar);
    }
    SetLabel("login_lbl", m_account ? m_account->login : Vesk::String());
    if (m_avatar) {
        Vesk::String status = m_users ? m_users->GetStatusText(m_userId, m_texts.common) : Vesk::String();
        // Fallback for when the directory has no status text for the user, for example when
        // m_account came from a relation.
        if (status.IsEmpty() && m_account) status = DescribeUserStatus(*m_account, thisGame, m_texts.common);
        SetLabel("status_lbl", status);
    }

    if (known) {
        FillBadges(details);
        FillGames(details);
        SetLabel("game_title", GetGameName(details.gameId, m_texts.common));
        if (Component* area = FindPart("icon_area"); area && m_texts.makeGameIcon) {
            // Each reply brings a new icon, so the former one is taken out first or the two would
            // lie on top of each other.
            if (m_gameIcon) m_gameIcon->RemoveFromParent();
            m_gameIcon = m_texts.makeGameIcon(details.gameId);
            if (m_gameIcon) {
                m_gameIcon->SetSize(143, 143);
                m_gameIcon->SetTapIgnored(true);
                area->AddChild(m_gameIcon);
            }
        }
        SetLabel("ach_value", Vesk::String::Format("%d/%d", int(details.completedAchievementsCount),
                                                   int(details.achievementsTotalCount)));
        FillLastAchievement(details);
        // A negative count from the service is shown as 0.
        SetLabel("finished_val", Vesk::String::Format("%d", int(std::max(0, details.finishedOnlineGames))));
        SetLabel("playing_val", Vesk::String::Format("%d", int(std::max(0, details.currentlyPlaying))));
        Component* speedLabel = FindPart("fav_speed_lbl");
        Component* speedValue = FindPart("fav_speed_val");
        // Without favourite speeds the two parts are hidden only for a player of another game; for
        // this game they keep the visibility they have.
        if (details.favoriteSpeeds.empty()) {
            if (details.gameId != thisGame)
                for (Component* part : {speedLabel, speedValue})
                    if (part) part->SetVisible(false);
        } else {
            for (Component* part : {speedLabel, speedValue})
                if (part) part->SetVisible(true);
            SetLabel("fav_speed_val", FormatSpeedProfile(details));
        }
        if (Component* box = FindPart("plr_num_box")) {
            Component* label = FindPart("plr_num_lbl");
            if (details.favoritePlayersCount.empty()) {
                if (label) label->SetVisible(false);
            } else {
                if (label) label->SetVisible(true);
                if (m_playerCounts) m_playerCounts->RemoveFromParent();
                m_playerCounts = CreatePlayerCountIcons(details.favoritePlayersCount);
                box->AddChild(m_playerCounts);
                if (auto* layout = dynamic_cast<LayoutBox*>(box)) layout->Layout();
            }
        }
    }
    // Before the window has a size there is nothing to place; SetSize runs Layout once it gets
    // one.
    if (GetContentArea()->GetWidth() > 0 && GetContentArea()->GetHeight() > 0) Layout();
}

void UIOnlineProfileWindow::FillBadges(const Vesk::UserProfileDetail& details)
{
    Component* box = FindPart("badges_box");
    Component* pictures = FindPart("badges_img_container");
    if (!box) return;
    Empty(pictures, m_badgeViews);
    if (details.badges.empty()) {
        box->SetVisible(false);
        return;
    }
    box->SetVisible(true);
    if (!pictures) return;
    const auto add = [&](const Vesk::ProfileBadge& badge) {
        Vesk::RefPtr<Component> view = CreateBadgesArea(badge);
        if (view) {
            // A badge's drop-down opens its list over the whole window.
            if (auto* dropdown = dynamic_cast<UIDropdown*>(view.Get())) dropdown->SetListContainer(m_dimmer);
        } else {
            const Vesk::String name = IsPlainName(badge.image) ? badge.image : Vesk::String();
            view = new Area((Vesk::String("common/badges/") + name + ".png").CStr(), kBackgroundImage);
        }
        pictures->AddChild(view);
        m_badgeViews.push_back(view);
    };
    // At most three ordinary badges, then a spacer, then every superbadge: five badges and two
    // superbadges give 3 + 1 + 2 = 6 views. The spacer is kept in m_badgeViews as well, so that
    // Empty removes it on the next fill.
    for (size_t i = 0; i < details.badges.size() && i < 3; ++i) add(details.badges[i]);
    Vesk::RefPtr<Component> spacer(new Component);
    pictures->AddChild(spacer);
    m_badgeViews.push_back(spacer);
    for (const Vesk::ProfileBadge& badge : details.superbadges) add(badge);
}

void UIOnlineProfileWindow::FillGames(const Vesk::UserProfileDetail& details)
{
    Component* box = FindPart("games_img_container");
    if (!box || !m_texts.makeGameIcon) return;
    Empty(box, m_gameViews);
    int shown = 0;
    for (int32_t gameId : details.gamesList) {
        // Counts the ids tried, not the icons made: with four ids and no icon for the second, the
        // first and third are shown and the fourth is not reached.
        if (shown++ == 3) break;
        Vesk::RefPtr<Component> icon = m_texts.makeGameIcon(gameId);
        if (!icon) continue;
        icon->SetTapIgnored(true);
        box->AddChild(icon);
        m_gameViews.push_back(icon);
    }
    // The spacer must stay the last entry of m_gameViews, because Layout leaves out the last one
    // when it sizes the icons.
    Vesk::RefPtr<Component> spacer(new Component);
    box->AddChild(spacer);
    m_gameViews.push_back(spacer);
}

void UIOnlineProfileWindow::FillLastAchievement(const Vesk::UserProfileDetail& details)
{
    Component* label = FindPart("ach_last_lbl");
    auto* value = Part<UITextArea>("ach_last_val", kUITextAreaTypeName);
    if (!m_texts.achievements || details.lastCompletedAchievement.IsEmpty()) {
        // The cast gives both entries of the list the same type, which the loop needs.
        for (Component* part : {label, static_cast<Component*>(value)})
            if (part) part->SetVisible(false);
        return;
    }
    Game* game = Game::Get();
    Achievements* achievements = game ? game->GetAchievements() : nullptr;
    AchievementRef achievement = achievements ? achievements->GetAchievement(details.lastCompletedAchievement) : nullptr;
    if (!achievement) return;
    if (m_achievementIcon) m_achievementIcon->RemoveFromParent();
    m_achievementIcon = new Area((Vesk::String("achievements/images/") + achievement->postImage).CStr(), kBackgroundImage);
    m_achievementIcon->SetSize(90, 90);
    if (!m_texts.frameImage.IsEmpty()) {
        // The frame is 100 wide over a 90 wide icon, so at -5, -5 it stands out by 5 on every
        // side.
        Vesk::RefPtr<Area> frame(new Area(m_texts.frameImage.CStr(), kBackgroundImage));
        frame->SetSize(100, 100);
        frame->SetPosition(-5, -5);
        m_achievementIcon->AddChild(frame);
    }
    for (Component* part : {label, static_cast<Component*>(value)})
        if (part) part->SetVisible(true);
    if (value) {
        // The icon is a child of the text but lies to its left: from -115 to -25, which leaves 25
        // free before the text. Layout later centres it vertically.
        m_achievementIcon->SetPosition(-115, 0);
        value->AddChild(m_achievementIcon);
        value->SetText(m_texts.achievements->GetString(details.lastCompletedAchievement).CStr());
    }
}

// Measures the row first, then fills it from the right. For counts {2, 3} the groups are 76.5 and
// 102 wide, so the row is 76.5 + 24 + 102 = 202.5. The group of 3 goes to x = 151.5, 126 and
// 100.5, the next edge is 76.5, and the group of 2 goes to 25.5 and 0, exactly the left end. A
// count below 1 is drawn as one icon in both steps.
Vesk::RefPtr<Component> UIOnlineProfileWindow::CreatePlayerCountIcons(const std::vector<int32_t>& counts)
{
    Vesk::RefPtr<Component> row(new Component);
    const auto groupWidth = [](int32_t n) { return ((float(std::max(1, n)) - 1) * 0.5f + 1) * kIconWidth; };
    float width = 0;
    for (int32_t n : counts) width += groupWidth(n) + kGroupGap;
    // The loop adds a gap after each group, so the last one is taken off again; an empty list has
    // none to take off and would come out negative.
    width = counts.empty() ? 0 : width - kGroupGap;
    row->SetSize(width, kIconHeight);
    float edge = width;
    for (auto n = counts.rbegin(); n != counts.rend(); ++n) {
        float x = edge - kIconWidth;
        for (int32_t i = 0; i < std::max(1, *n); ++i) {
            if (i > 0) x -= kIconWidth * 0.5f;
            Vesk::RefPtr<Area> icon(new Area("Friendlist/users_count_icon.png", kBackgroundImage));
            icon->SetSize(kIconWidth, kIconHeight);
            icon->SetPosition(x, 0);
            icon->SetTapIgnored(true);
            row->AddChild(icon);
        }
        edge = x - kGroupGap;
    }
    return row;
}

Vesk::String UIOnlineProfileWindow::GetGameName(int32_t gameId, const Vesk::StringManager* table)
{
    // An empty key stands for a game without a known name. The key is dereferenced unchecked, so
    // it must never be null.
    const char* key = GetMakerGameNameKey(gameId);
    return *key ? Lookup(table, key) : Vesk::String();
}

void UIOnlineProfileWindow::SetSize(float width, float height)
{
    UIWindow::SetSize(width, height);
    // The loader sizes the named boxes first; Layout then reads those sizes to fit the badges,
    // icons and avatar into them.
    if (m_loader && m_loader->GetRoot().Get() == GetContentArea()) m_loader->ApplyGeometry(true);
    Layout();
}

void UIOnlineProfileWindow::Layout()
{
    Area* content = GetContentArea();
    if (!content) return;
    if (m_title) {
        m_title->SetSize(content->GetWidth(), content->GetHeight());
        m_title->SetPosition(0, 0);
    }
    if (m_dimmer) {
        m_dimmer->SetSize(content->GetWidth(), content->GetHeight());
        m_dimmer->SetPosition(0, 0);
    }
    // On a low screen the content shrinks to fit, 100 short of its height.
    if (Vesk::BaseGame* game = Vesk::GetGame(); game && game->GetVirtualScreen() && content->GetHeight() > 0) {
        const float screenHeight = float(game->GetVirtualScreen()->GetDesignHeight());
        if (GetHeight() > screenHeight) {
            // With a design height of 900 and a content height of 1000, a window taller than 900
            // gets the scale (900 - 100) / 1000 = 0.8.
            const float scale = (screenHeight - 100) / content->GetHeight();
            content->SetScale(scale, scale);
        }
    }
    if (Component* box = FindPart("badges_img_container")) {
        const float side = box->GetHeight();
        // Only pictures and drop-downs become squares of the box's height; the spacer is neither,
        // so it keeps its own size.
        for (auto& view : m_badgeViews)
            if (view->IsKindOf(kAreaTypeName) || view->IsKindOf(kUIDropdownTypeName)) view->SetSize(side, side);
        if (auto* layout = dynamic_cast<LayoutBox*>(box)) layout->Layout();
    }
    if (Component* box = FindPart("games_img_container")) {
        const float side = std::min(150.0f, box->GetHeight());
        for (size_t i = 0; i + 1 < m_gameViews.size(); ++i) m_gameViews[i]->SetSize(side, side);
        if (auto* layout = dynamic_cast<LayoutBox*>(box)) layout->Layout();
    }
    if (Component* area = FindPart("avatar_area"); area && m_avatar && m_avatar->GetHeight() > 0) {
        // Fits the avatar to the area's height and centres it by its scaled width: a 300 by 300
        // avatar in a 200 by 150 area gets scale 0.5 and x = (200 - 150) / 2 = 25. The height test
        // above keeps the division from being by zero.
        const float scale = area->GetHeight() / m_avatar->GetHeight();
        m_avatar->SetScale(scale, scale);
        m_avatar->SetPosition((area->GetWidth() - m_avatar->GetWidth() * scale) * 0.5f, 0);
    }
    if (Component* area = FindPart("icon_area"); area && m_gameIcon)
        m_gameIcon->SetPosition((area->GetWidth() - m_gameIcon->GetWidth()) * 0.5f,
                                (area->GetHeight() - m_gameIcon->GetHeight()) * 0.5f);
    if (Component* value = FindPart("ach_last_val"); value && m_achievementIcon)
        m_achievementIcon->SetPosition(-115, (value->GetHeight() - m_achievementIcon->GetHeight()) * 0.5f);
}

bool UIOnlineProfileWindow::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    if (!event || Vesk::String(event->GetTypeName()) != kUIButtonEvent) return UIWindow::OnUIEvent(sender, event);
    Game* game = Game::Get();
    const Vesk::String login = m_account ? m_account->login : Vesk::String();
    auto* friendButton = Part<UITextButton>("friendBtn", kUITextButtonTypeName);
    auto* ignoreButton = Part<UITextButton>("ignoreBtn", kUITextButtonTypeName);
    // The null test on the sender matters because a button missing from the layout is null too,
    // and the two would otherwise match.
    if (sender && sender == friendButton) {
        if (!m_relations) return true;
        if (m_friend) {
            m_relations->RemoveFriend(m_userId);
            if (game) game->ShowFriendRemoved(login);
            m_friend = false;
            friendButton->SetText(m_texts.addFriend.CStr());
            if (ignoreButton) {
                ignoreButton->SetVisible(true);
                ignoreButton->Enable();
            }
            // The ignore button has just become visible, so the geometry is worked out again at
            // the same size.
            SetSize(GetWidth(), GetHeight());
        } else {
            // Told only when it went out; the friendship begins when he accepts.
            const bool sent = m_relations->SendFriendRequest(m_userId);
            if (game) {
                if (sent) game->ShowFriendRequestSent(login);
                else game->ShowFriendRequestFailed(login);
            }
            // m_friend stays false after a request, so the button keeps its caption; only ignoring
            // is blocked, since it would contradict the request just sent.
            if (sent && ignoreButton) ignoreButton->Disable();
        }
        return true;
    }
    if (sender && sender == ignoreButton) {
        if (!m_relations || m_friend) return true;
        if (m_ignored) {
            m_relations->UnignoreUser(m_userId);
            if (game) game->ShowUserUnignored(login);
            m_ignored = false;
            ignoreButton->SetText(m_texts.ignore.CStr());
        } else {
            m_relations->IgnoreUser(m_userId);
            if (game) game->ShowUserIgnored(login);
            m_ignored = true;
            ignoreButton->SetText(m_texts.unignore.CStr());
        }
        return true;
    }
    if (sender && sender == FindPart("moreBtn")) {
        // The address comes from the server: only an allowed page opens.
        if (m_details) OpenAllowedLink(m_details->accountUrl);
        // The tap counts as handled even when no details have come and nothing was opened.
        return true;
    }
    return UIWindow::OnUIEvent(sender, event);
}

}  // namespace Duv
