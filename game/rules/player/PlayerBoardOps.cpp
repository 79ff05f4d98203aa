// Paired operations on the board model and the table: military cards in the
// hand, tokens between supply, banks and cards, wonders, pacts, the tactic,
// the leader and colonies. Each leaves model and table equal.
#include <algorithm>

#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerAvatar.h"
#include "game/rules/player/PlayerModelOps.h"
#include "game/rules/player/PlayerTable.h"
#include "game/rules/transactions/TransactionEnvironment.h"

namespace Zov {

using image_detail::IdIs;

// --- military cards in the hand ---------------------------------------------------------

void Player::AddMilitaryCardToHand(const MilitaryCardDefinition* card)
{
    // A null card changes nothing. Otherwise a new face goes into the table's hand and the
    // definition into the model's, both at index -1, because other methods here use one index for
    // both hands and need their order to agree.
    if (!card) return;
    if (HasPlayerTable()) {
        CardInstanceRef face(new CardInstance(card));
        face->SetFacing(FacingOwnerOnly);
        face->SetLocation(LocationHand);
        face->SetOwner(Seat());
        GetPlayerTable().InsertHandCard(Seat(), true, -1, face.Get());
    }
    PlayerModel::InsertMilitaryHandEntry(*m_image, -1, card);
}

// With a table, the position comes from the table's hand; without one, from the model's. The
// search stops at the first match, so when the player holds two equal cards a single copy leaves.
void Player::RemoveMilitaryCardFromHand(const MilitaryCardDefinition* card)
{
    PlayerTable& table = GetPlayerTable();
    int index = -1;
    if (HasPlayerTable()) {
        const int n = table.GetHandCount(Seat(), true);
        for (int i = 0; i < n && index < 0; ++i) {
            const CardInstance* c = table.GetHandCard(Seat(), true, i);
            if (c && c->GetMilitary() == card) index = i;
        }
        if (index >= 0) table.RemoveHandCard(Seat(), true, index);
    } else {
        index = m_image->FindMilitaryHandIndex(card);
    }
    m_image->RemoveMilitaryCard(index);
}

void Player::DiscardCivilHandCard(int index, const CardDefinition* card)
{
    // The one index addresses both the table's hand and the model's, so the two must list their
    // civil cards in the same order. The model entry is removed even when the table hands back no
    // face.
    PlayerTable& table = GetPlayerTable();
    CardInstanceRef face = table.RemoveHandCard(Seat(), false, index);
    if (face) {
        face->SetLocation(LocationNone);
        table.PushDiscard(face.Get());
    }
    PlayerModel::RemoveCivilHandEntry(*m_image, index, card);
}

// --- tokens ------------------------------------------------------------------------------------

void Player::TakeBlueTokenFromSupply()
{
    PlayerTable& table = GetPlayerTable();
    // An empty supply is first raised by one so that the next step cannot take it below zero. A
    // supply of 4 ends at 3 and a supply of 0 ends at 0; in both cases the bank gains one token.
    if (table.GetSupplyCount(PlayerBank::Blue) <= 0) table.ChangeSupply(PlayerBank::Blue, 1);
    table.ChangeSupply(PlayerBank::Blue, -1);
    table.ChangeBank(Seat(), PlayerBank::Blue, 1);
}

void Player::TakeYellowTokenFromSupply()
{
    PlayerTable& table = GetPlayerTable();
    if (table.GetSupplyCount(PlayerBank::Yellow) <= 0) table.ChangeSupply(PlayerBank::Yellow, 1);
    table.ChangeSupply(PlayerBank::Yellow, -1);
    table.ChangeBank(Seat(), PlayerBank::Yellow, 1);
}

void Player::ChangeBlueBank(int n)
{
    // A negative b is the shortfall. With 2 tokens in the bank and n = -5, b is -3, so 3 tokens
    // are requested from the cards before the bank pays.
    const int b = m_image->blueBank + n;
    if (b < 0) {
        PlayerModel::ReturnTokensFromCards(*m_image, -b);
        SyncProductionTokens();
    }
    // Adds n to the field as it stands now instead of storing b, so whatever the return from the
    // cards did to the bank still counts.
    m_image->blueBank += n;
    SyncBlueBank();
}

void Player::ChangeYellowBank(int n)
{
    m_image->yellowBank += n;
    SyncYellowBank();
}

void Player::RaisePopulation(int n)
{
    // Moves n tokens from the yellow bank to the free workers, once in the model and once on the
    // table. For n = 2 both banks lose 2 and both worker pools gain 2, so the sum of the pair does
    // not change.
    m_image->yellowBank -= n;
    m_image->freeWorkers += n;
    PlayerTable& table = GetPlayerTable();
    table.ChangeBank(Seat(), PlayerBank::Yellow, -n);
    table.ChangeBank(Seat(), PlayerBank::Workers, n);
}

void Player::PutBlueTokensOnCard(const CardDefinition* card, int n)
{
    // A card without a tech slot costs nothing: the return comes before the bank is touched. The
    // sync runs last because it must show the numbers just written.
    TechSlot* slot = m_image->FindTechSlot(card);
    if (!slot) return;
    slot->tokens = (uint8_t)(slot->tokens + n);
    m_image->blueBank -= n;
    SyncCardTokens(card, false);
}

void Player::MoveWorkersToCard(const CardDefinition* card, int n)
{
    TechSlot* slot = m_image->FindTechSlot(card);
    if (!slot) return;
    // The slot's new count is built from GetCount(2), not from the raw field, and the same n
    // leaves the free workers. The sum is stored in 8 bits, so it has to stay below 256.
    slot->count = (uint8_t)(n + slot->GetCount(2));
    m_image->freeWorkers -= n;
    SyncCardWorkers(card);
}

int Player::ChangeFood(int n)
{
    int answer;
    // The answer carries the sign of the change. For n = -3, SpendFood gets 3, and if it reports 3
    // spent the answer is -3. Zero takes this branch too and asks to spend nothing.
    if (n < 1) {
        answer = -m_image->SpendFood(-n);
    } else {
        answer = m_image->GainFoodTokens(n);
    }
    // The stock is recomputed after the tokens have moved and before the table is synced, so the
    // table is not drawn from an old stock.
    m_image->RefreshFoodStock();
    SyncProductionTokens();
    return answer;
}

int Player::ChangeResources(int n)
{
    int answer;
    // Works as ChangeFood does, with resources: spending is passed on as a positive amount and its
    // result is negated, while a gain is returned as it comes.
    if (n < 1) {
        answer = -m_image->SpendResources(-n);
    } else {
        answer = m_image->GainResourceTokens(n);
    }
    m_image->RefreshResourceStock();
    SyncProductionTokens();
    return answer;
}

int Player::PayConsumption()
{
    // The model pays first, and the tokens on the table then follow it with an animation. The
    // answer is the model's own result, taken before any drawing.
    const int answer = m_image->PayConsumption();
    SyncProductionTokensAnimated();
    RefreshView();
    return answer;
}

int Player::PayCorruption()
{
    const int answer = m_image->PayCorruption();
    SyncProductionTokensAnimated();
    RefreshView();
    return answer;
}

int Player::ProduceFood()
{
    const int answer = m_image->ProduceFood();
    SyncProductionTokensAnimated();
    return answer;
}

int Player::ProduceResourcesAnimated()
{
    const int answer = m_image->ProduceResources();
    SyncProductionTokensAnimated();
    RefreshView();
    return answer;
}

void Player::DrawNamedMilitaryCard(const char* id)
{
    const MilitaryCardDefinition* card = GetImageEnvironment().FindMilitaryCard(id);
    if (!card || !HasPlayerTable()) return;
    CardInstanceRef face(new CardInstance(card));
    face->SetFacing(FacingOwnerOnly);
    face->SetLocation(LocationHand);
    face->SetOwner(Seat());
    GetPlayerTable().InsertHandCard(Seat(), true, -1, face.Get());
}

void Player::ReturnSpecialCard()
{
    PlayerTable& table = GetPlayerTable();
    const int n = table.GetHandCount(Seat(), true);
    for (int i = 0; i < n; ++i) {
        const CardInstance* c = table.GetHandCard(Seat(), true, i);
        // Removes the first card of type 7 and returns at once, since the removal shifts the later
        // positions and makes n out of date. The face is not put on a discard pile here.
        if (c && c->GetMilitary() && c->GetMilitary()->GetType() == 7) {
            table.RemoveHandCard(Seat(), true, i);
            return;
        }
    }
}

void Player::MoveYellowTokenToCard(const CardDefinition* card)
{
    PlayerTable& table = GetPlayerTable();
    // The bank pays only when the card's face is found on this seat's board, so a token cannot
    // leave the bank without arriving on a card.
    if (CardInstance* face = table.FindBoardCard(Seat(), card)) {
        table.ChangeBank(Seat(), PlayerBank::Yellow, -1);
        face->AddYellowTokens(1);
    }
}

void Player::MoveWorkerFromCardToYellowBank(const CardDefinition* card)
{
    PlayerTable& table = GetPlayerTable();
    CardInstance* face = table.FindBoardCard(Seat(), card);
    if (face && face->GetYellowTokens() > 0) {
        face->AddYellowTokens(-1);
        table.ChangeBank(Seat(), PlayerBank::Yellow, 1);
    }
}

void Player::RemoveWorkerToYellowBank(const CardDefinition* card)
{
    TechSlot* slot = m_image->FindTechSlot(card);
    if (!slot) return;
    // The model is changed here, and the call at the end makes the matching move on the table,
    // from the card's face to the yellow bank.
    slot->count = (uint8_t)(slot->GetCount(2) - 1);
    m_image->yellowBank += 1;
    MoveWorkerFromCardToYellowBank(card);
}

// --- wonders ------------------------------------------------------------------------------------

void Player::BuildWonderStages(int n)
{
    // Each stage costs one blue token. For n = 2 the model counts 2 more stages and 2 fewer tokens
    // in the bank, and the face of the wonder in progress takes the same 2 tokens from the table's
    // bank.
    m_image->wonderStagesBuilt += n;
    m_image->blueBank -= n;
    PlayerTable& table = GetPlayerTable();
    if (CardInstance* face = table.GetWonderInProgress(Seat())) {
        face->AddBlueTokens(n);
        table.ChangeBank(Seat(), PlayerBank::Blue, -n);
    }
}

// Undoes AbandonWonder by taking the wonder back from the top of the discard pile. With a table,
// the definition found on that face replaces the card argument; without one, the argument is used.
void Player::StartWonderFromDeck(int stages, const CardDefinition* card, int fromBank)
{
    PlayerTable& table = GetPlayerTable();
    const CardDefinition* definition = card;
    CardInstanceRef face;
    if (HasPlayerTable()) {
        CardInstance* top = table.GetTopDiscard();
        // A card of another kind stays where it is
        if (!Check(top && top->IsWonder(), ChangeKind::AbandonWonder, "discard stack does not show a wonder")) {
            return;
        }
        face = table.TakeDiscard();
        face->SetLocation(LocationBoard);
        face->SetOwner(Seat());
        table.SetWonderInProgress(Seat(), face.Get());
        definition = face->GetCivil();
    }
    if (!definition) return;
    m_image->SetUnfinishedWonder(definition);
    // Stages and fromBank can differ. If a wonder with 5 tokens was abandoned under the older
    // rules, 3 went to the bank and 2 stayed on the face. Here stages is 5 and fromBank is 3,
    // which brings the face back to 5.
    m_image->wonderStagesBuilt = stages;
    // Older rules moved only some tokens to the bank: only those come back
    m_image->blueBank -= fromBank;
    if (face) {
        face->AddBlueTokens(fromBank);
        table.ChangeBank(Seat(), PlayerBank::Blue, -fromBank);
    }
}

int Player::AbandonWonder()
{
    if (!m_image->unfinishedWonder) return 0;
    PlayerTable& table = GetPlayerTable();
    const bool newRules = GetImageEnvironment().GetRulesVersion() >= 279;
    // Older games moved back only the first half of the tokens (rounded up):
    // the loop ran while its index stayed below the shrinking token count
    auto moved = [newRules](int tokens) {
        if (newRules) return tokens;
        int i = 0;
        int left = tokens;
        int count = 0;
        // For 5 tokens, left and i go 4 and 1, 3 and 2, 2 and 3, then the loop stops with a count
        // of 3. For 4 tokens it stops at 2, for 1 token at 1, and for 0 the break leaves 0.
        do {
            if (left <= 0) break;
            --left;
            ++count;
            ++i;
        } while (i < left);
        return count;
    };
    int returned;
    if (HasPlayerTable()) {
        CardInstanceRef face = table.SetWonderInProgress(Seat(), nullptr);
        returned = face ? moved(face->GetBlueTokens()) : 0;
        if (face) {
            face->AddBlueTokens(-returned);
            table.ChangeBank(Seat(), PlayerBank::Blue, returned);
            face->SetLocation(LocationNone);
            table.PushDiscard(face.Get());
        }
        m_image->unfinishedWonder = nullptr;
        const int before = m_image->blueBank;
        // The model's bank is set from the table's count, not increased by returned, so the answer
        // is the real change of the model's bank, including any difference there was before.
        m_image->blueBank = table.GetBankCount(Seat(), PlayerBank::Blue);
        return m_image->blueBank - before;
    }
    returned = moved(m_image->wonderStagesBuilt);
    m_image->unfinishedWonder = nullptr;
    m_image->blueBank += returned;
    return returned;
}

void Player::CompleteWonder()
{
    // The pointer is kept in a local because the avatar and Louvre tests below still need it after
    // the model has completed the wonder.
    const CardDefinition* wonder = m_image->unfinishedWonder;
    if (!wonder) return;
    PlayerModel::CompleteUnfinishedWonder(*m_image);
    // The castle's mark shows whatever leader marks the avatar carries.
    if (m_avatar && IdIs(wonder, CardIds::HIMEJI_CASTLE)) {
        m_avatar->ShowHimejiMark(true);
        m_avatar->SetPlayer(*this);
    }
    PlayerTable& table = GetPlayerTable();
    CardInstanceRef face = table.SetWonderInProgress(Seat(), nullptr);
    if (!face) return;
    // The tokens on a finished wonder go back to the blue bank, except on the Louvre, whose tokens
    // stay on its face.
    if (!IdIs(wonder, CardIds::LOUVRE)) {
        const int tokens = face->GetBlueTokens();
        face->AddBlueTokens(-tokens);
        table.ChangeBank(Seat(), PlayerBank::Blue, tokens);
    }
    table.AddCompletedWonder(Seat(), face.Get());
}

void Player::RefreshPactPartners()
{
    if (!m_image) return;
    // Copied: a refresh must not see the list change under it.
    const std::vector<PactRef> pacts = m_image->pacts;
    for (const PactRef& pact : pacts)
        if (Player* partner = pact ? pact->GetPartner(this) : nullptr; partner && partner != this)
            partner->RefreshView();
}

void Player::ReturnLouvreToken()
{
    // The model is updated first; then one token moves from the table's bank to the face of the
    // Louvre, if this seat has it among its completed wonders.
    PlayerModel::PutTokenOnLouvre(*m_image);
    PlayerTable& table = GetPlayerTable();
    const int n = table.GetCompletedWonderCount(Seat());
    for (int i = 0; i < n; ++i) {
        CardInstance* face = table.GetCompletedWonder(Seat(), i);
        if (face && IdIs(face->GetCivil(), CardIds::LOUVRE)) {
            face->AddBlueTokens(1);
            table.ChangeBank(Seat(), PlayerBank::Blue, -1);
            break;
        }
    }
}

// --- pacts ----------------------------------------------------------------------------------------

void Player::PlacePact(CardInstance* face, const MilitaryCardDefinition* card, Player* first, Player* second)
{
    // The partner is whichever side is not this player. First and second keep the order of the
    // card's two sides, while Seat() names the owner in both SetPactPlayers calls.
    Player* other = first == this ? second : first;
    if (!other || !other->m_image) return;
    PlayerTable& table = GetPlayerTable();
    if (face) {
        face->SetPactPlayers(Seat(), first->Seat(), second->Seat());
        face->SetLocation(LocationBoard);
        table.AddPactCard(Seat(), face, true);
    }
    Pact* pact = m_image->AddPact(card, first, second, this);
    RefreshView();
    if (HasPlayerTable()) {
        // One card lies in front of two players, so the partner's seat gets a second face, added
        // with false where the owner's was added with true.
        CardInstanceRef partnerFace(new CardInstance(card));
        partnerFace->SetPactPlayers(Seat(), first->Seat(), second->Seat());
        partnerFace->SetFacing(FacingUp);
        partnerFace->SetLocation(LocationBoard);
        table.AddPactCard(other->Seat(), partnerFace.Get(), false);
    }
    // Both models hold the same Pact object, not two equal ones, so the partner receives the
    // pointer that the owner's AddPact returned.
    other->m_image->AddPact(pact);
    other->RefreshView();
}

void Player::EstablishPact(const MilitaryCardDefinition* card, Player* partner, bool mine)
{
    if (!card || !partner) return;
    // The face comes from the military discard pile of the card's own age, the pile DissolvePact
    // returns it to. The flag mine only decides which side this player takes; this player is the
    // owner either way.
    CardInstanceRef face = GetPlayerTable().TakeMilitaryDiscard(card->GetAge());
    if (mine) {
        PlacePact(face.Get(), card, this, partner);
    } else {
        PlacePact(face.Get(), card, partner, this);
    }
}

void Player::PutPactInPlay(const MilitaryCardDefinition* card, int handIndex, Player* sideA, Player* sideB)
{
    if (!card || !sideA || !sideB) return;
    // The same handIndex is removed from the table's hand and from the model's, so it must be
    // valid for both at the moment of the call.
    CardInstanceRef face = GetPlayerTable().RemoveHandCard(Seat(), true, handIndex);
    m_image->RemoveMilitaryCard(handIndex);
    PlacePact(face.Get(), card, sideA, sideB);
}

void Player::DissolvePact(const MilitaryCardDefinition* card)
{
    Pact* pact = m_image->FindOwnPact();
    // The player's own pact is used if it is for this card; otherwise the search covers the pacts
    // by card, which also finds one that a partner owns.
    if (!pact || pact->card != card) pact = PlayerModel::FindPactOfCard(*m_image, card);
    if (!pact) return;
    // Holds a reference so that the pact outlives its removal from both models. The partner is
    // read from it before either removal.
    PactRef keep(pact);
    Player* partner = pact->GetPartner(this);
    PlayerModel::RemovePact(*m_image, card);
    PlayerTable& table = GetPlayerTable();
    if (partner && partner->m_image) {
        PlayerModel::RemovePact(*partner->m_image, card);
        table.RemovePactCard(partner->Seat(), card, false);
    }
    // The own card goes back to the discard pile it was taken from
    if (CardInstanceRef face = table.RemovePactCard(Seat(), card, true)) {
        face->ClearPactPlayers();
        face->SetLocation(LocationNone);
        table.PushMilitaryDiscard(card->GetAge(), face.Get());
    }
    if (GetImageEnvironment().GetRulesVersion() >= 249) {
        RefreshView();
        if (partner) partner->RefreshView();
    }
}

void Player::ConcludeOwnPact()
{
    if (!m_image || !m_image->FindOwnPact()) return;
    // The pact is ended through a transaction: the model fills the record, and ApplyTransaction
    // carries it out. Without an own pact no record is made.
    TransactionRef record(new Transaction());
    m_image->PactCancellationTransaction(*record, true);
    ApplyTransaction(record.Get());
}

void Player::CheckOwnPactAge(int age)
{
    Pact* pact = m_image ? m_image->FindOwnPact() : nullptr;
    if (!pact) return;
    // A pact outlasts its card's age by one. A card of age 1 stays while age is 2 and its pact
    // ends when age reaches 3.
    if (pact->card && pact->card->GetAge() + 1 < age) ConcludeOwnPact();
}

// --- tactic, leader, colonies ------------------------------------------------------------------------

void Player::ShowTactic(CardInstance* face, const MilitaryCardDefinition* card, bool improved)
{
    PlayerTable& table = GetPlayerTable();
    // A given face decides both the tactic and whether it is improved, and the other two arguments
    // are ignored. With neither face nor card, the tactic becomes null and the improved flag
    // false.
    if (face) {
        m_image->tactic = face->GetMilitary();
        m_image->tacticImproved = table.IsImproved(face);
    } else {
        m_image->tactic = card;
        m_image->tacticImproved = card ? improved : false;
    }
    table.SetTacticCard(Seat(), face);
}

void Player::RemoveLeader()
{
    PlayerTable& table = GetPlayerTable();
    CardInstanceRef face = table.SetLeaderCard(Seat(), nullptr);
    // The GOLSTAV face is handed to the table to keep. Other leaders' faces are not stored
    // anywhere by this method.
    if (face && IdIs(face->GetCivil(), CardIds::GOLSTAV)) table.KeepGolstav(face.Get());
    PlayerModel::ClearLeader(*m_image);
}

void Player::RemoveColony(int index)
{
    // The range is checked against the model's list, and the same index then removes the table's
    // colony, so both lists must have the same order. The face goes to this seat's lost colonies.
    if (index < 0 || index >= (int)m_image->colonies.size()) return;
    m_image->RemoveColonyAt(index);
    PlayerTable& table = GetPlayerTable();
    if (CardInstanceRef face = table.RemoveColony(Seat(), index)) table.PushLostColony(Seat(), face.Get());
}

// --- the held military card -------------------------------------------------------------------------------

void Player::DiscardHeldCard()
{
    // The local reference keeps the card alive once the member is cleared, and the member is
    // already empty when the discard and the known-discard calls run.
    CardInstanceRef face = m_heldMilitaryCard;
    m_heldMilitaryCard.Reset();
    if (!face) return;
    face->SetLocation(LocationNone);
    GetPlayerTable().PushMilitaryDiscard(face->GetAge(), face.Get());
    AddKnownDiscard(face.Get());
    ShareKnownDiscard(face.Get());
}

void Player::TakeHeldCardBack(int age)
{
    // Reverses DiscardHeldCard using the pile of the given age. If that pile yields no card, the
    // held card and the known discards stay as they were.
    CardInstanceRef face = GetPlayerTable().TakeMilitaryDiscard(age);
    if (!face) return;
    ForgetKnownDiscardForOthers(face.Get());
    face->SetLocation(LocationNone);
    m_heldMilitaryCard = face;
}

}  // namespace Zov
