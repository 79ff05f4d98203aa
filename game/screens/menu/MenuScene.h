#pragma once
// The main menu: three pages side by side (the profile page on the left,
// the main page with the game buttons in the middle, the extras page on the
// right) and the settings panel in the top-right corner. Its buttons start
// or continue local games and open the profile, settings and other screens
// through the game object; a screen that is not part of the program leaves
// its button disabled.
#include <string>
#include <utility>
#include <vector>

#include "framework/app/scenes/Scene.h"
#include "framework/ui/effects/Particle.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/table/app/RescalableScene.h"

namespace Duv {
class UIConfirmDialogText;
class UITextArea;
}  // namespace Duv

namespace Zov {

// A particle effect drawn only where its mask picture is not transparent
// (glitter that may only appear on water).
class MaskedParticle : public Duv::Particle {
public:
    void SetMask(Duv::Area* mask) { m_mask = mask; }
    Duv::Area* GetMask() const { return m_mask.Get(); }
    void DrawSelf(Vesk::Renderer& context) override;

private:
    Vesk::RefPtr<Duv::Area> m_mask;
};

inline constexpr char kMenuSceneTypeName[] = "MenuScene1";
inline constexpr char kMainMenuLayout[] = "ComponentsConf/MainMenuScene/desktop_layout_new.yaml";

class MenuScene1 : public Duv::Scene, public RescalableScene {
public:
    enum Page { kProfilePage = 0, kMainPage = 1, kExtrasPage = 2 };
    // The local game kinds the menu offers, by the game's kind numbers.
    enum LocalKind { kHotSeatKind = 0, kCustomKind = 1, kTutorialKind = 3, kNoKind = 5 };

    MenuScene1();
    ~MenuScene1() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kMenuSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kMenuSceneTypeName; }
    void Build() override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    // Back on another page returns to the main page; on the main page it
    // asks whether to leave the game.
    bool OnBackPressed() override;
    void Rescale(float uiScale) override;

    // --- pages ---
    void PageLeft();
    void PageRight();
    int GetCurrentPage() const { return m_page; }

    // --- local games ---
    // Asks whether to continue the kind's autosave when there is one,
    // otherwise opens the game setup.
    void OfferContinueLastGame(int kind);
    void OpenGameSetup(int kind);
    int GetSelectedKind() const { return m_selectedKind; }
    Duv::UIConfirmDialogText* GetContinueDialog() const { return m_continueDialog.Get(); }
    Duv::UIConfirmDialogText* GetCancelAdvancedDialog() const { return m_cancelAdvancedDialog.Get(); }
    Duv::UIConfirmDialogText* GetExitDialog() const { return m_exitDialog.Get(); }

    // --- other screens ---
    void OpenProfileScene();
    void OpenSettingsScene();
    void OpenExitDialog();
    // Only https addresses reach the system browser; false for any other.
    static bool OpenWebPage(const Vesk::String& url);
    using LinkOpener = int32_t (*)(const char* url, bool quit);
    // Null restores the platform's shell helper.
    static void SetLinkOpener(LinkOpener opener);

    // The named button of the layout, or null.
    Duv::UITextButton* GetButton(const char* name) const;
    // The named component of the layout, at any depth, or null.
    Duv::Component* Find(const char* name) const;

    // --- the landscape: pieces that pan with depth when the page changes ---
    void AddImage(const char* name, float x, float y, float width, float height, float pan);
    void AddSkeleton(const char* skeleton, const char* atlas, float skeletonScale, const char* animation, float x,
                     float y, float width, float height, float pan, float speed);
    void AddParticle(Vesk::ResParticleLib* library, const char* effect, float x, float y, float width, float height,
                     float pan, float particleScale);
    void AddMaskedParticle(Vesk::ResParticleLib* library, const char* effect, float x, float y, float width,
                           float height, const char* mask, float maskX, float maskY, float maskWidth, float maskHeight,
                           float pan, float particleScale);
    // The pan factor of a piece; 0 for a component that does not pan.
    float GetPanFactor(const Duv::Component* piece) const;
    const std::vector<std::pair<Vesk::RefPtr<Duv::Component>, float>>& GetParallaxLayers() const
    {
        return m_parallax;
    }

private:
    void ApplyLayout();
    void ShowPage(int page);
    void ListenToButtons(Duv::Component* component);
    Vesk::RefPtr<Duv::UIConfirmDialogText> MakeQuestion(const char* textKey, const char* yesKey, const char* noKey,
                                                        float width, float height);
    void ShowQuestion(Duv::UIConfirmDialogText* dialog);
    void HideQuestion(Duv::UIConfirmDialogText* dialog);
    bool OnQuestionAnswered(Duv::Component* sender, const char* eventName);
    void DeleteAutosave(int kind);
    void RefreshButtons();

    Vesk::RefPtr<Duv::Component> m_menuRoot;
    // Every panning piece with its factor and its x on the main page.
    std::vector<std::pair<Vesk::RefPtr<Duv::Component>, float>> m_parallax;
    std::vector<float> m_parallaxBaseX;
    void AddPiece(Duv::Component* piece, float pan);
    void BuildLandscape();
    int m_page = kMainPage;
    int m_selectedKind = kNoKind;
    Vesk::RefPtr<Duv::UIConfirmDialogText> m_continueDialog;
    Vesk::RefPtr<Duv::UIConfirmDialogText> m_cancelAdvancedDialog;
    Vesk::RefPtr<Duv::UIConfirmDialogText> m_exitDialog;
    Vesk::RefPtr<Duv::UITextArea> m_profileName;
};

}  // namespace Zov
