// Frames, bars, buttons, icons and plain panels of the user interface.
//
// Nine- and three-patch pictures are stretched between their splits (a third
// of the picture unless the line says otherwise): everything that is not a
// flat colour or a gradient across the stretch lies inside the corners and
// caps, so a frame drawn ten times its size stays clean.
#include <algorithm>
#include <cmath>

#include "tools/imagegen/Art.h"

namespace art {

namespace {

using namespace palette;

// The corner zone of a nine-patch: the border every decoration must fit in.
struct Zones {
    // The four border widths in pixels. A frame takes its unit of measure from the smallest of
    // them, so one narrow side scales down the decoration on all sides.
    double left, right, top, bottom;
    double Min() const { return std::min({left, right, top, bottom}); }
};

// Each axis looks for its own split first, then the common split=, then a third. The second split
// is measured from the left or top like the first, and mirrors it when missing. A picture 120 wide
// with splitx=0.25 gets borders of 30 and 30; adding splitx1=0.9 leaves 30 on the left and 120 *
// (1 - 0.9) = 12 on the right.
Zones NineZones(const Spec& s)
{
    const double x0 = s.Num("splitx", s.Num("split", 1.0 / 3)), x1 = s.Num("splitx1", 1 - x0);
    const double y0 = s.Num("splity", s.Num("split", 1.0 / 3)), y1 = s.Num("splity1", 1 - y0);
    return {s.w * x0, s.w * (1 - x1), s.h * y0, s.h * (1 - y1)};
}

// A rounded rectangle inset by d on every side.
void Inset(cairo_t* cr, const Canvas& c, double d, double r)
{
    // Callers shrink the radius as they step inwards (r - rim and the like), so it can fall below
    // zero on small pictures; it is raised to 0 here, which gives square corners.
    RoundRect(cr, d, d, c.w - 2 * d, c.h - 2 * d, std::max(0.0, r));
}

// Resolves colour= in a fixed order: a player's name wins, then a value of six characters is read
// as hex digits, and a missing or other value gives the fallback. A hex colour comes back opaque,
// so it does not inherit the transparency of a translucent fallback.
Colour StyleColour(const Spec& s, const Colour& fallback)
{
    if (!s.Has("colour")) return fallback;
    const std::string name = s.Get("colour");
    bool known = false;
    Colour c = Player(name, &known);
    if (known) return c;
    if (name.size() == 6) return Hex(name.c_str());
    return fallback;
}

// A soft shadow under a rounded rectangle inset by d.
void InsetShadow(Canvas& c, double d, double r, double blur, double alpha)
{
    // The drop grows with the blur (a blur of 10 falls 3.5 pixels), so the shadow shows more below
    // the shape than above. Call it before filling the shape, because what is painted later has to
    // cover it.
    Shadow(c, [&](cairo_t* cr) { Inset(cr, c, d, r); }, 0, blur * 0.35, blur, {0, 0, 0, alpha});
}

// The paper of a panel: flat, with an inner shade along its edge.
void PaperFill(Canvas& c, double d, double r, const Colour& paper, double shade)
{
    cairo_t* cr = c.cr;
    Inset(cr, c, d, r);
    Use(cr, paper);
    cairo_fill(cr);
    if (shade <= 0) return;
    // The shade: strokes of falling strength along the edge.
    for (int i = 0; i < 6; ++i) {
        // Each stroke is centred in its own sixth of the shade and is half a pixel wider than that
        // sixth, so neighbours overlap and leave no gaps. With shade = 12 the centres lie 1, 3, 5,
        // 7, 9 and 11 pixels inside the edge, each stroke is 2.5 wide, and the alpha falls from
        // 0.10 to about 0.017.
        Inset(cr, c, d + i * shade / 6 + shade / 12, r - i * shade / 6);
        Use(cr, WithAlpha(Darker(paper, 0.25), 0.10 * (1 - i / 6.0)));
        cairo_set_line_width(cr, shade / 6 + 0.5);
        cairo_stroke(cr);
    }
}

// A gold knob lit from the upper left: the gradient's centre is moved by 0.3 r both ways. The rim
// stroke at the end uses the same circle, so it depends on FillRadial leaving the path in place.
void Stud(cairo_t* cr, double x, double y, double r)
{
    // Without a new sub-path cairo_arc would draw a line from the current point, if there is one,
    // to the start of the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    FillRadial(cr, x - r * 0.3, y - r * 0.3, r * 1.3, kGoldLight, kGoldDark);
    Use(cr, Darker(kGoldDark, 0.3));
    cairo_set_line_width(cr, std::max(1.0, r * 0.18));
    cairo_stroke(cr);
}

// --- nine-patch frames ------------------------------------------------------------------------------

void Frame(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const std::string style = s.Get("style", "panel");
    const Zones z = NineZones(s);
    // The unit of the whole frame. Insets, radii and line widths below are fractions of b, which
    // keeps the corner decoration inside the smallest border zone, where it is not stretched. The
    // floor of 2 keeps them from vanishing on tiny pictures. A 90 by 90 picture with default
    // splits has b = 30.
    const double b = std::max(2.0, z.Min());
    if (style == "window" || style == "dark" || style == "wood") {
        // From outside to inside: margin m for the shadow, then the wooden rim, then the inner
        // field. With b = 30 a window has m = 3 and rim = 12.6, so its paper starts 15.6 pixels in
        // and the whole rim stays within the 30 pixel border.
        const double m = b * 0.10, rim = b * (style == "window" ? 0.42 : 0.34), r = b * 0.55;
        InsetShadow(c, m, r, m * 1.6, 0.45);
        const Colour wood = StyleColour(s, kWood);
        Inset(cr, c, m, r);
        Use(cr, wood);
        cairo_fill(cr);
        // A light edge outside, a dark groove inside.
        Inset(cr, c, m + rim * 0.08, r - rim * 0.08);
        Stroke(cr, Lighter(wood, 0.25), std::max(1.0, rim * 0.10));
        cairo_new_path(cr);
        Inset(cr, c, m + rim * 0.55, r - rim * 0.55);
        Stroke(cr, Darker(wood, 0.35), std::max(1.0, rim * 0.14));
        cairo_new_path(cr);
        // The gold line where the wood meets the paper.
        Inset(cr, c, m + rim - b * 0.03, r - rim + b * 0.03);
        // The line's centre is half its width (0.03 b) outside the field, so its inner side ends
        // where the field begins. The 1.5 pixel minimum takes over when b is below 25.
        Stroke(cr, kGold, std::max(1.5, b * 0.06));
        cairo_new_path(cr);
        // For a window colour= changes only the wood, and the field stays cream. For "dark" and
        // "wood" the same colour goes to both the rim and, darkened, the field.
        const Colour inner = style == "window" ? Hex("F9F2E2") : Darker(StyleColour(s, kWoodDark), 0.15);
        PaperFill(c, m + rim, r - rim, inner, style == "window" ? b * 0.12 : 0);
        if (style != "wood") {
            const double sr = std::max(2.0, rim * 0.32);
            // Stud centres sit a little under halfway across the rim. With b = 30 in a window that
            // is 8.67 pixels from each side with a radius of about 4, so the studs stay on the
            // wood and in the corner zones.
            const double at = m + rim * 0.45;
            for (double x : {at, c.w - at})
                for (double y : {at, c.h - at}) Stud(cr, x, y, sr);
        }
        return;
    }
    if (style == "scroll") {
        // A sheet between two rolls at the top and the bottom.
        const double roll = b * 0.5, side = b * 0.35;
        InsetShadow(c, b * 0.1, b * 0.1, b * 0.12, 0.35);
        // The sheet starts and ends at the middle of the rolls, which are painted over it later
        // and hide its cut edges. With b = 30 the upper roll covers 1.5 to 16.5 and the sheet
        // begins at 9.
        cairo_rectangle(cr, side, roll * 0.6, c.w - 2 * side, c.h - roll * 1.2);
        Use(cr, kPaper);
        cairo_fill(cr);
        for (int i = 0; i < 5; ++i) {
            // Five adjoining strips on each side darken the sheet towards its edges, with alpha
            // from 0.18 outside to about 0.036 inside. They are as tall as the sheet and uniform
            // along it, so vertical stretching does not distort them.
            cairo_rectangle(cr, side + i * b * 0.03, roll * 0.6, b * 0.03, c.h - roll * 1.2);
            cairo_rectangle(cr, c.w - side - (i + 1) * b * 0.03, roll * 0.6, b * 0.03, c.h - roll * 1.2);
            Use(cr, WithAlpha(kPaperEdge, 0.18 * (1 - i / 5.0)));
            cairo_fill(cr);
        }
        for (double y : {roll * 0.1, c.h - roll * 1.1}) {
            RoundRect(cr, side * 0.4, y, c.w - side * 0.8, roll, roll / 2);
            FillLinear(cr, 0, y, 0, y + roll, {{0, kPaperShade}, {0.35, kPaperLight}, {1, kPaperEdge}});
            Stroke(cr, kInkSoft, std::max(1.0, b * 0.03));
            cairo_new_path(cr);
        }
        return;
    }
    if (style == "outline" || style == "select" || style == "gold") {
        const Colour line = style == "select" ? Hex("F3D36B") : StyleColour(s, kGold);
        const double m = b * 0.12, r = b * 0.45;
        if (style == "select") {
            // The glow is painted first and its middle is then erased, which leaves the selected
            // thing visible through the frame. With b = 30 the line's centre is 5.4 pixels in and
            // the erasing starts at 9.36, so a little glow remains inside the line.
            Shadow(c, [&](cairo_t* k) { Inset(k, c, m * 1.5, r); }, 0, 0, m * 1.4, WithAlpha(line, 0.9));
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            Inset(cr, c, m * 2.6, r - m);
            cairo_fill(cr);
            // CLEAR stays set on the context until it is changed. Without this line the strokes
            // below would erase pixels instead of drawing them.
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
        Inset(cr, c, m * 1.5, r);
        // The same outline is stroked twice, wide and dark, then narrow and in the line's colour,
        // so the dark stroke shows as a thin edge on both sides of the bright one.
        Stroke(cr, Darker(line, 0.35), std::max(2.0, b * 0.16));
        cairo_new_path(cr);
        Inset(cr, c, m * 1.5, r);
        Stroke(cr, line, std::max(1.0, b * 0.09));
        cairo_new_path(cr);
        return;
    }
    if (style == "inset" || style == "slot") {
        const double r = b * 0.4;
        // A slot is translucent by default and lets what lies under it show through. A hex value
        // in colour= replaces that with an opaque fill.
        const Colour fill = StyleColour(s, style == "slot" ? WithAlpha(kWoodDeep, 0.55) : kPaperShade);
        Inset(cr, c, 1, r);
        Use(cr, fill);
        cairo_fill(cr);
        // The hollow's shadow along the top and left.
        for (int i = 0; i < 5; ++i) {
            Inset(cr, c, 1 + i * b * 0.05, r);
            Use(cr, WithAlpha(kWoodDeep, 0.10 * (1 - i / 5.0)));
            cairo_set_line_width(cr, b * 0.05);
            cairo_stroke(cr);
        }
        Inset(cr, c, 1, r);
        Stroke(cr, WithAlpha(Lighter(kPaper, 0.4), 0.8), std::max(1.0, b * 0.04));
        cairo_new_path(cr);
        return;
    }
    if (style == "line") {
        // A rule across the middle with a diamond in each corner half.
        const double y = c.h / 2.0;
        // Both minimums go together: the height is always twice the distance above y, so the rule
        // stays centred even when b is small.
        cairo_rectangle(cr, 0, y - std::max(1.0, b * 0.05), c.w, std::max(2.0, b * 0.1));
        Use(cr, kGoldDark);
        cairo_fill(cr);
        return;
    }
    // "panel" and "paper": light paper with a brown edge; "panel" adds gold corners.
    const double m = b * 0.08, r = b * 0.4, edge = std::max(1.5, b * (style == "paper" ? 0.07 : 0.11));
    InsetShadow(c, m, r, m * 1.5, 0.30);
    const Colour paper = StyleColour(s, style == "paper" ? kPaperLight : kPaper);
    // A style that no branch above takes also ends here and gets the panel's edge without its
    // gold. The paper has to come before the edge strokes, since its fill would cover their inner
    // halves.
    PaperFill(c, m, r, paper, b * 0.18);
    // Half the edge's width is added to the inset because a stroke spreads to both sides of its
    // path. This way the brown edge starts exactly where the paper does.
    Inset(cr, c, m + edge / 2, r);
    Stroke(cr, style == "paper" ? kPaperEdge : kWoodLight, edge);
    cairo_new_path(cr);
    if (style == "panel") {
        Inset(cr, c, m + edge * 1.9, r - edge);
        Stroke(cr, WithAlpha(kGold, 0.9), std::max(1.0, edge * 0.35));
        cairo_new_path(cr);
        // The studs are centred on the corner points of the gold line's rectangle, where its
        // rounding cuts in, and so cover the bends. With b = 30 the edge is 3.3 wide and the studs
        // lie 8.67 pixels in.
        const double at = m + edge * 1.9;
        for (double x : {at, c.w - at})
            for (double y : {at, c.h - at}) Stud(cr, x, y, std::max(1.5, edge * 0.9));
    }
}

// --- three-patch bars --------------------------------------------------------------------------------

// A pill or a plate across the whole picture, its ends in the caps.
void BarShape(cairo_t* cr, const Canvas& c, double inset, double radius)
{
    RoundRect(cr, inset, inset, c.w - 2 * inset, c.h - 2 * inset, radius);
}

// Fills the current path with a gradient whose middle colour sits halfway between y0 and y1, alpha
// included. The path is kept so that the caller can stroke it, and a caller that does not must
// clear it, or the next shape is added to it.
void Gradient3(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& middle, const Colour& bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 0.5, middle.r, middle.g, middle.b, middle.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can be released at once.
    cairo_pattern_destroy(p);
}

// Declared ahead because Bar and VerticalBar call each other.
void Bar(Canvas& c, const Spec& s);

// A vertical bar: the horizontal design turned a quarter.
bool VerticalBar(Canvas& c, const Spec& s)
{
    // False tells Bar to go on and draw the horizontal design itself; true means that the picture
    // is finished.
    if (s.Get("vertical") != "yes") return false;
    Spec turned = s;
    // Taking the word out of the copy ends the recursion: the nested Bar call finds no vertical=
    // and draws. The sides are swapped as well, so that the caps and the height are measured on
    // the lying bar.
    turned.params.erase("vertical");
    std::swap(turned.w, turned.h);
    Canvas flat(turned.w, turned.h);
    Bar(flat, turned);
    cairo_save(c.cr);
    // The move and the quarter turn send a point (x, y) of the lying bar to (c.w - y, x). For a
    // picture 20 by 100 the lying bar is 100 by 20; its left end becomes the top, and its upper
    // edge becomes the right side.
    cairo_translate(c.cr, c.w, 0);
    cairo_rotate(c.cr, M_PI / 2);
    cairo_set_source_surface(c.cr, flat.surface, 0, 0);
    cairo_paint(c.cr);
    cairo_restore(c.cr);
    return true;
}

// Chooses one design by style= and returns at the end of its branch, so the order of the tests
// matters only where names overlap. Heights, rims and shadows are fractions of H, while end
// decorations are also limited by the cap's width, because the part between the caps gets
// stretched.
void Bar(Canvas& c, const Spec& s)
{
    if (VerticalBar(c, s)) return;
    cairo_t* cr = c.cr;
    const std::string style = s.Get("style", "button");
    // One cap width serves both ends, so the designs are symmetrical. It comes from the first
    // split alone; with the default a bar 300 wide has caps of 100.
    const double capW = c.w * s.Num("splitx", s.Num("split", 1.0 / 3));
    const double H = c.h;
    // Buttons: "button" (a plate with a gold inner line), "pill" (round ends)
    // and "green" (a go button), each "pressed" or "disabled" by state= (or
    // by the older "pill-pressed" style names); tone=dark gives a wooden face
    // for light captions, else the face is light for dark ones.
    std::string shape = style, state = s.Get("state", "normal");
    // Splits a state off the style's name: "pill-pressed" becomes shape "pill" and state
    // "pressed", and plain "disabled" becomes a disabled button. A state found this way overrides
    // state=. Only shape is shortened; the branches after the buttons still compare the full
    // style.
    for (const char* st : {"pressed", "disabled"}) {
        const std::string suffix = std::string("-") + st;
        if (shape.size() > suffix.size() && shape.compare(shape.size() - suffix.size(), suffix.size(), suffix) == 0)
            shape.resize(shape.size() - suffix.size()), state = st;
        else if (shape == st)
            shape = "button", state = st;
    }
    if (shape == "button" || shape == "pill" || shape == "green") {
        const bool pill = shape == "pill";
        const bool pressed = state == "pressed";
        const bool disabled = state == "disabled";
        // A mid tone keeps its face within a narrow band of brightness, so that
        // dark and light captions both stand out from it.
        const bool mid = s.Get("tone") == "mid";
        // A mid button counts as dark for its rim, lines and highlight, but keeps its face colour
        // when pressed or disabled, as the two tests below leave it out.
        const bool dark = s.Get("tone") == "dark" || mid;
        Colour face = dark ? Hex("573520") : pill ? kPaperLight : Hex("E3C171");
        if (shape == "green") face = dark ? Hex("3E6A2E") : Hex("A9CE83");
        if (s.Has("colour")) face = StyleColour(s, face);
        // A disabled dark face becomes a fixed grey whatever colour= says, while a light one keeps
        // a quarter of its own colour. This has to follow the colour= line, which would otherwise
        // overwrite the grey.
        if (disabled && !mid) face = dark ? Hex("4E4640") : Mix(face, Hex("C9C1B4"), 0.75);
        if (pressed && !mid) face = Darker(face, dark ? 0.25 : 0.12);
        // Limiting the radius to the cap keeps the curve out of the stretched middle. With H = 60
        // and caps of 40, m is 3.6 and a pill gets 26.4, a full half circle, while a plate gets
        // about 11. With caps of 20 the pill's radius is only 20 and its ends are flatter.
        const double m = std::max(1.0, H * 0.06), radius = std::min(capW, H / 2 - m) * (pill ? 1 : 0.42);
        // A pressed button's shadow falls 0.2 m instead of 0.5 m, which makes the plate look
        // pushed towards the surface.
        Shadow(c, [&](cairo_t* k) { BarShape(k, c, m, radius); }, 0, pressed ? m * 0.2 : m * 0.5, m * 1.2,
               {0, 0, 0, 0.45});
        BarShape(cr, c, m, radius);
        // This paints the whole plate in the rim's colour. The face is laid over it further in,
        // and what stays uncovered is the rim: gold on dark buttons, wood on light ones, grey when
        // disabled.
        if (dark && !disabled) FillVertical(cr, m, H - m, kGoldLight, kGoldDark);
        else Use(cr, disabled ? Hex("8E857A") : kWoodDark);
        cairo_fill(cr);
        const double rim = std::max(1.5, H * (dark ? 0.06 : 0.07));
        BarShape(cr, c, m + rim, radius - rim);
        if (mid)
            Gradient3(cr, m + rim, H - m - rim, Lighter(face, 0.05), face, Darker(face, 0.07));
        else
            Gradient3(cr, m + rim, H - m - rim, Lighter(face, pressed ? 0.05 : dark ? 0.12 : 0.35), face,
                      Darker(face, dark ? 0.3 : 0.18));
        cairo_new_path(cr);
        if (!pressed && !disabled) {
            // A highlight along the upper half.
            RoundRect(cr, m + rim * 2, m + rim * 1.3, c.w - 2 * (m + rim * 2), (H - 2 * m) * 0.32, radius * 0.6);
            Use(cr, WithAlpha(dark ? kGoldLight : kPaperLight, mid ? 0.05 : dark ? 0.12 : 0.35));
            cairo_fill(cr);
        }
        if (!pill && !disabled) {
            BarShape(cr, c, m + rim * 1.6, radius - rim * 1.6);
            Stroke(cr, WithAlpha(dark ? kGold : kGoldDark, 0.7), std::max(1.0, rim * 0.35));
            cairo_new_path(cr);
        }
        // icon=: a motif on the left end (a profiles button's picture), where
        // the caption keeps clear of it.
        const std::string icon = s.Get("icon");
        if (!icon.empty()) {
            // The motif is sized by the height and not by the cap. At H = 50 it covers 3 to 21
            // pixels from the left, so the left cap needs to be at least that wide to keep the
            // picture from being stretched with the middle.
            const double k = H * 0.36, o = pressed ? H * 0.015 : 0;
            cairo_save(cr);
            // The motif is drawn into a group and painted once at 0.45. Fading each of its shapes
            // separately would let overlapping parts show through each other.
            if (disabled) cairo_push_group(cr);
            DrawMotif(cr, icon, H * 0.06 + o, (H - k) / 2 + o, k);
            if (disabled) {
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, 0.45);
            }
            cairo_restore(cr);
        }
        return;
    }
    if (style == "scroll") {
        // A light ribbon: paper between gold-edged rolls at the ends; band= and
        // centre= place a narrower ribbon across a taller picture.
        const double bandH = H * s.Num("band", 1.0), bandY = H * s.Num("centre", 0.5) - bandH / 2;
        cairo_save(cr);
        cairo_translate(cr, 0, bandY);
        const double m = bandH * 0.12;
        // Hides the outer H on purpose: from here to the end of the branch every measure is a part
        // of the ribbon's height and not of the picture's.
        const double H = bandH;
        Shadow(c, [&](cairo_t* k) { cairo_rectangle(k, capW * 0.25, m, c.w - capW * 0.5, H - 2 * m); }, 0,
               bandY + m * 0.4, m, {0, 0, 0, 0.4});
        cairo_rectangle(cr, capW * 0.25, m, c.w - capW * 0.5, H - 2 * m);
        Gradient3(cr, m, H - m, kPaperLight, kPaper, kPaperShade);
        cairo_new_path(cr);
        for (double y : {m + H * 0.04, H - m - H * 0.04}) {
            // The line's height is twice the offset above y, minimums included, so it stays
            // centred on y at small sizes too.
            cairo_rectangle(cr, capW * 0.25, y - std::max(1.0, H * 0.015), c.w - capW * 0.5, std::max(2.0, H * 0.03));
            Use(cr, kGoldDark);
            cairo_fill(cr);
        }
        for (int side = 0; side < 2; ++side) {
            // The two rolls mirror each other within the caps. With caps of 50 the left one covers
            // 4 to 16 and the right one the same distances from the other end. The paper begins at
            // 12.5, so its cut edge lies under the roll.
            const double x = side ? c.w - capW * 0.32 : capW * 0.08;
            RoundRect(cr, x, m * 0.5, capW * 0.24, H - m, capW * 0.12);
            FillLinear(cr, x, 0, x + capW * 0.24, 0, {{0, kPaperEdge}, {0.4, kPaperLight}, {1, kPaperShade}});
            Stroke(cr, kInkSoft, std::max(1.0, H * 0.02));
            cairo_new_path(cr);
        }
        cairo_restore(cr);
        return;
    }
    if (style == "ribbon" || style == "title" || style == "banner") {
        // A dark ribbon with a gold edge; "banner" has swallow-tailed ends.
        const Colour cloth = StyleColour(s, style == "title" ? Hex("1A0E07") : Hex("6B2E22"));
        const double m = H * 0.10;
        // One function describes the outline for both the shadow and the cloth, so the two cannot
        // drift apart when the shape is changed.
        auto shape = [&](cairo_t* k) {
            if (style == "banner") {
                // The swallow tail is cut no deeper than 0.45 of the cap, which keeps its slanted
                // sides out of the stretched middle. With H = 40 and caps of 30 the choice is
                // between 13.5 and 14, and the cut is 13.5 deep.
                const double notch = std::min(capW * 0.45, H * 0.35);
                Polygon(k, {0, m, double(c.w), m, c.w - notch, H / 2, double(c.w), H - m, 0, H - m, notch, H / 2});
            } else {
                RoundRect(k, m * 0.5, m, c.w - m, H - 2 * m, std::min(capW, H) * 0.22);
            }
        };
        Shadow(c, shape, 0, m * 0.5, m, {0, 0, 0, 0.45});
        shape(cr);
        if (style == "title") Gradient3(cr, m, H - m, Lighter(cloth, 0.04), cloth, Darker(cloth, 0.3));
        else Gradient3(cr, m, H - m, Lighter(cloth, 0.18), cloth, Darker(cloth, 0.25));
        cairo_new_path(cr);
        for (double y : {m + H * 0.07, H - m - H * 0.07}) {
            cairo_rectangle(cr, style == "banner" ? 0 : m, y - std::max(1.0, H * 0.02), c.w - (style == "banner" ? 0 : 2 * m),
                            std::max(2.0, H * 0.04));
            Use(cr, kGold);
            cairo_fill(cr);
        }
        return;
    }
    if (style == "header") {
        // The end of an age: a tall dark-red banner with gold edges (its word,
        // numeral and caption stand on it), rolled ends in the caps.
        const double top = H * 0.16, band = H * 0.78;
        for (int side = 0; side < 2; ++side) {
            const double x = side ? c.w - capW * 0.5 : 0;
            // The tails go first and reach 0.2 of a cap under the band, which covers the joint.
            // They hang a little lower than it: with H = 100 the band ends at 94 and the tails'
            // inner corners at about 97.
            Polygon(cr, {x, top + band * 0.12, x + capW * 0.5, top + band * 0.04, x + capW * 0.5, top + band * 1.04,
                         x, top + band * 0.96});
            Use(cr, Darker(Hex("7A2C22"), 0.45));
            cairo_fill(cr);
        }
        Shadow(c, [&](cairo_t* k) { cairo_rectangle(k, capW * 0.3, top, c.w - capW * 0.6, band); }, 0, H * 0.03,
               H * 0.05, {0, 0, 0, 0.5});
        cairo_rectangle(cr, capW * 0.3, top, c.w - capW * 0.6, band);
        Gradient3(cr, top, top + band, Hex("7E2E24"), Hex("5E2018"), Hex("3E140E"));
        cairo_new_path(cr);
        for (double y : {top + band * 0.05, top + band * 0.95}) {
            cairo_rectangle(cr, capW * 0.3, y - H * 0.01, c.w - capW * 0.6, H * 0.02);
            Use(cr, kGold);
            cairo_fill(cr);
        }
        return;
    }
    if (style == "separator") {
        // A thin gold rule, fading towards its ends, with a diamond at each end cap.
        const double y = H / 2, t = std::max(1.0, H * 0.08);
        cairo_rectangle(cr, capW * 0.15, y - t / 2, c.w - capW * 0.3, t);
        // The fades end at 20% and 80% of the width. With the default split of a third they lie
        // within the caps, so stretching lengthens only the solid gold between them; a split below
        // 0.2 would pull part of the fade into the stretch.
        FillLinear(cr, 0, 0, c.w, 0, {{0, WithAlpha(kGold, 0)}, {0.2, kGold}, {0.8, kGold}, {1, WithAlpha(kGold, 0)}});
        cairo_new_path(cr);
        return;
    }
    if (style == "input" || style == "track" || style == "field") {
        const double m = std::max(1.0, H * 0.06), radius = std::min(capW, H / 2 - m) * (style == "track" ? 1 : 0.35);
        BarShape(cr, c, m, radius);
        Use(cr, style == "track" ? Hex("4A3424") : kPaperLight);
        cairo_fill_preserve(cr);
        Stroke(cr, style == "track" ? kWoodDeep : kPaperEdge, std::max(1.0, H * 0.05));
        cairo_new_path(cr);
        // The hollow's shade at the top.
        cairo_save(cr);
        // The clip makes the straight-edged shade follow the plate's rounded corners. A cairo clip
        // can only shrink until the state is restored, hence the save and restore around it.
        BarShape(cr, c, m, radius);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, m, c.w, H * 0.22);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, m, 0, m + H * 0.22);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.25);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
        return;
    }
    if (style == "fill") {
        const Colour fill = StyleColour(s, Hex("6DAE4A"));
        // The margin is twice the 0.06 H of the "track" style, so at equal height the filling fits
        // inside the track. At H = 50 the track's plate starts at 3 and this one at 6.
        const double m = std::max(1.0, H * 0.12), radius = std::min(capW, H / 2 - m);
        BarShape(cr, c, m, radius);
        Gradient3(cr, m, H - m, Lighter(fill, 0.35), fill, Darker(fill, 0.2));
        cairo_new_path(cr);
        return;
    }
    if (style == "name" || style == "stripe") {
        // A light plate under a dark name (names in players' colours are
        // darkened for it), the player's colour as its rim.
        const Colour colour = StyleColour(s, kGold);
        const double m = std::max(1.0, H * 0.05), radius = std::min(capW, H / 2) * 0.4;
        Shadow(c, [&](cairo_t* k) { BarShape(k, c, m, radius); }, 0, m * 0.6, m * 1.2, {0, 0, 0, 0.4});
        BarShape(cr, c, m, radius);
        // The plate is first filled completely in the player's colour. The light face above it is
        // inset by the rim, so only a border of the colour remains.
        FillVertical(cr, m, H - m, Lighter(colour, 0.15), Darker(colour, 0.2));
        cairo_new_path(cr);
        const double rim = std::max(2.0, H * 0.09);
        BarShape(cr, c, m + rim, radius - rim);
        Gradient3(cr, m + rim, H - m - rim, Hex("FBF5E8"), Hex("F4EAD5"), Hex("E8DABD"));
        cairo_new_path(cr);
        if (style == "stripe") {
            // The player's colour as a band at the left end.
            RoundRect(cr, m + rim, m + rim, capW * 0.5, H - 2 * (m + rim), radius - rim);
            // The band is half a cap wide and starts inside the rim, which keeps its rounded end
            // in the left cap. With H = 40 and a cap of 30 it runs from 5.6 to 20.6.
            Use(cr, WithAlpha(colour, 0.85));
            cairo_fill(cr);
        }
        return;
    }
    if (style == "plate" || style == "row" || style == "row-selected" || style == "tab" || style == "dark") {
        // A plate in a colour (a player's name, a list row, a tab) with a darker rim.
        Colour face = StyleColour(s, style == "dark" ? kWoodDark : kPaper);
        // The selected row's tone replaces whatever colour= gave.
        if (style == "row-selected") face = Hex("F3DC9A");
        const double m = std::max(1.0, H * 0.05), radius = std::min(capW, H / 2) * (style == "tab" ? 0.5 : 0.35);
        auto shape = [&](cairo_t* k) {
            if (style == "tab") {
                // A tab is drawn half as tall again as the picture and the clip cuts it off at H.
                // That leaves the lower corners square and the rim open at the bottom, so it can
                // stand on what is below it. At H = 40 the shape runs from 2 to 62.
                RoundRect(k, m, m, c.w - 2 * m, H * 1.5, radius);
            } else {
                BarShape(k, c, m, radius);
            }
        };
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, c.w, H);
        cairo_clip(cr);
        Shadow(c, shape, 0, m * 0.6, m * 1.2, {0, 0, 0, 0.35});
        shape(cr);
        Gradient3(cr, m, H - m, Lighter(face, 0.25), face, Darker(face, 0.15));
        cairo_new_path(cr);
        shape(cr);
        Stroke(cr, Darker(face, 0.45), std::max(1.0, H * 0.045));
        cairo_new_path(cr);
        cairo_restore(cr);
        return;
    }
    if (style == "badge") {
        const Colour face = StyleColour(s, Hex("C0392B"));
        const double m = std::max(1.0, H * 0.06);
        // The ends are full half circles whatever the cap's width, so a square picture becomes a
        // disc: at 40 by 40 the margin is 2.4, the shape 35.2 across and the radius 17.6.
        BarShape(cr, c, m, H / 2 - m);
        Gradient3(cr, m, H - m, Lighter(face, 0.3), face, Darker(face, 0.2));
        Stroke(cr, kPaperLight, std::max(1.0, H * 0.07));
        cairo_new_path(cr);
        return;
    }
    // "strip": a vertical gradient of the colour, for thin bars.
    cairo_rectangle(cr, 0, 0, c.w, H);
    // A style that no branch above takes ends here too, "strip" being simply the default. The
    // colour changes only from top to bottom, so the bar can be stretched sideways to any length.
    const Colour face = StyleColour(s, kWood);
    Gradient3(cr, 0, H, Lighter(face, 0.2), face, Darker(face, 0.2));
    cairo_new_path(cr);
}

