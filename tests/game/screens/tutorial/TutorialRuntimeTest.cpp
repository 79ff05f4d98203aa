// The tutorial's controller on a real tutorial game: the queue of chapter 1
// command by command as taps, actions, triggers and time complete them; a
// trigger that comes before its wait; the keys every caller passes; the
// resume table; the parts of the table each step shows; the fixed decks and
// the two scripted boards.
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "framework/services/analytics/Analytics.h"
#include "framework/ui/core/Label.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardInstance.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/session/events/TableEvents.h"
#include "game/table/cardlist/CardListScene.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/widgets/ZoomArea.h"
#include "tests/game/screens/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

using Zov::TableElement;
using Zov::TutorialAction;
using Zov::TutorialTrigger;

// Plays until the deal is done and step 1 speaks.
class FirstChapterTest : public TutorialTest {};

// One long walk in which each step builds on the table and the queue the step before it left, so
// the step number is checked with ASSERT: once a step fails to arrive, the expectations after it
// mean nothing. Queue() gives the commands still to run, separated by spaces, as name and colon
// with a text key, a time or a trigger, and the key of an awaited hint in square brackets. A
// command that has run is gone from the string.
TEST_F(FirstChapterTest, TheQueueRunsCommandByCommandThroughRoundOne)
{
    EXPECT_EQ(0, tutorial->GetStep());
    EXPECT_EQ("WaitForTrigger:dealt", Queue()) << "the script waits for the deal";
    // RunUntil keeps the game going until the condition holds and tells whether it came to hold,
    // so its result has to be asserted before the next lines rely on it.
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1; }));

    // Step 1: the introduction, tapped away; then the wait runs out by itself.
    EXPECT_EQ("Speak:tut-intro Wait:500", Queue());
    // OnTap has two meanings, which the next lines take apart: while the text is still being
    // revealed it completes it and leaves the queue alone, and on a complete text it removes the
    // line.
    ASSERT_TRUE(tutorial->GetSpeakingBubble());
    EXPECT_TRUE(tutorial->IsWaitingForTap());
    tutorial->OnTap();  // the first tap finishes the line
    EXPECT_TRUE(tutorial->GetSpeakingBubble()->IsRevealComplete());
    EXPECT_EQ("Speak:tut-intro Wait:500", Queue());
    tutorial->OnTap();  // the second moves on
    EXPECT_EQ("Wait:500", Queue());
    EXPECT_FALSE(tutorial->GetSpeakingBubble());
    // Ten frames of 33 ms make 330 ms, short of the 500 ms of the wait. The six frames that follow
    // bring the sum to 528 ms, so the wait runs out, the queue is empty and the step number rises
    // without a tap.
    Frames(10, 33);
    EXPECT_EQ(1, tutorial->GetStep()) << "the wait is not over after 330 ms";
    Frames(6, 33);
    ASSERT_EQ(2, tutorial->GetStep());

    // Step 2: the caption ran at once; the last line waits for the zoom.
    EXPECT_EQ("Wait:2000 Speak:tut-intro-cards Speak:tut-intro-cards1 Speak:tut-intro-cards2 "
              "Speak:tut-intro-cards3[tut-hint-zoom-buildings]",
              Queue());
    // TapThrough gets past waits and plain lines but stops where a tap does not help, at a line
    // with a hint or at a wait for a trigger. Here it leaves the line that asks for the zoom.
    TapThrough();
    EXPECT_EQ("Speak:tut-intro-cards3[tut-hint-zoom-buildings]", Queue());
    EXPECT_FALSE(tutorial->IsWaitingForTap()) << "a line with a hint waits for its action, not a tap";
    // The flash counter runs on through the whole test, so each check compares it with a value
    // taken just before the event and not with a fixed number.
    const int flashes = tutorial->GetFlashCount();
    // OnEvent answers whether the action is refused: true means that the caller must not carry it
    // out, false lets it through. Every expectation on OnEvent in these tests reads this way
    // round.
    EXPECT_TRUE(tutorial->OnEvent(TutorialAction::EndTurn, {})) << "refused";
    EXPECT_EQ(flashes + 1, tutorial->GetFlashCount()) << "with the flash";
    Zov::CardInstance* government = session->GetTable()->GetBoard(0).GetGovernmentSlot();
    ASSERT_TRUE(government);
    // A wrong card does not merely bounce: the line at the head of the queue is replaced by one
    // that names the mistake. The hint in brackets stays the same, and with it the action that
    // completes the step.
    EXPECT_TRUE(tutorial->OnEvent(TutorialAction::ZoomCard, government));
    EXPECT_EQ("Speak:tut-intro-error-government[tut-hint-zoom-buildings]", Queue())
        << "the tutor says why, and still waits for the same action";
    // Accepting the awaited action only asks for the advance. The step number changes with the
    // next update, and in between even the same action is refused, so a double tap cannot complete
    // two steps.
    EXPECT_FALSE(tutorial->OnEvent(TutorialAction::ZoomBuildings, {})) << "the awaited action";
    EXPECT_TRUE(tutorial->IsAdvanceRequested());
    EXPECT_TRUE(tutorial->OnEvent(TutorialAction::ZoomBuildings, {})) << "nothing more until the step moved on";
    // OnEvent only decides. The caller has to do the action itself, so the test opens the zoom as
    // the table would, and step 3 then finds the zoomed buildings it puts its frames on.
    scene->OpenZoom(&Local(), Zov::kZoomBuildings);
    Frames(1);
    ASSERT_EQ(3, tutorial->GetStep());

    // Step 3: the zoomed buildings, with frames on the farms' workers.
    EXPECT_EQ("Wait:1000 Speak:tut-intro-zoomed Speak:tut-intro-zoomed1 Speak:tut-intro-zoomed2 AddEmphasis "
              "AddEmphasis Speak:tut-intro-zoomed-farms ClearEmphases AddEmphasis AddEmphasis AddEmphasis "
              "Speak:tut-intro-zoomed-mines-and-lab ClearEmphases AddEmphasis Speak:tut-intro-zoomed-religion "
              "ClearEmphases Speak:tut-intro-zoomed-back[tut-hint-unzoom-buildings]",
              Queue());
    // Tapping by hand instead of with TapThrough stops at the farms' line while its frames stand;
    // TapThrough would run on over the ClearEmphases behind it.
    while (First() != "Speak:tut-intro-zoomed-farms") {
        tutorial->OnTap();
        Frames(1);
    }
    // The two frames come from the two AddEmphasis commands just before the line. Such commands
    // need no tap, they run as soon as they reach the head of the queue.
    EXPECT_EQ(2u, tutorial->GetEmphasisFrames().size()) << "one frame below each farm worker";
    // On the way to the last line TapThrough passes three ClearEmphases, the third of them right
    // before the line with the hint, so no frame is left when the player is asked to leave the
    // zoom.
    TapThrough();
    EXPECT_TRUE(tutorial->GetEmphasisFrames().empty());
    EXPECT_FALSE(tutorial->OnEvent(TutorialAction::Unzoom, {}));
    scene->CloseZoomArea();
    Frames(1);
    ASSERT_EQ(4, tutorial->GetStep());

    // Step 4 ends by itself: its last command is a wait.
    EXPECT_EQ("Wait:1000 AddEmphasis AddEmphasis AddEmphasis AddEmphasis AddEmphasis "
              "Speak:tut-intro-unzoomed-buildings Speak:tut-intro-unzoomed-buildings1 ClearEmphases AddEmphasis "
              "Speak:tut-intro-unzoomed-site ClearEmphases AddEmphasis Speak:tut-intro-unzoomed-government "
              "ClearEmphases Wait:1000",
              Queue());
    // The civil actions are still hidden here and are in view once step 5 has been tapped through.
    // A change to step 4 or 5 must keep this order, since the lines of step 5 speak while they
    // come into view.
    EXPECT_FALSE(tutorial->GetElements().IsElementShown(TableElement::CivilActions));
    // No line of step 4 carries a hint, so nothing has to be asked through OnEvent. Taps take the
    // lines away, frames let the waits run, and the loop ends when the last wait has moved the
    // step number on.
    while (tutorial->GetStep() == 4) {
        tutorial->OnTap();
        Frames(1);
    }
    ASSERT_EQ(5, tutorial->GetStep());

    // Step 5: the civil actions come into view; Brenkoth pulses.
    EXPECT_THAT(Queue(), ::testing::StartsWith("Wait:2000 Speak:tut-round1-intro Speak:tut-round1-intro1 AddEmphasis"));
    // Only both ends of this queue are fixed by the test. The commands between the first
    // AddEmphasis and the last ClearEmphases can change without touching it.
    EXPECT_THAT(Queue(), ::testing::EndsWith(
                             "ClearEmphases AddPulsing Speak:tut-round1-zoom-brenkoth[tut-hint-zoom-brenkoth]"));
    TapThrough();
    EXPECT_TRUE(tutorial->GetElements().IsElementShown(TableElement::CivilActions));
    ASSERT_EQ(1u, tutorial->GetPulsingComponents().size());
    // The pulsing component must be the very card in the row and not a copy, hence the comparison
    // of pointers. The next line ties place 4 to the card the hint names, because the script finds
    // the card by its place.
    EXPECT_EQ(tutorial->GetElements().RowCard(4), tutorial->GetPulsingComponents()[0].Get());
    EXPECT_EQ(Civil("BRENKOTH"), RowCard(4)->GetCivil());
    EXPECT_TRUE(tutorial->OnEvent(TutorialAction::ZoomCard, RowCard(3))) << "another card is refused";
    // The same action is refused for the card at place 3 and accepted at place 4, so the rule
    // looks at the card passed along and not just at the kind of action. Acceptance also stops the
    // pulsing at once, before the step has moved on.
    EXPECT_FALSE(tutorial->OnEvent(TutorialAction::ZoomCard, RowCard(4)));
    EXPECT_TRUE(tutorial->GetPulsingComponents().empty()) << "accepted after clearing";
    scene->ToggleCardDetail(RowCard(4));
    Frames(1);
    ASSERT_EQ(6, tutorial->GetStep());

    // Step 6: put the card back.
    EXPECT_EQ("Wait:1200 Speak:tut-round1-unzoom-brenkoth[tut-hint-unzoom-card]", Queue());
    // This is the awaited action with the right card, yet it is refused because a wait is at the
    // head of the queue. After TapThrough has brought the line with the hint to the head, the same
    // call is let through.
    EXPECT_TRUE(tutorial->OnEvent(TutorialAction::UnzoomCard, RowCard(4))) << "not during the wait";
    TapThrough();
    EXPECT_FALSE(tutorial->OnEvent(TutorialAction::UnzoomCard, RowCard(4)));
    scene->ToggleCardDetail(RowCard(4));
    Frames(1);
    ASSERT_EQ(7, tutorial->GetStep());

    // Step 7: the tutor asks to be taken.
    EXPECT_EQ("Wait:700 Speak:tut-round1-asking Speak:tut-round1-asking1 Speak:tut-round1-asking2 "
              "SuppressTablePulsing Speak:tut-round1-asking3 AddPulsing ShowHint[tut-hint-zoom-oskvel]",
              Queue());
    TapThrough();
    EXPECT_EQ("ShowHint[tut-hint-zoom-oskvel]", Queue());
    // The suppression set in step 7 outlasts the step: it holds until RestoreTablePulsing runs in
    // step 8, which is checked there. Whoever removes one of the two commands has to remove the
    // other.
    EXPECT_TRUE(tutorial->IsTablePulsingSuppressed());
    const int before = tutorial->GetFlashCount();
    // Three answers are possible in this step. A wrong card changes the line without the flash,
    // the end of the turn changes the line and flashes, and a look at the tutor's card passes
    // without completing anything.
    EXPECT_TRUE(tutorial->OnEvent(TutorialAction::TakeCard, RowCard(1)));
    EXPECT_EQ("Speak:tut-round1-error-other[tut-hint-zoom-oskvel]", Queue()) << "a wrong card: the tutor's line";
    EXPECT_EQ(before, tutorial->GetFlashCount()) << "a line refuses without the flash";
    EXPECT_TRUE(tutorial->OnEvent(TutorialAction::EndTurn, {}));
    EXPECT_EQ("Speak:tut-round1-error-endturn[tut-hint-zoom-oskvel]", Queue());
    EXPECT_EQ(before + 1, tutorial->GetFlashCount()) << "the end of the turn is also flashed";
    // Let through, but no advance is asked for: otherwise the take two lines below would be
    // refused, as everything is between an accepted action and the next update.
    EXPECT_FALSE(tutorial->OnEvent(TutorialAction::ZoomCard, RowCard(0))) << "looking at the tutor is fine";
    ASSERT_EQ(Civil("TUTOR_A"), RowCard(0)->GetCivil());
    EXPECT_FALSE(tutorial->OnEvent(TutorialAction::TakeCard, RowCard(0)));
    // The take really has to happen in the session. Step 8 speaks of the card taken and the
    // actions spent, and the turn that ends there produces the triggers that step 9 waits for.
    session->SubmitPlayerEvent(new Zov::EventTakeCard(&Local(), Civil("TUTOR_A"), 0), &Local(), false);
    Frames(1);
    ASSERT_EQ(8, tutorial->GetStep());

    // Step 8: the turn's end.
    EXPECT_EQ("Wait:400 Speak:tut-round1-card-taken Wait:1000 AddEmphasis Speak:tut-round1-spent-actions "
              "ClearEmphases RestoreTablePulsing Speak:tut-round1-end-turn[tut-hint-end-turn]",
              Queue());
    TapThrough();
    EXPECT_FALSE(tutorial->IsTablePulsingSuppressed());
    // An undo here would give back the card that the step builds on, so it is answered with a line
    // of its own. The awaited hint is untouched, and the end of the turn is accepted right after
    // it.
    EXPECT_TRUE(tutorial->OnEvent(TutorialAction::Undo, {}));
    EXPECT_EQ("Speak:tut-round1-error-undo[tut-hint-end-turn]", Queue());
    EXPECT_FALSE(tutorial->OnEvent(TutorialAction::EndTurn, {}));
    // The real end of the turn sets off the production, whose end completes the first
    // WaitForTrigger of step 9. Without this event the tutorial would stay at that wait.
    session->SubmitPlayerEvent(new Zov::EventEndTurn(&Local()), &Local(), false);
    Frames(1);
    ASSERT_EQ(9, tutorial->GetStep());

    // Step 9: the production, paused around the tutor's lines, and the
    // refill of the row, both reported by the game's triggers.
    EXPECT_EQ("Wait:300 Speak:tut-endround1-production ResumeGame WaitForTrigger:production-end PauseGame "
              "AddEmphasis AddEmphasis Speak:tut-endround1-beforecards ClearEmphases ResumeGame "
              "WaitForTrigger:replenishing-end Speak:tut-endround1-aftercards Speak:tut-endround1-aftercards1",
              Queue());
    // The game is already paused when step 9 begins, although its queue holds no PauseGame before
    // the first line. The ResumeGame after that line lets the production run; without it the
    // trigger that the next command waits for could not come.
    EXPECT_TRUE(session->IsPaused()) << "the game waits while the tutor speaks";
    TapThrough();
    EXPECT_FALSE(session->IsPaused());
    // From here time does the work: the production ends, its trigger removes the wait, PauseGame
    // holds the game again and the two frames are added, until the next spoken line stops the
    // queue.
    ASSERT_TRUE(RunUntil([&] { return First() == "Speak:tut-endround1-beforecards"; }));
    EXPECT_TRUE(session->IsPaused());
    TapThrough();
    ASSERT_TRUE(RunUntil([&] { return First() == "Speak:tut-endround1-aftercards"; }));
    // By the time the refill is reported the game has gone over to round 2, so the lines after it
    // already speak in the new round.
    EXPECT_EQ(2, session->GetRound());
    TapThrough();
    // At least 10 and not exactly 10, so that the check holds even if TapThrough carries the
    // tutorial beyond the first step of the next chapter.
    EXPECT_GE(tutorial->GetStep(), 10) << "chapter 2 begins";
    // A superset is enough: the names listed here must have been reported on the way, and others
    // may stand among them.
    EXPECT_THAT(tutorial->GetReportedSteps(),
                ::testing::IsSupersetOf({"intro", "intro_cards", "R1_intro", "R1_end", "R1_production"}));
}

