#pragma once
// An input box with a list of suggestions under (or over) it, fed by a
// string adapter: while the box has the focus and a text, the suggestions
// show; picking one puts its text into the box, closes the list and sends
// "UIOnSelectEvent".
#include "framework/ui/lists/UIScrollList.h"
#include "framework/ui/widgets/UIInputBox.h"

namespace Duv {

class UIComboBox : public UIInputBox, public UIDataSetObserver {
public:
    enum ListSide : int32_t { kListBelow = 0, kListAbove = 1 };

    UIComboBox(const char* hint, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int32_t fitMode, const char* fontName);
    ~UIComboBox() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUIComboBoxTypeName; }
    void SetSize(float width, float height) override;
    void UpdateEnabledState() override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;
    void OnDataSetChanged() override;
    void OnDataSetInvalidated() override;

    void SetAdapter(UIStringAdapter* adapter);
    UIStringAdapter* GetAdapter() const { return m_adapter; }
    UIScrollList* GetList() const { return m_list; }
    void SetListSide(int32_t side) { m_side = side; }

private:
    void HideList();

    Vesk::RefPtr<UIStringAdapter> m_adapter;
    Vesk::RefPtr<UIScrollList> m_list;
    int32_t m_side = kListBelow;
};

}  // namespace Duv
