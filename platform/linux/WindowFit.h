#pragma once
// The size a window may take on a screen: a window larger than the area
// left to it (the display without panels and docks, less the frame the
// window manager draws) shrinks to the largest size of the same shape that
// fits; one that fits keeps its size.
#include <algorithm>

namespace s3eWindowFit {

struct Size {
    int width, height;
};

inline Size FitInside(Size wanted, Size area)
{
    if (wanted.width <= 0 || wanted.height <= 0 || area.width <= 0 || area.height <= 0) return wanted;
    if (wanted.width <= area.width && wanted.height <= area.height) return wanted;
    const double scale = std::min(double(area.width) / wanted.width, double(area.height) / wanted.height);
    return {std::clamp(int(wanted.width * scale), 1, area.width), std::clamp(int(wanted.height * scale), 1, area.height)};
}

}  // namespace s3eWindowFit
