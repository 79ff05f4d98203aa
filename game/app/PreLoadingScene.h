#pragma once
// The program's first root scene: a full-screen splash while the first
// frames are drawn; its third draw starts the services and hands over to
// the main menu, so the splash is on screen while start-up blocks.
#include "framework/app/scenes/Scene.h"

namespace Zov {

inline constexpr char kPreLoadingSceneTypeName[] = "PreLoadingScene";

class PreLoadingScene : public Duv::Scene {
public:
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kPreLoadingSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kPreLoadingSceneTypeName; }
    void Build() override;
    void Draw(Vesk::AppRenderer* renderer) override;

    Duv::Area* GetSplash() const { return m_splash.Get(); }
    // Draws of pre-loading scenes in this run.
    static int GetDrawCount();
    // Tests start the count again.
    static void ResetDrawCount();

private:
    Vesk::RefPtr<Duv::Area> m_splash;
};

}  // namespace Zov
