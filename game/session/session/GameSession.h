#pragma once
// The object of one running game. On top of the framework's event session
// (players, local player, event list and replay, event manager, saver, state
// stack) it keeps what the rules and the table need between two states: the
// turn player and the start player of the rounds, the age and round, the
// end-of-game countdown, the set-up record and its rules, the trace, the game
// log, the table model, the held-back local events with their redo stack,
// and the consistency counters. It runs with no window: everything shown
// goes through its presenter.
//
// The states of the game (set-up, start of a turn, card-row refill,
// politics and actions, event evaluation, colonisation, sacrifice, pacts,
// info dialogs, production and upkeep, end of game) are its nested classes;
// each lives in its own file under game/session/states.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/core/StringManager.h"
#include "engine/net/NetPlayerList.h"
#include "framework/session/EventSession.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/rules/image/PlayerImagePool.h"
#include "game/session/rules/checks/Inconsistency.h"
#include "game/rules/transactions/GameLog.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/events/BaseGameEvent.h"
#include "game/session/session/TutorialKeys.h"
#include "game/session/trace/GameTrace.h"
#include "game/rules/cards/CardInstance.h"

namespace Vesk {
class BaseScene;
}

namespace Zov {

class CardDefinition;
class DeckModel;
class GameContext;
class InfoDialog;
class MilitaryCardDefinition;
class Player;
class PlayerImage;
class PlayerTableAdapter;
class SessionEnvironment;
class SessionPresenter;
class SessionTableRecorder;
class TableModel;
class Transaction;
class UnresolvedAction;

extern const char kGameSessionTypeName[];

// The tutorial of a tutorial game as the session, its states and the table
// drive it (the controller itself lives above the table).
class SessionTutorial : public Vesk::RefCount {
public:
    virtual ~SessionTutorial() = default;
    // Every frame, with the frame's milliseconds.
    virtual void Update(float ms) = 0;
    // Its first queued command ends the tutorial: the session lets it go.
    virtual bool IsEnding() const = 0;
    // The chapter (1 to 10) being played.
    virtual int GetChapter() const = 0;
    // A player's action about to happen: true refuses it (the caller then
    // does nothing).
    virtual bool OnEvent(TutorialAction action, const TutorialSubject& subject) = 0;
    // The game reached a point the tutorial may wait for.
    virtual void OnTrigger(TutorialTrigger trigger) = 0;
    // Its first queued command waits for a tap; a tap lets it go on.
    virtual bool IsWaitingForTap() const = 0;
    virtual void OnTap() = 0;
    // Its fixed decks of ages A, I and II (bottom card first); false for an
    // age it has none of (the card database builds that one).
    virtual bool GetFixedCivilDeck(int age, std::vector<Vesk::RefPtr<CardDefinition>>& out) const = 0;
    virtual bool GetFixedMilitaryDeck(int age, std::vector<Vesk::RefPtr<MilitaryCardDefinition>>& out) const = 0;
    // The tutorial command event: its value names one of the scripted board changes.
    virtual void ApplyScriptedSetup(int command) = 0;
    // The game was rebuilt from its events (loaded, or caught up): the
    // tutorial finds its step again from what the game shows.
    virtual void ResumeAfterRebuild() = 0;
    // While set the states leave out their own pulsing hints.
    virtual bool IsTablePulsingSuppressed() const = 0;
    // The table was refreshed: what the tutorial makes pulse pulses again.
    virtual void OnTableRefreshed() = 0;
    // The table refreshed its controls: the tutorial decides again whether
    // the table takes taps or it does.
    virtual void ArrangeTapCatcher() = 0;
    // The tutorial holds back the military draws up to round 6 and the
    // turn's opening choices up to round 7: the session asks it whether the
    // round is past that.
    virtual bool IsRoundAbove6() const = 0;
    virtual bool IsRoundAbove7() const = 0;
};

// A tutorial that teaches nothing (tests, tools): it refuses no action, holds
// nothing back, waits for nothing, has no fixed decks and never ends by itself.
class NullSessionTutorial : public SessionTutorial {
public:
    void Update(float ms) override {}
    bool IsEnding() const override { return false; }
    int GetChapter() const override { return 0; }
    bool OnEvent(TutorialAction action, const TutorialSubject& subject) override { return false; }
    void OnTrigger(TutorialTrigger trigger) override {}
    bool IsWaitingForTap() const override { return false; }
    void OnTap() override {}
    bool GetFixedCivilDeck(int age, std::vector<Vesk::RefPtr<CardDefinition>>& out) const override { return false; }
    bool GetFixedMilitaryDeck(int age, std::vector<Vesk::RefPtr<MilitaryCardDefinition>>& out) const override
    {
        return false;
    }
    void ApplyScriptedSetup(int command) override {}
    void ResumeAfterRebuild() override {}
    bool IsTablePulsingSuppressed() const override { return false; }
    void OnTableRefreshed() override {}
    void ArrangeTapCatcher() override {}
    bool IsRoundAbove6() const override { return true; }
    bool IsRoundAbove7() const override { return true; }
};

class GameSession : public Duv::EventSession, public GameEventReceiver {
public:
    class BaseState;
    class InitGameState;
    class InitPlayerRound;
    class ReplenishCards;
    class PoliticsAndActions;
    class EventEvaluation;
    class ColonisationState;
    class ColonisationUnitSacrificingState;
    class PactProposalState;
    class ShowInfoDialogState;
    class EconomyAndUpdate;
    class EndOfGame;

