// What game events do besides their stored form: handing themselves to the
// session's current state (or dropping a returning held-back copy), the list
// fields' bounds, the constructors' fields, the card and player lookups and
// the trade-routes flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "framework/session/EventSession.h"
#include "framework/session/State.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/player/Player.h"
#include "game/session/events/GameEventFactory.h"
#include "game/session/events/GameEvents.h"
#include "tests/game/YamlCards.h"
#include "tests/game/session/SessionTestSupport.h"
#include "tests/game/session/events/EventBytes.h"

namespace {

using eventtest::Bytes;
using namespace Zov;

// A state that takes events when told to and keeps what it was handed.
class RecordingState : public Duv::State {
public:
    // The answer to AcceptsEvents is fixed at construction, so a test that needs the other answer
    // installs a second state instead of switching this one.
    RecordingState(Duv::EventSession* session, bool accepts) : Duv::State(session), m_accepts(accepts) {}
    bool AcceptsEvents() override { return m_accepts; }
    // Keeps a counted reference, so a recorded event stays alive and its address can still be
    // compared with the one the test applied.
    void HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override { handled.push_back(event); }

    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> handled;

private:
    bool m_accepts;
};

// An event session without the game's held-back list.
class PlainSession : public Duv::EventSession {};

// A game-like session with a list of held-back events.
class HoldingSession : public Duv::EventSession, public GameEventReceiver {
public:
    // The held-back list is reduced to a counter that the test sets by hand; no event is stored,
    // so nothing here can compare a returning event with a held one.
    bool HasPendingEvents() const override { return pending > 0; }
    // Moves one unit from pending to dropped, so pending + dropped stays constant while copies
    // return: 2 + 0, then 1 + 1, then 0 + 2.
    void DropOldestPendingEvent() override
    {
        --pending;
        ++dropped;
    }
    void ClearResending() override { resending = false; }

