// People: portraits (leaders, players, computer players) composed from the
// picture's name, and the frames and plates of the avatars.
#include <algorithm>
#include <cmath>

#include "tools/imagegen/Art.h"

namespace art {

namespace {

using namespace palette;

// Draws portraits, empty portrait places and avatar frames with cairo, each from the keys of one
// spec. For a portrait, LookOf turns a hash of the person's name into a Look, so the same name and
// keys give the same face, and Portrait paints a background and hands the Look to Bust. Bust
// layers the parts from back to front, so its order of steps is its depth. All painters share the
// cairo context, whose path, clip and line settings carry over from step to step until something
// clears them.
const char* const kSkins[] = {"F1CBA5", "E2B08A", "C98E62", "A86F48", "7A4E33", "EBC2A0"};
// LookOf picks by position with a factor equal to the table's length, so adding, removing or
// moving an entry changes existing faces and needs the factor changed too.
const char* const kHair[] = {"2B1D14", "5A3A22", "8A5A32", "C89A5A", "B5B0A8", "1E1A18", "7A2E1A"};
const char* const kCloth[] = {"7A2E2A", "2E4E7A", "3E6A3A", "6A4A8A", "8A6A2A", "2E5E5E", "8A3A5A", "4A4A52"};

// Everything about a person that is decided before drawing. The codes are plain numbers that
// LookOf writes and Bust compares, so a new one has to be taught to both. Portrait itself reads
// only the background.
struct Look {
    Colour skin, hair, cloth, trim, background;
    // Read only inside LookOf, where it steers hair, beard and headwear; Bust never looks at it.
    bool female = false;
    int hairStyle = 0;  // 0 short, 1 long, 2 bald, 3 curly, 4 bun, 5 hood
    int beard = 0;      // 0 none, 1 short, 2 full, 3 moustache
    int headwear = 0;   // 0 none, 1 crown, 2 laurel, 3 helmet, 4 turban, 5 hat, 6 diadem
    bool computer = false;
};

// Gives each trait its own number in Unit, so the traits are drawn independently and one can
// change without shifting the rest. A new trait needs an unused number, or it would move in step
// with another.
Look LookOf(const Spec& s)
{
    // The who key lets pictures with different file names show the same person; without it the
    // file's stem decides.
    const uint32_t seed = Hash(s.Get("who", s.Stem()));
    Look l;
    const std::string gender = s.Get("gender", "auto");
    // An explicit value overrides the roll: "f" gives a woman, and anything other than "f" or
    // "auto" gives a man.
    l.female = gender == "f" || (gender == "auto" && Unit(seed, 1) < 0.35);
    // A roll of 0.5 gives int(3.0), the fourth skin. The index stays inside the table only while
    // Unit stays below 1.
    l.skin = Hex(kSkins[int(Unit(seed, 2) * 6)]);
    l.hair = Hex(kHair[int(Unit(seed, 3) * 7)]);
    l.cloth = Hex(kCloth[int(Unit(seed, 4) * 8)]);
    l.trim = Unit(seed, 5) < 0.6 ? kGold : Hex("D8D2C4");
    // Drawn from the cloth table with a separate roll, so it can hit the same entry as the
    // clothes; mixing in paper keeps the two apart.
    l.background = Mix(Hex(kCloth[int(Unit(seed, 6) * 8)]), kPaper, 0.55);
    // Both tests on the woman's side reuse one roll, which splits it into 0.5 long, 0.3 bun and
    // 0.2 curly. A man's roll is cut into quarters: 0.65 would be a bun for her, but int(2.6),
    // bald, for him.
    l.hairStyle = l.female ? (Unit(seed, 7) < 0.5 ? 1 : Unit(seed, 7) < 0.8 ? 4 : 3) : int(Unit(seed, 7) * 4);
    l.beard = l.female ? 0 : int(Unit(seed, 8) * 4);
    const double hw = Unit(seed, 9);
    const std::string role = s.Get("role");
    // The limits are cumulative, so each share is the gap to the limit before it: crown 0.22,
    // laurel 0.16, helmet and turban 0.12 each, hat and diadem 0.10 each, and 0.18 bareheaded. A
    // roll of 0.45 gives a helmet.
    if (role == "leader")
        l.headwear = hw < 0.22 ? 1 : hw < 0.38 ? 2 : hw < 0.5 ? 3 : hw < 0.62 ? 4 : hw < 0.72 ? 5 : hw < 0.82 ? 6 : 0;
    else
        l.headwear = hw < 0.12 ? 5 : 0;
    // Has to follow the choice above. As Bust leaves out the top hair under a helmet or turban,
    // the swap also keeps a woman's hair visible.
    if (l.female && (l.headwear == 3 || l.headwear == 4)) l.headwear = 6;
    l.computer = role == "computer";
    return l;
}

// Adds an ellipse to the path without painting it. The scale is undone before the caller strokes,
// so outlines keep an even width, and the new sub-path stops a line from joining it to the
// previous shape. Neither radius may be zero, as cairo rejects a scale it cannot invert.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Paints the path the caller has just built and uses it up: the stroke needs the path still there
// after the fill, then clears it. Each part therefore builds its path and calls this once.
void FillOutline(cairo_t* cr, const Colour& fill, double line)
{
    FillShaded(cr, fill, 0.15, 0.12);
    Use(cr, WithAlpha(kInk, 0.85));
    cairo_set_line_width(cr, line);
    // Mitred joins would grow spikes on sharp corners such as the crown's points.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A bust in a box of size u centred at (cx, top..): head, hair, face, clothes.
void Bust(cairo_t* cr, const Look& l, double cx, double cy, double u)
{
    // Small pictures keep a visible outline: u = 40 would give 0.72 and is raised to 1, while u =
    // 200 gives 3.6.
    const double line = std::max(1.0, u * 0.018);
    // The face and headwear are measured in hr from this centre, so they scale together. With u =
    // 100 and cy = 50 the head sits at 42 with a radius of 20.
    const double hx = cx, hy = cy - u * 0.08, hr = u * 0.2;
    // Long hair behind the shoulders.
    if (l.hairStyle == 1) {
        cairo_move_to(cr, hx - hr * 1.15, hy - hr * 0.2);
        cairo_curve_to(cr, hx - hr * 1.5, hy + hr * 1.6, hx - hr * 1.2, hy + hr * 2.2, hx - hr * 0.4, hy + hr * 2.2);
        cairo_line_to(cr, hx + hr * 0.4, hy + hr * 2.2);
        cairo_curve_to(cr, hx + hr * 1.2, hy + hr * 2.2, hx + hr * 1.5, hy + hr * 1.6, hx + hr * 1.15, hy - hr * 0.2);
        cairo_close_path(cr);
        FillOutline(cr, l.hair, line);
    }
    // Shoulders and clothes.
    const double sy = hy + hr * 1.45;
    // The clothes run down to cy + 0.62 u, past the box's lower half. In a round portrait of 100
    // by 100 that is 52 + 58.9 = 110.9, below the disc's edge at 98, so the clip cuts them to the
    // circle.
    cairo_move_to(cr, cx - u * 0.46, cy + u * 0.62);
    cairo_curve_to(cr, cx - u * 0.46, sy + u * 0.02, cx - u * 0.3, sy - u * 0.02, cx, sy - u * 0.03);
    cairo_curve_to(cr, cx + u * 0.3, sy - u * 0.02, cx + u * 0.46, sy + u * 0.02, cx + u * 0.46, cy + u * 0.62);
    cairo_close_path(cr);
    FillOutline(cr, l.cloth, line);
    if (l.computer) {
        // A computer player: a plate on the chest with a gear.
        DrawMotifMono(cr, "gear", cx - u * 0.09, sy + u * 0.08, u * 0.18, WithAlpha(kGoldLight, 0.9));
    } else {
        // A collar or a neckline with the trim.
        cairo_move_to(cr, cx - u * 0.16, sy - u * 0.01);
        cairo_curve_to(cr, cx - u * 0.1, sy + u * 0.14, cx + u * 0.1, sy + u * 0.14, cx + u * 0.16, sy - u * 0.01);
        Use(cr, l.trim);
        cairo_set_line_width(cr, u * 0.035);
        cairo_stroke(cr);
    }
    // Neck and head.
    cairo_rectangle(cr, hx - hr * 0.38, hy + hr * 0.6, hr * 0.76, hr * 0.75);
    // The darker tone sets the neck off from the chin. Its top edge, 0.6 hr below the centre,
    // vanishes under the head, which reaches down to 1.1 hr.
    FillOutline(cr, Darker(l.skin, 0.08), line);
    // Both ears share one path and one fill; the head painted next hides their inner halves.
    Ellipse(cr, hx - hr * 0.95, hy + hr * 0.1, hr * 0.16, hr * 0.24);
    Ellipse(cr, hx + hr * 0.95, hy + hr * 0.1, hr * 0.16, hr * 0.24);
    FillOutline(cr, l.skin, line);
    Ellipse(cr, hx, hy, hr * 0.92, hr * 1.1);
    FillOutline(cr, l.skin, line);
    // Face.
    for (int side = -1; side <= 1; side += 2) {
        // side is -1, then 1, which mirrors eye and brow about the middle of the face.
        Ellipse(cr, hx + side * hr * 0.36, hy - hr * 0.02, hr * 0.1, hr * 0.08);
        Use(cr, kInk);
        cairo_fill(cr);
        cairo_move_to(cr, hx + side * hr * 0.18, hy - hr * 0.25);
        cairo_line_to(cr, hx + side * hr * 0.56, hy - hr * 0.28);
        Use(cr, Darker(l.hair, 0.2));
        cairo_set_line_width(cr, hr * 0.09);
        // The cap is context state, so the nose and mouth strokes below get round ends too.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, hx, hy + hr * 0.02);
    cairo_line_to(cr, hx - hr * 0.1, hy + hr * 0.32);
    cairo_line_to(cr, hx + hr * 0.06, hy + hr * 0.34);
    Use(cr, WithAlpha(Darker(l.skin, 0.45), 0.8));
    cairo_set_line_width(cr, hr * 0.05);
    cairo_stroke(cr);
    cairo_move_to(cr, hx - hr * 0.25, hy + hr * 0.56);
    cairo_curve_to(cr, hx - hr * 0.1, hy + hr * 0.66, hx + hr * 0.1, hy + hr * 0.66, hx + hr * 0.25, hy + hr * 0.56);
    Use(cr, Hex("8E3A2E"));
    cairo_set_line_width(cr, hr * 0.07);
    cairo_stroke(cr);
    // Beard.
    if (l.beard == 1 || l.beard == 2) {
        cairo_move_to(cr, hx - hr * 0.9, hy + hr * 0.1);
        // The control points pull the lower edge to about 1.23 hr for a full beard, past the chin
        // at 1.1, and to about 0.93 hr for a short one. The second curve returns along the mouth,
        // so the face above stays free.
        cairo_curve_to(cr, hx - hr * 0.85, hy + hr * (l.beard == 2 ? 1.6 : 1.2), hx + hr * 0.85,
                       hy + hr * (l.beard == 2 ? 1.6 : 1.2), hx + hr * 0.9, hy + hr * 0.1);
        cairo_curve_to(cr, hx + hr * 0.6, hy + hr * 0.8, hx - hr * 0.6, hy + hr * 0.8, hx - hr * 0.9, hy + hr * 0.1);
        cairo_close_path(cr);
        FillOutline(cr, l.hair, line);
    }
    // Covers the full beard as well as the lone moustache; a short beard goes without.
    if (l.beard >= 2) {
        cairo_move_to(cr, hx - hr * 0.35, hy + hr * 0.5);
        cairo_curve_to(cr, hx - hr * 0.1, hy + hr * 0.36, hx + hr * 0.1, hy + hr * 0.36, hx + hr * 0.35, hy + hr * 0.5);
        Use(cr, l.hair);
        cairo_set_line_width(cr, hr * 0.14);
        cairo_stroke(cr);
    }
    // Hair on top.
    if (l.hairStyle != 2 && l.headwear != 3 && l.headwear != 4) {
        cairo_move_to(cr, hx - hr * 0.95, hy + hr * 0.05);
        if (l.hairStyle == 3) {
            // Walks the upper half circle from left to right in steps of pi/8. Each step adds an
            // inner point and, half a step on, an outer one, which makes the jagged edge of the
            // curls.
            for (int i = 0; i <= 8; ++i) {
                const double a = M_PI + M_PI * i / 8;
                cairo_line_to(cr, hx + hr * 1.05 * std::cos(a), hy - hr * 0.05 + hr * 1.2 * std::sin(a));
                cairo_line_to(cr, hx + hr * 1.2 * std::cos(a + M_PI / 16), hy - hr * 0.1 + hr * 1.35 * std::sin(a + M_PI / 16));
            }
        } else {
            cairo_curve_to(cr, hx - hr * 1.1, hy - hr * 1.5, hx + hr * 1.1, hy - hr * 1.5, hx + hr * 0.95, hy + hr * 0.05);
        }
        // The hairline, led back from right to left for both styles. It makes the shape a band, so
        // the fill does not cover the face.
        cairo_curve_to(cr, hx + hr * 0.7, hy - hr * 0.7, hx - hr * 0.1, hy - hr * 0.55, hx - hr * 0.95, hy + hr * 0.05);
        cairo_close_path(cr);
        FillOutline(cr, l.hair, line);
        if (l.hairStyle == 4) {
            Ellipse(cr, hx, hy - hr * 1.25, hr * 0.42, hr * 0.32);
            FillOutline(cr, l.hair, line);
        }
    }
    // Headwear.
    switch (l.headwear) {
        case 1: {
            Polygon(cr, {hx - hr * 0.8, hy - hr * 0.65, hx - hr * 0.9, hy - hr * 1.45, hx - hr * 0.45, hy - hr * 1.05,
                         hx, hy - hr * 1.6, hx + hr * 0.45, hy - hr * 1.05, hx + hr * 0.9, hy - hr * 1.45, hx + hr * 0.8,
                         hy - hr * 0.65});
            FillOutline(cr, kGold, line);
            cairo_new_sub_path(cr);
            cairo_arc(cr, hx, hy - hr * 0.85, hr * 0.1, 0, 2 * M_PI);
            Use(cr, Hex("B8281C"));
            cairo_fill(cr);
            break;
        }
        case 2:
            DrawMotifMono(cr, "laurel", hx - hr * 1.1, hy - hr * 1.35, hr * 2.2, Hex("6E9A3E"));
            break;
        case 3: {
            // The outline goes over the dome and back round an opening 0.7 hr to either side, so
            // the face stays visible between the cheek pieces.
            cairo_move_to(cr, hx - hr * 1.0, hy + hr * 0.1);
            cairo_curve_to(cr, hx - hr * 1.1, hy - hr * 1.6, hx + hr * 1.1, hy - hr * 1.6, hx + hr * 1.0, hy + hr * 0.1);
            cairo_line_to(cr, hx + hr * 0.7, hy + hr * 0.1);
            cairo_line_to(cr, hx + hr * 0.7, hy - hr * 0.3);
            cairo_line_to(cr, hx - hr * 0.7, hy - hr * 0.3);
            cairo_line_to(cr, hx - hr * 0.7, hy + hr * 0.1);
            cairo_close_path(cr);
            FillOutline(cr, Hex("B9A06A"), line);
            cairo_move_to(cr, hx, hy - hr * 1.2);
            cairo_curve_to(cr, hx + hr * 0.4, hy - hr * 1.9, hx + hr * 1.2, hy - hr * 1.6, hx + hr * 1.4, hy - hr * 1.0);
            Use(cr, Hex("A8281C"));
            cairo_set_line_width(cr, hr * 0.3);
            cairo_stroke(cr);
            break;
        }
        case 4: {
            Ellipse(cr, hx, hy - hr * 0.85, hr * 1.1, hr * 0.7);
            FillOutline(cr, Mix(l.cloth, kPaperLight, 0.6), line);
            cairo_new_sub_path(cr);
            cairo_arc(cr, hx, hy - hr * 0.75, hr * 0.14, 0, 2 * M_PI);
            Use(cr, Hex("2E8C86"));
            cairo_fill(cr);
            break;
        }
        case 5: {
            Ellipse(cr, hx, hy - hr * 0.75, hr * 1.45, hr * 0.28);
            FillOutline(cr, Darker(l.cloth, 0.3), line);
            // Painted after the brim, so the hat's body covers the brim's upper part.
            RoundRect(cr, hx - hr * 0.75, hy - hr * 1.55, hr * 1.5, hr * 0.85, hr * 0.2);
            FillOutline(cr, Darker(l.cloth, 0.3), line);
            break;
        }
        case 6: {
            cairo_move_to(cr, hx - hr * 0.8, hy - hr * 0.7);
            cairo_curve_to(cr, hx - hr * 0.4, hy - hr * 1.05, hx + hr * 0.4, hy - hr * 1.05, hx + hr * 0.8, hy - hr * 0.7);
            Use(cr, kGold);
            cairo_set_line_width(cr, hr * 0.14);
            cairo_stroke(cr);
            cairo_new_sub_path(cr);
            cairo_arc(cr, hx, hy - hr * 0.95, hr * 0.1, 0, 2 * M_PI);
            Use(cr, Hex("3C6FB5"));
            cairo_fill(cr);
            break;
        }
        default: break;
    }
}

// A portrait: round (an avatar), or a card's tall picture.
void Portrait(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const Look l = LookOf(s);
    const std::string shape = s.Get("shape", "round");
    const double size = std::min(c.w, c.h);
    cairo_save(cr);
    if (shape == "round") {
        // Half the rim's width still fits: at 200 pixels r is 96 and the rim 7 wide, so its outer
        // edge lies at 99.5 of 100.
        const double r = size * 0.48;
        Shadow(c, [&](cairo_t* k) { cairo_arc(k, c.w / 2.0, c.h / 2.0, r, 0, 2 * M_PI); }, 0, size * 0.01, size * 0.03,
               {0, 0, 0, 0.4});
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.w / 2.0, c.h / 2.0, r, 0, 2 * M_PI);
        FillRadial(cr, c.w / 2.0, c.h * 0.35, r * 1.3, Lighter(l.background, 0.4), Darker(l.background, 0.1));
        // Uses the circle still on the path after the fill; with an empty path nothing of the bust
        // would show. Clipping clears the path, so the rim has to build it again.
        cairo_clip(cr);
        Bust(cr, l, c.w / 2.0, c.h * 0.52, size * 0.95);
        // Must come before the rim, whose outer half lies outside the clip.
        cairo_reset_clip(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.w / 2.0, c.h / 2.0, r, 0, 2 * M_PI);
        // "none" still draws a ring of the same width, in faint ink instead of gold.
        Stroke(cr, s.Get("rim") == "none" ? WithAlpha(kInk, 0.6) : kGold, size * 0.035);
        cairo_new_path(cr);
    } else {
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        FillVertical(cr, 0, c.h, Lighter(l.background, 0.35), Darker(l.background, 0.05));
        cairo_new_path(cr);
        Grain(c, 0, 0, c.w, c.h, c.w / 10.0, 0.06, s.Seed());
        // The tighter side decides: a card of 200 by 300 gives min(210, 234) = 210.
        Bust(cr, l, c.w / 2.0, c.h * 0.5, std::min(c.w * 1.05, c.h * 0.78));
    }
    cairo_restore(cr);
    if (s.Has("badge")) {
        // The disc's centre lies 0.6 b from the right and bottom edges and its radius is 0.5 b, so
        // 0.1 b stays free. At size 200 that is 6 pixels.
        const double b = size * 0.3;
        Shadow(c, [&](cairo_t* k) { cairo_arc(k, c.w - b * 0.6, c.h - b * 0.6, b / 2, 0, 2 * M_PI); }, 0, 1, b * 0.1,
               {0, 0, 0, 0.5});
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.w - b * 0.6, c.h - b * 0.6, b / 2, 0, 2 * M_PI);
        Use(cr, kWoodDark);
        cairo_fill_preserve(cr);
        Stroke(cr, kGold, b * 0.08);
        cairo_new_path(cr);
        DrawMotifMono(cr, s.Get("badge"), c.w - b * 0.95, c.h - b * 0.95, b * 0.7, kGoldLight);
    }
}

// An empty place for a portrait: a silhouette on a disc, or a "plus" to add one.
void EmptyPortrait(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    // radius= leaves a clear margin, where a chosen control's glow shows.
    const double size = std::min(c.w, c.h), r = size * s.Num("radius", 0.46);
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.w / 2.0, c.h / 2.0, r, 0, 2 * M_PI);
    Use(cr, WithAlpha(kWoodDeep, 0.45));
    cairo_fill_preserve(cr);
    Stroke(cr, s.Get("selected") == "yes" ? Hex("F3D36B") : WithAlpha(kGold, 0.8), size * 0.04);
    cairo_new_path(cr);
    const std::string motif = s.Get("motif", "user");
    // A square of 1.22 r has its corners about 0.86 r from the centre, so the motif's box stays
    // inside the ring.
    const double k = r * 1.22;
    DrawMotifMono(cr, motif, c.w / 2.0 - k / 2, c.h / 2.0 - k / 2, k, WithAlpha(kPaperLight, 0.55));
}

// The frame around a player's avatar in the player's colour, open in the middle.
void AvatarFrame(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    bool known = false;
    Colour colour = Player(s.Get("colour", "grey"), &known);
    // A colour that is no known player name may be six hex digits; only the length is tested here.
    // Other unknown names keep what Player returned.
    if (!known && s.Get("colour").size() == 6) colour = Hex(s.Get("colour").c_str());
    const std::string part = s.Get("part", "frame");
    const double size = std::min(c.w, c.h), m = size * 0.03, r = size * 0.16;
    // The back plate has the same outer shape as the frame, so the two line up when stacked.
    if (part == "back") {
        RoundRect(cr, m, m, c.w - 2 * m, c.h - 2 * m, r);
        FillVertical(cr, m, c.h - m, Lighter(colour, 0.25), Darker(colour, 0.35));
        cairo_new_path(cr);
        return;
    }
    const double t = size * s.Num("thickness", 0.09);
    RoundRect(cr, m, m, c.w - 2 * m, c.h - 2 * m, r);
    // At size 100 the margin is 3, the band 9 and the corner 16, so the opening starts at 12 with
    // a corner of 7. A band thicker than the corner would make the radius negative, hence the
    // floor of 0.
    RoundRect(cr, m + t, m + t, c.w - 2 * (m + t), c.h - 2 * (m + t), std::max(0.0, r - t));
    // With both rectangles in one path, even-odd fills only the band between them and leaves the
    // middle transparent.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillVertical(cr, m, c.h - m, Lighter(colour, 0.3), Darker(colour, 0.25));
    cairo_new_path(cr);
    // The fill rule stays on the context, so it goes back to cairo's default for whatever is drawn
    // next.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    RoundRect(cr, m, m, c.w - 2 * m, c.h - 2 * m, r);
    Stroke(cr, kWoodDeep, std::max(1.0, size * 0.015));
    cairo_new_path(cr);
    RoundRect(cr, m + t, m + t, c.w - 2 * (m + t), c.h - 2 * (m + t), std::max(0.0, r - t));
    Stroke(cr, kGold, std::max(1.0, size * 0.018));
    cairo_new_path(cr);
}

}  // namespace

// The painters are local to this source, so this call is the way to reach them. The second slot is
// for painting single named layers, which none of these kinds have.
void RegisterPeopleKinds()
{
    RegisterKind("portrait", {Portrait, nullptr});
    RegisterKind("empty-portrait", {EmptyPortrait, nullptr});
    RegisterKind("avatar-frame", {AvatarFrame, nullptr});
}

}  // namespace art
