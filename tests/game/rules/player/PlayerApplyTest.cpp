// Carrying out and taking back change items on the players' images: every
// kind applied and reverted gives back exactly the state before, applying it
// again gives the same state as the first time.
#include <functional>

#include "tests/game/rules/player/PlayerTestSupport.h"

namespace playertest {
namespace {

using Zov::ChangeKind::kLast;
namespace CK = Zov::ChangeKind;

class PlayerApplyTest : public ItemCardsFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        MakeItemCards();
    }

    struct Case {
        const char* name;
        std::function<void()> setup;
        std::function<void(Transaction&)> build;
        bool changes = true;
    };

    // Applies, reverts and applies again; the states must match
    void RoundTrip(const Case& c)
    {
        SCOPED_TRACE(c.name);
        MakePlayers();
        c.setup();
        tx.failed.clear();
        const std::string before = DumpAll();
        TransactionRef record(new Transaction());
        c.build(*record);
        A().ApplyItems(record.Get());
        const std::string applied = DumpAll();
        if (c.changes) {
            EXPECT_NE(applied, before);
        } else {
            EXPECT_EQ(applied, before);
        }
        A().RevertItems(record.Get());
        EXPECT_EQ(DumpAll(), before);
        A().ApplyItems(record.Get());
        EXPECT_EQ(DumpAll(), applied);
        A().RevertItems(record.Get());
        EXPECT_EQ(DumpAll(), before);
        EXPECT_TRUE(tx.failed.empty()) << (tx.failed.empty() ? "" : tx.failed.front());
    }

};

