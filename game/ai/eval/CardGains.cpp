/*
 * Estimates what a card or a colony would add to a player's summary. CardGains clears the result,
 * adds the printed effects and then either the scoring of a completed age 3 card or the effect
 * particular to that card. One such effect asks ColonisationGains for the expected colony, which
 * sums ColonyGains over the territories in hand and those still unseen. The figures are partly
 * fixed estimates, not exact rule results.
 */
#include "game/ai/eval/CardGains.h"

#include <cmath>

#include "game/ai/eval/CardLookups.h"
#include "game/ai/eval/EvaluationNode.h"
#include "game/ai/eval/Probability.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"

namespace Zov::AI {

using namespace SummaryField;
using image_detail::IdIs;

// Adds to what out already holds and clears nothing, so effects can be piled up or scaled by k.
// The caller names the field that receives strength; withTokens set to false leaves both token
// banks untouched.
void AddPrintedEffects(PlayerSummary& out, const CardDefinition* card, float k, int strengthField, bool withTokens)
{
    if (!card) return;
    out[ResourceProduction] += k * (float)card->GetResources();
    out[FoodProduction] += k * (float)card->GetFood();
    out[ScienceRate] += k * (float)card->GetScience();
    out[CultureRate] += k * (float)card->GetCulture();
    out[strengthField] += k * (float)card->GetStrength();
    out[MilitaryActions] += k * (float)card->GetMilitaryActions();
    out[ColonisationModifier] += k * (float)card->GetColonizationBonus();
    out[CivilActions] += k * (float)card->GetCivilActions();
    // Unhappiness is netted off here, so this field may go down.
    out[Happiness] += k * (float)(card->GetHappiness() - card->GetUnhappiness());
    if (!withTokens) return;
    out[BlueBank] += k * (float)card->GetBlueTokens();
    out[YellowBank] += k * (float)card->GetYellowTokens();
}

namespace {

bool BaseIdIs(const CardDefinition* card, CardKey key) { return card && card->GetBaseKey() == key; }

int CountPositiveHappinessWonders(const PlayerImage& image)
{
    int n = 0;
    for (const CardDefinition* w : image.completedWonders) n += w && w->GetHappiness() > 0 ? 1 : 0;
    return n;
}

// The yield of one mine of the newest mine technology with workers
int NewestMineYield(const PlayerImage& image)
{
    // Goes from the newest age down and skips technologies without workers, as those yield
    // nothing; 0 means that no mine is worked.
    for (int age = kAgeCount - 1; age >= 0; --age) {
        const TechSlot& s = image.Slot(Area::Mine, age);
        if (s.inPlay && s.card && s.count > 0) return s.card->GetResources();
    }
    return 0;
}

// Adds what the printed numbers do not tell. The first matching card decides and a card not listed
// adds nothing. Effects that happen once on completion ask for completing, so a card that already
// stands does not earn them again.
void AddOwnEffect(const EvaluationNode& node, PlayerSummary& out, const PlayerImage& image, const CardDefinition* card,
                  int a, const MilitaryCardList& unseen, int draws, bool completing)
{
    if (BaseIdIs(card, CardKey::TRANSCONTINENTAL_RAILROAD)) {
        out[ResourceProduction] += (float)NewestMineYield(image);
    } else if (BaseIdIs(card, CardKey::OCEAN_LINER_SERVICE)) {
        out[FoodProduction] += 4.0f;
    } else if (BaseIdIs(card, CardKey::ST_PETERS_BASILICA)) {
        const int government = image.government && image.government->GetHappiness() > 0 ? 1 : 0;
        // Each happy wonder, happy government, temple and theater counts one, however many happy
        // faces it has itself.
        out[Happiness] += (float)(CountPositiveHappinessWonders(image) + government +
                                  image.CountInArea(Area::Temple) + image.CountInArea(Area::Theater));
    } else if (KeyIs(card, CardKey::LIBRARY_OF_ALEXANDRIA)) {
        out[CultureRate] += 0.5f;
    } else if (KeyIs(card, CardKey::GREAT_WALL)) {
        out[OtherStrength] += (float)(image.CountInArea(Area::Infantry) + image.CountInArea(Area::Artillery) + 1);
    } else if (KeyIs(card, CardKey::HANGING_GARDENS_2)) {
        if (completing) out[StoredFood] += 2.0f;
    } else if (KeyIs(card, CardKey::COLOSSEUM)) {
        out[SciencePoints] += 3.0f;
        out[CulturePoints] += 3.0f;
    } else if (KeyIs(card, CardKey::STONEHENGE)) {
        if (completing) {
            // For the wonder under construction the gain is the cost of the stages still to build;
            // for any other case a flat 6 is used.
            out[SciencePoints] += image.unfinishedWonder == card
                                      ? (float)image.GetWonderStagesCost(image.GetWonderStagesLeft())
                                      : 6.0f;
        }
    } else if (KeyIs(card, CardKey::ACROPOLIS)) {
        out[SciencePoints] += (float)(image.CountUrbanBuildings() + 1);
    } else if (KeyIs(card, CardKey::ROMAN_ROADS)) {
        // Set and not added, so it stays a plain marker. The value of a then picks the yield:
        // resources below 2, science at 2, culture above.
        out[RomanRoads] = 1.0f;
        if (a < 2) {
            out[ResourceProduction] += 1.0f;
        } else if (a == 2) {
            out[ScienceRate] += 1.0f;
        } else {
            out[CultureRate] += 2.0f;
        }
    } else if (KeyIs(card, CardKey::HIMEJI_CASTLE)) {
        out[OtherStrength] += 2.0f;
    } else if (KeyIs(card, CardKey::MACHU_PICCHU)) {
        // Full yield needs the age 1 mine technology in play; with Iron only in hand it counts
        // 1.75, without it 1. The farm below follows the same pattern with Irrigation.
        if (image.Slot(Area::Mine, 1).inPlay) {
            out[ResourceProduction] += 2.0f;
        } else {
            out[ResourceProduction] += HasInHandKey(image, CardKey::IRON) ? 1.75f : 1.0f;
        }
        if (image.Slot(Area::Farm, 1).inPlay) {
            out[FoodProduction] += 2.0f;
        } else {
            out[FoodProduction] += HasInHandKey(image, CardKey::IRRIGATION) ? 1.75f : 1.0f;
        }
    } else if (KeyIs(card, CardKey::FORBIDDEN_CITY)) {
        out[Happiness] += 2.0f;
    } else if (KeyIs(card, CardKey::STATUE_OF_LIBERTY)) {
        out[CultureRate] += image.government ? (float)image.government->GetAge() : 0.0f;
    } else if (KeyIs(card, CardKey::LOUVRE)) {
        out[CultureRate] += 3.0f;
        out[BlueBank] -= 3.0f;
    } else if (KeyIs(card, CardKey::SUEZ)) {
        // A summary of its own is needed because ColonisationGains clears its output and would
        // wipe the gains gathered in out. Two colonies owned and 0.5 expected give 2.5 resources.
        PlayerSummary colony;
        ColonisationGains(node, colony, image, unseen, draws);
        out.Add(colony);
        out[ResourceProduction] += (float)image.colonies.size() + colony[Colonies];
    }
}

}  // namespace

void CardGains(const EvaluationNode& node, PlayerSummary& out, const PlayerImage& image, const CardDefinition* card,
               int a, const MilitaryCardList& unseen, int draws, bool completing, float extraResources)
{
    out.Clear();
    if (!card) return;
    AddPrintedEffects(out, card, 1.0f);
    if (completing) out[StoredResources] += extraResources;
    // A completed age 3 card is valued by its scoring and returns here, so AddOwnEffect is
    // skipped; its printed effects are already in out.
    if (card->GetAge() == 3 && completing) {
        // Scoring is worked out on the board without a change record.
        float culture = (float)const_cast<PlayerImage&>(image).ScoreCompletedWonder(nullptr, card, false);
        if (KeyIs(card, CardKey::UNITED_NATIONS)) culture += 4.0f;
        out[CulturePoints] += culture;
        return;
    }
    AddOwnEffect(node, out, image, card, a, unseen, draws, completing);
}

// The single unit in Colonies is what lets ColonisationGains count territories after adding the
// summaries up.
void ColonyGains(PlayerSummary& out, const MilitaryCardDefinition* territory)
{
    out.Clear();
    if (!territory) return;
    out[BlueBank] += (float)territory->GetBlueTokens();
    out[YellowBank] += (float)territory->GetYellowTokens();
    out[SciencePoints] += (float)territory->GetColonyScience();
    out[CulturePoints] += (float)territory->GetColonyCulture();
    out[StoredResources] += (float)territory->GetColonyResources();
    out[StoredFood] += (float)territory->GetColonyFood();
    out[FreeWorkers] += (float)territory->GetColonyPopulation();
    out[Happiness] += (float)territory->GetHappiness();
    out[OtherStrength] += (float)territory->GetStrength();
    out[CivilActions] += (float)territory->GetCivilActions();
    out[MilitaryActions] += (float)territory->GetMilitaryActions();
    out[Colonies] += 1.0f;
}

// Gives the expected gains of at most one colony, from territories in hand and from those that may
// still be drawn.
void ColonisationGains(const EvaluationNode& node, PlayerSummary& out, const PlayerImage& image,
                       const MilitaryCardList& unseen, int draws)
{
    out.Clear();
    PlayerSummary one;
    // Hand cards are read only for the image of the searching seat; another player's hand does not
    // enter the estimate.
    if (&image == node.images[node.searchingSeat]) {
        for (const MilitaryHandEntry& e : image.militaryHand) {
            if (!e.card || !e.card->IsTerritory()) continue;
            ColonyGains(one, e.card);
            out.Add(one);
        }
    }
    PlayerSummary unseenSum;
    unseenSum.Clear();
    for (const MilitaryCardDefinition* card : unseen) {
        if (!card || !card->IsTerritory()) continue;
        ColonyGains(one, card);
        unseenSum.Add(one);
    }
    const int c = (int)std::lround(unseenSum[Colonies]);
    // Only half of the draws count, rounded down, so a single draw adds nothing from the unseen
    // cards.
    const int k = draws / 2;
    const float p = k == 0 || c == 0 ? 0.0f : AtLeastProbability(k, 1, c, (int)unseen.size());
    // Dividing by the number of territories gives the average one, weighted by the chance p. With
    // p at 0.4 and four territories the sum is scaled by 0.1.
    if (c > 0) out.AddScaled(unseenSum, p / (float)c);
    // Brings the total down to one colony while keeping the mix: two territories in hand and 0.5
    // expected make 2.5, so everything is scaled by 0.4.
    if (out[Colonies] > 1.0f) out.Scale(1.0f / out[Colonies]);
}

}  // namespace Zov::AI
