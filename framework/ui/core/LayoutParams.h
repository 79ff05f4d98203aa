#pragma once
// What a component placed in a layout box says about its own place there.
#include <cstdint>

namespace Vesk {
class Config;
}

namespace Duv {

enum SizePolicy : int32_t { kSizeFixed = 0, kSizeExpanding = 1 };
enum LayoutHAlign : int32_t { kLayoutLeft = 0, kLayoutHCenter = 1, kLayoutRight = 2 };
enum LayoutVAlign : int32_t { kLayoutTop = 0, kLayoutVCenter = 1, kLayoutBottom = 2 };

struct LayoutParams {
    int32_t vsizePolicy = kSizeFixed;
    int32_t hsizePolicy = kSizeFixed;
    int32_t halign = kLayoutLeft;
    int32_t valign = kLayoutTop;
    float paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;

    // Reads the layout keys of a description node ("hsize_policy",
    // "vsize_policy", "lpadding_*", "lhalign", "lvalign"); an absent key
    // leaves its field as it was.
    void Read(const Vesk::Config& node);
};

}  // namespace Duv
