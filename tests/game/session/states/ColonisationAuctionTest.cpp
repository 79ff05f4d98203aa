// The colonisation auction: who bids, the order of the bids, passes
// (automatic ones included), the winner and his price in the normal and the
// single-round auction, the ending without a bid, the checks of who may bid,
// the dialog's buttons and the computer bidders.
#include "game/rules/player/PlayerColors.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/session/OpponentHooks.h"
#include "game/session/session/StandInOpponent.h"
#include "game/session/states/ColonisationState.h"
#include "game/session/states/ColonisationUnitSacrificingState.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/ShowInfoDialogState.h"
#include "tests/game/session/states/InteractionTestSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;
using Auction = GameSession::ColonisationState;

// Stands apart from a bid of 0, which Run posts as an ordinary amount and which the single round
// treats as neither a bid nor a pass.
constexpr int kPass = -1;

// One bid event as Run posts it. The seat is both the player named in the event and the sender, so
// a script cannot express a bid sent for another seat; the test of who may bid posts its events
// directly for that.
struct Step {
    int seat;
    int amount;  // kPass for a pass
};

// Formats the expected text with the game's own formatter, so a comparison covers the key and its
// arguments together: a right message about the wrong player or amount still fails.
std::string AuctionText(const char* key, const GameTextArgs& args = GameTextArgs())
{
    return FormatGameText(key, args).CStr();
}

// Fixture that opens an auction with Open, feeds it bids with Run and reads the outcome from the
// auction object. It holds its own reference to the auction, because the session moves on to
// another state once the bidding ends while the tests still ask for the winner, the price and the
// pending question.
class ColonisationAuctionTest : public InteractionTest {
protected:
    // Seats the players with that many units each (0: no units) and opens the
    // auction of NEW_LANDS in the turn of the given player.
    void Open(const std::vector<int>& units, int turnSeat = 0, bool singleRound = false)
    {
        // The players must exist before units and the turn can be given to them, and units, turn
        // player and auction kind must all be set before the push: entering the state already
        // picks the bidders and the first one to decide.
        SetUpPlayers(int(units.size()));
        for (size_t seat = 0; seat < units.size(); ++seat)
            if (units[seat] > 0) Units(int(seat), units[seat]);
        session->SetTurnPlayer(&P(turnSeat));
        session->SetColonisationSingleRound(singleRound);
        territory = Instance("NEW_LANDS");
        // Pushed as the event evaluation pushes it.
        auction = new Auction(session.Get(), territory.Get());
        // Enters the auction at once. With no unit on the table it is already finished when Open
        // returns.
        session->PushGameState(auction.Get());
        // Counted after the push, so the opening line is the last one before this index and
        // logStart - 1 addresses it.
        logStart = session->GetGameLog().GetLines().size();
    }
    void Run(const std::vector<Step>& script)
    {
        for (const Step& step : script) {
            // The event without an amount is the pass; in the traces it appears with the amount 0.
            if (step.amount == kPass)
                Post(new EventColonisationBid(&P(step.seat)), step.seat);
            else
                Post(new EventColonisationBid(&P(step.seat), step.amount), step.seat);
        }
    }
    // The auction's lines after its opening line.
    std::vector<std::string> AuctionLog() const
    {
        std::vector<std::string> lines = Log();
        return std::vector<std::string>(lines.begin() + long(logStart), lines.end());
    }
    // Null while the bidding is still open and also when it ended without a bid, so a test that
    // needs to tell the two apart must look at the dialog's finished flag or the current state as
    // well.
    Player* Winner() const { return auction->GetDialog()->winner; }
    // Lets go of the auction and the territory before the base class takes down the session they
    // were made with. The table tests also call it at the top of their loops, so that a case
    // starts without the state of the one before.
    void TearDownSession() override
    {
        auction.Reset();
        territory.Reset();
        InteractionTest::TearDownSession();
    }

    CardInstanceRef territory;
    Vesk::RefPtr<Auction> auction;
    size_t logStart = 0;
};

// --- entering -------------------------------------------------------------------------------------

