/*
 * Keeps a splash picture on screen for the first draws, then hands over to the game.
 * RequestSplashPicture can start the load early; Build places the picture, and Draw makes sure its
 * texture is loaded, draws, and adds to a counter shared by the scenes of this type. On the third
 * count it starts the services and then navigates to the main menu.
 */
#include "game/app/PreLoadingScene.h"

#include <cstdio>

#include "engine/app/app/BaseGame.h"
#include "engine/app/render/Texture.h"
#include "framework/ui/core/Area.h"
#include "game/app/Game.h"

namespace Zov {

namespace {

int g_draws = 0;
constexpr char kSplashPicture[] = "loading.jpg";

}  // namespace

void PreLoadingScene::RequestSplashPicture()
{
    Vesk::Texture::DecodeInBackgroundScope inBackground;
    Duv::LoadImage(kSplashPicture);
}

int PreLoadingScene::GetDrawCount() { return g_draws; }

void PreLoadingScene::ResetDrawCount() { g_draws = 0; }

void PreLoadingScene::Build()
{
    Duv::Scene::Build();
    m_splash = new Duv::Area(kSplashPicture, Duv::kBackgroundImage);
    // A root 768 high gives f = 0.5 and a splash of 1365 by 768.
    const float f = m_root->GetHeight() / 1536.0f;
    // The full height at 16:9: wider or narrower screens crop or show its sides.
    m_splash->SetSize(2730.0f * f, 1536.0f * f);
    m_splash->SetByCenter(true);
    m_splash->SetDrawLayer(7);
    m_splash->SetAnimLayer(7);
    m_root->AddChild(m_splash);
    m_splash->CenterHorizontally();
    m_splash->CenterVertically();
    std::printf("Start: pre-loading scene shown\n");
    std::fflush(stdout);
}

void PreLoadingScene::Draw(Vesk::AppRenderer* renderer)
{
    // Never a first frame without the picture.
    if (Vesk::Texture* picture = m_splash ? m_splash->GetTexture() : nullptr)
        picture->EnsureLoaded(true, picture->GetPremultiply());
    Duv::Scene::Draw(renderer);
    // The equality test lets the handover run once per count: later draws return here until
    // ResetDrawCount.
    if (++g_draws != 3) return;
    Game* game = Game::Get();
    if (!game || game->IsShuttingDown()) return;
    game->StartServices();
    game->NavigateTo(kNavigateMainMenu);
}

}  // namespace Zov
