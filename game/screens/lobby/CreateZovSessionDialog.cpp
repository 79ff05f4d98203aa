/*
 * Builds the window for a new online game and turns its selections into session settings. The
 * constructor makes the game's own dropdowns and moves the framework's seat controls onto a shared
 * background; Build fills the lists, adds the rank button and last restores the remembered
 * choices. WriteSessionSettings reads the lists back by position, so the order of entries, the
 * default positions and the restore code must agree. The rank range dialog is created on first
 * need and hangs from the topmost component, not from this window. The reservation dialog here
 * restyles the framework's and lays it out anew.
 */
#include "game/screens/lobby/CreateZovSessionDialog.h"

#include <algorithm>

#include "engine/net/OnlineAccount.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/MultiplayerLobby.h"
#include "framework/services/profiles/Profiles.h"
#include "framework/ui/core/UIEvent.h"
#include "game/screens/lobby/LobbyLook.h"
#include "game/screens/lobby/OnlineSessionSettings.h"
#include "game/session/session/SessionEnums.h"
#include "framework/app/game/Game.h"
#include "framework/lobby/LinkScreenServices.h"
#include "game/screens/ScreenHost.h"

namespace Zov {

namespace {

constexpr Duv::Color4 kSubmitText{246, 241, 255, 255};
// Passed to the base class and used by the loops and the layout. Build still installs the seats'
// adapters one by one, for slots 0 to 3, so another count needs changes there too.
constexpr int32_t kSeats = 4;

// Sets the position on the list itself and then refreshes the dropdown. Does nothing without a
// list, so the adapter has to be installed first.
void SelectQuietly(Duv::UIDropdown* dropdown, int32_t index)
{
    if (!dropdown || !dropdown->GetList()) return;
    dropdown->GetList()->SetSelectedIndex(index, false);
    dropdown->UpdateEnabledState();
}

// Gives -1 without a dropdown or list. Callers that need a valid position raise it to 0 with
// std::max; those comparing with 0 treat it as the second choice.
int32_t Selected(Duv::UIDropdown* dropdown)
{
    return dropdown && dropdown->GetList() ? dropdown->GetList()->GetSelectedIndex() : -1;
}

void StyleCloseButton(Duv::UITextButton* close)
{
    if (!close) return;
    close->SetText("");
    close->SetKind(Duv::kBackgroundImage);
    close->SetNormalImage("common/close_frame.png");
}

// The order of the paddings is top, right, bottom, left, as in SetPadding.
void StyleInputField(Duv::UIInputBox& field, float top, float right, float bottom, float left)
{
    SetPicture(field, "common/frames/input_3patch.png", Duv::kBackgroundThreePatch);
    field.SetPadding(top, right, bottom, left);
    field.SetTextColorRGBA(0, 0, 0, 255);
    field.SetFitMode(Duv::UITextArea::kFitShrinkText);
    // Added only when missing, so styling the same field again does not stack a second button.
    if (!field.GetSideButton()) field.AddSideButton("", "common/close_frame.png", Duv::kBackgroundImage, 0);
}

}  // namespace

// --- reservation -------------------------------------------------------------------------------------

ZovReservationDialog::ZovReservationDialog(Duv::LobbyScreenServices* services, int32_t ownUserId)
    : Duv::ReservationDialog(services, ownUserId)
{
}

void ZovReservationDialog::ApplyStyle()
{
    Duv::ReservationDialog::ApplyStyle();
    Duv::Area* frame = GetContentArea();
    frame->SetAreaColor({255, 255, 255, 255});
    SetPicture(*frame, "common/frames/fancy_window.png", Duv::kBackgroundNinePatch);
    // The search's matches open above the field: taps on them stay in the dialog.
    frame->SetExtensionMargins(0, 500, 0, 0);
    StyleCloseButton(GetCloseButton());
    Duv::UITextButton* confirm = GetSubmitButton();
    // The state is noted before styling and a disabled button is disabled again afterwards, so
    // restyling cannot leave confirm enabled when the base dialog had it off.
    const bool enabled = confirm->IsEnabled();
    confirm->SetText(LobbyText("reservation_confirm").CStr());
    StyleFrameButton(*confirm, kSubmitText);
    confirm->SetFitMode(Duv::UITextArea::kFitShrinkText);
    if (!enabled) confirm->Disable();
    Duv::UserFindAutocomplete* search = GetUserSearch();
    StyleInputField(*search, 15, 15, 15, 25);
    if (Duv::BMLabel* label = search->GetLabel()) label->SetHAlign(Duv::BMLabel::kAlignCentre);
}

void ZovReservationDialog::SetSize(float w, float h)
{
    // Goes straight to UIDialog, past the reservation dialog's own layout, because the children
    // are placed here.
    Duv::UIDialog::SetSize(w, h);
    GetCloseButton()->SetPosition(w - 120, 20);
    GetCloseButton()->SetSize(100, 100);
    Duv::UserFindAutocomplete* search = GetUserSearch();
    search->SetSize(w - 150, 100);
    // Centred across, with its middle 40 above the dialog's. At 1000 by 600 the field is 850 wide
    // and stands at 75, 210.
    search->SetPosition(w / 2 - (w - 150) / 2, h / 2 - 40 - 50);
    GetSubmitButton()->SetPosition(w - 475, h - 175);
    GetSubmitButton()->SetSize(400, 100);
}

void ZovReservationDialog::OnParentChanged()
{
    Duv::ReservationDialog::OnParentChanged();
    if (Duv::Component* parent = GetParent()) {
        // One layer above the new parent, for drawing and animation alike. It is worked out again
        // on each change of parent, as the layer depends on where the dialog hangs.
        const int32_t layer = Duv::EffectiveDrawLayer(*parent) + 1;
        GetContentArea()->SetDrawLayer(layer);
        GetContentArea()->SetAnimLayer(layer);
    }
}

bool ZovReservationDialog::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (event->GetTypeName() == Duv::kUIButtonEvent) PlayButtonSound();
    return Duv::ReservationDialog::OnUIEvent(sender, event);
}

