// Accordion: the stacked layout with its alignments and content size, the
// layout before a draw after changes, and the timing of opening, switching
// and folding sections (fade out, then slide, then fade in).
#include "framework/ui/display/Accordion.h"
#include "tests/framework/ui/UITestSupport.h"

namespace {

using Duv::Accordion;
using Duv::Component;
using uitest::Box;

// Three headers 20 high, A, B and C; A and B hold two items of 30 each and C holds none. An open A
// or B thus adds 60 to the stack.
class AccordionTest : public uitest::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        accordion = Add(new Accordion);
        accordion->SetSize(400, 300);
        for (const char* name : {"A", "B", "C"}) {
            Component* header = Box(0, 0, 100, 20, {10, 10, 10, 255}, name);
            accordion->AddSection(header);
            headers.push_back(header);
        }
        for (int h = 0; h < 2; ++h)
            for (int i = 0; i < 2; ++i) {
                Component* item = Box(0, 0, 80, 30, {200, 200, 200, 255});
                accordion->AddItem(headers[size_t(h)], item);
                items[h].push_back(item);
            }
        // The order matters: the draw triggers the pending layout, and the frame after it brings
        // the displayed values that Y and Alpha read up to date.
        Frame();
        DrawQuads();  // the first layout, before any draw
        Frame();
    }
    // Where the component is shown now. GetY on the component gives the target instead, which
    // jumps as soon as a section opens or closes.
    float Y(const Component* c) const { return c->GetDisplayed().y; }
    int Alpha(Component* c) const { return c->GetDisplayedColor().a; }

    Accordion* accordion = nullptr;
    std::vector<Component*> headers;
    std::vector<Component*> items[2];
};

TEST_F(AccordionTest, AClosedAccordionStacksItsHeadersAndHidesEveryItem)
{
    EXPECT_FALSE(accordion->NeedsLayout());
    EXPECT_EQ(0, Y(headers[0]));
    EXPECT_EQ(20, Y(headers[1]));
    EXPECT_EQ(40, Y(headers[2]));
    for (const auto& list : items)
        for (Component* item : list) {
            EXPECT_FALSE(item->IsVisible());
            EXPECT_EQ(0, item->GetColor().a);
        }
    // The hidden items take no room: the width is that of a header and the height 3 * 20 = 60.
    EXPECT_EQ(100, accordion->GetContentSize().x);
    EXPECT_EQ(60, accordion->GetContentSize().y);
    EXPECT_TRUE(items[0][0]->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0));
    EXPECT_TRUE(headers[0]->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0));
}

TEST_F(AccordionTest, OpeningWithNoneOpenSlidesAtOnceAndFadesInAfterTheMove)
{
    accordion->OpenSection(headers[0]);
    EXPECT_TRUE(accordion->IsOpenSection(headers[0]));
    // The target is there before any frame: A's header takes 20 and its items 2 * 30, so B goes
    // from 20 to 80.
    EXPECT_EQ(80, headers[1]->GetY()) << "under A's two items";
    Frame(200);
    // The slide takes 0.4 s, so after 0.2 s B is at 20 + 60 / 2 = 50. The items wait out the slide
    // and then fade in for another 0.4 s.
    EXPECT_NEAR(50, Y(headers[1]), 0.01) << "half way, no hold";
    EXPECT_FALSE(items[0][0]->IsVisible()) << "still held";
    Frame(200);
    EXPECT_NEAR(80, Y(headers[1]), 0.01);
    Frame(200);
    EXPECT_TRUE(items[0][0]->IsVisible());
    // 0.6 s in, half of the fade is done: 255 / 2, with a tolerance of 1 for rounding.
    EXPECT_NEAR(127, Alpha(items[0][0]), 1);
    Frame(200);
    Frame(16);
    EXPECT_EQ(255, Alpha(items[0][1]));
    EXPECT_EQ(20, Y(items[0][0]));
    EXPECT_EQ(50, Y(items[0][1]));
    EXPECT_EQ(120, accordion->GetContentSize().y);

    accordion->OpenSection(headers[0]);
    EXPECT_FALSE(headers[1]->IsAnimating()) << "the open section again: nothing";
}

