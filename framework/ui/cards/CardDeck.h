#pragma once
// An ordered stack of card components (index 0 the bottom, the last the
// top), drawn bottom first and laid out as a neat stack, a stack with a
// slight turn, or a loose pile. A deck that shows a table model follows the
// model's order (ArrangeCards) and never shuffles by itself.
#include <vector>

#include "framework/ui/cards/Card.h"

namespace Vesk {
class Random;
}

namespace Duv {

inline constexpr char kCardDeckTypeName[] = "CardDeck";

enum CardDeckStyle : int32_t { kDeckStacked = 1, kDeckLoose = 2, kDeckTurned = 3 };

// The game's shuffle over components (Vesk::ShuffleInDrawOrder).
void ShuffleComponents(std::vector<Vesk::RefPtr<Card>>& cards, Vesk::Random& random);

class CardDeck : public Component {
public:
    CardDeck();
    ~CardDeck() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kCardDeckTypeName; }

    virtual void AddCardOnTop(Card* card, bool relayout);
    virtual void AddCardAtBottom(Card* card, bool relayout);
    // The card, or null when it is not in the deck (nothing changes then).
    virtual Vesk::RefPtr<Card> RemoveCard(Card* card, bool relayout);
    virtual void Layout();
    // Null when empty.
    virtual Vesk::RefPtr<Card> TakeTopCard();

    Card* GetCard(int index) const;
    const std::vector<Vesk::RefPtr<Card>>& GetCards() const { return m_cards; }
    int GetCardCount() const { return int(m_cards.size()); }
    Card* GetTopCard() const { return m_cards.empty() ? nullptr : m_cards.back().Get(); }
    bool IsEmpty() const { return m_cards.empty(); }
    int IndexOf(const Card* card) const;

    // The other deck's cards, top first, onto this deck's top (their order
    // is thus reversed).
    void TakeAllFrom(CardDeck& other);
    // Cards whose parent is the deck leave the tree; the list is emptied.
    void Clear();
    // The children follow the list order, bottom card first.
    void ReorderChildren();
    void ReorderAndLayout();
    // The deck's cards take this order (cards not in the deck are skipped,
    // cards not named keep their turn after the named ones), then the
    // children follow and the deck is laid out.
    void ArrangeCards(const std::vector<Card*>& order);

    void SetCardsFacing(int32_t facing);
    int32_t GetCardsFacing() const { return m_cardsFacing; }
    void SetStyle(int32_t style) { m_style = style; }
    int32_t GetStyle() const { return m_style; }
    // 1, 2, 3 turn stacked cards by -pi, pi/2, -pi/2.
    void SetOrientation(int32_t orientation) { m_orientation = orientation; }
    int32_t GetOrientation() const { return m_orientation; }
    // How far each stacked card lies left of and above the one beneath
    // (negative: to the right, below); used by the next Layout.
    void SetStepX(float step) { m_stepX = step; }
    void SetStepY(float step) { m_stepY = step; }
    float GetStepX() const { return m_stepX; }
    float GetStepY() const { return m_stepY; }

    // With the game object's generator, then the children follow and the
    // deck is laid out. Nothing without a game object.
    void Shuffle();
    void Shuffle(Vesk::Random& random);

private:
    int32_t m_cardsFacing = kFacingDown;
    int32_t m_orientation = 0;
    std::vector<Vesk::RefPtr<Card>> m_cards;
    int32_t m_style = kDeckStacked;
    float m_stepX = 0.2f;
    float m_stepY = 0.4f;
};

}  // namespace Duv
