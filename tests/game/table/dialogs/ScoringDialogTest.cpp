// A card's culture changes shown row by row: the first after 500 ms, each
// next one after the previous change's count (100 ms a point) and 500 ms,
// the counters starting from the culture before the change and counting
// to the culture after it; the presenter shows the rows, never the
// session's text lines with the players' names.
#include "framework/ui/display/ProgressBar.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/session/InfoDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "engine/app/text/Text.h"
#include "engine/core/NameTables.h"
#include "game/table/dialogs/ScoringDialog.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "tests/framework/ui/UITestSupport.h"
#include "tests/game/YamlCards.h"

namespace {

using Vesk::RefPtr;
using namespace Zov;

class ScoringDialogTest : public uitest::UITest {
protected:
    RefPtr<Player> Seat(int culture)
    {
        RefPtr<Player> player(new Player(nullptr));
        player->SetImage(new PlayerImage);
        player->GetImage()->culture = culture;
        return player;
    }
    gametest::YamlCards cards;
};

TEST_F(ScoringDialogTest, RowsRevealOneAfterAnotherAndCountTheirChange)
{
    RefPtr<Player> a = Seat(13), b = Seat(4);
    RefPtr<ScoringDialog> dialog(new ScoringDialog(
        nullptr, cards.Military("{id: IMPACT, age: 2, type: E}"), {{a.Get(), 3}, {b.Get(), -2}}, true));
    ASSERT_EQ(dialog->GetRowCount(), 2);
    EXPECT_EQ(dialog->GetCultureCounter(0)->GetTarget(), 10) << "before the change";
    EXPECT_EQ(dialog->GetCultureCounter(1)->GetTarget(), 6);
    struct Step {
        float ms;
        int revealed;
    } steps[] = {{499, 0}, {2, 0}, {1, 1}, {799, 1}, {2, 1}, {1, 2}, {5000, 2}};
    for (const Step& s : steps) {
        dialog->Update(s.ms);
        EXPECT_EQ(dialog->GetRevealedCount(), s.revealed) << "after " << s.ms;
    }
    EXPECT_TRUE(dialog->GetChangeLabel(0)->IsVisible());
    EXPECT_EQ(dialog->GetCultureCounter(0)->GetTarget(), 13) << "counted to the culture after it";
    EXPECT_EQ(dialog->GetCultureCounter(1)->GetTarget(), 4);
}

// A row: the player's avatar with his name, the counter, the symbol centred
// just right of it, the change after the symbol, all in the light ink; the
// OK in the middle of the bottom edge.
TEST_F(ScoringDialogTest, ARowShowsThePlayerAndItsNumbersAroundTheSymbolAndTheOkStandsInTheMiddle)
{
    RefPtr<Player> a = Seat(13);
    a->Vesk::Player::SetName(Vesk::String("Ann"));
    RefPtr<ScoringDialog> dialog(
        new ScoringDialog(nullptr, cards.Military("{id: IMPACT, age: 2, type: E}"), {{a.Get(), 3}}, true));
    auto* avatar = dynamic_cast<Avatar*>(dialog->FindChild("avatar"));
    ASSERT_TRUE(avatar);
    EXPECT_NE(std::string::npos, std::string(avatar->GetNameText().CStr()).find("Ann")) << "bound to the player";
    Duv::AnimNumLabel* counter = dialog->GetCultureCounter(0);
    Duv::AnimNumLabel* change = dialog->GetChangeLabel(0);
    Duv::Component* symbol = dialog->FindChild("symbol");
    ASSERT_TRUE(counter && change && symbol);
    ASSERT_TRUE(symbol->IsByCenter());
    EXPECT_NEAR(counter->GetX() + counter->GetWidth() + 20, symbol->GetX(), 0.5f);
    EXPECT_NEAR(symbol->GetX() + symbol->GetWidth() / 2 + 20, change->GetX(), 0.5f);
    for (Duv::AnimNumLabel* number : {counter, change})
        EXPECT_EQ(Vesk::MakeColor(255, 244, 222, 255), number->GetTextObject().GetColour());
    Duv::Area* ok = dialog->GetOkButton();
    ASSERT_TRUE(ok);
    ASSERT_TRUE(ok->IsByCenter());
    EXPECT_NEAR(dialog->GetWidth() / 2, ok->GetX(), 0.5f);
}

TEST_F(ScoringDialogTest, ThePresenterShowsRowsAndNoNames)
{
    DialogPresenter dialogs;
    RefPtr<Duv::Area> root(new Duv::Area);
    dialogs.SetRoot(root.Get());
    RefPtr<Player> a = Seat(5);
    RefPtr<InfoDialog> model(new InfoDialog(InfoDialog::Scoring));
    model->militaryCards = {cards.Military("{id: IMPACT, age: 2, type: E}")};
    model->players = {a.Get()};
    model->numbers = {2};
    model->lines = {"<img src='x.png'/>: +2"};
    dialogs.ShowInfoDialog(*model);
    auto* shown = dynamic_cast<ScoringDialog*>(dialogs.FindInfoDialog(*model));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetRowCount(), 1);
    EXPECT_TRUE(shown->GetTextLabel() == nullptr || shown->GetTextLabel()->GetText().IsEmpty());
}

}  // namespace

namespace {

// RED_CROSS's culture shared by the stages each player built, round the
// table from its owner; the owner has the stages nobody else built (the
// texts without the game's tables: the key and its numbers).
TEST_F(ScoringDialogTest, RedCrossListsTheStagesEachPlayerBuiltFromTheOwnerRoundTheTable)
{
    const CardDefinition* redCross =
        cards.Civil("{id: RED_CROSS, statId: 89, age: 3, type: W, wonder_cost: [3, 3, 3, 3], "
                    "effect: {generic_effects: [2]}}");
    RefPtr<Player> a = Seat(5), owner = Seat(7), c = Seat(2);
    struct Case {
        int othersStages;
        std::vector<std::string> lines;
    } cases[] = {
        {1, {"desc-score-player-redcross 6 3", "desc-score-player-redcross 2 1"}},
        {0, {"desc-score-player-redcross 8 4"}},
    };
    for (const Case& k : cases) {
        a->GetImage()->redCrossUses = k.othersStages;
        RefPtr<ScoringDialog> dialog(new ScoringDialog(redCross, nullptr, {{owner.Get(), 4}}, true));
        dialog->AddRedCrossBreakdown(redCross, owner.Get(), {a.Get(), owner.Get(), c.Get()});
        ASSERT_TRUE(dialog->GetBreakdownLabel());
        const std::string text = dialog->GetBreakdownLabel()->GetText().CStr();
        size_t at = 0;
        for (const std::string& line : k.lines) {
            const size_t found = text.find(line, at);
            EXPECT_NE(std::string::npos, found) << line << " in order in: " << text;
            at = found == std::string::npos ? at : found;
        }
    }
    const CardDefinition* pyramids = cards.Civil("{id: PYRAMIDS, age: 0, type: W, wonder_cost: [2]}");
    RefPtr<ScoringDialog> other(new ScoringDialog(pyramids, nullptr, {{owner.Get(), 1}}, true));
    other->AddRedCrossBreakdown(pyramids, owner.Get(), {owner.Get()});
    EXPECT_FALSE(other->GetBreakdownLabel()) << "nothing for any other wonder";
}

}  // namespace
