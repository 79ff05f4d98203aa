// The game object: construction, start-up, the frame and the deferred
// navigation between the top-level scenes.
#include "game/app/Game.h"
#include "engine/net/AccountMessages.h"
#include "game/app/ResolutionChangedDialog.h"

#include "game/context/DebugTools.h"
#include "game/challenges/ChallengesStore.h"
#include "game/screens/challenges/ChallengesScene.h"

#include <array>
#include <cstring>

#include "engine/app/input/GestureRouter.h"
#include "engine/app/render/Texture.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/File.h"
#include "engine/net/AccountMessages.h"
#include "framework/services/social/GameSocialServices.h"
#include "framework/session/EventSaver.h"
#include "game/session/events/GameEventFactory.h"
#include "game/session/online/GameMessageFactory.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/SessionEnums.h"
#include "game/screens/Screens.h"
#include "game/screens/profile/GameProfile.h"
#include "game/app/FriendButton.h"
#include "game/app/GameTable.h"
#include "game/app/PreLoadingScene.h"
#include "game/screens/profile/GameProfile.h"
#include "game/table/widgets/Sounds.h"
#include "game/table/widgets/Web.h"
#include "game/screens/GameComponentsLoader.h"
#include "game/table/widgets/LoadingScene.h"
#include "game/rules/player/Player.h"
#include "platform/s3eTimer.h"

