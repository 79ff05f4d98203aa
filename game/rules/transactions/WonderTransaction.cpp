// Building wonder stages (one civil action, the stages' resources and one
// blue token per stage), RED_CROSS's stage built on another player's wonder,
// and what a wonder's completion records.
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/player/PlayerSession.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionHelpers.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;

namespace {

// From this version missing blue tokens become questions instead of losses
constexpr int kRulesWonderBlueQuestions = 291;
// From this version completing HANGING_GARDENS_2 also records a food gain, as the last step of
// RecordWonderCompletion.
constexpr int kRulesHangingGardensFood = 286;
// The sub-phase in which the player answers the questions of the move
constexpr int kEventsStep = 9;

}  // namespace

// Plans the stages in a fixed order: checks, civil action, payment, log, action card, blue tokens,
// then the stages and their effects. This image always acts and pays, while the wonder and the
// blue bank belong to target, which is another player's image when otherPlayer is given. Token
// shortages are judged only after the payment, since paying can free blue tokens.
Transaction& PlayerImage::WonderBuildingTransaction(Transaction& transaction, int stages,
                                                    const CardDefinition* actionCard, int actionCardIndex,
                                                    bool explain, bool useTradeRoutes, Player* otherPlayer)
{
    TransactionEnvironment& session = GetTransactionEnvironment();
    // The other player's image may be missing. The wonder is then null as well, and the early
    // return below ends the move before target is used again.
    PlayerImage* target = otherPlayer ? Env().GetImageOf(otherPlayer) : this;
    const bool own = target == this;
    const CardDefinition* wonder = target ? target->unfinishedWonder : nullptr;

    session.SoftAssert(wonder != nullptr, Vesk::String("WonderBuildingTransaction - no unfinished wonder"));
    session.SoftAssert(!actionCard || actionCard->IsActionKind(ActionEngineeringGenius),
                       Vesk::String("WonderBuildingTransaction - incorrect action type"));
    const bool indexNamesCard = GetCivilHandCard(actionCardIndex) == actionCard;
    session.SoftAssert(!actionCard || indexNamesCard,
                       Vesk::String("WonderBuildingTransaction - action card index inconsistency"));
    session.SoftAssert(stages == 1 || !actionCard,
                       Vesk::String("WonderBuildingTransaction - only one phase with action card"));
    // The full legality test covers only the player's own wonder. With an action card it asks for
    // exactly one stage at the card's discounted price; without one it tests the requested number
    // of stages.
    if (own) {
        const bool possible = actionCard ? HasUnfinishedWonder() && HasCivilActions(1) &&
                                               CanPayWonderStages(unfinishedWonder, 1, actionCard)
                                         : CanBuildWonderStages(stages, false);
        session.SoftAssert(possible,
                           Vesk::String("WonderBuildingTransaction - performing action that should not be possible"));
    }
    // The count and the index arrive in an event: nothing is built for a
    // missing wonder, a negative count or an index that holds another card
    if (!wonder || stages < 0 || (actionCard && !indexNamesCard)) return transaction;

    // One civil action pays for the whole move, however many stages are built.
    SpendCivilActions(transaction, 1, explain);

    const bool redCross = IdIs(wonder, CardKey::RED_CROSS);
    int cost = target->GetWonderStagesCost(stages);
    // The discount is left out for RED_CROSS. For another wonder, a stage cost of 4 with a card
    // worth 2 and Silk Road becomes 1, and the clamp stops at zero.
    if (actionCard && !redCross) {
        cost = std::max(0, cost - actionCard->GetFirstGenericEffect() - (CanUseSilkRoad() ? 1 : 0));
    }
    // The pool lowers cost in the next step, so the price for the log and trace is saved first.
    const int shownCost = cost;
    const int urbanUsed = SpendUrbanResourcePool(transaction, wonder, cost, useTradeRoutes);

    // RED_CROSS is paid in food; the exchange pays one unit with the other good
    auto pay = [&](bool inFood, int amount) {
        if (inFood) {
            AddFoodPayment(transaction, amount);
        } else {
            AddResourcePayment(transaction, amount);
        }
    };
    // If the pool covered everything, nothing is paid and the trade route is not marked as used,
    // even if the exchange was chosen.
    if (cost > 0) {
        if (useTradeRoutes) {
            // A remaining cost of 4 becomes 3 resources and 1 food, or 3 food and 1 resource for
            // RED_CROSS.
            pay(redCross, cost - 1);
            pay(!redCross, 1);
            transaction.AddItem(ChangeKind::SetTradeRouteUsed);
        } else {
            pay(redCross, cost);
        }
    }

    if (explain) {
        Vesk::String markup;
        FormatActionCost(markup, 1, 0);
        Vesk::String costText;
        if (redCross) {
            FormatPopulationCost(costText, shownCost, useTradeRoutes);
        } else {
            FormatResourceCost(costText, shownCost, useTradeRoutes);
        }
        // The order of the cases matters: a stage on another player's wonder gets its own text
        // first, then the action card's line with the wonder as a detail, then the plain build.
        if (!own) {
            transaction.AddLine(markup + FormatGameText("log-a-wonder-red-cross-other",
                                                        GameTextArgs().P(player).P(otherPlayer).S(Name(wonder)).S(costText)));
        } else if (actionCard) {
            transaction.AddLine(markup + FormatGameText("log-a-action", GameTextArgs().P(player).S(Name(actionCard))));
            Detail(transaction, "log-ada-wonder-discount",
                   GameTextArgs().P(player).N(stages).S(Name(wonder)).S(costText));
            if (CanUseSilkRoad()) {
                Detail(transaction, "log-ada-silk-discount", GameTextArgs().S(DatabaseName(CardIds::SILK_ROAD)));
            }
        } else {
            transaction.AddLine(
                markup + FormatGameText("log-a-wonder", GameTextArgs().P(player).N(stages).S(Name(wonder)).S(costText)));
        }
        if (urbanUsed > 0) AddUrbanPoolLines(transaction, urbanUsed, shownCost);
    }

    // Recorded before the switch to the other player, so the card's play stays with the player who
    // makes the move.
    if (actionCard) {
        PlayActionCardOfMove(*this, transaction, actionCard, actionCardIndex, explain, -1);
    }

    if (!own) {
        // The use is booked for the acting player. The entries between AddSwitchPlayer and
        // AddSwitchBack then concern the owner of the wonder.
        transaction.AddItem(ChangeKind::UseRedCross);
        transaction.AddSwitchPlayer(otherPlayer);
    } else {
        // The bank then shows the tokens that the payment returns
        SaveTokenState2();
        // Repeats the payment on the image itself, with the same split as the recorded one above.
        // The two must stay in step, or the blue bank read below would not match the state after
        // the payment.
        if (cost > 0) {
            auto spend = [&](bool inFood, int amount) { inFood ? SpendFood(amount) : SpendResources(amount); };
            if (useTradeRoutes) {
                spend(redCross, cost - 1);
                spend(!redCross, 1);
            } else {
                spend(redCross, cost);
            }
        }
    }

    // Read after the trial payment for an own wonder; another player's bank is taken as it stands,
    // because that player pays nothing.
    const int bank = target->blueBank;
    int missing = 0;
    // Each stage takes one blue token. With 3 stages and 1 token in the bank, 2 are missing.
    if (bank < stages) {
        missing = stages - bank;
        if (own && Rules() >= kRulesWonderBlueQuestions) {
            // One question is recorded per missing token, and only the stages the bank can cover
            // are built now. In the example that is two questions and one stage.
            for (int i = 0; i < missing; ++i) {
                transaction.AddQuestion(nullptr, UnresolvedAction::WonderBlueShortage, -1);
            }
            transaction.AddPhaseHeader(kEventsStep, false);
            stages = bank;
        } else {
            int foodLost = 0;
            int resourcesLost = 0;
            // Here the owner gives up goods for all the missing tokens and stages keeps its full
            // count. It runs before the token state is restored, so for an own wonder the loss is
            // taken from what the payment left.
            target->AddBlueTokenLoss(transaction, missing, &foodLost, &resourcesLost);
            if (explain) {
                Vesk::String lost;
                target->FormatFoodAndResourceCost(lost, foodLost, resourcesLost, false);
                Detail(transaction, "log-ad-wonder-blue-shortage", GameTextArgs().S(lost));
            }
        }
    }
    // Ends the trial payment. The real change comes from the transaction's entries, so leaving the
    // image spent would count the price twice.
    if (own) RestoreTokenState2();

    if (explain) {
        if (useTradeRoutes) transaction.AddTrace("PC_TR_R");
        // The stage count is the one left after a shortage, and the missing tokens appear as a
        // negative number: 3 requested with 1 token under the question rules gives 1 and -2.
        transaction.AddTrace("A_WND", {TraceValue(wonder), TraceValue(actionCard), stages, shownCost, -missing});
        if (actionCard && IdIs(wonder, CardKey::EIFFEL_TOWER)) {
            transaction.AddPlayerFlag(Vesk::String("genialEiffel"));
        }
    }

    // An empty bank can bring the count down to zero, and then neither stages nor effects are
    // recorded, only the payment and the questions.
    if (stages > 0) transaction.AddBuildWonderStages(stages);
    if (!own) transaction.AddSwitchBack();
    // Called after the switch back, so the owner of a foreign wonder has to be passed along
    // explicitly; null stands for the player's own wonder.
    if (stages > 0) AddWonderStageEffects(transaction, wonder, stages, explain, own ? nullptr : otherPlayer);
    return transaction;
}

