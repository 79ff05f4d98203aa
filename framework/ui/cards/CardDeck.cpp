/*
 * Keeps a list of cards as the deck's order and makes the child list and the positions follow it.
 * Operations change m_cards first; those that disturb more than the top then call ReorderChildren,
 * because drawing goes by the children and not by the list. Layout runs last and derives scale,
 * place, rotation and facing from each card's index, so it has to run again after a change of
 * order, style or step.
 */
#include "framework/ui/cards/CardDeck.h"

#include <algorithm>
#include <numbers>

#include "engine/app/app/BaseGame.h"
#include "engine/core/Shuffle.h"
#include "framework/ui/core/RefList.h"

namespace Duv {

namespace {

// A stack with a slight turn turns each card this much more than the last.
constexpr float kTurnStep = 0.009f;

// The loose pile's pattern of six (dx, dy, angle), repeated.
struct PileSpot {
    float dx, dy, angle;
};
constexpr PileSpot kPile[6] = {{0, 0, 0},        {-12, -5, 0.3f}, {8, -15, -0.22f},
                               {10, 13, -0.09f}, {-8, 16, 0.4f},  {-13, 12, -0.4f}};

}  // namespace

void ShuffleComponents(std::vector<Vesk::RefPtr<Card>>& cards, Vesk::Random& random)
{
    Vesk::ShuffleInDrawOrder(cards, random);
}

CardDeck::CardDeck() { SetSize(200, 200); }

CardDeck::~CardDeck() = default;

bool CardDeck::IsKindOf(const char* typeName) const
{
    return typeName == kCardDeckTypeName || Component::IsKindOf(typeName);
}

void CardDeck::AddCardOnTop(Card* card, bool relayout)
{
    if (!card) return;
    AddChild(card);
    m_cards.emplace_back(card);
    // A caller adding many cards can pass false and call Layout once at the end.
    if (relayout) Layout();
}

void CardDeck::AddCardAtBottom(Card* card, bool relayout)
{
    if (!card) return;
    AddChild(card);
    m_cards.insert(m_cards.begin(), Vesk::RefPtr<Card>(card));
    // AddChild knows nothing of the list order, so the children are put in line with it again.
    ReorderChildren();
    if (relayout) Layout();
}

Vesk::RefPtr<Card> CardDeck::RemoveCard(Card* card, bool relayout)
{
    auto it = std::find(m_cards.begin(), m_cards.end(), card);
    if (!card || it == m_cards.end()) return nullptr;
    // Holds the card while the list and the parent let go of theirs, which may be the last
    // references.
    Vesk::RefPtr<Card> kept = *it;
    m_cards.erase(it);
    card->RemoveFromParent();
    if (relayout) Layout();
    return kept;
}

Vesk::RefPtr<Card> CardDeck::TakeTopCard()
{
    if (m_cards.empty()) return nullptr;
    return RemoveCard(m_cards.back().Get(), true);
}

Card* CardDeck::GetCard(int index) const { return ElementAt(m_cards, index); }

int CardDeck::IndexOf(const Card* card) const { return IndexOfElement(m_cards, card); }

void CardDeck::TakeAllFrom(CardDeck& other)
{
    // Taking the top card and putting it back on the same deck would never empty it, and the loop
    // would not end.
    if (&other == this) return;
    while (!other.IsEmpty()) {
        // With A below B here, a deck holding C ends as C, B, A from the bottom up.
        Vesk::RefPtr<Card> card = other.TakeTopCard();
        AddCardOnTop(card, true);
    }
}

void CardDeck::Clear()
{
    // The list is moved out first, so the deck is already empty while the cards leave the tree,
    // and the local references keep them alive until then.
    const std::vector<Vesk::RefPtr<Card>> cards = std::move(m_cards);
    m_cards.clear();
    for (const Vesk::RefPtr<Card>& card : cards)
        if (card->GetParent() == this) card->RemoveFromParent();
}

void CardDeck::ReorderChildren()
{
    // Moving each card to the end in list order leaves the top card last.
    for (const Vesk::RefPtr<Card>& card : m_cards) InsertChildAfter(card, nullptr);
}

void CardDeck::ReorderAndLayout()
{
    ReorderChildren();
    Layout();
}

void CardDeck::ArrangeCards(const std::vector<Card*>& order)
{
    std::vector<Vesk::RefPtr<Card>> arranged;
    arranged.reserve(m_cards.size());
    for (Card* card : order) {
        auto it = std::find(m_cards.begin(), m_cards.end(), card);
        if (card && it != m_cards.end()) {
            arranged.push_back(*it);
            // Taken out once placed, so what remains is the unnamed rest in its old order: A B C D
            // arranged by C, A becomes C A B D.
            m_cards.erase(it);
        }
    }
    arranged.insert(arranged.end(), m_cards.begin(), m_cards.end());
    m_cards = std::move(arranged);
    ReorderAndLayout();
}

void CardDeck::SetCardsFacing(int32_t facing)
{
    // Remembered as well as handed out, because Layout gives this facing to the cards again.
    m_cardsFacing = facing;
    for (const Vesk::RefPtr<Card>& card : m_cards) card->SetFacing(facing);
}

void CardDeck::Shuffle()
{
    if (Vesk::BaseGame* game = Vesk::GetGame()) Shuffle(game->GetRandom(0));
}

void CardDeck::Shuffle(Vesk::Random& random)
{
    ShuffleComponents(m_cards, random);
    ReorderAndLayout();
}

void CardDeck::Layout()
{
    const float W = GetWidth(), H = GetHeight();
    float dx = 0, dy = 0, angle = 0;
    for (size_t i = 0; i < m_cards.size(); ++i) {
        Card& card = *m_cards[i];
        // Cards larger than 80% of the deck shrink to fit; none grows.
        const float cw = card.GetWidth(), ch = card.GetHeight();
        // In a deck of 200 by 200, a card of 400 by 200 gives 0.4 and 0.8; the smaller is used for
        // both axes to keep its proportions. A size of 0 counts as fitting and avoids the
        // division.
        const float sx = cw > 0 ? 0.8f * W / cw : 1.0f, sy = ch > 0 ? 0.8f * H / ch : 1.0f;
        if (sx < 1 || sy < 1) {
            const float m = std::min(sx, sy);
            card.SetScale(m, m);
        }
        if (m_style == kDeckStacked || m_style == kDeckTurned) {
            // The bottom card stays centred and the offsets add up from there: with the default
            // steps, index 10 lies 2 to the left and 4 up.
            if (i > 0) {
                dx -= m_stepX;
                dy -= m_stepY;
            }
            // The bottom card turns too: index 0 gets 0.009, index 9 gets 0.09.
            if (m_style == kDeckTurned) angle += kTurnStep;
        } else if (m_style == kDeckLoose) {
            // The spot belongs to the index, not the card, so taking a card from below moves those
            // above it to other spots at the next layout.
            const PileSpot& spot = kPile[i % 6];
            dx = spot.dx;
            dy = spot.dy;
            angle = spot.angle;
        }
        float rotation = angle;
        if (m_style != kDeckLoose && m_style != kDeckTurned) {
            if (m_orientation == 1) rotation = -std::numbers::pi_v<float>;
            else if (m_orientation == 2) rotation = std::numbers::pi_v<float> / 2;
            else if (m_orientation == 3) rotation = -std::numbers::pi_v<float> / 2;
        }
        card.SetRotation(rotation);
        // Overrides a facing set on a single card since the last layout.
        card.SetFacing(m_cardsFacing);
        // The position that follows is meant for the card's centre.
        card.SetByCenter(true);
        card.SetPosition(W / 2 + dx, H / 2 + dy);
    }
}

}  // namespace Duv
