// Statistics of games played by pointer: three custom games set up at the
// main menu's set-up (one computer opponent of a level each), played at the
// table by the pointer player and left the ways a person leaves them (won,
// lost, resigned through the pause menu), then the statistics screen opened
// from the main menu shows their totals under each filter. The games are
// short: once the set-up's game runs, its first round is made its last, and
// the culture that decides the winner is put in place (as the other pointer
// tests bring their games to the state they need); everything else goes the
// real way, from the set-up's record to the end of the game's results.
#include <gtest/gtest.h>

#include <string>

#include "game/context/GameContext.h"
#include "game/rules/image/PlayerImage.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/setup/MenuGameSetting.h"
#include "game/screens/setup/MenuPlayerSettingView.h"
#include "game/screens/setup/MenuPlayerSlot.h"
#include "game/table/scene/TableButtons.h"
#include "game/screens/statistics/StatisticsScene.h"
#include "game/session/states/EndOfGame.h"
#include "game/statistics/StatisticsStore.h"
#include "tests/game/app/PointerTableFixture.h"
#include "tests/game/screens/StatisticsPageFigures.h"
#include "tests/support/PointerPlayer.h"

namespace {

using Choice = Zov::MenuPlayerSettingView::Choice;
using Zov::StatisticsScene;

// How a game ends for the person: his culture's lead when it is scored
// (negative: the computer is ahead), or his resignation.
struct ShortGame {
    const char* name;
    Choice level;
    int lead;
    bool resign;
};

class StatisticsPointerGamesTest : public gametest::PointerTableTest {
protected:
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Frame()
    {
        game->Update(33);
        game->Render(false);
    }
    Zov::MenuScene1* Menu() const { return dynamic_cast<Zov::MenuScene1*>(game->GetRootScene()); }
    static bool IsOver(Zov::GameSession& s)
    {
        Duv::State* state = s.GetCurrentState();
        return state && state->IsKindOf(Zov::kEndOfGameTypeName) &&
               !static_cast<Zov::GameSession::EndOfGame*>(state)->GetFinalOrder().empty();
    }

    // Sets the game up at the menu's custom game, plays it and leaves it
    // back to the main menu, all by pointer.
    void Play(const ShortGame& g, uint32_t seed)
    {
        SCOPED_TRACE(g.name);
        civtest::PointerPlayer hand(*game, seed, [this](float ms) {
            game->Update(ms);
            game->Render(false);
        });
        for (int i = 0; i < 10 && !Menu(); ++i) Frame();
        Zov::MenuScene1* menu = Menu();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(hand.Tap(menu->GetButton("custom_game")));
        Frames(5);
        auto* setup = dynamic_cast<Zov::MenuGameSetting*>(game->FindScene(Zov::kMenuGameSettingTypeName));
        ASSERT_TRUE(setup);
        if (setup->GetTrainingNotice() && setup->GetTrainingNotice()->IsVisible()) {
            ASSERT_TRUE(hand.Tap(setup->GetTrainingNotice()->GetYesButton()));
        }
        // The one opponent, of the game's level.
        ASSERT_TRUE(hand.Tap(setup->GetSeat(2)));
        Frames(5);
        Zov::MenuPlayerSettingView* editor = setup->GetEditor();
        ASSERT_TRUE(editor && editor->IsWindowShown());
        ASSERT_TRUE(hand.Tap(editor->GetChoiceButton(g.level)));
        ASSERT_TRUE(hand.Tap(editor->GetOkButton()));
        Frames(5);
        for (int seat = 3; seat <= 4; ++seat) ASSERT_TRUE(setup->GetSeat(seat)->IsEmpty()) << seat;
        // The computer player draws from the game object's second generator.
        Zov::GameContext::GetCurrent()->GetOpponentRandom().SetSeed(seed);
        ASSERT_TRUE(hand.Tap(setup->GetStartButton()));
        Vesk::RefPtr<Zov::GameSession> session;
        for (int i = 0; i < 200 && !session; ++i) {
            Frame();
            session = game->GetSession();
        }
        ASSERT_TRUE(session) << "the start button started a game";
        Zov::StatisticsStore* store = game->GetStatisticsStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->GetCurrentRecord() && store->GetCurrentRecord()->running) << "the set-up began its record";

