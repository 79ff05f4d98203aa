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

namespace Vesk {
class GestureEvent;
}
namespace Duv {
class Component;
}

namespace Zov {

class CardInstance;
class EventEditCard;
class EventEditCubes;
class EventEditValues;
class EventResign;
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

// One of the player's hands as the table shows it, for the hover highlight.
class TableHand {
public:
    virtual ~TableHand() = default;
    virtual bool IsHand(const Duv::Component* component) const = 0;
    virtual bool Holds(const Duv::Component* card) const = 0;
    // Whether the gesture's position is over the hand.
    virtual bool IsUnder(const Vesk::GestureEvent& gesture) const = 0;
    // The mode the hand shows its cards in; 2: as a military hand (face up
    // only to its owner).
    virtual int GetCardMode() const = 0;
    virtual void ApplyCardChanges() = 0;
    // None clears the highlight; the hand is laid out again at once.
    virtual void SetHighlightedCard(Duv::Component* card) = 0;
    virtual void Layout(float seconds) = 0;
    virtual void AnimateCardChanges(float seconds) = 0;
};

// The game table's side of a state's input: the bodies of the input slots
// and the table's own controls that the routing offers a gesture to. The
// table installs one; without it the null one answers.
class TableInput {
public:
    enum Slot : int {
        Button,
        TableTap,
        LogArea,
        Nation,
        ActionMenuChoice,
        Tableau,
        YellowBank,
        FreeWorker,
        BlueToken,
        CardGesture,
        DiscardMark,
        Reminder,
        Zoom,
        Detail,
        CivilDeck,
        MilitaryOrEventDeck,
        // The buttons of a player's turn (undo, redo, end turn, the discard's
        // confirm, pass politics): the politics and actions state offers them.
        TurnButton,
    };
    virtual ~TableInput() = default;
    virtual bool OnSlot(Slot slot, GameSession::BaseState& state, Duv::Component* component,
                        const Vesk::GestureEvent& gesture) = 0;
    // The hot-seat continue button of the end of a turn.
    virtual bool IsContinueButton(const Duv::Component* component) const = 0;
    // The table scene's root component (the empty table).
    virtual bool IsTableRoot(const Duv::Component* component) const = 0;
    // Menu and resignation confirmation.
    virtual bool HandleSceneControls(Duv::Component* component, const Vesk::GestureEvent& gesture) = 0;
    // The table's open dialog, its zoom area's swipes, its card detail view.
    virtual bool HandleOpenDialog(Duv::Component* component, const Vesk::GestureEvent& gesture) = 0;
    virtual bool HandleZoomArea(Duv::Component* component, const Vesk::GestureEvent& gesture) = 0;
    virtual bool HandleCardDetail(Duv::Component* component, const Vesk::GestureEvent& gesture) = 0;
    // A user-interface button's event (it goes on a waiting tutorial like a tap).
    virtual bool IsButtonEvent(const Vesk::GestureEvent& gesture) const = 0;
    // One of the table's buttons.
    virtual bool IsButton(const Duv::Component* component) const = 0;
    // The hands of the player shown on the table; null when there is none.
    virtual TableHand* GetShownHand(bool military) = 0;
    // A card whose place is still being set up takes no hover.
    virtual bool IsCardBeingPlaced(const Duv::Component* card) const = 0;
};

// No table: a headless game, self-play and the tests of the states. No
// gesture is taken, nothing is a control, no hand is shown.
class NullTableInput : public TableInput {
public:
    bool OnSlot(Slot, GameSession::BaseState&, Duv::Component*, const Vesk::GestureEvent&) override { return false; }
    bool IsContinueButton(const Duv::Component*) const override { return false; }
    bool IsTableRoot(const Duv::Component*) const override { return false; }
    bool HandleSceneControls(Duv::Component*, const Vesk::GestureEvent&) override { return false; }
    bool HandleOpenDialog(Duv::Component*, const Vesk::GestureEvent&) override { return false; }
    bool HandleZoomArea(Duv::Component*, const Vesk::GestureEvent&) override { return false; }
    bool HandleCardDetail(Duv::Component*, const Vesk::GestureEvent&) override { return false; }
    bool IsButtonEvent(const Vesk::GestureEvent&) const override { return false; }
    bool IsButton(const Duv::Component*) const override { return false; }
    TableHand* GetShownHand(bool) override { return nullptr; }
    bool IsCardBeingPlaced(const Duv::Component*) const override { return false; }
};
TableInput* SetTableInput(TableInput* input);
TableInput& GetTableInput();

class GameSession::BaseState : public Duv::State {
public:
    // A computer player that has not decided yet is asked again after the
    // first; one whose posted decision the state has not handled yet is
    // looked at again after the second.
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
    // Timed steps cost nothing where nobody watches (SkipsDelays).
    void AddDelay(float ms) override;
    void SetDelay(float ms) override;

