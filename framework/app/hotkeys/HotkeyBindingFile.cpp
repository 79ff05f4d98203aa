// Bindings as the hotkeys file writes them: a shortcut text of key names.
#include <cstring>
#include <vector>

#include "engine/core/Config.h"
#include "framework/ui/core/Focus.h"

namespace Duv {

namespace {

struct KeyName {
    const char* name;
    int32_t code;
};

// Searched last by ParseKeyName, after digits, letters and f1 to f10. The match is exact, so the
// names must stay in lower case.
const KeyName kKeyNames[] = {
    {"tab", 2},    {"backspace", 3}, {"enter", 4},   {"lshift", 5},      {"lctrl", 6},   {"space", 8},
    {"larrow", 9}, {"uarrow", 10},   {"rarrow", 11}, {"darrow", 12},     {"f11", 97},    {"f12", 98},
    {"lalt", 99},  {"rctrl", 100},   {"ralt", 101},  {"rshift", 102},    {"apostrophe", 109},
};

// The keys whose printed name is not their shortcut name in capitals.
const struct {
    const char* name;
    const char* shown;
} kShownNames[] = {
    {"lctrl", "Ctrl"},       {"rctrl", "Ctrl"},        {"lshift", "Shift"},       {"rshift", "Shift"},
    {"lalt", "Alt"},         {"ralt", "Alt"},          {"larrow", "Left arrow"},  {"rarrow", "Right arrow"},
    {"uarrow", "Up arrow"},  {"darrow", "Down arrow"}, {"space", "Space"},        {"enter", "Enter"},
    {"tab", "Tab"},          {"backspace", "Backspace"}, {"apostrophe", "'"},
};

}  // namespace

// Takes a stored shortcut apart at each '+' and writes it for the player: "lctrl+a" becomes
// "Ctrl+A" and "LSHIFT+f5" becomes "Shift+F5". An empty shortcut gives empty text. Left and right
// modifiers read alike, so the result is for display and cannot be parsed back.
Vesk::String HotkeyBinding::ReadableShortcut(const Vesk::String& shortcut)
{
    Vesk::String shown;
    Vesk::String part;
    const char* text = shortcut.CStr();
    // Runs one step past the end so that the last part, which no '+' follows, is written too.
    for (int i = 0, n = shortcut.Length(); i <= n; ++i) {
        if (i < n && text[i] != '+') {
            const char c = text[i];
            part += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
            continue;
        }
        if (!shown.IsEmpty()) shown += "+";
        const char* name = nullptr;
        for (const auto& entry : kShownNames)
            if (std::strcmp(entry.name, part.CStr()) == 0) name = entry.shown;
        if (name) {
            shown += name;
        } else {
            // Letters, digits and the function keys print in capitals.
            for (int k = 0; k < part.Length(); ++k) {
                const char c = part.CStr()[k];
                shown += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
            }
        }
        part = Vesk::String();
    }
    return shown;
}

// Expects lower case, as FromConfig makes it, and returns 0 for a name it does not know. Digits,
// letters and f1 to f10 are computed from runs of consecutive codes (a is 23, z is 48); the rest
// come from kKeyNames.
int32_t HotkeyBinding::ParseKeyName(const Vesk::String& name)
{
    const char* text = name.CStr();
    const int length = name.Length();
    if (length == 1 && text[0] >= '0' && text[0] <= '9') return kKeyDigit0 + (text[0] - '0');
    if (length == 1 && text[0] >= 'a' && text[0] <= 'z') return 23 + (text[0] - 'a');
    // "f1" to "f10" as written: "f01" names no key.
    if ((length == 2 || length == 3) && text[0] == 'f' && text[1] != '0') {
        int number = 0;
        for (int i = 1; i < length; ++i) {
            // A name such as "fn" ends here and never reaches kKeyNames, so adding it to the table
            // alone would not make it work.
            if (text[i] < '0' || text[i] > '9') return 0;
            number = number * 10 + (text[i] - '0');
        }
        // f1 gives 49 and f10 gives 58. f11 and f12 do not continue the run and fall through to
        // the table, as 97 and 98.
        if (number >= 1 && number <= 10) return 49 + (number - 1);
    }
    for (const KeyName& entry : kKeyNames)
        if (std::strcmp(entry.name, text) == 0) return entry.code;
    return 0;
}

HotkeyBinding HotkeyBinding::FromConfig(const Vesk::Config& node)
{
    HotkeyBinding binding;
    binding.name = node.GetString("name", "");
    binding.action = binding.name;
    binding.category = node.GetString("category", "");
    binding.shortcut = node.GetString("shortcut", "");
    binding.repeat = node.GetBool("repeat", false);

    std::vector<Vesk::String> parts;
    Vesk::String part;
    const char* text = binding.shortcut.CStr();
    for (int i = 0, n = binding.shortcut.Length(); i <= n; ++i) {
        if (i == n || text[i] == '+') {
            parts.push_back(part);
            part = Vesk::String();
        } else {
            const char c = text[i];
            part += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        }
    }
    // Splitting an empty shortcut still yields one empty part, so without this return that part
    // would be parsed as a key.
    if (binding.shortcut.IsEmpty()) return binding;

    // A lone modifier name is the key itself.
    if (parts.size() == 1) {
        binding.key = ParseKeyName(parts[0]);
        return binding;
    }
    // In a combination, modifiers become flags and another name becomes the key: "lctrl+s" sets
    // leftControl and key 41 (23 + 18). Of several such names the last one wins, and an unknown
    // one sets the key to 0.
    for (const Vesk::String& name : parts) {
        const int32_t code = ParseKeyName(name);
        switch (code) {
            case kKeyLeftControl: binding.leftControl = true; break;
            case kKeyRightControl: binding.rightControl = true; break;
            case kKeyLeftShift: binding.leftShift = true; break;
            case kKeyRightShift: binding.rightShift = true; break;
            case kKeyLeftAlt: binding.leftAlt = true; break;
            case kKeyRightAlt: binding.rightAlt = true; break;
            default: binding.key = code; break;
        }
    }
    return binding;
}

}  // namespace Duv
