// The player avatar (colour images, layouts, tokens, the BELVAMOR token
// following its bonus, names escaped) and the player overview panel's
// columns (happiness rows, wonders, no division by zero without a wonder).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/app/text/TextMarkup.h"
#include "engine/core/Localization.h"
#include "engine/net/OnlineAccount.h"
#include "framework/services/profiles/Profiles.h"
#include "game/rules/player/Player.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/rules/image/PlayerImage.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/NationRatingsArea.h"
#include "game/table/views/panels/PlayerMilitaryVis.h"
#include "game/table/views/panels/TimerInfo.h"
#include "game/table/views/panels/PlayersOverview.h"
#include "game/table/views/panels/AvatarChooser.h"
#include "framework/ui/widgets/UITextButton.h"
#include "engine/app/input/GestureRouter.h"
#include "engine/app/input/SceneGestureDispatcher.h"
#include "framework/ui/core/Button.h"
#include "tests/engine/app/AppTestSupport.h"
#include "tests/framework/ui/TreeScene.h"
#include "framework/ui/widgets/CountDownTimer.h"
#include "framework/ui/widgets/UITextArea.h"
#include "game/table/views/panels/PlayerOverview.h"
#include "game/table/views/row/CardRow.h"
#include "tests/game/table/views/FaceTestSupport.h"

