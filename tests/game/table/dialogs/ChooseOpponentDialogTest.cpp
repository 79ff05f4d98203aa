// The choice of a target: the slots of four players 250 apart from y 25 in
// a dialog 850 high, a target the card may not reach veiled and untappable,
// a lone legal target chosen at once, and confirm posting the play once.
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/dialogs/ChooseOpponentDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/widgets/Label.h"
#include "game/table/views/panels/Avatar.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/table/views/board/TokenBanks.h"
#include "tests/game/YamlCards.h"
#include "tests/game/table/dialogs/DialogRoutingScene.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;


// Builds players with hand-made boards, hands them to a ChooseOpponentDialog and reads back its
// slots, labels, target and what its callbacks receive. Players are seated first, attacker
// included, because the dialog gets the whole list in its constructor and the tests expect it to
// leave the attacker out. Only the first test puts the dialog into a scene and clicks by
// coordinates. The later ones either tap confirm by calling OnGesture directly or just inspect the
// dialog as constructed. The cards are written as short YAML in each test, so a test shows the
// values it depends on.
class ChooseOpponentDialogTest : public widgettest::WidgetsTest {
protected:
    // Player and image point at each other: the image's back pointer is set by hand because it is
    // created apart from the player. Strength is written straight into the image, so a test can do
    // its sums with the number it passed. The order of the calls becomes the seating order.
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
    // The middle is computed in the component's own coordinates and then converted to world
    // coordinates, since Click takes a world position. The component must therefore already stand
    // in the shown scene.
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
    // Holds a reference to each seated player, which keeps the raw pointers given out by Players()
    // valid. Clearing it drops those references, so a dialog built from the old list must be gone
    // by then.
    std::vector<RefPtr<Zov::Player>> seats;
};

TEST_F(ChooseOpponentDialogTest, FourPlayersAClickOnASlotAndConfirm)
{
    game->SetDisplayScale(2.0f);
    RefPtr<dialogtest::RoutingScene> scene = ShowScene(new dialogtest::RoutingScene);
    Zov::DialogPresenter dialogs;
    scene->dialogs = &dialogs;
    const Zov::MilitaryCardDefinition* plunder = cards.Military("{id: PLUNDER_1, age: 1, type: A}");
    RefPtr<Zov::Player> attacker = Seat(9);
    RefPtr<Zov::Player> weak = Seat(2), strong = Seat(12), middling = Seat(5);
    // The card is the only one in the attacker's military hand, so its index is 0; that is the
    // number expected in the posted play below.
    attacker->GetImage()->militaryHand.push_back({plunder, false});
    RefPtr<Zov::ChooseOpponentDialog> dialog(new Zov::ChooseOpponentDialog(plunder, attacker, Players()));
    EXPECT_EQ(850, dialog->GetHeight());
    // The slots follow the seating order with the attacker skipped: 25, 25 + 250 = 275, 275 + 250
    // = 525. The strong player keeps his place in the column although he cannot be attacked.
    const std::vector<float> ys{dialog->GetSlot(weak)->GetY(), dialog->GetSlot(strong)->GetY(),
                                dialog->GetSlot(middling)->GetY()};
    EXPECT_EQ((std::vector<float>{25, 275, 525}), ys);
    EXPECT_FALSE(dialog->GetSlot(attacker));
    // The label is the attacker's strength less the target's, with a sign: 9 - 2 gives +7 and 9 -
    // 12 gives -3. The negative one is the player who cannot be targeted.
    EXPECT_EQ(Vesk::String("+7"), dialog->GetDifferenceLabel(weak)->GetText());
    EXPECT_EQ(Vesk::String("-3"), dialog->GetDifferenceLabel(strong)->GetText());
    EXPECT_FALSE(dialog->CanTarget(strong));
    EXPECT_FALSE(dialog->GetTarget()) << "three slots: nothing chosen yet";

    // Each call of the sink adds one line of text, so a single comparison at the end checks who
    // attacked whom, the hand index, the commit flag and the number of plays.
    std::vector<std::string> posted;
    // Set before the dialog is shown, so a play posted too early, by confirming without a target,
    // would be recorded as well.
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
    ClickOn(dialog->GetSlot(weak));
    EXPECT_EQ(weak.Get(), dialog->GetTarget());
    ClickOn(dialog->GetSlot(middling));
    EXPECT_EQ(middling.Get(), dialog->GetTarget()) << "another slot takes the choice over";
    ClickOn(dialog->GetConfirmButton());
    // A second tap on confirm, given to the dialog directly instead of through the scene. The list
    // below still expects one entry, so a repeated confirm must not post the play again.
    dialog->OnGesture(dialog->GetConfirmButton(), RefPtr<Vesk::GestureEvent>(new Vesk::TapGestureEvent));
    // Middling cannot reach the attack with an empty hand: the play is not
    // committed (committed only while the target could still answer it).
    EXPECT_EQ((std::vector<std::string>{"attacker middling 0"}), posted);
}

