// The sign-in reply and account-creation messages, and the end-of-game
// message base.
#include <gtest/gtest.h>

#include "engine/net/AccountMessages.h"

namespace Vesk {
namespace {

// The reference returned here lives until the end of the full expression it is used in, so passing
// Tree(...).Get() straight into ReadFromConfig is valid; keeping that raw pointer for a later
// statement would not be.
RefPtr<Config> Tree(const char* text) { return ParseYaml(String(text)); }

TEST(AccountMessagesTest, ASignInReplyTakesItsReadDefaults)
{
    RefPtr<LoginResponseMessage> reply(new LoginResponseMessage);
    // The fields are filled with old values first, so the checks below can tell a field reset to
    // its default from one merely left alone.
    reply->record.rank = 9;
    reply->record.avatar = "old.png";
    reply->record.email = "old@example.invalid";
    reply->record.gender = "Male";
    reply->ReadFromConfig(Tree("{user_id: 12, login: ann}").Get());
    EXPECT_EQ(reply->record.userId, 12);
    EXPECT_EQ(reply->record.rank, -1);  // missing: the default, not what it held
    EXPECT_TRUE(reply->record.avatar.IsEmpty());
    EXPECT_TRUE(reply->record.email.IsEmpty());
    EXPECT_TRUE(reply->record.gender.IsEmpty());
    EXPECT_EQ(reply->result, -1);
    EXPECT_EQ(reply->lastAckedMessage, -1);
    EXPECT_FLOAT_EQ(reply->record.topPercents, 100.0f);
    // A result of 255 must come out as -1, just as the byte 0xFF does when taken as signed. That
    // is also the value of a missing result, so the two cannot be told apart after reading.
    reply->ReadFromConfig(Tree("{top_percents: 12.5, result: 255, server_version: 350}").Get());
    EXPECT_FLOAT_EQ(reply->record.topPercents, 12.5f);
    EXPECT_EQ(reply->result, -1);
    EXPECT_EQ(reply->record.serverVersion, 350);
    RefPtr<LoginResponseMessage> back(new LoginResponseMessage);
    back->ReadFromConfig(reply->WriteToConfig().Get());
    EXPECT_EQ(back->record.serverVersion, 350);
    // With no linked accounts set, the key is left out of the written config altogether rather
    // than written empty.
    EXPECT_FALSE(reply->WriteToConfig()->Has("ext_accounts"));
}

TEST(AccountMessagesTest, AccountCreationNamesGenderAndColour)
{
    RefPtr<CreateUserMessage> create(new CreateUserMessage);
    create->gender = 2;
    create->colour = 3;
    RefPtr<Config> written = create->WriteToConfig();
    // Gender and colour are numbers in the object but words in the config: 2 is written as Unknown
    // and 3 as green.
    EXPECT_EQ(written->GetString("sex", ""), String("Unknown"));
    EXPECT_EQ(written->GetString("color", ""), String("green"));
    // The word is matched without regard to case, and FEMALE reads back as 1.
    create->ReadFromConfig(Tree("{sex: FEMALE}").Get());
    EXPECT_EQ(create->gender, 1);

    RefPtr<CreateUserResponse> response(new CreateUserResponse);
    // The response also answers to the type name of the creation request, so a kind check for the
    // request accepts both; code that must tell them apart needs the exact type name.
    EXPECT_TRUE(response->IsKindOf(kCreateUserMessageTypeName));
    EXPECT_TRUE(response->success);
    EXPECT_EQ(response->responseType, 6);
    // Here server_version is a map where a number is expected. The other fields of the same config
    // must still be read.
    response->ReadFromConfig(Tree("{login: zed, userID: 77, success: false, server_version: {a: 1}}").Get());
    EXPECT_EQ(response->login, String("zed"));
    EXPECT_EQ(response->userId, 77);
    EXPECT_FALSE(response->success);
    EXPECT_EQ(response->serverVersion, 0);  // not a scalar: not read
}

TEST(AccountMessagesTest, TheEngineCatalogueMakesThemByNameOnce)
{
    RefPtr<MessageFactory> factory(new MessageFactory);
    factory->RegisterEngineMessages();
    for (const char* name : {kLoginResponseTypeName, kCreateUserMessageTypeName, kCreateUserResponseTypeName}) {
        RefPtr<NetMessageObject> made = factory->Create(name);
        ASSERT_TRUE(made) << name;
        EXPECT_STREQ(made->GetTypeName(), name);
    }
    // The end-of-game message is not among the engine's registered messages, and asking for an
    // unregistered name gives a null reference.
    EXPECT_FALSE(factory->Create(kFinalizeGameSessionMessageTypeName));
    // The first registration of a name holds: this attempt to tie the sign-in name to another
    // class changes nothing, as the next line shows.
    factory->Register(kLoginResponseTypeName, &MessageFactory::Make<CreateUserMessage>);
    EXPECT_STREQ(factory->Create(kLoginResponseTypeName)->GetTypeName(), kLoginResponseTypeName);
}

TEST(AccountMessagesTest, EndOfGameRecordsRoundTrip)
{
    RefPtr<FinalizeGameSessionMessage> message(new FinalizeGameSessionMessage);
    message->sessionId = 31;
    RefPtr<PlayerStat> stat(new PlayerStat);
    stat->m_userId = 4;
    stat->m_login = "ann";
    // A null entry in the list is skipped when writing, so two entries here become one item in the
    // config.
    message->stats = {stat, nullptr};
    RefPtr<Config> written = message->WriteToConfig();
    EXPECT_EQ(written->GetItemsOf("stats").size(), 1u);
    RefPtr<FinalizeGameSessionMessage> back(new FinalizeGameSessionMessage);
    back->ReadFromConfig(written.Get());
    ASSERT_EQ(back->stats.size(), 1u);
    EXPECT_EQ(back->stats[0]->m_userId, 4);
    EXPECT_EQ(back->sessionId, 31);
    // A list at the top level has no named fields, so the records read before stay. This differs
    // from the sign-in reply, where a missing field falls back to its default.
    back->ReadFromConfig(Tree("[1]").Get());
    EXPECT_EQ(back->stats.size(), 1u);
}

}  // namespace
}  // namespace Vesk
