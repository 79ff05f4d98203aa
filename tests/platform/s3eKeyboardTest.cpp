/*
 * Feeds key and character input to the keyboard, mostly through its own entry points and once
 * through SDL's event queue, and checks both ways of reading it back. Polled states change at
 * s3eKeyboardUpdate, which gathers what happened since the update before. Callback events are
 * queued instead and reach the fixture's log when callbacks are processed. Tests start the
 * keyboard themselves, since the configured key names are resolved at that point and must be set
 * earlier.
 */
#include "platform/s3eKeyboard.h"

#include "tests/platform/s3eMediaTestEnv.h"

namespace {

class KeyboardTest : public MediaTest {
protected:
    void StartKeyboard() {
        ASSERT_EQ(0, s3eKeyboardInit());
        // Stays false if the start failed or the test made none, and TearDown then terminates
        // nothing.
        m_started = true;
    }
    void TearDown() override {
        // The listeners go first, while the log they write to still exists. The template arguments
        // are those the tests listen with.
        m_log.Stop<S3E_DEVICE_KEYBOARD, 0, 2>(2);
        m_log.Stop<S3E_DEVICE_KEYBOARD, 1, 1, 2>(2);
        if (m_started) s3eKeyboardTerminate();
        MediaTest::TearDown();
    }
    // Key events delivered so far as (key, pressed) pairs.
    std::vector<std::pair<int, int>> Keys() {
        // Events sit in the queue until this drain. The log is not emptied, so each call returns
        // the key events from the beginning; id 0 marks keys and id 1 characters.
        s3eCallbacksProcess();
        std::vector<std::pair<int, int>> out;
        for (auto& e : m_log.entries)
            if (e.id == 0) out.push_back({e.data[0], e.data[1]});
        return out;
    }
    EventLog m_log;
    bool m_started = false;
};

TEST_F(KeyboardTest, FrameStatesFollowPressesAndReleasesBetweenUpdates) {
    StartKeyboard();
    struct Step {
        const char* events;  // d = press, u = release, per character
        // A sum of 1 while the key is down, 2 if it was pressed and 4 if it was released since the
        // last update. A held key let go and pressed again gives 7. Pressing a held key or
        // releasing one that is up adds nothing.
        int expected;
    };
    // One key through several frames: the pressed and released bits show in
    // exactly one update; a press and release in one frame gives 6.
    const Step steps[] = {
        {"d", 3}, {"", 1}, {"d", 1}, {"u", 4}, {"", 0}, {"du", 6}, {"", 0}, {"udu", 6}, {"d", 3}, {"ud", 7},
    };
    // The key's state carries over from step to step, so the order of the table matters.
    for (const Step& s : steps) {
        for (const char* c = s.events; *c; ++c) s3eKeyboardOnKey(s3eKeyA, *c == 'd');
        s3eKeyboardUpdate();
        EXPECT_EQ(s.expected, s3eKeyboardGetState(s3eKeyA)) << "events \"" << s.events << "\"";
    }
}

TEST_F(KeyboardTest, HeldKeySendsOnePressedEventAndAnyKeyFindsTheLowestPressed) {
    StartKeyboard();
    m_log.Listen<S3E_DEVICE_KEYBOARD, 0, 2>(2);
    s3eKeyboardOnKey(s3eKeyA + 1, true);
    s3eKeyboardOnKey(s3eKeyA + 1, true);  // auto-repeat
    s3eKeyboardOnKey(s3eKeyEsc, true);
    s3eKeyboardUpdate();
    // Esc has the lower code and wins, though it was pressed second.
    EXPECT_EQ(s3eKeyEsc, s3eKeyboardAnyKey());
    s3eKeyboardUpdate();
    // Both keys are still held, but just those newly pressed in the last update count.
    EXPECT_EQ(0, s3eKeyboardAnyKey());
    auto keys = Keys();
    ASSERT_EQ(2u, keys.size());
    // Events keep the order of the presses, not of the codes, and the repeated press left none.
    EXPECT_EQ(std::make_pair(int(s3eKeyA) + 1, 1), keys[0]);
    EXPECT_EQ(std::make_pair(int(s3eKeyEsc), 1), keys[1]);
}

TEST_F(KeyboardTest, AbstractKeysFollowTheirConfiguredKeys) {
    Set("KeyAbsOk", "Enter");
    Set("KeyAbsOk2", "Space");
    StartKeyboard();
    m_log.Listen<S3E_DEVICE_KEYBOARD, 0, 2>(2);
    // The second configured key works the abstract key just as the first would.
    s3eKeyboardOnKey(s3eKeySpace, true);
    s3eKeyboardUpdate();
    EXPECT_EQ(3, s3eKeyboardGetState(s3eKeyAbsOk));
    auto keys = Keys();
    ASSERT_EQ(2u, keys.size());
    // One press sends two events: the real key, 8, and then the abstract key it stands for, 208.
    EXPECT_EQ(std::make_pair(8, 1), keys[0]);
    EXPECT_EQ(std::make_pair(208, 1), keys[1]);
    // Defaults where nothing is configured: game key A is digit 5.
    s3eKeyboardOnKey(18, true);
    s3eKeyboardUpdate();
    EXPECT_EQ(3, s3eKeyboardGetState(s3eKeyAbsGameA));
}

TEST_F(KeyboardTest, UnknownKeyNameIsReportedAndMapsToNothing) {
    // Key names such as this one are matched with their case: "Enter" is known, "enter" is not.
    Set("KeyAbsGameA", "enter");
    uint32_t before = Asserts();
    StartKeyboard();
    EXPECT_GT(Asserts(), before);
    // The report names the keyboard's own site, not a helper between.
    const std::string report = s3eDebugGetLastReport();
    EXPECT_EQ(0u, report.find("IwAssert failure:\nChannel: S3E\nFile: s3eKeyboard.cpp\nLine: ")) << report;
    EXPECT_NE(std::string::npos, report.find("\nMessage: Unknown key name enter\n")) << report;
    char name[32] = {};
    // An abstract key without a real one behind it has no name to show, and the call returns 1.
    EXPECT_EQ(1, s3eKeyboardGetDisplayName(name, s3eKeyAbsGameA, true));
    // Key 18 is the default for this abstract key. A wrong name does not fall back to it, so the
    // state stays 0.
    s3eKeyboardOnKey(18, true);
    s3eKeyboardUpdate();
    EXPECT_EQ(0, s3eKeyboardGetState(s3eKeyAbsGameA));
}

TEST_F(KeyboardTest, DisplayNames) {
    StartKeyboard();
    const std::pair<int, const char*> cases[] = {
        {101, "RAlt"}, {58, "F10"}, {150, "###"}, {0, "###"},   {13, "0"},   {48, "Z"},      {62, "NP3"},
        {89, "BT1"},   {97, "F11"}, {104, ","},   {1, "Esc"},   {3, "Bspc"}, {123, "Del"},   {219, "###"},
        {-4, "###"},   {81, "VolDwn"}, {131, "PrintScreen"}, {208, "Ok"}, {209, "LSK"},
    };
    for (auto& c : cases) {
        char buf[32];
        // The filler leaves no zero in the buffer, so the comparison also proves that the name was
        // terminated.
        std::memset(buf, 'x', sizeof buf);
        // Codes without a name, even negative ones, still succeed and give "###".
        EXPECT_EQ(0, s3eKeyboardGetDisplayName(buf, c.first, true)) << c.first;
        EXPECT_STREQ(c.second, buf) << c.first;
    }
}

TEST_F(KeyboardTest, KeyNames) {
    const std::pair<const char*, int> cases[] = {
        {"Esc", 1}, {"a", 23}, {"Z", 48}, {"7", 20}, {"F01", 49}, {"F10", 58}, {"NumPad00", 59},
        {"Button08", 96}, {"Comma", 104}, {"Home", 119}, {nullptr, 0},
    };
    // The keyboard is not started here: looking up a name needs no running keyboard. A null name
    // gives 0.
    for (auto& c : cases) EXPECT_EQ(c.second, s3eKeyboardKeyFromName(c.first)) << (c.first ? c.first : "null");
}

TEST_F(KeyboardTest, CharactersOnlyWhileEnabled) {
    StartKeyboard();
    m_log.Listen<S3E_DEVICE_KEYBOARD, 1, 1, 2>(2);
    s3eKeyboardOnChar('a');  // off by default
    EXPECT_EQ(0, s3eKeyboardSetInt(S3E_KEYBOARD_GET_CHAR, 1));
    s3eKeyboardOnChar('b');
    s3eKeyboardOnChar(0xFFFF);
    // Less 0x10000 this leaves 0xF600. Its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00.
    s3eKeyboardOnChar(0x1F600);  // beyond 16 bits: two halves
    // The switch takes 0 or 1; another value is refused and leaves it as it was.
    EXPECT_EQ(1, s3eKeyboardSetInt(S3E_KEYBOARD_GET_CHAR, 2));
    EXPECT_EQ(1, s3eKeyboardSetInt(99, 0));
    s3eCallbacksProcess();
    std::vector<int> chars;
    // The mask makes a half such as 0xD83D compare equal even if it was widened with its sign.
    for (auto& e : m_log.entries) chars.push_back(e.data[0] & 0xFFFF);
    EXPECT_EQ((std::vector<int>{'b', 0xD83D, 0xDE00}), chars);
}

TEST_F(KeyboardTest, InvalidAndUnstartedCallsRecordErrors) {
    EXPECT_EQ(0, s3eKeyboardGetState(s3eKeyA));
    EXPECT_EQ(S3E_ERR_UNINITIALISED, s3eErrorGet(S3E_DEVICE_KEYBOARD));
    StartKeyboard();
    EXPECT_EQ(0, s3eKeyboardGetState(219));
    EXPECT_EQ(S3E_ERR_PARAM, s3eErrorGet(S3E_DEVICE_KEYBOARD));
    // Codes 0 and 219 lie outside the valid keys and are dropped, so no key counts as pressed
    // afterwards.
    s3eKeyboardOnKey(0, true);
    s3eKeyboardOnKey(219, true);
    s3eKeyboardUpdate();
    EXPECT_EQ(0, s3eKeyboardAnyKey());
}

TEST_F(KeyboardTest, ReleaseAllSendsReleasesForHeldKeys) {
    StartKeyboard();
    m_log.Listen<S3E_DEVICE_KEYBOARD, 0, 2>(2);
    s3eKeyboardOnKey(s3eKeyLeft, true);
    s3eKeyboardUpdate();
    s3eKeyboardReleaseAll();
    s3eKeyboardUpdate();
    // The state is 0 and not 4: releasing everything this way leaves no released bit for the next
    // update, though the release events are still sent.
    EXPECT_EQ(0, s3eKeyboardGetState(s3eKeyLeft));
    auto keys = Keys();
    ASSERT_EQ(4u, keys.size());  // Left and its abstract key, pressed then released
    EXPECT_EQ(std::make_pair(int(s3eKeyLeft), 0), keys[2]);
}

// SDL events pushed into the queue reach the keyboard through the event pump.
TEST_F(KeyboardTest, InjectedSdlEventsGiveKeyStatesAndCharacters) {
    StartKeyboard();
    s3eKeyboardSetInt(S3E_KEYBOARD_GET_CHAR, 1);
    m_log.Listen<S3E_DEVICE_KEYBOARD, 0, 2>(2);
    m_log.Listen<S3E_DEVICE_KEYBOARD, 1, 1, 2>(2);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F1;  // also the left soft key
    ASSERT_EQ(1, SDL_PushEvent(&e));
    // Cleared before reuse, as the event is a union and the key's fields would otherwise remain
    // under the text.
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "h\xC3\xA9");
    ASSERT_EQ(1, SDL_PushEvent(&e));
    // The pump must come before the update: it passes the queued events to the keyboard, and the
    // update then turns them into states.
    s3eDevicePumpEvents();
    s3eKeyboardUpdate();
    EXPECT_EQ(3, s3eKeyboardGetState(s3eKeyF1));
    EXPECT_EQ(3, s3eKeyboardGetState(s3eKeyLSK));
    s3eCallbacksProcess();
    std::vector<int> chars;
    for (auto& ev : m_log.entries)
        if (ev.id == 1) chars.push_back(ev.data[0] & 0xFFFF);
    // The two UTF-8 bytes of the accented letter arrive as one character.
    EXPECT_EQ((std::vector<int>{'h', 0xE9}), chars);
}

}  // namespace
