#pragma once
// What the table scene's files share: the stand-in hands, the parts of one
// player, a dialog entry, and small geometry helpers.
#include <map>
#include <memory>

#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/core/Area.h"
#include "framework/app/report/BugReportWindow.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerAvatar.h"
#include "game/session/session/InfoDialog.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/scene/ConfirmDialog.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/scene/TableDecor.h"

namespace Zov {

class Avatar;

struct ActionFrame;

namespace tablescene {

// A label in an action frame's look holding the text, as wide as asked and
// as high as its text (the text is the session's or the rules' mark-up,
// names in it escaped where it was written).
Vesk::RefPtr<Duv::BMLabel> MakeFrameLabel(const ActionFrame& look, const char* name, float width,
                                          const Vesk::String& text);

// A card of the stand-in views, and the card row's thirteen positions.
constexpr float kCardWidth = 135.0f, kCardHeight = 200.0f;
// A card presented in the middle of the table is this high at damped scale 1.
constexpr float kPresentedCardHeight = 800.0f;
constexpr float kRowSlotStep = 146.0f;
// The card row's scale by screen ratio (a lower window packs it tighter).
constexpr float kRowScale = 0.90234375f, kRowScaleLowNotch = 0.8203125f;
// Extra room between the log's wrapped lines, in the log font's pixels.
constexpr int32_t kLogLineSpacing = 30;
// A notch of the mouse wheel scrolls the log this far (design units).
constexpr float kLogWheelStep = 10.0f;
// The deck labels count at this many milliseconds per card.
constexpr float kCounterMsPerUnit = 30.0f;

// The right and bottom edges of a component in its parent's units.
inline float RightEdge(const Duv::Component& c)
{
    const float w = c.GetWidth() * c.GetScaleX();
    return c.IsByCenter() ? c.GetX() + w / 2 : c.GetX() + w;
}
inline float LeftEdge(const Duv::Component& c)
{
    const float w = c.GetWidth() * c.GetScaleX();
    return c.IsByCenter() ? c.GetX() - w / 2 : c.GetX();
}
inline float BottomEdge(const Duv::Component& c)
{
    const float h = c.GetHeight() * c.GetScaleY();
    return c.IsByCenter() ? c.GetY() + h / 2 : c.GetY() + h;
}
inline float TopEdge(const Duv::Component& c)
{
    const float h = c.GetHeight() * c.GetScaleY();
    return c.IsByCenter() ? c.GetY() - h / 2 : c.GetY();
}

inline Vesk::RefPtr<Duv::Area> ColourArea(const char* name, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    Vesk::RefPtr<Duv::Area> area(new Duv::Area(r, g, b, a));
    area->SetName(name);
    return area;
}

// A hand of a player's table (the board views' fan or the stand-in) as the
// states' hover routing sees it.
class ShownHand : public TableHand {
public:
    explicit ShownHand(Duv::PlayerHand* hand) : m_hand(hand) {}
    bool IsHand(const Duv::Component* component) const override { return component == m_hand.Get(); }
    bool Holds(const Duv::Component* card) const override
    {
        for (const auto& c : m_hand->GetCards())
            if (c.Get() == card) return true;
        return false;
    }
    bool IsUnder(const Vesk::GestureEvent& gesture) const override;
    // The hand's facing is its card mode (2: face up to its owner only).
    int GetCardMode() const override { return m_hand->GetFacing(); }
    void ApplyCardChanges() override { m_hand->ApplyCardChanges(); }
    void SetHighlightedCard(Duv::Component* card) override { m_hand->SelectCard(dynamic_cast<Duv::Card*>(card)); }
    void Layout(float seconds) override { m_hand->Layout(seconds); }
    void AnimateCardChanges(float seconds) override { m_hand->AnimateCardChanges(seconds, 0); }

private:
    Vesk::RefPtr<Duv::PlayerHand> m_hand;
};

}  // namespace tablescene

// What the table shows of one player: the board's stand-in with its two
// hands. It answers the player's view hooks and draws the marks the rules
// choose for the player's avatar (GameScenePlayerView.cpp).
struct GameScene::PlayerParts : public PlayerView, public PlayerAvatar {
    PlayerParts(GameScene& scene, Player& player) : scene(scene), player(player) {}
    void OnRefreshView(Player& player) override;
    void OnSandClock(Player& player, bool shown) override;
    void OnQuestionAdded(Player& player, UnresolvedAction* question, int position) override;
    void OnQuestionRemoved(Player& player, UnresolvedAction* question) override;
    void OnOlympicGames(Player& player, bool shown) override;
    void OnPrivateLogChanged(Player& player) override;
    void OnRelayoutHand(Player& player) override;
    void OnZoomMode(Player& player, bool zoom) override;

    void ShowLeaderToken(const char* leaderId) override;
    void RemoveLeaderToken() override;
    void ShowEmptyLeaderToken() override;
    void ShowTovarikToken(bool shown) override;
    void ShowHimejiMark(bool shown) override;
    void SetPlayer(Player& player) override;

    // The player's avatar in the overview (remade with the overview), or null.
    Avatar* FindAvatar() const;
    // Puts the marks kept here on a newly made avatar.
    void RestoreAvatarMarks();
    // The board shows the war sky exactly while the model has wars.
    void FollowWars();
    // The hand's taken marks and the tactics' HESKU_VORLU marks follow the model.
    void FollowFaceMarks();
    // The hands' arrangement by the phase, and their cards' hints.
    void RefreshHand();

    GameScene& scene;
    Player& player;
    // What the avatar shows, kept for an avatar made again.
    bool sandClock = false;
    Vesk::String leaderToken;  // "GameScene/reminder" + this; unset: none
    bool leaderTokenShown = false;
    bool tovarik = false, himeji = false;
    // The arrangement the hands had before a discard asked of him out of his turn; -1: none.
    int arrangementBeforeDiscard = -1;
    // The pact faces that took their note, with the sides it names.
    std::map<const void*, std::pair<const void*, const void*>> notedPacts;
    Vesk::RefPtr<Duv::Area> area;
    Vesk::RefPtr<Duv::PlayerHand> civilHand, militaryHand;
    std::unique_ptr<tablescene::ShownHand> civilShown, militaryShown;
};

// A dialog the session asked to show, with its view once it is shown.
struct GameScene::DialogEntry {
    InfoDialogRef dialog;
    Vesk::RefPtr<Dialog> view;
};

}  // namespace Zov