// --- buttons and icons --------------------------------------------------------------------------------

// A round or square button: rim, face and the motif on it.
void ButtonFace(Canvas& c, const std::string& shape, const Colour& face, const std::string& state, double x, double y,
                double size)
{
    cairo_t* cr = c.cr;
    const bool pressed = state == "pressed", disabled = state == "disabled";
    // Disabled is tested first and wins. It keeps 30% of the face's colour under the grey, so
    // buttons of different colours can still be told apart faintly.
    Colour f = disabled ? Mix(face, Hex("B0A89C"), 0.7) : pressed ? Darker(face, 0.15) : face;
    const double m = size * 0.06, r = shape == "round" ? size / 2 - m : size * 0.2;
    // Outlines the button at a given inset, for the shadow, the gold disc and the face alike. The
    // corner radius rr matters only for square buttons; a round one takes its radius from the
    // inset, so the gold rim is equally wide all round.
    auto outline = [&](cairo_t* k, double inset, double rr) {
        if (shape == "round") {
            cairo_new_sub_path(k);
            cairo_arc(k, x + size / 2, y + size / 2, size / 2 - inset, 0, 2 * M_PI);
        } else {
            RoundRect(k, x + inset, y + inset, size - 2 * inset, size - 2 * inset, rr);
        }
    };
    Shadow(c, [&](cairo_t* k) { outline(k, m, r); }, 0, pressed ? size * 0.01 : size * 0.03, size * 0.05,
           {0, 0, 0, 0.5});
    outline(cr, m, r);
    FillRadial(cr, x + size * 0.35, y + size * 0.3, size * 0.8, kGoldLight, kGoldDark);
    cairo_new_path(cr);
    const double rim = size * 0.07;
    // The gold shows only between the two outlines. On a round button of 100 pixels the gold has a
    // radius of 44 and the face 37, which leaves a rim of 7.
    outline(cr, m + rim, r - rim);
    FillRadial(cr, x + size * 0.4, y + size * 0.32, size * 0.7, Lighter(f, pressed ? 0.05 : 0.3), Darker(f, 0.2));
    Stroke(cr, Darker(kGoldDark, 0.3), std::max(1.0, size * 0.015));
    cairo_new_path(cr);
}

