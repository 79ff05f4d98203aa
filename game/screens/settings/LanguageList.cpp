/*
 * Turns the settings' languages into list rows and draws each row. The adapter keeps plain row
 * records and gives a record's kind by its fields: an id other than "unknown" is a language, an
 * entry makes it a downloadable pack, and rows without an id are headings when inactive and status
 * messages when active. GetItemView sizes a fresh or reused item and then has Fill show the record
 * on it. Pack rows share their entry with the downloader, so filling a row again shows the entry's
 * new state without the rows being rebuilt.
 */
#include "game/screens/settings/LanguageList.h"

#include <cstring>

#include "engine/app/resources/ResourceManager.h"
#include "engine/app/text/TextMarkup.h"
#include "engine/core/File.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr float kItemHeight = 140;
const Duv::Color4 kListInk{66, 45, 27, 255};

// The right edge of a part whose x is its left side; for a part placed by its centre the result
// would be half a width too far right.
float Right(const Duv::Component* c) { return c->GetX() + c->GetWidth() * c->GetScaleX(); }

}  // namespace

// --- the rows -----------------------------------------------------------------------------------------

LanguagesAdapter::LanguagesAdapter() { SetValid(true); }

LanguagesAdapter::~LanguagesAdapter() = default;

// The row's entry stays null, which is how Fill and the settings scene tell a shipped language
// from a downloadable pack.
void LanguagesAdapter::AddBuiltInLanguage(const Vesk::String& code, const Vesk::String& name)
{
    LanguageRow row;
    row.id = code;
    row.text = name;
    m_rows.push_back(row);
}

// An inactive row without an id is drawn as a heading; with expand left false, Fill picks the
// title text for it.
void LanguagesAdapter::AddTitleRow()
{
    LanguageRow row;
    row.active = false;
    m_rows.push_back(row);
}

// The row stays active but keeps the id "unknown": Fill reads that pair as a status message, and
// IsSelectable refuses it because it is no language.
void LanguagesAdapter::AddStatusRow(bool downloading, ListState state)
{
    LanguageRow row;
    row.downloading = downloading;
    row.noService = state == ListState::kNoService;
    row.unavailable = state == ListState::kUnavailable;
    m_rows.push_back(row);
}

void LanguagesAdapter::AddExpandRow()
{
    LanguageRow row;
    row.active = false;
    row.downloading = false;
    row.expand = true;
    m_rows.push_back(row);
}

// Id and name are copied, but the entry is held by reference, so download and update flags changed
// later show at the next Fill. A null entry adds no row.
void LanguagesAdapter::AddLanguagePack(Duv::LanguageEntry* entry)
{
    if (!entry) return;
    LanguageRow row;
    row.id = entry->id;
    row.text = entry->name;
    row.entry = entry;
    m_rows.push_back(row);
}

Vesk::String LanguagesAdapter::GetIdAt(int32_t index) const
{
    return index >= 0 && index < GetCount() ? m_rows[size_t(index)].id : Vesk::String(kUnknownLanguage);
}

// With the same id in two rows the earlier one wins, so the order of adding matters. The id
// "unknown" matches the first heading or status row, not -1.
int32_t LanguagesAdapter::IndexOfId(const Vesk::String& id) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id) return int32_t(i);
    return -1;
}

LanguageRow LanguagesAdapter::GetRow(int32_t index) const
{
    return index >= 0 && index < GetCount() ? m_rows[size_t(index)] : LanguageRow{};
}

bool LanguagesAdapter::IsSelectable(int32_t index) const
{
    if (index < 0 || index >= GetCount()) return false;
    const LanguageRow& row = m_rows[size_t(index)];
    return row.IsLanguage() && row.active;
}

Vesk::RefPtr<Duv::Component> LanguagesAdapter::GetItemView(int32_t index, Duv::Component* reuse,
                                                           Duv::Component* parent, bool selected)
{
    // A null view, or one of another type, fails the cast and is replaced by a new item.
    Vesk::RefPtr<LanguageItem> item(dynamic_cast<LanguageItem*>(reuse));
    if (!item) item = new LanguageItem();
    // The size comes before Fill, which lays out by the current width and height. It also gives a
    // reused view its 140 back after an invitation row had changed its height.
    item->SetSize(parent ? parent->GetWidth() : 1100, kItemHeight);
    item->Fill(GetRow(index), selected);
    return Vesk::RefPtr<Duv::Component>(item.Get());
}

// --- the view of a row ----------------------------------------------------------------------------------

