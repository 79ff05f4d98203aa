#pragma once
// A texture resource: an image file loaded once, or a named region of an
// atlas around an existing texture.
#include "engine/app/resources/Resource.h"
#include "engine/core/String.h"

namespace Vesk {

class Texture;

class ResTexture : public Resource {
public:
    // Reads the file's size at once and decodes it when first drawn (or,
    // while pictures are decoded in the background, reads it and has it
    // decoded there: Texture::RequestSize); a file that cannot be opened
    // still gives a resource, with an empty texture.
    ResTexture(const char* name, bool premultiply);
    // Around an existing texture (takes a reference).
    ResTexture(Texture* texture, const char* name);
    ~ResTexture() override;

    const char* GetName() const override { return m_name.CStr(); }
    void AcquireDependencies() override {}
    void ReleaseDependencies() override {}
    Texture* GetTexture() const { return m_texture; }

private:
    String m_name;
    RefPtr<Texture> m_texture;
};

// A texture resource for a named rectangle of an atlas.
ResTexture* CreateResTexture(Texture* texture, const char* name);

}  // namespace Vesk
