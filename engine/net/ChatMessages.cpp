/*
 * Turns the chat messages and their nested records into Config mappings and back, and enters the
 * message classes in the message factory. Each writer has a matching reader that looks fields up
 * by the same key strings, so a key changed on one side only is no longer found by the other.
 * Responses that carry lists hand each item to the converter of ChatMessageEntry or ChatGroupInfo.
 * Reading works on the object in place: a null mapping leaves it as it was, with its defaults if
 * it is new.
 */
#include "engine/net/ChatMessages.h"

#include "engine/net/MessageFields.h"

namespace Vesk {

// Each name is used twice, by the class's VESK_MESSAGE_TYPE in the header and by
// RegisterChatMessages below. The extern declarations in the header give these constants external
// linkage; a namespace-scope const would otherwise be private to its source file.
const char kAskChatMessagesMsgTypeName[] = "VESK_AskChatMessagesMsg";
const char kChatMessagesResponseTypeName[] = "VESK_ChatMessagesResponse";
const char kSendChatMessageMsgTypeName[] = "VESK_SendChatMessageMsg";
const char kChatMessageReceiveMsgTypeName[] = "VESK_ChatMessageReceiveMsg";
const char kAskNewChatMessagesInfoMsgTypeName[] = "VESK_AskNewChatMessagesInfoMsg";
const char kNewChatMessagesInfoResponseTypeName[] = "VESK_NewChatMessagesInfoResponse";
const char kSetChatGroupSeenMsgTypeName[] = "VESK_SetChatGroupSeenMsg";

using namespace messagefields;

// For id 42 the result is "#_!#$42#_!#$".
String MakeChatGroupName(int32_t id)
{
    String name("#_!#$");
    name += String(int(id));
    name += "#_!#$";
    return name;
}

// The keys of this record and of ChatGroupInfo have no leading underscore, while the keys of the
// message classes all start with one. The key for writerId is "authorID".
RefPtr<Config> ChatMessageEntry::ToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    PutInt(mapping.Get(), "messageID", messageId);
    PutInt(mapping.Get(), "authorID", writerId);
    mapping->SetString("text", text);
    // Built as a long long scalar rather than through PutInt, which serves the 32-bit fields here,
    // so the 64-bit timestamp keeps its full range.
    mapping->Set("timestamp", new ConfigScalar((long long)timestamp));
    // The key is left out when there is no custom data, and FromConfig tests for it in the same
    // way.
    if (customData) mapping->Set("customData", customData.Get());
    mapping->SetString("login", login);
    return mapping;
}

// Fills the entry in place. Where "timestamp" or "customData" is missing the old value stays, so
// use a new entry for each record, as ChatMessagesResponse does.
void ChatMessageEntry::FromConfig(const Config* mapping)
{
    if (!mapping) return;
    TakeInt(mapping, "messageID", messageId);
    TakeInt(mapping, "authorID", writerId);
    TakeText(mapping, "text", text);
    if (mapping->Has("timestamp")) timestamp = mapping->GetInt64("timestamp", timestamp);
    TakeText(mapping, "login", login);
    if (mapping->Has("customData")) customData = mapping->GetRef("customData");
}

RefPtr<Config> ChatGroupInfo::ToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    PutInt(mapping.Get(), "groupID", groupId);
    mapping->SetString("groupName", groupName);
    PutInt(mapping.Get(), "sessionID", sessionId);
    PutInt(mapping.Get(), "unseenMsgsCnt", unseenCount);
    PutInt(mapping.Get(), "lastMsgID", lastMessageId);
    PutInts(mapping.Get(), "privateUsersList", privateUsers);
    return mapping;
}

// Fields are looked up by key, so this order need not follow the one in ToConfig.
void ChatGroupInfo::FromConfig(const Config* mapping)
{
    if (!mapping) return;
    TakeInt(mapping, "groupID", groupId);
    TakeText(mapping, "groupName", groupName);
    TakeInts(mapping, "privateUsersList", privateUsers);
    TakeInt(mapping, "unseenMsgsCnt", unseenCount);
    TakeInt(mapping, "lastMsgID", lastMessageId);
    TakeInt(mapping, "sessionID", sessionId);
}

void AskChatMessagesMsg::ReadFromConfig(const Config* mapping)
{
    if (!mapping) return;
    TakeText(mapping, "_groupName", groupName);
    TakeInt(mapping, "_lastMsgID", lastMessageId);
    TakeInt(mapping, "_count", count);
    TakeInt(mapping, "_sessionID", chatSessionId);
    TakeInts(mapping, "_privateUsersList", privateUsers);
}

// No field is skipped at its default: a new request is written with _lastMsgID -1, _count 100 and
// _sessionID 0.
RefPtr<Config> AskChatMessagesMsg::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    mapping->SetString("_groupName", groupName);
    PutInt(mapping.Get(), "_lastMsgID", lastMessageId);
    PutInt(mapping.Get(), "_count", count);
    PutInt(mapping.Get(), "_sessionID", chatSessionId);
    PutInts(mapping.Get(), "_privateUsersList", privateUsers);
    return mapping;
}

