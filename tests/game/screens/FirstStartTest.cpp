// A first start: no profile, so the menu opens the profile scene; a profile
// is made by taps and typed text, and the setup starts a four-seat game
// whose set-up record holds the seats chosen.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/app/input/GestureRouter.h"
#include "game/ai/selfplay/GameDescription.h"
#include "game/rules/player/Player.h"
#include "engine/core/Random.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/ui/widgets/UIWindow.h"
#include "framework/services/profiles/Profiles.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/screens/setup/MenuGameSetting.h"
#include "game/table/scene/TableButtons.h"
#include "game/screens/setup/MenuPlayerSettingView.h"
#include "game/screens/setup/MenuPlayerSlot.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

class FirstStartTest : public screentest::ScreenTest {
protected:
    void BeforeStart() override { withProfile = false; }
    void TearDown() override
    {
        Zov::MenuGameSetting::SetSeedSource(nullptr);
        ScreenTest::TearDown();
    }
    // A seed whose shuffle seats the person after a computer player, so
    // that something is saved before the person's first decision.
    static uint32_t SeedSeatingThePersonSecond()
    {
        for (uint32_t seed = 1;; ++seed) {
            Zov::SessionConfig probe;
            for (int i = 0; i < 4; ++i)
                probe.AddPlayer("p", true, 0, "", 0, i == 0, false, i != 0, false, false, i + 1, nullptr);
            probe.seed = int32_t(seed);
            Vesk::Random random;
            probe.ShuffleSeats(random);
            if (!probe.players[0]->isThisPlayer) return seed;
        }
    }
    // The seats are shuffled with a fresh seed, so the person may decide
    // before anything is saved: wait only for a quiet table.
    bool SettleUntilThePersonDecides(Zov::GameSession& session)
    {
        int quiet = 0;
        size_t events = session.GetSaver().GetEvents().size();
        for (int frame = 0; frame < 20000; ++frame) {
            game->Update(100);
            const size_t now = session.GetSaver().GetEvents().size();
            quiet = now == events ? quiet + 1 : 0;
            events = now;
            Zov::Player* deciding = session.GetDecidingPlayer();
            if (quiet > 50 && deciding && !deciding->HasAI() && !session.IsReplaying()) return true;
        }
        return false;
    }
};

