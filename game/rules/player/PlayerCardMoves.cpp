// Card moves of the change application: each changes the board model and
// moves the card between the row, the hands, the board and the piles of the
// table, so that both stay equal.
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerAvatar.h"
#include "game/rules/player/PlayerModelOps.h"
#include "game/rules/player/PlayerTable.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/rules/transactions/GameLog.h"

namespace Zov {

using image_detail::IdIs;

namespace {

// The hand index of the first card showing the definition, -1 when none
int FindHandCard(const PlayerTable& table, int seat, bool military, const void* definition)
{
    const int n = table.GetHandCount(seat, military);
    for (int i = 0; i < n; ++i) {
        const CardInstance* c = table.GetHandCard(seat, military, i);
        if (!c) continue;
        // The definitions are compared by address, so two copies of one card look alike here and
        // the lower hand index is returned.
        if (military ? (const void*)c->GetMilitary() == definition : (const void*)c->GetCivil() == definition) {
            return i;
        }
    }
    return -1;
}

// Shared last step of the moves into a hand. A null card is skipped, so callers can pass on
// whatever the table gave them, even an empty reference, and still update the model afterwards.
void PutIntoHand(PlayerTable& table, int seat, bool military, int index, CardInstance* card)
{
    if (!card) return;
    card->SetLocation(LocationHand);
    card->SetOwner(seat);
    table.InsertHandCard(seat, military, index, card);
}

bool IsCardInPlay(const PlayerImage& image, const CardDefinition* card) { return PlayerModel::IsInPlay(image, card); }

}  // namespace

// --- civil cards between row, hand and board ---------------------------------------

int Player::TakeRowCardToHand(int position, const CardDefinition* card)
{
    PlayerTable& table = GetPlayerTable();
    // Read before the insertion: the entry is added at the end, so a hand of 3 gives index 3 for
    // the new card.
    const int index = (int)m_image->civilHand.size();
    CardInstanceRef face = table.TakeRowCard(position, Seat());
    // The definition printed on the table's card wins over the argument. The argument is the
    // fallback when the table hands out no card, so that the model's hand still grows.
    const CardDefinition* definition = face && face->GetCivil() ? face->GetCivil() : card;
    if (face) {
        face->SetFacing(FacingUp);
        PutIntoHand(table, Seat(), false, -1, face.Get());
    }
    // The last argument marks the entry as taken this turn.
    PlayerModel::InsertCivilHandEntry(*m_image, -1, definition, true);
    return index;
}

void Player::ReturnHandCardToRow(int handIndex, int position, const CardDefinition* card)
{
    PlayerTable& table = GetPlayerTable();
    CardInstanceRef face = table.RemoveHandCard(Seat(), false, handIndex);
    if (face) {
        // A card in the row belongs to no seat, so the owner set by PutIntoHand is cleared before
        // the card goes back.
        face->SetOwner(-1);
        face->SetLocation(LocationCardRow);
        table.ReturnRowCard(position, face.Get());
    }
    // The same index is used for the table's hand and the model's hand, which therefore have to be
    // in the same order when this is called.
    PlayerModel::RemoveCivilHandEntry(*m_image, handIndex, face && face->GetCivil() ? face->GetCivil() : card);
}

void Player::DiscardHandCardAt(int handIndex, const CardDefinition* card)
{
    PlayerModel::RemoveCivilHandEntry(*m_image, handIndex, card);
    PlayerTable& table = GetPlayerTable();
    CardInstanceRef face = table.RemoveHandCard(Seat(), false, handIndex);
    if (face) {
        face->SetLocation(LocationNone);
        // The card ends on top of the discard stack, where RestoreDiscardedHandCard takes it from.
        // Discards must therefore be taken back in reverse order.
        table.PushDiscard(face.Get());
    }
}

void Player::RestoreDiscardedHandCard(int handIndex, const CardDefinition* card, bool takenThisTurn)
{
    // Counterpart of DiscardHandCardAt. It takes whatever card the discard stack yields, without
    // comparing it with the argument, and puts it back at its old index in both hands.
    PlayerTable& table = GetPlayerTable();
    CardInstanceRef face = table.TakeDiscard();
    const CardDefinition* definition = face && face->GetCivil() ? face->GetCivil() : card;
    PutIntoHand(table, Seat(), false, handIndex, face.Get());
    PlayerModel::InsertCivilHandEntry(*m_image, handIndex, definition, takenThisTurn);
}

void Player::PlayHandCardIntoPlay(const CardDefinition* card)
{
    const int index = m_image->FindCivilHandIndex(card);
    // A card missing from the model's hand ends the move before anything has changed on either
    // side.
    if (index < 0) return;
    PlayerTable& table = GetPlayerTable();
    // The table's hand is searched separately, and before the removal. If it does not hold the
    // card, only the model changes.
    const int faceIndex = FindHandCard(table, Seat(), false, card);
    PlayerModel::RemoveCivilHandEntry(*m_image, index, card);
    m_image->PutCardInPlay(card);
    if (faceIndex >= 0) {
        CardInstanceRef face = table.RemoveHandCard(Seat(), false, faceIndex);
        face->SetLocation(LocationBoard);
        table.PlaceBoardCard(Seat(), face.Get());
    }
}

// Empties a card that leaves the board and credits the common supplies, not the player's own bank.
// A card with 2 blue and 1 yellow token ends with none, while the supplies grow by 2 and 1.
void Player::ReturnCardTokensToSupply(CardInstance* card)
{
    if (!card) return;
    PlayerTable& table = GetPlayerTable();
    // Both counts are kept first, because the card reads zero once its tokens are off and the
    // supplies would then gain nothing.
    const int blue = card->GetBlueTokens();
    const int yellow = card->GetYellowTokens();
    card->AddBlueTokens(-blue);
    card->AddYellowTokens(-yellow);
    table.ChangeSupply(PlayerBank::Blue, blue);
    table.ChangeSupply(PlayerBank::Yellow, yellow);
}

void Player::ReturnCardInPlayToHand(const CardDefinition* card, int handIndex, bool takenThisTurn)
{
    if (!IsCardInPlay(*m_image, card)) return;
    PlayerTable& table = GetPlayerTable();
    // The board card has to be found by its definition and held by reference before it is taken
    // off the board; the same object is then put into the hand.
    CardInstanceRef face(table.FindBoardCard(Seat(), card));
    PlayerModel::RemoveFromPlay(*m_image, card);
    PlayerModel::InsertCivilHandEntry(*m_image, handIndex, card, takenThisTurn);
    if (face) {
        table.RemoveBoardCard(Seat(), face.Get());
        // The tokens on the card go back to the table's supplies; the model's
        // banks are not changed
        ReturnCardTokensToSupply(face.Get());
        PutIntoHand(table, Seat(), false, handIndex, face.Get());
    }
}

// Removes the card from model and board and returns the table's card. With toDiscard false the
// card is left without a new place and its location is not updated, so the caller has to put it
// somewhere. An empty result means either that the card was not in play or that the board had no
// card for it. Tokens on the card are not touched.
CardInstanceRef Player::TakeCardOutOfPlay(const CardDefinition* card, bool toDiscard)
{
    if (!IsCardInPlay(*m_image, card)) return nullptr;
    PlayerTable& table = GetPlayerTable();
    CardInstanceRef face(table.FindBoardCard(Seat(), card));
    PlayerModel::RemoveFromPlay(*m_image, card);
    if (face) {
        table.RemoveBoardCard(Seat(), face.Get());
        if (toDiscard) {
            face->SetLocation(LocationNone);
            table.PushDiscard(face.Get());
        }
    }
    return face;
}

void Player::RestoreDiscardedCardInPlay(const CardDefinition* card)
{
    PlayerTable& table = GetPlayerTable();
    if (HasPlayerTable()) {
        CardInstance* top = table.GetTopDiscard();
        // The top of the stack is tested before anything moves. On a mismatch the check reports it
        // and the model stays unchanged too, so the card cannot be in play on one side only.
        if (!top || top->GetCivil() != card) {
            Check(false, ChangeKind::DiscardCardInPlay, "discard stack does not show the card");
            return;
        }
        CardInstanceRef face = table.TakeDiscard();
        face->SetLocation(LocationBoard);
        table.PlaceBoardCard(Seat(), face.Get());
    }
    // Reached after the table's card has been laid down, or directly when there is no table; then
    // the model alone is restored.
    m_image->PutCardInPlay(card);
}

// --- leaders -------------------------------------------------------------------------------

void Player::ElectLeaderFromHand(const CardDefinition* card)
{
    PlayerTable& table = GetPlayerTable();
    const int index = m_image->FindCivilHandIndex(card);
    const int faceIndex = FindHandCard(table, Seat(), false, card);
    PlayerModel::RemoveCivilHandEntry(*m_image, index, card);
    PlayerModel::SetLeader(*m_image, card);
    if (faceIndex >= 0) {
        CardInstanceRef face = table.RemoveHandCard(Seat(), false, faceIndex);
        face->SetLocation(LocationBoard);
        table.SetLeaderCard(Seat(), face.Get());
    }
    // ReturnLeaderToHand takes this last entry off again, so the list follows elections and their
    // reversal one for one.
    m_playedLeaders.push_back(card);
}

void Player::ReturnLeaderToHand(int handIndex, bool takenThisTurn)
{
    PlayerTable& table = GetPlayerTable();
    // Kept before ClearLeader, since the model's hand entry further down still needs the
    // definition.
    const CardDefinition* card = m_image->leader;
    // Setting an empty leader place hands back the card that lay there.
    CardInstanceRef face = table.SetLeaderCard(Seat(), nullptr);
    PutIntoHand(table, Seat(), false, handIndex, face.Get());
    PlayerModel::ClearLeader(*m_image);
    if (card) PlayerModel::InsertCivilHandEntry(*m_image, handIndex, card, takenThisTurn);
    if (!m_playedLeaders.empty()) m_playedLeaders.pop_back();
}

// Takes the leader off the board and applies what its departure causes. Returns the change in
// culture, which stays 0 for leaders other than TEVRO_DOMBREL. The list of played leaders is left
// alone, because the leader was still played.
int Player::RemoveLeaderWithEffects()
{
    PlayerTable& table = GetPlayerTable();
    const CardDefinition* leader = m_image->leader;
    // The avatar's TOVARIK mark leaves with its leader.
    if (IdIs(leader, CardIds::TOVARIK) && m_avatar) m_avatar->ShowTovarikToken(false);
    CardInstanceRef face = table.SetLeaderCard(Seat(), nullptr);
    // Under rules versions up to 285 the table also keeps hold of this card, apart from the
    // discard stack. RestoreReplacedLeader fetches it from there.
    if (IdIs(leader, CardIds::GOLSTAV) && GetImageEnvironment().GetRulesVersion() < 286 && face) {
        table.KeepGolstav(face.Get());
    }
    if (face) {
        face->SetLocation(LocationNone);
        table.PushDiscard(face.Get());
    }
    PlayerModel::ClearLeader(*m_image);
    int gained = 0;
    if (IdIs(leader, CardIds::TEVRO_DOMBREL)) {
        const int n = PlayerModel::DombrelLeavingCulture(*m_image);
        // The gain is measured on the total instead of being taken from n, so the caller learns
        // what AddCulturePoints really changed. The log line and the trace below carry n.
        const int before = m_image->culture;
        AddCulturePoints(n);
        gained = m_image->culture - before;
        // Written straight into the game log, not through the record: taking
        // the record back leaves this line
        if (GameLogSink* log = GetTransactionEnvironment().GetGameLog()) {
            log->IncreaseIndent();
            log->AddLine(FormatGameText("log-ingame-dombrel",
                                        GameTextArgs().P(this).N(n).S(leader->GetColoredName())));
            log->DecreaseIndent();
        }
        Vesk::RefPtr<TraceLine> trace = GetTransactionEnvironment().MakeTraceLine("DOMBREL_CULT", {n}, nullptr);
        GetPlayerSession().AppendTrace(trace.Get());
    }
    return gained;
}

// Puts back the card and the model's leader only. Culture gained in RemoveLeaderWithEffects and a
// hidden TOVARIK mark are not reversed here.
void Player::RestoreDiscardedLeader(const CardDefinition* card)
{
    PlayerTable& table = GetPlayerTable();
    CardInstanceRef face = table.TakeDiscard();
    const CardDefinition* definition = face && face->GetCivil() ? face->GetCivil() : card;
    if (face) {
        face->SetLocation(LocationBoard);
        table.SetLeaderCard(Seat(), face.Get());
    }
    PlayerModel::SetLeader(*m_image, definition);
}

void Player::RestoreReplacedLeader(const CardDefinition* card)
{
    PlayerTable& table = GetPlayerTable();
    // Differs from RestoreDiscardedLeader only in the source: the card comes from the place filled
    // by KeepGolstav, not from the discard stack.
    CardInstanceRef face = table.ReleaseGolstav();
    const CardDefinition* definition = face && face->GetCivil() ? face->GetCivil() : card;
    if (face) {
        face->SetLocation(LocationBoard);
        table.SetLeaderCard(Seat(), face.Get());
    }
    PlayerModel::SetLeader(*m_image, definition);
}

// --- wonders ----------------------------------------------------------------------------------

void Player::TakeRowWonder(int position, const CardDefinition* card)
{
    // A wonder from the row skips the hand: it becomes the unfinished wonder at once, on the table
    // and in the model.
    PlayerTable& table = GetPlayerTable();
    CardInstanceRef face = table.TakeRowCard(position, Seat());
    const CardDefinition* definition = face && face->GetCivil() ? face->GetCivil() : card;
    if (face) {
        face->SetLocation(LocationBoard);
        face->SetOwner(Seat());
        table.SetWonderInProgress(Seat(), face.Get());
    }
    m_image->SetUnfinishedWonder(definition);
}

void Player::ReturnWonderToRow(int position)
{
    PlayerTable& table = GetPlayerTable();
    CardInstanceRef face = table.SetWonderInProgress(Seat(), nullptr);
    if (face) {
        face->SetLocation(LocationCardRow);
        face->SetOwner(-1);
        table.ReturnRowCard(position, face.Get());
    }
    // Only the wonder itself is cleared, no tokens are given back. Stages already built have to be
    // undone with UnbuildWonderStages first, while the wonder is still in progress.
    m_image->unfinishedWonder = nullptr;
}

void Player::StartWonderFromHand(const CardDefinition* card, int handIndex)
{
    PlayerTable& table = GetPlayerTable();
    PlayerModel::RemoveCivilHandEntry(*m_image, handIndex, card);
    // The model's entry goes by the given index, but the table's card is looked up by definition,
    // so the right card moves even if the two positions differ.
    const int faceIndex = FindHandCard(table, Seat(), false, card);
    if (faceIndex >= 0) {
        CardInstanceRef face = table.RemoveHandCard(Seat(), false, faceIndex);
        face->SetLocation(LocationBoard);
        table.SetWonderInProgress(Seat(), face.Get());
    }
    m_image->SetUnfinishedWonder(card);
}

void Player::ReturnWonderToHand(int handIndex, bool takenThisTurn)
{
    PlayerTable& table = GetPlayerTable();
    // Remembered before the pointer is cleared, otherwise there would be nothing to insert into
    // the model's hand.
    const CardDefinition* card = m_image->unfinishedWonder;
    m_image->unfinishedWonder = nullptr;
    CardInstanceRef face = table.SetWonderInProgress(Seat(), nullptr);
    PutIntoHand(table, Seat(), false, handIndex, face.Get());
    if (card) PlayerModel::InsertCivilHandEntry(*m_image, handIndex, card, takenThisTurn);
}

// Gives back the tokens of n stages. For n = 2 the model returns two, the card on the table loses
// two blue tokens and the player's blue bank gains two.
void Player::UnbuildWonderStages(int n)
{
    m_image->ReturnWonderTokens(n);
    PlayerTable& table = GetPlayerTable();
    if (CardInstance* face = table.GetWonderInProgress(Seat())) {
        face->AddBlueTokens(-n);
        table.ChangeBank(Seat(), PlayerBank::Blue, n);
    }
}

void Player::UncompleteWonder()
{
    if (m_image->completedWonders.empty()) return;
    PlayerModel::UncompleteLastWonder(*m_image);
    PlayerTable& table = GetPlayerTable();
    const int count = table.GetCompletedWonderCount(Seat());
    if (count <= 0) return;
    // The model reopens its last completed wonder, so the table must take its last one as well;
    // this relies on both lists having the same order.
    CardInstanceRef face = table.RemoveCompletedWonder(Seat(), count - 1);
    if (!face) return;
    table.SetWonderInProgress(Seat(), face.Get());
    // The card shows its stages again. LOUVRE kept its tokens when it was
    // completed; any other wonder takes them back from the bank.
    if (!IdIs(m_image->unfinishedWonder, CardIds::LOUVRE)) {
        // Read after the model has reopened the wonder. With 3 stages the card gains 3 blue tokens
        // and the bank loses 3, the opposite of a completion.
        const int stages = m_image->wonderStagesBuilt;
        face->AddBlueTokens(stages);
        table.ChangeBank(Seat(), PlayerBank::Blue, -stages);
    }
}

static CardInstance* FindCompletedWonderCard(const PlayerTable& table, int seat, const CardDefinition* card)
{
    const int n = table.GetCompletedWonderCount(seat);
    for (int i = 0; i < n; ++i) {
        CardInstance* c = table.GetCompletedWonder(seat, i);
        if (c && c->GetCivil() == card) return c;
    }
    return nullptr;
}

void Player::UseLouvreToken()
{
    PlayerModel::TakeLouvreToken(*m_image);
    PlayerTable& table = GetPlayerTable();
    for (const CardDefinition* w : m_image->completedWonders) {
        if (!IdIs(w, CardIds::LOUVRE)) continue;
        if (CardInstance* face = FindCompletedWonderCard(table, Seat(), w)) {
            // One token moves from the card to the player's blue bank, matching the model's step
            // above. The loop then stops, so a single call never moves a second token.
            face->AddBlueTokens(-1);
            table.ChangeBank(Seat(), PlayerBank::Blue, 1);
        }
        break;
    }
}

// Swaps a completed wonder for its ravaged form, or back when forward is false. The argument names
// the intact card in both directions, because the ravaged id is built from it: base id X leads to
// X_RAVAGED. If no such card is defined, nothing changes.
void Player::ExchangeRavagedWonder(const CardDefinition* card, bool forward)
{
    if (!card) return;
    Vesk::String id = card->GetBaseId();
    id += "_RAVAGED";
    const CardDefinition* ravaged = GetImageEnvironment().FindCivilCard(id.CStr());
    if (!ravaged) return;
    const CardDefinition* from = forward ? card : ravaged;
    const CardDefinition* to = forward ? ravaged : card;
    PlayerModel::ReplaceCompletedWonder(*m_image, from, to);
    if (CardInstance* face = FindCompletedWonderCard(GetPlayerTable(), Seat(), from))
        GetPlayerTable().ChangeCardDefinition(Seat(), face, to);
    // A ravaged castle loses its mark on the avatar, a restored one gets it back.
    if (m_avatar && IdIs(card, CardIds::HIMEJI_CASTLE)) m_avatar->ShowHimejiMark(!forward);
}

// --- military cards -----------------------------------------------------------------------------

bool Player::PlayMilitaryCardFromHand(const MilitaryCardDefinition* card, int handIndex, bool placedBySession)
{
    // The result tells whether the card went to the player's own board. It follows placedBySession
    // alone and is true even if the table had no card at this index.
    PlayerTable& table = GetPlayerTable();
    CardInstanceRef face = table.RemoveHandCard(Seat(), true, handIndex);
    bool own = false;
    if (placedBySession) {
        // No rule of the session lays a card it plays into the shared area:
        // the card lies on the player's own board.
        if (face) {
            face->SetLocation(LocationBoard);
            // The false given here has to match the one ReturnPlayedMilitaryCard passes to
            // FindPlayedCard when it looks for the card.
            table.RegisterPlayed(Seat(), face.Get(), false);
            table.PlaceBoardMilitary(Seat(), face.Get());
        }
        own = true;
    } else if (face) {
        face->SetLocation(LocationBoard);
        table.AddSharedTactic(Seat(), face.Get());
    }
    m_image->RemoveMilitaryCard(handIndex);
    return own;
}

// Reverses PlayMilitaryCardFromHand. placedBySession must have the value used for playing, since
// it decides whether the card is sought on the own board or among the shared tactics.
void Player::ReturnPlayedMilitaryCard(const MilitaryCardDefinition* card, int handIndex, bool placedBySession)
{
    PlayerTable& table = GetPlayerTable();
    CardInstanceRef face;
    if (placedBySession) {
        face = table.FindPlayedCard(card, false);
        if (face) {
            table.RemoveBoardMilitary(Seat(), face.Get());
            table.ForgetPlayed(face.Get());
        }
    } else {
        // Takes the seat's latest shared tactic without comparing it with the argument, so plays
        // must be reversed in the opposite order.
        face = table.RemoveLastSharedTactic(Seat());
    }
    PutIntoHand(table, Seat(), true, handIndex, face.Get());
    PlayerModel::InsertMilitaryHandEntry(*m_image, handIndex, face && face->GetMilitary() ? face->GetMilitary() : card);
}

void Player::ReturnMilitaryCardFromSharedArea(const MilitaryCardDefinition* card, int handIndex)
{
    PlayerTable& table = GetPlayerTable();
    CardInstanceRef face = table.TakeLastSharedPlayed();
    PutIntoHand(table, Seat(), true, handIndex, face.Get());
    PlayerModel::InsertMilitaryHandEntry(*m_image, handIndex, face && face->GetMilitary() ? face->GetMilitary() : card);
}

// Decides whether KIDNAPPING uses its own pile. Discarding and restoring both ask here, so the
// card is taken back from the pile it was put on.
static bool IsSeparateKidnapping(const MilitaryCardDefinition* card)
{
    return card && card->IdRef() == CardIds::KIDNAPPING && GetImageEnvironment().HasOption("specialKidnapping");
}

void Player::DiscardMilitaryHandCardAt(int index, const MilitaryCardDefinition* card, bool shown)
{
    PlayerTable& table = GetPlayerTable();
    CardInstanceRef face = table.RemoveHandCard(Seat(), true, index);
    GetPlayerSession().PlaySound("DISCARD");
    m_image->RemoveMilitaryCard(index);
    if (!face) return;
    face->SetLocation(LocationNone);
    if (IsSeparateKidnapping(card)) {
        table.PushKidnappingCard(face.Get());
        // Leaves before the knowledge is updated, so this card is not entered among the known
        // discards of any player.
        return;
    }
    table.PushMilitaryDiscard(card ? card->GetAge() : face->GetAge(), face.Get());
    AddKnownDiscard(face.Get());
    // The discarding player always knows its own card; the others learn of it only when it was
    // shown.
    if (shown) ShareKnownDiscard(face.Get());
}

void Player::RestoreDiscardedMilitaryCard(int handIndex, const MilitaryCardDefinition* card, bool shown)
{
    PlayerTable& table = GetPlayerTable();
    // Piles are kept by age, and the argument picks the age. Without a card definition the pile of
    // age 0 is used.
    CardInstanceRef face =
        IsSeparateKidnapping(card) ? table.TakeKidnappingCard() : table.TakeMilitaryDiscard(card ? card->GetAge() : 0);
    PutIntoHand(table, Seat(), true, handIndex, face.Get());
    PlayerModel::InsertMilitaryHandEntry(*m_image, handIndex, face && face->GetMilitary() ? face->GetMilitary() : card);
    if (!face) return;
    RemoveKnownDiscard(face.Get());
    // shown must repeat the value given at the discard: a card that was shown has to leave the
    // other players' knowledge too.
    if (shown) ForgetKnownDiscardForOthers(face.Get());
}

// --- colonies -----------------------------------------------------------------------------------

void Player::PlayColonyFromHand(int handIndex, const MilitaryCardDefinition* card)
{
    PlayerTable& table = GetPlayerTable();
    CardInstanceRef face = table.RemoveHandCard(Seat(), true, handIndex);
    const MilitaryCardDefinition* definition = face && face->GetMilitary() ? face->GetMilitary() : card;
    m_image->RemoveMilitaryCard(handIndex);
    AddColonyToBoard(face.Get(), definition, -1);
}

// Adds a colony at an index, or at the end if the index is out of range: with 2 colonies, -1 and 3
// both append. A null face changes the model alone.
void Player::AddColonyToBoard(CardInstance* face, const MilitaryCardDefinition* card, int index)
{
    std::vector<const MilitaryCardDefinition*>& colonies = m_image->colonies;
    if (index < 0 || index > (int)colonies.size()) {
        colonies.push_back(card);
    } else {
        colonies.insert(colonies.begin() + index, card);
    }
    if (face) {
        face->SetLocation(LocationBoard);
        face->SetOwner(Seat());
        GetPlayerTable().InsertColony(Seat(), index, face);
    }
}

void Player::ReturnColonyToHand(int handIndex)
{
    if (m_image->colonies.empty()) return;
    PlayerTable& table = GetPlayerTable();
    const MilitaryCardDefinition* card = m_image->colonies.back();
    const int count = table.GetColonyCount(Seat());
    CardInstanceRef face = count > 0 ? table.RemoveColony(Seat(), count - 1) : CardInstanceRef();
    // The board's last colony leaves: an earlier copy of the same card stays
    // where it is, so model and board keep one order
    m_image->colonies.pop_back();
    PutIntoHand(table, Seat(), true, handIndex, face.Get());
    PlayerModel::InsertMilitaryHandEntry(*m_image, handIndex, card);
    // The banks are brought in line last, when the colony has already left the model's list.
    SyncYellowBank();
    SyncBlueBank();
}

}  // namespace Zov
