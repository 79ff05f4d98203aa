// The political actions of the politics and actions state (events,
// aggressions, wars, pacts, the leaders' political specials, passing), undo
// and redo; the answers and the end of the turn are in their own files.
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/PoliticsAndActionsInternal.h"
#include "game/session/states/StateFlow.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

using namespace politics_detail;

namespace politics_detail {

// The constant true lets a handler refuse in a single return statement, while false stays reserved
// for event types the handler does not know.
bool Refuse(GameSession& session, const char* text)
{
    session.SoftAssert(false, text);
    return true;
}

// Reads the hand of the PlayerImage. In a hand of 4, positions 0 to 3 pass; an entry without a
// card or with another name answers null. A non-null result also proves that the player and his
// board exist, and HandlePoliticalEvent relies on that when it uses the board without a test of
// its own.
const MilitaryCardDefinition* MilitaryCardAt(const Player* player, int position, const Vesk::String& id)
{
    const PlayerImage* board = player ? player->GetImage() : nullptr;
    if (!board || position < 0 || position >= int(board->militaryHand.size())) return nullptr;
    const MilitaryCardDefinition* card = board->militaryHand[size_t(position)].card;
    if (!card || (!id.IsEmpty() && card->IdRef() != id)) return nullptr;
    return card;
}

// Reads the table model's hand, which is separate from the one MilitaryCardAt reads, so the
// position is checked again against this hand's own count. A null player becomes seat -1 and fails
// the range check.
CardInstance* MilitaryHandInstance(GameSession& session, const Player* player, int position)
{
    TableModel* table = session.GetTable();
    const int seat = player ? player->GetSeatIndex() : -1;
    if (!table || seat < 0 || seat >= table->GetPlayerCount()) return nullptr;
    HandModel& hand = table->GetHand(seat);
    return position >= 0 && position < hand.GetMilitaryCardCount() ? hand.GetMilitaryCard(position) : nullptr;
}

// Sorting puts equal positions side by side, so comparing neighbours finds a duplicate. With a
// hand of 4, {3, 1} gives {1, 3} and true, while {1, 1} and {4} give false. An empty list passes
// if the player has a board. After false the contents of sorted are not to be used.
bool CheckMilitaryPositions(const Player* player, const std::vector<int32_t>& positions, std::vector<int>& sorted)
{
    const PlayerImage* board = player ? player->GetImage() : nullptr;
    if (!board) return false;
    sorted.assign(positions.begin(), positions.end());
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    return std::all_of(sorted.begin(), sorted.end(),
                       [&](int p) { return p >= 0 && p < int(board->militaryHand.size()); });
}

const CardDefinition* UnitInPlay(const Player* player, const Vesk::String& id)
{
    const PlayerImage* board = player ? player->GetImage() : nullptr;
    const CardDefinition* unit = FindCivilCardById(id);
    if (!board || !unit || !unit->IsMilitaryUnitTech()) return nullptr;
    const TechSlot* slot = board->FindTechSlot(unit);
    // The slot has to be in play, hold this very card and have at least one unit; a unit
    // technology without units cannot be sacrificed.
    return slot && slot->inPlay && slot->card == unit && slot->GetCount(2) > 0 ? unit : nullptr;
}

// The pointer is null both when no unit is named and when the named one is not in play, so callers
// have to test the return value and not the pointer.
bool FindSacrificedUnit(const Player* player, const Vesk::String& id, const CardDefinition*& unit)
{
    unit = id.IsEmpty() ? nullptr : UnitInPlay(player, id);
    return id.IsEmpty() || unit;
}

// With a null self nobody is excluded, so an answer here does not prove that there is a sender;
// the callers get that from MilitaryCardAt or from the pact found on the sender's board.
Player* OtherSeatedPlayer(GameSession& session, const Player* self, int32_t id)
{
    Player* other = session.FindGamePlayer(id);
    if (!other || other == self || session.IsRemovedPlayer(other)) return nullptr;
    return other;
}

}  // namespace politics_detail

// Depends on m_subPhase still being the phase in which the action was taken, so the handlers call
// it before they apply the record or advance the phase. The use is written into the same record as
// the action itself.
void GameSession::PoliticsAndActions::MarkSecondPoliticalAction(Transaction& record, Player* sender, TraceArg card)
{
    if (m_subPhase != SecondPolitics) return;
    record.AddSecondPoliticalActionUsed();
    record.AddTrace("QUENDRAS_USED", {card.value}, sender);
}

