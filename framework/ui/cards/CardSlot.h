#pragma once
// An area that holds one card, placed at its middle (or its corner for a
// card not positioned by its centre) and scaled to the slot's size, with an
// optional image drawn over it.
#include "framework/ui/cards/Card.h"
#include "framework/ui/core/Area.h"

namespace Duv {

inline constexpr char kCardSlotTypeName[] = "CardSlot";

class CardSlot : public Area {
public:
    CardSlot();
    ~CardSlot() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kCardSlotTypeName; }

    // A card held before is let go without leaving the tree.
    void SetCard(Card* card);
    // The card, detached with its place on screen kept; null when empty.
    Vesk::RefPtr<Card> TakeCard();
    Card* GetCard() const { return m_card; }

    void SetOverlayTexture(Vesk::Texture* texture);
    Vesk::Texture* GetOverlayTexture() const { return m_overlay; }

    void DrawSelf(Vesk::Renderer& context) override;

private:
    Vesk::RefPtr<Card> m_card;
    Vesk::RefPtr<Vesk::Texture> m_overlay;
    static constexpr float kCardRotation = 0;
};

}  // namespace Duv
