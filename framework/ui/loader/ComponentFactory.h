#pragma once
// Class names of description files, mapped twice: the component factory
// makes an empty component of the class, the updater factory makes the
// setter that applies a node's keys to it. The game's loader brings its own
// factory and updater, which register more names.
#include <map>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {
class Config;
}

namespace Duv {

class BasicComponentSetter;
class Component;
class ComponentsLoader;

class ComponentFactory {
public:
    using Creator = Component* (*)();

    // With the framework's class names.
    ComponentFactory();
    virtual ~ComponentFactory();

    // Null when the name is not registered.
    Vesk::RefPtr<Component> Create(const char* className) const;
    // An existing entry of the same name stays.
    void Register(const char* className, Creator creator);
    bool IsRegistered(const char* className) const;

private:
    std::map<Vesk::String, Creator> m_creators;
};

class ComponentUpdaterFactory : public Vesk::RefCount {
public:
    using Creator = BasicComponentSetter* (*)(Vesk::Config* node);

    // With the framework's class names.
    ComponentUpdaterFactory();
    virtual ~ComponentUpdaterFactory();

    // The setter for the node's "class_name", made on the node; null when
    // the node is absent, has no class name or the name is not registered.
    Vesk::RefPtr<BasicComponentSetter> Create(Vesk::Config* node) const;
    void Register(const char* className, Creator creator);

private:
    std::map<Vesk::String, Creator> m_creators;
};

class ComponentUpdater {
public:
    ComponentUpdater();
    virtual ~ComponentUpdater();
    ComponentUpdater(const ComponentUpdater&) = delete;
    ComponentUpdater& operator=(const ComponentUpdater&) = delete;

    // A new updater factory, kept (the game's updater makes its own).
    virtual ComponentUpdaterFactory* CreateUpdaterFactory();
    // The node's setter, given the loader and its string table, with its
    // first phase run on the component; null without a component or node.
    Vesk::RefPtr<BasicComponentSetter> CreateSetter(Component* component, Vesk::Config* node, ComponentsLoader* loader);

protected:
    Vesk::RefPtr<ComponentUpdaterFactory> m_factory;
};

}  // namespace Duv
