/*
 * Ties one game together: it owns the table model, the environment and the recorder, and links
 * them to the rules code, which reaches the session through global slots. SetConfig and
 * SetSessionInfo supply the settings, CreateTable builds the table, and Activate fills the slots
 * until Deactivate empties them. Events arrive through ApplyEvent and drive the framework's state
 * machine; state changes come back through OnStateChanged, which refreshes the presenter except
 * during a replay. Queries about phases, players and tactics read the current state, the seat list
 * and the table, and mostly answer null, false or an empty list when those are absent.
 */
#include "game/session/session/GameSession.h"
#include "game/session/session/GameServices.h"

#include <algorithm>

#include "engine/app/scene/BaseScene.h"
#include "engine/core/Config.h"
#include "engine/session/EventManager.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/session/OpponentHooks.h"
#include "game/rules/player/PlayerTable.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/context/GameContext.h"
#include "game/session/session/SessionEnums.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/session/SessionEnvironment.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/EventEvaluation.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/ShowInfoDialogState.h"
#include "game/tablemodel/PlayerTableAdapter.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

const char kGameSessionTypeName[] = "GameSession";

namespace {

Player* AsGamePlayer(Vesk::Player* player) { return dynamic_cast<Player*>(player); }

// The players' window onto the table: a tactic a player lays out joins his
// waiting tactics through the session.
class SessionPlayerTable : public PlayerTableAdapter {
public:
    SessionPlayerTable(TableModel& table, GameSession& session) : PlayerTableAdapter(table), m_session(session) {}
    void AddSharedTactic(int seat, CardInstance* card) override
    {
        // A negative seat stands for the common tactics, which the plain adapter handles. Other
        // seats go through AddWaitingTactic, which ignores a seat outside the table.
        if (seat < 0) PlayerTableAdapter::AddSharedTactic(seat, card);
        else m_session.AddWaitingTactic(m_session.GetPlayerAt(seat), card);
    }

private:
    GameSession& m_session;
};

}  // namespace

// The context is the one passed in, else the current one, else one the session creates and owns.
// The presenter starts as the null presenter and SetPresenter keeps that rule, so m_presenter is
// used without null checks.
GameSession::GameSession(GameContext* context)
    : m_context(context ? context : GameContext::GetCurrent()), m_presenter(&GetNullPresenter())
{
    if (!m_context) {
        m_ownContext = std::make_unique<GameContext>();
        m_context = m_ownContext.get();
    }
    m_trace = new GameTrace();
    m_environment = std::make_unique<SessionEnvironment>(*this);
    m_recorder = std::make_unique<SessionTableRecorder>(*this);
}

Vesk::BaseScene* GameSession::GetCardListScene() const { return m_cardListScene.Get(); }

void GameSession::SetCardListScene(Vesk::BaseScene* scene) { m_cardListScene = scene; }

Vesk::BaseScene* GameSession::GetEditValuesScene() const { return m_editValuesScene.Get(); }

void GameSession::SetEditValuesScene(Vesk::BaseScene* scene) { m_editValuesScene = scene; }

GameSession::~GameSession()
{
    // Comes first because Deactivate compares the global slots with the environment and the table
    // adapter, which must still exist, and uses the table and the context as well.
    Deactivate();
    m_cardListScene.Reset();
    m_editValuesScene.Reset();
    // The states and the held-back events go before the table and the
    // environments they reach.
    m_suspended.clear();
    m_previousState.Reset();
    m_currentState.Reset();
    m_pendingEvents.clear();
    m_redoEvents.clear();
    // The table was given plain pointers to the recorder and the environment, which this session
    // owns, so it is detached before they are destroyed.
    if (m_table) {
        m_table->SetRecorder(nullptr);
        m_table->SetHost(nullptr);
    }
}

Vesk::RefPtr<GameSession> GameSession::GetCurrentGame()
{
    Vesk::RefPtr<Duv::EventSession> session = Duv::EventSession::GetCurrent();
    // A running session of another kind gives null, so the cast below is made only for a
    // GameSession. The returned reference keeps the session alive for the caller.
    if (!session || !session->IsKindOf(kGameSessionTypeName)) return nullptr;
    return static_cast<GameSession*>(session.Get());
}

