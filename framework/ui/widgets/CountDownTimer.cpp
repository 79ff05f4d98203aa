/*
 * Shows a seat timer's time on any number of text labels. The shell calls FrameTick each frame,
 * which passes the elapsed time to Tick; Refresh splits the seconds into a TimeBreakdown and each
 * label turns that into text. The timer knows its labels by soft references and each label knows
 * its timer, so a label that is destroyed takes itself off the list.
 */
#include "framework/ui/widgets/CountDownTimer.h"

#include <algorithm>

#include "engine/core/StringManager.h"
#include "framework/ui/widgets/WidgetShell.h"

namespace Duv {

namespace {

// A year is a flat 365 days, which Breakdown relies on when it turns years back into days.
constexpr int64_t kYear = 31536000;
constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;
constexpr int64_t kMinute = 60;
constexpr char kUnsetText[] = "------";
constexpr char kYearsText[] = "-----";

}  // namespace

// --- timer -------------------------------------------------------------------------------------------

CountDownTimer::CountDownTimer()
{
    Refresh();
    // The shell keeps a bare pointer to this timer, so the destructor must take the delegate back.
    // Without a shell the timer gets no frames from here.
    if (WidgetShell* shell = GetWidgetShell()) m_registered = shell->AddFrameDelegate(&FrameTick, this);
}

CountDownTimer::~CountDownTimer()
{
    if (m_registered)
        if (WidgetShell* shell = GetWidgetShell()) shell->RemoveFrameDelegate(&FrameTick, this);
}

void CountDownTimer::FrameTick(void* user, float elapsedMs) { static_cast<CountDownTimer*>(user)->Tick(elapsedMs); }

// Calls f for each label that is still alive. It walks a copy, so f may add or remove labels
// without upsetting the loop.
template <class F>
void CountDownTimer::ForEachLabel(F f)
{
    // A label may go while it is told.
    const std::vector<Vesk::SoftRef<CountDownTimerLabel>> labels = m_labels;
    for (const auto& link : labels)
        if (CountDownTimerLabel* label = link.Get()) f(*label);
}

size_t CountDownTimer::GetLabelCount() const
{
    size_t n = 0;
    // Links to destroyed labels can linger in the list, so its size would count too many.
    for (const auto& link : m_labels) n += link.Get() != nullptr;
    return n;
}

void CountDownTimer::OnWarningShown(bool warning)
{
    if (warning)
        ShowWarningColorAll();
    else
        ShowNormalColorAll();
}

void CountDownTimer::OnVisibleChanged(bool visible)
{
    ForEachLabel([visible](CountDownTimerLabel& l) { l.SetVisibleWithCompanion(visible); });
}

// The new timer starts with no labels; this one's are not carried over.
Vesk::RefPtr<SeatTimer> CountDownTimer::MakeForSeat() { return Vesk::RefPtr<SeatTimer>(new CountDownTimer); }

void CountDownTimer::AddLabel(CountDownTimerLabel* label)
{
    if (!label) return;
    for (const auto& link : m_labels)
        if (link.Get() == label) return;
    // Lets the label's destructor find the timer and call RemoveLabel.
    label->SetTimer(this);
    m_labels.emplace_back(label);
    // Colour and text are set at once, so a label added in the middle of a warning matches the
    // others.
    OnWarningShown(IsWarning());
    Refresh();
}

void CountDownTimer::RemoveLabel(CountDownTimerLabel* label)
{
    m_labels.erase(std::remove_if(m_labels.begin(), m_labels.end(),
                                  [label](const Vesk::SoftRef<CountDownTimerLabel>& l) {
                                      // Dead links are swept out along with the label asked for.
                                      return l.Get() == label || !l.Get();
                                  }),
                   m_labels.end());
}

void CountDownTimer::ShowNormalColorAll()
{
    ForEachLabel([](CountDownTimerLabel& l) { l.ShowNormalColor(); });
}

void CountDownTimer::ShowWarningColorAll()
{
    ForEachLabel([](CountDownTimerLabel& l) { l.ShowWarningColor(); });
}

void CountDownTimer::Refresh()
{
    ForEachLabel([this](CountDownTimerLabel& l) {
        // A reserve label shows the reserve only until the warning; from then on it counts the
        // remaining time like the others. An unset timer shows dashes on both sorts.
        if (unset) l.SetText(kUnsetText);
        else if (!l.ShowsReserve() || IsWarning()) l.SetRemainingTime(Breakdown(GetRemaining()));
        else l.SetRemainingSeconds(Breakdown(GetReserve()));
    });
}

// The total fields count whole units of the full time, the others what is left after the next
// larger unit. 100000 seconds give totalDays 1, hourOfDay 3, totalHours 27, minuteOfHour 46,
// totalMinutes 1666 and secondOfMinute 40. Zero or less returns the default breakdown.
TimeBreakdown CountDownTimer::Breakdown(int64_t s)
{
    TimeBreakdown b;
    if (s <= 0) return b;
    b.years = s / kYear;
    b.dayOfYear = (s - b.years * kYear) / kDay;
    b.totalDays = s / kDay;
    b.hourOfDay = (s - (b.years * 365 + b.dayOfYear) * kDay) / kHour;
    b.totalHours = s / kHour;
    b.minuteOfHour = (s - b.totalHours * kHour) / kMinute;
    b.totalMinutes = s / kMinute;
    b.secondOfMinute = s - b.totalMinutes * kMinute;
    b.totalSeconds = s;
    return b;
}

// --- label -------------------------------------------------------------------------------------------

CountDownTimerLabel::CountDownTimerLabel(bool showsReserve) : m_showsReserve(showsReserve)
{
    SetSize(100, 100);
    SetFont(DefaultFontName());
    SetRawText("");
    SetLineMode(0);
    SetFontSize(45);
    SetVAlign(kAlignMiddle);
    SetHAlign(kAlignCentre);
    SetTextColor(m_normal);
}

CountDownTimerLabel::~CountDownTimerLabel()
{
    // The timer's list must not keep a link to a label that is going.
    if (m_timer) m_timer->RemoveLabel(this);
}

void CountDownTimerLabel::ShowWarningColor() { SetTextColor(m_warningColor); }
void CountDownTimerLabel::ShowNormalColor() { SetTextColor(m_normal); }

void CountDownTimerLabel::SetVisibleWithCompanion(bool visible)
{
    SetVisible(visible);
    if (companion) companion->SetVisible(visible);
}

void CountDownTimerLabel::SetRemainingTime(const TimeBreakdown& time) { SetText(FormatTime(time).CStr()); }

// A larger unit takes over only from two of it: 100000 seconds read "27h 46m" rather than one day,
// 119 seconds stay in seconds, and 120 become "2m 0s". A year or more shows only dashes.
Vesk::String CountDownTimerLabel::FormatTime(const TimeBreakdown& b) const
{
    WidgetShell* shell = GetWidgetShell();
    Vesk::StringManager* lobby = shell ? shell->GetStringTable("lobbyStrings") : nullptr;
    auto two = [lobby](const char* key, int64_t first, int64_t second, const char* a, const char* c) {
        // The string table has its own unit words, so the suffixes a and c serve only without it.
        // Years are dealt with first, which keeps the numbers small enough for int.
        if (lobby) return lobby->GetString(key, int(first), int(second));
        return Vesk::String::Format("%lld%s%lld%s", (long long)first, a, (long long)second, c);
    };
    Vesk::String text;
    if (b.years >= 1) text = kYearsText;
    else if (b.totalDays >= 2) text = two("days_hours", b.totalDays, b.hourOfDay, "d ", "h");
    else if (b.totalHours >= 2) text = two("hours_minutes", b.totalHours, b.minuteOfHour, "h ", "m");
    else if (b.totalMinutes >= 2) text = two("minutes_seconds", b.totalMinutes, b.secondOfMinute, "m ", "s");
    else if (lobby) text = Vesk::String::Format("%lld ", (long long)b.totalSeconds) + lobby->GetString("second_abbreviation");
    else text = Vesk::String::Format("%llds ", (long long)b.totalSeconds);
    // The time takes the place of "%time" in the pattern; any other text in it stays.
    Vesk::String out = kPattern;
    out.ReplaceAll("%time", text.CStr());
    return out;
}

}  // namespace Duv
