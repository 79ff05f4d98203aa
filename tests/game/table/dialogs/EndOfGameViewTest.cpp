// The final results: the dialog's height from the number of players (each
// counted once), the rows' order while they count (resigned players below,
// the later resigner first), the winners from the final scores, and the
// continue button answered by a click.
#include <set>

#include "engine/core/Config.h"
#include "framework/app/game/Game.h"
#include "framework/services/social/GameSocialServices.h"
#include "framework/ui/display/ProgressBar.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/session/EndOfGameDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/EndOfGameView.h"
#include "game/table/dialogs/RankPages.h"
#include "game/session/session/RankUpdate.h"
#include "game/session/states/EndOfGame.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "tests/game/table/dialogs/DialogRoutingScene.h"
#include "tests/game/table/widgets/WidgetsFixture.h"
#include "tests/support/ScoreRecorder.h"

namespace {

using Vesk::RefPtr;
using Zov::EndOfGameView;

// The table: its gestures go to the dialogs first.

class EndOfGameViewTest : public widgettest::WidgetsTest {
protected:
    void SetUp() override
    {
        widgettest::WidgetsTest::SetUp();
        game->SetDisplayScale(2.0f);
    }
    // Builds a player with an image whose culture is the starting score. The image is set first
    // because the next line writes through GetImage(). The caller gets a raw pointer, and the
    // fixture's list holds the reference that keeps it valid until the test ends.
    Zov::Player* Make(const char* name, int culture)
    {
        RefPtr<Zov::Player> player(new Zov::Player(nullptr));
        player->SetName(name);
        player->SetImage(new Zov::PlayerImage);
        player->GetImage()->culture = culture;
        players.push_back(player);
        return player;
    }
    // Names the rows in the order the view holds them now, so a test can compare the sorting with
    // a plain list. The call is qualified to take the name from Vesk::Player.
    std::vector<std::string> Order(const EndOfGameView& view) const
    {
        std::vector<std::string> out;
        for (const auto& panel : view.GetPanels()) out.push_back(panel->GetPlayer()->Vesk::Player::GetName().CStr());
        return out;
    }
    // Owns what Make() hands out. Clearing it in the middle of a test would drop the references
    // behind the raw pointers the tests pass to views and models.
    std::vector<RefPtr<Zov::Player>> players;
};

TEST_F(EndOfGameViewTest, TheHeightCountsEveryPlayerOnce)
{
    // The first list given to the view already contains the resigned players, so 3+1 must look
    // like 4+0 (1500, offset 0) and 1+1 like 2+0 (1200, offset 104). Adding the two list sizes
    // would make five players out of 3+1.
    struct Case {
        int seated, resigned;
        float height, offset;
    } cases[] = {{2, 0, 1200, 104}, {4, 0, 1500, 0}, {3, 1, 1500, 0}, {1, 1, 1200, 104}};
    for (const Case& c : cases) {
        std::vector<Zov::Player*> all, resigned;
        for (int i = 0; i < c.seated + c.resigned; ++i) all.push_back(Make("p", 0));
        // The resigned are the tail of the full list: with 3 seated and 1 resigned it is the
        // player at index 3, the same pointer in both lists.
        for (int i = 0; i < c.resigned; ++i) resigned.push_back(all[size_t(c.seated + i)]);
        RefPtr<EndOfGameView> view(new EndOfGameView(all, resigned));
        EXPECT_EQ(c.height, view->GetHeight()) << c.seated << "+" << c.resigned;
        EXPECT_EQ(c.offset, view->GetTopOffset()) << c.seated << "+" << c.resigned;
        EXPECT_EQ(size_t(c.seated + c.resigned), view->GetPanels().size());
    }
}

TEST_F(EndOfGameViewTest, RowsSortByScoreWithTheResignedBelow)
{
    Zov::Player* a = Make("A", 10);
    Zov::Player* b = Make("B", 70);
    Zov::Player* c = Make("C", 40);
    Zov::Player* d = Make("D", 40);
    // The second list is in order of resignation, A first and B after. B holds the highest score,
    // 70, so a sort by score alone would put that row on top and fail below.
    RefPtr<EndOfGameView> view(new EndOfGameView({a, b, c, d}, {a, b}));
    view->Update(16);
    // C and D tie at 40 and stay in the order they were passed in. Under them B, the later to
    // resign, stands above A.
    EXPECT_EQ((std::vector<std::string>{"C", "D", "B", "A"}), Order(*view));
    // 200 frames of 16 ms give the rows 3.2 s to slide into place. They then stand 254 apart, at
    // 0, 254, 508 and 762, in the order just checked.
    for (int i = 0; i < 200; ++i) view->Update(16);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(254.0f * float(i), view->GetPanels()[i]->GetY()) << i;

    const Vesk::String resignText = view->GetPanels()[3]->GetPointsLabel()->GetText();
    // A result of 0 means the text begins with the label's key, so the row of A shows a
    // resignation text in place of points.
    EXPECT_EQ(0, std::string(resignText.CStr()).find("label-resign-age")) << resignText.CStr();
    // A gets 50 points although resigned, to show that a gain neither lifts such a row nor changes
    // its text. D gets the single point that breaks the tie with C.
    view->AddScores({{a, 50}, {d, 1}});
    EXPECT_EQ(-9, view->GetPanels()[3]->GetFinalKey()) << "the first to resign, below everyone";
    EXPECT_EQ(-8, view->GetPanels()[2]->GetFinalKey());
    EXPECT_EQ(resignText, view->GetPanels()[3]->GetPointsLabel()->GetText())
        << "a resigned row keeps its text";
    // Ends the counting, so the rows sort by their final scores: D with 40 + 1 = 41 passes C with
    // 40, while B and A keep their places at the bottom.
    view->FinishScoreCounting();
    view->Update(16);
    EXPECT_EQ((std::vector<std::string>{"D", "C", "B", "A"}), Order(*view)) << "D counted past C";
}

TEST_F(EndOfGameViewTest, WinnersComeFromTheFinalScores)
{
    Zov::Player* a = Make("A", 30);
    Zov::Player* b = Make("B", 30);
    Zov::Player* c = Make("C", 20);
    RefPtr<EndOfGameView> view(new EndOfGameView({a, b, c}, {}));
    view->AddScores({{b, 5}, {c, 15}});
    // Nothing has counted yet: A and B show 30 each, but B and C end on 35.
    // The score's circle grows about its own middle: it stays where it stood in its row.
    auto middle = [](const Duv::Component* c) {
        // The position of a component placed by its centre is already its middle; for others half
        // the size is added. Using the same measure before and after lets the test compare the two
        // even if the highlighting changes how the circle is placed.
        const float x = c->IsByCenter() ? c->GetX() : c->GetX() + c->GetWidth() / 2;
        const float y = c->IsByCenter() ? c->GetY() : c->GetY() + c->GetHeight() / 2;
        return std::pair{x, y};
    };
    // Taken before the highlighting and keyed by name, so the comparison doesn't depend on the
    // order of the rows.
    std::map<std::string, std::pair<float, float>> before;
    for (const auto& panel : view->GetPanels())
        before[panel->GetPlayer()->Vesk::Player::GetName().CStr()] = middle(panel->GetCounter()->GetParent());
    view->HighlightWinners();
    std::map<std::string, bool> flared;
    for (const auto& panel : view->GetPanels()) {
        const std::string name = panel->GetPlayer()->Vesk::Player::GetName().CStr();
        flared[name] = panel->HasFlare();
        EXPECT_EQ(before[name], middle(panel->GetCounter()->GetParent())) << name;
        const Duv::Component* circle = panel->GetCounter()->GetParent();
        // The flare is looked up as a child of the circle's parent, beside the circle and not
        // inside it, and must be there exactly when the panel says it has one.
        EXPECT_EQ(panel->HasFlare(), circle->GetParent()->FindChild("flare") != nullptr) << name << ": lit behind it";
    }
    // B with 30 + 5 and C with 20 + 15 share the win on 35. A is left out, though its 30 equals
    // the score B shows and beats the 20 C shows.
    EXPECT_EQ((std::map<std::string, bool>{{"A", false}, {"B", true}, {"C", true}}), flared);
}

TEST_F(EndOfGameViewTest, TheModelsGainsAddUpOnceAndContinueAnswersByAClick)
{
    RefPtr<dialogtest::RoutingScene> scene = ShowScene(new dialogtest::RoutingScene);
    Zov::DialogPresenter dialogs;
    scene->dialogs = &dialogs;
    Zov::Player* a = Make("A", 30);
    Zov::Player* b = Make("B", 12);
    RefPtr<EndOfGameView> view(new EndOfGameView({a, b}, {}));
    int continued = 0;
    view->SetOnContinue([&] { ++continued; });
    scene->GetRoot()->AddChild(view);
    view->Show();

    Zov::EndOfGameDialog model;
    model.title = "Final events";
    // The gains in the model are running totals, not steps. A goes from 3 to 5 between two
    // refreshes and must end on 30 + 5 = 35; adding each refresh would give 38. The third refresh
    // repeats the same gains and must add nothing.
    model.gains[a] = 3;
    view->Refresh(model);
    model.gains[a] = 5;
    model.gains[b] = 4;
    view->Refresh(model);
    model.resultsShown = true;
    model.continueShown = true;
    model.page = Zov::EndOfGameDialog::ResultsPage;
    view->Refresh(model);
    // Reads the counters' targets, not the numbers on show, because the counting may still be
    // under way at this point.
    std::map<std::string, int> targets;
    for (const auto& panel : view->GetPanels())
        targets[panel->GetPlayer()->Vesk::Player::GetName().CStr()] = panel->GetCounter()->GetTarget();
    EXPECT_EQ((std::map<std::string, int>{{"A", 35}, {"B", 16}}), targets);

    // About 1.3 s of frames before the button is measured and clicked.
    Frames(40, 33);
    // The continue button: centred, at the bottom of the rows' container.
    Duv::Area* button = view->GetContinueButton();
    ASSERT_TRUE(button->IsVisible());
    const Duv::Vec2f at = button->LocalToWorld(button->GetWidth() / 2, button->GetHeight() / 2);
    Click(at.x, at.y);
    EXPECT_EQ(1, continued);
}

// --- the online ranking's pages ------------------------------------------------------------------

class RankPagesTest : public EndOfGameViewTest {
protected:
    // Sets the gained experience to the finish score alone; Opponent() adds the rest. The rank
    // after equals the rank before, so a climb seen in these tests comes from the experience and
    // the limits, not from this field.
    RefPtr<Zov::RankUpdate> Update(int rank, int xp, int finish, std::map<int32_t, int32_t> limits)
    {
        RefPtr<Zov::RankUpdate> update(new Zov::RankUpdate(nullptr, {}));
        update->rankBefore = rank;
        update->rankAfter = rank;
        update->xpBefore = xp;
        update->finishScore = finish;
        update->xpGained = finish;
        update->xpLimits = std::move(limits);
        return update;
    }
    // Adds one opponent's line and its points together, which keeps the gained total equal to the
    // finish score plus all the lines. Call it before StartExperience(), in the order the lines
    // should appear.
    void Opponent(Zov::RankUpdate& update, Zov::Player* player, int points, bool tie)
    {
        update.opponents.push_back({player, points, tie, 3});
        update.xpGained += points;
    }
    // Frames of the page until its wait is over, each step as the dialog's frame runs it.
    void Run(Zov::RankPages& pages, int page, int steps)
    {
        // The wait is read again on each pass, since an update may set a new one. Going 1 ms past
        // it makes each pass end exactly the wait in force.
        for (int i = 0; i < steps; ++i) pages.Update(pages.GetWait() + 1, page);
    }
};

TEST_F(RankPagesTest, TheExperienceLinesComeOneAfterAnotherThenTheButtons)
{
    ShowScene(new dialogtest::RoutingScene);
    Zov::Player* a = Make("A", 30);
    Zov::Player* b = Make("B", 12);
    // The strip and the header are handed to the pages by reference. Declared before them, they
    // are destroyed after them.
    RefPtr<Duv::Component> strip(new Duv::Component);
    strip->SetSize(3 * 2048, 1000);
    RefPtr<Duv::Area> header(new Duv::Area(Duv::kBackgroundNone));
    header->SetSize(1024, 361);
    Zov::RankPages pages(*strip, *header, 1484, 2048);

    RefPtr<Zov::RankUpdate> update = Update(20, 0, 10, {});
    Opponent(*update, a, 6, false);
    Opponent(*update, b, 4, true);
    pages.ShowConnecting(true);
    ASSERT_NE(nullptr, pages.GetConnecting());
    EXPECT_TRUE(pages.GetConnecting()->IsVisible());
    pages.StartExperience(*update, 4, false);
    EXPECT_FALSE(pages.GetConnecting()->IsVisible());
    EXPECT_FLOAT_EQ(1.0f, pages.GetSpeed()) << "rank 20 counts a point a millisecond";

    // No time passes, yet the first line appears at once. Its wait is 10 points at one a
    // millisecond plus a pause of 500, so 510 ms, and the 100 ms given next are too short to bring
    // the second line.
    pages.Update(0, 2);
    EXPECT_EQ(1u, pages.GetLineLabels().size()) << "the finish line first";
    EXPECT_FLOAT_EQ(10 * 1.0f + 500, pages.GetWait());
    EXPECT_EQ(10, pages.GetGainedTarget());
    pages.Update(100, 2);
    EXPECT_EQ(1u, pages.GetLineLabels().size()) << "the next line waits for the count";
    Run(pages, 2, 1);
    EXPECT_EQ(2u, pages.GetLineLabels().size());
    EXPECT_EQ(16, pages.GetGainedTarget());
    Run(pages, 2, 1);
    EXPECT_EQ(3u, pages.GetLineLabels().size());
    EXPECT_EQ(nullptr, pages.GetButton(Zov::RankPages::Page2Continue));
    Run(pages, 2, 1);
    // The target has run 10, 16 and then the last opponent's 4 more. The step after the third line
    // finds no line left: the index turns to -1 and the buttons come.
    EXPECT_EQ(-1, pages.GetLineIndex());
    ASSERT_NE(nullptr, pages.GetButton(Zov::RankPages::Page2Continue));
    ASSERT_NE(nullptr, pages.GetButton(Zov::RankPages::Page2Back));
    for (Zov::Label* points : pages.GetPointLabels())
        EXPECT_EQ('+', points->GetText().CStr()[0]) << "the sign is always plus";

    // Without opponents: the finish line, then the buttons.
    Zov::RankPages alone(*strip, *header, 1484, 2048);
    RefPtr<Zov::RankUpdate> bare = Update(1, 0, 5, {});
    alone.StartExperience(*bare, 4, false);
    Run(alone, 2, 2);
    EXPECT_EQ(1u, alone.GetLineLabels().size());
    EXPECT_NE(nullptr, alone.GetButton(Zov::RankPages::Page2Continue));
}

TEST_F(RankPagesTest, TheBarFillsThresholdByThresholdWithARankUpAtEach)
{
    ShowScene(new dialogtest::RoutingScene);
    RefPtr<Duv::Component> strip(new Duv::Component);
    strip->SetSize(3 * 2048, 1000);
    RefPtr<Duv::Area> header(new Duv::Area(Duv::kBackgroundNone));
    // Each limit is the experience at which its rank is reached. In the first case 150 + 150 = 300
    // passes 200 for rank 6 and meets 300 for rank 7, so reaching a limit exactly counts. In the
    // second the same 300 stops at rank 6, as there is no entry for rank 7.
    struct Case {
        const char* name;
        int rank, xp, gained;
        std::map<int32_t, int32_t> limits;
        int finalRank, flares;
        bool unlock;
    } cases[] = {
        {"two ranks, the last exactly", 5, 150, 150, {{5, 100}, {6, 200}, {7, 300}, {8, 400}}, 7, 2, false},
        {"a missing threshold ends the climb", 5, 150, 150, {{5, 100}, {6, 200}}, 6, 1, false},
        {"rank 10 unlocks", 9, 50, 60, {{9, 0}, {10, 100}, {11, 200}}, 10, 1, true},
        {"rank 11 does not", 10, 150, 60, {{10, 100}, {11, 200}, {12, 300}}, 11, 1, false},
    };
    // All cases share one strip and the flares of earlier cases stay on it, so the expected number
    // adds up: 2, 3, 4 and 5.
    int flares = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zov::RankPages pages(*strip, *header, 1484, 2048);
        RefPtr<Zov::RankUpdate> update = Update(c.rank, c.xp, c.gained, c.limits);
        pages.StartExperience(*update, 4, false);
        pages.BuildRankPage(nullptr);
        ASSERT_NE(nullptr, pages.GetBar());
        EXPECT_EQ(c.xp, pages.GetBar()->GetValue());
        EXPECT_FLOAT_EQ(800, pages.GetWait());
        // The limit of 20 steps turns a count that never ends into a failed assertion instead of a
        // hanging test.
        for (int i = 0; i < 20 && !pages.GetButton(Zov::RankPages::Finish); ++i) Run(pages, 3, 1);
        ASSERT_NE(nullptr, pages.GetButton(Zov::RankPages::Finish)) << "the count ends";
        EXPECT_NE(nullptr, pages.GetButton(Zov::RankPages::Page3Back));
        EXPECT_EQ(c.finalRank, pages.GetCounter()->GetRank());
        EXPECT_EQ(c.flares, pages.GetFlares());
        EXPECT_EQ(c.xp + c.gained, pages.GetTotal()->GetTarget());
        EXPECT_EQ(c.unlock, pages.GetUnlockLabel() != nullptr);
        // Each rank reached lights a flare behind the avatar, on the same page.
        flares += c.flares;
        int shown = 0;
        bool avatarSeen = false;
        // Walks the children in order and checks only the flares this case added. In the second
        // case the sum is 3, so the first two are skipped and the third must come before this
        // page's avatar.
        for (const auto& child : strip->GetChildren()) {
            if (child.Get() == static_cast<Duv::Component*>(pages.GetRankAvatar())) avatarSeen = true;
            if (child->GetName() != Vesk::String("flare")) continue;
            ++shown;
            if (shown > flares - c.flares) {
                EXPECT_FALSE(avatarSeen) << "drawn behind the avatar";
            }
        }
        EXPECT_EQ(flares, shown);
    }
}

