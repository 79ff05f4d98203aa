#pragma once
// The outcome of a challenge game after its final scoring: the challenge's
// name on a title plate, victory or loss, the dominance reached (the user's
// lead over the best computer player) with trophies or encouragement, and
// the best dominance ever reached in the challenge.
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Duv {
class Component;
}

namespace Zov {

class Player;

class BasicInfoDialog;
class InfoDialog;

// What the dialogs need of the challenges' definitions of a card set (0
// original, 2 expansion, 3 mix): a challenge's background name and its card.
class ChallengeDefinitions {
public:
    virtual ~ChallengeDefinitions();
    // False for a challenge the set does not define.
    virtual bool FindBackground(int challengeSet, const Vesk::String& challengeId, Vesk::String& background) const = 0;
    // The challenge's card picture, or null.
    virtual Vesk::RefPtr<Duv::Component> MakeCard(int challengeSet, const Vesk::String& challengeId) const = 0;
};
// The definitions the game loaded; null (the default) shows no pictures.
void SetChallengeDefinitions(const ChallengeDefinitions* definitions);
const ChallengeDefinitions* GetChallengeDefinitions();
// The background picture of a background name ("gods" shares the classic one).
Vesk::String ChallengeBackgroundImage(const Vesk::String& background);

// Dominance -1 is a loss; previous best -1 means no earlier record. The
// player at this machine is named by the loss's text.
void FillChallengeResultDialog(BasicInfoDialog& dialog, const Vesk::String& challengeId, int dominance,
                               int previousBest, int playerCount, int challengeSet, const Player* local = nullptr);

// The end-of-game state's challenge result: a basic information model of
// the challenge dialog's size whose title is the challenge and whose numbers
// are the card set, the dominance, the previous best and the player count.
bool IsChallengeResultModel(const InfoDialog& model);

}  // namespace Zov
