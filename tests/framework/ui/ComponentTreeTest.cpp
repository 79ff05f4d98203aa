// The component tree: attaching and detaching, transforms and hit tests
// through rotations, colour and alpha inheritance, layers and the draw
// passes, removal later and the per-frame tick.
#include <cmath>
#include <functional>

#include "engine/app/options/Options.h"
#include "engine/session/GameSession.h"
#include "engine/session/Player.h"
#include "framework/ui/core/Component.h"
#include "tests/framework/ui/UITestSupport.h"

namespace {

using Duv::Color4;
using Duv::Component;
using uitest::Box;
using uitest::Sized;
using Vesk::RefPtr;

// Builds small component trees and checks them at three levels: logical values, which can be read
// as soon as they are set; displayed values, which catch up when a frame runs; and the quads that
// the draw passes emit. Most trees hang under the fixture's root, which keeps their components
// alive, so a test that goes on using a component after taking it out holds its own RefPtr. The
// hook tests write to one shared log, which lets them compare the order of calls across several
// components as a single sequence.
constexpr float kPi = 3.14159265358979f;

class ComponentTreeTest : public uitest::UITest {
protected:
    void TearDown() override
    {
        root.Reset();  // its components log into the fixture's log
        uitest::UITest::TearDown();
    }
    // Members of this class are destroyed before those of its base, so without the early reset of
    // root in TearDown, components would write to a dead log.
    std::vector<std::string> log;
};

// --- transforms and hits ----------------------------------------------------------------------

struct HitCase {
    // Names the case in the failure trace.
    const char* what;
    // When set, the position (200, 100) is the centre of the component instead of its top-left
    // corner, and rotation and scale pivot there.
    bool byCenter;
    // Angles are in radians, angle about z and angleX about x; the scale applies to both axes.
    float angle, angleX, scale;
    // World bounds of the displayed rectangle.
    float x0, y0, x1, y1;
    // World points that must find the component and points that must not. The first case pins the
    // edges: (200, 100) hits but x = 300 and y = 150 miss, so left and top belong to the rectangle
    // while right and bottom do not.
    std::vector<std::pair<float, float>> hits, misses;
};

TEST_F(ComponentTreeTest, MatricesAndHitsThroughRotationsAndScales)
{
    // A 100 x 50 component at (200, 100) under the root.
    const HitCase cases[] = {
        {"top-left", false, 0, 0, 1, 200, 100, 300, 150, {{200, 100}, {299, 149}}, {{199, 120}, {300, 120}, {250, 150}}},
        {"by centre", true, 0, 0, 1, 150, 75, 250, 125, {{150, 75}, {249, 124}}, {{149, 100}, {250, 100}, {200, 126}}},
        // z by 90 degrees: (x, y) -> (y, -x), so the rectangle stands up above its origin.
        {"turned", false, kPi / 2, 0, 1, 200, 0, 250, 100, {{225, 50}, {201, 99}}, {{225, 120}, {190, 50}, {260, 50}}},
        {"turned about its centre", true, kPi / 2, 0, 1, 175, 50, 225, 150, {{200, 60}, {220, 140}}, {{240, 100}, {200, 45}}},
        {"scaled about its centre", true, 0, 0, 2, 100, 50, 300, 150, {{110, 60}, {290, 140}}, {{95, 100}, {200, 155}}},
        // Turned about x by 60 degrees: seen from the front its height halves.
        {"tipped about x", true, 0, kPi / 3, 1, 150, 87.5f, 250, 112.5f, {{200, 90}, {200, 110}}, {{200, 85}, {200, 115}}},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The reference keeps the box alive when the end of the pass takes it out of the tree.
        RefPtr<Component> box = Sized(200, 100, 100, 50, "box");
        box->SetByCenter(c.byCenter);
        box->SetRotation(c.angle);
        box->SetAngleX(c.angleX);
        box->SetScale(c.scale, c.scale);
        root->AddChild(box);
        Frame();
        const auto dump = uitest::DumpTree(*box);
        // Compares the first line of the dump, which is the box itself. For the tipped case the
        // height is 50 x cos 60 = 25, centred on y = 100, which gives 87.5 to 112.5.
        const std::string expected = "Component box [" + uitest::Num(c.x0) + "," + uitest::Num(c.y0) + " " +
                                     uitest::Num(c.x1) + "," + uitest::Num(c.y1) + "] L0 rgba(255,255,255,255)";
        EXPECT_EQ(expected, dump[0]);
        for (auto [x, y] : c.hits) EXPECT_EQ(box.Get(), box->HitTest(x, y)) << x << "," << y;
        for (auto [x, y] : c.misses) EXPECT_EQ(nullptr, box->HitTest(x, y)) << x << "," << y;
        box->RemoveFromParent();
    }
}

TEST_F(ComponentTreeTest, ChildrenLiveInTheParentsUnscaledTopLeftSpace)
{
    Component* parent = Add(Sized(100, 100, 400, 300, "parent"));
    parent->SetScale(2, 2);
    Component* child = Add(Sized(10, 20, 30, 40, "child"), parent);
    Frame();
    // A child's offset is multiplied by the parent's scale: 100 + 2 x 10 = 120 and 100 + 2 x 20 =
    // 140.
    const Duv::Vec2f origin = child->LocalToWorld(0, 0);
    EXPECT_FLOAT_EQ(120, origin.x);
    EXPECT_FLOAT_EQ(140, origin.y);
    // The way back divides by the same scale: (180 - 120) / 2 = 30 and (220 - 140) / 2 = 40.
    const Duv::Vec3f local = child->WorldToLocal(180, 220, 0);
    EXPECT_FLOAT_EQ(30, local.x);
    EXPECT_FLOAT_EQ(40, local.y);
    EXPECT_FLOAT_EQ(2, child->GetWorldScaleX());
    const Duv::Vec2f seen = root->GetLocalPositionOf(child);
    EXPECT_FLOAT_EQ(120, seen.x);
    EXPECT_FLOAT_EQ(140, seen.y);

    // Moving the grandparent reaches the grandchild's matrices at once.
    Component* grandchild = Add(Sized(5, 5, 10, 10), child);
    // 120 + 2 x 5 = 130. After the parent's x drops from 100 to 0 the result is 30, with no frame
    // in between, so cached matrices must be invalidated all the way down.
    EXPECT_FLOAT_EQ(130, grandchild->LocalToWorld(0, 0).x);
    parent->SetPosition(0, 100);
    EXPECT_FLOAT_EQ(30, grandchild->LocalToWorld(0, 0).x);
}

TEST_F(ComponentTreeTest, ExtensionMarginsWidenOnlyTheHitRectangle)
{
    Component* box = Add(Sized(100, 100, 50, 50));
    Frame();
    EXPECT_EQ(nullptr, box->HitTest(97, 120));
    // The left edge for hits moves from 100 to 95, which takes in x = 97; the top edge stays at
    // 100, so y = 97 still misses.
    box->SetExtensionMargins(5, 0, 0, 0);
    EXPECT_EQ(box, box->HitTest(97, 120));
    EXPECT_EQ(nullptr, box->HitTest(120, 97)) << "only the left side grew";

    // Without extent and margins nothing is hit; hidden components never are.
    Component* empty = Add(Sized(300, 300, 0, 0));
    EXPECT_EQ(nullptr, empty->HitTest(300, 300));
    box->SetVisible(false);
    EXPECT_EQ(nullptr, box->HitTest(120, 120));
    // Without a camera above it nothing can be hit.
    RefPtr<Component> loose = Sized(0, 0, 100, 100);
    EXPECT_EQ(nullptr, loose->HitTest(10, 10));
}

TEST_F(ComponentTreeTest, CentringAndFittingUseTheLogicalValues)
{
    Component* parent = Add(Sized(0, 0, 400, 300));
    Component* child = Add(Sized(0, 0, 100, 100), parent);
    // The position is the top-left corner here, so centring gives (400 - 100) / 2 = 150 and (300 -
    // 100) / 2 = 100.
    child->CenterHorizontally();
    child->CenterVertically();
    EXPECT_FLOAT_EQ(150, child->GetX());
    EXPECT_FLOAT_EQ(100, child->GetY());
    // Now the position is the centre itself, so the same calls give half the parent's size, 200
    // and 150.
    child->SetByCenter(true);
    child->CenterHorizontally();
    child->CenterVertically();
    EXPECT_FLOAT_EQ(200, child->GetX());
    EXPECT_FLOAT_EQ(150, child->GetY());
    EXPECT_FLOAT_EQ(200, child->GetCenter().x);

    // Fitting takes the smaller of 50 / 100 and 200 / 100 for both axes and so keeps the
    // proportions.
    child->ScaleToFit(50, 200);
    EXPECT_FLOAT_EQ(0.5f, child->GetScaleX());
    EXPECT_FLOAT_EQ(0.5f, child->GetScaleY());
    // Sizing scales each axis by itself. The expected values lie 0.00001 above the plain ratios
    // 0.5 and 2, and the tolerance is tight enough to notice that surplus.
    child->ScaleToSize(50, 200);
    EXPECT_NEAR(0.50001f, child->GetScaleX(), 1e-6);
    EXPECT_NEAR(2.00001f, child->GetScaleY(), 1e-6);

    RefPtr<Component> orphan = Sized(7, 8, 10, 10);
    orphan->CenterHorizontally();
    EXPECT_FLOAT_EQ(7, orphan->GetX()) << "nothing to centre in";
}

TEST_F(ComponentTreeTest, SetPositionCanKeepTheChildrenWhereTheyAreOnScreen)
{
    Component* parent = Add(Sized(100, 100, 400, 300));
    Component* child = Add(Sized(10, 10, 10, 10), parent);
    // The parent moves by (50, 20) and the child's position is shifted back by as much: 10 - 50 =
    // -40 and 10 - 20 = -10. On screen the child stays at 150 - 40 = 110.
    parent->SetPosition(150, 120, true);
    EXPECT_FLOAT_EQ(-40, child->GetX());
    EXPECT_FLOAT_EQ(-10, child->GetY());
    EXPECT_FLOAT_EQ(110, child->LocalToWorld(0, 0).x);
    parent->MoveChildrenBy(5, 5);
    EXPECT_FLOAT_EQ(-35, child->GetX());
}

TEST_F(ComponentTreeTest, ReparentKeepingItOnScreenFollowsTheNewParentsScale)
{
    Component* from = Add(Sized(100, 100, 400, 300, "from"));
    Component* to = Add(Sized(500, 200, 400, 300, "to"));
    to->SetScale(2, 2);
    Component* item = Add(Sized(40, 30, 20, 20, "item"), from);
    Frame();
    const Duv::Vec2f before = item->LocalToWorld(0, 0);
    // The item sits at (140, 130) in the world. Under a parent at (500, 200) with scale 2 it needs
    // scale 0.5 and the local position (-180, -35) to look unchanged.
    item->Reparent(to, true);
    EXPECT_EQ(to, item->GetParent());
    EXPECT_FLOAT_EQ(0.5f, item->GetScaleX());
    const Duv::Vec2f after = item->LocalToWorld(0, 0);
    EXPECT_NEAR(before.x, after.x, 1e-3);
    EXPECT_NEAR(before.y, after.y, 1e-3);
    EXPECT_NEAR(20, item->LocalToWorld(20, 0).x - after.x, 1e-3) << "same size on screen";

    // Out of every parent: the position becomes the world position.
    RefPtr<Component> keep(item);
    item->Reparent(nullptr, true);
    EXPECT_EQ(nullptr, item->GetParent());
    EXPECT_NEAR(before.x, item->GetX(), 1e-3);
    EXPECT_NEAR(before.y, item->GetY(), 1e-3);
}

TEST_F(ComponentTreeTest, HalfExtentsFollowTheHandOption)
{
    Component* box = Add(Sized(0, 0, 100, 40));
    box->SetScale(2, 1);
    // Half of the scaled size: 100 x 2 / 2 = 100 across and 40 / 2 = 20 down.
    EXPECT_FLOAT_EQ(100, box->GetHalfExtents().x);
    EXPECT_FLOAT_EQ(20, box->GetHalfExtents().y);
    game->LoadOptions("no-such-options");
    // The option is looked up when the extents are asked for: the box itself is untouched, yet its
    // x half extent changes sign.
    game->GetOptions()->SetString("hand", "left");
    EXPECT_FLOAT_EQ(-100, box->GetHalfExtents().x);
}

// --- tree ------------------------------------------------------------------------------------

std::string Order(Component& parent)
{
    std::string out;
    for (const auto& child : parent.GetChildren()) out += child->GetName().CStr();
    return out;
}

TEST_F(ComponentTreeTest, AttachingKeepsOrMovesPlacesAsEachOperationSays)
{
    Component* a = Add(Sized(0, 0, 1, 1, "a"));
    Component* b = Add(Sized(0, 0, 1, 1, "b"));
    Component* c = Add(Sized(0, 0, 1, 1, "c"));
    EXPECT_EQ("rootabc", std::string("root") + Order(*root));
    root->AddChild(a);
    EXPECT_EQ("abc", Order(*root)) << "a current child keeps its place";
    // Unlike AddChild, this moves a component that is already a child, here to the start of the
    // list.
    root->AddChildAtBack(c);
    EXPECT_EQ("cab", Order(*root));
    // The first argument is the one that moves: c leaves the start of \"cab\" and lands behind b.
    root->InsertChildAfter(c, b);
    EXPECT_EQ("abc", Order(*root));
    root->InsertChildBefore(a, c);
    EXPECT_EQ("bac", Order(*root));
    RefPtr<Component> stranger = Sized(0, 0, 1, 1, "s");
    // The stranger is named as its own sibling, which is not in the list yet, so there is no place
    // to insert before.
    root->InsertChildBefore(stranger, stranger);
    EXPECT_EQ("bacs", Order(*root)) << "a sibling that is no child puts it at the end";

    EXPECT_TRUE(root->HasChild(a));
    EXPECT_EQ(b, root->FindChild("b"));
    EXPECT_EQ(nullptr, root->FindChild("zzz"));
    Component* deep = Add(Sized(0, 0, 1, 1, "deep"), a);
    // The flag decides how far up the search goes: with true any ancestor counts, with false only
    // the direct parent. The component deep is two levels below root and one below a.
    EXPECT_TRUE(deep->IsDescendantOf(root, true));
    EXPECT_FALSE(deep->IsDescendantOf(root, false));
    EXPECT_TRUE(deep->IsDescendantOf(a, false));

    // Detaching does nothing unless the given component really is the parent, so a stale caller
    // cannot pull b out of root.
    b->DetachFrom(a);
    EXPECT_EQ(root.Get(), b->GetParent()) << "a is not b's parent";
    b->DetachFrom(root);
    EXPECT_EQ("acs", Order(*root));
}

// Records the hooks of one component.
class HookLog : public Component {
public:
    explicit HookLog(std::vector<std::string>& log, const char* name) : m_log(log) { SetName(name); }
    void OnChildAdded(Component* child) override { m_log.push_back(Name() + " added " + child->GetName().CStr()); }
    void OnChildRemoved(Component* child) override { m_log.push_back(Name() + " lost " + child->GetName().CStr()); }
    void OnParentChanged() override { m_log.push_back(Name() + " parent " + (GetParent() ? "set" : "none")); }
    bool Update(float) override
    {
        m_log.push_back(Name() + " tick");
        // Runs after the tick is logged, so the entry is there even if the callback changes the
        // tree.
        if (onUpdate) onUpdate(*this);
        return true;
    }
    std::string Name() const { return GetName().CStr(); }
    std::function<void(HookLog&)> onUpdate;

private:
    // Only a reference, so the log must outlive the component.
    std::vector<std::string>& m_log;
};

TEST_F(ComponentTreeTest, HooksOfAddingRemovingAndDestroying)
{
    RefPtr<HookLog> parent(new HookLog(log, "p"));
    RefPtr<HookLog> child(new HookLog(log, "c"));
    parent->AddChild(child);
    parent->RemoveChild(child);
    parent->AddChildAtBack(child);
    // The child hears of its new parent before the parent hears of its child, both on adding and
    // on removing. AddChildAtBack tells only the child, so there is no second \"p added c\".
    EXPECT_EQ((std::vector<std::string>{"c parent set", "p added c", "c parent none", "p lost c", "c parent set"}), log);

    log.clear();
    RefPtr<HookLog> second(new HookLog(log, "d"));
    parent->AddChild(second);
    log.clear();
    // Each child learns that its parent is gone, in list order, but OnChildRemoved is not called
    // on the parent as it is for RemoveChild.
    parent->RemoveAllChildren();
    EXPECT_EQ((std::vector<std::string>{"c parent none", "d parent none"}), log);
    EXPECT_EQ(0u, parent->GetChildCount());
    parent->AddChild(child);

    log.clear();
    // This was the only reference to the parent, so it is destroyed here. The child lives on
    // through its own reference and must not keep a pointer to the dead parent.
    parent.Reset();
    EXPECT_EQ((std::vector<std::string>{"c parent none"}), log) << "a destroyed parent lets its children go";
    EXPECT_EQ(nullptr, child->GetParent());
}

TEST_F(ComponentTreeTest, AChildMarkedForRemovalInItsTickIsTickedThenGone)
{
    HookLog* parent = Add(new HookLog(log, "p"));
    HookLog* first = Add(new HookLog(log, "a"), parent);
    Add(new HookLog(log, "b"), parent);
    // The component is queried after it has left the tree, so the test needs its own reference.
    RefPtr<HookLog> keep(first);
    // Only marks the component; its removal waits until the parent has finished ticking its
    // children.
    first->onUpdate = [](HookLog& self) { self.RemoveFromParentLater(); };
    log.clear();
    Frame();
    // The sibling b is not skipped, and the removal comes after all ticks. Here the parent is told
    // before the child, the reverse of the order in RemoveChild.
    EXPECT_EQ((std::vector<std::string>{"p tick", "a tick", "b tick", "p lost a", "a parent none"}), log);
    EXPECT_EQ(1u, parent->GetChildCount());
    // The mark is cleared on removal, so it cannot take effect again if the component is added
    // elsewhere.
    EXPECT_FALSE(first->IsRemoveLater());
}

TEST_F(ComponentTreeTest, ThePlayerAndTheCameraComeFromTheNearestAncestor)
{
    Component* outer = Add(Sized(0, 0, 1, 1));
    Component* inner = Add(Sized(0, 0, 1, 1), outer);
    EXPECT_EQ(nullptr, inner->GetPlayer());
    {
        RefPtr<Vesk::Player> player(new Vesk::Player(nullptr));
        // The component does not keep the player alive: once the local reference leaves its scope,
        // the lookup yields null instead of a dangling pointer.
        outer->SetPlayer(player);
        EXPECT_EQ(player.Get(), inner->GetPlayer());
    }
    EXPECT_EQ(nullptr, inner->GetPlayer()) << "the player is gone";
    EXPECT_EQ(root->GetCamera(), inner->GetCamera());
}

// --- colour ----------------------------------------------------------------------------------

TEST_F(ComponentTreeTest, ColourAndAlphaAreInheritedAndFadedOnScreen)
{
    struct Case {
        Color4 parent, own;
        bool fade;
        // The logical colour is own x parent / 255 for each channel, alpha included: 128 x 128 /
        // 255 gives 64. The shown colour with fade takes 80 percent of red, green and blue, so 128
        // becomes 102, and leaves alpha alone.
        Color4 logical, shown;
    };
    const Case cases[] = {
        {{128, 128, 128, 128}, {255, 128, 0, 255}, false, {128, 64, 0, 128}, {128, 64, 0, 128}},
        {{128, 128, 128, 128}, {255, 128, 0, 255}, true, {128, 64, 0, 128}, {102, 51, 0, 128}},
        {{255, 255, 255, 255}, {10, 20, 30, 40}, true, {10, 20, 30, 40}, {8, 16, 24, 40}},
        {{255, 255, 255, 0}, {255, 255, 255, 255}, false, {255, 255, 255, 0}, {255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        Component* parent = Add(Sized(0, 0, 10, 10));
        Component* child = Add(Sized(0, 0, 10, 10), parent);
        parent->SetColor(c.parent);
        child->SetColor(c.own);
        // The switch works the other way round from the case's flag: the colour is darkened while
        // this effect is set to false.
        child->SetEffect(Duv::kEffectFade, !c.fade);
        EXPECT_EQ(c.logical, child->GetEffectiveColor(false));
        Frame();
        EXPECT_EQ(c.shown, child->GetEffectiveColor(true));
        parent->RemoveFromParent();
    }
}

TEST_F(ComponentTreeTest, AColourChangeReachesTheScreenOnTheNextFrame)
{
    Component* parent = Add(Sized(0, 0, 10, 10));
    Component* child = Add(Sized(0, 0, 10, 10), parent);
    Frame();
    parent->SetColor(0, 0, 0, 255);
    // The displayed colour still has its old value, since only a frame carries the change to the
    // screen.
    EXPECT_EQ((Color4{255, 255, 255, 255}), child->GetEffectiveColor(true));
    Frame();
    EXPECT_EQ((Color4{0, 0, 0, 255}), child->GetEffectiveColor(true));
    // Removing the fade of the parent gives the child back its full colour.
    parent->SetColor(200, 200, 200, 255);
    // Setting the effect to false darkens the parent, and the child inherits that: 200 x 0.8 =
    // 160.
    parent->SetEffect(Duv::kEffectFade, false);
    Frame();
    EXPECT_EQ((Color4{160, 160, 160, 255}), child->GetEffectiveColor(true));
    // The effect can also be named by a string, and this switch shows at once, without a frame.
    parent->SetEffect("fade", true);
    EXPECT_EQ((Color4{200, 200, 200, 255}), child->GetEffectiveColor(true));
}

// --- layers ------------------------------------------------------------------------------------

TEST_F(ComponentTreeTest, LayersAreClampedAndInherited)
{
    // Layers above 7 become 7 and negative ones become -1, except -999, which is stored as it is
    // because it stands for a layer that is not set.
    const std::pair<int32_t, int32_t> clamps[] = {{12, 7}, {8, 7}, {7, 7}, {3, 3}, {-1, -1}, {-5, -1}, {-999, -999}};
    Component* box = Add(Sized(0, 0, 10, 10));
    for (auto [given, stored] : clamps) {
        box->SetDrawLayer(given);
        EXPECT_EQ(stored, box->GetOwnDrawLayer()) << given;
        box->SetAnimLayer(given);
        EXPECT_EQ(stored, box->GetOwnAnimLayer()) << given;
    }

    Component* parent = Add(Sized(0, 0, 10, 10));
    Component* child = Add(Sized(0, 0, 10, 10), parent);
    // With nothing set on any ancestor, drawing falls back to layer 0 and animation to layer 1. A
    // layer passed in place of -999 is used when the component has none of its own.
    EXPECT_EQ(0, child->GetDrawLayer(-999));
    EXPECT_EQ(1, child->GetAnimLayer(-999));
    EXPECT_EQ(4, child->GetDrawLayer(4));
    parent->SetDrawLayer(3);
    parent->SetAnimLayer(5);
    EXPECT_EQ(3, child->GetDrawLayer(-999));
    EXPECT_EQ(5, child->GetAnimLayer(-999));
    // The component is not animating, so its current layer is the draw layer.
    EXPECT_EQ(3, child->GetCurrentLayer(-999));
    // Writes the layer into the child itself, both for drawing and for animation, so it no longer
    // depends on inheritance.
    parent->SetLayersRecursive(6);
    EXPECT_EQ(6, child->GetOwnDrawLayer());
    EXPECT_EQ(6, child->GetOwnAnimLayer());
}

// A child that changes its parent's list while it draws (leaves it, or puts
// a sibling before itself) neither makes the next sibling miss the frame
// nor draws anyone twice.
TEST_F(ComponentTreeTest, SiblingsDrawOnceWhenAChildChangesTheListWhileItDraws)
{
    class Changing : public Duv::Area {
    public:
        std::function<void(Changing&)> onDraw;
        Changing() : Duv::Area(200, 0, 0, 255) {}
        void DrawSelf(Vesk::Renderer& context) override
        {
            Duv::Area::DrawSelf(context);
            // The change is made after the component has drawn itself, and only once, so later
            // draws leave the list alone.
            if (onDraw) onDraw(*this), onDraw = nullptr;
        }
    };
    struct Case {
        const char* what;
        std::function<void(Changing&)> change;
        std::vector<float> drawn;  // left edges, in drawing order
    };
    // The expected edges are the same in all cases. A sibling inserted at 300 during the pass does
    // not appear in it, and one that leaves after it was drawn has already left its quad.
    const Case cases[] = {
        {"it leaves", [](Changing& c) { c.RemoveFromParent(); }, {0, 100, 200}},
        {"a sibling goes in before it",
         [](Changing& c) { c.GetParent()->InsertChildBefore(Box(300, 0, 10, 10, {0, 0, 200, 255}), &c); },
         {0, 100, 200}},
        {"the sibling before it leaves", [](Changing& c) { c.GetParent()->GetChildren()[0]->RemoveFromParent(); },
         {0, 100, 200}},
    };
    for (const Case& c : cases) {
        // The parent needs some extent, or its children would not be drawn. Half a unit is enough
        // for that and still narrow enough to be filtered out below.
        Component* parent = Add(Box(0, 0, 0.5f, 0.5f, {0, 0, 0, 0}, "parent"));
        Add(Box(0, 0, 10, 10, {0, 200, 0, 255}), parent);
        auto* changing = Sized<Changing>(100, 0, 10, 10, "changing", new Changing);
        changing->onDraw = c.change;
        Add(changing, parent);
        Add(Box(200, 0, 10, 10, {0, 200, 0, 255}), parent);
        Frame();
        std::vector<float> drawn;
        for (const uitest::DrawnQuad& q : DrawQuads())
            if (q.X1() - q.X0() > 1) drawn.push_back(q.X0());
        EXPECT_EQ(c.drawn, drawn) << c.what;
        parent->RemoveFromParent();
    }
}

TEST_F(ComponentTreeTest, ChildrenOfAnAnimatingComponentMoveToItsAnimLayer)
{
    Component* parent = Add(Box(0, 0, 100, 100, {255, 0, 0, 255}, "parent"));
    Add(Box(10, 10, 20, 20, {0, 255, 0, 255}, "child"), parent);
    parent->SetDrawLayer(3);
    parent->SetAnimLayer(5);
    Frame();
    // The child has no layer of its own, so both quads must appear in pass 3 and in no other.
    for (int32_t layer = -1; layer <= 7; ++layer)
        EXPECT_EQ(layer == 3 ? 2u : 0u, DrawPass(layer).size()) << "pass " << layer;

    parent->SetPosition(500, 0);
    parent->AnimateChanges(1.0f, 0, false);
    // 100 ms of a one-second move over 500 puts the parent at 50, and the child, 10 further in, at
    // 60.
    Frame(100);
    ASSERT_TRUE(parent->IsAnimating());
    EXPECT_TRUE(DrawPass(3).empty());
    const auto moved = DrawPass(5);
    ASSERT_EQ(2u, moved.size());
    EXPECT_FLOAT_EQ(50, moved[0].X0()) << "a tenth of the way";
    EXPECT_FLOAT_EQ(60, moved[1].X0());

    // Another 1200 ms takes the animation past its end, after which parent and child return to the
    // draw layer.
    Frames(12, 100);
    EXPECT_FALSE(parent->IsAnimating());
    EXPECT_EQ(2u, DrawPass(3).size());
}

TEST_F(ComponentTreeTest, WithinALayerDepthFirstInChildOrderAndNothingWithoutExtent)
{
    Component* a = Add(Box(0, 0, 100, 100, {255, 0, 0, 255}, "a"));
    Add(Box(0, 0, 10, 10, {0, 255, 0, 255}, "a1"), a);
    Add(Box(0, 0, 10, 10, {0, 0, 255, 255}, "b"));
    Component* flat = Add(Box(0, 0, 0, 100, {9, 9, 9, 255}, "flat"));
    Add(Box(0, 0, 10, 10, {1, 1, 1, 255}, "flat child"), flat);
    Frame();
    const auto quads = DrawQuads();
    // The order is a, its child a1, then b: a subtree is finished before the next sibling starts.
    ASSERT_EQ(3u, quads.size()) << "the zero-width component draws neither itself nor its children";
    // Backgrounds tint by a x b / 255 (255 keeps a colour as it is, opaque), then are premultiplied.
    EXPECT_EQ(Vesk::MakeColor(255, 0, 0, 255), quads[0].color);
    EXPECT_EQ(Vesk::MakeColor(0, 255, 0, 255), quads[1].color);
    EXPECT_EQ(Vesk::MakeColor(0, 0, 255, 255), quads[2].color);

    // Hiding a also hides a1, which leaves only b.
    a->SetVisible(false);
    Frame();
    EXPECT_EQ(1u, DrawQuads().size());
}

TEST_F(ComponentTreeTest, ClippingSetsTheScissorToTheOwnRectangle)
{
    Component* clip = Add(Box(100, 50, 200, 100, {255, 0, 0, 255}));
    // The child reaches beyond the clipping rectangle on every side, from (50, 0) to (450, 400) in
    // the world, so its own bounds cannot be mistaken for the scissor.
    Add(Box(-50, -50, 400, 400, {0, 255, 0, 255}), clip);
    clip->SetClipping(true, true);
    Frame();
    const auto quads = DrawQuads();
    ASSERT_EQ(2u, quads.size());
    // The scissor holds x, y, width and height, and it applies to the clipping component's own
    // quad as well as to the child's.
    for (const auto& q : quads) {
        EXPECT_EQ(100, q.scissor[0]);
        EXPECT_EQ(50, q.scissor[1]);
        EXPECT_EQ(200, q.scissor[2]);
        EXPECT_EQ(100, q.scissor[3]);
    }
}

}  // namespace
