#pragma once
// Fixtures for the UI toolkit's tests: a game object (the frame counter the
// timelines read), the recording render device, a root area of the design
// screen's size with a 2D camera, frames that tick the tree, passes that
// draw it layer by layer, the quads a frame drew, a dump of a tree and
// lookup by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app/BaseGame.h"
#include "engine/app/camera/Camera.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Renderer.h"
#include "framework/session/EventSession.h"
#include "framework/session/SessionServices.h"
#include "framework/session/State.h"
#include "framework/ui/core/Area.h"
#include "platform/s3eDebug.h"

namespace uitest {

// One drawn quad: corners in design units (top-left, top-right,
// bottom-right, bottom-left as given), vertex colour and UV of the first
// corner, texture and blend of its draw call.
struct DrawnQuad {
    Vesk::RecordedVertex corner[4];
    uint32_t color = 0;
    bool textured = false;
    uint16_t texture = 0xFFFF;
    uint64_t blend = 0;
    int scissor[4] = {0, 0, 0, 0};

    float X0() const { return std::min({corner[0].x, corner[1].x, corner[2].x, corner[3].x}); }
    float Y0() const { return std::min({corner[0].y, corner[1].y, corner[2].y, corner[3].y}); }
    float X1() const { return std::max({corner[0].x, corner[1].x, corner[2].x, corner[3].x}); }
    float Y1() const { return std::max({corner[0].y, corner[1].y, corner[2].y, corner[3].y}); }
};

inline std::vector<DrawnQuad> Quads(const std::vector<Vesk::RecordedDraw>& draws)
{
    std::vector<DrawnQuad> out;
    for (const Vesk::RecordedDraw& d : draws) {
        for (size_t i = 0; i + 6 <= d.vertices.size(); i += 6) {
            DrawnQuad q;
            // Two triangles (0, 1, 2) and (0, 2, 3).
            q.corner[0] = d.vertices[i];
            q.corner[1] = d.vertices[i + 1];
            q.corner[2] = d.vertices[i + 2];
            q.corner[3] = d.vertices[i + 5];
            q.color = d.vertices[i].Color();
            auto t = d.textures.find(0);
            q.textured = t != d.textures.end() && t->second.idx != 0xFFFF;
            if (q.textured) q.texture = t->second.idx;
            q.blend = d.Blend();
            for (int k = 0; k < 4; ++k) q.scissor[k] = d.scissor[k];
            out.push_back(q);
        }
    }
    return out;
}

inline std::string Num(float v)
{
    if (std::fabs(v - std::round(v)) < 0.01f) return std::to_string(int(std::lround(v)));
    std::ostringstream s;
    s.precision(4);
    s << v;
    return s.str();
}

// "Type name [x0,y0 x1,y1] hidden L<current layer> rgba(...)" per
// component, children indented; the rectangle is the displayed one in world
// units, the colour the effective displayed one.
inline void DumpTree(Duv::Component& c, std::vector<std::string>& out, int depth = 0, int32_t inherited = 0)
{
    const float w = c.GetDisplayed().width, h = c.GetDisplayed().height;
    Duv::Vec2f p[4] = {c.DisplayedLocalToWorld(0, 0), c.DisplayedLocalToWorld(w, 0), c.DisplayedLocalToWorld(w, h),
                       c.DisplayedLocalToWorld(0, h)};
    float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
    for (const auto& q : p) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    const Duv::Color4 col = c.GetEffectiveColor(true);
    const int32_t layer = c.GetCurrentLayer(inherited);
    std::ostringstream s;
    s << std::string(size_t(depth) * 2, ' ') << c.GetTypeName() << " " << c.GetName().CStr() << " [" << Num(x0) << ","
      << Num(y0) << " " << Num(x1) << "," << Num(y1) << "]" << (c.IsVisible() ? "" : " hidden") << " L" << layer
      << " rgba(" << int(col.r) << "," << int(col.g) << "," << int(col.b) << "," << int(col.a) << ")";
    out.push_back(s.str());
    for (const auto& child : c.GetChildren()) DumpTree(*child, out, depth + 1, layer);
}

inline std::vector<std::string> DumpTree(Duv::Component& c)
{
    std::vector<std::string> out;
    DumpTree(c, out);
    return out;
}

// Depth first, the first component of that name.
inline Duv::Component* FindByName(Duv::Component& c, const char* name)
{
    if (c.GetName() == name) return &c;
    for (const auto& child : c.GetChildren())
        if (Duv::Component* found = FindByName(*child, name)) return found;
    return nullptr;
}

// Makes an event session the game's current one while it lives; Replay and
// Live switch it between the fast replay of a loaded game and live play.
class CurrentSession : public Duv::NullSessionServices {
public:
    CurrentSession()
    {
        Duv::SetSessionServices(this);
        session = new Duv::EventSession;
    }
    ~CurrentSession() override
    {
        session.Reset();
        Duv::SetSessionServices(nullptr);
    }
    Vesk::GameSession* GetCurrentSession() override { return session; }
    void Replay() { session->SetCatchUpMode(false); }
    // A state with the given speed factor becomes current.
    void SetSpeed(float factor)
    {
        Vesk::RefPtr<Duv::State> state(new Duv::State(session));
        state->speedFactor = factor;
        session->SetState(state, 0);
    }