namespace {

using namespace viewtest;
using Vesk::RefPtr;

// Builds the table's panels from bare players and board models, then reads back the texture names,
// label texts and positions they end up with. The tests that tap also start the s3e device: they
// join a gesture router, a dispatcher and a scene over the fixture's root, and move the global
// g_clock by hand between press and release. The face environment, the image watcher and the
// gesture router are global pointers to objects local to a test, so each test that sets one puts
// it back before its object dies.
class Panels : public ViewTest {};

TEST_F(Panels, TheAvatarFollowsItsPlayerAndItsLayout)
{
    RefPtr<Zov::Avatar> avatar(new Zov::Avatar);
    EXPECT_TRUE(avatar->GetFrame()->IsVisible());
    EXPECT_FALSE(avatar->GetBottomFrame()->IsVisible()) << "shown from the first colour on";
    // Colour 0 counts as a colour here: it brings the "optional" images and makes the bottom frame
    // visible, which a new avatar leaves hidden.
    avatar->SetUserData(0);
    EXPECT_EQ("avatars/frame_optional.png", TextureName(avatar->GetFrame()));
    EXPECT_EQ("avatars/frame_optional_bottom.png", TextureName(avatar->GetBottomFrame()));
    EXPECT_EQ("avatars/name_optional.png", TextureName(avatar->GetNamePlate()));
    avatar->SetUserData(2);
    // The frame's picture depends on colour and layout together: after colour 2 and the large
    // layout it is the blue "this" frame. Going back to the small layout does not choose a picture
    // again.
    avatar->LayoutLarge(0.55f);
    EXPECT_EQ("avatars/frame_this_blue.png", TextureName(avatar->GetFrame()));
    avatar->LayoutSmall();
    EXPECT_EQ("avatars/frame_this_blue.png", TextureName(avatar->GetFrame())) << "kept until the next colour";

    avatar->SetStrengthVisible(true);
    // Showing the strength moves the name plate 17.8 units to the left, from 140.8 to 123, and
    // hiding it has to give the old place back.
    EXPECT_NEAR(123, avatar->GetNamePlate()->GetX(), 0.01);
    avatar->SetStrengthVisible(false);
    EXPECT_NEAR(140.8f, avatar->GetNamePlate()->GetX(), 0.01);

    // The BELVAMOR token shows the bonus it has now.
    avatar->SetBelvamorBonus(1);
    ASSERT_NE(nullptr, avatar->GetBelvamorToken());
    EXPECT_EQ("Cards/img/belvamor_plus1.png", TextureName(avatar->GetBelvamorToken()));
    avatar->SetBelvamorBonus(2);
    EXPECT_EQ("Cards/img/belvamor_plus2.png", TextureName(avatar->GetBelvamorToken()));
    // A bonus of 0 takes the token away altogether: the getter then returns null, not a hidden
    // token.
    avatar->SetBelvamorBonus(0);
    EXPECT_EQ(nullptr, avatar->GetBelvamorToken());

    // Two tokens stack, the Tovarik token above; hiding it puts Himeji back.
    avatar->ShowHimejiToken(true);
    // The place of a single token is read, not written as a number, so the test depends only on
    // the offsets. With both shown, each moves 35 from that place: a single y of 100 would become
    // 135 for Himeji and 65 for Tovarik.
    const float single = avatar->GetHimejiToken()->GetY();
    avatar->ShowTovarikToken(true);
    EXPECT_FLOAT_EQ(single + 35, avatar->GetHimejiToken()->GetY());
    EXPECT_FLOAT_EQ(single - 35, avatar->GetTovarikToken()->GetY());
    avatar->ShowTovarikToken(false);
    EXPECT_FLOAT_EQ(single, avatar->GetHimejiToken()->GetY());

    // A name from outside enters the plate's mark-up escaped.
    RefPtr<Zov::Player> player(new Zov::Player(nullptr));
    player->SetName(Vesk::String("<div color='ff0000'>Eve</div>"));
    player->SetColorIndex(1);
    avatar->SetPlayer(player, nullptr, false);
    const std::string shown = avatar->GetNameText().CStr();
    // The escaped name is searched for inside the text and not compared with the whole of it,
    // because the plate may put mark-up of its own around the name.
    EXPECT_NE(std::string::npos, shown.find(Vesk::text::EscapeMarkup("<div color='ff0000'>Eve</div>").CStr())) << shown;
    EXPECT_EQ("avatars/void_avatar.png", std::string(avatar->GetPictureName().CStr())) << "no leader on the board";
    // With a null player and the last flag set, the plate keeps the text it already had, so the
    // string saved above has to match exactly.
    avatar->SetPlayer(nullptr, nullptr, true, true);
    EXPECT_EQ(shown, std::string(avatar->GetNameText().CStr()));

    // Markers made on first show; the red cross widens the touch area to the left.
    avatar->ShowRedCrossReminder(false);
    // Asking to hide a marker that was never shown must not create it, so the cross is still null
    // and the touch area is not extended.
    EXPECT_EQ(nullptr, avatar->GetRedCross());
    EXPECT_FLOAT_EQ(0, avatar->GetExtensionLeft());
    avatar->ShowRedCrossReminder(true);
    EXPECT_NE(nullptr, avatar->GetRedCross());
    EXPECT_FLOAT_EQ(100, avatar->GetExtensionLeft());
    avatar->ShowReminder(true, Vesk::String(""));
    ASSERT_NE(nullptr, avatar->GetReminder());
    avatar->SetSandClockVisible(true);
    // The reminder is shown a second time after the sand clock came in. Showing it again must
    // leave the clock last in the child list, since the last child is the one drawn on top.
    avatar->ShowReminder(true, Vesk::String(""));
    EXPECT_EQ("sand_clock", std::string(avatar->GetChildren().back()->GetName().CStr())) << "drawn above the reminder";
    // Seat type 1 is checked on the name plate, type 3 on the frames: it puts the empty picture on
    // the frame and hides the bottom frame that the first colour had made visible.
    avatar->SetSeatType(1);
    EXPECT_EQ("avatars/name_reserved.png", TextureName(avatar->GetNamePlate()));
    avatar->SetSeatType(3);
    EXPECT_EQ("avatars/none.png", TextureName(avatar->GetFrame()));
    EXPECT_FALSE(avatar->GetBottomFrame()->IsVisible());
}

// A profile's avatar: its colour, its escaped name and its rank's gendered
// picture; the linked account gives the rank, the badge and the presence.
TEST_F(Panels, AProfilesAvatarShowsItsRankPictureAndItsAccount)
{
    // The English "common" strings are loaded and entered in the fixture's tables before the
    // avatar is made, so that they are there when it builds its first name text. The assertion
    // ends the test if the file cannot be read.
    Vesk::RefPtr<Vesk::StringManager> common(new Vesk::StringManager());
    ASSERT_TRUE(common->LoadFile((std::string("rom://") + Vesk::GetStringTableBasePath("common") + "EN.yaml").c_str()));
    tables["common"] = common;
    RefPtr<Zov::Avatar> avatar(new Zov::Avatar);
    // A null profile is valid input and gives a complete avatar: the void picture, colour 3 and
    // the name "green".
    avatar->ShowProfile(nullptr);
    EXPECT_EQ("avatars/void_avatar.png", std::string(avatar->GetPictureName().CStr()));
    EXPECT_EQ(3, avatar->GetUserData());
    EXPECT_EQ("green", std::string(avatar->GetNameText().CStr()));

    RefPtr<Duv::Profile> profile(new Duv::Profile(Vesk::String("<b>Ann</b>")));
    // Gender 1 selects the female pictures and 0 the male ones. The stored picture is male9 on
    // purpose, so that a result of female1 can only come from rank and gender.
    profile->SetGender(1);
    profile->SetFavouriteColour(2);
    profile->SetAvatar(Vesk::String("avatars/user/male9.png"));
    avatar->ShowProfile(profile.Get());
    EXPECT_EQ("avatars/user/female1.png", std::string(avatar->GetPictureName().CStr())) << "rank 1, not the stored picture";
    EXPECT_EQ(2, avatar->GetUserData());
    EXPECT_EQ(std::string(Vesk::text::EscapeMarkup("<b>Ann</b>").CStr()), avatar->GetNameText().CStr());
    EXPECT_EQ(1, avatar->GetRank());

    struct Case {
        int rank;
        int gender;
        const char* picture;
    };
    // Several ranks share a picture. Rank 4 is still on the first one, as rank 1 was above, rank 5
    // is already on the second, and rank 73 is on the eleventh.
    for (const Case& c : {Case{4, 0, "avatars/user/male1.png"}, Case{5, 0, "avatars/user/male2.png"},
                          Case{73, 1, "avatars/user/female11.png"}}) {
        RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
        account->rank = c.rank;
        account->onlineStatus = Vesk::kOnlineInGame;
        profile->SetGender(c.gender);
        avatar->ShowProfile(profile.Get(), account.Get());
        EXPECT_EQ(c.picture, std::string(avatar->GetPictureName().CStr())) << c.rank;
        EXPECT_EQ(c.rank, avatar->GetRank());
        EXPECT_EQ(Vesk::kOnlineInGame, avatar->GetStatus());
    }
    // Without the account again the rank badge goes.
    avatar->ShowProfile(profile.Get());
    // The last account in the loop had rank 73. Showing the profile alone has to drop back to rank
    // 1 and not keep the number from the account before.
    EXPECT_EQ(1, avatar->GetRank());
}

TEST_F(Panels, TheStatusIconTellsPresenceAndAProfilePlayedOffline)
{
    struct Case {
        int8_t state;
        bool local;
        const char* icon;
    };
    // Among these cases only state 1 turns green, and only with the local flag; without the flag
    // it is orange like 0 and 2. State -1 takes the red icon of state 3, so a value below the
    // range still gets a picture.
    for (const Case& c : {Case{0, false, "avatars/status_orange.png"}, Case{1, true, "avatars/status_green.png"},
                          Case{1, false, "avatars/status_orange.png"}, Case{2, true, "avatars/status_orange.png"},
                          Case{3, true, "avatars/status_red.png"}, Case{-1, false, "avatars/status_red.png"}})
        EXPECT_EQ(c.icon, std::string(Zov::Avatar::GetOnlineStateIconPath(c.state, c.local).CStr()))
            << int(c.state) << " " << c.local;

    RefPtr<Zov::Avatar> avatar(new Zov::Avatar);
    avatar->SetStatus(0);
    // Offline mode replaces the state by 3 and uses an icon of its own, which a later SetStatus
    // does not change while the mode is on.
    avatar->SetOfflineMode(true);
    EXPECT_EQ(3, avatar->GetStatus());
    EXPECT_EQ("avatars/status_offline_mode.png", TextureName(avatar->GetStatusIcon()));
    avatar->SetStatus(0);
    EXPECT_EQ("avatars/status_offline_mode.png", TextureName(avatar->GetStatusIcon())) << "until switched off";
    avatar->SetOfflineMode(false);
    // Switching the mode off shows red, the icon of state 3. The state 0 set in the meantime does
    // not show up as orange.
    EXPECT_EQ("avatars/status_red.png", TextureName(avatar->GetStatusIcon()));
}

TEST_F(Panels, TheRankBadgePulsesAndReturnsToItsLargePlace)
{
    RefPtr<Zov::Avatar> avatar(new Zov::Avatar);
    Add(avatar.Get());
    // The large layout is applied at half scale, and the status icon and rank badge are then
    // placed separately. The places expected below are therefore the unscaled ones.
    avatar->LayoutLarge(0.5f);
    Duv::Area* badge = avatar->GetRankBadge();
    ASSERT_TRUE(badge);
    avatar->PlaceStatusAndRankLarge();
    using Box = std::vector<float>;
    // Gathers place and size into one vector, so that a single comparison covers all four numbers
    // and a failure prints them together.
    auto box = [](const Duv::Component* c) { return Box{c->GetX(), c->GetY(), c->GetWidth(), c->GetHeight()}; };
    EXPECT_EQ((Box{120, 390, 192, 151}), box(badge)) << "the places of the large layout at scale 1";
    EXPECT_EQ((Box{430, 365, 94, 94}), box(avatar->GetStatusIcon()));

    avatar->PulseRankBadge();
    float widest = 0;
    // Thirty frames of 33.3 ms make one second, which is longer than the pulse of 0.8 s. The
    // widest scale is only sampled once a frame and can miss the exact peak, hence the tolerance
    // of 0.02 below.
    for (int i = 0; i < 30; ++i) {
        Frame(1000.0f / 30);
        // The displayed scale is the animated one, so it is read on each frame to catch the
        // swelling on its way.
        widest = std::max(widest, badge->GetDisplayed().scaleX);
    }
    EXPECT_NEAR(1.3f, widest, 0.02f) << "it swells to 1.3";
    EXPECT_FLOAT_EQ(1.0f, badge->GetDisplayed().scaleX) << "and is back after 0.8 s";
}

TEST_F(Panels, OverviewColumnsCountFacesWorkersAndWonders)
{
    RefPtr<Zov::PlayerOverview> overview(new Zov::PlayerOverview);
    struct Case {
        int h, r, f;
        int rows, workerRows;
    };
    for (const Case& c : {Case{2, 5, 2, 3, 1}, Case{6, 3, 4, 1, 1}, Case{0, 0, 0, 0, 0}}) {
        overview->BuildHappiness(c.h, c.r, c.f, 0);
        int faces = 0, workers = 0;
        // The rows carry no mark of their kind, so they are told apart by height: y 30 is a row of
        // faces and y 100 a row of workers. Moving the rows in the panel means changing these
        // numbers too, or the counts drop to 0.
        for (const auto& row : overview->GetHappiness()->GetChildren()) {
            if (row->GetY() == 30) ++faces;
            if (row->GetY() == 100) ++workers;
        }
        EXPECT_EQ(c.rows, faces) << c.h << "/" << c.r << "/" << c.f;
        EXPECT_EQ(c.workerRows, workers) << c.h << "/" << c.r << "/" << c.f;
    }
    // This reads the column left by the last case of the loop, the one with only zeros. Reordering
    // the cases would change what is measured here.
    EXPECT_FLOAT_EQ(20, overview->GetHappiness()->GetWidth()) << "an empty happiness column is still 20 wide";
    // Workers that cover discontent faces show in orange, the others untinted.
    overview->BuildHappiness(1, 3, 3, 0);
    // Tints are collected in child order and only from the worker tokens, picked by image name.
    // The expected list is one white token followed by two orange ones, so the order counts as
    // well as the number.
    std::vector<Duv::Color4> tints;
    for (const auto& row : overview->GetHappiness()->GetChildren())
        if (row->GetY() == 100)
            for (const auto& token : row->GetChildren())
                if (token->GetName() == Vesk::String("GameScene/token_yellow_detail.png")) tints.push_back(token->GetColor());
    EXPECT_EQ((std::vector<Duv::Color4>{{255, 255, 255, 255}, {241, 115, 10, 255}, {241, 115, 10, 255}}), tints);

    // Six wonders share 430 units, which is a step of 71.67, and start at 50. The sixth one, index
    // 5, stands at 358.33 + 50 = 408.33.
    overview->BuildWonderCount(6);
    EXPECT_NEAR(5 * 430.0f / 6 + 50, overview->GetWonders()->GetChildren()[5]->GetX(), 0.01);
    overview->BuildWonderCount(0);
    EXPECT_FLOAT_EQ(0, overview->GetWonders()->GetWidth()) << "no wonder: no division by zero, an empty column";
    overview->BuildActions(4, 2);
    overview->Layout(0, 0, 0);
    // The wonder column still exists and the getter returns it, but with no wonder the layout must
    // not put it among the panel's children.
    for (const auto& child : overview->GetChildren()) EXPECT_NE(overview->GetWonders(), child.Get());

    // Age I: two civil cards of age A and one of age I.
    overview->BuildAgeCards(1, 2, 1, 0, 0, 110);
    const auto& icons = overview->GetAgeCards()->GetChildren();
    ASSERT_EQ(2u, icons.size());
    EXPECT_EQ("Cards/images/ageA_small.png", TextureName(icons[0]));
    EXPECT_EQ("Cards/images/age1_small.png", TextureName(icons[1]));
    EXPECT_FLOAT_EQ(60, icons[1]->GetX());
    EXPECT_FLOAT_EQ(30, icons[1]->GetY());
    // The two 3s passed here are not zero, yet in age A they add no icon, and only the one for the
    // civil card is left.
    overview->BuildAgeCards(0, 0, 1, 3, 3, 50);
    EXPECT_EQ(1u, overview->GetAgeCards()->GetChildCount()) << "no military icon in age A";
}

TEST_F(Panels, TheRatingsShowTheBoardModelsValues)
{
    RefPtr<Zov::NationRatingsArea> ratings(new Zov::NationRatingsArea(true, true));
    EXPECT_FALSE(ratings->GetRow()->IsVisible()) << "hidden until the first stripe";
    RefPtr<Zov::PlayerImage> image(new Zov::PlayerImage);
    image->culture = 12, image->cultureRate = 3, image->science = 4, image->scienceRate = 0;
    image->resources = 5, image->resourceRate = 2;
    // Colour 7 lies outside the range 1 to 4 that the players use. The update still has to show
    // the row, with stripe 2 as the fallback.
    ratings->Update(*image, 7, 0);
    EXPECT_EQ("GameScene/stripe_2.png", TextureName(ratings->GetRow())) << "an unknown colour takes the blue stripe";
    EXPECT_EQ("12", std::string(ratings->GetValueLabel(Zov::NationRatingsArea::kCulture)->GetText().CStr()));
    EXPECT_EQ("+3", std::string(ratings->GetRateLabel(Zov::NationRatingsArea::kCulture)->GetText().CStr()));
    // A rate of zero is written with its sign as "+0", while an extra resource of zero, checked
    // next, gives an empty label.
    EXPECT_EQ("+0", std::string(ratings->GetRateLabel(Zov::NationRatingsArea::kScience)->GetText().CStr()));
    EXPECT_EQ("", std::string(ratings->GetUnitResourcesLabel()->GetText().CStr()));
    EXPECT_FALSE(ratings->GetLouvreLabel()->IsVisible());
    // With no extras both labels lie on the same spot. The place is kept here as the starting
    // point for the case below, where both have something to show.
    const float shared = ratings->GetUnitResourcesLabel()->GetX();
    EXPECT_FLOAT_EQ(shared, ratings->GetUrbanResourcesLabel()->GetX());
    image->extraUnitResources = 2, image->extraUrbanResources = 1;
    ratings->Update(*image, 1, 0);
    EXPECT_EQ("+2", std::string(ratings->GetUnitResourcesLabel()->GetText().CStr()));
    // With both extras present, each label moves away from the shared spot by half the value
    // label's width, cut to a whole number. For a width of 41 the half is 20, and the labels stand
    // 40 apart with the units' one on the right.
    EXPECT_NEAR(2 * float(int(ratings->GetValueLabel(1)->GetWidth() / 2)),
                ratings->GetUnitResourcesLabel()->GetX() - ratings->GetUrbanResourcesLabel()->GetX(), 0.01);

    RefPtr<Duv::Area> a(new Duv::Area), b(new Duv::Area);
    ratings->AddMarker(a);
    ratings->AddMarker(b);
    ratings->RemoveMarker(a);
    // The second marker moves up once the first is removed, so the remaining one stands at 750 +
    // 72 = 822.
    EXPECT_FLOAT_EQ(750 + 72, b->GetX()) << "the gap closes";

    // An area built with both flags false stays hidden for good: the later SetVisible(true) must
    // not bring it up.
    RefPtr<Zov::NationRatingsArea> hidden(new Zov::NationRatingsArea(false, false));
    hidden->SetVisible(true);
    EXPECT_FALSE(hidden->IsVisible());
}

TEST_F(Panels, TheMilitaryDisplayGroupsUnitsByKindAndAge)
{
    RefPtr<Zov::PlayerMilitaryVis> strip(new Zov::PlayerMilitaryVis(660, 200, 1));
    const char* ids[] = {"WARRIORS", "SWORDSMEN", "KNIGHTS", "RIFLEMEN", "CAVALRYMEN"};
    // Five different kinds go in first and two more warriors follow, so seven units end up in five
    // slots. A unit of a known kind and age raises the count of its slot and opens no new one.
    for (const char* id : ids) strip->AddUnit(Civil(id));
    strip->AddUnit(Civil("WARRIORS"));
    strip->AddUnit(Civil("WARRIORS"));
    Zov::UnitSlot* warriors = strip->GetSlotCell(Civil("WARRIORS"));
    ASSERT_NE(nullptr, warriors);
    EXPECT_EQ(3, warriors->GetUnitCount());
    EXPECT_EQ(1, strip->GetSlotCell(Civil("KNIGHTS"))->GetUnitCount()) << "a new kind and age starts with one unit";
    const float W = strip->GetUnitsArea()->GetWidth();
    EXPECT_NEAR(W / 5, warriors->GetWidth(), 0.01) << "five shown slots share the strip";
    // Three badges on the diagonal of the holder.
    const auto& badges = warriors->GetBadgeHolder()->GetChildren();
    ASSERT_EQ(3u, badges.size());
    const float hw = warriors->GetBadgeHolder()->GetWidth();
    EXPECT_NEAR(0, badges[0]->GetX(), 0.01);
    // The badges spread evenly over what the holder has left beside one badge of 196. In a holder
    // 296 wide, that leaves 100, so the three would stand at 0, 50 and 100.
    EXPECT_NEAR((hw - 196) * 0.5f, badges[1]->GetX(), 0.01);
    EXPECT_NEAR(hw - 196, badges[2]->GetX(), 0.01);
    EXPECT_EQ(Civil("WARRIORS")->GetStrength(), warriors->GetStrength());
    EXPECT_EQ(Civil("WARRIORS"), strip->GetFirstUnitDefinition());

    Zov::UnitSlot* knights = strip->GetSlotCell(Civil("KNIGHTS"));
    // The knights' slot held a single unit, so taking it empties the slot. The slot then hides,
    // and the remaining four share the full width again, W / 4 each instead of W / 5.
    RefPtr<Duv::Area> shadow = knights->TakeUnit();
    EXPECT_NE(nullptr, shadow.Get()) << "the billboard's shadow part to animate";
    EXPECT_FALSE(knights->IsVisible()) << "the strip shows only slots with units";
    EXPECT_NEAR(W / 4, warriors->GetWidth(), 0.01);

    // Rows by age: only age A gives one row over the whole height.
    RefPtr<Zov::PlayerMilitaryVis> units(new Zov::PlayerMilitaryVis(760, 400, 0));
    units->AddUnit(Civil("WARRIORS"));
    Zov::UnitSlot* only = units->GetSlotCell(Civil("WARRIORS"));
    EXPECT_NEAR(units->GetUnitsArea()->GetHeight(), only->GetHeight(), 0.01);
    // Arranged by age, a lone slot fills the height but not the width: it stops at two thirds of
    // the area and is not stretched over the row.
    EXPECT_NEAR(0.667f * units->GetUnitsArea()->GetWidth(), only->GetWidth(), 0.01);
}

TEST_F(Panels, EveryImageTheTableViewsNameIsGenerated)
{
    std::set<std::string> asked;
    // The watcher is global and writes into a local set held by reference, so it has to be taken
    // off before this test ends. It records each image name that the views ask for while they are
    // built.
    Zov::faceart::SetImageWatcher([&](const char* name) { asked.insert(name); });
    {
        RefPtr<Zov::Avatar> avatar(new Zov::Avatar);
        // The colours are run through both before and after the large layout, because the layout
        // decides which family of frame pictures a colour takes. One pass alone would leave the
        // other family unasked.
        for (int colour : {0, 1, 2, 3, 4}) avatar->SetUserData(colour);
        avatar->LayoutLarge(1);
        for (int colour : {1, 2, 3, 4}) avatar->SetUserData(colour);
        avatar->SetBelvamorBonus(1);
        avatar->ShowHimejiToken(true);
        avatar->ShowTovarikToken(true);
        RefPtr<Zov::TokenBanks> banks(new Zov::TokenBanks);
        banks->FillStartingBanks();
        banks->SetCounts(0, 4, 1);
        banks->UpdateRaisePopulation(3, false, 1);
        RefPtr<Zov::CardRow> row(new Zov::CardRow);
        // The row asks the environment for the number of players, so it is refreshed for two and
        // the fixture's 4 is put back at once for the panels that follow.
        environment.players = 2;
        row->RefreshImage();
        environment.players = 4;
        RefPtr<Zov::PlayerOverview> overview(new Zov::PlayerOverview);
        overview->BuildHappiness(2, 5, 3, 2);
        overview->BuildActions(4, 2);
        overview->Layout(0, 0, 0);
        RefPtr<Zov::NationRatingsArea> ratings(new Zov::NationRatingsArea(true, true));
        RefPtr<Zov::PlayerImage> image(new Zov::PlayerImage);
        for (int colour = 1; colour <= 4; ++colour) ratings->Update(*image, colour, 1);
    }
    Zov::faceart::SetImageWatcher(nullptr);
    std::vector<std::string> missing;
    for (const std::string& name : asked)
        if (!Zov::faceart::ImageExists(name.c_str())) missing.push_back(name);
    // Comparing the list of missing names with an empty one, instead of testing a flag, makes a
    // failure print exactly which images are not there.
    EXPECT_EQ(std::vector<std::string>{}, missing);
}

}  // namespace

