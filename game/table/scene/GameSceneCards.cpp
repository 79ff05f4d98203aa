// Cards the table presents in its middle and flies to a board.
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/CardDeck.h"
#include "game/rules/player/Player.h"
#include "game/table/scene/GameScene.h"
#include "game/table/dialogs/EventBoard.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MyCard.h"

namespace Zov {

using namespace tablescene;

namespace {

// Moves cards in two stages: to the middle of the table, then shrinking and fading towards a
// board. PresentCard only sets the end state, so a caller that wants motion commits a start state
// first and animates afterwards, as PresentTopEventCard does. FlyCardToBoard animates by itself
// and ends with the card's removal.
constexpr float kFlownHeight = 100.0f;
constexpr int32_t kEase = 2;

}  // namespace

void GameScene::PresentCard(Duv::Card* card)
{
    if (!card || !m_root) return;
    const float d = Damped();
    card->SetByCenter(true);
    card->SetFacing(Duv::kFacingUp);
    const float scale = card->GetHeight() > 0 ? kPresentedCardHeight * d / card->GetHeight() : d;
    card->SetScale(scale, scale);
    if (card->GetParent() != m_root.Get()) {
        card->RemoveFromParent();
        m_root->AddChild(card);
    }
    SetLayers(card, 7);
    card->SetRotation(0);
    // The height follows the damping: d = 1 puts the centre at 0.45 of the root's height, d = 0.5
    // at 0.35.
    card->SetPosition(m_root->GetWidth() / 2, (0.25f + 0.2f * d) * m_root->GetHeight());
}

Duv::Card* GameScene::GetTopEventCard() const
{
    return m_eventBoard ? m_eventBoard->GetCurrentDeck()->GetTopCard() : nullptr;
}

Vesk::RefPtr<Duv::Card> GameScene::PresentTopEventCard()
{
    Duv::Card* top = GetTopEventCard();
    if (!top || !m_root) return Vesk::RefPtr<Duv::Card>();
    top->ApplyChanges();
    // It starts from where the deck shows it, as large as it is drawn there.
    const Duv::Vec2f from = top->GetWorldCenter();
    // Measured before ShowLarge and the removal from the deck, since either may change the size or
    // the parent scale.
    const float drawnHeight = top->GetHeight() * top->GetWorldScaleY();
    if (auto* face = dynamic_cast<MyCard*>(top)) face->ShowLarge();
    Vesk::RefPtr<Duv::Card> card = m_eventBoard->GetCurrentDeck()->TakeTopCard();
    m_root->AddChild(card);
    card->SetByCenter(true);
    card->SetPosition(from.x, from.y);
    // Keeps the drawn size across a change of face: drawn 200 high with a new height of 800 starts
    // at 0.25.
    const float startScale = card->GetHeight() > 0 ? drawnHeight / card->GetHeight() : 1.0f;
    card->SetScale(startScale, startScale);
    // Commits the start state; without it the animation would not begin at the deck.
    card->ApplyChanges();
    PresentCard(card);
    card->AnimateAllProperties(1.0f, kEase, kEase);
    return card;
}

void GameScene::FlyCardToBoard(Duv::Card* card)
{
    if (!card) return;
    card->ApplyChanges();
    const float scale = card->GetHeight() > 0 ? kFlownHeight / card->GetHeight() : 1.0f;
    card->SetScale(scale, scale);
    // This target stays for cards that aren't civil, or when no board or matching object is found.
    Duv::Vec2f target{-100, 200};
    const CardDefinition* definition = nullptr;
    // Only civil cards have objects on a board.
    if (auto* civil = dynamic_cast<CivilCard*>(card)) definition = civil->GetDefinition();
    auto* board = dynamic_cast<PlayerArea*>(GetPlayerArea(m_shownPlayer));
    if (board && definition)
        if (MapObject* object = board->FindMapObjectFor(definition))
            target = object->GetWorldCenter();
    card->SetPosition(target.x, target.y);
    card->SetAlpha(0);
    card->AnimateAllProperties(0.5f, kEase, kEase);
    card->RemoveWhenAnimationsEnd();
}

}  // namespace Zov
