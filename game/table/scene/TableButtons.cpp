/*
 * Draws image buttons whose look follows a state, and picture captions that appear over a scene
 * and then remove themselves. The buttons share one countdown: a timed method sets the look,
 * stores the state to follow and arms the timer, and Update counts down and switches over. The
 * methods that show normal, pressed, disabled or highlighted stop that countdown, so a timed
 * method must change the look first and arm the timer afterwards. The cost button divides its face
 * between two labels, while the round button puts both picture and caption on a child frame.
 */
#include "game/table/scene/TableButtons.h"

#include "engine/app/resources/ResourceManager.h"
#include "engine/app/text/Text.h"
#include "engine/core/File.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/Label.h"
#include "game/table/widgets/ReadableColours.h"

namespace Zov {

const char kButtonTypeName[] = "Button";
const char kButtonWithCostTypeName[] = "ButtonWithCost";

namespace {

// A pushed-down button sinks this far and greys a little.
constexpr float kPushDepth = 2.0f;
const Duv::Color4 kPushedColour{217, 217, 217, 255};
const Duv::Color4 kInactiveColour{128, 96, 64, 240};
const Duv::Color4 kWhite{255, 255, 255, 255};
const Duv::Color4 kCostColour{243, 229, 197, 255};
// The darkest of the action button's face, under its texts.
const Duv::Color4 kActionFace{0x58, 0x36, 0x21, 255};

// Gives null for an empty path or when there is no resource manager, so the methods that change a
// picture test the result first.
Vesk::Texture* Image(const Vesk::String& path)
{
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    return resources && !path.IsEmpty() ? resources->GetTexture(path.CStr(), true) : nullptr;
}

Vesk::String Text(const char* text) { return Vesk::String(text ? text : ""); }

}  // namespace

// --- Button ---------------------------------------------------------------------------------------

Button::Button() : Duv::Area(Duv::kBackgroundNone)
{
    // The size comes first because CreateCaption copies the button's width and height to the
    // label.
    SetSize(200, 200);
    CreateCaption("");
}

Button::Button(const char* normal) : Button(normal, "", "", "") {}
Button::Button(const char* normal, const char* pressed) : Button(normal, pressed, "", "") {}
Button::Button(const char* normal, const char* pressed, const char* disabled) : Button(normal, pressed, disabled, "") {}

Button::Button(const char* normal, const char* pressed, const char* disabled, const char* caption)
    : Duv::Area(Image(Text(normal)), Duv::kBackgroundImage),
      m_normal(Text(normal)),
      m_pressed(Text(pressed)),
      m_disabled(Text(disabled))
{
    CreateCaption(caption);
}

Button::~Button() = default;

// Replaces any earlier caption with a fresh label as large as the button. It also puts the button
// back to normal, which ends a running countdown.
void Button::CreateCaption(const char* text)
{
    SetKind(Duv::kBackgroundImage);
    ShowNormal();
    if (m_caption) m_caption->RemoveFromParent();
    m_caption = new Duv::BMLabel();
    m_caption->SetName("caption");
    m_caption->SetFont("#merri");
    m_caption->SetPosition(0, 0);
    m_caption->SetSize(GetWidth(), GetHeight());
    m_caption->SetRawText(text ? text : "");
    m_caption->SetVAlign(3);
    m_caption->SetHAlign(2);
    m_caption->SetLineMode(Vesk::Text::kSingleLine);
    m_caption->SetFontSize(65);
    AddChild(m_caption);
}

// A state without a picture of its own, or whose texture can't be had, keeps the picture already
// shown. The callers still change m_state, so a button made with one image changes state but not
// its look.
void Button::ShowImage(const Vesk::String& path)
{
    if (path.IsEmpty()) return;
    if (Vesk::Texture* texture = Image(path)) SetTexture(texture);
}

void Button::ShowNormal()
{
    ShowImage(m_normal);
    m_timerRunning = false;
    m_state = Normal;
}

void Button::ShowPressed()
{
    ShowImage(m_pressed);
    m_timerRunning = false;
    m_state = Pressed;
}

void Button::ShowDisabled()
{
    ShowImage(m_disabled);
    m_timerRunning = false;
    m_state = Disabled;
}

void Button::ShowHighlighted()
{
    ShowImage(m_highlighted);
    m_timerRunning = false;
    m_state = Highlighted;
}

void Button::SetCaption(const char* text)
{
    if (m_caption) m_caption->SetRawText(text ? text : "");
}

void Button::SetSize(float width, float height)
{
    Duv::Area::SetSize(width, height);
    if (m_caption) m_caption->SetSize(width, height);
}

void Button::SetCaptionColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    if (m_caption) m_caption->SetTextColorRGBA(r, g, b, a);
}

