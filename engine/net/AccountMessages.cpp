/*
 * Converts the account messages between their fields and config mappings, and registers three of
 * them by type name so that a MessageFactory can make them. Each read leaves the message as it was
 * when the input is not a mapping. They differ on missing keys: the sign-in reply resets most
 * fields to fixed defaults, while the creation messages keep what they held. The end-of-game
 * message is a base whose stat records come from a virtual factory method.
 */
#include "engine/net/AccountMessages.h"

#include "engine/net/MessageFields.h"
#include "engine/net/OnlineAccount.h"

namespace Vesk {

const char kLoginResponseTypeName[] = "VESK_LoginResponse";
const char kCreateUserMessageTypeName[] = "VESK_CreateUserMessage";
const char kCreateUserResponseTypeName[] = "VESK_CreateUserResponseMessage";
const char kFinalizeGameSessionMessageTypeName[] = "VESK_FinalizeGameSessionMessage";

using namespace messagefields;

// --- sign-in reply ----------------------------------------------------------------------

LoginResponseMessage::LoginResponseMessage()
{
    // The same values that ReadFromConfig uses for missing keys, so an unread message and one read
    // without these keys agree on them.
    record.rank = -1;
    record.rankScore = -1;
    record.topPercents = 100.0f;
}

void LoginResponseMessage::ReadFromConfig(const Config* m)
{
    if (!IsMap(m)) return;
    // Missing keys take the read defaults, not what the message held.
    result = int8_t(m->GetInt("result", -1));
    // The same byte seen as unsigned: a missing "result" gives -1 and so a detail of 255.
    record.detail = uint8_t(result);
    record.userId = m->GetInt("user_id", -1);
    record.login = m->GetString("login", "");
    record.avatar = m->GetString("avatar", "");
    record.email = m->GetString("email", "");
    record.gender = m->GetString("sex", "");
    record.color = m->GetInt("color", 0);
    record.rank = m->GetInt("rank", -1);
    record.rankScore = m->GetInt("rank_score", -1);
    record.scoreToNextRank = m->GetInt("score_to_next_rank", 0);
    lastAckedMessage = m->GetInt("last_acked_msg", -1);
    record.topPercents = m->GetFloat("top_percents", 100.0f);
    // These last two keys are the exception to the defaults above: when they are absent, the
    // record keeps its current value. A "server_version" that is not a scalar counts as absent.
    if (m->Has("ext_accounts")) record.externalAccounts = m->GetRef("ext_accounts");
    if (m->HasScalar("server_version")) record.serverVersion = m->GetInt("server_version", 0);
}

RefPtr<Config> LoginResponseMessage::WriteToConfig() const
{
    RefPtr<Config> m(new ConfigMapping);
    PutInt(m.Get(), "result", result);
    PutInt(m.Get(), "user_id", record.userId);
    PutText(m.Get(), "login", record.login);
    PutText(m.Get(), "avatar", record.avatar);
    PutText(m.Get(), "email", record.email);
    PutText(m.Get(), "sex", record.gender);
    PutInt(m.Get(), "color", record.color);
    PutInt(m.Get(), "rank", record.rank);
    PutInt(m.Get(), "rank_score", record.rankScore);
    PutInt(m.Get(), "score_to_next_rank", record.scoreToNextRank);
    m->Set("top_percents", new ConfigScalar(record.topPercents));
    // Written only when set, so that a reader's Has test fails and its own accounts stay in place.
    if (record.externalAccounts) m->Set("ext_accounts", record.externalAccounts.Get());
    PutInt(m.Get(), "server_version", record.serverVersion);
    return m;
}

// --- account creation --------------------------------------------------------------------

void CreateUserMessage::ReadFromConfig(const Config* m)
{
    if (!IsMap(m)) return;
    TakeInt(m, "version", version);
    TakeInt(m, "gameID", gameId);
    TakeText(m, "login", login);
    TakeText(m, "email", email);
    TakeText(m, "password", password);
    // Gender and colour are numbers in memory but names in the mapping, so they go through the
    // parse functions here and the name functions when writing. Without the keys the current
    // values stay, for example the initial colour of 1.
    if (m->Has("sex")) gender = ParseGender(m->GetString("sex", ""));
    if (m->Has("color")) colour = ParseColor(m->GetString("color", ""));
    TakeText(m, "avatar", avatar);
}

RefPtr<Config> CreateUserMessage::WriteToConfig() const
{
    RefPtr<Config> m(new ConfigMapping);
    PutInt(m.Get(), "version", version);
    PutInt(m.Get(), "gameID", gameId);
    PutText(m.Get(), "login", login);
    PutText(m.Get(), "email", email);
    PutText(m.Get(), "password", password);
    PutText(m.Get(), "sex", GetGenderName(gender));
    PutText(m.Get(), "color", GetColorName(colour));
    PutText(m.Get(), "avatar", avatar);
    return m;
}

void CreateUserResponse::ReadFromConfig(const Config* m)
{
    // The base reads the fields shared with the request. It returns nothing, so the mapping test
    // has to be repeated before the response's own keys are read.
    CreateUserMessage::ReadFromConfig(m);
    if (!IsMap(m)) return;
    TakeText(m, "usedLoginName", usedLoginName);
    // The key spelling differs from the sign-in reply: "rankScore" and "userID" here, "rank_score"
    // and "user_id" there, while "server_version" is the same in both. The two sets cannot be
    // swapped.
    TakeInt(m, "rank", rank);
    TakeInt(m, "rankScore", rankScore);
    TakeInt(m, "scoreToNextRank", scoreToNextRank);
    TakeInt(m, "userID", userId);
    if (m->Has("success")) success = m->GetBool("success", success);
    if (m->HasScalar("server_version")) serverVersion = m->GetInt("server_version", 0);
    // The current value is the fallback, so a response without this key keeps the initial 6. The
    // number is narrowed to eight bits.
    if (m->Has("responseType")) responseType = int8_t(m->GetInt("responseType", responseType));
}

RefPtr<Config> CreateUserResponse::WriteToConfig() const
{
    // Adds to the mapping the base has built, so the answer repeats the request's fields beside
    // its own.
    RefPtr<Config> m = CreateUserMessage::WriteToConfig();
    PutText(m.Get(), "usedLoginName", usedLoginName);
    PutInt(m.Get(), "rank", rank);
    PutInt(m.Get(), "rankScore", rankScore);
    PutInt(m.Get(), "scoreToNextRank", scoreToNextRank);
    PutInt(m.Get(), "userID", userId);
    m->Set("success", new ConfigScalar(success));
    PutInt(m.Get(), "server_version", serverVersion);
    PutInt(m.Get(), "responseType", responseType);
    return m;
}

// --- end of game ---------------------------------------------------------------------------

RefPtr<PlayerStat> FinalizeGameSessionMessage::CreatePlayerStat() const { return RefPtr<PlayerStat>(new PlayerStat); }

RefPtr<Config> FinalizeGameSessionMessage::WriteToConfig() const
{
    RefPtr<Config> m(new ConfigMapping);
    RefPtr<Config> list(new ConfigSequence);
    // Unset records are skipped, so the list can be shorter than stats. With no records at all,
    // "stats" is still written as an empty sequence.
    for (const auto& stat : stats)
        if (stat) list->Append(stat->ToConfig().Get());
    m->Set("stats", list.Get());
    PutInt(m.Get(), "sessionID", sessionId);
    return m;
}

void FinalizeGameSessionMessage::ReadFromConfig(const Config* m)
{
    if (!IsMap(m)) return;
    if (m->HasSequence("stats"))
        for (const Config* item : m->GetItemsOf("stats")) {
            // The virtual call lets a game's subclass supply its own record type, which then reads
            // the item itself. A null result skips that item.
            RefPtr<PlayerStat> stat = CreatePlayerStat();
            if (!stat) continue;
            stat->FromConfig(item);
            // Records are added after those already in stats, so the vector must be empty
            // beforehand if it is to mirror the mapping.
            stats.push_back(stat);
        }
    TakeInt(m, "sessionID", sessionId);
}

void RegisterAccountMessages(MessageFactory& factory)
{
    // FinalizeGameSessionMessage is not registered here, because a game's subclass brings its own
    // type name.
    factory.Register(kLoginResponseTypeName, &MessageFactory::Make<LoginResponseMessage>);
    factory.Register(kCreateUserMessageTypeName, &MessageFactory::Make<CreateUserMessage>);
    factory.Register(kCreateUserResponseTypeName, &MessageFactory::Make<CreateUserResponse>);
}

}  // namespace Vesk