bool GameSession::IsKindOf(const char* typeName) const
{
    // The first comparison is by address, not by text, so it matches when the caller passes the
    // kGameSessionTypeName constant itself; other names are left to the base class.
    return typeName == kGameSessionTypeName || Duv::EventSession::IsKindOf(typeName);
}

// --- the framework's slots -------------------------------------------------------------

bool GameSession::Update(float dt)
{
    Duv::EventSession::Update(dt);
    RunOpponentFrameHook();
    if (m_tutorial) {
        // Held: the tutorial's update may end the session's hold on it.
        Vesk::RefPtr<SessionTutorial> tutorial(m_tutorial);
        tutorial->Update(dt);
        // Checked again because the update may have dropped the tutorial. It is released before
        // RefreshTable, which would otherwise still call its OnTableRefreshed.
        if (m_tutorial && m_tutorial->IsEnding()) {
            m_tutorial.Reset();
            RefreshTable();
        }
    }
    return true;
}

void GameSession::ApplyEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    if (!event) return;
    // The copy of a held-back event coming back is counted and saved like
    // any event but not handed to the state again: its effect is on the
    // board already.
    const bool previous = m_arrivingIsHeldBack;
    m_arrivingIsHeldBack = TakeReturningEvent(event.Get());
    Duv::EventSession::ApplyEvent(event);
    // The earlier value is put back instead of false, so an event applied from inside another one
    // does not change how the outer one is treated.
    m_arrivingIsHeldBack = previous;
}

int32_t GameSession::GetTimeLimit(int32_t kind) { return GetSpeedTimeLimit(m_speed, m_age, kind); }

bool GameSession::IsChatEnabled()
{
    // Besides these game kinds, IsTutorialGame catches a tutorial known only from the
    // configuration or from a tutorial object. What remains is decided by the base class.
    if (m_gameKind == kSinglePlayer || m_gameKind == kTutorial || m_gameKind == kCampaign) return false;
    if (IsTutorialGame()) return false;
    return Duv::EventSession::IsChatEnabled();
}

void GameSession::OnChatMessage(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    if (event) m_presenter->ShowChatMessage(event.Get());
}

void GameSession::OnLocalPlayerLeft() { m_presenter->OpenOnlineLobby(); }

bool GameSession::SaveSessionInfo(const Vesk::String& path)
{
    // Beside the events, which the saver writes into the save folder (the
    // profile's when there is one).
    return !m_config || m_config->SaveToFile(GetSaver().PathFor(path));
}

void GameSession::CreateEventManager()
{
    // The base call runs first and the manager set below takes its place. The online flag is read
    // at this moment, so SetConfig or SetOnline has to come before.
    Duv::EventSession::CreateEventManager();
    if (IsOnline())
        SetEventManager(new Vesk::MultiPlayerEventManager());
    else
        SetEventManager(new Vesk::SinglePlayerEventManager());
}

void GameSession::OnStateChanged(int reason)
{
    Duv::EventSession::OnStateChanged(reason);
    // During a replay nothing below runs: no table refresh, no music change and no consistency
    // report for the steps passed through.
    if (IsReplaying()) return;
    m_presenter->RefreshTable(*this);
    // A war coming to the local player, or ending, changes the music.
    if (IsLocalPlayerAtWar() != m_warMusic) UpdateMusic();
    if (!IsTutorialGame()) m_presenter->ShowConsistencyReport(BuildConsistencyReport());
}

void GameSession::SetConfig(SessionConfig* config)
{
    // The values below are copied, so later changes to the configuration object do not reach them.
    // A null configuration clears the pointer but leaves the values copied earlier.
    m_config = config;
    if (!config) return;
    SetVersion(config->version);
    m_rulesRevision = config->rulesRevision;
    SetSeed(config->seed);
    SetOnline(config->isOnline);
    m_gameKind = config->gameType;
    m_hotSeatType = config->hotSeatType;
    m_lastAge = config->agesToPlay;
    m_eventsBeforeTurn = config->eventsResolvedBeforePlayerTurn;
    m_singleRoundColonisation = config->colonisationSingleRounded;
    m_cardSet = config->cardSet;
}

int GameSession::GetOption(const char* name) const { return m_config ? m_config->GetOption(name) : 0; }

bool GameSession::HasOption(const char* name) const { return m_config && m_config->HasOption(name); }

