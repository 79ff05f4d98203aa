#pragma once
// The setter of web view areas. A web view area has no keys of its own: it
// takes the Area's.
#include "framework/ui/loader/AreaSetter.h"

namespace Duv {

class WebViewAreaSetter : public AreaSetter {
public:
    explicit WebViewAreaSetter(Vesk::Config* node) : AreaSetter(node) {}
};

}  // namespace Duv
