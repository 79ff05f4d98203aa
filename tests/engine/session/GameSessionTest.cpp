/*
 * Exercises the session's player list, the player's link back to its session, the routing of
 * engine events to session handlers, and the stored forms of players and player statistics.
 * Ownership is checked through exact reference counts, so an extra reference kept by the session
 * shows up as a failed number. The storage tests write an object, read it into a second one with
 * different starting values, and then feed in short or partial input.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/Config.h"
#include "engine/session/Event.h"
#include "engine/session/GameSession.h"
#include "engine/session/Player.h"
#include "engine/session/PlayerStat.h"
#include "engine/core/Serialization.h"

namespace {

using namespace Vesk;

// The session may be null; the serialization test builds players that belong to none.
RefPtr<Player> MakePlayer(GameSession* s, int id, const char* name = "")
{
    RefPtr<Player> p(new Player(s));
    p->SetId(id);
    p->SetName(name);
    return p;
}

TEST(GameSessionTest, PlayersAreUniqueByIdAndLookedUpSafely)
{
    RefPtr<GameSession> s(new GameSession());
    EXPECT_FALSE(s->AddPlayer(nullptr));
    RefPtr<Player> a = MakePlayer(s, 1, "a");
    EXPECT_TRUE(s->AddPlayer(a));
    EXPECT_FALSE(s->AddPlayer(MakePlayer(s, 1, "dup")));
    EXPECT_TRUE(s->AddPlayer(MakePlayer(s, 2, "b")));
    EXPECT_EQ(s->GetPlayerCount(), 2);
    EXPECT_EQ(s->FindPlayer(1).Get(), a.Get());
    EXPECT_FALSE(s->FindPlayer(7));
    // GetPlayer takes a position, while FindPlayer takes an id. With two players, -1 and 2 are out
    // of range, and position 1 holds the player with id 2.
    EXPECT_FALSE(s->GetPlayer(-1));
    EXPECT_FALSE(s->GetPlayer(2));
    EXPECT_STREQ(s->GetPlayer(1)->GetName().CStr(), "b");

    s->RemovePlayerById(9);
    s->RemovePlayer(MakePlayer(s, 1));  // same id, other object: not removed
    EXPECT_EQ(s->GetPlayerCount(), 2);
    s->RemovePlayer(a);
    EXPECT_EQ(s->GetPlayerCount(), 1);
    s->RemovePlayerById(2);
    EXPECT_EQ(s->GetPlayerCount(), 0);
    // A count of 1 means that the local pointer is the last owner, so removal dropped the
    // session's reference. ClearPlayers is held to the same below.
    EXPECT_EQ(a->GetRefCount(), 1);
    s->AddPlayer(a);
    s->ClearPlayers();
    EXPECT_EQ(a->GetRefCount(), 1);
}

TEST(GameSessionTest, LocalPlayerAndItsWeakLinkToTheSession)
{
    RefPtr<Player> p;
    {
        RefPtr<GameSession> s(new GameSession());
        EXPECT_EQ(s->GetSessionId(), 0);
        EXPECT_FALSE(s->IsReplaying());
        EXPECT_TRUE(s->Update(16.0f));
        p = MakePlayer(s, 0);
        s->AddPlayer(p);
        EXPECT_FALSE(p->IsLocal());
        s->SetLocalPlayer(p);
        EXPECT_TRUE(p->IsLocal());
        EXPECT_EQ(p->GetSession(), s.Get());
        // One reference is the test's own; the other two came with AddPlayer and SetLocalPlayer.
        EXPECT_EQ(p->GetRefCount(), 3);
    }
    // The player outlives its session.
    EXPECT_EQ(p->GetRefCount(), 1);
    // Destroying the session must reset the player's plain pointer to it, or this call would
    // return a dangling address.
    EXPECT_EQ(p->GetSession(), nullptr);
    EXPECT_FALSE(p->IsLocal());
}

class RecordingSession : public GameSession {
public:
    void OnPlayerReplacedByAI(RefPtr<BaseEvent> e) override { calls += "ai "; }
    void OnPlayerLeftSession(RefPtr<BaseEvent> e) override { calls += "left "; }
    void OnPlayerReplaced(RefPtr<BaseEvent> e) override { calls += "replaced "; }
    void OnChatMessage(RefPtr<BaseEvent> e) override { calls += "chat "; }
    std::string calls;
};

TEST(GameSessionTest, EngineEventsReachTheirSessionHandlers)
{
    RefPtr<RecordingSession> s(new RecordingSession());
    RefPtr<BaseEvent> events[] = {new EventPlayerReplacedByAI(), new EventPlayerLeftSession(),
                                  new PlayerReplacedEvent(),     new EventChatMessage(),
                                  new EventPlayerQuit(),         new EventTest()};
    for (auto& e : events) {
        e->Apply(s);
        // Applying an event without a session must do nothing, and neither call may keep a
        // reference to the event.
        e->Apply(nullptr);
        EXPECT_EQ(e->GetRefCount(), 1);
    }
    // The order follows the array. The last two events reach none of the four recorded handlers.
    EXPECT_EQ(s->calls, "ai left replaced chat ");
}

TEST(PlayerTest, SerializedForm)
{
    RefPtr<Player> p = MakePlayer(nullptr, 3, "Joe");
    p->m_localControl = 0;
    std::stringstream stream;
    BinFormatter<std::stringstream> f(stream);
    SerializationContext out(&f, true);
    ASSERT_EQ(p->Serialize(out), 0);
    // Four bytes of id, low byte first, one of local control, four of name length, then the name:
    // 4 + 1 + 4 + 3 = 12. The explicit length keeps the string from ending at its first zero byte.
    EXPECT_EQ(stream.str(), std::string("\x03\x00\x00\x00\x00\x03\x00\x00\x00Joe", 12));

    // The id of -1 and the default local control of 1 differ from the stored 3 and 0, so both must
    // come from the stream.
    RefPtr<Player> q = MakePlayer(nullptr, -1);
    SerializationContext in(&f, false);
    f.RewindRead();
    ASSERT_EQ(q->Serialize(in), 0);
    EXPECT_EQ(q->GetId(), 3);
    EXPECT_EQ(q->m_localControl, 0);
    EXPECT_STREQ(q->GetName().CStr(), "Joe");

    // The name claims nine bytes but one follows, and the read must report 1 instead of 0.
    std::stringstream shortStream(std::string("\x03\x00\x00\x00\x01\x09\x00\x00\x00J", 10));
    BinFormatter<std::stringstream> sf(shortStream);
    SerializationContext shortIn(&sf, false);
    EXPECT_EQ(q->Serialize(shortIn), 1);
}

TEST(PlayerTest, FreshPlayerDefaults)
{
    RefPtr<Player> p(new Player(nullptr));
    EXPECT_EQ(p->GetId(), -1);
    EXPECT_EQ(p->GetGender(), 0);
    EXPECT_EQ(p->m_userId, 0);
    EXPECT_EQ(p->m_localControl, 1);
    EXPECT_FALSE(p->HasAI());
    EXPECT_STREQ(p->GetName().CStr(), "");
    p->RemoveAI();
    p->MarkRemoved();
    p->SetActive(1);
    EXPECT_EQ(p->m_aiRemoved, 1);
    EXPECT_EQ(p->m_removed, 1);
    EXPECT_EQ(p->m_active, 1);
}

TEST(PlayerStatTest, ConfigRoundTrip)
{
    PlayerStat fresh;
    RefPtr<Config> c = fresh.ToConfig();
    ASSERT_TRUE(c->IsMapping());
    // The fallback of -1 differs from the expected 0, which proves that the key is present.
    EXPECT_EQ(c->GetInt("userID", -1), 0);
    EXPECT_TRUE(c->Has("login"));
    EXPECT_STREQ(c->GetString("login", "x").CStr(), "");
    EXPECT_STREQ(c->GetString("avatar", "x").CStr(), "");

    PlayerStat stat;
    stat.m_userId = 5;
    stat.m_avatar = "cat";
    // A mapping with one key changes that field and leaves the user id and avatar as they were.
    RefPtr<Config> onlyLogin(new ConfigMapping());
    onlyLogin->Set("login", new ConfigScalar("neo"));
    stat.FromConfig(onlyLogin);
    EXPECT_EQ(stat.m_userId, 5);
    EXPECT_STREQ(stat.m_login.CStr(), "neo");
    EXPECT_STREQ(stat.m_avatar.CStr(), "cat");

    RefPtr<Config> scalar(new ConfigScalar(3));
    // A config that is not a mapping, or a null one, leaves the record untouched.
    stat.FromConfig(scalar);
    stat.FromConfig(nullptr);
    EXPECT_EQ(stat.m_userId, 5);

    RefPtr<Config> all = stat.ToConfig();
    PlayerStat back;
    back.FromConfig(all);
    EXPECT_EQ(back.m_userId, 5);
    EXPECT_STREQ(back.m_login.CStr(), "neo");
    EXPECT_STREQ(back.m_avatar.CStr(), "cat");
}

}  // namespace
