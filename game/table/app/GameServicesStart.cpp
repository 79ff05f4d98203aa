// Everything the game needs beyond its window, fonts and first scene,
// started once from the pre-loading scene's third draw.
#include "engine/core/Config.h"
#include "game/table/app/GameProfile.h"
#include "game/table/app/Game.h"

namespace Zov {

// Builds the profiles before the cards, overlay style, fonts and atlases; the flag is set as the
// last step, so a later call after a complete run does nothing.
void Game::StartServices()
{
    if (m_servicesStarted || IsShuttingDown()) return;
    Vesk::RefPtr<Duv::Profiles> profiles(new Profiles());
    if (Vesk::Config::FileExists(Duv::kProfilesIndex, "")) profiles->Load();
    // The game's callback is attached here, after Load, so a change of active profile made while
    // loading does not reach OnActivePlayerChanged.
    SetProfiles(profiles);
    m_cards.Prepare();
    m_cards.EnsureMilitaryCardsLoaded();
    ApplyReconnectOverlayStyle();
    LoadCommonFontsAndAtlases();
    m_servicesStarted = true;
}

Vesk::String Game::GetCurrentProfileName() const
{
    Duv::Profile* profile = GetCurrentProfile();
    return profile ? profile->GetName() : Vesk::String();
}

void Game::SetProfiles(Duv::Profiles* profiles)
{
    // Another reference may keep the old object alive, so its raw pointer to this game is cleared
    // before the object is replaced.
    if (m_profiles) m_profiles->SetActiveChanged(nullptr, nullptr);
    m_profiles = profiles;
    if (m_profiles) m_profiles->SetActiveChanged(&Game::OnActiveProfileChanged, this);
}

// The pointer must be the game that SetProfiles registered.
void Game::OnActiveProfileChanged(void* game) { static_cast<Game*>(game)->OnActivePlayerChanged(); }

Vesk::String Game::ProfileShell::GetActiveProfileDirectory()
{
    Duv::Profile* profile = m_game.GetCurrentProfile();
    return profile ? profile->GetDirectory() : Vesk::String();
}

void Game::ProfileShell::SaveProfiles()
{
    if (Duv::Profiles* profiles = m_game.GetProfiles()) profiles->Save();
}

}  // namespace Zov
