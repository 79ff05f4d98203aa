#pragma once
// One state of a session's state machine. The session updates its current
// state every frame; a state counts its delay down and, once the delay is
// over and no computer player still has to act, runs its next scripted Step.
// A step ends by setting a delay, by starting to accept events, or by a
// change of the session's state stack.
#include <cstdint>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/session/Event.h"
#include "engine/session/GameSession.h"
#include "engine/session/Player.h"

namespace Vesk {
class GestureEvent;
}

namespace Duv {

class Component;
class EventSession;

extern const char kStateTypeName[];

class State : public Vesk::RefCount {
public:
    // The hold timer's value while it is off.
    static constexpr float kHoldOff = -999.0f;

    explicit State(EventSession* session);

    virtual bool IsKindOf(const char* typeName) const { return typeName == kStateTypeName; }
    virtual const char* GetTypeName() const { return kStateTypeName; }
    virtual ~State();
    // Derived states call this first (it resets the delay and counters).
    virtual void OnEnter();
    virtual bool AcceptsEvents() { return false; }
    // The per-frame driver (dt in milliseconds); derived states keep it.
    virtual void Update(float dt);
    virtual void Step(float dt) {}
    virtual void HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event) {}
    // The default is right for every state that refuses nothing.
    virtual bool IsEventAllowed(Vesk::BaseEvent* event) { return true; }
    // The default drops the event for every state: the framework never calls this.
    virtual void OnEventRefused(Vesk::RefPtr<Vesk::BaseEvent> event) {}
    virtual void RefreshView(int reason) {}
    virtual void OnResume() {}
    // After a replay has ended.
    virtual void NotifyChanged() {}
    // The default is right for every state: the integer form of AddDelay.
    virtual void AddDelayMs(int ms) { AddDelay(static_cast<float>(ms)); }
    // Both ignored in fast replay, where states step without waiting.
    virtual void AddDelay(float ms);
    virtual void SetDelay(float ms);
    // The default is right for every state: waiting is the delay running.
    virtual bool IsWaiting() { return m_delay > 0.0f; }
    // The default is right for every state that takes no component's input.
    virtual bool HandleComponentInput(Component* component, const Vesk::GestureEvent& event) { return false; }
    virtual bool HandleInput(Component* component, const Vesk::GestureEvent& event) { return false; }
    // Milliseconds until the computer player needs the next call; 0 or less
    // when it has nothing more to do in this state.
    virtual int UpdateAIPlayer(Vesk::Player* player) { return 0; }
    // The default is right for every state whose computer players wait for the replay.
    virtual bool UpdatesAIWhileReplaying() { return false; }

    // A computer player joins the timers (once).
    void AddAIPlayer(Vesk::Player* player);
    void RemoveAIPlayer(Vesk::Player* player);
    int GetAIPlayerCount() const { return static_cast<int>(m_aiTimers.size()); }
    // How many times Update has run Step.
    uint32_t GetStepsTaken() const { return m_stepsTaken; }

    EventSession* GetSession() const { return m_session; }
    float GetDelay() const { return m_delay; }
    int32_t GetStep() const { return m_step; }
    void SetStep(int32_t step) { m_step = step; }
    int32_t NextStep() { return m_step++; }
    int32_t GetCounter() const { return m_counter; }
    void SetCounter(int32_t counter) { m_counter = counter; }
    float GetHoldTimer() const { return m_holdTimer; }
    bool IsHoldingEvents() const { return m_holdingEvents; }
    // Keeps events back for that long.
    void HoldEvents(float ms)
    {
        m_holdTimer = ms;
        m_holdingEvents = true;
    }

    bool active = true;
    float speedFactor = 1.0f;

protected:
    float m_delay = 0.0f;
    int32_t m_step = 0;
    int32_t m_counter = 0;
    float m_holdTimer = kHoldOff;
    bool m_holdingEvents = false;

private:
    struct AITimer {
        // A seat may leave the session while it has an entry.
        Vesk::SoftRef<Vesk::Player> player;
        int ms = 0;
    };
    // True while computer players still act (the state does not step).
    bool RunAITimers(float dt);

    std::vector<AITimer> m_aiTimers;
    EventSession* m_session;
    uint32_t m_stepsTaken = 0;
};

}  // namespace Duv
