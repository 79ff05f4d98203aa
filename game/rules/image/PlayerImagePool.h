#pragma once
// A free list of released player images, so the opponents' search reuses
// images instead of freeing and allocating them again. Images put into the
// pool are owned by it (one reference each) until taken out.
#include <vector>

#include "game/rules/image/PlayerImage.h"

namespace Zov {

class PlayerImagePool {
public:
    PlayerImagePool() = default;
    PlayerImagePool(const PlayerImagePool&) = delete;
    PlayerImagePool& operator=(const PlayerImagePool&) = delete;
    ~PlayerImagePool() { Clear(); }

    // Keeps the image for reuse (takes one reference)
    void Put(PlayerImage* image)
    {
        if (!image) return;
        image->AddRef();
        m_free.push_back(image);
    }
    // The first free image with the pool's reference handed to the caller, or none
    PlayerImage* TakeFirst()
    {
        if (m_free.empty()) return nullptr;
        PlayerImage* image = m_free.back();
        m_free.pop_back();
        return image;
    }
    bool IsEmpty() const { return m_free.empty(); }
    int GetSize() const { return (int)m_free.size(); }
    void Clear()
    {
        for (PlayerImage* image : m_free) Vesk::Release(image);
        m_free.clear();
    }

private:
    std::vector<PlayerImage*> m_free;
};

}  // namespace Zov
