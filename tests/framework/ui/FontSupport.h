#pragma once
// The UI fixture with text: "rom://" on the shipped data folder, a resource
// manager whose FreeType fonts ("#name") are the shipped sans face at 24
// pixels, and helpers that measure a text the way a label lays it out.
#include <string>

#include "engine/app/resources/Resource.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/text/FontFT.h"
#include "engine/app/text/GlyphPagePacker.h"
#include "engine/app/text/Text.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"
#include "tests/framework/ui/UITestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileDrives.h"

namespace uitest {

class FontResource : public Vesk::ResFont {
public:
    FontResource(const char* name, Vesk::Font* font) : m_name(name), m_font(font) {}
    const char* GetName() const override { return m_name.c_str(); }
    void AcquireDependencies() override {}
    void ReleaseDependencies() override {}
    Vesk::Font* GetFont() override { return m_font; }

private:
    std::string m_name;
    Vesk::RefPtr<Vesk::Font> m_font;
};

class FontUITest : public UITest {
protected:
    static constexpr const char* kFontName = "#sans";

    void SetUp() override
    {
        UITest::SetUp();
        civtest::BeginOwnFileModule();
        ASSERT_EQ(0, s3eFileSetDrivePath("rom://", civtest::DataDir().c_str()));
        ASSERT_EQ(0, s3eFileSetDrivePath("ram://", m_ram.Path().c_str()));
        s3eFileSetKeepCase(true);
        packer.SetPageSize(1024, 1024, 8);
        font = new Vesk::FontFT(&packer);
        font->AddFace("Fonts/DejaVuSans.ttf", 24, 0, false);
        ASSERT_GT(font->GetSize(), 0) << "the shipped font opens";
        s_font = font;
        Vesk::ResourceManager::FontCreators creators;
        creators.freeType = [](const char* name) -> Vesk::ResFont* { return new FontResource(name, s_font); };
        resources.SetFontCreators(creators);
        Vesk::SetResourceManager(&resources);
    }
    void TearDown() override
    {
        UITest::TearDown();
        Vesk::SetResourceManager(nullptr);
        resources.ReleaseAll();
        s_font = nullptr;
        font.Reset();
        civtest::EndOwnFileModule();
    }
    // The laid-out size of a text in the font at a size, in a box of that width.
    Duv::Vec2f Measure(const char* text, int32_t size, float boxWidth = 0, int32_t wrap = 0)
    {
        Vesk::RefPtr<Vesk::Text> t(new Vesk::Text);
        t->SetFont(font);
        t->SetSize(size);
        t->SetWrapMode(wrap);
        t->SetRect(0, 0, boxWidth, 0);
        t->SetText(text);
        return {t->GetWidth(), t->GetHeight()};
    }

    Vesk::GlyphPagePacker packer;
    Vesk::RefPtr<Vesk::FontFT> font;
    Vesk::ResourceManager resources;
    static inline Vesk::Font* s_font = nullptr;

private:
    civtest::TempDir m_ram;
};

}  // namespace uitest
