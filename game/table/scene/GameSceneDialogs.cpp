// The in-game dialogs over the table: the information dialogs one at a
// time, the state dialogs, the end of the game, the end-turn warnings, the
// banks' detail, the table's confirmations and the hot-seat hand-over.
#include "engine/app/app/BaseGame.h"
#include "framework/app/game/Game.h"
#include "game/rules/player/Player.h"
#include "engine/app/input/Gesture.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/EndOfGameDialog.h"
#include "game/table/input/ControlArea.h"
#include "game/table/dialogs/ConfirmEndTurnDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/dialogs/TokenBanksDetailDialog.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/panels/TimerInfo.h"
#include "game/table/widgets/NextPlayerScene.h"

namespace Zov {

// --- information dialogs: the oldest shown, the others waiting behind it ------------------------

void GameScene::ShowInfoDialog(InfoDialog& dialog)
{
    // Dialogs are compared by address, so asking again for one already shown or waiting changes
    // nothing and it keeps its place in the line.
    for (const auto& entry : m_dialogs)
        if (entry->dialog.Get() == &dialog) return;
    auto entry = std::make_unique<DialogEntry>();
    entry->dialog = &dialog;
    m_dialogs.push_back(std::move(entry));
    // The size is 1 only when nothing was waiting before the push. With a second entry it is 2,
    // and the newcomer stays without a view until the ones before it are removed.
    if (m_dialogs.size() == 1) ShowNextDialog();
}

void GameScene::HideInfoDialog(InfoDialog& dialog)
{
    for (size_t i = 0; i < m_dialogs.size(); ++i) {
        if (m_dialogs[i]->dialog.Get() != &dialog) continue;
        // ShowNextDialog alone sets a view here, so the presenter is asked to hide only what it
        // has shown; a dialog still waiting is simply dropped from the line.
        if (m_dialogs[i]->view) m_dialogPresenter->HideInfoDialog(dialog);
        m_dialogs.erase(m_dialogs.begin() + long(i));
        // Removing the front brings up the one behind it. Removing an entry further back leaves
        // the dialog on the screen as it is.
        if (i == 0) ShowNextDialog();
        return;
    }
}

void GameScene::ShowNextDialog()
{
    // Before the root exists nothing can be shown; the entry stays in the line without a view, so
    // a later call can still present it.
    if (m_dialogs.empty() || !m_root) return;
    DialogEntry& entry = *m_dialogs.front();
    // A front entry with a view is already on the screen, which makes repeated calls harmless to
    // it.
    if (entry.view) return;
    m_dialogPresenter->ShowInfoDialog(*entry.dialog);
    entry.view = m_dialogPresenter->FindInfoDialog(*entry.dialog);
}

void GameScene::DropClosedDialogs()
{
    bool front = false;
    // Runs from the back so that an erase never shifts an entry still to be visited. The test
    // comes before the decrement: three entries give 2, 1, 0, and an empty line gives none.
    for (size_t i = m_dialogs.size(); i-- > 0;) {
        InfoDialog& model = *m_dialogs[i]->dialog;
        if (!model.IsClosed()) continue;
        // The model is reached through its entry, so it is told before the entry is erased.
        model.SetShowing(false);
        m_dialogs.erase(m_dialogs.begin() + long(i));
        front = front || i == 0;
    }
    // The next dialog is shown after the sweep, not during it, so one that is itself closed is not
    // presented in between. With the first two of three closed, only the third comes up.
    if (front) ShowNextDialog();
}

// Null means either an empty line or a front dialog that has no view yet; RefreshHud tests for it
// before giving the button its taps.
Duv::Area* GameScene::GetShownDialogOk() const
{
    return m_dialogs.empty() || !m_dialogs.front()->view ? nullptr : m_dialogs.front()->view->GetOkButton();
}

// --- the other dialogs -------------------------------------------------------------------------------

bool GameScene::OfferQuestionDialog(QuestionDialog kind, Player* asked, UnresolvedAction* question)
{
    // Only the person on this machine answers here; the others answer on theirs.
    if (!question || !asked || asked->HasAI() || asked != m_session->GetLocalGamePlayer()) return false;
    return m_dialogPresenter->ShowQuestionDialog(kind, asked, question);
}

void GameScene::ShowWarDecision(Player* deciding, UnresolvedAction* war, bool himejiSacrifice,
                                bool decidingIsAttacker)
{
    // Only a person at this machine decides here; the computer decides by itself.
    if (!deciding || deciding->HasAI()) return;
    m_dialogPresenter->ShowWarDecision(deciding, war, himejiSacrifice, decidingIsAttacker);
}

void GameScene::ShowStateDialog(InfoDialog& dialog)
{
    m_dialogPresenter->ShowStateDialog(dialog, m_session->GetSeatedPlayers());
}

void GameScene::RefreshStateDialog(InfoDialog& dialog) { m_dialogPresenter->RefreshStateDialog(dialog); }

void GameScene::HideStateDialog(InfoDialog& dialog) { m_dialogPresenter->HideStateDialog(dialog); }

void GameScene::ShowEndOfGameDialog(EndOfGameDialog& dialog)
{
    // The resigned players are gathered from the same list that is passed whole beside them, so
    // the dialog gets them in both, in the table's order.
    std::vector<Player*> resigned;
    for (Player* player : m_session->GetPlayers())
        if (m_session->IsRemovedPlayer(player)) resigned.push_back(player);
    m_dialogPresenter->ShowEndOfGameDialog(dialog, m_session->GetPlayers(), resigned);
}

void GameScene::HideEndOfGameDialog(EndOfGameDialog& dialog) { m_dialogPresenter->HideEndOfGameDialog(dialog); }

bool GameScene::ShowEndTurnWarnings(Player* player)
{
    // On false no dialog was put up and no callback is set, so the caller learns that nothing
    // stands before the end of the turn.
    if (!m_dialogPresenter->ShowEndTurnWarnings(player, m_session->GetRulesVersion(), 0)) return false;
    // Ending the turn anyway posts what the end-turn button posts.
    if (ConfirmEndTurnDialog* warnings = m_dialogPresenter->GetEndTurnDialog())
        warnings->SetOnEndTurn([this](Player* ending) { SubmitEndTurn(ending); });
    return true;
}

void GameScene::ToggleTokenBanksDetail(Player* player) { m_dialogPresenter->ToggleTokenBanksDetail(player); }

GameConfirmDialog* GameScene::ShowConfirmation(const char* command, const char* titleKey, const char* textKey,
                                               const char* confirmKey, const char* cancelKey,
                                               std::function<void(const Vesk::String&, bool)> answer)
{
    return m_dialogPresenter->ShowConfirmation(command, titleKey, textKey, confirmKey, cancelKey, std::move(answer));
}

void GameScene::ConfirmInternationalAgreement()
{
    if (!m_root) return;
    // The dialog is built once per question and kept while it is open; OnAgreementAnswer drops it,
    // so the next question gets a new one.
    if (!m_agreementConfirmation) {
        m_agreementConfirmation =
            new GameConfirmDialog("international_agreement", "", "confirm-international-agreement-text",
                                  "confirm-international-agreement-yes", "confirm-international-agreement-no");
        m_root->AddChild(m_agreementConfirmation);
    }
    m_agreementConfirmation->Show();
}

bool GameScene::OnAgreementAnswer(Duv::Component* sender, Vesk::GestureEvent* event)
{
    // A reference of its own keeps the dialog, and with it the button that sent the tap, alive
    // past the Reset below.
    Vesk::RefPtr<GameConfirmDialog> dialog = m_agreementConfirmation;
    if (!dialog || !dialog->IsShown() || !sender || !event || !event->IsKindOf(Vesk::kTapGestureEvent)) return false;
    const bool yes = sender == dialog->GetConfirmButton();
    // The sender is compared with the two buttons themselves; a tap from anywhere else is reported
    // as not handled and leaves the question open.
    if (!yes && sender != dialog->GetCancelButton()) return false;
    PlaySound("BUTTON_GENERIC");
    dialog->Hide(true);
    // Forgotten before the turn is submitted and the table refreshed, so RefreshHud no longer
    // finds a dialog that has been answered.
    m_agreementConfirmation.Reset();
    Player* local = m_session->GetLocalGamePlayer();
    // A no merely closes the question. The refresh below follows both answers.
    if (yes && local) SubmitEndTurn(local);
    m_session->RefreshTable();
    return true;
}

bool GameScene::ShowTovarikEndTurnWarnings(Player* player, int option)
{
    // The same option goes to the presenter here and into the event below, so the warnings and the
    // move speak of one choice.
    if (!player || !m_dialogPresenter->ShowEndTurnWarnings(player, m_session->GetRulesVersion(), option)) return false;
    if (ConfirmEndTurnDialog* warnings = m_dialogPresenter->GetEndTurnDialog())
        warnings->SetOnEndTurn([this, option](Player* ending) {
            if (!ending) return;
            // The button goes before the event is submitted, so it does not invite a second tap
            // while the first is being handled; RefreshControlButtons decides afresh whether it
            // returns.
            if (m_controlArea) m_controlArea->SetButtonShown(InGameControlArea::EndTurn, false);
            m_session->SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent>(new EventEndTurnWithTovarik(ending, option)), ending,
                                         EndsTurnWithoutDiscard());
        });
    return true;
}

