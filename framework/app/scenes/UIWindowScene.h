#pragma once
// A scene that shows one window and leaves the scene stack when the window
// closes or the back key is pressed.
#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/UIComponent.h"
#include "framework/ui/widgets/WidgetNames.h"

namespace Duv {

class UIWindowScene : public Scene {
public:
    explicit UIWindowScene(UIComponent* window);
    ~UIWindowScene() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kUIWindowSceneTypeName || Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kUIWindowSceneTypeName; }
    // The window added to the root and shown at once.
    void Build() override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    // The scene leaves the stack; the window is not told.
    bool OnBackPressed() override;

    UIComponent* GetWindow() const { return m_window; }

private:
    void Leave();

    Vesk::RefPtr<UIComponent> m_window;
};

}  // namespace Duv
