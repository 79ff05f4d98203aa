/*
 * Runs the refill of the card row as a chain of stages, one for each call of Step. The constructor
 * and OnEnter pick the entry stage, and a stage stores its successor before it ends, often with a
 * delay in between. After the deal the state either pops itself through Flow::Resume or goes on to
 * start an age and check for the end, and pops then. The cards are moved by the row and table
 * models; the state itself holds only the stage and the refill mode.
 */
#include "game/session/states/ReplenishCards.h"

#include "game/session/states/StateFlow.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

GameSession::ReplenishCards::ReplenishCards(GameSession* session, bool fullReplenish)
    : BaseState(session), m_fullReplenish(fullReplenish)
{
    SetStep(FirstStep());
}

// A partial refill starts at the shift from version 224 on; at 223 it still starts with the
// removal, as a full refill does in any version.
int32_t GameSession::ReplenishCards::FirstStep() const
{
    // A partial refill leaves the first cards of the row where they are.
    return !m_fullReplenish && GetGameSession().IsRulesVersionAtLeast(kPartialRefillVersion) ? kStepShift
                                                                                             : kStepRemove;
}

void GameSession::ReplenishCards::OnEnter()
{
    BaseState::OnEnter();
    SetStep(FirstStep());
    if (TableModel* table = GetGameSession().GetTable()) table->GetCardRow().ClearTakenMarks();
}

void GameSession::ReplenishCards::Step(float dt)
{
    GameSession& session = GetGameSession();
    TableModel* table = session.GetTable();
    // With no table there is nothing to refill, so the state pops at once rather than hold up the
    // one beneath it.
    if (!table) {
        Flow::Resume(session);
        return;
    }
    CardRowModel& row = table->GetCardRow();
    switch (GetStep()) {
    case kStepRemove: {
        std::vector<CardInstanceRef> wonders;
        // The pause is added only when cards really left the row.
        if (row.RemoveFirstCards(session.GetPlayerCount(), table->GetInvisibleDeck(), &wonders) > 0) AddDelayMs(600);
        SetStep(kStepShift);
        // A wonder that leaves the row unbuilt may reward the scenario's players.
        for (const CardInstanceRef& wonder : wonders) session.ApplyWonderDiscounts(wonder->GetCivil());
        break;
    }
    case kStepShift:
        row.CloseGaps();
        session.RaiseTutorialTrigger(TutorialTrigger::ShiftingEnd);
        AddDelayMs(500);
        SetStep(kStepRefill);
        break;
    case kStepRefill: {
        row.DealFromDeck(table->GetCivilDeck());
        const int age = session.GetAge();
        // Age 0 ends after its first deal even if its deck still has cards. Later ages end only
        // when the deal has emptied the deck, and once the age is past the last one no further age
        // starts.
        const bool newAge = age == 0 || (table->GetCivilDeck().GetCards().empty() && age <= session.GetLastAge());
        session.RaiseTutorialTrigger(TutorialTrigger::ReplenishingEnd);
        if (newAge) {
            AddDelayMs(300);
            SetStep(kStepNewAge);
        } else {
            Flow::Resume(session);
        }
        break;
    }
    case kStepNewAge:
        SetStep(kStepEndCheck);
        AddDelayMs(500);
        session.StartAge(session.GetAge() + 1);
        break;
    case kStepEndCheck:
        if (session.GetAge() > session.GetLastAge()) {
            if (session.HasOption("extraRound"))
                session.SetExtraRoundsLeft(session.GetOption("extraRound"));
            else
                session.SetFinalRoundPending(true);
        } else {
            // The old deck may have run out with gaps still open, so the row is dealt to a second
            // time after the age has changed.
            row.DealFromDeck(table->GetCivilDeck());
        }
        Flow::Resume(session);
        if (session.GetAge() == 2) session.ShowCardSetInfo(2);
        break;
    default:
        break;
    }
}

}  // namespace Zov
