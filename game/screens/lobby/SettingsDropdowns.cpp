/*
 * Builds the entries of the session setting dropdowns and the views that show them. The entry
 * functions produce PreviewItem lists, and an adapter takes one, hands captions and descriptions
 * to its framework base and keeps the full entries under the same indexes. For a row of the open
 * list GetItemView builds a SettingsDetailArea and calls FillPreview; for the closed control
 * GetPreviewView builds or reuses a SettingsArea and calls FillItemView, so the fill names run
 * crosswise to the view names. The adapters for single settings mostly replace just these fills.
 * Layout comes before filling, because the fills test which parts are visible.
 */
#include "game/screens/lobby/SettingsDropdowns.h"

#include "framework/lobby/LobbyScreenServices.h"
#include "framework/lobby/MultiplayerSession.h"
#include "framework/services/profiles/Profiles.h"
#include "framework/ui/lists/UIDropdown.h"
#include "game/screens/lobby/LobbyLook.h"
#include "game/session/session/SessionEnums.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"
#include "game/table/views/panels/Avatar.h"

namespace Zov {

namespace {

constexpr char kLabelFont[] = "#merri";
constexpr Duv::Color4 kCaptionColour{232, 220, 192, 255};

// Keeps the order of the entries, so an index from the dropdown also finds the value and picture
// that stay behind in m_entries.
std::vector<Duv::DropdownItem> ItemsOf(const std::vector<Duv::PreviewItem>& entries)
{
    std::vector<Duv::DropdownItem> items;
    for (const Duv::PreviewItem& e : entries) items.push_back({e.caption, e.description});
    return items;
}

Vesk::RefPtr<Duv::UITextArea> Text(const char* font, int32_t size, int32_t fit)
{
    Vesk::RefPtr<Duv::UITextArea> text(new Duv::UITextArea("", fit, font));
    // Captions and descriptions are the program's own texts.
    text->SetRawText(false);
    if (Duv::BMLabel* label = text->GetLabel()) label->SetFontSize(size);
    return text;
}

void Align(Duv::UITextArea& text, int32_t h, int32_t v)
{
    if (Duv::BMLabel* label = text.GetLabel()) {
        label->SetHAlign(h);
        label->SetVAlign(v);
    }
}

// The picture of an area, or the area hidden for an empty path.
void ShowPicture(Duv::Area& area, const Vesk::String& path)
{
    area.SetVisible(!path.IsEmpty());
    if (!path.IsEmpty()) SetPicture(area, path.CStr());
}

// Gives null for a null view or one of another kind, which lets the fill helpers simply return.
// The static_cast relies on SettingsArea::IsKindOf answering to this type name.
SettingsArea* AsArea(Duv::Component* view)
{
    return view && view->IsKindOf(kSettingsAreaTypeName) ? static_cast<SettingsArea*>(view) : nullptr;
}

SettingsDetailArea* AsDetail(Duv::Component* view) { return dynamic_cast<SettingsDetailArea*>(view); }

// A hidden icon is left alone. GetPreviewView hides it in full style before it calls the fill, so
// no picture is set for that style.
void SetCaption(Duv::Component* view, const Vesk::String& text, const Vesk::String& icon)
{
    SettingsArea* area = AsArea(view);
    if (!area) return;
    area->GetCaption()->SetText(text.CStr());
    if (!icon.IsEmpty() && area->GetIcon()->IsVisible()) SetPicture(*area->GetIcon(), icon.CStr());
}

// The frame's visibility, set by Layout, tells whether this view has a picture column. With the
// column shown, an empty path hides the picture but leaves the frame.
void SetDetail(Duv::Component* view, const Duv::PreviewItem& entry, const Vesk::String& picture)
{
    SettingsDetailArea* detail = AsDetail(view);
    if (!detail) return;
    detail->GetTitle()->SetText(entry.caption.CStr());
    detail->GetDescription()->SetText(entry.description.CStr());
    if (detail->GetFrame()->IsVisible()) ShowPicture(*detail->GetPicture(), picture);
}

// The picture may stay empty where the adapter derives the path from the value, as
// PapTypeSettingsAdapter does: "car" becomes "settings/pap_car.png".
Duv::PreviewItem Entry(const char* value, const char* caption, const char* description, const char* picture = "")
{
    return {value, CommonText(caption), CommonText(description), picture, ""};
}

}  // namespace

// --- views -------------------------------------------------------------------------------------------

SettingsArea::SettingsArea()
{
    // The parts get no size or position here; GetPreviewView sets them on each call, because the
    // dropdown's size is known only there.
    m_background = new Duv::Area(Duv::kBackgroundThreePatch);
    SetPicture(*m_background, "settings/button.png", Duv::kBackgroundThreePatch, 0.38f, 0.62f);
    AddChild(m_background);
    m_icon = new Duv::Area(Duv::kBackgroundImage);
    AddChild(m_icon);
    m_caption = Text(kLabelFont, 45, Duv::UITextArea::kFitShrinkText);
    m_caption->SetTextColorRGBA(kCaptionColour.r, kCaptionColour.g, kCaptionColour.b, kCaptionColour.a);
    Align(*m_caption, Duv::BMLabel::kAlignCentre, Duv::BMLabel::kAlignMiddle);
    AddChild(m_caption);
}

SettingsArea::~SettingsArea() = default;

// AsArea depends on this override: without it the view would not be recognised, the fills would do
// nothing and GetPreviewView could not reuse it.
bool SettingsArea::IsKindOf(const char* typeName) const
{
    return typeName == kSettingsAreaTypeName || Duv::Area::IsKindOf(typeName);
}

SettingsDetailArea::SettingsDetailArea()
{
    // The other parts are children of the background, so the scale and position that PlaceTexts
    // gives it carry over to them, and their own coordinates stay unscaled. Its picture is set
    // later, through SetBackgroundPictures.
    m_background = new Duv::Area(Duv::kBackgroundNinePatch);
    AddChild(m_background);
    m_frame = new Duv::Area(Duv::kBackgroundNinePatch);
    SetPicture(*m_frame, "settings/dropdown_frame.png", Duv::kBackgroundNinePatch);
    m_background->AddChild(m_frame);
    m_picture = new Duv::Area(Duv::kBackgroundImage);
    m_background->AddChild(m_picture);
    m_separator = new Duv::Area(Duv::kBackgroundNinePatch);
    SetPicture(*m_separator, "achievements/separator.png", Duv::kBackgroundNinePatch);
    m_background->AddChild(m_separator);
    m_title = Text(kLabelFont, 50, Duv::UITextArea::kFitShrinkText);
    m_title->SetTextColorRGBA(255, 255, 255, 255);
    Align(*m_title, Duv::BMLabel::kAlignCentre, Duv::BMLabel::kAlignMiddle);
    m_background->AddChild(m_title);
    m_description = Text(kLabelFont, 45, Duv::UITextArea::kFitShrinkText);
    m_description->SetTextColorRGBA(255, 255, 255, 255);
    m_background->AddChild(m_description);
    m_badge = Text(kLabelFont, 45, Duv::UITextArea::kFitShrinkText);
    m_badge->SetText(CommonText("warn_message_soon").CStr());
    m_badge->SetTextColorRGBA(255, 255, 255, 255);
    Align(*m_badge, Duv::BMLabel::kAlignCentre, Duv::BMLabel::kAlignMiddle);
    // Stays hidden until ShowUnavailable asks for it, so adapters that never call that show no
    // badge.
    m_badge->SetVisible(false);
    m_background->AddChild(m_badge);
}

SettingsDetailArea::~SettingsDetailArea() = default;

// PlaceTexts calls this at its end, so a new layout replaces the gray background of
// ShowUnavailable. Call ShowUnavailable after a layout, not before.
void SettingsDetailArea::SetBackgroundPictures(bool highlighted)
{
    SetPicture(*m_background, highlighted ? "settings/dropdown_bg_bright.png" : "settings/dropdown_bg.png",
               Duv::kBackgroundNinePatch);
    if (!highlighted) SetPicture(*m_frame, "settings/dropdown_frame.png", Duv::kBackgroundNinePatch);
}

// The width is that of the whole list, and 320 of it stays free. For a list of 1400 the background
// is 1080 wide; beside a picture the texts start at 230 and are 800 wide, so they end 50 short of
// the background's edge.
void SettingsDetailArea::Layout(float width, bool highlighted, bool withPicture)
{
    const float c = width - 320;
    m_frame->SetVisible(withPicture);
    m_picture->SetVisible(withPicture);
    if (withPicture) {
        m_frame->SetPosition(10, 10);
        m_frame->SetSize(260, 260);
        // The picture sits in the middle of its frame: 260 - 160 leaves 50 on each side, which
        // added to the frame's 10 gives 60.
        m_picture->SetPosition(60, 60);
        m_picture->SetSize(160, 160);
        PlaceTexts(c, 230, c - 280, 5, 30, highlighted);
    } else {
        PlaceTexts(c, -50, c, 5, 30, highlighted);
    }
    // Has to follow PlaceTexts, which sets the background's size and puts it at x 10.
    m_background->CenterHorizontally();
}

// The fixed width fits the seat entries, which ZovSlotTypeAdapter makes 1100 by 300: 1080 by 280
// at position 10 leaves a margin of 10 all round.
void SettingsDetailArea::LayoutWithoutPicture(bool highlighted)
{
    m_frame->SetVisible(false);
    m_picture->SetVisible(false);
    PlaceTexts(1080, 0, 1080, 10, 50, highlighted);
}

// Heights are fixed and only the text column varies. The separator takes the middle half of the
// column: for a column at 230 that is 800 wide it starts at 430 and is 400 wide. The description
// runs from 110 to 270, inside the background's 280. SlotSettingsAdapter::FillPreview repeats
// these vertical positions, so change both together.
void SettingsDetailArea::PlaceTexts(float backgroundWidth, float columnX, float columnW, float padTop, float padSide,
                                    bool highlighted)
{
    const float scale = UIScale();
    m_background->SetScale(scale, scale);
    m_background->SetPosition(10, 10);
    m_background->SetSize(backgroundWidth, 280);
    m_title->SetPosition(columnX, 20);
    m_title->SetSize(columnW, 80);
    m_separator->SetPosition(columnX + columnW / 4, 85);
    m_separator->SetSize(columnW / 2, 25);
    m_separator->SetAlpha(150);
    m_description->SetPosition(columnX, 110);
    m_description->SetSize(columnW, 160);
    m_description->SetPadding(padTop, padSide, padSide, padSide);
    if (Duv::BMLabel* label = m_description->GetLabel()) {
        // Replaces the size 45 given in the constructor, as the description shares a box of 160
        // among several lines.
        label->SetFontSize(30);
        label->SetLineMode(1);
    }
    Align(*m_description, Duv::BMLabel::kAlignCentre, Duv::BMLabel::kAlignTop);
    SetBackgroundPictures(highlighted);
}

// Needs a finished layout, because the badge is placed from the background's size and the gray
// pictures must replace those the layout set, the highlighted background included. For an
// available entry it returns after the colours and the badge, and the layout's pictures stay.
void SettingsDetailArea::ShowUnavailable(bool unavailable)
{
    const uint8_t shade = unavailable ? 200 : 255;
    m_title->SetTextColorRGBA(shade, shade, shade, 255);
    m_description->SetTextColorRGBA(shade, shade, shade, 255);
    m_badge->SetVisible(unavailable);
    if (!unavailable) return;
    m_badge->SetPosition(m_background->GetWidth() - 150, m_background->GetHeight() * 0.27f);
    m_badge->SetSize(300, 70);
    m_badge->SetRotation(0.23f);
    m_badge->SetPadding(7, 7, 7, 7);
    SetPicture(*m_background, "settings/dropdown_bg_gray.png", Duv::kBackgroundNinePatch);
    SetPicture(*m_frame, "settings/dropdown_frame_gray.png", Duv::kBackgroundNinePatch);
}

SettingsButton::SettingsButton(const char* text, const char* iconPath)
    : Duv::UITextButton(text, Duv::UITextArea::kFitShrinkText, kLabelFont)
{
    SetRawText(false);
    SetKind(Duv::kBackgroundThreePatch);
    SetSplits(0.38f, 0.62f, 0.38f, 0.62f);
    SetNormalImage("settings/button.png");
    SetPressedImage("settings/button_pushed.png");
    SetTextColorRGBA(kCaptionColour.r, kCaptionColour.g, kCaptionColour.b, kCaptionColour.a);
    // A null or empty path gives a button without an icon. SetSize then uses equal side paddings,
    // and SetIcon does nothing, so an icon cannot be added later.
    if (iconPath && *iconPath) {
        m_icon = new Duv::Area(Duv::kBackgroundImage);
        SetPicture(*m_icon, iconPath);
        AddChild(m_icon);
    }
}

SettingsButton::~SettingsButton() = default;

void SettingsButton::SetSize(float w, float h)
{
    Duv::UITextButton::SetSize(w, h);
    if (m_icon) {
        // The icon takes three quarters of the height and sits slightly up and left of an even
        // margin. For h 120 it is 90 wide, and d is 15 - 3 = 12.
        const float d = (h - 0.75f * h) / 2 - h / 40;
        m_icon->SetPosition(d, d);
        m_icon->SetSize(0.75f * h, 0.75f * h);
    }
    // The upper and lower paddings leave a band of 60 for the text, moved up by 7: for h 120 they
    // are 23 and 37. With an icon the last padding grows to the icon's width, so the text keeps
    // clear of it.
    SetPadding((h - 60) / 2 - 7, 35, (h - 60) / 2 + 7, m_icon ? 0.75f * h : 35);
}

void SettingsButton::SetIcon(const char* path)
{
    if (m_icon && path) SetPicture(*m_icon, path);
}

// --- the base adapter --------------------------------------------------------------------------------

SettingsAdapter::SettingsAdapter(const std::vector<Duv::PreviewItem>& entries)
    : Duv::UIBigPreviewDropdown(ItemsOf(entries), kLabelFont), m_entries(entries)
{
}

SettingsAdapter::~SettingsAdapter() = default;

// An index outside the list, such as -1, gives a shared empty entry, so the fills need no check of
// their own. Otherwise the reference points into m_entries and is good as long as the adapter
// keeps that list unchanged.
const Duv::PreviewItem& SettingsAdapter::EntryAt(int32_t index) const
{
    static const Duv::PreviewItem none;
    return index >= 0 && index < int32_t(m_entries.size()) ? m_entries[size_t(index)] : none;
}

// The height must stay equal to the one GetItemView gives its view, 300 times the UI scale.
void SettingsAdapter::GetItemSize(int32_t, float& width, float& height, Duv::Component* list, bool)
{
    const float scale = UIScale();
    width = (list ? list->GetWidth() : 0) - 300 * scale;
    height = 300 * scale;
}

Vesk::RefPtr<Duv::Component> SettingsAdapter::GetItemView(int32_t index, Duv::Component*, Duv::Component* list,
                                                          bool highlighted)
{
    // A new entry every time: the list hands back views of other kinds.
    Vesk::RefPtr<SettingsDetailArea> view(new SettingsDetailArea);
    const float listWidth = list ? list->GetWidth() : 0;
    const float scale = UIScale();
    view->SetSize(scale * (listWidth - 300), scale * 300);
    // Layout has to run before FillPreview: SetDetail reads the frame's visibility, and
    // SlotSettingsAdapter moves the parts that Layout has placed.
    view->Layout(listWidth, highlighted, !m_fullStyle);
    FillPreview(view.Get(), EntryAt(index), index);
    return Vesk::RefPtr<Duv::Component>(view.Get());
}

Vesk::RefPtr<Duv::Component> SettingsAdapter::GetPreviewView(int32_t index, Duv::Component* reuse,
                                                             Duv::UIDropdown* dropdown, bool pressed)
{
    // A reused view may come from another state of the control, so size, picture, padding and icon
    // visibility are set again on each call instead of once at creation.
    Vesk::RefPtr<SettingsArea> view(AsArea(reuse));
    if (!view) view = new SettingsArea;
    const float w = dropdown ? dropdown->GetWidth() : 0, h = dropdown ? dropdown->GetHeight() : 0;
    view->SetSize(w, h);
    Duv::Area* background = view->GetBackground();
    background->SetPosition(0, 0);
    background->SetSize(w, h);
    const char* picture = m_fullStyle ? (pressed ? "settings/button_full_pushed.png" : "settings/button_full.png")
                                      : (pressed ? "settings/button_pushed.png" : "settings/button.png");
    SetPicture(*background, picture, Duv::kBackgroundThreePatch, 0.38f, 0.62f);
    // The same icon placing as in SettingsButton::SetSize, so that a dropdown and a button of
    // equal height match: for h 120 the icon is 90 wide at 12. Full style has no icon and starts
    // at 0.
    const float m = m_fullStyle ? 0 : (h - 0.75f * h) / 2 - h / 40;
    view->GetIcon()->SetPosition(m, m);
    view->GetIcon()->SetSize(0.75f * h, 0.75f * h);
    view->GetIcon()->SetVisible(!m_fullStyle);
    Duv::UITextArea* caption = view->GetCaption();
    caption->SetPosition(0, 0);
    caption->SetSize(w, h);
    // Leaves a band of 55 for the caption, moved up by 7. Beside an icon the last padding is its
    // width plus 20, so 110 for h 120.
    caption->SetPadding((h - 55) / 2 - 7, 35, (h - 55) / 2 + 7, m_fullStyle ? 35 : 0.75f * h + 20);
    FillItemView(view.Get(), EntryAt(index), index);
    return Vesk::RefPtr<Duv::Component>(view.Get());
}

void SettingsAdapter::FillItemView(Duv::Component* view, const Duv::PreviewItem& entry, int32_t)
{
    SettingsArea* area = AsArea(view);
    if (!area) return;
    if (!m_fullStyle) ShowPicture(*area->GetIcon(), entry.picture);
    // Shows the value and not the caption, so an adapter without its own FillItemView needs
    // entries whose value is readable text. AddCardSetItem provides that; entries with values such
    // as "plain" need an override that looks the text up.
    area->GetCaption()->SetText(entry.value.CStr());
}

void SettingsAdapter::FillPreview(Duv::Component* view, const Duv::PreviewItem& entry, int32_t)
{
    SetDetail(view, entry, entry.picture);
}

// --- the options -------------------------------------------------------------------------------------

RulesSettingsAdapter::RulesSettingsAdapter(const std::vector<Duv::PreviewItem>& entries) : SettingsAdapter(entries) {}

// The value is also part of the picture's name, so "boardgame" leads to
// "settings/rules_boardgame.png" while its text key is "rules_tabletop". Renaming a value in
// RulesEntries means renaming it here and in the picture's name.
void RulesSettingsAdapter::FillItemView(Duv::Component* view, const Duv::PreviewItem& entry, int32_t)
{
    const bool tabletop = entry.value == Vesk::String("boardgame");
    SetCaption(view, CommonText(tabletop ? "rules_tabletop" : "rules_digital"), "settings/rules_" + entry.value + ".png");
}

void RulesSettingsAdapter::FillPreview(Duv::Component* view, const Duv::PreviewItem& entry, int32_t)
{
    const bool digital = entry.value == Vesk::String("digital");
    SetDetail(view, entry, digital ? "settings/rules_digital.png" : "settings/rules_boardgame.png");
}

SpeedSettingsAdapter::SpeedSettingsAdapter(const std::vector<Duv::PreviewItem>& entries) : SettingsAdapter(entries) {}

// The value serves as text key and as picture name at once; SpeedEntry stores the key from
// GetSpeedNameKey there for this purpose.
void SpeedSettingsAdapter::FillItemView(Duv::Component* view, const Duv::PreviewItem& entry, int32_t)
{
    SetCaption(view, CommonText(entry.value.CStr()), "settings/" + entry.value + ".png");
}

void SpeedSettingsAdapter::FillPreview(Duv::Component* view, const Duv::PreviewItem& entry, int32_t)
{
    SetDetail(view, entry, "settings/" + entry.value + ".png");
}

StartSettingsAdapter::StartSettingsAdapter(const std::vector<Duv::PreviewItem>& entries) : SettingsAdapter(entries) {}

// Goes by the index and ignores the entry, so StartEntries must keep "auto" first; FillPreview
// goes by the value. If the order changed, the closed control and the open list would disagree.
void StartSettingsAdapter::FillItemView(Duv::Component* view, const Duv::PreviewItem&, int32_t index)
{
    const char* word = index == 0 ? "auto" : "manual";
    SetCaption(view, CommonText(index == 0 ? "start_auto" : "start_manual"),
               Vesk::String("settings/start_") + word + ".png");
}

void StartSettingsAdapter::FillPreview(Duv::Component* view, const Duv::PreviewItem& entry, int32_t)
{
    SetDetail(view, entry, "settings/start_" + entry.value + ".png");
}

// Needs no fills of its own: AddCardSetItem stores a readable value and a picture path, which are
// what the base fills read.
CardSetAdapter::CardSetAdapter(const std::vector<Duv::PreviewItem>& entries) : SettingsAdapter(entries) {}

Vesk::RefPtr<Duv::Component> CardSetAdapter::GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* list,
                                                         bool highlighted)
{
    Vesk::RefPtr<Duv::Component> view = SettingsAdapter::GetItemView(index, reuse, list, highlighted);
    if (SettingsDetailArea* detail = AsDetail(view.Get())) {
        detail->GetTitle()->SetAlpha(255);
        detail->GetDescription()->SetAlpha(255);
        detail->GetTitle()->SetTextColorRGBA(255, 255, 255, 255);
        detail->GetDescription()->SetTextColorRGBA(255, 255, 255, 255);
    }
    return view;
}

