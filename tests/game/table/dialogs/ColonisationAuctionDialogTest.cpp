// The colonisation auction's dialog played by clicks and drags through the
// gesture router, under both rule sets: the bidder at this machine tries
// units, a bonus card and KOSTRELA's bonus in his column and sees the force
// they make become his bid, an arrow's step throws the trial away, he bids
// and wins, and his colonists open with his trial under the tabletop rules
// (empty under the single-round rules). The rules' help opens by itself only
// for a player meeting the other rules.
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/session/session/ColonisationDialogs.h"
#include "game/session/states/ColonisationUnitSacrificingState.h"
#include "game/table/dialogs/AvatarWithBid.h"
#include "game/table/dialogs/ColonisationAuctionDialog.h"
#include "game/table/dialogs/ColonisationSacrificeUnitsDialog.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/panels/PlayerMilitaryVis.h"
#include "game/table/widgets/Label.h"
#include "tests/game/session/states/InteractionTestSupport.h"
#include "tests/game/table/dialogs/DialogUiHarness.h"

namespace {

using namespace Zov;
using Sacrifice = GameSession::ColonisationUnitSacrificingState;

class ColonisationAuctionDialogTest : public sessiontest::InteractionTest {
protected:
    // Two players; seat 0 (at this machine) with five warriors, seat 1 with three.
    void SetUp() override
    {
        SetUpPlayers(2);
        Units(0, 5);
        Units(1, 3);
        session->SetPresenter(&ui->forwarding);
        ui->forwarding.players = {&P(0), &P(1)};
        ui->dialogs.SetSession(session.Get());
    }
    // The auction of NEW_LANDS opened under the rules, its dialog on the table.
    ColonisationAuctionDialog* Open(bool singleRound, bool biddenUnderTheseRules = true)
    {
        session->SetColonisationSingleRound(singleRound);
        // He bid under these rules before: their help stays closed.
        if (biddenUnderTheseRules) ui->forwarding.settings = {{kLastColonisationDigitalSetting, singleRound ? 1 : 0}};
        territory = Instance("NEW_LANDS");
        Flow::StartColonisation(*session, territory.Get());
        ui->Frames(30);
        return dynamic_cast<ColonisationAuctionDialog*>(ui->dialogs.GetStateDialog());
    }
    const CardDefinition* Warriors() { return P(0).GetImage()->Slot(Area::Infantry, 0).card; }
    int Kept(BaseUnitSacrificingDialog& dialog)
    {
        UnitSlot* slot = dialog.GetArmyDisplay()->GetSlotCell(Warriors()).Get();
        return slot ? slot->GetUnitCount() : 0;
    }
    int Given(BaseUnitSacrificingDialog& dialog)
    {
        UnitSlot* slot = dialog.GetSacrificeDisplay()->GetSlotCell(Warriors()).Get();
        return slot ? slot->GetUnitCount() : 0;
    }
    void GiveUp(BaseUnitSacrificingDialog& dialog, int units)
    {
        for (int i = 0; i < units; ++i) ui->DragBy(dialog.GetArmyDisplay()->GetSlotCell(Warriors()).Get(), -300);
    }
    static std::string Ring(ColonisationAuctionDialog& auction) { return auction.GetAmountLabel()->GetText().CStr(); }
    // A click on the arrow, looked at as soon as it took: it shows it was pressed.
    int ClickArrow(ColonisationAuctionDialog& auction, Button* arrow)
    {
        const int bid = auction.GetAmount();
        const Duv::Vec2f at = arrow->LocalToWorld(arrow->GetWidth() / 2, arrow->GetHeight() / 2);
        ui->s_clock += 1000;
        ui->router.HandleButton(0, true, int32_t(at.x), int32_t(at.y));
        ui->s_clock += 50;
        ui->router.HandleButton(0, false, int32_t(at.x), int32_t(at.y));
        for (int i = 0; i < 12 && auction.GetAmount() == bid; ++i) ui->Frames(1);
        const int look = arrow->GetVisualState();
        ui->Frames(12);
        return look;
    }

