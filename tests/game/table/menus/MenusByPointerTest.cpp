// The menus on the table played with the pointer: the discard step's marks
// set and cleared in the military cards' menus and sent with the confirm
// button, and the warning before an event is played, answered with its
// buttons. Every press goes through the gesture router and the scene's
// dispatch as the program's own.
#include <algorithm>
#include <functional>

#include "game/table/dialogs/PauseScene.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/table/input/ControlArea.h"
#include "game/table/dialogs/ConfirmEndTurnDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/menus/ActionChecks.h"
#include "game/table/menus/ActionMenu.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/MyCard.h"
#include "tests/game/table/scene/GameSceneFixture.h"
#include "tests/game/table/menus/MenuButtonFinder.h"

namespace {

using scenetest::GameSceneTest;
using Zov::GameSession;

class MenusByPointerTest : public GameSceneTest {
protected:
    // A game on the board views played on until the person, on turn from
    // round 2, may grow: the person's token banks, and FRUGALITY (a card
    // whose way to grow is asked for) from the database.
    void UntilThePersonMayGrow(Zov::TokenBanks*& banks, const Zov::CardDefinition*& frugality)
    {
        host.boardViews = true;
        StartGame();
        Answers answers;
        Zov::PlayerImage& image = *Person()->GetImage();
        ASSERT_TRUE(RunUntil([&] {
            if (PersonToAct() && session->GetRound() >= 2 && !scene->GetShownDialogView() &&
                image.CanIncreasePopulation(false))
                return true;
            Answer(answers, true);
            return false;
        })) << "the person may grow";
        Frame(0);
        banks = nullptr;
        for (Duv::Component* c = scene->GetHand(Person(), false); c && !banks; c = c->GetParent())
            for (const auto& child : c->GetChildren())
                if ((banks = dynamic_cast<Zov::TokenBanks*>(child.Get()))) break;
        ASSERT_TRUE(banks);
        frugality = nullptr;
        for (const auto& civil : database.GetCivilCards())
            if (civil->GetActionKind() == 8 && !frugality) frugality = civil.Get();
        ASSERT_TRUE(frugality);
    }
    static Zov::ActionButton* FindMenuButton(Duv::Component* root, const char* command)
    {
        return menutest::FindMenuButton(root, command);
    }
    Zov::ActionButton* MenuButton(const char* command) const { return FindMenuButton(scene->GetRoot(), command); }
    Zov::ActionButton* MenuButton(const char* command, int option) const
    {
        return menutest::FindMenuButton(scene->GetRoot(), command, option);
    }
    Zov::ActionMenu* ShownMenu(const char* command) const
    {
        Zov::ActionButton* button = MenuButton(command);
        return button ? Zov::ActionMenu::FindEnclosing(button) : nullptr;
    }
    Duv::Card* MilitaryView(int index) const { return scene->GetHand(Person(), true)->GetCard(index); }
    Zov::MyCard* MilitaryFace(int index) const { return static_cast<Zov::MyCard*>(MilitaryView(index)); }
    size_t EventCount() const { return session->GetSaver().GetEvents().size(); }
    // A tap on a corner of the table closes an open card detail (its closing
    // runs to its end before another card opens it).
    void CloseDetail()
    {
        Frame(0);
        Click(30, 1500);
        Frames(40, 33);
    }
    void OpenMilitaryCard(int index)
    {
        ClickOn(MilitaryView(index));
        Frames(12, 33);
    }
    // The place in the person's civil hand of the first card of that kind, or -1.
    int CivilInHand(const std::function<bool(const Zov::CardDefinition&)>& kind)
    {
        const auto& held = Table().GetHand(0).GetCivilCards();
        for (size_t i = 0; i < held.size(); ++i)
            if (held[i]->GetCivil() && kind(*held[i]->GetCivil())) return int(i);
        return -1;
    }
    // Plays until the person, in a later turn, holds a card of that kind,
    // taking the first of the row he may; its place in his hand, or -1.
    int TakeIntoHandInALaterTurn(const std::function<bool(const Zov::CardDefinition&)>& kind)
    {
        Answers answers;
        const bool held = RunUntil([&] {
            if (PersonToAct() && session->GetRound() >= 2 && !scene->GetShownDialogView()) {
                for (int i = 0; i < Zov::CardRowModel::kSlotCount && CivilInHand(kind) < 0; ++i) {
                    const Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
                    if (card && card->GetCivil() && kind(*card->GetCivil()) &&
                        Person()->GetImage()->CanTakeCardAt(card->GetCivil(), i))
                        Post(new Zov::EventTakeCard(Person(), card->GetCivil(), i));
                }
                if (CivilInHand(kind) >= 0) return true;
            }
            Answer(answers, true);
            return false;
        });
        if (!held) return -1;
        Frames(20, 33);
        return CivilInHand(kind);
    }
};

TEST_F(MenusByPointerTest, TheDiscardStepMarksCardsInTheirMenusAndTheConfirmSendsTheMarkedOnes)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    const auto& held = Table().GetHand(0).GetMilitaryCards();
    ASSERT_TRUE(RunUntil([&] {
        if (PersonToAct() && held.size() >= 2 && !scene->GetShownDialogView()) return true;
        Answer(answers, true);
        return false;
    })) << "military cards drawn at the ends of the person's turns";
    Frames(20, 33);
    const Zov::CardInstanceRef first = held[0], second = held[1];

