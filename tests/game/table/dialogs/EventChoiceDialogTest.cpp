// The choice among a question's answers: opened through the presenter,
// answered by a click for the player the dialog asks (not the one the table
// shows), a refused answer keeping it open, a second click posting nothing,
// and the shortage texts.
#include <algorithm>

#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/HimejiCastleSacrificeDialog.h"
#include "game/table/dialogs/AnswerButtons.h"
#include "game/table/dialogs/EventChoiceDialog.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Label.h"
#include "framework/ui/lists/UIScrollList.h"
#include "tests/game/YamlCards.h"
#include "tests/game/table/dialogs/DialogRoutingScene.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;
using Zov::AnswerOption;


// Shared ground for the tests of the answers: players who have a given list of answers to choose
// from, clicks on components, and a record of the sounds played.
class EventChoiceDialogTest : public widgettest::WidgetsTest {
protected:
    RefPtr<Zov::Player> Answering(std::vector<AnswerOption> answers)
    {
        // The dialogs take their answers from the player's image, so a player with nothing but an
        // image holding the list is enough to open one.
        RefPtr<Zov::Player> player(new Zov::Player(nullptr));
        player->SetImage(new Zov::PlayerImage);
        player->GetImage()->answers = std::move(answers);
        return player;
    }
    void ClickOn(Duv::Component* c)
    {
        // Converted to world coordinates, so the click lands on the component's middle whatever
        // its place in the dialog.
        const Duv::Vec2f at = c->LocalToWorld(c->GetWidth() / 2, c->GetHeight() / 2);
        Click(at.x, at.y);
    }
    widgettest::RecordingSounds sounds;
};

TEST_F(EventChoiceDialogTest, AnsweredByAClickForTheAskedPlayer)
{
    game->SetDisplayScale(2.0f);
    RefPtr<dialogtest::RoutingScene> scene = ShowScene(new dialogtest::RoutingScene);
    Zov::DialogPresenter dialogs;
    scene->dialogs = &dialogs;
    // The second flag says whether the answer may be given, and just "refused" has it off. The
    // first flag is off for "third", which can be picked all the same.
    RefPtr<Zov::Player> asked = Answering({AnswerOption(true, true, "first"), AnswerOption(true, false, "refused"),
                                           AnswerOption(false, true, "third")});
    RefPtr<Zov::UnresolvedAction> question(new Zov::UnresolvedAction(Zov::UnresolvedAction::Event, nullptr));
    ASSERT_TRUE(dialogs.ShowQuestionDialog(Zov::QuestionDialog::Choice, asked, question));
    // The presenter chooses the class of dialog from the kind asked for, so the cast is also the
    // check that Choice opened the right one.
    auto* dialog = dynamic_cast<Zov::EventChoiceDialog*>(dialogs.GetQuestionDialog());
    ASSERT_TRUE(dialog);
    std::vector<std::pair<Zov::Player*, int>> posted;
    // The sink receives the player and the index of the answer. Keeping the player shows that the
    // answer is posted for the one the dialog asks.
    dialog->SetAnswerSink([&](Zov::Player* p, int i) { posted.push_back({p, i}); });
    // A refused answer gets a button too, so the buttons match the answers index by index.
    ASSERT_EQ(3u, dialog->GetAnswerButtons().size());
    Frames(30, 33);

    ClickOn(dialog->GetAnswerButtons()[1]);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(dialog->IsShown()) << "a refused answer keeps it open";
    // The whole list of sounds is compared, so this has to come before the next click.
    EXPECT_EQ((std::vector<std::string>{"sounds/BUTTON_DISABLED"}), sounds.Paths());

    ClickOn(dialog->GetAnswerButtons()[2]);
    // The index is the answer's place in the player's list, counted with the refused one before
    // it.
    EXPECT_EQ((std::vector<std::pair<Zov::Player*, int>>{{asked.Get(), 2}}), posted);
    EXPECT_FALSE(dialog->IsShown());
    // The dialog is closed by now, so the tap is handed to its handler directly. Answer 0 is an
    // allowed one: nothing but the answer already given can keep it from being posted.
    dialog->OnGesture(dialog->GetAnswerButtons()[0], RefPtr<Vesk::GestureEvent>(new Vesk::TapGestureEvent));
    EXPECT_EQ(1u, posted.size()) << "one answer per dialog";

    // Player and question are the same as before, so the kind alone decides on the other class of
    // dialog. The first dialog's pointer is not used from here on.
    EXPECT_TRUE(dialogs.ShowQuestionDialog(Zov::QuestionDialog::HimejiDefence, asked, question));
    EXPECT_TRUE(dynamic_cast<Zov::HimejiCastleSacrificeDialog*>(dialogs.GetQuestionDialog()))
        << "the castle's owner defends with its sacrifice";
}