bool GameSession::CountsForRecords() const { return m_config && m_config->CountsForRecords(); }

void GameSession::SetSessionInfo(const Duv::SessionDescriptor& descriptor)
{
    Duv::EventSession::SetSessionInfo(descriptor);
    // Missing settings are allowed: the speed is then parsed from "unlimited" and the card set
    // from "original", while the ignore count stays as it was.
    const Vesk::Config* settings = descriptor.settings.Get();
    if (settings && settings->Has("inconsistency_ignore_cnt"))
        m_inconsistency.SetIgnoreCount(settings->GetInt("inconsistency_ignore_cnt", 0));
    m_speed = ParseSpeed(settings ? settings->GetString("speed", "unlimited") : Vesk::String("unlimited"));
    m_cardSet = ParseCardSet(settings ? settings->GetString("card_set", "original") : Vesk::String("original"));
    // Written back so that the configuration and the session name the same card set; a later
    // SetConfig with this object then copies the same value again.
    if (m_config) m_config->cardSet = uint8_t(m_cardSet);
}

// --- the table, the presenter, the environments ----------------------------------------------

TableModel& GameSession::CreateTable(int players)
{
    // A table built earlier is detached first, so that one still referenced elsewhere no longer
    // reports to this session's recorder and host.
    if (m_table) {
        m_table->SetRecorder(nullptr);
        m_table->SetHost(nullptr);
    }
    m_table = new TableModel(*m_context, players);
    m_table->SetRecorder(m_recorder.get());
    m_table->SetHost(m_environment.get());
    m_tableAdapter = std::make_unique<SessionPlayerTable>(*m_table, *this);
    m_environment->SetTable(m_table.Get());
    // An active session has the former table and adapter in the global slots, so both are replaced
    // here. An inactive one leaves the slots alone, and Activate fills them later.
    if (m_active) {
        m_context->SetTable(m_table.Get());
        SetPlayerTable(m_tableAdapter.get());
    }
    // Stops at the smaller of the two counts: a table for 4 with 3 players in the session gets
    // boards for seats 0 to 2.
    for (int seat = 0; seat < players && seat < GetPlayerCount(); ++seat)
        if (Player* player = GetPlayerAt(seat)) m_table->SetPlayerImage(seat, player->GetImage());
    return *m_table;
}

void GameSession::SetPresenter(SessionPresenter* presenter)
{
    m_presenter = presenter ? presenter : &GetNullPresenter();
}

void GameSession::SetStringTables(Vesk::StringManager* gameStrings, Vesk::StringManager* common)
{
    m_gameStrings = gameStrings;
    m_commonStrings = common;
}

void GameSession::Activate()
{
    // A second call must not get past here: SetCurrent would then return this session's own
    // context as the previous one, and Deactivate could no longer restore the right one.
    if (m_active) return;
    m_active = true;
    m_previousContext = GameContext::SetCurrent(m_context);
    SetImageEnvironment(m_environment.get());
    SetTransactionEnvironment(m_environment.get());
    SetQuestionServices(m_environment.get());
    SetTurnRulesEnvironment(m_environment.get());
    SetPlayerSession(m_environment.get());
    if (m_tableAdapter) SetPlayerTable(m_tableAdapter.get());
    if (m_table) m_context->SetTable(m_table.Get());
    if (CardDatabase* cards = m_context->GetCardDatabase()) cards->AttachSession(m_environment.get());
}

void GameSession::Deactivate()
{
    if (!m_active) return;
    m_active = false;
    // Only the slots that still hold this session are emptied.
    if (&GetImageEnvironment() == m_environment.get()) SetImageEnvironment(nullptr);
    if (&GetTransactionEnvironment() == m_environment.get()) SetTransactionEnvironment(nullptr);
    if (&GetQuestionServices() == m_environment.get()) SetQuestionServices(nullptr);
    if (&GetTurnRulesEnvironment() == m_environment.get()) SetTurnRulesEnvironment(nullptr);
    if (&GetPlayerSession() == m_environment.get()) SetPlayerSession(nullptr);
    if (m_tableAdapter && &GetPlayerTable() == m_tableAdapter.get()) SetPlayerTable(nullptr);
    if (m_table && m_context->GetTable() == m_table.Get()) m_context->SetTable(nullptr);
    if (CardDatabase* cards = m_context->GetCardDatabase())
        if (cards->GetSession() == m_environment.get()) cards->AttachSession(nullptr);
    // The earlier context comes back only while ours is still current; a context set by someone
    // else since then stays in place.
    if (GameContext::GetCurrent() == m_context) GameContext::SetCurrent(m_previousContext);
    m_previousContext = nullptr;
}

