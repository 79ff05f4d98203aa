// The end of the game: the countdown over new rounds, the card-row refill
// that starts ages and triggers the end, and the transitions a resignation
// takes.
#include "game/session/states/EndOfGame.h"
#include "game/session/states/InitPlayerRound.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/ReplenishCards.h"
#include "game/session/states/ShowInfoDialogState.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;

class EndFlowTest : public SessionTest {
protected:
    void SetUp() override { presenter.closeDialogs = true; }
    // A new turn of the start player (a new round) run to its politics.
    void NewRound()
    {
        session->SetTurnPlayer(&P(0));
        session->ReplaceGameState(new GameSession::InitPlayerRound(session.Get(), false));
        ASSERT_TRUE(RunUntil([&] {
            return CurrentKind() == kPoliticsAndActionsTypeName || CurrentKind() == kEndOfGameTypeName;
        }));
    }
    std::string LastLogLine() { return session->GetGameLog().GetLines().back().text.CStr(); }
};

TEST_F(EndFlowTest, CountdownWithoutExtraRoundsEndsAfterTheFinalRound)
{
    SetUpGame(2);
    NewRound();
    EXPECT_EQ(session->GetRound(), 1);
    session->SetFinalRoundPending(true);
    NewRound();
    EXPECT_EQ(session->GetRound(), 2);
    EXPECT_TRUE(session->IsFinalRound());
    EXPECT_FALSE(session->IsFinalRoundPending());
    EXPECT_FALSE(session->AreWarsAllowed());
    EXPECT_EQ(LastLogLine(), "dt_last_turn");
    // Every turn of the final round notes it; the next round ends the game
    // before its number is raised.
    NewRound();
    EXPECT_EQ(CurrentKind(), kEndOfGameTypeName);
    EXPECT_EQ(session->GetRound(), 2);
    EXPECT_EQ(session->GetSuspendedCount(), 0);
    // The board snapshots of the end leave the context at the last scored player.
    EXPECT_STREQ(session->GetTrace().MakeLine("X")->GetText().CStr(), "5 2 1 1 X");
}

TEST_F(EndFlowTest, ExtraRoundsDelayTheFinalRound)
{
    SetUpGame(2);
    NewRound();
    session->SetExtraRoundsLeft(2);
    NewRound();  // round 2: one extra round left
    EXPECT_EQ(session->GetExtraRoundsLeft(), 1);
    EXPECT_FALSE(session->IsFinalRoundPending());
    NewRound();  // round 3: none left, the final round is pending
    EXPECT_TRUE(session->IsFinalRoundPending());
    EXPECT_FALSE(session->IsFinalRound());
    NewRound();  // round 4 is the final round
    EXPECT_TRUE(session->IsFinalRound());
    NewRound();
    EXPECT_EQ(CurrentKind(), kEndOfGameTypeName);
    EXPECT_EQ(session->GetRound(), 4);
}

TEST_F(EndFlowTest, TheTurnOfAnotherPlayerIsNoNewRound)
{
    SetUpGame(2);
    session->SetFinalRound(true);
    session->SetTurnPlayer(&P(1));
    session->ReplaceGameState(new GameSession::InitPlayerRound(session.Get(), false));
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    EXPECT_EQ(session->GetRound(), 0);
    // A turn restarted after a resignation may suppress the new round.
    Flow::RestartTurn(*session, true);
    session->SetTurnPlayer(&P(0));
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    EXPECT_EQ(session->GetRound(), 0);
}

TEST_F(EndFlowTest, ResignationsEndTheGameOrRestartTheTurnAndEmptyTheStack)
{
    SetUpGame(3);
    session->SetTurnPlayer(&P(0));
    Flow::BeginPlayerTurn(*session);
    InfoDialogRef dialog(new InfoDialog(InfoDialog::PlayerResigned));
    presenter.closeDialogs = false;
    Flow::ShowDialog(*session, dialog.Get());
    EXPECT_EQ(session->GetSuspendedCount(), 1);
    Flow::RestartTurn(*session, false);
    EXPECT_EQ(session->GetSuspendedCount(), 0);
    EXPECT_EQ(CurrentKind(), kBaseStateTypeName);
    Flow::ShowDialog(*session, dialog.Get());
    Flow::EndGame(*session);
    EXPECT_EQ(CurrentKind(), kEndOfGameTypeName);
    EXPECT_EQ(session->GetSuspendedCount(), 0);
}