// The fault mended: a trigger that came before its wait was first in the
// queue was lost, and the wait then held the tutorial for ever.
// What a person sees of the tutor in the first turn, on the table as it is
// drawn: the bubble's arrow only towards a card in sight (not towards the
// row the zoomed view hides), the frames a line speaks of never under its
// bubble, and the hint while the tutor's card is looked at naming the
// button that the card's view offers.
TEST_F(FirstChapterTest, TheTutorsLinesPointOnlyAtWhatIsShownAndLeaveTheirFramesInSight)
{
    // Runs the game and taps by itself until the condition holds. The condition is looked at
    // before each tap, so the line waited for is not tapped away. It taps only on a complete text,
    // so each tap removes a line and the texts are revealed in their own time.
    const auto tapUntil = [&](const std::function<bool()>& done) {
        return RunUntil([&] {
            if (done()) return true;
            if (tutorial->IsWaitingForTap() && tutorial->GetSpeakingBubble() &&
                tutorial->GetSpeakingBubble()->IsRevealComplete())
                tutorial->OnTap();
            return false;
        });
    };
    // False also when there is no bubble at all. A check that no arrow is shown therefore needs a
    // bubble to exist, which is why the waits before such checks ask for GetSpeakingBubble as
    // well.
    const auto arrowShown = [&] {
        Zov::TutorialTools::SpeakingBubble* bubble = tutorial->GetSpeakingBubble();
        return bubble && bubble->GetArrow() && bubble->GetArrow()->IsVisible();
    };
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1 && tutorial->GetSpeakingBubble(); }));
    EXPECT_TRUE(arrowShown()) << "towards the tutor's card in the row";

    ASSERT_TRUE(tapUntil([&] { return tutorial->GetStep() == 2 && First() == "Speak:tut-intro-cards3[tut-hint-zoom-buildings]"; }));
    // The order is the one a caller keeps: first ask, then act. Unasked, the zoom would open but
    // the step would not move on.
    EXPECT_FALSE(tutorial->OnEvent(TutorialAction::ZoomBuildings, {}));
    scene->OpenZoom(&Local(), Zov::kZoomBuildings);
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 3 && tutorial->GetSpeakingBubble(); }));
    EXPECT_FALSE(arrowShown()) << "the zoomed view hides the row and the tutor's card in it";
    ASSERT_TRUE(tapUntil([&] { return First() == "Speak:tut-intro-zoomed-back[tut-hint-unzoom-buildings]"; }));
    EXPECT_FALSE(tutorial->OnEvent(TutorialAction::Unzoom, {}));
    scene->CloseZoomArea();

    // The four frames below the cards the first turn can take, all faded in.
    ASSERT_TRUE(tapUntil([&] { return First() == "Speak:tut-round1-available-cards"; }));
    // A hundred frames without a tap keep the line at the head of the queue while the frames
    // finish fading in and the bubble comes to rest, so that the positions measured below are
    // final.
    Frames(100);
    ASSERT_EQ(4u, tutorial->GetEmphasisFrames().size());
    EXPECT_TRUE(arrowShown());
    // The bubble lies over the cards' lower edges, where the frames are:
    // they are drawn after it, on the same layer.
    Zov::TutorialTools::SpeakingBubble* bubble = tutorial->GetSpeakingBubble();
    // The parent is needed because its list of children is the drawing order that the check reads.
    ASSERT_TRUE(bubble && bubble->GetParent());
    const auto& drawn = bubble->GetParent()->GetChildren();
    // The place of a component among the children; a higher place is drawn later and so lies on
    // top. Two places can be compared only within one parent, hence the ASSERT_EQ on the parents
    // in the loop.
    const auto at = [&](const Duv::Component* c) {
        return std::find_if(drawn.begin(), drawn.end(), [&](const auto& child) { return child.Get() == c; }) - drawn.begin();
    };
    // The box's x and y are taken as its centre. A frame counts as covered when its own centre is
    // less than half the panel's size plus 30 away in both directions: with a panel 400 wide that
    // is less than 230 to the left or right.
    const Zov::ScreenBox panel = Zov::TutorialElements::BoxOf(*bubble->GetPanel());
    int covered = 0;
    for (const auto& frame : tutorial->GetEmphasisFrames()) {
        ASSERT_EQ(bubble->GetParent(), frame->GetParent());
        EXPECT_GT(at(frame.Get()), at(bubble)) << "a frame drawn under the bubble";
        covered += std::fabs(frame->GetX() - panel.x) < panel.width / 2 + 30 &&
                   std::fabs(frame->GetY() - panel.y) < panel.height / 2 + 30;
    }
    // Guards the check on the drawing order against passing for nothing. If a new layout moved the
    // bubble away from the cards, the order would no longer matter and this expectation would say
    // so.
    EXPECT_GE(covered, 2) << "the case that matters: frames where the bubble lies";

    // The tutor's own card looked at: the hint names the view's button.
    tutorial->SetStep(7);
    // SetStep only changes the number, by which the rules for actions are chosen; RunStep fills
    // the queue with the commands of that step. A jump that is to be played on needs both, in this
    // order.
    tutorial->RunStep();
    ASSERT_TRUE(tapUntil([&] { return First() == "ShowHint[tut-hint-zoom-oskvel]"; }));
    ASSERT_EQ(Civil("TUTOR_A"), RowCard(0)->GetCivil());
    EXPECT_FALSE(tutorial->OnEvent(TutorialAction::ZoomCard, RowCard(0)));
    // The zoom was let through without completing step 7, so the hint stays up while the card is
    // open and can take its wording from the card's view.
    scene->ToggleCardDetail(RowCard(0));
    Frames(20);
    std::string hint = tutorial->GetElements().HintLabel()->GetText().CStr();
    // Hint and button may differ in case, so both are turned to upper case before the search. The
    // lambda takes unsigned char because std::toupper is undefined for negative values, which a
    // plain char can have outside ASCII.
    std::string button = Zov::GameStringsText("ab-take-card").CStr();
    for (std::string* text : {&hint, &button})
        std::transform(text->begin(), text->end(), text->begin(), [](unsigned char c) { return char(std::toupper(c)); });
    EXPECT_NE(std::string::npos, hint.find(button)) << hint;
}

