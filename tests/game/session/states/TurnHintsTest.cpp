// The hint bar of the person's own politics and actions, one case a row:
// politics with and without a card to play, the questions and wars that wait
// on a reminder, the discard, the first round's actions and the later ones,
// and when the end-turn button pulses.
#include "game/rules/transactions/TransactionText.h"
#include "game/rules/player/PlayerColors.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/session/states/PoliticsAndActions.h"
#include "tests/game/session/states/InteractionTestSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;
using Phase = GameSession::PoliticsAndActions;

// Puts the person's turn into a chosen phase, refreshes the view and compares the last hint shown
// with the text expected for it. The expected text is built here from a key and its arguments and
// given the same darkened player colours as the bar, so the comparison covers wording, numbers and
// colouring. LastHint finds the actual text in the presenter's record, and IsEndTurnPulsing is
// checked beside it. Seat 0 is the person, and the tests share the pattern of setting phase,
// deciding player and acting player before RefreshView.
std::string ShownText(const char* key, const GameTextArgs& args = GameTextArgs())
{
    return DarkenPlayerColors(FormatGameText(key, args)).CStr();
}

class TurnHintsTest : public InteractionTest {
protected:
    void SetUp() override { SetUpPlayers(3); }
    // Searches the record from its end for an entry that starts with "hint " and cuts off those 5
    // characters, so "hint abc" gives "abc". Without such an entry the result is empty.
    std::string LastHint() const
    {
        for (auto it = shows.shown.rbegin(); it != shows.shown.rend(); ++it)
            if (it->rfind("hint ", 0) == 0) return it->substr(5);
        return "";
    }
};

TEST_F(TurnHintsTest, ThePersonsOwnStepsSayWhatHeCanDo)
{
    struct Case {
        const char* name;
        int phase;
        int round;
        int civil, military;
        const char* militaryCard;  // in the person's hand, or null
        int questionType;          // -1: none
        std::string hint;
        bool pulse;
    };
    // The numbers in a hint are the actions left: the first round names the 2 civil actions, the
    // tactic row 0 civil and 1 military. The button pulses in the two rows where both are 0. One
    // military action with a tactic in hand is enough to keep it still.
    const Case cases[] = {
        {"politics without a card", Phase::Politics, 2, 4, 2, nullptr, -1, ShownText("hint-round-politics-0"), false},
        {"politics with an aggression", Phase::Politics, 2, 4, 2, "SPY", -1, ShownText("hint-round-politics"), false},
        {"the second politics", Phase::SecondPolitics, 2, 4, 2, nullptr, -1, ShownText("hint-round-politics2-0"), false},
        {"a war to resolve", Phase::WarResolution, 2, 4, 2, nullptr, -1, ShownText("tap_notification_resolve_war"), false},
        {"an event's question", Phase::PendingAnswer, 2, 4, 2, nullptr, UnresolvedAction::Event,
         ShownText("tap_notification_resolve_event"), false},
        {"an aggression's question", Phase::PendingAnswer, 2, 4, 2, nullptr, UnresolvedAction::Aggression,
         ShownText("tap_notification_resolve_aggression"), false},
        {"the first round", Phase::Actions, 1, 2, 0, nullptr, -1, ShownText("hint-first-round", GameTextArgs().N(2)), false},
        {"the first round spent", Phase::Actions, 1, 0, 0, nullptr, -1, ShownText("hint-first-round-0"), true},
        {"no action left", Phase::Actions, 2, 0, 0, nullptr, -1, ShownText("hint-round-actions-0"), true},
        {"a tactic to play", Phase::Actions, 2, 0, 1, "SOME_TACTIC", -1,
         ShownText("hint-round-actions", GameTextArgs().N(0).N(1)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerImage& board = *P(0).GetImage();
        // The rows share one session and one board, so the hand and the played tactic are reset; a
        // card left from the row before would change the hint.
        board.militaryHand.clear();
        if (c.militaryCard) board.militaryHand.push_back({Military(c.militaryCard), false});
        board.civilActions = c.civil;
        board.militaryActions = c.military;
        board.tacticPlayed = false;
        session->SetRound(c.round);
        Phase* actions = session->FindPoliticsAndActions();
        actions->SetPhase(c.phase, false, false);
        actions->SetDecidingPlayer(&P(0));
        session->SetActingPlayer(&P(0));
        UnresolvedActionRef question;
        if (c.questionType >= 0) {
            const char* card = c.questionType == UnresolvedAction::Event ? "GOOD_HARVEST" : "SPY";
            question = new UnresolvedAction(c.questionType, Military(card), &P(1), &P(0), 0);
        }
        // Also called with null, which removes the question of the previous row. The local
        // reference keeps a new question alive through the refresh and the checks.
        actions->SetPendingQuestion(question.Get());
        actions->RefreshView(0);
        EXPECT_EQ(c.hint, LastHint());
        EXPECT_EQ(c.pulse, actions->IsEndTurnPulsing());
    }
}

TEST_F(TurnHintsTest, TheDiscardCountsTheCardsToGoAndAnotherPlayersTurnWaits)
{
    Phase* actions = session->FindPoliticsAndActions();
    actions->SetPhase(Phase::Discard, false, false);
    actions->SetDiscardCount(2);
    actions->SetDecidingPlayer(&P(0));
    session->SetActingPlayer(&P(0));
    actions->RefreshView(0);
    EXPECT_EQ(ShownText("hint-discard", GameTextArgs().N(2)), LastHint());

    // Another player acts: the table names him.
    session->SetRound(2);
    actions->SetPhase(Phase::Actions, false, false);
    // The deciding and the acting player both change to seat 1, so the person is now only
    // watching: the hint names the other player and the button must not pulse.
    actions->SetDecidingPlayer(&P(1));
    session->SetActingPlayer(&P(1));
    actions->RefreshView(0);
    EXPECT_EQ(ShownText("hint-na-round-actions", GameTextArgs().P(&P(1))), LastHint());
    EXPECT_FALSE(actions->IsEndTurnPulsing());
}

}  // namespace
}  // namespace sessiontest
