#include "framework/ui/display/MultiArea.h"

#include <cstring>

#include "engine/app/image/Psd.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/core/Config.h"

namespace Duv {

namespace {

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
    }
    return true;
}

void MultiArea::LoadDescription(const char* path)
{
    m_description = Vesk::LoadYamlFile(path);
    if (!m_description || !m_description->IsSequence() || m_description->GetSize() == 0) return;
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
    AddChild(part);
}

void MultiArea::AddPart(Component* part, float x, float y)
{
    if (!part) return;
    m_parts.emplace_back(part);
    AddChildAt(part, x, y);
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
    for (const Vesk::RefPtr<Component>& part : m_parts) part->RemoveFromParent();
    m_parts.clear();
}

void MultiArea::SetSize(float width, float height)
{
    const float fx = GetWidth() != 0 ? width / GetWidth() : 1;
    const float fy = GetHeight() != 0 ? height / GetHeight() : 1;
    Area::SetSize(width, height);
    for (const Vesk::RefPtr<Component>& part : m_parts) {
        part->SetSize(part->GetWidth() * fx, part->GetHeight() * fy);
        part->SetPosition(part->GetX() * fx, part->GetY() * fy);
    }
}

}  // namespace Duv
