/*
 * Builds and fills list rows for sessions in two styles, and grows new rows into view. GetItemView
 * gets a row from CreateSessionArea, which takes the offered one back when its kind fits, and
 * FillRow then lays it out from the session's current state. The two adapters differ in those two
 * steps and share the lookups by index, id or pointer, which work on the list last given to
 * SetSessions. Because rows are recycled, FillRow must set whatever can differ between sessions,
 * visibility included, or a row shows leftovers from its previous session.
 */
#include "framework/lobby/SessionRows.h"

#include <string>

#include "engine/net/OnlineAccount.h"
#include "framework/lobby/LobbyScreenServices.h"
#include "framework/ui/widgets/WidgetShell.h"

namespace Duv {

namespace {

constexpr Color4 kOpenRow{45, 136, 45, 255};
constexpr Color4 kOpenRowHighlighted{136, 204, 136, 255};
constexpr Color4 kRunningRow{41, 80, 109, 255};

BMLabel* NameLabel()
{
    auto* label = new BMLabel(DefaultFontName(), "", true);
    label->SetShrinkToFit(true);
    return label;
}

// Font size = the label's height; shrunk further when the text is wider.
void FitLabel(BMLabel& label, float x, float y, float w, float h)
{
    // The text must be set before this call, since the shrink works on the text the label holds
    // now. The full font size is restored first, so a recycled label that was shrunk for a long
    // name grows back for a short one.
    label.SetPosition(x, y);
    label.SetSize(w, h);
    label.SetFontSize(int32_t(h));
    label.UpdateTextLayout();
    label.ShrinkToFit();
}

}  // namespace

// --- rows --------------------------------------------------------------------------------------------

OpenSessionArea::OpenSessionArea()
{
    m_background = new Area(kOpenRow.r, kOpenRow.g, kOpenRow.b, kOpenRow.a);
    AddChild(m_background);
    m_name = NameLabel();
    m_background->AddChild(m_name);
    for (int i = 0; i < 4; ++i) {
        Vesk::RefPtr<Area> box(new Area(0, 68, 0, 255));
        Vesk::RefPtr<Area> mark(new Area(0, 0, 0, 255));
        // Box and mark are placed by their centres, so FillRow passes centre points and the mark
        // stays in the middle of its box at whatever size.
        box->SetByCenter(true);
        mark->SetByCenter(true);
        mark->SetVisible(false);
        box->AddChild(mark);
        m_background->AddChild(box);
        m_boxes.push_back(box);
        m_marks.push_back(mark);
    }
}

OpenSessionArea::~OpenSessionArea() = default;

bool OpenSessionArea::IsKindOf(const char* typeName) const
{
    return typeName == kOpenSessionAreaTypeName || Area::IsKindOf(typeName);
}

void OpenSessionArea::SetHighlighted(bool highlighted)
{
    m_background->SetAreaColor(highlighted ? kOpenRowHighlighted : kOpenRow);
}

RunningSessionArea::RunningSessionArea()
{
    m_background = new Area(kRunningRow.r, kRunningRow.g, kRunningRow.b, kRunningRow.a);
    AddChild(m_background);
    m_name = NameLabel();
    m_unread = NameLabel();
    m_background->AddChild(m_name);
    m_background->AddChild(m_unread);
}

RunningSessionArea::~RunningSessionArea() = default;

bool RunningSessionArea::IsKindOf(const char* typeName) const
{
    return typeName == kRunningSessionAreaTypeName || Area::IsKindOf(typeName);
}

// --- colours -----------------------------------------------------------------------------------------

Color4 OpenSlotBoxColor(const MultiplayerSession& session, int32_t slot)
{
    // The first match wins: slot 0 keeps its colour even when reserved, and a reservation outranks
    // the required type. With maxPlayers 2, a plain slot 2 falls through to the last colour, whose
    // alpha of 0 leaves the box undrawn. Slots above 0 must exist in session.slots, as the index
    // is not checked here.
    if (slot == 0) return {41, 80, 109, 255};
    const LobbySlot& entry = session.slots[size_t(slot)];
    if (!entry.reservedLogin.IsEmpty()) return {170, 121, 57, 255};
    if (entry.type == kSlotRequired) return {41, 80, 109, 255};
    if (slot < session.maxPlayers) return {73, 109, 137, 255};
    return {128, 21, 21, 0};
}

Color4 OnlineStateColor(int32_t onlineState)
{
    if (onlineState == Vesk::kOnlineInLobby) return {17, 102, 17, 255};
    if (onlineState == Vesk::kOnlineOffline) return {128, 21, 21, 255};
    // Any state other than in the lobby or offline ends up here.
    return {128, 82, 21, 255};
}

// --- adapters ----------------------------------------------------------------------------------------

SessionAdapter::SessionAdapter() { SetValid(true); }
SessionAdapter::~SessionAdapter() = default;

int32_t SessionAdapter::GetItemId(int32_t index) const
{
    const MultiplayerSession* s = GetSession(index);
    return s ? s->sessionId : -1;
}

int32_t SessionAdapter::GetIndexOfId(int32_t id) const { return GetSessionIndexById(id); }

MultiplayerSession* SessionAdapter::GetSession(int32_t index) const
{
    // Null for an index outside the list; GetItemId turns that into -1 and GetItemView leaves the
    // row unfilled.
    return index >= 0 && index < int32_t(Sessions().size()) ? Sessions()[size_t(index)].Get() : nullptr;
}

int32_t SessionAdapter::GetSessionIndex(const MultiplayerSession* session) const
{
    for (size_t i = 0; i < Sessions().size(); ++i)
        if (Sessions()[i].Get() == session) return int32_t(i);
    return -1;
}

int32_t SessionAdapter::GetSessionIndexById(int32_t sessionId) const
{
    // Entries are dereferenced without a check, so the list must hold no null sessions. If an id
    // occurs twice, the first index is returned.
    for (size_t i = 0; i < Sessions().size(); ++i)
        if (Sessions()[i]->sessionId == sessionId) return int32_t(i);
    return -1;
}

void SessionAdapter::SetSessions(const SessionList* sessions)
{
    // Keeps the caller's pointer, not a copy, so that list must stay alive while it is set here.
    // Both members are updated before the notification, so whoever reacts to it reads the new
    // state.
    m_shared = sessions;
    m_own.clear();
    NotifyDataSetChanged();
}

void SessionAdapter::SetSessions(const SessionList& sessions)
{
    // Here the list itself is copied, so entries the caller adds or removes later do not show
    // until this is called again.
    m_shared = nullptr;
    m_own = sessions;
    NotifyDataSetChanged();
}

Vesk::RefPtr<Component> SessionAdapter::GetItemView(int32_t index, Component* reuse, Component* parent,
                                                    bool highlighted)
{
    Vesk::RefPtr<Component> row = CreateSessionArea(reuse);
    if (MultiplayerSession* session = GetSession(index)) FillRow(row, session, parent, highlighted);
    return row;
}

Vesk::RefPtr<Component> OpenSessionAdapter::CreateSessionArea(Component* reuse)
{
    // The kind check is what makes the static_cast in FillRow valid; a missing row or one of
    // another kind is replaced by a new one.
    if (reuse && reuse->IsKindOf(kOpenSessionAreaTypeName)) return reuse;
    return Vesk::RefPtr<Component>(new OpenSessionArea);
}

void OpenSessionAdapter::FillRow(Component* view, MultiplayerSession* session, Component* list, bool highlighted)
{
    auto* row = static_cast<OpenSessionArea*>(view);
    row->SetHighlighted(highlighted);
    row->SetSession(session);
    row->SetSize(list ? list->GetWidth() : 0, 200);
    Area* bg = row->GetBackground();
    bg->SetPosition(20, 20);
    // With a list 640 wide, the background is 600 by 180 at (20, 20): a gap of 20 left, right and
    // above, none below, so stacked rows sit 20 apart.
    bg->SetSize(row->GetWidth() - 40, row->GetHeight() - 20);
    const float bw = bg->GetWidth(), bh = bg->GetHeight();
    BMLabel* name = row->GetNameLabel();
    // Raw: a name from a player is shown as typed, never read as mark-up.
    name->SetRawText(session->GetName().CStr());
    FitLabel(*name, 10, 10, bw - 20, bh / 2 - 10);
    const float m = bh / 3;
    for (int32_t i = 0; i < 4; ++i) {
        Area* box = row->GetSlotBox(i);
        Area* mark = row->GetStatusMark(i);
        const bool shown = i < int32_t(session->slots.size());
        box->SetVisible(shown);
        if (!shown) continue;
        // Divides the width into four equal columns and centres a box in each: a background 600
        // wide gives x = 75, 225, 375 and 525. At height 180 the boxes are 60 square, centred at y
        // = 135, below the name.
        box->SetPosition(bw * (0.25f * float(i) + 0.125f), bh * 0.75f);
        box->SetSize(m, m);
        mark->SetPosition(m / 2, m / 2);
        mark->SetSize(0.8f * m, 0.8f * m);
        box->SetAreaColor(OpenSlotBoxColor(*session, i));
        const LobbySlot& entry = session->slots[size_t(i)];
        // A slot can have a user without an account, and the online state is read from the
        // account, so both are needed before the mark is shown.
        const bool occupied = entry.user && entry.user->account;
        mark->SetVisible(occupied);
        if (occupied) mark->SetAreaColor(OnlineStateColor(entry.user->account->onlineStatus));
    }
}

Vesk::RefPtr<Component> RunningSessionAdapter::CreateSessionArea(Component* reuse)
{
    if (reuse && reuse->IsKindOf(kRunningSessionAreaTypeName)) return reuse;
    return Vesk::RefPtr<Component>(new RunningSessionArea);
}

// The highlight flag is ignored, so a running row looks the same whether highlighted or not.
void RunningSessionAdapter::FillRow(Component* view, MultiplayerSession* session, Component* list, bool)
{
    auto* row = static_cast<RunningSessionArea*>(view);
    row->SetSession(session);
    row->SetSize(list ? list->GetWidth() : 0, 100);
    Area* bg = row->GetBackground();
    bg->SetPosition(20, 20);
    bg->SetSize(row->GetWidth() - 40, row->GetHeight() - 20);
    const float bw = bg->GetWidth(), bh = bg->GetHeight();
    BMLabel* name = row->GetNameLabel();
    // Escaped because SetText, unlike the SetRawText used for open rows, would read mark-up in a
    // player's name.
    name->SetText(EscapedText(session->GetName()).CStr());
    // Leaves room for the square unread counter. For a background of 600 by 80 the name is 480
    // wide from x = 10, and the counter is 60 wide from x = 500.
    const float nameWidth = bw - 40 - bh;
    FitLabel(*name, 10, 10, nameWidth, bh - 20);
    BMLabel* unread = row->GetUnreadLabel();
    unread->SetRawText(std::to_string(session->GetUnreadChatCount()).c_str());
    FitLabel(*unread, 10 + nameWidth + 10, 10, bh - 20, bh - 20);
    unread->SetVisible(session->GetUnreadChatCount() != 0);
}

// --- list --------------------------------------------------------------------------------------------

LobbyList::LobbyList(int32_t kind) : UIScrollList(UIScrollList::kEdgeNone, true, false), m_kind(kind)
{
    SetAnchorToStart(false);
}

LobbyList::~LobbyList() = default;

void LobbyList::PlaceItemView(int32_t index, Component* view)
{
    // The name serves as a flag that the view has already had its entrance, so a recycled row
    // without a parent does not play it again. This must be read before the base class places the
    // view, which may give it a parent.
    const bool first = !view->GetParent() && view->GetName() != "lobby_row";
    if (first) {
        view->SetName("lobby_row");
        view->SetAlpha(0);
        view->SetScale(1, m_flipped ? -0.01f : 0.01f);
        // Commits the transparent, flattened state as the starting point; without it the animation
        // below would have nothing to grow from. The sign of the vertical scale matches the final
        // one, so a flipped list's row does not turn over on the way.
        view->ApplyChanges();
    }
    UIScrollList::PlaceItemView(index, view);
    if (first) {
        view->SetAlpha(255);
        view->SetScale(1, m_flipped ? -1.0f : 1.0f);
        view->AnimateChanges(0.3f, 0, false);
    }
}

}  // namespace Duv
