// Look-ups of the player image: hands, actions, the technology grid, wonders,
// pacts and questions, and the token gains and payments on the cards.
#include <algorithm>

#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImageInternal.h"

namespace Zov {

using namespace image_detail;

// Governments and special technologies replace the card of their place. A grid card starts with no
// workers and no tokens; whatever the slot held is dropped without going back to a bank, so this
// suits setting a card up, not changing a slot in use. A card without a valid place is ignored.
void PlayerImage::PutCardInPlay(const CardDefinition* card)
{
    if (!card) return;
    if (card->IsGovernment()) {
        government = card;
        return;
    }
    if (card->IsSpecialTech()) {
        const int type = card->GetSpecialTechType();
        if (type >= 0 && type < kSpecialTechCount) specialTechs[type] = card;
        return;
    }
    const int area = card->GetBuildingKind();
    const int age = card->GetAge();
    if (area < 0 || area >= kAreaCount || age < 0 || age >= kAgeCount) return;
    TechSlot& slot = Slot(area, age);
    slot.card = card;
    slot.inPlay = true;
    slot.count = 0;
    slot.tokens = 0;
}

// --- hands ---------------------------------------------------------------

const CardDefinition* PlayerImage::GetCivilHandCard(int index) const
{
    if (index < 0 || index >= (int)civilHand.size()) return nullptr;
    // The entry may itself hold no card, so null does not prove that the index was out of range.
    return civilHand[index]->card;
}

const MilitaryCardDefinition* PlayerImage::GetMilitaryHandCard(int index) const
{
    if (index < 0 || index >= (int)militaryHand.size()) return nullptr;
    return militaryHand[index].card;
}

int PlayerImage::FindCivilHandIndex(const CardDefinition* card) const
{
    // With duplicates the first copy is returned, whether or not it may be played;
    // FindUsableHandIndex looks for a playable one.
    for (size_t i = 0; i < civilHand.size(); ++i) {
        if (civilHand[i]->card == card) return (int)i;
    }
    return -1;
}

int PlayerImage::FindMilitaryHandIndex(const MilitaryCardDefinition* card) const
{
    for (size_t i = 0; i < militaryHand.size(); ++i) {
        if (militaryHand[i].card == card) return (int)i;
    }
    return -1;
}

bool PlayerImage::IsHandEntryUsable(const CivilHandEntry& entry) const
{
    // A card taken this turn has to wait, except an action card while HARVARD is complete and its
    // ability unused.
    if (!entry.takenThisTurn) return true;
    return entry.card && entry.card->IsActionCard() && !harvardUsed && HasWonder(CardKey::HARVARD);
}

int PlayerImage::FindUsableHandIndex(const CardDefinition* card) const
{
    for (size_t i = 0; i < civilHand.size(); ++i) {
        // The usable test is part of the search, so a copy taken this turn does not hide an older
        // one: with copies at 0 (just taken) and 2, the answer is 2.
        if (civilHand[i]->card == card && IsHandEntryUsable(*civilHand[i])) return (int)i;
    }
    return -1;
}

const CardDefinition* PlayerImage::FindUsableActionCard(int actionKind, int age) const
{
    for (const CivilHandEntryRef& e : civilHand) {
        // Answers the first match in hand order, so several playable cards of the same kind and
        // age are not told apart.
        if (e->card && e->card->IsActionKindOfAge(actionKind, age) && IsHandEntryUsable(*e)) return e->card;
    }
    return nullptr;
}

const CardDefinition* PlayerImage::FindWonderInHand() const
{
    for (const CivilHandEntryRef& e : civilHand) {
        if (e->card && e->card->IsWonder()) return e->card;
    }
    return nullptr;
}

int PlayerImage::CountHandCategories() const
{
    unsigned seen = 0;
    for (const CivilHandEntryRef& e : civilHand) {
        const int c = e->card ? e->card->GetCategory() : -1;
        // One bit per category makes duplicates count once: categories 2, 2 and 5 set two bits and
        // give 2. The range test also drops entries without a card, which come in as -1.
        if (c >= 0 && c <= 7) seen |= 1u << c;
    }
    return __builtin_popcount(seen);
}

int PlayerImage::GetCivilHandLimit() const
{
    // Used actions are added back, so spending actions during the turn does not shrink the hand
    // limit.
    return civilActions + usedCivilActions + (HasWonder(CardKey::LIBRARY_OF_ALEXANDRIA) ? 1 : 0);
}

int PlayerImage::GetMilitaryHandLimit() const
{
    // The boost adds actions but no room in the hand, so it is taken off again, whatever the rules
    // version.
    return militaryActions + usedMilitaryActions - militaryBoost + (HasWonder(CardKey::LIBRARY_OF_ALEXANDRIA) ? 1 : 0);
}

int PlayerImage::GetUsableMilitaryActions() const
{
    // Used actions count here too, so this is the full allowance capped by the cards held, not
    // what is left this turn.
    return std::min(militaryActions + usedMilitaryActions, (int)militaryHand.size());
}

int PlayerImage::GetMilitaryActionsForCards() const
{
    int n = militaryActions + usedMilitaryActions;
    // Before this rules version boosted actions also count for cards; GetMilitaryHandLimit takes
    // the boost off in both cases.
    if (Rules() >= kRulesMilitaryBoostOwnLimit) n -= militaryBoost;
    return n;
}

int PlayerImage::CountMilitaryCardsOfTypeN() const
{
    int n = 0;
    for (const MilitaryHandEntry& e : militaryHand) {
        // The type counted is MilitaryTerritory; other military cards and empty entries are passed
        // over.
        if (e.card && e.card->GetType() == MilitaryTerritory) ++n;
    }
    return n;
}

int PlayerImage::CountMilitaryCardsOfAge(int age) const
{
    int n = 0;
    for (const MilitaryHandEntry& e : militaryHand) {
        if (e.card && e.card->GetAge() == age) ++n;
    }
    return n;
}

std::vector<int> PlayerImage::CountMilitaryCardsByAge() const
{
    // The index is the age, 0 to 3. Cards of other ages are left out, so the sum can be less than
    // the hand size.
    std::vector<int> counts(4, 0);
    for (const MilitaryHandEntry& e : militaryHand) {
        if (e.card && e.card->GetAge() >= 0 && e.card->GetAge() < 4) ++counts[e.card->GetAge()];
    }
    return counts;
}

int PlayerImage::GetArmyActionLimit() const
{
    // Uses the actions still free, at most 3. With HESKU_VORLU the capped number grows: 2 free
    // actions give 4 under the older rules, and 2 plus the leader's effect from kRulesHeskuPlus
    // on.
    int limit = std::min(militaryActions, 3);
    if (HasLeader(CardKey::HESKU_VORLU)) {
        if (Rules() < kRulesHeskuPlus) {
            limit *= 2;
        } else {
            limit += leader->GetFirstGenericEffect();
        }
    }
    return limit;
}

// --- slots and counts ------------------------------------------------------

const TechSlot* PlayerImage::GetTechSlot(const CardDefinition* card) const
{
    if (!card) return nullptr;
    const int area = card->GetBuildingKind();
    const int age = card->GetAge();
    // Finds the place by kind and age and answers it even if it is empty or holds another card.
    // FindTechSlot is the variant that requires a card there. Null means that the card has no
    // place in the grid.
    if (area < 0 || area >= kAreaCount || age < 0 || age >= kAgeCount) return nullptr;
    return &techSlots[SlotIndex(area, age)];
}

TechSlot* PlayerImage::GetTechSlot(const CardDefinition* card)
{
    // The cast is allowed because this overload runs on a non-const image; going through the const
    // one keeps the look-up in a single place.
    return const_cast<TechSlot*>(static_cast<const PlayerImage*>(this)->GetTechSlot(card));
}

const TechSlot* PlayerImage::FindTechSlot(const CardDefinition* card) const
{
    const TechSlot* slot = GetTechSlot(card);
    return slot && slot->card ? slot : nullptr;
}

TechSlot* PlayerImage::FindTechSlot(const CardDefinition* card)
{
    return const_cast<TechSlot*>(static_cast<const PlayerImage*>(this)->FindTechSlot(card));
}

const TechSlot* PlayerImage::GetFirstSlotOfArea(const CardDefinition* card) const
{
    if (!card) return nullptr;
    const int area = card->GetBuildingKind();
    if (area < 0 || area >= kAreaCount) return nullptr;
    // The slots of an area lie side by side by age, so a caller can step from here through
    // kAgeCount slots and no further.
    return &techSlots[SlotIndex(area, 0)];
}

int PlayerImage::CountInArea(int area) const
{
    if (area < 0 || area >= kAreaCount) return 0;
    return SumSlotCounts(SlotIndex(area, 0), kAgeCount);
}

int PlayerImage::SumSlotCounts(int firstSlot, int n) const
{
    int sum = 0;
    // Clips the range to the grid at both ends and counts only slots in play.
    for (int i = firstSlot; i < firstSlot + n && i < kSlotCount; ++i) {
        if (i >= 0 && techSlots[i].inPlay) sum += techSlots[i].count;
    }
    return sum;
}

int PlayerImage::CountProductionWorkers() const { return CountInArea(Area::Farm) + CountInArea(Area::Mine); }

int PlayerImage::CountUrbanBuildings() const
{
    // Relies on the five urban areas following each other from Lab, just as CountUnits relies on
    // four from Infantry. A new or moved area needs these numbers changed.
    return SumSlotCounts(SlotIndex(Area::Lab, 0), 5 * kAgeCount);
}

int PlayerImage::CountUnits() const { return SumSlotCounts(SlotIndex(Area::Infantry, 0), 4 * kAgeCount); }

int PlayerImage::SumAgeWeightedCount(int area) const
{
    if (area < 0 || area >= kAreaCount) return 0;
    int sum = 0;
    for (int age = 0; age < kAgeCount; ++age) {
        const TechSlot& s = Slot(area, age);
        // Cards of age 0 add nothing: 2 buildings of age 1 and 1 of age 3 give 2 * 1 + 1 * 3 = 5.
        if (s.inPlay && s.card) sum += s.count * s.card->GetAge();
    }
    return sum;
}

int PlayerImage::SumAgeWeightedUrban() const
{
    int sum = 0;
    for (int area = Area::Lab; area <= Area::Arena; ++area) sum += SumAgeWeightedCount(area);
    return sum;
}

int PlayerImage::SumAgeWeightedUnits() const
{
    int sum = 0;
    for (int area = Area::Infantry; area <= Area::AirForce; ++area) sum += SumAgeWeightedCount(area);
    return sum;
}

int PlayerImage::SumSpecialTechAges() const
{
    int sum = 0;
    for (const CardDefinition* c : specialTechs) {
        if (c) sum += c->GetAge();
    }
    return sum;
}

int PlayerImage::CountSpecialTechs() const
{
    int n = 0;
    for (const CardDefinition* c : specialTechs) n += c ? 1 : 0;
    return n;
}

int PlayerImage::GetHighestAge(int area) const
{
    if (area < 0 || area >= kAreaCount) return 0;
    for (int age = kAgeCount - 1; age >= 0; --age) {
        const TechSlot& s = Slot(area, age);
        // Only slots with something built count. The result is 0 both for an empty area and for
        // one with just the first age, so callers cannot tell these apart.
        if (s.inPlay && s.count > 0) return age;
    }
    return 0;
}

int PlayerImage::GetHighestDevelopedAge(int area) const
{
    if (area < 0 || area >= kAreaCount) return -1;
    for (int age = kAgeCount - 1; age >= 0; --age) {
        // A developed card counts even with nothing built on it, and -1 means that the area has
        // none.
        if (Slot(area, age).inPlay) return age;
    }
    return -1;
}

int PlayerImage::GetHighestUnitAge() const
{
    // The ages form the outer loop so that the first hit is the highest over all four unit areas;
    // with the loops swapped it would be the highest of the first area that has units.
    for (int age = kAgeCount - 1; age >= 0; --age) {
        for (int area = Area::Infantry; area <= Area::AirForce; ++area) {
            const TechSlot& s = Slot(area, age);
            if (s.inPlay && s.count > 0) return age;
        }
    }
    return -1;
}

int PlayerImage::GetHighestLabOrMineAge() const
{
    return std::max(GetHighestAge(Area::Lab), GetHighestAge(Area::Mine));
}

int PlayerImage::GetHighestLabOrLibraryAge() const
{
    return std::max(GetHighestAge(Area::Library), GetHighestAge(Area::Lab));
}

const TechSlot* PlayerImage::FindCostliestUrbanSlot(int maxAge) const
{
    const TechSlot* best = nullptr;
    int bestCost = 0;
    for (int i = SlotIndex(Area::Lab, 0); i < SlotIndex(Area::Infantry, 0); ++i) {
        const TechSlot& s = techSlots[i];
        // Only slots with a building qualify, and maxAge itself is still allowed.
        if (!s.inPlay || s.count == 0 || !s.card || s.card->GetAge() > maxAge) continue;
        const int cost = s.card->GetBuildingCost();
        // The test for no best yet lets a first slot with cost 0 in. A strict comparison keeps the
        // earlier slot on a tie, so the lower area, and within it the lower age, wins.
        if (!best || cost > bestCost) {
            best = &s;
            bestCost = cost;
        }
    }
    return best;
}

int PlayerImage::CountTechnologiesOfAge(int age) const
{
    int n = 0;
    for (const TechSlot& s : techSlots) {
        // Developed cards count here without workers, and the special technologies and the
        // government are added below.
        if (s.inPlay && s.card && s.card->GetAge() == age) ++n;
    }
    for (const CardDefinition* c : specialTechs) {
        if (c && c->GetAge() == age) ++n;
    }
    if (government && government->GetAge() == age) ++n;
    return n;
}

static int CountKinds(const PlayerImage& image, int firstArea, int lastArea)
{
    int kinds = 0;
    for (int area = firstArea; area <= lastArea; ++area) {
        for (int age = 0; age < kAgeCount; ++age) {
            const TechSlot& s = image.Slot(area, age);
            if (s.inPlay && s.count > 0) {
                ++kinds;
                // One built age is enough for the area, so the rest are skipped and an area counts
                // at most once.
                break;
            }
        }
    }
    return kinds;
}

int PlayerImage::CountUnitKinds() const { return CountKinds(*this, Area::Infantry, Area::AirForce); }
int PlayerImage::CountUrbanKinds() const { return CountKinds(*this, Area::Lab, Area::Arena); }

// --- wonders ---------------------------------------------------------------

int PlayerImage::CountWonders() const { return (int)completedWonders.size() + (unfinishedWonder ? 1 : 0); }

const CardDefinition* PlayerImage::FindCompletedWonder(CardKey baseKey) const
{
    for (const CardDefinition* w : completedWonders) {
        // Compares base keys, where HasWonder tests the card against the key it is given.
        if (w && w->GetBaseKey() == baseKey) return w;
    }
    return nullptr;
}

int PlayerImage::GetWonderStagesLeft() const
{
    if (!unfinishedWonder) return 0;
    return unfinishedWonder->GetWonderStageCount() - wonderStagesBuilt;
}

int PlayerImage::GetWonderStagesCost(int n) const
{
    if (!unfinishedWonder) return 0;
    const std::vector<int32_t>& costs = unfinishedWonder->GetWonderStageCosts();
    int sum = 0;
    // Sums the next n stages and stops at the last one. With costs 2, 3, 1 and one stage built, n
    // = 1 gives 3 and n = 5 gives 3 + 1 = 4.
    for (int i = wonderStagesBuilt; i < wonderStagesBuilt + n && i < (int)costs.size(); ++i) {
        if (i >= 0) sum += costs[i];
    }
    return sum;
}

int PlayerImage::GetWonderStagesCostWith(int n, const CardDefinition* actionCard) const
{
    const int cost = GetWonderStagesCost(n);
    // Without an action card the plain cost stands, and RED_CROSS gets no reduction from any card.
    if (!actionCard || IdIs(unfinishedWonder, CardKey::RED_CROSS)) return cost;
    // The SILK_ROAD resource comes off only together with an action card. A cost of 5 with an
    // effect of 2 becomes 5 - 2 - 1 = 2; a cost of 2 would fall to -1 and is held at 0.
    return std::max(0, cost - actionCard->GetFirstGenericEffect() - (CanUseSilkRoad() ? 1 : 0));
}

int PlayerImage::GetStagesPerAction() const
{
    const CardDefinition* construction = specialTechs[SpecialConstruction];
    // Each age of the construction technology adds one stage: age 2 allows 3 stages for one
    // action.
    return construction ? 1 + construction->GetAge() : 1;
}

// --- pacts, wars and questions ----------------------------------------------

Pact* PlayerImage::FindPact(const char* pactId) const
{
    for (const PactRef& p : pacts) {
        if (p->IsCard(pactId)) return p.Get();
    }
    return nullptr;
}

Pact* PlayerImage::FindPact(CardKey pact) const
{
    for (const PactRef& p : pacts) {
        if (p->IsCard(pact)) return p.Get();
    }
    return nullptr;
}

Pact* PlayerImage::FindOwnPact() const
{
    for (const PactRef& p : pacts) {
        // Goes by who offered the pact, which need not match the side the player has in it.
        if (p->offeredBy == player) return p.Get();
    }
    return nullptr;
}

UnresolvedAction* PlayerImage::FindOwnWar() const
{
    for (const UnresolvedActionRef& w : wars) {
        // Only a war the player owns; GetFirstWar also answers one that someone else owns.
        if (w->owner == player) return w.Get();
    }
    return nullptr;
}

UnresolvedAction* PlayerImage::GetFirstWar() const { return wars.empty() ? nullptr : wars.front().Get(); }

UnresolvedAction* PlayerImage::GetFirstUnresolvedAction() const
{
    return questions.empty() ? nullptr : questions.front().Get();
}

UnresolvedAction* PlayerImage::GetCurrentQuestion() const
{
    // currentQuestion can lie outside the list, for instance when there is no question, so it is
    // checked before use.
    if (currentQuestion < 0 || currentQuestion >= (int)questions.size()) return nullptr;
    return questions[currentQuestion].Get();
}

UnresolvedAction* PlayerImage::FindQuestion(int type, const MilitaryCardDefinition* card) const
{
    // Wars are kept in a list of their own, so for that type the questions are not searched, and
    // the card alone decides.
    if (type == UnresolvedAction::War) {
        for (const UnresolvedActionRef& w : wars) {
            if (w->card == card) return w.Get();
        }
        return nullptr;
    }
    for (const UnresolvedActionRef& q : questions) {
        if (q->card == card && q->type == type) return q.Get();
    }
    return nullptr;
}

UnresolvedAction* PlayerImage::FindQuestionById(int type, const char* cardId) const
{
    if (type == UnresolvedAction::War) {
        for (const UnresolvedActionRef& w : wars) {
            if (IdIs(w->card, cardId)) return w.Get();
        }
        return nullptr;
    }
    for (const UnresolvedActionRef& q : questions) {
        if (q->type == type && IdIs(q->card, cardId)) return q.Get();
    }
    return nullptr;
}

Vesk::String PlayerImage::GetStartSetting(const char* name) const { return Env().GetStartSetting(player, name); }

// --- token gains and payments ----------------------------------------------

int PlayerImage::GainFoodTokens(int amount)
{
    // Fills the amount greedily from the highest age, which uses the fewest tokens of the bank. An
    // amount of 4 with farms worth 3 and 1 takes one token of each; with a single token in the
    // bank only 3 is placed. The bank shrinks along the way and the value placed is returned.
    if (amount < 1) return 0;
    int left = amount;
    int placed = 0;
    for (int age = kAgeCount - 1; age >= 0 && left > 0; --age) {
        TechSlot& s = Slot(Area::Farm, age);
        if (!s.inPlay) continue;
        const int v = s.GetTokenValue();
        // A slot whose tokens are worth nothing would divide by zero below.
        if (v <= 0) continue;
        // Rounds down, so no token worth more than the rest is placed. The gain may fall short but
        // never exceeds the amount.
        const int k = std::min(left / v, blueBank);
        if (k > 0) {
            s.tokens = (uint8_t)(s.tokens + k);
            blueBank -= k;
            left -= k * v;
            placed += k * v;
        }
    }
    return placed;
}

int PlayerImage::GainResourceTokens(int amount)
{
    if (amount < 1) return 0;
    const bool dombrel = HasLeader(CardKey::TEVRO_DOMBREL);
    int left = amount;
    int placed = 0;
    for (int age = kAgeCount - 1; age >= 0 && left > 0; --age) {
        TechSlot* s = &Slot(Area::Mine, age);
        int v = 0;
        if (s->inPlay) {
            v = s->GetTokenValue();
        } else if (dombrel && age <= 2 && Slot(Area::Lab, age + 1).inPlay) {
            s = &Slot(Area::Lab, age + 1);
            v = s->card ? s->card->GetAge() : 0;
        } else {
            continue;
        }
        // A lab without a card has the value 0 and is passed over here.
        if (v <= 0) continue;
        const int k = std::min(left / v, blueBank);
        if (k > 0) {
            s->tokens = (uint8_t)(s->tokens + k);
            blueBank -= k;
            left -= k * v;
            placed += k * v;
        }
    }
    return placed;
}

namespace {

// Takes tokens from one slot toward an amount; answers the value taken.
int SpendFromSlot(TechSlot& s, int value, int& amount, int& blueBank)
{
    if (!s.inPlay || s.tokens == 0 || value <= 0) return 0;
    int taken = s.tokens;
    // Rounds up, so the last token may overpay. An amount of 4 at value 3 with 5 tokens takes (4 +
    // 2) / 3 = 2 tokens and returns 6; amount becomes -2, which tells the caller to give change.
    if (amount < s.tokens * value) taken = (amount + value - 1) / value;
    s.tokens = (uint8_t)(s.tokens - taken);
    // The tokens are back in the bank before any change is made, so change can be given even if
    // the bank was empty.
    blueBank += taken;
    amount -= taken * value;
    return taken * value;
}

}  // namespace

int PlayerImage::SpendFood(int amount)
{
    if (amount < 1) return 0;
    int paid = 0;
    // Low ages pay first, which returns the most tokens to the bank. The loop ends once the amount
    // is covered or overpaid.
    for (int age = 0; age < kAgeCount && amount >= 1; ++age) {
        TechSlot& s = Slot(Area::Farm, age);
        paid += SpendFromSlot(s, s.GetTokenValue(), amount, blueBank);
    }
    // Change for an overpayment goes back as a normal gain and comes off the total: 6 taken and 2
    // returned make 4 paid. When the farms run out first, amount stays positive and the result is
    // less than was asked; PayConsumption reads the shortage from that.
    if (amount < 0) paid -= GainFoodTokens(-amount);
    return paid;
}

int PlayerImage::SpendResources(int amount)
{
    if (amount < 1) return 0;
    // Labs carry tokens only under TEVRO_DOMBREL; cheap tokens go first.
    static const int kOrder[7][2] = {{Area::Lab, 1}, {Area::Mine, 0}, {Area::Lab, 2}, {Area::Mine, 1},
                                     {Area::Lab, 3}, {Area::Mine, 2}, {Area::Mine, 3}};
    int paid = 0;
    for (int i = 0; i < 7 && amount >= 1; ++i) {
        TechSlot& s = Slot(kOrder[i][0], kOrder[i][1]);
        // A lab token is worth the age of its card. The lab of age 0 is missing from the order
        // because its tokens would be worth nothing, and labs without tokens are skipped in
        // SpendFromSlot, so the order also works without the leader.
        const int value = kOrder[i][0] == Area::Lab ? (s.card ? s.card->GetAge() : 0) : s.GetTokenValue();
        paid += SpendFromSlot(s, value, amount, blueBank);
    }
    // Change follows the placing rules of a gain, so it can land on a slot that paid nothing, a
    // lab included. AddResourcePayment therefore compares both areas in both directions.
    if (amount < 0) paid -= GainResourceTokens(-amount);
    return paid;
}

}  // namespace Zov
