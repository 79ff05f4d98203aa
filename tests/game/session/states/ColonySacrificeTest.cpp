// The winner of an auction sends his colonists: what they are worth (units,
// armies, bonus cards, the leaders' abilities), what leaves his board, the
// territory he takes, the checks of his choice, the dialog's confirmation,
// resignation while the state waits and the computer winner.
#include "game/rules/cards/CardIds.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/session/OpponentHooks.h"
#include "game/session/states/ColonisationState.h"
#include "game/session/states/ColonisationUnitSacrificingState.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/ShowInfoDialogState.h"
#include "tests/game/session/states/InteractionTestSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;
using Sacrifice = GameSession::ColonisationUnitSacrificingState;

// Runs the state in which an auction's winner sends colonists, from the bids to the territory on
// his board. Win starts the auction and leaves the session at the winner's choice, Send posts the
// chosen unit and card ids as an event, and Done tells whether the session has left that state.
// The tests then compare the board, log lines, trace lines and the count of inconsistencies with
// what the force should have cost. The board has to be prepared before Win, because the auction
// starts there and the choice follows at once. Refused forces leave the state waiting, so several
// can be tried in one test.
const char kSwordsmen[] = "{id: SWORDSMEN, age: 1, type: inf, statId: 402, effect: {x: 2}}";
// The x of the effect is the force of one unit, so two of these give 10.
const char kAirForces[] = "{id: AIR_FORCES, age: 3, type: air, statId: 403, effect: {x: 5}}";
const char kWarriors[] = "{id: WARRIORS, age: 0, type: inf, statId: 401, effect: {x: 1}}";

// Expected log lines are built with the game's own formatter, so the tests compare keys and
// arguments and do not depend on the wording of the texts.
std::string SacrificeText(const char* key, const GameTextArgs& args = GameTextArgs())
{
    return FormatGameText(key, args).CStr();
}

// An id stands for one unit or card, so a repeated id means several of them: SWORDSMEN twice sends
// two units from one card.
std::vector<Vesk::String> Ids(std::initializer_list<const char*> ids)
{
    std::vector<Vesk::String> list;
    for (const char* id : ids) list.emplace_back(id);
    return list;
}

class ColonySacrificeTest : public InteractionTest {
protected:
    // Three players with 9 warriors each (seat 0 local, the turn player);
    // the test adds what the winner needs before the auction.
    void SetUp() override
    {
        // WhoSeesTheResultDialog calls SetUp again after tearing the session down, so whatever is
        // added here must also work a second time within one test.
        SetUpPlayers(3);
        for (int seat = 0; seat < 3; ++seat) Units(seat, 9);
    }
    // The winner bids the amount, everyone else passes; runs to his sacrifice.
    Sacrifice* Win(int winner, int amount)
    {
        // The bids follow in seat order from the turn player, seat 0. An event built without an
        // amount is a pass, so the one bid wins whatever the winner's seat is.
        territory = Instance("NEW_LANDS");
        Flow::StartColonisation(*session, territory.Get());
        for (int seat = 0; seat < 3; ++seat) {
            if (seat == winner)
                Post(new EventColonisationBid(&P(seat), amount), seat);
            else
                Post(new EventColonisationBid(&P(seat)), seat);
        }
        // The check does not stop the test. If the auction ends elsewhere, the cast below gives
        // null and the failure is already on record.
        EXPECT_TRUE(RunUntilKind(kColonisationUnitSacrificingStateTypeName));
        state = dynamic_cast<Sacrifice*>(session->GetCurrentState());
        // Taken after the auction, so that LogOf with this start sees the lines of the sacrifice
        // and not those of the bidding.
        logStart = Log().size();
        return state.Get();
    }
    // Posts the ids just as given, without checking them against the board, which lets the tests
    // send forces the winner does not have. The seat is the sender's and may differ from the
    // winner's.
    void Send(int seat, const std::vector<Vesk::String>& units, const std::vector<Vesk::String>& cards = {})
    {
        Vesk::RefPtr<EventSacrificeUnits> sent(new EventSacrificeUnits());
        sent->unitCardIds = units;
        sent->militaryCardIds = cards;
        Post(sent.Get(), seat);
    }
    // The trace line with the key, "" without one.
    std::string Trace(const char* key) const
    {
        // With several lines of one key this gives the last. Tests that expect one line per card
        // or per age compare the whole list from TraceOf instead.
        const std::vector<std::string> lines = TraceOf(key);
        return lines.empty() ? "" : lines.back();
    }
    // Compares the session's current state with the one Win kept. It is also true while a dialog
    // lies over the waiting state, so a test with such a dialog must run it out before asking.
    bool Done() const { return session->GetCurrentState() != state.Get(); }

