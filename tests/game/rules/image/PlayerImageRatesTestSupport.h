#pragma once
// Boards for the rate computations: the usual grid, an environment that also
// answers the session age and a player's scenario values, and helpers that
// run a computation with explanation on and return its lines (or their keys).
#include <functional>
#include <string>
#include <vector>

#include "game/rules/image/ExplanationBuilder.h"
#include "game/rules/image/PlayerImage.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"

namespace imagetest {

class RatesEnvironment : public FakeEnvironment {
public:
    int sessionAge = 0;
    int cultureBonus = 0;
    int scienceBonus = 0;
    int strengthBonus = 0;
    int dictatorStrength = 0;

    int GetSessionAge() const override { return sessionAge; }
    int GetScenarioCultureBonus(const Player*) const override { return cultureBonus; }
    int GetScenarioScienceBonus(const Player*) const override { return scienceBonus; }
    int GetScenarioStrengthBonus(const Player*) const override { return strengthBonus; }
    int GetDictatorStrength(const Player*) const override { return dictatorStrength; }
};

class RatesTest : public ImageTest {
protected:
    void SetUp() override
    {
        ImageTest::SetUp();
        MakeGrid();
        // The grid's cards go to the environment the rates read.
        renv.civil = env.civil;
        Zov::SetImageEnvironment(&renv);
        image.player = FakePlayer(0);
    }

    // A civil card that the environment's database also knows
    const CardDefinition* Known(const std::string& yaml)
    {
        const CardDefinition* c = cards.Civil(yaml);
        renv.civil.push_back(c);
        return c;
    }
    const MilitaryCardDefinition* KnownMilitary(const std::string& yaml)
    {
        const MilitaryCardDefinition* c = cards.Military(yaml);
        renv.military.push_back(c);
        return c;
    }
    const CardDefinition* WonderWith(const char* id, const std::string& effects, int age = 1)
    {
        return cards.Civil("{id: " + std::string(id) + ", age: " + std::to_string(age) +
                           ", type: W, wonder_cost: [1], effect: {" + effects + "}}");
    }
    const CardDefinition* LeaderWith(const char* id, const std::string& effects)
    {
        return cards.Civil("{id: " + std::string(id) + ", age: 1, type: P, effect: {" + effects + "}}");
    }
    const CardDefinition* Government(const std::string& effects, int age = 1)
    {
        return cards.Civil("{id: GOV, age: " + std::to_string(age) + ", type: G, effect: {" + effects + "}}");
    }
    const MilitaryCardDefinition* Pact(const char* id)
    {
        return cards.Military("{id: " + std::string(id) + ", age: 2, type: P}");
    }
    // A pact between this board's player and seat 1
    void AddPact(const char* id, bool sideA)
    {
        Player* other = FakePlayer(1);
        image.pacts.emplace_back(new Zov::Pact(Pact(id), sideA ? image.player : other,
                                               sideA ? other : image.player, image.player));
    }

    // The lines a computation adds to a current explanation
    std::vector<std::string> Lines(const std::function<void()>& computation)
    {
        Vesk::RefPtr<Zov::ExplanationBuilder> builder(new Zov::ExplanationBuilder(nullptr));
        Zov::SetCurrentExplanation(builder.Get());
        computation();
        std::vector<std::string> out;
        for (const Vesk::String& l : builder->GetLines()) out.emplace_back(l.CStr());
        Zov::SetCurrentExplanation(nullptr);
        return out;
    }
    // The key of each line (the colour and indent mark-up dropped; without a
    // text table a line is its key followed by "|" and the arguments)
    static std::string KeyOf(std::string line)
    {
        const std::string indent = "<div color='00000000'>.   </div>";
        if (line.rfind(indent, 0) == 0) line = line.substr(indent.size());
        if (line.rfind("<div color='", 0) == 0) line = line.substr(line.find('>') + 1);
        return line.substr(0, line.find('|'));
    }
    std::vector<std::string> Keys(const std::function<void()>& computation)
    {
        std::vector<std::string> keys;
        for (const std::string& l : Lines(computation)) keys.push_back(KeyOf(l));
        return keys;
    }

    RatesEnvironment renv;
    PlayerImage image;
};

}  // namespace imagetest
