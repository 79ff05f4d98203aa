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
#include "framework/ui/widgets/CountDownTimer.h"

namespace Duv {

class Player : public Vesk::Player {
public:
    explicit Player(Vesk::GameSession* session) : Vesk::Player(session) {}

    // Created on first use.
    CountDownTimer& GetTimer();
    bool HasTimer() const { return m_timer != nullptr; }

    int32_t colourIndex = 0;
    Vesk::String avatar;

private:
    Vesk::RefPtr<CountDownTimer> m_timer;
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
