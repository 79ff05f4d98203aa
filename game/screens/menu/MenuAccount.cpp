// The main menu's online account: the account part of the profile page
// (login, status, manage, go offline or log out, link) or the sign-in
// button with its hint, the sign-in with a typed password, and the end of
// a sign-in.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/File.h"
#include "engine/net/NetClient.h"
#include "engine/net/OnlineAccount.h"
#include "framework/ui/widgets/UITextArea.h"
#include "game/screens/ScreenLayout.h"
#include "game/screens/menu/AchievSyncDialog.h"
#include "game/screens/menu/GDPRWindow.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/screens/profile/ProfilesCloud.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Web.h"
#include "platform/s3eSurface.h"

namespace Zov {

namespace {

// Only the presence of this file counts: MarkOnlinePromptSeen creates it empty, and
// ShouldShowOnlinePrompt asks whether it exists.
constexpr char kOnlinePromptFile[] = "onNotCheck.txt";
constexpr uint8_t kInkOnPaper[3] = {74, 50, 30};
// The online status under the avatar's status icon, at the holder's right.
constexpr float kStatusWidth = 260;

// The account's windows over the menu (the offer to link the profile, the privacy window) as large as
// the account's form, within the screen: at the UI's own scale their texts were 9 to 11 px on a
// 1024 x 768 window.
float AccountWindowScale(const Duv::Component& root, float width, float height)
{
    // Without a game the UI scale counts as 1.
    Duv::Game* game = Duv::Game::Get();
    const float uiScale = game ? game->GetUIScale() : 1.0f;
    // The tightest of four limits wins, and the result never exceeds 1. For the 1800 x 1100
    // privacy window on a 1024 x 768 root with a UI scale of 0.4, the limits are 1, 0.8, 0.54 and
    // 0.66, so the window is drawn at 0.54.
    return std::min({1.0f, 2 * uiScale, 0.95f * root.GetWidth() / width, 0.95f * root.GetHeight() / height});
}

// An empty key skips the lookup and gives an empty label, as for the login, whose text arrives
// later. The label has no position or parent yet; the caller sets both.
Duv::UITextArea* MakeLabel(const char* key, float width, float height)
{
    auto* label = new Duv::UITextArea(*key ? LocalizedText(key).CStr() : "", Duv::UITextArea::kFitShrinkText, kLabelFontName);
    // Dark on the holder's paper.
    label->SetTextColorRGBA(kInkOnPaper[0], kInkOnPaper[1], kInkOnPaper[2], 255);
    label->SetSize(width, height);
    return label;
}

Duv::UITextButton* MakeButton(const char* key)
{
    auto* button = new Duv::UITextButton(LocalizedText(key).CStr(), "common/frames/normal_but.png",
                                         Duv::UITextArea::kFitShrinkText, kLabelFontName);
    // The text key doubles as the component's name. OnAccountButton and FitProfileHolder find the
    // lower three buttons by it, and UpdateProfileHolder reads it to learn which caption the
    // log-out button shows, so changing a key here means changing those places too.
    button->SetName(key);
    button->SetPressedImage("common/frames/normal_but_pressed.png");
    button->SetDisabledImage("common/frames/normal_but_dis.png");
    button->SetTextColorRGBA(246, 241, 255, 255);
    button->SetPadding(30, 30, 30, 20);
    // Positions given to these buttons are their centres, not their top left corners.
    button->SetByCenter(true);
    return button;
}

}  // namespace

// Creates the widgets of both states, signed in and signed out, in one go; UpdateProfileHolder
// then chooses which are seen, and FitProfileHolder sets the final heights. Without a
// "profileHolder" component nothing is made, and the null m_accountArea makes both of those
// methods return early.
void MenuScene1::BuildProfileHolder()
{
    Duv::Component* holder = Find("profileHolder");
    if (!holder) return;
    const float W = holder->GetWidth();
    // Under the avatar, which stands on the holder's top edge.
    m_accountArea = new Duv::Area(0, 0, 0, 0);
    m_accountArea->SetName("accountArea");
    m_accountArea->SetPosition(0.15f * W, 310);
    m_accountArea->SetSize(0.7f * W, 350);
    holder->AddChild(m_accountArea);
    const float w = m_accountArea->GetWidth();
    m_accountTitleLabel = MakeLabel("prof_online_account", w, 40);
    m_accountTitleLabel->SetPosition(0, 10);
    m_accountArea->AddChild(m_accountTitleLabel);
    // The login comes from outside: never read as mark-up.
    m_loginLabel = MakeLabel("", w, 85);
    m_loginLabel->SetRawText(true);
    m_loginLabel->SetPosition(0, 70);
    m_accountArea->AddChild(m_loginLabel);
    // The rows below are placed from the login's bottom edge, so a change to the login label's
    // size or position moves the captions and the buttons with it.
    const float loginBottom = ScaledBottom(m_loginLabel.Get());
    // The captions the avatar's rank emblem and status icon stand on.
    m_rankLabel = MakeLabel("prof_rank_label", 100, 40);
    m_rankLabel->SetName("rankLabel");
    m_rankLabel->SetPosition(0, loginBottom - 40);
    m_accountArea->AddChild(m_rankLabel);
    m_statusLabel = MakeLabel("prof_state_not_logged", kStatusWidth, 50);
    m_statusLabel->SetName("statusLabel");
    // The status belongs to the holder, not to the account area, because it must stay in view when
    // that area is hidden for a signed-out player. Hence the area's own position is added, which
    // puts the label's right edge on the area's right edge.
    m_statusLabel->SetPosition(m_accountArea->GetX() + w - kStatusWidth, m_accountArea->GetY() + loginBottom - 40);
    holder->AddChild(m_statusLabel);
    const float buttonsY = loginBottom + 70;
    m_manageAccountButton = MakeButton("prof_manage_account");
    // Two buttons of this width, centred at a quarter and three quarters of the area, leave a gap
    // of 10 between them: with w = 700 they span 5 to 345 and 355 to 695.
    m_manageAccountButton->SetSize(w / 2 - 10, 100);
    m_manageAccountButton->SetPosition(0.25f * w, buttonsY);
    m_accountArea->AddChild(m_manageAccountButton);
    m_logoutButton = MakeButton("prof_logout");
    m_logoutButton->SetSize(w / 2 - 10, 100);
    m_logoutButton->SetPosition(0.75f * w, buttonsY);
    m_accountArea->AddChild(m_logoutButton);
    m_linkButton = MakeButton("prof_link");
    m_linkButton->SetSize(w / 2, 100);
    m_linkButton->SetPosition(w / 2, ScaledBottom(m_manageAccountButton.Get()) + 70);
    // Shown by UpdateProfileHolder once there is an account whose profile is not linked.
    m_linkButton->SetVisible(false);
    m_accountArea->AddChild(m_linkButton);
    // Left of the status, where the account part would be.
    m_tapToLoginButton = MakeButton("tap_to_login_online");
    m_tapToLoginButton->SetSize(0.5f * W, 100);
    m_tapToLoginButton->SetPosition(0.35f * W, 360);
    // Clear of the hint mark at its right end.
    m_tapToLoginButton->SetPadding(30, 60, 30, 20);
    holder->AddChild(m_tapToLoginButton);
    m_loginHintMark = new Duv::Area("common/exclamation_mark.png", Duv::kBackgroundImage);
    m_loginHintMark->SetName("loginHintMark");
    m_loginHintMark->SetSize(40, 100);
    m_loginHintMark->SetByCenter(true);
    // The mark is a child of the button, so this is measured from the button's corner: 20 in from
    // the right end, halfway down. It is hidden together with the button.
    m_loginHintMark->SetPosition(m_tapToLoginButton->GetWidth() - 20, m_tapToLoginButton->GetHeight() / 2);
    m_loginHintMark->SetVisible(false);
    m_tapToLoginButton->AddChild(m_loginHintMark);
    // A bar over the three buttons below.
    m_holderSeparator = new Duv::Area(218, 195, 166, 255);
    m_holderSeparator->SetName("holderSeparator");
    m_holderSeparator->SetByCenter(true);
    m_holderSeparator->SetTapIgnored(true);
    // The bar has no size or place yet; FitProfileHolder gives it both.
    holder->AddChild(m_holderSeparator);
    // The profile's achievements at the foot, the online leaderboard and the
    // statistics one row up; FitProfileHolder sets the rows' heights.
    const char* holderButtons[] = {"leaderboard", "achievements", "m_statistics"};
    const float holderColumns[] = {0.3f, 0.5f, 0.7f};
    for (int i = 0; i < 3; ++i) {
        Duv::UITextButton* button = MakeButton(holderButtons[i]);
        // Lower than the account's buttons: their captions keep the room they had.
        button->SetPadding(20, 30, 30, 30);
        button->SetSize(425, 80);
        // The height of 660 is provisional: FitProfileHolder moves the buttons to their rows on
        // every update and keeps only the x set here.
        button->SetPosition(holderColumns[i] * W, 660);
        holder->AddChild(button);
        // Screens the program does not have leave their buttons disabled.
        if (i == 1 && !ScreenHost::HasSceneMaker(ScreenHost::kAchievementsScene)) button->Disable();
        // The badge hangs on the achievements button's upper right corner and ignores taps, as
        // does its count. It stays hidden until UpdateProfileHolder finds newly completed
        // achievements.
        if (i == 1) {
            m_achievementsBadge = new Duv::Area("Friendlist/redcircle.png", Duv::kBackgroundImage);
            m_achievementsBadge->SetName("achievementsBadge");
            m_achievementsBadge->SetSize(60, 60);
            m_achievementsBadge->SetByCenter(true);
            m_achievementsBadge->SetPosition(button->GetWidth() - 10, 10);
            m_achievementsBadge->SetTapIgnored(true);
            m_achievementsBadgeCount = new Duv::UITextArea("", Duv::UITextArea::kFitShrinkText, "#merri");
            m_achievementsBadgeCount->SetTextColorRGBA(255, 255, 255, 255);
            m_achievementsBadgeCount->SetSize(60, 60);
            m_achievementsBadgeCount->SetTapIgnored(true);
            m_achievementsBadge->AddChild(m_achievementsBadgeCount);
            m_achievementsBadge->SetVisible(false);
            button->AddChild(m_achievementsBadge);
        }
    }
    // Asks the next UpdateProfileHolder that finds a profile to choose between the account part
    // and the sign-in button.
    m_refreshProfileHolder = true;
}

// Gives an empty string when there is no active account or the host has no score page;
// OpenLeaderboard opens nothing in that case. The page gets the surface's width in pixels and the
// host's language along with the user's id.
Vesk::String MenuScene1::GetScorePageUrl() const
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    Vesk::OnlineAccount* account = game ? game->GetActiveOnlineAccount() : nullptr;
    const Vesk::String base = host ? host->GetAccountServicePage("/score.php") : Vesk::String();
    if (!account || base.IsEmpty()) return Vesk::String();
    return base + Vesk::String::Format("?gameID=2&userID=%d&width=%d&dpi=380&lang=%s", int(account->userId),
                                       int(s3eSurfaceGetInt(S3E_SURFACE_WIDTH)), host->GetLanguage().CStr());
}

