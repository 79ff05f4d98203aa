/*
 * Turns tutorial enum values into the text keys used for them elsewhere, and maps a script step to
 * its chapter and a chapter to its save name. Both name lookups go through GetNameAt, which
 * indexes a constant table by the enum's numeric value. Nothing here keeps state, so calls may
 * come in any order.
 */
#include "game/session/session/TutorialKeys.h"

#include <cstddef>

namespace Zov {

namespace {

// Entries must stand in the order of TutorialAction. The assertion below compares only the
// lengths, so two swapped names would still compile and give wrong keys.
constexpr const char* kActionNames[] = {
    "player_overview",  "details-show-str",  "details-hide",   "token-banks-detail", "log-open",
    "log-close",        "zoom-card",         "unzoom-card",    "card-next",          "card-prev",
    "zoom-buildings",   "zoom-units",        "zoom-wonders",   "zoom-spec",          "zoom-nation",
    "unzoom",           "zoom-swipe-left",   "zoom-swipe-right", "start-card-hand",  "start-card-row",
    "start-token-card", "drag-cancel",       "take-card",      "play-card",          "play-event",
    "build",            "destroy",           "upgrade",        "free-worker-start",  "yellow-bank-start",
    "blue-token-start", "population",        "build-wonder",   "ab",                 "ab-disabled",
    "mark",             "unmark",            "discard-mark",   "discard-unmark",     "discard-confirm",
    "endturn",          "undo",              "redo",           "pass-politics",      "deck-events",
    "close-event",      "close-dialog",      "dialog-card-start", "dialog-card-dragged", "defense-concede",
    "defense-confirm",  "col-unit-drag-start", "col-unit-dragged", "col-unit-returned",
    "col-unit-drag-back-start", "col-bid-up", "col-bid-down",  "col-confirm",        "col-zoom",
    "colonize-confirm", "col-help",          "col-pass",       "deck-civil",         "deck-military",      "anything",           "play-tactic",
    "play-aggr",        "notification-hide", "reminder-tap",
};
static_assert(sizeof(kActionNames) / sizeof(kActionNames[0]) == size_t(TutorialAction::Count));

constexpr const char* kTriggerNames[] = {
    "dealt", "production-end", "military-drawn", "autoconfirm",        "tactic-moved",      "shifting-end",
    "replenishing-end", "eoa", "defense-shown",  "war-evaluated",      "colonization-shown",
};
static_assert(sizeof(kTriggerNames) / sizeof(kTriggerNames[0]) == size_t(TutorialTrigger::Count));

}  // namespace

int GetTutorialChapterOfStep(int step)
{
    // The first step of chapters 1 to 10.
    constexpr int kFirstSteps[] = {1, 10, 25, 38, 50, 58, 68, 91, 108, 139};
    int chapter = 0;
    // Counts the chapters already begun: step 30 passes 1, 10 and 25 and gives 3, step 0 passes
    // none and gives 0, and any step from 139 on gives 10.
    for (int first : kFirstSteps)
        if (step >= first) ++chapter;
    return chapter;
}

Vesk::String GetTutorialChapterSaveName(int chapter) { return Vesk::String::Format("tut_chap%d", chapter); }

const char* GetTutorialActionName(TutorialAction action)
{
    // A negative value becomes a huge index through the cast, so it gets "" just as Count does.
    return GetNameAt(kActionNames, size_t(action));
}

const char* GetTutorialTriggerName(TutorialTrigger trigger)
{
    return GetNameAt(kTriggerNames, size_t(trigger));
}

}  // namespace Zov
