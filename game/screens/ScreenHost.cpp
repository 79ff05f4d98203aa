/*
 * Holds the functions that make the screens and start the tutorial, so the game object can open a
 * scene without knowing its class. The makers lie in one array indexed by SceneKind; an unset or
 * out-of-range kind gives a null scene, and without a starter StartTutorial does nothing.
 */
#include "game/screens/ScreenHost.h"

#include <array>

#include "framework/app/game/Game.h"

namespace Zov {

namespace {

std::array<ScreenHost::SceneMaker, ScreenHost::kSceneKinds>& SceneMakers()
{
    static std::array<ScreenHost::SceneMaker, ScreenHost::kSceneKinds> makers;
    return makers;
}

ScreenHost::TutorialStarter& TutorialStarterSlot()
{
    static ScreenHost::TutorialStarter starter;
    return starter;
}

}  // namespace

ScreenHost* ScreenHost::Get() { return dynamic_cast<ScreenHost*>(Duv::Game::Get()); }

void ScreenHost::SetSceneMaker(SceneKind kind, SceneMaker maker)
{
    // kSceneKinds is the array's size and not a scene, so it is refused like a negative kind.
    if (kind >= 0 && kind < kSceneKinds) SceneMakers()[size_t(kind)] = std::move(maker);
}

bool ScreenHost::HasSceneMaker(SceneKind kind)
{
    return kind >= 0 && kind < kSceneKinds && bool(SceneMakers()[size_t(kind)]);
}

Vesk::BaseScene* ScreenHost::MakeScene(SceneKind kind)
{
    return HasSceneMaker(kind) ? SceneMakers()[size_t(kind)]() : nullptr;
}

void ScreenHost::SetTutorialStarter(TutorialStarter starter) { TutorialStarterSlot() = std::move(starter); }

bool ScreenHost::HasTutorialStarter() { return bool(TutorialStarterSlot()); }

void ScreenHost::StartTutorial(int chapter)
{
    if (TutorialStarterSlot()) TutorialStarterSlot()(chapter);
}

}  // namespace Zov
