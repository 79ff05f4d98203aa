// The outcome of a challenge game: a loss encourages and shows no record, a
// tie is a victory, a record line only for a positive best (the earlier one
// when it was higher), its explanation by the number of players; the
// presenter recognises the end-of-game state's model.
#include "game/session/session/InfoDialog.h"
#include "game/table/dialogs/ChallengeResultDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/widgets/Label.h"
#include "game/rules/player/Player.h"
#include "tests/framework/ui/UITestSupport.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;
using namespace Zov;

// These tests load no strings, so a text looked up by key comes back as the key itself; that is
// what the label comparisons rely on.
class ChallengeResultDialogTest : public uitest::UITest {};

// Looks at direct children only and returns the first match or null, so something nested, such as
// the name on the title plate, takes two calls. The pointer is borrowed from the parent.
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
        // A dominance below 0 is a loss, and a previous of -1 means no earlier record. The best is
        // the higher of the two: 4 and -1 give 4, 2 and 7 give 7, and both show the line; 0 and -1
        // give 0, which does not.
        int dominance, previous, players;
        bool box, betterLuck, best;
        // Null where no explanation is expected. With 2 players the plain key is used, with 3 the
        // one for more players.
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
        // The cast keeps a null as null, so the check on the next line can still tell that the
        // label is missing.
        auto* explain = static_cast<Label*>(Child(*dialog, "explain"));
        ASSERT_EQ(explain != nullptr, c.explain != nullptr);
        if (explain) { EXPECT_EQ(std::string(explain->GetText().CStr()), c.explain); }
    }
}

TEST_F(ChallengeResultDialogTest, ThePresenterFillsTheEndOfGamesModel)
{
    DialogPresenter dialogs;
    RefPtr<Duv::Area> root(new Duv::Area);
    dialogs.SetRoot(root.Get());
    // A Basic model, not a kind of its own, so the presenter has to know this outcome by what the
    // model holds.
    RefPtr<InfoDialog> model(new InfoDialog(InfoDialog::Basic));
    model->width = 1400;
    model->height = 1000;
    // The challenge's id, not a text to show: the name label builds its key sc-FIRST_STEPS-name
    // from it.
    model->title = "FIRST_STEPS";
    // The last three are dominance, earlier record and players, in the order
    // FillChallengeResultDialog takes them; 3 is a victory, hence the dominance box.
    model->numbers = {0, 3, -1, 2};
    dialogs.ShowInfoDialog(*model);
    Dialog* shown = dialogs.FindInfoDialog(*model);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(Child(*shown, "dominance_box"));
    auto* plate = static_cast<Duv::Area*>(Child(*shown, "title_plate"));
    ASSERT_TRUE(plate);
    auto* name = static_cast<Label*>(Child(*plate, "challenge_name"));
    ASSERT_TRUE(name);
    EXPECT_EQ(std::string(name->GetText().CStr()), "sc-FIRST_STEPS-name");
    // The name's middle a third down the plate, on its upper band.
    EXPECT_FLOAT_EQ(plate->GetHeight() / 3, name->GetY() + name->GetHeight() / 2);
    // Without this the check above would place only the label's box, not the text inside it.
    EXPECT_EQ(Duv::BMLabel::kAlignMiddle, name->GetVAlign());
    // The slot, the plate and the dominance box stretch in their middles only.
    struct Picture {
        Duv::Component* area;
        // The two splits as fractions of the picture's width; what lies outside them keeps its
        // shape. All three pairs are even about 0.5: the slot stretches the middle 4%, the plate
        // 22%, the box 1%.
        float u0, u1;
    } pictures[] = {{Child(*shown, "title_slot"), 0.48f, 0.52f},
                    {plate, 0.39f, 0.61f},
                    {Child(*shown, "dominance_box"), 0.495f, 0.505f}};
    for (const Picture& p : pictures) {
        auto* area = static_cast<Duv::Area*>(p.area);
        ASSERT_TRUE(area);
        SCOPED_TRACE(area->GetName().CStr());
        EXPECT_EQ(Duv::kBackgroundThreePatch, area->GetKind());
        EXPECT_FLOAT_EQ(p.u0, area->GetSplitU0());
        EXPECT_FLOAT_EQ(p.u1, area->GetSplitU1());
    }
}

// The challenges' definitions of a card set, as the tests need them.
class FixtureDefinitions : public ChallengeDefinitions {
public:
    // Registers itself for the whole program by plain pointer, so it must live as long as dialogs
    // are being filled. The destructor takes it out again, and later tests do not find a dead
    // object.
    FixtureDefinitions() { SetChallengeDefinitions(this); }
    ~FixtureDefinitions() override { SetChallengeDefinitions(nullptr); }
    // Knows one challenge in one set. For anything else it returns false and leaves out as it was.
    bool FindBackground(int set, const Vesk::String& id, Vesk::String& out) const override
    {
        if (set != 2 || id != Vesk::String("FIRST_STEPS")) return false;
        out = background;
        return true;
    }
    Vesk::RefPtr<Duv::Component> MakeCard(int set, const Vesk::String& id) const override
    {
        if (set != 2 || id != Vesk::String("FIRST_STEPS")) return nullptr;
        // A bare area without a picture. The test below works with the same 300 by 400, so change
        // the size in both places.
        Vesk::RefPtr<Duv::Area> card(new Duv::Area(Duv::kBackgroundNone));
        card->SetSize(300, 400);
        return card;
    }
    Vesk::String background{"gods"};
};

