// The session record: parsing the server's mapping, seats and reservations,
// who may join, and the turn clocks and list order of its users.
#include <gtest/gtest.h>

#include "framework/lobby/MultiplayerSession.h"
#include "tests/framework/lobby/LobbyFixture.h"

namespace Duv {
namespace {

using lobbytest::SessionYaml;
using lobbytest::Yaml;
using Vesk::RefPtr;

// The kind names the list the session belongs to. Tests of the running order pass kListRunning or
// kListFinished, because that order depends on it.
RefPtr<MultiplayerSession> Make(const std::string& yaml, int32_t kind = kListOpen)
{
    RefPtr<Vesk::Config> data = Yaml(yaml);
    return RefPtr<MultiplayerSession>(new MultiplayerSession(data.Get(), kind));
}

// Lists the user id in each slot in order, with 0 for a slot without a user. Seats outside the
// numbered ones are included, so the result is as long as the slot list.
std::vector<int32_t> SeatIds(const MultiplayerSession& s)
{
    std::vector<int32_t> ids;
    for (const LobbySlot& slot : s.slots) ids.push_back(slot.user ? slot.user->GetUserId() : 0);
    return ids;
}

TEST(MultiplayerSessionTest, WithoutASlotListUsersSitInJoinOrder)
{
    // User 9 joined first.
    auto s = Make("{sessionID: 5, ownerID: 9, maxPlayers: 3, users: [{userID: 4, login: b, joined_at: 200}, "
                  "{userID: 9, login: a, joined_at: 100}]}");
    // The mapping names user 4 first, but joined_at is 100 for user 9 and 200 for user 4, so 9
    // gets the first seat. The third stays empty. No name was sent, which gives the default
    // NoName.
    EXPECT_EQ(s->sessionId, 5);
    EXPECT_FALSE(s->hasSlotList);
    EXPECT_EQ(SeatIds(*s), (std::vector<int32_t>{9, 4, 0}));
    EXPECT_EQ(s->GetName(), Vesk::String("NoName"));
    // Two required seats, the third optional.
    EXPECT_EQ(s->slots[0].type, kSlotRequired);
    EXPECT_EQ(s->slots[1].type, kSlotRequired);
    EXPECT_EQ(s->slots[2].type, kSlotOptional);
}

TEST(MultiplayerSessionTest, ASlotListLongerThanThePlayerCountIsIgnored)
{
    auto s = Make("{sessionID: 1, maxPlayers: 2, users: [{userID: 4, login: b}], "
                  "slots: [{user_id: 4}, {name: x}, {name: y}]}");
    // The flag tells that the server sent a list, not that the list was used. Three entries do not
    // fit a player count of 2, so none of them places a user.
    EXPECT_TRUE(s->hasSlotList);
    // These three are not the three entries of the list: two seats come from the player count and
    // one more is added for the user, who would otherwise have no seat.
    ASSERT_EQ(s->slots.size(), 3u);
    EXPECT_FALSE(s->slots[0].user);
    EXPECT_EQ(s->slots[0].number, -1);
    // The user is seated apart, in an unnumbered reserved seat.
    EXPECT_EQ(s->slots[2].user->GetUserId(), 4);
    EXPECT_EQ(s->slots[2].type, kSlotReserved);

    // Two entries fit two players, so this list is used: the position of an entry becomes its seat
    // number, which puts user 4 in seat 1. The settings of a seat arrive as a string that is
    // itself a mapping and are parsed into a config.
    auto named = Make("{sessionID: 1, maxPlayers: 2, users: [{userID: 4, login: b}], "
                      "slots: [{name: first}, {user_id: 4, settings: \"{leader: 3}\"}]}");
    EXPECT_EQ(named->slots[1].user->GetUserId(), 4);
    EXPECT_EQ(named->slots[1].number, 1);
    ASSERT_TRUE(named->slots[1].settings);
    EXPECT_EQ(named->slots[1].settings->GetInt("leader", 0), 3);
}

TEST(MultiplayerSessionTest, ReservationsTakeASeatAndCountWhenJoining)
{
    // A reservation comes either as a plain login or as a mapping with a login and a seat. Carol's
    // has no seat, so its slotId is -1 and she gets the first free one, seat 1, after the owner in
    // seat 0. Dave's names seat 2.
    auto s = Make("{sessionID: 1, ownerID: 1, maxPlayers: 3, users: [{userID: 1, login: own}], "
                  "reservations: {\"7\": carol, \"8\": {login: dave, slotID: 2}}}");
    ASSERT_EQ(s->reservations.size(), 2u);
    EXPECT_EQ(s->reservations[7].slotId, -1);
    EXPECT_EQ(s->reservations[7].login, Vesk::String("carol"));
    EXPECT_EQ(s->slots[1].reservedLogin, Vesk::String("carol"));
    EXPECT_EQ(s->slots[2].reservedLogin, Vesk::String("dave"));
    // Both seats are reserved: only the holders may join.
    EXPECT_TRUE(s->CanJoin(7));
    EXPECT_FALSE(s->CanJoin(5));
    // User 1 is already seated, so joining again is refused regardless of free seats.
    EXPECT_FALSE(s->CanJoin(1));

    // Carol takes her seat; leaving gives the reservation its seat back.
    RefPtr<LobbyOnlineAccount> carol(new LobbyOnlineAccount(Yaml("{userID: 7, login: carol}").Get()));
    // With -1 the caller leaves the choice of seat to the session, which finds the one reserved
    // for her.
    s->AddUser(carol.Get(), -1);
    EXPECT_EQ(s->FindSlotOf(7)->reservedLogin, Vesk::String("carol"));
    // Adding a user who is already there changes nothing: the count stays at 2, the owner and
    // Carol.
    s->AddUser(carol.Get(), -1);
    EXPECT_EQ(s->users.size(), 2u);
    s->RemoveUser(7);
    EXPECT_FALSE(s->HasUser(7));
    // Searches all slots instead of assuming an index, since what matters is that exactly one
    // empty seat carries her reservation again, neither lost nor doubled.
    const auto held = std::count_if(s->slots.begin(), s->slots.end(), [](const LobbySlot& slot) {
        return slot.reservedLogin == Vesk::String("carol") && !slot.user;
    });
    EXPECT_EQ(held, 1);
}

TEST(MultiplayerSessionTest, TheServersPlayerCountIsBounded)
{
    // One value is far too large and the other negative. Both must end up between 1 and
    // kMaxSessionSeats, and the slot list must have that same length, so a number from the server
    // cannot decide how many seats are allocated.
    for (const char* count : {"2000000000", "-5"}) {
        auto s = Make(std::string("{sessionID: 1, maxPlayers: ") + count + ", users: [{userID: 4, login: b}]}");
        EXPECT_LE(s->maxPlayers, kMaxSessionSeats) << count;
        EXPECT_GT(s->maxPlayers, 0) << count;
        EXPECT_EQ(s->slots.size(), size_t(s->maxPlayers)) << count;
    }
}

TEST(MultiplayerSessionTest, RequiredThirdAndFourthSeatsNeedFourPlayers)
{
    // Here the player count stands inside the settings and not beside them, and is still taken
    // over. Seats 3 and 4 being required raises the number needed to start to 4.
    auto s = Make("{sessionID: 1, settings: {user_3: required, user_4: required, maxPlayers: 4}}");
    EXPECT_EQ(s->requiredToStart, 4);
    EXPECT_EQ(s->maxPlayers, 4);
}

TEST(MultiplayerSessionTest, MovingBetweenSeats)
{
    auto s = Make("{sessionID: 1, maxPlayers: 3, users: [{userID: 4, login: b}], slots: [{user_id: 4}, {}, {}]}");
    ASSERT_TRUE(s->slots[0].user);
    // The move empties seat 0 as well as filling seat 2, so the user is never in two places.
    s->MoveUserToSlot(4, 2);
    EXPECT_EQ(SeatIds(*s), (std::vector<int32_t>{0, 0, 4}));
    // To the waiting area, then again: the second move changes nothing.
    s->MoveUserToSlot(4, -1);
    // Taken after the first move to the waiting area, which may itself add a seat for it. The
    // repeated move must then not add another one.
    const size_t seats = s->slots.size();
    EXPECT_EQ(s->FindSlotOf(4)->number, -1);
    s->MoveUserToSlot(4, -1);
    EXPECT_EQ(s->slots.size(), seats);
    EXPECT_EQ(s->FindSlotOf(4)->number, -1);
}

TEST(MultiplayerSessionTest, CreateSessionChoicesNeverReserveAnUntouchedSeat)
{
    // Owner, second seat with nothing selected, then two optional seats.
    RefPtr<MultiplayerSession> s(new MultiplayerSession);
    std::vector<int32_t> types;
    // The item selected for each of the four seats, with -1 for a selection never made. The second
    // seat turns such a -1 into required, not reserved, so that a seat nobody touched does not
    // wait for a particular player.
    const int32_t items[] = {0, -1, 1, 1};
    for (int32_t slot = 0; slot < 4; ++slot) types.push_back(CreateSessionSlotType(slot, items[slot]));
    ApplySlotTypesToSession(s.Get(), types);
    RefPtr<Vesk::Config> settings = s->GetSettings();
    // The keys count from 1, so slot 0 is written as user_1. Two required seats give a
    // required_players of 2, and with the two optional ones maxPlayers is 4.
    EXPECT_EQ(settings->GetString("user_1", ""), Vesk::String("required"));
    EXPECT_EQ(settings->GetString("user_2", ""), Vesk::String("required"));
    EXPECT_EQ(settings->GetString("user_3", ""), Vesk::String("optional"));
    EXPECT_EQ(settings->GetInt("required_players", 0), 2);
    EXPECT_EQ(settings->GetInt("maxPlayers", 0), 4);

    // A closed third seat: the fourth is written as the third.
    RefPtr<MultiplayerSession> closed(new MultiplayerSession);
    // A closed seat is left out and those after it move up: of required, reserved, closed and
    // optional, the optional one is written as user_3, user_4 does not exist and three players
    // remain.
    ApplySlotTypesToSession(closed.Get(), {kSlotRequired, kSlotReserved, CreateSessionSlotType(2, 3),
                                           CreateSessionSlotType(3, 1)});
    EXPECT_EQ(closed->GetSettings()->GetString("user_2", ""), Vesk::String("reserved"));
    EXPECT_EQ(closed->GetSettings()->GetString("user_3", ""), Vesk::String("optional"));
    EXPECT_FALSE(closed->GetSettings()->Has("user_4"));
    EXPECT_EQ(closed->maxPlayers, 3);
    for (int32_t slot = 1; slot < 4; ++slot)
        for (int32_t type : {kSlotRequired, kSlotReserved, kSlotOptional, kSlotClosed}) {
            // Optional and closed are left out for the second seat, so the round trip from type to
            // item index and back is checked there for required and reserved alone.
            if (slot == 1 && (type == kSlotOptional || type == kSlotClosed)) continue;
            EXPECT_EQ(CreateSessionSlotType(slot, CreateSessionItemIndex(slot, type)), type) << slot << " " << type;
        }
}

// --- clocks and order ---------------------------------------------------------------

int64_t g_now = 1000000;
// Stands in for the clock, so time passes only when a test changes g_now.
int64_t FakeNow() { return g_now; }

// Sets the time back before each test, as g_now is a global that the tests move. The clock
// override is global too and is removed afterwards, so that other tests do not run on a clock that
// stands still.
class LobbyClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_now = 1000000;
        SetLobbyClockForTests(&FakeNow);
    }
    void TearDown() override { SetLobbyClockForTests(nullptr); }
};

