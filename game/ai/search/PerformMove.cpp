// Playing a move on a search node: the node takes its parent's board models
// (sharing what the move leaves alone, copying what it changes), builds the
// move's change record with the rules' own transactions, applies it with the
// search's applier, and does what the session's states would do around it
// (the end of the turn, the questions a political move raises).
#include <algorithm>

#include "game/rules/cards/CardKeys.h"
#include "game/ai/controller/Controller.h"
#include "game/ai/controller/OpponentHost.h"
#include "game/ai/controller/Profiler.h"
#include "game/ai/eval/CardLookups.h"
#include "game/ai/search/TreeNode.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImagePool.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/Transaction.h"

namespace Zov {
namespace AI {

namespace {

bool DevelopsTechnology(int kind)
{
    return kind == PLAY_TECH || kind == PRETOLIN_PLAY_TECH || kind == WOLTRIM_PLAY_TECH || kind == DO_REVOLUTION ||
           kind == WOLTRIM_DO_REVOLUTION;
}

// Moves that change other players' boards as well as the acting one's
bool CopiesAllImages(int kind, const PlayerImage* acting)
{
    switch (kind) {
    case PLAY_AGGRESSION:
    case FAIL_AGGRESSION:
    case RESOLVE_EVENT:
    case OFFER_PACT:
    case CANCEL_PACT:
    case CONQUER_WITH_MIRVAYNE:
    case BUILD_OPPONENTS_WONDER:
        return true;
    default:
        // Developing a technology reaches other boards only through this pact; without it, copying
        // the acting image is enough.
        return DevelopsTechnology(kind) && acting && acting->HasPact(CardKey::SCIENTIFIC_COOPERATION);
    }
}

// The range test leans on the enum's numbering: it covers 3 to 12 and leaves out TRY_AGGRESION
// (2).
bool AsksQuestions(int kind) { return kind == RESOLVE_INTERNATIONAL_AGREEMENT_DECISION || kind == PASS_POLITIC ||
                                       (kind >= PLAY_AGGRESSION && kind <= RESOLVE_EVENT); }

// A negative index is how a move says that no card is involved, and it becomes null here.
const CardDefinition* HandCard(const PlayerImage& image, int index)
{
    return index >= 0 ? image.GetCivilHandCard(index) : nullptr;
}

const CardDefinition* SlotCard(const PlayerImage& image, int slot)
{
    return slot >= 0 && slot < kSlotCount ? image.techSlots[slot].card : nullptr;
}

Player* PlayerAtSeat(int seat)
{
    OpponentHost& host = GetOpponentHost();
    // A player's position in the host's list is not assumed to equal the seat, hence the search;
    // an unknown seat gives null.
    for (int i = 0; i < host.GetPlayerCount(); ++i) {
        Player* p = host.GetPlayerAt(i);
        if (p && p->GetSeatIndex() == seat) return p;
    }
    return nullptr;
}

// The unit whose strength comes nearest the need (above it preferred)
const CardDefinition* NearestCastleSacrifice(const PlayerImage& image, int need)
{
    const CardDefinition* best = nullptr;
    int bestDistance = 1000;
    for (int i = SlotIndex(Area::Infantry, 0); i < kSlotCount; ++i) {
        const TechSlot& s = image.techSlots[i];
        if (!s.inPlay || !s.card || s.count < 1) continue;
        const int strength = s.card->GetStrength();
        // A shortfall costs an extra 100. For a need of 5, strength 7 scores 2 while strength 4
        // scores 101, so the stronger unit wins. On a tie the lower slot stays, because the
        // comparison is strict.
        const int distance = strength >= need ? strength - need : 100 + need - strength;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = s.card;
        }
    }
    return best;
}

}  // namespace

// Runs in a fixed order: share or copy the parent's models, build the change into scratch, apply
// it, then raise questions. The scratch transaction is a buffer lent by the caller; its items and
// lines are emptied before a normal return.
void TreeNode::PerformMove(const TreeNode& parent, Transaction& scratch)
{
    m_performed = true;
    const int kind = GetMoveKind();
    const int a = m_move ? m_move->GetFirst() : -1;
    const int b = m_move ? m_move->GetSecond() : -1;
    const int actingSeat = m_acting ? m_acting->GetSeatIndex() : -1;

    // The parent's row is shared unless the move takes a card from it or ends the turn, since a
    // change to a shared row would show in the parent too.
    m_cardRow = TakesRowCard(kind) || kind == END_TURN ? CardRowImageRef(new CardRowImage(parent.m_cardRow))
                                                    : parent.m_cardRow;
    // PREPARE_EVENT is the one kind that adds to the event knowledge in BuildMove, so it alone
    // gets its own copy.
    m_knowledge = kind == PREPARE_EVENT && parent.m_knowledge ? EventKnowledgeRef(new EventKnowledge(*parent.m_knowledge))
                                                              : parent.m_knowledge;
    {
        ProfilerScope scope(ProfilerCategory::CopyImage);
        const bool all = CopiesAllImages(kind, parent.GetImage(actingSeat));
        PlayerImagePool& pool = GetOpponentHost().GetImagePool();
        for (int seat = 0; seat < kMaxSeats; ++seat) {
            if (!parent.m_images[seat]) continue;
            // Copy on write by seat: an image that stays shared with the parent must not be
            // modified by this move.
            m_images[seat] = all || seat == actingSeat ? PlayerImage::CopyFromPool(pool, parent.m_images[seat])
                                                       : parent.m_images[seat];
        }
    }
    PlayerImage* image = GetImage(actingSeat);
    if (!image) return;

    {
        ProfilerScope scope(ProfilerCategory::CreateTransaction);
        if (kind == END_TURN) {
            EndTurn(a, scratch);
        } else {
            BuildMove(kind, a, b, scratch);
        }
    }
    // Pact moves and PREPARE_EVENT do their work directly in BuildMove, and a plain end of turn
    // does its work inside EndTurn, so scratch holds nothing to apply for them. The two settling
    // ends do leave a record there.
    const bool applies = !(kind == OFFER_PACT || kind == CANCEL_PACT || kind == PREPARE_EVENT ||
                           (kind == END_TURN && a != kEndTurnColonySettled && a != kEndTurnDiscardsSettled));
    if (applies) {
        ApplyTransaction(scratch, false);
        scratch.items.clear();
        if (PlayerImage* acting = GetImage(actingSeat)) acting->Recalculate();
    }
    // Moves that skipped the applier pass here as well, so nothing is left over for the next user
    // of the buffer.
    scratch.items.clear();
    scratch.lines.clear();

    // A node that already has children, for instance political moves added while building, is not
    // given answers on top.
    if (AsksQuestions(kind) && m_children.empty()) AskQuestions();
}

void TreeNode::AskQuestions()
{
    PlayerImage* image = GetActingImage();
    if (!image || !image->HasOpenQuestions()) return;
    UnresolvedAction* first = image->GetFirstUnresolvedAction();
    if (!first) return;
    // The action's target answers if there is one, otherwise its current player; the answers are
    // still stored on the acting image.
    Player* answering = first->target ? first->target : first->GetCurrentPlayer();
    image->BuildAnswers(answering ? GetImageOf(answering) : nullptr, false);
}

// Translates the compact move into a rules transaction. What a and b mean depends on the kind: a
// row position, a hand index, a slot, a seat or a choice. Some cases edit the node's own image
// directly instead of filling t. The acting image must exist, which PerformMove checks before
// calling.
void TreeNode::BuildMove(int kind, int a, int b, Transaction& t)
{
    const int actingSeat = m_acting ? m_acting->GetSeatIndex() : -1;
    PlayerImage& I = *GetImage(actingSeat);
    OpponentHost& host = GetOpponentHost();
    // Combined kinds such as TAKE_AND_PLAY_TECH build just the taking here; playing the card is a
    // separate move later on the path. A position outside the row records nothing.
    if (TakesRowCard(kind)) {
        const CardDefinition* card = m_cardRow && a >= 0 && a < CardRowImage::kPositions ? m_cardRow->GetCard(a) : nullptr;
        if (card) I.CardTakingTransaction(t, card, a, kind == PRETOLIN_TAKE_CARD, false);
        return;
    }
    switch (kind) {
    case RESOLVE_INTERNATIONAL_AGREEMENT_DECISION: {
        // An index outside the answers counts as a refusal.
        const bool substitute = a >= 0 && a < (int)I.answers.size() && I.answers[a].affirmative;
        t.AddItem(ChangeKind::ResolveQuestion);
        I.currentQuestion += 1;
        if (substitute) {
            I.substituteActive = true;
            I.substituteCivilActions = 5;
        } else if (host.HasDigitalEvents()) {
            AddPoliticalMoves();
        }
        return;
    }
    case PASS_POLITIC:
    case TRY_AGGRESION:
        return;
    case PLAY_AGGRESSION:
    case FAIL_AGGRESSION: {
        const MilitaryCardDefinition* card = I.GetMilitaryHandCard(a);
        Player* target = PlayerAtSeat(b);
        PlayerImage* targetImage = GetImage(b);
        if (!card || !target || !targetImage) return;
        // Strength is measured before the card is recorded as played, and this same figure decides
        // the resolution.
        const int attack = I.GetAggressionStrength(targetImage, card);
        I.PlayAggressionOrWar(t, card, a, target, nullptr, false);
        // A war card is played but not resolved here. FAIL_AGGRESSION also leaves the attack
        // unresolved and, above level 0, lets the target put up a simulated defence.
        if (kind == PLAY_AGGRESSION && card->IsAggression()) {
            I.ResolveAggression(t, card, *targetImage, false, attack, false);
        }
        if (host.IsExtraPoliticalStep()) I.secondPoliticalActionUsed = true;
        if (kind == FAIL_AGGRESSION && m_controller->GetLevel() > 0) SimulateDefence(b, t);
        return;
    }
    case SACRIFICE_VORDANIK:
        I.VordanikConquestTransaction(t, false);
        return;
    case COLONIZE:
        I.InstantColonyTransaction(t, I.GetMilitaryHandCard(a), a, true, false);
        return;
    case CONQUER_WITH_MIRVAYNE:
        I.MirvayneExpansionTransaction(t, false);
        return;
    case PRADOLET_OLYMPICS:
        I.PradoletOlympicsTransaction(t, false);
        return;
    case OFFER_PACT:
        OfferPact(I.GetMilitaryHandCard(a), m_acting, PlayerAtSeat(b), m_move->GetFlag());
        return;
    case CANCEL_PACT:
        if (a >= 0 && a < (int)I.pacts.size()) CancelOwnPact(I.pacts[a]->offeredBy);
        return;
    // Rewards go straight into this node's image and are held at zero or above, so no transaction
    // is needed.
    case PREPARE_EVENT: {
        const MilitaryCardDefinition* event = I.GetMilitaryHandCard(a);
        if (!event) return;
        if (m_knowledge) m_knowledge->AddKnownFutureEvent(event);
        auto addCulture = [&I](int n) { I.culture = std::max(0, I.culture + n); };
        if (HasLeaderKey(I, CardKey::QUELMARO)) I.science = std::max(0, I.science + 1);
        if (HasLeaderKey(I, CardKey::BELVAMOR)) addCulture(I.leader->GetFirstGenericEffect());
        if (HasLeaderKey(I, CardKey::OSMINDRA)) addCulture(2);
        const int multiplier = host.HasOption("eventRewardMultiplier") ? host.GetOption("eventRewardMultiplier") : 1;
        // An event of age 2 gives 2 culture with the default multiplier of 1. The event is read
        // before its card leaves the hand below.
        addCulture(event->GetAge() * multiplier);
        I.RemoveMilitaryCard(a);
        if (host.IsExtraPoliticalStep()) I.secondPoliticalActionUsed = true;
        return;
    }
    case RESOLVE_EVENT: {
        UnresolvedAction* first = I.GetFirstUnresolvedAction();
        if (!first) return;
        // The action is read again after the answer has been applied, so this reference keeps it
        // alive meanwhile.
        UnresolvedActionRef keep(first);
        I.ApplyAnswer(t, *first, a, false);
        // Loot taken in several steps stays on the same question until its last step; any other
        // answer moves on to the next question.
        if (first->type == UnresolvedAction::AggressionLoot && first->HasNextStep()) {
            t.AddItem(ChangeKind::AdvanceQuestionStep);
        } else {
            t.AddItem(ChangeKind::ResolveQuestion);
            I.currentQuestion += 1;
        }
        return;
    }
    case PLAY_LEADER:
    case EXCHANGE_LEADER: {
        const CardDefinition* wonder = nullptr;
        // The second argument picks a completed wonder only under this leader; otherwise no wonder
        // is passed.
        if (HasLeaderKey(I, CardKey::SULKIRO) && b >= 0 && b < (int)I.completedWonders.size()) {
            wonder = I.completedWonders[b];
        }
        I.LeaderPlayingTransaction(t, HandCard(I, a), wonder, false, false);
        return;
    }
    case DO_REVOLUTION:
    case PRETOLIN_PLAY_TECH:
    case PLAY_TECH:
        I.TechPlayingTransaction(t, HandCard(I, a), kind == DO_REVOLUTION, HandCard(I, b), b,
                                 kind == PRETOLIN_PLAY_TECH, false);
        return;
    case WOLTRIM_DO_REVOLUTION:
    case WOLTRIM_PLAY_TECH:
        I.WoltrimTechPlayingTransaction(t, HandCard(I, a), kind == WOLTRIM_DO_REVOLUTION, HandCard(I, b), b, false);
        return;
    case USE_HALSTREN:
        I.HalstrenTransaction(t, a, false);
        return;
    case PLAY_BOOSTER_CARD:
        // Here b is the hand index, while a is a choice that matters only by being 2 or not.
        I.ActionCardTransaction(t, HandCard(I, b), b, false, a == 2);
        return;
    case BUILD_WONDER_FIRST:
    case BUILD_WONDER:
        I.WonderBuildingTransaction(t, a, HandCard(I, b), b, false, m_move->GetFlag(), nullptr);
        return;
    case SPEND_LOUVRE_TOKEN:
        I.LouvreUseTransaction(t, false);
        return;
    case BUILD_OPPONENTS_WONDER:
        I.WonderBuildingTransaction(t, 1, nullptr, -1, false, false, PlayerAtSeat(a));
        return;
    case VELMORA_BUILD:
        I.VelmoraTransaction(t, SlotCard(I, a), false, m_move->GetFlag());
        return;
    case RAISE_POPULATION:
        I.PopulationIncreasingTransaction(t, HandCard(I, b), b, false, m_move->GetFlag());
        return;
    case RAISE_POPULATION_LINER:
        I.LinerTransaction(t, false);
        return;
    case DESTROY:
    case REBUILD:
        I.DestroyingTransaction(t, SlotCard(I, a), false);
        return;
    case PRETOLIN_UPGRADE:
    case UPGRADE: {
        // The first argument packs two values as target slot * 3 + source age: 17 means slot 5 and
        // age 2. The source is then looked up in the target's own area, so an upgrade never
        // crosses areas.
        const int target = a / 3;
        const int sourceAge = a % 3;
        if (target < 0 || target >= kSlotCount) return;
        const int area = target / kAgeCount;
        const CardDefinition* source = I.Slot(area, sourceAge).card;
        I.UpgradingTransaction(t, source, SlotCard(I, target), HandCard(I, b), b, kind == PRETOLIN_UPGRADE, false,
                               m_move->GetFlag());
        I.techSlots[target].aiMark = true;
        return;
    }
    case PRETOLIN_BUILD:
    case BUILD:
        if (a < 0 || a >= kSlotCount) return;
        I.BuildingTransaction(t, SlotCard(I, a), HandCard(I, b), b, kind == PRETOLIN_BUILD, false, m_move->GetFlag());
        I.techSlots[a].aiMark = true;
        return;
    case PLAY_TACTIC:
        I.TacticPlayingTransaction(t, I.GetMilitaryHandCard(a), a, false);
        return;
    case ADOPT_TACTIC: {
        bool improved = false;
        const MilitaryCardDefinition* tactic = GetImageEnvironment().GetCommonTactic(a, &improved);
        if (tactic) I.TacticCopyingTransaction(t, tactic, b == 1, false);
        return;
    }
    case USE_KOSTRELA:
        I.AddResourcePayment(t, TriangularBonus(a));
        return;
    case SACRIFICE_UNIT:
        // Only counts the unit as chosen. The workers leave the board when the turn ends with
        // kEndTurnColonySettled, where EndTurn reads this counter.
        if (a >= 0 && a < kSlotCount) I.techSlots[a].selected = (uint8_t)(I.techSlots[a].selected + 1);
        return;
    case DISCARD:
        // The card is marked rather than removed, so hand indices in later moves of the path still
        // hold. EndTurn gathers the marked cards and discards them together.
        if (a >= 0 && a < (int)I.militaryHand.size()) I.militaryHand[a].takenThisTurn = true;
        return;
    default:
        return;
    }
}

// Settles pending sacrifices and discards, then runs production if this kind of end allows it.
// What goes into t is applied by PerformMove after this returns, so production here does not yet
// see those discards.
void TreeNode::EndTurn(int a, Transaction& t)
{
    PlayerImage& I = *GetActingImage();
    if (a == kEndTurnColonySettled) {
        for (const TechSlot& slot : I.techSlots) {
            // Two units chosen in a slot become a change of -2 workers and -2 population, so they
            // do not return to the free workers.
            const int n = slot.selected;
            if (n == 0 || !slot.card) continue;
            t.AddMoveWorkers(slot.card, -n);
            t.AddRaisePopulation(-n);
        }
    }
    if (a == kEndTurnColonySettled || a == kEndTurnDiscardsSettled) {
        std::vector<int> marked;
        for (int i = 0; i < (int)I.militaryHand.size(); ++i) {
            if (I.militaryHand[i].takenThisTurn) marked.push_back(i);
        }
        if (!marked.empty()) I.DiscardMilitaryCards(t, marked, false, false);
    }
    // The choice 0 to 2 cannot clash with the negative closing codes. PerformMove does not apply t
    // for such an end, so the bonus gets its own transaction and takes effect before production.
    if (HasLeaderKey(I, CardKey::TOVARIK) && a >= 0 && a <= 2) {
        Transaction bonus;
        I.TovarikDecisionTransaction(bonus, a, false);
        ApplyTransaction(bonus, false);
    }
    PlayerImage& after = *GetActingImage();
    // With happiness 1 and 2 free workers, a requirement of 3 still produces, while 4 skips the
    // whole block. The order counts: corruption is paid before new resources arrive, and
    // consumption after new food.
    if (a != kEndTurnClosing && a != kEndTurnColonySettled &&
        after.happiness + after.freeWorkers >= after.GetRequiredHappiness()) {
        after.culture = std::max(0, after.culture + after.cultureRate);
        after.science = std::max(0, after.science + after.scienceRate);
        after.PayCorruption();
        after.ProduceFood();
        after.PayConsumption();
        after.ProduceResources();
    }
    RecalculateImages();
}

// Estimates how the target would answer an attack and records it in t. The gap is attack minus
// defence, and cards are spent until it reaches zero or the means run out.
void TreeNode::SimulateDefence(int targetSeat, Transaction& t)
{
    PlayerImage* acting = GetActingImage();
    PlayerImage* defender = GetImage(targetSeat);
    if (!acting || !defender) return;
    // Looked up by hand index once more, so the attack card must still be in the acting hand at
    // this point.
    const MilitaryCardDefinition* card = m_move ? acting->GetMilitaryHandCard(m_move->GetFirst()) : nullptr;
    int gap = acting->GetAggressionStrength(defender, card) - defender->GetDefenceStrength(acting, false);
    int actions = defender->GetUsableMilitaryActions();
    std::vector<int> discards;
    const int hand = (int)defender->militaryHand.size();
    auto cardAt = [defender](int i) { return defender->militaryHand[i].card; };

    // The second test keeps two null players from counting as a match.
    if (acting->GetDravokOpponent() == defender->GetPlayer() && defender->GetPlayer()) {
        // The defender's hand is visible: its best cards first
        for (int i = hand - 1; i >= 0 && actions > 0 && gap > 0; --i) {
            if (!cardAt(i) || !cardAt(i)->IsBonus()) continue;
            discards.push_back(i);
            // A gap of 5 against bonus cards of ages 2 and 1 falls by 4 and then by 2, which
            // closes it with two discards.
            gap -= 2 * cardAt(i)->GetAge();
            --actions;
        }
        for (int i = hand - 1; i >= 0 && actions > 0 && gap > 0; --i) {
            // Bonus cards were handled by the first loop; skipping them prevents a card from being
            // listed twice.
            if (cardAt(i) && cardAt(i)->IsBonus()) continue;
            discards.push_back(i);
            gap -= 1;
            --actions;
        }
    } else {
        // Without sight of the hand, the number of cards tried is capped by actions: with 3
        // actions and 5 cards, indices 2, 1 and 0 are tried, each worth its age.
        for (int i = std::min(actions, hand) - 1; i >= 0 && gap > 0; --i) {
            discards.push_back(i);
            gap -= cardAt(i) ? cardAt(i)->GetAge() : 0;
        }
    }
    const CardDefinition* unit = nullptr;
    if (gap > 0 && HasWonderKey(*defender, CardKey::HIMEJI_CASTLE)) {
        // The castle's own bonus is taken off first, so the unit need only cover the rest. One
        // that falls short can still be chosen if none reaches the need.
        unit = NearestCastleSacrifice(*defender, gap - GetHimejiBonus(false));
    }
    if (discards.empty() && !unit) return;
    // The loops run from the end of the hand, and the visible case makes two passes, so the
    // indices are not in ascending order yet.
    std::sort(discards.begin(), discards.end());
    // The defence must be recorded between the switch and the switch back, so that it belongs to
    // the defender and later items to the attacker again.
    t.AddSwitchPlayer(defender->GetPlayer());
    defender->AddAggressionDefence(t, card, discards, unit, false);
    t.AddSwitchBack();
}

// Everything is shared with the parent except the acting image, which is copied because the
// sacrifice changes it. With no unit chosen, the node stands as an unchanged copy.
void AggressionTreeNode::PerformMove(const TreeNode& parent, Transaction& scratch)
{
    ShareState(parent);
    const int seat = m_acting ? m_acting->GetSeatIndex() : -1;
    PlayerImage* image = CopyImage(seat);
    if (!image || !m_sacrificedUnit) return;
    image->HimejiAggressionSacrifice(scratch, m_sacrificedUnit, true, false);
    ApplyTransaction(scratch, false);
    scratch.items.clear();
    scratch.lines.clear();
}

// A STEAL_BLUE_TECH move merely notes a choice in m_taken. The end of turn closes the selection
// and resolves the war once with the four choices together.
void StealBlueTechTreeNode::PerformMove(const TreeNode& parent, Transaction& scratch)
{
    ShareState(parent);
    const int kind = GetMoveKind();
    const int a = m_move ? m_move->GetFirst() : -1;
    if (kind == STEAL_BLUE_TECH) {
        if (a >= 0 && a < kSpecialTechCount) m_taken[a] = true;
        return;
    }
    if (kind != END_TURN) return;
    PlayerImage* image = GetActingImage();
    UnresolvedAction* war = image ? image->GetFirstWar() : nullptr;
    if (!war) return;
    // Copying the images below may release the one this action came from, so the reference keeps
    // it usable for finding both sides.
    UnresolvedActionRef keep(war);
    Player* victim = war->target == m_controller->GetPlayer() ? war->owner : war->target;
    for (Player* p : {war->owner, war->target}) {
        if (p) CopyImage(p->GetSeatIndex());
    }
    // Fetched only after copying, so that these point at this node's images and not at those
    // shared with the parent. The war is likewise read anew from the taker's copy.
    PlayerImage* taker = GetActingImage();
    PlayerImage* loser = GetImageOf(victim);
    if (!taker || !loser || loser == taker) return;
    UnresolvedAction* takerWar = taker->GetFirstWar();
    if (!takerWar) return;
    taker->ResolveTechnologyWar(scratch, *takerWar, *loser, m_taken[0], m_taken[1], m_taken[2], m_taken[3], false);
    ApplyTransaction(scratch, false);
    scratch.items.clear();
    scratch.lines.clear();
    RecalculateImages();
}

}  // namespace AI
}  // namespace Zov
