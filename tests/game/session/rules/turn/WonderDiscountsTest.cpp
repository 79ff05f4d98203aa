// The scenario rewards for a wonder that leaves the game unbuilt: each seat's
// start settings, the transfers from the seat every client agrees on, and when nothing is
// given.
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/ReplenishCards.h"
#include "game/session/states/StateFlow.h"
#include "game/tablemodel/TableModel.h"
#include "tests/game/session/EndRulesSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;

// SetUpSeats fills the config before it creates the boards, and sets m_wonder, which Wonder reads;
// call it before anything else here.
class WonderDiscountsTest : public EndRulesTest {
protected:
    // One seat per settings text (a YAML mapping); seat 0 is the local player.
    void SetUpSeats(const std::vector<std::string>& settings, bool scenario = true)
    {
        // Without a scenario name the settings are still read into the seats, which lets a test
        // show that they have no effect on their own.
        if (scenario) config->scenario = Vesk::String("wonders");
        for (const std::string& text : settings) {
            // Seats are appended to the config, so a second call on the same config would add to
            // the seats already there.
            ConfigPlayerRef seat(new ConfigPlayer());
            seat->startSettings = Vesk::ParseYaml(Vesk::String(text.c_str()));
            config->players.push_back(seat);
        }
        PlainBoards(int(settings.size()));
        for (int seat = 0; seat < int(settings.size()); ++seat) {
            // The amounts expected in the tests start from 1 science and 5 culture. The science is
            // kept that low so that a theft can ask for more than there is.
            Board(seat).science = 1;
            Board(seat).culture = 5;
        }
        // An age 1 wonder, because wonders of age 0 earn no reward.
        m_wonder = Card("COLOSSUS", "W", 1);
    }
    std::string Name(int seat) { return P(seat).GetName().CStr(); }
    std::string Wonder() { return m_wonder->GetColoredName().CStr(); }
    // The game-log lines of that key.
    int WithKey(const std::string& key)
    {
        int n = 0;
        // The bar after the key keeps a longer key with the same beginning from matching, and
        // rfind from position 0 accepts the key only at the start of a line.
        for (const std::string& line : LogFrom(0)) n += line.rfind(key + "|", 0) == 0 ? 1 : 0;
        return n;
    }

    const CardDefinition* m_wonder = nullptr;
};

TEST_F(WonderDiscountsTest, EverySettingGivesItsRewardInSeatOrderWithItsLine)
{
    SetUpSeats({"{}", "{wonderDiscCult: 3, wonderDiscSci: 2, wonderDiscStr: 4}", "{wonderDiscCult: -9}"});
    const int log = LogCount();
    session->ApplyWonderDiscounts(m_wonder);
    // 5 + 3 culture, 1 + 2 science and 4 strength, all for seat 1; seat 0 has an empty mapping and
    // gets no line.
    EXPECT_EQ(Board(1).culture, 8);
    EXPECT_EQ(Board(1).science, 3);
    EXPECT_EQ(P(1).GetScenarioStrengthBonus(), 4);
    EXPECT_EQ(Board(2).culture, 0);  // a negative amount takes, never below 0
    // Within a seat the order is culture, science, strength. The line of seat 2 keeps the full -9
    // although only 5 could be taken, and one empty line closes the whole block.
    EXPECT_EQ(LogFrom(log), (std::vector<std::string>{
                                "log-wdisc-cult|" + Name(1) + "|3|" + Wonder(),
                                "log-wdisc-sci|" + Name(1) + "|2|" + Wonder(),
                                "log-wdisc-str|" + Name(1) + "|4|" + Wonder(),
                                "log-wdisc-cult|" + Name(2) + "|-9|" + Wonder(),
                                "",
                            }));
}

