/*
 * Builds a screen with a path input, a confirm button, an error line and an empty preview area,
 * then turns a YAML file into a layout inside that area. A press of the button goes through
 * OnEvent to Confirm, which checks the typed path before it stores it in m_path. Key releases go
 * through OnKeyEvent, which changes the area's size or m_scale first and calls Reload second,
 * because Reload builds from whatever those hold at that moment. Build has to run first, since it
 * creates the components the other methods work on.
 */
#include "game/screens/components/CreateComponentsScene.h"

#include "engine/app/app/BaseGame.h"
#include "engine/app/render/TextureAtlas.h"
#include "engine/core/Config.h"
#include "engine/core/File.h"
#include "framework/ui/core/UIEvent.h"
#include "game/screens/GameComponentsLoader.h"
#include "game/screens/ScreenHost.h"
#include "platform/s3eKeyboard.h"

namespace Zov {

CreateComponentsScene::CreateComponentsScene() = default;

CreateComponentsScene::~CreateComponentsScene() = default;

void CreateComponentsScene::Build()
{
    Duv::Scene::Build();
    // Without a root the members stay null; Reload, ShowError and OnKeyEvent test for that.
    if (!m_root) return;
    m_preview = new Duv::Area(Duv::kBackgroundNone);
    m_preview->SetName("componentsPreview");
    m_preview->SetSize(m_root->GetWidth(), m_root->GetHeight());
    m_root->AddChild(m_preview.Get());
    m_preview->CenterHorizontally();
    m_preview->CenterVertically();

    m_input = new Duv::UIInputBox("config file path", 200, 200, 200, 255, Duv::UITextArea::kFitNone, nullptr);
    m_input->SetName("componentsPath");
    m_input->SetSize(800, 100);
    m_root->AddChild(m_input.Get());
    m_input->CenterHorizontally();
    m_input->CenterVertically();
    if (Duv::BMLabel* label = m_input->GetLabel()) label->SetFontSize(40);
    m_input->SetText("ComponentsConf/bug_report_new.yaml");

    m_confirm = new Duv::UITextButton("Confirm", 50, 50, 200, 255, Duv::UITextArea::kFitNone, nullptr);
    m_confirm->SetName("componentsConfirm");
    m_confirm->SetSize(350, 100);
    if (Duv::BMLabel* label = m_confirm->GetLabel()) label->SetFontSize(40);
    // The input's X is its middle or its left edge, depending on IsByCenter. With a scaled width
    // of 800 centred on X 1000, the right edge is 1400 and the button goes to 1430.
    const float inputWidth = m_input->GetWidth() * m_input->GetScaleX();
    const float inputRight = m_input->IsByCenter() ? m_input->GetX() + inputWidth / 2 : m_input->GetX() + inputWidth;
    m_root->AddChild(m_confirm.Get());
    m_confirm->SetPosition(inputRight + 30, 0);
    m_confirm->CenterVertically();
    m_confirm->AddListener(Duv::kUIButtonEvent, this);

    // Under the input: what went wrong with the path confirmed last.
    m_error = new Duv::UITextArea("", Duv::UITextArea::kFitShrinkText, nullptr);
    m_error->SetName("componentsError");
    // Mark-up: the path in it comes escaped.
    m_error->SetRawText(false);
    m_error->SetSize(1600, 100);
    m_error->SetTextColorRGBA(200, 40, 30, 255);
    m_error->SetTapIgnored(true);
    m_root->AddChild(m_error.Get());
    m_error->CenterHorizontally();
    // The X set by centring is passed back unchanged; only Y is new. An input at Y 700 with height
    // 100 puts the line at 830.
    m_error->SetPosition(m_error->GetX(), m_input->GetY() + m_input->GetHeight() + 30);
    m_error->SetVisible(false);

    // Layouts that use the menu's pictures can be shown.
    Vesk::LoadTextureAtlas("Backgrounds/MenuScene.pack", "Backgrounds/MenuScene.png", 0);
}

void CreateComponentsScene::ShowError(const char* key, const Vesk::String& path)
{
    if (!m_error) return;
    ScreenHost* host = ScreenHost::Get();
    // Without a host there is no text to look up by key, so the bare path is shown. The temporary
    // string lives until SetText returns, which keeps its CStr pointer valid for the call.
    m_error->SetText(host ? host->CommonText(key, {path}).CStr() : path.CStr());
    m_error->SetVisible(true);
}

// A failed check returns before m_path changes and leaves the input visible, so the path can be
// corrected and confirmed again.
void CreateComponentsScene::Confirm()
{
    const Vesk::String typed = m_input->GetText();
    if (typed.IsEmpty() || !Vesk::File::Exists(typed.CStr())) {
        ShowError("components_preview_missing", typed);
        return;
    }
    // This parse is only a test and its tree is dropped; Reload reads the file again, so the first
    // build and later rebuilds share one route.
    if (!Vesk::LoadYamlFile(typed.CStr())) {
        ShowError("components_preview_malformed", typed);
        return;
    }
    m_path = typed;
    m_input->SetVisible(false);
    m_confirm->SetVisible(false);
    Reload();
}

void CreateComponentsScene::Reload()
{
    if (!m_preview) return;
    // The old children go before the file is read, so a file that no longer parses leaves an empty
    // area and not a stale layout.
    m_preview->RemoveAllChildren();
    if (m_error) m_error->SetVisible(false);
    if (m_path.IsEmpty()) return;
    // The file may have been broken on disk since it was confirmed.
    Vesk::RefPtr<Vesk::Config> tree = Vesk::LoadYamlFile(m_path.CStr());
    if (!tree) {
        ShowError("components_preview_malformed", m_path);
        return;
    }
    // The loader lives for this one call and takes m_scale anew, so a changed scale shows only
    // after a rebuild.
    ComponentsLoader loader;
    loader.SetRoot(m_preview.Get());
    loader.SetUIScale(m_scale);
    loader.LoadFromConfig(tree.Get());
    loader.ApplyGeometry(true);
}

// Centring again spreads the change over both sides: 20 more in height moves the top and bottom
// edges by 10 each. The caller has already checked m_preview.
void CreateComponentsScene::Resize(float dw, float dh)
{
    m_preview->SetSize(m_preview->GetWidth() + dw, m_preview->GetHeight() + dh);
    m_preview->CenterHorizontally();
    m_preview->CenterVertically();
}

bool CreateComponentsScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    if (event && event->GetTypeName() == Duv::kUIButtonEvent && sender == m_confirm.Get()) {
        Confirm();
        return true;
    }
    return Duv::Scene::OnEvent(sender, event);
}

