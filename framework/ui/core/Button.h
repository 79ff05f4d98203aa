#pragma once
// The framework's simple button: drawn with one of four state images and an
// optional caption; a tap sends its command code to a scene. The scene
// hands the button its tap and touch gestures. States: 0 normal, 1 pressed,
// 2 and 3 set by the owner (the button itself only moves between 0 and 1).
#include "framework/ui/core/Label.h"

namespace Vesk {
class BaseScene;
}

namespace Duv {

class Button : public Component {
public:
    static constexpr int kStateCount = 4;

    struct StateLook {
        Vesk::RefPtr<Vesk::Texture> image;
        Color4 imageColor;
        Color4 captionColor;
    };

    explicit Button(int32_t command);
    ~Button() override;

    // The image in all four states with the standard state tints, sized to
    // the image and added to the parent at (x, y); nothing without a parent.
    static void CreateImageButton(Component* parent, Vesk::RefPtr<Button>& out, int32_t command,
                                  const char* imageName, float x, float y, bool byCenter, Vesk::BaseScene* target);
    // A caption-only button in the colour given (state 0), sized to its text
    // when it has no size.
    static void CreateTextButton(Component* parent, Vesk::RefPtr<Button>& out, int32_t command, const char* fontName,
                                 const char* text, int32_t fontSize, const Color4& color, float x, float y,
                                 bool byCenter, Vesk::BaseScene* target);

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kButtonTypeName; }
    void SetSize(float width, float height) override;
    void DrawSelf(Vesk::Renderer& context) override;

    // The command goes to the target scene, or to the game's current scene.
    virtual bool OnTap(float x, float y);
    virtual bool OnTouchStart(float x, float y, int32_t touch);
    virtual bool OnTouchMove(float x, float y, int32_t touch);
    virtual bool OnTouchEnd(float x, float y, int32_t touch);
    virtual void UpdateSize();

    // A new empty caption (centred, shrinking with the caption-shrink flag).
    void CreateCaption();
    void SetCaption(const char* text, const char* fontName, int32_t fontSize);
    BMLabel* GetCaption() const { return m_caption; }
    void SetCaptionPadding(float x, float y);

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    void SetState(int32_t state);
    int32_t GetState() const { return m_state; }
    int32_t GetCommand() const { return m_command; }
    StateLook& GetStateLook(int state) { return m_looks[state < 0 || state >= kStateCount ? 0 : state]; }
    void SetTargetScene(Vesk::BaseScene* scene);
    Vesk::BaseScene* GetTargetScene() const { return m_target; }

private:
    // The state and its caption colour.
    void Enter(int32_t state);

    bool m_enabled = true;
    Vesk::RefPtr<BMLabel> m_caption;
    float m_paddingX = 0, m_paddingY = 0;
    static constexpr bool kCaptionShrink = false;
    int32_t m_command;
    int32_t m_state = 0;
    StateLook m_looks[kStateCount];
    Vesk::RefPtr<Vesk::BaseScene> m_target;
};

// The scene now shown: the game's root scene (null without a game).
Vesk::BaseScene* GetCurrentScene();

}  // namespace Duv
