// The icon library: every motif is drawn in a box of 100 x 100 units with
// gently shaded fills and the palette's ink outline, or as a one-colour
// silhouette (emblems, watermarks). Icons, tokens, buttons and card pictures
// are all composed of these.
#include <cmath>
#include <map>

#include "tools/imagegen/Art.h"

namespace art {

namespace {

using namespace palette;

// The pen of a motif: fills in colours (or the silhouette's one colour) and
// the ink outline.
struct Pen {
    // Borrowed from the caller through Draw; the pen never destroys it. Path, line width, caps and
    // dashes live in this context, so a setting made by one call stays in force for later ones.
    cairo_t* cr;
    // Set for silhouettes: the drawing methods then ignore the colour a motif passes and use
    // monoColour, so the same motif code serves both looks.
    bool mono = false;
    // Read only when mono is true, so the coloured route may leave it at its default.
    Colour monoColour;
    // Outline width in the motif's 100-unit box, not in the caller's units. Cairo scales line
    // widths when it strokes, so a motif drawn at size 50 gets an outline of 3.2 * 0.5 = 1.6
    // caller units.
    double ink = 3.2;

    // Fills the current path shaded top to bottom and outlines it; the path is kept.
    void Paint(const Colour& c)
    {
        // A silhouette gets the bare fill and no outline, so its edge is the path itself; the
        // coloured form reaches half an ink width, 1.6 units, further out.
        if (mono) {
            Use(cr, monoColour);
            cairo_fill_preserve(cr);
            // The fill above preserves the path, so it must be cleared here or the motif's next
            // shape would be added to this one and filled again.
            cairo_new_path(cr);
            return;
        }
        FillShaded(cr, c, 0.22, 0.12);
        Use(cr, kInk);
        cairo_set_line_width(cr, ink);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The stroke uses up the path, so after Paint the next shape starts from an empty path in
        // both modes. A motif that needs the same shape twice has to lay it again, as Globe does
        // with its circle.
        cairo_stroke(cr);
    }
    // Fills without an outline.
    void Flat(const Colour& c)
    {
        // In a silhouette the detail takes the same colour as the body under it, so eyes or
        // windows laid over an opaque shape do not stand out.
        Use(cr, mono ? monoColour : c);
        cairo_fill(cr);
    }
    // An ink line of the given width (dropped in a silhouette, except when bold).
    void Line(double width, bool bold = false)
    {
        if (mono && !bold) {
            // Dropping the line still has to discard its path; otherwise the points would join the
            // next shape and be filled with it.
            cairo_new_path(cr);
            return;
        }
        Use(cr, mono ? monoColour : kInk);
        cairo_set_line_width(cr, width);
        // The cap and join are set on each call because the context may hold other values, left by
        // the caller or by cairo's defaults.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    // A coloured line with an ink edge: drawn twice, wide in ink then narrower in colour.
    void Band(const Colour& c, double width)
    {
        // cairo_stroke consumes the path and the line is stroked twice, so a copy is taken first.
        // The copy belongs to this method and is freed at the end.
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (!mono) {
            Use(cr, kInk);
            // The ink goes on both sides of the colour, hence twice ink: a band of width 6 is
            // first stroked 12.4 wide, and the colour on top leaves 3.2 of ink showing at each
            // edge. Lines of one path share the two passes, so where they cross the colour runs
            // through without an ink seam.
            cairo_set_line_width(cr, width + ink * 2);
            cairo_stroke(cr);
            cairo_append_path(cr, path);
        }
        // A silhouette skips the wide pass and gets this one at the plain width, so a band there
        // is thinner by twice ink than in colour. Unlike Line, a band is kept in silhouettes.
        Use(cr, mono ? monoColour : c);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        cairo_path_destroy(path);
    }
    void Circle(double x, double y, double r)
    {
        // Without a new sub-path cairo_arc would draw a straight line from the current point to
        // the start of the circle. This is what lets motifs gather several circles and fill them
        // with one Paint or Flat.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    }
    void Rect(double x, double y, double w, double h, double r = 0) { RoundRect(cr, x, y, w, h, r); }
    // The numbers are read as x, y, x, y and so on, so their count must be even.
    void Poly(std::initializer_list<double> xy) { Polygon(cr, std::vector<double>(xy)); }
    // Starts a new sub-path without ending the current one, so several separate lines can be
    // stroked by one Line or Band.
    void Move(double x, double y) { cairo_move_to(cr, x, y); }
    void To(double x, double y) { cairo_line_to(cr, x, y); }
    void Curve(double x1, double y1, double x2, double y2, double x3, double y3)
    {
        cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
    }
    // Joins the end of the outline to its start with a straight edge. Paint strokes the path as it
    // was laid, so an outline left open would show a gap in the ink along that edge.
    void Close() { cairo_close_path(cr); }
};

// Colours shared by several motifs, next to those of the palette namespace. A change here shows in
// each motif that uses the name, while tones needed in one place are written as Hex values where
// they are used.
const Colour kSteel = Hex("B8BEC4"), kIron = Hex("6E757C"), kWhite = Hex("FBF6EA"), kBrown = Hex("8A5A32"),
             kLeaf = Hex("5E9A3E"), kStone = Hex("A9A196"), kWater = Hex("4C8FC9"), kFire = Hex("E8752A"),
             kSkin = Hex("E6B98F"), kRed = Hex("C0392B"), kDark = Hex("3A3632");

using Motif = void (*)(Pen&);

// --- resources and tokens --------------------------------------------------------------------------

void Wheat(Pen& p)
{
    // Three stalks, s = -1, 0, 1, fan out from the foot: the ears stand at x = 38, 50 and 62, and
    // the middle one is taller, with top 14 against 22 for the outer two.
    for (int s = -1; s <= 1; ++s) {
        const double lean = s * 12, top = 14 + std::abs(s) * 8;
        p.Move(50 + s * 4, 92);
        // The stem stops at top + 30, which is also the height of the lowest pair of grains (6 + 3
        // * 8), so the ear covers its end.
        p.Curve(50 + s * 4, 70, 50 + lean, 50, 50 + lean, top + 30);
        p.Band(kFood, 3.5);
        for (int k = 0; k < 4; ++k) {
            // The ear narrows towards the middle as it goes down: for the right stalk the x offset
            // falls from 12 at k = 0 to 10.2 at k = 3.
            const double y = top + 6 + k * 8, x = 50 + lean * (1 - k * 0.05);
            for (int side = -1; side <= 1; side += 2) {
                cairo_save(p.cr);
                cairo_translate(p.cr, x + side * 5, y);
                cairo_rotate(p.cr, side * 0.5);
                cairo_scale(p.cr, 1, 1.8);
                p.Circle(0, 0, 4.2);
                // Restored before Paint on purpose. Cairo fixes path points when they are added
                // but applies the transform to the line width when it strokes, so the grain is a
                // stretched oval while its outline keeps an even width.
                cairo_restore(p.cr);
                p.Paint(kFood);
            }
        }
        cairo_save(p.cr);
        cairo_translate(p.cr, 50 + lean, top + 1);
        cairo_scale(p.cr, 1, 1.8);
        p.Circle(0, 0, 4);
        cairo_restore(p.cr);
        p.Paint(kFood);
    }
    // The binding goes on last because it has to cover the stems where they run together.
    p.Rect(35, 66, 30, 8, 3);
    p.Paint(kBrown);
}

void Resource(Pen& p)
{
    // One cube seen from a corner, with its box's top left at (x, y), 36 wide and 40 high. Three
    // faces share the corner (x + 18, y + 20); the lighter top and darker right side give the
    // light from the left.
    auto block = [&](double x, double y) {
        p.Poly({x, y + 10, x + 18, y, x + 36, y + 10, x + 18, y + 20});
        p.Paint(Lighter(kResource, 0.35));
        p.Poly({x, y + 10, x + 18, y + 20, x + 18, y + 40, x, y + 30});
        p.Paint(kResource);
        p.Poly({x + 36, y + 10, x + 18, y + 20, x + 18, y + 40, x + 36, y + 30});
        p.Paint(Darker(kResource, 0.25));
    };
    block(12, 48);
    block(52, 48);
    // The upper cube is drawn last: it spans y 16 to 56 and so overlaps the tops of the two lower
    // ones, which begin at 48.
    block(32, 16);
}

// Shared body of the round flask; the caller picks the liquid. The layers go from back to front:
// glass, liquid, bubbles, then the stopper over the open end of the neck.
void Flask(Pen& p, const Colour& liquid)
{
    p.Move(40, 10);
    p.To(60, 10);
    p.To(60, 38);
    p.Curve(80, 46, 88, 60, 84, 74);
    p.Curve(80, 90, 66, 94, 50, 94);
    p.Curve(34, 94, 20, 90, 16, 74);
    p.Curve(12, 60, 20, 46, 40, 38);
    p.Close();
    p.Paint(Hex("E9F1F5"));
    // The surface is a shallow wave from (22, 62) to (79, 60), and the rest of this outline
    // follows the inside of the glass drawn above. A change to the flask's belly has to be made in
    // both paths.
    p.Move(22, 62);
    p.Curve(36, 56, 62, 68, 79, 60);
    p.Curve(84, 72, 80, 89, 50, 90);
    p.Curve(22, 90, 16, 76, 22, 62);
    p.Close();
    p.Paint(liquid);
    p.Circle(42, 76, 4);
    p.Circle(56, 70, 2.5);
    p.Flat(Lighter(liquid, 0.6));
    p.Rect(36, 6, 28, 7, 3);
    p.Paint(kBrown);
}
void Science(Pen& p) { Flask(p, kScience); }

void Lab(Pen& p)
{
    p.Move(36, 10);
    p.To(56, 10);
    p.To(56, 40);
    p.To(82, 88);
    p.To(10, 88);
    p.To(36, 40);
    p.Close();
    p.Paint(Hex("E9F1F5"));
    // The liquid's slanted sides run close to the glass, whose own edges go from x 36 to 10 and
    // from 56 to 82 between y 40 and 88, so the two shapes must be changed together.
    p.Poly({26, 60, 66, 60, 80, 86, 12, 86});
    p.Paint(Hex("58B06A"));
    p.Circle(40, 74, 4);
    p.Flat(Hex("CDEBD3"));
    p.Rect(32, 6, 28, 7, 3);
    p.Paint(kBrown);
    p.Move(70, 20);
    p.Curve(90, 20, 92, 36, 84, 46);
    p.Band(kSteel, 4);
}

void Culture(Pen& p)
{
    // A lyre: two horns, a cross bar and strings.
    p.Move(30, 90);
    // The left horn; the right one below is its mirror about x = 50, with each x replaced by 100 -
    // x, so a change to one belongs in both.
    p.Curve(10, 70, 14, 40, 26, 30);
    p.Curve(32, 24, 26, 12, 20, 10);
    p.Band(kCulture, 9);
    p.Move(70, 90);
    p.Curve(90, 70, 86, 40, 74, 30);
    p.Curve(68, 24, 74, 12, 80, 10);
    p.Band(kCulture, 9);
    p.Move(22, 28);
    p.To(78, 28);
    p.Band(kGold, 6);
    for (int i = 0; i < 4; ++i) {
        // The strings stand at x = 36, 45.3, 54.6 and 63.9. They are plain lines and so are
        // missing from the silhouette, which keeps horns, bar and base.
        p.Move(36 + i * 9.3, 28);
        p.To(36 + i * 9.3, 86);
        p.Line(2);
    }
    // Painted last to hide the lower ends of the horns, at y = 90, and of the strings, at y = 86.
    p.Rect(24, 82, 52, 10, 4);
    p.Paint(kGold);
}

void Sword(Pen& p)
{
    p.Poly({46, 8, 54, 8, 56, 64, 44, 64});
    cairo_new_path(p.cr);
    // The blade runs from the tip at y = 4 to y = 64, widest at y = 14. Guard, grip and pommel are
    // painted after it in that order, each covering the end of the part before. Strength,
    // CrossedSwords and SwordBroken reuse this drawing, so changes here show there too.
    p.Move(50, 4);
    p.To(57, 14);
    p.To(56, 64);
    p.To(44, 64);
    p.To(43, 14);
    p.Close();
    p.Paint(kSteel);
    p.Move(50, 12);
    p.To(50, 60);
    p.Line(1.6);
    p.Rect(28, 62, 44, 8, 3);
    p.Paint(kGold);
    p.Rect(45, 70, 10, 18, 2);
    p.Paint(kBrown);
    p.Circle(50, 92, 5);
    p.Paint(kGold);
}
// Paints a red shield and lays a shrunken Sword over it in a single tone. The sword is drawn into
// an off-screen group and then used as a stencil, so only its shape reaches the picture and not
// its colours.
void Strength(Pen& p)
{
    p.Move(50, 8);
    p.Curve(70, 16, 82, 16, 86, 14);
    p.Curve(88, 52, 76, 78, 50, 94);
    p.Curve(24, 78, 12, 52, 14, 14);
    p.Curve(18, 16, 30, 16, 50, 8);
    p.Close();
    p.Paint(Darker(kStrength, 0.15));
    // The sword is a darker red in the shield: the strength's number, light,
    // stands over the shield's middle.
    cairo_save(p.cr);
    // The group saves the graphics state and the matching pop restores it, so the scaling below
    // ends with the group. The sword shrinks about the centre: its tip at y = 4 lands at 50 - 46 *
    // 0.62 = 21.5.
    cairo_push_group(p.cr);
    cairo_translate(p.cr, 50, 50);
    cairo_scale(p.cr, 0.62, 0.62);
    cairo_translate(p.cr, -50, -50);
    Sword(p);
    cairo_pattern_t* sword = cairo_pop_group(p.cr);
    Use(p.cr, WithAlpha(Darker(kStrength, 0.35), 0.8));
    // The mask uses just the group's opacity. The sword's overlapping parts therefore come out in
    // one even tone at 0.8 opacity instead of adding up where they overlap.
    cairo_mask(p.cr, sword);
    // cairo_pop_group hands over ownership of the pattern, so it has to be released here.
    cairo_pattern_destroy(sword);
    cairo_restore(p.cr);
}

// Common face for the mood tokens: the caller gives the disc's colour and a mood that bends the
// mouth. Suppressed draws on top of it, while VeryHappy has its own eyes and mouth.
void Face(Pen& p, const Colour& c, double mood)
{
    p.Circle(50, 50, 42);
    p.Paint(c);
    p.Circle(36, 40, 5.5);
    p.Circle(64, 40, 5.5);
    p.Flat(kInk);
    // mood: 1 a broad smile, 0 a straight mouth, -1 a frown.
    p.Move(30, 64 - mood * 2);
    // With y growing downwards, mood 1 puts the mouth's ends at 62 and its control points at 76, a
    // smile; mood -1 gives 66 and 52, a frown; mood 0 leaves the four at 64, a straight line.
    p.Curve(40, 64 + mood * 12, 60, 64 + mood * 12, 70, 64 - mood * 2);
    p.Line(5, true);
}
void Happy(Pen& p) { Face(p, kHappy, 1); }
void VeryHappy(Pen& p)
{
    p.Circle(50, 50, 42);
    p.Paint(Hex("F5CF3C"));
    p.Move(28, 40);
    p.Curve(32, 32, 40, 32, 44, 40);
    p.Line(5, true);
    p.Move(56, 40);
    p.Curve(60, 32, 68, 32, 72, 40);
    p.Line(5, true);
    p.Move(28, 58);
    p.Curve(34, 80, 66, 80, 72, 58);
    // Closing the curve draws the straight upper lip and turns the smile into an open mouth that
    // can be filled.
    p.Close();
    p.Paint(Hex("8E2A1E"));
}
void Discontent(Pen& p) { Face(p, Hex("D8C07A"), 0); }
void Unhappy(Pen& p) { Face(p, Hex("C9A27A"), -1); }
void Suppressed(Pen& p)
{
    Face(p, Hex("B9A98E"), 0);
    // The stroke across the face comes after Face has finished, so it lies over eyes and mouth.
    p.Move(22, 22);
    p.To(78, 78);
    p.Band(kRed, 6);
}
void FaceOutline(Pen& p)
{
    p.Circle(50, 50, 42);
    // An empty dash list means a solid line. Dashes are part of the state inherited from the
    // caller, and Line does not reset them.
    cairo_set_dash(p.cr, nullptr, 0, 0);
    // The ring has no fill, so it must be bold; as a plain line the silhouette would be empty.
    p.Line(5, true);
}

void Ship(Pen& p)
{
    p.Move(8, 66);
    p.To(92, 66);
    p.To(80, 86);
    p.To(20, 86);
    p.Close();
    p.Paint(kBrown);
    p.Move(50, 10);
    p.To(50, 66);
    // The mast is drawn before the sails, whose inner edges at x = 53 and 47 leave it visible
    // between them. It is bold so that the silhouette keeps it.
    p.Line(4, true);
    p.Move(53, 14);
    p.Curve(78, 26, 82, 46, 80, 60);
    p.To(53, 60);
    p.Close();
    p.Paint(kWhite);
    p.Move(47, 20);
    p.Curve(30, 30, 24, 46, 24, 60);
    p.To(47, 60);
    p.Close();
    p.Paint(Hex("EFE4CC"));
    p.Poly({50, 10, 66, 14, 50, 18});
    p.Paint(kRed);
    p.Move(4, 92);
    p.Curve(20, 86, 30, 98, 50, 92);
    p.Curve(70, 86, 80, 98, 96, 92);
    p.Band(kWater, 3);
}

void Steamship(Pen& p)
{
    p.Move(6, 62);
    p.To(94, 62);
    p.To(84, 82);
    p.To(14, 82);
    p.Close();
    p.Paint(kDark);
    p.Rect(20, 48, 60, 14, 2);
    p.Paint(kWhite);
    for (int i = 0; i < 3; ++i) {
        // Funnels at x = 28, 44 and 60, ending at y = 48 where the deck house begins. The dark top
        // is a second rectangle of the same width painted over the first.
        p.Rect(28 + i * 16, 22, 10, 26, 1);
        p.Paint(kRed);
        p.Rect(28 + i * 16, 22, 10, 6, 1);
        p.Paint(kDark);
    }
    // The five portholes, from x = 28 to 72, are gathered in one path and filled together by the
    // Flat that follows.
    for (int i = 0; i < 5; ++i) p.Circle(28 + i * 11, 55, 2.2);
    p.Flat(kInk);
    p.Move(4, 90);
    p.Curve(20, 84, 30, 96, 50, 90);
    p.Curve(70, 84, 80, 96, 96, 90);
    p.Band(kWater, 3);
}

void House(Pen& p)
{
    p.Poly({14, 48, 50, 14, 86, 48});
    p.Paint(Hex("B5543A"));
    // The walls start at y = 46, above the roof's lower edge at 48, and cover its middle; the roof
    // still shows as eaves from x = 14 to 22 and from 78 to 86.
    p.Rect(22, 46, 56, 42);
    p.Paint(Hex("E8D3AE"));
    p.Rect(42, 62, 16, 26, 2);
    p.Paint(kBrown);
    p.Rect(28, 54, 10, 10);
    p.Paint(Hex("9CC3E0"));
}

// Head and shoulders shared by the worker and the user icons; the caller picks the colour of the
// clothes. It leaves the context's transform alone, so callers can place and scale it as Friends
// does.
void Person(Pen& p, const Colour& body)
{
    p.Circle(50, 28, 16);
    p.Paint(kSkin);
    p.Move(18, 94);
    p.Curve(18, 58, 30, 48, 50, 48);
    p.Curve(70, 48, 82, 58, 82, 94);
    p.Close();
    p.Paint(body);
}
void Worker(Pen& p) { Person(p, kYellowToken); }
void User(Pen& p) { Person(p, Hex("6A8FB5")); }
void UserFemale(Pen& p)
{
    // The hair has to come before Person: the head and body then cover its middle and leave it
    // showing at the sides.
    p.Move(30, 48);
    p.Curve(26, 10, 74, 10, 70, 48);
    p.Close();
    p.Paint(Hex("6B3E22"));
    Person(p, Hex("B5527A"));
}
void Friends(Pen& p)
{
    // The rear figure is drawn first and stands higher and to the right, with its head at about
    // (57, 27); the front one, with its head at about (39, 44), then overlaps it. Because Person
    // strokes inside the scaling, the outlines shrink too, to 3.2 * 0.75 = 2.4 for the rear
    // figure.
    cairo_save(p.cr);
    cairo_translate(p.cr, 20, 6);
    cairo_scale(p.cr, 0.75, 0.75);
    Person(p, Hex("7A9A5A"));
    cairo_restore(p.cr);
    cairo_save(p.cr);
    cairo_translate(p.cr, 0, 22);
    cairo_scale(p.cr, 0.78, 0.78);
    Person(p, Hex("6A8FB5"));
    cairo_restore(p.cr);
}
void Robot(Pen& p)
{
    p.Move(50, 6);
    p.To(50, 18);
    p.Line(4, true);
    p.Circle(50, 6, 5);
    p.Paint(kRed);
    p.Rect(18, 18, 64, 52, 12);
    p.Paint(kSteel);
    p.Circle(36, 42, 8);
    p.Circle(64, 42, 8);
    p.Paint(Hex("7FD0F0"));
    p.Rect(34, 56, 32, 6, 3);
    p.Flat(kInk);
    p.Rect(28, 72, 44, 22, 6);
    p.Paint(kIron);
}

void Corruption(Pen& p)
{
    p.Circle(50, 50, 38);
    p.Paint(kGold);
    p.Circle(50, 50, 28);
    p.Line(3);
    p.Move(40, 14);
    p.To(54, 40);
    p.To(42, 56);
    p.To(58, 86);
    p.Band(kRed, 5);
}

// --- buildings and kinds of cards ---------------------------------------------------------------------

void Barn(Pen& p)
{
    p.Poly({10, 46, 30, 20, 70, 20, 90, 46});
    p.Paint(Hex("7A3A2A"));
    p.Rect(14, 44, 72, 46);
    p.Paint(Hex("B24A34"));
    p.Rect(38, 56, 24, 34);
    p.Paint(kWhite);
    // Two separate strokes in one path make the cross brace of the door. They are plain lines, so
    // the silhouette drops them.
    p.Move(38, 56);
    p.To(62, 90);
    p.Move(62, 56);
    p.To(38, 90);
    p.Line(3);
    p.Rect(44, 28, 12, 10);
    p.Paint(kWhite);
}

void Pickaxe(Pen& p)
{
    // The handle goes first so that the steel head covers its upper end at (74, 30).
    p.Move(22, 86);
    p.To(74, 30);
    p.Band(kBrown, 8);
    p.Move(42, 12);
    p.Curve(62, 12, 82, 22, 92, 42);
    p.Curve(80, 32, 70, 30, 64, 32);
    p.Curve(56, 24, 50, 18, 42, 12);
    p.Close();
    p.Paint(kSteel);
}

void Temple(Pen& p)
{
    p.Poly({8, 34, 50, 10, 92, 34});
    p.Paint(kWhite);
    p.Rect(10, 34, 80, 8);
    p.Paint(kStone);
    for (int i = 0; i < 5; ++i) {
        // Columns 8 wide at steps of 15.5 stand from x = 15 to 85, inside the beam's 10 to 90.
        // They end at y = 82, where the base painted afterwards begins. Bank draws this temple too
        // and adds a coin in the gable.
        p.Rect(15 + i * 15.5, 44, 8, 38);
        p.Paint(kWhite);
    }
    p.Rect(8, 82, 84, 10);
    p.Paint(kStone);
}

void Book(Pen& p)
{
    // The two pages are separate shapes mirrored about x = 50, so that each gets its own shading
    // and outline; the spine is drawn over their common edge at the end.
    p.Move(50, 24);
    p.Curve(36, 16, 20, 16, 8, 20);
    p.To(8, 84);
    p.Curve(20, 80, 36, 80, 50, 88);
    p.Close();
    p.Paint(kWhite);
    p.Move(50, 24);
    p.Curve(64, 16, 80, 16, 92, 20);
    p.To(92, 84);
    p.Curve(80, 80, 64, 80, 50, 88);
    p.Close();
    p.Paint(kWhite);
    for (int i = 0; i < 4; ++i) {
        p.Move(16, 34 + i * 12);
        p.Curve(26, 31 + i * 12, 36, 31 + i * 12, 44, 35 + i * 12);
        p.Move(56, 35 + i * 12);
        p.Curve(64, 31 + i * 12, 74, 31 + i * 12, 84, 34 + i * 12);
        p.Line(2);
    }
    p.Move(50, 24);
    p.To(50, 88);
    p.Line(3);
}

void Masks(Pen& p)
{
    // Draws one mask around the origin, so that turning and placing it is left to the transform.
    // Face, eyes and mouth are painted inside the same save and restore and so tilt together; a
    // rotation does not alter line widths.
    auto mask = [&](double cx, double cy, double turn, const Colour& c, double mood) {
        cairo_save(p.cr);
        cairo_translate(p.cr, cx, cy);
        cairo_rotate(p.cr, turn);
        p.Move(-22, -24);
        p.Curve(-8, -30, 8, -30, 22, -24);
        p.Curve(24, 4, 16, 26, 0, 30);
        p.Curve(-16, 26, -24, 4, -22, -24);
        p.Close();
        p.Paint(c);
        p.Circle(-9, -8, 4.5);
        p.Circle(9, -8, 4.5);
        p.Flat(kInk);
        p.Move(-10, 12 - mood * 3);
        // Works like the mouth in Face: mood 1 puts the ends at y = 9 and the controls at 18, a
        // smile; mood -1 puts them at 15 and 6, a frown.
        p.Curve(-4, 12 + mood * 6, 4, 12 + mood * 6, 10, 12 - mood * 3);
        p.Line(3.5, true);
        cairo_restore(p.cr);
    };
    mask(36, 44, -0.3, Hex("F1D27A"), 1);
    // The second mask overlaps the first, so the order of these two calls decides which one is in
    // front.
    mask(64, 58, 0.3, Hex("9FB6D8"), -1);
}

void Arena(Pen& p)
{
    p.Move(6, 86);
    p.To(6, 40);
    p.Curve(20, 24, 80, 24, 94, 40);
    p.To(94, 86);
    p.Close();
    p.Paint(Hex("D9B98A"));
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i) {
            // Ten arches in two rows: x goes from 14 to 74 and y is 44 or 64. With a width of 10
            // and a height of 16 the last one ends at (84, 80), inside the wall.
            const double x = 14 + i * 15, y = 44 + row * 20;
            p.Move(x, y + 16);
            p.To(x, y + 6);
            p.Curve(x, y, x + 10, y, x + 10, y + 6);
            p.To(x + 10, y + 16);
            p.Close();
            p.Flat(Hex("5A3A22"));
        }
}

void Helmet(Pen& p)
{
    p.Move(18, 86);
    p.To(18, 46);
    p.Curve(18, 18, 82, 18, 82, 46);
    p.To(82, 86);
    p.To(60, 86);
    // The opening for the face is a notch in the outline itself, from x = 40 to 60 and up to y =
    // 60. It is not painted on top, so it still shows in the silhouette.
    p.To(60, 60);
    p.To(40, 60);
    p.To(40, 86);
    p.Close();
    p.Paint(Hex("C79A42"));
    p.Move(50, 22);
    p.Curve(44, 6, 60, 4, 72, 10);
    p.Curve(60, 12, 56, 18, 56, 24);
    p.Close();
    p.Paint(kRed);
}

void Knight(Pen& p)
{
    p.Move(20, 90);
    p.To(20, 40);
    p.Curve(20, 14, 80, 14, 80, 40);
    p.To(80, 90);
    p.Close();
    p.Paint(kSteel);
    p.Rect(26, 42, 48, 8, 2);
    p.Flat(kInk);
    // The holes at x = 34, 45, 56 and 67 collect in one path; the Flat after the loop fills them
    // together.
    for (int i = 0; i < 4; ++i) {
        p.Circle(34 + i * 11, 62, 2.5);
    }
    p.Flat(kInk);
    p.Move(50, 18);
    p.Curve(54, 2, 74, 0, 86, 12);
    p.Band(kRed, 7);
}

void Horse(Pen& p)
{
    p.Move(30, 92);
    p.Curve(26, 70, 34, 56, 36, 48);
    p.Curve(24, 50, 14, 56, 10, 50);
    p.Curve(8, 42, 26, 26, 40, 18);
    p.To(44, 6);
    p.To(50, 16);
    p.Curve(72, 18, 86, 44, 84, 92);
    p.Close();
    p.Paint(Hex("8B5A34"));
    // The mane is a thick dark band laid along the back of the neck, so it has to follow the
    // painted body.
    p.Move(46, 18);
    p.Curve(66, 20, 78, 40, 80, 70);
    p.Band(Hex("3A2414"), 6);
    p.Circle(34, 30, 3);
    p.Flat(kInk);
}

void Cannon(Pen& p)
{
    cairo_save(p.cr);
    cairo_translate(p.cr, 50, 50);
    // With y pointing down a negative angle turns anticlockwise, so the muzzle at the barrel's
    // right end is raised by about 20 degrees.
    cairo_rotate(p.cr, -0.35);
    p.Rect(-40, -12, 72, 24, 10);
    p.Paint(kIron);
    p.Rect(28, -15, 10, 30, 4);
    p.Paint(kIron);
    cairo_restore(p.cr);
    // The wheel is placed after the restore, in plain box coordinates, so the barrel's tilt does
    // not move it; painted later, it lies in front of the barrel.
    p.Circle(40, 70, 18);
    p.Paint(kBrown);
    p.Circle(40, 70, 5);
    p.Flat(kInk);
    p.Circle(80, 86, 7);
    p.Circle(92, 88, 5);
    p.Paint(kDark);
}

void Plane(Pen& p)
{
    // One outline, down the right side and back up the left, mirrored about x = 50: (94, 56)
    // answers to (6, 56), and (66, 88) to (34, 88). Move a point on one side and its partner has
    // to move as well.
    p.Move(50, 6);
    p.Curve(56, 10, 56, 30, 55, 40);
    p.To(94, 56);
    p.To(94, 64);
    p.To(55, 56);
    p.To(53, 80);
    p.To(66, 88);
    p.To(66, 94);
    p.To(50, 90);
    p.To(34, 94);
    p.To(34, 88);
    p.To(47, 80);
    p.To(45, 56);
    p.To(6, 64);
    p.To(6, 56);
    p.To(45, 40);
    p.Curve(44, 30, 44, 10, 50, 6);
    p.Close();
    p.Paint(kSteel);
}

void Compass(Pen& p)
{
    p.Circle(50, 50, 42);
    p.Paint(kWhite);
    Star(p.cr, 50, 50, 38, 9, 4);
    p.Paint(Hex("C8A04A"));
    Star(p.cr, 50, 50, 24, 6, 4, M_PI / 4);
    p.Paint(Hex("8E6E32"));
    p.Poly({50, 12, 56, 50, 44, 50});
    p.Paint(kRed);
}

void Scroll(Pen& p)
{
    p.Move(22, 18);
    p.To(78, 18);
    p.Curve(70, 40, 86, 60, 78, 82);
    p.To(22, 82);
    p.Curve(30, 60, 14, 40, 22, 18);
    p.Close();
    p.Paint(Hex("F1E2C0"));
    // The two rollers are painted after the sheet to cover its upper and lower edges, which lie at
    // y = 18 and 82.
    p.Rect(14, 10, 72, 12, 6);
    p.Paint(Hex("D9C296"));
    p.Rect(14, 78, 72, 12, 6);
    p.Paint(Hex("D9C296"));
    for (int i = 0; i < 4; ++i) {
        p.Move(30, 34 + i * 10);
        // The comparison counts as 0 or 1, so the fourth line of writing ends at x = 54 and the
        // other three at 70.
        p.To(70 - (i == 3) * 16, 34 + i * 10);
        p.Line(2.5);
    }
}

void Quill(Pen& p)
{
    // The whole scroll, with its lines of writing, forms the background; the feather and its point
    // are drawn over it.
    Scroll(p);
    p.Move(92, 6);
    p.Curve(70, 12, 56, 32, 52, 56);
    p.Curve(66, 44, 84, 26, 92, 6);
    p.Close();
    p.Paint(kWhite);
    p.Move(52, 56);
    p.To(46, 70);
    p.Line(3, true);
}

void CrossedSwords(Pen& p)
{
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(p.cr);
        // The last transform given acts first on the points: the sword is moved so that its centre
        // is at the origin, turned by 0.72 radians, about 41 degrees, and moved back. The second
        // pass mirrors the angle and lies on top of the first.
        cairo_translate(p.cr, 50, 50);
        cairo_rotate(p.cr, side * 0.72);
        cairo_translate(p.cr, -50, -50);
        Sword(p);
        cairo_restore(p.cr);
    }
}

void Hammer(Pen& p)
{
    p.Move(26, 90);
    p.To(62, 36);
    p.Band(kBrown, 8);
    cairo_save(p.cr);
    cairo_translate(p.cr, 66, 30);
    cairo_rotate(p.cr, 0.6);
    p.Rect(-22, -10, 44, 20, 3);
    p.Paint(kIron);
    cairo_restore(p.cr);
    // a builder's square
    p.Move(12, 12);
    p.To(12, 50);
    p.To(20, 50);
    p.To(20, 20);
    p.To(50, 20);
    p.To(50, 12);
    p.Close();
    p.Paint(kGold);
}

// --- the user interface ------------------------------------------------------------------------------

void Close(Pen& p)
{
    // Both strokes share one path and one Band. Banded separately, the second stroke's ink edge
    // would cut across the first where they meet.
    p.Move(24, 24);
    p.To(76, 76);
    p.Move(76, 24);
    p.To(24, 76);
    p.Band(kWhite, 12);
}
void Plus(Pen& p)
{
    p.Move(50, 18);
    p.To(50, 82);
    p.Move(18, 50);
    p.To(82, 50);
    p.Band(kWhite, 14);
}
void Minus(Pen& p)
{
    // The same bar and width as the level stroke of Plus, which keeps the two icons matching as a
    // pair.
    p.Move(18, 50);
    p.To(82, 50);
    p.Band(kWhite, 14);
}
void Check(Pen& p)
{
    p.Move(18, 52);
    p.To(42, 76);
    p.To(84, 26);
    p.Band(Hex("5DAA4A"), 13);
}
void ArrowRight(Pen& p)
{
    // The base shape for the four arrows: the other three draw it mirrored or turned, so a change
    // here alters them all.
    p.Poly({14, 38, 52, 38, 52, 16, 88, 50, 52, 84, 52, 62, 14, 62});
    p.Paint(kGold);
}
void ArrowLeft(Pen& p)
{
    cairo_save(p.cr);
    // Moving by 100 and then flipping x maps x to 100 - x, which keeps the mirrored arrow inside
    // the box: its tip goes from x = 88 to 12.
    cairo_translate(p.cr, 100, 0);
    cairo_scale(p.cr, -1, 1);
    ArrowRight(p);
    cairo_restore(p.cr);
}
void ArrowUp(Pen& p)
{
    cairo_save(p.cr);
    cairo_translate(p.cr, 50, 50);
    // A quarter turn anticlockwise about the centre takes the tip from (88, 50) to (50, 12).
    cairo_rotate(p.cr, -M_PI / 2);
    cairo_translate(p.cr, -50, -50);
    ArrowRight(p);
    cairo_restore(p.cr);
}
void ArrowDown(Pen& p)
{
    cairo_save(p.cr);
    cairo_translate(p.cr, 50, 50);
    // The same turn the other way takes the tip from (88, 50) to (50, 88).
    cairo_rotate(p.cr, M_PI / 2);
    cairo_translate(p.cr, -50, -50);
    ArrowRight(p);
    cairo_restore(p.cr);
}
void Chevron(Pen& p)
{
    p.Move(34, 14);
    p.To(70, 50);
    p.To(34, 86);
    p.Band(kGold, 14);
}
void Undo(Pen& p)
{
    p.Move(80, 78);
    p.Curve(86, 46, 66, 30, 40, 32);
    p.Band(kWhite, 11);
    // The arrowhead is painted after the curved shaft, whose end at (40, 32) lies under it.
    p.Poly({44, 12, 14, 34, 44, 54});
    p.Paint(kWhite);
}
void Redo(Pen& p)
{
    cairo_save(p.cr);
    // Redo is Undo reflected by x to 100 - x, so the two stay mirror images without a second set
    // of coordinates.
    cairo_translate(p.cr, 100, 0);
    cairo_scale(p.cr, -1, 1);
    Undo(p);
    cairo_restore(p.cr);
}
void MenuBars(Pen& p)
{
    for (int i = 0; i < 3; ++i) {
        p.Move(22, 28 + i * 22);
        p.To(78, 28 + i * 22);
        p.Band(kWhite, 10);
    }
}
void Log(Pen& p) { Scroll(p); }
// Builds the toothed rim as a single closed path and then paints the hub. The hub is a brown disc
// on top and not a hole, so nothing behind the gear shows through it.
void Gear(Pen& p)
{
    cairo_new_sub_path(p.cr);
    for (int i = 0; i < 16; ++i) {
        const double a0 = i * M_PI / 8, r = i % 2 ? 32 : 44;
        // Sixteen arcs, each an eighth of pi wide, switch between radius 44 for a tooth and 32 for
        // a gap, which gives eight teeth. cairo_arc joins its start to the current point with a
        // straight line, and these joins form the flanks of the teeth.
        cairo_arc(p.cr, 50, 50, r, a0 - M_PI / 16, a0 + M_PI / 16);
    }
    cairo_close_path(p.cr);
    p.Paint(kSteel);
    p.Circle(50, 50, 13);
    p.Paint(Hex("5B4128"));
}
void Exit(Pen& p)
{
    p.Rect(14, 12, 44, 78, 4);
    p.Paint(kBrown);
    p.Circle(48, 52, 3.5);
    p.Flat(kGold);
    p.Poly({44, 42, 70, 42, 70, 30, 92, 52, 70, 74, 70, 62, 44, 62});
    p.Paint(kWhite);
}
void Question(Pen& p)
{
    p.Move(32, 36);
    p.Curve(32, 14, 70, 12, 70, 34);
    p.Curve(70, 50, 50, 50, 50, 66);
    p.Band(kWhite, 11);
    p.Circle(50, 84, 7);
    p.Paint(kWhite);
}
void Info(Pen& p)
{
    p.Circle(50, 22, 8);
    p.Paint(kWhite);
    p.Move(50, 42);
    p.To(50, 84);
    p.Band(kWhite, 13);
}
void Exclamation(Pen& p)
{
    p.Move(50, 14);
    p.To(50, 62);
    p.Band(kWhite, 14);
    p.Circle(50, 84, 8);
    p.Paint(kWhite);
}
void Pencil(Pen& p)
{
    // The pencil is laid out upright around the origin and then turned by 45 degrees, which takes
    // its point from (0, 42) to about (20, 80), the lower left of the box.
    cairo_save(p.cr);
    cairo_translate(p.cr, 50, 50);
    cairo_rotate(p.cr, M_PI / 4);
    p.Rect(-11, -40, 22, 62, 2);
    p.Paint(Hex("E8B535"));
    p.Poly({-11, 22, 11, 22, 0, 42});
    p.Paint(Hex("E8CFA0"));
    // The rubber spans y -46 to -36 and overlaps the shaft, which begins at -40, so it must be
    // painted after it.
    p.Rect(-11, -46, 22, 10, 3);
    p.Paint(Hex("D77A8A"));
    cairo_restore(p.cr);
}
// Draws the open eye in either case; the closed form adds a red bar from corner to corner over the
// finished eye.
void Eye(Pen& p, bool closed)
{
    p.Move(6, 50);
    p.Curve(26, 20, 74, 20, 94, 50);
    p.Curve(74, 80, 26, 80, 6, 50);
    p.Close();
    p.Paint(kWhite);
    p.Circle(50, 50, 17);
    p.Paint(Hex("4C7FB0"));
    p.Circle(50, 50, 7);
    p.Flat(kInk);
    if (closed) {
        p.Move(14, 86);
        p.To(86, 14);
        p.Band(kRed, 7);
    }
}
void EyeOpen(Pen& p) { Eye(p, false); }
void EyeClosed(Pen& p) { Eye(p, true); }
void Hourglass(Pen& p)
{
    p.Rect(20, 6, 60, 10, 3);
    p.Paint(kBrown);
    p.Rect(20, 84, 60, 10, 3);
    p.Paint(kBrown);
    p.Move(28, 16);
    p.To(72, 16);
    p.Curve(72, 40, 54, 44, 54, 50);
    p.Curve(54, 56, 72, 60, 72, 84);
    p.To(28, 84);
    p.Curve(28, 60, 46, 56, 46, 50);
    p.Curve(46, 44, 28, 40, 28, 16);
    p.Close();
    p.Paint(Hex("E3EEF2"));
    p.Poly({34, 80, 66, 80, 50, 62});
    p.Flat(Hex("E0B45A"));
    p.Poly({38, 28, 62, 28, 50, 42});
    p.Flat(Hex("E0B45A"));
}
void Lock(Pen& p)
{
    // The shackle comes first, so that the body, which starts at y = 44, hides its two ends at y =
    // 46.
    p.Move(32, 46);
    p.To(32, 32);
    p.Curve(32, 8, 68, 8, 68, 32);
    p.To(68, 46);
    p.Band(kSteel, 8);
    p.Rect(20, 44, 60, 46, 6);
    p.Paint(kGold);
    p.Circle(50, 62, 6);
    p.Flat(kInk);
    // The slot starts at the centre of the round part of the keyhole, so the two fills join into
    // one shape.
    p.Rect(47, 62, 6, 14);
    p.Flat(kInk);
}
void StarMotif(Pen& p)
{
    Star(p.cr, 50, 53, 44, 19, 5);
    p.Paint(kGold);
}
void Trophy(Pen& p)
{
    p.Move(28, 10);
    p.To(72, 10);
    p.Curve(72, 48, 62, 58, 50, 60);
    p.Curve(38, 58, 28, 48, 28, 10);
    p.Close();
    p.Paint(kGold);
    // Both handles are open curves in one path. They are plain lines, so the silhouette shows the
    // cup without them.
    p.Move(28, 18);
    p.Curve(10, 18, 12, 42, 30, 44);
    p.Move(72, 18);
    p.Curve(90, 18, 88, 42, 70, 44);
    p.Line(5);
    p.Rect(45, 58, 10, 16);
    p.Paint(kGold);
    p.Rect(30, 74, 40, 16, 3);
    p.Paint(kBrown);
}
void Medal(Pen& p)
{
    p.Poly({30, 4, 46, 4, 56, 40, 44, 44});
    p.Paint(kRed);
    p.Poly({70, 4, 54, 4, 44, 40, 56, 44});
    p.Paint(kScience);
    // The disc reaches up to y = 64 - 28 = 36 and so covers the lower ends of the two crossing
    // ribbons, which lie between 40 and 44.
    p.Circle(50, 64, 28);
    p.Paint(kGold);
    Star(p.cr, 50, 65, 16, 7, 5);
    p.Paint(kGoldLight);
}
void Crown(Pen& p)
{
    p.Poly({12, 78, 8, 30, 30, 52, 50, 20, 70, 52, 92, 30, 88, 78});
    p.Paint(kGold);
    p.Rect(12, 74, 76, 14, 3);
    p.Paint(kGoldDark);
    p.Circle(50, 81, 4);
    p.Circle(30, 81, 3.5);
    p.Circle(70, 81, 3.5);
    p.Paint(kRed);
    // The pearls sit just above the crown's points: the middle point is at y = 20 and its pearl at
    // 18, the outer points are at 30 and theirs at 28. The exact comparison is sound because x
    // holds the literal 50.0 itself.
    for (double x : {8.0, 50.0, 92.0}) p.Circle(x, x == 50 ? 18 : 28, 5);
    p.Paint(kWhite);
}
// Lays the outline without painting it; the caller has to fill or clip it before it starts another
// shape.
void ShieldShape(Pen& p)
{
    p.Move(50, 6);
    p.Curve(68, 14, 80, 14, 88, 12);
    p.Curve(90, 52, 78, 78, 50, 94);
    p.Curve(22, 78, 10, 52, 12, 12);
    p.Curve(20, 14, 32, 14, 50, 6);
    p.Close();
}
void Shield(Pen& p)
{
    ShieldShape(p);
    p.Paint(Hex("4D6E8E"));
    p.Move(50, 8);
    p.To(50, 92);
    p.Move(13, 40);
    p.To(87, 40);
    p.Band(kGold, 6);
}
// Draws the whole shield twice, each time clipped to one side of a jagged line. The two clip
// shapes share the points (56, 0), (42, 36), (58, 60) and (40, 100), so a change to the break has
// to be made in both.
void ShieldBroken(Pen& p)
{
    cairo_save(p.cr);
    p.Poly({0, 0, 56, 0, 42, 36, 58, 60, 40, 100, 0, 100});
    cairo_clip(p.cr);
    // Moved after the clip is set, so the break stays where it is and just the shield behind it
    // shifts. The halves end up 11 units apart across and 5 down, which makes the gold cross fail
    // to meet at the break.
    cairo_translate(p.cr, -5, 3);
    Shield(p);
    // A clip can only be narrowed, not widened, so the restore is needed to get the full area back
    // before the second half is clipped.
    cairo_restore(p.cr);
    cairo_save(p.cr);
    p.Poly({56, 0, 100, 0, 100, 100, 40, 100, 58, 60, 42, 36});
    cairo_clip(p.cr);
    cairo_translate(p.cr, 6, -2);
    Shield(p);
    cairo_restore(p.cr);
}
// Tilts the whole picture by 0.5 radians, then draws the sword in two clipped parts: the hilt part
// below y = 36, and the tip above y = 34, which is also shifted and turned. The inner save and
// restore pairs undo clip and shift but keep the common tilt.
void SwordBroken(Pen& p)
{
    cairo_save(p.cr);
    cairo_translate(p.cr, 50, 50);
    cairo_rotate(p.cr, 0.5);
    cairo_translate(p.cr, -50, -50);
    cairo_save(p.cr);
    p.Rect(0, 36, 100, 64);
    cairo_clip(p.cr);
    Sword(p);
    cairo_restore(p.cr);
    cairo_save(p.cr);
    p.Rect(0, 0, 100, 34);
    cairo_clip(p.cr);
    cairo_translate(p.cr, 14, -6);
    cairo_rotate(p.cr, 0.3);
    Sword(p);
    cairo_restore(p.cr);
    cairo_restore(p.cr);
}
// Leaves the transform alone and fills the box nearly from top to bottom, so War, Torch and Statue
// can draw it scaled down wherever they need a fire.
void Flame(Pen& p)
{
    p.Move(50, 94);
    p.Curve(20, 94, 14, 70, 24, 52);
    p.Curve(30, 62, 36, 60, 36, 54);
    p.Curve(30, 36, 46, 18, 52, 6);
    p.Curve(58, 26, 82, 38, 80, 64);
    p.Curve(80, 84, 68, 94, 50, 94);
    p.Close();
    p.Paint(kFire);
    p.Move(50, 92);
    p.Curve(38, 92, 34, 80, 40, 70);
    p.Curve(46, 74, 48, 64, 52, 56);
    p.Curve(58, 66, 66, 74, 62, 84);
    p.Curve(60, 90, 56, 92, 50, 92);
    p.Close();
    p.Flat(Hex("F6CF5A"));
}
void War(Pen& p)
{
    cairo_save(p.cr);
    // With a scale of 0.6 the flame's middle lands at x = 20 + 50 * 0.6 = 50, so it burns centred
    // behind the swords drawn next.
    cairo_translate(p.cr, 20, 14);
    cairo_scale(p.cr, 0.6, 0.6);
    Flame(p);
    cairo_restore(p.cr);
    CrossedSwords(p);
}
void Handshake(Pen& p)
{
    p.Move(4, 40);
    p.To(26, 34);
    p.To(44, 44);
    p.Move(96, 40);
    p.To(74, 34);
    p.To(56, 44);
    p.Band(Hex("5A7DA8"), 12);
    p.Move(28, 50);
    p.Curve(40, 36, 60, 36, 72, 50);
    p.Curve(66, 66, 56, 72, 46, 72);
    p.Curve(36, 72, 30, 62, 28, 50);
    p.Close();
    p.Paint(kSkin);
    for (int i = 0; i < 3; ++i) {
        p.Move(40 + i * 8, 56);
        p.To(46 + i * 8, 66);
        p.Line(2.5);
    }
}
void Flag(Pen& p)
{
    p.Move(20, 94);
    p.To(20, 8);
    p.Band(kBrown, 6);
    p.Move(22, 10);
    p.Curve(40, 2, 56, 20, 84, 12);
    p.To(84, 52);
    p.Curve(56, 60, 40, 42, 22, 50);
    p.Close();
    p.Paint(kRed);
}
void Globe(Pen& p)
{
    p.Circle(50, 50, 42);
    p.Paint(kWater);
    p.Move(26, 26);
    p.Curve(40, 22, 46, 34, 40, 44);
    p.Curve(34, 54, 22, 52, 14, 58);
    p.Curve(10, 44, 16, 32, 26, 26);
    p.Close();
    p.Flat(kLeaf);
    p.Move(58, 40);
    p.Curve(70, 34, 84, 40, 88, 56);
    p.Curve(80, 70, 70, 82, 60, 86);
    p.Curve(56, 70, 62, 60, 58, 40);
    p.Close();
    p.Flat(kLeaf);
    // The circle is laid and stroked again because the land, filled without an outline, may cover
    // the inner half of the ink from the first Paint.
    p.Circle(50, 50, 42);
    p.Line(3.2);
}
void Chat(Pen& p)
{
    p.Move(14, 20);
    p.To(86, 20);
    p.Curve(92, 20, 92, 26, 92, 30);
    p.To(92, 62);
    p.Curve(92, 68, 88, 70, 84, 70);
    p.To(44, 70);
    p.To(24, 88);
    p.To(28, 70);
    p.To(16, 70);
    p.Curve(10, 70, 8, 66, 8, 62);
    p.To(8, 28);
    p.Curve(8, 22, 10, 20, 14, 20);
    p.Close();
    p.Paint(kWhite);
    for (int i = 0; i < 3; ++i) p.Circle(32 + i * 18, 45, 5);
    p.Flat(kInkSoft);
}
void Share(Pen& p)
{
    p.Move(28, 50);
    p.To(72, 24);
    p.Move(28, 50);
    p.To(72, 76);
    p.Band(kWhite, 6);
    // The discs come after the connecting lines so that they hide the line ends at their centres.
    p.Circle(28, 50, 12);
    p.Circle(72, 24, 12);
    p.Circle(72, 76, 12);
    p.Paint(Hex("6A9FD0"));
}
void Bird(Pen& p)
{
    p.Move(10, 60);
    p.Curve(30, 70, 50, 62, 60, 44);
    p.Curve(66, 34, 76, 28, 90, 30);
    p.Curve(80, 36, 78, 40, 76, 44);
    p.Curve(70, 70, 40, 86, 10, 60);
    p.Close();
    p.Paint(Hex("6A9FD0"));
    p.Move(44, 58);
    p.Curve(40, 40, 30, 30, 14, 26);
    p.Curve(24, 44, 30, 54, 44, 58);
    p.Close();
    p.Paint(Hex("8DB8E0"));
}
void Link(Pen& p)
{
    p.Rect(14, 30, 52, 56, 6);
    p.Paint(kWhite);
    p.Move(46, 54);
    p.To(84, 16);
    p.Band(kScience, 8);
    p.Poly({62, 12, 88, 12, 88, 38});
    p.Paint(kScience);
}
void Spinner(Pen& p)
{
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        // The dots go round clockwise from the right, since y points down, and grow from radius 4
        // to 4 + 7 * 0.9 = 10.3.
        p.Circle(50 + 34 * std::cos(a), 50 + 34 * std::sin(a), 4 + i * 0.9);
        // The divisor is 7.0 and not 7: whole-number division would give 0 for each dot but the
        // last. As written the share runs evenly from 0 to 1 over the eight dots.
        p.Paint(Mix(kWhite, kGold, i / 7.0));
    }
}
void Rank(Pen& p)
{
    p.Move(20, 60);
    p.To(50, 80);
    p.To(80, 60);
    p.Band(kGold, 10);
    p.Move(20, 80);
    p.To(50, 96);
    p.To(80, 80);
    p.Band(kGold, 8);
    Star(p.cr, 50, 34, 28, 12, 5);
    p.Paint(kGold);
}
void Bin(Pen& p)
{
    p.Rect(16, 18, 68, 10, 3);
    p.Paint(kSteel);
    p.Rect(40, 8, 20, 10, 3);
    p.Paint(kSteel);
    p.Poly({22, 30, 78, 30, 72, 92, 28, 92});
    p.Paint(kIron);
    for (int i = 0; i < 3; ++i) {
        p.Move(38 + i * 12, 40);
        p.To(38 + i * 12, 82);
        p.Line(3);
    }
}
// One card centred on (x, y) and turned about its own middle, 36 wide and 52 high, with a darker
// picture field in its upper half. Cards and CardRow build their pictures from it.
void CardShape(Pen& p, double x, double y, double turn, const Colour& c)
{
    cairo_save(p.cr);
    cairo_translate(p.cr, x, y);
    cairo_rotate(p.cr, turn);
    p.Rect(-18, -26, 36, 52, 5);
    p.Paint(c);
    p.Rect(-12, -20, 24, 18, 2);
    p.Flat(Mix(c, kInk, 0.25));
    cairo_restore(p.cr);
}
void Cards(Pen& p)
{
    // The fan is drawn from left to right, so the rightmost card lies on top; the outer two lean
    // away from the middle by the same angle.
    CardShape(p, 32, 56, -0.35, Hex("D9C296"));
    CardShape(p, 50, 50, 0, Hex("EFDFBC"));
    CardShape(p, 68, 56, 0.35, Hex("F8EFDA"));
}
void CardRow(Pen& p)
{
    // Centres at x = 22, 50 and 78 are 28 apart while a card is 36 wide, so neighbours overlap by
    // 8 and the row fills x from 4 to 96.
    for (int i = 0; i < 3; ++i) CardShape(p, 22 + i * 28, 50, 0, Hex("EFDFBC"));
}
void Board(Pen& p)
{
    p.Rect(8, 18, 84, 64, 6);
    p.Paint(Hex("8C5E37"));
    p.Rect(16, 26, 68, 48, 3);
    p.Paint(Hex("E9D8B0"));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            // Six places in three columns and two rows; the last one ends at (76, 68), inside the
            // inner field, which ends at (84, 74).
            p.Rect(22 + i * 20, 32 + j * 20, 14, 16, 2);
            p.Flat(Hex("B8976A"));
        }
}
void Ravaged(Pen& p)
{
    Board(p);
    p.Move(20, 20);
    p.To(40, 48);
    p.To(30, 60);
    p.To(52, 86);
    p.Band(kRed, 5);
}
void HandOfCards(Pen& p)
{
    Cards(p);
    p.Move(30, 96);
    p.Curve(30, 80, 40, 74, 52, 76);
    p.To(70, 80);
    p.Curve(76, 84, 74, 96, 74, 96);
    p.Close();
    p.Paint(kSkin);
}
void Hand(Pen& p)
{
    // The hand is one closed outline that runs up and down each finger in turn, so the fingers
    // stay separate in the silhouette as well.
    p.Move(30, 94);
    p.To(26, 60);
    p.Curve(20, 50, 14, 40, 20, 36);
    p.Curve(26, 34, 32, 44, 36, 50);
    p.To(36, 16);
    p.Curve(36, 8, 46, 8, 46, 16);
    p.To(46, 44);
    p.To(48, 10);
    p.Curve(48, 2, 58, 2, 58, 10);
    p.To(58, 44);
    p.To(60, 16);
    p.Curve(60, 8, 70, 8, 70, 16);
    p.To(70, 48);
    p.To(72, 28);
    p.Curve(72, 20, 82, 20, 82, 28);
    p.To(80, 66);
    p.Curve(78, 80, 72, 88, 70, 94);
    p.Close();
    p.Paint(kSkin);
}
void Infinity(Pen& p)
{
    p.Move(50, 50);
    // Four curves start and end at the crossing point (50, 50). The left loop and the right one
    // are mirrored about x = 50.
    p.Curve(36, 24, 8, 30, 8, 50);
    p.Curve(8, 70, 36, 76, 50, 50);
    p.Curve(64, 24, 92, 30, 92, 50);
    p.Curve(92, 70, 64, 76, 50, 50);
    p.Band(kGold, 10);
}
void Dice(Pen& p)
{
    p.Rect(12, 12, 76, 76, 14);
    p.Paint(kWhite);
    // The first pair is spelled out to fix the element type as a pair of doubles; the plain braces
    // after it are converted to that type.
    for (auto [x, y] : {std::pair{32.0, 32.0}, {68, 68}, {50, 50}, {68, 32}, {32, 68}}) p.Circle(x, y, 6.5);
    p.Flat(kInk);
}
void Screen(Pen& p)
{
    p.Rect(8, 14, 84, 56, 5);
    p.Paint(kDark);
    p.Rect(14, 20, 72, 44, 2);
    p.Flat(Hex("6FA8D8"));
    p.Rect(36, 70, 28, 12);
    p.Paint(kIron);
    p.Rect(22, 80, 56, 8, 3);
    p.Paint(kIron);
}
void Scales(Pen& p)
{
    p.Move(50, 12);
    p.To(50, 84);
    p.Band(kGold, 6);
    p.Move(14, 26);
    p.To(86, 26);
    p.Band(kGold, 6);
    for (int side = -1; side <= 1; side += 2) {
        // The two pans hang at x = 20 and 80. Their cords are plain lines and are dropped in a
        // silhouette; the pans and the beam remain.
        const double x = 50 + side * 30;
        p.Move(x, 26);
        p.To(x - 14, 56);
        p.Move(x, 26);
        p.To(x + 14, 56);
        p.Line(2);
        p.Move(x - 18, 56);
        p.Curve(x - 14, 70, x + 14, 70, x + 18, 56);
        p.Close();
        p.Paint(kGold);
    }
    p.Rect(32, 84, 36, 8, 3);
    p.Paint(kGoldDark);
}
void Target(Pen& p)
{
    for (int i = 0; i < 4; ++i) {
        // Radii 42, 31, 20 and 9, from the largest to the smallest, because each disc covers the
        // middle of the one before. Reversed, only the outer red disc would show.
        p.Circle(50, 50, 42 - i * 11);
        p.Paint(i % 2 ? kWhite : kRed);
    }
}
void Castle(Pen& p)
{
    p.Rect(14, 40, 72, 52);
    p.Paint(kStone);
    for (int i = 0; i < 4; ++i) {
        // Battlements 12 wide at steps of 20 run from x = 14 to 86, exactly the width of the wall.
        // They reach 2 units down into it, so no gap shows.
        p.Rect(14 + i * 20, 30, 12, 12);
        p.Paint(kStone);
    }
    p.Rect(38, 18, 24, 74);
    p.Paint(Lighter(kStone, 0.2));
    for (int i = 0; i < 2; ++i) {
        // The two battlements of the keep stand at x = 38 to 48 and 52 to 62, flush with its
        // sides.
        p.Rect(38 + i * 14, 10, 10, 10);
        p.Paint(Lighter(kStone, 0.2));
    }
    p.Move(42, 92);
    p.To(42, 70);
    p.Curve(42, 60, 58, 60, 58, 70);
    p.To(58, 92);
    p.Close();
    p.Flat(kInk);
}
void Torch(Pen& p)
{
    p.Poly({44, 50, 56, 50, 52, 96, 48, 96});
    p.Paint(kBrown);
    p.Rect(40, 44, 20, 10, 3);
    p.Paint(kIron);
    cairo_save(p.cr);
    // Centres the reduced flame at x = 26 + 50 * 0.48 = 50 and puts its foot at y = 94 * 0.5 = 47,
    // inside the bowl that spans 44 to 54.
    cairo_translate(p.cr, 26, 0);
    cairo_scale(p.cr, 0.48, 0.5);
    Flame(p);
    cairo_restore(p.cr);
}
void Laurel(Pen& p)
{
    for (int side = -1; side <= 1; side += 2) {
        p.Move(50 + side * 6, 90);
        p.Curve(50 + side * 44, 78, 50 + side * 44, 30, 50 + side * 20, 10);
        p.Band(kLeaf, 3);
        for (int i = 0; i < 6; ++i) {
            const double t = i / 6.0;
            const double a = M_PI / 2 + side * (0.3 + t * 2.3);
            // The leaves climb from y = 88 while the sine swings them out and back in along the
            // stem: at i = 3, t is 0.5 and the right-hand leaf sits near (88, 50).
            const double x = 50 + side * (8 + 30 * std::sin(t * M_PI * 0.9)), y = 88 - t * 76;
            cairo_save(p.cr);
            cairo_translate(p.cr, x, y);
            cairo_rotate(p.cr, -a);
            cairo_scale(p.cr, 1.9, 0.9);
            // The leaf is set off from its anchor point along its long axis, so that it grows from
            // that point instead of being centred on it. The side factor mirrors this for the left
            // branch.
            p.Circle(6 * side, 0, 5);
            cairo_restore(p.cr);
            p.Paint(kLeaf);
        }
    }
}
void Painting(Pen& p)
{
    p.Rect(10, 16, 80, 68, 2);
    p.Paint(kGold);
    p.Rect(18, 24, 64, 52);
    p.Flat(Hex("9CC3E0"));
    p.Move(18, 76);
    p.To(40, 46);
    p.To(54, 62);
    p.To(66, 50);
    p.To(82, 76);
    p.Close();
    p.Flat(kLeaf);
    p.Circle(68, 36, 6);
    p.Flat(Hex("F6CF5A"));
    // The inner frame is stroked after the picture, because the hill and the sky are filled right
    // up to this edge and would cover part of the line.
    p.Rect(18, 24, 64, 52);
    p.Line(2.5);
}
void Caduceus(Pen& p)
{
    p.Move(50, 8);
    p.To(50, 94);
    p.Band(kGold, 6);
    p.Move(30, 16);
    p.Curve(40, 8, 60, 8, 70, 16);
    p.Band(kWhite, 5);
    for (int side = -1; side <= 1; side += 2) {
        p.Move(50, 88);
        // The two snakes are mirror images made by the sign of side. They cross on the rod at y =
        // 60 and 36, and the second lies over the first.
        p.Curve(50 + side * 22, 80, 50 + side * 22, 66, 50, 60);
        p.Curve(50 - side * 22, 54, 50 - side * 22, 42, 50, 36);
        p.Curve(50 + side * 16, 32, 50 + side * 14, 24, 50 + side * 6, 22);
        p.Band(kLeaf, 4);
    }
}
void MedicalCross(Pen& p)
{
    p.Circle(50, 50, 44);
    p.Paint(kWhite);
    // A single twelve-cornered outline and not two crossed bars, so that no ink line runs through
    // the middle.
    p.Poly({40, 16, 60, 16, 60, 40, 84, 40, 84, 60, 60, 60, 60, 84, 40, 84, 40, 60, 16, 60, 16, 40, 40, 40});
    p.Paint(kRed);
}
void Anchor(Pen& p)
{
    p.Circle(50, 16, 8);
    // The ring is bold because it has no fill; a plain line would leave the silhouette without it.
    p.Line(5, true);
    p.Move(50, 24);
    p.To(50, 88);
    p.Move(32, 36);
    p.To(68, 36);
    p.Move(16, 60);
    p.Curve(20, 80, 36, 90, 50, 90);
    p.Curve(64, 90, 80, 80, 84, 60);
    // Shank, stock and arms are three sub-paths of one band, so the iron runs through their joints
    // without ink edges in between.
    p.Band(kIron, 7);
}
void Bulb(Pen& p)
{
    p.Move(34, 70);
    p.Curve(34, 56, 18, 50, 18, 34);
    p.Curve(18, 16, 34, 6, 50, 6);
    p.Curve(66, 6, 82, 16, 82, 34);
    p.Curve(82, 50, 66, 56, 66, 70);
    p.Close();
    p.Paint(Hex("F6E27A"));
    p.Rect(34, 70, 32, 18, 4);
    p.Paint(kSteel);
    p.Move(42, 62);
    p.To(42, 40);
    p.To(50, 48);
    p.To(58, 40);
    p.To(58, 62);
    p.Line(2.5);
}

