#pragma once
// What every drawing of the art generator shares: the manifest entry it
// draws (Spec), the cairo canvas it draws on, the palette (docs/art.md), and
// the helpers for shapes, textures, shadows and the game's fonts.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace art {

// --- the manifest entry ---------------------------------------------------------------------------

struct Spec {
    std::string path;  // below the output folder, as the program names it
    std::string kind;
    int w = 0, h = 0;
    std::map<std::string, std::string> params;  // key=value words of the line
    std::vector<std::string> words;             // the other words (layers of a layered document)

    // The file name without its folder and extension ("frame_red").
    std::string Stem() const;
    std::string Get(const std::string& key, const std::string& fallback = "") const;
    double Num(const std::string& key, double fallback) const;
    bool Has(const std::string& key) const { return params.count(key) != 0; }
    // Whether the stem has the word, between underscores or at either end.
    bool StemHas(const std::string& word) const;
    // A number that depends only on the path: the seed of its variations.
    uint32_t Seed() const;
};

uint32_t Hash(const std::string& s);
// A number in [0, 1) from a seed and a salt.
double Unit(uint32_t seed, uint32_t salt);

// --- colours --------------------------------------------------------------------------------------

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};
Colour Hex(const char* hex, double alpha = 1);
Colour Mix(const Colour& a, const Colour& b, double t);
Colour Lighter(const Colour& c, double t);  // towards white
Colour Darker(const Colour& c, double t);   // towards black
Colour WithAlpha(const Colour& c, double a);
void Use(cairo_t* cr, const Colour& c);

namespace palette {
// Surfaces: paper and wood.
extern const Colour kPaper, kPaperLight, kPaperShade, kPaperEdge;
extern const Colour kWoodDark, kWood, kWoodLight, kWoodDeep;
extern const Colour kGold, kGoldLight, kGoldDark;
extern const Colour kInk, kInkSoft, kCream, kSlate;
// Player colours and their names in file names.
Colour Player(const std::string& name, bool* known = nullptr);
// Resource and token colours.
extern const Colour kFood, kResource, kScience, kCulture, kStrength, kHappy, kColony, kCivilAction, kMilitaryAction,
    kBlueToken, kYellowToken;
// Card kinds (civil categories and military types).
Colour CardKind(const std::string& kind);
// A sky and the green of the land.
extern const Colour kSky, kSkyLight, kGrass, kGrassDark;
}  // namespace palette

// --- the canvas -----------------------------------------------------------------------------------

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr;
    cairo_surface_t* surface;
    int w, h;

    // Straight-alpha RGBA rows, top first.
    std::vector<uint8_t> Rgba();
    bool Opaque();
};

// --- shapes ---------------------------------------------------------------------------------------

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A vertical gradient over the rectangle from top to bottom colour.
void FillVertical(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom);
// Fills the current path (kept) with a linear gradient from (x0, y0) to (x1, y1) through the stops.
void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
                std::initializer_list<std::pair<double, Colour>> stops);
// Fills the current path (kept) with the colour, lighter at its top and darker at its bottom.
void FillShaded(cairo_t* cr, const Colour& colour, double lighter, double darker);
void FillRadial(cairo_t* cr, double cx, double cy, double r, const Colour& inner, const Colour& outer);
void Stroke(cairo_t* cr, const Colour& c, double width);
// A star with n points.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void Polygon(cairo_t* cr, const std::vector<double>& xy);

// --- textures (for pictures that are not stretched) ----------------------------------------------

double Noise(double x, double y, uint32_t seed);       // smooth, 0..1
double Fractal(double x, double y, uint32_t seed, int octaves);
// Modulates the brightness of the drawn pixels inside the rectangle by a
// smooth noise of the given scale (pixels) and strength (0..1).
void Grain(Canvas& c, double x, double y, double w, double h, double scale, double strength, uint32_t seed);
// Streaks along x as in wood.
void WoodGrain(Canvas& c, double x, double y, double w, double h, double strength, uint32_t seed);

// --- shadows and glows ----------------------------------------------------------------------------

// The shape the function draws (a path, filled in opaque white) blurred by
// radius and painted in the colour at the offset, under what follows.
void Shadow(Canvas& c, const std::function<void(cairo_t*)>& shape, double dx, double dy, double radius,
            const Colour& colour);

// --- text in the game's fonts ---------------------------------------------------------------------

void SetFontFolder(const std::string& folder);
// A face by the file name the game uses ("Benguiat Bold.ttf"); null when missing.
cairo_font_face_t* Font(const std::string& file);
inline const char* kDisplayFont = "Benguiat Bold.ttf";
inline const char* kSerifFont = "Merriweather-Bold.ttf";
inline const char* kSansFont = "Housekeeper.ttf";
// The largest size (up to maxSize) at which the text fits the box.
double FitText(cairo_t* cr, const std::string& text, const std::string& font, double maxWidth, double maxHeight,
               double maxSize);
// Text centred on (cx, cy) (its ink box), filled, with an outline when outlineWidth > 0.
void DrawText(cairo_t* cr, const std::string& text, const std::string& font, double size, double cx, double cy,
              const Colour& fill, const Colour& outline = {}, double outlineWidth = 0);
// The text's ink box at a size: width and height.
void TextBox(cairo_t* cr, const std::string& text, const std::string& font, double size, double& w, double& h);

// --- motifs: the icon library (Motifs.cpp) --------------------------------------------------------

// Draws the motif into the square (x, y, size) in its own colours with the
// palette's ink outline; false when the name is unknown.
bool DrawMotif(cairo_t* cr, const std::string& name, double x, double y, double size);
// The same in one colour (a silhouette), for emblems and watermarks.
bool DrawMotifMono(cairo_t* cr, const std::string& name, double x, double y, double size, const Colour& colour);
bool HasMotif(const std::string& name);
std::vector<std::string> MotifNames();

// --- kinds ----------------------------------------------------------------------------------------

using DrawFn = std::function<void(Canvas&, const Spec&)>;
// A layered document's layer by its name, at its size.
using LayerFn = std::function<void(Canvas&, const Spec&, const std::string& layer)>;

struct KindInfo {
    DrawFn draw;
    LayerFn layer;  // for layered documents (".psd")
};
void RegisterKind(const std::string& name, KindInfo info);
const KindInfo* FindKind(const std::string& name);
std::vector<std::string> KindNames();
// Called once before any drawing: every file of kinds registers its own.
void RegisterAllKinds();
void RegisterFrameKinds();
void RegisterTokenKinds();
void RegisterCardKinds();
void RegisterPeopleKinds();
void RegisterSceneryKinds();
void RegisterWordKinds();
void RegisterOlderKinds();

// The kinds of the older manifest lines ("image", "frame9", ...): each is
// mapped onto a designed kind with parameters taken from the picture's name.
void MapOlderKind(Spec& spec);

}  // namespace art
