#include "game/session/states/ColonisationUnitSacrificingState.h"

#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/session/OpponentHooks.h"
#include "game/session/states/StateFlow.h"

namespace Zov {

const char kColonisationUnitSacrificingStateTypeName[] = "GameSession::ColonisationUnitSacrificingState";

GameSession::ColonisationUnitSacrificingState::ColonisationUnitSacrificingState(GameSession* session, Player* winner,
                                                                               CardInstance* territory, int bid)
    : BaseState(session), m_winner(winner), m_territory(territory), m_bid(bid)
{
    PlayerImage* board = winner ? winner->GetImage() : nullptr;
    if (board && !board->questions.empty()) SetPendingQuestion(board->questions.front().Get());
    session->SetActingPlayer(winner);
    if (GetOpponentOf(winner)) AddAIPlayer(winner);
}

GameSession::ColonisationUnitSacrificingState::~ColonisationUnitSacrificingState() = default;

bool GameSession::ColonisationUnitSacrificingState::IsKindOf(const char* typeName) const
{
    return typeName == kColonisationUnitSacrificingStateTypeName || BaseState::IsKindOf(typeName);
}

InfoDialogRef GameSession::ColonisationUnitSacrificingState::MakeResultDialog(BaseGameEvent& sacrifice)
{
    // The other players see what the winner sent.
    Player* local = GetGameSession().GetLocalGamePlayer();
    if (local == m_winner.Get()) return nullptr;
    InfoDialogRef dialog(new InfoDialog(InfoDialog::ColonisationResult));
    dialog->players.push_back(m_winner.Get());
    dialog->militaryCards.push_back(m_territory ? m_territory->GetMilitary() : nullptr);
    dialog->numbers.push_back(m_bid);
    return dialog;
}

void GameSession::ColonisationUnitSacrificingState::HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    if (!event || event->typeId != kEventSacrificeUnits) return;
    auto& sacrifice = static_cast<BaseGameEvent&>(*event);
    GameSession& session = GetGameSession();
    // The event carries no acting player: its sender is the seat it comes from.
    Player* sender = session.FindGamePlayer(sacrifice.senderPlayerId);
    if (sender && sender != m_winner.Get()) {
        session.SoftAssert(false, "RECEIVED EVENT BY WRONG PLAYER!");
        return;
    }
    Vesk::RefPtr<Duv::State> self(this);
    InfoDialogRef result = MakeResultDialog(sacrifice);
    Flow::EndColonySacrifice(session, result.Get());
}

void GameSession::ColonisationUnitSacrificingState::SendSacrifice(const std::vector<Vesk::String>& units,
                                                                 const std::vector<Vesk::String>& militaryCards)
{
    Vesk::RefPtr<EventSacrificeUnits> sacrifice(new EventSacrificeUnits());
    sacrifice->unitCardIds = units;
    sacrifice->militaryCardIds = militaryCards;
    GetGameSession().SubmitPlayerEvent(sacrifice.Get(), GetViewedPlayer(), true);
}

int GameSession::ColonisationUnitSacrificingState::UpdateAIPlayer(Vesk::Player* player)
{
    return AskOpponent(player, m_winner.Get(), m_opponentDecided, [this](OpponentController& opponent, Player& seat) {
        return opponent.SacrificeUnitsForColony(GetGameSession(), seat, m_bid,
                                                m_territory ? m_territory->GetMilitary() : nullptr);
    });
}

}  // namespace Zov
