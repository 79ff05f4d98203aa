/*
 * Shows one session in the game's style: its settings as buttons, its seats as avatars and the
 * actions a user can take, along with the yes/no dialogs for kicking and dropping. Build dresses
 * the framework's controls once and adds the settings column and the seat background. After that
 * UpdateEnabledState is the refresh path: captions, free seats, layout and, for running or
 * finished sessions, the players. LayOut shifts some controls from where the framework has just
 * put them, so it must follow a framework layout and not run twice in a row. Settings are read
 * from the session's data whenever needed, with defaults for what is absent.
 */
#include "game/screens/lobby/ZovSessionDetail.h"

#include <algorithm>

#include "engine/net/OnlineAccount.h"
#include "framework/app/scenes/Scene.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyScreenServices.h"
#include "framework/lobby/MultiplayerLobby.h"
#include "framework/ui/core/UIEvent.h"
#include "game/screens/lobby/LobbyLook.h"
#include "game/screens/lobby/OnlineSessionSettings.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/SessionEnums.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/views/panels/Avatar.h"

namespace Zov {

namespace {

constexpr Duv::Color4 kActionText{236, 221, 192, 255};
constexpr Duv::Color4 kDialogText{246, 241, 255, 255};
constexpr float kSeatSpacing = 20;

// Both tables are indexed by the result of ParseCardSet, so they must keep the same order and have
// an entry for each value it can return.
const char* const kCardSetCaptions[] = {"card_set_orig", "card_set_rebalanced", "card_set_expansion", "card_set_mix"};
const char* const kCardSetIcons[] = {"settings/card_set_original.png", "settings/card_set_rebalanced.png",
                                     "settings/card_set_expansion.png", "settings/card_set_mix.png"};

// The argument joins the text as given, so a caller passing a player's words has to escape them
// first. Without a game or a string table the key itself is shown.
Vesk::String LobbyTextWith(const char* key, const Vesk::String& argument)
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("lobbyStrings") : nullptr;
    return strings ? strings->GetString(key, argument) : Vesk::String(key);
}

}  // namespace

// --- confirmation ------------------------------------------------------------------------------------

ZovConfirmDialog::ZovConfirmDialog(const char* text) : Duv::ConfirmDialog(text)
{
    GetCancelButton()->SetText(LobbyText("confirm_dialog_no").CStr());
    GetSubmitButton()->SetText(LobbyText("confirm_dialog_yes").CStr());
}

void ZovConfirmDialog::ApplyStyle()
{
    // The framework's style goes on first, since the frame, colours and fonts below replace parts
    // of it.
    Duv::ConfirmDialog::ApplyStyle();
    Duv::Area* frame = GetContentArea();
    frame->SetAreaColor({255, 255, 255, 255});
    SetPicture(*frame, "common/frames/fancy_window.png", Duv::kBackgroundNinePatch);
    GetTextArea()->SetTextColorRGBA(48, 31, 23, 255);
    for (Duv::UITextButton* button : {GetCancelButton(), GetSubmitButton()}) {
        StyleFrameButton(*button, kDialogText);
        button->SetFitMode(Duv::UITextArea::kFitShrinkText);
        if (Duv::BMLabel* label = button->GetLabel()) label->SetHAlign(Duv::BMLabel::kAlignCentre);
    }
}

// The text ends where the buttons begin, at h - 175, and the buttons end 75 above the lower edge.
// For 800 x 500 the text is 650 x 250, "no" spans 75 to 275 and "yes" 525 to 725, both from y 325
// to 425.
void ZovConfirmDialog::SetSize(float w, float h)
{
    Duv::ConfirmDialog::SetSize(w, h);
    Duv::UITextArea* text = GetTextArea();
    text->SetPosition(75, 75);
    text->SetSize(w - 150, h - 250);
    text->SetFitMode(Duv::UITextArea::kFitShrinkText);
    GetCancelButton()->SetPosition(75, h - 175);
    GetCancelButton()->SetSize(200, 100);
    GetSubmitButton()->SetPosition(w - 275, h - 175);
    GetSubmitButton()->SetSize(200, 100);
}

// --- panel -------------------------------------------------------------------------------------------