TEST_F(ColonisationAuctionTest, PlayersWithUnitsBidAndEveryoneGetsTheQuestion)
{
    // Seats 0, 2 and 3 have units and seat 1 has the turn. The bidders are listed in seat order,
    // which is not the order of asking: that starts from the turn player and reaches seat 2 first.
    Open({5, 0, 3, 2}, 1);
    EXPECT_EQ(auction->GetBidders(), (std::vector<Player*>{&P(0), &P(2), &P(3)}));
    EXPECT_EQ(auction->GetInitialBidders(), auction->GetBidders());
    // In turn from the turn player: seat 1 has no units, seat 2 bids first.
    EXPECT_EQ(auction->GetDecidingPlayer(), &P(2));
    EXPECT_EQ(session->GetActingPlayer(), &P(2));
    // The question goes to all four images, even that of seat 1 who cannot bid, but only the
    // player who has to decide is active.
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_TRUE(P(seat).GetImage()->HasQuestion(auction->GetPendingQuestion())) << seat;
        EXPECT_EQ(P(seat).m_active != 0, seat == 2) << seat;
    }
    EXPECT_EQ(Log()[logStart - 1], AuctionText("log-auction-normal"));
    // The auction's lines stand one level below its opening line.
    EXPECT_EQ(session->GetGameLog().GetIndent(), session->GetGameLog().GetLines()[logStart - 1].indent + 1);
    EXPECT_EQ(shows.Count("sound COLONIZATION"), 1);
    EXPECT_EQ(shows.Count("control-layer 6"), 1);
    // The local player bids: the bidding dialog is on screen.
    EXPECT_EQ(shows.Count("state-dialog " + std::to_string(InfoDialog::ColonisationAuction)), 1);
}

TEST_F(ColonisationAuctionTest, TheBiddingDialogStaysOffScreenForALocalPlayerWithoutUnits)
{
    // Seat 0 is the local player here. His missing units keep the dialog off the screen, yet its
    // rows are still filled for all three players, with himself as out.
    Open({0, 4, 4});
    EXPECT_EQ(shows.Count("state-dialog"), 0);
    ASSERT_EQ(auction->GetDialog()->rows.size(), 3u);
    EXPECT_EQ(auction->GetDialog()->rows[0].status, ColonisationDialog::kOut);
    EXPECT_EQ(auction->GetDialog()->rows[1].status, ColonisationDialog::kDeciding);
    EXPECT_EQ(auction->GetDialog()->rows[2].status, ColonisationDialog::kUndecided);
    // Told whom the game waits for, the names in their dark colours.
    const std::string waiting = AuctionText("hint-colonization-bid-other", GameTextArgs().P(&P(1)));
    EXPECT_EQ(shows.Count("hint " + std::string(DarkenPlayerColors(Vesk::String(waiting.c_str())).CStr())), 1);
    // Makes sure the plain text does contain a colour code. Without one there would be nothing to
    // darken and the comparison above would prove nothing.
    EXPECT_NE(waiting.find("60a0f0"), std::string::npos);
}

TEST_F(ColonisationAuctionTest, AnAuctionWithoutBiddersEndsAtOnce)
{
    // Nobody can bid, so no event is posted: the auction logs the all-pass line and finishes while
    // it is being entered.
    Open({0, 0, 0});
    EXPECT_TRUE(auction->GetBidders().empty());
    EXPECT_TRUE(auction->GetDialog()->finished);
    EXPECT_EQ(LogOf("log-auction-all-pass").size(), 1u);
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
}

// --- the normal auction ------------------------------------------------------------------------

struct NormalCase {
    // One scripted auction. The script holds only the decisions the players send; passes the
    // auction makes for them appear in the expected lines but not in the script.
    const char* name;
    std::vector<int> units;
    std::vector<Step> script;
    int winner;  // -1: nobody
    // Compared only if there is a winner.
    int price;
    std::vector<std::string> lines;  // the auction's lines: "pass N", "bid N A", "winner N A", "all-pass"
};

// Turns the short notation of the case table into the full log texts. The players are looked up by
// seat, so the list must come from the session of the current case. A line with an unknown first
// word adds nothing, which then shows as a difference in length.
std::vector<std::string> Expected(const std::vector<std::string>& lines, const std::vector<Player*>& players)
{
    std::vector<std::string> texts;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string what;
        // The zeros stay when a line has fewer parts: "pass 1" has no amount and "all-pass" has
        // neither number, and the branches for those words do not use the missing values.
        int seat = 0, amount = 0;
        in >> what >> seat >> amount;
        if (what == "pass") texts.push_back(AuctionText("log-auction-pass", GameTextArgs().P(players[seat])));
        if (what == "bid") texts.push_back(AuctionText("log-auction-bid", GameTextArgs().P(players[seat]).N(amount)));
        if (what == "winner") texts.push_back(AuctionText("log-auction-winner", GameTextArgs().P(players[seat]).N(amount)));
        if (what == "all-pass") texts.push_back(AuctionText("log-auction-all-pass"));
    }
    return texts;
}