// The checks run from the most basic to the most specific: first the service, then the account. A
// signed-out player is therefore asked to sign in only where signing in can lead to a score page.
void MenuScene1::OpenLeaderboard()
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    if (!game) return;
    // Without the account service there is no score page, nor a sign-in
    // that would lead to one.
    if (!host || host->GetAccountServicePage("/score.php").IsEmpty()) {
        ShowCommonMessage("leaderboard_no_service");
        return;
    }
    if (!game->GetActiveOnlineAccount()) {
        // The popup stays until it is tapped away.
        ShowWarning(3);
        return;
    }
    const Vesk::String url = GetScorePageUrl();
    if (url.IsEmpty()) return;
    if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage("LE");
    // The local reference keeps the page alive while it is pushed as a scene and then told to load
    // the address.
    Vesk::RefPtr<Web> page(new Web(this));
    game->PushScene(page.Get());
    page->Open(url.CStr());
}

// UpdateProfileHolder calls this on every frame, so the avatar is touched only when its status
// really changes.
void MenuScene1::SetAvatarStatus(int status)
{
    if (m_profileAvatar && m_profileAvatar->GetStatus() != status) m_profileAvatar->SetStatus(status);
}

// Remembers the key last shown, so the per-frame calls look up and set the text only on a change.
// Code that sets m_statusLabel directly would leave m_statusKey out of step, and the next call
// with the remembered key would not correct the label.
void MenuScene1::SetStatus(const char* key)
{
    if (m_statusKey == Vesk::String(key)) return;
    m_statusKey = key;
    if (m_statusLabel) m_statusLabel->SetText(LocalizedText(key).CStr());
}

