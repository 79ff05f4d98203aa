/*
 * Two windows that show a LanguageEntry and pass the user's choice to the LanguageDownloader. In
 * both, the constructor builds the children, SetLanguage fills in the entry's texts, and SetSize
 * stacks the children from top to bottom and takes the window's height from the last row. Changed
 * texts therefore need a new layout, which is left out until a width has been set. Button presses
 * arrive in OnUIEvent through the listener given to PopupButton; the download window also listens
 * for the downloader's error event.
 */
#include "game/screens/settings/LangPopups.h"

#include <algorithm>
#include <cstring>

#include "engine/app/text/TextMarkup.h"
#include "framework/app/game/Game.h"
#include "framework/ui/core/UIEvent.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Window.h"

namespace Zov {

namespace {

const Duv::Color4 kFaintInk{163, 137, 115, 255};
const Duv::Color4 kInk{81, 59, 40, 255};

// Null when there is no game, no such provider or one of another type. The local reference ends
// with the call, so the raw pointer is meant for immediate use and relies on another owner.
Duv::LanguageDownloader* Downloader()
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Vesk::DataProvider> found = game ? game->FindDataProvider(Duv::kLanguageDownloaderTypeName) : nullptr;
    return dynamic_cast<Duv::LanguageDownloader*>(found.Get());
}

void Frame(Duv::UIWindow& window)
{
    window.GetContentArea()->SetBackground({Duv::kBackgroundNinePatch, {}, kWindowFrameImage});
    window.GetContentArea()->SetMaxBorderSize(kWindowBorderLimit);
}

// Shown literally: the texts come from the translation service.
Vesk::RefPtr<Duv::UITextArea> Body(const Duv::Color4& colour, int32_t fontSize)
{
    Vesk::RefPtr<Duv::UITextArea> text(new Duv::UITextArea("", Duv::UITextArea::kFitNone, kLabelFontName));
    text->SetRawText(true);
    text->SetTextColor(colour.Pack());
    if (Duv::BMLabel* label = text->GetLabel()) {
        label->SetFontSize(fontSize);
        label->SetLineMode(1);
        label->SetHAlign(2);
        label->SetVAlign(2);
    }
    return text;
}

// Height of the text as wrapped at the area's present width, so callers set the width first. The
// layout is updated before measuring, or the size could belong to an earlier text or width.
// Without a label the area's own height is returned.
float TextHeight(Duv::UITextArea& text)
{
    text.UpdateTextLayout();
    return text.GetLabel() ? text.GetLabel()->GetTextSize().y : text.GetHeight();
}

Vesk::RefPtr<Duv::UITextButton> PopupButton(const Vesk::String& caption, Duv::UIListener* listener)
{
    Vesk::RefPtr<Duv::UITextButton> button(
        new Duv::UITextButton(caption.CStr(), "common/frames/normal_but.png", Duv::UITextArea::kFitShrinkText,
                              kLabelFontName));
    button->SetKind(Duv::kBackgroundThreePatch);
    button->SetSplits(1.0f / 3, 2.0f / 3, 0, 1);
    button->SetPressedImage("common/frames/normal_but_pressed.png");
    button->SetDisabledImage("common/frames/normal_but_dis.png");
    button->SetTextColor(Duv::Color4{236, 221, 192, 255}.Pack());
    button->SetPadding(20, 30, 30, 30);
    button->SetRawText(true);
    button->AddListener(Duv::kUIButtonEvent, listener);
    return button;
}

Vesk::RefPtr<Label> NameLabel(float height)
{
    Vesk::RefPtr<Label> name(new Label("Name", 0, 0, kStyleNice, 100, height));
    return name;
}

// Where the next row may begin: y 100 and height 70 give 170.
float Bottom(const Duv::Component& c) { return c.GetY() + c.GetHeight(); }

}  // namespace

// --- the pack window ---------------------------------------------------------------------------------

LangPopup::LangPopup(Duv::LanguageEntry* entry)
{
    Frame(*this);
    m_name = NameLabel(50);
    AddChild(m_name);
    m_disclaimer = Body(kFaintInk, 30);
    // The common texts set in this constructor are defaults: they stay when the entry is null,
    // because SetLanguage then returns before replacing them.
    m_disclaimer->SetText(CommonText("lang_disclaimer").CStr());
    AddChild(m_disclaimer);
    m_credits = Body(kInk, 30);
    AddChild(m_credits);
    m_invitation = Body(kInk, 30);
    m_invitation->SetText(CommonText("lang_improve").CStr());
    AddChild(m_invitation);
    m_download = PopupButton(CommonText("lang_download"), this);
    AddChild(m_download);
    if (Duv::UITextButton* close = GetCloseButton()) {
        close->SetText("");
        close->SetNormalImage(kWindowCloseImage);
        close->SetPressedImage(kWindowClosePressedImage);
    }
    // Comes last because SetLanguage uses the children without checking them for null.
    SetLanguage(entry);
}

