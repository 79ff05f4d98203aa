/*
 * Builds an area from a layered picture or a description, then scales or crops its parts together.
 * Both ways of building add through AddPart or AppendPart, which push to the part list and the
 * opaque fractions in step, since GetOpaqueFrom uses one index for both. The area's own size is
 * set before the new parts are added, so building does not scale them. ShowOnly later hides or
 * cuts parts against a rectangle.
 */
#include "framework/ui/display/MultiArea.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/app/image/ImageLoader.h"
#include "engine/app/image/Psd.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/core/Config.h"

namespace Duv {

namespace {

// Case counts, so "a.PSD" does not match ".psd". The length test keeps the pointer from starting
// before the text.
bool EndsWith(const char* text, const char* suffix)
{
    const size_t n = std::strlen(text), m = std::strlen(suffix);
    return n >= m && std::strcmp(text + n - m, suffix) == 0;
}

// The keys an entry of a description gives the area or a part, in order.
void ApplyEntry(Area& area, const Vesk::Config& entry)
{
    if (entry.Has("name")) area.SetName(entry.GetString("name", ""));
    if (entry.Has("image")) {
        area.SetKind(kBackgroundImage);
        area.SetTexture(LoadImage(entry.GetString("image", "").CStr()));
    }
    if (entry.Has("width") && entry.Has("height")) {
        area.SetSize(entry.GetFloat("width", 0), area.GetHeight());
        area.SetSize(area.GetWidth(), entry.GetFloat("height", 0));
    }
    if (entry.Has("x") && entry.Has("y")) area.SetPosition(entry.GetFloat("x", 0), entry.GetFloat("y", 0));
    if (entry.Has("visible")) area.SetVisible(entry.GetBool("visible", true));
    if (entry.Has("alpha")) area.SetAlpha(uint8_t(entry.GetInt("alpha", 255)));
}

}  // namespace

MultiArea::MultiArea() : Area(kBackgroundNone) {}

MultiArea::MultiArea(const char* description) : MultiArea()
{
    if (!description) return;
    if (EndsWith(description, ".psd")) Load(description);
    else if (EndsWith(description, ".yaml")) LoadDescription(description);
}

MultiArea::~MultiArea() = default;

bool MultiArea::IsKindOf(const char* typeName) const { return typeName == kMultiAreaTypeName || Area::IsKindOf(typeName); }

bool MultiArea::Load(const char* document)
{
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    Vesk::ResPSD* psd = resources && document ? resources->GetPSD(document) : nullptr;
    // A missing or damaged document comes back empty.
    if (!psd || (psd->GetLayers().empty() && psd->GetWidth() == 0 && psd->GetHeight() == 0)) return false;
    SetKind(kBackgroundNone);
    // Goes past this class's SetSize, which would rescale parts left from an earlier load; those
    // stay, and the new ones are added after them.
    Area::SetSize(float(psd->GetWidth()), float(psd->GetHeight()));
    for (const Vesk::RefPtr<Vesk::PsdLayer>& layer : psd->GetLayers()) {
        int32_t left = 0, top = 0;
        Vesk::Texture* texture = psd->GetTexture(layer, &left, &top);
        auto* part = new Area(kBackgroundImage);
        part->SetTexture(texture);
        part->SetName(layer->name);
        part->SetSize(float(layer->width), float(layer->height));
        part->SetVisible(layer->visible != 0);
        part->SetAlpha(layer->opacity);
        AddPart(part, float(left), float(top));
        // Must follow AddPart, which has just pushed a 1 for this part. A layer opaque from row 30
        // of 120 gets 0.25; one without rows keeps the 1.
        if (layer->imageHeight > 0) m_opaqueFrom.back() = float(layer->opaqueFromRow) / float(layer->imageHeight);
    }
    return true;
}

void MultiArea::LoadDescription(const char* path)
{
    m_description = Vesk::LoadYamlFile(path);
    if (!m_description || !m_description->IsSequence() || m_description->GetSize() == 0) return;
    // Only the first item is read. It is applied before the children exist, so its size does not
    // scale them.
    const Vesk::Config& self = *m_description->GetItem(0);
    ApplyEntry(*this, self);
    if (!self.HasSequence("children")) return;
    for (const Vesk::RefPtr<Vesk::Config>& entry : self.GetItemsOf("children")) {
        auto* part = new Area(kBackgroundNone);
        ApplyEntry(*part, *entry);
        AppendPart(part);
    }
}

void MultiArea::AppendPart(Component* part)
{
    if (!part) return;
    m_parts.emplace_back(part);
    m_opaqueFrom.push_back(1.0f);
    AddChild(part);
}

void MultiArea::AddPart(Component* part, float x, float y)
{
    if (!part) return;
    m_parts.emplace_back(part);
    m_opaqueFrom.push_back(1.0f);
    AddChildAt(part, x, y);
}

float MultiArea::GetOpaqueFrom(const Component* part) const
{
    for (size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i] == part) return m_opaqueFrom[i];
    return 1.0f;
}

