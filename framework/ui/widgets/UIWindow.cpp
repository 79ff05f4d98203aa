/*
 * Builds pop-up panels in two layers: the window component itself and a content area inside it,
 * which receives the children passed to AddChild. Button clicks arrive in OnUIEvent, where each
 * dialog class deals with its own buttons and hands the rest to its base class. Submitting a
 * dialog also closes it, so listeners get the close event first and the submit event second. Two
 * flags, of which at most one is set, choose what is recentred after a resize, and a third makes
 * the window cover its parent while the content keeps the requested size.
 */
#include "framework/ui/widgets/UIWindow.h"

namespace Duv {

namespace {

const char* const kWindowGestures[] = {Vesk::kTapGestureEvent, Vesk::kDragGestureEvent, Vesk::kSwipeGestureEvent,
                                       Vesk::kTouchGestureEvent};

void AcceptWindowGestures(Component& c)
{
    for (const char* g : kWindowGestures) c.AcceptGesture(g);
}

UITextButton* WindowButton(const char* text)
{
    return new UITextButton(text, UITextArea::kFitNone, nullptr);
}

}  // namespace

// --- window ------------------------------------------------------------------------------------------

UIWindow::UIWindow(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    m_content = new Area(r, g, b, a);
    // m_content has to be set by now, because Start dereferences it.
    Start();
}

UIWindow::UIWindow(const char* backgroundImage)
{
    m_content = new Area(backgroundImage, kBackgroundImage);
    Start();
}

UIWindow::UIWindow()
{
    m_content = new Area(kBackgroundNone);
    Start();
}

UIWindow::~UIWindow() = default;

void UIWindow::Start()
{
    m_closeEvent = new UIWindowCloseEvent;
    m_content->SetByCenter(true);
    // The qualified call attaches the content to the window itself. UIWindow::AddChild would try
    // to put the content area inside itself.
    Component::AddChild(m_content);
    m_closeButton = WindowButton("Close");
    m_content->AddChild(m_closeButton);
    m_closeButton->AddListener(kUIButtonEvent, this);
    Enable();
}

bool UIWindow::IsKindOf(const char* typeName) const
{
    return typeName == kUIWindowTypeName || UIComponent::IsKindOf(typeName);
}

Component* UIWindow::AddChild(Component* child) { return m_content->AddChild(child); }

bool UIWindow::IsShown() const { return GetParent() && IsVisible(); }

void UIWindow::Show(bool animated)
{
    if (animated) ApplyChanges();
    SetVisible(true);
    SetAlpha(255);
    if (animated) AnimateChanges(m_fade, 0, false);
    UpdateEnabledState();
}

void UIWindow::Close(bool animated)
{
    // A listener of the close event may drop the last outside reference. This one keeps the window
    // alive until the members below have been used.
    Vesk::RefPtr<UIWindow> keep(this);
    SendEvent(kUIWindowCloseEvent, m_closeEvent);
    m_closingByTap = false;
    if (animated) {
        StopAnimations();
        ApplyChanges();
    }
    SetVisible(false);
    SetAlpha(0);
    if (animated) {
        AnimateChanges(m_fade, 0, false);
        // Removal waits for the fade, since a window taken from its parent now would not be seen
        // fading.
        if (m_removeOnClose) RemoveWhenAnimationsEnd();
    } else if (m_removeOnClose) {
        RemoveFromParentLater();
    }
    UpdateEnabledState();
}

void UIWindow::UpdateEnabledState()
{
    AcceptWindowGestures(*this);
    // Show and Close both come through here, so the flag must be checked: without it the next Show
    // would give the content its gestures back and undo SetClosableByOutsideTap(true).
    if (!m_contentPasses) AcceptWindowGestures(*m_content);
}

bool UIWindow::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    if (sender == m_closeButton.Get() && type == kUIButtonEvent) {
        Close(true);
        return true;
    }
    // Past the close button, only gestures sent by the window itself count. A tap is consumed even
    // when it does not close the window, and so are touches and drags.
    if (sender != this) return false;
    if (type == Vesk::kTapGestureEvent) {
        if (m_closesOnTap) {
            m_closingByTap = true;
            Close(true);
        }
        return true;
    }
    return event->GetFamily() == Vesk::kTouchGestureEvent || event->GetFamily() == Vesk::kDragGestureEvent;
}

void UIWindow::SetClosableByOutsideTap(bool closable)
{
    m_contentPasses = closable;
    if (closable) m_content->ClearAcceptedGestures();
    else AcceptWindowGestures(*m_content);
}

void UIWindow::SetDimBackground(uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool keepCentred)
{
    m_fillsParent = true;
    SetKind(kBackgroundImage);
    SetTexture(nullptr);
    SetAreaColor({r, g, b, a});
    // With m_fillsParent already set, the unqualified SetPosition and SetSize would act on the
    // content instead of the window, hence the Component calls. Without a parent the size is left
    // to OnParentChanged.
    Component::SetPosition(0, 0);
    if (Component* parent = GetParent()) Component::SetSize(parent->GetWidth(), parent->GetHeight());
    if (keepCentred) {
        m_centreContent = false;
        m_keepCentred = true;
        if (GetParent()) Center();
    }
}

void UIWindow::SetCentreContent(bool centre)
{
    // Clears the other centring flag whatever the argument, so passing false switches both kinds
    // of recentring off for later SetSize calls.
    m_keepCentred = false;
    m_centreContent = centre;
}

void UIWindow::KeepCentered()
{
    m_centreContent = false;
    m_keepCentred = true;
    if (GetParent()) Center();
}

void UIWindow::CentreContent()
{
    m_content->CenterHorizontally();
    m_content->CenterVertically();
}

