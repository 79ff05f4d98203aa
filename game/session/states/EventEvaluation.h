#pragma once
// Pushed over the politics and actions state when an event or territory card
// is played. On its timers it plays out what follows one played event: the
// played card earns its culture and goes onto the future events, the next
// current event is revealed, a territory opens the colonisation auction and
// any other card is evaluated by the event rules, the result stays on the
// table until OK or the wait runs out, and the card goes away before the
// state pops. It takes no game events: they wait until it has popped.
#include <vector>

#include "game/session/states/BaseState.h"
#include "game/rules/cards/CardInstance.h"

namespace Zov {

extern const char kEventEvaluationTypeName[];

class GameSession::EventEvaluation : public GameSession::BaseState {
public:
    enum : int32_t {
        kStepPlayed = 0,
        kStepPreviewDone = 1,
        kStepReveal = 2,
        kStepEvaluate = 3,
        kStepShown = 4,
        kStepClosed = 5,
        kStepDialogs = 6,
        kStepEnd = 7,
    };
    // Waits in milliseconds.
    static constexpr int kPreviewMs = 20000;
    static constexpr int kShowMs = 20000;
    static constexpr int kShowComputerPlayersMs = 3500;
    static constexpr int kStepMs = 1000;
    static constexpr int kCloseMs = 500;
    static constexpr int kDialogsComputerPlayersMs = 7000;
    static constexpr int kDialogPollMs = 100;
    static constexpr int kTutorialPollMs = 1000;
    // From this rules version every player's view is refreshed at the end.
    static constexpr int kRulesRefreshAllAtEnd = 250;

    // The played event names the card (its position in the turn player's
    // military hand); it is not kept. skipReward: the played card earns no culture.
    EventEvaluation(GameSession* session, Vesk::RefPtr<BaseGameEvent> played, bool skipReward);
    ~EventEvaluation() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kEventEvaluationTypeName; }
    // Entering changes nothing: the step counter starts at 0 on construction.
    void OnEnter() override {}
    void Step(float dt) override;
    void HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override {}
    bool OnTableTap(const TableTap& tap) override;

    // --- what the event rules use ----------------------------------------------------
    // The OK button under the card (the view places it).
    void ShowOkButton(CardInstance* card);
    // The explanation text under the card, in an action frame 950 wide.
    void ShowEventText(const Vesk::String& text, CardInstance* card);
    // The scoring of an impact event: a dialog unless replaying at full speed;
    // the event closes at once.
    void ShowImpactScoring(const ImpactGains& results);
    // Shows a dialog on the table for the event (the state waits for the
    // table's dialogs before it pops).
    void ShowEventDialog(InfoDialog* dialog);
    // Hands laid out again, the card off the table, the OK button and the
    // text hidden, step 5 after 500 ms. Only the first call does anything.
    void CloseEvent();
    void AddPostponedPlayer(Player* player);
    void ClearPostponedPlayers() { m_postponed.clear(); }
    // The reports write only under the rule that events are resolved
    // before each player's turn.
    void ReportPostponed();
    void ReportPostponedAll();
    void ReportPostponedOne(Player* player);

    CardInstance* GetEventCard() const { return m_card.Get(); }
    CardInstance* GetPlayedCard() const { return m_played.Get(); }
    bool SkipsReward() const { return m_skipReward; }
    bool IsDialogShown() const { return m_dialogShown; }
    bool IsClosed() const { return m_closed; }
    const std::vector<Player*>& GetPostponedPlayers() const { return m_postponed; }

protected:
    // The revealed card is a territory and someone can take part in its auction.
    virtual bool CanBeColonised(CardInstance* card);
    // The event's rules for every player (the event rules).
    virtual void EvaluateEvent(CardInstance* card);

private:
    void StepPlayed();
    void StepPreviewDone();
    void StepReveal();
    void StepEvaluate();
    void StepShown();
    void StepClosed();
    void StepDialogs();
    void StepEnd();
    // The played card on the turn player's military hand, or null.
    CardInstance* FindPlayedCard(Player* player) const;
    void PutPlayedCardOnFutureEvents();
    void GrantReward(Player* player);
    void WriteRevealLine();
    void Trace(Player* actor, const char* key, const std::vector<int>& values);
    int ShowWaitMs() const;

    std::vector<Player*> m_postponed;
    bool m_skipReward;
    bool m_dialogShown = false;
    bool m_closed = false;
    bool m_okShown = false;
    bool m_onFutureEvents = false;
    bool m_indented = false;
    int32_t m_playedPosition = -1;
    Vesk::String m_playedId;
    CardInstanceRef m_played;
    CardInstanceRef m_card;
};

}  // namespace Zov
