/*
 * Passes what a running session asks for on to the game object's achievements, statistics,
 * profile, saves, network link and navigation. Most calls look the game up afresh and quietly do
 * nothing, or return false, when it or the service needed is absent. Challenge results instead go
 * through a ChallengesStore created for each call. StoreChallengeMargin leaves a flag that
 * OnChallengeImproved consumes, so the margin has to be stored first. Network listeners are
 * wrapped in adapters owned here, which turn client messages into a type name and a data tree.
 */
#include "game/app/GameObjectServices.h"

#include <algorithm>

#include "framework/app/game/Game.h"
#include "engine/core/File.h"
#include "engine/net/NetMessages.h"
#include "framework/lobby/LobbyData.h"
#include "game/session/online/FinalizeMessage.h"
#include "framework/services/achievements/Achievements.h"
#include "game/app/Game.h"
#include "game/challenges/ChallengesStore.h"
#include "game/screens/profile/GameProfile.h"
#include "game/session/session/GameSession.h"

namespace Zov {

// Keeps the services installed before this object, so that the destructor can put them back.
GameObjectServices::GameObjectServices() { m_previous = SetGameServices(this); }

GameObjectServices::~GameObjectServices()
{
    // If other services were installed in the meantime they stay; restoring here would throw them
    // out.
    if (&GetGameServices() == this) SetGameServices(m_previous);
}

// Null without a game or without achievements, so each caller tests the result before using it.
Duv::Achievements* GameObjectServices::Service()
{
    Duv::Game* game = Duv::Game::Get();
    return game ? game->GetAchievements() : nullptr;
}

void GameObjectServices::IncrementAchievement(const char* name)
{
    // The reference is tested as well: a name that yields no achievement is skipped.
    if (Duv::Achievements* service = Service())
        if (Duv::AchievementRef achievement = service->GetAchievement(name)) achievement->Increment();
}

void GameObjectServices::AdvanceAchievementOnce(const char* name, const Vesk::String& parameter)
{
    if (Duv::Achievements* service = Service())
        if (Duv::AchievementRef achievement = service->GetAchievement(name)) achievement->AdvanceOnce(parameter);
}

void GameObjectServices::ReportAchievementValue(const char* name, int value)
{
    if (Duv::Achievements* service = Service())
        if (Duv::AchievementRef achievement = service->GetAchievement(name)) achievement->ReportValue(value);
}

// Collects progress as pending only; CommitAchievementProgress later applies or clears it. The
// sign picks the call and the amount passed on is positive, so -3 removes 3, while 0 does nothing.
void GameObjectServices::ChangeAchievementCounter(const Vesk::String& name, const Vesk::String& parameter,
                                                  int amount)
{
    Duv::Achievements* service = Service();
    if (!service || amount == 0) return;
    if (amount > 0)
        service->AddPendingProgress(name, parameter, amount);
    else
        service->RemovePendingProgress(name, parameter, -amount);
}

void GameObjectServices::CommitAchievementProgress(bool discard)
{
    Duv::Achievements* service = Service();
    if (!service) return;
    if (discard)
        service->ClearPendingProgress();
    else
        service->ApplyPendingProgress();
}

bool GameObjectServices::HasStatisticsStore() const
{
    Game* game = Game::Get();
    return game && game->GetStatisticsStore();
}

void GameObjectServices::RecordFinishedGame(GameSession& session, const std::vector<Player*>& finalOrder,
                                            const Vesk::String& traceText)
{
    Game* game = Game::Get();
    if (StatisticsStore* store = game ? game->GetStatisticsStore() : nullptr)
        store->StoreFinishedGame(session, finalOrder, traceText);
}

void GameObjectServices::RecordGameResult(bool won)
{
    Game* game = Game::Get();
    // The cast of a null pointer is null, so a missing game, a missing profile and a profile of
    // another type all end here without recording.
    if (auto* profile = dynamic_cast<Profile*>(game ? game->GetCurrentProfile() : nullptr)) profile->RecordGameResult(won);
}

bool GameObjectServices::ShouldAskForRating()
{
    Game* game = Game::Get();
    auto* profile = dynamic_cast<Profile*>(game ? game->GetCurrentProfile() : nullptr);
    return profile && profile->ShouldAskForRating();
}

// Returns -1 when the scenario has no entry among the loaded results. The card set is narrowed to
// eight bits before it is mapped to its challenge set, so it must fit 0 to 255.
int GameObjectServices::GetChallengeMargin(int cardSet, const Vesk::String& scenario) const
{
    Vesk::RefPtr<ChallengesStore> store(new ChallengesStore());
    store->LoadState(uint8_t(ChallengeSetOf(uint8_t(cardSet))));
    for (const ChallengeRef& entry : store->GetResults())
        if (entry->id == scenario) return entry->bestResult;
    return -1;
}

void GameObjectServices::StoreChallengeMargin(int cardSet, const Vesk::String& scenario, int margin)
{
    Vesk::RefPtr<ChallengesStore> store(new ChallengesStore());
    store->set = uint8_t(ChallengeSetOf(uint8_t(cardSet)));
    // A negative return is taken as "no earlier result": -1 sets the flag, an earlier margin of 5
    // clears it. OnChallengeImproved relies on this.
    m_firstFinish = store->RecordResult(scenario, margin) < 0;
}

void GameObjectServices::OnChallengeImproved(int cardSet, const Vesk::String& scenario)
{
    // Works once per first finish. A later improvement of the same challenge stops here and leaves
    // m_justWon and the achievements alone.
    if (!m_firstFinish) return;
    m_firstFinish = false;
    m_justWon = scenario;
    Vesk::RefPtr<ChallengesStore> store(new ChallengesStore());
    // The fresh store starts without this data, so the definitions are loaded before the
    // achievements are evaluated.
    store->LoadDefinitions();
    store->EvaluateAchievements();
}

void GameObjectServices::LoadSavedGame(const Vesk::String& name)
{
    if (Game* game = Game::Get()) game->RequestSavedGameLoad(name);
}

void GameObjectServices::ReportGameEnd(GameSession& session, const std::vector<Player*>& finalOrder, int challengeMargin)
{
    if (Game* game = Game::Get()) game->GetAnalyticsReporter().LogGameEnd(session, finalOrder, challengeMargin);
}

void GameObjectServices::DeletePassAndPlayReload()
{
    if (Game* game = Game::Get()) Vesk::File::Delete(game->GetHotseatReloadPath().CStr());
}

void GameObjectServices::MarkSavedGameFinished(GameSession& session) { session.GetSaver().Finish(); }

// --- the lobby and the network client ---------------------------------------------------------

bool GameObjectServices::FindLobbySession(int sessionId, bool* finished) const
{
    // The finished flag is optional and is written only when the session is found; on false the
    // caller's variable keeps its old value.
    Duv::Game* game = Duv::Game::Get();
    Duv::LobbyData* lobby = game ? game->GetLobbyData() : nullptr;
    Vesk::RefPtr<Duv::MultiplayerSession> session = lobby ? lobby->FindSession(sessionId) : nullptr;
    if (!session) return false;
    if (finished) *finished = session->listKind == Duv::kListFinished;
    return true;
}

bool GameObjectServices::SendNetMessage(ZovFinalizeGameSessionMessage& message)
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::ServerLink* link = game ? game->GetLink() : nullptr;
    if (!link) return false;
    // Carried: a result sent just before a connection drops goes out again after the reconnect.
    Vesk::RefPtr<Vesk::NetMessageConfig> wrapper(new Vesk::NetMessageConfig(-1, 1));
    // The message travels as a generic config: its type name under "messageID" and its content as
    // a tree under "data".
    wrapper->GetBody()->SetString("messageID", message.GetTypeName());
    wrapper->GetBody()->Set("data", message.WriteToConfig().Get());
    return link->SendQuery(wrapper.Get(), nullptr, nullptr, 0);
}

