/*
 * Turns the mapping the lobby receives for one session into users, slots, reservations and
 * invites, and keeps these in step while people join, leave or change slots. Parse fills the lists
 * once from the constructor; after that AddUser, RemoveUser and MoveUserToSlot edit them and
 * finish in UpdateSlots, which tops up the slot list and sorts it. Name, settings and state live
 * in the m_data mapping, the rest in plain members. The functions at the end translate the choices
 * of the create-session dialog into slot types and write them into a session's settings.
 */
#include "framework/lobby/MultiplayerSession.h"

#include <algorithm>

#include "platform/s3eTimer.h"

namespace Duv {

namespace {

using Vesk::Config;
using Vesk::RefPtr;

// A slot's settings sent as text are a few values.
constexpr size_t kSlotSettingNodes = 1024;

// Slot order: numbered slots first by number; then occupied slots by join
// time; then free slots by type code.
bool SlotBefore(const LobbySlot& a, const LobbySlot& b)
{
    // A negative number means the slot has no fixed place. An occupied slot without a number sorts
    // before a free one, so with numbers 1, -1 (occupied), 0, -1 (free) the order becomes 0, 1,
    // occupied, free.
    const bool an = a.number >= 0;
    const bool bn = b.number >= 0;
    if (an && bn) return a.number < b.number;
    if (an != bn) return an;
    if (a.user && b.user) return a.user->joinTime < b.user->joinTime;
    if (!a.user && !b.user) return a.type < b.type;
    return bool(a.user);
}

// The timer counts milliseconds, while the session's time fields are in seconds; the division
// drops the fraction, so 1999 ms gives 1.
int64_t NowSeconds() { return int64_t(s3eTimerGetUTC()) / 1000; }

}  // namespace

// Starts with an empty settings mapping, so that GetSettings returns something to write into from
// the start.
MultiplayerSession::MultiplayerSession() : m_data(new Vesk::ConfigMapping)
{
    updateTime = creationTime = finishTime = NowSeconds();
    m_data->Set("settings", new Vesk::ConfigMapping);
    localCreationMs = int64_t(s3eTimerGetUTC());
}

// The three times are set to now before Parse runs, because Parse uses their current values as
// fallbacks for missing keys. Data that is null or no mapping leaves the session with id -1 and no
// parsed content.
MultiplayerSession::MultiplayerSession(const Config* data, int32_t kind, LobbyUsersDirectory* directory)
    : sessionId(-1), listKind(kind), m_data(new Vesk::ConfigMapping)
{
    updateTime = creationTime = finishTime = NowSeconds();
    if (data && data->IsMapping()) Parse(data, directory);
    localCreationMs = int64_t(s3eTimerGetUTC());
}

MultiplayerSession::~MultiplayerSession() = default;

// The order matters: the player count sizes the slot list, users must exist before slots can refer
// to them, and reservations must be placed before the required slots are marked.
void MultiplayerSession::Parse(const Config* data, LobbyUsersDirectory* directory)
{
    sessionId = data->GetInt("sessionID", 0);
    ownerId = data->GetInt("ownerID", 0);
    maxPlayers = data->GetInt("maxPlayers", 0);
    SetState(data->GetInt("state", 0));
    if (data->Has("sessionName"))
        SetName(data->GetString("sessionName", ""));
    else if (data->Has("name"))
        SetName(data->GetString("name", ""));

    // Two players are the minimum; user_3 and user_4 each add one when their text is "required".
    // With user_3 required and user_4 optional the result is 3.
    requiredToStart = 2;
    if (data->Has("settings")) {
        SetSettings(data->GetRef("settings").Get());
        const Config* settings = data->Get("settings");
        if (settings->GetString("user_3", "") == Vesk::String("required")) ++requiredToStart;
        if (settings->GetString("user_4", "") == Vesk::String("required")) ++requiredToStart;
        if (maxPlayers == 0) maxPlayers = settings->GetInt("maxPlayers", 4);
    }
    // A session that names no player count is one of the default four.
    if (maxPlayers <= 0) maxPlayers = 4;
    // The count comes from the session itself, then from its settings, then from the default of
    // four. The cap bounds the slot list created below, whatever number was received.
    maxPlayers = std::min(maxPlayers, kMaxSessionSeats);

    statusText = data->GetString("status_text", "");
    updateTime = data->GetInt64("updated_at", updateTime);
    creationTime = data->GetInt64("created_at", creationTime);
    finishTime = data->GetInt64("finished_at", finishTime);
    live = data->GetBool("is_live", live);
    if (data->Has("time_for_decision")) {
        decisionTime = data->GetInt64("time_for_decision", 0);
        decisionTimeSet = true;
    }
    autoStart = data->GetBool("auto_start", autoStart);

    if (data->HasSequence("users")) {
        for (const Config* element : data->GetItemsOf("users")) {
            if (!element) continue;
            const int32_t id = element->GetInt("userID", 0);
            RefPtr<LobbyOnlineAccount> user = FindUser(id);
            // An id already listed keeps its account object, and only the flags below are read
            // from the repeated element.
            if (!user) {
                user = RefPtr<LobbyOnlineAccount>(new LobbyOnlineAccount(element, directory));
                if (!HasUser(user->GetUserId()) || !user->account) users.push_back(user);
            }
            if (element->GetBool("on_turn", false)) onTurn.insert(id);
            if (element->GetBool("is_ai", false)) aiUsers.insert(id);
            if (element->GetBool("left_game", false)) leftGame.insert(id);
        }
    }

    for (int32_t k = 0; k < maxPlayers; ++k) slots.push_back(LobbySlot());

    if (data->Has("slots")) {
        hasSlotList = true;
        const Config* list = data->Get("slots");
        const int32_t count = list->IsSequence() ? list->GetSize() : 0;
        // A list longer than maxPlayers is skipped as a whole, since only maxPlayers slots were
        // created and slots[k] would run past them.
        if (count <= maxPlayers) {
            for (int32_t k = 0; k < count; ++k) {
                const Config* element = list->GetItem(k);
                LobbySlot& slot = slots[size_t(k)];
                slot.number = k;
                if (!element) continue;
                slot.name = element->GetString("name", "");
                // Settings may come as a mapping, which is shared, or as text, which is parsed
                // here with a limit on its nodes.
                if (RefPtr<Config> settings = element->GetRef("settings")) {
                    slot.settings = settings->IsScalar() ? Vesk::ParseBoundedYaml(settings->AsString(), kSlotSettingNodes)
                                                         : settings;
                }
                if (element->Has("user_id")) {
                    if (RefPtr<LobbyOnlineAccount> user = FindUser(element->GetInt("user_id", 0))) {
                        slot.user = user;
                        user->hasSlot = true;
                    }
                }
            }
        }
        // Users whom the slot list did not seat get a slot of their own behind the others, so that
        // everyone in the session appears in a slot.
        for (const auto& user : users) {
            if (user->hasSlot) continue;
            LobbySlot slot;
            slot.user = user;
            slot.type = kSlotReserved;
            slots.push_back(slot);
        }
    } else {
        // Without a slot list the seats go by join time, on a copy so that the users list keeps
        // its order. With five users and four slots the last to join gets none.
        std::vector<RefPtr<LobbyOnlineAccount>> byJoin = users;
        std::stable_sort(byJoin.begin(), byJoin.end(),
                         [](const auto& a, const auto& b) { return a->joinTime < b->joinTime; });
        for (size_t k = 0; k < byJoin.size() && k < slots.size(); ++k) slots[k].user = byJoin[k];
    }

    if (const Config* reserved = data->GetRef("reservations").Get(); reserved && reserved->IsMapping()) {
        for (const auto& [key, value] : reserved->GetMap()) {
            LobbyReservation reservation;
            if (!value) continue;
            if (value->IsScalar()) {
                reservation.login = value->AsString();
            } else {
                reservation.login = value->GetString("login", "");
                reservation.slotId = value->GetInt("slotID", -1);
            }
            reservations[key.ToInt()] = reservation;
            // A reservation without a slot takes the first slot that either seats a user with that
            // login or is free, unnamed and not yet reserved. If there is none, a reserved slot is
            // added at the end, even beyond maxPlayers.
            if (reservation.slotId == -1) {
                auto taker = std::find_if(slots.begin(), slots.end(), [&](const LobbySlot& slot) {
                    if (slot.user) return slot.user->GetLogin() == reservation.login;
                    return slot.reservedLogin.Length() == 0 && slot.name.Length() == 0;
                });
                if (taker != slots.end()) {
                    taker->reservedLogin = reservation.login;
                    taker->type = kSlotReserved;
                } else {
                    LobbySlot slot;
                    slot.reservedLogin = reservation.login;
                    slot.type = kSlotReserved;
                    slots.push_back(slot);
                }
            } else if (size_t(reservation.slotId) < slots.size()) {
                slots[size_t(reservation.slotId)].reservedLogin = reservation.login;
                slots[size_t(reservation.slotId)].type = kSlotReserved;
            }
        }
    }

    // Reserved slots neither become required nor count here. With required_players 2 and slot 0
    // reserved, slots 1 and 2 become required and slot 3 keeps its type.
    RefPtr<Config> settings = GetSettings();
    const int32_t required = settings ? settings->GetInt("required_players", 2) : 2;
    int32_t made = 0;
    for (int32_t k = 0; k < maxPlayers && size_t(k) < slots.size(); ++k) {
        LobbySlot& slot = slots[size_t(k)];
        if (slot.type == kSlotReserved) continue;
        if (made >= required) break;
        slot.type = kSlotRequired;
        ++made;
    }

    // An invites key that holds no sequence empties the list; a missing key leaves it as it was.
    if (data->Has("invites")) {
        invites.clear();
        if (const Config* list = data->Get("invites"); list->IsSequence()) {
            for (const Config* element : list->GetItems()) {
                if (!element) continue;
                invites.push_back({element->GetInt("user_id", 0), element->GetString("login", "")});
            }
        }
    }
    lowestRank = data->GetInt("rank_low", 0);
    highestRank = data->GetInt("rank_high", 0);
    lowestReputation = data->GetInt("rep_low", 0);
    highestReputation = data->GetInt("rep_high", 0);
}

Vesk::String MultiplayerSession::GetName() const { return m_data->GetString("name", "NoName"); }

void MultiplayerSession::SetName(const Vesk::String& name) { m_data->Set("name", new Vesk::ConfigScalar(name)); }

// Null when the settings were removed or are not a mapping, so callers need a fallback; the slot
// code then assumes two required players.
RefPtr<Config> MultiplayerSession::GetSettings() const
{
    RefPtr<Config> settings = m_data->GetRef("settings");
    return settings && settings->IsMapping() ? settings : nullptr;
}

void MultiplayerSession::SetSettings(Config* settings)
{
    if (settings)
        m_data->Set("settings", settings);
    else
        m_data->Remove("settings");
}

int32_t MultiplayerSession::GetState() const { return m_data->GetInt("state", 0); }

// Entering the no-decision state invalidates the decision time by its flag alone; the stored time
// stays. Parse calls this before reading time_for_decision, so a time in the data sets the flag
// again.
void MultiplayerSession::SetState(int32_t state)
{
    m_data->Set("state", new Vesk::ConfigScalar(int(state)));
    if (state == kSessionNoDecision) decisionTimeSet = false;
}

RefPtr<LobbyOnlineAccount> MultiplayerSession::FindUser(int32_t userId) const
{
    for (const auto& user : users)
        if (user->GetUserId() == userId) return user;
    return nullptr;
}

// Replaces an earlier reservation of the same user. Only the map changes: CanJoin sees the entry
// at once, but no slot is marked for it.
void MultiplayerSession::AddReservation(int32_t userId, const Vesk::String& login, int32_t slotId)
{
    reservations[userId] = LobbyReservation{login, slotId};
}

void MultiplayerSession::SetAutoStart(bool on)
{
    autoStart = on;
    if (RefPtr<Config> settings = GetSettings()) settings->Set("autostart", new Vesk::ConfigScalar(on));
}

int32_t MultiplayerSession::GetUnreadChatCount() const
{
    return m_chatGroup ? std::max(0, m_chatGroup->GetUnreadCount()) : 0;
}

void MultiplayerSession::AppendUpdate(Vesk::NetMessage* message)
{
    // Received messages are not changed after dispatch, so the history
    // shares them.
    if (message) m_history.push_back(RefPtr<Vesk::NetMessage>(message));
}

// A reservation lets its holder in as long as a seat is physically free. Anyone else must also
// leave room for all reservations: the sum counts those, the unreserved guests and one for the
// owner. With four seats, an owner and one guest, one reservation gives 1 + 1 + 1 = 3 and admits
// another player, while two give 4 and refuse.
bool MultiplayerSession::CanJoin(int32_t userId) const
{
    if (HasUser(userId)) return false;
    if (int32_t(users.size()) >= maxPlayers) return false;
    if (HasReservation(userId)) return true;
    int32_t others = 0;
    for (const auto& user : users) {
        const int32_t id = user->GetUserId();
        if (id != ownerId && !HasReservation(id)) ++others;
    }
    return int32_t(reservations.size()) + others + 1 < maxPlayers;
}

// The pointer leads into the slots vector, so it must not be kept across AddUser, RemoveUser,
// MoveUserToSlot or SetSlots, which may move or erase the elements. Null when the user has no
// slot.
LobbySlot* MultiplayerSession::FindSlotOf(int32_t userId)
{
    for (LobbySlot& slot : slots)
        if (slot.user && slot.user->GetUserId() == userId) return &slot;
    return nullptr;
}

// A slotId of -1 asks for a place without a number. A user already present is ignored, so a
// repeated join event changes nothing.
void MultiplayerSession::AddUser(LobbyOnlineAccount* user, int32_t slotId)
{
    if (!user || HasUser(user->GetUserId())) return;
    users.push_back(RefPtr<LobbyOnlineAccount>(user));
    user->hasSlot = slotId >= 0;
    const Vesk::String login = user->GetLogin();
    // The number must match exactly, and a slot held for another login is passed over. Only a
    // request for -1 may add a slot when none fits.
    auto taker = std::find_if(slots.begin(), slots.end(), [&](const LobbySlot& slot) {
        return slot.IsFree() && slot.number == slotId &&
               (slot.reservedLogin.Length() == 0 || slot.reservedLogin == login);
    });
    if (taker != slots.end()) {
        taker->user = RefPtr<LobbyOnlineAccount>(user);
    } else if (slotId == -1 && !slots.empty()) {
        LobbySlot slot;
        slot.user = RefPtr<LobbyOnlineAccount>(user);
        slot.type = kSlotReserved;
        slots.push_back(slot);
    }
    // The user is seated now, so a free unnumbered slot still held for the same login would show
    // the seat twice.
    slots.erase(std::remove_if(slots.begin(), slots.end(),
                               [&](const LobbySlot& slot) {
                                   return slot.IsFree() && slot.number == -1 && slot.reservedLogin.Length() > 0 &&
                                          slot.reservedLogin == login;
                               }),
                slots.end());
    UpdateSlots();
}

// The reservation itself stays in the map, so a user who had one can come back under the reserved
// rule of CanJoin.
void MultiplayerSession::RemoveUser(int32_t userId)
{
    auto found = std::find_if(users.begin(), users.end(), [&](const auto& u) { return u->GetUserId() == userId; });
    if (found != users.end()) users.erase(found);
    bool restore = true;
    for (size_t i = 0; i < slots.size(); ++i) {
        LobbySlot& slot = slots[i];
        if (!slot.user || slot.user->GetUserId() != userId) continue;
        slot.user = nullptr;
        // A slot held for a login stays as the placeholder, so none has to be restored below.
        // Otherwise an unnumbered slot disappears with its user, while a numbered one stays empty.
        // After the erase the slot reference is dead, hence the immediate break.
        if (slot.reservedLogin.Length() > 0)
            restore = false;
        else if (slot.number == -1)
            slots.erase(slots.begin() + ptrdiff_t(i));
        break;
    }
    auto reservation = reservations.find(userId);
    // Puts back a placeholder for a reservation not tied to a slot, when the vacated slot did not
    // carry it.
    if (restore && reservation != reservations.end() && reservation->second.slotId == -1) {
        LobbySlot slot;
        slot.reservedLogin = reservation->second.login;
        slot.type = kSlotReserved;
        slots.push_back(slot);
    }
    UpdateSlots();
}

// The old slot is vacated before the target is searched, so the user's own slot counts as free
// too. Moving from one unnumbered place to another returns early and keeps the order.
void MultiplayerSession::MoveUserToSlot(int32_t userId, int32_t slotId)
{
    RefPtr<LobbyOnlineAccount> user = FindUser(userId);
    for (size_t i = 0; i < slots.size(); ++i) {
        LobbySlot& slot = slots[i];
        if (!slot.user || slot.user->GetUserId() != userId) continue;
        if (slotId == -1 && slot.number == -1) return;
        slot.user = nullptr;
        if (slot.number == -1) slots.erase(slots.begin() + ptrdiff_t(i));
        break;
    }
    if (!user) {
        UpdateSlots();
        return;
    }
    auto reservation = reservations.find(userId);
    const bool reserved = reservation != reservations.end();
    const Vesk::String reservedLogin = reserved ? reservation->second.login : Vesk::String();
    auto taker = std::find_if(slots.begin(), slots.end(), [&](const LobbySlot& slot) {
        if (slot.number != slotId || !slot.IsFree()) return false;
        if (slot.reservedLogin.Length() > 0 && !(slot.reservedLogin == reservedLogin)) return false;
        // A user whose reservation names a slot may take only that number: with slotID 2, a move
        // to slot 1 finds no taker.
        return !reserved || reservation->second.slotId == -1 || slot.number == reservation->second.slotId;
    });
    if (taker != slots.end()) {
        taker->user = user;
    } else if (slotId == -1) {
        LobbySlot slot;
        slot.user = user;
        slot.type = kSlotReserved;
        slots.push_back(slot);
    }
    UpdateSlots();
}

// Given data replaces the slots completely, numbered by position and all required, without
// UpdateSlots. Users must be known beforehand, since ids are looked up among them. With null the
// existing slots stay and are filled by join time.
void MultiplayerSession::SetSlots(const Config* slotData)
{
    if (slotData) {
        slots.clear();
        hasSlotList = true;
        const int32_t count = slotData->IsSequence() ? slotData->GetSize() : 0;
        for (int32_t k = 0; k < count; ++k) {
            const Config* element = slotData->GetItem(k);
            LobbySlot slot;
            slot.type = kSlotRequired;
            slot.number = k;
            if (element) {
                slot.name = element->GetString("name", "");
                // The whole element serves as the slot's settings and is shared, not copied; the
                // cast is needed because the list hands out const pointers.
                slot.settings = RefPtr<Config>(const_cast<Config*>(element));
                if (RefPtr<LobbyOnlineAccount> user = FindUser(element->GetInt("user_id", 0))) {
                    slot.user = user;
                    user->hasSlot = true;
                }
            }
            slots.push_back(slot);
        }
        return;
    }
    std::vector<RefPtr<LobbyOnlineAccount>> byJoin = users;
    std::stable_sort(byJoin.begin(), byJoin.end(), [](const auto& a, const auto& b) { return a->joinTime < b->joinTime; });
    for (size_t k = 0; k < byJoin.size() && k < slots.size(); ++k) slots[k].user = byJoin[k];
}

// Ensures at least maxPlayers slots, and never turns a required slot back into an optional one.
void MultiplayerSession::UpdateSlots()
{
    RefPtr<Config> settings = GetSettings();
    const int32_t required = settings ? settings->GetInt("required_players", 2) : 2;
    int32_t counted = 0;
    for (int32_t k = 0; k < maxPlayers; ++k) {
        if (size_t(k) < slots.size()) {
            if (slots[size_t(k)].type == kSlotRequired) ++counted;
        } else {
            slots.push_back(LobbySlot());
        }
    }
    // Runs only while too few users are present. With two required, one user and free slots
    // reserved, optional, optional, the reserved one counts as the first and the next optional one
    // becomes required; the last stays optional.
    if (int32_t(users.size()) < required && counted < required) {
        for (LobbySlot& slot : slots) {
            if (counted >= required) break;
            if (!slot.IsFree()) continue;
            if (slot.type == kSlotOptional) {
                slot.type = kSlotRequired;
                ++counted;
            } else if (slot.type == kSlotReserved) {
                ++counted;
            }
        }
    }
    SortSlots();
}

// Stable, so slots that compare equal, such as free ones of one type, keep their places between
// updates.
void MultiplayerSession::SortSlots() { std::stable_sort(slots.begin(), slots.end(), SlotBefore); }

// --- create-session choices -----------------------------------------------------------

int32_t CreateSessionSlotType(int32_t slot, int32_t itemIndex)
{
    // The first slot offers no choice, the second only required or reserved, and later ones all
    // four types. Unknown item indices fall back to required.
    if (slot <= 0) return kSlotRequired;
    if (slot == 1) return itemIndex <= 0 ? kSlotRequired : kSlotReserved;
    switch (itemIndex) {
    case 1: return kSlotOptional;
    case 2: return kSlotReserved;
    case 3: return kSlotClosed;
    default: return kSlotRequired;
    }
}

// The inverse of CreateSessionSlotType: in slot 2, reserved gives item 2 and item 2 gives reserved
// again. The second slot has two items, so every type but required shows as item 1.
int32_t CreateSessionItemIndex(int32_t slot, int32_t type)
{
    if (slot <= 0) return 0;
    if (slot == 1) return type == kSlotRequired ? 0 : 1;
    switch (type) {
    case kSlotReserved: return 2;
    case kSlotOptional: return 1;
    case kSlotClosed: return 3;
    default: return 0;
    }
}

// These words are stored in the user_N settings, and Parse compares against "required", so both
// must change together. Closed has no word.
const char* SlotTypeKey(int32_t type)
{
    switch (type) {
    case kSlotRequired: return "required";
    case kSlotReserved: return "reserved";
    case kSlotOptional: return "optional";
    default: return "";
    }
}

// Closed slots are left out and the rest numbered without gaps from 1. Required, required, closed,
// optional gives user_1 and user_2 required, user_3 optional, maxPlayers 3 and required_players 2.
void ApplySlotTypesToSession(MultiplayerSession* session, const std::vector<int32_t>& slotTypes)
{
    if (!session) return;
    RefPtr<Config> settings = session->GetSettings();
    if (!settings) settings = RefPtr<Config>(new Vesk::ConfigMapping);
    int32_t count = 0;
    int32_t required = 0;
    for (int32_t type : slotTypes) {
        if (type == kSlotClosed) continue;
        ++count;
        settings->Set(Vesk::String::Format("user_%d", count).CStr(), new Vesk::ConfigScalar(SlotTypeKey(type)));
        if (type == kSlotRequired) ++required;
    }
    // Two is the lower limit, as in Parse, even if only the first slot was chosen as required.
    settings->Set("required_players", new Vesk::ConfigScalar(int(std::max(required, 2))));
    settings->Set("maxPlayers", new Vesk::ConfigScalar(int(count)));
    session->SetSettings(settings.Get());
    session->maxPlayers = count;
}

}  // namespace Duv
