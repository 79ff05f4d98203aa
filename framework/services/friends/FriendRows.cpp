/*
 * Keeps the requests and friends of the panel in order and draws them as rows. FriendAdapter holds
 * both lists as one run of indices with a separator between them, sorts them, and fills a
 * FriendItemUI for an index when the scroll list asks for a view. Changes to an entry go through
 * the adapter, which gives out row ids, alters its lists, sorts and then notifies, so that a
 * selection can be followed by id. A row sends its answers to UserRelations, its drag reports to
 * the panel and other gestures to the list.
 */
#include "framework/services/friends/FriendRows.h"

#include <algorithm>

#include "engine/core/Encodings.h"
#include "framework/services/chat/ChatData.h"
#include "framework/services/chat/ChatWindow.h"
#include "framework/services/friends/FriendList.h"
#include "framework/services/social/UserRelations.h"
#include "framework/services/social/UsersData.h"
#include "framework/session/EventSession.h"
#include "framework/session/SessionPlayers.h"
#include "framework/ui/display/Avatar.h"

namespace Duv {

// Lengths count UTF-8 characters, not bytes. A text of exactly maxLength is already cut, and the
// suffix comes on top: with 14 and "..." a login of 13 characters stays whole, while one of 14
// becomes its first 13 characters plus the dots.
Vesk::String EllipsizeText(const Vesk::String& text, int32_t maxLength, const char* suffix)
{
    if (Vesk::Utf8Length(text) < maxLength) return text;
    return Vesk::Utf8Substring(text, 0, std::max(0, maxLength - 1)) + suffix;
}

// An id without a picture gives an empty string, which MakeGameIcon turns into an area without a
// background, so callers still get a component to place.
Vesk::String GetGameIconPicture(int32_t gameId)
{
    switch (gameId) {
    case 1: return "appsIcons/embermark.png";
    case 2: return "appsIcons/zov.png";
    case 3: return "appsIcons/tidewright.png";
    default: return Vesk::String();
    }
}

Vesk::RefPtr<Area> MakeGameIcon(int32_t gameId)
{
    const Vesk::String picture = GetGameIconPicture(gameId);
    Vesk::RefPtr<Area> icon(picture.IsEmpty() ? new Area(kBackgroundNone) : new Area(picture.CStr(), kBackgroundImage));
    icon->SetName("gameIcon");
    // The row scales the icon by side / 100, so this base size and that divisor must change
    // together.
    icon->SetSize(100, 100);
    return icon;
}

// --- badge -------------------------------------------------------------------------------------

NotifCircle::NotifCircle(const char* picture) : Area(kBackgroundNone)
{
    // The badge starts hidden and ignores taps; SetNumber shows it once the count is above zero.
    m_label = new UITextArea("0", picture, UITextArea::kFitShrinkIfOverflow, nullptr);
    m_label->SetName("number");
    m_label->SetTextColorRGBA(255, 255, 255, 255);
    m_label->SetTapIgnored(true);
    AddChild(m_label.Get());
    SetTapIgnored(true);
    SetVisible(false);
}

NotifCircle::NotifCircle(int32_t number, const char* picture) : NotifCircle(picture) { SetNumber(number, false); }

NotifCircle::~NotifCircle() = default;

void NotifCircle::SetSize(float width, float height)
{
    Area::SetSize(width, height);
    m_label->SetSize(width, height);
    // Digits take 60 percent of the height and the left padding 10 percent: a badge 50 high gets
    // digits of 30 and a padding of 5.
    if (BMLabel* label = m_label->GetLabel()) label->SetFontSizeByDigitHeight(int32_t(0.6f * height));
    m_label->SetPadding(0.2f * height * 0.5f, 0, 0, 0);
}

// The number pops only when it grows past an earlier count: from 2 to 3 it jumps to scale 1.6 and
// eases back to 1, from 3 to 2 it just changes. A last count of -1 means nothing to compare with,
// so no pop. The count is remembered even when animate is false.
void NotifCircle::SetNumber(int32_t count, bool animate)
{
    m_label->SetText(Vesk::String::Format("%d", int(count)).CStr());
    SetVisible(count > 0);
    if (animate && m_last != -1 && count > m_last) {
        m_label->SetScale(1.6f, 1.6f);
        m_label->ApplyChanges();
        m_label->SetScale(1, 1);
        m_label->AnimateChanges(1.4f, 0, false);
    }
    m_last = count;
}

// --- entries and their order --------------------------------------------------------------------

bool FriendEntry::IsOffline() const
{
    const Vesk::OnlineAccount* account = GetAccount();
    return !account || account->onlineStatus == Vesk::kOnlineOffline;
}

// A lower category sorts nearer the top: 1 online with unread lines, 2 offline with unread lines,
// 3 online in the given game, 4 online elsewhere, 99 the rest. A friend in game 2 seen from game 1
// is in 4, and the first unread line lifts him to 1.
int32_t FriendEntry::GetCategory(int32_t gameId) const
{
    const Vesk::OnlineAccount* account = GetAccount();
    if (!account) return 99;
    if (unread > 0) return IsOffline() ? 2 : 1;
    if (IsOffline()) return 99;
    return account->gameId == gameId ? 3 : 4;
}

// Two entries without accounts compare as equal, which keeps this a strict ordering as
// std::stable_sort requires.
bool FriendEntryLess::operator()(const FriendEntry& a, const FriendEntry& b) const
{
    const Vesk::OnlineAccount* left = a.GetAccount();
    const Vesk::OnlineAccount* right = b.GetAccount();
    // Without an account a person sorts after everyone.
    if (!left || !right) return left && !right;
    const int32_t ca = a.GetCategory(gameId), cb = b.GetCategory(gameId);
    if (ca != cb) return ca < cb;
    if (ca < 99) return left->login < right->login;  // the longer login first, then byte order
    // Category 99 holds people who are offline with nothing unread; the latest login comes first.
    return left->lastLoginTime > right->lastLoginTime;
}

// --- adapter ------------------------------------------------------------------------------------

FriendAdapter::FriendAdapter(FriendList* owner) : m_owner(owner) { SetValid(true); }
FriendAdapter::~FriendAdapter() = default;

// The separator takes an index of its own only while both lists hold something: 2 requests and 3
// friends make 6 rows with the separator at index 2, while 3 friends alone make 3 rows.
int32_t FriendAdapter::GetCount() const
{
    const int32_t r = int32_t(m_requests.size()), f = int32_t(m_friends.size());
    return r > 0 && f > 0 ? r + f + 1 : r + f;
}

int32_t FriendAdapter::GetSeparatorIndex() const
{
    return !m_requests.empty() && !m_friends.empty() ? int32_t(m_requests.size()) : -1;
}

// An id equals the row's index at this moment and then travels with the entry through a sort. That
// is how a selection is found again, so the ids must be fresh before the order changes.
void FriendAdapter::AssignRowIds()
{
    for (size_t i = 0; i < m_requests.size(); ++i) m_requests[i].rowId = int32_t(i);
    const int32_t start = FriendsStart();
    for (size_t j = 0; j < m_friends.size(); ++j) m_friends[j].rowId = start + int32_t(j);
}

// The pointer aims into a vector: it holds until the next add, erase or sort of that list.
// Negative indices and those past the end give null.
FriendEntry* FriendAdapter::GetEntryAt(int32_t index)
{
    if (index < 0) return nullptr;
    if (index < int32_t(m_requests.size())) return &m_requests[size_t(index)];
    return GetFriendEntryAt(index);
}

FriendEntry* FriendAdapter::GetFriendEntryAt(int32_t index)
{
    const int32_t j = index - FriendsStart();
    if (index < int32_t(m_requests.size()) || j < 0 || j >= int32_t(m_friends.size())) return nullptr;
    return &m_friends[size_t(j)];
}

// Gives -1 for an index that belongs to no entry, the same value GetIndexOfId returns for an
// unknown id.
int32_t FriendAdapter::GetItemId(int32_t index) const
{
    if (index < int32_t(m_requests.size())) return index >= 0 ? m_requests[size_t(index)].rowId : -1;
    const int32_t j = index - FriendsStart();
    return j >= 0 && j < int32_t(m_friends.size()) ? m_friends[size_t(j)].rowId : -1;
}

int32_t FriendAdapter::GetIndexOfId(int32_t id) const
{
    for (size_t i = 0; i < m_requests.size(); ++i)
        if (m_requests[i].rowId == id) return int32_t(i);
    for (size_t j = 0; j < m_friends.size(); ++j)
        if (m_friends[j].rowId == id) return FriendsStart() + int32_t(j);
    return -1;
}

// Requests are searched first, so a user present in both lists is reported at the request's row.
int32_t FriendAdapter::GetIndexOfUser(int32_t userId) const
{
    for (size_t i = 0; i < m_requests.size(); ++i)
        if (m_requests[i].GetUserId() == userId) return int32_t(i);
    for (size_t j = 0; j < m_friends.size(); ++j)
        if (m_friends[j].GetUserId() == userId) return FriendsStart() + int32_t(j);
    return -1;
}

// This is more than a question: a yes also stores the index as the selection, which GetItemView
// later reads to highlight the row. Call it only when the row is really being picked. The upper
// end is not checked here.
bool FriendAdapter::IsSelectable(int32_t index) const
{
    if (index < 0 || index == GetSeparatorIndex()) return false;
    m_selection = index;
    return true;
}

void FriendAdapter::GetItemSize(int32_t index, float& width, float& height, Component* parent, bool)
{
    width = parent ? parent->GetWidth() : 0;
    if (index == GetSeparatorIndex()) {
        height = 20;
        return;
    }
    const float s = m_owner ? m_owner->GetUIScale() : 1.0f;
    const float extra = m_owner ? m_owner->GetStyle()->rowHeightExtra : 0;
    // Rows shrink more slowly than the UI scale, by two thirds of the reduction: at scale 1 a
    // plain row is 140 high, at 0.7 the factor is 1 - 0.3 / 1.5 = 0.8 and the row is 112.
    height = (extra + 140) * (1 - (1 - s) / 1.5f);
}

Vesk::RefPtr<Component> FriendAdapter::GetItemView(int32_t index, Component* reuse, Component* parent, bool)
{
    float width = 0, height = 0;
    GetItemSize(index, width, height, parent, false);
    Vesk::RefPtr<FriendItemUI> view(dynamic_cast<FriendItemUI*>(reuse));
    if (!view) view = new FriendItemUI(m_owner, width - 20);
    // The size must be set before Fill, which derives its scale from the row's height; a reused
    // view may still have the height of another kind of row.
    view->SetSize(width - 20, height);
    FriendEntry* entry = index == GetSeparatorIndex() ? nullptr : GetEntryAt(index);
    // The entry is about to be drawn in full, as Fill is called with force, so its pending change
    // is settled.
    if (entry) entry->dirty = false;
    view->Fill(entry, index == m_selection, true, entry ? entry->unread : 0);
    return Vesk::RefPtr<Component>(view.Get());
}

// The selection is translated to a row id before the sort and back to an index after it, so it
// follows the person and not the place: if the selected entry rises from row 2 to row 0, the
// selection becomes 0. The sort is stable, so entries that compare equal don't swap places on a
// refresh.
void FriendAdapter::SortAndNotify()
{
    const int32_t selected = m_selection >= 0 ? GetItemId(m_selection) : -1;
    const FriendEntryLess less{m_owner ? m_owner->GetGameId() : 0};
    std::stable_sort(m_requests.begin(), m_requests.end(), less);
    std::stable_sort(m_friends.begin(), m_friends.end(), less);
    if (m_selection >= 0) m_selection = GetIndexOfId(selected);
    NotifyDataSetChanged();
}

// Rebuild and FillFromSession pass true because the whole list may have changed; changes to a
// single person pass false and flag at most the entry they touched.
void FriendAdapter::Resort(bool markAllDirty)
{
    const int32_t selected = m_selection >= 0 ? GetItemId(m_selection) : -1;
    const FriendEntryLess less{m_owner ? m_owner->GetGameId() : 0};
    std::stable_sort(m_requests.begin(), m_requests.end(), less);
    std::stable_sort(m_friends.begin(), m_friends.end(), less);
    if (markAllDirty) {
        for (FriendEntry& e : m_requests) e.dirty = true;
        for (FriendEntry& e : m_friends) e.dirty = true;
        AssignRowIds();
    }
    if (m_selection >= 0) m_selection = GetIndexOfId(selected);
    NotifyDataSetChanged();
}

void FriendAdapter::AddRequest(UserRelation* relation)
{
    if (!relation) return;
    AssignRowIds();
    if (FriendEntry* held = FindRequest(relation->targetId)) {
        // A repeated request replaces the relation in the entry already held, so a user gets one
        // row and the entry's other data survives.
        held->relation = relation;
        held->dirty = true;
    } else {
        FriendEntry entry;
        entry.relation = relation;
        m_requests.push_back(entry);
    }
    Resort(false);
    // The panel's badge counts unseen requests, so a new one must be reported.
    if (m_owner) m_owner->UpdateBadges();
}

void FriendAdapter::AddFriend(UserRelation* relation)
{
    if (!relation) return;
    AssignRowIds();
    if (FriendEntry* held = FindFriend(relation->targetId)) {
        // Swapping just the relation keeps the conversation, its group id and the unread count
        // attached to this friend.
        held->relation = relation;
        held->dirty = true;
    } else {
        FriendEntry entry;
        entry.relation = relation;
        m_friends.push_back(entry);
    }
    Resort(false);
}

// The request is found by the identity of the relation object, not by user, so an equal copy of
// the relation changes nothing. An accepted request moves over as a copy of its entry unless the
// user is already a friend; a declined one is simply dropped.
void FriendAdapter::OnRequestAnswered(UserRelation* relation, bool accepted)
{
    auto found = std::find_if(m_requests.begin(), m_requests.end(),
                              [&](const FriendEntry& e) { return e.relation.Get() == relation; });
    if (found == m_requests.end()) return;
    AssignRowIds();
    if (accepted && !FindFriend(relation->targetId)) {
        FriendEntry moved = *found;
        moved.dirty = true;
        m_friends.push_back(moved);
    }
    m_requests.erase(std::find_if(m_requests.begin(), m_requests.end(),
                                  [&](const FriendEntry& e) { return e.relation.Get() == relation; }));
    Resort(false);
    if (m_owner) m_owner->UpdateBadges();
}

// Unlike AddFriend this doesn't add an unknown user, though the lists are still sorted and the
// view notified.
void FriendAdapter::UpdateFriend(UserRelation* relation)
{
    if (!relation) return;
    AssignRowIds();
    if (FriendEntry* held = FindFriend(relation->targetId)) {
        held->relation = relation;
        held->dirty = true;
    }
    SortAndNotify();
}

void FriendAdapter::RemoveFriend(UserRelation* relation)
{
    if (!relation) return;
    FriendEntry* held = FindFriend(relation->targetId);
    // This comes before the erase, because held points into m_friends and the entry takes its
    // reference to the chat adapter with it.
    if (m_owner && held && held->chatAdapter && m_owner->IsChatOn(held->chatAdapter.Get())) m_owner->CloseChatWindow(true);
    AssignRowIds();
    // The relation is read for every entry while matching ones are being dropped, so the caller
    // has to keep it alive for the whole call.
    m_friends.erase(std::remove_if(m_friends.begin(), m_friends.end(),
                                   [&](const FriendEntry& e) { return e.GetUserId() == relation->targetId; }),
                    m_friends.end());
    Resort(false);
    if (m_owner) m_owner->UpdateBadges();
}

// The new presence is written into the account object the entry refers to, so other holders of
// that object see it too. Status and game decide the category, hence the sort afterwards.
void FriendAdapter::UpdateFriendStatus(int32_t userId, int32_t status, int32_t gameId, int32_t sessionId)
{
    AssignRowIds();
    FriendEntry* held = FindFriend(userId);
    if (held && held->GetAccount()) {
        Vesk::OnlineAccount* account = held->GetAccount();
        account->onlineStatus = status;
        account->gameId = gameId;
        account->onlineSessionId = sessionId;
        held->dirty = true;
    }
    SortAndNotify();
}

// Merges by user id: known people get the new relation and keep their entry, new ones are
// appended. People missing from the map stay in the lists, so a fresh start needs Clear first.
void FriendAdapter::Rebuild(const std::map<int32_t, std::map<int32_t, Vesk::RefPtr<UserRelation>>>& relations)
{
    for (const auto& [type, users] : relations) {
        if (type != RelationRequestReceived && type != RelationFriend) continue;
        std::vector<FriendEntry>& list = type == RelationFriend ? m_friends : m_requests;
        for (const auto& [user, relation] : users) {
            if (!relation) continue;
            // Copied: clang before 16 cannot capture a structured binding.
            const int32_t id = user;
            auto held = std::find_if(list.begin(), list.end(), [&](const FriendEntry& e) { return e.GetUserId() == id; });
            if (held != list.end()) {
                held->relation = relation;
                held->dirty = true;
            } else {
                FriendEntry entry;
                entry.relation = relation;
                list.push_back(entry);
            }
        }
    }
    Resort(true);
    if (m_owner) m_owner->UpdateBadges();
}

// Badges are not recounted here.
void FriendAdapter::Clear()
{
    m_requests.clear();
    m_friends.clear();
    m_selection = -1;
    NotifyDataSetChanged();
}

// The flag sits on the relation, so it also outlives a row's redraw: a seen relation stops
// blinking and can be highlighted. Badges are recounted only if there are requests, since unseen
// friends don't enter the count.
void FriendAdapter::MarkRequestsSeen()
{
    for (FriendEntry& e : m_requests)
        if (e.relation) e.relation->seen = true;
    for (FriendEntry& e : m_friends)
        if (e.relation) e.relation->seen = true;
    if (!m_requests.empty() && m_owner) m_owner->UpdateBadges();
}

int32_t FriendAdapter::CountUnseenRequests() const
{
    return int32_t(std::count_if(m_requests.begin(), m_requests.end(),
                                 [](const FriendEntry& e) { return e.relation && !e.relation->seen; }));
}

int32_t FriendAdapter::SumFriendsUnread() const
{
    int32_t sum = 0;
    // A negative count is taken as zero so that it can't eat into the others: -1 and 3 sum to 3.
    for (const FriendEntry& e : m_friends) sum += std::max(0, e.unread);
    return sum;
}

FriendEntry* FriendAdapter::FindFriend(int32_t userId)
{
    for (FriendEntry& e : m_friends)
        if (e.GetUserId() == userId) return &e;
    return nullptr;
}

FriendEntry* FriendAdapter::FindRequest(int32_t userId)
{
    for (FriendEntry& e : m_requests)
        if (e.GetUserId() == userId) return &e;
    return nullptr;
}

// Copies the group's id and unread count to the friend holding this very relation object, or
// returns null if there is none. Unread lines change the category, but nothing is sorted or
// notified here, and a later sort makes the returned pointer aim at another entry.
FriendEntry* FriendAdapter::AttachChatGroup(UserRelation* relation, const ChatGroup& group)
{
    auto found = std::find_if(m_friends.begin(), m_friends.end(),
                              [&](const FriendEntry& e) { return e.relation.Get() == relation; });
    if (found == m_friends.end()) return nullptr;
    found->chatGroupId = group.groupId;
    found->unread = group.GetUnreadCount();
    if (group.downloaded) {
        // An existing adapter is emptied and refilled instead of replaced, so a chat window
        // showing it keeps its object, and attaching the same group twice doesn't double the
        // lines.
        if (!found->chatAdapter) found->chatAdapter = new FriendChatAdapter(m_owner);
        found->chatAdapter->Clear();
        found->chatAdapter->AddGroupMessages(group.messages, kChatLinePrivate);
    }
    return &*found;
}

// The players all go into the friends list and the requests stay empty, so no separator appears. A
// null session leaves the list empty. The return value is the number of rows.
int32_t FriendAdapter::FillFromSession(EventSession* session)
{
    m_requests.clear();
    m_friends.clear();
    m_selection = -1;
    if (session) {
        // The session says who plays (persons, and stand-ins for users who left).
        const int32_t gameId = m_owner ? m_owner->GetGameId() : 0;
        for (const PlayerStatusEntry& status : session->CollectPlayerStatus()) {
            FriendEntry entry;
            entry.relation = RelationOfEntry(*status.relation, gameId);
            entry.playerColour = status.colourIndex;
            entry.playerKind = status.kind;
            entry.player = status.player;
            // Fill dims such a row and shows it without an avatar.
            entry.inactive = status.player && status.player->m_inactive != 0;
            m_friends.push_back(entry);
        }
    }
    // Fewer than two rows have no order to establish, so the view is just notified.
    if (GetCount() < 2) NotifyDataSetChanged();
    else Resort(true);
    return GetCount();
}

// --- row ---------------------------------------------------------------------------------------

namespace {

// The avatar's plate colour of a presence.
int32_t AvatarStatusOf(const Vesk::OnlineAccount* account)
{
    // Any presence other than offline or in a session counts as online.
    if (!account || account->onlineStatus == Vesk::kOnlineOffline) return kAvatarOffline;
    return account->onlineStatus == Vesk::kOnlineInSession ? kAvatarBusy : kAvatarOnline;
}

// Rows are reused with either look, so both branches set the kind and the colour anew.
void ShowPicture(Area& area, const Vesk::String& picture, uint32_t colour)
{
    if (!picture.IsEmpty()) {
        BackgroundDesc desc;
        desc.kind = kBackgroundImage;
        desc.image = picture;
        area.SetBackground(desc);
        area.SetAreaColor({255, 255, 255, 255});
    } else {
        area.SetKind(kBackgroundColor);
        area.SetAreaColor(Color4::Unpack(colour));
    }
}

}  // namespace

// Every part hangs on the background, not on the row itself, so a drag can carry the whole content
// by moving that one component. The avatar, the game icon and the answer buttons are made by Fill
// when an entry needs them.
FriendItemUI::FriendItemUI(FriendList* panel, float width) : m_panel(panel)
{
    SetName("friendRow");
    m_background = new Area(kBackgroundColor);
    m_background->SetName("background");
    m_highlight = new Area(kBackgroundColor);
    m_highlight->SetName("highlight");
    m_highlight->SetTapIgnored(true);
    m_name = new UITextArea("", UITextArea::kFitShrinkIfOverflow, nullptr);
    m_name->SetName("name");
    m_status = new UITextArea("", UITextArea::kFitShrinkIfOverflow, nullptr);
    m_status->SetName("status");
    const FriendListStyle* style = panel ? panel->GetStyle() : nullptr;
    m_unread = new NotifCircle(style ? style->badgePicture.CStr() : "");
    m_unread->SetName("unread");
    if (style && !style->highlightPicture.IsEmpty()) ShowPicture(*m_highlight, style->highlightPicture, 0xFFFFFFFF);
    m_background->AddChild(m_highlight.Get());
    m_background->AddChild(m_name.Get());
    m_background->AddChild(m_status.Get());
    m_background->AddChild(m_unread.Get());
    AddChild(m_background.Get());
    for (Component* part : {static_cast<Component*>(m_name.Get()), static_cast<Component*>(m_status.Get())})
        part->SetTapIgnored(true);
    // Rows that may be dragged out take the drags themselves and hand the
    // rest to the list; other rows leave every gesture to the list.
    if (panel && panel->RowsDrag()) {
        SetDragIgnored(false);
        SetTouchIgnored(false);
    }
    SetSize(width, 140);
}

FriendItemUI::~FriendItemUI() = default;

// Brings a new or reused row to the state of the entry; null means the separator. Without a panel
// style nothing happens, and an entry without an account stops after the background is reset.
void FriendItemUI::Fill(FriendEntry* entry, bool selected, bool force, int32_t unread)
{
    FriendList* panel = m_panel;
    const FriendListStyle* style = panel ? panel->GetStyle() : nullptr;
    if (!style) return;
    m_entry = entry;
    const bool refill = force || entry != m_shown;
    m_shown = entry;
    const bool singleLine = !entry || (entry->relation && entry->relation->type == RelationNone);
    // Inner sizes are written for a row 140 high: at a height of 112, k is 0.8 and the badge of 50
    // becomes 40.
    const float k = GetHeight() / 140.0f;
    float textLeft = 40;

    m_background->SetVisible(true);
    m_background->SetAlpha(255);
    m_background->SetSize(GetWidth(), GetHeight() - 8);
    m_background->SetPosition(0, 4);
    if (!entry) {
        Component::SetSize(GetWidth(), 20);
        m_background->SetSize(GetWidth(), 20);
        m_background->SetPosition(0, 0);
        ShowPicture(*m_background, "", style->listColour);
        // The view may have shown a person before, so the parts kept are hidden and those made on
        // demand are removed.
        for (Component* part : {static_cast<Component*>(m_name.Get()), static_cast<Component*>(m_status.Get()),
                                static_cast<Component*>(m_unread.Get()), static_cast<Component*>(m_highlight.Get())})
            part->SetVisible(false);
        for (Vesk::RefPtr<UITextButton>* button : {&m_accept, &m_decline})
            if (*button) (*button)->RemoveFromParent(), button->Reset();
        if (m_avatar) m_avatar->RemoveFromParent(), m_avatar.Reset();
        if (m_icon) m_icon->RemoveFromParent(), m_icon.Reset();
        return;
    }
    Vesk::OnlineAccount* account = entry->GetAccount();
    if (!account) return;
    const float w = m_background->GetWidth(), h = m_background->GetHeight();
    const bool offline = entry->IsOffline();
    const int32_t userId = entry->GetUserId();
    ShowPicture(*m_background, offline ? style->offlineRowPicture : style->onlineRowPicture, style->rowColour);
    m_highlight->SetPosition(0, 0);
    m_highlight->SetSize(w, h);
    m_unread->SetVisible(true);
    m_unread->SetNumber(unread, false);
    m_unread->SetSize(50 * k, 50 * k);
    // The position is that of the corner, so half the size is taken off to centre the badge 30
    // from the right edge: with w 600 and k 1 it sits at x 545.
    m_unread->SetPosition(w - 30 - 50 * k * 0.5f, 80 * k - 50 * k * 0.5f);
    if (entry->relation && !entry->relation->seen) Blink();

    if (refill) {
        if (style->highlightPicture.IsEmpty()) m_highlight->SetAreaColor(Color4::Unpack(style->highlightColour));
        m_highlight->SetAlpha(0);
        SetHighlighted(selected);
        if (m_avatar) m_avatar->RemoveFromParent(), m_avatar.Reset();
        if (m_icon) m_icon->RemoveFromParent(), m_icon.Reset();
        const bool gameChatTab = panel->IsGameChatTabSelected();
        // Offline friends get no picture and their text starts at 40; in the game chat tab and for
        // people without a relation the presence doesn't matter.
        const bool withPicture = gameChatTab || (entry->relation && entry->relation->type == RelationNone) || !offline;
        if (withPicture && entry->inactive) {
            m_background->SetAlpha(192);
            // An inactive player has no avatar, yet the text is indented by half of one: size 140
            // at k 1 and avatarX 100 give 170.
            textLeft = style->avatarSize * k * 0.5f + style->avatarX;
        } else if (withPicture && (gameChatTab || account->gameId == panel->GetGameId())) {
            // The avatar is used for players of this game, whose look the panel's factories know
            // how to make; friends in another game get that game's icon in the next branch.
            m_avatar = gameChatTab ? panel->CreateSenderAvatar(userId, nullptr)
                                   : panel->CreateUserAvatar(account, nullptr, false);
            if (m_avatar) {
                m_avatar->SetTapIgnored(true);
                if (auto* avatar = dynamic_cast<Avatar*>(m_avatar.Get())) {
                    avatar->Disable();
                    avatar->SetStatus(AvatarStatusOf(account));
                }
                m_avatar->SetVisible(true);
                const float side = style->avatarSize * k;
                // The avatar is fitted by height, so one 200 high is scaled by 0.7 to reach 140.
                // Without a height the scale stays 1, which avoids a division by zero.
                const float scale = m_avatar->GetHeight() > 0 ? side / m_avatar->GetHeight() : 1;
                m_avatar->SetScale(scale, scale);
                m_avatar->SetPosition(style->avatarX, h * 0.5f + style->avatarY - side * 0.5f);
                m_background->AddChild(m_avatar.Get());
                textLeft = style->avatarX + m_avatar->GetWidth() * scale;
            }
        } else if (withPicture) {
            m_icon = MakeGameIcon(account->gameId);
            m_icon->SetTapIgnored(true);
            // With a full row of 140 the background is 132 high, so the icon's side is 77 and its
            // scale 0.77.
            const float side = h - 55 * k;
            m_icon->SetScale(side / 100, side / 100);
            m_icon->SetPosition(style->avatarX, (h - 55 * k) * 0.5f + style->avatarY + 10 + style->iconY - side * 0.5f);
            m_background->AddChild(m_icon.Get());
            textLeft = style->avatarX + side;
        }
    }

    // Name and status: plain text, never mark-up.
    uint32_t nameColour = offline ? panel->GetTextColour(userId) : panel->GetNameColour(userId);
    const uint32_t statusColour = offline ? style->offlineStatusColour : style->onlineStatusColour;
    // The game chat colour wins over everything; otherwise selection overrides the colour chosen
    // by presence.
    if (panel->IsGameChatTabSelected()) nameColour = panel->GetChatTextColour(userId);
    else if (selected) nameColour = panel->GetNameColourFor(userId, !offline);
    const bool request = entry->relation && entry->relation->type == RelationRequestReceived;
    m_name->SetVisible(true);
    m_name->SetFont(style->nameFont.IsEmpty() ? nullptr : style->nameFont.CStr());
    m_name->SetRawText(true);
    m_name->SetTextColor(nameColour);
    // A request leaves 160 for its two buttons: with w 600 and text at 40 the name gets 380
    // instead of 540. The floor of 10 keeps a narrow row from giving a negative width.
    m_name->SetSize(std::max(10.0f, w - textLeft - 20 - (request ? 160 : 0)), 52 * k);
    m_name->SetPosition(textLeft + 16, singleLine ? (h - 52 * k) * 0.5f : style->nameOffsetY * k * 0.5f);
    if (BMLabel* label = m_name->GetLabel()) {
        label->SetFontSizeByDigitHeight(38);
        label->SetHAlign(BMLabel::kAlignLeft);
    }
    m_name->SetText(EllipsizeText(account->login, 14, "...").CStr());
    if (singleLine) {
        m_status->SetVisible(false);
    } else {
        m_status->SetVisible(true);
        m_status->SetFont(style->statusFont.IsEmpty() ? nullptr : style->statusFont.CStr());
        m_status->SetRawText(true);
        m_status->SetTextColor(statusColour);
        m_status->SetSize(std::max(10.0f, w - textLeft - 32 - (request ? 160 : 0)), 35 * k);
        // The status hangs below the name, so the name must be placed first: with an offset of 24
        // and k 1 it starts at 12 + 52 + 6 = 70.
        m_status->SetPosition(textLeft + 16, m_name->GetY() + m_name->GetHeight() + 6 * k);
        if (BMLabel* label = m_status->GetLabel()) {
            label->SetFontSizeByDigitHeight(26);
            label->SetHAlign(BMLabel::kAlignLeft);
        }
        m_status->SetText(panel->DescribeUserStatus(*entry).CStr());
    }

    if (request) {
        // The current button is handed to the factory, which may return it again; the parent check
        // below keeps such a button from being added twice.
        m_accept = panel->CreateAcceptButton(m_accept.Get());
        m_decline = panel->CreateDeclineButton(m_decline.Get());
        for (UITextButton* button : {m_accept.Get(), m_decline.Get()}) {
            button->AddListener(kUIButtonEvent, this);
            button->Enable();
            button->SetVisible(true);
            if (button->GetParent() != m_background.Get()) m_background->AddChild(button);
        }
        m_accept->SetName("accept");
        m_decline->SetName("decline");
        // Placed from the right edge: with both buttons 60 wide and w 600, decline stands at 510
        // and accept at 440, leaving a gap of 10.
        m_decline->SetPosition(w - m_decline->GetWidth() * 1.5f, 35 * k);
        m_accept->SetPosition(w - m_decline->GetWidth() * 1.5f - m_accept->GetWidth() - 10, 35 * k);
        // This must follow the general status text set above, which it replaces.
        m_status->SetText(style->Text("wants_to_be_friend", "wants to be your friend").CStr());
        m_unread->SetVisible(false);
    } else {
        // A reused row may still carry the buttons of a request.
        for (Vesk::RefPtr<UITextButton>* button : {&m_accept, &m_decline})
            if (*button) (*button)->RemoveFromParent(), button->Reset();
    }
}

void FriendItemUI::SetHighlighted(bool on)
{
    if (!m_entry || !m_entry->relation || !m_entry->relation->seen) return;
    m_highlight->SetVisible(true);
    m_highlight->StopAnimations();
    m_highlight->ApplyChanges();
    m_highlight->SetAlpha(on ? 255 : 0);
    m_highlight->AnimateChanges(0.15f, 0, false);
}

void FriendItemUI::Blink()
{
    m_highlight->SetVisible(true);
    m_highlight->StopAnimations();
    m_highlight->ApplyChanges();
    // Just a hidden highlight is lit; one already showing keeps its alpha.
    if (m_highlight->GetColor().a == 0) m_highlight->SetAlpha(255);
    m_highlight->AnimateChanges(0.6f, 0, false);
}

bool FriendItemUI::HandleGesture(Vesk::GestureEvent* event) { return OnUIEvent(this, event); }

// Decides between the answer buttons, a drag of this row and the list. Type names are compared by
// address, so an event has to return the shared constant itself and not an equal string.
bool FriendItemUI::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    if (type == kUIButtonEvent && (sender == m_accept.Get() || sender == m_decline.Get())) {
        UserRelations* relations = m_panel ? m_panel->GetRelations() : nullptr;
        const int32_t user = m_entry ? m_entry->GetUserId() : -1;
        // Without relations or a valid user id nothing is sent, but the button press still counts
        // as handled.
        if (relations && user > 0) {
            if (sender == m_accept.Get()) relations->AcceptFriendRequest(user);
            else relations->DeclineFriendRequest(user);
        }
        return true;
    }
    UIScrollList* list = m_panel ? m_panel->GetList() : nullptr;
    const auto toList = [&]() { return list ? list->OnUIEvent(list, event) : false; };
    if (type == Vesk::kDragStartGestureEvent) {
        auto* drag = static_cast<Vesk::DragGestureEvent*>(event);
        // Just friends can be dragged out, and not while a chat is open. The decision is made once
        // here and holds for the whole gesture unless a vertical move revokes it.
        m_dragAllowed = m_panel && m_panel->RowsDrag() && m_entry && m_entry->relation &&
                        m_entry->relation->type == RelationFriend && !m_panel->IsChatOpen();
        m_startX = drag->x;
        m_startY = drag->y;
        // The list hears the start too, so that it can scroll if the gesture turns out not to be a
        // drag of the row.
        toList();
        return true;
    }
    if (type == Vesk::kDragMoveGestureEvent) {
        auto* drag = static_cast<Vesk::DragGestureEvent*>(event);
        if (!m_dragAllowed) return toList();
        // Once the row is loose, its background follows the finger and the panel receives a kind 0
        // report for each step; the list no longer sees the moves.
        if (!m_notDragging) {
            m_background->SetPosition(m_background->GetX() + drag->dx, m_background->GetY() + drag->dy);
            m_background->ApplyChanges();
            m_panel->SetDraggedRow(this);
            m_dragEvent->kind = 0;
            m_dragEvent->row = this;
            m_panel->OnUIEvent(this, m_dragEvent.Get());
            return true;
        }
        // A sideways move beyond the threshold pulls the row out. It is tested before the vertical
        // one, so a diagonal step that passes both becomes a drag. The background moves to the
        // panel area to be able to leave the row, and EndDrag brings it back.
        if (std::abs(drag->x - m_startX) > m_threshold) {
            m_notDragging = false;
            m_background->Reparent(m_panel->GetPanelArea(), true);
            m_background->SetAlpha(192);
            m_background->ApplyChanges();
            return true;
        }
        // The gesture is a scroll, so later sideways moves can't pull the row out any more.
        if (std::abs(drag->y - m_startY) > m_threshold) m_dragAllowed = false;
        return toList();
    }
    if (type == Vesk::kDragEndGestureEvent) {
        m_dragAllowed = false;
        if (!m_notDragging) {
            EndDrag();
            return true;
        }
        return toList();
    }
    // While the row is loose, touches are swallowed so the list doesn't act on them.
    if (event->GetFamily() == Vesk::kTouchGestureEvent && !m_notDragging) return true;
    return toList();
}