LanguageItem::LanguageItem()
{
    m_background = Duv::Area::CreateThreePatch("lobby/running_session.png", 0.4f, 0.6f);
    m_background->SetTapIgnored(true);
    AddChild(m_background);
    m_flag = new Duv::Area("MenuScene/flag_EN.png", Duv::kBackgroundImage);
    m_flag->SetSize(128, 128);
    m_flag->SetTapIgnored(true);
    AddChild(m_flag);
    m_name = new Duv::UITextArea("", Duv::UITextArea::kFitShrinkText, kLabelFontName);
    m_name->SetTapIgnored(true);
    AddChild(m_name);
    m_status = new Duv::UITextArea(CommonText("lang_coming_soon").CStr(), Duv::UITextArea::kFitShrinkIfOverflow,
                                   kLabelFontName);
    m_status->SetTapIgnored(true);
    AddChild(m_status);
    m_exclamation = new Duv::Area("common/exclamation_mark.png", Duv::kBackgroundImage);
    m_exclamation->SetVisible(false);
    m_exclamation->SetTapIgnored(true);
    AddChild(m_exclamation);
    for (Duv::UITextArea* text : {m_name.Get(), m_status.Get()}) text->SetTextColor(kListInk.Pack());
    // The label may be missing, so alignment is applied only where there is one.
    if (Duv::BMLabel* label = m_name->GetLabel()) {
        label->SetHAlign(1);
        label->SetVAlign(3);
    }
    if (Duv::BMLabel* label = m_status->GetLabel()) {
        label->SetHAlign(2);
        label->SetVAlign(3);
    }
}

LanguageItem::~LanguageItem() = default;

bool LanguageItem::IsKindOf(const char* typeName) const
{
    // The pointer comparison settles the usual case quickly; strcmp catches the same name held at
    // another address.
    return typeName == kLanguageItemTypeName || std::strcmp(typeName, kLanguageItemTypeName) == 0 ||
           Duv::Component::IsKindOf(typeName);
}

// Places the parts from left to right, each from the right edge of the one before, so the order of
// the steps matters. With the flag at its 128 by 128, the scale is 85 / 128 = 0.664 and its right
// edge 200 + 42.5 = 242.5; the name then runs from 282.5 to 632.5, the status from 682.5 to 982.5,
// and the exclamation mark is centred on 1002.5.
void LanguageItem::SetSize(float width, float height)
{
    // A flag without height keeps scale 1 instead of dividing by zero.
    const float flagScale = m_flag->GetHeight() > 0 ? 85.0f / m_flag->GetHeight() : 1.0f;
    m_flag->SetScale(flagScale, flagScale);
    m_flag->SetByCenter(true);
    m_flag->SetPosition(200, height / 2);
    const float flagRight = m_flag->GetX() + m_flag->GetWidth() * flagScale / 2;
    m_name->SetSize(350, 60);
    m_name->SetPosition(flagRight + 40, height / 2 - 35);
    if (Duv::BMLabel* label = m_status->GetLabel()) label->SetFontSize(30);
    m_status->SetSize(300, height);
    m_status->SetPosition(Right(m_name.Get()) + 50, 0);
    m_exclamation->SetByCenter(true);
    m_exclamation->SetSize(32, m_status->GetHeight() * 0.6f);
    m_exclamation->SetPosition(Right(m_status.Get()) + 20, m_status->GetHeight() / 2);
    m_background->SetSize(width, height);
    Duv::Component::SetSize(width, height);
}

void LanguageItem::SetBackgroundImage(const char* image)
{
    // Fill asks for a background on every refresh; the same picture again costs nothing.
    if (m_backgroundImage == image) return;
    m_backgroundImage = image;
    m_background->SetBackground({Duv::kBackgroundThreePatch, {}, image});
    m_background->SetSplits(0.4f, 0.6f, 0, 1);
}

