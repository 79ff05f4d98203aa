// The achievement, profile cloud, relation, reward and restriction messages:
// their read and write rules, and their names in the framework factory.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "framework/lobby/LobbyMessageFactory.h"
#include "framework/lobby/SocialMessages.h"
#include "tests/framework/lobby/LobbyFixture.h"

namespace Duv {
namespace {

using lobbytest::Read;
using lobbytest::Yaml;
using Vesk::RefPtr;

TEST(SocialMessagesTest, AchievementEntries)
{
    // The params are stored without repeats and in order: b, a, b becomes a and b. That gives the
    // size of 2 below, and it makes a the first item written although b was read first.
    auto progress = Read<AchievementProgressMsg>("{name: wonders, progress: 5, params: [b, a, b]}");
    EXPECT_EQ(progress->entry.bestProgress, 5);
    EXPECT_EQ(progress->entry.params.size(), 2u);
    RefPtr<Vesk::Config> written = progress->WriteToConfig();
    // An entry read without custom data leaves the key out when written, instead of writing an
    // empty value.
    EXPECT_FALSE(written->Has("customData"));
    ASSERT_TRUE(written->HasSequence("params"));
    EXPECT_EQ(written->GetItemsOf("params")[0]->AsString(), Vesk::String("a"));
    // No mapping has been read here, so 1 is the value a newly built message starts with.
    EXPECT_EQ(RefPtr<AchievementProgressMsg>(new AchievementProgressMsg)->carried, 1);

    RefPtr<SynchronizeAchievementsMsg> sync(new SynchronizeAchievementsMsg);
    // Even with no entries the key is written as a sequence, so a reader finds an empty list and
    // not a missing one.
    EXPECT_TRUE(sync->WriteToConfig()->HasSequence("list"));
    RefPtr<Vesk::Config> two = Yaml("{list: [{name: a}, {name: b}]}");
    // Reading this message replaces its entries. Two are read, then one, and only c is left; were
    // they appended, the size would be 3. The profile and reward lists further down behave the
    // other way.
    sync->ReadFromConfig(two.Get());
    sync->ReadFromConfig(Yaml("{list: [{name: c}]}").Get());
    ASSERT_EQ(sync->entries.size(), 1u);
    EXPECT_EQ(sync->entries[0].name, Vesk::String("c"));

    RefPtr<RequestChangedAchievements> ask(new RequestChangedAchievements);
    // The number needs more than 32 bits, so a field narrowed to an int would fail too. Reading an
    // empty mapping must leave it as it was, because a missing key keeps the current value.
    ask->lastSynchro = 1234567890123;
    ask->ReadFromConfig(Yaml("{}").Get());
    EXPECT_EQ(ask->lastSynchro, 1234567890123);
    // Without a session_id the message holds -1, which cannot be mistaken for session 0.
    EXPECT_EQ(Read<PuppetMasterMsg>("{}")->sessionId, -1);
    EXPECT_EQ(Read<PuppetMasterMsg>("{session_id: 17}")->sessionId, 17);
}

TEST(SocialMessagesTest, ProfileCloud)
{
    auto list = Read<ServerProfilesListMsg>("{}");
    EXPECT_TRUE(list->entries.empty());
    RefPtr<Vesk::Config> one = Yaml("{list: [{name: p, time: 5, device: d}]}");
    // Each read of this message appends. The same one-item list read twice gives two entries, so
    // code that uses a message object again must empty it first.
    list->ReadFromConfig(one.Get());
    list->ReadFromConfig(one.Get());
    EXPECT_EQ(list->entries.size(), 2u);
    EXPECT_EQ(list->entries[1].time, 5);
    auto download = Read<DownloadProfileMsg>("{name: p, file: abc}");
    // A missing configuration stays null and is left out again on writing, so the other side can
    // tell "none" from "empty".
    EXPECT_FALSE(download->configuration);
    EXPECT_FALSE(download->WriteToConfig()->Has("conf"));

    RefPtr<UploadProfileMsg> upload(new UploadProfileMsg);
    // A path that cannot be opened leaves the file content empty. The call reports nothing here,
    // so the length is what shows the failure.
    upload->LoadFile("ram://no/such/profile.dat");
    EXPECT_EQ(upload->file.Length(), 0);
}

TEST(SocialMessagesTest, Relations)
{
    auto empty = Read<IncomingFriendRequestMsg>("{}");
    // The relation object is created even when the mapping has nothing for it, so its fields can
    // be read at once. Its account, by contrast, stays null.
    ASSERT_TRUE(empty->relation);
    EXPECT_EQ(empty->relation->targetId, 0);
    EXPECT_EQ(empty->relation->type, -13);
    EXPECT_FALSE(empty->relation->seen);
    EXPECT_FALSE(empty->relation->account);

    // A last update beyond 32 bits comes back as its low half, signed.
    for (const auto& [written, read] : std::vector<std::pair<int64_t, int64_t>>{{(1ll << 32) + 5, 5}, {(1ll << 32) - 1, -1}}) {
        // 4294967296 + 5 keeps only 5 in its low 32 bits. 4294967295 has all of those bits set,
        // which is -1 as a signed number.
        RefPtr<UserRelation> relation(new UserRelation);
        relation->lastUpdate = written;
        RefPtr<UserRelation> back(new UserRelation);
        back->ReadFromConfig(relation->WriteToConfig().Get());
        EXPECT_EQ(back->lastUpdate, read) << written;
        EXPECT_FALSE(relation->WriteToConfig()->Has("onlineAccount"));
    }
    RefPtr<IncomingFriendRequestMsg> bare(new IncomingFriendRequestMsg);
    RefPtr<Vesk::Config> form = bare->WriteToConfig();
    // The fallbacks 0 and 1 differ from the expected -13 and 0, so a key that was not written
    // makes these checks fail instead of passing by chance.
    EXPECT_EQ(form->GetInt("type", 0), -13);
    EXPECT_EQ(form->GetInt("targetID", 1), 0);

    // The outer keys are numbers held as text. The key x is no number and is filed under 0, so the
    // two groups are 2 and 0. On writing, the numbers become text keys again.
    auto listed = Read<RelationsListMsg>("{\"2\": {\"7\": {targetID: 7, seen: false}}, x: {\"9\": {seen: true}}}");
    ASSERT_EQ(listed->relations.size(), 2u);
    EXPECT_EQ(listed->relations[2][7]->targetId, 7);
    EXPECT_TRUE(listed->relations[0][9]->seen);
    RefPtr<Vesk::Config> back = listed->WriteToConfig();
    EXPECT_TRUE(back->Get("2")->Has("7"));

    // This message's keys begin with an underscore, unlike those of the other messages here, so
    // the spelling is part of its format.
    auto confirm = Read<FriendRequestResponseConfirmMsg>("{_senderUserID: 3, _accept: true, _relation: {targetID: 3}}");
    EXPECT_TRUE(confirm->accept);
    ASSERT_TRUE(confirm->relation);
    EXPECT_EQ(confirm->relation->targetId, 3);
}

TEST(SocialMessagesTest, RewardsAndRestrictions)
{
    EXPECT_EQ(Read<RewardWriteMsg>("{}")->amount, 1);
    RefPtr<Vesk::Config> rewards = Yaml("{reward_list: [{id: gold, amount: 3, last_change: \"99\"}]}");
    RefPtr<RewardGetListResponse> list(new RewardGetListResponse);
    // The list is read twice and grows to 2, since this message appends as the profile list does.
    // The last change arrives as the quoted text "99" and is still read as the number 99.
    list->ReadFromConfig(rewards.Get());
    list->ReadFromConfig(rewards.Get());
    ASSERT_EQ(list->rewards.size(), 2u);
    EXPECT_EQ(list->rewards[0].lastChange, 99);

    auto restrictions = Read<SessionsRestrictionsListMsg>(
        "{user_id: 4, restrictions: [{session_type: 5, max_unlocked: 1}, {session_type: 2, unlocked_count: 1}, "
        "{session_type: 2, unlocked_count: 8}]}");
    // Restrictions are keyed by session type, so the three records make two. The second record for
    // type 2 replaces the first, which is why its unlocked count is 8 and not 1.
    ASSERT_EQ(restrictions->restrictions.size(), 2u);
    EXPECT_EQ(restrictions->restrictions[2].unlockedCount, 8);
    EXPECT_EQ(restrictions->restrictions[5].timeInterval, 0);
    RefPtr<Vesk::Config> written = restrictions->WriteToConfig();
    // Writing follows the key order, 2 before 5, although type 5 was read first.
    EXPECT_EQ(written->GetItemsOf("restrictions")[0]->GetInt("session_type", 0), 2);
    EXPECT_EQ(written->GetItemsOf("restrictions")[1]->GetInt("session_type", 0), 5);
}

TEST(SocialMessagesTest, TheFactoryKnowsEveryFrameworkName)
{
    const char* const names[] = {
        "DUV_LobbyGetListRequest", "DUV_LobbyCreateSessionRequest", "DUV_LobbyJoinSessionRequest",
        "DUV_LobbyLeaveSessionRequest", "DUV_LobbyCancelSessionRequest", "DUV_LobbyStartSessionRequest",
        "DUV_LobbyMoveToSlotRequest", "DUV_LobbyKickUserRequest", "DUV_LobbyDropSessionRequest",
        "DUV_LobbyLoadSessionRequest", "DUV_LobbyGetListResponse", "DUV_LobbyNumbersUpdate",
        "DUV_LobbySettingsUpdate", "DUV_LobbyStatusUpdate", "DUV_LobbyChatUpdate", "DUV_LobbyNewSessionUpdate",
        "DUV_LobbyStartTurnUpdate", "DUV_LobbyEndTurnUpdate", "DUV_LobbyRemoveSessionUpdate", "DUV_LobbyStartUpdate",
        "DUV_LobbyChangeOwner", "DUV_LobbyDecisionUpdate", "DUV_LobbyUserStatusUpdate", "DUV_LobbyUserRankUpdate",
        "DUV_LobbyUserAvatarUpdate", "DUV_LobbyUserLoginUpdate", "DUV_LobbyUserSexUpdate",
        "DUV_LobbyUserColorUpdate", "DUV_LobbyUserJoinUpdate", "DUV_LobbyUserLeftUpdate",
        "DUV_LobbyUserLeftGameUpdate", "DUV_LobbySessionExpiredUpdate", "DUV_LobbyUserChangeSlotUpdate",
        "DUV_LobbyUserUnseenChatMsgsUpdate", "DUV_SetIngameChatSeenMsg", "DUV_PuppetMasterMsg",
        "DUV_RequestChangedAchievements", "DUV_SynchronizeAchievementsMsg", "DUV_AchievementProgressMsg",
        "DUV_AskProfilesList", "DUV_ServerProfilesListMsg", "DUV_AskDownloadProfileMsg", "DUV_DownloadProfileMsg",
        "DUV_UploadProfileMsg", "DUV_UploadProfileAck", "DUV_AskRelationListMsg", "DUV_SetRelationsSeenMsg",
        "DUV_RelationsListMsg", "DUV_FriendRequestMsg", "DUV_IncomingFriendRequestMsg",
        "DUV_FriendRequestResponseMsg", "DUV_FriendRequestResponseConfirmMsg", "DUV_FriendRemoveMsg",
        "DUV_FriendRemoveResponse", "DUV_IgnoreUserMsg", "DUV_UnignoreUserMsg", "DUV_RewardWriteMsg",
        "DUV_RewardGetListMsg", "DUV_RewardGetListResponse", "DUV_AskSessionsRestrictionsMsg",
        "DUV_SessionsRestrictionsListMsg"};
    // A name added to the factory stops this from compiling until the list above grows as well.
    // Only the number of names is compared here; the loop below checks each name itself.
    static_assert(sizeof(names) / sizeof(names[0]) == MessageFactory::kFrameworkNameCount);
    RefPtr<MessageFactory> factory(new MessageFactory);
    for (const char* name : names) {
        RefPtr<Vesk::NetMessageObject> made = factory->Create(name);
        ASSERT_TRUE(made) << name;
        EXPECT_STREQ(made->GetTypeName(), name);
        EXPECT_TRUE(made->IsKindOf(made->GetTypeName()));
        // Every message survives its own mapping.
        RefPtr<Vesk::NetMessageObject> again = factory->Create(name);
        // The message was never filled, so this writes and reads the form that default values
        // take.
        again->ReadFromConfig(made->WriteToConfig().Get());
    }
}

}  // namespace
}  // namespace Duv
