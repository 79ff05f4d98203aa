#pragma once
// Gestures: the touch record the router feeds to its recognisers, the
// gesture events they deliver, and the accepters that receive them.
// Type names are interned constants compared by identity, never by text.
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/RefCount.h"

namespace Vesk {

class BaseScene;
class GestureDispatcher;
class GestureRouter;

// --- type names -----------------------------------------------------------
inline constexpr char kGestureEvent[] = "GestureEvent";
// Families: the names recognisers search targets with.
inline constexpr char kTouchGestureEvent[] = "TouchGestureEvent";
inline constexpr char kTapGestureEvent[] = "TapGestureEvent";
inline constexpr char kDoubleTapGestureEvent[] = "DoubleTapGestureEvent";
inline constexpr char kDragGestureEvent[] = "DragGestureEvent";
inline constexpr char kDragTapRotateGestureEvent[] = "DragTapRotateGestureEvent";
inline constexpr char kSwipeGestureEvent[] = "SwipeGestureEvent";
inline constexpr char kPinchGestureEvent[] = "PinchGestureEvent";
inline constexpr char kScrollGestureEvent[] = "ScrollGestureEvent";
inline constexpr char kMouseoverGestureEvent[] = "MouseoverGestureEvent";
inline constexpr char kMultiPointDragGestureEvent[] = "MultiPointDragGestureEvent";
// Events.
inline constexpr char kTouchStartGestureEvent[] = "TouchStartGestureEvent";
inline constexpr char kTouchMoveGestureEvent[] = "TouchMoveGestureEvent";
inline constexpr char kTouchEndGestureEvent[] = "TouchEndGestureEvent";
inline constexpr char kDragStartGestureEvent[] = "DragStartGestureEvent";
inline constexpr char kDragMoveGestureEvent[] = "DragMoveGestureEvent";
inline constexpr char kDragEndGestureEvent[] = "DragEndGestureEvent";
inline constexpr char kPinchStartGestureEvent[] = "PinchStartGestureEvent";
inline constexpr char kPinchMoveGestureEvent[] = "PinchMoveGestureEvent";
inline constexpr char kPinchEndGestureEvent[] = "PinchEndGestureEvent";
inline constexpr char kScrollUpGestureEvent[] = "ScrollUpGestureEvent";
inline constexpr char kScrollDownGestureEvent[] = "ScrollDownGestureEvent";
inline constexpr char kMouseoverStartGestureEvent[] = "MouseoverStartGestureEvent";
inline constexpr char kMouseoverMoveGestureEvent[] = "MouseoverMoveGestureEvent";
inline constexpr char kMouseoverEndGestureEvent[] = "MouseoverEndGestureEvent";
inline constexpr char kMultiPointDragStartGestureEvent[] = "MultiPointDragStartGestureEvent";
inline constexpr char kMultiPointDragMoveGestureEvent[] = "MultiPointDragMoveGestureEvent";
inline constexpr char kMultiPointDragEndGestureEvent[] = "MultiPointDragEndGestureEvent";

// --- touch record ---------------------------------------------------------
enum TouchState : int32_t { kTouchBegan = 0, kTouchMoved = 1, kTouchEnded = 2, kWheelUp = 3, kWheelDown = 4 };
// Touch id of the hover pointer (the mouse as a touch, with or without a button).
constexpr int32_t kHoverTouchId = -1;

struct TouchRecord {
    int32_t id = 0;
    int32_t x = 0;  // window pixels
    int32_t y = 0;
    int32_t state = kTouchBegan;
};

// --- events ---------------------------------------------------------------
// Recognisers own their events and pass pointers; receivers read them during
// the call and do not keep them.
class GestureEvent : public RefCount {
public:
    virtual ~GestureEvent();
    // Its own type name, its family's name and "GestureEvent".
    virtual bool IsKindOf(const char* typeName) const
    {
        return typeName == m_type || typeName == m_family || typeName == kGestureEvent;
    }
    virtual const char* GetTypeName() const { return m_type; }
    const char* GetFamily() const { return m_family; }

protected:
    GestureEvent(const char* family, const char* type) : m_type(type), m_family(family) {}
    void SetType(const char* type) { m_type = type; }

private:
    const char* m_type;
    const char* m_family;
};

// One class per family; the event's type name tells which member of the
// family it is (for example TouchStart, TouchMove, TouchEnd).
template <const char* Family>
class FamilyGestureEvent : public GestureEvent {
public:
    explicit FamilyGestureEvent(const char* type = Family) : GestureEvent(Family, type) {}
    using GestureEvent::SetType;
};

struct TouchGestureEvent : FamilyGestureEvent<kTouchGestureEvent> {
    int32_t touchId = 0;
    float x = 0, y = 0;
};
struct TapGestureEvent : FamilyGestureEvent<kTapGestureEvent> {
    float x = 0, y = 0;
    int32_t button = 0;  // 0 left, 1 middle, 2 right
};
struct DoubleTapGestureEvent : FamilyGestureEvent<kDoubleTapGestureEvent> {
    float x = 0, y = 0;  // never filled: always (0, 0)
};
struct DragGestureEvent : FamilyGestureEvent<kDragGestureEvent> {
    int32_t touchId = 0;
    float x = 0, y = 0;
    float dx = 0, dy = 0;  // moves only
};
struct DragTapRotateGestureEvent : FamilyGestureEvent<kDragTapRotateGestureEvent> {
    int32_t direction = 0;
    float firstX = 0, firstY = 0;
    float secondX = 0, secondY = 0;
};
struct SwipeGestureEvent : FamilyGestureEvent<kSwipeGestureEvent> {
    float startX = 0, startY = 0;
    float endX = 0, endY = 0;
    uint64_t durationMs = 0;
};
struct PinchGestureEvent : FamilyGestureEvent<kPinchGestureEvent> {
    float x = 0, y = 0;  // centre
    float distanceChange = 0;  // moves and end
};
struct ScrollGestureEvent : FamilyGestureEvent<kScrollGestureEvent> {
    float x = 0, y = 0;
};
struct MouseoverGestureEvent : FamilyGestureEvent<kMouseoverGestureEvent> {
    int32_t touchId = 0;
    float x = 0, y = 0;
};
struct MultiPointDragGestureEvent : FamilyGestureEvent<kMultiPointDragGestureEvent> {
    uint32_t pointCount = 0;
    float x = 0, y = 0;  // window pixels
    float dx = 0, dy = 0;  // moves only
};

// --- accepters ------------------------------------------------------------
// Everything that can receive gestures: it declares which gesture families
// it accepts and which it blocks, and remembers the scene and the dispatcher
// through which it was found.
class GestureAccepter : public RemoveSoftLinks {
public:
    GestureAccepter();
    virtual ~GestureAccepter();

