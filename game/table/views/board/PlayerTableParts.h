#pragma once
// One player's parts of the game table, built once when the game is set up:
// the table area the size of the screen, the board plane seen through a
// tilted camera, the landscape's bottom picture, the board, the hands and
// the token banks placed beside the hands. The table scene shows one
// player's parts at a time.
#include <functional>

#include "engine/core/RefCount.h"
#include "framework/ui/core/Area.h"

namespace Vesk {
class Camera3D;
}

namespace Duv {
class BMLabel;
class LogArea;
class LogBuffer;
}  // namespace Duv

namespace Zov {

class HandManager;
class PlayerArea;
class TokenBanks;

struct TableLayoutFacts {
    float screenWidth = 2048;
    float screenHeight = 1536;
    // The game's damped user-interface scale.
    float uiScale = 1;
    // The session's game kind (0: the hands leave room on the left).
    int gameKind = 0;
    // The card-row area's left edge and the card row's bottom edge.
    float rowLeft = 0;
    float rowExtent = 261;
    bool tutorialBeforeSecondRound = false;
    // The table's right-hand panel, edges (none when right <= left).
    float rightPanelLeft = 0;
    float rightPanelRight = 0;
};

// The table's round button with that caption (the parts stay below the table scene).
using RoundButtonMaker = std::function<Vesk::RefPtr<Duv::Component>(const char* caption)>;

class PlayerTableParts : public Vesk::RefCount {
public:
    PlayerTableParts(Vesk::Player* player, int colourIndex, const TableLayoutFacts& facts);
    ~PlayerTableParts();

    // Puts the token banks beside the hands (once; a second call does nothing).
    void PlaceTokenBanks(bool animated);
    // The reminder strip moves over 0.4 s: up to the top-left corner while
    // the card row is away (the zoom shows), or back under the row.
    void PlaceRemindersTop();
    void PlaceRemindersBesideRow();

    Duv::Area* GetTableArea() const { return m_table; }
    Duv::Component* GetBoardPlane() const { return m_plane; }
    Duv::Area* GetLandscape() const { return m_landscape; }
    Duv::Area* GetReminderStrip() const { return m_reminders; }
    PlayerArea* GetBoard() const { return m_board; }
    HandManager* GetHands() const { return m_hands; }
    TokenBanks* GetTokenBanks() const { return m_banks; }
    Vesk::Camera3D* GetCamera() const { return m_camera; }
    Duv::Area* GetLabelHolder() const { return m_labelHolder; }
    Duv::BMLabel* GetLabel() const { return m_label; }

    // The private-log parts of the leader YORL_DRAVOK, made on first demand
    // and then only shown and hidden: a button on the leader's portrait
    // beside the hands, and a panel over the table with the private log.
    static void SetRoundButtonMaker(RoundButtonMaker maker);
    void BuildDravokLogPanel();
    void ShowDravokButton(bool show);
    void ShowDravokLog(bool show);
    bool IsDravokLogShown() const;
    // A tap on the button shows the panel when hidden and hides it when
    // shown; a tap on the shown panel hides it. False for anything else.
    bool HandleTap(Duv::Component* component);
    Duv::Component* GetDravokButton() const { return m_dravokButton; }
    Duv::Area* GetDravokPortrait() const { return m_dravokPortrait; }
    Duv::Area* GetDravokPanel() const { return m_dravokPanel; }
    Duv::LogBuffer* GetPrivateLog() const { return m_privateLog; }
    Duv::LogArea* GetPrivateLogView() const { return m_privateLogView; }

    // The cameras of the faces that belong to the board (BoardCamera.h): a
    // face lifted off it is turned flat, and back to the board's view.
    // The faces on the board have no camera of their own: they are drawn
    // through the plane's one camera, which the zoom tilts and moves for the
    // whole board at once. A face takes the board's tilt as it joins the
    // plane and loses it as it leaves; giving each face its own camera would
    // make every face follow each zoom step. Only the card detail's lifted
    // copy turns with a camera of its own, so CopyCameraTo has no caller.
    void CopyCameraTo(Vesk::Camera3D* camera) const;
    void FlattenCamera(Vesk::Camera3D* camera) const;
    void RestoreCamera(Vesk::Camera3D* camera) const;

private:
    void MoveReminders(float x, float y);
    TableLayoutFacts m_facts;
    Vesk::RefPtr<Vesk::Camera3D> m_camera;
    Vesk::RefPtr<Duv::Area> m_table;
    Vesk::RefPtr<Duv::Component> m_plane;
    Vesk::RefPtr<Duv::Area> m_landscape;
    Vesk::RefPtr<Duv::Area> m_reminders;
    Vesk::RefPtr<PlayerArea> m_board;
    Vesk::RefPtr<HandManager> m_hands;
    Vesk::RefPtr<TokenBanks> m_banks;
    Vesk::RefPtr<Duv::Area> m_labelHolder;
    Vesk::RefPtr<Duv::BMLabel> m_label;
    Vesk::RefPtr<Duv::Component> m_dravokButton;
    Vesk::RefPtr<Duv::Area> m_dravokPortrait, m_dravokPanel;
    Vesk::RefPtr<Duv::LogBuffer> m_privateLog;
    Vesk::RefPtr<Duv::LogArea> m_privateLogView;
};

}  // namespace Zov
