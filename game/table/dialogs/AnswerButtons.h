#pragma once
// The caption and cost of a pending question's answer on its button: the
// answer's own label, else the text of its kind (raise the population,
// develop, develop by revolution, build, accept or nothing) with its cost.
#include "engine/core/String.h"

namespace Zov {

struct AnswerOption;

struct AnswerButtonText {
    Vesk::String caption;
    // Mark-up: the amount and its icon; empty for none.
    Vesk::String cost;
    // An answer of an amount without a label has no button.
    bool shown = true;
};

AnswerButtonText GetAnswerButtonText(const AnswerOption& answer);

}  // namespace Zov
