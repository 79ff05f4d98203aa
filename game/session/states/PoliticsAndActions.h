#pragma once
// The state in which the turn player plays his turn: the decisions that open
// it, the political phase, the evaluation of a played event, the actions
// phase and the discard of surplus military cards. Its sub-phase changes
// travel inside the actions' change records (item kind 39), so undoing an
// action also restores the sub-phase. It suspends itself under pushed states
// and resumes when they pop; the end of the turn replaces it.
//
// The handling of events is split by topic: the sender check and the
// dispatch here, the actions of the actions phase in
// PoliticsAndActionsActions.cpp, the political actions, answers, undo, redo
// and the end of the turn in PoliticsAndActionsPolitics.cpp, the computer
// players' decisions in PoliticsAndActionsOpponents.cpp.
#include <vector>

#include "game/rules/player/Player.h"
#include "game/rules/transactions/Transaction.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/states/BaseState.h"
#include "game/session/trace/GameTrace.h"

namespace Zov {

class EventAggresionDefense;

extern const char kPoliticsAndActionsTypeName[];

class GameSession::PoliticsAndActions : public GameSession::BaseState {
public:
    enum SubPhase : int32_t {
        HimejiSacrifice = 0,
        WarResolution = 1,
        InternationalAgreement = 2,
        DravokChoice = 3,
        PradoletChoice = 4,
        Politics = 5,
        SecondPolitics = 6,
        PendingAnswer = 7,
        PushedResolution = 8,
        EventsEvaluation = 9,
        Discard = 10,
        Actions = 11,
        // Requested as 12, stored as 11: back to the actions phase without
        // the start-of-actions refresh.
        ActionsAgain = 12,
    };

    explicit PoliticsAndActions(GameSession* session);
    ~PoliticsAndActions() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kPoliticsAndActionsTypeName; }
    void OnEnter() override;
    bool AcceptsEvents() override { return true; }
    void Step(float dt) override {}
    void HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override;
    void OnResume() override;
    int UpdateAIPlayer(Vesk::Player* player) override;
    void RefreshDialogs() override;
    Player* GetDecidingPlayer() const override { return m_decidingPlayer.Get(); }
    // A tap on the table while a shown step waits for it (setting 4) or
    // for its time: the step's frame goes and the next event may come.
    bool OnTableTap();
    using BaseState::OnTableTap;
    // The table's tap slot: a tap gesture anywhere on the table.
    bool OnTableTap(const TableTap& tap) override { return tap.tap && OnTableTap(); }
    // The turn's buttons (undo, redo, end turn, the discard's confirm, pass
    // politics), then the default buttons.
    bool OnButton(Duv::Component* component, const Vesk::GestureEvent& gesture) override;
    void OnPlayerResigned(Player& player) override;

    // --- sub-phases ------------------------------------------------------------------
    // The receiver of change item kind 39.
    void SetPhase(int subPhase, bool header, bool undoing);
    int GetSubPhase() const { return m_subPhase; }
    int GetSubPhaseStep() const { return m_subPhaseStep; }
    void SetSubPhaseStep(int step) { m_subPhaseStep = step; }
    int GetTurnStartPhase() const { return m_turnStartPhase; }
    void SetTurnStartPhase(int phase) { m_turnStartPhase = phase; }
    bool ShowsPhaseName() const { return m_showPhaseName; }
    int GetDiscardCount() const { return m_discardCount; }
    void SetDiscardCount(int count) { m_discardCount = count; }
    bool IsInActions() const;
    bool IsInDiscard() const;
    bool IsAwaitingPrompt() const;
    bool IsInAgreementActions() const;
    bool IsInStrengthDiscard() const;
    // Ending the turn now is final: the actions of the agreement end, or the
    // turn player has no military cards to discard first (that discard
    // then sends the turn).
    bool EndsTurnWithoutDiscard() const;
    bool IsInPolitics() const;
    // The name shown for the sub-phase ("Politics", "Actions", "FirstTurn", ...),
    // or null when it has none.
    const char* GetPhaseCaptionKey() const;

    // --- the deciding player -----------------------------------------------------------
    void SetDecidingPlayer(Player* player);
    bool IsOpponentDecided() const { return m_opponentDecided; }

