// The start of a turn resolves the war the turn player declared in his
// previous turn: both strengths are recorded in the war, then the session's
// war resolution works the outcome into one record that cannot be taken back.
#include <algorithm>

#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/states/InitPlayerRound.h"
#include "game/session/states/StateFlow.h"

namespace Zov {

namespace {

uint16_t RecordedStrength(int strength) { return uint16_t(std::clamp(strength, 0, 0xFFFF)); }

}  // namespace

void GameSession::InitPlayerRound::ResolveDeclaredWar()
{
    GameSession& session = GetGameSession();
    Player* attacker = session.GetTurnPlayer();
    PlayerImage* board = attacker ? attacker->GetImage() : nullptr;
    UnresolvedAction* war = board ? board->FindOwnWar() : nullptr;
    Player* defender = war ? war->target : nullptr;
    PlayerImage* defenderBoard = defender ? defender->GetImage() : nullptr;
    if (!defenderBoard) return;

    GameLog& log = session.GetGameLog();
    const Vesk::String name = war->card ? war->card->GetColoredName() : Vesk::String("");
    log.DecreaseIndent();
    log.AddLine(FormatGameText("log-war", GameTextArgs().S(name).P(attacker).P(defender)));
    log.IncreaseIndent();
    war->amount1 = RecordedStrength(board->GetStrengthAgainst(defender));
    war->amount2 = RecordedStrength(defenderBoard->GetWarStrength(attacker));
    for (Player* player : session.GetSeatedPlayers()) {
        const PlayerImage* other = player->GetImage();
        if (player == attacker || !other || !other->HasLeader(CardKey::DANTREVO)) continue;
        const Vesk::String leader = other->leader ? other->leader->GetColoredName() : Vesk::String("");
        log.AddLine(FormatGameText("log-war-bonus-dantrevo", GameTextArgs().S(leader).P(defender)));
        break;
    }
    // A side defending with HIMEJI_CASTLE keeps the war open for its sacrifice.
    if (board->GetHimejiDefenceBonus(false) > 0 || defenderBoard->GetHimejiDefenceBonus(false) > 0) return;

    TransactionRef record(new Transaction());
    record->notUndoable = true;
    const bool resolved = session.ResolveWar(*record);
    if (!resolved) {
        attacker->ApplyTransaction(record.Get());
        return;
    }
    InfoDialogRef dialog(new InfoDialog(InfoDialog::WarResult));
    dialog->militaryCards.push_back(war->card);
    dialog->players = {attacker, defender};
    dialog->numbers = {war->amount1, war->amount2};
    attacker->ApplyTransaction(record.Get());
    Flow::ShowDialog(session, dialog.Get());
}

}  // namespace Zov