Component* MultiArea::FindPart(const char* name) const
{
    if (!name) return nullptr;
    for (const Vesk::RefPtr<Component>& part : m_parts)
        if (part->GetName() == name) return part;
    return nullptr;
}

void MultiArea::ClearParts()
{
    // The list still holds its references here, so no part is destroyed while it is being
    // detached.
    for (const Vesk::RefPtr<Component>& part : m_parts) part->RemoveFromParent();
    m_parts.clear();
    m_opaqueFrom.clear();
}

// Works one way: hidden parts are not shown again and cut ones are not cut twice, so a later call
// with a larger rectangle brings nothing back. Take a 200-pixel-wide file shown 100 wide at x 10,
// with the rectangle from 30 to 60: the fractions 0.2 and 0.5 give pixels 40 to 100, and the part
// moves to x 30 with a width of 30.
void MultiArea::ShowOnly(float x, float y, float width, float height)
{
    for (const Vesk::RefPtr<Component>& part : m_parts) {
        const float x0 = part->GetX(), y0 = part->GetY();
        const float w = part->GetWidth() * part->GetScaleX(), h = part->GetHeight() * part->GetScaleY();
        const float left = std::max(x0, x), top = std::max(y0, y);
        const float right = std::min(x0 + w, x + width), bottom = std::min(y0 + h, y + height);
        if (w <= 0 || h <= 0 || right <= left || bottom <= top) {
            part->SetVisible(false);
            continue;
        }
        auto* area = dynamic_cast<Area*>(part.Get());
        Vesk::Texture* texture = area && area->GetKind() == kBackgroundImage ? area->GetTexture() : nullptr;
        if (!texture || texture->GetFilePath().IsEmpty() || texture->HasSourceCrop()) continue;
        const Vesk::String path = texture->GetFilePath();
        Vesk::ImageLoader header;
        if (!header.Open(path.CStr(), 1) || header.GetWidth() <= 0 || header.GetHeight() <= 0) continue;
        const int fw = header.GetWidth(), fh = header.GetHeight();
        header.Close();
        // Rounds outwards to keep pixels that are partly covered. The 0.001 absorbs float noise:
        // 100.0004 rounded up stays 100 instead of becoming 101.
        const auto pixel = [](float fraction, int size, bool up) {
            const float at = fraction * float(size);
            return std::clamp(int(up ? std::ceil(at - 1e-3f) : std::floor(at + 1e-3f)), 0, size);
        };
        const int px0 = pixel((left - x0) / w, fw, false), px1 = pixel((right - x0) / w, fw, true);
        const int py0 = pixel((top - y0) / h, fh, false), py1 = pixel((bottom - y0) / h, fh, true);
        if ((px0 == 0 && py0 == 0 && px1 == fw && py1 == fh) || px1 <= px0 || py1 <= py0) continue;
        Vesk::RefPtr<Vesk::Texture> cut(new Vesk::Texture(path.CStr()));
        cut->SetSourceCrop(px0, py0, px1 - px0, py1 - py0);
        area->SetTexture(cut.Get());
        // The place uses the scaled size, while the new size starts from the unscaled one, since
        // the part's scale still applies to it.
        part->SetPosition(x0 + float(px0) * w / float(fw), y0 + float(py0) * h / float(fh));
        part->SetSize(part->GetWidth() * float(px1 - px0) / float(fw), part->GetHeight() * float(py1 - py0) / float(fh));
    }
}

void MultiArea::SetSize(float width, float height)
{
    // Taken from the old size, so this must come before Area::SetSize. Going from 200 to 300 wide
    // gives 1.5, and a part at 40 that is 20 wide moves to 60 and becomes 30 wide.
    const float fx = GetWidth() != 0 ? width / GetWidth() : 1;
    const float fy = GetHeight() != 0 ? height / GetHeight() : 1;
    Area::SetSize(width, height);
    for (const Vesk::RefPtr<Component>& part : m_parts) {
        part->SetSize(part->GetWidth() * fx, part->GetHeight() * fy);
        part->SetPosition(part->GetX() * fx, part->GetY() * fy);
    }
}

}  // namespace Duv
