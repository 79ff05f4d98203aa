// Rich text: laying out a card text of mark-up (parse, glyph lookups,
// wrapping) on a font whose glyphs are cached, and the distance map of one
// glyph-sized image. Layout runs only for dirty texts, so its cost is what a
// label pays once per change. Shrinking card texts to their boxes over many
// sizes on a fresh FreeType font: what a table's first faces cost, with a
// render device taking the pages and without one (headless runs).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/text/DistanceField.h"
#include "engine/app/text/Font.h"
#include "engine/app/text/FontFT.h"
#include "engine/app/text/Text.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"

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

const char* const kCardTexts[] = {
    "<div c='ff8000'>Once per turn</div>, when you build a farm or a mine, take one resource from the common bank.",
    "At the end of the age score 2 culture for every wonder you have completed and one for every leader in play.",
    "Your military strength is increased by 1 for every two AVATAR units. To Type: the LT kerning pairs.",
    "Aggression: the target loses 3 population, or 5 if it has fewer colonies than you. Well-known words wrap.",
    "Choose another player. Both of you take 2 science and 2 culture; the other player takes one resource.",
    "Pact: each turn the weaker party gives the stronger one food, and the stronger one gives culture back.",
};

// The shipped sans face through "rom://" on the source data folder.
bool StartFontDrive()
{
    static int started = -1;
    if (started < 0) {
        s3eFileInit();
        started = s3eFileSetDrivePath("rom://", CIV_DATA_DIR_DEFAULT) == 0 ? 1 : 0;
        s3eFileSetKeepCase(true);
    }
    return started == 1;
}

// Every card text shrunk to its box by halving from 64 down, on a font set
// made for the iteration, as a table's first faces do; state.range(0) = 1
// runs without a render device.
void BM_ShrinkCardTextsOnAFreshFont(benchmark::State& state)
{
    if (!StartFontDrive()) {
        state.SkipWithError("no data folder");
        return;
    }
    RecordingRenderDevice device;
    SetRenderDevice(state.range(0) == 0 ? &device : nullptr);
    int64_t layouts = 0, pages = 0;
    for (auto _ : state) {
        FreeTypeFontSet set("sans", false);
        set.AddFace("Fonts/DejaVuSans.ttf", 64, -9);
        for (const char* card : kCardTexts) {
            RefPtr<Text> text = new Text;
            text->SetFont(set.GetFont());
            text->SetWrapMode(2);
            text->SetArea(300, 120);
            text->SetText(card);
            int32_t low = 1, high = 63;
            while (low < high) {
                const int32_t middle = (low + high + 1) / 2;
                text->SetSize(middle);
                ++layouts;
                if (text->GetHeight() <= 120 && text->GetWidth() <= 300) low = middle;
                else high = middle - 1;
            }
            text->SetSize(low);
            benchmark::DoNotOptimize(text->GetHeight());
        }
        pages += int64_t(set.GetAtlas().GetPages().size());
    }
    SetRenderDevice(nullptr);
    state.counters["layouts"] = double(layouts) / double(state.iterations());
    state.counters["pages"] = double(pages) / double(state.iterations());
}
BENCHMARK(BM_ShrinkCardTextsOnAFreshFont)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
