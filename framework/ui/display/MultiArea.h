#pragma once
// An area built of named image parts, from a layered picture (".psd": one
// part per layer at the layer's place) or a small YAML description
// (".yaml": the area itself and its "children"). Parts are found by name
// and scale with the area when it is resized.
#include <vector>

#include "framework/ui/core/Area.h"

namespace Vesk {
class Config;
}

namespace Duv {

inline constexpr char kMultiAreaTypeName[] = "MultiArea";

class MultiArea : public Area {
public:
    MultiArea();
    // ".psd" or ".yaml"; any other name builds nothing.
    explicit MultiArea(const char* description);
    ~MultiArea() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kMultiAreaTypeName; }

    // The layered picture's form; false when the document is missing.
    bool Load(const char* document);
    void AppendPart(Component* part);
    void AddPart(Component* part, float x, float y);
    // The first part of that name, or null.
    Component* FindPart(const char* name) const;
    void ClearParts();
    const std::vector<Vesk::RefPtr<Component>>& GetParts() const { return m_parts; }
    Vesk::Config* GetDescription() const { return m_description; }

    // Only the rectangle (in the area's own units) shows: parts wholly
    // outside it are hidden, so never drawn nor decoded, and a part showing a
    // picture file that the rectangle cuts takes a picture of its own of only
    // the file's pixels within it (to the whole pixel), drawn where they were.
    void ShowOnly(float x, float y, float width, float height);

    // The parts' sizes and places scale with the area (not from a size of 0).
    void SetSize(float width, float height) override;

    // Of a part made from a layer: the fraction of its height from which
    // its picture is opaque in every pixel down to its bottom (what it hides
    // of the parts under it); 1 for any other part.
    float GetOpaqueFrom(const Component* part) const;

private:
    void LoadDescription(const char* path);

    std::vector<Vesk::RefPtr<Component>> m_parts;
    std::vector<float> m_opaqueFrom;  // by part, as m_parts
    Vesk::RefPtr<Vesk::Config> m_description;
};

}  // namespace Duv