TEST_F(ColonisationAuctionTest, NormalAuctionsFromTwoToFourPlayers)
{
    // In the case of the weak bidders the forces are 5, 4 and 6. Seat 0 bids 4, seat 1 cannot
    // exceed 4 with his 4 and is passed automatically, seat 2 bids 5, seat 0 cannot exceed 5 with
    // his 5 and is passed too, so two events give five log lines. In the war of four, seat 2 is
    // not asked again after his pass.
    const NormalCase cases[] = {
        {"a bid and a pass", {5, 5}, {{0, 2}, {1, kPass}}, 0, 2, {"bid 0 2", "pass 1", "winner 0 2"}},
        {"a bid equal to the highest leaves", {5, 5}, {{0, 2}, {1, 2}}, 0, 2, {"bid 0 2", "bid 1 2", "winner 0 2"}},
        {"bidders too weak to beat a bid pass at once",
         {5, 4, 6},
         {{0, 4}, {2, 5}},
         2,
         5,
         {"bid 0 4", "pass 1", "bid 2 5", "pass 0", "winner 2 5"}},
        {"a bidding war of four",
         {9, 9, 9, 9},
         {{0, 1}, {1, 2}, {2, kPass}, {3, 3}, {0, 4}, {1, kPass}, {3, kPass}},
         0,
         4,
         {"bid 0 1", "bid 1 2", "pass 2", "bid 3 3", "bid 0 4", "pass 1", "pass 3", "winner 0 4"}},
        {"nobody bids", {5, 5, 5}, {{0, kPass}, {1, kPass}, {2, kPass}}, -1, 0,
         {"pass 0", "pass 1", "pass 2", "all-pass"}},
        {"a turn player without units is not asked", {0, 5, 5}, {{1, 3}, {2, kPass}}, 1, 3,
         {"bid 1 3", "pass 2", "winner 1 3"}},
    };
    for (const NormalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks below compare whole logs and traces, so nothing of the previous case may be
        // left.
        TearDownSession();
        Open(c.units);
        Run(c.script);
        // Collected after Open, since the players belong to the session of this case.
        std::vector<Player*> seats;
        for (size_t i = 0; i < c.units.size(); ++i) seats.push_back(&P(int(i)));
        EXPECT_EQ(AuctionLog(), Expected(c.lines, seats));
        EXPECT_EQ(Inconsistencies(), 0);
        // Without a winner there is no price and no sacrificing state to check; the result dialog
        // takes the auction's place instead.
        if (c.winner < 0) {
            EXPECT_EQ(Winner(), nullptr);
            EXPECT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);
            continue;
        }
        EXPECT_EQ(Winner(), &P(c.winner));
        EXPECT_EQ(auction->GetHighestBid(), c.price);
        // The first number is the seat a trace belongs to, as in the COL_SBID lines; the result of
        // the auction belongs to no seat and has -1 there.
        EXPECT_EQ(TraceOf("COL_SWIN"), (std::vector<std::string>{"-1 COL_SWIN 301 " + std::to_string(c.price)}));
        ASSERT_TRUE(RunUntilKind(kColonisationUnitSacrificingStateTypeName));
        // The kind was checked just above, so the static cast holds. The state must have received
        // both the winner and the price he has to pay.
        auto* sacrifice = static_cast<GameSession::ColonisationUnitSacrificingState*>(session->GetCurrentState());
        EXPECT_EQ(sacrifice->GetWinner(), &P(c.winner));
        EXPECT_EQ(sacrifice->GetBid(), c.price);
    }
}

TEST_F(ColonisationAuctionTest, EveryBidIsTracedWithItsBidder)
{
    // The pass of seat 1 is traced like a bid, with the amount 0.
    Open({5, 5, 5});
    Run({{0, 2}, {1, kPass}, {2, 3}});
    EXPECT_EQ(TraceOf("COL_SBID"),
              (std::vector<std::string>{"0 COL_SBID 301 2", "1 COL_SBID 301 0", "2 COL_SBID 301 3"}));
}

TEST_F(ColonisationAuctionTest, WhenNobodyBidsTheQuestionGoesAndTheTurnPlayerActsAgain)
{
    // Seat 1 has the turn, so the passes below come in the order 1, 2, 0.
    Open({5, 5, 5}, 1);
    // A selection made during the bidding, to see that the end of the auction clears it.
    P(1).GetImage()->Slot(Area::Infantry, 0).selected = 2;
    Run({{1, kPass}, {2, kPass}, {0, kPass}});
    EXPECT_EQ(TraceOf("COL_SNO"), (std::vector<std::string>{"-1 COL_SNO 301 0"}));
    for (int seat = 0; seat < 3; ++seat) {
        EXPECT_FALSE(P(seat).GetImage()->HasQuestion(auction->GetPendingQuestion())) << seat;
        EXPECT_EQ(P(seat).GetImage()->Slot(Area::Infantry, 0).selected, 0) << seat;
    }
    EXPECT_EQ(session->GetActingPlayer(), &P(1));
    EXPECT_TRUE(auction->GetDialog()->finished);
    // The dialog's final state is set in the auction's place; closing it
    // resumes the politics and actions state, nobody takes the territory.
    auto* result = dynamic_cast<GameSession::ShowInfoDialogState*>(session->GetCurrentState());
    // Stops here if another state is current, as the cast then gives null.
    ASSERT_TRUE(result);
    // The very same dialog object, not a copy: the result state goes on showing what the auction
    // filled in.
    EXPECT_EQ(result->GetDialog(), auction->GetDialog());
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    for (int seat = 0; seat < 3; ++seat) EXPECT_TRUE(P(seat).GetImage()->colonies.empty());
}

