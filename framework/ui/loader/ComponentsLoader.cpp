/*
 * Turns a tree of description nodes into components and keeps the setters that finish them later.
 * Load and LoadFromConfig drop what the last load recorded, then Build walks the nodes parent
 * first: ApplyPreset completes a node, CreateComponent makes, names and attaches its component,
 * and the children follow. Setters made on the way join m_pending, and the caller runs them
 * through ApplyGeometry once the whole tree stands. Presets work on the nodes alone, so they must
 * be merged before the class name of a node is read.
 */
#include "framework/ui/loader/ComponentsLoader.h"
#include "engine/core/MissingNames.h"

#include <algorithm>
#include <cstring>

#include "framework/ui/core/UINames.h"

namespace Duv {

namespace {

// The elements of a "children" value: a sequence's, or one node.
std::vector<Vesk::Config*> ChildNodes(Vesk::Config& node)
{
    std::vector<Vesk::Config*> out;
    if (!node.IsMapping() || !node.Has("children")) return out;
    Vesk::Config* children = node.Get("children");
    if (children->IsSequence()) {
        for (const auto& item : children->GetItems()) out.push_back(item);
    } else if (children->IsMapping()) {
        out.push_back(children);
    }
    return out;
}

// Every occurrence of oldName in text (only those followed by "." when
// dotted) replaced by newName, scanning the original text left to right.
bool ReplaceName(Vesk::String& text, const Vesk::String& oldName, const Vesk::String& newName, bool dotted)
{
    const int n = oldName.Length();
    // An empty name would match everywhere and advance i by nothing, so the loop would never end.
    if (n == 0) return false;
    const char* s = text.CStr();
    const int length = text.Length();
    Vesk::String out;
    bool changed = false;
    for (int i = 0; i < length;) {
        // The first test keeps memcmp inside the text. Renaming box to pane when dotted turns
        // "box.w + box" into "pane.w + box", as no dot follows the second one.
        const bool hit = i + n <= length && std::memcmp(s + i, oldName.CStr(), size_t(n)) == 0 &&
                         (!dotted || (i + n < length && s[i + n] == '.'));
        if (hit) {
            out += newName;
            i += n;
            changed = true;
        } else {
            out += s[i];
            ++i;
        }
    }
    if (changed) text = out;
    return changed;
}

void RenameInKey(Vesk::Config& map, const char* key, const Vesk::String& newName, const Vesk::String& oldName,
                 bool dotted)
{
    if (!map.HasScalar(key)) return;
    Vesk::String text = map.Get(key)->AsString();
    if (ReplaceName(text, oldName, newName, dotted)) map.Set(key, new Vesk::ConfigScalar(text));
}

void RenameInItems(Vesk::Config& sequence, const Vesk::String& newName, const Vesk::String& oldName, bool dotted)
{
    Vesk::ConfigSequence* items = sequence.AsSequence();
    if (!items) return;
    for (size_t i = 0; i < 2 && i < items->Elements().size(); ++i) {
        Vesk::RefPtr<Vesk::Config>& item = items->Elements()[i];
        if (!item || !item->IsScalar()) continue;
        Vesk::String text = item->AsString();
        if (ReplaceName(text, oldName, newName, dotted)) item = new Vesk::ConfigScalar(text);
    }
}

struct PresetTarget {
    Vesk::Config* node = nullptr;
    Vesk::Config* parent = nullptr;
};

// Pre-order: the first node bearing each wanted name.
void FindPresetTargets(Vesk::Config& node, Vesk::Config& parent, std::vector<Vesk::String>& wanted,
                       std::map<Vesk::String, PresetTarget>& found)
{
    if (wanted.empty()) return;
    if (node.IsMapping() && node.HasScalar("name")) {
        const Vesk::String name = node.Get("name")->AsString();
        auto it = std::find(wanted.begin(), wanted.end(), name);
        if (it != wanted.end()) {
            found[name] = {&node, &parent};
            wanted.erase(it);
        }
    }
    for (Vesk::Config* child : ChildNodes(node)) {
        if (wanted.empty()) return;
        FindPresetTargets(*child, node, wanted, found);
    }
}

}  // namespace

void RenameReferences(Vesk::Config& node, const Vesk::String& newName, const Vesk::String& oldName)
{
    if (!node.IsMapping()) return;
    if (node.HasMapping("position")) {
        Vesk::Config& position = *node.Get("position");
        RenameInKey(position, "x", newName, oldName, true);
        RenameInKey(position, "y", newName, oldName, true);
    } else if (node.HasSequence("position")) {
        // In the list form a position may name a component on its own, so no dot is asked for
        // here; sizes and the x and y keys need one after the name.
        RenameInItems(*node.Get("position"), newName, oldName, false);
    }
    if (node.HasMapping("size")) {
        Vesk::Config& size = *node.Get("size");
        RenameInKey(size, "w", newName, oldName, true);
        RenameInKey(size, "h", newName, oldName, true);
    } else if (node.HasSequence("size")) {
        RenameInItems(*node.Get("size"), newName, oldName, true);
    }
    for (Vesk::Config* child : ChildNodes(node)) RenameReferences(*child, newName, oldName);
}

void ApplyPreset(Vesk::Config& node)
{
    // Without a preset key the node is left alone, preset_update included; since the key is
    // removed at the end, a second call changes nothing.
    if (!node.IsMapping() || !node.Has("preset")) return;
    Vesk::RefPtr<Vesk::Config> preset = Vesk::Config::Load(node.Get("preset")->AsString().CStr(), 1);
    if (!preset) Vesk::MissingNames::Note("description", node.Get("preset")->AsString().CStr());
    if (preset && preset->IsMapping()) {
        // The node's own keys win: with name a here and name b in the preset, a stays. In the same
        // way its preset key keeps out one at the top level of the file.
        for (const auto& [key, value] : preset->GetMap())
            if (!node.Has(key.CStr())) node.Set(key.CStr(), value);
    }
    if (node.HasSequence("preset_update")) {
        const Vesk::Config::Items updates = node.Get("preset_update")->GetItems();
        std::vector<Vesk::String> wanted;
        for (const auto& entry : updates)
            if (entry->IsMapping() && entry->Has("preset_name")) wanted.push_back(entry->Get("preset_name")->AsString());
        std::map<Vesk::String, PresetTarget> targets;
        // The targets are found before the first change, so each preset_name means a name as it
        // stood before the entries renamed anything. The node serves as its own parent, having
        // none at hand.
        FindPresetTargets(node, node, wanted, targets);
        for (const auto& entry : updates) {
            if (!entry->IsMapping() || !entry->Has("preset_name")) continue;
            auto it = targets.find(entry->Get("preset_name")->AsString());
            if (it == targets.end()) continue;  // names no node: nothing to change
            PresetTarget& target = it->second;
            for (const auto& [key, value] : entry->GetMap()) {
                // Siblings may refer to the name too, so the rename starts at the parent. It must
                // run before the Set below, which would overwrite the old name it looks for.
                if (key == "name")
                    RenameReferences(*target.parent, value->AsString(), target.node->GetString("name", ""));
                target.node->Set(key.CStr(), value);
            }
        }
    }
    node.Remove("preset");
}

ComponentsLoader::ComponentsLoader() = default;

ComponentsLoader::~ComponentsLoader()
{
    m_pending.clear();
    m_registry.clear();
}

ComponentsLoader* ComponentsLoader::Clone() const
{
    // The copy gets no factory and the default UI scale; it makes its own factory on its first
    // build. The caller owns it.
    auto* copy = new ComponentsLoader;
    copy->m_strings = m_strings;
    copy->m_root = m_root;
    return copy;
}

ComponentFactory* ComponentsLoader::CreateComponentFactory()
{
    m_factory = std::make_unique<ComponentFactory>();
    return m_factory.get();
}

ComponentUpdater* ComponentsLoader::CreateComponentUpdater() { return new ComponentUpdater; }

void ComponentsLoader::SetStringTable(Vesk::StringManager* strings)
{
    m_strings = strings;
    for (auto& setter : m_pending) setter->SetStringTable(strings);
}

void ComponentsLoader::Load(const char* fileName)
{
    m_pending.clear();
    m_registry.clear();
    Vesk::RefPtr<Vesk::Config> tree = fileName ? Vesk::LoadYamlFile(fileName) : nullptr;
    if (tree) Build(tree);
    else if (fileName) Vesk::MissingNames::Note("description", fileName);
}

void ComponentsLoader::LoadFromConfig(Vesk::Config* node)
{
    m_pending.clear();
    m_registry.clear();
    if (node) Build(node);
}

void ComponentsLoader::Build(Vesk::Config* top)
{
    if (!m_factory) CreateComponentFactory();
    // With a null root each top-level component replaces m_root and the last one stays there, so a
    // further load builds under it unless SetRoot is called first.
    CreateChildren(m_root, top);
}

void ComponentsLoader::CreateChildren(Component* parent, Vesk::Config* value)
{
    if (!value) return;
    if (value->IsSequence()) {
        const Vesk::Config::Items items = value->GetItems();
        for (const auto& item : items) {
            // The class name may come from the preset, so the merge goes first.
            ApplyPreset(*item);
            CreateComponent(parent, item);
        }
    } else if (value->IsMapping() && (value->Has("class_name") || value->Has("preset"))) {
        ApplyPreset(*value);
        CreateComponent(parent, value);
    }
}

void ComponentsLoader::CreateComponent(Component* parent, Vesk::Config* node)
{
    if (!node || !node->IsMapping() || !node->HasScalar("class_name")) return;
    ComponentFactory* factory = m_factory ? m_factory.get() : CreateComponentFactory();
    Vesk::RefPtr<Component> component = factory->Create(node->Get("class_name")->AsString().CStr());
    // An unknown class name builds nothing for the node and its children.
    if (!component) return;
    // The registry holds a soft reference, so it does not keep the component alive; of two nodes
    // with one name the later wins.
    if (node->HasScalar("name")) m_registry[node->Get("name")->AsString()] = component.Get();
    if (parent) {
        if (parent->IsKindOf(kLayoutBoxTypeName)) component->SetLayoutParams(*node);
        parent->AddChild(component);
    } else {
        m_root = component;
    }
    // A null updater only means no setter; the children are still built. The updater goes at the
    // end of the call, while the setter lives on in m_pending.
    std::unique_ptr<ComponentUpdater> updater(CreateComponentUpdater());
    if (updater) {
        if (Vesk::RefPtr<BasicComponentSetter> setter = updater->CreateSetter(component, node, this))
            m_pending.push_back(setter);
    }
    if (node->Has("children")) CreateChildren(component, node->Get("children"));
}

void ComponentsLoader::ApplyGeometry(bool nameRoot)
{
    if (m_root && nameRoot) m_root->SetName("root");
    // A copy, so a setter that starts another load cannot upset the loop. For a parent A with
    // children B and C the calls run A, B, C, C, B, A: the second pass gives A a turn after the
    // ones it came before.
    const std::vector<Vesk::RefPtr<BasicComponentSetter>> setters = m_pending;
    for (const auto& setter : setters) setter->ApplyGeometry();
    for (auto it = setters.rbegin(); it != setters.rend(); ++it) (*it)->ApplyGeometry();
}

Component* ComponentsLoader::GetComponent(const char* name) const
{
    if (!name) return nullptr;
    auto it = m_registry.find(Vesk::String(name));
    return it == m_registry.end() ? nullptr : it->second.Get();
}

}  // namespace Duv
