#pragma once
// Pictures packed on texture pages at build time (tools/pagepack). The index
// names for each packed picture its page and the rectangle it lies in, one
// line a picture: "<name> <page> <x> <y> <width> <height>". A picture found
// there is handed out as a region of its page's texture, so that pictures of
// one page batch into one draw call. A page is decoded when the first of its
// pictures is asked for and lives as long as any region of it.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

class Texture;

class TexturePages {
public:
    TexturePages();
    ~TexturePages();
    TexturePages(const TexturePages&) = delete;
    TexturePages& operator=(const TexturePages&) = delete;

    // Replaces the index by the file's; false (and an empty index) when it
    // does not open. Lines that cannot be read are skipped and reported on
    // the error output.
    bool Load(const char* indexPath);
    void Clear();
    size_t GetPictureCount() const { return m_pictures.size(); }

    // The named picture (case-insensitive, as the resource cache files
    // names) as a region of its page, premultiplied, which draws from the
    // picture's own file where its page cannot serve (see
    // Texture::GetOwnTexture). Null when the picture is on no page, its page
    // does not load or the rectangle is not inside the page.
    RefPtr<Texture> FindRegion(const char* name);
    // True when the index names the picture (nothing is loaded).
    bool Contains(const char* name) const;
    // The pages none of whose pictures was drawn for that many frames give
    // back their pixels (decoded again when one is drawn); how many did.
    int ReleaseUndrawnPages(uint32_t frames);

private:
    struct Picture {
        uint32_t page;
        int32_t x, y, width, height;
    };
    std::unordered_map<uint32_t, Picture> m_pictures;  // by the hash of the name
    std::vector<String> m_pageNames;
    // The pages alive now by number; a page clears its entry as it goes
    // (shared, since a page may outlive the index).
    std::shared_ptr<std::vector<Texture*>> m_live;
};

}  // namespace Vesk