TEST_F(ColonisationAuctionTest, TheWinnerKeepsTheQuestionAndTheOthersLoseIt)
{
    Open({5, 5, 5});
    // Everyone gets a selection, so the checks can tell the winner's, which must survive for the
    // sacrifice that follows, from those of the losers, which must go.
    for (int seat = 0; seat < 3; ++seat) P(seat).GetImage()->Slot(Area::Infantry, 0).selected = 1;
    Run({{0, 3}, {1, kPass}, {2, kPass}});
    ASSERT_EQ(Winner(), &P(0));
    EXPECT_TRUE(P(0).GetImage()->HasQuestion(auction->GetPendingQuestion()));
    EXPECT_FALSE(P(1).GetImage()->HasQuestion(auction->GetPendingQuestion()));
    EXPECT_FALSE(P(2).GetImage()->HasQuestion(auction->GetPendingQuestion()));
    // The local winner's choices in the bidding dialog carry over.
    EXPECT_EQ(P(0).GetImage()->Slot(Area::Infantry, 0).selected, 1);
    EXPECT_EQ(P(1).GetImage()->Slot(Area::Infantry, 0).selected, 0);
    EXPECT_EQ(session->GetActingPlayer(), &P(0));
}

// --- the single-round auction -----------------------------------------------------------------------

struct SingleRoundCase {
    const char* name;
    int turnSeat;
    // The length of this list is also the number of players in the case.
    std::vector<int> bids;  // per seat; kPass to pass
    int winner;
    // What the winner pays, which can be less than what he bid.
    int price;
};

TEST_F(ColonisationAuctionTest, SingleRoundWinnerAndPrice)
{
    // The highest bid wins and a tie goes to whoever comes first from the turn player. The price
    // is the larger of the highest later bid and the highest earlier bid plus one, and at least 1.
    // For the four bidders with the turn at seat 3 the order is 3, 0, 1, 2 with bids 4, 2, 7, 7:
    // seat 1 wins, the earlier bids ask for 4 + 1 = 5, the later one for 7, so he pays 7.
    const SingleRoundCase cases[] = {
        {"a tie goes to the earlier bidder, who pays his own amount", 0, {3, 5, 5}, 1, 5},
        {"the winner pays the highest later bid", 0, {5, 3}, 0, 3},
        {"the winner pays one more than the highest earlier bid", 0, {3, 5}, 1, 4},
        {"one bid and passes: the price is 1", 0, {kPass, 6, kPass}, 1, 1},
        {"round the table from the turn player", 1, {5, 5, kPass}, 1, 5},
        {"four bidders", 3, {2, 7, 7, 4}, 1, 7},
    };
    for (const SingleRoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDownSession();
        // Nine units each cover the highest amount in the table, 7, so no bid is refused for lack
        // of force.
        Open(std::vector<int>(c.bids.size(), 9), c.turnSeat, true);
        EXPECT_FALSE(auction->AreBidsInTurn());
        EXPECT_EQ(auction->GetDecidingPlayer(), nullptr);
        // Sent in seat order even when the turn player is another seat: the order that settles
        // ties comes from the turn and not from the arrival.
        for (size_t seat = 0; seat < c.bids.size(); ++seat) Run({{int(seat), c.bids[seat]}});
        ASSERT_EQ(Winner(), &P(c.winner));
        EXPECT_EQ(auction->GetHighestBid(), c.price);
        EXPECT_EQ(TraceOf("COL_FBID").size(), c.bids.size());
        // Carries the price first and then the winner's own bid: with bids of 3 and 5 it ends in
        // "4 5".
        EXPECT_EQ(TraceOf("COL_FWIN"), (std::vector<std::string>{"-1 COL_FWIN 301 " + std::to_string(c.price) + " " +
                                                                 std::to_string(c.bids[size_t(c.winner)])}));
        EXPECT_EQ(Inconsistencies(), 0);
    }
}

TEST_F(ColonisationAuctionTest, SingleRoundResultDoesNotDependOnTheOrderOfArrival)
{
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}};
    for (const auto& order : orders) {
        TearDownSession();
        Open({9, 9, 9}, 0, true);
        const int bids[] = {4, 6, 6};
        // The bids per seat stay the same and only their arrival changes. Seat 1 must beat seat 2
        // at 6 each even when seat 2's bid came in first, and the tie makes him pay the full 6.
        for (int seat : order) Run({{seat, bids[seat]}});
        EXPECT_EQ(Winner(), &P(1));
        EXPECT_EQ(auction->GetHighestBid(), 6);
    }
}

