// The credits from the main menu, by pointer through the gesture router: the
// shipped list scrolls by itself, stops while held and for good at its end,
// closes by its button and by Back and opens again at the top; the list's
// layout from a file of the test's (portraits, lines without one, runs of
// names, nicknames, colours); the corners' code that switches debug mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/context/DebugTools.h"
#include "game/screens/credits/CreditsScene.h"
#include "game/screens/menu/MenuScene.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "platform/s3eKeyboard.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/MenuEntries.h"

namespace {

class CreditsTest : public screentest::ScreenTest {
protected:
    void Start()
    {
        game->SetUsageSink([this](const char* code, const Zov::ScreenHost::UsageParams&) { usage.push_back(code); });
        menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        ASSERT_TRUE(menu);
    }
    void TearDown() override
    {
        menu.Reset();
        ScreenTest::TearDown();
    }
    // A credits file of the test's in the private folder, found before the shipped one.
    void WriteCredits(const std::string& yaml)
    {
        const std::filesystem::path folder = std::filesystem::path(ram.Path()) / "localization_strings";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "credits_EN.yaml") << yaml;
    }
    Vesk::ScreenPixel Pixel(Duv::Component* component)
    {
        const Duv::Vec2f middle = component->LocalToWorld(component->GetWidth() * 0.5f, component->GetHeight() * 0.5f);
        return game->GetVirtualScreen()->DesignToDevicePixel(middle.x, middle.y);
    }
    void Frames(int n, float ms = 33)
    {
        for (int i = 0; i < n; ++i) {
            s_clock += uint64_t(ms);
            Frame(ms);
        }
    }
    Zov::CreditsScene* Open()
    {
        EXPECT_TRUE(Click(MenuEntry("credits")));
        Frame();
        return menu->GetCreditsScene();
    }
    float CanvasY(Zov::CreditsScene* credits) { return credits->GetScrollArea()->GetCanvas()->GetY(); }
    // The people of the list in order, and the other labels (headings, runs).
    std::vector<Zov::CreditPerson*> People(Zov::CreditsScene* credits)
    {
        std::vector<Zov::CreditPerson*> people;
        for (const auto& child : credits->GetScrollArea()->GetCanvas()->GetChildren())
            if (auto* person = dynamic_cast<Zov::CreditPerson*>(child.Get())) people.push_back(person);
        return people;
    }
    std::vector<Zov::Label*> Labels(Zov::CreditsScene* credits)
    {
        std::vector<Zov::Label*> labels;
        for (const auto& child : credits->GetScrollArea()->GetCanvas()->GetChildren())
            if (auto* label = dynamic_cast<Zov::Label*>(child.Get()); label && label != credits->GetThanksLabel())
                labels.push_back(label);
        return labels;
    }

    std::vector<std::string> usage;
    // The menu's entry, its section opened first when it is folded.
    Duv::UITextButton* MenuEntry(const char* name)
    {
        return civtest::ShowMenuEntry(menu, name, [this](Duv::Component* c) { return Click(c); }, [this] { Frame(); });
    }
    Vesk::RefPtr<Zov::MenuScene1> menu;
};