PapTypeSettingsAdapter::PapTypeSettingsAdapter(const std::vector<Duv::PreviewItem>& entries)
    : SettingsAdapter(entries)
{
}

Vesk::RefPtr<Duv::Component> PapTypeSettingsAdapter::GetItemView(int32_t index, Duv::Component* reuse,
                                                                 Duv::Component* list, bool highlighted)
{
    Vesk::RefPtr<Duv::Component> view = SettingsAdapter::GetItemView(index, reuse, list, highlighted);
    // Has to come after the base call, whose layout sets the background's size and pictures. The
    // entry stays in the list, shaded and with the badge.
    if (SettingsDetailArea* detail = AsDetail(view.Get())) detail->ShowUnavailable(!IsSelectable(index));
    return view;
}

// The value completes both names: "car" gives the text key "pap_type_car" and the picture
// "settings/pap_car.png".
void PapTypeSettingsAdapter::FillItemView(Duv::Component* view, const Duv::PreviewItem& entry, int32_t)
{
    SetCaption(view, CommonText(("pap_type_" + entry.value).CStr()), "settings/pap_" + entry.value + ".png");
}

void PapTypeSettingsAdapter::FillPreview(Duv::Component* view, const Duv::PreviewItem& entry, int32_t)
{
    SetDetail(view, entry, "settings/pap_" + entry.value + ".png");
}