TEST_F(ColonisationAuctionTest, SingleRoundLogLines)
{
    Open({9, 9, 9, 0}, 0, true);
    // Sent out of order on purpose: the lines and traces below must still run from seat 0 to seat
    // 3. Seat 3 has no units and sends nothing, but gets a line and a trace of his own.
    Run({{1, 5}, {0, 3}, {2, 5}});
    EXPECT_EQ(LogOf("log-auction-sr", logStart),
              (std::vector<std::string>{
                  AuctionText("log-auction-sr-stepout", GameTextArgs().P(&P(0)).N(3)),
                  AuctionText("log-auction-sr-winbid", GameTextArgs().P(&P(1)).N(5)),
                  AuctionText("log-auction-sr-tiebid", GameTextArgs().P(&P(2)).N(5)),
                  AuctionText("log-auction-sr-forced-pass", GameTextArgs().P(&P(3))),
              }));
    EXPECT_EQ(TraceOf("COL_FBID"), (std::vector<std::string>{"0 COL_FBID 301 3", "1 COL_FBID 301 5",
                                                             "2 COL_FBID 301 5", "3 COL_FBID 301 0"}));
    // The single round traces no single bids.
    EXPECT_TRUE(TraceOf("COL_SBID").empty());
}

TEST_F(ColonisationAuctionTest, TheLocalWinnerOfASingleRoundIsToldWhatHePays)
{
    struct Case {
        int localBid;
        int otherBid;
        std::string line;
    };
    // With 6 against 2 the local winner pays 2, less than he offered; with 4 against 4 he pays
    // just what he offered. The two outcomes have different messages.
    const Case cases[] = {
        {6, 2, "log-auction-sr-winbid-you-higher"},
        {4, 4, "log-auction-sr-winbid-you-same"},
    };
    for (const Case& c : cases) {
        TearDownSession();
        Open({9, 9}, 0, true);
        Run({{0, c.localBid}, {1, c.otherBid}});
        ASSERT_EQ(Winner(), &P(0));
        // The shorter key is the common beginning of both messages for the local winner, so this
        // also catches a wrong variant, or a second line beside the right one.
        const std::vector<std::string> lines = LogOf("log-auction-sr-winbid", logStart);
        ASSERT_EQ(lines.size(), 1u);
        // The text begins with its key followed by "|". Including the bar compares the whole key
        // and not just its beginning; the arguments are left unchecked.
        EXPECT_EQ(lines[0].rfind(c.line + "|", 0), 0u) << lines[0];
    }
}

TEST_F(ColonisationAuctionTest, SingleRoundWithoutABidStillResolvesThenEndsWithoutWinner)
{
    Open({9, 9, 9}, 0, true);
    Run({{0, kPass}, {1, kPass}, {2, kPass}});
    // The bids are revealed as in an auction with a winner, one trace and one pass line per
    // bidder, before the ending without a winner is reported.
    EXPECT_EQ(TraceOf("COL_FBID").size(), 3u);
    EXPECT_EQ(LogOf("log-auction-sr-pass", logStart).size(), 3u);
    EXPECT_EQ(TraceOf("COL_FNO"), (std::vector<std::string>{"-1 COL_FNO 301 0"}));
    EXPECT_EQ(LogOf("log-auction-all-pass", logStart).size(), 1u);
    EXPECT_EQ(Winner(), nullptr);
    EXPECT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);
}

TEST_F(ColonisationAuctionTest, SingleRoundInAHotSeatGameAsksInTurnAndNamesNoOwnBid)
{
    // Set before Open, so that the auction is entered as a hot-seat game: with one machine for
    // everybody the hidden bids have to be entered one after the other.
    config->gameType = kGameTypeHotSeat;
    Open({9, 9, 9}, 0, true);
    EXPECT_TRUE(auction->AreBidsInTurn());
    EXPECT_EQ(auction->GetDecidingPlayer(), &P(0));
    Run({{0, 6}});
    EXPECT_EQ(auction->GetDecidingPlayer(), &P(1));
    // The screen is handed to the next bidder.
    Frame();
    EXPECT_EQ(shows.Count("hand-over 1"), 1);
    // Bids of 6 and 2 and a pass: seat 0 wins and pays the later bid of 2.
    Run({{1, 2}, {2, kPass}});
    ASSERT_EQ(Winner(), &P(0));
    EXPECT_EQ(auction->GetHighestBid(), 2);
    // The neutral line naming the winner and his price of 2, not one of the messages addressed to
    // the local player; his own bid of 6 does not appear in it.
    EXPECT_EQ(LogOf("log-auction-sr-winbid", logStart),
              (std::vector<std::string>{AuctionText("log-auction-sr-winbid", GameTextArgs().P(&P(0)).N(2))}));
}