    // One card must go: the step as the end of a turn over the hand limit starts it.
    GameSession::PoliticsAndActions& turn = *session->FindPoliticsAndActions();
    turn.SetPhase(GameSession::PoliticsAndActions::Discard, false, false);
    turn.SetDiscardCount(1);
    session->RefreshTable();
    Frames(4, 33);
    Zov::InGameControlArea& controls = *scene->GetControlArea();
    ASSERT_TRUE(controls.IsButtonShown(Zov::InGameControlArea::Confirm));
    EXPECT_FALSE(controls.IsButtonEnabled(Zov::InGameControlArea::Confirm)) << "nothing marked yet";

    OpenMilitaryCard(0);
    // The table's controls taken away and given back (as at a change of state).
    game->ReleaseSceneInput();
    session->RefreshTable();
    Frames(2, 33);
    Zov::ActionButton* mark = MenuButton("mark");
    ASSERT_TRUE(mark) << "the card's menu offers the mark";
    EXPECT_FALSE(mark->IsDisabled());
    EXPECT_EQ(nullptr, MenuButton("unmark"));
    const size_t events = EventCount();
    ClickOn(mark);
    Frames(12, 33);
    EXPECT_TRUE(MilitaryFace(0)->IsHighlighted()) << "marked";
    EXPECT_EQ(events, EventCount()) << "a mark is no move";
    EXPECT_TRUE(controls.IsButtonEnabled(Zov::InGameControlArea::Confirm)) << "as many marked as must go";

    // Enough are marked: the next card's mark says so and does nothing.
    OpenMilitaryCard(1);
    Zov::ActionButton* more = MenuButton("mark");
    ASSERT_TRUE(more);
    ASSERT_TRUE(more->IsDisabled());
    EXPECT_EQ(Zov::GameText("abdr-discard-enough"), more->GetDisabledText());
    ClickOn(more);
    Frames(4, 33);
    EXPECT_FALSE(MilitaryFace(1)->IsHighlighted());
    // The menu says why, and stays.
    Zov::ActionMenu* enough = Zov::ActionMenu::FindEnclosing(more);
    ASSERT_TRUE(enough && enough->GetDisabledTextArea()) << "the reason is shown";
    EXPECT_TRUE(enough->GetDisabledTextArea()->IsVisible());
    auto* reason = dynamic_cast<Duv::BMLabel*>(uitest::FindByName(*enough->GetDisabledTextArea(), "disabledTextLabel"));
    ASSERT_TRUE(reason);
    EXPECT_EQ(Zov::GameText("abdr-discard-enough"), reason->GetText());
    EXPECT_EQ(more, MenuButton("mark")) << "the menu is still open";
    CloseDetail();

    // The marked card offers the unmark, and the mark comes back off.
    OpenMilitaryCard(0);
    Zov::ActionButton* unmark = MenuButton("unmark");
    ASSERT_TRUE(unmark);
    ClickOn(unmark);
    Frames(12, 33);
    EXPECT_FALSE(MilitaryFace(0)->IsHighlighted());
    EXPECT_FALSE(controls.IsButtonEnabled(Zov::InGameControlArea::Confirm));

    // The second card goes instead.
    OpenMilitaryCard(1);
    ASSERT_TRUE(MenuButton("mark"));
    ClickOn(MenuButton("mark"));
    Frames(12, 33);
    ASSERT_TRUE(controls.IsButtonEnabled(Zov::InGameControlArea::Confirm));
    ClickOn(controls.GetButton(Zov::InGameControlArea::Confirm));
    Step();
    ASSERT_EQ(events + 1, EventCount()) << "one event";
    auto* discard = dynamic_cast<Zov::EventDiscardMilitaryCards*>(session->GetSaver().GetEvents().back().Get());
    ASSERT_TRUE(discard);
    EXPECT_EQ(std::vector<int32_t>{1}, discard->militaryPositions);
    const auto& left = Table().GetHand(0).GetMilitaryCards();
    EXPECT_TRUE(std::find(left.begin(), left.end(), second) == left.end()) << "the marked card went";
    EXPECT_TRUE(std::find(left.begin(), left.end(), first) != left.end());
    for (int i = 0; i < scene->GetHand(Person(), true)->GetCardCount(); ++i)
        EXPECT_FALSE(MilitaryFace(i)->IsHighlighted()) << "no mark stays behind";
}