    Vesk::RefPtr<Duv::EventSession> session;
};

class UITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_assert = s3eDebugGetInt(2);
        s3eDebugSetInt(2, 0);
        device.SetSurfaceSize(2048, 1536);
        device.SetDeviceSize(2048, 1536);
        Vesk::SetRenderDevice(&device);
        game = new Vesk::NullGame;
        root = new Duv::Area;
        root->SetName("root");
        root->SetSize(2048, 1536);
        root->SetCamera(new Vesk::Camera2D);
    }
    void TearDown() override
    {
        root.Reset();
        delete renderer;
        renderer = nullptr;
        game.Reset();
        Vesk::SetRenderDevice(nullptr);
        s3eDebugSetInt(2, m_assert);
    }
    // One frame of the tree: the game's frame counter moves on, then the
    // root ticks with the elapsed time.
    void Frame(float ms = 0)
    {
        game->Update(0);
        root->Tick(ms);
    }
    void Frames(int count, float ms)
    {
        for (int i = 0; i < count; ++i) Frame(ms);
    }
    template <class T = Duv::Component>
    T* Add(T* child, Duv::Component* parent = nullptr)
    {
        (parent ? parent : root.Get())->AddChild(child);
        return child;
    }
    // Draws the tree as a scene does (passes -1 to 7) and answers the draw calls.
    std::vector<Vesk::RecordedDraw> Draw() { return DrawLayers(-1, 7); }
    std::vector<DrawnQuad> DrawQuads() { return Quads(Draw()); }
    // One pass only.
    std::vector<DrawnQuad> DrawPass(int32_t layer) { return Quads(DrawLayers(layer, layer)); }
    std::vector<Vesk::RecordedDraw> DrawLayers(int32_t first, int32_t last)
    {
        if (!renderer) {
            renderer = new Vesk::Renderer(device);
            renderer->CreateBuffers();
        }
        device.ClearFrames();
        renderer->ResetStates();
        renderer->BeginFrame(nullptr);
        renderer->ResetScissor();
        for (int32_t layer = first; layer <= last; ++layer) root->Draw(*renderer, layer, 0, 1);
        renderer->EndFrame();
        return device.LastFrame() ? device.LastFrame()->draws : std::vector<Vesk::RecordedDraw>{};
    }

    Vesk::RecordingRenderDevice device;
    Vesk::RefPtr<Vesk::BaseGame> game;
    Vesk::RefPtr<Duv::Area> root;
    Vesk::Renderer* renderer = nullptr;
    int32_t m_assert = 1;
};

// A component of the given size at (x, y).
template <class T = Duv::Component>
T* Sized(float x, float y, float w, float h, const char* name = "", T* c = nullptr)
{
    if (!c) c = new T;
    c->SetName(name);
    c->SetPosition(x, y);
    c->SetSize(w, h);
    return c;
}

// A plain-colour area.
inline Duv::Area* Box(float x, float y, float w, float h, Duv::Color4 color, const char* name = "")
{
    return Sized<Duv::Area>(x, y, w, h, name, new Duv::Area(color.r, color.g, color.b, color.a));
}

}  // namespace uitest