    // Every state change of the game passes this reason.
    static constexpr int kStateReason = 1;

    enum GameKind : int32_t { kHotSeat = 0, kSinglePlayer = 1, kMultiplayer = 2, kTutorial = 3, kCampaign = 4,
                              kUnknownKind = 5 };
    // The speed of an endless game (no time limits).
    static constexpr int kSpeedEndless = 8;
    // No situation has been reported to the lobby yet.
    static constexpr int kNoSituation = 9999;

    // The context gives the generators, the card database and the table's
    // home; null takes the running game's.
    explicit GameSession(GameContext* context = nullptr);
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The running game's session, or null.
    static Vesk::RefPtr<GameSession> GetCurrentGame();

    // --- the framework's slots ---------------------------------------------------
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kGameSessionTypeName; }
    bool Update(float dt) override;
    void ApplyEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override;
    void SetSessionInfo(const Duv::SessionDescriptor& descriptor) override;
    int32_t GetTimeLimit(int32_t kind) override;
    bool ControlsAllPlayers() override { return HoldsBackLocalEvents(); }
    bool IsChatEnabled() override;
    void OnChatMessage(Vesk::RefPtr<Vesk::BaseEvent> event) override;
    void OnLocalPlayerLeft() override;
    // The lobby's data: after the framework's handling, the table's timer
    // follows a change of whose turn this session waits for.
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;
    // Shows on the table which players the online lobby waits for.
    void SyncLobbyTimers();
    // Writes the set-up record beside the saved game's events (a name in the
    // save folder, without extension).
    bool SaveSessionInfo(const Vesk::String& path) override;
    void CreateEventManager() override;
    void OnStateChanged(int reason) override;
    virtual int CountPlayers() const { return GetPlayerCount(); }

    // --- returning held-back events (what applying a game event asks) -------------
    // ApplyEvent has already recognised whether the event being applied is
    // the copy of a held-back one (same type, sender and content); only then
    // does the event answer "pending" here, and it is not delivered again.
    // Whether anything is held back at all: HasNoPendingEvents.
    bool HasPendingEvents() const override { return m_arrivingIsHeldBack; }
    void DropOldestPendingEvent() override {}
    void ClearResending() override;

    // --- starting a game ---------------------------------------------------------------
    // The whole start from a set-up record: its settings, the seeded
    // generator, the save name, the event manager of a local game, the
    // seats, the hand-over state of a reloaded hot-seat game, then the table.
    void StartFromConfig(SessionConfig* config);
    // Seats an online game from the lobby's users (sorted by their seat
    // mappings, or by user and then shuffled with the game's seed) and gives
    // them their colours.
    void CreateOnlinePlayers(const Vesk::NetPlayerList& users);
    // A computer player who joins the running game in the next seat (the
    // tutorial's opponent): his table parts, starting board and his record
    // of the military decks, as every player has them from the start.
    Player* AddJoiningPlayer(const Vesk::String& name, int gender, int colour, int aiLevel);
    // Fixed test seats for a record without seats; the first two are
    // computer players.
    void CreateTestPlayers(int count);
    // One colour per request, in order: green, yellow, red and blue go to
    // the first that ask for them; the requests that failed take the colours
    // left over, in that order.
    static std::vector<int32_t> AssignColours(const std::vector<int32_t>& requests);
    // The table of the game: its view, the trace's opening lines, then the
    // set-up state with the first seated player opening the rounds.
    void CreateScene();
    // "autosave" followed by the game kind's name; a campaign game with a
    // scenario saves under the scenario's name when that is a plain file name.
    static Vesk::String GetAutosaveName(int gameKind, const Vesk::String& scenario);
    // The stored hand-over state of a hot-seat game reloaded at every
    // hand-over (null for other games).
    Vesk::Config* GetHotSeatState() const { return m_hotSeatState.Get(); }
    // The number of players when the deal ended.
    int GetStartPlayerCount() const { return m_startPlayerCount; }
    void SetStartPlayerCount(int count) { m_startPlayerCount = count; }
    // Timed steps wait only while someone may watch: a game of computer
    // players shown by the null presenter runs them without pauses.
    bool SkipsDelays() const;

