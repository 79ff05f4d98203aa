// The menus over a real session: the checks' reasons (and the model as it
// was after each), the forfeit, resign and abandon menus by phase and age,
// TOVARIK's menu by rules version, MIRVAYNE's button by the opponents'
// strength and tokens, the reminders by kind and viewer, and a card row
// card's take button whose choice builds exactly one event. Without the
// game's string tables a key stands for its text.
#include <functional>
#include <tuple>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardInstance.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/input/ActionCommands.h"
#include "game/table/menus/ActionChecks.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/menus/CardMenuMaker.h"
#include "game/table/menus/DecisionMenus.h"
#include "game/table/menus/DiscardMarks.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "tests/game/session/GameStartSupport.h"

namespace {

using namespace sessiontest;
using Vesk::RefPtr;
using Zov::ActionButton;
using Zov::ActionMenu;
using Zov::PlayerImage;

std::vector<std::string> Words(const ActionMenu& menu)
{
    std::vector<std::string> out;
    for (const auto& b : menu.GetButtons()) out.push_back(b->command.CStr());
    return out;
}

std::vector<std::string> Reasons(const ActionButton& button)
{
    std::vector<std::string> out;
    for (const auto& r : button.reasons) out.push_back(r.CStr());
    return out;
}

// What a menu may change of a board for a moment.
struct Snapshot {
    int extraUnitResources, extraMilitaryScience, civilActions, resources, science;
    bool buildDiscount;
    explicit Snapshot(const PlayerImage& i)
        : extraUnitResources(i.extraUnitResources), extraMilitaryScience(i.extraMilitaryScience),
          civilActions(i.civilActions), resources(i.resources), science(i.science), buildDiscount(i.buildDiscount)
    {
    }
    bool operator==(const Snapshot&) const = default;
};

class MenusSessionTest : public SessionTest {
protected:
    void TearDown() override { ActionMenu::SetSession(nullptr); }
    const Zov::CardDefinition* halstren = cards.Civil("{id: DERVANT_HALSTREN, age: 1, type: P}");
    const Zov::CardDefinition* tovarik = cards.Civil("{id: TOVARIK, age: 2, type: P}");
    const Zov::CardDefinition* selmardo = cards.Civil("{id: DEBRANIL_SELMARDO, age: 2, type: P}");
    const Zov::CardDefinition* unit = cards.Civil("{id: SWORDSMEN, age: 1, type: inf, building_cost: 3}");
    const Zov::CardDefinition* farm = cards.Civil("{id: IRRIGATION, age: 1, type: farm, building_cost: 3}");
};

TEST_F(MenusSessionTest, ChecksAddTheirReasonsAndPutTheModelBack)
{
    SetUpGame(2);
    PlayerImage& image = *P(0).GetImage();
    using Check = std::function<void(PlayerImage&, RefPtr<ActionButton>)>;
    const struct {
        const char* name;
        std::function<void(PlayerImage&)> setUp;
        Check check;
        std::vector<std::string> reasons;
    } cases[] = {
        {"civil action missing", [](PlayerImage& i) { i.civilActions = 0; },
         [](PlayerImage& i, RefPtr<ActionButton> b) { Zov::CheckCivilAction(i, b); }, {"abdr-civil-action"}},
        {"military actions short", [](PlayerImage& i) { i.militaryActions = 1; },
         [](PlayerImage& i, RefPtr<ActionButton> b) { Zov::CheckMilitaryActions(i, 2, b); }, {"abdr-military-actions"}},
        {"no free worker", [](PlayerImage& i) { i.freeWorkers = 0; },
         [](PlayerImage& i, RefPtr<ActionButton> b) { Zov::CheckFreeWorker(i, b); }, {"abdr-free-worker"}},
        {"second tactic", [](PlayerImage& i) { i.tacticPlayed = true; },
         [](PlayerImage& i, RefPtr<ActionButton> b) { Zov::CheckDoubleTactic(i, b); }, {"abdr-double-tactic"}},
        {"food short", [](PlayerImage& i) { i.food = 1; },
         [](PlayerImage& i, RefPtr<ActionButton> b) { Zov::CheckFood(i, 4, b); }, {"abdr-food"}},
        {"food and resources both short", [](PlayerImage& i) { i.food = 0, i.resources = 0; },
         [this](PlayerImage& i, RefPtr<ActionButton> b) { Zov::CheckFoodAndResources(i, 3, 3, farm, b); },
         {"abdr-food", "abdr-resources"}},
        {"a unit 2 short is paid by the leader's unused 3", [this](PlayerImage& i) { i.leader = halstren, i.resources = 1; },
         [this](PlayerImage& i, RefPtr<ActionButton> b) { Zov::CheckResources(i, 3, unit, b); }, {}},
        {"a unit 4 short is not", [this](PlayerImage& i) { i.leader = halstren, i.resources = 1; },
         [this](PlayerImage& i, RefPtr<ActionButton> b) { Zov::CheckResources(i, 5, unit, b); }, {"abdr-resources"}},
        {"the leader's bonus used this turn", [this](PlayerImage& i) { i.leader = halstren, i.resources = 1, i.halstrenOption = 1; },
         [this](PlayerImage& i, RefPtr<ActionButton> b) { Zov::CheckResources(i, 3, unit, b); }, {"abdr-resources"}},
        {"a building gets no help from the leader", [this](PlayerImage& i) { i.leader = halstren, i.resources = 1; },
         [this](PlayerImage& i, RefPtr<ActionButton> b) { Zov::CheckResources(i, 3, farm, b); }, {"abdr-resources"}},
        {"a revolution after a civil action", [](PlayerImage& i) { i.usedCivilActions = 1, i.civilActions = 3; },
         [](PlayerImage& i, RefPtr<ActionButton> b) { Zov::CheckRevolutionActions(i, b); }, {"abdr-revolution-actions"}},
        {"a revolution under the military leader after a military action",
         [this](PlayerImage& i) { i.leader = selmardo, i.usedMilitaryActions = 1, i.militaryActions = 1; },
         [](PlayerImage& i, RefPtr<ActionButton> b) { Zov::CheckRevolutionActions(i, b); },
         {"abdr-revolution-actions-selmardo"}},
        {"a revolution under the military leader with every military action", [this](PlayerImage& i) { i.leader = selmardo; },
         [](PlayerImage& i, RefPtr<ActionButton> b) { Zov::CheckRevolutionActions(i, b); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadBoard(0);
        image.civilActions = 4, image.militaryActions = 2, image.freeWorkers = 1, image.food = 5, image.resources = 5;
        image.leader = nullptr, image.halstrenOption = 0, image.tacticPlayed = false;
        image.usedCivilActions = 0, image.usedMilitaryActions = 0;
        c.setUp(image);
        const Snapshot before(image);
        RefPtr<ActionButton> button(new ActionButton(false));
        c.check(image, button);
        EXPECT_EQ(c.reasons, Reasons(*button));
        EXPECT_EQ(!c.reasons.empty(), button->disabled);
        EXPECT_TRUE(before == Snapshot(image)) << "the model is as it was";
    }
}

TEST_F(MenusSessionTest, TovarikOffersItsBonusesByActionsLeftAndRulesVersion)
{
    const struct {
        int version;
        int actionsLeft;
        std::vector<int> options;
        const char* second;
    } cases[] = {
        {265, 0, {0}, nullptr},
        {265, 2, {1, 2}, "ab-decision-tovarik-sci-cult"},
        {266, 0, {1, 2}, "ab-decision-tovarik-civil-action"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version * 10 + c.actionsLeft);
        RenewSession();
        players.clear();
        SetUpGame(2, c.version);
        P(0).GetImage()->leader = tovarik;
        P(0).GetImage()->civilActions = c.actionsLeft;
        RefPtr<ActionMenu> menu = Zov::CreateTovarikMenu(&P(0));
        ASSERT_EQ(c.options.size() + 1, menu->GetButtons().size());
        for (size_t i = 0; i < c.options.size(); ++i) {
            EXPECT_EQ(Vesk::String("tovarik"), menu->GetButtons()[i]->command);
            EXPECT_EQ(c.options[i], menu->GetButtons()[i]->option);
        }
        if (c.second) { EXPECT_EQ(Vesk::String(c.second), menu->GetButtons()[1]->label); }
        EXPECT_EQ(Vesk::String("cancel"), menu->GetButtons().back()->command);
        EXPECT_EQ(Vesk::String("ab-decision-tovarik-cancel"), menu->GetButtons().back()->label);
    }
}

class MirvayneTest : public MenusSessionTest, public ::testing::WithParamInterface<int> {};

// In a four-player game one weaker opponent with tokens is not enough for a
// gain; in smaller games it is.
TEST_P(MirvayneTest, CountsWeakerOpponentsWithYellowTokens)
{
    const int count = GetParam();
    const struct {
        std::vector<std::pair<int, int>> opponents;  // strength, yellow tokens; others are stronger
        const char* label;
        bool enabled;
    } cases[] = {
        {{{1, 2}}, count == 4 ? "ab-leader-mirvayne-nogain" : "ab-leader-mirvayne-gain", true},
        {{{1, 2}, {2, 2}}, "ab-leader-mirvayne-gain", true},
        {{{1, 0}}, "ab-leader-mirvayne-none-empty", false},
        {{{5, 2}}, "ab-leader-mirvayne-none", false},  // equal strength counts for neither list
        {{}, "ab-leader-mirvayne-none", false},
    };
    SetUpGame(count);
    for (const auto& c : cases) {
        if (int(c.opponents.size()) >= count) continue;
        SCOPED_TRACE(c.label);
        P(0).GetImage()->strength = 5;
        for (int seat = 1; seat < count; ++seat) {
            const bool listed = seat <= int(c.opponents.size());
            P(seat).GetImage()->strength = listed ? c.opponents[size_t(seat - 1)].first : 9;
            P(seat).GetImage()->yellowBank = listed ? c.opponents[size_t(seat - 1)].second : 2;
        }
        ActionMenu menu;
        Zov::AddMirvayneButtons(menu, &P(0));
        ASSERT_EQ(1u, menu.GetButtons().size());
        EXPECT_EQ(0u, std::string(menu.GetButtons()[0]->label.CStr()).rfind(c.label, 0))
            << menu.GetButtons()[0]->label.CStr();
        EXPECT_EQ(!c.enabled, menu.GetButtons()[0]->disabled);
        EXPECT_TRUE(menu.GetButtons()[0]->reasons.empty()) << "disabled without a reason";
    }
    P(0).GetImage()->mirvayneExpansionUsed = true;
    ActionMenu used;
    Zov::AddMirvayneButtons(used, &P(0));
    EXPECT_TRUE(used.GetButtons().empty());
}

INSTANTIATE_TEST_SUITE_P(PlayerCounts, MirvayneTest, ::testing::Values(3, 4));

TEST_F(MenusSessionTest, RemindersNameWhoWaitsForWhom)
{
    SetUpGame(3);
    session->SetEventsResolvedBeforeTurn(false);
    const struct {
        int type;
        int tapped, first, second;
        const char* description;
        const char* note;
    } cases[] = {
        {Zov::UnresolvedAction::Event, 0, 0, 1, "desc-reminder-event-immediate-you", ""},
        {Zov::UnresolvedAction::Event, 1, 0, 1, "desc-reminder-event-immediate-other", ""},
        {Zov::UnresolvedAction::Aggression, 1, 0, 1, "desc-reminder-aggr-defense-you", ""},
        {Zov::UnresolvedAction::AggressionLoot, 1, 0, 1, "desc-reminder-aggr-loot-other", ""},
        {Zov::UnresolvedAction::AggressionLoot, 1, 1, 0, "desc-reminder-aggr-loot-you", ""},
        {Zov::UnresolvedAction::War, 0, 0, 1, "desc-reminder-war-you-attacker", "desc-reminder-war-cont-you"},
        {Zov::UnresolvedAction::War, 1, 1, 0, "desc-reminder-war-you-defender", "desc-reminder-war-cont-other"},
        {Zov::UnresolvedAction::War, 1, 1, 2, "desc-reminder-war-other", "desc-reminder-war-cont-other"},
        {Zov::UnresolvedAction::GameEnd, 1, 1, 2, "desc-reminder-generic", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        Zov::UnresolvedAction action(c.type, nullptr, &P(c.first), &P(c.second), 0);
        ActionMenu menu;
        Zov::ShowReminder(menu, action, &P(c.tapped));
        EXPECT_EQ(Vesk::String(c.description), menu.GetDescription());
        EXPECT_EQ(Vesk::String(c.note), menu.GetNote());
        EXPECT_TRUE(menu.GetButtons().empty());
    }
}

class MenusInTurnTest : public GameStartTest {
protected:
    void SetUp() override
    {
        LoadTestCards();
        AddSeats(3);
        Start();
        ASSERT_TRUE(RunToFirstTurn());
        ActionMenu::SetSession(session.Get());
    }
    void TearDown() override { ActionMenu::SetSession(nullptr); }
    Player& Local() { return *session->GetLocalGamePlayer(); }
};

TEST_F(MenusInTurnTest, LeavingTheGameByPhaseAndAge)
{
    RefPtr<ActionMenu> forfeit = Zov::CreateForfeitMenu(&Local());
    EXPECT_EQ((std::vector<std::string>{"resign_details", "abandon_details", "cancel"}), Words(*forfeit));

    RefPtr<ActionMenu> resign = Zov::CreateResignMenu(&Local());
    EXPECT_EQ((std::vector<std::string>{"do_resign", "forfeit_details"}), Words(*resign));
    EXPECT_EQ(Vesk::String("desc-resign-intro<br /><br />desc-resign-multiple"), resign->GetDescription());
    EXPECT_EQ(Vesk::String("desc-resign-end-first"), resign->GetNote());
    const bool mayResign = Local().IsOnTurn() && session->IsPoliticsPhase();
    EXPECT_EQ(mayResign ? std::vector<std::string>{} : std::vector<std::string>{"abdr-resign-politics"},
              Reasons(*resign->GetButtons()[0]));
    EXPECT_FALSE(resign->GetButtons()[1]->disabled);

    session->SetAge(4);
    RefPtr<ActionMenu> late = Zov::CreateResignMenu(&Local());
    EXPECT_EQ(std::vector<std::string>{"abdr-resign-ageIV"}, Reasons(*late->GetButtons()[0])) << "only that reason";

    RefPtr<ActionMenu> abandon = Zov::CreateAbandonMenu(&Local());
    EXPECT_EQ((std::vector<std::string>{"do_abandon", "forfeit_details"}), Words(*abandon));
    EXPECT_EQ(Vesk::String("desc-abandon-0<br /><br />desc-abandon-1<br /><br />desc-abandon-2"),
              abandon->GetDescription());
}

TEST_F(MenusInTurnTest, ARowCardOffersItsTakeButtonAndItsChoiceBuildsOneEvent)
{
    Player& viewer = Local();
    ASSERT_TRUE(viewer.IsOnTurn());
    const Zov::CardInstance* inRow = Table().GetCardRow().GetCardAt(0);
    ASSERT_TRUE(inRow);
    RefPtr<Zov::CivilCard> card(new Zov::CivilCard(inRow->GetCivil()));
    card->SetLocation(1);
    PlayerImage& image = *viewer.GetImage();
    const Snapshot before(image);

    ActionMenu menu;
    menu.ShowForCard(card.Get(), nullptr, 0);
    EXPECT_TRUE(std::string(menu.GetDescription().CStr()).rfind("desc-where-cardrow", 0) == 0);
    EXPECT_TRUE(before == Snapshot(image));
    ASSERT_TRUE(session->IsActionsPhase(true)) << "the first turn has no politics";
    ASSERT_EQ(std::vector<std::string>{"take_civil"}, Words(menu));
    ActionButton& take = *menu.GetButtons()[0];
    EXPECT_EQ(inRow->GetCivil(), take.card);
    EXPECT_EQ(0, take.option);
    EXPECT_FALSE(take.disabled);
    const Zov::CommandResult result = Zov::MakeCommandResult(take.ToCommandEntry(), viewer);
    ASSERT_EQ(Zov::CommandResult::Event, result.kind);
    ASSERT_TRUE(result.event);
    EXPECT_EQ(Zov::kEventTakeCard, result.event->typeId);

    image.civilActions = 0;
    ActionMenu none;
    none.ShowForCard(card.Get(), nullptr, 0);
    ASSERT_EQ(1u, none.GetButtons().size());
    EXPECT_EQ(std::vector<std::string>{"abdr-civil-actions"}, Reasons(*none.GetButtons()[0]));
}

// A card row card in the viewer's actions: the first rule that stops the take
// is the note and there is no button; otherwise one take button whose reasons
// come in order, a wonder's take never refused for a full hand.
TEST_F(MenusInTurnTest, ARowCardSaysWhyItCannotBeTakenOrWhatItsTakeLacks)
{
    Player& viewer = Local();
    PlayerImage& image = *viewer.GetImage();
    ASSERT_TRUE(session->IsActionsPhase(true));
    const Zov::CardDefinition* tech = cards.Civil("{id: BRIDGE_BUILDING, age: 1, type: mine, building_cost: 4}");
    const Zov::CardDefinition* wonder = cards.Civil("{id: COLOSSUS, age: 0, type: W, wonder_cost: [2, 2]}");
    const Zov::CardDefinition* building = cards.Civil("{id: HANGING_GARDENS, age: 0, type: W, wonder_cost: [2, 2]}");
    const Zov::CardDefinition* leader = cards.Civil("{id: TARVUSH_UDRIM, age: 1, type: P}");
    const Zov::CardDefinition* filler = cards.Civil("{id: BOUNTIFUL_HARVEST_1, age: 1, type: A}");
    auto fillHand = [&] {
        while (image.IsUnderHandLimit()) image.AddCardToHand(filler, false, -1);
    };
    const struct {
        const char* name;
        const Zov::CardDefinition* card;
        std::function<void()> setUp;
        const char* note;
        std::vector<std::string> words;
        std::vector<std::string> reasons;
    } cases[] = {
        {"a technology in the hand", tech, [&] { image.AddCardToHand(tech, false, -1); }, "desc-cardrow-tech-cannot-hand",
         {}, {}},
        {"a wonder while one is built", wonder, [&] { image.unfinishedWonder = building; }, "desc-cardrow-wonder-cannot", {}, {}},
        {"a leader of an age already led", leader, [&] { image.leaderAgeUsed = uint8_t(1 << 1); },
         "desc-cardrow-leader-cannot", {}, {}},
        {"a full hand without civil actions", tech, [&] { fillHand(), image.civilActions = 0; }, "", {"take_civil"},
         {"abdr-full-hand", "abdr-civil-actions"}},
        {"a wonder with a full hand", wonder, [&] { fillHand(); }, "", {"take_civil"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image.civilHand.clear();
        image.unfinishedWonder = nullptr;
        image.leaderAgeUsed = 0;
        image.civilActions = 4;
        c.setUp();
        RefPtr<Zov::CivilCard> card(new Zov::CivilCard(c.card));
        card->SetLocation(1);
        ActionMenu menu;
        menu.ShowForCard(card.Get(), nullptr, 0);
        EXPECT_EQ(Vesk::String(c.note), menu.GetNote());
        EXPECT_EQ(c.words, Words(menu));
        if (!c.words.empty()) {
            EXPECT_EQ(c.reasons, Reasons(*menu.GetButtons()[0]));
        }
    }
    image.civilHand.clear();
}

TEST_F(MenusInTurnTest, MilitaryCardsInTheHandByOwnerTypeAndPhase)
{
    Player& viewer = Local();
    ASSERT_TRUE(session->IsActionsPhase(false));
    PlayerImage& image = *viewer.GetImage();
    RefPtr<Zov::MilitaryCard> tactic(new Zov::MilitaryCard(cards.Military("{id: FIGHTING_BAND, age: 1, type: T}")));
    RefPtr<Zov::MilitaryCard> raid(new Zov::MilitaryCard(cards.Military("{id: RAID, age: 1, type: A}")));
    tactic->SetLocation(0);
    raid->SetLocation(0);

    ActionMenu other;
    other.ShowForCard(tactic.Get(), &P(1), 0);
    EXPECT_EQ(Vesk::String("desc-otherhand-military"), other.GetDescription());
    EXPECT_TRUE(other.GetButtons().empty()) << "another player's card offers nothing";

    image.tacticPlayed = false;
    image.militaryActions = 2;
    ActionMenu own;
    own.ShowForCard(tactic.Get(), &viewer, 3);
    ASSERT_EQ(std::vector<std::string>{"play_tactic"}, Words(own));
    EXPECT_FALSE(own.GetButtons()[0]->disabled);
    EXPECT_EQ(3, own.GetButtons()[0]->militaryHandIndex);
    EXPECT_EQ(Zov::CommandResult::Event, Zov::MakeCommandResult(own.GetButtons()[0]->ToCommandEntry(), viewer).kind);

    image.tacticPlayed = true;
    image.militaryActions = 0;
    ActionMenu spent;
    spent.ShowForCard(tactic.Get(), &viewer, 3);
    EXPECT_EQ((std::vector<std::string>{"abdr-military-action", "abdr-double-tactic"}), Reasons(*spent.GetButtons()[0]));
    image.tacticPlayed = false;

    ActionMenu later;
    later.ShowForCard(raid.Get(), &viewer, 1);
    EXPECT_EQ(Vesk::String("desc-hand-aggression-later"), later.GetNote()) << "aggressions wait for the politics";
    EXPECT_TRUE(later.GetButtons().empty());
}

TEST_F(MenusInTurnTest, AFarmInPlayOffersBuildAndDestroyFromTheSecondRound)
{
    Player& viewer = Local();
    PlayerImage& image = *viewer.GetImage();
    const Zov::TechSlot& farms = image.Slot(Zov::BuildingFarm, 0);
    ASSERT_TRUE(farms.card);
    ASSERT_GT(farms.count, 0);
    RefPtr<Zov::CivilCard> card(new Zov::CivilCard(farms.card));
    card->SetLocation(2);

    ActionMenu first;
    first.ShowForCard(card.Get(), &viewer, 0);
    EXPECT_EQ(Vesk::String("desc-inyourplay-tech-production-A"), first.GetDescription());
    EXPECT_EQ(Vesk::String("desc-inyourplay-tech-production-cannot-1st"), first.GetNote());
    EXPECT_TRUE(first.GetButtons().empty());

    session->SetRound(2);
    image.freeWorkers = 0;
    image.resources = 20;
    const Snapshot before(image);
    ActionMenu later;
    later.ShowForCard(card.Get(), &viewer, 0);
    EXPECT_TRUE(before == Snapshot(image));
    ASSERT_EQ((std::vector<std::string>{"build", "destroy"}), Words(later));
    EXPECT_EQ(std::vector<std::string>{"abdr-free-worker"}, Reasons(*later.GetButtons()[0]));
    EXPECT_FALSE(later.GetButtons()[1]->disabled);
    const Zov::CommandResult destroy = Zov::MakeCommandResult(later.GetButtons()[1]->ToCommandEntry(), viewer);
    ASSERT_EQ(Zov::CommandResult::Event, destroy.kind);
    EXPECT_EQ(Zov::kEventDestroyStuff, destroy.event->typeId);

    ActionMenu theirs;
    theirs.ShowForCard(card.Get(), &P(1), 0);
    EXPECT_EQ(Vesk::String("desc-inotherplay-tech-production-A"), theirs.GetDescription());
    EXPECT_EQ(Vesk::String("desc-inotherplay-tech-production-later"), theirs.GetNote());
    EXPECT_TRUE(theirs.GetButtons().empty());
}

TEST_F(MenusInTurnTest, ActionCardsInTheOwnHandByKind)
{
    Player& viewer = Local();
    PlayerImage& image = *viewer.GetImage();
    session->SetRound(2);
    image.civilActions = 3;
    const struct {
        const char* yaml;
        std::vector<std::string> words;
        std::vector<int> options;
        const char* note;
    } cases[] = {
        {"{id: RESERVES_1, age: 1, type: A, effect: {generic_effects: [2, 3]}}", {"play_action", "play_action"}, {0, 1}, ""},
        {"{id: REVOLUTIONARY_IDEA_1, age: 1, type: A, effect: {generic_effects: [2]}}", {"play_action"}, {0}, ""},
        {"{id: ENGINEERING_GENIUS_1, age: 1, type: A, effect: {generic_effects: [2]}}", {}, {},
         "desc-hand-engineering-genius-no-wonder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yaml);
        const Zov::CardDefinition* definition = cards.Civil(c.yaml);
        image.AddCardToHand(definition, false, -1);
        const int at = int(image.civilHand.size()) - 1;
        RefPtr<Zov::CivilCard> card(new Zov::CivilCard(definition));
        card->SetLocation(0);
        ActionMenu menu;
        menu.ShowForCard(card.Get(), &viewer, at);
        EXPECT_EQ(c.words, Words(menu));
        EXPECT_EQ(Vesk::String(c.note), menu.GetNote());
        for (size_t i = 0; i < c.options.size(); ++i) {
            const ActionButton& b = *menu.GetButtons()[i];
            EXPECT_EQ(c.options[i], b.option);
            EXPECT_EQ(at, b.civilHandIndex);
            const Zov::CommandResult result = Zov::MakeCommandResult(b.ToCommandEntry(), viewer);
            ASSERT_EQ(Zov::CommandResult::Event, result.kind);
            EXPECT_EQ(Zov::kEventPlayActionCard, result.event->typeId);
        }
    }
}

TEST_F(MenusInTurnTest, DiscountCardsBuildUpgradeAndConvertToTheaters)
{
    Player& viewer = Local();
    PlayerImage& image = *viewer.GetImage();
    session->SetRound(2);
    image.civilActions = 3, image.resources = 30, image.freeWorkers = 2;
    for (int area = Zov::BuildingFarm; area <= Zov::BuildingArena; ++area)
        for (int age = 0; age < 4; ++age) image.Slot(area, age) = Zov::TechSlot();
    // Farms A (built) and I, a mine I without buildings, temples A (built) and
    // II, a lab A (built) and theaters A and II.
    auto place = [&](const char* yaml, int buildings) {
        const Zov::CardDefinition* d = cards.Civil(yaml);
        image.PutCardInPlay(d);
        image.GetTechSlot(d)->count = uint8_t(buildings);
        return d;
    };
    const auto* farmA = place("{id: AGRICULTURE, age: 0, type: farm, building_cost: 2}", 1);
    const auto* farmI = place("{id: IRRIGATION, age: 1, type: farm, building_cost: 4}", 0);
    const auto* mineI = place("{id: IRON, age: 1, type: mine, building_cost: 5}", 0);
    const auto* templeA = place("{id: RELIGION, age: 0, type: temple, building_cost: 3}", 1);
    const auto* templeII = place("{id: THEOLOGY, age: 2, type: temple, building_cost: 7}", 0);
    const auto* labA = place("{id: PHILOSOPHY, age: 0, type: lab, building_cost: 3}", 1);
    const auto* theaterA = place("{id: DRAMA, age: 0, type: theater, building_cost: 4}", 0);
    const auto* theaterII = place("{id: OPERA, age: 2, type: theater, building_cost: 8}", 0);
    const Zov::CardDefinition* grompel = cards.Civil("{id: LODVAN_KORMAVEL_GROMPEL, age: 2, type: P}");

    using Button = std::tuple<std::string, std::string, const Zov::CardDefinition*, const Zov::CardDefinition*>;
    const Button farmUpgrade{"upgrade", "ab-play-discount-upgrade", farmA, farmI};
    const Button templeUpgrade{"upgrade", "ab-play-discount-upgrade", templeA, templeII};
    const std::vector<Button> conversions{{"upgrade", "ab-play-discount-upgrade-different", labA, theaterA},
                                          {"upgrade", "ab-play-discount-upgrade-different", labA, theaterII},
                                          {"upgrade", "ab-play-discount-upgrade-different", templeA, theaterA},
                                          {"upgrade", "ab-play-discount-upgrade-different", templeA, theaterII}};
    auto build = [](const Zov::CardDefinition* d) { return Button{"build", "ab-play-discount-build", d, nullptr}; };
    auto join = [](std::vector<Button> a, const std::vector<Button>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* name;
        const char* yaml;
        bool converter;
        std::vector<Button> buttons;
    } cases[] = {
        {"rich land: production builds, then its upgrades",
         "{id: RICH_LAND_1, age: 1, type: A, effect: {generic_effects: [2]}}", false,
         {build(farmA), build(farmI), build(mineI), farmUpgrade}},
        {"efficient upgrade: no builds, production then urban upgrades",
         "{id: EFFICIENT_UPGRADE_1, age: 1, type: A, effect: {generic_effects: [2]}}", false,
         {farmUpgrade, templeUpgrade}},
        {"urban growth: urban builds and upgrades, no conversion without the leader",
         "{id: URBAN_GROWTH_1, age: 1, type: A, effect: {generic_effects: [2]}}", false,
         {build(labA), build(templeA), build(templeII), build(theaterA), build(theaterII), templeUpgrade}},
        {"urban growth with the leader: conversions to theaters of the same age or later",
         "{id: URBAN_GROWTH_2, age: 1, type: A, effect: {generic_effects: [2]}}", true,
         join({build(labA), build(templeA), build(templeII), build(theaterA), build(theaterII), templeUpgrade},
              conversions)},
        {"efficient upgrade with the leader",
         "{id: EFFICIENT_UPGRADE_2, age: 1, type: A, effect: {generic_effects: [2]}}", true,
         join({farmUpgrade, templeUpgrade}, conversions)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image.leader = c.converter ? grompel : nullptr;
        image.crossUpgradeDone = false;
        const Zov::CardDefinition* definition = cards.Civil(c.yaml);
        image.AddCardToHand(definition, false, -1);
        const int at = int(image.civilHand.size()) - 1;
        RefPtr<Zov::CivilCard> card(new Zov::CivilCard(definition));
        card->SetLocation(0);
        const Snapshot before(image);
        ActionMenu menu;
        menu.ShowForCard(card.Get(), &viewer, at);
        EXPECT_TRUE(before == Snapshot(image)) << "the model is as it was";
        std::vector<Button> got;
        for (const auto& b : menu.GetButtons()) {
            got.emplace_back(b->command.CStr(), b->label.CStr(), b->card, b->secondCard);
            EXPECT_EQ(at, b->civilHandIndex) << "the action card is played with it";
            EXPECT_FALSE(b->disabled) << b->label.CStr();
        }
        EXPECT_EQ(c.buttons, got);
        for (const auto& b : menu.GetButtons()) {
            const Zov::CommandResult result = Zov::MakeCommandResult(b->ToCommandEntry(), viewer);
            EXPECT_EQ(Zov::CommandResult::Event, result.kind) << b->label.CStr();
        }
    }
}

TEST_F(MenusInTurnTest, BuildingsAndUnitsInPlayWithDiscountCardsConversionsAndVelmora)
{
    Player& viewer = Local();
    PlayerImage& image = *viewer.GetImage();
    session->SetRound(2);
    image.civilActions = 3, image.militaryActions = 3, image.resources = 30, image.food = 30, image.freeWorkers = 2;
    for (int area = 0; area < Zov::kAreaCount; ++area)
        for (int age = 0; age < 4; ++age) image.Slot(area, age) = Zov::TechSlot();
    auto place = [&](const char* yaml, int buildings) {
        const Zov::CardDefinition* d = cards.Civil(yaml);
        image.PutCardInPlay(d);
        image.GetTechSlot(d)->count = uint8_t(buildings);
        return d;
    };
    const auto* templeA = place("{id: RELIGION, age: 0, type: temple, building_cost: 3}", 1);
    const auto* templeII = place("{id: THEOLOGY, age: 2, type: temple, building_cost: 7}", 0);
    const auto* labA = place("{id: PHILOSOPHY, age: 0, type: lab, building_cost: 3}", 1);
    const auto* theaterA = place("{id: DRAMA, age: 0, type: theater, building_cost: 4}", 0);
    const auto* theaterII = place("{id: OPERA, age: 2, type: theater, building_cost: 8}", 0);
    const auto* swordsmen = place("{id: SWORDSMEN, age: 1, type: inf, building_cost: 3}", 1);
    const Zov::CardDefinition* grompel = cards.Civil("{id: LODVAN_KORMAVEL_GROMPEL, age: 2, type: P}");
    const Zov::CardDefinition* velmora = cards.Civil("{id: YOSTRAM_VELMORA, age: 1, type: P}");
    const Zov::CardDefinition* growth = cards.Civil("{id: URBAN_GROWTH_1, age: 1, type: A, effect: {generic_effects: [2]}}");
    const Zov::CardDefinition* efficient =
        cards.Civil("{id: EFFICIENT_UPGRADE_2, age: 2, type: A, effect: {generic_effects: [3]}}");

    // command, label, card, second card, the action card's place in the hand
    using Button = std::tuple<std::string, std::string, const Zov::CardDefinition*, const Zov::CardDefinition*, int>;
    const Button build{"build", "ab-build", templeA, nullptr, -1};
    const Button upgrade{"upgrade", "ab-upgrade", templeA, templeII, -1};
    const Button destroy{"destroy", "ab-destroy", templeA, nullptr, -1};
    const struct {
        const char* name;
        const Zov::CardDefinition* shown;
        const Zov::CardDefinition* leader;
        bool discountCards;
        int yellow;
        std::vector<Button> buttons;
    } cases[] = {
        {"plain temple", templeA, nullptr, false, 5, {build, upgrade, destroy}},
        {"temple with discount cards: growth builds, both upgrade, age by age", templeA, nullptr, true, 5,
         {build,
          {"build", "ab-build-action", templeA, nullptr, 0},
          upgrade,
          {"upgrade", "ab-upgrade-action", templeA, templeII, 0},
          {"upgrade", "ab-upgrade-action", templeA, templeII, 1},
          destroy}},
        {"temple converted to theaters of its age and later", templeA, grompel, false, 5,
         {build,
          upgrade,
          {"upgrade", "ab-upgrade-different", templeA, theaterA, -1},
          {"upgrade", "ab-upgrade-different", templeA, theaterII, -1},
          destroy}},
        {"a theater takes the other urban kinds of its age or earlier", theaterII, grompel, true, 5,
         {{"build", "ab-build", theaterII, nullptr, -1},
          {"build", "ab-build-action", theaterII, nullptr, 0},
          {"upgrade", "ab-upgrade-different", labA, theaterII, -1},
          {"upgrade", "ab-upgrade-different-action", labA, theaterII, 0},
          {"upgrade", "ab-upgrade-different-action", labA, theaterII, 1},
          {"upgrade", "ab-upgrade-different", templeA, theaterII, -1},
          {"upgrade", "ab-upgrade-different-action", templeA, theaterII, 0},
          {"upgrade", "ab-upgrade-different-action", templeA, theaterII, 1}}},
        {"a unit under the leader", swordsmen, velmora, false, 5,
         {{"build", "ab-build-unit", swordsmen, nullptr, -1},
          {"velmora", "ab-build-velmora", swordsmen, nullptr, -1},
          {"destroy", "ab-disband-unit", swordsmen, nullptr, -1}}},
        {"the leader needs a yellow token", swordsmen, velmora, false, 0,
         {{"build", "ab-build-unit", swordsmen, nullptr, -1}, {"destroy", "ab-disband-unit", swordsmen, nullptr, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image.leader = c.leader;
        image.crossUpgradeDone = false;
        image.yellowBank = c.yellow;
        image.civilHand.clear();
        if (c.discountCards) {
            image.AddCardToHand(growth, false, -1);
            image.AddCardToHand(efficient, false, -1);
        }
        RefPtr<Zov::CivilCard> card(new Zov::CivilCard(c.shown));
        card->SetLocation(2);
        const Snapshot before(image);
        ActionMenu menu;
        menu.ShowForCard(card.Get(), &viewer, 0);
        EXPECT_TRUE(before == Snapshot(image)) << "the model is as it was";
        std::vector<Button> got;
        for (const auto& b : menu.GetButtons()) {
            got.emplace_back(b->command.CStr(), b->label.CStr(), b->card, b->secondCard, b->civilHandIndex);
            EXPECT_FALSE(b->disabled) << b->label.CStr();
        }
        EXPECT_EQ(c.buttons, got);
    }
}

TEST_F(MenusInTurnTest, WoltrimsButtonsFollowThePlainOnesInTheHand)
{
    Player& viewer = Local();
    PlayerImage& image = *viewer.GetImage();
    session->SetRound(2);
    image.civilActions = 3, image.usedCivilActions = 0, image.science = 30, image.resources = 10;
    const Zov::CardDefinition* woltrim = cards.Civil("{id: PENDRIK_WOLTRIM, age: 2, type: P}");
    const Zov::CardDefinition* monarchy = cards.Civil("{id: MONARCHY, age: 1, type: G, science_cost: 5}");
    const Zov::CardDefinition* cartography = cards.Civil("{id: CARTOGRAPHY, age: 1, type: expl, science_cost: 4}");
    const Zov::CardDefinition* breakthrough =
        cards.Civil("{id: BREAKTHROUGH_1, age: 1, type: A, effect: {generic_effects: [2]}}");
    using Button = std::pair<std::string, std::string>;
    const struct {
        const char* name;
        const Zov::CardDefinition* shown;
        const Zov::CardDefinition* leader;
        std::vector<Button> buttons;
    } cases[] = {
        {"a government without the leader", monarchy, nullptr,
         {{"develop", "ab-peaceful"}, {"develop", "ab-peaceful-action"},
          {"revolution", "ab-revolution"}, {"revolution", "ab-revolution-action"}}},
        {"a government with the leader", monarchy, woltrim,
         {{"develop", "ab-peaceful"}, {"develop", "ab-peaceful-action"},
          {"revolution", "ab-revolution"}, {"revolution", "ab-revolution-action"},
          {"develop-woltrim", "ab-peaceful-woltrim"}, {"develop-woltrim", "ab-peaceful-action-woltrim"},
          {"revolution-woltrim", "ab-revolution-woltrim"}, {"revolution-woltrim", "ab-revolution-action-woltrim"}}},
        {"a technology with the leader", cartography, woltrim,
         {{"develop", "ab-develop"}, {"develop", "ab-develop-action"},
          {"develop-woltrim", "ab-develop-woltrim"}, {"develop-woltrim", "ab-develop-action-woltrim"}}},
        {"the breakthrough card with the leader", breakthrough, woltrim,
         {{"develop", "ab-play-breakthrough-peaceful"}, {"revolution", "ab-play-breakthrough-revolution"},
          {"develop", "ab-play-breakthrough"},
          {"develop-woltrim", "ab-play-breakthrough-peaceful-woltrim"},
          {"revolution-woltrim", "ab-play-breakthrough-revolution-woltrim"},
          {"develop-woltrim", "ab-play-breakthrough-woltrim"}}},
        {"the breakthrough card without the leader", breakthrough, nullptr,
         {{"develop", "ab-play-breakthrough-peaceful"}, {"revolution", "ab-play-breakthrough-revolution"},
          {"develop", "ab-play-breakthrough"}}},
    };
    image.civilHand.clear();
    image.AddCardToHand(monarchy, false, -1);
    image.AddCardToHand(cartography, false, -1);
    image.AddCardToHand(breakthrough, false, -1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image.leader = c.leader;
        int at = 0;
        while (image.civilHand[size_t(at)]->card != c.shown) ++at;
        RefPtr<Zov::CivilCard> card(new Zov::CivilCard(c.shown));
        card->SetLocation(0);
        const Snapshot before(image);
        ActionMenu menu;
        menu.ShowForCard(card.Get(), &viewer, at);
        EXPECT_TRUE(before == Snapshot(image)) << "the model is as it was";
        std::vector<Button> got;
        for (const auto& b : menu.GetButtons()) {
            got.emplace_back(b->command.CStr(), b->label.CStr());
            EXPECT_FALSE(b->disabled) << b->label.CStr();
            if (std::string(b->label.CStr()).find("action") != std::string::npos || c.shown == breakthrough) {
                EXPECT_EQ(2, b->civilHandIndex) << b->label.CStr() << ": the breakthrough card is played with it";
            }
            const Zov::CommandResult result = Zov::MakeCommandResult(b->ToCommandEntry(), viewer);
            EXPECT_EQ(Zov::CommandResult::Event, result.kind) << b->label.CStr();
        }
        EXPECT_EQ(c.buttons, got);
    }
}

TEST_F(MenusInTurnTest, HalstrenInPlayOffersItsTwoOptionsOnceATurn)
{
    Player& viewer = Local();
    PlayerImage& image = *viewer.GetImage();
    RefPtr<Zov::CivilCard> card(new Zov::CivilCard(cards.Civil("{id: DERVANT_HALSTREN, age: 1, type: P}")));
    card->SetLocation(2);

    image.halstrenOption = 0;
    ActionMenu menu;
    menu.ShowForCard(card.Get(), &viewer, 0);
    EXPECT_EQ(Vesk::String("desc-inyourplay-leader-permanent"), menu.GetDescription());
    ASSERT_EQ((std::vector<std::string>{"halstren", "halstren"}), Words(menu));
    EXPECT_EQ(0, menu.GetButtons()[0]->option);
    EXPECT_EQ(1, menu.GetButtons()[1]->option);
    EXPECT_EQ(Zov::kEventHalstren, Zov::MakeCommandResult(menu.GetButtons()[1]->ToCommandEntry(), viewer).event->typeId);

    image.halstrenOption = 1;
    ActionMenu used;
    used.ShowForCard(card.Get(), &viewer, 0);
    EXPECT_EQ(Vesk::String("desc-inyourplay-leader-halstren-used"), used.GetNote());
    EXPECT_TRUE(used.GetButtons().empty());

    ActionMenu theirs;
    theirs.ShowForCard(card.Get(), &P(1), 0);
    EXPECT_EQ(Vesk::String("desc-inotherplay-leader-halstren"), theirs.GetNote());
    EXPECT_TRUE(theirs.GetButtons().empty());
}

TEST_F(MenusInTurnTest, AWonderUnderConstructionOffersEveryStageCountWithItsActions)
{
    Player& viewer = Local();
    PlayerImage& image = *viewer.GetImage();
    session->SetRound(2);
    const Zov::CardDefinition* wonder = cards.Civil("{id: COLOSSUS, age: 1, type: W, wonder_cost: [1, 1, 1, 2]}");
    image.unfinishedWonder = wonder;
    image.wonderStagesBuilt = 1;
    image.specialTechs[Zov::SpecialConstruction] = cards.Civil("{id: MASONRY, age: 1, type: build}");
    ASSERT_EQ(2, image.GetStagesPerAction());
    image.resources = 20;
    image.civilActions = 1;
    RefPtr<Zov::CivilCard> card(new Zov::CivilCard(wonder));
    card->SetLocation(2);

    ActionMenu menu;
    menu.ShowForCard(card.Get(), &viewer, 0);
    EXPECT_EQ(Vesk::String("desc-inyourplay-wonder-unfinished"), menu.GetDescription());
    std::vector<std::string> labels;
    for (const auto& b : menu.GetButtons()) labels.push_back(b->label.CStr());
    EXPECT_EQ((std::vector<std::string>{"ab-wonder-1", "ab-wonder-n", "ab-wonder-n-complete"}), labels);
    // Two stages per civil action: the three stages cost 1, 1 and 2 actions.
    EXPECT_EQ(std::vector<std::string>{}, Reasons(*menu.GetButtons()[0]));
    EXPECT_EQ(std::vector<std::string>{}, Reasons(*menu.GetButtons()[1]));
    EXPECT_EQ(std::vector<std::string>{"abdr-civil-actions"}, Reasons(*menu.GetButtons()[2]));
    for (int n = 1; n <= 3; ++n) {
        const ActionButton& b = *menu.GetButtons()[size_t(n - 1)];
        EXPECT_EQ(n, b.option);
        const Zov::CommandResult result = Zov::MakeCommandResult(b.ToCommandEntry(), viewer);
        ASSERT_EQ(Zov::CommandResult::Event, result.kind);
        EXPECT_EQ(Zov::kEventBuildWonder, result.event->typeId);
    }
}

// The completed wonders that act from the board: OCEAN_LINER_SERVICE says why
// it cannot be used or offers its one button; LOUVRE offers one button per
// token count from rules 280 on, before that one button refused once used.
TEST_F(MenusInTurnTest, ACompletedLinerOrLouvreOffersItsUseInTheOwnActions)
{
    Player& viewer = Local();
    PlayerImage& image = *viewer.GetImage();
    ASSERT_TRUE(viewer.IsOnTurn() && session->IsActionsPhase(false));
    const Zov::CardDefinition* liner = cards.Civil("{id: OCEAN_LINER_SERVICE, age: 2, type: W, wonder_cost: [2, 2]}");
    const Zov::CardDefinition* louvre = cards.Civil("{id: LOUVRE, age: 2, type: W, wonder_cost: [2, 2]}");
    const int newest = session->GetRulesVersion();
    const struct {
        const char* name;
        const Zov::CardDefinition* wonder;
        bool others;
        int version;
        int yellow;
        bool used;
        int tokens;  // on the card and in the model
        const char* note;
        std::vector<std::string> words;
        std::vector<std::vector<std::string>> reasons;
    } cases[] = {
        {"another's liner", liner, true, newest, 2, false, 0, "desc-inotherplay-wonder-liner-later", {}, {}},
        {"the liner used this turn", liner, false, newest, 2, true, 0, "desc-inyourplay-wonder-liner-used", {}, {}},
        {"the liner without yellow tokens", liner, false, newest, 0, false, 0, "desc-inyourplay-wonder-liner-no-yellow",
         {}, {}},
        {"the liner ready", liner, false, newest, 2, false, 0, "", {"liner"}, {{}}},
        {"the louvre with one token", louvre, false, newest, 2, false, 1, "", {"louvre", "louvre", "louvre"},
         {{}, {"ab-wonder-louvre-no-more"}, {"ab-wonder-louvre-no-more"}}},
        {"the louvre of old, used", louvre, false, 279, 2, true, 2, "", {"louvre"}, {{"ab-wonder-louvre-used"}}},
        {"the louvre of old without tokens", louvre, false, 279, 2, false, 0, "", {"louvre"},
         {{"ab-wonder-louvre-no-more"}}},
        {"another's louvre", louvre, true, newest, 2, false, 1, "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player& owner = c.others ? P(1) : viewer;
        PlayerImage& board = *owner.GetImage();
        session->SetVersion(c.version);
        image.completedWonders.clear();
        board.completedWonders = {c.wonder};
        image.yellowBank = c.yellow;
        image.linerUsed = c.used, image.louvreUsed = c.used;
        board.louvreTokens = c.tokens;
        RefPtr<Zov::CivilCard> card(new Zov::CivilCard(c.wonder));
        card->SetLocation(2);
        for (int i = 0; i < c.tokens; ++i) card->AddBlueToken(new Duv::Area(0, 0, 0, 0));
        ActionMenu menu;
        menu.ShowForCard(card.Get(), &owner, 0);
        EXPECT_EQ(std::string(c.note), menu.GetNote().CStr());
        EXPECT_EQ(c.words, Words(menu));
        for (size_t i = 0; i < c.reasons.size() && i < menu.GetButtons().size(); ++i) {
            const ActionButton& b = *menu.GetButtons()[i];
            EXPECT_EQ(c.reasons[i], Reasons(b)) << i;
            EXPECT_EQ(Vesk::String(""), b.cost) << "no cost column";
            if (c.wonder == louvre) EXPECT_EQ(c.words.size() == 3 ? int(i) + 1 : 1, b.option);
        }
        board.completedWonders.clear();
    }
    session->SetVersion(newest);
}

TEST_F(MenusInTurnTest, WondersUnderConstructionScoreShowEmpireStandingsAndRedCrossIsHelpedByOthers)
{
    Player& viewer = Local();
    PlayerImage& image = *viewer.GetImage();
    session->SetRound(2);
    image.civilActions = 2, image.food = 20, image.resources = 20;
    const Zov::CardDefinition* redCross =
        cards.Civil("{id: RED_CROSS, age: 3, type: W, wonder_cost: [3, 3], effect: {generic_effects: [2]}}");
    const Zov::CardDefinition* hollywood = cards.Civil("{id: HOLLYWOOD, age: 3, type: W, wonder_cost: [4, 4]}");
    const Zov::CardDefinition* colossus = cards.Civil("{id: COLOSSUS, age: 1, type: W, wonder_cost: [1, 1]}");
    const Zov::CardDefinition* empire = cards.Civil("{id: EMPIRE_STATE, age: 3, type: W, wonder_cost: [4, 4]}");
    // The viewer leads science (alone) and food (tied); it is behind in culture, strength and resources.
    const std::string standings =
        "desc-empire-state-culture desc-empire-state-more\ndesc-empire-state-science\n"
        "desc-empire-state-strength desc-empire-state-more\ndesc-empire-state-food\n"
        "desc-empire-state-res desc-empire-state-more\n";
    // Seat 1 ties for culture and food and is behind in the rest.
    const std::string laterStandings =
        "desc-inotherplay-wonder-unfinished-later\n"
        "desc-empire-state-culture\ndesc-empire-state-science desc-empire-state-more\n"
        "desc-empire-state-strength desc-empire-state-more\ndesc-empire-state-food\n"
        "desc-empire-state-res desc-empire-state-more\n";
    for (int seat = 0; seat < 3; ++seat) {
        PlayerImage& b = *P(seat).GetImage();
        b.cultureRate = seat == 0 ? 3 : 5, b.scienceRate = seat == 0 ? 9 : 2, b.strength = 4 + seat;
        b.foodRate = 3, b.resourceRate = seat == 2 ? 6 : 1;
    }
    const struct {
        const char* name;
        const Zov::CardDefinition* wonder;
        bool others;
        bool helped;  // the viewer has used RED_CROSS this turn
        const char* description;
        const char* note;
        std::vector<std::string> labels;
    } cases[] = {
        {"another's red cross", redCross, true, false,
         "desc-inotherplay-wonder-unfinished desc-wonder-redcross-scoring-unfinished-other", "",
         {"ab-wonder-redcross-1"}},
        {"another's red cross, help given", redCross, true, true,
         "desc-inotherplay-wonder-unfinished desc-wonder-redcross-scoring-unfinished-other",
         "desc-inotherplay-wonder-redcross-unfinished-later", {}},
        {"another's age III wonder", hollywood, true, false,
         "desc-inotherplay-wonder-unfinished desc-wonder-scoring-unfinished-other",
         "desc-inotherplay-wonder-unfinished-later", {}},
        {"the own age III wonder", hollywood, false, false,
         "desc-inyourplay-wonder-unfinished desc-wonder-scoring-unfinished-you", "",
         {"ab-wonder-1", "ab-wonder-n-complete"}},
        {"the own empire state", empire, false, false,
         "desc-inyourplay-wonder-unfinished desc-wonder-scoring-unfinished-you", standings.c_str(),
         {"ab-wonder-1", "ab-wonder-n-complete"}},
        {"another's empire state keeps its standings under the note", empire, true, false,
         "desc-inotherplay-wonder-unfinished desc-wonder-scoring-unfinished-other",
         laterStandings.c_str(), {}},
        {"an older wonder scores nothing", colossus, true, false, "desc-inotherplay-wonder-unfinished",
         "desc-inotherplay-wonder-unfinished-later", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player& owner = c.others ? P(1) : viewer;
        PlayerImage& board = *owner.GetImage();
        image.unfinishedWonder = nullptr;
        board.unfinishedWonder = c.wonder;
        board.wonderStagesBuilt = 0;
        image.redCrossUsed = c.helped;
        RefPtr<Zov::CivilCard> card(new Zov::CivilCard(c.wonder));
        card->SetLocation(2);
        const Snapshot before(image), theirs(board);
        ActionMenu menu;
        menu.ShowForCard(card.Get(), &owner, 0);
        EXPECT_TRUE(before == Snapshot(image) && theirs == Snapshot(board)) << "the models are as they were";
        EXPECT_EQ(std::string(c.description), menu.GetDescription().CStr());
        EXPECT_EQ(std::string(c.note), menu.GetNote().CStr());
        std::vector<std::string> labels;
        for (const auto& b : menu.GetButtons()) labels.push_back(b->label.CStr());
        EXPECT_EQ(c.labels, labels);
        if (c.wonder != redCross || menu.GetButtons().empty()) continue;
        const ActionButton& help = *menu.GetButtons()[0];
        EXPECT_EQ("wonder-other", std::string(help.command.CStr()));
        EXPECT_EQ(&owner, help.targetPlayer);
        EXPECT_FALSE(help.disabled);
        const Zov::CommandResult result = Zov::MakeCommandResult(help.ToCommandEntry(), viewer);
        EXPECT_EQ(Zov::CommandResult::Event, result.kind);
        board.unfinishedWonder = nullptr;
    }
}

TEST_F(MenusInTurnTest, PactsInPlayNameTheirPartnersAndSides)
{
    Player& viewer = Local();
    Player* others[2] = {nullptr, nullptr};
    for (int seat = 0, n = 0; seat < 3; ++seat)
        if (&P(seat) != &viewer) others[n++] = &P(seat);
    const Zov::MilitaryCardDefinition* mutual =
        cards.Military("{id: ACCEPTANCE_OF_SUPREMACY, age: 1, type: P, effect: {generic_effects: [1]}}");
    const Zov::MilitaryCardDefinition* sided = cards.Military("{id: OPEN_BORDERS_AGREEMENT, age: 1, type: P}");
    const struct {
        const char* name;
        const Zov::MilitaryCardDefinition* pact;
        Player* sideA;
        Player* sideB;
        Player* offeredBy;
        const char* description;
        const char* note;
    } cases[] = {
        {"a mutual pact the viewer offered", mutual, &viewer, others[0], &viewer, "desc-play-pact-your-you",
         "desc-play-pact-your-cancel-later"},
        {"the viewer is side B of another's pact", sided, others[0], &viewer, others[0],
         "desc-play-pact-your-other desc-play-pact-your-B", "desc-play-pact-your-cancel-later"},
        {"a pact between two others", sided, others[1], others[0], others[1],
         "desc-play-pact-others desc-play-pact-others-AB", ""},
        {"offered by side B", sided, others[1], others[0], others[0], "desc-play-pact-others desc-play-pact-others-BA",
         ""},
    };
    ASSERT_FALSE(session->IsPoliticsPhase()) << "the first turn has no politics: cancelling waits";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int seat = 0; seat < 3; ++seat) P(seat).GetImage()->pacts.clear();
        c.sideA->GetImage()->AddPact(c.pact, c.sideA, c.sideB, c.offeredBy);
        c.sideB->GetImage()->AddPact(c.pact, c.sideA, c.sideB, c.offeredBy);
        RefPtr<Zov::MilitaryCard> card(new Zov::MilitaryCard(c.pact));
        card->SetLocation(2);
        ActionMenu menu;
        menu.ShowForCard(card.Get(), c.sideA, 0);
        EXPECT_EQ(std::string(c.description), menu.GetDescription().CStr());
        EXPECT_EQ(std::string(c.note), menu.GetNote().CStr());
        EXPECT_TRUE(menu.GetButtons().empty());
    }
    for (int seat = 0; seat < 3; ++seat) P(seat).GetImage()->pacts.clear();
}

TEST_F(MenusInTurnTest, TheDetailAreasMakerFindsTheCardByKeyAndLaysTheMenuOut)
{
    const Zov::CardInstance* inRow = Table().GetCardRow().GetCardAt(2);
    ASSERT_TRUE(inRow);
    RefPtr<Zov::CivilCard> card(new Zov::CivilCard(inRow->GetCivil()));
    card->SetLocation(1);
    card->SetUniqueKey("row-2");
    auto maker = Zov::MakeCardMenuMaker(
        [&](const Vesk::String& key) -> Zov::MyCard* { return key == "row-2" ? card.Get() : nullptr; },
        [&](int seat) { return &P(seat); });
    Zov::ActionMenuRequest request;
    request.cardKey = "row-2";
    request.location = 1;
    request.index = 2;
    RefPtr<Duv::Component> made = maker(request);
    ASSERT_TRUE(made && made->IsKindOf("ActionMenu"));
    auto* menu = static_cast<ActionMenu*>(made.Get());
    ASSERT_EQ(std::vector<std::string>{"take_civil"}, Words(*menu));
    EXPECT_EQ(2, menu->GetButtons()[0]->option) << "the row position of the request";
    EXPECT_TRUE(menu->GetButtonList()) << "laid out";
    request.cardKey = "gone";
    EXPECT_FALSE(maker(request));
}

}  // namespace

namespace {

using Zov::GameSession;

// The rest of the military card's menu: the war that would come too late,
// the age III event's scores (evaluated, not applied), the note of the next
// event in the politics, and tactics lying on the table.
TEST_F(MenusInTurnTest, MilitaryCardsByTheRoundTheNextEventAndTheTacticsInPlay)
{
    Player& viewer = Local();
    PlayerImage& image = *viewer.GetImage();
    GameSession::PoliticsAndActions& turn = *session->FindPoliticsAndActions();
    RefPtr<Zov::MilitaryCard> war(new Zov::MilitaryCard(cards.Military("{id: WAR_OVER_LAND, age: 2, type: W}")));
    RefPtr<Zov::MilitaryCard> impact(
        new Zov::MilitaryCard(cards.Military("{id: IMPACT_OF_ARCHITECTURE, age: 3, type: E}")));
    RefPtr<Zov::MilitaryCard> event(new Zov::MilitaryCard(cards.Military("{id: RICH_HARVEST, age: 1, type: E}")));
    RefPtr<Zov::MilitaryCard> territory(new Zov::MilitaryCard(cards.Military("{id: FERTILE_LAND, age: 1, type: N}")));
    for (auto* c : {war.Get(), impact.Get(), event.Get(), territory.Get()}) c->SetLocation(0);

    turn.SetPhase(GameSession::PoliticsAndActions::Politics, false, false);
    ASSERT_TRUE(session->IsPoliticsPhase());
    image.militaryActions = 2;
    session->SetFinalRound(true);
    ActionMenu late;
    late.ShowForCard(war.Get(), &viewer, 0);
    EXPECT_EQ(Vesk::String("desc-hand-war-last-round"), late.GetNote());
    EXPECT_TRUE(late.GetButtons().empty()) << "no war in the last round";
    session->SetFinalRound(false);
    ActionMenu inTime;
    inTime.ShowForCard(war.Get(), &viewer, 0);
    EXPECT_EQ(std::vector<std::string>{"war"}, Words(inTime));

    // Every player's score in seat order, whatever the phase; the boards stay as they were.
    for (int sub : {int(GameSession::PoliticsAndActions::Politics), int(GameSession::PoliticsAndActions::Actions)}) {
        SCOPED_TRACE(sub);
        turn.SetPhase(sub, false, false);
        std::vector<Snapshot> before;
        for (int seat = 0; seat < 3; ++seat) before.emplace_back(*P(seat).GetImage());
        ActionMenu scores;
        scores.ShowForCard(impact.Get(), &viewer, 0);
        const std::string text = scores.GetDescription().CStr();
        const std::string players = " desc-event-scoring desc-event-scoring-player desc-event-scoring-player "
                                    "desc-event-scoring-player";
        EXPECT_EQ(sub == GameSession::PoliticsAndActions::Politics
                      ? "desc-hand-event desc-hand-event-extra-III<br /><br />" + players
                      : "desc-hand-event" + players,
                  text);
        EXPECT_EQ(std::string::npos, text.find("desc-hand-event-extra ")) << "the age III text only";
        for (int seat = 0; seat < 3; ++seat) EXPECT_TRUE(before[size_t(seat)] == Snapshot(*P(seat).GetImage()));
    }

    // A territory in the politics explains its colonisation only.
    turn.SetPhase(GameSession::PoliticsAndActions::Politics, false, false);
    ActionMenu colony;
    colony.ShowForCard(territory.Get(), &viewer, 1);
    EXPECT_EQ(Vesk::String("desc-hand-territory desc-hand-territory-extra"), colony.GetDescription());
    EXPECT_EQ(std::vector<std::string>{"event"}, Words(colony));

    // The next event: unknown, known as the only card of its age, seen by IRMESTA_OF_TULM.
    Zov::DeckModel& current = Table().GetEventBoard().GetCurrentDeck();
    while (current.GetCardCount() > 0) current.TakeTopCard();
    Zov::CardInstanceRef next(new Zov::CardInstance(cards.Military("{id: NEXT_EVENT, age: 1, type: E}")));
    Zov::CardInstanceRef after(new Zov::CardInstance(cards.Military("{id: LATER_EVENT, age: 0, type: E}")));
    current.AddCardOnTop(after.Get());
    current.AddCardOnTop(next.Get());
    ActionMenu unknown;
    unknown.ShowForCard(event.Get(), &viewer, 0);
    EXPECT_EQ(Vesk::String(""), unknown.GetNote());
    viewer.AddPlacedEventCard(next.Get());
    ActionMenu known;
    known.ShowForCard(event.Get(), &viewer, 0);
    EXPECT_EQ(Vesk::String("desc-hand-sure-event"), known.GetNote());
    current.TakeTopCard();
    current.TakeTopCard();
    current.AddCardOnTop(next.Get());
    ActionMenu last;
    last.ShowForCard(event.Get(), &viewer, 0);
    EXPECT_EQ(Vesk::String("desc-hand-sure-event-last"), last.GetNote()) << "the last current event";
    image.leader = cards.Civil("{id: IRMESTA_OF_TULM, age: 1, type: P}");
    ActionMenu irmesta;
    irmesta.ShowForCard(event.Get(), &viewer, 0);
    EXPECT_EQ(Vesk::String("desc-hand-event-irmesta"), irmesta.GetNote());
    image.leader = nullptr;

    // Tactics in play: common ones offer the adoption in the actions, private ones name their owner.
    Player* other = &P(0) == &viewer ? &P(1) : &P(0);
    const Zov::MilitaryCardDefinition* band = cards.Military("{id: FIGHTING_BAND, age: 1, type: T}");
    Zov::CardInstanceRef common(new Zov::CardInstance(band));
    Table().GetTactics(-1).push_back(common);
    Table().SetTacticCard(other->GetSeatIndex(), common.Get());
    RefPtr<Zov::MilitaryCard> face(new Zov::MilitaryCard(band));
    face->SetLocation(2);
    turn.SetPhase(GameSession::PoliticsAndActions::Actions, false, false);
    image.tacticPlayed = false;
    image.tactic = nullptr;
    ActionMenu adopt;
    adopt.ShowForCard(face.Get(), other, 0);
    EXPECT_EQ(Vesk::String("desc-play-tactic-common-others"), adopt.GetDescription());
    ASSERT_EQ(std::vector<std::string>{"tactic_adopt"}, Words(adopt));
    EXPECT_EQ(band, adopt.GetButtons()[0]->militaryCard);
    EXPECT_EQ(-1, adopt.GetButtons()[0]->militaryHandIndex);
    EXPECT_FALSE(adopt.GetButtons()[0]->disabled);
    EXPECT_EQ(Zov::CommandResult::Event, Zov::MakeCommandResult(adopt.GetButtons()[0]->ToCommandEntry(), viewer).kind);
    image.tacticPlayed = true;
    ActionMenu again;
    again.ShowForCard(face.Get(), other, 0);
    EXPECT_TRUE(again.GetButtons().empty());
    EXPECT_EQ(Vesk::String("desc-play-tactic-cannot"), again.GetNote());
    image.tacticPlayed = false;
    Table().SetTacticCard(viewer.GetSeatIndex(), common.Get());
    ActionMenu shared;
    shared.ShowForCard(face.Get(), other, 0);
    EXPECT_EQ(Vesk::String("desc-play-tactic-common-your-and-others"), shared.GetDescription());
    EXPECT_TRUE(shared.GetButtons().empty()) << "already the viewer's tactic";
    Table().GetTactics(-1).clear();
    Table().SetTacticCard(viewer.GetSeatIndex(), nullptr);
    ActionMenu privateOne;
    privateOne.ShowForCard(face.Get(), other, 0);
    EXPECT_EQ(Vesk::String("desc-play-tactic-private-other"), privateOne.GetDescription());
    EXPECT_TRUE(privateOne.GetButtons().empty());
    Table().SetTacticCard(other->GetSeatIndex(), nullptr);
}

// A card that KIDNAPPING brought this turn says that it scores its culture.
TEST_F(MenusInTurnTest, AKidnappedCardInTheHandSaysSo)
{
    Player& viewer = Local();
    PlayerImage& image = *viewer.GetImage();
    session->SetRound(2);
    ASSERT_TRUE(session->IsActionsPhase(false));
    const Zov::CardDefinition* alchemy = cards.Civil("{id: ALCHEMY, age: 1, type: lab, research_cost: 4}");
    RefPtr<Zov::CivilCard> card(new Zov::CivilCard(alchemy));
    card->SetLocation(0);
    image.kidnappedCard = nullptr;
    ActionMenu plain;
    plain.ShowForCard(card.Get(), &viewer, 0);
    EXPECT_EQ(Vesk::String(""), plain.GetNote());
    image.kidnappedCard = alchemy;
    ActionMenu kidnapped;
    kidnapped.ShowForCard(card.Get(), &viewer, 0);
    EXPECT_EQ(Vesk::String("desc-kidnapping-culture"), kidnapped.GetNote());
    EXPECT_EQ(Words(plain), Words(kidnapped)) << "the same buttons";
    image.kidnappedCard = nullptr;
    session->SetRound(1);
}

}  // namespace

namespace {

// In the discard step every card of the deciding player's military hand
// offers its mark (or, marked, the unmark), until as many are marked as must go.
TEST_F(MenusInTurnTest, TheDiscardStepOffersMarksUntilEnoughAreMarked)
{
    Player& viewer = Local();
    Zov::GameSession::PoliticsAndActions& turn = *session->FindPoliticsAndActions();
    RefPtr<Zov::MilitaryCard> bonus(new Zov::MilitaryCard(cards.Military("{id: BONUS_A, age: 0, type: B}")));
    bonus->SetLocation(0);
    const struct {
        const char* name;
        bool discarding;
        int toDiscard;
        bool marked;
        std::vector<std::string> words;
        std::vector<std::string> reasons;
        const char* note;
    } cases[] = {
        {"outside the step", false, 1, false, {}, {}, ""},
        {"a card to mark", true, 1, false, {"mark"}, {}, ""},
        {"enough marked", true, 0, false, {"mark"}, {"abdr-discard-enough"}, ""},
        {"a marked card", true, 1, true, {"unmark"}, {}, "desc-discard-marked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        turn.SetPhase(c.discarding ? Zov::GameSession::PoliticsAndActions::Discard
                                   : Zov::GameSession::PoliticsAndActions::Actions,
                      false, false);
        turn.SetDiscardCount(c.toDiscard);
        bonus->SetHighlighted(c.marked);
        ActionMenu menu;
        menu.ShowForCard(bonus.Get(), &viewer, 2);
        ASSERT_EQ(c.words, Words(menu));
        EXPECT_EQ(std::string(c.note), menu.GetNote().CStr());
        if (c.words.empty()) continue;
        EXPECT_EQ(c.reasons, Reasons(*menu.GetButtons()[0]));
        EXPECT_EQ(2, menu.GetButtons()[0]->militaryHandIndex);
        EXPECT_TRUE(Zov::ApplyDiscardMark(*menu.GetButtons()[0], nullptr)) << "the word is the table's";
    }
    ActionMenu other;
    other.ShowForCard(bonus.Get(), &P(1) == &viewer ? &P(0) : &P(1), 0);
    EXPECT_TRUE(other.GetButtons().empty()) << "no marks on another player's cards";
    RefPtr<ActionButton> take(new ActionButton(false));
    take->command = "take_civil";
    EXPECT_FALSE(Zov::ApplyDiscardMark(*take, nullptr));
    bonus->SetHighlighted(false);
    turn.SetPhase(Zov::GameSession::PoliticsAndActions::Actions, false, false);
}

}  // namespace

// The third seat is the strongest computer opponent.
class MenusWithTopComputerTest : public GameStartTest {
protected:
    void SetUp() override
    {
        LoadTestCards();
        AddSeat("Ann", 1, true);
        AddSeat("Bob", 2);
        config->AddPlayer(Vesk::String("Cid"), false, 0, Vesk::String(""), 3, false, true, false, false, false, 3,
                          nullptr);
        Start();
        ASSERT_TRUE(RunToFirstTurn());
        ActionMenu::SetSession(session.Get());
    }
    void TearDown() override { ActionMenu::SetSession(nullptr); }
};

TEST_F(MenusWithTopComputerTest, GovernmentsWondersAndGolstavInPlayExplainThemselves)
{
    Player& viewer = *session->GetLocalGamePlayer();
    Player& other = P(1);
    Player& computer = P(2);
    const Zov::CardDefinition* despotism = cards.Civil("{id: DESPOTISM, age: 0, type: G, effect: {H: 1, x: 1}}");
    const Zov::CardDefinition* monarchy = cards.Civil("{id: MONARCHY, age: 1, type: G}");
    const Zov::CardDefinition* theocracy = cards.Civil("{id: THEOCRACY, age: 1, type: G, effect: {C: 1}}");
    const Zov::CardDefinition* pyramids = cards.Civil("{id: PYRAMIDS, age: 1, type: W, wonder_cost: [1, 2]}");
    const Zov::CardDefinition* golstav = cards.Civil("{id: GOLSTAV, age: 1, type: P}");
    const struct {
        const char* name;
        const Zov::CardDefinition* card;
        Player* owner;
        bool adorned, medalKept;
        const char* description;
        const char* note;
    } cases[] = {
        {"age A never counts its effects", despotism, &viewer, false, false, "desc-inyourplay-tech-government-A", ""},
        {"a later one without effects", monarchy, &viewer, false, false, "desc-inyourplay-tech-government", ""},
        {"a later one with culture", theocracy, &other, false, false,
         "desc-inotherplay-tech-government desc-inotherplay-tech-government-stats", ""},
        {"the strongest computer's", monarchy, &computer, false, false, "desc-inotherplay-tech-government",
         "desc-inotherplay-tech-government-AIA"},
        {"a wonder SULKIRO adorns", pyramids, &other, true, false,
         "desc-inotherplay-wonder-permanent desc-inotherplay-wonder-sulkiroized", ""},
        {"a plain wonder", pyramids, &viewer, false, false, "desc-inyourplay-wonder-permanent", ""},
        {"GOLSTAV while the table keeps his medal", golstav, &other, false, true, "desc-golstav", ""},
        {"GOLSTAV without it", golstav, &other, false, false, "desc-inotherplay-leader-permanent", ""},
    };
    RefPtr<Zov::CardInstance> medal(new Zov::CardInstance(golstav));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerImage& board = *c.owner->GetImage();
        board.completedWonders = {pyramids};
        board.adornedWonder = c.adorned ? pyramids : nullptr;
        session->GetTable()->KeepGolstav(c.medalKept ? medal.Get() : nullptr);
        RefPtr<Zov::CivilCard> card(new Zov::CivilCard(c.card));
        card->SetLocation(2);
        ActionMenu menu;
        menu.ShowForCard(card.Get(), c.owner, 0);
        EXPECT_EQ(std::string(c.description), menu.GetDescription().CStr());
        EXPECT_EQ(std::string(c.note), menu.GetNote().CStr());
        EXPECT_TRUE(menu.GetButtons().empty());
        board.completedWonders.clear();
        board.adornedWonder = nullptr;
    }
    session->GetTable()->KeepGolstav(nullptr);
}
