/*
 * Looks up a challenge by set and id and gives its background's name or a picture of its slot.
 * Both methods go through FindDefined, which loads a new store at each call, so nothing is kept
 * between calls and each one costs a load of the definitions.
 */
#include "game/screens/challenges/ChallengePictures.h"

#include "game/challenges/ChallengesStore.h"

namespace Zov {

namespace {

ChallengeRef FindDefined(int challengeSet, const Vesk::String& challengeId)
{
    // The store goes on return; the returned reference keeps the challenge itself alive.
    Vesk::RefPtr<ChallengesStore> store(new ChallengesStore());
    store->LoadDefinitions();
    return store->FindChallenge(challengeId, uint8_t(ChallengeSetOf(uint8_t(challengeSet))));
}

}  // namespace

bool ChallengePictures::FindBackground(int challengeSet, const Vesk::String& challengeId,
                                       Vesk::String& background) const
{
    ChallengeRef challenge = FindDefined(challengeSet, challengeId);
    // An unknown id leaves background as the caller had it.
    if (!challenge) return false;
    background = challenge->groupId;
    return true;
}

Vesk::RefPtr<Duv::Component> ChallengePictures::MakeCard(int challengeSet, const Vesk::String& challengeId) const
{
    ChallengeRef challenge = FindDefined(challengeSet, challengeId);
    if (!challenge) return nullptr;
    Vesk::RefPtr<Duv::Area> slot;
    challenge->BuildSlotView(slot, false);
    // Positioned by its corner, like any picture a dialog places.
    slot->SetByCenter(false);
    return Vesk::RefPtr<Duv::Component>(slot.Get());
}

}  // namespace Zov