TEST_F(PlayerApplyTest, EveryKindRevertsToTheStateBefore)
{
    auto none = [] {};
    std::vector<int> covered;
    const std::vector<Case> cases = {
        {"0 take from row", none, [&](Transaction& t) { t.AddTakeCardFromRow(temple[1], 4); }},
        {"1 action card taken this turn",
         [&] {
             Hand(IA(), farm[1]);
             Hand(IA(), action, true);
         },
         [&](Transaction& t) { t.AddPlayActionCard(action, 1); }},
        {"2 draw without a table changes nothing", none, [&](Transaction& t) { t.AddDrawMilitaryCards(2); }, false},
        {"3 leader from hand",
         [&] {
             Hand(IA(), farm[1]);
             Hand(IA(), leader, true);
         },
         [&](Transaction& t) { t.AddLeaderFromHand(leader, 1); }},
        {"4 leader leaves",
         [&] {
             IA().leader = leader;
             IA().leaderCounter = 2;
         },
         [&](Transaction& t) { t.AddRemoveLeader(); }},
        {"4 TEVRO_DOMBREL leaves with its culture",
         [&] {
             IA().leader = dombrel;
             Develop(IA(), lab[1], 2);
             Develop(IA(), lab[2], 1);
             IA().culture = 3;
         },
         [&](Transaction& t) { t.AddRemoveLeader(); }},
        {"5 card from hand into play",
         [&] {
             Hand(IA(), temple[1], true);
             IA().Slot(Zov::Area::Temple, 1).count = 0;
         },
         [&](Transaction& t) { t.AddPlayCardFromHand(temple[1]); }},
        {"6 card in play discarded", [&] { Develop(IA(), temple[1], 2); },
         [&](Transaction& t) { t.AddDiscardCardInPlay(temple[1]); }},
        {"7 card in play taken from another player", [&] { Develop(IB(), temple[1], 1); },
         [&](Transaction& t) { t.AddTakeCardInPlayFrom(temple[1], &B()); }},
        {"8 tactic played",
         [&] {
             MilHand(IA(), event);
             MilHand(IA(), tactic);
         },
         [&](Transaction& t) { t.AddPlayTacticCard(tactic, 1); }},
        {"9 military card played", [&] { MilHand(IA(), aggression); },
         [&](Transaction& t) { t.AddPlayMilitaryCard(aggression, 0); }},
        {"10 population", [&] { IA().yellowBank = 5; }, [&](Transaction& t) { t.AddRaisePopulation(2); }},
        {"14 wonder from row", [&] { IA().wonderStagesBuilt = 0; },
         [&](Transaction& t) { t.AddTakeWonderFromRow(wonder, 2); }},
        {"15 wonder stages",
         [&] {
             IA().unfinishedWonder = wonder;
             IA().wonderStagesBuilt = 1;
             IA().blueBank = 6;
         },
         [&](Transaction& t) { t.AddBuildWonderStages(2); }},
        {"16 wonder completed with fewer stages than its cost",
         [&] {
             IA().unfinishedWonder = wonder;
             IA().wonderStagesBuilt = 2;
             IA().blueBank = 1;
         },
         [&](Transaction& t) { t.AddCompleteWonder(); }},
        {"16 LOUVRE completed keeps its tokens",
         [&] {
             IA().unfinishedWonder = louvre;
             IA().wonderStagesBuilt = 2;
         },
         [&](Transaction& t) { t.AddCompleteWonder(); }},
        {"17 wonder abandoned",
         [&] {
             IA().unfinishedWonder = wonder;
             IA().wonderStagesBuilt = 2;
             IA().blueBank = 1;
         },
         [&](Transaction& t) { t.AddAbandonWonder(); }},
        {"18-21 extras", none,
         [&](Transaction& t) {
             t.AddExtraUnitResources(2).AddExtraMilitaryScience(-1).AddExtraUrbanResources(3).AddMilitaryBoost(4);
         }},
        {"22-24 tokens on production cards",
         [&] {
             Develop(IA(), farm[0], 1, 1);
             Develop(IA(), mine[1], 1, 0);
             Develop(IA(), lab[2], 1, 0);
             IA().blueBank = 8;
         },
         [&](Transaction& t) { t.AddFarmTokens(0, 2).AddMineTokens(1, 3).AddLabTokens(2, 1); }},
        {"25 workers", [&] {
             Develop(IA(), farm[0], 1);
             IA().freeWorkers = 3;
         },
         [&](Transaction& t) { t.AddMoveWorkers(farm[0], 2); }},
        {"26 science cut by the clamp", [&] { IA().science = 2; }, [&](Transaction& t) { t.AddScience(-5); }},
        {"27 culture cut by the clamp", [&] { IA().culture = 2; }, [&](Transaction& t) { t.AddCulture(-5); }},
        {"27 culture gained", [&] { IA().culture = 2; }, [&](Transaction& t) { t.AddCulture(4); }},
        {"28 more civil actions spent than left",
         [&] {
             IA().civilActions = 2;
             IA().usedCivilActions = 1;
         },
         [&](Transaction& t) { t.AddUseCivilActions(3); }},
        {"28 civil actions on the substitute counter",
         [&] {
             IA().substituteActive = true;
             IA().substituteCivilActions = 3;
         },
         [&](Transaction& t) { t.AddUseCivilActions(2); }},
        {"29 more military actions spent than left",
         [&] {
             IA().militaryActions = 1;
             IA().usedMilitaryActions = 1;
         },
         [&](Transaction& t) { t.AddUseMilitaryActions(2); }},
        {"30 civil actions removed",
         [&] {
             IA().civilActions = 1;
             IA().usedCivilActions = 1;
         },
         [&](Transaction& t) { t.AddCivilActions(-2); }},
        {"31 military actions added", none, [&](Transaction& t) { t.AddMilitaryActions(2); }},
        {"32 yellow bank", [&] { IA().yellowBank = 4; }, [&](Transaction& t) { t.AddYellowBank(-2); }},
        {"33 blue bank shortfall taken from the cards",
         [&] {
             IA().blueBank = 2;
             Develop(IA(), farm[0], 1, 2);
             Develop(IA(), mine[0], 1, 2);
             Develop(IA(), lab[1], 1, 1);
         },
         [&](Transaction& t) { t.AddBlueBank(-5); }},
        {"34 civil hand card discarded",
         [&] {
             Hand(IA(), farm[1]);
             Hand(IA(), temple[1], true);
         },
         [&](Transaction& t) { t.AddDiscardCivilHandCard(temple[1], 1); }},
        {"35 military hand card discarded",
         [&] {
             MilHand(IA(), event);
             MilHand(IA(), aggression);
             IA().militaryHand[1].takenThisTurn = true;
         },
         [&](Transaction& t) { t.AddDiscardMilitaryHandCard(aggression, 1, true); }},
        {"36 war card set aside",
         [&] {
             MilHand(IA(), war);
             MilHand(IA(), event);
         },
         [&](Transaction& t) { t.AddMilitaryCardAside(war, 0); }},
        {"37 reveal changes nothing here", [&] { MilHand(IA(), event); },
         [&](Transaction& t) { t.AddRevealMilitaryCard(event, 0); }, false},
        {"38 leader age", [&] { IA().leaderAgeUsed = 1; }, [&](Transaction& t) { t.AddMarkLeaderAge(leader); }},
        {"39 phase step", none, [&](Transaction& t) { t.AddPhaseHeader(5, false); }},
        {"40-50 one-shot flags", [&] { IA().linerUsed = true; },
         [&](Transaction& t) {
             t.AddItem(CK::SetTradeRouteUsed).AddItem(CK::SetLinerUsed).AddMilitaryForCivilUsed();
             t.AddSecondPoliticalActionUsed().AddCrossUpgradeDone().AddHalstrenOption(2);
             t.AddSulkiroBonusGranted().AddSorivaneBonusGranted().AddPretolinDiscountUsed();
             t.AddMirvayneExpansionUsed();
         }},
        {"51 LOUVRE token",
         [&] {
             IA().completedWonders.push_back(louvre);
             IA().louvreTokens = 2;
             IA().louvreUsed = false;
         },
         [&](Transaction& t) { t.AddItem(CK::UseLouvreToken); }},
        {"52 leader replaced", none, [&](Transaction& t) { t.AddLeaderReplaced(); }},
        {"53 tactic set over an improved one",
         [&] {
             IA().tactic = tactic2;
             IA().tacticImproved = true;
         },
         [&](Transaction& t) { t.AddSetTactic(tactic, true, false); }},
        {"53 first tactic", none, [&](Transaction& t) { t.AddSetTactic(tactic, false, true); }},
        {"54-57 values",
         [&] {
             IA().tovarikState = 1;
             IA().chosenOpponent = &B();
             IA().adornedWonder = louvre;
         },
         [&](Transaction& t) {
             t.AddTovarikState(3).AddChosenOpponent(nullptr).AddSpecialTechCount().AddAdornedWonder(wonder);
         }},
        {"55 opponent chosen", none, [&](Transaction& t) { t.AddChosenOpponent(&B()); }},
        {"58 tactic improved", [&] { IA().tactic = tactic; }, [&](Transaction& t) { t.AddItem(CK::SetTacticImproved); }},
        {"59 colony played",
         [&] {
             MilHand(IA(), event);
             MilHand(IA(), colony);
         },
         [&](Transaction& t) { t.AddPlayColony(colony, 1); }},
        {"59 second copy of a colony played",
         [&] {
             IA().colonies.push_back(colony);
             IA().colonies.push_back(colony2);
             MilHand(IA(), colony);
         },
         [&](Transaction& t) { t.AddPlayColony(colony, 0); }},
        {"60 colony lost",
         [&] {
             IA().colonies.push_back(colony);
             IA().colonies.push_back(colony2);
         },
         [&](Transaction& t) { t.AddLoseColony(0); }},
        {"60 second copy of a colony lost",
         [&] {
             IA().colonies.push_back(colony);
             IA().colonies.push_back(colony2);
             IA().colonies.push_back(colony);
         },
         [&](Transaction& t) { t.AddLoseColony(2); }},
        {"61 colony taken",
         [&] {
             IB().colonies.push_back(colony);
             IB().colonies.push_back(colony2);
             IA().colonies.push_back(colony);
         },
         [&](Transaction& t) { t.AddTakeColonyFrom(0, &B()); }},
        {"62 wonder ravaged",
         [&] {
             IA().completedWonders.push_back(wonder);
             IA().adornedWonder = wonder;
         },
         [&](Transaction& t) { t.AddRavageWonder(wonder); }},
        {"63 question", none, [&](Transaction& t) { t.AddQuestion(event, UnresolvedAction::Event, -1); }},
        {"64 question for both", none,
         [&](Transaction& t) { t.AddQuestion(aggression, UnresolvedAction::Aggression, 1, true); }},
        {"63 war", none, [&](Transaction& t) { t.AddQuestion(war, UnresolvedAction::War, 1); }},
        {"65 question next",
         [&] {
             A().AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::Event, event), false);
             A().AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::Event, event), false);
         },
         [&](Transaction& t) { t.AddQuestionNext(aggression, UnresolvedAction::LosePopulation); }},
        {"66 spoils", none, [&](Transaction& t) { t.AddAggressionLoot(aggression, 1, 3); }},
        {"67 blue token shortage", none, [&](Transaction& t) { t.AddBlueTokenShortage(event, 2, 1); }},
        {"68 question resolved past the current one",
         [&] {
             A().AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::Event, event), false);
             A().AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::Aggression, aggression), false);
             IA().currentQuestion = 1;
             IA().answers.resize(2);
         },
         [&](Transaction& t) { t.AddItem(CK::ResolveQuestion); }},
        {"69 war resolved",
         [&] { A().AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::War, war, &A(), &B(), 0), false); },
         [&](Transaction& t) { t.AddItem(CK::ResolveWar); }},
        {"70-71 question step and war strength",
         [&] {
             A().AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::Event, event), false);
             A().AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::War, war, &B(), &A(), 0), false);
         },
         [&](Transaction& t) { t.AddItem(CK::AdvanceQuestionStep).AddWarStrength(3); }},
        {"72 military card seen", [&] { B().AddUnseenMilitaryCard(event); },
         [&](Transaction& t) { t.AddMarkMilitaryCardSeen(event); }},
        {"73 achievement counter", none,
         [&](Transaction& t) { t.AddAchievementCounter(Vesk::String("wonders"), Vesk::String(""), 2); }},
        {"74 new flag", none, [&](Transaction& t) { t.AddPlayerFlag(Vesk::String("noCult")); }},
        {"74 flag held already changes nothing", [&] { A().AddFlag(Vesk::String("noCult")); },
         [&](Transaction& t) { t.AddPlayerFlag(Vesk::String("noCult")); }, false},
        {"75-76 counters", none, [&](Transaction& t) { t.AddManhattanCount(2).AddColonyCounts(1, 3); }},
        {"77 trace line", none,
         [&](Transaction& t) {
             Vesk::RefPtr<Zov::TraceLine> line(new Zov::TraceLine(Vesk::String("KEY 1 2")));
             t.AddTraceLine(line.Get());
         }},
        {"80 pact cancelled",
         [&] {
             Zov::PactRef p(new Zov::Pact(pact, &A(), &B(), &A()));
             IA().pacts.push_back(p);
             IB().pacts.push_back(p);
             IA().usedMilitaryActions = 1;
         },
         [&](Transaction& t) { t.AddCancelPact(pact, &B(), 1); }},
        {"81 GOLSTAV replaced", [&] { IA().leader = golstav; }, [&](Transaction& t) { t.AddReplaceGolstav(); }},
        {"83-84 olympics and red cross", [&] { IA().redCrossUses = 1; },
         [&](Transaction& t) { t.AddDeclareOlympics().AddItem(CK::UseRedCross); }},
        {"85 civil hand card taken",
         [&] {
             Hand(IB(), farm[1]);
             Hand(IB(), temple[1], true);
             Hand(IA(), lab[1]);
         },
         [&](Transaction& t) { t.AddTakeCivilHandCardFrom(&B(), 1); }},
        {"86 kidnapped card", [&] { IA().kidnappedCard = farm[1]; },
         [&](Transaction& t) { t.AddKidnappedCard(temple[1]); }},
        {"87 private log lines",
         [&] {
             A().EnablePrivateLog();
             A().AddLogLine(Vesk::String("earlier"));
         },
         [&](Transaction& t) {
             t.AddPrivateLogLine(Vesk::String("a")).AddPrivateLogLineIndented(Vesk::String("b"));
         }},
        {"88 wonder from hand",
         [&] {
             Hand(IA(), farm[1]);
             Hand(IA(), wonder, true);
             IA().wonderStagesBuilt = 3;
         },
         [&](Transaction& t) { t.AddPlayWonderFromHand(wonder); }},
        {"89 KIDNAPPING gained", [&] { MilHand(IA(), event); },
         [&](Transaction& t) { t.AddItem(CK::GainKidnappingCard); }},
        {"90 KIDNAPPING lost",
         [&] {
             MilHand(IA(), event);
             MilHand(IA(), kidnapping);
         },
         [&](Transaction& t) { t.AddItem(CK::LoseKidnappingCard); }},
        {"78-79 switch", none,
         [&](Transaction& t) { t.AddCulture(1).AddSwitchPlayer(&B()).AddCulture(3).AddSwitchBack().AddScience(2); }},
        {"never built kinds", none,
         [&](Transaction& t) {
             for (int kind : {11, 12, 13, 41, 82, 91, 120}) t.items.emplace_back(new Zov::ChangeItem(kind, 3, 4));
         },
         false},
    };
    for (const Case& c : cases) {
        RoundTrip(c);
        TransactionRef probe(new Transaction());
        c.build(*probe);
        for (const auto& item : probe->items) covered.push_back(item->kind);
    }
    // Every kind that changes something on an image or a player is in the table
    for (int kind = 0; kind <= kLast; ++kind) {
        EXPECT_NE(std::find(covered.begin(), covered.end(), kind), covered.end()) << "kind " << kind;
    }
}