    // --- set-up and rules ---------------------------------------------------------
    // Takes the set-up record and the rules it names (version, game kind,
    // hot-seat type, last age, rule variants, card set, online flag).
    void SetConfig(SessionConfig* config);
    SessionConfig* GetSessionConfig() const { return m_config.Get(); }
    // A rule option of the set-up record; 0 / false without one.
    int GetOption(const char* name) const;
    bool HasOption(const char* name) const;
    int GetRulesVersion() const { return GetVersion(); }
    // The revision of our rules code the game is played by (0 for games of
    // builds before revisions).
    int GetRulesRevision() const { return m_rulesRevision; }
    bool IsRulesVersionBelow(int version) const { return GetVersion() < version; }
    bool IsRulesVersionAtLeast(int version) const { return GetVersion() >= version; }
    int GetGameKind() const { return m_gameKind; }
    void SetGameKind(int kind) { m_gameKind = kind; }
    int GetHotSeatType() const { return m_hotSeatType; }
    void SetHotSeatType(int type) { m_hotSeatType = uint8_t(type); }
    int GetLastAge() const { return m_lastAge; }
    void SetLastAge(int age) { m_lastAge = age; }
    bool AreEventsResolvedBeforeTurn() const { return m_eventsBeforeTurn; }
    void SetEventsResolvedBeforeTurn(bool on) { m_eventsBeforeTurn = on; }
    bool IsColonisationSingleRound() const { return m_singleRoundColonisation; }
    void SetColonisationSingleRound(bool on) { m_singleRoundColonisation = on; }
    int GetSpeed() const { return m_speed; }
    void SetSpeed(int speed) { m_speed = uint8_t(speed); }
    int GetCardSet() const { return m_cardSet; }
    void SetCardSet(int cardSet) { m_cardSet = cardSet; }
    bool IsTutorialGame() const;
    // The events are resolved before each player's turn (the digital rules
    // of online games: session setting "rules_events" is "digital").
    bool IsDigitalEventRules() const { return m_eventsBeforeTurn; }
    bool IsReplayingSavedEvents() const { return GetReplayMode() == kFastReplay; }

    // --- the table, the log, the trace, the presenter ------------------------------
    GameContext& GetContext() const { return *m_context; }
    TableModel* GetTable() const { return m_table.Get(); }
    // Makes the table model of this game for the seated players.
    TableModel& CreateTable(int players);
    GameTrace& GetTrace() const { return *m_trace; }
    GameLog& GetGameLog() { return m_gameLog; }
    SessionPresenter& GetPresenter() const { return *m_presenter; }
    // Null restores the null presenter. Not owned.
    void SetPresenter(SessionPresenter* presenter);
    PlayerImagePool& GetImagePool() { return m_imagePool; }
    std::map<uint64_t, PlayerImageRef>& GetSearchCache() { return m_searchCache; }
    SessionTutorial* GetTutorial() const { return m_tutorial.Get(); }
    void SetTutorial(SessionTutorial* tutorial) { m_tutorial = tutorial; }
    // Asks the tutorial about a player's action; true: refused (false
    // without a tutorial).
    bool SendTutorialTrigger(TutorialAction action, const TutorialSubject& subject = {});
    // Tells the tutorial that the game reached a point (nothing while replaying).
    void RaiseTutorialTrigger(TutorialTrigger trigger);
    // The table of a tutorial game is built: the tutorial is made for it.
    // The maker lives above the table; without one no tutorial is made.
    using TutorialMaker = Vesk::RefPtr<SessionTutorial> (*)(GameSession& session, SessionPresenter& table);
    static void SetTutorialMaker(TutorialMaker maker);
    void CreateTutorial(SessionPresenter& table);
    // The tutorial's end: its saved game is finished (not offered again)
    // and the achievement of a finished tutorial counts.
    void CompleteTutorial();
    void IncreaseLogIndent() { m_gameLog.IncreaseIndent(); }
    void DecreaseLogIndent() { m_gameLog.DecreaseIndent(); }
    // The deck overview the table's deck taps open, made on the first and
    // kept for the game. Held as an engine scene: the session cannot name
    // the screens' types.
    Vesk::BaseScene* GetCardListScene() const;
    void SetCardListScene(Vesk::BaseScene* scene);
    // The table's value editor, made at its first opening and kept.
    Vesk::BaseScene* GetEditValuesScene() const;
    void SetEditValuesScene(Vesk::BaseScene* scene);
    // The game's civil and military definitions, searched first by kind and age.
    std::vector<Vesk::RefPtr<CardDefinition>>& GetCivilCards() { return m_civilCards; }
    std::vector<Vesk::RefPtr<MilitaryCardDefinition>>& GetMilitaryCards() { return m_militaryCards; }
    // The game's text tables ("gameStrings", "common"); none: texts are keys.
    void SetStringTables(Vesk::StringManager* gameStrings, Vesk::StringManager* common);
    Vesk::StringManager* GetGameStrings() const { return m_gameStrings.Get(); }
    Vesk::StringManager* GetCommonStrings() const { return m_commonStrings.Get(); }

