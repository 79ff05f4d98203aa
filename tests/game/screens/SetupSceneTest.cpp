// The local setup and its seat editor, driven by taps and typed text: names
// that follow the colour until typed, the level tips, what each mode offers,
// the start button and the setup kept per profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/image/ImageLoader.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/core/Config.h"
#include "framework/ui/display/Avatar.h"
#include "framework/ui/lists/UIScrollList.h"
#include "framework/services/profiles/Profiles.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/setup/MenuGameSetting.h"
#include "game/table/scene/TableButtons.h"
#include "game/screens/setup/MenuPlayerSettingView.h"
#include "game/screens/setup/MenuPlayerSlot.h"
#include "game/session/session/GameSession.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/UINames.h"
#include "game/table/widgets/Sounds.h"
#include "platform/s3eKeyboard.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

using Choice = Zov::MenuPlayerSettingView::Choice;

// Opens the real scenes by taps and reads the outcome back from the seats, the editor and the
// built session record. Open and Edit answer null when a tap or a window fails to come, so the
// tests assert their result before using it.
class SetupTest : public screentest::ScreenTest {
protected:
    // Opens the setup from the menu's button of that kind.
    Zov::MenuGameSetting* Open(const char* button)
    {
        // The menu has to be the root scene here: with another root the cast gives null and Open
        // returns null before any tap is made.
        auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        if (!menu || !Click(menu->GetButton(button))) return nullptr;
        auto* setup = dynamic_cast<Zov::MenuGameSetting*>(game->FindScene(Zov::kMenuGameSettingTypeName));
        // The first custom game's word about the training opponent.
        if (setup && setup->GetTrainingNotice() && setup->GetTrainingNotice()->IsVisible())
            Click(setup->GetTrainingNotice()->GetYesButton());
        // Answering the notice does not drop it: GetTrainingNotice() still gives it after Open,
        // which OnlyAFirstCustomGameShowsTheTrainingNotice relies on.
        return setup;
    }
    // Taps a seat, numbered from 1, and returns the editor only while its window is shown. The
    // setup's editor object outlives a closed window, so a non-null pointer alone would not prove
    // that this tap opened it.
    Zov::MenuPlayerSettingView* Edit(Zov::MenuGameSetting* setup, int seat)
    {
        if (!Click(setup->GetSeat(seat))) return nullptr;
        Zov::MenuPlayerSettingView* editor = setup->GetEditor();
        return editor && editor->IsWindowShown() ? editor : nullptr;
    }
    // Expected texts are looked up by key, so the checks don't depend on the wording of the
    // shipped language.
    Vesk::String Localized(const char* key) { return game->LocalizeKey(key); }
};

// The seats lie clear of the card-set picker: where one lay over its edge,
// one click opened both, the picker under the seat's editor.
TEST_F(SetupTest, TheSeatsLieClearOfTheCardSetPickerAndAClickOpensTheSeatAlone)
{
    Zov::MenuGameSetting* setup = Open("hotseat");
    ASSERT_TRUE(setup);
    Duv::UIDropdown* cards = setup->GetCardSetDropdown();
    ASSERT_TRUE(cards);
    // Corners are compared in world coordinates, since the picker and the seats need not share a
    // parent.
    const Duv::Vec2f c0 = cards->LocalToWorld(0, 0), c1 = cards->LocalToWorld(cards->GetWidth(), cards->GetHeight());
    for (int number = 1; number <= 4; ++number) {
        SCOPED_TRACE(number);
        Duv::Component* seat = setup->GetSeat(number);
        const Duv::Vec2f s0 = seat->LocalToWorld(0, 0), s1 = seat->LocalToWorld(seat->GetWidth(), seat->GetHeight());
        // Two rectangles are apart when on one axis the later start reaches the earlier end. A
        // picker from x 100 to 300 and a seat starting at 300 give 300 >= 300, so touching edges
        // pass.
        EXPECT_TRUE(std::max(c0.x, s0.x) >= std::min(c1.x, s1.x) || std::max(c0.y, s0.y) >= std::min(c1.y, s1.y))
            << "the seat lies over the picker";
    }
    // A tap that reached both components would still show the editor, so the picker's own state
    // has to be asked as well.
    Zov::MenuPlayerSettingView* editor = Edit(setup, 2);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(cards->IsOpen()) << "the picker opened under the seat's editor";
}

