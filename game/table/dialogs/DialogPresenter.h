#pragma once
// The table's side of the dialogs: one entry per presenter operation of the
// session that shows a dialog, the table's queue of shown dialogs (its last
// one takes the table's gestures first) and the confirmation the table asks
// itself. The table scene owns one, forwards the presenter's dialog
// operations and offers every gesture to OnGesture first.
#include <functional>
#include <map>
#include <vector>

#include "game/session/session/SessionPresenter.h"
#include "game/table/dialogs/Dialog.h"

namespace Zov {

class BasicInfoDialog;
class ConfirmEndTurnDialog;
class EndOfGameDialog;
class EndOfGameView;
class EventChoiceDialog;
class GameSession;
class GameConfirmDialog;
class MilitaryCard;
class MilitaryCardDefinition;
class InfoDialog;
class Player;
class TokenBanksDetailDialog;

class DialogPresenter : public DialogHost {
public:
    // The confirmation's answer: its command word and whether it was confirmed.
    using ConfirmAnswer = std::function<void(const Vesk::String& command, bool confirmed)>;

    // Becomes the dialogs' host while it lives.
    DialogPresenter();
    ~DialogPresenter() override;

    // Where the dialogs go: the table scene's root (by default the root of
    // the framework scene now shown).
    void SetRoot(Duv::Area* root) { m_root = root; }
    // The session whose tutorial the dialogs ask and whose table they
    // refresh (not owned; none: no tutorial, no refresh).
    void SetSession(GameSession* session) { m_session = session; }
    // The game's language code (the end of an age shows its word picture).
    void SetLanguage(const Vesk::String& code) { m_language = code; }

    // What the dialogs ask of the table beneath them; the table scene
    // installs its answers (without them: the middle of the screen, nothing
    // closed, the keys as their texts).
    struct TableHooks {
        // The world centre of the shown player's reminder of the current question.
        std::function<bool(Duv::Vec2f& centre)> questionReminderCentre;
        // The zoom (unless kept), the card detail and the other overlays close.
        std::function<void(bool keepZoom, Dialog* spare)> closeOtherPanels;
        // The "tooltips" table's text of a key.
        std::function<Vesk::String(const char* key)> tooltip;
        // The game object's rank leaderboard.
        std::function<void(int64_t value)> submitRankScore;
        // The face of that military card in the owner's hand (null: none shown).
        std::function<MilitaryCard*(Player* owner, const MilitaryCardDefinition* card)> militaryHandFace;
        // The world centre of the table's token banks of the player.
        std::function<bool(const Player* player, Duv::Vec2f& centre)> tokenBanksCentre;
    };
    void SetTableHooks(TableHooks hooks) { m_hooks = std::move(hooks); }

    // The Back key: the newest shown dialog that Back may close is hidden
    // (it stays, as minimised); false when there is none.
    bool HideNewestOpenDialog();
    const std::vector<Dialog*>& GetOpenDialogs() const { return m_open; }

    // SessionPresenter::ShowInfoDialog and HideInfoDialog: the information
    // dialog of the model, whose OK closes the model (the session waits on it).
    void ShowInfoDialog(InfoDialog& model);
    // The model's dialog will open over the zoom, which stays open under it
    // (the zoom's own help).
    void KeepZoomUnder(const InfoDialog& model) { m_keepZoom = &model; }
    void HideInfoDialog(InfoDialog& model);
    Dialog* FindInfoDialog(const InfoDialog& model) const;

    // SessionPresenter::ShowEndOfGameDialog and HideEndOfGameDialog: the
    // final results, made on the first showing for the game's players and
    // brought up to date with the model on every later one.
    void ShowEndOfGameDialog(EndOfGameDialog& model, const std::vector<Player*>& players,
                             const std::vector<Player*>& resigned);
    void HideEndOfGameDialog(EndOfGameDialog& model);
    EndOfGameView* GetEndOfGameView() const { return m_endOfGame; }

    // SessionPresenter::ShowQuestionDialog and CloseQuestionDialog: the
    // choice among a question's answers, or the defence against an
    // aggression (with the castle's sacrifice for its owner).
    bool ShowQuestionDialog(QuestionDialog kind, Player* asked, UnresolvedAction* question);
    void CloseQuestionDialog();
    Dialog* GetQuestionDialog() const { return m_question; }

    // SessionPresenter::ShowWarDecision: the sacrifice under HIMEJI_CASTLE
    // or the winner's choice of the loser's technologies; taken down with
    // the question dialog.
    bool ShowWarDecision(Player* deciding, UnresolvedAction* war, bool himejiSacrifice, bool decidingIsAttacker);

