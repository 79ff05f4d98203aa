#pragma once
// The main menu: three pages side by side (the profile page on the left,
// the main page with the game buttons in the middle, the extras page on the
// right) and the settings panel in the top-right corner. Its buttons start
// or continue local games and open the profile, settings and other screens
// through the game object; a screen that is not part of the program leaves
// its button disabled.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DataProvider.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/effects/Particle.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/screens/RescalableScene.h"

namespace Vesk {
class Config;
class HttpRequest;
}  // namespace Vesk

namespace Duv {
class BMLabel;
class FriendlistDialog;
class Profile;
class UIWindow;
class UIConfirmDialogText;
class UITextArea;
class MoreGamesWindow;
}  // namespace Duv

namespace Zov {

class Accordion;
class AchievSyncDialog;
class Avatar;
class ButtonProfiles;
class ConfirmDialog;
class ConnectedAccountsDialog;
class ExitDialog;
class CreditsScene;
class SimplePopupMessage;
class StatisticsScene;

// Raised to the menu by a window that offers more of the news: the news page opens.
inline constexpr char kUINewsMoreEvent[] = "UINewsMoreEvent";

// A particle effect drawn only where its mask picture is not transparent
// (glitter that may only appear on water).
class MaskedParticle : public Duv::Particle {
public:
    void SetMask(Duv::Area* mask) { m_mask = mask; }
    Duv::Area* GetMask() const { return m_mask.Get(); }
    void DrawSelf(Vesk::Renderer& context) override;

private:
    Vesk::RefPtr<Duv::Area> m_mask;
};

inline constexpr char kMenuSceneTypeName[] = "MenuScene1";
// The platform's game services the menu's button is for.
inline constexpr char kGameCenterTypeName[] = "GameCenter";
// The usage event of the account logo on the extras page (the account's own page).
inline constexpr char kAccountLogoCode[] = "MRAL";
inline constexpr char kMainMenuLayout[] = "ComponentsConf/MainMenuScene/desktop_layout_new.yaml";

class MenuScene1 : public Duv::Scene, public RescalableScene, public Vesk::DataListener {
public:
    enum Page { kProfilePage = 0, kMainPage = 1, kExtrasPage = 2 };
    // The local game kinds the menu offers, by the game's kind numbers.
    enum LocalKind { kHotSeatKind = 0, kCustomKind = 1, kTutorialKind = 3, kNoKind = 5 };

    MenuScene1();
    ~MenuScene1() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kMenuSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kMenuSceneTypeName; }
    void Build() override;
    bool Update(float dtMs) override;
    // Active again (a screen over it went): the news count is asked anew.
    void Activate() override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    // Back on another page returns to the main page; on the main page it
    // asks whether to leave the game.
    bool OnBackPressed() override;
    void Rescale(float uiScale) override;

    // The lobby's sessions on turn (the badge of "online_game"), the
    // achievements' news (the badges of the profile page) and the language
    // list (a menu in the language that remains, and the settings' badge).
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;

    // --- pages ---
    // One page towards the profile page or the extras page; the landscape
    // pans with depth over half a second, and a tap while it moves is not taken.
    void PageLeft();
    void PageRight();
    int GetCurrentPage() const { return m_page; }
    bool IsPageMoving() const;
    static constexpr float kPageSeconds = 0.5f;

    // --- the main page's stack: sections, the open one's entries under its header ---
    // A tap on the section's header opens it, or folds it when it is the
    // open one; true when the source is that header and the event a tap.
    bool ToggleMenuSection(Duv::Component* source, Vesk::GestureEvent* event, Duv::Component* section);
    Accordion* GetMainMenu() const { return m_mainMenu.Get(); }
    // The header of the section an entry belongs to; null for a header.
    Duv::Component* GetSectionOf(const Duv::Component* entry) const;

