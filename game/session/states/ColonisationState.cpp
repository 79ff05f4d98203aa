#include "game/session/states/ColonisationState.h"

#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/session/OpponentHooks.h"
#include "game/session/states/StateFlow.h"

namespace Zov {

const char kColonisationStateTypeName[] = "GameSession::ColonisationState";

GameSession::ColonisationState::ColonisationState(GameSession* session, CardInstance* territory)
    : BaseState(session), m_territory(territory)
{
}

GameSession::ColonisationState::~ColonisationState() = default;

bool GameSession::ColonisationState::IsKindOf(const char* typeName) const
{
    return typeName == kColonisationStateTypeName || BaseState::IsKindOf(typeName);
}

std::vector<Player*> GameSession::ColonisationState::GetBidders() const
{
    std::vector<Player*> bidders;
    GameSession& session = GetGameSession();
    Player* first = session.GetTurnPlayer();
    if (!first) first = session.GetPlayerAt(0);
    Player* p = first;
    for (int i = 0; p && i < session.GetPlayerCount(); ++i, p = session.GetNextPlayer(p))
        if (!HasPassed(p)) bidders.push_back(p);
    return bidders;
}

Player* GameSession::ColonisationState::NextBidder(Player* after) const
{
    GameSession& session = GetGameSession();
    const std::vector<Player*> bidders = GetBidders();
    if (bidders.empty()) return nullptr;
    if (bidders.size() == 1 && bidders[0] == m_highestBidder) return nullptr;
    Player* p = session.GetNextPlayer(after);
    for (int i = 0; p && i < session.GetPlayerCount(); ++i, p = session.GetNextPlayer(p))
        if (!HasPassed(p)) return p;
    return nullptr;
}

void GameSession::ColonisationState::OnEnter()
{
    BaseState::OnEnter();
    const std::vector<Player*> bidders = GetBidders();
    m_bidder = bidders.empty() ? nullptr : bidders.front();
    if (GetOpponentOf(m_bidder)) AddAIPlayer(m_bidder);
    if (!m_bidder) Finish();
}

void GameSession::ColonisationState::HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    auto* bid = dynamic_cast<EventColonisationBid*>(event.Get());
    if (!bid) return;
    GameSession& session = GetGameSession();
    Player* bidder = session.FindGamePlayer(bid->bidder);
    if (!bidder || bidder != m_bidder) {
        session.SoftAssert(false, "RECEIVED EVENT BY WRONG PLAYER!");
        return;
    }
    // Held: finishing replaces this state.
    Vesk::RefPtr<Duv::State> self(this);
    m_opponentDecided = false;
    if (bid->pass || bid->bid <= m_highestBid) {
        m_passed.insert(bidder);
    } else {
        m_highestBid = bid->bid;
        m_highestBidder = bidder;
    }
    m_bidder = NextBidder(bidder);
    if (!m_bidder) {
        Finish();
        return;
    }
    if (GetOpponentOf(m_bidder)) AddAIPlayer(m_bidder);
    session.RefreshTable();
}

void GameSession::ColonisationState::Finish()
{
    GameSession& session = GetGameSession();
    InfoDialogRef dialog(new InfoDialog(m_highestBidder ? InfoDialog::ColonisationAuction
                                                        : InfoDialog::ColonisationResult));
    dialog->militaryCards.push_back(m_territory ? m_territory->GetMilitary() : nullptr);
    if (m_highestBidder) {
        dialog->players.push_back(m_highestBidder);
        dialog->numbers.push_back(m_highestBid);
        Flow::StartColonySacrifice(session, m_highestBidder, m_territory.Get(), m_highestBid, dialog.Get());
    } else {
        Flow::EndColonisationWithoutWinner(session, dialog.Get());
    }
}

int GameSession::ColonisationState::UpdateAIPlayer(Vesk::Player* player)
{
    return AskOpponent(player, m_bidder, m_opponentDecided, [this](OpponentController& opponent, Player& seat) {
        GameSession& session = GetGameSession();
        return opponent.BidForColony(session, seat, m_territory ? m_territory->GetMilitary() : nullptr, m_highestBid,
                                     session.IsColonisationSingleRound(), GetBidders());
    });
}

}  // namespace Zov
