// Card-presence predicates, leader ages, one-shot abilities and the reasons
// shown on the disabled raise-population control.
#include <iterator>
#include <vector>

#include "game/rules/cards/CardKeys.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"

namespace imagetest {
namespace {

class PlayerImagePredicatesTest : public ImageTest {
protected:
    void SetUp() override
    {
        ImageTest::SetUp();
        MakeGrid();
    }
};

TEST_F(PlayerImagePredicatesTest, LeaderAndWonderPresence)
{
    PlayerImage image;
    EXPECT_FALSE(image.HasLeader("BRESKO"));
    EXPECT_FALSE(image.IsLeaderBresko() || image.IsLeaderTolvarekAny() || image.IsLeaderHormak());
    // The Any form accepts this variant of the leader, while IsLeaderTolvarek and HasLeader want
    // the exact identifier, so TOLVAREK_2 does not pass for TOLVAREK.
    SetLeader(image, "TOLVAREK_2");
    EXPECT_TRUE(image.IsLeaderTolvarekAny());
    EXPECT_FALSE(image.IsLeaderTolvarek());
    EXPECT_FALSE(image.HasLeader("TOLVAREK"));

    image.unfinishedWonder = cards.Wonder("LOUVRE", 2, "3, 3");
    EXPECT_FALSE(image.HasWonder("LOUVRE"));  // still under construction
    EXPECT_TRUE(image.HasUnfinishedWonder());
    Complete(image, "HARVARD");
    EXPECT_TRUE(image.HasWonder("HARVARD"));
    EXPECT_TRUE(image.IsCompletedWonder(image.completedWonders[0]));
    EXPECT_EQ(image.FindCompletedWonder(Zov::CardKey::HARVARD), image.completedWonders[0]);
    EXPECT_EQ(image.FindCompletedWonder(Zov::CardKey::LOUVRE), nullptr);
}

TEST_F(PlayerImagePredicatesTest, TechnologyAndHandPresence)
{
    PlayerImage image;
    const CardDefinition* monarchy = cards.Civil("{id: MONARCHY, age: 1, type: G}");
    const CardDefinition* masonry = cards.Civil("{id: MASONRY, age: 1, type: build}");
    EXPECT_FALSE(image.HasTechnology(lab[1]));
    // PutCardInPlay sorts by card type: the build card ends up in the SpecialConstruction place of
    // specialTechs. HasTechnology finds all three cards wherever they were put.
    image.PutCardInPlay(lab[1]);
    image.PutCardInPlay(monarchy);
    image.PutCardInPlay(masonry);
    EXPECT_TRUE(image.HasTechnology(lab[1]));
    EXPECT_TRUE(image.HasTechnology(monarchy));
    EXPECT_TRUE(image.HasTechnology(masonry));
    EXPECT_EQ(image.specialTechs[Zov::SpecialConstruction], masonry);
    EXPECT_FALSE(image.HasTechnology(cards.Wonder("PYRAMIDS", 0, "1")));
    // temple[1] has the identifier THEOLOGY. It is only in the hand and lab[1] only in play, so
    // each half of the combined look-up is needed once; lab[2] is in neither.
    image.civilHand.emplace_back(new Zov::CivilHandEntry(temple[1], false));
    EXPECT_TRUE(image.HasInHand("THEOLOGY"));
    EXPECT_TRUE(image.HasCardInHandOrPlay(temple[1]));
    EXPECT_TRUE(image.HasCardInHandOrPlay(lab[1]));
    EXPECT_FALSE(image.HasCardInHandOrPlay(lab[2]));
}

TEST_F(PlayerImagePredicatesTest, TakenThisTurnIsUsableOnlyForActionCardsThroughHarvard)
{
    PlayerImage image;
    const CardDefinition* action = cards.Action("RICH_LAND_1", 1, 1);
    // Both cards were taken this turn. The completed wonder lifts the ban for the action card but
    // not for the technology, and only until harvardUsed is set.
    image.civilHand.emplace_back(new Zov::CivilHandEntry(action, true));
    image.civilHand.emplace_back(new Zov::CivilHandEntry(lab[2], true));
    EXPECT_FALSE(image.IsUsableInHand(action));
    Complete(image, "HARVARD");
    EXPECT_TRUE(image.IsUsableInHand(action));
    EXPECT_FALSE(image.IsUsableInHand(lab[2]));
    image.harvardUsed = true;
    EXPECT_FALSE(image.IsUsableInHand(action));
}

TEST_F(PlayerImagePredicatesTest, LeaderAgeBitsUnderTheMixRule)
{
    const CardDefinition* baseLeader = cards.Leader("BRESKO", 1);
    const CardDefinition* expansionLeader = cards.Civil("{id: HORMAK, age: 1, type: P, set: E1}");
    {
        PlayerImage image;
        // Without the mix rule both sets share the bit 1 << age, so a leader of age 1 from one set
        // blocks the other set too.
        image.leaderAgeUsed = 1 << 1;
        EXPECT_TRUE(image.HasLeaderOfAgeBeenPlayed(baseLeader));
        EXPECT_TRUE(image.HasLeaderOfAgeBeenPlayed(expansionLeader));
        EXPECT_TRUE(image.HasAnyLeaderBeenPlayed());
    }
    env.options["leadersMixRule"] = 1;
    PlayerImage image;
    // Under the mix rule an expansion leader uses bit age + 4: age 1 gives bit 5, and bit 1 stays
    // free for the base set. Bit 5 lies outside the bits 0 to 3 that the any-leader check looks
    // at.
    image.leaderAgeUsed = 1 << 5;
    EXPECT_FALSE(image.HasLeaderOfAgeBeenPlayed(baseLeader));
    EXPECT_TRUE(image.HasLeaderOfAgeBeenPlayed(expansionLeader));
    EXPECT_FALSE(image.HasAnyLeaderBeenPlayed());  // only the first four bits
}

TEST_F(PlayerImagePredicatesTest, PactSides)
{
    PlayerImage image;
    image.player = FakePlayer(0);
    const MilitaryCardDefinition* borders = cards.Military("{id: OPEN_BORDERS_AGREEMENT, age: 1, type: P}");
    // The image's player is side B and the other player made the offer, so FindOwnPact finds
    // nothing. The open borders hold for side B as well, but only with the partner named in the
    // pact.
    image.pacts.emplace_back(new Zov::Pact(borders, FakePlayer(1), FakePlayer(0), FakePlayer(1)));
    EXPECT_TRUE(image.HasPact("OPEN_BORDERS_AGREEMENT"));
    EXPECT_FALSE(image.IsPactSideA("OPEN_BORDERS_AGREEMENT"));
    EXPECT_TRUE(image.IsPactSideB("OPEN_BORDERS_AGREEMENT"));
    EXPECT_TRUE(image.HasOpenBordersWith(FakePlayer(1)));
    EXPECT_FALSE(image.HasOpenBordersWith(FakePlayer(2)));
    EXPECT_FALSE(image.IsTourismPartner(FakePlayer(1)));
    EXPECT_EQ(image.FindOwnPact(), nullptr);
}

TEST_F(PlayerImagePredicatesTest, LookUpsByKeyAnswerAsTheLookUpsByTextDo)
{
    PlayerImage image;
    image.player = FakePlayer(0);
    SetLeader(image, "TOLVAREK_2");
    Complete(image, "HARVARD");
    image.unfinishedWonder = cards.Wonder("LOUVRE", 2, "3, 3");
    const CardDefinition* unnamed = cards.Civil("{id: MASONRY_OF_THE_NORTH, age: 1, type: build}");
    const CardDefinition* pyramids = cards.Wonder("PYRAMIDS", 0, "1");
    for (const CardDefinition* card : {temple[1], unnamed, pyramids})
        image.civilHand.emplace_back(new Zov::CivilHandEntry(card, false));
    image.pacts.emplace_back(new Zov::Pact(cards.Military("{id: OPEN_BORDERS_AGREEMENT, age: 1, type: P}"),
                                           FakePlayer(1), FakePlayer(0), FakePlayer(1)));
    image.pacts.emplace_back(new Zov::Pact(cards.Military("{id: SCIENTIFIC_COOPERATION, age: 1, type: P}"),
                                           FakePlayer(0), FakePlayer(2), FakePlayer(0)));
    // Agreement alone would also hold if both forms always said no, so found counts the real hits:
    // TOLVAREK_2, HARVARD, PYRAMIDS in the hand and the two pacts. LOUVRE is unfinished and adds
    // nothing.
    int found = 0;
    std::vector<const char*> ids(std::begin(Zov::CardIds::kCivilCardIds), std::end(Zov::CardIds::kCivilCardIds));
    ids.insert(ids.end(), std::begin(Zov::CardIds::kMilitaryCardIds), std::end(Zov::CardIds::kMilitaryCardIds));
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        const Zov::CardKey key = Zov::KeyOfId(id);
        // Comparing by a key of None would prove nothing about this card, so the test stops here,
        // and the trace names the identifier.
        ASSERT_NE(Zov::CardKey::None, key);
        EXPECT_EQ(image.HasLeader(id), image.HasLeader(key));
        EXPECT_EQ(image.HasWonder(id), image.HasWonder(key));
        EXPECT_EQ(image.HasInHand(id), image.HasInHand(key));
        EXPECT_EQ(image.FindPact(id), image.FindPact(key));
        EXPECT_EQ(image.IsPactSideA(id), image.IsPactSideA(key));
        EXPECT_EQ(image.IsPactSideB(id), image.IsPactSideB(key));
        found += image.HasLeader(key) + image.HasWonder(key) + image.HasInHand(key) + image.HasPact(key);
    }
    EXPECT_EQ(5, found) << "a leader, a wonder, a named hand card (the temple has no key), two pacts";
    // A card whose identifier has no key is found in the hand by its text.
    EXPECT_TRUE(image.HasCardInHand(unnamed));
    EXPECT_TRUE(image.HasCardInHand(pyramids));
    // The same type, age and beginning of the identifier are not enough; the text must match in
    // full. A null card is simply not in the hand.
    EXPECT_FALSE(image.HasCardInHand(cards.Civil("{id: MASONRY_OF_THE_SOUTH, age: 1, type: build}")));
    EXPECT_FALSE(image.HasCardInHand(lab[1]));
    EXPECT_FALSE(image.HasCardInHand(nullptr));