    // --- applying records -----------------------------------------------------------------
    // Applies the record to the player; refreshes the table unless replaying
    // a saved game.
    void ApplyAndRefresh(Player* player, Transaction* record);
    // Applies it and answers a new record that continues it (undone together).
    TransactionRef ApplyAndContinue(Player* player, Transaction* record);
    // The turn is over: production and upkeep follow.
    void EndTurn();

    // --- the start of the turn and of the actions phase -------------------------------------
    // The turn player's own war from his previous turn becomes the pending
    // question: the sacrifice under HIMEJI_CASTLE (sub-phase 0), or the
    // resolution in which the stronger side decides (sub-phase 1).
    void StartHimejiSacrifice();
    void StartWarResolution();
    // The start of the player's actions phase into the record: TRENWYTH's
    // and TOSELDA_GUNDRELL's specials, the scenario's kidnapping card and
    // delayed wonder, then the header of sub-phase 11 (7 when TRENWYTH asks
    // first). The record may be applied and replaced by its continuation.
    // With setPhaseDirectly the sub-phase becomes the turn-start phase
    // instead of a header. The record belongs to recordOwner (the player by
    // default): the one whose answer ended the politics applies it.
    void StartActionsPhase(Player* player, TransactionRef& record, PlayerImage& board, bool setPhaseDirectly,
                           Player* recordOwner = nullptr);
    void BeginActionsPhase(Player* player, TransactionRef& record, PlayerImage& board, bool deferHeader)
    {
        StartActionsPhase(player, record, board, deferHeader);
    }

    // --- the next sub-phase after a decision ----------------------------------------------
    // Adds the next sub-phase to the record and applies it to the player.
    void AdvancePhase(Player* player, Transaction* record, bool fromOutside);
    void AdvanceAfterPolitics(Player* player, Transaction* record, bool fromOutside, PlayerImage* turnBoard,
                              bool extraPolitics);
    // The header of sub-phase 5, with the scenario's KIDNAPPING gift.
    void AddPoliticsHeader(Transaction& record);
    // Whether the deciding player, or a player after him round the table
    // (he moves there), has open questions.
    bool FindPlayerWithOpenQuestions();
    // After wonder stages were built: a completed age III wonder's scoring,
    // or the deciding player's next question.
    void OnWonderStageBuilt(Player* player, bool presenting);
    // The deciding player becomes the turn player again and acts.
    void ReturnToTurnPlayer();

    // --- pending questions --------------------------------------------------------------------
    // Finds the player who must answer and puts his first question to him.
    void PresentNextQuestion();
    void ClearTargetMarks();
    // The pending question goes to its next step or leaves the queue.
    void FinishAnswer(Transaction& record, Player* player);
    void CloseActiveDialog();
    void ShowDefenceDialog();
    void PresentChoiceOnTable();
    void ShowChoiceDialog();
    bool HasOpenDialog() const { return m_openDialog; }
    Player* GetMarkedPlayer() const { return m_markedPlayer.Get(); }
    const std::vector<int>& GetMarkedAnswers() const { return m_markedAnswers; }
    // The state's refresh after an undo or a redo.
    void AfterUndoRedo();

    // --- playing a military card out of the hand ------------------------------------------------
    bool PlayMilitaryCard(Player* player, CardInstance* card);
    // Only the steps of the actions phase are shown to the other users.
    bool ShouldPresentOpponent(Player* player) override;

    // --- aggressions ---------------------------------------------------------------------
    // Finishes a successful aggression: its effect on both boards, the
    // attacker's choice of loot or the result dialog, and the next sub-phase.
    // forced: the defender could not have reached the attacker's strength.
    void ResolveAggression(Transaction* record, const MilitaryCardDefinition* card, Player* attacker,
                           Player* defender, int attackerStrength, bool forced);
    // What the others are told the game waits for, when the decision is not
    // this table's local player's.
    void ShowWaitingHint();

