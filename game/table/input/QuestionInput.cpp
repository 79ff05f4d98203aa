// The legal answers of a pending question as a column of buttons for the
// person asked; a click sends that answer as the game event the rules expect.
#include "engine/app/input/Gesture.h"
#include "framework/ui/core/Label.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/table/scene/GameScene.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/scene/GameSceneInternal.h"

namespace Zov {

using namespace tablescene;

namespace {

constexpr float kAnswerWidth = 900.0f, kAnswerHeight = 90.0f, kAnswerGap = 16.0f, kMargin = 40.0f;

}  // namespace

Duv::Area* GameScene::GetAnswerButton(int index) const
{
    return index >= 0 && index < int(m_answerButtons.size()) ? m_answerButtons[size_t(index)].Get() : nullptr;
}

void GameScene::ShowQuestionDialog(QuestionDialog kind, Player* asked, UnresolvedAction* question)
{
    // The question's own dialog where one exists; the answer buttons otherwise.
    if (OfferQuestionDialog(kind, asked, question)) return;
    const PlayerImage* board = asked ? asked->GetImage() : nullptr;
    if (!board) return;
    std::vector<int> indices;
    for (int i = 0; i < int(board->GetAnswers().size()); ++i) indices.push_back(i);
    ShowAnswers(asked, indices);
}

void GameScene::MarkAnswerCards(Player* concerned, const std::vector<int>& answerIndices)
{
    // The answers are the deciding player's; the marks stand on the concerned board.
    GameSession::BaseState* state = m_session->GetCurrentGameState();
    Player* asked = state ? state->GetDecidingPlayer() : nullptr;
    ShowAnswers(asked ? asked : concerned, answerIndices);
}

void GameScene::ClearAnswerMarks(Player*) { CloseQuestionDialog(); }

void GameScene::ShowAnswers(Player* asked, const std::vector<int>& indices)
{
    CloseQuestionDialog();
    // Only the person on this machine answers here; the others answer on theirs.
    if (!asked || !m_root || asked->HasAI() || asked != m_session->GetLocalGamePlayer() || indices.empty()) return;
    const PlayerImage* board = asked->GetImage();
    if (!board) return;
    const auto& answers = board->GetAnswers();
    m_askedPlayer = asked;
    m_questionView = ColourArea("questionView", 236, 221, 192);
    const float height = 2 * kMargin + float(indices.size()) * (kAnswerHeight + kAnswerGap);
    m_questionView->SetSize(kAnswerWidth + 2 * kMargin, height);
    m_questionView->SetPosition((m_root->GetWidth() - m_questionView->GetWidth()) / 2,
                                (m_root->GetHeight() - height) / 2);
    SetLayers(m_questionView, 7);
    for (size_t n = 0; n < indices.size(); ++n) {
        const int i = indices[n];
        if (i < 0 || i >= int(answers.size())) continue;
        const AnswerOption& answer = answers[size_t(i)];
        Vesk::RefPtr<Duv::Area> button = answer.available ? ColourArea("answer", 70, 120, 60)
                                                          : ColourArea("answer", 140, 130, 120);
        button->SetName(Vesk::String::Format("answer%d", i).CStr());
        button->SetSize(kAnswerWidth, kAnswerHeight);
        button->SetPosition(kMargin, kMargin + float(n) * (kAnswerHeight + kAnswerGap));
        SetLayers(button, 7);
        button->SetTapIgnored(!answer.available);
        Vesk::RefPtr<Duv::BMLabel> label(new Duv::BMLabel());
        label->SetFont("#roboto");
        label->SetFontSize(36);
        label->SetSize(kAnswerWidth, kAnswerHeight);
        label->SetHAlign(2);
        label->SetVAlign(3);
        label->SetTextColorRGBA(243, 229, 197, 255);
        // The rules' label of the answer: its own mark-up, names escaped where it is made.
        label->SetText(answer.label.CStr());
        button->AddChild(label);
        m_questionView->AddChild(button);
        m_answerButtons.push_back(button);
        m_answerIndices.push_back(i);
    }
    m_root->AddChild(m_questionView);
}

void GameScene::CloseQuestionDialog()
{
    if (m_dialogPresenter) m_dialogPresenter->CloseQuestionDialog();
    if (m_questionView) m_questionView->RemoveFromParent();
    m_questionView.Reset();
    m_answerButtons.clear();
    m_answerIndices.clear();
    m_askedPlayer = nullptr;
}

bool GameScene::OnAnswerButton(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    if (!m_questionView || !IsOrInside(component, m_questionView)) return false;
    if (!gesture.IsKindOf(Vesk::kTapGestureEvent)) return true;
    for (size_t n = 0; n < m_answerButtons.size(); ++n) {
        if (m_answerButtons[n].Get() != component) continue;
        Player* asked = m_askedPlayer;
        const int answer = m_answerIndices[n];
        CloseQuestionDialog();
        PlaySound("BUTTON_GENERIC");
        m_session->SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent>(new EventSendAnswer(asked, answer)), asked,
                                     m_session->IsAnswerImmediate(answer));
        return true;
    }
    return true;
}

}  // namespace Zov