void FriendItemUI::EndDrag()
{
    m_notDragging = true;
    if (m_panel && m_panel->RowsDrag()) {
        m_dragEvent->kind = 1;
        m_dragEvent->row = this;
        // The kind 1 report goes out while the background is still where it was dropped and the
        // panel still knows the dragged row; both are reset afterwards.
        m_panel->OnUIEvent(this, m_dragEvent.Get());
        m_panel->SetDraggedRow(nullptr);
    }
    m_background->Reparent(this, false);
    m_background->SetPosition(0, 4);
    // The forced fill restores size, texts and picture after the drag; the lines below then let
    // the row grow back into place from almost nothing.
    Fill(m_entry, false, true, m_entry ? m_entry->unread : 0);
    m_background->SetScale(0.0001f, 0.0001f);
    m_background->SetAlpha(192);
    m_background->ApplyChanges();
    m_background->SetScale(1, 1);
    m_background->SetAlpha(255);
    m_background->AnimateChanges(0.4f, 0, false);
    SetHighlighted(false);
}

// --- list ---------------------------------------------------------------------------------------

FriendScrollList::FriendScrollList(FriendAdapter* adapter) : UIScrollList(kEdgeNone, true, false)
{
    SetName("friendsList");
    SetAdapter(adapter);
}

// Reaches just the rows that have a view now; others get their highlight from the adapter's
// selection when they are filled. An index without a view clears the highlight of the seen rows.
void FriendScrollList::OnItemHighlighted(int32_t index)
{
    for (const auto& [i, view] : GetActiveViews())
        if (auto* row = dynamic_cast<FriendItemUI*>(view.Get())) row->SetHighlighted(i == index);
}

}  // namespace Duv
