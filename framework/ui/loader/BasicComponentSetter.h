#pragma once
// A setter holds one description node and the component made from it, and
// applies the node's keys in two phases: Apply while the tree is being
// built (content: "name", "color", "visible", "extended_all"), and
// ApplyGeometry afterwards ("is_by_center", "position", "size", "scale",
// "rotation"), which the loader runs in creation order and again in reverse.
// Each class's setter derives from this one and adds its own keys; the
// value readers here serve them all.
#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "framework/ui/core/Component.h"

namespace Vesk {
class StringManager;
}

namespace Duv {

class ComponentsLoader;

struct Vec4f {
    float x = 0, y = 0, z = 0, w = 0;
};

class BasicComponentSetter : public Vesk::RefCount {
public:
    explicit BasicComponentSetter(Vesk::Config* node);
    virtual ~BasicComponentSetter();
    BasicComponentSetter(const BasicComponentSetter&) = delete;
    BasicComponentSetter& operator=(const BasicComponentSetter&) = delete;

    // First phase; keeps the component.
    virtual void Apply(Component* component);
    // Second phase; nothing before Apply.
    virtual void ApplyGeometry();

    void SetStringTable(Vesk::StringManager* strings) { m_strings = strings; }
    Vesk::StringManager* GetStringTable() const { return m_strings; }
    void SetLoader(ComponentsLoader* loader) { m_loader = loader; }
    ComponentsLoader* GetLoader() const { return m_loader; }
    Vesk::Config* GetNode() const { return m_node; }
    Component* GetComponent() const { return m_component; }

    // --- value readers (each on a key of the node) ---
    // "rrggbb" with an optional "#" (a pair that cannot be read gives 255),
    // [r, g, b] or [r, g, b, a], {r, g, b[, a]}; else opaque white.
    Color4 ReadColor(const char* key) const;
    // [x, y, z, w], {x, y, z[, w]}, or one number for all four; else zeros.
    Vec4f ReadVec4(const char* key) const;
    // "scale": "uiScale" (the loader's UI scale), a number, [sx, sy] or
    // {w, h}; else (1, 1).
    Vec2f ReadScale() const;
    // [w, h] with the words "parent" and "this", or {w, h} with "parent";
    // else (0, 0).
    Vec2f ReadSize(Component* component, const char* key) const;
    // "position": [x, y] or {x, y}, each a number or "center", or "center".
    void ApplyPosition(Component* component) const;

protected:
    Vesk::RefPtr<Vesk::Config> m_node;
    Vesk::RefPtr<Component> m_component;
    Vesk::StringManager* m_strings = nullptr;
    ComponentsLoader* m_loader = nullptr;
};

// Colour bytes from a node in one of the colour forms (see ReadColor).
Color4 ReadColorNode(const Vesk::Config* value);

}  // namespace Duv
