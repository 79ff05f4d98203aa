// The assertion dialog itself, on the display: its Ignore button (the
// Escape key's) silences the one site that asked, for the rest of the run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/s3eKeyboard.h"
#include "tests/platform/s3eMediaTestEnv.h"

namespace {

class AssertionDialogTest : public MediaTest {
protected:
    void TearDown() override {
        if (m_keyboard) s3eKeyboardTerminate();
        MediaTest::TearDown();
    }
    // Starts the keyboard with an unknown key name: its site asserts.
    void StartKeyboardWithAnUnknownKey() {
        if (m_keyboard) s3eKeyboardTerminate();
        Set("KeyAbsGameA", "enter");
        ASSERT_EQ(0, s3eKeyboardInit());
        m_keyboard = true;
    }
    bool m_keyboard = false;
};

TEST_F(AssertionDialogTest, IgnoreSilencesTheSiteThatAskedAndNoOther) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    if (std::system("command -v xdotool xwininfo > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs xdotool, xwininfo";
    // A person at the box presses Escape, the key of its Ignore button.
    std::atomic<bool> answered{false};
    std::thread person([&] {
        while (!answered)
            std::system("w=$(xwininfo -root -tree 2>/dev/null | awk '/\"Assertion\"/ {print $1; exit}'); "
                        "[ -n \"$w\" ] && xdotool key --window \"$w\" Escape > /dev/null 2>&1; sleep 0.2");
    });
    s3eDebugSetInt(2, 1);  // dialogs on
    const uint32_t before = Asserts();
    StartKeyboardWithAnUnknownKey();
    answered = true;
    person.join();
    ASSERT_EQ(before + 1, Asserts());
    EXPECT_NE(std::string::npos, std::string(s3eDebugGetLastReport()).find("Unknown key name enter"));

    // The same site again: ignored, no report and no box (which would wait for ever).
    StartKeyboardWithAnUnknownKey();
    EXPECT_EQ(before + 1, Asserts());
    // Another site of the module still reports (without a box now): the
    // abstract key that the unknown name left without a key.
    s3eDebugSetInt(2, 0);
    char name[32] = {};
    EXPECT_EQ(1, s3eKeyboardGetDisplayName(name, s3eKeyAbsGameA, true));
    ASSERT_EQ(before + 2, Asserts());
    EXPECT_NE(std::string::npos, std::string(s3eDebugGetLastReport()).find("failed to find mapping for abstract key"));
}

}  // namespace
