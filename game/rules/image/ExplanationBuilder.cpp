// The explanation-text builder and the current-builder slot.
#include "game/rules/image/ExplanationBuilder.h"

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImageEnvironment.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

namespace {

// A null card becomes an empty text instead of being skipped, so the arguments after it keep their
// places. In a two-card line with card1 null, the name of card2 is still the third text.
Vesk::String Name(const CardDefinition* card) { return card ? card->GetColoredName() : Vesk::String(""); }
Vesk::String Name(const MilitaryCardDefinition* card) { return card ? card->GetColoredName() : Vesk::String(""); }
// With no card to take a colour from, the line is still wrapped, in white.
Vesk::String Color(const CardDefinition* card) { return card ? card->GetCategoryColor() : Vesk::String("ffffff"); }
Vesk::String Color(const MilitaryCardDefinition* card) { return card ? card->GetColor() : Vesk::String("ffffff"); }

// A value line: the signed value is the first text argument
GameTextArgs Signed(int value) { return GameTextArgs().S(FormatSignedNumber(value)); }

}  // namespace

// --- plain lines -------------------------------------------------------------------

void ExplanationBuilder::AddLine(int value, const char* key) { lines.push_back(FormatGameText(key, Signed(value))); }

// Text arguments take their places in the order of the S calls: the signed value is the first text
// and the card's name the second. The table text behind the key must use the same order.
void ExplanationBuilder::AddCardLine(int value, const char* key, const CardDefinition* card)
{
    lines.push_back(FormatGameText(key, Signed(value).S(Name(card))));
}

void ExplanationBuilder::AddTwoCardLine(int value, const char* key, const CardDefinition* card1,
                                        const CardDefinition* card2)
{
    // Three texts: value, card1, card2. Swapping the cards swaps their names in the sentence.
    lines.push_back(FormatGameText(key, Signed(value).S(Name(card1)).S(Name(card2))));
}

void ExplanationBuilder::AddThreeCardLine(int value, const char* key, const CardDefinition* card1,
                                          const CardDefinition* card2, const CardDefinition* card3)
{
    // Four texts, with card3 in the last place.
    lines.push_back(FormatGameText(key, Signed(value).S(Name(card1)).S(Name(card2)).S(Name(card3))));
}

void ExplanationBuilder::AddCardAgeLine(int value, const char* key, const CardDefinition* card, int age)
{
    // The age goes in as a finished text in the third text place, so this line uses no number
    // argument.
    lines.push_back(FormatGameText(key, Signed(value).S(Name(card)).S(GetAgeText(age))));
}

void ExplanationBuilder::AddCardCountLine(int value, const char* key, const CardDefinition* card, int n)
{
    // Numbers and texts are counted apart, so n is the first number although two texts stand
    // before it.
    lines.push_back(FormatGameText(key, Signed(value).S(Name(card)).N(n)));
}

void ExplanationBuilder::AddCardTwoCountLine(int value, const char* key, const CardDefinition* card, int n1, int n2)
{
    // n1 is the first number and n2 the second, whatever texts surround them.
    lines.push_back(FormatGameText(key, Signed(value).S(Name(card)).N(n1).N(n2)));
}

void ExplanationBuilder::AddMilitaryCardLine(int value, const char* key, const MilitaryCardDefinition* military)
{
    // The military overload of Name is chosen here, so the name comes wrapped in the colour of the
    // card's type.
    lines.push_back(FormatGameText(key, Signed(value).S(Name(military))));
}

void ExplanationBuilder::AddPlayerMilitaryCardLine(int value, const char* key, const MilitaryCardDefinition* military,
                                                   const Player* other)
{
    // The player goes in as its own kind of argument. Unlike a card, a null player gets no
    // replacement here.
    lines.push_back(FormatGameText(key, Signed(value).S(Name(military)).P(other)));
}

void ExplanationBuilder::AddCountMilitaryCardLine(int value, const char* key, int n,
                                                  const MilitaryCardDefinition* military)
{
    // Setting the number before the name changes nothing for the text: value and name are still
    // the first and second text, as in AddCardCountLine.
    lines.push_back(FormatGameText(key, Signed(value).N(n).S(Name(military))));
}

void ExplanationBuilder::AddCountMilitaryCardCardLine(int value, const char* key, int n,
                                                      const MilitaryCardDefinition* military,
                                                      const CardDefinition* card)
{
    // The military card is the second text and the civil card the third.
    lines.push_back(FormatGameText(key, Signed(value).N(n).S(Name(military)).S(Name(card))));
}

