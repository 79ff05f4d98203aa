#include "game/table/dialogs/EventChoiceDialog.h"

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/GameSession.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

namespace {

constexpr char kPlanning[] = "DEVELOPMENT_OF_PLANNING";
constexpr char kForay[] = "FORAY";
constexpr float kButtonHeight = 135;

void PostAnswer(Player* player, int answer)
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    if (!session || !player) return;
    session->SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent>(new EventSendAnswer(player, answer)), player, true);
}

}  // namespace

EventChoiceDialog::EventChoiceDialog(UnresolvedAction* question, Player* player)
    : m_question(question), m_player(player), m_sink(&PostAnswer)
{
    SetSize(1200, 880);
    SetClosableByBack(true);
    if (m_player && m_player->GetImage()) m_answers = m_player->GetImage()->GetAnswers();
    const MilitaryCardDefinition* card = question ? question->card : nullptr;
    const Vesk::String cardId = card ? card->GetId() : Vesk::String("");
    m_planning = cardId == kPlanning;
    const int kind = question ? question->type : -1;
    m_shortage = kind == UnresolvedAction::BlueTokenShortage || kind == UnresolvedAction::WonderBlueShortage ||
                 (cardId == kForay && m_answers.size() < 4);

    if (m_planning) {
        SetSize(1800, 920);
        SetText(GameStringsText("dt-dev-of-planing").CStr());
    } else if (m_shortage) {
        const bool single = m_answers.size() == 1 && m_answers[0].type == 0 && !m_answers[0].card;
        SetText(GameStringsText(kind == UnresolvedAction::WonderBlueShortage ? "dt-blue-shortage-wonder"
                                : single                                     ? "dt_no_blue_tokens"
                                                                             : "dt_blue_token_shortage")
                    .CStr());
    }
    // The planning layout offers its first three answers and a pass.
    const size_t shown = m_planning ? std::min<size_t>(3, m_answers.size()) : m_answers.size();
    const float top = m_planning ? 300.0f : m_shortage ? 210.0f : 140.0f;
    const float width = GetWidth() - 400;
    for (size_t i = 0; i < shown; ++i) {
        const AnswerOption& answer = m_answers[i];
        Vesk::String caption = answer.label;
        if (caption.IsEmpty() && answer.militaryCard) caption = answer.militaryCard->GetColoredName();
        if (caption.IsEmpty() && answer.card) caption = answer.card->GetColoredName();
        // A plain yes or no (the "nothing" answer among others) has no text of its own.
        if (caption.IsEmpty() && answer.type == AnswerOption::Answer && !answer.player && answer.food == 0 &&
            answer.resources == 0 && answer.science == 0)
            caption = GameStringsText(answer.affirmative ? "ab-event-ok" : "ab-event-nothing");
        Vesk::RefPtr<Duv::Area> button =
            MakeCaptionButton(answer.available ? kRoundButton : kDisabledButton, caption.CStr(), width, kButtonHeight);
        button->SetName("answer");
        AddChildAt(button, 300 + width / 2, top + (float(i) + 0.5f) * (kButtonHeight + 5));
        m_buttons.push_back(button);
    }
    if (m_planning) {
        m_pass = MakeCaptionButton(kRoundButton, GameStringsText("pass").CStr(), 400, 123);
        m_pass->SetName("pass");
        AddChildAt(m_pass, GetWidth() * 0.5f, GetHeight() - 20);
    }
}

EventChoiceDialog::~EventChoiceDialog() = default;

bool EventChoiceDialog::IsAnswerAllowed(int index) const
{
    const PlayerImage* image = m_player ? m_player->GetImage() : nullptr;
    if (!image || index < 0 || index >= int(image->GetAnswers().size())) return false;
    return image->GetAnswers()[size_t(index)].IsAvailable();
}

void EventChoiceDialog::RefreshControls()
{
    Dialog::RefreshControls();
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->SetTapIgnored(m_planning && !IsAnswerAllowed(int(i)));
    if (m_pass) m_pass->SetTapIgnored(false);
}

void EventChoiceDialog::Answer(int index)
{
    if (m_answered) return;
    if (!IsAnswerAllowed(index)) {
        if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonDisabledSound();
        return;
    }
    // Once: a second tap before the session takes the answer posts nothing.
    m_answered = true;
    PlayButtonSound();
    if (m_sink) m_sink(m_player, index);
    Hide(true);
}

bool EventChoiceDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (event && event->GetTypeName() == Vesk::kTapGestureEvent) {
        for (size_t i = 0; i < m_buttons.size(); ++i) {
            if (sender != m_buttons[i].Get()) continue;
            Answer(int(i));
            return true;
        }
        if (m_pass && sender == m_pass.Get()) {
            // Passing is the answer after the three cards.
            Answer(3);
            return true;
        }
    }
    return Dialog::OnGesture(sender, event);
}

}  // namespace Zov
