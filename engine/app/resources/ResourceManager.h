#pragma once
// The one cache of shared resources. Each resource is filed by the hash of
// its name (case-insensitive, seed 5381) under the group that was current
// when it was created; whole groups are released at once ("default" when a
// scene leaves, "common" and "permanent_font" live on). It is also what fonts
// and rich text ask of the cache, and it keeps the FreeType library running
// while it lives.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/app/app/EngineServices.h"
#include "engine/app/render/TextureRegistry.h"
#include "engine/app/resources/Resource.h"
#include "engine/app/text/TextResources.h"
#include "engine/core/String.h"

namespace Vesk {

class Font;
class ResPSD;
class ResSound;
class Texture;
class ResParticleLib;
class TexturePages;

extern const char kDefaultResourceGroup[];     // "default"
extern const char kCommonResourceGroup[];      // "common"
extern const char kPermanentFontGroup[];       // "permanent_font"

class ResourceManager : public ResourceService, public TextureRegistry, public TextResources {
public:
    using Group = std::map<uint32_t, RefPtr<Resource>>;

    // How font resources are made; the font module installs these.
    struct FontCreators {
        ResFont* (*bitmap)(const char* descriptor) = nullptr;
        ResFont* (*freeType)(const char* name) = nullptr;  // empty, no distance field
    };

    ResourceManager();
    ~ResourceManager() override;
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    static uint32_t HashName(const char* name);

    // Files under the hash of the resource's name in the current group.
    void Add(Resource* resource);
    // Takes a reference; a resource filed under that hash in the current
    // group before is released.
    void AddWithHash(Resource* resource, uint32_t hash);
    // The current group first, then the others by ascending group hash.
    Resource* Find(uint32_t hash) const;
    Resource* Find(const char* name) const { return Find(HashName(name)); }

    // "#name" is a FreeType font by the rest of the name; any other name a
    // bitmap-font descriptor. Null when the font cannot be had.
    Font* GetFont(const char* name);
    // The texture of the resolved path; the premultiply flag counts only for
    // the first request. A premultiplied picture packed on a texture page is
    // a region of the page.
    Texture* GetTexture(const char* name, bool premultiply) override;
    // A picture apart from the cache's, not filed (it goes with the last view
    // holding it), for a view that draws it small: it decodes no wider than
    // shownWidth window pixels (Texture::SetShownScale; the view may change
    // that later) and only when first drawn. A picture on a texture page is
    // the page's region, as GetTexture gives it. Not drawn for a while, it
    // gives back its pixels as the filed ones do (ReleaseUndrawnPictures).
    RefPtr<Texture> MakeOwnTexture(const char* name, bool premultiply, float shownWidth);
    // The texture pages' index, read on the first request for a texture
    // ("pages/index.txt"; null: no pages). Textures made before keep theirs.
    void SetTexturePageIndex(const char* path);
    ResSound* GetSound(const char* name, bool fromFile);
    // A layered image; nothing is filed when it cannot be made.
    ResPSD* GetPSD(const char* name);
    ResParticleLib* GetParticleLib(const char* name);

    // The texture path of a name: the resolution prefix, with the other
    // folder tried in fallback mode when the preferred file is missing.
    String ResolvePath(const char* name) const override;
    // --- what atlases and layered images need ---
    bool HasResource(const char* name) const override { return Find(name) != nullptr; }
    Texture* FindTexture(const char* name) const override;
    Texture* FindTexture(const char* name) override
    {
        return static_cast<const ResourceManager*>(this)->FindTexture(name);
    }
    void AddTexture(Texture* texture, const char* name) override;
    Texture* FindPackedTexture(const char* name) override;
    const char* GetTexturePrefix() const { return m_lowResolution ? "sd/" : ""; }

