#pragma once
// The local profiles: the list of this machine's profiles (choosing one
// makes it the active profile) and a name field with a button that creates
// a profile. The main menu opens it, and opens it by itself at a first
// start, when there is no profile yet.
#include <vector>

#include "framework/app/scenes/Scene.h"
#include "framework/ui/widgets/UIInputBox.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/table/app/RescalableScene.h"

namespace Zov {

inline constexpr char kProfileSceneTypeName[] = "ProfileScene";

class ProfileScene : public Duv::Scene, public RescalableScene {
public:
    static constexpr int kListedProfiles = 6;

    ProfileScene();
    ~ProfileScene() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kProfileSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kProfileSceneTypeName; }
    void Build() override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;
    void Rescale(float uiScale) override;

    // Creates a profile of that name and makes it active; the store's
    // result code (0 created). A created profile closes the scene.
    int32_t CreateProfile(const Vesk::String& name);
    // Makes the listed profile active (it stays signed in when it already
    // was) and closes the scene; the store's result code.
    int32_t ChooseProfile(int index);
    void Close();

    Duv::UIInputBox* GetNameBox() const { return m_nameBox.Get(); }
    Duv::UITextButton* GetCreateButton() const { return m_create.Get(); }
    Duv::UITextButton* GetCloseButton() const { return m_close.Get(); }
    Duv::UITextButton* GetProfileButton(int index) const;
    const Vesk::String& GetProblem() const { return m_problem; }

private:
    void Refresh();
    void ShowProblem(const char* key);

    Vesk::RefPtr<Duv::Area> m_window;
    Vesk::RefPtr<Duv::UIInputBox> m_nameBox;
    Vesk::RefPtr<Duv::UITextButton> m_create;
    Vesk::RefPtr<Duv::UITextButton> m_close;
    Vesk::RefPtr<Duv::UITextArea> m_problemLabel;
    std::vector<Vesk::RefPtr<Duv::UITextButton>> m_profileButtons;
    Vesk::String m_problem;
};

}  // namespace Zov
