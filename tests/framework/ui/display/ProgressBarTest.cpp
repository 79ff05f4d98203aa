// Progress bars (mask places for values and bounds, the second value, its
// animation, the procedural mask texture) and animated number labels
// (counting at given times, pulsing, the start delay, formatting).
#include "engine/app/render/Texture.h"
#include "framework/ui/display/ProgressBar.h"
#include "engine/app/app/BaseGame.h"
#include "tests/engine/render/GlRenderTestSupport.h"
#include "tests/framework/ui/ImageSupport.h"

namespace {

using Duv::AnimNumLabel;
using Duv::Area;
using Duv::ProgressBar;
using Vesk::RefPtr;

// Checks bars and number labels, partly through getters and partly by reading pixels from a real
// window. A bar does not resize its fills to show a value: it slides a mask as wide as the bar to
// the left, and the fill shows where the mask still covers it. Setting a value moves the mask, so
// bounds have to be in place before that call. Number labels are driven by hand through Update,
// which makes their timing exact.
class ProgressBarTest : public uitest::ImageUITest {
protected:
    // The three areas differ in colour, and a null third one makes a bar without a second fill or
    // second mask.
    ProgressBar* Bar(bool second)
    {
        return Add(new ProgressBar(200, 20, new Area(1, 1, 1, 255), new Area(2, 2, 2, 255),
                                   second ? new Area(3, 3, 3, 255) : nullptr));
    }
};

TEST_F(ProgressBarTest, PartsAndMasksAreArrangedOverTheBar)
{
    ProgressBar* bar = Bar(true);
    // The second fill comes before the fill, so the fill covers it where both show; the masks come
    // last.
    const std::vector<Duv::Component*> order = {bar->GetBackground(), bar->GetSecondFill(), bar->GetFill(),
                                                bar->GetFillMask(), bar->GetSecondMask()};
    ASSERT_EQ(order.size(), bar->GetChildCount());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i], bar->GetChildren()[i].Get()) << i;
        EXPECT_EQ(200, order[i]->GetWidth());
        EXPECT_EQ(20, order[i]->GetHeight());
        EXPECT_FALSE(order[i]->IsByCenter());
    }
    EXPECT_FALSE(bar->GetFillMask()->IsVisible());
    // One white pixel is enough for a mask, since the area stretches it over the whole 200 x 20.
    Vesk::Texture* white = bar->GetFillMask()->GetTexture();
    ASSERT_NE(nullptr, white);
    EXPECT_EQ(1, white->GetWidth());
    EXPECT_EQ(-200, bar->GetFillMask()->GetX()) << "value 0: nothing shows";

    RefPtr<Vesk::Texture> next = ProgressBar::CreateColorTexture(1, 2, 3);
    // Stays 0 if the new texture is not found under any of the hundred names, so the check below
    // fails both for a missing texture and for one filed under number 0.
    int filed = 0;
    for (int n = 0; n < 100; ++n)
        if (resources.FindTexture(("proc_monocolored_" + std::to_string(n)).c_str()) == next.Get()) filed = n;
    EXPECT_GT(filed, 0) << "numbered on from the bar's own";
}

TEST_F(ProgressBarTest, TheMaskShowsTheValueShareOfTheFill)
{
    const struct {
        int minimum, maximum, value;
        float maskX;
    } cases[] = {{0, 100, 25, -150}, {0, 100, 100, 0}, {50, 150, 100, -100}, {0, 10, 12, 40}};
    for (const auto& c : cases) {
        ProgressBar* bar = Bar(false);
        bar->minimum = c.minimum;
        bar->maximum = c.maximum;
        bar->SetValue(c.value);
        EXPECT_FLOAT_EQ(c.maskX, bar->GetFillMask()->GetX()) << c.value;
        EXPECT_EQ(nullptr, bar->GetSecondMask());
    }
    ProgressBar* flat = Bar(false);
    flat->SetValue(30);
    // Equal bounds would mean dividing by zero, so the mask keeps its place from value 30: 60 -
    // 200 = -140. Writing the bounds does not move it by itself.
    flat->minimum = flat->maximum = 5;
    flat->SetValue(80);
    EXPECT_FLOAT_EQ(-140, flat->GetFillMask()->GetX()) << "equal bounds leave the mask";
}

