// A pact offered in the political phase: the offer's line by the pact's
// sides, acceptance (the pact in play between its sides, an older own pact
// cancelled first, the naval trade's tokens), rejection, the trace, the
// achievements, who may answer, a receiver who resigns and a computer one.
#include "game/rules/transactions/TransactionText.h"
#include "game/session/states/PactProposalState.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/ShowInfoDialogState.h"
#include "game/tablemodel/TokenBanksModel.h"
#include "tests/game/session/states/InteractionTestSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;
using Proposal = GameSession::PactProposalState;

// Expected texts go through the same FormatGameText as the game's own lines, so the tests hold
// keys and arguments, not wording. The result is copied into a std::string because the formatted
// string is a temporary.
std::string ProposalText(const char* key, const GameTextArgs& args = GameTextArgs())
{
    return FormatGameText(key, args).CStr();
}

// Offer and Answer drive the negotiation through posted events; Result, PactOf and the held
// proposal show what came of it. Tests that loop over cases rebuild the session themselves and
// call SetUp again.
class PactProposalTest : public InteractionTest {
protected:
    void SetUp() override { SetUpPlayers(3); }
    // The turn player offers the pact from his hand; sideA: he takes side A.
    Proposal* Offer(const char* pact, int receiver, bool sideA, int offerer = 0)
    {
        // Read before the card is given: the old hand size is the index of a card added at the
        // end, 0 for an empty hand.
        const int position = int(P(offerer).GetImage()->militaryHand.size());
        GiveMilitary(offerer, pact);
        // Set after the card is given, so that LogOf called with logStart looks only at lines
        // written from the offer on.
        logStart = Log().size();
        Post(new EventOfferPact(&P(offerer), &P(receiver), Military(pact), position, sideA), offerer);
        // The cast gives null when the offer did not lead to a proposal state. The check on it
        // does not stop the test, so a caller may then receive null.
        proposal = dynamic_cast<Proposal*>(session->GetCurrentState());
        EXPECT_TRUE(proposal);
        return proposal.Get();
    }
    // The seat is both the player named in the answer and the sender of the event. A test that
    // needs the two to differ posts the event itself.
    void Answer(int seat, bool accept) { Post(new EventRespondPact(&P(seat), accept), seat); }
    // Returns null unless a dialog state is current, so checking the result also checks that the
    // session has moved on to a dialog.
    InfoDialog* Result() const
    {
        auto* state = dynamic_cast<GameSession::ShowInfoDialogState*>(session->GetCurrentState());
        return state ? state->GetDialog() : nullptr;
    }
    const Pact* PactOf(int seat, const char* id) { return P(seat).GetImage()->FindPact(id); }

    // Held by reference so that the state can still be asked after the session has left it, as for
    // its side B player once the pact is concluded.
    Vesk::RefPtr<Proposal> proposal;
    size_t logStart = 0;
};