    virtual void AcceptGesture(const char* typeName, bool remove = false);
    // The default is right for every accepter: the set is all there is to forget.
    virtual void ClearAcceptedGestures() { m_accepted.clear(); }
    // The default is right for accepters that take a gesture anywhere on them.
    virtual bool AcceptsGesture(const char* typeName, float x, float y) const
    {
        return m_accepted.count(typeName) != 0;
    }
    void BlockGesture(const char* typeName, bool remove = false);
    bool IsGestureBlocked(const char* typeName) const { return m_blocked.count(typeName) != 0; }
    void ClearBlockedGestures() { m_blocked.clear(); }

    GestureDispatcher* GetDispatcher() const { return m_dispatcher; }
    void SetDispatcher(GestureDispatcher* dispatcher) { m_dispatcher = dispatcher; }
    // Null once the scene is destroyed.
    BaseScene* GetOwnerScene() const;
    void SetOwnerScene(BaseScene* scene);

private:
    std::set<const char*> m_accepted;
    std::set<const char*> m_blocked;
    GestureDispatcher* m_dispatcher = nullptr;
    SoftRef<BaseScene> m_ownerScene;
};

// Finds gesture targets and delivers events to them.
class GestureDispatcher : public GestureAccepter {
public:
    // The accepter that takes a gesture of that family starting at the
    // design-space point, with its owner scene set; or null.
    virtual GestureAccepter* FindGestureTarget(float x, float y, const char* typeName) = 0;
    // Whether the event was handled.
    virtual bool DispatchGestureEvent(GestureAccepter* target, GestureEvent* event) = 0;
};

// --- recogniser base ------------------------------------------------------
using GestureDispatchers = std::vector<GestureDispatcher*>;

class Gesture {
public:
    explicit Gesture(GestureRouter* router) : m_router(router) {}
    virtual ~Gesture();
    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;

    virtual void Update(GestureRouter& router, const TouchRecord& touch, const GestureDispatchers& dispatchers) = 0;
    virtual const char* GetName() const = 0;
    // Forgets the target; a gesture in progress delivers nothing more.
    virtual void ClearTarget() { m_target.Reset(); }
    // Whether a target of this recogniser belongs to the scene.
    virtual bool TargetsScene(BaseScene* scene) const;

    GestureAccepter* GetTarget() const { return m_target.Get(); }

protected:
    // Asks the dispatchers in order; the first answer becomes the target and
    // learns its dispatcher.
    GestureAccepter* FindTarget(float x, float y, const char* family, const GestureDispatchers& dispatchers);
    // Delivers through the target's dispatcher; false without one.
    static bool Deliver(GestureAccepter* target, GestureEvent& event);
    static bool HasDispatcher(GestureAccepter* target) { return target && target->GetDispatcher(); }

    GestureRouter* m_router;
    SoftRef<GestureAccepter> m_target;
};

}  // namespace Vesk
