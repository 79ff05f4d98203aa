/*
 * Converts between calendar fields and seconds through the C library's mktime, which reads the
 * fields as local time. Parsing, setting from seconds and differences between unequal times all go
 * through Convert, which writes the normalised fields back, so these calls can change the object
 * they are made on. SetNow fills the fields straight from the local clock.
 */
#include "engine/core/CalendarTime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace Vesk {
namespace {

// Each field of the record paired with its place in the C library's one; the
// copy both ways walks this one table.
struct FieldPair {
    int32_t Time::*ours;
    int std::tm::*theirs;
};

constexpr FieldPair kFields[] = {
    {&Time::second, &std::tm::tm_sec},   {&Time::minute, &std::tm::tm_min},
    {&Time::hour, &std::tm::tm_hour},    {&Time::day, &std::tm::tm_mday},
    {&Time::month, &std::tm::tm_mon},    {&Time::year, &std::tm::tm_year},
    {&Time::weekDay, &std::tm::tm_wday}, {&Time::yearDay, &std::tm::tm_yday},
    {&Time::daylightSaving, &std::tm::tm_isdst},
};

std::tm ToTm(const Time& t)
{
    std::tm tm{};
    for (const FieldPair& f : kFields) tm.*f.theirs = t.*f.ours;
    return tm;
}

void FromTm(Time& t, const std::tm& tm)
{
    for (const FieldPair& f : kFields) t.*f.ours = tm.*f.theirs;
}

}  // namespace

int64_t Time::Convert()
{
    std::tm tm = ToTm(*this);
    // Out-of-range fields carry over here (90 seconds become 1 minute 30), and weekDay and yearDay
    // are worked out from the date.
    int64_t result = int64_t(std::mktime(&tm));
    FromTm(*this, tm);
    return result;
}

void Time::SetField(char letter, int value)
{
    switch (letter) {
    case 'H': hour = value; break;
    case 'M': minute = value; break;
    case 'S': second = value; break;
    case 'd': day = value; break;
    case 'm': month = value - 1; break;
    case 'y': year = value - 1900; break;
    default: break;
    }
}

int64_t Time::Parse(const char* text, const char* format)
{
    if (!format || !*format || !text) return Convert();
    size_t length = std::strlen(text);
    size_t formatLength = std::strlen(format);
    size_t p = 0;
    bool pending = false;
    for (size_t i = 0; p < length && i < formatLength; ++i) {
        char c = format[i];
        if (pending) {
            int value = std::atoi(text + p);
            SetField(c, value);
            char digits[16];
            // The number's printed length moves the position: 1970 advances p by four.
            p += size_t(std::snprintf(digits, sizeof digits, "%d", value));
            pending = false;
        } else if (c == '%') {
            pending = true;
        } else {
            // A literal in the format skips one text character without comparing them.
            ++p;
        }
    }
    return Convert();
}

void Time::ResetToEpoch()
{
    *this = Time();
    Parse("0:0 1/1/1970", "%S:%M %m/%d/%y");
}

int64_t Time::SetFromSeconds(int64_t seconds)
{
    ResetToEpoch();
    // Counts on from local midnight, 1 January 1970; Convert then carries the excess, so 86400
    // gives day 2.
    second = int32_t(second + seconds);
    return Convert();
}

void Time::SetNow()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    FromTm(*this, tm);
}

int32_t Time::DiffSeconds(const Time& other)
{
    if (second == other.second && minute == other.minute && hour == other.hour && day == other.day &&
        month == other.month && year == other.year)
        return 0;
    // Convert rewrites its object, so the const argument is converted through a copy.
    Time copy = other;
    return int32_t(Convert() - copy.Convert());
}

int32_t Time::SecondsFromNow()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    Time utcNow;
    FromTm(utcNow, tm);
    // Both sides hold UTC fields but convert as local time, so an offset common to both cancels.
    return DiffSeconds(utcNow);
}

}  // namespace Vesk
