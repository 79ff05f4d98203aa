/*
 * Runs the table model as a whole: drawing, refilling and discarding, giving up a seat, pacts,
 * supplies, token banks and the notices sent to views. Much of it is checked through side records
 * as well as the final state: the recorder holds the game log and the trace, and the recording
 * host holds the calls made to the players, so the order of steps counts as much as the outcome.
 * The last tests need no fixture, as they use static functions or an event board of their own.
 */
#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "TableTestSupport.h"

namespace {

using namespace tabletest;
using Zov::TableText;

// Puts numbered military cards on chosen decks. Each card's stat id is 100 plus the number made
// before it, and since the trace names cards by that id, the first card shows as 100 and the
// second as 101.
class TableMilitaryDrawTest : public TableTest {
protected:
    CardInstanceRef PutOn(Zov::DeckModel& deck, const std::string& id, int age = 0)
    {
        CardInstanceRef card = Make(cards.Mil(id, "B", age, 100 + (int)made.size()));
        made.push_back(card);
        deck.AddCardOnTop(card.Get());
        return card;
    }
    std::vector<CardInstanceRef> made;
};

// Upkeep draw of 3 with one card in the deck and one in the discard pile.
TEST_F(TableMilitaryDrawTest, DrawReshufflesTheDiscardsAndReportsTheShortage)
{
    CardInstanceRef top = PutOn(table->GetMilitaryDeck(), "DECK");
    CardInstanceRef discarded = PutOn(table->GetDeck(0), "PILE");
    // One level of indent beforehand, so the upkeep lines come out at two; the next test leaves it
    // out and gets one.
    recorder().IncreaseIndent();

    // The first draw empties the deck, the second finds it empty, shuffles the pile of one card in
    // and takes that, and the third finds both empty. That makes two cards drawn, one reshuffle
    // and a shortage of one.
    Zov::MilitaryDrawResult r = table->DrawMilitaryCards(1, 3);
    ASSERT_EQ(r.drawn.size(), 2u);
    EXPECT_EQ(r.drawn[0].Get(), top.Get());
    EXPECT_EQ(r.drawn[1].Get(), discarded.Get());
    EXPECT_EQ(r.reshuffles, 1);
    EXPECT_EQ(r.shortage, 1);
    EXPECT_EQ(table->GetHand(1).GetMilitaryCardCount(), 2);
    EXPECT_EQ(discarded->GetFacing(), Zov::FacingOwnerOnly);
    EXPECT_TRUE(table->GetDeck(0).IsEmpty());
    // The shortage text is given the number of cards drawn, 2, while the trace line below gives
    // the number missing, 1.
    EXPECT_EQ(Describe(recorder().GetLogLines()),
              std::vector<std::string>({">>log-upkeep-cards-reshuffled", ">>log-upkeep-cards-shortage-n(2)"}));
    EXPECT_EQ(DescribeTrace(recorder()),
              std::vector<std::string>({"DRAW 100 @1", "SHUFFLE 1", "DRAW 101 @1", "DRAW_SHORT 1 @1"}));
    // The host hears of the refill between the two draws, while the deck holds the moved card: age
    // 0, one card.
    EXPECT_EQ(host.calls, std::vector<std::string>({"drawn 1 DECK", "refilled 0 1", "drawn 1 PILE"}));
}

TEST_F(TableMilitaryDrawTest, DrawFromNothingOnlyReportsTheShortage)
{
    // Seat 0 has a personal log, so the shortage line goes there in addition to the game log.
    host.personalLogs.insert(0);
    Zov::MilitaryDrawResult r = table->DrawMilitaryCards(0, 2);
    EXPECT_TRUE(r.drawn.empty());
    EXPECT_EQ(r.shortage, 2);
    // With nothing drawn a text of its own is used instead of the one with a number. No reshuffle
    // is reported, since the pile was empty too.
    EXPECT_EQ(Describe(recorder().GetLogLines()), std::vector<std::string>({">log-upkeep-cards-shortage-0"}));
    ASSERT_EQ(recorder().GetPersonalLines().size(), 1u);
    EXPECT_EQ(recorder().GetPersonalLines()[0].first, 0);
    // One level deeper in the personal log, as in the game log.
    EXPECT_EQ(recorder().GetPersonalLines()[0].second.indent, 1);
    EXPECT_EQ(DescribeTrace(recorder()), std::vector<std::string>({"DRAW_SHORT 2 @0"}));
    // A single draw from an empty table gives an empty reference.
    EXPECT_FALSE(table->DrawMilitaryCard(0));
}

TEST_F(TableMilitaryDrawTest, RefillShufflesWithTheGameGeneratorEvenWhenThePileIsEmpty)
{
    // M4 ends on top of the pile, and the table's age is 0, so this is the pile the refill takes.
    for (int i = 0; i < 5; ++i) PutOn(table->GetDeck(0), "M" + std::to_string(i));
    // The state must be read before the refill advances the generator.
    const uint32_t before = context.GetRandom().GetState();
    table->RefillMilitaryDeck();
    // Top card first: the pile's order is reversed, then shuffled (4 draws).
    Vesk::Random expected(before);
    std::vector<std::string> order = {"M4", "M3", "M2", "M1", "M0"};
    Zov::ShuffleDeckOrder(order, expected);
    EXPECT_EQ(Ids(table->GetMilitaryDeck()), order);
    EXPECT_EQ(context.GetRandom().GetState(), expected.GetState());

    host.calls.clear();
    table->RefillMilitaryDeck();  // nothing to move: still shuffled and recorded
    // The second refill reports the five cards already in the deck, not the number moved.
    EXPECT_EQ(host.calls, std::vector<std::string>({"refilled 0 5"}));

    table->SetTableAge(4);
    // Age 4 is past the piles, so the refill throws instead of taking cards from a wrong one.
    EXPECT_THROW(table->RefillMilitaryDeck(), std::out_of_range);
}

TEST_F(TableMilitaryDrawTest, DiscardGoesToThePileOfTheCardsAgeOrToTheKidnappingDeck)
{
    CardInstanceRef old = Make(cards.Mil("RAID", "A", 1));
    CardInstanceRef kid = Make(cards.Mil("KIDNAPPING", "A", 2));
    table->GetHand(0).AddMilitaryCard(old.Get());
    table->GetHand(0).AddMilitaryCard(kid.Get());
    // With this option set, the kidnapping card goes to the second invisible deck. The other card
    // still follows its own age.
    host.options["specialKidnapping"] = 1;
    table->DiscardMilitaryHandCard(0, kid.Get(), false);
    table->DiscardMilitaryHandCard(0, old.Get(), true);
    EXPECT_EQ(table->GetSecondInvisibleDeck().GetTopCard(), kid.Get());
    EXPECT_EQ(table->GetDeck(1).GetTopCard(), old.Get());
    EXPECT_TRUE(table->GetDeck(2).IsEmpty());
    // The last number is the hand index before the discard: RAID lay at 0 and KIDNAPPING at 1. The
    // face-up flag is not recorded.
    EXPECT_EQ(host.calls, std::vector<std::string>({"milDiscarded 0 KIDNAPPING 1", "milDiscarded 0 RAID 0"}));
}

// Three age-A military cards at the start of age II.
TEST_F(TableMilitaryDrawTest, OldMilitaryCardsLeaveByTheRulesVersion)
{
    struct Case {
        int version;
        std::vector<std::string> left;
        std::vector<std::string> trace;
    };
    // At age 2 the age 0 cards A, B and C are due to go. Under 221 A and C go, B is passed over
    // and the trace stays empty. Under 222 all three go, and the stat ids 12, 11, 10 show the walk
    // running from the end of the hand.
    const Case cases[] = {
        {221, {"B"}, {}},
        {222, {}, {"EOA_MC 1 12 @0", "EOA_MC 1 11 @0", "EOA_MC 1 10 @0"}},
    };
    for (const Case& c : cases) {
        // Both hand and trace must start empty for each version, hence a new table; the host is
        // shared and just has its version changed.
        Vesk::RefPtr<Zov::TableModel> t(new Zov::TableModel(context, 2));
        t->SetHost(&host);
        host.rulesVersion = c.version;
        std::vector<CardInstanceRef> hand = {Make(cards.Mil("A", "B", 0, 10)), Make(cards.Mil("B", "B", 0, 11)),
                                             Make(cards.Mil("C", "B", 0, 12)), Make(cards.Mil("D", "B", 1, 13))};
        // The expected count is the three old cards less those left: 2 under 221 and 3 under 222.
        for (auto& card : hand) t->GetHand(0).AddMilitaryCard(card.Get());
        // The age-I card stays; under 221 the walk skips the card after each discard.
        EXPECT_EQ(t->DiscardOldMilitaryCards(0, 2), 3 - (int)c.left.size()) << c.version;
        std::vector<std::string> left;
        for (auto& card : t->GetHand(0).GetMilitaryCards()) {
            // D is of age 1 and stays under both versions, so it is kept out of the comparison.
            if (card->GetAge() == 0) left.push_back(card->GetId().CStr());
        }
        EXPECT_EQ(left, c.left) << c.version;
        EXPECT_EQ(DescribeTrace(t->GetRecorder()), c.trace) << c.version;
    }
}

TEST_F(TableTest, OldCivilCardsGoToTheInvisibleDeckWithTheirNames)
{
    CardInstanceRef a = Make(cards.Card("PYRAMIDS", "W", 0, 7));
    CardInstanceRef b = Make(cards.Card("IRON", "mine", 1, 8));
    CardInstanceRef c = Make(cards.Card("BRONZE", "mine", 0, 9));
    for (auto* card : {a.Get(), b.Get(), c.Get()}) table->GetHand(1).AddCivilCard(card);
    // Going from the end of the hand, BRONZE leaves index 2 before PYRAMIDS leaves index 0, so the
    // indexes reported to the host still match the original hand. BRONZE therefore lies at the
    // bottom of the invisible deck.
    std::vector<TableText> names = table->DiscardOldCivilCards(1, 2);
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(Ids(table->GetInvisibleDeck()), std::vector<std::string>({"BRONZE", "PYRAMIDS"}));
    EXPECT_EQ(table->GetHand(1).GetCivilCardCount(), 1);
    EXPECT_EQ(DescribeTrace(recorder()), std::vector<std::string>({"EOA_CC 1 9 @1", "EOA_CC 1 7 @1"}));
    EXPECT_EQ(host.calls, std::vector<std::string>({"civDiscarded 1 BRONZE 2", "civDiscarded 1 PYRAMIDS 0"}));
}

// A seat given up: the seats after it move up, and the leaving seat's hand
// and board live on under no seat number for the views that still hold them.
TEST_F(TableTest, ARemovedSeatsModelsStayUnderNoSeatAndTheOthersMoveUp)
{
    ASSERT_EQ(2, table->GetPlayerCount());
    // These references are used again after the seat is removed, so RemoveSeat has to keep the
    // leaving models alive and move the others without copying them.
    Zov::HandModel& leaving = table->GetHand(0);
    Zov::PlayerBoardModel& board = table->GetBoard(0);
    Zov::HandModel& other = table->GetHand(1);
    CardInstanceRef card = Make(cards.Card("BRONZE", "mine", 0, 9));
    leaving.AddCivilCard(card.Get());
    table->RemoveSeat(0);
    ASSERT_EQ(1, table->GetPlayerCount());
    // Comparing addresses shows that the very same hand model now answers for seat 0, not a copy
    // of it.
    EXPECT_EQ(&other, &table->GetHand(0)) << "the other moved up";
    EXPECT_EQ(0, other.GetSeat());
    EXPECT_LT(leaving.GetSeat(), 0);
    EXPECT_LT(board.GetSeat(), 0);
    EXPECT_EQ(1, leaving.GetCivilCardCount()) << "its cards stay with it";
}

TEST_F(TableTest, FarrowgateDeckIsBuiltOnceWhileItHoldsCards)
{
    // The deck doesn't exist until it is first asked for.
    EXPECT_EQ(table->GetFarrowgateDeck(), nullptr);
    table->CreateFarrowgateDeck();
    Zov::DeckModel* deck = table->GetFarrowgateDeck();
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->GetCardCount(), 48);
    // One card is taken so that a rebuild would show: 47 must stay 47 while the deck holds cards.
    deck->TakeTopCard();
    table->CreateFarrowgateDeck();
    EXPECT_EQ(table->GetFarrowgateDeck(), deck);
    EXPECT_EQ(deck->GetCardCount(), 47);
    deck->Clear();
    // An empty deck counts as missing and is filled again with the full 48.
    table->CreateFarrowgateDeck();
    EXPECT_EQ(table->GetFarrowgateDeck()->GetCardCount(), 48);
    EXPECT_EQ(table->FindDeck(Zov::TableDeckId::Farrowgate), table->GetFarrowgateDeck());
}

