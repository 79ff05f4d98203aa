#pragma once
// Intrusive reference counting and soft (weak) links. Not thread-safe:
// counted objects and soft handles live on the main thread only.
#include <cstdint>
#include <utility>

namespace Vesk {

// Base of every counted object. Deriving classes have a virtual destructor;
// the release that brings the count to zero destroys the object through it.
class RefCount {
public:
    RefCount() = default;
    // A copy is a new object: it starts with no holders.
    RefCount(const RefCount&) : m_refCount(0) {}
    RefCount& operator=(const RefCount&) { return *this; }

    void AddRef() { ++m_refCount; }
    int32_t GetRefCount() const { return m_refCount; }

    // Drops one reference; answers true when it was the last one, in which
    // case the caller destroys the object (see Vesk::Release).
    bool DropRef() { return --m_refCount == 0; }

private:
    int32_t m_refCount = 0;
};

template <class T>
inline void AddRef(T* object)
{
    if (object) object->AddRef();
}

// Releases one reference; the last one deletes the object through its
// virtual destructor.
template <class T>
inline void Release(T* object)
{
    if (object && object->DropRef()) delete object;
}

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : m_ptr(object) { Vesk::AddRef(m_ptr); }
    RefPtr(const RefPtr& other) : m_ptr(other.m_ptr) { Vesk::AddRef(m_ptr); }
    RefPtr(RefPtr&& other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& other) : m_ptr(other.Get()) { Vesk::AddRef(m_ptr); }
    ~RefPtr() { Reset(); }

    RefPtr& operator=(const RefPtr& other) { Assign(other.m_ptr); return *this; }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = m_ptr;
            m_ptr = other.m_ptr;
            other.m_ptr = nullptr;
            Vesk::Release(old);
        }
        return *this;
    }
    RefPtr& operator=(T* object) { Assign(object); return *this; }

    // New object first, then the old one, so re-assigning the held object is safe.
    void Assign(T* object)
    {
        Vesk::AddRef(object);
        T* old = m_ptr;
        m_ptr = object;
        Vesk::Release(old);
    }
    void Assign(const RefPtr& other) { Assign(other.m_ptr); }

    void Reset()
    {
        T* old = m_ptr;
        m_ptr = nullptr;
        Vesk::Release(old);
    }

    T* Get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    operator T*() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

private:
    T* m_ptr = nullptr;
};

class RemoveSoftLinks;

// Record shared by an object and every soft handle to it.
struct SoftLink {
    int32_t count = 0;
    RemoveSoftLinks* target = nullptr;
};

inline void ReleaseSoftLink(SoftLink* link)
{
    if (link && --link->count == 0) delete link;
}

// Base of objects that soft handles may point to. Its destructor orphans
// the shared record so every handle then reads null.
class RemoveSoftLinks {
public:
    RemoveSoftLinks() = default;
    // A copy is another object with its own (not yet created) record.
    RemoveSoftLinks(const RemoveSoftLinks&) {}
    RemoveSoftLinks& operator=(const RemoveSoftLinks&) { return *this; }
    ~RemoveSoftLinks()
    {
        if (m_softLink) {
            m_softLink->target = nullptr;
            ReleaseSoftLink(m_softLink);
            m_softLink = nullptr;
        }
    }

    SoftLink* GetSoftLink() const { return m_softLink; }

    // Answers the object's record, creating it (held once by the object) when missing.
    SoftLink* AcquireSoftLink()
    {
        if (!m_softLink) {
            m_softLink = new SoftLink;
            m_softLink->count = 1;
            m_softLink->target = this;
        }
        return m_softLink;
    }

private:
    SoftLink* m_softLink = nullptr;
};

template <class T>
class SoftRef {
public:
    SoftRef() = default;
    SoftRef(std::nullptr_t) {}
    SoftRef(T* object) { Assign(object); }
    SoftRef(const SoftRef& other) : m_link(other.m_link)
    {
        if (m_link) ++m_link->count;
    }
    SoftRef(SoftRef&& other) noexcept : m_link(other.m_link) { other.m_link = nullptr; }
    ~SoftRef() { Reset(); }

    SoftRef& operator=(const SoftRef& other)
    {
        if (other.m_link) ++other.m_link->count;
        SoftLink* old = m_link;
        m_link = other.m_link;
        ReleaseSoftLink(old);
        return *this;
    }
    SoftRef& operator=(SoftRef&& other) noexcept
    {
        if (this != &other) {
            SoftLink* old = m_link;
            m_link = other.m_link;
            other.m_link = nullptr;
            ReleaseSoftLink(old);
        }
        return *this;
    }
    SoftRef& operator=(T* object) { Assign(object); return *this; }

    void Assign(T* object)
    {
        SoftLink* link = nullptr;
        if (object) {
            link = static_cast<RemoveSoftLinks*>(object)->AcquireSoftLink();
            ++link->count;
        }
        SoftLink* old = m_link;
        m_link = link;
        ReleaseSoftLink(old);
    }

    void Reset()
    {
        SoftLink* old = m_link;
        m_link = nullptr;
        ReleaseSoftLink(old);
    }

    // The object, or null once it has been destroyed. Read it each time it is needed.
    T* Get() const
    {
        if (!m_link || !m_link->target) return nullptr;
        return static_cast<T*>(m_link->target);
    }
    T* operator->() const { return Get(); }
    operator T*() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    SoftLink* GetLink() const { return m_link; }

private:
    SoftLink* m_link = nullptr;
};

}  // namespace Vesk
