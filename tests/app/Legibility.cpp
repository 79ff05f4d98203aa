#include "tests/app/Legibility.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "engine/app/camera/Camera.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderTypes.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/app/text/Font.h"
#include "engine/app/text/Text.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/core/UIComponent.h"
#include "framework/ui/core/UINames.h"
#include "framework/ui/lists/UIDropdown.h"
#include "framework/ui/widgets/WidgetNames.h"
#include "game/table/menus/ActionMenu.h"
#include "game/app/Game.h"
#include "tests/app/LookFixture.h"

namespace looktest {

namespace {

using civtest::Colour;
using civtest::FramePainter;

constexpr float kBody = 4.5f, kLarge = 3.0f;

struct Shown {
    Duv::BMLabel* label = nullptr;
    bool inactive = false;  // in a faded or disabled control: no contrast asked of it
    std::string path, text, markup;
    uint32_t id = 0;  // the colour it is drawn in while tagged
};

std::string Plain(const std::string& markup)
{
    std::string out;
    bool tag = false;
    for (char ch : markup) {
        if (ch == '<') tag = true;
        else if (ch == '>') tag = false;
        else if (!tag) out += ch == '\n' ? ' ' : ch;
    }
    if (out.size() > 60) out = out.substr(0, 57) + "...";
    return out;
}

std::string PathOf(Duv::Component* c)
{
    std::vector<std::string> names;
    for (Duv::Component* p = c; p; p = p->GetParent()) {
        std::string n = p->GetName().CStr();
        if (n.empty()) n = p->GetTypeName();
        names.push_back(n);
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
    return path;
}

// Text of a control that cannot be used now (faded, disabled) is exempt from
// the contrast asked of the rest.
bool Inactive(Duv::Component* c)
{
    for (Duv::Component* p = c; p; p = p->GetParent()) {
        if (p->HasEffect(Duv::kEffectFade)) return true;
        // A disabled control that shows it (a button, a box, a list); other
        // widgets are disabled only so that the taps go past them.
        const bool control = p->IsKindOf(Duv::kUITextButtonTypeName) || p->IsKindOf(Duv::kUICheckBoxTypeName) ||
                             p->IsKindOf(Duv::kUIDropdownTypeName) || p->IsKindOf(Duv::kUIInputBoxTypeName);
        if (control && !static_cast<Duv::UIComponent*>(p)->IsEnabled()) return true;
        if (p->IsKindOf("ActionButton") && static_cast<Zov::ActionButton*>(p)->IsDisabled()) return true;
    }
    return false;
}

// A shown component with a picture or colour of its own, in drawing order
// (draw layer, then the tree's order).
struct Drawn {
    Duv::Component* component = nullptr;
    Duv::Component* sceneRoot = nullptr;
    int32_t layer = 0;
    size_t order = 0;
};

bool DrawsBackground(Duv::Component* c)
{
    if (!c->IsKindOf(Duv::kAreaTypeName)) return false;
    auto* area = static_cast<Duv::Area*>(c);
    const int32_t kind = area->GetKind();
    const bool drawn = (kind == Duv::kBackgroundColor && area->GetAreaColor().a > 0) ||
                       ((kind == Duv::kBackgroundImage || kind == Duv::kBackgroundThreePatch ||
                         kind == Duv::kBackgroundNinePatch) &&
                        area->GetTexture());
    return drawn && area->GetDisplayed().width > 1 && area->GetDisplayed().height > 1;
}

// Every shown component, and the open lists (drawn over their window on purpose).
void CollectDrawn(Duv::Component* c, Duv::Component* sceneRoot, std::map<Duv::Component*, Drawn>& out,
                  std::set<const Duv::Component*>& openLists)
{
    if (!c || !c->IsVisible() || c->GetDisplayedColor().a == 0) return;
    out[c] = {c, sceneRoot, c->GetCurrentLayer(Duv::kLayerInherit), out.size()};
    if (c->IsKindOf(Duv::kUIDropdownTypeName)) {
        auto* list = static_cast<Duv::UIDropdown*>(c);
        if (list->IsOpen() && list->GetListContainer()) openLists.insert(list->GetListContainer());
    }
    for (const auto& child : c->GetChildren()) CollectDrawn(child.Get(), sceneRoot, out, openLists);
}

bool IsAncestor(const Duv::Component* ancestor, const Duv::Component* c)
{
    for (const Duv::Component* p = c; p; p = p->GetParent())
        if (p == ancestor) return true;
    return false;
}

// The deepest component holding both.
const Duv::Component* CommonAncestor(const Duv::Component* a, const Duv::Component* b)
{
    for (const Duv::Component* p = a; p; p = p->GetParent())
        if (IsAncestor(p, b)) return p;
    return nullptr;
}

void Collect(Duv::Component* c, std::vector<Shown>& out)
{
    if (!c || !c->IsVisible() || c->GetDisplayedColor().a == 0) return;
    if (c->IsKindOf(Duv::kBMLabelTypeName)) {
        auto* label = static_cast<Duv::BMLabel*>(c);
        const std::string text = label->GetText().CStr();
        if (!Plain(text).empty() && Plain(text).find_first_not_of(' ') != std::string::npos) {
            Shown s;
            s.label = label;
            s.markup = text;
            s.text = Plain(text);
            s.path = PathOf(label);
            s.inactive = Inactive(label);
            out.push_back(s);
        }
    }
    for (const auto& child : c->GetChildren()) Collect(child.Get(), out);
}

struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Contains(float x, float y, float slack) const
    {
        return x >= x0 - slack && x <= x1 + slack && y >= y0 - slack && y <= y1 + slack;
    }
};

// A point of a component (its own units) in window pixels, through the camera
// its scene is seen with.
Duv::Vec2f WindowPoint(Duv::Component* c, float x, float y, const Vesk::VirtualScreen& screen)
{
    Duv::Vec2f w = c->DisplayedLocalToWorld(x, y);
    if (Vesk::Camera* camera = c->GetCamera()) {
        const Vesk::Vec2 d = camera->WorldToScreen(w.x, w.y, 0, true);
        w = {d.x, d.y};
    }
    const Vesk::ScreenPixel p = screen.DesignToDevicePixel(w.x, w.y);
    return {float(p.x), float(p.y)};
}

// The window rectangle around a component's rectangle.
Rect WindowRect(Duv::Component* c, const Vesk::VirtualScreen& screen)
{
    Rect r{1e9f, 1e9f, -1e9f, -1e9f};
    const float w = c->GetDisplayed().width, h = c->GetDisplayed().height;
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}}) {
        const Duv::Vec2f p = WindowPoint(c, x, y, screen);
        r.x0 = std::min(r.x0, p.x);
        r.y0 = std::min(r.y0, p.y);
        r.x1 = std::max(r.x1, p.x);
        r.y1 = std::max(r.y1, p.y);
    }
    return r;
}

