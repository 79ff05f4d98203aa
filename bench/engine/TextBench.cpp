// Rich text: laying out a card text of mark-up (parse, glyph lookups,
// wrapping) on a font whose glyphs are cached, and the distance map of one
// glyph-sized image. Layout runs only for dirty texts, so its cost is what a
// label pays once per change.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/text/DistanceField.h"
#include "engine/app/text/Font.h"
#include "engine/app/text/Text.h"

namespace {

using namespace Vesk;

RefPtr<Font> MakeFont()
{
    RefPtr<Font> font = new Font;
    font->SetMetrics("bench", 64, 75, 75);
    for (int c = 0x20; c < 0x7F; ++c) {
        Glyph g;
        g.key = c;
        g.width = 30;
        g.height = 40;
        g.yOffset = -40;
        g.xAdvance = 34;
        font->AddGlyph(g);
    }
    return font;
}

void BM_LayoutCardText(benchmark::State& state)
{
    RefPtr<Font> font = MakeFont();
    const std::string markup =
        "<div c='ff8000'>Once per turn</div>, when you build a farm or a mine, take one resource "
        "from the common bank.<br/>At the end of the age <n/>score 2 culture for every wonder you have "
        "completed and one for every leader still in play.";
    RefPtr<Text> text = new Text;
    text->SetFont(font);
    text->SetSize(32);
    text->SetArea(400, 300);
    text->SetWrapMode(2);
    text->SetHAlign(2);
    text->SetText(markup.c_str());
    for (auto _ : state) {
        text->SetPosition(0, float(state.iterations() & 1));  // marks it dirty
        benchmark::DoNotOptimize(text->Layout());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(markup.size()));
}
BENCHMARK(BM_LayoutCardText);

void BM_DistanceFieldOfAGlyph(benchmark::State& state)
{
    // A 64-pixel glyph's bar with its 20 % padding: 38 x 90.
    const int w = 38, h = 90;
    std::vector<float> source(size_t(w * h), 0.0f);
    for (int y = 9; y < 81; ++y)
        for (int x = 8; x < 30; ++x) source[size_t(y * w + x)] = (x == 8 || x == 29) ? 0.5f : 1.0f;
    for (auto _ : state) {
        std::vector<float> field = source;
        MakeDistanceField(field, w, h);
        benchmark::DoNotOptimize(field.data());
    }
}
BENCHMARK(BM_DistanceFieldOfAGlyph);

}  // namespace
