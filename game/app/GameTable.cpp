/*
 * Joins the table of a running game to the game object. GameTable installs hooks for the session,
 * the card texts, the challenge definitions and the card labels; when a session asks for its
 * table, the hook gives it the launcher, which works through the GameTableHost. The host passes
 * the table's and pause menu's calls on to the game object, picking the profile or the options as
 * the place of a setting. Ways out of a game are requests to the game object, made after the
 * session's own closing steps. The hooks point into the GameTable, so its destructor takes them
 * out again.
 */
#include "game/app/GameTable.h"

#include <string>
#include <string_view>

#include "engine/app/options/Options.h"
#include "engine/core/MissingNames.h"
#include "game/rules/cards/CardTexts.h"
#include "engine/net/OnlineAccount.h"
#include "game/rules/player/Player.h"
#include "game/session/session/ColonisationDialogs.h"
#include "game/session/session/GameSession.h"
#include "game/app/Game.h"
#include "game/challenges/ChallengesStore.h"
#include "game/context/DebugTools.h"
#include "game/screens/profile/GameProfile.h"
#include "game/screens/lobby/ZovSessionDetail.h"
#include "game/screens/settings/SettingsScene.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

void GameTableHost::PlayMusic(int track, bool force) { m_game.PlayMusic(track, force); }

void GameTableHost::PlaySound(const char* name)
{
    Sounds* sounds = Sounds::Get();
    if (!sounds || !name) return;
    // The session names three moments by their own words; the rest are the
    // sound table's names.
    const std::string_view word(name);
    if (word == "new_turn") {
        sounds->PlayNewTurnSound();
    } else if (word == "food") {
        sounds->PlayProduceFoodSound();
    } else if (word == "resources") {
        // The resources sound depends on whose turn it is; without a session the sound table gets
        // a null player.
        Vesk::RefPtr<GameSession> session = m_game.GetSession();
        sounds->PlayProduceResourcesSound(session ? session->GetTurnPlayer() : nullptr);
    } else {
        sounds->Play(name);
    }
}

void GameTableHost::ReportAnalytics(const char* event, const std::vector<std::pair<const char*, Vesk::String>>& params)
{
    AnalyticsReporter::Params kept;
    // The keys arrive as plain character pointers and are turned into strings for the report;
    // order and duplicates are kept.
    for (const auto& [key, value] : params) kept.emplace_back(Vesk::String(key), value);
    m_game.GetAnalyticsReporter().Report(event, kept);
}

Vesk::String GameTableHost::GetGameString(const char* key)
{
    return Vesk::TextOrKey(m_game.GetGameStrings().Get(), key);
}

// Profile settings are recognised first, and the options answer for the remaining keys. A null key
// gives the default.
int GameTableHost::GetUserSetting(const char* key, int defaultValue) const
{
    if (!key) return defaultValue;
    const std::string name = key;
    // A search limited to position 0 is a prefix test. An unknown name with this prefix gives the
    // default and is not looked up in the options.
    if (name.rfind("turn_replay_", 0) == 0) {
        const auto* profile = dynamic_cast<const Profile*>(m_game.GetCurrentProfile());
        if (!profile) return defaultValue;
        if (name == "turn_replay_ai") return profile->GetTurnReplayAI();
        if (name == "turn_replay_async") return profile->GetTurnReplayAsync();
        if (name == "turn_replay_live") return profile->GetTurnReplayLive();
        if (name == "turn_replay_hotseat") return profile->GetTurnReplayHotseat();
        return defaultValue;
    }
    if (name == kLastColonisationDigitalSetting) {
        // The cast fails for a missing profile as well as for one of another class, and both give
        // the default. A stored flag comes back as 1 or 0.
        const auto* profile = dynamic_cast<const Profile*>(m_game.GetCurrentProfile());
        return profile ? int(profile->GetLastColonisationDigital()) : defaultValue;
    }
    const Vesk::Options* options = m_game.GetOptions();
    return options ? options->GetInt(key, defaultValue) : defaultValue;
}

