#pragma once
// The online ranking's pages of the final results: the experience the game
// earned, line by line (finishing the game, each opponent beaten or tied),
// counted up in the header, and the user's rank, a bar filling threshold by
// threshold with a flare at each rank-up and the next rank's threshold. Both
// pages are drawn into the end-of-game dialog's page strip, one page width
// apart, and advance in the dialog's frames.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "game/table/dialogs/RankCounter.h"

namespace Duv {
class AnimNumLabel;
class Area;
class Component;
class ProgressBar;
}  // namespace Duv

namespace Zov {

class Avatar;
class Label;
class Player;
class RankUpdate;

class RankPages {
public:
    // The end-of-game state's buttons (its Button codes) the pages' buttons press.
    using ButtonSink = std::function<void(int button)>;
    enum PageButton { Page2Continue = 0, Page2Back, Page3Back, Finish, kPageButtons };
    static constexpr float kLineStep = 200;
    static constexpr float kLinePause = 500;  // ms after a line's points are counted
    static constexpr int kSuperblitzRank = 10;
    // The middle of the header's subtitle line, where the gained experience counts.
    static constexpr float kSubtitleY = 282;

    // container: the dialog's strip of pages; header: where the gained
    // experience counts up.
    RankPages(Duv::Component& container, Duv::Area& header, float dialogWidth, float pageWidth);
    ~RankPages();

    void ShowConnecting(bool show);
    // finishAge: the age the game ended in (4 or more: it was played out);
    // localResigned: the user left it before the end.
    void StartExperience(const RankUpdate& update, int finishAge, bool localResigned);
    void BuildRankPage(Player* local);
    // One frame of the shown page (2 or 3).
    void Update(float elapsedMs, int page);
    // A tap on one of the pages' buttons: true when it was one.
    bool OnTap(const Duv::Component* sender);
    void SetButtonSink(ButtonSink sink) { m_sink = std::move(sink); }

    bool IsStarted() const { return m_update != nullptr; }
    bool IsRankPageBuilt() const { return m_counter != nullptr; }
    int GetLineIndex() const { return m_line; }
    int GetGainedTarget() const;
    float GetWait() const { return m_wait; }
    float GetSpeed() const { return m_speed; }
    const std::vector<Label*>& GetLineLabels() const { return m_lineLabels; }
    const std::vector<Label*>& GetPointLabels() const { return m_pointLabels; }
    Duv::Area* GetButton(PageButton which) const { return m_buttons[which].Get(); }
    Duv::Area* GetConnecting() const { return m_connecting.Get(); }
    Duv::AnimNumLabel* GetGainedCounter() const { return m_gained.Get(); }
    RankCounter* GetCounter() const { return m_counter.get(); }
    Duv::ProgressBar* GetBar() const { return m_bar.Get(); }
    Duv::AnimNumLabel* GetTotal() const { return m_total.Get(); }
    Label* GetNextRankLabel() const { return m_nextRank.Get(); }
    Label* GetUnlockLabel() const { return m_unlock.Get(); }
    Avatar* GetRankAvatar() const { return m_avatar.Get(); }
    int GetFlares() const { return m_flares; }

private:
    void AddXpLine(int points, float rowY);
    void StepExperience();
    void StepRank();
    Vesk::RefPtr<Duv::Area> AddButton(PageButton which, const Vesk::String& caption, float x);
    Vesk::String NextRankText() const;

    Duv::Component& m_container;
    Duv::Area& m_header;
    float m_dialogWidth, m_pageWidth;
    Vesk::RefPtr<RankUpdate> m_update;
    int m_finishAge = 4;
    bool m_localResigned = false;
    int m_line = -1;
    float m_wait = 0;
    float m_speed = RankCounter::kStartSpeed;
    std::vector<Label*> m_lineLabels, m_pointLabels;
    Vesk::RefPtr<Duv::AnimNumLabel> m_gained;
    Vesk::RefPtr<Duv::Area> m_connecting;
    Vesk::RefPtr<Duv::Area> m_buttons[kPageButtons];
    std::unique_ptr<RankCounter> m_counter;
    Vesk::RefPtr<Avatar> m_avatar;
    Vesk::RefPtr<Duv::ProgressBar> m_bar;
    Vesk::RefPtr<Duv::AnimNumLabel> m_total;
    Vesk::RefPtr<Label> m_nextRank, m_unlock;
    int m_flares = 0;
    ButtonSink m_sink;
};

}  // namespace Zov
