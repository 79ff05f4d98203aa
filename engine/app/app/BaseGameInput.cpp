// Keyboard and text-input routing of the game object.
#include <cstring>

#include "engine/app/app/BaseGame.h"
#include "engine/app/input/TextInput.h"
#include "engine/app/screen/VirtualScreen.h"
#include "platform/s3eCallbacks.h"
#include "platform/s3eDevice.h"
#include "platform/s3eIME.h"
#include "platform/s3eKeyboard.h"

namespace Vesk {

namespace {

constexpr int32_t kImeKeyboardHeight = 2;
// The platform is asked for at most this many bytes; DeliverPendingText keeps one more for a
// terminating zero and cuts the reported length to the same limit.
constexpr int kTextBufferSize = 1024;

// Held together, toggle the debug flag where debugging is enabled.
const int32_t kDebugChord[6] = {s3eKeyControl, s3eKeyShift, s3eKeyAlt, s3eKeyA + ('d' - 'a'),
                                s3eKeyA + ('b' - 'a'), s3eKeyA + ('g' - 'a')};

// The editing code of a key press, or -1.
int32_t EditingCode(int32_t key)
{
    switch (key) {
        case s3eKeyBackspace: return kTextBackspace;
        case s3eKeyLeft: return kTextLeft;
        case s3eKeyRight: return kTextRight;
        case s3eKeyEnter: {
            const int32_t os = s3eDeviceGetInt(S3E_DEVICE_OS);
            // On these OS values an Enter press gives an editing code. Elsewhere the press travels
            // as a key event only, and Enter as text can still come through HandleChar as
            // character 10 or 13.
            return os == 3 || os == 13 || os == 14 ? kTextEnter : -1;
        }
        default: return -1;
    }
}

// Writes one to four bytes without a terminator and returns their count; 0 means the value lies
// above 0x10FFFF and nothing was written. For example 0x20AC gives the three bytes E2 82 AC.
int EncodeUtf8(uint32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = char(0xE0 | (c >> 12));
        out[1] = char(0x80 | ((c >> 6) & 0x3F));
        out[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    if (c < 0x110000) {
        out[0] = char(0xF0 | (c >> 18));
        out[1] = char(0x80 | ((c >> 12) & 0x3F));
        out[2] = char(0x80 | ((c >> 6) & 0x3F));
        out[3] = char(0x80 | (c & 0x3F));
        return 4;
    }
    return 0;
}

BaseGame* GameOf(void* userData) { return static_cast<BaseGame*>(userData); }

int32_t OnKeyCallback(void* systemData, void* userData)
{
    const auto* event = static_cast<const s3eKeyboardEvent*>(systemData);
    if (event) GameOf(userData)->HandleKey({event->m_Key, event->m_Pressed});
    return 0;
}

int32_t OnCharCallback(void* systemData, void* userData)
{
    const auto* event = static_cast<const s3eKeyboardCharEvent*>(systemData);
    if (event) GameOf(userData)->HandleChar(event->m_Char);
    return 0;
}

int32_t OnTextChangedCallback(void*, void* userData)
{
    GameOf(userData)->HandleTextChanged();
    return 0;
}

int32_t OnKeyboardHeightCallback(void* systemData, void* userData)
{
    if (systemData) GameOf(userData)->HandleKeyboardHeight(*static_cast<const int32_t*>(systemData));
    return 0;
}

}  // namespace

void BaseGame::RegisterInputCallbacks()
{
    if (m_inputRegistered) return;
    // The platform keeps the raw this pointer as user data, so UnregisterInputCallbacks has to run
    // before the game object goes away.
    s3eIMERegister(S3E_IME_TEXT_CHANGED, &OnTextChangedCallback, this);
    s3eIMERegister(kImeKeyboardHeight, &OnKeyboardHeightCallback, this);
    s3eKeyboardRegister(S3E_KEYBOARD_KEY_EVENT, &OnKeyCallback, this);
    s3eKeyboardRegister(S3E_KEYBOARD_CHAR_EVENT, &OnCharCallback, this);
    m_inputRegistered = true;
}

void BaseGame::UnregisterInputCallbacks()
{
    if (!m_inputRegistered) return;
    s3eCallbacksUnRegister(S3E_DEVICE_IME, S3E_IME_CALLBACK_MAX, S3E_IME_TEXT_CHANGED, &OnTextChangedCallback,
                           nullptr);
    s3eCallbacksUnRegister(S3E_DEVICE_IME, S3E_IME_CALLBACK_MAX, kImeKeyboardHeight, &OnKeyboardHeightCallback,
                           nullptr);
    s3eKeyboardUnRegister(S3E_KEYBOARD_KEY_EVENT, &OnKeyCallback);
    s3eKeyboardUnRegister(S3E_KEYBOARD_CHAR_EVENT, &OnCharCallback);
    m_inputRegistered = false;
}

bool BaseGame::DebugChordHeld() const
{
    // Reads the current state of the keys rather than the event, so the order in which the six
    // were pressed does not matter.
    for (int32_t key : kDebugChord)
        if (!(s3eKeyboardGetState(key) & S3E_KEY_STATE_DOWN)) return false;
    return true;
}

int32_t BaseGame::OnKeyEvent(const KeyEvent& event)
{
    // Only in a run that enables debugging: never in an ordinary one.
    if (!m_debugKeysEnabled || !DebugChordHeld()) return kKeyNotHandled;
    m_debug = !m_debug;
    return kKeyConsumed;
}

// Offers the key from the top scene down until one consumes or captures it. The game has its turn
// once, right after the first scene that is neither closed nor suspended; without such a scene it
// gets nothing.
void BaseGame::HandleKey(const KeyEvent& event)
{
    if (DebugWantsKeyboard()) return;
    // A release ends the repeat before any handler runs, whoever had captured the key.
    if (!event.pressed) m_keyRepeats.erase(event.key);

    const int32_t editing = event.pressed ? EditingCode(event.key) : -1;
    bool first = true;
    for (size_t n = m_scenes.size(); n-- > 0;) {
        // If five scenes shrink to two during the call at index 4, indexes 3 and 2 are skipped and
        // the walk goes on at 1.
        if (n >= m_scenes.size()) continue;  // a handler removed scenes
        // The reference keeps the scene alive even if its own handler takes it off the stack.
        RefPtr<BaseScene> scene = m_scenes[n];
        if (!scene || scene->IsClosed() || scene->IsSuspended()) continue;

        const int32_t result = scene->OnKeyEvent(event);
        if (result == kKeyConsumed) return;
        if (result == kKeyCaptured) {
            // There is one entry per key, so a new capture replaces the old target and starts the
            // full first delay again.
            KeyRepeat& entry = m_keyRepeats[event.key];
            entry.event = event;
            entry.toGame = false;
            entry.scene = scene.Get();
            entry.countdownMs = kRepeatDelayMs;
            return;
        }
        // Only a scene that left the key unhandled gets the editing code as well; consuming or
        // capturing the press suppresses it.
        if (editing >= 0) {
            scene->OnTextInput(editing, "", 0);
            if (first) OnTextInput(editing, "", 0);
        }
        if (first) {
            first = false;
            const int32_t own = OnKeyEvent(event);
            if (own == kKeyCaptured) {
                KeyRepeat& entry = m_keyRepeats[event.key];
                entry.event = event;
                entry.toGame = true;
                entry.scene.Reset();
                entry.countdownMs = kRepeatDelayMs;
                return;
            }
            if (own == kKeyConsumed) return;
        }
    }
}

void BaseGame::RunKeyRepeats(float dtMs)
{
    // Handlers may add or drop entries: walk the keys, looking each one up again.
    std::vector<int32_t> keys;
    for (const auto& entry : m_keyRepeats) keys.push_back(entry.first);
    for (int32_t key : keys) {
        auto it = m_keyRepeats.find(key);
        if (it == m_keyRepeats.end()) continue;
        it->second.countdownMs -= dtMs;
        // A long frame delivers several repeats: with 20 ms left and a delta of 100 the countdown
        // is -80, so the key goes out at -80 and at -10 and stops at 60.
        while (it != m_keyRepeats.end() && it->second.countdownMs <= 0) {
            const KeyEvent event = it->second.event;
            int32_t result = kKeyNotHandled;
            if (it->second.toGame) {
                result = OnKeyEvent(event);
            } else if (RefPtr<BaseScene> scene = it->second.scene.Get()) {
                result = scene->OnKeyEvent(event);
            }
            // The handler may have erased this entry, which would leave the old iterator dangling;
            // that is also why the event was copied first.
            it = m_keyRepeats.find(key);
            if (it == m_keyRepeats.end()) break;
            // A target that no longer exists leaves the result at not handled, so its repeat ends
            // here too.
            if (result == kKeyNotHandled) {
                m_keyRepeats.erase(it);
                break;
            }
            it->second.countdownMs += kRepeatIntervalMs;
        }
    }
}

void BaseGame::DropKeyRepeats(const BaseScene* scene)
{
    for (auto it = m_keyRepeats.begin(); it != m_keyRepeats.end();) {
        BaseScene* target = it->second.scene.Get();
        // Entries whose scene is already gone are dropped along with those of the given scene; the
        // game's own repeats stay.
        if (!it->second.toGame && (target == scene || !target)) it = m_keyRepeats.erase(it);
        else ++it;
    }
}

bool BaseGame::BottomSceneTakesText() const
{
    return !m_scenes.empty() && m_scenes[0] && !m_scenes[0]->IsClosed();
}

void BaseGame::DeliverText(int32_t code, const char* text, int32_t length)
{
    // From the bottom up; the game itself right after the bottom scene.
    const bool gameTakesText = BottomSceneTakesText();
    for (size_t i = 0; i < m_scenes.size(); ++i) {
        RefPtr<BaseScene> scene = m_scenes[i];
        if (scene && !scene->IsClosed() && !scene->IsInputBlocked()) scene->OnTextInput(code, text, length);
        if (i == 0 && gameTakesText) OnTextInput(code, text, length);
    }
}

void BaseGame::HandleChar(uint32_t character)
{
    if (DebugWantsKeyboard()) return;
    // Characters past the 16-bit set arrive as two halves; join them.
    if (character >= 0xD800 && character <= 0xDBFF) {
        m_highSurrogate = character;
        return;
    }
    if (character >= 0xDC00 && character <= 0xDFFF) {
        if (!m_highSurrogate) return;
        // The halves D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. A low half with no
        // high half before it was dropped above.
        character = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (character - 0xDC00);
    }
    m_highSurrogate = 0;

    if (character == 8 || character == 127) {
        DeliverText(kTextBackspace, "", 0);
    } else if (character == 10 || character == 13) {
        DeliverText(kTextEnter, "", 0);
    } else {
        char bytes[10] = {0};
        const int count = EncodeUtf8(character, bytes);
        if (count > 0) DeliverText(kTextTyped, bytes, count);
    }
}

void BaseGame::HandleTextChanged()
{
    // Only a mark is set, so several notices before it is taken count as one; DeliverPendingText
    // fetches the whole buffer.
    if (!DebugWantsKeyboard()) m_textReady = true;
}

void BaseGame::DeliverPendingText()
{
    // The stored length counts the terminator, so the buffer never ends in a
    // line break here: Enter reaches text fields as key 4.
    char buffer[kTextBufferSize + 1] = {0};
    s3eIMEGetText(buffer, kTextBufferSize);
    int32_t length = s3eIMEGetInt(S3E_IME_LENGTH);
    if (length > kTextBufferSize) length = kTextBufferSize;
    DeliverText(kTextBuffer, buffer, length);
}

void BaseGame::HandleKeyboardHeight(int32_t heightPixels)
{
    float y = float(heightPixels);
    // Only y of the converted point is used. Without a virtual screen the pixel value is passed on
    // unchanged.
    if (m_virtualScreen) y = m_virtualScreen->DeviceToDesign(100.0f, float(heightPixels)).y;
    OnVirtualKeyboardHeight(y);
}

void BaseGame::SetTextInputMode(int32_t inputType)
{
    TextInput* textInput = GetTextInput();
    if (!textInput) return;
    // The mode is set before activation, so input starts with the right kind; later calls change
    // only the mode.
    textInput->SetMode(inputType);
    if (!textInput->IsActivated()) textInput->Activate();
}

void BaseGame::StopTextInput()
{
    TextInput* textInput = GetTextInput();
    if (!textInput || !textInput->IsActivated()) return;
    s3eIMEStop();
    s3eIMESetText("");
    s3eKeyboardSetInt(S3E_KEYBOARD_GET_CHAR, 0);
    // Clearing the mark lets the next SetTextInputMode activate the input again.
    textInput->SetActivated(false);
}

}  // namespace Vesk
