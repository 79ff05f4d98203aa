// The answer to an aggression: attack 6 against defence 4 with two usable
// military actions; an age II bonus card dragged into a slot raises the
// defence to 8 and enables defend, a third card is refused, and defend
// answers once, for the defender, with the cards' hand indices in value order.
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/PlayDefenseCardsDialog.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/panels/Avatar.h"
#include "tests/game/YamlCards.h"
#include "tests/game/table/dialogs/DialogRoutingScene.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;


// Sends raw button and motion input through the router, so a drag passes the same gesture
// recognition as a real pointer before the dialog sees it.
class DefenseDialogTest : public widgettest::WidgetsTest {
protected:
    void Drag(Duv::Component* from, float dy)
    {
        const Duv::Vec2f at = from->LocalToWorld(from->GetWidth() / 2, from->GetHeight() / 2);
        router.HandleButton(0, true, int32_t(at.x), int32_t(at.y));
        // Four steps of a quarter each: for dy = -300 the pointer goes to -75, -150, -225 and
        // -300. The clock moves 30 before each step, so the router sees a movement in time and not
        // a jump.
        for (int i = 1; i <= 4; ++i) {
            s_clock += 30;
            router.HandleMotion(int32_t(at.x), int32_t(at.y + dy * float(i) / 4));
            Frame(16);
        }
        s_clock += 30;
        // The release is at the end point of the last step, so the card is dropped where the
        // motion ended.
        router.HandleButton(0, false, int32_t(at.x), int32_t(at.y + dy));
        Frame(16);
    }
    void ClickOn(Duv::Component* c)
    {
        const Duv::Vec2f at = c->LocalToWorld(c->GetWidth() / 2, c->GetHeight() / 2);
        Click(at.x, at.y);
    }
    gametest::YamlCards cards;
};

TEST_F(DefenseDialogTest, DefendOnceTheDefenceReachesTheAttack)
{
    game->SetDisplayScale(2.0f);
    RefPtr<dialogtest::RoutingScene> scene = ShowScene(new dialogtest::RoutingScene);
    Zov::DialogPresenter dialogs;
    scene->dialogs = &dialogs;
    RefPtr<Zov::Player> attacker(new Zov::Player(nullptr)), defender(new Zov::Player(nullptr));
    attacker->SetImage(new Zov::PlayerImage);
    defender->SetImage(new Zov::PlayerImage);
    Zov::PlayerImage& board = *defender->GetImage();
    // With strength 4 and two military actions the defence starts at 4 and the dialog offers two
    // slots.
    board.strength = 4;
    board.militaryActions = 2;
    // The order matters: the answer names cards by their index here, RAIDERS 0, BONUS_II 1 and
    // BONUS_I 2.
    board.militaryHand = {{cards.Military("{id: RAIDERS, age: 1, type: A}"), false},
                          {cards.Military("{id: BONUS_II, age: 2, type: B}"), false},
                          {cards.Military("{id: BONUS_I, age: 1, type: B}"), false}};
    RefPtr<Zov::UnresolvedAction> aggression(new Zov::UnresolvedAction(
        Zov::UnresolvedAction::Aggression, cards.Military("{id: RAID, age: 1, type: A}"), attacker.Get(),
        defender.Get(), 6));
    RefPtr<Zov::PlayDefenseCardsDialog> dialog(new Zov::PlayDefenseCardsDialog(aggression, scene.Get()));
    std::vector<std::string> answers;
    // The sink turns each answer into one string, for example "defender defends 0 1", so the
    // player, the decision, the cards and the number of calls are checked in one comparison.
    dialog->SetAnswerSink([&](Zov::Player* who, bool defend, const std::vector<int>& cardsChosen) {
        std::string a = std::string(who == defender.Get() ? "defender " : "other ") + (defend ? "defends" : "concedes");
        for (int c : cardsChosen) a += " " + std::to_string(c);
        answers.push_back(a);
    });
    scene->GetRoot()->AddChild(dialog);
    dialog->Show();
    Frames(30, 33);
    EXPECT_EQ(6, dialog->GetAttack());
    EXPECT_EQ(4, dialog->GetDefence());
    EXPECT_EQ(2, dialog->GetSlotCount());
    EXPECT_FALSE(dialog->IsDefended());
    // The aggression's card at the left, a portrait at each end of the panel, an empty slot per action.
    ASSERT_TRUE(dialog->GetShownCard());
    EXPECT_FLOAT_EQ(-100, dialog->GetShownCard()->GetX());
    EXPECT_NEAR(720, dialog->GetShownCard()->GetHeight() * dialog->GetShownCard()->GetScaleY(), 0.5f);
    ASSERT_TRUE(dialog->GetAttackerAvatar() && dialog->GetDefenderAvatar());
    EXPECT_LT(dialog->GetAttackerAvatar()->GetX(), dialog->GetDefenderAvatar()->GetX());
    ASSERT_TRUE(dialog->GetDefenceSlot(0) && dialog->GetDefenceSlot(1));
    // An index outside 0 and 1 gives null on either side, so callers may probe for a slot.
    EXPECT_EQ(nullptr, dialog->GetDefenceSlot(2));
    EXPECT_EQ(nullptr, dialog->GetDefenceSlot(-1));
    const Duv::Component* slotRow = dialog->GetDefenceSlot(0)->GetParent();
    EXPECT_FLOAT_EQ(slotRow->GetX(), dialog->GetSelection()->GetX()) << "chosen cards lie over the slots";
    EXPECT_FLOAT_EQ(slotRow->GetY(), dialog->GetSelection()->GetY());

    // Defence 4 is below attack 6, so the click must not reach the sink.
    ClickOn(dialog->GetDefendButton());
    EXPECT_TRUE(answers.empty()) << "defend is refused below the attack";

    // The three pointers are taken before the first drag, because positions in the hand cannot be
    // relied on once cards leave it.
    Duv::Card* bonusII = dialog->GetHand()->GetCard(1);
    Duv::Card* bonusI = dialog->GetHand()->GetCard(2);
    Duv::Card* raiders = dialog->GetHand()->GetCard(0);
    // 4 + 4 = 8, which is at least 6, so one card is enough to defend.
    Drag(bonusII, -300);
    EXPECT_EQ(8, dialog->GetDefence()) << "an age II bonus card counts 4";
    EXPECT_TRUE(dialog->IsDefended());
    // 8 + 1 = 9. A card may be added even though the attack is already met.
    Drag(raiders, -300);
    EXPECT_EQ(9, dialog->GetDefence()) << "any other card counts 1";
    Drag(bonusI, -300);
    EXPECT_EQ(9, dialog->GetDefence()) << "no third slot";
    // BONUS_II, index 1, was dragged before RAIDERS, index 0, yet the indices come back ascending
    // and not in the order of choice.
    EXPECT_EQ((std::vector<int>{0, 1}), dialog->GetSelectedValues());

    ClickOn(dialog->GetDefendButton());
    // The second tap goes straight to the dialog, past the router, so the dialog itself has to
    // refuse to answer twice.
    dialog->OnGesture(dialog->GetDefendButton(), RefPtr<Vesk::GestureEvent>(new Vesk::TapGestureEvent));
    EXPECT_EQ((std::vector<std::string>{"defender defends 0 1"}), answers) << "posted once, in value order";
}

