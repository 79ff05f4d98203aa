#pragma once
// The full-screen picture shown while the game loads or switches between
// its main scenes. The game object keeps one as the engine's loading
// overlay: its first build shows only the picture, every later build also
// the loading text.
#include "framework/app/scenes/Scene.h"

namespace Zov {

class Label;

inline constexpr char kLoadingSceneTypeName[] = "LoadingScene";
inline constexpr char kLoadingPicture[] = "loading.jpg";

class LoadingScene : public Duv::Scene {
public:
    LoadingScene();
    ~LoadingScene() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kLoadingSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kLoadingSceneTypeName; }
    void Build() override;
    void OnRemoved() override;

    Duv::Area* GetPicture() const { return m_picture; }
    // Null until a build shows the text.
    Label* GetTextLabel() const { return m_text; }

private:
    Vesk::RefPtr<Duv::Area> m_picture;
    Vesk::RefPtr<Label> m_text;
    bool m_firstBuild = true;
};

}  // namespace Zov
