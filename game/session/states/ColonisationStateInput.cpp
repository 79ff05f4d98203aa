// The auction as the table shows and drives it: the bidding dialog's rows,
// range and hints, its two buttons, and the computer bidders.
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/OpponentHooks.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/ColonisationState.h"

namespace Zov {

void GameSession::ColonisationState::RefreshView(int reason)
{
    // The base goes first, so the auction's rows and hint are set after whatever it does.
    BaseState::RefreshView(reason);
    UpdateBiddingView();
}

void GameSession::ColonisationState::RefreshDialogs()
{
    // Done on each refresh because the upper limit follows the cards the local player has marked.
    SetBidRange();
    if (!m_dialog) return;
    // A hot-seat machine handed to a bidder who had no dialog yet (its
    // holder at the start had no units): he bids in the dialog.
    if (!m_dialog->finished && !m_dialog->IsShowing() && IsBidder(GetGameSession().GetLocalGamePlayer())) {
        m_dialog->SetShowing(true);
        GetPresenter().ShowStateDialog(*m_dialog);
    }
    GetPresenter().RefreshStateDialog(*m_dialog);
}

void GameSession::ColonisationState::SetBidRange()
{
    if (!m_dialog) return;
    // With a highest bid of 4 and a marked strength of 7 the range is 5 to 7. A strength of 4
    // gives a maximum below the minimum, and UpdateBiddingView then leaves the bid controls off.
    // In a single round the highest bid stays 0 until it is resolved, so the range starts at 1.
    m_dialog->minBid = m_highestBid + 1;
    m_dialog->maxBid = StrengthOf(GetGameSession().GetLocalGamePlayer(), false);
}

void GameSession::ColonisationState::UpdateBiddingView()
{
    if (!m_dialog) return;
    GameSession& session = GetGameSession();
    ColonisationDialog& dialog = *m_dialog;
    // Everything starts disabled; only a local player who is still to decide turns it on again in
    // the loop.
    dialog.buttonsEnabled = false;
    dialog.bidControlsEnabled = false;
    dialog.rows.clear();
    Player* local = session.GetLocalGamePlayer();
    std::vector<Player*> deciding;
    for (Player* player : session.GetSeatedPlayers()) {
        ColonisationDialog::Row row;
        row.player = player;
        // In a single round a player who passed falls through to the branches below and, having no
        // bid, is shown as out there.
        if (!m_singleRound && !IsBidder(player)) {
            row.status = ColonisationDialog::kOut;
        } else if (player->m_active) {
            if (m_bidders.size() >= 2 && !session.IsColonisationSingleRound())
                row.status = ColonisationDialog::kDeciding;
            if (player == local) {
                dialog.buttonsEnabled = true;
                SetBidRange();
                // Too weak to beat the highest bid, he keeps the buttons but not the bid controls,
                // so he can still pass.
                if (StrengthOf(local, false) > m_highestBid) {
                    dialog.bidControlsEnabled = true;
                    SetHint(FormatGameText(m_singleRound ? "hint-colonization-bid-single" : "hint-colonization-bid"));
                } else {
                    SetHint(FormatGameText("hint-colonization-no-bid"));
                }
            } else {
                deciding.push_back(player);
            }
        } else if (m_bids.count(player) == 0) {
            // Without a bid an inactive player is out in a single round, but in the normal auction
            // he is still a bidder and merely undecided.
            row.status = m_singleRound ? ColonisationDialog::kOut : ColonisationDialog::kUndecided;
        } else {
            row.status = ColonisationDialog::kHasBid;
            row.amount = GetBidOf(player) > 0 ? GetBidOf(player) : 0;
        }
        dialog.rows.push_back(row);
    }
    // The loop set no hint in this case, since it does so only for an active local player. The
    // second branch overwrites the loop's hint while the dialog is put away.
    if (local && !local->m_active && !deciding.empty()) {
        GameTextArgs args;
        for (Player* player : deciding) args.P(player);
        SetHint(FormatGameText("hint-colonization-bid-other", args));
    } else if (!dialog.IsShowing()) {
        SetHint(FormatGameText("hint-back-to-colonization"));
    }
    dialog.highestBid = m_highestBid;
    GetPresenter().RefreshStateDialog(dialog);
}

// --- the bidding dialog's buttons --------------------------------------------------------------

bool GameSession::ColonisationState::ConfirmBid(int amount)
{
    GameSession& session = GetGameSession();
    Player* player = session.GetLocalGamePlayer();
    if (!player) return false;
    // With a highest bid of 4, 4 is refused and 5 accepted; in a single round anything from 1 up
    // will do.
    const bool valid = m_singleRound ? amount > 0 : amount > m_highestBid;
    if (!valid || !IsAwaited(player)) {
        GetPresenter().PlaySound("BUTTON_DISABLED");
        return false;
    }
    // Asked only after the checks, so a refused bid does not trigger the tutorial.
    if (session.SendTutorialTrigger(TutorialAction::ColConfirm)) return false;
    GetPresenter().SetUserSetting(kLastColonisationDigitalSetting, session.IsColonisationSingleRound() ? 1 : 0);
    GetPresenter().PlaySound("BUTTON_GENERIC");
    // Changes nothing in the auction itself: the bid counts only once HandleBid has received the
    // event and checked it like any other.
    session.SubmitPlayerEvent(new EventColonisationBid(player, amount), player, true);
    return true;
}

bool GameSession::ColonisationState::Pass()
{
    GameSession& session = GetGameSession();
    Player* player = session.GetLocalGamePlayer();
    if (!player) return false;
    // A pass needs no amount, so being awaited is the only condition.
    if (!IsAwaited(player)) {
        GetPresenter().PlaySound("BUTTON_DISABLED");
        return false;
    }
    if (session.SendTutorialTrigger(TutorialAction::ColPass)) return false;
    GetPresenter().SetUserSetting(kLastColonisationDigitalSetting, session.IsColonisationSingleRound() ? 1 : 0);
    GetPresenter().PlaySound("BUTTON_GENERIC");
    session.SubmitPlayerEvent(new EventColonisationBid(player), player, true);
    return true;
}

// --- computer bidders -----------------------------------------------------------------------------

int GameSession::ColonisationState::UpdateAIPlayer(Vesk::Player* seat)
{
    GameSession& session = GetGameSession();
    if (session.IsTutorialGame()) return 0;
    Player* player = dynamic_cast<Player*>(seat);
    if (!player) return 0;
    OpponentController* opponent = GetOpponentOf(player);
    // No opponent means a person at the hot seat: the machine is handed over if he still has to
    // decide.
    if (!opponent) {
        if (player->m_active) session.HandOverHotSeat();
        return 0;
    }
    if (!IsBidder(player) || !player->m_active || session.IsPaused()) return kOpponentDecidedMs;
    // The opponent gets the bid to beat and the remaining rivals; when he does not bid yet, he is
    // tried again later.
    if (!opponent->BidForColony(session, *player, GetTerritoryCard(), m_highestBid, m_singleRound, m_bidders))
        return kOpponentRetryMs;
    if (m_singleRound) return 0;
    // Asked again only when the turn comes back to him.
    player->SetActive(0);
    return kOpponentRetryMs;
}

}  // namespace Zov
