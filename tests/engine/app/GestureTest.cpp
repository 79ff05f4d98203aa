// Gestures from injected pointer events: the router's touch records, the
// recognisers' thresholds and events, and delivery to the right accepter
// through a dispatcher over the scene stack.
#include <sstream>

#include "engine/app/input/GestureRecognisers.h"
#include "engine/app/input/GestureRouter.h"
#include "engine/app/input/SceneGestureDispatcher.h"
#include "platform/s3eCallbacks.h"
#include "platform/s3ePointer.h"
#include "tests/engine/app/AppTestSupport.h"

namespace {

using apptest::Log;
using Vesk::RefPtr;

// Milliseconds of fake time. The router reads it through Now, and it moves only when a test calls
// Wait or Frame, so hold times are exact to the millisecond.
uint64_t g_now = 0;
uint64_t Now() { return g_now; }


// "Type x,y ..." with the fields that matter for each family.
std::string Describe(const Vesk::GestureEvent* e)
{
    // The casts are tried one after another and not as an else chain, so whichever event class
    // matches appends its own fields. The type name in front tells start, move and end apart where
    // one class serves all three.
    std::ostringstream out;
    out << e->GetTypeName();
    if (auto* t = dynamic_cast<const Vesk::TouchGestureEvent*>(e)) out << " " << t->touchId << " " << apptest::LogScene::Num(t->x) << "," << apptest::LogScene::Num(t->y);
    if (auto* t = dynamic_cast<const Vesk::TapGestureEvent*>(e)) out << " " << apptest::LogScene::Num(t->x) << "," << apptest::LogScene::Num(t->y) << " b" << t->button;
    if (auto* t = dynamic_cast<const Vesk::DoubleTapGestureEvent*>(e)) out << " " << apptest::LogScene::Num(t->x) << "," << apptest::LogScene::Num(t->y);
    if (auto* t = dynamic_cast<const Vesk::DragGestureEvent*>(e)) {
        out << " " << t->touchId << " " << apptest::LogScene::Num(t->x) << "," << apptest::LogScene::Num(t->y);
        // The type is compared as a pointer, since the names compare by identity. Only the move
        // prints its delta; start and end lines stop at the position.
        if (e->GetTypeName() == Vesk::kDragMoveGestureEvent) out << " d" << apptest::LogScene::Num(t->dx) << "," << apptest::LogScene::Num(t->dy);
    }
    if (auto* t = dynamic_cast<const Vesk::SwipeGestureEvent*>(e))
        out << " " << apptest::LogScene::Num(t->startX) << "," << apptest::LogScene::Num(t->startY) << "->" << apptest::LogScene::Num(t->endX) << "," << apptest::LogScene::Num(t->endY) << " "
            << t->durationMs << "ms";
    if (auto* t = dynamic_cast<const Vesk::PinchGestureEvent*>(e))
        out << " " << apptest::LogScene::Num(t->x) << "," << apptest::LogScene::Num(t->y) << " d" << apptest::LogScene::Num(t->distanceChange);
    if (auto* t = dynamic_cast<const Vesk::ScrollGestureEvent*>(e)) out << " " << apptest::LogScene::Num(t->x) << "," << apptest::LogScene::Num(t->y);
    if (auto* t = dynamic_cast<const Vesk::MouseoverGestureEvent*>(e)) out << " " << t->touchId << " " << apptest::LogScene::Num(t->x) << "," << apptest::LogScene::Num(t->y);
    if (auto* t = dynamic_cast<const Vesk::MultiPointDragGestureEvent*>(e)) {
        out << " n" << t->pointCount << " " << apptest::LogScene::Num(t->x) << "," << apptest::LogScene::Num(t->y);
        if (e->GetTypeName() == Vesk::kMultiPointDragMoveGestureEvent) out << " d" << apptest::LogScene::Num(t->dx) << "," << apptest::LogScene::Num(t->dy);
    }
    if (auto* t = dynamic_cast<const Vesk::DragTapRotateGestureEvent*>(e))
        out << " dir" << t->direction << " " << apptest::LogScene::Num(t->firstX) << "," << apptest::LogScene::Num(t->firstY) << " " << apptest::LogScene::Num(t->secondX) << ","
            << apptest::LogScene::Num(t->secondY);
    return out.str();
}

// A rectangle in design units that accepts some families.
class Box : public Vesk::GestureAccepter {
public:
    Box(std::string name, float x0, float y0, float x1, float y1, std::initializer_list<const char*> families)
        : name(std::move(name)), m_x0(x0), m_y0(y0), m_x1(x1), m_y1(y1)
    {
        for (const char* f : families) AcceptGesture(f);
    }
    // The left and top edges belong to the box, the right and bottom ones do not. Two boxes that
    // meet at x = 100 therefore never both claim that point.
    bool Contains(float x, float y) const { return x >= m_x0 && x < m_x1 && y >= m_y0 && y < m_y1; }