bool GameSession::SendTutorialTrigger(TutorialAction action, const TutorialSubject& subject)
{
    if (!m_tutorial) return false;
    // Held for the length of the call, since the handler may make the session drop its tutorial.
    // Unlike RaiseTutorialTrigger, this path also runs during a replay.
    Vesk::RefPtr<SessionTutorial> tutorial(m_tutorial);
    return tutorial->OnEvent(action, subject);
}

void GameSession::RaiseTutorialTrigger(TutorialTrigger trigger)
{
    if (!m_tutorial || IsReplaying()) return;
    Vesk::RefPtr<SessionTutorial> tutorial(m_tutorial);
    tutorial->OnTrigger(trigger);
}

namespace {
// Shared by all sessions. While no maker is set, CreateTutorial does nothing, even for a tutorial
// configuration.
GameSession::TutorialMaker s_tutorialMaker = nullptr;
}

void GameSession::SetTutorialMaker(TutorialMaker maker) { s_tutorialMaker = maker; }

void GameSession::CreateTutorial(SessionPresenter& table)
{
    if (!m_config || !m_config->isTutorial || !s_tutorialMaker) return;
    // The tutor's bubbles and pointers (nothing when loaded already).
    table.PreloadAtlas("Atlases/Tutorial_desktop.pack", "Atlases/Tutorial_desktop.png");
    // The new one replaces any earlier tutorial (a table built again); it
    // starts with its highlights reset.
    m_tutorial = s_tutorialMaker(*this, table);
}

void GameSession::CompleteTutorial()
{
    GetSaver().Finish();
    GetGameServices().IncrementAchievement("first_tutorial");
}

bool GameSession::IsTutorialGame() const
{
    // One sign is enough. The tutorial object alone would not do, because Update releases it when
    // it ends while the game is still a tutorial game.
    return m_gameKind == kTutorial || m_tutorial || (m_config && m_config->isTutorial);
}

// --- players ----------------------------------------------------------------------------------------

Player* GameSession::GetPlayerAt(int index) const
{
    // Out-of-range seats give null, and so does a seat whose player is not of the game's own
    // Player class, because the cast is checked at run time.
    if (index < 0 || index >= GetPlayerCount()) return nullptr;
    return AsGamePlayer(m_players[size_t(index)].Get());
}

std::vector<Player*> GameSession::GetSeatedPlayers() const
{
    // Entries that are empty or not game players are left out, so a position in this list need not
    // be the seat number; SeatOf gives the seat.
    std::vector<Player*> players;
    for (const auto& p : m_players)
        if (Player* player = AsGamePlayer(p.Get())) players.push_back(player);
    return players;
}

std::vector<Player*> GameSession::GetPlayers() const
{
    // Seated players come first and removed ones after them, so code that takes the first match
    // prefers a seated player.
    std::vector<Player*> players = GetSeatedPlayers();
    for (const auto& p : m_removedPlayers)
        if (Player* player = AsGamePlayer(p.Get())) players.push_back(player);
    return players;
}

Player* GameSession::GetLocalGamePlayer() const { return AsGamePlayer(m_localPlayer.Get()); }

Player* GameSession::FindGamePlayer(int32_t id) const
{
    for (const auto& p : m_players)
        if (p && p->GetId() == id) return AsGamePlayer(p.Get());
    for (const auto& p : m_removedPlayers)
        if (p && p->GetId() == id) return AsGamePlayer(p.Get());
    return nullptr;
}

int GameSession::SeatOf(const Player* player) const
{
    for (size_t i = 0; i < m_players.size(); ++i)
        if (m_players[i].Get() == player) return int(i);
    return -1;
}

Player* GameSession::GetTurnPlayer() const { return AsGamePlayer(m_turnPlayer.Get()); }

void GameSession::SetTurnPlayer(Player* player)
{
    m_turnPlayer = player;
    m_presenter->RefreshTable(*this);
}