    CardInstanceRef territory;
    // Holding a reference keeps the finished state alive, so no later state can get its address
    // and make Done answer wrongly.
    Vesk::RefPtr<Sacrifice> state;
    size_t logStart = 0;
};

TEST_F(ColonySacrificeTest, UnitsOfOneCardAreCountedOnceAndLeaveTheBoard)
{
    // Three units of force 2 against a bid of 4: sending two gives 2 x 2 = 4 and leaves one on the
    // card. The two ids make one log line and one trace line with the count 2, not two lines.
    const CardDefinition* swordsmen = Place(0, kSwordsmen, 3);
    Win(0, 4);
    const int bank = P(0).GetImage()->yellowBank;
    Send(0, Ids({"SWORDSMEN", "SWORDSMEN"}));
    ASSERT_TRUE(Done());
    EXPECT_EQ(LogOf("log-colonization-units", logStart),
              (std::vector<std::string>{
                  SacrificeText("log-colonization-units", GameTextArgs().P(&P(0)).N(2).N(4).S(swordsmen->GetGenitiveName()))}));
    EXPECT_EQ(Trace("SEND_U"), "0 SEND_U 301 402 2");
    // After the territory's 301 comes the whole force. The fourth number is the share of the units
    // and the last that of the military cards, as the card tests below show with 1 and 3 making 4.
    EXPECT_EQ(Trace("SEND"), "-1 SEND 301 4 0 4 0 0");
    EXPECT_EQ(P(0).GetImage()->GetTechSlot(swordsmen)->count, 1);
    // The two units sent go back to the yellow bank, so it grows by their number and not by their
    // force of 4.
    EXPECT_EQ(P(0).GetImage()->yellowBank, bank + 2);
    EXPECT_TRUE(P(0).GetImage()->MatchesTable());
    EXPECT_EQ(Inconsistencies(), 0);
}

TEST_F(ColonySacrificeTest, UnitsAreCountedAgeByAgeAirForceToo)
{
    // Two air forces of 5 and one warrior of 1 make exactly the 11 bid. The ids are sent mixed,
    // yet the trace has the warrior of age 0 first and both air forces together in one line.
    Place(0, kAirForces, 2);
    Win(0, 11);
    Send(0, Ids({"AIR_FORCES", "WARRIORS", "AIR_FORCES"}));
    EXPECT_EQ(TraceOf("SEND_U"), (std::vector<std::string>{"0 SEND_U 301 401 1", "0 SEND_U 301 403 2"}));
    EXPECT_EQ(Trace("SEND"), "-1 SEND 301 11 0 11 0 0");
    EXPECT_EQ(P(0).GetImage()->Slot(Area::AirForce, 3).count, 0);
    EXPECT_EQ(P(0).GetImage()->Slot(Area::Infantry, 0).count, 8);
}