TEST_F(CreditsTest, TheShippedListScrollsByItselfStopsWhileHeldAndClosesToTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Zov::CreditsScene* credits = Open();
    ASSERT_TRUE(credits);
    EXPECT_TRUE(credits->IsShown());
    EXPECT_TRUE(menu->IsSuspended()) << "the menu waits under the credits";
    ASSERT_GE(credits->GetGroups().size(), 4u) << "the contributors, the fonts, the libraries and the tools";
    EXPECT_FALSE(credits->GetGroups().front().entries.empty());
    EXPECT_EQ(Vesk::String("thank you for playing!"), Vesk::String(credits->GetThanksLabel()->GetText()).ToLower());
    // Every line on its line at the size of the others: a long one would
    // shrink until it cannot be read.
    int32_t fullSize = 0;
    for (const Zov::CreditPerson* person : People(credits))
        fullSize = std::max(fullSize, person->GetNameLabel()->GetFontSize());
    for (const Zov::CreditPerson* person : People(credits)) {
        EXPECT_LE(person->GetNameLabel()->GetTextSize().x, person->GetNameLabel()->GetWidth() + 1)
            << person->GetNameLabel()->GetText().CStr() << ": on its line";
        EXPECT_EQ(fullSize, person->GetNameLabel()->GetFontSize())
            << person->GetNameLabel()->GetText().CStr() << ": shrunk";
    }

    // By itself: 0.125 units a millisecond.
    const float start = CanvasY(credits);
    EXPECT_NEAR(0, start, 10) << "at the top, risen only by the frames since it opened";
    Frames(10, 100);
    EXPECT_NEAR(start - 125, CanvasY(credits), 1);

    // Held, it stops; released, it goes on from there.
    const Vesk::ScreenPixel p = Pixel(credits->GetScrollArea());
    router.HandleButton(0, true, p.x, p.y);
    Frames(3);
    EXPECT_FALSE(credits->IsAutoScrolling());
    const float held = CanvasY(credits);
    Frames(10, 100);
    EXPECT_FLOAT_EQ(held, CanvasY(credits));
    router.HandleButton(0, false, p.x, p.y);
    Frames(1);
    EXPECT_TRUE(credits->IsAutoScrolling());
    Frames(10, 100);
    EXPECT_LT(CanvasY(credits), held - 100);

    // At its end it stays.
    Frames(400, 100);
    const float end = CanvasY(credits);
    Frames(20, 100);
    EXPECT_FLOAT_EQ(end, CanvasY(credits));
    const float canvasHeight = credits->GetScrollArea()->GetCanvas()->GetHeight();
    EXPECT_LE(canvasHeight - credits->GetBackground()->GetHeight(), -end + 12.5f + 0.01f);

    // The close button: back to the menu, whose buttons answer again.
    ASSERT_TRUE(Click(credits->GetCloseButton()));
    EXPECT_FALSE(credits->IsShown());
    EXPECT_FALSE(credits->GetBackground()->IsVisible());
    EXPECT_FALSE(menu->IsSuspended());
    EXPECT_EQ(menu.Get(), game->GetRootScene());
    ASSERT_GE(usage.size(), 2u);
    EXPECT_EQ("CR", usage[usage.size() - 2]);
    EXPECT_EQ("CRX", usage.back());

    // Opened again: the same scene, at the top again, with the same portraits.
    const Vesk::String firstPortrait = People(credits).front()->GetAvatar()->GetPictureName();
    EXPECT_EQ(credits, Open());
    EXPECT_NEAR(0, CanvasY(credits), 10) << "at the top again";
    EXPECT_EQ(firstPortrait, People(credits).front()->GetAvatar()->GetPictureName());
    // Back closes it; with the credits hidden, Back is the menu's again.
    Key(s3eKeyEsc);
    EXPECT_FALSE(credits->IsShown());
    EXPECT_FALSE(credits->OnBackPressed());
}

