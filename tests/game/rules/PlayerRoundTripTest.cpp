// The turn's own moves applied by a real player over the table model, taken
// back and done again: image, table and log return exactly.
#include <functional>

#include "tests/game/rules/PlayerTurnTestSupport.h"

namespace {

using imagetest::Dump;
using turntest::CardInstance;
using turntest::CardInstanceRef;

// Has one player apply a single transaction, undo it and redo it, comparing the images, the table
// and the log length along the way. SetUp lays out a common position with units and token banks; a
// test then adds the cards its move needs and passes a builder to ExpectRoundTrip, which loads the
// images and runs the whole cycle. Cards must therefore be on the table before that call. The last
// test does without the helper, because it checks a play after which undo is refused.
class PlayerRoundTripTest : public turntest::PlayerTurnTest {
protected:
    void SetUp() override
    {
        PlayerTurnTest::SetUp();
        keep.push_back(Board(0, farm[0], 2, 4));
        keep.push_back(Board(0, mine[0], 2, 3));
        keep.push_back(Board(0, inf[0], 1));
        Banks(0, 10, 14, 1);
        Banks(1, 10, 14, 1);
    }

    void Leader(int seat, const char* id, const std::string& generic = "")
    {
        keep.push_back(Board(seat, cards.Leader(id, 1, generic)));
    }

    // The builder gets seat 0's image and runs before the first dumps are taken, so whatever it
    // changes on the image itself counts as starting state and not as an effect of the move.
    void ExpectRoundTrip(const std::function<void(Zov::PlayerImage&, Zov::Transaction&)>& build)
    {
        for (int seat = 0; seat < 2; ++seat) {
            I(seat).LoadFromTable();
            // Set after the load, so that loading cannot replace these values.
            I(seat).food = 5;  // the rates the legality checks read
            I(seat).resources = 5;
            P(seat).RefreshView();
            // Later checks compare image and table again, which tells something about the move
            // only if the two agree at the start.
            ASSERT_TRUE(I(seat).MatchesTable()) << seat;
        }
        env.tableYellow[players[0].Get()] = table->GetTokenBanks(0).GetYellowTokenCount();
        Zov::TransactionRef tx(new Zov::Transaction());
        build(I(0), *tx);
        const std::string before0 = Dump(I(0));
        const std::string before1 = Dump(I(1));
        // Pacts are counted for both seats, since cancelling one concerns both players.
        const size_t pacts0 = I(0).pacts.size();
        const size_t pacts1 = I(1).pacts.size();
        const int logBefore = session.log.GetLineCount();

        P(0).ApplyTransaction(tx.Get());
        const std::string after0 = Dump(I(0));
        // Without this, a transaction that does nothing would pass the undo checks below.
        EXPECT_NE(after0, before0);
        EXPECT_TRUE(I(0).MatchesTable());
        EXPECT_TRUE(I(1).MatchesTable());
        // Lines that begin with '#' do not reach the log: a transaction with three lines, one of
        // them marked so, must lengthen it by two.
        EXPECT_EQ(session.log.GetLineCount() - logBefore, (int)std::count_if(tx->lines.begin(), tx->lines.end(), [](const Vesk::String& l) {
                      return l.CStr()[0] != '#';
                  }));

        ASSERT_TRUE(P(0).CanUndo());
        P(0).Undo();
        EXPECT_EQ(Dump(I(0)), before0);
        EXPECT_EQ(Dump(I(1)), before1);
        EXPECT_EQ(I(0).pacts.size(), pacts0);
        EXPECT_EQ(I(1).pacts.size(), pacts1);
        EXPECT_TRUE(I(0).MatchesTable());
        EXPECT_TRUE(I(1).MatchesTable());
        EXPECT_EQ(session.log.GetLineCount(), logBefore);

        P(0).Redo();
        EXPECT_EQ(Dump(I(0)), after0);
        EXPECT_TRUE(I(0).MatchesTable());
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(session.failed.empty()) << session.failed.front();
    }

    // Holds a counted reference to the cards the tests hand out, so they live as long as the
    // fixture.
    std::vector<CardInstanceRef> keep;
};

TEST_F(PlayerRoundTripTest, TacticPlay)
{
    const auto* legion = cards.Military("{id: LEGION, statId: 31, age: 0, type: T, tacticReq: [2]}");
    keep.push_back(GiveMilitary(0, legion));
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) { im.TacticPlayingTransaction(tx, legion, 0, true); });
}

