// The board views on the real table scene: their hover hints and hotkeys go
// to the table's hotkey manager, the game's user-interface scale reaches the
// card row, the card detail and the players overview, and the surface's
// shape reaches the overview.
#include <cmath>

#include "engine/app/screen/VirtualScreen.h"
#include "framework/ui/core/Label.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardTexts.h"
#include "game/rules/image/PlayerImage.h"
#include "game/table/input/ControlArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/widgets/ZoomArea.h"
#include "game/tablemodel/CardRowModel.h"
#include "game/table/views/detail/CardDetailArea.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/hands/HandManager.h"
#include "game/table/views/panels/PlayerOverview.h"
#include "game/table/views/panels/PlayersOverview.h"
#include "game/table/views/row/CardRow.h"
#include "tests/game/session/GameSessionFixture.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

using scenetest::GameSceneTest;

// The "tooltips" table as its keys: a hint names the keys it is made of.
class KeyTexts : public Zov::CardTextSource {
public:
    bool HasTable(const char* table) override { return std::string(table) == "tooltips"; }
    Vesk::String Lookup(const char* table, const Vesk::String& key) override { return Text(table, key); }
    Vesk::String GetString(const char* table, const Vesk::String& key, int, const Vesk::String&) override
    {
        return Text(table, key);
    }

private:
    static Vesk::String Text(const char* table, const Vesk::String& key)
    {
        return std::string(table) == "tooltips" ? key : Vesk::String("");
    }
};

class TableViewsTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        m_previousTexts = Zov::GetCardTextSource();
        Zov::SetCardTextSource(&m_texts);
    }
    void TearDown() override
    {
        GameSceneTest::TearDown();
        Zov::SetCardTextSource(m_previousTexts);
    }
    Zov::CardDetailArea* Detail() const { return scene->GetViewDetail(); }
    void StartOnBoardViews(int players = 3)
    {
        host.boardViews = true;
        StartGame(players);
        Answers answers;
        ASSERT_TRUE(RunUntilPersonActs(answers));
        Frame(0);
    }
private:
    KeyTexts m_texts;
    Zov::CardTextSource* m_previousTexts = nullptr;
};

// Row cards, hand cards and the detail's arrows are the table's hover and
// keyboard targets: each names itself, with what a click does when it may.
TEST_F(TableViewsTest, RowAndHandCardsAndTheDetailsArrowsTellWhatTheyAreAndTheKeysPageTheDetail)
{
    UseShippedHotkeys();
    ASSERT_NO_FATAL_FAILURE(StartOnBoardViews());
    Zov::CardRow* row = scene->GetViewCardRow();
    ASSERT_TRUE(row);
    // The first card the person may take says so; one he may not does not.
    const Zov::PlayerImage& image = *Person()->GetImage();
    int takable = -1, out = -1;
    for (int i = 0; i < Zov::CardRow::kSlots; ++i) {
        auto* card = dynamic_cast<Zov::CivilCard*>(row->GetCardAt(i));
        if (!card) continue;
        if (image.CanTakeCardAt(card->GetDefinition(), i)) {
            if (takable < 0) takable = i;
        } else if (out < 0) {
            out = i;
        }
    }
    ASSERT_GE(takable, 0);
    const std::string take = "\n[tooltip_card_action_take]";
    auto* first = dynamic_cast<Zov::CivilCard*>(row->GetCardAt(takable));
    std::string text = HintOf(first);
    EXPECT_EQ(0u, text.find(first->GetTooltip().CStr())) << text;
    EXPECT_NE(std::string::npos, text.find(take)) << text;
    if (out >= 0) {
        text = HintOf(row->GetCardAt(out));
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(std::string::npos, text.find(take)) << "a card beyond his actions: " << text;
    }

    // A card taken reaches the hand, whose cards tell what they are too.
    Post(new Zov::EventTakeCard(Person(), first->GetDefinition(), takable));
    Frames(30, 33);
    Zov::HandManager* hands = scene->GetViewParts(Person())->GetHands();
    ASSERT_GT(hands->GetCivilCardCount(), 0);
    auto* held = dynamic_cast<Zov::CivilCard*>(hands->GetCivilCard(0));
    ASSERT_TRUE(held);
    text = HintOf(held);
    EXPECT_EQ(0u, text.find(held->GetTooltip().CStr())) << text;

    // The detail's arrows: hints of their own, and the keys "prev" and "next" tap them.
    int opened = 0;
    while (opened < Zov::CardRow::kSlots && !row->GetCardAt(opened)) ++opened;
    ASSERT_LT(opened, 10);
    ClickOn(row->GetCardAt(opened));
    Frames(12, 33);
    ASSERT_TRUE(Detail() && Detail()->IsShown());
    ASSERT_EQ(opened, Detail()->GetCardIndex());
    ASSERT_TRUE(Detail()->GetNextArrow()->IsVisible());
    EXPECT_EQ(0u, HintOf(Detail()->GetNextArrow()).find("tooltip_next_card"));
    Duv::HotkeyBinding* next = shipped->FindBinding(Vesk::String("next"));
    ASSERT_TRUE(next);
    EXPECT_EQ(Detail()->GetNextArrow(), next->tapComponent.Get());
    Duv::Component* shown = Detail()->GetSourceCard();
    shipped->TriggerHotkey(*next);
    Frames(12, 33);
    EXPECT_NE(shown, Detail()->GetSourceCard()) << "the key turned the page";
    EXPECT_LT(opened, Detail()->GetCardIndex());
    shipped->TriggerHotkey(*shipped->FindBinding(Vesk::String("prev")));
    Frames(12, 33);
    EXPECT_EQ(opened, Detail()->GetCardIndex());
}