// Records what finishing the current wonder brings: its actions and tokens, the culture it scores,
// then statistics, and last the follow-ups of particular wonders. Without an unfinished wonder it
// records nothing. The rules entries are made with or without explain, which adds only log, trace
// and achievement work.
void PlayerImage::RecordWonderCompletion(Transaction& transaction, bool explain)
{
    const CardDefinition* wonder = unfinishedWonder;
    if (!wonder) return;
    transaction.AddCompleteWonder();
    // Zero values are skipped, so the record holds only real changes.
    if (wonder->GetCivilActions() != 0) transaction.AddCivilActions(wonder->GetCivilActions());
    if (wonder->GetMilitaryActions() != 0) transaction.AddMilitaryActions(wonder->GetMilitaryActions());
    if (wonder->GetYellowTokens() != 0) AddYellowBankChange(transaction, wonder->GetYellowTokens(), explain);
    if (wonder->GetBlueTokens() != 0) AddBlueBankChange(transaction, wonder->GetBlueTokens(), explain);

    // The score is kept because the trace and several achievements below report it again.
    const int culture = ScoreCompletedWonder(&transaction, wonder, explain);
    AddKidnappingBonus(transaction, wonder, explain);

    if (explain) {
        transaction.AddTrace("WND", {TraceValue(wonder), culture});
        if (GetTransactionEnvironment().IsTrackedPlayer(player, true)) {
            transaction.AddAchievementCounter(Vesk::String("n_wonders"), Vesk::String(""), 1);
        }
        PlayerSession& live = GetPlayerSession();
        const bool tracked = live.IsTrackedPlayerLive(player);
        if (tracked) {
            // Unlike the counter above, these go directly to the live session and not through the
            // transaction.
            live.ChangeAchievementCounter(Vesk::String("first_wonder"), Vesk::String(""), 1);
            if (wonder->IsExpansionCard()) {
                live.ChangeAchievementCounter(Vesk::String("first_wonder_exp"), Vesk::String(""), 1);
            }
        }
        if (IdIs(wonder, CardKey::RED_CROSS)) {
            transaction.AddColonyCounts(0, (int)colonies.size());
        } else if (IdIs(wonder, CardKey::UNITED_NATIONS)) {
            // Written at once, not through the record: only the achievement reads it
            Env().SetUnitedNationsCulture(player, culture);
        } else if (IdIs(wonder, CardKey::MANHATTAN_PROJECT)) {
            transaction.AddManhattanCount(culture);
        }
        // The feats also need a game that counts (the unforced statistics test)
        if (tracked && GetTransactionEnvironment().IsTrackedPlayer(player, false)) {
            // The wonder being finished is not yet in completedWonders, hence the added one.
            live.ReportAchievement("feat_game_wonders", (int)completedWonders.size() + 1);
            struct Feat {
                const char* wonder;
                const char* feat;
            };
            for (const Feat& f : {Feat{CardIds::HOLLYWOOD, "feat_hollywood"}, Feat{CardIds::INTERNET, "feat_internet"},
                                  Feat{CardIds::FIRST_SPACE_FLIGHT, "feat_space_flight"},
                                  Feat{CardIds::FAST_FOOD_CHAINS, "feat_fast_food"},
                                  Feat{CardIds::EMPIRE_STATE, "feat_empire_state"}}) {
                // A wonder matches at most one row, and its feat is reported with the culture just
                // scored.
                if (IdIs(wonder, f.wonder)) live.ReportAchievement(f.feat, culture);
            }
            if (IdIs(wonder, CardKey::RED_CROSS)) {
                int othersUses = 0;
                for (int seat = 0; seat < Env().GetPlayerCount(); ++seat) {
                    const Player* p = Env().GetPlayerAt(seat);
                    const PlayerImage* o = p && p != player ? Env().GetImageOf(p) : nullptr;
                    // Adds up the stages that the other players built through RED_CROSS; seats
                    // without a player or an image are skipped.
                    if (o && o != this) othersUses += o->redCrossUses;
                }
                // Each stage not offset by another player's use counts 6. With 12 culture, 4
                // stages and 1 use by others the result is 12 + 6 * 3 = 30.
                live.ReportAchievement("feat_red_cross", culture + 6 * (wonder->GetWonderStageCount() - othersUses));
            }
        }
    }

    if (IdIs(wonder, CardKey::SUEZ) || IdIs(wonder, CardKey::UNITED_NATIONS)) {
        const bool suez = IdIs(wonder, CardKey::SUEZ);
        if (explain) Detail(transaction, suez ? "log-suez-decision" : "log-un-decision", GameTextArgs().P(player));
        // The question is recorded even without explain, because the player's decision is part of
        // the move; only the log line depends on explain.
        transaction.AddQuestion(nullptr, suez ? UnresolvedAction::Suez : UnresolvedAction::UnitedNations, -1);
        transaction.AddPhaseHeader(kEventsStep, false);
        return;
    }
    if (Rules() >= kRulesHangingGardensFood && IdIs(wonder, CardKey::HANGING_GARDENS_2)) {
        // The log shows the amount that AddFoodGain reports, not the number on the card.
        const int gained = AddFoodGain(transaction, wonder->GetFirstGenericEffect());
        if (explain) Detail(transaction, "log-event-gain-food-for", GameTextArgs().N(gained));
    }
}

}  // namespace Zov
