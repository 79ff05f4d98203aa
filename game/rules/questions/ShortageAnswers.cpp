// How a gain that does not fit in the blue tokens is split, and the ravage of
// a completed wonder.
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/questions/PendingQuestionsInternal.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;
using namespace question_detail;

// Walks the food amount down from its maximum and pairs each with the most resources that
// CanGainFully accepts beside it. When everything fits, FORAY yields the food and resources pairs
// 3+0, 2+1, 1+2 and 0+3.
void PlayerImage::ListShortageAnswers(bool withLabels, const UnresolvedAction& question)
{
    // With no blue tokens left in the bank there is nothing to split, so the single answer just
    // lets the question be closed.
    if (blueBank == 0) {
        AddAnswer(AnswerOption(false, true,
                             withLabels ? GetQuestionServices().GetCommonText("continue") : Vesk::String("")));
        return;
    }
    const bool foray = IdIs(question.card, CardKey::FORAY);
    const int foodMax = foray ? 3 : question.amount1;
    const int resourcesMax = foray ? 3 : question.amount2;
    // FORAY shares 3 between both kinds; for other cards 999 leaves the two separate maxima as the
    // working limits.
    const int total = foray ? 3 : 999;

    int previous = -1;
    for (int foodAmount = foodMax; foodAmount >= 0; --foodAmount) {
        int r = std::min(resourcesMax, total - foodAmount);
        while (r >= 0 && !CanGainFully(foodAmount, r)) --r;
        // The same resources with less food would be a worse copy of an answer already listed. The
        // start value -1 also skips food amounts that fit with no resources at all.
        if (r == previous) continue;
        previous = r;
        if (r < 0) continue;
        AddAnswer(AnswerOption(foodAmount, r, true,
                             Label(withLabels, "ab-event-gain-res+food", GameTextArgs().N(r).N(foodAmount))));
        // Resources are at their maximum, so less food could not gain anything in exchange.
        if (r == resourcesMax) break;
    }
}

// The ravage and the card swap effects are added in either case; explain adds the log line and the
// trace. Returns the transaction it was given.
Transaction& PlayerImage::RavageWonderTransaction(Transaction& transaction, const CardDefinition* wonder, bool explain,
                                                  const Vesk::String& linePrefix)
{
    transaction.AddRavageWonder(wonder);
    if (explain) {
        transaction.AddLine(linePrefix + FormatGameText("log-event-ravage",
                                                        GameTextArgs().P(player).S(wonder ? wonder->GetColoredName()
                                                                                          : Vesk::String(""))));
        // Counts the completed wonders of age 1 or lower for the trace, skipping null entries.
        int early = 0;
        for (const CardDefinition* w : completedWonders) {
            if (w && w->GetAge() <= 1) ++early;
        }
        AddTraceAs(transaction, player, "E2_RAV",
                   {GetQuestionServices().GetCardPlacement(player, Env().FindMilitaryCard(CardIds::RAVAGES_OF_TIME)), TraceValue(wonder), early});
    }
    AddCardSwapEffects(transaction, nullptr, wonder, false, explain);
    return transaction;
}

}  // namespace Zov
