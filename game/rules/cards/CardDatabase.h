#pragma once
// The game's single store of card definitions, read from "Cards/CivilCards"
// and "Cards/MilitaryCards", with lookups by identifier, kind and age, the
// session's cost percentages and the building of each age's decks.
//
// Deck building deals definitions; the table model turns a built deck into
// card faces (bottom card first, the last entry on top) and registers them.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"

namespace Vesk {
class Config;
}

namespace Zov {

// What the database needs of the running game session. The session attaches
// itself while it runs (CardDatabase::AttachSession).
class CardSessionView {
public:
    virtual ~CardSessionView() = default;

    virtual int GetRulesVersion() const = 0;
    // Scenario options of the session's configuration; GetOption is 0 when absent.
    virtual bool HasOption(const char* name) const = 0;
    virtual int GetOption(const char* name) const = 0;
    // Some player's start setting key has exactly that text value.
    virtual bool AnyPlayerHasStartSetting(const char* key, const Vesk::String& value) const = 0;

    // The session's lists of this game's cards; deck building appends to them.
    virtual const std::vector<CardDefinitionPtr>& GetGameCivilCards() const = 0;
    virtual void AddGameCivilCard(CardDefinition* card) = 0;
    virtual void AddGameMilitaryCard(MilitaryCardDefinition* card) = 0;

    // The next number of the game's random sequence, in [0, 1); the random
    // subsets of leaders and wonders draw from it.
    virtual float NextRandomFloat() = 0;
};

// A built deck: definitions from the bottom card to the top card.
using CivilDeckCards = std::vector<CardDefinitionPtr>;
using MilitaryDeckCards = std::vector<MilitaryCardDefinitionPtr>;

// The outcome of reading one card file.
struct CardLoadReport {
    Vesk::String path;          // the file named, without ".v2"
    bool fileRead = false;      // the file was found and decoded
    int loaded = 0;             // definitions appended
    int skippedByStatus = 0;    // items marked "status: x"
    int skippedMalformed = 0;   // items that are not mappings
    std::vector<Vesk::String> problems;  // one line per skipped or defaulted item
};

// Session card sets.
enum CardSet : int {
    CardSetOriginal = 0,
    CardSetRebalanced = 1,
    CardSetExpansion = 2,
    CardSetMix = 3,
    CardSetOriginalWithExpansionStart = 4,  // ages A and I as "expansion", II and III as "original"
};

class CardDatabase {
public:
    static constexpr const char* kCivilCardsPath = "Cards/CivilCards";
    static constexpr const char* kMilitaryCardsPath = "Cards/MilitaryCards";
    // Bounds on options that add or multiply copies of a card.
    static constexpr int kMaxExtraCopies = 20;
    static constexpr int kMaxCopyMultiplier = 10;
    static constexpr int kMaxCopiesPerCard = 64;

    // The first database made becomes the program's (GetCardDatabase) until it is destroyed.
    CardDatabase();
    ~CardDatabase();
    CardDatabase(const CardDatabase&) = delete;
    CardDatabase& operator=(const CardDatabase&) = delete;

    void Clear();

    // The running session, or null. The session attaches itself when it is
    // created and detaches before it goes.
    void AttachSession(CardSessionView* session) { m_session = session; }
    CardSessionView* GetSession() const { return m_session; }

    // Reads the cost percentages from the running session (0 without one),
    // then loads the civil cards when none are loaded.
    void Prepare();
    void EnsureMilitaryCardsLoaded();

    // Process-wide, read by every cost accessor of the definitions.
    static int GetTechCostPercentage() { return s_techCostPercentage; }
    static int GetResCostPercentage() { return s_resCostPercentage; }
    static int GetFoodCostPercentage() { return s_foodCostPercentage; }
    static void SetCostPercentages(int tech, int resources, int food);