TEST_F(PlayerApplyTest, ClampedPointsComeBackAsTheyWere)
{
    IA().culture = 2;
    TransactionRef record(new Transaction());
    record->AddCulture(-5);
    A().ApplyItems(record.Get());
    EXPECT_EQ(IA().culture, 0);
    A().RevertItems(record.Get());
    EXPECT_EQ(IA().culture, 2);
}

TEST_F(PlayerApplyTest, BlueBankShortfallGoesBackOntoTheCards)
{
    IA().blueBank = 2;
    Develop(IA(), farm[0], 1, 1);
    Develop(IA(), lab[1], 1, 1);
    Develop(IA(), mine[0], 1, 3);
    TransactionRef record(new Transaction());
    record->AddBlueBank(-5);
    A().ApplyItems(record.Get());
    // farm A, lab I, mine A in that order, as far as their tokens go
    EXPECT_EQ(IA().blueBank, 0);
    EXPECT_EQ(IA().Slot(Zov::Area::Farm, 0).tokens, 0);
    EXPECT_EQ(IA().Slot(Zov::Area::Lab, 1).tokens, 0);
    EXPECT_EQ(IA().Slot(Zov::Area::Mine, 0).tokens, 2);
    A().RevertItems(record.Get());
    EXPECT_EQ(IA().blueBank, 2);
    EXPECT_EQ(IA().Slot(Zov::Area::Farm, 0).tokens, 1);
    EXPECT_EQ(IA().Slot(Zov::Area::Lab, 1).tokens, 1);
    EXPECT_EQ(IA().Slot(Zov::Area::Mine, 0).tokens, 3);
}

