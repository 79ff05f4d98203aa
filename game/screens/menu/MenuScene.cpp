#include "game/screens/menu/MenuScene.h"

#include <cstdio>

namespace Zov {

MenuScene1::MenuScene1() = default;

MenuScene1::~MenuScene1() = default;

void MenuScene1::Build()
{
    Duv::Scene::Build();
    std::printf("Start: main menu shown\n");
    std::fflush(stdout);
}

void MenuScene1::Rescale(float) {}

}  // namespace Zov