// The triggers are raised in the gap between the accepted end of the turn and the update that
// begins step 9, the moment at which no wait for them exists yet. No end of turn is submitted to
// the session here, so the two calls to OnTrigger stand in for the game.
TEST_F(FirstChapterTest, ATriggerRaisedBeforeItsWaitIsFirstIsKeptForIt)
{
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1; }));
    tutorial->SetStep(8);
    tutorial->RunStep();
    TapThrough();
    ASSERT_EQ("Speak:tut-round1-end-turn[tut-hint-end-turn]", Queue());
    // Accepted, but the step is still 8 until the next frame. That gap is what the test needs, so
    // no frame may run between this line and the two triggers.
    EXPECT_FALSE(tutorial->OnEvent(TutorialAction::EndTurn, {}));
    // The game is quicker than the tutorial's next update.
    tutorial->OnTrigger(TutorialTrigger::ProductionEnd);
    tutorial->OnTrigger(TutorialTrigger::ReplenishingEnd);
    Frames(1);
    ASSERT_EQ(9, tutorial->GetStep());
    // The loop is bounded: if the kept trigger were lost, the wait would stay at the head, and
    // after twenty rounds the comparison below would fail instead of the test hanging.
    for (int i = 0; i < 20 && First() != "Speak:tut-endround1-beforecards"; ++i) {
        tutorial->OnTap();
        Frames(1);
    }
    EXPECT_EQ("Speak:tut-endround1-beforecards ClearEmphases ResumeGame WaitForTrigger:replenishing-end "
              "Speak:tut-endround1-aftercards Speak:tut-endround1-aftercards1",
              Queue())
        << "the production's end arrived before its wait and was taken when the wait came";
    // The second wait, for the refill, lies between here and the next chapter. TapThrough cannot
    // tap a trigger away, so reaching step 10 shows that the second kept trigger was used as well.
    TapThrough();
    EXPECT_GE(tutorial->GetStep(), 10) << "so was the refill's";
}

// The counterpart of the test above. There the trigger comes after the advance to the waiting step
// was asked for and is kept; here it comes during step 1, and the wait of step 9 must not be
// completed by it.
TEST_F(FirstChapterTest, AnOldTriggerDoesNotCompleteALaterWait)
{
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1; }));
    tutorial->OnTrigger(TutorialTrigger::ProductionEnd);  // a production no step waited for
    tutorial->SetStep(8);
    tutorial->RunStep();
    TapThrough();
    EXPECT_FALSE(tutorial->OnEvent(TutorialAction::EndTurn, {}));
    Frames(1);
    ASSERT_EQ(9, tutorial->GetStep());
    // Gets through the first line and ResumeGame and then stops at the wait, because neither a tap
    // nor time completes it.
    TapThrough();
    EXPECT_EQ("WaitForTrigger:production-end", First()) << "a trigger of a step long gone is not taken";
}