// PushedDown and unknown values reach the default case and change nothing; PressDown is the way
// into that state.
void Button::SetVisualState(int state)
{
    switch (state) {
        case Normal:
            // PressDown moved the button relative to its place, so the move is undone here: y went
            // from 100 to 102 and comes back to 100. The test has to precede ShowNormal, which
            // overwrites m_state.
            if (m_state == PushedDown) {
                SetPosition(GetX(), GetY() - kPushDepth);
                SetColor(kWhite);
            }
            ShowNormal();
            break;
        case Pressed: ShowPressed(); break;
        case Disabled: ShowDisabled(); break;
        case Highlighted: ShowHighlighted(); break;
        default: break;
    }
}

void Button::TogglePressed()
{
    if (m_state == Normal)
        ShowPressed();
    else
        ShowNormal();
}

void Button::FlashPressed(int laterState, float ms)
{
    // A flash over a flash that ends pressed keeps ending pressed.
    const bool endsPressed = m_timerRunning && m_laterState == Pressed;
    // ShowPressed clears m_timerRunning, so endsPressed has to be worked out before it. If a flash
    // due to end Pressed has 100 ms left, a call with Normal and 400 starts a new 400 ms and still
    // ends Pressed.
    ShowPressed();
    if (!endsPressed) m_laterState = laterState;
    m_timerMs = ms;
    m_timerRunning = true;
}

// Unlike FlashPressed, this makes no exception for a countdown already running: the latest call
// decides the state that follows.
void Button::SetVisualStateFor(int state, int laterState, float ms)
{
    SetVisualState(state);
    m_laterState = laterState;
    m_timerMs = ms;
    m_timerRunning = true;
}

// Shows the push by offset and tint and leaves the picture alone. Normal as the later state is
// what lets Update take both back through SetVisualState.
void Button::PressDown(float ms)
{
    m_state = PushedDown;
    SetPosition(GetX(), GetY() + kPushDepth);
    SetColor(kPushedColour);
    m_laterState = Normal;
    m_timerMs = ms;
    m_timerRunning = true;
}

// Works by tint and leaves m_state and the picture alone. Either value also makes the button
// visible.
void Button::SetActive(bool active)
{
    SetVisible(true);
    if (active) {
        SetTapIgnored(false);
        SetColor(kWhite);
    } else {
        SetColor(kInactiveColour);
    }
}

// Takes the same unit as the timer: a 400 ms flash updated every 16 ms ends on the 25th call. Time
// beyond the end is dropped, not carried over.
bool Button::Update(float elapsedMs)
{
    if (m_timerRunning) {
        m_timerMs -= elapsedMs;
        if (m_timerMs <= 0) {
            m_timerRunning = false;
            m_timerMs = 0;
            SetVisualState(m_laterState);
        }
    }
    Duv::Area::Update(elapsedMs);
    return true;
}

// --- ButtonWithCost ----------------------------------------------------------------------------------

ButtonWithCost::ButtonWithCost()
{
    SetKind(Duv::kBackgroundThreePatch);
    SetSplits(1.0f / 3, 2.0f / 3, GetSplitV0(), GetSplitV1());
    m_normal = "common/ButtonAction1.png";
    m_pressed = "common/ButtonAction1Pressed.png";
    m_disabled = "common/ButtonAction1Disabled.png";
    ShowImage(m_normal);
    SetAlpha(255);
    // The caption of the plain button gives way to the two labels.
    if (m_caption) {
        // With m_caption null, Button's SetCaption and SetCaptionColor do nothing here; the texts
        // go in through SetCostText and SetCaptionText.
        m_caption->RemoveFromParent();
        m_caption.Reset();
    }
    auto makeLabel = [this](const char* name) {
        Vesk::RefPtr<Duv::BMLabel> label(new Duv::BMLabel());
        label->SetName(name);
        label->SetVAlign(3);
        label->SetHAlign(1);
        label->SetFont("#roboto");
        label->SetFontSize(kFontSize);
        label->SetTextColor(kCostColour);
        label->SetPosition(kPaddingX, kPaddingY);
        // Both labels start with the same full area and would overlap; SetCostWidth sets them side
        // by side, using the button's size at that time.
        label->SetSize(GetWidth() - 2 * kPaddingX, GetHeight() - 2 * kPaddingY);
        AddChild(label);
        return label;
    };
    m_costLabel = makeLabel("cost");
    m_captionLabel = makeLabel("caption");
    m_captionLabel->SetLineMode(1);
    m_captionLabel->SetShrinkToFit(true);
}

