#pragma once
// A seat's thinking time (the session's seat timer) shown on any number of
// labels, which turn to the warning colour when the reserve is in use.
// Labels hold their timer, the timer only soft links to its labels.
#include <vector>

#include "framework/session/SeatTimer.h"
#include "framework/ui/core/Label.h"

namespace Duv {

class CountDownTimerLabel;

// A duration in whole units; each "total" counts the whole duration.
struct TimeBreakdown {
    int64_t years = 0;
    int64_t dayOfYear = 0;
    int64_t totalDays = 0;
    int64_t hourOfDay = 0;
    int64_t totalHours = 0;
    int64_t minuteOfHour = 0;
    int64_t totalMinutes = 0;
    int64_t secondOfMinute = 0;
    int64_t totalSeconds = 0;
};

// The seat timer shown on labels; it ticks once per frame through the
// shell's per-frame delegates.
class CountDownTimer : public SeatTimer {
public:
    CountDownTimer();
    ~CountDownTimer() override;

    void AddLabel(CountDownTimerLabel* label);
    void RemoveLabel(CountDownTimerLabel* label);
    void ShowNormalColorAll();
    void ShowWarningColorAll();
    // Every live label shows the state.
    void Refresh();
    static TimeBreakdown Breakdown(int64_t seconds);
    size_t GetLabelCount() const;
    // The factory the program installs so that seats get shown timers.
    static Vesk::RefPtr<SeatTimer> MakeForSeat();

protected:
    void OnWarningShown(bool warning) override;
    void OnVisibleChanged(bool visible) override;
    void OnTimeChanged() override { Refresh(); }

private:
    static void FrameTick(void* user, float elapsedMs);
    template <class F>
    void ForEachLabel(F f);

    std::vector<Vesk::SoftRef<CountDownTimerLabel>> m_labels;
    bool m_registered = false;
};

class CountDownTimerLabel : public BMLabel {
public:
    // showsReserve: the reserve is shown while the timer is not in warning.
    explicit CountDownTimerLabel(bool showsReserve);
    ~CountDownTimerLabel() override;

    virtual void ShowWarningColor();
    virtual void ShowNormalColor();
    // The label and its companion.
    virtual void SetVisibleWithCompanion(bool visible);
    // The default shows the time as SetRemainingTime does.
    virtual void SetRemainingSeconds(const TimeBreakdown& time) { SetRemainingTime(time); }
    virtual void SetRemainingTime(const TimeBreakdown& time);
    Vesk::String FormatTime(const TimeBreakdown& time) const;

    // Applied at the next Show...Color.
    void SetNormalColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { m_normal = {r, g, b, a}; }
    void SetWarningColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { m_warningColor = {r, g, b, a}; }
    void SetTimer(CountDownTimer* timer) { m_timer = timer; }
    CountDownTimer* GetTimer() const { return m_timer; }
    bool ShowsReserve() const { return m_showsReserve; }
    // Shown and hidden together with the label.
    Vesk::RefPtr<Component> companion;

private:
    Vesk::RefPtr<CountDownTimer> m_timer;
    bool m_showsReserve;
    Color4 m_normal{0, 204, 255, 255};
    Color4 m_warningColor{255, 50, 50, 255};
    // "%time" stands for the formatted time.
    static constexpr char kPattern[] = "%time";
};

}  // namespace Duv