TEST_F(ColonisationAuctionTest, InAHotSeatGameTheBiddingDialogComesUpForTheBidderHandedTheMachine)
{
    // The machine's holder has no units: no dialog for him, and the first
    // bidder must get it when the machine is handed to him (else he sees only
    // the reminder and the auction waits for ever).
    config->gameType = kGameTypeHotSeat;
    Open({0, 4, 4});
    EXPECT_EQ(shows.Count("state-dialog"), 0);
    // The hand-over happens in the frame and not while the auction is entered, so the dialog can
    // only be expected after this.
    Frame();
    ASSERT_EQ(shows.Count("hand-over 1"), 1);
    EXPECT_EQ(session->GetLocalGamePlayer(), &P(1));
    EXPECT_EQ(shows.Count("state-dialog " + std::to_string(InfoDialog::ColonisationAuction)), 1);
    EXPECT_TRUE(auction->GetDialog()->IsShowing());
    EXPECT_TRUE(auction->GetDialog()->buttonsEnabled);
    // Handed on after his bid, the shown dialog stays and is not shown twice.
    Run({{1, 2}});
    Frame();
    ASSERT_EQ(shows.Count("hand-over 2"), 1);
    EXPECT_EQ(shows.Count("state-dialog " + std::to_string(InfoDialog::ColonisationAuction)), 1);
    EXPECT_TRUE(auction->GetDialog()->buttonsEnabled);
}

TEST_F(ColonisationAuctionTest, ASingleRoundBidOfNothingLeavesTheBidderDeciding)
{
    Open({9, 9}, 0, true);
    // The 0 from seat 0 is no decision, so the auction still waits for him although seat 1 has
    // bid.
    Run({{0, 0}, {1, 4}});
    EXPECT_EQ(Winner(), nullptr);
    EXPECT_TRUE(P(0).m_active);
    Run({{0, 3}});
    EXPECT_EQ(Winner(), &P(1));
    // Seat 1 pays one more than the earlier bid: 3 + 1 = 4.
    EXPECT_EQ(auction->GetHighestBid(), 4);
}

TEST_F(ColonisationAuctionTest, ASingleRoundPassAfterABidTakesTheBidBack)
{
    Open({9, 9}, 0, true);
    // Had the 5 stood, seat 0 would have won and paid 2. With it withdrawn seat 1 is the only
    // bidder left and pays the minimum of 1.
    Run({{0, 5}, {0, kPass}, {1, 2}});
    EXPECT_EQ(Winner(), &P(1));
    EXPECT_EQ(auction->GetHighestBid(), 1);
}

// --- who may bid -------------------------------------------------------------------------------------

