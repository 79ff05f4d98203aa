/*
 * Implements an owning, zero-terminated byte string that also tracks its length, its array size
 * and a search cursor. A String is unset while m_text is null; once set, even to empty text, it
 * owns an array of at least 16 bytes with a zero at m_length. Several methods treat unset and
 * empty differently. Appends go through Append and Grow, replacements through ReplaceAt, and
 * repeated searches continue from m_cursor. Case is folded for ASCII letters only.
 */
#include "engine/core/String.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <sstream>
#include <string>

namespace Vesk {

namespace {

// CStr of an unset String points here, so it is never null.
const char kEmptyText[1] = {0};

// Bytes outside A to Z pass through unchanged, so the bytes of multi-byte UTF-8 characters are
// never altered.
inline char Fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
inline bool Match(char a, char b, bool caseSensitive)
{
    return a == b || (!caseSensitive && Fold(a) == Fold(b));
}
inline bool IsTrimByte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// Returns the String to the unset state, in which CStr answers the shared empty text.
void String::FreeText()
{
    delete[] m_text;
    m_text = nullptr;
    m_length = 0;
    m_capacity = 0;
}

void String::Grow(int n)
{
    // m_capacity counts the terminator, so n must stay below it: 16 bytes hold 15 characters, and
    // n = 16 allocates 17. Growth is exact rather than doubling, so Reserve ahead of a long run of
    // appends saves reallocations.
    if (m_text && n < m_capacity) return;
    int cap = std::max(n + 1, 16);
    char* fresh = new char[cap];
    if (m_text) {
        // The extra byte carries the terminator along with the text.
        std::memcpy(fresh, m_text, size_t(m_length) + 1);
        delete[] m_text;
    } else {
        fresh[0] = 0;
        m_length = 0;
    }
    m_text = fresh;
    m_capacity = cap;
}

String::String() = default;

// Null leaves the String unset, while "" makes it set and empty.
String::String(const char* text)
{
    if (text) Assign(text);
}

// Copies exactly count bytes without looking for a terminator, so the caller must make sure that
// start and count stay inside text. A negative count gives a set, empty String.
String::String(const char* text, int start, int count)
{
    if (!text) return;
    if (count < 0) count = 0;
    m_capacity = std::max(count + 1, 16);
    m_text = new char[m_capacity];
    std::memcpy(m_text, text + start, size_t(count));
    m_text[count] = 0;
    m_length = count;
}

// The result is always set: copying an unset String allocates 16 bytes and holds empty text. The
// cursor is not taken over.
String::String(const String& other)
{
    m_capacity = std::max(other.m_length + 1, 16);
    m_text = new char[m_capacity];
    if (other.m_length) std::memcpy(m_text, other.m_text, size_t(other.m_length));
    m_text[other.m_length] = 0;
    m_length = other.m_length;
}

// The source ends up unset, so its destructor deletes null and the array has one owner. Being
// noexcept lets std::vector move elements instead of copying them when it grows.
String::String(String&& other) noexcept
    : m_text(other.m_text), m_length(other.m_length), m_capacity(other.m_capacity),
      m_cursor(other.m_cursor)
{
    other.m_text = nullptr;
    other.m_length = 0;
    other.m_capacity = 0;
    other.m_cursor = 0;
}

String::String(char c)
{
    m_capacity = 16;
    m_text = new char[16];
    m_text[0] = c;
    m_text[1] = 0;
    m_length = 1;
}

static String Printed(const char* fmt, ...)
{
    // Sized from the printed length: "%f" of a large double runs to hundreds
    // of digits, which a fixed buffer would overflow or cut.
    char buf[64];
    va_list ap;
    va_start(ap, fmt);
    // vsnprintf uses up the list it is given, so the second pass needs its own copy.
    va_list again;
    va_copy(again, ap);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    // n leaves out the terminator, so 63 characters still fit and 64 do not. Printing 1e100 with
    // "%f" gives 101 digits, a point and 6 decimals, 108 characters, and so takes the second pass
    // with 109 bytes.
    if (n >= int(sizeof buf)) {
        std::string big(size_t(n) + 1, '\0');
        std::vsnprintf(big.data(), big.size(), fmt, again);
        va_end(again);
        return String(big.c_str());
    }
    va_end(again);
    return String(n < 0 ? "" : buf);
}

String::String(int value) : String(Printed("%d", value)) {}
String::String(unsigned int value) : String(Printed("%u", value)) {}
String::String(long long value) : String(Printed("%lli", value)) {}
// "%f" prints six decimals, so 1.5f becomes "1.500000".
String::String(float value) : String(Printed("%f", double(value))) {}
String::String(double value) : String(Printed("%lf", value)) {}
String::String(bool value) : String(value ? "true" : "false") {}

String::~String() { delete[] m_text; }

String& String::operator=(const String& other)
{
    // Self-assignment has to copy nothing, but it still turns an unset String into an empty one,
    // just as assigning from another unset String does.
    if (this == &other) {
        if (!m_text) Grow(0);
        m_cursor = 0;
        return *this;
    }
    int n = other.m_length;
    // The present array is reused when the text and its terminator fit, so a String assigned
    // repeatedly does not allocate each time.
    if (!m_text || n >= m_capacity) {
        delete[] m_text;
        m_capacity = std::max(n + 1, 16);
        m_text = new char[m_capacity];
    }
    if (n) std::memcpy(m_text, other.m_text, size_t(n));
    m_text[n] = 0;
    m_length = n;
    m_cursor = 0;
    return *this;
}

// Moving from an unset String leaves this one unset, unlike copy assignment. Moving onto itself
// only resets the cursor.
String& String::operator=(String&& other) noexcept
{
    if (this != &other) {
        delete[] m_text;
        m_text = other.m_text;
        m_length = other.m_length;
        m_capacity = other.m_capacity;
        other.m_text = nullptr;
        other.m_length = 0;
        other.m_capacity = 0;
        other.m_cursor = 0;
    }
    m_cursor = 0;
    return *this;
}

String& String::operator=(const char* text)
{
    // Null is ignored here and the old text stays, whereas Assign with null frees it.
    if (!text) return *this;
    int n = int(std::strlen(text));
    // A tail of our own text can be no longer than the text itself, so it needs no capacity check.
    // With "abcdef", assigning CStr() + 3 moves "def" to the front and sets the length to 3.
    if (m_text && text >= m_text && text < m_text + m_capacity) {
        // Assigning a piece of ourselves: move within the array.
        std::memmove(m_text, text, size_t(n));
    } else {
        if (!m_text || n >= m_capacity) {
            delete[] m_text;
            m_capacity = std::max(n + 1, 16);
            m_text = new char[m_capacity];
        }
        std::memcpy(m_text, text, size_t(n));
    }
    m_text[n] = 0;
    m_length = n;
    m_cursor = 0;
    return *this;
}

String& String::operator=(int value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", value);
    return *this = buf;
}

void String::Assign(const char* text)
{
    Assign(text, text ? int(std::strlen(text)) : 0);
}

void String::Assign(const char* text, int length)
{
    m_cursor = 0;
    if (!text) {
        FreeText();
        return;
    }
    if (length < 0) length = 0;
    // The new array is filled before the old one is freed, so text may point into this String;
    // TrimRight relies on that.
    int cap = std::max(length + 1, 16);
    char* fresh = new char[cap];
    std::memcpy(fresh, text, size_t(length));
    fresh[length] = 0;
    delete[] m_text;
    m_text = fresh;
    m_length = length;
    m_capacity = cap;
}

void String::AssignBytes(const void* data, int start, int count)
{
    if (count < 0) count = 0;
    const char* src = static_cast<const char*>(data) + start;
    // The source may overlap our own array: memmove handles that when the bytes fit, and otherwise
    // the copy is finished before the old array is deleted.
    if (m_text && count < m_capacity) {
        std::memmove(m_text, src, size_t(count));
    } else {
        int cap = std::max(count + 1, 16);
        char* fresh = new char[cap];
        std::memcpy(fresh, src, size_t(count));
        delete[] m_text;
        m_text = fresh;
        m_capacity = cap;
    }
    m_text[count] = 0;
    m_length = count;
}

// Discards the text and always allocates anew, leaving a set, empty String with room for length
// characters.
void String::ReserveEmpty(int length)
{
    delete[] m_text;
    m_capacity = std::max(length + 1, 16);
    m_text = new char[m_capacity];
    m_text[0] = 0;
    m_length = 0;
}

// Keeps the text, and turns an unset String into an empty one even for length 0.
void String::Reserve(int length) { Grow(length); }

String& String::operator+=(char c)
{
    // A zero byte would end the text early for CStr readers, so it is dropped; an unset String
    // then stays unset.
    if (c == 0) return *this;
    Grow(m_length + 1);
    m_text[m_length++] = c;
    m_text[m_length] = 0;
    return *this;
}

String& String::operator+=(int value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", value);
    return Append(buf, -1);
}

String& String::operator+=(unsigned int value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u", value);
    return Append(buf, -1);
}

String& String::operator+=(float value)
{
    String printed(value);
    return Append(printed.CStr(), printed.Length());
}

String& String::operator+=(const char* text) { return Append(text, -1); }

String& String::operator+=(const String& other)
{
    return Append(other.CStr(), other.m_length);
}

String& String::Append(const char* text, int length)
{
    if (!text) return *this;
    // A negative length asks for the text to be measured; an explicit length can carry zero bytes
    // along.
    if (length < 0) length = int(std::strlen(text));
    if (length == 0) {
        // Appending nothing still makes an unset String set, though null text leaves it unset.
        if (!m_text) Grow(0);
        return *this;
    }
    // The source may be our own array, which Grow may free.
    std::string keep;
    if (m_text && text >= m_text && text < m_text + m_capacity) {
        keep.assign(text, size_t(length));
        text = keep.data();
    }
    Grow(m_length + length);
    std::memcpy(m_text + m_length, text, size_t(length));
    m_length += length;
    m_text[m_length] = 0;
    return *this;
}

bool String::operator==(const String& other) const
{
    if (!m_text) return !other.m_text;
    if (m_length != other.m_length) return false;
    return m_length == 0 || std::memcmp(m_text, other.m_text, size_t(m_length)) == 0;
}

// An unset String equals both null and "". The comparison stops at the first zero byte, unlike the
// one between two Strings.
bool String::operator==(const char* text) const
{
    if (!m_text) return !text || !*text;
    return std::strcmp(m_text, text ? text : "") == 0;
}

// Orders by length first, longer before shorter, and by byte value only among equal lengths: "abc"
// comes before "zz", and "ab" before "ac". Containers sorted with it are therefore not
// alphabetical.
bool String::operator<(const String& other) const
{
    if (!m_text) return false;
    if (m_length != other.m_length) return m_length > other.m_length;
    if (m_length == 0) return false;
    return std::memcmp(m_text, other.m_text, size_t(m_length)) < 0;
}

// Letters are folded to lower case before hashing, so "A" and "a" agree: with seed 5381 both give
// 5381 * 33 + 97 = 177670. Arithmetic wraps at 32 bits. Null gives 0, while empty text gives the
// seed itself.
uint32_t String::HashText(const char* text, uint32_t seed)
{
    if (!text) return 0;
    uint32_t h = seed;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        unsigned b = *p;
        if (b >= 'A' && b <= 'Z') b += 32;
        h = h * 33u + b;
    }
    return h;
}

// The given hash must have been made with seed 5381. An unset String differs from every hash,
// including that of empty text.
bool String::HashDiffers(uint32_t hash) const
{
    if (!m_text) return true;
    return HashText(m_text, 5381) != hash;
}

const char* String::CStr() const { return m_text ? m_text : kEmptyText; }

char String::CharAt(int pos) const
{
    if (pos < 0 || pos >= m_length) return 0;
    return m_text[pos];
}

int String::IndexOf(char c) const
{
    for (int i = 0; i < m_length; ++i)
        if (m_text[i] == c) return i;
    return -1;
}

int String::LastIndexOf(char c) const
{
    for (int i = m_length - 1; i >= 0; --i)
        if (m_text[i] == c) return i;
    return -1;
}

bool String::Contains(char c) const { return IndexOf(c) >= 0; }

bool String::StartsWith(const char* prefix) const
{
    return std::strncmp(CStr(), prefix, std::strlen(prefix)) == 0;
}

// Searches from m_cursor and moves it one past the start of a match, so overlapping matches are
// found: "aa" in "aaa" answers 0, then 1, then -1.
int String::FindNext(const char* needle, int needleLength, bool caseSensitive)
{
    if (!needle || needleLength <= 0 || !m_text) return -1;
    if (m_cursor < 0) m_cursor = 0;
    int remaining = m_length - m_cursor;
    while (remaining > 0) {
        if (Match(m_text[m_cursor], needle[0], caseSensitive)) {
            // Later positions have even fewer bytes left, so none of them could match either.
            if (remaining < needleLength) return -1;
            int i = 1;
            while (i < needleLength && Match(m_text[m_cursor + i], needle[i], caseSensitive)) ++i;
            if (i == needleLength) {
                int found = m_cursor;
                m_cursor = found + 1;
                return found;
            }
        }
        ++m_cursor;
        --remaining;
    }
    return -1;
}

int String::FindNext(const char* needle, bool caseSensitive)
{
    if (!needle) return -1;
    return FindNext(needle, int(std::strlen(needle)), caseSensitive);
}

// The cursor is reset on both sides, so the search covers the whole text and a following FindNext
// starts at the beginning.
int String::Find(const char* needle, bool caseSensitive)
{
    m_cursor = 0;
    int pos = FindNext(needle, caseSensitive);
    m_cursor = 0;
    return pos;
}

// A hit leaves the cursor on the found character, not past it as FindNext does.
int String::FindCharNext(char c, bool caseSensitive)
{
    if (m_cursor < 0) m_cursor = 0;
    for (; m_cursor < m_length; ++m_cursor)
        if (Match(m_text[m_cursor], c, caseSensitive)) return m_cursor;
    return -1;
}

// Needs a position from 0 to m_length; oldLength is cut to what follows it. Replacing the first
// "-" of "a-b-c" with " + " gives tail 5 - 1 - 1 = 3 and new length 5 + 3 - 1 = 7. Null deletes
// the old piece.
void String::ReplaceAt(const char* with, int oldLength, int position)
{
    if (!with) with = "";
    if (!m_text) Grow(0);
    int w = int(std::strlen(with));
    std::string keep;
    if (with >= m_text && with < m_text + m_capacity) {
        keep.assign(with, size_t(w));
        with = keep.data();
    }
    if (oldLength > m_length - position) oldLength = m_length - position;
    if (oldLength < 0) oldLength = 0;
    int tail = m_length - oldLength - position;
    int newLength = m_length + w - oldLength;
    if (w > oldLength) {
        // A longer replacement always takes a fresh array, grown by the difference.
        int cap = m_capacity + (w - oldLength) + 1;
        char* fresh = new char[cap];
        std::memcpy(fresh, m_text, size_t(position));
        std::memcpy(fresh + position + w, m_text + position + oldLength, size_t(tail));
        std::memcpy(fresh + position, with, size_t(w));
        delete[] m_text;
        m_text = fresh;
        m_capacity = cap;
    } else {
        // The text does not grow, so the array suffices; the tail may overlap its new place, hence
        // memmove.
        std::memmove(m_text + position + w, m_text + position + oldLength, size_t(tail));
        std::memcpy(m_text + position, with, size_t(w));
    }
    m_length = newLength;
    m_text[m_length] = 0;
}

// Answers where the replacement was made, or -1 when what is null, empty or not found.
int String::ReplaceFirst(const char* what, const char* with, bool caseSensitive)
{
    m_cursor = 0;
    if (!what) return -1;
    int pos = FindNext(what, caseSensitive);
    if (pos < 0) return -1;
    ReplaceAt(with, int(std::strlen(what)), pos);
    return pos;
}

void String::ReplaceAll(const char* what, const char* with, bool caseSensitive)
{
    m_cursor = 0;
    if (!what || !*what) return;
    int whatLength = int(std::strlen(what));
    int withLength = with ? int(std::strlen(with)) : 0;
    for (;;) {
        int pos = FindNext(what, whatLength, caseSensitive);
        if (pos < 0) break;
        ReplaceAt(with, whatLength, pos);
        // Resume right after the inserted text, so a match that starts
        // there is not skipped and the inserted text is never rescanned.
        m_cursor = std::clamp(pos + withLength, 0, m_length);
    }
}

void String::ReplaceChar(char from, char to, bool caseSensitive)
{
    for (int i = 0; i < m_length; ++i)
        if (Match(m_text[i], from, caseSensitive)) m_text[i] = to;
}

// A start at or past the end gives set, empty text; the two-argument form gives an unset String
// there. Neither accepts a negative start.
String String::Substring(int start) const
{
    if (start >= m_length) return String("");
    return String(m_text, start, m_length - start);
}

String String::Substring(int start, int count) const
{
    // The count is cut at the end of the text: start 3, count 10 on "hello" gives "lo".
    if (count > 0 && start < m_length) return String(m_text, start, std::min(count, m_length - start));
    return String();
}

// Empty parts in the middle are kept, but a trailing delimiter adds none: "a,,b," gives "a", ""
// and "b". Empty text gives no parts.
std::vector<String> String::Split(char delimiter) const
{
    std::vector<String> parts;
    if (!m_text) return parts;
    std::istringstream in{std::string(m_text)};
    std::string part;
    while (std::getline(in, part, delimiter)) parts.emplace_back(part.c_str());
    return parts;
}

String& String::ToLower()
{
    for (int i = 0; i < m_length; ++i)
        if (m_text[i] >= 'A' && m_text[i] <= 'Z') m_text[i] = char(m_text[i] + 32);
    return *this;
}

String& String::ToUpper()
{
    for (int i = 0; i < m_length; ++i)
        if (m_text[i] >= 'a' && m_text[i] <= 'z') m_text[i] = char(m_text[i] - 32);
    return *this;
}

// Works on a copy and leaves this String alone; empty text comes back unset.
String String::LowerFirst() const
{
    if (m_length == 0) return String();
    String r(*this);
    if (r.m_text[0] >= 'A' && r.m_text[0] <= 'Z') r.m_text[0] = char(r.m_text[0] + 32);
    return r;
}

String String::UpperFirst() const
{
    if (m_length == 0) return String();
    String r(*this);
    if (r.m_text[0] >= 'a' && r.m_text[0] <= 'z') r.m_text[0] = char(r.m_text[0] - 32);
    return r;
}

bool String::IsUpperCase(char c) { return c >= 'A' && c <= 'Z'; }

String& String::TrimLeft()
{
    if (m_length == 0) return *this;
    int n = 0;
    while (n < m_length && IsTrimByte(m_text[n])) ++n;
    // The remainder is copied out before Assign replaces the array, and Assign also resets the
    // cursor.
    String rest = Substring(n);
    Assign(rest.CStr(), rest.m_length);
    return *this;
}

String& String::TrimRight()
{
    if (m_length == 0) return *this;
    int n = m_length;
    while (n > 0 && IsTrimByte(m_text[n - 1])) --n;
    Assign(m_text, n);
    return *this;
}

// Output is limited to 1023 bytes and cut there, unlike Printed, which makes room for longer text.
// A formatting error gives empty text.
String String::Format(const char* format, ...)
{
    if (!format) return String("");
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n < 0) buf[0] = 0;
    return String(buf);
}

