// The dictator scenario: at the start of each of his turns from round 2 on,
// the player whose leader is "DICTATOR" takes a tribute from every weaker
// player while he is the strongest; otherwise his own strength bonus grows
// by the number of the age. The outcome goes to the log and a dialog.
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/session/GameSession.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

namespace {

int StrengthOf(const Player* player) { return player && player->GetImage() ? player->GetImage()->strength : 0; }

// The tribute of a weaker player by the gap; answers the key of the largest step.
const char* PayTribute(Player& player, int gap)
{
    player.ChangeFood(-1);
    if (gap < 2) return "scenario-dictator-food";
    player.ChangeResources(-1);
    if (gap < 3) return "scenario-dictator-res";
    player.AddSciencePoints(-1);
    if (gap < 4) return "scenario-dictator-sci";
    player.AddCulturePoints(-3);
    if (gap < 5) return "scenario-dictator-cult";
    if (player.GetImage()->yellowBank > 0) player.ChangeYellowBank(-1);
    return "scenario-dictator-yellow";
}

}  // namespace

void GameSession::ApplyDictatorScenario()
{
    Player* dictator = GetTurnPlayer();
    PlayerImage* board = dictator ? dictator->GetImage() : nullptr;
    if (!board || !board->HasLeader(CardKey::DICTATOR)) return;
    GameLog& log = GetGameLog();
    const bool inActions = IsActionsPhase(false);
    if (inActions) log.IncreaseIndent();
    m_presenter->StartLogCollecting();

    std::vector<Player*> others;
    for (Player* p = GetNextPlayer(dictator); p && p != dictator; p = GetNextPlayer(p)) others.push_back(p);
    std::vector<Player*> strong;
    for (Player* p : others)
        if (StrengthOf(p) >= StrengthOf(dictator)) strong.push_back(p);

    if (strong.empty()) {
        log.AddLine(FormatGameText("scenario-dictator-all-weaker", GameTextArgs().P(dictator)));
        log.IncreaseIndent();
        for (Player* p : others) {
            const int gap = StrengthOf(dictator) - StrengthOf(p);
            if (gap <= 0 || !p->GetImage()) continue;
            const char* step = PayTribute(*p, gap);
            log.AddLine(FormatGameText("scenario-dictator-weaker", GameTextArgs().P(p).N(gap)) + Vesk::String(" ") +
                        FormatGameText(step, GameTextArgs().P(p)));
        }
        log.DecreaseIndent();
    } else {
        const int increase = GetAge();
        dictator->SetDictatorStrength(dictator->GetDictatorStrength() + increase);
        // The same leader card is laid into its slot again, so the board view
        // shows it afresh.
        if (IsRulesRevisionAtLeast(GetRulesRevision(), kRevisionDictatorLeaderRefilled) && GetTable()) {
            PlayerBoardModel& seat = GetTable()->GetBoard(dictator->GetSeatIndex());
            if (CardInstanceRef leader = seat.GetLeaderSlot()) seat.ReplaceLeader(leader.Get());
        }
        Vesk::String names;
        for (size_t i = 0; i < strong.size(); ++i) {
            if (i) names += ", ";
            names += strong[i]->GetName();
        }
        log.AddLine(FormatGameText("scenario-dictator-some-strong", GameTextArgs().P(dictator).S(names)));
        log.IncreaseIndent();
        log.AddLine(FormatGameText("scenario-dictator-strength",
                                   GameTextArgs().N(increase).N(dictator->GetDictatorStrength()).S(
                                       board->leader ? board->leader->GetColoredName() : Vesk::String(""))));
        log.DecreaseIndent();
        dictator->RefreshView();
    }

    InfoDialogRef dialog(new InfoDialog(InfoDialog::Dictator));
    dialog->players.push_back(dictator);
    dialog->text = m_presenter->StopLogCollecting();
    if (inActions) log.DecreaseIndent();
    PushInfoDialog(dialog.Get());
}

}  // namespace Zov