TEST_F(PlayerApplyTest, SwitchItemsActOnTheNamedPlayer)
{
    TransactionRef record(new Transaction());
    record->AddSwitchPlayer(&B()).AddCulture(3).AddSwitchBack();
    A().ApplyItems(record.Get());
    EXPECT_EQ(IA().culture, 0);
    EXPECT_EQ(IB().culture, 3);
    A().RevertItems(record.Get());
    EXPECT_EQ(IB().culture, 0);
}

TEST_F(PlayerApplyTest, AbandonedWonderUnderOlderRulesGivesBackHalfItsTokens)
{
    const struct {
        int rules;
        int stages;
        int bank;
    } rows[] = {{278, 5, 3}, {278, 4, 2}, {278, 1, 1}, {279, 5, 5}};
    for (const auto& row : rows) {
        MakePlayers();
        env.rulesVersion = row.rules;
        IA().unfinishedWonder = wonder;
        IA().wonderStagesBuilt = row.stages;
        IA().blueBank = 0;
        const std::string before = DumpAll();
        TransactionRef record(new Transaction());
        record->AddAbandonWonder();
        A().ApplyItems(record.Get());
        EXPECT_EQ(IA().blueBank, row.bank) << row.rules << "/" << row.stages;
        EXPECT_EQ(IA().unfinishedWonder, nullptr);
        // The revert rebuilds the wonder with all its stages and takes from
        // the bank only the tokens that went there
        A().RevertItems(record.Get());
        EXPECT_EQ(IA().unfinishedWonder, wonder);
        EXPECT_EQ(IA().wonderStagesBuilt, row.stages);
        EXPECT_EQ(IA().blueBank, 0) << row.rules << "/" << row.stages;
        EXPECT_EQ(DumpAll(), before) << row.rules << "/" << row.stages;
    }
}

