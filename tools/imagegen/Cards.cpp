// Cards: backs, the face's bands, the pictures of the cards (each kind's
// emblem, the card's own motif and colour), numbers and the small icons the
// faces are made of.
#include <algorithm>
#include <cmath>

#include "tools/imagegen/Art.h"

namespace art {

namespace {

using namespace palette;

// A medallion's gold rim: a disc with its shadow dropped by drop x r.
void GoldDisc(Canvas& c, double cx, double cy, double r, double drop, double shade)
{
    Shadow(c, [&](cairo_t* k) { cairo_arc(k, cx, cy, r, 0, 2 * M_PI); }, 0, r * drop, r * 0.12, {0, 0, 0, shade});
    cairo_new_sub_path(c.cr);
    cairo_arc(c.cr, cx, cy, r, 0, 2 * M_PI);
    FillRadial(c.cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, kGoldLight, kGoldDark);
    cairo_new_path(c.cr);
}

// The age's roman numeral ("A", "1".."3" in file names).
std::string Numeral(const std::string& age)
{
    if (age == "1") return "I";
    if (age == "2") return "II";
    if (age == "3") return "III";
    if (age == "4") return "IV";
    if (age == "0") return "A";
    return age.empty() ? "A" : age;
}

// The sky of an age: dawn, day, afternoon, dusk.
void AgeSky(const std::string& age, Colour& top, Colour& bottom)
{
    if (age == "A" || age == "0") top = Hex("E9B98A"), bottom = Hex("F6E3C0");
    else if (age == "1") top = Hex("8FB9DA"), bottom = Hex("E2EEF0");
    else if (age == "2") top = Hex("D9A95E"), bottom = Hex("F4E2B8");
    else top = Hex("6B6F9A"), bottom = Hex("E7C9A6");
}

void CardBody(Canvas& c, const Colour& edge, const Colour& body)
{
    cairo_t* cr = c.cr;
    const double r = c.w * 0.06, m = c.w * 0.01;
    RoundRect(cr, m, m, c.w - 2 * m, c.h - 2 * m, r);
    Use(cr, edge);
    cairo_fill(cr);
    const double e = c.w * 0.025;
    RoundRect(cr, m + e, m + e, c.w - 2 * (m + e), c.h - 2 * (m + e), r - e);
    FillVertical(cr, m + e, c.h - m - e, Lighter(body, 0.2), body);
    cairo_new_path(cr);
}

// --- backs ---------------------------------------------------------------------------------------------

void CardBack(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const bool military = s.Get("deck") == "military";
    const std::string age = s.Get("age", "A");
    const Colour base = military ? Hex("7E2A22") : Hex("5E4A2A");
    const Colour tint = military ? Hex("A8453A") : Mix(Hex("4C7A46"), Hex("8A6239"), age == "A" ? 0.7 : age == "1" ? 0.0 : age == "2" ? 0.45 : 0.2);
    CardBody(c, kWoodDeep, base);
    const double m = c.w * 0.06;
    RoundRect(cr, m, m, c.w - 2 * m, c.h - 2 * m, c.w * 0.04);
    FillVertical(cr, m, c.h - m, Lighter(tint, 0.12), Darker(tint, 0.25));
    cairo_new_path(cr);
    Grain(c, m, m, c.w - 2 * m, c.h - 2 * m, c.w / 14.0, 0.12, s.Seed());
    // A lattice of thin gold lines.
    cairo_save(cr);
    RoundRect(cr, m, m, c.w - 2 * m, c.h - 2 * m, c.w * 0.04);
    cairo_clip(cr);
    const double step = c.w / 9.0;
    for (double d = -c.h; d < c.w + c.h; d += step) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + c.h, c.h);
        cairo_move_to(cr, d, c.h);
        cairo_line_to(cr, d + c.h, 0);
    }
    Use(cr, WithAlpha(kGoldLight, 0.12));
    cairo_set_line_width(cr, std::max(1.0, c.w * 0.006));
    cairo_stroke(cr);
    cairo_restore(cr);
    RoundRect(cr, m, m, c.w - 2 * m, c.h - 2 * m, c.w * 0.04);
    Stroke(cr, kGold, std::max(1.5, c.w * 0.012));
    cairo_new_path(cr);
    RoundRect(cr, m * 1.6, m * 1.6, c.w - 3.2 * m, c.h - 3.2 * m, c.w * 0.03);
    Stroke(cr, WithAlpha(kGold, 0.6), std::max(1.0, c.w * 0.005));
    cairo_new_path(cr);
    // The medallion with the deck's emblem and the age.
    const double cx = c.w / 2.0, cy = c.h * 0.46, r = c.w * 0.3;
    GoldDisc(c, cx, cy, r, 0.05, 0.5);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r * 0.86, 0, 2 * M_PI);
    FillRadial(cr, cx, cy - r * 0.2, r, Lighter(base, 0.2), Darker(base, 0.2));
    cairo_new_path(cr);
    DrawMotifMono(cr, military ? "crossed-swords" : "laurel", cx - r * 0.7, cy - r * 0.7, r * 1.4,
                  WithAlpha(kGoldLight, 0.35));
    const std::string numeral = Numeral(age);
    const double fs = FitText(cr, numeral, kDisplayFont, r * 1.1, r * 0.8, r);
    DrawText(cr, numeral, kDisplayFont, fs, cx, cy, kGoldLight, Darker(base, 0.5), fs * 0.06);
    if (s.Get("small") != "yes") {
        const double bar = c.h * 0.78;
        DrawMotifMono(cr, military ? "sword" : "wheat", cx - c.w * 0.08, bar, c.w * 0.16, WithAlpha(kGoldLight, 0.5));
    }
}

