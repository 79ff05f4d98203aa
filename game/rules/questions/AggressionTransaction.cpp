// Playing an aggression or declaring a war, and the defender's sacrifice.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/questions/PendingQuestionsInternal.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionHelpers.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;
using namespace question_detail;

namespace {

// Checks the image of each seat, the acting player's included, and skips seats that have no image.
bool AnyOlympicGames()
{
    PlayerImageEnvironment& env = Env();
    for (int seat = 0; seat < env.GetPlayerCount(); ++seat) {
        const PlayerImage* image = env.GetImageOf(env.GetPlayerAt(seat));
        if (image && image->olympicGames) return true;
    }
    return false;
}

}  // namespace

// Adds the card play in a fixed order: reveal, military action cost, then the card's fate, the
// log, the culture penalty, the broken pacts and last the sacrificed unit. If the hand index does
// not hold the given card, the transaction comes back with nothing added. The attack itself is not
// resolved here.
Transaction& PlayerImage::PlayAggressionOrWar(Transaction& t, const MilitaryCardDefinition* card, int handIndex,
                                              Player* target, const CardDefinition* himejiUnit, bool withLog)
{
    if (!MilitaryIndexHolds(*this, handIndex, card, "PlayAggressionOrWar - military card index inconsistency")) {
        return t;
    }
    PlayerImage* targetImage = Env().GetImageOf(target);
    const bool war = card && card->IsWar();

    t.AddRevealMilitaryCard(card, handIndex);
    const int cost = GetAggressionCost(card, targetImage);
    t.AddUseMilitaryActions(cost);
    t.AddMarkMilitaryCardSeen(card);
    // A war card is set aside and leaves a War question naming the target's seat, to be resolved
    // later. An aggression card is discarded straight away.
    if (war) {
        t.AddMilitaryCardAside(card, handIndex);
        if (GetQuestionServices().IsTutorial()) t.notUndoable = true;
        t.AddQuestion(card, UnresolvedAction::War, SeatOf(target), true);
    } else {
        t.AddDiscardMilitaryHandCard(card, handIndex, true);
    }

    if (withLog) {
        // Paired with the Indent at the end of this block: the headline stands one level further
        // out, and the lines after it return to the former level.
        t.Unindent();
        const Vesk::String name = card ? card->GetColoredName() : Vesk::String("");
        const Vesk::String text =
            FormatGameText(war ? "log-politics-war" : "log-politics-aggression", GameTextArgs().P(player).P(target).S(name));
        Vesk::String markup;
        FormatMilitaryActionCost(markup, cost);
        t.AddLine(markup + text);
        // The private log gets the sentence without the cost markup.
        t.AddPrivateLogLine(text);
        if (!war) {
            if (HasWonder(CardKey::HIMEJI_CASTLE)) {
                t.AddTrace("HIME_AGR_A", {TraceValue(card), himejiUnit ? himejiUnit->GetStrength() + GetHimejiBonus(true) : 0,
                                          TraceValue(himejiUnit)});
            }
        } else {
            QuestionServices& services = GetQuestionServices();
            // The flags mark the first and second war in turn; from the third on neither is added.
            if (!services.PlayerHasFlag(player, "1stWar")) {
                t.AddPlayerFlag(Vesk::String("1stWar"));
            } else if (!services.PlayerHasFlag(player, "2ndWar")) {
                t.AddPlayerFlag(Vesk::String("2ndWar"));
            }
            // The sacrificed unit is added only at the end of the method, so its strength and
            // bonus are counted in by hand. An attack of 20 with a unit of 3 and a bonus of 2
            // gives 25; against a defence of 22 the trace shows 3.
            const int attack = GetAggressionStrength(targetImage, nullptr) +
                               (himejiUnit ? himejiUnit->GetStrength() + GetHimejiBonus(true) : 0);
            const int defence = targetImage ? targetImage->GetDefenceStrength(this, true) : 0;
            t.AddTrace("P_WAR", {TraceValue(card), SeatOf(target), cost, attack - defence, militaryActions - cost});
            if (IdIs(card, CardKey::WAR_HYBRID)) {
                // Traces each side's happiness surplus: 6 happiness with 4 required gives 2. A
                // target without an image counts as 0.
                t.AddTrace("P_WAR_HYB",
                           {TraceValue(card), SeatOf(target), happiness - GetRequiredHappiness(),
                            targetImage ? targetImage->happiness - targetImage->GetRequiredHappiness() : 0});
            }
        }
        if (targetImage && (targetImage->HasLeader(CardKey::TIRAKUN_OSTREFO) ||
                            targetImage->HasLeader(CardKey::TIRAKUN_OSTREFO_2))) {
            AddTraceAs(t, target, "OSTREFO_USED", {TraceValue(card), card ? card->GetPcValue() : 0});
        }
        t.Indent();
    }

    // One player with olympicGames set is enough to charge the attacker. The amount comes from the
    // card's first generic effect, or is 0 if the card is not found.
    if (AnyOlympicGames()) {
        const CardDefinition* pradolet = Env().FindCivilCard(CardIds::PRADOLET);
        const int n = pradolet ? pradolet->GetGenericEffect(1) : 0;
        t.AddCulture(-n);
        if (withLog) {
            t.AddLine(FormatGameText("log-politics-aggr-war-pradolet", GameTextArgs().P(player).N(n)));
            t.AddTrace("PRADU_MINUS", {-n, TraceValue(card)});
        }
    }

    // Only military protection pacts between the attacker and this target are broken; pacts with
    // other partners stay.
    for (const PactRef& pact : pacts) {
        if (!pact || !pact->card || !pact->card->IsMilitaryProtectionPact()) continue;
        if (pact->GetPartner(player) != target) continue;
        Player* offerer = pact->offeredBy;
        Player* otherParty = pact->GetPartner(offerer);
        const int sideA = pact->sideA == offerer ? 1 : 0;
        // The cancellation is added in the name of the player who offered the pact, whichever side
        // is attacking, with sideA telling whether the offerer holds side A.
        t.AddSwitchPlayer(offerer);
        t.AddCancelPact(pact->card, otherParty, sideA);
        t.AddSwitchBack();
        if (withLog) {
            t.AddIndentedLine(FormatGameText("log-pact-canceled-by-attack", GameTextArgs().S(pact->card->GetColoredName())));
            if (GetQuestionServices().IsTrackedPlayerLive(player)) {
                GetQuestionServices().ReportAchievement(player, "first_pact_breaking", 1);
            }
            t.AddTrace("PACT_BREAK", {TraceValue(pact->card), SeatOf(otherParty), sideA, TraceValue(card)});
        }
    }

    if (himejiUnit) HimejiAggressionSacrifice(t, himejiUnit, true, withLog);
    return t;
}