TEST_F(PlayerApplyTest, MilitaryHandItemsSkipAnIndexThatHoldsAnotherCard)
{
    // Each index is in range but names another card than the item's
    MilHand(IA(), event);
    MilHand(IA(), aggression);
    const std::string before = DumpAll();
    TransactionRef record(new Transaction());
    record->AddPlayTacticCard(tactic, 0)
        .AddPlayMilitaryCard(war, 1)
        .AddDiscardMilitaryHandCard(tactic, 0, true)
        .AddMilitaryCardAside(war, 1)
        .AddRevealMilitaryCard(tactic, 1)
        .AddPlayColony(colony, 0);
    A().ApplyItems(record.Get());
    EXPECT_EQ(DumpAll(), before);
    EXPECT_EQ((int)tx.failed.size(), (int)record->items.size());
    A().RevertItems(record.Get());
    EXPECT_EQ(DumpAll(), before);
}

TEST_F(PlayerApplyTest, AQuestionOfThisPlayerAloneNamesNoSecondPlayer)
{
    // Applied by the player of seat 1: seat 0 has nothing to do with it
    TransactionRef record(new Transaction());
    record->AddQuestionNext(event, UnresolvedAction::Event);
    B().ApplyItems(record.Get());
    const UnresolvedAction* question = IB().FindQuestion(UnresolvedAction::Event, event);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->target, nullptr);
    EXPECT_TRUE(IA().questions.empty());
    EXPECT_TRUE(tx.failed.empty());
    B().RevertItems(record.Get());
    EXPECT_TRUE(IB().questions.empty());
}

