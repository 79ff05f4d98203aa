#pragma once
// The challenges' pictures for the table's dialogs: the end of a challenge
// game shows its slot over the background of its group, the pause menu's
// conditions window its slot. Read from the shipped definitions with the
// profile's progress each time they are asked.
#include "game/table/dialogs/ChallengeResultDialog.h"

namespace Zov {

class ChallengePictures : public ChallengeDefinitions {
public:
    // The group's id names the background ("scenarios/UI_imgs/challenge_bg_<group>.jpg").
    bool FindBackground(int challengeSet, const Vesk::String& challengeId, Vesk::String& background) const override;
    Vesk::RefPtr<Duv::Component> MakeCard(int challengeSet, const Vesk::String& challengeId) const override;
};

}  // namespace Zov