// The body of a face under its parts (the military cards' front).
void CardFront(Canvas& c, const Spec& s)
{
    CardBody(c, Hex(s.Get("edge", "2A190D").c_str()), kPaperLight);
    if (s.Has("motif")) {
        const double size = c.w * 0.5;
        DrawMotifMono(c.cr, s.Get("motif"), (c.w - size) / 2, (c.h - size) / 2, size, WithAlpha(kPaperShade, 0.6));
    }
}

// --- the bands of a face ------------------------------------------------------------------------------

// The band at the top or the bottom of a face: the kind's colour with a light
// field for the title or the text.
void CardBand(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const Colour kind = CardKind(s.Get("kind", "Production"));
    const std::string part = s.Get("part", "top");
    if (part == "top" || part == "top-simple") {
        // A header: pale in the kind's colour (the title is dark on it), the
        // kind's colour along its top edge, a gold line below.
        const Colour pale = Mix(kind, kPaperLight, 0.72);
        RoundRect(cr, 0, 0, c.w, c.h * 1.4, c.w * 0.06);
        FillVertical(cr, 0, c.h, Lighter(pale, 0.15), pale);
        cairo_new_path(cr);
        cairo_save(cr);
        RoundRect(cr, 0, 0, c.w, c.h * 1.4, c.w * 0.06);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, c.w, c.h * 0.16);
        FillVertical(cr, 0, c.h * 0.16, Lighter(kind, 0.1), Darker(kind, 0.15));
        cairo_new_path(cr);
        cairo_restore(cr);
        if (part == "top") {
            // Gold corner marks.
            for (double x : {c.w * 0.06, c.w * 0.94}) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, c.h * 0.38, c.h * 0.07, 0, 2 * M_PI);
                Use(cr, kGold);
                cairo_fill_preserve(cr);
                Stroke(cr, kGoldDark, std::max(1.0, c.h * 0.015));
                cairo_new_path(cr);
            }
        }
        cairo_rectangle(cr, 0, c.h - std::max(2.0, c.h * 0.05), c.w, std::max(2.0, c.h * 0.05));
        Use(cr, kGold);
        cairo_fill(cr);
        return;
    }
    if (part == "bottom") {
        RoundRect(cr, 0, -c.h, c.w, c.h * 2, c.w * 0.06);
        FillVertical(cr, 0, c.h, Darker(kind, 0.05), Darker(kind, 0.3));
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, c.w, std::max(2.0, c.h * 0.06));
        Use(cr, kGold);
        cairo_fill(cr);
        return;
    }
    if (part == "strip") {
        // A military card's title strip.
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        FillVertical(cr, 0, c.h, Lighter(kind, 0.15), Darker(kind, 0.15));
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, c.h - std::max(2.0, c.h * 0.07), c.w, std::max(2.0, c.h * 0.07));
        Use(cr, kGold);
        cairo_fill(cr);
        return;
    }
    // "text": a military card's lower part, paper in a frame of the kind's colour.
    const double e = c.w * 0.035;
    RoundRect(cr, 0, -c.w * 0.1, c.w, c.h + c.w * 0.1, c.w * 0.06);
    Use(cr, kind);
    cairo_fill(cr);
    RoundRect(cr, e, e * 0.6, c.w - 2 * e, c.h - e * 1.6, c.w * 0.035);
    FillVertical(cr, e, c.h - e, kPaperLight, kPaper);
    cairo_new_path(cr);
    Grain(c, e, e, c.w - 2 * e, c.h - 2 * e, c.w / 10.0, 0.05, s.Seed());
    RoundRect(cr, e, e * 0.6, c.w - 2 * e, c.h - e * 1.6, c.w * 0.035);
    Stroke(cr, kGold, std::max(1.0, c.w * 0.006));
    cairo_new_path(cr);
    if (s.Has("emblem")) {
        const double size = std::min(c.w, c.h) * 0.6;
        DrawMotifMono(cr, s.Get("emblem"), (c.w - size) / 2, (c.h - size) / 2, size, WithAlpha(kind, 0.07));
    }
}