// Every filled seat shows its player's portrait (the person's own seat
// showed an empty frame) and its name plate, inside the window and none of
// them under the start button, at the program's window size (1024 x 768).
TEST_F(SetupTest, EverySeatShowsItsPortraitAndNamePlateClearOfTheStartButton)
{
    // a is the component's local origin and b its far corner, both in world coordinates.
    struct Rect {
        Duv::Vec2f a, b;
    };
    const auto rectOf = [](Duv::Component* c) {
        return Rect{c->LocalToWorld(0, 0), c->LocalToWorld(c->GetWidth(), c->GetHeight())};
    };
    // The comparisons are strict, so rectangles that only share an edge do not overlap: 0 to 100
    // against 100 to 200 gives 100 < 100, which is false.
    const auto overlap = [](const Rect& p, const Rect& q) {
        return std::max(p.a.x, q.a.x) < std::min(p.b.x, q.b.x) && std::max(p.a.y, q.a.y) < std::min(p.b.y, q.b.y);
    };
    struct Case {
        const char* button;
        Choice filler;
    };
    // Each mode needs its own filler, because pass and play offers people and the custom game
    // computer levels; tapping the other kind would hit a hidden button.
    for (const Case& c : {Case{"hotseat", Choice::kChoiceHuman}, Case{"custom_game", Choice::kChoiceII}}) {
        SCOPED_TRACE(c.button);
        Zov::MenuGameSetting* setup = Open(c.button);
        ASSERT_TRUE(setup);
        // Seats 1 and 2 are filled when the setup opens, so filling 3 and 4 makes all four seats
        // show a player.
        for (int number : {3, 4}) {
            Zov::MenuPlayerSettingView* editor = Edit(setup, number);
            ASSERT_TRUE(editor);
            ASSERT_TRUE(Click(editor->GetChoiceButton(c.filler)));
            ASSERT_TRUE(Click(editor->GetOkButton()));
        }
        Frame();
        const Rect start = rectOf(setup->GetStartButton());
        const Rect window = rectOf(setup->GetWindow());
        for (int number = 1; number <= 4; ++number) {
            SCOPED_TRACE(number);
            Duv::Avatar* avatar = setup->GetSeat(number)->GetAvatar();
            ASSERT_TRUE(avatar->IsVisible());
            // The picture is looked up by its name inside the avatar. An avatar that is itself
            // visible can still hold a hidden picture, hence the separate check.
            auto* picture = dynamic_cast<Duv::Area*>(avatar->FindChild("picture"));
            ASSERT_TRUE(picture);
            EXPECT_TRUE(picture->IsVisible()) << "no portrait in the frame";
            EXPECT_FALSE(avatar->GetPictureName().IsEmpty());
            for (const char* part : {"picture", "top_frame", "name_plate"}) {
                const Rect r = rectOf(avatar->FindChild(part));
                EXPECT_FALSE(overlap(r, start)) << part << " lies under the start button";
                EXPECT_TRUE(r.a.x >= window.a.x && r.b.x <= window.b.x && r.b.y <= window.b.y)
                    << part << " leaves the window";
            }
        }
        // The setup has to be gone before the next mode is opened, as Open taps a button of the
        // menu beneath it. The frame lets the scene leave.
        EXPECT_TRUE(setup->OnBackPressed());
        Frame();
    }
}

// Walks one name through its states: default and following the colour, typed and fixed, cleared
// and following again, typed once more and then confirmed into the seat.
TEST_F(SetupTest, TheNameFollowsTheColourUntilOneIsTyped)
{
    Zov::MenuGameSetting* setup = Open("custom_game");
    ASSERT_TRUE(setup);
    Zov::MenuPlayerSettingView* editor = Edit(setup, 2);
    ASSERT_TRUE(editor);
    EXPECT_EQ(Localized("yellow_ai"), editor->GetNameBox()->GetText());
    // The name is still the default one here, so the colour change must rewrite it from yellow_ai
    // to red_ai.
    ASSERT_TRUE(PickColour(editor->GetChooser(), Zov::kSeatRed));
    EXPECT_EQ(Localized("red_ai"), editor->GetNameBox()->GetText());
    // The profile's green is taken: the editor does not offer it.
    EXPECT_FALSE(editor->GetChooser()->HasColour(Zov::kSeatGreen));

    ASSERT_TRUE(Click(editor->GetNameBox()));
    // Typed text replaces what the box holds: "Bob" over the red default gives "Bob" and not a
    // mixture, as the check further down expects.
    Type("Bob");
    // The name is compared only after both the colour and the gender have changed, so either of
    // them overwriting it would show.
    ASSERT_TRUE(PickColour(editor->GetChooser(), Zov::kSeatBlue));
    // The training opponent of a first game has the gender opposite to the
    // profile's; the button turns it round.
    EXPECT_EQ(1, editor->GetGender());
    ASSERT_TRUE(Click(editor->GetGenderButton()));
    EXPECT_EQ(0, editor->GetGender());
    EXPECT_EQ(Vesk::String("Bob"), editor->GetNameBox()->GetText()) << "a typed name stays";

    // Cleared, the name is a default one again and follows the colour.
    ASSERT_TRUE(Click(editor->GetNameBox()));
    Type("");
    EXPECT_EQ(1, editor->GetDefaultNameFlag());
    ASSERT_TRUE(PickColour(editor->GetChooser(), Zov::kSeatYellow));
    EXPECT_EQ(Localized("yellow_ai"), editor->GetNameBox()->GetText());

    ASSERT_TRUE(Click(editor->GetNameBox()));
    Type("Bob");
    ASSERT_TRUE(Click(editor->GetOkButton()));
    // OK carries the editor's state over to the seat, so name, default flag, colour, gender and
    // portrait are now read from the seat and no longer from the editor.
    Zov::MenuPlayerSlot* seat = setup->GetSeat(2);
    EXPECT_EQ(Vesk::String("Bob"), seat->GetPlayerName());
    EXPECT_FALSE(seat->HasDefaultName());
    EXPECT_EQ(Zov::kSeatYellow, seat->GetColour());
    EXPECT_EQ(0, seat->GetGender());
    // The level was not touched in the editor, so the portrait is the one of the level seat 2
    // opened with.
    EXPECT_EQ(Vesk::String("avatars/ai/ai3.png"), seat->GetPicture());
}

