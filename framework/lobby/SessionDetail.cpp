/*
 * Draws the detail panel of one lobby session and turns its taps into lobby requests. Build
 * creates the components and one row per seat; UpdateEnabledState then rereads the session, picks
 * the buttons, refreshes the rows and ends in Layout. Taps arrive in OnUIEvent and go out through
 * the lobby data or the game object, and session or user events lead back to UpdateEnabledState.
 * The slot popup and the confirm dialogs hang on the scene's root, not on the panel, so they need
 * their own removal. m_selectedUser carries the tapped player from a row tap through the popup to
 * the kick request.
 */
#include "framework/lobby/SessionDetail.h"

#include <ctime>
#include <string>

#include "engine/net/OnlineAccount.h"
#include "framework/app/game/Game.h"
#include "framework/app/scenes/Scene.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyScreenServices.h"
#include "framework/lobby/LobbyWindows.h"
#include "framework/lobby/MultiplayerLobby.h"

namespace Duv {

namespace {

constexpr Color4 kPanelColor{170, 57, 57, 255};
constexpr Color4 kJoinColor{200, 0, 0, 255};
constexpr Color4 kWaitingColor{64, 108, 128, 255};

// The button comes back not yet enabled and without a parent; Build enables it, adds it and
// positions or sizes it later. The listener is the panel, which tells the buttons apart by sender.
Vesk::RefPtr<UITextButton> PanelButton(const char* text, const Color4& color, UIListener* listener)
{
    Vesk::RefPtr<UITextButton> button(new UITextButton(text, color.r, color.g, color.b, color.a,
                                                       UITextArea::kFitShrinkText, nullptr));
    button->SetPadding(10, 10, 10, 10);
    button->SetTextColorRGBA(0, 0, 0, 255);
    if (BMLabel* label = button->GetLabel()) label->SetVAlign(BMLabel::kAlignMiddle);
    button->AddListener(kUIButtonEvent, listener);
    return button;
}

// The C library's local-time text of a time in seconds, without its line end.
Vesk::String LocalTimeText(int64_t seconds)
{
    // asctime_r needs room for at least 26 characters and ends its text with a newline, which the
    // loop below strips. If either conversion fails the result is an empty string.
    const std::time_t t = std::time_t(seconds);
    std::tm parts{};
    char text[64] = "";
    if (localtime_r(&t, &parts) && asctime_r(&parts, text)) {
        std::string s(text);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return Vesk::String(s.c_str());
    }
    return Vesk::String();
}

// Wraps a title and a help text as a list of a single item, so the slot popup can show an
// explanation with the same list component a real choice would use.
Vesk::RefPtr<UIBigPreviewDropdown> OneItem(const char* title, const char* help)
{
    return Vesk::RefPtr<UIBigPreviewDropdown>(new UIBigPreviewDropdown({{title, help}}, nullptr));
}

}  // namespace

// --- update history ----------------------------------------------------------------------------------

SessionEventArea::SessionEventArea()
{
    m_text = new UITextArea("", UITextArea::kFitNone, nullptr);
    m_text->SetTextColorRGBA(255, 255, 255, 255);
    if (BMLabel* label = m_text->GetLabel()) {
        label->SetVAlign(BMLabel::kAlignTop);
        label->SetFontSize(30);
    }
    m_text->SetPosition(5, 5);
    AddChild(m_text);
}

SessionEventAdaper::SessionEventAdaper(MultiplayerSession* session) : m_session(session) { SetValid(true); }

int32_t SessionEventAdaper::GetCount() const
{
    // The extra item is the creation line at index 0. With three updates the count is 4, and index
    // 3 shows history[2].
    return m_session ? int32_t(m_session->GetUpdateHistory().size()) + 1 : 0;
}

Vesk::String SessionEventAdaper::GetLine(int32_t index) const
{
    if (!m_session) return Vesk::String();
    // localCreationMs is in milliseconds while LocalTimeText takes seconds, hence the division;
    // the update timestamps below are divided for the same reason.
    if (index == 0) return "Data created: " + LocalTimeText(m_session->localCreationMs / 1000);
    const auto& history = m_session->GetUpdateHistory();
    if (index < 1 || index > int32_t(history.size())) return Vesk::String();
    const Vesk::NetMessage* update = history[size_t(index - 1)];
    // A null update, or a name of nine characters or fewer, leaves the name part empty. A message
    // that is not a LobbyMsg keeps the time 0, which prints as the start of the Unix epoch in
    // local time.
    std::string name = update ? update->GetTypeName() : "";
    // The lobby updates' names share the "DUV_Lobby" prefix.
    name = name.size() > 9 ? name.substr(9) : std::string();
    int64_t seconds = 0;
    if (const auto* msg = dynamic_cast<const LobbyMsg*>(update)) seconds = msg->timestamp / 1000;
    return Vesk::String(name.c_str()) + ": " + LocalTimeText(seconds);
}

// Reuses the offered view only if it really is a SessionEventArea, otherwise makes a new one. The
// text sits at 5, 5 and is 10 smaller than the row in both directions, which leaves a margin of 5
// on each side of the 50 high row.
Vesk::RefPtr<Component> SessionEventAdaper::GetItemView(int32_t index, Component* reuse, Component* parent, bool)
{
    Vesk::RefPtr<SessionEventArea> row;
    if (reuse && dynamic_cast<SessionEventArea*>(reuse)) row = static_cast<SessionEventArea*>(reuse);
    else row = new SessionEventArea;
    const float w = parent ? parent->GetWidth() : 0;
    row->SetSize(w, 50);
    row->GetText()->SetSize(w - 10, 40);
    // Update names are the program's; times are digits: nothing from outside.
    row->GetText()->SetText(GetLine(index).CStr());
    return Vesk::RefPtr<Component>(row.Get());
}

// --- panel -------------------------------------------------------------------------------------------

SessionDetail::SessionDetail(Scene* scene, LobbyData* lobby, MultiplayerSession* session)
    : m_session(session), m_lobby(lobby), m_scene(scene)
{
    // The three events are made once here and sent again on each tap, so they carry no data of
    // their own about the tap.
    m_loadEvent = new OnSendSessionLoadEvent;
    m_joinEvent = new OnJoinEvent;
    m_closeEvent = new UIWindowCloseEvent;
}

// The members are null when Build never ran or no dialog was shown, so each is checked. The popups
// are children of the scene's root and would stay on screen after the panel is gone if
// RemovePopups did not take them off.
SessionDetail::~SessionDetail()
{
    RemovePopups();
    if (m_slotInfo) m_slotInfo->RemoveListener(kUIOnSelectEvent, this);
    for (ConfirmDialog* d : {m_kickConfirm.Get(), m_dropConfirm.Get()})
        if (d) d->RemoveListener(kUIDialogSubmitEvent, this);
}

// Gives -1 without an account. Callers pass that on as an ordinary id to HasUser, CanJoin and the
// owner comparison.
int32_t SessionDetail::OwnUserId() const
{
    const Vesk::OnlineAccount* account = m_lobby ? m_lobby->GetAccount() : nullptr;
    return account ? account->userId : -1;
}

Vesk::String SessionDetail::OwnLogin() const
{
    const Vesk::OnlineAccount* account = m_lobby ? m_lobby->GetAccount() : nullptr;
    return account ? account->login : Vesk::String();
}

bool SessionDetail::IsOpen() const { return m_session && m_session->listKind == kListOpen; }

// Picks the slots that get a row: with a server slot list just the numbered ones, otherwise all of
// them. Slots numbered 0, 1 and -1 give two rows with a list and three without. The pointers go
// into the session's own vector, so use them at once and do not keep them across a change of the
// slots.
std::vector<LobbySlot*> SessionDetail::RowSlots() const
{
    std::vector<LobbySlot*> rows;
    if (!m_session) return rows;
    for (LobbySlot& slot : m_session->slots)
        if (slot.number >= 0 || !m_session->hasSlotList) rows.push_back(&slot);
    return rows;
}

// Creates the components and fixes the number of rows from the slots present now; later refreshes
// fill these rows and add none. A second call would append a second set of rows. Without a session
// it returns with m_built still false, and then UpdateEnabledState and Layout do nothing.
void SessionDetail::Build()
{
    if (!m_session) return;
    SetKind(kBackgroundColor);
    SetAreaColor(kPanelColor);
    m_margin = 20;
    m_title = PanelButton(EscapedText(m_session->GetName()).CStr(), kPanelColor, this);
    // The name is escaped because raw text is turned off for the title, and it is set again after
    // the switch.
    m_title->SetRawText(false);
    m_title->SetText(EscapedText(m_session->GetName()).CStr());
    m_title->SetPadding(30, 0, 30, 0);
    AddChild(m_title);
    m_close = PanelButton("X", kLobbyButtonColor, this);
    AddChild(m_close);
    m_delete = PanelButton("Delete Game", kLobbyButtonColor, this);
    m_start = PanelButton("Start Game", kLobbyButtonColor, this);
    m_join = PanelButton("Join Game", kLobbyButtonColor, this);
    m_leave = PanelButton("Leave Game", kLobbyButtonColor, this);
    m_drop = PanelButton("Drop Game", kLobbyButtonColor, this);
    m_load = PanelButton("Load Game", kLobbyButtonColor, this);
    for (UITextButton* b : {m_delete.Get(), m_start.Get(), m_join.Get(), m_leave.Get(), m_drop.Get(), m_load.Get()}) {
        b->Enable();
        AddChild(b);
    }
    m_title->Enable();
    m_close->Enable();
    // These flags are cached. UpdateEnabledState refreshes the membership and join flags, but
    // ownership and the running and finished flags change later just through OnLobbySessionEvent.
    const int32_t own = OwnUserId();
    m_ownSession = own == m_session->ownerId;
    m_running = m_session->listKind == kListRunning;
    m_finished = m_session->listKind == kListFinished;
    m_ownInSession = m_session->HasUser(own);
    // A live session cannot be joined while the player is already in another live one, even if the
    // session itself would accept the player.
    m_ownMayJoin = m_session->CanJoin(own) && !(m_session->live && m_lobby && m_lobby->IsInLiveSession());
    for (LobbySlot* slot : RowSlots()) {
        Vesk::RefPtr<Avatar> avatar = CreateAvatar();
        // A fully transparent button laid over the avatar with the same position and size. A tap
        // on either of them ends in OnRowTap for the row.
        Vesk::RefPtr<UITextButton> tap = PanelButton("", {0, 0, 0, 0}, this);
        tap->SetKind(kBackgroundNone);
        Vesk::RefPtr<UITextArea> label(new UITextArea("", UITextArea::kFitShrinkText, nullptr));
        if (BMLabel* l = label->GetLabel()) l->SetHAlign(BMLabel::kAlignRight);
        label->SetVisible(!slot->name.IsEmpty());
        // Slot names come from the server: shown literally.
        label->SetText(slot->name.CStr());
        Vesk::RefPtr<UITextButton> join = PanelButton("Join", kJoinColor, this);
        if (BMLabel* l = join->GetLabel()) l->SetHAlign(BMLabel::kAlignCentre);
        avatar->AddListener(kUIButtonEvent, this);
        for (UITextButton* b : {static_cast<UITextButton*>(avatar.Get()), tap.Get(), join.Get()}) b->Enable();
        AddChild(avatar);
        AddChild(tap);
        AddChild(label);
        AddChild(join);
        m_avatars.push_back(avatar);
        m_rowTaps.push_back(tap);
        m_rowLabels.push_back(label);
        m_rowJoins.push_back(join);
    }
    m_waiting = new Area(kBackgroundNone);
    m_waiting->SetVisible(false);
    AddChild(m_waiting);
    m_seatLeave = PanelButton("Join", kJoinColor, this);
    m_seatLeave->SetVisible(false);
    m_seatLeave->Enable();
    // The popup parts go on the scene's root so that they can cover the whole scene and not just
    // the panel. Without a scene they are still created, since other methods use them without a
    // null check, but they get no parent.
    Area* root = m_scene ? m_scene->GetRoot() : nullptr;
    m_slotInfo = new UIScrollList(UIScrollList::kEdgeNone, true, false);
    m_slotInfo->SetKind(kBackgroundColor);
    m_slotInfo->SetAreaColor({0, 0, 0, 150});
    m_slotInfo->SetVisible(false);
    m_slotInfo->AddListener(kUIOnSelectEvent, this);
    m_slotInfo->Enable();
    m_profile = PanelButton("Show Player Profile...", {200, 100, 100, 3}, this);
    m_kick = PanelButton("Kick Player!", {200, 100, 100, 3}, this);
    for (UITextButton* b : {m_profile.Get(), m_kick.Get()}) {
        if (BMLabel* l = b->GetLabel()) l->SetFontSize(30);
        b->SetSize(350, 100);
        b->SetVisible(false);
        b->Enable();
    }
    if (root) {
        m_slotInfo->SetSize(root->GetWidth(), root->GetHeight());
        root->AddChild(m_slotInfo);
        root->AddChild(m_profile);
        root->AddChild(m_kick);
        m_profile->SetPosition(0, 0.75f * root->GetHeight());
        m_kick->SetPosition(0, 0.75f * root->GetHeight());
        m_profile->CenterHorizontally();
    }
    m_eventAdapter = new SessionEventAdaper(m_session);
    m_eventList = new UIScrollList(UIScrollList::kEdgeNone, true, false);
    m_eventList->SetKind(kBackgroundColor);
    m_eventList->SetAreaColor({0, 0, 0, 255});
    m_eventList->SetVisible(false);
    m_eventList->SetAdapter(m_eventAdapter);
    AddChild(m_eventList);
    // Must be set before SetSize, because Layout returns early while it is false. If there is no
    // parent yet, OnParentChanged sets the size later.
    m_built = true;
    if (GetParent()) SetSize(GetParent()->GetWidth(), GetParent()->GetHeight());
    Enable();
}

// Brings the whole panel in line with the session. Call it after a change to the session's users,
// slots or settings; it does nothing before Build.
void SessionDetail::UpdateEnabledState()
{
    if (!m_session || !m_built) return;
    m_eventAdapter->NotifyDataSetChanged();
    const int32_t own = OwnUserId();
    m_ownInSession = m_session->HasUser(own);
    m_ownMayJoin = m_session->CanJoin(own) && !(m_session->live && m_lobby && m_lobby->IsInLiveSession());
    m_ownReserved = m_session->HasReservation(own);
    // All action buttons are hidden first, so the branches below need to show just the ones that
    // apply. Resetting the pressed state keeps a button from coming back looking held down.
    for (UITextButton* b : {m_delete.Get(), m_start.Get(), m_join.Get(), m_leave.Get(), m_drop.Get(), m_load.Get()}) {
        b->SetVisible(false);
        b->ResetPressed();
    }
    // The order decides. A running or finished session offers drop and load even to its owner; an
    // owner of an open one gets delete, and start once enough users are in. With requiredToStart
    // at 2 and one user, the owner sees delete alone.
    if (m_running || m_finished) {
        m_drop->SetVisible(true);
        m_load->SetVisible(true);
    } else if (m_ownSession) {
        m_delete->SetVisible(true);
        if (int32_t(m_session->users.size()) >= m_session->requiredToStart) m_start->SetVisible(true);
    } else if (m_ownInSession) {
        m_leave->SetVisible(true);
    } else if (m_ownMayJoin) {
        m_join->SetVisible(true);
    }
    if (m_session->hasSlotList) RefreshSlotRows();
    else RefreshUserRows();
    // Has to follow the row refresh, which may add waiting avatars and move the join button under
    // m_waiting; both change the positions worked out here.
    Layout();
}

Vesk::RefPtr<Avatar> SessionDetail::CreateAvatar() { return Vesk::RefPtr<Avatar>(new Avatar); }

// Hides the avatar of a closed slot and colours the others by type. The AI types have no colour
// here and keep the one the avatar had. A row out of range is ignored.
void SessionDetail::StyleSlot(int32_t row, int32_t slotType)
{
    if (row < 0 || row >= GetRowCount()) return;
    Avatar* avatar = m_avatars[size_t(row)];
    avatar->SetVisible(slotType != kSlotClosed);
    avatar->SetKind(kBackgroundColor);
    switch (slotType) {
    case kSlotRequired: avatar->SetNormalColor({41, 80, 109, 255}); break;
    case kSlotReserved: avatar->SetNormalColor({73, 109, 137, 255}); break;
    case kSlotOptional: avatar->SetNormalColor({64, 108, 128, 255}); break;
    default: break;
    }
}

void SessionDetail::ShowOccupant(Avatar& avatar, const LobbySlot& slot)
{
    // A slot without a user or without account data leaves the avatar as it was.
    if (!slot.user || !slot.user->account) return;
    const LobbyUser user = ToLobbyUser(*slot.user->account);
    avatar.SetUser(&user, OwnUserId());
}

// Used when the server gave no slot list. It stops at the shorter of the rows built and the slots
// present, as the slots may have changed in number since Build.
void SessionDetail::RefreshUserRows()
{
    const std::vector<LobbySlot*> slots = RowSlots();
    for (int32_t i = 0; i < GetRowCount() && i < int32_t(slots.size()); ++i) {
        const LobbySlot& slot = *slots[size_t(i)];
        Avatar& avatar = *m_avatars[size_t(i)];
        m_rowJoins[size_t(i)]->SetVisible(false);
        if (!slot.IsFree()) {
            // An occupied seat is drawn in the required colour whatever its type. This also makes
            // the avatar visible again if the slot was closed before.
            StyleSlot(i, kSlotRequired);
            ShowOccupant(avatar, slot);
        } else {
            StyleSlot(i, slot.type);
            avatar.HideStatus();
            avatar.SetNameText(slot.reservedLogin.CStr());
        }
    }
}

// Used when the server gave a slot list. Numbered slots fill the rows in list order, while users
// and reservations without a number become avatars in m_waiting, which is shown only while the
// session is open.
void SessionDetail::RefreshSlotRows()
{
    // The waiting avatars are rebuilt on each refresh, so the old ones must leave m_waiting first
    // or they would pile up.
    for (auto& a : m_waitingAvatars) a->RemoveFromParent();
    m_waitingAvatars.clear();
    const bool open = IsOpen();
    m_waiting->SetVisible(open);
    const int32_t own = OwnUserId();
    const Vesk::String ownLogin = OwnLogin();
    int32_t row = 0, waitingRows = 0;
    for (LobbySlot& slot : m_session->slots) {
        if (slot.number < 0) {
            // A user or a reservation without a numbered slot waits beside the rows.
            if (slot.IsFree() && slot.reservedLogin.IsEmpty()) continue;
            Vesk::RefPtr<Avatar> waiting = CreateAvatar();
            // A provisional place and size: Layout, which UpdateEnabledState calls next, stacks
            // these avatars again as squares of the row size.
            waiting->SetPosition(0, (m_margin + 100) * float(waitingRows++));
            waiting->SetSize(m_waiting->GetWidth(), 100);
            waiting->SetNormalColor(kWaitingColor);
            if (!slot.IsFree()) {
                ShowOccupant(*waiting, slot);
            } else {
                waiting->HideStatus();
                waiting->SetNameText(slot.reservedLogin.CStr());
            }
            m_waiting->AddChild(waiting);
            m_waitingAvatars.push_back(waiting);
            continue;
        }
        if (row >= GetRowCount()) break;
        const int32_t c = row++;
        Avatar& avatar = *m_avatars[size_t(c)];
        UITextButton& join = *m_rowJoins[size_t(c)];
        // Undoes the half transparency that the reserved branch below may have left on this row at
        // an earlier refresh. The join button is likewise hidden until a branch shows it.
        avatar.SetAlpha(255);
        StyleSlot(c, kSlotRequired);
        join.SetVisible(false);
        if (!slot.IsFree()) {
            avatar.SetVisible(true);
            ShowOccupant(avatar, slot);
            join.SetVisible(open);
            // A taken seat keeps its join button on view in an open session, but disabled.
            join.Disable();
        } else if (slot.name.IsEmpty()) {
            // A free slot with no name shows neither an avatar nor a join button.
            avatar.SetVisible(false);
        } else if (slot.reservedLogin.IsEmpty() && !m_session->HasReservation(own)) {
            // The seat is open to the player: nobody has it reserved, and the player holds no
            // reservation in this session that would tie them to another seat.
            join.SetVisible(open);
            join.Enable();
            avatar.HideStatus();
        } else {
            // Reached if the slot is reserved for someone or the player holds a reservation. Join
            // is offered only when the slot's reserved login is the player's own, and the faded
            // avatar then previews the player in that seat.
            avatar.SetAlpha(125);
            if (!slot.reservedLogin.IsEmpty() && slot.reservedLogin == ownLogin) {
                join.SetVisible(open);
                join.Enable();
                if (m_lobby && m_lobby->GetAccount()) {
                    const LobbyUser user = ToLobbyUser(*m_lobby->GetAccount());
                    avatar.SetUser(&user, own);
                }
            } else {
                join.Disable();
            }
        }
    }
    if (open) {
        // In an open session with a slot list the general join button moves from the bottom row
        // into the waiting column. Its visibility stays as UpdateEnabledState chose it; Layout
        // looks at its parent to decide where to put it.
        m_join->Reparent(m_waiting, false);
        m_join->SetText("Join");
        m_join->SetNormalColor(kJoinColor);
        LobbySlot* ownSlot = m_session->FindSlotOf(own);
        const bool seated = ownSlot && ownSlot->number >= 0;
        // A player in a numbered seat, without a reservation, gets the button that gives the seat
        // up and returns them to the waiting users. For others it is hidden and taken out of
        // m_waiting.
        if (m_ownInSession && seated && !m_ownReserved) {
            if (m_seatLeave->GetParent() != m_waiting.Get()) m_waiting->AddChild(m_seatLeave);
            m_seatLeave->SetVisible(true);
        } else {
            m_seatLeave->SetVisible(false);
            m_seatLeave->RemoveFromParent();
        }
    } else {
        m_seatLeave->SetVisible(false);
    }
}

void SessionDetail::Layout()
{
    if (!m_built) return;
    const float w = GetWidth(), h = GetHeight(), m = m_margin;
    m_close->SetPosition(w - 100 - m, m);
    m_close->SetSize(100, 100);
    m_title->SetPosition(m + 100, m);
    m_title->SetSize(w - 200 - 2 * m, 100);
    // Two columns with a margin left, between and right. A width of 1060 and a margin of 20 give
    // 500 each: the left button runs from 20 to 520, the right one from 540 to 1040.
    const float bw = (w - 3 * m) / 2;
    m_delete->SetPosition(m, h - 100 - m);
    m_delete->SetSize(bw, 100);
    m_drop->SetPosition(m, h - 100 - m);
    m_drop->SetSize(bw, 100);
    for (UITextButton* b : {m_start.Get(), m_leave.Get(), m_load.Get()}) {
        b->SetPosition(m + bw + m, h - 100 - m);
        b->SetSize(bw, 100);
    }
    const float titleBottom = m + 100;
    // The rows share the height between the title and the bottom buttons. With a height of 1000
    // and a margin of 20 that is 760; four rows give c = 760 / 4 - 40 = 150, and a step of 190
    // puts the last row at 710 to 860, above the buttons at 880. Using at least one row avoids a
    // division by zero.
    const float freeHeight = (h - 100 - m) - titleBottom;
    const int32_t n = GetRowCount() > 0 ? GetRowCount() : 1;
    const float c = freeHeight / float(n) - 2 * m;
    m_waiting->SetPosition(m, titleBottom + m);
    m_waiting->SetSize(2 * c + m, freeHeight - 2 * m);
    int32_t k = 0;
    for (const auto& child : m_waiting->GetChildren()) {
        // The two buttons share m_waiting with the avatars but are not part of the stack. They are
        // skipped so that k counts avatars alone and the buttons can go below the last one.
        if (child.Get() == m_seatLeave.Get() || child.Get() == m_join.Get()) continue;
        child->SetPosition(0, (c + m) * float(k++));
        child->SetSize(c, c);
    }
    if (m_join->GetParent() == m_waiting.Get()) {
        // "Join" below the waiting rows; the seat-leave button over it.
        m_join->SetPosition(0, (c + m) * float(k));
        m_join->SetSize(m_waiting->GetWidth(), 100);
        m_seatLeave->SetPosition(m_join->GetX(), m_join->GetY());
        m_seatLeave->SetSize(m_join->GetWidth(), m_join->GetHeight());
    } else {
        m_join->SetPosition(m + bw + m, h - 100 - m);
        m_join->SetSize(bw, 100);
    }
    float y = titleBottom + m;
    for (int32_t i = 0; i < GetRowCount(); ++i, y += c + 2 * m) {
        m_avatars[size_t(i)]->SetPosition(w - c - m, y);
        m_avatars[size_t(i)]->SetSize(c, c);
        m_rowTaps[size_t(i)]->SetPosition(w - c - m, y);
        m_rowTaps[size_t(i)]->SetSize(c, c);
        UITextArea* label = m_rowLabels[size_t(i)];
        label->SetSize(c, 80);
        // Puts the label's right edge 20 to the left of the avatar, and centres its height of 80
        // on the middle of the avatar.
        label->SetPosition(w - c - m - c / 2 - 20 - c / 2, y + c / 2 - 40);
        m_rowJoins[size_t(i)]->SetPosition(w - c - m + 10, y + 10);
        m_rowJoins[size_t(i)]->SetSize(c - 20, c - 20);
    }
    // The update history starts at the panel's lower edge, so it lies below the panel and not over
    // the rows.
    m_eventList->SetPosition(0, h);
    m_eventList->SetSize(w, 400);
}

void SessionDetail::SetSize(float width, float height)
{
    UIComponent::SetSize(width, height);
    Layout();
}

// Follows the size of a new parent. When the panel is taken out of its parent the popups must be
// removed here, since they belong to the root and would not go with it.
void SessionDetail::OnParentChanged()
{
    if (Component* parent = GetParent()) SetSize(parent->GetWidth(), parent->GetHeight());
    else RemovePopups();
}

void SessionDetail::RemovePopups()
{
    for (Component* c : {static_cast<Component*>(m_slotInfo.Get()), static_cast<Component*>(m_profile.Get()),
                         static_cast<Component*>(m_kick.Get())})
        if (c) c->RemoveFromParent();
}

// Closes just the slot popup, not the panel. True means a popup was open and has been closed;
// false means there was nothing to close, also before Build.
bool SessionDetail::Close()
{
    if (!m_slotInfo || !m_slotInfo->IsVisible()) return false;
    HideSlotInfo();
    return true;
}

void SessionDetail::HideSlotInfo()
{
    m_slotInfo->SetVisible(false);
    m_profile->SetVisible(false);
    m_kick->SetVisible(false);
    // Counterpart of the OnPopupOpened call in ShowSlotInfo. A scene of another type is not told.
    if (auto* lobby = dynamic_cast<MultiplayerLobbyV2*>(m_scene)) lobby->OnPopupClosed();
}

// Takes the name from m_selectedUser, so that must be set first. If the user has left the session
// meanwhile, the name in the question is empty. Both names are escaped before they go into the
// dialog's text.
Vesk::RefPtr<ConfirmDialog> SessionDetail::CreateKickConfirmDialog()
{
    Vesk::String login;
    if (m_session)
        if (Vesk::RefPtr<LobbyOnlineAccount> user = m_session->FindUser(m_selectedUser)) login = user->GetLogin();
    const Vesk::String text = "Do you really want to kick " + EscapedText(login) + " from " +
                              EscapedText(m_session ? m_session->GetName() : Vesk::String()) + "?";
    return Vesk::RefPtr<ConfirmDialog>(new ConfirmDialog(text.CStr()));
}

Vesk::RefPtr<ConfirmDialog> SessionDetail::CreateDropConfirmDialog()
{
    return Vesk::RefPtr<ConfirmDialog>(new ConfirmDialog("Do you really want to drop the beat?"));
}

void SessionDetail::CreateOwnerSlotDropdown()
{
    ShowSlotInfo(OneItem("Session Owner", "The one that created all ... of this session."));
}
void SessionDetail::CreateRequiredSlotDropdown()
{
    ShowSlotInfo(OneItem("Required Player", "Which means, no fun & games until someone shows up."));
}
void SessionDetail::CreateOptionalSlotDropdown()
{
    ShowSlotInfo(OneItem("Optional Player", "With or Without? That is the question!"));
}
void SessionDetail::CreateReservedSlotDropdown()
{
    ShowSlotInfo(OneItem("Reserved Player", "Ye who were named, come come come! Trice I summon thee!"));
}
void SessionDetail::CreateClosedSlotDropdown()
{
    ShowSlotInfo(OneItem("Closed slot", "No one can join to this slot."));
}

void SessionDetail::ShowUserProfile(int32_t userId)
{
    if (Game* game = Game::Get()) game->ShowUserProfile(userId);
}

// Set m_selectedUser before calling, as it decides the buttons: the profile button needs a user id
// above 0, and the kick button also needs the player to own the session and the selected user not
// to be the owner.
void SessionDetail::ShowSlotInfo(UIBigPreviewDropdown* adapter)
{
    m_slotInfoAdapter = adapter;
    m_slotInfo->SetAdapter(adapter);
    m_slotInfo->SetSelectedIndex(0, false);
    m_slotInfo->SetVisible(true);
    const bool profile = m_selectedUser > 0;
    const bool kick = m_selectedUser > 0 && m_session && m_selectedUser != m_session->ownerId && m_ownSession;
    m_profile->SetVisible(profile);
    m_kick->SetVisible(kick);
    // Over the list.
    if (Component* root = m_profile->GetParent()) {
        for (Component* c : {static_cast<Component*>(m_profile.Get()), static_cast<Component*>(m_kick.Get())}) {
            // Holds a reference between the removal and the new adding. Adding the button again
            // makes it the root's last child, and so puts it above the list.
            Vesk::RefPtr<Component> keep(c);
            root->RemoveChild(c);
            root->AddChild(c);
        }
        const float half = root->GetWidth() / 2;
        if (kick) {
            // With a root 1000 wide and buttons 350 wide, the profile button runs from 100 to 450
            // and the kick button starts at 550, so both stand 50 from the centre.
            m_profile->SetPosition(half - m_profile->GetWidth() - 50, m_profile->GetY());
            m_kick->SetPosition(half + 50, m_kick->GetY());
        } else {
            m_profile->CenterHorizontally();
            m_kick->CenterHorizontally();
        }
    }
    if (auto* lobby = dynamic_cast<MultiplayerLobbyV2*>(m_scene)) lobby->OnPopupOpened();
}

// The first parameter is the member that holds the dialog, because OnUIEvent later recognises the
// dialog by comparing the sender with that member. An earlier dialog is detached from its listener
// and its parent before it is replaced, so two questions of one kind are never open together.
void SessionDetail::ShowConfirm(Vesk::RefPtr<ConfirmDialog>& dialog, Vesk::RefPtr<ConfirmDialog> made)
{
    if (dialog) {
        dialog->RemoveListener(kUIDialogSubmitEvent, this);
        dialog->RemoveFromParent();
    }
    dialog = made;
    if (!dialog) return;
    dialog->ApplyStyle();
    dialog->SetRemoveOnClose(true);
    if (Area* root = m_scene ? m_scene->GetRoot() : nullptr) {
        root->AddChild(dialog);
        dialog->SetDimBackground(0, 0, 0, 120, true);
        dialog->SetCentreContent(true);
        dialog->SetSize(root->GetWidth() / 2, root->GetHeight() / 3);
    }
    dialog->AddListener(kUIDialogSubmitEvent, this);
    dialog->Show(true);
}

// The start request goes out first; a live session is then loaded at once, without a tap on the
// load button.
void SessionDetail::StartSession()
{
    if (!m_lobby || !m_session) return;
    m_lobby->RequestStart(m_session->sessionId);
    if (m_session->live) m_lobby->RequestSessionLoad(m_session->sessionId);
}

// Allows one move at a time: m_pendingMove holds the player's id until a kLobbyUserChangedSlot
// event sets it back to -1, and taps before that are dropped. A slot of -1 gives up the seat.
void SessionDetail::SendMove(int32_t slot)
{
    if (m_pendingMove != -1 || !m_session) return;
    m_pendingMove = OwnUserId();
    // The game object's request carries the game's id, version and application id.
    if (Game* game = Game::Get()) game->MoveToSlot(m_session->sessionId, m_pendingMove, slot);
}

// A player not yet in the session joins straight into this seat; one who is already in it asks to
// be moved. The row index is sent as the slot in both cases.
void SessionDetail::OnRowJoin(int32_t row)
{
    if (!m_ownInSession) {
        if (m_lobby) m_lobby->RequestJoin(m_session->sessionId, row);
        return;
    }
    SendMove(row);
}

// In a session that is not open a tap goes straight to the occupant's profile. In an open one it
// selects the user and opens the popup that explains the slot.
void SessionDetail::OnRowTap(int32_t row)
{
    const std::vector<LobbySlot*> slots = RowSlots();
    const LobbySlot* slot = row < int32_t(slots.size()) ? slots[size_t(row)] : nullptr;
    if (!IsOpen()) {
        if (slot && !slot->IsFree()) ShowUserProfile(slot->user->GetUserId());
        return;
    }
    // Row 0 is treated as the owner's seat whatever its slot holds, so the selection is the
    // session's owner id.
    if (row == 0) {
        m_selectedUser = m_session->ownerId;
        CreateOwnerSlotDropdown();
        return;
    }
    // A free slot selects -1, which hides both the profile and the kick button in the popup. A
    // missing slot and the AI types get the optional text.
    m_selectedUser = slot && !slot->IsFree() ? slot->user->GetUserId() : -1;
    switch (slot ? slot->type : kSlotOptional) {
    case kSlotRequired: CreateRequiredSlotDropdown(); break;
    case kSlotReserved: CreateReservedSlotDropdown(); break;
    case kSlotClosed: CreateClosedSlotDropdown(); break;
    default: CreateOptionalSlotDropdown(); break;
    }
}

void SessionDetail::OnSessionLocked()
{
    if (auto* lobby = dynamic_cast<MultiplayerLobbyV2*>(m_scene)) lobby->ShowLockedSessionNotice();
}

bool SessionDetail::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    // Handlers below send events or requests that may lead to the panel being released; this
    // reference keeps it alive until the method returns.
    Vesk::RefPtr<SessionDetail> keep(this);
    if (type == kUIButtonEvent) {
        if (sender == m_close.Get()) {
            SendEvent(kUIWindowCloseEvent, m_closeEvent);
        } else if (sender == m_delete.Get()) {
            if (m_lobby) m_lobby->RequestCancel(m_session->sessionId);
        } else if (sender == m_start.Get()) {
            StartSession();
        } else if (sender == m_join.Get()) {
            // The join is sent, and the join event raised, only if ApproveJoin agrees. The -1 asks
            // for no particular seat, unlike OnRowJoin.
            if (ApproveJoin()) {
                if (m_lobby) m_lobby->RequestJoin(m_session->sessionId, -1);
                SendEvent(kOnJoinEvent, m_joinEvent);
            }
        } else if (sender == m_leave.Get()) {
            if (m_lobby) m_lobby->RequestLeave(m_session->sessionId);
        } else if (sender == m_drop.Get()) {
            ShowConfirm(m_dropConfirm, CreateDropConfirmDialog());
        } else if (sender == m_load.Get()) {
            // The load event goes out before the request. If the request is refused, the button is
            // released and the locked notice shown.
            SendEvent(kOnSendSessionLoadEvent, m_loadEvent);
            if (m_lobby && !m_lobby->RequestSessionLoad(m_session->sessionId)) {
                m_load->ResetPressed();
                OnSessionLocked();
            }
        } else if (sender == m_profile.Get()) {
            if (m_selectedUser > 0) ShowUserProfile(m_selectedUser);
        } else if (sender == m_kick.Get()) {
            // Clears the popup away before asking. m_selectedUser stays set, because the kick
            // request needs it when the dialog is answered.
            m_slotInfo->SetVisible(false);
            m_kick->SetVisible(false);
            m_profile->SetVisible(false);
            if (m_selectedUser > 0) ShowConfirm(m_kickConfirm, CreateKickConfirmDialog());
        } else if (sender == m_title.Get()) {
            Vesk::BaseGame* game = Vesk::GetGame();
            // Tapping the title shows or hides the update history, in a debug game only.
            if (game && game->IsDebug()) m_eventList->SetVisible(!m_eventList->IsVisible());
        } else if (sender == m_seatLeave.Get()) {
            SendMove(-1);
        } else {
            for (int32_t i = 0; i < GetRowCount(); ++i) {
                if (sender == m_rowJoins[size_t(i)].Get()) OnRowJoin(i);
                else if (sender == m_rowTaps[size_t(i)].Get() || sender == m_avatars[size_t(i)].Get()) OnRowTap(i);
                else continue;
                break;
            }
        }
        return true;
    }
    if (type == kUIDialogSubmitEvent) {
        if (m_kickConfirm && sender == m_kickConfirm.Get()) {
            // The dialog submits for a refusal too, so the answer must be checked. The user kicked
            // is the one selected at this moment, so m_selectedUser must not change while the
            // question is open.
            if (m_kickConfirm->IsConfirmed() && m_lobby) m_lobby->RequestKick(m_session->sessionId, m_selectedUser);
            return true;
        }
        if (m_dropConfirm && sender == m_dropConfirm.Get()) {
            // Released on either answer, so that a refused drop does not leave the button pressed.
            m_drop->ResetPressed();
            if (m_dropConfirm->IsConfirmed())
                if (Game* game = Game::Get()) game->SendUserDroppedGame(m_session->sessionId, OwnUserId());
            return true;
        }
    }
    if (type == kUIOnSelectEvent && sender == m_slotInfo.Get()) {
        HideSlotInfo();
        return true;
    }
    return UIComponent::OnUIEvent(sender, event);
}

void SessionDetail::OnLobbySessionEvent(const LobbySessionEvent& event)
{
    // Updates the cached value an event affects, then refreshes the panel. Joins, leaves and
    // settings need the refresh alone, and event types not listed return without one.
    switch (event.type) {
    case kLobbySessionMoved:
        m_running = m_session->listKind == kListRunning;
        m_finished = m_session->listKind == kListFinished;
        break;
    case kLobbyUserChangedSlot: m_pendingMove = -1; break;
    case kLobbyOwnerChanged: m_ownSession = m_session->ownerId == OwnUserId(); break;
    case kLobbySessionSettings:
    case kLobbyUserJoined:
    case kLobbyUserLeft: break;
    default: return;
    }
    UpdateEnabledState();
}

void SessionDetail::OnLobbyUserEvent(const LobbyUserEvent& event)
{
    // A range test over the event codes, both ends included. It depends on their order: a new code
    // placed between the two would also cause a refresh.
    if (event.type >= kLobbyUserAvatar && event.type <= kLobbyUserColor) UpdateEnabledState();
}

}  // namespace Duv
