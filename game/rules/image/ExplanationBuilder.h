#pragma once
// Collects the "det-" lines of one explained computation (one line per
// contribution, with its signed value and the names involved) and joins them
// into one rich text. The builder knows no rules: the computation chooses the
// key and the arguments of each line.
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;
class Player;

class ExplanationBuilder : public Vesk::RefCount {
public:
    explicit ExplanationBuilder(Player* player) : player(player) {}
    virtual ~ExplanationBuilder() = default;

    // Plain lines: the key's text with the signed value first, then the names
    void AddLine(int value, const char* key);
    void AddCardLine(int value, const char* key, const CardDefinition* card);
    void AddTwoCardLine(int value, const char* key, const CardDefinition* card1, const CardDefinition* card2);
    void AddThreeCardLine(int value, const char* key, const CardDefinition* card1, const CardDefinition* card2,
                          const CardDefinition* card3);
    void AddCardAgeLine(int value, const char* key, const CardDefinition* card, int age);
    void AddCardCountLine(int value, const char* key, const CardDefinition* card, int n);
    void AddCardTwoCountLine(int value, const char* key, const CardDefinition* card, int n1, int n2);
    void AddMilitaryCardLine(int value, const char* key, const MilitaryCardDefinition* military);
    void AddPlayerMilitaryCardLine(int value, const char* key, const MilitaryCardDefinition* military,
                                   const Player* player);
    void AddCountMilitaryCardLine(int value, const char* key, int n, const MilitaryCardDefinition* military);
    void AddCountMilitaryCardCardLine(int value, const char* key, int n, const MilitaryCardDefinition* military,
                                      const CardDefinition* card);
    void AddCountMilitaryCardTwoCardLine(int value, const char* key, int n, const MilitaryCardDefinition* military,
                                         const CardDefinition* card1, const CardDefinition* card2);
    void AddCountMilitaryCardAgeLine(int value, const char* key, int n, const MilitaryCardDefinition* military,
                                     int age);
    void AddCountMilitaryCardCardAgeLine(int value, const char* key, int n, const MilitaryCardDefinition* military,
                                         const CardDefinition* card, int age);
    void AddKeyLine(const char* key);

    // Indented sub-lines: the count is passed as a plain integer
    void AddIndentedCountCardLine(int count, const char* key, const CardDefinition* card);
    void AddIndentedCountTwoCardLine(int count, const char* key, const CardDefinition* card1,
                                     const CardDefinition* card2);
    void AddIndentedText(const Vesk::String& text);
    // The line about extra cards that ORMESTIL (and with it ST_PETERS_BASILICA) gives
    void AddAdditionCardLine(int count, bool withBasilica);

    // Coloured lines: as the plain ones, then wrapped in the colour of a card's category
    void AddColoredLine(int value, const char* key, const CardDefinition* colorCard);
    void AddColoredCountLine(int value, const char* key, int n, const CardDefinition* colorCard);
    void AddColoredCardLine(int value, const char* key, const CardDefinition* card, const CardDefinition* colorCard);
    void AddColoredTwoCardLine(int value, const char* key, const CardDefinition* card1, const CardDefinition* card2,
                               const CardDefinition* colorCard);
    void AddColoredThreeCardLine(int value, const char* key, const CardDefinition* card1,
                                 const CardDefinition* card2, const CardDefinition* card3,
                                 const CardDefinition* colorCard);
    void AddColoredCardCountLine(int value, const char* key, const CardDefinition* card, int n,
                                 const CardDefinition* colorCard);
    void AddColoredCardAgeLine(int value, const char* key, const CardDefinition* card, int age,
                               const CardDefinition* colorCard);
    void AddColoredCountAgeLine(int value, const char* key, int n, int age, const CardDefinition* colorCard);
    void AddColoredCountAgeCardLine(int value, const char* key, int n, int age, const CardDefinition* card,
                                    const CardDefinition* colorCard);
    void AddColoredCountAgeTwoCardLine(int value, const char* key, int n, int age, const CardDefinition* card1,
                                       const CardDefinition* card2, const CardDefinition* colorCard);
    // ... or in a military card's colour
    void AddMilitaryColoredLine(int value, const char* key, const MilitaryCardDefinition* colorMilitary);
    void AddMilitaryColoredCardLine(int value, const char* key, const CardDefinition* card,
                                    const MilitaryCardDefinition* colorMilitary);

    // The lines joined with "<br />"; with no lines the text of noneKey (empty
    // for an empty key). Removes every line.
    Vesk::String TakeText(const Vesk::String& noneKey);

    const std::vector<Vesk::String>& GetLines() const { return lines; }

    Player* player = nullptr;
    std::vector<Vesk::String> lines;
};

using ExplanationBuilderRef = Vesk::RefPtr<ExplanationBuilder>;

// The builder of the computation being explained, or none (main thread only).
ExplanationBuilder* GetCurrentExplanation();
// Replaces the slot's builder (releasing the old one); none empties it.
void SetCurrentExplanation(ExplanationBuilder* builder);

// The transparent indent in front of a sub-line.
constexpr const char* kExplanationIndent = "<div color='00000000'>.   </div>";

}  // namespace Zov
