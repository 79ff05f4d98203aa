// How military cards reach a player's hand and leave it, and what the player
// knows of hidden military cards: cards it cannot have seen yet, cards it
// knows in a discard pile, events it placed itself and cards shown to it.
// The table moves the cards (with its log and trace lines); the player keeps
// its image and its knowledge in step through the notices.
#include <algorithm>

#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/image/PlayerImageEnvironment.h"
#include "game/rules/player/PlayerTable.h"

namespace Zov {

namespace {
template <class F>
void ForOtherPlayers(const Player* self, F f)
{
    const PlayerImageEnvironment& env = GetImageEnvironment();
    for (int i = 0; i < env.GetPlayerCount(); ++i) {
        Player* other = env.GetPlayerAt(i);
        if (other && other != self) f(*other);
    }
}

bool Contains(const std::vector<CardInstanceRef>& list, const CardInstance* card)
{
    return std::any_of(list.begin(), list.end(), [card](const CardInstanceRef& c) { return c.Get() == card; });
}
}  // namespace

// --- knowledge ----------------------------------------------------------------------------

void Player::AddUnseenMilitaryCards(int age, const std::vector<CardInstanceRef>& deck)
{
    if (age < 0 || age >= kAgeCount) return;
    for (const CardInstanceRef& card : deck) {
        if (card && card->GetMilitary()) m_unseenMilitaryCards[age].push_back(card->GetMilitary());
    }
}

void Player::ShareKnownDiscard(CardInstance* card)
{
    ForOtherPlayers(this, [card](Player& other) { other.AddKnownDiscard(card); });
}

void Player::ForgetKnownDiscardForOthers(const CardInstance* card)
{
    ForOtherPlayers(this, [card](Player& other) { other.RemoveKnownDiscard(card); });
}

void Player::ForgetDiscardsOfCurrentAge()
{
    const int age = GetPlayerSession().GetCurrentAge();
    m_knownDiscards.erase(std::remove_if(m_knownDiscards.begin(), m_knownDiscards.end(),
                                         [age](const CardInstanceRef& c) { return c && c->GetAge() == age; }),
                          m_knownDiscards.end());
}

bool Player::HasPlacedEventCard(const MilitaryCardDefinition* card) const
{
    return std::any_of(m_placedEventCards.begin(), m_placedEventCards.end(),
                       [card](const CardInstanceRef& c) { return c && c->GetMilitary() == card; });
}

namespace {
// The top card of the events to come when the list tells this player which it is
CardInstance* KnownTop(const std::vector<CardInstanceRef>& known, const PlayerImage* image)
{
    const PlayerTable& table = GetPlayerTable();
    CardInstance* top = table.GetNextEventCard();
    if (!top) return nullptr;
    const bool mine = Contains(known, top);
    const int same = table.CountComingEventsOfAge(top->GetAge());
    // A deck of one age is shuffled when it is formed: only a lone card of its age is known.
    if (mine && same == 1) return top;
    if (image && image->HasLeader(CardKey::IRMESTA_OF_TULM) && image->irmestaUsed) return top;
    return nullptr;
}
}  // namespace

CardInstance* Player::GetKnownEventTop() const { return KnownTop(m_placedEventCards, m_image.Get()); }

CardInstance* Player::GetRevealedEventTop() const { return KnownTop(m_cardsShownToMe, m_image.Get()); }

// --- drawing and discarding --------------------------------------------------------------------

void Player::DrawMilitaryCards(int n)
{
    // The table deals the drawn cards one after another, each with its sound.
    GetPlayerTable().DrawMilitaryCards(Seat(), n);
}

void Player::DrawMilitaryCard()
{
    GetPlayerTable().DrawMilitaryCard(Seat());
}

int Player::DiscardOldCivilCards(int newAge, std::vector<Vesk::String>& names)
{
    const std::vector<Vesk::String> discarded = GetPlayerTable().DiscardOldCivilCards(Seat(), newAge);
    names.insert(names.end(), discarded.begin(), discarded.end());
    return (int)discarded.size();
}

int Player::DiscardOldMilitaryCards(int newAge)
{
    return GetPlayerTable().DiscardOldMilitaryCards(Seat(), newAge);
}

void Player::DiscardMilitaryHandCard(CardInstance* card, bool faceUp)
{
    GetPlayerTable().DiscardMilitaryHandCard(Seat(), card, faceUp);
}

CardInstanceRef Player::HandOverHeldCard()
{
    CardInstanceRef card = m_heldMilitaryCard;
    m_heldMilitaryCard.Reset();
    if (!card) return card;
    card->SetLocation(LocationSession);
    GetPlayerTable().GiveToSession(card.Get());
    return card;
}

// --- the table's notices -------------------------------------------------------------------------

void Player::OnMilitaryCardDrawn(CardInstance* card)
{
    if (!card || !card->GetMilitary()) return;
    if (m_image) m_image->AddMilitaryCardToHand(card->GetMilitary(), -1);
    RemoveUnseenMilitaryCard(card->GetMilitary());
}

void Player::OnMilitaryCardDiscarded(int index, CardInstance* card, bool faceUp)
{
    if (m_image && index >= 0 && index < (int)m_image->militaryHand.size()) m_image->RemoveMilitaryCard(index);
    if (!card) return;
    // KIDNAPPING leaves the game apart from the piles: nobody learns of it.
    if (GetImageEnvironment().HasOption("specialKidnapping") && card->GetId() == CardIds::KIDNAPPING) return;
    AddKnownDiscard(card);
    if (faceUp) ShareKnownDiscard(card);
}

void Player::OnCivilCardDiscarded(int index, CardInstance* card)
{
    if (m_image && card) m_image->RemoveCivilHandEntry(index, card->GetCivil());
}

void Player::OnMilitaryDeckRefilled(int age, const std::vector<CardInstanceRef>& deck)
{
    AddUnseenMilitaryCards(age, deck);
    ForgetDiscardsOfCurrentAge();
}

}  // namespace Zov