// The fault mended: keys the table and dialogs pass that the step rules did
// not name fell to a refusal (a notice could not be closed, a unit put in
// the offer could not be taken back).
TEST_F(FirstChapterTest, EveryKeyACallerPassesIsDecided)
{
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1; }));
    tutorial->SetStep(7);
    tutorial->RunStep();
    // Moves the queue off its first wait. A wait refuses everything, so without this line the
    // actions below that must pass would be refused whatever the rules of step 7 say.
    TapThrough();
    struct Case {
        TutorialAction action;
        bool refused;
    } cases[] = {
        {TutorialAction::NotificationHide, false}, {TutorialAction::ReminderTap, false},
        {TutorialAction::PlayerOverview, false},   {TutorialAction::TableTouch, false},
        {TutorialAction::DeckCivil, false},        {TutorialAction::DeckMilitary, false},
        {TutorialAction::PlayTactic, true},        {TutorialAction::PlayAggression, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Zov::GetTutorialActionName(c.action));
        EXPECT_EQ(c.refused, tutorial->OnEvent(c.action, {}));
    }
    // Keys no step names: a step with rules refuses them with the flash, one
    // without rules quietly, and so do the expected takes with the flash.
    const TutorialAction unnamed[] = {TutorialAction::TokenBanksDetail, TutorialAction::ColHelp,
                                      TutorialAction::PassPolitics, TutorialAction::ColPass,
                                      TutorialAction::ColUnitDragBackStart};
    // One place for each way in which an unnamed action is refused: step 7 has rules and flashes,
    // step 1 has none and stays quiet, and step 35 is decided by the list of expected takes and
    // flashes.
    const struct {
        int step;
        bool takes, flash;
    } places[] = {{7, false, true}, {1, false, false}, {35, true, true}};
    for (const auto& place : places) {
        tutorial->SetStep(place.step);
        // Called for each place so that every one starts with an empty list. Only the last place
        // then adds a take, since an entry in the list changes which rules answer.
        tutorial->ResetExpectedTakes(3);
        if (place.takes) tutorial->ExpectTakeAt(3);
        for (TutorialAction action : unnamed) {
            SCOPED_TRACE(std::to_string(place.step) + " " + Zov::GetTutorialActionName(action));
            const int flashes = tutorial->GetFlashCount();
            EXPECT_TRUE(tutorial->OnEvent(action, {}));
            // The flash is counted for each action by itself: in step 7 each of the five adds
            // exactly one, in step 1 the counter stands still. The refusal is the same in both,
            // only the sign to the player differs.
            EXPECT_EQ(flashes + (place.flash ? 1 : 0), tutorial->GetFlashCount());
        }
    }
    // The last place left a take expected. It has to go, or the list would still have a say in the
    // answers to the colonisation actions below.
    tutorial->ResetExpectedTakes(0);
    // The first bid is made by warriors dragged into it, not with the arrow;
    // while sending colonists no unit goes back and, once they make the bid,
    // only their confirmation is taken.
    const struct {
        int step;
        TutorialAction action;
        bool refused;
    } colonisation[] = {
        {141, TutorialAction::ColBidUp, true},           {141, TutorialAction::ColUnitDragStart, false},
        {141, TutorialAction::ColUnitReturned, false},   {141, TutorialAction::ColUnitDragBackStart, true},
        {152, TutorialAction::ColUnitDragStart, false},  {152, TutorialAction::ColUnitReturned, false},
        {152, TutorialAction::ColUnitDragBackStart, true}, {153, TutorialAction::ColUnitDragStart, true},
        {153, TutorialAction::ColUnitDragged, true},
    };
    for (const auto& c : colonisation) {
        SCOPED_TRACE(std::to_string(c.step) + " " + Zov::GetTutorialActionName(c.action));
        // Only the number is set and RunStep is not called, so the queue is still the one left
        // from step 7. That is enough, because the answers tested here depend on the step number.
        tutorial->SetStep(c.step);
        EXPECT_EQ(c.refused, tutorial->OnEvent(c.action, {}));
    }
    // Every key has a name, and no two keys share one.
    std::set<std::string> names;
    // Count is the end mark of the enumeration and has no name itself. The insert reports false in
    // second when the name was there before, which is how a name copied to a new key is found.
    for (int i = 0; i < int(TutorialAction::Count); ++i) {
        const std::string name = Zov::GetTutorialActionName(TutorialAction(i));
        EXPECT_FALSE(name.empty()) << i;
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

TEST_F(FirstChapterTest, WaitsAndTheAdvanceRefuseEverythingQuietly)
{
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1; }));
    // Two taps for one line, the first to complete its text and the second to remove it. The 500
    // ms wait behind it then has to run out before step 2 begins.
    tutorial->OnTap();
    tutorial->OnTap();
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 2; }));
    // Four letters are enough to show that a wait is at the head, whatever its length. The test
    // means nothing without one.
    ASSERT_EQ("Wait", First().substr(0, 4));
    const int flashes = tutorial->GetFlashCount();
    // ZoomBuildings is the very action that step 2 will ask for. It is refused all the same, and
    // without the flash, because the player has done nothing wrong but come too early.
    EXPECT_TRUE(tutorial->OnEvent(TutorialAction::ZoomBuildings, {})) << "refused while a wait runs";
    EXPECT_EQ(flashes, tutorial->GetFlashCount());
    TapThrough();
    // TapThrough has removed the waits, so the refusal below comes from the step. With the number
    // alone changed, step 1 answers while the queue is still that of step 2.
    tutorial->SetStep(1);  // a step without rules
    EXPECT_TRUE(tutorial->OnEvent(TutorialAction::EndTurn, {}));
    EXPECT_EQ(flashes, tutorial->GetFlashCount()) << "a step without rules refuses without the flash";
}

TEST_F(FirstChapterTest, ExpectedTakesAdvanceWithTheLastOne)
{
    // The actions phase is needed as well as the step, because a card is really taken through the
    // session below.
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1 && session->IsActionsPhase(false); }));
    tutorial->SetStep(35);
    // The argument is the size of the hand at which the takes are complete. The hand is empty
    // here, so the first take makes one card, short of two, and the second reaches it and asks for
    // the advance.
    tutorial->ResetExpectedTakes(2);  // the hand holds two cards when the takes are done
    tutorial->ExpectTakeAt(3);
    tutorial->ExpectTakeAt(5);
    EXPECT_EQ(0, tutorial->GetElements().CivilHandCount());
    // The places 3 and 5 are expected, so the card at 4 may not be taken. Looking at it remains
    // possible, as the next line shows.
    EXPECT_TRUE(tutorial->OnEvent(TutorialAction::TakeCard, RowCard(4))) << "not an expected card";
    EXPECT_FALSE(tutorial->OnEvent(TutorialAction::ZoomCard, RowCard(4))) << "looking is fine";
    EXPECT_FALSE(tutorial->OnEvent(TutorialAction::TakeCard, RowCard(3)));
    EXPECT_FALSE(tutorial->IsAdvanceRequested()) << "one of two";
    // An accepted take stays on the list, which still holds both places. It is emptied as a whole
    // when the last take is accepted, so its length does not tell how many takes are left.
    EXPECT_EQ(2u, tutorial->GetExpectedTakes().size());
    // The real take raises the hand from 0 to 1. The tutorial counts the cards in the hand, so
    // without this event the next accepted take would still look like the first of two.
    session->SubmitPlayerEvent(new Zov::EventTakeCard(&Local(), RowCard(3)->GetCivil(), 3), &Local(), false);
    Frames(1);
    ASSERT_EQ(1, tutorial->GetElements().CivilHandCount());
    // The same take as it comes from a menu: the name of the choice and the place in the row,
    // passed by pointer. Place 5 is still the number given before the card at 3 left the row.
    Zov::TutorialMenuChoice take{"take_civil", 5};
    // This take is asked for but not submitted. One card in the hand and the one just allowed make
    // the two expected, so the advance is asked for before the card has arrived.
    EXPECT_FALSE(tutorial->OnEvent(TutorialAction::MenuChoice, &take));
    EXPECT_TRUE(tutorial->IsAdvanceRequested());
    EXPECT_TRUE(tutorial->GetExpectedTakes().empty());
}

// --- the resume ------------------------------------------------------------------------------------

using Facts = Zov::Tutorial::ResumeFacts;

// The plain situation of a round, from which each row departs: the actions phase, and an opponent
// from round 7 on. What is not set here keeps its default, so a row shows only the facts that
// decide its step.
Facts Round(int round)
{
    Facts f;
    f.round = round;
    f.players = round >= 7 ? 2 : 1;
    f.actionsPhase = true;
    return f;
}

