// The end-turn warnings: the summary's warnings in their order with their
// numbers, the detail pages of an uprising and a famine, and the dialog
// answered by clicks (a page, back, end of turn).
#include "framework/ui/core/Label.h"
#include "game/rules/player/Player.h"
#include "game/table/dialogs/ConfirmEndTurnDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/scene/TableButtons.h"
#include "tests/game/table/dialogs/DialogRoutingScene.h"
#include "tests/framework/ui/FontSupport.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;
using Zov::EndTurnFacts;

// "key(n0,n1|text)" for every text.
Vesk::String Render(const char* key, const std::vector<int>& numbers, const Vesk::String& text)
{
    // Gives the bare key when there is neither a number nor a text, so Render("warning-famine",
    // {3, 12}, "") is "warning-famine(3,12)" and a key without arguments stays as it is. The
    // expected strings in these tests thus show both which text was chosen and which numbers it
    // was given.
    std::string out = key;
    if (!numbers.empty() || !text.IsEmpty()) {
        out += "(";
        for (size_t i = 0; i < numbers.size(); ++i) out += (i ? "," : "") + std::to_string(numbers[i]);
        if (!text.IsEmpty()) out += std::string("|") + text.CStr();
        out += ")";
    }
    return Vesk::String(out.c_str());
}

// Keeps just the text of a built page. Tests that look at the buttons or at the number of warnings
// call BuildWarningPage themselves.
std::string Page(int page, const EndTurnFacts& facts) { return Zov::BuildWarningPage(page, facts, &Render).text.CStr(); }

TEST(EndTurnWarningsTest, TheSummaryInItsOrder)
{
    // A default EndTurnFacts warns of nothing, as the last check of this test shows, so each fact
    // set here is what brings in its own paragraph.
    EndTurnFacts f;
    f.uprisingMargin = 2;
    f.civilActions = 1;
    f.tacticGain = 3;
    f.famineShortage = 3;
    f.corruptionResources = 2;
    // Page 1 is the summary. A paragraph with a page button is followed by four breaks, which
    // leave room for the button, and one without by two. The last paragraph has one break fewer,
    // hence the three after the corruption. The famine's 12 is four for each of the 3 missing
    // food, and the corruption's 2 resources are written as a loss, -2.
    const Zov::WarningPage page = Zov::BuildWarningPage(1, f, &Render);
    // A page button stands below its paragraph, the next paragraph below it.
    EXPECT_EQ(std::string("warning-uprising(2)<br /><br /><br /><br />warning-civil(1)<br /><br />"
                          "warning-tactic-copy(2)<br /><br /><br /><br />warning-famine(3,12)<br /><br /><br /><br />"
                          "warning-corruption-res(-2)<br /><br /><br />"),
              page.text.CStr());
    std::vector<std::string> captions;
    for (const auto& b : page.buttons) captions.push_back(b.caption.CStr());
    EXPECT_EQ((std::vector<std::string>{"warning-more-uprising", "warning-more-tactics", "warning-more-famine",
                                        "warning-more-corruption"}),
              captions);
    // textLength is the offset in the page's text at which the button's paragraph ends, before its
    // line breaks. The first paragraph starts at 0, so here it is simply the paragraph's length,
    // 19.
    EXPECT_EQ(std::string("warning-uprising(2)").size(), page.buttons[0].textLength);
    // One more than there are buttons: the civil actions count as a warning but have no page of
    // details.
    EXPECT_EQ(5, page.warnings);
    std::vector<int> targets;
    for (const auto& b : page.buttons) targets.push_back(b.page);
    // The page numbers do not follow the order of the summary: the famine comes before the
    // corruption there, yet its details are page 5 and the corruption's are page 4.
    EXPECT_EQ((std::vector<int>{2, 3, 5, 4}), targets);

    EXPECT_EQ("<br />", Page(1, EndTurnFacts{})) << "nothing to warn about";
}

TEST(EndTurnWarningsTest, TovariksOptionTakesTheLastCivilActionOnlyUnderOldRules)
{
    // With the deduction on, the one civil action left is not counted as unused, so the page is as
    // empty as with no facts at all. With it off, the same single action is warned about, and as
    // the last paragraph without a button it ends in one break.
    EndTurnFacts f;
    f.civilActions = 1;
    f.tovarikDeduction = true;
    EXPECT_EQ("<br />", Page(1, f));
    f.tovarikDeduction = false;
    EXPECT_EQ("warning-civil(1)<br />", Page(1, f));
}