// Runs on every frame and compares before it sets, so a steady state costs little. Work that is
// needed only after a change, such as swapping the sign-in button for the account part, waits
// behind m_refreshProfileHolder; the status, the login and the captions are checked each time.
void MenuScene1::UpdateProfileHolder()
{
    if (!m_accountArea) return;
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    Duv::Achievements* achievements = game ? game->GetAchievements() : nullptr;
    const int32_t newCompleted = achievements ? achievements->CountNewCompleted() : 0;
    // The last count shown is kept, so the text is rebuilt only when the number changes. No
    // achievements object counts as 0, which hides the badge.
    if (m_achievementsBadge && newCompleted != m_achievementsBadgeShown) {
        m_achievementsBadgeShown = newCompleted;
        m_achievementsBadge->SetVisible(newCompleted > 0);
        m_achievementsBadgeCount->SetText(Vesk::String::Format("%d", int(newCompleted)).CStr());
    }
    Duv::Profile* profile = host ? host->GetCurrentProfile() : nullptr;
    Vesk::OnlineAccount* account = profile ? profile->GetOnlineAccount() : nullptr;
    // The flag is cleared only inside this block, so a refresh asked for before there is a profile
    // is not lost but waits for one.
    if (m_refreshProfileHolder && profile) {
        // A first profile brings the friends button.
        if (ScreenHost* host = ScreenHost::Get()) host->ShowFriendsButton();
        ListenToFriendsDialog();
        // These two lines take opposite conditions, so either the sign-in button or the account
        // part is visible, never both.
        m_tapToLoginButton->SetVisible(!account);
        m_accountArea->SetVisible(account != nullptr);
        RefreshProfileBadges();
        RefreshProfileAvatar(true);
        m_refreshProfileHolder = false;
    }
    // Another profile chosen, or this one changed.
    RefreshProfileAvatar(false);
    // Signed out, the avatar also loses any offline-mode mark left from an earlier account. The
    // return matters: the code below reads both the profile and the account.
    if (!profile || !account) {
        SetStatus("prof_state_not_logged");
        if (m_profileAvatar && m_profileAvatar->IsOfflineMode()) m_profileAvatar->SetOfflineMode(false);
        SetAvatarStatus(4);
        return;
    }
    if (m_loginLabel->GetText() != account->login) m_loginLabel->SetText(account->login.CStr());
    bool offline = false;
    // An unlinked profile can only log out. A linked one switches between offline and online
    // instead, and OnAccountButton makes the same choice from the profile's state, so the caption
    // and the action have to be changed together.
    const char* logoutKey = "prof_logout";
    if (profile->IsLinked()) {
        m_linkButton->SetVisible(false);
        offline = profile->IsOfflineMode();
        logoutKey = offline ? "prof_go_online" : "prof_go_offline";
    } else {
        m_linkButton->SetVisible(true);
    }
    Vesk::ServerLink* link = game->GetLink();
    // No link at all is treated like a link that is offline.
    const int32_t state = link ? link->GetState() : Vesk::kNetOffline;
    // The avatar's icon: 0 online, 2 connecting, 3 offline.
    // Offline by choice shows its own icon.
    if (m_profileAvatar && m_profileAvatar->IsOfflineMode() != (offline && !(link && link->IsConnected())))
        m_profileAvatar->SetOfflineMode(!m_profileAvatar->IsOfflineMode());
    // The order sets the priority: a live connection is shown as online even if the profile is set
    // to offline mode, and offline mode hides a connection attempt in progress.
    if (link && link->IsConnected()) {
        SetStatus("prof_state_online");
        SetAvatarStatus(0);
    } else if (offline) {
        SetStatus("prof_state_offline_mod");
        SetAvatarStatus(3);
    } else if (state == Vesk::kNetLoggingIn || state == Vesk::kNetCreatingAccount || state == Vesk::kNetConnecting) {
        SetStatus("reconnect_connecting");
        SetAvatarStatus(2);
    } else {
        SetStatus("prof_state_offline");
        SetAvatarStatus(3);
    }
    const Vesk::String caption = LocalizedText(logoutKey);
    // The button's name records which caption is on it, so the text is replaced only when the key
    // changes.
    if (m_logoutButton->GetName() != Vesk::String(logoutKey)) {
        m_logoutButton->SetName(logoutKey);
        m_logoutButton->SetText(caption.CStr());
    }
}