LangPopup::~LangPopup() = default;

bool LangPopup::IsKindOf(const char* typeName) const
{
    // The pointer comparison is a shortcut for the shared constant; strcmp finds the same name
    // held elsewhere. The type name must not be null.
    return typeName == kLangPopupTypeName || std::strcmp(typeName, kLangPopupTypeName) == 0 ||
           Duv::UIWindow::IsKindOf(typeName);
}

void LangPopup::SetLanguage(Duv::LanguageEntry* entry)
{
    m_entry = entry;
    // A null entry is stored, but the earlier texts remain; the download button then does nothing.
    if (!entry) return;
    // Escaped because this label, unlike the text areas made by Body, is not set to raw text.
    m_name->SetText(Vesk::text::EscapeMarkup(entry->name.CStr()).CStr());
    m_disclaimer->SetText(entry->disclaimer.CStr());
    m_invitation->SetText(entry->joinUs.CStr());
    Vesk::String translators;
    // The comma goes between names, not before the first: "A" and "B" give "A, B". No translators
    // leaves an empty second line under madeBy.
    for (const Vesk::String& name : entry->translators)
        translators = translators.IsEmpty() ? name : translators + ", " + name;
    m_credits->SetText((entry->madeBy + "\n" + translators).CStr());
    m_download->SetText((entry->downloaded ? entry->update : entry->download).CStr());
    // A pack not yet downloaded offers the download, an installed one with an update offers that,
    // and an installed one without an update has no button.
    m_download->SetVisible(!entry->downloaded || entry->updated);
    if (m_width > 0) SetSize(m_width, m_height);
}

// The height is stored for repeated layouts but does not set the window's height, which follows
// from the rows. With width 1000, an invitation 60 high and a disclaimer 40 high, the credits end
// at 370, the invitation at 430, the disclaimer spans 480 to 520, the button 570 to 670, and the
// window is 770 high. A hidden download button still takes its space.
void LangPopup::SetSize(float width, float height)
{
    m_width = width;
    m_height = height;
    // Keeps the width positive in windows of 200 or less.
    const float inner = std::max(1.0f, width - 200);
    m_name->SetPosition(100, 100);
    m_name->SetSize(inner, 70);
    m_credits->SetPosition(100, Bottom(*m_name));
    m_credits->SetSize(inner, 200);
    // The first size sets the width at which the text wraps; the second, below, cuts the height to
    // what was measured. The disclaimer is handled the same way.
    m_invitation->SetSize(inner, 200);
    m_invitation->SetPosition(100, Bottom(*m_credits));
    m_invitation->SetSize(inner, TextHeight(*m_invitation));
    m_disclaimer->SetSize(inner, 200);
    m_disclaimer->SetPosition(100, Bottom(*m_invitation) + 50);
    m_disclaimer->SetSize(inner, TextHeight(*m_disclaimer));
    m_download->SetPosition(width - 300, Bottom(*m_disclaimer) + 50);
    m_download->SetSize(200, 100);
    if (Duv::UITextButton* close = GetCloseButton()) {
        close->SetPosition(width - 150, 50);
        close->SetSize(100, 100);
    }
    Duv::UIWindow::SetSize(width, Bottom(*m_download) + 100);
}

bool LangPopup::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (sender == m_download.Get() && event->GetTypeName() == Duv::kUIButtonEvent) {
        // The test that decides the button's visibility is made again, as the entry may have
        // changed since SetLanguage. If nothing is left to download, the press is consumed and the
        // window stays open.
        if (m_entry && (!m_entry->downloaded || m_entry->updated)) {
            if (Duv::LanguageDownloader* downloader = Downloader()) downloader->StartDownload(m_entry->id);
            Close(true);
        }
        return true;
    }
    return Duv::UIWindow::OnUIEvent(sender, event);
}

// --- the download window -----------------------------------------------------------------------------

