#pragma once
// The game's text: one bitmap-font label in the font "#merri" whose look
// comes from a fixed table of seventeen numbered text styles, so a style
// means the same look on cards, dialogs, menus and screens. The one-line
// input box with its three-part frame, and the description-file setter of
// the label ("ZOVLabel").
#include "framework/ui/core/Label.h"
#include "framework/ui/display/MultiArea.h"
#include "framework/ui/loader/BasicComponentSetter.h"
#include "framework/ui/widgets/UIInputBox.h"

namespace Duv {
class ComponentFactory;
class ComponentUpdaterFactory;
}  // namespace Duv

namespace Zov {

inline constexpr char kLabelTypeName[] = "Label";
inline constexpr char kLabelInputTypeName[] = "LabelInput";
inline constexpr char kLabelFontName[] = "#merri";
inline constexpr char kLabelClassName[] = "ZOVLabel";

enum TextStyle : int32_t {
    kStyleNice = 0,
    kStyleNote = 1,
    kStyleBasic = 2,
    kStyleBasicSmaller = 3,
    kStyleCardText = 4,
    kStyleCardTitle = 5,
    kStyleDialogTitle = 6,
    kStyleLightText = 7,
    kStyleSmallNote = 8,
    kStyleAvatarName = 9,
    kStyleWhite = 10,
    kStyleTipTitle = 11,
    kStyleTipText = 12,
    kStyleTipNote = 13,
    kStyleResultHighlight = 14,
    kStyleResultExplanation = 15,
    kStyleAlert = 16,
};

// The code of a style name of the description files; "basic" for any name
// not in the list.
int32_t TextStyleByName(const char* name);
// The text as a label of that style shows it (caps, joined inline images,
// colour spans readable on the style's ground).
Vesk::String StyleText(int32_t style, const char* text);

class Label : public Duv::BMLabel {
public:
    Label(const char* text, float x, float y, int32_t style, float width, float height);
    Label();
    ~Label() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kLabelTypeName; }

    // Applies the style's look; text already set keeps its rewriting.
    void SetStyle(int32_t style);
    int32_t GetStyle() const { return m_style; }
    // Rewritten for the current style and shown as mark-up, never looked
    // up as a key: text from outside goes in escaped (text::EscapeMarkup).
    void SetText(const char* text) override;
    // The text with its colour spans made readable on a ground of that
    // colour, whatever the style's own ink (a light caption on a dark button).
    void SetTextOnGround(const char* text, const Duv::Color4& ground);

private:
    int32_t m_style = kStyleNote;
};

class LabelInput : public Duv::UIInputBox {
public:
    LabelInput(const char* hint, float x, float y, float width, float height);
    ~LabelInput() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kLabelInputTypeName; }
    // Never narrower than twice the height (plus 10); the frame's caps are
    // square.
    void SetSize(float width, float height) override;
    Duv::MultiArea* GetFrame() const { return m_frame; }

private:
    Vesk::RefPtr<Duv::MultiArea> m_frame;
};

class LabelSetter : public Duv::BasicComponentSetter {
public:
    explicit LabelSetter(Vesk::Config* node) : BasicComponentSetter(node) {}
    void Apply(Duv::Component* component) override;
    void ApplyGeometry() override;
};

// The text of a key of the game's "common" string table; the key itself
// without a game or table.
Vesk::String CommonText(const char* key);
// A key localised by the game object; the key itself without one.
Vesk::String LocalizedText(const char* key);
// The game's UI scale (1 without a game object).
float UIScale();

// The label and its setter as the loader makes them ("ZOVLabel").
Duv::Component* CreateLabelComponent();
Duv::BasicComponentSetter* CreateLabelSetter(Vesk::Config* node);

// The label's class name in the loader's two factories.
void RegisterLabelClasses(Duv::ComponentFactory& components, Duv::ComponentUpdaterFactory& setters);

}  // namespace Zov
