// The computer players' road into the session: the states ask the deciding
// seat's controller for the decision of the moment until it has posted an
// ordinary event; the stand-in plays a whole turn cycle on its own.
#include "game/session/session/OpponentHooks.h"
#include "game/session/session/StandInOpponent.h"
#include "game/session/states/ColonisationState.h"
#include "game/session/states/ColonisationUnitSacrificingState.h"
#include "game/session/states/InitPlayerRound.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;

// Records what it is asked; decides like the stand-in after a number of
// refusals.
class ScriptedOpponent : public StandInOpponent {
public:
    using StandInOpponent::StandInOpponent;
    static std::vector<std::string>& Asked()
    {
        static std::vector<std::string> asked;
        return asked;
    }
    static int& Hesitations()
    {
        static int n = 0;
        return n;
    }
    bool Hesitate(const std::string& what, Player& player)
    {
        Asked().push_back(what + std::to_string(player.GetId()));
        if (Hesitations() > 0) {
            --Hesitations();
            return true;
        }
        return false;
    }
    bool PlayPolitics(GameSession& s, Player& p) override
    {
        return Hesitate("politics", p) ? false : StandInOpponent::PlayPolitics(s, p);
    }
    bool PlayActions(GameSession& s, Player& p) override
    {
        return Hesitate("actions", p) ? false : StandInOpponent::PlayActions(s, p);
    }
    bool BidForColony(GameSession& s, Player& p, const MilitaryCardDefinition* territory, int highestBid,
                      bool singleRound, const std::vector<Player*>& bidders) override
    {
        Asked().push_back("bid" + std::to_string(p.GetId()) + "/" + std::to_string(int(bidders.size())));
        return StandInOpponent::BidForColony(s, p, territory, highestBid, singleRound, bidders);
    }

    static Vesk::RefPtr<OpponentController> Make(Player& player, int level)
    {
        return Vesk::RefPtr<OpponentController>(new ScriptedOpponent(level));
    }
};

class OpponentHooksTest : public SessionTest {
protected:
    void SetUp() override
    {
        ScriptedOpponent::Asked().clear();
        ScriptedOpponent::Hesitations() = 0;
        m_previous = SetOpponentFactory(&ScriptedOpponent::Make);
        presenter.closeDialogs = true;
    }
    void TearDown() override { SetOpponentFactory(m_previous); }

private:
    OpponentFactory m_previous = nullptr;
};

TEST_F(OpponentHooksTest, TheDecidingComputerPlayerIsAskedForEachPhaseUntilItDecides)
{
    SetUpGame(2);
    P(1).SetAI(2);
    ASSERT_TRUE(GetOpponentController(&P(1)));
    ScriptedOpponent::Hesitations() = 2;
    // From round 3 a turn opens with the politics.
    session->SetRound(3);
    session->SetTurnPlayer(&P(1));
    Flow::BeginPlayerTurn(*session);
    // The computer player passes its politics (after thinking twice), then
    // ends its turn; the next turn is the human's.
    ASSERT_TRUE(RunUntil([&] {
        return CurrentKind() == kPoliticsAndActionsTypeName && session->GetTurnPlayer() == &P(0);
    }));
    EXPECT_EQ(ScriptedOpponent::Asked(),
              (std::vector<std::string>{"politics1", "politics1", "politics1", "actions1"}));
    EXPECT_EQ(session->GetRecordedEventCount(), 2);
    // The human is never asked.
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_EQ(ScriptedOpponent::Asked().size(), 4u);
}

// Once the state has handled a computer player's decision, the next one is
// asked for in the next frame.
TEST_F(OpponentHooksTest, AComputerPlayersNextDecisionFollowsItsHandledEvent)
{
    SetUpGame(2);
    P(1).SetAI(2);
    session->SetRound(3);
    session->SetTurnPlayer(&P(1));
    Flow::BeginPlayerTurn(*session);
    ASSERT_TRUE(RunUntil([&] { return !ScriptedOpponent::Asked().empty(); }));
    ASSERT_EQ(session->GetRecordedEventCount(), 1) << "the politics passed";
    int frames = 0;
    while (ScriptedOpponent::Asked().size() < 2 && frames < 100) {
        Frame(33);
        ++frames;
    }
    EXPECT_EQ(ScriptedOpponent::Asked(), (std::vector<std::string>{"politics1", "actions1"}));
    EXPECT_EQ(frames, 1) << "frames of 33 ms between the politics handled and the actions asked for";

}

TEST_F(OpponentHooksTest, AComputerOnlyGamePlaysRoundAfterRoundOnItsOwn)
{
    SetOpponentFactory(nullptr);  // the stand-in
    SetUpGame(3);
    for (int seat = 0; seat < 3; ++seat) P(seat).SetAI(0);
    // Enough cards that the ages do not run out on the way.
    for (int age = 0; age < 4; ++age) FillCivilDeck(age, 30, 100 * (age + 1));
    session->SetTurnPlayer(&P(0));
    // Rounds 3 and 4: their turns open with the politics.
    session->SetRound(2);
    session->ReplaceGameState(new GameSession::InitPlayerRound(session.Get(), false));
    ASSERT_TRUE(RunUntil([&] { return session->GetRound() == 5; }, 20000));
    EXPECT_EQ(session->GetInconsistency().GetCount(), 0);
    // Two events per turn: a pass and the end of the turn.
    EXPECT_GE(session->GetRecordedEventCount(), 2 * 3 * 2);
}

TEST_F(OpponentHooksTest, ComputerBiddersAreAskedInTheAuction)
{
    const char kCards[] = "- {id: NEW_LANDS, age: 1, type: N, statId: 301, count: 1}\n";
    LoadMilitaryCards(kCards);
    SetUpGame(3);
    for (int seat = 0; seat < 3; ++seat) Place(seat, "{id: WARRIORS, age: 0, type: inf, effect: {x: 1}}", 5);
    P(1).SetAI(1);
    P(2).SetAI(1);
    session->SetTurnPlayer(&P(0));
    Flow::BeginPlayerTurn(*session);
    CardInstanceRef territory = Instance("NEW_LANDS");
    Flow::StartColonisation(*session, territory.Get());
    Post(new EventColonisationBid(&P(0), 2), 0);
    // Seats 1 and 2 are asked in turn and pass; seat 0 wins.
    ASSERT_TRUE(RunUntilKind(kColonisationUnitSacrificingStateTypeName));
    EXPECT_EQ(ScriptedOpponent::Asked(), (std::vector<std::string>{"bid1/3", "bid2/2"}));
}

}  // namespace
}  // namespace sessiontest
