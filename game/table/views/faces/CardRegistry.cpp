/*
 * Files card faces under unique keys and finds them again by key and kind. Register derives the
 * key through MakeUniqueKey and tells it to the face; the typed finders go through Find, so an
 * unknown key or a card of the other kind gives null.
 */
#include "game/table/views/faces/CardRegistry.h"

#include <cstring>

#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"

namespace Zov {

bool CardRegistry::KeyOrder::operator()(const Vesk::String& a, const Vesk::String& b) const
{
    if (a.Length() != b.Length()) return a.Length() < b.Length();
    return std::memcmp(a.CStr(), b.CStr(), size_t(a.Length())) < 0;
}

CardRegistry::CardRegistry() = default;
CardRegistry::~CardRegistry() = default;

Vesk::String CardRegistry::MakeUniqueKey(const Vesk::String& text) const
{
    // Three cards with the identifier BRONZE get the keys BRONZE, BRONZE1 and BRONZE11.
    Vesk::String key = text;
    while (m_cards.count(key)) key += "1";
    return key;
}

void CardRegistry::Register(MyCard* card)
{
    if (!card) return;
    // The key is settled before the insertion: a search made afterwards would run into the face's
    // own entry.
    const Vesk::String key = MakeUniqueKey(card->GetIdentifier());
    m_cards[key] = card;
    card->SetUniqueKey(key);
}

MyCard* CardRegistry::Find(const Vesk::String& key, const char* kind) const
{
    auto it = m_cards.find(key);
    return it != m_cards.end() && it->second->IsKindOf(kind) ? it->second.Get() : nullptr;
}

const CardDefinition* CardRegistry::FindCivilDefinition(const Vesk::String& key) const
{
    CivilCard* card = FindCivilCard(key);
    return card ? card->GetDefinition() : nullptr;
}

CivilCard* CardRegistry::FindCivilCard(const Vesk::String& key) const
{
    // Find has matched the type name, which is what permits the static cast.
    return static_cast<CivilCard*>(Find(key, kCivilCardTypeName));
}

const MilitaryCardDefinition* CardRegistry::FindMilitaryDefinition(const Vesk::String& key) const
{
    MilitaryCard* card = FindMilitaryCard(key);
    return card ? card->GetDefinition() : nullptr;
}

MilitaryCard* CardRegistry::FindMilitaryCard(const Vesk::String& key) const
{
    return static_cast<MilitaryCard*>(Find(key, kMilitaryCardTypeName));
}

}  // namespace Zov
