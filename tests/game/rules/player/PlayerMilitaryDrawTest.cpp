// The upkeep draw with its reshuffle and shortage, the end-of-age discards,
// and what each player knows of hidden military cards.
#include "game/tablemodel/TableNotice.h"
#include "tests/game/rules/player/PlayerTurnTestSupport.h"

namespace {

using turntest::CardInstance;
using turntest::CardInstanceRef;
using txtest::Strings;

// Checks how military cards move between the deck, the discard pile of their age, the hands and
// the event deck, and what each player knows about them on the way. The table holds the real cards
// and each player's image holds a second account of the hand, so many tests end with MatchesTable
// to show that both were changed together. Cards are put in place first, then one player or table
// call runs, and its log lines, traces and lists of known cards are compared with exact values.
class MilitaryDrawTest : public turntest::PlayerTurnTest {
protected:
    // Makes a military card that lies nowhere yet; the test places it itself. The statId is what
    // the traces print, so a card expected in a trace needs a number of its own.
    CardInstanceRef Card(const char* id, int age, int statId)
    {
        return CardInstanceRef(new CardInstance(cards.Military(std::string("{id: ") + id + ", statId: " +
                                                               std::to_string(statId) + ", age: " +
                                                               std::to_string(age) + ", type: E}")));
    }
    // Reads the player's image, not the table's hand, in hand order. Agreement with the table has
    // to be checked separately.
    std::vector<std::string> HandIds(int seat)
    {
        std::vector<std::string> out;
        for (const auto& e : I(seat).militaryHand) out.push_back(e.card->IdRef().CStr());
        return out;
    }
};

TEST_F(MilitaryDrawTest, AShortDrawReshufflesThePileAndReportsTheShortage)
{
    CardInstanceRef inDeck = Card("IN_DECK", 0, 11);
    CardInstanceRef inPile = Card("IN_PILE", 0, 12);
    table->GetMilitaryDeck().AddCardOnTop(inDeck.Get());
    table->GetDeck(0).AddCardOnTop(inPile.Get());
    // Player 0 is told of the deck card alone, so his list can end empty just if both drawn cards
    // are struck off: this one and the one added by the reshuffle.
    P(0).AddUnseenMilitaryCards(0, table->GetMilitaryDeck().GetCards());
    host.personalLogs.insert(0);

    // The hands hear each drawn card as the next of one draw.
    struct Entries : Zov::TableListener {
        // Keeps the sequence numbers of cards entering a military hand. 1, 2 shows that the
        // numbering runs on across the reshuffle instead of starting again.
        std::vector<int> sequences;
        void OnTableNotice(const Zov::TableNotice& notice) override
        {
            if (notice.kind == Zov::TableNotice::CardEntered && notice.place.kind == Zov::TablePlace::MilitaryHand)
                sequences.push_back(notice.sequence);
        }
    } entries;
    table->GetNotifier().Subscribe(&entries);
    P(0).DrawMilitaryCards(3);
    // The notifier was given the address of a local object, so it must be taken out before the
    // test ends.
    table->GetNotifier().Unsubscribe(&entries);

    EXPECT_EQ(HandIds(0), (Strings{"IN_DECK", "IN_PILE"}));
    EXPECT_EQ(entries.sequences, (std::vector<int>{1, 2}));
    EXPECT_EQ(table->GetHand(0).GetMilitaryCardCount(), 2);
    // Three cards are asked for, two are found. The log line carries the 2 that were drawn, the
    // DRAW_SHORT trace the 1 that was missing.
    EXPECT_EQ(Log(), (Strings{">log-upkeep-cards-reshuffled", ">log-upkeep-cards-shortage-n(2)"}));
    EXPECT_EQ(Trace(), (Strings{"DRAW 11", "SHUFFLE 1", "DRAW 12", "DRAW_SHORT 1"}));
    EXPECT_EQ(table->GetRecorder().GetPersonalLines().size(), 1u);
    EXPECT_TRUE(playerSession.sounds.empty()) << "the table deals them with their sounds";
    // The refill told every player of the reshuffled card; drawing it took it off the drawer's list.
    EXPECT_TRUE(P(0).GetUnseenMilitaryCards(0).empty());
    // Player 1 was never told of IN_DECK, so the one card he lists is the reshuffled one, which he
    // has not seen being drawn.
    EXPECT_EQ(P(1).GetUnseenMilitaryCards(0).size(), 1u);
    EXPECT_TRUE(I(0).MatchesTable());
}

TEST_F(MilitaryDrawTest, ADrawFromNothingOnlyReportsTheShortage)
{
    P(0).DrawMilitaryCards(2);
    EXPECT_TRUE(I(0).militaryHand.empty());
    // With nothing drawn the log uses a text of its own for 0, and no reshuffle is noted because
    // the pile is empty too.
    EXPECT_EQ(Log(), (Strings{">log-upkeep-cards-shortage-0"}));
    EXPECT_EQ(Trace(), (Strings{"DRAW_SHORT 2"}));
}

TEST_F(MilitaryDrawTest, AgeTwoDiscardsAgeACardsOfBothHands)
{
    CardInstanceRef oldCivil = GiveCivil(0, farm[0]);
    CardInstanceRef newCivil = GiveCivil(0, farm[1]);
    CardInstanceRef oldMil = GiveMilitary(0, cards.Military("{id: OLD, statId: 5, age: 0, type: E}"));
    CardInstanceRef newMil = GiveMilitary(0, cards.Military("{id: NEW, statId: 6, age: 1, type: E}"));

    std::vector<Vesk::String> names;
    // Starting age 2 discards cards of age 0 and keeps those of age 1, so the limit lies one age
    // below the number passed in.
    EXPECT_EQ(P(0).DiscardOldCivilCards(2, names), 1);
    EXPECT_EQ(P(0).DiscardOldMilitaryCards(2), 1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], farm[0]->GetColoredName());
    ASSERT_EQ(I(0).civilHand.size(), 1u);
    EXPECT_EQ(I(0).civilHand[0]->card, farm[1]);
    EXPECT_EQ(HandIds(0), (Strings{"NEW"}));
    // The card goes to the pile of its own age, 0, not to that of the age that starts.
    EXPECT_EQ(table->GetDeck(0).GetTopCard(), oldMil.Get());
    EXPECT_TRUE(I(0).MatchesTable());
    // Face down: only the discarding player knows it.
    ASSERT_EQ(P(0).GetKnownDiscards().size(), 1u);
    EXPECT_TRUE(P(1).GetKnownDiscards().empty());
}

