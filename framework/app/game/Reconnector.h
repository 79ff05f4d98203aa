#pragma once
// Signs the player in again after the connection to the game server was
// lost: growing pauses (1.5 s more after each attempt), at most fifty
// attempts until a connection resets the count, and delegates told when the
// connection is back. The game object owns one, updates it every frame and
// holds it while another client of the same account has taken over.
#include <cstdint>
#include <vector>

namespace Vesk {
class ServerLink;
}

namespace Duv {

class Game;

class Reconnector {
public:
    using Clock = int64_t (*)();
    using Delegate = void (*)(void* object);
    enum State : int32_t { kConnected = 0, kConnecting = 1, kWaiting = 2 };
    static constexpr int32_t kMaxAttempts = 50;
    static constexpr int64_t kStepMs = 1500;

    // The clock is the platform's calendar clock unless one is given.
    explicit Reconnector(Game* game, Clock clock = nullptr);
    virtual ~Reconnector();
    Reconnector(const Reconnector&) = delete;
    Reconnector& operator=(const Reconnector&) = delete;

    void Update();
    // An attempt at once when waiting.
    void AttemptNow();
    void CheckState();
    void Attempt();

    struct Entry {
        Delegate function;
        void* object;
    };
    // Called in order when the connection comes back; owners add to it directly.
    std::vector<Entry> delegates;

    void SetHeld(bool held) { m_held = held; }
    bool IsHeld() const { return m_held; }
    int32_t GetState() const { return m_state; }
    int32_t GetAttempts() const { return m_attempts; }
    int64_t GetLastAttemptTime() const { return m_lastAttempt; }

private:
    int64_t Now() const;
    Vesk::ServerLink* Link() const;

    int32_t m_state = kWaiting;
    int32_t m_attempts = 0;
    int64_t m_lastAttempt = 0;
    bool m_held = false;
    Game* m_game;
    Clock m_clock;
};

}  // namespace Duv
