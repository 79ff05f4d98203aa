#pragma once
// A framed, multi-line text in an action frame's look: the text wrapped to a
// width, the frame sized to the text. The table's step, event and summary
// texts and the information dialogs' text boxes are made by it.
#include "engine/core/RefCount.h"
#include "framework/ui/core/Area.h"

namespace Zov {

struct ActionFrame;

struct FramedText {
    Vesk::RefPtr<Duv::Area> frame;
    float textArea = 0.0f;  // the width times the height of its text
};

FramedText MakeFramedText(const ActionFrame& look, float width, const char* name);

}  // namespace Zov