TEST(EndTurnWarningsTest, TheUprisingAndFaminePages)
{
    // The facts agree with each other: 5 happiness required less 3 held is the margin of 2. No
    // other fact is set, and the page then takes its nofree wording. The four breaks at the end
    // are the room for the page's own button.
    EndTurnFacts f;
    f.uprisingMargin = 2;
    f.happiness = 3;
    f.requiredHappiness = 5;
    EXPECT_EQ("warning-details-uprising-intro<br /><br />warning-details-uprising-happy(3,5,2)<br /><br />"
              "warning-details-uprising-nofree warning-details-uprising-nofree1(2)<br /><br />"
              "warning-details-uprising-solution<br /><br /><br /><br />",
              Page(2, f));

    // The uprising's facts are still set, but page 5 speaks of the famine alone. Stored 1 and
    // produced 2 make 3 food against 6 consumed, so 3 are missing, at four each: 12.
    f.famineShortage = 3;
    f.storedFood = 1;
    f.foodProduction = 2;
    f.foodConsumption = 6;
    EXPECT_EQ("warning-details-famine<br /><br />warning-details-famine1(1,2,3)<br /><br />"
              "warning-details-famine2(6,3) warning-details-famine3-more(12)<br /><br />"
              "warning-details-famine-solution<br /><br /><br /><br />",
              Page(5, f));
    // famineShortage stays at 3, so the singular text with its 4 shows that this page works out
    // the shortage from the other three facts: 4 consumed less 1 stored and 2 produced leaves 1
    // missing.
    f.foodConsumption = 4;
    EXPECT_NE(std::string::npos, Page(5, f).find("warning-details-famine3-one(4)"));
}

