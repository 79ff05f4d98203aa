#pragma once
// The card faces' environment over a running game session and the table
// scene that shows it: players, rules, the viewer, the raid loot choice, the
// dictator's strength, the age and replays from the session; the screen, the
// user-interface scale, the zoom, the overlays, the hover hints and the
// hotkeys from the table. The table scene installs one (and tells it the
// player the table shows); without a session or a table it answers as the
// null environment does.
#include "engine/core/RefCount.h"
#include "game/table/views/faces/FaceEnvironment.h"

namespace Zov {

class GameScene;
class GameSession;

class SessionFaceEnvironment : public FaceEnvironment {
public:
    SessionFaceEnvironment(GameSession* session, GameScene* table) : m_session(session), m_table(table) {}

    // The player whose board the table shows; the session's local player when null.
    void SetViewer(Player* viewer) { m_viewer = viewer; }

    int GetPlayerCount() const override;
    bool UsesDigitalRules() const override;
    Player* GetViewer() const override;
    Player* GetCurrentPlayer() const override;
    bool IsRaidLootChoiceOf(const Player* viewer) const override;
    int GetDictatorStrength() const override;
    Duv::Component* GetOverlayRoot() const override;
    Duv::Component* GetOverlayAnchor() const override;
    bool IsNotchedScreen() const override;
    bool IsExtraWideScreen() const override;
    bool IsZoomAreaOpen() const override;
    bool IsReplaying() const override;
    int GetTableAge() const override;
    float GetUiScale() const override;
    float GetDampedUiScale() const override;
    bool AreTooltipsEnabled() const override;
    void SetFocusHint(Duv::Component* component, const Vesk::String& text) override;
    void RegisterHotkeyComponent(Duv::Component* component) override;
    void BindHotkeyTap(const char* name, Duv::Component* component) override;

private:
    GameSession* m_session;
    GameScene* m_table;
    Player* m_viewer = nullptr;
};

}  // namespace Zov
