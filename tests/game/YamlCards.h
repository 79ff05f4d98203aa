/*
 * Helpers for card tests: one checks an identifier against the civil card data, the other builds
 * civil and military definitions from YAML text and keeps them alive.
 */
#pragma once
// Card definitions made from YAML snippets, owned for the length of a test.
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "tests/support/TestSupport.h"

namespace gametest {

// Whether the game's civil card data (data/cards-src/CivilCards.yaml) holds
// a card of that identifier.
inline bool IsShippedCivilCard(const std::string& id)
{
    // Filled on the first call and reused by later ones, so the file is read once per process.
    static const std::set<std::string> ids = [] {
        std::set<std::string> found;
        std::ifstream file(civtest::SourceDir() + "/data/cards-src/CivilCards.yaml");
        std::string line;
        while (std::getline(file, line)) {
            const size_t at = line.find("{id: ");
            if (at == std::string::npos) continue;
            // Skips the five characters of the marker: in "  - {id: Iron, x" the marker is at 4,
            // the name starts at 9 and the comma is at 13, giving "Iron".
            const size_t from = at + 5;
            const size_t to = line.find_first_of(",}", from);
            found.insert(line.substr(from, to - from));
        }
        return found;
    }();
    EXPECT_FALSE(ids.empty()) << "the card data was not found under " << civtest::SourceDir();
    return ids.count(id) != 0;
}

// Returned pointers are borrowed: they stay valid while this object lives, also after further
// cards are added, because a growing vector moves the references and not the definitions.
class YamlCards {
public:
    const Zov::CardDefinition* Civil(const std::string& yaml)
    {
        Vesk::RefPtr<Vesk::Config> node = Vesk::ParseYaml(Vesk::String(yaml.c_str()));
        EXPECT_TRUE(node) << yaml;
        m_civil.emplace_back(new Zov::CardDefinition(node.Get()));
        return m_civil.back().Get();
    }
    const Zov::MilitaryCardDefinition* Military(const std::string& yaml)
    {
        Vesk::RefPtr<Vesk::Config> node = Vesk::ParseYaml(Vesk::String(yaml.c_str()));
        EXPECT_TRUE(node) << yaml;
        m_military.emplace_back(new Zov::MilitaryCardDefinition(node.Get()));
        return m_military.back().Get();
    }

private:
    std::vector<Vesk::RefPtr<Zov::CardDefinition>> m_civil;
    std::vector<Vesk::RefPtr<Zov::MilitaryCardDefinition>> m_military;
};

}  // namespace gametest
