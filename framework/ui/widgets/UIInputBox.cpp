/*
 * Edits one text together with the platform's input method. Keys arrive in OnKeyInput and
 * OnHotkey, taps in OnUIEvent; they change the stored text or m_cursor, an index in characters,
 * and lay out again. UpdateTextLayout places text and hint and calls PlaceCursor, which turns the
 * index into a position. While the box has the focus, PlaceCursor takes the index from the
 * platform, so a new m_cursor lasts only if it is sent there before the next layout.
 * UpdateEnabledState adds colours, gestures, blinking and the side button to that layout.
 */
#include "framework/ui/widgets/UIInputBox.h"

#include <algorithm>
#include <cmath>

#include "engine/app/text/Text.h"
#include "engine/core/Encodings.h"
#include "framework/ui/scroll/UIScrollArea.h"
#include "framework/ui/widgets/Points.h"
#include "platform/s3eDevice.h"
#include "platform/s3eIME.h"
#include "platform/s3eKeyboard.h"

namespace Duv {

namespace {

// The desktop system, on which Backspace and Delete are edited here.
constexpr int32_t kDesktopOs = 3;
// In bytes, with the closing zero, so at most 1023 bytes of the platform's text are taken over.
constexpr int kPlatformBuffer = 1024;
constexpr char kEscape[] = "\x1b";

bool EditsLocally() { return s3eDeviceGetInt(S3E_DEVICE_OS) == kDesktopOs; }

// A negative count gives no stars; cast to size_t unchecked, it would ask for a huge string.
Vesk::String Stars(int32_t count) { return Vesk::String(std::string(size_t(std::max(0, count)), '*').c_str()); }

}  // namespace

UIInputBox::UIInputBox(const char* hint, const char* backgroundImage, int32_t fitMode, const char* fontName)
    : UITextArea("", backgroundImage, fitMode, fontName)
{
    Start(hint);
}

UIInputBox::UIInputBox(const char* hint, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int32_t fitMode,
                       const char* fontName)
    : UITextArea("", r, g, b, a, fitMode, fontName)
{
    Start(hint);
}

UIInputBox::UIInputBox(const char* hint, int32_t fitMode, const char* fontName) : UITextArea("", fitMode, fontName)
{
    Start(hint);
}

UIInputBox::UIInputBox() : UITextArea("", kFitNone, nullptr) { Start(""); }

UIInputBox::~UIInputBox() = default;

void UIInputBox::Start(const char* hint)
{
    m_normalColor = GetAreaColor();
    m_cursorEvent = new UIInputCursorEvent;
    m_submitEvent = new UIInputSubmitEvent;
    m_changeEvent = new UIInputChangeEvent;
    // Typed text comes from outside: it is shown literally.
    SetRawText(true);
    SetUsesTextInput(true);
    // OnHotkey picks its action by these names, so a name changed here has to change there too.
    const struct {
        const char* name;
        int32_t key;
    } keys[] = {{"right", s3eKeyRight}, {"left", s3eKeyLeft}, {"up", s3eKeyUp},        {"down", s3eKeyDown},
                {"home", s3eKeyHome},   {"end", s3eKeyEnd},   {"delete", s3eKeyDelete}};
    for (const auto& k : keys)
        GetFocusHotkeys().push_back(HotkeyBinding(k.name, "focus", k.key, this, true, false, false, false, false,
                                                  false, false));
    GetLabel()->SetHAlign(BMLabel::kAlignLeft);
    m_cursorArea = new Area(0, 0, 0, 150);
    m_cursorArea->SetVisible(false);
    // A child of the label, so PlaceCursor can give its position in the label's space.
    GetLabel()->AddChild(m_cursorArea);
    Enable();
    SetHint(hint);
    UpdateTextLayout();
}

bool UIInputBox::IsKindOf(const char* typeName) const
{
    return typeName == kUIInputBoxTypeName || UITextArea::IsKindOf(typeName);
}

void UIInputBox::SetHint(const char* text)
{
    m_hintText = text ? text : "";
    // The hint label is made by the first layout from m_hintText; until then only the text is
    // kept.
    if (m_hint) m_hint->SetText(m_hintText.CStr());
}

void UIInputBox::SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // Kept apart from the shown colour: UpdateEnabledState brightens this one for the focus each
    // time, so brightening doesn't add up.
    m_normalColor = {r, g, b, a};
    SetAreaColor(m_normalColor);
    UpdateEnabledState();
}