SlotSettingsAdapter::SlotSettingsAdapter(const std::vector<Duv::PreviewItem>& entries) : SettingsAdapter(entries) {}

// Runs after Layout and undoes its picture column, spreading the texts over the whole background.
// For a background 1080 wide the separator starts at 270 and is 540 wide.
void SlotSettingsAdapter::FillPreview(Duv::Component* view, const Duv::PreviewItem& entry, int32_t)
{
    SettingsDetailArea* detail = AsDetail(view);
    if (!detail) return;
    detail->GetFrame()->SetVisible(false);
    detail->GetPicture()->SetVisible(false);
    const float b = detail->GetBackground()->GetWidth();
    detail->GetTitle()->SetPosition(0, 20);
    detail->GetTitle()->SetSize(b, 80);
    detail->GetSeparator()->SetPosition(b / 4, 85);
    detail->GetSeparator()->SetSize(b / 2, 25);
    detail->GetDescription()->SetPosition(0, 110);
    detail->GetDescription()->SetSize(b, 160);
    detail->GetTitle()->SetText(entry.caption.CStr());
    detail->GetDescription()->SetText(entry.description.CStr());
}

// --- seats -------------------------------------------------------------------------------------------

ZovSlotTypeAdapter::ZovSlotTypeAdapter(const std::vector<Duv::PreviewItem>& entries, int32_t slot,
                                       Duv::UITextArea* reservation)
    : Duv::SlotTypeAdapter(ItemsOf(entries), slot, kLabelFont), m_entries(entries), m_reservation(reservation)
{
}

