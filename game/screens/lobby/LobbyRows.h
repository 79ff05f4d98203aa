#pragma once
// The rows of the game's lobby lists. An open session's row shows its
// name, the icons of its settings (rules, speed, start, card set) and a
// picture per seat: free, reserved (for the signed-in user or another) or
// taken, with the user's online state. A running or finished session's row
// shows its name and age, one icon per seated player (state, own seat,
// leader, whose turn, resigned), what the game waits for, the user's own
// turn timer and the unread chat messages.
#include <vector>

#include "framework/lobby/SessionRows.h"
#include "framework/ui/widgets/CountDownTimer.h"

namespace Duv {
class MultiplayerLobbyV2;
}

namespace Zov {

class OpenZovSessionArea : public Duv::OpenSessionArea {
public:
    OpenZovSessionArea();
    ~OpenZovSessionArea() override;

    Duv::Area* GetSeatsBackground() const { return m_seats; }
    Duv::Area* GetIconStrip() const { return m_icons; }
    Duv::Area* GetRulesIcon() const { return m_rules; }
    Duv::Area* GetSpeedIcon() const { return m_speed; }
    Duv::Area* GetStartIcon() const { return m_start; }
    Duv::Area* GetCardSetIcon() const { return m_cardSet; }
    // The row counts as reserved for the signed-in user.
    bool IsReservedForUser() const { return m_reservedForUser; }
    void SetReservedForUser(bool reserved) { m_reservedForUser = reserved; }

private:
    Vesk::RefPtr<Duv::Area> m_seats, m_icons, m_rules, m_speed, m_start, m_cardSet;
    bool m_reservedForUser = false;
};

class OpenZovSessionAdapter : public Duv::OpenSessionAdapter {
public:
    explicit OpenZovSessionAdapter(Duv::MultiplayerLobbyV2* lobby);
    Vesk::RefPtr<Duv::Component> CreateSessionArea(Duv::Component* reuse) override;
    void FillRow(Duv::Component* row, Duv::MultiplayerSession* session, Duv::Component* list,
                 bool highlighted) override;

private:
    Duv::MultiplayerLobbyV2* m_lobby;
};

// One seated player of a running row.
class PlayerIcon : public Duv::Area {
public:
    PlayerIcon();
    ~PlayerIcon() override;
    void SetSize(float width, float height) override;
    void SetOwnSeat(bool own);

    Duv::Area* GetStatus() const { return m_status; }
    Duv::Area* GetSeatFrame() const { return m_frame; }
    Duv::Area* GetWaitingMarker() const { return m_waiting; }
    Duv::Area* GetLeader() const { return m_leader; }
    Duv::Area* GetOwnSeatBand() const { return m_band; }

private:
    Vesk::RefPtr<Duv::Area> m_status, m_frame, m_waiting, m_leader, m_band;
};

class RunningZovSessionArea : public Duv::RunningSessionArea {
public:
    RunningZovSessionArea();
    ~RunningZovSessionArea() override;

    Duv::BMLabel* GetStatusLabel() const { return m_status; }
    // The icons made so far (shown or not).
    const std::vector<Vesk::RefPtr<PlayerIcon>>& GetPlayerIcons() const { return m_icons; }
    PlayerIcon* UseIcon(size_t n);
    Duv::Area* GetSeatsBackground() const { return m_seats; }
    Duv::Area* GetTurnHighlight() const { return m_highlight; }
    Duv::CountDownTimer* GetTimer() const { return m_timer; }
    Duv::CountDownTimerLabel* GetTimerLabel() const { return m_timerLabel; }
    // The status key of the last fill ("gs-..."), for the rows' readers.
    const Vesk::String& GetStatusKey() const { return m_statusKey; }
    void SetStatusKey(const Vesk::String& key) { m_statusKey = key; }

private:
    Vesk::RefPtr<Duv::BMLabel> m_status;
    std::vector<Vesk::RefPtr<PlayerIcon>> m_icons;
    Vesk::RefPtr<Duv::Area> m_seats, m_highlight;
    Vesk::RefPtr<Duv::CountDownTimer> m_timer;
    Vesk::RefPtr<Duv::CountDownTimerLabel> m_timerLabel;
    Vesk::String m_statusKey;
};

// What a running row says, worked out from the session for the user.
struct RunningRowStatus {
    Vesk::String key;       // "gs-..."
    Vesk::String onTurnName;
    bool ownTurn = false;
    bool timed = false;     // the user's own turn in a timed, unlocked game
    Duv::Color4 colour;
};
RunningRowStatus DescribeRunningSession(const Duv::MultiplayerSession& session, int32_t ownUserId,
                                        const Vesk::String& ownName);

class RunningZovSessionAdapter : public Duv::RunningSessionAdapter {
public:
    explicit RunningZovSessionAdapter(Duv::MultiplayerLobbyV2* lobby);
    Vesk::RefPtr<Duv::Component> CreateSessionArea(Duv::Component* reuse) override;
    void FillRow(Duv::Component* row, Duv::MultiplayerSession* session, Duv::Component* list,
                 bool highlighted) override;
    void GetItemSize(int32_t index, float& width, float& height, Duv::Component* list, bool selected) override;

private:
    Duv::MultiplayerLobbyV2* m_lobby;
};

}  // namespace Zov
