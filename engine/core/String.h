#pragma once
// The engine's owning byte string. Copies copy the bytes; no sharing.
// An unset String (no storage) reads as the empty text through CStr but is
// told apart from the empty text by operator==. Storage grows by exact fit
// (at least 16 bytes) so the many small names and keys stay small.
#include <cstdint>
#include <vector>

namespace Vesk {

class String {
public:
    String();
    String(const char* text);
    String(const char* text, int start, int count);
    String(const String& other);
    String(String&& other) noexcept;
    explicit String(char c);
    explicit String(int value);
    explicit String(unsigned int value);
    explicit String(long long value);
    explicit String(float value);
    explicit String(double value);
    explicit String(bool value);
    virtual ~String();

    // Assignment and storage
    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    String& operator=(const char* text);
    String& operator=(int value);
    void Assign(const char* text);
    void Assign(const char* text, int length);
    void AssignBytes(const void* data, int start, int count);
    void ReserveEmpty(int length);
    void Reserve(int length);

    // Appending (the cursor stays)
    String& operator+=(char c);
    String& operator+=(int value);
    String& operator+=(unsigned int value);
    String& operator+=(float value);
    String& operator+=(const char* text);
    String& operator+=(const String& other);
    String& Append(const char* text, int length = -1);

    // Comparison and hashing
    bool operator==(const String& other) const;
    bool operator!=(const String& other) const { return !(*this == other); }
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    // Longest first, equal lengths by unsigned bytes: the order of every
    // map keyed by String.
    bool operator<(const String& other) const;
    static uint32_t HashText(const char* text, uint32_t seed = 5381);
    bool HashDiffers(uint32_t hash) const;

    // Access
    const char* CStr() const;
    int Length() const { return m_length; }
    int Capacity() const { return m_capacity; }
    bool IsSet() const { return m_text != nullptr; }
    bool IsEmpty() const { return m_length == 0; }
    int Cursor() const { return m_cursor; }
    void SetCursor(int cursor) { m_cursor = cursor; }
    char CharAt(int pos) const;
    int IndexOf(char c) const;
    int LastIndexOf(char c) const;
    bool Contains(char c) const;
    bool StartsWith(const char* prefix) const;

    // Search and replace through the cursor
    int FindNext(const char* needle, int needleLength, bool caseSensitive = true);
    int FindNext(const char* needle, bool caseSensitive = true);
    int Find(const char* needle, bool caseSensitive = true);
    int FindCharNext(char c, bool caseSensitive = true);
    void ReplaceAt(const char* with, int oldLength, int position);
    int ReplaceFirst(const char* what, const char* with, bool caseSensitive = true);
    void ReplaceAll(const char* what, const char* with, bool caseSensitive = true);
    void ReplaceChar(char from, char to, bool caseSensitive = true);

    // Pieces
    String Substring(int start) const;
    String Substring(int start, int count) const;
    std::vector<String> Split(char delimiter) const;

    // Case and white space (ASCII only)
    String& ToLower();
    String& ToUpper();
    String LowerFirst() const;
    String UpperFirst() const;
    static bool IsUpperCase(char c);
    String& TrimLeft();
    String& TrimRight();

    // Conversions
    static String Format(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;
    int ToInt() const;
    bool ToBool() const;
    bool IsDigits() const;

private:
    void Grow(int n);  // growth rule: ensure room for n bytes plus the zero byte
    void FreeText();

    char* m_text = nullptr;
    int32_t m_length = 0;
    int32_t m_capacity = 0;
    int32_t m_cursor = 0;
};

String operator+(const String& a, const String& b);

}  // namespace Vesk
