/*
 * Holds one process-wide pointer that callers set and read; it is neither owned nor locked here.
 */
#include "engine/app/text/TextResources.h"

namespace Vesk {

namespace {
TextResources* g_textResources = nullptr;
}

TextResources::~TextResources() = default;

TextResources* GetTextResources() { return g_textResources; }

void SetTextResources(TextResources* resources) { g_textResources = resources; }

}  // namespace Vesk