// POLITICS_OF_STRENGTH's discard comes in the events of a turn: the same
// marks, and the confirm button shows for the player who must discard.
TEST_F(MenusByPointerTest, TheStrengthDiscardTakesItsMarksAndItsConfirm)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    const auto& held = Table().GetHand(0).GetMilitaryCards();
    ASSERT_TRUE(RunUntil([&] {
        if (PersonToAct() && held.size() >= 2 && !scene->GetShownDialogView()) return true;
        Answer(answers, true);
        return false;
    }));
    Frames(20, 33);
    GameSession::PoliticsAndActions& turn = *session->FindPoliticsAndActions();
    turn.SetPhase(GameSession::PoliticsAndActions::EventsEvaluation, false, false);
    turn.SetSubPhaseStep(1);
    turn.SetDiscardCount(2);
    ASSERT_TRUE(turn.IsInStrengthDiscard());
    session->RefreshTable();
    Frames(4, 33);
    Zov::InGameControlArea& controls = *scene->GetControlArea();
    ASSERT_TRUE(controls.IsButtonShown(Zov::InGameControlArea::Confirm));
    EXPECT_FALSE(controls.IsButtonEnabled(Zov::InGameControlArea::Confirm));
    for (int index : {1, 0}) {
        OpenMilitaryCard(index);
        ASSERT_TRUE(MenuButton("mark"));
        ClickOn(MenuButton("mark"));
        Frames(12, 33);
    }
    EXPECT_TRUE(controls.IsButtonEnabled(Zov::InGameControlArea::Confirm)) << "both cards marked";
    EXPECT_TRUE(MilitaryFace(0)->IsHighlighted() && MilitaryFace(1)->IsHighlighted());
    // Not the person's discard: no confirm.
    turn.SetDecidingPlayer(session->GetPlayerAt(1));
    session->RefreshTable();
    Frames(4, 33);
    EXPECT_FALSE(controls.IsButtonShown(Zov::InGameControlArea::Confirm));
    turn.SetDecidingPlayer(Person());
    // The step ends without a discard (as by an undo): the marks go.
    turn.SetPhase(GameSession::PoliticsAndActions::Actions, false, false);
    session->RefreshTable();
    Frames(4, 33);
    EXPECT_FALSE(MilitaryFace(0)->IsHighlighted() || MilitaryFace(1)->IsHighlighted());
}

// A free worker dropped on a unit while DERVANT_HALSTREN's bonus is unused:
// the waiting build asks first, over the table; its cancel builds nothing,
// going without the bonus builds once.
TEST_F(MenusByPointerTest, ABuildWaitsForTheUnitBonusQuestion)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_TRUE(banks && banks->GetWorkerPool());
    Zov::PlayerImage& image = *Person()->GetImage();
    Zov::CardInstance* unit = nullptr;
    for (const auto& card : Table().GetBoard(0).GetBoardCards())
        if (card->IsCivil() && card->GetCivil()->IsMilitaryUnitTech() && image.CanBuild(card->GetCivil(), false))
            unit = card.Get();
    ASSERT_TRUE(unit) << "a unit the person may build";
    const Zov::CardDefinition* halstren = database.FindCivilCard("DERVANT_HALSTREN");
    ASSERT_TRUE(halstren);
    auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
    // The leader is in play while the worker is dropped; the board is itself again before any move.
    auto dropWorker = [&] {
        const Zov::CardDefinition* leader = image.leader;
        image.leader = halstren;
        image.halstrenOption = 0;
        Frame(0);
        const Duv::Vec2f pool = CentreOf(banks->GetWorkerPool());
        const Duv::Vec2f face = CentreOf(faces.FindFace(unit));
        DragFromTo(pool.x, pool.y, face.x, face.y);
        Step();
        Frames(4, 33);
        image.leader = leader;
    };
    const size_t events = EventCount();
    const int units = unit->GetYellowTokens();
    dropWorker();
    ASSERT_TRUE(MenuButton("halstren-dec", 0)) << "the bonus question over the table";
    ASSERT_TRUE(MenuButton("halstren-dec", -1)) << "the unit can be paid without it";
    EXPECT_EQ(events, EventCount()) << "the build waits";
    ClickOn(MenuButton("cancel"));
    Step();
    Frames(4, 33);
    EXPECT_EQ(nullptr, MenuButton("halstren-dec")) << "closed";
    EXPECT_EQ(events, EventCount()) << "cancelled: nothing built";
    EXPECT_EQ(units, unit->GetYellowTokens());

    dropWorker();
    ASSERT_TRUE(MenuButton("halstren-dec", -1));
    ClickOn(MenuButton("halstren-dec", -1));
    Step();
    Frames(4, 33);
    EXPECT_EQ(nullptr, MenuButton("halstren-dec"));
    ASSERT_EQ(events + 1, EventCount()) << "one build, no bonus event";
    EXPECT_EQ(Zov::kEventBuildStuff, session->GetSaver().GetEvents().back()->typeId);
    EXPECT_EQ(units + 1, unit->GetYellowTokens()) << "built";
}