namespace Zov {

namespace {

// A created profile is told by its sex and colour, a newly active one by
// its code alone: never by its name.
void ReportProfile(const char* code, const Duv::Profile& profile)
{
    Game* game = Game::Get();
    if (!game) return;
    if (std::strcmp(code, "PRCRE") == 0)
        game->GetAnalyticsReporter().LogProfile(code, profile.GetGender(), profile.GetFavouriteColour());
    else
        game->GetAnalyticsReporter().Report(code);
}

Game::TableAttacher& Attacher()
{
    static Game::TableAttacher attacher;
    return attacher;
}

}  // namespace

void Game::SetTableAttacher(TableAttacher attacher) { Attacher() = std::move(attacher); }

void Game::AttachTable(GameSession& session)
{
    // Hints and the game log read their texts from the loaded tables.
    session.SetStringTables(GetGameStrings().Get(), GetCommonStrings().Get());
    // The developer tools' edits are taken only in a run with debugging enabled
    // (the session also refuses them online and at a hot seat).
    session.SetDebugEditsAllowed(kDebugTools && GetDebugConsole() != nullptr);
    if (Attacher()) Attacher()(session);
}

Game::Game()
{
    RegisterGameScreens();
    // Description files name the game's own classes ("ZOVLabel").
    RegisterGameComponentClasses();
    m_table = std::make_unique<GameTable>(*this);
    SetShellServices(&m_profileShell);
    m_context.SetCardDatabase(&m_cards);
    m_previousContext = GameContext::SetCurrent(&m_context);
    // Saving after every event must never hold a frame up.
    m_previousBackgroundSaving = Duv::EventSaver::GetBackgroundWritingDefault();
    Duv::EventSaver::SetBackgroundWritingDefault(true);
}

Game::~Game()
{
    Web::SetCloseLogger(nullptr);
    // The sessions go first: they reach the context and the card database.
    FlushSaves();
    ReleaseAll();
    m_statistics.Reset();
    m_table.reset();
    m_sounds.reset();
    m_friendList.Reset();
    m_resolutionDialog.Reset();
    SetProfiles(nullptr);
    Duv::EventSaver::SetBackgroundWritingDefault(m_previousBackgroundSaving);
    if (GameContext::GetCurrent() == &m_context) GameContext::SetCurrent(m_previousContext);
}

Game* Game::Get() { return dynamic_cast<Game*>(Duv::Game::Get()); }

Vesk::Random& Game::GetRandom(int which)
{
    return which == 1 ? m_context.GetOpponentRandom() : m_context.GetRandom();
}

void Game::CreateEventFactory() { SetEventFactory(new EventFactory()); }

Vesk::RefPtr<Duv::MessageFactory> Game::CreateMessageFactory() { return new MessageFactory(); }

bool Game::Init()
{
    if (!Duv::Game::Init()) return false;
    // An account made through a message reports its result to the game.
    if (Vesk::ServerLink* link = GetLink()) link->RegisterListener(Vesk::kCreateUserResponseTypeName, this, 0);
    m_analyticsReporter.SetSink(GetAnalytics());
    if (!m_usageSink)
        m_usageSink = [this](const char* code, const UsageParams& params) { m_analyticsReporter.Report(code, params); };
    if (!Vesk::File::Exists(Duv::kSocialFirstRunMarker)) m_analyticsReporter.LogFirstLaunch();
    // A closed page of the score, the news or the rulebook is told too.
    Web::SetCloseLogger([](const Vesk::String& url, const Vesk::String& newsHost) {
        if (Game* game = Game::Get())
            for (const char* code : AnalyticsReporter::WebPageClosedCodes(url, newsHost)) game->ReportUsage(code);
    });
    Profiles::SetReport(&ReportProfile);
    // A new touch is not taken while another is active.
    if (Vesk::GestureRouter* router = Vesk::GetGestureRouter()) router->SetSingleTouch(true);

    Vesk::RefPtr<Vesk::VirtualScreen> screen(new Vesk::VirtualScreen);
    screen->Layout(2048, 1536, Vesk::kFitStretch, Vesk::kAlignTopLeft, Vesk::kAdaptHeight);
    screen->SetResizeCallback(&Game::OnResize, this);
    SetVirtualScreen(screen);
    ApplyScreenTransform();
    m_uiScaleFactor = float(screen->GetDesignHeight()) / 1536.0f;

    ApplyWindowSettings();
    if (!Sounds::Get()) {
        m_sounds = std::make_unique<Sounds>();
        m_sounds->SetTurnNotificationSource([this] {
            const auto* profile = dynamic_cast<const Profile*>(GetCurrentProfile());
            return profile ? int(profile->GetTurnNotification()) : int(kNotifyLoud);
        });
    }
    // The splash's picture and the number font's page decode on the workers
    // while the rest starts and the frame loop waits for its first frame.
    PreLoadingScene::RequestSplashPicture();
    CreateLoadingScene();
    ChangeLanguage(GetLanguage());
    {
        Vesk::Texture::DecodeInBackgroundScope inBackground;
        LoadCommonFontsAndAtlases();
    }
    ShowPreloadingScene();
    return true;
}

bool Game::Update(float elapsedMs)
{
    // The keep-or-revert question follows the last of a series of resizes.
    const int64_t now = int64_t(s3eTimerGetMs());
    CheckUserModeChangeWithoutResize();
    if (m_resolutionCheckDue || (m_lastResizeAt > 1000 && now > m_lastResizeAt + 700)) {
        m_resolutionCheckDue = false;
        m_lastResizeAt = 0;
        if (m_skipNextResolutionCheck)
            m_skipNextResolutionCheck = false;
        else
            ShowResolutionChangedDialog();
    }
    UpdateCapture();
    if (m_navigation != kNavigateNone) {
        const int32_t code = m_navigation;
        m_navigation = kNavigateNone;
        NavigateTo(code);
    }
    if (!m_pendingLoad.IsEmpty()) {
        const Vesk::String name = m_pendingLoad;
        m_pendingLoad = "";
        ContinueSavedGame(name);
    }
    // The writer thread keeps the autosave up to date without the frame
    // waiting for the disk, also when a turn ends.
    if (Vesk::RefPtr<GameSession> session = GetSession()) TellSaveFailure(*session);
    FollowGameChat();
    UpdateStatistics(elapsedMs);
    const bool go = Duv::Game::Update(elapsedMs);
    // The session's states ran; its queued events are delivered now, as in
    // every headless run of a game.
    if (Vesk::RefPtr<GameSession> session = GetSession()) session->DrainEvents(elapsedMs * GetTimeScale());
    return go;
}

void Game::Shutdown()
{
    FlushSaves();
    Duv::Game::Shutdown();
}

void Game::RemoveReconnectScene()
{
    Duv::Game::RemoveReconnectScene();
    m_navigation = kNavigateMainMenu;
}

void Game::CreateLoadingScene()
{
    m_loadingScene = new LoadingScene();
    SetLoadingScene(m_loadingScene.Get());
}

void Game::RestoreLoadingScene() { SetLoadingScene(m_loadingScene.Get()); }

void Game::ShowLoadingScene(int32_t)
{
    Vesk::RefPtr<LoadingScene> scene(new LoadingScene());
    PushScene(scene.Get());
}

void Game::ShowPreloadingScene()
{
    Vesk::RefPtr<PreLoadingScene> scene(new PreLoadingScene());
    SetRootScene(scene);
}

Vesk::RefPtr<GameSession> Game::GetSession() const
{
    Vesk::GameSession* session = BaseGame::GetCurrentSession();
    auto* event = dynamic_cast<Duv::EventSession*>(session);
    if (!event || !event->IsKindOf(kGameSessionTypeName)) return nullptr;
    return static_cast<GameSession*>(event);
}

void Game::ReleaseSession()
{
    if (Vesk::RefPtr<GameSession> session = GetSession()) {
        session->GetSaver().Flush();
        TellSaveFailure(*session);
        session->Deactivate();
    }
    SetEventSession(nullptr, true);
    m_saveFailureTold = false;
    // A game left while it replayed keeps no loading picture over what follows.
    m_canHideLoadingScene = true;
}

void Game::NavigateTo(int32_t code)
{
    if (code == kNavigateNone) return;
    if (code == kNavigateTutorialChapter) {
        StartTutorialChapter(m_requestedChapter);
        return;
    }
    if (code == kNavigateSinglePlayerContinuation) {
        // The running game stays until the saved one has loaded.
        LoadSavedSession(Vesk::String("autosave") + GetGameKindName(GameSession::kSinglePlayer));
        return;
    }
    if (code == kNavigateChallengeContinuation) {
        // The challenge in progress of the running game's set: its saved game is named after it.
        Vesk::RefPtr<GameSession> session = GetSession();
        const SessionConfig* config = session ? session->GetSessionConfig() : nullptr;
        Vesk::RefPtr<ChallengesStore> store(new ChallengesStore());
        const Vesk::String active = store->LoadState(uint8_t(ChallengeSetOf(config ? config->cardSet : 0)));
        if (!active.IsEmpty()) LoadSavedSession(active);
        return;
    }
    ReleaseSession();
    switch (code) {
    case kNavigateMainMenu:
        if (Vesk::BaseScene* scene = MakeScene(kMainMenuScene)) SetRootScene(scene);
        break;
    case kNavigateOnlineLobby:
        if (Vesk::BaseScene* scene = MakeScene(kOnlineLobbyScene)) SetRootScene(scene);
        break;
    case kNavigateOriginalChallenges:
    case kNavigateExpansionChallenges:
    case kNavigateMixedChallenges:
        // The book opens on the set of the challenge game being left.
        ChallengesScene::SetOpeningSet(code == kNavigateExpansionChallenges ? 2 : code == kNavigateMixedChallenges ? 3 : 0);
        if (Vesk::BaseScene* scene = MakeScene(kChallengesScene)) SetRootScene(scene);
        break;
    default:
        break;
    }
}

}  // namespace Zov

namespace Zov {

void Game::SetUsageConsent(bool given)
{
    GetAnalyticsTracker().SetConsent(given);
}

bool Game::HasUsageConsent() const { return const_cast<Game*>(this)->GetAnalyticsTracker().HasConsent(); }

}  // namespace Zov
