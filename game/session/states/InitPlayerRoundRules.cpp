// The rules the start of a turn runs on the turn player: his waiting tactic
// cards become common tactics, his once-per-turn marks are cleared and
// FENDROSK gives its token.
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/InitPlayerRound.h"

namespace Zov {

namespace {

// From this rules version HESKU_VORLU's tactic cards stay his.
constexpr int kRulesVorluKeepsTactics = 286;
constexpr int kFendroskTokens = 3;
constexpr int kTacticsShownMs = 2000;

Vesk::String ColouredName(const CardInstance* card)
{
    return card && card->GetMilitary() ? card->GetMilitary()->GetColoredName() : Vesk::String("");
}

bool KeepsTactics(const Player* player)
{
    // A missing player or image counts as not keeping the cards.
    return player && player->GetImage() && player->GetImage()->HasLeader(CardKey::HESKU_VORLU);
}

}  // namespace

void GameSession::InitPlayerRound::TraceKeptTactics()
{
    GameSession& session = GetGameSession();
    Player* player = session.GetTurnPlayer();
    CardInstance* newest = session.GetLatestWaitingTactic(player);
    // The rules version is not asked here. In a game below version 286 the trace line is added and
    // the cards still become common.
    if (!newest || !KeepsTactics(player)) return;
    session.GetTrace().SetActorPlayer(player);
    session.GetTrace().Add("VORLU_KEEP",
                           {TraceArg(newest->GetMilitary()), int(session.GetWaitingTactics(player).size())});
}

bool GameSession::InitPlayerRound::HasWaitingTacticsToShow()
{
    GameSession& session = GetGameSession();
    Player* player = session.GetTurnPlayer();
    if (!session.GetLatestWaitingTactic(player)) return false;
    // Both conditions are needed: with HESKU_VORLU at version 285 the cards are shown and become
    // common as for other players, from 286 they stay his.
    return !(KeepsTactics(player) && session.IsRulesVersionAtLeast(kRulesVorluKeepsTactics));
}

void GameSession::InitPlayerRound::MakeWaitingTacticsCommon()
{
    GameSession& session = GetGameSession();
    Player* player = session.GetTurnPlayer();
    GameLog& log = session.GetGameLog();
    // One level up for the tactic lines; the indent is restored after the loop, so the two calls
    // must stay paired.
    log.DecreaseIndent();
    int handled = 0;
    int result = 0;
    // The loop relies on MakeTacticCommon taking the newest card off the waiting ones, otherwise
    // it would not end.
    while (CardInstance* newest = session.GetLatestWaitingTactic(player)) {
        // Held, because the card leaves the waiting ones in the next call and its name is still
        // needed for the log.
        const CardInstanceRef card(newest);
        result = session.MakeTacticCommon(player);
        ++handled;
        // Result 0 means the card became a common tactic of its own, other values that it merged;
        // 2 and 3 each add a sentence on the improvement.
        Vesk::String line = FormatGameText(result != 0 ? "log-tactic-merge" : "log-tactic-becomes-common",
                                           GameTextArgs().P(player).S(ColouredName(card.Get())));
        if (result == 2) line += Vesk::String(" ") + FormatGameText("log-tactic-merge-improve-new");
        if (result == 3)
            line += Vesk::String(" ") +
                    FormatGameText("log-tactic-merge-improve-orig", GameTextArgs().S(ColouredName(card.Get())));
        log.AddLine(line);
    }
    log.IncreaseIndent();
    if (session.IsReplaying()) return;
    session.RefreshTable();
    // The result is that of the last card handled, which is the oldest, since the newest go first.
    if (result == 0) session.RaiseTutorialTrigger(TutorialTrigger::TacticMoved);
    // Only a single card with result 1 passes without a pause. Two cards that both give 1 leave
    // handled at 2 and do get the 2000 ms.
    if (!(result == 1 && handled == 1)) AddDelayMs(kTacticsShownMs);
}

void GameSession::InitPlayerRound::ResetTurnMarks()
{
    Player* player = GetGameSession().GetTurnPlayer();
    PlayerImage* board = player ? player->GetImage() : nullptr;
    if (!board) return;
    player->ClearTakenMarks();
    player->ResetTurnFlags();
    board->kidnappedCard = nullptr;
    // Without this leader the mark is left as it stands.
    if (board->HasLeader(CardKey::VAUDREL_QUENDRAS_2)) board->secondPoliticalActionUsed = false;
    player->ClearShownMilitaryCard();
}

void GameSession::InitPlayerRound::ApplyLeaderEffects()
{
    Player* player = GetGameSession().GetTurnPlayer();
    PlayerImage* board = player ? player->GetImage() : nullptr;
    // A player with 2 tokens gets a third, one with 3 gets nothing.
    if (board && board->HasLeader(CardKey::FENDROSK) && player->GetFendroskTokens() < kFendroskTokens)
        player->GainFendroskToken();
}

}  // namespace Zov
