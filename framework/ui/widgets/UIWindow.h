#pragma once
// Pop-up panels. A window holds a content area (its background and all its
// children) and a "Close" button, fades in and out, and may close on a tap
// outside its content. A dialog adds "Submit" and "UIDialogSubmitEvent"; a
// confirm dialog is a yes/no question whose answer is read from
// IsConfirmed; a text confirm dialog has a text body.
#include "framework/ui/widgets/UITextButton.h"

namespace Duv {

using UIWindowCloseEvent = NamedUIEvent<kUIWindowCloseEvent>;
using UIDialogSubmitEvent = NamedUIEvent<kUIDialogSubmitEvent>;

class UIWindow : public UIComponent {
public:
    // The content area filled with the colour.
    UIWindow(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // The content area showing the image.
    explicit UIWindow(const char* backgroundImage);
    UIWindow();
    ~UIWindow() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUIWindowTypeName; }
    // Into the content area.
    Component* AddChild(Component* child) override;
    // A window that fills its parent moves its content instead.
    void SetPosition(float x, float y, bool keepChildren = false) override;
    void SetSize(float width, float height) override;
    void OnParentChanged() override;
    void UpdateEnabledState() override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;

    // It has a parent and is visible.
    virtual bool IsShown() const;
    virtual void Show(bool animated);
    // "UIWindowCloseEvent", then it fades out (and leaves its parent with
    // remove on close).
    virtual void Close(bool animated);
    virtual void Center();

    // True: taps on the content reach the window as well (and close it when
    // it closes on taps).
    void SetClosableByOutsideTap(bool closable);
    // The window covers its parent in the colour; the content carries the
    // window's size and place.
    void SetDimBackground(uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool keepCentred);
    void SetCentreContent(bool centre);
    void KeepCentered();
    void SetClosesOnTap(bool closes) { m_closesOnTap = closes; }
    void SetRemoveOnClose(bool remove) { m_removeOnClose = remove; }
    void SetFadeDuration(float seconds) { m_fade = seconds; }
    // True only while the close event of a tap-close is being sent.
    bool IsClosingByTap() const { return m_closingByTap; }
    bool FillsParent() const { return m_fillsParent; }
    Area* GetContentArea() const { return m_content; }
    UITextButton* GetCloseButton() const { return m_closeButton; }

private:
    void Start();
    void CentreContent();

    Vesk::RefPtr<UITextButton> m_closeButton;
    Vesk::RefPtr<Area> m_content;
    bool m_removeOnClose = false;
    bool m_closesOnTap = false;
    bool m_contentPasses = false;
    bool m_centreContent = true;
    bool m_keepCentred = false;
    bool m_fillsParent = false;
    Vesk::RefPtr<UIWindowCloseEvent> m_closeEvent;
    bool m_closingByTap = false;
    float m_fade = 0.25f;
};

class UIDialog : public UIWindow {
public:
    explicit UIDialog(const char* backgroundImage);
    UIDialog(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    UIDialog();
    ~UIDialog() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUIDialogTypeName; }
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;

    bool IsSubmitted() const { return m_submitted; }
    UITextButton* GetSubmitButton() const { return m_submit; }

protected:
    void Submit();
    void SetSubmitted(bool submitted) { m_submitted = submitted; }

private:
    void Start();

    Vesk::RefPtr<UITextButton> m_submit;
    bool m_submitted = false;
    Vesk::RefPtr<UIDialogSubmitEvent> m_submitEvent;
};

class UIConfirmDialog : public UIDialog {
public:
    UIConfirmDialog(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    UIConfirmDialog();
    ~UIConfirmDialog() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUIConfirmDialogTypeName; }
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;
    // Shown with the answer cleared.
    void Show(bool animated) override;

    bool IsConfirmed() const { return m_confirmed; }
    UITextButton* GetCancelButton() const { return m_cancel; }

private:
    void Start();

    Vesk::RefPtr<UITextButton> m_cancel;
    bool m_confirmed = false;
};

class UIConfirmDialogText : public UIConfirmDialog {
public:
    explicit UIConfirmDialogText(const char* text);
    ~UIConfirmDialogText() override;

    void SetSize(float width, float height) override;
    // Grey content, light grey buttons with black shrinking text.
    virtual void StyleButtons();

    UITextArea* GetTextArea() const { return m_text; }

private:
    Vesk::RefPtr<UITextArea> m_text;
};

}  // namespace Duv