void UIWindow::Center()
{
    CentreContent();
    // A window that covers its parent stays at 0, 0, so only its content is centred.
    if (m_fillsParent) return;
    CenterHorizontally();
    CenterVertically();
}

void UIWindow::SetPosition(float x, float y, bool keepChildren)
{
    if (m_fillsParent) m_content->SetPosition(x, y, keepChildren);
    else Component::SetPosition(x, y, keepChildren);
}

void UIWindow::SetSize(float width, float height)
{
    // The content takes the size in either mode. For a window filling a 2048 x 1536 parent,
    // SetSize(400, 300) gives 400 x 300 content and leaves the window at 2048 x 1536.
    m_content->SetSize(width, height);
    if (!m_fillsParent) Component::SetSize(width, height);
    if (m_keepCentred) Center();
    else if (m_centreContent) CentreContent();
}

void UIWindow::OnParentChanged()
{
    Component* parent = GetParent();
    // The parent is null after removal, and then there is nothing to measure against.
    if (!parent) return;
    if (m_fillsParent) {
        Component::SetSize(parent->GetWidth(), parent->GetHeight());
        if (m_keepCentred) Center();
    } else {
        CentreContent();
    }
}

// --- dialogs -----------------------------------------------------------------------------------------

UIDialog::UIDialog(const char* backgroundImage) : UIWindow(backgroundImage) { Start(); }
// Start is private and not virtual, so each constructor runs its own class's version after the
// base class has finished. The content area therefore exists when the dialog adds its button.
UIDialog::UIDialog(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : UIWindow(r, g, b, a) { Start(); }
UIDialog::UIDialog() { Start(); }
UIDialog::~UIDialog() = default;

void UIDialog::Start()
{
    m_submitEvent = new UIDialogSubmitEvent;
    m_submit = WindowButton("Submit");
    AddChild(m_submit);
    m_submit->AddListener(kUIButtonEvent, this);
}

bool UIDialog::IsKindOf(const char* typeName) const
{
    return typeName == kUIDialogTypeName || UIWindow::IsKindOf(typeName);
}

void UIDialog::Submit()
{
    Vesk::RefPtr<UIDialog> keep(this);
    // Set before Close, so a listener of the close event can already tell a submit from a plain
    // close through IsSubmitted.
    m_submitted = true;
    Close(true);
    SendEvent(kUIDialogSubmitEvent, m_submitEvent);
}

bool UIDialog::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    if (sender == m_submit.Get() && event->GetTypeName() == kUIButtonEvent) {
        Submit();
        return true;
    }
    return UIWindow::OnUIEvent(sender, event);
}

UIConfirmDialog::UIConfirmDialog(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : UIDialog(r, g, b, a) { Start(); }
UIConfirmDialog::UIConfirmDialog() { Start(); }
UIConfirmDialog::~UIConfirmDialog() = default;

void UIConfirmDialog::Start()
{
    m_cancel = WindowButton("No");
    AddChild(m_cancel);
    m_cancel->AddListener(kUIButtonEvent, this);
    // The close button still exists and is only hidden, which leaves "Yes" and "No" as the visible
    // choices.
    GetCloseButton()->SetVisible(false);
    GetSubmitButton()->SetText("Yes");
}

bool UIConfirmDialog::IsKindOf(const char* typeName) const
{
    return typeName == kUIConfirmDialogTypeName || UIDialog::IsKindOf(typeName);
}

void UIConfirmDialog::Show(bool animated)
{
    UIDialog::Show(animated);
    m_confirmed = false;
}

bool UIConfirmDialog::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    // Both answers end in Submit, so the submit event alone does not mean yes and its listener has
    // to read IsConfirmed. The answer is stored first because Submit sends its events before
    // returning. "Yes" stores true and falls through to UIDialog, which submits; "No" submits
    // here.
    if (event->GetTypeName() == kUIButtonEvent) {
        if (sender == GetSubmitButton()) {
            m_confirmed = true;
        } else if (sender == m_cancel.Get()) {
            m_confirmed = false;
            Submit();
            return true;
        }
    }
    return UIDialog::OnUIEvent(sender, event);
}

UIConfirmDialogText::UIConfirmDialogText(const char* text) : UIConfirmDialog(150, 150, 150, 255)
{
    m_text = new UITextArea(text, UITextArea::kFitNone, nullptr);
    AddChild(m_text);
}

UIConfirmDialogText::~UIConfirmDialogText() = default;

void UIConfirmDialogText::SetSize(float width, float height)
{
    // Lays out the text above two 200 x 100 buttons with margins of 20. At 600 x 400 the text is
    // 560 x 260 and ends at y 280, where the buttons begin; "No" spans x 20 to 220 and "Yes" 380
    // to 580. Below a width of 440 the buttons overlap, and a height of 140 or less leaves no room
    // for text.
    UIConfirmDialog::SetSize(width, height);
    m_text->SetPosition(20, 20);
    m_text->SetSize(width - 40, height - 140);
    m_text->GetLabel()->SetLineMode(2);
    GetSubmitButton()->SetPosition(width - 220, height - 120);
    GetSubmitButton()->SetSize(200, 100);
    GetCancelButton()->SetPosition(20, height - 120);
    GetCancelButton()->SetSize(200, 100);
}

void UIConfirmDialogText::StyleButtons()
{
    GetContentArea()->SetKind(kBackgroundColor);
    GetContentArea()->SetAreaColor({150, 150, 150, 255});
    // The close button is left out because UIConfirmDialog hides it.
    for (UITextButton* button : {GetSubmitButton(), GetCancelButton()}) {
        button->SetNormalColor({180, 180, 180, 255});
        button->SetPadding(15, 15, 15, 15);
        button->SetFitMode(UITextArea::kFitShrinkText);
        button->SetTextColorRGBA(0, 0, 0, 255);
    }
}

}  // namespace Duv