// --- the refill and the ages --------------------------------------------------------------------

class RefillTest : public EndFlowTest {
protected:
    void RunRefill(bool full)
    {
        session->SetTurnPlayer(&P(0));
        Flow::BeginPlayerTurn(*session);
        Flow::RefillCardRow(*session, full);
        ASSERT_TRUE(RunUntil([&] { return CurrentKind() == kPoliticsAndActionsTypeName; }));
    }
    std::vector<int> Row()
    {
        std::vector<int> ids;
        const CardRowModel& row = session->GetTable()->GetCardRow();
        for (int i = 0; i < row.GetSlotCount(); ++i)
            ids.push_back(row.GetCardAt(i) ? row.GetCardAt(i)->GetCivil()->GetStatId() : 0);
        return ids;
    }
};

TEST_F(RefillTest, TheFirstRefillRemovesShiftsRefillsAndStartsAgeOne)
{
    SetUpGame(2);
    FillCivilDeck(0, 16, 101);  // 13 dealt below, 3 left
    FillCivilDeck(1, 20, 201);
    session->GetTable()->GetCardRow().DealFromDeck(session->GetTable()->GetCivilDeck());
    RunRefill(true);
    // Two players: the first three cards left; ten moved up, three from age A.
    EXPECT_EQ(Row(), (std::vector<int>{113, 112, 111, 110, 109, 108, 107, 106, 105, 104, 103, 102, 101}));
    EXPECT_EQ(session->GetAge(), 1);
    EXPECT_FALSE(session->IsFinalRoundPending());
}

// The last age's deck running out starts the age after it, which sets the
// countdown: the extra rounds of the option "extraRound", else the final
// round pending.
class LastAgeTest : public RefillTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LastAgeTest, TheLastAgesDeckRunningOutTriggersTheEnd)
{
    const bool extraRound = GetParam();
    config->agesToPlay = 1;
    config->ruleOptions = new Vesk::ConfigMapping();
    if (extraRound) config->ruleOptions->Set("extraRound", new Vesk::ConfigScalar(2));
    SetUpGame(2);
    session->SetAge(1);
    session->GetTable()->SetTableAge(1);
    RunRefill(true);
    EXPECT_EQ(session->GetAge(), 2);
    EXPECT_EQ(session->GetExtraRoundsLeft(), extraRound ? 2 : 0);
    EXPECT_EQ(session->IsFinalRoundPending(), !extraRound);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutExtraRounds, LastAgeTest, ::testing::Bool());

TEST_F(RefillTest, AgeTwoUnderCardSetFourShowsItsInformation)
{
    config->cardSet = 4;
    SetUpGame(2);
    session->SetAge(1);
    session->GetTable()->SetTableAge(1);
    FillCivilDeck(2, 20, 301);
    session->SetTurnPlayer(&P(0));
    Flow::BeginPlayerTurn(*session);
    presenter.closeDialogs = false;
    Flow::RefillCardRow(*session, true);
    InfoDialog* info = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (auto& d : presenter.dialogs) {
            if (d->GetKind() == InfoDialog::EndOfAge) d->Close();
            if (std::string(d->text.CStr()).find("dt-essen-info-2") != std::string::npos) info = d.Get();
        }
        return info && CurrentKind() == kShowInfoDialogStateTypeName;
    }));
    // The information goes over the resumed turn once the refill has popped.
    EXPECT_EQ(session->GetAge(), 2);
    EXPECT_EQ(session->GetSuspendedCount(), 1);
    info->Close();
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    EXPECT_EQ(session->GetSuspendedCount(), 0);
}

}  // namespace
}  // namespace sessiontest