void UIInputBox::SetCursorColor(uint32_t packed)
{
    if (m_cursorArea) m_cursorArea->SetAreaColor(Color4::Unpack(packed));
}

void UIInputBox::SyncPlatformText() { s3eIMESetText(GetText().CStr()); }

void UIInputBox::SendCursorToPlatform() { s3eIMESetInt(S3E_IME_CURSOR, m_cursor); }

// Counts in characters, not bytes: index 1 of "abcd" leaves "acd". An index out of range, such as
// -1 for Backspace at the start, changes nothing and returns false. Only the text is stored; the
// cursor, the platform's copy and the layout are left to the caller.
bool UIInputBox::RemoveCharacter(int32_t index)
{
    const Vesk::String& text = GetText();
    if (index < 0 || index >= Vesk::Utf8Length(text)) return false;
    StoreText(Vesk::Utf8Substring(text, 0, index) + Vesk::Utf8Substring(text, index + 1));
    return true;
}

void UIInputBox::Clear()
{
    StoreText("");
    m_cursor = 0;
    UpdateTextLayout();
    SendEvent(kUIInputChangeEvent, m_changeEvent);
    s3eIMESetText("");
    s3eIMESetInt(S3E_IME_CURSOR, 0);
}

// --- side button -----------------------------------------------------------------------------------

void UIInputBox::AddSideButton(const char* text, const char* imageName, int32_t backgroundKind, float margin)
{
    const char* font = HasFontName() ? GetFontName().CStr() : nullptr;
    UITextButton* button = new UITextButton(text, imageName, kFitShrinkText, font);
    button->SetKind(backgroundKind);
    AttachSideButton(button, margin);
}

void UIInputBox::AddSideButton(const char* text, uint8_t r, uint8_t g, uint8_t b, uint8_t a, float margin)
{
    AttachSideButton(new UITextButton(text, r, g, b, a, kFitNone, nullptr), margin);
}

void UIInputBox::AttachSideButton(UITextButton* button, float margin)
{
    Vesk::RefPtr<UITextButton> keep(button);
    if (m_sideButton) m_sideButton->RemoveFromParent();
    m_sideButton = button;
    button->AddListener(kUIButtonEvent, this);
    button->GetLabel()->SetHAlign(BMLabel::kAlignCentre);
    button->GetLabel()->SetVAlign(BMLabel::kAlignMiddle);
    m_sideMargin = margin;
    Component::AddChild(button);
    LayoutEditField();
}

// A square inside the right end of the box: 300 wide, 40 high and a margin of 4 give x 264, y 4
// and a side of 32, which ends 4 short of the edge. SetSize passes the new size in because the
// base class doesn't have it yet.
void UIInputBox::PlaceSideButton(float width, float height)
{
    if (!m_sideButton) return;
    m_sideButton->SetPosition(width - height + m_sideMargin, m_sideMargin);
    m_sideButton->SetSize(height - 2 * m_sideMargin, height - 2 * m_sideMargin);
}

void UIInputBox::LayoutEditField()
{
    if (!m_sideButton) return;
    PlaceSideButton(GetWidth(), GetHeight());
    const float right = GetPaddingRight();
    // The button takes over the box's right padding before room for the button is added to it;
    // UpdateEnabledState later reads that value back from the button.
    m_sideButton->SetPadding(GetPaddingTop(), right, GetPaddingBottom(), right);
    StorePaddingRight(right + 2 * m_sideMargin + m_sideButton->GetWidth());
    UpdateTextLayout();
}

void UIInputBox::SetSize(float width, float height)
{
    if (m_cursorArea) m_cursorArea->SetSize(std::max(height / 30, 2.0f), height);
    if (m_sideButton) {
        PlaceSideButton(width, height);
        UpdateEnabledState();
    }
    UITextArea::SetSize(width, height);
}

// --- layout ------------------------------------------------------------------------------------------