// A free worker dropped on a lab while PRETOLIN leads: the ways to build it
// are asked over the table first; its cancel builds nothing, the plain way
// builds once.
TEST_F(MenusByPointerTest, AWorkerDroppedOnALabAsksHowToBuildFirst)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    Zov::PlayerImage& image = *Person()->GetImage();
    Zov::CardInstance* lab = nullptr;
    auto findLab = [&] {
        lab = nullptr;
        for (const auto& card : Table().GetBoard(0).GetBoardCards())
            if (card->IsCivil() && (card->GetCivil()->IsLab() || card->GetCivil()->IsLibrary()) &&
                image.CanBuild(card->GetCivil(), false))
                lab = card.Get();
        return lab != nullptr;
    };
    // Turns go by (a card taken each) until the resources pay for a lab.
    ASSERT_TRUE(RunUntil([&] {
        if (PersonToAct() && session->GetRound() >= 2 && !scene->GetShownDialogView() && findLab()) return true;
        Answer(answers, true);
        return false;
    })) << "a lab the person may build";
    Frame(0);
    Zov::TokenBanks* banks = nullptr;
    for (Duv::Component* c = scene->GetHand(Person(), false); c && !banks; c = c->GetParent())
        for (const auto& child : c->GetChildren())
            if ((banks = dynamic_cast<Zov::TokenBanks*>(child.Get()))) break;
    ASSERT_TRUE(banks && banks->GetWorkerPool());
    const Zov::CardDefinition* pretolin = database.FindCivilCard("PRETOLIN");
    ASSERT_TRUE(pretolin);
    auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
    // The leader is in play while the worker is dropped; the board is itself again before any move.
    auto dropWorker = [&] {
        const Zov::CardDefinition* leader = image.leader;
        image.leader = pretolin;
        Frame(0);
        const Duv::Vec2f pool = CentreOf(banks->GetWorkerPool());
        const Duv::Vec2f face = CentreOf(faces.FindFace(lab));
        DragFromTo(pool.x, pool.y, face.x, face.y);
        Step();
        Frames(4, 33);
        image.leader = leader;
    };
    const size_t events = EventCount();
    const int buildings = lab->GetYellowTokens();
    dropWorker();
    ASSERT_TRUE(MenuButton("build_pretolin")) << "the leader's way";
    ASSERT_TRUE(MenuButton("build")) << "the plain way";
    EXPECT_EQ(events, EventCount()) << "the build waits for the answer";
    ClickOn(MenuButton("cancel"));
    Step();
    Frames(4, 33);
    EXPECT_EQ(nullptr, MenuButton("build"));
    EXPECT_EQ(events, EventCount()) << "cancelled: nothing built";

    dropWorker();
    ASSERT_TRUE(MenuButton("build"));
    ClickOn(MenuButton("build"));
    Step();
    Frames(4, 33);
    EXPECT_EQ(nullptr, MenuButton("build")) << "closed";
    ASSERT_EQ(events + 1, EventCount()) << "one build";
    EXPECT_EQ(Zov::kEventBuildStuff, session->GetSaver().GetEvents().back()->typeId);
    EXPECT_EQ(buildings + 1, lab->GetYellowTokens()) << "built";
}