void ButtonWithCost::ShowNormal()
{
    Button::ShowNormal();
    SetAlpha(255);
}

void ButtonWithCost::ShowDisabled()
{
    Button::ShowDisabled();
    SetAlpha(191);
}

// m_costText keeps the text as given, while the label gets a copy recoloured for the button's
// face. GetCostTextWidth tests the first and measures the second.
void ButtonWithCost::SetCostText(const char* text)
{
    m_costText = Text(text);
    m_costLabel->SetText(ReadableColourSpansOn(m_costText, kActionFace).CStr());
}

void ButtonWithCost::SetCaptionText(const char* text)
{
    m_captionText = Text(text);
    m_captionLabel->SetText(ReadableColourSpansOn(m_captionText, kActionFace).CStr());
}

// An empty cost measures 0, and 0 passed to SetCostWidth hides the cost label and leaves its room
// to the caption.
float ButtonWithCost::GetCostTextWidth()
{
    return m_costText.IsEmpty() ? 0.0f : m_costLabel->GetTextSize().x;
}

void ButtonWithCost::SetCostWidth(float width)
{
    m_costWidth = width;
    LayoutLabels();
}

// With a button width of 400 and a cost width of 80, the caption gets 320 less two paddings and
// one gap.
void ButtonWithCost::LayoutLabels()
{
    const float w = GetWidth(), h = GetHeight(), c = m_costWidth;
    if (c != 0) {
        m_costLabel->SetVisible(true);
        m_costLabel->SetPosition(kPaddingX, kPaddingY);
        m_costLabel->SetSize(c, h - 2 * kPaddingY);
        const float x = kPaddingX + c + kGap;
        m_captionLabel->SetPosition(x, kPaddingY);
        m_captionLabel->SetSize(w - kPaddingX - x, h - 2 * kPaddingY);
    } else {
        m_costLabel->SetVisible(false);
        m_captionLabel->SetPosition(kPaddingX, kPaddingY);
        m_captionLabel->SetSize(w - 2 * kPaddingX, h - 2 * kPaddingY);
    }
    // The caption fits its new part from the size asked for, not from what
    // it shrank to in a smaller part before.
    m_captionLabel->SetFontSize(kFontSize);
}

// --- ButtonRound ----------------------------------------------------------------------------------------

ButtonRound::ButtonRound(const char* caption, float width, float height, int style) : m_style(style)
{
    Layout(caption, width, height);
}

// Can run again on a finished button: the old frame is taken out and SetSize moves the caption to
// the new one. The frame must exist before SetSize for that move, and before ShowNormal, which
// puts the picture on it.
void ButtonRound::Layout(const char* text, float width, float height)
{
    if (m_style == 0) {
        m_normal = "common/frames/normal_but.png";
        m_pressed = "common/frames/normal_but_pressed.png";
        m_disabled = "common/frames/normal_but_dis.png";
    } else {
        // One picture serves all three states, so pressing or disabling this style changes m_state
        // but not the look.
        m_normal = m_pressed = m_disabled = "common/frames/button_sub_normal.png";
    }
    // A round button is never narrower than twice its height.
    if (width < 2 * height) width = 2 * height + 10;
    SetKind(Duv::kBackgroundNone);
    Duv::Area::SetSize(width, height);
    if (m_frame) m_frame->RemoveFromParent();
    m_frame = new Duv::Area(Duv::kBackgroundNone);
    m_frame->SetName("frame");
    m_frame->SetKind(Duv::kBackgroundThreePatch);
    m_frame->SetSplits(1.0f / 3, 2.0f / 3, m_frame->GetSplitV0(), m_frame->GetSplitV1());
    m_frame->SetSize(width, height);
    AddChild(m_frame);
    SetSize(width, height);
    SetCaption(text);
    m_caption->SetFont("#merri");
    m_caption->SetVAlign(3);
    m_caption->SetHAlign(2);
    m_caption->SetLineMode(2);
    m_caption->SetFontSize(50);
    if (m_style == 0)
        m_caption->SetTextColorRGBA(236, 221, 192, 255);
    else
        m_caption->SetTextColorRGBA(51, 29, 11, 255);
    m_caption->SetShrinkToFit(true);
    ShowNormal();
}

