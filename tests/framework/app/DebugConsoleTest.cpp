// The debug console: the window registry and its file, the debug-mode
// toggle and its pop-up, the inspector's edits, the console's commands.
#include <imgui.h>

#include "framework/app/debug/ConsoleWidget.h"
#include "framework/app/debug/DebugConsole.h"
#include "framework/services/social/StoreClient.h"
#include "tests/framework/app/ShellFixture.h"

namespace {

using namespace shelltest;

// Runs ImGui without a window or renderer: SetUp supplies what a platform backend would, and
// DebugFrame plays one whole frame. The console is built by Open and not by SetUp, so a test can
// write the registry file first.
class DebugConsoleTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Keeps ImGui from writing its own settings file beside the console's.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1024, 768);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Fetching the pixels builds the font atlas, which NewFrame needs when no renderer does
        // it. The pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    // The console is destroyed while the ImGui context and the game it was built with still exist.
    void TearDown() override
    {
        console.reset();
        ImGui::DestroyContext(context);
        ShellTest::TearDown();
    }
    // Assigning over a living console would build the new one before the old one is destroyed.
    // Tests that reopen it therefore call reset first, so that the old one is done with the file.
    void Open() { console = std::make_unique<Duv::DebugConsole>(game, "imgui_dock.yaml"); }
    // One frame of the debug interface with the console drawn, and a window
    // of another part asked for with its default.
    bool DebugFrame(const char* extraWindow = nullptr, bool extraDefault = false)
    {
        // No backend measures time here, and ImGui wants a positive step for each frame.
        ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
        ImGui::NewFrame();
        console->Draw();
        bool extraShown = false;
        if (extraWindow) {
            extraShown = console->BeginDebugWindow(extraWindow, extraDefault);
            // Called whatever BeginDebugWindow answered, in the manner of ImGui's own Begin and
            // End.
            console->EndDebugWindow();
        }
        // Closes the frame; without it the next NewFrame would find this one still open.
        ImGui::Render();
        return extraShown;
    }

    ImGuiContext* context = nullptr;
    std::unique_ptr<Duv::DebugConsole> console;
};

// A change of the flag is noticed when the next frame is drawn, so each step draws one before it
// looks. The first frame, with the mode off from the start, must bring no pop-up: only a change
// has a text.
TEST_F(DebugConsoleTest, DebugModeShowsAndHidesTheConsoleWithAPopUp)
{
    Open();
    DebugFrame();
    EXPECT_FALSE(console->IsVisible());
    EXPECT_TRUE(console->GetPopupText().empty());
    game->SetDebugFlag(true);
    DebugFrame();
    EXPECT_TRUE(console->IsVisible());
    EXPECT_EQ("Debug Mode turned ON", console->GetPopupText());
    game->SetDebugFlag(false);
    DebugFrame();
    EXPECT_FALSE(console->IsVisible());
    EXPECT_EQ("Debug Mode turned OFF", console->GetPopupText());
}

TEST_F(DebugConsoleTest, WindowsStartWithTheirCallersDefaultAndAreRememberedOnlyOnceShown)
{
    Open();
    EXPECT_FALSE(DebugFrame("Table", true)) << "nothing while the console is hidden";
    EXPECT_TRUE(console->GetRegistry().empty());
    // Destroying the console is the last chance for the file to be written, so its absence is
    // checked after this.
    console.reset();
    EXPECT_FALSE(civtest::FileExists(ram / "imgui_dock.yaml")) << "never shown, never written";

    Open();
    game->SetDebugFlag(true);
    EXPECT_TRUE(DebugFrame("Table", true));
    EXPECT_FALSE(DebugFrame("Deck", false));
    EXPECT_TRUE(console->IsWindowOpen("Table"));
    EXPECT_FALSE(console->IsWindowOpen("Deck"));
    EXPECT_FALSE(console->IsWindowOpen("Components")) << "the framework's own windows start closed";
    console.reset();
    ASSERT_TRUE(civtest::FileExists(ram / "imgui_dock.yaml"));

    // Both values are the reverse of what the first run left: Table was open, Deck closed. What
    // the new console reports can therefore only come from the file. It is written after the
    // reset, so the old console cannot overwrite it.
    civtest::WriteFile(ram / "imgui_dock.yaml", "Table: false\nDeck: true\n");
    Open();
    EXPECT_FALSE(console->IsWindowOpen("Table")) << "read back from the file";
    EXPECT_TRUE(console->IsWindowOpen("Deck"));
    // The remembered true wins over the caller's default of false.
    EXPECT_TRUE(DebugFrame("Deck", false));
}

