/*
 * Lets a user pick a lower and an upper bound with two number pickers, corrects the pair against
 * each other and against the creator's own value, and states the result in words. A picker's
 * change arrives through OnUIEvent, while SetLower and SetUpper set a picker directly; both paths
 * end in OnPickerChanged, which corrects the bound that moved and then calls Describe. The pickers
 * themselves hold the range, so there is no second copy to keep in step. SetSize places the parts
 * and works out the dialog's height.
 */
#include "game/screens/lobby/RangeSelectionDialog.h"

#include <algorithm>

#include "framework/ui/core/UIEvent.h"
#include "game/screens/lobby/LobbyLook.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

Vesk::RefPtr<Duv::StringManager> LobbyStrings()
{
    Duv::Game* game = Duv::Game::Get();
    return game ? game->GetStringTable("lobbyStrings") : nullptr;
}

// Without a string table the key itself comes back, so the dialog can still be built. A number
// equal to kTextIntNotGiven counts as absent, and b is looked at only when a is given.
Vesk::String Lobby(const char* key, int a = Vesk::kTextIntNotGiven, int b = Vesk::kTextIntNotGiven)
{
    Vesk::RefPtr<Duv::StringManager> strings = LobbyStrings();
    if (!strings) return Vesk::String(key);
    if (a == Vesk::kTextIntNotGiven) return strings->GetString(key);
    if (b == Vesk::kTextIntNotGiven) return strings->GetString(key, a);
    return strings->GetString(key, a, b);
}

Vesk::RefPtr<Duv::UITextArea> Words(int32_t size, int32_t fit)
{
    Vesk::RefPtr<Duv::UITextArea> text(new Duv::UITextArea("", fit, kLabelFontName));
    text->SetRawText(false);
    if (Duv::BMLabel* label = text->GetLabel()) {
        label->SetFontSize(size);
        label->SetHAlign(Duv::BMLabel::kAlignCentre);
        label->SetVAlign(Duv::BMLabel::kAlignMiddle);
    }
    return text;
}

void MultiLine(Duv::UITextArea& text)
{
    if (Duv::BMLabel* label = text.GetLabel()) label->SetLineMode(1);
}

// The height of the text laid out at the area's width, at most limit.
float TextHeight(Duv::UITextArea& text, float limit)
{
    Duv::BMLabel* label = text.GetLabel();
    if (!label) return 0;
    // The size read next comes from this layout, so the caller must have set the area's width
    // before.
    label->UpdateTextLayout();
    return std::min(limit, label->GetTextSize().y + text.GetPaddingTop() + text.GetPaddingBottom());
}

}  // namespace

RangeSelectionDialog::RangeSelectionDialog(const RangeKeys& keys, int32_t minimum, int32_t maximum, int32_t ownValue)
    : m_keys(keys), m_minimum(minimum), m_maximum(maximum), m_ownValue(ownValue)
{
    m_title = Words(45, Duv::UITextArea::kFitShrinkIfOverflow);
    m_title->SetText(Lobby(keys.title).CStr());
    m_title->SetSize(400, 50);
    AddChild(m_title);
    for (Vesk::RefPtr<Duv::Area>* box : {&m_lowerBox, &m_upperBox}) {
        *box = new Duv::Area(190, 169, 140, 255);
        AddChild(*box);
    }
    m_lowerLabel = Words(35, Duv::UITextArea::kFitShrinkIfOverflow);
    m_lowerLabel->SetText(Lobby(keys.from).CStr());
    m_upperLabel = Words(35, Duv::UITextArea::kFitShrinkIfOverflow);
    m_upperLabel->SetText(Lobby(keys.to).CStr());
    const Vesk::String any = Lobby(keys.any);
    // "any" at the open end of each picker; an open end reads 0.
    m_lower = new Duv::UINumberSelect(minimum, maximum, minimum, any.CStr(), "", minimum);
    m_upper = new Duv::UINumberSelect(minimum, maximum, maximum, "", any.CStr(), 0);
    for (Duv::UINumberSelect* picker : {m_lower.Get(), m_upper.Get()}) {
        StylePicker(*picker);
        picker->AddListener(Duv::kUINumberChangedEvent, this);
    }
    m_lowerBox->AddChild(m_lowerLabel);
    m_lowerBox->AddChild(m_lower);
    m_upperBox->AddChild(m_upperLabel);
    m_upperBox->AddChild(m_upper);
    m_description = Words(30, Duv::UITextArea::kFitNone);
    MultiLine(*m_description);
    // Both pickers start at their open ends, so this is the text Describe would choose and no call
    // to it is needed here.
    m_description->SetText(Lobby(keys.descAny).CStr());
    AddChild(m_description);
    const Vesk::String own = Lobby(keys.ownValue, ownValue);
    m_ownValueText = Words(30, Duv::UITextArea::kFitNone);
    m_ownValueEcho = Words(30, Duv::UITextArea::kFitNone);
    // Both areas carry the same text and SetSize lays them on the same spot; the red echo stays at
    // alpha 0 except during PulseOwnValue.
    for (Duv::UITextArea* text : {m_ownValueText.Get(), m_ownValueEcho.Get()}) {
        MultiLine(*text);
        text->SetText(own.CStr());
        AddChild(text);
    }
    m_ownValueText->SetTextColorRGBA(140, 123, 103, 255);
    m_ownValueEcho->SetTextColorRGBA(255, 0, 0, 255);
    m_ownValueEcho->SetAlpha(0);

    SetPicture(*GetContentArea(), "common/frames/fancy_window.png", Duv::kBackgroundNinePatch);
    if (Duv::UITextButton* close = GetCloseButton()) {
        close->SetText("");
        close->SetKind(Duv::kBackgroundImage);
        close->SetNormalImage("common/close_frame.png");
    }
    if (Duv::UITextButton* submit = GetSubmitButton()) {
        submit->SetText(LobbyText("reservation_confirm").CStr());
        StyleFrameButton(*submit, {246, 241, 255, 255});
        submit->SetFitMode(Duv::UITextArea::kFitShrinkText);
        submit->Enable();
    }
}