Player* GameSession::GetStartPlayer() const { return AsGamePlayer(m_startPlayer.Get()); }
void GameSession::SetStartPlayer(Player* player) { m_startPlayer = player; }

Player* GameSession::GetNextPlayer(const Player* player) const
{
    const int count = GetPlayerCount();
    if (count == 0) return nullptr;
    const int seat = SeatOf(player);
    // The last seat wraps round: with 3 players, seat 2 gives (2 + 1) % 3 = 0. A player who holds
    // no seat, such as a removed one, has no next player.
    return seat < 0 ? nullptr : GetPlayerAt((seat + 1) % count);
}

Player* GameSession::GetActingPlayer() const
{
    for (Player* p : GetSeatedPlayers())
        if (p->m_active) return p;
    return nullptr;
}

Player* GameSession::GetViewedPlayer() const
{
    // Falls back from the player chosen for viewing to the local player and then to the turn
    // player, so the result is null only when all three are missing.
    if (Player* viewed = AsGamePlayer(m_viewedPlayer.Get())) return viewed;
    if (Player* local = GetLocalGamePlayer()) return local;
    return GetTurnPlayer();
}

void GameSession::SetViewedPlayer(Player* player) { m_viewedPlayer = player; }

int GameSession::CountHumanPlayers() const
{
    int n = 0;
    // The condition covers the whole test before the question mark: an entry adds 1 when it exists
    // and is not marked for AI replacement, otherwise 0.
    for (const auto& p : m_players) n += p && !p->m_markedForAIReplacement ? 1 : 0;
    return n;
}

int GameSession::CountHumanRemovedPlayers() const
{
    int n = 0;
    for (const auto& p : m_removedPlayers) n += p && !p->m_markedForAIReplacement ? 1 : 0;
    return n;
}

bool GameSession::AllPlayersHaveAI() const
{
    for (const auto& p : m_players)
        if (p && !p->HasAI()) return false;
    // An empty player list answers false, although no player without an AI was found.
    return !m_players.empty();
}

bool GameSession::IsRemovedPlayer(const Player* player) const
{
    if (!player) return false;
    for (const auto& p : m_removedPlayers)
        if (p.Get() == player) return true;
    return false;
}

bool GameSession::IsTrackedPlayer(const Player* player, bool force) const
{
    if (IsTutorialGame() || !player) return false;
    if (player != GetLocalGamePlayer() || m_gameKind == kHotSeat) return false;
    // Forcing skips just the test whether the game counts for records; tutorials, hot-seat games
    // and players other than the local one are refused before this.
    return force || CountsForRecords();
}

// --- tactics and the session's cards -----------------------------------------------------------------

std::vector<CardInstanceRef>& GameSession::GetCommonTactics()
{
    static std::vector<CardInstanceRef> none;
    return m_table ? m_table->GetTactics(-1) : none;
}

CardInstance* GameSession::FindCommonTactic(const MilitaryCardDefinition* card, bool improved)
{
    // The same card can lie there in plain and improved form, so both the definition and the
    // improved flag have to match.
    for (const CardInstanceRef& tactic : GetCommonTactics())
        if (tactic && tactic->GetMilitary() == card && tactic->IsImproved() == improved) return tactic.Get();
    return nullptr;
}

std::vector<CardInstanceRef>& GameSession::GetWaitingTactics(const Player* player)
{
    static std::vector<CardInstanceRef> none;
    // Callers get a list they can change, and this fallback is shared by all calls. Emptying it
    // keeps cards added to it earlier from showing up as someone's tactics.
    none.clear();
    const int seat = SeatOf(player);
    if (!m_table || seat < 0 || seat >= m_table->GetPlayerCount()) return none;
    return m_table->GetTactics(seat);
}

void GameSession::AddWaitingTactic(const Player* player, CardInstance* card)
{
    const int seat = SeatOf(player);
    // An invalid seat, a missing card or a missing table makes the call do nothing, so the caller
    // gets no sign that the card was not laid out.
    if (!card || !m_table || seat < 0 || seat >= m_table->GetPlayerCount()) return;
    m_table->LayOutTactic(seat, card);
}

CardInstance* GameSession::GetLatestWaitingTactic(const Player* player)
{
    std::vector<CardInstanceRef>& list = GetWaitingTactics(player);
    return list.empty() ? nullptr : list.back().Get();
}

