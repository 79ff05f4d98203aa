#pragma once
// A simple picker of saved sessions: a window "Load files" that lists the
// ".events" files of the active profile's save folder, lets the player
// select one and loads it through the game object.
#include <vector>

#include "framework/app/scenes/Scene.h"

namespace Duv {

class BMLabel;
class Button;
class TextScrollArea;

class LoadScene : public Scene {
public:
    enum Command : int32_t { kCloseCommand = 0, kBrowseCommand = 1 };

    LoadScene(const char* windowImage, const char* buttonImage, const char* closeImage, const char* fontName);
    ~LoadScene() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kLoadSceneTypeName || Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kLoadSceneTypeName; }

    // Built hidden.
    void Build() override;
    // Releases the scene's own resource group (not "default").
    void OnRemoved() override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    int32_t HandleCommand(int32_t code) override;

    // Lists the folder again and shows the window.
    void Show();
    void Hide();
    virtual void LoadGame(const Vesk::String& name);

    // The names of the folder's ".events" files, without the extension.
    void RefreshFileNames();
    const std::vector<Vesk::String>& GetFileNames() const { return m_fileNames; }
    const Vesk::String& GetSaveFolder() const { return m_saveFolder; }
    const Vesk::String& GetSelectedName() const { return m_selectedName; }
    TextScrollArea* GetFileList() const { return m_fileList.Get(); }
    Area* GetLoadButton() const { return m_loadButton.Get(); }
    Area* GetWindow() const { return m_window.Get(); }
    Button* GetCloseButton() const { return m_closeButton.Get(); }

private:
    void FillList();

    Vesk::String m_saveFolder;
    std::vector<Vesk::String> m_fileNames;
    Vesk::RefPtr<Area> m_loadButton;
    Vesk::RefPtr<Button> m_browseButton;
    Vesk::RefPtr<TextScrollArea> m_fileList;
    Vesk::RefPtr<Area> m_window;
    Vesk::RefPtr<BMLabel> m_title;
    Vesk::String m_selectedName;
    Vesk::RefPtr<Button> m_closeButton;
    Vesk::String m_fileExtension = "events";
    Vesk::String m_windowImage, m_buttonImage, m_closeImage, m_fontName;
};

}  // namespace Duv