void GameTableHost::SetUserSetting(const char* key, int value)
{
    // The colonisation rules last used belong to the player's profile.
    if (key && std::string(key) == kLastColonisationDigitalSetting) {
        // Any non-zero value is kept as true, so 5 reads back as 1. Without a profile the value is
        // dropped rather than written to the options, where GetUserSetting would not look for it.
        if (auto* profile = dynamic_cast<Profile*>(m_game.GetCurrentProfile())) profile->SetLastColonisationDigital(value != 0);
        return;
    }
    Vesk::Options* options = m_game.GetOptions();
    if (!key || !options) return;
    options->SetInt(key, value);
    // Saved with each change, so a setting made during a game does not wait for a later save.
    options->Save();
}

// Gives up the running game for good: the resignation is recorded and the autosave discarded while
// the session is at hand. The main menu is requested even when there is no session.
void GameTableHost::AbandonSinglePlayerGame()
{
    if (Vesk::RefPtr<GameSession> session = m_game.GetSession()) {
        // The store is null while it belongs to a profile other than the active one; then no
        // resignation is recorded.
        if (StatisticsStore* store = m_game.GetStatisticsStore()) store->ResignCurrent(*session);
        m_game.DiscardAutosave(*session);
    }
    m_game.RequestMainMenu();
}

void GameTableHost::SubmitRankScore(int64_t value) { m_game.SubmitRankScore(value); }

// The drop message needs both the session's id and the local player's user id, so it is left out
// if either is missing. The lobby is requested in any case.
void GameTableHost::AbandonOnlineGame()
{
    Vesk::RefPtr<GameSession> session = m_game.GetSession();
    Player* local = session ? session->GetLocalGamePlayer() : nullptr;
    if (session && local) m_game.SendUserDroppedGame(session->GetSessionId(), local->GetUserId());
    // The lobby refreshes for the user who left (and shows no out-of-time notice for him).
    if (Duv::LobbyData* lobby = m_game.GetLobbyData()) lobby->userLeft = true;
    m_game.RequestOnlineLobby();
}

// There is no default branch, so a value outside the listed destinations does nothing.
void GameTableHost::RequestNavigation(Destination where)
{
    switch (where) {
        case MainMenu: m_game.RequestMainMenu(); break;
        case OnlineLobby: m_game.RequestOnlineLobby(); break;
        case OriginalChallenges: m_game.RequestOriginalChallenges(); break;
        case ExpansionChallenges: m_game.RequestExpansionChallenges(); break;
        case MixedChallenges: m_game.RequestMixedChallenges(); break;
        case LastSinglePlayerGame: m_game.RequestSinglePlayerContinuation(); break;
        case ChallengeGame: m_game.RequestChallengeContinuation(); break;
    }
}

std::vector<TutorialChapterEntry> GameTableHost::GetTutorialChapters() const { return m_game.GetTutorialChapters(); }

// Returns 0 when there is no session or the session is not a tutorial.
int GameTableHost::GetCurrentTutorialChapter() const
{
    Vesk::RefPtr<GameSession> session = m_game.GetSession();
    SessionTutorial* tutorial = session ? session->GetTutorial() : nullptr;
    return tutorial ? tutorial->GetChapter() : 0;
}

void GameTableHost::StartTutorialChapter(int chapter) { m_game.RequestTutorialChapter(chapter); }

Vesk::String GameTableHost::GetRulebookPath() const { return m_game.GetRulebookPath(); }

Vesk::String GameTableHost::GetNewestSave() const
{
    // The running online game and the tutorial keep their own autosaves.
    Vesk::String newest = FindNewestLocalEventsFile(m_game.GetSaveFolder());
    return newest.ToLower();
}

// The card set is first mapped to its challenge set, whose state is then loaded through a store
// made for this call. The number is cut to eight bits, so it must lie within 0 to 255; 256 would
// be taken as 0.
Vesk::String GameTableHost::GetChallengeSave(int cardSet) const
{
    Vesk::RefPtr<ChallengesStore> store(new ChallengesStore());
    return store->LoadState(uint8_t(ChallengeSetOf(uint8_t(cardSet))));
}

float GameTableHost::GetUiScale() const { return m_game.GetUIScale(); }

void GameTableHost::ShowFriendsButton() { m_game.ShowFriendListButton(true); }

// Without an active online account there is nobody to report for, and nothing is sent.
void GameTableHost::ReportLocalGamePlaying()
{
    if (m_game.GetActiveOnlineAccount()) m_game.SendClientOnlineState(2);
}