Player* GameSession::FindTacticOwner(const CardInstance* card)
{
    for (Player* player : GetSeatedPlayers())
        if (HasWaitingTactic(player, card)) return player;
    return nullptr;
}

bool GameSession::HasWaitingTactic(const Player* player, const CardInstance* card)
{
    if (!card) return false;
    // Compares the card instance, not its definition: another copy of the same tactic is no match.
    // FindTacticOwner relies on this to tell owners apart.
    for (const CardInstanceRef& c : GetWaitingTactics(player))
        if (c.Get() == card) return true;
    return false;
}

CardInstance* GameSession::GetFollowedTactic(const Player* player) const
{
    const int seat = SeatOf(player);
    if (!m_table || seat < 0 || seat >= m_table->GetPlayerCount()) return nullptr;
    return m_table->GetTacticCard(seat);
}

void GameSession::SetFollowedTactic(const Player* player, CardInstance* card)
{
    const int seat = SeatOf(player);
    if (m_table && seat >= 0 && seat < m_table->GetPlayerCount()) m_table->SetTacticCard(seat, card);
}

// --- the state machine ----------------------------------------------------------------------------------

GameSession::BaseState* GameSession::GetCurrentGameState() const
{
    Duv::State* state = GetCurrentState();
    // The kind is tested before the static cast; a framework state that is not one of the game's
    // own gives null, which the question and player queries below pass on.
    return state && state->IsKindOf(kBaseStateTypeName) ? static_cast<BaseState*>(state) : nullptr;
}

GameSession::PoliticsAndActions* GameSession::FindPoliticsAndActions() const
{
    auto asActions = [](Duv::State* state) -> PoliticsAndActions* {
        return state && state->IsKindOf(kPoliticsAndActionsTypeName) ? static_cast<PoliticsAndActions*>(state)
                                                                      : nullptr;
    };
    // The wanted state may lie under another one, such as a pushed information dialog. The current
    // state is tried first, then the suspended ones from the end of the list to its start.
    if (PoliticsAndActions* state = asActions(GetCurrentState())) return state;
    for (auto it = m_suspended.rbegin(); it != m_suspended.rend(); ++it)
        if (PoliticsAndActions* state = asActions(it->Get())) return state;
    return nullptr;
}

void GameSession::ReplaceGameState(BaseState* state) { ReplaceState(state, kStateReason); }
void GameSession::SetGameState(BaseState* state) { SetState(state, kStateReason); }
void GameSession::PushGameState(BaseState* state) { PushState(state, kStateReason); }
void GameSession::PopGameState() { PopState(kStateReason); }

void GameSession::PushInfoDialog(InfoDialog* dialog)
{
    if (dialog) PushGameState(new ShowInfoDialogState(this, dialog));
}

void GameSession::ShowCardSetInfo(int n)
{
    constexpr int kCardSetWithInfo = 4;
    if (m_cardSet != kCardSetWithInfo) return;
    InfoDialogRef dialog(new InfoDialog(InfoDialog::Basic));
    dialog->width = 1800.0f;
    dialog->height = 1100.0f;
    Vesk::String key("dt-essen-info-");
    key += n;
    dialog->text = Vesk::String("<br/><img src='exp_data/img/essen_dialog.png' h='900'/><br/>") +
                   m_environment->GetText(key.CStr());
    PushInfoDialog(dialog.Get());
}

void GameSession::StartAge(int age)
{
    // Starting the age already reached does nothing, so its messages, music and dialog are not
    // repeated. Without a table the age stays unchanged too.
    if (!m_table || age == m_age) return;
    AgeTransitionResult result = m_table->StartAge(age);
    // Set before the lobby messages, so that they are sent with the session already in the new
    // age.
    m_age = age;
    // The lobby shows the new age and who leads whom (online games only).
    SendAgeToLobby();
    SendLeadersToLobby();
    // A negative track means no change of music. A replay stays silent here, and
    // RaiseTutorialTrigger makes the same check for itself.
    if (result.musicTrack >= 0 && !IsReplaying()) m_presenter->PlayMusic(result.musicTrack, false);
    if (result.tutorialTrigger) RaiseTutorialTrigger(TutorialTrigger::EndOfAge);
    if (!result.showDialog) return;
    InfoDialogRef dialog(new InfoDialog(InfoDialog::EndOfAge));
    dialog->numbers.push_back(age);
    dialog->text = m_recorder->GetCollectedText();
    PushInfoDialog(dialog.Get());
}