// Adds the defender's costs: an optional sacrificed unit and the discarded defence cards. Neither
// depends on withLog, which controls only the flag and the trace.
Transaction& PlayerImage::AddAggressionDefence(Transaction& t, const MilitaryCardDefinition* card,
                                               const std::vector<int>& defenceCards, const CardDefinition* unit,
                                               bool withLog)
{
    if (unit) {
        // Both steps are needed: the first takes the worker off the unit, the second removes it
        // from the population, so it does not remain as a free worker.
        t.AddMoveWorkers(unit, -1);
        t.AddRaisePopulation(-1);
        const TechSlot& veterans = Slot(Area::Infantry, 1);
        // The flag needs an age 1 infantry unit and at least 7 workers in that slot; with 6 it is
        // not added.
        if (withLog && unit->IsInfantry() && unit->GetAge() == 1 && veterans.inPlay && veterans.count >= 7) {
            t.AddPlayerFlag(Vesk::String("heroicDeath"));
        }
    }
    if (withLog) {
        // Written without a unit too, with strength 0. The bonus is asked for with false here and
        // with true on the attacking side.
        t.AddTrace("HIME_AGR_D",
                   {TraceValue(card), unit ? unit->GetStrength() + GetHimejiBonus(false) : 0, TraceValue(unit)});
    }
    DiscardMilitaryCards(t, defenceCards, true, false);
    return t;
}

}  // namespace Zov
