#pragma once
// The base of the game's menu and side scenes that open as a window over a
// darkened screen on top of another scene: the overlay window with its close
// button, a dark layer under it that keeps the gestures from the scene
// beneath, and a link to that scene, which is suspended while the window
// shows. The game table and the game's full-screen scenes derive from the
// framework scene directly instead.
#include "framework/app/game/Game.h"
#include "framework/app/scenes/Scene.h"

namespace Zov {

extern const char kGameBaseSceneTypeName[];

class BaseScene : public Duv::Scene {
public:
    BaseScene();
    // The parent is not held: it outlives the scene over it.
    explicit BaseScene(Vesk::BaseScene* parent);
    ~BaseScene() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kGameBaseSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kGameBaseSceneTypeName; }

    void Build() override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;

    virtual void ShowOverlayWindow(bool show);
    virtual bool ClosesOnOutsideTap() const { return true; }

    bool IsOverlayCloseTap(Duv::Component* component, const Vesk::GestureEvent& event) const;
    // Strictly inside the window's rectangle counts as inside; its border is outside.
    bool IsOutsideOverlayWindow(const Vesk::GestureEvent& event) const;
    Vesk::BaseScene* GetParentScene() const { return m_parent; }
    bool IsOverlayShown() const { return m_overlayShown; }
    bool IsOverlayLocked() const { return m_overlayLocked; }
    void SetOverlayWindowLocked(bool locked);
    void FitOverlayWindowToScreen();
    // The close button, at the game's UI scale, in the window's top right corner.
    void PlaceCloseButtonTopRight();
    void SetOverlayWindowSize(float w, float h);
    void SetOverlayWindowPosition(float x, float y);
    void SetOverlayWindowCentered(bool byCenter);
    void SetOverlayWindowScale(float s);

    Duv::Area* GetOverlayContent() const { return m_content.Get(); }
    Duv::Area* GetOverlayWindow() const { return m_window.Get(); }
    Duv::Area* GetDarkLayer() const { return m_darkLayer.Get(); }
    Duv::Component* GetCloseButton() const { return m_closeButton.Get(); }
    Duv::StringManager* GetCommonStrings() const { return m_commonStrings.Get(); }

private:
    // The game's framed window with its close button.
    Vesk::RefPtr<Duv::Area> MakeOverlayWindow(Vesk::RefPtr<Duv::Component>& closeButton);

    Vesk::RefPtr<Duv::Area> m_content;
    Vesk::RefPtr<Duv::Area> m_window;
    Vesk::RefPtr<Duv::Component> m_closeButton;
    Vesk::RefPtr<Duv::StringManager> m_commonStrings;
    Vesk::BaseScene* m_parent = nullptr;
    bool m_overlayShown = false;
    bool m_overlayLocked = false;
    Vesk::RefPtr<Duv::Area> m_darkLayer;
};

}  // namespace Zov
