// The potential gains, last part: culture that action cards promise, the
// limits of civil and military actions, the best tactic the player can hold,
// and the pacts that lapse within the horizon.
#include <algorithm>
#include <cmath>

#include "game/ai/eval/CardLookups.h"
#include "game/ai/eval/EvaluationSession.h"
#include "game/ai/eval/Probability.h"
#include "game/ai/eval/PotentialGainsWork.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"

namespace Zov::AI {

using namespace SummaryField;

// The result is the chance of having the needed unit technologies, times a damped count of armies,
// times the strength of an army. No tactic is worth 0. TacticsPhase compares the results of
// several calls directly, so those calls must all get the same projected summary.
float TacticValue(const PlayerImage& image, const MilitaryCardDefinition* tactic, bool improved,
                  const PlayerSummary& summary, const AvailabilityMap& availability, bool militaryOnly)
{
    // This early return is what lets TacticsPhase pass the tactic in play without checking that
    // there is one.
    if (!tactic) return 0.0f;
    const int req[3] = {tactic->GetTacticRequirement(0), tactic->GetTacticRequirement(1),
                        tactic->GetTacticRequirement(2)};
    const int tacticAge = tactic->GetAge();
    const bool tarvush = HasLeaderKey(image, CardKey::TARVUSH_UDRIM);

    // 1. The chance of having technologies of the unit kinds an army needs
    const auto chanceOf = [&](int area, int age) {
        // A technology in play is certain. One not in play counts with the availability of its
        // card, and with 0 when the slot has no card or the map does not hold it.
        const TechSlot& slot = image.Slot(area, age);
        if (slot.inPlay) return 1.0f;
        const auto it = slot.card ? availability.find(slot.card) : availability.end();
        return it == availability.end() ? 0.0f : it->second;
    };
    float anyChance = 1.0f;
    float recentChance = 1.0f;
    // Within a kind the chances of the ages are added and capped at 1; across the kinds they are
    // multiplied. Kinds at 0.8 and 0.5 give 0.4. A kind the tactic does not need leaves both
    // products as they are.
    for (int kind = 0; kind < 3; ++kind) {
        if (req[kind] <= 0) continue;
        float any = 0.0f;
        float recent = 0.0f;
        for (int age = 0; age < kAgeCount; ++age) {
            float c = chanceOf(Area::Infantry + kind, age);
            // With this leader the infantry technology of the same age also serves for the second
            // kind, so its chance is added there.
            if (tarvush && kind == 1) c += chanceOf(Area::Infantry, age);
            any += c;
            // Recent means at most one age older than the tactic: a tactic of age 2 accepts ages 1
            // and up.
            if (age >= tacticAge - 1) recent += c;
        }
        anyChance *= std::min(1.0f, any);
        recentChance *= std::min(1.0f, recent);
    }
    // Below a 5% chance the tactic is dropped before the costlier army formation.
    if (anyChance < 0.05f) return 0.0f;

    // 2. The armies formed now and with the projected units
    PlayerImage& board = const_cast<PlayerImage&>(image);  // the formation touches scratch fields only
    UnitTable table;
    // The order matters: the armies are formed from this table, and the missing units are worked
    // out from both.
    board.BuildUnitTable(tactic, UnitSelection::All, table);
    Armies armies;
    board.FormArmies(tactic, improved ? 1 : 0, table, armies);
    const std::vector<int> missing = board.GetUnitsMissingForArmy(tactic, table, armies);
    // A tiered tactic keeps four separate entries. Any other uses two that overlap: entry 0 for
    // all armies and entry 1 for the recent ones among them.
    const bool tiered = IsAgeDependentTacticValue(tactic->GetTacticSecondValue());
    const int tiers = tiered ? 4 : 2;
    const int armySize = req[0] + req[1] + req[2];

    float projected[4] = {};
    for (int j = 0; j < kAgeCount; ++j) {
        int low = 0;
        int high = 0;
        // Projected land units of age j count when the kinds up to j make up more than half of the
        // army. With requirements 2, 1, 0 age 0 already passes (2 against 1); with 1, 1, 1 it
        // fails (1 against 2) and age 1 passes. The leader tested above lets age 0 pass
        // regardless.
        for (int kind = 0; kind < 3; ++kind) (kind <= j ? low : high) += req[kind];
        if (!(high < low || (j == 0 && tarvush))) continue;
        const float units = summary[LandUnits + j];
        if (tiered) {
            projected[j] += units;
        } else {
            projected[0] += units;
            if (j >= tacticAge - 1) projected[1] += units;
        }
    }
    // The root damps large air forces, and the floor at 0 keeps a negative projected change from
    // producing NaN.
    float air = std::sqrt(std::max(0.0f, (float)table.air + summary[AirForces]));
    float count[4] = {};
    // The walk goes from the highest tier down, so that the strongest armies of a tiered tactic
    // take the air forces first.
    for (int i = tiers - 1; i >= 0; --i) {
        count[i] = (float)armies.count[i];
        // An army that needs no units gains nothing from projected ones
        float m = i < (int)missing.size() ? (float)missing[i] : 0.0f;
        if (m > 0.0f) {
            // The first new army needs just the missing units, each later one a full army. With 1
            // missing, an army size of 3 and 5.5 projected units, two armies are completed, 1.5
            // units remain and add 0.5, so the count grows by 2.5. militaryOnly leaves out that
            // last fraction.
            while (projected[i] > m) {
                projected[i] -= m;
                count[i] += 1.0f;
                m = (float)armySize;
                // A size of 0 would keep the loop running for ever, and the test before the
                // division relies on the same check.
                if (m <= 0.0f) break;
            }
            if (!militaryOnly && m > 0.0f) count[i] += projected[i] / m;
        }
        // More armies bring less and less: four count as 2. Air forces then add at most the same
        // again, so a count of 2 with air at 1.5 becomes 3.5.
        count[i] = count[i] > 0.0f ? std::sqrt(count[i]) : 0.0f;
        const float t = std::min(air, count[i]);
        count[i] += t;
        // Tiers are separate armies, so air used by one is gone for the next. The two overlapping
        // entries of other tactics both see the full amount.
        if (tiered) air -= t;
    }

    // 3. Their strength
    const float s = (float)tactic->GetTacticStrength() + (improved ? 1.0f : 0.0f);
    if (tiered) {
        float value = 0.0f;
        // Each tier adds its own index to the strength: with s at 4, an army of tier 2 is worth 6.
        for (int i = 0; i < 4; ++i) value += (s + (float)i) * count[i];
        return value * recentChance;
    }
    const float full = count[1] * recentChance;
    float value = s * full;
    const float all = count[0] * anyChance;
    // Recent armies count in full, the rest with the second value. With s 5, second value 3, full
    // 1.5 and all 2 the result is 7.5 + 3 * 0.5 = 9. The test keeps the difference from turning
    // negative.
    if (all > full) value += ((float)tactic->GetTacticSecondValue() + (improved ? 1.0f : 0.0f)) * (all - full);
    return value;
}

// Runs once growth, workersNeeded and the net and spent amounts are settled. It sets civilFactor,
// which MilitaryLimit later copies into the result.
void GainsWork::CultureCardsAndCivilLimit()
{
    // Culture that action cards promise (their weight is not applied)
    const float silk = image.CanUseSilkRoad() ? 1.0f : 0.0f;
    for (const auto& [c, p] : availability) {
        if (!c->IsActionCard()) continue;
        const int kind = c->GetActionKind();
        if (kind == ActionWorkOfArt || kind == ActionCulturalHeritage) {
            result[CulturePoints] += (float)c->GetFirstGenericEffect() + silk;
        } else if (kind == ActionEndowmentForTheArts) {
            float points = silk;
            // Each opponent with strictly more culture adds one effect. The effect is picked by
            // player count: index 2 with two players, 0 with four.
            for (const PlayerImage* other : node.images) {
                if (other && other != &image && other->culture > image.culture)
                    points += (float)c->GetGenericEffect(4 - playerCount);
            }
            result[CulturePoints] += points;
        }
    }
    // Growth moves tokens from the bank to the free workers, less those the plans use: growth 2
    // with 3 needed gives -2 and -1. This stands before the scaling, so the civil factor reduces
    // it too.
    result[YellowBank] -= growth;
    result[FreeWorkers] += growth - workersNeeded;

    // What the civil actions can carry
    const float demand = result[CivilActionDemand];
    // Four actions over 2 rounds against a demand of 10 give 0.8. No demand gives 1, which also
    // avoids dividing by zero.
    civilFactor = demand <= 0.0f ? 1.0f : std::min(1.0f, summary[CivilActions] * rounds / demand);
    result.Scale(civilFactor);
    // Resources and science are written anew after the scaling, because the factor must reduce the
    // spending but not the income: net 10 with 6 spent at factor 0.5 leaves 7.
    result[StoredResources] = resourcesNet - resourcesSpent * civilFactor;
    result[SciencePoints] = scienceGain - scienceSpent * civilFactor;
    // Happiness has already been scaled here, so its culture must be added after Scale or the
    // factor would count twice.
    result[CulturePoints] += happinessCultureShare * result[Happiness] * rounds;
}

// Finds the best tactic from three sources, in play, in hand and on offer, then adds a discounted
// chance of drawing a better one. Its action demand has to be in the result before MilitaryLimit
// runs.
void GainsWork::TacticsPhase()
{
    ProfileScope timing(node.profiler, ProfileCategory::Tactics);
    PlayerSummary projected = result;
    // TacticValue takes the present armies from the image, so the projection may hold changes
    // only. For a later age the caller's summary less the present board is added to this phase's
    // gains.
    if (laterAge) {
        PlayerSummary now;
        now.Build(image);
        projected.Add(summary);
        projected.AddScaled(now, -1.0f);
    }
    const MilitaryCardDefinition* inPlay = image.tactic;
    float best = TacticValue(image, inPlay, image.tacticImproved, projected, availability, militaryOnly);
    // The choice doubles as the military actions it costs: 0 to keep the tactic in play, 1 for one
    // from hand, 2 for one on offer.
    int choice = 0;
    const PlayerImage* actingImage = node.images[node.searchingSeat];
    // The hand may be read when it is the searching player's own, or when that player's leader is
    // directed at this opponent.
    const bool handKnown =
        acting || (actingImage && image.player && HasLeaderKey(*actingImage, CardKey::YORL_DRAVOK) &&
                   actingImage->GetDravokOpponent() == image.player);
    if (handKnown) {
        for (const MilitaryHandEntry& e : image.militaryHand) {
            if (!e.card || !e.card->IsTactic() || e.card == inPlay || e.card->GetAge() < age - 1) continue;
            const float v = TacticValue(image, e.card, false, projected, availability, militaryOnly);
            // The comparison is strict, so on a tie the source looked at earlier, which needs
            // fewer actions, is kept.
            if (v > best) {
                best = v;
                choice = 1;
            }
        }
    }
    std::vector<TacticOffer> offers;
    const auto considerOffers = [&] {
        for (const TacticOffer& offer : offers) {
            if (!offer.card || offer.card == inPlay) continue;
            const float v = TacticValue(image, offer.card, offer.improved, projected, availability, militaryOnly);
            if (v > best) {
                best = v;
                choice = 2;
            }
        }
    };
    session.GetAdoptableTactics(offers);
    considerOffers();
    // The searching player's kept tactics are passed over, as are this player's own and those of
    // seats without an image.
    for (int other = 0; other < kMaxSeats; ++other) {
        if (other == seat || other == node.searchingSeat || !node.images[other]) continue;
        session.GetKeptTactics(other, offers);
        considerOffers();
    }
    // Only the excess over the strength already in the summary is added; a lower best value takes
    // nothing away.
    const float gainNow = best - summary[TacticStrength];
    if (gainNow > 0.0f) result[TacticStrength] += gainNow;
    result[MilitaryActionDemand] += (float)choice;

    if (level > 0) {
        int draws = expectedMilitaryCards;
        // An unknown hand is treated as that many more draws from the military list.
        if (!handKnown) draws += (int)image.militaryHand.size();
        int k = 0;
        float gain = 0.0f;
        for (const MilitaryCardDefinition* card : militaryList) {
            if (!card || !card->IsTactic() || card == inPlay) continue;
            const float v = TacticValue(image, card, false, projected, availability, militaryOnly);
            if (v <= best) continue;
            ++k;
            gain += v - best;
        }
        if (k >= 1) {
            // Two draws with one better card among four give 1 - 3/4 * 2/3 = 0.5. The strength
            // added is the average gain of the better cards times this chance times 0.85: two
            // cards gaining 6 together add 3 * 0.5 * 0.85 = 1.275.
            const float p = AtLeastProbability(draws, 1, k, (int)militaryList.size());
            result[MilitaryActionDemand] += p;
            result[TacticStrength] += gain / (float)k * p * 0.85f;
        }
    }
}

// Runs after TacticsPhase, whose demand it reads. Two actions over 3 rounds against a demand of 8
// give 0.75, and only unit and tactic strength are reduced by it.
void GainsWork::MilitaryLimit()
{
    const float demand = result[MilitaryActionDemand];
    const float g = demand <= 0.0f ? 1.0f : std::min(1.0f, summary[MilitaryActions] * rounds / demand);
    result[UnitStrength] *= g;
    result[TacticStrength] *= g;
    result[AffordableShare] = affordable;
    result[CivilActionFactor] = civilFactor;
}

void GainsWork::LapsingPacts()
{
    if (level <= 0) return;
    // Only pacts of exactly this age are counted: at age 3 those of age 2, or of age 1 with
    // militaryOnly.
    const int lapsing = age - (militaryOnly ? 2 : 1);
    for (const PactRef& pact : image.pacts) {
        if (!pact || !pact->card || pact->card->GetAge() != lapsing) continue;
        // True for the player on side A of the pact; the two sides can carry opposite effects.
        const bool offerer = pact->sideA == image.player;
        const CardKey id = KeyOf(pact->card);
        if (id == CardKey::OPEN_BORDERS_AGREEMENT) {
            result[MilitaryActions] -= 1.0f;
        } else if (id == CardKey::ACCEPTANCE_OF_SUPREMACY) {
            // The signs describe the pact ending: a benefit is taken off and a burden is given
            // back.
            result[ResourceProduction] += offerer ? -1.0f : 1.0f;
        } else if (id == CardKey::INTERNATIONAL_TRADE_AGREEMENT) {
            result[offerer ? ResourceProduction : FoodProduction] -= 1.0f;
        } else if (id == CardKey::PROMISE_OF_MILITARY_PROTECTION) {
            if (offerer) {
                result[CultureRate] -= 1.0f;
            } else {
                result[CultureRate] += 1.0f;
                result[OtherStrength] -= 4.0f;
            }
        }
    }
}

}  // namespace Zov::AI