    std::unique_ptr<dialogtest::DialogUi> ui{new dialogtest::DialogUi(host)};
    CardInstanceRef territory;
};

TEST_F(ColonisationAuctionDialogTest, TheTrialMakesTheBidAnArrowThrowsItAwayAndTheWinnersColonistsFollowTheRules)
{
    GiveMilitary(0, "HERO_BONUS");
    Place(0, "{id: KOSTRELA, age: 1, type: P, statId: 404}", 0);
    Place(0, "{id: BRONZE, age: 0, type: mine, statId: 405, effect: {R: 1}}", 1, 7);
    const int fullStrength = P(0).GetImage()->strength;
    const struct {
        const char* rules;
        bool singleRound;
        int price;            // what the winner pays: his bid, or one above the others' under the single round
        int carriedUnits;     // the warriors his colonists open with
    } cases[] = {{"tabletop", false, 3, 3}, {"single round", true, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules);
        if (c.singleRound) {
            // A new game for the second rule set, with the same boards.
            TearDownSession();
            ui.reset();
            ui.reset(new dialogtest::DialogUi(host));
            SetUp();
            GiveMilitary(0, "HERO_BONUS");
            Place(0, "{id: KOSTRELA, age: 1, type: P, statId: 404}", 0);
            Place(0, "{id: BRONZE, age: 0, type: mine, statId: 405, effect: {R: 1}}", 1, 7);
        }
        ColonisationAuctionDialog* auction = Open(c.singleRound);
        ASSERT_TRUE(auction) << "the bidder's auction";
        EXPECT_EQ(auction->GetShownColumnPlayer(), &P(0)) << "his own column, his trial";
        ASSERT_TRUE(auction->GetTrialLabel());
        EXPECT_TRUE(auction->GetTrialLabel()->IsVisible()) << "what the trial is for, over the empty trial";
        EXPECT_EQ("0", Ring(*auction));
        EXPECT_FALSE(auction->GetLeftArrow()->IsVisible()) << "no step below nothing";
        ASSERT_TRUE(auction->GetShipShade() && auction->GetShipShade()->IsVisible());
        const std::vector<int> board = {P(0).GetImage()->Slot(Area::Infantry, 0).selected, P(0).GetImage()->resources};

        // KOSTRELA's bonus alone sends nobody.
        ui->ClickOn(auction->GetKostrelaButton(2));
        EXPECT_TRUE(auction->GetKostrelaButton(2)->IsSelected());
        EXPECT_EQ(0, auction->GetAmount());

        // Two warriors up, one back: one given; the bonus card picked; the bonus of two bought.
        GiveUp(*auction, 2);
        EXPECT_EQ(2, Given(*auction));
        EXPECT_FALSE(auction->GetTrialLabel()->IsVisible());
        ui->DragBy(auction->GetSacrificeDisplay()->GetSlotCell(Warriors()).Get(), 400);
        EXPECT_EQ(1, Given(*auction));
        EXPECT_EQ(4, Kept(*auction));
        EXPECT_EQ(fullStrength - 1, auction->GetShownStrength()) << "his strength without the warrior tried";
        ASSERT_EQ(1, auction->GetHand()->GetCardCount());
        ui->DragBy(auction->GetHand()->GetCard(0), -300);
        EXPECT_EQ(1, auction->GetSelection()->GetCardCount());
        EXPECT_EQ(1 + 1 + 2, auction->GetColonisationForce()) << "a warrior, the card of age I, the bonus bought";
        EXPECT_EQ(4, auction->GetAmount()) << "the force is the bid";
        EXPECT_EQ("4", Ring(*auction));

        // A step of an arrow: the bid moves and the trial is gone.
        EXPECT_EQ(Button::Pressed, ClickArrow(*auction, auction->GetRightArrow())) << "the arrow shows it was pressed";
        EXPECT_EQ(5, auction->GetAmount());
        EXPECT_EQ(0, Given(*auction));
        EXPECT_EQ(5, Kept(*auction));
        EXPECT_EQ(0, auction->GetSelection()->GetCardCount());
        EXPECT_EQ(1, auction->GetHand()->GetCardCount());
        EXPECT_FALSE(auction->GetKostrelaButton(2)->IsSelected());
        EXPECT_TRUE(auction->GetTrialLabel()->IsVisible());
        // No picture of the warrior tried stays over the trial's text.
        for (auto& [kind, ages] : auction->GetSacrificeDisplay()->GetSlots())
            for (auto& [age, slot] : ages)
                if (slot) EXPECT_FALSE(slot->IsVisible()) << "an emptied trial slot";
        EXPECT_EQ(fullStrength, auction->GetShownStrength());
        ClickArrow(*auction, auction->GetLeftArrow());
        EXPECT_EQ(4, auction->GetAmount());
        EXPECT_EQ(Button::Normal, auction->GetRightArrow()->GetVisualState()) << "for a moment only";
        EXPECT_EQ(board, (std::vector<int>{P(0).GetImage()->Slot(Area::Infantry, 0).selected,
                                           P(0).GetImage()->resources}))
            << "the trial never marks the live board";

        // Three warriors make his bid; the other passes; he wins.
        GiveUp(*auction, 3);
        EXPECT_EQ(3, auction->GetAmount());
        ui->ClickOn(auction->GetBidButton());
        Post(new EventColonisationBid(&P(1)), 1);
        for (int i = 0; i < 5; ++i) Frame(100);
        ui->Frames(30);
        auto* outcome = dynamic_cast<ColonisationAuctionDialog*>(ui->dialogs.GetLastQueuedDialog());
        ASSERT_TRUE(outcome) << CurrentKind();
        ASSERT_TRUE(outcome->IsResultShown());
        ASSERT_TRUE(outcome->GetAvatar(&P(0)));
        EXPECT_TRUE(outcome->GetAvatar(&P(0))->IsWinner());
        const std::string winnersBid = outcome->GetRowStatus(&P(0))->GetText().CStr();
        EXPECT_EQ(c.singleRound, !winnersBid.empty() && winnersBid.back() == '+') << winnersBid;
        EXPECT_FALSE(outcome->GetLeftArrow()->IsVisible() || outcome->GetRightArrow()->IsVisible());
        ui->ClickOn(outcome->GetOkButton());
        for (int i = 0; i < 5; ++i) Frame(100);
        ASSERT_TRUE(RunUntilKind(kColonisationUnitSacrificingStateTypeName));
        ui->Frames(30);
        auto* colonists = dynamic_cast<ColonisationSacrificeUnitsDialog*>(ui->dialogs.GetStateDialog());
        ASSERT_TRUE(colonists);
        EXPECT_EQ(c.price, colonists->GetRequiredStrength());
        EXPECT_EQ(c.carriedUnits, Given(*colonists)) << "the trial carried over (tabletop) or not";
        if (Given(*colonists) == 0) GiveUp(*colonists, c.price);
        ui->ClickOn(colonists->GetColoniseButton());
        for (int i = 0; i < 5; ++i) Frame(100);
        EXPECT_EQ(1u, P(0).GetImage()->colonies.size());
        EXPECT_EQ(5 - std::max(c.price, c.carriedUnits), P(0).GetImage()->Slot(Area::Infantry, 0).count);
        EXPECT_EQ(0, Inconsistencies());
    }
}

// The help of the rules in force opens by itself once, for a player whose
// last bid was under the other rules; never in a tutorial.
TEST_F(ColonisationAuctionDialogTest, TheHelpOpensByItselfOnlyForAPlayerMeetingTheOtherRules)
{
    const struct {
        bool singleRound;
        int lastDigital;  // -1: no bid recorded yet
        bool tutorial;
        bool opens;
    } cases[] = {
        {true, -1, false, true},  {true, 0, false, true},  {true, 1, false, false},
        {false, -1, false, false}, {false, 1, false, true}, {false, 0, false, false},
        {true, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.singleRound ? "single round" : "tabletop") + ", last " +
                     std::to_string(c.lastDigital) + (c.tutorial ? ", tutorial" : ""));
        TearDownSession();
        ui.reset();
        ui.reset(new dialogtest::DialogUi(host));
        SetUp();
        if (c.lastDigital >= 0) ui->forwarding.settings = {{kLastColonisationDigitalSetting, c.lastDigital}};
        Vesk::RefPtr<SessionTutorial> tutorial(c.tutorial ? new NullSessionTutorial() : nullptr);
        session->SetTutorial(tutorial.Get());
        ColonisationAuctionDialog* auction = Open(c.singleRound, false);
        ASSERT_TRUE(auction);
        ColonisationHelpDialog* help = auction->GetHelpDialog();
        EXPECT_EQ(c.opens, help && help->IsShown());
        if (!help) continue;
        ui->ClickOn(help->GetOkButton());
        ui->Frames(30);
        auction->Refresh();
        EXPECT_FALSE(auction->GetHelpDialog() && auction->GetHelpDialog()->IsShown()) << "once per auction";
        session->SetTutorial(nullptr);
    }
}

