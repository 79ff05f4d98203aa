/*
 * Supplies a list with rows for tutorial chapters. The adapter takes a snapshot of entries from
 * its source, reports their size and selectability, and hands out row items, reusing an old one
 * where it can. Each item picks its picture and text colours from whether the chapter is open,
 * whether the row is selected and which style the list uses. A change in the saves shows up after
 * LoadChapters replaces the snapshot and notifies the list.
 */
#include "game/table/dialogs/TutorialChapters.h"

#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

// Before scaling; GetItemView and GetItemSize both multiply it by m_scale and have to agree.
constexpr float kRowHeight = 120;

}  // namespace

TutorialChapterItem::TutorialChapterItem() : Duv::Area(Duv::kBackgroundThreePatch)
{
    SetName("tutorial_chapter");
    m_picture = "lobby/running_session.png";
    SetTexture(Duv::LoadImage(m_picture.CStr()));
    // Moves the horizontal splits to 0.45 and 0.55, so the middle tenth of the picture stretches
    // with the row; the vertical splits stay as they were.
    SetSplits(0.45f, 0.55f, GetSplitV0(), GetSplitV1());
    m_label = new Label("", 200, 0, kStyleBasic, 100, 100);
    m_label->SetName("chapter_name");
    m_label->SetFontSize(40);
    AddChild(m_label);
}

TutorialChapterItem::~TutorialChapterItem() = default;

void TutorialChapterItem::SetSize(float width, float height)
{
    Duv::Area::SetSize(width, height);
    // The label is made late in the constructor, so a resize before that has nothing to lay out.
    // The label leaves 200 free at the left and 100 at the right: a row 1000 wide gives it 700.
    if (m_label) {
        m_label->SetPosition(200, 0);
        m_label->SetSize(width - 300, height - 12);
    }
}

void TutorialChapterItem::Fill(const TutorialChapterEntry& entry, bool selected, bool sessionStyle)
{
    m_open = entry.open;
    // Selection wins over the open state and looks the same in both styles.
    if (selected)
        m_picture = "lobby/running_session_selected.png";
    else if (entry.open)
        m_picture = sessionStyle ? "lobby/running_session.png" : "lobby/tutorial_chapter_button.png";
    else
        m_picture = sessionStyle ? "lobby/running_session_finished.png" : "lobby/tutorial_chapter_button_disabled.png";
    SetTexture(Duv::LoadImage(m_picture.CStr()));
    m_label->SetText(entry.name.CStr());
    if (entry.open || selected) {
        if (!selected) m_label->SetTextColorRGBA(0, 0, 0, 255);
        m_label->SetAlpha(255);
    } else {
        m_label->SetTextColorRGBA(70, 70, 70, 255);
        m_label->SetAlpha(130);
    }
}

// The rows take only half of the interface's reduction: a uiScale of 0.8 gives 0.9, so a row is
// 108 high. The entries are loaded here, so the count is right from the start.
TutorialChaptersAdapter::TutorialChaptersAdapter(bool sessionStyle, Source source, float width, float uiScale)
    : m_sessionStyle(sessionStyle), m_source(std::move(source)), m_width(width), m_scale(1 - (1 - uiScale) * 0.5f)
{
    SetValid(true);
    LoadChapters();
}

Vesk::RefPtr<Duv::Component> TutorialChaptersAdapter::GetItemView(int32_t index, Duv::Component* reuse,
                                                                 Duv::Component*, bool selected)
{
    // The cast gives null for a missing or foreign component, and a new row is made then. An index
    // outside the entries returns a row that is sized but not filled.
    Vesk::RefPtr<TutorialChapterItem> item(dynamic_cast<TutorialChapterItem*>(reuse));
    if (!item) item = new TutorialChapterItem();
    item->SetSize(m_width * m_scale, kRowHeight * m_scale);
    if (index >= 0 && size_t(index) < m_entries.size()) item->Fill(m_entries[size_t(index)], selected, m_sessionStyle);
    return Vesk::RefPtr<Duv::Component>(item.Get());
}

void TutorialChaptersAdapter::GetItemSize(int32_t, float& width, float& height, Duv::Component*, bool)
{
    width = m_width * m_scale;
    height = kRowHeight * m_scale;
}

bool TutorialChaptersAdapter::IsSelectable(int32_t index) const
{
    return index >= 0 && size_t(index) < m_entries.size() && m_entries[size_t(index)].open;
}

void TutorialChaptersAdapter::LoadChapters()
{
    // An empty source gives an empty list. The entries are replaced before the notification, so
    // whoever reacts to it reads the new ones.
    m_entries = m_source ? m_source() : std::vector<TutorialChapterEntry>{};
    NotifyDataSetChanged();
}

// Stops at the first closed chapter even if later ones are open: open, open, closed, open gives 1.
// The result is -1 when the first chapter is closed or there are no entries.
int32_t TutorialChaptersAdapter::GetLastOpenInSequence() const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].open) return int32_t(i) - 1;
    return int32_t(m_entries.size()) - 1;
}

}  // namespace Zov