ZovSessionDetail::ZovSessionDetail(Duv::Scene* scene, Duv::LobbyData* lobby, Duv::MultiplayerSession* session)
    : Duv::SessionDetail(scene, lobby, session), m_owner(scene)
{
}

ZovSessionDetail::~ZovSessionDetail()
{
    // A button is null if Build stopped early for want of a session, and the start button is also
    // null for a session that is not open. The others still hold this panel as their listener and
    // have to let go of it.
    for (SettingsButton* b : {m_rulesButton.Get(), m_speedButton.Get(), m_startButton.Get(), m_cardSetButton.Get()})
        if (b) b->RemoveListener(Duv::kUIButtonEvent, this);
}

// Gives a node inside the session's data, not a copy, so it should not be kept beyond the call
// that asked for it. Null stands for no session, no data, or a "settings" entry that is not a
// mapping of its own; callers then use their defaults.
const Vesk::Config* ZovSessionDetail::Settings() const
{
    const Duv::MultiplayerSession* session = GetSession();
    const Vesk::Config* data = session ? session->GetData() : nullptr;
    const Vesk::Config* settings = data ? data->Get("settings") : nullptr;
    return settings && settings != data && settings->IsMapping() ? settings : nullptr;
}

// The panel can also belong to another scene, such as the pause scene; button usage is reported
// only for the lobby.
bool ZovSessionDetail::IsInLobby() const { return dynamic_cast<Duv::MultiplayerLobbyV2*>(m_owner) != nullptr; }

// The position in the result is the row on the panel. If the session has a slot list, slots with a
// negative number are left out: numbers 0, -1, 1 give two rows, and row 1 is the slot numbered 1.
// Without a list all slots count. The pointers lead into the session's own slots, so the rows are
// gathered anew for each use.
std::vector<Duv::LobbySlot*> ZovSessionDetail::RowSlots() const
{
    std::vector<Duv::LobbySlot*> rows;
    Duv::MultiplayerSession* session = GetSession();
    if (!session) return rows;
    for (Duv::LobbySlot& slot : session->slots)
        if (slot.number >= 0 || !session->hasSlotList) rows.push_back(&slot);
    return rows;
}

