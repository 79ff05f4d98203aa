#pragma once
// Stands between those who post events and the session that applies them.
// Locally a posted event goes straight into the queue; online it goes to the
// server, and only what the server sends back is queued, in its order.
#include <deque>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/session/Event.h"

namespace Vesk {

class BaseEventManager : public RefCount {
public:
    BaseEventManager() = default;
    virtual ~BaseEventManager();
    // An event made on this client.
    virtual void PostEvent(RefPtr<BaseEvent> event) = 0;
    // An event that arrived from the game server.
    virtual void ReceiveEvent(RefPtr<BaseEvent> event) = 0;
    // Straight into the queue (used while replaying).
    virtual void QueueEvent(RefPtr<BaseEvent> event) = 0;
    virtual void Update() {}

    void PushBack(RefPtr<BaseEvent> event) { m_queue.push_back(std::move(event)); }
    // The queue must not be empty.
    RefPtr<BaseEvent> Front() const { return m_queue.front(); }
    RefPtr<BaseEvent> PopFront();
    std::vector<RefPtr<BaseEvent>> CopyQueue() const { return {m_queue.begin(), m_queue.end()}; }
    int GetQueuedCount() const { return static_cast<int>(m_queue.size()); }
    bool IsEmpty() const { return m_queue.empty(); }

private:
    std::deque<RefPtr<BaseEvent>> m_queue;
};

class SinglePlayerEventManager : public BaseEventManager {
public:
    void PostEvent(RefPtr<BaseEvent> event) override;
    void ReceiveEvent(RefPtr<BaseEvent> event) override {}
    void QueueEvent(RefPtr<BaseEvent> event) override { PostEvent(std::move(event)); }
};

class MultiPlayerEventManager : public BaseEventManager {
public:
    void PostEvent(RefPtr<BaseEvent> event) override;
    void ReceiveEvent(RefPtr<BaseEvent> event) override;
    void QueueEvent(RefPtr<BaseEvent> event) override { ReceiveEvent(std::move(event)); }
};

}  // namespace Vesk
