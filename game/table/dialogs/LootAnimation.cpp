/*
 * Builds one row that shows a transfer between two sides: a number and an icon near each end, and
 * the amount with an arrow in the middle. The constructor first limits the requested amount
 * through Moved; the counting targets, the arrow and the middle label then follow from m_moved, so
 * both numbers change by the same amount in opposite directions.
 */
#include "game/table/dialogs/LootAnimation.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "framework/ui/core/Area.h"
#include "framework/ui/display/ProgressBar.h"

namespace Zov {

namespace {

constexpr char kNumberFont[] = "fonts/myriadNums.fnt";

Vesk::RefPtr<Duv::AnimNumLabel> Number(float x, int start)
{
    Vesk::RefPtr<Duv::AnimNumLabel> label(new Duv::AnimNumLabel(kNumberFont, x, 0, 200, 100, 0, false, start, 0));
    label->SetFontSize(80);
    label->SetHAlign(2);
    label->SetVAlign(3);
    label->SetShrinkToFit(true);
    return label;
}

}  // namespace

int LootAnimation::Moved(int attacker, int defender, int amount)
{
    // A negative holding counts as 0. With 3 and 2 held, an amount of 5 gives min(2, 5) = 2, and
    // -5 gives -min(3, 5) = -3.
    return amount >= 0 ? std::min(std::max(defender, 0), amount) : -std::min(std::max(attacker, 0), -amount);
}

LootAnimation::LootAnimation(const char* icon, int attacker, int defender, int amount, float width, float delay)
    : m_moved(Moved(attacker, defender, amount))
{
    SetSize(width, 100);
    m_attacker = Number(width / 6 - 100, attacker);
    m_defender = Number(5 * width / 6 - 100, defender);
    AddChild(m_attacker);
    AddChild(m_defender);
    if (delay >= 0) {
        for (Duv::AnimNumLabel* n : {m_attacker.Get(), m_defender.Get()}) n->startDelay = delay * 1000.0f;
        m_attacker->SetTarget(attacker + m_moved, 1.0f);
        m_defender->SetTarget(defender - m_moved, 1.0f);
    }
    for (float x : {width / 6 + 50, 5 * width / 6 + 50}) {
        Vesk::RefPtr<Duv::Area> picture(new Duv::Area(icon, Duv::kBackgroundImage));
        // The height keeps the picture's proportions at width 100, so 50 by 80 becomes 100 by 160;
        // the test avoids dividing by a zero width.
        if (picture->GetWidth() > 0) picture->SetSize(100, 100 * picture->GetHeight() / picture->GetWidth());
        picture->SetByCenter(true);
        AddChildAt(picture, x, 50);
    }
    // Nothing moved means no arrow, so GetArrow returns null then.
    if (m_moved != 0) {
        m_arrow = new Duv::Area("GameScene/arrow_events.png", Duv::kBackgroundImage);
        m_arrow->SetSize(120, 69);
        m_arrow->SetByCenter(true);
        // Pointing at the side that receives.
        if (amount > 0) m_arrow->SetScale(-1, 1);
        AddChildAt(m_arrow, width / 2, 50);
    }
    m_amount = new Duv::BMLabel(kNumberFont, width / 2, 50, 100, 100,
                                m_moved == 0 ? "-" : std::to_string(std::abs(m_moved)).c_str(), true);
    m_amount->SetByCenter(true);
    m_amount->SetHAlign(2);
    m_amount->SetVAlign(3);
    m_amount->SetFontSize(80);
    m_amount->SetShrinkToFit(true);
    AddChild(m_amount);
}

LootAnimation::~LootAnimation() = default;

}  // namespace Zov