TEST_F(WonderDiscountsTest, StealingTakesFromTheLocalPlayerAsFarAsHeHas)
{
    SetUpSeats({"{}", "{wonderDiscStealSci: 3, wonderDiscStealCult: 2, wonderDiscStealStr: 2}"});
    // A bonus of 1 with 2 stolen shows that strength, unlike science, may fall below zero: 1 - 2 =
    // -1.
    P(0).SetScenarioStrengthBonus(1);
    const int log = LogCount();
    session->ApplyWonderDiscounts(m_wonder);
    // One science is all he has; two of his five culture.
    EXPECT_EQ(Board(1).science, 2);
    EXPECT_EQ(Board(1).culture, 7);
    EXPECT_EQ(Board(0).science, 0);
    EXPECT_EQ(Board(0).culture, 3);
    EXPECT_EQ(P(1).GetScenarioStrengthBonus(), 2);
    EXPECT_EQ(P(0).GetScenarioStrengthBonus(), -1);
    // The strength theft is logged first, then science and culture together in one line. That line
    // names the amounts really moved, 1 and 2, and not the 3 science asked for.
    EXPECT_EQ(LogFrom(log), (std::vector<std::string>{
                                "log-wdisc-steal-str|" + Name(1) + "|" + Name(0) + "|2|" + Wonder(),
                                "log-wdisc-steal-sc|" + Name(1) + "|" + Name(0) + "|1|2|" + Wonder(),
                                "",
                            }));
}

