#pragma once
// The program's game object until the game's own takes its place: the
// framework's game object on the 2048 x 1536 design screen, showing a
// framework scene built from a description.
#include "framework/app/game/Game.h"
#include "framework/app/scenes/Scene.h"

namespace civapp {

inline constexpr char kStartDescription[] = "ComponentsConf/start_scene.yaml";

class DescriptionScene : public Duv::Scene {
public:
    explicit DescriptionScene(const char* description) : m_description(description) {}
    // The root, then the description's tree on it.
    void Build() override;

private:
    Vesk::String m_description;
};

class StartGame : public Duv::Game {
public:
    bool Init() override;
};

}  // namespace civapp
