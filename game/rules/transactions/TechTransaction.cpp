// Developing a technology from the civil hand: civil actions and science are
// paid and the card goes into play, superseding the government or the special
// technology of its type. The same move carries out a revolution, a peaceful
// change of government, a breakthrough card and PRETOLIN's free development.
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/player/Player.h"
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

// Builds one development as an ordered list of steps on the transaction: payment in actions and
// science, the breakthrough card if there is one, the swap of cards in play, then pact and leader
// effects. The image is read throughout as it stood before the move, so new totals in the traces
// are computed from the old card and the new one. The checks come first and use a temporary
// discount flag, which is cleared before any cost is taken. The explain flag governs log lines,
// traces, player flags and achievement counters.
constexpr int kRulesSpecialTechDiscarded = 244;  // a lower special technology only leaves the hand
// From this version the COLOSSEUM discount is reported as the technology's age instead of a flat
// 1, and its culture is added at the end of the move.
constexpr int kRulesColosseumByAge = 286;

// A missing card counts as 0 here and in the function below, so differences between new and
// superseded cards work when nothing is superseded.
int CivilOf(const CardDefinition* card) { return card ? card->GetCivilActions() : 0; }
int MilitaryOf(const CardDefinition* card) { return card ? card->GetMilitaryActions() : 0; }

}  // namespace

