#include "engine/core/CalendarTime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace Vesk {
namespace {

std::tm ToTm(const Time& t)
{
    std::tm tm{};
    tm.tm_sec = t.second;
    tm.tm_min = t.minute;
    tm.tm_hour = t.hour;
    tm.tm_mday = t.day;
    tm.tm_mon = t.month;
    tm.tm_year = t.year;
    tm.tm_wday = t.weekDay;
    tm.tm_yday = t.yearDay;
    tm.tm_isdst = t.daylightSaving;
    return tm;
}

void FromTm(Time& t, const std::tm& tm)
{
    t.second = tm.tm_sec;
    t.minute = tm.tm_min;
    t.hour = tm.tm_hour;
    t.day = tm.tm_mday;
    t.month = tm.tm_mon;
    t.year = tm.tm_year;
    t.weekDay = tm.tm_wday;
    t.yearDay = tm.tm_yday;
    t.daylightSaving = tm.tm_isdst;
}

}  // namespace

int64_t Time::Convert()
{
    std::tm tm = ToTm(*this);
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
            p += size_t(std::snprintf(digits, sizeof digits, "%d", value));
            pending = false;
        } else if (c == '%') {
            pending = true;
        } else {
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
    return DiffSeconds(utcNow);
}

}  // namespace Vesk
