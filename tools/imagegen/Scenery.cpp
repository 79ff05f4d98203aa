// Scenery: the players' landscapes (layered: sky, hills, foreground), the
// ground below them, skies, full-screen backgrounds, and the buildings that
// stand on the landscape (pictures, billboards with a copy per worker,
// wonders stage by stage).
#include <algorithm>
#include <cmath>

#include "tools/imagegen/Art.h"

namespace art {

namespace {

using namespace palette;

// Paints landscapes, grounds, skies, backdrops, buildings, the scoring panel and the pieces of the
// menu's scene. Whole-picture painters choose by keys of the spec such as style or piece, while
// layer painters choose by the layer's name. Sky, Clouds, Ridge and DrawBuilding are shared
// between them, and Tint brings a player's colour into the grass, or plain grass where the name is
// unknown. Random places come from the spec's seed, so a picture can be repeated. Distant things
// are painted first, and the path is cleared between shapes because the context keeps it after
// some fills.
Colour Tint(const Spec& s)
{
    bool known = false;
    const Colour c = Player(s.Get("colour"), &known);
    return known ? c : kGrass;
}

// --- landscapes -----------------------------------------------------------------------------------------

void Clouds(Canvas& c, uint32_t seed, double y0, double y1, double alpha)
{
    // One cloud for every 260 pixels of width, but at least three: 1920 pixels give 7.
    const int count = std::max(3, c.w / 260);
    for (int i = 0; i < count; ++i) {
        // Each cloud is placed within its own slot of the width, which spreads them evenly without
        // a visible grid. At 1300 pixels there are 5 slots, and cloud 2 with a roll of 0.5 lands
        // at 650.
        const double cx = c.w * (i + Unit(seed, uint32_t(i) * 3 + 1)) / count;
        const double cy = y0 + (y1 - y0) * Unit(seed, uint32_t(i) * 3 + 2);
        // Between 0.18 and 0.32 of the band's height for rolls from 0 to 1, so clouds grow with
        // the band they float in.
        const double r = (y1 - y0) * (0.18 + 0.14 * Unit(seed, uint32_t(i) * 3 + 3));
        Shadow(c,
               [&](cairo_t* k) {
                   // Five overlapping puffs in a row, the second and fourth raised, with radii of
                   // 0.7, 0.85, 1, 0.7 and 0.85 r. Passed to Shadow in white with a blur, they
                   // melt into one soft cloud.
                   for (int j = 0; j < 5; ++j) {
                       cairo_new_sub_path(k);
                       cairo_arc(k, cx + (j - 2) * r * 0.8, cy - (j % 2) * r * 0.35, r * (0.7 + 0.15 * (j % 3)), 0,
                                 2 * M_PI);
                   }
               },
               0, 0, r * 0.25, {1, 1, 1, alpha});
    }
}

void Sky(Canvas& c, const Spec& s, const std::string& mood)
{
    cairo_t* cr = c.cr;
    // The day colours also serve any mood not listed below.
    Colour top = kSky, bottom = kSkyLight;
    if (mood == "night") top = Hex("1C2440"), bottom = Hex("4A4A6A");
    if (mood == "war") top = Hex("5A3A36"), bottom = Hex("C8804A");
    if (mood == "dusk") top = Hex("4A5A8A"), bottom = Hex("F0C890");
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillVertical(cr, 0, c.h, top, bottom);
    cairo_new_path(cr);
    if (mood == "night") {
        // One star per 6000 pixels of area, so 1200 by 600 gives 120; they stay in the upper 80
        // per cent.
        for (int i = 0; i < c.w * c.h / 6000; ++i) {
            const double x = Unit(s.Seed(), uint32_t(i) * 2 + 1) * c.w, y = Unit(s.Seed(), uint32_t(i) * 2 + 2) * c.h * 0.8;
            // Without a new sub-path a line would join each star to the next, as they all collect
            // in one path for a single fill.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, 0.6 + Unit(s.Seed(), uint32_t(i) + 77) * 1.4, 0, 2 * M_PI);
        }
        Use(cr, WithAlpha(kPaperLight, 0.8));
        cairo_fill(cr);
        // Night leaves here, so it gets no clouds.
        return;
    }
    Clouds(c, s.Seed(), c.h * 0.2, c.h * 0.75, mood == "war" ? 0.25 : 0.55);
}

// A band of hills: transparent above its crest, grass below, with trees on top.
void HillBand(Canvas& c, const Spec& s, int band)
{
    cairo_t* cr = c.cr;
    const Colour tint = Tint(s);
    // Far bands paler and bluer, near ones deeper.
    const double depth = band == 5 ? 1.0 : (4 - std::clamp(band, 0, 4)) / 4.0;
    // depth runs from 0 for band 4, the farthest, to 1 for band 0; band 2 gets 0.5. Band 5 is the
    // foreground and replaces this colour on the next line.
    Colour grass = Mix(Mix(Hex("A9C48A"), Hex("5E8A3A"), depth), tint, 0.10);
    if (band == 5) grass = Mix(Hex("4E7232"), tint, 0.12);
    // Shifts the seed by band, so the bands of one landscape do not repeat the same crest and
    // trees.
    const uint32_t seed = s.Seed() + uint32_t(band) * 131;
    const double crest = c.h * (band == 5 ? 0.22 : 0.3), amplitude = c.h * (band == 5 ? 0.08 : 0.12);
    // The crest's y at a given x, shared by the fill, the lit brow and the trees so that they all
    // meet on one line. As y grows downwards, a higher noise value raises the hill: at a height of
    // 400, band 2 has its crest at 120 and its amplitude at 48, so a value of 0.75 gives 96.
    auto height = [&](double x) { return crest - amplitude * (Fractal(x / c.w * (band == 5 ? 4 : 3), band, seed, 3) - 0.5) * 2; };
    if (band == 4) {
        // The farthest hills carry the sky's foot down to their crest: nothing shows through.
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        Use(cr, kSkyLight);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 0, c.h);
    for (int x = 0; x <= c.w; x += 8) cairo_line_to(cr, x, height(x));
    cairo_line_to(cr, c.w, c.h);
    cairo_close_path(cr);
    // The gradient starts at the highest level the crest is meant to reach, so its shading does
    // not depend on the random line.
    FillVertical(cr, crest - amplitude, c.h, Lighter(grass, 0.18), Darker(grass, 0.18));
    cairo_new_path(cr);
    Grain(c, 0, 0, c.w, c.h, 40, 0.07, seed);
    // The lit brow of the hill.
    cairo_move_to(cr, 0, height(0));
    // Traces the crest again as an open path, since the stroke must not run down the sides or
    // along the bottom.
    for (int x = 0; x <= c.w; x += 8) cairo_line_to(cr, x, height(x));
    Use(cr, WithAlpha(Lighter(grass, 0.45), 0.8));
    cairo_set_line_width(cr, std::max(2.0, c.h * 0.012));
    cairo_stroke(cr);
    // Trees and bushes along the crest, fewer where buildings stand.
    const int trees = c.w / 90;
    // One slot per 90 pixels, and none at all on a canvas narrower than that.
    for (int i = 0; i < trees; ++i) {
        // Leaves a slot empty on a roll below 0.55, so a bit under half of them get a tree.
        if (Unit(seed, uint32_t(i) + 500) < 0.55) continue;
        // The offsets 500, 600 and 700 keep the rolls for presence, place and size apart as long
        // as there are at most 100 slots; beyond that they would start to overlap.
        const double x = c.w * (i + Unit(seed, uint32_t(i) + 600)) / trees;
        // Set slightly below the crest, so the trunk is rooted in the hill even on a slope.
        const double y = height(x) + c.h * 0.02;
        const double r = c.h * (0.03 + 0.03 * Unit(seed, uint32_t(i) + 700)) * (band == 5 ? 1.6 : 1.0);
        const Colour leaf = Mix(Darker(grass, 0.25), tint, 0.08);
        cairo_rectangle(cr, x - r * 0.15, y - r * 0.4, r * 0.3, r * 1.0);
        Use(cr, Hex("5A3E22"));
        cairo_fill(cr);
        for (int k = 0; k < 3; ++k) {
            cairo_new_sub_path(cr);
            // Three round crowns side by side. The comparison counts as 0 or 1, so only the middle
            // one is raised, from 0.8 to 1.25 r.
            cairo_arc(cr, x + (k - 1) * r * 0.55, y - r * (0.8 + (k == 1) * 0.45), r * 0.7, 0, 2 * M_PI);
        }
        FillVertical(cr, y - r * 2, y, Lighter(leaf, 0.2), Darker(leaf, 0.15));
        cairo_new_path(cr);
    }
}

// The layer's name selects the painter. A name that fits none of the tests paints nothing and
// leaves the canvas as it is.
void LandscapeLayer(Canvas& c, const Spec& s, const std::string& layer)
{
    // Must come before the digits test, which "6" would pass as well and be drawn as a hill.
    if (layer == "6") return Sky(c, s, "day");
    // The test for an empty name is needed because all_of is true for an empty range, and atoi
    // would then give band 0.
    if (!layer.empty() && std::all_of(layer.begin(), layer.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return HillBand(c, s, std::atoi(layer.c_str()));
    if (layer.rfind("shadow", 0) == 0) {
        Shadow(c, [&](cairo_t* k) {
            // cairo stores path points already transformed, so the ellipse survives the restore
            // while the scale does not reach what is done with the path afterwards.
            cairo_save(k);
            cairo_translate(k, c.w / 2.0, c.h / 2.0);
            cairo_scale(k, c.w * 0.4, c.h * 0.32);
            cairo_arc(k, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(k);
        }, 0, 0, std::min(c.w, c.h) * 0.18, {0.1, 0.07, 0.03, 0.45});
    }
}

// The ground under a landscape: a meadow in the player's shade.
void Ground(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const Colour tint = Tint(s);
    const Colour top = Mix(Hex("5E8A3A"), tint, 0.12), bottom = Mix(Hex("3E5E28"), tint, 0.15);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillVertical(cr, 0, c.h, top, bottom);
    cairo_new_path(cr);
    Grain(c, 0, 0, c.w, c.h, 60, 0.10, s.Seed());
    // A fine grain over the coarse one, with its own seed so that the two patterns do not
    // coincide.
    Grain(c, 0, 0, c.w, c.h, 9, 0.05, s.Seed() + 1);
    // fade= and fadetop=: the parts of the width and height over which the
    // left and top edges melt into what lies behind, for a ground laid over
    // a landscape at a place the zoom moves (no edge shows as a strip).
    const double fades[2] = {s.Num("fade", 0), s.Num("fadetop", 0)};
    for (int i = 0; i < 2; ++i) {
        // Zero, the default, leaves that edge hard; it also avoids a gradient of no length.
        if (fades[i] <= 0) continue;
        // With fade=0.25 and a width of 800, the left edge fades in over 200 pixels. Beyond that
        // the gradient keeps its last stop, so the rest stays opaque.
        const double length = (i == 0 ? c.w : c.h) * fades[i];
        cairo_pattern_t* p = i == 0 ? cairo_pattern_create_linear(0, 0, length, 0)
                                    : cairo_pattern_create_linear(0, 0, 0, length);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 1);
        // Multiplies what is already painted by the gradient's alpha, so only the stops' alpha
        // counts, not their colour. It has to follow the grass and the grain, and where both fades
        // meet in the corner they multiply.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        // The operator stays on the context; left as it was, the next paint would erase instead of
        // cover.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        // The context holds its own reference to the source, so the pattern can be released here.
        cairo_pattern_destroy(p);
    }
}

// Fits Sky to the two-argument form used for whole pictures and takes the mood from the spec; a
// landscape's sky layer always asks for day.
void SkyKind(Canvas& c, const Spec& s) { Sky(c, s, s.Get("mood", "day")); }

// --- backgrounds ---------------------------------------------------------------------------------------

void Ridge(cairo_t* cr, double w, double h, double top, double bottom, uint32_t seed, double roughness);

// A full-screen backdrop: the main menu's, the table's, the loading screen's, or a plain one.
void Backdrop(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const std::string style = s.Get("style", "landscape");
    if (style == "landscape" || style == "menu" || style == "loading") {
        // Only the menu gets dusk; the other two styles share the day sky.
        Sky(c, s, style == "menu" ? "dusk" : "day");
        // Hills receding to the horizon.
        for (int band = 0; band < 4; ++band) {
            // Band 0 is the farthest, with its crest around 0.52 of the height; each nearer band
            // sits 0.1 lower and covers the foot of the one before.
            const double crest = c.h * (0.52 + band * 0.1);
            const Colour grass = Mix(Hex("A9B8A0"), Hex("3E5E28"), band / 3.0);
            cairo_move_to(cr, 0, c.h);
            // The step must be at least 1: on a canvas under 200 pixels wide the division gives 0
            // and the loop would never end.
            for (int x = 0; x <= c.w; x += std::max(1, c.w / 200)) {
                const double n = Fractal(x / double(c.w) * 3, band * 7.3, s.Seed() + uint32_t(band), 3);
                cairo_line_to(cr, x, crest - c.h * 0.08 * (n - 0.5) * 2);
            }
            cairo_line_to(cr, c.w, c.h);
            cairo_close_path(cr);
            Use(cr, grass);
            cairo_fill(cr);
        }
        Grain(c, 0, 0, c.w, c.h, std::max(8.0, c.w / 30.0), 0.05, s.Seed());
        if (style != "landscape") {
            // A vignette that keeps the middle calm for the menus.
            cairo_rectangle(cr, 0, 0, c.w, c.h);
            // Fully clear up to 0.3 of the shorter side, then darker outwards. At 1920 by 1080 the
            // ramp runs from 324 to 1440 pixels, and as the corners are about 1101 from the
            // middle, they reach an alpha of about 0.38, not 0.55.
            cairo_pattern_t* p = cairo_pattern_create_radial(c.w / 2.0, c.h / 2.0, std::min(c.w, c.h) * 0.3, c.w / 2.0,
                                                             c.h / 2.0, std::max(c.w, c.h) * 0.75);
            cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.03, 0.02, 0.55);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        return;
    }
    if (style == "vignette") {
        // A challenge's picture: a sky of its mood over dark hills with the
        // silhouette of its motif; the lower part stays dark, as the
        // challenge's name is written over it in white, and the picture may
        // be stretched wide.
        const std::string mood = s.Get("mood", "dusk");
        Colour top = Hex("2E3E62"), glow = Hex("E0A070");
        if (mood == "night") top = Hex("141C34"), glow = Hex("5A6E9A");
        if (mood == "war") top = Hex("3A2222"), glow = Hex("C8603A");
        if (mood == "dim") top = Hex("2A2A2E"), glow = Hex("6A6660");
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        // The glow is reached at 0.6 of the height, the lower level of the far ridge, so the
        // brightest sky lies right behind the hills.
        FillVertical(cr, 0, c.h * 0.6, top, glow);
        cairo_new_path(cr);
        Ridge(cr, c.w, c.h, c.h * 0.42, c.h * 0.6, s.Seed(), 3);
        FillVertical(cr, c.h * 0.42, c.h, Mix(top, Hex("3A4A3A"), 0.5), Hex("1C2418"));
        cairo_new_path(cr);
        if (s.Has("motif")) {
            // Drawn between the two ridges, so it stands in front of the far one, and the near one
            // can cover its foot at 0.56 of the height. Its middle is at 0.62 of the width.
            const double size = c.h * 0.42;
            DrawMotifMono(cr, s.Get("motif"), c.w * 0.62 - size / 2, c.h * 0.56 - size, size, Hex("161C14"));
        }
        // Another seed and more roughness, so the near ridge does not copy the far one's outline.
        Ridge(cr, c.w, c.h, c.h * 0.55, c.h * 0.66, s.Seed() + 3, 5);
        FillVertical(cr, c.h * 0.55, c.h, Hex("1E2A1C"), Hex("0E140E"));
        cairo_new_path(cr);
        Grain(c, 0, 0, c.w, c.h, 12, 0.05, s.Seed());
        return;
    }
    // "wood", "dark", "paper": a plain surface.
    const Colour face = style == "paper" ? kPaper : style == "dark" ? kWoodDeep : kWood;
    // Every style not handled above ends here, and one that is neither "paper" nor "dark" is drawn
    // as wood.
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillVertical(cr, 0, c.h, Lighter(face, 0.08), Darker(face, 0.12));
    cairo_new_path(cr);
    if (style == "paper") Grain(c, 0, 0, c.w, c.h, std::max(6.0, c.w / 16.0), 0.06, s.Seed());
    else WoodGrain(c, 0, 0, c.w, c.h, 0.14, s.Seed());
    if (s.Has("motif")) {
        const double size = std::min(c.w, c.h) * 0.6;
        DrawMotifMono(cr, s.Get("motif"), (c.w - size) / 2, (c.h - size) / 2, size,
                      WithAlpha(style == "paper" ? kPaperShade : kWoodLight, 0.35));
    }
}

// --- buildings ------------------------------------------------------------------------------------------

struct Materials {
    // OfAge fills these by position, so their order has to match its brace lists.
    Colour wall, roof, trim;
};

// The default serves age 3 and every other number, negative ones included. DrawBuilding clamps
// first, so there an age of -1 becomes 0, wood and thatch.
Materials OfAge(int age)
{
    switch (age) {
        case 0: return {Hex("C9A87A"), Hex("B8934E"), Hex("7A5230")};  // wood and thatch
        case 1: return {Hex("D8CCB4"), Hex("9E4A34"), Hex("6E6458")};  // stone and tile
        case 2: return {Hex("B8644A"), Hex("4E4A52"), Hex("E8DCC4")};  // brick and slate
        default: return {Hex("C8CCD0"), Hex("3E5A78"), Hex("6E7A84")};  // concrete and steel
    }
}

// Built once, on the first call, and handed out by reference. A kind missing here still gets
// drawn, with DrawBuilding's "house" motif.
const std::map<std::string, std::string>& KindMotifs()
{
    static const std::map<std::string, std::string> motifs = {
        {"farm", "wheat"},        {"mine", "pickaxe"},     {"lab", "lab"},          {"temple", "temple"},
        {"library", "book"},      {"theater", "masks"},    {"arena", "arena"},      {"infantry", "helmet"},
        {"cavalry", "horse"},     {"artillery", "cannon"}, {"airforces", "plane"},  {"colonization", "ship"},
        {"civil", "scales"},      {"military", "crossed-swords"}, {"construction", "hammer"},
        {"government", "crown"},  {"wonder", "star"},      {"wonder_unfinished", "hammer"},
        {"wonder_crumbled", "stone"}, {"colonies", "flag"}, {"tactic", "tent"},     {"pact", "handshake"},
        {"leader", "laurel"},     {"void", "house"}};
    return motifs;
}

// A building of a kind and an age standing in the box, its foot on the box's bottom.
void DrawBuilding(cairo_t* cr, const std::string& kind, int age, double x, double y, double w, double h,
                  uint32_t seed, const std::string& ownMotif = "")
{
    const Materials m = OfAge(std::clamp(age, 0, 3));
    const double line = std::max(1.0, w * 0.012);
    // Finishes one part of a building: it shades the path between its own top and bottom, so each
    // part is lit separately, then strokes it and thereby clears it. The path must hold just that
    // one part.
    auto outline = [&](const Colour& fill) {
        double x0, y0, x1, y1;
        cairo_path_extents(cr, &x0, &y0, &x1, &y1);
        FillVertical(cr, y0, y1, Lighter(fill, 0.15), Darker(fill, 0.12));
        Use(cr, kInk);
        cairo_set_line_width(cr, line);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    };
    // The caller's motif wins, then the kind's, then "house". The count test comes first because
    // at() throws for a missing key.
    const std::string motif = !ownMotif.empty() ? ownMotif : KindMotifs().count(kind) ? KindMotifs().at(kind) : "house";
    // Without a motif of its own a wonder is not drawn as a monument: "wonder" then falls through
    // to the columned building and "wonder_crumbled" to the house.
    if ((kind == "wonder" || kind == "wonder_crumbled") && !ownMotif.empty()) {
        // A monument: the wonder's own shape on a plinth, in ruins when crumbled.
        cairo_rectangle(cr, x + w * 0.1, y + h * 0.84, w * 0.8, h * 0.1);
        outline(Lighter(m.wall, 0.2));
        if (kind == "wonder_crumbled") {
            cairo_save(cr);
            // Only what lies below 0.45 of the height is kept, so the monument looks broken off at
            // the top.
            cairo_rectangle(cr, x, y + h * 0.45, w, h);
            cairo_clip(cr);
            // The group lets the whole motif fade at once; drawn straight with a transparent
            // colour, its overlapping parts would show through each other.
            cairo_push_group(cr);
            DrawMotif(cr, motif, x + w * 0.12, y + h * 0.1, w * 0.76);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.75);
            // Lifts the clip, so the fallen stones are drawn without it.
            cairo_restore(cr);
            DrawMotif(cr, "stone", x + w * 0.1, y + h * 0.68, w * 0.22);
            DrawMotif(cr, "stone", x + w * 0.66, y + h * 0.7, w * 0.2);
        } else {
            DrawMotif(cr, motif, x + w * 0.12, y + h * 0.08, w * 0.76);
        }
        return;
    }
    const bool unit = kind == "infantry" || kind == "cavalry" || kind == "artillery" || kind == "airforces";
    if (unit || kind == "tactic" || kind == "pact" || kind == "leader") {
        // A figure on a grassy mound with a pennant in the age's colour.
        cairo_save(cr);
        cairo_translate(cr, x + w / 2, y + h * 0.92);
        cairo_scale(cr, w * 0.48, h * 0.1);
        // From pi to two pi is the upper half of the circle, as y points down. The path is closed
        // after the restore, which gives the mound its flat foot.
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(cr);
        cairo_close_path(cr);
        outline(Hex("6E9A4A"));
        cairo_move_to(cr, x + w * 0.8, y + h * 0.9);
        cairo_line_to(cr, x + w * 0.8, y + h * 0.15);
        Use(cr, kInk);
        cairo_set_line_width(cr, line * 1.5);
        cairo_stroke(cr);
        Polygon(cr, {x + w * 0.8, y + h * 0.15, x + w * 0.98, y + h * 0.21, x + w * 0.8, y + h * 0.27});
        outline(m.roof);
        // Ends at 0.78 of the width, just short of the pennant's pole at 0.8.
        DrawMotif(cr, motif, x + w * 0.08, y + h * 0.22, w * 0.7);
        return;
    }
    const double foot = y + h * 0.95;
    // All the buildings below hang on this body: it stands on foot, is centred, and has its top at
    // 0.53 of the box's height, which leaves room above for roof and sign.
    const double bw = w * 0.78, bh = h * 0.42, bx = x + (w - bw) / 2, by = foot - bh;
    // Ground patch.
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, foot);
    cairo_scale(cr, w * 0.5, h * 0.06);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    Use(cr, WithAlpha(Hex("4E6E32"), 0.8));
    cairo_fill(cr);
    if (kind == "temple" || kind == "government" || kind == "civil" || kind == "wonder" || kind == "library") {
        // Columns under a pediment.
        cairo_rectangle(cr, bx - w * 0.04, foot - h * 0.06, bw + w * 0.08, h * 0.06);
        outline(m.trim);
        cairo_rectangle(cr, bx, by, bw, bh - h * 0.06);
        outline(Lighter(m.wall, 0.2));
        for (int i = 0; i < 5; ++i) {
            // Columns and gaps are each 0.1 of the body's width. The first starts at 0.05 and the
            // fifth ends at 0.95, so both margins are equal.
            cairo_rectangle(cr, bx + bw * (0.05 + i * 0.2), by + bh * 0.08, bw * 0.1, bh * 0.78);
            outline(Lighter(m.wall, 0.35));
        }
        Polygon(cr, {bx - w * 0.06, by, x + w / 2, by - h * 0.24, bx + bw + w * 0.06, by});
        outline(kind == "government" ? kGold : m.roof);
    } else if (kind == "arena") {
        cairo_save(cr);
        cairo_translate(cr, x + w / 2, foot - bh * 0.5);
        cairo_scale(cr, bw * 0.55, bh * 0.62);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        outline(m.wall);
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 6; ++i) {
                // Two rows of six arches: across they run from 0.08 to 0.91 of the body, and down
                // from 0.15 to 0.41 and from 0.53 to 0.79.
                const double ax = bx + bw * (0.08 + i * 0.15), ay = by + bh * (0.15 + row * 0.38);
                RoundRect(cr, ax, ay, bw * 0.08, bh * 0.26, bw * 0.04);
                Use(cr, Darker(m.wall, 0.5));
                cairo_fill(cr);
            }
    } else if (kind == "mine") {
        // The mine is a rough mound with two peaks. The entrance and its beam are painted
        // afterwards, on top of it.
        Polygon(cr, {bx, foot, x + w * 0.35, by - h * 0.15, x + w * 0.62, by - h * 0.05, bx + bw, foot});
        outline(Hex("8A7A68"));
        cairo_move_to(cr, x + w * 0.36, foot);
        cairo_line_to(cr, x + w * 0.36, foot - bh * 0.55);
        cairo_curve_to(cr, x + w * 0.36, foot - bh * 0.85, x + w * 0.64, foot - bh * 0.85, x + w * 0.64, foot - bh * 0.55);
        cairo_line_to(cr, x + w * 0.64, foot);
        cairo_close_path(cr);
        outline(kWoodDeep);
        // The beam juts out 0.03 of the width on either side of the entrance.
        cairo_rectangle(cr, x + w * 0.33, foot - bh * 0.62, w * 0.34, bh * 0.08);
        outline(m.trim);
    } else {
        // A house with a pitched roof; workshops, labs and theatres differ in their sign and chimney.
        cairo_rectangle(cr, bx, by, bw, bh);
        outline(m.wall);
        Polygon(cr, {bx - w * 0.05, by + h * 0.01, x + w / 2, by - h * 0.26, bx + bw + w * 0.05, by + h * 0.01});
        outline(m.roof);
        if (kind == "lab" || kind == "construction" || age >= 2) {
            // Painted after the roof with its foot 0.06 of the height above the eaves, which lies
            // within the roof's slope, so the chimney seems to grow out of it.
            cairo_rectangle(cr, bx + bw * 0.72, by - h * 0.22, bw * 0.1, h * 0.16);
            outline(m.trim);
        }
        RoundRect(cr, x + w / 2 - bw * 0.11, foot - bh * 0.55, bw * 0.22, bh * 0.55, bw * 0.05);
        outline(kWoodDark);
        for (int side = -1; side <= 1; side += 2) {
            // side mirrors the window to either side of the door.
            cairo_rectangle(cr, x + w / 2 + side * bw * 0.3 - bw * 0.08, by + bh * 0.22, bw * 0.16, bh * 0.22);
            outline(Hex("E8D68A"));
        }
    }
    // The sign with the kind's motif.
    const double sign = w * 0.3;
    // The sign sits on top of the roof and grows with the width, while the roof follows the
    // height, so the box's proportions decide whether it fits. In a box of 100 by 100, by is 53
    // and sy is 2; the disc around 17 with a radius of 16.5 then starts at 0.5, just inside the
    // top.
    const double sx = x + w / 2 - sign / 2, sy = by - h * 0.24 - sign * 0.9;
    cairo_new_sub_path(cr);
    cairo_arc(cr, sx + sign / 2, sy + sign / 2, sign * 0.55, 0, 2 * M_PI);
    FillRadial(cr, sx + sign * 0.4, sy + sign * 0.35, sign * 0.7, kPaperLight, kPaperShade);
    Use(cr, kGoldDark);
    cairo_set_line_width(cr, line * 1.4);
    cairo_stroke(cr);
    DrawMotif(cr, motif, sx + sign * 0.1, sy + sign * 0.1, sign * 0.8);
    (void)seed;
}

// The fraction is cut off, so 2.7 counts as 2. Without the key a building is of age 1, stone and
// tile; the range is limited later, in DrawBuilding.
int AgeOf(const Spec& s) { return int(s.Num("age", 1)); }

// A building's picture and its soft shadow (a layered document), or as one picture.
void PictureLayer(Canvas& c, const Spec& s, const std::string& layer)
{
    // A shadow layer is the same soft ellipse as a landscape's, so it is left to that painter.
    if (layer.rfind("shadow", 0) == 0) return LandscapeLayer(c, s, layer);
    const std::string kind = s.Get("building", s.Stem());
    // Passes no motif, so the sign comes from the kind alone, unlike in BuildingPicture.
    DrawBuilding(c.cr, kind, AgeOf(s), 0, 0, c.w, c.h, s.Seed());
}

void BuildingPicture(Canvas& c, const Spec& s)
{
    // Keeps a margin of 4 per cent at the sides and 2 per cent above and below. The motif key is
    // what turns a wonder into its monument.
    DrawBuilding(c.cr, s.Get("building", s.Stem()), AgeOf(s), c.w * 0.04, c.h * 0.02, c.w * 0.92, c.h * 0.96, s.Seed(),
                 s.Get("motif"));
}

// A billboard: a plot ("img", "..._img") and a copy of the building per worker ("farm_1" ...).
void BillboardLayer(Canvas& c, const Spec& s, const std::string& layer)
{
    cairo_t* cr = c.cr;
    const std::string kind = s.Get("building", "farm");
    // The size test guards the subtraction: for a shorter name it would wrap round to a huge
    // position and compare would throw.
    if (layer == "img" || (layer.size() > 4 && layer.compare(layer.size() - 4, 4, "_img") == 0)) {
        // The plot: a field for farms and colonies, paving for the rest.
        const bool field = kind == "farm" || kind == "colonies";
        cairo_save(cr);
        cairo_translate(cr, c.w / 2.0, c.h * 0.74);
        cairo_scale(cr, c.w * 0.48, c.h * 0.22);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        Use(cr, field ? Hex("B89A4A") : Hex("A89A86"));
        cairo_fill(cr);
        if (field)
            for (int i = -4; i <= 4; ++i) {
                // Nine furrows, 0.09 of the width apart at the back and 0.11 at the front, which
                // makes the field seem to lie flat.
                cairo_move_to(cr, c.w / 2.0 + i * c.w * 0.09, c.h * 0.56);
                cairo_line_to(cr, c.w / 2.0 + i * c.w * 0.11, c.h * 0.92);
            }
        // Paving has no furrows, and the fill has used up the ellipse, so the stroke then finds an
        // empty path and draws nothing.
        Use(cr, WithAlpha(kWoodDark, 0.35));
        cairo_set_line_width(cr, c.w * 0.008);
        cairo_stroke(cr);
        return;
    }
    if (layer.rfind("stage", 0) == 0) {
        // A wonder built to a stage: the monument rises with each stage.
        int stage = std::atoi(layer.c_str() + layer.find('_') + 1);
        // The stage was read from behind the first underscore, so "stage_2" gives 2. Without an
        // underscore npos + 1 wraps to 0, and atoi reads the name from its first letter and gives
        // 0.
        const int stages = int(s.Num("stages", 3));
        // Dividing as double keeps the fraction, 2 of 3 being 0.67. With no stages the wonder
        // counts as finished, which also avoids a division by zero.
        const double share = stages > 0 ? double(stage) / stages : 1;
        const std::string motif = s.Get("motif", "pyramid");
        const double size = c.w * 0.7;
        const double x = (c.w - size) / 2, y = c.h * 0.86 - size;
        cairo_save(cr);
        // Lets only the lowest share of the monument through. On a canvas of 100 by 100 the motif
        // spans 16 to 86, so at stage 2 of 3 it shows from about 39 down; at stage 0 the clip
        // starts at its foot.
        cairo_rectangle(cr, 0, y + size * (1 - share), c.w, c.h);
        cairo_clip(cr);
        DrawMotif(cr, motif, x, y, size);
        cairo_restore(cr);
        if (share < 1) {
            // Scaffolding where it is still to be built.
            for (int i = 0; i < 4; ++i) {
                const double sx = x + size * (0.1 + i * 0.27);
                cairo_move_to(cr, sx, c.h * 0.86);
                // The posts rise 0.12 of the motif's size above the part already built, so the
                // scaffolding grows with the stage.
                cairo_line_to(cr, sx, y + size * (1 - share) - size * 0.12);
            }
            for (int j = 1; j <= 3; ++j) {
                const double sy = c.h * 0.86 - j * size * 0.22;
                // Stops at the first plank above the posts' tops. At stage 1 of 3 the tops are
                // about 0.45 of the size above the foot, so the planks at 0.22 and 0.44 are drawn
                // and the one at 0.66 is not.
                if (sy < y + size * (1 - share) - size * 0.12) break;
                cairo_move_to(cr, x + size * 0.08, sy);
                cairo_line_to(cr, x + size * 0.92, sy);
            }
            Use(cr, Hex("8C5E37"));
            cairo_set_line_width(cr, c.w * 0.012);
            cairo_stroke(cr);
        }
        return;
    }
    if (layer.rfind("colony", 0) == 0 || layer.rfind("island", 0) == 0) {
        DrawMotif(cr, "flag", c.w * 0.15, c.h * 0.05, c.w * 0.7);
        return;
    }
    // Any layer name not caught above is taken for a worker's copy and shows the whole building.
    DrawBuilding(cr, kind, AgeOf(s), 0, 0, c.w, c.h, s.Seed() + Hash(layer));
}

// --- the final scoring panel ----------------------------------------------------------------------------

void ScoringLayer(Canvas& c, const Spec& s, const std::string& layer)
{
    cairo_t* cr = c.cr;
    if (layer == "base") {
        // The inset of 2 is half the stroke's width of 4, so the border ends exactly at the canvas
        // edge.
        RoundRect(cr, 2, 2, c.w - 4, c.h - 4, c.h * 0.12);
        FillVertical(cr, 0, c.h, kPaperLight, kPaper);
        Stroke(cr, kWoodLight, 4);
        cairo_new_path(cr);
        return;
    }
    if (layer == "circle") {
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.w / 2.0, c.h / 2.0, std::min(c.w, c.h) * 0.46, 0, 2 * M_PI);
        FillRadial(cr, c.w * 0.4, c.h * 0.35, c.w * 0.6, kGoldLight, kGoldDark);
        cairo_new_path(cr);
        cairo_new_sub_path(cr);
        // The paper disc covers the gold one except for its outermost part, which leaves a ring
        // 0.08 of the shorter side wide.
        cairo_arc(cr, c.w / 2.0, c.h / 2.0, std::min(c.w, c.h) * 0.38, 0, 2 * M_PI);
        Use(cr, kPaperLight);
        cairo_fill(cr);
        return;
    }
    if (layer.rfind("avatar", 0) == 0) {
        RoundRect(cr, 2, 2, c.w - 4, c.h - 4, c.w * 0.12);
        Use(cr, WithAlpha(kPaperShade, 0.7));
        cairo_fill_preserve(cr);
        Stroke(cr, kGold, 3);
        cairo_new_path(cr);
        return;
    }
    // A strip in a player's colour.
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    // The layer's name is itself the colour's name. Every name not caught above comes here, and
    // for an unknown one the strip takes whatever Player returns.
    const Colour colour = Player(layer);
    FillVertical(cr, 0, c.h, Lighter(colour, 0.2), Darker(colour, 0.2));
    cairo_new_path(cr);
    (void)s;
}