TEST_F(RankPagesTest, ThePagesButtonsPressTheStatesButtonsByClick)
{
    RefPtr<dialogtest::RoutingScene> scene = ShowScene(new dialogtest::RoutingScene);
    Zov::DialogPresenter dialogs;
    scene->dialogs = &dialogs;
    Zov::Player* a = Make("A", 30);
    Zov::Player* b = Make("B", 12);
    Zov::EndOfGameDialog model;
    model.title = "Results";
    dialogs.ShowEndOfGameDialog(model, {a, b}, {});
    EndOfGameView* view = dialogs.GetEndOfGameView();
    ASSERT_NE(nullptr, view);
    RefPtr<Zov::RankUpdate> update = Update(3, 0, 10, {{3, 0}, {4, 100}});
    // The source and the sink are set while the results page is still up, before the ranking page
    // asks for the update. The lambda returns a bare pointer; the local reference keeps the update
    // alive.
    view->SetRankSource([&] { return update.Get(); });
    std::vector<int> pressed;
    view->GetRankPages().SetButtonSink([&](int button) { pressed.push_back(button); });
    model.page = Zov::EndOfGameDialog::RankingPage;
    model.connecting = true;
    dialogs.ShowEndOfGameDialog(model, {a, b}, {});
    EXPECT_FALSE(view->GetRankPages().IsStarted()) << "the reply is awaited";
    model.connecting = false;
    dialogs.ShowEndOfGameDialog(model, {a, b}, {});
    EXPECT_TRUE(view->GetRankPages().IsStarted());
    // The gained experience counts in the header's subtitle line, in its middle.
    Duv::AnimNumLabel* gained = view->GetRankPages().GetGainedCounter();
    ASSERT_NE(nullptr, gained);
    EXPECT_FALSE(view->GetSubtitleLabel()->IsVisible());
    EXPECT_FLOAT_EQ(gained->GetParent()->GetWidth() / 2, gained->GetX());
    EXPECT_FLOAT_EQ(view->GetSubtitleLabel()->GetY(), gained->GetY());
    EXPECT_EQ(40, gained->GetRequestedFontSize());
    EXPECT_EQ(Duv::BMLabel::kAlignCentre, gained->GetHAlign());
    EXPECT_EQ(Duv::BMLabel::kAlignMiddle, gained->GetVAlign());
    Frames(80, 33);
    Duv::Area* next = view->GetRankPages().GetButton(Zov::RankPages::Page2Continue);
    ASSERT_NE(nullptr, next);
    const Duv::Vec2f at = next->LocalToWorld(next->GetWidth() / 2, next->GetHeight() / 2);
    Click(at.x, at.y);
    // The page's own continue button must arrive at the sink as the state's RankButton, and only
    // once for one click.
    EXPECT_EQ((std::vector<int>{Zov::GameSession::EndOfGame::RankButton}), pressed);
}

