#include "game/table/dialogs/EventChoiceDialog.h"

#include <algorithm>

#include "engine/core/StringManager.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/core/Button.h"
#include "framework/ui/lists/UIListAdapter.h"
#include "framework/ui/lists/UIScrollList.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/BaseGameEvent.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/GameSession.h"
#include "game/table/dialogs/AnswerButtons.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/ReadableColours.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

// Feeds the answers' buttons to the scrolling list.
class ChoiceButtonListAdapter : public Duv::UIListAdapter {
public:
    explicit ChoiceButtonListAdapter(const std::vector<Vesk::RefPtr<Duv::Component>>& buttons) : m_buttons(buttons)
    {
        SetValid(true);
    }
    int32_t GetCount() const override { return int32_t(m_buttons.size()); }
    Vesk::RefPtr<Duv::Component> GetItemView(int32_t index, Duv::Component*, Duv::Component*, bool) override
    {
        if (index < 0 || index >= GetCount()) return nullptr;
        return Vesk::RefPtr<Duv::Component>(m_buttons[size_t(index)].Get());
    }

private:
    std::vector<Vesk::RefPtr<Duv::Component>> m_buttons;
};

namespace {

constexpr char kPlanning[] = "DEVELOPMENT_OF_PLANNING";
constexpr char kForay[] = "FORAY";
constexpr float kCardX = -100, kCardY = 80, kCardHeight = 720;
constexpr float kRowHeight = 140, kButtonHeight = 135;
constexpr float kScrollbarRoom = 30;
constexpr float kSideShare = 0.25f, kSideSlack = 16;

void PostAnswer(Player* player, int answer)
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    if (!session || !player) return;
    // Some answers may still be taken back (a development's pick while the
    // turn goes on): those wait with the player's other held-back moves.
    session->SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent>(new EventSendAnswer(player, answer)), player,
                               session->MustSendAnswerAtOnce(answer));
}

// The civil card a question of these kinds is about.
const char* CivilCardOfKind(int kind)
{
    switch (kind) {
        case UnresolvedAction::GainChoice: return "TRENWYTH";
        case UnresolvedAction::Suez: return "SUEZ";
        case UnresolvedAction::UnitedNations: return "UNITED_NATIONS";
        case UnresolvedAction::ChooseOpponent: return "YORL_DRAVOK";
        case UnresolvedAction::Olympics: return "PRADOLET";
        default: return nullptr;
    }
}

}  // namespace

EventChoiceDialog::EventChoiceDialog(UnresolvedAction* question, Player* player)
    : m_question(question), m_player(player), m_sink(&PostAnswer)
{
    SetSize(1200, 880);
    SetClosableByBack(true);
    ShowQuestionCard(question);
    if (m_player && m_player->GetImage()) m_answers = m_player->GetImage()->GetAnswers();
    const MilitaryCardDefinition* card = question ? question->card : nullptr;
    const Vesk::String cardId = card ? card->GetId() : Vesk::String("");
    m_planning = cardId == kPlanning;
    const int kind = question ? question->type : -1;
    if (m_planning) {
        BuildPlanningChoice();
        return;
    }
    m_shortage = kind == UnresolvedAction::BlueTokenShortage || kind == UnresolvedAction::WonderBlueShortage ||
                 (cardId == kForay && m_answers.size() < 4);
    BuildList(kind);
}

EventChoiceDialog::~EventChoiceDialog() = default;

void EventChoiceDialog::ShowQuestionCard(const UnresolvedAction* question)
{
    if (!question) return;
    const int kind = question->type;
    if (kind == UnresolvedAction::WonderBlueShortage) {
        const PlayerImage* image = m_player ? m_player->GetImage() : nullptr;
        if (image && image->unfinishedWonder) SetShownCivilCard(image->unfinishedWonder, kCardX, kCardY, kCardHeight);
    } else if (const char* id = CivilCardOfKind(kind)) {
        SetShownCivilCard(FindCivilCardById(Vesk::String(id)), kCardX, kCardY, kCardHeight);
    } else if (question->card) {
        SetShownMilitaryCard(question->card, kCardX, kCardY, kCardHeight);
    }
}

float EventChoiceDialog::ShownCardWidth() const
{
    const MyCard* card = GetShownCard();
    return card ? card->GetWidth() * card->GetScaleX() : 0;
}

