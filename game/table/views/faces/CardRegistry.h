#pragma once
// The table's directory of card faces: every face made for a game is entered
// under a key unique within the game, so code that knows a card only by its
// key finds the very face on the table. Entries stay for the whole game.
#include <cstddef>
#include <map>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Zov {

class CardDefinition;
class CivilCard;
class MilitaryCard;
class MilitaryCardDefinition;
class MyCard;

class CardRegistry : public Vesk::RefCount {
public:
    CardRegistry();
    ~CardRegistry();

    // Enters the face under a new key made from its identifier; the face
    // remembers the key.
    void Register(MyCard* card);
    // The text itself when no entry has it, else with "1" appended until free.
    Vesk::String MakeUniqueKey(const Vesk::String& text) const;

    const CardDefinition* FindCivilDefinition(const Vesk::String& key) const;
    CivilCard* FindCivilCard(const Vesk::String& key) const;
    const MilitaryCardDefinition* FindMilitaryDefinition(const Vesk::String& key) const;
    MilitaryCard* FindMilitaryCard(const Vesk::String& key) const;
    size_t GetCount() const { return m_cards.size(); }

private:
    // Shorter keys first; keys of one length byte by byte.
    struct KeyOrder {
        bool operator()(const Vesk::String& a, const Vesk::String& b) const;
    };
    MyCard* Find(const Vesk::String& key, const char* kind) const;

    std::map<Vesk::String, Vesk::RefPtr<MyCard>, KeyOrder> m_cards;
};

}  // namespace Zov