    // --- the profile's avatar: beside the stack, or on the profile page's holder ---
    Avatar* GetProfileAvatar() const { return m_profileAvatar.Get(); }
    // The rank emblem onto the rank caption of the holder, as wide as it,
    // standing on its top edge; the status icon likewise onto the status
    // text, at its own size. Animated (0 s: at once).
    void PlaceAvatarRank(float duration, float delay, int32_t curve);
    void PlaceAvatarStatus(float duration, float delay, int32_t curve);
    // Both back to their corners of the avatar's large picture.
    void RestoreAvatarDecorations(float duration, float delay, int32_t curve);

    // --- local games ---
    // Asks whether to continue the kind's autosave when there is one,
    // otherwise opens the game setup.
    void OfferContinueLastGame(int kind);
    // The tutorial's chapter started (1: a new tutorial).
    void StartTutorialChapter(int chapter);
    void OpenGameSetup(int kind);
    // The usage event of a new game chosen in place of the kind's saved one.
    void LogGameKindRules(int kind);
    int GetSelectedKind() const { return m_selectedKind; }
    ConfirmDialog* GetContinueDialog() const { return m_continueDialog.Get(); }
    ConfirmDialog* GetCancelAdvancedDialog() const { return m_cancelAdvancedDialog.Get(); }
    // The tutorial's question (continue, anew, or a chapter from its list).
    Duv::UIConfirmDialogText* GetTutorialDialog() const { return m_tutorialDialog.Get(); }
    ExitDialog* GetExitDialog() const { return m_exitDialog.Get(); }

    // --- the online account on the profile page ---
    // The next Update shows the account part or the sign-in button again.
    void RefreshProfileHolder() { m_refreshProfileHolder = true; }
    // Trimmed; both must be non-empty. Unless already hashed, the password
    // becomes the two sign-in digests and is kept nowhere else. False when
    // no sign-in started.
    bool LoginWithPassword(const Vesk::String& login, const Vesk::String& password, bool hashed);
    // The end of a sign-in, by the reply's detail code.
    void OnLoginReply(int32_t detail);
    // The end of a sign-in or an account creation: an error key, or "".
    void OnLoginResult(const Vesk::String& errorKey);
    // The sign-in hint: a profile without an account that never tapped
    // the sign-in button ("onNotCheck.txt" missing).
    bool ShouldShowOnlinePrompt() const;
    static void MarkOnlinePromptSeen();
    void RefreshProfileBadges();
    // The link dialog: whether the profile keeps its achievements with its
    // online account. Marks that the profile was asked.
    void OpenAchievementSyncDialog();
    // The achievements screen over the menu, opened.
    void OpenAchievementsScene();
    // The statistics over the menu; the scene is kept, with its filters.
    void OpenStatisticsScene();
    StatisticsScene* GetStatisticsScene() const { return m_statisticsScene.Get(); }
    // The challenges' book in place of the menu.
    void OpenChallenges();
    // The credits over the menu: made and pushed at the first opening, kept
    // and shown again at later ones.
    void OpenCredits();
    CreditsScene* GetCreditsScene() const { return m_credits.Get(); }
    // The maker's other games over the menu, from the kept list.
    void OpenMoreGames();
    Duv::MoreGamesWindow* GetMoreGamesWindow() const { return m_moreGamesWindow.Get(); }
    Duv::Area* GetAchievementsBadge() const { return m_achievementsBadge.Get(); }
    AchievSyncDialog* GetLinkDialog() const { return m_linkDialog.Get(); }
    // The privacy terms' consent window over the menu (after a sign-in
    // that brought the account without a game connection).
    void OpenConsentWindow();
    Duv::UIWindow* GetConsentWindow() const;
    // The online leaderboard page of the account service for the active
    // account; without one a word that an account is needed.
    void OpenLeaderboard();
    // "/score.php?gameID=2&userID=..&width=..&dpi=380&lang=.." (https only), or "".
    Vesk::String GetScorePageUrl() const;
    // The online lobby; without an online account the sign-in panel first
    // (the lobby follows a good sign-in); an outdated client is told so.
    void OpenOnlineLobby();
    // The key shown as a timed message; kept for tests.
    void ShowCommonMessage(const char* key);
    const Vesk::String& GetMessageKey() const { return m_messageKey; }
    Duv::Area* GetAccountArea() const { return m_accountArea.Get(); }
    Duv::UITextArea* GetLoginLabel() const { return m_loginLabel.Get(); }
    Duv::UITextArea* GetStatusLabel() const { return m_statusLabel.Get(); }
    Duv::UITextArea* GetRankLabel() const { return m_rankLabel.Get(); }
    Duv::Area* GetLoginHintMark() const { return m_loginHintMark.Get(); }
    // The status text's key as the last Update set it.
    const Vesk::String& GetStatusKey() const { return m_statusKey; }