LangDownloadPopup::LangDownloadPopup(Duv::LanguageEntry* entry)
{
    Frame(*this);
    m_name = NameLabel(30);
    AddChild(m_name);
    m_message = Body(kFaintInk, 50);
    AddChild(m_message);
    m_cancel = PopupButton(CommonText("lang_cancel"), this);
    AddChild(m_cancel);
    m_retry = PopupButton(CommonText("lang_retry"), this);
    m_retry->SetVisible(false);
    AddChild(m_retry);
    // Left with cancel only, or closed when the pack is installed.
    if (Duv::UITextButton* close = GetCloseButton()) close->SetVisible(false);
    // Brings the downloader's events to OnDataEvent, which turns the window to its failure state.
    if (Duv::Game* game = Duv::Game::Get()) game->AddDataListener(this, Duv::kLanguageDownloaderTypeName);
    SetLanguage(entry);
}

LangDownloadPopup::~LangDownloadPopup() = default;

bool LangDownloadPopup::IsKindOf(const char* typeName) const
{
    return typeName == kLangDownloadPopupTypeName || std::strcmp(typeName, kLangDownloadPopupTypeName) == 0 ||
           Duv::UIWindow::IsKindOf(typeName);
}

// Puts the window in its downloading state: downloading text shown, retry hidden. A retry calls it
// again with the same entry to leave the failure state.
void LangDownloadPopup::SetLanguage(Duv::LanguageEntry* entry)
{
    m_entry = entry;
    if (!entry) return;
    m_name->SetText(Vesk::text::EscapeMarkup(entry->name.CStr()).CStr());
    m_name->SetLineMode(0);
    m_downloadingText = entry->downloading;
    m_message->SetText(m_downloadingText.CStr());
    // Kept for OnDataEvent, which shows it when the error arrives.
    m_failureText = entry->downloadFailed;
    m_retry->SetText(entry->retry.CStr());
    m_retry->SetVisible(false);
    m_cancel->SetText(entry->cancel.CStr());
    if (m_width > 0) Relayout();
}

void LangDownloadPopup::SetSize(float width, float height)
{
    m_width = width;
    m_height = height;
    // A long name widens the window.
    const float nameWidth = m_name->GetTextSize().x;
    // A name 900 wide in a requested width of 800 gives 1200. m_width keeps the 800, so a later,
    // shorter name can bring the window back to it.
    const float W = width < nameWidth ? nameWidth + 300 : width;
    const float inner = std::max(1.0f, W - 200);
    m_name->SetPosition(100, 100);
    m_name->SetSize(inner, 70);
    m_message->SetPosition(100, Bottom(*m_name) + 50);
    m_message->SetSize(inner, 400);
    m_message->SetSize(inner, TextHeight(*m_message));
    const float buttonsY = Bottom(*m_message) + 50;
    // Centres what is visible. With W at 1000, cancel alone spans 400 to 600; with retry, cancel
    // spans 250 to 450 and retry 550 to 750. Retry is placed from cancel's position, so cancel
    // must be placed first.
    m_cancel->SetPosition(m_retry->IsVisible() ? W / 2 - 250 : W / 2 - 100, buttonsY);
    m_cancel->SetSize(200, 100);
    m_retry->SetPosition(m_cancel->GetX() + 200 + 100, buttonsY);
    m_retry->SetSize(200, 100);
    Duv::UIWindow::SetSize(W, Bottom(*m_cancel) + 100);
}

bool LangDownloadPopup::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    // Without an entry there is no id to cancel or retry, so the press goes to the base window.
    if (event->GetTypeName() == Duv::kUIButtonEvent && m_entry) {
        if (sender == m_cancel.Get()) {
            Close(true);
            if (Duv::LanguageDownloader* downloader = Downloader()) downloader->CancelDownload(m_entry->id);
            return true;
        }
        if (sender == m_retry.Get()) {
            if (Duv::LanguageDownloader* downloader = Downloader()) downloader->StartDownload(m_entry->id);
            SetLanguage(m_entry.Get());
            return true;
        }
    }
    return Duv::UIWindow::OnUIEvent(sender, event);
}

void LangDownloadPopup::OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider*)
{
    if (!event || !event->IsKindOf(Duv::kLangDownloadErrorName)) return;
    m_message->SetText(m_failureText.CStr());
    // Must come before Relayout, which reads this visibility to place cancel. The layout is also
    // needed because the failure text may differ in height.
    m_retry->SetVisible(true);
    if (m_width > 0) Relayout();
}

}  // namespace Zov