// Stretches the holder to fit what the account part shows and puts the two button rows at its
// foot. With buttons 80 high and content ending at 600, the height is 184 + 120 + 600 = 904, the
// upper row is centred at 728 and the achievements button at 816. Content ending at 457 or higher
// up leaves the minimum height of 761.
void MenuScene1::FitProfileHolder()
{
    Duv::Component* holder = Find("profileHolder");
    if (!holder || !m_accountArea || !m_tapToLoginButton) return;
    std::vector<Duv::Component*> buttons;
    // Buttons that are not found are skipped; if none is found, 80 stands in for their height.
    for (const char* name : {"leaderboard", "achievements", "m_statistics"})
        if (Duv::Component* button = Find(name)) buttons.push_back(button);
    const float a = buttons.empty() ? 80.0f : buttons.front()->GetHeight();
    // Down to the lowest of what the account part shows.
    float b = ScaledBottom(m_tapToLoginButton.Get());
    if (m_accountArea->IsVisible()) {
        ScreenHost* host = ScreenHost::Get();
        Duv::Profile* profile = host ? host->GetCurrentProfile() : nullptr;
        // A linked profile has its link button hidden, so the manage button is the lowest one
        // visible. Its bottom is relative to the account area, hence the area's own y is added to
        // it.
        const Duv::Component* lowest =
            profile && profile->IsLinked() ? m_manageAccountButton.Get() : m_linkButton.Get();
        b = m_accountArea->GetY() + ScaledBottom(lowest);
    }
    const float height = std::max(761.0f, 2.3f * a + 120 + b);
    if (holder->GetHeight() != height) holder->SetSize(holder->GetWidth(), height);
    const float upperRow = height - 2.2f * a;
    for (Duv::Component* button : buttons)
        button->SetPosition(button->GetX(), button->GetName() == Vesk::String("achievements") ? height - 1.1f * a : upperRow);
    if (m_holderSeparator) {
        // The bar is as high as a button and centred a tenth of that height above the upper row,
        // so its top edge shows over the buttons.
        m_holderSeparator->SetSize(holder->GetWidth() - 110, a);
        m_holderSeparator->SetPosition(holder->GetWidth() / 2, upperRow - 0.1f * a);
    }
}

