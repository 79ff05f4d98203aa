#pragma once
// Gives the game object the makers of the screens it switches to.
namespace Zov {

void RegisterGameScreens();

}  // namespace Zov
