#pragma once
// What the card faces and the board views need to know of the running game
// and the table they lie on. The table scene installs an environment over
// its session and itself (SessionFaceEnvironment); without one the null
// environment answers as for a game of four players with no viewer (printed
// costs, no player-dependent marks, no hints).
#include "engine/core/String.h"

namespace Duv {
class Component;
}

namespace Zov {

class Player;

class FaceEnvironment {
public:
    virtual ~FaceEnvironment() = default;

    // Players of the running game (the card texts' numeric argument).
    virtual int GetPlayerCount() const = 0;
    // Whether the running game plays the digital event rules.
    virtual bool UsesDigitalRules() const = 0;
    // The player the table is shown for (costs in the card row), or null.
    virtual Player* GetViewer() const = 0;
    // The player this client takes input for, or null.
    virtual Player* GetCurrentPlayer() const = 0;
    // The session is in its loot choice after an aggression (the politics
    // phase's loot step) and the acting player's first question is a loot
    // question of a raid naming the viewer.
    virtual bool IsRaidLootChoiceOf(const Player* viewer) const = 0;
    // The dictator strength the scenario keeps on the last player (in the
    // session's order) who has the leader "DICTATOR"; 0 when none.
    virtual int GetDictatorStrength() const = 0;
    // Where overlays of the table go: the scene's root and the component
    // they are inserted before (either may be null: no move).
    virtual Duv::Component* GetOverlayRoot() const = 0;
    virtual Duv::Component* GetOverlayAnchor() const = 0;
    // Window pixels per design unit, vertically, and the design screen's
    // size (the large card pictures load only for faces drawn big on it).
    // The defaults read the engine's virtual screen, which every table shares.
    virtual float GetPixelsPerUnitY() const;
    virtual float GetDesignWidth() const;
    virtual float GetDesignHeight() const;
    // The screen height factor (the virtual screen's height / 1536); the
    // board views take their wide layout below 0.89.
    // The default is right for every table: it follows the design height above.
    virtual float GetScreenHeightFactor() const { return GetDesignHeight() / 1536.0f; }
    virtual bool IsNotchedScreen() const = 0;
    // The output surface is at least 1.8 times as wide as it is high.
    virtual bool IsExtraWideScreen() const = 0;
    virtual bool IsZoomAreaOpen() const = 0;
    // Whether the session replays the saved events of a loaded game.
    virtual bool IsReplaying() const = 0;
    // The session's current age (0 = A).
    virtual int GetTableAge() const = 0;
    // The game's user-interface scale, and its damped form 1 - (1 - s) / 1.5.
    virtual float GetUiScale() const = 0;
    virtual float GetDampedUiScale() const = 0;
    // Whether the session lets the cards register their hover hints now.
    virtual bool AreTooltipsEnabled() const = 0;
    // The hover hint of a table component (the focus manager's target text).
    virtual void SetFocusHint(Duv::Component* component, const Vesk::String& text) = 0;
    // A component joins the table scene's hover and keyboard targets.
    virtual void RegisterHotkeyComponent(Duv::Component* component) = 0;
    // The named hotkey taps the component while the table is shown.
    virtual void BindHotkeyTap(const char* name, Duv::Component* component) = 0;
};

// Headless play, self-play and views built without a table: four players,
// nobody viewing, an unscaled normal screen, no hints and no hotkeys.
class NullFaceEnvironment : public FaceEnvironment {
public:
    int GetPlayerCount() const override { return 4; }
    bool UsesDigitalRules() const override { return false; }
    Player* GetViewer() const override { return nullptr; }
    Player* GetCurrentPlayer() const override { return nullptr; }
    bool IsRaidLootChoiceOf(const Player*) const override { return false; }
    int GetDictatorStrength() const override { return 0; }
    Duv::Component* GetOverlayRoot() const override { return nullptr; }
    Duv::Component* GetOverlayAnchor() const override { return nullptr; }
    bool IsNotchedScreen() const override { return false; }
    bool IsExtraWideScreen() const override { return false; }
    bool IsZoomAreaOpen() const override { return false; }
    bool IsReplaying() const override { return false; }
    int GetTableAge() const override { return 0; }
    float GetUiScale() const override { return 1; }
    float GetDampedUiScale() const override { return 1; }
    bool AreTooltipsEnabled() const override { return false; }
    void SetFocusHint(Duv::Component*, const Vesk::String&) override {}
    void RegisterHotkeyComponent(Duv::Component*) override {}
    void BindHotkeyTap(const char*, Duv::Component*) override {}
};

// The installed environment; the null one when none is installed.
FaceEnvironment& GetFaceEnvironment();
// The caller keeps ownership; null restores the null environment.
void SetFaceEnvironment(FaceEnvironment* environment);

}  // namespace Zov
