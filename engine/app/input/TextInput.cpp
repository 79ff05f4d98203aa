#include "engine/app/input/TextInput.h"

#include "platform/s3eDevice.h"
#include "platform/s3eIME.h"
#include "platform/s3eKeyboard.h"

namespace Vesk {

namespace {
TextInput* g_textInput = nullptr;

constexpr int32_t kImeInputType = 4;
constexpr int32_t kKeyboardInputType = 5;
// The desktop platform's OS id, whose keyboard also gets the input type and
// delivers typed characters.
constexpr int32_t kDesktopOs = 3;

// This platform always offers its text-input interface.
bool ImeAvailable() { return true; }
bool UsesKeyboardToo() { return !ImeAvailable() || s3eDeviceGetInt(S3E_DEVICE_OS) == kDesktopOs; }
}  // namespace

TextInput* GetTextInput() { return g_textInput; }
void SetTextInput(TextInput* textInput) { g_textInput = textInput; }

int32_t TextInput::KeyboardTypeFor(int32_t inputType)
{
    switch (inputType) {
        case 3: return 1;
        case 4: return 2;
        case 8: case 9: case 10: return 3;
        case 11: return 4;
        default: return 0;
    }
}

void TextInput::SetMode(int32_t inputType)
{
    // Results are ignored: a platform that lacks a property refuses it.
    if (ImeAvailable()) s3eIMESetInt(kImeInputType, inputType >= 1 && inputType <= 12 ? inputType : 0);
    if (UsesKeyboardToo()) s3eKeyboardSetInt(kKeyboardInputType, KeyboardTypeFor(inputType));
}

void TextInput::Activate()
{
    if (ImeAvailable()) s3eIMEStart();
    if (UsesKeyboardToo()) s3eKeyboardSetInt(S3E_KEYBOARD_GET_CHAR, 1);
    m_activated = 1;
}

}  // namespace Vesk
