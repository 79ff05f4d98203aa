// A card played out of the local user's hand: the event made at once, the
// decision menu or dialog offered instead, or nothing; and the follow-up
// decisions of an action (DERVANT_HALSTREN's bonus, the trade routes).
#include "game/session/rules/turn/DecisionMenus.h"
#include "game/session/states/EventEvaluation.h"
#include "tests/game/session/TurnTestSupport.h"

namespace sessionturn {
namespace {

using namespace Zov;

// Drives the card playing methods of a state and looks at both ways out: events that get through,
// and menus or details asked of the presenter. RoutingPresenter notes requests in shown, and its
// two flags decide whether a menu counts as open, which holds the event back. CardPlayRoutingTest
// fills the hands and watches the events, either through the state that Record swaps in or through
// Posted, which reads the saver. Events are worked off in frames, so a test runs Frame before it
// looks for them.
class RoutingPresenter : public sessiontest::RecordingPresenter {
public:
    // Returning true tells the caller that a menu is open and that the event has to wait for the
    // answer.
    bool ShowDecisionMenu(const DecisionMenu& menu) override
    {
        shown.push_back(std::string("menu ") + menu.text.CStr());
        return decisionMenus;
    }
    // Leaves no entry in shown, so a test notices this menu only by the play that returns false.
    bool ShowDevelopDecisionMenu(Player*, CardInstance*) override { return developMenu; }
    void ToggleCardDetail(CardInstance* card) override { shown.push_back(std::string("detail ") + card->GetId().CStr()); }

    bool decisionMenus = true;
    bool developMenu = false;
};

class CardPlayRoutingTest : public TurnTest {
protected:
    void Start(int players = 2)
    {
        SetUpGame(players);
        session->SetPresenter(&routing);
        session->SetRound(3);
        session->SetAge(1);
        for (int seat = 0; seat < players; ++seat) Banks(seat, 12, 12, 1);
    }
    // A recording state: what the table's play submits reaches it.
    sessiontest::RecordingState& Record()
    {
        // The fixture keeps its own reference, so the returned state stays valid even if the
        // session moves on to another one.
        recording = new sessiontest::RecordingState(session.Get());
        session->ReplaceGameState(recording.Get());
        return *recording;
    }
    // A civil hand exists twice, as faces on the table and as cards on the player's board. Both
    // are filled here so that they agree, and the returned reference keeps the face alive for the
    // test.
    CardInstanceRef InHand(int seat, const CardDefinition* card)
    {
        CardInstanceRef face(new CardInstance(card));
        session->GetTable()->GetHand(seat).AddCivilCard(face.Get());
        Board(seat).AddCardToHand(card, false, -1);
        return face;
    }
    // The player adds the card, and its face is then read from the table's hand as the last one.
    // This counts on a new card going to the end of that hand, so the face has to be fetched
    // before another card is added.
    CardInstance* MilitaryInHand(int seat, const MilitaryCardDefinition* card)
    {
        P(seat).AddMilitaryCardToHand(card);
        HandModel& hand = session->GetTable()->GetHand(seat);
        return hand.GetMilitaryCard(hand.GetMilitaryCardCount() - 1);
    }
    // The types of the saved events in the order they were saved. An empty list means that nothing
    // was saved, whatever the play returned.
    std::vector<int32_t> Posted() const
    {
        std::vector<int32_t> types;
        for (const auto& event : session->GetSaver().GetEvents()) types.push_back(event->typeId);
        return types;
    }