// --- dialog ------------------------------------------------------------------------------------------

CreateZovSessionDialog::CreateZovSessionDialog(Duv::LobbyData* lobby, Duv::MultiplayerLobbyV2* scene,
                                               Duv::LobbyScreenServices* services)
    : Duv::CreateSessionDialog(lobby, scene, kSeats, services), m_lobby(lobby)
{
    m_rules = MakeOptionDropdown();
    m_seatBackground = new Duv::Area(Duv::kBackgroundNinePatch);
    SetPicture(*m_seatBackground, "lobby/detail_slots_bg.png", Duv::kBackgroundNinePatch, 0.4f, 0.6f);
    AddChild(m_seatBackground);
    m_start = MakeOptionDropdown();
    m_cardSet = MakeOptionDropdown();
    for (int32_t i = 0; i < kSeats; ++i) {
        Duv::UIDropdown* seat = GetSlotDropdown(i);
        // From here on the seats' positions count from the background, which is how SetSize places
        // them; moving the background moves the seats with it.
        seat->Reparent(m_seatBackground, false);
        GetSlotLabel(i)->Reparent(m_seatBackground, false);
        seat->SetKind(Duv::kBackgroundColor);
        seat->SetNormalColor({128, 21, 21, 255});
        seat->UpdateEnabledState();
    }
    // The owner's seat has one entry: its list never opens.
    GetSlotDropdown(0)->SetListContainer(nullptr);
}

CreateZovSessionDialog::~CreateZovSessionDialog()
{
    if (m_rankRange) {
        // This dialog was added to the topmost component, so it would stay in the tree after this
        // window is gone. The listener is dropped first, since it points to this object.
        m_rankRange->RemoveListener(Duv::kUIDialogSubmitEvent, this);
        m_rankRange->RemoveFromParent();
    }
    // The button exists only once Build has run.
    if (m_rankButton) m_rankButton->RemoveListener(Duv::kUIButtonEvent, this);
    for (Duv::UIDropdown* d : {m_rules.Get(), m_start.Get(), m_cardSet.Get()}) {
        d->CloseList();
        d->RemoveListener(Duv::kUIOnSelectEvent, this);
        d->RemoveListener(Duv::kUIOpenEvent, this);
    }
}

// Made in the constructor, so the destructor and CloseOpenPopup can use these dropdowns without a
// null check. Both listeners added here are removed in the destructor.
Vesk::RefPtr<Duv::UIDropdown> CreateZovSessionDialog::MakeOptionDropdown()
{
    Vesk::RefPtr<Duv::UIDropdown> dropdown(new Duv::UIDropdown(1));
    dropdown->AddListener(Duv::kUIOnSelectEvent, this);
    dropdown->AddListener(Duv::kUIOpenEvent, this);
    dropdown->SetListContainer(GetPopupOverlay());
    AddChild(dropdown);
    return dropdown;
}