// --- overlays ---------------------------------------------------------------------------------------

void GameScene::InstallDialogHooks()
{
    // The hooks capture this scene by address, so the presenter may call them only while the scene
    // lives.
    DialogPresenter::TableHooks hooks;
    hooks.questionReminderCentre = [this](Duv::Vec2f& centre) { return FindQuestionReminderCentre(centre); };
    hooks.closeOtherPanels = [this](bool keepZoom, Dialog* spare) { CloseOverlays(keepZoom, spare); };
    hooks.tooltip = [this](const char* key) { return m_host->GetTooltip(key); };
    hooks.submitRankScore = [this](int64_t value) { m_host->SubmitRankScore(value); };
    hooks.militaryHandFace = [this](Player* owner, const MilitaryCardDefinition* card) {
        return FindMilitaryHandFace(owner, card);
    };
    hooks.tokenBanksCentre = [this](const Player* player, Duv::Vec2f& centre) {
        TokenBanks* banks = GetViewBanks(player);
        // Banks that are not attached have no place on the table, so the hook returns false and
        // leaves the caller's centre untouched.
        if (!banks || !banks->GetParent()) return false;
        // The middle is given in the banks' own units and then converted: banks of 200 by 60 give
        // the local point 100, 30.
        centre = banks->LocalToWorld(banks->GetWidth() / 2, banks->GetHeight() / 2);
        return true;
    };
    m_dialogPresenter->SetTableHooks(std::move(hooks));
}

