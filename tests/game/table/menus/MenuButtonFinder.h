#pragma once
// The shown action-menu button of a command word, looked up in a table's
// widget tree as a person would see it.
#include "framework/ui/core/Component.h"
#include "game/table/menus/ActionMenu.h"

namespace menutest {

// The first visible button of that command word under the root, or null.
inline Zov::ActionButton* FindMenuButton(Duv::Component* root, const char* command)
{
    if (!root || !root->IsVisible()) return nullptr;
    if (root->IsKindOf("ActionButton")) {
        auto* button = static_cast<Zov::ActionButton*>(root);
        if (button->command == Vesk::String(command)) return button;
    }
    for (const auto& child : root->GetChildren())
        if (Zov::ActionButton* found = FindMenuButton(child.Get(), command)) return found;
    return nullptr;
}

// The button of that command word and option in the shown menu that offers
// the word, or null.
inline Zov::ActionButton* FindMenuButton(Duv::Component* root, const char* command, int option)
{
    Zov::ActionButton* any = FindMenuButton(root, command);
    Zov::ActionMenu* menu = any ? Zov::ActionMenu::FindEnclosing(any) : nullptr;
    if (!menu) return nullptr;
    for (const auto& button : menu->GetButtons())
        if (button->command == Vesk::String(command) && button->option == option) return button.Get();
    return nullptr;
}

}  // namespace menutest
