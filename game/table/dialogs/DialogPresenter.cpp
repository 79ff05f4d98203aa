/*
 * Turns the session's dialog models and questions into dialogs on the scene's root, and hides and
 * forgets them again on request. The constructor installs the presenter as the DialogHost, so the
 * dialogs it shows call back into it for their queue, the tutorial, the settings and table
 * refreshes. Many of the showing and hiding methods raise one shared flag that makes RefreshTable
 * do nothing until they return. Gestures go to an open confirmation first and then to the queue of
 * dialogs, after which information dialogs whose model is closed are forgotten.
 */
#include "game/table/dialogs/DialogPresenter.h"

#include <algorithm>

#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/Button.h"
#include "game/session/session/GameServices.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/InfoDialog.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/session/EndOfGameDialog.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/ColonisationDialogs.h"
#include "game/table/dialogs/AggressionResultDialogs.h"
#include "game/table/dialogs/ChallengeResultDialog.h"
#include "game/table/dialogs/ChooseOpponentDialog.h"
#include "game/table/dialogs/ChoosePactPartnerDialog.h"
#include "game/table/dialogs/ColonisationAuctionDialog.h"
#include "game/table/dialogs/ColonisationResultDialog.h"
#include "game/table/dialogs/ColonisationSacrificeUnitsDialog.h"
#include "game/session/events/BaseGameEvent.h"
#include "game/table/dialogs/ConfirmEndTurnDialog.h"
#include "game/table/dialogs/EndOfAgeDialog.h"
#include "game/table/dialogs/HimejiCastleSacrificeDialog.h"
#include "game/table/dialogs/EndOfGameView.h"
#include "game/table/dialogs/EventChoiceDialog.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/dialogs/PactNegotiationArea.h"
#include "game/table/dialogs/PactResultDialogs.h"
#include "game/table/dialogs/PlayerAnnouncementDialog.h"
#include "game/table/dialogs/ScoringDialog.h"
#include "game/table/dialogs/PlayDefenseCardsDialog.h"
#include "game/table/dialogs/TokenBanksDetailDialog.h"
#include "game/table/dialogs/WarTechnologyDialogs.h"
#include "game/rules/image/UnresolvedAction.h"

