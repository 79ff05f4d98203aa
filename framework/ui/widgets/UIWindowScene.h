#pragma once
// A scene that shows one window and leaves the scene stack when the window
// closes or the back key is pressed.
//
// It carries its own root area (design-screen sized, with a 2D camera),
// ticks it, draws it layer by layer and routes gestures to UI widgets, the
// least of a framework scene that it needs; once the framework scene
// exists this class derives from it and keeps only its own operations.
#include "engine/app/scene/BaseScene.h"
#include "framework/ui/core/UIComponent.h"
#include "framework/ui/widgets/WidgetNames.h"

namespace Duv {

class UIWindowScene : public Vesk::BaseScene, public UIListener {
public:
    explicit UIWindowScene(UIComponent* window);
    ~UIWindowScene() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUIWindowSceneTypeName; }
    // The root made, the window added to it and shown at once.
    void Build() override;
    bool Update(float dtMs) override;
    void Draw(Vesk::AppRenderer* renderer) override;
    void OnRemoved() override;
    Vesk::GestureAccepter* FindComponentAt(float x, float y, const char* typeName) override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    // The scene leaves the stack; the window is not told.
    bool OnBackPressed() override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;

    UIComponent* GetWindow() const { return m_window; }
    Area* GetRootComponent() const { return m_root; }

private:
    void Leave();

    Vesk::RefPtr<UIComponent> m_window;
    Vesk::RefPtr<Area> m_root;
};

}  // namespace Duv
