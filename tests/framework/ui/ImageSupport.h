#pragma once
// The UI test fixture with a resource manager of its own and small solid
// images filed under names, for components that find their images by name.
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResTexture.h"
#include "engine/app/resources/ResourceManager.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/framework/ui/UITestSupport.h"

namespace uitest {

class ImageUITest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        Vesk::SetResourceManager(&resources);
    }
    void TearDown() override
    {
        UITest::TearDown();
        Vesk::SetResourceManager(nullptr);
    }
    // A solid image of that size and colour (0xAABBGGRR) filed under the name.
    Vesk::Texture* Image(const char* name, int w, int h, uint32_t rgba = 0xFFFFFFFF)
    {
        civtest::SolidImage pixels(w, h, rgba);
        Vesk::RefPtr<Vesk::Texture> texture(new Vesk::Texture(pixels.desc));
        resources.Add(Vesk::CreateResTexture(texture, name));
        return texture;
    }
    // The GPU texture number a drawn quad uses for this texture.
    static uint16_t TextureIndex(Vesk::Texture* texture)
    {
        return texture && texture->GetNative() ? texture->GetNative()->GetHandle().idx : 0xFFFF;
    }

    Vesk::ResourceManager resources;
};

}  // namespace uitest