TEST_F(ProgressBarTest, TheSecondValueRisesWithTheFirstAndAnimatesItsMask)
{
    ProgressBar* bar = Bar(true);
    bar->SetSecondValue(40);
    // The second value never lags behind the first: 60 lifts it from 40 to 60 and its mask to 120
    // - 200 = -80. Further down, 70 stays below 80 and changes nothing.
    bar->SetValue(60);
    EXPECT_EQ(60, bar->GetSecondValue());
    EXPECT_FLOAT_EQ(-80, bar->GetSecondMask()->GetX());
    bar->SetSecondValue(80);
    bar->SetValue(70);
    EXPECT_EQ(80, bar->GetSecondValue());

    // Lets the displayed mask settle at -40, the place for 80, so that the animation starts from
    // there.
    Frame();
    bar->AnimateSecondValue(100, 1.0f, 0);
    // The logical position jumps to the target at once; only the displayed one travels, which is
    // why the checks after it use GetDisplayed.
    EXPECT_FLOAT_EQ(0, bar->GetSecondMask()->GetX());
    Frame(500);
    EXPECT_NEAR(-20, bar->GetSecondMask()->GetDisplayed().x, 0.01) << "from -40 half way to 0";
    Frame(500);
    // A short extra frame carries the clock past the end of the one-second animation before the
    // final place is checked.
    Frame(16);
    EXPECT_FLOAT_EQ(0, bar->GetSecondMask()->GetDisplayed().x);

    ProgressBar* single = Bar(false);
    single->SetSecondValue(50);
    single->AnimateSecondValue(50, 1, 0);
    EXPECT_EQ(0, single->GetSecondValue()) << "no second fill: nothing";
}

TEST_F(ProgressBarTest, CreatedBarsUseThreePatchImages)
{
    Image("bg.png", 6, 4);
    Image("fill.png", 6, 4);
    ProgressBar* bar = Add(ProgressBar::Create(200, 20, "bg.png", "fill.png", nullptr));
    EXPECT_EQ(Duv::kBackgroundThreePatch, bar->GetBackground()->GetKind());
    EXPECT_EQ(Duv::kBackgroundThreePatch, bar->GetFill()->GetKind());
    EXPECT_EQ(nullptr, bar->GetSecondFill());
    EXPECT_EQ(200, bar->GetFill()->GetWidth());
}

// A bar drawn into a real window: the fill shows only where its mask lies.
class ProgressBarPixelTest : public civtest::GlRendererTest {
protected:
    void SetUp() override
    {
        civtest::GlRendererTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be tested here
        // before going on. TearDown runs even then and resets an empty reference.
        if (IsSkipped()) return;
        game = new Vesk::NullGame;
    }
    void TearDown() override
    {
        // The game is let go before the base fixture tears down the renderer.
        game.Reset();
        civtest::GlRendererTest::TearDown();
    }
    RefPtr<Vesk::BaseGame> game;
};

TEST_F(ProgressBarPixelTest, TheFillShowsTheValueShareFromTheLeft)
{
    RefPtr<ProgressBar> bar(
        new ProgressBar(200, 40, new Area(255, 0, 0, 255), new Area(0, 255, 0, 255), new Area(0, 0, 255, 255)));
    bar->SetPosition(20, 40);
    bar->SetSecondValue(75);
    bar->SetValue(25);
    // Updating by 0 ms brings the game and the bar up to date without moving any animation on.
    game->Update(0);
    bar->Tick(0);
    Begin();
    // Each layer is drawn in a pass of its own, in rising order, so that masks and fills on
    // different layers work together.
    for (int32_t layer = -1; layer <= 7; ++layer) bar->Draw(*renderer, layer, 0, 1);
    End();
    // The bar covers x 20 to 220. A value of 25 ends at 20 + 50 = 70 and 75 at 20 + 150 = 170, so
    // 40, 120 and 200 each lie well inside one region, and row 60 is the middle of the bar.
    const struct {
        const char* what;
        int x;
        civtest::Rgba colour;
    } regions[] = {{"the first quarter: the fill", 40, {0, 255, 0, 255}},
                   {"up to three quarters: the second fill", 120, {0, 0, 255, 255}},
                   {"the rest: the background", 200, {255, 0, 0, 255}}};
    for (const auto& r : regions) EXPECT_TRUE(civtest::Near(r.colour, Pixel(r.x, 60), 4)) << r.what;
}

