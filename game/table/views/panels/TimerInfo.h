#pragma once
// The dialog that explains a timed game's time control: the speed's name
// and description, and one row per player with the player's name (escaped:
// it comes from outside) and the time left, counting down.
#include <functional>
#include <vector>

#include "engine/core/RefCount.h"
#include "framework/ui/widgets/UIWindow.h"

namespace Duv {
class CountDownTimerLabel;
class Player;
class UITextArea;
}  // namespace Duv

namespace Zov {

// "speed_live_superblitz" ... "speed_async_long", else "speed_endless".
const char* GetSpeedKey(int speed);

class TimerInfo : public Duv::UIDialog {
public:
    using Players = std::function<std::vector<Duv::Player*>()>;
    TimerInfo(Players players, int speed);
    ~TimerInfo() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return "TimerInfo"; }
    void SetSize(float width, float height) override;
    void Show(bool animated) override;

    Duv::UITextArea* GetNameLabel(size_t i) const { return m_names[i]; }
    Duv::CountDownTimerLabel* GetTimerLabel(size_t i) const { return m_timers[i]; }
    size_t GetRowCount() const { return m_names.size(); }
    Duv::UITextArea* GetSpeedTitle() const { return m_speedTitle; }

private:
    Players m_players;
    std::vector<Vesk::RefPtr<Duv::UITextArea>> m_names;
    std::vector<Vesk::RefPtr<Duv::CountDownTimerLabel>> m_timers;
    Vesk::RefPtr<Duv::UITextArea> m_speedTitle, m_speedDescription, m_playersHeader, m_reserveHeader;
    Vesk::RefPtr<Duv::Area> m_separator;
};

}  // namespace Zov