TEST_F(ColonySacrificeTest, TheWinnerTakesTheTerritoryAndTheTurnPlayerDecidesAgain)
{
    Win(1, 2);
    EXPECT_EQ(session->GetActingPlayer(), &P(1));
    // Kept while the state still waits, to check later that this same question has gone from the
    // winner's board.
    UnresolvedAction* question = state->GetPendingQuestion();
    ASSERT_TRUE(question);
    Send(1, Ids({"WARRIORS", "WARRIORS"}));
    ASSERT_TRUE(Done());
    EXPECT_EQ(P(1).GetImage()->colonies, (std::vector<const MilitaryCardDefinition*>{Military("NEW_LANDS")}));
    EXPECT_FALSE(P(1).GetImage()->HasQuestion(question));
    // During the sacrifice the winner, seat 1, was the acting player. Seat 0 started the turn and
    // must get it back, or the wrong player would go on.
    EXPECT_EQ(session->GetActingPlayer(), &P(0));
    EXPECT_EQ(LogOf("log-colonization-done", logStart).size(), 1u);
    // The other players see what he sent; closing it resumes the turn.
    ASSERT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);
    // The cast is unchecked and relies on the assertion of the state's kind just above it.
    auto* result = static_cast<GameSession::ShowInfoDialogState*>(session->GetCurrentState());
    EXPECT_EQ(result->GetDialog()->GetKind(), InfoDialog::ColonisationResult);
    EXPECT_EQ(result->GetDialog()->players, (std::vector<Player*>{&P(1)}));
    EXPECT_EQ(result->GetDialog()->numbers, (std::vector<int>{2}));
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
}

