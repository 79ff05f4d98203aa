// The castle's sacrifice through the gesture router: one unit at most (a
// second replaces the first), the unit's strength and the castle's bonus on
// the side's total, confirm only once the total is enough (always in a
// war), and each fight's answer posted once for the dialog's player.
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/context/GameContext.h"
#include "game/rules/player/Player.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/GameSession.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "game/table/dialogs/HimejiCastleSacrificeDialog.h"
#include "game/table/views/panels/PlayerMilitaryVis.h"
#include "tests/game/YamlCards.h"
#include "tests/game/table/dialogs/DialogRoutingScene.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;
using Zov::HimejiCastleSacrificeDialog;


// One call of the dialog's event sink. The event is held by a RefPtr, so a test can still cast and
// read it after the dialog has let go of it.
struct Posted {
    Zov::Player* player;
    RefPtr<Zov::BaseGameEvent> event;
    bool commit;
};

// The defender is the richer side: strength 4, one military action, a bonus card and two units
// each of warriors and swordsmen, against the attacker's bare strength of 3. The later tests let
// him attack by swapping the players passed to the dialog, so there the member named attacker is
// the target.
class HimejiCastleDialogTest : public widgettest::WidgetsTest {
protected:
    void SetUp() override
    {
        widgettest::WidgetsTest::SetUp();
        scene = ShowScene(new dialogtest::RoutingScene);
        scene->dialogs = &dialogs;
        // The loop runs over the addresses of the RefPtr members, so the new players land in the
        // fixture itself. Both need an image before the strengths below are written.
        for (auto* p : {&attacker, &defender}) {
            *p = new Zov::Player(nullptr);
            (*p)->SetImage(new Zov::PlayerImage);
        }
        warriors = cards.Civil("{id: WARRIORS, age: 0, type: inf, statId: 401, effect: {x: 1}}");
        swordsmen = cards.Civil("{id: SWORDSMEN, age: 1, type: inf, statId: 402, effect: {x: 2}}");
        Zov::PlayerImage& board = *defender->GetImage();
        board.strength = 4;
        board.militaryActions = 1;
        // The age doubles as the slot index, which is why the first test finds the swordsmen in
        // slot 1. With two units in each slot, giving one up still leaves a cell in the army row
        // to drag from or count.
        for (auto [age, card] : {std::pair{0, warriors}, std::pair{1, swordsmen}}) {
            Zov::TechSlot& slot = board.Slot(Zov::Area::Infantry, age);
            slot.inPlay = true;
            slot.card = card;
            slot.count = 2;
        }
        board.militaryHand = {{cards.Military("{id: BONUS_I, age: 1, type: B}"), false}};
        attacker->GetImage()->strength = 3;
    }
    // Takes ownership of the raw dialog and sets the sink before showing it, so that no answer can
    // slip past. The frames let the opening run out, since the tests then aim the pointer by the
    // places of the dialog's parts.
    RefPtr<HimejiCastleSacrificeDialog> Open(HimejiCastleSacrificeDialog* made)
    {
        RefPtr<HimejiCastleSacrificeDialog> dialog(made);
        dialog->SetEventSink([this](Zov::Player* p, Zov::BaseGameEvent* e, bool commit) {
            posted.push_back({p, RefPtr<Zov::BaseGameEvent>(e), commit});
        });
        scene->GetRoot()->AddChild(dialog);
        dialog->Show();
        Frames(30, 33);
        return dialog;
    }
    // The start point is read once, before the press, so the path stays the same even if the
    // component follows the pointer. The moves go in quarters: with dy at -300 they lie 75, 150,
    // 225 and 300 above the start, and the release comes at the last of them.
    void Drag(Duv::Component* from, float dy)
    {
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
    // The clock jumps by 1000 first, to set the click well apart from the gesture before it.
    void ClickOn(Duv::Component* c)
    {
        s_clock += 1000;
        const Duv::Vec2f at = c->LocalToWorld(c->GetWidth() / 2, c->GetHeight() / 2);
        Click(at.x, at.y);
    }
    // Hands back the cell and not a count, because the tests also drag it. Unlike Given it does
    // not deal with a missing cell, so ask only for units the army row still shows.
    Zov::UnitSlot* Kept(HimejiCastleSacrificeDialog& d, const Zov::CardDefinition* unit)
    {
        return d.GetArmyDisplay()->GetSlotCell(unit).Get();
    }
    // A missing cell counts as 0, so a unit not given and one taken back read the same.
    int Given(HimejiCastleSacrificeDialog& d, const Zov::CardDefinition* unit)
    {
        Zov::UnitSlot* slot = d.GetSacrificeDisplay()->GetSlotCell(unit).Get();
        return slot ? slot->GetUnitCount() : 0;
    }

    gametest::YamlCards cards;
    RefPtr<dialogtest::RoutingScene> scene;
    Zov::DialogPresenter dialogs;
    RefPtr<Zov::Player> attacker, defender;
    const Zov::CardDefinition* warriors = nullptr;
    const Zov::CardDefinition* swordsmen = nullptr;
    std::vector<Posted> posted;
};

// The attack needs 7 + bonus. The totals run 4 with nothing given, 5 + bonus with the warriors, 6
// + bonus once the swordsmen replace them and 8 + bonus with the card, so the confirmation opens
// only at the last step.
TEST_F(HimejiCastleDialogTest, ADefenceReachingTheAttackWithOneUnitAndACardIsPostedOnce)
{
    // Read from the rules, so the expected totals follow any change of the bonus. The castle's
    // owner defends here and the argument is false; the last test, where he attacks, passes true.
    const int bonus = Zov::GetHimejiBonus(false);
    // Attack 4 + bonus + 3: the swordsmen alone fall one short, with the card it is enough.
    RefPtr<Zov::UnresolvedAction> aggression(new Zov::UnresolvedAction(
        Zov::UnresolvedAction::Aggression, cards.Military("{id: RAID_1, age: 1, type: A}"), attacker.Get(),
        defender.Get(), 4 + bonus + 3));
    RefPtr<HimejiCastleSacrificeDialog> dialog = Open(new HimejiCastleSacrificeDialog(scene.Get(), aggression));
    ASSERT_TRUE(dialog->IsDefence());
    // Scaled as a dialog 100 taller, for its title plate above it.
    RefPtr<Zov::Dialog> plain(new Zov::Dialog);
    // A height of 1 needs no shrinking, which gives the plain interface scale. A height of 1e6
    // must be shrunk to fit, so its scale times its height gives the room there is.
    const float ui = plain->GetScaleForHeight(1), available = plain->GetScaleForHeight(1e6f) * 1e6f;
    // A height that fits the screen by itself, but not with the plate's 100.
    const float h = (available - 25 * ui) / ui;
    EXPECT_FLOAT_EQ(ui, plain->GetScaleForHeight(h));
    EXPECT_FLOAT_EQ(plain->GetScaleForHeight(h + 100), dialog->GetScaleForHeight(h));
    EXPECT_LT(dialog->GetScaleForHeight(h), ui);
    EXPECT_EQ(dialog->GetNeeded(), 4 + bonus + 3);
    // The castle's bonus is not in the total yet: it comes in with the first unit given, not with
    // the castle alone.
    EXPECT_EQ(dialog->GetTotal(), 4);
    ClickOn(dialog->GetConfirmButton());
    EXPECT_TRUE(posted.empty()) << "defend refused below the attack";

    Drag(Kept(*dialog, warriors), -300);
    EXPECT_EQ(Given(*dialog, warriors), 1);
    EXPECT_EQ(dialog->GetTotal(), 4 + 1 + bonus);
    Drag(Kept(*dialog, swordsmen), -300);
    EXPECT_EQ(Given(*dialog, warriors), 0) << "the second unit replaces the first";
    EXPECT_EQ(Given(*dialog, swordsmen), 1);
    // The replaced unit has gone back, so the army row shows both warriors again.
    EXPECT_EQ(Kept(*dialog, warriors)->GetUnitCount(), 2);
    EXPECT_EQ(dialog->GetTotal(), 4 + 2 + bonus);
    EXPECT_FALSE(dialog->IsConfirmEnabled());
    EXPECT_EQ(defender->GetImage()->Slot(Zov::Area::Infantry, 1).selected, 0) << "the live board is not marked";
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    ASSERT_TRUE(hotkeys);
    // Taken while the confirmation is still disabled, to be compared with the count after the card
    // has enabled it.
    const size_t targets = hotkeys->GetTooltipEntryCount();

    Drag(dialog->GetHand()->GetCard(0), -300);
    EXPECT_EQ(dialog->GetTotal(), 4 + 2 + bonus + 2) << "an age I bonus card adds 2";
    EXPECT_TRUE(dialog->IsConfirmEnabled());
    // Enabled, the confirmation is a focus target: it hears the pointer over it.
    EXPECT_EQ(targets + 1, hotkeys->GetTooltipEntryCount());
    EXPECT_TRUE(dialog->GetConfirmButton()->AcceptsGesture(Vesk::kMouseoverGestureEvent, 0, 0));
    ClickOn(dialog->GetConfirmButton());
    // The tap is handed straight to the dialog, past the router and the button's own state, so it
    // is the dialog itself that has to ignore a second answer.
    dialog->OnGesture(dialog->GetConfirmButton(), RefPtr<Vesk::GestureEvent>(new Vesk::TapGestureEvent));
    ASSERT_EQ(posted.size(), 1u) << "answered once";
    auto* sent = dynamic_cast<Zov::EventAggresionDefenseWithSacrifice*>(posted[0].event.Get());
    ASSERT_TRUE(sent);
    EXPECT_EQ(posted[0].player, defender.Get());
    EXPECT_TRUE(sent->defend);
    EXPECT_EQ(std::string(sent->sacrificedUnitId.CStr()), "SWORDSMEN");
    // Cards are sent as positions in the player's military hand; the bonus card is the only one
    // there, at 0.
    EXPECT_EQ(sent->militaryPositions, std::vector<int32_t>{0});
}

// Both kinds of fight from both sides, each cancelled without giving anything. The dialog is built
// here from the two players and the card, not from an unresolved action.
TEST_F(HimejiCastleDialogTest, CancelByFight)
{
    const Zov::MilitaryCardDefinition* war = cards.Military("{id: WAR_OVER_CULTURE, age: 2, type: W}");
    const Zov::MilitaryCardDefinition* raid = cards.Military("{id: RAID_1, age: 1, type: A}");
    struct Case {
        const char* name;
        const Zov::MilitaryCardDefinition* card;
        bool attacking;
        int eventType;  // 0: nothing posted
        // Compared only when an event is expected, so the value in the row that posts nothing has
        // no effect.
        bool commit;
    } cases[] = {
        {"defence concedes", raid, false, Zov::kEventAggresionDefense, true},
        {"an attack is not played", raid, true, 0, false},
        {"the war's defender passes", war, false, Zov::kEventSacrificeUnitInWar, true},
        {"the war's attacker passes, undoable", war, true, Zov::kEventSacrificeUnitInWar, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        RefPtr<HimejiCastleSacrificeDialog> dialog =
            Open(new HimejiCastleSacrificeDialog(scene.Get(), attacker.Get(), defender.Get(), c.attacking, c.card, -1));
        // Of the four cases only the aggression seen from the attacking side hides the button.
        EXPECT_EQ(dialog->GetMinimiseButton()->IsVisible(), !c.attacking || dialog->IsWar())
            << "an attack cannot be put aside";
        // Nothing has been given at this point, so the war's confirmation is open whatever the two
        // strengths are.
        if (dialog->IsWar()) { EXPECT_TRUE(dialog->IsConfirmEnabled()) << "a war sacrifice is never blocked"; }
        ClickOn(dialog->GetCancelButton());
        if (!c.eventType) {
            EXPECT_TRUE(posted.empty());
        } else {
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0].event->typeId, c.eventType);
            EXPECT_EQ(posted[0].commit, c.commit);
            // Giving up is told by the event's content: defend is false after an aggression, the
            // unit's id is empty in a war. Each cast passes over the other kind of event, and the
            // type check above has settled which one it must be.
            if (auto* defence = dynamic_cast<Zov::EventAggresionDefense*>(posted[0].event.Get())) {
                EXPECT_FALSE(defence->defend);
            }
            if (auto* inWar = dynamic_cast<Zov::EventSacrificeUnitInWar*>(posted[0].event.Get())) {
                EXPECT_TRUE(inWar->unitCardId.IsEmpty()) << "no unit";
            }
        }
        EXPECT_FALSE(dialog->IsShown());
        // Lets this dialog finish closing before the next case opens its own in the same scene.
        Frames(30, 33);
    }
}

}  // namespace

