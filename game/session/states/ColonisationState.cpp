/*
 * Runs the auction for a territory from the first bidder to the hand-over to the next state.
 * OnEnter collects the bidders and opens the dialog; each bid or pass then arrives as an event,
 * HandleBid checks and records it, moves the turn on where bids go in turn, and ends in Decide.
 * Decide waits, hands a winner to FinishWithWinner or calls Finish when nobody is left. m_bidders
 * shrinks as players leave, m_bids holds the amounts, and m_highestBid is the bid to beat in a
 * normal auction but the price to pay once a single round is resolved.
 */
#include "game/session/states/ColonisationState.h"

#include <algorithm>

#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/rules/checks/EventSenderCheck.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/StateFlow.h"

namespace Zov {

const char kColonisationStateTypeName[] = "GameSession::ColonisationState";

namespace {

// The control area stands below the auction's dialog while it runs.
constexpr int kControlAreaLayerDuringAuction = 6;

}  // namespace

GameSession::ColonisationState::ColonisationState(GameSession* session, CardInstance* territory)
    : BaseState(session), m_territory(territory)
{
}

GameSession::ColonisationState::~ColonisationState() = default;

bool GameSession::ColonisationState::IsKindOf(const char* typeName) const
{
    // Compares addresses, not text: a caller has to pass kColonisationStateTypeName itself, as an
    // equal string stored elsewhere does not match here.
    return typeName == kColonisationStateTypeName || BaseState::IsKindOf(typeName);
}

const MilitaryCardDefinition* GameSession::ColonisationState::GetTerritoryCard() const
{
    return m_territory ? m_territory->GetMilitary() : nullptr;
}

bool GameSession::ColonisationState::AreBidsInTurn() const
{
    return !m_singleRound || GetGameSession().GetGameKind() == kHotSeat;
}

bool GameSession::ColonisationState::IsBidder(const Player* player) const
{
    // Null is no bidder, so callers may pass a missing local player or an event's unknown sender
    // without a test of their own.
    return player && std::find(m_bidders.begin(), m_bidders.end(), player) != m_bidders.end();
}

int GameSession::ColonisationState::GetBidOf(const Player* player) const
{
    auto it = m_bids.find(player);
    // HandleBid stores only amounts above 0, so 0 can stand for "no bid" without being mistaken
    // for a recorded one.
    return it == m_bids.end() ? 0 : it->second;
}

int GameSession::ColonisationState::StrengthOf(const Player* player, bool allCards)
{
    // A player without a board counts as strength 0. The limit on incoming bids and the dropping
    // of weak bidders use allCards = true, the most he could send; the dialog's range uses false,
    // so it follows the cards he has marked.
    const PlayerImage* board = player ? player->GetImage() : nullptr;
    return board ? board->GetColonizationStrength(true, allCards) : 0;
}

bool GameSession::ColonisationState::IsAwaited(const Player* player) const
{
    if (!IsBidder(player)) return false;
    // When all bid at the same time, a bidder who has already bid is still awaited, so until the
    // round is resolved he can replace his bid or withdraw it by passing.
    return AreBidsInTurn() ? player == m_currentBidder : true;
}

void GameSession::ColonisationState::RemoveBidder(Player* player)
{
    // Keeps the order of those who remain, which OnPlayerResigned needs to find the next bidder. A
    // player who is not in the list changes nothing.
    std::erase(m_bidders, player);
}

// --- entering ---------------------------------------------------------------------------

void GameSession::ColonisationState::OnEnter()
{
    BaseState::OnEnter();
    GameSession& session = GetGameSession();
    m_singleRound = session.IsColonisationSingleRound();
    const MilitaryCardDefinition* territory = GetTerritoryCard();
    // One question object is shared by all seats, bidders or not. It is kept as the pending
    // question so that Finish and FinishWithWinner can drop the same object again.
    UnresolvedActionRef question(new UnresolvedAction(UnresolvedAction::Event, territory));
    for (Player* player : session.GetSeatedPlayers()) {
        player->AddUnresolvedAction(question.Get(), false);
        if (player->HasMilitaryUnits()) {
            m_bidders.push_back(player);
            player->SetActive(1);
        } else {
            player->SetActive(0);
        }
    }
    session.GetGameLog().AddLine(FormatGameText(m_singleRound ? "log-auction-singlerounded" : "log-auction-normal"));
    // Taken back once on each way out: in Decide when there is a winner, in Finish when there is
    // none.
    session.IncreaseLogIndent();
    // The last situation is remembered so that the lobby setting is written only on a change, and
    // a replay does not write it at all.
    if (session.IsOnline() && !session.IsReplaying() && session.GetLastSituation() != 2) {
        session.SetLobbySessionSetting("situation", Vesk::String("2"));
        session.SetLastSituation(2);
    }
    Player* local = session.GetLocalGamePlayer();
    if (!AreBidsInTurn()) {
        session.SetWaitedPlayers(m_bidders);
        if (local) GetPresenter().SwitchToPlayer(local, false);
    } else {
        Player* p = session.GetTurnPlayer();
        // The count limits the walk to one trip round the table, so it also ends when no player
        // can bid; m_currentBidder then stays null.
        for (int i = 0; p && i < session.GetPlayerCount(); ++i, p = session.GetNextPlayer(p))
            if (IsBidder(p)) {
                SetBidder(p);
                break;
            }
    }
    m_dialog = new ColonisationDialog(m_singleRound, territory);
    if (IsBidder(local)) {
        m_dialog->SetShowing(true);
        GetPresenter().ShowStateDialog(*m_dialog);
    }
    // A copy of the starters, because m_bidders loses everyone who passes, is outbid or resigns.
    m_initialBidders = m_bidders;
    SetPendingQuestion(question.Get());
    GetPresenter().PlaySound("COLONIZATION");
    GetPresenter().SetControlAreaLayer(kControlAreaLayerDuringAuction);
    // In a hot-seat game human bidders are added too: UpdateAIPlayer finds no opponent for them
    // and hands the machine over instead of bidding.
    for (Player* player : session.GetSeatedPlayers())
        if (GetOpponentOf(player) || (session.GetGameKind() == kHotSeat && player->m_active)) AddAIPlayer(player);
    // A territory nobody can bid for (the evaluation pushes it only when
    // someone can) ends at once.
    if (m_bidders.empty()) Decide();
}

// Used for the first bidder, for each change of turn and after a resignation, so the acting player
// and m_currentBidder move together. The dialog shows units only for a player controlled on this
// machine, and none for the others.
void GameSession::ColonisationState::SetBidder(Player* player)
{
    GameSession& session = GetGameSession();
    m_currentBidder = player;
    session.SetActingPlayer(player);
    if (m_dialog) m_dialog->unitsShownFor = player && player->m_localControl ? player : nullptr;
    if (player && (GetOpponentOf(player) || session.GetGameKind() == kHotSeat)) AddAIPlayer(player);
}

// --- events -----------------------------------------------------------------------------

void GameSession::ColonisationState::HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    if (!event) return;
    // Anything that is not a bid goes to the base state, after a refresh of the table.
    auto* bid = dynamic_cast<EventColonisationBid*>(event.Get());
    if (!bid) {
        GetPresenter().RefreshTable(GetGameSession());
        BaseState::HandleEvent(event);
        return;
    }
    // Held: deciding replaces this state.
    Vesk::RefPtr<Duv::State> self(this);
    HandleBid(*bid);
}

