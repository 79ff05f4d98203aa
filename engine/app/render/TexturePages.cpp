/*
 * Looks up packed pictures by name and hands each out as a region of its page's texture. Load
 * fills two tables, pictures by name hash and page names by number, and FindRegion makes a page on
 * first need. The list of living pages holds bare pointers that own nothing: regions keep a page
 * alive, and the page blanks its own entry when it is destroyed.
 */
#include "engine/app/render/TexturePages.h"

#include <cstdio>
#include <cstring>

#include "engine/app/render/Texture.h"
#include "platform/s3eFile.h"

namespace Vesk {

namespace {

constexpr int kLineBuffer = 512;

uint32_t HashName(const char* name) { return String::HashText(name, 5381); }

// A page's texture; it tells the index when it goes.
class PageTexture final : public Texture {
public:
    PageTexture(const char* path, std::shared_ptr<std::vector<Texture*>> live, size_t number)
        : Texture(path), m_live(std::move(live)), m_number(number)
    {
    }
    ~PageTexture() override
    {
        // A page that failed to load was never entered, and its number may by now belong to
        // another page object, so only an entry that points at this one is blanked.
        if (m_number < m_live->size() && (*m_live)[m_number] == this) (*m_live)[m_number] = nullptr;
    }

private:
    std::shared_ptr<std::vector<Texture*>> m_live;
    size_t m_number;
};

}  // namespace

TexturePages::TexturePages() : m_live(std::make_shared<std::vector<Texture*>>()) {}

TexturePages::~TexturePages() = default;

void TexturePages::Clear()
{
    m_pictures.clear();
    m_pageNames.clear();
    // Pages still alive keep their regions working; they are no longer found.
    m_live = std::make_shared<std::vector<Texture*>>();
}

bool TexturePages::Load(const char* indexPath)
{
    Clear();
    s3eFileHandle file = indexPath ? s3eFileOpen(indexPath, "r") : 0;
    if (!file) return false;
    // Pages are numbered in order of first mention: lines naming pages a, b, a give the numbers 0,
    // 1, 0, since a repeated page keeps the number it has.
    std::unordered_map<uint32_t, uint32_t> pageNumbers;
    char buffer[kLineBuffer];
    int lineNumber = 0;
    while (s3eFileReadString(buffer, sizeof buffer, file)) {
        ++lineNumber;
        if (buffer[0] == '#' || buffer[0] == '\n' || buffer[0] == '\r' || buffer[0] == 0) continue;
        char name[kLineBuffer] = {0}, page[kLineBuffer] = {0};
        Picture picture{};
        if (std::sscanf(buffer, "%511s %511s %d %d %d %d", name, page, &picture.x, &picture.y, &picture.width,
                        &picture.height) != 6 ||
            picture.x < 0 || picture.y < 0 || picture.width <= 0 || picture.height <= 0) {
            std::fprintf(stderr, "Texture pages %s, line %d skipped: not \"name page x y width height\"\n", indexPath,
                         lineNumber);
            continue;
        }
        auto [it, added] = pageNumbers.emplace(HashName(page), uint32_t(m_pageNames.size()));
        if (added) m_pageNames.push_back(page);
        picture.page = it->second;
        // A later line for the same name replaces the earlier one.
        m_pictures[HashName(name)] = picture;
    }
    s3eFileClose(file);
    // FindRegion indexes the list by page number, so it needs one entry for each page name.
    m_live->assign(m_pageNames.size(), nullptr);
    return true;
}

bool TexturePages::Contains(const char* name) const { return name && m_pictures.count(HashName(name)) != 0; }

RefPtr<Texture> TexturePages::FindRegion(const char* name)
{
    if (!name) return nullptr;
    auto it = m_pictures.find(HashName(name));
    if (it == m_pictures.end()) return nullptr;
    const Picture& picture = it->second;
    RefPtr<Texture> page = (*m_live)[picture.page];
    if (!page) {
        page = new PageTexture(m_pageNames[picture.page].CStr(), m_live, picture.page);
        // While pictures are decoded in the background, so is the page (its
        // size is known from its header at once); its regions draw once it is in.
        const bool loaded = page->RequestLoad(true);
        // A page still decoding is accepted; one that is not must have loaded and have a native
        // texture. Otherwise it is not entered in the list, and the next request tries again.
        if (!page->IsDecoding() && (!loaded || !page->GetNative())) return nullptr;
        (*m_live)[picture.page] = page.Get();
    }
    if (int64_t(picture.x) + picture.width > page->GetWidth() || int64_t(picture.y) + picture.height > page->GetHeight())
        return nullptr;
    RefPtr<Texture> region = new Texture(page, picture.x, picture.y, picture.width, picture.height, false, false);
    region->SetOwnFile(name);
    return region;
}

int TexturePages::ReleaseUndrawnPages(uint32_t frames)
{
    int released = 0;
    for (Texture* page : *m_live)
        if (page && page->FramesSinceDrawn() >= frames && page->ReleasePixels()) ++released;
    return released;
}

}  // namespace Vesk
