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
    // Asks for the splash's picture ahead of the scene, decoded off the main
    // thread where the program allows it: while the frame loop waits for its
    // first frame. The first draw waits for it if it is not in yet.
    static void RequestSplashPicture();
    // Draws of pre-loading scenes in this run.
    static int GetDrawCount();
    // Tests start the count again.
    static void ResetDrawCount();

private:
    Vesk::RefPtr<Duv::Area> m_splash;
};

}  // namespace Zov
