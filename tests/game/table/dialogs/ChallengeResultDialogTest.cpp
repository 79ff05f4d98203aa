// The outcome of a challenge game: a loss encourages and shows no record, a
// tie is a victory, a record line only for a positive best (the earlier one
// when it was higher), its explanation by the number of players; the
// presenter recognises the end-of-game state's model.
#include "game/session/session/InfoDialog.h"
#include "game/table/dialogs/ChallengeResultDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/widgets/Label.h"
#include "tests/framework/ui/UITestSupport.h"

namespace {

using Vesk::RefPtr;
using namespace Zov;

class ChallengeResultDialogTest : public uitest::UITest {};

Duv::Component* Child(Duv::Component& parent, const char* name)
{
    for (const auto& child : parent.GetChildren())
        if (child->GetName() == Vesk::String(name)) return child.Get();
    return nullptr;
}

TEST_F(ChallengeResultDialogTest, TheLinesByOutcomeAndRecord)
{
    struct Case {
        const char* name;
        int dominance, previous, players;
        bool box, betterLuck, best;
        const char* explain;
    } cases[] = {
        {"a loss", -1, -1, 2, false, true, false, nullptr},
        {"a tie is a victory", 0, -1, 2, true, false, false, nullptr},
        {"a first record", 4, -1, 2, true, false, true, "chresult_dominance_explain"},
        {"below an earlier record", 2, 7, 3, true, false, true, "chresult_dominance_explain_moreplayers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<BasicInfoDialog> dialog(new BasicInfoDialog("", 1400, 1000));
        FillChallengeResultDialog(*dialog, "FIRST_STEPS", c.dominance, c.previous, c.players, 0);
        EXPECT_EQ(Child(*dialog, "dominance_box") != nullptr, c.box);
        EXPECT_EQ(Child(*dialog, "better_luck") != nullptr, c.betterLuck);
        EXPECT_EQ(Child(*dialog, "best") != nullptr, c.best);
        auto* explain = static_cast<Label*>(Child(*dialog, "explain"));
        ASSERT_EQ(explain != nullptr, c.explain != nullptr);
        if (explain) EXPECT_EQ(std::string(explain->GetText().CStr()), c.explain);
    }
}

TEST_F(ChallengeResultDialogTest, ThePresenterFillsTheEndOfGamesModel)
{
    DialogPresenter dialogs;
    RefPtr<Duv::Area> root(new Duv::Area);
    dialogs.SetRoot(root.Get());
    RefPtr<InfoDialog> model(new InfoDialog(InfoDialog::Basic));
    model->width = 1400;
    model->height = 1000;
    model->title = "FIRST_STEPS";
    model->numbers = {0, 3, -1, 2};
    dialogs.ShowInfoDialog(*model);
    BasicInfoDialog* shown = dialogs.FindInfoDialog(*model);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(Child(*shown, "dominance_box"));
    auto* name = static_cast<Label*>(Child(*Child(*shown, "title_plate"), "challenge_name"));
    ASSERT_TRUE(name);
    EXPECT_EQ(std::string(name->GetText().CStr()), "sc-FIRST_STEPS-name");
}

}  // namespace
