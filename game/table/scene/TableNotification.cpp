/*
 * Builds a dark panel with a text and a close button, and fades it in and out. It starts
 * invisible; Show makes it visible and tappable, and Hide fades it out for removal. The m_shown
 * flag ties these together, so a notice on its way out cannot be given taps again.
 */
#include "game/table/scene/TableNotification.h"

#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr float kCloseSize = 80.0f, kPadding = 30.0f;

}  // namespace

TableNotification::TableNotification(const Vesk::String& text) : Duv::Area(11, 29, 51, 230)
{
    SetName("notification");
    SetSize(kWidth, kHeight);
    // The text is 620 wide and ends at x 650, clear of the close button, which starts at 670.
    m_text = new Label(text.CStr(), kPadding, kPadding, kStyleBasic, kWidth - 2 * kPadding - kCloseSize,
                       kHeight - 2 * kPadding);
    m_text->SetShrinkToFit(true);
    m_text->SetName("notificationText");
    AddChild(m_text);
    m_close = new Button("common/close_frame.png", "common/close_frame_pushed.png");
    m_close->SetName("notificationClose");
    m_close->SetSize(kCloseSize, kCloseSize);
    m_close->SetPosition(kWidth - kCloseSize - 10, 10);
    AddChild(m_close);
    SetLayersRecursive(7);
    SetVisible(false);
}

TableNotification::~TableNotification() = default;

void TableNotification::Show()
{
    m_shown = true;
    SetVisible(true);
    SetAlpha(0);
    // Commits alpha 0 as the start of the fade, which then runs up to the panel's own 230.
    ApplyChanges();
    SetAlpha(230);
    AnimateChanges(kFadeSeconds, 0, false);
    TakeTaps();
}

void TableNotification::TakeTaps()
{
    if (!m_shown) return;
    SetTapIgnored(false);
    m_close->SetTapIgnored(false);
    m_text->SetTapIgnored(false);
}

void TableNotification::Hide()
{
    if (!m_shown) return;
    m_shown = false;
    SetTapIgnored(true);
    m_close->SetTapIgnored(true);
    ApplyChanges();
    SetAlpha(0);
    AnimateChanges(kFadeSeconds, 0, false);
    RemoveWhenAnimationsEnd();
}

}  // namespace Zov