TEST_F(LobbyClockTest, TheReserveRunsOnlyAfterTheDecisionTime)
{
    LobbyOnlineAccount waiting;
    // This user is not on turn, so setting a reserve does not start it: its stamp stays -1 and the
    // 50 that passed cost nothing.
    waiting.SetTimeReserve(100);
    g_now += 50;
    EXPECT_EQ(waiting.reserveStamp, -1);
    EXPECT_EQ(waiting.GetRemainingTimeReserve(), 100);

    LobbyOnlineAccount user;
    // Has to come before the two setters, which start the clocks of a user on turn. The reserve is
    // set after the decision time because its start is the end of that time.
    user.onTurn = true;
    user.SetDecisionTime(30);
    user.SetTimeReserve(100);
    // Time passed, then decision time and reserve left. After 40 the decision time of 30 is used
    // up and 10 have come off the reserve, leaving 90. After 200 the overrun of 170 exceeds the
    // reserve, which stops at 0.
    const std::pair<int64_t, std::pair<int64_t, int64_t>> table[] = {
        {10, {20, 100}}, {40, {0, 90}}, {200, {0, 0}}};
    const int64_t start = g_now;
    for (const auto& [after, left] : table) {
        g_now = start + after;
        EXPECT_EQ(user.GetRemainingDecisionTime(), left.first) << after;
        EXPECT_EQ(user.GetRemainingTimeReserve(), left.second) << after;
    }
    // Going back from 200 to 40 works because what is left is worked out from the stamps on every
    // call and not counted down. Freezing then keeps 0 and 90, however far the clock moves on.
    g_now = start + 40;
    user.FreezeClocks();
    g_now += 1000;
    EXPECT_EQ(user.GetRemainingDecisionTime(), 0);
    EXPECT_EQ(user.GetRemainingTimeReserve(), 90);
}