    // SessionPresenter::ShowStateDialog and HideStateDialog: the choice of a
    // target for an aggression or a war, the answer to a pact offer and the
    // colonisation auction, the colonists a won auction sends (the other state dialogs are not here
    // yet: false, nothing shown). The players are the game's in seat order.
    bool ShowStateDialog(InfoDialog& model, const std::vector<Player*>& players);
    void HideStateDialog(InfoDialog& model);
    // SessionPresenter::RefreshStateDialog: the shown dialog follows its model again.
    void RefreshStateDialog(InfoDialog& model);
    Dialog* GetStateDialog() const { return m_stateDialog; }

    // The end-turn button: the warnings when the player's board has any
    // (true), else nothing (false) and the turn ends as usual.
    bool ShowEndTurnWarnings(Player* player, int rulesVersion, int tovarikOption);
    ConfirmEndTurnDialog* GetEndTurnDialog() const { return m_endTurn; }

    // A tap on the shown player's banks: shown when hidden, hidden when shown.
    void ToggleTokenBanksDetail(Player* player);
    TokenBanksDetailDialog* GetTokenBanksDetail() const { return m_banks; }

    // The table's tactics help, made hidden with the table; each showing puts
    // its text in (the zoom stays under it).
    void BuildTacticsHelp();
    void ShowTacticsHelp(const Vesk::String& title, const Vesk::String& text);
    BasicInfoDialog* GetTacticsHelp() const { return m_tacticsHelp; }

    // The table's yes/no question before an action that cannot be undone.
    // The question shown now (null when none is up).
    GameConfirmDialog* GetConfirmation() const { return m_confirmation.Get(); }
    GameConfirmDialog* ShowConfirmation(const char* command, const char* titleKey, const char* textKey,
                                        const char* confirmKey, const char* cancelKey, ConfirmAnswer answer);

    // The last shown dialog takes the gesture first; true ends its handling.
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event);
    Dialog* GetLastQueuedDialog() const { return m_queue.empty() ? nullptr : m_queue.back().Get(); }
    size_t GetQueuedCount() const { return m_queue.size(); }

    // --- DialogHost ---
    void AddQueuedDialog(Dialog* dialog) override;
    void RemoveQueuedDialog(Dialog* dialog) override;
    void AddOpenDialog(Dialog* dialog) override;
    void RemoveOpenDialog(Dialog* dialog) override;
    // The dialog the table has open for the current question grows out of its reminder.
    bool GetReminderCentre(const Dialog* dialog, Duv::Vec2f& centre) const override;
    bool GetTokenBanksCentre(const Player* player, Duv::Vec2f& centre) const override;
    void CloseOtherPanels(bool keepZoom, Dialog* spare) override;
    Vesk::String GetTooltip(const char* key) const override;
    bool SendTutorialTrigger(TutorialAction action, const TutorialSubject& subject) override;
    void RaiseTutorialTrigger(TutorialTrigger trigger) override;
    bool IsTutorialRunning() const override;
    bool IsTutorialWaitingForTap() const override;
    void ContinueTutorialAfterTap() override;
    // A dialog's change shows on the table (the session's refresh; not again
    // from inside that refresh).
    void RefreshTable() override;
    void SwitchToPlayer(Player* player) override;
    void UpdateMusic() override;
    int GetUserSetting(const char* key, int defaultValue) const override;
    void SubmitRankScore(int64_t value) override;

private:
    Duv::Area* Root() const;
    static Duv::Scene* CurrentScene();

    Duv::Area* m_root = nullptr;
    GameSession* m_session = nullptr;
    bool m_refreshing = false;
    Vesk::String m_language{"EN"};
    std::vector<Vesk::RefPtr<Dialog>> m_queue;
    // Not held: a dialog leaves the list when it hides or goes.
    std::vector<Dialog*> m_open;
    TableHooks m_hooks;
    const InfoDialog* m_keepZoom = nullptr;
    std::map<const InfoDialog*, Vesk::RefPtr<Dialog>> m_infoDialogs;
    Vesk::RefPtr<GameConfirmDialog> m_confirmation;
    Vesk::RefPtr<EndOfGameView> m_endOfGame;
    Vesk::RefPtr<Dialog> m_question;
    Vesk::RefPtr<Dialog> m_stateDialog;
    // Held while its dialog is shown: a state may make the model a local of
    // the step that shows it, and a freed model's address could come back
    // as the next one's.
    Vesk::RefPtr<InfoDialog> m_stateModel;
    Vesk::RefPtr<ConfirmEndTurnDialog> m_endTurn;
    Vesk::RefPtr<TokenBanksDetailDialog> m_banks;
    Vesk::RefPtr<BasicInfoDialog> m_tacticsHelp;
    ConfirmAnswer m_confirmAnswer;
};

}  // namespace Zov