    std::string name;
    // What BoxDispatcher returns for a delivery to this box. A test sets it to false to play a
    // target that turns a gesture down at its start.
    bool handled = true;

private:
    float m_x0, m_y0, m_x1, m_y1;
};

// Finds the first box under the point that accepts the family; logs deliveries.
class BoxDispatcher : public Vesk::GestureDispatcher {
public:
    explicit BoxDispatcher(Log& log) : m_log(log) {}
    // A box that contains the point but does not accept the family is passed over and the search
    // goes on. BoxScene further down behaves differently: there the top box ends the search
    // whether it accepts or not.
    Vesk::GestureAccepter* FindGestureTarget(float x, float y, const char* family) override
    {
        for (Box* box : boxes)
            if (box->Contains(x, y) && box->AcceptsGesture(family, x, y)) return box;
        return nullptr;
    }
    bool DispatchGestureEvent(Vesk::GestureAccepter* target, Vesk::GestureEvent* event) override
    {
        // The cast is valid because FindGestureTarget hands out nothing but Box pointers. The line
        // is logged before the result is returned, so an event that the box refuses still shows in
        // the log.
        Box* box = static_cast<Box*>(target);
        m_log.push_back(box->name + ": " + Describe(event));
        return box->handled;
    }
    std::vector<Box*> boxes;

private:
    Log& m_log;
};

class GestureTest : public apptest::PlatformTest {
protected:
    void SetUp() override
    {
        apptest::PlatformTest::SetUp();
        // The clock is a global, so it is reset here to keep one test's waits out of the next. The
        // start is not 0 because one test passes g_now as an event's system time, where 0 stands
        // for no time.
        g_now = 1000;
        game = new Vesk::NullGame;  // its timer list runs the tap's wait
        router.Init();
        router.SetClock(&Now);
        router.AddDispatcher(&dispatcher);
    }
    void TearDown() override
    {
        // The router is shut down while the game and the platform still exist; the order is the
        // reverse of SetUp.
        router.Shutdown();
        game.Reset();
        apptest::PlatformTest::TearDown();
    }

    // The button number becomes the touch id, so Press with button 1 opens touch 1 beside touch 0.
    // This is how the tests get two fingers out of one pointer.
    void Press(int32_t x, int32_t y, int32_t button = 0) { router.HandleButton(button, true, x, y); }
    void Release(int32_t x, int32_t y, int32_t button = 0) { router.HandleButton(button, false, x, y); }
    void Move(int32_t x, int32_t y) { router.HandleMotion(x, y); }
    // Moves the clock alone. The game's timers do not run, so a tap that waits for a second one is
    // not released by this; Frame is needed there.
    void Wait(uint64_t ms) { g_now += ms; }
    // Game time for the game's timers (the tap's double-tap wait).
    void Frame(float ms)
    {
        // The clock moves before the update, so whatever fires inside Update already sees the new
        // time. The cast drops fractions of a millisecond, so whole values keep the clock and the
        // game time in step.
        g_now += uint64_t(ms);
        game->Update(ms);
    }
    // Keeps the lines that contain the text anywhere, not just at their start. Only("Tap") thus
    // also returns DoubleTapGestureEvent lines, which the double-tap test relies on.
    Log Only(const std::string& prefix) const
    {
        Log out;
        for (const std::string& line : log)
            if (line.find(prefix) != std::string::npos) out.push_back(line);
        return out;
    }