// ResumeStepFor depends on the facts alone, so this is a plain TEST without a game. Several rows
// of a round can fit one situation, and then the order of the checks decides: two mines and two
// farms give step 11, the same with an undone move gives 15.
TEST(TutorialResumeTable, EveryRowOfEveryRoundLandsOnItsStep)
{
    using Zov::kFarm, Zov::kMine, Zov::kLab, Zov::kTemple, Zov::kInfantry;
    // A row starts by assigning Round(n) and then changes single facts, joined by commas. In count
    // and inPlay the first index is the kind of card and the second its age, so count[kMine][1]
    // stands for the mines of age I.
    struct Case {
        const char* row;
        std::function<void(Facts&)> set;
        int step;
    };
    // A round whose production has already run counts as the next one: round 1 with economy set
    // gives step 10, the same as a fresh round 2, and round 8 gives 108. The rounds 0 and 11,
    // outside the script's ten, both end at step 159.
    const Case cases[] = {
        {"1 empty hand", [](Facts& f) { f = Round(1); }, 1},
        {"1 a card in hand", [](Facts& f) { f = Round(1), f.civilHand = 1; }, 8},
        {"1 own production counts as round 2", [](Facts& f) { f = Round(1), f.economy = true; }, 10},
        {"2 no leader", [](Facts& f) { f = Round(2); }, 10},
        {"2 two mines two farms", [](Facts& f) { f = Round(2), f.hasLeader = true, f.count[kMine][0] = 2, f.count[kFarm][0] = 2; }, 11},
        {"2 two mines two farms undone",
         [](Facts& f) { f = Round(2), f.hasLeader = true, f.count[kMine][0] = 2, f.count[kFarm][0] = 2, f.undone = true; },
         15},
        {"2 three farms", [](Facts& f) { f = Round(2), f.hasLeader = true, f.count[kFarm][0] = 3; }, 13},
        {"2 two civil actions", [](Facts& f) { f = Round(2), f.hasLeader = true, f.civilActions = 2; }, 16},
        {"2 one civil action", [](Facts& f) { f = Round(2), f.hasLeader = true, f.civilActions = 1; }, 17},
        {"2 otherwise", [](Facts& f) { f = Round(2), f.hasLeader = true; }, 18},
        {"3 a lab, no worker", [](Facts& f) { f = Round(3), f.count[kLab][0] = 1; }, 25},
        {"3 a lab, a worker", [](Facts& f) { f = Round(3), f.count[kLab][0] = 1, f.freeWorkers = 1; }, 30},
        {"3 one card", [](Facts& f) { f = Round(3), f.civilHand = 1; }, 35},
        {"3 otherwise", [](Facts& f) { f = Round(3), f.civilHand = 2; }, 36},
        {"4 undone, a worker", [](Facts& f) { f = Round(4), f.undone = true, f.freeWorkers = 1; }, 44},
        {"4 undone, nothing to undo", [](Facts& f) { f = Round(4), f.undone = true; }, 41},
        {"4 undone and undoable", [](Facts& f) { f = Round(4), f.undone = f.undoable = true; }, 40},
        {"4 at the start", [](Facts& f) { f = Round(4), f.count[kFarm][0] = 2; }, 38},
        {"4 a stage, three cards", [](Facts& f) { f = Round(4), f.wonderStages = 1, f.civilHand = 3; }, 39},
        {"4 a stage, four cards", [](Facts& f) { f = Round(4), f.wonderStages = 1, f.civilHand = 4; }, 40},
        {"4 a worker", [](Facts& f) { f = Round(4), f.freeWorkers = 1, f.count[kFarm][0] = 2; }, 42},
        {"4 three farms", [](Facts& f) { f = Round(4), f.count[kFarm][0] = 3, f.count[kTemple][0] = 1; }, 43},
        {"4 a temple, two cards", [](Facts& f) { f = Round(4), f.count[kTemple][0] = 1, f.civilHand = 2; }, 47},
        {"4 otherwise", [](Facts& f) { f = Round(4), f.count[kTemple][0] = 1; }, 48},
        {"5 a wonder begun", [](Facts& f) { f = Round(5), f.wonderUnderConstruction = true, f.wonderStages = 1; }, 51},
        {"5 a wonder to begin", [](Facts& f) { f = Round(5), f.wonderUnderConstruction = true; }, 50},
        {"5 three cards", [](Facts& f) { f = Round(5), f.civilHand = 3; }, 55},
        {"5 otherwise", [](Facts& f) { f = Round(5), f.civilHand = 4; }, 56},
        {"6 no iron", [](Facts& f) { f = Round(6); }, 58},
        {"6 iron, no mine", [](Facts& f) { f = Round(6), f.inPlay[kMine][1] = true; }, 59},
        {"6 a mine, poor", [](Facts& f) { f = Round(6), f.inPlay[kMine][1] = true, f.count[kMine][1] = 1, f.resources = 2; }, 62},
        {"6 three resources", [](Facts& f) { f = Round(6), f.inPlay[kMine][1] = true, f.count[kMine][1] = 2, f.resources = 3; }, 63},
        {"6 otherwise", [](Facts& f) { f = Round(6), f.inPlay[kMine][1] = true, f.count[kMine][1] = 2, f.resources = 5; }, 64},
        {"7 alone", [](Facts& f) { f = Round(7), f.players = 1, f.inPlay[kInfantry][0] = true; }, 68},
        {"7 no warriors", [](Facts& f) { f = Round(7); }, 68},
        {"7 a warrior, no worker", [](Facts& f) { f = Round(7), f.inPlay[kInfantry][0] = true, f.count[kInfantry][0] = 1; }, 71},
        {"7 a warrior, a worker",
         [](Facts& f) { f = Round(7), f.inPlay[kInfantry][0] = true, f.count[kInfantry][0] = 1, f.freeWorkers = 1; }, 80},
        {"7 two cards, no warfare",
         [](Facts& f) { f = Round(7), f.inPlay[kInfantry][0] = true, f.count[kInfantry][0] = 2, f.civilHand = 2; }, 81},
        {"7 one mine",
         [](Facts& f) { f = Round(7), f.inPlay[kInfantry][0] = true, f.count[kInfantry][0] = 2, f.count[kMine][0] = 1; }, 84},
        {"7 own actions", [](Facts& f) { f = Round(7), f.inPlay[kInfantry][0] = true, f.count[kInfantry][0] = 2; }, 87},
        {"7 the opponent's actions",
         [](Facts& f) { f = Round(7), f.inPlay[kInfantry][0] = true, f.count[kInfantry][0] = 2, f.ownTurn = false; }, 90},
        {"7 between",
         [](Facts& f) { f = Round(7), f.inPlay[kInfantry][0] = true, f.count[kInfantry][0] = 2, f.actionsPhase = false; },
         89},
        {"8 round 7's last production", [](Facts& f) { f = Round(7), f.economy = true, f.ownTurn = false; }, 91},
        {"8 own politics", [](Facts& f) { f = Round(8), f.actionsPhase = false, f.politicsPhase = true; }, 91},
        {"8 the opponent's turn", [](Facts& f) { f = Round(8), f.ownTurn = false; }, 104},
        {"8 five actions", [](Facts& f) { f = Round(8), f.civilActions = 5; }, 93},
        {"8 a government of age I", [](Facts& f) { f = Round(8), f.governmentAge = 1; }, 98},
        {"8 no labs of age I", [](Facts& f) { f = Round(8); }, 99},
        {"8 one action", [](Facts& f) { f = Round(8), f.inPlay[kLab][1] = true, f.count[kLab][1] = 2, f.civilActions = 1; }, 100},
        {"8 no action", [](Facts& f) { f = Round(8), f.inPlay[kLab][1] = true, f.count[kLab][1] = 2; }, 101},
        {"8 otherwise",
         [](Facts& f) { f = Round(8), f.inPlay[kLab][1] = true, f.count[kLab][1] = 2, f.civilActions = 2; }, 103},
        {"9 the opponent, five cards", [](Facts& f) { f = Round(9), f.ownTurn = false, f.militaryHand = 5; }, 137},
        {"9 the opponent", [](Facts& f) { f = Round(9), f.ownTurn = false, f.militaryHand = 4; }, 138},
        {"9 round 8's production", [](Facts& f) { f = Round(8), f.economy = true, f.ownTurn = false; }, 108},
        {"9 politics", [](Facts& f) { f = Round(9), f.actionsPhase = false, f.politicsPhase = true; }, 108},
        {"9 the discard", [](Facts& f) { f = Round(9), f.actionsPhase = false, f.discardPhase = true; }, 132},
        {"9 after the discard", [](Facts& f) { f = Round(9), f.actionsPhase = false; }, 134},
        {"9 the tutor leads", [](Facts& f) { f = Round(9), f.tutorLeads = true; }, 114},
        {"9 five actions", [](Facts& f) { f = Round(9), f.civilActions = 5; }, 124},
        {"9 four actions", [](Facts& f) { f = Round(9), f.civilActions = 4; }, 126},
        {"9 few warriors", [](Facts& f) { f = Round(9), f.civilActions = 2, f.count[kInfantry][0] = 2, f.freeWorkers = 1; }, 129},
        {"9 one action", [](Facts& f) { f = Round(9), f.civilActions = 1, f.count[kInfantry][0] = 3, f.freeWorkers = 1; }, 130},
        {"9 otherwise", [](Facts& f) { f = Round(9), f.civilActions = 2, f.count[kInfantry][0] = 3, f.freeWorkers = 1; }, 131},
        {"10", [](Facts& f) { f = Round(10); }, 139},
        {"11", [](Facts& f) { f = Round(11); }, 159},
        {"0", [](Facts& f) { f = Round(0); }, 159},
    };
    // Each row gets fresh facts, so nothing of one row reaches the next. The trace adds the row's
    // name to a failure, which otherwise would show two step numbers and no situation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Facts facts;
        c.set(facts);
        EXPECT_EQ(c.step, Zov::Tutorial::ResumeStepFor(facts));
    }
}