// Closes what lies over the table except the given panel, and returns whether anything was closed.
// A panel that is opening passes itself as the exception.
bool GameScene::CloseOverlays(bool keepZoom, const Duv::Component* except)
{
    // The table menu closes whatever the exception or the zoom flag says.
    bool closed = CloseTableMenu();
    if (!keepZoom && m_zoomOpen && except != m_zoomArea.Get()) {
        CloseZoomArea();
        closed = true;
    }
    if (m_detailCard && except != m_cardDetail.Get()) {
        ShowCardDetail(nullptr);
        closed = true;
    }
    if (m_overviewExpanded && except != m_playersOverview.Get()) {
        // The toggle can only close here, since the overview is known to be expanded. It calls
        // back into this method only when it opens, so the two do not go round in circles.
        TogglePlayersOverview();
        closed = true;
    }
    TokenBanksDetailDialog* banks = m_dialogPresenter->GetTokenBanksDetail();
    if (banks && banks->IsShown() && except != banks) {
        banks->Hide(false);
        closed = true;
    }
    BasicInfoDialog* help = m_dialogPresenter->GetTacticsHelp();
    if (help && help->IsShown() && except != help) {
        help->Hide(false);
        closed = true;
    }
    if (m_ratingDetail && except != m_ratingDetail.Get()) {
        CloseRatingDetail();
        closed = true;
    }
    return closed;
}

// --- the pause menu ----------------------------------------------------------------------------------

void GameScene::AttachPauseScene()
{
    Vesk::BaseGame* game = Vesk::GetGame();
    // A pause scene already held is kept, so a second call pushes nothing.
    if (!game || m_pauseScene) return;
    m_pauseScene = new PauseScene(*this, m_host->GetPauseHost());
    game->PushScene(m_pauseScene);
}

// --- the hot-seat hand-over --------------------------------------------------------------------------

void GameScene::AttachHandOverScene()
{
    Vesk::BaseGame* game = Vesk::GetGame();
    if (!game) return;
    if (!m_handOver) m_handOver = new NextPlayerScene();
    // An index at or past the count means the cover is not on the stack: with two scenes the valid
    // ones are 0 and 1. This keeps it from being pushed twice.
    if (game->GetSceneIndex(m_handOver) >= game->GetSceneCount()) game->PushScene(m_handOver);
}

void GameScene::ShowHandOver(Player* player, bool loading, const Vesk::String& caption)
{
    if (!player || !Vesk::GetGame()) return;
    if (!m_handOver) m_handOver = new NextPlayerScene();
    // The cover pushes itself over the table when it is not there yet.
    m_handOver->Present(player, loading, caption);
}

void GameScene::HandOverTo(Player* player) { ShowHandOver(player, false, Vesk::String("")); }

}  // namespace Zov
