/*
 * Describes the scenes' component trees as lines of tab-separated text and keeps a file of them up
 * to date. DescribeWidgetTree writes the frame, window and session lines, then the caller's lines,
 * then lets one Writer add the scenes. The Writer needs two rounds: CollectDrawn records outlines
 * in drawing order, and only after that can Line tell which nodes are covered. WidgetTreeFile
 * repeats the description at an interval and replaces the file when more than the frame number
 * changed.
 */
#include "framework/app/debug/WidgetTree.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unordered_set>

#include "engine/app/app/BaseGame.h"
#include "engine/app/camera/Camera.h"
#include "engine/app/input/Gesture.h"
#include "engine/app/scene/BaseScene.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/FileUtils.h"
#include "engine/session/GameSession.h"
#include "framework/app/scenes/Scene.h"
#include "framework/session/EventSession.h"
#include "framework/session/State.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/core/UIComponent.h"
#include "framework/ui/widgets/UICheckBox.h"
#include "framework/ui/widgets/UITextArea.h"
#include "platform/s3eSurface.h"
#include "platform/s3eConfig.h"

namespace Duv {

namespace {

struct DesignPoint {
    float x = 0, y = 0;
};

// A point of the node's drawing space on the design screen, through the
// camera it is drawn with.
DesignPoint ToScreen(Component& node, float x, float y)
{
    const Vec2f p = DesignPointOf(node, x, y);
    return {p.x, p.y};
}

// Whether a component puts something on the screen itself.
bool DrawsItself(Component& node)
{
    // Full transparency rules a component out, whatever text or background it has.
    if (node.GetEffectiveColor(true).a == 0) return false;
    if (auto* label = dynamic_cast<Label*>(&node)) return !label->GetText().IsEmpty();
    auto* area = dynamic_cast<Area*>(&node);
    return area && area->GetKind() != kBackgroundNone;
}

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The right and bottom edges lie outside, so a rectangle without width or height contains no
    // point.
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

class Writer {
public:
    Writer(Vesk::BaseGame& game, std::string& out) : m_game(game), m_out(out), m_screen(game.GetVirtualScreen()) {}

    // Everything the scenes draw, in the order they draw it: scenes from the
    // bottom, layers from -1 up, parents before their children.
    void CollectDrawn()
    {
        for (uint32_t n = 0; n < m_game.GetSceneCount(); ++n) {
            // Inside Writer the bare name Scene means the method below, so the class has to be
            // written with its namespace.
            auto* scene = dynamic_cast<Duv::Scene*>(m_game.GetScene(n));
            if (!scene || scene->IsClosed() || !scene->GetRoot()) continue;
            // One walk of the tree per layer. With a parent on layer 0 and its child on layer 2,
            // the parent is recorded in pass 0 and the child in pass 2, after the scene's layer 1
            // nodes.
            for (int32_t pass = -1; pass <= 7; ++pass) Drawn(*scene->GetRoot(), pass, 0);
        }
    }

    void Scene(uint32_t index, Vesk::BaseScene& scene)
    {
        m_out += "scene\t" + std::to_string(index) + "\t" + scene.GetTypeName() + "\t";
        std::string flags;
        if (scene.IsInputBlocked()) flags += 'b';
        if (scene.IsClosed()) flags += 'c';
        // Kept on the stack but not drawn (a screen waiting to be shown again).
        if (scene.IsHidden()) flags += 'h';
        // The letters add up, as in "bh"; the dash keeps the column filled when there are none.
        m_out += flags.empty() ? "-" : flags;
        m_out += "\n";
        auto* framework = dynamic_cast<Duv::Scene*>(&scene);
        // A closed or hidden scene still gets its own line, but none for its nodes.
        if (framework && framework->GetRoot() && !scene.IsClosed() && !scene.IsHidden()) Node(*framework->GetRoot(), 0);
    }

private:
    void Drawn(Component& node, int32_t pass, int32_t inherited)
    {
        // Returning here leaves out the children too, so nothing below an invisible or empty-sized
        // component is recorded.
        if (!node.IsVisible() || node.GetDisplayed().width <= 0 || node.GetDisplayed().height <= 0) return;
        const int32_t current = node.GetCurrentLayer(inherited);
        if (pass == current && DrawsItself(node)) {
            m_drawn.emplace_back(&node, Outline(node));
            m_drawsItself.insert(&node);
        }
        // The walk goes on when this node belongs to another pass, since a child may have a
        // different layer.
        for (const auto& child : node.GetChildren())
            if (child) Drawn(*child, pass, current);
    }

