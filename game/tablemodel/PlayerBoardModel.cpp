/*
 * Keeps one player's cards in play. A board list holds the civil cards, while slots for
 * technologies, leader, government and wonders refer to the same cards, so list and slots have to
 * change together. PlaceCard first clears the way for a new card and then lets AddCard file it;
 * RemoveCard takes a card out of both. Colonies, pacts and tactics live in lists of their own, and
 * changes are reported through Notice.
 */
#include "game/tablemodel/PlayerBoardModel.h"

#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/tablemodel/DeckModel.h"
#include "game/tablemodel/TableNotice.h"

namespace Zov {

namespace {

// Each building kind has a run of four slots, one per age: kind 2 at age 1 gives 2 * 4 + 1 = 9.
// Slots stay distinct only for ages 0-3, as kind 0 at age 4 would land on kind 1 at age 0. Callers
// take -1 as having no slot.
int TechSlotOf(const CardDefinition* card)
{
    if (!card) return -1;
    const int slot = card->GetBuildingKind() * 4 + card->GetAge();
    return slot >= 0 && slot < PlayerBoardModel::kTechSlots ? slot : -1;
}

// The type is itself the index, so there is one slot per type whatever the card's age.
int SpecialSlotOf(const CardDefinition* card)
{
    if (!card) return -1;
    const int type = card->GetSpecialTechType();
    return type >= 0 && type < PlayerBoardModel::kSpecialSlots ? type : -1;
}

bool IsGridTechnology(const CardDefinition* card)
{
    return card && (card->IsProductionTech() || card->IsUrbanTech() || card->IsMilitaryUnitTech());
}

// Removes the first match only, and does nothing when the card is absent.
void Erase(std::vector<CardInstanceRef>& list, const CardInstance* card)
{
    auto it = std::find_if(list.begin(), list.end(), [card](const CardInstanceRef& c) { return c.Get() == card; });
    if (it != list.end()) list.erase(it);
}

bool Contains(const std::vector<CardInstanceRef>& list, const CardInstance* card)
{
    return std::any_of(list.begin(), list.end(), [card](const CardInstanceRef& c) { return c.Get() == card; });
}

}  // namespace

// These two urban kinds are present before any card is placed, and RecountTechnologies relies on
// them holding indices 0 and 1.
PlayerBoardModel::PlayerBoardModel(int seat, TableNotifier* notifier)
    : m_seat(seat), m_notifier(notifier), m_urbanKinds{BuildingLab, BuildingTemple}
{
}

PlayerBoardModel::~PlayerBoardModel() = default;

// Answers false, with nothing changed, for a card without a civil definition, a category not
// handled here or a technology that has no slot. Otherwise the card it replaces leaves before the
// new one enters.
bool PlayerBoardModel::PlaceCard(CardInstance* card)
{
    const CardDefinition* definition = card ? card->GetCivil() : nullptr;
    if (!definition) return false;
    switch (definition->GetCategory()) {
    case CategoryProductionTech:
    case CategoryUrbanTech:
    case CategoryMilitaryUnitTech: {
        const int slot = TechSlotOf(definition);
        if (slot < 0) return false;
        // AddCard overwrites the slot without a look at its content, so the old card has to go
        // first or it would stay behind in the board list.
        DiscardReplacedCard(m_techSlots[slot].Get());
        break;
    }
    case CategorySpecialTech: {
        const int slot = SpecialSlotOf(definition);
        if (slot < 0) return false;
        DiscardReplacedCard(m_specialSlots[slot].Get());
        break;
    }
    case CategoryWonder:
        // A wonder still in progress is not discarded but counted as completed, which frees the
        // place for the new one.
        CompleteWonder();
        break;
    case CategoryLeader:
        DiscardReplacedCard(m_leader.Get());
        break;
    case CategoryGovernment:
        DiscardReplacedCard(m_government.Get());
        break;
    default:
        return false;
    }
    AddCard(card);
    if (IsGridTechnology(definition)) {
        // AddCard does not keep these records. Here the highest age can only rise; lowering it is
        // left to RecountTechnologies.
        m_highestTechAge = std::max(m_highestTechAge, definition->GetAge());
        if (definition->IsUrbanTech() &&
            std::find(m_urbanKinds.begin(), m_urbanKinds.end(), definition->GetBuildingKind()) == m_urbanKinds.end()) {
            m_urbanKinds.push_back(definition->GetBuildingKind());
        }
    }
    return true;
}

// Files the card without discarding what its slot held and without updating the technology
// records; PlaceCard does both. A card without a civil definition enters the board list alone.
void PlayerBoardModel::AddCard(CardInstance* card)
{
    if (!card) return;
    card->SetLocation(LocationBoard);
    card->SetFacing(FacingUp);
    card->SetOwner(m_seat);
    m_boardCards.emplace_back(card);
    if (const CardDefinition* definition = card->GetCivil()) {
        switch (definition->GetCategory()) {
        case CategoryProductionTech:
        case CategoryUrbanTech:
        case CategoryMilitaryUnitTech:
            if (TechSlotOf(definition) >= 0) m_techSlots[TechSlotOf(definition)] = card;
            break;
        case CategorySpecialTech:
            if (SpecialSlotOf(definition) >= 0) m_specialSlots[SpecialSlotOf(definition)] = card;
            break;
        case CategoryWonder:
            m_wonderInProgress = card;
            break;
        case CategoryLeader:
            m_leader = card;
            break;
        case CategoryGovernment:
            m_government = card;
            break;
        default:
            break;
        }
    }
    Notice(TableNotice::CardEntered, card);
}

// Touches only the board list: no slot is filled and the card's facing stays as it was.
void PlayerBoardModel::InsertCard(CardInstance* card, int index)
{
    if (!card) return;
    card->SetLocation(LocationBoard);
    card->SetOwner(m_seat);
    if (index < 0 || index > (int)m_boardCards.size()) index = (int)m_boardCards.size();
    m_boardCards.insert(m_boardCards.begin() + index, CardInstanceRef(card));
    Notice(TableNotice::CardEntered, card);
}

void PlayerBoardModel::RemoveCard(CardInstance* card)
{
    if (!card) return;
    // The erase and the slot resets may drop the last other references, yet the definition and the
    // notice still need the card.
    CardInstanceRef kept(card);
    // Has to be read before the erase; a card that was not in the board list leaves without a
    // notice.
    const bool wasOnBoard = Contains(m_boardCards, card);
    Erase(m_boardCards, card);
    const CardDefinition* definition = card->GetCivil();
    if (definition) {
        switch (definition->GetCategory()) {
        case CategoryProductionTech:
        case CategoryUrbanTech:
        case CategoryMilitaryUnitTech:
            if (TechSlotOf(definition) >= 0) m_techSlots[TechSlotOf(definition)].Reset();
            break;
        case CategorySpecialTech:
            if (SpecialSlotOf(definition) >= 0) m_specialSlots[SpecialSlotOf(definition)].Reset();
            break;
        case CategoryWonder:
            if (m_wonderInProgress.Get() == card) {
                m_wonderInProgress.Reset();
            } else if (!m_completedWonders.empty()) {
                m_completedWonders.pop_back();
            }
            break;
        case CategoryLeader:
            m_leader.Reset();
            break;
        case CategoryGovernment:
            m_government.Reset();
            break;
        default:
            break;
        }
        // The recount reads the board list, so it must follow the erase or the leaving card would
        // still be counted.
        if (IsGridTechnology(definition)) RecountTechnologies();
    }
    if (wasOnBoard) Notice(TableNotice::CardLeft, card);
}

void PlayerBoardModel::DiscardReplacedCard(CardInstance* card)
{
    if (!card) return;
    // Holds the card between the board and the pile. Without a discard deck it simply leaves the
    // board.
    CardInstanceRef kept(card);
    RemoveCard(card);
    if (m_discardDeck) m_discardDeck->AddCardOnTop(card);
}

// The wonder stays in the board list and only changes its role, which is why views get a change
// and not a departure.
void PlayerBoardModel::CompleteWonder()
{
    if (!m_wonderInProgress) return;
    m_completedWonders.push_back(m_wonderInProgress);
    m_wonderInProgress.Reset();
    Notice(TableNotice::CardChanged, m_completedWonders.back().Get());
}

// Takes back the latest completed wonder only. It overwrites the wonder in progress, so that place
// should be empty when this is called.
void PlayerBoardModel::UndoCompleteWonder()
{
    if (m_completedWonders.empty()) return;
    m_wonderInProgress = m_completedWonders.back();
    m_completedWonders.pop_back();
    Notice(TableNotice::CardChanged, m_wonderInProgress.Get());
}

// Changes one card at most, the first that carries the old definition, looking through the board
// list before the completed wonders. Slots are not filed again, so the replacement has to belong
// to the same slot as the old definition.
void PlayerBoardModel::ChangeCardDefinition(const CardDefinition* old, const CardDefinition* replacement)
{
    auto change = [&](const CardInstanceRef& card) {
        if (!card || card->GetCivil() != old) return false;
        card->SetCivil(replacement);
        Notice(TableNotice::CardChanged, card.Get());
        return true;
    };
    for (const CardInstanceRef& card : m_boardCards)
        if (change(card)) return;
    for (const CardInstanceRef& card : m_completedWonders)
        if (change(card)) return;
}

// The old leader goes back to the caller instead of the discard deck, and a null card just removes
// him. Removal must come first: RemoveCard empties the leader slot without comparing cards, so the
// reverse order would wipe out the new entry.
CardInstanceRef PlayerBoardModel::ReplaceLeader(CardInstance* card)
{
    CardInstanceRef old = m_leader;
    if (old) RemoveCard(old.Get());
    if (card) AddCard(card);
    return old;
}

// Unlike PlaceCard, this takes the unfinished wonder off the board instead of completing it, and
// hands it to the caller.
CardInstanceRef PlayerBoardModel::ReplaceWonderInProgress(CardInstance* card)
{
    CardInstanceRef old = m_wonderInProgress;
    if (old) RemoveCard(old.Get());
    if (card) AddCard(card);
    return old;
}

void PlayerBoardModel::AddCompletedWonder(CardInstance* card)
{
    if (!card) return;
    card->SetLocation(LocationBoard);
    card->SetFacing(FacingUp);
    card->SetOwner(m_seat);
    // The card may already be in the board list, for example through InsertCard, and must not be
    // listed there twice.
    if (!Contains(m_boardCards, card)) m_boardCards.emplace_back(card);
    m_completedWonders.emplace_back(card);
    Notice(TableNotice::CardEntered, card);
}

// The index counts completed wonders only. The same card sits elsewhere in the board list, so it
// is erased there by pointer.
CardInstanceRef PlayerBoardModel::RemoveCompletedWonderAt(int index)
{
    if (index < 0 || index >= (int)m_completedWonders.size()) return CardInstanceRef();
    CardInstanceRef card = m_completedWonders[index];
    m_completedWonders.erase(m_completedWonders.begin() + index);
    Erase(m_boardCards, card.Get());
    Notice(TableNotice::CardLeft, card.Get());
    return card;
}

void PlayerBoardModel::InsertColony(CardInstance* card, int index)
{
    if (!card) return;
    card->SetLocation(LocationBoard);
    card->SetFacing(FacingUp);
    card->SetOwner(m_seat);
    // With two colonies, -1 or 5 becomes 2, the end of the list.
    if (index < 0 || index > (int)m_colonies.size()) index = (int)m_colonies.size();
    m_colonies.insert(m_colonies.begin() + index, CardInstanceRef(card));
    Notice(TableNotice::CardEntered, card);
}

// With keep set, the colony goes onto a stack from which PopRemovedColony can fetch it; a card
// that is not among the colonies changes nothing.
void PlayerBoardModel::RemoveColony(CardInstance* card, bool keep)
{
    if (!card || !Contains(m_colonies, card)) return;
    CardInstanceRef kept(card);
    if (keep) m_removedColonies.push_back(kept);
    Erase(m_colonies, card);
    Notice(TableNotice::CardLeft, card);
}

// The colony removed last comes back first. It is not put on the board again; that takes a call to
// InsertColony.
CardInstanceRef PlayerBoardModel::PopRemovedColony()
{
    if (m_removedColonies.empty()) return CardInstanceRef();
    CardInstanceRef card = m_removedColonies.back();
    m_removedColonies.pop_back();
    return card;
}

void PlayerBoardModel::PushRemovedColony(CardInstance* card)
{
    if (card) m_removedColonies.emplace_back(card);
}

void PlayerBoardModel::PlacePactCard(CardInstance* card, bool keep)
{
    if (!card) return;
    if (keep) m_shownPact = card;
    card->SetFacing(FacingUp);
    card->SetLocation(LocationBoard);
    card->SetOwner(m_seat);
    // Only a card that already has its pact players is listed, and placing it again adds no second
    // entry. The notice goes out in either case.
    if (card->HasPactPlayers() && !Contains(m_pacts, card)) m_pacts.emplace_back(card);
    Notice(TableNotice::CardEntered, card);
}

CardInstanceRef PlayerBoardModel::RemovePact(const MilitaryCardDefinition* definition, bool ownOffer, int otherSeat)
{
    for (const CardInstanceRef& entry : m_pacts) {
        CardInstance* card = entry.Get();
        if (card->GetMilitary() != definition) continue;
        const int first = card->GetPactOfferedBy();
        // The partner is whichever side did not make the offer: offered by seat 2 with sides 0 and
        // 2, the partner is 0.
        const int partner = card->GetPactSideA() == first ? card->GetPactSideB() : card->GetPactSideA();
        const bool matches = ownOffer ? (first == m_seat && partner == otherSeat)
                                      : (first == otherSeat && partner == m_seat);
        if (!matches) continue;
        CardInstanceRef kept = entry;
        // The players are cleared only after the match has been read from them.
        card->ClearPactPlayers();
        if (ownOffer && m_shownPact) m_shownPact.Reset();
        Erase(m_pacts, card);
        Notice(TableNotice::CardLeft, card);
        // Returning at once matters, because the erase has invalidated the loop's iterators and
        // its entry reference.
        return kept;
    }
    return CardInstanceRef();
}

// Looks only at the definition and at whether this seat made the offer, not at the partner. Unlike
// RemovePact, it leaves the pact players on the card.
CardInstanceRef PlayerBoardModel::RemovePactCard(const MilitaryCardDefinition* definition, bool own)
{
    for (const CardInstanceRef& entry : m_pacts) {
        if (entry->GetMilitary() != definition || (entry->GetPactOfferedBy() == m_seat) != own) continue;
        // From here on the copy is used, since after the erase entry no longer stands for this
        // card.
        CardInstanceRef kept = entry;
        if (m_shownPact.Get() == kept.Get()) m_shownPact.Reset();
        Erase(m_pacts, kept.Get());
        Notice(TableNotice::CardLeft, kept.Get());
        return kept;
    }
    return CardInstanceRef();
}

void PlayerBoardModel::AddTacticCard(CardInstance* card)
{
    if (!card) return;
    card->SetLocation(LocationBoard);
    card->SetFacing(FacingUp);
    m_tactics.emplace_back(card);
    Notice(TableNotice::CardEntered, card);
}

void PlayerBoardModel::RemoveTacticCard(CardInstance* card)
{
    if (!card || !Contains(m_tactics, card)) return;
    CardInstanceRef kept(card);
    Erase(m_tactics, card);
    Notice(TableNotice::CardLeft, card);
}

void PlayerBoardModel::AddWorkerTokens(CardInstance* card, int count)
{
    // The null test lets PlaceStartingWorkers pass empty slots without checking them.
    if (!card || count <= 0) return;
    card->AddYellowTokens(count);
    Notice(TableNotice::CardChanged, card);
}

// Negative amounts are passed on, unlike in AddWorkerTokens, and one notice covers both kinds of
// token.
void PlayerBoardModel::ChangeTokens(CardInstance* card, int workers, int blue)
{
    if (!card || (workers == 0 && blue == 0)) return;
    card->AddYellowTokens(workers);
    card->AddBlueTokens(blue);
    Notice(TableNotice::CardChanged, card);
}

// Slots 0, 4, 8 and 28 are age 0 of kinds 0, 1, 2 and 7, and 43 is kind 10 at age 3. The cards
// must be placed beforehand, as an empty slot gets no workers. With all slots filled that makes
// six workers, or five in a tutorial without starting air forces.
void PlayerBoardModel::PlaceStartingWorkers(bool startingAirForces, bool tutorial)
{
    AddWorkerTokens(m_techSlots[0].Get(), 2);
    AddWorkerTokens(m_techSlots[4].Get(), 2);
    AddWorkerTokens(m_techSlots[8].Get(), 1);
    if (startingAirForces) {
        AddWorkerTokens(m_techSlots[43].Get(), 1);
    } else if (!tutorial) {
        AddWorkerTokens(m_techSlots[28].Get(), 1);
    }
}

void PlayerBoardModel::AddCaduceus()
{
    ++m_caducei;
    Notice(TableNotice::CaduceusChanged, nullptr);
}

bool PlayerBoardModel::SpendCaduceus()
{
    // Keeps the count from falling below zero; the caller learns from false that nothing was
    // spent.
    if (m_caducei <= 0) return false;
    --m_caducei;
    Notice(TableNotice::CaduceusChanged, nullptr);
    return true;
}

CardInstance* PlayerBoardModel::GetTechSlot(int index) const
{
    return index >= 0 && index < kTechSlots ? m_techSlots[index].Get() : nullptr;
}

CardInstance* PlayerBoardModel::GetSpecialTechSlot(int type) const
{
    return type >= 0 && type < kSpecialSlots ? m_specialSlots[type].Get() : nullptr;
}

CardInstance* PlayerBoardModel::FindCardByDefinition(const CardDefinition* definition) const
{
    for (const CardInstanceRef& card : m_boardCards) {
        if (card->GetCivil() == definition) return card.Get();
    }
    return nullptr;
}

CardInstance* PlayerBoardModel::FindTechnologyCard(const CardDefinition* definition) const
{
    for (const CardInstanceRef& card : m_boardCards) {
        const CardDefinition* civil = card->GetCivil();
        // The null test stops a null argument from matching a board card that has no civil
        // definition.
        if (civil != definition || !civil) continue;
        const int category = civil->GetCategory();
        // Depends on the order of the category constants: everything up to CategorySpecialTech
        // counts as a technology, and government is added by name.
        if (category <= CategorySpecialTech || category == CategoryGovernment) return card.Get();
    }
    return nullptr;
}

// Rebuilds the highest age from zero, so it can fall after a removal, then adjusts the list of
// urban kinds in place so that the kinds that remain keep their order.
void PlayerBoardModel::RecountTechnologies()
{
    int highest = 0;
    std::vector<int> found;
    for (const CardInstanceRef& card : m_boardCards) {
        const CardDefinition* definition = card->GetCivil();
        if (!IsGridTechnology(definition)) continue;
        highest = std::max(highest, definition->GetAge());
        if (definition->IsUrbanTech() &&
            std::find(found.begin(), found.end(), definition->GetBuildingKind()) == found.end()) {
            found.push_back(definition->GetBuildingKind());
        }
    }
    m_highestTechAge = highest;
    if (found.size() == m_urbanKinds.size()) return;
    // Lab and temple keep the first two rows whatever is found.
    for (int i = (int)m_urbanKinds.size() - 1; i >= 2; --i) {
        // Going backwards, an erase does not shift entries still to be visited. If the kind at
        // index 2 is gone and the one at 3 remains, the latter moves up to 2.
        if (std::find(found.begin(), found.end(), m_urbanKinds[i]) == found.end()) {
            m_urbanKinds.erase(m_urbanKinds.begin() + i);
        }
    }
    if (found.size() != m_urbanKinds.size()) {
        // Kinds on the board but not yet listed go to the end, behind the existing rows.
        for (int kind : found) {
            if (std::find(m_urbanKinds.begin(), m_urbanKinds.end(), kind) == m_urbanKinds.end()) {
                m_urbanKinds.push_back(kind);
            }
        }
    }
}

// The place names only the seat's board, without a position, also for colonies, pacts and tactics.
// Caduceus changes pass a null card.
void PlayerBoardModel::Notice(int kind, CardInstance* card)
{
    if (!m_notifier) return;
    TableNotice notice;
    notice.kind = kind;
    notice.card = card;
    notice.place = TablePlace::OfBoard(m_seat);
    notice.player = m_seat;
    m_notifier->Send(notice);
}

}  // namespace Zov
