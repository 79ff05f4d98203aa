#pragma once
// The settings: music and sound volumes on sliders and full screen on a
// check box, kept in the options. The volumes are saved as they change;
// full screen is applied with the ok button, after which the game asks
// whether to keep the new window.
#include "framework/app/scenes/Scene.h"
#include "framework/ui/widgets/UICheckBox.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/screens/settings/Slider.h"
#include "game/table/app/RescalableScene.h"

namespace Zov {

inline constexpr char kSettingsSceneTypeName[] = "SettingsScene";

class SettingsScene : public Duv::Scene, public RescalableScene {
public:
    SettingsScene();
    ~SettingsScene() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kSettingsSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kSettingsSceneTypeName; }
    void Build() override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;
    void Rescale(float uiScale) override;

    // The controls from the options.
    void RefreshControls();
    // Full screen as the box says; the volumes were saved already.
    void Apply();
    void Close();

    Slider* GetMusicSlider() const { return m_music.Get(); }
    Slider* GetSoundSlider() const { return m_sounds.Get(); }
    Duv::UICheckBox* GetFullscreenBox() const { return m_fullscreen.Get(); }
    Duv::UITextButton* GetOkButton() const { return m_ok.Get(); }

private:
    void OnSliderMoved(Slider* slider);

    Vesk::RefPtr<Duv::Area> m_window;
    Vesk::RefPtr<Slider> m_music;
    Vesk::RefPtr<Slider> m_sounds;
    Vesk::RefPtr<Duv::UICheckBox> m_fullscreen;
    Vesk::RefPtr<Duv::UITextButton> m_ok;
};

}  // namespace Zov