TEST_F(EventChoiceDialogTest, EveryAnswerButtonHasACaption)
{
    // The "nothing" answer and a plain yes come without a label of their own.
    RefPtr<Zov::Player> player = Answering({AnswerOption(true, true, "Gain 1 food"), AnswerOption(false, true, ""),
                                            AnswerOption(true, true, "")});
    RefPtr<Zov::UnresolvedAction> question(new Zov::UnresolvedAction(Zov::UnresolvedAction::Event, nullptr));
    // Built without a presenter or a scene: the buttons and their captions are ready once the
    // constructor has run.
    RefPtr<Zov::EventChoiceDialog> dialog(new Zov::EventChoiceDialog(question, player));
    std::vector<std::string> captions;
    for (const auto& button : dialog->GetAnswerButtons()) {
        auto* caption = dynamic_cast<Duv::BMLabel*>(button->FindChild("caption"));
        // A button without a caption label adds "(none)" instead of being skipped, so a failure
        // shows which of the buttons it was.
        captions.push_back(caption ? caption->GetText().CStr() : "(none)");
    }
    // A label of its own is shown unchanged. Without one the first flag decides: off gives the
    // "nothing" text, on gives the "ok" text.
    EXPECT_EQ((std::vector<std::string>{"Gain 1 food", "ab-event-nothing", "ab-event-ok"}), captions);
}

TEST_F(EventChoiceDialogTest, TheShortageTexts)
{
    struct Case {
        std::vector<AnswerOption> answers;
        const char* text;
    } cases[] = {
        // An empty bank leaves the rules' one plain answer: nothing can be gained.
        {{AnswerOption(false, true, "Continue")}, "dt_no_blue_tokens"},
        {{AnswerOption(1, 0, true, "1 food"), AnswerOption(0, 1, true, "1 resource")}, "dt_blue_token_shortage"},
        // A lone gain still has something to gain.
        {{AnswerOption(1, 0, true, "1 food")}, "dt_blue_token_shortage"},
    };
    for (const Case& c : cases) {
        RefPtr<Zov::Player> player = Answering(c.answers);
        // The question is alike in each case, so the difference in the text comes from the answers
        // alone. The "Continue" answer is also a single one, like the lone food, but it carries no
        // gain, and that is what selects dt_no_blue_tokens.
        RefPtr<Zov::UnresolvedAction> question(
            new Zov::UnresolvedAction(Zov::UnresolvedAction::BlueTokenShortage, nullptr));
        RefPtr<Zov::EventChoiceDialog> dialog(new Zov::EventChoiceDialog(question, player));
        EXPECT_TRUE(dialog->IsShortage());
        // An ASSERT, because the next line reads the text through this pointer.
        ASSERT_TRUE(dialog->GetTextLabel());
        EXPECT_EQ(Vesk::String(c.text), dialog->GetTextLabel()->GetText());
    }
}

