// The person's input on the table through the gesture router: military
// cards marked for discarding and the confirmation that sends them.
#include <algorithm>

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/core/UIEvent.h"
#include "platform/s3eFile.h"

#include "framework/ui/core/Label.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/table/input/ActionHints.h"
#include "game/table/input/ControlArea.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/hands/HandManager.h"
#include "game/table/widgets/ZoomArea.h"
#include "game/tablemodel/HandModel.h"
#include "game/table/scene/TableButtons.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

using scenetest::GameSceneTest;

class TableInputTest : public GameSceneTest {
protected:
    std::vector<Zov::CardInstance*> MilitaryHand() const
    {
        std::vector<Zov::CardInstance*> cards;
        for (const auto& card : Table().GetHand(0).GetMilitaryCards()) cards.push_back(card.Get());
        return cards;
    }
    int CountDiscards() const
    {
        int count = 0;
        for (const auto& event : session->GetSaver().GetEvents())
            count += dynamic_cast<const Zov::EventDiscardMilitaryCards*>(event.Get()) != nullptr;
        return count;
    }
    // The person marks his military cards for discarding and confirms, by clicks.
    void MarkAndDiscard()
    {
        StartGame(3, 11);
        Answers answers;
        ASSERT_TRUE(PlayUntilThePersonDiscards(answers));
        Frames(10, 33);
        Zov::GameSession::PoliticsAndActions* state = session->FindPoliticsAndActions();
        const int count = state->GetDiscardCount();
        std::vector<Zov::CardInstance*> hand = MilitaryHand();
        ASSERT_GE(count, 1);
        ASSERT_GT(int(hand.size()), count);
        EXPECT_EQ("hint-discard|" + std::to_string(count), std::string(scene->GetTitleLabel()->GetText().CStr()));
        Zov::InGameControlArea* controls = scene->GetControlArea();
        Zov::Button* confirm = controls->GetButton(Zov::InGameControlArea::Confirm);
        ASSERT_TRUE(controls->IsButtonShown(Zov::InGameControlArea::Confirm));
        EXPECT_FALSE(controls->IsButtonEnabled(Zov::InGameControlArea::Confirm)) << "nothing marked yet";
        // Shown tinted, taking no taps, alone in the round buttons' place.
        EXPECT_EQ(96, confirm->GetColor().g);
        EXPECT_FALSE(confirm->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0));
        EXPECT_FALSE(controls->IsButtonShown(Zov::InGameControlArea::EndTurn));
        ClickOn(confirm);
        Step();
        EXPECT_EQ(0, CountDiscards()) << "a confirmation before the marks sends nothing";

        // Every card carries its mark; a second click takes a mark off again.
        for (Zov::CardInstance* card : hand) ASSERT_NE(nullptr, scene->GetDiscardMark(card));
        ClickOn(scene->GetDiscardMark(hand.back()));
        Step();
        EXPECT_TRUE(scene->IsMarkedForDiscard(hand.back()));
        ClickOn(scene->GetDiscardMark(hand.back()));
        Step();
        EXPECT_FALSE(scene->IsMarkedForDiscard(hand.back()));

        // The last cards marked: the confirmation is offered and no further card takes a mark.
        std::vector<Zov::CardInstance*> marked(hand.end() - count, hand.end());
        for (Zov::CardInstance* card : marked) {
            ClickOn(scene->GetDiscardMark(card));
            Step();
        }
        for (Zov::CardInstance* card : marked)
            if (auto* face = dynamic_cast<Zov::MyCard*>(scene->GetCardViews().FindCardView(card))) {
                EXPECT_TRUE(face->IsHighlighted()) << "a marked face is highlighted";
            }
        EXPECT_TRUE(scene->IsDiscardComplete());
        EXPECT_TRUE(controls->IsButtonEnabled(Zov::InGameControlArea::Confirm));
        EXPECT_EQ(255, confirm->GetColor().g) << "drawn enabled";
        EXPECT_TRUE(confirm->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0));
        Duv::Area* spare = scene->GetDiscardMark(hand.front());
        EXPECT_FALSE(spare->IsVisible() || spare->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0)) << "enough marked";

        ClickOn(confirm);
        Step();
        ASSERT_EQ(1, CountDiscards());
        std::vector<Zov::CardInstance*> kept = MilitaryHand();
        for (Zov::CardInstance* card : marked)
            EXPECT_EQ(kept.end(), std::find(kept.begin(), kept.end(), card)) << "the marked cards went";
        for (auto it = hand.begin(); it != hand.end() - count; ++it)
            EXPECT_NE(kept.end(), std::find(kept.begin(), kept.end(), *it)) << "the unmarked cards stay";
        EXPECT_EQ(nullptr, scene->GetDiscardMark(hand.front())) << "the marks leave with the discard";
    }
    // Turns without military moves until the person's military hand is over
    // its limit at the end of a turn.
    bool PlayUntilThePersonDiscards(Answers& answers)
    {
        for (int turn = 0; turn < 12; ++turn) {
            if (!RunUntilPersonActs(answers, true)) return false;
            Post(new Zov::EventEndTurn(Person()));
            Zov::GameSession::PoliticsAndActions* state = session->FindPoliticsAndActions();
            if (state && state->GetSubPhase() == Zov::GameSession::PoliticsAndActions::Discard) return true;
        }
        return false;
    }
};

