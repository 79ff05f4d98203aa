// Taps on the table's decks: the civil deck opens the deck overview on the
// current age's civil cards, the military deck on its military cards,
// either event deck on the events, the mixed set's pile on the wonders and
// leaders. The overview is made once per game and kept by the session; a
// tap on the deck it already shows closes it.
#include <algorithm>

#include "engine/app/app/BaseGame.h"
#include "engine/app/input/Gesture.h"
#include "framework/ui/cards/CardDeck.h"
#include "game/table/cardlist/CardListScene.h"
#include "game/session/session/GameSession.h"
#include "game/table/scene/GameScene.h"

namespace Zov {

bool GameScene::OnDeckTap(Duv::Component* component, const Vesk::GestureEvent& gesture, bool civil)
{
    if (!component || !gesture.IsKindOf(Vesk::kTapGestureEvent)) return false;
    int slot = -1;
    for (const auto& [s, deck] : m_decksBySlot)
        if (deck && IsOrInside(component, deck)) slot = s;
    const bool civilSlot = slot == CivilSlot || slot == FarrowgateSlot;
    if (slot < 0 || civilSlot != civil) return false;

    const int age = std::clamp(m_session->GetAge(), 0, 3);
    TutorialAction action = TutorialAction::Count;  // none: the wonders and leaders
    int tab = CardListScene::kEventsTab;
    switch (slot) {
        case CivilSlot:
            action = TutorialAction::DeckCivil;
            tab = CardListScene::GetTabForDeck(age, true);
            break;
        case FarrowgateSlot: tab = CardListScene::kWondersAndLeadersTab; break;
        case MilitarySlot:
            action = TutorialAction::DeckMilitary;
            tab = CardListScene::GetTabForDeck(age, false);
            break;
        default: action = TutorialAction::DeckEvents; break;
    }
    if (action != TutorialAction::Count && m_session->SendTutorialTrigger(action)) return true;

    auto* list = dynamic_cast<CardListScene*>(m_session->GetCardListScene());
    if (!list) {
        Vesk::RefPtr<CardListScene> made(new CardListScene(this, *m_session));
        m_session->SetCardListScene(made.Get());
        if (Vesk::BaseGame* game = Vesk::GetGame()) game->PushScene(made.Get());
        else made->Build();
        list = made.Get();
    }
    if (list->IsOverlayShown() && list->GetSelectedTab() == tab) {
        list->ShowOverlayWindow(false);
        return true;
    }
    PlaySound("BUTTON_GENERIC");
    // A deck of an age opens on its own cards of that age.
    if (slot == CivilSlot || slot == MilitarySlot) list->SelectDeckTab(age, slot == CivilSlot);
    else list->SelectTab(tab);
    list->ShowOverlayWindow(true);
    return true;
}

}  // namespace Zov
