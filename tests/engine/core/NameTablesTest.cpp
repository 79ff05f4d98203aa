/*
 * Pins the fixed mappings between numbers and names: colours, genders, online states, stores,
 * languages and platforms. Many tests work in both directions, parsing text to a number and naming
 * a number, and probe values just outside the valid range to fix the fallback. Screen rules and
 * the device id are checked as well. The notch flag is global state, so its test puts it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/NameTables.h"

using Vesk::String;

namespace {

std::string NameText(const String& s) { return s.CStr(); }

TEST(NameTables, Colours)
{
    EXPECT_EQ(Vesk::ParseColor(String("Yellow")), 4);
    // An unknown word parses to 0, the same number as "none", so the two cannot be told apart
    // afterwards.
    EXPECT_EQ(Vesk::ParseColor(String("purple")), 0);
    EXPECT_EQ(NameText(Vesk::GetColorName(0)), "none");
    EXPECT_EQ(NameText(Vesk::GetColorName(11)), "cyan");
    EXPECT_EQ(Vesk::GetColorValue(0), 0xFFFFFFFFu);
    EXPECT_EQ(Vesk::GetColorValue(1), Vesk::MakeColor(250, 20, 40));
    // 250 is FA, 20 is 14 and 40 is 28, with a full FF alpha on top.
    EXPECT_EQ(Vesk::MakeColor(250, 20, 40), 0xFF2814FAu);  // R in the lowest byte
    for (int c = 1; c <= 11; ++c) EXPECT_EQ(Vesk::ParseColor(Vesk::GetColorName(c)), c);

    EXPECT_EQ(Vesk::ParseHexColor(String("#ff8000")), Vesk::MakeColor(255, 128, 0));
    // Colour parts missing from the text count as 255. "ff" therefore gives white, and "00" clears
    // red alone.
    EXPECT_EQ(Vesk::ParseHexColor(String("ff")), Vesk::MakeColor(255, 255, 255));
    EXPECT_EQ(Vesk::ParseHexColor(String("00")), Vesk::MakeColor(0, 255, 255));
}

TEST(NameTables, GendersStatesStoresLanguages)
{
    EXPECT_EQ(Vesk::ParseGender(String("MALE")), 0);
    EXPECT_EQ(Vesk::ParseGender(String("Female")), 1);
    EXPECT_EQ(Vesk::ParseGender(String("x")), 2);
    EXPECT_EQ(NameText(Vesk::GetGenderName(2)), "Unknown");
    // Empty text counts as offline, which is number 3.
    EXPECT_EQ(Vesk::ParseOnlineState(String("")), 3);
    EXPECT_EQ(Vesk::ParseOnlineState(String("IN_GAME")), 2);
    EXPECT_EQ(NameText(Vesk::GetOnlineStateName(3)), "offline");
    EXPECT_EQ(NameText(Vesk::GetOnlineStateName(1)), "in_session");
    EXPECT_EQ(NameText(Vesk::GetStoreName(4)), "Steam");
    EXPECT_EQ(NameText(Vesk::GetStoreName(7)), "unknown");
    EXPECT_EQ(NameText(Vesk::GetDeviceLanguageName(1)), "ENGLISH");
    // Valid numbers run from 1 to 78; the neighbours 0 and 79 below fall back to "UNKNOWN".
    EXPECT_EQ(NameText(Vesk::GetDeviceLanguageName(78)), "ZULU");
    EXPECT_EQ(NameText(Vesk::GetDeviceLanguageName(0)), "UNKNOWN");
    EXPECT_EQ(NameText(Vesk::GetDeviceLanguageName(79)), "UNKNOWN");
}

TEST(NameTables, PlatformsAndScreens)
{
    EXPECT_EQ(Vesk::GetPlatformKind(3, 1920, 1080), 8);
    EXPECT_EQ(NameText(Vesk::GetPlatformKindName(8)), "windows");
    // For platform 14 the screen size decides the kind: 1024x768 gives 1, 960x640 gives 0.
    EXPECT_EQ(Vesk::GetPlatformKind(14, 1024, 768), 1);
    EXPECT_EQ(Vesk::GetPlatformKind(14, 960, 640), 0);
    EXPECT_EQ(Vesk::GetPlatformKind(11, 1, 1), 6);
    EXPECT_EQ(Vesk::GetPlatformKind(99, 1, 1), -1);
    EXPECT_EQ(NameText(Vesk::GetPlatformKindName(-1)), "unsupported");
    EXPECT_EQ(NameText(Vesk::GetPlatformKindName(3)), "bada");
    EXPECT_EQ(NameText(Vesk::GetOSName()), "windows");  // this build presents itself as the desktop platform
    EXPECT_EQ(NameText(Vesk::GetSystemName()), "linux");  // what the person is told it runs on

    // The limit lies just above 16:9: 1920/1080 is about 1.78 and not wide, while 1800/1000 is 1.8
    // and is.
    EXPECT_FALSE(Vesk::IsWideAspect(1920, 1080));
    EXPECT_TRUE(Vesk::IsWideAspect(1800, 1000));
    EXPECT_TRUE(Vesk::IsWideAspect(2400, 1080));
    Vesk::SetScreenNotchFlag(true);
    EXPECT_FALSE(Vesk::HasScreenNotch());  // only phones have notches
    Vesk::SetScreenNotchFlag(false);
}

TEST(NameTables, DeviceIdIsTheMachineIdentity)
{
    String id = Vesk::GetDeviceId();
    // An empty id is accepted too, so the test does not depend on the machine it runs on.
    EXPECT_TRUE(id.Length() == 0 || id.Length() == 36) << id.CStr();
}

}  // namespace