TEST_F(CreditsTest, TheListIsLaidOutFromTheFile)
{
    WriteCredits(R"(
- name: "Makers"
  persons:
    - ["Beck", "Ann", "M", "RED"]
    - ["Doe", "Bob", "", "RED"]
    - ["", "Cid *the Quick* Roe", "avatars/user/female3.png", "red"]
    - ["", "www.example.org", "", ""]
    - "Eve"
    - {a: 1}
- name: "Testers"
  persons:
    - ["", "zefrodil44", "", ""]
    - ["", "kim", "", ""]
    - ["", "lee", "", ""]
- name: "More testers"
  persons:
    - ["", "k4tiv", "", ""]
    - ["", "max", "", ""]
- name: "Last"
- 7
)");
    ASSERT_NO_FATAL_FAILURE(Start());
    Zov::CreditsScene* credits = Open();
    ASSERT_TRUE(credits);
    const auto& groups = credits->GetGroups();
    ASSERT_EQ(5u, groups.size());
    ASSERT_EQ(6u, groups[0].entries.size());
    EXPECT_TRUE(groups[4].name.IsEmpty() && groups[4].entries.empty()) << "an item that is no mapping";
    EXPECT_TRUE(groups[3].entries.empty()) << "a group without persons: its heading alone";

    struct Case {
        const char* name;
        int32_t colour;
        bool portrait;
        float x;
    };
    const Case cases[] = {{"Ann Beck", 1, true, 680},
                          {"Bob Doe", 1, false, 530},
                          {"Cid \"the Quick\" Roe", 0, true, 680},
                          {"www.example.org", 0, false, 680},
                          {"Eve Eve", 0, true, 680},
                          {"", 0, false, 530}};
    std::vector<Zov::CreditPerson*> people = People(credits);
    ASSERT_EQ(6u, people.size()) << "the runs are paragraphs, not people";
    float expectedY = 1600.0f / 3 + 500.0f / 3 + 100.0f / 3;
    for (size_t i = 0; i < people.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.colour, groups[0].entries[i].colour);
        EXPECT_EQ(Vesk::String(c.name), people[i]->GetNameLabel()->GetText());
        EXPECT_EQ(c.portrait, people[i]->GetAvatar()->IsVisible());
        EXPECT_FLOAT_EQ(c.x, people[i]->GetX());
        if (!c.portrait) expectedY -= 200.0f / 3;
        EXPECT_NEAR(expectedY, people[i]->GetY(), 0.01f);
        expectedY += 400.0f / 3;
        // A colour the file does not name is drawn: one of the four.
        const int32_t frame = people[i]->GetAvatar()->GetUserData();
        EXPECT_TRUE(frame >= 1 && frame <= 4) << frame;
        if (c.colour) {
            EXPECT_EQ(c.colour, frame);
        }
    }
    EXPECT_EQ(Vesk::String("avatars/user/female3.png"), groups[0].entries[2].avatar) << "a path as it stands";
    EXPECT_EQ(Vesk::String("Eve"), groups[0].entries[4].avatar) << "a scalar entry reads as four of itself";
    const Vesk::String& male = groups[0].entries[0].avatar;
    EXPECT_TRUE(std::string(male.CStr()).rfind("avatars/", 0) == 0) << male.CStr();

    // The headings and the runs of names, each run one paragraph.
    std::vector<std::string> texts;
    for (Zov::Label* label : Labels(credits)) texts.push_back(label->GetText().CStr());
    const std::vector<std::string> expected = {"makers", "testers", "zefrodil44, kim, lee", "more testers",
                                               "k4tiv, max", "last", ""};
    ASSERT_EQ(expected.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i == 2 || i == 4) {
            EXPECT_EQ(expected[i], texts[i]);
        } else {
            // A heading between its ornaments.
            EXPECT_NE(std::string::npos, std::string(Vesk::String(texts[i].c_str()).ToLower().CStr())
                                             .find(" " + expected[i] + " "))
                << texts[i];
        }
    }
    // After the second run every heading has a double gap: the last heading
    // stands 500/3 below the run's end and its group starts 200/3 below it.
    EXPECT_GT(credits->GetThanksLabel()->GetY(), Labels(credits).back()->GetY());
}

TEST_F(CreditsTest, SixCornerTapsSpellingTheCodeSwitchDebugMode)
{
    if constexpr (!Zov::kDebugTools) GTEST_SKIP() << "a build without the developer tools has no code";
    ASSERT_NO_FATAL_FAILURE(Start());
    Zov::CreditsScene* credits = Open();
    ASSERT_TRUE(credits && credits->GetCorner(0));
    const bool before = game->IsDebug();
    auto spell = [&](const char* digits) {
        for (const char* d = digits; *d; ++d) ASSERT_TRUE(Click(credits->GetCorner(*d - '1')));
    };
    spell("223311");
    EXPECT_NE(before, game->IsDebug());
    EXPECT_TRUE(credits->GetCodeText().IsEmpty());
    spell("223311");
    EXPECT_EQ(before, game->IsDebug()) << "the same taps switch it back";
    // A wrong first tap blocks the code until the credits open again.
    spell("1223311");
    EXPECT_EQ(before, game->IsDebug());
    ASSERT_TRUE(Click(credits->GetCloseButton()));
    Open();
    spell("223311");
    EXPECT_NE(before, game->IsDebug());
}

}  // namespace
