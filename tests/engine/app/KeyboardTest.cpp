// Keyboard and text input: keys routed from the top scene down with editing
// codes and auto-repeat, characters and the text-input buffer from the
// bottom up, the debug chord, and the text-input mode.
#include "engine/app/input/TextInput.h"
#include "engine/app/screen/VirtualScreen.h"
#include "platform/s3eCallbacks.h"
#include "platform/s3eConfig.h"
#include "platform/s3eIME.h"
#include "platform/s3eKeyboard.h"
#include "tests/engine/app/AppTestSupport.h"

namespace {

using apptest::Log;
using apptest::LogScene;
using Vesk::KeyEvent;
using Vesk::RefPtr;

class KeyGame : public Vesk::NullGame {
public:
    explicit KeyGame(Log& log) : m_log(log) {}
    int32_t OnKeyEvent(const KeyEvent& event) override
    {
        m_log.push_back("game.key(" + std::to_string(event.key) + "," + std::to_string(event.pressed) + ")");
        // A negative keyResult leaves the key to the base class, whose handling the debug chord
        // tests need. Zero or more is returned as the game's own answer.
        return keyResult >= 0 ? keyResult : Vesk::BaseGame::OnKeyEvent(event);
    }
    void OnTextInput(int32_t code, const char* text, int32_t length) override
    {
        // The text is built from its length and not up to a zero, so the zero that ends the
        // text-input buffer stays visible in the log.
        m_log.push_back("game.text(" + std::to_string(code) + "," + std::string(text, size_t(length)) + ")");
    }
    void OnVirtualKeyboardHeight(float y) override { m_log.push_back("game.keyboard(" + LogScene::Num(y) + ")"); }
    int32_t keyResult = -1;

private:
    Log& m_log;
};

// The members are public because the lambdas in a test below reach game and log through a
// KeyboardTest reference, which protected access from the derived test class would not allow.
class KeyboardTest : public apptest::PlatformTest {
public:
    void SetUp() override
    {
        apptest::PlatformTest::SetUp();
        game = new KeyGame(log);
    }
    void TearDown() override
    {
        game.Reset();
        apptest::PlatformTest::TearDown();
    }

    // Returns a reference of its own, so a test can change the scene's keyResult later or hold the
    // scene after it has left the stack.
    RefPtr<LogScene> Push(const std::string& name)
    {
        RefPtr<LogScene> scene(new LogScene(log, name));
        game->PushScene(scene);
        return scene;
    }
    void Key(int32_t key, int32_t pressed) { game->HandleKey({key, pressed}); }
    // A frame of game time without scene noise in the log.
    void Frame(float ms)
    {
        // Key repeats and buffered text are delivered inside Update. Only the update lines are
        // removed afterwards, so those deliveries stay in the log.
        game->Update(ms);
        log.erase(std::remove_if(log.begin(), log.end(),
                                 [](const std::string& l) { return l.find(".update(") != std::string::npos; }),
                  log.end());
    }

