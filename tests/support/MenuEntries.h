#pragma once
// A person reaching an entry of the main menu's stack: when its section is
// folded, the section's header is tapped first and the entries are given
// the frames they take to come in.
#include <functional>

#include "framework/ui/widgets/UITextButton.h"
#include "game/screens/menu/MenuScene.h"
#include "game/table/scene/TableDecor.h"

namespace civtest {

// The named entry, shown. tap: the test's own pointer gesture on a
// component (false when it could not tap it); frame: one frame. Null when
// the menu has no such entry or its header took no tap.
inline Duv::UITextButton* ShowMenuEntry(Zov::MenuScene1* menu, const char* name,
                                        const std::function<bool(Duv::Component*)>& tap,
                                        const std::function<void()>& frame)
{
    Duv::UITextButton* entry = menu ? menu->GetButton(name) : nullptr;
    Zov::Accordion* stack = menu ? menu->GetMainMenu() : nullptr;
    if (!entry || !stack) return entry;
    Duv::Component* header = menu->GetSectionOf(entry);
    if (header && !stack->IsOpenSection(header) && !tap(header)) return nullptr;
    // The old entries fade out, the headers slide, then the new ones fade in.
    for (int i = 0; i < 120 && (stack->IsAnimating() || entry->IsAnimating() || (header && header->IsAnimating()));
         ++i)
        frame();
    return entry;
}

}  // namespace civtest
