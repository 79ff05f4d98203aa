/*
 * Builds the form for a new session and turns its state into a session record. The constructor
 * makes the widgets and Build, which it does not call, fills and styles them. After that OnUIEvent
 * drives the dialog: opening a slot's list records the slot and its selection, and choosing the
 * reserved type opens a second dialog. OnReservationDone then either stores the chosen login or
 * puts the recorded selection back. On submit a fresh session is filled from the widgets before
 * the base class handles the press.
 */
#include "framework/lobby/CreateSessionDialog.h"

#include <string>

#include "engine/net/OnlineAccount.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyScreenServices.h"
#include "framework/lobby/LobbyWindows.h"
#include "framework/lobby/MultiplayerLobby.h"

namespace Duv {

namespace {

constexpr Color4 kDialogColor{170, 57, 57, 255};

// The keys are dropped here, since a dropdown item has just a title and a help text; m_choices
// keeps the full entries.
std::vector<DropdownItem> ItemsOf(const std::vector<LobbyChoice>& choices)
{
    std::vector<DropdownItem> items;
    for (const LobbyChoice& c : choices) items.push_back({c.title, c.help});
    return items;
}

// A closed slot gets alpha 0, unlike the opaque colours of the others. Optional slots and types
// without a case of their own share the default.
Color4 SlotPreviewColor(int32_t type)
{
    switch (type) {
    case kSlotRequired: return {41, 80, 109, 255};
    case kSlotReserved: return {170, 121, 57, 255};
    case kSlotClosed: return {128, 21, 21, 0};
    default: return {73, 109, 137, 255};
    }
}

// The session stores the index of the chosen speed and not its key, so the order of these entries
// is part of the saved meaning. The same holds for the live list.
const std::vector<LobbyChoice>& AsyncSpeeds()
{
    static const std::vector<LobbyChoice> speeds = {
        {"SuperFast", "Super fast turn game", "Super like in SUPERman!!"},
        {"Fast", "Fast turn game", "Wheeeeeeeeeeeeeee!"},
        {"Slow Fast", "Slow fast turn game", "Faster than normal, but slower then fast!"},
        {"Normal", "Normal turn game", "Who decided what's normal?! Not me!"},
        {"Relax", "Relaxing turn game", "Siesta, senior!"},
        {"Unlimited", "Neverending story", "Take all the time in the world!"},
    };
    return speeds;
}

const std::vector<LobbyChoice>& LiveSpeeds()
{
    static const std::vector<LobbyChoice> speeds = {
        {"SuperFastLive", "Super fast live game", "Super like in SUPERman!!"},
        {"FastLive", "Fast live game", "Wheeeeeeeeeeeeeee!"},
        {"NormalLive", "Normal live game", "Who decided what's normal?! Not me!"},
        {"RelaxLive", "Relaxing live game", "Siesta, senior!"},
    };
    return speeds;
}

}  // namespace

// --- slot preview ------------------------------------------------------------------------------------

SlotTypeAdapter::SlotTypeAdapter(const std::vector<DropdownItem>& items, int32_t slot, const char* fontName)
    : UIBigPreviewDropdown(items, fontName), m_slot(slot)
{
}

Vesk::RefPtr<Component> SlotTypeAdapter::GetPreviewView(int32_t index, Component* reuse, UIDropdown* dropdown,
                                                        bool pressed)
{
    // The base class builds the view and this one recolours it. A view that is not an Area is
    // passed on as it came.
    Vesk::RefPtr<Component> view = UIBigPreviewDropdown::GetPreviewView(index, reuse, dropdown, pressed);
    if (view && view->IsKindOf(kAreaTypeName)) {
        auto* area = static_cast<Area*>(view.Get());
        area->SetKind(kBackgroundColor);
        area->SetAreaColor(SlotPreviewColor(CreateSessionSlotType(m_slot, index)));
    }
    return view;
}

// --- dialog ------------------------------------------------------------------------------------------

CreateSessionDialog::CreateSessionDialog(LobbyData* lobby, MultiplayerLobbyV2* scene, int32_t slotCount,
                                         LobbyScreenServices* services)
    : m_slotCount(slotCount), m_lobby(lobby), m_scene(scene), m_services(services)
{
    SetFadeDuration(0.25f);
    // Without a lobby there is no account, and OwnLogin then gives an empty string.
    m_account = lobby ? lobby->GetAccount() : nullptr;
    m_nameBox = new UIInputBox("", UITextArea::kFitShrinkText, nullptr);
    m_nameBox->AddListener(kUIInputChangeEvent, this);
    m_nameBox->Enable();
    AddChild(m_nameBox);
    m_gameType = new UIDropdown(1);
    m_speed = new UIDropdown(1);
    for (UIDropdown* d : {m_gameType.Get(), m_speed.Get()}) {
        d->AddListener(kUIOnSelectEvent, this);
        d->AddListener(kUIOpenEvent, this);
        AddChild(d);
    }
    for (int32_t i = 0; i < slotCount; ++i) {
        Vesk::RefPtr<UIDropdown> dropdown(new UIDropdown(1));
        dropdown->AddListener(kUIOnSelectEvent, this);
        dropdown->AddListener(kUIOpenEvent, this);
        AddChild(dropdown);
        m_slotDropdowns.push_back(dropdown);
        // Logins of other players: shown literally.
        Vesk::RefPtr<UITextArea> label(new UITextArea("", UITextArea::kFitShrinkText, nullptr));
        AddChild(label);
        m_slotLabels.push_back(label);
    }
    // Slot 0 belongs to the local user, so its label holds the own login and not a reservation.
    if (!m_slotLabels.empty()) m_slotLabels[0]->SetText(OwnLogin().CStr());
    m_overlay = new Area(0, 0, 0, 200);
    m_overlay->SetVisible(false);
    // The toolkit's top layer.
    m_overlay->SetDrawLayer(kLayerMax);
    m_overlay->SetAnimLayer(kLayerMax);
    // Names Component's AddChild explicitly, which bypasses any override of it in the classes
    // between.
    Component::AddChild(m_overlay);
    // All dropdowns share the overlay as their list container; SetSize and OnParentChanged keep it
    // as large as the dialog.
    m_gameType->SetListContainer(m_overlay);
    m_speed->SetListContainer(m_overlay);
    for (auto& d : m_slotDropdowns) d->SetListContainer(m_overlay);
    GetCloseButton()->Enable();
    GetSubmitButton()->Enable();
    m_slotTypeKeys = {"required", "optional", "closed", "reserved", "ai_easy", "ai_medium", "ai_hard"};
}

CreateSessionDialog::~CreateSessionDialog()
{
    // The widgets are reference counted and may outlive the dialog, so each one has to forget it
    // as a listener here.
    m_nameBox->RemoveListener(kUIInputChangeEvent, this);
    for (UIDropdown* d : {m_gameType.Get(), m_speed.Get()}) {
        d->CloseList();
        d->RemoveListener(kUIOnSelectEvent, this);
        d->RemoveListener(kUIOpenEvent, this);
    }
    for (auto& d : m_slotDropdowns) {
        d->CloseList();
        d->RemoveListener(kUIOnSelectEvent, this);
        d->RemoveListener(kUIOpenEvent, this);
    }
    if (m_reservation) {
        m_reservation->RemoveListener(kUIDialogSubmitEvent, this);
        m_reservation->RemoveListener(kUIWindowCloseEvent, this);
    }
}

Vesk::String CreateSessionDialog::OwnLogin() const { return m_account ? m_account->login : Vesk::String(); }

// An unknown dropdown gets a shared empty list, so the returned reference is valid in either case.
// For a known one it refers to the map's own entry, whose contents change when the dropdown is
// refilled.
const std::vector<LobbyChoice>& CreateSessionDialog::GetChoices(UIDropdown* dropdown) const
{
    static const std::vector<LobbyChoice> none;
    auto it = m_choices.find(dropdown);
    return it == m_choices.end() ? none : it->second;
}

void CreateSessionDialog::FillDropdown(UIDropdown* dropdown, const std::vector<LobbyChoice>& choices, int32_t select)
{
    m_choices[dropdown] = choices;
    dropdown->SetAdapter(Vesk::RefPtr<UIBigPreviewDropdown>(new UIBigPreviewDropdown(ItemsOf(choices), nullptr)));
    // The selection is set after the adapter because the index refers to the new items.
    dropdown->GetList()->SetSelectedIndex(select, true);
    dropdown->UpdateEnabledState();
}

void CreateSessionDialog::FillSlotDropdown(int32_t slot, const std::vector<LobbyChoice>& choices, int32_t select)
{
    // Slots the dialog does not have are ignored, which lets Build call the creators for four
    // slots whatever the count. With a slot count of 2, the calls for slots 2 and 3 end here.
    if (slot < 0 || slot >= m_slotCount) return;
    UIDropdown* dropdown = m_slotDropdowns[size_t(slot)];
    m_choices[dropdown] = choices;
    dropdown->SetAdapter(Vesk::RefPtr<SlotTypeAdapter>(new SlotTypeAdapter(ItemsOf(choices), slot)));
    dropdown->GetList()->SetSelectedIndex(select, true);
    dropdown->UpdateEnabledState();
}

// Live must stay at index 0, since the speed list and the saved settings both test for that index.
// Nothing is selected at first, and -1 counts as not live.
void CreateSessionDialog::CreateGameTypeDropdown()
{
    FillDropdown(m_gameType,
                 {{"Live", "Live", "Like in person, but not. Can have only one live game!"},
                  {"Async", "Asynchronous", "Just go away, come back later, I don't care."}},
                 -1);
}

// Depends on the game type's selection and so must run after that dropdown is filled, and again
// when it changes. Index 2 selects "Slow Fast" in the asynchronous list and "NormalLive" in the
// live one.
void CreateSessionDialog::CreateSpeedDropdown()
{
    const bool live = m_gameType->GetList()->GetSelectedIndex() == 0;
    FillDropdown(m_speed, live ? LiveSpeeds() : AsyncSpeeds(), 2);
}

void CreateSessionDialog::CreateOwnerSlotDropdown()
{
    FillSlotDropdown(0, {{"Yourself", "Yourself", "Gotta play your own battles man!"}}, 0);
}

// Slot types are derived from the item index by CreateSessionSlotType, so the order of the items
// here has to agree with that mapping. This slot offers neither Optional nor Closed and starts
// with no selection.
void CreateSessionDialog::CreateSecondSlotDropdown()
{
    FillSlotDropdown(1,
                     {{"Required", "Required", "This is no singleplayer fool!"},
                      {"Reserved", "Reserved", "Got someone specific to kick your ass?"}},
                     -1);
}

// Starts at index 1, Optional. Unlike the second slot this one may be closed, so its items have
// different indices: Reserved is 2 here but 1 there.
void CreateSessionDialog::CreateThirdSlotDropdown()
{
    FillSlotDropdown(2,
                     {{"Required", "Required", "Think you can handle this?"},
                      {"Optional", "Optional", "Not so sure anymore?"},
                      {"Reserved", "Reserved", "Knowing the name in advance won't help you win."},
                      {"Closed", "Closed", "Can't handle more than one? Pfff!"}},
                     1);
}

void CreateSessionDialog::CreateFourthSlotDropdown()
{
    FillSlotDropdown(3,
                     {{"Required", "Required", "So you're some big shot now?"},
                      {"Optional", "Optional", "You just can't decide, can you?"},
                      {"Reserved", "Reserved", "Hold your friends close, but enemies closer?"},
                      {"Closed", "Closed", "Haha! chicken!"}},
                     1);
}

void CreateSessionDialog::Build()
{
    // The game type comes before the speed, whose creator reads the game type's list.
    CreateGameTypeDropdown();
    CreateSpeedDropdown();
    CreateOwnerSlotDropdown();
    CreateSecondSlotDropdown();
    CreateThirdSlotDropdown();
    CreateFourthSlotDropdown();
    GetContentArea()->SetKind(kBackgroundColor);
    GetContentArea()->SetAreaColor(kDialogColor);
    UITextButton* close = GetCloseButton();
    close->SetText("X");
    StyleLobbyButton(*close, kLobbyButtonColor, 10);
    m_nameBox->SetColor(212, 106, 106, 255);
    m_nameBox->SetPadding(15, 15, 15, 15);
    m_nameBox->SetFitMode(UITextArea::kFitShrinkText);
    m_nameBox->SetTextColorRGBA(0, 0, 0, 255);
    if (BMLabel* label = m_nameBox->GetLabel()) label->SetHAlign(BMLabel::kAlignCentre);
    m_nameBox->AddSideButton("X", kLobbyButtonColor.r, kLobbyButtonColor.g, kLobbyButtonColor.b, kLobbyButtonColor.a, 0);
    m_nameBox->SetMaxLength(50);
    m_nameBox->SetText((OwnLogin() + "'s game").CStr());
    // Puts the cursor behind the preset name, so typing continues at its end.
    m_nameBox->SetCursor(int32_t(m_nameBox->GetText().Length()));
    for (UIDropdown* d : {m_gameType.Get(), m_speed.Get()}) {
        d->SetKind(kBackgroundColor);
        d->UpdateEnabledState();
    }
    UITextButton* submit = GetSubmitButton();
    submit->SetText("Create Game");
    StyleLobbyButton(*submit, kLobbyButtonColor, 15);
    for (auto& d : m_slotDropdowns) {
        d->SetNormalColor(kLobbyButtonColor);
        d->SetKind(kBackgroundColor);
        d->UpdateEnabledState();
    }
}

void CreateSessionDialog::SetSize(float w, float h)
{
    UIDialog::SetSize(w, h);
    // The name box is null until the constructor makes it; a size set before that has no widgets
    // to place.
    if (!m_nameBox) return;
    GetCloseButton()->SetPosition(w - 120, 20);
    GetCloseButton()->SetSize(100, 100);
    m_nameBox->SetPosition(w / 2 - 400, 20);
    m_nameBox->SetSize(800, 100);
    GetSubmitButton()->SetPosition(w - 420, h - 120);
    GetSubmitButton()->SetSize(400, 100);
    // Each row is placed from the one above, so the order of these calls matters. The name box is
    // at 20, the game type at 140 and the speed at 260.
    m_gameType->SetPosition(w / 2 - 400, m_nameBox->GetY() + 100 + 20);
    m_gameType->SetSize(800, 100);
    m_speed->SetPosition(w / 2 - 400, m_gameType->GetY() + 100 + 20);
    m_speed->SetSize(800, 100);
    // Keeps the division below from dividing by zero when the dialog has no slots.
    const int32_t n = m_slotCount > 0 ? m_slotCount : 1;
    // The slots are squares of side c in the middle two thirds of the width, with gaps of 20
    // between and beside them. For w = 2048 and four slots the band is about 1364 wide, c is about
    // 316, and the squares start near x = 362, 698, 1034 and 1370.
    const float c = (0.666f * w - 20) / float(n) - 20;
    const float x0 = (w - 0.666f * w) / 2 + 20;
    // The labels are 80 high and end 20 above the submit button; each square stands directly on
    // its label.
    const float labelTop = (h - 120) - 100;
    for (int32_t i = 0; i < m_slotCount; ++i) {
        const float x = x0 + float(i) * (c + 20);
        m_slotLabels[size_t(i)]->SetPosition(x, labelTop);
        m_slotLabels[size_t(i)]->SetSize(c, 80);
        m_slotLabels[size_t(i)]->SetFitMode(UITextArea::kFitShrinkText);
        m_slotDropdowns[size_t(i)]->SetPosition(x, labelTop - c);
        m_slotDropdowns[size_t(i)]->SetSize(c, c);
    }
    if (m_overlay) m_overlay->SetSize(GetWidth(), GetHeight());
}

void CreateSessionDialog::OnParentChanged()
{
    UIDialog::OnParentChanged();
    if (m_overlay) m_overlay->SetSize(GetWidth(), GetHeight());
}

int32_t CreateSessionDialog::GetSlotType(int32_t slot) const
{
    if (slot < 0 || slot >= m_slotCount) return kSlotOptional;
    return CreateSessionSlotType(slot, m_slotDropdowns[size_t(slot)]->GetList()->GetSelectedIndex());
}

// Gives -1 for a sender that is not a slot dropdown, which OnUIEvent uses to tell slots from the
// other two.
int32_t CreateSessionDialog::SlotOf(Component* sender) const
{
    for (size_t i = 0; i < m_slotDropdowns.size(); ++i)
        if (m_slotDropdowns[i].Get() == sender) return int32_t(i);
    return -1;
}

// The slot is not checked here: callers pass one they have already found to be in range.
void CreateSessionDialog::SelectSlotItem(int32_t slot, int32_t index)
{
    UIDropdown* dropdown = m_slotDropdowns[size_t(slot)];
    dropdown->GetList()->SetSelectedIndex(index, true);
    dropdown->UpdateEnabledState();
}

// The label's text is the key of the slot's reservation, so it must be read before it is cleared.
// A slot without a reservation has an empty label, and erasing a missing key does nothing. Not
// meant for slot 0, whose label is the own login.
void CreateSessionDialog::RemoveReservationOf(int32_t slot)
{
    UITextArea* label = m_slotLabels[size_t(slot)];
    m_reservations.erase(label->GetText());
    label->SetText("");
}

// Closes at most one popup per call, the reservation dialog before any list, and tells whether
// there was one.
bool CreateSessionDialog::CloseOpenPopup()
{
    if (m_reservation && m_reservation->IsShown()) {
        // With the listeners gone, taking the dialog out does not reach OnReservationDone, and the
        // slot's selection stays as it is.
        m_reservation->RemoveListener(kUIDialogSubmitEvent, this);
        m_reservation->RemoveListener(kUIWindowCloseEvent, this);
        m_reservation->RemoveFromParent();
        m_reservation.Reset();
        return true;
    }
    for (UIDropdown* d : {m_speed.Get(), m_gameType.Get()})
        if (d->IsOpen()) {
            d->CloseList();
            return true;
        }
    for (auto& d : m_slotDropdowns)
        if (d->IsOpen()) {
            d->CloseList();
            return true;
        }
    return false;
}

Vesk::RefPtr<ReservationDialog> CreateSessionDialog::CreateReservationDialog()
{
    const int32_t ownId = m_lobby && m_lobby->GetAccount() ? m_lobby->GetAccount()->userId : -1;
    return Vesk::RefPtr<ReservationDialog>(new ReservationDialog(m_services, ownId));
}

void CreateSessionDialog::WriteSessionSettings()
{
    if (!m_session) return;
    m_session->SetName(m_nameBox->GetText());
    Vesk::RefPtr<Vesk::Config> settings = m_session->GetSettings();
    // An existing mapping is kept and added to; anything else is replaced by a new one.
    if (!settings || !settings->IsMapping()) settings = new Vesk::ConfigMapping;
    // The index has a meaning only together with "is_live": 2 is "Slow Fast" or "NormalLive"
    // depending on it.
    settings->Set("speed", Vesk::RefPtr<Vesk::Config>(new Vesk::ConfigScalar(m_speed->GetList()->GetSelectedIndex())));
    const bool live = m_gameType->GetList()->GetSelectedIndex() == 0;
    settings->Set("is_live", Vesk::RefPtr<Vesk::Config>(new Vesk::ConfigScalar(live)));
    m_session->live = live;
    m_session->SetSettings(settings);
    std::vector<int32_t> types;
    for (int32_t i = 0; i < m_slotCount; ++i) types.push_back(GetSlotType(i));
    ApplySlotTypesToSession(m_session, types);
    // The map holds logins and user ids but not the slot a user was picked for.
    for (const auto& [login, userId] : m_reservations) m_session->AddReservation(userId, login, -1);
}

void CreateSessionDialog::OnReservationDone(bool confirmed)
{
    // A local reference keeps the dialog alive after m_reservation is reset, because its text and
    // its search result are still read below.
    Vesk::RefPtr<ReservationDialog> dialog = m_reservation;
    m_reservation->RemoveListener(kUIDialogSubmitEvent, this);
    m_reservation->RemoveListener(kUIWindowCloseEvent, this);
    m_reservation.Reset();
    const int32_t slot = m_openSlot;
    if (slot < 0 || slot >= m_slotCount) return;
    UIDropdown* dropdown = m_slotDropdowns[size_t(slot)];
    if (!confirmed) {
        // The select event came after the list had moved to Reserved, so a cancel has to restore
        // the item recorded when the list was opened.
        SelectSlotItem(slot, m_openPrevious);
        return;
    }
    UserFindAutocomplete* search = dialog->GetUserSearch();
    const Vesk::String login = dialog->GetText();
    const int32_t userId = search->GetMatchUserId(search->GetSelectedMatch());
    UITextArea* label = m_slotLabels[size_t(slot)];
    // True if the login is reserved for any slot of this dialog, not just the open one.
    const bool reserved = m_reservations.count(login) != 0;
    // The old reservation goes before the label takes the new login, as the label is its key. If
    // the slot shows "userA" and "userB" is picked, "userA" leaves the map and then "userB" enters
    // it.
    if (!reserved && !(login == label->GetText()) && !label->GetText().IsEmpty()) RemoveReservationOf(slot);
    if (!(login == OwnLogin()) && !reserved) {
        m_reservations[login] = userId;
        label->SetText(login.CStr());
        SelectSlotItem(slot, CreateSessionItemIndex(slot, kSlotReserved));
    } else {
        // The own login and one already reserved are refused, and the earlier item is selected
        // again. The label is cleared here unless that item was Reserved too.
        if (CreateSessionItemIndex(slot, kSlotReserved) != m_openPrevious) label->SetText("");
        SelectSlotItem(slot, m_openPrevious);
    }
    dropdown->UpdateEnabledState();
}

bool CreateSessionDialog::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    if (sender == m_nameBox.Get() && type == kUIInputChangeEvent) {
        // A session needs a name, so the submit button is off while the box is empty.
        if (m_nameBox->GetText().IsEmpty()) GetSubmitButton()->Disable();
        else GetSubmitButton()->Enable();
        return true;
    }
    if (m_reservation && sender == m_reservation.Get()) {
        // A confirmed dialog closes before it submits: its close is not a cancel.
        if (type == kUIWindowCloseEvent && !m_reservation->IsSubmitted()) OnReservationDone(false);
        else if (type == kUIDialogSubmitEvent) OnReservationDone(true);
        return true;
    }
    if (sender == GetSubmitButton() && type == kUIButtonEvent) {
        GetSubmitButton()->Disable();
        // The record is complete before the base class handles the press, so whoever hears of the
        // submit can read it through GetSession.
        m_session = new MultiplayerSession;
        WriteSessionSettings();
        return UIDialog::OnUIEvent(sender, event);
    }
    if (type == kUIOnSelectEvent) {
        const int32_t slot = SlotOf(sender);
        if (sender != m_gameType.Get() && sender != m_speed.Get() && slot < 0) return UIDialog::OnUIEvent(sender, event);
        if (m_scene) m_scene->OnPopupClosed();
        if (sender == m_gameType.Get()) {
            // The two kinds of game have different speeds, so the list is made anew and the speed
            // chosen before is lost.
            CreateSpeedDropdown();
        } else if (slot >= 0) {
            if (GetSlotType(slot) == kSlotReserved) {
                // A reservation dialog still open from an earlier choice gives way to the new one.
                if (m_reservation) CloseOpenPopup();
                m_reservation = CreateReservationDialog();
                AddChild(m_reservation);
                m_reservation->ApplyStyle();
                m_reservation->SetDimBackground(0, 0, 0, 120, true);
                m_reservation->SetCentreContent(true);
                m_reservation->SetRemoveOnClose(true);
                m_reservation->SetSize(GetContentArea()->GetWidth() / 3, 400);
                // Listening starts before the dialog is shown, so its first events are not missed.
                m_reservation->AddListener(kUIDialogSubmitEvent, this);
                m_reservation->AddListener(kUIWindowCloseEvent, this);
                m_reservation->Show(true);
            } else if (slot > 0) {
                // Choosing another type frees the login the slot had reserved. Slot 0 is left out
                // because clearing its label would remove the own login.
                RemoveReservationOf(slot);
            }
        }
        return true;
    }
    if (type == kUIOpenEvent) {
        const int32_t slot = SlotOf(sender);
        if (slot >= 0) {
            m_openSlot = slot;
            UIScrollList* list = m_slotDropdowns[size_t(slot)]->GetList();
            // Recorded before the user picks anything; by the time of the select event the old
            // index is gone from the list.
            m_openPrevious = list ? list->GetSelectedIndex() : 0;
        } else if ((sender == m_gameType.Get() || sender == m_speed.Get()) && m_scene) {
            m_scene->OnPopupOpened();
        }
        return true;
    }
    return UIDialog::OnUIEvent(sender, event);
}

}  // namespace Duv
