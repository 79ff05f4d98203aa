// The political actions, undo and redo, and the end of the turn.
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/session/events/GameEvents.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "game/table/model/TableModel.h"

namespace Zov {

namespace {

// The card of the player's military hand at that position, when it shows
// the named card.
CardInstance* MilitaryHandCard(GameSession& session, Player* player, int position, const Vesk::String& id)
{
    TableModel* table = session.GetTable();
    const int seat = player ? player->GetSeatIndex() : -1;
    if (!table || seat < 0 || seat >= table->GetPlayerCount()) return nullptr;
    HandModel& hand = table->GetHand(seat);
    if (position < 0 || position >= hand.GetMilitaryCardCount()) return nullptr;
    CardInstance* card = hand.GetMilitaryCard(position);
    return card && card->GetId() == id ? card : nullptr;
}

}  // namespace

bool GameSession::PoliticsAndActions::HandlePoliticalEvent(BaseGameEvent& event, Player* sender)
{
    GameSession& session = GetGameSession();
    switch (event.typeId) {
    case kEventUndo:
        if (sender) sender->Undo();
        session.RefreshTable();
        return true;
    case kEventRedo:
        if (sender) sender->Redo();
        session.RefreshTable();
        return true;
    case kEventPassPolitic:
        if (!IsInPolitics()) return false;
        SetPhase(Actions, true, false);
        session.RefreshTable();
        return true;
    case kEventPlayEvent:
        SetPhase(PushedResolution, false, false);
        Flow::EvaluateEvent(session, &event, false);
        return true;
    case kEventOfferPact: {
        auto& offer = static_cast<EventOfferPact&>(event);
        const MilitaryCardDefinition* pact = FindMilitaryCardById(offer.pactCardId);
        Player* partner = session.FindGamePlayer(offer.partnerPlayer);
        if (!pact || !partner || partner == sender) return false;
        UnresolvedActionRef question(new UnresolvedAction(pact, sender, partner, offer.sideFlag ? sender : partner));
        SetPhase(PushedResolution, false, false);
        Flow::ProposePact(session, MilitaryHandCard(session, sender, offer.militaryPosition, offer.pactCardId),
                          question.Get());
        return true;
    }
    case kEventEndTurn:
    case kEventEndTurnWithTovarik:
        if (IsInAgreementActions())
            Flow::RefillCardRow(session, false);
        else
            EndTurn();
        return true;
    default:
        return false;
    }
}

}  // namespace Zov