TEST_F(PlayerApplyTest, OlderGolstavReplacementIsTheLeaderRemoval)
{
    for (int rules : {285, 286}) {
        MakePlayers();
        env.rulesVersion = rules;
        IA().leader = golstav;
        TransactionRef record(new Transaction());
        record->AddReplaceGolstav();
        A().ApplyItems(record.Get());
        EXPECT_EQ(IA().leader, nullptr) << rules;
        A().RevertItems(record.Get());
        EXPECT_EQ(IA().leader, golstav) << rules;
    }
}

TEST_F(PlayerApplyTest, TacticImprovedBelowVersion260OnlyMarksTheTarget)
{
    env.rulesVersion = 259;
    IA().tactic = tactic;
    IB().tactic = tactic;
    TransactionRef record(new Transaction());
    record->AddItem(CK::SetTacticImproved);
    A().ApplyItems(record.Get());
    EXPECT_TRUE(IA().tacticImproved);
    EXPECT_FALSE(IB().tacticImproved);
}

TEST_F(PlayerApplyTest, MissingQuestionsAreReportedNotCrashed)
{
    // A spoils question answered before the record is taken back
    TransactionRef record(new Transaction());
    record->AddAggressionLoot(aggression, 1, 3);
    A().ApplyItems(record.Get());
    A().DropUnresolvedAction(IA().FindQuestion(UnresolvedAction::AggressionLoot, aggression));
    const std::string before = DumpAll();
    A().RevertItems(record.Get());
    EXPECT_EQ(DumpAll(), before);
    ASSERT_EQ(tx.failed.size(), 1u);
    EXPECT_EQ(tx.failed[0], "Unresolved action for AggressionLoot does not exist!");
}

TEST_F(PlayerApplyTest, BadIndexesAreFailedChecksAndChangeNothing)
{
    Hand(IA(), farm[1]);
    MilHand(IA(), event);
    IA().colonies.push_back(colony);
    const std::string before = DumpAll();
    TransactionRef record(new Transaction());
    record->AddTakeCardFromRow(farm[1], 13)
        .AddTakeCardFromRow(farm[1], -1)
        .AddPlayActionCard(action, 5)
        .AddPlayActionCard(action, 0)  // the entry holds another card
        .AddDiscardCivilHandCard(farm[1], -2)
        .AddPlayTacticCard(tactic, 1)
        .AddDiscardMilitaryHandCard(event, 7, true)
        .AddMilitaryCardAside(event, -1)
        .AddPlayColony(colony, 3)
        .AddLoseColony(1)
        .AddTakeColonyFrom(0, &B())
        .AddFarmTokens(4, 1)
        .AddLeaderFromHand(leader, 0)
        .AddPlayWonderFromHand(wonder)
        .AddItem(CK::ResolveQuestion)
        .AddItem(CK::ResolveWar)
        .AddItem(CK::AdvanceQuestionStep)
        .AddWarStrength(2);
    record->items.emplace_back(new Zov::ChangeItem(CK::TakeCardInPlayFrom, temple[1], 9));
    record->items.emplace_back(new Zov::ChangeItem(CK::TakeCivilHandCardFrom, 0, 7));
    record->items.emplace_back(new Zov::ChangeItem(CK::TakeCivilHandCardFrom, 4, 1));
    record->items.emplace_back(new Zov::ChangeItem(CK::AddAggressionLoot, aggression, 5, 1));
    record->items.emplace_back(new Zov::ChangeItem(CK::SetChosenOpponent, 6));
    record->items.emplace_back(new Zov::ChangeItem(CK::SwitchPlayer, 8));
    A().ApplyItems(record.Get());
    EXPECT_EQ(DumpAll(), before);
    EXPECT_EQ((int)tx.failed.size(), (int)record->items.size());
    A().RevertItems(record.Get());
    EXPECT_EQ(DumpAll(), before);
}

