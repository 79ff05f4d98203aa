// The explanation lines of the rate computations go to the current
// explanation builder; the wrappers' scope makes and empties it.
#include "game/rules/image/PlayerImageExplain.h"

#include <string>

#include "engine/core/StringManager.h"

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/ExplanationBuilder.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {
namespace image_detail {

// Passes the explanation lines of the rate computations on to the builder that is current, and
// supplies the run that makes one current. ExplainRun installs a new builder, runs the
// computation, takes the joined text and clears the slot again. Inside that run, each computation
// constructs its own Explain, which decides once, here, whether lines are wanted: the caller must
// ask for them and a builder must be current. The add methods then test only that stored flag and
// fetch the builder anew, so an Explain must be constructed and used within a single run. RateText
// stands apart and needs no builder.
Explain::Explain(bool explain) : m_on(explain && GetCurrentExplanation() != nullptr) {}

// The value is handed over as computed, with its sign, so callers pass a deduction as a negative
// number, such as -2 for a war.
void Explain::AddLine(int value, const char* key) const
{
    if (m_on) GetCurrentExplanation()->AddLine(value, key);
}

// Carries no value, so it suits remarks on a total rather than terms of it: the resource
// computation uses it to say that a negative sum was cut to 0.
void Explain::AddKeyLine(const Vesk::String& key) const
{
    if (m_on) GetCurrentExplanation()->AddKeyLine(key.CStr());
}

void Explain::AddCardLine(int value, const char* key, const CardDefinition* card) const
{
    if (m_on) GetCurrentExplanation()->AddCardLine(value, key, card);
}

void Explain::AddTwoCardLine(int value, const char* key, const CardDefinition* c1, const CardDefinition* c2) const
{
    if (m_on) GetCurrentExplanation()->AddTwoCardLine(value, key, c1, c2);
}

void Explain::AddThreeCardLine(int value, const char* key, const CardDefinition* c1, const CardDefinition* c2,
                               const CardDefinition* c3) const
{
    if (m_on) GetCurrentExplanation()->AddThreeCardLine(value, key, c1, c2, c3);
}

void Explain::AddCardAgeLine(int value, const char* key, const CardDefinition* card, int age) const
{
    if (m_on) GetCurrentExplanation()->AddCardAgeLine(value, key, card, age);
}

// The value and n are independent numbers. SUEZ under rules older than 272 with two colonies
// passes value 3 and n 2, because one resource does not come from a colony.
void Explain::AddCardCountLine(int value, const char* key, const CardDefinition* card, int n) const
{
    if (m_on) GetCurrentExplanation()->AddCardCountLine(value, key, card, n);
}

void Explain::AddCardTwoCountLine(int value, const char* key, const CardDefinition* card, int n1, int n2) const
{
    if (m_on) GetCurrentExplanation()->AddCardTwoCountLine(value, key, card, n1, n2);
}

void Explain::AddMilitaryCardLine(int value, const char* key, const MilitaryCardDefinition* m) const
{
    if (m_on) GetCurrentExplanation()->AddMilitaryCardLine(value, key, m);
}

void Explain::AddPlayerMilitaryCardLine(int value, const char* key, const MilitaryCardDefinition* m,
                                        const Player* player) const
{
    if (m_on) GetCurrentExplanation()->AddPlayerMilitaryCardLine(value, key, m, player);
}

void Explain::AddCountMilitaryCardLine(int value, const char* key, int n, const MilitaryCardDefinition* m) const
{
    if (m_on) GetCurrentExplanation()->AddCountMilitaryCardLine(value, key, n, m);
}

void Explain::AddCountMilitaryCardCardLine(int value, const char* key, int n, const MilitaryCardDefinition* m,
                                           const CardDefinition* card) const
{
    if (m_on) GetCurrentExplanation()->AddCountMilitaryCardCardLine(value, key, n, m, card);
}

void Explain::AddCountMilitaryCardTwoCardLine(int value, const char* key, int n, const MilitaryCardDefinition* m,
                                              const CardDefinition* c1, const CardDefinition* c2) const
{
    if (m_on) GetCurrentExplanation()->AddCountMilitaryCardTwoCardLine(value, key, n, m, c1, c2);
}

void Explain::AddCountMilitaryCardAgeLine(int value, const char* key, int n, const MilitaryCardDefinition* m,
                                          int age) const
{
    if (m_on) GetCurrentExplanation()->AddCountMilitaryCardAgeLine(value, key, n, m, age);
}

void Explain::AddCountMilitaryCardCardAgeLine(int value, const char* key, int n, const MilitaryCardDefinition* m,
                                              const CardDefinition* card, int age) const
{
    if (m_on) GetCurrentExplanation()->AddCountMilitaryCardCardAgeLine(value, key, n, m, card, age);
}

// The count takes the place that the value has in the other methods and comes before the key.
void Explain::AddIndentedCountCardLine(int count, const char* key, const CardDefinition* card) const
{
    if (m_on) GetCurrentExplanation()->AddIndentedCountCardLine(count, key, card);
}

void Explain::AddIndentedText(const Vesk::String& text) const
{
    if (m_on) GetCurrentExplanation()->AddIndentedText(text);
}

void Explain::AddAdditionCardLine(int count, bool withBasilica) const
{
    if (m_on) GetCurrentExplanation()->AddAdditionCardLine(count, withBasilica);
}

// colorCard only selects the colour and is not named as a source. Callers usually pass the age A
// card of an area, even when the buildings that produce the value are of a later age.
void Explain::AddColoredLine(int value, const char* key, const CardDefinition* colorCard) const
{
    if (m_on) GetCurrentExplanation()->AddColoredLine(value, key, colorCard);
}

void Explain::AddColoredCountLine(int value, const char* key, int n, const CardDefinition* colorCard) const
{
    if (m_on) GetCurrentExplanation()->AddColoredCountLine(value, key, n, colorCard);
}

void Explain::AddColoredCardLine(int value, const char* key, const CardDefinition* card,
                                 const CardDefinition* colorCard) const
{
    if (m_on) GetCurrentExplanation()->AddColoredCardLine(value, key, card, colorCard);
}

void Explain::AddColoredTwoCardLine(int value, const char* key, const CardDefinition* c1, const CardDefinition* c2,
                                    const CardDefinition* colorCard) const
{
    if (m_on) GetCurrentExplanation()->AddColoredTwoCardLine(value, key, c1, c2, colorCard);
}

void Explain::AddColoredThreeCardLine(int value, const char* key, const CardDefinition* c1, const CardDefinition* c2,
                                      const CardDefinition* c3, const CardDefinition* colorCard) const
{
    if (m_on) GetCurrentExplanation()->AddColoredThreeCardLine(value, key, c1, c2, c3, colorCard);
}

void Explain::AddColoredCardCountLine(int value, const char* key, const CardDefinition* card, int n,
                                      const CardDefinition* colorCard) const
{
    if (m_on) GetCurrentExplanation()->AddColoredCardCountLine(value, key, card, n, colorCard);
}

void Explain::AddColoredCardAgeLine(int value, const char* key, const CardDefinition* card, int age,
                                    const CardDefinition* colorCard) const
{
    if (m_on) GetCurrentExplanation()->AddColoredCardAgeLine(value, key, card, age, colorCard);
}

void Explain::AddColoredCountAgeLine(int value, const char* key, int n, int age, const CardDefinition* colorCard) const
{
    if (m_on) GetCurrentExplanation()->AddColoredCountAgeLine(value, key, n, age, colorCard);
}

void Explain::AddColoredCountAgeCardLine(int value, const char* key, int n, int age, const CardDefinition* card,
                                         const CardDefinition* colorCard) const
{
    if (m_on) GetCurrentExplanation()->AddColoredCountAgeCardLine(value, key, n, age, card, colorCard);
}

// Serves the case where two cards raise the same term, such as a railroad and MACHU_PICCHU both
// adding a mine to one age; c1 and c2 keep the order in which the text names them.
void Explain::AddColoredCountAgeTwoCardLine(int value, const char* key, int n, int age, const CardDefinition* c1,
                                            const CardDefinition* c2, const CardDefinition* colorCard) const
{
    if (m_on) GetCurrentExplanation()->AddColoredCountAgeTwoCardLine(value, key, n, age, c1, c2, colorCard);
}

// The colour comes from a military card here, which is how happiness from colonies is shown; that
// card need not be one the player owns.
void Explain::AddMilitaryColoredLine(int value, const char* key, const MilitaryCardDefinition* colorMilitary) const
{
    if (m_on) GetCurrentExplanation()->AddMilitaryColoredLine(value, key, colorMilitary);
}

void Explain::AddMilitaryColoredCardLine(int value, const char* key, const CardDefinition* card,
                                         const MilitaryCardDefinition* colorMilitary) const
{
    if (m_on) GetCurrentExplanation()->AddMilitaryColoredCardLine(value, key, card, colorMilitary);
}

Vesk::String ExplainRun(Player* player, const std::function<void()>& computation, const char* noneKey)
{
    // The ref holds the builder for the whole function, while the current slot is given only the
    // plain pointer. The slot must therefore be cleared before the ref goes out of scope.
    ExplanationBuilderRef builder(new ExplanationBuilder(player));
    // Has to precede the computation, because every Explain constructed in it looks for a current
    // builder once and stays silent if there is none.
    SetCurrentExplanation(builder.Get());
    computation();
    // The text must be taken while the builder still exists. A null noneKey becomes an empty key.
    Vesk::String text = builder->TakeText(Vesk::String(noneKey ? noneKey : ""));
    // Resets to null instead of bringing back an earlier builder. After a nested run, the outer
    // computation's Explain objects would still be switched on but find no builder, which is why
    // runs must stay separate.
    SetCurrentExplanation(nullptr);
    return text;
}

// All integers are added before all texts, whatever the wording of the key, so only the order
// within each of the two lists can be chosen by the caller.
Vesk::String RateText(const char* key, std::initializer_list<int> numbers, std::initializer_list<Vesk::String> texts)
{
    GameTextArgs args;
    for (int n : numbers) args.N(n);
    for (const Vesk::String& t : texts) args.S(t);
    return FormatGameText(key, args);
}

}  // namespace image_detail

}  // namespace Zov
