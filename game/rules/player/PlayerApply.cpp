// Carrying out and taking back the items of a change record. The forward
// application writes into the item what its revert needs; reverting an
// applied item gives back the model and the table that were there before.
//
// Every index an item carries is checked before it is used: a bad one is a
// failed soft assertion and the item is skipped, in both directions.
#include <algorithm>

#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerModelOps.h"
#include "game/rules/player/PlayerTable.h"
#include "game/rules/transactions/TransactionEnvironment.h"

namespace Zov {

namespace {

// Valid row positions run from 0 to 12. Both items that take something from the row test value1
// against this bound before they touch the row.
constexpr int kRowPositions = 13;

// Games of earlier builds found an adopted common tactic's face only among the
// cards the session placed, and so played it without its improved mark.
bool AdoptedTacticKeepsItsFace()
{
    // This gate is asked in two places that have to agree: when a face is looked up among the
    // common tactics, and when SetTacticFromItem decides whether to pass the improved mark on.
    // Below the revision both are off, so a replayed game shows the same tactic it showed when it
    // was played.
    return IsRulesRevisionAtLeast(GetImageEnvironment().GetRulesRevision(), kRevisionAdoptedTacticFace);
}

// The face of a tactic taken over from another card: one the session placed,
// else the common tactic of that card and side (an adopted one).
CardInstance* FindTakenTactic(const PlayerTable& table, const MilitaryCardDefinition* card, bool side)
{
    // A card the session placed wins over a common tactic with the same definition and side. The
    // second lookup runs when the first one finds nothing and the game's rules revision allows it.
    if (CardInstance* played = table.FindPlayedCard(card, side)) return played;
    if (!AdoptedTacticKeepsItsFace()) return nullptr;
    // The null test sits in the loop condition, so a null card skips the search and the result is
    // nullptr. The list is asked for with seat -1 here, while the tactic items below ask for it
    // with their own seat.
    for (int i = 0; card && i < table.GetSharedTacticCount(-1); ++i) {
        CardInstance* common = table.GetSharedTactic(-1, i);
        if (common && common->GetMilitary() == card && table.IsImproved(common) == side) return common;
    }
    return nullptr;
}

// Layout: bit 0 is inPlay, bits 1 to 8 are count, bits 9 to 16 are tokens. A slot in play with
// count 2 and 3 tokens packs to 1 + 4 + 1536 = 1541. The slot's card is not part of the number and
// has to be saved separately where it matters.
int PackSlot(const TechSlot& slot) { return (slot.inPlay ? 1 : 0) | (slot.count << 1) | (slot.tokens << 9); }

// Inverse of PackSlot: 1541 gives inPlay from its lowest bit, count (1541 >> 1) & 0xFF = 2 and
// tokens 1541 >> 9 = 3. It leaves slot.card alone, so the right card has to be put into the slot
// by the caller. A packed 0 clears all three fields.
void UnpackSlot(TechSlot& slot, int packed)
{
    slot.inPlay = (packed & 1) != 0;
    slot.count = (uint8_t)((packed >> 1) & 0xFF);
    slot.tokens = (uint8_t)((packed >> 9) & 0xFF);
}

// What a card's place on the board held: the card there, and a tech slot's state
void SavePlace(const PlayerImage& im, const CardDefinition* card, const CardDefinition*& savedCard, int& packed)
{
    // Both outputs are cleared first, so a null card, a special tech type out of range or a card
    // without a slot leaves null and 0. A government or special tech place holds just a card
    // pointer, which is why packed stays 0 for those two.
    packed = 0;
    savedCard = nullptr;
    if (!card) return;
    if (card->IsGovernment()) {
        savedCard = im.government;
    } else if (card->IsSpecialTech()) {
        const int type = card->GetSpecialTechType();
        if (type >= 0 && type < kSpecialTechCount) savedCard = im.specialTechs[type];
    } else if (const TechSlot* slot = im.GetTechSlot(card)) {
        savedCard = slot->card;
        packed = PackSlot(*slot);
    }
}

// The place is chosen by the card that was played, not by savedCard, because savedCard is null
// when the place was empty. The branches must stay in step with SavePlace, or a value saved from
// one place would be written to another. The write is unconditional, so the played card has to be
// off the board before this runs.
void RestorePlace(PlayerImage& im, const CardDefinition* card, const CardDefinition* savedCard, int packed)
{
    if (!card) return;
    if (card->IsGovernment()) {
        im.government = savedCard;
    } else if (card->IsSpecialTech()) {
        const int type = card->GetSpecialTechType();
        if (type >= 0 && type < kSpecialTechCount) im.specialTechs[type] = savedCard;
    } else if (TechSlot* slot = im.GetTechSlot(card)) {
        slot->card = savedCard;
        UnpackSlot(*slot, packed);
    }
}

// The size is cast to int to keep the comparison signed, so a negative index is refused instead of
// turning into a huge unsigned number. With an empty list every index is refused.
bool InRange(int index, size_t size) { return index >= 0 && index < (int)size; }

int Bit(bool value) { return value ? 1 : 0; }

// The military hand entry at index exists and holds the item's card
bool HoldsMilitaryCard(const PlayerImage& im, int index, const MilitaryCardDefinition* card)
{
    // The range test comes first and short-circuits, so the entry is not read for a bad index.
    // Comparing the card as well catches an item whose index is valid but whose hand has since
    // changed.
    return InRange(index, im.militaryHand.size()) && im.militaryHand[index].card == card;
}

// The tokens of the farm, lab or mine slots of the four ages, one byte each
int PackAreaTokens(const PlayerImage& im, int area)
{
    // Age 0 goes into the lowest byte. Tokens of 2, 0, 1 and 0 for the four ages give 0x00010002.
    // Four ages of eight bits fill the int exactly, so a fifth age would not fit.
    int packed = 0;
    for (int age = 0; age < kAgeCount; ++age) packed |= im.Slot(area, age).tokens << (8 * age);
    return packed;
}

// The mask also removes the sign bits that a right shift brings in when the top byte is 128 or
// more. From 0x00010002, age 2 reads (packed >> 16) & 0xFF = 1.
int AreaTokensAt(int packed, int age) { return (packed >> (8 * age)) & 0xFF; }

// Calls visit(seat, player) for the session's seats that fit in an item's
// bit set of players (the player may be null)
template <class Visit>
void ForEachSeatBit(Visit&& visit)
{
    // The limit of 31 keeps 1 << i inside the positive range of an int, with seat 30 as the
    // highest bit. Forward and back use this same walk, so a bit set for a seat is read for the
    // same seat later.
    const PlayerImageEnvironment& env = GetImageEnvironment();
    for (int i = 0; i < env.GetPlayerCount() && i < 31; ++i) visit(i, env.GetPlayerAt(i));
}

// Gaining and losing the card go through this one lookup, so each direction adds or removes the
// very definition that the other one handled.
const MilitaryCardDefinition* KidnappingCard() { return GetImageEnvironment().FindMilitaryCard(CardIds::KIDNAPPING); }

// The once-per-turn mark that an item kind sets (and its revert restores)
bool& UsedMarkOf(PlayerImage& im, int kind)
{
    // Returning a reference lets the forward step read the old mark and set it, and the revert
    // write it back, through one mapping. The default branch serves SetMirvayneExpansionUsed. A
    // new mark kind needs its own case here as well as in both big switches, or it would change
    // the Mirvayne mark instead.
    switch (kind) {
    case ChangeKind::SetTradeRouteUsed: return im.tradeRouteUsed;
    case ChangeKind::SetLinerUsed: return im.linerUsed;
    case ChangeKind::SetMilitaryForCivilUsed: return im.militaryForCivilUsed;
    case ChangeKind::SetSecondPoliticalActionUsed: return im.secondPoliticalActionUsed;
    case ChangeKind::SetCrossUpgradeDone: return im.crossUpgradeDone;
    case ChangeKind::SetSulkiroBonusGranted: return im.sulkiroBonusGranted;
    case ChangeKind::SetSorivaneBonusGranted: return im.sorivaneBonusGranted;
    case ChangeKind::SetPretolinDiscountUsed: return im.pretolinDiscountUsed;
    default: return im.mirvayneExpansionUsed;
    }
}

// The pool that an item kind adds to (its revert subtracts)
int& ExtraPoolOf(PlayerImage& im, int kind)
{
    // The default branch serves AddMilitaryBoost. As with the marks, a new pool kind without a
    // case of its own would end up in militaryBoost, in both directions alike.
    switch (kind) {
    case ChangeKind::AddExtraUnitResources: return im.extraUnitResources;
    case ChangeKind::AddExtraMilitaryScience: return im.extraMilitaryScience;
    case ChangeKind::AddExtraUrbanResources: return im.extraUrbanResources;
    default: return im.militaryBoost;
    }
}

}  // namespace

// --- walking a record --------------------------------------------------------------------------

void Player::ApplyItems(Transaction* record)
{
    if (!record) return;
    // The reference keeps the record alive until the walk is done, even if an item's effect drops
    // the last other reference to it.
    TransactionRef hold(record);
    Player* target = this;
    for (const ChangeItemRef& itemRef : record->items) {
        ChangeItem* item = itemRef.Get();
        if (!item) continue;
        if (item->kind == ChangeKind::SwitchPlayer) {
            // The seat being left is saved before the new one is checked. If the seat is bad, the
            // target stays as it was and the items that follow go to the current player; on
            // revert, the switch then leads back to that same player.
            item->saved1 = target->Seat();
            Player* next = PlayerAtSeat(item->value1);
            if (Check(next != nullptr, item->kind, "bad player index")) target = next;
        } else if (item->kind == ChangeKind::SwitchBack) {
            target->RefreshView();
            item->saved1 = target->Seat();
            // This returns to the player the call was made on, not to the previous target.
            // Starting at seat 0, a switch to 1, a switch to 2 and one SwitchBack end at seat 0,
            // with saved1 = 2 in the SwitchBack item.
            target = this;
        } else {
            target->ApplyItem(item, record, true);
        }
    }
}

void Player::RevertItems(Transaction* record)
{
    if (!record) return;
    TransactionRef hold(record);
    // The walk starts at this player, so a record must have come back to this player by its end
    // for its items to reach the right targets. Take X, switch to 1, Y, SwitchBack, Z on seat 0:
    // backwards Z runs on 0, SwitchBack leads to 1, Y runs on 1, the switch leads to 0, and X runs
    // on 0.
    Player* target = this;
    // The order is reversed because an item's saved values describe the state directly before it.
    // Many reverts write absolute values back, and those are right only once all later items have
    // been undone.
    for (auto it = record->items.rbegin(); it != record->items.rend(); ++it) {
        ChangeItem* item = it->Get();
        if (!item) continue;
        // Both kinds are undone the same way, since saved1 holds the seat that was the target
        // before the item in either case.
        if (item->kind == ChangeKind::SwitchPlayer || item->kind == ChangeKind::SwitchBack) {
            target->RefreshView();
            Player* next = PlayerAtSeat(item->saved1);
            if (Check(next != nullptr, item->kind, "bad player index")) target = next;
        } else {
            target->ApplyItem(item, record, false);
        }
    }
}

void Player::ApplyItem(ChangeItem* item, Transaction* record, bool forward)
{
    // A player without an image takes no items. ApplyItemForward and ApplyItemBack dereference
    // m_image without a test of their own and depend on this guard.
    if (!item || !m_image) return;
    ChangeItemRef holdItem(item);
    TransactionRef holdRecord(record);
    if (forward) {
        ApplyItemForward(*item);
    } else {
        ApplyItemBack(*item);
    }
}

// --- forward --------------------------------------------------------------------------------------

void Player::ApplyItemForward(ChangeItem& it)
{
    PlayerImage& im = *m_image;
    PlayerTable& table = GetPlayerTable();
    // The branches share one pattern: old values are read into the item before the change, and a
    // marker such as 0, -1 or a null card is written before the checks. If a check fails, the
    // marker stays and tells the revert that there is nothing to undo. Moving a save below its
    // change would record the new state.
    const int kind = it.kind;
    switch (kind) {
    case ChangeKind::TakeCardFromRow:
        it.saved1 = -1;
        if (!Check(InRange(it.value1, kRowPositions), kind, "bad row position")) return;
        // The result is used by the revert as the card's index in the civil hand. A negative
        // result reads there as an item that did nothing.
        it.saved1 = TakeRowCardToHand(it.value1, it.card);
        return;
    case ChangeKind::PlayActionCard:
    case ChangeKind::DiscardCivilHandCard: {
        it.saved1 = 0;
        if (!Check(InRange(it.value1, im.civilHand.size()) && im.civilHand[it.value1]->card == it.card, kind,
                   "bad civil hand index")) {
            return;
        }
        // The flag is copied out now because the hand entry is gone once the card is discarded.
        const bool taken = im.civilHand[it.value1]->takenThisTurn;
        // Bit 0 says the item was applied, bit 1 that the card had been taken this turn, so an
        // applied item holds 1 or 3 and a skipped one 0.
        it.saved1 = 1 | (Bit(taken) << 1);
        if (kind == ChangeKind::DiscardCivilHandCard) {
            DiscardCivilHandCard(it.value1, it.card);
            return;
        }
        DiscardHandCardAt(it.value1, it.card);
        // Playing an action card can set two further marks. Their old values are saved because
        // either may already have been set by an earlier card, and a revert that simply cleared
        // them would lose that. A plain discard has returned by now and uses neither field.
        it.saved2 = Bit(im.silkRoadUsed);
        it.saved3 = Bit(im.harvardUsed);
        if (im.CanUseSilkRoad()) im.silkRoadUsed = true;
        if (taken) im.harvardUsed = true;
        return;
    }
    case ChangeKind::DrawMilitaryCards:
        DrawMilitaryCards(it.value1);
        return;
    case ChangeKind::LeaderFromHand: {
        // The index found here is used for the check and the flag but is not saved. The revert
        // puts the leader back at value1, so whoever builds the item has to store the hand
        // position there.
        const int index = im.FindCivilHandIndex(it.card);
        it.saved1 = 0;
        if (!Check(index >= 0, kind, "leader not in the civil hand")) return;
        it.saved1 = 1;
        it.saved2 = Bit(im.civilHand[index]->takenThisTurn);
        ElectLeaderFromHand(it.card);
        return;
    }
    case ChangeKind::RemoveLeader:
    case ChangeKind::ReplaceGolstav: {
        // With no leader this stores null, which is the marker the revert tests. The counter is
        // saved too because removal and restoration deal with the leader card, while the number
        // belongs to the time before it left.
        it.savedCard = im.leader;
        it.saved2 = im.leaderCounter;
        it.saved1 = 0;
        it.saved3 = 0;
        if (!im.leader) return;
        const bool older = GetImageEnvironment().GetRulesVersion() < 286;
        // Below rules version 286 a ReplaceGolstav item also goes through the removal with
        // effects; from 286 on it removes the leader plainly and saved1 and saved3 stay 0. Version
        // 285 takes the first branch, 286 the second.
        if (kind == ChangeKind::RemoveLeader || older) {
            // The identity is read before the removal, since im.leader no longer names this card
            // afterwards. The revert needs it to know that a trace line has to go.
            const bool dombrel = im.leader->IdRef() == CardIds::TEVRO_DOMBREL;
            it.saved3 = RemoveLeaderWithEffects();
            // Bit 0 says that the kept card is also the top of the discard stack, bit 1 that the
            // leader was the one tested above. The null test matters: with no kept card and an
            // empty stack, two null pointers would compare equal. The comparison has to follow the
            // removal, which is what may put the card there.
            it.saved1 = Bit(table.GetKeptGolstav() != nullptr && table.GetKeptGolstav() == table.GetTopDiscard()) |
                        (Bit(dombrel) << 1);
        } else {
            RemoveLeader();
        }
        return;
    }
    case ChangeKind::PlayCardFromHand:
        // A card missing from the hand is passed over without an assertion. The index of -1 it
        // leaves makes the revert return at once.
        it.saved1 = im.FindCivilHandIndex(it.card);
        if (it.saved1 < 0) return;
        it.saved3 = Bit(im.civilHand[it.saved1]->takenThisTurn);
        // The place is saved before the card is played, because playing overwrites it. What was
        // there, such as an older government, can then be put back.
        SavePlace(im, it.card, it.savedCard, it.saved2);
        PlayHandCardIntoPlay(it.card);
        return;
    case ChangeKind::DiscardCardInPlay: {
        const TechSlot* slot = im.FindTechSlot(it.card);
        it.saved2 = slot ? PackSlot(*slot) : 0;
        // The removal runs whether or not the card was in play, but the revert acts only if this
        // flag was set, so it does not put a card on the board that was not there before.
        it.saved1 = Bit(PlayerModel::IsInPlay(im, it.card));
        TakeCardOutOfPlay(it.card, true);
        return;
    }
    case ChangeKind::TakeCardInPlayFrom: {
        Player* other = PlayerAtSeat(it.value1);
        it.saved1 = 0;
        if (!Check(other && other != this && other->m_image, kind, "bad player index")) return;
        // Two states are saved before anything moves: the giver's slot in saved2, and this
        // player's place for the card in savedCard and saved3. The two are independent, as this
        // player may have had another card in that place.
        const TechSlot* otherSlot = other->m_image->FindTechSlot(it.card);
        it.saved2 = otherSlot ? PackSlot(*otherSlot) : 0;
        SavePlace(im, it.card, it.savedCard, it.saved3);
        // The reference keeps the table card alive between leaving one board and being placed on
        // the other. If there is none, the models still change and just the table step is left
        // out.
        CardInstanceRef face = other->TakeCardOutOfPlay(it.card, false);
        im.PutCardInPlay(it.card);
        if (face) {
            face->SetOwner(Seat());
            table.PlaceBoardCard(Seat(), face.Get());
        }
        other->RefreshView();
        it.saved1 = 1;
        return;
    }
    case ChangeKind::PlayTacticCard:
    case ChangeKind::PlayMilitaryCard:
    case ChangeKind::DiscardMilitaryHandCard:
    case ChangeKind::MilitaryCardAside:
    case ChangeKind::PlayColony: {
        it.saved2 = 0;
        // These five kinds share the checks and the markers: saved2 says the item was applied and
        // saved3 keeps the taken-this-turn flag, which disappears with the hand entry. What saved1
        // means depends on the kind.
        if (!Check(HoldsMilitaryCard(im, it.value1, it.military), kind, "bad military hand index")) return;
        it.saved2 = 1;
        it.saved3 = Bit(im.militaryHand[it.value1].takenThisTurn);
        if (kind == ChangeKind::PlayTacticCard) {
            it.saved1 = Bit(im.tacticPlayed);
            PlayMilitaryCardFromHand(it.military, it.value1, false);
            im.tacticPlayed = true;
        } else if (kind == ChangeKind::PlayMilitaryCard) {
            // The result tells which way the card went. The revert picks between its two ways of
            // bringing the card back by this bit, so it can't be dropped.
            it.saved1 = Bit(PlayMilitaryCardFromHand(it.military, it.value1, true));
        } else if (kind == ChangeKind::DiscardMilitaryHandCard) {
            DiscardMilitaryHandCardAt(it.value1, it.military, it.value2 == 1);
        } else if (kind == ChangeKind::MilitaryCardAside) {
            // The model entry and the table card leave the hand at the same index. The card waits
            // in m_heldMilitaryCard, a single field, until the revert takes it from there.
            im.RemoveMilitaryCard(it.value1);
            m_heldMilitaryCard = table.RemoveHandCard(Seat(), true, it.value1);
        } else {
            PlayColonyFromHand(it.value1, it.military);
        }
        return;
    }
    case ChangeKind::RaisePopulation:
        RaisePopulation(it.value1);
        return;
    case ChangeKind::TakeWonderFromRow:
        it.saved1 = 0;
        if (!Check(InRange(it.value1, kRowPositions), kind, "bad row position")) return;
        it.saved1 = 1;
        it.saved2 = im.wonderStagesBuilt;
        TakeRowWonder(it.value1, it.card);
        return;
    case ChangeKind::BuildWonderStages:
        BuildWonderStages(it.value1);
        return;
    case ChangeKind::CompleteWonder:
        // Whether there was a wonder to complete is noted, but CompleteWonder is called in either
        // case. Stages and Louvre tokens are saved first because the revert sets them again from
        // here.
        it.saved1 = Bit(im.unfinishedWonder != nullptr);
        it.saved2 = im.wonderStagesBuilt;
        it.saved3 = im.louvreTokens;
        CompleteWonder();
        RefreshPactPartners();
        return;
    case ChangeKind::AbandonWonder:
        // saved1 serves as both marker and value: -1 means there was no wonder, while 0 is a valid
        // count for a wonder with no stage built.
        it.saved1 = -1;
        if (!im.unfinishedWonder) return;
        it.savedCard = im.unfinishedWonder;
        it.saved1 = im.wonderStagesBuilt;
        it.saved2 = AbandonWonder();
        return;
    case ChangeKind::AddExtraUnitResources:
    case ChangeKind::AddExtraMilitaryScience:
    case ChangeKind::AddExtraUrbanResources:
    case ChangeKind::AddMilitaryBoost:
        ExtraPoolOf(im, kind) += it.value1;
        return;
    case ChangeKind::MoveFarmTokens:
    case ChangeKind::MoveMineTokens:
    case ChangeKind::MoveLabTokens: {
        // The area is the distance of the kind from MoveFarmTokens, so the three kinds must be
        // consecutive and in the order of the Area constants. Reordering either list would move
        // tokens in the wrong area.
        const int area = kind - ChangeKind::MoveFarmTokens;
        it.saved1 = 0;
        if (!Check(InRange(it.value1, kAgeCount) && im.Slot(area, it.value1).card, kind, "bad age")) return;
        it.saved1 = 1;
        PutBlueTokensOnCard(im.Slot(area, it.value1).card, it.value2);
        return;
    }
    case ChangeKind::MoveWorkers:
        it.saved1 = 0;
        if (!Check(im.FindTechSlot(it.card) != nullptr, kind, "card without a technology slot")) return;
        it.saved1 = 1;
        MoveWorkersToCard(it.card, it.value1);
        return;
    case ChangeKind::AddScience:
    case ChangeKind::AddCulture: {
        // The clamp at 0 may cut the change short; the revert takes back only
        // what was applied
        int& points = kind == ChangeKind::AddScience ? im.science : im.culture;
        const int before = points;
        if (kind == ChangeKind::AddScience) {
            AddSciencePoints(it.value1);
        } else {
            AddCulturePoints(it.value1);
        }
        // With 3 points and a value1 of -5 the total stops at 0 and saved1 becomes -3, so the
        // revert adds 3. Using value1 there would give 5 points.
        it.saved1 = points - before;
        return;
    }
    case ChangeKind::UseCivilActions: {
        const int before = PlayerModel::GetUsedCivilActions(im);
        UseCivilActions(it.value1);
        // The difference in the count is saved instead of value1, so the revert gives back the
        // number that was really used up.
        it.saved1 = PlayerModel::GetUsedCivilActions(im) - before;
        return;
    }
    case ChangeKind::UseMilitaryActions: {
        const int before = im.usedMilitaryActions;
        UseMilitaryActions(it.value1);
        it.saved1 = im.usedMilitaryActions - before;
        return;
    }
    case ChangeKind::AddCivilActions:
        // Both numbers are saved whole and written back whole, so the revert does not depend on
        // how the call splits value1 between total and used actions.
        it.saved1 = im.civilActions;
        it.saved2 = im.usedCivilActions;
        PlayerModel::AddCivilActions(im, it.value1);
        return;
    case ChangeKind::AddMilitaryActions:
        it.saved1 = im.militaryActions;
        it.saved2 = im.usedMilitaryActions;
        PlayerModel::AddMilitaryActions(im, it.value1);
        return;
    case ChangeKind::AddYellowBank:
        ChangeYellowBank(it.value1);
        return;
    case ChangeKind::AddBlueBank: {
        // Tokens taken from the production cards to cover a shortfall are
        // recorded per card, to be put back where they were
        const int farms = PackAreaTokens(im, Area::Farm);
        const int labs = PackAreaTokens(im, Area::Lab);
        const int mines = PackAreaTokens(im, Area::Mine);
        ChangeBlueBank(it.value1);
        it.saved1 = it.saved2 = it.saved3 = 0;
        for (int age = 0; age < kAgeCount; ++age) {
            // Each byte holds tokens before minus tokens after for one age. If the age 1 farm had
            // 3 tokens and has 1 left, the byte is 2 and adds 2 << 8 = 512. This relies on the
            // change taking tokens from the cards: a negative difference would spill into the
            // bytes above.
            it.saved1 |= (AreaTokensAt(farms, age) - im.Slot(Area::Farm, age).tokens) << (8 * age);
            it.saved2 |= (AreaTokensAt(labs, age) - im.Slot(Area::Lab, age).tokens) << (8 * age);
            it.saved3 |= (AreaTokensAt(mines, age) - im.Slot(Area::Mine, age).tokens) << (8 * age);
        }
        return;
    }
    case ChangeKind::RevealMilitaryCard: {
        // saved2: the face was shown; saved1: the seats that were shown it too
        it.saved1 = it.saved2 = 0;
        if (!Check(HoldsMilitaryCard(im, it.value1, it.military), kind, "bad military hand index")) return;
        CardInstance* face = table.GetHandCard(Seat(), true, it.value1);
        if (!face) return;
        it.saved2 = 1;
        // The card shown until now goes onto a stack, so several reveals can be undone one after
        // the other, each bringing back the card shown before it.
        m_previouslyShownCards.push_back(m_shownMilitaryCard);
        m_shownMilitaryCard = face;
        ForEachSeatBit([&](int i, Player* other) {
            // The seats are recorded because the leader may have changed hands by the time of the
            // revert, which therefore goes by the bits and does not test for the leader again.
            if (other && other != this && other->m_image && other->m_image->HasLeader(CardKey::BELVAMOR)) {
                other->AddRevealedCard(face);
                it.saved1 |= 1 << i;
            }
        });
        return;
    }
    case ChangeKind::MarkLeaderAge: {
        const uint8_t before = im.leaderAgeUsed;
        PlayerModel::MarkLeaderAge(im, it.card, true);
        it.saved1 = before;
        return;
    }
    case ChangeKind::SetPhaseStep: {
        PlayerSession& session = GetPlayerSession();
        it.saved1 = session.GetPhaseStep();
        // The last argument tells the session the direction: false here, true in the revert. The
        // flag from value2 is the same both ways.
        session.SetPhaseStep(it.value1, it.value2 > 0, false);
        return;
    }
    case ChangeKind::SetTradeRouteUsed:
    case ChangeKind::SetLinerUsed:
    case ChangeKind::SetMilitaryForCivilUsed:
    case ChangeKind::SetSecondPoliticalActionUsed:
    case ChangeKind::SetCrossUpgradeDone:
    case ChangeKind::SetSulkiroBonusGranted:
    case ChangeKind::SetSorivaneBonusGranted:
    case ChangeKind::SetPretolinDiscountUsed:
    case ChangeKind::SetMirvayneExpansionUsed: {
        bool& mark = UsedMarkOf(im, kind);
        // The old mark is saved because it may already have been true. Reverting the second of two
        // such items must leave the mark that the first one set.
        it.saved1 = Bit(mark);
        mark = true;
        return;
    }
    case ChangeKind::SetHalstrenOption:
        it.saved1 = im.halstrenOption;
        im.halstrenOption = it.value1;
        return;
    case ChangeKind::UseLouvreToken:
        it.saved1 = Bit(im.louvreUsed);
        UseLouvreToken();
        return;
    case ChangeKind::SetLeaderReplaced:
        // Unlike the other marks, this one keeps its old value in value1, and the revert reads it
        // from there. Whatever value1 held before is overwritten.
        it.value1 = Bit(im.leaderReplaced);
        im.leaderReplaced = true;
        return;
    case ChangeKind::SetTactic:
        SetTacticFromItem(it);
        return;
    case ChangeKind::SetTovarikState:
        it.saved1 = im.tovarikState;
        im.tovarikState = it.value1;
        return;
    case ChangeKind::SetChosenOpponent: {
        Player* previous = im.chosenOpponent;
        // A seat of -1 stands for no opponent. It is saved before the check, so an item with a bad
        // seat reverts to the opponent that is still set. A negative value1 is a valid request to
        // clear the choice.
        it.saved1 = previous ? previous->Seat() : -1;
        Player* chosen = it.value1 >= 0 ? PlayerAtSeat(it.value1) : nullptr;
        if (!Check(it.value1 < 0 || chosen, kind, "bad player index")) return;
        im.chosenOpponent = chosen;
        return;
    }
    case ChangeKind::CountSpecialTech:
        im.specialTechCounter += 1;
        return;
    case ChangeKind::SetAdornedWonder:
        it.savedCard = im.adornedWonder;
        im.adornedWonder = it.card;
        return;
    case ChangeKind::SetTacticImproved: {
        // Every player's mark and the card's, as they were, for the revert
        it.saved1 = 0;
        ForEachSeatBit([&](int i, Player* p) {
            if (p && p->m_image && p->m_image->tacticImproved) it.saved1 |= 1 << i;
        });
        // This player's own mark is kept apart from the seat bits and is written last on revert,
        // so it is right even if this player is not among the seats visited.
        it.saved3 = Bit(im.tacticImproved);
        CardInstance* face = table.GetTacticCard(Seat());
        it.saved2 = Bit(face && table.IsImproved(face));
        SetTacticImproved(true);
        return;
    }
    case ChangeKind::LoseColony:
        it.savedMilitary = nullptr;
        if (!Check(InRange(it.value1, im.colonies.size()), kind, "bad colony index")) return;
        // The definition is saved before the removal and doubles as the marker for an applied
        // item. Its old index need not be saved, as value1 already is that index.
        it.savedMilitary = im.colonies[it.value1];
        RemoveColony(it.value1);
        return;
    case ChangeKind::TakeColonyFrom: {
        Player* other = PlayerAtSeat(it.value2);
        it.savedMilitary = nullptr;
        if (!Check(other && other != this && other->m_image, kind, "bad player index")) return;
        if (!Check(InRange(it.value1, other->m_image->colonies.size()), kind, "bad colony index")) return;
        it.savedMilitary = other->m_image->colonies[it.value1];
        // The removal has to come first, because TakeLostColony then fetches the card the giver
        // has just lost. The colony is added with -1 for its position, and the revert expects it
        // as the last one in the list.
        other->RemoveColony(it.value1);
        CardInstanceRef face = table.TakeLostColony(other->Seat());
        AddColonyToBoard(face.Get(), it.savedMilitary, -1);
        other->RefreshView();
        return;
    }
    case ChangeKind::RavageWonder:
        ExchangeRavagedWonder(it.card, true);
        return;
    case ChangeKind::AddQuestion:
    case ChangeKind::AddQuestionBoth:
    case ChangeKind::AddQuestionNext:
    case ChangeKind::AddAggressionLoot:
    case ChangeKind::AddBlueTokenShortage:
        AddQuestionFromItem(it);
        return;
    case ChangeKind::ResolveQuestion:
        it.saved2 = 0;
        if (!Check(im.GetFirstUnresolvedAction() != nullptr, kind, "no question to resolve")) return;
        it.saved2 = 1;
        it.saved1 = Bit(ResolveFirstQuestion());
        return;
    case ChangeKind::ResolveWar: {
        UnresolvedAction* war = im.GetFirstWar();
        it.saved2 = 0;
        if (!Check(war != nullptr, kind, "no war to resolve")) return;
        it.saved2 = 1;
        // The side is read before the war is resolved, since the raw pointer may not outlive that
        // call. The owner of the war also gives up the held card, and the revert asks for the
        // owner again to take it back.
        const bool attacker = war->owner == this;
        ResolveFirstWar();
        if (attacker) DiscardHeldCard();
        return;
    }
    case ChangeKind::AdvanceQuestionStep:
        if (!Check(im.GetFirstUnresolvedAction() != nullptr, kind, "no question")) return;
        im.GetFirstUnresolvedAction()->NextStep();
        return;
    case ChangeKind::AddWarStrength: {
        UnresolvedAction* war = im.GetFirstWar();
        if (!Check(war != nullptr, kind, "no war")) return;
        // One war item can reach either side: the owner's strength is amount1, the other player's
        // is amount2. Both wrap at 16 bits, and so does the subtraction in the revert, which makes
        // it exact: 3 with -5 becomes 65534, and adding 5 gives 65539, stored as 3.
        if (war->owner == this) {
            war->amount1 = (uint16_t)(war->amount1 + it.value1);
        } else {
            war->amount2 = (uint16_t)(war->amount2 + it.value1);
        }
        return;
    }
    case ChangeKind::MarkMilitaryCardSeen: {
        // Only the players who had not seen the card get it back on revert
        it.saved1 = 0;
        ForEachSeatBit([&](int i, Player* other) {
            if (!other || other == this || !it.military) return;
            const auto& unseen = other->GetUnseenMilitaryCards(it.military->GetAge());
            if (std::find(unseen.begin(), unseen.end(), it.military) == unseen.end()) return;
            it.saved1 |= 1 << i;
            other->RemoveUnseenMilitaryCard(it.military);
        });
        return;
    }
    case ChangeKind::AchievementCounter:
        GetPlayerSession().ChangeAchievementCounter(it.text1, it.text2, it.value1);
        return;
    case ChangeKind::SetPlayerFlag:
        // saved1 is 1 only if this item added the flag. A flag that was already there survives the
        // revert.
        if (HasFlag(it.text1)) {
            it.saved1 = 0;
        } else {
            it.saved1 = 1;
            AddFlag(it.text1);
        }
        return;
    case ChangeKind::AddManhattanCount:
        m_manhattanCount += it.value1;
        if (GetPlayerSession().IsTrackedPlayerLive(this)) {
            GetPlayerSession().ReportAchievement("feat_manhattan_project", m_manhattanCount);
        }
        return;
    case ChangeKind::AddColonyCounts:
        m_colonyCountA += it.value1;
        m_colonyCountB += it.value2;
        ReportColonyFeat();
        return;
    case ChangeKind::TraceLine:
        if (it.trace) GetPlayerSession().AppendTrace(it.trace);
        return;
    case ChangeKind::CancelPact: {
        Pact* pact = PlayerModel::FindPactOfCard(im, it.military);
        it.saved3 = -1;
        if (!Check(pact != nullptr, kind, "no pact of the card")) return;
        Player* partner = pact->GetPartner(this);
        it.saved1 = im.militaryActions;
        it.saved2 = im.usedMilitaryActions;
        // The partner's two counts share one int: 4 military actions with 1 used give 4 + 65536 =
        // 65540. This is never negative for ordinary counts, so -1 stays free as the marker for no
        // pact. All counts are read before the pact is dissolved, because ending it can change
        // them.
        it.saved3 = partner && partner->m_image
                        ? (partner->m_image->militaryActions & 0xFFFF) | (partner->m_image->usedMilitaryActions << 16)
                        : 0;
        DissolvePact(it.military);
        return;
    }
    case ChangeKind::DeclareOlympics:
        // Two flags in one number: bit 0 for declared, bit 1 for the games being on. They are kept
        // apart because they may differ beforehand, although this item sets both.
        it.saved1 = Bit(im.olympicsDeclared) | (Bit(im.olympicGames) << 1);
        im.olympicsDeclared = true;
        im.olympicGames = true;
        if (m_view) m_view->OnOlympicGames(*this, true);
        return;
    case ChangeKind::UseRedCross:
        it.saved1 = Bit(im.redCrossUsed);
        im.redCrossUsed = true;
        im.redCrossUses += 1;
        return;
    case ChangeKind::TakeCivilHandCardFrom: {
        Player* other = PlayerAtSeat(it.value2);
        it.saved1 = -1;
        if (!Check(other && other != this && other->m_image, kind, "bad player index")) return;
        if (!Check(InRange(it.value1, other->m_image->civilHand.size()), kind, "bad civil hand index")) return;
        // The reference keeps the entry alive after the erase, as its card is still needed for the
        // insertion.
        const CivilHandEntryRef entry = other->m_image->civilHand[it.value1];
        it.saved2 = Bit(entry->takenThisTurn);
        other->m_image->civilHand.erase(other->m_image->civilHand.begin() + it.value1);
        // The card is appended, so the hand's size before the insertion is its index afterwards:
        // with 4 cards in the hand it lands at index 4. The revert removes it from exactly there.
        // The new entry does not count as taken this turn, so the old flag is in saved2.
        it.saved1 = (int)im.civilHand.size();
        PlayerModel::InsertCivilHandEntry(im, -1, entry->card, false);
        if (CardInstanceRef face = table.RemoveHandCard(other->Seat(), false, it.value1)) {
            face->SetOwner(Seat());
            table.InsertHandCard(Seat(), false, -1, face.Get());
        }
        return;
    }
    case ChangeKind::SetKidnappedCard:
        it.savedCard = im.kidnappedCard;
        im.kidnappedCard = it.card;
        return;
    case ChangeKind::PrivateLogLine:
        if (!m_hasPrivateLog) return;
        // The length of the log is saved, not the number of lines added, so the revert can cut it
        // back however many lines the call wrote.
        it.saved1 = (int)m_privateLog.size();
        if (it.value1 == 1) {
            AddLogLineIndented(it.text1);
        } else {
            AddLogLine(it.text1);
        }
        return;
    case ChangeKind::PlayWonderFromHand:
        it.saved1 = im.FindCivilHandIndex(it.card);
        if (!Check(it.saved1 >= 0, kind, "wonder not in the civil hand")) return;
        it.saved2 = Bit(im.civilHand[it.saved1]->takenThisTurn);
        it.saved3 = im.wonderStagesBuilt;
        StartWonderFromHand(it.card, it.saved1);
        return;
    case ChangeKind::GainKidnappingCard:
        AddMilitaryCardToHand(KidnappingCard());
        return;
    case ChangeKind::LoseKidnappingCard:
        RemoveMilitaryCardFromHand(KidnappingCard());
        return;
    default:
        // 11, 12, 13, 41, 82 and any unknown kind change nothing
        return;
    }
}

// --- back ---------------------------------------------------------------------------------------------

void Player::ApplyItemBack(ChangeItem& it)
{
    PlayerImage& im = *m_image;
    PlayerTable& table = GetPlayerTable();
    const int kind = it.kind;
    switch (kind) {
    case ChangeKind::TakeCardFromRow:
        if (it.saved1 < 0) return;
        if (!Check(InRange(it.saved1, im.civilHand.size()), kind, "bad civil hand index")) return;
        ReturnHandCardToRow(it.saved1, it.value1, it.card);
        return;
    case ChangeKind::PlayActionCard:
    case ChangeKind::DiscardCivilHandCard: {
        // An item whose check failed has bit 0 clear, so no card is brought back that did not
        // leave.
        if (!(it.saved1 & 1)) return;
        const bool taken = (it.saved1 & 2) != 0;
        RestoreDiscardedHandCard(it.value1, it.card, taken);
        if (kind == ChangeKind::PlayActionCard) {
            im.silkRoadUsed = it.saved2 == 1;
            im.harvardUsed = it.saved3 == 1;
        }
        return;
    }
    case ChangeKind::DrawMilitaryCards:
        // Drawn cards stay in the hand
        return;
    case ChangeKind::LeaderFromHand:
        if (!it.saved1) return;
        // The upper bound includes the size itself: this is a position to insert at, and a leader
        // that was the last card of the hand goes back to the end.
        if (!Check(it.value1 >= 0 && it.value1 <= (int)im.civilHand.size(), kind, "bad civil hand index")) return;
        ReturnLeaderToHand(it.value1, it.saved2 == 1);
        return;
    case ChangeKind::RemoveLeader:
    case ChangeKind::ReplaceGolstav: {
        if (!it.savedCard) return;
        const bool older = GetImageEnvironment().GetRulesVersion() < 286;
        if (kind == ChangeKind::RemoveLeader) {
            RestoreDiscardedLeader(it.savedCard);
            if (it.saved1 & 1) table.ReleaseGolstav();
        } else {
            // The two pointers are compared before anything is taken off the stack, so another
            // card lying on top stays there. This has to happen before the leader is restored,
            // while the kept card can still be asked for.
            CardInstance* kept = table.GetKeptGolstav();
            // Below 286 the card also went onto the discard stack; take that copy off
            if (older && kept && table.GetTopDiscard() == kept) table.TakeDiscard();
            RestoreReplacedLeader(it.savedCard);
        }
        // The counter is written after the leader is back, so the saved number stands whatever the
        // restoring call does to it.
        im.leaderCounter = it.saved2;
        // TEVRO_DOMBREL's culture and trace line go; its log line stays
        if (it.saved3 != 0) AddCulturePoints(-it.saved3);
        if (it.saved1 & 2) GetPlayerSession().RemoveLastTrace();
        return;
    }
    case ChangeKind::PlayCardFromHand:
        if (it.saved1 < 0) return;
        // The card leaves the board first and its place is refilled afterwards. The other way
        // round, the earlier card would already sit in the place from which the played one is to
        // be taken.
        ReturnCardInPlayToHand(it.card, it.saved1, it.saved3 == 1);
        RestorePlace(im, it.card, it.savedCard, it.saved2);
        return;
    case ChangeKind::DiscardCardInPlay:
        if (!it.saved1) return;
        RestoreDiscardedCardInPlay(it.card);
        // The slot is looked up by the card, so its state can be written only after the card is
        // back in play.
        if (TechSlot* slot = im.FindTechSlot(it.card)) UnpackSlot(*slot, it.saved2);
        return;
    case ChangeKind::TakeCardInPlayFrom: {
        if (!it.saved1) return;
        Player* other = PlayerAtSeat(it.value1);
        if (!Check(other && other->m_image, kind, "bad player index")) return;
        CardInstanceRef face = TakeCardOutOfPlay(it.card, false);
        other->m_image->PutCardInPlay(it.card);
        // Each side gets its own state back: the giver's slot from saved2, and then this player's
        // place from savedCard and saved3. The second write must come after the card has been
        // taken out above.
        if (TechSlot* slot = other->m_image->FindTechSlot(it.card)) UnpackSlot(*slot, it.saved2);
        RestorePlace(im, it.card, it.savedCard, it.saved3);
        if (face) {
            face->SetOwner(other->Seat());
            table.PlaceBoardCard(other->Seat(), face.Get());
        }
        other->RefreshView();
        return;
    }
    case ChangeKind::PlayTacticCard:
    case ChangeKind::PlayMilitaryCard:
    case ChangeKind::DiscardMilitaryHandCard:
    case ChangeKind::MilitaryCardAside:
    case ChangeKind::PlayColony: {
        if (!it.saved2) return;
        // The size is a valid position here too, for a card that was last in the hand. At this
        // point the card has not been put back yet, so the test for an existing entry would be too
        // strict.
        if (!Check(it.value1 >= 0 && it.value1 <= (int)im.militaryHand.size(), kind, "bad military hand index")) {
            return;
        }
        if (kind == ChangeKind::PlayTacticCard) {
            ReturnPlayedMilitaryCard(it.military, it.value1, false);
            im.tacticPlayed = it.saved1 == 1;
        } else if (kind == ChangeKind::PlayMilitaryCard) {
            if (it.saved1 == 1) {
                ReturnPlayedMilitaryCard(it.military, it.value1, true);
            } else {
                ReturnMilitaryCardFromSharedArea(it.military, it.value1);
            }
        } else if (kind == ChangeKind::DiscardMilitaryHandCard) {
            RestoreDiscardedMilitaryCard(it.value1, it.military, it.value2 == 1);
        } else if (kind == ChangeKind::MilitaryCardAside) {
            // A local reference is taken before the member is reset, so the card is not released
            // in between. Without a table card the model entry is still inserted, which keeps the
            // hand complete.
            CardInstanceRef face = m_heldMilitaryCard;
            m_heldMilitaryCard.Reset();
            if (face) {
                face->SetLocation(LocationHand);
                table.InsertHandCard(Seat(), true, it.value1, face.Get());
            }
            PlayerModel::InsertMilitaryHandEntry(im, it.value1, it.military);
        } else {
            ReturnColonyToHand(it.value1);
        }
        // The flag is restored in one place for all five kinds, once the card is back at its
        // index. The range test covers the case that no entry came back there.
        if (InRange(it.value1, im.militaryHand.size())) im.militaryHand[it.value1].takenThisTurn = it.saved3 == 1;
        return;
    }
    case ChangeKind::RaisePopulation:
        RaisePopulation(-it.value1);
        return;
    case ChangeKind::TakeWonderFromRow:
        if (!it.saved1) return;
        ReturnWonderToRow(it.value1);
        im.wonderStagesBuilt = it.saved2;
        return;
    case ChangeKind::BuildWonderStages:
        UnbuildWonderStages(it.value1);
        return;
    case ChangeKind::CompleteWonder: {
        if (!it.saved1 || im.completedWonders.empty()) return;
        // The wonder is identified while it is still the last completed one; after
        // UncompleteWonder it is no longer in that list.
        const bool louvre = im.completedWonders.back() && im.completedWonders.back()->IdRef() == CardIds::LOUVRE;
        UncompleteWonder();
        if (louvre) {
            im.wonderStagesBuilt = it.saved2;
            im.louvreTokens = it.saved3;
        } else if (im.wonderStagesBuilt != it.saved2) {
            // The wonder goes back with the stages it had, not its full count
            UnbuildWonderStages(im.wonderStagesBuilt - it.saved2);
        }
        RefreshPactPartners();
        return;
    }
    case ChangeKind::AbandonWonder:
        if (it.saved1 < 0) return;
        StartWonderFromDeck(it.saved1, it.savedCard, it.saved2);
        return;
    case ChangeKind::AddExtraUnitResources:
    case ChangeKind::AddExtraMilitaryScience:
    case ChangeKind::AddExtraUrbanResources:
    case ChangeKind::AddMilitaryBoost:
        ExtraPoolOf(im, kind) -= it.value1;
        return;
    case ChangeKind::MoveFarmTokens:
    case ChangeKind::MoveMineTokens:
    case ChangeKind::MoveLabTokens: {
        if (!it.saved1) return;
        const int area = kind - ChangeKind::MoveFarmTokens;
        PutBlueTokensOnCard(im.Slot(area, it.value1).card, -it.value2);
        return;
    }
    case ChangeKind::MoveWorkers:
        if (!it.saved1) return;
        MoveWorkersToCard(it.card, -it.value1);
        return;
    case ChangeKind::AddScience:
        AddSciencePoints(-it.saved1);
        return;
    case ChangeKind::AddCulture:
        AddCulturePoints(-it.saved1);
        return;
    case ChangeKind::UseCivilActions:
        GiveBackCivilActions(it.saved1);
        return;
    case ChangeKind::UseMilitaryActions:
        GiveBackMilitaryActions(it.saved1);
        return;
    case ChangeKind::AddCivilActions:
        im.civilActions = it.saved1;
        im.usedCivilActions = it.saved2;
        return;
    case ChangeKind::AddMilitaryActions:
        im.militaryActions = it.saved1;
        im.usedMilitaryActions = it.saved2;
        return;
    case ChangeKind::AddYellowBank:
        ChangeYellowBank(-it.value1);
        return;
    case ChangeKind::AddBlueBank: {
        ChangeBlueBank(-it.value1);
        int back = 0;
        for (int age = 0; age < kAgeCount; ++age) {
            const int f = AreaTokensAt(it.saved1, age);
            const int l = AreaTokensAt(it.saved2, age);
            const int m = AreaTokensAt(it.saved3, age);
            im.Slot(Area::Farm, age).tokens = (uint8_t)(im.Slot(Area::Farm, age).tokens + f);
            im.Slot(Area::Lab, age).tokens = (uint8_t)(im.Slot(Area::Lab, age).tokens + l);
            im.Slot(Area::Mine, age).tokens = (uint8_t)(im.Slot(Area::Mine, age).tokens + m);
            back += f + l + m;
        }
        // The bank was given the full amount, including what the cards had paid, so that part
        // moves back out. With 1 in the bank, a loss of 3 takes 2 from cards; the revert adds 3,
        // returns 2 to the cards and leaves 1. The slots and the bank are written directly here,
        // so both sync calls have to follow.
        if (back > 0) {
            im.blueBank -= back;
            SyncProductionTokens();
            SyncBlueBank();
        }
        return;
    }
    case ChangeKind::RevealMilitaryCard: {
        if (!it.saved2 || m_previouslyShownCards.empty()) return;
        // The face is held in its own reference because the member is overwritten next, while the
        // other players still have to be told which card to forget.
        CardInstanceRef face = m_shownMilitaryCard;
        m_shownMilitaryCard = m_previouslyShownCards.back();
        m_previouslyShownCards.pop_back();
        ForEachSeatBit([&](int i, Player* other) {
            if (other && (it.saved1 >> i & 1)) other->ForgetRevealedCard(face.Get());
        });
        return;
    }
    case ChangeKind::MarkLeaderAge:
        im.leaderAgeUsed = (uint8_t)it.saved1;
        return;
    case ChangeKind::SetPhaseStep:
        GetPlayerSession().SetPhaseStep(it.saved1, it.value2 > 0, true);
        return;
    case ChangeKind::SetTradeRouteUsed:
    case ChangeKind::SetLinerUsed:
    case ChangeKind::SetMilitaryForCivilUsed:
    case ChangeKind::SetSecondPoliticalActionUsed:
    case ChangeKind::SetCrossUpgradeDone:
    case ChangeKind::SetSulkiroBonusGranted:
    case ChangeKind::SetSorivaneBonusGranted:
    case ChangeKind::SetPretolinDiscountUsed:
    case ChangeKind::SetMirvayneExpansionUsed:
        UsedMarkOf(im, kind) = it.saved1 == 1;
        return;
    case ChangeKind::SetHalstrenOption:
        im.halstrenOption = it.saved1;
        return;
    case ChangeKind::UseLouvreToken:
        ReturnLouvreToken();
        // The mark is written after the token has been returned, so the saved value is the one
        // that stays.
        im.louvreUsed = it.saved1 == 1;
        return;
    case ChangeKind::SetLeaderReplaced:
        im.leaderReplaced = it.value1 == 1;
        return;
    case ChangeKind::SetTactic:
        RevertTacticFromItem(it);
        return;
    case ChangeKind::SetTovarikState:
        im.tovarikState = it.saved1;
        return;
    case ChangeKind::SetChosenOpponent:
        im.chosenOpponent = it.saved1 >= 0 ? PlayerAtSeat(it.saved1) : nullptr;
        return;
    case ChangeKind::CountSpecialTech:
        im.specialTechCounter -= 1;
        return;
    case ChangeKind::SetAdornedWonder:
        im.adornedWonder = it.savedCard;
        return;
    case ChangeKind::SetTacticImproved: {
        // The general call clears the mark for everyone it reaches and brings them up to date; the
        // exact old marks are then laid over it: first the card's, then each seat's, then this
        // player's own.
        SetTacticImproved(false);
        if (CardInstance* face = table.GetTacticCard(Seat())) table.SetImproved(face, it.saved2 == 1);
        ForEachSeatBit([&](int i, Player* p) {
            if (p && p->m_image) p->m_image->tacticImproved = (it.saved1 >> i & 1) != 0;
        });
        im.tacticImproved = it.saved3 == 1;
        return;
    }
    case ChangeKind::LoseColony: {
        if (!it.savedMilitary) return;
        CardInstanceRef face = table.TakeLostColony(Seat());
        AddColonyToBoard(face.Get(), it.savedMilitary, it.value1);
        return;
    }
    case ChangeKind::TakeColonyFrom: {
        // The taken colony is removed as the last in the list, which holds because later items
        // have been undone by now. It then goes back to the giver at value1, its old index, and
        // not to the end.
        if (!it.savedMilitary || im.colonies.empty()) return;
        Player* other = PlayerAtSeat(it.value2);
        if (!Check(other && other->m_image, kind, "bad player index")) return;
        RemoveColony((int)im.colonies.size() - 1);
        CardInstanceRef face = table.TakeLostColony(Seat());
        other->AddColonyToBoard(face.Get(), it.savedMilitary, it.value1);
        other->RefreshView();
        return;
    }
    case ChangeKind::RavageWonder:
        ExchangeRavagedWonder(it.card, false);
        return;
    case ChangeKind::AddQuestion:
    case ChangeKind::AddQuestionBoth:
    case ChangeKind::AddQuestionNext:
    case ChangeKind::AddAggressionLoot:
    case ChangeKind::AddBlueTokenShortage:
        DropQuestionOfItem(it);
        return;
    case ChangeKind::ResolveQuestion:
        if (!it.saved2) return;
        RestoreUnresolvedAction();
        // The number of the current question is corrected only when resolving it had reported
        // true, and after the question is back in the list.
        if (it.saved1) im.currentQuestion += 1;
        return;
    case ChangeKind::ResolveWar: {
        if (!it.saved2) return;
        // The war has to be back in the list before GetFirstWar can find it and its owner can be
        // compared. The held card is then fetched by the age of the war's card, or by age 0 if the
        // war has no card.
        RestoreUnresolvedAction();
        UnresolvedAction* war = im.GetFirstWar();
        if (war && war->owner == this) {
            TakeHeldCardBack(war->card ? war->card->GetAge() : 0);
            // The card is no longer on the pile, so this player forgets it there too
            RemoveKnownDiscard(m_heldMilitaryCard.Get());
        }
        return;
    }
    case ChangeKind::AdvanceQuestionStep:
        if (!Check(im.GetFirstUnresolvedAction() != nullptr, kind, "no question")) return;
        im.GetFirstUnresolvedAction()->PreviousStep();
        return;
    case ChangeKind::AddWarStrength: {
        UnresolvedAction* war = im.GetFirstWar();
        if (!Check(war != nullptr, kind, "no war")) return;
        if (war->owner == this) {
            war->amount1 = (uint16_t)(war->amount1 - it.value1);
        } else {
            war->amount2 = (uint16_t)(war->amount2 - it.value1);
        }
        return;
    }
    case ChangeKind::MarkMilitaryCardSeen:
        ForEachSeatBit([&](int i, Player* other) {
            if (other && other != this && (it.saved1 >> i & 1)) other->AddUnseenMilitaryCard(it.military);
        });
        return;
    case ChangeKind::AchievementCounter:
        GetPlayerSession().ChangeAchievementCounter(it.text1, it.text2, -it.value1);
        return;
    case ChangeKind::SetPlayerFlag:
        // A saved 0 means that the player had the flag before this item, or that it must stay for
        // another reason of the same kind, so it is left alone.
        if (it.saved1 != 0) RemoveFlag(it.text1);
        return;
    case ChangeKind::AddManhattanCount:
        m_manhattanCount -= it.value1;
        return;
    case ChangeKind::AddColonyCounts:
        m_colonyCountA -= it.value1;
        m_colonyCountB -= it.value2;
        return;
    case ChangeKind::TraceLine:
        // The same test as in the forward step is needed: an item without a trace appended
        // nothing, and removing the last line would then take one that belongs to another item.
        if (it.trace) GetPlayerSession().RemoveLastTrace();
        return;
    case ChangeKind::CancelPact: {
        if (it.saved3 < 0) return;
        Player* other = PlayerAtSeat(it.value1);
        if (!Check(other && other != this && other->m_image, kind, "bad player index")) return;
        // The partner's seat and the side of the pact come from value1 and value2, which the
        // forward step does not fill in, so the item must carry them from the start. The pact is
        // set up before the action counts are written, or its own effect on them would be counted
        // on top.
        EstablishPact(it.military, other, it.value2 == 1);
        // Each side's actions as they were before the pact ended
        im.militaryActions = it.saved1;
        im.usedMilitaryActions = it.saved2;
        // Taking 65540 apart gives 65540 & 0xFFFF = 4 actions and 65540 >> 16 = 1 used.
        other->m_image->militaryActions = it.saved3 & 0xFFFF;
        other->m_image->usedMilitaryActions = it.saved3 >> 16;
        return;
    }
    case ChangeKind::DeclareOlympics:
        im.olympicsDeclared = (it.saved1 & 1) != 0;
        im.olympicGames = (it.saved1 & 2) != 0;
        if (m_view) m_view->OnOlympicGames(*this, im.olympicGames);
        return;
    case ChangeKind::UseRedCross:
        im.redCrossUsed = it.saved1 == 1;
        if (im.redCrossUses > 0) im.redCrossUses -= 1;
        return;
    case ChangeKind::TakeCivilHandCardFrom: {
        if (it.saved1 < 0) return;
        Player* other = PlayerAtSeat(it.value2);
        if (!Check(other && other->m_image, kind, "bad player index")) return;
        if (!Check(InRange(it.saved1, im.civilHand.size()), kind, "bad civil hand index")) return;
        // The definition is copied out before the entry is erased. The card then returns to its
        // old index in the other hand, with the flag it had there.
        const CardDefinition* card = im.civilHand[it.saved1]->card;
        im.civilHand.erase(im.civilHand.begin() + it.saved1);
        PlayerModel::InsertCivilHandEntry(*other->m_image, it.value1, card, it.saved2 == 1);
        if (CardInstanceRef face = table.RemoveHandCard(Seat(), false, it.saved1)) {
            face->SetOwner(other->Seat());
            table.InsertHandCard(other->Seat(), false, it.value1, face.Get());
        }
        return;
    }
    case ChangeKind::SetKidnappedCard:
        im.kidnappedCard = it.savedCard;
        return;
    case ChangeKind::PrivateLogLine:
        if (!m_hasPrivateLog) return;
        // The log is only ever cut, not extended: a saved length at or above the present size
        // changes nothing. The view is told in either case.
        if (it.saved1 >= 0 && it.saved1 < (int)m_privateLog.size()) m_privateLog.resize(it.saved1);
        if (m_view) m_view->OnPrivateLogChanged(*this);
        return;
    case ChangeKind::PlayWonderFromHand:
        if (it.saved1 < 0) return;
        ReturnWonderToHand(it.saved1, it.saved2 == 1);
        im.wonderStagesBuilt = it.saved3;
        return;
    case ChangeKind::GainKidnappingCard:
        RemoveMilitaryCardFromHand(KidnappingCard());
        return;
    case ChangeKind::LoseKidnappingCard:
        AddMilitaryCardToHand(KidnappingCard());
        return;
    default:
        return;
    }
}

// --- tactics ----------------------------------------------------------------------------------------

void Player::SetTacticFromItem(ChangeItem& it)
{
    PlayerImage& im = *m_image;
    PlayerTable& table = GetPlayerTable();
    it.savedMilitary = im.tactic;
    CardInstance* current = table.GetTacticCard(Seat());
    bool inShared = false;
    // Whether the present tactic's card lies among the shared ones decides how the revert looks
    // for it: by its position there, or by its definition and side. With no tactic card the loop
    // does not run.
    for (int i = 0; current && i < table.GetSharedTacticCount(Seat()); ++i) {
        if (table.GetSharedTactic(Seat(), i) == current) inShared = true;
    }
    // saved2 is 2 for a shared card, else 1 if improved and 0 if not. As 2 hides the improved
    // mark, saved3 holds it again in bit 1, next to tacticPlayed in bit 0. An improved shared
    // tactic set after a play this turn gives saved2 = 2 and saved3 = 3.
    it.saved2 = inShared ? 2 : Bit(im.tacticImproved);
    it.saved3 = Bit(im.tacticPlayed) | (Bit(im.tacticImproved) << 1);
    CardInstance* face = nullptr;
    // With value1 = 1 the new tactic is the newest shared card, at the end of the list; an empty
    // list gives no face. Otherwise it is looked up by the item's card and side.
    if (it.value1 == 1) {
        const int n = table.GetSharedTacticCount(Seat());
        face = n > 0 ? table.GetSharedTactic(Seat(), n - 1) : nullptr;
    } else {
        face = FindTakenTactic(table, it.military, it.value2 == 1);
    }
    ShowTactic(face, it.military, it.value2 == 1 && AdoptedTacticKeepsItsFace());
    im.tacticPlayed = true;
}

void Player::RevertTacticFromItem(ChangeItem& it)
{
    PlayerImage& im = *m_image;
    PlayerTable& table = GetPlayerTable();
    const bool improved = (it.saved3 & 2) != 0;
    // No saved definition means the player had no tactic, so the display is emptied.
    if (!it.savedMilitary) {
        ShowTactic(nullptr, nullptr, false);
    } else {
        CardInstance* face = nullptr;
        if (it.saved2 == 2) {
            // value1 = 1 means the last shared card is the one this item used, so the search steps
            // over it: with 3 cards the index is 3 - 1 - 1 = 1. With value1 = 0 it is 2, the last
            // card. A negative index fails the check, and the tactic is shown without a face.
            const int index = table.GetSharedTacticCount(Seat()) - it.value1 - 1;
            if (Check(index >= 0, it.kind, "bad shared tactic index")) face = table.GetSharedTactic(Seat(), index);
        } else {
            face = FindTakenTactic(table, it.savedMilitary, it.saved2 == 1);
        }
        ShowTactic(face, it.savedMilitary, improved);
    }
    // Without a player table the mark is written straight into the model here. The played flag
    // follows ShowTactic in both tactic methods, so the item has the last word on it.
    if (!HasPlayerTable()) im.tacticImproved = improved;
    im.tacticPlayed = (it.saved3 & 1) != 0;
}

void Player::SetTacticImproved(bool flag)
{
    // The marks before the change are kept on the player for the revert
    PlayerTable& table = GetPlayerTable();
    CardInstance* face = table.GetTacticCard(Seat());
    if (face) table.SetImproved(face, flag);
    // From rules version 260 the mark follows the card: all players whose tactic is this same
    // table card get it, and the others among them have their views refreshed. Below 260, or with
    // no card, just this player's mark changes.
    if (face && GetImageEnvironment().GetRulesVersion() >= 260) {
        const PlayerImageEnvironment& env = GetImageEnvironment();
        bool self = false;
        for (int i = 0; i < env.GetPlayerCount(); ++i) {
            Player* p = env.GetPlayerAt(i);
            if (!p || !p->m_image || table.GetTacticCard(p->Seat()) != face) continue;
            p->m_image->tacticImproved = flag;
            if (p == this) {
                self = true;
            } else {
                p->RefreshView();
            }
        }
        // This player is covered even when the walk did not reach them with this card, so the call
        // changes the caller's mark on every path.
        if (!self) m_image->tacticImproved = flag;
        return;
    }
    m_image->tacticImproved = flag;
}

// --- questions ------------------------------------------------------------------------------------------

void Player::AddQuestionFromItem(ChangeItem& it)
{
    const int kind = it.kind;
    it.saved1 = 0;
    UnresolvedActionRef question;
    Player* other = nullptr;
    if (kind == ChangeKind::AddAggressionLoot) {
        other = PlayerAtSeat(it.value1);
        if (!Check(other != nullptr, kind, "bad player index")) return;
        // The meaning of the values depends on the kind. For loot, value1 is the other player's
        // seat and value2 goes into the question; for a token shortage both go into it; for the
        // rest, value1 is the type of question and value2 a seat, with a negative one meaning that
        // no other player is involved.
        question = new UnresolvedAction(UnresolvedAction::AggressionLoot, it.military, this, other, it.value2);
    } else if (kind == ChangeKind::AddBlueTokenShortage) {
        question = new UnresolvedAction(it.military, it.value1, it.value2);
    } else {
        if (it.value2 >= 0) {
            other = PlayerAtSeat(it.value2);
            if (!Check(other != nullptr, kind, "bad player index")) return;
            question = new UnresolvedAction(it.value1, it.military, this, other, 0);
        } else {
            question = new UnresolvedAction(it.value1, it.military);
        }
    }
    // The marker is set once the question exists, so an item that returned at a bad seat has
    // nothing to drop later.
    it.saved1 = 1;
    AddUnresolvedAction(question.Get(), kind == ChangeKind::AddQuestionNext);
    // Both players are handed the same question object. The test against this player prevents it
    // from being added twice to one list when the seat is the player's own.
    if (kind == ChangeKind::AddQuestionBoth && other && other != this) {
        other->AddUnresolvedAction(question.Get(), false);
        other->RefreshView();
    }
}

void Player::DropQuestionOfItem(ChangeItem& it)
{
    const int kind = it.kind;
    if (!it.saved1) return;
    PlayerImage& im = *m_image;
    UnresolvedAction* question = nullptr;
    if (kind == ChangeKind::AddAggressionLoot) {
        // The item keeps no pointer to its question, so the revert finds it again by type and
        // card. If the question is gone, this is a soft assertion and nothing else is changed.
        question = im.FindQuestion(UnresolvedAction::AggressionLoot, it.military);
        if (!question) {
            GetTransactionEnvironment().SoftAssert(false, "Unresolved action for AggressionLoot does not exist!");
            return;
        }
    } else if (kind == ChangeKind::AddBlueTokenShortage) {
        question = im.FindQuestion(UnresolvedAction::BlueTokenShortage, it.military);
        if (!question) {
            GetTransactionEnvironment().SoftAssert(false, "Unresolved action for BlueTokenShortage does not exist!");
            return;
        }
    } else {
        // A war is looked up as this player's own war, without its card; the other types are found
        // by type and card.
        question = it.value1 == UnresolvedAction::War ? im.FindOwnWar() : im.FindQuestion(it.value1, it.military);
        if (!Check(question != nullptr, kind, "question not found")) return;
    }
    // The reference keeps the question alive after this player has dropped it, because the same
    // pointer is then used to drop it from the other player's list.
    UnresolvedActionRef keep(question);
    DropUnresolvedAction(question);
    if (kind == ChangeKind::AddQuestionBoth) {
        Player* other = PlayerAtSeat(it.value2);
        if (other && other != this) {
            other->DropUnresolvedAction(question);
            other->RefreshView();
        }
    }
}

}  // namespace Zov
