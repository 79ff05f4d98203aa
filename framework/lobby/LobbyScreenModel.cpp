/*
 * Translates slot types between codes and text keys, answers questions about a session's users and
 * reservations, and passes lobby news to listeners. The notify methods all go through
 * ForEachListener, which allows the listener list to change while a notice is being handled.
 * Listeners are held as plain pointers, so they must unregister before they are destroyed.
 */
#include "framework/lobby/LobbyScreenModel.h"

#include <algorithm>
#include <cstring>

#include "engine/app/text/TextMarkup.h"

namespace Duv {

namespace {

// The position is the slot type code, so the order must match the codes and the last entry must be
// kSlotAiHard.
constexpr const char* kSlotKeys[] = {"required", "reserved", "optional", "closed", "ai_easy", "ai_medium", "ai_hard"};

}  // namespace

const char* SlotTypeKey(int32_t code)
{
    if (code < 0 || code > kSlotAiHard) return "optional";
    return kSlotKeys[code];
}

int32_t SlotTypeFromKey(const char* key)
{
    // A null key skips the loop and, like an unknown one, ends as optional.
    for (int32_t i = 0; key && i <= kSlotAiHard; ++i)
        if (std::strcmp(key, kSlotKeys[i]) == 0) return i;
    return kSlotOptional;
}

LobbySessionRecord::LobbySessionRecord() : settings(new Vesk::ConfigMapping) {}
LobbySessionRecord::~LobbySessionRecord() = default;

bool LobbySessionRecord::HasUser(int32_t userId) const
{
    return std::find(userIds.begin(), userIds.end(), userId) != userIds.end();
}

bool LobbySessionRecord::HasReservation(int32_t userId) const
{
    for (const LobbyReservation& r : reservations)
        if (r.userId == userId) return true;
    return false;
}

void LobbySessionRecord::AddReservation(int32_t userId, const Vesk::String& login, int32_t slotId)
{
    // Duplicates are not filtered; HasReservation stops at the first match.
    reservations.push_back({userId, login, slotId});
}

LobbyScreenListener::~LobbyScreenListener() = default;

LobbyScreenModel::~LobbyScreenModel() = default;

LobbyUser LobbyScreenModel::GetOwnUser() const
{
    LobbyUser user;
    user.login = GetOwnLogin();
    user.userId = GetUserId();
    user.presence = kPresenceOnline;
    return user;
}

bool LobbyScreenModel::CanJoin(const LobbySessionRecord& session, int32_t userId)
{
    // A user already inside cannot join again. With 4 users and maxPlayers 4, the test below also
    // refuses.
    if (userId < 0 || session.listKind != kListOpen || session.HasUser(userId)) return false;
    return session.GetUserCount() < session.maxPlayers;
}

void LobbyScreenModel::AddScreenListener(LobbyScreenListener* listener)
{
    // Null and repeated listeners are dropped, so one listener hears a notice once.
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void LobbyScreenModel::RemoveScreenListener(LobbyScreenListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

template <class F>
void LobbyScreenModel::ForEachListener(F f)
{
    // Handlers may add or remove listeners, which would invalidate iteration over m_listeners
    // itself. One added during a notice first hears the next.
    const std::vector<LobbyScreenListener*> copy = m_listeners;
    for (LobbyScreenListener* l : copy)
        // One that left while an earlier one handled the notice hears nothing.
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end()) f(l);
}

void LobbyScreenModel::NotifyChange(const LobbyChange& change)
{
    ForEachListener([&](LobbyScreenListener* l) { l->OnLobbyChange(change); });
}

void LobbyScreenModel::NotifyChatDownloaded(int32_t groupId, const std::vector<LobbyChatLine>& lines)
{
    ForEachListener([&](LobbyScreenListener* l) { l->OnChatMessagesDownloaded(groupId, lines); });
}

void LobbyScreenModel::NotifyChatReceived(int32_t groupId, const LobbyChatLine& line)
{
    ForEachListener([&](LobbyScreenListener* l) { l->OnChatMessageReceived(groupId, line); });
}

Vesk::String EscapedText(const Vesk::String& text) { return Vesk::text::EscapeMarkup(text.CStr()); }

}  // namespace Duv
