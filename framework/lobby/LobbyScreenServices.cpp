/*
 * Keeps the list of chat listeners and passes chat notices on to them, and turns engine data into
 * what the screens can show. The chat side calls one of the Notify methods, which hands the
 * message to the listeners through ForEachListener. The free functions at the end keep no state.
 */
#include "framework/lobby/LobbyScreenServices.h"

#include <algorithm>

#include "engine/app/text/TextMarkup.h"
#include "engine/net/OnlineAccount.h"

namespace Duv {

LobbyChatListener::~LobbyChatListener() = default;

LobbyScreenServices::~LobbyScreenServices() = default;

void LobbyScreenServices::AddChatListener(LobbyChatListener* listener)
{
    // A null pointer or a listener already in the list is ignored, so adding twice still means one
    // call per notice and one removal.
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void LobbyScreenServices::RemoveChatListener(LobbyChatListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

template <class F>
void LobbyScreenServices::ForEachListener(F f)
{
    // The loop runs over a copy because a handler may add or remove listeners, which would
    // invalidate iterators into m_listeners. One added during the loop hears from the next notice
    // on.
    const std::vector<LobbyChatListener*> copy = m_listeners;
    for (LobbyChatListener* l : copy)
        // One that left while an earlier one handled the notice hears nothing.
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end()) f(l);
}

void LobbyScreenServices::NotifyChatDownloaded(int32_t groupId, const std::vector<LobbyChatLine>& lines)
{
    ForEachListener([&](LobbyChatListener* l) { l->OnChatMessagesDownloaded(groupId, lines); });
}

void LobbyScreenServices::NotifyChatReceived(int32_t groupId, const LobbyChatLine& line)
{
    ForEachListener([&](LobbyChatListener* l) { l->OnChatMessageReceived(groupId, line); });
}

Vesk::String EscapedText(const Vesk::String& text) { return Vesk::text::EscapeMarkup(text.CStr()); }

LobbyUser ToLobbyUser(const Vesk::OnlineAccount& account)
{
    LobbyUser user;
    user.login = account.login;
    user.avatarPicture = account.avatar;
    user.userId = account.userId;
    // In the lobby: online; offline: offline; anywhere else (a session, a game): busy.
    if (account.onlineStatus == Vesk::kOnlineInLobby) user.presence = kPresenceOnline;
    else if (account.onlineStatus == Vesk::kOnlineOffline) user.presence = 3;
    else user.presence = kPresenceBusy;
    return user;
}

}  // namespace Duv
