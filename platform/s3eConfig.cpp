// The ".icf" settings store, its parser and the command line.
#include "platform/s3eConfig.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eError.h"
#include "platform/s3eModules.h"

#include "platform/s3eFile.h"

namespace {
// Longest piece handed to ParseLine, without its terminator; s3eConfigReadText splits longer lines
// at this length.
constexpr size_t kMaxLine = 1023;
// Limit for group and setting names. A longer setting name is refused, a longer group name leaves
// no group set, and a longer condition key is cut to this length.
constexpr size_t kMaxName = 127;
// Checked on the text as written in the file, before StoreAssignment trims it and turns escapes
// into single characters.
constexpr size_t kMaxValue = 887;
// A longer value in a "[group]name op value" condition is shortened to this, not refused.
constexpr size_t kMaxCondValue = 129;

// One setting. The group and name are not kept, so the hash is its whole identity and the store
// cannot list names.
struct Entry {
    uint32_t hash;
    // Position of the value in Store::pool. An offset stays valid when the pool grows and moves,
    // which a pointer would not.
    uint32_t offset;
};
// The entries are searched in order of insertion. The pool holds the values one after another,
// each with its terminator, and it grows until the store is deleted: replacing a value leaves the
// old text in place.
struct Store {
    std::vector<Entry> entries;
    std::vector<char> pool;
};
// Null before s3eConfigInit and after s3eConfigTerminate. The public functions test it; StoreValue
// does not, so its callers have to.
Store* g_store = nullptr;

// Just the pointer is kept, so the argument array must stay alive until s3eConfigLoadAll has used
// it.
int g_argc = 0;
char** g_argv = nullptr;
std::string g_commandLine;

// State of the text being parsed. s3eConfigReadText resets it at the start, so a group or
// condition left open in one file does not reach the next. Being global, it allows one parse at a
// time.
struct ParseState {
    // Hash of the current group's name; 0 means that no group is set.
    uint32_t group = 0;
    // Result of the last "{...}" line. While it is false, assignments are parsed but not stored.
    bool condition = true;
    // Raised after a piece is parsed, so while a line is being handled it holds the number of
    // pieces before it.
    int32_t line = 0;
    // Holds pointers to the caller's strings, which must outlive the parse.
    s3eConfigDevice device{"", "", 0, "", ""};
    std::string fileName;
    bool hasFileName = false;
};
ParseState g_parse;

// Multiplies by 33 and adds the byte, with A-Z folded to lower case, so names match in either
// case: from 5381, both "A" and "a" give 5381 * 33 + 97 = 177670. Because h is passed in, a hash
// can be continued: hashing a group and then a name from that result gives the full key.
uint32_t HashBytes(uint32_t h, const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = (unsigned char)s[i];
        if (c >= 'A' && c <= 'Z') c = (unsigned char)(c - 'A' + 'a');
        h = h * 33u + c;
    }
    return h;
}
// The start value 5381 must be the same as in ParseGroup, or settings read from files would not be
// found by the getters.
uint32_t KeyHash(const char* group, const char* name) {
    return HashBytes(HashBytes(5381u, group, std::strlen(group)), name, std::strlen(name));
}
// The key of a name inside an already hashed group.
uint32_t KeyInGroup(uint32_t groupHash, const char* name) { return HashBytes(groupHash, name, std::strlen(name)); }

// Returns a pointer into the pool, good until the next StoreValue, which may move the pool. Null
// when there is no store or no such key.
const char* FindValue(uint32_t key) {
    if (!g_store) return nullptr;
    for (const Entry& e : g_store->entries)
        if (e.hash == key) return g_store->pool.data() + e.offset;
    return nullptr;
}

// Needs a live g_store, and a value that does not point into the pool, since the insertion below
// may move it. With overwrite false an existing setting keeps its value.
void StoreValue(uint32_t key, const char* value, bool overwrite) {
    Entry* found = nullptr;
    for (Entry& e : g_store->entries)
        if (e.hash == key) {
            found = &e;
            break;
        }
    if (found && !overwrite) return;
    uint32_t offset = UINT32_MAX;
    // Equal values share one copy in the pool, so text in the pool must not be edited in place:
    // other settings may point to it. The comparison is case-sensitive.
    for (const Entry& e : g_store->entries)
        if (std::strcmp(g_store->pool.data() + e.offset, value) == 0) {
            offset = e.offset;
            break;
        }
    if (offset == UINT32_MAX) {
        offset = (uint32_t)g_store->pool.size();
        // The extra 1 copies the terminator, which lets the pool be read as C strings.
        g_store->pool.insert(g_store->pool.end(), value, value + std::strlen(value) + 1);
    }
    // A replaced setting is just pointed at other text; its entry keeps its place.
    if (found)
        found->offset = offset;
    else
        g_store->entries.push_back({key, offset});
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
const char* SkipBlanks(const char* p) {
    while (*p && IsBlank(*p)) ++p;
    return p;
}
void TrimRight(std::string& s) {
    while (!s.empty() && IsBlank(s.back())) s.pop_back();
}
std::string Upper(std::string s) {
    for (char& c : s) c = (char)std::toupper((unsigned char)c);
    return s;
}
// A null b counts as an empty string.
bool EqualNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b ? b : "") == 0; }