void GameSession::PoliticsAndActions::AddTurnStartPhase(Transaction& record)
{
    if (m_turnStartPhase == Politics)
        AddPoliticsHeader(record);
    else
        record.AddPhaseHeader(m_turnStartPhase, true);
}

// Offers the event to the answers, the war decisions and the end of the turn, in this order, and
// then handles the political actions itself. True means the event was taken, even if it was
// refused; false means that its type belongs to none of them.
bool GameSession::PoliticsAndActions::HandlePoliticalEvent(BaseGameEvent& event, Player* sender)
{
    GameSession& session = GetGameSession();
    PlayerImage* board = sender ? sender->GetImage() : nullptr;
    if (HandleAnswerEvent(event, sender)) return true;
    if (HandleWarDecision(event, sender)) return true;
    if (HandleEndOfTurnEvent(event, sender)) return true;
    switch (event.typeId) {
    case kEventUndo:
    case kEventRedo: {
        if (!sender) return Refuse(session, "Undo - no player");
        // The marks belong to the position that is about to be left, so they go before the history
        // moves in either direction.
        ClearTargetMarks();
        if (event.typeId == kEventUndo) {
            if (IsInAgreementActions()) {
                PlayerImage* deciding = GetDecidingPlayer() ? GetDecidingPlayer()->GetImage() : nullptr;
                if (deciding && deciding->GetCivilActions() == 5) {
                    deciding->substituteActive = false;
                    m_subPhaseStep = 0;
                }
            } else {
                m_subPhaseStep = 0;
            }
            sender->Undo();
        } else {
            sender->Redo();
        }
        AfterUndoRedo();
        CommonEnd(sender);
        return true;
    }
    case kEventPlayEvent: {
        auto& play = static_cast<EventPlayEvent&>(event);
        const MilitaryCardDefinition* card = MilitaryCardAt(sender, play.militaryPosition, play.cardId);
        if (!card) return Refuse(session, "EventPlayEvent - no such card in the military hand");
        // The table's card is fetched before the record is built and applied, while
        // militaryPosition still names this card in the table's hand.
        if (CardInstance* instance = MilitaryHandInstance(session, sender, play.militaryPosition)) {
            // This handler does not ask for a kind of card, so one that is neither an event nor a
            // territory can come here and is flagged as played in an event's place.
            if (!card->IsEvent() && !card->IsTerritory()) instance->SetPlayedAsEvent(true);
            sender->AddPlacedEventCard(instance);
        }
        TransactionRef record(new Transaction());
        board->EventPlayingTransaction(*record, card, play.militaryPosition, true);
        MarkSecondPoliticalAction(*record, sender, card);
        sender->ApplyTransaction(record.Get());
        // A played event cannot be taken back.
        sender->ClearHistory();
        Flow::EvaluateEvent(session, &event, false);
        CommonEnd(sender);
        return true;
    }
    case kEventPassPolitic: {
        if (!board) return Refuse(session, "EventPassPolitic - no player");
        TransactionRef record(new Transaction());
        board->PoliticsPassTransaction(*record, true);
        // The pass is not applied here; its record goes to AdvancePhase together with the change
        // of phase.
        AdvancePhase(GetDecidingPlayer(), record.Get(), true);
        OnResume();
        CommonEnd(sender);
        return true;
    }
    case kEventPlayAggressionOrWar:
    case kEventPlayAggressionWithSacrifice: {
        // Both event types are read through EventPlayAggressionOrWar for the target and the card;
        // the sacrificed unit is read only once typeId has confirmed the longer event.
        auto& play = static_cast<EventPlayAggressionOrWar&>(event);
        Player* target = OtherSeatedPlayer(session, sender, play.targetPlayer);
        const MilitaryCardDefinition* card = MilitaryCardAt(sender, play.militaryPosition, play.cardId);
        if (!target || !card || (!card->IsAggression() && !card->IsWar()))
            return Refuse(session, "EventPlayAggressionOrWar - no such card or target");
        // Stays null for the plain event and also for a sacrifice event that names no unit;
        // PlayAggression is called in the same way for both.
        const CardDefinition* unit = nullptr;
        if (event.typeId == kEventPlayAggressionWithSacrifice) {
            if (!FindSacrificedUnit(sender, static_cast<EventPlayAggressionWithSacrifice&>(event).sacrificedUnitId,
                                    unit))
                return Refuse(session, "EventPlayAggressionWithSacrifice - no such unit");
            board->ClearSacrificeSelection();
        }
        PlayAggression(sender, target, card, play.militaryPosition, unit);
        CommonEnd(sender);
        return true;
    }
    case kEventOfferPact: {
        auto& offer = static_cast<EventOfferPact&>(event);
        Player* partner = OtherSeatedPlayer(session, sender, offer.partnerPlayer);
        const MilitaryCardDefinition* card = MilitaryCardAt(sender, offer.militaryPosition, offer.pactCardId);
        if (!partner || !card || !card->IsPact()) return Refuse(session, "EventOfferPact - no such pact or partner");
        // The flag says who takes side A of the pact: set, it is the sender; clear, it is the
        // partner, even though the sender made the offer.
        Player* sideA = offer.sideFlag ? sender : partner;
        session.UpdateLobbySituation(4, partner);
        // The answer is the partner's to give, so he becomes the acting player before the question
        // is queued on him.
        session.SetActingPlayer(partner);
        UnresolvedActionRef question(new UnresolvedAction(card, sender, partner, sideA));
        partner->AddUnresolvedAction(question.Get(), false);
        // An offer has no transaction record, so MarkSecondPoliticalAction cannot serve here; the
        // flag and the trace entry are set directly instead.
        if (m_subPhase == SecondPolitics) {
            board->secondPoliticalActionUsed = true;
            session.SetTraceActor(board);
            session.GetTrace().Add("QUENDRAS_USED", {card});
        }
        session.ForgetCardForOthers(sender, card);
        // Not through a change item: the offer cannot be taken back.
        SetPhase(PushedResolution, true, false);
        Flow::ProposePact(session, MilitaryHandInstance(session, sender, offer.militaryPosition), question.Get());
        CommonEnd(sender);
        return true;
    }
    case kEventCancelPact: {
        auto& cancel = static_cast<EventCancelPact&>(event);
        Player* partner = OtherSeatedPlayer(session, sender, cancel.partnerPlayer);
        Pact* pact = board ? board->FindPact(cancel.pactCardId.CStr()) : nullptr;
        // The pact is found on the sender's board by its card, and the other party has to be the
        // partner the event names. A card and a partner that do not belong together change
        // nothing.
        if (!partner || !pact || pact->GetPartner(sender) != partner)
            return Refuse(session, "EventCancelPact - no such pact with that partner");
        Player* canceller = cancel.sideFlag ? sender : partner;
        // Taken out of the pact before the cancellation is recorded, so the log line, the trace
        // and the dialog do not depend on the pact still being there.
        const MilitaryCardDefinition* card = pact->card;
        TransactionRef record(new Transaction());
        // The cancellation is recorded for the canceller, who may be the partner. The switch back
        // below has to stay paired with this one, because the entries after it belong to the
        // sender again.
        record->AddSwitchPlayer(canceller);
        canceller->GetImage()->PactCancellationTransaction(*record, true);
        record->Indent();
        record->AddLine(FormatGameText("log-pact-canceled",
                                       GameTextArgs().S(card ? card->GetColoredName() : Vesk::String("")).P(partner).P(sender)));
        record->Unindent();
        record->AddSwitchBack();
        // The value is negated so that the trace tells a cancelled pact from an offered one, which
        // is traced with the card's plain value.
        MarkSecondPoliticalAction(*record, sender, -TraceValue(card));
        AdvancePhase(GetDecidingPlayer(), record.Get(), false);
        InfoDialogRef dialog(new InfoDialog(InfoDialog::PactCancelled));
        dialog->militaryCards.push_back(card);
        dialog->players = {sender, partner};
        Flow::ShowDialog(session, dialog.Get());
        CommonEnd(sender);
        return true;
    }
    // The four leader actions share the check for a board and the ending; they differ in the
    // transaction that fills the record. Only the colony needs a card, so only it can still be
    // refused after the record is created.
    case kEventConquerWithVordanik:
    case kEventMirvaynesExpansion:
    case kEventPradoletOlympic:
    case kEventColonizeWithPeldramo: {
        if (!board) return Refuse(session, "Leader action - no player");
        TransactionRef record(new Transaction());
        if (event.typeId == kEventConquerWithVordanik) {
            board->VordanikConquestTransaction(*record, true);
        } else if (event.typeId == kEventMirvaynesExpansion) {
            board->MirvayneExpansionTransaction(*record, true);
        } else if (event.typeId == kEventPradoletOlympic) {
            board->PradoletOlympicsTransaction(*record, true);
        } else {
            auto& colonise = static_cast<EventColonizeWithPeldramo&>(event);
            const MilitaryCardDefinition* territory = MilitaryCardAt(sender, colonise.militaryPosition, colonise.cardId);
            if (!territory || !territory->IsTerritory())
                return Refuse(session, "EventColonizeWithPeldramo - no such territory in the military hand");
            board->InstantColonyTransaction(*record, territory, colonise.militaryPosition, true, true);
            // The record that ApplyAndContinue returns takes the place of the colony's, and the
            // phase change below is added to that one.
            record = ApplyAndContinue(sender, record.Get());
        }
        AdvancePhase(GetDecidingPlayer(), record.Get(), false);
        OnResume();
        CommonEnd(sender);
        return true;
    }
    default:
        return false;
    }
}

