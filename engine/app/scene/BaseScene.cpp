#include "engine/app/scene/BaseScene.h"

#include "engine/app/app/BaseGame.h"
#include "engine/app/app/EngineServices.h"
#include "platform/s3eKeyboard.h"

namespace Vesk {

const char kBaseSceneTypeName[] = "BaseScene";

namespace {
constexpr int32_t kKeyBack = 126;
}

BaseScene::BaseScene() = default;

// The soft-link block's target is cleared by RemoveSoftLinks, so accepters
// that point here read null from now on.
BaseScene::~BaseScene() = default;

void BaseScene::Build()
{
    if (m_game) m_game->SetNetworkUpdates(true);
}

void BaseScene::OnRemoved()
{
    if (ResourceService* resources = GetResourceService()) {
        resources->ReleaseGroup("default");
        resources->SetCurrentGroup("default");
    }
}

void BaseScene::Deactivate()
{
    m_suspended = true;
    OnDeactivated();
}

int32_t BaseScene::OnKeyEvent(const KeyEvent& event)
{
    if (event.pressed == 0 && (event.key == s3eKeyEsc || event.key == kKeyBack))
        return OnBackPressed() ? kKeyConsumed : kKeyNotHandled;
    return kKeyNotHandled;
}

}  // namespace Vesk
