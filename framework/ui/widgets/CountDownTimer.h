#pragma once
// A player's remaining thinking time, counted down in whole seconds and
// shown on any number of labels. When the main time runs out the reserve
// is loaded (again at every later run-out) and the labels turn to the
// warning colour. The timer ticks once per frame through the shell's
// per-frame delegates; labels hold their timer, the timer only soft links
// to its labels.
#include <vector>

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

class CountDownTimer : public Vesk::RefCount {
public:
    CountDownTimer();
    virtual ~CountDownTimer();
    CountDownTimer(const CountDownTimer&) = delete;
    CountDownTimer& operator=(const CountDownTimer&) = delete;

    // The per-frame step (elapsed milliseconds); nothing while stopped.
    void Tick(float elapsedMs);
    void SetRemaining(int64_t seconds);
    void SetRemainingWarning(int64_t seconds);
    void SetReserve(int64_t seconds) { m_reserve = seconds; }
    void SetVisible(bool visible);
    void AddLabel(CountDownTimerLabel* label);
    void RemoveLabel(CountDownTimerLabel* label);
    void ShowNormalColorAll();
    void ShowWarningColorAll();
    // Every live label shows the state.
    void Refresh();
    static TimeBreakdown Breakdown(int64_t seconds);

    int64_t GetRemaining() const { return m_remaining; }
    int64_t GetReserve() const { return m_reserve; }
    bool IsWarning() const { return m_warning; }
    bool IsVisible() const { return m_visible; }
    size_t GetLabelCount() const;

    // Owners write these directly.
    bool running = true;
    bool unset = true;
    // Set by the session while a computer plays the seat for its user.
    uint8_t mark = 0;

private:
    static void FrameTick(void* user, float elapsedMs);
    template <class F>
    void ForEachLabel(F f);

    std::vector<Vesk::SoftRef<CountDownTimerLabel>> m_labels;
    int64_t m_remaining = 0;
    int64_t m_reserve = 0;
    float m_accumulated = 0;
    bool m_visible = true;
    bool m_warning = false;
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
    virtual void SetRemainingSeconds(const TimeBreakdown& time) { SetRemainingTime(time); }
    virtual void SetRemainingTime(const TimeBreakdown& time);
    Vesk::String FormatTime(const TimeBreakdown& time) const;

    // Applied at the next Show...Color.
    void SetNormalColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { m_normal = {r, g, b, a}; }
    void SetWarningColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { m_warningColor = {r, g, b, a}; }
    // "%time" stands for the formatted time.
    void SetPattern(const char* pattern) { m_pattern = pattern ? pattern : ""; }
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
    Vesk::String m_pattern = "%time";
};

}  // namespace Duv
