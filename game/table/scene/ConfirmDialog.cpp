/*
 * Asks a question in a window and records the answer. The constructor lays out the message and the
 * buttons, hidden at first; Show clears the previous answer and OnButtonTap stores the new one.
 * Yes and No of a two-button question leave the window open until Hide is called, while the close
 * button and the single button hide it themselves. The close button may be missing, so each use of
 * it is guarded.
 */
#include "game/table/scene/ConfirmDialog.h"

#include "engine/app/input/Gesture.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Label.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

const char kConfirmDialogTypeName[] = "ConfirmDialog";

namespace {

// Taps around the window land on it, not on what lies beneath.
constexpr float kHitMargin = 1000.0f;
// From this width on, the answer buttons are 500 wide instead of 400.
constexpr float kWideDialog = 1800.0f;

}  // namespace

ConfirmDialog::ConfirmDialog(const char* hotkeyName, float width, float height, const char* keyPrefix,
                             bool withCloseButton, const TextLookup& text, float screenWidth)
    : Window(width, height, withCloseButton), m_text(text), m_hotkeyName(hotkeyName ? hotkeyName : ""), m_width(width),
      m_height(height)
{
    // Without a lookup each key serves as its own text. This has to be settled before the buttons
    // below ask for their captions.
    if (!m_text) m_text = [](const char* key) { return Vesk::String(key); };
    SetName("confirmDialog");
    SetSize(width, height);
    SetByCenter(true);
    SetVisible(false);
    SetPosition(screenWidth / 2, 100);
    SetLayers(this, 7);
    AcceptGesture(Vesk::kTapGestureEvent);
    AcceptGesture(Vesk::kMouseoverGestureEvent);
    // Buttons beneath answer a press (a drag's start): the question takes it.
    AcceptGesture(Vesk::kDragGestureEvent);
    SetExtensionMargins(kHitMargin, kHitMargin, kHitMargin, kHitMargin);

    m_message = new Label("", 125, 30, kStyleBasic, width - 300, 50);
    m_message->SetName("message");
    m_message->SetSize(width - 250, height - 150);
    m_message->SetByCenter(true);
    // A long question wraps and, if need be, shrinks to stay on the paper.
    m_message->SetLineMode(1);
    m_message->SetShrinkToFit(true);
    AddChildAt(m_message, width / 2, height / 2 - 50);

    // Both answers keep 200 from the sides. At width 1200, No covers 200 to 600 and Yes 600 to
    // 1000, so they just meet; a narrower window would make them overlap.
    const float b = width >= kWideDialog ? 500.0f : 400.0f;
    // The prefix selects another pair of captions; a null prefix leaves the plain keys "yes" and
    // "no".
    const Vesk::String prefix(keyPrefix ? keyPrefix : "");
    m_yes = new ButtonRound(m_text((prefix + "yes").CStr()).CStr(), b, 100, 0);
    m_yes->SetName("yes");
    m_yes->SetPosition(width - b - 200, height - 100 - 50);
    m_yes->SetTapIgnored(false);
    SetLayers(m_yes, 7);
    AddChild(m_yes);
    m_no = new ButtonRound(m_text((prefix + "no").CStr()).CStr(), b, 100, 0);
    m_no->SetName("no");
    m_no->SetPosition(200, height - 100 - 50);
    m_no->SetTapIgnored(false);
    SetLayers(m_no, 7);
    AddChild(m_no);
    // The window's own close button, above the answers.
    m_close = Window::GetCloseButton();
    if (m_close) {
        m_close->SetTapIgnored(false);
        SetLayers(m_close, 7);
        m_close->RemoveFromParent();
        AddChild(m_close);
    }
}

ConfirmDialog::~ConfirmDialog() = default;

// Without a hotkey manager nothing is registered and the buttons are left to taps. The scene is
// passed along with each registration.
void ConfirmDialog::RegisterHotkeys(Vesk::BaseScene* scene)
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    if (!hotkeys) return;
    hotkeys->AddHotkeyComponent(m_no, scene);
    hotkeys->AddHotkeyComponent(m_yes, scene);
    // Y and N answer it as the buttons do.
    hotkeys->BindHotkeyTap("no", m_no, scene);
    hotkeys->BindHotkeyTap("yes", m_yes, scene);
    if (m_close) hotkeys->AddHotkeyComponent(m_close, scene);
}

// Takes finished text without a lookup and leaves m_textKey unchanged.
void ConfirmDialog::SetText(const char* text) { m_message->SetRawText(text ? text : ""); }

void ConfirmDialog::SetTextKey(const char* key)
{
    m_textKey = key ? key : "";
    m_message->SetText(m_text(m_textKey.CStr()).CStr());
}

void ConfirmDialog::SetSingleButton(bool single)
{
    m_single = single;
    if (m_no) {
        m_no->SetVisible(false);
        m_no->RemoveFromParent();
    }
    m_yes->SetByCenter(true);
    m_yes->SetCaption(m_text("ok").CStr());
    // The position is now the button's centre. At height 500 a button 100 high is centred at 400
    // and covers 350 to 450, the same row as the two answers had.
    m_yes->SetPosition(m_width / 2, m_height - m_yes->GetHeight());
    // Clear of the frame's border on both sides (100 narrower set the text on the border).
    m_message->SetSize(m_width - 2 * kWindowBorderLimit, m_height - 150);
    m_message->SetByCenter(true);
    m_message->SetPosition(m_width / 2, m_height / 2);
}

void ConfirmDialog::Show()
{
    m_shown = true;
    // Reset so that the answer to an earlier question is not taken for this one.
    m_answer = Closed;
    SetVisible(true);
    AcceptGesture(Vesk::kTapGestureEvent);
    m_yes->SetTapIgnored(false);
    if (!m_single) m_no->SetTapIgnored(false);
    if (m_close) m_close->SetTapIgnored(false);
}

// Leaves m_answer alone, so the answer can still be read once the window is gone.
void ConfirmDialog::Hide()
{
    m_shown = false;
    SetVisible(false);
}

// Climbs the parent chain, so the dialog itself and anything nested in it count as held; null does
// not.
bool ConfirmDialog::Holds(const Duv::Component* component) const
{
    for (const Duv::Component* c = component; c; c = c->GetParent())
        if (c == this) return true;
    return false;
}

// Returns true only for a tap on one of the dialog's active buttons. A tap on the message or the
// paper returns false and leaves the answer as it was.
bool ConfirmDialog::OnButtonTap(Duv::Component* component, const Vesk::GestureEvent& event)
{
    if (!event.IsKindOf(Vesk::kTapGestureEvent) || !component) return false;
    // Every answer sounds here, so that no owner has to.
    auto sound = [] {
        if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
    };
    if (component == m_yes.Get()) {
        sound();
        m_answer = Yes;
        // With two answers the window stays up here, and closing it is left to the caller.
        if (m_single) Hide();
        return true;
    }
    // With a single button, No has been taken out of the window and no longer counts as an answer.
    if (component == m_no.Get() && !m_single) {
        sound();
        m_answer = No;
        return true;
    }
    if (m_close && component == m_close.Get()) {
        sound();
        Hide();
        m_answer = Closed;
        return true;
    }
    return false;
}

}  // namespace Zov