void ZovSessionDetail::Build()
{
    Duv::SessionDetail::Build();
    Duv::MultiplayerSession* session = GetSession();
    // Without a session the panel stays as the framework built it, and the settings column and
    // seat background remain null; LayOut checks for both.
    if (!session) return;
    SetAreaColor({255, 255, 255, 255});
    SetPicture(*this, "lobby/basic_frame.png", Duv::kBackgroundNinePatch);
    SetExtensionMargins(0, 0, 0, 50);
    Duv::UITextButton* title = GetTitle();
    SetPicture(*title, "GameScene/dialogs/title.png", Duv::kBackgroundThreePatch);
    title->SetAreaColor({255, 255, 255, 255});
    title->SetTextColorRGBA(255, 255, 255, 255);
    GetCloseButton()->SetVisible(false);
    GetDropButton()->RemoveFromParent();

    for (Duv::UITextButton* button : {GetDeleteButton(), GetStartButton(), GetJoinButton(), GetLeaveButton(),
                                      GetLoadButton(), GetProfileButton(), GetKickButton(), GetSeatLeaveButton()})
        StyleAction(*button);
    for (int32_t row = 0; row < GetRowCount(); ++row) StyleAction(*GetRowJoin(row));
    CaptionActions();

    const Vesk::Config* settings = Settings();
    // The fallback serves both a missing key and missing settings altogether.
    auto value = [settings](const char* key, const char* fallback) {
        return settings ? settings->GetString(key, fallback) : Vesk::String(fallback);
    };
    m_settingsColumn = new Duv::LayoutVBox;
    m_settingsColumn->SetName("_settingsArea");
    AddChild(m_settingsColumn);
    const bool digital = value("rules_events", "digital") == Vesk::String("digital");
    const bool tabletop = value("rules_events", "digital") == Vesk::String("boardgame");
    m_rulesButton = new SettingsButton(CommonText(tabletop ? "rules_tabletop" : "rules_digital").CStr(),
                                       digital ? "settings/rules_digital.png" : "settings/rules_boardgame.png");
    const uint8_t set = ParseCardSet(value("card_set", "original"));
    m_cardSetButton = new SettingsButton(CommonText(kCardSetCaptions[set]).CStr(), kCardSetIcons[set]);
    // The speed's key is its caption key and also the name of its icon file, so a new speed needs
    // a text and a picture under the same name.
    const Vesk::String speedKey = GetSpeedNameKey(ParseSpeed(value("speed", "unlimited")));
    m_speedButton = new SettingsButton(CommonText(speedKey.CStr()).CStr(), ("settings/" + speedKey + ".png").CStr());
    // How the session starts matters only while it is still open, so other sessions get three
    // settings buttons instead of four.
    if (session->listKind == Duv::kListOpen) {
        const char* word = session->autoStart ? "auto" : "manual";
        m_startButton = new SettingsButton(CommonText(session->autoStart ? "start_auto" : "start_manual").CStr(),
                                           (Vesk::String("settings/start_") + word + ".png").CStr());
    }
    // The order of this list is the order on the panel, because LayOut places the column's
    // children from top to bottom as they were added.
    for (SettingsButton* b : {m_rulesButton.Get(), m_cardSetButton.Get(), m_speedButton.Get(), m_startButton.Get()}) {
        if (!b) continue;
        b->AddListener(Duv::kUIButtonEvent, this);
        b->Enable();
        m_settingsColumn->AddChild(b);
    }

    m_seatBackground = new Duv::Area(Duv::kBackgroundNinePatch);
    SetPicture(*m_seatBackground, "lobby/detail_slots_bg.png", Duv::kBackgroundNinePatch, 0.4f, 0.6f);
    AddChild(m_seatBackground);
    // The parts of a row become children of the seat background, so LayOut gives their positions
    // relative to that area and not to the panel.
    for (int32_t row = 0; row < GetRowCount(); ++row) {
        if (auto* avatar = dynamic_cast<Avatar*>(GetRowAvatar(row))) avatar->SetStatusVisible(true);
        for (Duv::Component* part : {static_cast<Duv::Component*>(GetRowAvatar(row)),
                                     static_cast<Duv::Component*>(GetRowTap(row)),
                                     static_cast<Duv::Component*>(GetRowLabel(row)),
                                     static_cast<Duv::Component*>(GetRowJoin(row))})
            part->Reparent(m_seatBackground, false);
    }
    // The size comes before the refresh because SetSize stores the outer measures that
    // UpdateEnabledState lays out with. A panel without a parent keeps its size until someone sets
    // it.
    if (Duv::Component* parent = GetParent()) SetSize(parent->GetWidth(), parent->GetHeight());
    UpdateEnabledState();
}

// Rows get the game's own avatar, which the casts in StyleSlot, ShowFreeSeats, ShowPlayers and
// LayOut look for. With any other avatar those steps are left out.
Vesk::RefPtr<Duv::Avatar> ZovSessionDetail::CreateAvatar()
{
    Vesk::RefPtr<Avatar> avatar(new Avatar);
    avatar->LayoutSmall();
    return Vesk::RefPtr<Duv::Avatar>(avatar.Get());
}

// Rows out of range are ignored. An optional seat is drawn at about half opacity, 127 of 255;
// other kinds are set back to full, as a row can change its kind between refreshes.
void ZovSessionDetail::StyleSlot(int32_t row, int32_t slotType)
{
    if (row < 0 || row >= GetRowCount()) return;
    Duv::Avatar* avatar = GetRowAvatar(row);
    avatar->SetVisible(true);
    auto* zov = dynamic_cast<Avatar*>(avatar);
    if (zov) {
        zov->RefreshStatusIcon();
        zov->SetSeatType(slotType);
    }
    avatar->SetAlpha(slotType == Duv::kSlotOptional ? 127 : 255);
}

Vesk::RefPtr<Duv::ConfirmDialog> ZovSessionDetail::CreateKickConfirmDialog()
{
    // If the selected user is no longer in the session, the question is asked with an empty name.
    Vesk::String login;
    if (Duv::MultiplayerSession* session = GetSession())
        if (Vesk::RefPtr<Duv::LobbyOnlineAccount> user = session->FindUser(GetSelectedUser())) login = user->GetLogin();
    // The login is another player's: escaped before it joins the mark-up.
    const Vesk::String text = LobbyTextWith("kick_dialog_text", Duv::EscapedText(login));
    return Vesk::RefPtr<Duv::ConfirmDialog>(new ZovConfirmDialog(text.CStr()));
}

