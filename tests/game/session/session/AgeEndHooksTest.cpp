// The players' side of the end of an age on the table: a leader of an old
// age leaves with its leaving effects, an unfinished wonder of an old age is
// lost with its tokens back in the bank, yellow tokens go back to the
// supply, and "geometricStrength" doubles a player's strength bonus; the
// boards stay in step with the table.
#include "game/rules/cards/CardIds.h"
#include "tests/game/session/GameStartSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;

class AgeEndHooksTest : public GameStartTest {
protected:
    void SetUp() override
    {
        LoadTestCards();
        presenter.closeDialogs = true;
        presenter.settings.push_back({"turn_replay_ai", 0});
        AddSeats(2);
        Vesk::RefPtr<Vesk::ConfigMapping> settings(new Vesk::ConfigMapping());
        settings->Set("geometricStrength", new Vesk::ConfigScalar(3));
        config->players[1]->startSettings = settings.Get();
        Start();
        ASSERT_TRUE(RunToFirstTurn());
    }
    const CardDefinition* Civil(const char* id) { return database.FindCivilCard(Vesk::String(id)); }
};

TEST_F(AgeEndHooksTest, OldLeadersAndWondersLeaveAndTheBoardsFollowTheTable)
{
    PlayerBoardModel& board = Table().GetBoard(0);
    board.ReplaceLeader(new CardInstance(Civil("BRENKOTH")));
    CardInstanceRef wonder(new CardInstance(Civil("PYRAMIDS")));
    wonder->AddBlueTokens(2);
    board.ReplaceWonderInProgress(wonder.Get());
    Table().GetTokenBanks(0).Add(BankBlue, -2);
    PlayerImage& image = *P(0).GetImage();
    image.LoadFromTable();
    P(0).RefreshView();
    ASSERT_TRUE(image.MatchesTable());
    const int blue = image.blueBank;
    const int yellow = image.yellowBank;
    EXPECT_EQ(P(1).GetScenarioStrengthBonus(), 3);

    session->StartAge(2);

    EXPECT_EQ(image.leader, nullptr);
    EXPECT_EQ(board.GetLeaderSlot(), nullptr);
    EXPECT_EQ(image.unfinishedWonder, nullptr);
    EXPECT_EQ(image.blueBank, blue + 2);
    EXPECT_EQ(image.yellowBank, yellow - 2);
    EXPECT_TRUE(image.MatchesTable());
    EXPECT_TRUE(P(1).GetImage()->MatchesTable());
    // The end of an age cannot be taken back.
    EXPECT_FALSE(P(0).CanUndo());
    EXPECT_EQ(P(1).GetScenarioStrengthBonus(), 6);
    EXPECT_EQ(P(0).GetScenarioStrengthBonus(), 0);
    EXPECT_EQ(session->GetInconsistency().GetCount(), 0) << session->GetInconsistency().GetText().CStr();
}

TEST_F(AgeEndHooksTest, TheAgeAfterTheLastHasNoDecksAndDrawsNothing)
{
    session->StartAge(3);
    session->StartAge(4);
    EXPECT_EQ(session->GetAge(), 4);
    EXPECT_TRUE(Table().GetCivilDeck().IsEmpty());
    EXPECT_TRUE(Table().GetMilitaryDeck().IsEmpty());
    const MilitaryDrawResult drawn = Table().DrawMilitaryCards(0, 2);
    EXPECT_TRUE(drawn.drawn.empty());
    EXPECT_EQ(drawn.shortage, 2);
}

}  // namespace
}  // namespace sessiontest
