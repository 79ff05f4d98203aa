#pragma once
// The component with a background: nothing, an image, a plain colour, a
// three-patch image (left cap, stretched middle, right cap) or a nine-patch
// image (corners fixed, edges and centre stretched). The base of most
// widgets, labels and panels.
#include "framework/ui/core/Component.h"

namespace Duv {

enum BackgroundKind : int32_t {
    kBackgroundNone = 0,
    kBackgroundImage = 1,
    kBackgroundColor = 2,
    kBackgroundThreePatch = 3,
    kBackgroundNinePatch = 4,
};

// What a description node says about an area's background.
struct BackgroundDesc {
    int32_t kind = kBackgroundNone;
    Color4 color;
    Vesk::String image;
    float u0 = 0.333333f, u1 = 0.666666f, v0 = 0.333333f, v1 = 0.666666f;
};

// An image's size in design units: its pixel size, doubled while the
// resource manager loads half-resolution images. (0, 0) without an image.
Vec2f ImageDesignSize(const Vesk::Texture* texture);
// The texture of an image name from the resource manager, or null.
Vesk::Texture* LoadImage(const char* name);

class Area : public Component {
public:
    // A plain colour.
    Area(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // The image with that kind, sized to the image.
    Area(Vesk::Texture* texture, int32_t kind);
    Area(const char* imageName, int32_t kind);
    // No image, white; 0 x 0.
    explicit Area(int32_t kind = kBackgroundNone);
    ~Area() override;

    static Area* CreateThreePatch(const char* imageName, float u0, float u1);
    static Area* CreateNinePatch(const char* imageName, float u0, float u1, float v0, float v1);

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kAreaTypeName; }
    void DrawSelf(Vesk::Renderer& context) override;

    // The kind, the colour and the splits; the image when a name is given.
    void SetBackground(const BackgroundDesc& background);
    // Corners (left, top), (right, top), (right, bottom), (left, bottom).
    void SetTextureCoords(float leftU, float rightU, float topV, float bottomV);
    void SetTexture(Vesk::Texture* texture);
    Vesk::Texture* GetTexture() const { return m_texture; }
    void SetKind(int32_t kind) { m_kind = kind; }
    int32_t GetKind() const { return m_kind; }
    void SetAreaColor(const Color4& color);
    const Color4& GetAreaColor() const { return m_areaColor; }
    void SetSplits(float u0, float u1, float v0, float v1);
    float GetSplitU0() const { return m_u0; }
    float GetSplitU1() const { return m_u1; }
    float GetSplitV0() const { return m_v0; }
    float GetSplitV1() const { return m_v1; }
    void SetSourceScale(float sx, float sy);
    void SetMaxBorderSize(float size) { m_maxBorder = size; }
    // The mask area's image masks this area's drawing while masked is set.
    void SetMask(Area* mask, bool masked);
    // An image area whose texture holds only a part of its picture (a cut of
    // the file): the texture is drawn over that part of the area, given in
    // fractions of its size (left, top, right, bottom), and nothing over the
    // rest, sampled as the whole picture would be there (the texture
    // coordinates of SetTextureCoords do not apply). Cleared, the texture
    // covers the whole area again.
    void SetImagePart(float left, float top, float right, float bottom);
    void ClearImagePart() { m_hasImagePart = false; }
    bool HasImagePart() const { return m_hasImagePart; }
    const float* GetImagePart() const { return m_imagePart; }
    // The patch columns (left, middle, right) and rows (top, middle,
    // bottom; one row for the three-patch) at the current size.
    void ComputePatches(float columns[3], float rows[3], int& rowCount) const;

protected:
    void ApplyMask(Vesk::Renderer& context);
    void DrawPatches(Vesk::Renderer& context);
    // The background's draw colour: the area's colour tinted by the
    // effective displayed colour.
    Color4 BackgroundColor();

private:
    float m_u0 = 0.333333f, m_u1 = 0.666666f, m_v0 = 0.333333f, m_v1 = 0.666666f;
    float m_sourceScaleX = 1, m_sourceScaleY = 1;
    float m_maxBorder = -1;
    int32_t m_kind = kBackgroundNone;
    Vesk::RefPtr<Vesk::Texture> m_texture;
    Color4 m_areaColor;
    bool m_masked = false;
    Vesk::RefPtr<Area> m_maskArea;
    Vesk::Vec2 m_uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    bool m_hasImagePart = false;
    float m_imagePart[4] = {0, 0, 1, 1};
};

}  // namespace Duv