// A yellow token dropped on the worker pool with FRUGALITY in the hand: the
// ways to grow are asked over the table first; the plain one grows once.
TEST_F(MenusByPointerTest, AYellowTokenWithFrugalityInTheHandAsksHowToGrowFirst)
{
    Zov::TokenBanks* banks = nullptr;
    const Zov::CardDefinition* frugality = nullptr;
    ASSERT_NO_FATAL_FAILURE(UntilThePersonMayGrow(banks, frugality));
    Zov::PlayerImage& image = *Person()->GetImage();
    ASSERT_TRUE(banks->GetYellowBank() && banks->GetWorkerPool());
    // The card is in the hand while the token is dropped; the board is itself again before any move.
    auto dropToken = [&] {
        image.civilHand.emplace_back(new Zov::CivilHandEntry(frugality, false));
        Frame(0);
        const Duv::Vec2f bank = CentreOf(banks->GetYellowBank());
        const Duv::Vec2f pool = CentreOf(banks->GetWorkerPool());
        DragFromTo(bank.x, bank.y, pool.x, pool.y);
        Step();
        Frames(4, 33);
        image.civilHand.pop_back();
    };
    const size_t events = EventCount();
    const int workers = banks->GetWorkerCount();
    dropToken();
    ASSERT_TRUE(MenuButton("cancel")) << "the question over the table";
    Zov::ActionMenu* menu = ShownMenu("cancel");
    ASSERT_EQ(3u, menu->GetButtons().size()) << "with the card, without it, cancel";
    EXPECT_EQ(Vesk::String("population"), menu->GetButtons()[0]->command);
    EXPECT_GE(menu->GetButtons()[0]->civilHandIndex, 0) << "the card's way first";
    EXPECT_EQ(events, EventCount());
    ClickOn(MenuButton("cancel"));
    Step();
    Frames(4, 33);
    EXPECT_EQ(nullptr, MenuButton("cancel"));
    EXPECT_EQ(events, EventCount()) << "cancelled: nobody grows";

    dropToken();
    ASSERT_TRUE(MenuButton("cancel"));
    Zov::ActionButton* plain = ShownMenu("cancel")->GetButtons()[1].Get();
    ASSERT_EQ(-1, plain->civilHandIndex);
    ClickOn(plain);
    Step();
    Frames(4, 33);
    ASSERT_EQ(events + 1, EventCount()) << "one growth";
    EXPECT_EQ(Zov::kEventIncreasePopulation, session->GetSaver().GetEvents().back()->typeId);
    EXPECT_EQ(workers + 1, banks->GetWorkerCount());
}

// The question how to grow is answered before anything else on the table:
// a click on "End turn" meanwhile reaches the question, not the turn; and
// once the turn has ended all the same (its key), the question goes with it.
TEST_F(MenusByPointerTest, TheQuestionHowToGrowHoldsTheTableAndLeavesWithTheTurn)
{
    Zov::TokenBanks* banks = nullptr;
    const Zov::CardDefinition* frugality = nullptr;
    ASSERT_NO_FATAL_FAILURE(UntilThePersonMayGrow(banks, frugality));
    Zov::PlayerImage& image = *Person()->GetImage();
    ASSERT_TRUE(banks->GetRaisePopulationButton());
    image.civilHand.emplace_back(new Zov::CivilHandEntry(frugality, false));
    Frame(0);
    ClickOn(banks->GetRaisePopulationButton());
    Step();
    Frames(4, 33);
    // The board is itself again before any move; the question stays open.
    image.civilHand.pop_back();
    ASSERT_TRUE(MenuButton("cancel")) << "the question over the table";

    const size_t events = EventCount();
    Zov::InGameControlArea* controls = scene->GetControlArea();
    ASSERT_TRUE(controls->IsButtonShown(Zov::InGameControlArea::EndTurn));
    ClickOn(controls->GetButton(Zov::InGameControlArea::EndTurn));
    Step();
    Frames(4, 33);
    EXPECT_EQ(events, EventCount()) << "the turn went on under the question";
    EXPECT_FALSE(scene->GetDialogs().GetEndTurnDialog() && scene->GetDialogs().GetEndTurnDialog()->IsVisible());
    EXPECT_TRUE(MenuButton("cancel")) << "the question is still asked";

    Post(new Zov::EventEndTurn(Person()));
    ASSERT_TRUE(RunUntil([&] { return !PersonToAct(); })) << "the turn ends";
    Frames(4, 33);
    EXPECT_EQ(nullptr, MenuButton("cancel")) << "the question stayed after the turn";
}

// A technology played out of the hand while PENDRIK_WOLTRIM leads: the ways
// to develop it are asked over the table first; its cancel develops nothing.
TEST_F(MenusByPointerTest, DevelopingWithTheLeaderAsksHowFirst)
{
    host.boardViews = true;
    StartGame();
    const auto technology = [](const Zov::CardDefinition& card) { return card.IsTechnology(); };
    ASSERT_GE(TakeIntoHandInALaterTurn(technology), 0) << "a technology in the person's hand in a later turn";
    Zov::PlayerImage& image = *Person()->GetImage();
    const Zov::CardDefinition* woltrim = database.FindCivilCard("PENDRIK_WOLTRIM");
    ASSERT_TRUE(woltrim);
    const int index = CivilInHand(technology);
    const size_t events = EventCount();
    // The leader and the science are there while the card is played; the board is itself again at once.
    const Zov::CardDefinition* leader = image.leader;
    const int science = image.science, resources = image.resources;
    image.leader = woltrim;
    image.science = 30;
    image.resources = std::max(resources, 1);
    Frame(0);
    const Duv::Vec2f p = CentreOf(scene->GetHand(Person(), false)->GetCard(index));
    DoubleClick(p.x, p.y);
    Frames(12, 33);
    image.leader = leader;
    image.science = science;
    image.resources = resources;
    ASSERT_TRUE(MenuButton("develop")) << "the plain way";
    ASSERT_TRUE(MenuButton("develop-woltrim")) << "the leader's way";
    EXPECT_EQ(events, EventCount()) << "nothing developed before the answer";
    ClickOn(MenuButton("cancel"));
    Step();
    Frames(4, 33);
    EXPECT_EQ(nullptr, MenuButton("develop")) << "closed";
    EXPECT_EQ(events, EventCount()) << "cancelled: nothing developed";
}

