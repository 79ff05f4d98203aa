/*
 * Keeps an ordered list of cards and places them within the hand's area. Changing the cards, the
 * selection, the mode or the size ends in Layout, which computes a place for each card from the
 * stored state and then sets them all. Spacing is only stored and waits for the next Layout. The
 * list and the area's children are changed together, since the list gives the positions and the
 * children the drawing order.
 */
#include "framework/ui/cards/PlayerHand.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/ui/core/RefList.h"

namespace Duv {

PlayerHand::PlayerHand(int32_t mode, int32_t alignment) : Area(kBackgroundNone), m_mode(mode), m_alignment(alignment)
{
    Area::SetSize(400, 400);
}

PlayerHand::~PlayerHand() = default;

bool PlayerHand::IsKindOf(const char* typeName) const
{
    // Compares addresses, not text: the inline constexpr name has a single address in the whole
    // program.
    return typeName == kPlayerHandTypeName || Area::IsKindOf(typeName);
}

// Layout derives one scale from this size, so a later card of another size gets the same factor,
// not the same size on the screen.
void PlayerHand::TakeCardSize(const Card& card)
{
    // Taken once, from the first card, and kept while the hand lives.
    if (m_cardWidth != 0 || m_cardHeight != 0) return;
    m_cardWidth = card.GetWidth();
    m_cardHeight = card.GetHeight();
}

void PlayerHand::AddCard(Card* card, float duration)
{
    if (!card) return;
    card->SetPlayer(GetPlayer());
    TakeCardSize(*card);
    m_cards.emplace_back(card);
    if (!m_keepFacing) card->SetFacing(m_facing);
    AddChild(card);
    Layout(duration);
}

void PlayerHand::InsertCard(Card* card, int index)
{
    if (!card || index < 0 || index > int(m_cards.size())) return;
    TakeCardSize(*card);
    m_cards.insert(m_cards.begin() + index, Vesk::RefPtr<Card>(card));
    if (!m_keepFacing) card->SetFacing(m_facing);
    // The child order has to match the list, or a card would not draw above its left neighbour.
    if (index == 0) AddChildAtBack(card);
    else InsertChildAfter(card, m_cards[size_t(index - 1)]);
    Layout(0);
}

void PlayerHand::RemoveCard(Card* card)
{
    if (!card) return;
    // Erasing from the list may drop the last other reference, and the card is still used below.
    Vesk::RefPtr<Card> keep(card);
    auto it = std::find(m_cards.begin(), m_cards.end(), card);
    if (it != m_cards.end()) m_cards.erase(it);
    card->RemoveFromParent();
    card->SetScale(1, 1);
    Layout(0);
}

Vesk::RefPtr<Card> PlayerHand::TakeCard(int index)
{
    // Held by reference before the removal, so that the caller receives a live card.
    Vesk::RefPtr<Card> card = GetCard(index);
    if (card) RemoveCard(card);
    return card;
}

Card* PlayerHand::GetCard(int index) const { return ElementAt(m_cards, index); }

int PlayerHand::IndexOf(const Card* card) const { return IndexOfElement(m_cards, card); }

void PlayerHand::SelectCard(Card* card)
{
    m_selected = card ? IndexOf(card) : -1;
    Layout(0);
}

void PlayerHand::SetLayoutMode(int32_t mode)
{
    m_mode = mode;
    Layout(0);
}

// The overlap factor has to stay above -1: below that the width limit in Layout, and with it the
// scale, turns negative.
void PlayerHand::SetSpacing(float overlapFactor, float gapFactor)
{
    m_overlap = overlapFactor;
    m_gap = gapFactor;
}

void PlayerHand::SetFacing(int32_t facing)
{
    m_facing = facing;
    for (const Vesk::RefPtr<Card>& card : m_cards) card->SetFacing(facing);
}

void PlayerHand::ApplyCardChanges()
{
    for (const Vesk::RefPtr<Card>& card : m_cards) card->ApplyChanges();
}

void PlayerHand::AnimateCardChanges(float duration, int32_t easing)
{
    for (const Vesk::RefPtr<Card>& card : m_cards) card->AnimateChanges(duration, easing, false);
}

void PlayerHand::SetSize(float width, float height)
{
    Area::SetSize(width, height);
    Layout(0);
}

void PlayerHand::Layout(float duration)
{
    const int n = int(m_cards.size());
    if (n == 0) return;
    const bool quarter = m_orientation == 1 || m_orientation == -1;
    const float cw = quarter ? m_cardHeight : m_cardWidth;
    const float ch = quarter ? m_cardWidth : m_cardHeight;
    // Cards without a size cannot be fitted.
    if (cw <= 0 || ch <= 0) return;
    const bool animated = duration > 0;
    const float W = GetWidth(), H = GetHeight();
    // Modes outside the five known ones lie as a straight row.
    const int32_t mode = m_mode >= kHandFan && m_mode <= kHandRow ? m_mode : kHandRow;
    // The curve's height is taken off the cards' height. With H = 400 and a factor of 0.2, A = 80
    // and B = 160: centres run from 160 to 240, and cards 320 high just fill the hand.
    const float A = m_amplitude * H;
    const float B = H / 2 - A / 2;
    float g = (mode == kHandRow ? H : H - A) / ch;
    // An index past the end counts as no selection.
    const bool selection = m_selected >= 0 && m_selected < n;

    struct Place {
        float x, y, rotation, scale;
    };
    std::vector<Place> places(static_cast<size_t>(n));
    if (n == 1) {
        // A single card is scaled by height alone and takes neither the curve nor the selected
        // scale.
        const float half = g * cw / 2;
        const float x = m_alignment == kHandLeft ? half : m_alignment == kHandRight ? W - half : W / 2;
        places[0] = {x, H / 2, kCardRotation, g};
    } else {
        // Limits a card's width to W / n / (overlap + 1): at W = 400, five cards and -0.5 that is
        // 160.
        if (g * cw > W / n / (m_overlap + 1)) g = W / n / (m_overlap + 1) / cw;
        const float w = g * cw;
        // The wanted distance from the first centre to the last. Two cards 100 wide with a gap of
        // -0.1 give 90; at W = 400 that fits, so centred they lie at 155 and 245. When it does not
        // fit, the centres spread over W - w instead.
        float J = (m_gap + 1) * w * float(n - 1);
        if (selection) J += (m_selectedScale - 1) * w;
        float K, f, x0;
        if (J < W - w) {
            K = J;
            f = J / (W - w);
            x0 = m_alignment == kHandLeft ? w / 2 : m_alignment == kHandRight ? W - w / 2 - J : W / 2 - J / 2;
        } else {
            K = W - w;
            f = 1;
            x0 = w / 2;
        }
        const float O = K != 0 ? (m_selectedScale - 1) * w / (2 * K) : 0;
        // The card after the selected one shares its p below, so E alone sets their distance: 0.95
        // of half their summed widths.
        const float E = (n == 2 && m_selected == 1) || K == 0 ? 0 : (m_selectedScale + 1) * w * 0.95f / (2 * K);
        for (int i = 0; i < n; ++i) {
            float c;
            if (!selection) {
                c = float(i) / float(n - 1);
            } else {
                // Leaves O of the range free, so that a selected last card still ends at c = 1.
                const float k = O < 0.9f ? 1 - O : 0.1f;
                const int p = i <= m_selected ? i : i - 1;
                c = k * float(p) / float(n - 1);
                if (i >= m_selected) c += O;
                if (i > m_selected) c += E;
            }
            const float x = c * K + x0;
            // A short hand uses the middle of the curve: f = 0.3 gives u from 0.35 to 0.65.
            const float u = c * f + (1 - f) / 2;
            float y = H / 2, rotation = kCardRotation;
            switch (mode) {
            case kHandFan:
                rotation = (1 - u) * std::numbers::pi_v<float> / 6 - std::numbers::pi_v<float> / 12;
                y = (1 - std::sin(std::numbers::pi_v<float> * u)) * A + B;
                break;
            case kHandArch: y = (1 - std::sin(std::numbers::pi_v<float> * u)) * A + B; break;
            case kHandSlopeDown: y = u * A + B; break;
            case kHandSlopeUp: y = (1 - u) * A + B; break;
            default: break;
            }
            float scale = g;
            if (i == m_selected) {
                // Zero while kSelectedLift is 0.5: the centre stays at its height on the curve.
                y += (0.5f - kSelectedLift) * g * ch * (m_selectedScale - 1);
                scale = m_selectedScale * g;
            }
            places[size_t(i)] = {x, y, rotation, scale};
        }
    }

    for (int i = 0; i < n; ++i) {
        Card& card = *m_cards[size_t(i)];
        const Place& place = places[size_t(i)];
        if (animated) card.ApplyChanges();
        card.SetByCenter(true);
        card.SetPosition(place.x, place.y);
        card.SetScale(place.scale, place.scale);
        card.SetRotation(place.rotation);
        if (animated) card.AnimateChanges(duration, 0, false);
        // An animating card stays on the layer it has at rest.
        card.SetAnimLayer(card.GetDrawLayer(kLayerInherit));
        if (!m_keepFacing) card.SetFacing(m_facing);
    }
}

}  // namespace Duv