// The resume sets the speaker only from the exchange of leaders on (the
// player's leader speaks) and never the tutor's card: a game caught up in
// the middle of a step keeps whoever spoke.
TEST_F(FirstChapterTest, TheResumeSetsTheSpeakerOnlyFromTheExchangeOfLeadersOn)
{
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1; }));
    Duv::Component* tutor = tutorial->GetTutorCard();
    Duv::Component* other = tutorial->GetElements().RowCard(3);
    Duv::Component* leader = tutorial->GetElements().LeaderSpeaker();
    // All three must exist, and the speaker set beforehand must differ from the tutor's card.
    // Otherwise a resume that wrongly put the tutor back as speaker could not be told from one
    // that left the speaker alone.
    ASSERT_TRUE(tutor && other && leader);
    ASSERT_NE(tutor, other);
    const struct {
        int step;
        Duv::Component* speaker;
    } cases[] = {{1, other}, {8, other}, {123, other}, {124, leader}, {139, leader}, {159, leader}};
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        // Speaker, tutor's card and flag are set anew for each row. Without that, the leader set
        // at step 124 would still be the speaker at 139 and 159, and those rows would pass even if
        // the resume did nothing.
        tutorial->SetDefaultAnchor(other);
        tutorial->SetTutorCard(tutor);
        tutorial->SetResumedFromSave(false);
        tutorial->PrepareResumeAt(c.step);
        EXPECT_EQ(c.step, tutorial->GetStep());
        EXPECT_TRUE(tutorial->IsResumedFromSave());
        // The border lies between 123 and 124: up to 123 the speaker set before is kept, from 124
        // on it is the leader. The rows on both sides of it catch a shift by one.
        EXPECT_EQ(c.speaker, tutorial->GetDefaultAnchor());
        EXPECT_EQ(tutor, tutorial->GetTutorCard());
    }
}

TEST_F(FirstChapterTest, TheTableShowsOnlyThePartsTheStepHasRevealed)
{
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1; }));
    const Zov::TutorialElements& e = tutorial->GetElements();
    // At the start nothing of what the tutorial brings in is shown.
    for (int i = 0; i < int(TableElement::Count); ++i)
        EXPECT_FALSE(e.IsElementShown(TableElement(i))) << Zov::GetTableElementName(TableElement(i));
    // The first step whose number shows the part, that step included. For the civil actions it is
    // 6 although they are in view by the end of step 5: there the playing step brings them in,
    // while this table is for entering at a given step.
    const struct {
        TableElement element;
        int from;
    } kThresholds[] = {
        {TableElement::CivilActions, 6},   {TableElement::MilitaryActions, 80}, {TableElement::Ratings, 13},
        {TableElement::FreeWorkers, 13},   {TableElement::Log, 23},             {TableElement::CivilDeck, 24},
        {TableElement::NewPopulation, 30}, {TableElement::BlueBank, 37},        {TableElement::YellowBank, 37},
        {TableElement::DetailArrows, 62},  {TableElement::Strength, 71},        {TableElement::EventsDeck, 104},
        {TableElement::ZoomArrows, 73},
    };
    // The steps rise, as in play, and several come in pairs around a threshold: 5 and 6, 12 and
    // 13, 72 and 73, 103 and 104. At 72 the zoom arrows must still be hidden, at 73 shown. A new
    // threshold needs its own pair here.
    for (int step : {1, 5, 6, 12, 13, 23, 24, 30, 37, 62, 71, 72, 73, 80, 103, 104, 159}) {
        SCOPED_TRACE("step " + std::to_string(step));
        tutorial->ShowTableElementsForStep(step);
        for (const auto& t : kThresholds)
            EXPECT_EQ(step >= t.from, e.IsElementShown(t.element)) << Zov::GetTableElementName(t.element);
        // The military deck is not among the parts this function sets. It was hidden at the start
        // and has to be hidden still after the last step, 159, which is why it is missing from the
        // table above.
        EXPECT_FALSE(e.IsElementShown(TableElement::MilitaryDeck)) << "left as it was";
    }
}

TEST_F(FirstChapterTest, ALoadedGameOfRoundOneResumesAtStepOneOrWithItsCardAtStepEight)
{
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1 && session->IsActionsPhase(false); }));
    // A move taken back leaves the hand empty again: the game has events to replay.
    session->SubmitPlayerEvent(new Zov::EventTakeCard(&Local(), Civil("TUTOR_A"), 0), &Local(), false);
    // The undo leaves the hand as it was at the start of the round, so the save has a history and
    // yet the facts of a round 1 with an empty hand, which the resume table sends to step 1.
    session->RequestUndo(&Local());
    Frames(2);
    ASSERT_EQ(0, tutorial->GetElements().CivilHandCount());
    game->FlushSaves();
    ASSERT_TRUE(session->SaveGameAs("tutorial-round1"));
    // The usage events hear the greeting as it is spoken.
    struct Heard : Duv::IAnalytics {
        void OnSessionStart(bool) override {}
        void OnSessionEnd(bool) override {}
        void LogEvent(const char* name) override { LogEventWithParams(name, {}); }
        void LogEventWithParams(const char* name, const Duv::AnalyticsParams& params) override
        {
            // Other events are passed over. For those that count, each parameter is kept as
            // key=value, the form in which the greeting is looked for below.
            if (std::string(name) != "TUTP") return;
            for (const auto& [key, value] : params) steps.push_back(std::string(key.CStr()) + "=" + value.CStr());
        }
        std::vector<std::string> steps;
    } heard;
    // The former sink is kept so that it can be put back after the load. The listening object is a
    // local of this test, and the reporter must not go on holding a pointer to it.
    Duv::IAnalytics* sink = game->GetAnalyticsReporter().GetSink();
    // Set before the load, because the greeting is spoken and reported while Continue runs. A sink
    // set afterwards would miss it.
    game->GetAnalyticsReporter().SetSink(&heard);
    // A fatal assertion inside a helper leaves only the helper. The macro passes the failure on,
    // so the test does not go on with a game that was not loaded.
    ASSERT_NO_FATAL_FAILURE(Continue("tutorial-round1"));
    game->GetAnalyticsReporter().SetSink(sink);
    EXPECT_EQ(1, tutorial->GetStep());
    // MatchesRegex has to match the whole string, so nothing may stand before or after these three
    // commands. The optional character lets the text key end in one more character, for the
    // variants of the greeting.
    EXPECT_THAT(Queue(), ::testing::MatchesRegex("Wait:1000 Speak:tut-afterload.? Wait:500"))
        << "the welcome back in place of the introduction";
    // Place 0 of the queue is the wait and place 1 the spoken line. Its text is the finished one
    // with the player's name filled in, and the event must carry this text and not the key.
    const std::string greeting = "step=" + std::string(tutorial->GetQueue()[1]->text.CStr());
    EXPECT_NE(std::string::npos, greeting.find("Ann")) << greeting;
    EXPECT_THAT(heard.steps, ::testing::Contains(greeting)) << "the text spoken, the player's name in it";
    // The flag set by the resume is spent by the greeting, so the steps that follow are introduced
    // as usual.
    EXPECT_FALSE(tutorial->IsResumedFromSave()) << "the welcome back was said";
    EXPECT_FALSE(tutorial->GetElements().IsElementShown(TableElement::CivilActions));

    // The tutor taken: a game saved now continues at the turn's end.
    ASSERT_TRUE(RunUntil([&] { return session->IsActionsPhase(false); }));
    session->SubmitPlayerEvent(new Zov::EventTakeCard(&Local(), Civil("TUTOR_A"), 0), &Local(), false);
    Frames(2);
    ASSERT_EQ(1, tutorial->GetElements().CivilHandCount());
    game->FlushSaves();
    ASSERT_TRUE(session->SaveGameAs("tutorial-round1-card"));
    ASSERT_NO_FATAL_FAILURE(Continue("tutorial-round1-card"));
    // One card in the hand in round 1 is the table's case for step 8. The steps 1 to 7 are passed
    // over, and the civil actions, due from step 6 on, are in view at once.
    EXPECT_EQ(8, tutorial->GetStep());
    EXPECT_TRUE(tutorial->GetElements().IsElementShown(TableElement::CivilActions));
    // Only the end is checked, which leaves room for a greeting in front. What matters is that the
    // player is asked to end the turn next.
    EXPECT_THAT(Queue(), ::testing::EndsWith("Speak:tut-round1-end-turn[tut-hint-end-turn]"));
}

// --- the decks and the scripted boards ------------------------------------------------------------