TEST_F(DebugConsoleTest, TheStoresWindowFollowsTheConsolesOnlyWhileTheStoreServiceIsRegistered)
{
    Open();
    game->SetDebugFlag(true);
    // Goes through the game's DrawDebugWindows and not DebugFrame, because it is the game that
    // knows which services are registered.
    auto frame = [&] {
        ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
        ImGui::NewFrame();
        game->DrawDebugWindows(*console);
        ImGui::Render();
    };
    frame();
    EXPECT_EQ(0u, console->GetRegistry().count("JEX")) << "no store service, no window";
    // Registration alone brings the window; the library path names nothing that could be loaded.
    ASSERT_TRUE(game->GetSocialServices().Register(std::make_unique<Duv::Jex>("/no/such/library.so", "1", "s")));
    frame();
    EXPECT_EQ(1u, console->GetRegistry().count("JEX"));
    EXPECT_FALSE(console->IsWindowOpen("JEX")) << "it starts closed, like the framework's own";
}

TEST_F(DebugConsoleTest, TheConsoleDrawsEveryWindowOverTheScenes)
{
    // Written before Open, so all three windows are open from the first frame and their drawing
    // code really runs.
    civtest::WriteFile(ram / "imgui_dock.yaml", "Components: true\nRes: true\nConsole: true\n");
    RefPtr<TestScene> scene = ShowScene();
    RefPtr<Duv::Area> child(new Duv::Area(1, 2, 3, 4));
    scene->GetRoot()->AddChild(child);
    child->AddChild(new Duv::Area(5, 6, 7, 8));
    // The root counts too: root, child and grandchild make 3.
    EXPECT_EQ(3, Duv::CountComponents(scene->GetRoot()));
    Open();
    game->SetDebugFlag(true);
    for (int i = 0; i < 3; ++i) DebugFrame();
    EXPECT_TRUE(console->IsWindowOpen("Components"));
    EXPECT_EQ(nullptr, console->GetSelection());
}

TEST_F(DebugConsoleTest, InspectorEditsKeepTheOtherValue)
{
    struct Case {
        Duv::ComponentField field;
        float value;
        float width, height, x, y, sx, sy;
    };
    const Case cases[] = {
        {Duv::ComponentField::Width, 50, 50, 20, 1, 2, 1, 3},  {Duv::ComponentField::Height, 50, 10, 50, 1, 2, 1, 3},
        {Duv::ComponentField::X, 9, 10, 20, 9, 2, 1, 3},       {Duv::ComponentField::Y, 9, 10, 20, 1, 9, 1, 3},
        {Duv::ComponentField::ScaleX, 2, 10, 20, 1, 2, 2, 2},  {Duv::ComponentField::ScaleY, 2, 10, 20, 1, 2, 1, 2},
    };
    for (const Case& c : cases) {
        // A new area for each row, brought by the setters to size 10 by 20, position 1, 2 and
        // scale 1, 3. The Width row, for one, then expects 50 by 20 at the same place.
        RefPtr<Duv::Area> area(new Duv::Area(10, 20, 30, 40));
        area->SetSize(10, 20);
        area->SetPosition(1, 2);
        area->SetScale(1, 3);
        Duv::ApplyComponentEdit(*area, c.field, c.value);
        EXPECT_FLOAT_EQ(c.width, area->GetWidth());
        EXPECT_FLOAT_EQ(c.height, area->GetHeight());
        EXPECT_FLOAT_EQ(c.x, area->GetX());
        EXPECT_FLOAT_EQ(c.y, area->GetY());
        EXPECT_FLOAT_EQ(c.sx, area->GetScaleX());
        EXPECT_FLOAT_EQ(c.sy, area->GetScaleY());
    }
    RefPtr<Duv::Area> area(new Duv::Area(10, 20, 30, 40));
    area->SetColor(10, 20, 30, 40);
    Duv::ApplyComponentEdit(*area, Duv::ComponentField::Green, 200);
    // Edits arrive as floats, while a colour channel ends at 255, so 999 is clamped to 255. The
    // edits here add up on one area, and red must keep its 10 throughout.
    Duv::ApplyComponentEdit(*area, Duv::ComponentField::Alpha, 999);
    Duv::ApplyComponentEdit(*area, Duv::ComponentField::Rotation, 1.5f);
    EXPECT_EQ(10, area->GetColor().r);
    EXPECT_EQ(200, area->GetColor().g);
    EXPECT_EQ(255, area->GetColor().a);
    EXPECT_FLOAT_EQ(1.5f, area->GetRotation());
}

