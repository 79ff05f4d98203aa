// Decision menus: which RICH_LAND pays for a mine, how many wonder stages to
// build, and the session's follow-up questions shown as menus whose chosen
// buttons carry the waiting action on through the command table.
#include "game/rules/image/PlayerImage.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/rules/turn/DecisionMenus.h"
#include "game/table/input/ActionCommands.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/menus/DecisionMenus.h"
#include "game/rules/cards/CardInstance.h"
#include "game/tablemodel/TableModel.h"
#include "tests/game/session/TurnTestSupport.h"

namespace sessionturn {
namespace {

using namespace Zov;

// Collects the labels in button order, so a comparison checks which answers are offered and also
// their order.
std::vector<std::string> Labels(const ActionMenu& menu)
{
    std::vector<std::string> out;
    for (const auto& b : menu.GetButtons()) out.push_back(b->label.CStr());
    return out;
}

// The table's side: each question of the session becomes a menu.
class MenuPresenter : public sessiontest::RecordingPresenter {
public:
    // The menu is kept even when it is null, and the result tells the session whether there was a
    // menu to show.
    bool ShowDecisionMenu(const DecisionMenu& question) override
    {
        menus.push_back(CreateFollowUpDecisionMenu(question));
        return menus.back() != nullptr;
    }
    // Holds a reference to each menu, so a test can still read and choose from it after the
    // session has asked its question.
    std::vector<Vesk::RefPtr<ActionMenu>> menus;
};

// Start prepares seat 0 with enough of everything for the moves and connects the presenter and the
// decisions. Each test calls it first, since TearDown puts back the decisions that Start replaced.
// Choose plays the part of a player who picks an answer.
class DecisionMenusTest : public TurnTest {
protected:
    void Start()
    {
        SetUpGame(2);
        session->SetPresenter(&presenter);
        session->SetRound(3);
        session->SetAge(1);
        Board(0).civilActions = 4, Board(0).resources = 9, Board(0).food = 9, Board(0).freeWorkers = 2;
        // The session's rules reach the decisions through one shared pointer. This fixture owns
        // the object behind it, so the earlier pointer is kept and must be restored before the
        // fixture goes.
        previous = SetFollowUpDecisions(&decisions);
    }
    void TearDown() override { SetFollowUpDecisions(previous); }
    // The menu's button with that label chosen, as the table hands it to the state.
    void Choose(GameSession::BaseState& state, const ActionMenu& menu, const char* label)
    {
        // The first button with the label wins. Labels can repeat, for instance when two cards of
        // different ages are offered, and then only the first of them can be chosen this way.
        for (const auto& b : menu.GetButtons())
            if (b->label == label) {
                // Like the FAIL below, a failed check ends only Choose, and the test itself goes
                // on.
                ASSERT_FALSE(b->disabled);
                ApplyCommand(state, b->ToCommandEntry(), P(0));
                return;
            }
        FAIL() << "no button " << label;
    }
    MenuPresenter presenter;
    CardPlayDecisions decisions;
    FollowUpDecisions* previous = nullptr;
};

// With two cards of different ages the menu has one button per card, one to build without a card,
// and cancel. Opening the menu must cost nothing; only the event made from a chosen button
// performs the build.
TEST_F(DecisionMenusTest, AMineWithRichLandOfTwoAges)
{
    Start();
    const CardDefinition* mine = Civil("{id: IRON, age: 1, type: mine, building_cost: 5}");
    EXPECT_FALSE(CreateBuildDecisionMenu(&P(0), mine)) << "nothing to choose without the card";
    // The order of adding fixes the hand indices: RICH_LAND_1 gets 0 and RICH_LAND_3 gets 1. The
    // menu lists the later age first, so its buttons carry 1, then 0, then -1 for no card.
    Board(0).AddCardToHand(Civil("{id: RICH_LAND_1, age: 1, type: A, effect: {generic_effects: [2]}}"), false, -1);
    Board(0).AddCardToHand(Civil("{id: RICH_LAND_3, age: 3, type: A, effect: {generic_effects: [4]}}"), false, -1);
    const int civilActions = Board(0).civilActions, resources = Board(0).resources;
    Vesk::RefPtr<ActionMenu> menu = CreateBuildDecisionMenu(&P(0), mine);
    ASSERT_TRUE(menu);
    EXPECT_EQ((std::vector<std::string>{"ab-decision-action-discount-build-use",
                                        "ab-decision-action-discount-build-use",
                                        "ab-decision-action-discount-build-ignore", "ab-decision-cancel"}),
              Labels(*menu));
    EXPECT_EQ(1, menu->GetButtons()[0]->civilHandIndex) << "age III first";
    EXPECT_EQ(0, menu->GetButtons()[1]->civilHandIndex);
    EXPECT_EQ(-1, menu->GetButtons()[2]->civilHandIndex);
    // The bound of 3 leaves out cancel, the fourth button.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(mine, menu->GetButtons()[i]->card);
    EXPECT_EQ(civilActions, Board(0).civilActions);
    EXPECT_EQ(resources, Board(0).resources);

    const CommandResult result = MakeCommandResult(menu->GetButtons()[0]->ToCommandEntry(), P(0));
    ASSERT_EQ(CommandResult::Event, result.kind);
    EXPECT_EQ(kEventBuildStuff, result.event->typeId);
    // Cancel also goes through the command table, but comes back as a kind of its own and not as
    // an event.
    EXPECT_EQ(CommandResult::Cancel, MakeCommandResult(menu->GetButtons()[3]->ToCommandEntry(), P(0)).kind);
}

// The leader's discount and an action card are separate choices. The leader alone gives two
// answers, with and without him, and a card in hand doubles them to four; cancel comes last. The
// command tells whether the leader is used, the hand index whether a card is.
TEST_F(DecisionMenusTest, PretolinsDiscountOnLibrariesAndLabs)
{
    Start();
    SetLeader(0, Leader("PRETOLIN"));
    const CardDefinition* library = Civil("{id: PRINTING_PRESS, age: 1, type: library, building_cost: 3}");
    const CardDefinition* labA = Civil("{id: PHILOSOPHY, age: 0, type: lab, building_cost: 3}");
    const CardDefinition* labI = Civil("{id: ALCHEMY, age: 1, type: lab, building_cost: 6}");
    auto words = [](const ActionMenu& menu) {
        std::vector<std::string> out;
        for (const auto& b : menu.GetButtons()) out.push_back(std::string(b->command.CStr()) + " " + b->label.CStr());
        return out;
    };
    // Making the menus may switch buildDiscount while prices are tried. The value from before is
    // kept to show that nothing of this stays behind in the image.
    const bool discount = Board(0).buildDiscount;
    Vesk::RefPtr<ActionMenu> alone = CreateBuildDecisionMenu(&P(0), library);
    ASSERT_TRUE(alone);
    EXPECT_EQ((std::vector<std::string>{"build ab-decision-action-discount-build-ignore",
                                        "build_pretolin ab-decision-action-discount-build-use-prelu",
                                        "cancel ab-decision-cancel"}),
              words(*alone));

    Board(0).AddCardToHand(Civil("{id: URBAN_GROWTH_1, age: 1, type: A, effect: {generic_effects: [2]}}"), false, -1);
    Vesk::RefPtr<ActionMenu> withCard = CreateBuildDecisionMenu(&P(0), library);
    EXPECT_EQ((std::vector<std::string>{"build ab-decision-action-discount-build-use",
                                        "build_pretolin ab-build-pretolin-with-action",
                                        "build ab-decision-action-discount-build-ignore-prelu",
                                        "build_pretolin ab-decision-action-discount-build-use-prelu",
                                        "cancel ab-decision-cancel"}),
              words(*withCard));
    // The combined button carries the card as well as the leader's command, so a single choice
    // uses both.
    EXPECT_EQ(0, withCard->GetButtons()[1]->civilHandIndex);

    // Without the card only the leader is left to decide about, both in the upgrade below and in
    // the last check, where his used discount must leave no question at all.
    Board(0).civilHand.clear();
    // For an upgrade the button holds two cards: the building that is given up in card and the one
    // that replaces it in secondCard. Here the answer with the leader comes first, while the build
    // menu begins with the one without him.
    Vesk::RefPtr<ActionMenu> upgrade = CreateUpgradeDecisionMenu(&P(0), labA, labI);
    ASSERT_TRUE(upgrade);
    EXPECT_EQ((std::vector<std::string>{"upgrade_pretolin ab-decision-action-discount-upgrade-use-prelu",
                                        "upgrade ab-decision-action-discount-upgrade-ignore-prelu",
                                        "cancel ab-decision-cancel"}),
              words(*upgrade));
    EXPECT_EQ(labA, upgrade->GetButtons()[0]->card);
    EXPECT_EQ(labI, upgrade->GetButtons()[0]->secondCard);
    EXPECT_EQ(discount, Board(0).buildDiscount) << "the discount switch is put back";

    Board(0).pretolinDiscountUsed = true;
    EXPECT_FALSE(CreateBuildDecisionMenu(&P(0), library)) << "used this turn: nothing to decide";
}

// A menu appears only if one action can build more than one stage or a card can help. Each answer
// keeps its number of stages in option, and an answer that completes the wonder has a label of its
// own.
TEST_F(DecisionMenusTest, WonderStagesUpToTheStagesPerAction)
{
    Start();
    const CardDefinition* wonder = Civil("{id: COLOSSUS, age: 1, type: W, wonder_cost: [1, 1, 2, 3]}");
    Board(0).unfinishedWonder = wonder;
    Board(0).wonderStagesBuilt = 1;
    EXPECT_FALSE(CreateWonderDecisionMenu(&P(0))) << "one stage per action and no card: nothing to choose";

    // This technology raises the stages per action from 1 to 2, which is what turns the single
    // possible move into a choice.
    Board(0).specialTechs[SpecialConstruction] = Civil("{id: MASONRY, age: 1, type: build}");
    ASSERT_EQ(2, Board(0).GetStagesPerAction());
    const struct {
        int built;
        // The wonder has four stages. From 1 built, two more make 3 and leave it unfinished; from
        // 2 built, two more make 4, so the second label ends in "finish".
        std::vector<std::string> labels;
        std::vector<int> options;
    } cases[] = {
        {1, {"ab-decision-wonder-n", "ab-decision-wonder-n", "ab-decision-cancel"}, {1, 2}},
        {2, {"ab-decision-wonder-n", "ab-decision-wonder-n-finish", "ab-decision-cancel"}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.built);
        Board(0).wonderStagesBuilt = c.built;
        Vesk::RefPtr<ActionMenu> menu = CreateWonderDecisionMenu(&P(0));
        ASSERT_TRUE(menu);
        EXPECT_EQ(c.labels, Labels(*menu));
        // Runs over the numbered answers only; the cancel button behind them has no number of
        // stages to check.
        for (size_t i = 0; i < c.options.size(); ++i) {
            EXPECT_EQ(Vesk::String("wonder"), menu->GetButtons()[i]->command);
            EXPECT_EQ(c.options[i], menu->GetButtons()[i]->option);
        }
    }
}

// A government can come in peacefully or by revolution, and either way with a breakthrough or
// without. Two ages of cards and no card make 3 answers for each way, so 2 * 3 and cancel give 7
// buttons. Another technology has no second way and gets 3 and cancel.
TEST_F(DecisionMenusTest, DevelopingAGovernmentOrATechnologyWithBreakthroughs)
{
    Start();
    Board(0).science = 20;
    const CardDefinition* monarchy = Civil("{id: MONARCHY, age: 1, type: G, technology_cost: [3, 2]}");
    const CardDefinition* alchemy = Civil("{id: ALCHEMY, age: 1, type: lab, technology_cost: [3]}");
    EXPECT_FALSE(CreateDevelopDecisionMenu(&P(0), alchemy)) << "no card, no leader: developed at once";
    Board(0).AddCardToHand(Civil("{id: BREAKTHROUGH_1, age: 1, type: A, effect: {generic_effects: [2]}}"), false, -1);
    Board(0).AddCardToHand(Civil("{id: BREAKTHROUGH_2, age: 2, type: A, effect: {generic_effects: [3]}}"), false, -1);
    // A second card of age II, at hand index 2. It must add no button, because cards of the same
    // age are offered once, through the first of them at index 1.
    Board(0).AddCardToHand(Civil("{id: BREAKTHROUGH_2b, age: 2, type: A, effect: {generic_effects: [3]}}"), false, -1);

    Vesk::RefPtr<ActionMenu> government = CreateDevelopDecisionMenu(&P(0), monarchy);
    ASSERT_TRUE(government);
    EXPECT_EQ(Vesk::String("desc-decision-what-develop-government"), government->GetDescription());
    EXPECT_EQ((std::vector<std::string>{
                  "ab-decision-action-breakthrough-peaceful-use", "ab-decision-action-breakthrough-peaceful-use",
                  "ab-decision-action-breakthrough-peaceful-ignore", "ab-decision-action-breakthrough-revolution-use",
                  "ab-decision-action-breakthrough-revolution-use", "ab-decision-action-breakthrough-revolution-ignore",
                  "ab-decision-cancel"}),
              Labels(*government));
    EXPECT_EQ(1, government->GetButtons()[0]->civilHandIndex) << "one card per age, age II first";
    EXPECT_EQ(0, government->GetButtons()[1]->civilHandIndex);
    // Peaceful answers fill the places 0 to 2, so the first revolution is at 3; the command and
    // not only the label sets the two apart.
    EXPECT_EQ(Vesk::String("revolution"), government->GetButtons()[3]->command);

    Vesk::RefPtr<ActionMenu> technology = CreateDevelopDecisionMenu(&P(0), alchemy);
    ASSERT_TRUE(technology);
    EXPECT_EQ((std::vector<std::string>{"ab-decision-action-breakthrough-use", "ab-decision-action-breakthrough-use",
                                        "ab-decision-action-breakthrough-ignore", "ab-decision-cancel"}),
              Labels(*technology));

    // With this leader each of the three answers for the technology comes twice, without and with
    // him, which again makes 7 buttons with cancel.
    SetLeader(0, Leader("PRETOLIN"));
    const bool discount = Board(0).buildDiscount;
    Vesk::RefPtr<ActionMenu> pretolin = CreateDevelopDecisionMenu(&P(0), alchemy);
    EXPECT_EQ(discount, Board(0).buildDiscount) << "the discount switch is put back";
    EXPECT_EQ((std::vector<std::string>{"develop", "develop_pretolin", "develop", "develop_pretolin", "develop",
                                        "develop_pretolin", "cancel"}),
              [&] {
                  std::vector<std::string> words;
                  for (const auto& b : pretolin->GetButtons()) words.push_back(b->command.CStr());
                  return words;
              }());
    // Place 4 is the plain development, with neither card nor leader, and its label says that both
    // are passed over.
    EXPECT_EQ("ab-decision-action-breakthrough-ignore-prelu", Labels(*pretolin)[4]);
}

// The order is the reverse of the one for building and breakthrough cards: the lowest age comes
// first. FRUGALITY_0 was added second, so the first button has hand index 1.
TEST_F(DecisionMenusTest, FrugalityRunsFromTheOldestAgeUp)
{
    Start();
    EXPECT_FALSE(CreatePopulationDecisionMenu(&P(0)));
    Board(0).AddCardToHand(Civil("{id: FRUGALITY_2, age: 2, type: A, effect: {generic_effects: [2]}}"), false, -1);
    Board(0).AddCardToHand(Civil("{id: FRUGALITY_0, age: 0, type: A, effect: {generic_effects: [1]}}"), false, -1);
    Vesk::RefPtr<ActionMenu> menu = CreatePopulationDecisionMenu(&P(0));
    ASSERT_TRUE(menu);
    EXPECT_EQ((std::vector<std::string>{"ab-decision-action-frugality-use", "ab-decision-action-frugality-use",
                                        "ab-decision-action-frugality-ignore", "ab-decision-cancel"}),
              Labels(*menu));
    EXPECT_EQ(1, menu->GetButtons()[0]->civilHandIndex) << "age A first";
    EXPECT_EQ(0, menu->GetButtons()[1]->civilHandIndex);
    // Lack of food does not take the menu away. The two cards and the plain increase are all still
    // listed, but disabled.
    Board(0).food = 0;
    Vesk::RefPtr<ActionMenu> hungry = CreatePopulationDecisionMenu(&P(0));
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(hungry->GetButtons()[i]->disabled) << i;
}

// There is a question only when a leader is being replaced, he is SULKIRO, and a completed wonder
// exists. The first answer ignores the wonders, then comes one for each of them in the order of
// completedWonders.
TEST_F(DecisionMenusTest, ALeaderReplacedUnderSulkiroOffersEachCompletedWonder)
{
    Start();
    const CardDefinition* next = Leader("ARISTOTLE_ANY");
    EXPECT_FALSE(CreateLeaderDecisionMenu(&P(0), next)) << "no leader in play: nothing to decide";
    SetLeader(0, Leader("SULKIRO"));
    EXPECT_FALSE(CreateLeaderDecisionMenu(&P(0), next)) << "no completed wonder";
    const CardDefinition* pyramids = Wonder("PYRAMIDS");
    const CardDefinition* colossus = Wonder("COLOSSUS");
    Board(0).completedWonders = {pyramids, colossus};
    Vesk::RefPtr<ActionMenu> menu = CreateLeaderDecisionMenu(&P(0), next);
    ASSERT_TRUE(menu);
    EXPECT_EQ((std::vector<std::string>{"ab-decision-sulkiro-ignore", "ab-decision-sulkiro-use",
                                        "ab-decision-sulkiro-use", "ab-decision-cancel"}),
              Labels(*menu));
    // The new leader is in card for the three answers, while secondCard names the wonder and is
    // null when none is used.
    EXPECT_EQ(nullptr, menu->GetButtons()[0]->secondCard);
    EXPECT_EQ(pyramids, menu->GetButtons()[1]->secondCard);
    EXPECT_EQ(colossus, menu->GetButtons()[2]->secondCard);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(next, menu->GetButtons()[i]->card);
}

// Follows one build through two questions in a row. The proposed event waits while the presenter
// shows a menu, each answer is applied to the state, and the next question comes a frame later.
// Only after the last answer is something handled.
TEST_F(DecisionMenusTest, TheUnitBonusThenTheTradeRoutesThenOneBuild)
{
    Start();
    // The state records the events it handles, so the test can see what was posted and in which
    // order. The pointer is kept to propose actions and to answer in its name.
    sessiontest::RecordingState* state = new sessiontest::RecordingState(session.Get());
    session->ReplaceGameState(state);
    SetLeader(0, Leader("DERVANT_HALSTREN"));
    const MilitaryCardDefinition* routes = MilitaryCard("{id: TRADE_ROUTES_AGREEMENT, age: 2, type: P}");
    // Player 0 is the side whose food may pay a resource: a build may use the pact.
    Board(0).AddPact(routes, &P(0), &P(1), &P(0));
    Board(0).tradeRouteAvailable = true;
    const CardDefinition* swordsmen = Civil("{id: SWORDSMEN, age: 1, type: inf, building_cost: 2}");
    Place(0, swordsmen);

    state->ProposeEvent(new EventBuildStuff(&P(0), swordsmen, nullptr, -1, false));
    // Only the first question is out at this point; the trade routes must wait for its answer.
    ASSERT_EQ(1u, presenter.menus.size());
    EXPECT_EQ((std::vector<std::string>{"ab-decision-halstren-military", "ab-decision-halstren-none",
                                        "ab-decision-cancel"}),
              Labels(*presenter.menus[0]));
    Choose(*state, *presenter.menus[0], "ab-decision-halstren-military");
    Frame();
    ASSERT_EQ(2u, presenter.menus.size()) << "the trade routes are asked next";
    EXPECT_EQ("ab-decision-trade-routes-use", Labels(*presenter.menus[1]).front());
    Choose(*state, *presenter.menus[1], "ab-decision-trade-routes-use");
    Frame();
    Frame();
    // Two events come out of the one proposal, and their order is part of what is checked.
    EXPECT_EQ((std::vector<std::string>{"400016@0", "400010@0"}), state->handled);

    // Cancel drops the action: nothing is posted.
    state->handled.clear();
    // Emptied so that index 0 below is the menu of the second proposal and not the one already
    // answered.
    presenter.menus.clear();
    // The first run has answered the unit bonus. It is put back to 0 here, as the second run
    // expects to be asked again.
    Board(0).halstrenOption = 0;
    state->ProposeEvent(new EventBuildStuff(&P(0), swordsmen, nullptr, -1, false));
    ASSERT_EQ(1u, presenter.menus.size());
    Choose(*state, *presenter.menus[0], "ab-decision-cancel");
    // The same two frames as after the last answer above, so an event that was wrongly posted
    // would have had time to show up.
    Frame();
    Frame();
    EXPECT_TRUE(state->handled.empty());
    EXPECT_FALSE(state->GetPendingAction());
}

// The pact pays one resource for a food on one side (side B) and one food for a
// resource on the other (side A): each side is asked only for the actions its
// trade can pay, and only when the cost the trade lowers is above 0.
TEST_F(DecisionMenusTest, TheTradeRoutesAreAskedOnlyWhereTheSidesTradeCanPay)
{
    Start();
    const MilitaryCardDefinition* routes = MilitaryCard("{id: TRADE_ROUTES_AGREEMENT, age: 2, type: P}");
    const CardDefinition* iron = Civil("{id: IRON, age: 1, type: mine, building_cost: 5}");
    const CardDefinition* bronze = Civil("{id: BRONZE, age: 0, type: mine, building_cost: 2}");
    const CardDefinition* free = Civil("{id: FREE_FARM, age: 1, type: farm, building_cost: 0}");
    const CardDefinition* pyramids = Wonder("PYRAMIDS", 1);
    const CardDefinition* redCross = Wonder("RED_CROSS", 3);
    const CardDefinition* code = Tech("CODE_OF_LAWS", "gov", 1);
    // The upgrade cases start from this mine, so it must be in play on seat 0's board.
    Place(0, bronze);
    Board(0).yellowBank = 10;
    const int population = Board(0).GetPopulationCost();
    // The cases for side B need a cost above 0, since otherwise there would be nothing for the
    // trade to lower and population - 1 would fall below 0.
    ASSERT_GT(population, 0);

    enum Side { A, B };
    // From here on the name Wonder means this enumerator and hides the helper that makes wonder
    // cards, which is why both wonders are made above.
    enum Action { Build, BuildFree, Upgrade, Population, Wonder, RedCross, Develop };
    struct Case {
        const char* name;
        Side side;
        Action action;
        int food, resources;
        // offered says that the question is asked at all, needed that the action can be paid only
        // with the trade. IRON costs 5: with 9 resources the trade is a free choice, with 4 it is
        // needed, as one food has to replace the missing resource.
        bool offered, needed;
    };
    const Case cases[] = {
        {"A: a build", A, Build, 9, 9, true, false},
        {"A: a build paid only with a food", A, Build, 9, 4, true, true},
        {"A: an upgrade", A, Upgrade, 9, 9, true, false},
        {"A: a wonder stage", A, Wonder, 9, 9, true, false},
        {"A: a stage of RED_CROSS", A, RedCross, 9, 9, false, false},
        {"A: a build that costs nothing", A, BuildFree, 9, 9, false, false},
        {"A: a population increase", A, Population, 9, 9, false, false},
        {"A: a development", A, Develop, 9, 9, false, false},
        {"B: a population increase", B, Population, 9, 9, true, false},
        {"B: a population increase paid only with a resource", B, Population, population - 1, 9, true, true},
        {"B: a build", B, Build, 9, 9, false, false},
        {"B: an upgrade", B, Upgrade, 9, 9, false, false},
        {"B: a wonder stage", B, Wonder, 9, 9, false, false},
    };
    for (const Case& c : cases) {
        PlayerImage& board = Board(0);
        // All cases share one image, so the pact of the case before and its marks are removed
        // first; otherwise seat 0 could hold both sides at once.
        board.pacts.clear();
        if (c.side == A)
            board.AddPact(routes, &P(0), &P(1), &P(0));
        else
            board.AddPact(routes, &P(1), &P(0), &P(1));
        board.tradeRouteAvailable = true;
        board.tradeRouteUsed = false;
        board.food = c.food;
        board.resources = c.resources;
        // Cases that build no stage also have PYRAMIDS under way, so an unfinished wonder alone
        // must not bring up the question.
        board.unfinishedWonder = c.action == RedCross ? redCross : pyramids;
        std::unique_ptr<BaseGameEvent> action;
        switch (c.action) {
        case Build: action.reset(new EventBuildStuff(&P(0), iron, nullptr, -1, false)); break;
        case BuildFree: action.reset(new EventBuildStuff(&P(0), free, nullptr, -1, false)); break;
        case Upgrade: action.reset(new EventUpgradeStuff(&P(0), bronze, iron, nullptr, -1, false)); break;
        case Population: action.reset(new EventIncreasePopulation(&P(0), nullptr, -1, false)); break;
        case Wonder:
        // Both wonder cases use the same event for one stage; they differ only in the wonder that
        // was set as unfinished above.
        case RedCross: action.reset(new EventBuildWonder(&P(0), 1, nullptr, -1, false)); break;
        case Develop: action.reset(new EventPlayTechnology(&P(0), code, nullptr, -1, false)); break;
        }
        DecisionMenu menu;
        // The event is only judged here and never posted, so nothing is paid and the menu is the
        // sole result.
        EXPECT_EQ(c.offered, CardPlayDecisions::MakeTradeRoutesMenu(P(0), *action, menu)) << c.name;
        if (c.offered) {
            EXPECT_EQ(c.needed, menu.needed) << c.name;
            // The answers' costs: the trade moves one unit between food and resources.
            const int toFood = c.side == A ? 1 : -1;
            // Side A gives a food and saves a resource: a build of 5 costs 0 food and 5 resources
            // without the trade, 1 and 4 with it. For side B the sign turns, so an increase costs
            // one food less and one resource more.
            EXPECT_EQ(menu.ignoreFood + toFood, menu.useFood) << c.name;
            EXPECT_EQ(menu.ignoreResources - toFood, menu.useResources) << c.name;
            if (c.action == Population) {
                EXPECT_EQ(population, menu.ignoreFood) << c.name;
                EXPECT_EQ(0, menu.ignoreResources) << c.name;
            } else if (c.action == Build) {
                EXPECT_EQ(0, menu.ignoreFood) << c.name;
                EXPECT_EQ(Board(0).GetBuildCost(iron), menu.ignoreResources) << c.name;
            }
        }
        // The costs with the trade are found by trying it, so the mark that it was used this turn
        // must be back to false, also in the cases without an offer.
        EXPECT_FALSE(board.tradeRouteUsed) << c.name << ": the trial leaves the mark as it was";
    }
}

// Playing such a card asks for confirmation only if there is something to warn about or a special
// way to play it. Each case sets up one mix of reasons and gives the expected text and answers.
// When two reasons meet, the first becomes the description and the second the note.
TEST_F(DecisionMenusTest, AnEventOrTerritoryPlayedWithWarnings)
{
    Start();
    const MilitaryCardDefinition* event = MilitaryCard("{id: IMMIGRATION, age: 1, type: E}");
    const MilitaryCardDefinition* land = MilitaryCard("{id: FERTILE_LAND, age: 2, type: N}");
    const MilitaryCardDefinition* other = MilitaryCard("{id: VAST_TERRITORY, age: 1, type: N}");
    const CardDefinition* peldramo = Leader("ZORVENIK_PELDRAMO");
    const CardDefinition* suez = Wonder("SUEZ", 2);
    const MilitaryCardDefinition* upcoming = MilitaryCard("{id: PESTILENCE, age: 1, type: E}");
    CardInstanceRef next(new CardInstance(upcoming));
    // A reference to the table's own deck, so the changes in the loop are what the menu code finds
    // there.
    Zov::DeckModel& current = session->GetTable()->GetEventBoard().GetCurrentDeck();

    const CardDefinition* irmesta = Leader("IRMESTA_OF_TULM");
    const CardDefinition* peldramoCard = peldramo;
    struct Case {
        const char* name;
        const MilitaryCardDefinition* played;
        const CardDefinition* leads;
        bool nextKnown;  // also: the current events are not used up
        bool suezUnderway;
        bool secondTerritory;
        bool peldramoWaits;
        // The first character decides: an empty text means that no menu may appear, and the loop
        // then skips the remaining checks.
        const char* description;  // empty: no menu
        const char* note;
        std::vector<std::string> labels;
    };
    const std::vector<std::string> confirmed{"ab-decision-sure-event-confirm", "ab-decision-cancel"};
    // For a territory under this leader the answers change from a plain confirmation to a choice
    // between his way and the standard one. A known next event adds its warning but keeps these
    // answers.
    const std::vector<std::string> colonise{"ab-decision-peldramo-use", "ab-decision-peldramo-standard",
                                            "ab-decision-cancel"};
    const Case cases[] = {
        {"nothing known", event, nullptr, false, false, false, false, "", "", {}},
        {"next event known", event, nullptr, true, false, false, false, "desc-decision-sure-event", "", confirmed},
        {"peldramo colonises", land, peldramoCard, false, false, false, false, "desc-decision-peldramo", "",
         colonise},
        {"peldramo and a known event", land, peldramoCard, true, false, false, false, "desc-decision-sure-event",
         "desc-decision-peldramo", colonise},
        {"peldramo and an event", event, peldramoCard, false, false, false, false, "", "", {}},
        {"peldramo and an event known", event, peldramoCard, true, false, false, false, "desc-decision-sure-event",
         "", confirmed},
        {"last territory while suez is built", land, nullptr, false, true, false, false, "desc-decision-presuez",
         "", confirmed},
        {"a known event and suez", land, nullptr, true, true, false, false, "desc-decision-sure-event",
         "desc-decision-presuez", confirmed},
        {"a second territory in hand", land, nullptr, false, true, true, false, "", "", {}},
        {"last territory while peldramo waits", land, nullptr, false, false, false, true,
         "desc-decision-prepeldramo", "", confirmed},
        {"irmesta names the next event", event, irmesta, true, false, false, false, "desc-decision-irmesta", "",
         confirmed},
        {"irmesta with the events used up", event, irmesta, false, false, false, false, "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerImage& image = Board(0);
        // The image is shared by all cases, so leader, wonder, both hands and the deck are set
        // anew each time, also when a case does not need them.
        image.leader = nullptr;
        if (c.leads) SetLeader(0, c.leads);
        image.unfinishedWonder = c.suezUnderway ? suez : nullptr;
        image.militaryHand.clear();
        // The played card goes in first and so has index 0, the index passed to the menu below.
        // The second territory, if there is one, follows at 1.
        image.militaryHand.push_back({c.played, false});
        if (c.secondTerritory) image.militaryHand.push_back({other, false});
        image.civilHand.clear();
        if (c.peldramoWaits) image.civilHand.emplace_back(new Zov::CivilHandEntry(peldramoCard, false));
        current.Clear();
        if (c.nextKnown) {
            current.AddCardOnTop(next.Get());
            // The mark that seat 0 placed this card stays from case to case, so it is added once.
            // What makes the next event unknown again is the emptied deck, not the loss of this
            // mark.
            if (!P(0).HasPlacedEventCard(upcoming)) P(0).AddPlacedEventCard(next.Get());
        }
        const size_t hand = image.militaryHand.size();

        Vesk::RefPtr<ActionMenu> menu = CreateSureEventDecisionMenu(&P(0), c.played, 0);
        // The menu is made while the card is still in hand, and asking must not take it out.
        EXPECT_EQ(hand, image.militaryHand.size()) << "the model is as it was";
        if (!*c.description) {
            EXPECT_FALSE(menu) << "the card is played at once";
            continue;
        }
        ASSERT_TRUE(menu);
        EXPECT_EQ(std::string(c.description), menu->GetDescription().CStr());
        EXPECT_EQ(std::string(c.note), menu->GetNote().CStr());
        EXPECT_EQ(c.labels, Labels(*menu));
        for (const auto& b : menu->GetButtons()) {
            // Cancel carries no card, so only the answers that play one are checked for the card,
            // its index and the command.
            if (b->command == "cancel" || b->label == "ab-decision-cancel") continue;
            EXPECT_EQ(c.played, b->militaryCard) << b->label.CStr();
            EXPECT_EQ(0, b->militaryHandIndex);
            // Only the leader's own way has a separate command. The standard way and a confirmed
            // warning both play the card with the plain event command.
            EXPECT_EQ(std::string(b->label == "ab-decision-peldramo-use" ? "peldramo" : "event"), b->command.CStr());
        }
    }
}

}  // namespace
}  // namespace sessionturn
