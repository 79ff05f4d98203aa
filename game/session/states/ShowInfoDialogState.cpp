/*
 * Keeps a dialog in front until it is done, then uncovers the state beneath. OnEnter shows the
 * dialog or marks the state done at once, and Step polls IsDone, which joins the state's own flag
 * with the dialog's closed flag.
 */
#include "game/session/states/ShowInfoDialogState.h"

#include "game/session/session/SessionPresenter.h"
#include "game/session/states/StateFlow.h"

namespace Zov {

const char kShowInfoDialogStateTypeName[] = "GameSession::ShowInfoDialogState";

GameSession::ShowInfoDialogState::ShowInfoDialogState(GameSession* session, InfoDialog* dialog)
    : BaseState(session), m_dialog(dialog)
{
}

GameSession::ShowInfoDialogState::~ShowInfoDialogState() = default;

bool GameSession::ShowInfoDialogState::IsKindOf(const char* typeName) const
{
    // Compares addresses, not text, so callers must pass the constant itself.
    return typeName == kShowInfoDialogStateTypeName || BaseState::IsKindOf(typeName);
}

void GameSession::ShowInfoDialogState::OnEnter()
{
    BaseState::OnEnter();
    GameSession& session = GetGameSession();
    if (session.IsReplaying()) {
        m_done = true;
        HideDialog();
    } else if (m_dialog) {
        GetPresenter().ClearHint();
        m_dialog->SetShowing(true);
        GetPresenter().ShowInfoDialog(*m_dialog);
    } else {
        m_done = true;
    }
    if (session.AllPlayersHaveAI()) {
        m_done = true;
        AddDelay(kComputerPlayersMs);
    }
}

void GameSession::ShowInfoDialogState::Step(float dt)
{
    // The delay is requested before the test, which spaces the polls.
    AddDelay(kPollMs);
    if (!IsDone()) return;
    HideDialog();
    Flow::Resume(GetGameSession());
}

void GameSession::ShowInfoDialogState::HideDialog()
{
    // The showing flag makes a second call harmless and skips a dialog that was not shown.
    if (!m_dialog || !m_dialog->IsShowing()) return;
    m_dialog->SetShowing(false);
    GetPresenter().HideInfoDialog(*m_dialog);
}

}  // namespace Zov