    // The hint bar after every change: what the person on this machine can do now.
    void RefreshView(int reason) override;
    // Nothing is left to do: the table pulses the end-turn button.
    bool IsEndTurnPulsing() const { return m_endTurnPulse; }
    static bool CanPlayInPolitics(const PlayerImage& board, const MilitaryCardDefinition* card);
    bool CanDoAnyAction(PlayerImage& board) const;

protected:
    // False: the event is refused (counted, nothing applied).
    bool CheckSender(BaseGameEvent& event);
    // The events of the political phase, the answers and the end of the turn.
    bool HandleAnswerEvent(BaseGameEvent& event, Player* sender);
    bool HandleWarDecision(BaseGameEvent& event, Player* sender);
    bool HandleEndOfTurnEvent(BaseGameEvent& event, Player* sender);
    // The record gets the phase chosen for the start of the turn.
    void AddTurnStartPhase(Transaction& record);
    // In sub-phase 6 the second political action is used up by this one.
    void MarkSecondPoliticalAction(Transaction& record, Player* sender, TraceArg card);
    void HandleDefence(EventAggresionDefense& event, Player* sender);
    // YORL_DRAVOK's choice of an opponent: the reveal, its flag and trace.
    void RecordDravokChoice(Transaction& record, Player* sender, Player* chosen);
    void PlayAggression(Player* sender, Player* target, const MilitaryCardDefinition* card, int position,
                        const CardDefinition* unit);
    // The decision's result dialog is shown (the state resumes after it), or the state resumes now.
    void ShowResultOrResume(InfoDialog* result, Player* sender);
    // The result dialog of an aggression answered by a remote player.
    InfoDialogRef MakeAggressionResult(const UnresolvedAction& question, const AnswerOption& answer);
    // Each answers true when it took the event. An action event names the
    // place on the table that shows its result.
    bool HandleActionEvent(BaseGameEvent& event, Player* sender, ActionTarget& target);
    bool HandlePoliticalEvent(BaseGameEvent& event, Player* sender);
    // The end every handled action shares: another user watching the step
    // sees its log lines framed beside the target (null: no frame) and the
    // next event waits; the table refreshes.
    void FinishHandledEvent(Player* sender, const ActionTarget* target);
    // The same end with the default place (the nation ratings).
    void CommonEnd(Player* sender);
    bool IsPresentingStep() const { return m_presenting; }

private:
    PlayerRef m_decidingPlayer;
    int32_t m_subPhase = Politics;
    int32_t m_subPhaseStep = 0;
    int32_t m_turnStartPhase = Politics;
    bool m_showPhaseName = true;
    int32_t m_discardCount = 0;
    bool m_opponentDecided = false;

    // Entering the turn.
    void ApplyStartOfTurnLeaderGains(Player& player, PlayerImage& board);
    void ChooseTurnStartPhase(Player& player, PlayerImage& board);
    void BeginActionsAtOnce(Player& player, PlayerImage& board);
    // The turn player's own war as the pending question of the sub-phase.
    UnresolvedAction* TakeOwnWar(int subPhase);
    // The war's decision shown to a deciding player at this table.
    void OfferWarDecision(UnresolvedAction& war, bool himejiSacrifice);
    // The split wonder build of EventBuildWonder.
    void BuildWonderStages(BaseGameEvent& event, Player& sender, bool& presented);
    // The presentation of an event's step to another user.
    void BeginPresentation(Player* sender);
    Vesk::String TakeCapturedLog();
    void RemoveActionFrame();

    bool m_presenting = false;
    bool m_capturing = false;
    bool m_hasActionFrame = false;

    void RefreshHints();
    // The sub-phase's name once on the table when it is due (the flag stays
    // set until a named sub-phase can be shown to the turn player's view).
    void ShowPhaseName();
    // The person looks at another board than the one concerned: the hint
    // sends him back and that player's avatar pulses. True when so.
    bool ShowBackToBoardHint(Player& viewer);
    void ShowWarHints();
    void ShowPoliticsHints(Player& viewer);
    void ShowPromptHints();
    void ShowActionHints(Player& viewer);
    void ShowDiscardHints();
    // The defence against an aggression: whether it can or does hold, and the defence value.
    void ShowDefenceHint(const UnresolvedAction& question);
    bool m_endTurnPulse = false;
    Player* m_pulsedOverview = nullptr;

    bool m_openDialog = false;
    PlayerRef m_markedPlayer;
    std::vector<int> m_markedAnswers;
};

}  // namespace Zov
