#pragma once
// The framework's seat (colour, avatar, turn timer) and the records the
// friends list shows for the players of an online game.
#include <cstdint>
#include <memory>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/session/GameSession.h"
#include "engine/session/Player.h"
#include "framework/session/SessionServices.h"
#include "framework/session/SeatTimer.h"

namespace Duv {

class Player : public Vesk::Player {
public:
    explicit Player(Vesk::GameSession* session) : Vesk::Player(session) {}

    // The colour of the fixed palette of eleven (1 red ... 11 cyan), packed
    // 0xAABBGGRR; white for none (0) or any other index.
    virtual uint32_t GetColor() const;
    // The default is right for every seat class: the index is all there is to set.
    virtual void SetColorIndex(int32_t index) { colourIndex = index; }
    int32_t GetColorIndex() const { return colourIndex; }
    // "red" ... "cyan", "none" for any other index.
    Vesk::String GetColorName() const;

    // The account that plays the seat, as the lobby numbers accounts; -1 none.
    void SetUserId(int32_t id) { m_accountUserId = id; }
    int32_t GetUserId() const { return m_accountUserId; }

    // Made by the installed seat-timer factory when the seat has none; the
    // getter makes it on first use too.
    void EnsureTimer();
    SeatTimer& GetTimer();
    bool HasTimer() const { return m_timer != nullptr; }

    int32_t colourIndex = 0;
    // The avatar picture's name, set when an account takes the seat.
    Vesk::String avatar;

private:
    Vesk::RefPtr<SeatTimer> m_timer;
    int32_t m_accountUserId = -1;
};

// One row of the friends list's game tab.
struct PlayerStatusEntry {
    enum Kind : uint8_t { kNone = 0, kPerson = 1, kStandIn = 2 };
    Vesk::RefPtr<RelationEntry> relation;
    int32_t colourIndex = 0;
    uint8_t kind = kNone;
    Vesk::Player* player = nullptr;
};

}  // namespace Duv
