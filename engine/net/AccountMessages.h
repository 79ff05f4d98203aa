#pragma once
// Account messages of the engine's catalogue: the sign-in reply as a
// message, account creation by message and its answer, and the base of a
// game's end-of-game result message.
#include <cstdint>
#include <vector>

#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "engine/session/PlayerStat.h"

namespace Vesk {

extern const char kLoginResponseTypeName[];               // "VESK_LoginResponse"
extern const char kCreateUserMessageTypeName[];           // "VESK_CreateUserMessage"
extern const char kCreateUserResponseTypeName[];          // "VESK_CreateUserResponseMessage"
extern const char kFinalizeGameSessionMessageTypeName[];  // "VESK_FinalizeGameSessionMessage"

// The account data of a sign-in in message form. The sign-in itself keeps
// the plain record (NetClient's LoginResponse); this carries one.
class LoginResponseMessage : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kLoginResponseTypeName, NetMessageObject)
    LoginResponseMessage();
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;

    int8_t result = -1;
    LoginResponse record;
    int32_t lastAckedMessage = -1;
};

class CreateUserMessage : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kCreateUserMessageTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;

    int32_t version = 0;
    int32_t gameId = 0;
    String login;
    String email;
    String password;
    int32_t gender = 0;
    int32_t colour = 1;
    String avatar;
};

class CreateUserResponse : public CreateUserMessage {
public:
    VESK_MESSAGE_TYPE(kCreateUserResponseTypeName, CreateUserMessage)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;

    String usedLoginName;
    int32_t rank = 0;
    int32_t rankScore = 0;
    int32_t scoreToNextRank = 0;
    int32_t userId = 0;
    bool success = true;
    int32_t serverVersion = 0;
    int8_t responseType = 6;
};

// A game's end-of-game message: one stat record per player and the session.
// The game's class brings its own type name and stat record.
class FinalizeGameSessionMessage : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kFinalizeGameSessionMessageTypeName, NetMessageObject)
    // The session it reports is set by its sender (0 until then).
    FinalizeGameSessionMessage() { sessionId = 0; }
    // "stats" (each record that is set), then "sessionID".
    RefPtr<Config> WriteToConfig() const override;
    // From a mapping only: "stats" when it is a sequence, "sessionID" when present.
    void ReadFromConfig(const Config* mapping) override;
    virtual RefPtr<PlayerStat> CreatePlayerStat() const;

    std::vector<RefPtr<PlayerStat>> stats;
};

void RegisterAccountMessages(MessageFactory& factory);

}  // namespace Vesk
