#pragma once
// What the card faces need to know of the running game and the table they
// lie on. The table scene installs an environment over its session; without
// one a face draws as for a game of four players with no viewer (printed
// costs, no player-dependent marks).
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
    virtual int GetPlayerCount() const { return 4; }
    // Whether the running game plays the digital event rules.
    virtual bool UsesDigitalRules() const { return false; }
    // The player the table is shown for (costs in the card row), or null.
    virtual Player* GetViewer() const { return nullptr; }
    // The player this client takes input for, or null.
    virtual Player* GetCurrentPlayer() const { return nullptr; }
    // The session is in its loot choice after an aggression (the politics
    // phase's loot step) and the acting player's first question is a loot
    // question of a raid naming the viewer.
    virtual bool IsRaidLootChoiceOf(const Player* viewer) const { return false; }
    // The dictator strength the scenario keeps on the last player (in the
    // session's order) who has the leader "DICTATOR"; 0 when none.
    virtual int GetDictatorStrength() const { return 0; }
    // Where overlays of the table go: the scene's root and the component
    // they are inserted before (either may be null: no move).
    virtual Duv::Component* GetOverlayRoot() const { return nullptr; }
    virtual Duv::Component* GetOverlayAnchor() const { return nullptr; }
    // Window pixels per design unit, vertically, and the design screen's
    // size (the large card pictures load only for faces drawn big on it).
    virtual float GetPixelsPerUnitY() const;
    virtual float GetDesignWidth() const;
    virtual float GetDesignHeight() const;
    // The screen height factor (the virtual screen's height / 1536); the
    // board views take their wide layout below 0.89.
    virtual float GetScreenHeightFactor() const { return GetDesignHeight() / 1536.0f; }
    virtual bool IsNotchedScreen() const { return false; }
    virtual bool IsExtraWideScreen() const { return false; }
    // The display option of a kind of landscape picture ("show_buildings",
    // "show_units", ...); shown unless the player turned it off.
    virtual bool IsPictureShown(const Vesk::String& filterKey) const { return true; }
    virtual bool IsZoomAreaOpen() const { return false; }
    // Whether the session replays the saved events of a loaded game.
    virtual bool IsReplaying() const { return false; }
    // The session's current age (0 = A).
    virtual int GetTableAge() const { return 0; }
    // The game's damped user-interface scale (1 - (1 - s) / 1.5).
    virtual float GetDampedUiScale() const { return 1; }
    virtual float GetUiScale() const { return 1; }
    // The hover hint of a table component (the focus manager's target text).
    virtual void SetFocusHint(Duv::Component* component, const Vesk::String& text) {}
    // A tappable mark joins the scene's hotkey handling.
    virtual void RegisterHotkeyComponent(Duv::Component* component) {}
};

// The installed environment; a default one when none is installed.
FaceEnvironment& GetFaceEnvironment();
// The caller keeps ownership; null restores the default.
void SetFaceEnvironment(FaceEnvironment* environment);

}  // namespace Zov