TEST_F(TableTest, OwnPactReturnsToTheDeckOfItsAgeAndToTheSession)
{
    const MilitaryCardDefinition* pactCard = cards.Mil("TRADE_AGREEMENT", "P", 2);
    CardInstanceRef pact = Make(pactCard);
    // The pact is offered by seat 0 and made between seats 0 and 1.
    pact->SetPactPlayers(0, 0, 1);
    table->GetBoard(0).PlacePactCard(pact.Get(), true);
    EXPECT_EQ(table->GetBoard(0).GetShownPactCard(), pact.Get());
    // The partner's view: offered by 0, not by 1.
    EXPECT_FALSE(table->RemovePact(0, pactCard, false, 1));
    EXPECT_EQ(table->RemovePact(0, pactCard, true, 1).Get(), pact.Get());
    // An own pact goes two ways at once: to the deck of its age, here 2, and to the session cards,
    // which set its final location. Its players and the face shown on the board are cleared.
    EXPECT_EQ(table->GetDeck(2).GetTopCard(), pact.Get());
    ASSERT_EQ(table->GetSessionCards().size(), 1u);
    EXPECT_EQ(pact->GetLocation(), Zov::LocationSession);
    EXPECT_FALSE(pact->HasPactPlayers());
    EXPECT_EQ(table->GetBoard(0).GetShownPactCard(), nullptr);
    EXPECT_TRUE(table->GetBoard(0).GetPactCards().empty());
}

