#pragma once
// A player's hand of card components: kept in order and laid out side by
// side along a fan, an arc, a slope or a straight row, scaled to the hand's
// height, their spacing shrunk to its width, a selected card enlarged, and
// every change animated when asked. Each card is drawn above its left
// neighbour.
#include <vector>

#include "framework/ui/cards/Card.h"
#include "framework/ui/core/Area.h"

namespace Duv {

inline constexpr char kPlayerHandTypeName[] = "PlayerHand";

enum HandLayoutMode : int32_t {
    kHandFan = 0,        // an arc with tilted cards
    kHandArch = 1,       // an arc, cards upright
    kHandSlopeDown = 2,  // down to the right
    kHandSlopeUp = 3,    // up to the right
    kHandRow = 4,        // a straight row at mid-height
};

enum HandAlignment : int32_t { kHandLeft = 0, kHandRight = 1, kHandCentre = 2 };

class PlayerHand : public Area {
public:
    PlayerHand(int32_t mode, int32_t alignment);
    PlayerHand() : PlayerHand(kHandRow, kHandCentre) {}
    ~PlayerHand() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kPlayerHandTypeName; }

    // Appended, then laid out over the duration (seconds; 0 at once).
    void AddCard(Card* card, float duration);
    // For 0 <= index <= count; other indices are ignored.
    void InsertCard(Card* card, int index);
    // Detached and unscaled even when the hand does not hold it.
    void RemoveCard(Card* card);
    // Null out of range.
    Vesk::RefPtr<Card> TakeCard(int index);

    Card* GetCard(int index) const;
    const std::vector<Vesk::RefPtr<Card>>& GetCards() const { return m_cards; }
    int GetCardCount() const { return int(m_cards.size()); }
    int IndexOf(const Card* card) const;
    bool HasCard(const Card* card) const { return IndexOf(card) >= 0; }
    bool IsEmpty() const { return m_cards.empty(); }

    // None, or a card not in the hand, clears the selection.
    void SelectCard(Card* card);
    int GetSelectedIndex() const { return m_selected; }

    void SetLayoutMode(int32_t mode);
    int32_t GetLayoutMode() const { return m_mode; }
    // Stored without a new layout.
    void SetAlignment(int32_t alignment) { m_alignment = alignment; }
    void SetSpacing(float overlapFactor, float gapFactor);
    // Stored and set on every card.
    void SetFacing(int32_t facing);
    int32_t GetFacing() const { return m_facing; }
    // 1 or -1: the cards lie turned a quarter (their width and height swap).
    void SetOrientation(int32_t orientation) { m_orientation = orientation; }
    void SetAmplitudeFactor(float factor) { m_amplitude = factor; }
    void SetSelectedScale(float scale) { m_selectedScale = scale; }
    // While set the hand leaves the cards' facing alone.
    void SetKeepFacing(bool keep) { m_keepFacing = keep; }
    float GetCardWidth() const { return m_cardWidth; }
    float GetCardHeight() const { return m_cardHeight; }

    void ApplyCardChanges();
    void AnimateCardChanges(float duration, int32_t easing);

    void SetSize(float width, float height) override;
    void Layout(float duration);

private:
    void TakeCardSize(const Card& card);
    void PlaceSingle(Card& card, float g);

    std::vector<Vesk::RefPtr<Card>> m_cards;
    int32_t m_mode;
    int32_t m_alignment;
    int32_t m_facing = kFacingUp;
    float m_overlap = -0.5f;
    float m_gap = -0.1f;
    int32_t m_orientation = 0;
    float m_cardWidth = 0, m_cardHeight = 0;
    float m_amplitude = 0.2f;
    int m_selected = -1;
    float m_selectedScale = 1.2f;
    static constexpr float kSelectedLift = 0.5f;
    static constexpr float kCardRotation = 0;
    bool m_keepFacing = false;
};

}  // namespace Duv
