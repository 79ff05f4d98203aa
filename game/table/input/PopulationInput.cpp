// A yellow token dragged from the acting person's yellow bank: dropped on his
// worker pool it grows the population; dropped on a unit technology where his
// leader may build straight from the bank, it builds a unit there; anywhere
// else it goes back to the bank.
#include <cstring>

#include "engine/app/input/Gesture.h"
#include "framework/ui/tokens/Token.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/ActionEvents.h"
#include "game/table/model/CardInstance.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/views/board/TokenBanks.h"

namespace Zov {

using namespace tablescene;

bool GameScene::OnYellowBankGesture(GameSession::BaseState& state, Duv::Component* component,
                                    const Vesk::GestureEvent& gesture)
{
    if (!component) return false;
    Player* person = m_session->GetLocalGamePlayer();
    TokenBanks* banks = GetViewBanks(person);
    if (!banks || !banks->GetYellowBank()) return false;
    const bool onBank = component == banks->GetYellowBank();
    if (!onBank && component != m_draggedYellow.Get()) return false;
    // A tap on the bank is taken; its explanation is the detail's.
    if (gesture.IsKindOf(Vesk::kTapGestureEvent)) return onBank;
    const auto* drag = dynamic_cast<const Vesk::DragGestureEvent*>(&gesture);
    if (!drag) return false;
    const char* type = gesture.GetTypeName();
    if (!std::strcmp(type, Vesk::kDragStartGestureEvent)) {
        if (m_draggedYellow || !IsPersonActing()) return true;
        Vesk::RefPtr<Duv::Token> token = banks->TakeYellowToken();
        if (!token) return true;  // an empty bank drags nothing
        token->RemoveFromParent();
        m_root->AddChild(token);
        token->SetPosition(drag->x, drag->y);
        SetLayers(token, 7);
        m_draggedYellow = token;
        RequestDrag(token, drag->x, drag->y);
        return true;
    }
    if (!m_draggedYellow) return true;
    DragTo(drag->x, drag->y);
    if (std::strcmp(type, Vesk::kDragEndGestureEvent) != 0) return true;
    // The token always goes back first: the bank follows the model once the rules took the move.
    Vesk::RefPtr<Duv::Token> token = m_draggedYellow;
    m_draggedYellow.Reset();
    SetLayers(token, -999);
    EndDrag(nullptr);
    token->RemoveFromParent();
    banks->AddYellowToken(token);
    PlayerImage* image = person ? person->GetImage() : nullptr;
    if (image && IsPersonActing()) {
        Duv::TokenBank* pool = banks->GetWorkerPool();
        const bool onPool = pool && pool->HitTest(drag->x, drag->y);
        if (onPool && image->CanIncreasePopulation(false)) {
            state.ProposeEvent(new EventIncreasePopulation(person, nullptr, -1, false));
        } else if (CardInstance* target = onPool ? nullptr : FindBoardTechnologyAt(*person, drag->x, drag->y)) {
            const CardDefinition* card = target->GetCivil();
            if (card->IsMilitaryUnitTech() && image->CanUseVelmoraOn(card, false, false))
                state.ProposeEvent(new EventVelmora(person, card, false));
        }
    }
    m_session->RefreshTable();
    return true;
}

}  // namespace Zov
