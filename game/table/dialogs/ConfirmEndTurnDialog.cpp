/*
 * Shows end-of-turn warnings as pages of text with buttons set between the paragraphs. BuildPage
 * produces a page's text and buttons, and LayoutPage then positions them and returns the height
 * they need; the two share m_built, m_label and the button lists, so they run as a pair in that
 * order. ShowWarnings measures page 1 and the pages its buttons lead to, fixes the dialog's height
 * at the tallest and shows page 1. Afterwards ShowPage swaps the content without resizing.
 */
#include "game/table/dialogs/ConfirmEndTurnDialog.h"

#include <algorithm>

#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Button.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/player/Player.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/scene/TableDecor.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

// How much larger than a plain dialog it is drawn (still kept inside the screen's height).
constexpr float kEndTurnEnlarge = 1.4f;

// The default text source. Numbers past the fifth are dropped, and the text goes in as the first
// string argument.
Vesk::String GameStringsWith(const char* key, const std::vector<int>& numbers, const Vesk::String& text)
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("gameStrings") : nullptr;
    // Without the table the key itself is shown, so a caption is not left blank.
    if (!strings) return Vesk::String(key);
    Vesk::TextArgs args;
    for (size_t i = 0; i < numbers.size() && i < 5; ++i) args.n[i] = numbers[i];
    args.s[0] = text;
    return strings->Expand(strings->Lookup(key), args);
}

}  // namespace

// The heading and the two bottom buttons take their captions here, from the default source. A
// source given later through SetText affects the pages and their buttons, not these captions.
ConfirmEndTurnDialog::ConfirmEndTurnDialog() : m_textSource(&GameStringsWith)
{
    // The height is provisional: ShowWarnings replaces it with the measured one.
    SetSize(1400, 600);
    SetExtensionMargins(1000, 1000, 1000, 1000);
    SetDrawLayer(7);
    SetAnimLayer(7);
    // The heading strip across the frame's top edge.
    m_caption = new FancyLabel(1000, 100);
    m_caption->SetText(m_textSource("warning-caption", {}, Vesk::String("")).CStr());
    m_caption->SetByCenter(true);
    AddChildAt(m_caption, GetWidth() / 2, 0);
    m_label = new Duv::BMLabel("#roboto", "", false);
    m_label->SetName("text");
    m_label->SetLineMode(1);
    m_label->SetFontSize(40);
    m_label->SetVAlign(3);
    m_label->SetHAlign(2);
    m_label->SetTextColor({0x33, 0x1d, 0x0b, 255});
    AddChild(m_label);
    m_cancel = MakeCaptionButton(kRoundButton, m_textSource("warning-cancel", {}, Vesk::String("")).CStr(), 400, 123);
    m_cancel->SetName("cancel");
    AddChildAt(m_cancel, GetWidth() * 0.25f, GetHeight());
    m_endTurn = MakeCaptionButton(kRoundButton, m_textSource("warning-end-turn", {}, Vesk::String("")).CStr(), 400, 123);
    m_endTurn->SetName("end-turn");
    AddChildAt(m_endTurn, GetWidth() * 0.75f, GetHeight());
    // Hidden, the minimise button is also passed over by Dialog::RefreshControls when hotkeys are
    // registered.
    m_minimise->SetVisible(false);
    SetClosesZoomView(false);
    SetClosableByBack(true);
}

ConfirmEndTurnDialog::~ConfirmEndTurnDialog() = default;

// Without buttons, just the text and m_built are replaced and the existing page buttons stay,
// which is what the measuring loop in ShowWarnings needs.
void ConfirmEndTurnDialog::BuildPage(int page, bool withButtons)
{
    m_page = page;
    m_label->SetPosition(100, 100);
    // Restores the full text box, which LayoutPage cuts down to the height of the page it laid out
    // last.
    m_label->SetSize(1200, 1000);
    if (withButtons) {
        // The buttons leave the dialog before the list is cleared; afterwards there would be no
        // pointers left to remove them by.
        for (auto& [button, target] : m_pageButtons) button->RemoveFromParent();
        m_pageButtons.clear();
        m_buttonHeights.clear();
    }
    m_built = BuildWarningPage(page, m_facts, m_textSource);
    if (!withButtons) return;
    for (const WarningPage::Button& b : m_built.buttons) {
        Vesk::RefPtr<Duv::Area> button = MakeCaptionButton(kRoundButton, b.caption.CStr(), 600, 123);
        button->SetName("page");
        // The button stands where the text written before it ends.
        m_label->SetText(std::string(m_built.text.CStr(), b.textLength).c_str());
        // Entry i belongs to button i of m_pageButtons, as LayoutPage reads both lists with one
        // index.
        m_buttonHeights.push_back(m_label->GetTextSize().y);
        m_pageButtons.push_back({button, b.page});
    }
}

