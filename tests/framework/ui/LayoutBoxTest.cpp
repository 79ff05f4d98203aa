// Layout boxes: fixed children spread with equal gaps, expanding children
// sharing the free space (with stretch factors), margins, the spacing,
// cross alignment and stretching, hidden children, and the box's keys.
#include "engine/core/Config.h"
#include "framework/ui/layout/LayoutBox.h"
#include "framework/ui/layout/LayoutBoxSetter.h"
#include "tests/framework/ui/UITestSupport.h"

namespace {

using Duv::Component;
using Duv::LayoutBox;
using Vesk::RefPtr;

// Sets up small children in horizontal and vertical layout boxes and compares the rectangles they
// end up with against numbers worked out by hand. A BoxCase row goes through Build, whose final
// SetSize makes the box place its children, and the test then reads each child's position and
// size. The rows fill Child by position, so its fields must keep their order. Two further tests
// cover children positioned by their centre and the YAML keys that LayoutBoxSetter and
// LayoutParams read.
struct Child {
    float w, h;
    bool expanding = false;
    bool visible = true;
    float padStart = 0, padEnd = 0;
    int crossAlign = 0;
    bool crossExpanding = false;
};

// The rectangle wanted for the child at the same index; a hidden child needs an entry too.
struct Expect {
    float x, y, w, h;
};

struct BoxCase {
    const char* what;
    bool horizontal;
    float boxW, boxH;
    float margins[4];  // left, top, right, bottom
    float spacing;
    std::vector<float> stretch;
    std::vector<Child> children;
    std::vector<Expect> expected;
};

// Children start at -1, -1, so one the box never places can be told from one placed at 0, 0.
RefPtr<LayoutBox> Build(const BoxCase& c)
{
    // The conditional needs one pointer type for both classes, so one side is cast to the common
    // base.
    RefPtr<LayoutBox> box(c.horizontal ? static_cast<LayoutBox*>(new Duv::LayoutHBox) : new Duv::LayoutVBox);
    box->SetMargins(c.margins[0], c.margins[1], c.margins[2], c.margins[3]);
    box->SetSpacing(c.spacing);
    box->SetStretchFactors(c.stretch);
    for (const Child& ch : c.children) {
        RefPtr<Component> child = uitest::Sized(-1, -1, ch.w, ch.h);
        child->SetVisible(ch.visible);
        Duv::LayoutParams& p = child->GetLayoutParams();
        // Main is the policy along the box's axis and cross the one across it; they swap between
        // width and height with the direction.
        const int32_t main = ch.expanding ? Duv::kSizeExpanding : Duv::kSizeFixed;
        const int32_t cross = ch.crossExpanding ? Duv::kSizeExpanding : Duv::kSizeFixed;
        (c.horizontal ? p.hsizePolicy : p.vsizePolicy) = main;
        (c.horizontal ? p.vsizePolicy : p.hsizePolicy) = cross;
        (c.horizontal ? p.valign : p.halign) = ch.crossAlign;
        (c.horizontal ? p.paddingLeft : p.paddingTop) = ch.padStart;
        (c.horizontal ? p.paddingRight : p.paddingBottom) = ch.padEnd;
        box->AddChild(child);
    }
    // Sized last, so the layout runs with every child and its parameters in place.
    box->SetSize(c.boxW, c.boxH);
    return box;
}

// With only fixed children the free space splits into one gap more than there are children: (300 -
// 150) / 4 = 37.5, then 37.5 + 50 + 37.5 = 125. Spacing is taken off the free space but not added
// between them: (300 - 150 - 20) / 4 = 32.5, and the second child starts at 115, not 125.
TEST(LayoutBoxTest, ChildrenArePlacedAlongTheAxis)
{
    // An expanding child takes up the free space and leaves no gaps: between margins of 10 it gets
    // 280 - 100 - 20 = 160, starting at 10 + 100 + 20 = 130. Stretch factors 1 and 3 divide 200
    // into 50 and 150. Across the axis the margins leave 100 - 10 - 20 = 70, so a child 30 high
    // sits in the middle at 10 + (70 - 30) / 2 = 30 and at the bottom at 50.
    const BoxCase cases[] = {
        {"three fixed: equal gaps", true, 300, 50, {0, 0, 0, 0}, 0, {},
         {{50, 50}, {50, 50}, {50, 50}},
         {{37.5f, 0, 50, 50}, {125, 0, 50, 50}, {212.5f, 0, 50, 50}}},
        {"three fixed with spacing: 52.5 left after the last", true, 300, 50, {0, 0, 0, 0}, 10, {},
         {{50, 50}, {50, 50}, {50, 50}},
         {{32.5f, 0, 50, 50}, {115, 0, 50, 50}, {197.5f, 0, 50, 50}}},
        {"fixed and expanding between margins", true, 300, 50, {10, 0, 10, 0}, 20, {},
         {{100, 50}, {5, 50, true}},
         {{10, 0, 100, 50}, {130, 0, 160, 50}}},
        {"stretch factors 1 and 3", true, 200, 50, {0, 0, 0, 0}, 0, {1, 3},
         {{0, 50, true}, {0, 50, true}},
         {{0, 0, 50, 50}, {50, 0, 150, 50}}},
        {"stretch factors all zero share equally", true, 200, 50, {0, 0, 0, 0}, 0, {0, 0},
         {{0, 50, true}, {0, 50, true}},
         {{0, 0, 100, 50}, {100, 0, 100, 50}}},
        {"paddings come off an expanding share", true, 200, 50, {0, 0, 0, 0}, 0, {},
         {{0, 50, true, true, 10, 30}},
         {{10, 0, 160, 50}}},
        {"a hidden child takes no place but counts for the spacing", true, 300, 50, {0, 0, 0, 0}, 10, {},
         {{50, 50}, {70, 70, false, false}, {50, 50}},
         // free 300 - 100 - 2 x 10 = 180, gap 180 / 4
         {{45, 0, 50, 50}, {-1, -1, 70, 70}, {140, 0, 50, 50}}},
        {"cross middle: margins, not paddings", true, 100, 100, {0, 10, 0, 20}, 0, {},
         {{40, 30, false, true, 0, 0, 1}},
         {{30, 30, 40, 30}}},
        {"cross bottom and top", true, 100, 100, {0, 10, 0, 20}, 0, {},
         {{20, 30, false, true, 0, 0, 2}, {20, 30, false, true, 0, 0, 0}},
         {{20, 50, 20, 30}, {60, 10, 20, 30}}},
        {"cross expanding", true, 100, 100, {0, 10, 0, 20}, 0, {},
         {{20, 30, false, true, 0, 0, 0, true}},
         {{40, 10, 20, 70}}},
        {"vertical: the same along y", false, 40, 300, {5, 0, 0, 0}, 0, {},
         {{10, 50}, {10, 0, true}},
         {{5, 0, 10, 50}, {5, 50, 10, 250}}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<LayoutBox> box = Build(c);
        ASSERT_EQ(c.expected.size(), box->GetChildCount());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const Component& child = *box->GetChildren()[i];
            EXPECT_FLOAT_EQ(c.expected[i].x, child.GetX()) << "child " << i;
            EXPECT_FLOAT_EQ(c.expected[i].y, child.GetY()) << "child " << i;
            EXPECT_FLOAT_EQ(c.expected[i].w, child.GetWidth()) << "child " << i;
            EXPECT_FLOAT_EQ(c.expected[i].h, child.GetHeight()) << "child " << i;
        }
    }
}

// The lone child's corner belongs at (200 - 40) / 2 = 80 and (100 - 20) / 2 = 40; its position
// names the centre, so half its size is added: 100 and 50.
TEST(LayoutBoxTest, ChildrenPositionedByTheirCentreAreOffsetByHalfTheirSize)
{
    RefPtr<LayoutBox> box(new Duv::LayoutHBox);
    RefPtr<Component> child = uitest::Sized(0, 0, 40, 20);
    child->SetByCenter(true);
    child->GetLayoutParams().valign = Duv::kLayoutVCenter;
    box->AddChild(child);
    box->SetSize(200, 100);
    EXPECT_FLOAT_EQ(80 + 20, child->GetX());
    EXPECT_FLOAT_EQ(40 + 10, child->GetY());
    // The box lays out again on every size, even the same one.
    child->SetPosition(0, 0);
    box->SetSize(200, 100);
    EXPECT_FLOAT_EQ(100, child->GetX());
}

TEST(LayoutBoxTest, TheBoxKeysAndTheChildKeys)
{
    struct Case {
        const char* yaml;
        float left, top, right, bottom, spacing;
        std::vector<float> stretch;
    };
    // A margin list runs top, right, bottom, left, and a margin key beats the single-side keys.
    // Stretch factors that are not a list are dropped.
    const Case cases[] = {
        {"{margin: [1, 2, 3, 4]}", 4, 1, 2, 3, 0, {}},
        {"{margin: 5, margin_top: 9}", 5, 5, 5, 5, 0, {}},
        {"{margin_top: 1, margin_right: 2, margin_bottom: 3, margin_left: 4, minimal_offset: 6}", 4, 1, 2, 3, 6, {}},
        {"{stretch_factors: [1, 2.5]}", 0, 0, 0, 0, 0, {1, 2.5f}},
        {"{stretch_factors: 3}", 0, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaml);
        RefPtr<LayoutBox> box(new Duv::LayoutVBox);
        RefPtr<Duv::LayoutBoxSetter> setter(new Duv::LayoutBoxSetter(Vesk::ParseYaml(Vesk::String(c.yaml))));
        setter->Apply(box);
        EXPECT_EQ(c.left, box->GetMarginLeft());
        EXPECT_EQ(c.top, box->GetMarginTop());
        EXPECT_EQ(c.right, box->GetMarginRight());
        EXPECT_EQ(c.bottom, box->GetMarginBottom());
        EXPECT_EQ(c.spacing, box->GetSpacing());
        EXPECT_EQ(c.stretch, box->GetStretchFactors());
    }
    RefPtr<Component> plain(new Component);
    RefPtr<Duv::LayoutBoxSetter> setter(new Duv::LayoutBoxSetter(Vesk::ParseYaml(Vesk::String("{name: n}"))));
    setter->Apply(plain);
    EXPECT_TRUE(plain->GetName().IsEmpty()) << "not a box: untouched";

    Duv::LayoutParams p;
    // Set beforehand so that a reset by the unknown word below would show.
    p.halign = 2;
    p.Read(*Vesk::ParseYaml(Vesk::String(
        "{hsize_policy: expanding, vsize_policy: fixed, lpadding_left: 1, lpadding_top: 2, lpadding_right: 3, "
        "lpadding_bottom: 4, lhalign: sideways, lvalign: bottom}")));
    EXPECT_EQ(Duv::kSizeExpanding, p.hsizePolicy);
    EXPECT_EQ(Duv::kSizeFixed, p.vsizePolicy);
    EXPECT_EQ(4, p.paddingBottom);
    EXPECT_EQ(2, p.halign) << "an unknown word leaves the field";
    EXPECT_EQ(Duv::kLayoutBottom, p.valign);
    p.Read(*Vesk::ParseYaml(Vesk::String("{hsize_policy: [expanding], lhalign: center}")));
    EXPECT_EQ(Duv::kSizeFixed, p.hsizePolicy) << "not a scalar: fixed";
    EXPECT_EQ(Duv::kLayoutHCenter, p.halign);
}

}  // namespace