void GameSession::ColonisationState::HandleBid(EventColonisationBid& bid)
{
    GameSession& session = GetGameSession();
    Player* bidder = session.FindGamePlayer(bid.bidder);
    // In turn only m_currentBidder is awaited, otherwise anyone still in m_bidders. An unknown
    // bidder is null here and counts as not awaited.
    if (!CheckNamedSender(session, bid, bidder, IsAwaited(bidder))) return;
    // No bid beyond what all his units and cards could send: he could never pay it.
    if (bidder && !bid.pass && bid.bid > StrengthOf(bidder, true)) {
        session.SoftAssert(false, "COLONISATION BID ABOVE THE BIDDER'S STRENGTH");
        return;
    }
    // A single-round bid of nothing without passing is no decision: the
    // bidder still decides (marking him done would leave the auction waiting
    // for him forever).
    if (m_singleRound && !bid.pass && bid.bid <= 0) return;
    const int amount = bid.pass ? 0 : bid.bid;
    if (bidder && bidder == session.GetLocalGamePlayer() && m_dialog) m_dialog->amount = bid.bid;
    // Single-round bids are left out of the trace and the log here; ResolveSingleRound writes them
    // together once all are in.
    if (!m_singleRound) {
        session.GetTrace().SetActorPlayer(bidder);
        session.GetTrace().Add("COL_SBID", {GetTerritoryCard(), amount});
    }
    // Also stops a null bidder, which the lines below would dereference.
    if (!IsBidder(bidder)) return;
    GameLog& log = session.GetGameLog();
    if (bid.pass) {
        RemoveBidder(bidder);
        // A pass after a bid of the single round takes the bid back.
        if (m_singleRound) m_bids.erase(bidder);
        if (!m_singleRound) log.AddLine(FormatGameText("log-auction-pass", GameTextArgs().P(bidder)));
    } else if (bid.bid > 0) {
        // Overwrites an earlier bid. In the normal auction the amount stays even after the player
        // has left, so readers of m_bids there must ask IsBidder first, as UpdateBiddingView does.
        m_bids[bidder] = bid.bid;
        if (!m_singleRound) {
            // With a highest bid of 4, a bid of 6 becomes the new highest; a bid of 4 does not
            // beat it, so the bidder leaves, though his bid is still logged.
            if (bid.bid > m_highestBid)
                m_highestBid = bid.bid;
            else
                RemoveBidder(bidder);
            log.AddLine(FormatGameText("log-auction-bid", GameTextArgs().P(bidder).N(bid.bid)));
        }
    }
    bidder->SetActive(0);
    if (AreBidsInTurn()) {
        // Must run before Decide, because it may drop bidders who are too weak and so leave the
        // last one as winner.
        NextBidder(amount);
    } else if (session.IsOnline()) {
        // Rebuilt from the bidders still active, so the session stops waiting for the one who has
        // just decided.
        std::vector<Player*> deciding;
        for (Player* p : m_bidders)
            if (p->m_active) deciding.push_back(p);
        session.SetWaitedPlayers(deciding);
    }
    Decide();
}

