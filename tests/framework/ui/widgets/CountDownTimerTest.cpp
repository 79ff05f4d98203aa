// The count-down timer and its labels: time texts with and without the
// lobby's string table, whole seconds from frame times, the reserve and the
// warning colour, labels that show the reserve, and the frame delegate.
#include "engine/app/text/Text.h"
#include "framework/ui/widgets/CountDownTimer.h"
#include "tests/framework/ui/widgets/WidgetTestSupport.h"

namespace {

using Duv::CountDownTimer;
using Duv::CountDownTimerLabel;
using Vesk::RefPtr;

// Reads back what a label shows. The colour is unpacked from its stored form so that it can be
// compared channel by channel.
class TimerLabelTest : public uitest::WidgetTest {
protected:
    std::string Text(CountDownTimerLabel& l) { return l.GetTextObject().GetString().CStr(); }
    Duv::Color4 Colour(CountDownTimerLabel& l) { return Duv::Color4::Unpack(l.GetTextObject().GetColour()); }
};

TEST_F(TimerLabelTest, TimeTexts)
{
    RefPtr<CountDownTimerLabel> label(new CountDownTimerLabel(false));
    // Two units are shown at most and smaller ones are dropped, so the 5 seconds after 3 days and
    // 4 hours vanish. Each limit lies at two of the larger unit: 119 stays in seconds and 120
    // becomes 2 minutes, while 47:59 stays in hours and 48 hours become 2 days. A full year gives
    // dashes.
    const struct {
        int64_t seconds;
        const char* plain;
        const char* lobby;
    } cases[] = {
        {47 * 3600 + 59 * 60, "47h 59m", "H47:59"},
        {2 * 86400, "2d 0h", "D2:0"},
        {3 * 86400 + 4 * 3600 + 5, "3d 4h", "D3:4"},
        {119, "119s ", "119 sec"},
        {120, "2m 0s", "M2:0"},
        {1, "1s ", "1 sec"},
        {0, "0s ", "0 sec"},
        {365 * 86400, "-----", "-----"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.plain, std::string(label->FormatTime(CountDownTimer::Breakdown(c.seconds)).CStr())) << c.seconds;

    RefPtr<Vesk::StringManager> lobby(new Vesk::StringManager);
    // [n] stands for the larger unit and [n1] for the smaller one.
    lobby->texts["days_hours"] = "D[n]:[n1]";
    lobby->texts["hours_minutes"] = "H[n]:[n1]";
    lobby->texts["minutes_seconds"] = "M[n]:[n1]";
    lobby->texts["second_abbreviation"] = "sec";
    // The same label is used again, so the table must be looked up when a time is formatted, not
    // when the label is made.
    shell.tables["lobbyStrings"] = lobby;
    for (const auto& c : cases)
        EXPECT_EQ(c.lobby, std::string(label->FormatTime(CountDownTimer::Breakdown(c.seconds)).CStr())) << c.seconds;

    EXPECT_EQ("0 sec", std::string(label->FormatTime(CountDownTimer::Breakdown(-5)).CStr()))
        << "a negative time reads as zero";
    // 400 days are one year of 365 days and 35 more; totalDays keeps the undivided number.
    const Duv::TimeBreakdown b = CountDownTimer::Breakdown(400 * 86400 + 3 * 3600 + 7);
    EXPECT_EQ(1, b.years);
    EXPECT_EQ(35, b.dayOfYear);
    EXPECT_EQ(400, b.totalDays);
    EXPECT_EQ(3, b.hourOfDay);
    EXPECT_EQ(7, b.secondOfMinute);
}

TEST_F(TimerLabelTest, FramesCountWholeSecondsAndTheReserveReloads)
{
    RefPtr<CountDownTimer> timer(new CountDownTimer);
    RefPtr<CountDownTimerLabel> label(new CountDownTimerLabel(false));
    timer->AddLabel(label);
    EXPECT_EQ(timer.Get(), label->GetTimer());
    EXPECT_EQ("------", Text(*label)) << "unset";
    // The label shows dashes until this is cleared, whatever time is set.
    timer->unset = false;
    timer->SetReserve(30);
    timer->SetRemaining(5);
    EXPECT_EQ("5s ", Text(*label));
    EXPECT_EQ((Duv::Color4{0, 204, 255, 255}), Colour(*label));
    ASSERT_EQ(1u, shell.delegates.size()) << "ticked by the game's frame";
    // Two frames add up to 800 ms, which is no whole second yet, so the time stays at 5.
    shell.RunDelegates(400);
    shell.RunDelegates(400);
    EXPECT_EQ(5, timer->GetRemaining());
    shell.RunDelegates(400);
    EXPECT_EQ(4, timer->GetRemaining()) << "1200 ms counted as one second, 200 carried";
    // The 200 ms carried over and these 800 make exactly 1000. A second is taken off only above
    // that, so one more millisecond does it.
    shell.RunDelegates(800);
    EXPECT_EQ(4, timer->GetRemaining()) << "exactly a second is not yet more than one";
    shell.RunDelegates(1);
    EXPECT_EQ(3, timer->GetRemaining());

    // Zero itself is a valid time; the reserve is loaded when the next second would bring it to
    // -1.
    timer->SetRemaining(0);
    shell.RunDelegates(1001);
    EXPECT_EQ(30, timer->GetRemaining()) << "below zero: the reserve is loaded";
    EXPECT_TRUE(timer->IsWarning());
    EXPECT_EQ((Duv::Color4{255, 50, 50, 255}), Colour(*label));
    // Thirty frames bring 30 down to 0 and the thirty-first loads the reserve again. The extra
    // millisecond of each frame adds up to far less than another second.
    for (int i = 0; i < 31; ++i) shell.RunDelegates(1001);
    EXPECT_EQ(30, timer->GetRemaining()) << "and loaded again at the next run-out";

    timer->running = false;
    shell.RunDelegates(5000);
    EXPECT_EQ(30, timer->GetRemaining());
    // The label holds a reference to the timer, so dropping the test's own does not destroy it.
    timer.Reset();
    ASSERT_NE(nullptr, label->GetTimer()) << "the label keeps its timer";
    EXPECT_EQ(30, label->GetTimer()->GetRemaining());
}

TEST_F(TimerLabelTest, LabelsThatShowTheReserveAndCompanions)
{
    RefPtr<CountDownTimer> timer(new CountDownTimer);
    timer->unset = false;
    RefPtr<CountDownTimerLabel> reserve(new CountDownTimerLabel(true));
    RefPtr<CountDownTimerLabel> main(new CountDownTimerLabel(false));
    reserve->companion = uitest::Box(0, 0, 10, 10, {1, 1, 1, 255});
    timer->AddLabel(reserve);
    timer->AddLabel(main);
    // Adding the same label twice is ignored, so the count is 2.
    timer->AddLabel(main);
    EXPECT_EQ(2u, timer->GetLabelCount());
    timer->SetReserve(90);
    timer->SetRemaining(300);
    EXPECT_EQ("90s ", Text(*reserve)) << "the reserve while not in warning";
    EXPECT_EQ("5m 0s", Text(*main));
    // Sets the time and switches to warning in one call: the reserve label changes from 90 to the
    // 45 seconds left, and labels take the warning colour.
    timer->SetRemainingWarning(45);
    EXPECT_EQ("45s ", Text(*reserve)) << "in warning it shows the remaining time";
    EXPECT_EQ((Duv::Color4{255, 50, 50, 255}), Colour(*main));

    timer->SetVisible(false);
    EXPECT_FALSE(reserve->IsVisible());
    EXPECT_FALSE(reserve->companion->IsVisible());
    // The timer does not keep its labels alive, so a label has to take itself off the list when it
    // is destroyed. The Refresh below then runs over the remaining one only.
    main.Reset();
    EXPECT_EQ(1u, timer->GetLabelCount()) << "a destroyed label leaves the timer";
    timer->Refresh();
    timer.Reset();
    EXPECT_EQ(1u, shell.delegates.size()) << "the label still holds the timer";
    // This was the last reference to the timer. Its destruction must also remove the frame
    // delegate, or the game would go on calling a dead timer.
    reserve.Reset();
    EXPECT_TRUE(shell.delegates.empty()) << "the timer left the frame";
}

}  // namespace