void ExplanationBuilder::AddCountMilitaryCardTwoCardLine(int value, const char* key, int n,
                                                         const MilitaryCardDefinition* military,
                                                         const CardDefinition* card1, const CardDefinition* card2)
{
    // One number and four texts: value, military card, card1, card2.
    lines.push_back(FormatGameText(key, Signed(value).N(n).S(Name(military)).S(Name(card1)).S(Name(card2))));
}

void ExplanationBuilder::AddCountMilitaryCardAgeLine(int value, const char* key, int n,
                                                     const MilitaryCardDefinition* military, int age)
{
    // The age is the third text; n alone takes the number place.
    lines.push_back(FormatGameText(key, Signed(value).N(n).S(Name(military)).S(GetAgeText(age))));
}

void ExplanationBuilder::AddCountMilitaryCardCardAgeLine(int value, const char* key, int n,
                                                         const MilitaryCardDefinition* military,
                                                         const CardDefinition* card, int age)
{
    // With a civil card in the line the age moves to the fourth text, while
    // AddCountMilitaryCardAgeLine has it third, so a key written for one does not fit the other.
    lines.push_back(
        FormatGameText(key, Signed(value).N(n).S(Name(military)).S(Name(card)).S(GetAgeText(age))));
}

// No argument is passed, so the key's text should not name one.
void ExplanationBuilder::AddKeyLine(const char* key) { lines.push_back(FormatGameText(key)); }

// --- indented lines ----------------------------------------------------------------

void ExplanationBuilder::AddIndentedCountCardLine(int count, const char* key, const CardDefinition* card)
{
    // The count is a plain number here and there is no signed value, which makes the card's name
    // the first text instead of the second.
    AddIndentedText(FormatGameText(key, GameTextArgs().N(count).S(Name(card))));
}

void ExplanationBuilder::AddIndentedCountTwoCardLine(int count, const char* key, const CardDefinition* card1,
                                                     const CardDefinition* card2)
{
    // Without a signed value the two names are the first and second text.
    AddIndentedText(FormatGameText(key, GameTextArgs().N(count).S(Name(card1)).S(Name(card2))));
}

void ExplanationBuilder::AddIndentedText(const Vesk::String& text)
{
    // The indent becomes part of the stored line, so TakeText joins indented and plain lines
    // alike. The text is taken as finished, with no key looked up.
    lines.push_back(Vesk::String(kExplanationIndent) + text);
}

void ExplanationBuilder::AddAdditionCardLine(int count, bool withBasilica)
{
    // Callers may pass a count of 0 or less, which adds no line.
    if (count <= 0) return;
    const PlayerImageEnvironment& env = GetImageEnvironment();
    const CardDefinition* ormestil = env.FindCivilCard(CardIds::ORMESTIL);
    // Without this card the whole line is left out, whereas a missing basilica below only leaves
    // its name empty.
    if (!ormestil) return;
    if (withBasilica) {
        const CardDefinition* basilica = env.FindCivilCard(CardIds::ST_PETERS_BASILICA);
        AddIndentedCountTwoCardLine(count, "det-addition-card-with", ormestil, basilica);
    } else {
        AddIndentedCountCardLine(count, "det-addition-card", ormestil);
    }
}

// --- coloured lines ----------------------------------------------------------------

void ExplanationBuilder::AddColoredLine(int value, const char* key, const CardDefinition* colorCard)
{
    // colorCard gives just the colour around the finished sentence; its name does not enter the
    // text.
    lines.push_back(WrapInColor(FormatGameText(key, Signed(value)), Color(colorCard)));
}

void ExplanationBuilder::AddColoredCountLine(int value, const char* key, int n, const CardDefinition* colorCard)
{
    // n is the first number and the signed value the only text.
    lines.push_back(WrapInColor(FormatGameText(key, Signed(value).N(n)), Color(colorCard)));
}

void ExplanationBuilder::AddColoredCardLine(int value, const char* key, const CardDefinition* card,
                                            const CardDefinition* colorCard)
{
    // The two cards have separate roles, card being named and colorCard colouring the line; a
    // caller may pass the same card for both.
    lines.push_back(WrapInColor(FormatGameText(key, Signed(value).S(Name(card))), Color(colorCard)));
}

void ExplanationBuilder::AddColoredTwoCardLine(int value, const char* key, const CardDefinition* card1,
                                               const CardDefinition* card2, const CardDefinition* colorCard)
{
    // The texts stand as in AddTwoCardLine, so only the wrapping differs.
    lines.push_back(WrapInColor(FormatGameText(key, Signed(value).S(Name(card1)).S(Name(card2))), Color(colorCard)));
}

