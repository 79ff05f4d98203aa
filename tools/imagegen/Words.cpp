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

// One card of the box's fan: a pale face edged in its kind's colour with the
// kind's emblem on a medallion, turned by angle about its lower middle.
void FanCard(Canvas& c, double x, double y, double w, double h, double angle, const std::string& kind,
             const std::string& emblem)
{
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    Shadow(c, [&](cairo_t* k) { RoundRect(k, -w / 2, -h, w, h, w * 0.08); }, w * 0.03, w * 0.04, w * 0.08,
           {0, 0, 0, 0.55});
    const Colour edge = CardKind(kind);
    RoundRect(cr, -w / 2, -h, w, h, w * 0.08);
    Use(cr, edge);
    cairo_fill(cr);
    const double m = w * 0.07;
    RoundRect(cr, -w / 2 + m, -h + m, w - 2 * m, h - 2 * m, w * 0.05);
    FillVertical(cr, -h + m, -m, kPaperLight, kPaper);
    cairo_new_path(cr);
    const double r = w * 0.3, cy = -h * 0.56;
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, cy, r, 0, 2 * M_PI);
    FillRadial(cr, -r * 0.3, cy - r * 0.3, r * 1.3, kGoldLight, kGoldDark);
    cairo_new_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, cy, r * 0.84, 0, 2 * M_PI);
    FillRadial(cr, 0, cy - r * 0.3, r, Lighter(edge, 0.75), Lighter(edge, 0.4));
    cairo_new_path(cr);
    DrawMotif(cr, emblem, -r * 0.62, cy - r * 0.62, r * 1.24);
    // Lines of text under the medallion.
    for (int i = 0; i < 3; ++i) {
        const double ly = -h * 0.22 + i * h * 0.055, lw = (w - 4 * m) * (i == 2 ? 0.6 : 1);
        cairo_rectangle(cr, -lw / 2, ly, lw, h * 0.018);
    }
    Use(cr, WithAlpha(kInkSoft, 0.45));
    cairo_fill(cr);
    RoundRect(cr, -w / 2, -h, w, h, w * 0.08);
    Stroke(cr, kWoodDeep, std::max(1.0, w * 0.012));
    cairo_new_path(cr);
    cairo_restore(cr);
}