Player* GameSession::GetDecidingPlayer() const
{
    BaseState* state = GetCurrentGameState();
    return state ? state->GetDecidingPlayer() : nullptr;
}

UnresolvedAction* GameSession::GetCurrentQuestion() const
{
    BaseState* state = GetCurrentGameState();
    return state ? state->GetPendingQuestion() : nullptr;
}

bool GameSession::IsActionsPhase(bool countAgreementActions) const
{
    Duv::State* state = GetCurrentState();
    if (!state || !state->IsKindOf(kPoliticsAndActionsTypeName)) return false;
    auto* actions = static_cast<PoliticsAndActions*>(state);
    // Only the current state counts, so a dialog pushed on top makes the answer false even though
    // FindPoliticsAndActions would still find the state. Actions under an agreement count only on
    // request.
    return actions->IsInActions() && (countAgreementActions || !actions->IsInAgreementActions());
}

bool GameSession::IsDiscardPhase(bool countStrengthDiscard) const
{
    Duv::State* state = GetCurrentState();
    if (!state || !state->IsKindOf(kPoliticsAndActionsTypeName)) return false;
    auto* actions = static_cast<PoliticsAndActions*>(state);
    // The discard for strength is a discard phase too, but it is reported only to callers that ask
    // for it.
    return actions->IsInDiscard() && (countStrengthDiscard || !actions->IsInStrengthDiscard());
}

bool GameSession::IsEventEvaluation() const
{
    Duv::State* state = GetCurrentState();
    return state && state->IsKindOf(kEventEvaluationTypeName);
}

bool GameSession::IsPoliticsPhase() const
{
    Duv::State* state = GetCurrentState();
    if (!state || !state->IsKindOf(kPoliticsAndActionsTypeName)) return false;
    return static_cast<PoliticsAndActions*>(state)->IsInPolitics();
}

void GameSession::RefreshTable()
{
    // Runs the whole state-change path although no state changed, which includes the music and the
    // consistency report. The tutorial is told afterwards, also during a replay.
    OnStateChanged(kStateReason);
    if (m_tutorial) m_tutorial->OnTableRefreshed();
}

// --- the trace ---------------------------------------------------------------------------------------------

void GameSession::StartTrace()
{
    GameTrace& trace = *m_trace;
    // The context is reset before the first record. One START record follows, then one PLAYER
    // record per seat in seat order, with -1 for a player who is not marked for AI replacement.
    trace.SetContext(0, 0, -1);
    trace.Add("START", {GameTrace::kVersion, GetPlayerCount(), m_eventsBeforeTurn ? 1 : 0, m_cardSet});
    for (int i = 0; i < GetPlayerCount(); ++i) {
        Vesk::RefPtr<Vesk::Player> player = GetPlayer(i);
        const bool replaced = player && player->m_markedForAIReplacement;
        trace.SetActorIndex(i);
        trace.Add("PLAYER", {replaced ? player->m_replacementAILevel : -1});
    }
}

void GameSession::SetTraceActor(const PlayerImage* board)
{
    // Removed players are searched as well, so their boards can still be named. A board that
    // belongs to no one leaves the actor as it was.
    for (Player* player : GetPlayers())
        if (player->GetImage() == board) {
            m_trace->SetActorPlayer(player);
            return;
        }
}

// --- soft assertions ------------------------------------------------------------------------------------------

void GameSession::SoftAssert(bool condition, const char* text) { m_inconsistency.Record(condition, text, IsReplaying()); }

Vesk::String GameSession::BuildConsistencyReport() const
{
    if (IsTutorialGame()) return Vesk::String("");
    return Zov::BuildConsistencyReport(BuildHandConsistencyPart(GetSeatedPlayers()), m_inconsistency.GetCount(),
                                       m_inconsistency.GetIgnoreCount(), m_inconsistency.GetText());
}

// --- presenting other players' steps ------------------------------------------------------------------------