// A leader played out of the hand while SULKIRO leads with a completed
// wonder: the ways to replace him are asked over the table first.
TEST_F(MenusByPointerTest, ALeaderReplacingSulkiroAsksFirst)
{
    host.boardViews = true;
    StartGame();
    const auto leaderCard = [](const Zov::CardDefinition& card) { return card.IsLeader(); };
    ASSERT_GE(TakeIntoHandInALaterTurn(leaderCard), 0) << "a leader in the person's hand in a later turn";
    Zov::PlayerImage& image = *Person()->GetImage();
    const Zov::CardDefinition* sulkiro = database.FindCivilCard("SULKIRO");
    const Zov::CardDefinition* wonder = nullptr;
    for (const auto& civil : database.GetCivilCards())
        if (civil->IsWonder() && !wonder) wonder = civil.Get();
    ASSERT_TRUE(sulkiro && wonder);
    const int index = CivilInHand(leaderCard);
    const size_t events = EventCount();
    // SULKIRO and the wonder are in play while the card is played; the board is itself again at once.
    const Zov::CardDefinition* leader = image.leader;
    image.leader = sulkiro;
    image.completedWonders.push_back(wonder);
    Frame(0);
    const Duv::Vec2f p = CentreOf(scene->GetHand(Person(), false)->GetCard(index));
    DoubleClick(p.x, p.y);
    Frames(12, 33);
    image.leader = leader;
    image.completedWonders.pop_back();
    ASSERT_TRUE(MenuButton("play_leader")) << "the question over the table";
    Zov::ActionMenu* menu = ShownMenu("play_leader");
    ASSERT_EQ(3u, menu->GetButtons().size()) << "without a wonder, with it, cancel";
    EXPECT_EQ(nullptr, menu->GetButtons()[0]->secondCard);
    EXPECT_EQ(wonder, menu->GetButtons()[1]->secondCard);
    EXPECT_EQ(events, EventCount()) << "nothing played before the answer";
    ClickOn(MenuButton("cancel"));
    Step();
    Frames(4, 33);
    EXPECT_EQ(nullptr, MenuButton("play_leader")) << "closed";
    EXPECT_EQ(events, EventCount()) << "cancelled: nothing played";
}