// Integer rules of the getters: true/on, false/off, or a C integer literal.
bool ParseIntValue(const char* text, int32_t& out) {
    // Works on a copy of at most 127 characters. The words are compared by their beginning, so
    // "True" and "ON" give 1. On failure out is left as it was.
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s", text);
    const char* p = SkipBlanks(buf);
    if (strncasecmp(p, "true", 4) == 0 || strncasecmp(p, "on", 2) == 0) {
        out = 1;
        return true;
    }
    if (strncasecmp(p, "false", 5) == 0 || strncasecmp(p, "off", 3) == 0) {
        out = 0;
        return true;
    }
    char* end = nullptr;
    // Base 0 reads "0x10" as 16 and "010" as 8. Text after the number is ignored, so "12px" gives
    // 12; a text with no number at the start is refused by the end == p test.
    long long v = std::strtoll(p, &end, 0);
    if (end == p) return false;
    out = (int32_t)v;
    return true;
}

// Installed by s3eConfigReadText as the assert context function, so messages raised while parsing
// can tell the file and line.
void ParseContext(char* out, size_t room) {
    if (g_parse.hasFileName)
        std::snprintf(out, room, "In icf file: %s\nLine: %d", g_parse.fileName.c_str(), g_parse.line);
    else
        std::snprintf(out, room, "Parsing icf file Line %d", g_parse.line);
}

// ---- Assignments ------------------------------------------------------------

void StoreAssignment(std::string name, std::string value) {
    // The three value forms of ParseAssignment end here. Trimming comes before the escapes are
    // replaced, so a value ending in \n or \t keeps that character, while plain blanks at the end
    // go, even those from inside quotes.
    TrimRight(name);
    TrimRight(value);
    std::string unescaped;
    unescaped.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // Just \n and \t are escapes. Any other backslash is copied unchanged, so "a\b" stays as
        // it is and needs no doubling.
        if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == 'n' || value[i + 1] == 't')) {
            unescaped += value[i + 1] == 'n' ? '\n' : '\t';
            ++i;
        } else {
            unescaped += value[i];
        }
    }
    // Tested this late, so syntax messages also appear for lines in a section that is switched
    // off. It comes before the group test, so such lines give no warning about a missing group.
    if (!g_parse.condition) return;
    if (g_parse.group == 0) {
        S3E_ASSERT_X("S3E", false, "false", 0, "Warning: Variable assignment with no group set reading config file");
        return;
    }
    // Overwriting makes the last assignment win, within a file and between files read one after
    // another.
    StoreValue(KeyInGroup(g_parse.group, name.c_str()), unescaped.c_str(), true);
}

// Moves p past the number on success and leaves it alone on failure. Signs, hex and octal are
// accepted.
bool ReadLiteral(const char*& p, int32_t& out) {
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 0);
    if (end == p) return false;
    out = (int32_t)v;
    p = end;
    return true;
}

// Reads "[group]key" and moves p past it; p stays put on failure. The key ends at a blank, "+" or
// "*", so a setting with one of those signs in its name cannot be used in arithmetic.
bool ReadGroupKey(const char*& p, std::string& group, std::string& key) {
    if (*p != '[') return false;
    const char* close = std::strchr(p + 1, ']');
    if (!close || (size_t)(close - p - 1) > kMaxName) return false;
    group.assign(p + 1, close);
    const char* q = SkipBlanks(close + 1);
    const char* k = q;
    while (*q && !IsBlank(*q) && *q != '+' && *q != '*') ++q;
    if (q == k) return false;
    key.assign(k, q);
    p = q;
    return true;
}

// The three arithmetic forms. Returns false when the text fits none of them.
bool MatchArithmetic(const char* v, std::string& group, std::string& key, int32_t& m, int32_t& n, const char*& rest) {
    // The forms are "[g]k * m", "[g]k + n" (or both in that order) and "n + [g]k", the last with
    // an optional "* m". The defaults 1 and 0 make a missing part neutral. "[g]k*2+10" gives m = 2
    // and n = 10. A constant is subtracted by writing "+ -3".
    m = 1;
    n = 0;
    const char* p = v;
    if (ReadGroupKey(p, group, key)) {
        p = SkipBlanks(p);
        bool any = false;
        if (*p == '*') {
            p = SkipBlanks(p + 1);
            if (!ReadLiteral(p, m)) return false;
            p = SkipBlanks(p);
            any = true;
        }
        if (*p == '+') {
            p = SkipBlanks(p + 1);
            if (!ReadLiteral(p, n)) return false;
            any = true;
        }
        // The caller checks what is left over. In "[g]k + 5 * 2" the rest is "* 2", which it
        // reports as an error.
        rest = p;
        // A bare "[g]k" has no operator, so it is not arithmetic and is stored as plain text.
        return any;
    }
    p = v;
    if (!ReadLiteral(p, n)) return false;
    p = SkipBlanks(p);
    // An ordinary number such as "5" leaves here and becomes a plain value.
    if (*p != '+') return false;
    p = SkipBlanks(p + 1);
    if (!ReadGroupKey(p, group, key)) return false;
    p = SkipBlanks(p);
    if (*p == '*') {
        p = SkipBlanks(p + 1);
        if (!ReadLiteral(p, m)) return false;
    }
    rest = p;
    return true;
}