namespace Zov {

namespace {

// What the session asks of the presenter it refreshes the table after
// itself: a dialog hidden or shown on its request does not refresh the table
// again from the middle of that change (the state would show its dialog
// again while the presenter still forgets the old one).
class QuietRefresh {
public:
    // Keeps the flag's earlier value so that scopes can nest: ShowQuestionDialog calls
    // CloseQuestionDialog, and the inner scope must put back true, not false, or refreshes would
    // run again halfway through the outer change.
    explicit QuietRefresh(bool& refreshing) : m_flag(refreshing), m_was(refreshing) { m_flag = true; }
    ~QuietRefresh() { m_flag = m_was; }

private:
    bool& m_flag;
    bool m_was;
};

// The default width and height stand in when an information model gives a size of zero or less.
constexpr float kDefaultWidth = 1400;
constexpr char kFirstWarningsAchievement[] = "first_warnings";
constexpr float kDefaultHeight = 800;

}  // namespace

DialogPresenter::DialogPresenter() { SetDialogHost(this); }

DialogPresenter::~DialogPresenter()
{
    m_open.clear();
    // The host is reset only while it is still this presenter; one installed later by someone else
    // stays in place.
    if (&GetDialogHost() == this) SetDialogHost(nullptr);
}

Duv::Scene* DialogPresenter::CurrentScene()
{
    // A scene may answer to the framework scene's type name without being one.
    return dynamic_cast<Duv::Scene*>(Duv::GetCurrentScene());
}

Duv::Area* DialogPresenter::Root() const
{
    // A root set on the presenter wins over the current scene's. The result can be null, so
    // callers test it before adding a child.
    if (m_root) return m_root;
    Vesk::BaseScene* shown = Duv::GetCurrentScene();
    return shown && shown->IsKindOf(Duv::kSceneTypeName) ? static_cast<Duv::Scene*>(shown)->GetRoot() : nullptr;
}

void DialogPresenter::RefreshTable()
{
    // The flag stops recursion as well: a refresh may show or hide dialogs that ask for a refresh
    // themselves. Such a request is dropped, not kept for later.
    if (!m_session || m_refreshing) return;
    m_refreshing = true;
    m_session->RefreshTable();
    m_refreshing = false;
}

void DialogPresenter::UpdateMusic()
{
    if (m_session) m_session->UpdateMusic();
}

void DialogPresenter::SubmitRankScore(int64_t value)
{
    // An installed hook replaces the social services entirely. With neither a hook nor a running
    // game the score is dropped.
    if (m_hooks.submitRankScore) m_hooks.submitRankScore(value);
    else if (Duv::Game* game = Duv::Game::Get())
        game->GetSocialServices().SubmitScore(RankLeaderboardName(game->GetConfig()), value);
}

void DialogPresenter::SwitchToPlayer(Player* player)
{
    // Nothing happens for the player already in view, so a repeated request does not switch the
    // board again.
    if (m_session && player && m_session->GetViewedPlayer() != player) m_session->GetPresenter().SwitchToPlayer(player, false);
}

int DialogPresenter::GetUserSetting(const char* key, int defaultValue) const
{
    return m_session ? m_session->GetPresenter().GetUserSetting(key, defaultValue) : defaultValue;
}

// Dialogs are kept by the address of their model and built on the first call; a later call for the
// same model only shows the existing dialog, without reading changed text or numbers. Each kind is
// chosen together with tests for the data it needs, so a model with too little of it passes on
// down the chain and can end as the plain text dialog.
void DialogPresenter::ShowInfoDialog(InfoDialog& model)
{
    QuietRefresh quiet(m_refreshing);
    Vesk::RefPtr<Dialog>& dialog = m_infoDialogs[&model];
    if (!dialog) {
        Vesk::String text = model.text;
        // Joins the lines with breaks but never starts with one: text "A" with lines "B" and "C"
        // gives "A<br/>B<br/>C", while an empty text gives "B<br/>C".
        for (const Vesk::String& line : model.lines) text += (text.IsEmpty() ? "" : "<br/>") + line;
        Player* concerned = model.players.empty() ? nullptr : model.players[0];
        if ((model.kind == InfoDialog::PlayerResigned || model.kind == InfoDialog::Dictator) && concerned) {
            if (model.kind == InfoDialog::PlayerResigned)
                dialog = new PlayerResignedDialog(concerned, text.CStr());
            else
                dialog = new TheDictatorDialog(concerned, text.CStr());
        } else if (model.kind == InfoDialog::AggressionResult && model.players.size() >= 2) {
            // Made before the attacker's choice: his strength first; made
            // from his answer: the food, resources, science and culture taken.
            const bool fromAnswer = model.numbers.size() >= 4;
            // A missing number counts as 0. With the numbers {7} the dialog gets strength 7 and
            // two zeros; with {2, 3, 1, 0} it gets -1 for the strength, then 3 and 2.
            const auto number = [&](size_t i) { return i < model.numbers.size() ? model.numbers[i] : 0; };
            dialog = new AggressionResultDialog(
                model.militaryCards.empty() ? nullptr : model.militaryCards[0], model.players[0], model.players[1],
                fromAnswer ? -1 : number(0), model.flag, fromAnswer ? number(1) : 0, fromAnswer ? number(0) : 0,
                model.civilCards, model.militaryCards.size() >= 2 ? model.militaryCards[1] : nullptr);
        } else if (model.kind == InfoDialog::AggressionDefendedResult && model.players.size() >= 2) {
            // The aggression's card, then the cards the defender played.
            std::vector<const MilitaryCardDefinition*> played;
            // The first card is the aggression itself and is skipped. The size test also keeps
            // begin() + 1 from being formed on an empty list.
            if (model.militaryCards.size() > 1) played.assign(model.militaryCards.begin() + 1, model.militaryCards.end());
            // Here a missing number becomes -1 rather than 0, which keeps it apart from a real
            // zero.
            const auto number = [&](size_t i) { return i < model.numbers.size() ? model.numbers[i] : -1; };
            dialog = new AggressionDefendedResultDialog(
                model.militaryCards.empty() ? nullptr : model.militaryCards[0], model.players[0], model.players[1],
                number(0), number(1), played, model.civilCards.empty() ? nullptr : model.civilCards[0]);
        } else if ((model.kind == InfoDialog::WarDeclared || model.kind == InfoDialog::WarResult) &&
                   model.players.size() >= 2 && !model.militaryCards.empty()) {
            if (model.kind == InfoDialog::WarResult && model.numbers.size() >= 2)
                dialog = new WarResultDialog(model.militaryCards[0], model.players[0], model.players[1],
                                             model.numbers[0], model.numbers[1]);
            else
                dialog = new BaseWarDialog(model.militaryCards[0], model.players[0], model.players[1],
                                           GameStringsText("dt_war_declared").CStr());
        } else if (model.kind == InfoDialog::WarOverTechnologyResult && model.players.size() >= 2 &&
                   !model.militaryCards.empty() && model.numbers.size() >= 8 && model.civilCards.size() >= 8) {
            // Both lists are laid out in fours. Numbers 0 to 3 say whether the card of that kind
            // was taken, and numbers 4 to 7 go to the dialog as they are. Civil cards 0 to 3 are
            // the ones that could be taken, 4 to 7 the winner's own. For kind 1 that means
            // numbers[1], civilCards[1] and civilCards[5].
            WarOverTechnologyResultDialog::Choice choice;
            for (size_t kind = 0; kind < 4; ++kind) {
                if (model.numbers[kind]) choice.taken[kind] = model.civilCards[kind];
                choice.winnerHad[kind] = model.civilCards[4 + kind];
            }
            dialog = new WarOverTechnologyResultDialog(model.militaryCards[0], model.players[0], model.players[1],
                                                       model.numbers[4], model.numbers[5], model.numbers[6],
                                                       model.numbers[7], choice);
        } else if (model.kind == InfoDialog::PactResult && model.players.size() >= 2) {
            // The third player is optional and passed as null when absent. The title and text come
            // straight from the model, without the joined lines.
            dialog = new PactResultDialog(model.militaryCards.empty() ? nullptr : model.militaryCards[0],
                                          model.players[0], model.players[1],
                                          model.players.size() >= 3 ? model.players[2] : nullptr, model.title.CStr(),
                                          model.text.CStr(), model.flag);
        } else if (model.kind == InfoDialog::PactCancelled && model.players.size() >= 2) {
            dialog = new CancelPactDialog(model.militaryCards.empty() ? nullptr : model.militaryCards[0],
                                          model.players[0], model.players[1]);
        } else if (model.kind == InfoDialog::Scoring) {
            // Rows, never the model's text lines: those hold players' names.
            ScoringDialog::Scores scores;
            // Players and numbers are paired by index and the shorter list ends the table: three
            // players with two numbers give two rows.
            for (size_t i = 0; i < model.players.size() && i < model.numbers.size(); ++i)
                scores.emplace_back(model.players[i], model.numbers[i]);
            dialog = new ScoringDialog(model.civilCards.empty() ? nullptr : model.civilCards[0],
                                       model.militaryCards.empty() ? nullptr : model.militaryCards[0], scores, true);
        } else if (model.kind == InfoDialog::ColonisationResult) {
            // The state lists the units, then the bonus cards.
            std::vector<Vesk::String> units, cards;
            // The list carries no marker between its two parts, so the lookup sorts them: an id
            // known as a military card is a bonus card, any other id counts as a unit.
            for (const Vesk::String& id : model.lines) (FindMilitaryCardById(id) ? cards : units).push_back(id);
            dialog = new ColonisationResultDialog(units, cards, concerned,
                                                  model.militaryCards.empty() ? nullptr : model.militaryCards[0],
                                                  model.numbers.empty() ? 0 : model.numbers[0], model.text);
        } else if (auto* auction = dynamic_cast<ColonisationDialog*>(&model)) {
            // The auction's own dialog turns into its result.
            Vesk::RefPtr<ColonisationAuctionDialog> result(new ColonisationAuctionDialog(CurrentScene(), *auction));
            // Switched to its result before it is shown below, so the bidding view does not appear
            // first.
            result->ShowResult(auction->winner);
            dialog = result.Get();
        } else if (model.kind == InfoDialog::EndOfAge) {
            dialog = new EndOfAgeDialog(model.numbers.empty() ? 0 : model.numbers[0], text.CStr(), m_language.CStr());
        } else if (IsChallengeResultModel(model)) {
            Vesk::RefPtr<BasicInfoDialog> result(new BasicInfoDialog("", model.width, model.height));
            // Numbers 0 to 3 are read without a size test, so this branch relies on
            // IsChallengeResultModel to accept only models that have them.
            FillChallengeResultDialog(*result, model.title, model.numbers[1], model.numbers[2], model.numbers[3],
                                      model.numbers[0], concerned);
            result->SetDimmer(5, 0.75f);
            dialog = result.Get();
        } else {
            // Width and height fall back separately: a model with width 0 and height 600 gives a
            // dialog of 1400 by 600.
            dialog = new BasicInfoDialog(model.title.CStr(), model.width > 0 ? model.width : kDefaultWidth,
                                         model.height > 0 ? model.height : kDefaultHeight);
            dialog->SetText(text.CStr());
        }
        // Links the dialog to the model its OK will close. The dialog does not own the model, so
        // HideInfoDialog has to clear this link again.
        dialog->SetWaitingModel(&model);
        // One model can be marked to leave the zoomed card open; the dialogs of all others close
        // it when shown.
        dialog->SetClosesZoomView(&model != m_keepZoom);
        if (Duv::Area* root = Root()) root->AddChild(dialog);
    }
    // Runs for an existing dialog too, so one that was minimised comes back.
    dialog->Show();
}

void DialogPresenter::HideInfoDialog(InfoDialog& model)
{
    QuietRefresh quiet(m_refreshing);
    auto it = m_infoDialogs.find(&model);
    if (it == m_infoDialogs.end()) return;
    // This reference keeps the dialog alive after its entry is erased. The entry goes first so
    // that anything set off by the hiding no longer finds it.
    Vesk::RefPtr<Dialog> dialog = it->second;
    m_infoDialogs.erase(it);
    // Cleared before hiding, as the model may be gone while the dialog is still shrinking away.
    dialog->SetWaitingModel(nullptr);
    if (dialog->IsShown()) dialog->Hide(true);
}

Dialog* DialogPresenter::FindInfoDialog(const InfoDialog& model) const
{
    auto it = m_infoDialogs.find(&model);
    return it == m_infoDialogs.end() ? nullptr : it->second.Get();
}

void DialogPresenter::ShowEndOfGameDialog(EndOfGameDialog& model, const std::vector<Player*>& players,
                                          const std::vector<Player*>& resigned)
{
    // The view is made once, and the two player lists are read only then; later calls just refresh
    // it from the model.
    if (!m_endOfGame) {
        m_endOfGame = new EndOfGameView(players, resigned);
        if (Duv::Area* root = Root()) root->AddChild(m_endOfGame);
        m_endOfGame->Show();
    }
    m_endOfGame->Refresh(model);
}

// There is at most one end-of-game view, so the model is not needed to find it.
void DialogPresenter::HideEndOfGameDialog(EndOfGameDialog&)
{
    QuietRefresh quiet(m_refreshing);
    if (!m_endOfGame) return;
    m_endOfGame->Hide(true);
    m_endOfGame.Reset();
}

// Shows the dialog for a question to a player and returns whether one was made. Only one question
// is open at a time.
bool DialogPresenter::ShowQuestionDialog(QuestionDialog kind, Player* asked, UnresolvedAction* question)
{
    QuietRefresh quiet(m_refreshing);
    if (!asked) return false;
    // Closed before the kind is looked at, so a kind without a dialog returns false and leaves no
    // question open. A null player returns earlier and leaves the old question alone.
    CloseQuestionDialog();
    if (kind == QuestionDialog::Choice) {
        m_question = new EventChoiceDialog(question, asked);
    } else if (kind == QuestionDialog::Defence) {
        m_question = new PlayDefenseCardsDialog(question, CurrentScene());
    } else if (kind == QuestionDialog::HimejiDefence) {
        m_question = new HimejiCastleSacrificeDialog(CurrentScene(), question);
    } else {
        return false;
    }
    if (Duv::Area* root = Root()) root->AddChild(m_question);
    m_question->Show();
    return true;
}

bool DialogPresenter::ShowWarDecision(Player* deciding, UnresolvedAction* war, bool himejiSacrifice,
                                      bool decidingIsAttacker)
{
    QuietRefresh quiet(m_refreshing);
    // The war's card is needed by the sacrifice dialog below, so a war without one is refused
    // before anything is built.
    if (!deciding || !war || !war->card) return false;
    Vesk::RefPtr<Dialog> made;
    if (himejiSacrifice) {
        made = new HimejiCastleSacrificeDialog(CurrentScene(), war->owner, war->target, decidingIsAttacker, war->card,
                                               -1);
    } else {
        Vesk::RefPtr<WarOverTechnologyDialog> choice(new WarOverTechnologyDialog(war));
        // The state only waits on the war's winner.
        if (choice->GetWinner() != deciding) return false;
        made = choice.Get();
    }
    // Only now is the old question closed: a refused request, such as one where another player won
    // the war, leaves it on the table.
    CloseQuestionDialog();
    m_question = made;
    if (Duv::Area* root = Root()) root->AddChild(m_question);
    m_question->Show();
    return true;
}

void DialogPresenter::CloseQuestionDialog()
{
    QuietRefresh quiet(m_refreshing);
    // A question the player already minimised is not hidden a second time, only forgotten.
    if (m_question && m_question->IsShown()) m_question->Hide(true);
    m_question.Reset();
}

// Shows the dialog of a session state that waits for a choice, and returns false when the model
// has none. Except for a sacrifice shown again, each call builds a new dialog in place of the old
// one.
bool DialogPresenter::ShowStateDialog(InfoDialog& model, const std::vector<Player*>& players)
{
    QuietRefresh quiet(m_refreshing);
    // Every state dialog has its card; all but the auction's a player.
    auto* auction = dynamic_cast<ColonisationDialog*>(&model);
    if (model.militaryCards.empty() || (model.players.empty() && !auction)) return false;
    // Shown again (the state's refresh): the same dialog keeps its trial.
    if (m_stateDialog && m_stateModel.Get() == &model && model.kind == InfoDialog::ColonisationSacrifice) {
        if (!m_stateDialog->IsShown()) m_stateDialog->Show();
        return true;
    }
    // Built into a local first, so a model without a dialog returns false while the previous state
    // dialog stays as it was.
    Vesk::RefPtr<Dialog> made;
    if (model.kind == InfoDialog::ChooseOpponent)
        made = new ChooseOpponentDialog(model.militaryCards[0], model.players[0], players);
    else if (model.kind == InfoDialog::ChoosePactPartner)
        made = new ChoosePactPartnerDialog(model.militaryCards[0], model.players[0], players,
                                           m_hooks.militaryHandFace
                                               ? m_hooks.militaryHandFace(model.players[0], model.militaryCards[0])
                                               : nullptr);
    else if (model.kind == InfoDialog::PactNegotiation && model.players.size() >= 2)
        made = new PactNegotiationArea(model.militaryCards[0], model.players[0], model.players[1], model.flag,
                                       m_hooks.militaryHandFace
                                           ? m_hooks.militaryHandFace(model.players[0], model.militaryCards[0])
                                           : nullptr);
    else if (auction)
        made = new ColonisationAuctionDialog(CurrentScene(), *auction);
    else if (auto* colonists = dynamic_cast<ColonisationSacrificeDialog*>(&model))
        made = new ColonisationSacrificeUnitsDialog(CurrentScene(), colonists->GetWinner(), colonists->amount,
                                                    colonists->GetTerritory(), colonists);
    else
        return false;
    if (m_stateDialog && m_stateDialog->IsShown()) m_stateDialog->Hide(true);
    m_stateDialog = made;
    // The model is held by reference count along with its dialog, so its address cannot be reused
    // by another model while it is compared in later calls.
    m_stateModel = &model;
    if (Duv::Area* root = Root()) root->AddChild(m_stateDialog);
    m_stateDialog->Show();
    return true;
}

void DialogPresenter::RefreshStateDialog(InfoDialog& model)
{
    // A refresh for a model that is no longer the shown one is ignored. Of the state dialogs only
    // the auction is updated in place.
    if (m_stateModel.Get() != &model || !m_stateDialog) return;
    if (auto* auction = dynamic_cast<ColonisationAuctionDialog*>(m_stateDialog.Get())) auction->Refresh();
}

void DialogPresenter::HideStateDialog(InfoDialog& model)
{
    QuietRefresh quiet(m_refreshing);
    if (m_stateModel.Get() != &model || !m_stateDialog) return;
    // Forgotten before it hides: whatever the hiding sets off finds none.
    const Vesk::RefPtr<Dialog> dialog = m_stateDialog;
    // The model is held as well, since the member may be its last reference and the caller's
    // reference would then dangle after the reset.
    const Vesk::RefPtr<InfoDialog> held = m_stateModel;
    m_stateDialog.Reset();
    m_stateModel.Reset();
    if (dialog->IsShown()) dialog->Hide(true);
}

bool DialogPresenter::ShowEndTurnWarnings(Player* player, int rulesVersion, int tovarikOption)
{
    PlayerImage* image = player ? player->GetImage() : nullptr;
    // False means there is nothing to warn about and no dialog was shown.
    if (!image || !image->HasUnusedOptions()) return false;
    if (!m_endTurn) {
        m_endTurn = new ConfirmEndTurnDialog;
        if (Duv::Area* root = Root()) root->AddChild(m_endTurn);
    }
    // The same dialog serves every turn and is filled again from the player's current facts.
    m_endTurn->ShowWarnings(player, ReadEndTurnFacts(*image, rulesVersion, tovarikOption));
    // The summary's count goes to the achievement of the person at this machine.
    const int warnings = m_endTurn->GetWarningCount();
    // Only a positive count is reported, and only for a player the session tracks, so other
    // players' warnings do not count.
    if (warnings > 0 && m_session && m_session->IsTrackedPlayerLive(player, true))
        GetGameServices().ReportAchievementValue(kFirstWarningsAchievement, warnings);
    return true;
}

void DialogPresenter::ToggleTokenBanksDetail(Player* player)
{
    if (!m_banks) {
        m_banks = new TokenBanksDetailDialog;
        if (Duv::Area* root = Root()) root->AddChild(m_banks);
    }
    // Hidden without being removed, so the next toggle can show the same dialog. A null player can
    // close it but not open it.
    if (m_banks->IsShown()) m_banks->Hide(false);
    else if (player) m_banks->ShowFor(player);
}

// Prepares the help dialog invisibly ahead of its first use. Repeated calls change nothing, and
// without a root nothing is made, so a later call can still succeed.
void DialogPresenter::BuildTacticsHelp()
{
    Duv::Area* root = Root();
    if (m_tacticsHelp || !root) return;
    m_tacticsHelp = new BasicInfoDialog("", 1500, 1000);
    m_tacticsHelp->SetName("tacticsHelp");
    m_tacticsHelp->SetText(GameStringsText("dt-tactics-help").CStr());
    m_tacticsHelp->SetClosesZoomView(false);
    m_tacticsHelp->SetVisible(false);
    root->AddChild(m_tacticsHelp);
    m_tacticsHelp->CenterHorizontally();
    m_tacticsHelp->CenterVertically();
}

void DialogPresenter::ShowTacticsHelp(const Vesk::String& title, const Vesk::String& text)
{
    BuildTacticsHelp();
    Duv::Area* root = Root();
    if (!m_tacticsHelp || !root) return;
    // Its OK takes it off the table; the next showing puts it back.
    if (!m_tacticsHelp->GetParent()) root->AddChild(m_tacticsHelp);
    // Title and text are replaced at each call, even while the dialog is open, so one dialog
    // serves different tactics.
    m_tacticsHelp->SetTitle(title.CStr(), true);
    m_tacticsHelp->SetText(text.CStr());
    if (!m_tacticsHelp->IsShown()) m_tacticsHelp->Show();
}

GameConfirmDialog* DialogPresenter::ShowConfirmation(const char* command, const char* titleKey, const char* textKey,
                                                     const char* confirmKey, const char* cancelKey,
                                                     ConfirmAnswer answer)
{
    // A newer confirmation replaces an open one. The old one's answer is overwritten below without
    // being called, so its asker hears neither yes nor no.
    if (m_confirmation) m_confirmation->Hide(true);
    m_confirmation = new GameConfirmDialog(command, titleKey, textKey, confirmKey, cancelKey);
    m_confirmAnswer = std::move(answer);
    if (Duv::Area* root = Root()) root->AddChild(m_confirmation);
    m_confirmation->Show();
    // The presenter keeps the ownership; the pointer holds only until the question is answered or
    // replaced.
    return m_confirmation;
}

// Offers a gesture to the confirmation, then to one dialog of the queue, and returns true when it
// was taken. False leaves it to the table.
bool DialogPresenter::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (m_confirmation && event && event->IsKindOf(Vesk::kTapGestureEvent) &&
        (sender == m_confirmation->GetConfirmButton() || sender == m_confirmation->GetCancelButton())) {
        const bool confirmed = sender == m_confirmation->GetConfirmButton();
        // Dialog and answer are moved out of the members before the answer runs, because the
        // answer may call ShowConfirmation again; resetting afterwards would wipe out the new
        // question. The local reference also keeps the command readable.
        Vesk::RefPtr<GameConfirmDialog> dialog = m_confirmation;
        ConfirmAnswer answer = std::move(m_confirmAnswer);
        m_confirmation.Reset();
        dialog->Hide(true);
        if (answer) answer(dialog->GetCommand(), confirmed);
        return true;
    }
    // The question must be answered: whatever else of it is tapped is its own.
    if (m_confirmation && m_confirmation->IsShown() && event && event->IsKindOf(Vesk::kTapGestureEvent))
        for (const Duv::Component* c = sender; c; c = c->GetParent())
            if (c == m_confirmation.Get()) return true;
    // Held by reference because handling the gesture may take the dialog out of the queue.
    Vesk::RefPtr<Dialog> last = GetLastQueuedDialog();
    if (!last) return false;
    // A gesture on a part of another shown dialog of the queue is that
    // dialog's: an information dialog is drawn over the others, so it can
    // cover a newer question (the last turn's notice over a leader's choice),
    // and its OK must still close it.
    for (const Vesk::RefPtr<Dialog>& queued : m_queue) {
        if (queued == last || !queued->IsShown()) continue;
        // Walks up from the touched component, so a gesture on a nested part, such as a caption
        // within a button, still finds its dialog.
        for (const Duv::Component* c = sender; c; c = c->GetParent())
            if (c == queued.Get()) last = queued;
    }
    // Information dialogs closed by OK leave the presenter's list too.
    const bool handled = last->OnGesture(sender, event);
    for (auto it = m_infoDialogs.begin(); it != m_infoDialogs.end();) {
        // All three conditions matter: a dialog that is merely minimised has an open model and
        // keeps its entry, so the session can show it again.
        if (it->second == last && !last->IsShown() && it->first->IsClosed()) it = m_infoDialogs.erase(it);
        else ++it;
    }
    return handled;
}