// While the ranking's reply is awaited its sign turns, on and on.
TEST_F(RankPagesTest, TheConnectingSignTurnsUntilTheReplyComes)
{
    RefPtr<dialogtest::RoutingScene> scene = ShowScene(new dialogtest::RoutingScene);
    Zov::DialogPresenter dialogs;
    scene->dialogs = &dialogs;
    Zov::Player* a = Make("A", 30);
    Zov::Player* b = Make("B", 12);
    Zov::EndOfGameDialog model;
    model.title = "Results";
    model.page = Zov::EndOfGameDialog::RankingPage;
    model.connecting = true;
    dialogs.ShowEndOfGameDialog(model, {a, b}, {});
    EndOfGameView* view = dialogs.GetEndOfGameView();
    ASSERT_NE(nullptr, view);
    Duv::Area* sign = view->GetRankPages().GetConnecting();
    ASSERT_NE(nullptr, sign);
    Frames(200, 33);  // past the first turn of four seconds
    std::set<int> angles;
    // Hundredths of the angle are collected over 30 frames, about a second. A sign that had
    // stopped after its first turn would leave a single value in the set.
    for (int i = 0; i < 30; ++i) {
        Frames(1, 33);
        angles.insert(int(sign->GetDisplayed().angle * 100));
    }
    EXPECT_GT(angles.size(), 20u) << "still turning after seven seconds";
    EXPECT_TRUE(sign->IsAnimating());
}

