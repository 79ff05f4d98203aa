// The description format: value forms of the basic setter ("parent",
// "this", "uiScale", "center", colours), the two setter phases, the
// loader's tree building, names and roots, presets, preset updates and
// reference renames.
#include "engine/core/Config.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/layout/LayoutBox.h"
#include "framework/ui/layout/LayoutBoxSetter.h"
#include "framework/ui/lists/UIDropdown.h"
#include "framework/ui/loader/ComponentFactory.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "framework/ui/scroll/UIScrollArea.h"
#include "framework/ui/web/WebViewArea.h"
#include "framework/ui/web/WebViewAreaSetter.h"
#include "framework/ui/widgets/UICheckBox.h"
#include "framework/ui/widgets/UIInputBox.h"
#include "framework/ui/widgets/UITextButton.h"
#include "framework/ui/widgets/WidgetSetters.h"
#include <typeinfo>
#include "platform/s3eFile.h"
#include "platform/s3eModules.h"
#include "tests/framework/ui/UITestSupport.h"
#include "tests/support/FileDrives.h"

namespace {

using Duv::BasicComponentSetter;
using Duv::Color4;
using Duv::Component;
using Duv::ComponentsLoader;
using Vesk::RefPtr;

// Feeds YAML descriptions to the UI loader and its setters and checks the components that come
// out. The value tests skip the loader: a setter is put on a small node and read or applied
// directly. Tests of whole trees Write files to the temporary rom drive and Load them by name;
// loading creates the components and applies their content keys at once, while positions and sizes
// wait in the pending setters until ApplyGeometry. The preset tests look at the finished tree or
// at the nodes those setters hold, since renamed references show up there.
RefPtr<Vesk::Config> Yaml(const char* text)
{
    RefPtr<Vesk::Config> node = Vesk::ParseYaml(Vesk::String(text));
    // An EXPECT does not stop the caller, so a text that fails to parse is named here and then
    // goes on as a null node.
    EXPECT_TRUE(node) << text;
    return node;
}

// A setter on "{key: <value>}".
RefPtr<BasicComponentSetter> SetterFor(const std::string& key, const std::string& value)
{
    return new BasicComponentSetter(Yaml(("{" + key + ": " + value + "}").c_str()));
}

// Gives each test its own pair of temporary folders, which serve as the file drives for the length
// of the test.
class LoaderTest : public uitest::UITest {
protected:
    void SetUp() override
    {
        uitest::UITest::SetUp();
        drives.Start(rom, ram);
    }
    void TearDown() override
    {
        uitest::UITest::TearDown();
        drives.Stop();
    }
    void Write(const std::string& name, const std::string& text) { civtest::WriteFile(rom / name, text); }

    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
};

// --- value forms ------------------------------------------------------------------------------

TEST_F(LoaderTest, ColourForms)
{
    // Hex text is read in pairs, and a pair that is bad or absent counts as 255: zz8000 gives 255,
    // 128, 0 and ff80 gives 255, 128, 255. A list needs at least three numbers and a mapping needs
    // r, g and b; alpha is 255 when left out, and a shorter form is white as a whole. The # forms
    // are quoted because YAML would take a bare # after the space as a comment.
    const std::pair<const char*, Color4> cases[] = {
        {"ff8000", {255, 128, 0, 255}},
        {"'#ff8000'", {255, 128, 0, 255}},
        {"\"#0A0b0C\"", {10, 11, 12, 255}},
        {"zz8000", {255, 128, 0, 255}},
        {"ff80", {255, 128, 255, 255}},
        {"[10, 20, 30]", {10, 20, 30, 255}},
        {"[10, 20, 30, 40]", {10, 20, 30, 40}},
        {"[10, 20]", {255, 255, 255, 255}},
        {"{r: 1, g: 2}", {255, 255, 255, 255}},
        {"{r: 1, g: 2, b: 3}", {1, 2, 3, 255}},
        {"{r: 1, g: 2, b: 3, a: 4}", {1, 2, 3, 4}},
    };
    for (const auto& [text, color] : cases) EXPECT_EQ(color, SetterFor("color", text)->ReadColor("color")) << text;
    EXPECT_EQ((Color4{255, 255, 255, 255}), SetterFor("other", "1")->ReadColor("color")) << "absent";
}

TEST_F(LoaderTest, FourValueScaleAndSizeForms)
{
    struct V4 {
        const char* text;
        float x, y, z, w;
    };
    // A single number fills all four parts. A mapping needs x, y and z and gets w = 0 if that is
    // absent, whereas a list must give all four; anything shorter reads as zeros.
    const V4 vectors[] = {{"{x: 1, y: 2, z: 3, w: 4}", 1, 2, 3, 4},
                          {"{x: 1, y: 2, z: 3}", 1, 2, 3, 0},
                          {"5", 5, 5, 5, 5},
                          {"[1, 2, 3, 4]", 1, 2, 3, 4},
                          {"[1, 2, 3]", 0, 0, 0, 0},
                          {"{x: 1, y: 2}", 0, 0, 0, 0}};
    for (const V4& v : vectors) {
        const Duv::Vec4f r = SetterFor("padding", v.text)->ReadVec4("padding");
        EXPECT_EQ(v.x, r.x) << v.text;
        EXPECT_EQ(v.y, r.y) << v.text;
        EXPECT_EQ(v.z, r.z) << v.text;
        EXPECT_EQ(v.w, r.w) << v.text;
    }

    ComponentsLoader loader;
    loader.SetUIScale(0.8f);
    // The word uiScale stands for the loader's scale, here 0.8. A mapping with only w is not half
    // applied but gives 1, 1.
    const std::tuple<const char*, float, float> scales[] = {
        {"uiScale", 0.8f, 0.8f}, {"2", 2, 2}, {"{w: 2}", 1, 1}, {"[2, 3]", 2, 3}, {"{w: 2, h: 3}", 2, 3}};
    for (auto [text, sx, sy] : scales) {
        RefPtr<BasicComponentSetter> s = SetterFor("scale", text);
        s->SetLoader(&loader);
        EXPECT_EQ(sx, s->ReadScale().x) << text;
        EXPECT_EQ(sy, s->ReadScale().y) << text;
    }

    Component* parent = Add(uitest::Sized(0, 0, 300, 200));
    Component* child = Add(uitest::Sized(0, 0, 100, 50), parent);
    child->SetScale(2, 3);
    RefPtr<Component> orphan = uitest::Sized(0, 0, 7, 7);
    // The word this means the component's size times its scale, 100 x 2 = 200 and 50 x 3 = 150,
    // and counts in the list form only: in a mapping it reads as 0. The word parent works in both
    // forms and gives 0 without a parent. Quoted numbers are accepted, and an incomplete or
    // unknown form gives 0, 0.
    const std::tuple<const char*, Component*, float, float> sizes[] = {
        {"[parent, 40]", child, 300, 40},      {"[this, this]", child, 200, 150},
        {"{w: this, h: 10}", child, 0, 10},    {"{w: parent, h: parent}", child, 300, 200},
        {"[parent, parent]", orphan, 0, 0},    {"[12.5, '7']", child, 12.5f, 7},
        {"huge", child, 0, 0},                 {"{w: 3}", child, 0, 0},
    };
    for (auto [text, who, w, h] : sizes) {
        const Duv::Vec2f size = SetterFor("size", text)->ReadSize(who, "size");
        EXPECT_EQ(w, size.x) << text;
        EXPECT_EQ(h, size.y) << text;
    }
}

TEST_F(LoaderTest, PositionFormsAndCentring)
{
    struct Case {
        const char* node;
        float x, y;
    };
    // Centring a 100 by 100 child in 400 by 300 puts its corner at (400 - 100) / 2 = 150 and (300
    // - 100) / 2 = 100; positioned by its centre it goes to 200, 150. A form that is incomplete or
    // unknown leaves the starting 7, 8 alone.
    const Case cases[] = {
        {"{position: center}", 150, 100},
        {"{position: center, is_by_center: true}", 200, 150},
        {"{position: [10, center]}", 10, 100},
        {"{position: {x: center, y: 5}}", 150, 5},
        {"{position: [10, 20]}", 10, 20},
        {"{position: [10]}", 7, 8},
        {"{position: {x: 1}}", 7, 8},
        {"{position: nowhere}", 7, 8},
    };
    Component* parent = Add(uitest::Sized(0, 0, 400, 300));
    for (const Case& c : cases) {
        RefPtr<Component> child = uitest::Sized(7, 8, 100, 100);
        parent->AddChild(child);
        RefPtr<BasicComponentSetter> setter(new BasicComponentSetter(Yaml(c.node)));
        setter->Apply(child);
        setter->ApplyGeometry();
        EXPECT_EQ(c.x, child->GetX()) << c.node;
        EXPECT_EQ(c.y, child->GetY()) << c.node;
        child->RemoveFromParent();
    }
    RefPtr<Component> orphan = uitest::Sized(7, 8, 100, 100);
    RefPtr<BasicComponentSetter> setter(new BasicComponentSetter(Yaml("{position: center}")));
    setter->Apply(orphan);
    setter->ApplyGeometry();
    EXPECT_EQ(7, orphan->GetX()) << "nothing to centre in";
}

TEST_F(LoaderTest, TheTwoPhasesOfTheBasicSetter)
{
    RefPtr<BasicComponentSetter> setter(new BasicComponentSetter(
        Yaml("{name: box, color: [1, 2, 3], visible: false, extended_all: 4, is_by_center: true, position: [10, 20], "
             "size: [30, 40], scale: 2, rotation: 0.5}")));
    RefPtr<Component> c(new Component);
    // The setter does not know c yet, so this call has nothing to change and must simply return.
    setter->ApplyGeometry();
    EXPECT_EQ(0, c->GetWidth()) << "no component before the first phase";
    // Hands the component to the setter, which keeps it for the second phase, and applies the keys
    // that are not geometry: name, colour, visibility and extensions.
    setter->Apply(c);
    EXPECT_EQ(Vesk::String("box"), c->GetName());
    EXPECT_EQ((Color4{1, 2, 3, 255}), c->GetColor());
    EXPECT_FALSE(c->IsVisible());
    EXPECT_EQ(4, c->GetExtensionTop());
    EXPECT_FALSE(c->IsByCenter()) << "geometry waits for the second phase";
    EXPECT_EQ(0, c->GetWidth());
    setter->ApplyGeometry();
    EXPECT_TRUE(c->IsByCenter());
    EXPECT_EQ(10, c->GetX());
    EXPECT_EQ(40, c->GetHeight());
    EXPECT_EQ(2, c->GetScaleY());
    EXPECT_FLOAT_EQ(0.5f, c->GetRotation());
    EXPECT_EQ(c.Get(), setter->GetComponent());
}

// --- building ---------------------------------------------------------------------------------

TEST_F(LoaderTest, TheTreeIsBuiltUnderTheRootWithNamesAndSetters)
{
    // A node without a class_name, or with one the factory does not know, is left out together
    // with its children. Under the first panel, children is a single mapping instead of a list,
    // and it is built all the same. The name panel appears twice to show which one a lookup finds.
    Write("ui.yaml", R"(
- class_name: DUVArea
  name: panel
  bg_color: 102030
  size: [400, 300]
  children:
    class_name: DUVComponent
    name: single
    size: [10, 10]
- name: skipped
  children:
    - {class_name: DUVComponent, name: lost}
- class_name: NoSuchClass
  name: unknown
  children:
    - {class_name: DUVComponent, name: lost2}
- class_name: DUVLayoutHBox
  name: row
  size: [300, 50]
  children:
    - {class_name: DUVComponent, name: cell, size: [50, 50], lpadding_left: 3, hsize_policy: expanding}
- {class_name: DUVComponent, name: panel}
)");
    ComponentsLoader loader;
    loader.SetRoot(root);
    loader.Load("ui.yaml");
    const std::vector<std::string> names = [&] {
        std::vector<std::string> out;
        for (const auto& child : root->GetChildren()) out.push_back(child->GetName().CStr());
        return out;
    }();
    EXPECT_EQ((std::vector<std::string>{"panel", "row", "panel"}), names);
    EXPECT_EQ(root->GetChildren()[2].Get(), loader.GetComponent("panel")) << "the later one of a name";
    EXPECT_EQ(nullptr, loader.GetComponent("skipped"));
    EXPECT_EQ(nullptr, loader.GetComponent("lost"));
    EXPECT_EQ(nullptr, loader.GetComponent("unknown"));
    EXPECT_EQ(nullptr, loader.GetComponent("lost2"));
    ASSERT_NE(nullptr, loader.GetComponent("single"));
    EXPECT_EQ(root->GetChildren()[0].Get(), loader.GetComponent("single")->GetParent());
    // One setter for each component built: both panels, single, row and cell.
    EXPECT_EQ(5u, loader.GetPendingSetters().size());
    EXPECT_EQ(Duv::kBackgroundColor, static_cast<Duv::Area*>(root->GetChildren()[0].Get())->GetKind())
        << "content keys come in the first phase";
    EXPECT_EQ(0, root->GetChildren()[0]->GetWidth()) << "geometry waits";

    Component* cell = loader.GetComponent("cell");
    ASSERT_TRUE(cell->HasLayoutParams()) << "a child of a layout box reads its layout keys";
    EXPECT_EQ(3, cell->GetLayoutParams().paddingLeft);
    EXPECT_FALSE(loader.GetComponent("single")->HasLayoutParams());

    // Renamed so that the flag of ApplyGeometry shows: false keeps the name, true sets it back to
    // root.
    root->SetName("mine");
    loader.ApplyGeometry(false);
    EXPECT_EQ(Vesk::String("mine"), root->GetName());
    EXPECT_EQ(400, root->GetChildren()[0]->GetWidth());
    // The row is 300 wide and the cell has 3 of left padding: 300 - 3 = 297, beginning at 3.
    EXPECT_EQ(297, cell->GetWidth()) << "the row laid the expanding cell out";
    EXPECT_EQ(3, cell->GetX());
    loader.ApplyGeometry(true);
    EXPECT_EQ(Vesk::String("root"), root->GetName());
}

TEST_F(LoaderTest, WithoutARootEachTopLevelComponentBecomesTheRoot)
{
    Write("two.yaml", "[{class_name: DUVArea, name: a}, {class_name: DUVComponent, name: b}]");
    Write("one.yaml", "{class_name: DUVArea, name: single, children: [{class_name: DUVComponent, name: c}]}");
    Write("none.yaml", "[]");
    ComponentsLoader loader;
    loader.Load("two.yaml");
    // The top-level components take the place of the root in turn, so the last one is left there.
    EXPECT_EQ(Vesk::String("b"), loader.GetRoot()->GetName());
    // Cleared again, since a root that is set receives the loaded components as children.
    loader.SetRoot(nullptr);
    loader.Load("one.yaml");
    ASSERT_TRUE(loader.GetRoot());
    EXPECT_EQ(Vesk::String("single"), loader.GetRoot()->GetName());
    EXPECT_EQ(1u, loader.GetRoot()->GetChildCount());
    loader.ApplyGeometry(true);
    EXPECT_EQ(Vesk::String("root"), loader.GetRoot()->GetName());
    EXPECT_EQ(nullptr, loader.GetComponent("a")) << "each load starts a new registry";

    // An empty list and a missing file both load as nothing: no child is added, and the setters
    // pending from the earlier load are gone.
    loader.SetRoot(root);
    loader.Load("none.yaml");
    loader.Load("missing.yaml");
    EXPECT_EQ(0u, root->GetChildCount());
    EXPECT_TRUE(loader.GetPendingSetters().empty());
}

TEST_F(LoaderTest, GeometryRunsForwardThenBackwardSoCentringUsesTheNewSizes)
{
    Write("centre.yaml", R"(
class_name: DUVArea
size: [400, 300]
children:
  - {class_name: DUVComponent, name: c, position: center, size: [100, 60]}
)");
    ComponentsLoader loader;
    loader.SetRoot(root);
    loader.Load("centre.yaml");
    // The child ends at (400 - 100) / 2 = 150 and (300 - 60) / 2 = 120, which needs both the
    // area's size and its own. Centred while still without a size, it would land at 200, 150.
    loader.ApplyGeometry(true);
    Component* c = loader.GetComponent("c");
    EXPECT_EQ(150, c->GetX());
    EXPECT_EQ(120, c->GetY());
}

TEST_F(LoaderTest, TheStringTableReachesSettersAlsoAfterTheLoad)
{
    Write("s.yaml", "[{class_name: DUVComponent}, {class_name: DUVArea}]");
    ComponentsLoader loader;
    loader.SetRoot(root);
    loader.Load("s.yaml");
    // Only passed along and compared, never read through, so a made-up address will do.
    auto* table = reinterpret_cast<Vesk::StringManager*>(0x1234);
    loader.SetStringTable(table);
    for (const auto& setter : loader.GetPendingSetters()) EXPECT_EQ(table, setter->GetStringTable());
    // The caller owns the clone, which shares the root and the string table but starts without
    // pending setters. The scale was never set on the original, so 1 is just the default.
    std::unique_ptr<ComponentsLoader> copy(loader.Clone());
    EXPECT_EQ(table, copy->GetStringTable());
    EXPECT_EQ(root.Get(), copy->GetRoot().Get());
    EXPECT_TRUE(copy->GetPendingSetters().empty());
    EXPECT_EQ(1.0f, copy->GetUIScale());
}

// --- presets ----------------------------------------------------------------------------------

TEST_F(LoaderTest, APresetSuppliesTheKeysANodeLacks)
{
    // The preset carries position, size and two children; a node that names it takes the keys it
    // does not give itself.
    Write("preset.yaml", R"(
class_name: DUVArea
position: [5, 6]
size: [100, 50]
children:
  - {class_name: DUVComponent, name: inner, size: [10, 10]}
  - {class_name: DUVComponent, name: other, size: [1, 1]}
)");
    // The updates find their target by preset_name among the preset's children or the node itself,
    // and one naming nobody is passed over. The third node's own children replace the preset's
    // list instead of being merged with it. The last node names a preset that does not exist and
    // is built from its own keys.
    Write("ui.yaml", R"(
- preset: preset.yaml
  name: first
  size: [200, 60]
  preset_update:
    - {preset_name: inner, size: [20, 20]}
    - {preset_name: first, position: [7, 8]}
    - {preset_name: nobody, size: [1, 1]}
- preset: preset.yaml
  name: second
- preset: preset.yaml
  name: withOwn
  children:
    - {class_name: DUVComponent, name: own}
- preset: no-such-preset.yaml
  class_name: DUVComponent
  name: third
  size: [3, 3]
  preset_update:
    - {preset_name: third, size: [4, 4]}
)");
    ComponentsLoader loader;
    loader.SetRoot(root);
    loader.Load("ui.yaml");
    loader.ApplyGeometry(false);
    ASSERT_EQ(4u, root->GetChildCount());
    Component* first = root->GetChildren()[0];
    EXPECT_EQ(200, first->GetWidth()) << "the node's own size wins";
    EXPECT_EQ(7, first->GetX()) << "an update that names the node itself changes it";
    EXPECT_EQ(2u, first->GetChildCount()) << "the preset's children";
    // Searched from the first node, because the loader finds only one component per name and the
    // second copy, built later, is the one it returns for inner.
    EXPECT_EQ(20, first->FindChild("inner")->GetWidth());
    Component* second = root->GetChildren()[1];
    EXPECT_EQ(5, second->GetX()) << "the preset's position";
    EXPECT_EQ(100, second->GetWidth());
    EXPECT_EQ(second, loader.GetComponent("inner")->GetParent());
    EXPECT_EQ(10, loader.GetComponent("inner")->GetWidth()) << "the second copy of the preset is untouched";
    Component* withOwn = root->GetChildren()[2];
    ASSERT_EQ(1u, withOwn->GetChildCount()) << "own children keep theirs";
    EXPECT_EQ(Vesk::String("own"), withOwn->GetChildren()[0]->GetName());
    EXPECT_EQ(4, root->GetChildren()[3]->GetWidth()) << "updates apply without a preset file";
}

TEST_F(LoaderTest, RenamingAComponentRewritesTheReferencesToIt)
{
    RefPtr<Vesk::Config> node = Yaml(R"(
name: panel
size: {w: btn.w, h: "btnx.h"}
children:
  - name: btn
    position: {x: "btn.x + 2", y: "btn"}
  - name: label
    position: [btn.x, "btnx"]
    size: ["btn.w", btnx.w]
    children:
      - {name: deep, size: {w: "btn.w", h: 4}}
)");
    // The new name comes first, then the old. A reference in a size or in a mapping is replaced
    // only where the point follows the name, so btnx.h and the plain btn stay. A position given as
    // a list has each occurrence replaced, which turns btnx into okx. The walk goes down through
    // nested children to deep.
    Duv::RenameReferences(*node, "ok", "btn");
    EXPECT_EQ(Vesk::String("ok.w"), node->Get("size")->Get("w")->AsString());
    EXPECT_EQ(Vesk::String("btnx.h"), node->Get("size")->Get("h")->AsString()) << "the start of a longer name stays";
    const Vesk::Config* btn = node->Get("children")->ItemAt(0);
    EXPECT_EQ(Vesk::String("ok.x + 2"), btn->Get("position")->Get("x")->AsString());
    EXPECT_EQ(Vesk::String("btn"), btn->Get("position")->Get("y")->AsString()) << "mapping forms need the point";
    const Vesk::Config* label = node->Get("children")->ItemAt(1);
    EXPECT_EQ(Vesk::String("ok.x"), label->Get("position")->ItemAt(0)->AsString());
    EXPECT_EQ(Vesk::String("okx"), label->Get("position")->ItemAt(1)->AsString()) << "list positions replace all";
    EXPECT_EQ(Vesk::String("ok.w"), label->Get("size")->ItemAt(0)->AsString());
    EXPECT_EQ(Vesk::String("btnx.w"), label->Get("size")->ItemAt(1)->AsString());
    EXPECT_EQ(Vesk::String("ok.w"), node->Get("children")->ItemAt(1)->Get("children")->ItemAt(0)->Get("size")->Get("w")->AsString());
    EXPECT_EQ(4, node->Get("children")->ItemAt(1)->Get("children")->ItemAt(0)->Get("size")->Get("h")->AsInt())
        << "plain numbers stay";
}

TEST_F(LoaderTest, APresetUpdateThatRenamesRewritesTheParentsReferences)
{
    Write("p.yaml", R"(
class_name: DUVComponent
size: [A.w, 10]
children:
  - {class_name: DUVComponent, name: A}
  - {class_name: DUVComponent, name: Z, position: {x: "A.x", y: "AB.y"}}
)");
    // Giving A a new name must also change what pointed at it: A.w in the top node and A.x in the
    // sibling Z, while AB.y only begins with the same letter.
    Write("ui.yaml", "{preset: p.yaml, name: top, preset_update: [{preset_name: A, name: B}]}");
    ComponentsLoader loader;
    loader.SetRoot(root);
    loader.Load("ui.yaml");
    EXPECT_EQ(nullptr, loader.GetComponent("A"));
    ASSERT_NE(nullptr, loader.GetComponent("B"));
    RefPtr<Vesk::Config> read = Vesk::Config::Load("p.yaml", 1);
    EXPECT_EQ(Vesk::String("A.w"), read->Get("size")->ItemAt(0)->AsString()) << "the file itself is untouched";
    // The renamed texts live in the setters' nodes.
    const Vesk::Config* z = loader.GetPendingSetters()[2]->GetNode();
    EXPECT_EQ(Vesk::String("B.x"), z->Get("position")->Get("x")->AsString());
    EXPECT_EQ(Vesk::String("AB.y"), z->Get("position")->Get("y")->AsString());
    // The pending setters follow the order of building, a parent before its children: top at 0, B
    // at 1, Z at 2.
    EXPECT_EQ(Vesk::String("B.w"), loader.GetPendingSetters()[0]->GetNode()->Get("size")->ItemAt(0)->AsString());
}

// Each class name of the framework makes its own class, and the updater
// factory gives each the setter of its class (a base setter would drop the
// class's own keys without a word).
TEST_F(LoaderTest, EachFrameworkClassNameMakesItsClassAndItsSetter)
{
    struct Case {
        const char* name;
        const std::type_info& component;
        const std::type_info& setter;
    } cases[] = {
        {"DUVComponent", typeid(Duv::Component), typeid(Duv::BasicComponentSetter)},
        {"DUVLayoutHBox", typeid(Duv::LayoutHBox), typeid(Duv::LayoutBoxSetter)},
        {"DUVLayoutVBox", typeid(Duv::LayoutVBox), typeid(Duv::LayoutBoxSetter)},
        {"DUVArea", typeid(Duv::Area), typeid(Duv::AreaSetter)},
        {"DUVUITextArea", typeid(Duv::UITextArea), typeid(Duv::UITextAreaSetter)},
        {"DUVUICheckBox", typeid(Duv::UICheckBox), typeid(Duv::UICheckBoxSetter)},
        {"DUVUIInputBox", typeid(Duv::UIInputBox), typeid(Duv::UIInputBoxSetter)},
        {"DUVUITextButton", typeid(Duv::UITextButton), typeid(Duv::UITextButtonSetter)},
        {"DUVWebViewArea", typeid(Duv::WebViewArea), typeid(Duv::WebViewAreaSetter)},
        {"DUVUIScrollArea", typeid(Duv::UIScrollArea), typeid(Duv::UIScrollAreaSetter)},
        {"DUVUIDropdown", typeid(Duv::UIDropdown), typeid(Duv::UIDropdownSetter)},
    };
    Duv::ComponentFactory components;
    RefPtr<Duv::ComponentUpdaterFactory> setters(new Duv::ComponentUpdaterFactory);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Component> made = components.Create(c.name);
        ASSERT_TRUE(made);
        // Applied to the object, typeid gives its actual class, so a base or derived class in its
        // place fails; the names are compared as strings so that a mismatch prints both.
        EXPECT_EQ(std::string(c.component.name()), typeid(*made).name());
        // This factory picks by the class_name inside a node, where the other takes the bare name.
        RefPtr<BasicComponentSetter> setter = setters->Create(Yaml((std::string("{class_name: ") + c.name + "}").c_str()));
        ASSERT_TRUE(setter);
        EXPECT_EQ(std::string(c.setter.name()), typeid(*setter).name());
    }
    // An unknown name gives null instead of falling back to a plain component.
    EXPECT_FALSE(components.Create("ZOVLabel")) << "the game's names are the game's factory's";
}

}  // namespace
