#pragma once
// What the menu screens share for placing their parts and reading what the
// player typed.
#include "engine/core/String.h"
#include "framework/ui/core/Component.h"

namespace Zov {

// A component's lower edge in its parent, its scale and its anchor taken into account.
inline float ScaledBottom(const Duv::Component* c)
{
    const float h = c->GetHeight() * c->GetScaleY();
    return c->IsByCenter() ? c->GetY() + h * 0.5f : c->GetY() + h;
}

// Its right edge, likewise.
inline float ScaledRight(const Duv::Component* c)
{
    const float w = c->GetWidth() * c->GetScaleX();
    return c->IsByCenter() ? c->GetX() + w * 0.5f : c->GetX() + w;
}

// A button alone in a corner over the menus keeps a size a person sees and
// hits on a small window: never fewer window pixels across than this.
inline constexpr float kSmallestCornerButtonPixels = 44;
// The scale that shows a width of design units as that many window pixels
// (0 without a design screen).
float ScaleForWindowPixels(float designWidth, float pixels);

// The tooltip box's width: Chinese text needs the wider box.
inline float TooltipBoxWidth(const Vesk::String& language) { return language == Vesk::String("ZH") ? 500.0f : 400.0f; }

// The text without its leading and trailing blanks.
inline Vesk::String Trimmed(Vesk::String text)
{
    text.TrimLeft();
    text.TrimRight();
    return text;
}

}  // namespace Zov
