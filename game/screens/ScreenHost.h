#pragma once
// What the screens (main menu, set-up, profiles, settings, lobby) need of
// the program's game object beyond the framework's (`Duv::Game`, which they
// reach through `Duv::Game::Get()`): the game's own navigation, profiles,
// texts, saves, sound and display settings and the start of a local game.
// The game object implements it; the screens never name the game object.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/services/profiles/Profiles.h"
#include "game/table/dialogs/TutorialChapters.h"

namespace Vesk {
class BaseScene;
class OnlineAccount;
}  // namespace Vesk

namespace Duv {
class LinkScreenServices;
class Scene;
class StringManager;
}  // namespace Duv

namespace Zov {

class GameSession;
class SessionConfig;
class StatisticsStore;

// The game's announcements, by their durations.
inline constexpr int32_t kMessageMs = 3000;
inline constexpr int32_t kOutdatedClientMessageMs = 10000;
// Notices of two sentences (an unchecked save, a save that failed).
inline constexpr int32_t kLongMessageMs = 8000;

class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    // The running game object's, or null (none, or one without the screens).
    static ScreenHost* Get();

    // Makes the scenes the game object switches to; the screens register
    // theirs (a missing one leaves its navigation doing nothing).
    using SceneMaker = std::function<Vesk::BaseScene*()>;
    enum SceneKind {
        kMainMenuScene,
        kOnlineLobbyScene,
        kProfileScene,
        kSettingsScene,
        kSetupScene,
        kAchievementsScene,
        kChallengesScene,
        kSceneKinds
    };
    static void SetSceneMaker(SceneKind kind, SceneMaker maker);
    static Vesk::BaseScene* MakeScene(SceneKind kind);
    static bool HasSceneMaker(SceneKind kind);
    // Starts the tutorial at a chapter (1: a new tutorial); the game's
    // screens register the starter (none: nothing starts).
    using TutorialStarter = std::function<void(int chapter)>;
    static void SetTutorialStarter(TutorialStarter starter);
    static bool HasTutorialStarter();
    static void StartTutorial(int chapter);

    // --- navigation, carried out by the next frame ---
    virtual void RequestMainMenu() = 0;
    virtual void RequestOnlineLobby() = 0;

    // --- profiles ---
    virtual Duv::Profiles* GetProfiles() const = 0;
    virtual Duv::Profile* GetCurrentProfile() const = 0;
    // "" without a current profile.
    virtual Vesk::String GetCurrentProfileName() const = 0;

    // --- texts and notices ---
    virtual Vesk::RefPtr<Duv::StringManager> GetCommonStrings() = 0;
    // A common-table text with its placeholders filled by the arguments,
    // which are escaped first (they come from outside).
    virtual Vesk::String CommonText(const char* key, const std::vector<Vesk::String>& args = {}) = 0;
    virtual void ShowMessage(const Vesk::String& text, int32_t durationMs) = 0;
    virtual Vesk::String GetVersionLabel() const = 0;
    virtual Vesk::String GetRulebookPath() const = 0;
    virtual Vesk::String GetPrivacyPolicyUrl() const = 0;

    // --- online account ---
    // A page of the account service ("/profile/"); https only, else "".
    virtual Vesk::String GetAccountServicePage(const char* path) const = 0;
    // The active profile's account, else the connected link's; null when none.
    virtual Vesk::OnlineAccount* GetSignedInAccount() const = 0;
    // Signs in with the account service's "create" action.
    virtual void CreateOnlineAccount(Vesk::OnlineAccount* account) = 0;
    // The current profile's picture, gender and colour, where they differ
    // from the signed-in account's, to the account and the server; false
    // when nothing was sent.
    virtual bool SendProfileUpdate() { return false; }
    // The lobby screens' chat and login search over the current link.
    virtual Duv::LinkScreenServices* GetLobbyScreenServices() = 0;
    // The friends button over the menu, when the program has a friends list.
    virtual void ShowFriendsButton() = 0;
    // The friends button goes while a chat of the screen below is shown.
    virtual void SetFriendsButtonShown(bool shown) = 0;
    // The one-time notice about the chat, shown in the scene the first time
    // the lobby chat is used in a language whose players need it.
    virtual void ShowChatNotice(Duv::Scene* scene) = 0;

    // --- usage events ---
    // A usage event of the screens: a short code and its parameters.
    using UsageParams = std::vector<std::pair<Vesk::String, Vesk::String>>;
    virtual void ReportUsage(const char* code, const UsageParams& params = {}) = 0;
    // The player's answer in the consent window: usage events are kept and
    // sent only after a yes; a no deletes the kept ones.
    virtual void SetUsageConsent(bool given) = 0;
    virtual bool HasUsageConsent() const = 0;

    // --- music, sound, language and display ---
    virtual void PlayMusic(int track, bool force) = 0;
    virtual void SetMusicVolume(float volume, bool save) = 0;
    virtual void SaveSoundVolume(float volume, bool save) = 0;
    virtual void SetLanguage(const Vesk::String& languageCode) = 0;
    // A font of an installed language pack joins the text fonts.
    virtual void AddLanguageFont(const Vesk::String& language, const Vesk::String& font, int32_t offset) = 0;
    virtual Vesk::String GetLanguage() const = 0;
    // Every scene laid out again for the current UI scale.
    virtual void RescaleScenes() = 0;
    // The settings mark a change they make, so the resize asks to keep it.
    virtual void SetUserResolutionChange(bool on) = 0;

    // --- saved and new games ---
    // "" without a current profile, where profiles are kept; else the
    // autosave of that kind, ".events" or its descriptor.
    virtual Vesk::String GetSaveFileName(int gameKind, bool eventsFile) const = 0;
    virtual Vesk::String GetHotseatReloadPath() const = 0;
    // More than 50 events per configured player.
    virtual bool IsAutosaveAdvanced(int gameKind) = 0;
    // The local game kind the setup opens for (0 hot seat, 1 custom game).
    virtual void SetSetupKind(int kind) = 0;
    virtual int GetSetupKind() const = 0;
    // Starts a new game from a set-up record, made current at once.
    virtual Vesk::RefPtr<GameSession> StartGame(SessionConfig* config) = 0;
    // The saved games' folder.
    virtual Vesk::String GetSaveFolder() const = 0;
    // The current profile's statistics; null without one.
    virtual StatisticsStore* GetStatisticsStore() = 0;
    // The tutorial from a chapter: the chapter's save (2 to 10) copied over
    // the tutorial's autosave and continued, or a new tutorial game (chapter
    // 1, or a chapter never reached). False, with the autosave as it was and
    // the failure shown, when the copy could not be made.
    virtual bool StartTutorialChapter(int chapter) = 0;
    // The tutorial's chapters, open or not (the main menu's chapter list).
    virtual std::vector<TutorialChapterEntry> GetTutorialChapters() const { return {}; }
};

}  // namespace Zov
