// A worker dragged off a building or unit of the acting person's board:
// dropped on a technology he may upgrade it to, it upgrades; dropped on his
// worker pool, it destroys the building or unit when he may; anywhere else it
// goes back onto its card.
#include <cstring>

#include "engine/app/input/Gesture.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/ActionEvents.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/menus/DecisionMenus.h"
#include "game/rules/cards/CardInstance.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/widgets/ZoomArea.h"

namespace Zov {

using namespace tablescene;

bool GameScene::OnBoardWorkerGesture(GameSession::BaseState& state, Duv::Component* component,
                                     const Vesk::GestureEvent& gesture)
{
    const auto* drag = dynamic_cast<const Vesk::DragGestureEvent*>(&gesture);
    if (!drag || !component) return false;
    Player* person = m_session->GetLocalGamePlayer();
    auto* faces = dynamic_cast<CardFaceViews*>(m_cardViews.get());
    if (!person || !faces) return false;
    // Inside the open zoom the drag starts on its panel, over a lifted face.
    const bool inZoom = m_zoomOpen && component == static_cast<Duv::Component*>(GetViewZoom());
    if (component != GetViewTableArea(person) && !inZoom) return false;
    // While a worker is dragged the pointer no longer lies on its card.
    CardInstance* card = m_draggedBoardWorker ? m_boardWorkerSource : FindBoardTechnologyAt(*person, drag->x, drag->y);
    if (!card) return false;
    const char* type = gesture.GetTypeName();
    if (!std::strcmp(type, Vesk::kDragStartGestureEvent)) {
        if (m_draggedBoardWorker || !IsPersonActing()) return true;
        MyCard* face = faces->FindFace(card);
        if (!face || face->GetYellowTokenCount() == 0) return true;
        if (m_session->SendTutorialTrigger(TutorialAction::StartTokenCard, card)) return true;
        Vesk::RefPtr<Duv::Component> token = face->PopYellowToken();
        if (!token) return true;
        token->RemoveFromParent();
        m_root->AddChild(token);
        token->SetPosition(drag->x, drag->y);
        token->SetAlpha(255);
        SetLayers(token, 7);
        m_draggedBoardWorker = token;
        m_boardWorkerSource = card;
        RequestDrag(token, drag->x, drag->y);
        m_session->RefreshTable();
        ShowWorkerHints(card);
        return true;
    }
    if (!m_draggedBoardWorker || card != m_boardWorkerSource) return true;
    DragTo(drag->x, drag->y);
    if (std::strcmp(type, Vesk::kDragEndGestureEvent) != 0) return true;
    // The worker goes back onto its card before anything is asked: its card follows the model.
    Vesk::RefPtr<Duv::Component> token = m_draggedBoardWorker;
    CardInstance* source = m_boardWorkerSource;
    m_draggedBoardWorker.Reset();
    m_boardWorkerSource = nullptr;
    ClearWorkerHints();
    SetLayers(token, -999);
    EndDrag(nullptr);
    token->RemoveFromParent();
    if (MyCard* face = faces->FindFace(source)) face->AddYellowToken(token);
    PlayerImage* image = person->GetImage();
    if (image && IsPersonActing()) {
        const CardDefinition* from = source->GetCivil();
        CardInstance* target = FindBoardTechnologyAt(*person, drag->x, drag->y);
        const CardDefinition* to = target && target != source ? target->GetCivil() : nullptr;
        TokenBanks* banks = GetViewBanks(person);
        Duv::Component* pool = banks ? banks->GetWorkerPool() : nullptr;
        if (to && image->CanUpgrade(from, to, true) &&
            (image->CanUpgrade(from, to, false) || image->CanUseLeaderLabDiscount(to))) {
            if (!m_session->SendTutorialTrigger(TutorialAction::Upgrade, target) &&
                !ShowTableMenu(CreateUpgradeDecisionMenu(person, from, to)))
                state.ProposeEvent(new EventUpgradeStuff(person, from, to, nullptr, -1, false));
        } else if (pool && pool->HitTest(drag->x, drag->y) && image->CanDestroy(from)) {
            if (!m_session->SendTutorialTrigger(TutorialAction::Destroy, source))
                state.ProposeEvent(new EventDestroyStuff(person, from));
        } else {
            m_session->SendTutorialTrigger(TutorialAction::DragCancel, source);
        }
    }
    m_session->RefreshTable();
    return true;
}

}  // namespace Zov