TEST_F(WonderDiscountsTest, EveryClientTakesFromTheSameSeatWhicheverSeatIsLocal)
{
    // The result has to depend on the seats alone. If each client took from its own local player,
    // the boards of one game would differ between clients.
    const struct {
        const char* name;
        int local;  // -1: no local player (a replay)
        bool firstIsComputer;
        int source;
    } cases[] = {
        {"the first seat's own client", 0, false, 0},
        {"another seat's client", 2, false, 0},
        {"a replay without a local player", -1, false, 0},
        {"the first person's seat after a computer seat", 0, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpSeats({"{}", "{}", "{wonderDiscStealSci: 1, wonderDiscStealCult: 2, wonderDiscStealStr: 3}"});
        // The first seat is turned into a computer seat, so the source moves on to seat 1.
        config->players[0]->isAI1 = c.firstIsComputer;
        session->SetLocalPlayer(c.local >= 0 ? &P(c.local) : nullptr);
        session->ApplyWonderDiscounts(m_wonder);
        for (int seat = 0; seat < 2; ++seat) {
            const bool source = seat == c.source;
            // The source ends at 1 - 1 science, 5 - 2 culture and 0 - 3 strength; the other seat
            // keeps its starting values.
            EXPECT_EQ(Board(seat).science, source ? 0 : 1) << seat;
            EXPECT_EQ(Board(seat).culture, source ? 3 : 5) << seat;
            EXPECT_EQ(P(seat).GetScenarioStrengthBonus(), source ? -3 : 0) << seat;
        }
        // The thief receives exactly what the source lost: 1 + 1 science and 5 + 2 culture.
        EXPECT_EQ(Board(2).science, 2);
        EXPECT_EQ(Board(2).culture, 7);
        // SetUpSeats appends its seats, so the next case needs an empty config, put in place
        // before the session is renewed.
        config = new SessionConfig();
        RenewSession();
    }
}

TEST_F(WonderDiscountsTest, ACultureTheftAloneTakesNothing)
{
    SetUpSeats({"{}", "{wonderDiscStealCult: 4}"});
    const int log = LogCount();
    session->ApplyWonderDiscounts(m_wonder);
    EXPECT_EQ(Board(0).culture, 5);
    // Nothing at all is logged, not even the empty closing line.
    EXPECT_EQ(LogCount(), log);
}

TEST_F(WonderDiscountsTest, TheLocalPlayersOwnTheftCancelsOutButIsLogged)
{
    // Seat 0 is both the thief and the seat stolen from, so 1 - 1 + 1 leaves its science at 1 and
    // its culture comes back to 5 in the same way.
    SetUpSeats({"{wonderDiscStealSci: 1, wonderDiscStealCult: 1}", "{}"});
    const int log = LogCount();
    session->ApplyWonderDiscounts(m_wonder);
    EXPECT_EQ(Board(0).science, 1);
    EXPECT_EQ(Board(0).culture, 5);
    EXPECT_EQ(LogFrom(log).size(), 2u);
}

TEST_F(WonderDiscountsTest, TwoWondersGiveTwice)
{
    SetUpSeats({"{}", "{wonderDiscFood: 0, wonderDiscCult: 1}"});
    const int log = LogCount();
    session->ApplyWonderDiscounts(m_wonder);
    session->ApplyWonderDiscounts(Card("LIGHTHOUSE", "W", 2));
    EXPECT_EQ(Board(1).culture, 7);
    // Three lines for each wonder: the culture line, the closing empty line and one more for the
    // food setting, which is logged although its amount is 0.
    EXPECT_EQ(LogFrom(log).size(), 6u);
}

// The two ways a wonder leaves the game unbuilt, each rewarded once per wonder.
TEST_F(WonderDiscountsTest, WondersDroppingOutOfTheRowAreRewardedAtTheRefill)
{
    SetUpSeats({"{}", "{wonderDiscCult: 3}"});
    session->SetAge(1);
    TableModel& table = *session->GetTable();
    const CardDefinition* farm = Card("FARM", "farm", 1);
    // The deck holds only farms, so the refill cannot bring another wonder into the row and
    // disturb the count.
    for (int i = 0; i < 13; ++i) table.GetCivilDeck().AddCardOnTop(CardInstanceRef(new CardInstance(farm)).Get());
    // Two players: the first three positions leave the row.
    table.GetCardRow().PlaceCard(CardInstanceRef(new CardInstance(m_wonder)).Get(), 0);
    // Position 2 is the last one that leaves the row and position 3 the first that stays, so these
    // two wonders test the border from both sides.
    table.GetCardRow().PlaceCard(CardInstanceRef(new CardInstance(Card("PYRAMIDS", "W", 1))).Get(), 2);
    table.GetCardRow().PlaceCard(CardInstanceRef(new CardInstance(Card("HANGING", "W", 1))).Get(), 3);
    Flow::BeginPlayerTurn(*session);
    // The refill runs on top of the turn already begun, and the test waits until the turn's own
    // state is current again.
    session->PushGameState(new GameSession::ReplenishCards(session.Get(), true));
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    // Two of the three wonders drop out: 5 + 2 x 3 = 11. A reward for the one that stays would
    // make it 14.
    EXPECT_EQ(Board(1).culture, 11);
    EXPECT_EQ(WithKey("log-wdisc-cult"), 2);
}

TEST_F(WonderDiscountsTest, AnUnfinishedWonderLostAtTheEndOfAnAgeIsRewarded)
{
    SetUpSeats({"{}", "{wonderDiscSci: 2}"});
    // The wonder lies with seat 0 but the reward goes to seat 1: what counts is whose settings
    // name a reward, not who was building.
    session->GetTable()->GetBoard(0).ReplaceWonderInProgress(CardInstanceRef(new CardInstance(m_wonder)).Get());
    // The test never calls ApplyWonderDiscounts itself. Starting the age on the table has to lead
    // to it, and exactly once.
    session->GetTable()->StartAge(3);
    EXPECT_EQ(Board(1).science, 3);
    EXPECT_EQ(WithKey("log-wdisc-sci"), 1);
}

// The conditions under which the same settings are tried; the name is printed when a check fails.
struct NoRewardCase {
    const char* name;
    bool scenario;
    int wonderAge;
    bool local;
};

class NoRewardTest : public WonderDiscountsTest, public ::testing::WithParamInterface<NoRewardCase> {};

TEST_P(NoRewardTest, NothingIsGiven)
{
    const NoRewardCase& c = GetParam();
    // Both seats would gain culture and seat 1 would also steal science, so any reward that
    // slipped through would show on the boards or in the log.
    SetUpSeats({"{wonderDiscCult: 3}", "{wonderDiscCult: 3, wonderDiscStealSci: 9}"}, c.scenario);
    if (!c.local) session->SetLocalPlayer(nullptr);
    const int log = LogCount();
    session->ApplyWonderDiscounts(Card("WONDER", "W", c.wonderAge));
    EXPECT_EQ(Board(0).culture, 5) << c.name;
    EXPECT_EQ(Board(1).culture, 5) << c.name;
    EXPECT_EQ(LogCount(), log) << c.name;
}

// Each row breaks a single condition: the first has a scenario but a wonder of age 0, the second a
// wonder of age 2 but no scenario.
INSTANTIATE_TEST_SUITE_P(Cases, NoRewardTest,
                         ::testing::Values(NoRewardCase{"age A wonder", true, 0, true},
                                           NoRewardCase{"no scenario", false, 2, true}));

}  // namespace
}  // namespace sessiontest
