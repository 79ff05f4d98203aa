// The glyph cache of the font base: hits, misses, failed loads and the
// gathering of kerning pairs onto the second glyph.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "engine/app/text/Font.h"

using namespace Vesk;

namespace {

// Makes a glyph for every key it knows, counting the loads.
class CountingFont : public Font {
public:
    // Tests may add keys between calls, which lets a key that failed before succeed later.
    std::set<int32_t> known;
    std::map<std::pair<int32_t, int32_t>, int32_t> pairs;
    std::map<int32_t, int> loads;

protected:
    bool LoadGlyph(int32_t key, Glyph& glyph) override
    {
        // Counting comes before the check, so failed loads are counted as well.
        ++loads[key];
        if (!known.count(key)) return false;
        glyph.key = key;
        glyph.xAdvance = 7;
        return true;
    }
    int32_t GetKerning(int32_t first, int32_t second) override
    {
        auto it = pairs.find({first, second});
        // Zero stands for no kerning, whether the pair is absent or listed with an amount of 0.
        return it == pairs.end() ? 0 : it->second;
    }
};

TEST(FontCache, HitsReturnTheCachedRecordWithoutLoadingAgain)
{
    RefPtr<CountingFont> font = new CountingFont;
    font->known = {'A'};
    Glyph* first = font->GetGlyph('A');
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(7, first->xAdvance);
    // The same address must come back, not merely an equal glyph.
    EXPECT_EQ(first, font->GetGlyph('A'));
    EXPECT_EQ(1, font->loads['A']);
    EXPECT_EQ(1u, font->GetGlyphCount());
}

TEST(FontCache, FailedLoadsAreRetriedAndNeverCached)
{
    RefPtr<CountingFont> font = new CountingFont;
    EXPECT_EQ(nullptr, font->GetGlyph('Z'));
    EXPECT_EQ(nullptr, font->GetGlyph('Z'));
    // A miss leaves no record behind, so the second request loads again.
    EXPECT_EQ(2, font->loads['Z']);
    EXPECT_EQ(0u, font->GetGlyphCount());
    font->known.insert('Z');
    EXPECT_NE(nullptr, font->GetGlyph('Z'));
    // Two failed loads and one successful one make three; the earlier misses must not block the
    // key.
    EXPECT_EQ(3, font->loads['Z']);
}

TEST(FontCache, KerningLandsOnTheSecondGlyphWhicheverLoadsFirst)
{
    // Kerning has to be gathered both when the first glyph of a pair is already cached and when it
    // arrives later.
    for (bool aFirst : {true, false}) {
        RefPtr<CountingFont> font = new CountingFont;
        font->known = {'A', 'V', 'x'};
        font->pairs = {{{'A', 'V'}, -3}, {{'V', 'A'}, 2}, {{'A', 'x'}, 0}};
        Glyph* a = font->GetGlyph(aFirst ? 'A' : 'V');
        Glyph* b = font->GetGlyph(aFirst ? 'V' : 'A');
        Glyph* x = font->GetGlyph('x');
        // Maps load order back to letters, so the same expectations serve both rounds.
        Glyph* gA = aFirst ? a : b;
        Glyph* gV = aFirst ? b : a;
        EXPECT_EQ((std::map<int32_t, int32_t>{{'A', -3}}), gV->kerning) << aFirst;
        EXPECT_EQ((std::map<int32_t, int32_t>{{'V', 2}}), gA->kerning) << aFirst;
        EXPECT_TRUE(x->kerning.empty()) << "amounts of 0 are not stored";
    }
}

TEST(FontCache, AddingAKeyTwiceKeepsTheFirstRecord)
{
    RefPtr<Font> font = new Font;
    Glyph g;
    g.key = 'q';
    g.xAdvance = 5;
    font->AddGlyph(g);
    // The font holds its own copy, and a second glyph under the same key is ignored, so the
    // advance stays 5.
    g.xAdvance = 9;
    font->AddGlyph(g);
    ASSERT_NE(nullptr, font->GetGlyph('q'));
    EXPECT_EQ(5, font->GetGlyph('q')->xAdvance);
    EXPECT_EQ(nullptr, font->GetGlyph('r')) << "the base font makes no glyphs";
}

TEST(FontCache, RecordsHoldTheirTexture)
{
    RefPtr<Font> font = new Font;
    RefPtr<Texture> texture = new Texture(0, 0, false);
    Glyph g;
    g.key = 'k';
    g.texture = texture;
    font->AddGlyph(g);
    // Drops the local glyph's reference, which would otherwise raise the count to 3.
    g.texture.Reset();
    EXPECT_EQ(2, texture->GetRefCount());  // ours and the font's record
    font.Reset();
    EXPECT_EQ(1, texture->GetRefCount());
}

}  // namespace
