/*
 * Checks how the two event managers treat posted, received and directly queued events. The single
 * player manager queues posts and drops what is received; the multiplayer one hands posts to the
 * current game host and queues what arrives. A fake host records the sent events, and reference
 * counts show who still holds an event. Sender ids serve as labels for checking the order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/session/Event.h"
#include "engine/session/EventFactory.h"
#include "engine/session/EventManager.h"
#include "engine/session/GameHost.h"

namespace {

using namespace Vesk;

// Registers itself as the game host for as long as it lives, so a test switches a game on by
// declaring one. Sent events are kept by reference and stay alive for checking.
class SendingHost : public GameHost {
public:
    SendingHost() { SetGameHost(this); }
    ~SendingHost() override { SetGameHost(nullptr); }
    BaseEventFactory* GetEventFactory() override { return nullptr; }
    int32_t GetEventFormatVersion() override { return 350; }
    String GetSavePathSetting() override { return String(""); }
    Random& GetRandom(int) override { return random; }
    bool SendGameEvent(BaseEvent* event) override
    {
        sent.emplace_back(event);
        return false;  // the manager must not care
    }
    bool IsShuttingDown() override { return shuttingDown; }
    Random random{1};
    std::vector<RefPtr<BaseEvent>> sent;
    bool shuttingDown = false;
};

RefPtr<BaseEvent> Make(int32_t player)
{
    RefPtr<BaseEvent> e(new EventTest());
    e->senderPlayerId = player;
    return e;
}

TEST(EventManagerTest, LocalManagerQueuesPostsAndDropsReceived)
{
    RefPtr<BaseEventManager> m(new SinglePlayerEventManager());
    RefPtr<BaseEvent> a = Make(1);
    m->PostEvent(a);
    // A null event is ignored and does not take a place in the queue.
    m->PostEvent(nullptr);
    EXPECT_EQ(m->GetQueuedCount(), 1);
    EXPECT_EQ(m->Front().Get(), a.Get());
    EXPECT_EQ(a->GetRefCount(), 2);  // ours and the queue's

    RefPtr<BaseEvent> received = Make(2);
    m->ReceiveEvent(received);
    EXPECT_EQ(m->GetQueuedCount(), 1);
    // Dropped also means no reference was kept.
    EXPECT_EQ(received->GetRefCount(), 1);

    m->QueueEvent(Make(3));
    ASSERT_EQ(m->GetQueuedCount(), 2);
    EXPECT_EQ(m->PopFront().Get(), a.Get());
    // The pointer PopFront returned is already gone, so only the test's reference is left.
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(m->PopFront()->senderPlayerId, 3);
    EXPECT_TRUE(m->CopyQueue().empty());
}

TEST(EventManagerTest, OnlineManagerSendsPostsAndQueuesWhatArrives)
{
    SendingHost host;
    RefPtr<BaseEventManager> m(new MultiPlayerEventManager());
    RefPtr<BaseEvent> mine = Make(0);
    m->PostEvent(mine);
    EXPECT_TRUE(m->IsEmpty());
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].Get(), mine.Get());

    for (int i = 1; i <= 3; ++i) m->ReceiveEvent(Make(i));
    m->ReceiveEvent(nullptr);
    m->QueueEvent(Make(4));
    // The copy is a snapshot: the queue still holds its four events afterwards.
    const std::vector<RefPtr<BaseEvent>> copy = m->CopyQueue();
    ASSERT_EQ(copy.size(), 4u);
    EXPECT_EQ(m->GetQueuedCount(), 4);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(m->Front()->senderPlayerId, i);
        EXPECT_EQ(m->PopFront()->senderPlayerId, i);
    }
}

TEST(EventManagerTest, OnlineManagerWithoutAGameSendsNothing)
{
    RefPtr<BaseEventManager> m(new MultiPlayerEventManager());
    m->PostEvent(Make(0));
    EXPECT_TRUE(m->IsEmpty());

    // A game that is shutting down counts as no game.
    SendingHost host;
    host.shuttingDown = true;
    // The host is still registered, but GetGameHost hides it during shutdown.
    EXPECT_EQ(GetGameHost(), nullptr);
    m->PostEvent(Make(0));
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(m->IsEmpty());
}

TEST(EventManagerTest, DestroyingTheManagerReleasesQueuedEvents)
{
    RefPtr<BaseEvent> e = Make(1);
    {
        RefPtr<BaseEventManager> m(new SinglePlayerEventManager());
        m->PostEvent(e);
        // The same event may be queued twice, and each entry holds its own reference: 1 + 2 = 3.
        m->PostEvent(e);
        EXPECT_EQ(e->GetRefCount(), 3);
    }
    EXPECT_EQ(e->GetRefCount(), 1);
}

}  // namespace
