/*
 * Turns the background keys of a description node into a BackgroundDesc and hands it to an area
 * once the basic keys are applied. ReadBackground picks the kind from the key it finds, and for
 * the two patch kinds ReadPatch fills in the image and the splits. The descriptor is built afresh
 * on each call, so nothing carries over from an earlier one.
 */
#include "framework/ui/loader/AreaSetter.h"

namespace Duv {

namespace {

// [image, u0, u1, v0, v1] (the splits optional), {image, u0, u1, v0, v1}
// (each optional) or the image name alone.
void ReadPatch(const Vesk::Config& value, BackgroundDesc& out)
{
    // Same order as kSplitKeys, so a list position and a key name reach the same field: in ["img",
    // 3, 9] item 1 sets u0 to 3 and item 2 sets u1 to 9, while v0 and v1 keep their defaults.
    float* splits[4] = {&out.u0, &out.u1, &out.v0, &out.v1};
    static const char* const kSplitKeys[4] = {"u0", "u1", "v0", "v1"};
    if (value.IsSequence()) {
        const Vesk::Config::Items& items = value.GetItems();
        if (!items.empty()) out.image = items[0]->AsString();
        // Items after the fifth are ignored; the bound keeps i - 1 inside the four pointers.
        for (size_t i = 1; i < items.size() && i <= 4; ++i) *splits[i - 1] = items[i]->AsFloat();
    } else if (value.IsMapping()) {
        out.image = value.GetString("image", "");
        for (int i = 0; i < 4; ++i)
            if (value.Has(kSplitKeys[i])) *splits[i] = value.Get(kSplitKeys[i])->AsFloat();
    } else if (value.IsScalar()) {
        out.image = value.AsString();
    }
}

}  // namespace

BackgroundDesc AreaSetter::ReadBackground() const
{
    BackgroundDesc out;
    const Vesk::Config* node = m_node;
    if (!node || !node->IsMapping()) return out;
    if (node->Has("9patch")) {
        out.kind = kBackgroundNinePatch;
        ReadPatch(*node->Get("9patch"), out);
    } else if (node->Has("3patch")) {
        out.kind = kBackgroundThreePatch;
        ReadPatch(*node->Get("3patch"), out);
    } else if (node->Has("image")) {
        out.kind = kBackgroundImage;
        out.image = node->Get("image")->AsString();
    } else if (node->Has("bg_color")) {
        out.kind = kBackgroundColor;
        out.color = ReadColor("bg_color");
    }
    return out;
}

void AreaSetter::Apply(Component* component)
{
    // The kind test has to precede the static_cast below, which checks nothing itself.
    if (!component || !component->IsKindOf(kAreaTypeName)) return;
    BasicComponentSetter::Apply(component);
    static_cast<Area*>(component)->SetBackground(ReadBackground());
}

}  // namespace Duv
