// A small fixed evaluation standing in for the full position evaluation:
// the searching player's board value against the opponents' average, from
// points, rates and stocks. It is deterministic and cheap, enough for the
// search to prefer sound moves.
#include <algorithm>

#include "game/ai/controller/Controller.h"
#include "game/ai/controller/OpponentHost.h"
#include "game/ai/controller/Profiler.h"
#include "game/ai/search/PositionEvaluation.h"
#include "game/ai/search/TreeNode.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"

namespace Zov {
namespace AI {

namespace {

// A weighted sum in which rates count for more than stocks, as they pay again each round: one
// point of culture rate is worth three of culture.
float BoardValue(const PlayerImage& im)
{
    float v = (float)im.culture + 3.0f * (float)im.cultureRate;
    v += 0.4f * (float)im.science + 1.5f * (float)im.scienceRate;
    v += 2.0f * (float)(im.foodRate + im.resourceRate) + 0.3f * (float)(im.food + im.resources);
    v += 0.5f * (float)im.strength + 0.5f * (float)im.happiness;
    v += 1.0f * (float)im.GetCivilActionsTotal() + 0.5f * (float)im.GetMilitaryActionsTotal();
    v += 0.2f * (float)im.civilHand.size();
    // Too little happiness costs a flat 5, however large the gap, but free workers can make it up
    // first.
    if (im.happiness + im.freeWorkers < im.GetRequiredHappiness()) v -= 5.0f;
    return v;
}

}  // namespace

float EvaluatePosition(TreeNode& node, bool outsideOwnTurn, bool beforeActions, bool refreshCache,
                       bool resignationTest)
{
    ProfileScope scope(ProfileCategory::Evaluate);
    // The resignation test gets a constant 0, whatever the board.
    if (resignationTest) return 0.0f;
    const PlayerImage* own = node.GetActingImage();
    if (!own) return 0.0f;
    float others = 0.0f;
    int count = 0;
    for (int seat = 0; seat < kMaxSeats; ++seat) {
        const PlayerImage* image = node.GetImage(seat);
        if (!image || image == own) continue;
        others += BoardValue(*image);
        ++count;
    }
    // Opponents weigh half their average. Own 70 against 40 and 60 gives 70 - 25 = 45, scaled to
    // 4.5. Without opponents nothing is taken off.
    const float value = BoardValue(*own) - (count > 0 ? 0.5f * others / (float)count : 0.0f);
    return value * 0.1f;
}

float AggressionSuccessChance(Controller& controller, int attack, int defence, const PlayerImage& attacker,
                              const PlayerImage& defender, int extraCards)
{
    // The defender is assumed to add 1 for each card he can play, limited by both his military
    // actions and his hand.
    const int cards = std::min(defender.GetMilitaryActionsTotal(), (int)defender.militaryHand.size() + extraCards);
    const int margin = attack - defence - cards;
    if (margin <= 0) return 0.0f;
    // The chance rises with the margin without reaching 1: a margin of 1 gives 0.5 and 3 gives
    // 0.75.
    return 1.0f - 1.0f / (1.0f + (float)margin);
}

int DefencePotential(const PlayerImage& image, int extraCards)
{
    int k = std::min(image.GetMilitaryActionsTotal(), (int)image.militaryHand.size() + extraCards);
    int used = 0;
    int sum = 0;
    // Going from the latest age down spends the limited plays on the strongest bonus cards first.
    for (int age = std::min(GetOpponentHost().GetCurrentAge(), 3); age >= 1 && used < k; --age) {
        for (const MilitaryHandEntry& entry : image.militaryHand) {
            if (used >= k) break;
            if (!entry.card || !entry.card->IsBonus() || entry.card->GetAge() != age) continue;
            sum += 2 * age;
            ++used;
        }
    }
    // Plays left over count 1 each. With 4 plays, an age 2 and an age 1 bonus card give 4 + 2 + 2
    // = 8.
    return sum + std::max(0, k - used);
}

}  // namespace AI
}  // namespace Zov
