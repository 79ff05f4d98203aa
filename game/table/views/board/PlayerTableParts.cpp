#include "game/table/views/board/PlayerTableParts.h"

#include <string>

#include "engine/app/camera/Camera.h"
#include "engine/core/NameTables.h"
#include "game/table/views/board/BoardCamera.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/hands/HandManager.h"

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
    m_landscape = faceart::MakeImage("landscape", ("GameScene/landscapes/bottom_" + colour + ".png").c_str(), 2258, 960);
    m_landscape->SetDrawLayer(2);
    m_landscape->SetAnimLayer(2);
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
    const float W = f < 0.89f ? 1360 : 1560;
    m_hands = new HandManager;
    m_hands->SetSize(W - x, 300 * f);
    m_hands->SetDrawLayer(2);
    m_hands->SetAnimLayer(2);
    m_hands->SetPlayer(player);
    m_table->AddChildAt(m_hands, x, 1236 * f);
    m_hands->Build(player);
    m_banks = new TokenBanks(facts.tutorialBeforeSecondRound);
    m_banks->SetPlayer(player);
    m_banks->FillStartingBanks();
    PlaceTokenBanks(false);
    m_board->SetTokenBanks(m_banks);
}

PlayerTableParts::~PlayerTableParts() = default;

Vesk::RefPtr<Vesk::Camera3D> PlayerTableParts::CloneCamera() const { return boardcamera::Clone(m_camera.Get()); }

void PlayerTableParts::CopyCameraTo(Vesk::Camera3D* camera) const
{
    if (camera && m_camera) boardcamera::CopyTo(*m_camera, *camera);
}

void PlayerTableParts::FlattenCamera(Vesk::Camera3D* camera) const
{
    if (camera) boardcamera::Flatten(*camera);
}

void PlayerTableParts::RestoreCamera(Vesk::Camera3D* camera) const
{
    if (camera && m_camera) boardcamera::Restore(*m_camera, *camera);
}

void PlayerTableParts::PlaceTokenBanks(bool animated)
{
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
    m_banks->SetPosition(m_facts.rowLeft + 40, handsTop - m_banks->GetHeight() * scale);
    if (animated) m_banks->AnimateChanges(0.4f, 0, false);
}

}  // namespace Zov