// Has three endings: a war is only declared here and is settled when OnEnter finds it at the start
// of a turn, an aggression the target can defend against becomes a question to him, and another
// aggression is resolved at once. Sender, target and card must not be null; the handler has
// checked them.
void GameSession::PoliticsAndActions::PlayAggression(Player* sender, Player* target, const MilitaryCardDefinition* card,
                                                     int position, const CardDefinition* unit)
{
    GameSession& session = GetGameSession();
    PlayerImage* board = sender->GetImage();
    PlayerImage* targetBoard = target->GetImage();
    TransactionRef record(new Transaction());
    board->PlayAggressionOrWar(*record, card, position, target, unit, true);
    MarkSecondPoliticalAction(*record, sender, card);
    if (card->IsWar()) {
        // In a tutorial the record is applied without AdvancePhase, so the declaration does not
        // move the phase on.
        if (session.IsTutorialGame())
            sender->ApplyTransaction(record.Get());
        else
            AdvancePhase(sender, record.Get(), false);
        InfoDialogRef dialog(new InfoDialog(InfoDialog::WarDeclared));
        dialog->militaryCards.push_back(card);
        dialog->players = {sender, target};
        dialog->text = Vesk::String("dt_war_declared");
        Flow::ShowDialog(session, dialog.Get());
        return;
    }
    // Worked out once and passed on either with the question or to ResolveAggression, so both ways
    // use the same attack strength.
    const int strength = board->GetAggressionStrength(targetBoard, card);
    // The order matters: the question is queued on the target, the record with the PendingAnswer
    // header is applied, and the target becomes the deciding player before PresentNextQuestion
    // runs. Presented earlier, the question would come up while the attacker was still deciding.
    if (targetBoard && targetBoard->CanDefendAgainst(board, card, true)) {
        record->AddPhaseHeader(PendingAnswer, true);
        UnresolvedActionRef question(new UnresolvedAction(UnresolvedAction::Aggression, card, sender, target, strength));
        target->AddUnresolvedAction(question.Get(), false);
        sender->ApplyTransaction(record.Get());
        SetDecidingPlayer(target);
        PresentNextQuestion();
        return;
    }
    ResolveAggression(record.Get(), card, sender, target, strength, true);
}

// Brings the dialog, the pending question and the war sub-phases back in line with the position
// that undo or redo has restored.
void GameSession::PoliticsAndActions::AfterUndoRedo()
{
    CloseActiveDialog();
    // Has to come before the war restarts below, because those set the pending question again
    // through TakeOwnWar. Agreement actions keep their question.
    if (!IsInAgreementActions()) SetPendingQuestion(nullptr);
    if (m_subPhase == WarResolution)
        StartWarResolution();
    else if (m_subPhase == HimejiSacrifice)
        StartHimejiSacrifice();
    OnResume();
}

}  // namespace Zov