// --- the main menu's landscape ----------------------------------------------------------------------------

// A ridge line across the picture: fractal heights between two levels.
void Ridge(cairo_t* cr, double w, double h, double top, double bottom, uint32_t seed, double roughness)
{
    // Builds a closed shape from the ridge down to h and leaves it on the path unpainted. The
    // caller fills it and then clears the path, or the next shape would be joined to it. h may be
    // less than the canvas, which gives the shape a flat foot higher up.
    cairo_move_to(cr, 0, h);
    // Always 161 points, whatever the width, so the ridge keeps its outline at every size.
    for (int i = 0; i <= 160; ++i) {
        const double x = w * i / 160;
        const double n = Fractal(x / w * roughness, 0.3, seed, 4);
        // A noise value of 1 reaches top and 0 falls to bottom; between 100 and 200 a value of
        // 0.25 gives 175.
        cairo_line_to(cr, x, top + (bottom - top) * (1 - n));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
}

// The pieces of the menu's landscape at dusk, over its night-blue sky: far
// mountains with a castle, the shore, an island, a tower, a bird.
void ScenePiece(Canvas& c, const Spec& s)
{
    cairo_t* cr = c.cr;
    const std::string piece = s.Get("piece", "mountains");
    const double w = c.w, h = c.h;
    const uint32_t seed = s.Seed();
    if (piece == "panorama") {
        // The menu's whole distance at dusk: a sky from the night-blue of the
        // menu's ground to a warm glow, far mountains, and a near ridge that
        // carries the tree and the house the menu places on it (their feet at
        // 74% across, 46% down and 33% across, 64% down). Below the horizon
        // lies the lake, darkening into the menu's own colour.
        const Colour ground = Hex("1D2A3A");
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
        // The stops at 0.72 and 0.74 lie so close together that the warm glow breaks off at the
        // horizon instead of blending into the tone below.
        const std::pair<double, Colour> stops[] = {{0, ground},           {0.25, Hex("33466A")}, {0.5, Hex("7A6C8A")},
                                                   {0.66, Hex("E0A070")}, {0.72, Hex("F2C890")}, {0.74, Hex("5A6A80")},
                                                   {1, ground}};
        for (const auto& [at, col] : stops) cairo_pattern_add_color_stop_rgb(sky, at, col.r, col.g, col.b);
        cairo_set_source(cr, sky);
        cairo_fill(cr);
        cairo_pattern_destroy(sky);
        Clouds(c, seed, h * 0.12, h * 0.45, 0.25);
        // The glow of the setting sun behind the mountains.
        cairo_arc(cr, w * 0.44, h * 0.7, h * 0.35, 0, 2 * M_PI);
        // The gradient's radius equals the circle's and its alpha ends at 0, so the glow has no
        // visible rim.
        cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.44, h * 0.7, 0, w * 0.44, h * 0.7, h * 0.35);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.86, 0.6, 0.55);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.86, 0.6, 0);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        // Comes after the glow and covers its lower part, which puts the sun behind the mountains.
        Ridge(cr, w, h, h * 0.40, h * 0.66, seed, 3);
        FillVertical(cr, h * 0.4, h * 0.74, Hex("6A6E92"), Hex("4A5070"));
        cairo_new_path(cr);
        // The near ridge through the tree's and the house's feet.
        cairo_move_to(cr, 0, h);
        for (int i = 0; i <= 200; ++i) {
            const double fx = double(i) / 200;
            // Three straight pieces: from 0.70 at the left edge to 0.636 at 0.334 across, up to
            // 0.465 at 0.74, and down to 0.62 at the right edge. Halfway along the middle piece,
            // at 0.537, it gives 0.5505. To move a foot, change its numbers in both pieces that
            // meet there, or the ridge gets a step.
            const double base = fx < 0.334   ? 0.70 - (0.70 - 0.636) * fx / 0.334
                                : fx < 0.74 ? 0.636 - (0.636 - 0.465) * (fx - 0.334) / (0.74 - 0.334)
                                            : 0.465 + (0.62 - 0.465) * (fx - 0.74) / 0.26;
            // Centred on zero, so the ridge strays by at most about 0.006 of the height, 6 pixels
            // in 1000, and the feet stay on it.
            const double n = Fractal(fx * 9, 4.2, seed + 9, 3) - 0.5;
            cairo_line_to(cr, w * fx, h * (base + 0.012 * n));
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        FillVertical(cr, h * 0.46, h * 0.8, Hex("3E5A46"), Hex("223428"));
        cairo_new_path(cr);
        // A castle on the far mountains, its windows lit.
        const double cx = w * 0.58, base = h * 0.58, size = h * 0.2;
        DrawMotifMono(cr, "castle", cx - size / 2, base - size, size, Hex("3A3E58"));
        // Places the windows relative to the castle's middle and size, so they move along with it;
        // the three share one fill.
        for (int i = 0; i < 3; ++i)
            cairo_rectangle(cr, cx - size * 0.12 + i * size * 0.1, base - size * 0.6, size * 0.035, size * 0.05);
        Use(cr, Hex("F2C66A"));
        cairo_fill(cr);
        Grain(c, 0, 0, w, h, 16, 0.04, seed);
        return;
    }
    if (piece == "lake") {
        // The far shore with its trees, the lake below it darkening into the
        // menu's own colour at the bottom edge.
        const Colour ground = Hex("1D2A3A");
        // Nothing is painted above the water except the shore further down, so the top of the
        // picture stays transparent.
        cairo_rectangle(cr, 0, h * 0.22, w, h * 0.78);
        cairo_pattern_t* water = cairo_pattern_create_linear(0, h * 0.22, 0, h);
        cairo_pattern_add_color_stop_rgba(water, 0, 0.35, 0.42, 0.52, 1);
        cairo_pattern_add_color_stop_rgba(water, 0.35, 0.22, 0.3, 0.4, 1);
        cairo_pattern_add_color_stop_rgb(water, 1, ground.r, ground.g, ground.b);
        cairo_set_source(cr, water);
        cairo_fill(cr);
        cairo_pattern_destroy(water);
        // Glints of the sky on the water.
        for (int i = 0; i < 60; ++i) {
            // Every glint uses three rolls of its own, for x, y and length; at a width of 1000
            // they are 10 to 40 pixels long.
            const double x = Unit(seed, uint32_t(i) * 3 + 1) * w, y = h * (0.3 + 0.5 * Unit(seed, uint32_t(i) * 3 + 2));
            cairo_rectangle(cr, x, y, w * (0.01 + 0.03 * Unit(seed, uint32_t(i) * 3 + 3)), std::max(1.0, h * 0.008));
        }
        // All glints are filled as one path, so where they overlap the faint colour is not laid on
        // twice.
        Use(cr, WithAlpha(Hex("F2C890"), 0.18));
        cairo_fill(cr);
        // Passing 0.36 of the height as the foot gives the shore a straight waterline there. It is
        // painted after the water and covers it above that line.
        Ridge(cr, w, h * 0.36, h * 0.05, h * 0.24, seed, 12);
        FillVertical(cr, h * 0.05, h * 0.36, Hex("2E4434"), Hex("1E2E24"));
        cairo_new_path(cr);
        for (int i = 0; i < 40; ++i) {
            // Separate seeds for place and size, so tall trees do not gather on one side.
            const double x = Unit(seed + 3, uint32_t(i)) * w, k = h * (0.10 + 0.08 * Unit(seed + 4, uint32_t(i)));
            // A fifth of each tree's box lies below 0.2 of the height, so the small and the tall
            // ones all stand in the shore.
            DrawMotifMono(cr, "tree", x - k / 2, h * 0.2 - k * 0.8, k, Hex("22342A"));
        }
        return;
    }
    if (piece == "house") {
        // A square as wide as the canvas, set on its bottom edge; on a taller canvas the space
        // above stays empty. The tower and the tree are placed the same way.
        DrawMotif(cr, "house", 0, h - w, w);
        return;
    }
    if (piece == "tower") {
        DrawMotif(cr, "castle", 0, h - w * 1.0, w);
        return;
    }
    if (piece == "tree") {
        DrawMotif(cr, "tree", 0, h - w, w);
        return;
    }
    if (piece == "mountains") {
        Ridge(cr, w, h, h * 0.18, h * 0.6, seed, 2.5);
        FillVertical(cr, h * 0.18, h, Hex("4A4E72"), Hex("2A2E48"));
        cairo_new_path(cr);
        // The nearer ridge lies lower and is painted second, with a shifted seed so that it does
        // not follow the first.
        Ridge(cr, w, h, h * 0.45, h * 0.78, seed + 5, 4);
        FillVertical(cr, h * 0.45, h, Hex("3A4A52"), Hex("22302E"));
        cairo_new_path(cr);
        // A castle on the nearer ridge, lit windows.
        const double cx = w * 0.62, base = h * 0.62, size = h * 0.28;
        DrawMotifMono(cr, "castle", cx - size / 2, base - size, size, Hex("262C3A"));
        for (int i = 0; i < 3; ++i) {
            // Sized by the castle, like the windows in the panorama, but with slightly different
            // proportions.
            cairo_rectangle(cr, cx - size * 0.12 + i * size * 0.1, base - size * 0.62, size * 0.04, size * 0.06);
        }
        Use(cr, Hex("F2C66A"));
        cairo_fill(cr);
        return;
    }
    // Both names give the same picture.
    if (piece == "shore" || piece == "wall") {
        Ridge(cr, w, h, h * 0.1, h * 0.5, seed, 6);
        FillVertical(cr, h * 0.1, h, Hex("3E5A3A"), Hex("1E2E22"));
        cairo_new_path(cr);
        Grain(c, 0, 0, w, h, 14, 0.08, seed);
        return;
    }
    // "hill" and "island": a green hump with trees.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h);
    // The half ellipse is 0.7 of the height tall, so its top lies at 0.3, where the gradient below
    // begins. Any piece not named above is drawn as this hump too.
    cairo_scale(cr, w / 2, h * 0.7);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
    FillVertical(cr, h * 0.3, h, Hex("4E6E42"), Hex("26382A"));
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
        const double x = w * (0.2 + 0.15 * i), k = h * (0.28 + 0.1 * Unit(seed, uint32_t(i)));
        // The trees step down by 0.08 of the height for each place away from the middle one, so
        // the row follows the hump: the outermost stand 0.16 lower.
        DrawMotifMono(cr, "tree", x - k / 2, h * 0.42 - k * 0.6 + std::abs(i - 2) * h * 0.08, k, Hex("2A4030"));
    }
}

}  // namespace

// Ties each kind's name to its painters: the first slot paints a whole picture, the second one
// layer of a layered document by its name. Only "building" offers both; a null slot means that the
// kind has no such form.
void RegisterSceneryKinds()
{
    RegisterKind("landscape", {nullptr, LandscapeLayer});
    RegisterKind("ground", {Ground, nullptr});
    RegisterKind("sky", {SkyKind, nullptr});
    RegisterKind("backdrop", {Backdrop, nullptr});
    RegisterKind("building", {BuildingPicture, PictureLayer});
    RegisterKind("billboard", {nullptr, BillboardLayer});
    RegisterKind("scoring-panel", {nullptr, ScoringLayer});
    RegisterKind("scenery", {ScenePiece, nullptr});
}

}  // namespace art