    // The process-wide windows of the rules (image, transaction, question,
    // turn and player environments, the player table, the table's host and
    // recorder, the context's table) answer from this session while it is
    // active. The game makes its current session active; tests do the same.
    void Activate();
    void Deactivate();
    bool IsActive() const { return m_active; }

    // --- players ---------------------------------------------------------------------
    Player* GetPlayerAt(int index) const;
    // Seat order.
    std::vector<Player*> GetSeatedPlayers() const;
    // The seated players followed by the removed ones.
    std::vector<Player*> GetPlayers() const;
    Player* GetLocalGamePlayer() const;
    Player* FindGamePlayer(int32_t id) const;
    Player* GetTurnPlayer() const;
    // Makes the player the turn player (the view moves its marker).
    void SetTurnPlayer(Player* player);
    Player* GetStartPlayer() const;
    void SetStartPlayer(Player* player);
    // The player seated after the given one, wrapping round; null for a
    // player who is not seated.
    Player* GetNextPlayer(const Player* player) const;

    // --- player order and rankings: of two equal values the one who comes
    // first in turn order (from the turn player) counts as the higher ---------------
    Player* PickByTurnOrder(Player* p, Player* q) const;
    // withBonus adds the strength BELVAMOR gives in events.
    Player* PickStronger(Player* p, Player* q, bool withBonus) const;
    Player* PickHigherCulture(Player* p, Player* q) const;
    Player* PickHigherCultureRate(Player* p, Player* q) const;
    Player* PickHigherScienceRate(Player* p, Player* q) const;
    // Every seated player, lowest value first; the higher of equals stands later.
    void SortPlayersByStrength(std::vector<Player*>& out, bool withBonus) const;
    void SortPlayersByCulture(std::vector<Player*>& out) const;
    void SortPlayersByCultureRate(std::vector<Player*>& out) const;
    void SortPlayersByScienceRate(std::vector<Player*>& out) const;
    void GetPlayersInSeatOrder(std::vector<Player*>& out) const;
    // The turn player, then the players after him in seat order.
    void GetPlayersInTurnOrder(std::vector<Player*>& out) const;
    // Every seated player with the highest happiness, in seat order.
    void GetHappiestPlayers(std::vector<Player*>& out) const;
    // Seated players other than the board's whose value is strictly higher.
    int CountPlayersAheadInCulture(const PlayerImage& board) const;
    int CountPlayersAheadInStrength(const PlayerImage& board) const;
    // The first seated player with BELVAMOR in play, or null.
    Player* GetLeaderHolder() const;
    // The weakest by plain strength, or with more than two players one of
    // the two weakest.
    bool IsAmongWeakest(const Player* player) const;
    // The strength BELVAMOR gives a board in events (0 under other leaders).
    static int GetLeaderEventBonus(const PlayerImage& board);
    // Marks the player active (the acting player) and the others not.
    void SetActingPlayer(Player* player);
    Player* GetActingPlayer() const;
    int CountHumanPlayers() const;
    int CountHumanRemovedPlayers() const;
    bool AllPlayersHaveAI() const;
    bool IsRemovedPlayer(const Player* player) const;
    bool IsTrackedPlayer(const Player* player, bool force) const;
    // The set-up record says the game counts for the statistics.
    bool CountsForRecords() const;
    // The player whose board the table shows: the one the view last showed,
    // else the local player, else the turn player.
    Player* GetViewedPlayer() const;
    void SetViewedPlayer(Player* player);
    Player* GetHighlightedPlayer() const { return m_highlightedPlayer; }
    void SetHighlightedPlayer(Player* player) { m_highlightedPlayer = player; }

