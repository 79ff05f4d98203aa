#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/CalendarTime.h"
#include "engine/core/Timer.h"

using Vesk::Time;
using Vesk::Timer;
using Vesk::TimerRegistry;

namespace {

TEST(CalendarTime, EpochAndParsing)
{
    Time t;
    t.ResetToEpoch();
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.GetDay(), 1);
    EXPECT_EQ(t.GetMonth(), 1);
    EXPECT_EQ(t.GetYear(), 1970);

    Time p;
    p.Parse("5:7 12/24/2020", "%S:%M %m/%d/%y");
    EXPECT_EQ(p.second, 5);
    EXPECT_EQ(p.minute, 7);
    EXPECT_EQ(p.month, 11);
    EXPECT_EQ(p.day, 24);
    EXPECT_EQ(p.year, 120);

    // Each number advances the text by its own decimal length, so a leading
    // zero shifts every later read by one character.
    Time shifted;
    shifted.SetField('d', 9);
    shifted.Parse("05:7 12/24/2020", "%S:%M %m/%d/%y");
    EXPECT_EQ(shifted.second, 5);
    EXPECT_EQ(shifted.minute, 0);
    // Day 0 of December in the year 4, normalised by the conversion.
    EXPECT_EQ(shifted.GetYear(), 4);
    EXPECT_EQ(shifted.GetMonth(), 11);
    EXPECT_EQ(shifted.GetDay(), 30);
}

TEST(CalendarTime, FromSecondsAndDifferences)
{
    Time epoch;
    epoch.ResetToEpoch();
    Time later;
    later.SetFromSeconds(90061);  // 1 day, 1 hour, 1 minute, 1 second
    EXPECT_EQ(later.GetDay(), 2);
    EXPECT_EQ(later.hour, 1);
    EXPECT_EQ(later.minute, 1);
    EXPECT_EQ(later.second, 1);
    EXPECT_EQ(later.DiffSeconds(epoch), 90061);
    EXPECT_EQ(epoch.DiffSeconds(epoch), 0);

    // A UTC calendar time one hour ahead of now is about 3600 s away,
    // whatever the local time zone.
    std::time_t now = std::time(nullptr) + 3600;
    std::tm utc{};
    gmtime_r(&now, &utc);
    Time target;
    target.SetField('y', utc.tm_year + 1900);
    target.SetField('m', utc.tm_mon + 1);
    target.SetField('d', utc.tm_mday);
    target.SetField('H', utc.tm_hour);
    target.SetField('M', utc.tm_min);
    target.SetField('S', utc.tm_sec);
    EXPECT_NEAR(target.SecondsFromNow(), 3600, 2);

    // Now is the local calendar time (in a zone 14 hours ahead, so that the
    // UTC one cannot pass for it), and a minute on is 60 seconds later.
    const char* zone = std::getenv("TZ");
    const std::string keptZone = zone ? zone : "";
    setenv("TZ", "UTC-14", 1);
    tzset();
    Time now1;
    now1.SetNow();
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_year + 1900, now1.GetYear());
    EXPECT_EQ(local.tm_mon + 1, now1.GetMonth());
    EXPECT_EQ(local.tm_mday, now1.GetDay());
    EXPECT_EQ(local.tm_hour, now1.hour);
    Time minuteLater = now1;
    minuteLater.second += 60;
    EXPECT_EQ(60, minuteLater.DiffSeconds(now1));
    if (zone) setenv("TZ", keptZone.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

struct TimerFixture : ::testing::Test {
    void SetUp() override { Vesk::SetTimerRegistry(&registry); }
    void TearDown() override
    {
        Vesk::SetTimerRegistry(nullptr);
    }
    static void Count(void* data) { ++*static_cast<int*>(data); }
    TimerRegistry registry;
};

TEST_F(TimerFixture, OneShotAndRepeatingTimers)
{
    int fired = 0;
    Timer once;
    once.callback = Count;
    once.userData = &fired;
    once.Start(300, false);
    Vesk::UpdateTimers(registry, 299);
    EXPECT_EQ(fired, 0);
    Vesk::UpdateTimers(registry, 1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(once.running);
    Vesk::UpdateTimers(registry, 1000);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(registry.count(&once), 1u);  // stays registered and idle

    int repeats = 0;
    Timer again;
    again.callback = Count;
    again.userData = &repeats;
    again.Start(300, true);
    Vesk::UpdateTimers(registry, 1000);  // at most once per frame; the excess is dropped
    EXPECT_EQ(repeats, 1);
    Vesk::UpdateTimers(registry, 200);
    EXPECT_EQ(repeats, 1);
    Vesk::UpdateTimers(registry, 100);
    EXPECT_EQ(repeats, 2);
    EXPECT_TRUE(again.running);
}

TEST_F(TimerFixture, FinishedOneShotIsDestroyedByTheRegistry)
{
    static int destroyed;
    destroyed = 0;
    struct Tracked : Timer {
        ~Tracked() override { ++destroyed; }
    };
    auto* t = new Tracked;
    t->Start(50, false, true);
    EXPECT_EQ(registry.size(), 1u);
    Vesk::UpdateTimers(registry, 20);
    EXPECT_EQ(destroyed, 0);
    Vesk::UpdateTimers(registry, 30);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(registry.empty());

    {
        Timer local;  // destroyed by its owner: leaves the registry at once
        EXPECT_EQ(registry.size(), 1u);
    }
    EXPECT_TRUE(registry.empty());
}

TEST_F(TimerFixture, CallbackMayDestroyAnotherTimer)
{
    Timer* victim = new Timer;
    victim->Start(10, true);
    Timer killer;
    killer.userData = &victim;
    killer.callback = [](void* data) {
        Timer*& v = *static_cast<Timer**>(data);
        delete v;
        v = nullptr;
    };
    killer.Start(10, false);
    Vesk::UpdateTimers(registry, 10);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(registry.size(), 1u);
}

}  // namespace
