// A local action with follow-up decisions: the decisions are asked one after
// the other, their extra events go out before the action, a cancel submits
// nothing, and the send-at-once flag follows the kind of event. Also which
// answers go out at once.
#include "game/rules/cards/CardIds.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;

// Offers the first decision when asked to, and records what it was offered.
class OfferingDecisions : public FollowUpDecisions {
public:
    bool OfferFirst(GameSession::BaseState&, Player&, BaseGameEvent& action) override
    {
        offered.push_back("first " + std::to_string(action.typeId));
        return first;
    }
    bool OfferSecond(GameSession::BaseState&, Player&, BaseGameEvent& action) override
    {
        offered.push_back("second " + std::to_string(action.typeId));
        return second;
    }
    bool first = false;
    bool second = false;
    std::vector<std::string> offered;
};

class FollowUpDecisionsTest : public SessionTest {
protected:
    void SetUp() override
    {
        config->isOnline = true;  // events are held back: the state sees them at once
        SetUpGame(2);
        state = new RecordingState(session.Get());
        session->ReplaceGameState(state.Get());
        session->SetTurnPlayer(&P(0));
        m_previous = SetFollowUpDecisions(&decisions);
    }
    void TearDown() override { SetFollowUpDecisions(m_previous); }

    OfferingDecisions decisions;
    Vesk::RefPtr<RecordingState> state;

private:
    FollowUpDecisions* m_previous = nullptr;
};

TEST_F(FollowUpDecisionsTest, DecisionsAreAskedInTurnThenExtraEventsGoBeforeTheAction)
{
    decisions.first = true;
    decisions.second = true;
    state->ProposeEvent(new EventLiner(&P(0)));
    EXPECT_EQ(decisions.offered, (std::vector<std::string>{"first 400015"}));
    EXPECT_TRUE(state->handled.empty());
    state->AddExtraEvent(new EventHalstren(&P(0), 2));
    state->ContinueAction();
    EXPECT_EQ(decisions.offered, (std::vector<std::string>{"first 400015", "second 400015"}));
    state->ContinueAction();
    EXPECT_EQ(state->handled, (std::vector<std::string>{"400016@0", "400015@0"}));
    EXPECT_EQ(state->GetPendingAction(), nullptr);
    EXPECT_TRUE(host.sent.empty());  // neither goes out at once
}

TEST_F(FollowUpDecisionsTest, CancellingADecisionSubmitsNothing)
{
    decisions.first = true;
    state->ProposeEvent(new EventLiner(&P(0)));
    state->AddExtraEvent(new EventHalstren(&P(0), 1));
    state->CancelAction();
    state->ContinueAction();
    EXPECT_TRUE(state->handled.empty());
    EXPECT_TRUE(state->GetExtraEvents().empty());
    EXPECT_TRUE(session->HasNoPendingEvents());
}

TEST_F(FollowUpDecisionsTest, WithoutADecisionTheActionIsSubmittedWithItsSendNowFlag)
{
    const MilitaryCardDefinition* peaceful = cards.Military("{id: PEACEFUL_LAND, age: 1, type: N}");
    (void)peaceful;
    struct Case {
        Vesk::RefPtr<BaseGameEvent> event;
        bool sent;
    };
    const Case cases[] = {
        {new EventLiner(&P(0)), false},
        {new EventPlayEvent(&P(0), nullptr, 0), true},
        {new EventResign(&P(0)), true},
        // The turn player need not discard: the end of the turn is final.
        {new EventEndTurnWithTovarik(&P(0), 1), true},
        // A territory unknown to the database takes no military cards.
        {new EventColonizeWithPeldramo(&P(0), peaceful, 0), false},
    };
    for (const Case& c : cases) {
        host.sent.clear();
        state->ProposeEvent(c.event);
        EXPECT_EQ(!host.sent.empty(), c.sent) << c.event->typeId;
    }
}

TEST_F(FollowUpDecisionsTest, NoViewedPlayerKeepsThePendingAction)
{
    decisions.first = true;
    Vesk::RefPtr<BaseGameEvent> waiting(new EventLiner(&P(0)));
    state->ProposeEvent(waiting);
    session->SetLocalPlayer(nullptr);
    session->SetTurnPlayer(nullptr);
    state->ProposeEvent(new EventHalstren(&P(0), 1));
    EXPECT_EQ(state->GetPendingAction(), waiting.Get());
    EXPECT_EQ(decisions.offered, (std::vector<std::string>{"first 400015"}));
}

// --- answers that go out at once ---------------------------------------------------------------

class AnswerAtOnceTest : public SessionTest {
protected:
    void SetUp() override { SetUpGame(3); }
    // A question of the local player with the given answers.
    void Ask(int type, const char* cardId, std::vector<AnswerOption> answers, int step = 0)
    {
        PlayerImage& board = *P(0).GetImage();
        const MilitaryCardDefinition* card =
            cardId ? cards.Military(std::string("{id: ") + cardId + ", age: 1, type: E}") : nullptr;
        UnresolvedActionRef question(new UnresolvedAction(type, card));
        question->step = uint8_t(step);
        board.AddQuestion(question.Get());
        board.ClearAnswers();
        for (const AnswerOption& a : answers) board.AddAnswer(a);
    }
    AnswerOption CardAnswer(const char* id)
    {
        return AnswerOption(cards.Military(std::string("{id: ") + id + ", age: 1, type: E}"), Vesk::String(""), true);
    }
};

TEST_F(AnswerAtOnceTest, ByQuestionKindCardAndAnswer)
{
    session->SetTurnPlayer(&P(0));
    Ask(UnresolvedAction::Event, CardIds::DEVELOPMENT_OF_PLANNING,
        {CardAnswer(CardIds::DEVELOPMENT_OF_POLITICS), CardAnswer(CardIds::DEVELOPMENT_OF_MARKETS),
         CardAnswer(CardIds::DEVELOPMENT_OF_CIVIL_LIFE)});
    EXPECT_TRUE(session->MustSendAnswerAtOnce(0));
    EXPECT_FALSE(session->MustSendAnswerAtOnce(1));
    EXPECT_FALSE(session->MustSendAnswerAtOnce(2));

    P(0).GetImage()->questions.clear();
    Ask(UnresolvedAction::ChooseOpponent, nullptr,
        {AnswerOption(&P(1), Vesk::String("")), AnswerOption(true, true, Vesk::String(""))});
    EXPECT_TRUE(session->MustSendAnswerAtOnce(0));
    EXPECT_FALSE(session->MustSendAnswerAtOnce(1));
}

TEST_F(AnswerAtOnceTest, OtherwiseByWhoseTurnItIsAndWhoStillDecides)
{
    Ask(UnresolvedAction::Event, "RICH_HARVEST", {AnswerOption(true, true, Vesk::String(""))});
    // Answering during another player's turn: at once.
    session->SetTurnPlayer(&P(1));
    EXPECT_TRUE(session->MustSendAnswerAtOnce(0));
    // In his own turn only when a later player still has to decide.
    session->SetTurnPlayer(&P(0));
    EXPECT_FALSE(session->MustSendAnswerAtOnce(0));
    UnresolvedActionRef waiting(new UnresolvedAction(UnresolvedAction::Event, nullptr));
    P(2).GetImage()->AddQuestion(waiting.Get());
    EXPECT_TRUE(session->MustSendAnswerAtOnce(0));
    // Under the before-turn rule never.
    session->SetEventsResolvedBeforeTurn(true);
    EXPECT_FALSE(session->MustSendAnswerAtOnce(0));
}

}  // namespace
}  // namespace sessiontest
