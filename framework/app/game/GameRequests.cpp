// Named requests ("queries") to the game server: a data-tree mapping in the
// engine's configuration message, with the game id, the version and the
// application id added.
#include "engine/net/NetMessage.h"
#include "engine/net/NetMessages.h"
#include "framework/app/game/Game.h"
#include "framework/services/chat/ChatData.h"
#include "framework/services/social/UserRelations.h"

namespace Duv {

namespace {

// Returns an owning reference, so each request below frees its mapping when it is done, whether or
// not the send succeeded.
Vesk::RefPtr<Vesk::Config> Mapping() { return new Vesk::ConfigMapping; }

void SetInt(Vesk::Config* data, const char* key, int32_t value) { data->Set(key, new Vesk::ConfigScalar(value)); }

void SetText(Vesk::Config* data, const char* key, const Vesk::String& value)
{
    data->Set(key, new Vesk::ConfigScalar(value));
}

// Sends the request with its common fields; the caller's "gameID" is kept.
int32_t Send(Game& game, Vesk::Config* data, const char* queryName, uint8_t flag)
{
    // Requests that name their own game set "gameID" first. If the running game is 3 and the
    // caller put in 7, 7 is sent; without an entry, 3 is.
    if (!data->Has("gameID")) SetInt(data, "gameID", game.GetGameId());
    Vesk::Config* config = game.GetConfig();
    // Unlike "gameID", the version and "appID" replace whatever the caller had under those keys.
    // The version is 0 without a configuration or without an entry in it.
    SetInt(data, "version", config ? config->GetInt("version", 0) : 0);
    SetText(data, "appID", game.GetAppID());
    // These requests pass -1 where Game::SendQuery passes a session id; a session they concern
    // travels as "sessionID" inside the data.
    Vesk::RefPtr<Vesk::NetMessageConfig> message(new Vesk::NetMessageConfig(-1, flag));
    message->GetBody()->Set("data", data);
    Vesk::ServerLink* link = game.GetLink();
    // 1 means that the link took the request, not that the server has answered it. No link and a
    // refusal both give 0.
    return link && link->SendQuery(message, queryName, nullptr, 0) ? 1 : 0;
}

}  // namespace

// Adds the common fields to the caller's own mapping, so they are still in it after the call.
// Returns 0 for null data.
int32_t Game::SendServerRequest(Vesk::Config* data, const char* queryName)
{
    if (!data) return 0;
    // Keeps a mapping passed in without an owner alive until the request has been handed over.
    Vesk::RefPtr<Vesk::Config> hold(data);
    return Send(*this, data, queryName, 0);
}

int32_t Game::SendClientOnlineState(int32_t state)
{
    Vesk::RefPtr<Vesk::Config> data = Mapping();
    SetInt(data, "client_online_state", state);
    return Send(*this, data, "set_client_online_state", 0);
}

int32_t Game::SendUserDroppedGame(int32_t sessionId, int32_t userId)
{
    Vesk::RefPtr<Vesk::Config> data = Mapping();
    SetInt(data, "sessionID", sessionId);
    SetInt(data, "userID", userId);
    // The one request here that is sent with flag 1; the others use 0.
    return Send(*this, data, "user_dropped_game", 1);
}

int32_t Game::SendLobbyChatMessage(int32_t gameId, int32_t userId, const Vesk::String& text)
{
    // Empty text is dropped before anything is built, and the result is the same 0 as for a failed
    // send.
    if (text.IsEmpty()) return 0;
    Vesk::RefPtr<Vesk::Config> data = Mapping();
    SetText(data, "msg", text);
    SetInt(data, "userID", userId);
    // Set here so that Send keeps the lobby's game id and does not fill in that of the running
    // game.
    SetInt(data, "gameID", gameId);
    return Send(*this, data, "chat_lobby_msg", 0);
}

int32_t Game::ReportLobbyChat(int32_t gameId, int32_t userId, int32_t reporterId, const Vesk::String& text)
{
    Vesk::RefPtr<Vesk::Config> data = Mapping();
    SetInt(data, "userID", userId);
    SetInt(data, "reporterID", reporterId);
    SetText(data, "msg", text);
    SetInt(data, "gameID", gameId);
    return Send(*this, data, "report_lobby_chat", 0);
}

// Sets no "gameID", so Send adds the running game's id, whereas ReportLobbyChat names the game
// itself.
int32_t Game::ReportSessionChat(int32_t sessionId, int32_t userId, int32_t reporterId, const Vesk::String& text)
{
    Vesk::RefPtr<Vesk::Config> data = Mapping();
    SetInt(data, "userID", userId);
    SetInt(data, "sessionID", sessionId);
    SetInt(data, "reporterID", reporterId);
    SetText(data, "msg", text);
    return Send(*this, data, "report_session_chat", 0);
}

int32_t Game::SendUserIsInSession(int32_t gameId, int32_t sessionId, int32_t userId)
{
    Vesk::RefPtr<Vesk::Config> data = Mapping();
    SetInt(data, "userID", userId);
    SetInt(data, "sessionID", sessionId);
    SetInt(data, "gameID", gameId);
    return Send(*this, data, "user_is_in_session", 0);
}

int32_t Game::MoveToSlot(int32_t sessionId, int32_t userId, int32_t slotId)
{
    Vesk::RefPtr<Vesk::Config> data = Mapping();
    SetInt(data, "sessionID", sessionId);
    SetInt(data, "userID", userId);
    SetInt(data, "slotID", slotId);
    return Send(*this, data, "move_to_slot", 0);
}

void Game::SendChatMessage(int32_t sessionId, const Vesk::String& text, Vesk::Config* customData)
{
    Vesk::DataProvider* provider = FindDataProvider(kChatCommunicationDataTypeName);
    // The provider is looked up by name, so its kind is confirmed before the static cast, which
    // checks nothing itself. Without a match the message is dropped and the caller is not told.
    if (provider && provider->IsKindOf(kChatCommunicationDataTypeName))
        static_cast<ChatCommunicationData*>(provider)->SendSessionChatMessage(text, sessionId, customData);
}

// Sends a session query without the common fields that Send adds. Returns false when the link or
// the message is missing.
bool Game::SendQuery(int32_t sessionId, Vesk::RefPtr<Vesk::Config> message, const char* queryName)
{
    Vesk::ServerLink* link = GetLink();
    if (!link || !message) return false;
    Vesk::RefPtr<Vesk::NetMessageConfig> wrapped(new Vesk::NetMessageConfig(sessionId, 0));
    // The entries go straight into the body: {"a": 1} arrives as {"a": 1}, while Send would nest
    // it under "data".
    for (const auto& [key, value] : message->GetMap()) wrapped->GetBody()->Set(key.CStr(), value);
    return link->SendQuery(wrapped, queryName, nullptr, 0);
}

int32_t Game::GetLastReceivedEventId()
{
    Vesk::ServerLink* link = GetLink();
    return link ? link->GetLastMessageNumber() : 0;
}

// Has no effect without a link; the id is not kept for a later one.
void Game::SetLastReceivedEventId(int32_t id)
{
    if (Vesk::ServerLink* link = GetLink()) link->SetLastMessageNumber(id);
}

// Reports 1 for any number of undelivered messages, so the result works as a yes or no and not as
// a count.
int32_t Game::GetPendingOutgoingCount()
{
    Vesk::ServerLink* link = GetLink();
    return link && link->HasUndeliveredMessages() ? 1 : 0;
}

// Asks about messages the link is holding back, which FlushUnsentOwnEvents releases;
// GetPendingOutgoingCount asks about undelivered ones.
bool Game::HasUnsentOwnEvents()
{
    Vesk::ServerLink* link = GetLink();
    return link && link->HasHeldMessages();
}

void Game::FlushUnsentOwnEvents()
{
    if (Vesk::ServerLink* link = GetLink()) link->ReleaseHeldMessages();
}

void Game::SendTurnMessage(const TurnMessage& turn, int32_t eventCount)
{
    Vesk::ServerLink* link = GetLink();
    if (!link) return;
    Vesk::RefPtr<Vesk::TurnMessage> message;
    // Every kind other than kStartTurn is sent as an end of turn. The time and the reserve flag go
    // only with a start.
    if (turn.kind == TurnMessage::kStartTurn) {
        // Kept as the derived type until resetReserve is set, then handed to the counted pointer
        // that owns it.
        auto* start = new Vesk::StartTurnMessage(turn.sessionId, turn.inGameState, turn.time, turn.userIds);
        start->resetReserve = turn.resetReserve != 0;
        message = start;
    } else {
        message = new Vesk::EndTurnMessage(turn.sessionId, turn.inGameState, turn.userIds);
    }
    message->customData = turn.customData;
    // The server learns how many events of the game the message follows.
    link->SendInfoMessage(message.Get(), eventCount, nullptr, true);
}

int Game::GetProfileChatSetting()
{
    // -1 stands for having no services to ask.
    return m_services ? m_services->GetActiveProfileChatSetting() : -1;
}

Vesk::RefPtr<RelationEntry> Game::FindRelation(int32_t userId)
{
    // The cast gives null both for a missing provider and for one of another type, so either case
    // ends in a null result.
    auto* relations = dynamic_cast<UserRelations*>(FindDataProvider(kUserRelationsTypeName).Get());
    UserRelation* relation = relations ? relations->FindRelation(userId) : nullptr;
    // Each call wraps the relation in a new entry, so two results for one user are different
    // objects.
    return relation ? Vesk::RefPtr<RelationEntry>(new SessionRelationEntry(relation)) : nullptr;
}

}  // namespace Duv
