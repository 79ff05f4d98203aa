// Picking military cards by dragging them through the gesture router: up
// into the selection (kept sorted by the cards' values), down back into the
// hand, and a card the dialog refuses flashing the selection red.
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/DialogWithMilitaryHand.h"
#include "tests/game/YamlCards.h"
#include "tests/game/table/dialogs/DialogRoutingScene.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;

// At most two cards.
class PickTwo : public Zov::DialogWithMilitaryHand {
public:
    using DialogWithMilitaryHand::DialogWithMilitaryHand;
    // Asked before the card joins the selection: with none or one chosen it may come in, with two
    // it is refused.
    bool CanSelectHandCard(const Zov::MilitaryCardDefinition*) override { return GetSelectedValues().size() < 2; }
    // A pick is logged as the card's value and a return as its negative. Value 0 has no sign, so
    // only the return of another card can be told from a pick.
    void OnHandCardSelected(const Zov::MilitaryCardDefinition*, int value) override { log.push_back(value); }
    void OnHandCardDeselected(const Zov::MilitaryCardDefinition*, int value) override { log.push_back(-value); }
    std::vector<int> log;
};


// Only the router drag and the cards are shared; each test builds its own player and dialog, as
// the second one needs no scene.
class MilitaryHandDialogTest : public widgettest::WidgetsTest {
protected:
    // A press, a few moves and a release through the router.
    void Drag(Duv::Component* from, float dy)
    {
        // Taken from where the component stands now, so the same call works for a card in the hand
        // and for one already in the selection.
        const Duv::Vec2f at = from->LocalToWorld(from->GetWidth() / 2, from->GetHeight() / 2);
        router.HandleButton(0, true, int32_t(at.x), int32_t(at.y));
        for (int i = 1; i <= 4; ++i) {
            s_clock += 30;
            router.HandleMotion(int32_t(at.x), int32_t(at.y + dy * float(i) / 4));
            Frame(16);
        }
        s_clock += 30;
        router.HandleButton(0, false, int32_t(at.x), int32_t(at.y + dy));
        Frame(16);
    }
    gametest::YamlCards cards;
};

TEST_F(MilitaryHandDialogTest, CardsDraggedUpAndDownStaySortedAndARefusalFlashes)
{
    game->SetDisplayScale(2.0f);
    RefPtr<dialogtest::RoutingScene> scene = ShowScene(new dialogtest::RoutingScene);
    Zov::DialogPresenter dialogs;
    scene->dialogs = &dialogs;
    RefPtr<Zov::Player> player(new Zov::Player(nullptr));
    player->SetImage(new Zov::PlayerImage);
    // A card's value is its place in this list, 0 to 3, and the first letter of its id picks its
    // type.
    for (const char* id : {"DEF_A", "DEF_B", "AGG_C", "DEF_D"}) {
        const std::string type = id[0] == 'D' ? "D" : "A";
        player->GetImage()->militaryHand.push_back(
            {cards.Military(std::string("{id: ") + id + ", age: 1, type: " + type + "}"), false});
    }
    RefPtr<PickTwo> dialog(new PickTwo(scene.Get()));
    dialog->SetSize(1600, 1000);
    dialog->GetHand()->SetPosition(100, 600);
    dialog->GetHand()->SetSize(1400, 320);
    // The selection ends at 470 and the hand starts at 600, so dragging up picks a card and
    // dragging down returns it.
    dialog->GetSelection()->SetPosition(100, 150);
    dialog->GetSelection()->SetSize(1400, 320);
    scene->GetRoot()->AddChild(dialog);
    dialog->FillHand(player, false);
    dialog->EnableCardDragging();
    // The cards need their places before the drags below aim at them.
    dialog->GetHand()->Layout(0);
    dialog->Show();
    Frames(30, 33);
    ASSERT_EQ(4, dialog->GetHand()->GetCardCount());
    // The pointers are taken while the hand is full, since the index of a card changes once others
    // have left.
    Duv::Card* c3 = dialog->GetHand()->GetCard(3);
    Duv::Card* c0 = dialog->GetHand()->GetCard(0);
    Duv::Card* c1 = dialog->GetHand()->GetCard(1);

    // The last card goes first, so that the order of picking differs from the order by value.
    Drag(c3, -200);
    Drag(c0, -200);
    EXPECT_EQ((std::vector<int>{0, 3}), dialog->GetSelectedValues()) << "sorted by value, not by order of picking";
    Drag(c1, -200);
    EXPECT_EQ((std::vector<int>{0, 3}), dialog->GetSelectedValues()) << "a third card is refused";
    EXPECT_TRUE(dialog->GetHand()->HasCard(c1));
    // Red shows as a low green channel. It is read right after the drag, before the later frames
    // bring the colour back to 255.
    EXPECT_LT(dialog->GetSelection()->GetDisplayedColor().g, 64) << "the refusal flashes red";
    Frames(20, 33);
    EXPECT_EQ(255, dialog->GetSelection()->GetDisplayedColor().g);

    Drag(c3, 200);
    EXPECT_EQ((std::vector<int>{0}), dialog->GetSelectedValues());
    // The refused card left no entry: neither callback ran for it.
    EXPECT_EQ((std::vector<int>{3, 0, -3}), dialog->log);
    // Card 0 is still selected, so the hand holds the values 1, 2 and 3, and the returned card
    // stands last, at index 2.
    EXPECT_EQ(c3, dialog->GetHand()->GetCard(2)) << "back in its place by value";
}

// Only the filling of the hand is checked, so the dialog has no scene and is not shown.
TEST_F(MilitaryHandDialogTest, OnlyBonusCardsWhenAsked)
{
    RefPtr<Zov::Player> player(new Zov::Player(nullptr));
    player->SetImage(new Zov::PlayerImage);
    player->GetImage()->militaryHand.push_back({cards.Military("{id: AGG, age: 1, type: A}"), false});
    player->GetImage()->militaryHand.push_back({cards.Military("{id: BONUS, age: 1, type: B}"), false});
    RefPtr<Zov::DialogWithMilitaryHand> dialog(new Zov::DialogWithMilitaryHand(nullptr));
    dialog->FillHand(player, true);
    EXPECT_EQ(1, dialog->GetHand()->GetCardCount());
    // Filling again replaces what was there: added to the bonus card already in the hand, the two
    // would make three.
    dialog->FillHand(player, false);
    EXPECT_EQ(2, dialog->GetHand()->GetCardCount()) << "filled afresh";
}

}  // namespace