void ButtonRound::SetSize(float width, float height)
{
    // Keeps Layout's rule for sizes set later: 200 by 123 becomes 256 wide, as 2 * 123 + 10 = 256,
    // while 300 by 123 is left alone.
    if (2 * height > width) width = 2 * height + 10;
    Duv::Area::SetSize(width, height);
    if (m_frame) {
        m_frame->SetPosition(0, 0);
        m_frame->SetSize(width, height);
    }
    if (m_caption) {
        m_caption->SetPosition(0.07f * width, 0.065f * height);
        // The side margins are equal, but more room stays below than above: at 300 by 123 the
        // caption starts at about (21, 8) and measures 258 by 92.25.
        m_caption->SetSize(width - 0.14f * width, height - 0.25f * height);
        // The base constructor hung the caption on the button itself, and a repeated Layout leaves
        // it on the old frame; both cases are caught here. m_caption still refers to the label
        // while it has no parent.
        if (m_frame && m_caption->GetParent() != m_frame.Get()) {
            m_caption->RemoveFromParent();
            m_frame->AddChild(m_caption);
        }
    }
}

// The picture goes on m_frame, not on the button, so without a frame only the state and the
// countdown change.
void ButtonRound::ShowNormal()
{
    if (m_frame && !m_normal.IsEmpty())
        if (Vesk::Texture* texture = Image(m_normal)) m_frame->SetTexture(texture);
    m_timerRunning = false;
    m_state = Normal;
}

void ButtonRound::ShowPressed()
{
    if (m_frame && !m_pressed.IsEmpty())
        if (Vesk::Texture* texture = Image(m_pressed)) m_frame->SetTexture(texture);
    m_timerRunning = false;
    m_state = Pressed;
}

void ButtonRound::ShowDisabled()
{
    if (m_frame && !m_disabled.IsEmpty())
        if (Vesk::Texture* texture = Image(m_disabled)) m_frame->SetTexture(texture);
    m_timerRunning = false;
    m_state = Disabled;
}

// --- captions ------------------------------------------------------------------------------------------

Vesk::String Caption::PathFor(const char* name, const char* languageCode)
{
    Vesk::String path = Vesk::String::Format("Captions_%s/%s.png", languageCode ? languageCode : "EN", name);
    // Name "win" with code "DE" gives Captions_DE/win.png if that file exists, else
    // Captions_EN/win.png. The English path is returned unchecked, so the constructor tests the
    // texture it gets.
    if (!Vesk::File::Exists(path.CStr())) path = Vesk::String::Format("Captions_EN/%s.png", name);
    return path;
}

Caption::Caption(const char* name, const char* languageCode) : Duv::Area(Duv::kBackgroundNone)
{
    SetName(name);
    SetKind(Duv::kBackgroundImage);
    if (Vesk::Texture* texture = Image(PathFor(name, languageCode))) SetTexture(texture);
}

// Returns null when the scene has no root. Otherwise the caption joins the root's tree until its
// animations end, and the caller's reference may outlast that.
Vesk::RefPtr<Caption> CaptionPresenter::Show(const char* name, float uiScale, const char* languageCode)
{
    Duv::Area* root = m_scene.GetRoot();
    if (!root) return nullptr;
    Vesk::RefPtr<Caption> caption(new Caption(name, languageCode));
    caption->SetDrawLayer(5);
    caption->SetAnimLayer(5);
    root->AddChild(caption);
    caption->SetByCenter(true);
    caption->SetPosition(1024, 430);
    const Duv::Vec2f size = Duv::ImageDesignSize(caption->GetTexture());
    caption->SetSize(size.x, size.y);
    const float s = uiScale;
    // These values are the starting point, and ApplyChanges must settle them before the next ones
    // are set as targets. Each later pair of scale and alpha belongs to the animation call after
    // it: at a UI scale of 0.5 the caption grows from 0.15 to 0.5 while fading in, then to 0.6
    // while fading out.
    caption->SetScale(0.3f * s, 0.3f * s);
    caption->SetAlpha(0);
    caption->ApplyChanges();
    caption->SetScale(s, s);
    caption->SetAlpha(255);
    caption->AnimateAllProperties(0.4f, 0, 0);
    caption->AnimateAllForced(1.2f);
    caption->SetScale(1.2f * s, 1.2f * s);
    caption->SetAlpha(0);
    caption->AnimateAllProperties(0.2f, 0, 0);
    caption->RemoveWhenAnimationsEnd();
    caption->AnimateChanges(0.4f, 0, false);
    return caption;
}

}  // namespace Zov