bool MenuScene1::Update(float dtMs)
{
    Duv::Scene::Update(dtMs);
    // This goes before FitProfileHolder, which measures the holder by the visibility set here.
    UpdateProfileHolder();
    FitProfileHolder();
    // The news count is asked again every 1002 frames.
    if (m_newsPollCounter < 1001) {
        ++m_newsPollCounter;
    } else {
        StartNewsCountRequest();
        m_newsPollCounter = 0;
    }
    return true;
}

// Opened by OnLoginReply after a first sign-in and by the link button later on. The answer is
// handled in OnLinkDialogClosed.
void MenuScene1::OpenAchievementSyncDialog()
{
    ScreenHost* host = ScreenHost::Get();
    Duv::Profile* profile = host ? host->GetCurrentProfile() : nullptr;
    if (!profile) return;
    // A dialog still open is taken away first, so m_linkDialog stands for the only one.
    if (m_linkDialog) m_linkDialog->RemoveFromParent();
    // The dialog is told whether this is the first time of asking, so it must be built before
    // SetLinkAttempted below changes the answer.
    m_linkDialog = new AchievSyncDialog(!profile->IsLinkAttempted());
    m_linkDialog->SetDimBackground(0, 0, 0, 120, true);
    m_linkDialog->SetRemoveOnClose(true);
    m_linkDialog->AddListener(Duv::kUIWindowCloseEvent, this);
    m_root->AddChild(m_linkDialog);
    Duv::Area* content = m_linkDialog->GetContentArea();
    const float scale = AccountWindowScale(*m_root, content->GetWidth(), content->GetHeight());
    content->SetScale(scale, scale);
    m_linkDialog->SetLayersRecursive(7);
    m_linkDialog->Center();
    m_linkDialog->Show(false);
    // Recorded and saved on opening, not on answering: if the program ends with the dialog still
    // open, the next sign-in does not bring the question up again.
    profile->SetLinkAttempted(true);
    if (Duv::Profiles* profiles = host->GetProfiles()) profiles->Save();
}