void GameObjectServices::RegisterNetListener(const char* typeName, NetMessageListener* listener, int priority)
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::ServerLink* link = game ? game->GetLink() : nullptr;
    // Without a link nothing is remembered, so the caller has to register again once there is one.
    if (!link || !typeName || !listener) return;
    // One adapter serves a listener for all its message types: registering it under two names
    // makes one entry and two registrations on the link. The link is given the adapter's raw
    // address, which stays valid when the vector grows because the entries are held by unique_ptr.
    NetListener* entry = nullptr;
    for (const auto& kept : m_netListeners)
        if (kept->target == listener) entry = kept.get();
    if (!entry) entry = m_netListeners.emplace_back(std::make_unique<NetListener>(listener)).get();
    link->RegisterListener(typeName, entry, priority);
}

// Drops the listener for all its message types at once. The adapter holds a plain pointer to it,
// so this must be called before the listener is destroyed.
void GameObjectServices::UnregisterNetListener(NetMessageListener* listener)
{
    // Destroying the client's listener takes it off every link.
    std::erase_if(m_netListeners, [listener](const auto& kept) { return kept->target == listener; });
}

bool GameObjectServices::IsConnected() const
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::ServerLink* link = game ? game->GetLink() : nullptr;
    return link && link->IsConnected();
}

bool GameObjectServices::NetListener::OnNetMessage(Vesk::NetMessage* message)
{
    if (!message || !target) return false;
    // Stays null when the message is none of the three kinds below; the target is still called,
    // with the type name and a null tree. The rank answer is tested first so that its update is
    // passed on rather than the whole message.
    Vesk::RefPtr<Vesk::Config> data;
    // The rank update's answer is the update itself.
    if (auto* rank = dynamic_cast<Vesk::ServerUpdateUserRankResponseMessage*>(message)) data = rank->update;
    else if (auto* object = dynamic_cast<Vesk::NetMessageObject*>(message)) data = object->WriteToConfig();
    else if (auto* config = dynamic_cast<Vesk::NetMessageConfig*>(message)) data = config->GetBody();
    return target->OnNetMessage(message->GetTypeName(), data.Get());
}

void GameObjectServices::KeepLoadingScene(bool keep)
{
    Game* game = Game::Get();
    if (!game) return;
    // The game's setting has the opposite sense: keeping the picture means it may not be hidden.
    game->SetCanHideLoadingScene(!keep);
    // A table built before its replay was known gets the picture back over it.
    if (keep) game->RaiseLoadingScene();
}

void GameObjectServices::RestoreLoadingScene()
{
    if (Game* game = Game::Get()) game->RestoreLoadingScene();
}

// Makes a request to the game for each target except ChallengeResult. There is no default case, so
// a new target without its own line here would leave the player where he is.
void GameObjectServices::LeaveGame(LeaveTarget target)
{
    Game* game = Game::Get();
    if (!game) return;
    switch (target) {
    case LeaveTarget::MainMenu: game->RequestMainMenu(); break;
    case LeaveTarget::OnlineLobby: game->RequestOnlineLobby(); break;
    case LeaveTarget::Challenges: game->RequestOriginalChallenges(); break;
    case LeaveTarget::ChallengesExpansion: game->RequestExpansionChallenges(); break;
    case LeaveTarget::ChallengesMix: game->RequestMixedChallenges(); break;
    case LeaveTarget::ChallengeResult: break;  // the end-of-game state shows it itself
    }
}

}  // namespace Zov