        if (g.resign) {
            // He leaves in his second turn's politics, by the pause menu.
            hand.SetLeaveAfterTurns(1);
            const bool left = hand.PlayUntil([&] { return hand.HasLeft() && Menu(); }, 60000, 20000,
                                             [&] { return session->GetSaver().GetEvents().size(); });
            ASSERT_TRUE(left) << hand.GetStuckReport();
            // A resigned game is over: nothing of it is left to continue.
            Frames(5);
            for (const char* extension : {".events", ".events.sum", ".v2", ".info2", ".info"})
                EXPECT_FALSE(civtest::FileExists(Ram("profiles/Ann/saves/autosavesingleplayer" + std::string(extension))))
                    << extension;
        } else {
            // The first round is the last, and its culture decides.
            session->SetFinalRound(true);
            Zov::Player* person = session->GetLocalGamePlayer();
            ASSERT_TRUE(person);
            for (Zov::Player* player : session->GetSeatedPlayers())
                if (player->GetImage())
                    player->GetImage()->culture = (player == person) == (g.lead > 0) ? 10 + (g.lead > 0 ? g.lead : -g.lead) : 10;
            const bool over = hand.PlayUntil([&] { return IsOver(*session); }, 60000, 20000,
                                             [&] { return session->GetSaver().GetEvents().size(); });
            ASSERT_TRUE(over) << hand.GetStuckReport();
            EXPECT_EQ(0, session->GetInconsistency().GetCount()) << "failed soft assertions";
            // Out of the end of the game and back to the menu.
            const bool back = hand.PlayUntil([&] { return Menu() && !game->GetSession(); }, 20000, 5000,
                                             [] { return size_t(0); });
            ASSERT_TRUE(back) << hand.GetStuckReport();
        }
        session.Reset();
        Frames(5);
    }

    StatisticsScene* OpenStatistics(civtest::PointerPlayer& hand)
    {
        Zov::MenuScene1* menu = Menu();
        EXPECT_TRUE(menu);
        if (!menu) return nullptr;
        EXPECT_TRUE(hand.Tap(menu->Find("arrowProfile")));
        Frames(5);
        EXPECT_TRUE(hand.Tap(menu->Find("m_statistics")));
        Frames(5);
        return dynamic_cast<StatisticsScene*>(game->FindScene(Zov::kStatisticsSceneTypeName));
    }
};

TEST_F(StatisticsPointerGamesTest, AWinALossAndAResignationShowInTheTotalsOfEachFilter)
{
    const ShortGame games[] = {
        {"won against level I", Choice::kChoiceI, 20, false},
        {"lost against level II", Choice::kChoiceII, -15, false},
        {"resigned against level A", Choice::kChoiceA, 0, true},
    };
    uint32_t seed = 31;
    for (const ShortGame& g : games) ASSERT_NO_FATAL_FAILURE(Play(g, seed++));

    civtest::PointerPlayer hand(*game, 5, [this](float ms) {
        game->Update(ms);
        game->Render(false);
    });
    StatisticsScene* scene = OpenStatistics(hand);
    ASSERT_TRUE(scene);
    EXPECT_EQ("2", statstest::PageValue(*scene, "gameFinished"));
    EXPECT_EQ("1", statstest::PageValue(*scene, "gameResigned"));
    EXPECT_EQ("1", statstest::PageValue(*scene, "victories"));
    EXPECT_EQ("33%", statstest::PageValue(*scene, "victoryRate"));
    EXPECT_EQ("20", statstest::PageValue(*scene, "bestDomination"));
    EXPECT_EQ(0, scene->GetTotals().unfinished);

    const statstest::FilterCase cases[] = {
        {StatisticsScene::kPlayersFilter, 2, "0", "0", "0", "-"},      // three players
        {StatisticsScene::kPlayersFilter, 1, "2", "1", "1", "33%"},    // two players
        {StatisticsScene::kOpponentsFilter, 2, "1", "0", "1", "100%"},  // two players, level I alone
        {StatisticsScene::kOpponentsFilter, 3, "1", "0", "0", "0%"},    // two players, level II alone
        {StatisticsScene::kOpponentsFilter, 1, "0", "1", "0", "0%"},    // two players, level A alone
    };
    for (const statstest::FilterCase& c : cases) {
        Duv::UIDropdown* dropdown = scene->GetDropdown(c.filter);
        ASSERT_TRUE(dropdown);
        ASSERT_TRUE(hand.Tap(dropdown));
        Frames(5);
        ASSERT_TRUE(dropdown->IsOpen());
        ASSERT_TRUE(hand.Tap(dropdown->GetList()->GetActiveView(c.row)));
        Frames(5);
        statstest::ExpectFigures(*scene, c);
    }
}

}  // namespace