TEST_F(PactProposalTest, TheOffersLineTellsWhichSideTheOffererTakes)
{
    struct Case {
        const char* pact;
        bool sideA;
        const char* key;
    };
    // A pact without sides uses the plain key whatever sideA says; one with sides adds -A or -B
    // for the side the offerer takes.
    const Case cases[] = {
        {"PEACE_PACT", true, "log-pact-offer"},
        {"TRADE_DEAL", true, "log-pact-offer-A"},
        {"TRADE_DEAL", false, "log-pact-offer-B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The last case's state is let go before its session is torn down, so nothing from the old
        // game is held into the new one.
        proposal.Reset();
        TearDownSession();
        SetUp();
        Offer(c.pact, 2, c.sideA);
        EXPECT_EQ(Log().back(), ProposalText(c.key, GameTextArgs().S(Military(c.pact)->GetColoredName()).P(&P(0)).P(&P(2))));
        EXPECT_EQ(proposal->GetDecidingPlayer(), &P(2));
    }
}

TEST_F(PactProposalTest, AnAcceptedPactComesIntoPlayBetweenItsSides)
{
    struct Case {
        const char* name;
        const char* pact;
        bool offererTakesA;
        int sideA;
        int sideB;
        // The side field of the P_PACT trace: 0 for a pact without sides, 1 when the offerer takes
        // side A, 2 when he takes side B.
        int sideCode;
    };
    // Seat 0 offers to seat 2 in each case. Taking side B therefore swaps the seats: side A is
    // seat 2 and side B is seat 0, while offeredBy stays seat 0.
    const Case cases[] = {
        {"a pact without sides", "PEACE_PACT", true, 0, 2, 0},
        {"the offerer takes side A", "TRADE_DEAL", true, 0, 2, 1},
        {"the offerer takes side B", "TRADE_DEAL", false, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        proposal.Reset();
        TearDownSession();
        SetUp();
        Offer(c.pact, 2, c.offererTakesA);
        // Fetched before the answer, because the check further down is that this very question has
        // left the receiver's image.
        UnresolvedAction* question = proposal->GetPendingQuestion();
        ASSERT_TRUE(question);
        Answer(2, true);
        const Pact* pact = PactOf(0, c.pact);
        ASSERT_TRUE(pact);
        // The pointers are compared, not the contents: both players' images must refer to one and
        // the same pact.
        EXPECT_EQ(pact, PactOf(2, c.pact));
        EXPECT_EQ(pact->sideA, &P(c.sideA));
        EXPECT_EQ(pact->sideB, &P(c.sideB));
        EXPECT_EQ(pact->offeredBy, &P(0));
        EXPECT_EQ(proposal->GetSideBPlayer(), &P(c.sideB));
        EXPECT_TRUE(P(0).GetImage()->militaryHand.empty());
        EXPECT_TRUE(P(0).GetImage()->MatchesTable());
        EXPECT_FALSE(P(2).GetImage()->HasQuestion(question));
        EXPECT_EQ(session->GetActingPlayer(), &P(0));
        // After the card's id come the receiver's seat, the side code and the outcome, where 1 is
        // accepted. PEACE_PACT thus ends in "2 0 1".
        EXPECT_EQ(TraceOf("P_PACT"), (std::vector<std::string>{"-1 P_PACT " + std::to_string(Military(c.pact)->GetStatId()) +
                                                               " 2 " + std::to_string(c.sideCode) + " 1"}));
        InfoDialog* result = Result();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->GetKind(), InfoDialog::PactResult);
        EXPECT_TRUE(result->flag);
        EXPECT_EQ(result->title.CStr(), ProposalText("tit-pact-concluded"));
        // The dialog repeats the offer with the plain key even for a pact with sides, unlike the
        // log line, which names the side.
        const std::string offer = ProposalText("log-pact-offer", GameTextArgs().S(Military(c.pact)->GetColoredName()).P(&P(0)).P(&P(2)));
        EXPECT_EQ(result->text.CStr(), offer + " " + ProposalText("log-pact-concluded", GameTextArgs().P(&P(2))));
        EXPECT_EQ(Inconsistencies(), 0);
        ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    }
}

TEST_F(PactProposalTest, ARejectedPactStaysInTheHand)
{
    Offer("TRADE_DEAL", 1, true);
    Answer(1, false);
    EXPECT_EQ(PactOf(0, "TRADE_DEAL"), nullptr);
    EXPECT_EQ(P(0).GetImage()->militaryHand.size(), 1u);
    EXPECT_EQ(LogOf("log-pact-rejected", logStart), (std::vector<std::string>{ProposalText("log-pact-rejected", GameTextArgs().P(&P(1)))}));
    // The same trace fields as for an accepted pact: receiver seat 1, side code 1 as the offerer
    // takes A, and 0 for the rejection.
    EXPECT_EQ(TraceOf("P_PACT"), (std::vector<std::string>{"-1 P_PACT 305 1 1 0"}));
    ASSERT_TRUE(Result());
    EXPECT_FALSE(Result()->flag);
    EXPECT_EQ(Result()->title.CStr(), ProposalText("tit-pact-rejected"));
}

TEST_F(PactProposalTest, ASecondOwnPactEndsTheFirst)
{
    Offer("PEACE_PACT", 1, true);
    Answer(1, true);
    // The first result has to be left and the political phase reached again before the second
    // offer can be posted.
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    ASSERT_TRUE(PactOf(1, "PEACE_PACT"));
    Offer("TRADE_DEAL", 2, true);
    Answer(2, true);
    // The old pact must go from both its sides, although seat 1 has no part in the new one. All
    // three boards change, hence the table check for each seat.
    EXPECT_EQ(PactOf(0, "PEACE_PACT"), nullptr);
    EXPECT_EQ(PactOf(1, "PEACE_PACT"), nullptr);
    ASSERT_TRUE(PactOf(0, "TRADE_DEAL"));
    EXPECT_EQ(P(0).GetImage()->pacts.size(), 1u);
    for (int seat = 0; seat < 3; ++seat) EXPECT_TRUE(P(seat).GetImage()->MatchesTable()) << seat;
}

TEST_F(PactProposalTest, NavalTradeTakesTheSideAsTokenFromItsGoodsWhenItsBankIsEmpty)
{
    Place(0, "{id: AGRICULTURE, age: 0, type: farm, statId: 407, effect: {F: 1}}", 1, 2);
    TokenBanksModel& banks = session->GetTable()->GetTokenBanks(0);
    // Adding the negated count brings the bank to exactly 0 whatever it started with. The board is
    // loaded afterwards, since the change is made on the table.
    banks.Add(BankBlue, -banks.GetBlueTokenCount());
    LoadBoard(0);
    const int receiverBank = P(2).GetImage()->blueBank;
    Offer("NAVAL_TRADE_AGREEMENT", 2, true);
    Answer(2, true);
    // With nothing in the bank the loss falls on the farm, which keeps one token. The bank stays
    // at 0 instead of going negative, and the shortage is logged once.
    EXPECT_EQ(P(0).GetImage()->blueBank, 0);
    EXPECT_EQ(P(0).GetImage()->Slot(Area::Farm, 0).tokens, 1);
    EXPECT_EQ(P(2).GetImage()->blueBank, receiverBank + 2);
    EXPECT_EQ(LogOf("log-blue-loss-shortage", logStart).size(), 1u);
    EXPECT_TRUE(P(0).GetImage()->MatchesTable());
    EXPECT_TRUE(P(2).GetImage()->MatchesTable());
}

TEST_F(PactProposalTest, PactAchievementsOfTheLocalPlayerOutsideHotSeatGames)
{
    struct Case {
        const char* name;
        int gameType;
        int offerer;
        int receiver;
        std::vector<std::string> told;
    };
    // Seat 0 is the local player. Offering earns him both counters, receiving only n_pacts, and
    // the recorded order counts in the comparison.
    const Case cases[] = {
        {"the local offerer", kGameTypeSinglePlayer, 0, 1, {"first_accepted_pact()+1", "n_pacts()+1"}},
        {"the local receiver", kGameTypeSinglePlayer, 1, 0, {"n_pacts()+1"}},
        {"neither", kGameTypeSinglePlayer, 1, 2, {}},
        {"a hot-seat game", kGameTypeHotSeat, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        proposal.Reset();
        TearDownSession();
        // Set between tearing down and setting up, so that the new session is made with this game
        // type.
        config->gameType = c.gameType;
        SetUp();
        // Some cases have seat 1 offer, so the turn is handed to the offerer and begun again
        // before he does.
        session->SetTurnPlayer(&P(c.offerer));
        Flow::BeginPlayerTurn(*session);
        AchievementRecorder achievements;
        Offer("PEACE_PACT", c.receiver, true, c.offerer);
        Answer(c.receiver, true);
        EXPECT_EQ(achievements.told, c.told);
    }
}

TEST_F(PactProposalTest, OnlyTheReceiverAnswersFromHisOwnSeat)
{
    Offer("PEACE_PACT", 2, true);
    // His answer sent from another seat, and another player's answer.
    Answer(1, true);
    Post(new EventRespondPact(&P(2), true), 1);
    EXPECT_EQ(session->GetCurrentState(), proposal.Get());
    // One inconsistency for each refused answer. Neither closes the offer, so the receiver's own
    // answer still works afterwards.
    EXPECT_EQ(Inconsistencies(), 2);
    Answer(2, false);
    EXPECT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);
}

TEST_F(PactProposalTest, TheOfferWaitsAmongTheReceiversQuestionsUntilHeAnswers)
{
    Offer("PEACE_PACT", 2, true);
    // The reference keeps the question alive past the answer, which takes it out of the receiver's
    // image, so it can still be looked up at the end.
    UnresolvedActionRef question(proposal->GetPendingQuestion());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->type, UnresolvedAction::PactOffer);
    EXPECT_TRUE(P(2).GetImage()->HasQuestion(question.Get()));
    EXPECT_FALSE(P(1).GetImage()->HasQuestion(question.Get()));
    EXPECT_FALSE(P(0).GetImage()->HasQuestion(question.Get()));
    Answer(2, false);
    EXPECT_FALSE(P(2).GetImage()->HasQuestion(question.Get()));
}

