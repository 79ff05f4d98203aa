// Small operations of the board model that the change application, the
// session and the artificial opponents use: predicates, the refresh of the
// derived rates, and the direct mutations behind change items and their
// reverts. None of them writes a change record.
#include <algorithm>

#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"

namespace Zov {

using namespace image_detail;

// --- predicates and values ------------------------------------------------------

bool PlayerImage::HasLowerWorkedSlot(const CardDefinition* card) const
{
    if (!card) return false;
    const int area = card->GetBuildingKind();
    if (area < 0 || area >= kAreaCount) return false;
    // Only strictly lower ages count: a card of age 2 looks at ages 0 and 1, a card of age 0 at
    // none.
    for (int age = 0; age < card->GetAge() && age < kAgeCount; ++age) {
        const TechSlot& s = Slot(area, age);
        if (s.inPlay && s.card && s.count > 0) return true;
    }
    return false;
}

// False also when there is no such pact or the partner has no image, so true means a partner was
// found and has no science left.
bool PlayerImage::IsCooperationPartnerOutOfScience() const
{
    const Pact* p = FindPact(CardKey::SCIENTIFIC_COOPERATION);
    if (!p) return false;
    const PlayerImage* other = Env().GetImageOf(p->GetPartner(player));
    return other && other->science <= 0;
}

// With eight bits in use, the upper four are second marks for the same four places. If only bit 5
// is set, both 5 and 1 count as used; if only bit 1 is set, 5 does not.
bool PlayerImage::IsLeaderAgeUsed(int bit) const
{
    if (bit < 0 || bit >= 8) return false;
    if ((leaderAgeUsed >> bit) & 1) return true;
    return leaderAgeBits >= 8 && bit < 4 && ((leaderAgeUsed >> (bit + 4)) & 1);
}

// The number of stages one action could build now, limited by the stages allowed per action, by
// those left, and by payment unless ignoreCost is set.
int PlayerImage::GetBuildableWonderStages(bool ignoreCost) const
{
    if (!unfinishedWonder) return 0;
    const int n = std::min(GetStagesPerAction(), unfinishedWonder->GetWonderStageCount() - wonderStagesBuilt);
    if (ignoreCost) return n;
    const bool redCross = IdIs(unfinishedWonder, CardKey::RED_CROSS);
    // Counting down makes the first affordable number the largest. Each sum is the price of k
    // stages together, and RED_CROSS is paid in food.
    for (int k = n; k >= 1; --k) {
        const int sum = GetWonderStagesCost(k);
        if (redCross ? CanPayFood(sum) : CanPayResources(sum, unfinishedWonder)) return k;
    }
    return 0;
}

// Works out the loss without taking it. Resources go first and food covers the rest: a blue bank
// of 4 costs 4, so 3 resources and 5 food lose 3 and 1. If both run short, the result is less than
// the corruption due.
int PlayerImage::ComputeCorruptionPayment(int* fromResources, int* fromFood) const
{
    const int corruption = CorruptionFor(blueBank);
    const int r = std::min(corruption, resources);
    const int f = std::min(corruption - r, food);
    if (fromResources) *fromResources = r;
    if (fromFood) *fromFood = f;
    return r + f;
}

// --- refresh of derived values ---------------------------------------------------

int PlayerImage::RefreshFoodStock()
{
    food = ComputeFoodStock();
    return food;
}

int PlayerImage::RefreshResourceStock()
{
    resources = ComputeResourceStock();
    return resources;
}

int PlayerImage::Recalculate()
{
    // Counts the refreshes; the values below are caches that direct mutations in this class leave
    // stale until this runs.
    ++recalcCount;
    scienceRate = ComputeScience(false);
    cultureRate = ComputeCulture(false);
    strength = ComputeStrength(false, UnitSelection::All);
    colonizationBonus = ComputeColonizationBonus();
    // The cache stays within 0 to 8, and 8 is also the largest need RequiredHappinessFor gives.
    happiness = std::clamp(ComputeHappiness(false), 0, 8);
    food = ComputeFoodStock();
    resources = ComputeResourceStock();
    foodRate = ComputeFood(false);
    resourceRate = ComputeResources(false);
    return resourceRate;
}

// --- mutations ---------------------------------------------------------------------

void PlayerImage::RemoveCivilHandEntry(int index)
{
    // An index out of range is ignored. Later entries move down by one, so several removals must
    // go from the highest index to the lowest.
    if (index >= 0 && index < (int)civilHand.size()) civilHand.erase(civilHand.begin() + index);
}

void PlayerImage::RemoveMilitaryCard(int index)
{
    if (index >= 0 && index < (int)militaryHand.size()) militaryHand.erase(militaryHand.begin() + index);
}

void PlayerImage::RemoveColonyAt(int index)
{
    // The entry at index itself, not the first equal one: with two copies of
    // a colony the list would otherwise lose its order against the board's
    // faces, and taking the loss back would not give the list back.
    if (index >= 0 && index < (int)colonies.size()) colonies.erase(colonies.begin() + index);
}

// Takes out the first equal card only. Where a particular copy matters, RemoveColonyAt is the one
// to call.
void PlayerImage::RemoveColony(const MilitaryCardDefinition* card)
{
    auto it = std::find(colonies.begin(), colonies.end(), card);
    if (it != colonies.end()) colonies.erase(it);
}

void PlayerImage::ClearLeader()
{
    leader = nullptr;
    leaderCounter = 0;
}

// The counter is written for BELVAMOR alone; with another card it keeps its value, which
// ClearLeader would have reset.
void PlayerImage::SetLeader(const CardDefinition* card)
{
    leader = card;
    if (IdIs(card, CardKey::BELVAMOR)) leaderCounter = card->GetGenericEffect(1);
}

// The two fields are set together because the strength of the tactic in play is computed from
// both.
void PlayerImage::SetTactic(const MilitaryCardDefinition* card, bool improved)
{
    tactic = card;
    tacticImproved = improved;
}

// Governments and special technologies have their own fields and are dealt with first; only what
// remains is looked up by area and age.
void PlayerImage::RemoveFromPlay(const CardDefinition* card)
{
    if (!card) return;
    if (card->IsGovernment()) {
        government = nullptr;
        return;
    }
    if (card->IsSpecialTech()) {
        const int type = card->GetSpecialTechType();
        if (type >= 0 && type < kSpecialTechCount) specialTechs[type] = nullptr;
        return;
    }
    const int area = card->GetBuildingKind();
    const int age = card->GetAge();
    if (area < 0 || area >= kAreaCount || age < 0 || age >= kAgeCount) return;
    TechSlot& s = Slot(area, age);
    // The slot keeps its card, workers and tokens; readers that test inPlay skip it from now on.
    if (s.card) s.inPlay = false;
}

// Removes one pact by card and returns false if there was none, in which case no action is taken
// away.
bool PlayerImage::RemovePact(const MilitaryCardDefinition* card)
{
    auto it = std::find_if(pacts.begin(), pacts.end(), [card](const PactRef& p) { return p && p->card == card; });
    if (it == pacts.end()) return false;
    pacts.erase(it);
    // This pact carried one military action, which leaves with it. A spent one goes first: 1 used
    // and 2 free become 0 used and 2 free, while 0 used and 2 free become 0 and 1.
    if (IdIs(card, CardKey::OPEN_BORDERS_AGREEMENT)) {
        if (usedMilitaryActions > 0)
            --usedMilitaryActions;
        else
            --militaryActions;
    }
    return true;
}

// Wars are kept in a list of their own. The entry is found by the identity of the action object,
// not by equal contents.
void PlayerImage::RemoveQuestion(const UnresolvedAction* action)
{
    if (!action) return;
    std::vector<UnresolvedActionRef>& list = action->type == UnresolvedAction::War ? wars : questions;
    auto it = std::find_if(list.begin(), list.end(),
                           [action](const UnresolvedActionRef& q) { return q.Get() == action; });
    if (it != list.end()) list.erase(it);
}

// Replacing in place keeps the order of the wonders, which the comparison with the table goes
// through index by index.
void PlayerImage::ReplaceCompletedWonder(const CardDefinition* oldWonder, const CardDefinition* newWonder)
{
    for (const CardDefinition*& w : completedWonders) {
        if (w == oldWonder) w = newWonder;
    }
    if (adornedWonder == oldWonder) adornedWonder = newWonder;
}

// Takes tokens from the lowest ages up, and within a pass from farm, lab, then mine. The bank
// receives the full n, so n must not exceed what these cards hold.
void PlayerImage::ReturnTokensFromCards(int n)
{
    int left = n;
    auto take = [&left](TechSlot& s) {
        const int k = std::min<int>(left, s.tokens);
        if (k > 0) {
            s.tokens = (uint8_t)(s.tokens - k);
            left -= k;
        }
    };
    for (int age = 0; age < kAgeCount && left > 0; ++age) {
        take(Slot(Area::Farm, age));
        // Labs are taken one age ahead of farms and mines. The last pass has no such lab, and the
        // guard keeps the age in range.
        if (age + 1 < kAgeCount) take(Slot(Area::Lab, age + 1));
        take(Slot(Area::Mine, age));
    }
    blueBank += n;
}

// The caller must keep n within the stages already built, as nothing is clamped here.
void PlayerImage::ReturnWonderTokens(int n)
{
    wonderStagesBuilt -= n;
    blueBank += n;
}

void PlayerImage::PutTokenOnLouvre()
{
    louvreTokens += 1;
    blueBank -= 1;
    louvreUsed = false;
}

// Turns the latest completed wonder back into the one in progress, with all its stages built, and
// replaces whatever was in progress.
void PlayerImage::UncompleteLastWonder()
{
    if (completedWonders.empty()) return;
    unfinishedWonder = completedWonders.back();
    completedWonders.pop_back();
    wonderStagesBuilt = unfinishedWonder ? unfinishedWonder->GetWonderStageCount() : 0;
    // For other wonders the stage tokens leave the bank again: a wonder of 3 stages takes a bank
    // of 5 down to 2. For LOUVRE the bank is untouched and only its own tokens are cleared.
    if (IdIs(unfinishedWonder, CardKey::LOUVRE))
        louvreTokens = 0;
    else
        blueBank -= wonderStagesBuilt;
}

// Gives back to the substitute pool while that is active. Otherwise it does nothing unless an
// action was used, so the total cannot grow.
void PlayerImage::RefundCivilAction()
{
    if (substituteActive) {
        ++substituteCivilActions;
    } else if (usedCivilActions > 0) {
        --usedCivilActions;
        ++civilActions;
    }
}

void PlayerImage::RefundMilitaryAction()
{
    if (usedMilitaryActions > 0) {
        --usedMilitaryActions;
        ++militaryActions;
    }
}

// Clears both halves of the selection: the chosen units, and the hand flag that
// GetColonizationCardBonus reads as a chosen card.
void PlayerImage::ClearSacrificeSelection()
{
    for (int area = Area::Infantry; area <= Area::AirForce; ++area) {
        for (int age = 0; age < kAgeCount; ++age) Slot(area, age).selected = 0;
    }
    for (MilitaryHandEntry& e : militaryHand) e.takenThisTurn = false;
}

}  // namespace Zov
