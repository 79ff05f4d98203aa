#include "game/session/states/InitGameState.h"

#include "game/rules/transactions/TransactionText.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/StateFlow.h"
#include "game/table/model/TableModel.h"

namespace Zov {

GameSession::InitGameState::InitGameState(GameSession* session) : BaseState(session) {}

void GameSession::InitGameState::OnEnter()
{
    BaseState::OnEnter();
    GameSession& session = GetGameSession();
    if (!session.IsTutorialGame()) GetPresenter().ShowHint(FormatGameText("hint-setup"));
    SetUpTable();
    SetStep(kStepDealRow);
    AddDelayMs(1000);
}

void GameSession::InitGameState::SetUpTable() {}

bool GameSession::InitGameState::DealRowCard()
{
    TableModel* table = GetGameSession().GetTable();
    if (!table) return false;
    CardRowModel& row = table->GetCardRow();
    const int position = row.FirstEmptySlot();
    DeckModel& deck = table->GetCivilDeck();
    if (position < 0 || deck.GetCards().empty()) return false;
    CardInstanceRef card = deck.TakeTopCard();
    row.PlaceCard(card.Get(), position);
    return true;
}

void GameSession::InitGameState::DealCurrentEvents() {}

void GameSession::InitGameState::Step(float dt)
{
    GameSession& session = GetGameSession();
    switch (GetStep()) {
    case kStepDealRow:
        if (!session.IsReplaying()) GetPresenter().PlayMusic(2, true);
        if (DealRowCard()) {
            if (!session.IsReplaying()) GetPresenter().PlaySound("DEAL_CARD");
            AddDelayMs(100);
        } else {
            SetStep(kStepCurrentEvents);
            AddDelayMs(1000);
        }
        break;
    case kStepCurrentEvents:
        DealCurrentEvents();
        SetStep(kStepSettle);
        break;
    case kStepSettle:
        SetStep(kStepHandOver);
        break;
    case kStepHandOver:
        Flow::BeginFirstTurn(session);
        break;
    default:
        break;
    }
}

}  // namespace Zov
