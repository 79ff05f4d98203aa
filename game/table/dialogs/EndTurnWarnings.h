#pragma once
// What the end-turn warnings say: the facts read from the player's rules
// model, and the pages written from them (the summary with its warnings in a
// fixed order, and the detail pages with the numbers behind a warning).
#include <functional>
#include <vector>

#include "engine/core/String.h"

namespace Zov {

class PlayerImage;

struct EndTurnFacts {
    int uprisingMargin = 0;
    int civilActions = 0;
    bool tovarikDeduction = false;  // TOVARIK's end-of-turn option chosen under rules 265 or lower
    bool militaryAsCivil = false;
    Vesk::String leaderName;  // coloured mark-up
    int tacticGain = 0;
    bool tacticFromHand = false;
    Vesk::String tacticName;
    bool liner = false;
    bool velmora = false;
    bool redCross = false;
    int famineShortage = 0;
    int corruptionResources = 0, corruptionFood = 0;
    int happiness = 0, requiredHappiness = 0, freeWorkers = 0;
    int storedFood = 0, foodProduction = 0, foodConsumption = 0;
    int blueInBank = 0;
    bool wonderWithBlueOutside = false;
};

// The facts of the player's board. The tactic trial only sets and restores
// scratch fields of the model.
EndTurnFacts ReadEndTurnFacts(PlayerImage& image, int rulesVersion, int tovarikOption);

struct WarningPage {
    struct Button {
        Vesk::String caption;
        int page;
        size_t textLength;  // the text written before it
    };
    Vesk::String text;
    std::vector<Button> buttons;
    int warnings = 0;
};

// The text of a key of the "gameStrings" table with its numbers and text.
using WarningText = std::function<Vesk::String(const char* key, const std::vector<int>& numbers, const Vesk::String& text)>;

// Page 1 the summary, 2 uprising, 3 tactics, 4 corruption, 5 famine.
WarningPage BuildWarningPage(int page, const EndTurnFacts& facts, const WarningText& text);
// The corruption level of the blue tokens left in the bank: 6, 4, 2 or 0.
int CorruptionLevel(int blueInBank);

}  // namespace Zov