TEST_F(TableTest, PartnersPactLeavesTheBoardButGoesToNoDeck)
{
    const MilitaryCardDefinition* pactCard = cards.Mil("ALLIANCE", "P", 1);
    CardInstanceRef pact = Make(pactCard);
    pact->SetPactPlayers(0, 0, 1);  // offered by 0; shown on 1's board
    table->GetBoard(1).PlacePactCard(pact.Get(), true);
    // The face on a board belongs to that board's player.
    EXPECT_EQ(pact->GetOwner(), 1);
    EXPECT_EQ(pact->GetLocation(), Zov::LocationBoard);
    // Seat 1 did not offer this pact, so false is the flag that matches here.
    EXPECT_EQ(table->RemovePact(1, pactCard, false, 0).Get(), pact.Get());
    EXPECT_TRUE(table->GetDeck(1).IsEmpty());
    EXPECT_TRUE(table->GetSessionCards().empty());
    // Unlike the offerer's board, the partner's board still shows the face of the removed pact.
    EXPECT_EQ(table->GetBoard(1).GetShownPactCard(), pact.Get());
}

TEST_F(TableTest, SuppliesNeverRunOutAndBanksDoNot)
{
    Zov::TokenBanksModel& banks = table->GetTokenBanks(0);
    banks.FillStartingBanks();
    EXPECT_EQ(banks.GetBlueTokenCount(), 16);
    EXPECT_EQ(banks.GetYellowTokenCount(), 18);
    EXPECT_EQ(banks.GetWorkerCount(), 1);
    EXPECT_TRUE(banks.TakeWorker());
    // The single starting worker is gone, so the second take fails and the count stays at 0
    // instead of going below it.
    EXPECT_FALSE(banks.TakeWorker());
    EXPECT_EQ(banks.GetWorkerCount(), 0);
    // Taking from a supply that holds nothing is accepted and leaves it at 0.
    table->TakeFromSupply(Zov::BankYellow);
    EXPECT_EQ(table->GetSupply(Zov::BankYellow), 0);
    table->AddToSupply(Zov::BankBlue, 3);
    EXPECT_EQ(table->GetSupply(Zov::BankBlue), 3);
}