int32_t CreateZovSessionDialog::GetOwnRank() const
{
    const Vesk::OnlineAccount* account = m_lobby ? m_lobby->GetAccount() : nullptr;
    return account ? account->rank : 1;
}

Vesk::String CreateZovSessionDialog::GetSettingsFilePath()
{
    ScreenHost* host = ScreenHost::Get();
    Duv::Profile* profile = host ? host->GetCurrentProfile() : nullptr;
    // The two parts are joined without a separator between them, so one of them has to bring it.
    // The empty string tells SaveSettings to write nothing.
    return profile ? profile->GetDirectory() + kRememberedSessionFile : Vesk::String();
}

void CreateZovSessionDialog::AddSlotTypeItem(std::vector<Duv::PreviewItem>& entries, const char* typeName)
{
    // The type "reserved" looks up "slot_type_reserved" for the caption and
    // "slot_type_reserved_desc" for the description.
    const Vesk::String key = Vesk::String("slot_type_") + typeName;
    const Vesk::String caption = CommonText(key.CStr());
    entries.push_back({caption, caption, CommonText((key + "_desc").CStr()), "", ""});
}

void CreateZovSessionDialog::InstallSlotAdapter(int32_t slot, const std::vector<Duv::PreviewItem>& entries,
                                                int32_t select)
{
    Duv::UIDropdown* dropdown = GetSlotDropdown(slot);
    // Only the owner's seat gets no label; the other adapters receive the label of their slot.
    dropdown->SetAdapter(Vesk::RefPtr<ZovSlotTypeAdapter>(
        new ZovSlotTypeAdapter(entries, slot, slot == 0 ? nullptr : GetSlotLabel(slot))));
    SelectQuietly(dropdown, select);
}

void CreateZovSessionDialog::CreateOwnerSlotDropdown()
{
    InstallSlotAdapter(0, {{LobbyText("slot_yourself"), LobbyText("slot_yourself"), LobbyText("slot_yourself_desc"), "", ""}},
                       0);
}

void CreateZovSessionDialog::CreateSecondSlotDropdown()
{
    std::vector<Duv::PreviewItem> entries;
    // Neither "optional" nor "closed" is offered here, so this seat always asks for a second
    // player. Position 0 preselects "required".
    for (const char* type : {"required", "reserved"}) AddSlotTypeItem(entries, type);
    InstallSlotAdapter(1, entries, 0);
}

void CreateZovSessionDialog::CreateThirdSlotDropdown()
{
    std::vector<Duv::PreviewItem> entries;
    for (const char* type : {"required", "optional", "reserved", "closed"}) AddSlotTypeItem(entries, type);
    // Position 1 is "optional", as for the fourth seat. Inserting an entry before it would change
    // the default.
    InstallSlotAdapter(2, entries, 1);
}

void CreateZovSessionDialog::CreateFourthSlotDropdown()
{
    std::vector<Duv::PreviewItem> entries;
    for (const char* type : {"required", "optional", "reserved", "closed"}) AddSlotTypeItem(entries, type);
    InstallSlotAdapter(3, entries, 1);
}

void CreateZovSessionDialog::CreateSpeedDropdown()
{
    Duv::UIDropdown* speed = GetSpeedDropdown();
    const int32_t rank = GetOwnRank();
    // The entries depend on the user's rank, so a position means nothing without it. SpeedEntries,
    // SpeedPosition and SpeedAtPosition must be given the same rank, or the wrong speed is
    // selected or stored.
    speed->SetAdapter(Vesk::RefPtr<SpeedSettingsAdapter>(new SpeedSettingsAdapter(SpeedEntries(rank))));
    SelectQuietly(speed, SpeedPosition(kSpeedAsyncStandard, rank));
}

void CreateZovSessionDialog::CreateRulesDropdown()
{
    m_rules->SetAdapter(Vesk::RefPtr<RulesSettingsAdapter>(new RulesSettingsAdapter(RulesEntries())));
    SelectQuietly(m_rules, 0);
}

