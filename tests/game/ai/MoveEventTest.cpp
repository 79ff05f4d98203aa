// The game event each chosen move becomes, with the cards read from the live
// board and the table's card row.
#include "game/rules/cards/CardIds.h"
#include "game/session/events/GameEvents.h"
#include "tests/game/ai/AiTestSupport.h"

namespace aitest {
namespace {

using namespace Zov::AI;

// Fixture that turns hand-built moves into event records against one fixed position. The tables
// below name cards by index into the hands, the card row and the technology slots set up here, so
// a change to this position changes which card an index names.
class MoveEventTest : public AiFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the controller, the cards and player A's board used
        // below all come from it.
        AiFixture::SetUp();
        controller = &MakeController(A(), 1);
        harvest = cards.Action("BOUNTIFUL_HARVEST_1", 1, 2);
        tactic = cards.Military("{id: CLASSIC_ARMY, age: 1, type: T, tacticReq: [2, 0, 0, 0]}");
        territory = cards.Military("{id: FERTILE_LAND, age: 1, type: N}");
        pact = cards.Military("{id: SCIENTIFIC_COOPERATION, age: 1, type: P}");
        // Positions follow the order of these calls, separately for each hand: civil 0 is
        // IRRIGATION and 1 the harvest card, military 0 to 2 are the tactic, the territory and the
        // pact. A card added in front would shift every index in the tests; one added at the end
        // would not.
        Hand(IA(), farm[1]);  // 0
        Hand(IA(), harvest);  // 1
        MilHand(IA(), tactic);     // 0
        MilHand(IA(), territory);  // 1
        MilHand(IA(), pact);       // 2
        // Both libraries must be on the board for the upgrade case, which names one as its source
        // and the other as its target.
        Develop(IA(), library[1], 1);
        Develop(IA(), library[2], 0);
        PutInRow(3, mine[1]);
        // ADOPT_TACTIC indexes this list and not the military hand, so its index 0 needs an entry
        // here. It is the same card that PLAY_TACTIC finds at hand position 0.
        env.commonTactics = {{tactic, false}};
    }
    // The node gets only a kind, two arguments and a flag, and is neither expanded nor performed.
    // Card names in the result therefore have to be looked up when the event is made.
    std::string Event(int kind, int first, int second = -1, bool flag = false)
    {
        TreeNodeRef node(new TreeNode(*controller, nullptr, 0, kind, first, second, flag));
        return controller->MakeEvent(*node).Describe();
    }

    Controller* controller = nullptr;
    const CardDefinition* harvest = nullptr;
    const MilitaryCardDefinition *tactic = nullptr, *territory = nullptr, *pact = nullptr;
};

