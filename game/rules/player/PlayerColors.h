#pragma once
// The four player colours of the names' mark-up and their dark variants,
// which stay readable on the light panels (the hint bar, the dialogs).
#include "engine/core/String.h"

namespace Zov {

// Every "f06040", "60a0f0", "80e040" and "f0e060" of the text replaced by
// "a02010", "1070a0", "40a010" and "907000".
Vesk::String DarkenPlayerColors(const Vesk::String& text);

}  // namespace Zov