void CreateZovSessionDialog::CreateStartDropdown()
{
    m_start->SetAdapter(Vesk::RefPtr<StartSettingsAdapter>(new StartSettingsAdapter(StartEntries())));
    SelectQuietly(m_start, 0);
}

void CreateZovSessionDialog::CreateCardSetDropdown()
{
    m_cardSet->SetAdapter(Vesk::RefPtr<CardSetAdapter>(new CardSetAdapter(CardSetEntries())));
    SelectQuietly(m_cardSet, 1);
}

void CreateZovSessionDialog::Build()
{
    CreateOwnerSlotDropdown();
    CreateSecondSlotDropdown();
    CreateThirdSlotDropdown();
    CreateFourthSlotDropdown();
    CreateRulesDropdown();
    CreateStartDropdown();
    CreateCardSetDropdown();

    Duv::Area* frame = GetContentArea();
    frame->SetAreaColor({255, 255, 255, 255});
    SetPicture(*frame, "common/frames/fancy_window.png", Duv::kBackgroundNinePatch);

    // Every game made here is asynchronous: the game type is fixed.
    Duv::UIDropdown* type = GetGameTypeDropdown();
    SelectQuietly(type, 1);
    type->Disable();
    type->SetVisible(false);
    CreateSpeedDropdown();
    GetSpeedDropdown()->SetListContainer(GetPopupOverlay());
    m_rules->Enable();
    GetSpeedDropdown()->Enable();

    Duv::UIInputBox* name = GetNameBox();
    StyleInputField(*name, 20, 15, 25, 30);
    name->SetMaxLength(42);
    const Vesk::OnlineAccount* account = m_lobby ? m_lobby->GetAccount() : nullptr;
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> lobbyStrings = game ? game->GetStringTable("lobbyStrings") : nullptr;
    // The login goes into a typed text, not into mark-up.
    const Vesk::String login = account ? account->login : Vesk::String();
    // Without the string table the login alone is the name, and without an account that is an
    // empty text.
    const Vesk::String title = lobbyStrings ? lobbyStrings->GetString("create_default_name", login) : login;
    name->SetText(title.CStr());
    // Behind the last character, measured on the field's own text in case it differs from the
    // title.
    name->SetCursor(int32_t(name->GetText().Length()));

    StyleCloseButton(GetCloseButton());
    Duv::UITextButton* submit = GetSubmitButton();
    submit->SetText(LobbyText("create_submit").CStr());
    StyleFrameButton(*submit, kSubmitText);
    submit->SetFitMode(Duv::UITextArea::kFitShrinkText);

    // Created here and not in the constructor, so the methods using it check for null. SetSize
    // leaves out its row if it runs before Build.
    m_rankButton = new SettingsButton("", "");
    m_rankButton->AddListener(Duv::kUIButtonEvent, this);
    m_rankButton->Enable();
    AddChild(m_rankButton);
    RefreshRankButton();

    // Must stay last: it selects in the lists filled above and may change the rank button's text.
    // Choices it does not find leave the defaults standing.
    RestoreSettings();
}

void CreateZovSessionDialog::RestoreSettings()
{
    const std::optional<RememberedSessionChoices> choices = ReadRememberedSessionChoices(GetSettingsFilePath().CStr());
    if (!choices) return;
    SelectQuietly(GetGameTypeDropdown(), choices->live ? 0 : 1);
    // The speed is remembered by value, not by position, and is placed in the list for the user's
    // present rank.
    SelectQuietly(GetSpeedDropdown(), SpeedPosition(choices->speed, GetOwnRank()));
    SelectQuietly(m_rules, choices->digitalRules ? 0 : 1);
    SelectQuietly(m_cardSet, choices->cardSet);
    SelectQuietly(m_start, choices->autostart ? 0 : 1);
    if (choices->hasRankRange) {
        // Used to create the dialog, since the limits are kept in it; it is closed again at once.
        // With no remembered range it is not created, and the button keeps its text for any rank.
        OpenRankRange();
        m_rankRange->Close(false);
        m_rankRange->SetLower(choices->minRank);
        m_rankRange->SetUpper(choices->maxRank);
        RefreshRankButton();
    }
}

// Stores what the session holds and not what the lists show, so it has to run after the settings
// are written.
void CreateZovSessionDialog::SaveSettings()
{
    Duv::MultiplayerSession* session = GetSession();
    Vesk::RefPtr<Vesk::Config> settings = session ? session->GetSettings() : nullptr;
    const Vesk::String path = GetSettingsFilePath();
    if (settings && !path.IsEmpty()) SaveRememberedSessionSettings(path.CStr(), *settings);
}

