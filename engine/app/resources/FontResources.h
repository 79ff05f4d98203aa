#pragma once
// The font resources: a bitmap font read from a BMFont descriptor, and a
// FreeType font with the glyph pages it owns, both cached by the resource
// manager like any other resource.
#include <cstdint>

#include "engine/app/resources/Resource.h"
#include "engine/app/text/BitmapFont.h"
#include "engine/app/text/FontFT.h"

namespace Vesk {

class ResourceManager;

// A bitmap font; complete after its constructor. A descriptor that cannot be
// read leaves the resource without a font.
class ResFontBM : public ResFont {
public:
    explicit ResFontBM(const char* descriptor) : m_file(descriptor) {}

    const char* GetName() const override { return m_file.GetName(); }
    // The pages are plain textures, which depend on nothing further.
    void AcquireDependencies() override {}
    void ReleaseDependencies() override {}
    Font* GetFont() override { return m_file.GetFont(); }
    const BitmapFontFile& GetFile() const { return m_file; }

private:
    BitmapFontFile m_file;
};

// A FreeType font under a plain name ("merri"); mark-up reaches it as
// "#merri". Faces are added after construction and before first use.
class ResFontFT : public ResFont {
public:
    ResFontFT(const char* name, bool distanceField) : m_set(name, distanceField) {}

    ResFontFT& AddFace(const char* file, int32_t size, int32_t yOffset)
    {
        m_set.AddFace(file, size, yOffset);
        return *this;
    }
    // In front of every other face (a downloaded language's font).
    ResFontFT& AddFaceFront(const char* file, int32_t size, int32_t yOffset)
    {
        m_set.AddFaceFront(file, size, yOffset);
        return *this;
    }

    const char* GetName() const override { return m_set.GetName(); }
    void AcquireDependencies() override {}
    void ReleaseDependencies() override {}
    Font* GetFont() override { return m_set.GetFont(); }
    FreeTypeFontSet& GetFontSet() { return m_set; }

private:
    FreeTypeFontSet m_set;
};

// Lets the manager make both kinds of font resource for GetFont.
void InstallFontCreators(ResourceManager& manager);

}  // namespace Vesk
