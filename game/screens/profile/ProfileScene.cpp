#include "game/screens/profile/ProfileScene.h"

#include "engine/app/app/BaseGame.h"
#include "framework/services/profiles/Profiles.h"
#include "game/screens/menu/MenuScene.h"
#include "game/table/app/Game.h"

namespace Zov {

namespace {

constexpr float kWindowWidth = 1400;
constexpr float kWindowHeight = 1200;

Vesk::String Text(const char* key)
{
    Game* game = Game::Get();
    return game ? game->LocalizeKey(key) : Vesk::String(key);
}

Vesk::RefPtr<Duv::UITextButton> MakeButton(const Vesk::String& caption, float x, float y, float w, float h)
{
    Vesk::RefPtr<Duv::UITextButton> button(
        new Duv::UITextButton(caption.CStr(), "common/ButtonAction1.png", Duv::UITextArea::kFitNone, nullptr));
    button->SetPosition(x, y);
    button->SetSize(w, h);
    return button;
}

}  // namespace

ProfileScene::ProfileScene() = default;

ProfileScene::~ProfileScene() = default;

void ProfileScene::Build()
{
    Duv::Scene::Build();
    m_window = new Duv::Area(40, 50, 70, 255);
    m_window->SetSize(kWindowWidth, kWindowHeight);
    m_root->AddChild(m_window);

    auto* title = new Duv::UITextArea(Text("profile_title").CStr(), Duv::UITextArea::kFitNone, nullptr);
    title->SetPosition(50, 30);
    title->SetSize(kWindowWidth - 100, 100);
    m_window->AddChild(title);

    for (int i = 0; i < kListedProfiles; ++i) {
        Vesk::RefPtr<Duv::UITextButton> button = MakeButton("", 100, 160 + 110 * float(i), 800, 90);
        // Profile names come from people: shown as typed, never as mark-up.
        button->SetRawText(true);
        button->AddListener(Duv::kUIButtonEvent, this);
        m_window->AddChild(button);
        m_profileButtons.push_back(button);
    }

    m_nameBox = new Duv::UIInputBox(Text("profile_name_hint").CStr(), 230, 225, 210, 255, Duv::UITextArea::kFitNone,
                                    nullptr);
    m_nameBox->SetPosition(100, 860);
    m_nameBox->SetSize(800, 100);
    m_nameBox->SetMaxLength(24);
    m_window->AddChild(m_nameBox);

    m_create = MakeButton(Text("profile_create"), 950, 860, 350, 100);
    m_create->AddListener(Duv::kUIButtonEvent, this);
    m_window->AddChild(m_create);

    m_problemLabel = new Duv::UITextArea("", Duv::UITextArea::kFitNone, nullptr);
    m_problemLabel->SetPosition(100, 980);
    m_problemLabel->SetSize(1200, 70);
    m_window->AddChild(m_problemLabel);

    m_close = MakeButton(Text("back"), 950, 1070, 350, 100);
    m_close->AddListener(Duv::kUIButtonEvent, this);
    m_window->AddChild(m_close);

    Game* game = Game::Get();
    Rescale(game ? game->GetUIScale() : 1.0f);
    Refresh();
}

void ProfileScene::Rescale(float uiScale)
{
    if (!m_window) return;
    const float scale = uiScale * 2.0f > 1.0f ? 1.0f : uiScale * 2.0f;
    m_window->SetScale(scale, scale);
    m_window->SetPosition((m_root->GetWidth() - kWindowWidth * scale) * 0.5f,
                          (m_root->GetHeight() - kWindowHeight * scale) * 0.5f);
}

Duv::UITextButton* ProfileScene::GetProfileButton(int index) const
{
    return index >= 0 && index < int(m_profileButtons.size()) ? m_profileButtons[size_t(index)].Get() : nullptr;
}

void ProfileScene::Refresh()
{
    Game* game = Game::Get();
    Duv::Profiles* profiles = game ? game->GetProfiles() : nullptr;
    for (int i = 0; i < int(m_profileButtons.size()); ++i) {
        Duv::Profile* profile = profiles ? profiles->GetProfileAt(i) : nullptr;
        Duv::UITextButton* button = m_profileButtons[size_t(i)].Get();
        button->SetVisible(profile != nullptr);
        if (profile) button->SetText(profile->GetName().CStr());
    }
    // Without any profile there is nothing to go back to.
    if (m_close) m_close->SetVisible(profiles && profiles->GetProfileCount() > 0);
}

void ProfileScene::ShowProblem(const char* key)
{
    m_problem = key;
    if (m_problemLabel) m_problemLabel->SetText(Text(key).CStr());
}

int32_t ProfileScene::CreateProfile(const Vesk::String& name)
{
    Game* game = Game::Get();
    Duv::Profiles* profiles = game ? game->GetProfiles() : nullptr;
    if (!profiles) return Duv::kProfileMissing;
    Vesk::RefPtr<Duv::Profile> profile = profiles->CreateProfile(name);
    const int32_t result = profiles->AddProfile(profile);
    switch (result) {
    case Duv::kProfileOk:
        Close();
        break;
    case Duv::kProfileNameTaken:
        ShowProblem("profile_name_taken");
        break;
    default:
        ShowProblem("profile_name_empty");
        break;
    }
    Refresh();
    return result;
}

int32_t ProfileScene::ChooseProfile(int index)
{
    Game* game = Game::Get();
    Duv::Profiles* profiles = game ? game->GetProfiles() : nullptr;
    if (!profiles) return Duv::kProfileMissing;
    const int32_t result = profiles->SetActiveProfileAt(index);
    if (result == Duv::kProfileOk) Close();
    return result;
}

void ProfileScene::Close()
{
    Game* game = Game::Get();
    if (!game) return;
    game->RemoveScene(this);
    // The menu shows the active profile's name.
    if (auto* menu = dynamic_cast<MenuScene1*>(game->GetRootScene())) menu->Rescale(game->GetUIScale());
}

bool ProfileScene::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (event->GetTypeName() != Duv::kUIButtonEvent) return Duv::Scene::OnUIEvent(sender, event);
    if (sender == m_create.Get()) {
        CreateProfile(m_nameBox->GetText());
        return true;
    }
    if (sender == m_close.Get()) {
        Close();
        return true;
    }
    for (int i = 0; i < int(m_profileButtons.size()); ++i)
        if (sender == m_profileButtons[size_t(i)].Get()) {
            ChooseProfile(i);
            return true;
        }
    return Duv::Scene::OnUIEvent(sender, event);
}

bool ProfileScene::OnBackPressed()
{
    Game* game = Game::Get();
    if (game && game->GetProfiles() && game->GetProfiles()->GetProfileCount() > 0) Close();
    return true;
}

}  // namespace Zov