TEST_F(DefenseDialogTest, ConcedingSendsNoCards)
{
    RefPtr<Zov::Player> defender(new Zov::Player(nullptr));
    defender->SetImage(new Zov::PlayerImage);
    // Card, attacker and scene are all null here: the dialog must be built and answered without
    // them.
    RefPtr<Zov::UnresolvedAction> aggression(
        new Zov::UnresolvedAction(Zov::UnresolvedAction::Aggression, nullptr, nullptr, defender.Get(), 3));
    RefPtr<Zov::PlayDefenseCardsDialog> dialog(new Zov::PlayDefenseCardsDialog(aggression, nullptr));
    EXPECT_EQ(0, dialog->GetSlotCount()) << "no military actions, no slots";
    // Both start with values that conceding must overwrite, so the checks below fail if the sink
    // is never called.
    std::vector<int> sent{-1};
    bool defended = true;
    dialog->SetAnswerSink([&](Zov::Player*, bool defend, const std::vector<int>& c) {
        defended = defend;
        sent = c;
    });
    dialog->OnGesture(dialog->GetConcedeButton(), RefPtr<Vesk::GestureEvent>(new Vesk::TapGestureEvent));
    EXPECT_FALSE(defended);
    EXPECT_TRUE(sent.empty());
}

}  // namespace

namespace {

// Without an effect of its own a bonus card counts twice its age: 3 gives 6, 1 gives 2. An
// explicit DF replaces that, so the age II card counts 5 and not 4. Other cards count 1 whatever
// their age, and so does a null card.
TEST(DefenceValueTest, BonusCardsCountTheirValueOthersOne)
{
    gametest::YamlCards cards;
    struct Case {
        std::string yaml;
        int value;
    } cases[] = {{"{id: B3, age: 3, type: B}", 6},
                 {"{id: B1, age: 1, type: B}", 2},
                 {"{id: B2D, age: 2, type: B, effect: {DF: 5}}", 5},
                 {"{id: A3, age: 3, type: A}", 1}};
    for (const Case& c : cases) EXPECT_EQ(c.value, Zov::PlayDefenseCardsDialog::DefenceValue(cards.Military(c.yaml))) << c.yaml;
    EXPECT_EQ(1, Zov::PlayDefenseCardsDialog::DefenceValue(nullptr));
}

}  // namespace