TEST_F(AccordionTest, SwitchingFadesOutThenSlidesThenFadesIn)
{
    accordion->OpenSection(headers[0]);
    // One second in all, more than the 0.8 s that opening takes, so the switch starts from a
    // section at rest.
    Frames(10, 100);
    accordion->OpenSection(headers[1]);
    // B's target is already directly under A's header, but it is still shown at 80 until A's items
    // have faded.
    EXPECT_EQ(20, headers[1]->GetY());
    // 0 - 0.4 s: A's items fade out, the headers stay.
    Frame(200);
    EXPECT_NEAR(127, Alpha(items[0][0]), 1);
    EXPECT_TRUE(items[0][0]->IsVisible());
    EXPECT_EQ(80, Y(headers[1]));
    Frame(200);
    EXPECT_FALSE(items[0][0]->IsVisible());
    // 0.4 - 0.8 s: the headers slide.
    Frame(200);
    EXPECT_NEAR(50, Y(headers[1]), 0.01);
    // C lies at 100 both times: 60 of headers and items above it are A's before and B's after,
    // plus two headers of 20.
    EXPECT_NEAR(100, Y(headers[2]), 0.01) << "C keeps its place: B's items replace A's";
    EXPECT_FALSE(items[1][0]->IsVisible());
    Frame(200);
    EXPECT_NEAR(20, Y(headers[1]), 0.01);
    // 0.8 - 1.2 s: B's items fade in.
    Frame(200);
    EXPECT_TRUE(items[1][0]->IsVisible());
    EXPECT_NEAR(127, Alpha(items[1][0]), 1);
    Frame(200);
    Frame(16);
    EXPECT_EQ(255, Alpha(items[1][1]));
    // B's header ends at 40, its first item at 70, where the second begins.
    EXPECT_EQ(70, Y(items[1][1]));
}

TEST_F(AccordionTest, FoldingTheOpenSectionAndClosingAnotherHeader)
{
    accordion->OpenSection(headers[0]);
    Frames(10, 100);
    accordion->CloseSection(headers[2]);
    EXPECT_TRUE(accordion->IsOpenSection(headers[0])) << "not the open one: nothing";
    EXPECT_FALSE(headers[1]->IsAnimating());

    // Null folds whichever section is open, while the header of a closed section, as above,
    // changes nothing.
    accordion->CloseSection(nullptr);
    EXPECT_EQ(nullptr, accordion->GetOpenSection());
    Frame(200);
    EXPECT_EQ(80, Y(headers[1])) << "held while the items fade";
    Frame(400);
    // 0.6 s after folding: 0.4 s of fading, then half of the slide from 80 back to 20.
    EXPECT_NEAR(50, Y(headers[1]), 0.01);
    Frames(3, 200);
    EXPECT_EQ(20, Y(headers[1]));
    EXPECT_FALSE(items[0][1]->IsVisible());
}

TEST_F(AccordionTest, ChangesLayOutAgainBeforeTheNextDrawWithoutAnimation)
{
    // The setters only mark the layout as stale; the draw carries it out and the next frame shows
    // it, so neither step can be left out here.
    accordion->SetVAlign(1);
    accordion->SetHAlign(1);
    EXPECT_TRUE(accordion->NeedsLayout());
    DrawQuads();
    EXPECT_FALSE(accordion->NeedsLayout());
    Frame();
    EXPECT_FALSE(headers[0]->IsAnimating());
    // Content 100 x 60 in 400 x 300: centred.
    EXPECT_EQ(120, Y(headers[0]));
    EXPECT_EQ(150, headers[0]->GetDisplayed().x);

    accordion->SetHAlign(2);
    accordion->SetVAlign(2);
    accordion->AddSection(Box(0, 0, 120, 20, {1, 1, 1, 255}, "D"));
    DrawQuads();
    Frame();
    EXPECT_EQ(220, Y(headers[0])) << "300 - 80";
    // D widens the content to 120, but each header is aligned by its own width: A, 100 wide,
    // starts at 300 and not at 280.
    EXPECT_EQ(300, headers[0]->GetDisplayed().x) << "400 - 100";
}

}  // namespace
