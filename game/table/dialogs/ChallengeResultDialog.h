#pragma once
// The outcome of a challenge game after its final scoring: the challenge's
// name on a title plate, victory or loss, the dominance reached (the user's
// lead over the best computer player) with trophies or encouragement, and
// the best dominance ever reached in the challenge.
#include "engine/core/String.h"

namespace Zov {

class BasicInfoDialog;
class InfoDialog;

// Dominance -1 is a loss; previous best -1 means no earlier record.
void FillChallengeResultDialog(BasicInfoDialog& dialog, const Vesk::String& challengeId, int dominance,
                               int previousBest, int playerCount, int challengeSet);

// The end-of-game state's challenge result: a basic information model of
// the challenge dialog's size whose title is the challenge and whose numbers
// are the card set, the dominance, the previous best and the player count.
bool IsChallengeResultModel(const InfoDialog& model);

}  // namespace Zov