Vesk::RefPtr<Duv::ConfirmDialog> ZovSessionDetail::CreateDropConfirmDialog()
{
    return Vesk::RefPtr<Duv::ConfirmDialog>(new ZovConfirmDialog(LobbyText("drop_dialog_text").CStr()));
}

// Explains a kind of seat in a drop-down with a single entry. The kind "closed" takes its caption
// from "slot_type_closed" and its text from "slot_type_closed_desc", so a new kind needs both keys
// in the common texts.
void ZovSessionDetail::ShowSeatKind(const char* kind)
{
    const Vesk::String key = Vesk::String("slot_type_") + kind;
    const Vesk::String caption = CommonText(key.CStr());
    ShowSlotInfo(Vesk::RefPtr<SlotSettingsAdapter>(
        new SlotSettingsAdapter({{caption, caption, CommonText((key + "_desc").CStr()), "", ""}})));
}

void ZovSessionDetail::CreateOwnerSlotDropdown()
{
    ShowSlotInfo(Vesk::RefPtr<SlotSettingsAdapter>(new SlotSettingsAdapter(
        {{"Owner", LobbyText("owner_tooltip"), LobbyText("owner_tooltip_desc"), "", ""}})));
}
void ZovSessionDetail::CreateRequiredSlotDropdown() { ShowSeatKind("required"); }
void ZovSessionDetail::CreateOptionalSlotDropdown() { ShowSeatKind("optional"); }
void ZovSessionDetail::CreateReservedSlotDropdown() { ShowSeatKind("reserved"); }
void ZovSessionDetail::CreateClosedSlotDropdown() { ShowSeatKind("closed"); }

void ZovSessionDetail::ShowUserProfile(int32_t userId)
{
    Duv::SessionDetail::ShowUserProfile(userId);
    Duv::MultiplayerSession* session = GetSession();
    // A missing session is reported like one that is not running.
    ReportUsage(session && session->listKind == Duv::kListRunning ? "LORP" : "LOOP");
}

// Opens a drop-down with one entry for the setting whose button was clicked. The values are read
// again here and not remembered from Build, so the explanation follows the session's present data.
// The parts compare the button with the members, so a button from elsewhere opens nothing.
void ZovSessionDetail::ShowSettingExplanation(Duv::Component* button)
{
    const Vesk::Config* settings = Settings();
    auto value = [settings](const char* key, const char* fallback) {
        return settings ? settings->GetString(key, fallback) : Vesk::String(fallback);
    };
    Duv::MultiplayerSession* session = GetSession();
    if (button == m_rulesButton.Get()) {
        const bool digital = value("rules_events", "digital") == Vesk::String("digital");
        // The entry's value and its text key differ for the second choice: the value is
        // "boardgame", while the texts stand under "rules_tabletop" and
        // "rules_tabletop_description".
        const char* word = digital ? "digital" : "boardgame";
        const char* key = digital ? "rules_digital" : "rules_tabletop";
        ShowSlotInfo(Vesk::RefPtr<RulesSettingsAdapter>(new RulesSettingsAdapter(
            {{word, CommonText(key), CommonText((Vesk::String(key) + "_description").CStr()), "", ""}})));
    } else if (button == m_speedButton.Get()) {
        ShowSlotInfo(Vesk::RefPtr<SpeedSettingsAdapter>(
            new SpeedSettingsAdapter({SpeedEntry(ParseSpeed(value("speed", "unlimited")))})));
    } else if (button == m_startButton.Get()) {
        const bool automatic = session && session->autoStart;
        const char* key = automatic ? "start_auto" : "start_manual";
        ShowSlotInfo(Vesk::RefPtr<StartSettingsAdapter>(new StartSettingsAdapter(
            {{automatic ? "auto" : "manual", CommonText(key), CommonText((Vesk::String(key) + "_desc").CStr()), "", ""}})));
    } else if (button == m_cardSetButton.Get()) {
        std::vector<Duv::PreviewItem> entries;
        // Appends one entry for card sets 0 to 3 and nothing for any other index.
        AddCardSetItem(entries, ParseCardSet(value("card_set", "original")));
        ShowSlotInfo(Vesk::RefPtr<SettingsAdapter>(new SettingsAdapter(entries)));
    }
}

