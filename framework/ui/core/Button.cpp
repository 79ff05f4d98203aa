/*
 * Turns a tap into a command for a scene and shows the button's state through images, tints and
 * caption colour. The two creation functions fill the looks first, then size the button from its
 * image or text and add it to the parent. Touch handlers change the state through Enter, which
 * recolours the caption, while DrawSelf picks the image and tint at draw time. The caption is a
 * child component, so the tree draws it after the button's own image. While disabled, the button
 * answers false to taps and touches.
 */
#include "framework/ui/core/Button.h"

#include "engine/app/app/BaseGame.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "engine/app/scene/BaseScene.h"

namespace Duv {

namespace {

// States 1 to 3 of every button: pressed, dimmed, marked.
const Color4 kStateTints[Button::kStateCount] = {
    {255, 255, 255, 255}, {150, 150, 150, 255}, {50, 50, 50, 255}, {255, 128, 128, 255}};

}  // namespace

Vesk::BaseScene* GetCurrentScene()
{
    Vesk::BaseGame* game = Vesk::GetGame();
    return game ? game->GetRootScene() : nullptr;
}

Button::Button(int32_t command) : m_command(command)
{
    // Component::FindComponentAt looks for a component that accepts the gesture, so a button has
    // to register both kinds to be found for them.
    AcceptGesture(Vesk::kTapGestureEvent);
    AcceptGesture(Vesk::kTouchGestureEvent);
}

Button::~Button() = default;

bool Button::IsKindOf(const char* typeName) const { return typeName == kButtonTypeName || Component::IsKindOf(typeName); }

void Button::SetTargetScene(Vesk::BaseScene* scene) { m_target = scene; }

void Button::CreateImageButton(Component* parent, Vesk::RefPtr<Button>& out, int32_t command, const char* imageName,
                               float x, float y, bool byCenter, Vesk::BaseScene* target)
{
    // Without a parent, out keeps whatever it held before.
    if (!parent) return;
    Vesk::RefPtr<Button> button(new Button(command));
    Vesk::Texture* image = LoadImage(imageName);
    // The states share one image and differ only in tint.
    for (int s = 0; s < kStateCount; ++s) {
        button->m_looks[s].image = image;
        button->m_looks[s].imageColor = kStateTints[s];
        button->m_looks[s].captionColor = kStateTints[s];
    }
    button->SetTargetScene(target);
    // UpdateSize reads the image of the current state, so the looks must be filled before this
    // call.
    button->UpdateSize();
    button->SetByCenter(byCenter);
    parent->AddChildAt(button, x, y);
    out = button;
}

void Button::CreateTextButton(Component* parent, Vesk::RefPtr<Button>& out, int32_t command, const char* fontName,
                              const char* text, int32_t fontSize, const Color4& color, float x, float y, bool byCenter,
                              Vesk::BaseScene* target)
{
    if (!parent) return;
    Vesk::RefPtr<Button> button(new Button(command));
    // The caption is made while the button is still 0 x 0; UpdateSize below gives both their size
    // from the text.
    button->SetCaption(text, fontName, fontSize);
    button->m_looks[0].imageColor = button->m_looks[0].captionColor = color;
    for (int s = 1; s < kStateCount; ++s) button->m_looks[s].imageColor = button->m_looks[s].captionColor = kStateTints[s];
    // Enter sets the caption colour only on a state change, so the starting colour is set by hand.
    button->m_caption->SetTextColor(button->m_looks[0].captionColor);
    button->SetTargetScene(target);
    button->UpdateSize();
    button->SetByCenter(byCenter);
    parent->AddChildAt(button, x, y);
    out = button;
}

void Button::CreateCaption()
{
    // The old caption is also held by the child list; left there, it would still be drawn with the
    // new one.
    if (m_caption) m_caption->RemoveFromParent();
    m_caption = new BMLabel;
    // Padding counts on both sides: a width of 100 with a padding of 10 leaves 80.
    m_caption->SetSize(GetWidth() - 2 * m_paddingX, GetHeight() - 2 * m_paddingY);
    m_caption->SetByCenter(true);
    m_caption->SetVAlign(BMLabel::kAlignMiddle);
    m_caption->SetHAlign(BMLabel::kAlignCentre);
    m_caption->SetShrinkToFit(kCaptionShrink);
    AddChildAt(m_caption, GetWidth() / 2, GetHeight() / 2);
}

void Button::SetCaption(const char* text, const char* fontName, int32_t fontSize)
{
    if (!m_caption) CreateCaption();
    m_caption->SetFont(fontName);
    m_caption->SetText(text);
    m_caption->SetFontSize(fontSize);
}

void Button::SetCaptionPadding(float x, float y)
{
    m_paddingX = x;
    m_paddingY = y;
}

void Button::SetState(int32_t state)
{
    if (state >= 0 && state < kStateCount) Enter(state);
}

void Button::Enter(int32_t state)
{
    // There is no range check here: callers must pass 0 to 3, as SetState ensures for outside
    // values.
    m_state = state;
    if (m_caption) m_caption->SetTextColor(m_looks[state].captionColor);
}

bool Button::OnTap(float, float)
{
    if (!m_enabled) return false;
    // A target set on the button wins over the current scene. The tap counts as handled even when
    // neither exists.
    Vesk::BaseScene* scene = m_target ? m_target.Get() : GetCurrentScene();
    if (scene) scene->HandleCommand(m_command);
    return true;
}

bool Button::OnTouchStart(float, float, int32_t)
{
    if (!m_enabled) return false;
    // A press leaves state 3 as it is, while state 2 gives way to 1.
    if (m_state != 3) Enter(1);
    return true;
}

bool Button::OnTouchMove(float x, float y, int32_t)
{
    if (!m_enabled) return false;
    // Dragging off the button shows it as normal, and dragging back on shows it pressed again.
    const bool inside = HitTest(x, y) == this;
    Enter(inside ? 1 : 0);
    return inside;
}

bool Button::OnTouchEnd(float, float, int32_t)
{
    if (!m_enabled) return false;
    if (m_state != 3) Enter(0);
    return true;
}

void Button::UpdateSize()
{
    if (m_state < 0 || m_state >= kStateCount) return;
    if (m_caption) {
        // The text decides the size only when a dimension is still 0; a size set earlier stays,
        // and the caption is stretched to it.
        if (GetWidth() == 0 || GetHeight() == 0) {
            const Vec2f text = m_caption->GetTextSize();
            Component::SetSize(text.x, text.y);
        }
        m_caption->SetSize(GetWidth(), GetHeight());
        m_caption->SetPosition(GetWidth() / 2, GetHeight() / 2);
        return;
    }
    if (Vesk::Texture* image = m_looks[m_state].image) {
        const Vec2f size = ImageDesignSize(image);
        SetSize(size.x, size.y);
    }
}

void Button::SetSize(float width, float height)
{
    if (kCaptionShrink && m_caption) {
        m_caption->SetPosition(width / 2, height / 2);
        m_caption->SetSize(width, height);
    }
    Component::SetSize(width, height);
}

void Button::DrawSelf(Vesk::Renderer& context)
{
    const StateLook& look = m_looks[m_state >= 0 && m_state < kStateCount ? m_state : 0];
    // A state without an image borrows that of state 0 but keeps its own tint. A caption-only
    // button has neither and draws nothing itself.
    Vesk::Texture* image = look.image ? look.image.Get() : m_looks[0].image.Get();
    if (!image) return;
    DrawQuad(context, image, MultiplyColor255(GetEffectiveColor(true), look.imageColor));
}

}  // namespace Duv