// The hand is A1, A2, A3. Under rules 221 A1 goes, A2 slides into place 0 while the walk moves on
// to place 1, and A3 goes there: two discarded, A2 left. From 222 on the walk misses none and all
// three go.
TEST_F(MilitaryDrawTest, OlderRulesSkipTheCardThatSlidesIntoADiscardedPlace)
{
    for (int rules : {221, 222}) {
        host.rulesVersion = rules;
        // Both the image and the table's hand are emptied between the passes; clearing one of them
        // would leave the two accounts apart and make MatchesTable fail.
        I(0).militaryHand.clear();
        while (table->GetHand(0).GetMilitaryCardCount() > 0) table->GetHand(0).TakeMilitaryCardAt(0);
        std::vector<CardInstanceRef> faces;
        for (const char* id : {"A1", "A2", "A3"}) {
            faces.push_back(GiveMilitary(0, cards.Military(std::string("{id: ") + id + ", age: 0, type: E}")));
        }
        const int discarded = P(0).DiscardOldMilitaryCards(2);
        EXPECT_EQ(discarded, rules == 221 ? 2 : 3) << rules;
        EXPECT_EQ(HandIds(0), rules == 221 ? Strings{"A2"} : Strings{}) << rules;
        EXPECT_TRUE(I(0).MatchesTable()) << rules;
    }
}

TEST_F(MilitaryDrawTest, FaceUpDiscardsAreKnownToEveryone)
{
    CardInstanceRef down = GiveMilitary(0, cards.Military("{id: DOWN, age: 1, type: E}"));
    CardInstanceRef up = GiveMilitary(0, cards.Military("{id: UP, age: 1, type: E}"));
    P(0).DiscardMilitaryHandCard(down.Get(), false);
    P(0).DiscardMilitaryHandCard(up.Get(), true);
    EXPECT_EQ(P(0).GetKnownDiscards().size(), 2u);
    ASSERT_EQ(P(1).GetKnownDiscards().size(), 1u);
    EXPECT_EQ(P(1).GetKnownDiscards()[0].Get(), up.Get());
    EXPECT_TRUE(I(0).militaryHand.empty());

    playerSession.age = 1;
    // Both cards are of age 1, the session's current age, so the player's own list empties. Player
    // 1 keeps his entry until the next call, which is made on player 0 but works on the others'
    // lists.
    P(0).ForgetDiscardsOfCurrentAge();
    EXPECT_TRUE(P(0).GetKnownDiscards().empty());
    P(0).ForgetKnownDiscardForOthers(up.Get());
    EXPECT_TRUE(P(1).GetKnownDiscards().empty());
}