void ParseAssignment(const char* line) {
    // The uncut line, kept for the messages.
    const char* full = line;
    // Name, up to "=", a blank or the end.
    auto readName = [](const char* p, const char*& end) {
        const char* s = p;
        while (*p && *p != '=' && !IsBlank(*p)) ++p;
        end = p;
        return std::string(s, p);
    };
    const char* afterName = nullptr;
    // This first reading of the name serves the quoted form, which has to be recognised before
    // comments are cut.
    std::string name = readName(line, afterName);
    if (name.empty()) {
        S3E_ASSERT_X("S3E", false, "false", 0, "Warning: parse error reading config file");
        return;
    }
    if (name.size() > kMaxName) {
        S3E_ASSERT_X("S3E", false, "false", 0, "Parse error in config file: setting name is too long parsing:\n%128s", full);
        return;
    }
    const char* p = SkipBlanks(afterName);
    // 1. Quoted value: comment markers inside the quotes belong to it.
    if (*p == '=') {
        const char* q = SkipBlanks(p + 1);
        if (*q == '"') {
            const char* s = q + 1;
            const char* e = std::strchr(s, '"');
            // Without a closing quote the rest of the line is the value. Text after a closing
            // quote is ignored.
            std::string value = e ? std::string(s, e) : std::string(s);
            if (value.size() > kMaxValue) {
                S3E_ASSERT_X("S3E", false, "false", 0, "Warning: parse error reading config file");
                return;
            }
            StoreAssignment(name, value);
            return;
        }
    }
    // 2. Comments are cut, then the arithmetic forms are tried.
    std::string cut(line);
    size_t hashPos = cut.find('#');
    size_t slashPos = cut.find("//");
    // find returns npos, the largest size_t, when a marker is absent, so the minimum is the
    // earlier marker or npos when there is none. An unquoted "a//b" therefore becomes "a"; such
    // values need quotes.
    size_t cutAt = std::min(hashPos, slashPos);
    if (cutAt != std::string::npos) cut.erase(cutAt);
    // Read again because the cut may have shortened the name: "a#b=1" is now just "a".
    name = readName(cut.c_str(), afterName);
    if (name.empty()) {
        S3E_ASSERT_X("S3E", false, "false", 0, "Warning: parse error reading config file");
        return;
    }
    p = SkipBlanks(afterName);
    bool hasEquals = *p == '=';
    // Points into cut, which must not change from here on. A line without "=" stores an empty
    // value.
    const char* value = hasEquals ? SkipBlanks(p + 1) : "";
    if (hasEquals) {
        std::string group, key;
        int32_t m = 1, n = 0;
        const char* rest = nullptr;
        if (MatchArithmetic(value, group, key, m, n, rest)) {
            if (*SkipBlanks(rest) != 0) {
                S3E_ASSERT_X("S3E", false, "false", 0,
                             "Parse error in config file: Unexpected text after arithmetic assignment parsing:\n%128s", full);
                return;
            }
            if (std::strlen(value) > kMaxValue) {
                S3E_ASSERT_X("S3E", false, "false", 0, "Parse error in config file: value name is too long parsing:\n%128s", full);
                return;
            }
            int32_t base = 0;
            // A missing setting is reported by the assert below with its group and name, so the
            // getter's own error is held back.
            s3eErrorSuppress();
            // Reads the store as it is now, so the setting referred to must have been assigned
            // earlier, in this text or before it.
            s3eResult got = s3eConfigGetInt(group.c_str(), key.c_str(), &base);
            s3eErrorRestore();
            if (got != S3E_RESULT_SUCCESS) {
                S3E_ASSERT_X("S3E", false, "false", 0,
                             "Parse error in config file: Couldn't get value for [%s]%s in arithmetic expression",
                             group.c_str(), key.c_str());
                return;
            }
            // Unsigned arithmetic wraps round where signed overflow would be undefined. With base
            // 320, "[g]k*2+10" gives 650.
            int32_t result = (int32_t)((uint32_t)base * (uint32_t)m + (uint32_t)n);
            StoreAssignment(name, std::to_string(result));
            return;
        }
    }
    // 3. Plain value.
    if (std::strlen(value) > kMaxValue) {
        S3E_ASSERT_X("S3E", false, "false", 0, "Warning: parse error reading config file");
        return;
    }
    StoreAssignment(name, value);
}

// ---- Conditions ---------------------------------------------------------------

const char* const kDeviceClasses[] = {
    "SYMBIAN_GENERIC", "SYMBIAN_SERIES60", "SYMBIAN_UIQ", "BREW_GENERIC", "BREW_QCIF_3G", "BREW_QCIF_25G",
    "BREW_SQCIF_25G", "BREW_QVGA_3G", "WINDOWS_GENERIC", "WINMOBILE_GENERIC", "WINMOBILE_PPC", "WINMOBILE_SP",
    "LINUX_GENERIC", "LINUX_DESKTOP", "LINUX_EMBED", "WIPI_GENERIC"};
const char* const kOsNames[] = {"SYMBIAN", "BREW", "WINDOWS", "WINMOBILE", "LINUX", "WIPI", "NDS", "ARM_SEMIH",
                                "NUCLEUS", "NGI", "WINCE", "SHARPEMP", "OSX", "IPHONE", "UIQ", "ANDROID",
                                "WEBOS", "PSP", "MEEGO", "QNX", "WP8", "WS8", "WS81", "WP81", "WIN10",
                                "LGTV_NC40", "TIZEN", "TIZEN_X86", "NACL", "TVOS"};
const char* const kArchNames[] = {"ARM", "AARCH64", "X86", "X86_64"};
const char* const kRuntimes[] = {"ART", "DALVIK"};

// Exact comparison, so v must already be in upper case.
template <size_t N>
bool Known(const char* const (&list)[N], const std::string& v) {
    for (const char* s : list)
        if (v == s) return true;
    return false;
}

