/*
 * Drives the table through the two adapters that stand between it and the rules: one moves cards
 * and tokens, the other answers a player image's questions. Each step goes through an adapter and
 * is then checked on the table model or read back, so both must work on the same cards and counts
 * rather than on copies. Cards pass in as raw pointers and come back as references, empty when
 * there was nothing to take.
 */
#include <gtest/gtest.h>

#include "game/rules/image/PlayerImage.h"
#include "game/tablemodel/PlayerTableAdapter.h"
#include "game/tablemodel/TableImageEnvironment.h"
#include "TableTestSupport.h"

namespace {

using namespace tabletest;

TEST_F(TableTest, PlayerTableMovesTheModelsCards)
{
    Zov::PlayerTableAdapter adapter(*table);
    CardInstanceRef card = Make(cards.Card("IRON", "mine", 1));
    table->GetCardRow().PlaceCard(card.Get(), 4);

    // Taking from the row marks the position for the taker.
    CardInstanceRef taken = adapter.TakeRowCard(4, 1);
    EXPECT_EQ(taken.Get(), card.Get());
    EXPECT_EQ(table->GetCardRow().GetSlot(4)->takenBy, 1);
    // The row's image loses the card at once, while the slot itself stays and carries the taker's
    // mark.
    EXPECT_EQ(table->GetCardRow().GetImage()->GetCard(4), nullptr);
    EXPECT_FALSE(adapter.TakeRowCard(4, 1));
    // The hand was empty, so the card lands at index 0, where the removal below takes it.
    adapter.InsertHandCard(1, false, -1, taken.Get());
    EXPECT_EQ(adapter.GetHandCount(1, false), 1);
    EXPECT_EQ(adapter.RemoveHandCard(1, false, 0).Get(), card.Get());
    // Returning the card also clears the mark, which undoes the take completely.
    adapter.ReturnRowCard(4, card.Get());
    EXPECT_FALSE(table->GetCardRow().GetSlot(4)->HasTakenMark());

    // Leader place: the old card is answered, none empties it.
    CardInstanceRef a = Make(cards.Card("TUTOR_A", "P", 0));
    CardInstanceRef b = Make(cards.Card("BRENKOTH", "P", 1));
    EXPECT_FALSE(adapter.SetLeaderCard(0, a.Get()));
    EXPECT_EQ(adapter.SetLeaderCard(0, b.Get()).Get(), a.Get());
    EXPECT_EQ(adapter.GetLeaderCard(0), b.Get());
    EXPECT_EQ(adapter.SetLeaderCard(0, nullptr).Get(), b.Get());
    EXPECT_TRUE(table->GetBoard(0).GetBoardCards().empty());

    // Banks never go below zero; the supplies never run out.
    adapter.ChangeBank(0, Zov::PlayerBank::Blue, 2);
    // 2 - 3 would be -1; the bank stops at 0.
    adapter.ChangeBank(0, Zov::PlayerBank::Blue, -3);
    EXPECT_EQ(adapter.GetBankCount(0, Zov::PlayerBank::Blue), 0);
    adapter.ChangeSupply(Zov::PlayerBank::Yellow, 2);
    EXPECT_EQ(adapter.GetSupplyCount(Zov::PlayerBank::Yellow), 2);

    // Piles and the kidnapping deck.
    CardInstanceRef raid = Make(cards.Mil("RAID", "A", 2));
    adapter.PushMilitaryDiscard(2, raid.Get());
    EXPECT_EQ(table->GetDeck(2).GetTopCard(), raid.Get());
    EXPECT_EQ(adapter.TakeMilitaryDiscard(2).Get(), raid.Get());
    // There is no pile for age 7, and the answer is an empty reference, not an error.
    EXPECT_FALSE(adapter.TakeMilitaryDiscard(7));
    adapter.PushDiscard(a.Get());
    EXPECT_EQ(adapter.GetTopDiscard(), a.Get());
}

TEST_F(TableTest, TacticsAreLaidOutPerPlayerAndInCommon)
{
    Zov::PlayerTableAdapter adapter(*table);
    CardInstanceRef t1 = Make(cards.Mil("PHALANX", "T", 0));
    CardInstanceRef t2 = Make(cards.Mil("LEGION", "T", 1));
    adapter.AddSharedTactic(0, t1.Get());
    // Seat -1 stands for the common tactics.
    adapter.AddSharedTactic(-1, t2.Get());
    adapter.SetImproved(t2.Get(), true);
    EXPECT_EQ(adapter.GetSharedTacticCount(0), 1);
    EXPECT_EQ(adapter.GetSharedTactic(-1, 0), t2.Get());
    adapter.RegisterPlayed(0, t1.Get(), true);
    adapter.RegisterPlayed(1, t2.Get(), false);
    EXPECT_EQ(adapter.FindPlayedCard(t1->GetMilitary(), true), t1.Get());
    // The shared flag is part of the search: t1 was registered as shared, so asking for the
    // unshared card finds nothing.
    EXPECT_EQ(adapter.FindPlayedCard(t1->GetMilitary(), false), nullptr);
    // t2 was registered later but not as shared, so it is passed over.
    EXPECT_EQ(adapter.TakeLastSharedPlayed().Get(), t1.Get());
    EXPECT_FALSE(adapter.TakeLastSharedPlayed());

    // The image environment reads the common tactics and the yellow banks off the table.
    Zov::PlayerImage image;
    // The address serves purely as an identity by which the environment can match seat 1's image.
    // There is no Player behind it, so nothing may read through this pointer.
    image.player = reinterpret_cast<Zov::Player*>(&image);
    table->SetPlayerImage(1, &image);
    table->GetTokenBanks(1).AddYellowTokens(7);
    Zov::TableImageEnvironment environment(table.Get());
    bool improved = false;
    EXPECT_EQ(environment.GetCommonTacticCount(), 1);
    EXPECT_EQ(environment.GetCommonTactic(0, &improved), t2->GetMilitary());
    EXPECT_TRUE(improved);
    // An index past the common tactics gives null.
    EXPECT_EQ(environment.GetCommonTactic(3, &improved), nullptr);
    EXPECT_EQ(environment.GetTableYellowTokenCount(image.player), 7);
    EXPECT_EQ(environment.GetRulesVersion(), Zov::kNewestRulesVersion);

    EXPECT_EQ(adapter.RemoveLastSharedTactic(0).Get(), t1.Get());
    EXPECT_EQ(adapter.GetSharedTacticCount(0), 0);
}

}  // namespace