TEST_F(FirstChapterTest, TheFixedDecksHoldEveryCardTheyNameInTheirOrder)
{
    std::vector<Vesk::RefPtr<Zov::CardDefinition>> civil;
    std::vector<Vesk::RefPtr<Zov::MilitaryCardDefinition>> military;
    // The sizes are the test for the names: a name in the script that matches no card would leave
    // its deck short of these numbers. Whoever adds a card to a fixed deck has to change them here
    // and in the test of the card list.
    const size_t civilSizes[] = {16, 35, 48}, militarySizes[] = {3, 56, 41};
    for (int age = 0; age < 3; ++age) {
        // Both lists start empty for each age, so a size counts the cards of one age alone.
        civil.clear(), military.clear();
        ASSERT_TRUE(tutorial->GetFixedCivilDeck(age, civil));
        ASSERT_TRUE(tutorial->GetFixedMilitaryDeck(age, military));
        EXPECT_EQ(civilSizes[age], civil.size()) << "every card found, age " << age;
        EXPECT_EQ(militarySizes[age], military.size()) << "age " << age;
    }
    civil.clear();
    EXPECT_FALSE(tutorial->GetFixedCivilDeck(3, civil)) << "age III is the ordinary deck";
    // The row of round 1 is the deck's top, the tutor first.
    const char* const row[] = {"TUTOR_A", "LIBRARY_OF_ALEXANDRIA", "STOCK_PILE_0", "URBAN_GROWTH_0", "BRENKOTH",
                               "PYRAMIDS", "ZUMELDO", "STOCK_PILE_0", "COLOSSUS", "CULTURAL_HERITAGE_0",
                               "HANGING_GARDENS", "FRUGALITY_0", "RICH_LAND_0"};
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1; }));
    // The ids are compared place by place, because steps of the script find their cards by the
    // place in the row: the tutor at 0, Brenkoth at 4. STOCK_PILE_0 stands in the row twice, so an
    // id alone does not name a place.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(Vesk::String(row[i]), RowCard(i)->GetCivil()->GetId()) << i;
}

// The card list shows the tutorial's fixed decks: their cards are the
// game's cards of ages A, I and II, as the built decks' are in other games.
TEST_F(FirstChapterTest, TheCardListShowsTheFixedDecksOfAgesAToII)
{
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1; }));
    // The scene is built on the running session, so it lists the decks of this tutorial game. It
    // is held by a reference for the length of the test.
    Vesk::RefPtr<Zov::CardListScene> list(new Zov::CardListScene(scene, *session));
    const size_t civilSizes[] = {16, 35, 48}, militarySizes[] = {3, 56, 41};
    for (int age = 0; age < 3; ++age) {
        list->LoadCivilCards(age);
        list->LoadMilitaryCards(age);
        const auto& civil = list->GetCivilPool();
        const auto& military = list->GetMilitaryPool();
        // The cards are counted by their own age and not by the size of the pool, so cards of
        // another age in it would not change the result. The sums must equal the sizes of the
        // fixed decks: 16, 35 and 48 civil cards. The cast avoids comparing a signed with an
        // unsigned number.
        EXPECT_EQ(civilSizes[age], size_t(std::count_if(civil.begin(), civil.end(), [age](const auto& face) {
                      return face->GetDefinition()->GetAge() == age;
                  }))) << "civil cards of age " << age;
        EXPECT_EQ(militarySizes[age], size_t(std::count_if(military.begin(), military.end(), [age](const auto& face) {
                      return face->GetDefinition()->GetAge() == age;
                  }))) << "military cards of age " << age;
    }
}

// The cards whose values the script counts on.
TEST_F(FirstChapterTest, TheCardsTheScriptReliesOnHaveItsValues)
{
    // These checks tie the script to the card data. A changed card would not break the tutorial's
    // code but would make its lines untrue or a step impossible, and the failure here names the
    // card.
    const Zov::CardDefinition* tutor = Civil("TUTOR_A");
    ASSERT_TRUE(tutor);
    EXPECT_TRUE(tutor->IsLeader());
    EXPECT_EQ(0, tutor->GetAge()) << "a leader of age A, taken in round 1 and played in round 2";
    EXPECT_EQ(3, Civil("PYRAMIDS")->GetWonderStageCount()) << "step 51 counts three stages";
    EXPECT_TRUE(Civil("WARRIORS")->IsInfantry());
    EXPECT_EQ(0, Civil("WARRIORS")->GetAge());
    EXPECT_TRUE(Civil("TASMIRO_DA_JOLBREK")->IsLeader());
    EXPECT_TRUE(Civil("MONARCHY")->IsGovernment());
    EXPECT_EQ(1, Civil("MONARCHY")->GetAge()) << "the revolution of round 8 makes the government one of age I";
    EXPECT_EQ(2, Civil("WARFARE")->GetSpecialTechType()) << "the military technology of step 82";
    EXPECT_EQ(0, Civil("CARTOGRAPHY")->GetSpecialTechType()) << "the exploration technology of step 128";
    const Zov::CardDatabase& cards = *session->GetContext().GetCardDatabase();
    // These cards are looked up by numbers and not by id, so a renumbering in the data would
    // quietly give the script another card. The ids on the left make such a change visible.
    EXPECT_EQ(Vesk::String("URBAN_GROWTH_0"), cards.FindActionCard(14, 0)->GetId()) << "the take of step 16";
    EXPECT_EQ(Vesk::String("STOCK_PILE_0"), cards.FindActionCard(15, 0)->GetId());
    EXPECT_EQ(Vesk::String("CULTURAL_HERITAGE_0"), cards.FindActionCard(13, 0)->GetId());
    EXPECT_EQ(Vesk::String("IRON"), cards.FindCivilCardByKind(Zov::kMine, 1)->GetId()) << "the mine of round 6";
    EXPECT_EQ(Vesk::String("ALCHEMY"), cards.FindCivilCardByKind(Zov::kLab, 1)->GetId()) << "the labs of round 8";
    EXPECT_TRUE(cards.FindMilitaryCard("NEW_DEPOSITS")->IsEvent());
    EXPECT_TRUE(cards.FindMilitaryCard("INHABITED_TERRITORY_1")->IsTerritory());
    EXPECT_TRUE(cards.FindMilitaryCard("WAR_OVER_TERRITORY")->IsWar());
}

