// The outcome of an aggression the defender conceded: settled at once, or a
// question of spoils for the winner.
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/questions/PendingQuestionsInternal.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;
using namespace question_detail;

namespace {

// From this rules number on, a plunder that takes everything charges the loser's food by the food
// held; below it, the food payment uses the resource count.
constexpr int kRulesPlunderFoodOfFood = 241;

}  // namespace

namespace question_detail {

// Compares what was asked for with what was placed, food and resources separately, and names only
// the amount that fitted: a gain of 3 food with 1 placed logs 1. It takes no text switch, so
// callers must check their own first.
void AddGainShortageLines(Transaction& t, const Player* player, int food, int foodPlaced, int resources,
                          int resourcesPlaced)
{
    if (foodPlaced < food) t.AddIndentedLine(FormatGameText("log-shortage-food-gain", GameTextArgs().P(player).N(foodPlaced)));
    if (resourcesPlaced < resources) {
        t.AddIndentedLine(FormatGameText("log-shortage-res-gain", GameTextArgs().P(player).N(resourcesPlaced)));
    }
}

}  // namespace question_detail

// Branches on the card. Where the spoils leave no choice, the loser's loss and the winner's gain
// go straight into the transaction; otherwise the card is handed on as a loot question. Returns
// true when a loot or shortage question was raised, and false when the spoils are settled, even if
// the loser was asked which population to lose. With withTexts false the log, traces, flags and
// achievements are left out, so a rule effect must not be placed inside a withTexts block.
bool PlayerImage::ResolveAggression(Transaction& t, const MilitaryCardDefinition* card, PlayerImage& loser, bool forced,
                                    int attackerStrength, bool withTexts)
{
    QuestionServices& services = GetQuestionServices();
    Player* loserPlayer = loser.player;
    const Vesk::String id = card ? card->GetId() : Vesk::String("");

    if (withTexts) {
        t.Indent();
        t.AddLine(FormatGameText(forced ? "log-aggr-concede-forced" : "log-aggr-concede", GameTextArgs().P(loserPlayer)));
        t.Indent();
        if (GetTransactionEnvironment().IsTrackedPlayer(player, true)) {
            t.AddAchievementCounter(Vesk::String("n_aggressions"), Vesk::String(""), 1);
        }
        if (services.IsTrackedPlayerLive(player)) services.ReportAchievement(player, "first_aggression", 1);
        // The flag name joins the current counter and the loser's seat, so counter 12 and seat 2
        // give dravok12-2. A flag set for another seat or counter value does not match.
        const Vesk::String dravokFlag = Vesk::String::Format("dravok%d-%d", services.GetDravokCounter(), SeatOf(loserPlayer));
        if (services.PlayerHasFlag(player, dravokFlag.CStr()) && services.IsTrackedPlayerLive(player)) {
            services.ReportAchievement(player, "first_dravok_aggression", 1);
        }
        if (IdStartsWith(id, CardIds::kRaidPrefix) && IsLeaderTarvushUdrim() && HasWonder(CardKey::GREAT_WALL)) {
            t.AddPlayerFlag(Vesk::String("wonGWRaid"));
        }
        if (services.GetGameKind() == 6) {
            // One flag records how many of the two conditions hold: ave3 for both, ave2 for one,
            // ave1 for neither. The legion tactic counts only while its plain strength is
            // positive.
            const bool legion = IdIs(tactic, CardKey::LEGION) && GetPlainTacticStrength(2) > 0;
            const bool roads = HasWonder(CardKey::ROMAN_ROADS);
            t.AddPlayerFlag(Vesk::String(legion && roads ? "ave3" : (legion || roads) ? "ave2" : "ave1"));
        }
        if (services.IsTrackedPlayerLive(loserPlayer)) services.ReportAchievement(loserPlayer, "first_aggression_lost", 1);
        // The fourth value is the winner's margin: strength 14 against defence 11 is traced as 3.
        // The last is 2 for a forced concession and 1 otherwise.
        t.AddTrace("P_AGGR", {TraceValue(card), SeatOf(loserPlayer), GetAggressionCost(card, &loser),
                              GetAggressionStrength(&loser, card) - loser.GetDefenceStrength(this, false), forced ? 2 : 1});
        if (loser.HasLeader(CardKey::TIRAKUN_OSTREFO) || loser.HasLeader(CardKey::TIRAKUN_OSTREFO_2)) {
            AddTraceAs(t, loserPlayer, "OSTREFO_USED", {TraceValue(card), card ? card->GetPcValue() : 0});
        }
        const Pact* openBorders = FindPact(CardKey::OPEN_BORDERS_AGREEMENT);
        if (openBorders && openBorders->GetPartner(player) == loserPlayer) t.AddTrace("PC_OB_USED", {TraceValue(card)});
        // The flag belongs to the loser, so it sits between the switch and the switch back.
        // Without the switch back, the winner's gains below would be added for the loser.
        t.AddSwitchPlayer(loserPlayer);
        t.AddPlayerFlag(Vesk::String("lostAggr"));
        t.AddSwitchBack();
    }

    bool needsLoot = false;
    bool shortage = false;

    // The winner's gain of food and resources, or a shortage question when it does not fit
    auto gain = [&](int food, int res, bool shortageAllowed, const char* traceKey) {
        // A shortage question replaces the placement, so nothing is gained, logged or traced here
        // and the outer function returns true. When no shortage question is allowed, the gain is
        // placed as far as it fits and the rest is only reported.
        if (shortageAllowed && !CanGainFully(food, res)) {
            t.AddBlueTokenShortage(card, food, res);
            aggressionMark = true;
            shortage = true;
            return;
        }
        int foodPlaced = 0, resPlaced = 0;
        AddFoodAndResourceGain(t, food, res, &foodPlaced, &resPlaced);
        if (withTexts) {
            AddGainShortageLines(t, player, food, foodPlaced, res, resPlaced);
            if (traceKey) t.AddTrace(traceKey, {TraceValue(card), food, res, foodPlaced, resPlaced});
        }
    };

    if (IdStartsWith(id, CardIds::kPlunderPrefix)) {
        // The limit is 3 at age 1 and 5 at age 2. A loser with 2 food and 1 resource loses
        // everything to an age 1 card; with 2 and 2 the total of 4 exceeds 3, so the winner has to
        // choose.
        const int total = 2 * card->GetAge() + 1;
        if (loser.food + loser.resources <= total) {
            const int food = loser.food;
            const int res = loser.resources;
            if (withTexts) {
                t.AddLine(FormatGameText("aggression_food_res", GameTextArgs().P(player).N(res).N(food)));
            }
            t.AddSwitchPlayer(loserPlayer);
            loser.AddResourcePayment(t, res);
            // With 1 food and 2 resources held, rules below 241 charge 2 food here, later ones 1.
            // The winner's gain uses the food held in both cases.
            loser.AddFoodPayment(t, Rules() < kRulesPlunderFoodOfFood ? res : food);
            t.AddSwitchBack();
            // A shortage question needs both kinds among the spoils. With only one kind there is
            // nothing to weigh against it, so what fits is placed.
            gain(food, res, Rules() >= kRulesLootShortage && food > 0 && res > 0, "AGGR_PLUN");
        } else {
            needsLoot = true;
        }
    } else if (IdIs(card, CardKey::ENSLAVE_1)) {
        const bool digital = services.IsDigitalRules();
        t.AddSwitchPlayer(loserPlayer);
        // Outside digital rules a free worker is simply removed. Otherwise the loser gets a
        // question, added inside the switch so that it is theirs, and followUpRaised records that
        // it is open.
        if (!digital && loser.freeWorkers > 0) {
            t.AddRaisePopulation(-1);
        } else {
            t.AddQuestion(card, UnresolvedAction::LosePopulation, -1);
            followUpRaised = true;
            if (!digital) t.notUndoable = true;
        }
        t.AddSwitchBack();
        if (withTexts) {
            t.AddLine(FormatGameText(digital ? "aggresion_enslave_future" : "aggresion_enslave",
                                     GameTextArgs().P(player).P(loserPlayer).N(2).N(2)));
        }
        // The log line above states the full 2 and 2; if less is placed, gain adds the shortage
        // lines that correct it.
        gain(2, 2, Rules() >= kRulesLootShortage, "AGGR_ENS");
    } else if (IdIs(card, CardKey::SPY)) {
        // Capped by what the loser has: with 3 science, 3 change hands, so the loser does not drop
        // below zero and the winner gains exactly what was lost.
        const int n = std::min(loser.science, 5);
        t.AddSwitchPlayer(loserPlayer);
        t.AddScience(-n);
        t.AddSwitchBack();
        t.AddScience(n);
        if (withTexts) {
            t.AddLine(FormatGameText("aggression_science", GameTextArgs().P(player).P(loserPlayer).N(n)));
            t.AddTrace("AGGR_SPY", {TraceValue(card), n});
        }
    } else if (IdIs(card, CardKey::ARMED_INTERVENTION)) {
        // The same cap with a limit of 7: culture 10 yields 7, culture 4 yields 4.
        const int n = std::min(loser.culture, 7);
        t.AddSwitchPlayer(loserPlayer);
        t.AddCulture(-n);
        t.AddSwitchBack();
        t.AddCulture(n);
        if (withTexts) {
            t.AddLine(FormatGameText("aggression_culture", GameTextArgs().P(player).P(loserPlayer).N(n)));
            t.AddTrace("AGGR_ARM", {TraceValue(card), n});
        }
    } else if (IdIs(card, CardKey::EXPLOITING)) {
        // The cap of 3 applies to each of the four amounts separately: science 5, culture 1, food
        // 0 and resources 4 give 3, 1, 0 and 3.
        const int s = std::min(loser.science, 3);
        const int c = std::min(loser.culture, 3);
        const int f = std::min(loser.food, 3);
        const int r = std::min(loser.resources, 3);
        t.AddSwitchPlayer(loserPlayer);
        t.AddScience(-s);
        t.AddCulture(-c);
        if (f > 0 || r > 0) {
            loser.AddFoodPayment(t, f);
            loser.AddResourcePayment(t, r);
        }
        t.AddSwitchBack();
        t.AddScience(s);
        t.AddCulture(c);
        if (withTexts) {
            t.AddLine(FormatGameText("log-exploiting", GameTextArgs().P(player).P(loserPlayer).N(r).N(f).N(s).N(c)));
        }
        // No trace key is passed because the trace that follows covers all four amounts. It is
        // written even when gain raised a shortage question.
        gain(f, r, true, nullptr);
        if (withTexts) t.AddTrace("AGGR_EXP", {TraceValue(card), s, c, f, r});
    } else if (IdIs(card, CardKey::ANNEX)) {
        // Only several colonies need a choice. A single one is taken at once, and with none
        // nothing changes hands and the result is false.
        if (loser.colonies.size() > 1) {
            needsLoot = true;
        } else if (loser.colonies.size() == 1) {
            const MilitaryCardDefinition* colony = loser.colonies[0];
            t.AddTakeColonyFrom(0, loserPlayer);
            t.AddSwitchPlayer(loserPlayer);
            // The loss is worked out on the loser's image inside the switch, the gain on the
            // winner's image after it; swapping the two would give each effect to the wrong
            // player.
            loser.LoseTerritoryEffects(t, colony, withTexts);
            t.AddSwitchBack();
            GainTerritoryEffects(t, colony, withTexts);
            if (withTexts) {
                t.AddLine(FormatGameText("aggression_colony",
                                         GameTextArgs().P(player).P(loserPlayer).S(colony ? colony->GetName() : Vesk::String(""))
                                             .S(colony ? colony->GetColonyEffectText(false) : Vesk::String(""))));
                t.AddTrace("AGGR_ANEX", {TraceValue(card), TraceValue(colony)});
            }
        }
    } else if (IdIs(card, CardKey::INFILTRATE)) {
        const CardDefinition* wonder = loser.unfinishedWonder;
        const CardDefinition* person = loser.leader;
        // A choice exists only when the loser has both an unfinished wonder and a leader. With one
        // of them it is taken directly; with neither the aggression has no effect.
        if (wonder && person) {
            needsLoot = true;
        } else if (wonder) {
            // Three culture per age, so an age 2 wonder is worth 6 to the winner.
            const int c = 3 * wonder->GetAge();
            t.AddSwitchPlayer(loserPlayer);
            t.AddAbandonWonder();
            t.AddSwitchBack();
            t.AddCulture(c);
            if (withTexts) {
                t.AddLine(FormatGameText("aggression_wonder",
                                         GameTextArgs().P(player).P(loserPlayer).N(c).S(wonder->GetAccusativeName())));
                t.AddTrace("AGGR_INF", {TraceValue(card), TraceValue(wonder), 0, 1, c});
            }
        } else if (person) {
            // The rate is the same as for a wonder. In the trace the fourth value tells the two
            // apart: 0 for a leader, 1 for a wonder.
            const int c = 3 * person->GetAge();
            t.AddSwitchPlayer(loserPlayer);
            loser.ApplyLeaderLeaveEffects(t, withTexts);
            t.AddSwitchBack();
            t.AddCulture(c);
            if (withTexts) {
                t.AddLine(FormatGameText("aggression_person",
                                         GameTextArgs().P(player).P(loserPlayer).N(c).S(person->GetAccusativeName())));
                t.AddTrace("AGGR_INF", {TraceValue(card), TraceValue(person), 0, 0, c});
            }
        }
    } else {
        // Cards without a branch of their own are settled through the loot question.
        needsLoot = true;
    }

    if (needsLoot && !shortage) {
        // With texts on, the two indents opened at the top are still open on this path, so lines
        // added next stay beneath this aggression.
        t.AddAggressionLoot(card, SeatOf(loserPlayer), attackerStrength);
        return true;
    }
    if (withTexts) {
        t.Unindent();
        t.Unindent();
    }
    return shortage;
}

