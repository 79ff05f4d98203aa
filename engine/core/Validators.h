#pragma once
// Text validation by POSIX extended regular expressions (TRE), and the
// login, profile-name and e-mail tests built on it.
#include "engine/core/String.h"

namespace Vesk {

// A compiled pattern, owned by one local object for one validation.
class Regex {
public:
    Regex(const char* pattern, int compileFlags);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // True on a match. Any other outcome prints "error: <library message>"
    // to the standard output and answers false.
    bool Match(const char* text, int matchFlags) const;

private:
    void* m_compiled = nullptr;  // TRE's pattern record; null when it did not compile
};

// Flags for Matches: 1 is the extended syntax.
constexpr int kRegexExtended = 1;

bool Matches(const String& text, const char* pattern, int compileFlags);
bool IsValidLogin(const String& text);
bool IsValidProfileName(const String& text);
bool IsValidEmail(const String& text);

}  // namespace Vesk