// Stores the answer and then resumes what OnLoginReply put off while the question was open: the
// online lobby and the consent window.
void MenuScene1::OnLinkDialogClosed()
{
    ScreenHost* host = ScreenHost::Get();
    // The dialog is removed from its parent on closing; this local reference keeps it alive while
    // its answer is read.
    Vesk::RefPtr<AchievSyncDialog> dialog = std::move(m_linkDialog);
    if (!host || !dialog) return;
    if (Duv::Profile* profile = host->GetCurrentProfile()) {
        profile->SetLinkAttempted(true);
        // A refusal is stored too, as not linked, which keeps the link button on the page for a
        // later change of mind.
        profile->SetLinked(dialog->IsLinkAccepted());
        if (Duv::Profiles* profiles = host->GetProfiles()) profiles->Save();
        // A linked profile takes its copies from the cloud and its
        // achievements from the account, unless the account is offline.
        if (dialog->IsLinkAccepted()) {
            Duv::Game* game = Duv::Game::Get();
            Vesk::RefPtr<Vesk::DataProvider> cloud =
                game ? game->FindDataProvider(Duv::kProfilesCloudDataTypeName) : nullptr;
            // The cast gives null for a missing provider or one of another type, and the request
            // is then skipped.
            if (auto* copies = dynamic_cast<ProfilesCloudData*>(cloud.Get())) copies->RequestProfilesList();
            const Vesk::OnlineAccount* account = profile->GetOnlineAccount();
            Duv::Achievements* achievements = game ? game->GetAchievements() : nullptr;
            // Only an account known to be offline holds the sync back; with no account object the
            // condition is true and the sync is enabled.
            if (achievements && !(account && account->onlineStatus == Vesk::kOnlineOffline))
                achievements->EnableSync();
        }
    }
    m_refreshProfileHolder = true;
    // Set by OpenOnlineLobby when the player was not signed in. The flag is cleared before the
    // request, so one tap leads to one lobby request.
    if (m_lobbyAfterLogin && ScreenHost::HasSceneMaker(ScreenHost::kOnlineLobbyScene)) {
        m_lobbyAfterLogin = false;
        host->RequestOnlineLobby();
    }
    if (m_consentAfterLink) {
        m_consentAfterLink = false;
        OpenConsentWindow();
    }
}

// A signed-out player is sent to the sign-in form, and the wish is kept in m_lobbyAfterLogin.
// OnLoginReply fulfils it after a successful sign-in, or OnLinkDialogClosed does if the link
// question comes in between.
void MenuScene1::OpenOnlineLobby()
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    if (!host) return;
    if (game->IsClientOutdated()) {
        ShowCommonMessage("err_connection_old_version");
        return;
    }
    if (!host->GetSignedInAccount()) {
        m_lobbyAfterLogin = true;
        OpenProfileScene(ProfileScene::kModeSignInOrCreate);
        return;
    }
    m_lobbyAfterLogin = false;
    host->ReportUsage("MMXO");
    host->RequestOnlineLobby();
}

void MenuScene1::OpenConsentWindow()
{
    // One consent window at a time; it is recognised by the name given below, so the two names
    // must match.
    if (GetConsentWindow()) return;
    Vesk::RefPtr<GDPRWindow> window(new GDPRWindow());
    window->SetName("gdpr_window");
    window->AddListener(kUIGDPRLogoutEvent, this);
    window->SetDimBackground(255, 255, 255, 0, true);
    window->SetRemoveOnClose(true);
    m_root->AddChild(window);
    window->SetSize(1800, 1100);
    // The same 1800 x 1100 as the size above. On a 1920 x 1080 root with a UI scale of 0.5 or
    // more, the height decides: 0.95 * 1080 / 1100, about 0.93.
    const float scale = AccountWindowScale(*m_root, 1800, 1100);
    window->GetContentArea()->SetScale(scale, scale);
    window->SetLayersRecursive(7);
    window->Center();
    window->Show(true);
}

// Looks only at the root's direct children, which is where OpenConsentWindow adds the window.
// Gives null if there is none.
Duv::UIWindow* MenuScene1::GetConsentWindow() const
{
    for (const auto& child : m_root->GetChildren())
        if (child->GetName() == Vesk::String("gdpr_window")) return dynamic_cast<Duv::UIWindow*>(child.Get());
    return nullptr;
}

