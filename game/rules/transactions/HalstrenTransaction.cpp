// DERVANT_HALSTREN's one-time choice: three resources for units and three
// science for military technologies, or three culture. Costs no action.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

Transaction& PlayerImage::HalstrenTransaction(Transaction& transaction, int option, bool withLog)
{
    TransactionEnvironment& env = GetTransactionEnvironment();
    env.SoftAssert(HasHalstrenUnitBonus(), "HalstrenTransaction - performing action that should not be possible");
    env.SoftAssert(option == 0 || option == 1, "HalstrenTransaction - invalid option");

    // The option is stored one higher than it is passed: 0 becomes 1 and 1 becomes 2, so neither
    // choice is recorded as 0.
    transaction.AddHalstrenOption(option + 1);
    // Option 0 fills the two military pools, which are kept apart from ordinary resources and
    // science; option 1 gives culture outright.
    if (option == 0) {
        transaction.AddExtraUnitResources(3);
        transaction.AddExtraMilitaryScience(3);
    } else if (option == 1) {
        transaction.AddCulture(3);
    }

    if (withLog && (option == 0 || option == 1)) {
        Vesk::String cost;
        // The mark-up shows a price of 0 civil actions, in line with the record, which spends
        // none.
        FormatCivilActionCost(cost, 0);
        const Vesk::String name = leader ? leader->GetColoredName() : Vesk::String("");
        transaction.AddLine(cost + FormatGameText(option == 0 ? "log-a-halstren-0" : "log-a-halstren-1",
                                                  GameTextArgs().P(player).S(name)));
        // The trace tells the two choices apart by its key alone and carries no values.
        transaction.AddTrace(option == 0 ? "HALSU_RS" : "HALSU_CULT");
    }
    return transaction;
}

}  // namespace Zov