// Reads leading whitespace, one optional sign and digits, then stops at the first other byte: "
// -42px" gives -42, and text without digits gives 0.
int String::ToInt() const
{
    if (!m_text) return 0;
    const char* p = m_text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        // The cap sits one above INT_MAX so that INT_MIN stays reachable after negation, while v
        // can never overflow however many digits follow. "99999999999" ends as 2147483647.
        if (v > (long long)INT_MAX + 1) v = (long long)INT_MAX + 1;  // keep within range
    }
    if (negative) v = -v;
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The whole text must match one entry, ignoring case: "YES" is true, while "2" and " true" are
// false.
bool String::ToBool() const
{
    if (!m_text) return false;
    static const char* const kTrue[] = {"true", "1", "a", "y", "j", "yes"};
    for (const char* t : kTrue) {
        size_t n = std::strlen(t);
        if (size_t(m_length) != n) continue;
        size_t i = 0;
        while (i < n && Fold(m_text[i]) == t[i]) ++i;
        if (i == n) return true;
    }
    return false;
}

// An unset String answers false but a set, empty one answers true; a sign or a space makes it
// false.
bool String::IsDigits() const
{
    if (!m_text) return false;
    for (int i = 0; i < m_length; ++i)
        if (m_text[i] < '0' || m_text[i] > '9') return false;
    return true;
}

String operator+(const String& a, const String& b)
{
    String r(a);
    r += b;
    return r;
}

}  // namespace Vesk
