// A click on the acting person's raise-population button grows his
// population; so does a yellow token dragged from his yellow bank and
// dropped on his worker pool; dropped on a unit technology where his
// leader may build straight from the bank, it builds a unit there; anywhere
// else it goes back to the bank.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/app/input/Gesture.h"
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

bool GameScene::OnYellowBankGesture(GameSession::BaseState& state, Duv::Component* component,
                                    const Vesk::GestureEvent& gesture)
{
    Player* person = m_session->GetLocalGamePlayer();
    TokenBanks* banks = GetViewBanks(person);
    if (!banks) return false;
    // The raise-population button grows it with a click, as a token dragged
    // onto the pool does: the drag alone was hard to find.
    if (component && component == banks->GetRaisePopulationButton()) {
        if (!gesture.IsKindOf(Vesk::kTapGestureEvent)) return false;
        PlayerImage* image = person ? person->GetImage() : nullptr;
        if (image && IsPersonActing() && image->CanIncreasePopulation(false) &&
            !m_session->SendTutorialTrigger(TutorialAction::Population)) {
            PlaySound("BUTTON_GENERIC");
            if (!ShowTableMenu(CreatePopulationDecisionMenu(person)))
                state.ProposeEvent(new EventIncreasePopulation(person, nullptr, -1, false));
        } else if (image && IsPersonActing()) {
            // The faded button never acts: it says why, beside itself.
            PlaySound("BUTTON_GENERIC");
            CloseOverlays(true, nullptr);
            const Vesk::String reasons = image->GetRaisePopulationDisabledReason();
            Duv::Component* button = banks->GetRaisePopulationButton();
            const Duv::Vec2f a = button->DisplayedLocalToWorld(0, 0);
            const Duv::Vec2f b = button->DisplayedLocalToWorld(button->GetWidth(), button->GetHeight());
            if (!reasons.IsEmpty())
                ShowTip(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y), reasons);
        }
        m_session->RefreshTable();
        return true;
    }
    const Vesk::DragGestureEvent* drop = nullptr;
    const BankTokenDrag drag{m_draggedYellow, banks->GetYellowBank(), [banks] { return banks->TakeYellowToken(); },
                             [banks](const Vesk::RefPtr<Duv::Token>& token) { banks->AddYellowToken(token); }, false,
                             TutorialAction::YellowBankStart};
    if (!FollowBankTokenDrag(drag, component, gesture, &drop)) return false;
    if (!drop) return true;
    PlayerImage* image = person ? person->GetImage() : nullptr;
    if (image && IsPersonActing()) {
        Duv::TokenBank* pool = banks->GetWorkerPool();
        const bool onPool = pool && pool->HitTest(drop->x, drop->y);
        if (onPool && image->CanIncreasePopulation(false)) {
            if (!m_session->SendTutorialTrigger(TutorialAction::Population) &&
                !ShowTableMenu(CreatePopulationDecisionMenu(person)))
                state.ProposeEvent(new EventIncreasePopulation(person, nullptr, -1, false));
        } else if (CardInstance* target = onPool ? nullptr : FindBoardTechnologyAt(*person, drop->x, drop->y)) {
            const CardDefinition* card = target->GetCivil();
            if (card->IsMilitaryUnitTech() && image->CanUseVelmoraOn(card, false, false))
                state.ProposeEvent(new EventVelmora(person, card, false));
            else
                m_session->SendTutorialTrigger(TutorialAction::DragCancel);
        } else {
            m_session->SendTutorialTrigger(TutorialAction::DragCancel);
        }
    }
    m_session->RefreshTable();
    return true;
}

bool GameScene::FollowBankTokenDrag(const BankTokenDrag& d, Duv::Component* component,
                                    const Vesk::GestureEvent& gesture, const Vesk::DragGestureEvent** dropped)
{
    *dropped = nullptr;
    if (!component || !d.bank) return false;
    const bool onBank = component == d.bank;
    if (!onBank && component != d.dragged.Get()) return false;
    // A tap on the bank is taken; its explanation is the detail's.
    if (gesture.IsKindOf(Vesk::kTapGestureEvent)) return onBank;
    const auto* drag = dynamic_cast<const Vesk::DragGestureEvent*>(&gesture);
    if (!drag) return false;
    const char* type = gesture.GetTypeName();
    if (!std::strcmp(type, Vesk::kDragStartGestureEvent)) {
        if (d.dragged || !IsPersonActing()) return true;
        if (m_session->SendTutorialTrigger(d.start)) return true;
        Vesk::RefPtr<Duv::Token> token = d.take();
        if (!token) return true;  // an empty bank drags nothing
        token->RemoveFromParent();
        m_root->AddChild(token);
        if (d.centred)
            token->SetPosition(drag->x - token->GetWidth() * 0.5f, drag->y - token->GetHeight() * 0.5f);
        else
            token->SetPosition(drag->x, drag->y);
        SetLayers(token, 7);
        d.dragged = token;
        RequestDrag(token, drag->x, drag->y);
        return true;
    }
    if (!d.dragged) return true;
    DragTo(drag->x, drag->y);
    if (std::strcmp(type, Vesk::kDragEndGestureEvent) != 0) return true;
    // The token always goes back first: the bank follows the model once the rules took the move.
    Vesk::RefPtr<Duv::Token> token = d.dragged;
    d.dragged.Reset();
    SetLayers(token, -999);
    EndDrag(nullptr);
    token->RemoveFromParent();
    d.putBack(token);
    *dropped = drag;
    return true;
}

}  // namespace Zov