class AnimNumLabelTest : public uitest::UITest {
protected:
    AnimNumLabel* Label(int start, bool plus, int pulse)
    {
        return Add(new AnimNumLabel("", 0, 0, 100, 40, 100, plus, start, pulse));
    }
};

TEST_F(AnimNumLabelTest, CountsToItsTargetInTheGivenTimeAndPulsesOnEachNewNumber)
{
    AnimNumLabel* label = Label(10, false, 1);
    EXPECT_STREQ("10", label->GetText().CStr());
    label->SetTarget(20, 1.0f);
    // Ten numbers in 1000 ms leave 100 ms for each.
    EXPECT_FLOAT_EQ(100, label->GetMsPerUnit());
    // Steps are added up: the number changes at 100 ms and again at 200 ms. Each change sets the
    // scale to 1.3, which then falls evenly over 100 ms: 1.15 after 50 ms, 1.075 after 75 ms.
    struct Step {
        float ms;
        const char* text;
        float scale;
    } steps[] = {{50, "10", 1.0f}, {50, "11", 1.3f}, {50, "11", 1.15f}, {25, "11", 1.075f}, {25, "12", 1.3f}};
    for (const Step& s : steps) {
        label->Update(s.ms);
        EXPECT_STREQ(s.text, label->GetText().CStr()) << s.ms;
        EXPECT_NEAR(s.scale, label->GetScaleX(), 1e-4) << s.text;
        EXPECT_NEAR(s.scale, label->GetScaleY(), 1e-4) << s.text;
    }
    // The steps above took 200 ms; 16 x 50 adds the 800 ms that complete the second.
    for (int i = 0; i < 16; ++i) label->Update(50);
    EXPECT_STREQ("20", label->GetText().CStr()) << "one second in all";
    for (int i = 0; i < 10; ++i) label->Update(50);
    EXPECT_FLOAT_EQ(1, label->GetScaleX()) << "shrinks back once there";
    EXPECT_FLOAT_EQ(20, label->GetShownValue());
}

TEST_F(AnimNumLabelTest, CountsDownWithoutPulseAndWaitsOutItsDelay)
{
    AnimNumLabel* label = Label(5, false, 0);
    label->startDelay = 500;
    // Two numbers in 200 ms again make 100 ms each, counted only after the delay. 300 + 200 ms use
    // the delay up exactly, and the next 100 ms give 4.
    label->SetTarget(3, 0.2f);
    label->Update(300);
    label->Update(200);
    EXPECT_STREQ("5", label->GetText().CStr()) << "still for the first 500 ms";
    label->Update(100);
    EXPECT_STREQ("4", label->GetText().CStr());
    EXPECT_FLOAT_EQ(1, label->GetScaleX());
    // Far more time than the last number needs; the count stops at the target instead of running
    // past it.
    label->Update(500);
    EXPECT_STREQ("3", label->GetText().CStr());

    label->SetValue(42);
    EXPECT_STREQ("42", label->GetText().CStr());
    EXPECT_EQ(42, label->GetTarget());
    label->SetTarget(42, 1);
    // With no distance to cover there is no new speed to work out, so the 100 ms from the
    // countdown remain.
    EXPECT_FLOAT_EQ(100, label->GetMsPerUnit()) << "already there: the speed stays";
}

TEST_F(AnimNumLabelTest, FormatsWithSignPrefixAndSuffix)
{
    AnimNumLabel* plus = Label(0, true, 0);
    plus->prefix = "x";
    plus->suffix = "%";
    // The plus sign is for numbers above zero only: zero has no sign and a negative number brings
    // its own. The sign stands between prefix and number.
    const std::pair<int, const char*> cases[] = {{5, "x+5%"}, {0, "x0%"}, {-3, "x-3%"}};
    for (const auto& [n, text] : cases) EXPECT_STREQ(text, plus->FormatNumber(n).CStr());
    EXPECT_STREQ("7", Label(0, false, 0)->FormatNumber(7).CStr());
    EXPECT_STREQ("BMLabel", plus->GetTypeName());
}

}  // namespace