// Goes through every choice of a custom game inside one open editor, so each step also proves that
// the tip, note and panels of the step before were replaced.
TEST_F(SetupTest, EachLevelShowsItsTipAndTheTrainingLevelANote)
{
    Zov::MenuGameSetting* setup = Open("custom_game");
    ASSERT_TRUE(setup);
    Zov::MenuPlayerSettingView* editor = Edit(setup, 3);
    ASSERT_TRUE(editor);
    struct Case {
        Choice choice;
        bool tip;
        bool note;
        const char* title;
    };
    // The title numbers do not follow the order of the choices: A uses ai3_title while I, II and
    // III use ai0 to ai2. The empty choice has no title, and its null skips the title check.
    const Case cases[] = {{Choice::kChoiceA, true, true, "ai3_title"},
                          {Choice::kChoiceI, true, false, "ai0_title"},
                          {Choice::kChoiceII, true, false, "ai1_title"},
                          {Choice::kChoiceIII, true, false, "ai2_title"},
                          {Choice::kChoiceNone, false, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.choice));
        ASSERT_TRUE(Click(editor->GetChoiceButton(c.choice)));
        ASSERT_TRUE(editor->GetLevelTip());
        // The tip exists for every choice and is merely hidden for the empty one, so its
        // visibility is compared.
        EXPECT_EQ(c.tip, editor->GetLevelTip()->IsVisible());
        EXPECT_EQ(c.note, editor->GetTipNote() != nullptr);
        EXPECT_EQ(c.choice == Choice::kChoiceNone, editor->GetNoPlayerPanel()->IsVisible());
        EXPECT_EQ(c.choice != Choice::kChoiceNone, editor->GetNameBox()->IsVisible());
        if (c.title) { EXPECT_EQ(Localized(c.title), editor->GetTipTitle()->GetText()); }
    }
    // Closing without OK leaves the seat as it was: empty.
    ASSERT_TRUE(Click(editor->GetCloseButton()));
    // The seat is empty but still visible, as it has to stay there to be tapped and filled later.
    EXPECT_TRUE(setup->GetSeat(3)->IsEmpty());
    EXPECT_TRUE(setup->GetSeat(3)->IsVisible());
}