// The base class writes first and the game's values are added to the same record, replacing what
// is there under the same keys. Without a session or record nothing is written or remembered.
void CreateZovSessionDialog::WriteSessionSettings()
{
    Duv::CreateSessionDialog::WriteSessionSettings();
    Duv::MultiplayerSession* session = GetSession();
    Vesk::RefPtr<Vesk::Config> settings = session ? session->GetSettings() : nullptr;
    if (!settings) return;
    // One choice fills both rules keys: position 0 writes "digital" twice, any other "boardgame"
    // twice.
    const Vesk::String rules = Selected(m_rules) == 0 ? "digital" : "boardgame";
    settings->SetString("rules_events", rules);
    settings->SetString("rules_colonization", rules);
    settings->Set("age", new Vesk::ConfigScalar(0));
    settings->Set("situation", new Vesk::ConfigScalar(1));
    const uint8_t speed = SpeedAtPosition(std::max(0, Selected(GetSpeedDropdown())), GetOwnRank());
    settings->SetString("speed", GetSpeedWord(speed));
    // The speed is parsed back from the word just stored, so the session's time limits match what
    // a reader of the record will get.
    const uint8_t stored = ParseSpeed(settings->GetString("speed", ""));
    session->firstTurnTime = GetSpeedTimeLimit(stored, 0, 1);
    session->timeReserve = GetSpeedTimeLimit(stored, 0, 3);
    session->SetAutoStart(Selected(m_start) == 0);
    // The dialog exists only if the user opened it or a range was remembered. Otherwise neither
    // the session's rank limits nor these two keys are touched here.
    if (m_rankRange) {
        session->lowestRank = m_rankRange->GetLower();
        session->highestRank = m_rankRange->GetUpper();
        settings->Set("minRank", new Vesk::ConfigScalar(int(session->lowestRank)));
        settings->Set("maxRank", new Vesk::ConfigScalar(int(session->highestRank)));
    }
    settings->SetString("card_set", GetCardSetName(std::max(0, Selected(m_cardSet))));
    SaveSettings();
}

Vesk::RefPtr<Duv::ReservationDialog> CreateZovSessionDialog::CreateReservationDialog()
{
    // An id of -1 stands for no signed-in account.
    const int32_t own = m_lobby && m_lobby->GetAccount() ? m_lobby->GetAccount()->userId : -1;
    ScreenHost* host = ScreenHost::Get();
    return Vesk::RefPtr<Duv::ReservationDialog>(
        new ZovReservationDialog(host ? host->GetLobbyScreenServices() : nullptr, own));
}

// The first call creates the dialog and sets it up while closed; later calls show the same one, so
// its limits survive closing. The user's own rank is handed over along with the starting limits 0
// and 50.
void CreateZovSessionDialog::OpenRankRange()
{
    if (!m_rankRange) {
        m_rankRange = new RangeSelectionDialog(kRankRangeKeys, m_rangeLow, m_rangeHigh, GetOwnRank());
        m_rankRange->Close(false);
        Duv::Component* root = this;
        while (root->GetParent()) root = root->GetParent();
        root->AddChild(m_rankRange);
        m_rankRange->SetDimBackground(0, 0, 0, 120, true);
        m_rankRange->SetSize(1300, 400);
        m_rankRange->KeepCentered();
        m_rankRange->AddListener(Duv::kUIDialogSubmitEvent, this);
    }
    // A dialog that has lost its parent since the last call is hung from whatever is topmost now.
    if (!m_rankRange->GetParent()) {
        Duv::Component* root = this;
        while (root->GetParent()) root = root->GetParent();
        root->AddChild(m_rankRange);
    }
    m_rankRange->Show(true);
}

// The dialog's own description serves as caption, so it must be read again after the limits
// change, as on submit and after restoring.
void CreateZovSessionDialog::RefreshRankButton()
{
    if (!m_rankButton) return;
    m_rankButton->SetText(m_rankRange ? m_rankRange->GetDescription()->GetText().CStr()
                                      : LobbyText("rank_select_desc_any").CStr());
}

