#pragma once
// The text-input mode: before a text field takes typed text, the platform is
// told which kind of text is expected and, the first time, its text input is
// switched on.
#include <cstdint>

namespace Vesk {

class TextInput {
public:
    // Input types 1..12 are passed on as they are, any other value as 0.
    void SetMode(int32_t inputType);
    // Starts the platform's text input (and, on the desktop OS id, the
    // keyboard's character events); sets activated.
    void Activate();
    bool IsActivated() const { return m_activated != 0; }
    void SetActivated(bool activated) { m_activated = activated ? 1 : 0; }

    // The keyboard input type for a text-input type.
    static int32_t KeyboardTypeFor(int32_t inputType);

private:
    int32_t m_activated = 0;
};

// The process-wide object made by the application object, or null.
TextInput* GetTextInput();
void SetTextInput(TextInput* textInput);

}  // namespace Vesk
