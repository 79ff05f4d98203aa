#pragma once
// The components preview, a developer tool opened from the debug window: a
// description file's path is typed and confirmed, and the file is built with
// the game's components loader into a preview area. Keys then resize the
// area (arrows), change the loader's scale (S smaller, D larger) and build
// the file again (R), so a layout edited on disk is checked without a
// restart; Escape or Back leaves for the main menu. A missing file, or one
// that is no readable description, is named on the screen.
#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/widgets/UIInputBox.h"
#include "framework/ui/widgets/UITextButton.h"

namespace Zov {

inline constexpr char kCreateComponentsSceneTypeName[] = "CreateComponentsScene";

class CreateComponentsScene : public Duv::Scene {
public:
    CreateComponentsScene();
    ~CreateComponentsScene() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kCreateComponentsSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kCreateComponentsSceneTypeName; }
    void Build() override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    int32_t OnKeyEvent(const Vesk::KeyEvent& event) override;
    bool OnBackPressed() override;

    // The preview built anew from the path at the current scale.
    void Reload();

    const Vesk::String& GetPath() const { return m_path; }
    float GetScale() const { return m_scale; }
    Duv::Area* GetPreviewArea() const { return m_preview.Get(); }
    Duv::UIInputBox* GetPathInput() const { return m_input.Get(); }
    Duv::UITextButton* GetConfirmButton() const { return m_confirm.Get(); }
    // The error line; hidden while there is nothing to tell.
    Duv::UITextArea* GetErrorLine() const { return m_error.Get(); }

private:
    void Confirm();
    void ShowError(const char* key, const Vesk::String& path);
    void Resize(float dw, float dh);

    Vesk::String m_path;
    Vesk::RefPtr<Duv::Area> m_preview;
    Vesk::RefPtr<Duv::UIInputBox> m_input;
    Vesk::RefPtr<Duv::UITextButton> m_confirm;
    Vesk::RefPtr<Duv::UITextArea> m_error;
    float m_scale = 1.0f;
};

}  // namespace Zov
