// Tokens and counters: discs, cubes, pies, status lights, medals and the
// banks' trays.
#include <algorithm>
#include <cmath>

#include "tools/imagegen/Art.h"

namespace art {

namespace {

using namespace palette;

// Turns the spec's colour into a value by trying sources in a fixed order: an empty name gives the
// caller's fallback, then player colours, then the table below, then six characters read as hex. A
// player colour therefore wins over a table entry of the same name, and an unknown name of any
// other length ends at the fallback.
Colour TokenColour(const Spec& s, const Colour& fallback)
{
    const std::string name = s.Get("colour");
    if (name.empty()) return fallback;
    bool known = false;
    const Colour c = Player(name, &known);
    if (known) return c;
    // Built once, on the first call that gets this far, and shared by later calls.
    static const std::map<std::string, Colour> kNamed = {
        {"blue-token", kBlueToken}, {"yellow-token", kYellowToken}, {"civil", kCivilAction},
        {"military", kMilitaryAction}, {"gold", kGold},          {"culture", kCulture},
        {"science", kScience},      {"food", kFood},            {"strength", kStrength},
        {"wood", kWood},            {"paper", kPaper},          {"teal", kColony}};
    auto it = kNamed.find(name);
    if (it != kNamed.end()) return it->second;
    return name.size() == 6 ? Hex(name.c_str()) : fallback;
}

// A round token seen from above: a rim, a face and a highlight.
void Disc(Canvas& c, double cx, double cy, double r, const Colour& face, bool shadow = true)
{
    cairo_t* cr = c.cr;
    if (shadow)
        Shadow(c, [&](cairo_t* k) { cairo_arc(k, cx, cy + r * 0.06, r * 0.96, 0, 2 * M_PI); }, 0, r * 0.05, r * 0.12,
               {0, 0, 0, 0.5});
    // cairo_arc draws a line from the current point if there is one, so each circle starts its own
    // sub-path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r * 0.95, 0, 2 * M_PI);
    Use(cr, Darker(face, 0.45));
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    // The face is smaller than the rim and raised by 0.03r, so more rim shows below than above:
    // 0.95r - 0.83r = 0.12r at the bottom against 0.95r - 0.89r = 0.06r at the top. That
    // difference gives the disc its thickness.
    cairo_arc(cr, cx, cy - r * 0.03, r * 0.86, 0, 2 * M_PI);
    FillRadial(cr, cx - r * 0.3, cy - r * 0.35, r * 1.25, Lighter(face, 0.45), Darker(face, 0.1));
    cairo_new_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy - r * 0.03, r * 0.66, 0, 2 * M_PI);
    Use(cr, WithAlpha(Darker(face, 0.3), 0.5));
    cairo_set_line_width(cr, std::max(1.0, r * 0.05));
    cairo_stroke(cr);
}

// A wooden cube seen from above at a slant (the game's resource tokens).
void Cube(Canvas& c, double cx, double cy, double r, const Colour& face)
{
    cairo_t* cr = c.cr;
    Shadow(c, [&](cairo_t* k) { RoundRect(k, cx - r * 0.8, cy - r * 0.7, r * 1.6, r * 1.6, r * 0.25); }, 0, r * 0.08,
           r * 0.15, {0, 0, 0, 0.5});
    // Half the cube's width, and the unit for its corners. With r = 100, s is 78 and the three
    // visible faces meet at 3.9 below the centre, the point (cx, cy + s * 0.05) that the next
    // three polygons share.
    const double s = r * 0.78;
    Polygon(cr, {cx - s, cy - s * 0.45, cx, cy - s, cx + s, cy - s * 0.45, cx, cy + s * 0.05});
    Use(cr, Lighter(face, 0.35));
    cairo_fill(cr);
    Polygon(cr, {cx - s, cy - s * 0.45, cx, cy + s * 0.05, cx, cy + s, cx - s, cy + s * 0.5});
    Use(cr, face);
    cairo_fill(cr);
    Polygon(cr, {cx + s, cy - s * 0.45, cx, cy + s * 0.05, cx, cy + s, cx + s, cy + s * 0.5});
    Use(cr, Darker(face, 0.22));
    cairo_fill(cr);
    // The outer hexagon goes on last, over the edges of the three fills. The inner edges get no
    // line and show only through the change of tone.
    Polygon(cr, {cx - s, cy - s * 0.45, cx, cy - s, cx + s, cy - s * 0.45, cx + s, cy + s * 0.5, cx, cy + s, cx - s,
                 cy + s * 0.5});
    Stroke(cr, Darker(face, 0.55), std::max(1.0, r * 0.05));
    cairo_new_path(cr);
}

// Paints in layers: the shape first, then the optional motif, text and cross, each over the one
// before.
void Token(Canvas& c, const Spec& s)
{
    // A shape that is not cube, ring or empty ends as a disc, and only "flat" drops that disc's
    // shadow.
    const std::string shape = s.Get("shape", "disc");
    const Colour face = TokenColour(s, kGold);
    const double size = std::min(c.w, c.h);
    // The shorter side sets the radius, so the token stays round on an oblong canvas: 100 by 60 at
    // the default scale gives r = 27.6.
    const double cx = c.w / 2.0, cy = c.h / 2.0, r = size / 2 * s.Num("scale", 0.92);
    if (shape == "cube") Cube(c, cx, cy, r, face);
    else if (shape == "ring") {
        cairo_new_sub_path(c.cr);
        cairo_arc(c.cr, cx, cy, r * 0.85, 0, 2 * M_PI);
        Stroke(c.cr, face, r * 0.12);
        cairo_new_path(c.cr);
    } else if (shape == "empty") {
        cairo_new_sub_path(c.cr);
        cairo_arc(c.cr, cx, cy, r * 0.85, 0, 2 * M_PI);
        Use(c.cr, WithAlpha(Darker(face, 0.3), 0.35));
        // Keeps the circle's path so that the dashed outline below can use it again.
        cairo_fill_preserve(c.cr);
        static const double kDash[] = {4, 3};
        cairo_set_dash(c.cr, kDash, 2, 0);
        Stroke(c.cr, Darker(face, 0.2), std::max(1.5, r * 0.08));
        // The dash is part of the context's state and would otherwise carry into later strokes,
        // such as the cross.
        cairo_set_dash(c.cr, nullptr, 0, 0);
        cairo_new_path(c.cr);
    } else
        Disc(c, cx, cy, r, face, shape != "flat");
    const std::string motif = s.Get("motif");
    if (!motif.empty()) {
        // The motif's size is a fraction of the token's diameter: with r = 50 the default gives a
        // 58-unit box, centred by stepping back half its size.
        const double k = s.Num("motifsize", 0.58) * r * 2;
        if (s.Get("mono") == "yes")
            DrawMotifMono(c.cr, motif, cx - k / 2, cy - k / 2, k, WithAlpha(Darker(face, 0.55), 0.85));
        else
            DrawMotif(c.cr, motif, cx - k / 2, cy - k / 2, k);
    }
    if (s.Has("text")) {
        const std::string t = s.Get("text");
        const double fs = FitText(c.cr, t, kDisplayFont, r * 1.2, r * 0.9, r * 1.2);
        DrawText(c.cr, t, kDisplayFont, fs, cx, cy, kPaperLight, kInk, fs * 0.08);
    }
    if (s.Get("cross") == "yes") {
        cairo_move_to(c.cr, cx - r * 0.55, cy - r * 0.55);
        cairo_line_to(c.cr, cx + r * 0.55, cy + r * 0.55);
        cairo_move_to(c.cr, cx + r * 0.55, cy - r * 0.55);
        cairo_line_to(c.cr, cx - r * 0.55, cy + r * 0.55);
        cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
        Stroke(c.cr, kInk, r * 0.28);
        cairo_new_path(c.cr);
        // The same two strokes again, narrower and over the dark ones, which leaves an ink border
        // of (0.28r - 0.16r) / 2 = 0.06r on each side.
        cairo_move_to(c.cr, cx - r * 0.55, cy - r * 0.55);
        cairo_line_to(c.cr, cx + r * 0.55, cy + r * 0.55);
        cairo_move_to(c.cr, cx + r * 0.55, cy - r * 0.55);
        cairo_line_to(c.cr, cx - r * 0.55, cy + r * 0.55);
        Stroke(c.cr, Hex("D84A3A"), r * 0.16);
        cairo_new_path(c.cr);
    }
}

// A pie of n of d parts in a colour, on a pale disc ("r_2-3": two thirds red).
void Pie(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const std::string stem = s.Stem();
    // These defaults stand when the stem has no underscore or no number after it, and give a full
    // disc.
    int n = 1, d = 1;
    const size_t us = stem.find('_');
    if (us != std::string::npos) std::sscanf(stem.c_str() + us + 1, "%d-%d", &n, &d);
    // n is limited before d is corrected, so the upper bound uses max(1, d) itself. "5-3" becomes
    // 3 of 3, and "2-0" becomes 1 of 1.
    n = std::clamp(n, 0, std::max(1, d));
    d = std::max(1, d);
    // Without a colour in the spec, the stem's first letter picks the player.
    const Colour face = TokenColour(s, Player(stem.substr(0, 1)));
    const double cx = c.w / 2.0, cy = c.h / 2.0, r = std::min(c.w, c.h) * 0.45;
    Shadow(c, [&](cairo_t* k) { cairo_arc(k, cx, cy, r, 0, 2 * M_PI); }, 0, r * 0.05, r * 0.1, {0, 0, 0, 0.45});
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    Use(cr, kPaperLight);
    cairo_fill(cr);
    // Starting at the centre makes cairo_arc add the first straight edge of the wedge, so no new
    // sub-path may come between.
    cairo_move_to(cr, cx, cy);
    // Angles start at twelve o'clock and run clockwise, as y grows downwards. Two of three parts
    // run from -90 to 150 degrees. The product is floating point before the division by d, so
    // nothing is truncated.
    cairo_arc(cr, cx, cy, r, -M_PI / 2, -M_PI / 2 + 2 * M_PI * n / d);
    cairo_close_path(cr);
    FillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.4, Lighter(face, 0.3), Darker(face, 0.1));
    cairo_new_path(cr);
    // A pie of one part gets no dividing lines. For three parts they fall at -90, 30 and 150
    // degrees.
    for (int i = 0; i < d && d > 1; ++i) {
        const double a = -M_PI / 2 + 2 * M_PI * i / d;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    Stroke(cr, WithAlpha(kInk, 0.6), std::max(1.0, r * 0.03));
    cairo_new_path(cr);
    // The outline comes last, so it covers the outer ends of the dividing lines.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    Stroke(cr, kInk, std::max(1.0, r * 0.05));
    cairo_new_path(cr);
}

// A status light: a small glossy ball in a colour, with a motif.
void Status(Canvas& c, const Spec& s)
{
    // Grey stands in when the spec gives no usable colour.
    const Colour face = TokenColour(s, Hex("7A7A7A"));
    const double r = std::min(c.w, c.h) * 0.44;
    Disc(c, c.w / 2.0, c.h / 2.0, r, face);
    if (s.Has("motif")) {
        const double k = r * 1.1;
        DrawMotifMono(c.cr, s.Get("motif"), c.w / 2.0 - k / 2, c.h / 2.0 - k / 2, k, kPaperLight);
    }
}

// A tray of compartments for the banks' tokens.
void Tray(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const Colour tint = TokenColour(s, kBlueToken);
    const int sections = int(s.Num("sections", 5));
    // The margin scales with the shorter side and spaces everything else in the tray.
    const double m = std::min(c.w, c.h) * 0.06;
    RoundRect(cr, m, m, c.w - 2 * m, c.h - 2 * m, c.h * 0.25);
    FillVertical(cr, m, c.h - m, Lighter(kWood, 0.1), kWoodDark);
    Stroke(cr, kWoodDeep, std::max(1.0, m * 0.5));
    cairo_new_path(cr);
    // The grain is laid before the compartments, whose fills then go over it.
    WoodGrain(c, 0, 0, c.w, c.h, 0.15, s.Seed());
    const double sw = (c.w - 2 * m) / sections;
    for (int i = 0; i < sections; ++i) {
        // Each compartment is inset by 0.6m within its share of the width. On a 400 by 100 tray
        // with five sections, m is 6 and sw 77.6: the first runs from 9.6 to 80 and the second
        // starts at 87.2, leaving a wall of 1.2m between them.
        const double x = m + i * sw + m * 0.6, y = m * 2, w = sw - m * 1.2, h = c.h - m * 4;
        RoundRect(cr, x, y, w, h, h * 0.3);
        FillVertical(cr, y, y + h, Darker(Mix(kWoodDeep, tint, 0.35), 0.2), Mix(kWoodDark, tint, 0.3));
        Stroke(cr, WithAlpha(Lighter(tint, 0.3), 0.7), std::max(1.0, m * 0.25));
        cairo_new_path(cr);
    }
}

// The socket an action token rests in on the table: a turned wooden cup
// with a gold line round its rim, its hollow shaded from above and tinted by
// the action's colour, the faint mark of a token at its bottom (so that an
// empty socket reads as an action spent).
void Socket(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const Colour tint = TokenColour(s, kCivilAction);
    const double cx = c.w / 2.0, cy = c.h / 2.0, r = std::min(c.w, c.h) / 2 * 0.9;
    Shadow(c, [&](cairo_t* k) { cairo_arc(k, cx, cy + r * 0.05, r, 0, 2 * M_PI); }, 0, r * 0.05, r * 0.1,
           {0, 0, 0, 0.45});
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    FillRadial(cr, cx - r * 0.35, cy - r * 0.45, r * 1.6, Lighter(kWood, 0.35), kWoodDark);
    cairo_new_path(cr);
    // The grain is given a square, so a clip cuts it to the cup's circle. Save and restore must
    // enclose the clip, or it would limit all later drawing too.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    WoodGrain(c, cx - r, cy - r, 2 * r, 2 * r, 0.12, s.Seed());
    cairo_restore(cr);
    // Stroked after the clip is gone, because half of the line's width lies outside r and would be
    // cut off.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    Stroke(cr, kWoodDeep, std::max(1.0, r * 0.05));
    cairo_new_path(cr);
    // The hollow: darkest under the upper rim, where the light does not reach.
    const double h = r * 0.74;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, h, 0, 2 * M_PI);
    // The gradient runs exactly from the top to the bottom of the hollow, so its stops are
    // fractions of that height.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - h, 0, cy + h);
    const Colour deep = Mix(kWoodDeep, tint, 0.18), floor = Mix(kWoodDark, tint, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, deep.r * 0.6, deep.g * 0.6, deep.b * 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0.55, floor.r, floor.g, floor.b);
    cairo_pattern_add_color_stop_rgb(p, 1, Lighter(floor, 0.25).r, Lighter(floor, 0.25).g, Lighter(floor, 0.25).b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this one can be released while the
    // pattern is still the source.
    cairo_pattern_destroy(p);
    Stroke(cr, kGold, std::max(1.0, r * 0.045));
    cairo_new_path(cr);
    // The token's faint mark.
    cairo_new_sub_path(cr);
    // Set slightly low, yet its lowest point, 0.06h + 0.58h = 0.64h, stays well within the hollow.
    cairo_arc(cr, cx, cy + h * 0.06, h * 0.58, 0, 2 * M_PI);
    Stroke(cr, WithAlpha(Lighter(tint, 0.2), 0.3), std::max(1.0, r * 0.05));
    cairo_new_path(cr);
}

// A medal: a gold disc on a ribbon, with a motif or a shine.
void Medal(Canvas& c, const Spec& s)
{
    const double r = std::min(c.w, c.h) * 0.42;
    const Colour face = TokenColour(s, kGold);
    if (s.Get("shine") == "yes") {
        cairo_t* cr = c.cr;
        cairo_save(cr);
        cairo_translate(cr, c.w / 2.0, c.h / 2.0);
        // Twelve turns of 30 degrees make a full circle. The rotation adds up from ray to ray
        // until the restore undoes it together with the translation.
        for (int i = 0; i < 12; ++i) {
            cairo_rotate(cr, M_PI / 6);
            // A ray widens from the centre to 1.15r, which is about 0.48 of the shorter side and
            // so just inside the canvas.
            Polygon(cr, {0, 0, -r * 0.12, -r * 1.15, r * 0.12, -r * 1.15});
            Use(cr, WithAlpha(kGoldLight, 0.55));
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    // Drawn over the rays to hide where they meet, and shrunk to 0.8r with a shine so that more of
    // them shows. The motif keeps its size of r either way.
    Disc(c, c.w / 2.0, c.h / 2.0, r * (s.Get("shine") == "yes" ? 0.8 : 1), face);
    const std::string motif = s.Get("motif", "star");
    const double k = r * 1.0;
    DrawMotifMono(c.cr, motif, c.w / 2.0 - k / 2, c.h / 2.0 - k / 2, k, WithAlpha(Darker(face, 0.5), 0.8));
}

}  // namespace

// Ties each kind's name to its drawing function. Those functions are local to this file, so these
// entries are how other code reaches them.
void RegisterTokenKinds()
{
    RegisterKind("token", {Token, nullptr});
    RegisterKind("pie", {Pie, nullptr});
    RegisterKind("status", {Status, nullptr});
    RegisterKind("tray", {Tray, nullptr});
    RegisterKind("socket", {Socket, nullptr});
    RegisterKind("medal", {Medal, nullptr});
}

}  // namespace art