TEST_F(EventChoiceDialogTest, TheAnswersWithoutALabelSayWhatTheyDoAndCost)
{
    gametest::YamlCards cards;
    const Zov::CardDefinition* code = cards.Civil("{id: CODE_OF_LAWS, age: 1, type: civil}");
    AnswerOption develop(AnswerOption::Develop, true, code);
    // Costs are stored as negative changes and shown without the sign: -3 science is expected as a
    // 3 before its icon.
    develop.science = -3;
    AnswerOption revolution(AnswerOption::DevelopRevolution, true, code);
    revolution.science = -5;
    AnswerOption build(AnswerOption::Build, true, code);
    build.resources = -4;
    AnswerOption raise(AnswerOption::RaisePopulation, true, nullptr);
    raise.food = -2;
    // A gain of 1 food with an empty label. Unlike a plain yes it gets no text in its place and is
    // expected not to be shown.
    AnswerOption gain(1, 0, true, "");
    struct Case {
        AnswerOption answer;
        const char* caption;
        // Null stands for an answer that costs nothing, whose cost text then has to be empty.
        const char* costIcon;
        int cost;
        bool shown;
    } cases[] = {
        {raise, "ab-raise-population", "food", 2, true},
        {develop, "ab-develop-tech", "science", 3, true},
        {revolution, "ab-develop-tech-revolution", "science", 5, true},
        {build, "ab-build", "resources", 4, true},
        {AnswerOption(true, true, ""), "ab-event-ok", nullptr, 0, true},
        {AnswerOption(false, true, ""), "ab-event-nothing", nullptr, 0, true},
        {AnswerOption(true, true, "Gain 1 food"), "Gain 1 food", nullptr, 0, true},
        {gain, "", nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const Zov::AnswerButtonText text = Zov::GetAnswerButtonText(c.answer);
        EXPECT_EQ(c.shown, text.shown);
        // Just the beginning is compared, so a caption may go on after the key. For the hidden
        // gain the expected beginning is empty and matches anything; there the shown flag is the
        // check that counts.
        EXPECT_TRUE(std::string(text.caption.CStr()).rfind(c.caption, 0) == 0) << text.caption.CStr();
        if (c.costIcon) {
            // The number has to stand directly before the image, "3<img" for the develop answer,
            // and the next check looks for the name of the icon in the same text.
            EXPECT_NE(std::string::npos, std::string(text.cost.CStr()).find(std::to_string(c.cost) + "<img")) << text.cost.CStr();
            EXPECT_NE(std::string::npos, std::string(text.cost.CStr()).find(c.costIcon));
        } else {
            EXPECT_TRUE(text.cost.IsEmpty());
        }
    }
}

// The answers are action buttons: the cost part first, as wide as the widest
// cost, so the captions beside them start at one line and none runs into a
// cost; an answer without a cost keeps its whole face for the caption; an
// answer not allowed is drawn faded.
TEST_F(EventChoiceDialogTest, TheCostsLineUpBesideTheCaptions)
{
    game->SetDisplayScale(2.0f);
    RefPtr<dialogtest::RoutingScene> scene = ShowScene(new dialogtest::RoutingScene);
    Zov::DialogPresenter dialogs;
    scene->dialogs = &dialogs;
    gametest::YamlCards cards;
    const Zov::CardDefinition* code = cards.Civil("{id: CODE_OF_LAWS, age: 1, type: civil}");
    AnswerOption develop(AnswerOption::Develop, true, code);
    develop.science = -3;
    AnswerOption build(AnswerOption::Build, true, code);
    // One cost of a single digit and one of two digits differ in width, so the captions line up
    // only if both buttons leave room for the wider one.
    build.resources = -12;
    RefPtr<Zov::Player> asked = Answering({develop, build, AnswerOption(true, true, "Gain 1 food"),
                                           AnswerOption(false, false, "Not now")});
    RefPtr<Zov::UnresolvedAction> question(new Zov::UnresolvedAction(Zov::UnresolvedAction::Event, nullptr));
    ASSERT_TRUE(dialogs.ShowQuestionDialog(Zov::QuestionDialog::Choice, asked, question));
    auto* dialog = dynamic_cast<Zov::EventChoiceDialog*>(dialogs.GetQuestionDialog());
    ASSERT_TRUE(dialog);
    const auto& buttons = dialog->GetAnswerButtons();
    ASSERT_EQ(4u, buttons.size());
    // Answers without a cost are expected to be of the same button class, so the cost and caption
    // parts can be looked up alike on all four.
    for (size_t i = 0; i < buttons.size(); ++i) ASSERT_TRUE(dynamic_cast<Zov::ButtonWithCost*>(buttons[i].Get())) << i;
    auto side = [&](size_t i) { return dynamic_cast<Duv::BMLabel*>(buttons[i]->FindChild("cost")); };
    auto caption = [&](size_t i) { return buttons[i]->FindChild("caption"); };
    // Both lookups give null when the part is missing, so they are checked once here before the
    // lines below use them freely.
    for (size_t i = 0; i < buttons.size(); ++i) ASSERT_TRUE(side(i) && caption(i)) << i;
    EXPECT_NE(std::string::npos, std::string(side(1)->GetText().CStr()).find("12")) << "the cost is beside, not in the caption";
    EXPECT_EQ(std::string::npos, std::string(static_cast<Duv::BMLabel*>(caption(1))->GetText().CStr()).find("12"));
    // Without a font at hand nothing measures: the costs then get a quarter of the button.
    float widest = std::max(side(0)->GetTextSize().x, side(1)->GetTextSize().x);
    if (widest <= 0) widest = 0.25f * buttons[0]->GetWidth();
    // Just the first two answers have a cost. Their cost parts start at the same x and their
    // captions are equally wide.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(side(0)->GetX(), side(i)->GetX());
        EXPECT_GE(side(i)->GetWidth(), widest);
        EXPECT_FLOAT_EQ(caption(0)->GetWidth(), caption(i)->GetWidth());
        // The order from left to right is cost, then caption, then the button's edge, with no
        // overlap.
        EXPECT_LE(side(i)->GetX() + side(i)->GetWidth(), caption(i)->GetX());
        EXPECT_LE(caption(i)->GetX() + caption(i)->GetWidth(), buttons[i]->GetWidth());
        EXPECT_EQ(255, buttons[i]->GetColor().a);
    }
    EXPECT_FALSE(side(2)->IsVisible()) << "no cost, no side label";
    EXPECT_GT(caption(2)->GetWidth(), caption(0)->GetWidth()) << "its caption keeps the whole face";
    // 191 is about three quarters of the full 255 that the allowed answers have.
    EXPECT_EQ(191, buttons[3]->GetColor().a) << "an answer not allowed is faded";
    EXPECT_EQ(Zov::Button::Disabled, static_cast<Zov::Button*>(buttons[3].Get())->GetVisualState());
}