void UIInputBox::UpdateTextLayout()
{
    if (m_inputType == kInputPassword) {
        // A copy, not a reference, since StoreText replaces the stored text. Laid out as one star
        // per character, "abc" as "***", the glyphs still match the cursor's index; then the real
        // text is put back.
        const Vesk::String text = GetText();
        StoreText(Stars(Vesk::Utf8Length(text)));
        UITextArea::UpdateTextLayout();
        StoreText(text);
    } else {
        UITextArea::UpdateTextLayout();
    }
    BMLabel* label = GetLabel();
    if (!label) return;
    const float left = GetPaddingLeft(), top = GetPaddingTop();
    const float innerWidth = GetWidth() - left - GetPaddingRight(), innerHeight = GetHeight() - top - GetPaddingBottom();
    if (!m_hint) {
        const char* font = HasFontName() ? GetFontName().CStr() : nullptr;
        m_hint = new BMLabel(font, left, top, innerWidth, innerHeight, m_hintText.CStr(), false);
        m_hint->SetHAlign(label->GetHAlign());
        m_hint->SetVAlign(BMLabel::kAlignMiddle);
        m_hint->SetLineMode(0);
        m_hint->SetTextColor(GetTextColor());
        Component::AddChild(m_hint);
    } else {
        if (HasFontName() && !m_hint->GetFont()) m_hint->SetFont(GetFontName().CStr());
        m_hint->SetPosition(left, top);
        m_hint->SetSize(innerWidth, innerHeight);
    }
    if (GetFitMode() == kFitAdjustWidth) {
        m_hint->SetSize(m_hint->GetTextSize().x, m_hint->GetHeight());
    } else if (GetFitMode() == kFitScrollingText) {
        // Scrolling text may be wider than the box, so OnKeyInput must not undo the key that makes
        // it so.
        m_noOverflow = false;
        if (UIScrollArea* scroll = GetScrollArea()) scroll->AcceptGesture(Vesk::kTapGestureEvent, true);
    } else {
        FitLabel(m_hint);
    }
    PlaceCursor();
    m_hint->SetVisible(GetText().IsEmpty() && !IsInFocus());
}

// Sets the cursor at the right edge of the glyph before it: index 3 stands after glyph 2, at its
// quadX plus advanceX. Index 0 stands at the left edge of the first glyph, or, without glyphs,
// where the label's alignment starts a text.
void UIInputBox::PlaceCursor()
{
    BMLabel* label = GetLabel();
    if (!m_cursorArea || !label) return;
    const Vec2f textSize = label->GetTextSize();
    const int32_t lines = label->GetLineCount();
    const float h = lines > 0 ? textSize.y / float(lines) : textSize.y;
    m_cursorArea->SetSize(h / 15, h);

    const int32_t length = Vesk::Utf8Length(GetText());
    if (m_cursor > length) m_cursor = length - 1;
    if (IsInFocus()) m_cursor = s3eIMEGetInt(S3E_IME_CURSOR);
    m_cursor = std::max(0, m_cursor);

    Vesk::Text& text = label->GetTextObject();
    const std::vector<Vesk::text::PlacedGlyph*> glyphs = text.GetPlacedGlyphs();
    const float top = text.GetBounds()[1];
    int32_t line = 0, count = 1;
    float x = 0;
    if (m_cursor == 0 || m_cursor > int32_t(glyphs.size())) {
        if (!glyphs.empty()) {
            x = glyphs.front()->quadX;
        } else {
            const int32_t align = label->GetHAlign();
            x = align == BMLabel::kAlignCentre ? label->GetWidth() / 2
                : align == BMLabel::kAlignRight ? label->GetWidth() : 0;
        }
    } else {
        const Vesk::text::PlacedGlyph* g = glyphs[size_t(m_cursor - 1)];
        float u = g->quadY - top;
        if (u >= textSize.y) u = textSize.y - 1;
        line = h > 0 ? int32_t(std::floor(u / h)) : 0;
        count = lines;
        x = g->quadX + g->advanceX;
    }
    const float H = label->GetHeight();
    float y;
    switch (label->GetVAlign()) {
    case BMLabel::kAlignTop: y = float(line) * h; break;
    case BMLabel::kAlignMiddle: y = (H - 2 * h) / 2 + float(line + 1) * h / 2; break;
    case BMLabel::kAlignBottom: y = H - float(count - line) * h; break;
    default: y = (H - h) / 2; break;
    }
    m_cursorArea->SetPosition(x, y);

    UIScrollArea* scroll = GetScrollArea();
    if (GetFitMode() != kFitScrollingText || !scroll) return;
    // The cursor's x measured from the box's left edge, however far the label has scrolled. Past
    // the right edge, with a box 300 wide, right padding 10 and x 400, the target is 240 - 400 -
    // 10 = -170, which aims the cursor at about 230 and leaves room for more characters.
    const float inBox = label->LocalToWorld(x, 0).x - LocalToWorld(0, 0).x;
    if (inBox > GetWidth() - GetPaddingRight())
        scroll->ScrollTo(0.8f * GetWidth() - x - GetPaddingRight(), 0, 0.2f, 0);
    else if (inBox < GetPaddingLeft())
        scroll->ScrollTo(0.4f * GetWidth() - x - GetPaddingLeft(), 0, 0.2f, 0);
}