    Log log;
    RefPtr<KeyGame> game;
};

TEST_F(KeyboardTest, AnUnhandledKeyVisitsEveryEligibleSceneFromTheTopAndTheGameOnce)
{
    RefPtr<LogScene> a = Push("a"), b = Push("b"), c = Push("c");
    log.clear();
    Key(50, 1);
    // The game is asked right after the first scene visited, not at the end, and only once however
    // many scenes follow.
    EXPECT_EQ(Log({"c.key(50,1)", "game.key(50,1)", "b.key(50,1)", "a.key(50,1)"}), log);

    // A consumed key stops there.
    b->keyResult = Vesk::kKeyConsumed;
    log.clear();
    Key(50, 0);
    EXPECT_EQ(Log({"c.key(50,0)", "game.key(50,0)", "b.key(50,0)"}), log);

    // Closed and suspended scenes are skipped; paused and input-blocked ones
    // still get keys. The game follows the first scene visited.
    c->Close();
    // With c closed and b suspended, a is the first scene visited, so the game's line now comes
    // after a's.
    b->Deactivate();
    a->Pause();
    a->BlockInput();
    log.clear();
    Key(50, 1);
    EXPECT_EQ(Log({"a.key(50,1)", "game.key(50,1)"}), log);

    // With no eligible scene nobody hears the key.
    a->Close();
    log.clear();
    Key(50, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(KeyboardTest, EditingKeysBecomeTextCodesWhenTheSceneLeavesThemAlone)
{
    struct Case {
        int32_t key;
        int32_t code;
    };
    const Case cases[] = {{s3eKeyBackspace, 8}, {s3eKeyLeft, 37}, {s3eKeyRight, 39}, {s3eKeyEnter, 13}};
    RefPtr<LogScene> below = Push("below"), field = Push("field");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string k = std::to_string(c.key);
        const std::string t = "text(" + std::to_string(c.code) + ",)";
        log.clear();
        Key(c.key, 1);
        // A scene's text follows directly on its own refusal of the key. The game gets the text
        // once, with the first scene, and before it is asked about the key itself. The text is
        // empty; the code alone says which key it was.
        EXPECT_EQ(Log({"field.key(" + k + ",1)", "field." + t, "game." + t, "game.key(" + k + ",1)",
                       "below.key(" + k + ",1)", "below." + t}),
                  log);
        // Releases carry no text.
        log.clear();
        Key(c.key, 0);
        EXPECT_EQ(Log({"field.key(" + k + ",0)", "game.key(" + k + ",0)", "below.key(" + k + ",0)"}), log);
        // A scene that consumes the key gets no text for it.
        field->keyResult = Vesk::kKeyConsumed;
        log.clear();
        Key(c.key, 1);
        EXPECT_EQ(Log({"field.key(" + k + ",1)"}), log);
        field->keyResult = -1;
    }
}

TEST_F(KeyboardTest, ACapturedKeyRepeatsAfter700MsThenEvery70UntilReleased)
{
    RefPtr<LogScene> field = Push("field");
    // Capturing stops the key at this scene, as consuming does, and also asks for repeats. The
    // game therefore has no line for the press.
    field->keyResult = Vesk::kKeyCaptured;
    log.clear();
    Key(s3eKeyLeft, 1);
    EXPECT_EQ(Log({"field.key(9,1)"}), log);
    log.clear();
    // The frames stop one millisecond short and then complete the time: 699+1 for the first
    // repeat, 69+1 for the following ones.
    Frame(699);
    EXPECT_TRUE(log.empty());
    Frame(1);
    EXPECT_EQ(Log({"field.key(9,1)"}), log);
    log.clear();
    Frame(69);
    EXPECT_TRUE(log.empty());
    Frame(1);
    EXPECT_EQ(1u, log.size());
    // A long frame delivers every repeat that fell due in it.
    log.clear();
    // Three intervals of 70 ms in a single frame give three repeats.
    Frame(210);
    EXPECT_EQ(Log(3, "field.key(9,1)"), log);

    field->keyResult = -1;
    log.clear();
    Key(s3eKeyLeft, 0);
    Frame(1000);
    EXPECT_EQ(Log({"field.key(9,0)", "game.key(9,0)"}), log);
    EXPECT_EQ(0u, game->GetKeyRepeatCount());

    // A repeat the handler no longer takes ends the repeating.
    field->keyResult = Vesk::kKeyCaptured;
    Key(s3eKeyRight, 1);
    // The repeat at 700 ms is still offered to the scene, which now refuses it. That ends the
    // repeating, so the second frame adds nothing, and the refused repeat is not passed on to the
    // game.
    field->keyResult = Vesk::kKeyNotHandled;
    log.clear();
    Frame(700);
    Frame(700);
    EXPECT_EQ(Log({"field.key(11,1)"}), log);
    EXPECT_EQ(0u, game->GetKeyRepeatCount());
}

TEST_F(KeyboardTest, ARepeatEndsWhenItsSceneLeavesTheStack)
{
    struct Case {
        const char* name;
        std::function<void(KeyboardTest&, RefPtr<LogScene>&)> leave;
    };
    const Case cases[] = {
        {"removed", [](KeyboardTest& t, RefPtr<LogScene>& s) { t.game->RemoveScene(s, false); }},
        {"closed", [](KeyboardTest&, RefPtr<LogScene>& s) { s->Close(); }},
        {"root switch", [](KeyboardTest& t, RefPtr<LogScene>&) { t.game->SetRootScene(new LogScene(t.log, "root")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<LogScene> field = Push("field");
        field->keyResult = Vesk::kKeyCaptured;
        Key(s3eKeyBackspace, 1);
        ASSERT_EQ(1u, game->GetKeyRepeatCount());
        c.leave(*this, field);
        // The repeat is dropped with the next update, long before its 700 ms are over.
        Frame(1);
        EXPECT_EQ(0u, game->GetKeyRepeatCount());
        // Even if the scene is destroyed, nothing reaches it later.
        field.Reset();
        log.clear();
        Frame(2000);
        // Only key lines of the departed scene are looked for, so lines from whatever else is on
        // the stack do not matter.
        EXPECT_TRUE(std::none_of(log.begin(), log.end(),
                                 [](const std::string& l) { return l.rfind("field.key", 0) == 0; }));
    }
}

TEST_F(KeyboardTest, TheGameCanCaptureAKeyForItself)
{
    Push("a");
    // The scene is asked first and declines, then the game captures. The repeat goes straight to
    // the game without asking the scene again.
    game->keyResult = Vesk::kKeyCaptured;
    log.clear();
    Key(60, 1);
    EXPECT_EQ(Log({"a.key(60,1)", "game.key(60,1)"}), log);
    log.clear();
    Frame(700);
    EXPECT_EQ(Log({"game.key(60,1)"}), log);
}

TEST_F(KeyboardTest, CharactersReachTheScenesFromTheBottomAsUtf8)
{
    struct Case {
        std::vector<uint32_t> chars;
        std::string expected;  // the text scene "a" receives
    };
    // The two halves D83D and DE00 combine to 1F600, which takes four bytes in UTF-8, and give a
    // single line. Control characters arrive as a code with empty text: 8 and 127 both become 8,
    // while 10 and 13 both become 13.
    const Case cases[] = {
        {{'A'}, "text(0,A)"},
        {{0xE9}, "text(0,\xC3\xA9)"},
        {{0x20AC}, "text(0,\xE2\x82\xAC)"},
        {{0xD83D, 0xDE00}, "text(0,\xF0\x9F\x98\x80)"},  // two halves make one character
        {{0xDE00}, ""},                                   // a lone second half is dropped
        {{8}, "text(8,)"},
        {{127}, "text(8,)"},
        {{10}, "text(13,)"},
        {{13}, "text(13,)"},
    };
    RefPtr<LogScene> a = Push("a");
    for (const Case& c : cases) {
        log.clear();
        for (uint32_t ch : c.chars) game->HandleChar(ch);
        if (c.expected.empty()) {
            EXPECT_TRUE(log.empty());
        } else {
            EXPECT_EQ(Log({"a." + c.expected, "game." + c.expected}), log);
        }
    }
}

// Characters travel the other way from keys: the bottom scene comes first, then the game, then the
// scenes above it. Nobody consumes a character, so every scene that is open and not blocked
// receives it.
TEST_F(KeyboardTest, TextSkipsBlockedAndClosedScenesAndTheGameFollowsALiveBottomScene)
{
    RefPtr<LogScene> bottom = Push("bottom"), blocked = Push("blocked"), top = Push("top");
    blocked->BlockInput();
    log.clear();
    game->HandleChar('x');
    EXPECT_EQ(Log({"bottom.text(0,x)", "game.text(0,x)", "top.text(0,x)"}), log);

    // An input-blocked bottom scene gets nothing, but the game still does.
    bottom->BlockInput();
    log.clear();
    game->HandleChar('y');
    EXPECT_EQ(Log({"game.text(0,y)", "top.text(0,y)"}), log);

    // A closed bottom scene takes the game's share away too.
    bottom->Close();
    log.clear();
    game->HandleChar('z');
    EXPECT_EQ(Log({"top.text(0,z)"}), log);
}

TEST_F(KeyboardTest, TheTextInputBufferArrivesWithTheNextUpdate)
{
    RefPtr<LogScene> a = Push("a"), b = Push("b");
    b->BlockInput();
    s3eIMESetText("hello");
    // Only notes that the text changed; the text goes out with the next update, and once per
    // change, so the second frame below is silent. It arrives under code 225 with its ending zero
    // included, six characters for "hello".
    game->HandleTextChanged();
    log.clear();
    EXPECT_TRUE(log.empty());
    Frame(10);
    EXPECT_EQ(Log({std::string("a.text(225,hello") + '\0' + ")", std::string("game.text(225,hello") + '\0' + ")"}),
              log);
    log.clear();
    Frame(10);
    EXPECT_TRUE(log.empty());
    // The text belongs to the platform and not to the game, so it is emptied for the tests that
    // follow.
    s3eIMESetText("");
}

TEST_F(KeyboardTest, ThePlatformCallbacksReachTheGameAfterInitAndNotAfterDestruction)
{
    ASSERT_TRUE(game->Init());
    RefPtr<LogScene> a = Push("a");
    RefPtr<Vesk::VirtualScreen> screen(new Vesk::VirtualScreen);
    Vesk::VirtualScreen::SetSizeSource([] { return Vesk::ScreenSize{1024, 768, 1024, 768}; });
    // The window is 1024 units wide and the design 2048, so the keyboard height of 300 sent below
    // reaches the game as 600.
    screen->Layout(2048, 1536, Vesk::kFitStretch, Vesk::kAlignTopLeft, Vesk::kAdaptNone);
    game->SetVirtualScreen(screen);
    log.clear();

    s3eKeyboardEvent key{70, 1};
    s3eCallbacksSend(S3E_DEVICE_KEYBOARD, S3E_KEYBOARD_KEY_EVENT, &key, nullptr, nullptr, nullptr);
    s3eKeyboardCharEvent ch{'q'};
    s3eCallbacksSend(S3E_DEVICE_KEYBOARD, S3E_KEYBOARD_CHAR_EVENT, &ch, nullptr, nullptr, nullptr);
    int32_t height = 300;
    s3eCallbacksSend(S3E_DEVICE_IME, 2, &height, nullptr, nullptr, nullptr);
    s3eCallbacksSend(S3E_DEVICE_IME, S3E_IME_TEXT_CHANGED, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Log({"a.key(70,1)", "game.key(70,1)", "a.text(0,q)", "game.text(0,q)", "game.keyboard(600)"}), log);
    // The size source is static and would otherwise stay in place for other tests.
    Vesk::VirtualScreen::SetSizeSource(nullptr);

    // Destroying the game takes its callbacks away. The same events sent again find no listener,
    // although the scene a still exists.
    game.Reset();
    log.clear();
    s3eCallbacksSend(S3E_DEVICE_KEYBOARD, S3E_KEYBOARD_KEY_EVENT, &key, nullptr, nullptr, nullptr);
    s3eCallbacksSend(S3E_DEVICE_IME, S3E_IME_TEXT_CHANGED, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(KeyboardTest, WhileTheDebugInterfaceTakesTheKeyboardTheGameHearsNothing)
{
    struct GreedyDebug : Vesk::DebugService {
        bool WantsKeyboard() const override { return true; }
    } debug;
    Vesk::SetDebugService(&debug);
    Push("a");
    log.clear();
    Key(50, 1);
    game->HandleChar('x');
    game->HandleTextChanged();
    // Runs an update as well, because changed text would not show before one even if it had been
    // accepted.
    Frame(10);
    // The service is a local object, so the global pointer to it is withdrawn before the test
    // ends.
    Vesk::SetDebugService(nullptr);
    EXPECT_TRUE(log.empty());
}

// Holds the six keys of the debug chord in the keyboard's frame state.
void HoldDebugChord()
{
    for (int32_t key : {int32_t(s3eKeyControl), int32_t(s3eKeyShift), int32_t(s3eKeyAlt), s3eKeyA + 3, s3eKeyA + 1,
                        s3eKeyA + 6})
        s3eKeyboardOnKey(key, true);
    s3eKeyboardUpdate();
}

TEST_F(KeyboardTest, TheDebugChordWorksOnlyWhereDebuggingIsEnabled)
{
    Push("a");
    HoldDebugChord();
    // The whole chord is held, but with debugging not enabled the key switches nothing.
    Key(s3eKeyA + 6, 1);
    EXPECT_FALSE(game->IsDebug());

    game->EnableDebugKeys(true);
    log.clear();
    Key(s3eKeyA + 6, 1);
    EXPECT_TRUE(game->IsDebug());
    // Consumed: the scenes below do not see it.
    EXPECT_EQ(Log({"a.key(29,1)", "game.key(29,1)"}), log);
    // The same chord switches debugging off again, since each press toggles it.
    Key(s3eKeyA + 6, 1);
    EXPECT_FALSE(game->IsDebug());

    // Part of the chord is not enough.
    s3eKeyboardOnKey(s3eKeyAlt, false);
    s3eKeyboardUpdate();
    Key(s3eKeyA + 6, 1);
    EXPECT_FALSE(game->IsDebug());
    s3eKeyboardClearState(false);
    s3eCallbacksProcess();  // the chord's own key events, heard by nobody
}

TEST(KeyboardDeathTest, TheDebugChordSettingIsReadAtInit)
{
    // The platform is started by hand in a child process, so the command-line setting cannot reach
    // other tests. Nothing calls EnableDebugKeys; Init alone has to pick the setting up. The
    // result goes to stderr, which the death test matches, and is flushed because _exit does not
    // do so.
    EXPECT_EXIT(
        {
            s3eDeviceInit(S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                          S3E_DEVICE_INIT_ERROR | S3E_DEVICE_INIT_TIMER | S3E_DEVICE_INIT_KEYBOARD);
            s3eConfigParseCommandLine("--DUV:EnableDebugKeys=1");
            Log log;
            RefPtr<KeyGame> game(new KeyGame(log));
            game->Init();
            game->PushScene(new LogScene(log, "a"));
            HoldDebugChord();
            game->HandleKey({s3eKeyA + 6, 1});
            std::fprintf(stderr, "debug=%d\n", int(game->IsDebug()));
            std::fflush(stderr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "debug=1");
}

TEST_F(KeyboardTest, TextInputModeStartsThePlatformOnceAndStops)
{
    Vesk::TextInput textInput;
    Vesk::SetTextInput(&textInput);
    RefPtr<LogScene> a = Push("a");
    // Turns character delivery off first, so the characters that arrive below are due to the
    // text-input mode.
    s3eKeyboardSetInt(S3E_KEYBOARD_GET_CHAR, 0);
    game->SetTextInputMode(3);
    EXPECT_TRUE(textInput.IsActivated());

    // On the desktop OS id the keyboard now delivers characters.
    log.clear();
    s3eKeyboardOnChar('k');
    s3eCallbacksProcess();
    EXPECT_EQ(Log({}), log);  // the game object has not registered its callbacks
    // Init is what registers the callbacks. The earlier character had already been processed with
    // nobody listening, so it does not turn up late and only the second one is logged.
    ASSERT_TRUE(game->Init());
    s3eKeyboardOnChar('k');
    s3eCallbacksProcess();
    EXPECT_EQ(Log({"a.text(0,k)", "game.text(0,k)"}), log);

    game->SetTextInputMode(9);  // only the type changes
    EXPECT_TRUE(textInput.IsActivated());

    s3eIMESetText("typed");
    game->StopTextInput();
    EXPECT_FALSE(textInput.IsActivated());
    // The typed text does not outlive the mode: the length is down to 1 after stopping. Characters
    // are off again as well, as the next key shows.
    EXPECT_EQ(1, s3eIMEGetInt(S3E_IME_LENGTH));
    log.clear();
    s3eKeyboardOnChar('k');
    s3eCallbacksProcess();
    EXPECT_TRUE(log.empty());
    // The text input is a local object, so the global pointer is cleared before it goes out of
    // scope.
    Vesk::SetTextInput(nullptr);
}

TEST(TextInputTest, KeyboardTypesFollowTheTextInputType)
{
    // Types 8, 9 and 10 share keyboard 3, while 3, 4 and 11 have one each. The other types listed,
    // -1 included, fall back to keyboard 0.
    const struct {
        int32_t type, keyboard;
    } cases[] = {{0, 0}, {1, 0}, {3, 1}, {4, 2}, {8, 3}, {9, 3}, {10, 3}, {11, 4}, {12, 0}, {13, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.keyboard, Vesk::TextInput::KeyboardTypeFor(c.type)) << c.type;
}

}  // namespace
