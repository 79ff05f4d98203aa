#pragma once
// Fixed-size pools of records handed out as handles. The search for a free
// slot starts at the running allocation counter, so handle numbers rotate
// instead of reusing the lowest free slot at once.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/s3eDebug.h"

template <typename T, int N>
class s3eHandlePool {
    static_assert(std::is_trivially_copyable_v<T>, "pool records are cleared bytewise");

public:
    static constexpr int kSlots = N;

    T* Allocate() {
        for (int i = 0; i < N; ++i) {
            int slot = (int)((m_counter + (uint32_t)i) % (uint32_t)N);
            if (!m_used[slot]) {
                m_used[slot] = 1;
                ++m_counter;
                return &m_records[slot];
            }
        }
        return nullptr;
    }

    bool Free(T* p) {
        bool valid = IsValid(p);
        S3E_ASSERT_X("S3E_INTERNAL", valid, "IsValid(p)", 0, "attempt to free invalid handle: %p", (void*)p);
        if (!valid) return true;
        int slot = IndexOf(p);
        m_used[slot] = 0;
        std::memset((void*)&m_records[slot], 0, sizeof(T));
        return true;
    }

    bool IsValid(const T* p) const {
        int slot = IndexOf(p);
        return slot >= 0 && m_used[slot];
    }

    // Slot of a record address, -1 when it is not exactly on a record.
    int IndexOf(const T* p) const {
        if (!p) return -1;
        const char* base = reinterpret_cast<const char*>(&m_records[0]);
        const char* q = reinterpret_cast<const char*>(p);
        if (q < base || q >= base + sizeof(m_records)) return -1;
        std::ptrdiff_t off = q - base;
        if (off % (std::ptrdiff_t)sizeof(T) != 0) return -1;
        return (int)(off / (std::ptrdiff_t)sizeof(T));
    }

    // Records handed out as numbers: first + slot.
    T* RecordOfHandle(int32_t handle, int32_t first) {
        if (handle < first || handle >= first + N) return nullptr;
        int slot = handle - first;
        return m_used[slot] ? &m_records[slot] : nullptr;
    }

    bool InUse(int slot) const { return slot >= 0 && slot < N && m_used[slot]; }
    T& At(int slot) { return m_records[slot]; }
    uint32_t Counter() const { return m_counter; }

    // Calls fn on every used record in slot order, then clears the pool.
    template <typename F>
    void CloseAll(F fn) {
        for (int i = 0; i < N; ++i)
            if (m_used[i]) fn(&m_records[i]);
        Reset();
    }

    void Reset() {
        std::memset(m_used, 0, sizeof(m_used));
        std::memset((void*)m_records, 0, sizeof(m_records));
        m_counter = 0;
    }

private:
    uint8_t m_used[N] = {};
    T m_records[N] = {};
    uint32_t m_counter = 0;
};