// A failed check is reported, but the build stops early just for a missing technology or an action
// card that its index does not name. At that point the transaction has received no step.
Transaction& PlayerImage::TechPlayingTransaction(Transaction& transaction, const CardDefinition* technology,
                                                 bool revolution, const CardDefinition* actionCard,
                                                 int actionCardIndex, bool useLeaderAbility, bool explain)
{
    TransactionEnvironment& session = GetTransactionEnvironment();
    const int rules = Rules();

    // 1. Checks; PRETOLIN's ability counts in the legality and cost queries
    if (useLeaderAbility) buildDiscount = true;
    session.SoftAssert(!actionCard || actionCard->IsActionKind(ActionBreakthrough),
                       Vesk::String("TechPlayingTransaction - only breakthrough can be used as action card"));
    bool inHand = false;
    if (technology) {
        // The match is by card id, not by pointer, so any hand entry with the same id will do.
        for (const CivilHandEntryRef& entry : civilHand) {
            if (entry->card && entry->card->IdRef() == technology->IdRef()) inHand = true;
        }
    }
    session.SoftAssert(inHand, Vesk::String("TechPlayingTransaction - tech card does not exist or not in hand"));
    // Kept in a variable because it serves twice: for the report and for the early return below.
    // It matters just when an action card is given.
    const bool indexNamesCard = GetCivilHandCard(actionCardIndex) == actionCard;
    session.SoftAssert(!actionCard || indexNamesCard,
                       Vesk::String("TechPlayingTransaction - action card index inconsistency"));
    session.SoftAssert(technology && CanDevelopTechnology(technology, revolution, false, false),
                       Vesk::String("TechPlayingTransaction - performing action that should not be possible"));
    // Cleared before the early return, so that the flag cannot leak into later queries on this
    // image. The science cost below is therefore asked for without it, and the ability's discount
    // is taken off by hand there.
    buildDiscount = false;
    // The card and the index arrive in an event: nothing is built from a
    // missing card or an index that holds another card
    if (!technology || (actionCard && !indexNamesCard)) return transaction;

    const bool selmardo = IsLeaderDebranilSelmardo();
    const Vesk::String leaderName = Name(leader);
    const int techValue = TraceValue(technology);
    const int actionValue = TraceValue(actionCard);

    // 2-3. Actions, with the mark-up read before the payment
    Vesk::String markup;
    Vesk::String suffix("");
    // This leader pays for a revolution with military actions. The icons show the whole allowance,
    // used actions included, while the step spends what GetMilitaryActionsForCards reports.
    if (revolution && selmardo) {
        FormatActionCost(markup, 0, militaryActions + usedMilitaryActions);
        transaction.AddUseMilitaryActions(GetMilitaryActionsForCards());
    } else if (revolution) {
        // A revolution costs the whole civil allowance: 4 unused and 0 used make 4.
        const int all = civilActions + usedCivilActions;
        FormatActionCost(markup, all, 0);
        SpendCivilActions(transaction, all, explain);
    } else {
        // The leader's ability makes the civil action free, and its use is recorded in the
        // transaction.
        const int payment = useLeaderAbility ? 0 : 1;
        if (useLeaderAbility) transaction.AddPretolinDiscountUsed();
        FormatCivilActionCost(markup, payment);
        SpendCivilActions(transaction, payment, explain);
    }
    if (explain) {
        if (revolution) {
            // The suffix picks the log text, as in log-a-develop-revolution. Revolution is tested
            // first, so a government gets the peaceful text just when it is not one; other
            // technologies keep the bare key.
            suffix = Vesk::String("-revolution");
        } else if (technology->IsGovernment()) {
            suffix = Vesk::String("-peaceful");
        }
    }

    // 4. The card it supersedes
    const CardDefinition* superseded = nullptr;
    // Special technologies replace the one in the slot of their type, governments the current
    // government. For other cards superseded stays null. The range test guards the array against a
    // type outside its slots.
    if (technology->IsSpecialTech()) {
        const int type = technology->GetSpecialTechType();
        if (type >= 0 && type < kSpecialTechCount) superseded = specialTechs[type];
    } else if (technology->IsGovernment()) {
        superseded = government;
    }

    // 5. Science; the military pool pays unit technologies first
    int cost = GetScienceCost(technology, revolution);
    // The discount never pushes the cost below zero.
    if (useLeaderAbility && cost > 0) cost -= 1;
    // The log shows the price before the military pool is applied, since cost shrinks below.
    const int shownCost = cost;
    int militaryScienceUsed = 0;
    if (technology->IsMilitaryUnitTech()) {
        // With a cost of 5 and 3 in the pool, the pool pays 3 and ordinary science the remaining
        // 2. A pool of 8 would give 5 and leave ordinary science untouched.
        militaryScienceUsed = std::min(cost, extraMilitaryScience);
        if (militaryScienceUsed > 0) {
            transaction.AddExtraMilitaryScience(-militaryScienceUsed);
            cost -= militaryScienceUsed;
        }
    }
    transaction.AddScience(-cost);

    // 6. PRETOLIN's culture
    int leaderCulture = 0;
    if (useLeaderAbility && rules >= kRulesPretolinCulture) {
        leaderCulture = leader ? leader->GetGenericEffect(2) : 0;
        transaction.AddCulture(leaderCulture);
    }

    // 7. Main line, breakthrough card
    if (actionCard) {
        // The return is a step of its own after the full payment: a cost of 4 with 2 returned is a
        // net loss of 2. SILK_ROAD adds 1 to the card's own value.
        const int returned = actionCard->GetFirstGenericEffect() + (CanUseSilkRoad() ? 1 : 0);
        transaction.AddScience(returned);
        if (explain) {
            transaction.AddLine(markup +
                                FormatGameText("log-a-action", GameTextArgs().P(player).S(Name(actionCard))));
            const Vesk::String key = Vesk::String("log-ada-breakthrough") + suffix;
            Detail(transaction, key.CStr(), GameTextArgs().P(player).N(shownCost).N(returned).S(Name(technology)));
            if (useLeaderAbility) {
                Detail(transaction, "log-use-pretolin", GameTextArgs().P(player).S(leaderName));
                if (leaderCulture > 0) {
                    Detail(transaction, "log-ad-pretolin", GameTextArgs().P(player).N(leaderCulture).S(leaderName));
                }
                transaction.AddTrace("PRELU_DEV", {techValue, actionValue});
                transaction.AddPlayerFlag(Vesk::String("pretolinCult"));
            }
        }
        // This has to stay ahead of the technology's own card steps, because the index correction
        // below counts on the breakthrough having left the hand.
        PlayActionCardOfMove(*this, transaction, actionCard, actionCardIndex, explain, -1);
    } else if (explain) {
        if (useLeaderAbility) {
            transaction.AddLine(markup + FormatGameText("log-a-develop-prelu", GameTextArgs()
                                                                                    .P(player)
                                                                                    .N(shownCost)
                                                                                    .S(Name(technology))
                                                                                    .S(leaderName)));
            if (leaderCulture > 0) {
                Detail(transaction, "log-ad-pretolin", GameTextArgs().P(player).N(leaderCulture).S(leaderName));
            }
            transaction.AddTrace("PRELU_DEV", {techValue, 0});
            transaction.AddPlayerFlag(Vesk::String("pretolinCult"));
        } else {
            const Vesk::String key = Vesk::String("log-a-develop") + suffix;
            transaction.AddLine(
                markup + FormatGameText(key.CStr(), GameTextArgs().P(player).N(shownCost).S(Name(technology))));
        }
    }

    // 8. The card: a special technology below the one in play only leaves the hand
    if (rules >= kRulesSpecialTechDiscarded && technology->IsSpecialTech() && superseded &&
        superseded->GetAge() > technology->GetAge()) {
        // The breakthrough left the hand before it: a card after it moved one place down.
        int index = FindCivilHandIndex(technology);
        // With the breakthrough at 1 and the technology at 3, the technology is at 2 by now. A
        // breakthrough at 5 would not move it.
        if (actionCard && actionCardIndex >= 0 && actionCardIndex < index) --index;
        transaction.AddDiscardCivilHandCard(technology, index);
    } else {
        // The old card leaves play before the new one enters. The swap effects then get both
        // cards, and the old one may be null.
        if (superseded) transaction.AddDiscardCardInPlay(superseded);
        transaction.AddPlayCardFromHand(technology);
        AddCardSwapEffects(transaction, technology, superseded, revolution, explain);
    }
    transaction.AddSpecialTechCount();
    AddKidnappingBonus(transaction, technology, explain);

    // 9. Traces, flags, counters, achievements
    if (explain) {
        if (revolution) {
            if (selmardo) {
                transaction.AddPlayerFlag(Vesk::String("nurvRevolution"));
                transaction.AddTrace("A_REV", {techValue, actionValue, 0,
                                               militaryActions + usedMilitaryActions - MilitaryOf(superseded) +
                                                   MilitaryOf(technology)});
            } else {
                // The third value is the new civil total: an allowance of 4 with a government
                // worth 4 replaced by one worth 5 gives 5. The military revolution above fills the
                // fourth value in the same way.
                transaction.AddTrace("A_REV", {techValue, actionValue,
                                               civilActions + usedCivilActions - CivilOf(superseded) +
                                                   CivilOf(technology),
                                               0});
            }
        } else {
            transaction.AddTrace("A_DEV", {techValue, actionValue});
            if (technology->IsSpecialTech() && technology->GetSpecialTechType() == SpecialColonization &&
                technology->GetAge() == 1) {
                transaction.AddPlayerFlag(Vesk::String("navalPower"));
            }
        }
        if (technology->IsGovernment()) {
            // The image's player is the owning Zov::Player in a running game
            if (player && player->HasFlag(technology->GetId())) {
                // The first development leaves the government's id as a flag on the player, so a
                // later one of the same government finds it and sets doubleGov instead.
                transaction.AddPlayerFlag(Vesk::String("doubleGov"));
            } else {
                transaction.AddPlayerFlag(technology->GetId());
            }
        }
        if (session.IsTrackedPlayer(player, true)) {
            transaction.AddAchievementCounter(Vesk::String("n_techs"), Vesk::String(""), 1);
        }
        PlayerSession& live = GetPlayerSession();
        if (technology->IsGovernment() && live.IsTrackedPlayerLive(player)) {
            // This counter changes at once, while the move is being built, and not as a step of
            // the transaction. Each build with explain for a live tracked player therefore counts.
            live.ChangeAchievementCounter(
                Vesk::String(revolution ? "first_government_revolution" : "first_government_peaceful"),
                Vesk::String(""), 1);
        }

        // 10. The discounts inside the science cost
        if ((HasLeader(CardKey::LODVAN_KORMAVEL_GROMPEL) || HasLeader(CardKey::LODVAN_KORMAVEL_GROMPEL_2)) &&
            technology->GetBuildingKind() == BuildingTheater) {
            // From here to the end of the block the code explains parts of the price and adds no
            // science steps. A discount changed in the cost query needs its line here changed too.
            Detail(transaction, "log-ad-leader-science", GameTextArgs().P(player).N(2).S(leaderName));
            transaction.AddTrace("GROMPEL_SCI");
        }
        if (CanUseTraskellPairing(technology)) {
            Detail(transaction, "log-ad-leader-science",
                   GameTextArgs().P(player).N(leader ? leader->GetGenericEffect(1) : 0).S(leaderName));
            transaction.AddTrace("TRASO_SCI", {techValue});
        }
        const int bresko = GetBreskoDiscount(technology);
        if (bresko > 0) {
            Detail(transaction, "log-ad-leader-science", GameTextArgs().P(player).N(bresko).S(leaderName));
            transaction.AddTrace("BRESKO_SCI", {bresko, techValue});
        }
        // The ACROPOLIS discount is reported for a peaceful change alone, not for a revolution.
        if (technology->IsGovernment() && !revolution) {
            const int acropolis = GetAcropolisGovernmentDiscount();
            if (acropolis > 0) {
                Detail(transaction, "log-ada-acropolis-discount",
                       GameTextArgs().N(acropolis).S(DatabaseName(CardIds::ACROPOLIS)));
                transaction.AddTrace("ACR_SCI", {techValue, acropolis});
            }
        }
        if (IsColosseumCard(technology)) {
            // A technology of age 3 shows 3 from version 286 on and 1 before it.
            const int value = rules >= kRulesColosseumByAge ? technology->GetAge() : 1;
            Detail(transaction, "log-ada-colosseum-discount",
                   GameTextArgs().N(value).S(DatabaseName(CardIds::COLOSSEUM)));
            transaction.AddTrace("CLSSM_SCI", {techValue, value});
        }
        // This point is already part of the science returned by the breakthrough, so it is just
        // named here.
        if (actionCard && CanUseSilkRoad()) {
            Detail(transaction, "log-ada-silk-effect", GameTextArgs().S(DatabaseName(CardIds::SILK_ROAD)));
        }
        const int serravin = GetSerravinDiscount(technology);
        if (serravin > 0) {
            Detail(transaction, "log-ad-less-sci-leader", GameTextArgs().P(player).N(serravin).S(leaderName));
            transaction.AddTrace("SERNU_SCI", {techValue, serravin});
        }
    }

    // 11. The partner of a scientific cooperation pays one science
    if (const Pact* pact = FindPact(CardKey::SCIENTIFIC_COOPERATION)) {
        Player* partner = pact->GetPartner(player);
        // The two switches enclose the partner's payment. Without the switch back, the leader
        // rewards below would go to the partner.
        transaction.AddSwitchPlayer(partner);
        transaction.AddScience(-1);
        transaction.AddSwitchBack();
        if (explain) {
            Detail(transaction, "log-ad-scientific-pact",
                   GameTextArgs().P(player).P(partner).S(pact->card ? pact->card->GetColoredName() : Vesk::String("")));
            transaction.AddTrace("PC_SCICOOP", {2, 2});
            transaction.AddTrace("PC_SCICOOP", {-1, -1}, partner);
        }
    }

    // 12. Pools and the actions a revolution brings
    if (explain) {
        if (militaryScienceUsed > 0) {
            Detail(transaction, "log-ad-extra-military-science", GameTextArgs().P(player).N(militaryScienceUsed));
        }
        if (revolution) {
            if (selmardo) {
                // The log names a gain just when the new government gives more actions than the
                // old one; an equal or smaller number is passed over in silence.
                const int gained = MilitaryOf(technology) - MilitaryOf(superseded);
                if (gained > 0) {
                    Detail(transaction, "log-ad-revolution-mil-actions", GameTextArgs().P(player).N(gained));
                }
            } else {
                const int gained = CivilOf(technology) - CivilOf(superseded);
                if (gained > 0) {
                    Detail(transaction, "log-ad-revolution-civ-actions", GameTextArgs().P(player).N(gained));
                }
            }
        }
    }

    // 13. Leader rewards
    if (selmardo && revolution) {
        // Both conditions are needed: the same leader gets no culture here for an ordinary
        // development or a peaceful change.
        transaction.AddCulture(3);
        if (explain) {
            Detail(transaction, "log-ad-selmardo", GameTextArgs().P(player).S(leaderName));
            transaction.AddTrace(
                "SELMU_USED",
                {techValue,
                 militaryActions + usedMilitaryActions + MilitaryOf(technology) - MilitaryOf(superseded),
                 civilActions + usedCivilActions + CivilOf(technology) - CivilOf(superseded)});
        }
    }
    // This reward and the two after it apply to each kind of development; the traces tell a
    // revolution apart by a 1 in the second value.
    if (IsLeaderTasmiroDaJolbrek()) {
        AddResourceGain(transaction, 1);
        if (explain) {
            Detail(transaction, "log-ad-tasmiro", GameTextArgs().P(player).S(leaderName));
            transaction.AddTrace("TASMO_RES", {techValue, revolution ? 1 : 0});
        }
    }
    if (IsLeaderOltrisKadvorn()) {
        // A negative use hands an action back. After an ordinary development that cost 1, the net
        // cost is 0; after a revolution, one action is left to spend.
        transaction.AddUseCivilActions(-1);
        if (explain) {
            Detail(transaction, "log-ad-kadvorn", GameTextArgs().P(player).S(leaderName));
            transaction.AddTrace("KADVORN_CA", {techValue, revolution ? 1 : 0});
        }
    }
    if (IsLeaderDovrinPaskuven()) {
        transaction.AddCulture(3);
        if (explain) {
            Detail(transaction, "log-ad-paskuven", GameTextArgs().P(player).S(leaderName));
            transaction.AddTrace("PASVU_CULT", {techValue, revolution ? 1 : 0});
        }
    }

    // 14. COLOSSEUM's culture for the infantry and cavalry it discounted
    if (rules >= kRulesColosseumByAge && IsColosseumCard(technology)) {
        // Bound to the same rules version as the discount by age, so older games get neither.
        AddColosseumCulture(transaction, technology, explain);
    }
    return transaction;
}

}  // namespace Zov
