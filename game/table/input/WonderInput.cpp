// A blue token dragged from the acting person's blue bank: dropped on his
// wonder in progress it builds a stage; anywhere else it goes back.
#include <cstring>

#include "engine/app/input/Gesture.h"
#include "framework/ui/tokens/Token.h"
#include "game/rules/player/Player.h"
#include "game/session/events/ActionEvents.h"
#include "game/table/model/CardInstance.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/views/board/TokenBanks.h"

namespace Zov {

using namespace tablescene;

bool GameScene::OnBlueTokenGesture(GameSession::BaseState& state, Duv::Component* component,
                                   const Vesk::GestureEvent& gesture)
{
    if (!component) return false;
    Player* person = m_session->GetLocalGamePlayer();
    TokenBanks* banks = GetViewBanks(person);
    if (!banks || !banks->GetBlueBank()) return false;
    const bool onBank = component == banks->GetBlueBank();
    if (!onBank && component != m_draggedBlue.Get()) return false;
    // A tap on the bank is taken; its explanation is the detail's.
    if (gesture.IsKindOf(Vesk::kTapGestureEvent)) return onBank;
    const auto* drag = dynamic_cast<const Vesk::DragGestureEvent*>(&gesture);
    if (!drag) return false;
    const char* type = gesture.GetTypeName();
    if (!std::strcmp(type, Vesk::kDragStartGestureEvent)) {
        if (m_draggedBlue || !IsPersonActing()) return true;
        Vesk::RefPtr<Duv::Token> token = banks->TakeBlueToken();
        if (!token) return true;  // an empty bank drags nothing
        token->RemoveFromParent();
        m_root->AddChild(token);
        token->SetPosition(drag->x - token->GetWidth() * 0.5f, drag->y - token->GetHeight() * 0.5f);
        SetLayers(token, 7);
        m_draggedBlue = token;
        RequestDrag(token, drag->x, drag->y);
        m_session->RefreshTable();
        return true;
    }
    if (!m_draggedBlue) return true;
    DragTo(drag->x, drag->y);
    if (std::strcmp(type, Vesk::kDragEndGestureEvent) != 0) return true;
    // The token goes back before the move is asked for: the bank follows the model.
    Vesk::RefPtr<Duv::Token> token = m_draggedBlue;
    m_draggedBlue.Reset();
    SetLayers(token, -999);
    EndDrag(nullptr);
    token->RemoveFromParent();
    banks->AddBlueToken(token);
    if (person && IsPersonActing() && FindWonderInProgressAt(*person, drag->x, drag->y))
        state.ProposeEvent(new EventBuildWonder(person, 1, nullptr, -1, false));
    m_session->RefreshTable();
    return true;
}

}  // namespace Zov
