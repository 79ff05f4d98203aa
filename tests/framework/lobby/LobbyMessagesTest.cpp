// The lobby messages' read and write rules, and the framework factory.
#include <gtest/gtest.h>

#include "framework/lobby/LobbyMessageFactory.h"
#include "framework/lobby/LobbyMessages.h"
#include "tests/framework/lobby/LobbyFixture.h"

namespace Duv {
namespace {

using lobbytest::Read;
using lobbytest::Yaml;
using Vesk::RefPtr;

// Read builds the message with its constructor and then reads the mapping into it, so each value
// checked here holds after both steps. An absent key ends in a usable value, and an absent
// sub-tree stays a null pointer.
TEST(LobbyMessagesTest, ACreateRequestReadFromAnEmptyMappingHasItsDefaults)
{
    auto request = Read<LobbyCreateSessionRequest>("{}");
    EXPECT_EQ(request->maxPlayers, 4);
    EXPECT_EQ(request->name, Vesk::String("session"));
    EXPECT_FALSE(request->isLive);
    EXPECT_FALSE(request->autostart);
    EXPECT_FALSE(request->settings);
    EXPECT_EQ(request->firstTurnTime, 31536000);
    EXPECT_EQ(request->timeReserve, 31536000);
    // One sum covers the four bounds, which are all expected to be zero.
    EXPECT_EQ(request->minRank + request->maxRank + request->minRep + request->maxRep, 0);
    EXPECT_FALSE(request->slots || request->invites || request->reservations);
}

// A request and an update treat a missing session id differently: the request ends with -1, while
// the update keeps the id it already had.
TEST(LobbyMessagesTest, SessionKeysOfRequestsAndUpdatesReadByTheirOwnRules)
{
    auto join = Read<LobbyJoinSessionRequest>("{slot_id: 2}");
    EXPECT_EQ(join->sessionId, -1);
    EXPECT_EQ(join->slotId, 2);

    // Built by hand rather than through Read, because the fields must hold known values before the
    // first read.
    RefPtr<LobbyStatusUpdate> status(new LobbyStatusUpdate);
    status->sessionId = 12;
    const int64_t built = status->timestamp;
    status->ReadFromConfig(Yaml("{status: 1}").Get());
    EXPECT_EQ(status->sessionId, 12);  // no "sessionID": kept
    EXPECT_EQ(status->timestamp, built);
    // The time arrives as quoted text and needs 64 bits: 1700000000123 is far beyond the range of
    // an int32_t.
    status->ReadFromConfig(Yaml("{timestamp: \"1700000000123\"}").Get());
    EXPECT_EQ(status->timestamp, 1700000000123);

    // Not a mapping: ignored whole, the source stays.
    const Vesk::Config* source = status->GetSource();
    // The comparison is by pointer, so it also fails if the message took the sequence as its new
    // source while leaving the fields alone.
    status->ReadFromConfig(Yaml("[1, 2]").Get());
    EXPECT_EQ(status->GetSource(), source);
}

TEST(LobbyMessagesTest, EightBitFieldsKeepTheirLowByteSigned)
{
    // 300 is 256 + 44, so the low byte is 44. 255 has all eight bits set, which is -1 as a signed
    // byte.
    EXPECT_EQ(Read<LobbyUserStatusUpdate>("{state: 300}")->state, 44);
    EXPECT_EQ(Read<LobbyNewSessionUpdate>("{sess_type: 300}")->sessionType, 44);
    EXPECT_EQ(Read<LobbyNewSessionUpdate>("{sess_type: 255}")->sessionType, -1);
}

TEST(LobbyMessagesTest, TurnListsAppendOnReadAndWriteOnlyWhatTheyHold)
{
    // The users are plain numbers while the times are quoted, and both forms have to parse. The -1
    // shows that a negative reserve keeps its sign.
    RefPtr<Vesk::Config> tree = Yaml("{users: [3, 4], timeouts: [\"30\", \"45\"], reserves: [\"100\", \"-1\"]}");
    RefPtr<LobbyStartTurnUpdate> update(new LobbyStartTurnUpdate);
    update->ReadFromConfig(tree.Get());
    // Reading the same tree again doubles the lists instead of replacing them, so a message that
    // should hold one update must be read into a fresh object.
    update->ReadFromConfig(tree.Get());
    EXPECT_EQ(update->users, (std::vector<int32_t>{3, 4, 3, 4}));
    EXPECT_EQ(update->reserves, (std::vector<int64_t>{100, -1, 100, -1}));

    RefPtr<LobbyStartTurnUpdate> bare(new LobbyStartTurnUpdate);
    bare->users = {7};
    // An empty list leaves no key behind, so a reader can tell "not sent" from "sent with
    // entries".
    RefPtr<Vesk::Config> written = bare->WriteToConfig();
    EXPECT_TRUE(written->HasSequence("users"));
    EXPECT_FALSE(written->Has("timeouts"));
    EXPECT_FALSE(written->Has("reserves"));
    EXPECT_TRUE(written->Get("timestamp")->GetKind() == Vesk::Config::KIND_STRING ||
                written->Get("timestamp")->GetKind() == Vesk::Config::KIND_SCALAR);
}

TEST(LobbyMessagesTest, AListResponseKeepsTheListsItWasNotSent)
{
    // A null list after reading means the server did not send it, and writing keeps that
    // distinction by leaving the key out.
    auto response = Read<LobbyGetListResponse>("{session_list: {open_sessions: [{sessionID: 1}]}}");
    ASSERT_TRUE(response->openSessions);
    EXPECT_FALSE(response->finishedSessions);
    RefPtr<Vesk::Config> written = response->WriteToConfig();
    EXPECT_TRUE(written->Get("session_list")->Has("open_sessions"));
    EXPECT_FALSE(written->Get("session_list")->Has("finished_sessions"));
    EXPECT_EQ(Read<LobbyUserRankUpdate>("{}")->rank, 1);
}

TEST(LobbyMessagesTest, KindsFollowTheClassTree)
{
    RefPtr<LobbyJoinSessionRequest> join(new LobbyJoinSessionRequest);
    EXPECT_TRUE(join->IsKindOf(kLobbyRequestTypeName));
    EXPECT_TRUE(join->IsKindOf(kLobbySessionRequestTypeName));
    EXPECT_TRUE(join->IsKindOf(Vesk::kNetMessageObjectTypeName));
    EXPECT_TRUE(join->IsKindOf(Vesk::kNetMessageTypeName));
    // Held through the base class, so the answer has to come from the object's own class and not
    // from the pointer's type.
    const std::vector<RefPtr<LobbyMsg>> updates = {
        RefPtr<LobbyMsg>(new LobbyNumbersUpdate), RefPtr<LobbyMsg>(new LobbyStatusUpdate),
        RefPtr<LobbyMsg>(new LobbyUserJoinUpdate), RefPtr<LobbyMsg>(new LobbyUserRankUpdate)};
    for (const auto& update : updates) EXPECT_FALSE(update->IsKindOf(kLobbyRequestTypeName)) << update->GetTypeName();
    EXPECT_TRUE(RefPtr<LobbyUserJoinUpdate>(new LobbyUserJoinUpdate)->IsKindOf(kLobbyUserUpdateTypeName));
    EXPECT_TRUE(RefPtr<LobbyUserRankUpdate>(new LobbyUserRankUpdate)->IsKindOf(kLobbyUserUpdateTypeName));
    // Names are compared by identity: an equal text elsewhere is not the name.
    static const char copy[] = "DUV_LobbyRequest";
    // An array has storage of its own, so its address differs from that of the type name whatever
    // the text. IsKindOf therefore needs the declared constants, not literals typed at the call.
    EXPECT_FALSE(join->IsKindOf(copy));
}

TEST(LobbyMessagesTest, TheFactoryMakesEveryRegisteredClassAndNothingAbstract)
{
    // The lobby classes are there from construction; the engine's are added by the separate call
    // at the end, which must leave the lobby names in place.
    RefPtr<MessageFactory> factory(new MessageFactory);
    RefPtr<Vesk::NetMessageObject> rank = factory->Create("DUV_LobbyUserRankUpdate");
    ASSERT_TRUE(rank);
    EXPECT_EQ(static_cast<LobbyUserRankUpdate*>(rank.Get())->rank, 1);
    for (const char* name : {"DUV_LobbyUserUpdate", "DUV_LobbyMsg", "DUV_LobbyRequest", "DUV_LobbySessionUpdate"})
        EXPECT_FALSE(factory->Create(name)) << name;
    // The first creator of a name stays.
    factory->Register("DUV_LobbyNumbersUpdate", &Vesk::MessageFactory::Make<LobbyStatusUpdate>);
    // The second registration offered another class for this name, so a replaced creator would
    // show up here as a different type name.
    EXPECT_STREQ(factory->Create("DUV_LobbyNumbersUpdate")->GetTypeName(), "DUV_LobbyNumbersUpdate");
    // Every name the model listens to is made as its own class.
    for (const char* name : LobbyData::GetListenedNames()) {
        // EXPECT_EQ on C strings compares addresses, so this also proves that the listened name is
        // the very constant the class reports, as comparison by identity requires.
        RefPtr<Vesk::NetMessageObject> made = factory->Create(name);
        ASSERT_TRUE(made) << name;
        EXPECT_EQ(made->GetTypeName(), name);
    }
    factory->RegisterEngineMessages();
    EXPECT_TRUE(factory->IsRegistered("VESK_LoadSessionMsg"));
    EXPECT_TRUE(factory->IsRegistered("DUV_LobbyGetListRequest"));
}

}  // namespace
}  // namespace Duv