int GameSession::GetOpponentStepsSetting() const
{
    // Computer players without a view: nobody watches their steps.
    if (SkipsDelays()) return 0;
    // The order of the tests matters: a tutorial gets 1 whatever its game kind, and an online game
    // is judged by its speed before the hot-seat and computer settings are looked at.
    if (IsTutorialGame()) return 1;
    if (IsOnline()) {
        if (m_speed < 4) return m_presenter->GetUserSetting("turn_replay_live", 1);
        return m_presenter->GetUserSetting("turn_replay_async", 3);
    }
    if (m_gameKind == kHotSeat) return m_presenter->GetUserSetting("turn_replay_hotseat", 1);
    return m_presenter->GetUserSetting("turn_replay_ai", 3);
}

int GameSession::GetOpponentStepDelay() const
{
    // The delays do not rise with the setting: 2 gives 2500 and 3 gives 2000, while 1 and unlisted
    // values give 1000. Against computer players the default setting 3 therefore waits 2000.
    switch (GetOpponentStepsSetting()) {
    case 0:
    case 4:
        return 0;
    case 2:
        return 2500;
    case 3:
        return 2000;
    default:
        return 1000;
    }
}

void GameSession::RestartOpponentStepTimer()
{
    // Setting 4 leaves the running hold untouched, whereas setting 0 restarts it with a delay of
    // 0. A state that is not holding events is not made to hold them.
    Duv::State* state = GetCurrentState();
    if (state && state->IsHoldingEvents() && GetOpponentStepsSetting() != 4)
        state->HoldEvents(float(GetOpponentStepDelay()));
}

// --- online turn messages ---------------------------------------------------------------------------------------

bool GameSession::IsWaitedFor(const Player* player) const
{
    if (!player) return false;
    for (int32_t id : m_waitedSeats)
        if (id == player->GetId()) return true;
    return false;
}

void GameSession::SetWaitedPlayers(const std::vector<Player*>& players)
{
    // Brings the server's view in line with the given list by sending only the differences. Turns
    // that end are reported before turns that start, and m_waitedSeats remembers what was sent, so
    // repeating the same list sends neither message.
    if (!IsOnline()) return;
    auto listed = [&](const Player* p) {
        for (const Player* q : players)
            if (q == p) return true;
        return false;
    };
    std::vector<int32_t> ended;
    for (Player* player : GetSeatedPlayers()) {
        if (listed(player) || !IsWaitedFor(player)) continue;
        std::erase(m_waitedSeats, player->GetId());
        // The two lists use different ids: m_waitedSeats keeps the player id, while the message
        // carries the user id.
        ended.push_back(player->m_userId);
    }
    if (!ended.empty()) SendEndTurn(1, ended, nullptr);
    std::vector<int32_t> started;
    for (Player* player : players) {
        // Null entries are skipped. A player listed twice is reported once, because the first pass
        // already puts him into m_waitedSeats.
        if (!player || IsWaitedFor(player)) continue;
        m_waitedSeats.push_back(player->GetId());
        started.push_back(player->m_userId);
    }
    // Each player's waiting mark holds what the server was told.
    if (!IsReplaying())
        for (Player* player : GetSeatedPlayers()) player->SetWaitingMark(IsWaitedFor(player));
    if (started.empty()) return;
    const int32_t timeKind = (m_lastSituation == 0 || m_lastSituation == 1) ? 1 : 9;
    bool flag = false;
    // The flag is raised once on reaching a later age: with the counter at 1 in age 2 it is set
    // and the counter becomes 2. After that it needs a deck no larger than the cards the row still
    // has to deal, for example 5 needed with 4 left, during actions or an ordinary discard.
    if (m_startTurnCounter >= 1 && m_age <= 3) {
        if (m_startTurnCounter < m_age) {
            flag = true;
        } else if (m_table) {
            const int needed = m_table->GetCardRow().CountCardsToDeal(GetPlayerCount());
            const int inDeck = int(m_table->GetCivilDeck().GetCards().size());
            flag = needed >= inDeck && (IsActionsPhase(true) || IsDiscardPhase(false));
        }
    }
    // Without the flag the counter falls back to the current age. In age 0 it therefore stays 0,
    // and the first start in age 1 sends no flag but sets it to 1.
    m_startTurnCounter = flag ? m_startTurnCounter + 1 : m_age;
    SendStartTurn(1, started, timeKind, nullptr, flag ? 1 : 0);
}

}  // namespace Zov