    RoutingPresenter routing;
    Vesk::RefPtr<sessiontest::RecordingState> recording;
};

TEST_F(CardPlayRoutingTest, ACivilCardBecomesItsEventOrAMenuOrNothing)
{
    Start();
    sessiontest::RecordingState& state = Record();
    // With 5 science IRRIGATION can be paid at 3, while COAL at 9 is refused.
    Board(0).science = 5;
    CardInstanceRef irrigation = InHand(0, Civil("{id: IRRIGATION, age: 1, type: farm, technology_cost: [3]}"));
    CardInstanceRef costly = InHand(0, Civil("{id: COAL, age: 2, type: mine, technology_cost: [9]}"));
    CardInstanceRef art = InHand(0, Civil("{id: WORK_OF_ART_1, age: 1, type: A, effect: {generic_effects: [2]}}"));
    // Put into neither the table's hand nor the board's, so playing it is refused.
    CardInstanceRef stranger(new CardInstance(Civil("{id: BRONZE, age: 0, type: mine}")));

    EXPECT_FALSE(state.PlayCivilCard(&P(0), costly.Get()));
    EXPECT_FALSE(state.PlayCivilCard(&P(0), stranger.Get()));
    // With the develop menu open the play returns false and sends nothing. The frame comes before
    // the check because a queued event may not be handled until then, and an empty list would
    // prove nothing.
    routing.developMenu = true;
    EXPECT_FALSE(state.PlayCivilCard(&P(0), irrigation.Get()));
    Frame();
    EXPECT_TRUE(state.handled.empty());
    routing.developMenu = false;
    EXPECT_TRUE(state.PlayCivilCard(&P(0), irrigation.Get()));
    EXPECT_TRUE(state.PlayCivilCard(&P(0), art.Get()));
    // Two frames for the two events played. An entry is the event's type and its player, and the
    // order of the entries is the order of play.
    Frame();
    Frame();
    EXPECT_EQ(state.handled, (std::vector<std::string>{"400006@0", "400008@0"}));
}

TEST_F(CardPlayRoutingTest, MilitaryCardsByTypeInThePoliticalPhase)
{
    Start();
    Phase& state = BeginTurn(0);
    const MilitaryCardDefinition* war = MilitaryCard("{id: WAR_OVER_CULTURE, age: 1, type: W}");
    const MilitaryCardDefinition* raid = MilitaryCard("{id: RAID_1, age: 1, type: A}");
    const MilitaryCardDefinition* tactic = MilitaryCard("{id: LEGION, age: 1, type: T, tacticReq: [2]}");
    const MilitaryCardDefinition* bonus = MilitaryCard("{id: DEFENCE_1, age: 1, type: B}");
    CardInstance* warCard = MilitaryInHand(0, war);
    CardInstance* raidCard = MilitaryInHand(0, raid);
    CardInstance* tacticCard = MilitaryInHand(0, tactic);
    CardInstance* bonusCard = MilitaryInHand(0, bonus);
    // After the last round has begun a war card is no longer played.
    session->SetWarsAllowed(false);
    EXPECT_FALSE(state.PlayMilitaryCard(&P(0), warCard));
    // True does not mean that an event was made: the list read after all four plays holds the
    // tactic alone.
    EXPECT_TRUE(state.PlayMilitaryCard(&P(0), raidCard));
    EXPECT_FALSE(state.PlayMilitaryCard(&P(0), bonusCard));
    EXPECT_TRUE(state.PlayMilitaryCard(&P(0), tacticCard));
    Frame();
    EXPECT_EQ(Posted(), (std::vector<int32_t>{kEventPlayTactic}));

    // QUELMARO plays them as events: the card's own menu offers that.
    SetLeader(0, Leader("QUELMARO"));
    // shown is not cleared before this play, so a count of 1 also tells that the raid's first
    // play, without this leader, did not open the detail.
    EXPECT_TRUE(state.PlayMilitaryCard(&P(0), raidCard));
    EXPECT_EQ(routing.Count("detail RAID_1"), 1);
}

TEST_F(CardPlayRoutingTest, AnEventCardIsPlayedAtOnce)
{
    Start();
    Phase& state = BeginTurn(0);
    CardInstance* card = MilitaryInHand(0, MilitaryCard("{id: GOOD_HARVEST, age: 1, type: E}"));
    EXPECT_TRUE(state.PlayMilitaryCard(&P(0), card));
    Frame();
    EXPECT_EQ(Posted(), (std::vector<int32_t>{kEventPlayEvent}));
    // The frame has also moved the session to another state, so the phase held in state is no
    // longer the current one.
    EXPECT_EQ(CurrentKind(), kEventEvaluationTypeName);
}

// MIRVAYNES_EXPANSION needs two weaker opponents in a game of four, one in
// a smaller game; otherwise its explanation is shown.
class ExpansionTest : public CardPlayRoutingTest, public ::testing::WithParamInterface<std::tuple<int, int, bool>> {};

TEST_P(ExpansionTest, NeedsEnoughWeakerOpponents)
{
    const auto [players, weaker, played] = GetParam();
    Start(players);
    Phase& state = BeginTurn(0);
    Board(0).strength = 5;
    // Seats 1 to weaker get strength 2, below seat 0's 5, and the others get 8. For (4, 1) the
    // opponents are 2, 8, 8, one weaker and too few; for (4, 2) they are 2, 2, 8, which is enough.
    for (int seat = 1; seat < players; ++seat) Board(seat).strength = seat <= weaker ? 2 : 8;
    CardInstance* card = MilitaryInHand(0, MilitaryCard("{id: MIRVAYNES_EXPANSION, age: 1, type: X}"));
    // False whether or not the card is played, so the return value cannot tell the cases apart.
    // The saved event and the detail can, and exactly one of the two is expected.
    EXPECT_FALSE(state.PlayMilitaryCard(&P(0), card));
    Frame();
    EXPECT_EQ(Posted().size(), played ? 1u : 0u);
    EXPECT_EQ(routing.Count("detail"), played ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(ByPlayers, ExpansionTest,
                         ::testing::Values(std::make_tuple(4, 1, false), std::make_tuple(4, 2, true),
                                           std::make_tuple(3, 1, true), std::make_tuple(2, 0, false)));

TEST_F(CardPlayRoutingTest, HalstrensBonusIsOfferedForAUnitAndGoesBeforeTheAction)
{
    Start();
    sessiontest::RecordingState& state = Record();
    SetLeader(0, Leader("DERVANT_HALSTREN"));
    const CardDefinition* swordsmen = Tech("SWORDSMEN", "inf", 1, "x: 2");
    Place(0, swordsmen);
    // The state holds the proposed event while the menu is open; the test keeps no reference to
    // it.
    state.ProposeEvent(new EventBuildStuff(&P(0), swordsmen, nullptr, -1, false));
    EXPECT_EQ(routing.Count("menu desc-decision-halstren"), 1);
    Frame();
    EXPECT_TRUE(state.handled.empty());
    // The answer turns one proposal into two events, the bonus first and the held build after it,
    // hence the two frames below.
    ChooseHalstren(state, true);
    Frame();
    Frame();
    EXPECT_EQ(state.handled, (std::vector<std::string>{"400016@0", "400010@0"}));
}

TEST_F(CardPlayRoutingTest, TheTradeRoutesAreOfferedAndTheChoiceKeptOnTheAction)
{
    Start();
    sessiontest::RecordingState& state = Record();
    const MilitaryCardDefinition* routes = MilitaryCard("{id: TRADE_ROUTES_AGREEMENT, age: 2, type: P}");
    // Player 0 is the side that may pay a resource for a food: a population increase may use the pact.
    Board(0).AddPact(routes, &P(1), &P(0), &P(1));
    Board(0).tradeRouteAvailable = true;
    Board(0).resources = 5;
    state.ProposeEvent(new EventIncreasePopulation(&P(0), nullptr, -1, false));
    ASSERT_EQ(routing.Count("menu desc-decision-trade-routes"), 1);
    ChooseTradeRoutes(state, true);
    Frame();
    // A single event, unlike the bonus in the test above: the choice travels as a flag on the
    // action itself. The ASSERT also guards the index used next.
    ASSERT_EQ(session->GetSaver().GetEvents().size(), 1u);
    auto* population = dynamic_cast<EventIncreasePopulation*>(session->GetSaver().GetEvents()[0].Get());
    ASSERT_TRUE(population);
    EXPECT_TRUE(population->useTradeRoutes);
    // Nothing to decide once the routes were used this turn.
    routing.shown.clear();
    // The pact and the availability flag are left as they were, so the used flag has to be enough
    // to stop the offer.
    Board(0).tradeRouteUsed = true;
    state.ProposeEvent(new EventIncreasePopulation(&P(0), nullptr, -1, false));
    EXPECT_EQ(routing.Count("menu"), 0);
}

}  // namespace
}  // namespace sessionturn