// The scalar fields are read first, then the message list, which is replaced as a whole and not
// merged.
void ChatMessagesResponse::ReadFromConfig(const Config* mapping)
{
    if (!mapping) return;
    TakeText(mapping, "_groupName", groupName);
    TakeInt(mapping, "_groupID", groupId);
    TakeInts(mapping, "_privateUsersList", privateUsers);
    TakeInt(mapping, "_totalMessagesCount", totalMessagesCount);
    TakeInt(mapping, "_lastSeenMsgId", lastSeenMessageId);
    TakeInt(mapping, "_result", result);
    TakeInt(mapping, "_sessionID", chatSessionId);
    // Without a sequence under this key the current list stays. With one, the list is cleared
    // first, so reading twice into the same object does not double the messages.
    if (mapping->HasSequence("_messages")) {
        messages.clear();
        for (const Config* item : mapping->GetItemsOf("_messages")) {
            // A new entry for each item, so a key missing from one message falls back to the
            // default and not to the value of the message before it.
            ChatMessageEntry entry;
            entry.FromConfig(item);
            messages.push_back(entry);
        }
    }
}

RefPtr<Config> ChatMessagesResponse::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    mapping->SetString("_groupName", groupName);
    PutInt(mapping.Get(), "_groupID", groupId);
    PutInts(mapping.Get(), "_privateUsersList", privateUsers);
    PutInt(mapping.Get(), "_totalMessagesCount", totalMessagesCount);
    PutInt(mapping.Get(), "_lastSeenMsgId", lastSeenMessageId);
    PutInt(mapping.Get(), "_result", result);
    PutInt(mapping.Get(), "_sessionID", chatSessionId);
    // An empty list writes no "_messages" key at all, which the reader takes as "leave the list
    // alone". The two agree on an object whose list is still empty.
    if (!messages.empty()) {
        RefPtr<Config> list(new ConfigSequence);
        // The temporary RefPtr from ToConfig lives until the end of the full expression, so the
        // raw pointer is valid throughout the Append call.
        for (const ChatMessageEntry& entry : messages) list->Append(entry.ToConfig().Get());
        mapping->Set("_messages", list.Get());
    }
    return mapping;
}

void SendChatMessageMsg::ReadFromConfig(const Config* mapping)
{
    if (!mapping) return;
    TakeInt(mapping, "_groupID", groupId);
    TakeText(mapping, "_text", text);
    if (mapping->Has("_customData")) customData = mapping->GetRef("_customData");
}

// Carries only the group, the text and optional custom data. Message id, author, login and time
// appear only in ChatMessageEntry, the form in which messages are received.
RefPtr<Config> SendChatMessageMsg::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    PutInt(mapping.Get(), "_groupID", groupId);
    mapping->SetString("_text", text);
    if (customData) mapping->Set("_customData", customData.Get());
    return mapping;
}

void ChatMessageReceiveMsg::ReadFromConfig(const Config* mapping)
{
    if (!mapping) return;
    TakeInt(mapping, "_groupID", groupId);
    // The nested mapping is read into the existing message member by the same converter that
    // serves the history list.
    if (mapping->Has("_chatMessage")) message.FromConfig(mapping->Get("_chatMessage"));
}

RefPtr<Config> ChatMessageReceiveMsg::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    PutInt(mapping.Get(), "_groupID", groupId);
    mapping->Set("_chatMessage", message.ToConfig().Get());
    return mapping;
}

void NewChatMessagesInfoResponse::ReadFromConfig(const Config* mapping)
{
    // The group list is the only content, so a null mapping and a missing sequence end the same
    // way, with the groups unchanged.
    if (!mapping || !mapping->HasSequence("_groups")) return;
    groups.clear();
    for (const Config* item : mapping->GetItemsOf("_groups")) {
        ChatGroupInfo group;
        group.FromConfig(item);
        groups.push_back(group);
    }
}

RefPtr<Config> NewChatMessagesInfoResponse::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    // With no groups the result is an empty mapping, not a null pointer.
    if (!groups.empty()) {
        RefPtr<Config> list(new ConfigSequence);
        for (const ChatGroupInfo& group : groups) list->Append(group.ToConfig().Get());
        mapping->Set("_groups", list.Get());
    }
    return mapping;
}

void SetChatGroupSeenMsg::ReadFromConfig(const Config* mapping)
{
    if (mapping) TakeInt(mapping, "_groupID", groupId);
}

RefPtr<Config> SetChatGroupSeenMsg::WriteToConfig() const
{
    RefPtr<Config> mapping(new ConfigMapping);
    PutInt(mapping.Get(), "_groupID", groupId);
    return mapping;
}

// Each type name must be paired with the class that declares the same name in its
// VESK_MESSAGE_TYPE. A new chat message needs its own line here as well as its class.
void RegisterChatMessages(MessageFactory& factory)
{
    factory.Register(kAskChatMessagesMsgTypeName, &MessageFactory::Make<AskChatMessagesMsg>);
    factory.Register(kChatMessagesResponseTypeName, &MessageFactory::Make<ChatMessagesResponse>);
    factory.Register(kSendChatMessageMsgTypeName, &MessageFactory::Make<SendChatMessageMsg>);
    factory.Register(kChatMessageReceiveMsgTypeName, &MessageFactory::Make<ChatMessageReceiveMsg>);
    factory.Register(kAskNewChatMessagesInfoMsgTypeName, &MessageFactory::Make<AskNewChatMessagesInfoMsg>);
    factory.Register(kNewChatMessagesInfoResponseTypeName, &MessageFactory::Make<NewChatMessagesInfoResponse>);
    factory.Register(kSetChatGroupSeenMsgTypeName, &MessageFactory::Make<SetChatGroupSeenMsg>);
}

}  // namespace Vesk