TEST_F(PactProposalTest, AnotherPlayersResignationLeavesTheOfferOpen)
{
    Offer("PEACE_PACT", 2, true);
    Post(new EventResign(&P(1)), 1);
    EXPECT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);  // the announcement
    ASSERT_TRUE(RunUntil([&] { return CurrentKind() != kShowInfoDialogStateTypeName; }));
    // The same state object must come back once the announcement is gone, not a new proposal.
    EXPECT_EQ(session->GetCurrentState(), proposal.Get());
    Answer(2, true);
    ASSERT_TRUE(Result());
    EXPECT_TRUE(Result()->flag);
}

TEST_F(PactProposalTest, AReceiverWhoResignsRejectsTheOffer)
{
    Offer("PEACE_PACT", 2, true);
    // The rejected offer's result waits under the announcement.
    shows.closeDialogs = false;
    Post(new EventResign(&P(2)), 2);
    ASSERT_TRUE(Result());
    EXPECT_EQ(Result()->GetKind(), InfoDialog::PlayerResigned);
    Result()->Close();
    // Result() is tested first because it is null whenever the current state is not a dialog.
    ASSERT_TRUE(RunUntil([&] { return Result() && Result()->GetKind() == InfoDialog::PactResult; }));
    EXPECT_FALSE(Result()->flag);
    EXPECT_EQ(PactOf(0, "PEACE_PACT"), nullptr);
}

TEST_F(PactProposalTest, TheNegotiationAreaIsShownForAHumanReceiverOnly)
{
    // Makes seat 1 a computer player; seat 2 stays human for the second half.
    P(1).SetAI(0);
    Offer("PEACE_PACT", 1, true);
    EXPECT_EQ(proposal->GetNegotiation(), nullptr);
    // The computer receiver answers (the stand-in rejects).
    ASSERT_TRUE(RunUntilKind(kShowInfoDialogStateTypeName));
    EXPECT_FALSE(Result()->flag);
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));

    Offer("TRADE_DEAL", 2, false);
    ASSERT_TRUE(proposal->GetNegotiation());
    EXPECT_TRUE(proposal->GetNegotiation()->flag);  // the receiver takes side A
    // The count covers the whole test, so 1 also shows that the computer's offer opened no
    // negotiation dialog.
    EXPECT_EQ(shows.Count("state-dialog " + std::to_string(InfoDialog::PactNegotiation)), 1);
    Answer(2, true);
    EXPECT_EQ(shows.Count("hide-state-dialog " + std::to_string(InfoDialog::PactNegotiation)), 1);
}

}  // namespace
}  // namespace sessiontest
