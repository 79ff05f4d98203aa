/*
 * Maps class names from descriptions to functions that create components and the setters that
 * configure them. Two factories hold separate tables over the same set of names, so a new class
 * needs an entry in both to be created and then configured. ComponentUpdater joins the second
 * table to a live component: it looks up the setter by the node's "class_name", gives it its
 * loader and strings, and runs its first phase.
 */
#include "framework/ui/loader/ComponentFactory.h"

#include "engine/core/Config.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/layout/LayoutBox.h"
#include "framework/ui/layout/LayoutBoxSetter.h"
#include "framework/ui/loader/AreaSetter.h"
#include "framework/ui/loader/BasicComponentSetter.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "framework/ui/lists/UIDropdown.h"
#include "framework/ui/scroll/UIScrollArea.h"
#include "framework/ui/widgets/UICheckBox.h"
#include "framework/ui/widgets/UIInputBox.h"
#include "framework/ui/widgets/UITextButton.h"
#include "framework/ui/web/WebViewArea.h"
#include "framework/ui/web/WebViewAreaSetter.h"
#include "framework/ui/widgets/WidgetSetters.h"

namespace Duv {

namespace {

// Each instance is a plain function without arguments, so its address can be stored as a creator;
// T needs a default constructor.
template <class T>
Component* Make()
{
    return new T;
}

// Dropdowns made from descriptions do not centre their open list.
Component* MakeDropdown() { return new UIDropdown(1); }

// The counterpart for setters: T must derive from BasicComponentSetter and take the node in its
// constructor.
template <class T>
BasicComponentSetter* MakeSetter(Vesk::Config* node)
{
    return new T(node);
}

}  // namespace

// --- component factory -------------------------------------------------------------------------

ComponentFactory::ComponentFactory()
{
    Register("DUVComponent", &Make<Component>);
    Register("DUVLayoutHBox", &Make<LayoutHBox>);
    Register("DUVLayoutVBox", &Make<LayoutVBox>);
    Register("DUVArea", &Make<Area>);
    Register("DUVUITextArea", &Make<UITextArea>);
    Register("DUVUICheckBox", &Make<UICheckBox>);
    Register("DUVUIInputBox", &Make<UIInputBox>);
    Register("DUVUITextButton", &Make<UITextButton>);
    Register("DUVWebViewArea", &Make<WebViewArea>);
    Register("DUVUIScrollArea", &Make<UIScrollArea>);
    Register("DUVUIDropdown", &MakeDropdown);
}

ComponentFactory::~ComponentFactory() = default;

// Gives null for a null or unregistered name, so callers must test the result. The new object goes
// straight into a RefPtr.
Vesk::RefPtr<Component> ComponentFactory::Create(const char* className) const
{
    if (!className) return nullptr;
    auto it = m_creators.find(Vesk::String(className));
    return it == m_creators.end() ? nullptr : Vesk::RefPtr<Component>(it->second());
}

void ComponentFactory::Register(const char* className, Creator creator)
{
    // emplace keeps an entry that is already there, so the first registration of a name wins and a
    // later one for the same name has no effect.
    if (className && creator) m_creators.emplace(Vesk::String(className), creator);
}

bool ComponentFactory::IsRegistered(const char* className) const
{
    return className && m_creators.count(Vesk::String(className)) != 0;
}

// --- updater factory ---------------------------------------------------------------------------

ComponentUpdaterFactory::ComponentUpdaterFactory()
{
    Register("DUVComponent", &MakeSetter<BasicComponentSetter>);
    // Both box directions share one setter class.
    Register("DUVLayoutHBox", &MakeSetter<LayoutBoxSetter>);
    Register("DUVLayoutVBox", &MakeSetter<LayoutBoxSetter>);
    Register("DUVArea", &MakeSetter<AreaSetter>);
    Register("DUVUITextArea", &MakeSetter<UITextAreaSetter>);
    Register("DUVUICheckBox", &MakeSetter<UICheckBoxSetter>);
    Register("DUVUIInputBox", &MakeSetter<UIInputBoxSetter>);
    Register("DUVUITextButton", &MakeSetter<UITextButtonSetter>);
    Register("DUVUIDropdown", &MakeSetter<UIDropdownSetter>);
    Register("DUVUIScrollArea", &MakeSetter<UIScrollAreaSetter>);
    Register("DUVWebViewArea", &MakeSetter<WebViewAreaSetter>);
}

ComponentUpdaterFactory::~ComponentUpdaterFactory() = default;

Vesk::RefPtr<BasicComponentSetter> ComponentUpdaterFactory::Create(Vesk::Config* node) const
{
    // The node has to be a mapping with a scalar "class_name"; anything else gives null, just as
    // an unknown name does.
    if (!node || !node->IsMapping() || !node->HasScalar("class_name")) return nullptr;
    auto it = m_creators.find(node->Get("class_name")->AsString());
    return it == m_creators.end() ? nullptr : Vesk::RefPtr<BasicComponentSetter>(it->second(node));
}

void ComponentUpdaterFactory::Register(const char* className, Creator creator)
{
    if (className && creator) m_creators.emplace(Vesk::String(className), creator);
}

// --- updater -----------------------------------------------------------------------------------

ComponentUpdater::ComponentUpdater() = default;
ComponentUpdater::~ComponentUpdater() = default;

ComponentUpdaterFactory* ComponentUpdater::CreateUpdaterFactory()
{
    // m_factory holds the new factory and the caller gets a plain pointer to it; a further call
    // replaces the one held before.
    m_factory = new ComponentUpdaterFactory;
    return m_factory;
}

Vesk::RefPtr<BasicComponentSetter> ComponentUpdater::CreateSetter(Component* component, Vesk::Config* node,
                                                                  ComponentsLoader* loader)
{
    if (!component || !node) return nullptr;
    // The factory is made on the first call that needs it and reused by later ones.
    ComponentUpdaterFactory* factory = m_factory ? m_factory.Get() : CreateUpdaterFactory();
    // The choice follows the node's class name and not the component's actual type. A setter for a
    // narrower type therefore has to check the component itself, as AreaSetter::Apply does.
    Vesk::RefPtr<BasicComponentSetter> setter = factory ? factory->Create(node) : nullptr;
    if (!setter) return nullptr;
    // Loader and strings are set before Apply so that a setter can already use them in its first
    // phase.
    setter->SetLoader(loader);
    if (loader && loader->GetStringTable()) setter->SetStringTable(loader->GetStringTable());
    setter->Apply(component);
    // Only the first phase has run here. The caller has to keep the setter, which holds the node
    // and the component, to call ApplyGeometry later.
    return setter;
}

}  // namespace Duv
