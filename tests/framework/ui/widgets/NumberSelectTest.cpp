// The number select: clamping at both ends, words for the ends and the
// special value, the buttons, the field and the change events.
#include "framework/ui/widgets/UINumberSelect.h"
#include "tests/framework/ui/widgets/WidgetTestSupport.h"

namespace {

using Duv::UINumberSelect;
using Vesk::RefPtr;

// An event is written down as the sender's name and the event's. Make names every select "n", so
// events of several selects in one test look alike.
const char* const kChanged = "n: UINumberChangedEvent";

class NumberSelectTest : public uitest::WidgetTest {
protected:
    UINumberSelect* Make(int32_t min, int32_t max, int32_t value, const char* minText = "", const char* maxText = "")
    {
        // The last argument, -7, is the special value that GetValue gives when the field holds a
        // word or nothing.
        auto* n = Add(new UINumberSelect(min, max, value, minText, maxText, -7));
        n->SetName("n");
        n->SetSize(300, 60);
        events.Listen(*n, {Duv::kUINumberChangedEvent});
        return n;
    }
    std::string Field(UINumberSelect& n) { return n.GetField()->GetText().CStr(); }
    // Steps go through the real buttons, so their handlers are tested as well as the value.
    void Minus(UINumberSelect& n) { n.GetMinusButton()->Push(); }
    void Plus(UINumberSelect& n) { n.GetPlusButton()->Push(); }
};

TEST_F(NumberSelectTest, TheStartingValueIsClampedQuietly)
{
    UINumberSelect* n = Make(2, 6, 9);
    EXPECT_EQ("6", Field(*n));
    EXPECT_FALSE(n->GetPlusButton()->IsEnabled());
    EXPECT_TRUE(n->GetMinusButton()->IsEnabled());
    EXPECT_EQ(6, n->GetValue());
    EXPECT_TRUE(events.Take().empty());
    // -3 is raised to the minimum of 2, and with true as the second argument the change is
    // reported.
    n->SetValue(-3, true);
    EXPECT_EQ("2", Field(*n));
    EXPECT_FALSE(n->GetMinusButton()->IsEnabled());
    EXPECT_TRUE(n->GetPlusButton()->IsEnabled());
    EXPECT_EQ((std::vector<std::string>{kChanged}), events.Take());
}

TEST_F(NumberSelectTest, ButtonsStepAndWordsStandForTheEnds)
{
    UINumberSelect* n = Make(0, 6, 5, "", "any");
    // 5 + 1 reaches the maximum of 6, which has a word: the field shows "any" and the value reads
    // as -7, not 6.
    Plus(*n);
    EXPECT_EQ("any", Field(*n));
    EXPECT_FALSE(n->GetPlusButton()->IsEnabled());
    EXPECT_EQ(-7, n->GetValue()) << "the special value";
    // Stepping down from a word still works from the number behind it, 6 - 1.
    Minus(*n);
    EXPECT_EQ("5", Field(*n));
    EXPECT_TRUE(n->GetPlusButton()->IsEnabled());
    EXPECT_EQ(5, n->GetValue());
    EXPECT_EQ((std::vector<std::string>{kChanged, kChanged}), events.Take());

    UINumberSelect* low = Make(1, 6, 1, "none", "");
    EXPECT_EQ("none", Field(*low));
    Minus(*low);
    EXPECT_EQ("none", Field(*low)) << "at the minimum it keeps its word";
    EXPECT_EQ((std::vector<std::string>{kChanged}), events.Take()) << "and still reports a change";
    // The event of this press is not taken here; it is the first of the two expected at the end of
    // the test, the second being the press on the bare select.
    Plus(*low);
    EXPECT_EQ("2", Field(*low));

    UINumberSelect* bare = Make(3, 6, 3);
    Minus(*bare);
    EXPECT_EQ("3", Field(*bare)) << "the minimum kept";
    EXPECT_EQ((std::vector<std::string>{kChanged, kChanged}), events.Take());
}

TEST_F(NumberSelectTest, TheFieldIsReadOnSubmit)
{
    UINumberSelect* n = Make(2, 6, 3);
    Duv::UIInputBox* field = n->GetField();
    EXPECT_EQ(Duv::UIInputBox::kInputNumber, field->GetInputType());
    field->SetFocused(true);
    // The text goes into the platform's input state first, then the field is told that it changed,
    // and only the enter code submits it. 12 is over the maximum, so 6 is shown and a single
    // change reported.
    s3eIMESetText("12");
    s3eIMESetInt(S3E_IME_CURSOR, 2);
    field->OnKeyInput(Duv::UIInputBox::kKeyTextChanged, "", 0);
    field->OnKeyInput(Duv::UIInputBox::kKeyEnterCode, "", 0);
    EXPECT_EQ("6", Field(*n));
    EXPECT_EQ((std::vector<std::string>{kChanged}), events.Take());
    // Set without a submit: GetValue reads the field as it stands at the call.
    field->SetText("");
    EXPECT_EQ(-7, n->GetValue()) << "an empty field is the special value";
}

TEST_F(NumberSelectTest, ThreePartsSideBySide)
{
    UINumberSelect* n = Make(0, 9, 1);
    // Resizing moves the parts again: each gets a third of the width, 600 / 3, and the full
    // height.
    n->SetSize(600, 90);
    EXPECT_EQ(0, n->GetMinusButton()->GetX());
    EXPECT_EQ(200, n->GetField()->GetX());
    EXPECT_EQ(400, n->GetPlusButton()->GetX());
    EXPECT_EQ(200, n->GetPlusButton()->GetWidth());
    EXPECT_EQ(90, n->GetField()->GetHeight());
    EXPECT_EQ(600, n->GetWidth());
    // The field is the first child although it stands between the buttons, so the order of the
    // children is not the order on screen.
    EXPECT_EQ(n->GetField(), n->GetChildren().front().Get());
    EXPECT_TRUE(n->IsFocusable());
}

}  // namespace
