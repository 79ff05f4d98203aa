// The decisions a computer player takes when the rules ask it outside its
// own choice of action: discarding military cards, taking special
// technologies as spoils, bidding for and paying for a colony, sacrificing a
// unit in a war, answering a pact offer, defending against an aggression and
// choosing an opponent.
#include <algorithm>
#include <cmath>

#include "game/ai/controller/Controller.h"
#include "game/ai/controller/OpponentHost.h"
#include "game/ai/controller/SearchScope.h"
#include "game/ai/eval/CardLookups.h"
#include "game/ai/eval/MilitaryExpectations.h"
#include "game/ai/eval/Probability.h"
#include "game/ai/search/SearchEvaluation.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/Transaction.h"

namespace Zov {
namespace AI {

namespace {

// Width of the random swing EvaluatePact adds, one entry per level slot. For a draw between 0 and
// 1, 0.6 moves the verdict by at most 0.3 either way and 0.1 by at most 0.05.
constexpr float kPactNoise[3] = {0.6f, 0.5f, 0.1f};
// A net value that falls by this much or more from one bidding step to the next ends the bidding.
constexpr float kBidStopDrop = 0.02f;

}  // namespace

// Starts with the node's own move and follows the best visited child, stopping before END_TURN, at
// a node without a move or where no child was visited. The moves are borrowed from the tree, so
// callers finish reading the line before they drop best and let go of root.
std::vector<const Move*> Controller::ReadChosenLine(TreeNode* node) const
{
    std::vector<const Move*> line;
    TreeNodeRef current(node);
    while (current && current->GetMove() && current->GetMoveKind() != END_TURN) {
        line.push_back(current->GetMove());
        current = current->GetBestVisitedChild();
    }
    return line;
}

// A net value that is not positive stops at once, and so does a field of one bidder or none. A
// lastNet of -1 means that no step has been weighed yet. With several rounds, a fall from 0.10 to
// 0.07 stops too, being more than kBidStopDrop; in a single round the fall is ignored.
bool ShouldStopBidding(float net, float lastNet, bool singleRound, int bidders)
{
    if (net <= 0.0f) return true;
    if (!singleRound && lastNet != -1.0f && lastNet - net >= kBidStopDrop) return true;
    return bidders <= 1;
}

// The sign tells the winner: positive for side A, negative for side B. A tie, a null card or a
// card not named here gives 0.
int GetWarResult(const MilitaryCardDefinition* war, int strengthA, int strengthB)
{
    if (!war) return 0;
    const int d = strengthA - strengthB;
    const Vesk::String& id = war->IdRef();
    // Integer division cuts towards zero, so both signs mirror each other: a lead of 7 gives 7 / 5
    // + 1 = 2 and a deficit of 7 gives -2. Even a lead of 1 gives 1.
    if (id == CardIds::WAR_OVER_TERRITORY) return d > 0 ? d / 5 + 1 : d < 0 ? d / 5 - 1 : 0;
    if (id == CardIds::WAR_OVER_TECHNOLOGY || id == CardIds::WAR_HYBRID) return d;
    if (id == CardIds::WAR_OVER_CULTURE) return d > 0 ? d + 5 : d < 0 ? d - 5 : 0;
    return 0;
}

// --- military discard and the spoils of a war over technology ------------------------------------

bool Controller::DiscardMilitaryCards(int count)
{
    // The work is spread over calls: while the search is unfinished the method returns false and
    // posts nothing, and the caller has to ask again.
    MoveEvent event(EventKind::DiscardMilitaryCards);
    BeginFrame();
    // The personality is rolled and the tree built only when no search of this kind is under way;
    // doing it on each call would start the search afresh every time.
    if (!ContinuesSpecialSearch(EventKind::DiscardMilitaryCards)) {
        RollPersonality();
        OpponentHost& host = GetOpponentHost();
        EventKnowledgeRef knowledge(new EventKnowledge(m_player, m_level));
        StartSpecialSearch(EventKind::DiscardMilitaryCards,
                           new MilDiscardTreeNode(*this, host.GetCardRowImage().Get(), knowledge.Get(), count));
    }
    TreeNodeRef best, root;
    if (!StepSpecialSearch(0, best, root)) return false;
    for (const Move* move : ReadChosenLine(best.Get())) {
        if (move->GetKind() == DISCARD) event.positions.push_back(move->GetFirst());
    }
    // A line cut short is completed with the first positions not chosen yet
    const int hand = m_player && m_player->GetImage() ? (int)m_player->GetImage()->militaryHand.size() : 0;
    // With five cards in hand, a count of 3 and only position 4 chosen by the line, positions 0
    // and 1 are added and the sorted answer is 0, 1, 4. A hand smaller than count gives fewer
    // positions.
    for (int i = 0; i < hand && (int)event.positions.size() < count; ++i) {
        if (std::find(event.positions.begin(), event.positions.end(), i) == event.positions.end()) {
            event.positions.push_back(i);
        }
    }
    std::sort(event.positions.begin(), event.positions.end());
    // The local reference to the chosen node goes first, so that it does not keep part of the tree
    // alive once the root is let go.
    best.Reset();
    LetGo(root);
    PostEvent(event);
    TearDownReleased(m_frameEnd);
    return true;
}

// Runs in steps like DiscardMilitaryCards: false means the search goes on and no event has been
// posted.
bool Controller::StealBlueTechs()
{
    MoveEvent event(EventKind::StealBlueTechs);
    BeginFrame();
    if (!ContinuesSpecialSearch(EventKind::StealBlueTechs)) {
        RollPersonality();
        OpponentHost& host = GetOpponentHost();
        EventKnowledgeRef knowledge(new EventKnowledge(m_player, m_level));
        StartSpecialSearch(EventKind::StealBlueTechs,
                           new StealBlueTechTreeNode(*this, host.GetCardRowImage().Get(), knowledge.Get()));
    }
    TreeNodeRef best, root;
    if (!StepSpecialSearch(1, best, root)) return false;
    for (const Move* move : ReadChosenLine(best.Get())) {
        const int choice = move->GetFirst();
        // The kind and the range are checked before the write, because a line may hold other moves
        // and the choice indexes an array of flags.
        if (move->GetKind() == STEAL_BLUE_TECH && choice >= 0 && choice < 4) event.choices[choice] = true;
    }
    best.Reset();
    LetGo(root);
    PostEvent(event);
    TearDownReleased(m_frameEnd);
    return true;
}

// --- colonisation --------------------------------------------------------------------------------

TreeNodeRef Controller::MakeColonyNode(int bid, const MilitaryCardDefinition* territory, Player* player)
{
    // Builds the state after the colony has been won at this bid, as the root of a search for what
    // to give up for it. Event knowledge is shared with the search root when there is one and made
    // new otherwise. Without an image or a territory the node comes back with no gains applied.
    OpponentHost& host = GetOpponentHost();
    EventKnowledgeRef knowledge = m_root ? EventKnowledgeRef(m_root->GetEventKnowledge())
                                         : EventKnowledgeRef(new EventKnowledge(m_player, m_level));
    TreeNodeRef node(new ColonizationTreeNode(*this, host.GetCardRowImage().Get(), knowledge.Get(), bid));
    const int seat = player ? player->GetSeatIndex() : -1;
    PlayerImage* image = node->GetImage(seat);
    if (!image || !territory) return node;
    // Declared before the transaction and kept to the end of the method, so that soft assertions
    // raised while the gains are applied count as the search's own.
    SearchScope scope;
    Transaction gains;
    image->GainTerritoryEffects(gains, territory, false);
    image->AddColonyGains(gains, territory, 0, false);
    node->ApplyTransaction(gains, false);
    // The seat is asked for its image again after the transaction, so the colony is added to the
    // image the node holds now; Recalculate comes last to take the new colony in.
    image = node->GetImage(seat);
    image->AddColony(territory, -1);
    image->Recalculate();
    return node;
}

// Weighs one bid higher per call and returns false while it still wants to climb; m_bidState
// carries the bid reached, the last net value and the base value between calls. From a highest bid
// of 3, steps for 4 and 5 that pay and one for 6 that does not end in a posted bid of 5.
bool Controller::BidForColony(const MilitaryCardDefinition* territory, int highestBid, bool singleRound,
                              const std::vector<Player*>& bidders)
{
    const PlayerImage* live = m_player ? m_player->GetImage() : nullptr;
    const int strength = live ? live->GetColonizationStrength(true, false) : 0;
    MoveEvent pass(EventKind::ColonisationBid);
    pass.flag = true;
    // A bid must beat the highest one, so a player whose colonisation strength does not exceed it
    // passes without a search.
    if (highestBid >= strength) {
        PostEvent(pass);
        return true;
    }
    PrepareSearchRoot();
    m_root->SetColonizationChoice(true);
    const bool outside = IsOutsideTurnOf(m_player);
    // The base value is taken once, at the first step, so that later steps are measured against
    // the same starting point.
    if (!m_bidState) {
        m_bidState = new ColonyBidState();
        m_bidState->lastNetValue = -1.0f;
        m_bidState->bid = highestBid;
        m_bidState->baseValue = EvaluateNode(*m_root, outside, true, true, false);
    }
    ColonyBidState& state = *m_bidState;
    // Tries the bid after the last accepted one; state.bid is raised only once this one has proved
    // worthwhile.
    TreeNodeRef node = MakeColonyNode(state.bid + 1, territory, m_player);
    const float immediate = EvaluateNode(*node, outside, true, true, false) - state.baseValue;
    TreeNodeRef best = node->Search(1, true);

    bool stop;
    float net = 0.0f;
    if (!best) {
        // Nothing to give up can win the colony: the bidder stops
        stop = true;
    } else {
        // Half of the immediate gain, weighted by m_bidFactor, is added to the searched value,
        // which is itself read relative to the base value.
        const float searched = best->GetValue(state.baseValue);
        net = m_bidFactor * immediate * 0.5f + searched;
        stop = ShouldStopBidding(net, state.lastNetValue, singleRound, (int)bidders.size());
        if (!stop) {
            state.bid += 1;
            // The accepted bid has reached the full strength, so nothing higher could be paid; the
            // bid itself still stands.
            stop = state.bid >= strength;
        }
    }
    if (!stop) {
        state.lastNetValue = net;
        // The progress shown is a guess at where the bidding will end. With strength 10, highest
        // bid 3, current bid 5 and net 0.5 the target is 6, which gives (5 - 3) / (6 - 3), about
        // 0.67.
        const float target = std::min((float)strength, (float)state.bid + 2.0f * net);
        const float span = target - (float)highestBid;
        SetProgress(span > 0.0f ? (float)(state.bid - highestBid) / span : 0.0f);
        return false;
    }
    ReleaseSearchRoot();
    SetProgress(-1.0f);
    // state.bid began at the highest bid, so it is greater only if at least one step was accepted;
    // otherwise the player passes.
    if (highestBid < state.bid) {
        MoveEvent bid(EventKind::ColonisationBid);
        bid.value = state.bid;
        PostEvent(bid);
    } else {
        PostEvent(pass);
    }
    // Cleared after the answer, so that the next colony starts with a fresh base value and no last
    // net value.
    m_bidState.Reset();
    return true;
}

// Searches from the node in which the colony is already won at this bid, then turns the chosen
// line into ids of units and cards. False means the search is unfinished and nothing has been
// posted.
bool Controller::SacrificeUnitsForColony(int bid, const MilitaryCardDefinition* territory)
{
    BeginFrame();
    if (!ContinuesSpecialSearch(EventKind::SacrificeUnits))
        StartSpecialSearch(EventKind::SacrificeUnits, MakeColonyNode(bid, territory, m_player).Get());
    MoveEvent event(EventKind::SacrificeUnits);
    TreeNodeRef best, root;
    if (!StepSpecialSearch(1, best, root)) return false;
    const PlayerImage* live = m_player ? m_player->GetImage() : nullptr;
    // The numbers in the moves index the live image's tech slots and military hand, and the ids
    // are looked up there.
    for (const Move* move : ReadChosenLine(best.Get())) {
        const int a = move->GetFirst();
        if (!live) break;
        if (move->GetKind() == SACRIFICE_UNIT && a >= 0 && a < kSlotCount) {
            event.units.push_back(IdOf(live->techSlots[a].card));
        } else if (move->GetKind() == DISCARD) {
            event.cards.push_back(IdOf(live->GetMilitaryHandCard(a)));
        } else if (move->GetKind() == USE_KOSTRELA) {
            // Here the move's number is an amount: the leader's id is listed once for each unit it
            // stands for.
            for (int i = 0; i < a; ++i) event.units.push_back(IdOf(live->leader));
        }
    }
    best.Reset();
    LetGo(root);
    PostEvent(event);
    TearDownReleased(m_frameEnd);
    return true;
}

// --- wars and pacts ------------------------------------------------------------------------------

bool Controller::SacrificeUnitInWar()
{
    // Giving up nothing is the value to beat. Each candidate is then tried on a search root of its
    // own, so one trial leaves no trace in the next.
    float best = EvaluateWarSacrifice(nullptr);
    const CardDefinition* bestUnit = nullptr;
    const PlayerImage* live = m_player ? m_player->GetImage() : nullptr;
    for (int s = SlotIndex(Area::Infantry, 0); live && s < kSlotCount; ++s) {
        const TechSlot& slot = live->techSlots[s];
        // Only units with at least one copy on the board can be given up.
        if (!slot.inPlay || !slot.card || slot.count < 1) continue;
        const float v = EvaluateWarSacrifice(slot.card);
        // A strict comparison: on equal values no sacrifice wins over a sacrifice, and an earlier
        // slot over a later one.
        if (v > best) {
            best = v;
            bestUnit = slot.card;
        }
    }
    MoveEvent event(EventKind::SacrificeUnitInWar);
    event.card = IdOf(bestUnit);
    PostEvent(event);
    return true;
}

// Plays the first pending war out on a prepared root and returns the value of the position after
// it. A null unit means no sacrifice. Each path that prepares the root also releases it before
// returning.
float Controller::EvaluateWarSacrifice(const CardDefinition* unit)
{
    const PlayerImage* live = m_player ? m_player->GetImage() : nullptr;
    const UnresolvedAction* war = live ? live->GetFirstWar() : nullptr;
    PrepareSearchRoot();
    if (!war) {
        const float value = EvaluateNode(*m_root, true, true, true, false);
        ReleaseSearchRoot();
        return value;
    }
    SearchScope scope;
    int s1 = war->amount1;
    int s2 = war->amount2;
    if (unit) {
        // amount1 belongs to the war's owner and amount2 to its target, so the sacrificed strength
        // goes to the side this player is on.
        if (war->owner == m_player) {
            s1 += unit->GetStrength() + GetHimejiBonus(true);
        } else {
            s2 += unit->GetStrength() + GetHimejiBonus(false);
        }
    }
    int amount = GetWarResult(war->card, s1, s2);
    const int seatA = war->owner ? war->owner->GetSeatIndex() : -1;
    const int seatB = war->target ? war->target->GetSeatIndex() : -1;
    // Edits below write straight into the images, so one that is also held elsewhere is copied
    // first; otherwise the change would show in every holder.
    auto own = [this](int seat) {
        PlayerImage* image = m_root->GetImage(seat);
        return image && image->GetRefCount() > 1 ? m_root->CopyImage(seat) : image;
    };
    PlayerImage* a = own(seatA);
    PlayerImage* b = own(seatB);
    const Vesk::String id = war->card ? war->card->GetId() : Vesk::String("");
    if (a && b) {
        if (id == CardIds::WAR_OVER_TERRITORY) {
            // The loser cannot give more yellow tokens than its bank holds. With a result of -2
            // and one token in A's bank, B gets that one and A is left with 0; the other branch
            // caps a win by A in the same way.
            if (amount < -a->yellowBank) {
                b->yellowBank += a->yellowBank;
                a->yellowBank = 0;
            } else {
                amount = std::min(amount, b->yellowBank);
                a->yellowBank += amount;
                b->yellowBank -= amount;
            }
        } else if (id == CardIds::WAR_OVER_TECHNOLOGY) {
            PlayerImage* source = amount > 0 ? b : a;
            PlayerImage* taker = amount > 0 ? a : b;
            // The winner takes one special technology per round, the one with the greatest age
            // gain over its own of that type, and pays its age from the result. With 4 to spend
            // against technologies of age 3 and 2 it takes the first, and the 1 left over is too
            // little for the second.
            while (true) {
                int bestType = -1;
                int bestGain = 0;
                for (int type = 0; type < kSpecialTechCount; ++type) {
                    const CardDefinition* tech = source->specialTechs[type];
                    if (!tech || tech->GetAge() > std::abs(amount)) continue;
                    const CardDefinition* mine = taker->specialTechs[type];
                    const int gain = tech->GetAge() - (mine ? mine->GetAge() : 0);
                    if (gain > bestGain) {
                        bestGain = gain;
                        bestType = type;
                    }
                }
                if (bestType < 0) break;
                const CardDefinition* tech = source->specialTechs[bestType];
                taker->PutCardInPlay(tech);
                source->specialTechs[bestType] = nullptr;
                amount += amount > 0 ? -tech->GetAge() : tech->GetAge();
            }
            // What is left of the result is taken as science, limited to what the loser has.
            const int d = std::clamp(amount, -source->science, source->science);
            a->science = std::max(0, a->science + d);
            b->science = std::max(0, b->science - d);
        } else if (id == CardIds::WAR_OVER_CULTURE || id == CardIds::WAR_HYBRID) {
            // The limits are the loser's culture on either side, so the transfer creates no
            // points.
            amount = std::clamp(amount, -a->culture, b->culture);
            a->culture = std::max(0, a->culture + amount);
            b->culture = std::max(0, b->culture - amount);
        }
    }
    // The unit leaves the board after the spoils are settled; its strength has already gone into
    // s1 or s2.
    if (unit) {
        if (PlayerImage* mine = own(GetSeat())) {
            Transaction sacrifice;
            mine->HimejiWarSacrifice(sacrifice, unit, false);
            m_root->ApplyTransaction(sacrifice, false);
        }
    }
    // The war is settled, so its entry is removed for both sides before the evaluation, or it
    // would be weighed as still pending. The loop ends right after the erase, as the indices have
    // shifted.
    for (int seat : {seatA, seatB}) {
        PlayerImage* image = own(seat);
        if (!image) continue;
        for (size_t i = 0; i < image->wars.size(); ++i) {
            if (image->wars[i]->card == war->card) {
                image->wars.erase(image->wars.begin() + i);
                break;
            }
        }
    }
    m_root->RecalculateImages();
    const float value = EvaluateNode(*m_root, true, true, true, false);
    ReleaseSearchRoot();
    return value;
}

// The answer is accept only for a worth strictly above zero, and it is posted in the same call.
bool Controller::RespondToPact(const MilitaryCardDefinition* pact, Player* proposer, bool side)
{
    MoveEvent event(EventKind::RespondPact);
    event.flag = EvaluatePact(pact, proposer, side) > 0.0f;
    PostEvent(event);
    return true;
}

// The worth is the value with the pact minus the value without it, plus noise by level.
float Controller::EvaluatePact(const MilitaryCardDefinition* pact, Player* proposer, bool side)
{
    PrepareSearchRoot();
    // Recalculated before the first evaluation as well, so that the difference shows the pact and
    // not stale figures.
    m_root->RecalculateImages();
    const float before = EvaluateNode(*m_root, true, true, false, false);
    // The side passed in is this player's, while OfferPact gets the opposite one, along with the
    // proposer.
    m_root->OfferPact(pact, proposer, m_player, !side);
    m_root->RecalculateImages();
    const float after = EvaluateNode(*m_root, true, true, false, false);
    ReleaseSearchRoot();
    const float r = GetOpponentHost().GetRandom().NextFloat();
    // The noise is centred on zero. A pact worth 0.2 is turned down at noise 0.6 with a draw of
    // 0.1: (0.1 - 0.5) * 0.6 + 0.2 = -0.04.
    return (r - 0.5f) * kPactNoise[LevelSlot(m_level)] + after - before;
}

// --- aggressions against the player and the choice of an opponent -----------------------------------

bool Controller::DefendAgainstAggression()
{
    // Covers the missing defence with as few wasted cards as it can: cards are picked first, a
    // unit is considered only if they fall short, and cards the unit makes needless are taken
    // back.
    const PlayerImage* live = m_player ? m_player->GetImage() : nullptr;
    const UnresolvedAction* question = live ? live->GetFirstUnresolvedAction() : nullptr;
    MoveEvent event(EventKind::AggressionDefenseWithSacrifice);
    if (!live || !question) {
        PostEvent(event);
        return true;
    }
    const PlayerImage* attacker = question->owner ? question->owner->GetImage() : nullptr;
    int deficit = (int)question->amount1 - live->GetDefenceStrength(attacker, false);

    const int hand = (int)live->militaryHand.size();
    // Any military card counts 1 when discarded for defence, a bonus card twice its age, so one of
    // age 3 counts 6.
    std::vector<int> values(hand, 1);
    for (int i = 0; i < hand; ++i) {
        const MilitaryCardDefinition* card = live->militaryHand[i].card;
        if (card && card->IsBonus()) values[i] = 2 * card->GetAge();
    }
    std::vector<bool> marked(hand, false);
    const int limit = live->GetUsableMilitaryActions();
    // Each card costs a military action, hence the limit. Each time the card closest to the
    // deficit is picked, the earlier one on a tie: with a deficit of 5 and values 1, 4, 6 it takes
    // the 4 and then the 1.
    for (int picks = 0; picks < limit && deficit >= 1; ++picks) {
        int pick = -1;
        int closest = 999;
        for (int i = 0; i < hand; ++i) {
            if (marked[i]) continue;
            const int distance = std::abs(deficit - values[i]);
            if (distance < closest) {
                closest = distance;
                pick = i;
            }
        }
        if (pick < 0) break;
        marked[pick] = true;
        deficit -= values[pick];
    }

    const CardDefinition* unit = nullptr;
    // A sacrifice is looked at only if it can close the remaining gap; otherwise the unit would be
    // lost along with the defence.
    if (deficit > 0 && deficit <= live->GetHimejiDefenceBonus(false)) {
        const int bonus = GetHimejiBonus(false);
        // The counts are changed on a copy, as the live image must stay as it is.
        PlayerImage trial(*live);
        int bestStrength = 0;
        for (int s = SlotIndex(Area::Infantry, 0); s < kSlotCount; ++s) {
            TechSlot& slot = trial.techSlots[s];
            if (!slot.inPlay || !slot.card || slot.count < 1) continue;
            if (slot.card->GetStrength() + bonus < deficit) continue;
            // One copy is taken out just for the strength reading and put back at once, so each
            // unit is judged against the same army.
            slot.count = (uint8_t)(slot.count - 1);
            const int left = trial.ComputeStrength(false, 0);
            slot.count = (uint8_t)(slot.count + 1);
            // Among the units that close the gap, the one that leaves the strongest army wins; the
            // first is accepted whatever strength remains.
            if (!unit || left > bestStrength) {
                unit = slot.card;
                bestStrength = left;
            }
        }
        if (unit) {
            deficit -= unit->GetStrength() + bonus;
            // A negative deficit is surplus defence. The most valuable card that fits into it is
            // kept back, as long as the defence still holds: at -5 with 4 and 1 marked, both go
            // back and the deficit ends at 0.
            while (deficit < 0) {
                int drop = -1;
                for (int i = 0; i < hand; ++i) {
                    if (!marked[i] || values[i] + deficit > 0) continue;
                    if (drop < 0 || values[i] > values[drop]) drop = i;
                }
                if (drop < 0) break;
                marked[drop] = false;
                deficit += values[drop];
            }
        }
    }
    // A chosen unit always closes the gap, so a failed defence names neither a unit nor positions.
    event.flag = deficit <= 0;
    event.card = IdOf(unit);
    if (event.flag) {
        for (int i = 0; i < hand; ++i) {
            if (marked[i]) event.positions.push_back(i);
        }
    }
    PostEvent(event);
    return true;
}

bool Controller::ChooseOpponent()
{
    const PlayerImage* live = m_player ? m_player->GetImage() : nullptr;
    MoveEvent event(EventKind::SendAnswer);
    // The answer is an index into the options. Index 0 stands when there is no choice to make or
    // no score rises above zero.
    event.value = 0;
    const std::vector<AnswerOption> answers = live ? live->GetAnswers() : std::vector<AnswerOption>();
    if (answers.size() <= 1) {
        PostEvent(event);
        return true;
    }
    Vesk::Random& random = GetOpponentHost().GetRandom();
    float best = 0.0f;
    for (int i = 0; i < (int)answers.size(); ++i) {
        const PlayerImage* opponent = answers[i].player ? answers[i].player->GetImage() : nullptr;
        float score = 0.0f;
        if (opponent) {
            const int own = live->strength;
            const int opp = opponent->strength;
            if (opp > own) {
                const int diff = opp - own;
                // Being weaker matters in two ways: the gap is more than the defence this player
                // could raise, which invites aggressions, or it is above 10, which brings wars
                // into account.
                const bool shortOfDefence = diff > DefencePotential(*live, 0);
                if (shortOfDefence || diff > 10) {
                    // pA and pW start at 1 and are multiplied over the ages by the chance that the
                    // opponent's hand holds no such card. An age with no unseen aggressions or
                    // wars leaves its product alone.
                    float pA = 1.0f;
                    float pW = 1.0f;
                    for (int age = 1; age <= 3; ++age) {
                        const int n = opponent->CountMilitaryCardsOfAge(age);
                        if (n <= 0) continue;
                        const auto& unseen = m_player->GetUnseenMilitaryCards(age);
                        int aggressions = 0;
                        int wars = 0;
                        for (const MilitaryCardDefinition* c : unseen) {
                            if (c && c->IsAggression()) ++aggressions;
                            if (c && c->IsWar()) ++wars;
                        }
                        const int total = (int)unseen.size();
                        if (shortOfDefence && aggressions > 0) {
                            pA *= DrawProbability(0, n, aggressions, total - aggressions);
                        }
                        if (diff > 10 && wars > 0) pW *= DrawProbability(0, n, wars, total - wars);
                    }
                    // The score is highest where the outcome is most open: pA of 0.5 gives 50, 0.3
                    // gives 30, and 0 or 1 gives 0. The war part has the same peak but grows with
                    // the gap, so pW of 0.5 at a gap of 12 adds 30.
                    if (shortOfDefence) score = 50.0f - std::fabs(pA - 0.5f) * 100.0f;
                    if (diff > 10) score += (0.5f - std::fabs(pW - 0.5f)) * (float)diff * 5.0f;
                }
            } else if (opp < own) {
                for (const MilitaryHandEntry& entry : live->militaryHand) {
                    if (!entry.card || !entry.card->IsAggression()) continue;
                    // The estimate uses the two strengths and not the card itself, so the first
                    // aggression in hand settles it and the loop ends.
                    const float v = AggressionSuccessChance(MakeLiveEvaluationNode(*this), own, opp, *live, *opponent, 0);
                    score = 50.0f - std::fabs(v - 0.5f) * 100.0f;
                    break;
                }
            }
        }
        // The random part separates options with equal scores, such as opponents of equal
        // strength, who otherwise score 0.
        score += random.NextFloat();
        if (score > best) {
            best = score;
            event.value = i;
        }
    }
    PostEvent(event);
    return true;
}

}  // namespace AI
}  // namespace Zov