void EventChoiceDialog::BuildList(int kind)
{
    const float x = ShownCardWidth();
    const float y = m_shortage ? 210.0f : 140.0f;
    float width = GetWidth() - x - 100;
    const float height = GetHeight() - 140 - y;
    for (const AnswerOption& answer : m_answers) {
        const AnswerButtonText text = GetAnswerButtonText(answer);
        const Vesk::String caption = text.shown ? text.caption : Vesk::String("");
        // The cards' and players' colours lightened to read on the dark button.
        Vesk::RefPtr<Duv::Area> button = MakeCaptionButton(answer.available ? kRoundButton : kDisabledButton,
                                                           ReadableColourSpans(caption, true).CStr(), width,
                                                           kButtonHeight);
        button->SetName("answer");
        button->SetByCenter(false);
        // The cost stands in a side label at the right.
        Vesk::RefPtr<Label> side(new Label(ReadableColourSpans(text.cost, true).CStr(), 0, 0, kStyleBasic, width,
                                           0.75f * kButtonHeight));
        side->SetName("cost");
        side->SetTextColor({236, 221, 192, 255});
        side->SetHAlign(Duv::BMLabel::kAlignLeft);
        side->SetVAlign(Duv::BMLabel::kAlignMiddle);
        button->AddChild(side);
        m_sideLabels.push_back(side);
        m_buttons.emplace_back(button.Get());
    }
    m_list = new Duv::UIScrollList(Duv::UIScrollList::kEdgeNone, true, false);
    m_list->SetName("answers");
    m_list->SetSelectedIndex(-1, false);
    m_list->SetPosition(x, y);
    // Longer than the room: a scrollbar, and the buttons narrower by its room.
    if (float(m_buttons.size()) * kButtonHeight > height) {
        width -= kScrollbarRoom;
        m_list->SetVerticalScrollbar("common/scrollbar_handle.png", "common/scrollbar_bg.png", 10, false);
        for (const auto& button : m_buttons) button->SetSize(width, kButtonHeight);
    }
    LineUpSideLabels(width);
    // No taller than its answers: the room below them is not part of the choice.
    m_list->SetSize(width, std::min(height, float(m_buttons.size()) * kButtonHeight));
    m_choiceListener.dialog = this;
    m_list->AddListener(Duv::kUIOnSelectEvent, &m_choiceListener);
    m_adapter = new ChoiceButtonListAdapter(m_buttons);
    m_list->SetAdapter(m_adapter);
    AddChild(m_list);

    if (!m_shortage) return;
    Vesk::String text;
    if (kind == UnresolvedAction::WonderBlueShortage) {
        const PlayerImage* image = m_player ? m_player->GetImage() : nullptr;
        Vesk::TextArgs args;
        args.n[0] = (image ? image->wonderStagesBuilt : 0) + 1;
        if (image && image->unfinishedWonder) args.s[0] = image->unfinishedWonder->GetColoredName();
        text = faceart::TextWithArgs("gameStrings", Vesk::String("dt-blue-shortage-wonder"), args);
    } else {
        // The one answer left when the bank has nothing to give is the plain "nothing".
        const AnswerOption* only = m_answers.size() == 1 ? &m_answers[0] : nullptr;
        const bool nothing = only && only->type == AnswerOption::Answer && !only->card && only->food == 0 &&
                             only->resources == 0;
        text = GameStringsText(nothing ? "dt_no_blue_tokens" : "dt_blue_token_shortage");
    }
    SetText(text.CStr());
    if (Label* label = GetTextLabel()) {
        label->SetPosition(x + 50, 50);
        label->SetSize(width - 100, 150);
    }
}

void EventChoiceDialog::LineUpSideLabels(float width)
{
    // Every side label as wide as the widest cost, so that the costs start
    // at one line and the captions beside them share one width.
    float widest = 0;
    bool anyCost = false;
    for (const auto& side : m_sideLabels) {
        // Measured on one line as wide as the caption's room.
        side->SetSize(0.86f * width, 0.75f * kButtonHeight);
        if (side->GetText().IsEmpty()) continue;
        anyCost = true;
        widest = std::max(widest, side->GetTextSize().x);
    }
    // A little room over the measure keeps a cost and its icon on one line;
    // a font not at hand yet measures nothing: the costs then get a quarter.
    if (widest > 0) widest += kSideSlack;
    if (anyCost && widest <= 0) widest = kSideShare * width;
    const float gap = widest > 0 ? 20.0f : 0.0f;
    for (size_t i = 0; i < m_buttons.size() && i < m_sideLabels.size(); ++i) {
        Label& side = *m_sideLabels[i];
        side.SetSize(widest, 0.75f * kButtonHeight);
        side.SetPosition(0.93f * width - widest, 0.065f * kButtonHeight);
        const bool cost = !side.GetText().IsEmpty();
        side.SetVisible(cost);
        // A caption without a cost keeps the whole face (narrowed, a long
        // one would wrap onto the button's light rim).
        if (Duv::Component* caption = m_buttons[i]->FindChild("caption"))
            caption->SetSize(std::max(0.0f, 0.86f * width - (cost ? widest + gap : 0.0f)), caption->GetHeight());
    }
}