// The dialog is left out when the local person won and sent the colonists himself, and play goes
// straight on to politics. In a hot-seat game it appears for seat 0 as well.
TEST_F(ColonySacrificeTest, WhoSeesTheResultDialog)
{
    struct Case {
        const char* name;
        int gameType;
        int winner;
        bool dialog;
    };
    const Case cases[] = {
        {"the local winner", kGameTypeSinglePlayer, 0, false},
        {"the local winner of a hot-seat game", kGameTypeHotSeat, 0, true},
        {"another winner", kGameTypeSinglePlayer, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both references belong to the old session and are dropped before it is torn down. The
        // game type is changed before SetUp, so the next session is built with it.
        state.Reset();
        territory.Reset();
        TearDownSession();
        config->gameType = c.gameType;
        SetUp();
        Win(c.winner, 1);
        Send(c.winner, Ids({"WARRIORS"}));
        EXPECT_EQ(CurrentKind(), c.dialog ? kShowInfoDialogStateTypeName : kPoliticsAndActionsTypeName);
    }
}

// The leader's id among the units buys one point of force each time. The points cost 1, 2 and 3,
// so three cost 6 of the 7 resources and leave 1, and two warriors plus three points make the 5
// bid.
TEST_F(ColonySacrificeTest, KostrelaBoughtThreeTimes)
{
    Place(0, "{id: KOSTRELA, age: 1, type: P, statId: 404}", 0);
    Place(0, "{id: BRONZE, age: 0, type: mine, statId: 405, effect: {R: 1}}", 1, 7);
    AchievementRecorder achievements;
    Win(0, 5);
    ASSERT_EQ(P(0).GetImage()->resources, 7);
    Send(0, Ids({"WARRIORS", "WARRIORS", "KOSTRELA", "KOSTRELA", "KOSTRELA"}));
    ASSERT_TRUE(Done());
    EXPECT_EQ(Trace("KOSRA_COL"), "-1 KOSRA_COL 301 3 6");
    // The units' share is 2 although the force is 5: the three bought points are in the total but
    // not counted as units.
    EXPECT_EQ(Trace("SEND"), "-1 SEND 301 5 0 2 0 0");
    EXPECT_EQ(P(0).GetImage()->resources, 1);
    EXPECT_TRUE(P(0).HasFlag(Vesk::String("kostrela6")));
    EXPECT_EQ(LogOf("log-kostrela-colonisation-bonus", logStart).size(), 1u);
    EXPECT_EQ(Inconsistencies(), 0);
}

// Under this leader cards that are no bonus cards count too, each for 1. One warrior and two cards
// make 1 + 2 = 3, the amount bid.
TEST_F(ColonySacrificeTest, TwoCardsOfOneAgeUnderTorbisFelnor)
{
    Place(0, "{id: TORBIS_FELNOR, age: 1, type: P, statId: 406}", 0);
    GiveMilitary(0, "SOME_TACTIC");
    GiveMilitary(0, "RAID_1");
    Win(0, 3);
    Send(0, Ids({"WARRIORS"}), Ids({"SOME_TACTIC", "RAID_1"}));
    ASSERT_TRUE(Done());
    // The last number is 1 for cards sent through the leader. The bonus cards in
    // BonusCardsAloneAddTheirAges have 0 there.
    EXPECT_EQ(TraceOf("SEND_C"), (std::vector<std::string>{"0 SEND_C 301 313 1", "0 SEND_C 301 331 1"}));
    EXPECT_EQ(Trace("FELNOR_USED"), "-1 FELNOR_USED 2");
    EXPECT_EQ(Trace("SEND"), "-1 SEND 301 3 0 1 0 2");
    const std::vector<std::string> felnor = LogOf("log-colonization-felnor-same", logStart);
    ASSERT_EQ(felnor.size(), 1u);
    EXPECT_NE(felnor[0].find("|2|"), std::string::npos) << felnor[0];
    EXPECT_TRUE(P(0).GetImage()->militaryHand.empty());
    EXPECT_TRUE(P(0).GetImage()->MatchesTable());
}

// No unit is sent, so the two cards have to carry the amount of 2 by themselves. Their ages
// differ, which selects the other of the leader's two log lines.
TEST_F(ColonySacrificeTest, CardsOfTwoAgesUnderTorbisFelnor)
{
    Place(0, "{id: TORBIS_FELNOR, age: 1, type: P, statId: 406}", 0);
    GiveMilitary(0, "SOME_TACTIC");
    GiveMilitary(0, "ANOTHER_TACTIC");
    Win(0, 2);
    Send(0, {}, Ids({"SOME_TACTIC", "ANOTHER_TACTIC"}));
    EXPECT_EQ(LogOf("log-colonization-felnor-different", logStart).size(), 1u);
    EXPECT_TRUE(LogOf("log-colonization-felnor-same", logStart).empty());
}

// A bonus card adds its age: 1 and 2 give 3, and the warrior makes it 4. Without the leader no
// FELNOR_USED line may appear.
TEST_F(ColonySacrificeTest, BonusCardsAloneAddTheirAges)
{
    GiveMilitary(0, "HERO_BONUS");
    GiveMilitary(0, "GREAT_BONUS");
    Win(0, 4);
    Send(0, Ids({"WARRIORS"}), Ids({"HERO_BONUS", "GREAT_BONUS"}));
    ASSERT_TRUE(Done());
    EXPECT_EQ(TraceOf("SEND_C"), (std::vector<std::string>{"0 SEND_C 301 311 0", "0 SEND_C 301 312 0"}));
    EXPECT_TRUE(TraceOf("FELNOR_USED").empty());
    EXPECT_EQ(Trace("SEND"), "-1 SEND 301 4 0 1 0 3");
    // The log names the cards by age in one line, joined with a comma, so the expected text is put
    // together in the same order.
    const std::string bonus = SacrificeText("log-colonization-bonus-name", GameTextArgs().N(1)) + ", " +
                              SacrificeText("log-colonization-bonus-name", GameTextArgs().N(2));
    EXPECT_EQ(LogOf("log-colonization-bonus-cards", logStart),
              (std::vector<std::string>{SacrificeText("log-colonization-bonus-cards",
                                             GameTextArgs().P(&P(0)).S(Vesk::String(bonus.c_str())))}));
}

// The bid is only 1, so a refusal here comes from the content of the force and not from its size.
// Each refusal adds one inconsistency with its own text and takes neither a unit nor a card, which
// lets the next case start from the same board.
TEST_F(ColonySacrificeTest, AForceTheBoardCannotSendIsRefused)
{
    struct Case {
        const char* name;
        std::vector<Vesk::String> units;
        std::vector<Vesk::String> cards;
        const char* fault;
    };
    const Case cases[] = {
        {"a unit he does not have", Ids({"SWORDSMEN"}), {}, "COLONISTS: UNIT NOT IN PLAY"},
        {"more units than on the card", std::vector<Vesk::String>(10, Vesk::String("WARRIORS")), {},
         "COLONISTS: MORE UNITS THAN ON THE CARD"},
        {"leader points without the leader", Ids({"WARRIORS", "KOSTRELA"}), {},
         "COLONISTS: LEADER POINTS NOT AVAILABLE"},
        {"a card not in his hand", Ids({"WARRIORS"}), Ids({"GREAT_BONUS"}), "COLONISTS: CARD NOT IN HAND"},
        {"the same card twice", Ids({"WARRIORS"}), Ids({"HERO_BONUS", "HERO_BONUS"}), "COLONISTS: CARD NOT IN HAND"},
        {"a card that is no bonus", Ids({"WARRIORS"}), Ids({"RAID_1"}), "COLONISTS: CARD NOT ALLOWED"},
    };
    // SWORDSMEN is a unit the database knows; seat 0 has none in play.
    Vesk::RefPtr<Vesk::Config> known = Vesk::ParseYaml(Vesk::String((std::string("- ") + kSwordsmen).c_str()));
    // Without this the first case would prove nothing: a name the database does not know as a unit
    // is skipped, as the last send of this test shows, and would not be refused.
    database.LoadCivilCardsFromTree(known.Get(), "Cards/CivilCards");
    GiveMilitary(0, "HERO_BONUS");
    GiveMilitary(0, "RAID_1");
    Win(0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = Inconsistencies();
        Send(0, c.units, c.cards);
        EXPECT_FALSE(Done());
        EXPECT_EQ(Inconsistencies(), before + 1);
        const std::string text = session->GetInconsistency().GetText().CStr();
        EXPECT_NE(text.find(c.fault), std::string::npos) << text;
        EXPECT_EQ(P(0).GetImage()->Slot(Area::Infantry, 0).count, 9);
        EXPECT_EQ(P(0).GetImage()->militaryHand.size(), 2u);
    }
    // Names of no unit are left alone.
    Send(0, Ids({"WARRIORS", "NOT_A_UNIT"}), Ids({"HERO_BONUS"}));
    // The unknown name adds nothing. The warrior and the card of age 1 make 2, and more than the 1
    // bid is accepted.
    EXPECT_TRUE(Done());
}

// The second point costs 2 after a first that costs 1, so two come to 3 and exceed his 2
// resources. A single point costs 1, which he can pay.
TEST_F(ColonySacrificeTest, LeaderPointsAreBoundedByThreeAndByWhatHeCanPay)
{
    Place(0, "{id: KOSTRELA, age: 1, type: P, statId: 404}", 0);
    Place(0, "{id: BRONZE, age: 0, type: mine, statId: 405, effect: {R: 1}}", 1, 2);
    Win(0, 1);
    // Two points cost 3; he has 2.
    Send(0, Ids({"WARRIORS", "KOSTRELA", "KOSTRELA"}));
    EXPECT_FALSE(Done());
    Send(0, Ids({"KOSTRELA", "KOSTRELA", "KOSTRELA", "KOSTRELA"}));
    EXPECT_FALSE(Done());
    EXPECT_EQ(Inconsistencies(), 2);
    Send(0, Ids({"WARRIORS", "KOSTRELA"}));
    EXPECT_TRUE(Done());
}

// A force from a player who did not win counts as an inconsistency and changes nothing. A bid and
// a political pass from the winner himself do not end the state either, and his proper force is
// still taken afterwards.
TEST_F(ColonySacrificeTest, OnlyTheWinnerSendsAndNothingElseMovesTheState)
{
    Win(1, 2);
    Send(2, Ids({"WARRIORS"}));
    EXPECT_FALSE(Done());
    EXPECT_EQ(Inconsistencies(), 1);
    Post(new EventColonisationBid(&P(1), 3), 1);
    Post(new EventPassPolitic(&P(1)), 1);
    EXPECT_FALSE(Done());
    Send(1, Ids({"WARRIORS", "WARRIORS"}));
    EXPECT_TRUE(Done());
}

// The amount is checked against units and cards together: 2, then 2 + 1 = 3, both below 4, then 3
// + 1 = 4. The accepted case must stay last, since it ends the state.
TEST_F(ColonySacrificeTest, AForceBelowTheAmountWonIsRefusedAndNothingLeavesTheBoard)
{
    GiveMilitary(0, "HERO_BONUS");
    Win(0, 4);
    const struct {
        const char* name;
        std::vector<Vesk::String> units;
        std::vector<Vesk::String> cards;
        bool taken;
    } cases[] = {
        {"two units", Ids({"WARRIORS", "WARRIORS"}), {}, false},
        {"two units and a card of age 1", Ids({"WARRIORS", "WARRIORS"}), Ids({"HERO_BONUS"}), false},
        {"three units and the card", Ids({"WARRIORS", "WARRIORS", "WARRIORS"}), Ids({"HERO_BONUS"}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = Inconsistencies();
        Send(0, c.units, c.cards);
        EXPECT_EQ(Done(), c.taken);
        // The checks below expect an untouched board, which no longer holds once a force has been
        // taken.
        if (c.taken) break;
        EXPECT_EQ(Inconsistencies(), before + 1);
        EXPECT_NE(std::string(session->GetInconsistency().GetText().CStr()).find("BELOW THE AMOUNT"), std::string::npos);
        EXPECT_EQ(P(0).GetImage()->Slot(Area::Infantry, 0).count, 9);
        EXPECT_EQ(P(0).GetImage()->militaryHand.size(), 1u);
        EXPECT_TRUE(P(0).GetImage()->colonies.empty());
        EXPECT_TRUE(TraceOf("SEND").empty());
    }
    EXPECT_EQ(P(0).GetImage()->Slot(Area::Infantry, 0).count, 6);
}

// The announcement lies over the waiting state and has to close first. Afterwards the same state
// object is current again, with seat 1 still deciding, and it accepts his force as usual.
TEST_F(ColonySacrificeTest, AnotherPlayersResignationLeavesTheWinnerDeciding)
{
    Win(1, 2);
    Post(new EventResign(&P(2)), 2);
    EXPECT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);  // the announcement
    ASSERT_TRUE(RunUntil([&] { return CurrentKind() != kShowInfoDialogStateTypeName; }));
    EXPECT_FALSE(Done());
    EXPECT_EQ(session->GetDecidingPlayer(), &P(1));
    Send(1, Ids({"WARRIORS", "WARRIORS"}));
    EXPECT_TRUE(Done());
    EXPECT_EQ(P(1).GetImage()->colonies.size(), 1u);
}

// Two of the three players remain, so the game goes on. The turn returns to seat 0, and neither
// the territory nor the open question stays with the player who left.
TEST_F(ColonySacrificeTest, TheWinnerResigningEndsTheStateWithoutAColony)
{
    Win(1, 2);
    UnresolvedAction* question = state->GetPendingQuestion();
    Post(new EventResign(&P(1)), 1);
    ASSERT_TRUE(Done());
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    EXPECT_TRUE(P(1).GetImage()->colonies.empty());
    EXPECT_FALSE(P(1).GetImage()->HasQuestion(question));
    EXPECT_EQ(session->GetActingPlayer(), &P(0));
}

TEST_F(ColonySacrificeTest, TheConfirmButtonSendsTheChosenColonistsWithoutMarkingTheBoard)
{
    GiveMilitary(0, "HERO_BONUS");
    Win(0, 4);
    PlayerImage& board = *P(0).GetImage();
    // His dialog opened when the auction's dialog was closed.
    ASSERT_TRUE(state->GetDialog());
    EXPECT_EQ(shows.Count("state-dialog " + std::to_string(InfoDialog::ColonisationSacrifice)), 1);
    // Two warriors and the bonus card of age I: one short of 4.
    EXPECT_EQ(state->GetChosenForce(Ids({"WARRIORS", "WARRIORS"}), Ids({"HERO_BONUS"})), 3);
    EXPECT_FALSE(state->ConfirmSacrifice(Ids({"WARRIORS", "WARRIORS"}), Ids({"HERO_BONUS"})));
    EXPECT_EQ(shows.Count("sound BUTTON_DISABLED"), 1);
    // Cards alone, or units he does not have: refused too.
    EXPECT_FALSE(state->ConfirmSacrifice({}, Ids({"HERO_BONUS", "HERO_BONUS", "HERO_BONUS", "HERO_BONUS"})));
    EXPECT_FALSE(state->ConfirmSacrifice(Ids({"SWORDSMEN", "SWORDSMEN"}), {}));
    // Each refused press plays the sound of a disabled button, one from the short force above and
    // two from here. No event is sent, so the state keeps waiting.
    EXPECT_EQ(shows.Count("sound BUTTON_DISABLED"), 3);
    EXPECT_FALSE(Done());
    EXPECT_EQ(board.Slot(Area::Infantry, 0).selected, 0) << "the board is never marked";
    EXPECT_TRUE(state->ConfirmSacrifice(Ids({"WARRIORS", "WARRIORS", "WARRIORS"}), Ids({"HERO_BONUS"})));
    // A true result means the colonists were sent. The event still has to be handled by the
    // session, so a frame runs before the state is expected to be done.
    Frame();
    ASSERT_TRUE(Done());
    // The last event saved must hold exactly the ids passed to the button, since the choice is not
    // marked on the board and travels in the event alone.
    auto* sent = dynamic_cast<EventSacrificeUnits*>(session->GetSaver().GetEvents().back().Get());
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->unitCardIds, Ids({"WARRIORS", "WARRIORS", "WARRIORS"}));
    EXPECT_EQ(sent->militaryCardIds, Ids({"HERO_BONUS"}));
    EXPECT_EQ(board.Slot(Area::Infantry, 0).count, 6);
}

// The person may be looking at another player's board when he sends his
// colonists: they are still his (sent as the board shown, they were refused
// and his dialog waited for ever with its button spent).
TEST_F(ColonySacrificeTest, ColonistsSentWhileAnotherBoardIsShownAreTheWinners)
{
    Win(0, 1);
    ASSERT_TRUE(state->GetDialog());
    // Seat 1 has nine warriors too, so a valid force could be found on either board. Seat 0
    // falling from 9 to 8 shows whose colonists left.
    session->SetViewedPlayer(&P(1));
    EXPECT_TRUE(state->ConfirmSacrifice(Ids({"WARRIORS"}), {}));
    Frame();
    ASSERT_TRUE(Done()) << "the state took his colonists";
    EXPECT_EQ(P(0).GetImage()->Slot(Area::Infantry, 0).count, 8);
}

// The test sends nothing for the winner after the auction. The state has to find a force and
// finish by itself, and that force must pass the same checks without an inconsistency.
TEST_F(ColonySacrificeTest, AComputerWinnerSendsItsColonists)
{
    P(2).SetAI(0);
    Win(2, 1);
    ASSERT_TRUE(RunUntil([&] { return Done(); }));
    EXPECT_EQ(P(2).GetImage()->colonies.size(), 1u);
    EXPECT_EQ(Inconsistencies(), 0);
}

}  // namespace
}  // namespace sessiontest