RangeSelectionDialog::~RangeSelectionDialog()
{
    // The pickers are reference counted and can outlive the dialog through another holder, so they
    // must not keep a listener that points to it.
    for (Duv::UINumberSelect* picker : {m_lower.Get(), m_upper.Get()})
        if (picker) picker->RemoveListener(Duv::kUINumberChangedEvent, this);
}

void RangeSelectionDialog::StylePicker(Duv::UINumberSelect& picker)
{
    Duv::UITextButton* minus = picker.GetMinusButton();
    Duv::UITextButton* plus = picker.GetPlusButton();
    minus->SetText("");
    plus->SetText("");
    minus->SetKind(Duv::kBackgroundImage);
    plus->SetKind(Duv::kBackgroundImage);
    minus->SetNormalImage("common/button_minus.png");
    minus->SetPressedImage("common/button_minus_pressed.png");
    plus->SetNormalImage("common/button_plus.png");
    plus->SetPressedImage("common/button_plus_pressed.png");
    minus->SetDisabledImage("common/button_plus_disabled.png");
    plus->SetDisabledImage("common/button_plus_disabled.png");
    Duv::UIInputBox* field = picker.GetField();
    SetPicture(*field, "common/input_area.png", Duv::kBackgroundThreePatch, 0.125f, 0.875f);
    field->SetPadding(0, 0, 15, 0);
    field->SetTextColorRGBA(0, 0, 0, 255);
    field->SetFitMode(Duv::UITextArea::kFitShrinkText);
    if (Duv::BMLabel* label = field->GetLabel()) label->SetHAlign(Duv::BMLabel::kAlignCentre);
}

void RangeSelectionDialog::SetLower(int32_t value)
{
    m_lower->SetValue(value, false);
    OnPickerChanged(true);
}

void RangeSelectionDialog::SetUpper(int32_t value)
{
    m_upper->SetValue(value, false);
    OnPickerChanged(false);
}

// Corrects the bound that moved, first against the other bound and then against the own value.
// With own value 5 and an upper bound of 6, moving the lower to 8 pulls it back to 6 and then, as
// 5 < 6, to 5 with a pulse. An upper bound of 0 means open and is left out of these tests, since
// it would otherwise count as lying below the lower bound.
void RangeSelectionDialog::OnPickerChanged(bool lowerChanged)
{
    int32_t lower = GetLower(), upper = GetUpper();
    const int32_t own = m_ownValue;
    // Never a range that ends below its start: the bound moved follows the other.
    if (upper < lower && upper != 0) {
        if (lowerChanged) m_lower->SetValue(upper, false);
        else m_upper->SetValue(lower, false);
        lower = GetLower();
        upper = GetUpper();
    }
    // The creator must fit in.
    if (own < lower && lowerChanged) {
        m_lower->SetValue(own, false);
        PulseOwnValue();
    } else if (upper < own && !lowerChanged && upper != 0) {
        m_upper->SetValue(own, false);
        PulseOwnValue();
    }
    lower = GetLower();
    upper = GetUpper();
    // At the own value one more step inward would shut the creator out, so the button for that
    // step is disabled: plus on the lower picker, minus on the upper.
    if (lower == own && lowerChanged) m_lower->GetPlusButton()->Disable();
    else if (upper == own && !lowerChanged) m_upper->GetMinusButton()->Disable();
    Describe();
}

// An upper value below 1 counts as open too, which covers the 0 of an open picker. With limits 1
// and 18, bounds 1 and 7 give descLower with 7, bounds 4 and 0 give descHigher with 4, and bounds
// 4 and 7 give descRange with both.
void RangeSelectionDialog::Describe()
{
    const int32_t lower = GetLower(), upper = GetUpper();
    const bool lowerOpen = lower <= m_minimum;
    const bool upperOpen = upper >= m_maximum || upper < 1;
    Vesk::String text;
    if (lowerOpen) text = upperOpen ? Lobby(m_keys.descAny) : Lobby(m_keys.descLower, upper);
    else text = upperOpen ? Lobby(m_keys.descHigher, lower) : Lobby(m_keys.descRange, lower, upper);
    m_description->SetText(text.CStr());
}