// The hint is for a player who has a profile but no account and has not yet tapped the sign-in
// button on this installation.
bool MenuScene1::ShouldShowOnlinePrompt() const
{
    ScreenHost* host = ScreenHost::Get();
    Duv::Profile* profile = host ? host->GetCurrentProfile() : nullptr;
    return profile && !profile->GetOnlineAccount() && !Vesk::File::Exists(kOnlinePromptFile);
}

void MenuScene1::MarkOnlinePromptSeen()
{
    if (Vesk::File::Exists(kOnlinePromptFile)) return;
    Vesk::File::CreateEmpty(kOnlinePromptFile);
}

void MenuScene1::RefreshProfileBadges()
{
    if (m_loginHintMark) m_loginHintMark->SetVisible(ShouldShowOnlinePrompt());
}

// The key is remembered even when there is no host to show the message.
void MenuScene1::ShowCommonMessage(const char* key)
{
    m_messageKey = key;
    if (ScreenHost* host = ScreenHost::Get()) host->ShowMessage(LocalizedText(key), kMessageMs);
}

// A return of true means only that both fields were filled in, not that the sign-in succeeded;
// that outcome is reported later. False means a message was shown and nothing was sent.
bool MenuScene1::LoginWithPassword(const Vesk::String& login, const Vesk::String& password, bool hashed)
{
    const Vesk::String name = Trimmed(login);
    const Vesk::String secret = Trimmed(password);
    if (name.IsEmpty() || secret.IsEmpty()) {
        ShowCommonMessage("err_login_or_password_empty");
        return false;
    }
    Vesk::RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount());
    account->SetLogin(name);
    // A secret that is already hashed is stored unchanged and password2 is left alone. A typed one
    // is turned into both digests, so the plain text itself is not put into the account.
    if (hashed)
        account->password = secret;
    else
        Vesk::MakeSignInDigests(secret, &account->password, &account->password2);
    if (Duv::Game* game = Duv::Game::Get()) game->Login(account.Get());
    return true;
}

// Details 0 and 4 both count as signed in; with 4 the profile is also put into offline mode and
// the consent window follows. Any other value is a failure, shown in the profile scene if there is
// one.
void MenuScene1::OnLoginReply(int32_t detail)
{
    ScreenHost* host = ScreenHost::Get();
    if (!host) return;
    auto* profileScene = dynamic_cast<ProfileScene*>(GetProfileScene());
    if (detail == 0 || detail == 4) {
        if (profileScene) profileScene->SetMode(ProfileScene::kModeClosed);
        if (detail == 4)
            if (Duv::Profile* profile = host->GetCurrentProfile()) profile->SetOfflineMode(true);
        m_refreshProfileHolder = true;
        Duv::Profile* profile = host->GetCurrentProfile();
        if (profile && !profile->IsLinkAttempted()) {
            // Asked once; the consent waits for the answer.
            OpenAchievementSyncDialog();
            // The early return leaves m_lobbyAfterLogin as it is, so OnLinkDialogClosed can act on
            // both flags once the question is answered.
            m_consentAfterLink = detail == 4;
            return;
        }
        if (m_lobbyAfterLogin && ScreenHost::HasSceneMaker(ScreenHost::kOnlineLobbyScene)) {
            m_lobbyAfterLogin = false;
            host->RequestOnlineLobby();
        }
        // The account came without a game connection: the terms wait for an answer.
        if (detail == 4) OpenConsentWindow();
        return;
    }
    Duv::Profile* profile = host->GetCurrentProfile();
    // These failures can arrive while no form is open. A linked profile then gets the form for
    // signing in again, which also gives the error below a place to appear.
    if ((detail == 2 || detail == 5 || detail == 6) && profile && profile->IsLinked() &&
        (!profileScene || profileScene->GetMode() == ProfileScene::kModeClosed)) {
        OpenProfileScene(ProfileScene::kModeRelogin);
        // Fetched again because the pointer taken above may be null or stand for the scene before
        // the form was opened.
        profileScene = dynamic_cast<ProfileScene*>(GetProfileScene());
    }
    if (!profileScene) return;
    const char* key = detail == Vesk::kResultNotConfigured ? "err_no_account_service"
                      : detail == 1   ? "err_connection_wrong_login"
                      : detail == 2 ? "err_connection_wrong_password"
                      : detail == 3 ? ""
                      : detail == 5 ? "err_connection_session_steal"
                      : detail == 6 ? "err_connection_session_not_found"
                                    : "err_connection_failed";
    // Detail 3 has an empty key: the form gets an empty text, with no lookup made for it. Details
    // without a case of their own give the general connection error.
    profileScene->ShowError(*key ? LocalizedText(key) : Vesk::String(), key);
}

