/*
 * Parses each snippet into a config node, builds a card definition from it and keeps the reference
 * in a list before handing out a plain pointer. The lists keep the cards alive, so such a pointer
 * is good for as long as the environment is. Both lookups scan the civil list alone, in the order
 * the cards were added.
 */
#pragma once
// A board-model environment for the benchmarks: it owns cards made from YAML
// snippets and finds them by kind and age or by identifier.
#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImageEnvironment.h"

namespace benchgame {

class CardEnvironment : public Zov::PlayerImageEnvironment {
public:
    // Growth of a list moves the references, not the cards, so pointers handed out earlier stay
    // valid.
    std::vector<Vesk::RefPtr<Zov::CardDefinition>> civil;
    std::vector<Vesk::RefPtr<Zov::MilitaryCardDefinition>> military;

    const Zov::CardDefinition* Civil(const std::string& yaml)
    {
        Vesk::RefPtr<Vesk::Config> node = Vesk::ParseYaml(Vesk::String(yaml.c_str()));
        civil.emplace_back(new Zov::CardDefinition(node.Get()));
        return civil.back().Get();
    }
    const Zov::MilitaryCardDefinition* Military(const std::string& yaml)
    {
        Vesk::RefPtr<Vesk::Config> node = Vesk::ParseYaml(Vesk::String(yaml.c_str()));
        military.emplace_back(new Zov::MilitaryCardDefinition(node.Get()));
        return military.back().Get();
    }
    const Zov::CardDefinition* FindCivilCardByKind(int kind, int age) const override
    {
        // The first match wins: a later card of the same kind and age stays hidden behind it.
        for (const auto& c : civil) {
            if (c->GetBuildingKind() == kind && c->GetAge() == age) return c.Get();
        }
        return nullptr;
    }
    const Zov::CardDefinition* FindCivilCard(const char* id) const override
    {
        for (const auto& c : civil) {
            if (c->IdRef() == id) return c.Get();
        }
        return nullptr;
    }
};

}  // namespace benchgame
