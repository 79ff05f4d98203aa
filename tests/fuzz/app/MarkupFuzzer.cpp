// Text mark-up and its colours.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/text/TextMarkup.h"
#include "engine/app/text/TextNodes.h"
#include "tests/fuzz/AppFuzzSupport.h"

// Runs the mark-up parser and the colour parser over the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    Vesk::RefPtr<Vesk::text::Node> root = Vesk::text::ParseMarkup(reinterpret_cast<const char*>(data), size);
    // The colour parser is given no length, so it gets a copy that ends in a zero byte.
    std::string text(reinterpret_cast<const char*>(data), size);
    Vesk::text::ParseMarkupColor(text.c_str());
    return 0;
}