float ConfirmEndTurnDialog::LayoutPage()
{
    // Measuring the buttons left the label holding a shortened text, so the full one is put back
    // before its height is taken.
    m_label->SetText(m_built.text.CStr());
    m_label->SetSize(m_label->GetWidth(), m_label->GetTextSize().y);
    float height = m_label->GetY() + m_label->GetHeight() + 70;
    // The cancel and end-turn buttons stand across the bottom edge: the
    // page grows until its own buttons end above them.
    const float lowerTop = m_cancel->GetHeight() / 2 + 20;
    for (size_t i = 0; i < m_pageButtons.size(); ++i) {
        Duv::Area* button = m_pageButtons[i].first;
        button->SetByCenter(true);
        // Buttons join the dialog at their first layout; the check keeps repeated layouts from
        // adding them again.
        if (button->GetParent() != this) AddChild(button);
        button->SetSize(700, 123);
        button->SetScale(0.6f, 0.6f);
        // Its centre 150 below the height of the text before it: 50 under
        // the paragraph's last line, in the gap the line breaks leave.
        const float y = m_buttonHeights[i] + 150;
        button->SetPosition(GetWidth() / 2, y);
        // For example, a button after text 200 high has its centre at 350 and needs 350 + 36.9 +
        // 81.5 = 468.4. If the whole text is 300 high, the text needs 100 + 300 + 70 = 470, and
        // that is returned.
        height = std::max(height, y + button->GetHeight() * 0.6f / 2 + lowerTop);
    }
    return std::max(200.0f, height);
}

void ConfirmEndTurnDialog::ShowWarnings(Player* player, const EndTurnFacts& facts)
{
    m_player = player;
    m_facts = facts;
    BuildPage(1, true);
    float h = LayoutPage();
    std::vector<int> pages;
    for (const auto& [button, page] : m_pageButtons) pages.push_back(page);
    // A page's own height is compared here because ShowPage keeps the dialog's size; a taller page
    // would otherwise run past the frame.
    for (int page : pages) {
        BuildPage(page, false);
        h = std::max(h, LayoutPage());
    }
    // The loop leaves the label and m_built on the last page measured, so page 1 is built again
    // before it is shown.
    BuildPage(1, true);
    LayoutPage();
    // Must precede Show(), which derives the scale from the height. The two bottom buttons are
    // centred on the lower edge and have to follow it.
    SetSize(GetWidth(), h);
    m_endTurn->SetPosition(m_endTurn->GetX(), h);
    m_cancel->SetPosition(m_cancel->GetX(), h);
    Show();
}

void ConfirmEndTurnDialog::ShowPage(int page)
{
    BuildPage(page, true);
    LayoutPage();
    // The buttons just built take no part in hotkeys until this call registers them.
    RefreshControls();
}

float ConfirmEndTurnDialog::GetScaleForHeight(float height) const
{
    // Asking for the scale of a dialog 1.4 times as tall keeps the enlarged one within the screen.
    // With 1376 units available and a UI scale of 1, a height of 800 gives 1.4, while 1000 gives
    // 1.4 * 1376 / 1400 = 1.376, exactly filling the 1376.
    return kEndTurnEnlarge * Dialog::GetScaleForHeight(kEndTurnEnlarge * height);
}

int ConfirmEndTurnDialog::GetButtonPage(const Duv::Component* button) const
{
    for (const auto& [b, page] : m_pageButtons)
        if (b.Get() == button) return page;
    // OnGesture reads 0 as "not a page button", so no page may be numbered 0.
    return 0;
}

std::vector<Duv::Area*> ConfirmEndTurnDialog::GetPageButtons() const
{
    std::vector<Duv::Area*> out;
    for (const auto& [b, page] : m_pageButtons) out.push_back(b);
    return out;
}

void ConfirmEndTurnDialog::RefreshControls()
{
    Dialog::RefreshControls();
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    m_endTurn->SetTapIgnored(false);
    if (hotkeys) {
        hotkeys->AddHotkeyComponent(m_endTurn, Duv::GetCurrentScene());
        hotkeys->BindHotkeyTap("ok", m_endTurn, Duv::GetCurrentScene());
    }
    std::vector<Duv::Area*> others = GetPageButtons();
    // Cancel and the page buttons are registered for hotkeys, but "ok" stays bound to ending the
    // turn.
    others.push_back(m_cancel);
    for (Duv::Area* button : others) {
        button->SetTapIgnored(false);
        if (hotkeys) hotkeys->AddHotkeyComponent(button, Duv::GetCurrentScene());
    }
}

bool ConfirmEndTurnDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    if (tap && sender == m_endTurn.Get()) {
        PlayButtonSound();
        FlashPressed(sender);
        // The dialog is closed before the callback runs, so whatever the callback opens does not
        // find it still showing. It is hidden, not removed, and can be shown again.
        Hide(false);
        if (m_onEndTurn) m_onEndTurn(m_player);
        return true;
    }
    if (tap && sender == m_cancel.Get()) {
        PlayButtonSound();
        FlashPressed(sender);
        Hide(false);
        return true;
    }
    if (const int page = tap ? GetButtonPage(sender) : 0) {
        PlayButtonSound();
        FlashPressed(sender);
        // Comes last because BuildPage drops the dialog's references to the old page buttons, and
        // sender is one of them.
        ShowPage(page);
        return true;
    }
    return Dialog::OnGesture(sender, event);
}

}  // namespace Zov