namespace {

class TimerDialog : public viewtest::ViewTest {};

TEST_F(TimerDialog, RowsShowEscapedNamesAndTheSpareRowsHide)
{
    Vesk::RefPtr<Zov::Player> eve(new Zov::Player(nullptr)), bot(new Zov::Player(nullptr)), gone(new Zov::Player(nullptr));
    eve->SetName(Vesk::String("Eve <b>"));
    bot->SetName(Vesk::String("Bot"));
    bot->m_markedForAIReplacement = 1;
    std::vector<Duv::Player*> players = {eve.Get(), bot.Get(), gone.Get()};
    // The callback reads the test's own list each time it is called. That is how the pop_back
    // further down reaches the dialog on the next Show.
    Vesk::RefPtr<Zov::TimerInfo> info(new Zov::TimerInfo([&] { return players; }, 42));
    ASSERT_EQ(3u, info->GetRowCount());
    info->SetSize(900, 0);
    EXPECT_NEAR(410, info->GetNameLabel(0)->GetWidth(), 0.01);
    players.pop_back();
    // The constructor made three rows, and only two players are left now. The third row stays in
    // existence and is hidden, so its label can still be asked for.
    info->Show(false);
    EXPECT_EQ(std::string(Vesk::text::EscapeMarkup("Eve <b>").CStr()), info->GetNameLabel(0)->GetText().CStr());
    EXPECT_NE(std::string::npos, std::string(info->GetNameLabel(1)->GetText().CStr()).find("replaced_by_ai_white"));
    EXPECT_FALSE(info->GetTimerLabel(1)->IsVisible()) << "a replaced player shows no time";
    EXPECT_FALSE(info->GetNameLabel(2)->IsVisible()) << "the player who left has no row";
    // Speed 42 gives the endless key and speed 1 the live blitz key, so a value with no speed of
    // its own still yields a usable key.
    EXPECT_STREQ("speed_endless", Zov::GetSpeedKey(42));
    EXPECT_STREQ("speed_live_blitz", Zov::GetSpeedKey(1));
}

}  // namespace

