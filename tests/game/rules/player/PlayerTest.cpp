// The player object's construction, name, flags, settings and predicates.
#include "game/rules/questions/PendingQuestions.h"
#include "tests/game/rules/player/PlayerTestSupport.h"

namespace playertest {
namespace {

// Setup values are kept as text under their key, the way a test writes them, and converted on
// reading. An absent key reads as 0 or as empty text, so Has is the only call that tells an absent
// setting from one set to 0.
class SeatSetup : public Zov::PlayerSetup {
public:
    std::map<std::string, std::string> values;
    bool Has(const char* key) const override { return values.count(key) != 0; }
    // atoi also gives 0 for text that does not start with a number, so reading "GOLSTAV" through
    // GetInt looks like a missing value.
    int GetInt(const char* key) const override { return Has(key) ? atoi(values.at(key).c_str()) : 0; }
    Vesk::String GetText(const char* key) const override
    {
        return Vesk::String(Has(key) ? values.at(key).c_str() : "");
    }
};

class PlayerTest : public PlayerFixture {};

TEST_F(PlayerTest, NameTakesTheColourOfTheSeat)
{
    const char* colours[] = {"f06040", "60a0f0", "80e040", "f0e060"};
    // The seat picks the colour: seat 2, for example, must produce 80e040.
    for (int seat = 0; seat < 4; ++seat) {
        Zov::PlayerRef p(new Player(seat, nullptr, nullptr));
        p->SetName(Vesk::String("Ann"));
        EXPECT_EQ(std::string(p->GetName().CStr()), std::string("<div color='") + colours[seat] + "'>Ann</div>");
    }
    // Without a seat the colour index is still 0, as for the first seat, yet the colour in the
    // name is empty and not f06040. The index alone therefore does not tell whether a seat was
    // given.
    Zov::PlayerRef plain(new Player(nullptr));
    plain->SetName(Vesk::String("Bo"));
    EXPECT_EQ(plain->GetColorIndex(), 0);
    EXPECT_STREQ(plain->GetName().CStr(), "<div color=''>Bo</div>");
    // A name that looks like mark-up stays text inside the colour.
    plain->SetName(Vesk::String("Bo</div><img src='x.png'/>"));
    const std::string named(plain->GetName().CStr());
    EXPECT_EQ(std::string::npos, named.find("<img"));
    // The first and the last closing tag being at the same position means that there is just one.
    EXPECT_EQ(named.rfind("</div>"), named.find("</div>")) << "only the colour's own closing tag";
    EXPECT_FALSE(plain->HasStartSetting("startingLeader"));
    // An absent setting does not equal even empty text, although its text reads as empty.
    EXPECT_FALSE(plain->StartSettingEquals("startingLeader", ""));
    EXPECT_FALSE(plain->IsAIAPlayer());
    EXPECT_EQ(plain->GetStartSetting("startingCulture"), 0);
}

TEST_F(PlayerTest, StartSettingsComeFromTheSetup)
{
    SeatSetup setup;
    setup.values["startingCulture"] = "7";
    setup.values["startingLeader"] = "GOLSTAV";
    setup.values["isAIA"] = "1";
    Zov::PlayerRef p(new Player(1, &setup, nullptr));
    EXPECT_EQ(p->GetTurnPosition(), 1);
    EXPECT_EQ(p->GetStartSetting("startingCulture"), 7);
    EXPECT_TRUE(p->StartSettingEquals("startingLeader", "GOLSTAV"));
    EXPECT_FALSE(p->StartSettingEquals("startingLeader", "TOVARIK"));
    EXPECT_STREQ(p->GetStartSettingText("absent").CStr(), "");
    EXPECT_TRUE(p->IsAIAPlayer());
}

TEST_F(PlayerTest, ControllerLevelThreeBecomesZero)
{
    A().SetAI(3);
    // A failed ASSERT leaves the test here, before the next line follows the controller pointer.
    ASSERT_TRUE(A().HasAI());
    EXPECT_EQ(A().GetAIController()->GetLevel(), 0);
    A().SetAI(2);
    EXPECT_EQ(A().GetAIController()->GetLevel(), 2);
    A().RemoveAI();
    EXPECT_FALSE(A().HasAI());
    EXPECT_EQ(A().m_aiRemoved, 1);
}

TEST_F(PlayerTest, FlagsKeepOrderAndRemoveTheFirst)
{
    A().AddFlag(Vesk::String("a"));
    A().AddFlag(Vesk::String("b"));
    A().AddFlag(Vesk::String("a"));
    // Three additions leave two flags because the second "a" is dropped.
    EXPECT_EQ(A().GetFlags().size(), 2u);
    // Removing a flag that is not held must leave the list alone.
    A().RemoveFlag(Vesk::String("x"));
    EXPECT_EQ(A().GetFlags().size(), 2u);
    A().RemoveFlag(Vesk::String("a"));
    ASSERT_EQ(A().GetFlags().size(), 1u);
    EXPECT_TRUE(A().HasFlag(Vesk::String("b")));
}

TEST_F(PlayerTest, MilitaryHandLimitIsExceededOnlyAboveIt)
{
    const MilitaryCardDefinition* card = cards.Military("{id: EPIDEMIC, age: 1, type: E}");
    const int limit = IA().GetMilitaryHandLimit();
    // Filling the hand to exactly the limit checks the boundary: limit cards are allowed, limit +
    // 1 are too many.
    for (int i = 0; i < limit; ++i) Zov::PlayerModel::InsertMilitaryHandEntry(IA(), -1, card);
    EXPECT_FALSE(A().IsOverMilitaryHandLimit());
    Zov::PlayerModel::InsertMilitaryHandEntry(IA(), -1, card);
    EXPECT_TRUE(A().IsOverMilitaryHandLimit());
    A().SetMilitaryLimitSuspended(true);
    EXPECT_FALSE(A().IsOverMilitaryHandLimit());
}

TEST_F(PlayerTest, CardPlacementCountsPlacedAndPeekedCards)
{
    const MilitaryCardDefinition* event = cards.Military("{id: EPIDEMIC, age: 1, type: E}");
    EXPECT_EQ(A().GetCardPlacement(event), 0);
    A().AddPlacedEventCard(new Zov::CardInstance(event));
    // The result is a sum: 0 for neither, 1 for a placed card, and 2 more once the card has also
    // been peeked at, which gives 3.
    EXPECT_EQ(A().GetCardPlacement(event), 1);
    A().SetPeekedEventCard(event);
    EXPECT_EQ(A().GetCardPlacement(event), 3);
}

TEST_F(PlayerTest, UnitedNationsCultureReachesTheAchievementCounter)
{
    Zov::PlayerImageEnvironment defaults;
    defaults.SetUnitedNationsCulture(&A(), 12);
    // A null player must be accepted without changing the counter of anybody else.
    defaults.SetUnitedNationsCulture(nullptr, 5);
    EXPECT_EQ(A().GetUnitedNationsCulture(), 12);
    EXPECT_EQ(B().GetUnitedNationsCulture(), 0);
    Zov::NullQuestionServices services;
    EXPECT_EQ(services.GetUnitedNationsCounter(&A()), 12);
    EXPECT_EQ(services.GetUnitedNationsCounter(nullptr), 0);
}

TEST_F(PlayerTest, TurnSoundOnlyForTheLocalPlayerOutsideReplays)
{
    session.local = &A();
    A().SetActive(1);
    EXPECT_EQ(session.sounds.size(), 1u);
    // Going back to inactive makes the next SetActive(1) a new activation, so the missing sound is
    // down to the replay. The sound list only grows, so a size still at 1 means nothing was played
    // since the first check.
    A().SetActive(0);
    session.replaying = true;
    A().SetActive(1);
    EXPECT_EQ(session.sounds.size(), 1u);
    session.replaying = false;
    B().SetActive(1);
    EXPECT_EQ(session.sounds.size(), 1u);
}

TEST_F(PlayerTest, SeatNumberAndUnitsAndCompletedWonders)
{
    EXPECT_EQ(B().GetSeatNumber(), 2);
    // This player is not among the three of the fixture and has no seat number there, hence -1.
    Zov::PlayerRef stranger(new Player(5, nullptr, nullptr));
    EXPECT_EQ(stranger->GetSeatNumber(), -1);
    EXPECT_FALSE(A().HasMilitaryUnits());
    Develop(IA(), inf[0], 1);
    EXPECT_TRUE(A().HasMilitaryUnits());
    // A ravaged wonder still counts as completed under its plain id.
    IA().completedWonders.push_back(cards.Wonder("COLOSSUS_RAVAGED", 0, "1"));
    EXPECT_TRUE(A().HasCompletedWonder("COLOSSUS"));
    EXPECT_FALSE(A().HasCompletedWonder("PYRAMIDS"));
}

TEST_F(PlayerTest, PrivateLogWritesTheRoundHeaderOnce)
{
    A().EnablePrivateLog();
    A().AddLogLine(Vesk::String("one"));
    A().AddLogLineIndented(Vesk::String("two"));
    session.round = 2;
    A().AddLogLine(Vesk::String("three"));
    const auto& log = A().GetPrivateLog();
    // The six entries are the header of round 1, "one", "two", an empty spacer, the header of
    // round 2 and "three". The first header has no spacer before it.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_STREQ(log[0].text.CStr(), "log-round-n(1)");
    EXPECT_EQ(log[2].indent, 1);
    EXPECT_STREQ(log[3].text.CStr(), "");
    EXPECT_STREQ(log[4].text.CStr(), "log-round-n(2)");
}

TEST_F(PlayerTest, DissolvingAPactRecalculatesBothModelsFromRules249)
{
    const MilitaryCardDefinition* pact = cards.Military("{id: TRADE_AGREEMENT, age: 1, type: P}");
    for (auto [rules, recalculated] : {std::pair{248, false}, {249, true}}) {
        SCOPED_TRACE(rules);
        // New players for each rules version keep the pact and the recalculation counts of the
        // first pass out of the second.
        MakePlayers();
        env.rulesVersion = rules;
        A().EstablishPact(pact, &B(), true);
        ASSERT_NE(IA().FindOwnPact(), nullptr);
        // Counted after the pact is established, so that only recalculations caused by dissolving
        // it are compared.
        const int a = IA().recalcCount;
        const int b = IB().recalcCount;
        A().DissolvePact(pact);
        EXPECT_TRUE(IA().pacts.empty());
        EXPECT_TRUE(IB().pacts.empty());
        EXPECT_EQ(IA().recalcCount > a, recalculated);
        EXPECT_EQ(IB().recalcCount > b, recalculated);
    }
}

}  // namespace
}  // namespace playertest