TEST_F(ChooseOpponentDialogTest, ThePlayIsCommittedOnlyWhileTheTargetCouldStillRepelIt)
{
    const Zov::MilitaryCardDefinition* plunder = cards.Military("{id: PLUNDER_1, age: 1, type: A}");
    const Zov::MilitaryCardDefinition* tactic = cards.Military("{id: SOME_TACTIC, age: 1, type: T}");
    // Without actions the two hidden cards add nothing and the target stays at 5 against 9, so the
    // play is not committed. With two actions he gets to 9, and equalling the attack is already
    // enough to count as a possible answer.
    for (int actions : {0, 2}) {
        // The players of the previous round must go, or the dialog would offer them as further
        // targets. With one opponent left it picks him by itself, which the assertion on
        // GetTarget() relies on before confirm is tapped.
        seats.clear();
        RefPtr<Zov::Player> attacker = Seat(9);
        RefPtr<Zov::Player> target = Seat(5);
        attacker->GetImage()->militaryHand.push_back({plunder, false});
        // Two hidden cards count 2 each with the actions to play them: 5 + 4 reaches 9.
        target->GetImage()->militaryHand = {{tactic, false}, {tactic, false}};
        target->GetImage()->militaryActions = actions;
        RefPtr<Zov::ChooseOpponentDialog> dialog(new Zov::ChooseOpponentDialog(plunder, attacker, Players()));
        ASSERT_EQ(target.Get(), dialog->GetTarget());
        bool committed = false;
        dialog->SetChoiceSink([&](Zov::Player*, Zov::Player*, const Zov::MilitaryCardDefinition*, int, bool commit) {
            committed = commit;
        });
        dialog->OnGesture(dialog->GetConfirmButton(), RefPtr<Vesk::GestureEvent>(new Vesk::TapGestureEvent));
        EXPECT_EQ(actions > 0, committed) << actions << " military actions";
    }
}

TEST_F(ChooseOpponentDialogTest, TheCastlesOwnerAttacksThroughItsSacrifice)
{
    const Zov::MilitaryCardDefinition* plunder = cards.Military("{id: PLUNDER_1, age: 1, type: A}");
    const Zov::CardDefinition* castle = cards.Civil("{id: HIMEJI_CASTLE, age: 1, type: W, statId: 412}");
    const Zov::CardDefinition* swords = cards.Civil("{id: SWORDSMEN, age: 1, type: inf, statId: 413, effect: {x: 2}}");
    RefPtr<Zov::Player> attacker = Seat(9);
    RefPtr<Zov::Player> target = Seat(2);
    // A reference into the attacker's own image, so the wonder and the unit added through it are
    // on his board by the time the dialog is constructed.
    Zov::PlayerImage& own = *attacker->GetImage();
    own.militaryHand.push_back({plunder, false});
    own.completedWonders.push_back(castle);
    own.Slot(Zov::Area::Infantry, 1).card = swords;
    own.Slot(Zov::Area::Infantry, 1).inPlay = true;
    own.Slot(Zov::Area::Infantry, 1).count = 1;
    // Guards the setup: the finished castle together with one infantry unit in play must really
    // yield a bonus, or the checks below would be testing an ordinary attack.
    ASSERT_GT(own.GetHimejiDefenceBonus(true), 0);
    RefPtr<Zov::ChooseOpponentDialog> dialog(new Zov::ChooseOpponentDialog(plunder, attacker, Players()));
    EXPECT_NE(std::string::npos, std::string(dialog->DifferenceText(target).CStr()).find("~"))
        << "the line after the castle's bonus";
    int plays = 0, castles = 0;
    dialog->SetChoiceSink([&](Zov::Player*, Zov::Player*, const Zov::MilitaryCardDefinition*, int, bool) { ++plays; });
    dialog->SetCastleOpener([&](Zov::Player* a, Zov::Player* t, const Zov::MilitaryCardDefinition* c, int index) {
        // The comparison adds 1 only when attacker, target, card and hand index are all the
        // expected ones; a call with any of them wrong adds 0 and the final count of 1 is missed.
        castles += a == attacker.Get() && t == target.Get() && c == plunder && index == 0;
    });
    dialog->OnGesture(dialog->GetConfirmButton(), RefPtr<Vesk::GestureEvent>(new Vesk::TapGestureEvent));
    EXPECT_EQ(0, plays) << "no play before the sacrifice";
    EXPECT_EQ(1, castles);
}

