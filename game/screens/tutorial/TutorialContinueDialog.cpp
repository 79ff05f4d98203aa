/*
 * Asks whether to go on with a saved tutorial, and can turn itself into a chapter picker. The
 * constructor chooses the question and the buttons from the saves, and SetSize lays them out again
 * at every resize. The select button leads to ShowChapterList, which hides the question and its
 * buttons and puts a list and a load button in their place. Loading passes the selected row's
 * chapter to the start callback, while events not handled here go on to the base dialog.
 */
#include "game/screens/tutorial/TutorialContinueDialog.h"

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/lists/UIScrollList.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/screens/ScreenHost.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

const char kTutorialContinueDialogTypeName[] = "TutorialContinueDialog";

namespace {

Vesk::RefPtr<Duv::UITextButton> MakeButton(const Vesk::String& text, const char* name)
{
    // The 500 by 100 size lasts only for the load button, since PlaceSelectButton shrinks the
    // select button to 300 by 100.
    Vesk::RefPtr<Duv::UITextButton> button(new Duv::UITextButton(text.CStr(), Duv::UITextArea::kFitShrinkText, nullptr));
    button->SetName(name);
    button->SetNormalColor({180, 180, 180, 255});
    button->SetPadding(15, 15, 15, 15);
    button->SetTextColorRGBA(0, 0, 0, 255);
    button->SetSize(500, 100);
    return button;
}

void SoundTheButton()
{
    if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
}

void ReportChapters(const char* code, const ScreenHost::UsageParams& params = {})
{
    if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage(code, params);
}

}  // namespace

TutorialContinueDialog::TutorialContinueDialog(const Saves& saves, TextLookup text,
                                               TutorialChaptersAdapter::Source chapters, StartChapter start,
                                               float uiScale)
    : Duv::UIConfirmDialogText(""),
      m_text(std::move(text)),
      m_source(std::move(chapters)),
      m_start(std::move(start)),
      m_uiScale(uiScale)
{
    // Without a lookup the key itself becomes the text.
    const auto say = [this](const char* key) { return m_text ? m_text(key) : Vesk::String(key); };
    StyleButtons();
    GetSubmitButton()->SetText(say("continue_yes").CStr());
    GetCancelButton()->SetText(say("continue_no").CStr());
    m_select = MakeButton(say("tut_select_btn"), "tut_select_btn");
    m_load = MakeButton(say("tut_load_btn"), "tut_load_btn");
    for (Duv::UITextButton* button : {m_select.Get(), m_load.Get()}) {
        button->AddListener(Duv::kUIButtonEvent, this);
        AddChild(button);
    }
    m_load->SetVisible(false);
    m_select->SetVisible(saves.chapter2);
    GetSubmitButton()->SetVisible(saves.autosave);
    // An autosave outranks a finished tutorial: with both autosave and chapter10 set, the ordinary
    // question is shown.
    const bool finished = !saves.autosave && saves.chapter10;
    GetTextArea()->SetText(say(finished ? "continue_last_game_tutorial_finished" : "continue_last_game_tutorial").CStr());
}

TutorialContinueDialog::~TutorialContinueDialog() = default;

bool TutorialContinueDialog::IsKindOf(const char* typeName) const
{
    // Compares addresses, not characters, so a caller has to pass this very constant; an equal
    // string stored elsewhere doesn't match.
    return typeName == kTutorialContinueDialogTypeName || Duv::UIConfirmDialogText::IsKindOf(typeName);
}

// Centres the button at the bottom while the submit button is visible, otherwise takes over that
// button's position. SetSize therefore places the submit button first, and a later change of its
// visibility moves nothing until the next SetSize.
void TutorialContinueDialog::PlaceSelectButton()
{
    if (!m_select) return;
    const float w = GetWidth(), h = GetHeight();
    m_select->SetSize(300, 100);
    if (GetSubmitButton()->IsVisible())
        m_select->SetPosition(w / 2 - m_select->GetWidth() / 2, h - m_select->GetHeight() - 50);
    else
        m_select->SetPosition(GetSubmitButton()->GetX(), GetSubmitButton()->GetY());
}

void TutorialContinueDialog::SetSize(float width, float height)
{
    Duv::UIConfirmDialogText::SetSize(width, height);
    GetSubmitButton()->SetSize(300, 100);
    GetSubmitButton()->SetPosition(width - 550, height - 120);
    GetCancelButton()->SetSize(300, 100);
    // Only x changes; y is read back from the button, so this has to follow the base class's
    // layout.
    GetCancelButton()->SetPosition(50, GetCancelButton()->GetY());
    if (m_list) {
        m_list->SetPosition(150, 80);
        m_list->SetSize(width - 300, height - 250);
    }
    PlaceSelectButton();
    if (m_load) m_load->SetPosition(width / 2 - m_load->GetWidth() / 2, height - m_load->GetHeight() - 50);
}

void TutorialContinueDialog::RegisterHotkeys(Vesk::BaseScene* scene)
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    if (!hotkeys) return;
    hotkeys->AddHotkeyComponent(m_select, scene);
    hotkeys->AddHotkeyComponent(m_load, scene);
}

void TutorialContinueDialog::ShowChapterList()
{
    // The switch is one way: once the list exists, further calls do nothing.
    if (m_list) return;
    ReportChapters("TUP");
    m_adapter = new TutorialChaptersAdapter(false, m_source, 1400, m_uiScale);
    m_list = new Duv::UIScrollList(Duv::UIScrollList::kEdgeNone, true, false);
    m_list->SetName("tutorial_chapters");
    m_list->AddListener(Duv::kUIOnSelectEvent, this);
    AddChild(m_list);
    GetSubmitButton()->SetVisible(false);
    GetCancelButton()->SetVisible(false);
    m_select->SetVisible(false);
    GetTextArea()->SetVisible(false);
    m_load->SetVisible(true);
    // Runs after m_list is created so that SetSize lays the list out too: 1700 - 300 gives the
    // 1400 width also passed to the adapter, and 1000 - 250 gives a height of 750.
    SetSize(1700, 1000);
    m_list->SetAdapter(m_adapter.Get());
    const int32_t last = m_adapter->GetLastOpenInSequence();
    m_list->ScrollToItem(last);
    m_list->SetSelectedIndex(last, false);
}

bool TutorialContinueDialog::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event ? event->GetTypeName() : "";
    if (sender == m_select.Get() && type == Duv::kUIButtonEvent) {
        SoundTheButton();
        ShowChapterList();
        return true;
    }
    if (sender == m_load.Get() && type == Duv::kUIButtonEvent) {
        const int32_t row = m_list ? m_list->GetSelectedIndex() : -1;
        // A row the adapter refuses still consumes the click, but nothing is reported, played or
        // started. This check must precede the indexing below.
        if (!m_adapter || !m_adapter->IsSelectable(row)) return true;
        // The number comes from the entry, as a row's index need not equal its chapter.
        const int chapter = m_adapter->GetEntries()[size_t(row)].chapter;
        ReportChapters("TUPXS", {{"id", Vesk::String::Format("%d", chapter)}});
        SoundTheButton();
        if (m_start) m_start(chapter);
        return true;
    }
    if (m_list && sender == m_list.Get() && type == Duv::kUIOnSelectEvent) {
        SoundTheButton();
        return true;
    }
    return Duv::UIConfirmDialogText::OnUIEvent(sender, event);
}

}  // namespace Zov
