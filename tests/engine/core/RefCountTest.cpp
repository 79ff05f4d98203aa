/*
 * Tests the lifetime rules of counted objects and their handles. RefPtr handles own the object,
 * and releasing the last one destroys it. SoftRef handles do not keep it alive; they share one
 * small counted record that reads null once the object is gone. Tracked bumps a counter in its
 * destructor, so each test can see exactly when destruction happens.
 */
#include "engine/core/RefCount.h"

#include <gtest/gtest.h>

namespace {

struct Tracked : Vesk::RefCount, Vesk::RemoveSoftLinks {
    explicit Tracked(int* destroyed) : m_destroyed(destroyed) {}
    virtual ~Tracked() { ++*m_destroyed; }
    // Points into the test's own frame, so the count can still be read after the object is gone.
    int* m_destroyed;
};

TEST(RefCountTest, LastHandleDestroysAndSelfAssignKeepsAlive)
{
    int destroyed = 0;
    auto* obj = new Tracked(&destroyed);
    // A new object starts unowned at 0; the first handle makes it 1.
    EXPECT_EQ(obj->GetRefCount(), 0);
    Vesk::RefPtr<Tracked> p(obj);
    EXPECT_EQ(obj->GetRefCount(), 1);
    // Releasing the old object before counting the new one would drop the count to 0 and destroy
    // it in mid-assignment.
    p.Assign(obj);  // sole holder re-assigning its own object
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(obj->GetRefCount(), 1);
    const Vesk::RefPtr<Tracked>& self = p;
    p = self;
    EXPECT_EQ(destroyed, 0);
    {
        Vesk::RefPtr<Tracked> q = p;
        EXPECT_EQ(obj->GetRefCount(), 2);
    }
    EXPECT_EQ(obj->GetRefCount(), 1);
    p.Reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(p.Get(), nullptr);
}

TEST(RefCountTest, SoftHandlesShareOneRecordAndReadNullAfterDestruction)
{
    int destroyed = 0;
    auto* obj = new Tracked(&destroyed);
    Vesk::SoftRef<Tracked> a;
    Vesk::SoftRef<Tracked> b;
    a.Assign(obj);
    b.Assign(obj);
    Vesk::SoftLink* link = a.GetLink();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link, b.GetLink());
    // Two handles plus the object itself, which holds a share of the record while it lives.
    EXPECT_EQ(link->count, 3);
    EXPECT_EQ(a.Get(), obj);
    {
        // The soft handles added nothing to the object's own count, so this single owner destroys
        // it at the end of the block.
        Vesk::RefPtr<Tracked> owner(obj);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(b.Get(), nullptr);
    // The object gave up its share but the handles keep the record alive, so the raw link pointer
    // is still valid here.
    EXPECT_EQ(link->count, 2);
    // Copying a handle to a dead object still shares the record.
    Vesk::SoftRef<Tracked> c = a;
    EXPECT_EQ(link->count, 3);
    c.Reset();
    a.Assign(nullptr);
    EXPECT_EQ(a.GetLink(), nullptr);
    EXPECT_EQ(link->count, 1);
    b.Reset();  // frees the record (checked by the sanitiser builds)
}

TEST(RefCountTest, ReassigningASoftHandleReleasesTheFirstRecord)
{
    int destroyed = 0;
    Vesk::RefPtr<Tracked> first(new Tracked(&destroyed));
    Vesk::RefPtr<Tracked> second(new Tracked(&destroyed));
    Vesk::SoftRef<Tracked> h(first.Get());
    Vesk::SoftLink* firstLink = h.GetLink();
    EXPECT_EQ(firstLink->count, 2);
    // The handle has to drop its share of the old record when it moves on, or that record would
    // never be freed.
    h = second.Get();
    EXPECT_EQ(firstLink->count, 1);  // only the first object holds it now
    EXPECT_EQ(h.Get(), second.Get());
    first.Reset();
    second.Reset();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(h.Get(), nullptr);
}

}  // namespace