    // --- age, round and the end-of-game countdown -----------------------------------------
    int GetAge() const { return m_age; }
    void SetAge(int age) { m_age = age; }
    int GetRound() const { return m_round; }
    void SetRound(int round) { m_round = round; }
    bool AreWarsAllowed() const { return m_warsAllowed; }
    void SetWarsAllowed(bool allowed) { m_warsAllowed = allowed; }
    bool IsFinalRound() const { return m_finalRound; }
    void SetFinalRound(bool on) { m_finalRound = on; }
    bool IsFinalRoundPending() const { return m_finalRoundPending; }
    void SetFinalRoundPending(bool on) { m_finalRoundPending = on; }
    int GetExtraRoundsLeft() const { return m_extraRoundsLeft; }
    void SetExtraRoundsLeft(int rounds) { m_extraRoundsLeft = rounds; }
    bool IsTableTurned() const { return m_tableTurned; }
    void SetTableTurned(bool turned) { m_tableTurned = turned; }
    int GetLastSituation() const { return m_lastSituation; }
    void SetLastSituation(int situation) { m_lastSituation = situation; }
    int GetStartTurnCounter() const { return m_startTurnCounter; }

    // --- tactics and the session's cards (kept on the table model) ---------------------------
    std::vector<CardInstanceRef>& GetCommonTactics();
    CardInstance* FindCommonTactic(const MilitaryCardDefinition* card, bool improved);
    std::vector<CardInstanceRef>& GetWaitingTactics(const Player* player);
    void AddWaitingTactic(const Player* player, CardInstance* card);
    CardInstance* GetLatestWaitingTactic(const Player* player);
    Player* FindTacticOwner(const CardInstance* card);
    bool HasWaitingTactic(const Player* player, const CardInstance* card);
    CardInstance* GetFollowedTactic(const Player* player) const;
    void SetFollowedTactic(const Player* player, CardInstance* card);
    std::vector<CardInstanceRef>& GetDiscardedCards() { return m_discardedCards; }
    std::vector<CardInstanceRef>& GetEndOfGameCards() { return m_endOfGameCards; }
    // The turn player's newest waiting tactic joins the common tactics (0),
    // or merges into a common card of its definition and is discarded: 1,
    // 2 when the common card was improved, 3 when the new one improved it.
    int MakeTacticCommon(Player* player);
    // A tactic card that becomes common at once: 0 laid out, 1 or 2 (the
    // common card is improved) when one of its definition lies there and the
    // new card was discarded.
    int AddCommonTactic(CardInstance* card);
    // The newest waiting card lies among the common tactics with the same
    // definition and improved mark (nothing is left to show).
    bool HasMatchingCommonTactic(const CardInstance* card);
    void DiscardCard(CardInstance* card);
    void TakeBackDiscardedCard(CardInstance* card);
    void RemoveCommonTactic(CardInstance* card);
    // The player's newest waiting tactic, taken off his list (null for none).
    CardInstanceRef TakeBackWaitingTactic(Player* player);

    // --- population changes that events order ----------------------------------------------------
    // Under the before-turn rule the change is queued as the player's
    // question; otherwise the population changes at once (the lines go
    // straight to the game log; traceKey may be null).
    void GainPopulationFromEvent(Player* player, const MilitaryCardDefinition* card, bool writeLog,
                                 const char* traceKey);
    void LosePopulationFromEvent(Player* player, int n, const MilitaryCardDefinition* card, bool writeLog,
                                 const char* traceKey);

    // --- the state machine -----------------------------------------------------------------------
    BaseState* GetCurrentGameState() const;
    // The politics and actions state, current or suspended under pushed states.
    PoliticsAndActions* FindPoliticsAndActions() const;
    // Installing states always passes the game's reason.
    void ReplaceGameState(BaseState* state);
    void SetGameState(BaseState* state);
    void PushGameState(BaseState* state);
    void PopGameState();
    // Pushes the info dialog state over the current state.
    void PushInfoDialog(InfoDialog* dialog);
    // With card set 4 only: the card-set information dialog for that step
    // (1 at the start, 2 when age II begins), pushed.
    void ShowCardSetInfo(int n);
    // Starts an age on the table when it differs from the session's: the end
    // of the old age, the new decks, the age number, the music, and the
    // end-of-age dialog pushed when the table has one to show.
    void StartAge(int age);
    // The player whose decision the current state awaits, or null.
    Player* GetDecidingPlayer() const;
    // The current state's pending question, or null.
    UnresolvedAction* GetCurrentQuestion() const;
    bool IsActionsPhase(bool countAgreementActions) const;
    bool IsDiscardPhase(bool countStrengthDiscard) const;
    bool IsPoliticsPhase() const;
    // The current state is the evaluation of an event card.
    bool IsEventEvaluation() const;
    // The framework's state-changed hook with the game's reason, then the view.
    void RefreshTable();
    // The background music for the session's situation: the war theme while
    // the local player is at war or is shown his war's result, the tutorial's
    // tracks by its progress, else the age's track. Nothing in a fast replay
    // or once the game has ended.
    void UpdateMusic();
    // The local player's board has a war waiting, or the table shows him his
    // war's result.
    bool IsLocalPlayerAtWar() const;
    // Card and table tooltips: none while another player's moves are
    // presented slowly and events wait or a saved game is replayed.
    bool AreTooltipsEnabled() const;

