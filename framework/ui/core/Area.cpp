/*
 * Draws the background of a component as a flat colour, an image, or an image cut into patches so
 * that its borders do not stretch with the middle. Constructors and setters mostly store the kind,
 * texture, colour and splits; DrawSelf reads them at draw time and picks the matching way to draw.
 * Patch sizes are worked out in design units, while placement and tint come from Component's
 * displayed matrix and effective colour. A mask is set inside a pushed renderer state, so it ends
 * with this area's own drawing.
 */
#include "framework/ui/core/Area.h"

#include <algorithm>
#include <limits>

#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResourceManager.h"

namespace Duv {

Vec2f ImageDesignSize(const Vesk::Texture* texture)
{
    if (!texture) return {};
    float w = float(texture->GetWidth()), h = float(texture->GetHeight());
    const Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    // A 64 x 32 texture counts as 128 x 64 here, so a layout keeps its size when the smaller
    // images are loaded.
    if (resources && resources->IsLowResolution()) {
        w *= 2;
        h *= 2;
    }
    return {w, h};
}

Vesk::Texture* LoadImage(const char* name)
{
    if (!name || !*name) return nullptr;
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    return resources ? resources->GetTexture(name, true) : nullptr;
}

Area::Area(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : m_kind(kBackgroundColor), m_areaColor{r, g, b, a} {}

Area::Area(Vesk::Texture* texture, int32_t kind) : m_kind(kind), m_texture(texture)
{
    // A null texture gives 0 x 0. Inside a constructor the SetSize call cannot reach an override
    // in a derived class.
    const Vec2f size = ImageDesignSize(texture);
    SetSize(size.x, size.y);
}

Area::Area(const char* imageName, int32_t kind) : Area(LoadImage(imageName), kind) {}

Area::Area(int32_t kind) : m_kind(kind) {}

Area::~Area() = default;

Area* Area::CreateThreePatch(const char* imageName, float u0, float u1)
{
    Area* area = new Area(imageName, kBackgroundThreePatch);
    // A three-patch has a single row, so the vertical splits are handed back unchanged.
    area->SetSplits(u0, u1, area->m_v0, area->m_v1);
    return area;
}

Area* Area::CreateNinePatch(const char* imageName, float u0, float u1, float v0, float v1)
{
    Area* area = new Area(imageName, kBackgroundNinePatch);
    area->SetSplits(u0, u1, v0, v1);
    return area;
}

bool Area::IsKindOf(const char* typeName) const { return typeName == kAreaTypeName || Component::IsKindOf(typeName); }

void Area::SetBackground(const BackgroundDesc& background)
{
    m_kind = background.kind;
    // An empty name keeps the present texture, so a description can change just the colour or the
    // splits. The component's size is not touched either way.
    if (!background.image.IsEmpty()) m_texture = LoadImage(background.image.CStr());
    m_areaColor = background.color;
    SetSplits(background.u0, background.u1, background.v0, background.v1);
    MarkColorDirty(true);
}

void Area::SetTextureCoords(float leftU, float rightU, float topV, float bottomV)
{
    m_uvs[0] = {leftU, topV};
    m_uvs[1] = {rightU, topV};
    m_uvs[2] = {rightU, bottomV};
    m_uvs[3] = {leftU, bottomV};
}

void Area::SetTexture(Vesk::Texture* texture) { m_texture = texture; }

void Area::SetImagePart(float left, float top, float right, float bottom)
{
    m_hasImagePart = true;
    m_imagePart[0] = left;
    m_imagePart[1] = top;
    m_imagePart[2] = right;
    m_imagePart[3] = bottom;
}

void Area::SetAreaColor(const Color4& color)
{
    m_areaColor = color;
    MarkColorDirty(true);
}

void Area::SetSplits(float u0, float u1, float v0, float v1)
{
    m_u0 = u0;
    m_u1 = u1;
    m_v0 = v0;
    m_v1 = v1;
}

void Area::SetSourceScale(float sx, float sy)
{
    m_sourceScaleX = sx;
    m_sourceScaleY = sy;
}

void Area::SetMask(Area* mask, bool masked)
{
    m_maskArea = mask;
    m_masked = masked;
}

// Multiplied afresh on each call; GetEffectiveColor first brings stale ancestor colours up to
// date.
Color4 Area::BackgroundColor() { return MultiplyColor255(m_areaColor, GetEffectiveColor(true)); }

void Area::DrawSelf(Vesk::Renderer& context)
{
    const bool masked = m_masked && m_maskArea;
    // The state is popped before Component::Draw goes on to the children, so the mask does not
    // apply to them.
    if (masked) {
        context.PushState();
        ApplyMask(context);
    }
    switch (m_kind) {
    case kBackgroundImage:
        if (m_hasImagePart && m_texture) {
            // Sampled as the whole picture would be over this part of it.
            Vesk::Vec2 uvs[4];
            Vesk::Texture::CutTexcoords(m_imagePart, m_texture->GetWidth(), m_texture->GetHeight(), uvs);
            DrawQuad(context, m_texture, BackgroundColor(), uvs, m_imagePart);
        } else {
            DrawQuad(context, m_texture, BackgroundColor(), m_uvs);
        }
        break;
    case kBackgroundColor: DrawQuad(context, nullptr, BackgroundColor(), m_uvs); break;
    case kBackgroundThreePatch:
    case kBackgroundNinePatch: DrawPatches(context); break;
    default: break;
    }
    if (masked) context.PopState();
}

void Area::ApplyMask(Vesk::Renderer& context)
{
    // The mask is placed by its own displayed matrix and size, so it need not be a child of this
    // area or move with it.
    Area& mask = *m_maskArea;
    Vesk::Texture* texture = mask.GetTexture();
    if (texture) texture->RequestLoad(texture->GetPremultiply());  // a region's place is known once its page is in
    const Vesk::Vec2* uv = texture ? texture->GetUVs() : nullptr;
    const float w = mask.GetDisplayed().width, h = mask.GetDisplayed().height;
    // The mask covers its own rectangle only: outside it nothing shows, so a
    // mask that slides off an area (a progress bar's fill) hides what it left.
    context.SetMask(texture, mask.GetDrawMatrix(true).ToMatrix44(), 0, 0, w, h, uv ? uv[0].x : 0, uv ? uv[0].y : 0,
                    uv ? uv[2].x : 1, uv ? uv[2].y : 1, 1);
}

// One factor k scales the borders until they fit. A three-patch from a 90 x 30 image split at 1/3
// and 2/3, drawn at 200 x 60, has borders of 30, k = min(60/30, 200/60) = 2 and columns 60, 80,
// 60. A nine-patch from a 90 x 90 image at 120 x 30 gets k = 0.5, columns 15, 90, 15 and rows 15,
// 0, 15.
void Area::ComputePatches(float columns[3], float rows[3], int& rowCount) const
{
    const Vec2f image = ImageDesignSize(m_texture);
    const float tw = image.x * m_sourceScaleX, th = image.y * m_sourceScaleY;
    const float W = GetWidth(), H = GetHeight();
    const bool nine = m_kind == kBackgroundNinePatch;
    const float left = m_u0 * tw, right = (1 - m_u1) * tw;
    // The caps of a three-patch scale with the full image height; a nine-patch only has to fit its
    // top and bottom borders.
    const float vertical = nine ? (m_v0 + 1 - m_v1) * th : th;
    // A border total of 0 puts no limit on its side.
    const float inf = std::numeric_limits<float>::infinity();
    float k = std::min(vertical > 0 ? H / vertical : inf, left + right > 0 ? W / (left + right) : inf);
    if (k == inf) k = 1;
    if (nine) k = std::min(k, 1.0f);  // nine-patch borders never grow past the image

    // A limit of zero or less, as by default, means none. It applies after scaling, so with a
    // limit of 20 the columns 60, 80, 60 become 20, 160, 20.
    auto limit = [this](float v) { return m_maxBorder > 0 ? std::min(v, m_maxBorder) : v; };
    columns[0] = limit(left * k);
    columns[2] = limit(right * k);
    columns[1] = W - columns[0] - columns[2];
    if (!nine) {
        rows[0] = H;
        rows[1] = rows[2] = 0;
        rowCount = 1;
        return;
    }
    rows[0] = limit(m_v0 * th * k);
    rows[2] = limit((1 - m_v1) * th * k);
    rows[1] = H - rows[0] - rows[2];
    rowCount = 3;
}

void Area::DrawPatches(Vesk::Renderer& context)
{
    // Leaving before PushState keeps the renderer's pushes and pops in balance.
    if (!m_texture) return;
    float columns[3], rows[3];
    int rowCount = 1;
    ComputePatches(columns, rows, rowCount);
    const float us[4] = {0, m_u0, m_u1, 1};
    // With one row only the first two entries are read, and they span the full image height.
    const float vs[4] = {0, rowCount == 1 ? 1 : m_v0, m_v1, 1};

    context.PushState();
    context.SetTextures(m_texture, nullptr);
    context.SetModelTransform(GetDrawMatrix(true).ToTransform());
    const Color4 color = BackgroundColor();
    context.SetColor(color.Pack(), true);
    float y = 0;
    for (int r = 0; r < rowCount; ++r) {
        float x = 0;
        for (int c = 0; c < 3; ++c) {
            const float w = columns[c], h = rows[r];
            // Positions and texture coordinates must list the corners in the same order, clockwise
            // from the top left, or the patch is drawn twisted.
            const Vesk::Vec3 p[4] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
            const Vesk::Vec2 uv[4] = {{us[c], vs[r]}, {us[c + 1], vs[r]}, {us[c + 1], vs[r + 1]}, {us[c], vs[r + 1]}};
            context.DrawQuad(p, uv, nullptr, false);
            // The effects are given the same corners patch by patch, so they follow the patch
            // layout instead of stretching over the whole area.
            DrawEffectPasses(context, p, uv, color);
            x += w;
        }
        y += rows[r];
    }
    context.PopState();
}

}  // namespace Duv
