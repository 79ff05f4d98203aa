// What the tutorial puts over the table: the bubble's typewriter and where
// it sits, the hint line's cross-fade and the refusal flash, the emphasis
// frames, the pulsing list and the drag hand.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "framework/ui/core/Label.h"
#include "tests/game/screens/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

using Bubble = Zov::TutorialTools::SpeakingBubble;

TEST(TutorialBubbleReveal, WholeWordsComeAtNinetyUnitsASecondAndDotsPause)
{
    // The first word at once, the cut always at a space.
    EXPECT_EQ(5u, Bubble::RevealedLength("Hello there, friend", 0));
    EXPECT_EQ(12u, Bubble::RevealedLength("Hello there, friend", 6));
    EXPECT_EQ(19u, Bubble::RevealedLength("Hello there, friend", 19));
    // Without a space the whole text comes at once.
    EXPECT_EQ(9u, Bubble::RevealedLength("Unbroken.", 0));
    // Three dots cost 50 units more than three letters.
    const Vesk::String dots("Wait... now");
    EXPECT_EQ(7u, Bubble::RevealedLength(dots, 50));
    EXPECT_EQ(11u, Bubble::RevealedLength(dots, 60));
    const Vesk::String plain("Waitabc now");
    EXPECT_EQ(11u, Bubble::RevealedLength(plain, 10));
    // Mark-up costs one unit an element, an empty element ten more.
    EXPECT_EQ(11u, Bubble::RevealedLength("<b>Bold</b> end", 5));
    EXPECT_EQ(3u, Bubble::RevealedLength("A<> b<> c", 10));
    EXPECT_EQ(7u, Bubble::RevealedLength("A<> b<> c", 12));
}

class TutorialPresentationTest : public TutorialTest {
protected:
    void SetUp() override
    {
        TutorialTest::SetUp();
        ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1 && session->IsActionsPhase(false); }));
        // A clean queue to put commands in by hand.
        tutorial->SetStep(Zov::Tutorial::kLastStep);
        tutorial->ClearQueue();
    }
    // The queue's first command runs now.
    void Run() { tutorial->ExecuteCommand(); }
};

TEST_F(TutorialPresentationTest, ATapFinishesTheLineAndTheNextTapMovesOn)
{
    tutorial->SpeakAt("tut-intro", tutorial->GetElements().RowCard(4));
    tutorial->Wait(400);
    Run();
    Bubble* bubble = tutorial->GetSpeakingBubble();
    ASSERT_TRUE(bubble);
    EXPECT_FALSE(bubble->IsRevealComplete());
    const std::string first = bubble->GetLabel()->GetText().CStr();
    EXPECT_FALSE(first.empty());
    EXPECT_LT(first.size(), size_t(bubble->GetFullText().Length())) << "written out word by word";
    Frames(20);
    EXPECT_GT(std::string(bubble->GetLabel()->GetText().CStr()).size(), first.size());
    tutorial->OnTap();
    EXPECT_TRUE(bubble->IsRevealComplete());
    EXPECT_TRUE(tutorial->GetTapCatcher() && tutorial->GetTapCatcher()->IsVisible()) << "the table's taps come here";
    tutorial->OnTap();
    EXPECT_FALSE(tutorial->GetSpeakingBubble()) << "the bubble left with its line";
    EXPECT_EQ(400, int(tutorial->GetWaitTimer()));
    EXPECT_TRUE(tutorial->GetTapCatcher()->IsVisible()) << "still through the wait";
    Frames(13);
    EXPECT_FALSE(tutorial->GetTapCatcher()->IsVisible()) << "hidden when the timer ran out";
}

