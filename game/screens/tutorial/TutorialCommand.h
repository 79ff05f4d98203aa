#pragma once
// One command of the tutorial's queue: what the script asked for, played in
// order. Presentation commands run at once; the waiting ones (a speech line,
// a timed wait, a wait for a phase or a trigger, a hint waiting for the
// player's action, the end) stay first until something completes them.
#include <concepts>
#include <functional>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/ui/core/Component.h"
#include "game/session/events/BaseGameEvent.h"

namespace Zov {

// What a command points at: a component held while the command waits, or
// a lookup made when the command runs (for what the table shows only by
// then, a card a scripted move puts on the board).
struct TutorialTarget {
    TutorialTarget() = default;
    TutorialTarget(std::nullptr_t) {}
    TutorialTarget(Duv::Component* c) : component(c) {}
    template <class F>
        requires std::is_invocable_r_v<Duv::Component*, F>
    TutorialTarget(F lookup) : find(std::move(lookup))
    {
    }
    Duv::Component* Resolve() const { return find ? find() : component.Get(); }
    Vesk::RefPtr<Duv::Component> component;
    std::function<Duv::Component*()> find;
};

class TutorialCommand : public Vesk::RefCount {
public:
    enum Kind : int32_t {
        Speak = 0,
        Wait = 1,
        WaitForPoliticsOrActions = 2,
        WaitForTrigger = 3,
        AddEmphasis = 4,
        RemoveEmphasis = 5,
        // 6 is not used.
        ClearEmphases = 7,
        ShowHint = 8,
        ShowCaption = 9,
        PauseGame = 10,
        ResumeGame = 11,
        SuppressTablePulsing = 12,
        RestoreTablePulsing = 13,
        HighlightElement = 14,
        AddPulsing = 15,
        ClearPulsing = 16,
        DragBetween = 17,
        DragBy = 18,
        PostTutorialCommand = 19,
        PostGameEvent = 20,
        DisableEventSaving = 21,
        EnableEventSaving = 22,
        PlayCardEffect = 23,
        EndTutorial = 24,
    };

    explicit TutorialCommand(int32_t kind) : kind(kind) {}

    int32_t kind;
    // Wait: its length; AddEmphasis, DragBetween, DragBy: the delay first.
    float duration = 0;
    // WaitForTrigger, ShowCaption, HighlightElement, PlayCardEffect.
    Vesk::String name;
    // Speak: the component the bubble points at; AddEmphasis: the
    // emphasised one; AddPulsing: the one made to pulse.
    TutorialTarget target;
    // Speak: the finished text, and the key it was made from (for the
    // analytics and the tests).
    Vesk::String text;
    Vesk::String key;
    // Speak, ShowHint: waits for the player's expected action, not a tap.
    bool hasHint = false;
    // Speak: the bubble closes as soon as the player starts an action.
    bool closeOnAction = false;
    Vesk::String hintKey;
    // RemoveEmphasis: the frame's index.
    int32_t emphasisIndex = 0;
    // AddEmphasis: 0 below, 1 above, 2 left of, 3 right of the target.
    int32_t side = 0;
    float offsetX = 0, offsetY = 0;
    float dragFromX = 0, dragFromY = 0, dragToX = 0, dragToY = 0;
    // PostTutorialCommand.
    int32_t commandValue = 0;
    // PostGameEvent: the prepared move.
    Vesk::RefPtr<BaseGameEvent> event;
    // Speak: the bubble's placement word ("" by default).
    Vesk::String placement;
};

using TutorialCommandRef = Vesk::RefPtr<TutorialCommand>;

}  // namespace Zov
