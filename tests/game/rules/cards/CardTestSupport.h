#pragma once
// Helpers for the card definition and card database tests: YAML snippets as
// tree nodes, a scripted session and a string-table stand-in.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Config.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardTexts.h"

namespace cardtest {

inline Vesk::RefPtr<Vesk::Config> Yaml(const std::string& text)
{
    return Vesk::ParseYaml(text.data(), int(text.size()));
}

// A session as deck building sees it: options, start settings, the game's
// card lists and a random sequence given in advance.
class FakeCardSession : public Zov::CardSessionView {
public:
    int rulesVersion = 352;
    std::map<std::string, int> options;
    std::set<std::string> startingLeaders;
    std::vector<Zov::CardDefinitionPtr> gameCivil;
    std::vector<Zov::MilitaryCardDefinitionPtr> gameMilitary;
    std::vector<float> randoms;  // used in turn; 0.5 once they run out
    int randomsUsed = 0;

    int GetRulesVersion() const override { return rulesVersion; }
    bool HasOption(const char* name) const override { return options.count(name) > 0; }
    int GetOption(const char* name) const override
    {
        auto it = options.find(name);
        return it == options.end() ? 0 : it->second;
    }
    bool AnyPlayerHasStartSetting(const char* key, const Vesk::String& value) const override
    {
        return std::string(key) == "startingLeader" && startingLeaders.count(value.CStr()) > 0;
    }
    const std::vector<Zov::CardDefinitionPtr>& GetGameCivilCards() const override { return gameCivil; }
    void AddGameCivilCard(Zov::CardDefinition* card) override { gameCivil.emplace_back(card); }
    void AddGameMilitaryCard(Zov::MilitaryCardDefinition* card) override { gameMilitary.emplace_back(card); }
    float NextRandomFloat() override
    {
        float r = randomsUsed < int(randoms.size()) ? randoms[randomsUsed] : 0.5f;
        ++randomsUsed;
        return r;
    }
};

// String tables as plain maps. GetString shows the arguments it was given
// after the text ("text|n=3|s=II"), so tests can check what was passed.
class MapTextSource : public Zov::CardTextSource {
public:
    std::map<std::string, std::map<std::string, std::string>> tables;

    bool HasTable(const char* table) override { return tables.count(table) > 0; }
    Vesk::String Lookup(const char* table, const Vesk::String& key) override
    {
        auto t = tables.find(table);
        if (t != tables.end()) {
            auto e = t->second.find(key.CStr());
            if (e != t->second.end()) return Vesk::String(e->second.c_str());
        }
        return Vesk::String("There is no string with key: ") + key;
    }
    Vesk::String GetString(const char* table, const Vesk::String& key, int n, const Vesk::String& s) override
    {
        Vesk::String text = Lookup(table, key);
        if (n != kNoNumber) text += Vesk::String::Format("|n=%d", n);
        if (!s.IsEmpty()) text += Vesk::String("|s=") + s;
        return text;
    }
};

// Installs a text source for the lifetime of the object.
class ScopedTextSource {
public:
    explicit ScopedTextSource(Zov::CardTextSource* source) : m_previous(Zov::GetCardTextSource())
    {
        Zov::SetCardTextSource(source);
    }
    ~ScopedTextSource() { Zov::SetCardTextSource(m_previous); }

private:
    Zov::CardTextSource* m_previous;
};

// Restores the process-wide cost percentages.
class ScopedCostPercentages {
public:
    ScopedCostPercentages(int tech, int res, int food) { Zov::CardDatabase::SetCostPercentages(tech, res, food); }
    ~ScopedCostPercentages() { Zov::CardDatabase::SetCostPercentages(0, 0, 0); }
};

inline std::vector<std::string> Ids(const Zov::CivilDeckCards& deck)
{
    std::vector<std::string> ids;
    for (const auto& card : deck) ids.push_back(card->IdRef().CStr());
    return ids;
}

inline std::vector<std::string> Ids(const Zov::MilitaryDeckCards& deck)
{
    std::vector<std::string> ids;
    for (const auto& card : deck) ids.push_back(card->IdRef().CStr());
    return ids;
}

}  // namespace cardtest