// The chosen level is seen: its button alone glows, with its own ring
// picture, and that ring is drawn where the round button leaves the glow's
// rectangle clear, so that it shows around the button and not under it.
TEST_F(SetupTest, TheChosenLevelGlowsWithARingAroundItsButton)
{
    // The screens load their pictures here for once.
    Vesk::ResourceManager pictures;
    Vesk::ResourceManager* resources = &pictures;
    Vesk::SetResourceManager(resources);
    // A failed ASSERT returns from the test at once, so the global manager is reset by a
    // destructor. Being declared after pictures, restore is destroyed before it, and the global
    // pointer does not outlive the manager it points to.
    struct Restore {
        ~Restore() { Vesk::SetResourceManager(nullptr); }
    } restore;
    Zov::MenuGameSetting* setup = Open("custom_game");
    ASSERT_TRUE(setup);
    Zov::MenuPlayerSettingView* editor = Edit(setup, 3);
    ASSERT_TRUE(editor);
    struct Case {
        Choice choice;
        const char *picture, *ring;
    };
    // Levels II and A share their pictures, so the texture check cannot tell them apart; the loop
    // over all the buttons shows which one glows.
    const Case cases[] = {{Choice::kChoiceII, "avatars/ai_avatar.png", "avatars/ai_avatar_selected.png"},
                          {Choice::kChoiceA, "avatars/ai_avatar.png", "avatars/ai_avatar_selected.png"},
                          {Choice::kChoiceNone, "avatars/none.png", "avatars/none_selected.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.choice));
        ASSERT_TRUE(Click(editor->GetChoiceButton(c.choice)));
        // All choices are asked, not just the chosen one: the glow of the case before must have
        // gone. Choices without a button are passed over.
        for (int i = 0; i < Zov::MenuPlayerSettingView::kChoices; ++i)
            if (Duv::Component* button = editor->GetChoiceButton(Choice(i))) {
                EXPECT_EQ(i == c.choice, button->HasEffect("glow")) << i;
            }
        Duv::Component* chosen = editor->GetChoiceButton(c.choice);
        // Textures are compared by identity, which works because the screens and the test ask the
        // same manager for the same name.
        EXPECT_EQ(resources->GetTexture(c.ring, true), chosen->GetEffectSettings().glowTexture.Get());

        // Half way between the button's edge and the glow's: the button's
        // picture is clear there, the ring strong. The glow is drawn 5%
        // wider than the button, about its middle.
        std::vector<uint8_t> button, ring;
        // The two pictures may differ in size, so each keeps its own width and height and the
        // sample points are worked out as fractions.
        int bw = 0, bh = 0, rw = 0, rh = 0;
        ASSERT_TRUE(Vesk::DecodeImageRGBA((std::string("rom://") + c.picture).c_str(), button, bw, bh));
        ASSERT_TRUE(Vesk::DecodeImageRGBA((std::string("rom://") + c.ring).c_str(), ring, rw, rh));
        // Angles are in radians and spread over the circle, so a ring broken on one side would be
        // noticed.
        for (double angle : {0.0, 1.3, 2.9, 4.4}) {
            const double r = 0.43;  // of the button's size, from its middle
            const int bx = int(bw * (0.5 + r * std::cos(angle))), by = int(bh * (0.5 + r * std::sin(angle)));
            // The glow's rectangle is 1.05 times the button's about the same middle, so one point
            // on the screen lies nearer the middle in the ring's picture. At angle 0 that is 0.5 +
            // 0.43 = 0.93 across the button but 0.5 + 0.43 / 1.05, about 0.91, across the ring.
            const int rx = int(rw * (0.5 + r / 1.05 * std::cos(angle))), ry = int(rh * (0.5 + r / 1.05 * std::sin(angle)));
            // Four bytes a pixel, row by row, alpha last: pixel (2, 1) of a picture 10 wide has
            // its alpha at (1 * 10 + 2) * 4 + 3 = 51. Alpha runs from 0 to 255, so below 20 is
            // nearly clear.
            EXPECT_LT(button[(size_t(by) * size_t(bw) + size_t(bx)) * 4 + 3], 20) << "the button is clear at " << angle;
            EXPECT_GT(ring[(size_t(ry) * size_t(rw) + size_t(rx)) * 4 + 3], 80) << "the ring shows at " << angle;
        }
    }
}

// Compares the two modes over one table: which choices the editor offers for seat 2, and whether
// the person's own seat can be edited at all.
TEST_F(SetupTest, PassAndPlayOffersPeopleAndTheCustomGameComputerLevels)
{
    struct Case {
        const char* button;
        int editedSeat;
        bool firstSeatTappable;
        std::vector<Choice> offered;
    };
    const Case cases[] = {
        {"hotseat", 2, true, {Choice::kChoiceNone, Choice::kChoiceHuman}},
        {"custom_game",
         2,
         false,
         {Choice::kChoiceNone, Choice::kChoiceA, Choice::kChoiceI, Choice::kChoiceII, Choice::kChoiceIII}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Zov::MenuGameSetting* setup = Open(c.button);
        ASSERT_TRUE(setup);
        // Both modes open with two filled seats, the first bearing the name Ann, so a game could
        // be started without any editing.
        EXPECT_EQ(Vesk::String("Ann"), setup->GetSeat(1)->GetPlayerName());
        EXPECT_FALSE(setup->GetSeat(2)->IsEmpty());
        Zov::MenuPlayerSettingView* editor = Edit(setup, c.editedSeat);
        ASSERT_TRUE(editor);
        // Choices that are not offered are checked to be hidden too, so an extra button fails the
        // test just as a lacking one does.
        for (int choice = 0; choice < Zov::MenuPlayerSettingView::kChoices; ++choice) {
            const bool offered = std::find(c.offered.begin(), c.offered.end(), Choice(choice)) != c.offered.end();
            EXPECT_EQ(offered, editor->GetChoiceButton(Choice(choice))->IsVisible()) << choice;
        }
        ASSERT_TRUE(Click(editor->GetCloseButton()));
        // The result is dropped on purpose, since null is the right answer in a custom game. The
        // editor was closed just before, so finding its scene now means that this tap on seat 1
        // opened it.
        Edit(setup, 1);
        EXPECT_EQ(c.firstSeatTappable, game->FindScene(Zov::kMenuPlayerSettingViewTypeName) != nullptr);
        // Only pass and play gets here with an editor open; left open, it would still lie over the
        // setup when Back is pressed below.
        if (Zov::MenuPlayerSettingView* open = setup->GetEditor(); open && open->IsWindowShown()) {
            ASSERT_TRUE(Click(open->GetCloseButton()));
        }
        if (std::string(c.button) == "hotseat") {
            SCOPED_TRACE("pass and play reloads the table at every hand-over");
            EXPECT_EQ(1, setup->GetHotSeatType());
            EXPECT_EQ(Zov::kGameTypeHotSeat, setup->BuildSessionConfig()->gameType);
        }
        EXPECT_TRUE(setup->OnBackPressed());
        Frame();
        EXPECT_FALSE(game->FindScene(Zov::kMenuGameSettingTypeName));
    }
}

// Takes the number of filled seats from two to one and back to two, reading the start button at
// each stage.
TEST_F(SetupTest, StartNeedsTwoFilledSeats)
{
    Zov::MenuGameSetting* setup = Open("custom_game");
    ASSERT_TRUE(setup);
    EXPECT_TRUE(setup->GetStartButton()->IsEnabled());
    Zov::MenuPlayerSettingView* editor = Edit(setup, 2);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(Click(editor->GetChoiceButton(Choice::kChoiceNone)));
    ASSERT_TRUE(Click(editor->GetOkButton()));
    EXPECT_TRUE(setup->GetSeat(2)->IsEmpty());
    Frame();
    EXPECT_FALSE(setup->GetStartButton()->IsEnabled());
    // The tap on the disabled button still counts as made, so Click answers true; that no session
    // exists is what proves the button did nothing.
    ASSERT_TRUE(Click(setup->GetStartButton()));
    EXPECT_FALSE(game->GetSession()) << "no game of one player";

    // Seat 4 is filled while 2 and 3 stay empty: the number of filled seats matters, not that they
    // are next to each other.
    editor = Edit(setup, 4);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(Click(editor->GetChoiceButton(Choice::kChoiceII)));
    ASSERT_TRUE(Click(editor->GetOkButton()));
    Frame();
    EXPECT_TRUE(setup->GetStartButton()->IsEnabled());
}

// Tells the two ways out apart: Back drops the edits, the close button writes them to the
// profile's file. The setup is opened three times, and its pointer is fetched anew each time
// because the old scene has been closed.
TEST_F(SetupTest, TheCloseButtonKeepsTheSetupAndItComesBackWithFreshColours)
{
    Zov::MenuGameSetting* setup = Open("custom_game");
    ASSERT_TRUE(setup);
    // The path is taken while the setup is open, as the file is looked for after it has closed.
    const Vesk::String path = setup->GetSetupPath(Zov::MenuGameSetting::kModeCustom);
    // Seat 2 named by hand in red, seat 3 a level II player with a default name.
    Zov::MenuPlayerSettingView* editor = Edit(setup, 2);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(PickColour(editor->GetChooser(), Zov::kSeatRed));
    ASSERT_TRUE(Click(editor->GetNameBox()));
    Type("Bob");
    ASSERT_TRUE(Click(editor->GetOkButton()));
    editor = Edit(setup, 3);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(Click(editor->GetChoiceButton(Choice::kChoiceII)));
    ASSERT_TRUE(Click(editor->GetOkButton()));
    // Green belongs to the profile and red has just gone to seat 2, so the new player gets yellow.
    EXPECT_EQ(Zov::kSeatYellow, setup->GetSeat(3)->GetColour());

    // Back closes without saving.
    EXPECT_TRUE(setup->OnBackPressed());
    Frame();
    EXPECT_FALSE(Vesk::Config::FileExists(path.CStr(), "yaml"));
    setup = Open("custom_game");
    ASSERT_TRUE(setup);
    EXPECT_TRUE(setup->GetSeat(3)->IsEmpty());
    // The edits are made again because Back dropped them. This time the name is typed before the
    // colour is picked, and it must come through that change.
    editor = Edit(setup, 2);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(Click(editor->GetNameBox()));
    Type("Bob");
    ASSERT_TRUE(PickColour(editor->GetChooser(), Zov::kSeatRed));
    ASSERT_TRUE(Click(editor->GetOkButton()));
    editor = Edit(setup, 3);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(Click(editor->GetChoiceButton(Choice::kChoiceII)));
    ASSERT_TRUE(Click(editor->GetOkButton()));
    ASSERT_TRUE(Click(setup->GetCloseButton()));
    Frame();
    // An ASSERT, since everything after it reads what was kept in this file.
    ASSERT_TRUE(Vesk::Config::FileExists(path.CStr(), "yaml"));

    // Reopened, seats 2 and 3 take the colours the profile leaves free in
    // the order yellow, red; the typed name stays, the default one follows.
    setup = Open("custom_game");
    ASSERT_TRUE(setup);
    struct Seat {
        int number;
        int level;
        int32_t colour;
        Vesk::String name;
    };
    // The saved colours were red for seat 2 and yellow for seat 3, and they come back the other
    // way round: colours are dealt out again in seat order, while level and typed name are kept.
    // Seat 3 now gets red, so its default name becomes red_ai.
    const Seat seats[] = {{2, Zov::kLevelA, Zov::kSeatYellow, "Bob"},
                          {3, Zov::kLevelII, Zov::kSeatRed, Localized("red_ai")}};
    for (const Seat& s : seats) {
        SCOPED_TRACE(s.number);
        Zov::MenuPlayerSlot* seat = setup->GetSeat(s.number);
        EXPECT_FALSE(seat->IsEmpty());
        EXPECT_EQ(s.level, seat->GetLevel());
        EXPECT_EQ(s.colour, seat->GetColour());
        EXPECT_EQ(s.name, seat->GetPlayerName());
    }
    EXPECT_TRUE(setup->GetSeat(4)->IsEmpty());
}

// Follows the lists into the session record and then checks that Back peels off one layer at a
// time, first the open list and then the setup.
TEST_F(SetupTest, TheListsSetTheRecordAndBackClosesAnOpenListFirst)
{
    Zov::MenuGameSetting* setup = Open("custom_game");
    ASSERT_TRUE(setup);
    // The record is built from the lists as they stand at the call, so it has to be built again
    // after the picks to show them.
    Zov::SessionConfigRef record = setup->BuildSessionConfig();
    EXPECT_TRUE(record->eventsResolvedBeforePlayerTurn);
    EXPECT_TRUE(record->colonisationSingleRounded);
    EXPECT_EQ(1, record->cardSet) << "the rebalanced set by default";
    EXPECT_FALSE(setup->GetHotSeatDropdown()->IsVisible()) << "not in a custom game";

    // Pick the tabletop rules and the mix of cards in the open lists.
    struct Pick {
        Duv::UIDropdown* list;
        int row;
    };
    // Row 1 of the rules turns both rule flags off. Row 3 of the card sets gives cardSet 3, where
    // the record held 1 before.
    for (const Pick& pick : {Pick{setup->GetRulesDropdown(), 1}, Pick{setup->GetCardSetDropdown(), 3}}) {
        ASSERT_TRUE(Click(pick.list));
        ASSERT_TRUE(pick.list->IsOpen());
        Duv::UIScrollList* rows = pick.list->GetList();
        // The views are keyed by row number. A row without an active view is not in the map, so
        // the iterator is checked before it is used.
        const auto row = rows->GetActiveViews().find(pick.row);
        ASSERT_NE(rows->GetActiveViews().end(), row);
        ASSERT_TRUE(Click(row->second.Get()));
        EXPECT_FALSE(pick.list->IsOpen());
    }
    record = setup->BuildSessionConfig();
    EXPECT_FALSE(record->eventsResolvedBeforePlayerTurn);
    EXPECT_FALSE(record->colonisationSingleRounded);
    EXPECT_EQ(3, record->cardSet);

    ASSERT_TRUE(Click(setup->GetCardSetDropdown()));
    ASSERT_TRUE(setup->GetCardSetDropdown()->IsOpen());
    // Back answers true both times, for the list and for the setup; what it closed has to be read
    // from the list and the scene.
    EXPECT_TRUE(setup->OnBackPressed());
    EXPECT_FALSE(setup->GetCardSetDropdown()->IsOpen());
    EXPECT_TRUE(game->FindScene(Zov::kMenuGameSettingTypeName)) << "the first Back closes only the list";
    EXPECT_TRUE(setup->OnBackPressed());
    Frame();
    EXPECT_FALSE(game->FindScene(Zov::kMenuGameSettingTypeName));

    // The adapter is asked on its own, without a setup. Type 1 is the one pass and play reports
    // from GetHotSeatType().
    Zov::PapTypeSettingsAdapter hotSeatTypes(Zov::PapTypeEntries());
    EXPECT_TRUE(hotSeatTypes.IsSelectable(1));
    EXPECT_FALSE(hotSeatTypes.IsSelectable(2)) << "the tabletop type is listed, not chosen";
}

TEST_F(SetupTest, OnlyAFirstCustomGameShowsTheTrainingNotice)
{
    Zov::MenuGameSetting* setup = Open("custom_game");
    ASSERT_TRUE(setup);
    ASSERT_TRUE(setup->GetTrainingNotice());
    // It has to be the close button: it keeps the setup, while Back would leave no file behind and
    // the next game would not differ from a first one.
    ASSERT_TRUE(Click(setup->GetCloseButton()));
    Frame();
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    // Tapped directly and not through Open, which would answer a notice if one came up.
    ASSERT_TRUE(Click(menu->GetButton("custom_game")));
    setup = dynamic_cast<Zov::MenuGameSetting*>(game->FindScene(Zov::kMenuGameSettingTypeName));
    ASSERT_TRUE(setup);
    EXPECT_FALSE(setup->GetTrainingNotice()) << "the setup was kept: no first game any more";
}

}  // namespace

namespace {

// Every sound played, by its file.
class CountingSounds : public Zov::Sounds {
public:
    size_t played = 0;

protected:
    // Counts in place of playing, so a test hears nothing and can demand an exact number of sounds
    // for each tap.
    void PlayResolved(const Duv::ResolvedSound&, float) override { ++played; }
};

// Adds the sound counter and the Enter binding to the setup tests. A fixture object is built for
// each test, so the count starts at zero every time.
class SetupFeedbackTest : public SetupTest {
protected:
    // Looked up anew at each call, because the component Enter taps changes as the editor opens
    // and closes.
    Duv::HotkeyBinding* Confirm() { return Duv::GetHotkeyManager()->FindBinding("confirm"); }
    // The sounds a click made.
    size_t SoundsOf(Duv::Component* component)
    {
        // Reset first, so that the answer covers this one tap and nothing that sounded before it.
        sounds.played = 0;
        // EXPECT and not ASSERT: a fatal assertion returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(Click(component));
        return sounds.played;
    }
    CountingSounds sounds;
};

// The setup and its seat editor click on every tap a person makes; the
// setup dims while the editor is over it; Enter confirms the seat in the
// editor and starts the game on the setup.
TEST_F(SetupFeedbackTest, TapsClickTheSetupDimsUnderTheEditorAndEnterConfirmsThenStarts)
{
    Zov::MenuGameSetting* setup = Open("hotseat");
    ASSERT_TRUE(setup);
    Duv::UITextButton* start = setup->GetStartButton();
    ASSERT_TRUE(Confirm());
    EXPECT_EQ(start, Confirm()->tapComponent.Get()) << "Enter starts the game";
    EXPECT_EQ(1u, SoundsOf(setup->GetRulesDropdown())) << "the rules list opening";
    // Back closes just the open rules list here, leaving the setup ready for the tap on a seat.
    ASSERT_TRUE(setup->OnBackPressed());
    Frame();

    EXPECT_EQ(1u, SoundsOf(setup->GetSeat(3))) << "a seat";
    // This pointer is used for the rest of the test: the same editor serves seat 3 and then seat
    // 4, its window being hidden and shown again.
    Zov::MenuPlayerSettingView* editor = setup->GetEditor();
    ASSERT_TRUE(editor && editor->IsWindowShown());
    Frame();
    EXPECT_TRUE(setup->IsSuspended()) << "inactive under the editor";
    EXPECT_TRUE(setup->GetRoot()->HasEffect(Duv::kEffectFade)) << "dimmed under the editor";
    EXPECT_EQ(editor->GetOkButton(), Confirm()->tapComponent.Get()) << "Enter confirms the seat";
    EXPECT_EQ(1u, SoundsOf(editor->GetChoiceButton(Choice::kChoiceHuman))) << "a choice";
    // SoundsOf works on a tapped component; Enter comes from the keyboard, so the counter is reset
    // by hand.
    sounds.played = 0;
    Key(s3eKeyEnter);
    Frame();
    EXPECT_EQ(1u, sounds.played) << "OK through Enter";
    EXPECT_FALSE(editor->IsWindowShown());
    EXPECT_FALSE(setup->IsSuspended());
    EXPECT_FALSE(setup->GetRoot()->HasEffect(Duv::kEffectFade));
    EXPECT_FALSE(setup->GetSeat(3)->IsEmpty());
    EXPECT_EQ(start, Confirm()->tapComponent.Get()) << "Enter is the start button's again";

    // Closing the editor without OK clicks too and gives Enter back as well.
    ASSERT_TRUE(Click(setup->GetSeat(4)));
    EXPECT_EQ(1u, SoundsOf(editor->GetCloseButton()));
    EXPECT_EQ(start, Confirm()->tapComponent.Get());

    // A tap on the window's own paper keeps it; one beside it closes it
    // like the close button, the seat as it was.
    ASSERT_TRUE(Click(setup->GetSeat(4)));
    ASSERT_TRUE(editor->IsWindowShown());
    Duv::Area* window = editor->GetWindow();
    // A point 12 units in from the left edge at half height. In a window 600 high that is (12,
    // 300) in its own coordinates, on the margin beside the controls.
    const Duv::Vec2f paper = window->LocalToWorld(12, window->GetHeight() * 0.5f);
    sounds.played = 0;
    ASSERT_TRUE(ClickAt(paper.x, paper.y));
    EXPECT_TRUE(editor->IsWindowShown()) << "a tap on the window";
    EXPECT_EQ(0u, sounds.played);
    const Duv::Vec2f corner = window->LocalToWorld(0, 0);
    // The tap below goes 20 units left of this corner, so the window must stand further than that
    // from the screen's edge for it to land on the screen.
    ASSERT_GT(corner.x, 20.0f) << "room beside the window";
    // 20 to the left and 20 down: a corner at (100, 50) gives (80, 70), level with the window but
    // outside it.
    ASSERT_TRUE(ClickAt(corner.x - 20, corner.y + 20));
    EXPECT_FALSE(editor->IsWindowShown()) << "a tap beside the window";
    EXPECT_EQ(1u, sounds.played);
    EXPECT_TRUE(setup->GetSeat(4)->IsEmpty());
    EXPECT_TRUE(setup->GetSeat(4)->IsVisible());
    EXPECT_FALSE(setup->IsSuspended());
    EXPECT_EQ(start, Confirm()->tapComponent.Get());

    sounds.played = 0;
    Key(s3eKeyEnter);
    EXPECT_EQ(1u, sounds.played) << "the start button";
    // The game does not start within the key press itself. The loop gives it up to ten frames and
    // stops as soon as a session exists.
    for (int i = 0; i < 10 && !game->GetSession(); ++i) Frame();
    EXPECT_TRUE(game->GetSession()) << "Enter started the game";
}

// Start shows the pressed button in the frame before the game takes the
// window; the setup takes nothing more meanwhile (a second start, Back).
TEST_F(SetupFeedbackTest, TheStartButtonIsDrawnPressedBeforeTheGameStarts)
{
    Zov::MenuGameSetting* setup = Open("hotseat");
    ASSERT_TRUE(setup);
    // The setup leaves with the menu when the game starts. This reference keeps the object alive
    // so that it can still be asked for at the end of the test.
    Vesk::RefPtr<Zov::MenuGameSetting> held(setup);
    Duv::UITextButton* start = setup->GetStartButton();
    EXPECT_EQ(80, start->GetLabel()->GetRequestedFontSize()) << "the large caption";
    EXPECT_EQ((Duv::Color4{65, 44, 33, 255}), start->GetTextColor());
    const Duv::Vec2f middle = start->LocalToWorld(start->GetWidth() * 0.5f, start->GetHeight() * 0.5f);
    // The component lies in design coordinates while the router takes device pixels, so the point
    // is converted once for both presses.
    const Vesk::ScreenPixel p = game->GetVirtualScreen()->DesignToDevicePixel(middle.x, middle.y);
    // Presses by hand with no frame after the release, so the checks that follow see the button
    // before the game has had a chance to start.
    const auto press = [&] {
        router.HandleButton(0, true, p.x, p.y);
        Frame();
        s_clock += 60;
        router.HandleButton(0, false, p.x, p.y);
    };
    press();
    EXPECT_FALSE(game->GetSession()) << "not yet";
    EXPECT_TRUE(start->IsPressed());
    EXPECT_EQ(start->GetPressedImage(), start->GetTexture()) << "drawn pressed";
    // Moves the clock on so that the second press stands apart from the first. It comes while the
    // start is already under way and must not begin another game.
    s_clock += 400;
    press();
    // Back is taken, so it answers true, yet the mode shows that the setup was not closed by it.
    EXPECT_TRUE(setup->OnBackPressed());
    EXPECT_NE(Zov::MenuGameSetting::kModeClosed, setup->GetMode()) << "Back waits too";
    for (int i = 0; i < 10 && !game->GetSession(); ++i) Frame();
    // The first session is held and compared after ten more frames: a second start would have put
    // another one in its place.
    auto session = game->GetSession();
    ASSERT_TRUE(session) << "started";
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(session.Get(), game->GetSession().Get()) << "one game";
    EXPECT_EQ(Vesk::kNoSceneIndex, game->GetSceneIndex(setup)) << "gone with the menu";
}

// The start button's three pictures, its state following the seats.
TEST_F(SetupFeedbackTest, TheStartButtonIsDisabledWithOneSeatAndTheCloseButtonClicks)
{
    Zov::MenuGameSetting* setup = Open("hotseat");
    ASSERT_TRUE(setup);
    Duv::UITextButton* start = setup->GetStartButton();
    Frame();
    EXPECT_TRUE(start->IsEnabled());
    Zov::MenuPlayerSettingView* editor = Edit(setup, 2);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(Click(editor->GetChoiceButton(Choice::kChoiceNone)));
    ASSERT_TRUE(Click(editor->GetOkButton()));
    Frame();
    EXPECT_FALSE(start->IsEnabled());
    // Being disabled must also be seen, so the picture on the button is compared as well as its
    // state.
    EXPECT_EQ(Duv::LoadImage("common/playBut_disabled.png"), start->GetTexture());
    EXPECT_EQ(1u, SoundsOf(setup->GetCloseButton()));
}

}  // namespace