TEST_F(ChooseOpponentDialogTest, EachSlotShowsTheDefenceAndWhatTheCardWouldTake)
{
    RefPtr<Zov::Player> attacker = Seat(9);
    RefPtr<Zov::Player> target = Seat(4);
    Zov::PlayerImage& board = *target->GetImage();
    // Four different amounts, so a preview that took the wrong stock would show a wrong number.
    board.resources = 3, board.food = 2, board.science = 7, board.culture = 11;
    // The expected icons come from the dialog's own markup helper. The cases therefore pin down
    // the amounts, their order and the spacing, not how an icon is written.
    const auto icon = [](const char* image) { return std::string(Zov::ChooseOpponentDialog::MakeIconMarkup(image).CStr()); };
    const std::string res = icon("Cards/img/resource_small.png"), food = icon("Cards/img/food.png"),
                      sci = icon("Cards/img/science.png"), cul = icon("Cards/img/culture.png");
    // Texts are compared exactly, spaces included: culture taken by the war has a space before its
    // icon, while the spy's science has none. The raid gives a maximum of 0 because this board has
    // no buildings, and the last war has nothing to preview.
    const struct {
        const char* yaml;
        std::string text;
    } cases[] = {
        {"{id: PLUNDER_2, age: 2, type: A}", "3" + res + " 2" + food},
        {"{id: SPY, age: 1, type: A}", "7" + sci},
        {"{id: WAR_OVER_CULTURE, age: 3, type: W}", "11 " + cul},
        {"{id: EXPLOITING, age: 3, type: A}", "3" + res + " 2" + food + "<br/>7" + sci + " 11" + cul},
        {"{id: ENSLAVE_1, age: 1, type: A}", icon("GameScene/TokenYellowX.png")},
        {"{id: RAID_1, age: 1, type: A}", "max 0" + res},
        {"{id: WAR_OF_WORDS, age: 3, type: W}", ""},
    };
    for (const auto& c : cases) {
        const Zov::MilitaryCardDefinition* card = cards.Military(c.yaml);
        EXPECT_EQ(c.text, std::string(Zov::ChooseOpponentDialog::LootPreview(card, board).CStr())) << c.yaml;
    }
    const Zov::MilitaryCardDefinition* spy = cards.Military("{id: SPY, age: 1, type: A}");
    RefPtr<Zov::ChooseOpponentDialog> dialog(new Zov::ChooseOpponentDialog(spy, attacker, Players()));
    ASSERT_NE(nullptr, dialog->GetLootLabel(target));
    // The same text as the spy's case in the table, now read from the slot, which shows that the
    // preview reaches the label.
    EXPECT_EQ("7" + sci, std::string(dialog->GetLootLabel(target)->GetText().CStr()));
    ASSERT_NE(nullptr, dialog->GetAvatar(target));
    EXPECT_EQ(nullptr, dialog->GetOlympicNote());
}

TEST_F(ChooseOpponentDialogTest, ARaidCountsASecondBuildingFromAgeTwo)
{
    RefPtr<Zov::Player> target = Seat(1);
    Zov::PlayerImage& board = *target->GetImage();
    const Zov::CardDefinition* temple = cards.Civil("{id: THEOLOGY, age: 1, type: temple, statId: 421, building_cost: 3}");
    const Zov::CardDefinition* lab = cards.Civil("{id: ALCHEMY2, age: 2, type: lab, statId: 422, building_cost: 5}");
    board.Slot(Zov::Area::Temple, 1) = {};
    // A building takes three fields together: the card, the in-play flag and a count of one. The
    // lab below is set up the same way, one age higher.
    board.Slot(Zov::Area::Temple, 1).card = temple, board.Slot(Zov::Area::Temple, 1).inPlay = true,
    board.Slot(Zov::Area::Temple, 1).count = 1;
    board.Slot(Zov::Area::Lab, 2).card = lab, board.Slot(Zov::Area::Lab, 2).inPlay = true,
    board.Slot(Zov::Area::Lab, 2).count = 1;
    const int templeCost = temple->GetBuildingCost(), labCost = lab->GetBuildingCost();
    // With a lab costing nothing, the sum expected for age II would equal the temple alone, and
    // the test could not tell whether a second building was counted.
    ASSERT_GT(labCost, 0);
    // The lab is of age 2 and out of reach for a raid of age I, so only the temple counts.
    EXPECT_EQ(templeCost, Zov::ChooseOpponentDialog::RaidCost(1, board)) << "age I: the dearest of age I";
    // Age II: the lab of the raid's own age, then the dearest of a lower age.
    EXPECT_EQ(labCost + templeCost, Zov::ChooseOpponentDialog::RaidCost(2, board));
    // Looking for the second building needs the first one set aside for a while, on the very board
    // passed in. The count must be back at 1 afterwards, or asking for a preview would change the
    // player's board.
    EXPECT_EQ(1, board.Slot(Zov::Area::Lab, 2).count) << "the building counted out comes back";
}


