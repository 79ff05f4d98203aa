// The choice among a question's answers: opened through the presenter,
// answered by a click for the player the dialog asks (not the one the table
// shows), a refused answer keeping it open, a second click posting nothing,
// and the shortage texts.
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/HimejiCastleSacrificeDialog.h"
#include "game/table/dialogs/EventChoiceDialog.h"
#include "game/table/widgets/Label.h"
#include "tests/game/table/dialogs/DialogRoutingScene.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;
using Zov::AnswerOption;


class EventChoiceDialogTest : public widgettest::WidgetsTest {
protected:
    RefPtr<Zov::Player> Answering(std::vector<AnswerOption> answers)
    {
        RefPtr<Zov::Player> player(new Zov::Player(nullptr));
        player->SetImage(new Zov::PlayerImage);
        player->GetImage()->answers = std::move(answers);
        return player;
    }
    void ClickOn(Duv::Component* c)
    {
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
    RefPtr<Zov::Player> asked = Answering({AnswerOption(true, true, "first"), AnswerOption(true, false, "refused"),
                                           AnswerOption(false, true, "third")});
    RefPtr<Zov::UnresolvedAction> question(new Zov::UnresolvedAction(Zov::UnresolvedAction::Event, nullptr));
    ASSERT_TRUE(dialogs.ShowQuestionDialog(Zov::QuestionDialog::Choice, asked, question));
    auto* dialog = dynamic_cast<Zov::EventChoiceDialog*>(dialogs.GetQuestionDialog());
    ASSERT_TRUE(dialog);
    std::vector<std::pair<Zov::Player*, int>> posted;
    dialog->SetAnswerSink([&](Zov::Player* p, int i) { posted.push_back({p, i}); });
    ASSERT_EQ(3u, dialog->GetAnswerButtons().size());
    Frames(30, 33);

    ClickOn(dialog->GetAnswerButtons()[1]);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(dialog->IsShown()) << "a refused answer keeps it open";
    EXPECT_EQ((std::vector<std::string>{"sounds/BUTTON_DISABLED"}), sounds.Paths());

    ClickOn(dialog->GetAnswerButtons()[2]);
    EXPECT_EQ((std::vector<std::pair<Zov::Player*, int>>{{asked.Get(), 2}}), posted);
    EXPECT_FALSE(dialog->IsShown());
    dialog->OnGesture(dialog->GetAnswerButtons()[0], RefPtr<Vesk::GestureEvent>(new Vesk::TapGestureEvent));
    EXPECT_EQ(1u, posted.size()) << "one answer per dialog";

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
    RefPtr<Zov::EventChoiceDialog> dialog(new Zov::EventChoiceDialog(question, player));
    std::vector<std::string> captions;
    for (const auto& button : dialog->GetAnswerButtons()) {
        auto* caption = dynamic_cast<Zov::Label*>(button->FindChild("caption"));
        captions.push_back(caption ? caption->GetText().CStr() : "(none)");
    }
    EXPECT_EQ((std::vector<std::string>{"Gain 1 food", "ab-event-nothing", "ab-event-ok"}), captions);
}

TEST_F(EventChoiceDialogTest, TheShortageTexts)
{
    struct Case {
        std::vector<AnswerOption> answers;
        const char* text;
    } cases[] = {
        {{AnswerOption(0, true, nullptr)}, "dt_no_blue_tokens"},
        {{AnswerOption(0, true, nullptr), AnswerOption(0, true, nullptr)}, "dt_blue_token_shortage"},
    };
    for (const Case& c : cases) {
        RefPtr<Zov::Player> player = Answering(c.answers);
        RefPtr<Zov::UnresolvedAction> question(
            new Zov::UnresolvedAction(Zov::UnresolvedAction::BlueTokenShortage, nullptr));
        RefPtr<Zov::EventChoiceDialog> dialog(new Zov::EventChoiceDialog(question, player));
        EXPECT_TRUE(dialog->IsShortage());
        ASSERT_TRUE(dialog->GetTextLabel());
        EXPECT_EQ(Vesk::String(c.text), dialog->GetTextLabel()->GetText());
    }
}

}  // namespace
