#pragma once
// Costs and counts drawn as images: a number from one sprite per digit,
// and a row of tokens (workers, resources, action markers, faces) with an
// optional number beside it. The functions build plain trees of image
// areas and hand them to the caller.
#include "framework/ui/core/Area.h"

namespace Zov {

// The height, in design units, at which the digits of a sprite set are drawn.
float GetDigitHeight(const char* prefix);
// Adds the digits of value (and a minus, or a plus when asked) to parent,
// centred around (x, y). costDigitsForBig draws the big set's positive
// numbers with the cost digits.
void MakeNumberImage(int value, Duv::Component* parent, float x, float y, const char* prefix, float scale,
                     bool costDigitsForBig, bool showPlus);
// A row of count tokens of a kind (0 red, 1 white, 2 blue, 3 and 11 yellow,
// 4 a happy or unhappy face by the sign of count, 5 to 8 faces, 9 and 10
// yellow discs; 10 and 11 tinted), tokens spacing x 105 apart.
Duv::Area* MakeTokenRow(Vesk::RefPtr<Duv::Area>& out, int count, int kind, bool alternative, bool showNumber,
                        float scale, float rotation, float spacing);
// slotCount places with tokenCount painting tokens from the left.
Duv::Area* AddLouvreTokens(Vesk::RefPtr<Duv::Area>& out, int slotCount, int tokenCount, float size);
// stageCount stages, the first filledCount of them filled.
Duv::Area* AddStageTokens(Vesk::RefPtr<Duv::Area>& out, int stageCount, int filledCount, float size);

}  // namespace Zov