// The server's times come from outside: the largest and smallest it may
// send leave the clocks at their ends instead of wrapping round.
TEST_F(LobbyClockTest, TimesAtTheEndsOfTheRangeNeitherWrapNorRunBackwards)
{
    constexpr int64_t kMax = INT64_MAX, kMin = INT64_MIN;
    LobbyOnlineAccount user;
    user.onTurn = true;
    user.SetDecisionTime(kMax);
    user.SetTimeReserve(100);
    // The present time plus the largest decision time would overflow, so the start of the reserve
    // is held at the largest value. The decision time left is still exactly 50 less than what was
    // set, which shows that it is worked out from the time passed and not from that capped end.
    EXPECT_EQ(user.reserveStamp, kMax);
    g_now += 50;
    EXPECT_EQ(user.GetRemainingDecisionTime(), kMax - 50);
    EXPECT_EQ(user.GetRemainingTimeReserve(), 100);

    LobbyOnlineAccount negative;
    negative.onTurn = true;
    // Subtracting passed time from the smallest value would wrap to a huge positive one. Both
    // clocks must read 0 instead.
    negative.SetDecisionTime(kMin);
    negative.SetTimeReserve(kMin);
    g_now += 50;
    EXPECT_EQ(negative.GetRemainingDecisionTime(), 0);
    EXPECT_EQ(negative.GetRemainingTimeReserve(), 0);
}