TEST_F(TutorialPresentationTest, TheBubblePointsAtTheCardItSpeaksOf)
{
    const Zov::TutorialElements& e = tutorial->GetElements();
    struct Case {
        Duv::Component* target;
        const char* placement;
        int arrow;
    } cases[] = {
        {e.RowCard(2), "", 0},        // a row card near the left: the bubble hangs below it
        {e.RowCard(1), "", 3},        // a wonder: above it
        {e.RowCard(11), "", 2},       // far right: it opens to the left
        {e.OwnOverview(), "", 5},     // an avatar: to its left
        {e.RowCard(1), "up", 3},      // a placement word wins
        {e.RowCard(1), "swordsmen", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        ASSERT_TRUE(c.target);
        tutorial->ShowSpeech(c.target, Vesk::String("A line."), Vesk::String(c.placement));
        Bubble* bubble = tutorial->GetSpeakingBubble();
        ASSERT_TRUE(bubble);
        EXPECT_EQ(c.arrow, bubble->GetArrowKind());
        EXPECT_GE(bubble->GetPanel()->GetWidth(), 400.0f);
    }
    // The bubble with the arrow below never rises above -40.
    tutorial->ShowSpeech(e.RowCard(0), Vesk::String("A line."), Vesk::String("up"));
    EXPECT_GE(tutorial->GetSpeakingBubble()->GetY(), -40.0f);
}

// A bubble whose anchor lies near a side of the window (the tutor's card at
// the row's left end while the zoomed view moves the anchor further left)
// stays inside the window; its arrow still points at the anchor.
TEST_F(TutorialPresentationTest, ABubbleNearTheWindowsSideStaysInsideAndStillPoints)
{
    Duv::Component& root = *scene->GetRoot();
    const float width = root.GetWidth();
    ASSERT_GT(width, 0.0f);
    struct Case {
        float x;
        int kind;
    } cases[] = {{5, 0}, {15, 1}, {width - 5, 2}, {width - 15, 3}, {400, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " kind " + std::to_string(c.kind));
        Vesk::RefPtr<Bubble> bubble(new Bubble());
        bubble->Show(root, c.x, 300, c.kind, Vesk::String("A line long enough to make a wide bubble of it."), 1.0f);
        EXPECT_GE(bubble->GetX(), 0.0f);
        EXPECT_LE(bubble->GetX() + bubble->GetWidth(), width);
        const float arrowLeft = bubble->GetX() + bubble->GetArrow()->GetX();
        const float arrowRight = arrowLeft + bubble->GetArrow()->GetWidth();
        // Pointing at the anchor, or as near it as the bubble's edge allows.
        const float anchor = c.x;
        EXPECT_LE(std::min(std::fabs(arrowLeft - anchor), std::fabs(arrowRight - anchor)),
                  bubble->GetArrow()->GetWidth() + 10);
        bubble->RemoveFromParent();
    }
}

TEST_F(TutorialPresentationTest, TheHintLineFadesOutThenInOnceTheLineIsWritten)
{
    tutorial->SpeakAt("tut-intro", tutorial->GetElements().RowCard(0));
    tutorial->AttachHint("tut-hint-end-turn");
    Run();
    EXPECT_EQ(1, tutorial->GetHintPhase()) << "the old line fades out";
    EXPECT_EQ(1, tutorial->GetHintStyle());
    Frames(9);  // 297 ms
    EXPECT_EQ(2, tutorial->GetHintPhase()) << "and waits for the bubble";
    EXPECT_EQ(std::string("Click END TURN."), tutorial->GetElements().HintLabel()->GetText().CStr());
    tutorial->OnTap();
    Frames(1);
    EXPECT_EQ(3, tutorial->GetHintPhase()) << "fading in";
    Frames(9);
    EXPECT_EQ(0, tutorial->GetHintPhase());
    // The same text again changes nothing; a new one during the fade-in
    // fades out for as long as the fade-in ran.
    tutorial->SetHintText(tutorial->GetHintText(), 1);
    EXPECT_EQ(0, tutorial->GetHintPhase());
    tutorial->ShowGenericHint();
    EXPECT_EQ(2, tutorial->GetHintStyle());
    tutorial->ClearHint();
    EXPECT_EQ(1, tutorial->GetHintPhase());
}

TEST_F(TutorialPresentationTest, ARefusalFlashesTheHintBarUnlessADragStarted)
{
    Duv::Area* bar = tutorial->GetElements().HintBar();
    ASSERT_TRUE(bar);
    const int before = tutorial->GetFlashCount();
    tutorial->ShowRefusalFlash();
    EXPECT_EQ(before + 1, tutorial->GetFlashCount());
    EXPECT_EQ(255, bar->GetColor().r);
    EXPECT_TRUE(bar->IsAnimating());
    tutorial->SetStep(7);
    tutorial->OnEvent(Zov::TutorialAction::StartCardHand, {});  // refused, but as a drag: quietly
    tutorial->ShowRefusalFlash();
    EXPECT_EQ(before + 1, tutorial->GetFlashCount()) << "no flash while the player drags";
}

TEST_F(TutorialPresentationTest, EmphasisFramesSitBesideTheirTargetAndRemoveByIndex)
{
    Duv::Component* card = tutorial->GetElements().RowCard(2);
    ASSERT_TRUE(card);
    const Zov::ScreenBox box = Zov::TutorialElements::BoxOf(*card);
    tutorial->AddEmphasisFrame(0, card, 0, 0, 0);
    tutorial->AddEmphasisFrame(300, card, 1, 10, 0);
    ASSERT_EQ(2u, tutorial->GetEmphasisFrames().size());
    Duv::Area* below = tutorial->GetEmphasisFrames()[0].Get();
    // Held here: the clear at the end frees the tutorial's own references.
    const Vesk::RefPtr<Duv::Area> above = tutorial->GetEmphasisFrames()[1];
    EXPECT_FLOAT_EQ(box.x, below->GetX());
    EXPECT_NEAR(box.y + box.height / 2 + 42 + 20, below->GetY(), 0.5f) << "bobbing out from its place";
    EXPECT_FLOAT_EQ(box.x + 10, above->GetX());
    EXPECT_EQ(0, above->GetDisplayedColor().a) << "invisible during its delay";
    tutorial->RemoveEmphasisFrame(5);
    EXPECT_EQ(2u, tutorial->GetEmphasisFrames().size()) << "an index out of range changes nothing";
    tutorial->RemoveEmphasisFrame(0);
    ASSERT_EQ(1u, tutorial->GetEmphasisFrames().size());
    EXPECT_EQ(above.Get(), tutorial->GetEmphasisFrames()[0].Get()) << "the later frame is index 0 now";
    // An element the board lacks: the frame keeps its place in the list, unseen.
    tutorial->AddEmphasisFrame(0, nullptr, 0, 0, 0);
    ASSERT_EQ(2u, tutorial->GetEmphasisFrames().size());
    EXPECT_FALSE(tutorial->GetEmphasisFrames()[1]->IsVisible());
    tutorial->ClearEmphasisFrames();
    EXPECT_TRUE(tutorial->GetEmphasisFrames().empty());
    EXPECT_FALSE(above->GetParent());
}

// A frame the queue puts up bobs towards its card and back once a second,
// for as long as it stands, also after its fade-in.
TEST_F(TutorialPresentationTest, AnEmphasisFrameKeepsBobbingAfterItsDelay)
{
    Duv::Component* card = tutorial->GetElements().RowCard(3);
    ASSERT_TRUE(card);
    const Zov::ScreenBox box = Zov::TutorialElements::BoxOf(*card);
    const float base = box.y + box.height / 2 + 42;
    tutorial->EmphasizeAfter(300, card, 0);
    tutorial->Wait(10000);
    Run();
    ASSERT_EQ(1u, tutorial->GetEmphasisFrames().size());
    Duv::Area* frame = tutorial->GetEmphasisFrames()[0].Get();
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 120; ++i) {  // four seconds
        Frames(1);
        if (i < 60) continue;
        low = std::min(low, frame->GetDisplayed().y);
        high = std::max(high, frame->GetDisplayed().y);
    }
    EXPECT_NEAR(base, low, 3.0f) << "at the card";
    EXPECT_NEAR(base + 20, high, 3.0f) << "and 20 further out";
    EXPECT_TRUE(frame->IsAnimating()) << "still bobbing after four seconds";
    EXPECT_EQ(255, frame->GetDisplayedColor().a);
}