// The sand clock stands by each bidder the auction waits for: under the
// single-round rules everyone who has not answered yet.
TEST_F(ColonisationAuctionDialogTest, TheSandClockStandsByEachBidderTheAuctionWaitsFor)
{
    for (const bool singleRound : {false, true}) {
        SCOPED_TRACE(singleRound ? "single round" : "tabletop");
        if (singleRound) {
            TearDownSession();
            ui.reset();
            ui.reset(new dialogtest::DialogUi(host));
            SetUp();
        }
        ColonisationAuctionDialog* auction = Open(singleRound);
        ASSERT_TRUE(auction);
        auto clock = [&](Player& p) {
            AvatarWithBid* avatar = auction->GetAvatar(&p);
            Duv::Area* shown = avatar ? avatar->GetAvatar()->GetSandClock() : nullptr;
            return shown && shown->IsVisible();
        };
        if (singleRound) ASSERT_TRUE(P(0).m_active && P(1).m_active) << "both bid at once";
        ASSERT_TRUE(P(0).m_active) << "he bids first";
        for (Player* p : {&P(0), &P(1)}) EXPECT_EQ(p->m_active != 0, clock(*p)) << p->GetId();
        ui->ClickOn(auction->GetPassButton());
        for (int i = 0; i < 5; ++i) Frame(100);
        ui->Frames(30);
        EXPECT_FALSE(P(0).m_active);
        // The auction may have ended with his pass: then its result is shown.
        auction = dynamic_cast<ColonisationAuctionDialog*>(ui->dialogs.GetStateDialog());
        if (!singleRound && !auction) continue;
        ASSERT_TRUE(auction);
        EXPECT_FALSE(clock(P(0))) << "he answered";
        if (singleRound) EXPECT_TRUE(clock(P(1))) << "the other has not";
    }
}

}  // namespace
