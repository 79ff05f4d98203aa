// How displayed values follow logical ones: the next frame, animations made
// by AnimateChanges and the single-property operations, re-targeting, the
// short turn, visibility, parent changes, the replay guard, callbacks and
// delays; and the effects (pulsing, highlight, flashing, glow).
#include <cmath>

#include "engine/app/render/RenderState.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResTexture.h"
#include "engine/app/resources/ResourceManager.h"
#include "framework/ui/core/Component.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/framework/ui/UITestSupport.h"

namespace {

using Duv::Color4;
using Duv::Component;
using uitest::Box;
using uitest::Sized;
using Vesk::RefPtr;

// Radians in one degree. Component angles are in radians, so 350 degrees is passed as about 6.109.
constexpr float kDeg = 3.14159265358979f / 180.0f;

class ComponentAnimationTest : public uitest::UITest {
protected:
    // The x that is currently shown, which can differ from the logical x given to SetPosition
    // until a frame or an animation catches up.
    float ShownX(Component* c) const { return c->GetDisplayed().x; }
};

TEST_F(ComponentAnimationTest, AChangeNobodyAnimatesIsShownOnTheNextFrame)
{
    Component* box = Add(Sized(0, 0, 10, 10));
    // Brings the displayed values level with the initial ones, so that only later changes count as
    // differences. Most tests here begin this way.
    Frame();
    box->SetPosition(300, 40);
    box->SetSize(20, 30);
    box->SetRotation(1.0f);
    box->SetColor(1, 2, 3, 4);
    EXPECT_EQ(0, ShownX(box)) << "not before the frame";
    // Frame times are in milliseconds, while animation durations are in seconds.
    Frame(16);
    EXPECT_FALSE(box->IsAnimating());
    EXPECT_EQ(300, ShownX(box));
    EXPECT_EQ(30, box->GetDisplayed().height);
    EXPECT_EQ(1.0f, box->GetDisplayed().angle);
    EXPECT_EQ((Color4{1, 2, 3, 4}), box->GetDisplayedColor());
    EXPECT_EQ(300, box->DisplayedLocalToWorld(0, 0).x);
}

TEST_F(ComponentAnimationTest, AnimateChangesMovesOverItsDurationWithItsEasing)
{
    Component* box = Add(Sized(0, 0, 10, 10));
    Frame();
    box->SetPosition(400, 0);
    // Duration in seconds, then the easing number; 0 is linear elsewhere in these tests. At a
    // quarter of the time p = 0.25 gives 4 x 0.015625 = 0.0625, and 0.0625 x 400 = 25; at three
    // quarters the mirrored curve gives 400 - 25 = 375.
    box->AnimateChanges(0.4f, 2, false);  // cubic in-out
    // (time, displayed x): 4 p^3 below the half, mirrored above it.
    const std::pair<float, float> steps[] = {{100, 25}, {100, 200}, {100, 375}, {100, 400}};
    for (auto [ms, x] : steps) {
        Frame(ms);
        EXPECT_NEAR(x, ShownX(box), 0.01) << "after " << ms;
        EXPECT_NEAR(x, box->DisplayedLocalToWorld(0, 0).x, 0.01);
        // Also true on the fourth step, which already shows the final 400: the animation is
        // dropped one frame later.
        EXPECT_TRUE(box->IsAnimating());
    }
    Frame(100);
    EXPECT_FALSE(box->IsAnimating());
    EXPECT_EQ(400, box->DisplayedLocalToWorld(0, 0).x);
}

TEST_F(ComponentAnimationTest, RetargetingAPositionJumpsToTheFirstTargetButOtherPropertiesDoNot)
{
    Component* box = Add(Sized(0, 0, 10, 10));
    Frame();
    box->SetPosition(100, 0);
    box->SetRotation(1.0f);
    box->SetScale(2, 2);
    box->SetColor(0, 0, 0, 255);
    // Four properties change at once and each gets its own animation, so their behaviour on
    // re-targeting can be compared.
    box->AnimateChanges(1.0f, 0, false);
    Frame(500);
    EXPECT_FLOAT_EQ(50, ShownX(box));
    EXPECT_FLOAT_EQ(0.5f, box->GetDisplayed().angle);
    EXPECT_FLOAT_EQ(1.5f, box->GetDisplayed().scaleX);
    // Half way from 255 to 0 is 127.5, cut down to 127.
    EXPECT_EQ((Color4{127, 127, 127, 255}), box->GetDisplayedColor());

    box->SetPosition(300, 0);
    box->SetRotation(2.0f);
    box->SetScale(3, 3);
    box->SetColor(255, 255, 255, 255);
    box->AnimateChanges(1.0f, 0, false);
    // A frame of no length shows the starting values of the new animations.
    Frame(0);
    EXPECT_FLOAT_EQ(100, ShownX(box)) << "the position starts from the first target";
    EXPECT_FLOAT_EQ(0.5f, box->GetDisplayed().angle) << "the angle goes on from where it is shown";
    EXPECT_FLOAT_EQ(1.5f, box->GetDisplayed().scaleX);
    EXPECT_EQ((Color4{127, 127, 127, 255}), box->GetDisplayedColor());
    Frame(500);
    // Half way again, from the different starts: 100 to 300 gives 200, 0.5 to 2 gives 1.25, and
    // 1.5 to 3 gives 2.25.
    EXPECT_FLOAT_EQ(200, ShownX(box));
    EXPECT_FLOAT_EQ(1.25f, box->GetDisplayed().angle);
    EXPECT_FLOAT_EQ(2.25f, box->GetDisplayed().scaleX);
}

TEST_F(ComponentAnimationTest, AnimatePositionAppendsASegmentToTheRunningAnimation)
{
    Component* box = Add(Sized(0, 0, 10, 10));
    Frame();
    box->SetPosition(100, 0);
    Vesk::AnimInstance* first = box->AnimatePosition(1.0f, 0, 0);
    Frame(500);
    EXPECT_FLOAT_EQ(50, ShownX(box));
    box->SetPosition(300, 0);
    // The new target is queued behind the running segment, so unlike AnimateChanges this does not
    // cut the first movement short.
    EXPECT_EQ(first, box->AnimatePosition(1.0f, 0, 0)) << "the running animation is kept";
    // The first 500 ms finish the move to 100, the other 500 ms are half of the move from 100 to
    // 300.
    Frame(1000);
    EXPECT_FLOAT_EQ(200, ShownX(box)) << "half way through the appended second";
    Frame(500);
    EXPECT_FLOAT_EQ(300, ShownX(box));
}

TEST_F(ComponentAnimationTest, AnAngleTurnsTheShortWay)
{
    Component* box = Add(Sized(0, 0, 10, 10));
    // Set before the first frame, so 350 degrees is simply the shown starting angle.
    box->SetRotation(350 * kDeg);
    Frame();
    box->SetRotation(10 * kDeg);
    box->AnimateChanges(1.0f, 0, false);
    // Turning from 350 to 10 degrees is 20 forwards. The start is moved by a whole turn, 350 - 360
    // = -10, so that plain interpolation takes that way.
    Frame(0);
    EXPECT_NEAR(-10 * kDeg, box->GetDisplayed().angle, 1e-4) << "the start is reduced to -10 degrees";
    Frame(500);
    EXPECT_NEAR(0, box->GetDisplayed().angle, 1e-4);
    Frame(500);
    EXPECT_NEAR(10 * kDeg, box->GetDisplayed().angle, 1e-4);

    // The other way round: from 10 to 350 degrees turns back by 20 (the
    // start becomes 370 degrees, so half way is a whole turn).
    box->SetRotation(350 * kDeg);
    box->AnimateChanges(1.0f, 0, false);
    Frame(500);
    // The displayed angle is not reduced to one turn: half way between 370 and 350 it is 360
    // degrees, not 0.
    EXPECT_NEAR(360 * kDeg, box->GetDisplayed().angle, 1e-4);
}

TEST_F(ComponentAnimationTest, HidingWaitsForTheEndShowingIsImmediate)
{
    Component* box = Add(Sized(0, 0, 10, 10));
    Frame();
    // IsVisible reports the shown state, so it stays true after this call until the animation has
    // run its full second.
    box->SetVisible(false);
    box->AnimateChanges(1.0f, 0, false);
    for (int i = 0; i < 9; ++i) {
        Frame(100);
        EXPECT_TRUE(box->IsVisible()) << "at " << (i + 1) * 100 << " ms";
    }
    Frame(100);
    EXPECT_FALSE(box->IsVisible());
    // More frames past the end make sure that the component does not come back.
    Frames(3, 100);
    EXPECT_FALSE(box->IsVisible());

    box->SetVisible(true);
    box->AnimateChanges(1.0f, 0, false);
    Frame(100);
    EXPECT_TRUE(box->IsVisible());
    // Runs to 1300 ms, beyond the end of the animation, to see that finishing it does not hide the
    // component.
    Frames(12, 100);
    EXPECT_TRUE(box->IsVisible());
}

TEST_F(ComponentAnimationTest, ReparentingInPlaceDoesNotAnimateThePosition)
{
    Component* from = Add(Sized(100, 100, 400, 300));
    Component* to = Add(Sized(600, 300, 400, 300));
    to->SetScale(2, 2);
    // Local 40 in a parent at 100, so the item stands at x = 140 in the world.
    Component* item = Add(Sized(40, 30, 20, 20), from);
    Frame();
    // With true the item keeps its place and size on screen. As the new parent is scaled by 2, its
    // own scale has to become 0.5, which is why the scale is animated and the position is not.
    item->Reparent(to, true);
    item->AnimateChanges(1.0f, 0, false);
    EXPECT_EQ(nullptr, item->GetTimeline()->FindByTag(Duv::kPropPosition));
    EXPECT_NE(nullptr, item->GetTimeline()->FindByTag(Duv::kPropScaleX)) << "its own scale changed";
    Frame(100);
    EXPECT_NEAR(140, item->DisplayedLocalToWorld(0, 0).x, 1e-3);

    // Moved by a re-parent without keeping its place: it flies from where it was.
    Component* other = Add(Sized(0, 0, 10, 10));
    item->AnimateChanges(0.0f, 0, true);
    // SetParent makes no correction for the new parent, so the item's place in the world changes
    // and there is a distance to fly.
    item->SetParent(other);
    item->AnimateChanges(1.0f, 0, false);
    Vesk::AnimInstance* flight = item->GetTimeline()->FindByTag(Duv::kPropPosition);
    // The flight starts at the old world place, 140, translated into the new parent's coordinates.
    ASSERT_NE(nullptr, flight);
    Frame(0);
    EXPECT_NEAR(140, item->DisplayedLocalToWorld(0, 0).x, 1e-3);
}

TEST_F(ComponentAnimationTest, DuringTheReplayOfASavedGameNothingAnimates)
{
    uitest::CurrentSession current;
    current.Replay();
    Component* box = Add(Sized(0, 0, 10, 10));
    Frame();
    box->SetPosition(300, 0);
    box->SetColor(9, 9, 9, 9);
    box->SetVisible(false);
    // During a replay this applies every pending change on the spot: the checks below hold without
    // another frame.
    box->AnimateChanges(1.0f, 0, false);
    EXPECT_FALSE(box->IsAnimating());
    EXPECT_EQ(300, ShownX(box));
    EXPECT_EQ((Color4{9, 9, 9, 9}), box->GetDisplayedColor());
    box->SetPosition(500, 0);
    // Even a forced animation is refused, and no timeline is ever created for the box.
    EXPECT_EQ(nullptr, box->AnimateProperty(Duv::kPropPosition, 1.0f, 0, 0, true));
    EXPECT_EQ(nullptr, box->GetTimeline());
}

TEST_F(ComponentAnimationTest, AnimatePropertyTakesTheChangedOnesOrAllWhenForced)
{
    Component* box = Add(Sized(0, 0, 10, 10));
    Frame();
    EXPECT_EQ(nullptr, box->AnimateProperty("no such property", 1.0f, 0, 0, false));
    // Only the width differs, since the height was 10 already; hence a single animation.
    box->SetSize(40, 10);
    box->AnimateAllProperties(1.0f, 0, 0);
    EXPECT_EQ(1, box->GetTimeline()->GetCount());
    EXPECT_NE(nullptr, box->GetTimeline()->FindByTag(Duv::kPropWidth));
    // A null tag removes all running animations, so the counts that follow start from zero.
    box->StopAnimation(nullptr);
    // Starts ten animations, one for each property in the table of the next test, but returns null
    // rather than one of them.
    EXPECT_EQ(nullptr, box->AnimateAllForced(1.0f));
    EXPECT_EQ(10, box->GetTimeline()->GetCount());
    box->StopAnimation(nullptr);
    // A named property is animated whether it changed or not; text names work too.
    EXPECT_NE(nullptr, box->AnimateProperty("angle", 1.0f, 0, 0, false));
    EXPECT_EQ(1, box->GetTimeline()->GetCount());
}

// Each single-property operation animates its own property, and only that one.
TEST_F(ComponentAnimationTest, EachSinglePropertyOperationAnimatesItsOwnProperty)
{
    using Op = Vesk::AnimInstance* (Component::*)(float, int32_t, int32_t);
    // The operations share one signature, so a pointer to each can be paired with the tag its
    // animation must carry.
    const struct {
        Op op;
        const char* tag;
    } cases[] = {{&Component::AnimateColor, Duv::kPropColor},     {&Component::AnimatePosition, Duv::kPropPosition},
                 {&Component::AnimateAngle, Duv::kPropAngle},     {&Component::AnimateAngleX, Duv::kPropAngleX},
                 {&Component::AnimateAngleY, Duv::kPropAngleY},   {&Component::AnimateWidth, Duv::kPropWidth},
                 {&Component::AnimateHeight, Duv::kPropHeight},   {&Component::AnimateVisible, Duv::kPropVisible},
                 {&Component::AnimateScaleX, Duv::kPropScaleX},   {&Component::AnimateScaleY, Duv::kPropScaleY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // A new box for each operation, so the count of one can't include an earlier round.
        // Nothing was changed on it: these operations animate even an unchanged property.
        Component* box = Add(Sized(0, 0, 10, 10));
        Frame();
        // Calls the operation through its member pointer; the parentheses are needed because the
        // call binds tighter than ->*.
        EXPECT_NE(nullptr, (box->*c.op)(1.0f, 0, 0));
        EXPECT_EQ(1, box->GetTimeline()->GetCount());
        EXPECT_NE(nullptr, box->GetTimeline()->FindByTag(c.tag));
    }
}

TEST_F(ComponentAnimationTest, StoppingJumpsToTheEndRemovingLeavesTheValueWhereItIs)
{
    Component* box = Add(Sized(0, 0, 10, 10));
    Frame();
    int finished = 0;
    box->SetPendingCallbacks(nullptr, [&] { ++finished; }, nullptr);
    box->SetPosition(500, 0);
    box->SetSize(20, 10);
    box->AnimateChanges(1.0f, 0, false);
    Frame(300);
    // Ends everything at once: all properties take their target values and the timeline is
    // emptied, but the end callback is dropped.
    box->StopAnimations();
    EXPECT_EQ(500, ShownX(box));
    EXPECT_EQ(20, box->GetDisplayed().width);
    EXPECT_EQ(0, box->GetTimeline()->GetCount());
    EXPECT_EQ(0, finished) << "end callbacks are not run";

    box->SetPosition(0, 0);
    box->AnimateChanges(1.0f, 0, false);
    Frame(300);
    // Removes only the animation with this tag and leaves the value where it is: 300 ms of the way
    // from 500 to 0 is 500 - 150 = 350.
    box->StopAnimation(Duv::kPropPosition);
    EXPECT_FLOAT_EQ(350, ShownX(box));
    EXPECT_EQ(0, box->GetTimeline()->GetCount());
}

TEST_F(ComponentAnimationTest, PendingCallbacksGoToTheFirstAnimationOrEndAtOnceWhenApplied)
{
    Component* box = Add(Sized(0, 0, 10, 10));
    Frame();
    std::vector<std::string> calls;
    box->SetPendingCallbacks([&] { calls.push_back("start"); }, [&] { calls.push_back("end"); }, nullptr);
    box->SetPosition(100, 0);
    box->SetColor(0, 0, 0, 0);
    // Two properties are animated but the callbacks belong to the first animation only, so each is
    // called once and not twice.
    box->AnimateChanges(0.5f, 0, false);
    Frame(100);
    EXPECT_EQ((std::vector<std::string>{"start"}), calls);
    Frames(6, 100);
    EXPECT_EQ((std::vector<std::string>{"start", "end"}), calls);

    calls.clear();
    box->SetPendingCallbacks(nullptr, [&] { calls.push_back("end"); }, nullptr);
    // Nothing was changed or animated here, so the frame itself runs the waiting end callback.
    Frame();
    EXPECT_EQ((std::vector<std::string>{"end"}), calls) << "the next frame applies at once and ends";
}

TEST_F(ComponentAnimationTest, TheNextDelayHoldsTheAnimationsOfOneAnimateChanges)
{
    Component* box = Add(Sized(0, 0, 10, 10));
    Frame();
    box->SetNextAnimationDelay(0.5f);
    box->SetPosition(100, 0);
    box->AnimateChanges(1.0f, 0, false);
    // The delay is used up by one AnimateChanges and does not hold back later ones.
    EXPECT_EQ(0, box->GetNextAnimationDelay());
    Frame(400);
    EXPECT_EQ(0, ShownX(box));
    Frame(100);  // the frame that ends the delay counts into the animation
    // The animation has now run 100 + 400 = 500 ms of its second, which gives 50. Had the frame
    // that ended the delay not counted, it would be 40.
    Frame(400);
    EXPECT_FLOAT_EQ(50, ShownX(box));
}

TEST_F(ComponentAnimationTest, RemoveWhenAnimationsEndWaitsForTheLongest)
{
    Component* box = Add(Sized(0, 0, 10, 10));
    // Removal drops the tree's reference. This one keeps the box alive so that its parent can
    // still be asked for afterwards.
    RefPtr<Component> keep(box);
    Frame();
    box->SetPosition(100, 0);
    box->AnimatePosition(0.4f, 0, 0);
    box->SetSize(30, 30);
    box->AnimateWidth(1.0f, 0, 0);
    box->RemoveWhenAnimationsEnd();
    // Exactly one second, the length of the width animation. The box is still in the tree on the
    // frame that reaches the end, long after the 0.4 second move is over.
    Frames(10, 100);
    EXPECT_EQ(root.Get(), box->GetParent());
    Frames(2, 100);
    EXPECT_EQ(nullptr, box->GetParent());

    Component* still = Add(Sized(0, 0, 10, 10));
    RefPtr<Component> keep2(still);
    // With nothing running there is nothing to wait for, and the next frame removes it.
    still->RemoveWhenAnimationsEnd();
    Frame();
    EXPECT_EQ(nullptr, still->GetParent());
}

// --- effects ---------------------------------------------------------------------------------

TEST_F(ComponentAnimationTest, PulsingSwingsTheScaleAndFinishesItsCycleWhenStopped)
{
    Component* box = Add(Sized(0, 0, 10, 10));
    // A scale other than 1 shows that the pulse multiplies the logical scale: at the peak 2 x 1.1
    // = 2.2.
    box->SetScale(2, 2);
    Frame();
    // The second argument switches the effect off when true and on when false.
    box->SetEffect(Duv::kEffectPulsing, false);
    EXPECT_TRUE(box->HasEffect("pulsing"));
    // Base 1.0, peak 1.1 at half a second, cubic in-out.
    const float expected[] = {1.05f, 1.1f, 1.05f, 1.0f, 1.05f};
    for (float factor : expected) {
        Frame(250);
        EXPECT_NEAR(2 * factor, box->GetDisplayed().scaleX, 1e-4);
        EXPECT_EQ(2, box->GetScaleX()) << "the logical scale stays";
    }
    // Stopped at 1250 ms, a quarter into the second cycle and on the way up. The cycle is
    // completed: the peak at 1500 ms, the base at 2000 ms.
    box->SetEffect(Duv::kEffectPulsing, true);
    Frame(250);
    EXPECT_NEAR(2.2f, box->GetDisplayed().scaleX, 1e-4) << "the swing goes on to its end";
    Frame(500);
    EXPECT_NEAR(2.0f, box->GetDisplayed().scaleX, 1e-4);
    Frame(250);
    Frame(250);
    EXPECT_NEAR(2.0f, box->GetDisplayed().scaleX, 1e-4);
    // Pulsing has a timeline of its own, which is empty once the last cycle has ended.
    EXPECT_EQ(0, box->GetPulsingTimeline()->GetCount());
}

TEST_F(ComponentAnimationTest, PulsingRunsAtTheSessionStatesSpeed)
{
    uitest::CurrentSession current;
    current.SetSpeed(2.0f);
    Component* box = Add(Sized(0, 0, 10, 10));
    box->SetEffect(Duv::kEffectPulsing, false);
    Frame(500);
    // A speed of 2 makes the 500 ms frame count as 250 ms, which is half way up to the peak: 1.05
    // and not 1.1.
    EXPECT_NEAR(1.05f, box->GetDisplayed().scaleX, 1e-4) << "half a second of the game is a quarter of the swing";
}

TEST_F(ComponentAnimationTest, HighlightOfAnAncestorAddsAnAdditivePass)
{
    // The panel has no background and draws nothing itself, so the added quad must come from the
    // child below it.
    Component* panel = Add(Sized(0, 0, 500, 500));
    Add(Box(10, 10, 100, 100, {255, 255, 255, 255}), panel);
    Frame();
    EXPECT_EQ(1u, DrawQuads().size());
    panel->SetEffect(Duv::kEffectHighlight, false);
    Frame();
    const auto lit = DrawQuads();
    ASSERT_EQ(2u, lit.size());
    EXPECT_NE(Vesk::BlendStateBits(Vesk::kBlendAdditive), lit[0].blend);
    // The highlight is a second quad over the same rectangle, drawn after the normal one, because
    // it adds light to what is already there.
    EXPECT_EQ(Vesk::BlendStateBits(Vesk::kBlendAdditive), lit[1].blend);
    // The background's colour with the highlight amount as alpha.
    EXPECT_EQ(Vesk::MakeColor(64, 64, 64, 64), lit[1].color);
    EXPECT_EQ(lit[0].X0(), lit[1].X0());
    panel->SetEffect(Duv::kEffectHighlight, true);
    Frame();
    EXPECT_EQ(1u, DrawQuads().size());
}

TEST_F(ComponentAnimationTest, FlashingAddsAPassWithTheCurrentFlashValue)
{
    Component* box = Add(Box(10, 10, 100, 100, {255, 255, 255, 255}));
    box->SetEffect(Duv::kEffectFlashing, false);
    Frame(250);
    const auto quads = DrawQuads();
    ASSERT_EQ(2u, quads.size());
    EXPECT_EQ(Vesk::BlendStateBits(Vesk::kBlendAdditive), quads[1].blend);
    // The value climbs from 0 and is at half of 128 after 250 ms. It is used as the alpha of the
    // added pass.
    EXPECT_EQ(64, Vesk::ColorA(quads[1].color)) << "half way up to 128";
    EXPECT_EQ(64, box->GetFlashingValue());
}

TEST_F(ComponentAnimationTest, GlowIsDrawnAFifthWiderAroundTheComponent)
{
    Vesk::ResourceManager resources;
    // This fixture registers no resource manager, so the test provides one of its own for the glow
    // image.
    Vesk::SetResourceManager(&resources);
    civtest::SolidImage pixels(4, 4, 0xFFFFFFFF);
    RefPtr<Vesk::Texture> glow(new Vesk::Texture(pixels.desc));
    // The effect finds its image under this name.
    resources.Add(Vesk::CreateResTexture(glow, "parts/glow.png"));

    Component* box = Add(Box(100, 100, 200, 100, {255, 255, 255, 255}));
    box->GetEffectSettings().glowColor = {255, 0, 0, 255};
    box->SetEffect(Duv::kEffectGlow, false);
    Frame();
    const auto quads = DrawQuads();
    ASSERT_EQ(2u, quads.size());
    // The glow is drawn first, beneath the component, and reaches out by a fortieth of the size on
    // each side: 200 / 40 = 5 and 100 / 40 = 2.5, so 200 x 100 becomes 210 x 105.
    EXPECT_FLOAT_EQ(95, quads[0].X0());
    EXPECT_FLOAT_EQ(97.5f, quads[0].Y0());
    EXPECT_FLOAT_EQ(305, quads[0].X1());
    EXPECT_FLOAT_EQ(202.5f, quads[0].Y1());
    EXPECT_EQ(Vesk::MakeColor(255, 0, 0, 255), quads[0].color);
    EXPECT_TRUE(quads[0].textured);
    EXPECT_FLOAT_EQ(100, quads[1].X0()) << "then the component itself";
    // The manager is local to the test, so the global pointer has to be cleared before it goes out
    // of scope.
    Vesk::SetResourceManager(nullptr);
}

TEST_F(ComponentAnimationTest, DeactivateDropsEveryEffectAndGestureInTheSubtree)
{
    Component* panel = Add(Sized(0, 0, 100, 100));
    Component* child = Add(Sized(0, 0, 10, 10), panel);
    panel->SetEffect(Duv::kEffectPulsing, false);
    child->SetEffect(Duv::kEffectHighlight, false);
    // Ignoring taps is switched off here, which makes the child accept the tap gesture.
    child->SetTapIgnored(false);
    child->BlockGesture(Vesk::kDragGestureEvent);
    // Called on the panel only, yet it reaches the child too. It clears effects and accepted
    // gestures, but not the gestures a component blocks.
    panel->Deactivate();
    EXPECT_FALSE(panel->HasEffect(Duv::kEffectPulsing));
    EXPECT_FALSE(child->HasEffect(Duv::kEffectHighlight));
    EXPECT_FALSE(child->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0));
    EXPECT_TRUE(child->IsGestureBlocked(Vesk::kDragGestureEvent)) << "the intercepted set stays";
    // Deactivating is not final: taps can be accepted again afterwards, one component at a time,
    // so the panel still refuses them.
    child->SetTapIgnored(false);
    EXPECT_TRUE(child->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0));
    EXPECT_FALSE(panel->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0));
}

}  // namespace
