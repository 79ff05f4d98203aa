// What an online session tells the game server besides its events: whose
// turn it is, how much time the players have, and the chat lines written in
// the game.
#include "framework/session/EventSession.h"

namespace Duv {

namespace {

// Keeps the order of the ids; an empty list gives an empty sequence, so the "users" key is still
// present in the message.
Vesk::RefPtr<Vesk::Config> UserSequence(const std::vector<int32_t>& userIds)
{
    Vesk::RefPtr<Vesk::Config> users = new Vesk::ConfigSequence();
    for (int32_t id : userIds) users->Append(new Vesk::ConfigScalar(static_cast<int>(id)));
    return users;
}

}  // namespace

// Limits are in seconds. Kinds other than 1 and 2 share the default, so the 3 and 4 that
// SendTimeParameters asks for both come out as 300.
int32_t EventSession::GetTimeLimit(int32_t kind)
{
    switch (kind) {
    case 1:
        return 600;
    case 2:
        return 1200;
    default:
        return 300;
    }
}

// Answers whether a turn message is built; *send says whether it goes out.
bool EventSession::SendsTurnMessage(bool* send)
{
    // In a replay with events queued, only a front event marked isLastReplayed gets past this
    // test; a missing manager or an empty queue gets past it too. This return leaves *send
    // untouched, so callers must start it at false. Past the test, a live session sends at once,
    // while a replay sends only near its end: with 4 events remaining the message goes out, with 5
    // it does not.
    if (IsReplaying() && m_eventManager && !m_eventManager->IsEmpty() && !m_eventManager->Front()->isLastReplayed)
        return false;
    *send = !IsReplaying() || m_saver.RemainingToReplay() < 5;
    return true;
}

void EventSession::SendStartTurn(int32_t inGameState, const std::vector<int32_t>& userIds, int32_t timeKind,
                                 Vesk::RefPtr<Vesk::Config> customData, uint8_t resetReserve)
{
    bool send = false;
    if (!SendsTurnMessage(&send)) return;
    TurnMessage message;
    message.kind = TurnMessage::kStartTurn;
    message.sessionId = m_sessionId;
    message.inGameState = inGameState;
    // The kind is turned into seconds here, so timeKind 2 travels as 1200 and the receiver never
    // sees the kind itself.
    message.time = static_cast<int64_t>(GetTimeLimit(timeKind));
    message.userIds = userIds;
    message.customData = customData;
    message.resetReserve = resetReserve;
    if (!send) return;
    // Without installed services the message is dropped silently. The event counter goes along so
    // that the turn change can be placed after the events it follows.
    if (SessionServices* services = GetSessionServices()) services->SendTurnMessage(message, m_eventCounter);
}

// Passes the same gate as SendStartTurn, but leaves time and resetReserve at their defaults of 0,
// since those two fields belong to a start message only.
void EventSession::SendEndTurn(int32_t inGameState, const std::vector<int32_t>& userIds,
                               Vesk::RefPtr<Vesk::Config> customData)
{
    bool send = false;
    if (!SendsTurnMessage(&send)) return;
    TurnMessage message;
    message.kind = TurnMessage::kEndTurn;
    message.sessionId = m_sessionId;
    message.inGameState = inGameState;
    message.userIds = userIds;
    message.customData = customData;
    if (!send) return;
    if (SessionServices* services = GetSessionServices()) services->SendTurnMessage(message, m_eventCounter);
}

// Unlike the turn messages this does not ask SendsTurnMessage, so a running replay does not hold
// it back.
void EventSession::SendTimeParameters()
{
    Vesk::RefPtr<Vesk::Config> message = new Vesk::ConfigMapping();
    message->Set("message_number", new Vesk::ConfigScalar(static_cast<int>(m_messageNumber)));
    // The number is used up even when there are no services or SendQuery returns false, so a gap
    // in the numbers is possible.
    ++m_messageNumber;
    Vesk::RefPtr<Vesk::Config> data = new Vesk::ConfigMapping();
    data->Set("time_reserve", new Vesk::ConfigScalar(static_cast<int>(GetTimeLimit(3))));
    data->Set("time_for_poll", new Vesk::ConfigScalar(static_cast<int>(GetTimeLimit(4))));
    data->Set("sessionID", new Vesk::ConfigScalar(static_cast<int>(m_sessionId)));
    message->Set("data", data);
    if (SessionServices* services = GetSessionServices())
        services->SendQuery(m_sessionId, message, "session_time_parameters");
}

// Extends the end-turn mapping with "time" in seconds, so a key added to or renamed in
// MakeEndTurnConfig changes both kinds of message.
Vesk::RefPtr<Vesk::Config> EventSession::MakeStartTurnConfig(int32_t inGameState,
                                                             const std::vector<int32_t>& userIds, int32_t timeKind)
{
    Vesk::RefPtr<Vesk::Config> config = MakeEndTurnConfig(inGameState, userIds);
    config->Set("time", new Vesk::ConfigScalar(static_cast<int>(GetTimeLimit(timeKind))));
    return config;
}

Vesk::RefPtr<Vesk::Config> EventSession::MakeEndTurnConfig(int32_t inGameState, const std::vector<int32_t>& userIds)
{
    Vesk::RefPtr<Vesk::Config> config = new Vesk::ConfigMapping();
    config->Set("sessionID", new Vesk::ConfigScalar(static_cast<int>(m_sessionId)));
    config->Set("in_game_state", new Vesk::ConfigScalar(static_cast<int>(inGameState)));
    config->Set("users", UserSequence(userIds));
    return config;
}

// --- chat ---------------------------------------------------------------------

Vesk::RefPtr<Vesk::EventChatMessage> EventSession::MakeChat(int32_t kind, const Vesk::String& text,
                                                            Vesk::Player* player)
{
    Vesk::RefPtr<Vesk::EventChatMessage> chat = new Vesk::EventChatMessage();
    chat->kind = kind;
    // Only a plain message fills text; both notice kinds put their words in noticeText, so a
    // reader of the event has to look at kind first.
    if (kind == Vesk::EventChatMessage::kMessage)
        chat->text = text;
    else
        chat->noticeText = text;
    chat->chatSessionId = m_sessionId;
    // No player means user id 0 here, whereas the callers use -1 for a missing player id; the two
    // must not be mixed up.
    chat->chatSenderUserId = player ? player->m_userId : 0;
    chat->applyAtOnce = true;
    return chat;
}

// Shared path of messages and notices. It adds the sender's name and player id to what MakeChat
// fills in, and empty text posts nothing.
void EventSession::PostPlayerChat(int32_t kind, const Vesk::String& text, Vesk::Player* player)
{
    if (text.IsEmpty()) return;
    Vesk::RefPtr<Vesk::EventChatMessage> chat = MakeChat(kind, text, player);
    const int32_t id = player ? player->GetId() : -1;
    // The qualified call runs the base class's GetName even if the seat's own class overrides it.
    if (player) chat->senderName = player->Vesk::Player::GetName();
    chat->SetSenderPlayerId(id);
    PostEvent(chat, id);
}

void EventSession::PostChatMessage(const Vesk::String& text, Vesk::Player* player)
{
    PostPlayerChat(Vesk::EventChatMessage::kMessage, text, player);
}

void EventSession::PostChatNotice(const Vesk::String& text, Vesk::Player* player)
{
    PostPlayerChat(Vesk::EventChatMessage::kNotice, text, player);
}

// Posts under the player's id like PostPlayerChat, but does not set the sender's name or player id
// in the event itself.
void EventSession::PostUserChatNotice(const Vesk::String& text, Vesk::Player* player)
{
    if (text.IsEmpty()) return;
    Vesk::RefPtr<Vesk::EventChatMessage> chat = MakeChat(Vesk::EventChatMessage::kUserNotice, text, player);
    PostEvent(chat, player ? player->GetId() : -1);
}

bool EventSession::IsChatEnabled()
{
    // The session's own setting wins when it is 0 or 1; any other value leaves the choice to the
    // profile, where only 0 turns chat off.
    if (m_chatSetting == 0) return false;
    if (m_chatSetting == 1) return true;
    SessionServices* services = GetSessionServices();
    // Without an active profile nobody has turned chat off.
    const int setting = services ? services->GetProfileChatSetting() : -1;
    return setting != 0;
}

}  // namespace Duv