// Classifies the surface by its number of pixels, not its shape: 320 x 240 is 76800 and gives
// "QVGA", 640 x 480 is 307200 and gives "VGA". Above 1310720 it returns null, and then SCREENSIZE
// matches just "ANY".
const char* ScreenClass() {
    int32_t w = 0, h = 0, wq = 0, hq = 0;
    s3eSurfaceGetConfigSize(&w, &h, &wq, &hq);
    // Widened before multiplying so that the product cannot overflow 32 bits.
    int64_t area = (int64_t)w * h;
    if (area <= 38720) return "QCIF";
    if (area <= 76800) return "QVGA";
    if (area <= 147456) return "CIF";
    if (area <= 307200) return "VGA";
    if (area <= 786432) return "SVGA";
    if (area <= 1310720) return "XGA";
    return nullptr;
}

// Reads "name" then an optional version test ("== 6.1" etc.) from an OS value.
bool OsTestHolds(const std::string& value, const char* osName) {
    // Splits a value such as "IPHONE >= 6.1" into name, operator and version. The name alone is
    // enough when nothing follows it.
    size_t i = 0;
    while (i < value.size() && value[i] != ' ' && value[i] != '\t' && !std::strchr("=<>", value[i])) ++i;
    std::string name = value.substr(0, i);
    S3E_ASSERT_X("S3E", Known(kOsNames, name), "false", 0, "Unknown OS %s", name.c_str());
    bool nameMatches = EqualNoCase(name, osName);
    if (i == value.size()) return nameMatches;
    const char* p = SkipBlanks(value.c_str() + i);
    std::string op;
    while (*p && std::strchr("=<>", *p) && op.size() < 2) op += *p++;
    if (op != "==" && op != ">=" && op != "<=" && op != ">" && op != "<") return false;
    p = SkipBlanks(p);
    unsigned major = 0, minor = 0;
    int used = 0;
    // %n is not counted in the result, so 2 means that both numbers were read. The version must
    // end the value: "6" without a minor part, or text after the minor part, makes the test fail.
    if (std::sscanf(p, "%u.%u%n", &major, &minor, &used) != 2 || p[used] != 0) return false;
    int32_t v = s3eDeviceGetInt(S3E_DEVICE_OS_VERSION);
    // The major number sits in the upper 16 bits and the minor in the lower 16, so 6.1 is 6 *
    // 65536 + 1 = 393217. The parts compare as whole numbers, which puts 6.10 above 6.9.
    int64_t have = ((int64_t)((uint32_t)v >> 16) << 16) | ((uint32_t)v & 0xFFFF);
    int64_t want = ((int64_t)major << 16) | (minor & 0xFFFF);
    bool holds = op == "==" ? have == want : op == ">=" ? have >= want : op == "<=" ? have <= want
               : op == ">" ? have > want : have < want;
    return nameMatches && holds;
}

// Takes "ANY", or an OS name followed by a range ("ANDROID 100-200") or by a comma-separated list
// of numbers and quoted texts. The OS name has to match as well as the id.
bool IdTestHolds(const std::string& value) {
    if (value == "ANY") return true;
    size_t i = 0;
    while (i < value.size() && value[i] != ' ' && value[i] != '\t') ++i;
    std::string name = value.substr(0, i);
    S3E_ASSERT_X("S3E", Known(kOsNames, name), "false", 0, "Unknown OS %s", name.c_str());
    bool nameMatches = EqualNoCase(name, g_parse.device.osName);
    const char* p = SkipBlanks(value.c_str() + i);
    if (std::isdigit((unsigned char)*p)) {
        char* end = nullptr;
        unsigned long low = std::strtoul(p, &end, 10);
        const char* q = SkipBlanks(end);
        // Both ends of the range are included. If no "-" follows the number, the list loop below
        // starts again from p, which has not moved.
        if (*q == '-') {
            unsigned long high = std::strtoul(SkipBlanks(q + 1), nullptr, 10);
            unsigned long id = (unsigned long)(uint32_t)g_parse.device.deviceId;
            return nameMatches && low <= id && id <= high;
        }
    } else if (*p != '"') {
        S3E_ASSERT_X("S3E", false, "false", 0, "Error parsing ID line");
        return false;
    }
    bool any = false;
    // Quoted items are compared with this device's id text, numbers with the id given for the
    // parse.
    const char* deviceText = s3eDeviceGetString(S3E_DEVICE_ID);
    std::string idText = deviceText ? deviceText : "";
    while (*p) {
        p = SkipBlanks(p);
        if (*p == '"') {
            const char* e = std::strchr(p + 1, '"');
            std::string item = e ? std::string(p + 1, e) : std::string(p + 1);
            if (EqualNoCase(item, idText.c_str())) any = true;
            p = e ? e + 1 : p + std::strlen(p);
        } else {
            char* end = nullptr;
            long v = std::strtol(p, &end, 10);
            // No number here: the list ends, and matches found so far still count.
            if (end == p) break;
            if (v == g_parse.device.deviceId) any = true;
            p = end;
        }
        p = SkipBlanks(p);
        if (*p != ',') break;
        ++p;
    }
    return nameMatches && any;
}

