#pragma once
// The rich-text mark-up: a string wrapped in "<r>...</r>" and read as XML.
// "div"/"font" spans change colour, font and distance-field values, "br"
// breaks a line, "n" is a non-breaking space, "img" an inline image; any
// other element is a plain container whose text still shows.
#include <cstdint>

#include "engine/app/text/TextNodes.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {
namespace text {

// The node tree of the mark-up, or null when it is not well-formed.
RefPtr<Node> ParseMarkup(const char* markup, size_t length);

// A colour value: six hex digits are RRGGBB (opaque), any other length of
// six or more AARRGGBB; shorter values are opaque white. Answers R, G, B, A
// bytes in memory order.
uint32_t ParseMarkupColor(const char* value);

// Whether an image source names a file of the data drives: a relative path
// or one on "rom://" or "ram://", without parent-folder steps. Web addresses,
// other drives and host paths are refused.
bool IsDataFileName(const char* name);

// Text to be shown as it is inside mark-up: the characters XML gives a
// meaning ("<", ">", "&", quotes) become entity references.
String EscapeMarkup(const char* text);
inline String EscapeMarkup(const String& text) { return EscapeMarkup(text.CStr()); }

}  // namespace text
}  // namespace Vesk
