#pragma once
// Shows one information dialog over the suspended state and waits until it
// is closed (by the user through the view, at once while replaying, or after
// 5000 ms when every player is a computer player), then pops itself.
#include "game/session/session/InfoDialog.h"
#include "game/session/states/BaseState.h"

namespace Zov {

extern const char kShowInfoDialogStateTypeName[];

class GameSession::ShowInfoDialogState : public GameSession::BaseState {
public:
    static constexpr float kPollMs = 100.0f;
    static constexpr float kComputerPlayersMs = 5000.0f;

    ShowInfoDialogState(GameSession* session, InfoDialog* dialog);
    ~ShowInfoDialogState() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kShowInfoDialogStateTypeName; }
    void OnEnter() override;
    void Step(float dt) override;
    bool IsInputEnabled() override { return true; }

    InfoDialog* GetDialog() const { return m_dialog.Get(); }
    bool IsDone() const { return m_done || (m_dialog && m_dialog->IsClosed()); }
    void MarkDone() { m_done = true; }

private:
    void HideDialog();

    bool m_done = false;
    InfoDialogRef m_dialog;
};

}  // namespace Zov
