// Pending questions put to the players one by one while the politics and
// actions state awaits a prompt: who answers next, the lobby's view of it,
// the legal answers, and whether they are offered as marks on the table or
// in a dialog. Questions of computer players and remote players are not
// offered here; their answers arrive as events.
#include <algorithm>
#include <cstring>

#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/PoliticsAndActions.h"

namespace Zov {

namespace {

constexpr int kStrengthDiscardLimit = 3;
// The civil actions taken under INTERNATIONAL_AGREEMENT.
constexpr int kAgreementActions = 5;

bool CardIs(const UnresolvedAction* question, const char* id)
{
    return question && question->card && question->card->IdRef() == id;
}

bool CardStartsWith(const UnresolvedAction* question, const char* prefix)
{
    // Compares just the first strlen(prefix) characters, so a whole family of ids matches one
    // prefix.
    return question && question->card && std::strncmp(question->card->IdRef().CStr(), prefix, std::strlen(prefix)) == 0;
}

// The player whose board the question is about.
Player* ConcernedPlayer(const UnresolvedAction* question, Player* asked)
{
    // The order decides: for AggressionLoot the target goes before the question's current player,
    // and the asked player, who may himself be null, is the last resort.
    if (!question) return asked;
    if (question->type == UnresolvedAction::AggressionLoot && question->target) return question->target;
    if (Player* current = question->GetCurrentPlayer()) return current;
    return asked;
}

}  // namespace

void GameSession::PoliticsAndActions::PresentNextQuestion()
{
    GameSession& session = GetGameSession();
    Player* asked = GetDecidingPlayer();
    // Each pass tests one player before moving on, so the deciding player keeps priority. With
    // three players and no open questions the search steps three times and ends where it began,
    // leaving the deciding player unchanged.
    for (int i = 0; asked && i < session.GetPlayerCount(); ++i) {
        if (asked->GetImage() && asked->GetImage()->HasOpenQuestions()) break;
        if (Player* next = session.GetNextPlayer(asked)) asked = next;
    }
    if (asked != GetDecidingPlayer()) SetDecidingPlayer(asked);
    PlayerImage* board = asked ? asked->GetImage() : nullptr;
    UnresolvedAction* question = board ? board->GetFirstUnresolvedAction() : nullptr;
    SetPendingQuestion(question);
    if (!asked) return;

    // Aggression goes before the other test: the lobby gets 5 even when the turn player is asked.
    // Otherwise it gets 6 for a player out of turn and 1 for the turn player, also when nothing is
    // pending.
    int situation = 1;
    if (question && question->type == UnresolvedAction::Aggression)
        situation = 5;
    else if (asked != session.GetTurnPlayer())
        situation = 6;
    session.UpdateLobbySituation(situation, asked);
    session.SetActingPlayer(asked);
    // Old marks go before the early returns below, so they do not outlive their question when the
    // next one uses a dialog or there is none.
    ClearTargetMarks();
    if (!question || !board) return;

    const bool local = asked->IsLocalPlayer();
    if (question->type == UnresolvedAction::Aggression) {
        if (local) ShowDefenceDialog();
        return;
    }
    if (CardIs(question, CardIds::POLITICS_OF_STRENGTH)) {
        m_subPhaseStep = 1;
        // No answers are built for this card; the count is capped by what the hand holds: 2 cards
        // give 2, 5 cards give 3.
        m_discardCount = std::min(kStrengthDiscardLimit, int(board->militaryHand.size()));
        return;
    }
    if (CardIs(question, CardIds::INTERNATIONAL_AGREEMENT)) {
        // Outside the InternationalAgreement sub-phase the question hands out the substitute civil
        // actions and returns; the choice is built when the question is met inside that sub-phase.
        if (m_subPhase != InternationalAgreement) {
            m_subPhaseStep = 2;
            board->substituteActive = true;
            board->substituteCivilActions = kAgreementActions;
            return;
        }
        board->BuildAnswers(nullptr, true);
        if (local) ShowChoiceDialog();
        return;
    }

    Player* concerned = ConcernedPlayer(question, asked);
    board->BuildAnswers(concerned ? concerned->GetImage() : nullptr, true);
    // Answers are built above for remote and computer players too; just the offering depends on a
    // local player for whom GetOpponentOf finds no one.
    if (local && !GetOpponentOf(asked)) {
        switch (question->type) {
        case UnresolvedAction::Event:
            if (CardIs(question, CardIds::BORDER_CONFLICT) || CardIs(question, CardIds::RAVAGES_OF_TIME) ||
                CardIs(question, CardIds::TERRORISM))
                PresentChoiceOnTable();
            else
                ShowChoiceDialog();
            break;
        case UnresolvedAction::AggressionLoot:
            if (CardStartsWith(question, CardIds::kRaidPrefix))
                PresentChoiceOnTable();
            else
                ShowChoiceDialog();
            break;
        case UnresolvedAction::LosePopulation:
            PresentChoiceOnTable();
            break;
        case UnresolvedAction::Aggression:
        case UnresolvedAction::PactOffer:
        case UnresolvedAction::War:
        case UnresolvedAction::GameEnd:
            break;
        default:
            ShowChoiceDialog();
            break;
        }
    }
    // Marks were cleared earlier in this call, so those present now come from
    // PresentChoiceOnTable; the view then goes to the board that carries them, which need not be
    // the asked player's.
    if (!m_markedAnswers.empty())
        GetPresenter().SwitchToPlayer(m_markedPlayer.Get(), true);
    else
        GetPresenter().SwitchToPlayer(asked, false);
}

void GameSession::PoliticsAndActions::ClearTargetMarks()
{
    if (m_markedAnswers.empty()) return;
    // The presenter needs the marked player, so it is called before the reference is dropped.
    GetPresenter().ClearAnswerMarks(m_markedPlayer.Get());
    m_markedAnswers.clear();
    m_markedPlayer.Reset();
}

void GameSession::PoliticsAndActions::FinishAnswer(Transaction& record, Player* player)
{
    CloseActiveDialog();
    m_subPhaseStep = 0;
    // A question with further steps is just advanced and stays open; currentQuestion is raised
    // only for a question being resolved.
    UnresolvedAction* question = GetPendingQuestion();
    if (question && question->HasNextStep()) {
        record.AddItem(ChangeKind::AdvanceQuestionStep);
        return;
    }
    record.AddItem(ChangeKind::ResolveQuestion);
    // Applying the item lowers it again: the question leaves at its own place.
    if (player && player->GetImage()) player->GetImage()->currentQuestion += 1;
}

void GameSession::PoliticsAndActions::CloseActiveDialog()
{
    if (!m_openDialog) return;
    // Lowered before the presenter is called, so a nested call while closing returns at once.
    m_openDialog = false;
    GetPresenter().CloseQuestionDialog();
}

void GameSession::PoliticsAndActions::ShowDefenceDialog()
{
    UnresolvedAction* question = GetPendingQuestion();
    if (!question || question->type != UnresolvedAction::Aggression) return;
    const PlayerImage* defender = question->target ? question->target->GetImage() : nullptr;
    const bool himeji = defender && defender->GetHimejiDefenceBonus(false) >= 1;
    GetPresenter().ShowQuestionDialog(himeji ? QuestionDialog::HimejiDefence : QuestionDialog::Defence,
                                      GetDecidingPlayer(), question);
    m_openDialog = true;
}

void GameSession::PoliticsAndActions::PresentChoiceOnTable()
{
    Player* asked = GetDecidingPlayer();
    const PlayerImage* board = asked ? asked->GetImage() : nullptr;
    if (!board) return;
    const std::vector<AnswerOption> answers = board->GetAnswers();
    // A lone answer without a card leaves nothing on the table to mark, so it goes to the dialog
    // instead.
    if (answers.size() == 1 && !answers[0].card) {
        ShowChoiceDialog();
        return;
    }
    GetPresenter().CloseZoomArea();
    m_markedPlayer = ConcernedPlayer(GetPendingQuestion(), asked);
    m_markedAnswers.clear();
    // Marks are positions in the answer list: three answers give 0, 1, 2.
    for (int i = 0; i < int(answers.size()); ++i) m_markedAnswers.push_back(i);
    GetPresenter().MarkAnswerCards(m_markedPlayer.Get(), m_markedAnswers);
}

void GameSession::PoliticsAndActions::ShowChoiceDialog()
{
    GetPresenter().ShowQuestionDialog(QuestionDialog::Choice, GetDecidingPlayer(), GetPendingQuestion());
    m_openDialog = true;
}

}  // namespace Zov
