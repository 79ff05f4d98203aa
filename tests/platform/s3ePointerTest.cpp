#include "platform/s3ePointer.h"

#include "platform/linux/PointerEventTime.h"
#include "platform/s3eSurface.h"
#include "platform/s3eTimer.h"
#include "tests/platform/s3eMediaTestEnv.h"

namespace {

class PointerTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        ASSERT_EQ(0, s3ePointerInit());
        m_log.Listen<S3E_DEVICE_POINTER, 0, 5>(5);
        m_log.Listen<S3E_DEVICE_POINTER, 1, 3>(5);
    }
    void TearDown() override {
        m_log.Stop<S3E_DEVICE_POINTER, 0, 5>(5);
        m_log.Stop<S3E_DEVICE_POINTER, 1, 3>(5);
        s3ePointerTerminate();
        MediaTest::TearDown();
    }
    std::vector<EventLog::Entry> Events() {
        s3eCallbacksProcess();
        auto out = m_log.entries;
        m_log.entries.clear();
        return out;
    }
    EventLog m_log;
};

TEST_F(PointerTest, MotionToTheSamePlaceGivesOneCallback) {
    s3ePointerOnMotion(10, 20);
    s3ePointerOnMotion(10, 20);
    s3ePointerOnMotion(-5, 3);  // negative values become 0
    auto ev = Events();
    ASSERT_EQ(2u, ev.size());
    EXPECT_EQ((std::vector<int32_t>{10, 20, -1}), ev[0].data);
    EXPECT_EQ((std::vector<int32_t>{0, 3, -1}), ev[1].data);
    // Before the first update the read position follows the motion.
    EXPECT_EQ(0, s3ePointerGetX());
    s3ePointerUpdate();
    s3ePointerOnMotion(50, 60);
    EXPECT_EQ(0, s3ePointerGetX());
    s3ePointerUpdate();
    EXPECT_EQ(50, s3ePointerGetX());
    EXPECT_EQ(60, s3ePointerGetY());
}

TEST_F(PointerTest, PressElsewhereMovesFirstAndCarriesThePosition) {
    s3ePointerOnMotion(10, 10);
    Events();
    s3ePointerOnButton(S3E_POINTER_BUTTON_SELECT, true, 100, 50);
    auto ev = Events();
    ASSERT_EQ(2u, ev.size());
    EXPECT_EQ(1, ev[0].id);
    EXPECT_EQ((std::vector<int32_t>{100, 50, -1}), ev[0].data);
    EXPECT_EQ(0, ev[1].id);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 100, 50, 0}), ev[1].data);
}

TEST_F(PointerTest, ButtonStatesPerFrame) {
    struct Case {
        int button;
        const char* events;  // d press, u release
        int expected;
    };
    // A held button ignores a second press; wheel buttons take every press.
    const Case cases[] = {
        {0, "d", 3}, {0, "", 1},  {0, "d", 1}, {0, "u", 4}, {0, "", 0},
        {3, "du", 6}, {4, "dudu", 6}, {1, "du", 6}, {2, "d", 3},
    };
    for (const Case& c : cases) {
        for (const char* p = c.events; *p; ++p) s3ePointerOnButton(c.button, *p == 'd', -1, -1);
        s3ePointerUpdate();
        EXPECT_EQ(c.expected, s3ePointerGetState(c.button)) << c.button << " " << c.events;
    }
    EXPECT_EQ(5, s3ePointerGetState(6));
    size_t buttonEvents = 0;
    for (auto& e : Events()) buttonEvents += e.id == 0;
    EXPECT_EQ(11u, buttonEvents);  // the repeated press of button 0 sends nothing
}

TEST_F(PointerTest, InvalidButtonIsReportedAndTouchesNoState) {
    uint32_t before = Asserts();
    s3ePointerOnButton(6, true, -1, -1);
    EXPECT_GT(Asserts(), before);
    s3ePointerUpdate();
    for (int b = 0; b < 6; ++b) EXPECT_EQ(0, s3ePointerGetState(b));
    EXPECT_TRUE(Events().empty());
}

TEST_F(PointerTest, Properties) {
    EXPECT_EQ(1, s3ePointerGetInt(S3E_POINTER_AVAILABLE));
    EXPECT_EQ(0, s3ePointerGetInt(S3E_POINTER_TYPE));
    EXPECT_EQ(-1, s3ePointerGetInt(15));
    EXPECT_EQ(S3E_ERR_PARAM, s3eErrorGet(S3E_DEVICE_POINTER));
    EXPECT_EQ(0, s3ePointerGetInt(13));
    s3ePointerTerminate();
    EXPECT_EQ(0, s3ePointerGetInt(S3E_POINTER_AVAILABLE));
    EXPECT_EQ(0, s3ePointerGetX());
    EXPECT_EQ(S3E_ERR_UNINITIALISED, s3eErrorGet(S3E_DEVICE_POINTER));
    EXPECT_EQ(0, s3ePointerGetState(0));
    s3ePointerInit();
}