// An empty errorKey means success. With the form open, an error appears both as a message and in
// the form, which stays open for another try; success closes it. With no form open, an error is
// only a message and success only refreshes the holder.
void MenuScene1::OnLoginResult(const Vesk::String& errorKey)
{
    Duv::Game* game = Duv::Game::Get();
    if (!game) return;
    auto* profileScene = dynamic_cast<ProfileScene*>(GetProfileScene());
    if (profileScene && profileScene->GetMode() != ProfileScene::kModeClosed) {
        if (!errorKey.IsEmpty()) {
            ShowCommonMessage(errorKey.CStr());
            profileScene->ShowError(LocalizedText(errorKey.CStr()), errorKey.CStr());
        } else {
            // A new account signed in (its login names a person: the reporter leaves it out).
            if (Vesk::OnlineAccount* account = game->GetActiveOnlineAccount())
                if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage("NAXN", {{"AN", account->login}});
            profileScene->SetMode(ProfileScene::kModeClosed);
            m_refreshProfileHolder = true;
        }
        return;
    }
    if (!errorKey.IsEmpty())
        ShowCommonMessage(errorKey.CStr());
    else
        m_refreshProfileHolder = true;
}

// Returns true for each button it knows, even when there was nothing to do, and false for the rest
// so the caller can try them. The log-out button has to be matched by pointer, since
// UpdateProfileHolder changes its name with its caption.
bool MenuScene1::OnAccountButton(Duv::Component* sender)
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    if (!host || !sender) return false;
    Duv::Profile* profile = host->GetCurrentProfile();
    if (sender == m_tapToLoginButton.Get()) {
        if (!game->GetActiveOnlineAccount()) {
            // Drops a lobby wish left from an earlier sign-in that was given up, so this one ends
            // in the menu.
            m_lobbyAfterLogin = false;
            OpenProfileScene(ProfileScene::kModeSignInOrCreate);
        }
        // Any tap counts as having seen the hint; the refresh after it hides the mark at once.
        MarkOnlinePromptSeen();
        RefreshProfileBadges();
        return true;
    }
    if (sender == m_logoutButton.Get()) {
        if (!profile) return true;
        // The three branches match the three captions: log out, go online, go offline. For a
        // linked profile the new mode is set and saved before the login or logout starts, so the
        // choice is already stored whatever comes of the connection.
        if (!profile->IsLinked()) {
            host->ReportUsage("MLLO");
            game->LogOut();
            m_refreshProfileHolder = true;
        } else if (profile->IsOfflineMode()) {
            host->ReportUsage("MLGON");
            profile->SetOfflineMode(false);
            if (Duv::Profiles* profiles = host->GetProfiles()) profiles->Save();
            game->Login(nullptr);
        } else {
            host->ReportUsage("MLGOF");
            profile->SetOfflineMode(true);
            if (Duv::Profiles* profiles = host->GetProfiles()) profiles->Save();
            game->LogOut();
        }
        return true;
    }
    if (sender == m_linkButton.Get()) {
        // Lets a player who refused before change the answer; the question is not automatic here.
        if (profile && !profile->IsLinked()) OpenAchievementSyncDialog();
        return true;
    }
    if (sender->GetName() == Vesk::String("leaderboard")) {
        OpenLeaderboard();
        return true;
    }
    if (sender->GetName() == Vesk::String("m_statistics")) {
        OpenStatisticsScene();
        return true;
    }
    if (sender->GetName() == Vesk::String("achievements")) {
        OpenAchievementsScene();
        return true;
    }
    if (sender == m_manageAccountButton.Get()) {
        host->ReportUsage("MLM");
        OpenPageOrSayWhy(host->GetAccountServicePage("/profile/"));
        return true;
    }
    return false;
}

}  // namespace Zov