    // Declared ahead of the dispatcher, which holds a reference to it: members are built in this
    // order and destroyed in reverse.
    Log log;
    RefPtr<Vesk::BaseGame> game;
    Vesk::GestureRouter router;
    BoxDispatcher dispatcher{log};
};

// The router feeds every change to every recogniser; what they deliver shows
// the records they were fed: on a motion the hover pointer (-1) comes first,
// then the touch, while the router still holds the touch's previous place
// (the drag reads its delta from it).
TEST_F(GestureTest, ThePointerBecomesTouchRecordsAndTheHoverPointer)
{
    Box all("all", 0, 0, 10000, 10000, {Vesk::kTouchGestureEvent, Vesk::kDragGestureEvent, Vesk::kMouseoverGestureEvent});
    dispatcher.boxes = {&all};
    Press(10, 20);
    Move(15, 25);
    Release(15, 25);
    // The drag starts on the press itself because the box takes no taps. Its move reads d5,5 from
    // 15-10 and 25-20. The press brings no mouseover; that begins with the first motion, and the
    // touch that follows on the same box then counts as a move.
    EXPECT_EQ(Log({"all: TouchStartGestureEvent 0 10,20", "all: DragStartGestureEvent 0 10,20",
                   "all: MouseoverStartGestureEvent -1 15,25", "all: TouchMoveGestureEvent 0 15,25",
                   "all: DragMoveGestureEvent 0 15,25 d5,5", "all: MouseoverMoveGestureEvent 0 15,25",
                   "all: TouchEndGestureEvent 0 15,25", "all: DragEndGestureEvent 0 15,25"}),
              log);
    EXPECT_EQ(0u, router.GetTouchCount());

    // A wheel step makes no touch.
    router.HandleButton(3, true, 5, 5);
    router.HandleButton(3, false, 5, 5);
    EXPECT_EQ(0u, router.GetTouchCount());

    // Motions carry touch id 0: with only the right button down they move
    // the hover pointer alone.
    log.clear();
    Press(1, 1, 1);
    Move(2, 2);
    Release(2, 2, 1);
    // The mouseover line is a move and not a start because the box has been hovered since the
    // first part. Clearing the log does not reset what the recognisers remember.
    EXPECT_EQ(Log({"all: TouchStartGestureEvent 1 1,1", "all: DragStartGestureEvent 1 1,1",
                   "all: MouseoverMoveGestureEvent -1 2,2", "all: TouchEndGestureEvent 1 2,2",
                   "all: DragEndGestureEvent 1 2,2"}),
              log);

    // Releases and moves of touches that are not down are ignored; a move
    // still moves the hover pointer.
    log.clear();
    Release(0, 0, 2);
    router.HandleTouch(7, 0, 0, Vesk::kTouchMoved);
    EXPECT_EQ(Log({"all: MouseoverMoveGestureEvent -1 0,0"}), log);
    EXPECT_EQ(0u, router.GetTouchCount());
}

// While touch 0 is down the press of button 1 is dropped, so its release later finds no touch 1
// and is dropped too. Touch 0 still ends normally.
TEST_F(GestureTest, SingleTouchModeIgnoresASecondButtonAndItsRelease)
{
    Box all("all", 0, 0, 10000, 10000, {Vesk::kTouchGestureEvent});
    dispatcher.boxes = {&all};
    router.SetSingleTouch(true);
    Press(0, 0);
    Press(0, 0, 1);
    Release(0, 0, 1);
    Release(0, 0);
    EXPECT_EQ(Log({"all: TouchStartGestureEvent 0 0,0", "all: TouchEndGestureEvent 0 0,0"}), log);
}

TEST_F(GestureTest, TapDistanceFollowsTheDensity)
{
    // Read from a fresh router that was never given a density, which shows the default. With 240
    // dpi set the distance becomes 48 pixels, a fifth of the density.
    EXPECT_FLOAT_EQ(100.0f, Vesk::GestureRouter().GetTapDistance());
    router.SetDpi(240);
    EXPECT_FLOAT_EQ(48.0f, router.GetTapDistance());
    // Both limits are inclusive: 48 pixels and 500 ms still pass, while 49 pixels or 501 ms fail
    // on their own even when the other value is well inside.
    const struct {
        int32_t dx;
        int64_t ms;
        bool within;
    } cases[] = {{40, 400, true}, {40, 500, true}, {40, 501, false}, {49, 100, false}, {48, 0, true}};
    for (const auto& c : cases) {
        // Both records share y = 100, so the distance between them is just dx.
        const Vesk::TouchRecord a{0, 100, 100, 0}, b{0, 100 + c.dx, 100, 2};
        EXPECT_EQ(c.within, router.IsWithinTapDistance(a, b, c.ms)) << c.dx << " px, " << c.ms << " ms";
    }
}

TEST_F(GestureTest, ToDesignAppliesTheScreenTransform)
{
    float x = 30, y = 40;
    // ToDesign changes its arguments in place. With no transform set it leaves them as they are,
    // so x and y still hold 30 and 40 for the second call below.
    router.ToDesign(x, y);
    EXPECT_FLOAT_EQ(30, x);
    EXPECT_FALSE(router.IsTransformSet());
    Vesk::AffineTransform halfSize;  // window pixels to design units at 2x
    // Elements 0 and 4 scale x and y, and element 9 shifts x. The point 30,40 becomes 30*2-100 =
    // -40 and 40*2 = 80.
    halfSize.m[0] = 2;
    halfSize.m[4] = 2;
    halfSize.m[9] = -100;
    router.SetScreenTransform(halfSize);
    EXPECT_TRUE(router.IsTransformSet());
    router.ToDesign(x, y);
    EXPECT_FLOAT_EQ(-40, x);
    EXPECT_FLOAT_EQ(80, y);
}

TEST_F(GestureTest, ATapIsAQuickShortPressAndRelease)
{
    Box button("button", 0, 0, 500, 500, {Vesk::kTapGestureEvent});
    dispatcher.boxes = {&button};
    struct Case {
        const char* name;
        // The id given to HandleButton. The number in the event differs for two of them: id 1 is
        // reported as b2 and id 2 as b1.
        int32_t buttonId;
        // Pixels moved in x between press and release. The tap is reported where the release
        // happened, hence 105,100 for a move of 5. A move of 120 exceeds the default distance of
        // 100.
        int32_t moveBy;
        uint64_t holdMs;
        Log expected;
    };
    const Case cases[] = {
        {"left", 0, 0, 200, {"button: TapGestureEvent 100,100 b0"}},
        {"right", 1, 0, 200, {"button: TapGestureEvent 100,100 b2"}},
        {"middle", 2, 0, 200, {"button: TapGestureEvent 100,100 b1"}},
        {"at the time limit", 0, 5, 500, {"button: TapGestureEvent 105,100 b0"}},
        {"too long", 0, 0, 501, {}},
        {"too far", 0, 120, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Press(100, 100, c.buttonId);
        Wait(c.holdMs);
        Release(100 + c.moveBy, 100, c.buttonId);
        EXPECT_EQ(c.expected, Only("Tap"));
        // Puts a second between the cases so that one press cannot be paired with the next.
        Wait(1000);
    }
}

TEST_F(GestureTest, OnATargetThatTakesDoubleTapsTheTapWaitsAndADoubleTapReplacesIt)
{
    Box card("card", 0, 0, 500, 500, {Vesk::kTapGestureEvent, Vesk::kDoubleTapGestureEvent});
    dispatcher.boxes = {&card};
    Press(100, 100);
    Frame(50);
    Release(100, 100);
    // The wait counts from the release: after 299 ms the tap is still held back, and the one
    // millisecond that follows makes it 300 and lets it out. Frame is used because the wait is a
    // timer of the game.
    Frame(299);
    EXPECT_TRUE(Only("Tap").empty());
    Frame(1);
    EXPECT_EQ(Log({"card: TapGestureEvent 100,100 b0"}), Only("Tap"));

    log.clear();
    Wait(1000);
    Press(100, 100);
    Frame(50);
    Release(100, 100);
    Frame(50);
    // The second press is 30 pixels right and 10 up from the first, well within the default
    // distance of 100, and comes 50 ms after the first release.
    Press(130, 90);
    Frame(50);
    Release(130, 90);
    // Longer than the 300 ms wait, so the first tap would have shown up by now if the double tap
    // had not replaced it.
    Frame(400);
    EXPECT_EQ(Log({"card: DoubleTapGestureEvent 0,0"}), Only("Tap"));

    // Too slow or too far apart: no double tap, and the second tap, which
    // came while the first one waited, is not delivered on its own.
    const struct {
        const char* name;
        int32_t secondX;
        float gapMs;
    } cases[] = {{"slow", 100, 250}, {"far", 250, 50}};
    // In the slow case the second release comes at 40+250+40 = 330 ms, while the first tap,
    // released at 40, waits until 340. In the far case the touches are 150 pixels apart, beyond
    // the distance of 100. Either way the last frame lets the first tap out, and one tap is all
    // that arrives.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Wait(1000);
        Press(100, 100);
        Frame(40);
        Release(100, 100);
        Frame(c.gapMs);
        Press(c.secondX, 100);
        Frame(40);
        Release(c.secondX, 100);
        Frame(400);
        EXPECT_EQ(0, std::count_if(log.begin(), log.end(),
                                   [](const std::string& l) { return l.find("DoubleTap") != std::string::npos; }));
        // The colon and space in the search text keep DoubleTapGestureEvent lines from being
        // counted as taps.
        EXPECT_EQ(1, std::count_if(log.begin(), log.end(),
                                   [](const std::string& l) { return l.find(": TapGestureEvent") != std::string::npos; }));
    }
}

TEST_F(GestureTest, ADragOnATargetThatTakesTapsWaitsForTheTapDistance)
{
    Box card("card", 0, 0, 1000, 1000, {Vesk::kTapGestureEvent, Vesk::kDragGestureEvent});
    dispatcher.boxes = {&card};
    router.SetDpi(240);  // 48 pixels

    Press(100, 100);
    Wait(100);
    // Only 20 of the 48 pixels, so no drag begins and the release after 200 ms is still a tap.
    Move(120, 100);
    Wait(100);
    Release(120, 100);
    EXPECT_EQ(Log({"card: TapGestureEvent 120,100 b0"}), log);

    log.clear();
    Wait(1000);
    Press(100, 100);
    Wait(50);
    // The first move covers 30 pixels and stays silent. The second is 60 from the press and starts
    // the drag at 160,100, where the pointer is by then, not at the press. The next delta, 10,10,
    // counts from there. The release, 70 pixels out in x, brings the end of the drag and no tap.
    Move(130, 100);
    Move(160, 100);
    Move(170, 110);
    Release(170, 110);
    EXPECT_EQ(Log({"card: DragStartGestureEvent 0 160,100", "card: DragMoveGestureEvent 0 170,110 d10,10",
                   "card: DragEndGestureEvent 0 170,110"}),
              log);
}

TEST_F(GestureTest, ADragStartsAtOnceWithoutTapsAndMovesInDesignUnits)
{
    Box map("map", 0, 0, 5000, 5000, {Vesk::kDragGestureEvent});
    dispatcher.boxes = {&map};
    Vesk::AffineTransform twice;
    // Positions and deltas are both doubled: window 15,10 becomes 30,20, and the 5 pixels since
    // the press become d10,0. The later 20 pixels in y become d0,40.
    twice.m[0] = twice.m[4] = 2;
    router.SetScreenTransform(twice);
    Press(10, 10);
    Move(15, 10);
    Move(15, 30);
    Release(15, 30);
    EXPECT_EQ(Log({"map: DragStartGestureEvent 0 20,20", "map: DragMoveGestureEvent 0 30,20 d10,0",
                   "map: DragMoveGestureEvent 0 30,60 d0,40", "map: DragEndGestureEvent 0 30,60"}),
              log);

    // A target that does not handle the start gets nothing more.
    log.clear();
    // The start is still logged, because the dispatcher logs before it returns the box's answer.
    // That false answer is what keeps the move and the end from being sent.
    map.handled = false;
    Press(10, 10);
    Move(20, 20);
    Release(20, 20);
    EXPECT_EQ(Log({"map: DragStartGestureEvent 0 20,20"}), log);
}

TEST_F(GestureTest, ASwipeNeedsEightyDesignUnitsWithinTheLast160Milliseconds)
{
    Box list("list", 0, 0, 5000, 5000, {Vesk::kSwipeGestureEvent});
    dispatcher.boxes = {&list};
    // The limit itself is not enough: 80 units give no swipe and 81 do. No transform is set, so
    // pixels and design units are the same here.
    const struct {
        int32_t distance;
        bool swipe;
    } cases[] = {{100, true}, {70, false}, {81, true}, {80, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        log.clear();
        Press(0, 0);
        // A slow start that falls out of the window, then a quick stroke.
        for (int i = 0; i < 5; ++i) {
            Wait(100);
            Move(0, 0);
        }
        // The release comes 40+120 = 160 ms after the last motion at 0,0. That motion is just
        // inside the window, so it becomes the swipe's start and the duration reads 160ms; the
        // four earlier ones are too old.
        Wait(40);
        Move(c.distance / 2, 0);
        Wait(120);
        Release(c.distance, 0);
        EXPECT_EQ(c.swipe ? Log({"list: SwipeGestureEvent 0,0->" + std::to_string(c.distance) + ",0 160ms"}) : Log(),
                  log);
        Wait(1000);
    }
}

TEST_F(GestureTest, TwoTouchesPinchAroundTheirCentre)
{
    Box photo("photo", 0, 0, 1000, 1000, {Vesk::kPinchGestureEvent});
    dispatcher.boxes = {&photo};
    Press(100, 100, 0);
    Press(300, 100, 1);
    // Motions from Move carry touch id 0, so the second finger is moved through HandleTouch. The
    // centre goes from (100+300)/2 = 200 to (100+400)/2 = 250 and the distance from 200 to 300, a
    // change of 100. The end repeats these last values, and lifting the remaining finger adds
    // nothing.
    router.HandleTouch(1, 400, 100, Vesk::kTouchMoved);
    Release(400, 100, 1);
    Release(100, 100, 0);
    EXPECT_EQ(Log({"photo: PinchStartGestureEvent 200,100 d0", "photo: PinchMoveGestureEvent 250,100 d100",
                   "photo: PinchEndGestureEvent 250,100 d100"}),
              log);
}

TEST_F(GestureTest, TheWheelScrollsAndTheHoverPointerReportsWhatLiesBeneath)
{
    Box a("a", 0, 0, 100, 100, {Vesk::kMouseoverGestureEvent, Vesk::kScrollGestureEvent});
    Box b("b", 100, 0, 200, 100, {Vesk::kMouseoverGestureEvent});
    dispatcher.boxes = {&a, &b};
    Move(10, 10);
    Move(20, 10);
    Move(150, 10);
    Move(500, 10);
    // When the pointer crosses from a to b, a hears its end before b hears its start, and both
    // carry the new position 150,10 although it lies outside a. At 500,10 there is no box, so only
    // the end is sent.
    EXPECT_EQ(Log({"a: MouseoverStartGestureEvent -1 10,10", "a: MouseoverMoveGestureEvent -1 20,10",
                   "a: MouseoverEndGestureEvent -1 150,10", "b: MouseoverStartGestureEvent -1 150,10",
                   "b: MouseoverEndGestureEvent -1 500,10"}),
              log);
    log.clear();
    router.HandleButton(3, true, 50, 50);
    // The release of a wheel button scrolls as well, so one press and release of button 3 gives
    // two ScrollUp lines. Button 4 scrolls down.
    router.HandleButton(3, false, 50, 50);
    router.HandleButton(4, true, 50, 50);
    EXPECT_EQ(Log({"a: ScrollUpGestureEvent 50,50", "a: ScrollUpGestureEvent 50,50", "a: ScrollDownGestureEvent 50,50"}),
              Only("Scroll"));
}

TEST_F(GestureTest, TouchEventsFollowEachTouchThatWasHandled)
{
    Box pad("pad", 0, 0, 1000, 1000, {Vesk::kTouchGestureEvent});
    dispatcher.boxes = {&pad};
    Press(10, 10);
    Move(20, 10);
    Release(20, 10);
    EXPECT_EQ(Log({"pad: TouchStartGestureEvent 0 10,10", "pad: TouchMoveGestureEvent 0 20,10",
                   "pad: TouchEndGestureEvent 0 20,10"}),
              log);
    log.clear();
    // As with drags, a box that refuses the start is told nothing of the touch's later moves or
    // its release.
    pad.handled = false;
    Press(10, 10);
    Move(20, 10);
    Release(20, 10);
    EXPECT_EQ(Log({"pad: TouchStartGestureEvent 0 10,10"}), log);
}

TEST_F(GestureTest, AMultiPointDragFollowsTheCentroidInWindowPixels)
{
    Box board("board", 0, 0, 1000, 1000, {Vesk::kMultiPointDragGestureEvent});
    dispatcher.boxes = {&board};
    Vesk::AffineTransform twice;
    twice.m[0] = twice.m[4] = 2;
    router.SetScreenTransform(twice);  // not applied to this gesture
    // One finger is enough for this gesture. The move keeps the starting place 10,10 and puts the
    // change into the delta: 14-10 and 13-10 give d4,3, where the doubled transform would have
    // given d8,6. The end reads n0 because the lifted touch is no longer counted.
    Press(10, 10);
    Move(14, 13);
    Release(14, 13);
    EXPECT_EQ(Log({"board: MultiPointDragStartGestureEvent n1 10,10", "board: MultiPointDragMoveGestureEvent n1 10,10 d4,3",
                   "board: MultiPointDragEndGestureEvent n0 10,10"}),
              log);
}

TEST_F(GestureTest, ASecondFingerTappedBesideAHeldOneRotates)
{
    Box dial("dial", 0, 0, 1000, 1000, {Vesk::kDragTapRotateGestureEvent});
    dispatcher.boxes = {&dial};
    // A tap to the right of the held finger gives direction 1 and one to its left gives 0.
    // Flicking up by 60 on the right turns the 1 into 0. The second point reported is where that
    // finger went down, 300,100, not where it was lifted.
    const struct {
        const char* name;
        int32_t secondX;
        int32_t endDy;
        uint64_t holdMs;
        Log expected;
    } cases[] = {
        {"tap right of the held finger", 300, 0, 100, {"dial: DragTapRotateGestureEvent dir1 100,100 300,100"}},
        {"flick up right of it", 300, -60, 100, {"dial: DragTapRotateGestureEvent dir0 100,100 300,100"}},
        {"tap left of it", 50, 0, 100, {"dial: DragTapRotateGestureEvent dir0 100,100 50,100"}},
        {"too slow", 300, 0, 1000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Press(100, 100, 0);
        Press(c.secondX, 100, 1);
        Wait(c.holdMs);
        Release(c.secondX, 100 + c.endDy, 1);
        Release(100, 100, 0);
        EXPECT_EQ(c.expected, Only("Rotate"));
    }
}

TEST_F(GestureTest, RecognisersComeInTheirOrderWithTheirNames)
{
    std::vector<std::string> names;
    // The order shows in what is delivered, as touch lines come before drag lines for the same
    // press, and a later test picks the drag recogniser by index 1. The name TouchGesture occurs
    // three times, so a name alone does not identify a recogniser.
    for (const auto& r : router.GetRecognisers()) names.push_back(r->GetName());
    EXPECT_EQ((std::vector<std::string>{"TouchGesture", "DragGesture", "MultiPointDragGesture", "TapGesture",
                                        "DoubleTapGesture", "DragTapRotateGesture", "SwipeGesture", "PinchGesture",
                                        "TouchGesture", "TouchGesture"}),
              names);
    Vesk::TapGestureEvent tap;
    EXPECT_TRUE(tap.IsKindOf(Vesk::kTapGestureEvent));
    EXPECT_TRUE(tap.IsKindOf(Vesk::kGestureEvent));
    EXPECT_FALSE(tap.IsKindOf("TapGestureEvent"));  // names compare by identity
    Vesk::DragGestureEvent drag;
    // The type can be set on an event after it is built. A move then belongs to the drag family
    // and to itself but not to its sibling, the drag start.
    drag.SetType(Vesk::kDragMoveGestureEvent);
    EXPECT_TRUE(drag.IsKindOf(Vesk::kDragGestureEvent));
    EXPECT_FALSE(drag.IsKindOf(Vesk::kDragStartGestureEvent));
}

TEST_F(GestureTest, ThePointerCallbacksReachTheRouter)
{
    Box button("button", 0, 0, 500, 500, {Vesk::kTapGestureEvent});
    dispatcher.boxes = {&button};
    // The second field is the pressed flag, followed by the position. The last field is the system
    // time; with 0 in it the router's own clock times the tap.
    s3ePointerEvent down{0, 1, 40, 50, 0, 0}, up{0, 0, 40, 50, 0, 0};
    s3eCallbacksSend(S3E_DEVICE_POINTER, S3E_POINTER_BUTTON_EVENT, &down, nullptr, nullptr, nullptr);
    s3eCallbacksSend(S3E_DEVICE_POINTER, S3E_POINTER_BUTTON_EVENT, &up, nullptr, nullptr, nullptr);
    EXPECT_EQ(Log({"button: TapGestureEvent 40,50 b0"}), log);
}

TEST_F(GestureTest, ATapIsTimedByWhenThePressAndReleaseHappenedNotByTheFramesThatBringThem)
{
    Box button("button", 0, 0, 500, 500, {Vesk::kTapGestureEvent});
    dispatcher.boxes = {&button};
    struct Case {
        const char* name;
        // 0 also marks the case in which the events carry no system time at all.
        uint64_t heldMs;     // between the two events, as the system saw them
        uint64_t arrivesMs;  // when the release reaches the router, after the press
        bool tap;
    };
    // In the first case the clock starts at 1000, the release is stamped 1012 and arrives at 1900:
    // the tap counts as held for 12 ms, not 900. With no stamps the same 900 ms on the clock are
    // too long.
    const Case cases[] = {
        {"a slow frame between a quick press and release", 12, 900, true},
        {"both in one frame", 12, 0, true},
        {"held too long, both in one late frame", 650, 650, false},
        {"no system time: the frames' time", 0, 900, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const uint64_t pressedAt = g_now;
        const uint64_t releasedAt = c.heldMs ? pressedAt + c.heldMs : 0;
        s3ePointerEvent down{0, 1, 40, 50, 0, c.heldMs ? pressedAt : 0}, up{0, 0, 40, 50, 0, releasedAt};
        s3eCallbacksSend(S3E_DEVICE_POINTER, S3E_POINTER_BUTTON_EVENT, &down, nullptr, nullptr, nullptr);
        Wait(c.arrivesMs);
        s3eCallbacksSend(S3E_DEVICE_POINTER, S3E_POINTER_BUTTON_EVENT, &up, nullptr, nullptr, nullptr);
        EXPECT_EQ(c.tap ? Log({"button: TapGestureEvent 40,50 b0"}) : Log{}, Only("Tap"));
        Wait(1000);
    }
}

// --- delivery through the scene stack -----------------------------------------

// A scene with boxes; FindComponentAt answers the top box under the point
// (accepting or not), and OnEvent logs what reached it.
class BoxScene : public Vesk::BaseScene {
public:
    BoxScene(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    Vesk::GestureAccepter* FindComponentAt(float x, float y, const char*) override
    {
        // Searches from the back, so the box added last is on top. BoxDispatcher searches from the
        // front.
        for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
            if ((*it)->Contains(x, y)) return *it;
        return nullptr;
    }
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override
    {
        m_log.push_back(m_name + "/" + static_cast<Box*>(sender)->name + ": " + Describe(event));
        return true;
    }
    void OnGestureMissed(float x, float y, const char* typeName) override
    {
        m_log.push_back(m_name + " missed " + typeName);
    }
    std::vector<Box*> boxes;

private:
    Log& m_log;
    std::string m_name;
};

// Takes the plain box dispatcher off the router and puts the real scene dispatcher in its place.
// The table is pushed first, so the dialog lies above it, and the ok box covers part of the card's
// area.
class SceneDispatchTest : public GestureTest {
protected:
    void SetUp() override
    {
        GestureTest::SetUp();
        router.RemoveDispatcher(&dispatcher);
        sceneDispatcher = std::make_unique<Vesk::SceneGestureDispatcher>(game);
        router.AddDispatcher(sceneDispatcher.get());
        Vesk::SetGestureRouter(&router);
        game->PushScene(table);
        game->PushScene(dialog);
        table->boxes = {&card};
        dialog->boxes = {&ok};
    }
    void TearDown() override
    {
        // The global pointer is cleared before the base class shuts the router down, so nobody can
        // reach a router that is going away.
        Vesk::SetGestureRouter(nullptr);
        GestureTest::TearDown();
    }

    std::unique_ptr<Vesk::SceneGestureDispatcher> sceneDispatcher;
    // These references keep both scenes alive whatever the game's stack does, so a test can take a
    // scene off the stack without destroying it.
    RefPtr<BoxScene> table{new BoxScene(log, "table")}, dialog{new BoxScene(log, "dialog")};
    Box card{"card", 0, 0, 1000, 1000, {Vesk::kTapGestureEvent, Vesk::kDragGestureEvent}};
    Box ok{"ok", 400, 400, 600, 500, {Vesk::kTapGestureEvent}};
};

TEST_F(SceneDispatchTest, TheTopSceneThatAnswersTakesTheGesture)
{
    Press(450, 450);
    Release(450, 450);
    Press(100, 100);
    Release(100, 100);
    EXPECT_EQ(Log({"dialog/ok: TapGestureEvent 450,450 b0", "table/card: TapGestureEvent 100,100 b0"}), Only("Tap"));
    // After a delivery the accepter knows the scene it was found in and the dispatcher that found
    // it.
    EXPECT_EQ(dialog.Get(), ok.GetOwnerScene());
    EXPECT_EQ(sceneDispatcher.get(), ok.GetDispatcher());

    // A paused or input-blocked dialog lets the gesture through to the table.
    const std::function<void(Vesk::BaseScene&)> stops[] = {[](Vesk::BaseScene& s) { s.Pause(); },
                                                           [](Vesk::BaseScene& s) { s.BlockInput(); }};
    for (const auto& stop : stops) {
        log.clear();
        stop(*dialog);
        Press(450, 450);
        Release(450, 450);
        EXPECT_EQ(Log({"table/card: TapGestureEvent 450,450 b0"}), Only("Tap"));
        // Both stops are undone whichever one was used, so the next round starts with a working
        // dialog.
        dialog->Resume();
        dialog->UnblockInput();
    }
}

TEST_F(SceneDispatchTest, AComponentThatDoesNotAcceptShieldsWhatLiesBeneath)
{
    // The ok box still lies under the point but accepts nothing. The search ends at it, so the
    // card below gets no tap although it would take one.
    ok.ClearAcceptedGestures();
    Press(450, 450);
    Release(450, 450);
    EXPECT_TRUE(Only("Tap").empty());

    // Nothing under the point at all: every eligible scene hears of the miss.
    dialog->boxes.clear();
    table->boxes.clear();
    log.clear();
    Press(450, 450);
    // Both scenes are told, the upper one first. The filter leaves out misses reported for other
    // families on the same press.
    EXPECT_EQ(Log({"dialog missed TouchGestureEvent", "table missed TouchGestureEvent"}),
              Only("missed TouchGestureEvent"));
}

TEST_F(SceneDispatchTest, ASceneLeavingTheStackEndsTheGesturesAimedIntoIt)
{
    dialog->boxes.clear();
    Press(100, 100);
    Move(250, 100);  // beyond the tap distance: the drag starts on the table's card
    // The table object lives on in the fixture, so it is leaving the stack that ends the drag, not
    // destruction. Neither the move nor an end reaches the card, and the drag recogniser at index
    // 1 has dropped its target.
    game->RemoveScene(table);
    Move(300, 100);
    Release(300, 100);
    EXPECT_EQ(Log({"table/card: DragStartGestureEvent 0 250,100"}), Only("Drag"));
    EXPECT_EQ(nullptr, router.GetRecognisers()[1]->GetTarget());

    // An accepter whose scene is gone reads a null scene and gets nothing.
    Box stray("stray", 0, 0, 10, 10, {Vesk::kTapGestureEvent});
    {
        RefPtr<BoxScene> gone(new BoxScene(log, "gone"));
        // The accepter does not keep its scene alive. The only reference ends with this block,
        // after which GetOwnerScene reads null and the dispatcher refuses the event.
        stray.SetOwnerScene(gone);
    }
    EXPECT_EQ(nullptr, stray.GetOwnerScene());
    Vesk::TapGestureEvent tap;
    EXPECT_FALSE(sceneDispatcher->DispatchGestureEvent(&stray, &tap));
}

}  // namespace