TEST(EndTurnWarningsTest, CorruptionLevelsOfTheBank)
{
    // The cases sit on both sides of each step, where an off-by-one would show: 0 against 1, 5
    // against 6, and 10 against 11. The fewer blue tokens in the bank, the higher the level.
    struct Case {
        int blue, level;
    } cases[] = {{0, 6}, {1, 4}, {5, 4}, {6, 2}, {10, 2}, {11, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.level, Zov::CorruptionLevel(c.blue)) << c.blue;
}

class EndTurnDialogTest : public widgettest::WidgetsTest {
protected:
    void ClickOn(Duv::Component* c)
    {
        // The centre is converted to world coordinates, so a click meets the component wherever
        // its parents have placed or scaled it.
        const Duv::Vec2f at = c->LocalToWorld(c->GetWidth() / 2, c->GetHeight() / 2);
        Click(at.x, at.y);
    }
};

TEST_F(EndTurnDialogTest, PagesBackAndTheEndOfTheTurnByClicks)
{
    game->SetDisplayScale(2.0f);
    RefPtr<dialogtest::RoutingScene> scene = ShowScene(new dialogtest::RoutingScene);
    Zov::DialogPresenter dialogs;
    scene->dialogs = &dialogs;
    RefPtr<Zov::ConfirmEndTurnDialog> dialog(new Zov::ConfirmEndTurnDialog);
    // Set before ShowWarnings, so that the pages are built from the plain keys.
    dialog->SetText(&Render);
    std::vector<Zov::Player*> ended;
    // Records the player as well as the call, so the test can tell both how often a turn was ended
    // and for whom.
    dialog->SetOnEndTurn([&](Zov::Player* p) { ended.push_back(p); });
    scene->GetRoot()->AddChild(dialog);
    RefPtr<Zov::Player> player(new Zov::Player(nullptr));
    EndTurnFacts f;
    f.uprisingMargin = 2;
    f.civilActions = 2;
    dialog->ShowWarnings(player, f);
    // Height and text of the summary are noted before any page is turned, to be compared on page 2
    // and again after the way back.
    const float height = dialog->GetHeight();
    const std::string summary = dialog->GetPageText().CStr();
    // About one second, 30 frames of 33 ms, passes before the layout is measured and the first
    // click is sent.
    Frames(30, 33);
    // The two-line captions stay on the buttons' wooden face, clear of the rim
    // (they ran out below the button).
    for (Duv::Area* button : {dialog->GetCancelButton(), dialog->GetEndTurnButton()}) {
        auto* caption = dynamic_cast<Duv::BMLabel*>(button->FindChild("caption"));
        ASSERT_TRUE(caption);
        // On a button 100 high the caption has to lie between 5 and 85, and on one 200 wide it may
        // take up to 180.
        EXPECT_GE(caption->GetY(), 0.05f * button->GetHeight());
        EXPECT_LE(caption->GetY() + caption->GetTextSize().y, 0.85f * button->GetHeight())
            << caption->GetText().CStr();
        EXPECT_LE(caption->GetTextSize().x, 0.9f * button->GetWidth()) << caption->GetText().CStr();
    }
    // Of the two warnings the uprising alone has a page of details. It is an ASSERT because the
    // next step takes element 0.
    ASSERT_EQ(1u, dialog->GetPageButtons().size());
    // Each button shows its pressed look as it is taken.
    auto look = [](Duv::Component* c) {
        auto* button = dynamic_cast<Zov::Button*>(c);
        // Anything that is not a Zov::Button gives -1, so a wrong component fails the comparison
        // instead of crashing the test.
        return button ? button->GetVisualState() : -1;
    };

    // The reference keeps the clicked button alive: the click turns the page, which has buttons of
    // its own, and the look of the old one is still read afterwards.
    RefPtr<Duv::Component> details(dialog->GetPageButtons()[0]);
    ClickOn(details.Get());
    EXPECT_EQ(Zov::Button::Pressed, look(details.Get()));
    EXPECT_EQ(2, dialog->GetPage());
    EXPECT_EQ(height, dialog->GetHeight()) << "pages never resize it";
    Frames(5, 33);
    ASSERT_EQ(1u, dialog->GetPageButtons().size());
    // A page of details has a single button, and it leads back to the summary.
    RefPtr<Duv::Component> back(dialog->GetPageButtons()[0]);
    ClickOn(back.Get());
    EXPECT_EQ(Zov::Button::Pressed, look(back.Get()));
    EXPECT_EQ(1, dialog->GetPage());
    EXPECT_EQ(summary, dialog->GetPageText().CStr());
    EXPECT_EQ(height, dialog->GetHeight());

    Frames(5, 33);
    ClickOn(dialog->GetEndTurnButton());
    EXPECT_EQ(Zov::Button::Pressed, look(dialog->GetEndTurnButton()));
    EXPECT_EQ((std::vector<Zov::Player*>{player.Get()}), ended);
    EXPECT_FALSE(dialog->IsShown());

    // The same dialog is shown a second time with its callback still in place, so a cancel that
    // ended the turn would add a second entry to ended.
    dialog->ShowWarnings(player, f);
    Frames(30, 33);
    // The tap goes straight to the dialog's handler, which has to report it as handled.
    EXPECT_TRUE(dialog->OnGesture(dialog->GetCancelButton(), RefPtr<Vesk::GestureEvent>(new Vesk::TapGestureEvent)));
    EXPECT_EQ(Zov::Button::Pressed, look(dialog->GetCancelButton()));
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(1u, ended.size()) << "cancel ends nothing";
}

// Every page's buttons stand on the page: inside the frame and above the two
// buttons across its bottom edge (the Back of the corruption's page ran over
// the frame and between the lower two).
TEST_F(EndTurnDialogTest, EveryPagesButtonsStayOnThePageClearOfTheLowerButtons)
{
    game->SetDisplayScale(2.0f);
    RefPtr<dialogtest::RoutingScene> scene = ShowScene(new dialogtest::RoutingScene);
    Zov::DialogPresenter dialogs;
    scene->dialogs = &dialogs;
    RefPtr<Zov::ConfirmEndTurnDialog> dialog(new Zov::ConfirmEndTurnDialog);
    dialog->SetText(&Render);
    scene->GetRoot()->AddChild(dialog);
    RefPtr<Zov::Player> player(new Zov::Player(nullptr));
    EndTurnFacts f;
    // Together these facts raise all five warnings, so the summary is at its fullest and each page
    // of details has numbers to show.
    f.uprisingMargin = 2, f.happiness = 3, f.requiredHappiness = 5;
    f.civilActions = 2;
    f.tacticGain = 3;
    f.famineShortage = 3, f.storedFood = 1, f.foodProduction = 2, f.foodConsumption = 6;
    f.corruptionResources = 2, f.blueInBank = 3;
    dialog->ShowWarnings(player, f);
    Frames(30, 33);
    struct Box {
        float x0, y0, x1, y1;
        // The comparisons are strict, so boxes that merely touch do not meet: one ending at x 10
        // and another starting at 10 are clear of each other.
        bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    // In the dialog's units; the buttons are anchored at their centres.
    auto box = [](const Duv::Area* b) {
        // The drawn size counts, not the unscaled one: a button at x 100, 80 wide and scaled by
        // 0.5, reaches from 80 to 120.
        const float w = b->GetWidth() * b->GetScaleX(), h = b->GetHeight() * b->GetScaleY();
        return Box{b->GetX() - w / 2, b->GetY() - h / 2, b->GetX() + w / 2, b->GetY() + h / 2};
    };
    const Box cancel = box(dialog->GetCancelButton()), end = box(dialog->GetEndTurnButton());
    for (int page = 1; page <= 5; ++page) {
        SCOPED_TRACE(page);
        dialog->ShowPage(page);
        const std::vector<Duv::Area*> buttons = dialog->GetPageButtons();
        // The summary has a button for the uprising, the tactic, the famine and the corruption.
        // Each of the pages 2 to 5 has one, the way back.
        EXPECT_EQ(page == 1 ? 4u : 1u, buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Box b = box(buttons[i]);
            EXPECT_GE(b.y0, 0);
            // y grows downwards, so the smaller y0 of the two lower buttons is the limit for the
            // page button's bottom edge.
            EXPECT_LE(b.y1, std::min(cancel.y0, end.y0)) << "above the lower buttons, inside the frame";
            EXPECT_FALSE(b.Meets(cancel) || b.Meets(end));
        }
    }
}

// With the texts laid out in a real font, every page button stands in the
// gap its paragraph leaves below itself: under its own paragraph's last line
// and above the next paragraph, clear of the other page buttons.
class EndTurnPageLayoutTest : public uitest::FontUITest {};

TEST_F(EndTurnPageLayoutTest, EachPageButtonStandsInTheGapBelowItsParagraph)
{
    RefPtr<Zov::ConfirmEndTurnDialog> dialog(new Zov::ConfirmEndTurnDialog);
    // Paragraphs of one and of two lines.
    const auto source = [](const char* key, const std::vector<int>& numbers, const Vesk::String& text) {
        std::string out = Render(key, numbers, text).CStr();
        // Keys of odd length get the long tail, which mixes both kinds of paragraph on a page:
        // "warning-civil" has 13 characters and wraps, "warning-uprising" has 16 and stays short.
        // Keys containing "more", among them the captions of the page buttons, are left short. The
        // result depends on the arguments alone, so building a page twice gives the same text.
        if (std::string(key).find("more") == std::string::npos && std::string(key).size() % 2)
            out += " and the reasons behind it, told at such a length that it needs a second line here";
        return Vesk::String(out.c_str());
    };
    dialog->SetText(source);
    root->AddChild(dialog);
    RefPtr<Zov::Player> player(new Zov::Player(nullptr));
    EndTurnFacts f;
    f.uprisingMargin = 2, f.happiness = 3, f.requiredHappiness = 5;
    f.civilActions = 2;
    f.tacticGain = 3;
    f.famineShortage = 3, f.storedFood = 1, f.foodProduction = 2, f.foodConsumption = 6;
    f.corruptionResources = 2, f.blueInBank = 3;
    dialog->ShowWarnings(player, f);
    auto* label = dynamic_cast<Duv::BMLabel*>(dialog->FindChild("text"));
    ASSERT_TRUE(label);
    // The height of a piece of the page's text as the dialog's label lays it out.
    RefPtr<Duv::BMLabel> measure(new Duv::BMLabel("#roboto", "", false));
    // Line mode, font size and width have to match the dialog's own label. Otherwise the lines
    // would break elsewhere and the measured heights would say nothing about the page.
    measure->SetLineMode(1);
    measure->SetFontSize(40);
    measure->SetSize(label->GetWidth(), 1000);
    auto height = [&](const std::string& text) {
        measure->SetText(text.c_str());
        return measure->GetTextSize().y;
    };
    const float line = height("X");
    // Without a usable font the heights would be meaningless and the checks below could pass for
    // nothing, so the test stops here.
    ASSERT_GT(line, 20) << "the font lays the text out";
    for (int page = 1; page <= 5; ++page) {
        SCOPED_TRACE(page);
        dialog->ShowPage(page);
        const std::string text = dialog->GetPageText().CStr();
        // Built again from the same facts and the same source, this page has the same text as the
        // dialog's, so its textLength offsets can be used to cut the dialog's text.
        const Zov::WarningPage built = Zov::BuildWarningPage(page, f, source);
        const std::vector<Duv::Area*> buttons = dialog->GetPageButtons();
        ASSERT_EQ(built.buttons.size(), buttons.size());
        // Starts at the dialog's top on each page, so the first button is also checked against
        // sticking out above it.
        float previousBottom = 0;
        for (size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(i);
            const float h = buttons[i]->GetHeight() * buttons[i]->GetScaleY();
            const float top = buttons[i]->GetY() - h / 2, bottom = buttons[i]->GetY() + h / 2;
            const size_t end = built.buttons[i].textLength;
            // The measured piece runs from the start of the page to the end of this paragraph, so
            // its height includes the paragraphs and gaps above.
            EXPECT_GE(top, label->GetY() + height(text.substr(0, end))) << "below its paragraph";
            // The next paragraph starts at the first letter after the line breaks.
            size_t next = end;
            while (text.compare(next, 6, "<br />") == 0) next += 6;
            // After the last paragraph the breaks run to the end of the text, and there is nothing
            // below to stay clear of.
            if (next < text.size()) {
                const float nextTop = label->GetY() + height(text.substr(0, next) + "X") - line;
                EXPECT_LE(bottom, nextTop) << "above the next paragraph";
            }
            EXPECT_GE(top, previousBottom) << "clear of the button before";
            previousBottom = bottom;
        }
    }
}

}  // namespace

