#pragma once
// What a sacrifice dialog tries out before it is confirmed: units given up
// and military cards picked, marked on the dialog's own copy of the
// player's board so that the strength formulas see the choice while the
// live board stays as it is. Cancelling, hiding or going back drops the copy;
// only the posted event changes the live board.
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Zov {

class CardDefinition;
class EventSacrificeUnits;
class PlayerImage;
struct ColonisationTrial;

class SacrificeTrial {
public:
    explicit SacrificeTrial(const PlayerImage& live);
    ~SacrificeTrial();

    // One more unit of that card given up; false when none is left to give.
    bool SacrificeUnit(const CardDefinition* unit);
    // One unit of that card kept again; false when none was given up.
    bool ReturnUnit(const CardDefinition* unit);
    int GetSacrificed(const CardDefinition* unit) const;
    // The military hand entry picked (or put back).
    bool SelectHandCard(int index, bool selected);
    // Every choice undone.
    void Reset();
    // The strength with the units given up left out.
    int GetStrengthKept();
    // The strength of the units given up (what a colony or castle receives).
    int GetStrengthGiven();
    // The colonisation force of the choice, and what it would be with one
    // more unit of that card given up.
    int GetColonisationForce() const;
    int GetColonisationForceWith(const CardDefinition* unit) const;
    // The choice as the sacrifice event lists it: one entry per unit, then
    // the picked cards.
    void FillEvent(EventSacrificeUnits& event) const;
    // The choice written out, and a choice written out taken over (what
    // the live board no longer has is left out).
    ColonisationTrial Describe() const;
    void Apply(const ColonisationTrial& choice);

    const PlayerImage& GetTrialImage() const { return *m_trial; }

private:
    Vesk::RefPtr<PlayerImage> m_trial;
};

}  // namespace Zov