bool DialogPresenter::SendTutorialTrigger(TutorialAction action, const TutorialSubject& subject)
{
    // Without a session nothing is refused, so dialogs act freely.
    return m_session && m_session->SendTutorialTrigger(action, subject);
}

void DialogPresenter::RaiseTutorialTrigger(TutorialTrigger trigger)
{
    if (m_session) m_session->RaiseTutorialTrigger(trigger);
}

bool DialogPresenter::IsTutorialRunning() const { return m_session && m_session->GetTutorial(); }

bool DialogPresenter::IsTutorialWaitingForTap() const
{
    SessionTutorial* tutorial = m_session ? m_session->GetTutorial() : nullptr;
    return tutorial && tutorial->IsWaitingForTap();
}

void DialogPresenter::ContinueTutorialAfterTap()
{
    // The temporary reference keeps the tutorial alive through OnTap, even if the tap makes the
    // session let go of it.
    if (SessionTutorial* tutorial = m_session ? m_session->GetTutorial() : nullptr)
        Vesk::RefPtr<SessionTutorial>(tutorial)->OnTap();
}

void DialogPresenter::AddOpenDialog(Dialog* dialog)
{
    // A dialog enters once and keeps its place when added again; that order decides which one
    // HideNewestOpenDialog takes.
    if (dialog && std::find(m_open.begin(), m_open.end(), dialog) == m_open.end()) m_open.push_back(dialog);
}