    // --- submission, undo and redo --------------------------------------------------------------
    // Every event made at this machine for a player enters here. sendNow:
    // the decision cannot be taken back.
    void SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent> event, Player* player, bool sendNow);
    void RequestUndo(Player* player);
    void RequestRedo(Player* player);
    // Posts the held-back events that have not been posted yet.
    void SendHeldBackEvents();
    bool HasNoPendingEvents() const { return m_pendingEvents.empty(); }
    // Online, or a hot-seat game of hot-seat type 1.
    bool HoldsBackLocalEvents() const;
    const std::vector<Vesk::RefPtr<BaseGameEvent>>& GetPendingEvents() const { return m_pendingEvents; }
    const std::vector<Vesk::RefPtr<BaseGameEvent>>& GetRedoEvents() const { return m_redoEvents; }
    bool IsResending() const { return m_resending; }
    bool WereHeldBackEventsSent() const { return m_heldBackSent; }
    // Whether an answer of the local player (its index in his list of legal
    // answers) goes out at once, ending what may still be undone: the
    // send-now flag of its submission wherever it is answered.
    bool MustSendAnswerAtOnce(int answerIndex) const;
    // A computer player's decision, posted with its player as sender.
    void PostOpponentEvent(Player* player, Vesk::RefPtr<BaseGameEvent> event);

    // --- the trace ---------------------------------------------------------------------------------
    // Context 0, 0, -1, then "START" and one "PLAYER" line per player.
    void StartTrace();
    // The player whose board it is becomes the actor of the next line.
    void SetTraceActor(const PlayerImage* board);

    // --- soft assertions ---------------------------------------------------------------------------
    void SoftAssert(bool condition, const char* text);
    const InconsistencyLog& GetInconsistency() const { return m_inconsistency; }
    // The table's consistency report (empty: nothing to report, or a tutorial).
    Vesk::String BuildConsistencyReport() const;

    // --- presenting other players' steps -------------------------------------------------------------
    int GetOpponentStepsSetting() const;
    int GetOpponentStepDelay() const;
    void RestartOpponentStepTimer();

    // --- online turn messages --------------------------------------------------------------------------
    // Tells the server which players the game now waits for.
    void SetWaitedPlayers(const std::vector<Player*>& players);
    bool IsWaitedFor(const Player* player) const;
    // The online turn goes to that player alone (none: to nobody).
    void SetWaitedPlayer(Player* player);

    // --- the lobby's view of an online game ------------------------------------------------
    // What the game waits for (0 to 7), sent as "situation" when it changed.
    void UpdateLobbySituation(int situation, Player* player);
    // One setting of the lobby's record of this session (online, live only).
    void SetLobbySessionSetting(const char* key, const Vesk::String& text);
    // "leaders": every seat's user id mapped to the id of his leader card.
    void SendLeadersToLobby();
    // "resigned": the user ids of the removed players, in the order they left.
    void SendResignedToLobby();
    void SendTurnPlayerToLobby(Player* player);
    // "age": the current age number.
    void SendAgeToLobby();
    // The user's lobby presence on the player's avatar; hidden when asked.
    void UpdatePlayerLobbyStatus(Vesk::Player* player, uint8_t onlineState, int32_t currentSessionId,
                                 uint8_t hideStatus) override;

    // --- the end of a turn -------------------------------------------------------------------
    // Opponent summary mode: another player's turn end is shown as one frame.
    bool IsOpponentSummaryMode() const;
    // The player is the strongest, or with three or more players the second
    // strongest, by plain strength (ties: earlier in turn order is stronger).
    bool IsAmongStrongest(const Player* player) const;
    // The achievement progress of the turn is kept, or dropped (replays).
    void CommitAchievementProgress(bool discard);
    // The player whose military hand the local user sees face up (YORL_DRAVOK).
    Player* GetRevealedPlayer() const;
    void SetRevealedPlayer(Player* player);

    // --- traces of a player's board ------------------------------------------------------------
    // The culture, food, resources and science the cards with such bonuses
    // give; food and resources with what production could not place.
    void TraceCultureBonuses(PlayerImage& board);
    void TraceFoodBonuses(PlayerImage& board, int lost);
    void TraceResourceBonuses(PlayerImage& board, int lost);
    void TraceScienceBonuses(PlayerImage& board);
    // The snapshot of a player's board at the end of his turn, or (endOfGame)
    // of every remaining player when the game ends.
    void TraceBoard(Player* player, bool endOfGame);

    // --- debug edits -----------------------------------------------------------------------------
    // Edit events change boards directly: taken only in a local game (not
    // online, not hot seat) that the program started in its debug mode.
    void SetDebugEditsAllowed(bool allowed) { m_debugEditsAllowed = allowed; }
    bool AreDebugEditsAllowed() const;

    // --- event cards (game/session/rules/events) ---------------------------------------------------
    // Appends the weakest player (strength, plus the leader event bonus
    // when asked) and, with three or more players, the second weakest.
    void AppendWeakest(std::vector<Player*>& list, bool withBonus) const;
    // The strongest by strength alone and, with three or more players, the second strongest.
    void AppendStrongest(std::vector<Player*>& list) const;
    // Tells the log that the leader BELVAMOR kept his player (or the given
    // one only) out of the count weakest.
    void LogBelvamorAvoidance(const MilitaryCardDefinition* card, int count, const Player* player);
    // Every player but the given one (all for none) has now seen the card.
    void ForgetCardForOthers(const Player* player, const MilitaryCardDefinition* card);
    // The military draw deck of the current age, or null without a table.
    DeckModel* GetMilitaryDeck() const;
    // The last age to play is over.
    bool IsPastLastAge() const;

    // --- wars -----------------------------------------------------------------------------------------
    // Resolves the turn player's own declared war into the record, which the
    // caller applies to him. False: a war over technology whose winner may
    // take a technology chooses first (the record holds the lines so far).
    bool ResolveWar(Transaction& record);
    // An achievement of the player counts now: no tutorial, no replay, the
    // local player outside hot-seat games, and forced or a game for records.
    bool IsTrackedPlayerLive(const Player* player, bool force) const;

    // --- hot seat -------------------------------------------------------------------------------------
    // In a hot-seat game whose current state takes input: when the player at
    // the table is not the one whose decision is awaited, the table is handed
    // to the next active player after him.
    void HandOverHotSeat();
    // The hand-over to that player: a game of hot-seat type 1 stores who
    // takes over and what each has seen, then reloads its autosave; any
    // other shows the hand-over screen and switches the table to him.
    void HandOverTo(Player* player);
    void ShowHandOverScreen(Player* player);
    void SwitchLocalPlayer(Player* player);
    // A reloaded hot-seat game of type 1 waits on its hand-over screen
    // until the person taps "ok".
    void OnCatchUpStarted() override;
    // A game joined online keeps the loading picture over its table until it is rebuilt.
    void OnFastReplayStarted() override;
    void RebuildAfterCatchUp() override;
    void RebuildAfterLoad() override;
    // After a rebuild: every player's view, the table turned to the turn
    // player (option "switchPlayerOption") or the local one, refreshed, and
    // an online game's loading overlay taken off.
    void RefreshTableAfterRebuild();

    // --- resignation and replacement by the computer -----------------------------------------------------
    // Takes the player out of the game: his military hand, wars and pacts go,
    // the decks of the coming ages are fitted to the players left, and the
    // game goes on (or ends with one player left) under an announcement.
    void ResignPlayer(Vesk::RefPtr<Vesk::Player> player) override;
    // The seat of that user is played by a computer opponent from now on.
    void ReplacePlayerByAI(int32_t userId, int32_t aiLevel) override;
    // The rest of a replay is applied without being presented step by step.
    void SkipReplayPresentation();
    // The session's card lists lose the definitions of that age.
    void RemoveCivilCardsOfAge(int age);
    void RemoveMilitaryCardsOfAge(int age);

    // --- the rules of the end of the game -----------------------------------------------------------------
    // The culture an impact event gives every player still in the game, in
    // seat order (empty for a card that is no impact event); applied with
    // its log and trace lines when apply is set.
    struct ImpactGain {
        Player* player = nullptr;
        int culture = 0;
    };
    using ImpactGains = std::vector<ImpactGain>;
    ImpactGains& ResolveImpactEvent(ImpactGains& result, const MilitaryCardDefinition* card, bool apply);
    // The achievements of a finished game for the local player.
    void EvaluateEndOfGameAchievements();
    // "triplet_" + name reports how many of the three conditions hold (none: nothing).
    void ReportTriplet(const char* name, bool first, bool second, bool third);
    // A scenario's challenge: the local player's culture margin over the best
    // other player (-1 when lost) and the best margin stored before (-1 when
    // none or beaten).
    void EvaluateChallengeResult(int& margin, int& previous);
    // The finished game goes into the statistics with its trace.
    void RecordStatistics(const std::vector<Player*>& finalOrder);

    // --- scenario rules ----------------------------------------------------------------------------------------
    // The "DICTATOR" leader's tribute or strength at the start of his turn.
    void ApplyDictatorScenario();
    // The seats' rewards for a wonder that left the game unbuilt.
    void ApplyWonderDiscounts(const CardDefinition* wonder);

