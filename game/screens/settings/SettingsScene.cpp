#include "game/screens/settings/SettingsScene.h"

#include <cmath>

#include "engine/app/app/BaseGame.h"
#include "engine/app/options/Options.h"
#include "game/table/app/Game.h"

namespace Zov {

namespace {

constexpr float kWindowWidth = 1700;
constexpr float kWindowHeight = 1100;

Vesk::String Text(const char* key)
{
    Game* game = Game::Get();
    return game ? game->LocalizeKey(key) : Vesk::String(key);
}

Duv::UITextArea* Caption(const char* key, float x, float y)
{
    auto* label = new Duv::UITextArea(Text(key).CStr(), Duv::UITextArea::kFitNone, nullptr);
    label->SetPosition(x, y);
    label->SetSize(800, 60);
    return label;
}

}  // namespace

SettingsScene::SettingsScene() = default;

SettingsScene::~SettingsScene() = default;

void SettingsScene::Build()
{
    Duv::Scene::Build();
    m_window = new Duv::Area(40, 50, 70, 255);
    m_window->SetSize(kWindowWidth, kWindowHeight);
    m_root->AddChild(m_window);
    m_window->AddChild(Caption("settings_title", 650, 30));

    m_music = new Slider(1400, 0, 100, 2, 0, false);
    m_music->SetPosition(150, 160);
    m_music->HideRangeLabels();
    m_window->AddChild(m_music);
    m_window->AddChild(Caption("settings_music", 450, 300));

    m_sounds = new Slider(1400, 0, 100, 1, 0, false);
    m_sounds->SetPosition(150, 420);
    m_sounds->HideRangeLabels();
    m_window->AddChild(m_sounds);
    m_window->AddChild(Caption("settings_sounds", 450, 560));

    m_fullscreen = new Duv::UICheckBox("", Duv::UITextArea::kFitNone, nullptr);
    m_fullscreen->SetIcons("common/checkbox.png", "common/checkbox_checked.png");
    m_fullscreen->SetPosition(300, 700);
    m_fullscreen->SetSize(100, 100);
    m_window->AddChild(m_fullscreen);
    m_window->AddChild(Caption("settings_fullscreen", 430, 720));

    m_ok = new Duv::UITextButton(Text("ok").CStr(), "common/ButtonAction1.png", Duv::UITextArea::kFitNone, nullptr);
    m_ok->SetPosition(650, 920);
    m_ok->SetSize(400, 120);
    m_ok->AddListener(Duv::kUIButtonEvent, this);
    m_window->AddChild(m_ok);

    Game* game = Game::Get();
    Rescale(game ? game->GetUIScale() : 1.0f);
    RefreshControls();
}

void SettingsScene::Rescale(float uiScale)
{
    if (!m_window) return;
    const float scale = uiScale * 2.0f > 1.0f ? 1.0f : uiScale * 2.0f;
    m_window->SetScale(scale, scale);
    m_window->SetPosition((m_root->GetWidth() - kWindowWidth * scale) * 0.5f,
                          (m_root->GetHeight() - kWindowHeight * scale) * 0.5f);
}

void SettingsScene::RefreshControls()
{
    Game* game = Game::Get();
    Vesk::Options* options = game ? game->GetOptions() : nullptr;
    if (!options) return;
    m_music->SetValue(int(std::lround(options->GetMusicVolume() * 100.0f)));
    m_sounds->SetValue(int(std::lround(options->GetSoundVolume() * 100.0f)));
    m_fullscreen->SetChecked(options->GetBool("fullscreen", true));
    m_fullscreen->UpdateEnabledState();
}

void SettingsScene::OnSliderMoved(Slider* slider)
{
    Game* game = Game::Get();
    if (!game) return;
    // Volumes are kept as soon as they change.
    if (slider == m_music.Get()) game->SetMusicVolume(float(slider->GetValue()) / 100.0f, true);
    if (slider == m_sounds.Get()) game->SaveSoundVolume(float(slider->GetValue()) / 100.0f, true);
}

bool SettingsScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    auto* component = dynamic_cast<Duv::Component*>(sender);
    for (Slider* slider : {m_music.Get(), m_sounds.Get()}) {
        if (!slider || !component) continue;
        if ((component == slider || component == slider->GetKnob()) && slider->HandleGesture(component, event)) {
            OnSliderMoved(slider);
            return true;
        }
    }
    return Duv::Scene::OnEvent(sender, event);
}

void SettingsScene::Apply()
{
    Game* game = Game::Get();
    Vesk::Options* options = game ? game->GetOptions() : nullptr;
    if (!options) return;
    const bool wanted = m_fullscreen->IsChecked();
    if (wanted == options->GetBool("fullscreen", true)) return;
    // What the keep-or-revert question goes back to.
    options->SetBool("old_fullscreen", !wanted);
    options->SetInt("old_w_wide", options->GetInt("w_wide", 1024));
    options->SetInt("old_w_height", options->GetInt("w_height", 768));
    options->SetBool("fullscreen", wanted);
    options->Save();
    game->SetUserResolutionChange(true);
    if (wanted)
        game->ApplyFullscreenMode();
    else
        game->SetWindowed(options->GetInt("w_wide", 1024), options->GetInt("w_height", 768));
}

void SettingsScene::Close()
{
    if (Game* game = Game::Get()) game->RemoveScene(this);
}

bool SettingsScene::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (sender == m_ok.Get() && event->GetTypeName() == Duv::kUIButtonEvent) {
        Apply();
        Close();
        return true;
    }
    return Duv::Scene::OnUIEvent(sender, event);
}

bool SettingsScene::OnBackPressed()
{
    Close();
    return true;
}

}  // namespace Zov