// The game's box seen from the front: a deep lid in dark wood with a gold
// line, an evening sky over hills on its face, the title between laurels,
// a fan of cards of several kinds below and the subtitle on a ribbon.
void Box(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const double W = c.w, H = c.h, side = std::min(W, H) * 0.045;
    const double fw = W - side * 2.2, fh = H - side * 2.2;  // the lid's face; its depth shows right and below
    // Its shadow ends inside the picture: a cut blur would show its edge.
    Shadow(c, [&](cairo_t* k) { RoundRect(k, side * 0.3, side * 0.3, W - side * 1.5, H - side * 1.5, side); }, side * 0.3,
           side * 0.35, side * 0.45, {0, 0, 0, 0.6});
    // The depth: the lid's right and lower sides, darker.
    RoundRect(cr, side * 0.6, side * 0.6, fw + side * 0.9, fh + side * 0.9, side);
    Use(cr, Darker(kWoodDeep, 0.2));
    cairo_fill(cr);
    const double x0 = side * 0.4, y0 = side * 0.4;
    RoundRect(cr, x0, y0, fw, fh, side * 0.9);
    FillVertical(cr, y0, y0 + fh, kWood, kWoodDark);
    cairo_new_path(cr);
    WoodGrain(c, x0, y0, fw, fh, 0.14, s.Seed());
    // The painted face inside the frame.
    const double m = side * 1.3, px = x0 + m, py = y0 + m, pw = fw - 2 * m, ph = fh - 2 * m;
    cairo_save(cr);
    RoundRect(cr, px, py, pw, ph, side * 0.5);
    cairo_clip(cr);
    cairo_rectangle(cr, px, py, pw, ph);
    FillVertical(cr, py, py + ph * 0.75, Hex("2E3E62"), Hex("E0A070"));
    cairo_new_path(cr);
    cairo_pattern_t* sun = cairo_pattern_create_radial(px + pw * 0.5, py + ph * 0.62, 0, px + pw * 0.5, py + ph * 0.62, ph * 0.5);
    cairo_pattern_add_color_stop_rgba(sun, 0, 1, 0.86, 0.6, 0.65);
    cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.86, 0.6, 0);
    cairo_set_source(cr, sun);
    cairo_paint(cr);
    cairo_pattern_destroy(sun);
    for (int band = 0; band < 3; ++band) {
        const double crest = py + ph * (0.6 + band * 0.1);
        cairo_move_to(cr, px, py + ph);
        for (int i = 0; i <= 40; ++i) {
            const double x = px + pw * i / 40.0;
            cairo_line_to(cr, x, crest - ph * 0.04 * std::sin(i * 0.45 + band * 2.1 + (s.Seed() % 7)));
        }
        cairo_line_to(cr, px + pw, py + ph);
        cairo_close_path(cr);
        Use(cr, Mix(Hex("3A5230"), Hex("1E2E1A"), band / 2.0));
        cairo_fill(cr);
    }
    // A fan of cards of several kinds.
    const double cw = pw * 0.19, ch = cw * 1.45, fx = px + pw / 2, fy = py + ph * 1.02;
    const struct {
        const char *kind, *emblem;
    } fan[] = {{"Production", "wheat"}, {"Unit", "helmet"}, {"Wonder", "pyramid"}, {"Leader", "crown"}, {"Urban", "lab"}};
    for (int i = 0; i < 5; ++i) FanCard(c, fx + (i - 2) * cw * 0.55, fy, cw, ch, (i - 2) * 0.2, fan[i].kind, fan[i].emblem);
    cairo_restore(cr);
    RoundRect(cr, px, py, pw, ph, side * 0.5);
    Stroke(cr, kGold, std::max(1.0, side * 0.22));
    cairo_new_path(cr);
    // The title between laurels, above the cards.
    const std::string text = WordsOf(s);
    const double lh = ph * 0.36, ty = py + ph * 0.2;
    DrawMotifMono(cr, "laurel", px + pw * 0.06, ty - lh / 2, lh, WithAlpha(kGold, 0.9));
    DrawMotifMono(cr, "laurel", px + pw * 0.94 - lh, ty - lh / 2, lh, WithAlpha(kGold, 0.9));
    const double size = FitText(cr, text, kDisplayFont, pw * 0.62, ph * 0.24, ph * 0.26);
    GoldText(c, text, size, px + pw / 2, ty);
    if (s.Has("subtitle")) {
        std::string sub = s.Get("subtitle");
        std::replace(sub.begin(), sub.end(), '_', ' ');
        const double fs = FitText(cr, sub, kSerifFont, pw * 0.42, ph * 0.08, ph * 0.08);
        const double rw = pw * 0.5, rh = fs * 1.7, ry = ty + ph * 0.17;
        RoundRect(cr, px + pw / 2 - rw / 2, ry - rh / 2, rw, rh, rh * 0.3);
        FillVertical(cr, ry - rh / 2, ry + rh / 2, Hex("8C3328"), Hex("5E2018"));
        Stroke(cr, kGold, std::max(1.0, rh * 0.06));
        cairo_new_path(cr);
        DrawText(cr, sub, kSerifFont, fs, px + pw / 2, ry, kPaperLight, kWoodDeep, fs * 0.1);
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
    RegisterKind("box", {Box, nullptr});
    RegisterKind("numeral", {Numeral, nullptr});
    RegisterKind("flag", {FlagMark, nullptr});
    RegisterKind("mark", {Mark, nullptr});
}

}  // namespace art
