/*
 * Fills a component's layout settings from a description node, one small reader for each kind of
 * value: policy, number and word.
 */
#include "framework/ui/core/LayoutParams.h"

#include "engine/core/Config.h"

namespace Duv {

void LayoutParams::Read(const Vesk::Config& node)
{
    auto policy = [&node](const char* key, int32_t& field) {
        if (!node.Has(key)) return;
        const Vesk::Config* v = node.Get(key);
        // Any value other than the scalar "expanding" sets the fixed policy, even over an earlier
        // expanding one.
        field = v->IsScalar() && v->AsString() == "expanding" ? kSizeExpanding : kSizeFixed;
    };
    auto number = [&node](const char* key, float& field) {
        if (node.Has(key)) field = node.Get(key)->AsFloat();
    };
    auto word = [&node](const char* key, int32_t& field, const char* const words[3]) {
        if (!node.Has(key)) return;
        const Vesk::String text = node.Get(key)->AsString();
        for (int32_t i = 0; i < 3; ++i)
            if (text == words[i]) field = i;
    };
    // The position of a word is the stored enum value, so "right" gives 2, kLayoutRight. An
    // unknown word leaves the field unchanged.
    static const char* const kHWords[3] = {"left", "center", "right"};
    static const char* const kVWords[3] = {"top", "middle", "bottom"};
    policy("hsize_policy", hsizePolicy);
    policy("vsize_policy", vsizePolicy);
    number("lpadding_left", paddingLeft);
    number("lpadding_top", paddingTop);
    number("lpadding_right", paddingRight);
    number("lpadding_bottom", paddingBottom);
    word("lhalign", halign, kHWords);
    word("lvalign", valign, kVWords);
}

}  // namespace Duv
