/*
 * Turns one answer option into the caption and cost mark-up of its button. The option's own label
 * wins outright and leaves the cost empty. Otherwise the type picks the text key and the amount to
 * price, and the remaining types fall back on a card's name, a plain yes or no, or no button.
 */
#include "game/table/dialogs/AnswerButtons.h"

#include <cstdlib>

#include "engine/core/StringManager.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/table/views/faces/FaceArt.h"

namespace Zov {

namespace {

Vesk::String Cost(int amount, const char* icon)
{
    // The sign is dropped, so -3 and 3 both read as 3 before the icon.
    return Vesk::String::Format("%d<img src='GameScene/%s.png' height='f' />", std::abs(amount), icon);
}

Vesk::String Text(const char* key, const CardDefinition* card)
{
    Vesk::TextArgs args;
    // Without a card the name argument keeps its default.
    if (card) args.s[0] = card->GetColoredName();
    const Vesk::String text = faceart::TextWithArgs("gameStrings", Vesk::String(key), args);
    // Without the texts the key stands for itself.
    return text.IsEmpty() ? Vesk::String(key) : text;
}

}  // namespace

AnswerButtonText GetAnswerButtonText(const AnswerOption& answer)
{
    AnswerButtonText text;
    if (!answer.label.IsEmpty()) {
        text.caption = answer.label;
        return text;
    }
    switch (answer.type) {
        case AnswerOption::RaisePopulation:
            text.caption = Text("ab-raise-population", nullptr);
            text.cost = Cost(answer.food, "food");
            break;
        case AnswerOption::Develop:
        case AnswerOption::DevelopRevolution:
            text.caption = Text(answer.type == AnswerOption::Develop ? "ab-develop-tech" : "ab-develop-tech-revolution",
                                answer.card);
            text.cost = Cost(answer.science, "science");
            break;
        case AnswerOption::Build:
            text.caption = Text("ab-build", answer.card);
            text.cost = Cost(answer.resources, "resources");
            break;
        // The order matters: the military card's name goes before the other card's. The yes or no
        // needs all three amounts to be zero; an amount with neither card nor player hides the
        // button.
        default:
            // A card or a player stands for itself; a plain yes or no says so.
            if (answer.militaryCard) text.caption = answer.militaryCard->GetColoredName();
            else if (answer.card) text.caption = answer.card->GetColoredName();
            else if (answer.resources == 0 && answer.food == 0 && answer.science == 0)
                text.caption = Text(answer.affirmative ? "ab-event-ok" : "ab-event-nothing", nullptr);
            else if (!answer.player) text.shown = false;
            break;
    }
    return text;
}

}  // namespace Zov