TEST_F(TableInputTest, MilitaryCardsAreMarkedForDiscardingByTheirMarksAndTheConfirmationSendsExactlyThose)
{
    MarkAndDiscard();
}

TEST_F(TableInputTest, TheCardFacesOfTheMilitaryHandCarryTheSameMarks)
{
    host.boardViews = true;
    MarkAndDiscard();
}

}  // namespace

namespace {

TEST_F(TableInputTest, TheHintBarSaysWhatThePersonCanDoAndEndTurnPulsesWhenNothingIsLeft)
{
    // Without string tables a hint reads as its key and arguments.
    auto hint = [&] { return std::string(scene->GetTitleLabel()->GetText().CStr()); };
    StartGame(3, 11);
    Zov::Button* endTurn = scene->GetControlArea()->GetButton(Zov::InGameControlArea::EndTurn);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Step();
    // The first player of the first round has one civil action.
    EXPECT_EQ("hint-first-round|1", hint());
    EXPECT_FALSE(endTurn->HasEffect("pulsing"));
    for (int i = 0; i < Zov::CardRowModel::kSlotCount; ++i) {
        const Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
        if (!card || !Person()->GetImage()->CanTakeCardAt(card->GetCivil(), i)) continue;
        Post(new Zov::EventTakeCard(Person(), card->GetCivil(), i));
        break;
    }
    EXPECT_EQ("hint-first-round-0", hint());
    EXPECT_TRUE(endTurn->HasEffect("pulsing")) << "nothing is left to do";

    Post(new Zov::EventEndTurn(Person()));

    // The second round: politics (when it is offered) without a card to play, then the actions of despotism.
    ASSERT_TRUE(RunUntil([&] {
        Answer(answers, false);
        if (scene->GetShownDialogView()) return false;
        if (PersonInPolitics()) {
            Step();
            EXPECT_EQ("hint-round-politics-0", hint());
            Post(new Zov::EventPassPolitic(Person()));
        }
        return PersonToAct();
    }));
    Step();
    EXPECT_EQ("hint-round-actions|4|2", hint());
    EXPECT_FALSE(endTurn->HasEffect("pulsing"));
}

TEST_F(TableInputTest, ATacticCardDraggedOffTheMilitaryHandIsPlayedAndDroppedBackStays)
{
    host.boardViews = true;
    StartGame(3, 11);
    Answers answers;
    // Turns that only take a card, until a tactic the person may play lies in his military hand.
    Zov::CardInstance* tactic = nullptr;
    for (int turn = 0; turn < 16 && !tactic; ++turn) {
        ASSERT_TRUE(RunUntil([&] {
            if (PersonToAct() && !scene->GetShownDialogView()) return true;
            Answer(answers, false);
            if (PersonInPolitics()) Post(new Zov::EventPassPolitic(Person()));
            return false;
        }));
        for (Zov::CardInstance* card : MilitaryHand()) {
            const Zov::MilitaryCardDefinition* definition = card->GetMilitary();
            if (definition && definition->IsTactic() && !Person()->GetImage()->tacticPlayed &&
                Person()->GetImage()->GetMilitaryActions() >= 1)
                tactic = card;
        }
        if (!tactic) PlayPersonsTurn();
    }
    ASSERT_NE(nullptr, tactic) << "the seeded game deals the person a tactic";
    Frames(20, 33);
    Duv::Card* view = scene->GetCardViews().FindCardView(tactic);
    ASSERT_NE(nullptr, view);
    Duv::PlayerHand* hand = scene->GetHand(Person(), true);
    ASSERT_EQ(hand, view->GetParent());
    const size_t events = session->GetSaver().GetEvents().size();
    auto tactics = [&] {
        int count = 0;
        for (const auto& event : session->GetSaver().GetEvents())
            count += dynamic_cast<const Zov::EventPlayTactic*>(event.Get()) != nullptr;
        return count;
    };

    // The fan covers the right of every card but the last: the drags start on its left edge.
    auto grip = [&] { return view->DisplayedLocalToWorld(15, view->GetHeight() / 2); };
    // Dropped back on the hand: nothing is played.
    Duv::Vec2f p = grip();
    DragFromTo(p.x, p.y, p.x + 100, p.y - 20);
    Step();
    EXPECT_EQ(events, session->GetSaver().GetEvents().size());
    EXPECT_EQ(hand, view->GetParent());

    // Dragged up onto the table: the tactic is played, once.
    Frames(20, 33);
    p = grip();
    DragFromTo(p.x, p.y, 1000, 600);
    Step();
    EXPECT_EQ(1, tactics());
    EXPECT_TRUE(Person()->GetImage()->tacticPlayed);
    const std::vector<Zov::CardInstance*> kept = MilitaryHand();
    EXPECT_EQ(kept.end(), std::find(kept.begin(), kept.end(), tactic)) << "the tactic left the hand";

    // The units' page of the zoom shows the person's current tactic, in its frame.
    Frames(20, 33);
    Zov::CardInstance* current = Table().GetTacticCard(0);
    ASSERT_NE(nullptr, current);
    scene->OpenZoom(Person(), Zov::kZoomUnits);
    Zov::ZoomArea* zoom = scene->GetViewZoom();
    ASSERT_TRUE(zoom && zoom->IsOpen());
    bool shown = false;
    for (const Zov::ZoomCard& card : zoom->GetCards())
        shown = shown || (card.tactic && card.ownCurrentTactic &&
                          card.view.Get() == scene->GetCardViews().FindCardView(current));
    EXPECT_TRUE(shown) << "the current tactic on the units' page";
    scene->CloseZoomArea();
    EXPECT_EQ(nullptr, scene->GetCardViews().FindCardView(current)->GetParent()) << "lent to the page only";
}

TEST_F(TableInputTest, ADraggedWorkerFadesTheFacesThatCannotTakeItAndBadgesTheOthersUntilItsDrop)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_TRUE(banks);
    auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
    Zov::PlayerImage& board = *Person()->GetImage();
    // Pressed and moved, not yet dropped.
    auto hold = [&](Duv::Vec2f from) {
        game->ApplyScreenTransform();
        router.HandleButton(0, true, int32_t(from.x), int32_t(from.y));
        for (int i = 1; i <= 8; ++i) {
            s_now += 30;
            router.HandleMotion(int32_t(from.x + (1000 - from.x) * float(i) / 8), int32_t(from.y + (60 - from.y) * float(i) / 8));
            Frame(0);
        }
    };
    auto drop = [&] {
        s_now += 30;
        router.HandleButton(0, false, 1000, 60);
        s_now += 600;
        Step();
    };
    auto faded = [&](const Zov::CardInstance* card) { return faces.FindFace(card)->HasEffect("fade"); };