// --- pictures of cards --------------------------------------------------------------------------------

void Waves(Pen& p)
{
    for (int i = 0; i < 3; ++i) {
        const double y = 36 + i * 20;
        p.Move(8, y);
        p.Curve(22, y - 12, 32, y + 12, 50, y);
        p.Curve(68, y - 12, 78, y + 12, 92, y);
        p.Band(kWater, 7);
    }
}
void Drop(Pen& p)
{
    p.Move(50, 6);
    p.Curve(60, 26, 80, 46, 80, 64);
    p.Curve(80, 82, 66, 94, 50, 94);
    p.Curve(34, 94, 20, 82, 20, 64);
    p.Curve(20, 46, 40, 26, 50, 6);
    p.Close();
    p.Paint(kWater);
    p.Move(34, 64);
    p.Curve(34, 74, 40, 80, 46, 82);
    p.Band(Lighter(kWater, 0.5), 4);
}
void Anvil(Pen& p)
{
    p.Move(8, 30);
    p.To(80, 30);
    p.Curve(92, 30, 94, 38, 90, 44);
    p.To(70, 46);
    p.Curve(62, 50, 60, 58, 64, 66);
    p.To(36, 66);
    p.Curve(40, 56, 36, 48, 26, 46);
    p.Curve(14, 44, 8, 38, 8, 30);
    p.Close();
    p.Paint(kIron);
    p.Rect(26, 66, 48, 10, 2);
    p.Paint(Darker(kIron, 0.2));
    p.Rect(18, 76, 64, 12, 3);
    p.Paint(Darker(kIron, 0.3));
}
void Coal(Pen& p)
{
    p.Poly({14, 70, 26, 40, 50, 32, 66, 44, 60, 76, 34, 84});
    p.Paint(kDark);
    p.Poly({50, 46, 76, 30, 92, 50, 84, 78, 60, 76});
    p.Paint(Hex("4A4642"));
    p.Move(30, 52);
    p.To(40, 44);
    p.Move(72, 44);
    p.To(80, 54);
    p.Band(Hex("8A8680"), 2);
}
void Derrick(Pen& p)
{
    p.Poly({50, 6, 76, 90, 66, 90, 50, 30, 34, 90, 24, 90});
    p.Paint(kIron);
    for (int i = 0; i < 3; ++i) {
        // The cross braces widen with the legs of the tower: half is 8, 13 and 18 at y = 40, 56
        // and 72.
        const double y = 40 + i * 16, half = 8 + i * 5;
        p.Move(50 - half, y);
        p.To(50 + half, y + 8);
        p.Move(50 + half, y);
        p.To(50 - half, y + 8);
        p.Line(2.5);
    }
    p.Move(4, 92);
    p.Curve(30, 80, 70, 80, 96, 92);
    p.Close();
    p.Paint(kDark);
}
void Cow(Pen& p)
{
    p.Rect(14, 36, 62, 34, 14);
    p.Paint(kWhite);
    p.Circle(34, 48, 8);
    p.Circle(60, 58, 6);
    p.Flat(kDark);
    for (int i = 0; i < 4; ++i) {
        p.Rect(18 + i * 15, 66, 8, 22, 2);
        p.Paint(kWhite);
    }
    p.Rect(70, 24, 22, 26, 8);
    p.Paint(kWhite);
    p.Rect(76, 42, 18, 12, 5);
    p.Paint(Hex("E7A8A0"));
    p.Move(72, 24);
    p.To(68, 14);
    p.Move(88, 24);
    p.To(92, 14);
    // The horns are bold, since they stand clear of the head and belong to the animal's shape in
    // the silhouette.
    p.Line(3.5, true);
}
void Tractor(Pen& p)
{
    p.Rect(28, 40, 50, 26, 4);
    p.Paint(kRed);
    p.Rect(30, 18, 24, 24, 3);
    p.Paint(Hex("9CC3E0"));
    p.Rect(64, 26, 6, 16);
    p.Paint(kDark);
    p.Circle(36, 72, 18);
    p.Paint(kDark);
    p.Circle(36, 72, 7);
    p.Paint(kSteel);
    p.Circle(76, 80, 10);
    p.Paint(kDark);
    p.Circle(76, 80, 4);
    p.Paint(kSteel);
}
void Computer(Pen& p)
{
    // The text lines are laid over the finished screen, whose glass spans x 14 to 86 and y 20 to
    // 64; the longest line ends at x = 72.
    Screen(p);
    for (int i = 0; i < 3; ++i) {
        p.Move(22, 30 + i * 10);
        p.To(56 + i * 8, 30 + i * 10);
        p.Band(Hex("C8F0C8"), 3);
    }
}
void Newspaper(Pen& p)
{
    p.Rect(12, 12, 76, 80, 3);
    p.Paint(kWhite);
    p.Rect(20, 20, 60, 14);
    p.Flat(kInkSoft);
    p.Rect(20, 40, 26, 22);
    p.Flat(Hex("B8C4CC"));
    for (int i = 0; i < 6; ++i) {
        p.Move(52, 42 + i * 6);
        p.To(80, 42 + i * 6);
        // The remainder keeps the full-width lines at y = 68, 75 and 82; with plain i the later
        // ones would run off the page, which ends at 92.
        p.Move(20, 68 + (i % 3) * 7);
        p.To(80, 68 + (i % 3) * 7);
        p.Line(1.8);
    }
}
void Press(Pen& p)
{
    p.Rect(14, 20, 72, 10, 2);
    p.Paint(kBrown);
    p.Rect(18, 30, 8, 58);
    p.Paint(kBrown);
    p.Rect(74, 30, 8, 58);
    p.Paint(kBrown);
    p.Move(50, 30);
    p.To(50, 50);
    p.Band(kIron, 6);
    p.Rect(30, 50, 40, 10, 2);
    p.Paint(kIron);
    p.Rect(26, 66, 48, 14, 2);
    p.Paint(kWhite);
    p.Rect(8, 86, 84, 8, 2);
    p.Paint(Darker(kBrown, 0.2));
}
void Notes(Pen& p)
{
    p.Move(36, 76);
    p.To(36, 20);
    p.To(80, 12);
    p.To(80, 66);
    p.Line(5, true);
    p.Move(36, 30);
    p.To(80, 22);
    p.Band(kInk, 5);
    // The two note heads are circles stretched sideways by 1.3. Both are added to one path under
    // their own transforms and painted after the last restore, which keeps their outline even.
    cairo_save(p.cr);
    cairo_translate(p.cr, 28, 78);
    cairo_scale(p.cr, 1.3, 1);
    p.Circle(0, 0, 9);
    cairo_restore(p.cr);
    cairo_save(p.cr);
    cairo_translate(p.cr, 72, 68);
    cairo_scale(p.cr, 1.3, 1);
    p.Circle(0, 0, 9);
    cairo_restore(p.cr);
    p.Paint(kCulture);
}
void Film(Pen& p)
{
    p.Circle(50, 50, 42);
    p.Paint(kDark);
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        // Six holes 60 degrees apart on a circle of radius 24: their centres are also 24 apart, so
        // holes of radius 9 leave 6 units between them.
        p.Circle(50 + 24 * std::cos(a), 50 + 24 * std::sin(a), 9);
    }
    p.Flat(Hex("D0C8B8"));
    p.Circle(50, 50, 6);
    p.Flat(kSteel);
}
void Ball(Pen& p)
{
    p.Circle(50, 50, 40);
    p.Paint(kWhite);
    Polygon(p.cr, {50, 34, 65, 45, 59, 62, 41, 62, 35, 45});
    p.Flat(kDark);
    for (int i = 0; i < 5; ++i) {
        // The seams start at the top and are 72 degrees apart, which lines them up with the
        // corners of the dark pentagon; they run from radius 18 out to the ball's edge at 40.
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        p.Move(50 + 18 * std::cos(a), 50 + 18 * std::sin(a));
        p.To(50 + 40 * std::cos(a), 50 + 40 * std::sin(a));
    }
    p.Line(2.5);
}
void Rifle(Pen& p)
{
    cairo_save(p.cr);
    cairo_translate(p.cr, 50, 50);
    cairo_rotate(p.cr, -0.7);
    p.Rect(-44, -4, 64, 8, 2);
    p.Paint(kIron);
    p.Poly({8, -6, 44, -8, 46, 10, 24, 8, 8, 6});
    p.Paint(kBrown);
    p.Poly({-44, -3, -52, 0, -44, 3});
    p.Paint(kSteel);
    cairo_restore(p.cr);
}
void Rocket(Pen& p)
{
    p.Move(50, 4);
    p.Curve(66, 18, 68, 40, 64, 70);
    p.To(36, 70);
    p.Curve(32, 40, 34, 18, 50, 4);
    p.Close();
    p.Paint(kWhite);
    p.Poly({36, 56, 22, 80, 36, 74});
    p.Paint(kRed);
    p.Poly({64, 56, 78, 80, 64, 74});
    p.Paint(kRed);
    p.Circle(50, 34, 7);
    p.Paint(Hex("6FA8D8"));
    p.Move(42, 74);
    p.Curve(44, 86, 48, 94, 50, 98);
    p.Curve(52, 94, 56, 86, 58, 74);
    p.Close();
    p.Flat(kFire);
}
void Tank(Pen& p)
{
    p.Rect(10, 56, 80, 26, 13);
    p.Paint(kDark);
    for (int i = 0; i < 5; ++i) p.Circle(24 + i * 13, 69, 5);
    p.Paint(kIron);
    p.Poly({16, 56, 24, 42, 76, 42, 84, 56});
    p.Paint(Hex("6F7A4A"));
    p.Rect(34, 28, 30, 16, 5);
    p.Paint(Hex("6F7A4A"));
    p.Rect(62, 32, 34, 6, 2);
    p.Paint(Hex("5A6438"));
}
void Satellite(Pen& p)
{
    p.Rect(38, 38, 24, 24, 3);
    p.Paint(kSteel);
    for (int side = -1; side <= 1; side += 2) {
        // The panel is placed by its left edge: its centre is 30 from the middle and half its
        // width is 16, so the two span x 4 to 36 and 64 to 96.
        p.Rect(50 + side * 30 - 16, 40, 32, 20, 1);
        p.Paint(Hex("3C5FA0"));
        p.Move(50 + side * 12, 50);
        p.To(50 + side * 14, 50);
        p.Line(3);
    }
    p.Move(50, 38);
    p.To(50, 20);
    p.Line(3, true);
    p.Circle(50, 18, 5);
    p.Paint(kRed);
}
void MapMotif(Pen& p)
{
    p.Poly({8, 20, 36, 10, 64, 20, 92, 10, 92, 80, 64, 90, 36, 80, 8, 90});
    p.Paint(Hex("EFDFBC"));
    p.Move(36, 10);
    p.To(36, 80);
    p.Move(64, 20);
    p.To(64, 90);
    p.Line(2);
    p.Move(18, 70);
    p.Curve(30, 50, 50, 70, 60, 44);
    p.Curve(66, 30, 76, 40, 80, 30);
    static const double kDash[] = {4, 4};
    // A dotted route, 4 units on and 4 off. Cairo keeps its own copy of the pattern.
    cairo_set_dash(p.cr, kDash, 2, 0);
    p.Line(3, true);
    // The dashes must be switched off again before the cross is drawn, because they belong to the
    // context and Band does not reset them.
    cairo_set_dash(p.cr, nullptr, 0, 0);
    p.Move(74, 26);
    p.To(86, 38);
    p.Move(86, 26);
    p.To(74, 38);
    p.Band(kRed, 3);
}
void Column(Pen& p)
{
    p.Rect(22, 8, 56, 10, 3);
    p.Paint(kWhite);
    p.Rect(30, 18, 40, 64);
    p.Paint(kWhite);
    for (int i = 0; i < 4; ++i) {
        p.Move(38 + i * 8, 22);
        p.To(38 + i * 8, 78);
        p.Line(1.8);
    }
    p.Rect(20, 82, 60, 10, 2);
    p.Paint(kWhite);
}
void Dome(Pen& p)
{
    p.Rect(12, 60, 76, 32);
    p.Paint(kWhite);
    p.Move(22, 60);
    p.Curve(22, 26, 78, 26, 78, 60);
    p.Close();
    p.Paint(Hex("9DB8C8"));
    p.Move(50, 30);
    p.To(50, 12);
    p.Line(3, true);
    p.Poly({44, 18, 56, 18, 50, 6});
    p.Paint(kGold);
    for (int i = 0; i < 4; ++i) {
        p.Rect(20 + i * 17, 68, 8, 24);
        p.Flat(Hex("B8A98C"));
    }
}
void Pyramid(Pen& p)
{
    p.Poly({50, 10, 94, 88, 6, 88});
    p.Paint(Hex("E3C27E"));
    p.Poly({50, 10, 94, 88, 58, 88});
    p.Paint(Hex("C29D5A"));
    // Starts at 1 because at i = 0 the line would have no length at the tip.
    for (int i = 1; i < 5; ++i) {
        const double y = 10 + i * 15.6;
        // The sides spread by 44 over a height of 78, about 0.564 per unit; the factor 0.56 keeps
        // the courses just inside the outline. At i = 2, y is 41.2 and the line reaches 17.5 to
        // each side.
        p.Move(50 - (y - 10) * 0.56, y);
        p.To(50 + (y - 10) * 0.56, y);
        p.Line(1.5);
    }
}
void Statue(Pen& p)
{
    p.Rect(30, 80, 40, 14, 2);
    p.Paint(kStone);
    p.Move(40, 80);
    p.To(36, 44);
    p.To(44, 30);
    p.To(56, 30);
    p.To(62, 44);
    p.To(60, 80);
    p.Close();
    p.Paint(Hex("C8B48A"));
    p.Circle(50, 22, 9);
    p.Paint(Hex("C8B48A"));
    p.Move(58, 34);
    p.To(72, 10);
    p.Band(Hex("C8B48A"), 7);
    cairo_save(p.cr);
    // Sets the small flame over the raised hand: its middle comes to x = 58 + 50 * 0.3 = 73, and
    // the arm ends at x = 72.
    cairo_translate(p.cr, 58, -6);
    cairo_scale(p.cr, 0.3, 0.3);
    Flame(p);
    cairo_restore(p.cr);
}
void Tree(Pen& p)
{
    p.Rect(44, 56, 12, 36, 2);
    p.Paint(kBrown);
    // The three circles of the crown share one path, so they are filled together as one mass after
    // the trunk and hide its top.
    p.Circle(50, 40, 26);
    p.Circle(30, 52, 18);
    p.Circle(70, 52, 18);
    p.Paint(kLeaf);
}
void Garden(Pen& p)
{
    for (int i = 0; i < 3; ++i) {
        p.Rect(10 + i * 8, 30 + i * 22, 80 - i * 16, 20);
        p.Paint(kStone);
        // The bushes move closer as the terraces narrow: x = 24, 50, 76 on the top one and 40, 56,
        // 72 on the lowest. They are centred 2 units above each terrace's upper edge and painted
        // after it.
        for (int k = 0; k < 3; ++k) p.Circle(24 + i * 8 + k * (26 - i * 5), 28 + i * 22, 8);
        p.Paint(kLeaf);
    }
}
void StoneCircle(Pen& p)
{
    p.Move(4, 86);
    p.Curve(30, 76, 70, 76, 96, 86);
    p.To(96, 96);
    p.To(4, 96);
    p.Close();
    p.Flat(kLeaf);
    for (int i = 0; i < 4; ++i) {
        p.Rect(10 + i * 22, 40, 12, 44, 2);
        p.Paint(kStone);
    }
    // Each lintel rests on two stones: this one spans x 8 to 48 over the stones at 10 and 32, the
    // next spans 52 to 92 over those at 54 and 76.
    p.Rect(8, 32, 40, 10, 2);
    p.Paint(kStone);
    p.Rect(52, 32, 40, 10, 2);
    p.Paint(kStone);
}
void Camel(Pen& p)
{
    p.Move(10, 56);
    p.Curve(14, 40, 24, 46, 30, 40);
    p.Curve(36, 24, 46, 24, 50, 38);
    p.Curve(54, 26, 64, 26, 68, 40);
    p.Curve(72, 30, 78, 20, 86, 22);
    p.To(92, 28);
    p.To(84, 32);
    p.Curve(80, 44, 80, 56, 72, 60);
    p.Close();
    p.Paint(Hex("C8A064"));
    for (int i = 0; i < 4; ++i) {
        p.Move(22 + i * 14, 58);
        p.To(22 + i * 14, 88);
        p.Band(Hex("C8A064"), 6);
    }
}
void Road(Pen& p)
{
    p.Poly({40, 8, 60, 8, 92, 92, 8, 92});
    p.Paint(kStone);
    for (int i = 0; i < 4; ++i) {
        // Despite its name, half is the full width of a road marking here, 4 up to 10. Widths,
        // lengths and positions grow downwards for perspective, and the last marking ends at y =
        // 76 + 16 = 92 with the road.
        const double y = 16 + i * 20, half = 4 + i * 2;
        p.Rect(50 - half / 2, y, half, 10 + i * 2);
        p.Flat(kWhite);
    }
}
void Wall(Pen& p)
{
    p.Move(4, 60);
    p.Curve(30, 40, 50, 70, 96, 40);
    p.To(96, 70);
    p.Curve(50, 100, 30, 70, 4, 90);
    p.Close();
    p.Paint(kStone);
    for (int i = 0; i < 4; ++i) {
        // The sine lets the towers follow the rise and fall of the wall: for i = 0 to 3, y is
        // about 52, 44, 48 and 58.
        const double x = 12 + i * 24, y = 52 - std::sin(i * 1.3) * 8;
        p.Rect(x, y - 16, 14, 20, 1);
        p.Paint(Lighter(kStone, 0.15));
    }
}
void OnionDome(Pen& p)
{
    p.Rect(14, 62, 72, 30);
    p.Paint(kWhite);
    p.Move(50, 8);
    p.Curve(52, 20, 74, 30, 72, 48);
    p.Curve(70, 58, 60, 62, 50, 62);
    p.Curve(40, 62, 30, 58, 28, 48);
    p.Curve(26, 30, 48, 20, 50, 8);
    p.Close();
    p.Paint(kWhite);
    for (int side = -1; side <= 1; side += 2) {
        p.Rect(50 + side * 40 - 4, 30, 8, 62);
        p.Paint(kWhite);
    }
    p.Move(42, 92);
    p.To(42, 76);
    p.Curve(42, 68, 58, 68, 58, 76);
    p.To(58, 92);
    p.Close();
    p.Flat(kInkSoft);
}
void Pagoda(Pen& p)
{
    for (int i = 0; i < 3; ++i) {
        // The storeys are drawn from the top down and grow wider, with half at 22, 30 and 38. A
        // roof's ridge lies at y - 8, which is 6 units above the foot of the wall before it, so
        // each roof covers the bottom of the storey above.
        const double y = 20 + i * 24, half = 22 + i * 8;
        p.Move(50 - half - 8, y + 10);
        p.Curve(50 - half, y, 50 - half / 2, y - 4, 50, y - 8);
        p.Curve(50 + half / 2, y - 4, 50 + half, y, 50 + half + 8, y + 10);
        p.Close();
        p.Paint(Hex("3E6A4A"));
        p.Rect(50 - half + 8, y + 10, 2 * half - 16, 12);
        p.Paint(kRed);
    }
    p.Move(50, 12);
    p.To(50, 2);
    p.Line(3, true);
}
void Mountain(Pen& p)
{
    p.Poly({4, 90, 38, 22, 56, 50, 68, 36, 96, 90});
    p.Paint(Hex("7A8A6A"));
    p.Poly({38, 22, 48, 42, 40, 38, 32, 44, 30, 38});
    p.Flat(kWhite);
    for (int i = 0; i < 3; ++i) {
        p.Rect(24 + i * 16, 66 - i * 4, 10, 8);
        p.Paint(kStone);
    }
}
void Train(Pen& p)
{
    p.Rect(10, 38, 50, 32, 3);
    p.Paint(kDark);
    p.Rect(60, 24, 28, 46, 3);
    p.Paint(kRed);
    p.Rect(66, 30, 16, 14);
    p.Flat(Hex("9CC3E0"));
    p.Rect(16, 20, 12, 20);
    p.Paint(kDark);
    for (int i = 0; i < 3; ++i) {
        p.Circle(20 + i * 22, 76, 9);
        p.Paint(kIron);
    }
    // The smaller rear wheel is centred 2 units lower than the others, so that they all touch the
    // same level: 78 + 7 and 76 + 9 both give 85.
    p.Circle(78, 78, 7);
    p.Paint(kIron);
    p.Move(4, 88);
    p.To(96, 88);
    p.Band(kBrown, 4);
}
void Lighthouse(Pen& p)
{
    p.Poly({38, 30, 62, 30, 70, 92, 30, 92});
    p.Paint(kWhite);
    p.Poly({36, 52, 64, 52, 66, 64, 34, 64});
    p.Paint(kRed);
    p.Rect(36, 16, 28, 14, 2);
    p.Paint(Hex("F6E27A"));
    p.Poly({34, 16, 50, 4, 66, 16});
    p.Paint(kRed);
}
void Factory(Pen& p)
{
    p.Poly({8, 90, 8, 50, 28, 38, 28, 50, 48, 38, 48, 50, 68, 38, 68, 90});
    p.Paint(Hex("A05A3A"));
    p.Rect(72, 14, 14, 76);
    p.Paint(Hex("7A4A32"));
    p.Circle(82, 10, 7);
    p.Circle(92, 4, 5);
    p.Flat(Hex("B8B4AE"));
    for (int i = 0; i < 3; ++i) {
        p.Rect(14 + i * 18, 62, 10, 10);
        p.Flat(Hex("F6E27A"));
    }
}
void Coins(Pen& p)
{
    for (int i = 0; i < 4; ++i) {
        cairo_save(p.cr);
        // The stack grows upwards, y = 80, 68, 56, 44, so each coin lies over the one below; the x
        // switches between 36 and 42 to make the pile look uneven.
        cairo_translate(p.cr, 36 + (i % 2) * 6, 80 - i * 12);
        cairo_scale(p.cr, 1, 0.4);
        p.Circle(0, 0, 24);
        // The circle is flattened to 0.4 of its height, and the transform is undone before Paint
        // so that the outline is not flattened with it.
        cairo_restore(p.cr);
        p.Paint(kGold);
    }
    p.Circle(70, 56, 22);
    p.Paint(kGold);
    p.Circle(70, 56, 14);
    p.Line(2.5);
}
void Church(Pen& p)
{
    p.Rect(18, 50, 64, 42);
    p.Paint(kWhite);
    p.Poly({14, 52, 50, 30, 86, 52});
    p.Paint(Hex("9E4A3A"));
    p.Rect(40, 14, 20, 38);
    p.Paint(kWhite);
    p.Poly({38, 16, 50, 2, 62, 16});
    p.Paint(Hex("9E4A3A"));
    p.Move(42, 92);
    p.To(42, 72);
    p.Curve(42, 62, 58, 62, 58, 72);
    p.To(58, 92);
    p.Close();
    p.Flat(kBrown);
}
void Mortarboard(Pen& p)
{
    p.Poly({50, 14, 94, 32, 50, 50, 6, 32});
    p.Paint(kDark);
    p.Move(26, 42);
    p.To(26, 64);
    p.Curve(40, 74, 60, 74, 74, 64);
    p.To(74, 42);
    p.To(50, 52);
    p.Close();
    p.Paint(kDark);
    p.Move(50, 32);
    p.To(84, 38);
    p.To(84, 66);
    p.Line(2.5, true);
    p.Circle(84, 68, 4);
    p.Paint(kGold);
}
void Chains(Pen& p)
{
    for (int i = 0; i < 4; ++i) {
        cairo_save(p.cr);
        // Four links at steps of 19, set alternately 6 units above and below the middle. A later
        // link's band lies over the earlier one where they overlap.
        cairo_translate(p.cr, 22 + i * 19, 50 + (i % 2 ? 6 : -6));
        cairo_rotate(p.cr, 0.6);
        RoundRect(p.cr, -14, -8, 28, 16, 8);
        // Undone before the stroke; the link keeps its tilt because its points are already placed.
        // Band copies and appends its path under one and the same transform.
        cairo_restore(p.cr);
        p.Band(kIron, 5);
    }
}
void Skull(Pen& p)
{
    p.Move(20, 50);
    p.Curve(20, 16, 80, 16, 80, 50);
    p.Curve(80, 62, 72, 66, 70, 72);
    p.To(70, 86);
    p.To(30, 86);
    p.To(30, 72);
    p.Curve(28, 66, 20, 62, 20, 50);
    p.Close();
    p.Paint(kWhite);
    p.Circle(37, 50, 9);
    p.Circle(63, 50, 9);
    p.Flat(kInk);
    p.Poly({50, 58, 45, 68, 55, 68});
    p.Flat(kInk);
}
void Rat(Pen& p)
{
    p.Move(14, 64);
    p.Curve(14, 40, 40, 34, 62, 42);
    p.Curve(74, 44, 82, 52, 92, 58);
    p.Curve(82, 62, 74, 70, 62, 70);
    p.To(20, 70);
    p.Close();
    p.Paint(Hex("8A7F74"));
    p.Circle(58, 40, 7);
    p.Paint(Hex("C8A0A0"));
    p.Circle(80, 54, 2.5);
    p.Flat(kInk);
    p.Move(14, 64);
    p.Curve(4, 70, 6, 84, 20, 86);
    p.Line(3);
}
void Moon(Pen& p)
{
    p.Move(60, 8);
    p.Curve(30, 14, 16, 40, 20, 62);
    p.Curve(26, 86, 56, 96, 80, 84);
    p.Curve(50, 84, 34, 60, 40, 38);
    // The crescent is one closed outline, down the outer curve and back up the inner one, so the
    // dark part is truly empty and shows what lies behind.
    p.Curve(44, 24, 52, 14, 60, 8);
    p.Close();
    p.Paint(Hex("E9E2B0"));
    Star(p.cr, 72, 36, 9, 4, 5);
    p.Paint(Hex("E9E2B0"));
}
void Sun(Pen& p)
{
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        // Twelve rays 30 degrees apart, from radius 30 to 44. They start outside the disc, which
        // has radius 24 and is painted after them.
        p.Move(50 + 30 * std::cos(a), 50 + 30 * std::sin(a));
        p.To(50 + 44 * std::cos(a), 50 + 44 * std::sin(a));
        p.Band(Hex("F2B93A"), 5);
    }
    p.Circle(50, 50, 24);
    p.Paint(Hex("F6CF3C"));
}
void Tent(Pen& p)
{
    p.Poly({50, 10, 92, 86, 8, 86});
    p.Paint(Hex("C9A46A"));
    p.Poly({50, 46, 62, 86, 38, 86});
    p.Flat(kBrown);
    p.Move(50, 10);
    p.To(50, 2);
    p.Line(3, true);
    p.Poly({50, 2, 64, 6, 50, 10});
    p.Paint(kRed);
}
void Bow(Pen& p)
{
    p.Move(30, 8);
    p.Curve(64, 24, 64, 76, 30, 92);
    p.Band(kBrown, 6);
    p.Move(30, 8);
    p.To(30, 92);
    // The bowstring is bold to stay in the silhouette; at 1.6 it is thinner than a normal outline.
    p.Line(1.6, true);
    p.Move(26, 50);
    p.To(88, 50);
    p.Band(kBrown, 3);
    p.Poly({88, 44, 98, 50, 88, 56});
    p.Paint(kSteel);
}
void Spear(Pen& p)
{
    p.Move(20, 92);
    p.To(74, 22);
    p.Band(kBrown, 5);
    p.Poly({70, 18, 90, 6, 82, 30});
    p.Paint(kSteel);
}
void Fist(Pen& p)
{
    p.Rect(22, 28, 56, 42, 12);
    p.Paint(kSkin);
    for (int i = 0; i < 3; ++i) {
        p.Move(36 + i * 13, 30);
        p.To(36 + i * 13, 46);
        p.Line(2.5);
    }
    p.Rect(30, 68, 40, 26, 4);
    p.Paint(Hex("8E4A3A"));
    p.Move(22, 52);
    p.Curve(14, 50, 14, 40, 26, 40);
    p.Line(2.5);
}
void Mask(Pen& p)
{
    p.Move(8, 40);
    p.Curve(30, 30, 70, 30, 92, 40);
    p.Curve(90, 60, 70, 66, 58, 58);
    p.Curve(54, 54, 46, 54, 42, 58);
    p.Curve(30, 66, 10, 60, 8, 40);
    p.Close();
    p.Paint(kDark);
    cairo_save(p.cr);
    cairo_translate(p.cr, 30, 46);
    cairo_scale(p.cr, 1.6, 1);
    p.Circle(0, 0, 6);
    cairo_restore(p.cr);
    // Both eye holes are added to one path under their own transforms and filled together once the
    // last restore is done.
    cairo_save(p.cr);
    cairo_translate(p.cr, 70, 46);
    cairo_scale(p.cr, 1.6, 1);
    p.Circle(0, 0, 6);
    cairo_restore(p.cr);
    p.Flat(kWhite);
}
void Sack(Pen& p)
{
    p.Move(30, 30);
    p.Curve(10, 50, 10, 92, 50, 92);
    p.Curve(90, 92, 90, 50, 70, 30);
    p.Close();
    p.Paint(Hex("C9A46A"));
    p.Move(30, 30);
    p.Curve(36, 20, 40, 10, 34, 6);
    p.To(66, 6);
    p.Curve(60, 10, 64, 20, 70, 30);
    p.Close();
    p.Paint(Hex("C9A46A"));
    p.Move(32, 30);
    p.To(68, 30);
    p.Band(kBrown, 4);
    p.Circle(50, 64, 10);
    p.Paint(kGold);
}
void Stone(Pen& p)
{
    p.Poly({12, 80, 20, 44, 46, 28, 78, 36, 90, 70, 70, 88, 30, 90});
    p.Paint(kStone);
    p.Move(40, 46);
    p.To(56, 52);
    p.To(60, 70);
    p.Line(2);
}
void Rope(Pen& p)
{
    p.Circle(50, 50, 32);
    p.Band(Hex("B8905A"), 8);
    p.Circle(50, 50, 20);
    p.Band(Hex("B8905A"), 6);
    p.Move(72, 72);
    p.To(90, 92);
    p.Band(Hex("B8905A"), 7);
}
void Bank(Pen& p)
{
    // Reuses the temple and sets a coin in the gable, above the beam that starts at y = 34.
    Temple(p);
    p.Circle(50, 24, 6);
    p.Paint(kGold);
}
void Palette(Pen& p)
{
    p.Move(50, 10);
    p.Curve(84, 10, 96, 40, 88, 60);
    p.Curve(82, 72, 66, 62, 62, 74);
    p.Curve(58, 88, 44, 94, 30, 88);
    p.Curve(8, 78, 6, 40, 22, 24);
    p.Curve(30, 16, 40, 10, 50, 10);
    p.Close();
    p.Paint(Hex("D9B98A"));
    // One dab for each pass of the loop below, whose bound is a plain 5; the two must be changed
    // together.
    const Colour dots[] = {kRed, kScience, kHappy, kLeaf, kCulture};
    for (int i = 0; i < 5; ++i) {
        // The dabs run from 162 degrees in steps of 57.6 degrees up to about 392. With y pointing
        // down this passes over the top of the palette and leaves its lower edge free.
        const double a = M_PI * (0.9 + i * 0.32);
        p.Circle(50 + 28 * std::cos(a), 50 + 28 * std::sin(a), 7);
        p.Paint(dots[i]);
    }
}
// An alias: it gives the scales a second name in the table, as the next two functions do for the
// chains and the laurel.
void Balance(Pen& p) { Scales(p); }
void Handcuff(Pen& p) { Chains(p); }
void Wreath(Pen& p) { Laurel(p); }
void Heart(Pen& p)
{
    p.Move(50, 88);
    p.Curve(10, 60, 6, 30, 26, 20);
    p.Curve(40, 14, 50, 26, 50, 32);
    p.Curve(50, 26, 60, 14, 74, 20);
    p.Curve(94, 30, 90, 60, 50, 88);
    p.Close();
    p.Paint(kRed);
}
void Gamepad(Pen& p)
{
    p.Move(22, 30);
    p.To(78, 30);
    p.Curve(96, 30, 100, 80, 84, 80);
    p.Curve(74, 80, 70, 66, 60, 66);
    p.To(40, 66);
    p.Curve(30, 66, 26, 80, 16, 80);
    p.Curve(0, 80, 4, 30, 22, 30);
    p.Close();
    p.Paint(kDark);
    p.Move(28, 40);
    p.To(28, 56);
    p.Move(20, 48);
    p.To(36, 48);
    p.Band(kSteel, 4);
    p.Circle(68, 44, 4);
    p.Circle(76, 52, 4);
    p.Paint(kRed);
}
void Play(Pen& p)
{
    p.Poly({30, 16, 84, 50, 30, 84});
    p.Paint(Hex("5DAA4A"));
}
void Colonies(Pen& p) { Flag(p); }
// Draws nothing but is still a known name, so a lookup of "none" succeeds and callers can tell an
// intended blank from a misspelt name.
void None(Pen&) {}

