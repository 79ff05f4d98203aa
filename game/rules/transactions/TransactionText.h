#pragma once
// Texts of the rules transactions: the game-text formatting of log lines
// (players, numbers and texts passed to a "gameStrings" key in the key's
// order), signed numbers, colour mark-up, age names and trace values.
#include <vector>

#include "engine/core/String.h"
#include "engine/core/StringManager.h"

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;
class Player;

// The arguments of one text: up to five players, five numbers and four
// texts, each group in the order of the calls.
class GameTextArgs {
public:
    GameTextArgs& P(const Player* player);
    GameTextArgs& N(int value);
    GameTextArgs& S(const Vesk::String& text);
    GameTextArgs& S(const char* text) { return S(Vesk::String(text)); }
    // The list arguments (one of players, one of texts)
    GameTextArgs& Players(const std::vector<Player*>& players);
    GameTextArgs& Texts(const std::vector<Vesk::String>& texts);

    const Vesk::TextArgs& Get() const { return m_args; }
    // The arguments written after a key when no table is installed
    Vesk::String Describe() const;

private:
    Vesk::TextArgs m_args;
    int m_players = 0;
    int m_numbers = 0;
    int m_texts = 0;
    bool m_playerList = false;
    bool m_textList = false;
};

// The key's text from the running game's "gameStrings" table with the
// arguments filled in. Without a table: the key followed by "|" and each
// argument, so that tests and tools still see what was asked.
Vesk::String FormatGameText(const char* key, const GameTextArgs& args = GameTextArgs());

// "+n" for a positive number, "+0" for zero, the plain number for a negative one.
Vesk::String FormatSignedNumber(int value);

// Without "@" the whole text goes into the colour element; otherwise the
// first "@" opens it and the next closes it ("</div>" appended when the
// closing mark is missing).
Vesk::String WrapInColor(const Vesk::String& text, const Vesk::String& color);

// The translated name of an age (key "age" + number).
Vesk::String GetAgeText(int age);

// Trace values: a card by its statistics id, 0 for none.
int TraceValue(const CardDefinition* card);
int TraceValue(const MilitaryCardDefinition* card);

}  // namespace Zov
