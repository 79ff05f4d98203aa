/*
 * Checks how providers pass events to their listeners: in the order of registration, once per
 * listener, and with a default event when none is given. Registration ties the two sides together,
 * since a listener holds a counted reference to its provider and leaves the provider's list when
 * it is destroyed. Received events are recorded as text in g_log, which all tests share, so a test
 * that reads the log clears it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DataProvider.h"

namespace {

using namespace Vesk;

std::string g_log;

class Provider : public DataProvider {
public:
    explicit Provider(std::string name) : m_name(std::move(name)) {}
    // Counts calls of the hook, which shows whether an AddListener call really added something.
    void OnListenerAdded(DataListener*) override { ++added; }
    RefPtr<DataEvent> GetDefaultEvent() override { return defaultEvent; }
    int added = 0;
    RefPtr<DataEvent> defaultEvent;
    std::string m_name;
};

class Listener : public DataListener {
public:
    explicit Listener(std::string name) : m_name(std::move(name)) {}
    void OnDataEvent(RefPtr<DataEvent> event, DataProvider* provider) override
    {
        // The downcast holds because every provider a Listener is registered with in these tests
        // is a Provider.
        g_log += m_name + "<" + static_cast<Provider*>(provider)->m_name + " ";
        last = event;
    }
    std::string m_name;
    RefPtr<DataEvent> last;
};

TEST(DataProviderTest, RegistrationIsIdempotentAndOrdered)
{
    g_log.clear();
    RefPtr<Provider> p(new Provider("p"));
    Listener a("a"), b("b");
    p->AddListener(&a);
    p->AddListener(&b);
    // Adding the same listener again has no effect: no second hook call, no second entry and no
    // extra reference.
    p->AddListener(&a);
    EXPECT_EQ(p->added, 2);
    EXPECT_EQ(p->GetListeners().size(), 2u);
    EXPECT_EQ(a.GetProviders().size(), 1u);
    EXPECT_EQ(p->GetRefCount(), 3);  // ours and one per listener

    RefPtr<DataEvent> e(new DataEvent());
    p->Notify(e);
    EXPECT_EQ(g_log, "a<p b<p ");
    EXPECT_EQ(a.last.Get(), e.Get());
}

TEST(DataProviderTest, NullEventUsesTheDefaultOrSendsNothing)
{
    g_log.clear();
    RefPtr<Provider> p(new Provider("p"));
    Listener a("a");
    p->AddListener(&a);
    // With neither an event nor a default, nothing is sent and the log stays empty.
    p->Notify();
    EXPECT_EQ(g_log, "");
    p->defaultEvent = new DataEvent();
    p->Notify(nullptr);
    EXPECT_EQ(g_log, "a<p ");
    EXPECT_EQ(a.last.Get(), p->defaultEvent.Get());
}

TEST(DataProviderTest, DestroyedListenerLeavesEveryProvider)
{
    g_log.clear();
    RefPtr<Provider> p(new Provider("p")), q(new Provider("q"));
    Listener first("1"), last("3");
    p->AddListener(&first);
    q->AddListener(&first);
    {
        Listener middle("2");
        p->AddListener(&middle);
        q->AddListener(&middle);
        // last is added after middle, so destroying middle takes an entry from between two others,
        // and the remaining order can be checked.
        p->AddListener(&last);
        q->AddListener(&last);
        p->Notify(new DataEvent());
        q->Notify(new DataEvent());
        EXPECT_EQ(g_log, "1<p 2<p 3<p 1<q 2<q 3<q ");
        // The four references are p itself and one for each of the three listeners; the end of the
        // block gives up one of them.
        EXPECT_EQ(p->GetRefCount(), 4);
    }
    g_log.clear();
    p->Notify(new DataEvent());
    q->Notify(new DataEvent());
    EXPECT_EQ(g_log, "1<p 3<p 1<q 3<q ");
    EXPECT_EQ(p->GetRefCount(), 3);
}

TEST(DataProviderTest, ListenerKeepsItsProviderAlive)
{
    DataProvider* raw = nullptr;
    auto listener = std::make_unique<Listener>("a");
    {
        RefPtr<Provider> p(new Provider("p"));
        raw = p.Get();
        p->AddListener(listener.get());
    }
    // p is gone, so the one remaining reference is the listener's. After the reset below, raw must
    // not be used.
    EXPECT_EQ(raw->GetRefCount(), 1);
    listener.reset();  // releases the provider; nothing left to leak or touch
}

class Registrar : public DataListener {
public:
    Registrar(DataProvider* p, DataListener* late) : m_p(p), m_late(late) {}
    void OnDataEvent(RefPtr<DataEvent>, DataProvider*) override
    {
        g_log += "r ";
        // The call runs while the provider is still sending, so the list of listeners grows during
        // the loop over it. It is repeated on every event, and from the second time on it changes
        // nothing.
        m_p->AddListener(m_late);
    }
    DataProvider* m_p;
    DataListener* m_late;
};

TEST(DataProviderTest, ListenerAddedWhileSendingWaitsForTheNextEvent)
{
    g_log.clear();
    RefPtr<Provider> p(new Provider("p"));
    Listener late("late");
    Registrar r(p, &late);
    p->AddListener(&r);
    p->Notify(new DataEvent());
    EXPECT_EQ(g_log, "r ");
    p->Notify(new DataEvent());
    // The second event reaches late exactly once and after r, in the order in which they were
    // added.
    EXPECT_EQ(g_log, "r r late<p ");
}

TEST(DataProviderTest, TypeNames)
{
    RefPtr<DataEvent> e(new DataEvent());
    EXPECT_TRUE(e->IsKindOf(kDataEventTypeName));
    EXPECT_FALSE(e->IsKindOf(kDataProviderTypeName));
    RefPtr<Provider> p(new Provider("p"));
    // Provider sets no type name of its own, so it reports the name of its base class.
    EXPECT_EQ(p->GetTypeName(), kDataProviderTypeName);
    EXPECT_TRUE(p->IsKindOf(kDataProviderTypeName));
}

}  // namespace