TEST_F(TutorialPresentationTest, PulsingComponentsPulseAgainAfterEveryRefresh)
{
    Duv::Component* card = tutorial->GetElements().RowCard(0);
    tutorial->AddPulsingComponent(card);
    EXPECT_TRUE(card->HasEffect("pulsing"));
    tutorial->RemovePulsingComponent(tutorial->GetElements().RowCard(1));  // not listed: only a refresh
    EXPECT_EQ(1u, tutorial->GetPulsingComponents().size());
    session->RefreshTable();
    EXPECT_TRUE(card->HasEffect("pulsing"));
    tutorial->ClearPulsingComponents();
    EXPECT_FALSE(card->HasEffect("pulsing"));
}

TEST_F(TutorialPresentationTest, TheDragHandPressesMovesRestsAndFadesAway)
{
    Duv::Component* from = tutorial->GetElements().RowCard(0);
    Duv::Component* to = tutorial->GetElements().RowCard(6);
    tutorial->ShowDragBetween(1000, from, 0, 0, to, 0, 0);
    Run();
    ASSERT_TRUE(tutorial->IsDragCursorActive());
    tutorial->UpdateDragCursor(900);
    EXPECT_FALSE(tutorial->GetDragCursor() && tutorial->GetDragCursor()->IsVisible()) << "nothing during the delay";
    tutorial->UpdateDragCursor(400);  // 300 ms into the press
    ASSERT_TRUE(tutorial->GetDragCursor());
    EXPECT_TRUE(tutorial->GetDragCursor()->IsVisible());
    EXPECT_TRUE(tutorial->GetDragShadow()->IsVisible());
    const float pressEndY = tutorial->GetDragCursor()->GetY();
    tutorial->UpdateDragCursor(600);  // into the move
    const Zov::ScreenBox a = Zov::TutorialElements::BoxOf(*from);
    EXPECT_GT(tutorial->GetDragCursor()->GetX(), a.x) << "on its way to the target";
    EXPECT_NE(pressEndY, tutorial->GetDragCursor()->GetY());
    tutorial->UpdateDragCursor(4000);  // into a rest (the move of this path is under 2 s)
    tutorial->FadeDragCursor();
    tutorial->UpdateDragCursor(600);
    EXPECT_FALSE(tutorial->IsDragCursorActive()) << "gone half a second after the action";
    EXPECT_FALSE(tutorial->GetDragCursor()->IsVisible());
    tutorial->RestartDragCursor();
    EXPECT_TRUE(tutorial->IsDragCursorActive());
}

TEST_F(TutorialPresentationTest, TheEffectCardPeeksInAndHidesAgain)
{
    tutorial->MakeEffectCard("PYRAMIDS");
    Duv::Card* card = tutorial->GetEffectCard();
    ASSERT_TRUE(card);
    tutorial->ShowCardEffect("card_fly");
    EXPECT_FALSE(card->GetParent()) << "another name changes nothing";
    tutorial->ShowCardEffect("card_peek");
    EXPECT_EQ(tutorial->GetElements().Root(), card->GetParent());
    EXPECT_FLOAT_EQ(50, card->GetX());
    tutorial->ShowCardEffect("card_hide");
    EXPECT_FLOAT_EQ(-150, card->GetX());
}

TEST_F(TutorialPresentationTest, TheLastStepIsTheEnd)
{
    tutorial->SetStep(Zov::Tutorial::kLastStep);
    tutorial->NextStep();
    EXPECT_EQ(Zov::Tutorial::kLastStep, tutorial->GetStep());
    EXPECT_EQ(std::string(""), Zov::Tutorial::GetStepName(158));
    EXPECT_EQ(std::string("End"), Zov::Tutorial::GetStepName(157));
}

}  // namespace
}  // namespace tutorialtest
