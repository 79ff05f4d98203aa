// The end-of-game result message: its data tree, the bytes of that tree in
// the binary form, and reading it back into the game's own records.
#include <gtest/gtest.h>

#include <string>

#include "engine/net/NetMessages.h"
#include "framework/lobby/LobbyMessages.h"
#include "game/session/online/FinalizeMessage.h"
#include "game/session/online/GameMessageFactory.h"

namespace {

using Zov::ZovFinalizeGameSessionMessage;
using Zov::ZovPlayerStat;

// The binary form written by hand: little-endian int32s, texts as their
// length and bytes, a node as its kind (2 sequence, 3 mapping, 4 text,
// 5 int) and contents; mapping keys longest first, then in byte order.
struct MessageBytes {
    std::string out;
    MessageBytes& I(int32_t v)
    {
        for (int i = 0; i < 4; ++i) out.push_back(char((uint32_t(v) >> (8 * i)) & 0xff));
        return *this;
    }
    MessageBytes& T(const std::string& s)
    {
        I(int32_t(s.size()));
        out += s;
        return *this;
    }
    MessageBytes& Key(const std::string& key) { return T(key); }
    MessageBytes& Int(int32_t v) { return I(5).I(v); }
    MessageBytes& Text(const std::string& s) { return I(4).T(s); }
};

Vesk::RefPtr<ZovPlayerStat> Stat(int user, const char* login, int score, int age)
{
    Vesk::RefPtr<ZovPlayerStat> stat(new ZovPlayerStat());
    stat->m_userId = user;
    stat->m_login = Vesk::String(login);
    stat->m_score = score;
    stat->m_finalAge = age;
    return stat;
}

TEST(FinalizeMessage, TheTreeAndItsBytes)
{
    ZovFinalizeGameSessionMessage message;
    EXPECT_STREQ(message.GetTypeName(), "ZOV_ZovFinalizeGameSessionMessage");
    message.sessionId = 77;
    message.stats.emplace_back(Stat(12, "Ann", 41, 4).Get());
    message.stats.emplace_back(nullptr);  // a record that is not set is left out
    message.stats.emplace_back(Stat(13, "Bo", -9, 2).Get());
    Vesk::String binary;
    message.WriteToConfig()->ToBinary(binary, 0);

    MessageBytes expected;
    expected.I(1);                      // the binary form's version
    expected.I(3).I(2);                 // a mapping of two
    expected.Key("sessionID").Int(77);  // nine letters before five
    expected.Key("stats").I(2).I(2);    // a sequence of two
    auto stat = [&](int user, const char* login, int score, int age) {
        expected.I(3).I(5);
        expected.Key("finalAge").Int(age);
        expected.Key("avatar").Text("");
        expected.Key("userID").Int(user);
        expected.Key("login").Text(login);
        expected.Key("score").Int(score);
    };
    stat(12, "Ann", 41, 4);
    stat(13, "Bo", -9, 2);
    EXPECT_EQ(std::string(binary.CStr(), size_t(binary.Length())), expected.out);
}

TEST(FinalizeMessage, ReadingMakesTheGamesRecordsWithTheirDefaults)
{
    Vesk::RefPtr<Vesk::Config> tree = Vesk::ParseYaml(
        Vesk::String("{sessionID: 9, stats: [{userID: 5, login: Cy, score: 17}, {userID: 6, finalAge: 1}]}"));
    ZovFinalizeGameSessionMessage message;
    message.ReadFromConfig(tree.Get());
    EXPECT_EQ(message.sessionId, 9);
    ASSERT_EQ(message.stats.size(), 2u);
    auto* first = dynamic_cast<ZovPlayerStat*>(message.stats[0].Get());
    auto* second = dynamic_cast<ZovPlayerStat*>(message.stats[1].Get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->m_userId, 5);
    EXPECT_STREQ(first->m_login.CStr(), "Cy");
    EXPECT_EQ(first->m_score, 17);
    EXPECT_EQ(first->m_finalAge, 4);
    EXPECT_EQ(second->m_score, 0);
    EXPECT_EQ(second->m_finalAge, 1);

    // Anything but a mapping, or stats that are not a list, read nothing.
    ZovFinalizeGameSessionMessage other;
    other.ReadFromConfig(Vesk::ParseYaml(Vesk::String("[1, 2]")).Get());
    other.ReadFromConfig(Vesk::ParseYaml(Vesk::String("{stats: 3}")).Get());
    EXPECT_TRUE(other.stats.empty());
    EXPECT_EQ(other.sessionId, 0);
    other.ReadFromConfig(Vesk::ParseYaml(Vesk::String("{stats: 3, sessionID: 8}")).Get());
    EXPECT_TRUE(other.stats.empty());
    EXPECT_EQ(other.sessionId, 8) << "the session's id without records";

    // A key the mapping lacks keeps what the record held.
    struct Case {
        const char* tree;
        int32_t score, finalAge;
    };
    for (const Case& c : {Case{"{userID: 1}", 23, 2}, Case{"{score: 5}", 5, 2}, Case{"{finalAge: 0}", 23, 0}}) {
        ZovPlayerStat stat;
        stat.m_score = 23;
        stat.m_finalAge = 2;
        stat.FromConfig(Vesk::ParseYaml(Vesk::String(c.tree)).Get());
        EXPECT_EQ(stat.m_score, c.score) << c.tree;
        EXPECT_EQ(stat.m_finalAge, c.finalAge) << c.tree;
    }
}

// Peers spell the message's name two ways: the game's factory reads it under
// either, the game writes its own, and the framework's names stay known.
TEST(FinalizeMessage, TheGamesFactoryReadsBothSpellingsAndWritesItsOwn)
{
    Vesk::RefPtr<Zov::MessageFactory> factory(new Zov::MessageFactory);
    Vesk::MessageEnvelope envelope(factory.Get());
    Vesk::RefPtr<Vesk::Config> data =
        Vesk::ParseYaml(Vesk::String("{sessionID: 4, stats: [{userID: 7, login: Di, score: 30, finalAge: 2}]}"));
    for (const char* name : {"ZOV_ZovFinalizeGameSessionMessage", "ZOV_ZOVFinalizeGameSessionMessage"}) {
        SCOPED_TRACE(name);
        Vesk::RefPtr<Vesk::NetMessage> made = envelope.CreateMessage(name, data.Get());
        auto* message = dynamic_cast<ZovFinalizeGameSessionMessage*>(made.Get());
        ASSERT_TRUE(message);
        EXPECT_EQ(message->sessionId, 4);
        ASSERT_EQ(message->stats.size(), 1u);
        auto* stat = dynamic_cast<ZovPlayerStat*>(message->stats[0].Get());
        ASSERT_TRUE(stat);
        EXPECT_EQ(stat->m_score, 30);
        EXPECT_EQ(stat->m_finalAge, 2);
        Vesk::RefPtr<Vesk::NetMessageConfig> wrapped = envelope.Wrap(message);
        ASSERT_TRUE(wrapped);
        EXPECT_EQ(wrapped->GetBody()->GetString("messageID", ""), Vesk::String("ZOV_ZovFinalizeGameSessionMessage"));
    }
    for (const char* name : {Duv::kLobbyGetListRequestTypeName, Duv::kLobbyUserRankUpdateTypeName})
        EXPECT_TRUE(factory->IsRegistered(name)) << name;
}

}  // namespace
