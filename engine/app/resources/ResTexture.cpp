/*
 * Wraps a texture as a named resource, either starting one from a file or sharing one that exists;
 * a null name is stored as empty text.
 */
#include "engine/app/resources/ResTexture.h"

#include "engine/app/render/Texture.h"

namespace Vesk {

ResTexture::ResTexture(const char* name, bool premultiply) : m_name(name ? name : ""), m_texture(new Texture(name))
{
    m_texture->RequestSize(premultiply);
}

ResTexture::ResTexture(Texture* texture, const char* name) : m_name(name ? name : ""), m_texture(texture) {}

ResTexture::~ResTexture() = default;

ResTexture* CreateResTexture(Texture* texture, const char* name) { return new ResTexture(texture, name); }

}  // namespace Vesk