    // Whether the pointer resting on a card's picture lights it (it is in the hotkeys' list).
    Zov::PlayerArea* area = scene->GetViewParts(Person())->GetBoard();
    auto answersPointer = [&](const Zov::CardInstance* card) {
        Zov::MapObject* object = area->FindMapObjectFor(card->GetCivil());
        Duv::Component* picture = object ? object->GetPicture() : nullptr;
        if (!picture) return false;
        Vesk::MouseoverGestureEvent hover;
        hover.SetType(Vesk::kMouseoverStartGestureEvent);
        Duv::GetHotkeyManager()->OnHoverGesture(scene.Get(), &hover, picture);
        const bool lit = picture->HasEffect("highlight");
        hover.SetType(Vesk::kMouseoverEndGestureEvent);
        Duv::GetHotkeyManager()->OnHoverGesture(scene.Get(), &hover, picture);
        return lit;
    };
    std::vector<const Zov::CardInstance*> leftOut;
    hold(CentreOf(banks->GetWorkerPool()));
    size_t technologies = 0;
    for (const auto& card : Table().GetBoard(0).GetBoardCards()) {
        if (!card->IsCivil()) continue;
        const bool buildable = card->GetCivil()->IsBuildableTech();
        technologies += buildable;
        const bool allowed = buildable && Zov::IsBuildHintAllowed(board, card->GetCivil());
        EXPECT_EQ(buildable && !allowed, faded(card.Get())) << card->GetCivil()->GetId().CStr();
        if (!buildable) continue;
        EXPECT_EQ(allowed, answersPointer(card.Get())) << card->GetCivil()->GetId().CStr();
        if (!allowed) leftOut.push_back(card.Get());
    }
    ASSERT_FALSE(leftOut.empty()) << "a technology the worker cannot go to";
    ASSERT_GT(technologies, 0u);
    EXPECT_EQ(technologies, scene->GetHintBadges().size()) << "a badge on every technology";
    for (const auto& badge : scene->GetHintBadges()) EXPECT_EQ("costBadge", badge->GetName());
    drop();
    EXPECT_TRUE(scene->GetHintBadges().empty());
    for (const Zov::CardInstance* card : leftOut)
        EXPECT_TRUE(answersPointer(card)) << "back after the drop: " << card->GetCivil()->GetId().CStr();
    // The drag's fades go; what stays faded is the phase's marks alone.
    for (const auto& card : Table().GetBoard(0).GetBoardCards())
        if (card->IsCivil()) {
            EXPECT_EQ(scene->GetFades().IsMarked(faces.FindFace(card.Get())), faded(card.Get()))
                << card->GetCivil()->GetId().CStr();
        }

