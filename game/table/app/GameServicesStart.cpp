// Everything the game needs beyond its window, fonts and first scene,
// started once from the pre-loading scene's third draw.
#include "game/table/app/Game.h"

namespace Zov {

void Game::StartServices()
{
    if (m_servicesStarted || IsShuttingDown()) return;
    m_cards.Prepare();
    m_cards.EnsureMilitaryCardsLoaded();
    ApplyReconnectOverlayStyle();
    LoadCommonFontsAndAtlases();
    m_servicesStarted = true;
}

Vesk::String Game::GetCurrentProfileName() const { return Vesk::String(); }

}  // namespace Zov
