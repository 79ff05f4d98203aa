// A new tactic for the player: played from the military hand for one
// military action, or copied from the shared tactics area for two.
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionHelpers.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

namespace {
// HESKU_VORLU keeps a played tactic out of the shared area from this version on
constexpr int kRulesHeskuPrivateTactic = 286;

// The trace packs two facts into one number: id 12 becomes -12 when the tactic is improved and
// stays 12 otherwise.
int SignedStatId(const MilitaryCardDefinition* card, bool improved)
{
    const int id = TraceValue(card);
    return improved ? -id : id;
}
}  // namespace

// Unlike the play from hand, this checks no hand index and takes no card from the hand: the steps
// are the payment and the new tactic.
Transaction& PlayerImage::TacticCopyingTransaction(Transaction& transaction, const MilitaryCardDefinition* newTactic,
                                                   bool improved, bool explain)
{
    const MilitaryCardDefinition* current = tactic;
    transaction.AddUseMilitaryActions(2);
    transaction.AddSetTactic(newTactic, false, improved);
    if (explain) {
        Vesk::String cost;
        FormatMilitaryActionCost(cost, 2);
        const Vesk::String name = newTactic ? newTactic->GetColoredName() : Vesk::String("");
        if (!current) {
            transaction.AddLine(cost + FormatGameText("log-a-copy-tactic", GameTextArgs().P(player).S(name)));
        } else {
            transaction.AddLine(cost + FormatGameText("log-a-copy-tactic-replace",
                                                      GameTextArgs().P(player).S(name).S(current->GetColoredName())));
        }
        // A player without a tactic is traced as 0. Otherwise the old tactic carries its own
        // improved sign, independent of the new one's.
        transaction.AddTrace("A_TACC", {SignedStatId(newTactic, improved),
                                        current ? SignedStatId(current, tacticImproved) : 0});
    }
    return transaction;
}

Transaction& PlayerImage::TacticPlayingTransaction(Transaction& transaction, const MilitaryCardDefinition* newTactic,
                                                   int handIndex, bool explain)
{
    // The index must still name this card, because the steps below use both. On a mismatch no step
    // is added, so not even the military action is paid.
    if (!image_detail::MilitaryIndexHolds(*this, handIndex, newTactic,
                                          "TacticPlayingTransaction - military card index inconsistency")) {
        return transaction;
    }
    const MilitaryCardDefinition* current = tactic;
    transaction.playedHandIndex = handIndex;
    transaction.AddUseMilitaryActions(1);
    if (explain) {
        Vesk::String cost;
        FormatMilitaryActionCost(cost, 1);
        const Vesk::String name = newTactic ? newTactic->GetColoredName() : Vesk::String("");
        // Tested first, so the log does not mention a replaced tactic even if there is one. At
        // rules version 285 the same leader falls through to the two ordinary cases.
        if (HasHeskuVorlu(*this) && image_detail::Rules() >= kRulesHeskuPrivateTactic) {
            transaction.AddLine(cost + FormatGameText("log-a-play-tactic", GameTextArgs().P(player).S(name)));
            transaction.AddDetailLine(
                FormatGameText("log-tactic-remain-private", GameTextArgs().P(player).S(leader->GetColoredName())));
        } else if (!current) {
            transaction.AddLine(cost + FormatGameText("log-a-play-tactic", GameTextArgs().P(player).S(name)));
        } else {
            transaction.AddLine(cost + FormatGameText("log-a-play-tactic-replace",
                                                      GameTextArgs().P(player).S(name).S(current->GetColoredName())));
        }
        // The private log gets the same plain wording in all three cases, without cost icons or
        // the replaced tactic.
        transaction.AddPrivateLogLine(FormatGameText("log-a-play-tactic", GameTextArgs().P(player).S(name)));
        transaction.AddTrace("A_TACP", {TraceValue(newTactic), TraceValue(current)});
    }
    // These steps make the move itself, so they stand outside the explain block.
    transaction.AddMarkMilitaryCardSeen(newTactic);
    transaction.AddPlayTacticCard(newTactic, handIndex);
    // A tactic from the hand is set as not improved, whereas a copied one takes the caller's flag.
    transaction.AddSetTactic(newTactic, true, false);
    return transaction;
}

}  // namespace Zov