    // Append the kept items of a card file (the path followed by ".v2").
    const CardLoadReport& LoadCivilCards(const char* path);
    const CardLoadReport& LoadMilitaryCards(const char* path);
    // The same from a tree already in memory (null: the file was not read).
    const CardLoadReport& LoadCivilCardsFromTree(const Vesk::Config* root, const char* path);
    const CardLoadReport& LoadMilitaryCardsFromTree(const Vesk::Config* root, const char* path);
    const CardLoadReport& GetCivilLoadReport() const { return m_civilReport; }
    const CardLoadReport& GetMilitaryLoadReport() const { return m_militaryReport; }

    // Loads both files when needed; false with a message for the player when
    // either holds no card, so that no session starts without card data.
    bool HasCardData(Vesk::String* message);

    const std::vector<CardDefinitionPtr>& GetCivilCards() const { return m_civilCards; }
    const std::vector<MilitaryCardDefinitionPtr>& GetMilitaryCards() const { return m_militaryCards; }

    // Lookups; null when nothing matches.
    CardDefinition* FindCivilCard(const Vesk::String& id) const;
    MilitaryCardDefinition* FindMilitaryCard(const Vesk::String& id) const;
    // These search the session's list of this game's civil cards first.
    CardDefinition* FindCivilCardByKind(int buildingKind, int age) const;
    CardDefinition* FindActionCard(int actionKind, int age) const;
    CardDefinition* FindSpecialTech(int specialTechType, int age) const;

    // Decks. The session's card lists receive what is dealt.
    CivilDeckCards BuildCivilDeck(int age, int players, int cardSet, const CivilDeckCards* previousDeck);
    CivilDeckCards BuildCivilDeckLegacy(int age, int players, int cardSet, const CivilDeckCards* previousDeck);
    MilitaryDeckCards BuildMilitaryDeck(int age, int players, int cardSet);
    // Every starting card of age A, in file order; the session's lists are not touched.
    CivilDeckCards BuildStartingCardsDeck();

    void AddRandomSubset(CivilDeckCards& deck, const std::vector<CardDefinition*>& list, int count,
                         bool preferPreferred, bool preferExpansion);
    void AddCivilCardToDeck(CivilDeckCards& deck, CardDefinition* card);

    // Card-set rules, shared with the card lists of the side screens.
    static int EffectiveCardSet(int cardSet, int age);
    static bool AddsAllCards(int cardSet, int age);
    // Copies of a civil card for a number of players under an effective set.
    static int CivilCopies(const CardDefinition& card, int effectiveSet, int players);

private:
    bool IsLeftOutBySet(const CardDefinition& card, int effectiveSet, bool addAll, bool currentRules) const;
    int OptionValue(const char* name) const;
    bool HasOption(const char* name) const;
    int ExtraCopies(const char* name) const;
    // CivilCopies plus the extra copies that the session's options add
    int CivilCopiesWithOptions(const CardDefinition& card, int effectiveSet, int players) const;
    // A starting card goes to the session's game cards instead of the deck: true when it was one
    bool TakeStartingCard(CardDefinition* card);

    std::vector<CardDefinitionPtr> m_civilCards;
    std::vector<MilitaryCardDefinitionPtr> m_militaryCards;
    CardLoadReport m_civilReport;
    CardLoadReport m_militaryReport;
    CardSessionView* m_session = nullptr;

    static int s_techCostPercentage;
    static int s_resCostPercentage;
    static int s_foodCostPercentage;
};

// The replayable shuffle of random draws: for i from 1 to length - 1,
// j = the integer part of (next() * (i + 1)), then entries i and j swap.
// A draw of exactly 1.0 names the next entry; at the last entry, where that
// lies past the end, the entry stays in place: the rule of every shuffle of
// the game (the decks' too).
template <class T, class NextFloat>
void ShuffleEntries(std::vector<T>& entries, NextFloat&& next)
{
    for (size_t i = 1; i < entries.size(); ++i) {
        size_t j = size_t(next() * float(i + 1));
        if (j >= entries.size()) j = i;
        std::swap(entries[i], entries[j]);
    }
}

// The program's card database (owned by the game object), or null.
CardDatabase* GetCardDatabase();

}  // namespace Zov
