#pragma once
// The cover of a hot-seat table between turns: an opaque black screen with a
// framed panel naming the player whose turn it is, his large avatar on the
// panel's top edge and an "ok" button. The session shows it at every change
// of the person at the machine; tapping the button (or the hot key "ok")
// fades it away and lets the session go on. While the session loads or
// catches up, the button is disabled and shows the loading text.
#include "framework/app/scenes/Scene.h"

namespace Zov {

class Avatar;
class ButtonRound;
class Label;
class Player;
class Window;

inline constexpr char kNextPlayerSceneTypeName[] = "NextPlayerScene";

class NextPlayerScene : public Duv::Scene {
public:
    NextPlayerScene();
    ~NextPlayerScene() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kNextPlayerSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kNextPlayerSceneTypeName; }
    void Build() override;
    // Never a frame of the cover without its panel: pictures given back while
    // the table was shown are decoded again before the cover is drawn.
    void Draw(Vesk::AppRenderer* renderer) override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    // The cover takes its tap while the session catches up: the events the
    // next person has not seen wait for that tap, and other scenes stay
    // blocked until they have been shown.
    bool IsInputBlocked() const override { return Vesk::BaseScene::IsInputBlocked(); }

    // Shows the cover for the player (kept until the scene is built). A
    // computer player gets no cover: the scene shown goes on.
    void ShowFor(Player* player);
    void SetWaiting(bool waiting);
    // The presenter's hand-over: waiting (loading) or ready, with a leader's
    // picture (empty: his own), the scene pushed onto the game's stack when
    // it is not there yet.
    void Present(Player* player, bool loading, const Vesk::String& pictureId);
    // A leader's picture in place of the player's own (empty: his own).
    void SetPictureId(const Vesk::String& id) { m_pictureId = id; }
    // The "common" text of "next_player_turn" for the player, his name
    // escaped, the player colours darkened for the light panel.
    static Vesk::String GetTurnText(const Player* player);

    bool IsShown() const { return m_shown; }
    bool IsWaiting() const { return m_waiting; }
    Window* GetWindow() const { return m_window; }
    Avatar* GetAvatar() const { return m_avatar; }
    Label* GetLabel() const { return m_label; }
    ButtonRound* GetButton() const { return m_button; }

private:
    void Hide();
    void RefreshButton();

    Vesk::RefPtr<Window> m_window;
    Vesk::RefPtr<Avatar> m_avatar;
    Vesk::RefPtr<Label> m_label;
    Vesk::RefPtr<Player> m_pendingPlayer;
    Vesk::RefPtr<ButtonRound> m_button;
    Vesk::String m_pictureId;
    bool m_shown = false;
    bool m_waiting = false;
};

}  // namespace Zov
