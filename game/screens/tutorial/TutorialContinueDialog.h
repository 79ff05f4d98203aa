#pragma once
// The main menu's question when a tutorial was played before: continue the
// last tutorial game (yes), start anew (no), or pick a chapter. Picking
// turns the dialog once into the chapters' list with a load button; the
// list offers chapter 1 and every chapter whose save exists.
#include <functional>

#include "framework/ui/widgets/UIWindow.h"
#include "game/table/dialogs/TutorialChapters.h"

namespace Vesk {
class BaseScene;
}

namespace Duv {
class UIScrollList;
class UITextButton;
}  // namespace Duv

namespace Zov {

extern const char kTutorialContinueDialogTypeName[];

class TutorialContinueDialog : public Duv::UIConfirmDialogText {
public:
    // Which of the tutorial's saves exist.
    struct Saves {
        bool chapter2 = false;
        bool chapter10 = false;
        bool autosave = false;
    };
    using TextLookup = std::function<Vesk::String(const char* key)>;
    using StartChapter = std::function<void(int chapter)>;

    TutorialContinueDialog(const Saves& saves, TextLookup text, TutorialChaptersAdapter::Source chapters,
                           StartChapter start, float uiScale);
    ~TutorialContinueDialog() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kTutorialContinueDialogTypeName; }
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    void SetSize(float width, float height) override;

    // The select and load buttons answer the scene's hotkeys.
    void RegisterHotkeys(Vesk::BaseScene* scene);
    // The question gives way to the list, the last open chapter selected.
    void ShowChapterList();
    bool IsShowingChapters() const { return m_list != nullptr; }
    Duv::UITextButton* GetSelectButton() const { return m_select.Get(); }
    Duv::UITextButton* GetLoadButton() const { return m_load.Get(); }
    Duv::UIScrollList* GetChaptersList() const { return m_list.Get(); }
    TutorialChaptersAdapter* GetAdapter() const { return m_adapter.Get(); }

private:
    void PlaceSelectButton();

    TextLookup m_text;
    TutorialChaptersAdapter::Source m_source;
    StartChapter m_start;
    float m_uiScale;
    Vesk::RefPtr<Duv::UITextButton> m_select, m_load;
    Vesk::RefPtr<Duv::UIScrollList> m_list;
    Vesk::RefPtr<TutorialChaptersAdapter> m_adapter;
};

}  // namespace Zov