TEST_F(MilitaryDrawTest, TheEventTopIsKnownOnlyWhenAloneInItsAgeAndPlacedByThePlayer)
{
    CardInstanceRef mine = Card("MINE", 2, 1);
    CardInstanceRef other = Card("OTHER", 1, 2);
    Zov::DeckModel& deck = table->GetEventBoard().GetCurrentDeck();
    deck.AddCardOnTop(other.Get());
    deck.AddCardOnTop(mine.Get());
    P(0).AddPlacedEventCard(mine.Get());
    // MINE is the one card of age 2 in the deck and player 0 put it there, so he can tell what
    // lies on top. Player 1 did not place it and knows nothing.
    EXPECT_EQ(P(0).GetKnownEventTop(), mine.Get());
    EXPECT_EQ(P(1).GetKnownEventTop(), nullptr);
    EXPECT_TRUE(P(0).HasPlacedEventCard(mine->GetMilitary()));

    CardInstanceRef twin = Card("TWIN", 2, 3);
    deck.AddCardAtBottom(twin.Get());
    // With a second age 2 card in the deck, the top could be either of them, so having placed one
    // proves nothing any more.
    EXPECT_EQ(P(0).GetKnownEventTop(), nullptr);

    P(1).AddRevealedCard(mine.Get());
    // Having been shown the card is not enough by itself. With the leader in place and used, the
    // same card counts as known, even though the twin is still in the deck.
    EXPECT_EQ(P(1).GetRevealedEventTop(), nullptr);
    I(1).leader = cards.Leader("IRMESTA_OF_TULM");
    I(1).irmestaUsed = true;
    EXPECT_EQ(P(1).GetKnownEventTop(), mine.Get());
}

// The card must end in one place: out of the player's keeping, marked as lying with the session,
// and last in the session's cards.
TEST_F(MilitaryDrawTest, TheHeldCardGoesToTheSessionOnResignation)
{
    CardInstanceRef held = Card("HELD", 1, 7);
    P(0).SetHeldMilitaryCard(held.Get());
    CardInstanceRef handed = P(0).HandOverHeldCard();
    EXPECT_EQ(handed.Get(), held.Get());
    EXPECT_EQ(held->GetLocation(), Zov::LocationSession);
    EXPECT_EQ(P(0).GetHeldMilitaryCard(), nullptr);
    ASSERT_FALSE(table->GetSessionCards().empty());
    EXPECT_EQ(table->GetSessionCards().back().Get(), held.Get());
}


TEST_F(MilitaryDrawTest, TheEndOfAnAgeDiscardsOldCardsAndTurnsFendroskTokensIntoWorkers)
{
    for (int seat = 0; seat < 2; ++seat) {
        Banks(seat, 16, 5, 1);
        // The banks were set on the table, so the images are read again to start level with it.
        I(seat).LoadFromTable();
    }
    table->SetTableAge(1);
    std::vector<CardInstanceRef> faces = {
        GiveCivil(0, farm[0]), GiveCivil(0, farm[1]), GiveCivil(1, mine[0]),
        GiveMilitary(0, cards.Military("{id: OLD_A, statId: 41, age: 0, type: E}")),
        GiveMilitary(1, cards.Military("{id: KEEP_I, statId: 42, age: 1, type: E}")),
    };
    // farm[1] survives the change of age, so it is the card on which the clearing of this mark can
    // be seen.
    I(0).civilHand[1]->takenThisTurn = true;
    P(0).GainFendroskToken();
    P(0).GainFendroskToken();
    table->GetRecorder().ClearKept();

    // The test calls the table alone, which has to reach both players; their discards and banks
    // are not triggered one by one.
    table->StartAge(2);

    ASSERT_EQ(I(0).civilHand.size(), 1u);
    EXPECT_EQ(I(0).civilHand[0]->card, farm[1]);
    EXPECT_FALSE(I(0).civilHand[0]->takenThisTurn);
    EXPECT_TRUE(I(0).militaryHand.empty());
    EXPECT_TRUE(I(1).civilHand.empty());
    ASSERT_EQ(I(1).militaryHand.size(), 1u);
    // Two yellow tokens lost, then FENDROSK's two tokens come back
    EXPECT_EQ(P(0).GetFendroskTokens(), 0);
    EXPECT_EQ(I(0).yellowBank, 5);
    EXPECT_EQ(I(1).yellowBank, 3);
    // Seat 0 goes from 5 yellow tokens to 3 and then up to 4 and 5. Returning the tokens before
    // the loss would also end at 5, but the traces would read 6 and 7.
    EXPECT_EQ(playerSession.traces, (Strings{"FENU_ADD 4", "FENU_ADD 5"}));
    for (int seat = 0; seat < 2; ++seat) EXPECT_TRUE(I(seat).MatchesTable()) << seat;
    const Strings trace = Trace();
    // 41 is the statId of OLD_A, the military card of age 0 that seat 0 had to discard.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "EOA_MC 1 41"), trace.end());
}

}  // namespace
