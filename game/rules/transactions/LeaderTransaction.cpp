// Electing a leader from the civil hand for one civil action; the leader in
// play retires, giving civil actions back and, for some leaders, an effect
// on leaving. SULKIRO may keep the retiring leader under a completed wonder.
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionHelpers.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;

namespace {

// From this version a retiring GOLSTAV gives no civil action back of his own; the scenario
// option's extra is still added.
constexpr int kRulesGolstavNoRefund = 286;
// From this version a retiring QUELMARO leaves 1 science.
constexpr int kRulesQuelmaroLeave = 286;

}  // namespace

// Builds the move in a fixed order: payment, removal of the old leader, arrival of the new one
// with its effects, then the refund and the old leader's leaving effects. Without an old leader it
// ends before the refund.
Transaction& PlayerImage::LeaderPlayingTransaction(Transaction& transaction, const CardDefinition* leaderCard,
                                                   const CardDefinition* targetWonder, bool payWithMilitaryAction,
                                                   bool explain)
{
    TransactionEnvironment& session = GetTransactionEnvironment();
    session.SoftAssert(leaderCard && leaderCard->IsLeader(),
                       Vesk::String("LeaderPlayingTransaction - a leader is required"));
    // SULKIRO must be the leader in play, that is the one retiring, not the one being elected.
    session.SoftAssert(!targetWonder || HasLeader(CardKey::SULKIRO),
                       Vesk::String("LeaderPlayingTransaction - target wonder possible only with Sulkiro"));
    session.SoftAssert(!payWithMilitaryAction || IsLeaderTolvarekAny(),
                       Vesk::String("LeaderPlayingTransaction - for military possible only with Tolvarek"));
    session.SoftAssert(leaderCard && CanPlayLeader(leaderCard),
                       Vesk::String("LeaderPlayingTransaction - performing action that should not be possible"));
    // The card arrives in an event: one that is not in the hand builds nothing
    const int handIndex = FindCivilHandIndex(leaderCard);
    if (!leaderCard || handIndex < 0) {
        if (leaderCard) session.SoftAssert(false, Vesk::String("LeaderPlayingTransaction - leader not in hand"));
        return transaction;
    }

    Vesk::String markup;
    // Exactly one action is paid, military or civil. The choice matters again below, where only a
    // civil payment raises the limit of the refund.
    if (payWithMilitaryAction) {
        transaction.AddUseMilitaryActions(1);
        FormatActionCost(markup, 0, 1);
        if (explain) transaction.AddTrace("TOLVY_USED");
    } else {
        FormatActionCost(markup, 1, 0);
        SpendCivilActions(transaction, 1, explain);
    }

    // The swap effects, the refund and the leaving effects all take the retiring leader from here.
    const CardDefinition* old = leader;
    if (old) {
        // GOLSTAV leaves through a change of his own in place of the plain removal.
        if (IdIs(old, CardKey::GOLSTAV)) {
            transaction.AddReplaceGolstav();
            if (explain) transaction.AddTrace("GOLSTAV_START", {science, scienceRate});
        } else {
            transaction.AddRemoveLeader();
        }
        transaction.AddLeaderReplaced();
        // Flags a new leader of a lower age than the old one, under the old one's age: age 1
        // replacing age 3 sets "succession3". Equal ages set nothing.
        if (explain && leaderCard->GetAge() < old->GetAge()) {
            transaction.AddPlayerFlag(Vesk::String::Format("succession%d", old->GetAge()));
        }
    }
    if (explain) {
        transaction.AddLine(markup + FormatGameText("log-a-leader", GameTextArgs().P(player).S(Name(leaderCard))));
    }

    transaction.AddLeaderFromHand(leaderCard, handIndex);
    AddCardSwapEffects(transaction, leaderCard, old, false, explain);
    // The extra resource and the change that marks it as granted are recorded together; they must
    // stay paired. SORIVANE works the same way with the urban pool.
    if (IdIs(leaderCard, CardKey::SULKIRO)) {
        transaction.AddExtraUnitResources(1);
        transaction.AddSulkiroBonusGranted();
    } else if (IdIs(leaderCard, CardKey::SORIVANE)) {
        transaction.AddExtraUrbanResources(1);
        transaction.AddSorivaneBonusGranted();
    }
    AddKidnappingBonus(transaction, leaderCard, explain);

    // Nobody retires, so there is nothing to refund; the trace has zeros in the old leader's
    // place.
    if (!old) {
        if (explain) transaction.AddTrace("A_LDR", {TraceValue(leaderCard), 0, 0});
        return transaction;
    }

    // Retirement: civil actions back, capped by those spent this turn
    const int rules = Rules();
    // The actions due for the retirement: 1 as a rule, 3 for OSMINDRA, 0 for GOLSTAV under the
    // newer rules.
    int e = 1;
    if (IdIs(old, CardKey::OSMINDRA)) {
        e = 3;
    } else if (IdIs(old, CardKey::GOLSTAV) && rules >= kRulesGolstavNoRefund) {
        e = 0;
    }
    if (targetWonder) {
        transaction.AddAdornedWonder(targetWonder);
        // Keeping the leader under a wonder replaces the refund, whatever was due before. The
        // scenario's extra is added afterwards and still counts.
        e = 0;
    }
    const bool extraOption = Env().HasOption("extraActionsForRetiring");
    const int extra = extraOption ? Env().GetOption("extraActionsForRetiring") : 0;
    const int f = e + extra;
    int p = substituteActive ? 5 - substituteCivilActions : usedCivilActions;
    // The civil action paid above is so far only recorded, so it is added to the count by hand.
    // With 1 used before, p is 2, and OSMINDRA's 3 is cut to a refund of 2. After a military
    // payment with none used, nothing comes back.
    if (!payWithMilitaryAction) p += 1;
    const int refund = std::min(p, f);
    // A negative use gives actions back.
    if (refund > 0) transaction.AddUseCivilActions(-refund);

    if (explain) {
        const Vesk::String oldName = Name(old);
        if (targetWonder) {
            Detail(transaction, "log-ad-leader-sulkiroize", GameTextArgs().P(player).S(oldName).S(Name(targetWonder)));
            transaction.AddTrace("A_LDR", {TraceValue(leaderCard), TraceValue(old), 0});
            transaction.AddTrace("SULKIROIZE", {TraceValue(targetWonder), (int)completedWonders.size()});
        } else {
            transaction.AddTrace("A_LDR", {TraceValue(leaderCard), TraceValue(old), 1});
            // SULKIRO retiring without a chosen wonder is traced too, with 0 in the wonder's
            // place.
            if (HasLeader(CardKey::SULKIRO)) transaction.AddTrace("SULKIROIZE", {0, (int)completedWonders.size()});
            if (IdIs(old, CardKey::OSMINDRA)) {
                Detail(transaction, "log-ad-leader-actions-osmindra", GameTextArgs().P(player).S(oldName));
                transaction.AddTrace("OSMU_CA", {TraceValue(leaderCard), f, refund});
            } else if (IdIs(old, CardKey::GOLSTAV)) {
                Detail(transaction, "log-leave-golstav", GameTextArgs().S(oldName));
            } else {
                Detail(transaction, "log-ad-leader-action", GameTextArgs().P(player).S(oldName));
            }
        }
        if (extraOption) Detail(transaction, "scenario-log-ad-leader-actions", GameTextArgs().P(player).N(extra));
        // Says that the cap took something: 3 due and 2 given names the 2, while 0 given gets the
        // "none" text. If all that was due is given, no line appears.
        if (refund < f) {
            if (refund > 0) {
                Detail(transaction, "log-ada-leader-actions-less", GameTextArgs().N(refund));
            } else {
                Detail(transaction, "log-ada-leader-actions-none", GameTextArgs());
            }
        }
    }

    if (IdIs(old, CardKey::BRESKO)) ScoreBreskoLeave(&transaction, explain);
    if (IdIs(old, CardKey::QUELMARO) && rules >= kRulesQuelmaroLeave) {
        transaction.AddScience(1);
        if (explain) {
            transaction.AddIndentedLine(
                FormatGameText("log-quelmaro-leave-gain-science", GameTextArgs().P(player).N(1).S(Name(old))));
        }
    }
    // Without a tactic in play there is nothing to improve, and HESKU_VORLU leaves without effect.
    if (IdIs(old, CardKey::HESKU_VORLU) && tactic) {
        transaction.AddItem(ChangeKind::SetTacticImproved);
        if (explain) {
            Detail(transaction, "log-ad-leader-hesku-vorlu-improve-add",
                   GameTextArgs().P(player).S(tactic->GetColoredName()));
            transaction.AddTrace("VORLU_TACT", {TraceValue(tactic)});
        }
    }
    return transaction;
}

}  // namespace Zov
