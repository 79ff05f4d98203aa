/*
 * Plain data holders for chat, with public fields and no checks on their values. Each message
 * class is bound to its type name by VESK_MESSAGE_TYPE, and those with fields override
 * ReadFromConfig and WriteToConfig as a pair. ChatMessageEntry and ChatGroupInfo are not messages
 * themselves: they travel inside the response lists, and an entry also inside
 * ChatMessageReceiveMsg. RegisterChatMessages makes the classes known to a factory, so call it
 * before that factory has to create one by name.
 */
#pragma once
// Chat through the game server in named groups: asking for a group's
// messages, posting, receiving, the report of unseen messages and marking a
// group seen. Texts here are raw user input: escape them before mark-up.
#include <cstdint>
#include <vector>

#include "engine/net/NetMessages.h"

namespace Vesk {

extern const char kAskChatMessagesMsgTypeName[];
extern const char kChatMessagesResponseTypeName[];
extern const char kSendChatMessageMsgTypeName[];
extern const char kChatMessageReceiveMsgTypeName[];
extern const char kAskNewChatMessagesInfoMsgTypeName[];
extern const char kNewChatMessagesInfoResponseTypeName[];
extern const char kSetChatGroupSeenMsgTypeName[];

// One chat message as it is listed or received. The ids start at -1, so an entry read from a null
// mapping can be told from one with id 0.
struct ChatMessageEntry {
    int32_t messageId = -1;
    int32_t writerId = -1;
    String text;
    int64_t timestamp = 0;
    String login;
    // May be null, in which case ToConfig writes no key for it.
    RefPtr<Config> customData;

    RefPtr<Config> ToConfig() const;
    void FromConfig(const Config* mapping);
};

// One group's state in the report of unseen messages. Here lastMessageId starts at 0, while the
// message ids in the other types start at -1.
struct ChatGroupInfo {
    int32_t groupId = -1;
    String groupName;
    std::vector<int32_t> privateUsers;
    int32_t unseenCount = 0;
    int32_t lastMessageId = 0;
    int32_t sessionId = 0;

    RefPtr<Config> ToConfig() const;
    void FromConfig(const Config* mapping);
};

// The chat group of a session: the id between two markers.
String MakeChatGroupName(int32_t id);

// A request names its group by text and not by id; the numeric groupId comes with
// ChatMessagesResponse.
class AskChatMessagesMsg : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kAskChatMessagesMsgTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    String groupName;
    int32_t lastMessageId = -1;
    // Sent as it stands unless the caller changes it, so a request left alone asks for 100.
    int32_t count = 100;
    int32_t chatSessionId = 0;
    std::vector<int32_t> privateUsers;
};

class ChatMessagesResponse : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kChatMessagesResponseTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    String groupName;
    int32_t groupId = -1;
    std::vector<int32_t> privateUsers;
    int32_t totalMessagesCount = 0;
    int32_t lastSeenMessageId = -1;
    int32_t result = 0;
    int32_t chatSessionId = 0;
    std::vector<ChatMessageEntry> messages;
};

// Posting goes by the numeric group id, which has no usable default and must be set by the caller.
class SendChatMessageMsg : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kSendChatMessageMsgTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    int32_t groupId = -1;
    String text;
    RefPtr<Config> customData;
};

class ChatMessageReceiveMsg : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kChatMessageReceiveMsgTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    int32_t groupId = -1;
    ChatMessageEntry message;
};

// Has no fields of its own, so it adds no reader or writer to those of NetMessageObject.
class AskNewChatMessagesInfoMsg : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kAskNewChatMessagesInfoMsgTypeName, NetMessageObject)
};

class NewChatMessagesInfoResponse : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kNewChatMessagesInfoResponseTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    // Replaced as a whole when a mapping with a "_groups" sequence is read.
    std::vector<ChatGroupInfo> groups;
};

class SetChatGroupSeenMsg : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kSetChatGroupSeenMsgTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    int32_t groupId = -1;
};

void RegisterChatMessages(MessageFactory& factory);

}  // namespace Vesk