void ExplanationBuilder::AddColoredThreeCardLine(int value, const char* key, const CardDefinition* card1,
                                                 const CardDefinition* card2, const CardDefinition* card3,
                                                 const CardDefinition* colorCard)
{
    // Four texts inside the wrapping: value, card1, card2, card3.
    lines.push_back(WrapInColor(FormatGameText(key, Signed(value).S(Name(card1)).S(Name(card2)).S(Name(card3))),
                                Color(colorCard)));
}

void ExplanationBuilder::AddColoredCardCountLine(int value, const char* key, const CardDefinition* card, int n,
                                                 const CardDefinition* colorCard)
{
    // The number is set before the name here, yet the places match those of AddCardCountLine.
    lines.push_back(WrapInColor(FormatGameText(key, Signed(value).N(n).S(Name(card))), Color(colorCard)));
}

void ExplanationBuilder::AddColoredCardAgeLine(int value, const char* key, const CardDefinition* card, int age,
                                               const CardDefinition* colorCard)
{
    // The age is the third text, after the card, as in AddCardAgeLine.
    lines.push_back(
        WrapInColor(FormatGameText(key, Signed(value).S(Name(card)).S(GetAgeText(age))), Color(colorCard)));
}

void ExplanationBuilder::AddColoredCountAgeLine(int value, const char* key, int n, int age,
                                                const CardDefinition* colorCard)
{
    // No card is named, so the age moves up to the second text.
    lines.push_back(WrapInColor(FormatGameText(key, Signed(value).N(n).S(GetAgeText(age))), Color(colorCard)));
}

void ExplanationBuilder::AddColoredCountAgeCardLine(int value, const char* key, int n, int age,
                                                    const CardDefinition* card, const CardDefinition* colorCard)
{
    // The age comes before the card here, the reverse of AddColoredCardAgeLine: value, age, card.
    lines.push_back(
        WrapInColor(FormatGameText(key, Signed(value).N(n).S(GetAgeText(age)).S(Name(card))), Color(colorCard)));
}

void ExplanationBuilder::AddColoredCountAgeTwoCardLine(int value, const char* key, int n, int age,
                                                       const CardDefinition* card1, const CardDefinition* card2,
                                                       const CardDefinition* colorCard)
{
    // The four texts are value, age, card1 and card2, and n is the only number.
    lines.push_back(WrapInColor(
        FormatGameText(key, Signed(value).N(n).S(GetAgeText(age)).S(Name(card1)).S(Name(card2))),
        Color(colorCard)));
}

void ExplanationBuilder::AddMilitaryColoredLine(int value, const char* key,
                                                const MilitaryCardDefinition* colorMilitary)
{
    // The colour follows the military card's type, for instance cc3366 for a tactic.
    lines.push_back(WrapInColor(FormatGameText(key, Signed(value)), Color(colorMilitary)));
}

void ExplanationBuilder::AddMilitaryColoredCardLine(int value, const char* key, const CardDefinition* card,
                                                    const MilitaryCardDefinition* colorMilitary)
{
    // The named card is a civil one while the colour comes from a military card; the overloads of
    // Name and Color pick the matching method for each.
    lines.push_back(WrapInColor(FormatGameText(key, Signed(value).S(Name(card))), Color(colorMilitary)));
}

// --- result --------------------------------------------------------------------------

Vesk::String ExplanationBuilder::TakeText(const Vesk::String& noneKey)
{
    Vesk::String text("");
    if (!lines.empty()) {
        // The break goes before every line except the first, so three lines get two breaks and
        // none trails at the end.
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) text += "<br />";
            text += lines[i];
        }
    } else if (!noneKey.IsEmpty()) {
        // Reached only when no line was added; with an empty noneKey as well, the result is an
        // empty text.
        text = FormatGameText(noneKey.CStr());
    }
    // Leaves the builder ready for the next explanation. A second call right after this one finds
    // no lines and falls back to its noneKey.
    lines.clear();
    return text;
}

// --- the current builder -------------------------------------------------------------

namespace {
// Released at program exit with the other statics.
Vesk::RefPtr<ExplanationBuilder> g_current;
}  // namespace

// Hands out a plain pointer without a reference of its own, or null when no builder is set. A
// caller that keeps it past the next SetCurrentExplanation must hold its own reference.
ExplanationBuilder* GetCurrentExplanation() { return g_current.Get(); }

// The slot takes a reference to the new builder and gives up the one to the previous builder; null
// empties it. There is one slot and no stack, so code that wants the former builder back must hold
// a reference to it and set it again.
void SetCurrentExplanation(ExplanationBuilder* builder) { g_current = builder; }

}  // namespace Zov