void Button(Canvas& c, const Spec& s)
{
    const std::string shape = s.Get("shape", "round");
    const std::string state = s.Get("state", "normal");
    const Colour face = StyleColour(s, Hex("8E3A2A"));
    // The button is the largest square that fits, centred: on a canvas of 120 by 80 it is 80 wide
    // and starts at x = 20.
    const double size = std::min(c.w, c.h);
    const double x = (c.w - size) / 2, y = (c.h - size) / 2;
    ButtonFace(c, shape, face, state, x, y, size);
    const std::string icon = s.Get("icon");
    if (!icon.empty()) {
        const double k = s.Num("iconsize", 0.56);
        cairo_save(c.cr);
        if (state == "disabled") cairo_push_group(c.cr);
        // A pressed button's motif moves right and down by 1.5% of the size, which goes with the
        // darker face and the shorter shadow from ButtonFace.
        const double o = state == "pressed" ? size * 0.015 : 0;
        DrawMotif(c.cr, icon, x + size * (1 - k) / 2 + o, y + size * (1 - k) / 2 + o, size * k);
        if (state == "disabled") {
            cairo_pop_group_to_source(c.cr);
            cairo_paint_with_alpha(c.cr, 0.45);
        }
        cairo_restore(c.cr);
    }
}

// Draws in layers: the optional badge, the motif on it, then a cross and a number on top. Without
// a badge the motif fills the whole square.
void Icon(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const std::string motif = s.Get("motif", "star");
    const std::string badge = s.Get("badge", "none");
    const double size = std::min(c.w, c.h) * s.Num("scale", 1.0);
    const double x = (c.w - size) / 2, y = (c.h - size) / 2;
    double inner = size, ix = x, iy = y;
    if (badge != "none") {
        const Colour face = StyleColour(s, kPaper);
        if (badge == "round" || badge == "disc") {
            cairo_new_sub_path(cr);
            cairo_arc(cr, c.w / 2.0, c.h / 2.0, size * 0.47, 0, 2 * M_PI);
            FillRadial(cr, c.w / 2.0 - size * 0.12, c.h / 2.0 - size * 0.15, size * 0.6, Lighter(face, 0.3),
                       Darker(face, 0.12));
            Stroke(cr, badge == "disc" ? kGold : Darker(face, 0.5), size * 0.05);
            cairo_new_path(cr);
        } else {
            RoundRect(cr, x + size * 0.04, y + size * 0.04, size * 0.92, size * 0.92, size * 0.18);
            FillVertical(cr, y, y + size, Lighter(face, 0.25), Darker(face, 0.1));
            Stroke(cr, Darker(face, 0.5), size * 0.04);
            cairo_new_path(cr);
        }
        // The motif shrinks to fit the badge. At size 100 it is a square of 66 whose corners lie
        // about 46.7 from the centre, just within the round badge's radius of 47.
        inner = size * 0.66;
        ix = x + (size - inner) / 2;
        iy = y + (size - inner) / 2;
    }
    // The presence of the word is enough; its value is not read. The silhouette ends the drawing,
    // so dim=, cross= and number= have no effect together with mono=.
    if (s.Has("mono")) {
        DrawMotifMono(cr, motif, ix, iy, inner, StyleColour(s, kInk));
        return;
    }
    // Only the motif goes into the group. The badge beneath it and the cross and number drawn
    // afterwards keep their full strength.
    if (s.Get("dim") == "yes") cairo_push_group(cr);
    DrawMotif(cr, motif, ix, iy, inner);
    if (s.Get("dim") == "yes") {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.4);
    }
    if (s.Get("cross") == "yes") {
        DrawMotifMono(cr, "close", ix + inner * 0.15, iy + inner * 0.15, inner * 0.7, WithAlpha(Hex("C0392B"), 0.9));
    }
    if (s.Has("number")) {
        const std::string n = s.Get("number");
        // The number is fitted to a box of 45 by 36 at size 100 and centred at (78, 80), the lower
        // right corner. A longer number gets a smaller font instead of a wider box.
        const double fs = FitText(cr, n, kDisplayFont, size * 0.45, size * 0.36, size);
        DrawText(cr, n, kDisplayFont, fs, x + size * 0.78, y + size * 0.8, kPaperLight, kInk, fs * 0.1);
    }
}