    // Cards of no key from one ranked list compare by their places; from two
    // lists by their identifiers.
    const CardDefinition* east = cards.Civil("{id: MASONRY_OF_THE_EAST, age: 1, type: build}");
    const CardDefinition* west = cards.Civil("{id: MASONRY_OF_THE_WEST, age: 1, type: build}");
    const CardDefinition* eastElsewhere = cards.Civil("{id: MASONRY_OF_THE_EAST, age: 1, type: build}");
    // The first number is the list, the second the place in it. The cast is needed because the
    // card helper returns const pointers.
    const_cast<CardDefinition*>(east)->SetIdRank(7, 0);
    const_cast<CardDefinition*>(west)->SetIdRank(7, 1);
    const_cast<CardDefinition*>(eastElsewhere)->SetIdRank(8, 5);
    PlayerImage ranked;
    // Only east is held. west is in list 7 too but at place 1 instead of 0, so it differs;
    // eastElsewhere is in list 8, so the places say nothing and the equal identifiers decide.
    ranked.civilHand.emplace_back(new Zov::CivilHandEntry(east, false));
    EXPECT_TRUE(ranked.HasCardInHand(east));
    EXPECT_FALSE(ranked.HasCardInHand(west));
    EXPECT_TRUE(ranked.HasCardInHand(eastElsewhere));
}

TEST_F(PlayerImagePredicatesTest, SilkRoadAndRedCross)
{
    PlayerImage image, other;
    image.player = FakePlayer(0);
    other.player = FakePlayer(1);
    // CanUseRedCross depends on the other boards, which it reaches through env, so both images are
    // registered under their players.
    env.players = {FakePlayer(0), FakePlayer(1)};
    env.images = {{FakePlayer(0), &image}, {FakePlayer(1), &other}};

    image.unfinishedWonder = cards.Wonder("SILK_ROAD", 1, "2, 2");
    EXPECT_FALSE(image.CanUseSilkRoad());
    // One stage built is enough; the wonder need not be complete.
    image.wonderStagesBuilt = 1;
    EXPECT_TRUE(image.CanUseSilkRoad());
    image.silkRoadUsed = true;
    EXPECT_FALSE(image.CanUseSilkRoad());

    image.food = 3;
    EXPECT_FALSE(image.CanUseRedCross());
    image.unfinishedWonder = cards.Wonder("RED_CROSS", 3, "3");
    EXPECT_FALSE(image.CanUseRedCross());  // its own does not count
    // A wonder on another player's board counts even while unfinished. Food is the second
    // condition: 3 will do and 2 will not.
    other.unfinishedWonder = image.unfinishedWonder;
    EXPECT_TRUE(image.CanUseRedCross());
    image.food = 2;
    EXPECT_FALSE(image.CanUseRedCross());
}

TEST_F(PlayerImagePredicatesTest, RaisePopulationDisabledReasons)
{
    PlayerImage image;
    // With 3 yellow tokens left the price is 5 food. The number in the text is that price, not the
    // 3 food still missing.
    image.yellowBank = 3;
    image.food = 2;
    EXPECT_EQ(std::string(image.GetRaisePopulationDisabledReason().CStr()), "abdr-food(5)");
    image.food = 9;
    EXPECT_TRUE(image.GetRaisePopulationDisabledReason().IsEmpty());

    image.yellowBank = 0;  // population cost 100: no food reason
    image.food = 0;
    image.civilActions = 0;
    // The first reason stands alone and the next one follows a break and abdr-also, so the order
    // of the checks shows in the text. Food is 0 but goes unmentioned, as the bank is empty.
    EXPECT_EQ(std::string(image.GetRaisePopulationDisabledReason().CStr()),
              "abdr-civil-action<br /><br />abdr-also abdr-no-yellow-tokens");
    image.yellowBank = 5;
    image.food = 9;
    image.civilActions = 1;
    Complete(image, "OCEAN_LINER_SERVICE_2");
    image.linerUsed = true;
    EXPECT_EQ(std::string(image.GetRaisePopulationDisabledReason().CStr()), "abdr-used-liner");
}

TEST_F(PlayerImagePredicatesTest, UnusedOptionsBeforeEndingTheTurn)
{
    PlayerImage image;
    image.blueBank = 20;  // no corruption
    image.yellowBank = 18;
    image.civilActions = 0;
    EXPECT_FALSE(image.HasUnusedOptions());
    image.civilActions = 2;
    EXPECT_TRUE(image.HasUnusedOptions());
    image.civilActions = 1;
    EXPECT_TRUE(image.HasUnusedOptions());
    // With this leader a single civil action left over is not reported under rules version 265,
    // but it is under 266.
    SetLeader(image, "TOVARIK");
    env.rulesVersion = 265;
    EXPECT_FALSE(image.HasUnusedOptions());
    env.rulesVersion = 266;
    EXPECT_TRUE(image.HasUnusedOptions());

    image.civilActions = 0;
    // With no civil action left, the unused substitution still counts as an option until
    // militaryForCivilUsed is set.
    SetLeader(image, "TOLVAREK");
    EXPECT_TRUE(image.HasUnusedOptions());
    image.militaryForCivilUsed = true;
    EXPECT_FALSE(image.HasUnusedOptions());
    // The actions offer nothing from here on, so each result comes from its own cause; the blue
    // bank is refilled before the yellow one is lowered to keep the two apart.
    image.blueBank = 3;  // corruption is due
    EXPECT_TRUE(image.HasUnusedOptions());
    image.blueBank = 20;
    image.yellowBank = 1;  // unhappy workers: an uprising threatens
    EXPECT_TRUE(image.HasUnusedOptions());
}

TEST_F(PlayerImagePredicatesTest, FamineForecastCountsProductionConsumptionAndCorruption)
{
    PlayerImage image;
    image.blueBank = 20;
    image.yellowBank = 10;  // eats 2
    Develop(image, farm[1], 1);  // produces 2
    EXPECT_EQ(image.ComputeFamine(), 0);
    // Famine is what is eaten minus production and stored food, not below 0: 6 - 2 = 4, and with 3
    // food in store 1.
    image.yellowBank = 0;  // eats 6
    EXPECT_EQ(image.ComputeFamine(), 4);
    image.food = 3;
    EXPECT_EQ(image.ComputeFamine(), 1);
    // The 3 stored food go to corruption before production is added, so the new 2 survive and 6 -
    // 2 = 4 are missing. With production first, all 5 would be lost and 6 missing.
    image.blueBank = 0;  // corruption 6 not covered by resources eats the food first
    EXPECT_EQ(image.ComputeFamine(), 4);
    image.resources = 6;
    EXPECT_EQ(image.ComputeFamine(), 1);
    // The farm now gives 4, and with the 3 in store that is 7 against 6, so the result is held at
    // 0.
    Complete(image, "MACHU_PICCHU");  // one more worker's worth on the age-I farm
    EXPECT_EQ(image.ComputeFamine(), 0);

    image.food = 0;
    image.yellowBank = 18;
    image.civilActions = 0;
    image.blueBank = 20;
    EXPECT_FALSE(image.HasUnusedOptions());
    image.yellowBank = 0;
    // Happiness 8 rules out an uprising and the actions are spent, so famine is the only cause
    // left: 6 to eat against 4 produced.
    image.happiness = 8;
    EXPECT_TRUE(image.HasUnusedOptions());  // a shortage is coming
}

TEST_F(PlayerImagePredicatesTest, UprisingMarginByVersion)
{
    PlayerImage image;
    image.yellowBank = 3;  // requires 6
    image.happiness = 5;
    Complete(image, "FORBIDDEN_CITY");
    // Under 259 the tolerance is all or nothing: 6 - 5 = 1 is forgiven, but 6 - 2 = 4 exceeds 3
    // and counts in full.
    env.rulesVersion = 259;
    EXPECT_EQ(image.GetUprisingMargin(), 0);  // 1 below: within the wonder's 3
    image.happiness = 2;
    EXPECT_EQ(image.GetUprisingMargin(), 4);
    // Under 260 the requirement itself is lower, so 4 - 2 = 2 remain. Two free workers then cover
    // that margin, and at 0 the image counts as content.
    env.rulesVersion = 260;
    EXPECT_EQ(image.GetUprisingMargin(), 2);  // requires 4 now
    image.freeWorkers = 2;
    EXPECT_EQ(image.GetUprisingMargin(), 0);
    EXPECT_TRUE(image.IsContent());
}

TEST_F(PlayerImagePredicatesTest, LeaderCultureHints)
{
    PlayerImage image, a, b;
    image.player = FakePlayer(0);
    a.player = FakePlayer(1);
    b.player = FakePlayer(2);
    env.players = {FakePlayer(0), FakePlayer(1), FakePlayer(2)};
    // The hint compares strengths across the boards, so each image must be registered. With one
    // rival above 5 it shows +3, with both +0.
    env.images = {{FakePlayer(0), &image}, {FakePlayer(1), &a}, {FakePlayer(2), &b}};
    EXPECT_TRUE(image.GetLeaderCultureHint().IsEmpty());
    SetLeader(image, "TARVUSH_UDRIM");
    image.strength = 5;
    a.strength = 6;
    EXPECT_TRUE(image.GetLeaderCultureHint() == "+3?");
    b.strength = 7;
    EXPECT_TRUE(image.GetLeaderCultureHint() == "+0?");
    SetLeader(image, "DERVANT_HALSTREN");
    // With this option the hint depends on the first player: it is empty while that is the image's
    // own player and +3 when it is another.
    image.halstrenOption = 1;
    env.firstPlayer = FakePlayer(0);
    EXPECT_TRUE(image.GetLeaderCultureHint().IsEmpty());
    env.firstPlayer = FakePlayer(1);
    EXPECT_TRUE(image.GetLeaderCultureHint() == "+3?");
    SetLeader(image, "ABRETH_KELOTRA");
    image.yellowBank = 17;
    image.happiness = 2;
    EXPECT_TRUE(image.GetLeaderCultureHint() == "+2?");
}

}  // namespace
}  // namespace imagetest
