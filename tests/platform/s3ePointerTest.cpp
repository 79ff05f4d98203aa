#include "platform/s3ePointer.h"

#include "platform/s3eSurface.h"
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
