/*
 * Drives the ImGui binding through a fake platform whose clock, pointer, buttons and screen are
 * plain static values, then checks what reaches ImGui and the renderer. A test sets those values
 * or sends events, starts a frame, and reads ImGuiIO or the recorded draw calls. The fixture
 * installs the platform before it starts the interface and removes it after the shutdown. The
 * drawing tests add hand-made draw lists with a chosen vertex count, so that the limit on list
 * size is met to the vertex. The fake's values are static and outlive a test, so SetUp resets
 * them.
 */
#include "engine/app/debug/DebugInterface.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <vector>

#include "engine/app/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace Vesk;

// The platform as the binding reads it, set by each test.
struct FakePlatform {
    // Milliseconds. Within a test it moves just when Frame adds to it, so frame times come out
    // exact.
    static uint64_t now;
    static int32_t x, y;
    static int state[3];
    static std::vector<bool> characterSwitches;
    static DebugScreen screen;
    static uint64_t Time() { return now; }
    static int32_t X() { return x; }
    static int32_t Y() { return y; }
    // A button outside the array of three reads as released, so the caller may ask for higher
    // numbers.
    static int State(int button) { return button >= 0 && button < 3 ? state[button] : 0; }
    // Keeps the whole sequence of switches, so a test sees a repeated call as well as a wrong
    // value.
    static void Characters(bool on) { characterSwitches.push_back(on); }
    static DebugScreen Screen() { return screen; }
};
uint64_t FakePlatform::now = 0;
int32_t FakePlatform::x = 0, FakePlatform::y = 0;
int FakePlatform::state[3] = {0, 0, 0};
std::vector<bool> FakePlatform::characterSwitches;
DebugScreen FakePlatform::screen;

// The table holds plain function pointers, which carry no object; that is why the fake keeps its
// state in statics.
const DebugPlatform kFake = {FakePlatform::Time, FakePlatform::X, FakePlatform::Y, FakePlatform::State,
                             FakePlatform::Characters, FakePlatform::Screen};

class DebugInterfaceTest : public civtest::RecordingRendererTest {
protected:
    void SetUp() override
    {
        // The base comes first because it provides the renderer that is handed over below.
        RecordingRendererTest::SetUp();
        FakePlatform::now = 5000;
        FakePlatform::x = FakePlatform::y = 0;
        for (int& s : FakePlatform::state) s = 0;
        FakePlatform::characterSwitches.clear();
        FakePlatform::screen = DebugScreen();
        FakePlatform::screen.width = 800;
        FakePlatform::screen.height = 600;
        // The platform has to be in place before InitDebugInterface, and the table is passed by
        // address, so it must outlive the interface.
        SetDebugPlatform(&kFake);
        ASSERT_TRUE(InitDebugInterface(false, 1.0f));
        SetDebugRenderer(renderer);
    }
    void TearDown() override
    {
        // The interface is shut down while its platform and renderer are still set; the base then
        // ends last, as it owns the renderer's side.
        ShutdownDebugInterface();
        SetDebugRenderer(nullptr);
        SetDebugPlatform(nullptr);
        RecordingRendererTest::TearDown();
    }
    // One frame with nothing drawn.
    ImGuiIO& Frame(uint64_t advanceMs = 16)
    {
        // The clock moves before the frame starts, so the binding measures advanceMs as the time
        // since the frame before.
        FakePlatform::now += advanceMs;
        DebugNewFrame();
        return ImGui::GetIO();
    }
};

TEST_F(DebugInterfaceTest, FrameTimeStartsAtOneSixtiethThenFollowsTheClock)
{
    // The first frame has no earlier one to measure from, so it gets 1/60 s although the clock
    // stood still. The next sees 25 ms, which is 0.025 s.
    EXPECT_FLOAT_EQ(1.0f / 60.0f, Frame(0).DeltaTime);
    EXPECT_NEAR(0.025f, Frame(25).DeltaTime, 1e-6f);
    // ImGui asserts that the frame time is positive after the first frame, so a clock that has not
    // moved must not give zero.
    EXPECT_GT(Frame(0).DeltaTime, 0.0f) << "two frames in one millisecond still move time on";
    EXPECT_EQ(800.0f, ImGui::GetIO().DisplaySize.x);
    EXPECT_EQ(600.0f, ImGui::GetIO().DisplaySize.y);
}

