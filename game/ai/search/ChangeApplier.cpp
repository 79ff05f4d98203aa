// The search's own application of change records: every item changes only
// the board models of one search node (never the table, the log or a
// player object), and an image is copied before a record first changes it,
// so a node never writes into a board that its parent or a sibling shares.
#include <algorithm>

#include "game/ai/controller/Controller.h"
#include "game/ai/controller/OpponentHost.h"
#include "game/ai/controller/Profiler.h"
#include "game/ai/search/TreeNode.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImageEnvironment.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerModelOps.h"
#include "game/rules/transactions/Transaction.h"

namespace Zov {
namespace AI {

namespace {

bool InRange(int index, size_t size) { return index >= 0 && index < (int)size; }

// The hand entry an item names: its index when the entry there holds the
// card, else the first entry not yet taken out that does
int FindHandEntry(const PlayerImage& im, int index, const CardDefinition* card, const std::vector<uint8_t>& marks)
{
    // A null card accepts whatever entry the index names. An index of -1 goes straight to the
    // search by card.
    if (InRange(index, im.civilHand.size()) && (!card || im.civilHand[index]->card == card)) return index;
    for (int i = 0; i < (int)im.civilHand.size(); ++i) {
        const bool marked = InRange(i, marks.size()) && marks[i];
        // Entries already marked are skipped, so that two copies of one card played in the same
        // record take two different entries.
        if (!marked && im.civilHand[i]->card == card) return i;
    }
    return -1;
}

// Used cards are marked rather than erased, because later items of the record still name hand
// positions as they were at its start. An index of -1, a card not found, is ignored.
void Mark(std::vector<uint8_t>& marks, int index)
{
    if (index < 0) return;
    // The hand can grow within a record when a card is taken, so the marks may have to grow with
    // it.
    if ((int)marks.size() <= index) marks.resize(index + 1, 0);
    marks[index] = 1;
}

void RemoveMilitaryEntry(PlayerImage& im, int index, const MilitaryCardDefinition* card)
{
    // The index is used only if the entry there holds the named card; otherwise the card is looked
    // up.
    if (!InRange(index, im.militaryHand.size()) || (card && im.militaryHand[index].card != card)) {
        index = im.FindMilitaryHandIndex(card);
    }
    im.RemoveMilitaryCard(index);
}

void ChangeBlueBank(PlayerImage& im, int n)
{
    // The shortfall is fetched from the cards before the full amount is booked: with 2 in the bank
    // and a change of -5, 3 tokens are asked for first.
    const int bank = im.blueBank + n;
    if (bank < 0) im.ReturnTokensFromCards(-bank);
    im.blueBank += n;
}

}  // namespace

// Walks the items in order, switching the board they apply to, and takes the played cards out of
// the acting hand at the end. Without an image for the acting player nothing is applied.
void TreeNode::ApplyTransaction(Transaction& transaction, bool revert)
{
    ProfilerScope scope(ProfilerCategory::PerformTransaction);
    const int actingSeat = m_acting ? m_acting->GetSeatIndex() : -1;
    PlayerImage* acting = GetImage(actingSeat);
    if (!acting) return;
    // A count above 1 means another node shares the board. The returned copy must replace the old
    // pointer, or the writes would reach the shared one.
    if (acting->GetRefCount() > 1) acting = CopyImage(actingSeat);
    std::vector<uint8_t> marks(acting->civilHand.size(), 0);
    PlayerImage* target = acting;
    for (const ChangeItemRef& itemRef : transaction.items) {
        ChangeItem* item = itemRef.Get();
        if (!item) continue;
        if (item->kind == ChangeKind::SwitchPlayer) {
            // The items that follow go to this seat's board until SwitchBack. A seat without an
            // image falls back to the acting board.
            PlayerImage* other = GetImage(item->value1);
            if (other && other->GetRefCount() > 1) other = CopyImage(item->value1);
            target = other ? other : acting;
        } else if (item->kind == ChangeKind::SwitchBack) {
            target = acting;
        } else {
            ApplyChangeItem(*item, *target, marks, revert);
        }
    }
    // Going from the back keeps the remaining positions valid: with 1 and 3 marked, erasing 1
    // first would shift entry 3 to 2. The smaller of the two sizes covers a hand that has shrunk
    // since.
    for (int i = std::min((int)marks.size(), (int)acting->civilHand.size()) - 1; i >= 0; --i) {
        if (marks[i]) acting->civilHand.erase(acting->civilHand.begin() + i);
    }
}

// The caller passes a board this node owns alone; a case that touches a second board must copy
// that one itself. Only the two action-use kinds and SetMilitaryForCivilUsed read revert.
void TreeNode::ApplyChangeItem(ChangeItem& it, PlayerImage& im, std::vector<uint8_t>& marks, bool revert)
{
    PlayerImage* actingImage = GetActingImage();
    // The marks describe the acting hand, so cases that mark entries must first check that the
    // board is the acting one.
    const bool onActing = &im == actingImage;
    switch (it.kind) {
    case ChangeKind::TakeCardFromRow: {
        const CardDefinition* card = it.card;
        if (m_cardRow && InRange(it.value1, CardRowImage::kPositions)) {
            // The card leaves the row even when the item names one; the row's own card is used
            // only if the item has none.
            const CardDefinition* onRow = m_cardRow->TakeCard(it.value1);
            if (!card) card = onRow;
        }
        if (card) im.AddCardToHand(card, true, -1);
        return;
    }
    case ChangeKind::PlayActionCard: {
        if (!onActing) return;
        const int index = FindHandEntry(im, it.value1, it.card, marks);
        // A card that is not in the hand ends the item before any flag is set.
        if (index < 0) return;
        Mark(marks, index);
        if (im.CanUseSilkRoad()) im.silkRoadUsed = true;
        // Reading the entry after marking it is fine, since marked entries stay in place until the
        // record ends.
        if (im.civilHand[index]->takenThisTurn) im.harvardUsed = true;
        return;
    }
    case ChangeKind::LeaderFromHand: {
        if (onActing) Mark(marks, FindHandEntry(im, it.value1, it.card, marks));
        im.SetLeader(it.card);
        return;
    }
    case ChangeKind::RemoveLeader: {
        // As the rules' own removal: TEVRO_DOMBREL leaves his culture behind.
        const bool dombrel = im.leader && im.leader->IdRef() == CardIds::TEVRO_DOMBREL;
        // The leader test stands before this call because clearing removes the leader it looks at.
        im.ClearLeader();
        // The change in culture may be negative, and the total stops at 0.
        if (dombrel) im.culture = std::max(0, im.culture + PlayerModel::DombrelLeavingCulture(im));
        return;
    }
    case ChangeKind::ReplaceGolstav:
        im.ClearLeader();
        // This flag belongs to the node, not to the player's board.
        m_golstav = true;
        return;
    case ChangeKind::PlayCardFromHand:
        // The item carries no hand position, so -1 makes the search go by card.
        if (onActing) Mark(marks, FindHandEntry(im, -1, it.card, marks));
        im.PutCardInPlay(it.card);
        return;
    case ChangeKind::DiscardCardInPlay:
        im.RemoveFromPlay(it.card);
        return;
    case ChangeKind::TakeCardInPlayFrom: {
        PlayerImage* other = GetImage(it.value1);
        // The loser's board is copied before the card is removed. When that seat has no image the
        // card still comes into play here.
        if (other && other != &im) {
            if (other->GetRefCount() > 1) other = CopyImage(it.value1);
            other->RemoveFromPlay(it.card);
        }
        im.PutCardInPlay(it.card);
        return;
    }
    case ChangeKind::PlayTacticCard:
        // Only the hand and the flag change here; the tactic itself is put in place by SetTactic.
        RemoveMilitaryEntry(im, it.value1, it.military);
        im.tacticPlayed = true;
        return;
    case ChangeKind::PlayMilitaryCard:
    case ChangeKind::DiscardMilitaryHandCard:
    case ChangeKind::MilitaryCardAside:
        RemoveMilitaryEntry(im, it.value1, it.military);
        return;
    case ChangeKind::RaisePopulation:
        // The same number leaves the bank and joins the free workers, so their sum stays the same.
        im.yellowBank -= it.value1;
        im.freeWorkers += it.value1;
        return;
    case ChangeKind::TakeWonderFromRow:
        // A position outside the row leaves the row alone, but the wonder is still started.
        if (m_cardRow && InRange(it.value1, CardRowImage::kPositions)) m_cardRow->TakeCard(it.value1);
        im.SetUnfinishedWonder(it.card);
        return;
    case ChangeKind::BuildWonderStages:
        im.AddWonderStages(it.value1);
        return;
    case ChangeKind::CompleteWonder:
        if (im.unfinishedWonder) im.CompleteUnfinishedWonder();
        return;
    case ChangeKind::AbandonWonder:
        if (!im.unfinishedWonder) return;
        // One token per built stage goes back to the bank: two stages return 2.
        im.blueBank += im.wonderStagesBuilt;
        im.unfinishedWonder = nullptr;
        return;
    case ChangeKind::AddExtraUnitResources:
        im.extraUnitResources += it.value1;
        return;
    case ChangeKind::AddExtraMilitaryScience:
        im.extraMilitaryScience += it.value1;
        return;
    case ChangeKind::AddExtraUrbanResources:
        im.extraUrbanResources += it.value1;
        return;
    case ChangeKind::AddMilitaryBoost:
        im.militaryBoost += it.value1;
        return;
    case ChangeKind::MoveFarmTokens:
    case ChangeKind::MoveMineTokens:
    case ChangeKind::MoveLabTokens: {
        if (!InRange(it.value1, kAgeCount)) return;
        // The area comes from the distance to MoveFarmTokens, so the farm, mine and lab kinds must
        // stay consecutive and in the order of the slot areas.
        TechSlot& slot = im.Slot(it.kind - ChangeKind::MoveFarmTokens, it.value1);
        slot.tokens = (uint8_t)(slot.tokens + it.value2);
        // Tokens on the card and in the bank move against each other; a negative amount takes them
        // off the card and returns them.
        im.blueBank -= it.value2;
        return;
    }
    case ChangeKind::MoveWorkers:
        // Workers move between the free pool and the card, and a negative amount frees them. A
        // card without a slot changes neither.
        if (TechSlot* slot = im.FindTechSlot(it.card)) {
            slot->count = (uint8_t)(slot->GetCount(2) + it.value1);
            im.freeWorkers -= it.value1;
        }
        return;
    case ChangeKind::AddScience:
        // Science stops at 0 however large the loss: 3 with -5 gives 0. Culture below follows the
        // same rule.
        im.science = std::max(0, im.science + it.value1);
        return;
    case ChangeKind::AddCulture:
        im.culture = std::max(0, im.culture + it.value1);
        return;
    case ChangeKind::UseCivilActions: {
        // One of the two loops runs at most. Two actions used call UseCivilAction twice; with
        // revert the number becomes -2 and two are refunded.
        const int n = revert ? -it.value1 : it.value1;
        for (int i = 0; i < n; ++i) im.UseCivilAction();
        for (int i = 0; i < -n; ++i) im.RefundCivilAction();
        return;
    }
    case ChangeKind::UseMilitaryActions: {
        const int n = revert ? -it.value1 : it.value1;
        for (int i = 0; i < n; ++i) im.UseMilitaryAction();
        for (int i = 0; i < -n; ++i) im.RefundMilitaryAction();
        return;
    }
    case ChangeKind::AddCivilActions:
        im.AddCivilActions(it.value1);
        return;
    case ChangeKind::AddMilitaryActions:
        im.AddMilitaryActions(it.value1);
        return;
    case ChangeKind::AddYellowBank:
        im.yellowBank += it.value1;
        return;
    case ChangeKind::AddBlueBank:
        ChangeBlueBank(im, it.value1);
        return;
    case ChangeKind::DiscardCivilHandCard:
        // The card is only marked here and leaves the hand when the record ends.
        if (onActing) Mark(marks, FindHandEntry(im, it.value1, it.card, marks));
        return;
    case ChangeKind::MarkLeaderAge:
        im.MarkLeaderAge(it.card, true);
        return;
    case ChangeKind::SetTradeRouteUsed:
        im.tradeRouteUsed = true;
        return;
    case ChangeKind::SetLinerUsed:
        im.linerUsed = true;
        return;
    case ChangeKind::SetMilitaryForCivilUsed:
        im.militaryForCivilUsed = !revert;
        return;
    case ChangeKind::SetSecondPoliticalActionUsed:
        im.secondPoliticalActionUsed = true;
        return;
    case ChangeKind::SetCrossUpgradeDone:
        im.crossUpgradeDone = true;
        return;
    case ChangeKind::SetHalstrenOption:
        im.halstrenOption = it.value1;
        return;
    case ChangeKind::SetSulkiroBonusGranted:
        im.sulkiroBonusGranted = true;
        return;
    case ChangeKind::SetSorivaneBonusGranted:
        im.sorivaneBonusGranted = true;
        return;
    case ChangeKind::SetPretolinDiscountUsed:
        im.pretolinDiscountUsed = true;
        return;
    case ChangeKind::SetMirvayneExpansionUsed:
        im.mirvayneExpansionUsed = true;
        return;
    case ChangeKind::UseLouvreToken:
        im.TakeLouvreToken();
        return;
    case ChangeKind::SetLeaderReplaced:
        im.leaderReplaced = true;
        return;
    case ChangeKind::SetTactic:
        // An adopted common tactic keeps its improved mark, as at the table
        // (games of earlier builds played it without).
        im.SetTactic(it.military,
                     it.value2 == 1 && IsRulesRevisionAtLeast(GetImageEnvironment().GetRulesRevision(),
                                                              kRevisionAdoptedTacticFace));
        im.tacticPlayed = true;
        return;
    case ChangeKind::SetTovarikState:
        im.tovarikState = it.value1;
        return;
    case ChangeKind::SetChosenOpponent: {
        PlayerImage* chosen = GetImage(it.value1);
        // The opponent is stored as a player, not a seat; a seat without an image clears the
        // choice.
        im.chosenOpponent = chosen ? chosen->GetPlayer() : nullptr;
        return;
    }
    case ChangeKind::CountSpecialTech:
        im.specialTechCounter += 1;
        return;
    case ChangeKind::SetAdornedWonder:
        im.adornedWonder = it.card;
        return;
    case ChangeKind::SetTacticImproved:
        im.tacticImproved = true;
        return;
    case ChangeKind::PlayColony:
        RemoveMilitaryEntry(im, it.value1, it.military);
        im.AddColony(it.military, -1);
        return;
    case ChangeKind::LoseColony:
        im.RemoveColonyAt(it.value1);
        return;
    case ChangeKind::TakeColonyFrom: {
        PlayerImage* other = GetImage(it.value2);
        // The index refers to the other player's colonies and is checked against them. Taking from
        // oneself is ignored.
        if (!other || other == &im || !InRange(it.value1, other->colonies.size())) return;
        if (other->GetRefCount() > 1) other = CopyImage(it.value2);
        // The colony is read before its entry is removed, as the index would name another one
        // afterwards.
        const MilitaryCardDefinition* colony = other->colonies[it.value1];
        other->RemoveColonyAt(it.value1);
        im.AddColony(colony, -1);
        return;
    }
    case ChangeKind::RavageWonder: {
        if (!it.card) return;
        Vesk::String id = it.card->GetBaseId();
        id += CardIds::kRavagedSuffix;
        // The ravaged form is a card of its own, found by the base id plus a suffix. Without such
        // a card the wonder stays as it is.
        if (const CardDefinition* ravaged = GetImageEnvironment().FindCivilCard(id.CStr())) {
            im.ReplaceCompletedWonder(it.card, ravaged);
        }
        return;
    }
    case ChangeKind::AddQuestion:
    case ChangeKind::AddQuestionBoth:
    case ChangeKind::AddQuestionNext:
        if (onActing) {
            // A question of the Next kind has no other side and is queued through
            // AddQuestionSecond; the other two kinds name the other seat in value2.
            const int other = it.kind == ChangeKind::AddQuestionNext ? -1 : it.value2;
            QueueQuestion(im, it.value1, it.military, other, it.kind == ChangeKind::AddQuestionNext);
            // A question for both sides waits on the other side's board too, as in the game.
            PlayerImage* otherImage = it.kind == ChangeKind::AddQuestionBoth ? GetImage(other) : nullptr;
            if (otherImage && otherImage != &im) {
                if (otherImage->GetRefCount() > 1) otherImage = CopyImage(other);
                UnresolvedActionRef asked(
                    new UnresolvedAction(it.value1, it.military, m_acting, otherImage->GetPlayer(), 0));
                // The other board gets a question object of its own, so that advancing the step of
                // one does not move the other. No answers are built for it here.
                otherImage->AddQuestion(asked.Get());
            }
        } else {
            // The search never waits for an opponent's choice: the opponent
            // loses its cheapest building or unit instead
            LoseCheapestBuilding(im);
        }
        return;
    case ChangeKind::AddAggressionLoot:
    case ChangeKind::AddBlueTokenShortage: {
        // As with the questions above, an opponent is not asked and pays with a building or unit
        // at once.
        if (!onActing) {
            LoseCheapestBuilding(im);
            return;
        }
        UnresolvedActionRef question;
        PlayerImage* other = nullptr;
        // The two kinds use the values differently: loot names the other seat in value1 and the
        // amount in value2, while the shortage hands both on as they are and has no other side.
        if (it.kind == ChangeKind::AddAggressionLoot) {
            other = GetImage(it.value1);
            Player* otherPlayer = other ? other->GetPlayer() : nullptr;
            question = new UnresolvedAction(UnresolvedAction::AggressionLoot, it.military, m_acting, otherPlayer,
                                            it.value2);
        } else {
            question = new UnresolvedAction(it.military, it.value1, it.value2);
        }
        im.AddQuestion(question.Get());
        // Answers are built only when this question is at the head of the queue; behind another
        // one they would replace the answers still being chosen from.
        if (im.GetFirstUnresolvedAction() == question.Get()) im.BuildAnswers(other, false);
        return;
    }
    case ChangeKind::ResolveQuestion:
        if (UnresolvedAction* first = im.GetFirstUnresolvedAction()) im.RemoveQuestion(first);
        // The counter stops at 0, and the old answers are cleared because they belong to the
        // question just removed.
        im.currentQuestion = std::max(0, im.currentQuestion - 1);
        im.ClearAnswers();
        return;
    case ChangeKind::ResolveWar:
        // Wars are resolved in order, the first in the list being the one removed.
        if (!im.wars.empty()) im.wars.erase(im.wars.begin());
        return;
    case ChangeKind::AdvanceQuestionStep:
        if (UnresolvedAction* first = im.GetFirstUnresolvedAction()) first->NextStep();
        return;
    case ChangeKind::AddWarStrength:
        // Each image holds its own copy of the war, so this writes no other board.
        if (UnresolvedAction* war = im.GetFirstWar()) {
            // The first amount belongs to the side that declared the war, the second to its
            // target.
            if (war->owner == im.GetPlayer())
                war->amount1 = (uint16_t)(war->amount1 + it.value1);
            else
                war->amount2 = (uint16_t)(war->amount2 + it.value1);
        }
        return;
    case ChangeKind::CancelPact: {
        Pact* pact = PlayerModel::FindPactOfCard(im, it.military);
        if (!pact) return;
        // This reference keeps the pact alive while the boards drop theirs. The partner is read
        // before the removal for the same reason.
        PactRef keep(pact);
        Player* partner = pact->GetPartner(im.GetPlayer());
        im.RemovePact(it.military);
        const int partnerSeat = partner ? partner->GetSeatIndex() : -1;
        if (PlayerImage* other = GetImage(partnerSeat)) {
            // The partner's board holds the pact too and must lose it in the same step, after
            // being copied if shared.
            if (other->GetRefCount() > 1) other = CopyImage(partnerSeat);
            other->RemovePact(it.military);
        }
        return;
    }
    case ChangeKind::DeclareOlympics:
        im.olympicsDeclared = true;
        im.olympicGames = true;
        return;
    case ChangeKind::UseRedCross:
        im.redCrossUsed = true;
        im.redCrossUses += 1;
        return;
    case ChangeKind::TakeCivilHandCardFrom: {
        PlayerImage* other = GetImage(it.value2);
        if (!other || other == &im || !InRange(it.value1, other->civilHand.size())) return;
        if (other->GetRefCount() > 1) other = CopyImage(it.value2);
        // The card is read before the erase, which would leave another entry at this index. The
        // hand is erased directly, since the marks cover the acting hand as a played-card list
        // only.
        const CardDefinition* card = other->civilHand[it.value1]->card;
        other->civilHand.erase(other->civilHand.begin() + it.value1);
        im.AddCardToHand(card, false, -1);
        return;
    }
    case ChangeKind::SetKidnappedCard:
        im.kidnappedCard = it.card;
        return;
    case ChangeKind::PlayWonderFromHand:
        // The wonder comes from the hand, so the card row is left untouched.
        if (onActing) Mark(marks, FindHandEntry(im, -1, it.card, marks));
        im.SetUnfinishedWonder(it.card);
        return;
    case ChangeKind::GainKidnappingCard:
        // The item names no card, so it is looked up by its id; if the definition is not found the
        // hand stays as it is.
        if (const MilitaryCardDefinition* card = GetImageEnvironment().FindMilitaryCard(CardIds::KIDNAPPING)) {
            im.AddMilitaryCardToHand(card, -1);
        }
        return;
    case ChangeKind::LoseKidnappingCard:
        if (const MilitaryCardDefinition* card = GetImageEnvironment().FindMilitaryCard(CardIds::KIDNAPPING)) {
            im.RemoveMilitaryCard(im.FindMilitaryHandIndex(card));
        }
        return;
    default:
        // Draws, reveals, phase steps, knowledge of military
        // cards, counters, trace and log lines change no board model here
        return;
    }
}

// Queues a question on the board the caller passes, which must already be the node's own copy.
// With no player at the other seat the short form without sides is used.
void TreeNode::QueueQuestion(PlayerImage& target, int type, const MilitaryCardDefinition* card, int otherSeat,
                             bool second)
{
    PlayerImage* other = GetImage(otherSeat);
    Player* otherPlayer = other ? other->GetPlayer() : nullptr;
    UnresolvedActionRef question(otherPlayer ? new UnresolvedAction(type, card, m_acting, otherPlayer, 0)
                                             : new UnresolvedAction(type, card));
    if (second)
        target.AddQuestionSecond(question.Get());
    else
        target.AddQuestion(question.Get());
    // Answers are prepared only for a question now at the head of the queue, and not for a war.
    // The test compares the object itself, since two questions can have the same type and card.
    if (type != UnresolvedAction::War && target.GetFirstUnresolvedAction() == question.Get()) {
        target.BuildAnswers(other, false);
    }
}

// Stands in for an opponent's choice of loss. The board is written directly, so the caller must
// pass one this node owns alone.
void TreeNode::LoseCheapestBuilding(PlayerImage& target)
{
    constexpr int kNoCost = 999;
    TechSlot* cheapest = nullptr;
    int best = kNoCost;
    for (TechSlot& slot : target.techSlots) {
        if (!slot.inPlay || !slot.card || slot.GetCount(2) < 1) continue;
        const int cost = target.GetBuildCost(slot.card);
        // The comparison is strict, so on equal costs the earlier slot is taken: costs 3, 2, 2
        // pick the second. A cost of 999 or more is not chosen.
        if (cost < best) {
            best = cost;
            cheapest = &slot;
        }
    }
    if (!cheapest) return;
    // The building or unit is lost but its worker is not: it goes back to the free workers.
    cheapest->count = (uint8_t)(cheapest->count - 1);
    target.freeWorkers += 1;
}

// Puts one pact on the boards of both players. The offering player's own earlier pact is cancelled
// first; the partner's is not looked at.
void TreeNode::OfferPact(const MilitaryCardDefinition* card, Player* offering, Player* partner, bool sideA)
{
    if (!offering || !partner) return;
    CancelOwnPact(offering);
    const int seats[2] = {offering->GetSeatIndex(), partner->GetSeatIndex()};
    // Both images hold the same pact.
    Pact* pact = nullptr;
    for (int seat : seats) {
        PlayerImage* image = GetImage(seat);
        if (!image) continue;
        // The image is fetched and copied only after the cancelling, which may itself have
        // replaced the boards.
        if (image->GetRefCount() > 1) image = CopyImage(seat);
        // The first board found creates the pact and the second receives the same object. sideA
        // decides which of the two players is named first.
        if (pact) image->AddPact(pact);
        else pact = image->AddPact(card, sideA ? offering : partner, sideA ? partner : offering, offering);
    }
}

// Removes the player's own pact from both boards; a player without an image or without such a pact
// is left alone.
void TreeNode::CancelOwnPact(Player* player)
{
    PlayerImage* image = GetImageOf(player);
    const Pact* pact = image ? image->FindOwnPact() : nullptr;
    if (!pact) return;
    // Card and seats are read before the loop, because removing the pact from the first board may
    // end its life. A pact without a partner gives seat -1.
    const MilitaryCardDefinition* card = pact->card;
    const int seats[2] = {player->GetSeatIndex(), pact->GetPartner(player) ? pact->GetPartner(player)->GetSeatIndex() : -1};
    for (int seat : seats) {
        PlayerImage* owner = GetImage(seat);
        if (!owner) continue;
        if (owner->GetRefCount() > 1) owner = CopyImage(seat);
        owner->RemovePact(card);
    }
}

}  // namespace AI
}  // namespace Zov
