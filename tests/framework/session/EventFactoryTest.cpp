/*
 * Checks the framework's game events from creation by type id to their effect on a session.
 * Expected records are put together by hand from little-endian integers and flag bytes, then
 * compared with what an event writes and fed back into a fresh event, so writing and reading are
 * each held to the layout and not merely to each other. The stream version set on the context
 * decides which fields take part. Applying an event is followed through a session that is also a
 * GameEventTarget and logs the calls it receives.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/session/GameSession.h"
#include "engine/core/Serialization.h"
#include "framework/session/EventFactory.h"

namespace {

using namespace Duv;
using Vesk::RefPtr;

// The version must be set on the context before Serialize runs, because the event picks its fields
// by it. A failed write is reported here, and the bytes written so far are still returned.
std::string Write(Vesk::BaseEvent& e, int32_t version)
{
    std::stringstream s;
    Vesk::BinFormatter<std::stringstream> f(s);
    Vesk::SerializationContext ctx(&f, true);
    ctx.streamVersion = version;
    EXPECT_EQ(e.Serialize(ctx), 0);
    return s.str();
}

// Bytes left after a successful read become error -1, so a reader that skips a field cannot pass
// unnoticed.
int Read(Vesk::BaseEvent& e, const std::string& bytes, int32_t version)
{
    std::stringstream s(bytes);
    Vesk::BinFormatter<std::stringstream> f(s);
    Vesk::SerializationContext ctx(&f, false);
    ctx.streamVersion = version;
    int error = e.Serialize(ctx);
    if (error == 0 && f.GetRemainingSize() != 0) error = -1;  // bytes left over
    return error;
}

// Lowest byte first, shifted as unsigned so that negative values work too: 200005 is 0x30D45 and
// gives 45 0D 03 00.
std::string Le32(int32_t v)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    return out;
}

TEST(FrameworkEventFactoryTest, RegistersAfterTheEngineAndFirstWins)
{
    EventFactory factory;
    factory.RegisterCreators();
    // Id 200001 creates an event whose own type id is 200003, so it would be written back under
    // 200003.
    RefPtr<Vesk::BaseEvent> old(factory.CreateEvent(200001));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->typeId, 200003);
    EXPECT_TRUE(old->IsKindOf(kBaseGameEventTypeName));
    EXPECT_FALSE(factory.CreateEvent(200002));
    EXPECT_FALSE(factory.CreateEvent(400001));
    // The same RegisterCreators call also makes the engine's events available.
    RefPtr<Vesk::BaseEvent> engine(factory.CreateEvent(100009));
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->typeId, 100009);
    RefPtr<Vesk::BaseEvent> achievement(factory.CreateEvent(200004));
    EXPECT_TRUE(achievement->applyAtOnce);
    EXPECT_EQ(static_cast<AchievementEvent&>(*achievement).playerId, -1);
    EXPECT_EQ(RefPtr<Vesk::BaseEvent>(factory.CreateEvent(200005))->typeId, 200005);
}

TEST(FrameworkEventTest, KindsAndNames)
{
    BaseGameEvent game;
    AchievementEvent achievement;
    AskForReplacementEvent ask;
    EXPECT_EQ(game.GetTypeName(), kBaseGameEventTypeName);
    EXPECT_TRUE(game.IsKindOf(Vesk::kBaseEventTypeName));
    EXPECT_FALSE(game.IsKindOf(kAchievementEventTypeName));
    EXPECT_EQ(achievement.GetTypeName(), kAchievementEventTypeName);
    EXPECT_TRUE(achievement.IsKindOf(Vesk::kBaseEventTypeName));
    // An achievement derives from the base event directly, so code that looks for the base game
    // event kind will not match it.
    EXPECT_FALSE(achievement.IsKindOf(kBaseGameEventTypeName));
    EXPECT_EQ(ask.GetTypeName(), kAskForReplacementEventTypeName);
    EXPECT_TRUE(ask.IsKindOf(kBaseGameEventTypeName));
    EXPECT_TRUE(ask.IsKindOf(Vesk::kBaseEventTypeName));
    EXPECT_TRUE(ask.IsKindOf(kAskForReplacementEventTypeName));
}

TEST(FrameworkEventTest, RecordsAtEachVersionGate)
{
    AskForReplacementEvent ask;
    ask.senderPlayerId = 1;
    ask.senderUserId = 2;
    ask.gameEventFlag = true;
    ask.firstValue = 3;
    ask.secondValue = 4;
    // The part common to all versions: type id, the apply-at-once byte and the sending player.
    const std::string head = Le32(200005) + std::string(1, '\0') + Le32(1);
    struct Case {
        int32_t version;
        std::string bytes;
    };
    // The sender's user id joins at 256 and the game event flag at 350, both ahead of the event's
    // own values. The record thus grows from 17 bytes to 21 and then 22.
    const Case cases[] = {
        {255, head + Le32(3) + Le32(4)},
        {256, head + Le32(2) + Le32(3) + Le32(4)},
        {349, head + Le32(2) + Le32(3) + Le32(4)},
        {350, head + Le32(2) + std::string(1, '\x01') + Le32(3) + Le32(4)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Write(ask, c.version), c.bytes) << c.version;
        AskForReplacementEvent in;
        ASSERT_EQ(Read(in, c.bytes, c.version), 0) << c.version;
        EXPECT_EQ(in.gameEventFlag, c.version >= 350);
        EXPECT_EQ(in.firstValue, 3);
        EXPECT_EQ(in.secondValue, 4);
        // A field missing from the stream keeps its default, here -1.
        EXPECT_EQ(in.senderUserId, c.version >= 256 ? 2 : -1);
    }

    AchievementEvent a;
    a.playerId = 3;
    // No game event flag follows even at 350, and the apply-at-once byte is 1 without being set by
    // the test.
    EXPECT_EQ(Write(a, 350), Le32(200004) + std::string(1, '\x01') + Le32(-1) + Le32(-1) + Le32(3));

    BaseGameEvent g;
    EXPECT_EQ(Write(g, 349), Le32(200003) + std::string(1, '\0') + Le32(-1) + Le32(-1));
    EXPECT_EQ(Write(g, 350), Le32(200003) + std::string(1, '\0') + Le32(-1) + Le32(-1) + std::string(1, '\0'));
}

// The flag is left out of the comparison, so tests that care about it have to check it separately.
TEST(FrameworkEventTest, EqualsIgnoresTheGameEventFlag)
{
    AskForReplacementEvent a, b;
    a.gameEventFlag = true;
    EXPECT_TRUE(a.Equals(&b));
    b.secondValue = 1;
    EXPECT_FALSE(a.Equals(&b));
    BaseGameEvent g1, g2;
    g1.gameEventFlag = true;
    EXPECT_TRUE(g1.Equals(&g2));
    EXPECT_FALSE(g1.Equals(nullptr));
    AchievementEvent x, y;
    y.playerId = 4;
    EXPECT_FALSE(x.Equals(&y));
}

// Logs which hook an event reaches, in order.
class TargetSession : public Vesk::GameSession, public GameEventTarget {
public:
    void HandToCurrentState(Vesk::BaseEvent* e) override { log += "state "; }
    void OnAchievementApplied(AchievementEvent* e) override { log += "achievement "; }
    std::string log;
};

TEST(FrameworkEventTest, ApplyGoesThroughTheSessionsTarget)
{
    RefPtr<TargetSession> session(new TargetSession());
    RefPtr<Vesk::GameSession> plain(new Vesk::GameSession());
    RefPtr<Vesk::BaseEvent> events[] = {new BaseGameEvent(), new AskForReplacementEvent(), new AchievementEvent()};
    // The plain session and the null one must add nothing, so three events leave exactly three
    // entries: two handed to the current state and one to the achievement hook.
    for (auto& e : events) {
        e->Apply(session);
        e->Apply(plain);  // a session without the target drops them
        e->Apply(nullptr);
    }
    EXPECT_EQ(session->log, "state state achievement ");
}

}  // namespace