// Pairs a public name with its drawing function. The table below is the one place that links the
// two; a motif without a row here cannot be reached from outside this namespace.
struct Entry {
    const char* name;
    Motif draw;
};
// The order of the rows does not matter for lookups, as Table copies them into a sorted map.
// Several names may share one function: "food" and "wheat" both draw Wheat.
const Entry kMotifs[] = {
    {"anchor", Anchor},         {"anvil", Anvil},
    {"arena", Arena},           {"arrow-down", ArrowDown},
    {"arrow-left", ArrowLeft},  {"arrow-right", ArrowRight},
    {"arrow-up", ArrowUp},      {"ball", Ball},
    {"balance", Balance},       {"bank", Bank},
    {"barn", Barn},             {"bin", Bin},
    {"bird", Bird},             {"board", Board},
    {"book", Book},             {"bow", Bow},
    {"bulb", Bulb},             {"caduceus", Caduceus},
    {"camel", Camel},           {"cannon", Cannon},
    {"cards", Cards},           {"card-row", CardRow},
    {"castle", Castle},         {"chains", Chains},
    {"chat", Chat},             {"check", Check},
    {"chevron", Chevron},       {"church", Church},
    {"close", Close},           {"coal", Coal},
    {"coins", Coins},           {"colonies", Colonies},
    {"column", Column},         {"compass", Compass},
    {"computer", Computer},     {"corruption", Corruption},
    {"cow", Cow},               {"cross", MedicalCross},
    {"crossed-swords", CrossedSwords},
    {"crown", Crown},           {"culture", Culture},
    {"derrick", Derrick},       {"dice", Dice},
    {"discontent", Discontent}, {"dome", Dome},
    {"drop", Drop},             {"exclamation", Exclamation},
    {"exit", Exit},             {"eye", EyeOpen},
    {"eye-closed", EyeClosed},  {"face-outline", FaceOutline},
    {"factory", Factory},       {"film", Film},
    {"fist", Fist},             {"flag", Flag},
    {"flame", Flame},           {"food", Wheat},
    {"friends", Friends},       {"gamepad", Gamepad},
    {"garden", Garden},         {"gear", Gear},
    {"globe", Globe},           {"hammer", Hammer},
    {"hand", Hand},             {"hand-of-cards", HandOfCards},
    {"handcuff", Handcuff},     {"handshake", Handshake},
    {"happy", Happy},           {"heart", Heart},
    {"helmet", Helmet},         {"horse", Horse},
    {"hourglass", Hourglass},   {"house", House},
    {"infinity", Infinity},     {"info", Info},
    {"knight", Knight},         {"lab", Lab},
    {"laurel", Laurel},         {"lighthouse", Lighthouse},
    {"link", Link},             {"lock", Lock},
    {"log", Log},               {"map", MapMotif},
    {"mask", Mask},             {"masks", Masks},
    {"medal", Medal},           {"menu", MenuBars},
    {"minus", Minus},           {"moon", Moon},
    {"mortarboard", Mortarboard},
    {"mountain", Mountain},     {"newspaper", Newspaper},
    {"none", None},
    {"notes", Notes},           {"onion-dome", OnionDome},
    {"pagoda", Pagoda},         {"painting", Painting},
    {"palette", Palette},       {"pencil", Pencil},
    {"pickaxe", Pickaxe},       {"plane", Plane},
    {"play", Play},             {"plus", Plus},
    {"press", Press},           {"pyramid", Pyramid},
    {"question", Question},     {"quill", Quill},
    {"rank", Rank},             {"rat", Rat},
    {"ravaged", Ravaged},       {"redo", Redo},
    {"resource", Resource},     {"rifle", Rifle},
    {"road", Road},             {"robot", Robot},
    {"rocket", Rocket},         {"rope", Rope},
    {"sack", Sack},             {"satellite", Satellite},
    {"scales", Scales},         {"science", Science},
    {"screen", Screen},         {"scroll", Scroll},
    {"share", Share},           {"shield", Shield},
    {"shield-broken", ShieldBroken},
    {"ship", Ship},             {"skull", Skull},
    {"spear", Spear},           {"spinner", Spinner},
    {"star", StarMotif},        {"statue", Statue},
    {"steamship", Steamship},   {"stone", Stone},
    {"stone-circle", StoneCircle},
    {"strength", Strength},     {"sun", Sun},
    {"suppressed", Suppressed}, {"sword", Sword},
    {"sword-broken", SwordBroken},
    {"tank", Tank},             {"target", Target},
    {"temple", Temple},         {"tent", Tent},
    {"torch", Torch},           {"tractor", Tractor},
    {"train", Train},           {"tree", Tree},
    {"trophy", Trophy},         {"undo", Undo},
    {"unhappy", Unhappy},       {"user", User},
    {"user-female", UserFemale},
    {"very-happy", VeryHappy},  {"wall", Wall},
    {"war", War},               {"waves", Waves},
    {"wheat", Wheat},           {"worker", Worker},
    {"wreath", Wreath},
};

