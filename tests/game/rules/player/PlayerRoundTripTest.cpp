// The turn's own moves applied by a real player over the table model, taken
// back and done again: image, table and log return exactly.
#include <functional>

#include "tests/game/rules/player/PlayerTurnTestSupport.h"

namespace {

using imagetest::Dump;
using turntest::CardInstance;
using turntest::CardInstanceRef;

// Runs the moves of a turn that are neither building nor research in the main, each through the
// shared RoundTrip: apply, take back, apply again, with image, table and log compared on the way.
// Most tests just lay out what the move needs and name the transaction builder, because the
// comparison itself is the check. The last test leaves this path, since its move must not be
// undoable.
class PlayerRoundTripTest : public turntest::RoundTripTest {
protected:
    void SetUp() override
    {
        RoundTripTest::SetUp();
        SetUpBoards(3);
    }

    // The callback fills an empty record from the image it is given. Cards, leaders and pacts have
    // to be laid out before this call, as the move is built from them.
    void ExpectRoundTrip(const std::function<void(Zov::PlayerImage&, Zov::Transaction&)>& build)
    {
        RoundTrip({5, 5, -1}, build);
    }
};

TEST_F(PlayerRoundTripTest, TacticPlay)
{
    const auto* legion = cards.Military("{id: LEGION, statId: 31, age: 0, type: T, tacticReq: [2]}");
    keep.push_back(GiveMilitary(0, legion));
    // 0 is the card's place in the hand, which holds nothing else the test gave it.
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
    // The wonder is placed and then completed on the table's board, so the move finds it finished
    // rather than under construction.
    table->GetBoard(0).CompleteWonder();
    keep.push_back(liner);
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) { im.LinerTransaction(tx, true); });
}

TEST_F(PlayerRoundTripTest, Velmora)
{
    Leader(0, "YOSTRAM_VELMORA");
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) { im.VelmoraTransaction(tx, inf[0], true, false); });
}

TEST_F(PlayerRoundTripTest, InstantColonyThroughSuez)
{
    const auto* land = cards.Military("{id: FERTILE_LAND, statId: 90, age: 1, type: N, effect: {IF: 1, D: 1, Y: 1, IC: 2}}");
    keep.push_back(GiveMilitary(0, land));
    // The same builder as in PeldramoColony below, with the fourth argument false here and true
    // there, so the two tests cover both ways of taking a colony at once.
    ExpectRoundTrip([&](Zov::PlayerImage& im, Zov::Transaction& tx) { im.InstantColonyTransaction(tx, land, 0, false, true); });
}

TEST_F(PlayerRoundTripTest, NavalTradeAgreementCancelled)
{
    const auto* naval = cards.Military("{id: NAVAL_TRADE_AGREEMENT, statId: 95, age: 1, type: P}");
    Zov::PactRef pact(new Zov::Pact(naval, players[0].Get(), players[1].Get(), players[0].Get()));
    // One pact object is shared by both images, and one card face is laid on both boards.
    // Cancelling has to clear both sides, and taking it back has to restore both, although player
    // 0 alone makes the move.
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
    // The tactic is laid out by seat 1 and never enters seat 0's hand, so the copy must work
    // without a hand card to remove or give back.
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
        // Set again on the image the callback receives, so the record is built against 10 science
        // whatever value the round trip started with.
        im.science = 10;
        im.WoltrimTechPlayingTransaction(tx, lab[1], false, nullptr, -1, true);
    });
}

TEST_F(PlayerRoundTripTest, AnEventPlayCannotBeTakenBack)
{
    const auto* event = cards.Military("{id: EPIDEMIC, statId: 70, age: 1, type: E}");
    CardInstanceRef face = GiveMilitary(0, event);
    Leader(1, "BELVAMOR", "1");
    // Brings both images level with the table, including the leader just given to seat 1, before
    // the record is built.
    for (int seat = 0; seat < 2; ++seat) I(seat).LoadFromTable();
    Zov::TransactionRef tx(new Zov::Transaction());
    I(0).EventPlayingTransaction(*tx, event, 0, false);
    // Goes through the player rather than the image, because showing the card to the other player
    // and closing the way back are the player's part.
    P(0).ApplyTransaction(tx.Get());
    // Shown to BELVAMOR; the session itself lays the card on the event deck.
    EXPECT_EQ(P(0).GetShownMilitaryCard(), face.Get());
    ASSERT_EQ(P(1).GetRevealedCards().size(), 1u);
    EXPECT_EQ(P(1).GetRevealedCards()[0].Get(), face.Get());
    // Another player has now seen a hidden card, and that knowledge cannot be taken back.
    EXPECT_FALSE(P(0).CanUndo());
}

}  // namespace