TEST_F(FirstChapterTest, TheScriptedSetupsBringTheOpponentAndThePlayersWarriors)
{
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1 && session->IsActionsPhase(false); }));
    // Both figures are taken before any setup has run. The later checks, up to the one after the
    // reload, are sums on top of them and do not depend on what the player starts with.
    const int resources = Local().GetImage()->resources;
    const int blueBank = session->GetTable()->GetTokenBanks(0).GetBlueTokenCount();
    // Values without a setup must leave the game alone. The two war setups are real ones, but they
    // need an opponent, and with one player in the game they must do nothing either.
    tutorial->ApplyScriptedSetup(0);
    tutorial->ApplyScriptedSetup(99);
    tutorial->ApplyScriptedSetup(Zov::Tutorial::kSetUpOpponentWar);
    tutorial->ApplyScriptedSetup(Zov::Tutorial::kSetUpFinalWar);
    EXPECT_EQ(1, session->GetPlayerCount()) << "other values change nothing, nor the war without an opponent";
    EXPECT_EQ(resources, Local().GetImage()->resources);

    // Round 5's stock: resources on the mine, the blue bank as it was; once only.
    for (int i = 0; i < 2; ++i) {
        // Submitted as an event and not called directly, because events are what the save replays.
        // The reload at the end of the test counts on this.
        session->SubmitPlayerEvent(new Zov::EventTutorialCommand(&Local(), Zov::Tutorial::kSetUpRoundFiveStock), &Local(),
                                   false);
        Frames(1);
        // The same sum is expected in both rounds of the loop: the second command must not add the
        // stock again. The resources appear without coming out of the blue bank, whose count stays
        // as it was.
        EXPECT_EQ(resources + Zov::Tutorial::kRoundFiveStock, Local().GetImage()->resources) << i;
        EXPECT_EQ(blueBank, session->GetTable()->GetTokenBanks(0).GetBlueTokenCount()) << i;
    }

    // Value 1 seats the opponent. The ASSERT after it is needed because all that follows works on
    // the player at place 1.
    session->SubmitPlayerEvent(new Zov::EventTutorialCommand(&Local(), 1), &Local(), false);
    Frames(1);
    ASSERT_EQ(2, session->GetPlayerCount()) << "the opponent joined";
    Zov::Player* opponent = session->GetPlayerAt(1);
    ASSERT_TRUE(opponent);
    EXPECT_TRUE(opponent->HasAI());
    EXPECT_NE(Local().GetColorIndex(), opponent->GetColorIndex());
    // Named by his colour's word in the common table.
    Vesk::RefPtr<Vesk::StringManager> common = game->GetStringTable("common");
    ASSERT_TRUE(common);
    // The name follows the colour he was given: green for index 3, yellow otherwise. GetName is
    // called with its class in front, which picks the base class's version and not one of a
    // derived class.
    EXPECT_EQ(std::string(common->GetString(Vesk::String(opponent->GetColorIndex() == 3 ? "green" : "yellow")).CStr()),
              std::string(opponent->Vesk::Player::GetName().CStr()));
    // A reference to the living board. Slot takes the kind and the age, so the lines below read as
    // three mines of age A, each with a token, two warriors of age A and one unit of age I.
    const Zov::PlayerImage& board = *opponent->GetImage();
    ASSERT_TRUE(board.leader);
    EXPECT_EQ(Vesk::String("YOSTRAM_VELMORA"), board.leader->GetId());
    EXPECT_EQ(Vesk::String("THEOCRACY"), board.government->GetId());
    EXPECT_EQ(3, board.Slot(Zov::kMine, 0).count);
    EXPECT_EQ(3, board.Slot(Zov::kMine, 0).tokens);
    EXPECT_EQ(2, board.Slot(Zov::kInfantry, 0).count);
    EXPECT_EQ(1, board.Slot(Zov::kInfantry, 1).count);
    EXPECT_EQ(0, board.Slot(Zov::kFarm, 0).count);
    EXPECT_EQ(2, board.Slot(Zov::kFarm, 1).count);
    EXPECT_EQ(2, board.Slot(Zov::kFarm, 1).tokens);
    EXPECT_EQ(1, board.Slot(Zov::kLibrary, 1).count);
    EXPECT_EQ(0, board.freeWorkers);
    EXPECT_TRUE(scene->GetViewParts(opponent)) << "his parts of the table were made";

    // The war he declares in round 10: drawn when it lies on the military
    // deck, once; nothing else is drawn in its place.
    auto wars = [&] {
        int n = 0;
        // An entry may be without a card, hence the check of the pointer before IsWar. The result
        // is a bool, which adds 0 or 1 to the count.
        for (const Zov::MilitaryHandEntry& entry : opponent->GetImage()->militaryHand) n += entry.card && entry.card->IsWar();
        return n;
    };
    const size_t hand = opponent->GetImage()->militaryHand.size();
    // No war lies on the military deck yet, so the hand must keep its size. A setup that simply
    // drew the top card would fail here.
    tutorial->ApplyScriptedSetup(Zov::Tutorial::kSetUpOpponentWar);
    EXPECT_EQ(hand, opponent->GetImage()->militaryHand.size()) << "no war on the deck";
    Zov::DeckModel& deck = session->GetTable()->GetMilitaryDeck();
    const Zov::MilitaryCardDefinition* war =
        session->GetContext().GetCardDatabase()->FindMilitaryCard(Vesk::String("WAR_OVER_TERRITORY"));
    ASSERT_TRUE(war);
    // Two copies, so that a second war would be there to be drawn. That the second call draws
    // nothing is then due to the setup's own rule and not to a deck that has run out.
    for (int i = 0; i < 2; ++i) deck.AddCardOnTop(Zov::CardInstanceRef(new Zov::CardInstance(war)).Get());
    tutorial->ApplyScriptedSetup(Zov::Tutorial::kSetUpOpponentWar);
    tutorial->ApplyScriptedSetup(Zov::Tutorial::kSetUpOpponentWar);
    EXPECT_EQ(1, wars());
    EXPECT_EQ(hand + 1, opponent->GetImage()->militaryHand.size());

    // Value 2 gives the player his first warriors. It runs after the opponent's setup, whose
    // strength is compared with the player's below.
    session->SubmitPlayerEvent(new Zov::EventTutorialCommand(&Local(), 2), &Local(), false);
    Frames(1);
    const Zov::PlayerImage& own = *Local().GetImage();
    EXPECT_EQ(1, own.Slot(Zov::kInfantry, 0).count) << "the player's first warriors";
    EXPECT_TRUE(tutorial->GetElements().Picture(Zov::kInfantry, 0)) << "on his land";

    // Before the last war the opponent's units go back to his free workers
    // and the player has the warriors the script leaves him: he is then the
    // stronger, clearly; once only.
    const Zov::PlayerImage& his = *opponent->GetImage();
    const int units = his.Slot(Zov::kInfantry, 0).count + his.Slot(Zov::kInfantry, 1).count;
    const int freeWorkers = his.freeWorkers, ownFreeWorkers = own.freeWorkers;
    // The starting point has to be the reverse of the result, otherwise the check on strength at
    // the end of the loop would hold without the setup doing anything.
    ASSERT_GT(his.strength, own.strength) << "as he joined, he is the stronger";
    for (int i = 0; i < 2; ++i) {
        session->SubmitPlayerEvent(new Zov::EventTutorialCommand(&Local(), Zov::Tutorial::kSetUpFinalWar), &Local(), false);
        Frames(1);
        EXPECT_EQ(0, his.Slot(Zov::kInfantry, 0).count + his.Slot(Zov::kInfantry, 1).count) << i;
        // In the second round of the loop the units are already gone, and the sum must still be
        // the same: the workers are handed back once. The player's own free workers do not pay for
        // the warriors he receives.
        EXPECT_EQ(freeWorkers + units, his.freeWorkers) << i;
        EXPECT_EQ(Zov::Tutorial::kWarriorsAtTheWar, own.Slot(Zov::kInfantry, 0).count) << i;
        EXPECT_EQ(ownFreeWorkers, own.freeWorkers) << i;
        EXPECT_GE(own.strength, 2 * his.strength) << i;
    }

    // Both travel as events: the save brings them back.
    game->FlushSaves();
    ASSERT_TRUE(session->SaveGameAs("tutorial-setups"));
    // The load brings another state of the game, so own, his and opponent from above are not used
    // any more. The lines below fetch the players again from the session.
    ASSERT_NO_FATAL_FAILURE(Continue("tutorial-setups"));
    EXPECT_EQ(2, session->GetPlayerCount());
    EXPECT_EQ(Zov::Tutorial::kWarriorsAtTheWar, Local().GetImage()->Slot(Zov::kInfantry, 0).count);
    // One stock on top of the first figure, although the command was submitted twice: the rule
    // that it works once holds for the replay too.
    EXPECT_EQ(resources + Zov::Tutorial::kRoundFiveStock, Local().GetImage()->resources);
    EXPECT_EQ(0, session->GetPlayerAt(1)->GetImage()->Slot(Zov::kInfantry, 1).count) << "his army disbanded";
}

// Round 5 begins with the resources that round 4 leaves (the Pyramids' first
// stage was undone there) and finishes the Pyramids: the engineering genius
// taken in round 4 and the tutorial's stock pay for all three stages.
TEST_F(FirstChapterTest, RoundFivePaysForThePyramidsWithTheGeniusAndTheStock)
{
    const Zov::CardDefinition* pyramids = Civil("PYRAMIDS");
    const Zov::CardDefinition* genius = Civil("ENGINEERING_GENIUS_0");
    ASSERT_TRUE(pyramids && genius);
    int stages = 0;
    // The sum over all stages, since the Pyramids are built from the first stage on in round 5.
    // The genius lowers this sum by its first effect.
    for (int cost : pyramids->GetWonderStageCosts()) stages += cost;
    constexpr int kRoundFiveProduction = 4;  // what round 5 begins with, stock aside
    // The pair of checks holds the stock from both sides: with it the rest of the cost can be
    // paid, and without it the production alone would fall short. A change to the card costs, the
    // genius or kRoundFiveStock that breaks either side shows up here.
    EXPECT_LE(stages - genius->GetFirstGenericEffect(), kRoundFiveProduction + Zov::Tutorial::kRoundFiveStock);
    EXPECT_GT(stages - genius->GetFirstGenericEffect(), kRoundFiveProduction) << "without the stock it would not do";
}

// What the session's states ask the tutorial of the game: the military draws
// start after round 6, the turn's opening choices after round 7.
TEST_F(FirstChapterTest, TheSessionAsksItsTutorialWhetherTheRoundIsPastTheHeldBackOnes)
{
    const Zov::SessionTutorial* asked = session->GetTutorial();
    // The session knows its tutorial through the SessionTutorial interface. The comparison makes
    // sure that the answers below come from the tutorial under test.
    ASSERT_EQ(asked, tutorial);
    const struct {
        int round;
        bool above6;
        bool above7;
    } cases[] = {{1, false, false}, {6, false, false}, {7, true, false}, {8, true, true}, {10, true, true}};
    for (const auto& c : cases) {
        // Only the round number is set and no round is played, so the answers can depend on
        // nothing else that changes here. Both borders are strict: round 6 is not above 6 and
        // round 7 is not above 7, so round 7 is the one round where the two answers differ.
        session->SetRound(c.round);
        EXPECT_EQ(asked->IsRoundAbove6(), c.above6) << "round " << c.round;
        EXPECT_EQ(asked->IsRoundAbove7(), c.above7) << "round " << c.round;
    }
}

}  // namespace
}  // namespace tutorialtest
