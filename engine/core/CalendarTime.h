#pragma once
// Broken-down calendar time (the C library's calendar record) with a tiny
// text parser, the 1970 epoch, differences in seconds and "now".
#include <cstdint>

namespace Vesk {

class Time {
public:
    Time() = default;

    // "H" hour, "M" minute, "S" second, "d" day, "m" month (1..12),
    // "y" four-digit year; other letters change nothing.
    void SetField(char letter, int value);
    // Reads the numbers of text as format's "%x" fields name them, then
    // answers the local-time conversion (which normalises the fields).
    int64_t Parse(const char* text, const char* format);
    void ResetToEpoch();
    int64_t SetFromSeconds(int64_t seconds);
    void SetNow();
    int32_t DiffSeconds(const Time& other);
    // Seconds from now until this time, which holds a UTC calendar time.
    int32_t SecondsFromNow();

    int GetDay() const { return day; }
    int GetMonth() const { return month + 1; }
    int GetYear() const { return year + 1900; }

    int32_t second = 0;
    int32_t minute = 0;
    int32_t hour = 0;
    int32_t day = 0;        // 1..31
    int32_t month = 0;      // 0..11
    int32_t year = 0;       // years since 1900
    int32_t weekDay = 0;
    int32_t yearDay = 0;
    int32_t daylightSaving = 0;

private:
    int64_t Convert();
};

}  // namespace Vesk