TEST_F(DebugInterfaceTest, PointerPositionsAreMappedAndOutsidersMarked)
{
    // The offset is taken off first and the rest divided by the scale: (300 - 100) / 0.5 = 400 and
    // (150 - 50) / 0.25 = 400. For a refused position both axes are replaced, although y = 10
    // alone is ordinary, and the offset is not applied: -1 / 0.5 = -2 and -1 / 0.25 = -4.
    FakePlatform::screen.offsetX = 100;
    FakePlatform::screen.offsetY = 50;
    FakePlatform::screen.pointerScaleX = 0.5f;
    FakePlatform::screen.pointerScaleY = 0.25f;
    struct Case {
        int32_t x, y;
        float ex, ey;
    } cases[] = {
        {300, 150, 400, 400},
        {-300000, 10, -2, -4},  // refused: (-1, -1) through the same scales
    };
    for (const Case& c : cases) {
        FakePlatform::x = c.x;
        FakePlatform::y = c.y;
        ImGuiIO& io = Frame();
        EXPECT_FLOAT_EQ(c.ex, io.MousePos.x) << c.x;
        EXPECT_FLOAT_EQ(c.ey, io.MousePos.y) << c.y;
    }
}

TEST_F(DebugInterfaceTest, ButtonsLatchWithinAFrameAndTheWheelCountsSteps)
{
    // The polled state of button 0 stays 0 throughout, so only the latched event can make this
    // click visible.
    DebugOnPointerButton(0, true, 10, 10);
    DebugOnPointerButton(0, false, 10, 10);  // pressed and released between frames
    FakePlatform::state[2] = 1;              // held now
    // Buttons 3 and 4 are the wheel, up and down. Presses count and releases do not: two presses
    // of 3 less one of 4 give 1.
    DebugOnPointerButton(3, true, 5, 500);
    DebugOnPointerButton(3, false, 5, 500);
    DebugOnPointerButton(3, true, 5, 20);
    DebugOnPointerButton(4, true, 5, 999);
    ImGuiIO& io = Frame();
    EXPECT_TRUE(io.MouseDown[0]) << "seen although already released";
    EXPECT_FALSE(io.MouseDown[1]);
    EXPECT_TRUE(io.MouseDown[2]);
    EXPECT_FLOAT_EQ(1.0f, io.MouseWheel) << "two steps up, one down, wherever the pointer was";

    // Button 2 was never latched by an event, so clearing the polled state is enough to release
    // it.
    FakePlatform::state[2] = 0;
    Frame();  // the same object, read anew
    EXPECT_FALSE(io.MouseDown[0]) << "the latch is cleared";
    EXPECT_FALSE(io.MouseDown[2]);
    EXPECT_FLOAT_EQ(0.0f, io.MouseWheel);
}

TEST_F(DebugInterfaceTest, KeysModifiersAndCharacters)
{
    ImGuiIO& io = ImGui::GetIO();
    struct Mapping {
        ImGuiKey key;
        int code;
    } map[] = {{ImGuiKey_Tab, 2},     {ImGuiKey_LeftArrow, 9}, {ImGuiKey_PageUp, 120}, {ImGuiKey_End, 87},
               {ImGuiKey_Delete, 123}, {ImGuiKey_Escape, 1},   {ImGuiKey_A, 23},       {ImGuiKey_Z, 48}};
    // KeyMap goes from ImGui's key to the platform's key code, and DebugOnKey uses that same code
    // as the index into KeysDown.
    for (const Mapping& m : map) EXPECT_EQ(m.code, io.KeyMap[m.key]) << m.code;
    EXPECT_EQ(-1, io.KeyMap[ImGuiKey_Space]) << "not mapped";
    EXPECT_EQ(-1, io.KeyMap[ImGuiKey_Insert]);

    // The steps build on each other, as held keys stay held. Codes 6 and 100 both count as ctrl:
    // after 6 is released ctrl stays on because 100 is still down, and it ends with the release of
    // 100.
    struct Step {
        int32_t key;
        bool pressed;
        bool ctrl, shift, alt, super;
    } steps[] = {
        {6, true, true, false, false, false},     {100, true, true, false, false, false},
        {6, false, true, false, false, false},    {100, false, false, false, false, false},
        {102, true, false, true, false, false},   {101, true, false, true, true, false},
        {212, true, false, true, true, true},     {102, false, false, false, true, true},
    };
    for (const Step& s : steps) {
        DebugOnKey(s.key, s.pressed);
        EXPECT_EQ(s.pressed, io.KeysDown[s.key]);
        EXPECT_EQ(s.ctrl, io.KeyCtrl) << s.key << s.pressed;
        EXPECT_EQ(s.shift, io.KeyShift) << s.key << s.pressed;
        EXPECT_EQ(s.alt, io.KeyAlt) << s.key << s.pressed;
        EXPECT_EQ(s.super, io.KeySuper) << s.key << s.pressed;
    }
    // The zero character is dropped, so two of the three arrive. No frame may end before the
    // check, since ImGui empties this queue at the end of a frame.
    DebugOnChar('h');
    DebugOnChar(0);
    DebugOnChar(0x00E9);
    ASSERT_EQ(2, io.InputQueueCharacters.Size);
    EXPECT_EQ(ImWchar('h'), io.InputQueueCharacters[0]);
    EXPECT_EQ(ImWchar(0xE9), io.InputQueueCharacters[1]);
}