// All three must hold: the friend list is enabled, it has been made, and an online account is
// active.
bool GameTableHost::HasFriendsButton() const
{
    return m_game.friendListEnabled && m_game.GetFriendList() && m_game.GetActiveOnlineAccount();
}

void GameTableHost::ShowOptions()
{
    // Made once per table and kept on the stack; the pause screen sleeps
    // under it.
    if (!m_optionsScene || m_game.GetSceneIndex(m_optionsScene) == Vesk::kNoSceneIndex) {
        auto* settings = new SettingsScene(false);
        // This reference can outlast the scene's place on the stack. That is why the test above
        // also asks for the scene's index: a scene that was removed is replaced by a new one.
        m_optionsScene = settings;
        settings->SetOwner(m_game.FindScene(kPauseSceneTypeName));
        m_game.PushScene(m_optionsScene);
    }
    // The cast needs no check, because the member is assigned nowhere but above, from a
    // SettingsScene.
    static_cast<SettingsScene*>(m_optionsScene.Get())->SetShown(true, false);
}

void GameTableHost::ShowChatLine(Vesk::BaseEvent* chat) { m_game.ShowChatLine(chat); }

void GameTableHost::AddChatNotice(const Vesk::String& text) { m_game.AddChatSystemLine(text); }

bool GameTableHost::AllowsEditing() const
{
    return m_game.GetDebugConsole() != nullptr && m_game.IsValueEditingEnabled();
}

// Unlike AllowsEditing, this does not ask whether editing is on, or the toggle could not be used
// to turn it on. It asks for debug mode and the built-in debug tools instead.
bool GameTableHost::OffersValueEditing() const
{
    return kDebugTools && m_game.GetDebugConsole() != nullptr && m_game.IsDebug();
}

bool GameTableHost::IsValueEditingEnabled() const { return m_game.IsValueEditingEnabled(); }

void GameTableHost::SetValueEditingEnabled(bool on) { m_game.SetValueEditingEnabled(on); }

Vesk::String GameTableHost::GetLanguage() const { return m_game.GetLanguage(); }

Vesk::String GameTableHost::GetTooltip(const char* key) const
{
    return Vesk::TextOrKey(m_game.GetStringTable("tooltips").Get(), key);
}

// Returns 0 when no account is signed in, so callers must not take 0 for a user.
int32_t GameTableHost::GetSignedInUserId() const
{
    const Vesk::OnlineAccount* account = m_game.GetSignedInAccount();
    return account ? account->userId : 0;
}

// The hooks capture the game and this object by address, so the game must outlive the table and
// the table must stay where it is. The launcher takes the host's address, which is why the host is
// declared before it.
GameTable::GameTable(Game& game)
    : m_host(game),
      m_cardTexts(std::make_unique<StringTableCardTexts>(
          [&game](const char* table) { return game.GetStringTable(Vesk::String(table)).Get(); }))
{
    // The session asks the launcher for its table once its set-up starts.
    Game::SetTableAttacher([this](GameSession& session) { session.SetPresenter(&m_launcher); });
    // Card faces read their names and texts from the game's tables and draw
    // them in the game's text styles.
    SetCardTextSource(m_cardTexts.get());
    SetChallengeDefinitions(&m_challengePictures);
    // The maker captures nothing and keeps no reference to the label, which passes to whoever
    // asked for it.
    faceart::SetLabelMaker([](int style) -> Duv::BMLabel* {
        auto* label = new Label;
        label->SetStyle(style);
        return label;
    });
}

GameTable::~GameTable()
{
    // The attacher and the label maker are cleared without a check, so a second GameTable alive at
    // the same time would lose its own.
    Game::SetTableAttacher(nullptr);
    faceart::SetLabelMaker(nullptr);
    // The card texts and the challenge definitions are withdrawn just when they are still this
    // object's, so a source set by someone else in the meantime stays. This happens before the
    // members they point to are destroyed.
    if (GetCardTextSource() == m_cardTexts.get()) SetCardTextSource(nullptr);
    if (GetChallengeDefinitions() == &m_challengePictures) SetChallengeDefinitions(nullptr);
}

Vesk::RefPtr<Duv::SessionDetail> GameTableHost::MakeSessionDetail(PauseScene& scene, Duv::LobbyData* lobby,
                                                                 Duv::MultiplayerSession* session)
{
    return new ZovSessionDetail(&scene, lobby, session);
}

}  // namespace Zov