// A soft light veil behind text, stretched across the whole width.
void Veil(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const double a = s.Num("alpha", 0.82);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
    cairo_pattern_add_color_stop_rgba(p, 0, kPaperLight.r, kPaperLight.g, kPaperLight.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.3, kPaperLight.r, kPaperLight.g, kPaperLight.b, a);
    cairo_pattern_add_color_stop_rgba(p, 0.7, kPaperLight.r, kPaperLight.g, kPaperLight.b, a);
    cairo_pattern_add_color_stop_rgba(p, 1, kPaperLight.r, kPaperLight.g, kPaperLight.b, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// --- the pictures of cards -----------------------------------------------------------------------------

// Rolling hills across the picture at a height, in a colour.
void Hills(cairo_t* cr, double w, double h, double y, double amplitude, uint32_t seed, const Colour& colour)
{
    cairo_move_to(cr, 0, h);
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double x = w * i / steps;
        const double n = Fractal(x / w * 3.0, 0.5, seed, 3);
        cairo_line_to(cr, x, y - amplitude * (n - 0.3) * 2);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    Use(cr, colour);
    cairo_fill(cr);
}

// Light rays from a point.
void Rays(cairo_t* cr, double cx, double cy, double r, int count, const Colour& colour, double turn)
{
    for (int i = 0; i < count; ++i) {
        const double a0 = turn + 2 * M_PI * i / count, a1 = a0 + M_PI / count;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
        cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
        cairo_close_path(cr);
    }
    Use(cr, colour);
    cairo_fill(cr);
}

// A card's picture, in three zones the face's layout leaves to it: a calm
// pale sky at the top where the title lies, the card's motif on a medallion
// over its age's hills in the middle (the kind's emblem large and faint
// behind), and light paper below where the texts and values lie. The kind's
// colour, shifted a little by the card, tints sky, hills and medallion.
void CardArt(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const uint32_t seed = Hash(s.Get("motif") + s.Stem());
    const std::string age = s.Get("age", "1");
    Colour kind = CardKind(s.Get("kind", "Production"));
    if (s.Has("colour")) kind = Hex(s.Get("colour").c_str());
    kind = Mix(kind, Unit(seed, 1) < 0.5 ? Hex("FFF4D6") : Hex("2A1A10"), 0.06 + 0.12 * Unit(seed, 2));
    Colour top, bottom;
    AgeSky(age, top, bottom);
    // Pale: the title is dark on it.
    top = Mix(Mix(top, kind, 0.18), kPaperLight, 0.45);
    bottom = Mix(Mix(bottom, kind, 0.08), kPaperLight, 0.35);
    const double W = c.w, H = c.h;
    const double textTop = H * (1 - s.Num("text", 0.40));  // where the light paper begins
    const double titleBottom = H * s.Num("title", 0.27);
    const double horizon = titleBottom + (textTop - titleBottom) * 0.62;
    cairo_rectangle(cr, 0, 0, W, H);
    FillVertical(cr, 0, horizon, top, bottom);
    cairo_new_path(cr);
    const double cx = W * (0.5 + (Unit(seed, 3) - 0.5) * 0.1);
    const double cy = (titleBottom + textTop) / 2;
    Rays(cr, cx, cy, std::max(W, H) * 0.6, 18, WithAlpha(kPaperLight, 0.35), Unit(seed, 4));
    // The kind's emblem, large and faint, off to one side.
    if (s.Has("emblem")) {
        const double size = (textTop - titleBottom) * 1.15;
        const double ex = Unit(seed, 5) < 0.5 ? -size * 0.22 : W - size * 0.78;
        DrawMotifMono(cr, s.Get("emblem"), ex, titleBottom - size * 0.05, size, WithAlpha(kind, 0.13));
    }
    // Far and near hills.
    Hills(cr, W, H, horizon, H * 0.035, seed + 11, Mix(Mix(top, kGrassDark, 0.3), kind, 0.15));
    Hills(cr, W, H, horizon + H * 0.045, H * 0.03, seed + 17, Mix(Mix(kGrass, kind, 0.2), kPaperLight, 0.2));
    Grain(c, 0, 0, W, textTop, std::max(6.0, W / 18.0), 0.05, seed);
    // The medallion with the card's motif.
    const double r = std::min(W * 0.26, (textTop - titleBottom) * 0.46);
    GoldDisc(c, cx, cy, r, 0.06, 0.4);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r * 0.88, 0, 2 * M_PI);
    FillRadial(cr, cx, cy - r * 0.3, r * 1.2, Lighter(kind, 0.8), Lighter(kind, 0.45));
    cairo_new_path(cr);
    const std::string motif = s.Get("motif", s.Get("emblem", "star"));
    if (s.Get("ruin") == "yes") {
        // A ruined wonder: its shape faded and broken, stones at its foot.
        cairo_push_group(cr);
        DrawMotif(cr, motif, cx - r * 0.62, cy - r * 0.62, r * 1.24);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.45);
        cairo_move_to(cr, cx - r * 0.5, cy - r * 0.7);
        cairo_line_to(cr, cx - r * 0.05, cy - r * 0.1);
        cairo_line_to(cr, cx - r * 0.25, cy + r * 0.15);
        cairo_line_to(cr, cx + r * 0.3, cy + r * 0.7);
        Use(cr, WithAlpha(kInk, 0.8));
        cairo_set_line_width(cr, r * 0.06);
        cairo_stroke(cr);
        DrawMotif(cr, "stone", cx - r * 0.7, cy + r * 0.25, r * 0.45);
        DrawMotif(cr, "stone", cx + r * 0.25, cy + r * 0.3, r * 0.38);
    } else {
        DrawMotif(cr, motif, cx - r * 0.62, cy - r * 0.62, r * 1.24);
    }
    // The light lower part, fading in over the hills' foot.
    const double fade = H * 0.06;
    cairo_rectangle(cr, 0, textTop - fade, W, H - textTop + fade);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, textTop - fade, 0, textTop);
    cairo_pattern_add_color_stop_rgba(p, 0, kPaperLight.r, kPaperLight.g, kPaperLight.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, kPaperLight.r, kPaperLight.g, kPaperLight.b, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Grain(c, 0, textTop, W, H - textTop, std::max(6.0, W / 14.0), 0.03, seed + 3);
}