TEST_F(DebugInterfaceTest, CharacterEventsFollowTheWishForText)
{
    // Static, so that the lambda can use it without a capture and the text lasts across frames.
    static char text[32] = "";
    auto window = [](bool withField) {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::Begin("console");
        if (withField) {
            ImGui::SetKeyboardFocusHere();
            ImGui::InputText("command", text, sizeof text);
        }
        ImGui::End();
    };
    // ImGui works out its wish for text from the widgets of the frame before, so a window has to
    // be submitted and another frame begun before the switch can follow.
    Frame();
    window(true);
    Frame();
    window(true);
    Frame();
    // The field was there for two frames but the switch was thrown once: the platform is told of
    // changes, not of each frame.
    EXPECT_EQ(std::vector<bool>{true}, FakePlatform::characterSwitches);
    window(false);
    Frame();
    window(false);
    Frame();
    EXPECT_EQ((std::vector<bool>{true, false}), FakePlatform::characterSwitches);
}

class DebugDrawing : public DebugInterfaceTest {
protected:
    // A list of exactly `vertices` vertices (rectangles of four, triangles
    // of three) clipped to the rectangle.
    static ImDrawList* MakeList(int vertices, const ImVec4& clip)
    {
        // The list is made by hand and belongs to no window. The caller owns it until Draw deletes
        // it.
        auto* list = new ImDrawList(ImGui::GetDrawListSharedData());
        list->_ResetForNewFrame();
        // Fringes would add vertices of their own and the count would no longer be exact.
        list->Flags = ImDrawListFlags_None;  // no anti-aliased fringes
        list->PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.z, clip.w));
        list->PushTextureID(static_cast<ImTextureID>(GetDebugFontTexture()));
        // Takes the fewest triangles that leave a multiple of four. For 13 that is three: 13 - 9 =
        // 4, one rectangle. The count must be one that fours and threes can make up; 5, for
        // example, is not.
        int triangles = 0;
        while ((vertices - 3 * triangles) % 4 != 0) ++triangles;
        for (int i = 0; i < (vertices - 3 * triangles) / 4; ++i)
            list->AddRectFilled(ImVec2(0, 0), ImVec2(4, 4), IM_COL32(255, 0, 0, 255));
        for (int i = 0; i < triangles; ++i)
            list->AddTriangleFilled(ImVec2(0, 0), ImVec2(4, 0), ImVec2(0, 4), IM_COL32(0, 255, 0, 255));
        return list;
    }
    // Draws the lists as one frame's data; answers the draw calls.
    const std::vector<RecordedDraw>& Draw(std::vector<ImDrawList*> lists, uint32_t* frameVertices = nullptr)
    {
        ImDrawData data;
        data.Valid = true;
        // The draw data only borrows the pointers, so the vector and its lists must last until
        // rendering is done.
        data.CmdLists = lists.data();
        data.CmdListsCount = int(lists.size());
        data.DisplaySize = ImGui::GetIO().DisplaySize;
        data.FramebufferScale = ImVec2(1, 1);
        RenderDebugDrawData(&data);
        // Read before EndFrame below closes the frame.
        if (frameVertices) *frameVertices = renderer->GetFrameVertexCount();
        // Draw takes over the lists, so a caller must not touch them afterwards.
        for (ImDrawList* list : lists) delete list;
        return EndFrame();
    }
};

