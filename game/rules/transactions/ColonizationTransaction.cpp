// Colonies taken at once (ZORVENIK_PELDRAMO's voyage, the SUEZ answer), the
// one-time gains of a new colony, and which military hand cards may back a
// colonisation bid.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/player/PlayerSession.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionHelpers.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/rules/transactions/TurnRulesEnvironment.h"
#include "game/rules/image/UnresolvedAction.h"

namespace Zov {

namespace {
// Population from a colony counts for TOSELDA_GUNDRELL from this version on
constexpr int kRulesColonyToselda = 266;
constexpr int kQuestionAutonomousTerritory = 15;

// Modes 1 and 2 are the ones InstantColonyTransaction passes, for the leader's voyage and for the
// SUEZ answer.
const char* GainTraceKey(int mode)
{
    switch (mode) {
    case 0:
        return "COL_GAIN";
    case 1:
        return "P_PELDO";
    case 2:
        return "SUEZ_GAIN";
    default:
        return "";
    }
}
}  // namespace

// Records a colony taken without a bid: the leader's removal if the voyage pays for it, the colony
// leaving the hand, its territory effects, and then its one-time gains. withLog decides on text,
// traces and counters, not on the gains themselves.
Transaction& PlayerImage::InstantColonyTransaction(Transaction& transaction, const MilitaryCardDefinition* territory,
                                                   int handIndex, bool throughLeader, bool withLog)
{
    // The index must hold this very territory. On a mismatch the method returns before anything is
    // added, so neither the leader nor the card is lost.
    if (!image_detail::MilitaryIndexHolds(*this, handIndex, territory,
                                          "InstantColonyTransaction - military card index inconsistency")) {
        return transaction;
    }
    if (withLog) {
        const Vesk::String name = territory ? territory->GetDisplayName() : Vesk::String("");
        if (throughLeader) {
            const Vesk::String leaderName = leader ? leader->GetAccusativeName() : Vesk::String("");
            transaction.AddLine(FormatGameText("log-peldramo-voyage", GameTextArgs().P(player).S(name).S(leaderName)));
        } else {
            transaction.AddLine(FormatGameText("log-suez-answer", GameTextArgs().P(player).S(name)));
        }
        // The gain lines written by AddColonyGains belong under this heading. The matching
        // Unindent hangs on the same withLog test, and the two have to stay paired, or later lines
        // of the record would be set too deep.
        transaction.Indent();
        const Vesk::String effects = territory ? territory->GetColonyEffectText(false) : Vesk::String("");
        transaction.AddLine(FormatGameText("log-colony-permanent", GameTextArgs().P(player).S(effects)));
    }
    if (throughLeader) transaction.AddRemoveLeader();
    transaction.AddPlayColony(territory, handIndex);
    GainTerritoryEffects(transaction, territory, withLog);
    AddColonyGains(transaction, territory, throughLeader ? 1 : 2, withLog);
    if (withLog) {
        transaction.Unindent();
        // The two counters take different ways: n_colonies goes into the record as an item, while
        // first_colony is changed on the live session at once. Both depend on withLog, so a trial
        // run without a log counts nothing.
        if (GetTransactionEnvironment().IsTrackedPlayer(player, true)) {
            transaction.AddAchievementCounter(Vesk::String("n_colonies"), Vesk::String(""), 1);
        }
        PlayerSession& session = GetPlayerSession();
        if (session.IsTrackedPlayerLive(player)) {
            session.ChangeAchievementCounter(Vesk::String("first_colony"), Vesk::String(""), 1);
        }
    }
    return transaction;
}

// Adds the gains that a new colony gives once, each only when its amount is above zero. mode
// affects the texts and the trace key, never the amounts. Without a territory nothing is added.
Transaction& PlayerImage::AddColonyGains(Transaction& transaction, const MilitaryCardDefinition* territory, int mode,
                                         bool withLog)
{
    if (!territory) return transaction;
    using image_detail::Env;

    // The gains see the banks as the colony leaves them; both are put back at the end.
    const int blueBefore = blueBank;
    // The banks are shifted on the image itself, so a return added between here and the end of the
    // method would leave them wrong for later callers.
    blueBank += territory->GetBlueTokens();
    if (blueBank < 0) blueBank = 0;
    // The difference is kept because of the clamp above. With 2 tokens in the bank and a territory
    // of -3, the bank goes to 0 and blueAdded is -2. Taking that back gives 2 again, while taking
    // back the card's -3 would give 3.
    const int blueAdded = blueBank - blueBefore;
    yellowBank += territory->GetYellowTokens();

    const char* key = GainTraceKey(mode);
    const int stat = TraceValue(territory);
    const Vesk::String territoryName = territory->GetColoredName();
    // The private line names what brought the colony, so it is written for modes 1 and 2 only.
    if (withLog && (mode == 1 || mode == 2)) {
        const char* sourceId = mode == 1 ? CardIds::ZORVENIK_PELDRAMO : CardIds::SUEZ;
        const CardDefinition* source = Env().FindCivilCard(sourceId);
        const Vesk::String sourceName = source ? source->GetColoredName() : Vesk::String(sourceId);
        transaction.AddPrivateLogLine(FormatGameText("log-instant-colony-dravok",
                                                     GameTextArgs().P(player).S(territoryName).S(sourceName)));
    }

    // Science has no shortage, so the trace repeats n as both the amount due and the amount
    // gained. Culture and population do the same.
    if (int n = territory->GetColonyScience(); n > 0) {
        transaction.AddScience(n);
        if (withLog) {
            transaction.AddLine(FormatGameText("log-colony-sci", GameTextArgs().P(player).N(n)));
            transaction.AddTrace(key, {stat, n, n}, player);
        }
    }
    if (int n = territory->GetColonyCulture(); n > 0) {
        transaction.AddCulture(n);
        if (withLog) {
            transaction.AddColonyCounts(0, n);
            transaction.AddLine(FormatGameText("log-colony-cult", GameTextArgs().P(player).N(n)));
            transaction.AddTrace(key, {stat, n, n}, player);
        }
    }
    if (int n = territory->GetColonyResources(); n > 0) {
        // Resources may not all find room, and the helper returns what was placed. With 3 due and
        // 2 placed, the log names 3 and adds a shortage line with 2, and the trace holds 3 and 2.
        // Food below works the same way.
        const int gained = AddResourceGain(transaction, n);
        if (withLog) {
            transaction.AddColonyCounts(n, 0);
            transaction.AddLine(FormatGameText("log-colony-res", GameTextArgs().P(player).N(n)));
            if (gained < n) {
                transaction.AddIndentedLine(
                    FormatGameText("log-shortage-res-gain", GameTextArgs().P(player).N(gained)));
            }
            transaction.AddTrace(key, {stat, n, gained}, player);
        }
    }
    if (int n = territory->GetColonyFood(); n > 0) {
        const int gained = AddFoodGain(transaction, n);
        if (withLog) {
            transaction.AddLine(FormatGameText("log-colony-food", GameTextArgs().P(player).N(n)));
            if (gained < n) {
                transaction.AddIndentedLine(
                    FormatGameText("log-shortage-food-gain", GameTextArgs().P(player).N(gained)));
            }
            transaction.AddTrace(key, {stat, n, gained}, player);
        }
    }
    if (int n = territory->GetColonyPopulation(); n > 0) {
        transaction.AddRaisePopulation(n);
        if (withLog) {
            transaction.AddLine(FormatGameText("log-colony-pop", GameTextArgs().P(player).N(n)));
            transaction.AddTrace(key, {stat, n, n}, player);
        }
        if (image_detail::Rules() >= kRulesColonyToselda) {
            // The bonus is added once per new worker, not once per colony: a population of 2 calls
            // it twice.
            for (int i = 0; i < n; ++i) AddToseldaBonus(transaction, withLog);
        }
    }
    if (int n = territory->GetColonyMilitaryCards(); n > 0) {
        const int age = Env().GetSessionAge();
        TurnRulesEnvironment& turn = GetTurnRulesEnvironment();
        // Past the last age no cards are drawn. The log says so, the trace holds zeros, and the
        // record can still be undone as far as this gain is concerned.
        if (age > turn.GetLastAge()) {
            if (withLog) {
                transaction.AddLine(
                    FormatGameText("log-colony-cards-none", GameTextArgs().P(player).S(GetAgeText(age))));
                transaction.AddTrace(key, {stat, 0, 0}, player);
            }
        } else {
            // Hidden cards are drawn: the record cannot be taken back.
            transaction.notUndoable = true;
            if (withLog) {
                transaction.AddLine(FormatGameText("log-colony-cards", GameTextArgs().P(player).N(n)));
                transaction.AddPrivateLogLine(FormatGameText(
                    "log-draw-n-cards-dravok", GameTextArgs().P(player).N(n).S(GetAgeText(age)).S(territoryName)));
                // The trace is held to the cards left: 3 due with 2 left is traced as 3 and 2. The
                // draw item below still asks for all 3.
                const int left = turn.GetMilitaryCardsLeft();
                transaction.AddTrace(key, {stat, n, n < left ? n : left}, player);
            }
            transaction.AddDrawMilitaryCards(n);
        }
    }
    // This territory leaves the player a choice, so a question goes into the record. It is added
    // with or without a log, because the game has to wait for the answer.
    if (territory->IdRef() == CardIds::AUTONOMOUS_TERRITORY_2) {
        if (withLog) {
            transaction.AddLine(FormatGameText("log-autonomous-territory-choose", GameTextArgs().P(player)));
        }
        transaction.AddQuestion(territory, kQuestionAutonomousTerritory, -1, false);
    }

    // Blue goes back by the measured difference. Yellow was not clamped, so the card's own number
    // restores it exactly.
    blueBank -= blueAdded;
    yellowBank -= territory->GetYellowTokens();
    return transaction;
}

// Tells whether one more hand card may back a bid. Bonus cards always may. Other cards may only
// under this leader, and no more than two of them.
bool PlayerImage::CanSelectForColonisation(const MilitaryCardDefinition* card) const
{
    if (!card) return false;
    if (card->IsBonus()) return true;
    if (IsLeaderTorbisFelnor()) {
        int selected = 0;
        // Counts the marked cards that are not bonus cards, so bonus cards do not use up the two
        // places. With one marked another is allowed, with two the answer is no for every further
        // card without a bonus.
        for (const MilitaryHandEntry& entry : militaryHand) {
            if (entry.card && !entry.card->IsBonus() && entry.takenThisTurn) ++selected;
        }
        return selected < 2;
    }
    return false;
}

}  // namespace Zov
