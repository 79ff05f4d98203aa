// The choice of a target: the slots of four players 250 apart from y 25 in
// a dialog 850 high, a target the card may not reach veiled and untappable,
// a lone legal target chosen at once, and confirm posting the play once.
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/dialogs/ChooseOpponentDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/widgets/Label.h"
#include "tests/game/YamlCards.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;

class RoutingScene : public shelltest::TestScene {
public:
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override
    {
        return dialogs && dialogs->OnGesture(dynamic_cast<Duv::Component*>(sender), event);
    }
    Zov::DialogPresenter* dialogs = nullptr;
};

class ChooseOpponentDialogTest : public widgettest::WidgetsTest {
protected:
    RefPtr<Zov::Player> Seat(int strength)
    {
        RefPtr<Zov::Player> player(new Zov::Player(nullptr));
        player->SetImage(new Zov::PlayerImage);
        player->GetImage()->player = player.Get();
        player->GetImage()->strength = strength;
        player->GetImage()->resources = 3;
        seats.push_back(player);
        return player;
    }
    void ClickOn(Duv::Component* c)
    {
        const Duv::Vec2f at = c->LocalToWorld(c->GetWidth() / 2, c->GetHeight() / 2);
        Click(at.x, at.y);
    }
    std::vector<Zov::Player*> Players() const
    {
        std::vector<Zov::Player*> out;
        for (const auto& s : seats) out.push_back(s.Get());
        return out;
    }
    gametest::YamlCards cards;
    std::vector<RefPtr<Zov::Player>> seats;
};

TEST_F(ChooseOpponentDialogTest, FourPlayersAClickOnASlotAndConfirm)
{
    game->SetDisplayScale(2.0f);
    RefPtr<RoutingScene> scene = ShowScene(new RoutingScene);
    Zov::DialogPresenter dialogs;
    scene->dialogs = &dialogs;
    const Zov::MilitaryCardDefinition* plunder = cards.Military("{id: PLUNDER_1, age: 1, type: A}");
    RefPtr<Zov::Player> attacker = Seat(9);
    RefPtr<Zov::Player> weak = Seat(2), strong = Seat(12), middling = Seat(5);
    attacker->GetImage()->militaryHand.push_back({plunder, false});
    RefPtr<Zov::ChooseOpponentDialog> dialog(new Zov::ChooseOpponentDialog(plunder, attacker, Players()));
    EXPECT_EQ(850, dialog->GetHeight());
    const std::vector<float> ys{dialog->GetSlot(weak)->GetY(), dialog->GetSlot(strong)->GetY(),
                                dialog->GetSlot(middling)->GetY()};
    EXPECT_EQ((std::vector<float>{25, 275, 525}), ys);
    EXPECT_FALSE(dialog->GetSlot(attacker));
    EXPECT_EQ(Vesk::String("+7"), dialog->GetDifferenceLabel(weak)->GetText());
    EXPECT_EQ(Vesk::String("-3"), dialog->GetDifferenceLabel(strong)->GetText());
    EXPECT_FALSE(dialog->CanTarget(strong));
    EXPECT_FALSE(dialog->GetTarget()) << "three slots: nothing chosen yet";

    std::vector<std::string> posted;
    dialog->SetChoiceSink([&](Zov::Player* a, Zov::Player* t, const Zov::MilitaryCardDefinition*, int index, bool commit) {
        posted.push_back(std::string(a == attacker.Get() ? "attacker" : "?") + (t == middling.Get() ? " middling " : " ?") +
                         std::to_string(index) + (commit ? " commit" : ""));
    });
    scene->GetRoot()->AddChild(dialog);
    dialog->Show();
    Frames(30, 33);
    ClickOn(dialog->GetConfirmButton());
    EXPECT_TRUE(posted.empty()) << "no target, no play";
    ClickOn(dialog->GetSlot(strong));
    EXPECT_FALSE(dialog->GetTarget()) << "a veiled slot selects nothing";
    ClickOn(dialog->GetSlot(middling));
    EXPECT_EQ(middling.Get(), dialog->GetTarget());
    ClickOn(dialog->GetConfirmButton());
    dialog->OnGesture(dialog->GetConfirmButton(), RefPtr<Vesk::GestureEvent>(new Vesk::TapGestureEvent));
    EXPECT_EQ((std::vector<std::string>{"attacker middling 0 commit"}), posted);
}

TEST_F(ChooseOpponentDialogTest, ALoneLegalTargetIsChosenAtOnce)
{
    const Zov::MilitaryCardDefinition* plunder = cards.Military("{id: PLUNDER_1, age: 1, type: A}");
    RefPtr<Zov::Player> attacker = Seat(9);
    RefPtr<Zov::Player> other = Seat(2);
    RefPtr<Zov::ChooseOpponentDialog> dialog(new Zov::ChooseOpponentDialog(plunder, attacker, Players()));
    EXPECT_EQ(820, dialog->GetHeight());
    EXPECT_EQ(other.Get(), dialog->GetTarget());
}

}  // namespace
