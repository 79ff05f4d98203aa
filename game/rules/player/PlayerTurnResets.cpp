// A completed colonisation, the colony achievements, FENDROSK's tokens and
// the reset of the turn's one-shot flags.
#include <algorithm>

#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/transactions/GameLog.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerAvatar.h"
#include "game/rules/player/PlayerTable.h"
#include "game/rules/image/PlayerImageEnvironment.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

namespace {
// Applied to each of the two colony counters separately, so the reported sum can reach 100: counts
// of 60 and 10 report 50 + 10 = 60.
constexpr int kColonyFeatCap = 50;

// Falls back to the bare identifier when the environment finds no such card, so the log lines
// still carry a name.
Vesk::String FendroskName()
{
    const CardDefinition* card = GetImageEnvironment().FindCivilCard(CardIds::FENDROSK);
    return card ? card->GetColoredName() : Vesk::String(CardIds::FENDROSK);
}

// The local reference keeps the new line alive while the session is handed the plain pointer.
void Trace(const char* key, std::initializer_list<int> values)
{
    Vesk::RefPtr<TraceLine> line = GetTransactionEnvironment().MakeTraceLine(key, std::vector<int>(values), nullptr);
    GetPlayerSession().AppendTrace(line.Get());
}
}  // namespace

// Puts the colony on the board first, then gathers its permanent effects and one-time gains in one
// record and performs that through ApplyTransaction, which also writes the log. The board
// placement and the achievement counters lie outside the record, so reverting the record alone
// would not undo them.
void Player::CompleteColonisation(CardInstance* colony)
{
    if (!colony || !m_image) return;
    const MilitaryCardDefinition* card = colony->GetMilitary();
    AddColonyToBoard(colony, card, -1);

    TransactionRef record(new Transaction());
    const Vesk::String name = card ? card->GetColoredName() : Vesk::String("");
    const Vesk::String effects = card ? card->GetColonyEffectText(false) : Vesk::String("");
    record->AddLine(FormatGameText("log-colonization-done", GameTextArgs().P(this).S(name)));
    // The effect line and whatever the two gain calls log sit one level below the headline; the
    // matching Unindent comes before the record is performed.
    record->Indent();
    record->AddLine(FormatGameText("log-colony-permanent", GameTextArgs().P(this).S(effects)));
    m_image->GainTerritoryEffects(*record, card, true);
    m_image->AddColonyGains(*record, card, 0, true);
    record->Unindent();
    ApplyTransaction(record.Get());

    PlayerSession& session = GetPlayerSession();
    // The two counters have separate conditions: the first asks the session for the tracked live
    // player, the second asks the transaction environment, so one can rise without the other.
    if (session.IsTrackedPlayerLive(this)) {
        session.ChangeAchievementCounter(Vesk::String("first_colony"), Vesk::String(""), 1);
    }
    if (GetTransactionEnvironment().IsTrackedPlayer(this, false)) {
        session.ChangeAchievementCounter(Vesk::String("n_colonies"), Vesk::String(""), 1);
    }
    // A completed colonisation cannot be taken back.
    ClearHistory();
}

void Player::ReportColonyFeat()
{
    PlayerSession& session = GetPlayerSession();
    if (!session.IsTrackedPlayerLive(this)) return;
    session.ReportAchievement("feat_colonies",
                              std::min(m_colonyCountA, kColonyFeatCap) + std::min(m_colonyCountB, kColonyFeatCap));
}

// The token count and the table mark change even when there is no game log; only the message
// depends on it.
void Player::GainFendroskToken()
{
    ++m_fendroskTokens;
    GetPlayerTable().AddCaduceus(Seat());
    GameLogSink* log = GetTransactionEnvironment().GetGameLog();
    if (!log) return;
    // One level out for this line; the level is restored exactly, also at 0.
    const int level = log->GetIndent();
    log->SetIndent(level - 1);
    log->AddLine(FormatGameText("log-fendrosk-gain-token", GameTextArgs().P(this).S(FendroskName())));
    log->SetIndent(level);
}

// Turns one FENDROSK token into a yellow token. The caller must know that one is held, as the
// count is not tested here. With 3 tokens and 10 in the yellow bank, the log names 2 left and the
// trace records 11.
void Player::SpendFendroskToken()
{
    if (!m_image) return;
    --m_fendroskTokens;
    m_image->yellowBank += 1;
    // Must follow the change of yellowBank: it compares the model with the table and fetches the
    // missing token from the supply.
    SyncYellowBank();
    // The mark flies into the yellow token it became.
    GetPlayerTable().SpendCaduceus(Seat());
    if (GameLogSink* log = GetTransactionEnvironment().GetGameLog()) {
        log->IncreaseIndent();
        log->AddLine(
            FormatGameText("log-fendrosk-spend-token", GameTextArgs().P(this).N(m_fendroskTokens).S(FendroskName())));
        log->DecreaseIndent();
    }
    Trace("FENU_ADD", {m_image->yellowBank});
}

void Player::ResetTurnFlags()
{
    if (m_image) m_image->ResetTurn();
}

// Only the marks go; the cards stay in the hand.
void Player::ClearTakenMarks()
{
    if (!m_image) return;
    for (CivilHandEntryRef& entry : m_image->civilHand) entry->takenThisTurn = false;
}


// Chooses one display for the avatar from the leader and the turn flags. The first branch that
// holds wins, so their order matters: a used leader token comes first, then removal for a flag
// whose leader is not in play, then the empty token, and TOVARIK and HIMEJI_CASTLE last.
void Player::RefreshAvatarMarks()
{
    if (!m_avatar || !m_image) return;
    const PlayerImage& im = *m_image;
    const bool pradolet = im.HasLeader(CardKey::PRADOLET);
    const bool mirvayne = im.HasLeader(CardKey::MIRVAYNE);
    // Only the first version of the leader shows its used token; the second
    // keeps whatever the avatar showed.
    const bool quendras = im.HasLeader(CardKey::VAUDREL_QUENDRAS);
    const bool anyQuendras = quendras || im.HasLeader(CardKey::VAUDREL_QUENDRAS_2);

    // Each term requires its leader to be in play, which is what allows im.leader to be
    // dereferenced below.
    const bool shown = (pradolet && im.olympicsDeclared) || (mirvayne && im.mirvayneExpansionUsed) ||
                       (quendras && im.secondPoliticalActionUsed);
    if (shown) {
        m_avatar->ShowLeaderToken(im.leader->IdRef().CStr());
    } else if (!pradolet && im.olympicsDeclared) {
        m_avatar->RemoveLeaderToken();
    } else if (!mirvayne && im.mirvayneExpansionUsed) {
        m_avatar->RemoveLeaderToken();
    } else if (!anyQuendras && im.secondPoliticalActionUsed) {
        m_avatar->RemoveLeaderToken();
    } else if ((pradolet && !im.olympicsDeclared) || (mirvayne && !im.mirvayneExpansionUsed) ||
               (anyQuendras && !im.secondPoliticalActionUsed)) {
        m_avatar->ShowEmptyLeaderToken();
    } else if (im.HasLeader(CardKey::TOVARIK)) {
        m_avatar->ShowTovarikToken(im.tovarikState == 1);
    } else if (im.HasWonder(CardKey::HIMEJI_CASTLE)) {
        m_avatar->ShowHimejiMark(true);
    }
    // Runs whichever branch was taken, even none.
    m_avatar->SetPlayer(*this);
}

}  // namespace Zov