// Closes one thing per call and reports it, so repeated calls work down from the game's dropdowns
// to the rank range and then to the base class's popups.
bool CreateZovSessionDialog::CloseOpenPopup()
{
    for (Duv::UIDropdown* d : {m_rules.Get(), m_start.Get(), m_cardSet.Get()})
        if (d->IsOpen()) {
            d->CloseList();
            return true;
        }
    if (m_rankRange && m_rankRange->IsShown()) {
        m_rankRange->Close(true);
        return true;
    }
    return Duv::CreateSessionDialog::CloseOpenPopup();
}

bool CreateZovSessionDialog::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    // Events from the rank range stop here. Its submit is of a kind the base class could take for
    // one of its own dialogs, so it must not be passed on.
    if (m_rankRange && sender == m_rankRange.Get()) {
        if (type == Duv::kUIDialogSubmitEvent) RefreshRankButton();
        return true;
    }
    if (type == Duv::kUIButtonEvent) {
        PlayButtonSound();
        // Submit and close are only reported here; the base class acts on them below. The rank
        // button is the game's own, so its press ends here.
        if (sender == GetSubmitButton()) ReportUsage("LONXN");
        else if (sender == GetCloseButton()) ReportUsage("LONXC");
        else if (m_rankButton && sender == m_rankButton.Get()) {
            OpenRankRange();
            return true;
        }
    } else if (type == Duv::kUIOpenEvent || type == Duv::kUIOnSelectEvent) {
        PlayButtonSound();
    }
    return Duv::CreateSessionDialog::OnUIEvent(sender, event);
}

// The given height is ignored. Rows are stacked from the top, each measured from the bottom edge
// of the one above, and the height follows from the last.
void CreateZovSessionDialog::SetSize(float W, float)
{
    Duv::UITextButton* close = GetCloseButton();
    close->SetPosition(W - 150, 50);
    close->SetSize(100, 100);
    Duv::UIInputBox* name = GetNameBox();
    name->SetPosition(W / 2 - 350, 100);
    name->SetSize(700, 100);
    Duv::Component* above = name;
    float gap = 20;
    for (Duv::UIDropdown* d : {m_cardSet.Get(), m_rules.Get(), GetSpeedDropdown(), m_start.Get()}) {
        d->SetPosition(W / 2 - 300, BottomEdge(*above) + gap);
        d->SetSize(600, 100);
        above = d;
        gap = 10;
    }
    if (m_rankButton) {
        m_rankButton->SetPosition(W / 2 - 300, BottomEdge(*above) + 10);
        m_rankButton->SetSize(600, 100);
        above = m_rankButton;
    }
    // With W at 1300 a seat is 300 square. The seats start at 48, 368, 688 and 1008 on a
    // background 1356 wide, which leaves 48 free on both sides.
    const float S = (W - 20) / float(kSeats) - 20;
    m_seatBackground->SetPosition(-28, BottomEdge(*above) - 30);
    m_seatBackground->SetSize(W + 56, S + 180);
    for (int32_t i = 0; i < kSeats; ++i) {
        GetSlotLabel(i)->SetVisible(false);
        Duv::UIDropdown* seat = GetSlotDropdown(i);
        seat->SetPosition(48 + float(i) * (S + 20), 100);
        seat->SetSize(S, S);
    }
    Duv::UITextButton* submit = GetSubmitButton();
    submit->SetPosition((W - 400) / 2, BottomEdge(*m_seatBackground) - 30);
    submit->SetSize(400, 100);
    const float H = BottomEdge(*submit) + 100;
    float scale = kCreateDialogScale;
    Duv::Component* root = this;
    while (root->GetParent()) root = root->GetParent();
    // Before the window hangs in a tree there is no screen to measure, so a height of 1536 is
    // assumed.
    const float screenHeight = root != this ? root->GetHeight() : 1536.0f;
    // Keeps the scaled window within 95 percent of the screen height. With H at 1380 on a screen
    // 1080 high the limit is 1026, so the scale is at most about 0.74.
    if (scale * H > 0.95f * screenHeight) scale = 0.95f * screenHeight / H;
    GetContentArea()->SetScale(scale, scale);
    // Calls UIDialog directly with the computed height. The overlay is sized after it, because it
    // copies the dialog's new width and height.
    Duv::UIDialog::SetSize(W, H);
    if (Duv::Area* overlay = GetPopupOverlay()) overlay->SetSize(GetWidth(), GetHeight());
}

}  // namespace Zov
