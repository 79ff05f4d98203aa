// Moves that name a hand card by its index, with the index coming from
// another machine: an index that holds another card, or none at all, fails
// the move's soft assertion and leaves the record empty and the board as it
// was; the index of the card itself builds the move.
#include <algorithm>
#include <functional>

#include "tests/game/rules/transactions/DevelopmentTestSupport.h"

namespace {

using namespace devtest;
using txtest::FakePlayer;
using Zov::MilitaryCardDefinition;

// Runs ten kinds of moves through one loop that gives each a wrong hand index three times and then
// the right one. A case holds a function that fills the hand, a function that builds the move for
// a given index, and the text of the soft assertion expected on a mismatch. The fixture prepares
// one board on which every one of these moves can be built from index 0, so a failure at another
// index comes from the index and not from the board.
class HandIndexTest : public DevelopmentTest {
protected:
    void SetUp() override
    {
        DevelopmentTest::SetUp();
        // The upgrade goes from farm[0] to farm[1], and the building case builds on farm[1], so
        // both have to be developed.
        Develop(image, farm[0], 1, 4);
        Develop(image, farm[1]);
        Develop(image, mine[0], 1, 10);
        // The wonder stage case needs a wonder under construction with stages left.
        image.unfinishedWonder = cards.Wonder("PYRAMIDS", 0, "1, 1, 1");
        image.tactic = nullptr;
    }

    // The hand cards of one move: the card at index 0, another card at 1
    void CivilHand(const CardDefinition* card)
    {
        // Cards are appended, so the hand must be emptied first for the card to land at index 0.
        image.civilHand.clear();
        Hand(card);
        Hand(farm[3]);
    }
    void MilitaryHand(const MilitaryCardDefinition* card)
    {
        // Cleared for the same reason; the second card is of a different definition, so index 1
        // exists but does not match.
        image.militaryHand.clear();
        MilitaryAt(image, card, 0);
        MilitaryAt(image, cards.Military("{id: OTHER_EVENT, age: 1, type: E}"), 1);
    }

    // The hand is filled by a function and not when the table is built, because all cases share
    // one image and each would overwrite the hand of the one before.
    struct Case {
        const char* name;
        std::function<void()> hand;
        std::function<void(Transaction&, int index)> move;
        const char* failure;
    };
};

TEST_F(HandIndexTest, AnIndexThatHoldsAnotherCardOrNoneRecordsNothing)
{
    const CardDefinition* richLand = Card("{id: RICH_LAND_1, age: 1, type: A, effect: {generic_effects: [2]}}");
    const CardDefinition* breakthrough = Card("{id: BREAKTHROUGH_1, age: 1, type: A, effect: {generic_effects: [2]}}");
    const CardDefinition* genius = Card("{id: ENGINEERING_GENIUS_1, age: 1, type: A, effect: {generic_effects: [3]}}");
    const CardDefinition* frugality = Card("{id: FRUGALITY_1, age: 1, type: A, effect: {generic_effects: [1]}}");
    const MilitaryCardDefinition* legion = cards.Military("{id: LEGION, age: 1, type: T, tacticReq: [2]}");
    const MilitaryCardDefinition* epidemic = cards.Military("{id: EPIDEMIC, age: 1, type: E}");
    const MilitaryCardDefinition* raid = cards.Military("{id: RAID_1, age: 1, type: A}");
    const MilitaryCardDefinition* land = cards.Military("{id: FERTILE_LAND, age: 1, type: N, effect: {IF: 2}}");

    // The functions capture the card pointers and the fixture by reference, which holds because
    // the table is used only inside this test.
    const Case cases[] = {
        {"action card", [&] { CivilHand(richLand); },
         [&](Transaction& t, int i) { image.ActionCardTransaction(t, richLand, i, true, false); },
         "ActionCardTransaction - incorrect hand index"},
        {"technology with an action card",
         [&] {
             // The hand becomes the action card at 0, farm[3] at 1 and the technology at 2. The
             // index under test is that of the action card; the technology is passed by its
             // definition alone.
             CivilHand(breakthrough);
             Hand(lab[1]);
         },
         [&](Transaction& t, int i) { image.TechPlayingTransaction(t, lab[1], false, breakthrough, i, false, true); },
         "TechPlayingTransaction - action card index inconsistency"},
        {"building with an action card", [&] { CivilHand(richLand); },
         [&](Transaction& t, int i) { image.BuildingTransaction(t, farm[1], richLand, i, false, true, false); },
         "BuildingTransaction - action card index inconsistency"},
        {"upgrade with an action card", [&] { CivilHand(richLand); },
         [&](Transaction& t, int i) { image.UpgradingTransaction(t, farm[0], farm[1], richLand, i, false, true, false); },
         "UpgradingTransaction - action card index inconsistency"},
        {"wonder stage with an action card", [&] { CivilHand(genius); },
         [&](Transaction& t, int i) { image.WonderBuildingTransaction(t, 1, genius, i, true, false, nullptr); },
         "WonderBuildingTransaction - action card index inconsistency"},
        {"population with an action card", [&] { CivilHand(frugality); },
         [&](Transaction& t, int i) { image.PopulationIncreasingTransaction(t, frugality, i, true, false); },
         "PopulationIncreasingTransaction - action card index inconsistency"},
        {"tactic", [&] { MilitaryHand(legion); },
         [&](Transaction& t, int i) { image.TacticPlayingTransaction(t, legion, i, true); },
         "TacticPlayingTransaction - military card index inconsistency"},
        {"event", [&] { MilitaryHand(epidemic); },
         [&](Transaction& t, int i) { image.EventPlayingTransaction(t, epidemic, i, true); },
         "EventPlayingTransaction - military card index inconsistency"},
        {"aggression", [&] { MilitaryHand(raid); },
         [&](Transaction& t, int i) { image.PlayAggressionOrWar(t, raid, i, FakePlayer(1), nullptr, true); },
         "PlayAggressionOrWar - military card index inconsistency"},
        {"colony at once", [&] { MilitaryHand(land); },
         [&](Transaction& t, int i) { image.InstantColonyTransaction(t, land, i, false, true); },
         "InstantColonyTransaction - military card index inconsistency"},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to each failure message, since all cases share the same
        // checks.
        SCOPED_TRACE(c.name);
        c.hand();
        // Taken after the hand is filled, so any difference found later was made by the move
        // itself.
        const std::string before = imagetest::Dump(image);
        // 1 holds another card; -1 and 9 hold none
        for (int index : {1, -1, 9}) {
            // Without clearing, the message of the previous index would satisfy the search even if
            // this one had raised none.
            session.failed.clear();
            Transaction t;
            c.move(t, index);
            // A rejected move may leave neither items nor lines nor other content behind.
            EXPECT_TRUE(t.IsEmpty()) << index;
            // Searches for the message and does not compare the whole list, so further failed
            // checks do not matter.
            EXPECT_NE(std::find(session.failed.begin(), session.failed.end(), c.failure), session.failed.end())
                << index;
            EXPECT_EQ(imagetest::Dump(image), before) << index;
        }
        // The card's own index builds the move
        session.failed.clear();
        Transaction t;
        c.move(t, 0);
        EXPECT_FALSE(t.items.empty());
        // Only the index message has to be absent; the case makes no claim about other soft
        // assertions.
        EXPECT_EQ(std::find(session.failed.begin(), session.failed.end(), c.failure), session.failed.end());
    }
}

}  // namespace