// SDL mouse events reach the pointer through the event pump.
TEST_F(PointerTest, InjectedSdlEventsGiveButtonStatesAndCallbacks) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 30;
    e.button.y = 40;
    ASSERT_EQ(1, SDL_PushEvent(&e));
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -1;
    ASSERT_EQ(1, SDL_PushEvent(&e));
    s3eDevicePumpEvents();
    s3ePointerUpdate();
    EXPECT_EQ(3, s3ePointerGetState(S3E_POINTER_BUTTON_RIGHTMOUSE));
    EXPECT_EQ(6, s3ePointerGetState(S3E_POINTER_BUTTON_MOUSEWHEELDOWN));
    EXPECT_EQ(30, s3ePointerGetX());
    EXPECT_EQ(40, s3ePointerGetY());
    auto ev = Events();
    ASSERT_EQ(4u, ev.size());
    EXPECT_EQ((std::vector<int32_t>{1, 1, 30, 40, 0}), ev[1].data);
    EXPECT_EQ((std::vector<int32_t>{4, 1, 30, 40, 0}), ev[2].data);
    EXPECT_EQ((std::vector<int32_t>{4, 0, 30, 40, 0}), ev[3].data);
}

TEST_F(PointerTest, CapTouchAreaLimitsToTheWindow) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display";
    s3ePointerTerminate();
    Set("PointCapTouchArea", "1");
    Set("WinWidth", "800");
    Set("WinHeight", "600");
    Set("DispFixRot", "Landscape");
    ASSERT_EQ(0, s3eSurfaceInit());
    ASSERT_EQ(0, s3ePointerInit());
    s3ePointerOnMotion(900, 700);
    auto ev = Events();
    ASSERT_EQ(1u, ev.size());
    EXPECT_EQ((std::vector<int32_t>{799, 599, -1}), ev[0].data);
    s3eSurfaceTerminate();
}

}  // namespace

namespace {

TEST(PointerServerClockTest, CarriesStampsOverByTheQuickestDeliverySeen) {
    struct Step {
        uint32_t server;
        uint64_t readAt;
        uint64_t expected;
    };
    // Server clock 1000 ahead of the local one at first sight (read 5 ms
    // late); a later event read sooner after its stamp lowers the offset.
    const Step steps[] = {
        {11000, 10005, 10005},
        {11090, 10700, 10095},  // read 605 ms late: keeps its own time
        {11200, 10201, 10201},  // read 1 ms late: the better offset
        {11300, 10400, 10301},
        // The stamps wrap around 32 bits: matched anew at the first of them.
        {5, 20000, 20000},
        {95, 20700, 20090},
        // Read over half a minute after the stamp: the clocks jumped.
        {100, 60000, 60000},
    };
    s3ePointerTime::ServerClock clock;
    for (const Step& s : steps) EXPECT_EQ(s.expected, clock.ToLocal(s.server, s.readAt)) << s.server;
}

uint64_t g_lastButtonTime = 0;
int32_t RecordButtonTime(void* systemData, void*) {
    g_lastButtonTime = static_cast<s3ePointerEvent*>(systemData)->m_TimeMs;
    return 0;
}

// A press read at the end of one frame and its release after a long one
// keep the time between them that the window system saw.
TEST_F(PointerTest, ButtonEventsCarryTheWindowSystemsStampsThroughASlowFrame) {
    ASSERT_EQ(0, s3ePointerRegister(S3E_POINTER_BUTTON_EVENT, RecordButtonTime, nullptr));
    const auto pump = [](bool pressed, uint32_t stamp) {
        s3ePointerTime::NoteButtonStamp(stamp);
        SDL_Event e{};
        e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        EXPECT_EQ(1, SDL_PushEvent(&e));
        s3eDevicePumpEvents();
        s3eCallbacksProcess();
        return g_lastButtonTime;
    };
    const uint64_t pressed = pump(true, 500000);
    SDL_Delay(300);
    const uint64_t released = pump(false, 500090);
    EXPECT_EQ(90u, released - pressed);
    // Without a stamp (another window system): the time SDL read it.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    ASSERT_EQ(1, SDL_PushEvent(&e));
    s3eDevicePumpEvents();
    s3eCallbacksProcess();
    EXPECT_NEAR(double(s3eTimerGetMs()), double(g_lastButtonTime), 50.0);
    s3ePointerUnRegister(S3E_POINTER_BUTTON_EVENT, RecordButtonTime);
}

}  // namespace