// --- panels and plates --------------------------------------------------------------------------------

void PanelKind(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const std::string style = s.Get("style", "paper");
    // Margin and rounding follow the shorter side, so a long panel has the same corners as a
    // square one of its height.
    const double m = std::min(c.w, c.h) * 0.05, r = std::min(c.w, c.h) * s.Num("round", 0.16);
    const Colour face = StyleColour(s, style == "dark" ? kWoodDark
                                       : style == "wood" ? kWood
                                       : style == "glass" ? WithAlpha(kWoodDeep, 0.55)
                                                          : kPaper);
    // A veil fills the picture to its edges, without margin or rim, and returns before the motif
    // is considered.
    if (style == "veil") {
        RoundRect(cr, 0, 0, c.w, c.h, r);
        Use(cr, WithAlpha(StyleColour(s, kPaperLight), s.Num("alpha", 0.88)));
        cairo_fill(cr);
        return;
    }
    if (style == "slot" || style == "glass") {
        RoundRect(cr, m, m, c.w - 2 * m, c.h - 2 * m, r);
        // A slot takes its transparency from alpha=, even over a given colour. Glass uses the face
        // as it is, so alpha= does not reach it.
        Use(cr, style == "slot" ? WithAlpha(StyleColour(s, kWoodDeep), s.Num("alpha", 0.78)) : face);
        cairo_fill_preserve(cr);
        Stroke(cr, WithAlpha(kGold, 0.7), std::max(1.0, m * 0.35));
        cairo_new_path(cr);
    } else {
        Shadow(c, [&](cairo_t* k) { RoundRect(k, m, m, c.w - 2 * m, c.h - 2 * m, r); }, 0, m * 0.3, m * 0.9,
               {0, 0, 0, 0.45});
        RoundRect(cr, m, m, c.w - 2 * m, c.h - 2 * m, r);
        FillVertical(cr, m, c.h - m, Lighter(face, 0.12), Darker(face, 0.08));
        cairo_new_path(cr);
        if (style == "wood" || style == "dark") {
            // The grain changes pixels already drawn, so it comes after the fill and before the
            // gold line, which stays even. The seed depends only on the path, so a picture comes
            // out with the same grain each time.
            WoodGrain(c, 0, 0, c.w, c.h, 0.12, s.Seed());
            RoundRect(cr, m, m, c.w - 2 * m, c.h - 2 * m, r);
            Stroke(cr, kGold, std::max(1.5, m * 0.4));
            cairo_new_path(cr);
        } else {
            // The noise is about a twelfth of the width in scale, 20 pixels on a panel 240 wide,
            // and at least 8, so that small panels do not turn speckled.
            Grain(c, 0, 0, c.w, c.h, std::max(8.0, c.w / 12.0), 0.05, s.Seed());
            RoundRect(cr, m, m, c.w - 2 * m, c.h - 2 * m, r);
            Stroke(cr, kWoodLight, std::max(1.5, m * 0.35));
            cairo_new_path(cr);
            RoundRect(cr, m * 1.9, m * 1.9, c.w - 3.8 * m, c.h - 3.8 * m, std::max(0.0, r - m));
            Stroke(cr, WithAlpha(kGold, 0.8), std::max(1.0, m * 0.15));
            cairo_new_path(cr);
        }
    }
    if (s.Has("motif")) {
        const double size = std::min(c.w, c.h) * s.Num("motifsize", 0.55);
        // motifx= and motify= name the motif's centre as parts of the width and height. On a panel
        // of 200 by 100 with the default size the motif is 55 wide, and motifx=0.25 puts its left
        // side at 50 - 27.5 = 22.5.
        const double mx = s.Num("motifx", 0.5) * c.w - size / 2, my = s.Num("motify", 0.5) * c.h - size / 2;
        if (s.Get("faint") == "yes")
            DrawMotifMono(cr, s.Get("motif"), mx, my, size, WithAlpha(Darker(face, 0.3), 0.25));
        else
            DrawMotif(cr, s.Get("motif"), mx, my, size);
    }
}

