#pragma once
// The overlay shown while the client waits for the game server: a small
// spinning indicator over whatever is on screen and, once the connection is
// lost, a window "Connection problems" with "Reconnect" and "Go to menu".
// The game object pushes it on top of the stack and keeps at most one.
#include "framework/app/scenes/ReconnectOverlaySettings.h"
#include "framework/app/scenes/Scene.h"

namespace Duv {

class BMLabel;
class Game;

class ReconnectScene : public Scene {
public:
    ReconnectScene(Game* game, const ReconnectOverlaySettings& settings);
    ~ReconnectScene() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kReconnectSceneTypeName || Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kReconnectSceneTypeName; }

    void Build() override;
    bool Update(float dtMs) override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;

    // While modal, the root takes every tap, touch, drag and swipe itself.
    void CaptureInput();
    void MarkDialogOnLoss();
    void MarkHoldInput();
    // The indicator, at once or after the settings' delay.
    void ShowIndicator();
    void OnConnectionLost();

    void SetModalOverlay(bool modal) { m_modalOverlay = modal; }
    bool IsModalOverlay() const { return m_modalOverlay; }
    bool IsInputCaptured() const { return m_inputCaptured; }
    bool IsDialogOnLoss() const { return m_dialogOnLoss; }
    bool IsHoldingInput() const { return m_holdInput; }
    bool IsIndicatorPending() const { return m_indicatorPending; }
    Area* GetDialogWindow() const { return m_window.Get(); }
    Area* GetMenuButton() const { return m_menuButton.Get(); }
    Area* GetReconnectButton() const { return m_reconnectButton.Get(); }
    Area* GetIndicator() const { return m_indicator.Get(); }
    BMLabel* GetTitleLabel() const { return m_title.Get(); }
    BMLabel* GetMessageLabel() const { return m_message.Get(); }

private:
    void MakeButton(Vesk::RefPtr<Area>& button, Vesk::RefPtr<BMLabel>& label, const Vesk::String& caption,
                    const char* font, float x);

    Game* m_owner;
    bool m_inputCaptured = false;
    bool m_modalOverlay = true;
    ReconnectOverlaySettings m_settings;
    Vesk::RefPtr<Area> m_window;
    Vesk::RefPtr<BMLabel> m_title;
    Vesk::RefPtr<BMLabel> m_message;
    Vesk::RefPtr<Area> m_menuButton;
    Vesk::RefPtr<BMLabel> m_menuLabel;
    Vesk::RefPtr<Area> m_reconnectButton;
    Vesk::RefPtr<BMLabel> m_reconnectLabel;
    Vesk::RefPtr<Area> m_indicator;
    bool m_dialogOnLoss = false;
    bool m_holdInput = false;
    float m_indicatorDelayMs = 0;
    float m_indicatorElapsed = 0;
    bool m_indicatorPending = false;
};

// Colour bytes of a packed 0xAABBGGRR colour.
Color4 UnpackColor(uint32_t packed);

}  // namespace Duv