TEST_F(ChooseOpponentDialogTest, ALoneLegalTargetIsChosenAtOnce)
{
    const Zov::MilitaryCardDefinition* plunder = cards.Military("{id: PLUNDER_1, age: 1, type: A}");
    RefPtr<Zov::Player> attacker = Seat(9);
    RefPtr<Zov::Player> other = Seat(2);
    RefPtr<Zov::ChooseOpponentDialog> dialog(new Zov::ChooseOpponentDialog(plunder, attacker, Players()));
    // With a single slot the dialog is 820 high, against 850 with three.
    EXPECT_EQ(820, dialog->GetHeight());
    EXPECT_EQ(other.Get(), dialog->GetTarget());
}

TEST_F(ChooseOpponentDialogTest, ThePactsWithTheAttackerThatWeighOnAnAttackShowInTheSlot)
{
    const Zov::MilitaryCardDefinition* plunder = cards.Military("{id: PLUNDER_1, age: 1, type: A}");
    const Zov::MilitaryCardDefinition* alliance = cards.Military("{id: MILITARY_ALLIANCE, age: 2, type: P}");
    const Zov::MilitaryCardDefinition* peace = cards.Military("{id: PEACE_TREATY, age: 2, type: P}");
    const Zov::MilitaryCardDefinition* trade = cards.Military("{id: TRADE_ROUTES_AGREEMENT, age: 1, type: P}");
    RefPtr<Zov::Player> attacker = Seat(9);
    RefPtr<Zov::Player> target = Seat(2), other = Seat(3);
    // Stores every pact on the target's board, whoever its two parties are, so the dialog has to
    // sort out which of them concern the attacker. The first party is also passed as the last
    // argument.
    auto pact = [&](const Zov::MilitaryCardDefinition* card, Zov::Player* a, Zov::Player* b) {
        target->GetImage()->pacts.emplace_back(new Zov::Pact(card, a, b, a));
    };
    pact(alliance, target, attacker);
    pact(trade, target, attacker);  // a pact that does not weigh on an attack
    pact(peace, target, other);     // with someone else
    pact(peace, attacker, target);
    RefPtr<Zov::ChooseOpponentDialog> dialog(new Zov::ChooseOpponentDialog(plunder, attacker, Players()));
    const std::vector<Duv::Component*> faces = dialog->GetPactFaces(target);
    // Of four pacts two remain: the trade pact drops out by its kind, the first peace by its
    // partner. The attacker is the second party in one of the remaining two and the first in the
    // other, so his place in the pact does not matter. The count is asserted because both faces
    // are indexed below.
    ASSERT_EQ(2u, faces.size());
    Zov::Avatar* avatar = dialog->GetAvatar(target);
    ASSERT_NE(nullptr, avatar);
    // The faces are laid from the avatar's right edge leftwards, each 133.33 wide after scaling:
    // the first starts one width in from that edge, the second two widths, or 266.66.
    const float right = avatar->GetX() + avatar->GetWidth();
    EXPECT_NEAR(right - 133.33f, faces[0]->GetX(), 0.01f);
    EXPECT_NEAR(right - 2 * 133.33f, faces[1]->GetX(), 0.01f);
    EXPECT_NEAR(133.33f, faces[0]->GetWidth() * faces[0]->GetScaleX(), 0.01f);
    EXPECT_TRUE(dialog->GetPactFaces(other).empty());
}

// Searches depth first, the root included, and returns the first match. A null root gives null, so
// the result of GetSlot can be passed in unchecked. The pointer returned owns nothing and is good
// only while the dialog keeps its tree.
Duv::Component* FindNamed(Duv::Component* root, const char* name)
{
    if (!root) return nullptr;
    if (root->GetName() == Vesk::String(name)) return root;
    for (const auto& child : root->GetChildren())
        if (Duv::Component* found = FindNamed(child.Get(), name)) return found;
    return nullptr;
}