// One subscription sees every part of the table: a deal shows as the card
// leaving the deck, then entering its row position.
TEST_F(TableTest, ViewsFollowTheWholeTableThroughOneNotifier)
{
    // Writes each notice as kind/place kind/deck id or index/player/count, so a run of notices
    // compares as a list of strings. For a deck the id identifies the place, otherwise the index;
    // -1 marks a field that does not apply.
    struct Views : Zov::TableListener {
        std::vector<std::string> seen;
        void OnTableNotice(const Zov::TableNotice& n) override
        {
            // The notice about the row as a whole is left out, so the list shows just the single
            // steps.
            if (n.kind == Zov::TableNotice::RowChanged) return;
            seen.push_back(std::to_string(n.kind) + "/" + std::to_string(n.place.kind) + "/" +
                           std::to_string(n.place.kind == Zov::TablePlace::Deck ? n.place.id : n.place.index) + "/" +
                           std::to_string(n.player) + "/" + std::to_string(n.count));
        }
    } views;
    table->GetNotifier().Subscribe(&views);
    CardInstanceRef card = Make(cards.Card("IRON", "mine", 1));
    table->GetCivilDeckOfAge(0).AddCardOnTop(card.Get());
    // The table is at age 0, so the civil deck is the one just filled, and its only card goes to
    // row position 0.
    table->GetCardRow().DealFromDeck(table->GetCivilDeck());
    table->GetTokenBanks(1).AddBlueTokens(2);
    table->AddToSupply(Zov::BankYellow, 1);
    EXPECT_EQ(views.seen, std::vector<std::string>({
                              "1/1/0/-1/0",   // entered civil deck A
                              "0/1/0/-1/0",   // left civil deck A
                              "1/2/0/-1/0",   // entered row position 0
                              "6/0/-1/1/2",   // seat 1's blue bank holds 2
                              "7/0/-1/-1/1",  // the yellow supply holds 1
                          }));
    // The listener is local to the test while the table belongs to the fixture and outlives it, so
    // it must not stay subscribed.
    table->GetNotifier().Unsubscribe(&views);
}