// --- utility pictures ---------------------------------------------------------------------------------

void SoftShadow(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_translate(cr, c.w / 2.0, c.h / 2.0);
    // In these units the picture reaches from -1 to 1 both ways, so the unit circle and its
    // gradient become an ellipse that touches all four sides. With the default alpha the darkness
    // goes from 0.5 in the centre through 0.3 at 60% to nothing at the edge.
    cairo_scale(cr, c.w / 2.0, c.h / 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    const double a = s.Num("alpha", 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.08, 0.05, 0.02, a);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0.08, 0.05, 0.02, a * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.08, 0.05, 0.02, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Has three designs: "rim" along the edges, "ring" around a round control, and for any other style
// a spot that fades from the centre. All three take their colour from colour=.
void Glow(Canvas& c, const Spec& s)
{
    const Colour g = StyleColour(s, Hex("FFF1B8"));
    cairo_t* cr = c.cr;
    if (s.Get("style") == "rim") {
        // A light along the edges fading inwards, clear in the middle: it
        // marks what it is laid over without covering its caption.
        const double band = std::min(c.w, c.h) * 0.16;
        constexpr int kSteps = 10;
        for (int i = 0; i < kSteps; ++i) {
            // The fading is made of ten nested outlines, each slightly wider than its step so that
            // they overlap. On a shorter side of 100 the band is 16 wide, the outlines lie at 0.8,
            // 2.4 and so on to 15.2, and the alpha drops with the square of the distance from
            // about 0.54 to almost 0.
            const double t = (i + 0.5) / kSteps, inset = t * band;
            RoundRect(cr, inset, inset, c.w - 2 * inset, c.h - 2 * inset, band * 0.5);
            Use(cr, WithAlpha(g, 0.6 * (1 - t) * (1 - t)));
            cairo_set_line_width(cr, band / kSteps + 0.5);
            cairo_stroke(cr);
        }
        return;
    }
    if (s.Get("style") == "ring") {
        // A chosen round control's mark, drawn behind it and reaching out
        // beyond it: clear where the control lies (inner=its radius as a
        // part of the picture's), a solid ring with a dark edge hugging it,
        // and a warm halo fading outwards that reads on light paper.
        const double inner = s.Num("inner", 0.6);
        cairo_save(cr);
        cairo_translate(cr, c.w / 2.0, c.h / 2.0);
        cairo_scale(cr, c.w / 2.0, c.h / 2.0);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_pattern_t* halo = cairo_pattern_create_radial(0, 0, inner, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(halo, 0, g.r, g.g, g.b, 0.9);
        cairo_pattern_add_color_stop_rgba(halo, 0.6, g.r, g.g, g.b, 0.5);
        cairo_pattern_add_color_stop_rgba(halo, 1, g.r, g.g, g.b, 0);
        cairo_set_source(cr, halo);
        cairo_fill(cr);
        cairo_pattern_destroy(halo);
        // Ring and halo share the room between inner and the edge. With inner = 0.6 the band is
        // 0.18, so the ring covers 0.60 to 0.78, the dark line lies on 0.78 and the halo is seen
        // from there to 1. The ring's path runs through the middle of the band, since strokes
        // spread both ways.
        const double band = (1 - inner) * 0.45;
        cairo_arc(cr, 0, 0, inner + band / 2, 0, 2 * M_PI);
        Use(cr, g);
        cairo_set_line_width(cr, band);
        cairo_stroke(cr);
        cairo_arc(cr, 0, 0, inner + band, 0, 2 * M_PI);
        Use(cr, WithAlpha(kWoodDeep, 0.8));
        cairo_set_line_width(cr, band * 0.18);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, c.w / 2.0, c.h / 2.0);
    cairo_scale(cr, c.w / 2.0, c.h / 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, g.r, g.g, g.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.5, g.r, g.g, g.b, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, g.r, g.g, g.b, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// One colour over the whole picture (a dimmer, a veil).
void Wash(Canvas& c, const Spec& s)
{
    const Colour w = StyleColour(s, kWoodDeep);
    cairo_rectangle(c.cr, 0, 0, c.w, c.h);
    // alpha= replaces the colour's own transparency, with 0.6 when it is not given.
    Use(c.cr, WithAlpha(w, s.Num("alpha", 0.6)));
    cairo_fill(c.cr);
}

// A white shape on transparency whose alpha masks what it is laid on.
void MaskKind(Canvas& c, const Spec& s)
{
    // round= is a part of the shorter side, so 0.5 turns a square picture into a circle.
    const double r = std::min(c.w, c.h) * s.Num("round", 0.2);
    RoundRect(c.cr, 0, 0, c.w, c.h, r);
    cairo_set_source_rgba(c.cr, 1, 1, 1, 1);
    cairo_fill(c.cr);
}

// A texture page that the packing of pictures fills; empty until then.
void Page(Canvas&, const Spec&) {}

// A thin rule: vertical when taller than wide.
void Rule(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    // A square picture counts as horizontal. The gradient follows the chosen direction: a rule of
    // 4 by 200 is solid from 50 to 150 and fades out above and below.
    const bool vertical = c.h > c.w;
    const Colour line = StyleColour(s, kGoldDark);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillLinear(cr, 0, 0, vertical ? 0 : c.w, vertical ? c.h : 0,
               {{0, WithAlpha(line, 0)}, {0.25, line}, {0.75, line}, {1, WithAlpha(line, 0)}});
    cairo_new_path(cr);
}

// One part of a three-patch design as a picture of its own ("left", "middle",
// "right"): the bar drawn three parts wide, this part cut out.
void Piece(Canvas& c, const Spec& s)
{
    Spec whole = s;
    whole.w = c.w * 3;
    // Makes each cap exactly one part wide, whatever split= the line carries, because Bar looks at
    // splitx first. For a part 40 wide the bar is 120 with caps of 40, and "middle" shows its
    // pixels 40 to 80.
    whole.params["splitx"] = "0.333333";
    Canvas bar(whole.w, whole.h);
    Bar(bar, whole);
    const std::string part = s.Get("part", "middle");
    // A word other than "left" or "right" gives the middle. The bar is shifted left by x, and the
    // canvas edge cuts off the other parts.
    const double x = part == "left" ? 0 : part == "right" ? 2.0 * c.w : 1.0 * c.w;
    cairo_set_source_surface(c.cr, bar.surface, -x, 0);
    cairo_paint(c.cr);
}

// A gold flourish that ends a label: a scroll curling outwards, pointing right
// (mirror=yes: left).
void Ornament(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    cairo_save(cr);
    if (s.Get("mirror") == "yes") {
        // Maps x to w - x, so everything below can be drawn pointing right for both directions.
        cairo_translate(cr, c.w, 0);
        cairo_scale(cr, -1, 1);
    }
    const double w = c.w, h = c.h, t = std::max(1.5, h * 0.07);
    auto path = [&](cairo_t* k) {
        cairo_move_to(k, w * 0.95, h * 0.5);
        cairo_curve_to(k, w * 0.6, h * 0.5, w * 0.5, h * 0.15, w * 0.3, h * 0.2);
        cairo_curve_to(k, w * 0.1, h * 0.25, w * 0.1, h * 0.55, w * 0.28, h * 0.55);
        cairo_curve_to(k, w * 0.4, h * 0.55, w * 0.42, h * 0.38, w * 0.32, h * 0.36);
        cairo_move_to(k, w * 0.95, h * 0.5);
        cairo_curve_to(k, w * 0.6, h * 0.5, w * 0.5, h * 0.85, w * 0.3, h * 0.8);
        cairo_curve_to(k, w * 0.18, h * 0.77, w * 0.16, h * 0.62, w * 0.26, h * 0.62);
    };
    // The same curves are stroked twice, dark at 1.8 t and then gold at t, which leaves a dark
    // edge along the gold. At h = 40, t is 2.8 and the dark stroke about 5 wide.
    path(cr);
    Use(cr, kWoodDeep);
    cairo_set_line_width(cr, t * 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    path(cr);
    Use(cr, kGold);
    cairo_set_line_width(cr, t);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    // The bead covers the point near the right end where the upper and lower curl begin.
    cairo_arc(cr, w * 0.92, h * 0.5, h * 0.09, 0, 2 * M_PI);
    FillRadial(cr, w * 0.9, h * 0.46, h * 0.12, kGoldLight, kGoldDark);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// A speech bubble of paper with its tail down (a value shown above a knob).
void Bubble(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    // The tail's height is taken from the body, so the whole bubble fits the picture. At 100 by
    // 100 the margin is 6 and the tail 22; the body runs from 6 to 72 and the tip is at 94.
    const double m = c.w * 0.06, tail = c.h * 0.22;
    auto shape = [&](cairo_t* k) {
        RoundRect(k, m, m, c.w - 2 * m, c.h - 2 * m - tail, c.w * 0.16);
        Polygon(k, {c.w * 0.38, c.h - m - tail - 2, c.w * 0.5, c.h - m, c.w * 0.62, c.h - m - tail - 2});
    };
    Shadow(c, shape, 0, m * 0.4, m, {0, 0, 0, 0.45});
    shape(cr);
    Use(cr, StyleColour(s, kPaperLight));
    cairo_fill(cr);
    // The brown line follows the body alone, so it also runs across the root of the tail.
    RoundRect(cr, m, m, c.w - 2 * m, c.h - 2 * m - tail, c.w * 0.16);
    Stroke(cr, kWoodLight, std::max(1.5, m * 0.4));
    cairo_new_path(cr);
}

// A speaking bubble's tail, a paper wedge pointing to direction= (top-left,
// bottom-left, top-right, bottom-right, left, right) in the paper of a
// "paper" frame; tone=dark for one seen under a dimmed table.
void Tail(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const std::string d = s.Get("direction", "left");
    const double w = c.w, h = c.h;
    cairo_save(cr);
    // Drawn pointing left or to the top left, then mirrored.
    if (d.find("right") != std::string::npos) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    // The two mirrorings are independent, so "bottom-right" applies both: on a 100 by 100 picture
    // the tip drawn at (6, 6) lands at (94, 94).
    if (d.find("bottom") != std::string::npos) {
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
    }
    const bool corner = d.find('-') != std::string::npos;
    // The first point has to be the tip, and the other two the ends that meet the bubble: the
    // outline below relies on this order to leave the side between them open.
    const std::vector<double> points = corner ? std::vector<double>{w * 0.06, h * 0.06, w, h * 0.45, w * 0.45, h}
                                              : std::vector<double>{w * 0.04, h * 0.5, w, h * 0.2, w, h * 0.8};
    Colour paper = StyleColour(s, kPaperLight);
    // Paper and outline are darkened by the same amount, so the edge keeps its contrast in both
    // tones.
    if (s.Get("tone") == "dark") paper = Darker(paper, 0.45);
    Polygon(cr, points);
    Use(cr, paper);
    cairo_fill(cr);
    // The outline along the two outer sides only: the third meets the bubble.
    cairo_move_to(cr, points[2], points[3]);
    cairo_line_to(cr, points[0], points[1]);
    cairo_line_to(cr, points[4], points[5]);
    Stroke(cr, s.Get("tone") == "dark" ? Darker(kPaperEdge, 0.45) : kPaperEdge, std::max(1.5, w * 0.04));
    cairo_new_path(cr);
    cairo_restore(cr);
}

// A hanging banner in a colour with a swallow-tailed end, for the tactics.
void Banner(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const Colour cloth = StyleColour(s, kStrength);
    const double w = c.w, h = c.h, pole = std::max(3.0, w * 0.08);
    RoundRect(cr, w * 0.04, h * 0.02, w * 0.92, pole, pole / 2);
    FillVertical(cr, h * 0.02, h * 0.02 + pole, kGoldLight, kGoldDark);
    cairo_new_path(cr);
    auto shape = [&](cairo_t* k) {
        // The cloth hangs from the lower side of the pole, and the middle of its foot is pulled up
        // to 0.82 h between tips at 0.97 h, which makes the swallow tail.
        Polygon(k, {w * 0.12, h * 0.02 + pole, w * 0.88, h * 0.02 + pole, w * 0.88, h * 0.97, w * 0.5, h * 0.82, w * 0.12,
                    h * 0.97});
    };
    Shadow(c, shape, w * 0.02, h * 0.01, w * 0.05, {0, 0, 0, 0.45});
    shape(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(w * 0.12, 0, w * 0.88, 0);
    // Light near the middle and dark at both sides, so the cloth looks slightly curved. The stops
    // take no alpha, so the cloth is opaque even for a translucent colour.
    const Colour a = Lighter(cloth, 0.2), b = Darker(cloth, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    Stroke(cr, kGold, std::max(1.0, w * 0.03));
    cairo_new_path(cr);
    const double k = w * 0.6;
    DrawMotifMono(cr, s.Get("motif", "crossed-swords"), (w - k) / 2, h * 0.3, k, WithAlpha(kPaperLight, 0.85));
}

// A signpost plate pointing left or right, with room for a word on it.
void ArrowPlate(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const bool left = s.Get("direction", "right") == "left";
    cairo_save(cr);
    if (left) {
        cairo_translate(cr, c.w, 0);
        cairo_scale(cr, -1, 1);
    }
    // The point's length depends on the height alone, so plates of different widths have the same
    // arrow head. At h = 50 the margin is 4 and the point starts 21 from the end.
    const double w = c.w, h = c.h, m = h * 0.08, tip = h * 0.42;
    auto shape = [&](cairo_t* k) {
        Polygon(k, {m, m, w - tip, m, w - m, h / 2, w - tip, h - m, m, h - m});
    };
    Shadow(c, shape, 0, m * 0.5, m, {0, 0, 0, 0.5});
    shape(cr);
    Use(cr, kWoodDark);
    cairo_fill(cr);
    const double e = h * 0.06;
    // The paper is a smaller arrow inside the wooden one. Its tip is drawn back further than its
    // straight sides (1.6 e against e), because on slanted edges an equal shift would leave a
    // thinner rim.
    Polygon(cr, {m + e, m + e, w - tip - e * 0.3, m + e, w - m - e * 1.6, h / 2, w - tip - e * 0.3, h - m - e, m + e,
                 h - m - e});
    FillVertical(cr, m, h - m, kPaperLight, kPaperShade);
    Stroke(cr, kGoldDark, std::max(1.0, e * 0.3));
    cairo_new_path(cr);
    cairo_restore(cr);
}

}  // namespace

// The drawing functions are local to this file, so other code reaches them only through the names
// given here; renaming one breaks the manifest lines that use it. None of these kinds has layers,
// hence the null second member.
void RegisterFrameKinds()
{
    RegisterKind("frame", {Frame, nullptr});
    RegisterKind("bar", {Bar, nullptr});
    RegisterKind("button", {Button, nullptr});
    RegisterKind("icon", {Icon, nullptr});
    RegisterKind("panel", {PanelKind, nullptr});
    RegisterKind("shadow", {SoftShadow, nullptr});
    RegisterKind("glow", {Glow, nullptr});
    RegisterKind("wash", {Wash, nullptr});
    RegisterKind("mask", {MaskKind, nullptr});
    RegisterKind("page", {Page, nullptr});
    RegisterKind("rule", {Rule, nullptr});
    RegisterKind("piece", {Piece, nullptr});
    RegisterKind("ornament", {Ornament, nullptr});
    RegisterKind("bubble", {Bubble, nullptr});
    RegisterKind("banner", {Banner, nullptr});
    RegisterKind("tail", {Tail, nullptr});
    RegisterKind("arrow-plate", {ArrowPlate, nullptr});
}

}  // namespace art
