// A free worker dragged from the acting person's worker pool: dropped on a
// technology of his board that he may build, it builds there; anywhere else
// it goes back to the pool.
#include <cstring>

#include "engine/app/input/Gesture.h"
#include "framework/ui/tokens/Token.h"
#include "framework/ui/tokens/Token.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/ActionEvents.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/menus/DecisionMenus.h"
#include "game/rules/cards/CardInstance.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/views/board/TokenBanks.h"

namespace Zov {

using namespace tablescene;

namespace {

// A gesture that is not a drag event yields the origin, so callers check the gesture's kind before
// they trust the point.
Duv::Vec2f DragPoint(const Vesk::GestureEvent& gesture)
{
    if (const auto* drag = dynamic_cast<const Vesk::DragGestureEvent*>(&gesture)) return {drag->x, drag->y};
    return {0, 0};
}

}  // namespace

// Handles one drag from start to drop. The start takes a worker out of the bank into
// m_draggedWorker, moves follow the pointer, and the end puts the worker back before any build is
// asked for. True means the gesture is consumed, even when nothing happened; false leaves it to
// other handlers.
bool GameScene::OnFreeWorkerGesture(GameSession::BaseState& state, Duv::Component* component,
                                    const Vesk::GestureEvent& gesture)
{
    if (!gesture.IsKindOf(Vesk::kDragGestureEvent) || !component) return false;
    Player* person = m_session->GetLocalGamePlayer();
    TokenBanks* banks = GetViewBanks(person);
    if (!banks || !banks->GetWorkerPool()) return false;
    const bool onPool = component == banks->GetWorkerPool();
    // Later gestures of a drag may arrive on the worker itself instead of the pool, so both are
    // accepted.
    if (!onPool && component != m_draggedWorker.Get()) return false;
    const Duv::Vec2f at = DragPoint(gesture);
    const char* type = gesture.GetTypeName();
    if (type == Vesk::kDragStartGestureEvent || !std::strcmp(type, Vesk::kDragStartGestureEvent)) {
        if (m_draggedWorker || !IsPersonActing()) return true;
        // The tutorial is told only when there is a worker to take, and if it consumes the trigger
        // the pool stays untouched.
        if (banks->GetWorkerCount() > 0 && m_session->SendTutorialTrigger(TutorialAction::FreeWorkerStart)) return true;
        Vesk::RefPtr<Duv::Token> worker = banks->TakeWorker();
        if (!worker) return false;  // an empty pool drags nothing
        worker->RemoveFromParent();
        m_root->AddChild(worker);
        // With the pointer at (110, 60) the worker is placed at (100, 50).
        worker->SetPosition(at.x - 10, at.y - 10);
        SetLayers(worker, 7);
        m_draggedWorker = worker;
        RequestDrag(worker, at.x, at.y);
        // A null source asks for the build hints; a card here would ask for upgrade hints.
        ShowWorkerHints(nullptr);
        return true;
    }
    if (!m_draggedWorker) return true;
    if (std::strcmp(type, Vesk::kDragEndGestureEvent) != 0) {
        DragTo(at.x, at.y);
        return true;
    }
    DragTo(at.x, at.y);
    EndDrag(nullptr);
    // This reference keeps the token alive once the member is reset, until the bank has it back.
    Vesk::RefPtr<Duv::Token> worker = m_draggedWorker;
    m_draggedWorker.Reset();
    ClearWorkerHints();
    worker->RemoveFromParent();
    // The worker returns whatever the drop hits, so a refused or cancelled build needs no undoing.
    banks->AddWorker(worker);
    // The rules decide; the table only asks for a build it may pay for.
    CardInstance* target = person && IsPersonActing() ? FindBoardTechnologyAt(*person, at.x, at.y) : nullptr;
    PlayerImage* image = person ? person->GetImage() : nullptr;
    if (target && image) {
        const CardDefinition* card = target->GetCivil();
        // Any one of three ways to pay is enough; the leader's discount counts only together with
        // the urban limit check.
        const bool allowed = image->CanBuild(card, false) || image->CanBuildIncludingActionCards(card, false) ||
                             (image->CanUseLeaderLabDiscount(card) && image->IsUnderUrbanLimit(card));
        // An action card or a leader's discount may pay for it: asked first.
        if (allowed && !m_session->SendTutorialTrigger(TutorialAction::Build, target) &&
            !ShowTableMenu(CreateBuildDecisionMenu(person, card)))
            state.ProposeEvent(new EventBuildStuff(person, card, nullptr, -1, false));
        if (!allowed) m_session->SendTutorialTrigger(TutorialAction::DragCancel);
    } else {
        m_session->SendTutorialTrigger(TutorialAction::DragCancel);
    }
    m_session->RefreshTable();
    return true;
}

}  // namespace Zov
