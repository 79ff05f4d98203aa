// The final results: the dialog's height from the number of players (each
// counted once), the rows' order while they count (resigned players below,
// the later resigner first), the winners from the final scores, and the
// continue button answered by a click.
#include "framework/ui/display/ProgressBar.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/session/EndOfGameDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/EndOfGameView.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;
using Zov::EndOfGameView;

// The table: its gestures go to the dialogs first.
class RoutingScene : public shelltest::TestScene {
public:
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override
    {
        return dialogs && dialogs->OnGesture(dynamic_cast<Duv::Component*>(sender), event);
    }
    Zov::DialogPresenter* dialogs = nullptr;
};

class EndOfGameViewTest : public widgettest::WidgetsTest {
protected:
    void SetUp() override
    {
        widgettest::WidgetsTest::SetUp();
        game->SetDisplayScale(2.0f);
    }
    Zov::Player* Make(const char* name, int culture)
    {
        RefPtr<Zov::Player> player(new Zov::Player(nullptr));
        player->SetName(name);
        player->SetImage(new Zov::PlayerImage);
        player->GetImage()->culture = culture;
        players.push_back(player);
        return player;
    }
    std::vector<std::string> Order(const EndOfGameView& view) const
    {
        std::vector<std::string> out;
        for (const auto& panel : view.GetPanels()) out.push_back(panel->GetPlayer()->Vesk::Player::GetName().CStr());
        return out;
    }
    std::vector<RefPtr<Zov::Player>> players;
};

TEST_F(EndOfGameViewTest, TheHeightCountsEveryPlayerOnce)
{
    struct Case {
        int seated, resigned;
        float height, offset;
    } cases[] = {{2, 0, 1200, 104}, {4, 0, 1500, 0}, {3, 1, 1500, 0}, {1, 1, 1200, 104}};
    for (const Case& c : cases) {
        std::vector<Zov::Player*> all, resigned;
        for (int i = 0; i < c.seated + c.resigned; ++i) all.push_back(Make("p", 0));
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
    RefPtr<EndOfGameView> view(new EndOfGameView({a, b, c, d}, {a, b}));
    view->Update(16);
    EXPECT_EQ((std::vector<std::string>{"C", "D", "B", "A"}), Order(*view));
    for (int i = 0; i < 200; ++i) view->Update(16);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(254.0f * float(i), view->GetPanels()[i]->GetY()) << i;

    view->AddScores({{a, 50}, {d, 1}});
    EXPECT_EQ(-9, view->GetPanels()[3]->GetFinalKey()) << "the first to resign, below everyone";
    EXPECT_EQ(-8, view->GetPanels()[2]->GetFinalKey());
    EXPECT_EQ(Vesk::String("label-resign-age"), view->GetPanels()[3]->GetPointsLabel()->GetText())
        << "a resigned row keeps its text";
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
    view->HighlightWinners();
    std::map<std::string, bool> flared;
    for (const auto& panel : view->GetPanels()) flared[panel->GetPlayer()->Vesk::Player::GetName().CStr()] = panel->HasFlare();
    EXPECT_EQ((std::map<std::string, bool>{{"A", false}, {"B", true}, {"C", true}}), flared);
}

TEST_F(EndOfGameViewTest, TheModelsGainsAddUpOnceAndContinueAnswersByAClick)
{
    RefPtr<RoutingScene> scene = ShowScene(new RoutingScene);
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
    model.gains[a] = 3;
    view->Refresh(model);
    model.gains[a] = 5;
    model.gains[b] = 4;
    view->Refresh(model);
    model.resultsShown = true;
    model.continueShown = true;
    model.page = Zov::EndOfGameDialog::ResultsPage;
    view->Refresh(model);
    std::map<std::string, int> targets;
    for (const auto& panel : view->GetPanels())
        targets[panel->GetPlayer()->Vesk::Player::GetName().CStr()] = panel->GetCounter()->GetTarget();
    EXPECT_EQ((std::map<std::string, int>{{"A", 35}, {"B", 16}}), targets);

    Frames(40, 33);
    // The continue button: centred, at the bottom of the rows' container.
    Duv::Area* button = view->GetContinueButton();
    ASSERT_TRUE(button->IsVisible());
    const Duv::Vec2f at = button->LocalToWorld(button->GetWidth() / 2, button->GetHeight() / 2);
    Click(at.x, at.y);
    EXPECT_EQ(1, continued);
}

}  // namespace