// Builds the lookup map from kMotifs on the first call and returns the same map afterwards. The
// language guarantees that a local static is set up once, even when several threads make the first
// call together.
const std::map<std::string, Motif>& Table()
{
    static const std::map<std::string, Motif> table = [] {
        std::map<std::string, Motif> t;
        // Assigning by key means that a name listed twice would silently keep the later row.
        for (const Entry& e : kMotifs) t[e.name] = e.draw;
        return t;
    }();
    return table;
}

// The common path behind both public drawing calls: finds the motif, maps its 100-unit box to the
// square of the given size at (x, y), and runs it with a fresh pen. The result tells whether the
// name is known, not whether cairo succeeded.
bool Draw(cairo_t* cr, const std::string& name, double x, double y, double size, bool mono, const Colour& colour)
{
    auto it = Table().find(name);
    // An unknown name leaves before the context is touched, so the caller can draw something else
    // in its place.
    if (it == Table().end()) return false;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // For x = 20, y = 30 and size 50, the box's centre (50, 50) lands at (45, 55). The size must
    // not be zero: cairo rejects such a scale and puts the context into an error state.
    cairo_scale(cr, size / 100, size / 100);
    // Saving the state does not save the path, so whatever the caller had begun would otherwise
    // become part of the motif's first shape. A path in progress is therefore lost by this call.
    cairo_new_path(cr);
    // The values fill the fields in the order they are declared, so reordering the first three
    // fields of Pen would break this line; ink keeps its default.
    Pen p{cr, mono, colour};
    it->second(p);
    // Clears a path that a motif laid but did not paint, as the restore would leave it in place
    // for the caller's next fill.
    cairo_new_path(cr);
    // Brings back the caller's transform, colour, line settings, dashes and clip, whatever the
    // motif changed.
    cairo_restore(cr);
    return true;
}

}  // namespace

bool DrawMotif(cairo_t* cr, const std::string& name, double x, double y, double size)
{
    // The empty colour is a placeholder: with mono false the pen does not read it.
    return Draw(cr, name, x, y, size, false, {});
}

bool DrawMotifMono(cairo_t* cr, const std::string& name, double x, double y, double size, const Colour& colour)
{
    // The given colour replaces the motif's own ones, outlines are left out, and thin inner lines
    // are dropped unless the motif marks them as bold.
    return Draw(cr, name, x, y, size, true, colour);
}

// Answers by the same table that Draw uses, so a name accepted here will also be found when it is
// drawn.
bool HasMotif(const std::string& name) { return Table().count(name) != 0; }

// Returns the names as a new list in alphabetical order, since the map is sorted by key. Aliases
// and "none" are included, so the list is longer than the number of different pictures.
std::vector<std::string> MotifNames()
{
    std::vector<std::string> names;
    for (const auto& [name, draw] : Table()) names.push_back(name);
    return names;
}

}  // namespace art
