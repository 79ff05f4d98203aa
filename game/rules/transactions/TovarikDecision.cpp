// TOVARIK's bonus chosen at the end of the turn.
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;

namespace {
// From this rules number on, choice 2 gives a civil action; below it, choice 2 gives science and
// culture.
constexpr int kRulesTovarikCivilAction = 266;
constexpr int kRulesTovarikMeasuresHeldState = 274;
}  // namespace

// Records the new state and its effects, then, only when explain is set, adds the log line and a
// trace of the strength comparison.
Transaction& PlayerImage::TovarikDecisionTransaction(Transaction& t, int choice, bool explain)
{
    const int rules = Rules();
    // Read first, because the field may be cleared further down.
    const int current = tovarikState;
    t.AddTovarikState(choice);
    if (rules >= kRulesTovarikCivilAction) {
        // Only a change into or out of state 2 moves the action: 0 to 2 records +1, 2 to 1 records
        // -1, and 2 to 2 records nothing.
        if (choice == 2 && current != 2) {
            t.AddCivilActions(1);
        } else if (choice != 2 && current == 2) {
            t.AddCivilActions(-1);
        }
    } else if (choice == 2) {
        // Here the previous state does not matter: every choice of 2 records 1 science and 2
        // culture.
        t.AddScience(1);
        t.AddCulture(2);
    }
    if (!explain) return t;

    const Vesk::String name = leader ? leader->GetColoredName() : Vesk::String("");
    const bool newRules = rules >= kRulesTovarikCivilAction;
    switch (choice) {
    case 0:
        t.AddLine(FormatGameText("log-tovarik-none", GameTextArgs().P(player).S(name)));
        break;
    case 1:
        t.AddLine(FormatGameText(newRules ? "log-tovarik-strength-new" : "log-tovarik-strength",
                                 GameTextArgs().P(player).N(2).S(name)));
        break;
    case 2:
        if (newRules) {
            t.AddLine(FormatGameText("log-tovarik-civil-action", GameTextArgs().P(player).S(name)));
        } else {
            t.AddLine(FormatGameText("log-tovarik-sci-cult", GameTextArgs().P(player).N(1).N(2).S(name)));
        }
        break;
    default:
        break;
    }

    // Older games measured the strength without the bonus of the previous choice
    if (rules < kRulesTovarikMeasuresHeldState) tovarikState = 0;
    const int s = ComputeStrength(false, 2);
    // Ties count against this player. With s = 10 and others at 10 and 12, rank is 3, rankWith2 is
    // 2, maxDiff is 0 and minDiff is -2. With no other player the start values go into the trace
    // unchanged.
    int rank = 1, rankWith2 = 1, maxDiff = -9999, minDiff = 9999;
    PlayerImageEnvironment& env = Env();
    for (int seat = 0; seat < env.GetPlayerCount(); ++seat) {
        Player* other = env.GetPlayerAt(seat);
        if (!other || other == player) continue;
        const PlayerImage* image = env.GetImageOf(other);
        // A player without an image still takes part in the ranking, with strength 0.
        const int strengthOther = image ? image->strength : 0;
        if (strengthOther >= s) ++rank;
        if (strengthOther >= s + 2) ++rankWith2;
        maxDiff = std::max(maxDiff, s - strengthOther);
        minDiff = std::min(minDiff, s - strengthOther);
    }
    t.AddTrace("TOVRE_DEC", {choice, minDiff, maxDiff, rank, rankWith2});
    return t;
}

}  // namespace Zov