// p must be at the "[". ParseCondition has checked that a "]" follows.
bool ValueTest(const char* p) {
    // "[" group "]" name op value
    const char* close = std::strchr(p + 1, ']');
    if (!close) return false;
    std::string group(p + 1, close);
    p = SkipBlanks(close + 1);
    const char* s = p;
    while (*p && !IsBlank(*p) && !std::strchr("=<>!", *p)) ++p;
    std::string name(s, p);
    p = SkipBlanks(p);
    // Takes at most two operator characters; an unknown combination ends in false below.
    std::string op;
    while (*p && std::strchr("=<>!", *p) && op.size() < 2) op += *p++;
    p = SkipBlanks(p);
    std::string value;
    if (*p == '"') {
        const char* e = std::strchr(p + 1, '"');
        value = e ? std::string(p + 1, e) : std::string(p + 1);
    } else {
        const char* e = p;
        while (*e && !IsBlank(*e) && *e != '}') ++e;
        value.assign(p, e);
    }
    if (value.size() > kMaxCondValue) value.resize(kMaxCondValue);

    char text[S3E_CONFIG_STRING_MAX];
    // An unset setting is a normal outcome here, so no error is left behind for it.
    s3eErrorSuppress();
    s3eResult got = s3eConfigGetString(group.c_str(), name.c_str(), text);
    s3eErrorRestore();
    // An unset setting fails each of the tests, "!=" included.
    if (got != S3E_RESULT_SUCCESS) return false;
    if (op == "==" || op == "!=") {
        // At most the first 127 characters of the setting take part in the comparison.
        text[127] = 0;
        bool equal = strcasecmp(text, value.c_str()) == 0;
        return op == "==" ? equal : !equal;
    }
    // Order tests compare numbers and fail if either side is not one, while "==" and "!=" compare
    // text without regard to case. With the setting "0x10", "== 16" is false but "<= 16" is true.
    int32_t have = 0, want = 0;
    if (!ParseIntValue(text, have) || !ParseIntValue(value.c_str(), want)) return false;
    if (op == "<") return have < want;
    if (op == "<=") return have <= want;
    if (op == ">") return have > want;
    if (op == ">=") return have >= want;
    return false;
}

// A condition replaces the one before it, so they do not nest. It stays in force until the next
// "{" line, across group lines too; "{}" switches storing back on.
void ParseCondition(const char* line) {
    const char* body = line + 1;  // after "{"
    const char* p = SkipBlanks(body);
    if (*p == '}') {
        g_parse.condition = true;
        return;
    }
    if (*p == '[') {
        // Set first, so a line without "]" leaves the section off.
        g_parse.condition = false;
        if (!std::strchr(p + 1, ']')) {  // fits neither form
            S3E_ASSERT_X("S3E", false, "false", 0, "Error parsing line {%s", body);
            return;
        }
        g_parse.condition = ValueTest(p);
        return;
    }
    // The first "=" separates key from value, so "OS=IPHONE >= 6.1" gives the key "OS" and leaves
    // the version operator in the value.
    const char* eq = std::strchr(p, '=');
    if (!eq) {
        S3E_ASSERT_X("S3E", false, "false", 0, "Error parsing line {%s", body);
        g_parse.condition = false;
        return;
    }
    std::string key(p, eq);
    TrimRight(key);
    if (key.size() > kMaxName) key.resize(kMaxName);
    // Without a closing brace the value runs to the end of the line.
    const char* vend = std::strchr(eq + 1, '}');
    const char* vstart = SkipBlanks(eq + 1);
    std::string value = vend ? std::string(vstart, vend) : std::string(vstart);
    // Upper case lets the file use either case although the tests below and the name lists compare
    // exactly.
    key = Upper(key);
    value = Upper(value);
    const s3eConfigDevice& d = g_parse.device;
    bool result = false;
    if (key == "CLASS") {
        if (value == "ANY") {
            result = true;
        } else {
            S3E_ASSERT_X("S3E", Known(kDeviceClasses, value), "false", 0, "Unknown device class %s", value.c_str());
            result = EqualNoCase(value, d.deviceClass);
        }
    } else if (key == "OS") {
        // "ANY" is tested first because OsTestHolds would report it as an unknown OS.
        result = value == "ANY" || OsTestHolds(value, d.osName);
    } else if (key == "ID") {
        result = IdTestHolds(value);
    } else if (key == "ARCH") {
        if (value == "ANY") {
            result = true;
        } else {
            S3E_ASSERT_X("S3E", Known(kArchNames, value), "false", 0, "Unknown device arch %s", value.c_str());
            result = EqualNoCase(value, d.arch);
        }
    } else if (key == "RUNTIME") {
        if (value == "ANY") {
            result = true;
        } else {
            S3E_ASSERT_X("S3E", Known(kRuntimes, value), "false", 0, "Unknown device runtime %s", value.c_str());
            result = EqualNoCase(value, d.runtime);
        }
    } else if (key == "SCREENSIZE") {
        const char* cls = ScreenClass();
        result = value == "ANY" || (cls && value == cls);
    } else {
        S3E_ASSERT_X("S3E", false, "false", 0, "Error parsing line {%s", body);
        // An unknown key skips the section instead of applying it to all devices.
        result = false;
    }
    g_parse.condition = result;
}

void ParseGroup(const char* line) {
    // Without a "]" the rest of the line is the name. Blanks inside the brackets belong to it, and
    // text after the "]" is ignored.
    const char* s = line + 1;
    const char* e = std::strchr(s, ']');
    size_t len = e ? (size_t)(e - s) : std::strlen(s);
    if (len == 0 || len > kMaxName)
        g_parse.group = 0;
    else
        g_parse.group = HashBytes(5381u, s, len);
}

void ParseLine(const char* raw) {
    // Group and condition lines are obeyed even while the condition is false; otherwise a later
    // "{}" could never be seen. What is none of the special kinds is taken as an assignment.
    const char* line = SkipBlanks(raw);
    if (!*line) return;
    if (line[0] == '#' || (line[0] == '/' && line[1] == '/')) return;
    if (line[0] == '[') return ParseGroup(line);
    if (line[0] == '{') return ParseCondition(line);
    ParseAssignment(line);
}

