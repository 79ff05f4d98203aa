#pragma once
// A pending question (or an open war) of one player, kept in the player's
// board model until it is answered, and the answer options it offers.
#include <cstdint>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;
class Player;

// One legal answer to the first pending question; a plain value.
struct AnswerOption {
    enum Type { RaisePopulation = 0, Develop = 1, DevelopRevolution = 2, Build = 3, Answer = 4 };

    bool available = false;
    bool affirmative = false;
    int resources = 0;
    int food = 0;
    int science = 0;
    int culture = 0;
    const CardDefinition* card = nullptr;
    const MilitaryCardDefinition* militaryCard = nullptr;
    Player* player = nullptr;
    Vesk::String label;
    int type = Answer;

    AnswerOption() = default;
    AnswerOption(int food, int resources, bool available, const Vesk::String& label);
    AnswerOption(const CardDefinition* card, const Vesk::String& label, bool available);
    AnswerOption(const MilitaryCardDefinition* militaryCard, const Vesk::String& label, bool available);
    AnswerOption(Player* player, const Vesk::String& label);
    AnswerOption(int type, bool available, const CardDefinition* card);
    AnswerOption(bool affirmative, bool available, const Vesk::String& label);

    bool IsAvailable() const { return available; }
    bool IsAffirmative() const { return affirmative; }
};

class UnresolvedAction : public Vesk::RefCount {
public:
    enum Type {
        Event = 0,
        Aggression = 1,
        AggressionLoot = 2,
        PactOffer = 3,
        LosePopulation = 4,
        GainPopulation = 5,
        War = 6,
        BlueTokenShortage = 7,
        WonderBlueShortage = 8,
        GameEnd = 9,
        GainChoice = 10,
        Suez = 11,
        UnitedNations = 12,
        ChooseOpponent = 13,
        Olympics = 14,
        AutonomousTerritory = 15,
    };

    int type = Event;
    const MilitaryCardDefinition* card = nullptr;
    Player* owner = nullptr;
    Player* target = nullptr;
    // The third value by type: a number, or (pact offer) the player taking side A.
    int extra = 0;
    Player* extraPlayer = nullptr;
    std::vector<Player*> players;
    std::vector<AnswerOption> chosen;
    Vesk::String text;
    uint16_t amount1 = 0;
    uint16_t amount2 = 0;
    uint8_t step = 0;

    UnresolvedAction(int type, const MilitaryCardDefinition* card);
    // A blue-token shortage (the food and the resources of the gain to split)
    UnresolvedAction(const MilitaryCardDefinition* card, int amount1, int amount2);
    UnresolvedAction(int type, const MilitaryCardDefinition* card, Player* owner, Player* target, int amount1);
    UnresolvedAction(int type, const MilitaryCardDefinition* card, const Vesk::String& text);
    // A pact offer; extra is the player who takes side A
    UnresolvedAction(const MilitaryCardDefinition* card, Player* owner, Player* target, Player* extra);
    // Copies every value but the text, which is left empty
    UnresolvedAction(const UnresolvedAction& other);
    UnresolvedAction& operator=(const UnresolvedAction&) = delete;
    ~UnresolvedAction() = default;

    Player* GetCurrentPlayer() const;
    Vesk::String GetCardId() const;
    const Vesk::String& GetText() const { return text; }
    bool HasNextStep() const;
    // Order of the pending questions, lower first (depends on the rules version)
    int GetPriority() const;
    // A war's result for the two strengths it records (WarDeclaration.cpp)
    int GetWarSpoils() const;

    void SetChosenAnswer(const AnswerOption& answer);
    void AddPlayer(Player* player) { players.push_back(player); }
    void RemovePlayer(Player* player);
    void NextStep() { ++step; }
    void PreviousStep() { --step; }
};

using UnresolvedActionRef = Vesk::RefPtr<UnresolvedAction>;

}  // namespace Zov