// A blue token dropped on the wonder in progress with ENGINEERING_GENIUS in
// the hand: the ways to build the stage are asked over the table first; the
// plain one builds one stage.
TEST_F(MenusByPointerTest, AStageWithEngineeringGeniusInTheHandAsksHowFirst)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Post(new Zov::EventEndTurn(Person()));
    ASSERT_TRUE(RunUntilPersonActs(answers));
    bool taken = false;
    for (int i = 0; i < Zov::CardRowModel::kSlotCount && !taken; ++i) {
        const Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
        if (!card || !card->IsCivil() || !card->GetCivil()->IsWonder()) continue;
        if (!Person()->GetImage()->CanTakeCardAt(card->GetCivil(), i)) continue;
        Post(new Zov::EventTakeCard(Person(), card->GetCivil(), i));
        taken = true;
    }
    ASSERT_TRUE(taken) << "a wonder the person may take";
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Zov::CardInstance* wonder = Table().GetBoard(0).GetWonderInProgress();
    ASSERT_TRUE(wonder);
    Zov::PlayerImage& image = *Person()->GetImage();
    ASSERT_TRUE(image.CanBuildWonderStages(1, false));
    Frame(0);
    Zov::TokenBanks* banks = nullptr;
    for (Duv::Component* c = scene->GetHand(Person(), false); c && !banks; c = c->GetParent())
        for (const auto& child : c->GetChildren())
            if ((banks = dynamic_cast<Zov::TokenBanks*>(child.Get()))) break;
    ASSERT_TRUE(banks && banks->GetBlueBank());
    const Zov::CardDefinition* genius = nullptr;
    for (const auto& civil : database.GetCivilCards())
        if (civil->GetActionKind() == 2 && civil->GetAge() == 0 && !genius) genius = civil.Get();
    ASSERT_TRUE(genius);
    auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
    // The card is in the hand while the token is dropped; the board is itself again before any move.
    auto dropToken = [&] {
        image.civilHand.emplace_back(new Zov::CivilHandEntry(genius, false));
        Frame(0);
        const Duv::Vec2f from = CentreOf(banks->GetBlueBank());
        const Duv::Vec2f to = CentreOf(faces.FindFace(wonder));
        DragFromTo(from.x, from.y, to.x, to.y);
        Step();
        Frames(4, 33);
        image.civilHand.pop_back();
    };
    const size_t events = EventCount();
    const int onWonder = wonder->GetBlueTokens();
    dropToken();
    ASSERT_TRUE(MenuButton("cancel")) << "the question over the table";
    Zov::ActionMenu* menu = ShownMenu("cancel");
    ASSERT_GE(menu->GetButtons().size(), 3u) << "with the card, without it, cancel";
    EXPECT_EQ(Vesk::String("wonder"), menu->GetButtons()[0]->command);
    EXPECT_GE(menu->GetButtons()[0]->civilHandIndex, 0) << "the card's way first";
    EXPECT_EQ(events, EventCount());
    ClickOn(MenuButton("cancel"));
    Step();
    Frames(4, 33);
    EXPECT_EQ(nullptr, MenuButton("cancel"));
    EXPECT_EQ(events, EventCount()) << "cancelled: nothing built";

    dropToken();
    ASSERT_TRUE(MenuButton("cancel"));
    Zov::ActionButton* plain = ShownMenu("cancel")->GetButtons()[1].Get();
    ASSERT_EQ(Vesk::String("wonder"), plain->command);
    ASSERT_EQ(-1, plain->civilHandIndex);
    ClickOn(plain);
    Step();
    Frames(4, 33);
    ASSERT_EQ(events + 1, EventCount()) << "one stage";
    EXPECT_EQ(Zov::kEventBuildWonder, session->GetSaver().GetEvents().back()->typeId);
    EXPECT_LT(onWonder, wonder->GetBlueTokens());
}

// The person plays an event in the politics while his leader shows him the
// next event: a menu over the table asks first; its cancel plays nothing,
// its confirmation plays the card.
TEST_F(MenusByPointerTest, AnEventPlayedWhileTheNextOneIsKnownAsksFirst)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    auto eventInHand = [&]() -> int {
        const auto& held = Table().GetHand(0).GetMilitaryCards();
        for (size_t i = 0; i < held.size(); ++i)
            if (held[i]->GetMilitary() && (held[i]->GetMilitary()->IsEvent() || held[i]->GetMilitary()->IsTerritory()))
                return int(i);
        return -1;
    };
    ASSERT_TRUE(RunUntil([&] {
        if (PersonInPolitics() && eventInHand() >= 0 && !scene->GetShownDialogView()) return true;
        Answer(answers, true);
        return false;
    })) << "the person holds an event in his politics";
    ASSERT_TRUE(Table().GetEventBoard().GetTopEvent()) << "an event to come";
    Zov::PlayerImage& image = *Person()->GetImage();
    const Zov::CardDefinition* irmesta = database.FindCivilCard("IRMESTA_OF_TULM");
    ASSERT_TRUE(irmesta);
    Frames(20, 33);

    const int index = eventInHand();
    const Zov::CardInstanceRef card = Table().GetHand(0).GetMilitaryCards()[size_t(index)];
    const size_t events = EventCount();
    const int culture = image.culture, actions = image.militaryActions;
    // The leader looks at the events while the card is played; the board
    // is itself again before any move.
    auto doubleClickCard = [&] {
        const Zov::CardDefinition* leader = image.leader;
        image.leader = irmesta;
        Frame(0);
        const Duv::Vec2f p = CentreOf(MilitaryView(index));
        DoubleClick(p.x, p.y);
        Frames(12, 33);
        image.leader = leader;
    };
    doubleClickCard();
    ASSERT_TRUE(MenuButton("event")) << "the warning's confirmation";
    ASSERT_TRUE(MenuButton("cancel"));
    Zov::ActionMenu* menu = ShownMenu("event");
    EXPECT_EQ(Zov::GameText("desc-decision-irmesta", irmesta->GetColoredName(),
                            Table().GetEventBoard().GetTopEvent()->GetMilitary()->GetColoredName()),
              menu->GetDescription());
    EXPECT_EQ(events, EventCount()) << "nothing played before the answer";
    EXPECT_EQ(culture, image.culture);
    EXPECT_EQ(actions, image.militaryActions);

    // Back closes it like its cancel, before anything else.
    scene->OnBackPressed();
    Frames(4, 33);
    EXPECT_EQ(nullptr, MenuButton("event")) << "Back closed the menu";
    EXPECT_FALSE(scene->GetPauseScene()->IsMenuOpen()) << "and opened no pause menu";
    doubleClickCard();
    ASSERT_TRUE(MenuButton("cancel"));
    // The table's controls are taken away and given back (as at a change of
    // state): the menu's buttons are live again.
    game->ReleaseSceneInput();
    session->RefreshTable();
    Frames(2, 33);

    ClickOn(MenuButton("cancel"));
    Frames(12, 33);
    EXPECT_EQ(nullptr, MenuButton("event")) << "the menu closed";
    EXPECT_EQ(events, EventCount()) << "cancelled: nothing played";
    EXPECT_EQ(card, Table().GetHand(0).GetMilitaryCards()[size_t(index)]) << "the card is still in the hand";

    doubleClickCard();
    ASSERT_TRUE(MenuButton("event"));
    ClickOn(MenuButton("event"));
    Step();
    ASSERT_EQ(events + 1, EventCount()) << "exactly one event";
    EXPECT_EQ(Zov::kEventPlayEvent, session->GetSaver().GetEvents().back()->typeId);
    EXPECT_EQ(nullptr, MenuButton("cancel")) << "the menu closed";
    const auto& left = Table().GetHand(0).GetMilitaryCards();
    EXPECT_TRUE(RunUntil([&] { return std::find(left.begin(), left.end(), card) == left.end(); }, 300))
        << "the card was played";
}

}  // namespace