// Publishes the screen areas in pixels as settings, so a file can test them with a line like
// "{[S3E]DispArea >= 307200}". It runs again for each text, replacing what an earlier one may have
// assigned.
void StoreScreenSizes() {
    int32_t w = 0, h = 0, wq = 0, hq = 0;
    s3eSurfaceGetConfigSize(&w, &h, &wq, &hq);
    std::string quantised = std::to_string((int64_t)wq * hq);
    std::string actual = std::to_string((int64_t)w * h);
    s3eConfigSet("S3E", "SCREENSIZE", quantised.c_str(), true);
    s3eConfigSet("S3E", "DispAreaQ", quantised.c_str(), true);
    s3eConfigSet("S3E", "SCREENSIZE_NQ", actual.c_str(), true);
    s3eConfigSet("S3E", "DispArea", actual.c_str(), true);
}

// Reads the rest of an open file.
bool ReadOpenFile(s3eFileHandle file, std::string& out) {
    out.clear();
    int32_t size = s3eFileGetSize(file);
    if (size > 0) {
        out.resize((size_t)size);
        // Cut to the count that was read, so a short read leaves no zero bytes at the end.
        out.resize(s3eFileRead(out.data(), 1, (uint32_t)size, file));
    }
    return true;
}

// Reads a whole file through the file drives; "raw://" names a native path.
bool ReadWholeFile(const char* path, std::string& out) {
    // False means that the file could not be opened. An empty file gives true and an empty string.
    s3eFileHandle file = s3eFileOpen(path, "rb");
    if (!file) return false;
    ReadOpenFile(file, out);
    s3eFileClose(file);
    return true;
}

// The native path a name resolves to on "rom://", else "ram://".
std::string NativePathOnDefaultDrives(const char* name) {
    // The callers use the result for messages; the files themselves are opened by their plain
    // names. If neither drive gives a path, the name comes back unchanged.
    char out[512];
    for (int slot : {0, 1})
        if (s3eFileNativePathOnDrive(out, name, slot, (int)sizeof out, S3E_DEVICE_CONFIG) == 0) return out;
    return name;
}

// ---- Command line -------------------------------------------------------------

struct Token {
    std::string text;  // without the enclosing quotes of a quoted token
    bool quoted = false;
    // Compared with the minimum lengths in s3eConfigParseCommandLine.
    size_t length = 0;  // counts the blank before it and an opening quote
};

// Splits at blanks and tabs. Quotes around a whole token are removed, while quotes that begin
// inside a token stay in the text for Unquote to take off later.
std::vector<Token> Tokenise(const char* s) {
    std::vector<Token> tokens;
    const char* p = s;
    while (*p) {
        bool blankBefore = false;
        while (*p == ' ' || *p == '\t') {
            ++p;
            blankBefore = true;
        }
        if (!*p) break;
        Token t;
        if (*p == '"') {
            const char* e = std::strchr(p + 1, '"');
            t.text = e ? std::string(p + 1, e) : std::string(p + 1);
            t.quoted = true;
            t.length = t.text.size() + 1;
            p = e ? e + 1 : p + std::strlen(p);
        } else {
            const char* b = p;
            while (*p && *p != ' ' && *p != '\t') {
                if (*p == '"') {  // a quoted value inside the token keeps its blanks
                    const char* e = std::strchr(p + 1, '"');
                    // Without a closing quote the token runs to the end of the text.
                    p = e ? e + 1 : p + std::strlen(p);
                } else {
                    ++p;
                }
            }
            t.text.assign(b, p);
            t.length = t.text.size();
        }
        // A run of blanks counts as one, and blanks before the first token do not count.
        if (blankBefore && !tokens.empty()) ++t.length;
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// Also accepts an opening quote alone, which Tokenise leaves when the closing one is missing. The
// size test keeps a single quote character from counting as both ends.
std::string Unquote(const std::string& v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '"') return v.substr(1);
    return v;
}

void SetFromCommandLine(const std::string& group, const std::string& name, const std::string& value) {
    if (name.empty()) return;
    s3eConfigSet(group.c_str(), name.c_str(), value.c_str(), true);
}
}  // namespace

// ---- Module life and internal hooks ----------------------------------------------

void s3eConfigSetArgs(int argc, char** argv) {
    g_argc = argc;
    g_argv = argv;
}

// Starts from an empty store: calling it again drops the settings made so far. It then records the
// raw arguments, argv[0] included, which s3eConfigParseCommandLine later overwrites from argv[1]
// on.
int s3eConfigInit() {
    delete g_store;
    g_store = new Store;
    for (int i = 0; i < g_argc; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "argv[%d]", i);
        s3eConfigSet("commandline", name, g_argv[i] ? g_argv[i] : "", true);
    }
    return 0;
}

void s3eConfigTerminate() {
    delete g_store;
    g_store = nullptr;
}

// ---- Getters ---------------------------------------------------------------------

s3eResult s3eConfigGetString(const char* group, const char* name, char* out) {
    // out needs room for S3E_CONFIG_STRING_MAX characters; a longer value is cut to fit. On
    // failure out is not written, and with no store no error is set either.
    if (!g_store) return S3E_RESULT_ERROR;
    if (!group || !name || !out) {
        s3eErrorSet(S3E_DEVICE_CONFIG, S3E_ERR_PARAM, S3E_ERR_PRIORITY_ERROR);
        return S3E_RESULT_ERROR;
    }
    const char* v = FindValue(KeyHash(group, name));
    if (!v) {
        s3eErrorSet(S3E_DEVICE_CONFIG, S3E_ERR_NOT_FOUND, S3E_ERR_PRIORITY_INFO);
        return S3E_RESULT_ERROR;
    }
    std::snprintf(out, S3E_CONFIG_STRING_MAX, "%s", v);
    return S3E_RESULT_SUCCESS;
}