TEST_F(PlayerRoundTripTest, Halstren)
{
    Leader(0, "DERVANT_HALSTREN");
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) { im.HalstrenTransaction(tx, 0, true); });
}

TEST_F(PlayerRoundTripTest, Liner)
{
    CardInstanceRef liner(new CardInstance(cards.Wonder("OCEAN_LINER_SERVICE", 3, "1")));
    table->GetBoard(0).PlaceCard(liner.Get());
    table->GetBoard(0).CompleteWonder();
    keep.push_back(liner);
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) { im.LinerTransaction(tx, true); });
}

TEST_F(PlayerRoundTripTest, Velmora)
{
    Leader(0, "YOSTRAM_VELMORA");
    // inf[0] is the card SetUp placed on seat 0's board.
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) { im.VelmoraTransaction(tx, inf[0], true, false); });
}

TEST_F(PlayerRoundTripTest, InstantColonyThroughSuez)
{
    const auto* land = cards.Military("{id: FERTILE_LAND, statId: 90, age: 1, type: N, effect: {IF: 1, D: 1, Y: 1, IC: 2}}");
    keep.push_back(GiveMilitary(0, land));
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) { im.InstantColonyTransaction(tx, land, 0, false, true); });
}

TEST_F(PlayerRoundTripTest, NavalTradeAgreementCancelled)
{
    const auto* naval = cards.Military("{id: NAVAL_TRADE_AGREEMENT, statId: 95, age: 1, type: P}");
    Zov::PactRef pact(new Zov::Pact(naval, players[0].Get(), players[1].Get(), players[0].Get()));
    // Both images share one pact object, and both boards below share one card.
    for (int seat = 0; seat < 2; ++seat) images[seat]->pacts.push_back(pact);
    CardInstanceRef face(new CardInstance(naval));
    face->SetPactPlayers(0, 0, 1);
    table->GetBoard(0).PlacePactCard(face.Get(), true);
    table->GetBoard(1).PlacePactCard(face.Get(), false);
    keep.push_back(face);
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) { im.PactCancellationTransaction(tx, true); });
}


TEST_F(PlayerRoundTripTest, TacticCopy)
{
    const auto* legion = cards.Military("{id: LEGION, statId: 31, age: 0, type: T, tacticReq: [2]}");
    CardInstanceRef shared(new CardInstance(legion));
    // The tactic lies on the table and is not given to seat 0, unlike in TacticPlay.
    table->LayOutTactic(1, shared.Get());
    keep.push_back(shared);
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) { im.TacticCopyingTransaction(tx, legion, false, true); });
}

TEST_F(PlayerRoundTripTest, PeldramoColony)
{
    Leader(0, "ZORVENIK_PELDRAMO");
    const auto* land = cards.Military("{id: FAR_LAND, statId: 97, age: 1, type: N, effect: {IS: 2, IR: 2, I: 1}}");
    keep.push_back(GiveMilitary(0, land));
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) { im.InstantColonyTransaction(tx, land, 0, true, true); });
}

TEST_F(PlayerRoundTripTest, WoltrimTechnology)
{
    Leader(0, "PENDRIK_WOLTRIM");
    keep.push_back(GiveCivil(0, lab[1]));
    images[0]->science = 10;
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) {
        // Set again here because ExpectRoundTrip loads the image after the line above the call.
        im.science = 10;
        im.WoltrimTechPlayingTransaction(tx, lab[1], false, nullptr, -1, true);
    });
}

TEST_F(PlayerRoundTripTest, AnEventPlayCannotBeTakenBack)
{
    const auto* event = cards.Military("{id: EPIDEMIC, statId: 70, age: 1, type: E}");
    CardInstanceRef face = GiveMilitary(0, event);
    Leader(1, "BELVAMOR", "1");
    // Done by hand, after the leader is placed, since ExpectRoundTrip is not used here.
    for (int seat = 0; seat < 2; ++seat) I(seat).LoadFromTable();
    Zov::TransactionRef tx(new Zov::Transaction());
    I(0).EventPlayingTransaction(*tx, event, 0, false);
    P(0).ApplyTransaction(tx.Get());
    // Shown to BELVAMOR; the session itself lays the card on the event deck.
    EXPECT_EQ(P(0).GetShownMilitaryCard(), face.Get());
    // Stops the test before the index below could reach into an empty list.
    ASSERT_EQ(P(1).GetRevealedCards().size(), 1u);
    EXPECT_EQ(P(1).GetRevealedCards()[0].Get(), face.Get());
    EXPECT_FALSE(P(0).CanUndo());
}

}  // namespace