void GameSession::ColonisationState::NextBidder(int amount)
{
    GameSession& session = GetGameSession();
    Player* current = m_currentBidder;
    if (!current) return;
    // Walks the seats and not m_bidders, so it works even when the current bidder has just been
    // removed by his pass.
    Player* p = session.GetNextPlayer(current);
    for (int i = 0; p && i < session.GetPlayerCount(); ++i, p = session.GetNextPlayer(p)) {
        if (p == current) break;
        if (!IsBidder(p)) continue;
        // After a bid of 5, a player whose whole strength is 5 or less cannot beat it and passes
        // unasked. In a single round bids need not beat each other, so nobody is dropped.
        if (!m_singleRound && StrengthOf(p, true) <= amount) {
            RemoveBidder(p);
            session.GetGameLog().AddLine(FormatGameText("log-auction-pass", GameTextArgs().P(p)));
            continue;
        }
        SetBidder(p);
        return;
    }
    // Back at the current bidder with no other left: nobody is asked any more, and Decide settles
    // the outcome.
    m_currentBidder = nullptr;
}

void GameSession::ColonisationState::Decide()
{
    GameSession& session = GetGameSession();
    Player* winner = nullptr;
    if (m_singleRound) {
        // Passing or resigning removes a player from both containers, so equal sizes mean that
        // each remaining bidder has a bid. Of three bidders, one pass and one bid give 2 against 1
        // and the auction waits; the last bid makes it 2 against 2.
        if (m_bidders.size() != m_bids.size()) {
            session.RefreshTable();
            return;
        }
        // Has to come first: it rebuilds the dialog's rows, and ResolveSingleRound then corrects
        // them with the result.
        UpdateBiddingView();
        winner = ResolveSingleRound();
    } else if (m_bidders.size() == 1 && m_highestBid > 0) {
        winner = m_bidders.front();
        UpdateBiddingView();
    }
    if (winner) {
        session.DecreaseLogIndent();
        session.GetGameLog().AddLine(
            FormatGameText("log-auction-winner", GameTextArgs().P(winner).N(m_highestBid)));
        if (m_singleRound)
            session.GetTrace().Add("COL_FWIN", {GetTerritoryCard(), m_highestBid, GetBidOf(winner)});
        else
            session.GetTrace().Add("COL_SWIN", {GetTerritoryCard(), m_highestBid});
        FinishWithWinner(winner);
        return;
    }
    if (!m_bidders.empty() || m_highestBid >= 1) {
        session.RefreshTable();
        return;
    }
    Finish();
}