    // --- other screens ---
    void OpenProfileScene();
    // The profile scene on a panel (mode); without a profile always the first-profile panel.
    void OpenProfileScene(int panel);
    // The no-account dialog of the friends button leads to the profiles.
    void ListenToFriendsDialog();
    Vesk::BaseScene* GetProfileScene() const;
    // The settings over the menu (kept once made); from the language flag
    // they open on the language tab.
    void OpenSettingsScene(bool languageTab = false);
    void OpenExitDialog();
    // The platform's game services (sign-in, achievements, a leaderboard,
    // sign-out) in a window over the menu.
    void OpenGameServicesWindow();
    // The button of the platform's game services: only when one is registered.
    Duv::UITextButton* GetGameServicesButton() const { return m_gameServicesButton.Get(); }
    Duv::Component* GetLanguageFlag() const { return m_languageFlag.Get(); }
    // The count of running online games on the player's turn, on "online_game".
    void SetOnlineBadge(int count);
    Duv::UITextArea* GetOnlineBadge() const { return m_onlineBadge.Get(); }
    // The box the hotkey manager shows its tooltips in.
    Duv::BMLabel* GetTooltipBox() const { return m_tooltip.Get(); }
    // The online accounts known on this machine (the game's check found
    // some): a chosen one signs in from the profile page.
    void OpenConnectedAccountsDialog(const Vesk::Config* accounts);
    ConnectedAccountsDialog* GetConnectedAccountsDialog() const { return m_accountsDialog.Get(); }
    // The statistics page asked to close: it leaves the scene stack and the
    // menu drops it (the next opening makes it anew).
    void CloseStatisticsScene();
    // The rulebook in a page over the menu; the privacy policy in the system browser.
    void OpenRules();
    void OpenPrivacyPolicy();
    // The bug report window over the menu.
    void OpenBugReportWindow();
    // The saved games over the menu (the developer's window opens it).
    void OpenLoadScene();
    Vesk::BaseScene* GetLoadScene() const { return m_loadScene.Get(); }
    Vesk::BaseScene* GetWebPage() const { return m_webPage.Get(); }
    // The popup's warning by kind: 0 no internet, 1 coming soon, 2 not in
    // this version, 3 no online account, 4 an outdated client; another kind
    // repeats the last text.
    void ShowWarning(int kind);
    SimplePopupMessage* GetMessagePopup() const { return m_messagePopup.Get(); }
    // The count on the settings button (a language update), 0 hides it.
    void SetSettingsBadge(int count);
    Duv::UITextArea* GetSettingsBadge() const { return m_settingsBadge.Get(); }
    // The shown popup takes every gesture first, then a shown question.
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    // Only https addresses reach the system browser; false for any other.
    static bool OpenWebPage(const Vesk::String& url);
    // The page, or, without an address (or one that may not open), a
    // message saying why nothing opens: a link never does nothing silently.
    static void OpenPageOrSayWhy(const Vesk::String& url);
    // The page of that address setting, else a message saying why none opens.
    void OpenLink(const char* setting);
    using LinkOpener = int32_t (*)(const char* url, bool quit);
    // Null restores the platform's shell helper.
    static void SetLinkOpener(LinkOpener opener);