// Treats the spoils as a budget: each special technology picked by the four flags lowers it by its
// science cost, and the rest is taken as science as far as the loser has any. With spoils of 12,
// one technology costing 5 and a loser holding 4 science, 7 remain and 4 science move. The flags
// are not compared with the budget here, so the caller must pick a set the spoils cover.
Transaction& PlayerImage::ResolveTechnologyWar(Transaction& t, UnresolvedAction& war, PlayerImage& loser,
                                               bool colonization, bool civil, bool military, bool construction,
                                               bool withTexts)
{
    Player* loserPlayer = loser.player;
    int v = war.GetWarSpoils();
    if (v < 0) v = -v;
    // The order must match the indices of specialTechs, because the same type value reads both
    // arrays.
    const bool takes[kSpecialTechCount] = {colonization, civil, military, construction};

    for (int type = 0; type < kSpecialTechCount; ++type) {
        if (!takes[type]) continue;
        const CardDefinition* lost = loser.specialTechs[type];
        const CardDefinition* own = specialTechs[type];
        if (!lost) continue;
        // A winner whose own card is of the same or a higher age does not take the lost one; it is
        // discarded, yet its cost still counts against the spoils.
        if (own && own->GetAge() >= lost->GetAge()) {
            t.AddSwitchPlayer(loserPlayer);
            t.AddDiscardCardInPlay(lost);
            t.AddSwitchBack();
            if (withTexts) {
                t.AddIndentedLine(FormatGameText("log-war-technology-tech-discard",
                                                 GameTextArgs().P(player).P(loserPlayer).S(lost->GetColoredName())
                                                     .S(own->GetColoredName())));
                t.AddTrace("WAR_TECH", {TraceValue(lost), TraceValue(own), 2, lost->GetScienceCost()});
            }
            t.AddSwitchPlayer(loserPlayer);
            loser.AddCardSwapEffects(t, nullptr, lost, false, withTexts);
            t.AddSwitchBack();
        } else {
            // There is one slot per type, so the winner's older card leaves before the captured
            // one arrives.
            if (own) t.AddDiscardCardInPlay(own);
            t.AddTakeCardInPlayFrom(lost, loserPlayer);
            if (withTexts) {
                if (own) {
                    t.AddIndentedLine(FormatGameText("log-war-technology-tech-replace",
                                                     GameTextArgs().P(player).P(loserPlayer).S(lost->GetColoredName())
                                                         .S(own->GetColoredName())));
                } else {
                    t.AddIndentedLine(FormatGameText("log-war-technology-tech",
                                                     GameTextArgs().P(player).P(loserPlayer).S(lost->GetColoredName())));
                }
                t.AddTrace("WAR_TECH", {TraceValue(lost), TraceValue(own), lost->GetScienceCost()});
                if (type == SpecialColonization && lost->GetAge() == 1) t.AddPlayerFlag(Vesk::String("navalPower"));
            }
            // The winner exchanges own for lost, while the loser's call has no new card and only
            // removes the effects of the old one.
            AddCardSwapEffects(t, lost, own, false, withTexts);
            t.AddSwitchPlayer(loserPlayer);
            loser.AddCardSwapEffects(t, nullptr, lost, false, withTexts);
            t.AddSwitchBack();
        }
        v -= lost->GetScienceCost();
    }

    // After the loop v can be zero or less; then s is not positive and no science moves.
    const int s = std::min(v, loser.science);
    if (s > 0) {
        t.AddScience(s);
        t.AddSwitchPlayer(loserPlayer);
        t.AddScience(-s);
        t.AddSwitchBack();
        if (withTexts) {
            if (s == loser.science) {
                t.AddIndentedLine(FormatGameText("log-war-technology-sci-all", GameTextArgs().P(player).P(loserPlayer)));
            } else {
                t.AddIndentedLine(FormatGameText("log-war-technology-sci", GameTextArgs().P(player).P(loserPlayer).N(s)));
            }
        }
    }
    if (withTexts) AddTraceAs(t, loserPlayer, "WAR_SCI", {v, s});
    // Both sides need their own ResolveWar item, the loser's added inside the switch.
    t.AddItem(ChangeKind::ResolveWar);
    t.AddSwitchPlayer(loserPlayer);
    t.AddItem(ChangeKind::ResolveWar);
    t.AddSwitchBack();
    return t;
}

}  // namespace Zov
