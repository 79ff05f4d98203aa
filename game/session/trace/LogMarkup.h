#pragma once
// Rich-text fragments of the game log, the action menus and the rules texts:
// coloured signed numbers, amounts with their icon, costs coloured by whether
// the board can pay them, rows of action-token icons, age texts, and the
// look of the framed label that shows an action on the table. Every helper
// returns a new string; only the cost checks touch the board, and they put
// back what they changed.
#include <vector>

#include "engine/core/String.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

class CardDefinition;
class PlayerImage;

// "+n" green, "+0" grey, "-n" red.
Vesk::String FormatColoredSignedNumber(int n);
// Empty list: ""; one age: "log-age-add"; more: "log-ages-add" with the list.
Vesk::String FormatAgesText(const std::vector<int>& ages);

Vesk::String FormatFoodAmount(int n);
Vesk::String FormatResourceAmount(int n);
Vesk::String FormatScienceAmount(int n);
Vesk::String FormatFoodShortage(int n);
Vesk::String FormatResourceShortage(int n);

// Plain when the board can pay without the trade-routes agreement, else red.
Vesk::String FormatFoodCost(PlayerImage& board, int amount);
Vesk::String FormatResourceCost(PlayerImage& board, int amount, const CardDefinition* card);
Vesk::String FormatScienceCost(const PlayerImage& board, const CardDefinition* card, bool revolution);
Vesk::String FormatYellowTokenIcon(const PlayerImage& board);
Vesk::String GetGrompelIconText();

// A row of action icons, overlapping by half from the second on.
Vesk::String FormatActionIcons(int civil, int military, int missingCivil, int missingMilitary, bool leaderDiscount);
Vesk::String FormatCivilActionCost(const PlayerImage& board, int cost);
Vesk::String FormatCivilActionShortage(const PlayerImage& board, int cost);
Vesk::String FormatMilitaryActionCost(const PlayerImage& board, int cost);
Vesk::String FormatMilitaryActionShortage(const PlayerImage& board, int cost);
Vesk::String FormatMilitaryActionCostIfAny(const PlayerImage& board, int cost);
Vesk::String FormatRevolutionCost(const PlayerImage& board);

// The framed, multi-line label that states and dialogs put on the table for
// an action's or an event's text. The session fills this record; the table
// view draws it (and reuses its previous frame when it has one).
struct ActionFrame {
    Vesk::String text;
    float width = 0.0f;
    bool titleStyle = false;
    bool centred = false;
    float fadeInDelay = 0.0f;  // seconds; 0: shown at once
    // Derived look
    const char* frameImage = "common/ActionFrame.png";
    float insetLow = 0.0f;  // nine-slice stretch insets (title style only)
    float insetHigh = 0.0f;
    int layer = 6;
    const char* font = "#roboto";
    int fontSize = 35;
    int verticalAlign = 2;
    int horizontalAlign = 1;
    int lineMode = 1;
    unsigned char colour[4] = {243, 229, 197, 255};
    float padding = 32.0f;
    float labelHeight = 100.0f;  // before the label is sized to the text
    float fadeSeconds = 0.2f;

    // Frame size around a label of the given text size (width grows by 10).
    float FrameWidth(float textWidth) const { return textWidth + 10.0f + 2.0f * padding; }
    float FrameHeight(float textHeight) const { return textHeight + 2.0f * padding; }
};

ActionFrame CreateActionFrame(const Vesk::String& text, float width, bool titleStyle, bool centred,
                              float fadeInDelay);

}  // namespace Zov