    int pending = 0;
    int dropped = 0;
    // Starts true so that a call of ClearResending is visible as a change to false.
    bool resending = true;
};

class EventApplyTest : public ::testing::Test {
protected:
    // Puts a fresh recording state into the session and answers a raw pointer to it. The local
    // reference ends with this function, so the pointer is good only as long as the session holds
    // the state: after a second Install the earlier pointer must not be read again.
    template <class S>
    RecordingState* Install(S* session, bool accepts)
    {
        Vesk::RefPtr<RecordingState> state(new RecordingState(session, accepts));
        session->ReplaceState(state, 1);
        return state.Get();
    }
};

TEST_F(EventApplyTest, WithoutSessionNothingHappens)
{
    Vesk::RefPtr<EventEndTurn> event(new EventEndTurn());
    event->Apply(nullptr);
    // A count of 1 means the test's own reference is the only one left, so Apply kept nothing when
    // it had no session to go to.
    EXPECT_EQ(1, event->GetRefCount());
}

TEST_F(EventApplyTest, ReachesTheCurrentStateOnlyWhenItAcceptsEvents)
{
    Vesk::RefPtr<PlainSession> session(new PlainSession());
    RecordingState* waiting = Install(session.Get(), false);
    Vesk::RefPtr<EventPassPolitic> event(new EventPassPolitic());
    // The state refuses events, so this Apply must leave no trace. The same event object is
    // applied again below, which shows that the refusal does not use it up.
    event->Apply(session.Get());
    EXPECT_TRUE(waiting->handled.empty());

    RecordingState* accepting = Install(session.Get(), true);
    event->Apply(session.Get());
    ASSERT_EQ(1u, accepting->handled.size());
    // Compared by address: the state gets the very object that was applied, not a copy.
    EXPECT_EQ(event.Get(), accepting->handled[0].Get());
}

TEST_F(EventApplyTest, ReturningHeldBackCopyIsDroppedNotDeliveredAgain)
{
    Vesk::RefPtr<HoldingSession> session(new HoldingSession());
    RecordingState* state = Install(session.Get(), true);
    // Two copies count as held back, so the first two Apply calls must each drop one and deliver
    // nothing, although the installed state accepts events.
    session->pending = 2;
    Vesk::RefPtr<EventTakeCard> first(new EventTakeCard());
    first->Apply(session.Get());
    EXPECT_EQ(1, session->pending);
    EXPECT_EQ(1, session->dropped);
    EXPECT_TRUE(state->handled.empty());
    // Dropping a copy does not end resending; that takes an event that arrives with nothing held
    // back.
    EXPECT_TRUE(session->resending);

    // Applying the same object again still counts as a second returning copy, because the session
    // goes by its counter and not by identity. Pending is 1 on entry and 0 afterwards, and the
    // event is dropped even though it is the last one.
    first->Apply(session.Get());
    EXPECT_EQ(0, session->pending);
    EXPECT_TRUE(state->handled.empty());

    // With nothing held back the event is delivered and resending ends.
    Vesk::RefPtr<EventTakeCard> next(new EventTakeCard());
    next->Apply(session.Get());
    // Still 2: the delivered event went past the drop path.
    EXPECT_EQ(2, session->dropped);
    EXPECT_FALSE(session->resending);
    ASSERT_EQ(1u, state->handled.size());
    EXPECT_EQ(next.Get(), state->handled[0].Get());
}

// The card ids differ throughout, yet the events are equal until the sender seat differs. Equality
// therefore must not be used to tell whether two events carry the same move.
TEST(EventEqualsTest, ComparesTheHeaderOnly)
{
    EventTakeCard a;
    a.cardId = "AGRICULTURE";
    a.senderPlayerId = 1;
    EventTakeCard b;
    b.cardId = "ALCHEMY";
    b.senderPlayerId = 1;
    EXPECT_TRUE(a.Equals(&b));
    b.senderPlayerId = 2;
    EXPECT_FALSE(a.Equals(&b));
    // A null argument answers false instead of being dereferenced.
    EXPECT_FALSE(a.Equals(nullptr));
}

// --- lists ---------------------------------------------------------------------

struct ListCase {
    const char* name;
    // The list exactly as stored, its count included, with no event header in front.
    Bytes stored;
    int error;
    // Expected length, compared only where error is 0; what a failed read leaves in the list is
    // not fixed by these cases.
    size_t size;
};

TEST(EventListTest, CountsAreBoundedByTheBytesLeft)
{
    // A negative count reads as an empty list without error. A count of 3 needs 12 bytes where 8
    // are left, so it is refused. For 0x7FFFFFFF the need is 4 times 2147483647, which wraps to -4
    // in 32 bits and would then seem to fit into the 4 bytes left; the bound has to hold without
    // that product.
    const std::vector<ListCase> ints = {
        {"empty", Bytes().I32(0), 0, 0},
        {"negative count", Bytes().I32(-4), 0, 0},
        {"two", Bytes().I32(2).I32(7).I32(8), 0, 2},
        {"count past the end", Bytes().I32(3).I32(7).I32(8), 1, 0},
        {"huge count", Bytes().I32(0x7FFFFFFF).I32(1), 1, 0},
        {"no count", Bytes(), 1, 0},
    };
    for (const ListCase& c : ints) {
        SCOPED_TRACE(c.name);
        std::stringstream stream(c.stored.data);
        Vesk::BinFormatter<std::stringstream> formatter(stream);
        Vesk::SerializationContext context(&formatter, false);
        // The leftover 99 shows that reading replaces the old contents: without clearing, the
        // empty case would end with size 1 and the case of two with size 3.
        std::vector<int32_t> list = {99};
        EXPECT_EQ(c.error, SerializeIntList(context, list));
        if (c.error == 0) {
            EXPECT_EQ(c.size, list.size());
        }
    }

    // The count is bounded by the smallest possible text: 3 texts need 12 bytes for their lengths
    // and 8 are left. In the last case the count of 1 passes that bound, since 5 bytes are left,
    // and the text's own length of 50 is what fails.
    const std::vector<ListCase> texts = {
        {"empty", Bytes().I32(0), 0, 0},
        {"one empty text", Bytes().I32(1).I32(0), 0, 1},
        {"two", Bytes().I32(2).Str("A").Str("BC"), 0, 2},
        // Each text takes at least its 4-byte length.
        {"count above the texts that fit", Bytes().I32(3).I32(0).I32(0), 1, 0},
        {"text past the end", Bytes().I32(1).I32(50).Str("x"), 1, 0},
    };
    for (const ListCase& c : texts) {
        SCOPED_TRACE(c.name);
        std::stringstream stream(c.stored.data);
        Vesk::BinFormatter<std::stringstream> formatter(stream);
        Vesk::SerializationContext context(&formatter, false);
        std::vector<Vesk::String> list;
        EXPECT_EQ(c.error, SerializeStringList(context, list));
        if (c.error == 0) {
            EXPECT_EQ(c.size, list.size());
        }
    }
}

TEST(EventListTest, RefusedCountStopsTheWholeEvent)
{
    // A discard whose count claims more cards than the record holds.
    const std::string stored = eventtest::Header(kEventDiscardMilitaryCards, 350, 1).Then(Bytes().I32(1000).I32(1)).data;
    EventDiscardMilitaryCards event;
    // Only failure is required here, not a particular code. The count asks for 4000 bytes and 4
    // follow.
    EXPECT_NE(0, eventtest::Read(event, stored, 350));
    EXPECT_TRUE(event.militaryPositions.empty());
}

TEST(EventListTest, StoredTextOfLengthZeroReadsEmpty)
{
    const std::string stored = eventtest::Header(kEventDestroyStuff, 350, 0).Then(Bytes().I32(0)).data;
    EventDestroyStuff event;
    // Filled beforehand so that a reader which skips an empty text, and so leaves the old id
    // standing, is caught.
    event.cardId = "LEFT_OVER";
    ASSERT_EQ(0, eventtest::Read(event, stored, 350));
    EXPECT_TRUE(event.cardId.IsEmpty());
}

// --- construction, lookups --------------------------------------------------------

class EventConstructionTest : public ::testing::Test {
protected:
    // Builds a running session with seats 0 to 2, where the index in players equals the player id,
    // and looks the cards up once the database is loaded. The card pointers are borrowed and not
    // released by the fixture.
    void SetUp() override
    {
        session = new PlainSession();
        // Makes the session the current one; lookups by player id go through it and find nobody
        // without it.
        services.Set(session.Get());
        for (int seat = 0; seat < 3; ++seat) {
            Vesk::RefPtr<Player> p(new Player(seat, nullptr, session.Get()));
            session->AddPlayer(p);
            players.push_back(p);
        }
        database.LoadCivilCardsFromTree(
            Vesk::ParseYaml(Vesk::String("- {id: BRONZE}\n- {id: IRON}\n- {id: RICH_LAND_A}\n- {id: KNIGHTS}\n")).Get(),
            "test");
        bronze = database.FindCivilCard("BRONZE");
        iron = database.FindCivilCard("IRON");
        richLand = database.FindCivilCard("RICH_LAND_A");
        knights = database.FindCivilCard("KNIGHTS");
        // Military cards come from the YAML helper, not from the database that holds the four
        // civil ones.
        tactic = cards.Military("{id: PHALANX, type: T}");
        pact = cards.Military("{id: TRADE_AGREEMENT, type: P}");
    }
    sessiontest::CurrentSession services{nullptr};
    Vesk::RefPtr<PlainSession> session;
    std::vector<Vesk::RefPtr<Player>> players;
    CardDatabase database;
    gametest::YamlCards cards;
    const CardDefinition* bronze = nullptr;
    const CardDefinition* iron = nullptr;
    const CardDefinition* richLand = nullptr;
    const CardDefinition* knights = nullptr;
    const MilitaryCardDefinition* tactic = nullptr;
    const MilitaryCardDefinition* pact = nullptr;
};

TEST_F(EventConstructionTest, ConstructorsStoreIdsOfPlayersAndCards)
{
    Player* ann = players[1].Get();
    Player* bob = players[2].Get();

    EventUpgradeStuff upgrade(ann, bronze, iron, richLand, 4, false);
    EXPECT_EQ(1, upgrade.player);
    EXPECT_STREQ("BRONZE", upgrade.fromCardId.CStr());
    EXPECT_STREQ("IRON", upgrade.toCardId.CStr());
    EXPECT_STREQ("RICH_LAND_A", upgrade.actionCardId.CStr());
    EXPECT_EQ(4, upgrade.actionCardPosition);

    // A null card is allowed and is stored as an empty id.
    EventPlayLeader leader(ann, knights, nullptr, false);
    EXPECT_STREQ("KNIGHTS", leader.cardId.CStr());
    EXPECT_TRUE(leader.targetCardId.IsEmpty());

    EventChangeTacticNew adopt(ann, tactic, true);
    EXPECT_STREQ("PHALANX", adopt.cardId.CStr());
    // This constructor takes no hand position, so the field holds -1.
    EXPECT_EQ(-1, adopt.handPosition);
    EXPECT_TRUE(adopt.sideFlag);

    EventOfferPact offer(ann, bob, pact, 3, true);
    EXPECT_EQ(1, offer.player);
    EXPECT_EQ(2, offer.partnerPlayer);
    EXPECT_STREQ("TRADE_AGREEMENT", offer.pactCardId.CStr());

    EventPlayAggressionWithSacrifice attack(ann, bob, pact, 0, knights);
    EXPECT_EQ(2, attack.targetPlayer);
    EXPECT_STREQ("KNIGHTS", attack.sacrificedUnitId.CStr());

    EventBuildWonderOtherPl helper(ann, bob);
    EXPECT_EQ(2, helper.otherPlayer);

    // No player given: -1.
    EventEndTurn nobody(nullptr);
    EXPECT_EQ(-1, nobody.player);
}

// The Player passed to either constructor ends up in bidder, while player stays -1. Code that
// wants to know who bid must call GetBidder, not GetPlayer.
TEST_F(EventConstructionTest, ColonisationBidKeepsTheBidderApartFromTheActingPlayer)
{
    EventColonisationBid bid(players[2].Get(), 5);
    // The constructor without an amount is the pass: it stores bid 0 and sets the flag.
    EventColonisationBid pass(players[1].Get());
    EXPECT_EQ(-1, bid.player);
    EXPECT_EQ(-1, pass.player);
    EXPECT_EQ(2, bid.bidder);
    EXPECT_EQ(5, bid.bid);
    EXPECT_FALSE(bid.pass);
    EXPECT_EQ(1, pass.bidder);
    EXPECT_EQ(0, pass.bid);
    EXPECT_TRUE(pass.pass);
    EXPECT_EQ(players[2].Get(), bid.GetBidder().Get());
    // The id is looked up at each call, and no seat 7 exists among the three, so the answer is
    // null.
    bid.bidder = 7;
    EXPECT_FALSE(bid.GetBidder());
}

TEST_F(EventConstructionTest, PlayerLookupGoesThroughTheRunningSession)
{
    EventResign event(players[2].Get());
    EXPECT_EQ(players[2].Get(), event.GetPlayer().Get());
    EXPECT_EQ(players[0].Get(), FindSessionPlayer(0).Get());
    // Seats run from 0 to 2, so 3 is the first id past the end.
    EXPECT_FALSE(FindSessionPlayer(3));
    services.Set(nullptr);
    // The event still holds id 2 but no player pointer, so without a current session it cannot be
    // resolved.
    EXPECT_FALSE(event.GetPlayer());
}

TEST_F(EventConstructionTest, SecondCardIsTheTargetActionSacrificedOrUpgradedCard)
{
    struct Case {
        Vesk::RefPtr<BaseGameEvent> event;
        const char* expected;  // null: the class has no second card
    };
    Vesk::RefPtr<BaseGameEvent> leader(new EventPlayLeader());
    Vesk::RefPtr<BaseGameEvent> tech(new EventPlayTechnology());
    Vesk::RefPtr<BaseGameEvent> build(new EventBuildPretolin());
    Vesk::RefPtr<BaseGameEvent> upgrade(new EventUpgradePretolin());
    Vesk::RefPtr<BaseGameEvent> pretolinUpgrade(new EventPretolinUpgrade());
    Vesk::RefPtr<BaseGameEvent> attack(new EventPlayAggressionWithSacrifice());
    Vesk::RefPtr<BaseGameEvent> take(new EventTakeCard());
    Vesk::RefPtr<BaseGameEvent> defence(new EventAggresionDefenseWithSacrifice());
    const std::vector<Case> cases = {
        {leader, "IRON"}, {tech, "IRON"}, {build, "IRON"}, {upgrade, "IRON"},
        {pretolinUpgrade, "IRON"}, {attack, "IRON"}, {take, nullptr}, {defence, nullptr},
    };
    for (const Case& c : cases) {
        // Called on classes without a second card as well, where it must be ignored without
        // failing.
        c.event->SetSecondCard(iron);
        if (c.expected) {
            EXPECT_EQ(iron, c.event->GetSecondCard()) << c.event->typeId;
            // Setting null must clear the stored card, so that a reused event does not keep the
            // earlier one.
            c.event->SetSecondCard(nullptr);
            EXPECT_FALSE(c.event->GetSecondCard()) << c.event->typeId;
        } else {
            EXPECT_FALSE(c.event->GetSecondCard()) << c.event->typeId;
        }
    }
    EventUpgradeStuff unknown;
    // An id that is not in the database reads as no card.
    unknown.toCardId = "NOT_A_CARD";
    EXPECT_FALSE(unknown.GetSecondCard());
}

TEST(EventTradeRoutesTest, OnlyTheClassesPaidThroughTradeRoutesKeepTheFlag)
{
    // Type ids whose stored form ends in the trade-routes flag. A new class with that flag has to
    // be added here, or the loop below reports it.
    const std::vector<int32_t> keeping = {400009, 400010, 400011, 400013, 400014, 400044, 400045, 400056, 400057};
    EventFactory factory;
    factory.RegisterCreators();
    for (int32_t type = kFirstGameEventType; type <= kLastGameEventType; ++type) {
        Vesk::RefPtr<Vesk::BaseEvent> made(factory.CreateEvent(type));
        auto* event = dynamic_cast<BaseGameEvent*>(made.Get());
        ASSERT_TRUE(event) << type;
        // Set on every type, so a class without the flag has to ignore the call and go on
        // answering false.
        event->SetUseTradeRoutes(true);
        const bool keeps = std::find(keeping.begin(), keeping.end(), type) != keeping.end();
        EXPECT_EQ(keeps, event->GetUseTradeRoutes()) << type;
        if (!keeps) continue;
        // The flag is the stored one: the last byte of the record.
        const std::string bytes = eventtest::Write(*event, 350);
        EXPECT_EQ(1, bytes.back()) << type;
        event->SetUseTradeRoutes(false);
        EXPECT_EQ(0, eventtest::Write(*event, 350).back()) << type;
    }
}

}  // namespace
