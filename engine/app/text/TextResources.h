#pragma once
// What fonts and rich text need of the resource cache, as one narrow face
// that the resource manager's side implements (tests fake it). Without one,
// mark-up names no fonts or images and bitmap-font pages are loaded by the
// font itself.
namespace Vesk {

class Font;
class Texture;

class TextResources {
public:
    virtual ~TextResources();
    // A font named in mark-up ("#name" a FreeType font resource, any other
    // name a bitmap-font descriptor), kept in the group "permanent_font";
    // null when it cannot be had.
    virtual Font* GetMarkupFont(const char* name) = 0;
    // An image named in mark-up, premultiplied on load, kept in the group
    // "default".
    virtual Texture* GetMarkupImage(const char* name) = 0;
    // The texture already cached under the name in any group, else null.
    virtual Texture* FindTexture(const char* name) = 0;
    // Textures come from "sd/" and bitmap-font and mark-up image sizes are
    // counted at twice the loaded size.
    virtual bool IsLowResolution() const = 0;
};

// The process-wide face (null when none is installed).
TextResources* GetTextResources();
void SetTextResources(TextResources* resources);

}  // namespace Vesk