TEST_F(EventChoiceDialogTest, ALongListScrollsInsideTheDialogBesideItsCard)
{
    game->SetDisplayScale(2.0f);
    RefPtr<dialogtest::RoutingScene> scene = ShowScene(new dialogtest::RoutingScene);
    Zov::DialogPresenter dialogs;
    scene->dialogs = &dialogs;
    gametest::YamlCards cards;
    const Zov::MilitaryCardDefinition* event = cards.Military("{id: RAIDERS, age: 1, type: E}");
    // One list that fits and one that has to scroll: the scrollbar is expected for more than five
    // answers.
    for (size_t count : {3u, 8u}) {
        SCOPED_TRACE(count);
        std::vector<AnswerOption> answers;
        for (size_t i = 0; i < count; ++i) answers.emplace_back(true, true, Vesk::String::Format("answer %d", int(i)));
        RefPtr<Zov::Player> asked = Answering(answers);
        RefPtr<Zov::UnresolvedAction> question(new Zov::UnresolvedAction(Zov::UnresolvedAction::Event, event));
        ASSERT_TRUE(dialogs.ShowQuestionDialog(Zov::QuestionDialog::Choice, asked, question));
        auto* dialog = dynamic_cast<Zov::EventChoiceDialog*>(dialogs.GetQuestionDialog());
        ASSERT_TRUE(dialog);
        std::vector<int> posted;
        // The sink refers to this round's posted list, which is one reason why the dialog is
        // closed at the end of each round, before the list goes out of scope.
        dialog->SetAnswerSink([&](Zov::Player*, int i) { posted.push_back(i); });
        // The question's card stands at the left, 720 high.
        auto* card = dynamic_cast<Zov::MilitaryCard*>(dialog->GetShownCard());
        ASSERT_TRUE(card);
        EXPECT_EQ(event, card->GetDefinition());
        EXPECT_FLOAT_EQ(-100, card->GetX());
        // The drawn height is the card's own height times its scale, with half a unit allowed for
        // rounding.
        EXPECT_NEAR(720, card->GetHeight() * card->GetScaleY(), 0.5f);
        Duv::UIScrollList* list = dialog->GetList();
        ASSERT_TRUE(list);
        EXPECT_NEAR(card->GetWidth() * card->GetScaleX(), list->GetX(), 0.5f);
        EXPECT_LE(list->GetY() + list->GetHeight(), dialog->GetHeight()) << "every answer stays inside the dialog";
        EXPECT_EQ(count > 5, list->HasScrollbar());
        const float buttonWidth = dialog->GetAnswerButtons()[0]->GetWidth();
        // The buttons fill what the list's position leaves, less a margin of 100 and, when there
        // is a scrollbar, another 30 for it. In a dialog 1500 wide with the list at 500 that makes
        // 900 for three answers and 870 for eight.
        EXPECT_FLOAT_EQ(dialog->GetWidth() - list->GetX() - 100 - (count > 5 ? 30 : 0), buttonWidth);
        Frames(30, 33);
        // The last answer is reached by scrolling to it.
        list->ScrollToItem(int32_t(count - 1));
        // Gives the list some frames to get there before the last button is looked for.
        Frames(10, 33);
        Duv::Component* last = dialog->GetAnswerButtons()[count - 1];
        // A button out of view may have no parent, and clicking needs its place in the scene, so
        // this is checked before the click.
        ASSERT_TRUE(last->GetParent()) << "in view";
        ClickOn(last);
        // The index posted is the place in the whole list, 7 of the eight answers, not the row on
        // which the button stands after scrolling.
        EXPECT_EQ((std::vector<int>{int(count - 1)}), posted);
        EXPECT_FALSE(dialog->IsShown());
        dialogs.CloseQuestionDialog();
    }
}

}  // namespace