    // A worker off the farm: the pool may take it back; the farm itself takes no upgrade.
    Zov::CardInstance* farm = nullptr;
    for (const auto& card : Table().GetBoard(0).GetBoardCards())
        if (card->IsCivil() && card->GetCivil()->IsFarm() && card->GetYellowTokens() > 0) farm = card.Get();
    ASSERT_TRUE(farm);
    Frame(0);
    hold(CentreOf(faces.FindFace(farm)));
    EXPECT_TRUE(banks->GetWorkerPool()->HasEffect("highlight"));
    EXPECT_TRUE(faded(farm));
    drop();
    EXPECT_FALSE(banks->GetWorkerPool()->HasEffect("highlight"));
    EXPECT_FALSE(faded(farm));
}

TEST_F(TableInputTest, ABoardCardsTapOpensTheZoomWhoseLiftedFacesTakeAWorkerAndATapOnThePanelClosesIt)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_TRUE(banks);
    auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
    Zov::ZoomArea* zoom = scene->GetViewZoom();
    ASSERT_TRUE(zoom) << "the board views' zoom";
    Zov::CardInstance* target = nullptr;
    for (const auto& card : Table().GetBoard(0).GetBoardCards())
        if (card->IsCivil() && card->GetCivil()->IsProductionOrUrbanTech() &&
            Person()->GetImage()->CanBuild(card->GetCivil(), false))
            target = card.Get();
    ASSERT_TRUE(target) << "a building the person may build";
    Zov::MyCard* face = faces.FindFace(target);
    Duv::Component* home = face->GetParent();
    Duv::Component* banksHome = banks->GetParent();
    const Duv::Vec2f banksAt = CentreOf(banks);

    // A click on the building on the tilted board: the buildings' page.
    ClickOn(face);
    Step();
    ASSERT_TRUE(zoom->IsOpen());
    EXPECT_EQ(Zov::kZoomBuildings, zoom->GetPage());
    EXPECT_EQ(zoom, face->GetParent()) << "lifted into the zoom";
    Frames(30, 33);

    // A free worker dropped on the lifted face builds there.
    const int workers = banks->GetWorkerCount(), onTarget = target->GetYellowTokens();
    const Duv::Vec2f pool = CentreOf(banks->GetWorkerPool()), at = CentreOf(face);
    DragFromTo(pool.x, pool.y, at.x, at.y);
    Step();
    Frames(4, 33);
    EXPECT_EQ(onTarget + 1, target->GetYellowTokens()) << "built in the zoom";
    EXPECT_EQ(workers - 1, banks->GetWorkerCount());

    // A click on a lifted face opens its card's detail.
    ClickOn(face);
    Frames(12, 33);
    EXPECT_EQ(target, scene->GetDetailCard());
    scene->ShowCardDetail(nullptr);
    Step();

    // The worker's drop above turned no page; a swipe to the left over the panel
    // turns to the next one (the government's).
    EXPECT_EQ(Zov::kZoomBuildings, zoom->GetPage());
    DragFromTo(1500, 200, 900, 210);
    Frames(4, 33);
    EXPECT_EQ(Zov::kZoomSpecialTechs, zoom->GetPage());
    EXPECT_EQ(home, face->GetParent()) << "the building went home";
    // And back to the buildings with a click on the left arrow, which looks
    // pressed for 400 ms; resting on it names the page it leads to.
    ClickOn(zoom->GetLeftArrow());
    Step();
    EXPECT_EQ(Zov::Button::Pressed, zoom->GetLeftArrow()->GetVisualState());
    Frames(12, 33);
    EXPECT_EQ(Zov::Button::Normal, zoom->GetLeftArrow()->GetVisualState());
    EXPECT_EQ(Zov::kZoomBuildings, zoom->GetPage());
    {
        scene->RefreshHud();
        Vesk::RefPtr<Duv::BMLabel> box(new Duv::BMLabel());
        Duv::HotkeyManager& hotkeys = *Duv::GetHotkeyManager();
        hotkeys.SetTooltipLabel(box.Get());
        Vesk::MouseoverGestureEvent start;
        start.SetType(Vesk::kMouseoverStartGestureEvent);
        hotkeys.OnTooltipGesture(&start, zoom->GetRightArrow());
        for (int i = 0; i < 60 && !hotkeys.GetShownTooltip(); ++i) Frame(33);
        ASSERT_TRUE(hotkeys.GetShownTooltip());
        EXPECT_FALSE(zoom->GetNeighbourTooltip(zoom->GetPage(), false).IsEmpty());
        EXPECT_EQ(zoom->GetNeighbourTooltip(zoom->GetPage(), false), hotkeys.GetShownTooltip()->GetText());
        hotkeys.HideTooltip();
        hotkeys.SetTooltipLabel(nullptr);
    }

    // A tap on the panel beside the cards closes the zoom; the face goes home.
    Click(zoom->GetWidth() * 0.5f, 200);
    Frames(12, 33);  // the panel also takes double taps: its tap waits
    Step();
    EXPECT_FALSE(zoom->IsOpen());
    EXPECT_FALSE(scene->IsZoomOpen());
    EXPECT_EQ(home, face->GetParent());
    // The banks and the worker pool, lifted onto the panel, are back on the table.
    EXPECT_EQ(banksHome, banks->GetParent());
    EXPECT_NEAR(banksAt.x, CentreOf(banks).x, 1.0f);
    EXPECT_NEAR(banksAt.y, CentreOf(banks).y, 1.0f);
}

