/*
 * Starts the framework's game on a fixed design screen and gives it a root scene whose component
 * tree is loaded from a description file.
 */
#include "app/StartGame.h"

#include <cstdio>

#include "framework/app/debug/DebugConsole.h"
#include "framework/ui/loader/ComponentsLoader.h"

namespace civapp {

void DescriptionScene::Build()
{
    // Must come first: the loader hangs the description's tree on m_root.
    Duv::Scene::Build();
    Duv::ComponentsLoader loader;
    loader.SetRoot(m_root);
    if (Duv::Game* game = Duv::Game::Get()) loader.SetUIScale(game->GetUIScale());
    loader.Load(m_description.CStr());
    loader.ApplyGeometry(true);
    std::printf("Start: scene built with %d components from %s\n", int(Duv::CountComponents(m_root)),
                m_description.CStr());
    // Output to a pipe or file is buffered, so the line is pushed out at once.
    std::fflush(stdout);
}

bool StartGame::Init()
{
    if (!Duv::Game::Init()) return false;
    UseDesignScreen(2048, 1536);
    SetRootScene(new DescriptionScene(kStartDescription));
    return true;
}

}  // namespace civapp
