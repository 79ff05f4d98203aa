// The answer to a pact offer: opened through the presenter for the receiver
// (not the player the table shows), answered once however often the button
// is clicked before the session takes the answer.
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/session/InfoDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/PactNegotiationArea.h"
#include "game/table/dialogs/ChoosePactPartnerDialog.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/faces/MyCard.h"
#include "tests/game/YamlCards.h"
#include "tests/game/table/dialogs/DialogRoutingScene.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;


class PactNegotiationTest : public widgettest::WidgetsTest {
protected:
    void ClickOn(Duv::Component* c)
    {
        const Duv::Vec2f at = c->LocalToWorld(c->GetWidth() / 2, c->GetHeight() / 2);
        Click(at.x, at.y);
    }
    gametest::YamlCards cards;
};

TEST_F(PactNegotiationTest, TheReceiverAnswersOnce)
{
    game->SetDisplayScale(2.0f);
    RefPtr<dialogtest::RoutingScene> scene = ShowScene(new dialogtest::RoutingScene);
    Zov::DialogPresenter dialogs;
    scene->dialogs = &dialogs;
    RefPtr<Zov::Player> offerer(new Zov::Player(nullptr)), receiver(new Zov::Player(nullptr));
    // The presenter holds a shown state dialog's model: it is counted.
    Zov::InfoDialogRef held(new Zov::InfoDialog(Zov::InfoDialog::PactNegotiation));
    Zov::InfoDialog& model = *held;
    model.militaryCards.push_back(cards.Military("{id: TRADE_ROUTES_AGREEMENT, age: 1, type: P}"));
    model.players = {offerer.Get(), receiver.Get()};
    ASSERT_TRUE(dialogs.ShowStateDialog(model, {offerer.Get(), receiver.Get()}));
    auto* dialog = dynamic_cast<Zov::PactNegotiationArea*>(dialogs.GetStateDialog());
    ASSERT_TRUE(dialog);
    // The pact's card at the left; TRADE_ROUTES_AGREEMENT has sides: the switch shows them.
    ASSERT_TRUE(dialog->GetShownCard());
    EXPECT_FLOAT_EQ(-100, dialog->GetShownCard()->GetX());
    ASSERT_TRUE(dialog->GetSides() || model.militaryCards[0]->GetPactFlag());
    // Both avatars 200 high on one row at 200, a sixth of the span in from its
    // ends, the span starting 80 right of the card.
    const Duv::Component* card = dialog->GetShownCard();
    const float left = card->GetX() + card->GetWidth() * card->GetScaleX() + 80, span = dialog->GetWidth() - 80 - left;
    const struct {
        const char* name;
        float x;
    } avatars[] = {{"offerer", left + span / 6}, {"receiver", left + 5 * span / 6}};
    for (const auto& a : avatars) {
        Duv::Component* avatar = dialog->FindChild(a.name);
        ASSERT_TRUE(avatar) << a.name;
        EXPECT_NEAR(a.x, avatar->GetX(), 0.5f) << a.name;
        EXPECT_FLOAT_EQ(200, avatar->GetY()) << a.name;
        EXPECT_FLOAT_EQ(200, avatar->GetHeight() * avatar->GetScaleY()) << a.name;
    }
    std::vector<std::pair<Zov::Player*, bool>> answers;
    dialog->SetAnswerSink([&](Zov::Player* p, bool accepted) { answers.push_back({p, accepted}); });
    Frames(30, 33);

    ClickOn(dialog->GetDealButton());
    ClickOn(dialog->GetDealButton());
    ClickOn(dialog->GetRefuseButton());
    EXPECT_EQ((std::vector<std::pair<Zov::Player*, bool>>{{receiver.Get(), true}}), answers);
    EXPECT_TRUE(dialog->IsAnswered());
    ASSERT_TRUE(dialog->GetPactCard());
    EXPECT_FALSE(dialog->GetPactCard()->GetWrittenNote().IsEmpty()) << "a deal leaves the card's note";

    dialogs.HideStateDialog(model);
    EXPECT_FALSE(dialogs.GetStateDialog());

    // The receiver as side A: the switch says so; a refusal empties the card's note.
    Zov::InfoDialogRef sided(new Zov::InfoDialog(Zov::InfoDialog::PactNegotiation));
    sided->militaryCards = model.militaryCards;
    sided->players = model.players;
    sided->flag = true;
    ASSERT_TRUE(dialogs.ShowStateDialog(*sided, {offerer.Get(), receiver.Get()}));
    auto* refused = dynamic_cast<Zov::PactNegotiationArea*>(dialogs.GetStateDialog());
    ASSERT_TRUE(refused && refused->GetSides() && refused->GetPactCard());
    EXPECT_EQ(receiver.Get(), refused->GetSides()->GetSideA());
    EXPECT_FALSE(refused->GetPactCard()->GetWrittenNote().IsEmpty());
    refused->SetAnswerSink([&](Zov::Player* p, bool accepted) { answers.push_back({p, accepted}); });
    Frames(30, 33);
    ClickOn(refused->GetRefuseButton());
    EXPECT_EQ(false, answers.back().second);
    EXPECT_TRUE(refused->GetPactCard()->GetWrittenNote().IsEmpty());
    dialogs.HideStateDialog(*sided);
}

}  // namespace
