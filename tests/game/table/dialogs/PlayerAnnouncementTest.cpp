// The announcement of a player's resignation or of the dictator rule: the
// title names him (his name shown as text, not mark-up), and his avatar, the
// title, the text and OK follow each other from the top.
#include "framework/ui/core/Label.h"
#include "game/rules/player/Player.h"
#include "game/session/session/InfoDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/PlayerAnnouncementDialog.h"
#include "game/table/widgets/Label.h"
#include "game/table/views/panels/Avatar.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;

// Adds nothing to the widget fixture, which supplies rom and game; it gives these tests a suite
// name of their own.
class PlayerAnnouncementTest : public widgettest::WidgetsTest {};

TEST_F(PlayerAnnouncementTest, TheResignedPlayerNamedAsTextAboveWhatFollowed)
{
    // The file has to be in place before the string table is created from it. Each text holds [p],
    // where the player's name goes.
    civtest::WriteFile(rom / "game_EN.yaml", "log-player-resigned: \"[p] resigned.\"\n"
                                             "scenario-dictator-effect: \"The dictator rules [p].\"\n");
    game->CreateStringTable("gameStrings", "rom://game_", "EN", "EN");
    RefPtr<shelltest::TestScene> scene = ShowScene();
    Zov::DialogPresenter dialogs;
    dialogs.SetRoot(scene->GetRoot());
    RefPtr<Zov::Player> player(new Zov::Player(nullptr));
    // A name with mark-up in it shows whether the title escapes what it inserts.
    player->SetName("<b>Bo</b>");

    // The title field holds only the part of the text beside the name, since the name is checked
    // separately in its escaped form.
    struct Case {
        Zov::InfoDialog::Kind kind;
        const char* title;
        bool resignedClass;  // else the dictator's
    } cases[] = {{Zov::InfoDialog::PlayerResigned, " resigned.", true},
                 {Zov::InfoDialog::Dictator, "The dictator rules ", false}};
    for (const Case& c : cases) {
        Zov::InfoDialog model(c.kind);
        model.players.push_back(player.Get());
        model.lines = {"His cards are discarded."};
        dialogs.ShowInfoDialog(model);
        // The presenter finds the dialog by its model, so the same model object serves to show,
        // find and hide it.
        auto* dialog = dynamic_cast<Zov::PlayerAnnouncementDialog*>(dialogs.FindInfoDialog(model));
        ASSERT_TRUE(dialog);
        // Together the two checks pin the class down: the dialog is of the expected type and not
        // of the other.
        EXPECT_EQ(c.resignedClass, dynamic_cast<Zov::PlayerResignedDialog*>(dialog) != nullptr);
        EXPECT_EQ(!c.resignedClass, dynamic_cast<Zov::TheDictatorDialog*>(dialog) != nullptr);
        const auto* title = static_cast<Zov::Label*>(dialog->GetTitleFrame()->GetChildren().front().Get());
        const std::string shown = title->GetText().CStr();
        EXPECT_NE(std::string::npos, shown.find("&lt;b&gt;Bo&lt;/b&gt;")) << shown;
        EXPECT_NE(std::string::npos, shown.find(c.title)) << shown;
        EXPECT_EQ(Duv::kBackgroundNone, dialog->GetKind()) << "no window frame";
        EXPECT_FALSE(dialog->GetMinimiseButton()->IsVisible());
        EXPECT_EQ(1400, dialog->GetWidth());
        // The table's avatar of the player in its large layout, in his colour, without its name plate.
        Zov::Avatar* avatar = dialog->GetAvatar();
        ASSERT_TRUE(avatar);
        EXPECT_FLOAT_EQ(601, avatar->GetHeight());
        // The avatar carries the colour index as its user data, which ties it to this player.
        EXPECT_EQ(player->GetColorIndex(), avatar->GetUserData());
        EXPECT_FALSE(avatar->GetNamePlate()->IsVisible());
        const float avatarBottom = dialog->GetAvatar()->GetY() + dialog->GetAvatar()->GetHeight();
        // The title overlaps the lower 150 of the avatar: with a height of 601 it starts 451 below
        // the avatar's top.
        EXPECT_EQ(avatarBottom - 150, dialog->GetTitleFrame()->GetY());
        // The text's frame follows 30 below the title's, so its place moves with the title's
        // height.
        EXPECT_EQ(dialog->GetTitleFrame()->GetY() + dialog->GetTitleFrame()->GetHeight() + 30, dialog->GetBody()->GetY());
        EXPECT_LT(dialog->GetBody()->GetY() + dialog->GetBody()->GetHeight(), dialog->GetOkButton()->GetY());
        // The text in an action frame fitted to it, at most 1200 wide.
        EXPECT_LE(dialog->GetBody()->GetWidth(), 1200);
        EXPECT_EQ(Duv::kBackgroundNinePatch, dialog->GetBody()->GetKind());
        auto* text = dynamic_cast<Duv::BMLabel*>(dialog->GetBody()->FindChild("text"));
        ASSERT_TRUE(text);
        // The text's x is the padding on the left; adding it twice to the text's width must give
        // the frame's width, so the right side has the same.
        EXPECT_FLOAT_EQ(text->GetWidth() + 2 * text->GetX(), dialog->GetBody()->GetWidth()) << "padded alike";
        EXPECT_NE(std::string::npos, std::string(text->GetText().CStr()).find("His cards are discarded."));
        EXPECT_GE(dialog->GetBody()->GetHeight(), text->GetHeight());
        // Hidden before the next case, which shows its dialog through the same presenter.
        dialogs.HideInfoDialog(model);
    }
}

}  // namespace
