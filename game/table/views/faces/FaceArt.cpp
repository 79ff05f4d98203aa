/*
 * Supplies the pieces card faces are composed of: textures, named areas, labels and texts. Images
 * asked for by name pass through Load, which reports them to the watcher, while OwnPicture and
 * SizedPicture make textures that belong to one holder and are decoded for the width shown. Texts
 * come from the installed card text source and are empty without one. The watcher and the label
 * maker are shared by the whole program and affect only calls made after they are set.
 */
#include "game/table/views/faces/FaceArt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/app/resources/ResourceManager.h"
#include "engine/core/File.h"
#include "engine/app/render/Texture.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/Label.h"
#include "game/rules/cards/CardTexts.h"
#include "game/table/views/faces/FaceEnvironment.h"

namespace Zov {
namespace faceart {

namespace {

// A static inside the function exists from its first use, so it can be set or read during start-up
// whatever the order of initialisation.
std::function<void(const char*)>& Watcher()
{
    static std::function<void(const char*)> watcher;
    return watcher;
}

Vesk::Texture* Load(const char* name)
{
    // A null or empty name gives no texture and is not reported; any other is reported on each
    // request, before it is known whether it loads.
    if (!name || !*name) return nullptr;
    if (Watcher()) Watcher()(name);
    return Duv::LoadImage(name);
}

}  // namespace

Vesk::Texture* LoadTexture(const char* name) { return Load(name); }

// The caller keeps the texture and its file name between calls. Only a new file makes a new
// texture; for the same file a new width just changes the shown scale, so one 200 wide shown at
// 100 gets 0.5.
Vesk::Texture* OwnPicture(Vesk::RefPtr<Vesk::Texture>& own, Vesk::String& ownName, const Vesk::String& file,
                          float shownWidth)
{
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    if (!resources) return nullptr;
    if (!own || ownName != file) {
        own = resources->MakeOwnTexture(file.CStr(), true, shownWidth);
        // The width is tested because it is the divisor below.
        ownName = file;
    } else if (own->GetWidth() > 0) {
        own->SetShownScale(shownWidth / float(own->GetWidth()));
    }
    return own.Get();
}

SizedPicture::SizedPicture() = default;
SizedPicture::~SizedPicture() = default;

void SizedPicture::ShowOn(Duv::Area& area, const Vesk::String& file, bool premultiply)
{
    // Width in window pixels, so the area needs its final size and its place in the tree first:
    // 270 units at a world scale of 0.5 and 2 pixels per unit give 270.
    const float shown = area.GetWidth() * area.GetWorldScaleX() * GetFaceEnvironment().GetPixelsPerUnitY();
    if (Vesk::Texture* picture = Show(file, shown, premultiply)) area.SetTexture(picture);
}

void SizedPicture::Reset()
{
    m_shown.Reset();
    m_coming.Reset();
    m_file = Vesk::String();
    m_width = m_comingWidth = 0;
}

// Keeps one texture to draw and at most one being decoded to replace it. For one decoded at 200, a
// width above 220 asks for a wider one, and a width below 100 for a narrower one once 30 frames
// have passed; between these nothing changes, so small zooms cost no decode.
Vesk::Texture* SizedPicture::Show(const Vesk::String& file, float shownWidth, bool premultiply)
{
    constexpr float kGrowth = 1.1f, kShrink = 0.5f;
    constexpr uint32_t kNarrowFrames = 30;
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    // Written as a negation so that a NaN width is turned away too; the picture already held goes
    // on being drawn.
    if (!resources || !(shownWidth > 0)) return m_shown.Get();
    if (file != m_file) {
        Reset();
        m_file = file;
    }
    const uint32_t frame = Vesk::Texture::GetFrameCount();
    // Only a decode is waited for: one that cannot be read draws nothing, as before.
    if (m_coming && !m_coming->IsDecoding()) {
        m_shown = m_coming;
        m_width = m_comingWidth;
        m_coming.Reset();
        m_drawnWideFrame = frame;
    }
    if (!m_shown) {
        // Its first: decoded when first drawn, as a shared one would be.
        m_shown = resources->MakeOwnTexture(file.CStr(), premultiply, shownWidth);
        m_width = shownWidth;
        m_drawnWideFrame = frame;
        return m_shown.Get();
    }
    if (shownWidth >= m_width * kShrink) m_drawnWideFrame = frame;
    // One decode at a time: if the width changes again meanwhile, the next request waits until
    // this one has taken over.
    if (m_coming) return m_shown.Get();
    // No wider than the whole file.
    const bool wider = shownWidth > m_width * kGrowth && m_shown->GetDecodedScale() < 1.0f;
    // Counts frames since it was last drawn at half its width or more, including frames in which
    // it was not drawn at all. The unsigned difference stays right when the counter wraps.
    const bool narrower = frame - m_drawnWideFrame >= kNarrowFrames;
    if (wider || narrower) {
        // Its decode starts at the next update, on the workers, not in this draw.
        m_coming = resources->MakeOwnTexture(file.CStr(), premultiply, shownWidth);
        m_coming->RequestLoad(premultiply);
        m_comingWidth = shownWidth;
        m_drawnWideFrame = frame;
    }
    return m_shown.Get();
}

Size ImageSize(const char* name)
{
    const Duv::Vec2f s = Duv::ImageDesignSize(Load(name));
    return {s.x, s.y};
}

namespace {

// A named area showing the texture, sized to (w, h) or, when both are 0, to the picture.
Duv::Area* ImageArea(const char* layer, Vesk::Texture* texture, float w, float h, bool centred)
{
    auto* area = new Duv::Area(Duv::kBackgroundNone);
    area->SetTexture(texture);
    area->SetKind(Duv::kBackgroundImage);
    area->SetName(layer);
    // Only when both are missing is the picture's own size taken; a single 0 is kept as given.
    if (w <= 0 && h <= 0) {
        const Duv::Vec2f s = Duv::ImageDesignSize(texture);
        w = s.x, h = s.y;
    }
    area->SetSize(w, h);
    area->SetByCenter(centred);
    return area;
}

}  // namespace

Duv::Area* MakeImage(const char* layer, const char* imageName, float w, float h, bool centred)
{
    return ImageArea(layer, Load(imageName), w, h, centred);
}

Duv::Area* MakeImageOnRequest(const char* layer, const char* imageName, float w, float h)
{
    Vesk::Texture* texture = nullptr;
    if (imageName && *imageName) {
        if (Watcher()) Watcher()(imageName);
        // Not the resource manager's: a texture it makes is decoded at once.
        const Vesk::ResourceManager* resources = Vesk::GetResourceManager();
        // The resolved path is a temporary that lives until the constructor returns; keeping its
        // CStr() in a variable first would leave a dangling pointer.
        texture = new Vesk::Texture(resources ? resources->ResolvePath(imageName).CStr() : imageName);
    }
    return ImageArea(layer, texture, w, h, false);
}

Duv::Area* MakeImageByHeight(const char* layer, const char* imageName, float h, bool centred)
{
    const Size s = ImageSize(imageName);
    // Keeps the picture's proportions: 200 x 100 at height 50 becomes 100 wide. A picture without
    // a height gives a square.
    const float w = s.h > 0 ? h * s.w / s.h : h;
    return MakeImage(layer, imageName, w, h, centred);
}

Duv::Area* MakePanel(const char* layer, float w, float h, bool centred)
{
    auto* area = new Duv::Area(Duv::kBackgroundNone);
    area->SetName(layer);
    area->SetSize(w, h);
    area->SetByCenter(centred);
    return area;
}

Vesk::String Text(const char* table, const Vesk::String& key)
{
    CardTextSource* source = GetCardTextSource();
    return source ? source->GetString(table, key) : Vesk::String("");
}

Vesk::String TextWithNumber(const char* table, const Vesk::String& key, int n)
{
    CardTextSource* source = GetCardTextSource();
    return source ? source->GetString(table, key, n) : Vesk::String("");
}

Vesk::String TextWithText(const char* table, const Vesk::String& key, const Vesk::String& s)
{
    CardTextSource* source = GetCardTextSource();
    // kNoNumber fills the number's place so that the text can be passed after it.
    return source ? source->GetString(table, key, CardTextSource::kNoNumber, s) : Vesk::String("");
}

Vesk::String TextWithArgs(const char* table, const Vesk::String& key, const Vesk::TextArgs& args)
{
    CardTextSource* source = GetCardTextSource();
    return source ? source->FormatString(table, key, args) : Vesk::String("");
}

bool HasText(const char* table, const Vesk::String& key)
{
    CardTextSource* source = GetCardTextSource();
    return source && source->HasKey(table, key);
}

namespace {
LabelMaker& InstalledMaker()
{
    static LabelMaker maker = nullptr;
    return maker;
}
}  // namespace

void SetLabelMaker(LabelMaker maker) { InstalledMaker() = maker; }

Duv::BMLabel* MakeLabel(const char* layer, int style)
{
    Duv::BMLabel* label = InstalledMaker() ? InstalledMaker()(style) : nullptr;
    // Also covers a maker that returns null, so callers can use the label without a test.
    if (!label) label = new Duv::BMLabel;
    label->SetName(layer);
    return label;
}

// Looks for the file only: nothing is loaded and the watcher hears nothing.
bool ImageExists(const char* name)
{
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    if (!resources || !name) return false;
    return Vesk::File::Exists(resources->ResolvePath(name).CStr());
}

// Replaces the former watcher; an empty function turns reporting off.
void SetImageWatcher(std::function<void(const char*)> watcher) { Watcher() = std::move(watcher); }

}  // namespace faceart
}  // namespace Zov