    // The named button of the layout, or null.
    Duv::UITextButton* GetButton(const char* name) const;
    // The named component of the layout, at any depth, or null.
    Duv::Component* Find(const char* name) const;

    // --- the landscape: pieces that pan with depth when the page changes ---
    void AddImage(const char* name, float x, float y, float width, float height, float pan);
    void AddSkeleton(const char* skeleton, const char* atlas, float skeletonScale, const char* animation, float x,
                     float y, float width, float height, float pan, float speed);
    void AddParticle(Vesk::ResParticleLib* library, const char* effect, float x, float y, float width, float height,
                     float pan, float particleScale);
    void AddMaskedParticle(Vesk::ResParticleLib* library, const char* effect, float x, float y, float width,
                           float height, const char* mask, float maskX, float maskY, float maskWidth, float maskHeight,
                           float pan, float particleScale);
    // --- news: the count of unread news items, asked of the news service ---
    // Timestamp, language, platform, 380, surface width and height, store, joined by "&".
    Vesk::String BuildNewsQuery() const;
    // The service's https base address + path + "?" + the query.
    Vesk::String GetNewsCountUrl() const;
    Vesk::String GetNewsPageUrl() const;
    // The moment of reading, "%y%m%d%H%M%S" in UTC, kept in "last_seen_news_time".
    static void MarkNewsSeen();
    // The kept moment, or "140901010101" without one.
    static Vesk::String GetSeenNewsTime();
    // The count of a reply: the "unread" of a mapping, else -1 (keep the old count).
    static int ParseUnreadNews(int status, const Vesk::String& body);
    // Asks for the count unless a request is pending; nothing without a fetcher.
    void StartNewsCountRequest();
    void OnNewsCountReply(int status, const Vesk::String& body);
    int GetUnreadNews() const { return m_unreadNews; }
    bool IsNewsRequestPending() const { return m_newsRequestPending; }
    // The badge with the count on the news entry, or on the extras' header
    // while that section is folded; hidden at 0. Faded in when it moved.
    void RefreshNewsButton(bool fade = false);
    // Clears the count; a shown badge fades out.
    void HideNewsBadge();
    // After a move between the main and the extras page: a shown badge
    // reappears on the "extra" arrow, or beside the news entry on the extras page.
    void PlaceNewsBadgeForPage();
    // A menu button that opens something shows its pressed look a while.
    void FlashMenuButton(Duv::Component* sender);
    static constexpr float kMenuFlashMs = 400;
    Duv::UITextArea* GetNewsBadge() const { return m_newsBadge.Get(); }
    // Opens the news page over the menu (the moment of reading is kept
    // and the badge goes), or closes it.
    void OpenNewsPage(bool open);
    Vesk::BaseScene* GetNewsPage() const { return m_newsPage.Get(); }
    // Fetches an https address and answers OnNewsCountReply on the main
    // thread, holding a reference to the menu until then. Tests put one in;
    // without one the application's HTTP manager is asked.
    using NewsFetcher = void (*)(const Vesk::String& url, MenuScene1* menu);
    static void SetNewsFetcher(NewsFetcher fetcher) { s_newsFetcher = fetcher; }

