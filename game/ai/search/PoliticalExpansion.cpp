// Giving a search node its political options, and the choices of the
// special decisions' nodes (the outcomes of an aggression, military discards,
// the spoils of a war over technology, the sacrifices for a colony).
#include <algorithm>

#include "game/ai/controller/Controller.h"
#include "game/ai/controller/OpponentHost.h"
#include "game/ai/controller/Profiler.h"
#include "game/ai/eval/CardLookups.h"
#include "game/ai/eval/MilitaryExpectations.h"
#include "game/ai/search/SearchEvaluation.h"
#include "game/ai/search/TreeNode.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"

namespace Zov {
namespace AI {

// --- political options -------------------------------------------------------------------------

void TreeNode::AddPoliticalMoves()
{
    // The hand is walked first, each card adding the moves its type allows, then come moves that
    // need no card. Hand cards are named in the moves by index m, so the index holds only for this
    // node's hand.
    ProfilerScope scope(ProfilerCategory::Expand);
    if (!GetActingImage()) return;
    PlayerImage& I = *GetActingImage();
    OpponentHost& host = GetOpponentHost();
    // Opponents are compared on two boards: the node's own, as the search has changed it, and the
    // live one of the running game. Seats lacking either board are skipped below.
    const PlayerImage* actingLive = m_acting->GetImage();

    for (int m = 0; m < (int)I.militaryHand.size(); ++m) {
        const MilitaryCardDefinition* card = I.militaryHand[m].card;
        if (!card) continue;
        if (card->IsEvent() || card->IsTerritory() || HasLeaderKey(I, CardKey::QUELMARO)) {
            AddPlainChild(PREPARE_EVENT, m);
            if (card->IsTerritory() && HasLeaderKey(I, CardKey::ZORVENIK_PELDRAMO)) AddPlainChild(COLONIZE, m);
        }
        if (card->IsAggression()) {
            for (int j = 0; j < host.GetPlayerCount(); ++j) {
                Player* other = host.GetPlayerAt(j);
                if (!other || other == m_acting) continue;
                const int seat = other->GetSeatIndex();
                const PlayerImage* J = GetImage(seat);
                const PlayerImage* live = other->GetImage();
                if (!J || !live) continue;
                // Each side's strength is computed on the node's board but measured against the
                // other side's live board.
                const int attack = I.GetAggressionStrength(live, card);
                int defence = J->GetDefenceStrength(actingLive, false);
                // The attack must beat the defence even after the target spends every usable
                // military action. With defence 10 and 3 usable actions, an attack of 13 is
                // dropped and 14 is kept.
                if (!I.CanPlayAggression(card, J, false) || attack <= J->GetUsableMilitaryActions() + defence) continue;
                // Added only after the test above, so this bonus lowers the success chance but
                // never removes the option.
                defence += live->GetHimejiDefenceBonus(false);
                const float p = AggressionSuccessChance(MakeEvaluationNode(*this), attack, defence, I, *J, 0);
                AddChild(new AggressionTreeNode(*m_controller, m_move.Get(), m, seat, p, nullptr));
                if (I.GetHimejiDefenceBonus(true) <= 0) continue;
                // Under the attacker's own bonus the same aggression is also offered once per
                // occupied slot from infantry onwards, with that slot's card strength added to the
                // attack. The card is handed to the node so that the variants stay distinct.
                for (int s = SlotIndex(Area::Infantry, 0); s < kSlotCount; ++s) {
                    const TechSlot& slot = I.techSlots[s];
                    if (!slot.inPlay || !slot.card || slot.count < 1) continue;
                    const float q = AggressionSuccessChance(MakeEvaluationNode(*this), attack + slot.card->GetStrength(), defence,
                                                            I, *J, 0);
                    AddChild(new AggressionTreeNode(*m_controller, m_move.Get(), m, seat, q, slot.card));
                }
            }
        }
        // A war shares its move kind with an aggression but is added as a plain child without a
        // success chance. None is offered in the final round.
        if (card->IsWar() && !host.IsFinalRound()) {
            for (int j = 0; j < host.GetPlayerCount(); ++j) {
                Player* other = host.GetPlayerAt(j);
                if (!other || other == m_acting) continue;
                const PlayerImage* J = GetImage(other->GetSeatIndex());
                if (J && I.CanDeclareWar(card, J, false)) AddPlainChild(PLAY_AGGRESSION, m, other->GetSeatIndex());
            }
        }
        if (card->IsPact()) {
            for (int j = 0; j < host.GetPlayerCount(); ++j) {
                Player* other = host.GetPlayerAt(j);
                if (!other || other == m_acting) continue;
                // The pact is judged through the other player's eyes, by a controller of the
                // searching level. The reference keeps it alive for both offers below.
                ControllerRef partner(new Controller(other, m_controller->GetLevel()));
                AddPactOffer(*partner, other->GetSeatIndex(), card, m, true);
                // The flag marks the pacts whose two partners stand alike: only
                // the others may also be offered taking their second side
                if (!card->GetPactFlag()) AddPactOffer(*partner, other->GetSeatIndex(), card, m, false);
            }
        }
    }
    for (int k = 0; k < (int)I.pacts.size(); ++k) AddPlainChild(CANCEL_PACT, k);
    if (HasLeaderKey(I, CardKey::VORDANIK_THE_GREAT) && !I.HasStartSetting("oneLeader")) {
        AddPlainChild(SACRIFICE_VORDANIK, 0);
    }
    if (HasLeaderKey(I, CardKey::MIRVAYNE) && !I.mirvayneExpansionUsed) {
        bool weaker = false;
        for (int j = 0; j < host.GetPlayerCount(); ++j) {
            Player* other = host.GetPlayerAt(j);
            // The opponents' strength is read from the live boards, the acting player's from the
            // node.
            if (other && other != m_acting && other->GetImage() && other->GetImage()->strength < I.strength) {
                weaker = true;
            }
        }
        if (weaker) AddPlainChild(CONQUER_WITH_MIRVAYNE, 0);
    }
    if (HasLeaderKey(I, CardKey::PRADOLET) && !I.olympicsDeclared) AddPlainChild(PRADOLET_OLYMPICS, 0);
    // Passing is offered whatever was found above, so doing nothing competes with the other
    // options.
    AddPlainChild(PASS_POLITIC, 0);
}

// Turns the partner's own valuation of the pact into the weight of the offer. The partner would
// hold the opposite side, hence the negated flag in the call. An offer valued at or below the
// threshold gets no child.
void TreeNode::AddPactOffer(Controller& partner, int partnerSeat, const MilitaryCardDefinition* pact, int handIndex,
                            bool sideA)
{
    const float value = partner.EvaluatePact(pact, m_acting, !sideA);
    const bool cautious = pact && (pact->IdRef() == CardIds::ACCEPTANCE_OF_SUPREMACY ||
                                   pact->IdRef() == CardIds::PROMISE_OF_MILITARY_PROTECTION ||
                                   pact->IdRef() == CardIds::INTERNATIONAL_TOURISM ||
                                   pact->IdRef() == CardIds::LOSS_OF_SOVEREIGNITY);
    // The four pacts above need a better valuation before they are offered at all: at -0.4 an
    // ordinary pact still passes, while one of these is dropped.
    const float threshold = cautious ? -0.25f : -1.0f;
    if (value <= threshold) return;
    // The weight grows linearly over 1.5 points above the threshold and is capped at 1. For an
    // ordinary pact, 0.2 gives 1.2 / 1.5 = 0.8 and 0.5 or more gives 1; a cautious pact reaches 1
    // at 1.25.
    const float weight = std::min(1.0f, (value - threshold) / 1.5f);
    AddChild(new WeightedTreeNode(*m_controller, m_move.Get(), m_depth, OFFER_PACT, handIndex, partnerSeat, sideA,
                                  weight));
}

// --- the special decisions' nodes ----------------------------------------------------------------

bool AggressionTreeNode::Expand()
{
    ProfilerScope scope(ProfilerCategory::Expand);
    // Both outcomes carry the same hand index and target seat, so the success and the failure
    // refer to one aggression.
    const int a = m_move->GetFirst();
    const int b = m_move->GetSecond();
    AddPlainChild(PLAY_AGGRESSION, a, b);
    AddPlainChild(FAIL_AGGRESSION, a, b);
    return true;
}

// Picks one card per level until no discards are left. Each level looks only at indices after the
// previous pick, so the same set of cards is not tried again in another order.
bool MilDiscardTreeNode::Expand()
{
    ProfilerScope scope(ProfilerCategory::Expand);
    if (m_discardsLeft <= 0) {
        AddEndTurnChild(kEndTurnDiscardsSettled);
        return true;
    }
    if (!GetActingImage()) return false;
    const PlayerImage& I = *GetActingImage();
    const int start = m_move ? m_move->GetFirst() + 1 : 0;
    const int hand = (int)I.militaryHand.size();
    // The upper bound leaves enough later indices for the discards still to come: with 5 cards and
    // 2 discards left, the last index tried is 3, which keeps index 4 for the second.
    for (int i = start; i < hand - m_discardsLeft + 1; ++i) {
        if (I.militaryHand[i].takenThisTurn) continue;
        AddChild(new MilDiscardTreeNode(*m_controller, m_move.Get(), DISCARD, i, m_discardsLeft - 1));
    }
    return true;
}

// Spends the war's spoils on the loser's special technologies, one per level, in ascending index
// order so that a set is built in one order only.
bool StealBlueTechTreeNode::Expand()
{
    ProfilerScope scope(ProfilerCategory::Expand);
    // Stopping is added before any of the checks, so the node has a way to end even when there is
    // no war, no loser's board or nothing affordable.
    AddChild(new StealBlueTechTreeNode(*m_controller, m_move.Get(), END_TURN, kEndTurnClosing, m_spoilsLeft, m_taken));
    if (!GetActingImage()) return true;
    const PlayerImage& I = *GetActingImage();
    const UnresolvedAction* war = I.GetFirstWar();
    if (!war) return true;
    // The searching player may be on either side of the war, so the loser is taken as the side
    // that is not him.
    Player* victim = war->target == m_controller->GetPlayer() ? war->owner : war->target;
    const PlayerImage* loser = GetImageOf(victim);
    if (!loser) return true;
    const int start = m_move ? m_move->GetFirst() + 1 : 0;
    for (int i = std::max(start, 0); i < kSpecialTechCount; ++i) {
        const CardDefinition* tech = loser->specialTechs[i];
        if (!tech || I.HasTechnology(tech)) continue;
        const int cost = tech->GetScienceCost();
        // The price comes out of what is left for the deeper levels: from 7 spoils a technology of
        // cost 4 leaves 3, and dearer ones drop out there.
        if (cost > m_spoilsLeft) continue;
        AddChild(new StealBlueTechTreeNode(*m_controller, m_move.Get(), STEAL_BLUE_TECH, i, m_spoilsLeft - cost,
                                           m_taken));
    }
    return true;
}

bool ColonizationTreeNode::Expand()
{
    ProfilerScope scope(ProfilerCategory::Expand);
    if (!GetActingImage()) return false;
    const PlayerImage& I = *GetActingImage();
    const int force = I.GetColonizationStrength(false, false);
    // Once the force suffices, settling is the only child and nothing more is sacrificed. The test
    // for a positive force matters because USE_KOSTRELA can bring the requirement down to zero or
    // below.
    if (force >= m_requiredForce && force > 0) {
        AddEndTurnChild(kEndTurnColonySettled).SetColonizationChoice(true);
        return true;
    }
    for (int s = SlotIndex(Area::Infantry, 0); s < kSlotCount; ++s) {
        const TechSlot& slot = I.techSlots[s];
        if (!slot.inPlay || !slot.card || !slot.card->IsMilitaryUnitTech()) continue;
        // Units already chosen on this path are counted in the slot, so no more can be given up
        // than it holds.
        if (slot.selected >= slot.count) continue;
        AddChild(new ColonizationTreeNode(*m_controller, m_move.Get(), SACRIFICE_UNIT, s, m_requiredForce,
                                          m_bonusCardsCounted));
    }
    // Cards only add to a force that already exists; with none, a unit has to be sacrificed first.
    if (force > 0) {
        for (int m = 0; m < (int)I.militaryHand.size(); ++m) {
            const MilitaryHandEntry& entry = I.militaryHand[m];
            if (!entry.card || entry.takenThisTurn) continue;
            if (entry.card->IsBonus()) {
                AddChild(new ColonizationTreeNode(*m_controller, m_move.Get(), DISCARD, m, m_requiredForce,
                                                  m_bonusCardsCounted));
            } else if (HasLeaderKey(I, CardKey::TORBIS_FELNOR) && m_bonusCardsCounted <= 1) {
                // Under this leader other cards may serve too, but each raises the count and none
                // is offered once it has reached 2. Real bonus cards leave the count alone.
                AddChild(new ColonizationTreeNode(*m_controller, m_move.Get(), DISCARD, m, m_requiredForce,
                                                  m_bonusCardsCounted + 1));
            }
        }
    }
    bool kostrelaUsed = false;
    // The chain of moves back to the start shows whether the leader was already used, which limits
    // him to once per path.
    for (const Move* m = m_move.Get(); m; m = m->GetPrevious()) {
        if (m->GetKind() == USE_KOSTRELA) kostrelaUsed = true;
    }
    if (HasLeaderKey(I, CardKey::KOSTRELA) && !kostrelaUsed) {
        // Each size is a separate choice that lowers the requirement by n, so a needed force of 6
        // becomes 4 with n = 2. Sizes the player's resources can't cover are skipped.
        for (int n = 1; n <= 3; ++n) {
            if (TriangularBonus(n) > I.resources) continue;
            AddChild(new ColonizationTreeNode(*m_controller, m_move.Get(), USE_KOSTRELA, n, m_requiredForce - n,
                                              m_bonusCardsCounted));
        }
    }
    // Walking backwards keeps the remaining indices valid while children are erased.
    for (int i = (int)m_children.size() - 1; i >= 0; --i) {
        if (!m_children[i]->IsMoveRelevant()) m_children.erase(m_children.begin() + i);
    }
    return !m_children.empty();
}

}  // namespace AI
}  // namespace Zov
