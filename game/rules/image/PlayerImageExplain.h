#pragma once
// The explanation lines of the rate computations ("det-" texts). A
// computation called with explain on adds one line per contributing term to
// the explanation that is current while an explain wrapper runs; with explain
// off, or without a current explanation, every add does nothing, so the
// values never depend on it.
//
// The add operations take the arguments of the key's text in the order the
// text receives them: integers first, then texts (the value sign-formatted,
// then card names, then age names), then players.
#include <functional>
#include <initializer_list>

#include "engine/core/String.h"

namespace Vesk {
class StringManager;
}

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;
class Player;
class PlayerImage;

namespace image_detail {

class Explain {
public:
    explicit Explain(bool explain);
    bool On() const { return m_on; }

    // Plain lines
    void AddLine(int value, const char* key) const;
    void AddKeyLine(const Vesk::String& key) const;
    void AddCardLine(int value, const char* key, const CardDefinition* card) const;
    void AddTwoCardLine(int value, const char* key, const CardDefinition* c1, const CardDefinition* c2) const;
    void AddThreeCardLine(int value, const char* key, const CardDefinition* c1, const CardDefinition* c2,
                          const CardDefinition* c3) const;
    void AddCardAgeLine(int value, const char* key, const CardDefinition* card, int age) const;
    void AddCardCountLine(int value, const char* key, const CardDefinition* card, int n) const;
    void AddCardTwoCountLine(int value, const char* key, const CardDefinition* card, int n1, int n2) const;
    void AddMilitaryCardLine(int value, const char* key, const MilitaryCardDefinition* m) const;
    void AddPlayerMilitaryCardLine(int value, const char* key, const MilitaryCardDefinition* m,
                                   const Player* player) const;
    void AddCountMilitaryCardLine(int value, const char* key, int n, const MilitaryCardDefinition* m) const;
    void AddCountMilitaryCardCardLine(int value, const char* key, int n, const MilitaryCardDefinition* m,
                                      const CardDefinition* card) const;
    void AddCountMilitaryCardTwoCardLine(int value, const char* key, int n, const MilitaryCardDefinition* m,
                                         const CardDefinition* c1, const CardDefinition* c2) const;
    void AddCountMilitaryCardAgeLine(int value, const char* key, int n, const MilitaryCardDefinition* m,
                                     int age) const;
    void AddCountMilitaryCardCardAgeLine(int value, const char* key, int n, const MilitaryCardDefinition* m,
                                         const CardDefinition* card, int age) const;

    // Indented sub-lines
    void AddIndentedCountCardLine(int count, const char* key, const CardDefinition* card) const;
    void AddIndentedText(const Vesk::String& text) const;
    // ORMESTIL's share of a sum ("det-addition-card", with the basilica "-with")
    void AddAdditionCardLine(int count, bool withBasilica) const;

    // Lines in the category colour of colorCard (or a military card's colour)
    void AddColoredLine(int value, const char* key, const CardDefinition* colorCard) const;
    void AddColoredCountLine(int value, const char* key, int n, const CardDefinition* colorCard) const;
    void AddColoredCardLine(int value, const char* key, const CardDefinition* card,
                            const CardDefinition* colorCard) const;
    void AddColoredTwoCardLine(int value, const char* key, const CardDefinition* c1, const CardDefinition* c2,
                               const CardDefinition* colorCard) const;
    void AddColoredThreeCardLine(int value, const char* key, const CardDefinition* c1, const CardDefinition* c2,
                                 const CardDefinition* c3, const CardDefinition* colorCard) const;
    void AddColoredCardCountLine(int value, const char* key, const CardDefinition* card, int n,
                                 const CardDefinition* colorCard) const;
    void AddColoredCardAgeLine(int value, const char* key, const CardDefinition* card, int age,
                               const CardDefinition* colorCard) const;
    void AddColoredCountAgeLine(int value, const char* key, int n, int age, const CardDefinition* colorCard) const;
    void AddColoredCountAgeCardLine(int value, const char* key, int n, int age, const CardDefinition* card,
                                    const CardDefinition* colorCard) const;
    void AddColoredCountAgeTwoCardLine(int value, const char* key, int n, int age, const CardDefinition* c1,
                                       const CardDefinition* c2, const CardDefinition* colorCard) const;
    void AddMilitaryColoredLine(int value, const char* key, const MilitaryCardDefinition* colorMilitary) const;
    void AddMilitaryColoredCardLine(int value, const char* key, const CardDefinition* card,
                                    const MilitaryCardDefinition* colorMilitary) const;

private:
    bool m_on;
};

// Runs a computation with a fresh current explanation and returns its lines
// joined by "<br />", or the text of noneKey when it added none. Wrappers
// must not nest.
Vesk::String ExplainRun(Player* player, const std::function<void()>& computation, const char* noneKey);

// A scenario option's share of the pairs of completed wonders (the option's
// value per pair, with a line under key); 0 without the option
int WonderPairsBonus(const PlayerImage& image, const char* option, const char* key, const Explain& x);

// ST_PETERS_BASILICA or its variant; the player's completed one
bool IsBasilicaCard(const CardDefinition* wonder);
const CardDefinition* BasilicaCard(const PlayerImage& image);

// A "gameStrings" text with integer and text arguments (in the key's order).
Vesk::String RateText(const char* key, std::initializer_list<int> numbers = {},
                      std::initializer_list<Vesk::String> texts = {});

}  // namespace image_detail

}  // namespace Zov