namespace {

class Overview : public viewtest::ViewTest {
protected:
    // The device has to run before the base fixture is set up, and the pointer is started for the
    // tests that tap. TearDown goes the other way round: the base first, while the device is still
    // up, then the device.
    void SetUp() override
    {
        ASSERT_EQ(S3E_RESULT_SUCCESS,
                  s3eDeviceInit(S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                                S3E_DEVICE_INIT_ERROR | S3E_DEVICE_INIT_TIMER | S3E_DEVICE_INIT_KEYBOARD |
                                S3E_DEVICE_INIT_POINTER));
        s3eDeviceSetApplicationRunning(true);
        ViewTest::SetUp();
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        s3eDeviceSetApplicationRunning(false);
        s3eDeviceTerminate(S3E_DEVICE_INIT_KEYBOARD | S3E_DEVICE_INIT_POINTER);
    }
    // A face environment whose design height the test can choose, since the column's scale and top
    // are worked out from that height.
    struct Screen : viewtest::FakeEnvironment {
        float height = 1536;
        float GetDesignHeight() const override { return height; }
    };
    // Makes n players with colours from 1 upwards and returns seats that are given plain pointers.
    // The players stay referenced in the fixture's list, which only grows, so seats from an
    // earlier call remain valid after a later one.
    std::vector<Zov::OverviewSeat> Seats(int n)
    {
        std::vector<Zov::OverviewSeat> seats;
        for (int i = 0; i < n; ++i) {
            players.emplace_back(new Zov::Player(nullptr));
            players.back()->SetColorIndex(i + 1);
            seats.push_back({players.back().Get(), nullptr});
        }
        return seats;
    }
    std::vector<Vesk::RefPtr<Zov::Player>> players;
};

// The router takes its clock as a plain function, which cannot carry a reference to a local, so
// the time is kept in a global. It moves only when a test adds to it.
uint64_t g_clock = 0;
uint64_t Clock() { return g_clock; }

TEST_F(Overview, TheColumnFitsTheScreenAndItsButtonReachesTheScene)
{
    struct Case {
        float height;
        int seats;
        float scale, top;
    };
    // At heights of 1536 and 1152 the column keeps its scale of 0.7 and only its top moves, from
    // 270 to 33. At 1000 it no longer fits that way: the scale drops to 0.6234375 and the top lies
    // at -8.
    for (const Case& c : {Case{1536, 4, 0.7f, 270}, Case{1152, 4, 0.7f, 33}, Case{1000, 4, 0.6234375f, -8}}) {
        Screen screen;
        screen.height = c.height;
        Zov::SetFaceEnvironment(&screen);
        const std::vector<Zov::OverviewSeat> seats = Seats(c.seats);
        Vesk::RefPtr<Zov::PlayersOverview> overview(new Zov::PlayersOverview([&] { return seats; }));
        EXPECT_NEAR(c.scale, overview->GetScale(), 1e-5) << c.height;
        EXPECT_NEAR(c.top, overview->GetTop(), 1e-3) << c.height;
        // The fixture's environment goes back in before the loop ends, because the global still
        // points at the local screen, which is destroyed at the end of each pass.
        Zov::SetFaceEnvironment(&environment);
    }

    std::vector<Zov::OverviewSeat> seats = Seats(3);
    Vesk::RefPtr<Zov::PlayersOverview> overview(new Zov::PlayersOverview([&] { return seats; }));
    overview->Build();
    ASSERT_EQ(3u, overview->GetAvatars().size());
    EXPECT_FALSE(overview->IsOpen());
    const auto& panels = overview->GetPanels();
    EXPECT_FLOAT_EQ(panels[0]->GetWidth(), panels[2]->GetWidth()) << "the rows line up";
    overview->Open();
    // The button's half turn marks the open state, π radians, and closing turns it back to 0.
    EXPECT_NEAR(3.14159265f, overview->GetButton()->GetRotation(), 1e-5);
    seats.pop_back();
    overview->Refresh();  // one seat fewer than panels: no step past either list
    overview->Close();
    EXPECT_FLOAT_EQ(0, overview->GetButton()->GetRotation());

    // The tab's button, tapped through the gesture router, sends its command to the scene.
    g_clock = 1000;
    Vesk::GestureRouter router;
    router.Init();
    router.SetClock(&Clock);
    Vesk::SceneGestureDispatcher dispatcher(game);
    router.AddDispatcher(&dispatcher);
    Vesk::SetGestureRouter(&router);
    Vesk::RefPtr<uitest::TreeScene> scene(new uitest::TreeScene);
    // The scene uses the fixture's root, so the tree that Frame and Draw work on is also the tree
    // in which the tap looks for its target.
    scene->root = root;
    game->PushScene(scene);
    Add(overview.Get());
    overview->ShowSlot(true, false);
    game->Update(0);
    Frame();
    Draw();
    Duv::Button* button = overview->GetButton();
    button->SetTargetScene(scene);  // the game's current scene in the game
    const Duv::Vec2f at = button->LocalToWorld(button->GetWidth() / 2, button->GetHeight() / 2);
    Duv::Component* hit = nullptr;
    // Searches the draw layers from 8 down to -1 and stops at the first hit. If the button is
    // covered, this fails with the name of what lies over it, before the routed tap below fails
    // for a less visible reason.
    for (int layer = 8; layer >= -1 && !hit; --layer) hit = root->FindComponentAt(at.x, at.y, Vesk::kTapGestureEvent, layer);
    EXPECT_EQ(button, hit) << at.x << "," << at.y << " " << (hit ? hit->GetName().CStr() : "none") << " events " << scene->events.size();
    router.HandleButton(0, true, int32_t(at.x), int32_t(at.y));
    // Press and release are 50 ms apart, short enough for a tap. The further second and the update
    // give the router time to settle the gesture before the commands are read.
    g_clock += 50;
    router.HandleButton(0, false, int32_t(at.x), int32_t(at.y));
    g_clock += 1000;
    game->Update(1000);
    EXPECT_EQ(std::vector<int32_t>{Zov::PlayersOverview::kToggleCommand}, scene->commands);
    // The scene holds the button through its tree: the button lets go of it
    // again (the game's buttons never hold their scene).
    button->SetTargetScene(nullptr);
    // The global pointer is cleared first, so nothing can reach the router while it shuts down or
    // after this local object is gone.
    Vesk::SetGestureRouter(nullptr);
    router.Shutdown();
}

}  // namespace