Player* GameSession::ColonisationState::ResolveSingleRound()
{
    GameSession& session = GetGameSession();
    GameTrace& trace = session.GetTrace();
    const int count = session.GetPlayerCount();
    Player* winner = nullptr;
    int best = 0;
    int price = 0;
    Player* p = session.GetTurnPlayer();
    // Finds winner and price in one walk from the turn player. Bids of 3, 6, 4 give price 1, then
    // 3 + 1 = 4, and the last 4 changes nothing: the second player wins and pays 4, enough to beat
    // the earlier 3 and tie with the later 4. Only a strictly higher bid takes the lead, so ties
    // go to the earlier player. The price never exceeds the winning bid, and a sole bidder pays 1.
    for (int i = 0; p && i < count; ++i, p = session.GetNextPlayer(p)) {
        const int amount = GetBidOf(p);
        trace.SetActorPlayer(p);
        trace.Add("COL_FBID", {GetTerritoryCard(), amount});
        if (amount > best) {
            price = best + 1;
            best = amount;
            winner = p;
        } else if (amount > price) {
            price = amount;
        }
    }
    m_highestBid = price;
    if (winner && m_highestBid == 0) m_highestBid = 1;

    GameLog& log = session.GetGameLog();
    const bool showsOwnBid = session.GetGameKind() != kHotSeat;
    p = session.GetTurnPlayer();
    for (int i = 0; p && i < count; ++i, p = session.GetNextPlayer(p)) {
        ColonisationDialog::Row* row = m_dialog ? m_dialog->FindRow(p) : nullptr;
        const int amount = GetBidOf(p);
        const bool hasBid = m_bids.count(p) != 0;
        if (p == winner) {
            // The winner's real bid is told only to himself, and not at all on a shared hot-seat
            // screen; the others read just the price.
            if (p == session.GetLocalGamePlayer() && showsOwnBid) {
                if (m_highestBid < amount)
                    log.AddLine(FormatGameText("log-auction-sr-winbid-you-higher",
                                               GameTextArgs().P(p).N(m_highestBid).N(amount)));
                else
                    log.AddLine(FormatGameText("log-auction-sr-winbid-you-same", GameTextArgs().P(p).N(m_highestBid)));
            } else {
                log.AddLine(FormatGameText("log-auction-sr-winbid", GameTextArgs().P(p).N(m_highestBid)));
            }
            if (row) {
                row->status = ColonisationDialog::kHasBid;
                // Replaces the bid that UpdateBiddingView put in the row with the price.
                row->amount = m_highestBid;
            }
        } else if (hasBid) {
            // A loser's bid is at most the price. In the example of 3, 6, 4 with price 4, the 3
            // stepped out and the 4 tied.
            log.AddLine(FormatGameText(amount < m_highestBid ? "log-auction-sr-stepout" : "log-auction-sr-tiebid",
                                       GameTextArgs().P(p).N(amount)));
        } else {
            log.AddLine(FormatGameText(p->HasMilitaryUnits() ? "log-auction-sr-pass" : "log-auction-sr-forced-pass",
                                       GameTextArgs().P(p)));
            if (row) row->status = ColonisationDialog::kOut;
        }
    }
    return winner;
}