TEST(ServerStateWordTest, EachClientStateHasItsWord)
{
    const char* words[] = {"disconnected", "logging in", "creating account", "connecting", "connected"};
    for (int32_t state = 0; state < 5; ++state) EXPECT_STREQ(words[state], Duv::ServerStateWord(state));
    // A number outside 0 to 4 gets a fallback word and must not read past the table.
    EXPECT_STREQ("n/a", Duv::ServerStateWord(9));
}

TEST(ConsoleWidgetTest, CommandsHistoryAndCompletion)
{
    Duv::ImGuiConsoleWidget console;
    EXPECT_EQ(std::vector<std::string>{"Welcome to ImGui!"}, console.GetLines());
    // The blanks around the command are dropped, and its case does not matter: the echo shows
    // "help" as typed, yet HELP runs.
    console.ExecCommand("  help ");
    EXPECT_EQ((std::vector<std::string>{"Welcome to ImGui!", "# help", "Commands:", "- HELP", "- HISTORY", "- CLEAR",
                                        "- CLASSIFY"}),
              console.GetLines());
    console.ExecCommand("classify");
    console.ExecCommand("frobnicate");
    EXPECT_EQ("Unknown command: 'frobnicate'", console.GetLines().back());
    console.ExecCommand("HELP");
    // Repeats are found without regard to case: the first "help" is gone and "HELP" stands at the
    // end.
    EXPECT_EQ((std::vector<std::string>{"classify", "frobnicate", "HELP"}), console.GetHistory())
        << "a repeated command moves to the end";
    // Stepping starts behind the newest entry, so the first step back gives HELP, and two more
    // lead to classify, the oldest.
    EXPECT_EQ("HELP", console.HistoryStep(-1));
    EXPECT_EQ("frobnicate", console.HistoryStep(-1));
    EXPECT_EQ("classify", console.HistoryStep(-1));
    EXPECT_EQ("classify", console.HistoryStep(-1)) << "the oldest stays";
    EXPECT_EQ("frobnicate", console.HistoryStep(+1));
    EXPECT_EQ("HELP", console.HistoryStep(+1));
    EXPECT_EQ("", console.HistoryStep(+1)) << "past the newest: a new line";

    // A single match is completed in full with a blank after it, ready for more typing. Several
    // matches give only their shared beginning, without the blank, and are listed in the console.
    // No match returns the input unchanged.
    EXPECT_EQ("HISTORY ", console.Complete("hi"));
    EXPECT_EQ("CL", console.Complete("c")) << "the common beginning of CLEAR and CLASSIFY";
    EXPECT_EQ("- CLASSIFY", console.GetLines().back());
    EXPECT_EQ("xyz", console.Complete("xyz"));
    console.ExecCommand("clear");
    EXPECT_TRUE(console.GetLines().empty());
    console.ExecCommand("history");
    // Clear empties the lines but not the history. Counted from 0, classify, frobnicate, HELP and
    // clear are 0 to 3, so history is 4: a command is entered before it runs.
    EXPECT_EQ("4: history", console.GetLines().back());
}

}  // namespace