ZovSlotTypeAdapter::~ZovSlotTypeAdapter() { m_reservation.Reset(); }

// Takes a fixed size instead of the list's width, and builds a new view whatever is offered for
// reuse. An index outside the entries leaves title and description empty.
Vesk::RefPtr<Duv::Component> ZovSlotTypeAdapter::GetItemView(int32_t index, Duv::Component*, Duv::Component*,
                                                             bool highlighted)
{
    Vesk::RefPtr<SettingsDetailArea> view(new SettingsDetailArea);
    const float scale = UIScale();
    view->SetSize(1100 * scale, 300 * scale);
    view->LayoutWithoutPicture(highlighted);
    if (index >= 0 && index < int32_t(m_entries.size())) {
        view->GetTitle()->SetText(m_entries[size_t(index)].caption.CStr());
        view->GetDescription()->SetText(m_entries[size_t(index)].description.CStr());
    }
    return Vesk::RefPtr<Duv::Component>(view.Get());
}

Vesk::RefPtr<Duv::Component> ZovSlotTypeAdapter::GetPreviewView(int32_t index, Duv::Component* reuse,
                                                                Duv::UIDropdown* dropdown, bool)
{
    Vesk::RefPtr<Avatar> avatar(dynamic_cast<Avatar*>(reuse));
    // A reused avatar has already been disabled and laid out, so this is done just once; scale,
    // position and content below are set on each call.
    if (!avatar) {
        avatar = new Avatar;
        avatar->Disable();
        avatar->LayoutSmall();
    }
    if (dropdown) {
        dropdown->SetKind(Duv::kBackgroundNone);
        avatar->ScaleToFit(dropdown->GetWidth(), dropdown->GetHeight());
        SizeSeatName(*avatar, kCreateDialogScale);
        // Centres the avatar by its scaled width, so ScaleToFit must run first. A width of 300 at
        // scale 0.5 in a dropdown of 200 gives (200 - 150) / 2 = 25.
        avatar->SetPosition((dropdown->GetWidth() - avatar->GetWidth() * avatar->GetScaleX()) / 2, 0);
    }
    // The first seat shows the current profile and the active account whatever index is chosen, so
    // the entries and the reservation do not matter for it. Without a host or a game the avatar
    // gets null for that part.
    if (GetSlot() == 0) {
        ScreenHost* host = ScreenHost::Get();
        Duv::Game* game = Duv::Game::Get();
        avatar->ShowProfile(host ? host->GetCurrentProfile() : nullptr, game ? game->GetActiveOnlineAccount() : nullptr);
        return Vesk::RefPtr<Duv::Component>(avatar.Get());
    }
    const int32_t kind = Duv::CreateSessionSlotType(GetSlot(), index);
    // Read from the text area on each call, so a changed reservation shows once the preview is
    // asked for again. While the text is empty, a reserved seat shows the entry's value like the
    // other kinds.
    const Vesk::String reserved = m_reservation ? m_reservation->GetText() : Vesk::String();
    const Vesk::String value = index >= 0 && index < int32_t(m_entries.size()) ? m_entries[size_t(index)].value
                                                                               : Vesk::String();
    avatar->SetSeatType(kind);
    avatar->SetGenderPicture(2);
    // A reserved login is another player's: shown as typed.
    avatar->SetNameText(Duv::EscapedText(kind == Duv::kSlotReserved && !reserved.IsEmpty() ? reserved : value).CStr());
    return Vesk::RefPtr<Duv::Component>(avatar.Get());
}

