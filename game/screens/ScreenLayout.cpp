/*
 * Finds the scale at which a design width covers a wanted number of window pixels, from the
 * virtual screen's own conversion.
 */
#include "game/screens/ScreenLayout.h"

#include "engine/app/app/BaseGame.h"
#include "engine/app/screen/VirtualScreen.h"

namespace Zov {

float ScaleForWindowPixels(float designWidth, float pixels)
{
    Vesk::BaseGame* game = Vesk::GetGame();
    const Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    const float shown = screen && designWidth > 0 ? screen->DesignToDevice(designWidth, 0, true).x : 0;
    // A width shown as 22 pixels needs a scale of 2 to cover 44.
    return shown > 0 ? pixels / shown : 0;
}

}  // namespace Zov