    // The pan factor of a piece; 0 for a component that does not pan.
    float GetPanFactor(const Duv::Component* piece) const;
    const std::vector<std::pair<Vesk::RefPtr<Duv::Component>, float>>& GetParallaxLayers() const
    {
        return m_parallax;
    }

private:
    // Another screen (not a passing notice) stands over the menu.
    bool IsCoveredByScreen() const;
    void ApplyLayout();
    // The main buttons answer their hotkeys (again after each layout).
    void BindMainHotkeys();
    // The server hears the menu is shown, or the connected accounts are checked.
    void TellOnlineState();
    // The settings corner above the landscape, and the pages' content
    // shrunk to a window lower than the design screen.
    void FitPagesToWindow();
    void BuildProfileHolder();
    void UpdateProfileHolder();
    bool OnAccountButton(Duv::Component* sender);
    void SetStatus(const char* key);
    void SetAvatarStatus(int status);
    // The pieces at their places for the page; animated over kPageSeconds.
    void ShowPage(int page, bool animated = false);
    // The layout's sections and entries, stacked in the accordion; the
    // local games' section open.
    void BuildMainMenu();
    void ShowSectionLooks();
    void ShowSectionArrow(Duv::UITextButton& header, bool open);
    void BuildProfileAvatar();
    // On the holder on the profile page, beside the stack on the others.
    void PlaceProfileAvatar(float duration);
    // The profile's picture, colour, name and rank, when any of them changed (or always).
    void RefreshProfileAvatar(bool always);
    // The decoration's pending moves end; it moves to the target from there.
    static void MoveDecoration(Duv::Component* decoration, float x, float y, float scale, float duration,
                               float delay, int32_t curve);
    void ListenToButtons(Duv::Component* component);
    // The tutorial's continue question (a TutorialContinueDialog).
    Vesk::RefPtr<Duv::UIConfirmDialogText> MakeTutorialQuestion(bool autosave);
    // A question in the game's framed window (the continue ones with a close button).
    Vesk::RefPtr<ConfirmDialog> MakeQuestion(const char* name, const char* keyPrefix, const char* textKey, float width,
                                             float height, bool withClose = true);
    // Over every page, centred and scaled to the window; again after a re-layout.
    void ShowQuestion(ConfirmDialog* dialog);
    // A tap on a shown question's button: true when it was answered
    // (a close goes on through the menu's handler).
    bool OnQuestionTap(Duv::Component* component, Vesk::GestureEvent* event);
    void OnContinueAnswer(int answer);
    void OnCancelAdvancedAnswer(int answer);
    void HideContinueQuestions();
    // The tutorial's question, a window that answers with its own events.
    void ShowWindowQuestion(Duv::UIConfirmDialogText* dialog);
    bool OnWindowQuestionAnswered(Duv::Component* sender, const char* eventName);
    void DeleteAutosave(int kind);
    void RefreshButtons();

