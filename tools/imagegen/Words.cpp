// Pictures that are words, in the game's fonts: the phase captions, the
// title, the end of an age's word and numerals, a language's flag and the
// maker's and the game's marks.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "tools/imagegen/Art.h"

namespace art {

namespace {

using namespace palette;

// "FirstTurn" and "first_turn" both read "First Turn"; a text= word wins
// ('_' in it stands for a blank).
std::string WordsOf(const Spec& s)
{
    std::string text = s.Get("text");
    if (!text.empty()) {
        std::replace(text.begin(), text.end(), '_', ' ');
        return text;
    }
    for (char ch : s.Stem()) {
        if (std::isupper(static_cast<unsigned char>(ch)) && !text.empty() && text.back() != ' ') text += ' ';
        text += ch == '_' ? ' ' : ch;
    }
    return text;
}

// Gold letters with a dark edge and a soft shadow: legible on any ground.
void GoldText(Canvas& c, const std::string& text, double size, double cx, double cy)
{
    cairo_t* cr = c.cr;
    Shadow(c, [&](cairo_t* k) {
        double w = 0, h = 0;
        TextBox(k, text, kDisplayFont, size, w, h);
        cairo_text_extents_t e;
        cairo_text_extents(k, text.c_str(), &e);
        cairo_move_to(k, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
        cairo_text_path(k, text.c_str());
        cairo_set_line_width(k, size * 0.16);
        cairo_stroke_preserve(k);
    }, 0, size * 0.04, size * 0.1, {0, 0, 0, 0.6});
    // The letters' gradient: light gold above, deep gold below.
    cairo_push_group(cr);
    DrawText(cr, text, kDisplayFont, size, cx, cy, kGoldLight, kWoodDeep, size * 0.06);
    cairo_pattern_t* fill = cairo_pop_group(cr);
    cairo_set_source(cr, fill);
    cairo_paint(cr);
    cairo_pattern_destroy(fill);
    cairo_save(cr);
    cairo_push_group(cr);
    DrawText(cr, text, kDisplayFont, size, cx, cy, {1, 1, 1, 1});
    cairo_pattern_t* mask = cairo_pop_group(cr);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, cy - size * 0.4, 0, cy + size * 0.4);
    cairo_pattern_add_color_stop_rgb(gold, 0, kGoldLight.r, kGoldLight.g, kGoldLight.b);
    cairo_pattern_add_color_stop_rgb(gold, 0.55, kGold.r, kGold.g, kGold.b);
    cairo_pattern_add_color_stop_rgb(gold, 1, kGoldDark.r, kGoldDark.g, kGoldDark.b);
    cairo_set_source(cr, gold);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(gold);
    cairo_pattern_destroy(mask);
    cairo_restore(cr);
}

void Caption(Canvas& c, const Spec& s)
{
    const std::string text = WordsOf(s);
    const double size = FitText(c.cr, text, kDisplayFont, c.w * 0.9, c.h * 0.62, c.h * 0.7);
    GoldText(c, text, size, c.w / 2.0, c.h / 2.0);
}

// The game's title over the main menu: its name on a ribbon between laurels.
void Title(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const std::string text = WordsOf(s);
    const double lh = c.h * 0.8;
    DrawMotifMono(cr, "laurel", c.w * 0.02, (c.h - lh) / 2, lh, WithAlpha(kGold, 0.85));
    DrawMotifMono(cr, "laurel", c.w * 0.98 - lh, (c.h - lh) / 2, lh, WithAlpha(kGold, 0.85));
    const double size = FitText(cr, text, kDisplayFont, c.w * 0.64, c.h * 0.5, c.h * 0.6);
    GoldText(c, text, size, c.w / 2.0, c.h * 0.46);
    if (s.Has("subtitle")) {
        std::string sub = s.Get("subtitle");
        std::replace(sub.begin(), sub.end(), '_', ' ');
        const double fs = FitText(cr, sub, kSerifFont, c.w * 0.5, c.h * 0.14, c.h * 0.14);
        DrawText(cr, sub, kSerifFont, fs, c.w / 2.0, c.h * 0.84, kPaperLight, kWoodDeep, fs * 0.12);
    }
}

// A roman numeral (or any short text) on a gold medallion.
void Numeral(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const double r = std::min(c.w, c.h) * 0.46, cx = c.w / 2.0, cy = c.h / 2.0;
    if (s.Get("medallion", "yes") == "yes") {
        Shadow(c, [&](cairo_t* k) { cairo_arc(k, cx, cy, r, 0, 2 * M_PI); }, 0, r * 0.04, r * 0.08, {0, 0, 0, 0.5});
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        FillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, kGoldLight, kGoldDark);
        cairo_new_path(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r * 0.84, 0, 2 * M_PI);
        FillRadial(cr, cx, cy - r * 0.2, r, Hex("8C3328"), Hex("5E2018"));
        cairo_new_path(cr);
    }
    const std::string text = WordsOf(s);
    const double size = FitText(cr, text, kDisplayFont, r * 1.3, r * 0.95, r * 1.1);
    GoldText(c, text, size, cx, cy);
}

// A language's mark: a pennant with its code.
void FlagMark(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const double m = std::min(c.w, c.h) * 0.08;
    RoundRect(cr, m, c.h * 0.18, c.w - 2 * m, c.h * 0.64, m);
    FillVertical(cr, c.h * 0.18, c.h * 0.82, Hex("3A5E9A"), Hex("2A4070"));
    cairo_new_path(cr);
    cairo_rectangle(cr, m, c.h * 0.45, c.w - 2 * m, c.h * 0.1);
    cairo_rectangle(cr, c.w / 2.0 - c.w * 0.05, c.h * 0.18, c.w * 0.1, c.h * 0.64);
    Use(cr, Hex("C8403A"));
    cairo_fill(cr);
    RoundRect(cr, m, c.h * 0.18, c.w - 2 * m, c.h * 0.64, m);
    Stroke(cr, kPaperLight, m * 0.5);
    cairo_new_path(cr);
    const std::string text = WordsOf(s);
    const double size = FitText(cr, text, kSansFont, c.w * 0.5, c.h * 0.3, c.h * 0.3);
    DrawText(cr, text, kSansFont, size, c.w / 2.0, c.h / 2.0, kPaperLight, kInk, size * 0.12);
}

// A mark with letters on a round plate (the maker's, the game's).
void Mark(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const double r = std::min(c.w, c.h) * 0.46, cx = c.w / 2.0, cy = c.h / 2.0;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    FillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, Hex("4A6E9A"), Hex("1E3050"));
    Stroke(cr, kGold, r * 0.08);
    cairo_new_path(cr);
    if (s.Has("motif")) {
        const double k = r * 1.2;
        DrawMotif(cr, s.Get("motif"), cx - k / 2, cy - k * 0.62, k);
    }
    const std::string text = WordsOf(s);
    if (!text.empty()) {
        const double size = FitText(cr, text, kDisplayFont, r * 1.5, r * (s.Has("motif") ? 0.45 : 0.8), r);
        DrawText(cr, text, kDisplayFont, size, cx, s.Has("motif") ? cy + r * 0.5 : cy, kPaperLight, kInk, size * 0.06);
    }
}

}  // namespace

void RegisterWordKinds()
{
    RegisterKind("caption", {Caption, nullptr});
    RegisterKind("title", {Title, nullptr});
    RegisterKind("numeral", {Numeral, nullptr});
    RegisterKind("flag", {FlagMark, nullptr});
    RegisterKind("mark", {Mark, nullptr});
}

}  // namespace art
