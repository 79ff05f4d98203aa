#pragma once
// The tutorial's ten chapters as the rows of a list: the pause menu's list
// in a tutorial game and the main menu's continue dialog both show them. A
// chapter is open when it is the first or its save (made when the chapter
// began) exists; a closed one cannot be selected. The rows come from the
// caller's snapshot of the saves, taken again by LoadChapters.
#include <functional>
#include <vector>

#include "framework/ui/core/Area.h"
#include "framework/ui/lists/UIListAdapter.h"

namespace Zov {

class Label;

struct TutorialChapterEntry {
    int chapter = 1;
    bool open = true;
    // The row's text (the chapter's name).
    Vesk::String name;
};

// One row: a background picture by its state and the chapter's name.
class TutorialChapterItem : public Duv::Area {
public:
    TutorialChapterItem();
    ~TutorialChapterItem() override;
    void SetSize(float width, float height) override;
    // The picture and the label's colours of the state the row shows.
    void Fill(const TutorialChapterEntry& entry, bool selected, bool sessionStyle);
    Label* GetLabel() const { return m_label.Get(); }
    const Vesk::String& GetPictureName() const { return m_picture; }
    bool IsOpen() const { return m_open; }

private:
    Vesk::RefPtr<Label> m_label;
    Vesk::String m_picture;
    bool m_open = true;
};

class TutorialChaptersAdapter : public Duv::UIListAdapter {
public:
    using Source = std::function<std::vector<TutorialChapterEntry>()>;
    // sessionStyle: the rows look like the lobby's session rows (the pause
    // menu); otherwise like the tutorial's chapter buttons.
    TutorialChaptersAdapter(bool sessionStyle, Source source, float width, float uiScale = 1.0f);

    int32_t GetCount() const override { return int32_t(m_entries.size()); }
    Vesk::RefPtr<Duv::Component> GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* parent,
                                             bool selected) override;
    void GetItemSize(int32_t index, float& width, float& height, Duv::Component* parent, bool selected) override;
    bool IsSelectable(int32_t index) const override;
    // The entries again from the source, and the list told.
    void LoadChapters();
    // The row before the first closed chapter; the last row when all are open.
    int32_t GetLastOpenInSequence() const;
    const std::vector<TutorialChapterEntry>& GetEntries() const { return m_entries; }

private:
    bool m_sessionStyle;
    Source m_source;
    float m_width, m_scale;
    std::vector<TutorialChapterEntry> m_entries;
};

}  // namespace Zov
