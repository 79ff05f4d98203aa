// The evaluation's maps keyed by card run in identifier order. Cards of one
// loaded list compare by their places in that order; the order must stay
// exactly the identifiers' (then the addresses'), for ranked cards, cards
// of another list and cards made on their own alike, or the opponents'
// sums and so their choices would change.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "game/ai/eval/EvaluationNode.h"
#include "game/rules/cards/CardDatabase.h"
#include "tests/game/rules/cards/CardTestSupport.h"

namespace {

using Zov::CardDatabase;
using Zov::AI::CardIdLess;

// Identifiers out of order, with twins and prefixes of one another.
const char* const kIds[] = {"MINE_1_2", "FARM_1", "MINE_1", "DUP", "MINE_10", "A", "DUP", "ZED", "MINE_1_", "B"};

std::string ListYaml(const char* const* ids, size_t count, const char* extra)
{
    std::string yaml;
    for (size_t i = 0; i < count; ++i) yaml += std::string("- {id: ") + ids[i] + ", age: 1" + extra + "}\n";
    return yaml;
}

template <class Card>
bool Reference(const Card* a, const Card* b)
{
    const int c = std::strcmp(a->IdRef().CStr(), b->IdRef().CStr());
    return c != 0 ? c < 0 : std::less<const Card*>()(a, b);
}

template <class Card>
void ExpectIdentifierOrder(const std::vector<const Card*>& cards)
{
    const CardIdLess less;
    for (const Card* a : cards) {
        for (const Card* b : cards) {
            EXPECT_EQ(less(a, b), a != b && Reference(a, b)) << a->IdRef().CStr() << " against " << b->IdRef().CStr();
        }
        const Card* none = nullptr;
        EXPECT_TRUE(less(none, a));
        EXPECT_FALSE(less(a, none));
    }
}

TEST(CardIdOrderTest, PlacesKeepTheIdentifiersOrderWithinAListAndAcrossLists)
{
    CardDatabase first;
    CardDatabase second;
    const size_t count = sizeof(kIds) / sizeof(kIds[0]);
    first.LoadCivilCardsFromTree(cardtest::Yaml(ListYaml(kIds, count, ", type: farm")).Get(), "Cards/CivilCards");
    first.LoadMilitaryCardsFromTree(cardtest::Yaml(ListYaml(kIds, count, ", type: E")).Get(), "Cards/MilitaryCards");
    const char* const others[] = {"DUP", "MINE_1", "C"};
    second.LoadCivilCardsFromTree(cardtest::Yaml(ListYaml(others, 3, ", type: farm")).Get(), "Cards/CivilCards");
    second.LoadMilitaryCardsFromTree(cardtest::Yaml(ListYaml(others, 3, ", type: E")).Get(), "Cards/MilitaryCards");
    // Cards made on their own have no place.
    auto alone = cardtest::Yaml("{id: MINE_1, age: 1, type: farm}");
    Zov::CardDefinitionPtr unranked(new Zov::CardDefinition(alone.Get()));
    Zov::MilitaryCardDefinitionPtr unrankedMilitary(new Zov::MilitaryCardDefinition(alone.Get()));
    EXPECT_EQ(unranked->GetIdOrdering(), 0u);

    // Within a list the places follow the identifiers, twins sharing one.
    const auto& civil = first.GetCivilCards();
    ASSERT_EQ(civil.size(), count);
    for (const auto& a : civil) {
        EXPECT_NE(a->GetIdOrdering(), 0u);
        for (const auto& b : civil) {
            const int c = std::strcmp(a->IdRef().CStr(), b->IdRef().CStr());
            EXPECT_EQ(a->GetIdRank() < b->GetIdRank(), c < 0) << a->IdRef().CStr() << " " << b->IdRef().CStr();
            EXPECT_EQ(a->GetIdRank() == b->GetIdRank(), c == 0) << a->IdRef().CStr() << " " << b->IdRef().CStr();
        }
    }
    EXPECT_NE(second.GetCivilCards()[0]->GetIdOrdering(), civil[0]->GetIdOrdering());

    std::vector<const Zov::CardDefinition*> civilCards{unranked.Get()};
    for (const auto* list : {&first.GetCivilCards(), &second.GetCivilCards()})
        for (const auto& card : *list) civilCards.push_back(card.Get());
    ExpectIdentifierOrder(civilCards);

    std::vector<const Zov::MilitaryCardDefinition*> militaryCards{unrankedMilitary.Get()};
    for (const auto* list : {&first.GetMilitaryCards(), &second.GetMilitaryCards()})
        for (const auto& card : *list) militaryCards.push_back(card.Get());
    ExpectIdentifierOrder(militaryCards);
}

}  // namespace