TEST_F(ColonisationAuctionTest, BidsOnlyFromTheSeatTheyNameAndWhoseBidIsAwaited)
{
    // One bid of 3 in a fresh auction. The player named in the event and the seat that sends it
    // are given separately, so that each can be wrong on its own.
    struct Case {
        const char* name;
        int version;
        int named;
        int sender;
        bool taken;
        bool online = false;
    };
    // Seat 0 has the turn and is the one asked. Under the newest rules the bid must name him and
    // come from him. Under version 248 a bid of seat 1 is taken out of turn, but online the sender
    // must still be the seat that is named.
    const Case cases[] = {
        {"the asked bidder", kNewestRulesVersion, 0, 0, true},
        {"a bidder not asked yet", kNewestRulesVersion, 1, 1, false},
        {"another seat for the asked bidder", kNewestRulesVersion, 0, 2, false},
        {"the asked bidder for another seat", kNewestRulesVersion, 1, 0, false},
        {"a seat without units", kNewestRulesVersion, 3, 3, false},
        {"old games bid as they were played", 248, 1, 1, true},
        {"online, an old game's bid from its own seat", 248, 0, 0, true, true},
        // No client decides for another seat online, whatever the rules version.
        {"online, an old game's bid for another seat", 248, 0, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDownSession();
        // Open cannot choose a rules version, so the setup is written out here and the auction is
        // started through the game flow.
        SetUpPlayers(4, c.version);
        session->SetOnline(c.online);
        // Seat 3 stays without units for the case of a player who is no bidder.
        for (int seat = 0; seat < 3; ++seat) Units(seat, 5);
        territory = Instance("NEW_LANDS");
        Flow::StartColonisation(*session, territory.Get());
        auction = dynamic_cast<Auction*>(session->GetCurrentState());
        ASSERT_TRUE(auction);
        Post(new EventColonisationBid(&P(c.named), 3), c.sender);
        EXPECT_EQ(auction->GetHighestBid(), c.taken ? 3 : 0);
        // A refused bid is counted as one inconsistency and leaves neither a higher bid nor a
        // trace.
        EXPECT_EQ(Inconsistencies(), c.taken ? 0 : 1);
        EXPECT_EQ(TraceOf("COL_SBID").size(), c.taken ? 1u : 0u);
    }
}

TEST_F(ColonisationAuctionTest, NoBidBeyondWhatAllTheBiddersUnitsAndCardsCouldSend)
{
    // Both players have a force of 4, so 4 is the last amount accepted and 5 the first refused.
    // The largest int is there as well because a check that first added to the amount would
    // overflow on it.
    const struct {
        const char* name;
        bool singleRound;
        int amount;
        bool taken;
    } cases[] = {
        {"all he has", false, 4, true},
        {"one more than all he has", false, 5, false},
        {"single round, all he has", true, 4, true},
        {"single round, far beyond", true, 0x7FFFFFFF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDownSession();
        Open({4, 4}, 0, c.singleRound);
        Run({{0, c.amount}});
        EXPECT_EQ(Inconsistencies(), c.taken ? 0 : 1);
        // An accepted bid of the single round is not logged yet and does not raise the highest
        // bid, since seat 1 still has to decide and the amounts stay hidden until then.
        EXPECT_EQ(LogOf("log-auction-bid").size(), c.taken && !c.singleRound ? 1u : 0u);
        // A refused bid leaves him the one to decide.
        EXPECT_EQ(auction->GetHighestBid(), c.taken && !c.singleRound ? c.amount : 0);
        EXPECT_TRUE(c.taken || P(0).m_active != 0);
    }
}

// --- the dialog's buttons ---------------------------------------------------------------------------------

TEST_F(ColonisationAuctionTest, TheConfirmButtonRefusesBidsThatCannotWin)
{
    Open({5, 3});
    // Seat 1 puts in his whole force of 3, which brings the turn back to seat 0 with 3 as the
    // amount to beat.
    Run({{0, 2}, {1, 3}});
    ASSERT_EQ(auction->GetDecidingPlayer(), &P(0));
    // Remembered to show that a refused button press sends no event at all, rather than one that
    // is rejected later.
    const int events = session->GetRecordedEventCount();
    EXPECT_FALSE(auction->ConfirmBid(3));
    EXPECT_EQ(shows.Count("sound BUTTON_DISABLED"), 1);
    EXPECT_EQ(session->GetRecordedEventCount(), events);
    EXPECT_TRUE(auction->ConfirmBid(4));
    EXPECT_EQ(shows.Count("sound BUTTON_GENERIC"), 1);
    EXPECT_EQ(shows.Count("setting last_colonisation_digital=0"), 1);
    // The confirmed bid is only an event until the frame handles it. Then seat 1 cannot beat 4
    // with his 3 and is passed automatically, so seat 0 wins without further input.
    Frame();
    EXPECT_EQ(Winner(), &P(0));
    EXPECT_EQ(auction->GetHighestBid(), 4);
}

TEST_F(ColonisationAuctionTest, ButtonsOfTheSingleRoundAndOfAPlayerNotAsked)
{
    Open({5, 5}, 0, true);
    // A bid of nothing is stopped at the button here, before it could become an event.
    EXPECT_FALSE(auction->ConfirmBid(0));
    EXPECT_EQ(shows.Count("sound BUTTON_DISABLED"), 1);
    EXPECT_TRUE(auction->Pass());
    EXPECT_EQ(shows.Count("setting last_colonisation_digital=1"), 1);
    // The pass has to be handled first; only then is the local player no longer asked.
    Frame();
    // He passed: his buttons no longer bid.
    EXPECT_FALSE(auction->ConfirmBid(2));
    EXPECT_EQ(shows.Count("sound BUTTON_DISABLED"), 2);
    EXPECT_EQ(Inconsistencies(), 0);
}

TEST_F(ColonisationAuctionTest, TheBiddingViewOfTheLocalBidder)
{
    // The forces are 2, 5 and 5. Seat 0 is not passed automatically here, because the turn comes
    // to him through the pass of seat 2 and not straight after a bid.
    Open({2, 5, 5});
    Run({{0, 1}, {1, 2}, {2, kPass}});
    // A pass brings the turn back to him, but his force of 2 cannot beat 2.
    ASSERT_EQ(auction->GetDecidingPlayer(), &P(0));
    const ColonisationDialog& dialog = *auction->GetDialog();
    // The buttons stay usable so that he can pass; just the controls for choosing an amount are
    // off, as the lowest winning bid of 3 lies above his maximum of 2.
    EXPECT_TRUE(dialog.buttonsEnabled);
    EXPECT_FALSE(dialog.bidControlsEnabled);
    EXPECT_EQ(dialog.minBid, 3);
    EXPECT_EQ(dialog.maxBid, 2);
    EXPECT_EQ(dialog.highestBid, 2);
    EXPECT_EQ(dialog.amount, 1);
    ASSERT_EQ(dialog.rows.size(), 3u);
    EXPECT_EQ(dialog.rows[0].status, ColonisationDialog::kDeciding);
    EXPECT_EQ(dialog.rows[1].status, ColonisationDialog::kHasBid);
    EXPECT_EQ(dialog.rows[1].amount, 2);
    EXPECT_EQ(dialog.rows[2].status, ColonisationDialog::kOut);
    EXPECT_GE(shows.Count("hint " + AuctionText("hint-colonization-no-bid")), 1);
}

// --- resignation and computer bidders ----------------------------------------------------------------------

TEST_F(ColonisationAuctionTest, ABidderWhoResignsLeavesTheAuctionAndItGoesOn)
{
    Open({5, 5, 5});
    Run({{0, 2}});
    ASSERT_EQ(auction->GetDecidingPlayer(), &P(1));
    // Seat 1 resigns while the auction waits for him. The turn must move on to seat 2, or nobody
    // would be left to answer.
    Post(new EventResign(&P(1)), 1);
    EXPECT_FALSE(auction->IsBidder(&P(1)));
    EXPECT_EQ(auction->GetDecidingPlayer(), &P(2));
    Run({{2, kPass}});
    EXPECT_EQ(Winner(), &P(0));
}

// Computer player with a fixed rule, so that the course of the auction can be foretold. It records
// when it is asked and answers with the same bid event a human sends.
class ScriptedBidder : public StandInOpponent {
public:
    using StandInOpponent::StandInOpponent;
    // Shared by all instances, because the factory creates them and the test has no hold on a
    // single one. The list outlives a test and must be cleared before use.
    static std::vector<std::string>& Asked()
    {
        static std::vector<std::string> asked;
        return asked;
    }
    bool BidForColony(GameSession& s, Player& p, const MilitaryCardDefinition* territory, int highestBid,
                      bool singleRound, const std::vector<Player*>& bidders) override
    {
        // Written as seat and highest bid: "1:2" means seat 1 was asked with 2 to beat.
        Asked().push_back(std::to_string(p.GetId()) + ":" + std::to_string(highestBid));
        // One more than the highest bid while its force allows.
        if (p.GetImage()->GetColonizationStrength(true, true) > highestBid)
            s.PostOpponentEvent(&p, new EventColonisationBid(&p, highestBid + 1));
        else
            s.PostOpponentEvent(&p, new EventColonisationBid(&p));
        return true;
    }
    static Vesk::RefPtr<OpponentController> Make(Player& player, int level)
    {
        return Vesk::RefPtr<OpponentController>(new ScriptedBidder(level));
    }
};

TEST_F(ColonisationAuctionTest, ComputerBiddersBidWhenTheirTurnComesAndWaitOtherwise)
{
    ScriptedBidder::Asked().clear();
    // Installed before there are computer players, and the former factory is kept to be put back
    // at the end.
    const OpponentFactory previous = SetOpponentFactory(&ScriptedBidder::Make);
    SetUpPlayers(3);
    Units(0, 9);
    Units(1, 2);
    Units(2, 9);
    P(1).SetAI(1);
    P(2).SetAI(1);
    territory = Instance("NEW_LANDS");
    Flow::StartColonisation(*session, territory.Get());
    auction = dynamic_cast<Auction*>(session->GetCurrentState());
    ASSERT_TRUE(auction);
    // The human is asked first; the computer bidders wait.
    EXPECT_EQ(auction->UpdateAIPlayer(&P(2)), GameSession::BaseState::kOpponentDecidedMs);
    // A human player gets 0: there is nothing to decide for him.
    EXPECT_EQ(auction->UpdateAIPlayer(&P(0)), 0);
    Post(new EventColonisationBid(&P(0), 1), 0);
    // Seat 1 bids 2 and seat 2 bids 3; then the human is asked again.
    ASSERT_TRUE(RunUntil([&] { return auction->GetDecidingPlayer() == &P(0); }));
    // Seat 1 sees 1 and raises to 2, which is his whole force; seat 2 sees 2 and raises to 3.
    // Neither was asked before his turn.
    EXPECT_EQ(ScriptedBidder::Asked(), (std::vector<std::string>{"1:1", "2:2"}));
    // He passes; seat 1 cannot beat 3 and passes too: seat 2 wins.
    Post(new EventColonisationBid(&P(0)), 0);
    ASSERT_TRUE(RunUntil([&] { return Winner() != nullptr; }));
    // Seat 1 is asked once more with 3 to beat and passes with his force of 2. Seat 2 is then
    // alone and is not asked to outbid himself.
    EXPECT_EQ(ScriptedBidder::Asked(), (std::vector<std::string>{"1:1", "2:2", "1:3"}));
    EXPECT_EQ(Winner(), &P(2));
    EXPECT_EQ(auction->GetHighestBid(), 3);
    // Other tests expect the factory that was in place before.
    SetOpponentFactory(previous);
}

TEST_F(ColonisationAuctionTest, NoComputerBidsInATutorial)
{
    config->gameType = kGameTypeTutorial;
    Open({5, 5});
    // Seat 0 is a computer player and it is his turn, so the tutorial is the one thing that can
    // keep him from bidding.
    P(0).SetAI(1);
    EXPECT_EQ(auction->UpdateAIPlayer(&P(0)), 0);
}

}  // namespace
}  // namespace sessiontest