void ZovSessionDetail::OnSessionLocked()
{
    // In the pause scene that scene shows the notice itself, and the framework's handling is
    // skipped.
    if (auto* pause = dynamic_cast<PauseScene*>(m_owner)) {
        pause->ShowLockedSessionNotice();
        return;
    }
    Duv::SessionDetail::OnSessionLocked();
}

bool ZovSessionDetail::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    if (type == Duv::kUIButtonEvent) {
        PlayButtonSound();
        // The settings buttons belong to this class alone, so their clicks end here. The null
        // check is needed because a session that is not open has no start button.
        for (SettingsButton* b : {m_rulesButton.Get(), m_speedButton.Get(), m_startButton.Get(), m_cardSetButton.Get()})
            if (b && sender == b) {
                ShowSettingExplanation(b);
                return true;
            }
        // Reporting only accompanies the click: the event still goes on to the framework below,
        // which carries out the action, so nothing here may return early.
        if (IsInLobby()) {
            Duv::MultiplayerSession* session = GetSession();
            const bool running = session && session->listKind == Duv::kListRunning;
            if (sender == GetJoinButton()) ReportUsage("LOOJ");
            else if (sender == GetLeaveButton()) ReportUsage("LOOL");
            else if (sender == GetDeleteButton()) ReportUsage("LOOD");
            else if (sender == GetStartButton()) ReportUsage("LOOS");
            else if (sender == GetProfileButton()) ReportUsage(running ? "LORP" : "LOOP");
        }
    } else if (type == Duv::kUIDialogSubmitEvent && sender == GetKickConfirm() && GetKickConfirm()->IsConfirmed()) {
        // A kick is reported once its dialog has been confirmed, not when the kick button is
        // pressed, and in any scene.
        ReportUsage("LOOK");
    }
    return Duv::SessionDetail::OnUIEvent(sender, event);
}

// --- refresh -----------------------------------------------------------------------------------------

int32_t ZovSessionDetail::GetSeatColour(int32_t userId) const
{
    // ShowPlayers fills the map, so until it has run, and for users without a seat, the colour is
    // 0.
    auto found = m_colours.find(userId);
    return found == m_colours.end() ? 0 : found->second;
}

void ZovSessionDetail::StyleAction(Duv::UITextButton& button)
{
    StyleFrameButton(button, kActionText);
    button.SetFitMode(Duv::UITextArea::kFitShrinkText);
    if (Duv::BMLabel* label = button.GetLabel()) label->SetHAlign(Duv::BMLabel::kAlignCentre);
}

// Runs in Build and again after each framework refresh, so that the game's captions are the last
// ones set.
void ZovSessionDetail::CaptionActions()
{
    const struct {
        Duv::UITextButton* button;
        const char* caption;
    } actions[] = {{GetDeleteButton(), "session_cancel"}, {GetStartButton(), "session_start"},
                   {GetJoinButton(), "session_join"},     {GetLeaveButton(), "session_leave"},
                   {GetLoadButton(), "session_load"},     {GetProfileButton(), "show_player_profile"},
                   {GetKickButton(), "kick_player"},      {GetSeatLeaveButton(), "session_leave_seat"}};
    for (const auto& action : actions)
        if (action.button) action.button->SetText(LobbyText(action.caption).CStr());
    for (int32_t row = 0; row < GetRowCount(); ++row) GetRowJoin(row)->SetText(LobbyText("seat_join").CStr());
}