    PixelRect Outline(Component& node)
    {
        const float w = node.GetDisplayed().width, h = node.GetDisplayed().height;
        // Starts inside out so that the first corner sets all four sides. Every corner is checked
        // because the extremes of a rotated node can lie on any of them; the result is the upright
        // box around it.
        PixelRect r{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
        for (const auto& corner : {DesignPoint{0, 0}, DesignPoint{w, 0}, DesignPoint{0, h}, DesignPoint{w, h}}) {
            const Vesk::ScreenPixel px = Pixel(ToScreen(node, corner.x, corner.y));
            r.x0 = std::min(r.x0, int(px.x));
            r.y0 = std::min(r.y0, int(px.y));
            r.x1 = std::max(r.x1, int(px.x));
            r.y1 = std::max(r.y1, int(px.y));
        }
        return r;
    }

    // Something drawn later lies over the middle of the node, which draws
    // itself: a person does not see it there.
    bool Overdrawn(Component& node, const PixelRect& outline) const
    {
        // A node that was not recorded as drawing itself, such as a plain container, is never
        // reported as covered.
        if (!m_drawsItself.count(&node)) return false;
        const int x = (outline.x0 + outline.x1) / 2, y = (outline.y0 + outline.y1) / 2;
        // The list runs from bottom to top, so the first hit from the back is the topmost outline
        // at that point, and it alone decides. For an outline from x 100 to 200 the point tested
        // is at x 150.
        for (auto it = m_drawn.rbegin(); it != m_drawn.rend(); ++it)
            if (it->second.Contains(x, y)) return !IsPartOf(it->first, &node);
        return false;
    }

    void Node(Component& node, int depth)
    {
        // An invisible node takes its whole subtree with it. An inner label loses only its own
        // line: its children still follow at depth + 1.
        if (!node.IsVisible()) return;
        if (!IsInnerLabel(node)) Line(node, depth);
        for (const auto& child : node.GetChildren())
            if (child) Node(*child, depth + 1);
    }

    // A text area's own label: its text is the area's, already written.
    static bool IsInnerLabel(Component& node)
    {
        auto* area = dynamic_cast<UITextArea*>(node.GetParent());
        return area && area->GetLabel() == &node;
    }

    void Line(Component& node, int depth)
    {
        const float w = node.GetDisplayed().width, h = node.GetDisplayed().height;
        const PixelRect outline = Outline(node);
        // The letters are appended in a fixed order. An enabled widget without focus that accepts
        // only taps gives "veT", and one that is also a checked box gives "vekT".
        std::string flags = "v";
        if (auto* widget = dynamic_cast<UIComponent*>(&node)) {
            flags += widget->IsEnabled() ? 'e' : 'd';
            if (widget->IsInFocus()) flags += 'f';  // typing goes here
        }
        if (auto* box = dynamic_cast<UICheckBox*>(&node); box && box->IsChecked()) flags += 'k';
        const char* gesture = nullptr;
        for (const auto& [kind, letter] : {std::pair{Vesk::kTapGestureEvent, 'T'}, std::pair{Vesk::kTouchGestureEvent, 'U'},
                                           std::pair{Vesk::kDragGestureEvent, 'D'}})
            if (node.AcceptsGesture(kind, 0, 0)) {
                flags += letter;
                // The first accepted kind, in the order tap, touch, drag, is the one a click point
                // is looked for.
                if (!gesture) gesture = kind;
            }
        // -1, -1 stays in the line when the node takes no gesture, has no area or offers no click
        // point.
        Vesk::ScreenPixel tap{-1, -1};
        if (gesture && w > 0 && h > 0) FindTap(node, gesture, tap);
        const std::string text = Text(node);
        // Cover is tested only for nodes with a gesture, a text or a name.
        if ((gesture || !text.empty() || !node.GetName().IsEmpty()) && Overdrawn(node, outline)) flags += 'o';
        // Tabs and line breaks in the name and the text were turned into blanks or dropped with a
        // tag, so they cannot split the line or shift its columns.
        m_out += "node\t" + std::to_string(depth) + "\t" + node.GetTypeName() + "\t" + Plain(node.GetName().CStr()) +
                 "\t" + std::to_string(outline.x0) + "\t" + std::to_string(outline.y0) + "\t" +
                 std::to_string(outline.x1 - outline.x0) + "\t" + std::to_string(outline.y1 - outline.y0) + "\t" +
                 flags + "\t" + std::to_string(tap.x) + "\t" + std::to_string(tap.y) + "\t" + text + "\n";
    }

    void FindTap(Component& node, const char* gesture, Vesk::ScreenPixel& tap)
    {
        Vec2f p;
        if (FindClickPoint(node, gesture, p)) tap = Pixel({p.x, p.y});
    }

    Vesk::ScreenPixel Pixel(const DesignPoint& p) const
    {
        // Without a virtual screen the design coordinates, rounded, stand for pixels.
        if (!m_screen) return {int32_t(std::lround(p.x)), int32_t(std::lround(p.y))};
        return m_screen->DesignToDevicePixel(p.x, p.y);
    }

    static std::string Plain(const char* text) { return PlainWidgetText(text ? text : ""); }

    static std::string Text(Component& node)
    {
        // Raw text is not mark-up and keeps its angle brackets: "a<b" stays whole, while Plain
        // would take "<b" for an open tag and return "a".
        if (auto* area = dynamic_cast<UITextArea*>(&node))
            return area->IsRawText() ? Flatten(area->GetText().CStr()) : Plain(area->GetText().CStr());
        if (auto* label = dynamic_cast<Label*>(&node)) return Plain(label->GetText().CStr());
        return "";
    }

    static std::string Flatten(const std::string& text)
    {
        std::string out = text;
        for (char& c : out)
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
        return out;
    }

    Vesk::BaseGame& m_game;
    std::string& m_out;
    Vesk::VirtualScreen* m_screen;
    // Filled by CollectDrawn, bottom first. The plain pointers hold only while the trees stay
    // unchanged, which suits a Writer made for a single description.
    std::vector<std::pair<Component*, PixelRect>> m_drawn;
    // The same nodes as in m_drawn, kept as a set for quick lookup.
    std::unordered_set<const Component*> m_drawsItself;
};

}  // namespace

std::string PlainWidgetText(const std::string& markup)
{
    std::string out;
    // Each step adds at most one character for at least one read, so the result never outgrows
    // this.
    out.reserve(markup.size());
    bool inTag = false;
    for (size_t i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        if (inTag) {
            // Everything up to the next > is dropped, and a tag that is never closed swallows the
            // rest of the text.
            inTag = c != '>';
            continue;
        }
        if (c == '<') {
            // A line break in mark-up is a break in the text.
            if (markup.compare(i, 3, "<br") == 0 || markup.compare(i, 2, "<n") == 0) out += ' ';
            inTag = true;
            continue;
        }
        if (c == '&') {
            static const std::pair<const char*, char> kEntities[] = {
                {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool decoded = false;
            for (const auto& [entity, plain] : kEntities)
                if (markup.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
                    out += plain;
                    // The loop's own ++i takes the last character of the entity. Decoding happens
                    // once: "&amp;lt;" gives "&lt;", because reading resumes after the first
                    // semicolon. An unknown entity is copied as it stands.
                    i += std::char_traits<char>::length(entity) - 1;
                    decoded = true;
                    break;
                }
            if (decoded) continue;
        }
        out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
    }
    return out;
}

std::string DescribeWidgetTree(Vesk::BaseGame& game, const std::string& extraLines)
{
    // The frame number has to stay alone on the first line, because Update leaves out exactly that
    // line when it compares two descriptions.
    std::string out = "frame\t" + std::to_string(Vesk::GetFrameNumber()) + "\n";
    if (Vesk::VirtualScreen* screen = game.GetVirtualScreen()) {
        out += "window\t" + std::to_string(screen->GetDeviceWidth()) + "\t" + std::to_string(screen->GetDeviceHeight()) +
               "\t" + (s3eSurfaceIsFullScreen() ? "full" : "windowed") + "\n";
    }
    if (Vesk::GameSession* session = game.GetCurrentSession()) {
        auto* events = dynamic_cast<EventSession*>(session);
        State* state = events ? events->GetCurrentState() : nullptr;
        Vesk::RefPtr<Vesk::Player> local = session->GetLocalPlayer();
        // The columns are session type, state type, local player's name, paused and replaying,
        // with a dash for a missing state or player.
        out += std::string("session\t") + session->GetTypeName() + "\t" + (state ? state->GetTypeName() : "-") + "\t" +
               (local ? PlainWidgetText(local->GetName().CStr()) : std::string("-")) + "\t" +
               (events && events->IsPaused() ? "1" : "0") + "\t" + (session->IsReplaying() ? "1" : "0") + "\n";
    } else {
        out += "session\t-\n";
    }
    // These go in unaltered, so the caller has to end them with a line break, or the first scene
    // line would join the last of them.
    out += extraLines;
    Writer writer(game, out);
    writer.CollectDrawn();
    for (uint32_t n = 0; n < game.GetSceneCount(); ++n)
        if (Vesk::BaseScene* scene = game.GetScene(n)) writer.Scene(n, *scene);
    return out;
}

WidgetTreeFile::WidgetTreeFile(std::string hostPath, uint64_t intervalMs)
    : m_path(std::move(hostPath)), m_interval(intervalMs)
{
}

std::string WidgetTreeFile::ConfiguredName()
{
    char name[S3E_CONFIG_STRING_MAX] = "";
    // A missing setting and a refused name both give an empty result. "tree.txt" is accepted,
    // "logs/tree.txt" is not.
    if (s3eConfigGetString("commandline", "WidgetTreeFile", name) != S3E_RESULT_SUCCESS) return "";
    const std::string plain = name;
    // Only a plain name: the file stays in the writable folder.
    if (plain.empty() || plain.find_first_of("/\\:") != std::string::npos || plain == "." || plain == "..")
        return "";
    return plain;
}

void WidgetTreeFile::Update(Vesk::BaseGame& game, uint64_t nowMs, const std::string& extraLines)
{
    // Until a first write succeeds, each call tries again at once. After that, with an interval of
    // 500 and a last attempt at 1000, calls before 1500 return here.
    if (m_written && nowMs < m_last + m_interval) return;
    m_last = nowMs;
    std::string text = DescribeWidgetTree(game, extraLines);
    // The frame number alone changing is no change.
    const size_t body = text.find('\n');
    if (m_written && body != std::string::npos && m_text.size() > body &&
        text.compare(body, std::string::npos, m_text, m_text.find('\n'), std::string::npos) == 0)
        return;
    // The text goes to a second file that is renamed when complete, so a reader of the real path
    // does not meet a half-written one. The block closes the stream before the rename.
    const std::string temporary = m_path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return;
        file << text;
        if (!file.flush()) return;
    }
    if (std::rename(temporary.c_str(), m_path.c_str()) != 0) return;
    // Remembered only after the rename succeeded. A failed write therefore leaves the old text for
    // comparison, and the new one is tried again later even if nothing else changes.
    m_text = std::move(text);
    m_written = true;
}

}  // namespace Duv