namespace {

// A technology developed and an action card played from their menus in the
// hand: each choice posts exactly its one event, and the card leaves the hand.
TEST_F(MenusByPointerTest, ATechnologyIsDevelopedAndAnActionCardPlayedFromTheirMenusEachWithItsOneEvent)
{
    host.boardViews = true;
    StartGame();
    const auto plainAction = [](const Zov::CardDefinition& card) {
        for (int kind : {Zov::ActionRevolutionaryIdea, Zov::ActionPatriotism, Zov::ActionReserves, Zov::ActionStockPile,
                         Zov::ActionCulturalHeritage, Zov::ActionMilitaryBuildUp, Zov::ActionEndowmentForTheArts})
            if (card.IsActionKind(kind)) return true;
        return false;
    };
    const auto technology = [](const Zov::CardDefinition& card) { return card.IsTechnology(); };
    struct Case {
        const char* what;
        std::function<bool(const Zov::CardDefinition&)> kind;
        const char* command;
        uint32_t event;
    };
    const Case cases[] = {{"an action card", plainAction, "play_action", Zov::kEventPlayActionCard},
                          {"a technology", technology, "develop", Zov::kEventPlayTechnology}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int index = TakeIntoHandInALaterTurn(c.kind);
        ASSERT_GE(index, 0) << "the seeded game brings it into the person's hand";
        // An action card is played from the next turn on: the turn that took it marks it.
        const Zov::CardDefinition* taken = Table().GetHand(0).GetCivilCards()[size_t(index)]->GetCivil();
        if (Person()->GetImage()->civilHand[size_t(index)]->takenThisTurn && taken && taken->IsActionCard()) {
            Post(new Zov::EventEndTurn(Person()));
            Answers answers;
            ASSERT_TRUE(RunUntilPersonActs(answers, true));
            index = CivilInHand(c.kind);
            ASSERT_GE(index, 0);
        }
        const Zov::CardInstance* card = Table().GetHand(0).GetCivilCards()[size_t(index)].Get();
        // Enough science for any technology of the age: the menu offers it enabled.
        Zov::PlayerImage& image = *Person()->GetImage();
        image.science = std::max(image.science, 30);
        const size_t events = EventCount();
        ClickOn(scene->GetHand(Person(), false)->GetCard(index));
        Frames(12, 33);
        Zov::ActionButton* choice = MenuButton(c.command);
        ASSERT_TRUE(choice) << "the card's menu offers " << c.command;
        ASSERT_FALSE(choice->IsDisabled());
        EXPECT_EQ(events, EventCount()) << "opening the menu posts nothing";
        ClickOn(choice);
        Step();
        Frames(12, 33);
        ASSERT_EQ(events + 1, EventCount()) << "exactly one event";
        EXPECT_EQ(c.event, session->GetSaver().GetEvents().back()->typeId);
        const auto& held = Table().GetHand(0).GetCivilCards();
        EXPECT_EQ(held.end(), std::find_if(held.begin(), held.end(), [&](const auto& h) { return h.Get() == card; }))
            << "the card left the hand";
        CloseDetail();
    }
}

}  // namespace
