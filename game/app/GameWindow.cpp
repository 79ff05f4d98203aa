// The window: the stored mode and sizes applied at start-up, every resize
// saved and turned into a design height, the scenes rescaled, and the
// keep-or-revert question after a change made in the settings.
//
// The design area is fitted into the window whole, with bars where the
// window's shape is not the design's, so the interface keeps its
// proportions at every window shape. A resize keeps the design size the
// scenes shown were built for: the table of a running game is neither laid
// out anew nor rebuilt (its session holds moves not yet committed, a
// tutorial step, a connection). The next root scene is built for the
// window's own shape.
#include "engine/app/options/Options.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/app/scenes/UIWindowScene.h"
#include "framework/app/scenes/SceneNames.h"
#include "game/app/FriendButton.h"
#include "game/app/Game.h"
#include "game/app/ResolutionChangedDialog.h"
#include "game/screens/challenges/ChallengesScene.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/scene/GameScene.h"
#include "game/screens/RescalableScene.h"
#include "game/screens/statistics/StatisticsScene.h"
#include "platform/s3eSurface.h"
#include "platform/s3eTimer.h"

namespace Zov {

namespace {

constexpr int32_t kDesignWidth = 2048;

int64_t Now() { return int64_t(s3eTimerGetMs()); }

}  // namespace

int32_t Game::DesignHeightFor(int32_t width, int32_t height)
{
    return Vesk::DesignHeightForWindow(kDesignWidth, width, height);
}

void Game::OnResize(void* game) { static_cast<Game*>(game)->OnWindowResized(); }

void Game::ApplyWindowSettings()
{
    Vesk::Options* options = GetOptions();
    if (!options) return;
    SetDisplayScale(options->GetFloat("uiScale", 1.0f));
    if (Vesk::VirtualScreen* screen = GetVirtualScreen()) screen->SetEnabled(true);
    m_fullscreenResolutionSaved = options->GetBool("fullscreen_res_saved", false);
    if (!options->GetBool("fullscreen", true)) {
        SetWindowed(options->GetInt("w_wide", 1024), options->GetInt("w_height", 768));
        return;
    }
    if (m_fullscreenResolutionSaved) {
        m_fullscreenAppliedAt = Now();
        // Laid out for the window as it is when it has a size: the full
        // screen may not take the saved size (a desktop-sized window), and
        // then no resize follows to mend a layout of the saved one.
        const Vesk::ScreenSize size = Vesk::VirtualScreen::ReadSize();
        const bool known = size.surfaceWidth > 0 && size.surfaceHeight > 0;
        const int32_t w = known ? size.surfaceWidth : options->GetInt("f_wide", 2048);
        const int32_t h = known ? size.surfaceHeight : options->GetInt("f_height", 1536);
        LayOutDesignScreen(DesignHeightFor(w, h));
    }
    ApplyFullscreenMode();
}

void Game::OnWindowResized()
{
    Vesk::Options* options = GetOptions();
    const Vesk::ScreenSize size = Vesk::VirtualScreen::ReadSize();
    int32_t w = size.surfaceWidth > 0 ? size.surfaceWidth : size.deviceWidth;
    int32_t h = size.surfaceHeight > 0 ? size.surfaceHeight : size.deviceHeight;
    if (options) {
        if (options->GetBool("fullscreen", true)) {
            if (m_fullscreenAppliedAt != 0 && Now() <= m_fullscreenAppliedAt + 1000) {
                // The resize that applying the saved size caused: nothing is
                // stored, and the layout is for the size the window took
                // (a layout of the saved size would be stretched into it).
            } else {
                options->SetInt("f_wide", w);
                options->SetInt("f_height", h);
                options->SetBool("fullscreen_res_saved", true);
            }
        } else {
            options->SetInt("w_wide", w);
            options->SetInt("w_height", h);
        }
        options->Save();
    }
    const int32_t windowHeight = DesignHeightFor(w, h);
    Vesk::VirtualScreen* screen = GetVirtualScreen();
    const int32_t shownHeight = screen && GetRootScene() ? screen->GetDesignHeight() : 0;
    const int32_t designHeight = shownHeight > 0 ? shownHeight : windowHeight;
    m_designKept = designHeight != windowHeight;
    LayOutDesignScreen(designHeight);
    RescaleScenes();
    m_lastResizeAt = m_lastResizeAt == -1 ? 1 : Now();
    if (m_userResolutionChange) {
        SetUserResolutionChange(false);
        m_resolutionCheckDue = true;
    } else if (!m_fullscreenResolutionSaved && m_servicesStarted) {
        // No question asked. The menu is built again for the new size; a
        // game goes on where it is.
        if (!IsGameShown()) m_navigation = kNavigateMainMenu;
        m_lastResizeAt = 0;
    }
}

void Game::LayOutDesignScreen(int32_t designHeight)
{
    Vesk::VirtualScreen* screen = GetVirtualScreen();
    if (!screen) return;
    screen->Layout(kDesignWidth, designHeight, Vesk::kFitInside, Vesk::kAlignTopLeft, Vesk::kAdaptNone);
    ApplyScreenTransform();
    m_uiScaleFactor = float(screen->GetDesignHeight()) / 1536.0f;
}

void Game::OnRootSwitch()
{
    Duv::Game::OnRootSwitch();
    if (!m_designKept) return;
    m_designKept = false;
    const Vesk::ScreenSize size = Vesk::VirtualScreen::ReadSize();
    const int32_t w = size.surfaceWidth > 0 ? size.surfaceWidth : size.deviceWidth;
    const int32_t h = size.surfaceHeight > 0 ? size.surfaceHeight : size.deviceHeight;
    LayOutDesignScreen(DesignHeightFor(w, h));
}

GameScene* Game::GetGameScene()
{
    return GetCurrentSession() ? dynamic_cast<GameScene*>(GetRootScene()) : nullptr;
}

bool Game::IsGameShown()
{
    return GetCurrentSession() != nullptr || FindScene(kGameSceneTypeName) != nullptr;
}

void Game::SetUserResolutionChange(bool on)
{
    // A change made in the settings is asked about even when the resize of
    // an earlier revert never reached the timed check that the skip is for
    // (a window resized after the services started asks nothing).
    if (on) m_skipNextResolutionCheck = false;
    m_userResolutionChange = on;
    m_userResolutionChangeAt = on ? Now() : 0;
}

void Game::CheckUserModeChangeWithoutResize()
{
    // A switch between full screen and a window of the screen's size brings
    // no resize: the question comes once the window has its new mode.
    if (!m_userResolutionChange || Now() <= m_userResolutionChangeAt + 1500) return;
    Vesk::Options* options = GetOptions();
    if (options && s3eSurfaceIsFullScreen() != options->GetBool("fullscreen", true)) return;
    SetUserResolutionChange(false);
    m_resolutionCheckDue = true;
}

void Game::OnWindowModeKept()
{
    // The menu is built again for the new window; a game goes on where it is.
    if (!IsGameShown()) m_navigation = kNavigateMainMenu;
}

void Game::RevertWindowMode()
{
    Vesk::Options* options = GetOptions();
    m_skipNextResolutionCheck = true;
    if (!options) return;
    const bool fullscreen = options->GetBool("old_fullscreen", true);
    options->SetBool("fullscreen", fullscreen);
    if (fullscreen) {
        options->Save();
        ApplyFullscreenMode();
        return;
    }
    const int32_t w = options->GetInt("old_w_wide", 1024);
    const int32_t h = options->GetInt("old_w_height", 768);
    options->SetInt("w_wide", w);
    options->SetInt("w_height", h);
    options->Save();
    SetWindowed(w, h);
}

void Game::RescaleScenes()
{
    // The menus and the screens laid out by the settings and the profile.
    for (uint32_t i = 0; i < GetSceneCount(); ++i)
        if (auto* scene = dynamic_cast<RescalableScene*>(GetScene(i))) scene->Rescale(GetUIScale());
    if (auto* challenges = dynamic_cast<ChallengesScene*>(FindScene(kChallengesSceneTypeName)))
        challenges->ApplyUIScale(GetUIScale());
    if (auto* pause = dynamic_cast<PauseScene*>(FindScene(kPauseSceneTypeName))) pause->ApplyUiScale(GetUIScale());
    if (FriendScene* friends = FindFriendScene())
        friends->Rescale(GetUIScale(), GetGameScene() != nullptr);
    // Web views stand in window pixels: at a new scale they would lie beside their area.
    if (auto* statistics = dynamic_cast<StatisticsScene*>(FindScene(kStatisticsSceneTypeName)))
        statistics->HideWebViews();
    if (auto* table = dynamic_cast<GameScene*>(FindScene(kGameSceneTypeName))) table->LayoutForUiScale();
}

void Game::ShowResolutionChangedDialog()
{
    if (m_resolutionDialog) m_resolutionDialog->Dismiss();
    m_resolutionDialog = new ResolutionChangedDialog();
    m_resolutionDialog->SetRemoveOnClose(true);
    m_resolutionDialog->SetSize(1200, 750);
    m_resolutionDialog->SetDimBackground(100, 100, 100, 100, true);
    PushScene(new Duv::UIWindowScene(m_resolutionDialog.Get()));
    ++m_resolutionDialogs;
}

}  // namespace Zov