    // --- default event handling and the routing of the table's gestures ----------------
    bool HandleInput(Duv::Component* component, const Vesk::GestureEvent& gesture) override;
    // A slot's body is the table's (TableInput); states override what they do themselves.
    virtual bool OnTableTap(Duv::Component* component, const Vesk::GestureEvent& gesture);
    // A gesture on a button of the table: by default the shown notification's
    // close button hides it.
    virtual bool OnButton(Duv::Component* component, const Vesk::GestureEvent& gesture);
    // A tap on the civil deck, or on the military or an event deck: the
    // deck overview opens on that deck, or closes when it shows it already.
    virtual bool OnCivilDeckTap(Duv::Component* component, const Vesk::GestureEvent& gesture);
    virtual bool OnMilitaryOrEventDeckTap(Duv::Component* component, const Vesk::GestureEvent& gesture);
    bool HandleHandHover(Duv::Component* component, const Vesk::GestureEvent& gesture);
    void OnHandHoverEnd(TableHand& hand, const Vesk::GestureEvent& gesture);
    void OnHandCardHover(TableHand& hand, Duv::Component* card, const Vesk::GestureEvent& gesture);
    void ApplyEditCard(const EventEditCard& event);
    // Once per state: the card atlases of the ages after the current one,
    // before a card of a later age may be edited onto the table.
    void PreloadLaterAgeAtlases();
    bool HasPreloadedAtlases() const { return m_atlasesPreloaded; }
    void ApplyEditCubes(const EventEditCubes& event);
    void ApplyEditValues(const EventEditValues& event);
    void ApplyResign(const EventResign& event);

    // --- presenting other players' steps ---------------------------------------------------
    // The local user is to watch that player's step.
    virtual bool ShouldPresentOpponent(Player* player);
    // Action sounds play for local players, and for others unless steps are not presented.
    bool ShouldPlayActionSound(Player* player) const;

    // --- playing a civil card out of the hand ------------------------------------------------
    // True when the play was taken up (an event proposed, or the card zoomed for its menu).
    bool PlayCivilCard(Player* player, CardInstance* card);
    // The card's detail view is toggled (a special technology on a board
    // opens the zoom area instead); false for a card in no hand, row or board.
    bool ZoomCard(CardInstance* card);

    // A player other than the turn player resigned while this state is
    // current. By default a pushed state that awaits his decision is over: it
    // pops back to the state below.
    virtual void OnPlayerResigned(Player& player);

    GameSession& GetGameSession() const { return *m_gameSession; }
    SessionPresenter& GetPresenter() const;
    // The player whose board the table shows.
    Player* GetViewedPlayer() const;
    Player* GetTurnPlayer() const;

    // The hint line of the table (player colours darkened); a tutorial game
    // keeps the hint bar for its own texts.
    void SetHint(const Vesk::String& text);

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
    // The local player plays an aggression or war card from his hand: the
    // choice of its target opens (it posts the play with the target).
    void StartTargetChoice(CardInstance* card);
    // The local player offers a pact from his hand: the choice of the partner
    // (and the sides) opens (it posts the offer).
    void StartPactOffer(CardInstance* pact);

protected:
    // The computer-played deciding player's controller, or null.
    OpponentController* GetOpponentOf(Player* player) const;
    // The body of UpdateAIPlayer for a state waiting on one seat: nothing
    // (0) for other seats and human ones; otherwise the controller is asked
    // through decide until it answers that it has posted its decision, after
    // which the state waits for that event (decided is cleared when the state
    // handles it). The call that posted answers postedMs: the next decision
    // follows as soon as the event is handled, mostly in the next frame.
    int AskOpponent(Vesk::Player* player, Player* deciding, bool& decided,
                    const std::function<bool(OpponentController&, Player&)>& decide,
                    int postedMs = kOpponentRetryMs);
    // The same for a state waiting on one seat that a human may hold too: a
    // human deciding seat gets the hot-seat hand-over check instead.
    int AskSeat(Vesk::Player* player, Player* deciding, bool& decided,
                const std::function<bool(OpponentController&, Player&)>& decide,
                int postedMs = kOpponentRetryMs);

private:
    GameSession* m_gameSession;
    Vesk::RefPtr<BaseGameEvent> m_pendingAction;
    std::vector<Vesk::RefPtr<BaseGameEvent>> m_extraEvents;
    UnresolvedActionRef m_pendingQuestion;
    bool m_atlasesPreloaded = false;
    bool m_firstDecisionAsked = false;
    bool m_secondDecisionAsked = false;
};

}  // namespace Zov
