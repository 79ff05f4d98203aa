#pragma once
// A scene that carries one component tree the way the framework's scenes
// do: it ticks the root, draws it once per layer from -1 up to 7, searches
// gesture targets from layer 8 down to -1, and routes events: framework
// buttons get their taps and touches, UI widgets their gestures, and every
// event is written down. Commands sent to it are written down too.
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/camera/Camera.h"
#include "engine/app/input/Gesture.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/scene/BaseScene.h"
#include "framework/ui/core/Button.h"
#include "framework/ui/core/UIComponent.h"

namespace uitest {

class TreeScene : public Vesk::NullScene {
public:
    TreeScene()
    {
        root = new Duv::Area;
        root->SetName("root");
        root->SetSize(2048, 1536);
        root->SetCamera(new Vesk::Camera2D);
    }
    bool Update(float dtMs) override
    {
        root->Tick(dtMs);
        return true;
    }
    void Draw(Vesk::AppRenderer* renderer) override
    {
        auto* r = static_cast<Vesk::Renderer*>(renderer);
        for (int32_t layer = -1; layer <= 7; ++layer) root->Draw(*r, layer, 0, 1);
    }
    Vesk::GestureAccepter* FindComponentAt(float x, float y, const char* typeName) override
    {
        for (int32_t layer = 8; layer >= -1; --layer)
            if (Duv::Component* hit = root->FindComponentAt(x, y, typeName, layer)) return hit;
        return nullptr;
    }
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override
    {
        auto* component = static_cast<Duv::Component*>(sender);
        std::ostringstream line;
        line << component->GetName().CStr() << ": " << event->GetTypeName();
        events.push_back(line.str());
        if (component->IsKindOf(Duv::kButtonTypeName)) {
            auto* button = static_cast<Duv::Button*>(component);
            if (!button->IsEnabled()) return false;
            const char* type = event->GetTypeName();
            if (type == Vesk::kTapGestureEvent) {
                auto* tap = static_cast<Vesk::TapGestureEvent*>(event);
                return button->OnTap(tap->x, tap->y);
            }
            if (event->GetFamily() == Vesk::kTouchGestureEvent) {
                auto* touch = static_cast<Vesk::TouchGestureEvent*>(event);
                if (type == Vesk::kTouchStartGestureEvent) return button->OnTouchStart(touch->x, touch->y, touch->touchId);
                if (type == Vesk::kTouchMoveGestureEvent) return button->OnTouchMove(touch->x, touch->y, touch->touchId);
                if (type == Vesk::kTouchEndGestureEvent) return button->OnTouchEnd(touch->x, touch->y, touch->touchId);
            }
        }
        if (component->IsKindOf(Duv::kUIComponentTypeName))
            return static_cast<Duv::UIComponent*>(component)->HandleGesture(event);
        return false;
    }
    int32_t HandleCommand(int32_t code) override
    {
        commands.push_back(code);
        return 1;
    }

    Vesk::RefPtr<Duv::Area> root;
    std::vector<std::string> events;
    std::vector<int32_t> commands;
};

}  // namespace uitest