TEST(TableTokenBanks, StepsAndTheirSmoothForms)
{
    using Zov::TokenBanksModel;
    EXPECT_EQ(TokenBanksModel::GetCorruption(0), 6);
    EXPECT_EQ(TokenBanksModel::GetCorruption(5), 4);
    EXPECT_EQ(TokenBanksModel::GetCorruption(11), 0);
    EXPECT_EQ(TokenBanksModel::GetFoodConsumption(12), 2);
    EXPECT_EQ(TokenBanksModel::GetFoodConsumption(18), 0);
    EXPECT_EQ(TokenBanksModel::GetPopulationCost(0), 100);
    EXPECT_EQ(TokenBanksModel::GetPopulationCost(17), 2);
    // Between whole counts the value follows a straight line: 12 tokens cost 2 and 12.5 cost 1.5,
    // halfway towards 1.
    EXPECT_DOUBLE_EQ(TokenBanksModel::GetFoodConsumptionSmooth(12.5), 1.5);
    EXPECT_DOUBLE_EQ(TokenBanksModel::GetFoodConsumptionSmooth(12.0), 2.0);
    // A quarter of the way from 100 at no tokens to 7 at one token: 7 + 93 * 0.75 = 76.75.
    EXPECT_DOUBLE_EQ(TokenBanksModel::GetPopulationCostSmooth(0.25), 7 + (100 - 7) * 0.75);
}

TEST(TableEventBoard, FutureEventsBecomeCurrentByAgeLowestOnTop)
{
    // The event board works without a table here; the generator and the tutorial flag are passed
    // in directly.
    Cards cards;
    Zov::EventBoardModel board;
    std::vector<CardInstanceRef> events = {Make(cards.Mil("E3", "E", 3)), Make(cards.Mil("E1a", "E", 1)),
                                           Make(cards.Mil("E2", "E", 2)), Make(cards.Mil("E1b", "E", 1))};
    for (auto& e : events) board.GetFutureDeck().AddCardOnTop(e.Get());
    // The same card is in the future deck and among the recent ones. The lists are handled
    // separately, so it counts as one of the four cards moved and also as the one moved card.
    board.GetRecentCards().push_back(events[0]);
    Vesk::Random random(99);
    EXPECT_EQ(board.PrepareCurrentEvents(random, false).size(), 4u);
    std::vector<std::string> ids = Ids(board.GetCurrentDeck());
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], "E3");
    EXPECT_EQ(ids[1], "E2");
    EXPECT_EQ(ids[2].substr(0, 2), "E1");
    EXPECT_EQ(ids[3].substr(0, 2), "E1");
    Vesk::Random expected(99);  // four cards: three draws
    for (int i = 0; i < 3; ++i) expected.NextFloat();
    EXPECT_EQ(random.GetState(), expected.GetState());
    EXPECT_TRUE(board.GetFutureDeck().IsEmpty());
    EXPECT_TRUE(board.GetRecentCards().empty());
    EXPECT_EQ(board.GetMovedCards().size(), 1u);
    // The top event is turned face up as it is revealed.
    EXPECT_EQ(board.RevealTopEvent()->GetFacing(), Zov::FacingUp);
}

TEST(TableEventBoard, TutorialTerritoriesCountOneAgeLowerAndAgeMinusOneIsLost)
{
    Cards cards;
    Zov::EventBoardModel board;
    CardInstanceRef territoryA = Make(cards.Mil("TA", "N", 0));
    CardInstanceRef territoryI = Make(cards.Mil("TI", "N", 1));
    CardInstanceRef eventA = Make(cards.Mil("EA", "E", 0));
    // In the tutorial the territories count one age lower: TI goes from 1 to 0 and joins EA, while
    // TA goes from 0 to -1, an age that is not moved.
    for (auto* c : {territoryA.Get(), territoryI.Get(), eventA.Get()}) board.GetFutureDeck().AddCardOnTop(c);
    Vesk::Random random(5);
    EXPECT_EQ(board.PrepareCurrentEvents(random, true).size(), 2u);
    std::vector<std::string> ids = Ids(board.GetCurrentDeck());
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "TA"), 0);
    // TA is gone from the future deck as well, so it ends up in neither deck.
    EXPECT_TRUE(board.GetFutureDeck().IsEmpty());
}

}  // namespace
