#pragma once
// Section headers stacked one under another, with the items of the one open
// section under its header. Opening another section fades the old items
// out, then slides the headers to their new places, then fades the new
// items in. Taps on headers and items reach the owner, which decides what
// to open.
#include <vector>

#include "framework/ui/core/Component.h"

namespace Duv {

inline constexpr char kAccordionTypeName[] = "Accordion";

class Accordion : public Component {
public:
    Accordion();
    ~Accordion() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kAccordionTypeName; }

    // Nothing when it is already the open section.
    virtual void OpenSection(Component* header);
    // None folds the open section; a header other than the open one does
    // nothing; the open one stays open and is laid out again.
    virtual void CloseSection(Component* header);

    void AddSection(Component* header) { AddItem(nullptr, header); }
    // An item under its header, or a header when none is given.
    void AddItem(Component* header, Component* component);

    // 0 left, 1 centre, 2 right.
    void SetHAlign(int32_t code);
    // 0 top, 1 middle, 2 bottom.
    void SetVAlign(int32_t code);
    bool IsOpenSection(const Component* component) const { return component && component == m_open; }
    Component* GetOpenSection() const { return m_open; }
    // Headers and the open section's items: the widest width, the summed heights.
    Vec2f GetContentSize() const;
    void SetMoveDuration(float seconds) { m_moveDuration = seconds; }
    void SetFadeDuration(float seconds) { m_fadeDuration = seconds; }
    bool NeedsLayout() const { return m_needsLayout; }

    void Layout(bool animate);
    void DrawSelf(Vesk::Renderer& context) override;

private:
    struct Entry {
        Component* header;  // null for a header itself
        Vesk::RefPtr<Component> component;
    };

    // Where a header or item of this width goes across the accordion.
    float AlignedX(const Component& c) const;
    void PlaceItem(Component& item, float y, bool animate);

    std::vector<Entry> m_entries;
    Component* m_open = nullptr;
    int32_t m_hAlign = 0;
    int32_t m_vAlign = 0;
    float m_moveDuration = 0.4f;
    float m_fadeDuration = 0.4f;
    float m_holdMove = 0;
    float m_holdFade = 0;
    bool m_needsLayout = false;
};

}  // namespace Duv
