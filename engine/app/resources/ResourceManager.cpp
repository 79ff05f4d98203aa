/*
 * Caches resources in groups, each a map from name hash to a counted reference. The getters hash a
 * name, for pictures the resolved path, and pass along a function that builds the resource when it
 * is missing. A picture still held elsewhere when its group is released moves to m_unfiled, from
 * which a later request takes it back into a group. A sweep, meant to be called repeatedly, gives
 * back the pixels of pictures and pages that have gone undrawn.
 */
#include "engine/app/resources/ResourceManager.h"

#include "engine/app/image/ImageLoader.h"
#include "engine/app/image/Psd.h"
#include "engine/app/particles/ResParticleLib.h"
#include "engine/app/render/TexturePages.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResSound.h"
#include "engine/app/resources/ResTexture.h"
#include "engine/app/text/FontLibrary.h"
#include "engine/core/File.h"
#include "engine/core/MissingNames.h"

namespace Vesk {

const char kDefaultResourceGroup[] = "default";
const char kCommonResourceGroup[] = "common";
const char kPermanentFontGroup[] = "permanent_font";

namespace {
ResourceManager* g_resourceManager = nullptr;

// Makes the group current for the scope, then restores the one before.
class GroupSwitch {
public:
    // The old group is read before the body switches to the new one, so these scopes can nest.
    GroupSwitch(ResourceManager& manager, const char* group) : m_manager(manager), m_saved(manager.GetCurrentGroupId())
    {
        m_manager.SetCurrentGroup(group);
    }
    ~GroupSwitch() { m_manager.SetCurrentGroupId(m_saved); }
    GroupSwitch(const GroupSwitch&) = delete;
    GroupSwitch& operator=(const GroupSwitch&) = delete;

private:
    ResourceManager& m_manager;
    uint32_t m_saved;
};
}  // namespace

ResourceManager* GetResourceManager() { return g_resourceManager; }
void SetResourceManager(ResourceManager* manager) { g_resourceManager = manager; }

Resource::~Resource() = default;

// Two acquires and one release take a counted resource through 1, 2, 1 and keep its dependencies;
// an uncounted one goes 1, 1, 0 and drops them.
void Resource::Acquire()
{
    if (acquireCount == 0) AcquireDependencies();
    acquireCount = countedAcquire ? acquireCount + 1 : 1;
}

void Resource::Release()
{
    if (acquireCount == 1) ReleaseDependencies();
    acquireCount = countedAcquire ? acquireCount - 1 : 0;
}

// The page index is only named here; Pages() reads it on first use, so another path can be set
// before then at no cost.
ResourceManager::ResourceManager()
    : m_currentGroup(HashName(kDefaultResourceGroup)), m_pages(new TexturePages), m_pageIndex("pages/index.txt")
{
    InitFontLibrary();
}

void ResourceManager::SetTexturePageIndex(const char* path)
{
    m_pageIndex = path ? path : "";
    m_pages->Clear();
    // Makes the next Pages() call read the new index.
    m_pagesRead = false;
}

ResourceManager::~ResourceManager()
{
    // Open faces keep the library until their fonts go with the groups.
    ShutdownFontLibrary();
    ReleaseAll();
    // Each global is cleared only while it still points here, since another manager may have been
    // installed in the meantime.
    if (g_resourceManager == this) g_resourceManager = nullptr;
    if (GetTextureRegistry() == this) SetTextureRegistry(nullptr);
    if (GetTextResources() == this) SetTextResources(nullptr);
}

void ResourceManager::ReleaseAll()
{
    // Resources may release others while they go; take the map out first.
    std::map<uint32_t, Group> groups;
    groups.swap(m_groups);
    groups.clear();
    m_unfiled.clear();
}

uint32_t ResourceManager::HashName(const char* name) { return String::HashText(name, 5381); }

void ResourceManager::Add(Resource* resource)
{
    if (resource) AddWithHash(resource, HashName(resource->GetName()));
}

// Replaces what the current group holds under the hash, and creates the group if it does not exist
// yet. Resources filed under the same hash in other groups stay.
void ResourceManager::AddWithHash(Resource* resource, uint32_t hash)
{
    if (!resource) return;
    RefPtr<Resource> keep(resource);
    RefPtr<Resource> previous;
    RefPtr<Resource>& slot = m_groups[m_currentGroup][hash];
    previous = std::move(slot);
    slot = keep;
    // previous goes last, after the map is consistent again.
}

// The current group wins over the others, which are searched in the order of their hashes, not of
// their age. The caller gets a bare pointer and must take a reference to keep the resource.
Resource* ResourceManager::Find(uint32_t hash) const
{
    auto current = m_groups.find(m_currentGroup);
    if (current != m_groups.end()) {
        auto it = current->second.find(hash);
        if (it != current->second.end()) return it->second.Get();
    }
    for (const auto& [groupHash, group] : m_groups) {
        if (groupHash == m_currentGroup) continue;
        auto it = group.find(hash);
        if (it != group.end()) return it->second.Get();
    }
    return nullptr;
}

const ResourceManager::Group* ResourceManager::GetGroup(uint32_t hash) const
{
    auto it = m_groups.find(hash);
    return it == m_groups.end() ? nullptr : &it->second;
}

void ResourceManager::ReleaseGroupId(uint32_t hash)
{
    auto it = m_groups.find(hash);
    if (it == m_groups.end()) return;
    // The group leaves the map before its resources are destroyed, so one that calls back into the
    // manager as it goes no longer finds the group.
    Group dropped;
    dropped.swap(it->second);
    m_groups.erase(it);
    DropUnheldPictures();
    // A picture a view still holds stays known: it gives back its pixels
    // when no longer drawn, and is not decoded twice when asked for again.
    for (const auto& [name, resource] : dropped)
        if (const auto* picture = dynamic_cast<const ResTexture*>(resource.Get()))
            if (Texture* texture = picture->GetTexture(); texture && texture->GetRefCount() > 1)
                m_unfiled[name] = texture;
    // Only now do the resources go: m_unfiled already has its own references to the pictures noted
    // above, so those outlive them.
    dropped.clear();
}

// With the fallback on, a missing prefixed file is looked for at the other resolution: the bare
// name in low resolution, else under sd/, so ui/a.png is tried as sd/ui/a.png. When that is
// missing too, the prefixed path is returned.
String ResourceManager::ResolvePath(const char* name) const
{
    String path = String(GetTexturePrefix()) + String(name ? name : "");
    if (m_fallback && !File::Exists(path.CStr())) {
        String other = m_lowResolution ? String(name ? name : "") : String("sd/") + String(name ? name : "");
        if (File::Exists(other.CStr())) return other;
    }
    return path;
}

Font* ResourceManager::GetFont(const char* name)
{
    if (!name) return nullptr;
    ResFont* font = nullptr;
    // The # is taken off before hashing, so the hash matches the plain name under which a FreeType
    // font is filed.
    if (name[0] == '#') {
        const char* rest = name + 1;
        font = FindOrCreate<ResFont>(HashName(rest), [&]() -> ResFont* {
            return m_fontCreators.freeType ? m_fontCreators.freeType(rest) : nullptr;
        });
    } else {
        font = FindOrCreate<ResFont>(HashName(name), [&]() -> ResFont* {
            return m_fontCreators.bitmap ? m_fontCreators.bitmap(name) : nullptr;
        });
    }
    return font ? font->GetFont() : nullptr;
}

Font* ResourceManager::GetMarkupFont(const char* name)
{
    // The permanent group is current for this call only; the caller's own group is back on return.
    GroupSwitch fonts(*this, kPermanentFontGroup);
    return GetFont(name);
}

Texture* ResourceManager::GetMarkupImage(const char* name)
{
    GroupSwitch images(*this, kDefaultResourceGroup);
    return GetTexture(name, true);
}

Texture* ResourceManager::GetTexture(const char* name, bool premultiply)
{
    if (!name) return nullptr;
    const String path = ResolvePath(name);
    // This check of the disk comes last, so it is made only when the other tests pass. It looks at
    // the resolved path, but the name is noted as the caller gave it.
    if (MissingNames::IsRecording() && !File::IsUrl(path.CStr(), path.Length()) &&
        MissingNames::FirstAsk("image", path.CStr()) && !File::Exists(path.CStr()))
        MissingNames::Note("image", name);
    const uint32_t hash = HashName(path.CStr());
    // A missing picture is sought in three places in turn: among those still held past their
    // group, on a texture page, and last in its own file. Pages are asked only for premultiplied
    // pictures, because their regions are premultiplied.
    ResTexture* texture = FindOrCreate<ResTexture>(hash, [&] {
        if (auto unfiled = m_unfiled.find(hash); unfiled != m_unfiled.end()) {
            // The reference is moved out before the entry is erased, so the texture survives until
            // the new resource holds it.
            RefPtr<Texture> held = std::move(unfiled->second);
            m_unfiled.erase(unfiled);
            return new ResTexture(held.Get(), path.CStr());
        }
        if (premultiply)
            if (RefPtr<Texture> region = Pages().FindRegion(path.CStr())) return new ResTexture(region.Get(), path.CStr());
        return new ResTexture(path.CStr(), premultiply);
    });
    return texture ? texture->GetTexture() : nullptr;
}

RefPtr<Texture> ResourceManager::MakeOwnTexture(const char* name, bool premultiply, float shownWidth)
{
    if (!name) return nullptr;
    const String path = ResolvePath(name);
    // Web addresses and packed pictures share the cached texture instead of getting their own.
    // FindRegion is asked rather than Contains, so a picture whose page does not load still gets a
    // texture from its file.
    if (File::IsUrl(path.CStr(), path.Length()) || (premultiply && Pages().FindRegion(path.CStr())))
        return GetTexture(name, premultiply);
    RefPtr<Texture> texture(new Texture(path.CStr()));
    // A file's size is read once: views make their own pictures of it again
    // as they are drawn larger or smaller, within a frame's drawing.
    const uint32_t hash = HashName(path.CStr());
    auto size = m_fileSizes.find(hash);
    if (size == m_fileSizes.end()) {
        // One that cannot be read now is not noted: it may be there later.
        ImageLoader header;
        if (header.Open(path.CStr(), 1) && header.GetWidth() > 0 && header.GetHeight() > 0)
            size = m_fileSizes.emplace(hash, std::make_pair(header.GetWidth(), header.GetHeight())).first;
    }
    // Zero means the size is unknown and leaves the scale unset. A file 400 pixels wide shown at a
    // width of 100 gets the scale 0.25.
    const int32_t width = size == m_fileSizes.end() ? 0 : size->second.first;
    const int32_t height = size == m_fileSizes.end() ? 0 : size->second.second;
    // Its scale is set before anything is decoded: while pictures are decoded
    // in the background, asking for its size starts the decode.
    if (shownWidth > 0 && width > 0) texture->SetShownScale(shownWidth / float(width));
    texture->RequestSize(premultiply, width, height);
    texture->SetGivenBackWhenUndrawn(true);
    return texture;
}

void ResourceManager::DropUnheldPictures()
{
    // A count of 1 means that this map is the only holder left.
    std::erase_if(m_unfiled, [](const auto& entry) { return entry.second->GetRefCount() == 1; });
}

int ResourceManager::ReleaseUndrawnPictures(uint32_t frames, bool atOnce)
{
    constexpr uint32_t kSweepFrames = 30;
    const uint32_t now = Texture::GetFrameCount();
    // The unsigned difference stays right when the frame counter wraps: from 0xFFFFFFF0 to 5 it is
    // 21, still too soon for a sweep every 30 frames.
    if (!atOnce && now - m_lastSweep < kSweepFrames) return 0;
    m_lastSweep = now;
    int released = 0;
    for (const auto& [groupHash, group] : m_groups)
        for (const auto& [hash, resource] : group)
            if (const auto* picture = dynamic_cast<const ResTexture*>(resource.Get()))
                if (Texture* texture = picture->GetTexture(); texture && texture->FramesSinceDrawn() >= frames)
                    released += texture->ReleasePixels() ? 1 : 0;
    // Pictures nobody else holds are freed whole first, and are not counted in the result; the
    // loop below then meets only those still in use.
    DropUnheldPictures();
    for (const auto& [name, texture] : m_unfiled)
        if (texture->FramesSinceDrawn() >= frames) released += texture->ReleasePixels() ? 1 : 0;
    // A face on a board nobody looks at holds its own pictures undrawn.
    released += Texture::ReleaseUndrawnOwnPictures(frames);
    // The texture pages, drawn through their pictures' regions.
    if (m_pages) released += m_pages->ReleaseUndrawnPages(frames);
    if (released > 0) Texture::ReturnFreedMemory();
    return released;
}

TexturePages& ResourceManager::Pages()
{
    if (!m_pagesRead) {
        // Set before loading, so an index that does not open is not tried again at each request,
        // only after SetTexturePageIndex.
        m_pagesRead = true;
        if (!m_pageIndex.IsEmpty()) m_pages->Load(m_pageIndex.CStr());
    }
    return *m_pages;
}

Texture* ResourceManager::FindPackedTexture(const char* name)
{
    // The index is asked with the resolved path, while GetTexture is given the plain name because
    // it resolves it itself.
    if (!name || !Pages().Contains(ResolvePath(name).CStr())) return nullptr;
    return GetTexture(name, true);
}

// The name is hashed as given: a picture made by GetTexture is found under its resolved path, an
// atlas region under its plain name.
Texture* ResourceManager::FindTexture(const char* name) const
{
    if (auto* texture = dynamic_cast<ResTexture*>(Find(name))) return texture->GetTexture();
    // One a view still holds past its group is the same picture: not a second copy.
    if (!name) return nullptr;
    auto unfiled = m_unfiled.find(HashName(name));
    return unfiled == m_unfiled.end() ? nullptr : unfiled->second.Get();
}

void ResourceManager::AddTexture(Texture* texture, const char* name)
{
    if (texture && name) Add(CreateResTexture(texture, name));
}

ResPSD* ResourceManager::GetPSD(const char* name)
{
    if (!name) return nullptr;
    // Hashed as given, like the names of sounds, fonts and particle libraries; no resolution
    // prefix is applied.
    return FindOrCreate<ResPSD>(HashName(name), [&] { return ResPSD::Create(name, this); });
}

ResSound* ResourceManager::GetSound(const char* name, bool fromFile)
{
    if (!name) return nullptr;
    if (MissingNames::IsRecording() && MissingNames::FirstAsk("sound", name) && !File::Exists(name))
        MissingNames::Note("sound", name);
    // The flag fromFile matters only when the sound is made; one already cached under the name
    // keeps the way of loading it was made with.
    return FindOrCreate<ResSound>(HashName(name), [&] { return new ResSound(name, fromFile); });
}

ResParticleLib* ResourceManager::GetParticleLib(const char* name)
{
    if (!name) return nullptr;
    return FindOrCreate<ResParticleLib>(HashName(name), [&] { return new ResParticleLib(name); });
}

}  // namespace Vesk