TEST_F(MoveEventTest, TableOfMovesAndTheirEvents)
{
    // The first four fields are the move, the rest the record expected from it. An empty string
    // means no card in that place, and -1 in target or option means no seat or no action card
    // position.
    struct Case {
        int kind, first, second;
        bool flag;
        std::string kindName;
        std::string card, second2, third;
        int target, value, option;
        bool eventFlag;
    };
    // What an argument means depends on the kind. For BUILD 4 is a technology slot, in rows of
    // four, so it names BRONZE, and the second argument 1 is the hand position of the harvest
    // card, repeated in option. For PLAY_BOOSTER_CARD that position is again the second argument,
    // while the first, 2, goes to value. BUILD_OPPONENTS_WONDER puts its first argument in target
    // and leaves value at 0. Both revolutions set the event's flag though the move's own is false.
    const Case cases[] = {
        {RESOLVE_EVENT, 2, -1, false, "SendAnswer", "", "", "", -1, 2, -1, false},
        {RESOLVE_INTERNATIONAL_AGREEMENT_DECISION, 1, -1, false, "SendAnswer", "", "", "", -1, 1, -1, false},
        {PASS_POLITIC, 0, -1, false, "PassPolitic", "", "", "", -1, 0, -1, false},
        {PLAY_AGGRESSION, 0, 2, false, "PlayAggressionOrWar", "CLASSIC_ARMY", "", "", 2, 0, -1, false},
        {COLONIZE, 1, -1, false, "ColonizeWithPeldramo", "FERTILE_LAND", "", "", -1, 1, -1, false},
        {OFFER_PACT, 2, 1, true, "OfferPact", "SCIENTIFIC_COOPERATION", "", "", 1, 2, -1, true},
        {PREPARE_EVENT, 1, -1, false, "PlayEvent", "FERTILE_LAND", "", "", -1, 1, -1, false},
        {TAKE_CARD, 3, -1, false, "TakeCard", "IRON", "", "", -1, 3, -1, false},
        {TAKE_AND_PLAY_TECH, 3, -1, false, "TakeCard", "IRON", "", "", -1, 3, -1, false},
        {PRETOLIN_TAKE_CARD, 3, -1, false, "PretolinTake", "IRON", "", "", -1, 3, -1, false},
        {PLAY_TECH, 0, 1, false, "PlayTechnology", "IRRIGATION", "BOUNTIFUL_HARVEST_1", "", -1, 0, 1, false},
        {DO_REVOLUTION, 0, -1, false, "PlayTechnology", "IRRIGATION", "", "", -1, 0, -1, true},
        {PRETOLIN_PLAY_TECH, 0, -1, false, "DevelopPretolin", "IRRIGATION", "", "", -1, 0, -1, false},
        {WOLTRIM_DO_REVOLUTION, 0, -1, false, "PlayTechnologyWoltrim", "IRRIGATION", "", "", -1, 0, -1, true},
        {PLAY_BOOSTER_CARD, 2, 1, false, "PlayActionCard", "BOUNTIFUL_HARVEST_1", "", "", -1, 2, 1, false},
        {BUILD_WONDER, 2, -1, true, "BuildWonder", "", "", "", -1, 2, -1, true},
        {BUILD_OPPONENTS_WONDER, 2, -1, false, "BuildWonderOtherPlayer", "", "", "", 2, 0, -1, false},
        {RAISE_POPULATION, 0, 1, false, "IncreasePopulation", "BOUNTIFUL_HARVEST_1", "", "", -1, 0, 1, false},
        {DESTROY, 28, -1, false, "DestroyStuff", "WARRIORS", "", "", -1, 0, -1, false},
        {REBUILD, 0, -1, false, "DestroyStuff", "AGRICULTURE", "", "", -1, 0, -1, false},
        {BUILD, 4, 1, true, "BuildStuff", "BRONZE", "BOUNTIFUL_HARVEST_1", "", -1, 0, 1, true},
        {PRETOLIN_BUILD, 8, -1, false, "BuildPretolin", "PHILOSOPHY", "", "", -1, 0, -1, false},
        // 55 = 1 + 3 x 18: from the library of age I into the one of age II (slot 18)
        {UPGRADE, 55, -1, false, "UpgradeStuff", "PRINTING_PRESS", "JOURNALISM", "", -1, 0, -1, false},
        {PLAY_TACTIC, 0, -1, false, "PlayTactic", "CLASSIC_ARMY", "", "", -1, 0, -1, false},
        {ADOPT_TACTIC, 0, 0, false, "ChangeTacticNew", "CLASSIC_ARMY", "", "", -1, 0, -1, false},
        {ADOPT_TACTIC, 0, 1, false, "ChangeTacticNew", "CLASSIC_ARMY", "", "", -1, 0, -1, true},
        {END_TURN, kEndTurnClosing, -1, false, "EndTurn", "", "", "", -1, 0, -1, false},
        {FAIL_AGGRESSION, 0, 1, false, "None", "", "", "", -1, 0, -1, false},
        {DISCARD, 0, -1, false, "None", "", "", "", -1, 0, -1, false},
    };
    for (const Case& c : cases) {
        MoveEvent expected;
        // Finds the kind by its printed name, which relies on AggressionDefenseWithSacrifice being
        // the highest kind. A name that matches nothing leaves the record's default kind.
        for (int k = 0; k <= (int)EventKind::AggressionDefenseWithSacrifice; ++k) {
            if (c.kindName == GetEventKindName((EventKind)k)) expected.kind = (EventKind)k;
        }
        expected.card = c.card.c_str();
        expected.secondCard = c.second2.c_str();
        expected.thirdCard = c.third.c_str();
        expected.target = c.target;
        expected.value = c.value;
        expected.option = c.option;
        expected.flag = c.eventFlag;
        // Comparing the two descriptions checks all the fields they print at once, and a failure
        // shows both records in full.
        EXPECT_EQ(Event(c.kind, c.first, c.second, c.flag), expected.Describe())
            << GetMoveKindName(c.kind) << "(" << c.first << "," << c.second << ")";
    }
}