void ZovSessionDetail::ShowFreeSeats()
{
    Duv::MultiplayerSession* session = GetSession();
    // Sessions that are no longer open are left to ShowPlayers.
    if (!session || session->listKind != Duv::kListOpen) return;
    const Vesk::OnlineAccount* me = GetLobby() ? GetLobby()->GetAccount() : nullptr;
    const std::vector<Duv::LobbySlot*> rows = RowSlots();
    // Rows and slots may differ in number while the session changes, so the loop stops at the
    // shorter of the two.
    for (int32_t row = 0; row < GetRowCount() && row < int32_t(rows.size()); ++row) {
        const Duv::LobbySlot& slot = *rows[size_t(row)];
        Duv::UITextButton* join = GetRowJoin(row);
        if (!slot.IsFree()) {
            // Nobody joins a taken seat: no button over it.
            join->SetVisible(false);
            continue;
        }
        // A free seat shows its kind, or the login it is kept for.
        auto* avatar = dynamic_cast<Avatar*>(GetRowAvatar(row));
        if (!avatar) continue;
        avatar->HideStatus();
        StyleSlot(row, slot.type);
        const char* kind = Duv::SlotTypeKey(slot.type);
        avatar->SetNameText(slot.reservedLogin.IsEmpty()
                                ? CommonText((Vesk::String("slot_type_") + kind).CStr()).CStr()
                                : Duv::EscapedText(slot.reservedLogin).CStr());
        // A seat kept for a login can be joined by that user alone. A user who holds a reservation
        // somewhere in this session sees no button on the unreserved seats and has to take the
        // reserved one. Without a signed-in account, every unreserved free seat shows its button.
        const bool mine = me && slot.reservedLogin == me->login;
        const bool open = slot.reservedLogin.IsEmpty() && !(me && session->HasReservation(me->userId));
        join->SetVisible(open || mine);
        join->Enable();
    }
}

void ZovSessionDetail::UpdateEnabledState()
{
    Duv::SessionDetail::UpdateEnabledState();
    CaptionActions();
    ShowFreeSeats();
    // The framework's refresh lays the panel out its own way: the game's follows.
    if (m_outerWidth > 0 || m_outerHeight > 0) LayOut(m_outerWidth, m_outerHeight);
    // Open sessions were dealt with by ShowFreeSeats; here the taken seats of running and finished
    // ones get their leaders and colours.
    Duv::MultiplayerSession* session = GetSession();
    if (session && (session->listKind == Duv::kListRunning || session->listKind == Duv::kListFinished)) ShowPlayers();
}

void ZovSessionDetail::ShowPlayers()
{
    Duv::MultiplayerSession* session = GetSession();
    const Vesk::Config* settings = Settings();
    const std::map<int32_t, Vesk::String> leaders = ReadSessionLeaders(settings);
    // An absent set differs from an empty one: with a set, even an empty one, it alone decides how
    // players are marked further down.
    const std::optional<std::set<int32_t>> resigned = ReadResignedUsers(settings);
    const Vesk::OnlineAccount* me = GetLobby() ? GetLobby()->GetAccount() : nullptr;
    // Stands for nobody signed in; no seat should then match.
    const int32_t own = me ? me->userId : -1;

    // The colours the game itself gives the seats: the signed-in user's wish first.
    const std::vector<Duv::LobbySlot*> rows = RowSlots();
    // The wishes go in seat order, except that the signed-in user's moves to the front.
    // ownPosition remembers where that user sat among the taken seats, so the result can be
    // matched to the seats again. A player without an account counts as wishing 0.
    std::vector<int32_t> requests;
    int32_t ownPosition = -1, position = 0;
    for (const Duv::LobbySlot* slot : rows) {
        if (slot->IsFree()) continue;
        const int32_t colour = slot->user->account ? slot->user->account->color : 0;
        if (slot->user->GetUserId() == own) {
            ownPosition = position;
            requests.insert(requests.begin(), colour);
        } else {
            requests.push_back(colour);
        }
        ++position;
    }
    const std::vector<int32_t> colours = GameSession::AssignColours(requests);
    m_colours.clear();
    position = 0;
    for (const Duv::LobbySlot* slot : rows) {
        if (slot->IsFree()) continue;
        // Undoes the reordering. With taken seats A, own, B the wishes were passed as own, A, B:
        // the own seat reads index 0, A at position 0 lies before it and reads 1, and B at
        // position 2 reads 2. If the signed-in user has no seat, position and index are the same.
        size_t at = size_t(position);
        if (slot->user->GetUserId() == own) at = 0;
        else if (ownPosition >= 0 && position < ownPosition) at = size_t(position) + 1;
        // Should fewer colours come back than wishes went in, the user is left out and
        // GetSeatColour answers 0.
        if (at < colours.size()) m_colours[slot->user->GetUserId()] = colours[at];
        ++position;
    }

    for (int32_t row = 0; row < GetRowCount() && row < int32_t(rows.size()); ++row) {
        const Duv::LobbySlot* slot = rows[size_t(row)];
        auto* avatar = dynamic_cast<Avatar*>(GetRowAvatar(row));
        if (!avatar || slot->IsFree()) continue;
        const int32_t id = slot->user->GetUserId();
        auto leader = leaders.find(id);
        avatar->SetPictureName(Avatar::GetPicturePath(leader == leaders.end() ? Vesk::String() : leader->second).CStr());
        // Rows are used again from refresh to refresh, so the fading of an earlier one is taken
        // back before it is decided anew.
        avatar->SetAlpha(255);
        avatar->SetUserData(GetSeatColour(id));
        // A player in the set of resigned users is faded to 127. Only without such a set are
        // computer players, and users the session counts as AI, marked as replaced.
        if (resigned) {
            if (resigned->count(id)) avatar->SetAlpha(127);
        } else if (slot->user->computerPlayer || session->IsAI(id)) {
            avatar->MarkReplacedByAI();
        }
    }
}