bool RangeSelectionDialog::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    // Number changes end here and do not reach the base dialog. Button events just add a sound and
    // still go on to the base.
    if (event->GetTypeName() == Duv::kUINumberChangedEvent) {
        if (sender == m_lower.Get() || sender == m_upper.Get()) OnPickerChanged(sender == m_lower.Get());
        return true;
    }
    if (event->GetTypeName() == Duv::kUIButtonEvent) PlayButtonSound();
    return Duv::UIDialog::OnUIEvent(sender, event);
}

void RangeSelectionDialog::PulseOwnValue()
{
    for (Duv::UITextArea* text : {m_ownValueEcho.Get(), m_ownValueText.Get()}) {
        const bool echo = text == m_ownValueEcho.Get();
        text->StopAnimations();
        text->ApplyChanges();
        // The first step shows the enlarged red echo in place of the plain text, the second swaps
        // them back at normal scale. The end state matches the one the constructor sets, so the
        // pulse can be repeated.
        text->SetAlpha(echo ? 255 : 0);
        text->SetScale(1.2f, 1.2f);
        text->AnimateAllProperties(0.3f, 0, 0);
        text->SetAlpha(echo ? 0 : 255);
        text->SetScale(1.0f, 1.0f);
        text->AnimateAllProperties(0.3f, 0, 0);
    }
}

// The given height is ignored: the parts are stacked downwards, each placed from the edge of an
// earlier one, and the height follows from the submit button. Keep the order of the steps for that
// reason. With w 1200 the title spans 100 to 1100 and the boxes start at 100 and 700.
void RangeSelectionDialog::SetSize(float w, float)
{
    m_title->SetPosition(100, 100);
    m_title->SetSize(w - 200, 50);
    const float top = BottomEdge(*m_title) + 50;
    m_lowerBox->SetSize(400, 200);
    m_lowerBox->SetPosition(LeftEdge(*m_title), top);
    m_upperBox->SetSize(400, 200);
    m_upperBox->SetPosition(RightEdge(*m_title) - 400, top);
    for (Duv::Area* box : {m_lowerBox.Get(), m_upperBox.Get()}) {
        const float bw = box->GetWidth(), bh = box->GetHeight();
        Duv::UITextArea* label = box == m_lowerBox.Get() ? m_lowerLabel.Get() : m_upperLabel.Get();
        Duv::UINumberSelect* picker = box == m_lowerBox.Get() ? m_lower.Get() : m_upper.Get();
        label->SetByCenter(true);
        label->SetSize(bw, (box == m_lowerBox.Get() ? 0.4f : 0.5f) * bh);
        label->SetPosition(bw / 2, bh / 4);
        // Square buttons, the number between them a little wider.
        const float side = 0.4f * bh;
        picker->SetByCenter(true);
        picker->SetSize(0.8f * bw, side);
        picker->GetMinusButton()->SetSize(side, side);
        picker->GetPlusButton()->SetSize(side, side);
        // In a box of 400 by 200 the side is 80 and the field 1.3 * 320 / 3, about 139 wide. The
        // picker is then narrowed from 320 to the sum of its parts, about 299, so that centring it
        // centres what it holds.
        picker->GetField()->SetSize(1.3f * (0.8f * bw / 3), side);
        picker->GetField()->SetPosition(side, 0);
        picker->GetPlusButton()->SetPosition(side + picker->GetField()->GetWidth(), 0);
        picker->SetSize(2 * side + picker->GetField()->GetWidth(), side);
        picker->SetPosition(bw / 2, 0.666f * bh);
    }
    m_description->SetPosition(LeftEdge(*m_title), BottomEdge(*m_lowerBox) + 50);
    // The full height goes in first because the text has to be laid out at its final width before
    // it can be measured; the next line cuts the area to the measured height.
    m_description->SetSize(m_title->GetWidth(), 800);
    m_description->SetSize(m_title->GetWidth(), TextHeight(*m_description, 800));
    const float ownTop = BottomEdge(*m_description) + 20;
    for (Duv::UITextArea* text : {m_ownValueText.Get(), m_ownValueEcho.Get()}) {
        text->SetByCenter(false);
        text->SetSize(m_description->GetWidth(), 600);
        const float h = TextHeight(*text, 600);
        text->SetSize(m_description->GetWidth(), h);
        text->SetByCenter(true);
        text->SetPosition(LeftEdge(*m_description) + m_description->GetWidth() / 2, ownTop + h / 2);
    }
    Duv::UITextButton* submit = GetSubmitButton();
    submit->SetPosition(w / 2 - 150, BottomEdge(*m_ownValueText) + 50);
    submit->SetSize(300, 100);
    if (Duv::UITextButton* close = GetCloseButton()) {
        close->SetPosition(w - 120, 20);
        close->SetSize(100, 100);
    }
    Duv::UIDialog::SetSize(w, BottomEdge(*submit) + 100);
}

}  // namespace Zov