// --- entries -----------------------------------------------------------------------------------------

void AddCardSetItem(std::vector<Duv::PreviewItem>& entries, int32_t cardSet)
{
    struct Set {
        const char *caption, *description, *picture;
    };
    static const Set kSets[] = {
        {"card_set_orig", "card_set_orig_desc", "settings/card_set_original.png"},
        {"card_set_rebalanced", "card_set_rebalanced_desc", "settings/card_set_rebalanced.png"},
        {"card_set_expansion", "card_set_expansion_desc", "settings/card_set_expansion.png"},
        {"card_set_mix", "card_set_mix_desc", "settings/card_set_mix.png"},
    };
    // A number outside the table adds nothing and reports nothing. The upper limit has to follow
    // the size of kSets, because the number is used as an index into it.
    if (cardSet < 0 || cardSet > 3) return;
    const Set& set = kSets[cardSet];
    const Vesk::String caption = CommonText(set.caption);
    // The value holds title and caption joined by a space, for the closed control, while the
    // caption alone heads the row in the open list.
    entries.push_back({CommonText("card_set_title") + " " + caption, caption, CommonText(set.description), set.picture, ""});
}

std::vector<Duv::PreviewItem> RulesEntries()
{
    return {Entry("digital", "rules_digital", "rules_digital_description"),
            Entry("boardgame", "rules_tabletop", "rules_tabletop_description")};
}