namespace {

// Builds on Overview for its device start-up, without which the taps on the chooser's buttons
// would have no pointer.
class Chooser : public Overview {};

TEST_F(Chooser, ButtonsStepThroughFreeColoursAndToggleTheGender)
{
    // Colours 1 and 2 are passed as taken, which leaves 3 and 4, and the chooser starts on the
    // first free one.
    Vesk::RefPtr<Zov::AvatarChooser> chooser(new Zov::AvatarChooser(nullptr, {1, 2}));
    EXPECT_EQ((std::vector<int>{3, 4}), chooser->GetColours());
    EXPECT_EQ(3, chooser->colour);
    EXPECT_FALSE(chooser->GetPictures().empty()) << "the leader pictures of the data";
    // Cleared after construction, so that finding it true later can only come from the taps.
    chooser->changed = false;

    // Taps through the gesture router on the two buttons.
    g_clock = 1000;
    Vesk::GestureRouter router;
    router.Init();
    router.SetClock(&Clock);
    Vesk::SceneGestureDispatcher dispatcher(game);
    router.AddDispatcher(&dispatcher);
    Vesk::SetGestureRouter(&router);
    Vesk::RefPtr<uitest::TreeScene> scene(new uitest::TreeScene);
    scene->root = root;
    game->PushScene(scene);
    chooser->SetPosition(600, 300);
    Add(chooser.Get());
    // Each tap updates and draws first and then works out the centre again, as the tap before may
    // have changed the chooser. The clock moves on by a second afterwards, which keeps one tap
    // apart from the next.
    auto tap = [&](Duv::Component* c) {
        game->Update(0);
        Frame();
        Draw();
        const Duv::Vec2f at = c->LocalToWorld(c->GetWidth() / 2, c->GetHeight() / 2);
        router.HandleButton(0, true, int32_t(at.x), int32_t(at.y));
        g_clock += 50;
        router.HandleButton(0, false, int32_t(at.x), int32_t(at.y));
        g_clock += 1000;
        game->Update(1000);
    };
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        tap(chooser->GetColourButton());
        seen.push_back(chooser->colour);
    }
    // From 3 the steps go to 4, wrap round to 3 at the end of the free colours, and reach 4 again.
    // The taken colours 1 and 2 are not visited.
    EXPECT_EQ((std::vector<int>{4, 3, 4}), seen);
    EXPECT_TRUE(chooser->changed);
    tap(chooser->GetGenderButton());
    EXPECT_EQ(1, chooser->gender);
    EXPECT_EQ("avatars/user/female1.png", std::string(chooser->GetAvatar()->GetPictureName().CStr()));
    // An opponent picture takes precedence over gender and rank: after the next toggle the avatar
    // shows ai3, whichever gender the tap has switched to.
    chooser->opponentPicture = 3;
    tap(chooser->GetGenderButton());
    EXPECT_EQ("avatars/ai/ai3.png", std::string(chooser->GetAvatar()->GetPictureName().CStr()));
    Vesk::SetGestureRouter(nullptr);
    router.Shutdown();