void DialogPresenter::RemoveOpenDialog(Dialog* dialog)
{
    m_open.erase(std::remove(m_open.begin(), m_open.end(), dialog), m_open.end());
}

// Closes the most recently added dialog still shown. True means the request was used up, which
// includes the tutorial refusing it; false means no shown dialog was found.
bool DialogPresenter::HideNewestOpenDialog()
{
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        Vesk::RefPtr<Dialog> dialog(*it);
        if (!dialog->IsShown()) continue;
        // The tutorial may hold a dialog open, as it may its minimise button.
        if (SendTutorialTrigger(TutorialAction::CloseDialog, {})) return true;
        // The return follows at once because hiding can call RemoveOpenDialog, which changes the
        // list and would invalidate the iterator.
        dialog->Hide(false);
        return true;
    }
    return false;
}

bool DialogPresenter::GetReminderCentre(const Dialog* dialog, Duv::Vec2f& centre) const
{
    // Only the dialog the table has open for a question stands for its reminder.
    const bool asking = dialog && (dialog == m_question.Get() || dialog == m_stateDialog.Get());
    // For any other dialog, or without the hook, the result is false and the centre is left
    // untouched.
    return asking && m_hooks.questionReminderCentre && m_hooks.questionReminderCentre(centre);
}

bool DialogPresenter::GetTokenBanksCentre(const Player* player, Duv::Vec2f& centre) const
{
    return m_hooks.tokenBanksCentre && m_hooks.tokenBanksCentre(player, centre);
}

void DialogPresenter::CloseOtherPanels(bool keepZoom, Dialog* spare)
{
    if (m_hooks.closeOtherPanels) m_hooks.closeOtherPanels(keepZoom, spare);
}

Vesk::String DialogPresenter::GetTooltip(const char* key) const
{
    // Without a hook the key itself serves as the text, as with the NullDialogHost.
    return m_hooks.tooltip ? m_hooks.tooltip(key) : Vesk::String(key);
}

void DialogPresenter::AddQueuedDialog(Dialog* dialog)
{
    // New dialogs go to the end, which is where OnGesture looks first. Adding one that is already
    // queued does not move it there.
    if (std::find(m_queue.begin(), m_queue.end(), dialog) == m_queue.end()) m_queue.emplace_back(dialog);
}

void DialogPresenter::RemoveQueuedDialog(Dialog* dialog)
{
    // Removing a dialog that is not queued does nothing, so callers need not check.
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), dialog), m_queue.end());
}

}  // namespace Zov