// The pointer resting on a card of the shown player's civil hand lifts it;
// the next card takes over, a gap of the hand keeps it, and leaving the hand
// lays the hand out again. The military hand (its cards face up only to
// their owner) and a face still being set up take no hover.
TEST_F(TableInputTest, ThePointerOverAHandCardLiftsItUntilThePointerLeavesTheHand)
{
    Answers answers;
    host.boardViews = true;
    StartGame();
    // Cards taken in the first turns, till the military hand holds cards drawn at a turn's end.
    for (int turn = 0; turn < 6; ++turn) {
        ASSERT_TRUE(RunUntilPersonActs(answers, true));
        if (turn > 0 && !Table().GetHand(0).GetMilitaryCards().empty()) break;
        for (int i = 0; i < Zov::CardRowModel::kSlotCount && turn < 2; ++i) {
            const Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
            if (!card || !Person()->GetImage()->CanTakeCardAt(card->GetCivil(), i)) continue;
            Post(new Zov::EventTakeCard(Person(), card->GetCivil(), i));
            Frames(10, 33);
        }
        Post(new Zov::EventEndTurn(Person()));
    }
    Frames(30, 33);
    Zov::HandManager* hands = scene->GetViewParts(Person())->GetHands();
    Duv::PlayerHand* civil = hands->GetCivilFan();
    ASSERT_GE(civil->GetCardCount(), 2);
    ASSERT_EQ(civil, scene->GetHand(Person(), false)) << "the shown player's hand is the board views' fan";
    const size_t events = session->GetSaver().GetEvents().size();
    auto pointTo = [&](const Duv::Vec2f& p) {
        game->ApplyScreenTransform();
        s_now += 30;
        router.HandleMotion(int32_t(p.x), int32_t(p.y));
        Frames(10, 33);
    };
    // Low on a card, where the lifted card still covers the pointer.
    auto lowOn = [&](Duv::Component* card) {
        return card->DisplayedLocalToWorld(card->GetWidth() * 0.3f, card->GetHeight() * 0.85f);
    };
    pointTo({10, 10});
    Duv::Card* first = civil->GetCard(0);
    Duv::Card* last = civil->GetCard(civil->GetCardCount() - 1);
    pointTo(lowOn(first));
    EXPECT_EQ(0, civil->GetSelectedIndex()) << "lifted";
    pointTo(lowOn(last));
    EXPECT_EQ(civil->GetCardCount() - 1, civil->GetSelectedIndex()) << "the next card takes over";
    pointTo({10, 10});
    EXPECT_EQ(-1, civil->GetSelectedIndex()) << "off the hand";

    struct Case {
        const char* name;
        bool revealed;       // the military hand shown face up, as a civil hand
        bool beingPlaced;    // the face's location still that of a new face
        bool lifted;
    };
    const Case cases[] = {
        {"the military hand", false, false, false},
        {"the military hand shown face up", true, false, true},
        {"a civil face being set up", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool military = !c.beingPlaced;
        Duv::PlayerHand* fan = military ? hands->GetMilitaryFan() : civil;
        if (c.revealed) scene->ShowMilitaryHandOpen(Person(), true);
        if (military) EXPECT_EQ(c.revealed ? 0 : 2, scene->GetShownHand(true)->GetCardMode());
        ASSERT_FALSE(fan->IsEmpty());
        auto* face = dynamic_cast<Zov::MyCard*>(fan->GetCard(0));
        ASSERT_TRUE(face);
        if (c.beingPlaced) face->SetLocation(Zov::LocationCivilUnplaced);
        Frames(30, 33);
        pointTo(lowOn(face));
        EXPECT_EQ(c.lifted ? 0 : -1, fan->GetSelectedIndex());
        pointTo({10, 10});
        EXPECT_EQ(-1, fan->GetSelectedIndex());
        if (c.beingPlaced) face->SetLocation(Zov::LocationHand);
        if (c.revealed) scene->ShowMilitaryHandOpen(Person(), false);
    }
    EXPECT_EQ(events, session->GetSaver().GetEvents().size()) << "hovering posts nothing";
}

// While a tutorial bubble waits for the person, a click of a button of the
// interface moves it on as a tap does; the click goes no further.
TEST_F(TableInputTest, AButtonClickMovesAWaitingTutorialOnLikeATap)
{
    class Waiting : public Zov::NullSessionTutorial {
    public:
        bool IsWaitingForTap() const override { return true; }
        void OnTap() override { ++taps; }
        int taps = 0;
    };
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Vesk::RefPtr<Waiting> tutorial(new Waiting());
    session->SetTutorial(tutorial.Get());
    Duv::Component* endTurn = scene->GetControlArea()->GetButton(Zov::InGameControlArea::EndTurn);
    const size_t events = session->GetSaver().GetEvents().size();
    struct Case {
        const char* name;
        const char* event;
        int taps;
    };
    for (const Case& c : {Case{"a button's click", Duv::kUIButtonEvent, 1},
                          Case{"another event of a widget", Duv::kUIOnSelectEvent, 0}}) {
        SCOPED_TRACE(c.name);
        tutorial->taps = 0;
        Duv::UIEvent event(c.event);
        // As a widget tells its listener.
        EXPECT_TRUE(static_cast<Duv::UIListener*>(scene.Get())->OnUIEvent(endTurn, &event)) << "taken while waiting";
        EXPECT_EQ(c.taps, tutorial->taps);
    }
    session->SetTutorial(nullptr);
    Step();
    EXPECT_EQ(events, session->GetSaver().GetEvents().size()) << "the turn did not end";
}

// While the population can grow a click grows it; once it cannot (the
// button faded), a click says why in the table's tip and sends nothing.
TEST_F(TableInputTest, AClickOnTheRaisePopulationButtonGrowsThePopulationOrSaysWhyItCannot)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_TRUE(banks);
    Zov::PlayerImage* image = Person()->GetImage();
    ASSERT_TRUE(image->CanIncreasePopulation(false));
    const int workers = banks->GetWorkerCount(), yellow = banks->GetYellowTokenCount();
    ClickOn(banks->GetRaisePopulationButton());
    Step();
    Frames(12, 33);
    EXPECT_EQ(workers + 1, banks->GetWorkerCount());
    EXPECT_EQ(yellow - 1, banks->GetYellowTokenCount());
    EXPECT_FALSE(scene->IsTipOpen());

    // Grown until the food or the civil actions run out.
    for (int grown = 0; grown < 8 && image->CanIncreasePopulation(false); ++grown) {
        ClickOn(banks->GetRaisePopulationButton());
        Step();
        Frames(12, 33);
    }
    ASSERT_FALSE(image->CanIncreasePopulation(false));
    const Vesk::String reasons = image->GetRaisePopulationDisabledReason();
    ASSERT_FALSE(reasons.IsEmpty());
    const size_t events = session->GetSaver().GetEvents().size();
    const int before = banks->GetWorkerCount();
    ClickOn(banks->GetRaisePopulationButton());
    Step();
    Frames(12, 33);
    ASSERT_TRUE(scene->IsTipOpen()) << "the faded button says nothing";
    auto* text = dynamic_cast<Duv::BMLabel*>(scene->GetTipScroll()->FindChild("tipText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(reasons, text->GetText());
    EXPECT_EQ(events, session->GetSaver().GetEvents().size()) << "a faded button sends no event";
    EXPECT_EQ(before, banks->GetWorkerCount());
}

TEST_F(TableInputTest, TheShownTurnButtonAnswersItsKey)
{
    // The shipped key bindings, read from a copy on the user drive.
    const std::string bindings = civtest::ReadFile(civtest::DataDir() + "/hotkeys.yaml");
    s3eFileHandle file = s3eFileOpen("ram://table_hotkeys.yaml", "wb");
    ASSERT_TRUE(file);
    s3eFileWrite(bindings.data(), 1, uint32_t(bindings.size()), file);
    s3eFileClose(file);
    Duv::HotkeyManager shipped("ram://table_hotkeys.yaml");
    shipped.LoadHotkeys();
    ASSERT_NE(nullptr, shipped.FindBinding("endturn"));
    Duv::HotkeyManager* previous = Duv::GetHotkeyManager();
    Duv::SetHotkeyManager(&shipped);
    struct Restore {
        Duv::HotkeyManager* manager;
        ~Restore() { Duv::SetHotkeyManager(manager); }
    } restore{previous};
    StartGame(3, 11);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Step();
    Zov::InGameControlArea* controls = scene->GetControlArea();
    Zov::Button* endTurn = controls->GetButton(Zov::InGameControlArea::EndTurn);
    ASSERT_TRUE(controls->IsButtonShown(Zov::InGameControlArea::EndTurn));
    const Duv::HotkeyBinding* binding = shipped.FindBindingForComponent(endTurn);
    ASSERT_NE(nullptr, binding) << "the end-turn button is bound";
    EXPECT_EQ(Vesk::String("endturn"), binding->name);
    EXPECT_EQ(nullptr, shipped.FindBindingForComponent(controls->GetButton(Zov::InGameControlArea::PassPolitics)))
        << "a hidden button answers no key";
    // The space bar ends the turn, once.
    const int32_t space = Duv::HotkeyBinding::ParseKeyName("space");
    game->OnKeyEvent(Vesk::KeyEvent{space, 1});
    game->OnKeyEvent(Vesk::KeyEvent{space, 0});
    Step();
    // What the turn leaves undone is asked first; Enter ends it anyway.
    const int32_t enter = Duv::HotkeyBinding::ParseKeyName("enter");
    game->OnKeyEvent(Vesk::KeyEvent{enter, 1});
    game->OnKeyEvent(Vesk::KeyEvent{enter, 0});
    for (int i = 0; i < 5; ++i) Step();
    int ends = 0;
    for (const auto& event : session->GetSaver().GetEvents())
        ends += dynamic_cast<const Zov::EventEndTurn*>(event.Get()) != nullptr;
    EXPECT_EQ(1, ends);
}

TEST_F(TableInputTest, TheEndTurnButtonFinishesTheAgreementsActions)
{
    StartGame(3, 11);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Step();
    Zov::Button* endTurn = scene->GetControlArea()->GetButton(Zov::InGameControlArea::EndTurn);
    auto caption = [&] { return std::string(endTurn->GetCaptionLabel()->GetText().CStr()); };
    EXPECT_EQ("end_turn", caption());
    // The actions of the international agreement (the events' evaluation at its second step).
    Zov::GameSession::PoliticsAndActions* turn = session->FindPoliticsAndActions();
    turn->SetPhase(Zov::GameSession::PoliticsAndActions::EventsEvaluation, false, false);
    turn->SetSubPhaseStep(2);
    session->RefreshTable();
    ASSERT_TRUE(scene->GetControlArea()->IsButtonShown(Zov::InGameControlArea::EndTurn));
    EXPECT_EQ("finish_btn", caption());
    turn->SetPhase(Zov::GameSession::PoliticsAndActions::Actions, false, false);
    session->RefreshTable();
    EXPECT_EQ("end_turn", caption());
}

}  // namespace

namespace {

TEST_F(TableInputTest, TheBoardsPicturesAndTheBlueBankFadeByWhatTheBoardAllowsAndADragOutranksThemUntilItsDrop)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    Step();
    auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
    Zov::PlayerImage& board = *Person()->GetImage();
    auto faded = [&](const Zov::CardInstance* card) { return faces.FindFace(card)->HasEffect("fade"); };
    // A building or unit the person can act on now keeps its looks; the others fade.
    std::vector<Zov::CardInstance*> marked, clear;
    for (const auto& card : Table().GetBoard(0).GetBoardCards()) {
        const Zov::CardDefinition* civil = card->IsCivil() ? card->GetCivil() : nullptr;
        if (!civil || !(civil->IsProductionOrUrbanTech() || civil->IsMilitaryUnitTech())) continue;
        const bool usable = board.CanBuild(civil, false) || board.CanBuildIncludingActionCards(civil, false) ||
                            board.CanUpgradeFrom(civil, false) || board.CanUpgradeFromIncludingActionCards(civil, false) ||
                            board.CanUpgradeTo(civil, false) || board.CanDestroy(civil) ||
                            board.CanUseVelmoraOn(civil, false, false);
        EXPECT_EQ(!usable, faded(card.Get())) << civil->GetId().CStr();
        (usable ? clear : marked).push_back(card.Get());
    }
    ASSERT_FALSE(marked.empty()) << "the seeded board has a picture it cannot act on";
    ASSERT_FALSE(clear.empty());
    // No wonder is being built: the blue bank has nothing to do.
    ASSERT_EQ(nullptr, Table().GetBoard(0).GetWonderInProgress());
    EXPECT_TRUE(banks->GetBlueBank()->HasEffect("fade"));

    // A free worker held over the table: the drag judges the technologies.
    game->ApplyScreenTransform();
    const Duv::Vec2f from = CentreOf(banks->GetWorkerPool());
    router.HandleButton(0, true, int32_t(from.x), int32_t(from.y));
    for (int i = 1; i <= 8; ++i) {
        s_now += 30;
        router.HandleMotion(int32_t(from.x + (1000 - from.x) * float(i) / 8), int32_t(from.y + (60 - from.y) * float(i) / 8));
        Frame(0);
    }
    std::vector<Zov::CardInstance*> dragOnly;
    for (const auto& card : Table().GetBoard(0).GetBoardCards()) {
        const Zov::CardDefinition* civil = card->IsCivil() ? card->GetCivil() : nullptr;
        if (!civil || !civil->IsBuildableTech()) continue;
        const bool allowed = Zov::IsBuildHintAllowed(board, civil);
        EXPECT_EQ(!allowed, faded(card.Get())) << civil->GetId().CStr();
        if (!allowed && std::find(marked.begin(), marked.end(), card.Get()) == marked.end())
            dragOnly.push_back(card.Get());
    }
    // A refresh of the marks meanwhile leaves the drag's looks as they are.
    scene->RefreshHud();
    for (const auto& card : Table().GetBoard(0).GetBoardCards())
        if (card->IsCivil() && card->GetCivil()->IsBuildableTech()) {
            EXPECT_EQ(!Zov::IsBuildHintAllowed(board, card->GetCivil()), faded(card.Get()));
        }

    s_now += 30;
    router.HandleButton(0, false, 1000, 60);
    s_now += 600;
    Step();
    // Dropped: what both faded stays faded by its mark, what only the drag faded comes back.
    for (Zov::CardInstance* card : marked) EXPECT_TRUE(faded(card)) << card->GetCivil()->GetId().CStr();
    for (Zov::CardInstance* card : dragOnly) EXPECT_FALSE(faded(card)) << card->GetCivil()->GetId().CStr();
    for (Zov::CardInstance* card : clear) EXPECT_FALSE(faded(card)) << card->GetCivil()->GetId().CStr();
}

}  // namespace
