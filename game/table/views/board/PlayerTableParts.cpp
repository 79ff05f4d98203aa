/*
 * Assembles one player's share of the table as a tree under a single screen-sized area and keeps
 * references to its parts. The constructor builds in dependency order: the camera before the plane
 * that uses it, the plane and landscape before the board that is given them, and the hands before
 * the token banks, whose place is measured from them. The private log is a later stage:
 * ShowDravokButton makes the portrait, the button and a hidden panel, and HandleTap then flips the
 * panel. Parts that move settle their pending changes first, take the new position, then animate.
 */
#include "game/table/views/board/PlayerTableParts.h"

#include <string>

#include <algorithm>

#include "engine/app/camera/Camera.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/core/NameTables.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/scroll/LogArea.h"
#include "game/table/views/board/BoardCamera.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/hands/HandManager.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"

namespace Zov {

PlayerTableParts::PlayerTableParts(Vesk::Player* player, int colourIndex, const TableLayoutFacts& facts)
    : m_facts(facts)
{
    const std::string colour = Vesk::GetColorName(colourIndex).CStr();
    m_camera = new Vesk::Camera3D;
    m_camera->Logical().theta = 60;
    m_camera->Logical().phi = 0;
    m_table = faceart::MakePanel("table", facts.screenWidth, facts.screenHeight);
    m_table->SetDrawLayer(1);
    m_table->SetAnimLayer(1);
    m_table->SetPlayer(player);
    m_plane = faceart::MakePanel("board_plane", 2400, 2500);
    m_plane->SetCamera(m_camera);
    m_table->AddChildAt(m_plane, 0, 0);
    m_landscape = faceart::MakeImageOnRequest("landscape", ("GameScene/landscapes/bottom_" + colour + ".png").c_str(), 2258, 960);
    m_landscape->SetDrawLayer(2);
    m_landscape->SetAnimLayer(2);
    // Pins the picture to the bottom right corner. On a 2048 by 1536 screen it lands at (-210,
    // 576), so the surplus width runs off the left edge.
    m_table->AddChildAt(m_landscape, facts.screenWidth - 2258, facts.screenHeight - 960);
    const float u = facts.uiScale;
    m_reminders = faceart::MakePanel("reminders", 500, 108 * u);
    m_reminders->SetDrawLayer(3);
    m_reminders->SetAnimLayer(3);
    m_table->AddChildAt(m_reminders, facts.rowLeft + 60 + 190 * u, facts.rowExtent + 15);
    m_board = new PlayerArea(player, colourIndex);
    m_board->SetSize(2600, 1536);
    m_table->AddChildAt(m_board, 0, 0);
    m_board->BuildLandscape(m_plane, m_landscape, m_table);
    const float f = facts.screenHeight / 1536;
    const float x = facts.gameKind == 0 ? 100 : 0;
    // W is the right edge of the hands, not their width: x is subtracted again below, so game kind
    // 0 moves the left edge to 100 and leaves the right edge alone. The narrower value applies to
    // screens less than about 1367 high.
    const float W = f < 0.89f ? 1360 : 1560;
    m_hands = new HandManager;
    m_hands->SetSize(W - x, 300 * f);
    m_hands->SetDrawLayer(2);
    m_hands->SetAnimLayer(2);
    m_hands->SetPlayer(player);
    // The top at 1236 * f plus the height of 300 * f equals the screen height, so the hands reach
    // exactly to the bottom edge.
    m_table->AddChildAt(m_hands, x, 1236 * f);
    m_hands->Build(player);
    m_banks = new TokenBanks(facts.tutorialBeforeSecondRound);
    m_banks->SetPlayer(player);
    m_banks->FillStartingBanks();
    // Needs the hands sized and attached, because it reads their position and inserts the banks
    // before them. Nothing is animated on this first placement.
    PlaceTokenBanks(false);
    m_board->SetTokenBanks(m_banks);
    // A free label the table can use; made and kept, never shown here.
    m_labelHolder = faceart::MakePanel("label_holder", 0, 0);
    m_label = new Duv::BMLabel("#roboto", 0, 0, 190, 460, "", false);
    m_label->SetName("label");
    m_label->SetFontSize(25);
    m_label->SetTextColorRGBA(0, 0, 0, 255);
    m_labelHolder->AddChildAt(m_label, 0, 0);
}

namespace {
RoundButtonMaker& ButtonMaker()
{
    // One maker serves all instances. It is created on first use and stays an empty function until
    // SetRoundButtonMaker fills it.
    static RoundButtonMaker maker;
    return maker;
}
}  // namespace

// Set this before the first ShowDravokButton(true): a button that already exists is kept and not
// rebuilt with the new maker.
void PlayerTableParts::SetRoundButtonMaker(RoundButtonMaker maker) { ButtonMaker() = std::move(maker); }

void PlayerTableParts::BuildDravokLogPanel()
{
    if (m_dravokPanel) return;
    const float u = m_facts.uiScale;
    m_dravokPanel = new Duv::Area(0, 0, 0, 128);
    m_dravokPanel->SetName("title-dravok-log");
    m_dravokPanel->SetSize(m_table->GetWidth(), m_table->GetHeight());
    m_dravokPanel->SetDrawLayer(7);
    m_dravokPanel->SetAnimLayer(7);
    // The panel has to receive taps itself, since HandleTap closes it when it or something inside
    // it is tapped.
    m_dravokPanel->SetTapIgnored(false);
    m_table->AddChild(m_dravokPanel);
    Duv::Area* frame = Duv::Area::CreateNinePatch("common/ActionFrame.png", 0.33f, 0.66f, 0.33f, 0.66f);
    frame->SetName("frame");
    frame->SetSize(1200, 700);
    frame->SetScale(u, u);
    frame->SetByCenter(true);
    m_dravokPanel->AddChildAt(frame, m_dravokPanel->GetWidth() / 2, m_dravokPanel->GetHeight() / 2);
    const Vesk::String title = faceart::Text(faceart::kGameStrings, Vesk::String("title-dravok-log"));
    // The title is added twice, first in black and then in white 2 units up and to the left, so
    // the black copy reads as a shadow. Swapping the two calls would put the shadow in front.
    auto addTitle = [&](float x, float y, uint8_t grey) {
        auto* label = new Label(title.CStr(), 0, 0, kStyleDialogTitle, frame->GetWidth(), 90);
        label->SetByCenter(false);
        label->SetTextColorRGBA(grey, grey, grey, 255);
        frame->AddChildAt(label, x, y);
    };
    addTitle(2, -118, 0);
    addTitle(0, -120, 255);
    m_privateLog = new Duv::LogBuffer();
    m_privateLog->markup = true;
    // The view shows the buffer it is given here. Both are null until the panel is built, so
    // GetPrivateLog and GetPrivateLogView return null before then.
    m_privateLogView = new Duv::LogArea(m_privateLog);
    m_privateLogView->SetName("private_log");
    m_privateLogView->SetSize(frame->GetWidth() - 40, frame->GetHeight() - 40);
    if (Vesk::ResourceManager* resources = Vesk::GetResourceManager()) m_privateLogView->font = resources->GetFont("#roboto");
    m_privateLogView->SetIndentWidth(40);
    m_privateLogView->SetTextColor(236, 221, 192, 255);
    m_privateLogView->fontSize = 32;
    m_privateLogView->lineHeight = 40;
    m_privateLogView->SetIndent(1);
    m_privateLogView->UpdateLineStyles();
    frame->AddChildAt(m_privateLogView, 20, 20);
    m_dravokPanel->SetVisible(false);
}

// Hiding keeps everything that was built, and hiding the portrait takes the button with it as its
// child. Showing brings back the portrait but does not open the log, and a repeated show leaves an
// open log open.
void PlayerTableParts::ShowDravokButton(bool show)
{
    if (!show) {
        if (m_dravokPortrait) m_dravokPortrait->SetVisible(false);
        if (m_dravokPanel) m_dravokPanel->SetVisible(false);
        return;
    }
    if (!m_dravokButton) {
        const Vesk::String caption = faceart::Text(faceart::kGameStrings, Vesk::String("title-dravok-button"));
        // Calling an empty std::function would throw, hence the test. Without a maker, or when the
        // maker returns null, a plain label stands in for the button.
        if (ButtonMaker()) m_dravokButton = ButtonMaker()(caption.CStr());
        if (!m_dravokButton) {
            auto* plain = new Label(caption.CStr(), 0, 0, kStyleWhite, 300, 123);
            plain->SetByCenter(false);
            m_dravokButton = plain;
        }
        m_dravokButton->SetName("title-dravok-button");
        const float s = std::min(m_facts.uiScale, 0.67f);
        m_dravokButton->SetScale(s, s);
        m_dravokButton->SetTapIgnored(false);
        m_dravokPortrait = faceart::MakeImage("dravok_portrait", Avatar::GetPicturePath(Vesk::String("YORL_DRAVOK")).CStr(),
                                              154, 154, true);
        m_dravokPortrait->SetDrawLayer(2);
        m_dravokPortrait->SetAnimLayer(2);
        const float buttonH = m_dravokButton->GetHeight() * s;
        float x = m_hands->GetX() + m_hands->GetWidth() * m_hands->GetScaleX();
        const float y = m_hands->GetY() + m_hands->GetHeight() * m_hands->GetScaleY() / 2 - buttonH / 4;
        // 77 is half of the portrait's 154, so x + 77 is its right edge. With hands ending at 1560
        // and a panel ending at 1600, 1637 is too far right and the portrait moves to the panel's
        // left edge.
        if (m_facts.rightPanelRight > m_facts.rightPanelLeft && x + 77 > m_facts.rightPanelRight)
            x = m_facts.rightPanelLeft;
        m_table->AddChildAt(m_dravokPortrait, x, y);
        const float buttonW = m_dravokButton->GetWidth() * s;
        // Both branches centre the button across the portrait and rest it on the bottom edge,
        // whichever anchor the button uses. A 300 by 123 label at scale 0.67 is 201 by 82.41,
        // which gives (-23.5, 71.59).
        const float bx = m_dravokButton->IsByCenter() ? 77 : 77 - buttonW / 2;
        const float by = m_dravokButton->IsByCenter() ? 154 - buttonH / 2 : 154 - buttonH;
        m_dravokPortrait->AddChildAt(m_dravokButton, bx, by);
    }
    m_dravokPortrait->SetVisible(true);
    BuildDravokLogPanel();
}

void PlayerTableParts::ShowDravokLog(bool show)
{
    if (m_dravokPanel) m_dravokPanel->SetVisible(show);
}

bool PlayerTableParts::IsDravokLogShown() const { return m_dravokPanel && m_dravokPanel->IsVisible(); }

// Returns true when the tap has been used up here. The button toggles the panel, while a tap
// inside the open panel can only close it.
bool PlayerTableParts::HandleTap(Duv::Component* component)
{
    if (!component) return false;
    if (m_dravokButton && (component == m_dravokButton.Get() || component->IsDescendantOf(m_dravokButton, true))) {
        ShowDravokLog(!IsDravokLogShown());
        // The military hand settles its cards under the panel.
        if (Duv::PlayerHand* military = m_hands ? m_hands->GetMilitaryFan() : nullptr) {
            military->ApplyCardChanges();
            military->AnimateCardChanges(0.25f, 0);
        }
        return true;
    }
    if (IsDravokLogShown() && (component == m_dravokPanel.Get() || component->IsDescendantOf(m_dravokPanel, true))) {
        ShowDravokLog(false);
        return true;
    }
    return false;
}

// Defined here because the header merely forward-declares several of the held types, and releasing
// the references needs the full types.
PlayerTableParts::~PlayerTableParts() = default;

void PlayerTableParts::CopyCameraTo(Vesk::Camera3D* camera) const
{
    if (camera && m_camera) boardcamera::CopyTo(*m_camera, *camera);
}

void PlayerTableParts::FlattenCamera(Vesk::Camera3D* camera) const
{
    if (camera) boardcamera::Flatten(*camera);
}

// Reads the plane camera as it stands at the moment of the call, so a face restored in the middle
// of a zoom gets that step's view.
void PlayerTableParts::RestoreCamera(Vesk::Camera3D* camera) const
{
    if (camera && m_camera) boardcamera::Restore(*m_camera, *camera);
}

void PlayerTableParts::PlaceRemindersTop() { MoveReminders(m_facts.rowLeft + 10, 100); }

void PlayerTableParts::PlaceRemindersBesideRow()
{
    MoveReminders(m_facts.rowLeft + 60 + 190 * m_facts.uiScale, m_facts.rowExtent + 18);
}

// The order matters: the running animation is stopped and pending changes are settled first, so
// the new position is what gets animated, starting from a settled state.
void PlayerTableParts::MoveReminders(float x, float y)
{
    m_reminders->StopAnimations();
    m_reminders->ApplyChanges();
    m_reminders->SetPosition(x, y);
    m_reminders->AnimateChanges(0.4f, 0, false);
}

void PlayerTableParts::PlaceTokenBanks(bool animated)
{
    // The parent decides, not a flag: banks that have since been moved under another parent are
    // placed here again.
    if (m_banks->GetParent() == m_table.Get()) return;
    if (animated) {
        m_banks->StopAnimations();
        m_banks->ApplyChanges();
    }
    m_table->InsertChildBefore(m_banks, m_hands);
    m_banks->SetDrawLayer(2);
    m_banks->SetAnimLayer(2);
    const float scale = 0.7f * m_facts.uiScale;
    m_banks->SetScale(scale, scale);
    const float handsTop = m_hands->GetY() - (m_hands->IsByCenter() ? m_hands->GetHeight() * m_hands->GetScaleY() / 2 : 0);
    // Sets the scaled bottom edge of the banks on the top of the hands. At scale 0.7 the height of
    // 290 becomes 203, so hands starting at 1236 put the banks at 1033.
    m_banks->SetPosition(m_facts.rowLeft + 40, handsTop - m_banks->GetHeight() * scale);
    if (animated) m_banks->AnimateChanges(0.4f, 0, false);
}

}  // namespace Zov