TEST_F(MoveEventTest, LeaderMovesCarryAWonderOnlyUnderSulkiro)
{
    // The order of completion sets the index: COLOSSUS 0, PYRAMIDS 1, HANGING_GARDENS 2. The
    // leader's own index is also 2, because SetUp already put two cards in the civil hand.
    for (const char* id : {"COLOSSUS", "PYRAMIDS", "HANGING_GARDENS"}) Complete(IA(), id, 0);
    Hand(IA(), cards.Leader("TUTOR_A", 0));  // 2
    IA().leader = cards.Leader(Zov::CardIds::SULKIRO, 1);
    // The second argument 2 names the third completed wonder
    TreeNodeRef node(new TreeNode(*controller, nullptr, 0, PLAY_LEADER, 2, 2, false));
    MoveEvent e = controller->MakeEvent(*node);
    EXPECT_EQ(e.kind, EventKind::PlayLeader);
    EXPECT_STREQ(e.card.CStr(), "TUTOR_A");
    EXPECT_STREQ(e.secondCard.CStr(), "HANGING_GARDENS");
    EXPECT_FALSE(e.flag);

    // The node is unchanged and still carries 2, so the wonder disappears only because the leader
    // in play is read anew at each MakeEvent.
    IA().leader = cards.Leader("BRENKOTH", 1);
    e = controller->MakeEvent(*node);
    EXPECT_STREQ(e.secondCard.CStr(), "");
}

TEST_F(MoveEventTest, EndOfTurnUnderTovarikCarriesTheChoice)
{
    IA().leader = cards.Leader(Zov::CardIds::TOVARIK, 2);
    // Under this leader the move's first argument selects the bonus and must arrive in value
    // unchanged.
    for (int option : {1, 2}) {
        TreeNodeRef node(new TreeNode(*controller, nullptr, 1, END_TURN, option, -1, false));
        const MoveEvent e = controller->MakeEvent(*node);
        EXPECT_EQ(e.kind, EventKind::EndTurnWithTovarik);
        EXPECT_EQ(e.value, option);
    }
    // Without the leader the same option 1 is dropped: the kind is the plain EndTurn and value is
    // 0.
    IA().leader = nullptr;
    TreeNodeRef node(new TreeNode(*controller, nullptr, 1, END_TURN, 1, -1, false));
    const MoveEvent e = controller->MakeEvent(*node);
    EXPECT_EQ(e.kind, EventKind::EndTurn);
    EXPECT_EQ(e.value, 0);
}

TEST_F(MoveEventTest, AttemptedAggressionNamesTheUnitItSacrifices)
{
    // Arguments 0 and 2 are the military hand position and the target seat, and inf[0] is the unit
    // given up, which arrives as the second card. The 0.5 shows up in none of the fields checked.
    TreeNodeRef chance(new AggressionTreeNode(*controller, nullptr, 0, 2, 0.5f, inf[0]));
    const MoveEvent e = controller->MakeEvent(*chance);
    EXPECT_EQ(e.kind, EventKind::PlayAggressionWithSacrifice);
    EXPECT_EQ(e.target, 2);
    EXPECT_STREQ(e.card.CStr(), "CLASSIC_ARMY");
    EXPECT_STREQ(e.secondCard.CStr(), "WARRIORS");
    EXPECT_EQ(e.value, 0);
}

