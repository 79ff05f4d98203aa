#pragma once
// Builds a tree of components from a YAML description (files under
// "ComponentsConf/"): one component per node by its "class_name", attached
// under a root, registered by "name", with the node handed to its class's
// setter. A node may take defaults from a "preset" file and change named
// nodes inside it through "preset_update".
//
// Typical use: SetRoot, SetStringTable, SetUIScale, Load, GetComponent for
// each named part, ApplyGeometry(true).
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/ui/core/Component.h"
#include "framework/ui/loader/BasicComponentSetter.h"
#include "framework/ui/loader/ComponentFactory.h"

namespace Vesk {
class StringManager;
}

namespace Duv {

class ComponentsLoader {
public:
    ComponentsLoader();
    virtual ~ComponentsLoader();
    ComponentsLoader(const ComponentsLoader&) = delete;
    ComponentsLoader& operator=(const ComponentsLoader&) = delete;

    // A base loader with the same string table and root, nothing loaded.
    virtual ComponentsLoader* Clone() const;
    // Makes and keeps the factory of component classes.
    virtual ComponentFactory* CreateComponentFactory();
    // A new updater, owned by the caller.
    virtual ComponentUpdater* CreateComponentUpdater();

    // The component the next load builds under (null: each top-level
    // component becomes the root in turn).
    void SetRoot(Component* root) { m_root = root; }
    Vesk::RefPtr<Component> GetRoot() const { return m_root; }
    // Reaches every pending setter at once; setters read localised keys in
    // their second phase, so this may follow the load.
    void SetStringTable(Vesk::StringManager* strings);
    Vesk::StringManager* GetStringTable() const { return m_strings; }
    // What "uiScale" stands for in a "scale" key.
    void SetUIScale(float scale) { m_uiScale = scale; }
    float GetUIScale() const { return m_uiScale; }

    // Reads the file as YAML whatever its extension; a missing or unreadable
    // file builds nothing.
    void Load(const char* fileName);
    // The same on a node already in memory (the node takes the presets in).
    void LoadFromConfig(Vesk::Config* node);
    // The second phase of every setter, in creation order and then in
    // reverse; with nameRoot the root is named "root" first.
    void ApplyGeometry(bool nameRoot);
    // The component last registered under the name by the last load; null
    // when unknown or gone. No reference is added.
    Component* GetComponent(const char* name) const;
    const std::vector<Vesk::RefPtr<BasicComponentSetter>>& GetPendingSetters() const { return m_pending; }
    ComponentFactory* GetComponentFactory() const { return m_factory.get(); }

protected:
    // Derived loaders store their own factory through this.
    void SetComponentFactory(ComponentFactory* factory) { m_factory.reset(factory); }

private:
    void Build(Vesk::Config* top);
    void CreateChildren(Component* parent, Vesk::Config* value);
    void CreateComponent(Component* parent, Vesk::Config* node);

    Vesk::RefPtr<Component> m_root;
    Vesk::StringManager* m_strings = nullptr;
    std::map<Vesk::String, Vesk::SoftRef<Component>> m_registry;
    std::vector<Vesk::RefPtr<BasicComponentSetter>> m_pending;
    std::unique_ptr<ComponentFactory> m_factory;
    float m_uiScale = 1.0f;
};

// The preset rules on one node: the preset file's top-level keys that the
// node lacks are merged in (shared, not copied), the "preset_update"
// entries change the nodes they name, and "preset" is removed.
void ApplyPreset(Vesk::Config& node);
// Rewrites the references to oldName in the "position" and "size" texts of
// the node and everything below it.
void RenameReferences(Vesk::Config& node, const Vesk::String& newName, const Vesk::String& oldName);

}  // namespace Duv
