#pragma once
// Named UI events and their receivers. A UI event is a gesture event whose
// type name alone tells what happened; it carries no data of its own, so
// listeners read what changed from the sender. A widget owns one instance of
// each event it sends and reuses it.
#include <cstdint>

#include "engine/app/input/Gesture.h"

namespace Duv {

class Component;

inline constexpr char kUIEventTypeName[] = "UIEvent";

inline constexpr char kUIOnFocusEvent[] = "UIOnFocusEvent";
inline constexpr char kUIButtonEvent[] = "UIButtonEvent";
inline constexpr char kUIButtonDetailedEvent[] = "UIButtonDetailedEvent";
inline constexpr char kUIDisabledButtonEvent[] = "UIDisabledButtonEvent";
inline constexpr char kUICheckBoxEvent[] = "UICheckBoxEvent";
inline constexpr char kUIInputChangeEvent[] = "UIInputChangeEvent";
inline constexpr char kUIInputCursorEvent[] = "UIInputCursorEvent";
inline constexpr char kUIInputSubmitEvent[] = "UIInputSubmitEvent";
inline constexpr char kUIOpenEvent[] = "UIOpenEvent";
inline constexpr char kUIPreOpenEvent[] = "UIPreOpenEvent";
inline constexpr char kUIOnSelectEvent[] = "UIOnSelectEvent";
inline constexpr char kUIDisabledTapEvent[] = "UIDisabledTapEvent";
inline constexpr char kUINumberChangedEvent[] = "UINumberChangedEvent";
inline constexpr char kUIDialogSubmitEvent[] = "UIDialogSubmitEvent";
inline constexpr char kUIWindowCloseEvent[] = "UIWindowCloseEvent";
inline constexpr char kUIOnScrollEvent[] = "UIOnScrollEvent";
inline constexpr char kUIOnScrollMoveEvent[] = "UIOnScrollMoveEvent";
inline constexpr char kUIOnSelectConfirmEvent[] = "UIOnSelectConfirmEvent";
inline constexpr char kUIOnNothingSelectedEvent[] = "UIOnNothingSelectedEvent";

// Accepts its own type name, "UIEvent" and "GestureEvent".
class UIEvent : public Vesk::GestureEvent {
public:
    explicit UIEvent(const char* typeName) : Vesk::GestureEvent(kUIEventTypeName, typeName) {}
    ~UIEvent() override;
};

// One class per event name.
template <const char* Name>
class NamedUIEvent : public UIEvent {
public:
    NamedUIEvent() : UIEvent(Name) {}
};

using UIOnFocusEvent = NamedUIEvent<kUIOnFocusEvent>;

// The receiver of widget events and, for the focused text widget, of typed
// text. Scenes are listeners too.
class UIListener {
public:
    virtual ~UIListener();
    // A widget's UI event, or a gesture a widget passes on; true when handled.
    virtual bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) { return false; }
    // Typed text (key code, UTF-8 text, length) for the focused widget.
    virtual void OnKeyInput(int32_t key, const char* text, int32_t length) {}
    // True when the listener keeps the key, so no hotkey is tried for it.
    virtual bool KeepsKey(int32_t key) { return true; }
};

}  // namespace Duv