TEST_F(MoveEventTest, EveryRecordBecomesItsGameEventForTheDecidingPlayer)
{
    const int last = (int)EventKind::AggressionDefenseWithSacrifice;
    // Listed in the order of EventKind from 1 on, since the loop pairs kind k with entry k - 1:
    // kind 1 with kEventTakeCard, for instance. A new kind needs its id at the matching place.
    const int32_t ids[] = {
        Zov::kEventTakeCard, Zov::kEventPretolinTake, Zov::kEventPlayTechnology, Zov::kEventPlayTechnologyWoltrim,
        Zov::kEventDevelopPretolin, Zov::kEventPlayLeader, Zov::kEventHalstren, Zov::kEventPlayActionCard,
        Zov::kEventBuildWonder, Zov::kEventUseLouvre, Zov::kEventBuildWonderOtherPl, Zov::kEventVelmora,
        Zov::kEventIncreasePopulation, Zov::kEventLiner, Zov::kEventDestroyStuff, Zov::kEventUpgradeStuff,
        Zov::kEventUpgradePretolin, Zov::kEventBuildStuff, Zov::kEventBuildPretolin, Zov::kEventPlayTactic,
        Zov::kEventChangeTacticNew, Zov::kEventEndTurn, Zov::kEventEndTurnWithTovarik, Zov::kEventPassPolitic,
        Zov::kEventPlayAggressionOrWar, Zov::kEventPlayAggressionWithSacrifice, Zov::kEventConquerWithVordanik,
        Zov::kEventColonizeWithPeldramo, Zov::kEventMirvaynesExpansion, Zov::kEventPradoletOlympic,
        Zov::kEventOfferPact, Zov::kEventCancelPact, Zov::kEventPlayEvent, Zov::kEventSendAnswer, Zov::kEventResign,
        Zov::kEventDiscardMilitaryCards, Zov::kEventStealBlueTechs, Zov::kEventColonisationBid,
        Zov::kEventSacrificeUnits, Zov::kEventSacrificeUnitInWar, Zov::kEventRespondPact,
        Zov::kEventAggresionDefenseWithSacrifice,
    };
    // Has to stop the test on a mismatch, as the loop would otherwise read past the end of the
    // array when an id is missing.
    ASSERT_EQ((int)(sizeof(ids) / sizeof(ids[0])), last);
    for (int k = 1; k <= last; ++k) {
        // Only the kind is set, so each conversion must also cope with a record whose other fields
        // are at their defaults. Player B is used because its seat, 1, differs from a zero
        // default.
        const Vesk::RefPtr<Zov::BaseGameEvent> event = MakeGameEvent(&B(), MoveEvent((EventKind)k));
        ASSERT_TRUE(event) << GetEventKindName((EventKind)k);
        EXPECT_EQ(event->typeId, ids[k - 1]) << GetEventKindName((EventKind)k);
        EXPECT_EQ(event->player, 1) << GetEventKindName((EventKind)k);
    }
    // A default record stands for no event and gives a null pointer, which callers must check
    // before use.
    EXPECT_FALSE(MakeGameEvent(&B(), MoveEvent()));
}

TEST_F(MoveEventTest, GameEventsCarryTheRecordsFields)
{
    MoveEvent upgrade(EventKind::UpgradeStuff);
    upgrade.card = "PRINTING_PRESS";
    upgrade.secondCard = "JOURNALISM";
    upgrade.thirdCard = "EFFICIENT_UPGRADE_1";
    upgrade.option = 3;
    upgrade.flag = true;
    auto up = Vesk::RefPtr<Zov::BaseGameEvent>(MakeGameEvent(&A(), upgrade));
    // The cast is unchecked and holds only because the kind UpgradeStuff decides the class
    // created. The raw pointer is valid as long as the reference in up is held.
    const auto* u = static_cast<const Zov::EventUpgradeStuff*>(up.Get());
    EXPECT_STREQ(u->fromCardId.CStr(), "PRINTING_PRESS");
    EXPECT_STREQ(u->toCardId.CStr(), "JOURNALISM");
    EXPECT_STREQ(u->actionCardId.CStr(), "EFFICIENT_UPGRADE_1");
    EXPECT_EQ(u->actionCardPosition, 3);
    EXPECT_TRUE(u->useTradeRoutes);

    MoveEvent pass(EventKind::ColonisationBid);
    pass.flag = true;
    // A value is set on purpose along with the pass: the bid must come out as 0, not 4.
    pass.value = 4;
    auto bid = MakeGameEvent(&A(), pass);
    const auto* b = static_cast<const Zov::EventColonisationBid*>(bid.Get());
    EXPECT_TRUE(b->pass);
    EXPECT_EQ(b->bid, 0);
    EXPECT_EQ(b->bidder, 0);

    MoveEvent defence(EventKind::AggressionDefenseWithSacrifice);
    // The positions must arrive complete and in the same order. For this kind the flag becomes
    // defend and the card the sacrificed unit.
    defence.positions = {0, 2};
    defence.flag = true;
    defence.card = "WARRIORS";
    auto def = MakeGameEvent(&A(), defence);
    const auto* d = static_cast<const Zov::EventAggresionDefenseWithSacrifice*>(def.Get());
    EXPECT_EQ(d->militaryPositions, (std::vector<int32_t>{0, 2}));
    EXPECT_TRUE(d->defend);
    EXPECT_STREQ(d->sacrificedUnitId.CStr(), "WARRIORS");
}

}  // namespace
}  // namespace aitest
