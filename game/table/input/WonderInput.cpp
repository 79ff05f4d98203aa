// A blue token dragged from the acting person's blue bank: dropped on his
// wonder in progress it builds a stage; anywhere else it goes back.
#include <cstring>

#include "engine/app/input/Gesture.h"
#include "framework/ui/tokens/Token.h"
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

bool GameScene::OnBlueTokenGesture(GameSession::BaseState& state, Duv::Component* component,
                                   const Vesk::GestureEvent& gesture)
{
    Player* person = m_session->GetLocalGamePlayer();
    TokenBanks* banks = GetViewBanks(person);
    if (!banks) return false;
    const Vesk::RefPtr<Duv::Token> before = m_draggedBlue;
    const Vesk::DragGestureEvent* drop = nullptr;
    const BankTokenDrag drag{m_draggedBlue, banks->GetBlueBank(), [banks] { return banks->TakeBlueToken(); },
                             [banks](const Vesk::RefPtr<Duv::Token>& token) { banks->AddBlueToken(token); }, true,
                             TutorialAction::BlueTokenStart};
    if (!FollowBankTokenDrag(drag, component, gesture, &drop)) return false;
    // A token just taken leaves its bank one fewer on the table.
    if (!before && m_draggedBlue) m_session->RefreshTable();
    if (!drop) return true;
    // Without a choice to make the stage must be buildable as it stands.
    PlayerImage* image = person ? person->GetImage() : nullptr;
    const bool onWonder = image && IsPersonActing() && FindWonderInProgressAt(*person, drop->x, drop->y);
    if (!onWonder)
        m_session->SendTutorialTrigger(TutorialAction::DragCancel);
    else if (!m_session->SendTutorialTrigger(TutorialAction::BuildWonder) &&
             !ShowTableMenu(CreateWonderDecisionMenu(person)) && image->CanBuildWonderStage(nullptr, false))
        state.ProposeEvent(new EventBuildWonder(person, 1, nullptr, -1, false));
    m_session->RefreshTable();
    return true;
}

}  // namespace Zov
