#pragma once
// The end of the game: the end-of-game dialog, the final age III events
// revealed and scored one by one, the end-of-game leader bonus, the ranking
// and the game-over log, the achievements, the result recorded (and, online,
// sent to the game server with the user's rank update awaited), then leaving
// for a menu. Installed by replacement after the final round or when a
// resignation leaves one player. Its sub-steps are the state's step counter.
#include <vector>

#include "game/session/session/EndOfGameDialog.h"
#include "game/session/session/GameServices.h"
#include "game/session/session/RankUpdate.h"
#include "game/session/states/BaseState.h"

namespace Zov {

extern const char kEndOfGameTypeName[];
class ZovFinalizeGameSessionMessage;

class GameSession::EndOfGame : public GameSession::BaseState, public NetMessageListener {
public:
    enum SubStep : int32_t {
        kOpenDialog = 0,
        kNextEvent = 1,
        kRevealEvent = 2,
        kAwaitEvent = 3,
        kEventDone = 4,
        kLeaderBonus = 5,
        kFinalResults = 6,
        kOnlineResults = 7,
        kAwaitRank = 8,
        kShowRank = 9,
        kRankShown = 10,
        kLocalResults = 11,
        kChallengeResults = 12,
        kRankDetails = 13,
        kLeaveSoon = 14,
        kLeave = 15,
    };
    // The dialog's buttons as the table reports them.
    enum Button : int { ContinueButton = 0, ResultsButton, SecondPageButton, RankButton, LobbyButton };
    // Where to go: LeaveTarget's numbers.
    static constexpr const char* kRankMessage = "VESK_ServerUpdateUserRankResponseMessage";
    static constexpr float kStepMs = 500.0f;
    static constexpr float kWaitMs = 100.0f;
    static constexpr float kComputerPlayersMs = 6000.0f;
    static constexpr float kLeaderBonusMs = 2000.0f;

    explicit EndOfGame(GameSession* session);
    ~EndOfGame() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kEndOfGameTypeName; }
    void OnEnter() override;
    bool AcceptsEvents() override;
    void Step(float dt) override;
    // The challenge result dialog was closed.
    void OnResume() override;
    // A button of the dialog (ignored while replaying); true when taken.
    bool OnButton(int button);
    using BaseState::OnButton;
    // The server's rank update (only the first is kept).
    bool OnNetMessage(const char* typeName, const Vesk::Config* data) override;

    // --- what the end of the game found and decided ------------------------------------
    EndOfGameDialog* GetDialog() const { return m_dialog.Get(); }
    const std::vector<Player*>& GetFinalOrder() const { return m_finalOrder; }
    int GetEventsEvaluated() const { return m_eventsEvaluated; }
    int GetEventsTotal() const { return m_eventsTotal; }
    int GetLeaveKind() const { return m_leaveKind; }
    bool HasLeft() const { return m_left; }
    RankUpdate* GetRankUpdate() const { return m_rankUpdate.Get(); }
    int GetChallengeMargin() const { return m_challengeMargin; }
    int GetPreviousBestMargin() const { return m_previousBestMargin; }
    bool AreAllPlayersAI() const { return m_allPlayersAI; }
    InfoDialog* GetChallengeDialog() const { return m_challengeDialog.Get(); }
    // The server's answer to the result is in (the rank update is held).
    bool HasResultAnswer() const { return m_rankUpdate != nullptr; }
    // The connection dropped before the answer came: once connected again
    // the state sends the result if it never went out and listens anew.
    bool IsOnlineStepPending() const { return m_onlineStepPending; }
    void SetOnlineStepPending(bool pending) { m_onlineStepPending = pending; }

    // --- the routines of the sub-steps --------------------------------------------------
    // The final order (best first) with the game-over log and trace lines.
    void ShowFinalResults();
    // The result message of an online game, and its sending.
    Vesk::RefPtr<ZovFinalizeGameSessionMessage> BuildFinalizeMessage() const;
    void SendFinalizeMessage();
    void RecordResult();
    void RecordProfileResult();
    void Leave();
    void ShowChallengeResult();

protected:
    void RunSubStep(int subStep);
    void GatherFinalEvents();
    void RevealFinalEvent();
    void ApplyLeaderBonus();
    void FinishGame();
    void Wait();
    void RefreshDialog();

private:
    EndOfGameDialogRef m_dialog;
    std::vector<Player*> m_finalOrder;
    int m_leaveKind = 0;
    bool m_left = false;
    Vesk::RefPtr<RankUpdate> m_rankUpdate;
    int m_eventsEvaluated = 0;
    int m_eventsTotal = 0;
    int m_challengeMargin = -1;
    int m_previousBestMargin = -1;
    InfoDialogRef m_challengeDialog;
    bool m_allPlayersAI = false;
    bool m_listening = false;
    bool m_onlineStepPending = false;
    bool m_resultSent = false;
};

}  // namespace Zov
