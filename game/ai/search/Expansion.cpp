// Giving a search node the moves of a civil turn. Move legality comes from
// the board model's own predicates; this file decides which legal moves are
// offered, in which order and with which arguments.
#include <algorithm>
#include <string>
#include <vector>

#include "game/rules/cards/CardKeys.h"
#include "game/ai/controller/Controller.h"
#include "game/ai/controller/OpponentHost.h"
#include "game/ai/controller/Profiler.h"
#include "game/ai/eval/CardLookups.h"
#include "game/ai/search/TreeNode.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/Transaction.h"

namespace Zov {
namespace AI {

namespace {

constexpr int kRowPositions = CardRowImage::kPositions;
// From this rules version on, a player with TOVARIK gets two ways to end the turn, 1 and 2,
// instead of the single 0.
constexpr int kRulesTovarikTwoChoices = 266;

// Action cards played as moves of their own, in the order they are offered
constexpr int kBoosterKinds[] = {ActionMineralDeposits, ActionBountifulHarvest, ActionRevolutionaryIdea,
                                 ActionWorkOfArt,       ActionEndowmentForTheArts, ActionMilitaryBuildUp,
                                 ActionPatriotism,      ActionCulturalHeritage,  ActionStockPile,
                                 ActionReserves};

// Decides how ExpandTurn treats a playable action card: a booster becomes a child of its own,
// while another kind is filed in m_heldActionCards for the generators to combine with their moves.
bool IsBoosterKind(int kind)
{
    return std::find(std::begin(kBoosterKinds), std::end(kBoosterKinds), kind) != std::end(kBoosterKinds);
}

// The keys of the identifiers and of their variants ("_2") that have one.
template <size_t N>
std::vector<CardKey> KeysWithVariants(const char* const (&ids)[N])
{
    std::vector<CardKey> keys;
    for (const char* id : ids) {
        // The base key goes in unchecked, so the list may hold None. HasExchangeableLeader
        // therefore searches it only for a leader that has a key.
        keys.push_back(KeyOfId(id));
        const CardKey variant = KeyOfId((std::string(id) + CardIds::kVariantSuffix).c_str());
        if (variant != CardKey::None) keys.push_back(variant);
    }
    return keys;
}

// Compares by identifier text, which also works for a leader whose key is None.
bool IsLeaderOrVariant(const PlayerImage& image, const char* id)
{
    if (image.HasLeader(id)) return true;
    Vesk::String variant(id);
    variant += CardIds::kVariantSuffix;
    return image.HasLeader(variant.CStr());
}

bool IsCard(const CardDefinition* card, const char* id) { return card && card->IdRef() == id; }

// Leader ages compare the card's age; a leader in play of a later age is not replaced
bool IsLaterLeaderInPlay(const PlayerImage& image, const CardDefinition* card)
{
    // Equal ages pass: a leader of age 2 in play blocks a card of age 1, but not another of age 2.
    return image.leader && card && image.leader->GetAge() > card->GetAge();
}

// Temporarily sets a flag of the image, restoring it on leaving the scope.
class FlagSwitch {
public:
    // The switch keeps a reference, so the flag must outlive it. Copying is deleted because a
    // second object would write the old value back once more, at a later time.
    FlagSwitch(bool& flag, bool value) : m_flag(flag), m_old(flag) { m_flag = value; }
    ~FlagSwitch() { m_flag = m_old; }
    FlagSwitch(const FlagSwitch&) = delete;
    FlagSwitch& operator=(const FlagSwitch&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// Looks up with find, so asking for a kind that is not held adds no entry to the map. The shared
// empty vector lets callers loop over the result without a test.
const std::vector<int>& HeldUnder(const std::map<int, std::vector<int>>& held, int kind)
{
    static const std::vector<int> none;
    auto it = held.find(kind);
    return it == held.end() ? none : it->second;
}

}  // namespace

// --- tests of the expansion ----------------------------------------------------------------

bool TreeNode::IsPartnerOutOfScience() const
{
    // Only a SCIENTIFIC_COOPERATION pact can hold development back here. Without one, or without
    // an image of the partner, the answer is false.
    const PlayerImage* image = GetActingImage();
    const Pact* pact = image ? image->FindPact(CardKey::SCIENTIFIC_COOPERATION) : nullptr;
    if (!pact) return false;
    const PlayerImage* partner = GetImageOf(pact->GetPartner(m_acting));
    return partner && partner->science < 1;
}

bool TreeNode::IsObsoleteTechnology(const CardDefinition* card) const
{
    const PlayerImage& I = *GetActingImage();
    if (!card) return false;
    // A government is judged solely against the one in play, and equal age already makes it
    // obsolete. The cards in hand are not consulted for it.
    if (card->IsGovernment()) return I.government && card->GetAge() <= I.government->GetAge();
    // The limit on age keeps age + 1 at 3 or below. A card of age 1 is obsolete once the slot of
    // age 2 for the same building kind is in play.
    if (card->IsBuildableTech() && card->GetAge() < 3) {
        const int area = card->GetBuildingKind();
        if (area >= 0 && area < kAreaCount && I.Slot(area, card->GetAge() + 1).inPlay) return true;
    }
    // A later card in hand makes this one obsolete too, provided it does the same job: the same
    // building kind for production, urban and unit technologies, the same type for special ones.
    // Two cards that merely share a category do not compete.
    for (const CivilHandEntryRef& entry : I.civilHand) {
        const CardDefinition* other = entry->card;
        if (!other || other == card || other->GetCategory() != card->GetCategory()) continue;
        if (other->GetAge() <= card->GetAge()) continue;
        switch (card->GetCategory()) {
        case CategoryProductionTech:
        case CategoryUrbanTech:
        case CategoryMilitaryUnitTech:
            if (other->GetBuildingKind() == card->GetBuildingKind()) return true;
            break;
        case CategorySpecialTech:
            if (other->GetSpecialTechType() == card->GetSpecialTechType()) return true;
            break;
        case CategoryGovernment:
            return true;
        default:
            break;
        }
    }
    return false;
}

// Picks between the exchange and the plain kinds of leader move, both when a leader is taken from
// the row and when it is played from the hand. It looks at the leader in play, not at the new
// card.
bool TreeNode::HasExchangeableLeader() const
{
    static const char* const kLeaders[] = {
        CardIds::BRENKOTH,         CardIds::ZUMELDO,           CardIds::SULKIRO,       CardIds::YOSTRAM_VELMORA,
        CardIds::TASMIRO_DA_JOLBREK, CardIds::ORMESTIL,        CardIds::OSPERIN_TRASKELL, CardIds::OLTRIS_KADVORN,
        CardIds::DEBRANIL_SELMARDO, CardIds::LODVAN_KORMAVEL_GROMPEL, CardIds::HESKU_VORLU, CardIds::OSMINDRA,
        CardIds::PRETOLIN,         CardIds::TOSELDA_GUNDRELL, CardIds::FORNAVEL,
    };
    // Built on the first call and kept, so later calls only search it.
    static const std::vector<CardKey> kLeaderKeys = KeysWithVariants(kLeaders);
    const PlayerImage& I = *GetActingImage();
    if (!I.leader) return false;
    const CardKey leader = I.leader->GetKey();
    if (leader != CardKey::None)
        return std::find(kLeaderKeys.begin(), kLeaderKeys.end(), leader) != kLeaderKeys.end();
    // A leader of no key is compared by text.
    for (const char* id : kLeaders) {
        if (IsLeaderOrVariant(I, id)) return true;
    }
    return false;
}

// Asks whether the card could be developed on the board as it stands, with the discount flag
// raised for the question if the leader's discount applies and the caller allows it. The flag is
// back to its old value before the partner's science is looked at. Callers asking about a
// revolution pass no discount.
bool TreeNode::CanDevelopNow(const CardDefinition* card, bool revolution, bool allowDiscount)
{
    PlayerImage& I = *GetActingImage();
    bool can;
    if (allowDiscount && I.CanUseLeaderLabDiscount(card)) {
        FlagSwitch discount(I.buildDiscount, true);
        can = I.CanDevelopTechnology(card, revolution, false, true);
    } else {
        can = I.CanDevelopTechnology(card, revolution, false, true);
    }
    return can && !IsPartnerOutOfScience();
}

bool TreeNode::IsDuplicateRowCard(int p) const
{
    const CardRowImage& row = *m_cardRow;
    const CardDefinition* card = row.GetCard(p);
    // Splits the first five positions by player count: s0 is 3 for two players and 1 for four. Of
    // equal cards there, a copy at s0 or above is preferred to one below it.
    const int s0 = 5 - GetOpponentHost().GetPlayerCount();
    if (p < s0) {
        for (int i = std::max(s0, 0); i <= 4; ++i) {
            if (row.GetCard(i) == card) return true;
        }
    }
    // With two players, position 4 is compared with position 3 alone, position 1 with 3, 4 and 0,
    // and position 7 with 0 to 6. Thus one copy of a card in the row stays without a duplicate
    // mark. Cards are compared by pointer, so the caller skips empty positions first.
    const int lo = (s0 <= p && p < 5) ? std::max(s0, 0) : 0;
    for (int i = lo; i < p; ++i) {
        if (row.GetCard(i) == card) return true;
    }
    return false;
}

// Reports the number of children to the controller, but only for a player who still has civil
// actions, so nodes that can do little else than end the turn are left out of the count.
void TreeNode::CountBranching()
{
    const PlayerImage* I = GetActingImage();
    if (I && I->GetCivilActions() > 0) m_controller->CountExpansion((int)m_children.size());
}

// --- the general expansion ---------------------------------------------------------------------

bool TreeNode::Expand() { return ExpandTurn(); }

// Fills the child list in a fixed order and returns false only when there is no acting image or a
// rebuild finds nothing to build. The steps depend on their order: row cards are tried with a
// payment that is undone, then the held action cards are sorted, and only then do the generators
// that combine them with moves run.
bool TreeNode::ExpandTurn()
{
    if (!GetActingImage()) return false;
    PlayerImage& I = *GetActingImage();
    OpponentHost& host = GetOpponentHost();
    const int kind = GetMoveKind();
    const int handSize = (int)I.civilHand.size();
    // The follow-ups below treat the last card in hand as the one just taken from the row.
    const CardDefinition* last = handSize > 0 ? I.civilHand[handSize - 1]->card : nullptr;

    // Follow-ups that replace the whole list
    if (kind == TAKE_AND_PLAY_TECH && last && last->IsTechnology()) {
        // The second argument of the take move is handed on as the held action card to play along
        // with the technology.
        AddDevelopMoves(last, handSize - 1, m_move->GetSecond());
        return true;
    }
    if ((kind == TAKE_AND_EXCHANGE_LEADER || kind == TAKE_AND_PLAY_LEADER) && last && last->IsLeader() &&
        I.CanPlayLeader(last)) {
        // If the leader cannot be played after all, the condition fails and the node gets the
        // general list instead.
        AddLeaderMoves(handSize - 1);
        return true;
    }
    if (kind == REBUILD) {
        // The rebuild move names the slot that was destroyed. Its building kind is left out below,
        // so the freed worker does not go straight back to the same work.
        const int excluded = m_move->GetFirst();
        if (I.CanPayResourceWithFood()) {
            AddBuildMoves(true, excluded, false);
            // Both ways of paying are offered: first with the trade route as it stands, then with
            // it switched off. The switch lasts to the end of this block.
            FlagSwitch off(I.tradeRouteAvailable, false);
            AddBuildMoves(false, excluded, false);
        } else {
            AddBuildMoves(false, excluded, false);
        }
        CountBranching();
        return !m_children.empty();
    }

    // The end of the turn, always first
    if (HasLeaderKey(I, CardKey::TOVARIK) && host.GetRulesVersion() >= kRulesTovarikTwoChoices) {
        AddEndTurnChild(1);
        AddEndTurnChild(2);
    } else {
        AddEndTurnChild(0);
    }

    // With neither civil nor military actions left, ending the turn is the only choice.
    if (I.GetCivilActions() <= 0 && I.militaryActions <= 0) return true;
    const bool oneLeader = I.HasStartSetting("oneLeader");

    // True, for instance, at the root in round 1, where depth 0 and round 1 add up to 1. Such
    // turns offer nothing but plain takes, and equal cards in the row are not merged.
    if (m_depth + host.GetRoundNumber() == 1 || I.substituteActive) {
        for (int p = 0; p < kRowPositions; ++p) {
            const CardDefinition* card = m_cardRow ? m_cardRow->GetCard(p) : nullptr;
            if (!card || !I.CanTakeCardAt(card, p)) continue;
            if (oneLeader && IsCard(card, CardIds::SULKIRO)) continue;
            AddPlainChild(TAKE_CARD, p);
        }
        return true;
    }

    ProfilerScope scope(ProfilerCategory::Expand);
    // Cards are taken from the row only at the root. Deeper nodes work with the hand they have.
    if (m_depth == 0) {
        for (int p = 0; p < kRowPositions; ++p) {
            const CardDefinition* card = m_cardRow ? m_cardRow->GetCard(p) : nullptr;
            if (!card || !I.CanTakeCardAt(card, p) || IsDuplicateRowCard(p)) continue;
            const int cost = I.GetCardTakingCost(card, p);
            const bool obsolete = card->IsTechnology() && IsObsoleteTechnology(card);
            // The discounted take needs one action less than the price: a card costing 2 is
            // offered here with a single action left, though the check below then ends its other
            // options.
            if (I.CanUseLeaderLabDiscount(card) && !obsolete && I.HasCivilActions(cost - 1)) {
                AddPlainChild(PRETOLIN_TAKE_CARD, p);
            }
            if (!I.HasCivilActions(cost)) continue;
            // The payment is tried on the node's own board and taken back
            Transaction payment;
            I.SpendCivilActions(payment, cost, false);
            ApplyTransaction(payment, false);
            // From here to the undo the acting image has the price deducted, so CanPlayLeader and
            // CanDevelopNow answer for the actions that remain after the take.
            PlayerImage& paid = *GetActingImage();
            if (HasLeaderKey(paid, CardKey::BRENKOTH) && card->IsTechnology()) {
                // BRENKOTH and HARVARD come before the sorting by category, so a card they apply
                // to gets this one move, even a technology that is obsolete.
                AddPlainChild(TAKE_TECH_BRENKOTH, p);
            } else if (HasWonderKey(paid, CardKey::HARVARD) && card->IsActionCard()) {
                AddPlainChild(TAKE_ACTION_CARD_HARVARD, p);
            } else if (!(oneLeader && (IsCard(card, CardIds::ZORVENIK_PELDRAMO) || IsCard(card, CardIds::SULKIRO)))) {
                // By category, the first that fits; a card that fits none is
                // taken for later
                if (card->IsTechnology() && !obsolete && CanDevelopNow(card, false, true)) {
                    // The child made here is followed up at the top of ExpandTurn, which offers
                    // the ways to develop the card. A technology that cannot be developed at once
                    // falls through to the plain take below, unless it is obsolete.
                    AddPlainChild(TAKE_AND_PLAY_TECH, p);
                } else if (card->IsLeader() && paid.CanPlayLeader(card) && !IsLaterLeaderInPlay(paid, card)) {
                    AddPlainChild(HasExchangeableLeader() ? TAKE_AND_EXCHANGE_LEADER : TAKE_AND_PLAY_LEADER, p);
                } else if (card->IsWonder()) {
                    // A wonder of age 3 that would score nothing is not offered at all, since this
                    // branch has already claimed it and the plain take is not reached.
                    if (!(card->GetAge() == 3 && paid.ScoreCompletedWonder(nullptr, card, false) <= 0)) {
                        AddPlainChild(TAKE_WONDER, p);
                    }
                } else if (!obsolete && !(card->IsActionCard() && host.IsFinalRound())) {
                    // Obsolete technologies are left in the row, and so are action cards in the
                    // final round.
                    AddPlainChild(TAKE_CARD, p);
                }
            }
            // Must run for each card that was paid for, or the next position would be judged with
            // too few actions. That is why no branch above leaves the loop early.
            ApplyTransaction(payment, true);
        }
    }

    PlayerImage& J = *GetActingImage();
    // Has to come before the generators, which read m_heldActionCards. The stored values are hand
    // positions, so they hold only as long as the hand is unchanged. ActionReserves gives two
    // children, one for each of its choices.
    for (int h = 0; h < (int)J.civilHand.size(); ++h) {
        const CardDefinition* card = J.civilHand[h]->card;
        if (!card || !card->IsActionCard() || !J.CanPlayActionCard(card, h, false)) continue;
        const int actionKind = card->GetActionKind();
        if (!IsBoosterKind(actionKind)) {
            m_heldActionCards[actionKind].push_back(h);
        } else if (actionKind == ActionReserves) {
            AddPlainChild(PLAY_BOOSTER_CARD, 1, h);
            AddPlainChild(PLAY_BOOSTER_CARD, 2, h);
        } else {
            AddPlainChild(PLAY_BOOSTER_CARD, 0, h);
        }
    }

    for (int h = 0; h < (int)J.civilHand.size(); ++h) {
        const CardDefinition* card = J.civilHand[h]->card;
        if (!card) continue;
        if (card->IsTechnology() && !IsObsoleteTechnology(card) && CanDevelopNow(card, false, true)) {
            const std::vector<int>& held = HeldUnder(m_heldActionCards, ActionBreakthrough);
            for (int k : held) AddDevelopMoves(card, h, k);
            // Holding a breakthrough card replaces the play without one, except under UMBREVA: two
            // such cards give two calls, or three with that leader.
            if (held.empty() || HasLeaderKey(J, CardKey::UMBREVA)) AddDevelopMoves(card, h, -1);
        }
        if (card->IsLeader() && J.CanPlayLeader(card) && !IsLaterLeaderInPlay(J, card)) AddLeaderMoves(h);
        // A government may be offered twice, as an ordinary technology above and as a revolution
        // here, because the two are checked separately.
        if (card->IsGovernment() && CanDevelopNow(card, true, false)) {
            AddPlainChild(DO_REVOLUTION, h);
            if (HasLeaderKey(J, CardKey::PENDRIK_WOLTRIM) && J.CanPayResources(1, nullptr)) {
                AddPlainChild(WOLTRIM_DO_REVOLUTION, h);
            }
        }
    }

    AddBuildingTypeMoves();

    if (J.HasCivilActions(1)) {
        for (int seat = 0; seat < kMaxSeats; ++seat) {
            const PlayerImage* other = GetImage(seat);
            // Skips empty seats and the player's own board, so only a RED_CROSS under construction
            // elsewhere counts. The price of one stage is paid in food.
            if (!other || other == &J || !IsCard(other->unfinishedWonder, CardIds::RED_CROSS)) continue;
            if (!J.redCrossUsed && J.CanPayFood(other->GetWonderStagesCost(1))) {
                AddPlainChild(BUILD_OPPONENTS_WONDER, seat);
            }
        }
    }
    if (J.CanUseOceanLiner()) AddPlainChild(RAISE_POPULATION_LINER, 0);
    if (HasLeaderKey(J, CardKey::DERVANT_HALSTREN) && J.halstrenOption == 0) {
        AddPlainChild(USE_HALSTREN, 0);
        AddPlainChild(USE_HALSTREN, 1);
    }
    // Tearing down is considered only when the population cannot grow. With happiness 2, one free
    // worker and 4 required, the player is unhappy and gets DESTROY. If content but without free
    // workers, the player gets REBUILD, whose child must then choose something to build.
    if (!J.CanIncreasePopulation(false)) {
        const bool unhappy = J.happiness + J.freeWorkers < J.GetRequiredHappiness();
        if (unhappy || J.freeWorkers == 0) {
            for (int s = 0; s < kSlotCount; ++s) {
                const TechSlot& slot = J.techSlots[s];
                if (!slot.inPlay || !slot.card || slot.aiMark) continue;
                if (!J.CanDestroy(slot.card) || J.HasLowerWorkedSlot(slot.card)) continue;
                AddPlainChild(unhappy ? DESTROY : REBUILD, s);
            }
        }
    }
    if (!J.tacticPlayed) {
        // The strength of the present tactic is the bar: only a strictly stronger one becomes a
        // move. Playing from the hand takes one military action, adopting a common tactic two.
        const int current = J.GetTacticStrength(2, false);
        if (J.militaryActions >= 1) {
            for (int m = 0; m < (int)J.militaryHand.size(); ++m) {
                const MilitaryCardDefinition* tactic = J.militaryHand[m].card;
                if (tactic && tactic->IsTactic() && J.GetTacticStrengthOf(tactic, 0, 2, false) > current) {
                    AddPlainChild(PLAY_TACTIC, m);
                }
            }
        }
        const PlayerImageEnvironment& env = GetImageEnvironment();
        for (int i = 0; i < env.GetCommonTacticCount(); ++i) {
            bool improved = false;
            const MilitaryCardDefinition* tactic = env.GetCommonTactic(i, &improved);
            if (!tactic || J.militaryActions < 2) continue;
            // The tactic already in use is worth adopting again only in its improved form, which
            // the second argument marks with 1 instead of -1.
            if (tactic == J.tactic && !improved) continue;
            if (J.GetTacticStrengthOf(tactic, improved ? 1 : 0, 2, false) > current) {
                AddPlainChild(ADOPT_TACTIC, i, improved ? 1 : -1);
            }
        }
    }
    if (J.CanUseLouvre()) AddPlainChild(SPEND_LOUVRE_TOKEN, 0);
    CountBranching();
    return true;
}

// Runs the generators according to which goods can stand in for each other. Where a substitution
// is possible, the moves it affects are generated twice, with the flag set and then with the trade
// route off and the flag clear, so the search can compare both payments. In the second case only
// unit builds by VELMORA and population growth are doubled.
void TreeNode::AddBuildingTypeMoves()
{
    PlayerImage& I = *GetActingImage();
    if (I.CanPayResourceWithFood()) {
        AddPopulationMoves(false);
        AddVelmoraBuildMoves(true);
        AddBuildMoves(true, -1, false);
        AddUpgradeMoves(true, false);
        AddWonderMoves(true);
        FlagSwitch off(I.tradeRouteAvailable, false);
        AddVelmoraBuildMoves(false);
        AddBuildMoves(false, -1, false);
        AddUpgradeMoves(false, false);
        AddWonderMoves(false);
    } else if (I.CanPayFoodWithResource()) {
        AddBuildMoves(false, -1, false);
        AddUpgradeMoves(false, false);
        AddWonderMoves(false);
        AddVelmoraBuildMoves(true);
        AddPopulationMoves(true);
        FlagSwitch off(I.tradeRouteAvailable, false);
        AddVelmoraBuildMoves(false);
        AddPopulationMoves(false);
    } else {
        AddPopulationMoves(false);
        AddVelmoraBuildMoves(false);
        AddBuildMoves(false, -1, false);
        AddUpgradeMoves(false, false);
        AddWonderMoves(false);
    }
}

// --- generators --------------------------------------------------------------------------------

void TreeNode::AddDevelopMoves(const CardDefinition* card, int handIndex, int heldCard)
{
    PlayerImage& I = *GetActingImage();
    // The discounted play has its own condition and is offered even when the normal one fails. A
    // heldCard of -1 means that no action card goes with the move.
    if (I.CanUseLeaderLabDiscount(card)) AddPlainChild(PRETOLIN_PLAY_TECH, handIndex, heldCard);
    if (I.CanDevelopTechnology(card, false, false, true) && !IsPartnerOutOfScience()) {
        AddPlainChild(PLAY_TECH, handIndex, heldCard);
        if (HasLeaderKey(I, CardKey::PENDRIK_WOLTRIM) && I.CanPayResources(1, nullptr)) {
            AddPlainChild(WOLTRIM_PLAY_TECH, handIndex, heldCard);
        }
    }
}

void TreeNode::AddLeaderMoves(int handIndex)
{
    const PlayerImage& I = *GetActingImage();
    const int kind = HasExchangeableLeader() ? EXCHANGE_LEADER : PLAY_LEADER;
    AddPlainChild(kind, handIndex);
    if (HasLeaderKey(I, CardKey::SULKIRO)) {
        // SULKIRO in play adds a child for each completed wonder to the plain one: with two
        // wonders there are three children.
        for (int w = 0; w < (int)I.completedWonders.size(); ++w) AddPlainChild(kind, handIndex, w);
    }
}

// Offers a build for each suitable slot, alone and with each held action card that fits, and then
// calls itself once more for the builds at PRETOLIN's discount. The second call passes discount as
// true, which ends the recursion.
void TreeNode::AddBuildMoves(bool flag, int excludedSlot, bool discount)
{
    PlayerImage& I = *GetActingImage();
    const int kind = discount ? PRETOLIN_BUILD : BUILD;
    // An excludedSlot of -1 leaves nothing out.
    const CardDefinition* excluded = excludedSlot >= 0 && excludedSlot < kSlotCount ? I.techSlots[excludedSlot].card
                                                                                     : nullptr;
    {
        // Without a discount the flag is set to the value it already has. The surrounding block
        // restores it before the discounted pass begins.
        FlagSwitch discountSwitch(I.buildDiscount, discount ? true : I.buildDiscount);
        for (int s = 0; s < kSlotCount; ++s) {
            const TechSlot& slot = I.techSlots[s];
            const CardDefinition* card = slot.card;
            if (!slot.inPlay || !card) continue;
            // Leaves out the whole building kind at any age, not just the one slot.
            if (excluded && card->GetCategory() == excluded->GetCategory() &&
                card->GetBuildingKind() == excluded->GetBuildingKind()) {
                continue;
            }
            if (discount && !I.CanUseLeaderLabDiscount(card)) continue;
            if (I.CanBuild(card, false)) AddPlainChild(kind, s, -1, flag);
            std::vector<int> kinds;
            if (card->IsProductionTech()) kinds = {ActionRichLand};
            if (card->IsUrbanTech()) kinds = {ActionIdealBuildingSite, ActionUrbanGrowth};
            for (int actionKind : kinds) {
                for (int held : HeldUnder(m_heldActionCards, actionKind)) {
                    if (I.CanBuildWith(card, I.GetCivilHandCard(held), false)) AddPlainChild(kind, s, held, flag);
                }
            }
        }
    }
    if (!discount && HasLeaderKey(I, CardKey::PRETOLIN) && !I.pretolinDiscountUsed) AddBuildMoves(flag, excludedSlot, true);
}

void TreeNode::AddVelmoraBuildMoves(bool flag)
{
    const PlayerImage& I = *GetActingImage();
    if (!HasLeaderKey(I, CardKey::YOSTRAM_VELMORA)) return;
    for (int s = 0; s < kSlotCount; ++s) {
        const TechSlot& slot = I.techSlots[s];
        if (!slot.inPlay || !slot.card || !slot.card->IsMilitaryUnitTech()) continue;
        // Limited to military units. The flag goes into the check as well as into the move, so the
        // two calls from AddBuildingTypeMoves can give different lists.
        if (I.CanUseVelmoraOn(slot.card, false, flag)) AddPlainChild(VELMORA_BUILD, s, -1, flag);
    }
}

// Pairs each target slot with the slots of lower age in the same area, then repeats the work at
// PRETOLIN's discount in the way of AddBuildMoves.
void TreeNode::AddUpgradeMoves(bool flag, bool discount)
{
    PlayerImage& I = *GetActingImage();
    const int kind = discount ? PRETOLIN_UPGRADE : UPGRADE;
    {
        FlagSwitch discountSwitch(I.buildDiscount, discount ? true : I.buildDiscount);
        for (int s = 0; s < kSlotCount; ++s) {
            const TechSlot& slot = I.techSlots[s];
            const CardDefinition* target = slot.card;
            if (!slot.inPlay || !target) continue;
            if (discount && !I.CanUseLeaderLabDiscount(target)) continue;
            if (!I.CanUpgradeTo(target, true)) continue;
            const int area = target->GetBuildingKind();
            std::vector<int> kinds;
            for (int actionKind : {ActionEfficientUpgrade, ActionRichLand, ActionUrbanGrowth})
                if (ActionSuitsUpgrade(target, actionKind)) kinds.push_back(actionKind);
            // Ages may be skipped: a target of age 2 can be reached from age 0 as well as from age
            // 1.
            for (int age = 0; age < target->GetAge() && age < 3; ++age) {
                const TechSlot& from = I.Slot(area, age);
                if (!from.inPlay || !from.card || from.aiMark) continue;
                // Packs source age and target slot into one argument. Age 2 and slot 7 give 23,
                // from which 23 % 3 = 2 and 23 / 3 = 7 bring both back. This works because the
                // source age stays below 3.
                const int code = age + 3 * s;
                if (I.CanUpgrade(from.card, target, false)) AddPlainChild(kind, code, -1, flag);
                for (int actionKind : kinds) {
                    for (int held : HeldUnder(m_heldActionCards, actionKind)) {
                        if (I.CanUpgradeWith(from.card, target, I.GetCivilHandCard(held), false)) {
                            AddPlainChild(kind, code, held, flag);
                        }
                    }
                }
            }
        }
    }
    if (!discount && HasLeaderKey(I, CardKey::PRETOLIN) && !I.pretolinDiscountUsed) AddUpgradeMoves(flag, true);
}

void TreeNode::AddWonderMoves(bool flag)
{
    const PlayerImage& I = *GetActingImage();
    if (!I.unfinishedWonder || !I.CanBuildWonderStage(nullptr, true)) return;
    const CardDefinition* wonder = I.unfinishedWonder;
    const bool lastStage = I.GetWonderStagesLeft() == 1;
    // STONEHENGE gets the separate kind at any stage, COLOSSEUM and ACROPOLIS only when a single
    // stage is left.
    const bool first = IsCard(wonder, CardIds::STONEHENGE) ||
                       ((IsCard(wonder, CardIds::COLOSSEUM) || IsCard(wonder, CardIds::ACROPOLIS)) && lastStage);
    const int kind = first ? BUILD_WONDER_FIRST : BUILD_WONDER;
    const int most = I.GetBuildableWonderStages(false);
    for (int n = 1; n <= most; ++n) {
        // Each number of stages is a move of its own, so with three buildable stages the search
        // may stop after one or two.
        if (I.CanBuildWonderStages(n, false)) AddPlainChild(kind, n, -1, flag);
    }
    for (int held : HeldUnder(m_heldActionCards, ActionEngineeringGenius)) {
        // An engineering card builds exactly one stage, whatever the number possible without it.
        if (I.CanBuildWonderStage(I.GetCivilHandCard(held), false)) AddPlainChild(kind, 1, held, flag);
    }
}

void TreeNode::AddPopulationMoves(bool flag)
{
    const PlayerImage& I = *GetActingImage();
    // This test also guards the moves with held cards, so ActionFrugality cannot make growth
    // possible where the plain check refuses it.
    if (!I.CanIncreasePopulation(false)) return;
    AddPlainChild(RAISE_POPULATION, 0, -1, flag);
    for (int held : HeldUnder(m_heldActionCards, ActionFrugality)) AddPlainChild(RAISE_POPULATION, 0, held, flag);
}

}  // namespace AI
}  // namespace Zov
