#pragma once
// Helpers for the font and text tests: a fake of the resource cache's text
// face, a font of made-up glyphs with round metrics, and drives holding the
// shipped fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Texture.h"
#include "engine/app/text/Font.h"
#include "engine/app/text/GlyphKey.h"
#include "engine/app/text/TextResources.h"
#include "tests/support/FileDrives.h"
#include "tests/support/TestSupport.h"

namespace civtest {

class FakeTextResources : public Vesk::TextResources {
public:
    std::map<std::string, Vesk::RefPtr<Vesk::Font>> fonts;
    std::map<std::string, Vesk::RefPtr<Vesk::Texture>> images;
    std::map<std::string, Vesk::RefPtr<Vesk::Texture>> cached;
    std::vector<std::string> fontRequests, imageRequests, findRequests;
    bool lowResolution = false;

    Vesk::Font* GetMarkupFont(const char* name) override
    {
        fontRequests.push_back(name);
        auto it = fonts.find(name);
        return it == fonts.end() ? nullptr : it->second.Get();
    }
    Vesk::Texture* GetMarkupImage(const char* name) override
    {
        imageRequests.push_back(name);
        auto it = images.find(name);
        return it == images.end() ? nullptr : it->second.Get();
    }
    Vesk::Texture* FindTexture(const char* name) override
    {
        findRequests.push_back(name);
        auto it = cached.find(name);
        return it == cached.end() ? nullptr : it->second.Get();
    }
    bool IsLowResolution() const override { return lowResolution; }
};

// Installs a fake as the process's text face for the scope.
class ScopedTextResources {
public:
    ScopedTextResources() { Vesk::SetTextResources(&fake); }
    ~ScopedTextResources() { Vesk::SetTextResources(nullptr); }
    FakeTextResources fake;
};

// A font of made-up glyphs: every glyph is `height` pixels tall with its
// top `height` above the baseline; its width and advance are given per
// character (default 10), no texture.
inline Vesk::RefPtr<Vesk::Font> MakeGridFont(const std::string& characters, int size = 30, int lineHeight = 30,
                                             const std::map<char, int>& widths = {}, int height = 20)
{
    Vesk::RefPtr<Vesk::Font> font = new Vesk::Font;
    font->SetMetrics("grid", size, lineHeight, lineHeight - 5);
    for (char c : characters) {
        Vesk::Glyph g;
        g.key = uint8_t(c);
        auto w = widths.find(c);
        g.width = int16_t(w == widths.end() ? 10 : w->second);
        g.xAdvance = g.width;
        g.height = int16_t(height);
        g.yOffset = int16_t(-height);
        if (c == ' ') g.width = g.height = 0;
        font->AddGlyph(g);
    }
    return font;
}

inline Vesk::Glyph MakeGlyph(int32_t key, int width, int advance, int xOffset = 0)
{
    Vesk::Glyph g;
    g.key = key;
    g.width = int16_t(width);
    g.height = 20;
    g.yOffset = -20;
    g.xOffset = int16_t(xOffset);
    g.xAdvance = int16_t(advance);
    return g;
}

// The file module with "rom://" on a private folder, holding copies of the
// named files from the shipped data folder (under the same names), and the
// recording render device in place.
class TextDrivesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Vesk::SetRenderDevice(&device);
        drives.Start(rom, ram);
    }
    void TearDown() override
    {
        drives.Stop();
        Vesk::SetRenderDevice(nullptr);
    }
    void CopyData(const std::string& name)
    {
        std::string source = DataDir() + "/" + name;
        ASSERT_TRUE(FileExists(source)) << source << " is made by the build (target civ_fonts)";
        size_t slash = name.rfind('/');
        if (slash != std::string::npos) std::filesystem::create_directories(rom / name.substr(0, slash));
        WriteFile(rom / name, ReadFile(source));
    }
    // The RGBA bytes of a page texture.
    const std::vector<uint8_t>& Pixels(Vesk::Texture* page)
    {
        const Vesk::RecordedTexture* t = device.GetTexture(page->GetNative()->GetHandle());
        static const std::vector<uint8_t> none;
        return t ? t->pixels : none;
    }

    Vesk::RecordingRenderDevice device;
    TempDir rom, ram;
    QuietFileDrives drives;
};

}  // namespace civtest