    Vesk::RefPtr<Duv::Component> m_menuRoot;
    Vesk::RefPtr<Accordion> m_mainMenu;
    Vesk::RefPtr<Avatar> m_profileAvatar;
    // Every entry of the stack with its section's header (none for a header).
    std::vector<std::pair<Duv::Component*, Duv::Component*>> m_sectionOf;
    // Its place beside the stack, in the menu's root.
    float m_avatarHomeX = 0, m_avatarHomeY = 0, m_avatarHomeScale = 1;
    // What the avatar shows of the profile.
    struct AvatarFacts {
        const Duv::Profile* profile = nullptr;
        Vesk::String name;
        int colour = -1, gender = -1, rank = -1;
        bool account = false;
        bool operator==(const AvatarFacts&) const = default;
    } m_avatarFacts;
    // Every panning piece with its factor and its x on the main page.
    std::vector<std::pair<Vesk::RefPtr<Duv::Component>, float>> m_parallax;
    std::vector<float> m_parallaxBaseX;
    int m_unreadNews = 0;
    // The count the news badge shows (0 while it is hidden or fading out).
    int m_newsBadgeShown = 0;
    bool m_newsRequestPending = false;
    // The count request in flight through the HTTP manager, at most one.
    std::unique_ptr<Vesk::HttpRequest> m_newsRequest;
    static void OnNewsRequestDone(Vesk::HttpRequest* request, void* menu);
    void CancelNewsRequest();
    Vesk::RefPtr<Duv::UITextArea> m_newsBadge;
    Vesk::RefPtr<Vesk::BaseScene> m_newsPage;
    static inline NewsFetcher s_newsFetcher = nullptr;
    void AddPiece(Duv::Component* piece, float pan);
    void BuildLandscape();
    int m_page = kMainPage;
    int m_selectedKind = kNoKind;
    Vesk::RefPtr<ConfirmDialog> m_continueDialog;
    Vesk::RefPtr<ConfirmDialog> m_cancelAdvancedDialog;
    Vesk::RefPtr<Duv::UIConfirmDialogText> m_tutorialDialog;
    Vesk::RefPtr<ExitDialog> m_exitDialog;
    void OnExitAnswer(bool confirmed);
    // "online_game": an outdated client is told so, an offline profile goes
    // online again, else the lobby opens.
    void OnOnlineGame();
    void OnGameServicesButton();
    Vesk::RefPtr<Duv::UITextButton> m_gameServicesButton;
    Vesk::RefPtr<Duv::Component> m_languageFlag;
    Vesk::RefPtr<Duv::UITextArea> m_onlineBadge;
    int m_onlineBadgeCount = 0;
    Vesk::RefPtr<Duv::BMLabel> m_tooltip;
    // The settings corner: the Part's size and place, the flag under it.
    void LayOutSettingsPanel();
    void BuildLanguageFlag(Duv::Component* panel);
    void BuildGameServicesButton();
    void BuildTooltipBox();
    void ReplaceProfilesButton();
    // The menu listens to the lobby, the achievements and the language list.
    void ListenToProviders();
    static void Report(const char* code, const std::vector<std::pair<Vesk::String, Vesk::String>>& params = {});
    // The online account's part of the profile page.
    Vesk::RefPtr<Duv::Area> m_accountArea;
    Vesk::RefPtr<Duv::UITextArea> m_accountTitleLabel;
    Vesk::RefPtr<Duv::UITextArea> m_loginLabel;
    Vesk::RefPtr<Duv::UITextArea> m_statusLabel;
    Vesk::RefPtr<Duv::UITextArea> m_rankLabel;
    Vesk::RefPtr<Duv::UITextButton> m_manageAccountButton;
    Vesk::RefPtr<Duv::UITextButton> m_logoutButton;
    Vesk::RefPtr<Duv::UITextButton> m_linkButton;
    Vesk::RefPtr<Duv::UITextButton> m_tapToLoginButton;
    Vesk::RefPtr<Duv::Area> m_loginHintMark;
    // The number of completed achievements not looked at yet, on the
    // achievements button (hidden at 0).
    Vesk::RefPtr<Duv::Area> m_achievementsBadge;
    Vesk::RefPtr<Duv::Area> m_holderSeparator;
    Vesk::RefPtr<Duv::UITextArea> m_achievementsBadgeCount;
    int32_t m_achievementsBadgeShown = -1;
    Vesk::RefPtr<Duv::MoreGamesWindow> m_moreGamesWindow;
    Vesk::RefPtr<CreditsScene> m_credits;
    Vesk::RefPtr<StatisticsScene> m_statisticsScene;
    void BuildMoreGamesButton();
    Vesk::String m_statusKey;
    Vesk::String m_messageKey;
    bool m_refreshProfileHolder = true;
    Vesk::RefPtr<Duv::FriendlistDialog> m_friendsDialog;
    bool m_lobbyAfterLogin = false;
    bool m_consentAfterLink = false;
    Vesk::RefPtr<AchievSyncDialog> m_linkDialog;
    void OnLinkDialogClosed();
    int m_newsPollCounter = 1000;
    Vesk::RefPtr<SimplePopupMessage> m_messagePopup;
    Vesk::RefPtr<Duv::UITextArea> m_settingsBadge;
    int m_settingsBadgeCount = 0;
    Vesk::RefPtr<Vesk::BaseScene> m_webPage;
    Vesk::RefPtr<Vesk::BaseScene> m_loadScene;
    Vesk::RefPtr<ConnectedAccountsDialog> m_accountsDialog;
    void OnConnectedAccountsClosed();
    // The holder grows with what the account part shows.
    void FitProfileHolder();
    // A red count badge: made on first use, then moved onto the parent at (x, y).
    static void PlaceBadge(Vesk::RefPtr<Duv::UITextArea>& badge, const char* name, Duv::Component* parent, float x,
                           float y, int count);
};

}  // namespace Zov
