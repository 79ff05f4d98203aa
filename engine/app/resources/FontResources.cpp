/*
 * Gives the resource manager the functions that build its two kinds of font; a FreeType font
 * starts without faces or distance field.
 */
#include "engine/app/resources/FontResources.h"

#include "engine/app/resources/ResourceManager.h"

namespace Vesk {

void InstallFontCreators(ResourceManager& manager)
{
    ResourceManager::FontCreators creators;
    creators.bitmap = [](const char* descriptor) -> ResFont* { return new ResFontBM(descriptor); };
    creators.freeType = [](const char* name) -> ResFont* { return new ResFontFT(name, false); };
    manager.SetFontCreators(creators);
}

}  // namespace Vesk