TEST_F(ChooseOpponentDialogTest, AKidnappingShowsTheHandAndAnInfiltrationTheWonderAtStake)
{
    RefPtr<Zov::Player> attacker = Seat(9);
    RefPtr<Zov::Player> target = Seat(2);
    Zov::PlayerImage& board = *target->GetImage();
    // The digit in the id is added as a character code, not as a number: '1' is 49, so the stat
    // ids come out as 489, 490 and 491. What matters is that they differ from card to card.
    for (const char* id : {"A1", "A2", "A3"})
        board.civilHand.emplace_back(new Zov::CivilHandEntry(
            cards.Civil(std::string("{id: ") + id + ", age: 1, type: temple, statId: " + std::to_string(440 + id[1]) + "}"),
            false));
    const Zov::MilitaryCardDefinition* kidnapping = cards.Military("{id: KIDNAPPING, age: 1, type: A}");
    RefPtr<Zov::ChooseOpponentDialog> first(new Zov::ChooseOpponentDialog(kidnapping, attacker, Players()));
    auto* hand = dynamic_cast<Duv::PlayerHand*>(FindNamed(first->GetSlot(target), "kidnapping_hand"));
    ASSERT_NE(nullptr, hand);
    EXPECT_EQ(3u, hand->GetCards().size());
    EXPECT_EQ(Vesk::String(""), first->GetLootLabel(target)->GetText()) << "no text beside the pictures";

    const Zov::MilitaryCardDefinition* infiltrate = cards.Military("{id: INFILTRATE, age: 2, type: A}");
    RefPtr<Zov::ChooseOpponentDialog> without(new Zov::ChooseOpponentDialog(infiltrate, attacker, Players()));
    EXPECT_EQ(nullptr, FindNamed(without->GetSlot(target), "ageArea")) << "no wonder under construction";
    board.unfinishedWonder = cards.Civil("{id: COLOSSUS, age: 1, type: W, statId: 460}");
    // A new dialog after the board has changed, so the checks read what is laid out for a board
    // with a wonder under construction.
    RefPtr<Zov::ChooseOpponentDialog> with(new Zov::ChooseOpponentDialog(infiltrate, attacker, Players()));
    EXPECT_NE(nullptr, FindNamed(with->GetSlot(target), "infiltrate_wonder"));
    // The counterpart of the null check above: finding the area by this name here shows that its
    // absence there was due to the missing wonder and not to a wrong name.
    EXPECT_NE(nullptr, FindNamed(with->GetSlot(target), "ageArea"));

    board.yellowBank = 7;
    board.freeWorkers = 2;
    board.happiness = 1;
    const Zov::MilitaryCardDefinition* territory = cards.Military("{id: WAR_OVER_TERRITORY, age: 2, type: W}");
    RefPtr<Zov::ChooseOpponentDialog> war(new Zov::ChooseOpponentDialog(territory, attacker, Players()));
    auto* banks = dynamic_cast<Zov::TokenBanks*>(FindNamed(war->GetSlot(target), "territory_banks"));
    ASSERT_NE(nullptr, banks);
    EXPECT_EQ(7, banks->GetYellowTokenCount());
    EXPECT_EQ(2, banks->GetWorkerCount());
    // Laid out as the table's own banks: workers half the pool high, the
    // faces his board asks for (one happy, two covered by the workers, one bad).
    const float half = banks->GetWorkerPool()->GetHeight() / 2;
    for (const auto& worker : banks->GetWorkerPool()->GetTokens()) {
        EXPECT_FLOAT_EQ(half, worker->GetWidth());
        EXPECT_EQ(115, worker->GetColor().g) << "a discontent face's worker is tinted";
    }
    // Counts only the visible faces, as each flag adds 0 or 1. One happy, two covered and one bad
    // make 4, which has to agree with what the rules require for a bank of 7.
    int faces = 0;
    for (const auto& face : banks->GetFaces()) faces += face->IsVisible();
    EXPECT_EQ(Zov::PlayerImage::RequiredHappinessFor(7), faces);

    // A bank over twenty tokens shrinks to fit, as on the table.
    board.yellowBank = 22;
    RefPtr<Zov::ChooseOpponentDialog> full(new Zov::ChooseOpponentDialog(territory, attacker, Players()));
    auto* fullBanks = dynamic_cast<Zov::TokenBanks*>(FindNamed(full->GetSlot(target), "territory_banks"));
    ASSERT_NE(nullptr, fullBanks);
    // Twenty tokens fit at full size, so 22 are scaled by 20/22, which is 10/11. The tolerance is
    // there because that fraction has no exact floating-point value.
    EXPECT_NEAR(10.0f / 11, fullBanks->GetYellowBank()->GetScaleX(), 1e-5);
}

}  // namespace