namespace {

// The owner attacks with 4 against 3. With an action the target's card adds 2 and he reaches 5, so
// the attack is committed for him to answer. With the swordsmen it is 6 + bonus, out of his reach,
// and without an action he stays at 3; both are posted uncommitted.
TEST_F(HimejiCastleDialogTest, AnAttackIsCommittedOnlyWhileTheTargetCouldStillAnswerItWithTheUnitCounted)
{
    const Zov::MilitaryCardDefinition* raid = cards.Military("{id: RAID_1, age: 1, type: A}");
    // The castle's owner attacks; the target (strength 3) may hold a bonus card and an action for it.
    struct Case {
        const char* name;
        int targetActions;
        bool sacrifice;
        bool commit;
    } cases[] = {
        {"a target whose card reaches the attack may still answer it", 1, false, true},
        {"the unit given up puts the attack beyond his card", 1, true, false},
        {"a target without an action cannot answer", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        // The players are shared by the cases, so what the target holds is set afresh in each
        // round.
        Zov::PlayerImage& target = *attacker->GetImage();
        target.militaryActions = c.targetActions;
        target.militaryHand = {{cards.Military("{id: BONUS_I, age: 1, type: B}"), false}};
        RefPtr<HimejiCastleSacrificeDialog> dialog =
            Open(new HimejiCastleSacrificeDialog(scene.Get(), defender.Get(), attacker.Get(), true, raid, 0));
        ASSERT_TRUE(dialog->IsAttacking());
        if (c.sacrifice) Drag(Kept(*dialog, swordsmen), -300);
        ASSERT_TRUE(dialog->IsConfirmEnabled());
        // What the target could put against it: his strength and his card.
        const int reach = target.GetDefenceStrength(defender->GetImage(), false) + target.GetDefenceCardBonus(true);
        EXPECT_EQ(dialog->GetTotal() <= reach, c.commit) << "the case is what it says";
        ClickOn(dialog->GetConfirmButton());
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].event->typeId, Zov::kEventPlayAggressionWithSacrifice);
        EXPECT_EQ(posted[0].commit, c.commit);
        Frames(30, 33);
    }
}