TEST_F(ChallengeResultDialogTest, TheChallengesPicturesByOutcome)
{
    // The background is a name, not a path. Most of the path is fixed, but gods maps to the
    // classic picture while desert keeps its own name.
    EXPECT_EQ(Vesk::String("scenarios/UI_imgs/challenge_bg_classic.jpg"), ChallengeBackgroundImage("gods"));
    EXPECT_EQ(Vesk::String("scenarios/UI_imgs/challenge_bg_desert.jpg"), ChallengeBackgroundImage("desert"));
    FixtureDefinitions definitions;
    struct Case {
        const char* name;
        int dominance, set;
        // A loss keeps the card but dims it and has no background. In set 0 the definitions know
        // nothing, so even a victory shows none of the three.
        bool background, card, dimmed;
    } cases[] = {
        {"a victory", 3, 2, true, true, false},
        {"a loss", -1, 2, false, true, true},
        {"a set without the challenge", 3, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<BasicInfoDialog> dialog(new BasicInfoDialog("", 1400, 1000));
        FillChallengeResultDialog(*dialog, "FIRST_STEPS", c.dominance, -1, 2, c.set);
        Duv::Component* background = Child(*dialog, "background");
        EXPECT_EQ(c.background, background != nullptr);
        if (background) { EXPECT_EQ(background, dialog->GetChildren().front().Get()) << "under everything"; }
        Duv::Component* card = Child(*dialog, "challenge_card");
        ASSERT_EQ(c.card, card != nullptr);
        Duv::Component* dim = Child(*dialog, "card_dim");
        EXPECT_EQ(c.dimmed, dim != nullptr);
        if (!card) continue;
        EXPECT_FLOAT_EQ(0.7f, card->GetScaleX());
        // At 0.7 the card is 210 wide, so half of it is 105 and its x has to be 595 to put the
        // middle at 700.
        EXPECT_FLOAT_EQ(1400 / 2.0f, card->GetX() + 300 * 0.7f / 2) << "centred";
        Duv::Component* plate = Child(*dialog, "title_plate");
        ASSERT_NE(nullptr, plate);
        EXPECT_FLOAT_EQ(plate->GetY() + plate->GetHeight(), card->GetY()) << "under the title plate";
        // The message follows the card.
        Duv::Component* message = Child(*dialog, "message");
        ASSERT_NE(nullptr, message);
        // The card ends 280 below its top, 400 at 0.7. The message's middle is compared, so its
        // box may begin a little higher.
        EXPECT_GT(message->GetY() + message->GetHeight() / 2, card->GetY() + 400 * 0.7f);
        if (dim) { EXPECT_FLOAT_EQ(card->GetY(), dim->GetY()); }
    }
}

}  // namespace

namespace {

// Needs the widgets fixture for its string table and scene, since the text itself is under test
// here and not just its key.
class ChallengeLossTextTest : public widgettest::WidgetsTest {};

// The end-of-game state's model names the player at this machine, whom the
// loss's text may name beside the number of civilizations.
TEST_F(ChallengeLossTextTest, TheLossNamesThePlayerAtThisMachine)
{
    // The test's own wording, with [p] for the player and [n] for the number, so the checks do not
    // hang on the game's real text.
    CommonStrings("chresult_loss_sorry: \"[p], one of the other [n] did better.\"\n");
    RefPtr<shelltest::TestScene> scene = ShowScene();
    DialogPresenter dialogs;
    dialogs.SetRoot(scene->GetRoot());
    RefPtr<Player> player(new Player(nullptr));
    // Markup in the name shows whether it is escaped: it must come out as &lt;b&gt; and not turn
    // the label's text bold.
    player->SetName("<b>Bo</b>");
    RefPtr<InfoDialog> model(new InfoDialog(InfoDialog::Basic));
    model->width = 1400;
    model->height = 1000;
    model->title = "FIRST_STEPS";
    // The dominance of -1 picks the loss's text, and the 3 goes in for [n] as it stands.
    model->numbers = {0, -1, -1, 3};
    model->players = {player.Get()};
    dialogs.ShowInfoDialog(*model);
    Dialog* shown = dialogs.FindInfoDialog(*model);
    ASSERT_TRUE(shown);
    auto* message = static_cast<Label*>(Child(*shown, "message"));
    ASSERT_TRUE(message);
    const std::string text = message->GetText().CStr();
    EXPECT_NE(std::string::npos, text.find("&lt;b&gt;Bo&lt;/b&gt;")) << "his name, as text: " << text;
    EXPECT_NE(std::string::npos, text.find(", one of the other 3 did better.")) << text;
    // Taken down while the model, the player and the scene are all still alive.
    dialogs.HideInfoDialog(*model);
}

}  // namespace