private:
    friend class SessionEnvironment;

    bool TakeReturningEvent(Vesk::BaseEvent* event);
    // The decks of the ages still to come, built again for the players left.
    void RefitDecks();
    int SeatOf(const Player* player) const;

    GameContext* m_context;
    GameContext* m_previousContext = nullptr;
    std::unique_ptr<GameContext> m_ownContext;
    std::unique_ptr<SessionEnvironment> m_environment;
    std::unique_ptr<SessionTableRecorder> m_recorder;
    std::unique_ptr<PlayerTableAdapter> m_tableAdapter;
    bool m_active = false;
    SessionPresenter* m_presenter;

    std::vector<CardInstanceRef> m_endOfGameCards;
    bool m_heldBackSent = false;
    Vesk::SoftRef<Vesk::Player> m_turnPlayer;
    Vesk::SoftRef<Vesk::Player> m_startPlayer;
    Vesk::RefPtr<SessionTutorial> m_tutorial;
    GameTraceRef m_trace;
    bool m_warsAllowed = true;
    bool m_finalRound = false;
    bool m_finalRoundPending = false;
    int32_t m_extraRoundsLeft = 0;
    int32_t m_age = 0;
    // The last music choice was the war theme.
    bool m_warMusic = false;
    int32_t m_round = 0;
    Vesk::RefPtr<SessionConfig> m_config;
    Vesk::RefPtr<TableModel> m_table;
    std::map<uint64_t, PlayerImageRef> m_searchCache;
    PlayerImagePool m_imagePool;
    std::vector<Vesk::RefPtr<BaseGameEvent>> m_pendingEvents;
    // How many of the oldest pending events have been posted.
    size_t m_pendingPosted = 0;
    std::vector<Vesk::RefPtr<BaseGameEvent>> m_redoEvents;
    bool m_resending = false;
    bool m_arrivingIsHeldBack = false;
    std::vector<Vesk::RefPtr<CardDefinition>> m_civilCards;
    std::vector<Vesk::RefPtr<MilitaryCardDefinition>> m_militaryCards;
    Vesk::RefPtr<Vesk::StringManager> m_gameStrings;
    Vesk::RefPtr<Vesk::StringManager> m_commonStrings;
    std::vector<CardInstanceRef> m_discardedCards;
    int32_t m_lastSituation = kNoSituation;
    int32_t m_startTurnCounter = 0;
    InconsistencyLog m_inconsistency;
    uint8_t m_speed = kSpeedEndless;
    bool m_lobbyDataSeen = false;
    Player* m_highlightedPlayer = nullptr;
    int32_t m_gameKind = kUnknownKind;
    int32_t m_lastAge = 0;
    bool m_eventsBeforeTurn = false;
    bool m_singleRoundColonisation = false;
    bool m_tableTurned = false;
    uint8_t m_hotSeatType = 0;
    int32_t m_rulesRevision = kNewestRulesRevision;
    int32_t m_cardSet = 0;
    std::vector<int32_t> m_waitedSeats;
    Vesk::SoftRef<Vesk::Player> m_viewedPlayer;
    GameLog m_gameLog;
    Vesk::RefPtr<Vesk::Config> m_hotSeatState;
    int32_t m_startPlayerCount = 0;
    bool m_debugEditsAllowed = false;
    Vesk::SoftRef<Vesk::Player> m_revealedPlayer;
    Vesk::RefPtr<Vesk::BaseScene> m_cardListScene;
    Vesk::RefPtr<Vesk::BaseScene> m_editValuesScene;
};

using GameSessionRef = Vesk::RefPtr<GameSession>;

}  // namespace Zov