// The new experience total goes to the ranking of every service, by the name
// the server's configuration gives (its own name without one).
TEST_F(RankPagesTest, TheRankPageReportsTheNewTotalOnceToTheRanking)
{
    civtest::Scores scores;
    ASSERT_TRUE(game->GetSocialServices().Register(std::make_unique<civtest::ScoreRecorder>("RankingService", scores)));
    // The table's dialogs pass it on (without a table nothing is reported).
    Zov::DialogPresenter dialogs;
    RefPtr<Duv::Component> strip(new Duv::Component);
    strip->SetSize(3 * 2048, 1000);
    RefPtr<Duv::Area> header(new Duv::Area(Duv::kBackgroundNone));
    Zov::RankPages pages(*strip, *header, 1484, 2048);
    RefPtr<Zov::RankUpdate> update = Update(5, 150, 70, {{5, 100}, {6, 200}});
    pages.StartExperience(*update, 4, false);
    pages.BuildRankPage(nullptr);
    // The page is built a second time on purpose: the total of 220 must still be reported only
    // once.
    pages.BuildRankPage(nullptr);
    const std::string board = Zov::RankLeaderboardName(game->GetConfig()).CStr();
    EXPECT_EQ((std::vector<std::pair<std::string, int64_t>>{{board, 220}}), scores) << "old 150 + gained 70, once";

    RefPtr<Vesk::Config> config(new Vesk::ConfigMapping);
    // A null configuration and one without the key both give the built-in name; only a
    // "leaderboard" entry replaces it.
    EXPECT_EQ(Vesk::String("ZOVOnlineRank"), Zov::RankLeaderboardName(nullptr));
    EXPECT_EQ(Vesk::String("ZOVOnlineRank"), Zov::RankLeaderboardName(config));
    config->SetString("leaderboard", Vesk::String("SeasonRank"));
    EXPECT_EQ(Vesk::String("SeasonRank"), Zov::RankLeaderboardName(config));
}

}  // namespace
