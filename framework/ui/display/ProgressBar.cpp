/*
 * Draws a bar whose fills are revealed by sliding masks, and a label that counts towards a number.
 * The bar's setters store a value and let UpdateMasks turn it into a mask position, while the
 * fills stay put. The label's SetValue jumps; SetTarget only sets a goal and a speed, and repeated
 * calls of Update move the shown number there.
 */
#include "framework/ui/display/ProgressBar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/app/image/ImageDesc.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResTexture.h"
#include "engine/app/resources/ResourceManager.h"

namespace Duv {

namespace {

int g_colorTextures = 0;

constexpr float kPulseScale = 1.3f;
constexpr float kPulseShrink = 0.3f;

}  // namespace

// --- progress bar ------------------------------------------------------------------------------

ProgressBar* ProgressBar::Create(float width, float height, const char* background, const char* fill,
                                 const char* secondFill)
{
    const float u0 = 0.333333f, u1 = 0.666666f;
    return new ProgressBar(width, height, Area::CreateThreePatch(background, u0, u1),
                           Area::CreateThreePatch(fill, u0, u1),
                           secondFill ? Area::CreateThreePatch(secondFill, u0, u1) : nullptr);
}

// The counter gives each texture a resource name of its own; without a resource manager the
// texture is returned unregistered.
Vesk::RefPtr<Vesk::Texture> ProgressBar::CreateColorTexture(uint8_t r, uint8_t g, uint8_t b)
{
    const uint8_t pixel[4] = {r, g, b, 255};
    Vesk::ImageDesc image;
    image.Fill(1, 1, 4, Vesk::kPixelRGBA8, const_cast<uint8_t*>(pixel));
    Vesk::RefPtr<Vesk::Texture> texture(new Vesk::Texture(image));
    char name[40];
    std::snprintf(name, sizeof name, "proc_monocolored_%d", g_colorTextures++);
    if (Vesk::ResourceManager* resources = Vesk::GetResourceManager())
        resources->Add(Vesk::CreateResTexture(texture, name));
    return texture;
}

// The fill is required, while the loop skips a missing second fill. The size is set first because
// MakeMask reads it, and UpdateMasks runs last because it needs the masks.
ProgressBar::ProgressBar(float width, float height, Area* background, Area* fill, Area* secondFill)
    : m_background(background), m_fill(fill), m_secondFill(secondFill)
{
    SetSize(width, height);
    const Vesk::RefPtr<Vesk::Texture> white = CreateColorTexture(255, 255, 255);
    for (Area* part : {background, secondFill, fill}) {
        if (!part) continue;
        AddChildAt(part, 0, 0);
        part->SetSize(width, height);
        part->SetByCenter(false);
    }
    m_fillMask = MakeMask(white);
    m_fill->SetMask(m_fillMask, true);
    if (m_secondFill) {
        m_secondMask = MakeMask(white);
        m_secondFill->SetMask(m_secondMask, true);
    }
    UpdateMasks();
}

ProgressBar::~ProgressBar() = default;

Area* ProgressBar::MakeMask(Vesk::Texture* white)
{
    auto* mask = new Area(white, kBackgroundImage);
    AddChildAt(mask, 0, 0);
    mask->SetSize(GetWidth(), GetHeight());
    mask->SetByCenter(false);
    mask->SetVisible(false);
    return mask;
}

void ProgressBar::SetValue(int32_t value)
{
    m_value = value;
    // Keeps the second fill from falling behind: with it at 50, a value of 60 pulls it to 60, but
    // a value of 30 leaves it.
    if (m_secondFill && m_secondValue < value) m_secondValue = value;
    UpdateMasks();
}

void ProgressBar::SetSecondValue(int32_t value)
{
    if (!m_secondFill) return;
    m_secondValue = value;
    UpdateMasks();
}

void ProgressBar::AnimateSecondValue(int32_t value, float duration, int32_t easing)
{
    if (!m_secondFill) return;
    m_secondMask->ApplyChanges();
    // The stored value jumps at once; only the mask takes time. The move sits between the two
    // animation calls because AnimateChanges is given no target of its own.
    m_secondValue = value;
    UpdateMasks();
    m_secondMask->AnimateChanges(duration, easing, false);
}

void ProgressBar::UpdateMasks()
{
    // An empty range would divide by zero, so the masks stay where they are.
    if (maximum == minimum) return;
    const float range = float(maximum - minimum);
    // With a range of 0 to 100, a value of 25 and a fill 200 wide, the mask sits 150 to the left
    // of the fill and covers its first 50.
    m_fillMask->SetPosition(m_fill->GetX() - float(maximum - m_value) * m_fill->GetWidth() / range,
                            m_fillMask->GetY());
    if (m_secondFill)
        m_secondMask->SetPosition(
            m_secondFill->GetX() - float(maximum - m_secondValue) * m_secondFill->GetWidth() / range,
            m_secondMask->GetY());
}

// --- animated number label -----------------------------------------------------------------

AnimNumLabel::AnimNumLabel(const char* fontName, float x, float y, float width, float height, float msPerUnit,
                           bool plusSign, int32_t start, int32_t pulse)
    : BMLabel(fontName, x, y, width, height, "", false),
      m_plusSign(plusSign),
      m_pulse(pulse),
      m_msPerUnit(msPerUnit),
      m_shown(float(start)),
      m_target(start)
{
    SetText(FormatNumber(start).CStr());
}

AnimNumLabel::~AnimNumLabel() = default;

Vesk::String AnimNumLabel::FormatNumber(int32_t number) const
{
    Vesk::String text = prefix;
    if (number > 0 && m_plusSign) text += "+";
    text += Vesk::String::Format("%d", number);
    text += suffix;
    return text;
}

void AnimNumLabel::SetValue(int32_t value)
{
    m_target = value;
    m_shown = float(value);
    startDelay = 0;
    SetText(FormatNumber(value).CStr());
}

void AnimNumLabel::SetTarget(int32_t target, float seconds)
{
    m_target = target;
    // Already there: the speed stays, so a pulse still shrinks back.
    const float distance = std::fabs(float(target) - m_shown);
    // From 50 to 150 in 2 seconds gives 20 ms per unit. Zero seconds gives 0, which Update takes
    // as a jump.
    if (distance > 0) m_msPerUnit = seconds * 1000 / distance;
}

bool AnimNumLabel::Update(float elapsedMs)
{
    if (startDelay > 0) {
        startDelay -= elapsedMs;
        return true;
    }
    // The clamps below land exactly on the target, so equality is enough. The scale is checked
    // too, or a pulse would freeze halfway once the number arrives.
    if (m_shown == float(m_target) && GetScaleX() == 1) return true;
    // The text follows the number cut towards zero: at 20 ms per unit, 50 ms takes 50 to 52.5,
    // which shows as 52.
    const int32_t before = int32_t(m_shown);
    const float step = m_msPerUnit > 0 ? elapsedMs / m_msPerUnit : float(std::abs(float(m_target) - m_shown));
    if (m_shown < float(m_target)) m_shown = std::min(m_shown + step, float(m_target));
    else m_shown = std::max(m_shown - step, float(m_target));
    const int32_t now = int32_t(m_shown);
    if (now == before) {
        if (m_pulse == 1) {
            // Loses 0.3 over the time of one unit, so a pulse from 1.3 is back at 1 about when the
            // next number is due.
            const float scale = m_msPerUnit > 0 ? GetScaleX() - elapsedMs * kPulseShrink / m_msPerUnit : 1.0f;
            const float shrunk = std::max(scale, 1.0f);
            SetScale(shrunk, shrunk);
        }
        return true;
    }
    SetText(FormatNumber(now).CStr());
    if (m_pulse == 1) SetScale(kPulseScale, kPulseScale);
    return true;
}

}  // namespace Duv
