/*
 * Keeps one shared table of the game's component classes and copies it into the factories the
 * loader makes. RegisterGameComponentClasses fills the table, and the two factory constructors
 * read it once, so a class registered later does not reach a factory that already exists.
 * ComponentsLoader and ComponentUpdater hand these factories out through their overrides.
 */
#include "game/screens/GameComponentsLoader.h"

#include <vector>

#include "engine/core/String.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

struct GameClass {
    Vesk::String name;
    Duv::ComponentFactory::Creator creator;
    Duv::ComponentUpdaterFactory::Creator setter;
};

std::vector<GameClass>& GameClasses()
{
    // Built at the first call, so registering works even during another file's static
    // initialisation.
    static std::vector<GameClass> classes;
    return classes;
}

}  // namespace

void RegisterGameComponentClass(const char* className, Duv::ComponentFactory::Creator creator,
                                Duv::ComponentUpdaterFactory::Creator setter)
{
    // A name registered twice keeps its one entry and takes the newer functions, so a factory does
    // not register it twice.
    for (GameClass& known : GameClasses())
        if (known.name == Vesk::String(className)) {
            known.creator = creator;
            known.setter = setter;
            return;
        }
    GameClasses().push_back({className, creator, setter});
}

void RegisterGameComponentClasses()
{
    RegisterGameComponentClass(kLabelClassName, &CreateLabelComponent, &CreateLabelSetter);
}

ComponentFactory::ComponentFactory()
{
    for (const GameClass& known : GameClasses())
        if (known.creator) Register(known.name.CStr(), known.creator);
}

ComponentUpdaterFactory::ComponentUpdaterFactory()
{
    for (const GameClass& known : GameClasses())
        if (known.setter) Register(known.name.CStr(), known.setter);
}

Duv::ComponentUpdaterFactory* ComponentUpdater::CreateUpdaterFactory()
{
    // m_factory holds the reference; the caller gets a plain pointer.
    m_factory = new ComponentUpdaterFactory();
    return m_factory.Get();
}

Duv::ComponentsLoader* ComponentsLoader::Clone() const
{
    auto* copy = new ComponentsLoader;
    copy->SetStringTable(GetStringTable());
    copy->SetRoot(GetRoot().Get());
    return copy;
}

Duv::ComponentFactory* ComponentsLoader::CreateComponentFactory()
{
    auto* factory = new ComponentFactory();
    SetComponentFactory(factory);
    return factory;
}

Duv::ComponentUpdater* ComponentsLoader::CreateComponentUpdater() { return new ComponentUpdater; }

}  // namespace Zov