std::vector<Duv::PreviewItem> StartEntries()
{
    return {Entry("auto", "start_auto", "start_auto_desc"), Entry("manual", "start_manual", "start_manual_desc")};
}

std::vector<Duv::PreviewItem> CardSetEntries()
{
    std::vector<Duv::PreviewItem> entries;
    // Adding the sets in order from 0 makes an entry's index equal to its card set number.
    for (int32_t set = 0; set < 4; ++set) AddCardSetItem(entries, set);
    return entries;
}

std::vector<Duv::PreviewItem> PapTypeEntries()
{
    return {Entry("plain", "pap_type_plain", "pap_type_plain_desc"), Entry("car", "pap_type_car", "pap_type_car_desc"),
            Entry("tabletop", "pap_type_tabletop", "pap_type_tabletop_desc")};
}

// A speed needs a text under its key, another under the key with "_desc", and a picture of the
// same name. A key "fast" would use "fast", "fast_desc" and "settings/fast.png".
Duv::PreviewItem SpeedEntry(uint8_t speed)
{
    const Vesk::String key = GetSpeedNameKey(speed);
    return {key, CommonText(key.CStr()), CommonText((key + "_desc").CStr()), "settings/" + key + ".png", ""};
}

// From kSuperBlitzRank on, the rank itself included, the list starts with super blitz, otherwise
// with live blitz. The same index can therefore mean different speeds for two ranks, so take the
// speed from the entry's value or count from the first one offered.
std::vector<Duv::PreviewItem> SpeedEntries(int32_t rank)
{
    std::vector<Duv::PreviewItem> entries;
    for (uint8_t speed = rank >= kSuperBlitzRank ? kSpeedSuperBlitz : kSpeedLiveBlitz; speed <= kSpeedUnlimited; ++speed)
        entries.push_back(SpeedEntry(speed));
    return entries;
}

}  // namespace Zov
