// Avatars: the name band's paddings at several heights, the plate colour by
// presence for the local and other users, the plate switched off, and names
// shown literally.
#include "framework/ui/display/LobbyUser.h"
#include "framework/ui/display/Avatar.h"
#include "tests/framework/ui/FontSupport.h"

namespace {

using Duv::Avatar;
using Duv::Color4;
using Duv::LobbyUser;
using Vesk::RefPtr;

// Builds avatars inside the font fixture, feeds them lobby users or direct calls, and reads the
// result back through getters; nothing is drawn. NewAvatar sets the font first and then the size,
// and the height it is given decides the band's paddings. User makes the record that SetUser turns
// into a status, a plate colour, a picture name and a text. The later tests rely on the paddings
// and the offline status of a new avatar that the first test pins down.
class AvatarTest : public uitest::FontUITest {
protected:
    Avatar* NewAvatar(float height)
    {
        Avatar* avatar = Add(new Avatar);
        avatar->SetFont(kFontName);
        avatar->SetSize(200, height);
        return avatar;
    }
    // Only presence and id steer the status; the picture is fixed to "owl" so that a test can see
    // it arrive in the avatar.
    static LobbyUser User(const char* login, int presence, int id)
    {
        LobbyUser user;
        user.login = login;
        user.avatarPicture = "owl";
        user.presence = presence;
        user.userId = id;
        return user;
    }
};

TEST_F(AvatarTest, TheNameSitsInABandAHundredUnitsHigh)
{
    // Each padding is (height - 100) / 2: 200 gives 50, 100 gives 0, and 80 gives -10, so a low
    // avatar gets negative paddings instead of a thinner band.
    const std::pair<float, float> cases[] = {{200, 50}, {100, 0}, {80, -10}};
    for (const auto& [height, padding] : cases) {
        Avatar* avatar = NewAvatar(height);
        EXPECT_FLOAT_EQ(padding, avatar->GetPaddingTop()) << height;
        EXPECT_FLOAT_EQ(padding, avatar->GetPaddingBottom()) << height;
        EXPECT_FLOAT_EQ(0, avatar->GetPaddingLeft());
        EXPECT_FLOAT_EQ(0, avatar->GetPaddingRight());
        EXPECT_EQ(Duv::UITextArea::kFitShrinkText, avatar->GetFitMode());
    }
    Avatar* avatar = NewAvatar(100);
    EXPECT_EQ(2, avatar->GetUserData());
    EXPECT_EQ(Duv::kAvatarOffline, avatar->GetStatus());
    EXPECT_TRUE(avatar->IsKindOf(Duv::kAvatarTypeName));
    EXPECT_TRUE(avatar->IsKindOf(Duv::kUITextButtonTypeName));
    EXPECT_TRUE(avatar->IsKindOf(Duv::kAreaTypeName));
    EXPECT_STREQ("Avatar", avatar->GetTypeName());
}

TEST_F(AvatarTest, ThePlateShowsTheUsersPresence)
{
    // Away and busy share the brown plate, so the colour alone cannot tell them apart and the
    // status is checked beside it.
    const Color4 green{17, 102, 17, 255}, red{128, 21, 21, 255}, brown{128, 82, 21, 255};
    const struct {
        const char* what;
        int presence, userId, status;
        Color4 plate;
    } cases[] = {
        {"online", 0, 9, Duv::kAvatarOnline, green},  {"away, local user", 1, 7, Duv::kAvatarAway, brown},
        {"away, someone else", 1, 9, Duv::kAvatarBusy, brown}, {"busy", 2, 9, Duv::kAvatarBusy, brown},
        {"anything else", 7, 9, Duv::kAvatarOffline, red},
    };
    for (const auto& c : cases) {
        Avatar* avatar = NewAvatar(200);
        const LobbyUser user = User("ann", c.presence, c.userId);
        // The second argument is the local user's id. Presence 1 with id 7 matches it and gives
        // away, while presence 1 with id 9 is shown as busy.
        avatar->SetUser(&user, 7);
        EXPECT_EQ(c.status, avatar->GetStatus()) << c.what;
        Duv::BMLabel* plate = avatar->GetLabel();
        ASSERT_NE(nullptr, plate);
        EXPECT_EQ(Duv::kBackgroundColor, plate->GetKind()) << c.what;
        EXPECT_EQ(c.plate, plate->GetAreaColor()) << c.what;
        EXPECT_TRUE(plate->IsVisible());
        EXPECT_STREQ("owl", avatar->GetPictureName().CStr());
        EXPECT_STREQ("ann", avatar->GetText().CStr());
    }
    Avatar* avatar = NewAvatar(200);
    // A new avatar is already offline, so this checks that a null user is accepted and does not
    // change that.
    avatar->SetUser(nullptr, 7);
    EXPECT_EQ(Duv::kAvatarOffline, avatar->GetStatus()) << "no user: nothing";
    avatar->HideStatus();
    EXPECT_FALSE(avatar->GetLabel()->IsVisible());
}

TEST_F(AvatarTest, WithoutTheNamePlateOnlyTheStatusIsStored)
{
    Avatar* avatar = NewAvatar(200);
    avatar->SetNamePlateShown(false);
    // Read after the plate is switched off, so that the comparison below catches a change made by
    // SetStatus alone.
    const int32_t kind = avatar->GetLabel()->GetKind();
    avatar->SetStatus(Duv::kAvatarOnline);
    EXPECT_EQ(Duv::kAvatarOnline, avatar->GetStatus());
    EXPECT_EQ(kind, avatar->GetLabel()->GetKind());
    const LobbyUser user = User("bob", 0, 1);
    avatar->SetUser(&user, 7);
    avatar->SetNameText("carl");
    EXPECT_STREQ("", avatar->GetText().CStr()) << "the text is never touched";
    EXPECT_STREQ("owl", avatar->GetPictureName().CStr());
    // The padding of 50 dates from the height of 200 in NewAvatar; with the name plate on, a
    // height of 300 would give 100.
    avatar->SetSize(200, 300);
    EXPECT_FLOAT_EQ(50, avatar->GetPaddingTop()) << "nor the band";
}

TEST_F(AvatarTest, NamesAreShownLiterally)
{
    Avatar* avatar = NewAvatar(200);
    // The tags would make this markup if the name were parsed; the same is then tried through
    // SetUser.
    avatar->SetNameText("<div c=\"ff0000\">x</div>");
    EXPECT_FALSE(avatar->GetLabel()->GetTextObject().IsMarkup());
    const LobbyUser user = User("<br>", 0, 1);
    avatar->SetUser(&user, 7);
    EXPECT_FALSE(avatar->GetLabel()->GetTextObject().IsMarkup());
    EXPECT_EQ(Vesk::String("<br>"), avatar->GetLabel()->GetTextObject().GetString());
}

}  // namespace