// Undo and end turn close what stands over the table but the zoom, which
// stays open on the board the step changes.
TEST_F(TableViewsTest, UndoKeepsTheZoomOpenOnTheBoardItChanges)
{
    ASSERT_NO_FATAL_FAILURE(StartOnBoardViews());
    const Zov::CardInstance* taken = nullptr;
    for (int i = 0; i < Zov::CardRowModel::kSlotCount && !taken; ++i) {
        const Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
        if (card && Person()->GetImage()->CanTakeCardAt(card->GetCivil(), i)) {
            Post(new Zov::EventTakeCard(Person(), card->GetCivil(), i));
            taken = card;
        }
    }
    ASSERT_TRUE(taken);
    Frames(10, 33);
    scene->OpenZoom(Person(), Zov::kZoomBuildings);
    Frames(10, 33);
    ASSERT_TRUE(scene->IsZoomOpen());
    Zov::InGameControlArea* controls = scene->GetControlArea();
    ASSERT_TRUE(controls && controls->IsButtonEnabled(Zov::InGameControlArea::Undo));
    ClickOn(controls->GetButton(Zov::InGameControlArea::Undo));
    Step();
    Frames(10, 33);
    EXPECT_TRUE(scene->IsZoomOpen()) << "the zoom stays";
    bool back = false;
    for (int i = 0; i < Zov::CardRowModel::kSlotCount; ++i) back = back || Table().GetCardRow().GetCardAt(i) == taken;
    EXPECT_TRUE(back) << "the take was undone";
}

// The game's user-interface scale is half its display scale: at the default
// display scale of 1 the card row stands 85 times the damped scale from the
// top, the detail's card is scaled by the square root of the scale and the
// overview's panels by the damped scale.
class UiScaleTableTest : public TableViewsTest, public ::testing::WithParamInterface<float> {};

TEST_P(UiScaleTableTest, TheUserInterfaceScaleReachesTheRowTheDetailAndTheOverviewsPanels)
{
    game->SetDisplayScale(GetParam());
    const float ui = GetParam() * 0.5f, damped = 1 - (1 - ui) / 1.5f;
    ASSERT_NO_FATAL_FAILURE(StartOnBoardViews());
    Zov::CardRow* row = scene->GetViewCardRow();
    ASSERT_TRUE(row);
    EXPECT_NEAR(85 * damped, row->GetY(), 0.01f);

    ClickOn(row->GetCardAt(0));
    Frames(12, 33);
    ASSERT_TRUE(Detail() && Detail()->GetCopy());
    EXPECT_NEAR(2.4f * std::sqrt(ui), Detail()->GetCopy()->GetScaleX(), 0.001f) << "a 4:3 table";
    Frame(0);
    Click(30, 1500);  // beside the card: the detail closes
    Frames(12, 33);

    Zov::PlayersOverview* overview = scene->GetViewOverview();
    ASSERT_TRUE(overview && !overview->GetPanels().empty());
    scene->TogglePlayersOverview();
    Frames(15, 33);
    EXPECT_NEAR(damped, overview->GetPanels().front()->GetScaleX(), 0.001f);
}

// The program's default display scale (user-interface scale 0.5) and the design layout's.
INSTANTIATE_TEST_SUITE_P(DisplayScales, UiScaleTableTest, ::testing::Values(1.0f, 2.0f));

// On a surface at least 1.8 times as wide as high the overview's avatars
// stand closer together.
class ExtraWideTableTest : public TableViewsTest {
protected:
    void BeforeGame() override
    {
        Vesk::VirtualScreen::SetSizeSource([] { return Vesk::ScreenSize{2560, 1080, 2560, 1080}; });
    }
};

TEST_F(ExtraWideTableTest, TheOverviewsAvatarsStandCloserTogether)
{
    ASSERT_NO_FATAL_FAILURE(StartOnBoardViews());
    Zov::PlayersOverview* overview = scene->GetViewOverview();
    ASSERT_TRUE(overview);
    EXPECT_NEAR((3 * 228 - 20) * overview->GetScale(), overview->GetBody()->GetHeight(), 0.01f);
}

TEST_F(TableViewsTest, OnANormalSurfaceTheOverviewsAvatarsKeepTheirGap)
{
    ASSERT_NO_FATAL_FAILURE(StartOnBoardViews());
    Zov::PlayersOverview* overview = scene->GetViewOverview();
    ASSERT_TRUE(overview);
    EXPECT_NEAR((3 * 228 - 49) * overview->GetScale(), overview->GetBody()->GetHeight(), 0.01f);
}

}  // namespace