bool SameColour(const Vesk::RecordedVertex& v, uint32_t id)
{
    if (v.a < 200) return false;
    auto near = [&](uint8_t got, uint8_t want) { return std::abs(int(got) * 255 / int(v.a) - int(want)) <= 2; };
    return near(v.r, Vesk::ColorR(id)) && near(v.g, Vesk::ColorG(id)) && near(v.b, Vesk::ColorB(id));
}

struct Point {
    float x, y;
    size_t glyph;  // which of the label's triangles
    bool ring;     // on a letter's dark outline, not on the letter
};

constexpr uint8_t kProbeBlue = 250;

}  // namespace

void LegibilityCheck::Check(const std::string& screenName, std::vector<TextFinding>& findings)
{
    Zov::Game& game = m_program.Game();
    std::vector<Shown> shown;
    std::map<Duv::Component*, Drawn> drawn;
    std::set<const Duv::Component*> openLists;
    for (uint32_t i = 0; i < game.GetSceneCount(); ++i) {
        Vesk::BaseScene* scene = game.GetScene(i);
        if (!scene || !scene->IsKindOf(Duv::kSceneTypeName)) continue;
        Duv::Component* root = static_cast<Duv::Scene*>(scene)->GetRoot();
        Collect(root, shown);
        CollectDrawn(root, root, drawn, openLists);
    }
    if (shown.empty()) return;

    // Drawn once with each label in a colour of its own.
    struct Probe {
        std::map<const Vesk::Text*, uint32_t> ids;
        static uint32_t Colour(const Vesk::Text& text, void* data)
        {
            auto& ids = static_cast<Probe*>(data)->ids;
            auto it = ids.find(&text);
            return it == ids.end() ? Vesk::MakeColor(1, 2, 3, 255) : it->second;
        }
    } probe;
    for (size_t i = 0; i < shown.size(); ++i) {
        // Blue at full strength: how much of it a fragment keeps tells the
        // letter's own shade (a ringed font's dark outline keeps little).
        shown[i].id = Vesk::MakeColor(uint8_t(11 + i % 233), uint8_t(17 + (i / 233) % 233), kProbeBlue, 255);
        probe.ids[&shown[i].label->GetTextObject()] = shown[i].id;
    }
    Vesk::Text::SetColourProbe(&Probe::Colour, &probe);
    m_program.Draw();
    Vesk::Text::SetColourProbe(nullptr, nullptr);
    std::unique_ptr<FramePainter> tagged = m_program.Painter();
    m_program.Draw();
    std::unique_ptr<FramePainter> real = m_program.Painter();
    if (!tagged || !real) return;
    if (tagged->Triangles().size() != real->Triangles().size()) {
        findings.push_back({screenName, "(frame)", "", "the tagged and the real frame differ in their draws"});
        return;
    }
    // Each label's letters: the text triangles drawn in its colour.
    std::map<uint32_t, size_t> byId;
    for (size_t i = 0; i < shown.size(); ++i) byId[shown[i].id & 0xFFFFFF] = i;
    std::vector<std::vector<size_t>> letters(shown.size());
    std::vector<int> owner(real->Triangles().size(), -1);
    for (size_t t = 0; t < tagged->Triangles().size(); ++t) {
        const FramePainter::Triangle& tri = tagged->Triangles()[t];
        const auto& vs = tagged->Draw(tri.draw).vertices;
        if (tri.vertex >= vs.size()) continue;
        const Vesk::RecordedVertex& v = vs[tri.vertex];
        if (v.a == 0) continue;
        // Premultiplied: the colour is the vertex's over its alpha.
        const uint32_t rgb = uint32_t(v.r * 255 / v.a) | uint32_t(v.g * 255 / v.a) << 8 | uint32_t(v.b * 255 / v.a) << 16;
        auto it = byId.find(rgb);
        if (it == byId.end() || !SameColour(v, shown[it->second].id)) continue;
        letters[it->second].push_back(t);
        owner[t] = int(it->second);
    }

    const Vesk::VirtualScreen* screen = game.GetVirtualScreen();
    // Pictures that may hide a text of their own screen.
    std::vector<std::pair<const Drawn*, Rect>> pictures;
    if (screen)
        for (const auto& [component, d] : drawn)
            if (DrawsBackground(component))
                pictures.push_back({&d, WindowRect(component, *screen)});
    // A picture of the label's own window drawn over the point (a dialog or a
    // list over the whole screen hides what lies under it on purpose).
    auto hiderAt = [&](const Shown& s, float x, float y) -> Duv::Component* {
        auto it = drawn.find(s.label);
        if (it == drawn.end()) return nullptr;
        const Drawn& label = it->second;
        // The topmost picture over the point decides.
        const Drawn* top = nullptr;
        for (const auto& [d, r] : pictures) {
            if (d->sceneRoot != label.sceneRoot || !r.Contains(x, y, 0)) continue;
            if (std::pair{d->layer, d->order} < std::pair{label.layer, label.order}) continue;
            if (IsAncestor(d->component, s.label)) continue;
            if (!top || std::pair{d->layer, d->order} > std::pair{top->layer, top->order}) top = d;
        }
        if (!top || CommonAncestor(top->component, s.label) == label.sceneRoot) return nullptr;
        for (const Duv::Component* p = top->component; p; p = p->GetParent())
            if (openLists.count(p)) return nullptr;
        return top->component;
    };
    const float pixelsPerUnit = float(m_program.Height()) / float(screen ? screen->GetDesignHeight() : 1536);
    // Solid points inside each label's letters.
    std::vector<std::vector<Point>> solid(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto& mine = letters[i];
        if (mine.empty()) continue;
        const size_t step = std::max<size_t>(1, mine.size() / 24);
        std::vector<size_t> sampled;
        for (size_t k = 0; k < mine.size(); k += step) sampled.push_back(k);
        // The first and the last letter always: a picture at a text's end hides those.
        if (sampled.back() + 1 != mine.size()) sampled.push_back(mine.size() - 1);
        for (size_t k : sampled) {
            const FramePainter::Triangle& tri = real->Triangles()[mine[k]];
            int found = 0;
            for (int gy = 1; gy <= 5 && found < 5; ++gy)
                for (int gx = 1; gx <= 5 && found < 5; ++gx) {
                    const float x = tri.minX + (tri.maxX - tri.minX) * float(gx) / 6;
                    const float y = tri.minY + (tri.maxY - tri.minY) * float(gy) / 6;
                    const Colour f = real->FragmentAt(mine[k], x, y);
                    const Colour full = tagged->FragmentAt(mine[k], x, y);
                    // Inside the stroke: the letter's full coverage there.
                    if (f.a >= 0.92f && full.a >= 0.92f) {
                        const bool ring = full.b / full.a < 0.5f * float(kProbeBlue) / 255;
                        solid[i].push_back({x, y, mine[k], ring});
                        ++found;
                    }
                }
        }
    }

    // The points of each label that nothing covers: what a person sees of it.
    const float windowArea = float(m_program.Width()) * float(m_program.Height());
    std::vector<std::vector<Point>> seen(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        const Shown& s = shown[i];
        if (solid[i].empty()) continue;
        const std::set<size_t> mine(letters[i].begin(), letters[i].end());
        // Points another draw covers later (a dialog, a dimmer) are not seen.
        std::vector<std::pair<float, size_t>> ratios;  // contrast, glyph triangle
        Colour worstText, worstBehind;
        float worstSeen = 1e9f;
        // A ringed letter stands out from its own outline where that reads
        // better than the ground: the outline's shade, by its middle value.
        std::vector<Colour> rings;
        for (const Point& p : solid[i])
            if (p.ring) rings.push_back(real->ColourAt(p.x, p.y));
        std::sort(rings.begin(), rings.end(),
                  [](const Colour& a, const Colour& b) { return civtest::Luminance(a) < civtest::Luminance(b); });
        size_t hiddenPoints = 0;
        Duv::Component* hider = nullptr;
        // Per letter (its triangle): its points, those a picture hides, and that picture.
        struct Letter {
            size_t points = 0, hidden = 0;
            Duv::Component* hider = nullptr;
        };
        std::map<size_t, Letter> byLetter;
        for (const Point& p : solid[i]) {
            if (p.ring) continue;
            ++byLetter[p.glyph].points;
            bool covered = false, opaque = false;
            for (size_t t = p.glyph + 1; t < real->Triangles().size() && !opaque; ++t) {
                // Another text's letters over these: the overlap check below names them.
                if (mine.count(t) || owner[t] >= 0) continue;
                const auto& tri = real->Triangles()[t];
                if (p.x < tri.minX || p.x > tri.maxX || p.y < tri.minY || p.y > tri.maxY) continue;
                // A dimmer over the whole window puts what lies under it out of use.
                const bool dimmer = (tri.maxX - tri.minX) * (tri.maxY - tri.minY) >= 0.9f * windowArea;
                const float a = real->FragmentAt(t, p.x, p.y).a;
                covered = covered || a >= (dimmer ? 0.1f : 0.3f);
                opaque = a >= 0.9f;
            }
            if (covered) {
                // A shade over a part of a window marks it out of use; a
                // picture that lets nothing through hides the text.
                if (Duv::Component* h = opaque ? hiderAt(s, p.x, p.y) : nullptr) {
                    ++hiddenPoints, hider = h;
                    ++byLetter[p.glyph].hidden, byLetter[p.glyph].hider = h;
                }
                continue;
            }
            seen[i].push_back(p);
            const Colour text = real->ColourAt(p.x, p.y);
            Colour behind = real->ColourAt(p.x, p.y, [&](size_t t) { return !mine.count(t); });
            float ratio = civtest::ContrastRatio(text, behind);
            if (!rings.empty()) {
                const Colour& ring = rings[rings.size() / 2];
                if (civtest::ContrastRatio(text, ring) > ratio) ratio = civtest::ContrastRatio(text, ring), behind = ring;
            }
            ratios.push_back({ratio, p.glyph});
            if (ratio < worstSeen) worstSeen = ratio, worstText = text, worstBehind = behind;
        }
        const size_t letterPoints =
            size_t(std::count_if(solid[i].begin(), solid[i].end(), [](const Point& p) { return !p.ring; }));
        // A letter under a picture (a box over a caption's first letter) changes the word even when
        // the rest of the text reads.
        Duv::Component* letterHider = nullptr;
        for (const auto& [glyph, letter] : byLetter)
            if (letter.hidden >= 2 && 4 * letter.hidden >= 3 * letter.points) letterHider = letter.hider;
        if (hider && hiddenPoints >= std::max<size_t>(2, letterPoints / 5))
            findings.push_back({screenName, s.path, s.text, "a picture of its own window hides it: " + PathOf(hider)});
        else if (letterHider)
            findings.push_back(
                {screenName, s.path, s.text, "a picture of its own window hides a letter of it: " + PathOf(letterHider)});
        if (ratios.size() < std::max<size_t>(2, letterPoints / 3)) {  // mostly hidden
            seen[i].clear();
            continue;
        }
        ++m_measured;
        // Each letter by its middle value; the text by its worst letter.
        std::map<size_t, std::vector<float>> byGlyph;
        for (auto [r, g] : ratios) byGlyph[g].push_back(r);
        float worst = 1e9f;
        for (auto& [g, rs] : byGlyph) {
            std::sort(rs.begin(), rs.end());
            worst = std::min(worst, rs[rs.size() / 2]);
        }
        // The letters' size on the window: the font's size in the label's
        // units, through its scales and its camera.
        float fontPixels = float(s.label->GetFontSize()) * s.label->GetWorldScaleY() * pixelsPerUnit;
        // The size it is set at, across: a list squashes a row that scrolls out at its edge.
        float setPixels = fontPixels;
        if (screen) {
            const Duv::Vec2f a = WindowPoint(s.label, 0, 0, *screen);
            const Duv::Vec2f b = WindowPoint(s.label, 0, float(s.label->GetFontSize()), *screen);
            const Duv::Vec2f c = WindowPoint(s.label, float(s.label->GetFontSize()), 0, *screen);
            fontPixels = std::hypot(b.x - a.x, b.y - a.y);
            setPixels = std::max(fontPixels, std::hypot(c.x - a.x, c.y - a.y));
        }
        Vesk::Font* font = s.label->GetFont();
        const std::string fontName = font ? font->GetName().CStr() : "";
        const bool bold = fontName.find("roboto") == std::string::npos && fontName.find("Roboto") == std::string::npos;
        const bool large = (fontPixels >= 24 || (bold && fontPixels >= 18.66f));
        const float need = large ? kLarge : kBody;
        auto hex = [](const Colour& c) {
            char h[8];
            std::snprintf(h, sizeof h, "%02x%02x%02x", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f));
            return std::string(h);
        };
        char line[400];
        std::snprintf(line, sizeof line, "%.2f %.1fpx%s%s text %s on %s: %s %s \"%s\"", double(worst), double(fontPixels), large ? " large" : "",
                      s.inactive ? " inactive" : "",
                      hex(worstText).c_str(), hex(worstBehind).c_str(), screenName.c_str(), s.path.c_str(),
                      s.text.c_str());
        m_log.push_back(line);
        const bool sized = m_minWithin.empty() || s.path == m_minWithin ||
                           s.path.rfind(m_minWithin + "/", 0) == 0;
        if (m_minPixels > 0 && sized && setPixels + 0.05f < m_minPixels && !s.inactive) {
            char problem[120];
            std::snprintf(problem, sizeof problem, "set at %.1f px on the window (needs %.0f px)", double(setPixels),
                          double(m_minPixels));
            findings.push_back({screenName, s.path, s.text, problem});
        }
        if (worst < need && !s.inactive) {
            char problem[160];
            std::snprintf(problem, sizeof problem,
                          "contrast %.2f:1 against what lies behind it (needs %.1f:1; text %s on %s)", double(worst),
                          double(need), hex(worstText).c_str(), hex(worstBehind).c_str());
            findings.push_back({screenName, s.path, s.text, problem});
        }
        // Inside its panel.
        if (screen) {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const Point& p : seen[i]) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            // The panel it stands on: its nearest ancestor that draws a
            // picture, or that is a plate made of pictures (a heading's
            // scroll of three parts) with one of them under its letters.
            const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
            Duv::Component* panel = nullptr;
            auto before = [&](Duv::Component* c) {
                auto a = drawn.find(c), b = drawn.find(s.label);
                return a != drawn.end() && b != drawn.end() &&
                       std::pair{a->second.layer, a->second.order} < std::pair{b->second.layer, b->second.order};
            };
            for (Duv::Component* a = s.label->GetParent(); a && !panel; a = a->GetParent()) {
                if (DrawsBackground(a)) panel = a;
                for (const auto& child : a->GetChildren()) {
                    Duv::Component* part = child.Get();
                    if (!panel && part->IsVisible() && DrawsBackground(part) && !IsAncestor(part, s.label) &&
                        before(part) && WindowRect(part, *screen).Contains(cx, cy, 0))
                        panel = a;
                }
            }
            if (panel) {
                const Rect r = WindowRect(panel, *screen);
                const float slack = 2;
                if (r.Contains(cx, cy, 0) && (!r.Contains(x0, y0, slack) || !r.Contains(x1, y1, slack)))
                    findings.push_back({screenName, s.path, s.text,
                                        "its letters run outside its panel " + PathOf(panel)});
            }
        }
    }
    // Letters over another label's letters.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            if (seen[i].empty() || seen[j].empty()) continue;
            bool overlap = false;
            for (const Point& p : seen[i]) {
                for (size_t t : letters[j]) {
                    const auto& tri = real->Triangles()[t];
                    if (p.x < tri.minX || p.x > tri.maxX || p.y < tri.minY || p.y > tri.maxY) continue;
                    if (tagged->FragmentAt(t, p.x, p.y).a < 0.5f) continue;
                    // The other letter counts only when no panel drawn between the two hides it.
                    bool hidden = false;
                    for (size_t u = t + 1; u < p.glyph && !hidden; ++u) {
                        if (owner[u] == int(i) || owner[u] == int(j)) continue;
                        const auto& between = real->Triangles()[u];
                        if (p.x < between.minX || p.x > between.maxX || p.y < between.minY || p.y > between.maxY)
                            continue;
                        hidden = real->FragmentAt(u, p.x, p.y).a >= 0.3f;
                    }
                    if (!hidden) {
                        overlap = true;
                        break;
                    }
                }
                if (overlap) break;
            }
            if (overlap)
                findings.push_back({screenName, shown[i].path, shown[i].text, "its letters overlap those of " +
                                                                                   shown[j].path + " \"" +
                                                                                   shown[j].text + "\""});
        }
}

}  // namespace looktest
