// The end of the action part of a turn: the online hand-over to the next
// player (or to nobody after the final round), the lobby's view, the war
// that opens the next turn, and the turn that can no longer be taken back.
#include "game/session/session/GameServices.h"
#include "game/session/states/EconomyAndUpdate.h"
#include "tests/game/session/TurnTestSupport.h"

namespace sessionturn {
namespace {

using namespace Zov;

class EndOfTurnTest : public TurnTest {
protected:
    Phase& Start(bool online)
    {
        config->isOnline = online;
        SetUpGame(3);
        session->SetRound(2);
        for (int seat = 0; seat < 3; ++seat) P(seat).m_userId = 100 + seat;
        services.lobby = &lobby;
        return BeginTurn(1);
    }
    std::vector<std::vector<int32_t>> StartedTurns() const
    {
        std::vector<std::vector<int32_t>> started;
        for (const Duv::TurnMessage& m : services.turnMessages)
            if (m.kind == Duv::TurnMessage::kStartTurn) started.push_back(m.userIds);
        return started;
    }

    RecordingLobby lobby;
};

TEST_F(EndOfTurnTest, AnOnlineTurnGoesToTheNextSeatAndTheLobbyIsTold)
{
    Phase& state = Start(true);
    SetLeader(0, Leader("BRESKO"));
    TransactionRef step(new Transaction());
    step->AddCulture(2);
    P(1).ApplyTransaction(step.Get());
    // The start of the turn opened the turn player's own decision turn.
    EXPECT_EQ(StartedTurns(), (std::vector<std::vector<int32_t>>{{101}}));
    // A turn of round 2 opens at once with the actions: the lobby shows code 1.
    EXPECT_EQ(lobby.settings, (std::vector<std::string>{"situation=1"}));
    services.turnMessages.clear();
    services.turnEventCounts.clear();
    lobby.settings.clear();
    state.EndTurn();
    EXPECT_EQ(CurrentKind(), kEconomyAndUpdateTypeName);
    EXPECT_EQ(P(1).GetUndoCount(), 0);
    EXPECT_EQ(lobby.settings, (std::vector<std::string>{"turn_player=102", "leaders={\"100\":\"BRESKO\",\"101\":\"\",\"102\":\"\"}"}));
    EXPECT_EQ(StartedTurns(), (std::vector<std::vector<int32_t>>{{102}}));
    EXPECT_TRUE(session->IsWaitedFor(&P(2)));
}

// The achievement progress of a turn is kept at its end; a replayed turn's is dropped.
TEST_F(EndOfTurnTest, TheTurnsAchievementProgressIsKeptUnlessReplayed)
{
    class Achievements : public NullGameServices {
    public:
        void CommitAchievementProgress(bool discard) override { commits.push_back(discard); }
        std::vector<bool> commits;
    } achievements;
    GameServices* previous = SetGameServices(&achievements);
    Start(false).EndTurn();
    BeginTurn(2);
    session->SetCatchUpMode(true);
    ASSERT_TRUE(session->IsReplaying());
    session->FindPoliticsAndActions()->EndTurn();
    SetGameServices(previous);
    EXPECT_EQ(achievements.commits, (std::vector<bool>{false, true}));
}

TEST_F(EndOfTurnTest, AfterTheFinalRoundNobodyIsWaitedForButUpkeepStillRuns)
{
    Phase& state = Start(true);
    session->SetWaitedPlayer(&P(1));
    session->SetFinalRound(true);
    session->SetStartPlayer(&P(2));
    state.EndTurn();
    EXPECT_EQ(CurrentKind(), kEconomyAndUpdateTypeName);
    EXPECT_FALSE(session->IsWaitedFor(&P(1)));
    EXPECT_FALSE(session->IsWaitedFor(&P(2)));
    EXPECT_EQ(std::count_if(lobby.settings.begin(), lobby.settings.end(),
                            [](const std::string& s) { return s.rfind("turn_player", 0) == 0; }),
              0);
}

// The next player's own war opens his turn with a decision the online turn
// waits for instead: a defender with HIMEJI_CASTLE, or a war over
// technology whose defender was the stronger.
struct WarCase {
    const char* card;
    bool castle;
    int attacker;
    int defender;
    bool switched;
};

std::ostream& operator<<(std::ostream& out, const WarCase& c)
{
    return out << c.card << (c.castle ? " castle " : " ") << c.attacker << "-" << c.defender;
}

class NextPlayersWarTest : public EndOfTurnTest, public ::testing::WithParamInterface<WarCase> {};

TEST_P(NextPlayersWarTest, DecidesWhetherTheOnlineTurnIsSwitched)
{
    const WarCase c = GetParam();
    Phase& state = Start(true);
    const MilitaryCardDefinition* card = MilitaryCard(std::string("{id: ") + c.card + ", age: 2, type: W}");
    UnresolvedActionRef war(new UnresolvedAction(UnresolvedAction::War, card, &P(2), &P(0), 0));
    war->amount1 = uint16_t(c.attacker);
    war->amount2 = uint16_t(c.defender);
    Board(2).wars.emplace_back(war);
    if (c.castle) AddWonder(0, Wonder("HIMEJI_CASTLE"));
    lobby.settings.clear();
    state.EndTurn();
    EXPECT_EQ(session->IsWaitedFor(&P(2)), c.switched);
    EXPECT_EQ(lobby.settings.front(), "turn_player=102");
}

INSTANTIATE_TEST_SUITE_P(ByWar, NextPlayersWarTest,
                         ::testing::Values(WarCase{"WAR_OVER_CULTURE", false, 3, 5, true},
                                           WarCase{"WAR_OVER_CULTURE", true, 5, 3, false},
                                           WarCase{"WAR_OVER_TECHNOLOGY", false, 3, 5, false},
                                           WarCase{"WAR_OVER_TECHNOLOGY", false, 5, 3, true}));

TEST_F(EndOfTurnTest, ALocalGameWritesNothingForTheLobby)
{
    Phase& state = Start(false);
    state.EndTurn();
    EXPECT_EQ(CurrentKind(), kEconomyAndUpdateTypeName);
    EXPECT_TRUE(lobby.settings.empty());
    EXPECT_TRUE(services.turnMessages.empty());
}

}  // namespace
}  // namespace sessionturn
