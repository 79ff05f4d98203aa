#include "platform/s3eIME.h"

#include "tests/platform/s3eMediaTestEnv.h"

#include <dlfcn.h>

#include <optional>

// The pointer position the text input starts at, and the rectangle handed to
// SDL: these two SDL entries are the program's own while a test sets the
// pointer, and SDL's otherwise.
namespace imerect {
std::optional<SDL_Point> pointer;
std::optional<SDL_Rect> handed;
}  // namespace imerect

extern "C" Uint32 SDL_GetMouseState(int* x, int* y) {
    if (imerect::pointer) {
        if (x) *x = imerect::pointer->x;
        if (y) *y = imerect::pointer->y;
        return 0;
    }
    using Real = Uint32 (*)(int*, int*);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_GetMouseState"));
    return real ? real(x, y) : 0;
}

extern "C" void SDL_SetTextInputRect(const SDL_Rect* rect) {
    if (imerect::pointer) {
        imerect::handed = rect ? std::optional<SDL_Rect>(*rect) : std::nullopt;
        return;
    }
    using Real = void (*)(const SDL_Rect*);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_SetTextInputRect"));
    if (real) real(rect);
}

namespace {

class IMETest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        s3eIMEDetachHook();
        s3eIMEAttachHook();
        ASSERT_NE(nullptr, s3eGetHandleEventHook());
        // A text field takes the text.
        s3eIMEStart();
    }
    void TearDown() override {
        s3eIMEStop();
        s3eCallbacksUnRegisterDevice(S3E_DEVICE_IME, nullptr);
        MediaTest::TearDown();
    }
    static void Type(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        EXPECT_TRUE(s3eGetHandleEventHook()(e));
    }
    static std::string Text() {
        char buf[1100] = {};
        s3eIMEGetText(buf, sizeof buf);
        return buf;
    }
};

TEST_F(IMETest, TypingInsertsAtTheCursor) {
    Type("\xC3\xA9");
    EXPECT_EQ(3, s3eIMEGetInt(S3E_IME_LENGTH));
    EXPECT_EQ(1, s3eIMEGetInt(S3E_IME_CURSOR));
    s3eIMESetText("abc");
    s3eIMESetInt(S3E_IME_CURSOR, 1);
    Type("X");
    EXPECT_EQ("aXbc", Text());
    EXPECT_EQ(2, s3eIMEGetInt(S3E_IME_CURSOR));
    EXPECT_EQ(1, s3eIMEGetInt(7));
    EXPECT_EQ(1, s3eIMESetInt(1, 3));
}

TEST_F(IMETest, SettingShorterTextPullsTheCursorBack) {
    s3eIMESetInt(S3E_IME_CURSOR, 5);
    s3eIMESetText("ab");
    EXPECT_EQ(1, s3eIMEGetInt(S3E_IME_CURSOR));
    EXPECT_EQ(3, s3eIMEGetInt(S3E_IME_LENGTH));
    s3eIMESetText(nullptr);
    EXPECT_EQ(1, s3eIMEGetInt(S3E_IME_LENGTH));
    EXPECT_EQ(0, s3eIMEGetInt(S3E_IME_CURSOR));
}

TEST_F(IMETest, TextIsCutAtTheBufferEnd) {
    std::string big(1030, 'q');
    s3eIMESetText(big.c_str());
    EXPECT_EQ(1024, s3eIMEGetInt(S3E_IME_LENGTH));
    s3eIMESetText(std::string(1020, 'q').c_str());
    s3eIMESetInt(S3E_IME_CURSOR, 1020);
    Type("abcdefgh");
    EXPECT_EQ(1024, s3eIMEGetInt(S3E_IME_LENGTH));
    EXPECT_EQ(std::string(1020, 'q') + "abc", Text());
    char small[4];
    s3eIMEGetText(small, 4);  // no room for the terminator: just the bytes
    EXPECT_EQ(0, std::memcmp(small, "qqqq", 4));
}

// The candidate window opens 10 pixels below the pointer, in the window, never
// left of or above its corner.
TEST_F(IMETest, TheInputRectangleLiesTenPixelsBelowThePointerInsideTheWindow) {
    struct Case {
        SDL_Point pointer;
        SDL_Rect rect;
    };
    const Case cases[] = {
        {{300, 200}, {300, 210, 1, 1}},
        {{0, 0}, {0, 10, 1, 1}},
        {{-40, -4}, {0, 6, 1, 1}},
        {{-40, -25}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        imerect::pointer = c.pointer;
        imerect::handed.reset();
        s3eIMEStart();
        s3eIMEStop();
        imerect::pointer.reset();
        ASSERT_TRUE(imerect::handed) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(c.rect.x, imerect::handed->x) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(c.rect.y, imerect::handed->y) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(c.rect.w, imerect::handed->w);
        EXPECT_EQ(c.rect.h, imerect::handed->h);
    }
}

int32_t OnChanged(void*, void* user) {
    ++*static_cast<int*>(user);
    return 0;
}

TEST_F(IMETest, ChangesAreAnnouncedAtTheNextDrain) {
    int changes = 0;
    ASSERT_EQ(0, s3eIMERegister(S3E_IME_TEXT_CHANGED, OnChanged, &changes));
    Type("a");
    Type("b");
    EXPECT_EQ(0, changes);
    s3eCallbacksProcess();
    EXPECT_EQ(2, changes);
    // A full buffer takes nothing more but still announces the event.
    s3eIMESetText(std::string(1023, 'q').c_str());
    Type("z");
    EXPECT_EQ(1024, s3eIMEGetInt(S3E_IME_LENGTH));
    s3eCallbacksProcess();
    EXPECT_EQ(3, changes);
    s3eIMEStop();
    EXPECT_EQ("", Text());
}

// Keys typed right after a click are often read before the click has been
// handled: they go to the field that takes text once it has been, maybe one
// the click focused, at its cursor. Keys read before the click go to the
// field that took text then, or nowhere.
TEST_F(IMETest, TextReadWithAClickGoesToTheFieldThatTakesTextOnceTheClickIsHandled) {
    int changes = 0;
    ASSERT_EQ(0, s3eIMERegister(S3E_IME_TEXT_CHANGED, OnChanged, &changes));
    // No field takes text; a click focuses one.
    s3eIMEStop();
    Type("x");
    s3eCallbacksProcess();
    s3eIMEOnPointerRelease();
    Type("An");
    Type("n");
    EXPECT_EQ("", Text()) << "no field takes text yet";
    // The click's handling (queued before the keys): the field starts the
    // text, sets its own and its cursor.
    s3eIMEStart();
    s3eIMESetText("Mr ");
    s3eIMESetInt(S3E_IME_CURSOR, 3);
    s3eCallbacksProcess();
    EXPECT_EQ("Mr Ann", Text());
    EXPECT_EQ(6, s3eIMEGetInt(S3E_IME_CURSOR));
    EXPECT_GE(changes, 1);

    // From one field to another: keys read before the click go to the first,
    // the keys after it to the second.
    Type("!");
    EXPECT_EQ("Mr Ann!", Text());
    s3eIMEOnPointerRelease();
    Type("Bo");
    s3eIMEStop();
    s3eIMEStart();
    s3eIMESetText("");
    s3eCallbacksProcess();
    EXPECT_EQ("Bo", Text());

    // Read after a click that focused nothing: nowhere.
    s3eIMEOnPointerRelease();
    Type("z");
    s3eIMEStop();
    s3eCallbacksProcess();
    s3eIMEStart();
    s3eCallbacksProcess();
    EXPECT_EQ("", Text());
}

}  // namespace