    // Every colour taken: nothing to read from an empty list.
    Vesk::RefPtr<Zov::AvatarChooser> full(new Zov::AvatarChooser(nullptr, {1, 2, 3, 4}));
    EXPECT_TRUE(full->GetColours().empty());
    // No expectation follows, since the call itself is the test: index 0 into a list without
    // entries has to return without reading it.
    full->SetColour(0);
}

// The chooser is placed below a title in the profile window and the seat
// dialog: its round picture (which reaches above the avatar's frame) and
// its buttons stay inside its box, so nothing above or below it is covered.
TEST_F(Chooser, ThePictureAndButtonsStayInsideTheChoosersHeight)
{
    Vesk::RefPtr<Zov::AvatarChooser> chooser(new Zov::AvatarChooser(nullptr, {}));
    chooser->SetPosition(600, 300);
    Add(chooser.Get());
    Frame();
    // The parts sit at different depths of the tree, so box and parts are all turned into world
    // coordinates before they are compared. The half unit of slack below absorbs rounding.
    const float top = chooser->LocalToWorld(0, 0).y, bottom = chooser->LocalToWorld(0, chooser->GetHeight()).y;
    Duv::Component* parts[] = {chooser->GetAvatar()->GetPicture(), chooser->GetGenderButton(), chooser->GetColourButton()};
    for (Duv::Component* part : parts) {
        const float partTop = part->LocalToWorld(0, 0).y, partBottom = part->LocalToWorld(0, part->GetHeight()).y;
        EXPECT_GE(partTop, top - 0.5f) << part->GetName().CStr();
        EXPECT_LE(partBottom, bottom + 0.5f) << part->GetName().CStr();
    }
    // This relies on the picture being the first entry of the array. It may reach at most 12 units
    // below the top edge of the gender button.
    const float pictureBottom = parts[0]->LocalToWorld(0, parts[0]->GetHeight()).y;
    EXPECT_LE(pictureBottom, chooser->GetGenderButton()->LocalToWorld(0, 0).y + 12)
        << "the buttons stand under the picture, not across it";
}

}  // namespace