void GameSession::ColonisationState::FinishWithWinner(Player* winner)
{
    GameSession& session = GetGameSession();
    UnresolvedAction* question = GetPendingQuestion();
    for (Player* player : session.GetSeatedPlayers()) {
        PlayerImage* board = player->GetImage();
        // Only the winner keeps the question, as he still has to choose what to sacrifice.
        if (player != winner) {
            player->DropUnresolvedAction(question);
            if (board) board->ClearSacrificeSelection();
            continue;
        }
        // The choices the winner made in the bidding dialog carry over.
        const bool keepsMarks = player->m_localControl && !player->HasAI();
        if (board && !keepsMarks) board->ClearSacrificeSelection();
    }
    if (m_dialog) {
        // IsShowing is asked before SetShowing(false), otherwise the dialog would never be hidden.
        if (m_dialog->IsShowing()) GetPresenter().HideStateDialog(*m_dialog);
        m_dialog->SetShowing(false);
        m_dialog->winner = winner;
        m_dialog->finished = true;
    }
    // Comes last because it replaces this state. m_highestBid is what the winner owes, which in a
    // single round can be less than he bid.
    Flow::StartColonySacrifice(session, winner, m_territory.Get(), m_highestBid, m_dialog.Get());
}

void GameSession::ColonisationState::Finish()
{
    GameSession& session = GetGameSession();
    session.DecreaseLogIndent();
    session.GetGameLog().AddLine(FormatGameText("log-auction-all-pass"));
    session.GetTrace().Add(session.IsColonisationSingleRound() ? "COL_FNO" : "COL_SNO", {GetTerritoryCard(), 0});
    for (Player* player : session.GetSeatedPlayers())
        if (PlayerImage* board = player->GetImage()) board->ClearSacrificeSelection();
    UpdateBiddingView();
    if (m_dialog && m_dialog->IsShowing()) GetPresenter().HideStateDialog(*m_dialog);
    if (m_dialog) m_dialog->SetShowing(false);
    for (Player* player : session.GetSeatedPlayers()) player->DropUnresolvedAction(GetPendingQuestion());
    Player* turnPlayer = session.GetTurnPlayer();
    session.UpdateLobbySituation(1, turnPlayer);
    session.SetActingPlayer(turnPlayer);
    // Also keeps RefreshDialogs from opening the dialog again as a running auction.
    if (m_dialog) m_dialog->finished = true;
    Flow::EndColonisationWithoutWinner(session, m_dialog.Get());
}

// --- resignation ----------------------------------------------------------------------------

void GameSession::ColonisationState::OnPlayerResigned(Player& player)
{
    Player* resigning = &player;
    if (!IsBidder(resigning)) return;
    // Held: deciding replaces this state.
    Vesk::RefPtr<Duv::State> self(this);
    // He has left the seats already: the next bidder is the one after him
    // among the bidders, who are in seat order.
    Player* next = nullptr;
    // Worked out before he is removed, while his place is still known. With bidders A, B, C and C
    // resigning, (2 + 1) % 3 gives A. A sole bidder has no successor, as the formula would return
    // himself.
    if (resigning == m_currentBidder && m_bidders.size() > 1) {
        const size_t at = size_t(std::find(m_bidders.begin(), m_bidders.end(), resigning) - m_bidders.begin());
        next = m_bidders[(at + 1) % m_bidders.size()];
    }
    // Read before his bid is erased below, after which GetBidOf would give 0.
    const bool heldHighestBid = !m_singleRound && m_highestBid > 0 && GetBidOf(resigning) == m_highestBid;
    RemoveBidder(resigning);
    m_bids.erase(resigning);
    resigning->SetActive(0);
    if (heldHighestBid) {
        // Only the bids of those still in the auction stand.
        m_highestBid = 0;
        // If A bid 3 and B bid 5, B's resignation brings the highest bid back to 3, and it falls
        // to 0 when no remaining player has bid.
        for (Player* bidder : m_bidders) m_highestBid = std::max(m_highestBid, GetBidOf(bidder));
    }
    if (resigning == m_currentBidder) {
        if (next)
            SetBidder(next);
        else
            m_currentBidder = nullptr;
    }
    // His leaving may settle the auction: one bidder may remain with a standing bid, the single
    // round may now be complete, or nobody may be left.
    Decide();
}

}  // namespace Zov