// An attack the target can no longer answer is still final for ENSLAVE_1 on
// a target without a free worker while events wait for the turn; in a war
// the attacker's answer is final once the target, ahead by the margin left,
// could take a technology from him.
TEST_F(HimejiCastleDialogTest, TheCastleOwnersAnswerIsFinalWhereHeCouldNoLongerTakeItBack)
{
    // Declared before the session that points to it, so that it is destroyed after the session's
    // handle.
    Zov::GameContext context{4242};
    RefPtr<Zov::GameSession> session(new Zov::GameSession(&context));
    Zov::SessionConfigRef config(new Zov::SessionConfig());
    session->SetConfig(config.Get());
    game->SetEventSession(session, true);
    ASSERT_EQ(session, Zov::GameSession::GetCurrentGame());
    const Zov::CardDefinition* cartography =
        cards.Civil("{id: CARTOGRAPHY, age: 1, type: expl, statId: 403, technology_cost: [4]}");
    // The castle's owner (strength 4, holding CARTOGRAPHY, science 4) fights the other player.
    defender->GetImage()->specialTechs[0] = cartography;
    const int bonus = Zov::GetHimejiBonus(true);
    struct Case {
        const char* name;
        const char* card;
        bool attacking;
        int targetStrength;
        int freeWorkers;
        // Goes into the session's config. True means that no events wait for the turn, and then
        // even ENSLAVE_1 on a target without a free worker stays open to being taken back.
        bool eventsFirst;
        bool targetHasTechnology;
        bool sacrifice;
        bool commit;
    } cases[] = {
        {"ENSLAVE_1, no free worker to take back", "{id: ENSLAVE_1, age: 1, type: A}", true, 3, 0, false, false, false, true},
        {"ENSLAVE_1, a free worker left", "{id: ENSLAVE_1, age: 1, type: A}", true, 3, 1, false, false, false, false},
        {"ENSLAVE_1, events resolved before the turn", "{id: ENSLAVE_1, age: 1, type: A}", true, 3, 0, true, false, false, false},
        {"another aggression on a target without workers", "{id: RAID_1, age: 1, type: A}", true, 3, 0, false, false, false, false},
        {"war, the target ahead by the technology's cost", "{id: WAR_OVER_TECHNOLOGY, age: 2, type: W}", true, 8, 0, false, false, false, true},
        {"war, the unit given brings the lead under the cost", "{id: WAR_OVER_TECHNOLOGY, age: 2, type: W}", true, 8, 0, false, false, true, false},
        {"war, the target holds the technology already", "{id: WAR_OVER_TECHNOLOGY, age: 2, type: W}", true, 10, 0, false, true, false, false},
        {"war, the target behind", "{id: WAR_OVER_TECHNOLOGY, age: 2, type: W}", true, 3, 0, false, false, false, false},
        {"another war, the target ahead", "{id: WAR_OVER_CULTURE, age: 2, type: W}", true, 10, 0, false, false, false, false},
        {"war, the target's own answer", "{id: WAR_OVER_TECHNOLOGY, age: 2, type: W}", false, 10, 0, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        Zov::PlayerImage& target = *attacker->GetImage();
        target.strength = c.targetStrength;
        // Without an action the target cannot answer by cards, so the rule of the test before
        // commits nothing here and a true flag must come from the card's own rule.
        target.militaryActions = 0;
        target.freeWorkers = c.freeWorkers;
        target.specialTechs[0] = c.targetHasTechnology ? cartography : nullptr;
        config->eventsResolvedBeforePlayerTurn = c.eventsFirst;
        const Zov::MilitaryCardDefinition* card = cards.Military(c.card);
        RefPtr<HimejiCastleSacrificeDialog> dialog = Open(
            new HimejiCastleSacrificeDialog(scene.Get(), defender.Get(), attacker.Get(), c.attacking, card, c.attacking ? 0 : -1));
        ASSERT_EQ(card->IsWar(), dialog->IsWar());
        if (c.sacrifice) Drag(Kept(*dialog, swordsmen), -300);
        // The target's own answer is left out, being final whatever the margin. With the strengths
        // as set, 8 against 4 leaves a margin of 4, which just meets the cost of 4. Giving the
        // swordsmen lowers it to 2 - bonus, and a target of strength 3 is at -1. At 10 the margin
        // of 6 would do, but the target already holds the technology.
        if (card->GetId() == Vesk::String("WAR_OVER_TECHNOLOGY") && c.attacking) {
            // The lead the target keeps over the castle's owner, the unit counted.
            const int margin = target.GetWarStrength(defender.Get()) - (c.sacrifice ? 2 + bonus : 0) -
                               defender->GetImage()->GetStrengthAgainst(attacker.Get());
            EXPECT_EQ(margin >= cartography->GetScienceCost() && !c.targetHasTechnology, c.commit)
                << "the case is what it says: margin " << margin;
        }
        ASSERT_TRUE(dialog->IsConfirmEnabled());
        ClickOn(dialog->GetConfirmButton());
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].commit, c.commit);
        Frames(30, 33);
    }
    // The fixture's game outlives this test's session and context, so it has to let go of the
    // session before they end.
    game->SetEventSession(nullptr, true);
    session->Deactivate();
}

}  // namespace