// The leaders' backdrop: a curtain in the leaders' colour behind the portrait.
void LeaderBackdrop(Canvas& c, const Spec& s)
{
    // Pale: the leader's name is dark on it, the portrait stands in front.
    cairo_t* cr = c.cr;
    const Colour kind = Mix(CardKind("Leader"), kPaperLight, 0.62);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillVertical(cr, 0, c.h, Lighter(kind, 0.2), kind);
    cairo_new_path(cr);
    for (int i = 0; i < 9; ++i) {
        const double x = c.w * i / 8.0;
        cairo_rectangle(cr, x - c.w * 0.025, 0, c.w * 0.05, c.h * 0.62);
        Use(cr, WithAlpha(Darker(kind, 0.2), 0.18));
        cairo_fill(cr);
    }
    Rays(cr, c.w / 2.0, c.h * 0.4, c.h, 20, WithAlpha(kPaperLight, 0.25), 0.1);
    DrawMotifMono(cr, "laurel", c.w * 0.1, c.h * 0.08, c.w * 0.8, WithAlpha(Darker(kind, 0.25), 0.22));
    Grain(c, 0, 0, c.w, c.h, c.w / 16.0, 0.05, s.Seed());
    const double paperTop = c.h * (1 - s.Num("text", 0.42)) - c.h * 0.06;
    cairo_rectangle(cr, 0, paperTop, c.w, c.h - paperTop);
    FillLinear(cr, 0, paperTop, 0, paperTop + c.h * 0.1, {{0, WithAlpha(kPaperLight, 0)}, {1, kPaperLight}});
    cairo_new_path(cr);
}

