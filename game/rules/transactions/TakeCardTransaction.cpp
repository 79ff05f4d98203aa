// Taking a civil card from the card row, the most frequent move: the civil
// actions it costs, the card's way into the hand (or a wonder straight under
// construction) and the leaders' and wonders' extras of the take.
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

// Positions of the card row
constexpr int kRowPositions = 13;
// Positions above this one cost more than one action
constexpr int kCheapestRowEnd = 4;

}  // namespace

bool PlayerImage::CanTakeCardAt(const CardDefinition* card, int rowPosition) const
{
    return card && CanTakeCard(card) && HasCivilActions(GetCardTakingCost(card, rowPosition));
}

Transaction& PlayerImage::CardTakingTransaction(Transaction& transaction, const CardDefinition* card, int rowPosition,
                                                bool throughLeader, bool withLog)
{
    TransactionEnvironment& session = GetTransactionEnvironment();

    // The position arrives in an event (from another client online): one
    // outside the row builds nothing.
    if (rowPosition < 0 || rowPosition >= kRowPositions) {
        session.SoftAssert(false, Vesk::String("CardTakingTransaction - row position out of range"));
        return transaction;
    }

    if (throughLeader) buildDiscount = true;
    const CardDefinition* shown = session.GetCardRowCard(rowPosition);
    // The texts are only made for a failed check (the opponents' search calls this often)
    if (!(card && shown && shown == card)) {
        session.SoftAssert(false, Vesk::String("CardTakingTransaction - civil inconsistency"));
    }
    if (!(card && CanTakeCard(card) && HasCivilActions(GetCardTakingCost(card, rowPosition)))) {
        session.SoftAssert(false, Vesk::String("CardTakingTransaction - performing action that should not be possible"));
    }
    buildDiscount = false;
    // Without a card there is nothing to describe
    if (!card) return transaction;

    const int positionCost = RowPositionCost(rowPosition);
    int cost = GetCardTakingCost(card, rowPosition);
    if (throughLeader) {
        cost -= 1;
        transaction.AddPretolinDiscountUsed();
    }

    // The action-cost icons are read before the payment is applied
    Vesk::String costMarkup;
    if (withLog) FormatCivilActionCost(costMarkup, cost);
    SpendCivilActions(transaction, cost, withLog);

    const int cardValue = TraceValue(card);
    // Only the log lines name the leader
    const Vesk::String leaderName = withLog ? Name(leader) : Vesk::String("");

    if (card->IsWonder()) {
        const bool delayed = Env().HasOption("cardsDelay");
        if (delayed) {
            transaction.AddTakeCardFromRow(card, rowPosition);
        } else {
            transaction.AddTakeWonderFromRow(card, rowPosition);
        }
        int gained = 0;
        if (HasLeader(CardKey::ORMESTIL_2)) gained = AddResourceGain(transaction, 1);
        if (!withLog) return transaction;

        transaction.AddLine(costMarkup + FormatGameText(delayed ? "log-a-take-card" : "log-a-take-wonder",
                                                        GameTextArgs().P(player).S(Name(card))));
        transaction.AddTrace("A_TAKE", {cardValue, rowPosition, positionCost, cost});
        if (HasOrmestil(*this) && !Env().HasOption("wondersMixRule")) {
            const int n = (int)completedWonders.size();
            if (n > 0) Detail(transaction, "log-ad-ormestil-ca", GameTextArgs().P(player).N(n).S(leaderName));
            transaction.AddTrace("ORMIS_CA", {cardValue, n});
            if (HasLeader(CardKey::ORMESTIL_2)) {
                Detail(transaction, "log-ad-ormestil-res", GameTextArgs().P(player).N(1).S(leaderName));
                if (gained == 0) Detail(transaction, "log-shortage-nothing", GameTextArgs());
                transaction.AddTrace("ORMIS_RES", {cardValue, 1});
            }
        }
        // The flag set when a leader was replaced also takes 2 off TAJ_MAHAL's cost
        if (IdIs(card, CardKey::TAJ_MAHAL) && leaderReplaced) {
            Detail(transaction, "log-ad-tajmahal", GameTextArgs().P(player).S(Name(card)));
            transaction.AddTrace("TAJ_CA", {2});
        }
        return transaction;
    }

    transaction.AddTakeCardFromRow(card, rowPosition);
    if (card->IsLeader()) transaction.AddMarkLeaderAge(card);
    int leaderCulture = 0;
    if (throughLeader && Rules() >= kRulesPretolinCulture) {
        leaderCulture = leader ? leader->GetGenericEffect(2) : 0;
        transaction.AddCulture(leaderCulture);
    }

    if (withLog) {
        transaction.AddTrace("A_TAKE", {cardValue, rowPosition, positionCost, cost});
        // The card taken fills the extra hand place that the library grants
        if (HasWonder(CardKey::LIBRARY_OF_ALEXANDRIA) && civilActions + usedCivilActions == (int)civilHand.size()) {
            transaction.AddTrace("LIBR_CC");
        }
        if (throughLeader) {
            transaction.AddLine(costMarkup + FormatGameText("log-a-take-card-prelu",
                                                            GameTextArgs().P(player).S(Name(card)).S(leaderName)));
            if (leaderCulture > 0) {
                Detail(transaction, "log-ad-pretolin", GameTextArgs().P(player).N(leaderCulture).S(leaderName));
            }
            transaction.AddTrace("PRELU_TAKE", {cardValue, cost + 1});
            transaction.AddPlayerFlag(Vesk::String("pretolinCult"));
        } else {
            transaction.AddLine(costMarkup + FormatGameText("log-a-take-card", GameTextArgs().P(player).S(Name(card))));
        }
        if (HasLeader(CardKey::TOLVAREK) && card->IsLeader()) {
            Detail(transaction, "log-ad-tolvarek", GameTextArgs().P(player).S(leaderName));
            transaction.AddTrace("TOLVY_CA");
        }
        if (IsLeaderFornavel() && card->IsTechnology() && rowPosition > kCheapestRowEnd) {
            Detail(transaction, "log-ad-fornavel", GameTextArgs().P(player).S(leaderName));
            transaction.AddTrace("FORVU_CA", {cardValue, cost + 1});
        }
        struct HappyLeader {
            const char* id;
            const char* trace;
            const char* key;
        };
        for (const HappyLeader& h : {HappyLeader{CardIds::OMBRIEL_VOLKARN, "VOLKARN_CA", "log-ad-volkarn-actions"},
                                     HappyLeader{CardIds::ABRETH_KELOTRA, "KELOTRA_CA", "log-ad-kelotra-actions"}}) {
            if (!IdIs(card, h.id)) continue;
            int gap = GetRequiredHappiness() - happiness;
            if (gap < 0) gap = 0;
            if (gap > 0) {
                transaction.AddTrace(h.trace, {0});
            } else {
                const int saved = card->GetGenericEffect(0);
                transaction.AddTrace(h.trace, {-saved});
                Detail(transaction, h.key, GameTextArgs().P(player).N(saved));
            }
        }
    }

    if (IsLeaderBrenkoth() && card->IsTechnology()) {
        transaction.AddScience(1);
        if (withLog) {
            Detail(transaction, "log-ad-brenkoth", GameTextArgs().P(player).S(leaderName));
            transaction.AddTrace("BRENU_SCI");
        }
    }
    return transaction;
}

}  // namespace Zov