// --- state -------------------------------------------------------------------------------------------

void UIInputBox::StartBlinking()
{
    Area& cursor = *m_cursorArea;
    cursor.StopAnimation(nullptr);
    cursor.SetVisible(true);
    cursor.ApplyChanges();
    // Shown for the first half of the period, hidden for the second.
    const float half = m_blinkPeriod / 2;
    // The switch to hidden takes this long and is taken off the hidden half, so the period is
    // kept: for a period of 1 it is 0.5 + 0.001 + 0.499.
    constexpr float kStep = 0.001f;
    cursor.AnimateVisible(half, 0, 0);
    cursor.SetVisible(false);
    cursor.AnimateVisible(kStep, 0, 0);
    cursor.AnimateVisible(half - kStep, 0, 0);
    cursor.SetAnimationRepeat(kPropVisible, 0);
}

void UIInputBox::UpdateEnabledState()
{
    UpdateTextLayout();
    const bool enabled = IsEnabled();
    if (enabled) {
        for (const char* g : {Vesk::kTapGestureEvent, Vesk::kDragGestureEvent, Vesk::kSwipeGestureEvent,
                              Vesk::kTouchGestureEvent})
            AcceptGesture(g);
        if (m_sideButton) m_sideButton->Enable();
    } else {
        ClearAcceptedGestures();
        SetFocused(false);
    }
    // Read after the focus is dropped above, so a disabled box shows no cursor.
    const bool focused = IsInFocus();
    if (GetKind() == kBackgroundColor)
        SetAreaColor(!enabled ? kDisabledGrey : focused ? Brighter(m_normalColor) : m_normalColor);
    if (m_cursorArea) {
        if (focused) {
            // A running blink is left alone; restarting it at each hotkey or tap would hold the
            // cursor visible.
            if (!m_cursorArea->IsAnimating()) StartBlinking();
        } else {
            m_cursorArea->StopAnimation(nullptr);
            m_cursorArea->SetVisible(false);
        }
    }
    if (!m_sideButton) return;
    const float stored = m_sideButton->GetPaddingRight();
    const bool shown = !sideButtonOnlyInFocus || focused;
    m_sideButton->SetVisible(shown);
    StorePaddingRight(shown ? stored + m_sideButton->GetWidth() : stored);
    UpdateTextLayout();
}

// --- input -------------------------------------------------------------------------------------------

bool UIInputBox::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    // Event names are compared as pointers, so an event has to carry the shared constant itself,
    // not an equal string.
    const char* type = event->GetTypeName();
    if (m_sideButton && sender == m_sideButton.Get() && type == kUIButtonEvent) {
        Clear();
        if (!IsInFocus()) SetFocused(true);
        return true;
    }
    if (sender != this) return false;
    if (type == Vesk::kTapGestureEvent) {
        SetFocused(true);
        // The platform gets the text before the cursor index, which counts in that text;
        // UpdateEnabledState comes after both, as its layout reads the index back.
        SyncPlatformText();
        auto* tap = static_cast<Vesk::TapGestureEvent*>(event);
        const Vec2f p = ScreenToLocal(*GetLabel(), tap->x, tap->y);
        SetCursorFromPoint(p.x, p.y);
        UpdateEnabledState();
        SendEvent(kUIInputCursorEvent, m_cursorEvent);
        return true;
    }
    return event->GetFamily() == Vesk::kTouchGestureEvent || event->GetFamily() == Vesk::kDragGestureEvent;
}

// Takes the first glyph the point is neither right of nor below, and puts the cursor before or
// after it by its middle. For glyph 2 at x 20, 10 wide, x 23 gives 2 and x 27 gives 3. A point
// past them all gives the end of the text.
void UIInputBox::SetCursorFromPoint(float x, float y)
{
    const std::vector<Vesk::text::PlacedGlyph*> glyphs = GetLabel()->GetTextObject().GetPlacedGlyphs();
    int32_t cursor = int32_t(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Vesk::text::PlacedGlyph& g = *glyphs[i];
        if (x > g.quadX + g.advanceX || y > g.quadY + g.quadHeight) continue;
        cursor = int32_t(i) + (x > g.quadX + g.quadWidth / 2 ? 1 : 0);
        break;
    }
    m_cursor = std::min(cursor, Vesk::Utf8Length(GetText()));
    SendCursorToPlatform();
}