// --- numbers -----------------------------------------------------------------------------------------------

// One digit (the stem's last one), "_minus" ones with a minus sign, in a style:
// cost (light on the cost icons), tech (light on the science icons), red, big.
void Digit(Canvas& c, const Spec& s)
{
    std::string stem = s.Stem();
    bool minus = false;
    if (stem.size() > 6 && stem.compare(stem.size() - 6, 6, "_minus") == 0) {
        minus = true;
        stem.resize(stem.size() - 6);
    }
    std::string text = s.Get("text");
    if (text.empty()) {
        text = std::string(1, stem.empty() ? '0' : stem.back());
        if (minus) text = "-" + text;
    }
    const std::string style = s.Get("style", "big");
    Colour fill = kPaperLight, outline = kInk;
    if (style == "red") fill = Hex("D8402E"), outline = kPaperLight;
    if (style == "big") fill = kInk, outline = kPaperLight;
    if (minus && style != "red") fill = Hex("B8281C"), outline = kPaperLight;
    const double size = FitText(c.cr, "8", kDisplayFont, c.w * 0.78, c.h * 0.8, c.h);
    DrawText(c.cr, text, kDisplayFont, text.size() > 1 ? size * 0.8 : size, c.w / 2.0, c.h / 2.0, fill, outline,
             size * 0.07);
}

}  // namespace

void RegisterCardKinds()
{
    RegisterKind("card-back", {CardBack, nullptr});
    RegisterKind("card-front", {CardFront, nullptr});
    RegisterKind("card-band", {CardBand, nullptr});
    RegisterKind("card-art", {CardArt, nullptr});
    RegisterKind("leader-backdrop", {LeaderBackdrop, nullptr});
    RegisterKind("veil", {Veil, nullptr});
    RegisterKind("digit", {Digit, nullptr});
}

}  // namespace art
