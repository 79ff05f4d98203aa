#pragma once
// What every card face is drawn from: images by name (a named, sized area),
// numbers made of digit sprites, rows of tokens, rows of token slots, and the
// string tables the faces read their titles, texts, notes and hints from.
// The number and token-row rules are the table's general ones; the faces
// only choose prefixes, scales and kinds.
#include <functional>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {
class Texture;
}

namespace Duv {
class Area;
class BMLabel;
class Component;
}  // namespace Duv

namespace Zov {

namespace faceart {

// The image's size in design units; (0, 0) when it cannot be had.
struct Size {
    float w = 0, h = 0;
};
Size ImageSize(const char* name);

// The texture of an image name (watched like every other image).
Vesk::Texture* LoadTexture(const char* name);
// An area showing the image, named after the layer it is; sized to (w, h),
// or to the image when w and h are 0. By-centre when centred.
Duv::Area* MakeImage(const char* layer, const char* imageName, float w = 0, float h = 0, bool centred = false);
// The same with the height given and the width from the image's aspect
// (the height itself when the image cannot be had).
Duv::Area* MakeImageByHeight(const char* layer, const char* imageName, float h, bool centred);
// An empty, named area of that size.
Duv::Area* MakePanel(const char* layer, float w, float h, bool centred = false);

// The height digits of a prefix are drawn at.
float DigitHeight(const char* prefix);
// The digit sprites of value (with its sign), centred around (x, y) in the
// parent. With costForBig a "Cards/img/big_" prefix of a value of 0 or more
// draws with the "Cards/img/cost_" digits; with showPlus a positive value
// gets a plus sign.
void MakeNumberImage(int value, Duv::Component* parent, float x, float y, const char* prefix, float scale,
                     bool costForBig, bool showPlus);
// Kinds of token rows.
enum TokenKind : int {
    kMilitaryAction = 0,
    kCivilAction = 1,
    kBlueToken = 2,
    kYellowToken = 3,
    kHappyFace = 4,
};
// count tokens of the kind in a row, each 105 * scale square and
// spacing * 105 * scale right of the previous; detail picks the detailed
// pictures, showNumber draws the count left of the row.
Duv::Area* MakeIconRow(int count, int kind, bool detail, bool showNumber, float scale, float rotation, float spacing);
// slots blue-token slots of size, the first filled ones full; centred.
Duv::Area* MakeTokenSlotRow(int slots, int filled, float size);

// Texts from the game's string tables, through the installed card text
// source (empty without one).
Vesk::String Text(const char* table, const Vesk::String& key);
Vesk::String TextWithNumber(const char* table, const Vesk::String& key, int n);
Vesk::String TextWithText(const char* table, const Vesk::String& key, const Vesk::String& s);
bool HasText(const char* table, const Vesk::String& key);
// The hint texts ("tooltips").
inline constexpr char kTooltips[] = "tooltips";
inline constexpr char kCivilTexts[] = "civTexts";
inline constexpr char kMilitaryTexts[] = "milTexts";
inline constexpr char kGameStrings[] = "gameStrings";

// The game's text styles the faces use. Labels are made through the
// installed maker (the game's styled label); without one a plain bitmap
// label named after its layer.
enum LabelStyle : int {
    kStyleCardText = 4,
    kStyleCardTitle = 5,
    kStyleSmallNote = 8,
};
using LabelMaker = Duv::BMLabel* (*)(int style);
void SetLabelMaker(LabelMaker maker);
Duv::BMLabel* MakeLabel(const char* layer, int style);

// Whether an image name can be had from the data drives; a face whose own
// picture is missing falls back to a placeholder of its kind.
bool ImageExists(const char* name);

// Every image name the faces asked for goes here while set (tests check that
// the generated art covers them).
void SetImageWatcher(std::function<void(const char*)> watcher);

}  // namespace faceart

}  // namespace Zov
