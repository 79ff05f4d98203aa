/*
 * Carries the lobby model's requests out over the server link and answers the model's questions
 * from the running game. A message passes a null check and a kind check, and a typed object is
 * wrapped before it leaves. In the other direction, joins and presence events that the model
 * reports are handed to the game's current session, provided that it is an event session. Without
 * a link, sending and loading do nothing and return false.
 */
#include "framework/lobby/LinkLobbyHost.h"

#include "engine/net/NetMessages.h"
#include "framework/app/game/Game.h"
#include "framework/services/chat/ChatData.h"
#include "framework/session/EventSession.h"

namespace Duv {

// Configuration messages go out as they are. A typed object is wrapped in a new configuration that
// holds its type name under messageID and its written form under data; other kinds are refused
// with false.
bool LinkLobbyHost::SendLobbyMessage(Vesk::NetMessage* message)
{
    if (!m_link || !message) return false;
    if (message->IsKindOf(Vesk::kNetMessageConfigTypeName))
        return m_link->SendQuery(static_cast<Vesk::NetMessageConfig*>(message), nullptr, nullptr, 0);
    if (!message->IsKindOf(Vesk::kNetMessageObjectTypeName)) return false;
    auto* typed = static_cast<Vesk::NetMessageObject*>(message);
    Vesk::RefPtr<Vesk::NetMessageConfig> wrapper(new Vesk::NetMessageConfig(-1, 0));
    wrapper->GetBody()->SetString("messageID", typed->GetTypeName());
    wrapper->GetBody()->Set("data", typed->WriteToConfig().Get());
    return m_link->SendQuery(wrapper.Get(), nullptr, nullptr, 0);
}

bool LinkLobbyHost::SendLobbyQuery(Vesk::NetMessageConfig* message, const char* query)
{
    return m_link && message && m_link->SendQuery(message, query, nullptr, 0);
}

bool LinkLobbyHost::LoadSession(int32_t sessionId)
{
    if (!m_link) return false;
    m_link->LoadSession(sessionId);
    return true;
}

void LinkLobbyHost::RequestChatGroupsInfo()
{
    Vesk::DataProvider* chat = GetChatData();
    if (chat && chat->IsKindOf(kChatCommunicationDataTypeName)) static_cast<ChatCommunicationData*>(chat)->RequestGroupsInfo();
}

Vesk::OnlineAccount* GameLobbyHost::GetActiveAccount()
{
    if (Vesk::OnlineAccount* account = m_game.GetActiveOnlineAccount()) return account;
    return GetLink() ? GetLink()->GetCurrentAccount() : nullptr;
}

bool GameLobbyHost::IsDebugMode() { return m_game.IsDebug(); }

namespace {

// The kind is checked before the cast, so callers get null both when no session runs and when the
// current one is of another kind.
EventSession* RunningEventSession(Game& game)
{
    Vesk::GameSession* session = game.GetCurrentSession();
    return session && session->IsKindOf(kEventSessionTypeName) ? static_cast<EventSession*>(session) : nullptr;
}

}  // namespace

void GameLobbyHost::OnUserJoinedCurrentSession(int32_t sessionId, LobbyOnlineAccount* user)
{
    EventSession* session = RunningEventSession(m_game);
    // A join to another session must not take a seat here: with session 12 running, a join to
    // session 15 is dropped.
    if (!session || session->GetSessionId() != sessionId || !user || !user->account) return;
    LobbyAccount account;
    account.userId = user->account->userId;
    account.onlineState = uint8_t(user->account->onlineStatus);
    account.currentSessionId = user->account->onlineSessionId;
    account.login = user->account->login;
    account.avatar = user->account->avatar;
    session->AssignAccountToFreePlayer(account);
}

void GameLobbyHost::OnUserStatusEvent(LobbyUserEvent* event)
{
    EventSession* session = RunningEventSession(m_game);
    SessionLobby* lobby = m_game.GetLobby();
    if (!session || !session->IsOnline() || !lobby) return;
    session->OnLobbyUserStatus(lobby->Decode(event));
}

Vesk::DataProvider* GameLobbyHost::GetChatData() { return m_game.FindDataProvider(kChatCommunicationDataTypeName).Get(); }

}  // namespace Duv