s3eResult s3eConfigGetInt(const char* group, const char* name, int32_t* out) {
    if (!g_store) return S3E_RESULT_ERROR;
    if (!out) {
        s3eErrorSet(S3E_DEVICE_CONFIG, S3E_ERR_PARAM, S3E_ERR_PRIORITY_WARN);
        return S3E_RESULT_ERROR;
    }
    char text[S3E_CONFIG_STRING_MAX];
    // Null group or name is caught in here, and a missing setting keeps the error that this call
    // has set.
    if (s3eConfigGetString(group, name, text) != S3E_RESULT_SUCCESS) return S3E_RESULT_ERROR;
    int32_t v = 0;
    if (!ParseIntValue(text, v)) {
        s3eErrorSet(S3E_DEVICE_CONFIG, S3E_ERR_NOT_A_NUMBER, S3E_ERR_PRIORITY_ERROR);
        return S3E_RESULT_ERROR;
    }
    *out = v;
    return S3E_RESULT_SUCCESS;
}

int32_t s3eConfigGetSettingInt(const char* name, int32_t defaultValue) {
    // The default survives because s3eConfigGetInt writes its result on success and at no other
    // time. A missing setting still sets an error.
    int32_t v = defaultValue;
    s3eConfigGetInt("s3e", name, &v);
    return v;
}

bool s3eConfigGetSettingBool(const char* name, bool defaultValue) {
    int32_t v = defaultValue ? 1 : 0;
    s3eConfigGetInt("s3e", name, &v);
    return (v & 0xFF) != 0;
}

s3eResult s3eConfigGetSettingString(const char* name, char* out) { return s3eConfigGetString("s3e", name, out); }

// Returns success also when overwrite is false and an existing value was kept.
s3eResult s3eConfigSet(const char* group, const char* name, const char* value, bool overwrite) {
    if (!g_store || !group || !name || !value) return S3E_RESULT_ERROR;
    StoreValue(KeyHash(group, name), value, overwrite);
    return S3E_RESULT_SUCCESS;
}

s3eConfigDevice s3eConfigThisDevice() {
    // The result points into these strings, so it holds until the next call, which rewrites them.
    static std::string os, cls, runtime;
    s3eErrorSuppress();
    os = s3eDeviceGetString(S3E_DEVICE_OS);
    cls = s3eDeviceGetString(S3E_DEVICE_CLASS);
    runtime = s3eDeviceGetString(S3E_DEVICE_RUNTIME);
    int32_t id = s3eDeviceGetInt(S3E_DEVICE_ID);
    const char* arch = s3eDeviceArchFamily(s3eDeviceGetInt(S3E_DEVICE_ARCHITECTURE));
    s3eErrorRestore();
    return {os.c_str(), cls.c_str(), id, runtime.c_str(), arch};
}

// ---- Reading ---------------------------------------------------------------------

s3eResult s3eConfigReadFile(s3eFileHandle file, const char* osName, const char* deviceClass, int32_t deviceId,
                            const char* runtime, const char* arch, const char* fileName) {
    // The file stays open and remains the caller's to close.
    if (!file) {
        s3eErrorSet(S3E_DEVICE_CONFIG, S3E_ERR_PARAM, S3E_ERR_PRIORITY_ERROR);
        return S3E_RESULT_ERROR;
    }
    std::string text;
    ReadOpenFile(file, text);
    // Null strings become empty ones, because the condition tests compare against them.
    s3eConfigDevice device{osName ? osName : "", deviceClass ? deviceClass : "", deviceId, runtime ? runtime : "",
                           arch ? arch : ""};
    return s3eConfigReadText(text.data(), text.size(), device, fileName);
}

s3eResult s3eConfigReadText(const char* text, size_t size, const s3eConfigDevice& device, const char* fileName) {
    if (!g_store) return S3E_RESULT_ERROR;
    if (!text) {
        s3eErrorSet(S3E_DEVICE_CONFIG, S3E_ERR_PARAM, S3E_ERR_PRIORITY_ERROR);
        return S3E_RESULT_ERROR;
    }
    // Done before parsing, so the conditions in the text can use the sizes.
    StoreScreenSizes();
    g_parse = ParseState{};
    g_parse.device = device;
    g_parse.hasFileName = fileName != nullptr;
    if (fileName) g_parse.fileName = fileName;
    S3E_ASSERT_X("S3E_INTERNAL", fileName != nullptr, "icfName", 0,
                 "Please set the icfName when calling s3eConfigReadFile to make nice error msgs");
    // Saved and put back at the end. An early return added in between would leave ParseContext
    // installed after the parse.
    IwAssertContextFunction previous = IwAssertSetContextFunction(ParseContext);

    char line[kMaxLine + 1];
    size_t len = 0;
    size_t i = 0;
    while (i < size) {
        char c = text[i++];
        // Carriage returns are dropped wherever they stand, so CRLF and LF files read the same.
        if (c == '\r') continue;
        if (c == '\n') {
            line[len] = 0;
            ParseLine(line);
            ++g_parse.line;
            len = 0;
            continue;
        }
        line[len++] = c;
        // Leaves room for the terminator. A line of 1500 characters is parsed as pieces of 1023
        // and 477, and the second is judged afresh as a line of its own.
        if (len == kMaxLine) {  // over-long: the rest is read as the next line
            line[len] = 0;
            ParseLine(line);
            ++g_parse.line;
            len = 0;
        }
    }
    // The last line may lack a newline.
    if (len > 0) {
        line[len] = 0;
        ParseLine(line);
    }
    IwAssertSetContextFunction(previous);
    return S3E_RESULT_SUCCESS;
}

