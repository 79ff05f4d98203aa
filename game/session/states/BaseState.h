#pragma once
// What every state of the game has: the session, the action the local user
// chose that waits for its follow-up decisions (with the events those
// decisions add), and the question the state waits to have answered. Input
// from the table arrives as game events; the table's own gesture handling is
// the view's and is not part of the session.
#include <functional>
#include <vector>

#include "framework/session/State.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/session/events/BaseGameEvent.h"
#include "game/session/session/GameSession.h"

namespace Zov {

class CardInstance;
class OpponentController;
class Player;
class SessionPresenter;

extern const char kBaseStateTypeName[];

// The follow-up decisions of a chosen action (a leader's choice of what to
// build, the trade-routes choice). The card-play routing of the rules
// installs the real ones; by default no decision is ever needed.
class FollowUpDecisions {
public:
    virtual ~FollowUpDecisions() = default;
    // True when a decision menu was offered for the action (it comes back
    // through BaseState::ContinueAction or BaseState::CancelAction).
    virtual bool OfferFirst(GameSession::BaseState& state, Player& player, BaseGameEvent& action) { return false; }
    virtual bool OfferSecond(GameSession::BaseState& state, Player& player, BaseGameEvent& action) { return false; }
};
FollowUpDecisions* SetFollowUpDecisions(FollowUpDecisions* decisions);
FollowUpDecisions& GetFollowUpDecisions();

// A tap on the table while a state waits, as the table's view reports it:
// the card tapped (or none) and whether it was the state's OK button. A
// gesture that is not a tap (a drag, a hold) has tap false.
struct TableTap {
    CardInstance* card = nullptr;
    bool okButton = false;
    bool tap = true;
};

class GameSession::BaseState : public Duv::State {
public:
    // A computer player that has not decided yet is asked again after the
    // first; one that has posted its decision waits the second for it.
    static constexpr int kOpponentRetryMs = 10;
    static constexpr int kOpponentDecidedMs = 500;

    explicit BaseState(GameSession* session);
    ~BaseState() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kBaseStateTypeName; }
    // The default handling of game events (unknown events are dropped).
    void HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override;
    // Refreshes the table's controls from whether the state takes input.
    void RefreshView(int reason) override;
    // After a replay: the table is refreshed.
    void NotifyChanged() override;

    // The table takes input while this is true.
    virtual bool IsInputEnabled() { return AcceptsEvents(); }
    virtual void RefreshDialogs() {}
    // The player whose decision this state awaits (null: nobody's).
    virtual Player* GetDecidingPlayer() const { return nullptr; }
    // A tap on the table; true when the state took it.
    virtual bool OnTableTap(const TableTap& tap) { return false; }
    // A line of the game log at its current indent.
    void AddLogLine(const Vesk::String& text);
    // Whether the local user is shown another player's step: not for the
    // player the table shows, not in fast replay, not with the presenting
    // setting 0.
    virtual bool ShouldPresentOpponent(Player* player) const;
    // A local player's actions always sound; others' unless the presenting
    // setting is 0.
    bool ShouldPlayActionSound(Player* player) const;
    // Timed steps cost nothing where nobody watches (SkipsDelays).
    void AddDelay(float ms) override;
    void SetDelay(float ms) override;

    GameSession& GetGameSession() const { return *m_gameSession; }
    SessionPresenter& GetPresenter() const;
    // The player whose board the table shows.
    Player* GetViewedPlayer() const;
    Player* GetTurnPlayer() const;

    UnresolvedAction* GetPendingQuestion() const { return m_pendingQuestion.Get(); }
    void SetPendingQuestion(UnresolvedAction* question) { m_pendingQuestion = question; }

    // --- follow-up decisions of a local action ---------------------------------
    // The action the table built for the viewed player: its follow-up
    // decisions are asked, then it is submitted.
    void ProposeEvent(Vesk::RefPtr<BaseGameEvent> event);
    // Asks the next follow-up decision, or submits the extra events and the
    // action when none is left.
    void ContinueAction();
    // A decision adds an event that goes before the action.
    void AddExtraEvent(Vesk::RefPtr<BaseGameEvent> event);
    // The user cancelled a decision: nothing is submitted.
    void CancelAction();
    BaseGameEvent* GetPendingAction() const { return m_pendingAction.Get(); }
    const std::vector<Vesk::RefPtr<BaseGameEvent>>& GetExtraEvents() const { return m_extraEvents; }
    // Whether the action goes out at once (cannot be taken back).
    bool MustSendActionAtOnce(const BaseGameEvent& event) const;
    // The table's take of a card-row card.
    void TakeCardFromRow(CardInstance* card);

protected:
    // The computer-played deciding player's controller, or null.
    OpponentController* GetOpponentOf(Player* player) const;
    // The body of UpdateAIPlayer for a state waiting on one seat: nothing
    // (0) for other seats and human ones; otherwise the controller is asked
    // through decide until it answers that it has posted its decision, after
    // which the state waits for that event (decided is cleared when the state
    // handles it).
    int AskOpponent(Vesk::Player* player, Player* deciding, bool& decided,
                    const std::function<bool(OpponentController&, Player&)>& decide);

private:
    GameSession* m_gameSession;
    Vesk::RefPtr<BaseGameEvent> m_pendingAction;
    std::vector<Vesk::RefPtr<BaseGameEvent>> m_extraEvents;
    UnresolvedActionRef m_pendingQuestion;
    bool m_firstDecisionAsked = false;
    bool m_secondDecisionAsked = false;
};

}  // namespace Zov