TEST_F(PlayerApplyTest, DombrelLeavingCountsLabWorkersByAge)
{
    IA().leader = dombrel;
    Develop(IA(), lab[0], 3);
    Develop(IA(), lab[1], 2);
    Develop(IA(), lab[2], 1);
    TransactionRef record(new Transaction());
    record->AddRemoveLeader();
    A().ApplyItems(record.Get());
    EXPECT_EQ(IA().culture, 4);  // 2 x 1 + 1 x 2; age A counts 0
    ASSERT_EQ(session.trace.size(), 1u);
    ASSERT_EQ(tx.log.GetLines().size(), 1u);
    EXPECT_EQ(tx.log.GetLines()[0].indent, 1);
    A().RevertItems(record.Get());
    EXPECT_EQ(IA().culture, 0);
    EXPECT_EQ(IA().leader, dombrel);
}

// What the forward application puts into the queues and counters
TEST_F(PlayerApplyTest, QuestionsAndCountersAreMadeFromTheItemsValues)
{
    IA().currentQuestion = 0;
    TransactionRef record(new Transaction());
    record->AddQuestion(event, UnresolvedAction::Event, -1)
        .AddQuestion(aggression, UnresolvedAction::Aggression, 1, true)
        .AddAggressionLoot(aggression, 2, 4)
        .AddBlueTokenShortage(event, 3, 5)
        .AddManhattanCount(2)
        .AddColonyCounts(60, 7);
    session.tracked = true;
    A().ApplyItems(record.Get());

    const UnresolvedAction* alone = IA().FindQuestion(UnresolvedAction::Event, event);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->owner, nullptr);
    EXPECT_EQ(alone->target, nullptr);
    const UnresolvedAction* both = IA().FindQuestion(UnresolvedAction::Aggression, aggression);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->owner, &A());
    EXPECT_EQ(both->target, &B());
    EXPECT_EQ(both->amount1, 0);
    // Kind 64 queues the same question on the other player too
    EXPECT_EQ(IB().FindQuestion(UnresolvedAction::Aggression, aggression), both);
    const UnresolvedAction* loot = IA().FindQuestion(UnresolvedAction::AggressionLoot, aggression);
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->owner, &A());
    EXPECT_EQ(loot->target, players[2].Get());
    EXPECT_EQ(loot->amount1, 4);
    const UnresolvedAction* shortage = IA().FindQuestion(UnresolvedAction::BlueTokenShortage, event);
    ASSERT_NE(shortage, nullptr);
    EXPECT_EQ(shortage->amount1, 3);
    EXPECT_EQ(shortage->amount2, 5);
    // Colony counts are reported capped at 50 each
    EXPECT_EQ(session.reported, (std::vector<std::pair<std::string, int>>{{"feat_manhattan_project", 2},
                                                                          {"feat_colonies", 57}}));

    A().RevertItems(record.Get());
    EXPECT_TRUE(IA().questions.empty());
    EXPECT_TRUE(IB().questions.empty());
    EXPECT_EQ(A().GetManhattanCount(), 0);
    EXPECT_EQ(A().GetColonyCountA(), 0);
    // Nothing is reported when the counts go back
    EXPECT_EQ(session.reported.size(), 2u);
}

}  // namespace
}  // namespace playertest