// Shows one row on a view that may have shown another kind before, which is why the visibility of
// name, flag, status, background and heading is set first and the branches then turn on what they
// need.
void LanguageItem::Fill(const LanguageRow& row, bool selected)
{
    const bool language = row.IsLanguage();
    m_name->SetVisible(language);
    m_flag->SetVisible(language);
    m_status->SetVisible(false);
    m_background->SetVisible(true);
    if (m_heading) m_heading->SetVisible(false);
    bool dim = !row.active;
    const float width = GetWidth(), height = GetHeight();
    if (language && row.entry) {
        const Duv::LanguageEntry& entry = *row.entry;
        // For a pack, dim follows the download and not the row's active flag, so a pack still to
        // be fetched gets the plainer background while its texts keep full opacity.
        dim = !entry.downloaded;
        m_name->SetText(entry.name.CStr());
        if (entry.IsDownloading()) {
            m_status->SetText(CommonText("lang_downloading").CStr());
            m_status->SetVisible(true);
        } else {
            m_status->SetText(CommonText("lang_update").CStr());
            // The update text needs both flags: a pack that was not downloaded has nothing to
            // update.
            m_status->SetVisible(entry.downloaded && entry.updated);
            m_exclamation->SetVisible(entry.updated && selected);
        }
    } else if (language) {
        m_name->SetText(row.text.CStr());
        m_status->SetText(CommonText("lang_coming_soon").CStr());
        m_status->SetVisible(!row.active);
    }
    if (language) {
        m_flagImage = Duv::FlagPath(row.id, selected);
        bool shown = true;
        if (row.entry && !Vesk::File::Exists(m_flagImage.CStr()))
            shown = selected ? row.entry->flagHLDownloaded : row.entry->flagDownloaded;
        // Whatever the entry's flags say, a flag whose file is missing ends up hidden, and no
        // texture is asked for.
        if (shown && !Vesk::File::Exists(m_flagImage.CStr())) shown = false;
        m_flag->SetVisible(shown);
        if (shown)
            if (Vesk::ResourceManager* manager = Vesk::GetResourceManager())
                m_flag->SetTexture(manager->GetTexture(m_flagImage.CStr(), false));
    } else if (row.active) {
        // The row that says the list is on its way, or coming.
        m_name->SetText(CommonText(row.noService     ? "lang_no_service"
                                   : row.unavailable ? "lang_list_failed"
                                   : row.downloading ? "lang_downloading"
                                                     : "lang_coming_soon")
                            .CStr());
        // The message takes the room of name and status together, from 282.5 to 982.5 in the usual
        // layout, so 700 wide. Of several reasons the missing service is named first, then the
        // failed list, then the download.
        m_name->SetSize(Right(m_status.Get()) - m_name->GetX(), m_name->GetHeight());
        m_name->SetVisible(true);
    } else {
        m_background->SetVisible(false);
        // The heading label is made the first time the view shows a heading row and is kept,
        // hidden, for later reuse.
        if (!m_heading) {
            m_heading = new Label("", width / 2, height / 2, kStyleNice, width, 50);
            m_heading->SetByCenter(true);
            m_heading->SetFontSize(40);
            AddChild(m_heading);
        }
        m_heading->SetVisible(true);
        if (row.expand) {
            m_heading->SetStyle(kStyleBasic);
            // Escaping makes characters with a markup meaning appear as plain text.
            m_heading->SetText(Vesk::text::EscapeMarkup(CommonText("lang_expand").CStr()).CStr());
            m_heading->SetFontSize(37);
            m_heading->SetLineMode(1);
            // The label gets ample height so the text can be measured in full; label and row are
            // then cut to the result. A text 120 high gives a row of 160 with the label centred at
            // 80, leaving 20 above and below.
            m_heading->SetSize(m_heading->GetWidth(), 600);
            const float textHeight = m_heading->GetTextSize().y;
            m_heading->SetSize(width, textHeight);
            m_heading->SetPosition(width / 2, (textHeight + 40) / 2);
            // The base class is called directly because only the row's own size changes; the
            // item's SetSize would lay out all the other parts again.
            Duv::Component::SetSize(width, textHeight + 40);
        } else {
            m_heading->SetStyle(kStyleNice);
            m_heading->SetText(Vesk::text::EscapeMarkup(CommonText("lang_title").CStr()).CStr());
            m_heading->SetFontSize(50);
            m_heading->SetSize(width, height);
            m_heading->SetPosition(width / 2, height / 2);
            m_heading->ShrinkToFit();
        }
    }
    const uint8_t alpha = row.active ? 255 : 130;
    for (Duv::Component* part : {static_cast<Duv::Component*>(m_name.Get()), static_cast<Duv::Component*>(m_status.Get()),
                                 static_cast<Duv::Component*>(m_flag.Get())})
        part->SetAlpha(alpha);
    if (language || row.active) {
        // The name may run up to a visible status, or over its place when it is hidden: 400 wide
        // against 700 in the usual layout.
        const float nameRight = m_status->IsVisible() ? m_status->GetX() : Right(m_status.Get());
        if (language) m_name->SetSize(nameRight - m_name->GetX(), m_name->GetHeight());
    }
    // Selection outranks dimming, so a selected pack looks selected even before it is downloaded.
    SetBackgroundImage(selected ? "lobby/running_session_selected.png"
                       : dim    ? "lobby/running_session.png"
                                : "lobby/tutorial_chapter_button.png");
}

}  // namespace Zov
