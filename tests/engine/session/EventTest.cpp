/*
 * Pins down the byte format of the session events, their equality rules, their creation by type id
 * and the framed record around them. Events are written to a string stream at a chosen stream
 * version and compared with bytes built by hand, or read back into fresh objects. The version
 * decides which fields travel, so reader and writer have to use the same one. The event's own type
 * id leads its bytes, and a framed record adds time, tag and another type id before them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "engine/session/Event.h"
#include "engine/session/EventFactory.h"
#include "engine/session/EventRecord.h"
#include "engine/core/Serialization.h"

namespace {

using namespace Vesk;

// Serialize works in both directions; the true given to the context makes it write here, while
// Read passes false. The stream version is set by hand because the bytes carry none.
std::string Write(BaseEvent& e, int32_t version)
{
    std::stringstream s;
    BinFormatter<std::stringstream> f(s);
    SerializationContext ctx(&f, true);
    ctx.streamVersion = version;
    EXPECT_EQ(e.Serialize(ctx), 0);
    return s.str();
}

// Reads bytes into a fresh event of the type; answers the error and how
// many bytes were left over.
int Read(BaseEvent& e, const std::string& bytes, int32_t version, int* left = nullptr)
{
    std::stringstream s(bytes);
    BinFormatter<std::stringstream> f(s);
    SerializationContext ctx(&f, false);
    ctx.streamVersion = version;
    f.RewindRead();
    const int error = e.Serialize(ctx);
    // Zero bytes left over proves that the reader consumed exactly what the writer produced.
    if (left) *left = f.GetRemainingSize();
    return error;
}

// Lowest byte first: 100009 is 0x000186A9 and becomes A9 86 01 00. The unsigned cast makes
// negative values plain too, so -1 becomes four FF bytes.
std::string Le32(int32_t v)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    return out;
}
// A 4 byte length and then the characters, with no terminator: "hi" takes 6 bytes and an empty
// string 4.
std::string Str(const std::string& s) { return Le32(int32_t(s.size())) + s; }
std::string Bool(bool b) { return std::string(1, b ? '\x01' : '\x00'); }

// One event type for the round trip: its id, a function that fills its fields, and the size of its
// own part.
struct EventCase {
    int32_t typeId;
    std::function<void(BaseEvent&)> fill;
    // Bytes the class adds after the base part, by version.
    std::function<int(int32_t)> extraBytes;
};

// The values differ from the defaults (false, -1, -1), so a field lost on the way shows up.
void FillBase(BaseEvent& e)
{
    e.applyAtOnce = true;
    e.senderPlayerId = 2;
    e.senderUserId = 4711;
}

// The cast is valid only for types derived from EventUserInSessionDidSomething. Their own part
// starts with 8 bytes: the session id and a second copy of the sender's user id.
void FillUser(BaseEvent& e)
{
    FillBase(e);
    static_cast<EventUserInSessionDidSomething&>(e).sessionId = 9001;
}

const EventCase kCases[] = {
    {100002, FillBase, [](int32_t) { return 0; }},
    {100003, FillUser, [](int32_t) { return 8; }},
    {100004, FillUser, [](int32_t) { return 8; }},
    {100005, FillUser, [](int32_t) { return 8; }},
    {100006, FillUser, [](int32_t) { return 8; }},
    {100007,
     [](BaseEvent& e) {
         FillUser(e);
         // The level adds 4 bytes from version 233 on; below that the part is just the 8 common
         // bytes.
         static_cast<EventPlayerReplacedByAI&>(e).aiLevel = 3;
     },
     [](int32_t v) { return v >= 233 ? 12 : 8; }},
    {100008,
     [](BaseEvent& e) {
         FillUser(e);
         static_cast<EventPlayerVote&>(e).vote = -5;
     },
     [](int32_t) { return 12; }},
    {100009,
     [](BaseEvent& e) {
         FillBase(e);
         auto& c = static_cast<EventChatMessage&>(e);
         // Strings of different lengths make the size check sharper: 4 + 9 + 5 + 4 + 4 + 7 + 6 =
         // 39 bytes.
         c.kind = EventChatMessage::kMessage;
         c.text = "hello";
         c.noticeText = "n";
         c.senderName = "Ann";
         c.extraText = "xx";
         c.chatSenderUserId = 12;
         c.chatSessionId = 34;
     },
     [](int32_t) { return 4 + (4 + 5) + (4 + 1) + 4 + 4 + (4 + 3) + (4 + 2); }},
    {100010, FillUser, [](int32_t) { return 8; }},
    {100011,
     [](BaseEvent& e) {
         FillUser(e);
         auto& p = static_cast<PlayerReplacedEvent&>(e);
         // The 8 common bytes, the new user id, the name with its length, and the replaced player
         // id: 8 + 4 + 7 + 4 = 23.
         p.newUserId = 77;
         p.newUserName = "Bob";
         p.replacedPlayerId = 1;
     },
     [](int32_t) { return 8 + 4 + 4 + 3 + 4; }},
};

TEST(EngineEventTest, EveryEventRoundTripsAtEachVersionGate)
{
    BaseEventFactory factory;
    factory.RegisterCreators();
    for (const EventCase& c : kCases) {
        // The versions sit on both sides of each step: 232 and 233 for the AI level, 255 and 256
        // for the sender's user id.
        for (int32_t version : {0, 232, 233, 255, 256, 349, 350, 400}) {
            RefPtr<BaseEvent> out(factory.CreateEvent(c.typeId));
            ASSERT_TRUE(out) << c.typeId;
            EXPECT_EQ(out->typeId, c.typeId);
            c.fill(*out);
            const std::string bytes = Write(*out, version);
            // Type id 4, flag 1 and sender player id 4 make 9; the sender's user id adds 4 from
            // version 256. An AI replacement thus takes 9 + 12 = 21 bytes at 233 and 13 + 12 = 25
            // at 256.
            const int base = version >= 256 ? 13 : 9;
            EXPECT_EQ(int(bytes.size()), base + c.extraBytes(version)) << c.typeId << " v" << version;

            RefPtr<BaseEvent> in(factory.CreateEvent(c.typeId));
            // Starts at -1 so that the 0 checked below must have come from Read.
            int left = -1;
            ASSERT_EQ(Read(*in, bytes, version, &left), 0) << c.typeId << " v" << version;
            EXPECT_EQ(left, 0);
            EXPECT_EQ(in->typeId, c.typeId);
            EXPECT_TRUE(in->applyAtOnce);
            EXPECT_EQ(in->senderPlayerId, 2);
            // The sender's user id travels from 256 on; below it stays unset.
            EXPECT_EQ(in->senderUserId, version >= 256 ? 4711 : -1) << c.typeId << " v" << version;
            // Below 256 the sender's user id does not come back, so full equality is asked for
            // only from there on.
            if (version >= 256) {
                EXPECT_TRUE(in->Equals(out)) << c.typeId << " v" << version;
            }
            if (c.typeId == 100007) {
                EXPECT_EQ(static_cast<EventPlayerReplacedByAI&>(*in).aiLevel, version >= 233 ? 3 : 0);
            }
            // Same bytes again: nothing is lost or invented on the way.
            if (version >= 256) {
                EXPECT_EQ(Write(*in, version), bytes);
            }
        }
    }
}

TEST(EngineEventTest, RecordsAreByteExact)
{
    // Chat: fields go out in a different order from their declaration.
    EventChatMessage chat;
    chat.kind = 0;
    chat.text = "hi";
    chat.noticeText = "";
    chat.senderName = "Ann";
    chat.extraText = "e";
    chat.chatSenderUserId = 5;
    chat.chatSessionId = 6;
    chat.senderPlayerId = 1;
    chat.senderUserId = 5;
    // The base part comes first: type id, flag, player 1, user 5. Then the kind and both texts,
    // the two chat ids, and the names last.
    EXPECT_EQ(Write(chat, 350), Le32(100009) + Bool(false) + Le32(1) + Le32(5) + Le32(0) + Str("hi") + Str("") +
                                    Le32(5) + Le32(6) + Str("Ann") + Str("e"));

    PlayerReplacedEvent replaced;
    replaced.senderPlayerId = 0;
    replaced.senderUserId = 8;
    replaced.sessionId = 3;
    replaced.newUserId = 9;
    replaced.newUserName = "Zed";
    replaced.replacedPlayerId = 2;
    // The two eights are the sender's user id, once in the base part and once more after the
    // session id.
    EXPECT_EQ(Write(replaced, 256), Le32(100011) + Bool(false) + Le32(0) + Le32(8) + Le32(3) + Le32(8) + Le32(9) +
                                        Str("Zed") + Le32(2));
    // At 255 the base copy is gone, but the one after the session id is still written.
    EXPECT_EQ(Write(replaced, 255),
              Le32(100011) + Bool(false) + Le32(0) + Le32(3) + Le32(8) + Le32(9) + Str("Zed") + Le32(2));

    EventPlayerReplacedByAI ai;
    ai.aiLevel = 2;
    // Fields left alone show their defaults: player -1, session 0, user id -1. At 233 the user id
    // appears only as the copy after the session, followed by the level; at 232 the level is
    // missing as well.
    EXPECT_EQ(Write(ai, 233), Le32(100007) + Bool(false) + Le32(-1) + Le32(0) + Le32(-1) + Le32(2));
    EXPECT_EQ(Write(ai, 232), Le32(100007) + Bool(false) + Le32(-1) + Le32(0) + Le32(-1));
}

TEST(EngineEventTest, SecondUserIdCopyIsReadAndDiscarded)
{
    EventPlayerQuit e;
    // The two user ids differ on purpose, 100 in the base part and 200 after session 7, to show
    // which of them the event keeps.
    const std::string bytes = Le32(100004) + Bool(false) + Le32(1) + Le32(100) + Le32(7) + Le32(200);
    ASSERT_EQ(Read(e, bytes, 256), 0);
    EXPECT_EQ(e.senderUserId, 100);
    EXPECT_EQ(e.sessionId, 7);
}

TEST(EngineEventTest, ReadStopsAtTheFirstShortField)
{
    EventPlayerVote full;
    full.vote = 4;
    const std::string bytes = Write(full, 350);
    // Tries each proper prefix, from no bytes to one byte short, so the cut falls both between
    // fields and inside them. Each must give error 1, never a partly read event reported as good.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EventPlayerVote e;
        EXPECT_EQ(Read(e, bytes.substr(0, cut), 350), 1) << cut;
    }
}

TEST(EngineEventTest, ChatEquality)
{
    auto notice = [](const char* text) {
        RefPtr<EventChatMessage> c(new EventChatMessage());
        c->kind = EventChatMessage::kNotice;
        c->noticeText = text;
        c->text = "ignored for notices";
        c->senderName = "S";
        return c;
    };
    RefPtr<EventChatMessage> a = notice("you said ***"), b = notice("you said damn"), c = notice("other");
    // A word masked with asterisks equals the unmasked one, in both directions, even though the
    // texts differ in length.
    EXPECT_TRUE(a->Equals(b));
    EXPECT_TRUE(b->Equals(a));
    EXPECT_FALSE(b->Equals(c));
    c->noticeText = "you said damn";
    c->text = "different";
    // Notices ignore the message text but do compare the session id, as the next check shows.
    EXPECT_TRUE(b->Equals(c));
    c->chatSessionId = 1;
    EXPECT_FALSE(b->Equals(c));

    RefPtr<EventChatMessage> m1(new EventChatMessage()), m2(new EventChatMessage());
    m1->kind = m2->kind = EventChatMessage::kMessage;
    m1->text = "a";
    m2->text = "a";
    m1->noticeText = "x";
    // For messages it is the other way round: the text counts and the notice text does not.
    EXPECT_TRUE(m1->Equals(m2));
    m2->text = "b";
    EXPECT_FALSE(m1->Equals(m2));

    m1->kind = m2->kind = EventChatMessage::kUserNotice;
    m1->extraText = "p";
    EXPECT_FALSE(m1->Equals(m2));
    m2->extraText = "p";
    // The two still differ in text and notice text here, so for user notices neither counts; the
    // extra text and the sender's name do.
    EXPECT_TRUE(m1->Equals(m2));
    m2->senderName = "other";
    EXPECT_FALSE(m1->Equals(m2));
    EXPECT_FALSE(m1->Equals(nullptr));
}

TEST(EngineEventTest, EqualsComparesOnlyTheNamedFields)
{
    PlayerReplacedEvent a, b;
    a.sessionId = 1;
    b.sessionId = 2;
    a.newUserName = "x";
    // Session id and new user name differ and are ignored; the new user id decides.
    EXPECT_TRUE(a.Equals(&b));
    b.newUserId = 3;
    EXPECT_FALSE(a.Equals(&b));

    EventPlayerReplacedByAI c, d;
    c.aiLevel = 1;
    // The AI level is ignored here, while a different session id makes the events unequal.
    EXPECT_TRUE(c.Equals(&d));
    d.sessionId = 5;
    EXPECT_FALSE(c.Equals(&d));

    EventTest t;
    EXPECT_FALSE(t.Equals(nullptr));
    EventTest u;
    u.senderPlayerId = 3;
    EXPECT_FALSE(t.Equals(&u));
}

TEST(EngineEventTest, TypeNamesAreComparedByIdentity)
{
    EventChatMessage e;
    EXPECT_EQ(e.GetTypeName(), kBaseEventTypeName);
    EXPECT_TRUE(e.IsKindOf(kBaseEventTypeName));
    // The string has an address of its own, and IsKindOf compares addresses, so callers have to
    // pass the shared constant and not a name they built.
    const std::string copy = "BaseEvent";
    EXPECT_FALSE(e.IsKindOf(copy.c_str()));
    EXPECT_TRUE(e.IncrementsEventCount());
    EXPECT_STREQ(e.GetDescription().CStr(), "");
}

TEST(EventFactoryTest, CreatesByIdAndFirstCreatorWins)
{
    BaseEventFactory factory;
    factory.RegisterCreators();
    // The id 100001 is still accepted but creates an event of type 100002, so the type must be
    // read from the object and not from the id asked for.
    RefPtr<BaseEvent> old(factory.CreateEvent(100001));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->typeId, 100002);
    EXPECT_EQ(old->GetRefCount(), 1);
    // 100000 and 100012 lie just outside the registered range; an unknown id gives null.
    EXPECT_FALSE(factory.CreateEvent(100000));
    EXPECT_FALSE(factory.CreateEvent(100012));
    EXPECT_FALSE(factory.CreateEvent(200003));

    // This id already has a creator, so the new one is ignored and no chat event comes out below.
    factory.RegisterCreator(100002, [] () -> BaseEvent* { return new EventChatMessage(); });
    RefPtr<BaseEvent> still(factory.CreateEvent(100002));
    EXPECT_EQ(still->typeId, 100002);
    factory.RegisterCreator(555, [] () -> BaseEvent* { return new EventChatMessage(); });
    RefPtr<BaseEvent> added(factory.CreateEvent(555));
    // The factory does not stamp the id it was asked for on the event: registered under 555, it
    // still carries the chat type 100009.
    EXPECT_EQ(added->typeId, 100009);
}

TEST(EventRecordTest, FrameAroundTheRecord)
{
    BaseEventFactory factory;
    factory.RegisterCreators();
    std::stringstream s;
    BinFormatter<std::stringstream> f(s);
    SerializationContext out(&f, true);
    out.streamVersion = 350;

    EventTest e;
    e.senderPlayerId = 0;
    e.timestamp = 0x0102030405060708ll;
    e.timestampSet = true;
    ASSERT_EQ(WriteEventRecord(out, &e), 0);
    // Time in 8 bytes, lowest first, then tag 0 and the type id; then the event itself, which
    // starts with its type id again. Together 8 + 4 + 4 + 13 = 29 bytes.
    const std::string expected = std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8) + Le32(0) + Le32(100002) +
                                 Le32(100002) + Bool(false) + Le32(0) + Le32(-1);
    EXPECT_EQ(s.str(), expected);

    // An event without a stamp is stamped once with the current time.
    EventTest fresh;
    const std::string before = s.str();
    // The stamp is stored in the event too, which lets the read below compare against it.
    ASSERT_EQ(WriteEventRecord(out, &fresh), 0);
    EXPECT_TRUE(fresh.timestampSet);
    EXPECT_GT(fresh.timestamp, 1600000000000ll);

    // No type id: the time and tag go out, the rest does not, and it fails.
    EventTest untyped;
    untyped.typeId = -1;
    std::stringstream s2;
    BinFormatter<std::stringstream> f2(s2);
    SerializationContext out2(&f2, true);
    EXPECT_EQ(WriteEventRecord(out2, &untyped), kEventRecordFailed);
    // 8 bytes of time and 4 of tag. Bytes written before a failure stay in the stream.
    EXPECT_EQ(s2.str().size(), 12u);

    SerializationContext in(&f, false);
    in.streamVersion = 350;
    // Both records are in this one stream by now, so reading goes back to its start and takes them
    // in the order written.
    f.RewindRead();
    int64_t time = 0;
    // Starts at 9 so that the 0 checked below shows the tag was really read.
    uint32_t tag = 9;
    RefPtr<BaseEvent> first = ReadEventRecord(in, &factory, &time, &tag);
    ASSERT_TRUE(first);
    EXPECT_EQ(time, 0x0102030405060708ll);
    EXPECT_EQ(tag, 0u);
    EXPECT_TRUE(first->timestampSet);
    EXPECT_EQ(first->timestamp, 0x0102030405060708ll);
    EXPECT_TRUE(first->Equals(&e));
    // The time and tag outputs are optional; the event carries its own timestamp either way.
    RefPtr<BaseEvent> second = ReadEventRecord(in, &factory);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->timestamp, fresh.timestamp);
    EXPECT_FALSE(ReadEventRecord(in, &factory));  // end of stream
}

TEST(EventRecordTest, UnknownTypeOrShortRecordReadsNull)
{
    BaseEventFactory factory;
    factory.RegisterCreators();
    // Both type ids agree but no creator is registered for 424242, so no event can be made to read
    // the rest.
    const std::string unknown = std::string(8, '\0') + Le32(0) + Le32(424242) + Le32(424242) + Bool(false) + Le32(0);
    // The type is known and the event gets created, but its bytes end after the type id, so the
    // half read event is not handed out.
    const std::string shortRecord = std::string(8, '\0') + Le32(0) + Le32(100002) + Le32(100002);
    // The last two inputs end inside the time field or before it.
    for (const std::string& bytes : {unknown, shortRecord, std::string("\x01", 1), std::string()}) {
        std::stringstream s(bytes);
        BinFormatter<std::stringstream> f(s);
        SerializationContext in(&f, false);
        in.streamVersion = 350;
        EXPECT_FALSE(ReadEventRecord(in, &factory));
    }
}

}  // namespace
