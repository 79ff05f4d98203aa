// The person's tactic token on the zoom's units page: dragged onto a common
// tactic it adopts that tactic; dropped anywhere else it goes back above the
// common tactics' frame.
#include <cstring>

#include "engine/app/input/Gesture.h"
#include "game/rules/cards/CardInstance.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/ActionEvents.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/faces/TacticDisplays.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/widgets/ZoomArea.h"

namespace Zov {

Duv::Component* GameScene::FindPersonsTacticToken() const
{
    ZoomArea* zoom = GetViewZoom();
    Player* person = m_session->GetLocalGamePlayer();
    if (!zoom || !person) return nullptr;
    for (size_t i = 0; i < zoom->GetSideItemCount(); ++i) {
        auto* token = dynamic_cast<TacticToken*>(zoom->GetSideItem(i));
        if (token && token->GetOwner() == person) return token;
    }
    return nullptr;
}

TacticToken* GameScene::GetTacticToken(Player* player)
{
    if (!player) return nullptr;
    Vesk::RefPtr<Duv::Area>& token = m_tacticTokens[player];
    if (!token) {
        Vesk::RefPtr<TacticToken> made(new TacticToken());
        made->SetOwner(player);
        token = made.Get();
    }
    return static_cast<TacticToken*>(token.Get());
}

MilitaryCard* GameScene::GetTacticTokenCard(const Player* player) const
{
    auto it = m_tacticTokenCards.find(player);
    return it == m_tacticTokenCards.end() ? nullptr : static_cast<MilitaryCard*>(it->second.Get());
}

void GameScene::ForgetTacticTokenCard(Player* player)
{
    auto it = m_tacticTokenCards.find(player);
    if (it == m_tacticTokenCards.end()) return;
    Vesk::RefPtr<Duv::Component> card = it->second;
    m_tacticTokenCards.erase(it);
    static_cast<MilitaryCard*>(card.Get())->DetachTokenOf(player);
}

void GameScene::FollowTacticToken(Player& player)
{
    TableModel* table = m_session->GetTable();
    const int seat = player.GetSeatIndex();
    if (!table || seat < 0 || seat >= table->GetPlayerCount()) return;
    // Held by the person's drag: it lands where the drop puts it.
    TacticToken* token = GetTacticToken(&player);
    if (m_draggedTactic && m_draggedTactic.Get() == static_cast<Duv::Component*>(token)) return;
    CardInstance* tactic = table->GetTacticCard(seat);
    auto* face = tactic ? dynamic_cast<MilitaryCard*>(GetViewFace(tactic)) : nullptr;
    // The board's tactic picture stands for the tactic the player follows.
    if (PlayerTableParts* parts = GetViewParts(&player))
        if (PlayerArea* board = parts->GetBoard()) board->SetCurrentTactic(face);
    MilitaryCard* resting = GetTacticTokenCard(&player);
    if (face && face == resting) return;
    ForgetTacticTokenCard(&player);
    ZoomArea* zoom = GetViewZoom();
    if (face) {
        if (zoom) zoom->TakeSideItem(&player);
        m_tacticTokenCards[&player] = face;
        face->AttachToken(token);
        return;
    }
    // No tactic: the token waits above the common tactics while the units page shows.
    token->RemoveFromParent();
    if (zoom && m_zoomOpen && zoom->GetPage() == kZoomUnits) zoom->AddSideItem(token, &player);
}

bool GameScene::OnTacticTokenDrag(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    ZoomArea* zoom = GetViewZoom();
    const auto* drag = dynamic_cast<const Vesk::DragGestureEvent*>(&gesture);
    if (!zoom || !m_zoomOpen || zoom->GetPage() != kZoomUnits || !drag || !component ||
        !component->IsKindOf("TacticToken"))
        return false;
    Player* person = m_session->GetLocalGamePlayer();
    auto* token = static_cast<TacticToken*>(component);
    // Another player's token, or out of the person's turn: taken, and nothing moves.
    if (!person || token->GetOwner() != person) return true;
    const char* type = gesture.GetTypeName();
    if (!std::strcmp(type, Vesk::kDragStartGestureEvent)) {
        if (m_draggedTactic || !IsPersonActing()) return true;
        // Off the tactic it rests on, or from above the common tactics.
        Vesk::RefPtr<Duv::Component> held = zoom->TakeSideItem(person);
        if (!held && GetTacticTokenCard(person) && static_cast<Duv::Component*>(GetTacticToken(person)) == component) {
            held = component;
            ForgetTacticTokenCard(person);
            held->RemoveFromParent();
        }
        if (!held) return true;
        // Held a third down its height and half across, above everything.
        const float width = held->GetWidth() * held->GetScaleX(), height = held->GetHeight() * held->GetScaleY();
        m_root->AddChild(held);
        held->SetPosition(drag->x - width * 0.5f, drag->y - height / 3);
        held->ApplyChanges();
        SetLayers(held, 7);
        m_draggedTactic = held;
        RequestDrag(held, drag->x, drag->y);
        m_session->RefreshTable();
        return true;
    }
    if (!m_draggedTactic || component != m_draggedTactic.Get()) return true;
    DragTo(drag->x, drag->y);
    if (std::strcmp(type, Vesk::kDragEndGestureEvent) != 0) return true;
    Vesk::RefPtr<Duv::Component> dropped = m_draggedTactic;
    m_draggedTactic.Reset();
    SetLayers(dropped, -999);
    EndDrag(nullptr);
    // The token goes back first (onto the adopted tactic, or above the common
    // ones): it follows the model once the rules took the adoption.
    dropped->RemoveFromParent();
    FollowTacticToken(*person);
    const PlayerImage* image = person->GetImage();
    CardInstance* target = FindCommonTacticAt(drag->x, drag->y);
    if (target && image && !image->tacticPlayed && target != person->GetTacticCard() && image->HasMilitaryActions(2)) {
        Vesk::RefPtr<BaseGameEvent> adopt(new EventChangeTacticNew(person, target->GetMilitary(), target->IsImproved()));
        m_session->SubmitPlayerEvent(adopt, person, false);
    }
    m_session->RefreshTable();
    return true;
}

}  // namespace Zov