// An id of 0 or below means that nobody is signed in, which is reported by the result; the id is
// written in either case. The comparators keep a pointer to this object, so changing userId takes
// effect at the next comparison.
struct Viewer : LobbyViewer {
    bool GetViewerId(int32_t& id) const override
    {
        id = userId;
        return userId > 0;
    }
    int32_t userId = 0;
};

TEST_F(LobbyClockTest, OpenAndRunningOrders)
{
    Viewer viewer;
    LobbyOpenedSessionsComparator open(&viewer, -10);
    auto a = Make(SessionYaml(3, 1, {1}));
    auto b = Make(SessionYaml(2, 5, {5}));
    EXPECT_TRUE(open.Compare(b.Get(), a.Get()));  // no viewer: by id
    viewer.userId = 1;
    EXPECT_TRUE(open.Compare(a.Get(), b.Get()));  // own session first
    b->live = true;
    EXPECT_TRUE(open.Compare(b.Get(), a.Get()));  // a live one to join comes before

    LobbyRunningSessionsComparator running(&viewer);
    auto more = Make(SessionYaml(10, 2, {1, 2}), kListRunning);
    auto less = Make(SessionYaml(11, 2, {1, 2}), kListRunning);
    // Being on turn is recorded twice, in the session's set and on the user, so both are set by
    // hand here. It is done before the decision times are given, since the clocks run only for a
    // user on turn.
    for (auto* s : {more.Get(), less.Get()}) {
        s->onTurn.insert(1);
        s->FindUser(1)->onTurn = true;
    }
    more->FindUser(1)->SetDecisionTime(60);
    less->FindUser(1)->SetDecisionTime(20);
    // With 20 left against 60, the session where time runs out sooner comes first. The reverse
    // comparison must be false, as sorting needs a strict order.
    EXPECT_TRUE(running.Compare(less.Get(), more.Get()));
    EXPECT_FALSE(running.Compare(more.Get(), less.Get()));
    // Out of decision time but with reserve left comes before both.
    auto reserve = Make(SessionYaml(12, 2, {1, 2}), kListRunning);
    reserve->onTurn.insert(1);
    reserve->FindUser(1)->onTurn = true;
    // No decision time is set, so it counts as used up and only the reserve is running. That puts
    // the session in category 0, ahead of the ones with 20 and 60 still left.
    reserve->FindUser(1)->SetTimeReserve(500);
    EXPECT_EQ(LobbyRunningSessionsComparator::Category(reserve.Get(), 1), 0);
    EXPECT_TRUE(running.Compare(reserve.Get(), less.Get()));
    // Finished after locked after everything else.
    auto locked = Make(SessionYaml(13, 2, {1, 2}, 4, ", state: 6"), kListRunning);
    auto finished = Make(SessionYaml(14, 2, {1, 2}), kListFinished);
    EXPECT_EQ(LobbyRunningSessionsComparator::Category(locked.Get(), 1), 8);
    EXPECT_TRUE(running.Compare(locked.Get(), finished.Get()));
}

}  // namespace
}  // namespace Duv