// --- layout ------------------------------------------------------------------------------------------

void ZovSessionDetail::SetSize(float W, float H)
{
    // The outer size is kept because UpdateEnabledState lays out again without being given one.
    // The panel itself is 20 smaller on the left and right and 70 at the top and bottom: 1000 x
    // 900 gives 960 x 760 at (20, 70).
    m_outerWidth = W;
    m_outerHeight = H;
    Duv::SessionDetail::SetSize(W - 40, H - 140);
    if (W <= 0 && H <= 0) return;
    SetPosition(20, 70);
    LayOut(W, H);
}

void ZovSessionDetail::LayOut(float W, float H)
{
    // The panel's own size, the same as SetSize hands to the framework; W and H remain the outer
    // measures.
    const float p = W - 40, q = H - 140;
    for (Duv::UITextButton* b : {GetDeleteButton(), GetStartButton(), GetJoinButton(), GetLeaveButton(),
                                 GetDropButton(), GetLoadButton()}) {
        // A join button that sits in another area is placed along with that area and must not be
        // moved here as well.
        if (!b || (b == GetJoinButton() && b->GetParent() != this)) continue;
        // Scaled to 0.7 about its centre and 65 lower.
        const float w = b->GetWidth(), h = b->GetHeight();
        // Works from the place the framework has just given the button; a second run without a
        // framework layout between would push it down again. A 200 x 100 button at (100, 50) goes
        // to (130, 130) and is drawn 140 x 70, so its centre keeps x 200 and drops from 100 to
        // 165.
        b->SetScale(0.7f, 0.7f);
        b->SetPosition(b->GetX() + 0.15f * w, b->GetY() + 0.15f * h + 65);
    }
    Duv::UITextButton* title = GetTitle();
    if (title) {
        // Raised by 85 from the framework's place, again relative to it, and wider than the panel
        // by 20 on both sides.
        title->SetPosition(-20, title->GetY() - 85);
        title->SetSize(p + 40, 100);
        title->SetFitMode(Duv::UITextArea::kFitShrinkIfOverflow);
        title->SetPadding(25, 120, 25, 120);
    }
    if (m_settingsColumn && title) {
        const float top = BottomEdge(*title);
        // The top cancels out, so the column ends 18.5 below the middle of the panel wherever the
        // title stands: at 398.5 for a panel 760 high.
        const float height = q / 2 - 20 - top + 38.5f;
        m_settingsColumn->SetPosition(0, top);
        m_settingsColumn->SetSize(p, height);
        m_settingsColumn->SetMargins(105, 0, 105, 0);
        const size_t n = m_settingsColumn->GetChildCount();
        const float scale = 0.7f, buttonHeight = 90;
        const float width = p - 210;
        // Each button gets an equal strip of the column and stands in its middle. Four buttons in
        // a height of 380 have strips of 95; drawn 63 high, the first starts at 16 and the next at
        // 111. The check for n avoids a division by zero in an empty column.
        const float step = n ? height / float(n) : 0;
        float y = (step - buttonHeight * scale) / 2;
        for (const auto& child : m_settingsColumn->GetChildren()) {
            // The cast is unchecked, so nothing but SettingsButtons may be added to this column.
            auto* button = static_cast<SettingsButton*>(child.Get());
            // The width is divided by the scale so that the button fills the column's inner width
            // once it is drawn smaller: 750 is set as about 1071 and drawn as 750 again.
            button->SetSize(width / scale, buttonHeight);
            button->SetPadding(14, 56, 24.5f, 98);
            button->SetFitMode(Duv::UITextArea::kFitShrinkIfOverflow);
            if (Duv::BMLabel* label = button->GetLabel()) label->SetFontSize(35);
            button->SetScale(scale, scale);
            button->SetPosition((p - width) / 2, y);
            y += step;
        }
    }
    if (m_seatBackground) {
        // The seats stand between the settings and the actions, inside the panel.
        const int32_t count = std::max(1, GetRowCount());
        auto* lobby = dynamic_cast<Duv::MultiplayerLobbyV2*>(m_owner);
        const float widest = lobby && lobby->IsWide() ? 184.0f : 222.0f;
        // Room is kept for the four gaps between five seats. An outer width of 1000 with five rows
        // gives (1000 - 80) / 5 = 184; with two rows it would give 460, and the cap of 222, or 184
        // in a wide lobby, applies.
        const float s = std::min(widest, (W - 4 * kSeatSpacing) / float(count));
        const float bh = std::min(0.4f * H, s + 126);
        const float seatsTop = m_settingsColumn ? BottomEdge(*m_settingsColumn) + 10 : q / 2;
        m_seatBackground->SetPosition(-28, seatsTop);
        m_seatBackground->SetSize(p + 56, bh);
        const float pitch = s + kSeatSpacing;
        // Centres the row of seats; the last seat has no gap after it, so one spacing comes off.
        // Five seats of 184 take 5 * 204 - 20 = 1000, and in a background 1016 wide they start at
        // 8.
        const float left = (m_seatBackground->GetWidth() - (float(count) * pitch - kSeatSpacing)) / 2;
        const float top = (bh - s) / 2 + 10;
        for (int32_t row = 0; row < GetRowCount(); ++row) {
            Duv::Avatar* avatar = GetRowAvatar(row);
            auto* zov = dynamic_cast<Avatar*>(avatar);
            // Back to the small layout before measuring, so that the scale is worked out from that
            // layout's size. The longer side then comes out at exactly s.
            if (zov) zov->LayoutSmall();
            const float scale = s / std::max(avatar->GetWidth(), avatar->GetHeight());
            avatar->SetScale(scale, scale);
            if (zov) SizeSeatName(*zov);
            const float x = left + float(row) * pitch;
            avatar->SetPosition(x, top);
            // GetWidth and GetHeight do not include the scale, so the drawn size is worked out
            // here for the tap area, the button and the label, which have to match the picture.
            const float aw = avatar->GetWidth() * scale, ah = avatar->GetHeight() * scale;
            Duv::Component* tap = GetRowTap(row);
            tap->SetPosition(x, top);
            tap->SetSize(aw, ah);
            // A free seat's own "join" across its picture; the plate below keeps the seat's kind.
            Duv::UITextButton* join = GetRowJoin(row);
            join->SetScale(1, 1);
            join->SetPosition(x, top + 0.3f * ah);
            join->SetSize(aw, 0.3f * ah);
            join->SetPadding(4, 8, 4, 8);
            Duv::UITextArea* label = GetRowLabel(row);
            label->SetPosition(x, top + ah);
            label->SetSize(aw, 40);
        }
        // The join and seat-leave buttons of an open session below the seats.
        if (Duv::Area* waiting = GetWaitingArea()) {
            // Depends on the seat background's final place and height, so it comes after the
            // seats.
            waiting->SetPosition((p - waiting->GetWidth()) / 2, BottomEdge(*m_seatBackground) + 10);
        }
    }
    SetExtensionMargins(0, 0, 0, 50);
}

}  // namespace Zov
