#pragma once
// Card definitions made from YAML snippets, owned for the length of a test.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"

namespace gametest {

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