void EventChoiceDialog::BuildPlanningChoice()
{
    SetSize(1800, 920);
    SetText(GameStringsText("dt-dev-of-planing").CStr());
    const MyCard* card = GetShownCard();
    const float right = card ? card->GetX() + ShownCardWidth() : 0;
    Label* label = GetTextLabel();
    label->SetPosition(right + 40, 40);
    label->SetSize(GetWidth() - right - 120, 100);
    m_planningHand = new Duv::PlayerHand(Duv::kHandRow, Duv::kHandCentre);
    m_planningHand->SetName("planning");
    m_planningHand->SetSpacing(0.05f, 0.2f);
    m_planningHand->SetPosition(label->GetX(), label->GetY() + label->GetHeight() + 40);
    m_planningHand->SetSize(label->GetWidth(), 600);
    AddChild(m_planningHand);
    // The cards come first and the pass last; a deck running short shows fewer cards.
    for (size_t i = 0; i < std::min<size_t>(3, m_answers.size()); ++i) {
        const MilitaryCardDefinition* military = m_answers[i].militaryCard;
        if (!military) break;
        Vesk::RefPtr<MilitaryCard> face(new MilitaryCard(military));
        face->ShowSmall();
        face->SetFacing(Duv::kFacingUp);
        face->SetName("answer");
        if (!IsAnswerAllowed(int(i))) {
            // A veil over what may not be chosen.
            Vesk::RefPtr<Duv::Area> veil(new Duv::Area(221, 198, 168, 128));
            veil->SetName("veil");
            veil->SetSize(face->GetWidth(), face->GetHeight());
            face->AddChild(veil);
        }
        m_planningHand->AddCard(face, 0);
        m_buttons.emplace_back(face.Get());
    }
    m_pass = MakeCaptionButton(kRoundButton, GameStringsText("pass").CStr(), 400, 123);
    m_pass->SetName("pass");
    AddChildAt(m_pass, GetWidth() * 0.5f, GetHeight() - 20);
}

bool EventChoiceDialog::IsAnswerAllowed(int index) const
{
    const PlayerImage* image = m_player ? m_player->GetImage() : nullptr;
    if (!image || index < 0 || index >= int(image->GetAnswers().size())) return false;
    return image->GetAnswers()[size_t(index)].IsAvailable();
}

void EventChoiceDialog::RefreshControls()
{
    Dialog::RefreshControls();
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    Vesk::BaseScene* scene = Duv::GetCurrentScene();
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const bool takes = !m_planning || IsAnswerAllowed(int(i));
        m_buttons[i]->SetTapIgnored(!takes);
        if (takes && hotkeys) hotkeys->AddHotkeyComponent(m_buttons[i], scene);
    }
    if (m_pass) {
        m_pass->SetTapIgnored(false);
        if (hotkeys) hotkeys->AddHotkeyComponent(m_pass, scene);
    }
    if (m_list) m_list->Enable();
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
    if (event && m_list && sender == m_list.Get() && event->GetTypeName() == Duv::kUIOnSelectEvent) {
        Answer(m_list->GetSelectedIndex());
        return true;
    }
    if (event && event->GetTypeName() == Vesk::kTapGestureEvent) {
        // A tap on the list answers with the button under it: the table may
        // take the tap before the list turns it into a choice.
        if (m_list && sender == m_list.Get()) {
            const auto* tap = static_cast<Vesk::TapGestureEvent*>(event);
            for (size_t i = 0; i < m_buttons.size(); ++i)
                if (m_buttons[i]->IsVisible() && m_buttons[i]->HitTest(tap->x, tap->y)) {
                    Answer(int(i));
                    return true;
                }
        }
        for (size_t i = 0; i < m_buttons.size(); ++i) {
            if (sender != m_buttons[i].Get()) continue;
            Answer(int(i));
            return true;
        }
        if (m_pass && sender == m_pass.Get()) {
            // Passing is the answer after the cards (the fourth with a full deck).
            Answer(m_answers.empty() ? 3 : int(m_answers.size()) - 1);
            return true;
        }
    }
    return Dialog::OnGesture(sender, event);
}

}  // namespace Zov