TEST_F(DebugDrawing, ListsUpToTheVertexCapacityAreDrawnBiggerOnesStopTheFrame)
{
    // Doubles the clip rectangle: the corner (10, 20) becomes (20, 40), and the size 100 x 200
    // becomes 200 x 400. The scissor holds corner and size, not two corners.
    FakePlatform::screen.drawScaleX = 2;
    FakePlatform::screen.drawScaleY = 2;
    Frame();
    // Closes the open ImGui frame, since the lists come from MakeList and not from windows.
    ImGui::EndFrame();
    const ImVec4 clip(10, 20, 110, 220);
    struct Case {
        std::vector<int> lists;
        uint32_t drawnVertices;
        size_t firstIndices;  // six per rectangle, three per triangle
    } cases[] = {
        {{kDebugMaxVertices}, kDebugMaxVertices, 15000},
        {{12, kDebugMaxVertices + 1, 12}, 12, 18},  // the big list and the one after it are left out
        {{kDebugMaxVertices + 1, 12}, 0, 0},
    };
    for (const Case& c : cases) {
        // Draw ends the renderer's frame, so each case begins one of its own.
        renderer->BeginFrame(nullptr);
        std::vector<ImDrawList*> lists;
        for (int n : c.lists) lists.push_back(MakeList(n, clip));
        uint32_t drawn = 0;
        const auto& draws = Draw(lists, &drawn);
        EXPECT_EQ(c.drawnVertices, drawn);
        // With nothing drawn there is no draw call to look at.
        if (c.drawnVertices == 0) continue;
        ASSERT_EQ(1u, draws.size());
        const RecordedDraw& d = draws[0];
        EXPECT_EQ(c.firstIndices, d.vertices.size());
        EXPECT_EQ(s3eRender::BlendFunc(s3eRender::BlendSrcAlpha, s3eRender::BlendInvSrcAlpha), d.Blend());
        EXPECT_EQ(GetDebugFontTexture()->GetNative()->GetHandle(), d.textures.at(0));
        // Clip rectangles scaled into output pixels.
        EXPECT_EQ(20, d.scissor[0]);
        EXPECT_EQ(40, d.scissor[1]);
        EXPECT_EQ(200, d.scissor[2]);
        EXPECT_EQ(400, d.scissor[3]);
    }
    EXPECT_EQ(1, renderer->GetStateDepth()) << "the renderer's state is put back";
}

TEST_F(DebugDrawing, WithoutARendererNothingIsDrawn)
{
    Frame();
    ImGui::EndFrame();
    SetDebugRenderer(nullptr);
    EXPECT_TRUE(Draw({MakeList(12, ImVec4(0, 0, 10, 10))}).empty());
}

TEST_F(DebugDrawing, AWindowIsDrawnThroughTheRenderer)
{
    // A new window is measured in its first frame and shown from the second.
    for (int frame = 0; frame < 2; ++frame) {
        Frame();
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::Begin("stats");
        ImGui::Text("frame %d", frame);
        ImGui::End();
        RenderDebugInterface();
    }
    // The renderer's frame stays open through the loop, so this count covers what both passes
    // drew.
    const uint32_t drawn = renderer->GetFrameVertexCount();
    EXPECT_GT(drawn, 0u);
    RenderDebugInterface();  // no open frame: nothing more
    EXPECT_EQ(drawn, renderer->GetFrameVertexCount());
    const auto& draws = EndFrame();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(GetDebugFontTexture()->GetNative()->GetHandle(), draws.back().textures.at(0));
}

TEST_F(DebugDrawing, TheServiceFollowsTheFrameLoopAndTheGamesRenderer)
{
    DebugInterfaceService service;
    // Takes away the renderer set by the fixture, so that drawing can succeed only through the one
    // passed to Render.
    SetDebugRenderer(nullptr);
    FakePlatform::x = 20;
    FakePlatform::y = 20;  // over the window
    for (int frame = 0; frame < 3; ++frame) {
        service.OnFrame();
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::Begin("log");
        ImGui::Text("line");
        ImGui::End();
        service.Render(renderer);
    }
    EXPECT_GT(renderer->GetFrameVertexCount(), 0u) << "drawn with the renderer it was given";
    EXPECT_TRUE(service.WantsMouse());
    EXPECT_FALSE(service.WantsKeyboard());
    FakePlatform::x = 700;
    // The window is no longer submitted, and Render closes this frame before the next OnFrame
    // opens another.
    service.OnFrame();
    service.Render(renderer);
    service.OnFrame();
    EXPECT_FALSE(service.WantsMouse()) << "the pointer left the window";
}

}  // namespace
