/*
 * Builds a heading banner from three image parts, lays a title over it, and shows a computer
 * player's portrait and search progress while he thinks. BuildParts makes the banner's parts and
 * SetSize places them; each may call the other, and m_left tells whether the parts exist yet. The
 * titled form extends the same two virtual methods for its label. The icon's bar depends on its
 * portrait, so SetThinking has to show the portrait before SetProgress can show the bar.
 */
#include "game/table/scene/TableDecor.h"

#include <cmath>
#include <numbers>

#include "framework/ui/core/Label.h"
#include "framework/ui/core/UINames.h"
#include "framework/ui/display/ProgressBar.h"

namespace Zov {

// IsKindOf compares addresses, not characters, so a caller has to pass this very array; another
// string that reads "Accordion" does not match it.
const char kGameAccordionTypeName[] = "Accordion";

namespace {

constexpr float kOrnamentWidth = 90.0f, kOrnamentHeight = 70.0f, kOrnamentOut = 20.0f;

Vesk::RefPtr<Duv::Area> Image(const char* path, float w, float h)
{
    Vesk::RefPtr<Duv::Area> area(new Duv::Area(path, Duv::kBackgroundImage));
    area->SetSize(w, h);
    return area;
}

float RightOf(const Duv::Component& c)
{
    // Uses the drawn width: an area 100 wide at scale 0.5, centred on x 200, ends at 225.
    const float w = c.GetWidth() * c.GetScaleX();
    return c.IsByCenter() ? c.GetX() + w / 2 : c.GetX() + w;
}

}  // namespace

// --- the banner -----------------------------------------------------------------------------------

FancyArea::FancyArea() : Duv::Area(Duv::kBackgroundNone) { BuildParts(400, kImageHeight); }

void FancyArea::BuildParts(float width, float height)
{
    // The ornaments are children of the two ends, so they leave the tree with them.
    for (auto* part : {&m_left, &m_middle, &m_right})
        if (*part) (*part)->RemoveFromParent();
    m_left = Image("common/fancy_label_left.png", kEndWidth, kImageHeight);
    m_left->SetPosition(0, 0);
    AddChild(m_left);
    m_leftOrnament = Image("common/labelLeft.png", kOrnamentWidth, kOrnamentHeight);
    m_leftOrnament->SetByCenter(true);
    m_leftOrnament->SetPosition(-kOrnamentOut, kImageHeight / 2);
    m_left->AddChild(m_leftOrnament);
    m_middle = Image("common/fancy_label_middle.png", width - 2 * kEndWidth, kImageHeight);
    m_middle->SetPosition(kEndWidth, 0);
    AddChild(m_middle);
    m_right = Image("common/fancy_label_right.png", kEndWidth, kImageHeight);
    m_right->SetPosition(0, 0);
    AddChild(m_right);
    m_rightOrnament = Image("common/labelLeft.png", kOrnamentWidth, kOrnamentHeight);
    m_rightOrnament->SetByCenter(true);
    m_rightOrnament->SetRotation(std::numbers::pi_v<float>);
    m_rightOrnament->SetPosition(kEndWidth + kOrnamentOut, kImageHeight / 2);
    m_right->AddChild(m_rightOrnament);
    SetSize(width, height);
}

void FancyArea::SetSize(float width, float height)
{
    // Without parts, BuildParts makes them and calls back here to lay them out; m_left is set by
    // then, which ends the recursion.
    if (!m_left) {
        BuildParts(width, height);
        return;
    }
    // At 400 by 64 the scale is 0.5: the ends are 47 wide, the middle is 306 wide from x 47, and
    // the right end runs from 353 to 400. Each part is placed off the one before it, so the order
    // left, middle, right matters.
    const float s = height / kImageHeight;
    Duv::Area::SetSize(width, height);
    m_left->SetPosition(0, 0);
    m_left->SetSize(kEndWidth * s, kImageHeight * s);
    // Ornament positions are local to their end. The image scales with the height, but the
    // distance of 20 beyond the end stays the same.
    m_leftOrnament->SetPosition(-kOrnamentOut, m_left->GetHeight() / 2);
    m_leftOrnament->SetScale(s, s);
    m_middle->SetSize(width - 2 * kEndWidth * s, height);
    m_middle->SetPosition(RightOf(*m_left), m_middle->GetY());
    m_right->SetSize(kEndWidth * s, height);
    m_right->SetPosition(RightOf(*m_middle), 0);
    m_rightOrnament->SetPosition(m_right->GetWidth() + kOrnamentOut, m_right->GetHeight() / 2);
    m_rightOrnament->SetScale(s, s);
}

// The base constructor has already built the banner at 400 by 128, and virtual calls made there
// stay in FancyArea, so the label and the real size come from this call.
FancyLabel::FancyLabel(float width, float height) { BuildParts(width, height); }

void FancyLabel::BuildParts(float width, float height)
{
    // The banner's own parts are made once, by its construction.
    if (!m_left) FancyArea::BuildParts(width, height);
    if (m_label) m_label->RemoveFromParent();
    m_label = new Duv::BMLabel();
    m_label->SetName("title");
    m_label->SetFont("#merri");
    // This place and size are provisional: the SetSize call at the end of this method replaces
    // them.
    m_label->SetPosition(kEndWidth / 2, 0);
    m_label->SetSize(width - kEndWidth, height);
    m_label->SetRawText("Super Title");
    // One line, shrinking to fit.
    m_label->SetLineMode(0);
    m_label->SetShrinkToFit(true);
    m_label->SetTextColorRGBA(51, 29, 11, 255);
    m_label->SetFontSize(45);
    m_label->SetVAlign(3);
    m_label->SetHAlign(2);
    AddChild(m_label);
    SetSize(width, height);
}

void FancyLabel::SetSize(float width, float height)
{
    FancyArea::SetSize(width, height);
    if (!m_label) return;
    const float s = height / kImageHeight;
    // The title starts a third of the way into each end: at 400 by 128 it is about 337 wide from x
    // 31.
    m_label->SetPosition(kEndWidth * s / 3, 0);
    m_label->SetSize(width - 2 * kEndWidth * s / 3, height);
}

void FancyLabel::SetText(const char* text)
{
    if (m_label) m_label->SetRawText(text ? text : "");
}

// --- the computer player's icon ---------------------------------------------------------------------

Vesk::String AIIcon::PortraitFor(int level, bool female)
{
    return Vesk::String::Format("avatars/ai/%s%d.png", female ? "aif" : "ai", level);
}

AIIcon::AIIcon(int level, bool female, bool tutorial) : m_tutorial(tutorial)
{
    SetName("aiIcon");
    SetSize(kWidth, kHeight);
    // Portrait and bar stay null for an empty icon, which is why SetThinking and SetProgress test
    // for them.
    if (level < 0) return;
    m_progress = Duv::ProgressBar::Create(80, 16, "common/progressBar/bg.png", "common/progressBar/green_bar.png", nullptr);
    m_progress->SetByCenter(true);
    m_progress->SetPosition(kWidth / 2, kHeight - 8);
    m_progress->SetVisible(false);
    AddChild(m_progress);
    m_portrait = new Duv::Area(PortraitFor(level, female).CStr(), Duv::kBackgroundImage);
    m_portrait->SetName("portrait");
    m_portrait->SetByCenter(true);
    m_portrait->SetPosition(kWidth / 2, kWidth / 2);
    m_portrait->SetSize(kWidth, kWidth);
    m_portrait->SetVisible(false);
    AddChild(m_portrait);
}

AIIcon::~AIIcon() = default;

void AIIcon::SetThinking(bool thinking)
{
    if (!m_portrait) return;
    if (thinking) {
        if (m_tutorial) return;
        m_portrait->SetVisible(true);
        // A repeated call while the pulse runs leaves it undisturbed.
        if (m_portrait->IsAnimating()) return;
        // A slow pulse for as long as he thinks.
        m_portrait->ApplyChanges();
        m_portrait->SetScale(1.1f, 1.1f);
        m_portrait->AnimateAllProperties(0.5f, 0, 0);
        m_portrait->SetScale(1, 1);
        m_portrait->AnimateAllProperties(0.5f, 0, 0);
        m_portrait->SetAnimationRepeat(Duv::kPropScaleX, 0);
        m_portrait->SetAnimationRepeat(Duv::kPropScaleY, 0);
    } else {
        m_portrait->StopAnimations();
        m_portrait->SetVisible(false);
        if (m_progress) m_progress->SetVisible(false);
    }
}

void AIIcon::SetProgress(float fraction)
{
    if (!m_progress) return;
    if (fraction < 0) {
        m_progress->SetVisible(false);
        return;
    }
    // In a tutorial the portrait is never shown, so the bar stays hidden there too.
    m_progress->SetVisible(m_portrait && m_portrait->IsVisible());
    // The bar counts in whole percent: 0.456 becomes 46.
    m_progress->SetValue(int32_t(std::lround(fraction * 100)));
}

}  // namespace Zov
