/*
 * Keeps a counted reference to its card beside the parent link, so the two can differ: a card
 * moved to another parent is still returned by GetCard until it is taken or replaced. TakeCard
 * therefore checks the parent before it detaches anything.
 */
#include "framework/ui/cards/CardSlot.h"

#include "engine/app/render/Texture.h"

namespace Duv {

CardSlot::CardSlot() : Area(kBackgroundNone) {}

CardSlot::~CardSlot() = default;

bool CardSlot::IsKindOf(const char* typeName) const { return typeName == kCardSlotTypeName || Area::IsKindOf(typeName); }

void CardSlot::SetCard(Card* card)
{
    m_card = card;
    if (!card) return;
    const float w = GetWidth(), h = GetHeight();
    // A slot of 100 by 140 puts the card's centre at 50.5, 70.5.
    if (card->IsByCenter()) AddChildAtRotated(card, w / 2 + 0.5f, h / 2 + 0.5f, kCardRotation);
    else AddChildAtRotated(card, 0, 0, kCardRotation);
    card->ScaleToSize(w, h);
}

Vesk::RefPtr<Card> CardSlot::TakeCard()
{
    Vesk::RefPtr<Card> card = std::move(m_card);
    m_card = nullptr;
    // A card that has moved on elsewhere stays where it is.
    if (card && card->GetParent() == this) card->Reparent(nullptr, true);
    return card;
}

void CardSlot::SetOverlayTexture(Vesk::Texture* texture) { m_overlay = texture; }

void CardSlot::DrawSelf(Vesk::Renderer& context)
{
    Area::DrawSelf(context);
    if (m_overlay) DrawTexture(context, m_overlay);
}

}  // namespace Duv
