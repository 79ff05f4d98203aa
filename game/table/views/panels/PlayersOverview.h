#pragma once
// The column at the right edge of the table: one avatar per seat, top to
// bottom in seat order, a turn marker beside the player on turn, and a tab
// whose button slides in a details window with one overview panel per seat.
#include <functional>
#include <vector>

#include "engine/core/RefCount.h"
#include "framework/ui/core/Area.h"

namespace Duv {
class Button;
class UIListener;
}  // namespace Duv

namespace Zov {

class Avatar;
class Player;
class PlayerArea;
class NationRatingsArea;
class PlayerOverview;

// One seat as the overview shows it.
struct OverviewSeat {
    Player* player = nullptr;
    PlayerArea* board = nullptr;
};

class PlayersOverview : public Duv::Area {
public:
    // The command the tab's button sends to the scene.
    static constexpr int32_t kToggleCommand = 14142;
    using Seats = std::function<std::vector<OverviewSeat>()>;

    PlayersOverview(Seats seats, bool online = false, bool twoPlayerTutorial = false);
    ~PlayersOverview() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return "PlayersOverview"; }

    void Build();
    void Refresh();
    void Open();
    void Close();
    bool IsOpen() const { return m_open; }
    void ShowSlot(bool visible, bool animate);
    void SetStrengthVisible(bool visible);
    void MoveTurnMarker(size_t seat);
    void SetAvatarListener(Duv::UIListener* listener);
    // While a loaded game's events are replayed nothing is refreshed.
    void SetReplaying(bool replaying) { m_replaying = replaying; }

    float GetScale() const { return m_scale; }
    float GetTop() const { return m_top; }
    const std::vector<Vesk::RefPtr<Avatar>>& GetAvatars() const { return m_avatars; }
    const std::vector<Vesk::RefPtr<PlayerOverview>>& GetPanels() const { return m_panels; }
    Duv::Area* GetWindow() const { return m_window; }
    Duv::Area* GetBody() const { return m_body; }
    Duv::Button* GetButton() const { return m_button; }
    Duv::Area* GetSlot() const { return m_slot; }
    Duv::Area* GetTurnMarker() const { return m_turnMarker; }

private:
    Seats m_seats;
    bool m_online;
    float m_scale = 0.7f, m_top = 270;
    Vesk::RefPtr<Duv::Area> m_holderTop, m_body, m_holderBottom, m_slot, m_window, m_turnMarker;
    Vesk::RefPtr<Duv::Button> m_button;
    std::vector<Vesk::RefPtr<Avatar>> m_avatars;
    std::vector<Vesk::RefPtr<Duv::Area>> m_backgrounds;
    std::vector<Vesk::RefPtr<PlayerOverview>> m_panels;
    std::vector<Vesk::RefPtr<NationRatingsArea>> m_ratings;
    bool m_strengthShown = true;
    bool m_open = false;
    bool m_replaying = false;
};

}  // namespace Zov
