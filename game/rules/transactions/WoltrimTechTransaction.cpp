// PENDRIK_WOLTRIM's development: the ordinary technology development, then
// one resource more paid for four culture.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

Transaction& PlayerImage::WoltrimTechPlayingTransaction(Transaction& transaction, const CardDefinition* technology,
                                                        bool revolution, const CardDefinition* actionCard,
                                                        int actionCardIndex, bool explain)
{
    // The resources held before the record is applied, as the trace reports them
    const int resourcesBefore = resources;
    Transaction& record =
        TechPlayingTransaction(transaction, technology, revolution, actionCard, actionCardIndex, false, explain);
    record.AddCulture(4);
    AddResourcePayment(record, 1);
    if (explain) {
        const Vesk::String leaderName = leader ? leader->GetColoredName() : Vesk::String("");
        record.AddDetailLine(
            FormatGameText("log-use-leader-woltrim", GameTextArgs().P(player).N(1).N(4).S(leaderName)));
        record.AddTrace("WOLTRIM_YES", {TraceValue(technology), resourcesBefore});
    }
    return record;
}

}  // namespace Zov
