#pragma once
// Names the toolkit compares by identity: type names of components and UI
// events, animated property names and effect names. Each is one interned
// constant; data files name effects and classes by text, and the few entry
// points that take such text map it onto these constants.
#include <cstdint>

namespace Duv {

// --- component type names ---
inline constexpr char kComponentTypeName[] = "Component";
inline constexpr char kAreaTypeName[] = "Area";
inline constexpr char kBMLabelTypeName[] = "BMLabel";
inline constexpr char kButtonTypeName[] = "DUVButton";
inline constexpr char kUIComponentTypeName[] = "UIComponent";
inline constexpr char kLayoutBoxTypeName[] = "LayoutBox";

// --- animated properties ---
inline constexpr char kPropColor[] = "color";
inline constexpr char kPropPosition[] = "position";
inline constexpr char kPropAngle[] = "angle";
inline constexpr char kPropAngleX[] = "anglex";
inline constexpr char kPropAngleY[] = "angley";
inline constexpr char kPropWidth[] = "width";
inline constexpr char kPropHeight[] = "height";
inline constexpr char kPropVisible[] = "visible";
inline constexpr char kPropScaleX[] = "scalex";
inline constexpr char kPropScaleY[] = "scaley";
inline constexpr char kPropPulsing[] = "vspulsing";
inline constexpr char kPropFlashing[] = "vsflashing";

// The constant of a property name given as text (the constant itself, or
// another copy of the same text); null when it names no property.
const char* FindPropertyName(const char* name);

// --- effects ---
inline constexpr char kEffectFade[] = "fade";
inline constexpr char kEffectHighlight[] = "highlight";
inline constexpr char kEffectPulsing[] = "pulsing";
inline constexpr char kEffectFlashing[] = "flashing";
inline constexpr char kEffectGlow[] = "glow";

// The constant of an effect name given as text; null for any other text.
const char* FindEffectName(const char* name);

// Layers: -1 to 7, or "inherit".
constexpr int32_t kLayerInherit = -999;
constexpr int32_t kLayerMin = -1;
constexpr int32_t kLayerMax = 7;

}  // namespace Duv