    void SetCurrentGroup(const char* name) override { m_currentGroup = HashName(name); }
    void SetCurrentGroupId(uint32_t hash) { m_currentGroup = hash; }
    uint32_t GetCurrentGroupId() const { return m_currentGroup; }
    // Drops the group's references; nothing when there is no such group.
    // The current group hash is left as it is.
    void ReleaseGroup(const char* name) override { ReleaseGroupId(HashName(name)); }
    void ReleaseGroupId(uint32_t hash);
    // Every group (application shutdown).
    void ReleaseAll() override;
    // The pictures of every group not drawn for that many frames give back
    // their pixels (decoded again when drawn); looked at every 30 frames at
    // most, unless at once. So do the pictures of released groups that views
    // still hold, and the views' own pictures. The number given back.
    int ReleaseUndrawnPictures(uint32_t frames, bool atOnce = false);
    // Pictures of released groups that views still hold (by their names'
    // hashes): asked for again, the same picture is filed anew rather than
    // decoded a second time.
    size_t GetUnfiledPictureCount() const { return m_unfiled.size(); }
    // Lets go of those no view holds any more (the scene that held them went).
    void DropUnheldPictures();
    bool HasGroup(uint32_t hash) const { return m_groups.count(hash) != 0; }
    const Group* GetGroup(uint32_t hash) const;
    // Every group by its hash (the debug windows list them).
    const std::map<uint32_t, Group>& GetGroups() const { return m_groups; }

    void SetFontCreators(const FontCreators& creators) { m_fontCreators = creators; }

    // --- what fonts and rich text need ---
    // Fonts named in mark-up go to "permanent_font", images to "default";
    // the current group is restored.
    Font* GetMarkupFont(const char* name) override;
    Texture* GetMarkupImage(const char* name) override;

    bool IsLowResolution() const override { return m_lowResolution; }
    void SetLowResolution(bool on) { m_lowResolution = on; }
    bool IsFallback() const { return m_fallback; }
    void SetFallback(bool on) { m_fallback = on; }
    // Set and restored by others around text changes and replays; the
    // manager gives it no meaning.
    bool textSwitch = false;

    // The found resource as T, or the one made by create (filed in the
    // current group). A name held by a resource of another kind gives null.
    template <class T, class Create>
    T* FindOrCreate(uint32_t hash, Create create)
    {
        if (Resource* found = Find(hash)) return dynamic_cast<T*>(found);
        T* made = create();
        if (made) AddWithHash(made, hash);
        return made;
    }

private:
    TexturePages& Pages();

    uint32_t m_currentGroup;
    std::map<uint32_t, Group> m_groups;
    bool m_lowResolution = false;
    bool m_fallback = false;
    FontCreators m_fontCreators;
    std::unique_ptr<TexturePages> m_pages;
    String m_pageIndex;
    bool m_pagesRead = false;
    uint32_t m_lastSweep = 0;
    std::map<uint32_t, RefPtr<Texture>> m_unfiled;
    // The sizes of the files MakeOwnTexture read, by their paths' hashes.
    std::map<uint32_t, std::pair<int32_t, int32_t>> m_fileSizes;
};

// The process-wide manager (created by the application object), or null.
ResourceManager* GetResourceManager();
void SetResourceManager(ResourceManager* manager);

// Resources made while it lives join the named group of the process-wide
// manager; the group current before comes back however the scope is left.
class ResourceGroupScope {
public:
    explicit ResourceGroupScope(const char* name) : m_manager(GetResourceManager())
    {
        if (!m_manager) return;
        m_saved = m_manager->GetCurrentGroupId();
        m_manager->SetCurrentGroup(name);
    }
    ~ResourceGroupScope()
    {
        if (m_manager) m_manager->SetCurrentGroupId(m_saved);
    }
    ResourceGroupScope(const ResourceGroupScope&) = delete;
    ResourceGroupScope& operator=(const ResourceGroupScope&) = delete;

private:
    ResourceManager* m_manager;
    uint32_t m_saved = 0;
};

}  // namespace Vesk