bool CreateComponentsScene::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    return OnEvent(sender, event);
}

int32_t CreateComponentsScene::OnKeyEvent(const Vesk::KeyEvent& event)
{
    // Acts on release, so holding a key down does not repeat the step.
    if (event.pressed == 0 && m_preview) {
        switch (event.key) {
            // Letter keys are reached by their distance from A, 17 for R, which relies on the
            // letter codes being consecutive.
            case s3eKeyA + ('R' - 'A'): Reload(); return Vesk::kKeyConsumed;
            case s3eKeyUp: Resize(0, 20); Reload(); return Vesk::kKeyConsumed;
            case s3eKeyDown: Resize(0, -20); Reload(); return Vesk::kKeyConsumed;
            case s3eKeyLeft: Resize(20, 0); Reload(); return Vesk::kKeyConsumed;
            case s3eKeyRight: Resize(-20, 0); Reload(); return Vesk::kKeyConsumed;
            case s3eKeyA + ('S' - 'A'): m_scale -= 0.1f; Reload(); return Vesk::kKeyConsumed;
            case s3eKeyA + ('D' - 'A'): m_scale += 0.1f; Reload(); return Vesk::kKeyConsumed;
            default: break;
        }
    }
    return Duv::Scene::OnKeyEvent(event);
}

bool CreateComponentsScene::OnBackPressed()
{
    // Back counts as handled even when no menu or game is available, and the scene then simply
    // stays.
    Vesk::BaseGame* game = Vesk::GetGame();
    if (Vesk::BaseScene* menu = ScreenHost::MakeScene(ScreenHost::kMainMenuScene); menu && game) game->SetRootScene(menu);
    return true;
}

}  // namespace Zov
