#pragma once
// The main menu: the first screen a person reaches after start-up.
#include "framework/app/scenes/Scene.h"
#include "game/table/app/RescalableScene.h"

namespace Zov {

inline constexpr char kMenuSceneTypeName[] = "MenuScene1";

class MenuScene1 : public Duv::Scene, public RescalableScene {
public:
    MenuScene1();
    ~MenuScene1() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kMenuSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kMenuSceneTypeName; }
    void Build() override;
    void Rescale(float uiScale) override;
};

}  // namespace Zov