TEST_F(FirstStartTest, AProfileIsMadeThenTheSetupStartsTheSeatsChosen)
{
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    auto* profiles = dynamic_cast<Zov::ProfileScene*>(game->FindScene(Zov::kProfileSceneTypeName));
    ASSERT_TRUE(profiles) << "a first start opens the profile scene";
    EXPECT_FALSE(profiles->GetCloseButton()->IsVisible());

    // An empty name cannot be confirmed.
    Frame();
    EXPECT_FALSE(profiles->GetConfirmButton()->IsEnabled());
    ASSERT_TRUE(Click(profiles->GetConfirmButton()));
    EXPECT_FALSE(game->GetCurrentProfile());
    // Nor can a name with a space or mark-up characters.
    ASSERT_TRUE(Click(profiles->GetNameBox()));
    Type("Ann <b>Lee");
    ASSERT_TRUE(Click(profiles->GetConfirmButton()));
    EXPECT_EQ(Vesk::String("prof_profile_name_err2"), profiles->GetProblem());
    EXPECT_FALSE(game->GetCurrentProfile());

    ASSERT_TRUE(Click(profiles->GetNameBox()));
    const char* typed = "Ann&amp;Lee";
    Type(typed);
    EXPECT_EQ(Vesk::String(typed), profiles->GetNameBox()->GetText());
    ASSERT_TRUE(Click(profiles->GetConfirmButton()));
    Frame();
    EXPECT_FALSE(game->FindScene(Zov::kProfileSceneTypeName));
    ASSERT_TRUE(game->GetCurrentProfile());
    EXPECT_EQ(Vesk::String(typed), game->GetCurrentProfile()->GetName());
    EXPECT_EQ(Vesk::String("profiles/Ann%26amp%3bLee/"), game->GetCurrentProfile()->GetDirectory());

    ASSERT_TRUE(Click(menu->GetButton("custom_game")));
    auto* setup = dynamic_cast<Zov::MenuGameSetting*>(game->FindScene(Zov::kMenuGameSettingTypeName));
    ASSERT_TRUE(setup);
    EXPECT_EQ(Vesk::String(typed), setup->GetSeat(1)->GetPlayerName());
    // A first custom game: a training opponent in the first colour the
    // profile (green, its favourite) leaves free.
    EXPECT_EQ(Zov::kLevelA, setup->GetSeat(2)->GetLevel());
    EXPECT_EQ(Zov::kSeatGreen, setup->GetSeat(1)->GetColour());
    EXPECT_EQ(Zov::kSeatYellow, setup->GetSeat(2)->GetColour());
    // ... and a word about it first.
    ASSERT_TRUE(setup->GetTrainingNotice());
    ASSERT_TRUE(Click(setup->GetTrainingNotice()->GetYesButton()));
    EXPECT_FALSE(setup->GetTrainingNotice()->IsVisible());

    // Seat 2 becomes level I, seat 3 level II in red, seat 4 level III.
    using Choice = Zov::MenuPlayerSettingView::Choice;
    struct Edit {
        int seat;
        Choice choice;
        int32_t colour;  // 0: keep what the editor offers
    };
    const Edit edits[] = {{2, Choice::kChoiceI, 0}, {3, Choice::kChoiceII, Zov::kSeatRed}, {4, Choice::kChoiceIII, 0}};
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.seat);
        ASSERT_TRUE(Click(setup->GetSeat(edit.seat)));
        Zov::MenuPlayerSettingView* editor = setup->GetEditor();
        ASSERT_TRUE(editor);
        ASSERT_TRUE(editor->IsWindowShown());
        EXPECT_FALSE(setup->GetSeat(edit.seat)->IsVisible()) << "the seat is hidden while it is edited";
        ASSERT_TRUE(Click(editor->GetChoiceButton(edit.choice)));
        EXPECT_EQ(edit.choice, editor->GetChoice());
        if (edit.colour) { ASSERT_TRUE(PickColour(editor->GetChooser(), edit.colour)); }
        ASSERT_TRUE(Click(editor->GetOkButton()));
        EXPECT_FALSE(game->FindScene(Zov::kMenuPlayerSettingViewTypeName));
        EXPECT_TRUE(setup->GetSeat(edit.seat)->IsVisible());
    }
    EXPECT_EQ(Zov::kSeatRed, setup->GetSeat(3)->GetColour());
    // The first seat of a custom game is this machine's person: not tappable.
    ASSERT_TRUE(Click(setup->GetSeat(1)));
    EXPECT_FALSE(game->FindScene(Zov::kMenuPlayerSettingViewTypeName));
    static const uint32_t seed = SeedSeatingThePersonSecond();
    Zov::MenuGameSetting::SetSeedSource([] { return seed; });
    ASSERT_TRUE(Click(setup->GetStartButton()));
    // The game starts a moment after the press, the button seen pressed first.
    for (int i = 0; i < 10 && !game->GetSession(); ++i) Frame();

    Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
    ASSERT_TRUE(session);
    Zov::SessionConfig* record = session->GetSessionConfig();
    ASSERT_TRUE(record);
    ASSERT_EQ(4u, record->players.size());
    EXPECT_EQ(Zov::kGameTypeSinglePlayer, record->gameType);
    EXPECT_EQ(int32_t(seed), record->seed);
    // The seats are shuffled at the start: find each by its level.
    int people = 0;
    std::set<int> levels, colours;
    for (const Zov::ConfigPlayerRef& player : record->players) {
        colours.insert(player->colour);
        if (player->isThisPlayer) {
            ++people;
            EXPECT_FALSE(player->IsComputer());
            EXPECT_EQ(Vesk::String(typed), player->name);
        } else {
            EXPECT_TRUE(player->IsComputer());
            levels.insert(player->GetAILevel());
        }
    }
    EXPECT_EQ(1, people);
    EXPECT_EQ((std::set<int>{0, 1, 2}), levels);
    EXPECT_EQ(4u, colours.size()) << "no two seats share a colour";

    // The setup is kept in the profile's folder and comes back next time.
    EXPECT_TRUE(Vesk::Config::FileExists(
        (game->GetCurrentProfile()->GetDirectory() + "settings/config_custom").CStr(), "yaml"));

    // Back to the menu mid-game, and "Continue" resumes the same board.
    ASSERT_TRUE(SettleUntilThePersonDecides(*session));
    game->FlushSaves();
    const std::string board = Zov::AI::DescribeGame(*session);
    session = nullptr;
    game->RequestMainMenu();
    Frame();
    Frame();
    menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    EXPECT_FALSE(game->GetSession());
    ASSERT_TRUE(Click(menu->GetButton("custom_game")));
    ASSERT_TRUE(menu->GetContinueDialog());
    ASSERT_TRUE(Click(menu->GetContinueDialog()->GetYesButton()));
    session = game->GetSession();
    ASSERT_TRUE(session);
    ASSERT_TRUE(SettleUntilThePersonDecides(*session));
    EXPECT_EQ(board, Zov::AI::DescribeGame(*session));
}

TEST_F(FirstStartTest, ChoosingTheActiveProfileAgainKeepsIt)
{
    auto* scene = dynamic_cast<Zov::ProfileScene*>(game->FindScene(Zov::kProfileSceneTypeName));
    ASSERT_TRUE(scene);
    ASSERT_TRUE(Click(scene->GetNameBox()));
    Type("Ann");
    ASSERT_TRUE(Click(scene->GetConfirmButton()));
    Duv::Profile* ann = game->GetCurrentProfile();
    ASSERT_TRUE(ann);
    const int64_t used = ann->GetUseTime();
    Vesk::RefPtr<Zov::ProfileScene> again(new Zov::ProfileScene());
    game->PushScene(again);
    Frame();
    ASSERT_EQ(Zov::ProfileScene::kModeChoose, again->GetMode());
    const auto row = again->GetList()->GetActiveViews().find(0);
    ASSERT_NE(again->GetList()->GetActiveViews().end(), row);
    ASSERT_TRUE(Click(row->second.Get()));
    ASSERT_EQ(0, again->GetList()->GetSelectedIndex());
    ASSERT_TRUE(Click(again->GetConfirmButton()));
    EXPECT_EQ(ann, game->GetCurrentProfile());
    EXPECT_EQ(used, ann->GetUseTime());
    EXPECT_FALSE(game->FindScene(Zov::kProfileSceneTypeName));
}

}  // namespace
