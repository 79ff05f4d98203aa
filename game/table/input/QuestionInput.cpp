// The legal answers of a pending question for the person asked: on the
// table, a frame mark on the landscape picture of each answer's card (a tap
// on the mark or the picture answers, with the loss's sound and the
// building's fall); answers no picture stands for, as a column of buttons.
// The answer goes out as the game event the rules expect.
#include "engine/app/input/Gesture.h"
#include "framework/ui/core/Label.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

using namespace tablescene;

namespace {

constexpr float kAnswerWidth = 900.0f, kAnswerHeight = 90.0f, kAnswerGap = 16.0f, kMargin = 40.0f;
// The choice frame on a picture.
constexpr float kChoiceMarkSize = 60.0f;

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
    CloseQuestionDialog();
    // The answers are the deciding player's; the marks stand on the concerned board.
    GameSession::BaseState* state = m_session->GetCurrentGameState();
    Player* asked = state ? state->GetDecidingPlayer() : nullptr;
    if (!asked) asked = concerned;
    // Only the person on this machine answers here; the others answer on theirs.
    if (!asked || !m_root || asked->HasAI() || asked != m_session->GetLocalGamePlayer()) return;
    const PlayerImage* board = asked->GetImage();
    if (!board) return;
    const auto& answers = board->GetAnswers();
    PlayerTableParts* parts = GetViewParts(concerned);
    PlayerArea* area = parts ? parts->GetBoard() : nullptr;
    std::vector<int> unmarked;
    m_askedPlayer = asked;
    for (int i : answerIndices) {
        if (i < 0 || i >= int(answers.size())) continue;
        MapObject* object = area && answers[size_t(i)].card ? area->FindMapObjectFor(answers[size_t(i)].card) : nullptr;
        if (!object || !object->GetPicture()) {
            unmarked.push_back(i);
            continue;
        }
        Vesk::RefPtr<Duv::Area> mark(new Duv::Area("common/close_frame.png", Duv::kBackgroundImage));
        mark->SetName(Vesk::String::Format("answerMark%d", i).CStr());
        mark->SetSize(kChoiceMarkSize, kChoiceMarkSize);
        mark->SetTapIgnored(!answers[size_t(i)].available);
        object->AddMark(mark);
        m_answerButtons.push_back(mark);
        m_answerIndices.push_back(i);
    }
    if (area && !m_answerButtons.empty()) {
        m_markedPlayer = concerned;
        area->RegisterMapObjectMarks();
    }
    // An answer no picture stands for keeps its button: no question is lost.
    if (!unmarked.empty()) AddAnswerButtons(asked, unmarked);
}

void GameScene::ClearAnswerMarks(Player*) { CloseQuestionDialog(); }

void GameScene::ClearBoardAnswerMarks()
{
    PlayerTableParts* parts = m_markedPlayer ? GetViewParts(m_markedPlayer) : nullptr;
    if (PlayerArea* area = parts ? parts->GetBoard() : nullptr) area->ClearMapObjectMarks();
    m_markedPlayer = nullptr;
}

void GameScene::ShowAnswers(Player* asked, const std::vector<int>& indices)
{
    CloseQuestionDialog();
    // Only the person on this machine answers here; the others answer on theirs.
    if (!asked || !m_root || asked->HasAI() || asked != m_session->GetLocalGamePlayer() || indices.empty()) return;
    AddAnswerButtons(asked, indices);
}

void GameScene::AddAnswerButtons(Player* asked, const std::vector<int>& indices)
{
    const PlayerImage* board = asked ? asked->GetImage() : nullptr;
    if (!board || !m_root || indices.empty()) return;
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
    ClearBoardAnswerMarks();
    m_answerButtons.clear();
    m_answerIndices.clear();
    m_askedPlayer = nullptr;
}

int GameScene::FindMarkedAnswer(const Duv::Component* component) const
{
    if (!component) return -1;
    for (size_t n = 0; n < m_answerButtons.size(); ++n)
        if (m_answerButtons[n].Get() == component && !(m_questionView && IsOrInside(component, m_questionView)))
            return m_answerIndices[n];
    // A tap on the picture a mark stands beside answers as the mark does.
    PlayerTableParts* parts = m_markedPlayer ? GetViewParts(m_markedPlayer) : nullptr;
    PlayerArea* area = parts ? parts->GetBoard() : nullptr;
    if (!area) return -1;
    for (const auto& object : area->GetMapObjects()) {
        Duv::Area* picture = object->GetPicture();
        if (!picture || !IsOrInside(component, picture)) continue;
        for (const auto& mark : object->GetMarks())
            for (size_t n = 0; n < m_answerButtons.size(); ++n)
                if (m_answerButtons[n].Get() == mark.Get()) return m_answerIndices[n];
    }
    return -1;
}

void GameScene::SendAnswer(Player* asked, int answer, const CardDefinition* lost)
{
    Player* shown = m_shownPlayer;
    CloseQuestionDialog();
    if (lost) {
        // The loss is heard and the building falls on the board the table shows.
        if (Sounds* sounds = Sounds::Get()) sounds->PlayDestroySound(lost);
        PlayBoardEffect(shown, lost, false);
    } else {
        PlaySound("BUTTON_GENERIC");
    }
    m_session->SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent>(new EventSendAnswer(asked, answer)), asked,
                                 m_session->MustSendAnswerAtOnce(answer));
}

bool GameScene::OnAnswerButton(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    const int marked = m_markedPlayer ? FindMarkedAnswer(component) : -1;
    const bool inButtons = m_questionView && IsOrInside(component, m_questionView);
    if (marked < 0 && !inButtons) return false;
    if (!gesture.IsKindOf(Vesk::kTapGestureEvent)) return inButtons;
    Player* asked = m_askedPlayer;
    const PlayerImage* board = asked ? asked->GetImage() : nullptr;
    if (marked >= 0) {
        // An answer the rules do not allow now takes the tap and does nothing.
        if (board && marked < int(board->GetAnswers().size()) && board->GetAnswers()[size_t(marked)].available)
            SendAnswer(asked, marked, board->GetAnswers()[size_t(marked)].card);
        return true;
    }
    for (size_t n = 0; n < m_answerButtons.size(); ++n) {
        if (m_answerButtons[n].Get() != component) continue;
        SendAnswer(asked, m_answerIndices[n], nullptr);
        return true;
    }
    return true;
}

}  // namespace Zov
