#pragma once
// Colour spans of mark-up made readable on the ground a text stands on.
#include "engine/core/String.h"
#include "framework/ui/core/Matrix43.h"

namespace Zov {

// The mark-up's colour spans ("color='rrggbb'") moved towards white (on a dark
// ground) or black (on a light one) until each stands out from that ground by
// 4.5:1; names coloured as players and cards stay readable on the dark title
// bars and on the paper of the panels.
Vesk::String ReadableColourSpans(const Vesk::String& markup, bool darkGround);
// The same on a ground of that colour (a bar, a plate): towards black on a
// light one, towards white on a dark one.
Vesk::String ReadableColourSpansOn(const Vesk::String& markup, const Duv::Color4& ground);

}  // namespace Zov