void UIInputBox::OnKeyInput(int32_t key, const char* text, int32_t length)
{
    if (!IsInFocus()) return;
    const Vesk::String before = GetText();
    const int32_t cursorBefore = m_cursor;
    if (key == kKeyTextChanged) {
        char buffer[kPlatformBuffer] = {0};
        s3eIMEGetText(buffer, kPlatformBuffer);
        buffer[kPlatformBuffer - 1] = 0;
        Vesk::String typed(buffer);
        m_cursor = s3eIMEGetInt(S3E_IME_CURSOR);
        // A negative limit means none. With a limit of 5, "abcdefg" and cursor 7 become "abcde"
        // and 5.
        if (m_maxLength >= 0) {
            if (Vesk::Utf8Length(typed) > m_maxLength) typed = Vesk::Utf8Substring(typed, 0, m_maxLength);
            m_cursor = std::min(m_cursor, m_maxLength);
        }
        StoreText(typed);
    } else if (key == kKeyBackspace) {
        if (EditsLocally() && !GetText().IsEmpty()) {
            // Backspace removes the character before the cursor: "abcd" with cursor 3 becomes
            // "abd" with cursor 2. At the start nothing is removed and the cursor stays.
            if (RemoveCharacter(m_cursor - 1)) m_cursor = std::max(0, m_cursor - 1);
            SyncPlatformText();
        }
    } else if (key == kKeyDeleteCode && EditsLocally()) {
        if (!GetText().IsEmpty()) {
            RemoveCharacter(m_cursor);
            SyncPlatformText();
        }
    } else if (key == kKeyTab) {
        return;
    } else if (key == kKeyEnterCode || key == kKeyEnterAlt) {
        // The focus goes first, so listeners of the submit event find the box already unfocused.
        SetFocused(false);
        SendEvent(kUIInputSubmitEvent, m_submitEvent);
    } else if (text && length == 1 && text[0] == kEscape[0]) {
        SetFocused(false);
    }
    if (m_cursor != cursorBefore) SendCursorToPlatform();
    UpdateTextLayout();
    // Backspace is left out, or a text already too wide could not be shortened step by step.
    if (key != kKeyBackspace && m_noOverflow &&
        GetLabel()->GetTextSize().x > GetWidth() - GetPaddingLeft() - GetPaddingRight()) {
        // The key would overflow the box: it is undone.
        StoreText(before);
        m_cursor = cursorBefore;
        SyncPlatformText();
        SendCursorToPlatform();
        UpdateTextLayout();
    }
    // Compared with the text before, so a mere cursor move or an undone key sends nothing.
    if (GetText() != before) SendEvent(kUIInputChangeEvent, m_changeEvent);
}

void UIInputBox::OnHotkey(const HotkeyBinding& hotkey)
{
    const Vesk::String& name = hotkey.name;
    BMLabel* label = GetLabel();
    const int32_t glyphs = int32_t(label->GetTextObject().GetPlacedGlyphs().size());
    if (name == "right") {
        m_cursor = std::min(m_cursor + 1, glyphs);
    } else if (name == "left") {
        m_cursor = std::max(m_cursor - 1, 0);
    } else if (name == "up" || name == "down") {
        const int32_t lines = label->GetLineCount();
        const float h = lines > 0 ? label->GetTextSize().y / float(lines) : 0;
        // Aims at the middle of the line above or below: from a cursor at y 40 with lines of 20,
        // up asks for y 30 and down for y 70.
        const float dy = name == "up" ? -h / 2 : 1.5f * h;
        SetCursorFromPoint(m_cursorArea->GetX(), m_cursorArea->GetY() + dy);
    } else if (name == "home") {
        m_cursor = 0;
    } else if (name == "end") {
        m_cursor = glyphs;
    } else if (name == "delete") {
        if (!GetText().IsEmpty()) {
            RemoveCharacter(m_cursor);
            SyncPlatformText();
        }
    }
    SendCursorToPlatform();
    UpdateEnabledState();
}

}  // namespace Duv