// Accepts "--group:name=value", "--name=value", "-name:value" and "-name: value". The forms
// without a group go to group "commandline", and anything else is stored there as a positional
// argument.
void s3eConfigParseCommandLine(const char* text) {
    if (!g_store || !text) return;
    std::vector<Token> tokens = Tokenise(text);
    int positional = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        std::string body = t.text;
        if (t.quoted) {  // a whole option between quotes, blanks allowed inside
            if (!body.empty() && body.front() == ' ') body.erase(0, 1);
            if (!body.empty() && body.back() == ' ') body.pop_back();
        }
        size_t eq = body.find('=');
        // The length includes the blank before the token: "--ab=1" counts 7 after another token
        // and passes, but 6 at the start of the text, where it becomes positional.
        if (t.length > 6 && body.rfind("--", 0) == 0 && eq != std::string::npos) {
            size_t colon = body.find(':');
            // A colon separates the group just when it stands before the "=". "--s3e:Width=320"
            // sets Width in group s3e, while in "--path=a:b" the colon belongs to the value.
            if (colon != std::string::npos && colon < eq) {
                std::string group = body.substr(2, colon - 2);
                std::string name = body.substr(colon + 1, eq - colon - 1);
                std::string value = body.substr(eq + 1);
                if (!group.empty()) SetFromCommandLine(group, name, Unquote(value));
            } else {
                SetFromCommandLine("commandline", body.substr(2, eq - 2), Unquote(body.substr(eq + 1)));
            }
            continue;
        }
        size_t colon = body.find(':');
        if (t.length <= 4 || body.empty() || body[0] != '-' || colon == std::string::npos) {
            char name[32];
            // Counting starts at 1, so argv[0] from s3eConfigInit is kept. The token is stored
            // with the blanks that body has lost.
            std::snprintf(name, sizeof name, "argv[%d]", ++positional);
            s3eConfigSet("commandline", name, t.text.c_str(), true);
            continue;
        }
        std::string name = body.substr(1, colon - 1);
        std::string value = body.substr(colon + 1);
        // Takes the next token as the value and steps over it, so it is not read again as an
        // option.
        if (value.empty() && !t.quoted && i + 1 < tokens.size()) value = tokens[++i].text;  // "-name: value"
        SetFromCommandLine("commandline", name, Unquote(value));
    }
}

// Needs s3eConfigInit first. The order sets the priority, since later assignments overwrite
// earlier ones: the main file, then the chained files by number, then the command line.
void s3eConfigLoadAll() {
    s3eConfigDevice device = s3eConfigThisDevice();
    std::string text;
    const char* mainName = nullptr;
    // game.icf is tried just when app.icf cannot be opened, so one main file is read at most.
    if (ReadWholeFile("app.icf", text))
        mainName = "app.icf";
    else if (ReadWholeFile("game.icf", text))
        mainName = "game.icf";
    if (!mainName) {
        std::string native = NativePathOnDefaultDrives("app.icf");
        s3eDebugErrorPrintf("Couldn't read app.icf (opening %s failed)\nPress OK to continue loading", native.c_str());
    } else {
        std::string native = NativePathOnDefaultDrives(mainName);
        s3eConfigReadText(text.data(), text.size(), device, native.c_str());
    }

    // Files chained by keys of group "commandline" that the files themselves set.
    char value[S3E_CONFIG_STRING_MAX];
    const char* prefix = nullptr;
    s3eErrorSuppress();
    // The first prefix that has an "-icf2" key is used for the whole chain; "game" goes before
    // "app".
    for (const char* candidate : {"game", "app"}) {
        std::string key = std::string(candidate) + "-icf2";
        if (s3eConfigGetString("commandline", key.c_str(), value) == S3E_RESULT_SUCCESS) {
            prefix = candidate;
            break;
        }
    }
    s3eErrorRestore();
    if (prefix) {
        // Looks up one key per round, so a chained file can itself set the key of the next one.
        // The first number without a key ends the chain, so the numbers must have no gaps.
        for (int n = 2;; ++n) {
            char key[64];
            std::snprintf(key, sizeof key, "%s-icf%d", prefix, n);
            s3eErrorSuppress();
            s3eResult got = s3eConfigGetString("commandline", key, value);
            s3eErrorRestore();
            if (got != S3E_RESULT_SUCCESS) break;
            std::string path = std::string("raw://") + value;
            if (!ReadWholeFile(path.c_str(), text)) {
                s3eDebugErrorPrintf("Couldn't read icf'%s'\nPress OK to continue loading", value);
                // An unreadable file is reported and skipped; the chain goes on with the next
                // number.
                continue;
            }
            s3eConfigReadText(text.data(), text.size(), device, value);
        }
    }

    // The command line overrides every file.
    g_commandLine.clear();
    // Starts at 1 to leave out the program name, then joins the arguments with blanks because the
    // parser works on a single text.
    for (int i = 1; i < g_argc; ++i) {
        if (i > 1) g_commandLine += ' ';
        g_commandLine += g_argv[i] ? g_argv[i] : "";
    }
    if (g_commandLine.size() > 4095) g_commandLine.resize(4095);
    s3eConfigParseCommandLine(g_commandLine.c_str());
    IwAssertClearChannels();
}
