// The winner of a colonisation auction at this machine sends colonists
// through the dialog: units dragged up and back through the gesture router,
// a bonus card picked, "Colonize" refused while the force is short and taken
// once when it is enough; the rules model never sees the trial.
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/display/MultiArea.h"
#include "game/session/states/ColonisationUnitSacrificingState.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/table/dialogs/AvatarWithBid.h"
#include "game/table/dialogs/ColonisationAuctionDialog.h"
#include "game/table/dialogs/ColonisationResultDialog.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/rules/cards/CardInstance.h"
#include "game/table/scene/BuildingImageArea.h"
#include "game/table/dialogs/ColonisationSacrificeUnitsDialog.h"
#include "game/table/views/panels/PlayerMilitaryVis.h"
#include "game/table/widgets/Label.h"
#include "tests/game/session/states/InteractionTestSupport.h"
#include "tests/game/table/dialogs/DialogUiHarness.h"

namespace {

using namespace Zov;
using Sacrifice = GameSession::ColonisationUnitSacrificingState;

// What the rules see of a board's units, hand and marks.
std::vector<int> BoardFacts(const PlayerImage& board)
{
    // The layout is positional: two entries per tech slot, one per military card, then the hand
    // size, the colony count and the resources. Two snapshots are equal only when all of these
    // agree, so one lost card already makes the lengths differ.
    std::vector<int> facts;
    for (const TechSlot& slot : board.techSlots) {
        facts.push_back(slot.count);
        facts.push_back(slot.selected);
    }
    for (const MilitaryHandEntry& entry : board.militaryHand) facts.push_back(entry.takenThisTurn);
    facts.push_back(int(board.militaryHand.size()));
    facts.push_back(int(board.colonies.size()));
    facts.push_back(board.resources);
    return facts;
}

// Plays a colonisation up to the point where the winner picks his colonists. Win() posts the bids
// and opens the dialog, Kept() and Given() find the warriors on either side of it, and Done()
// tells whether the session has left the sacrificing state.
class ColonisationSacrificeDialogTest : public sessiontest::InteractionTest {
protected:
    void SetUp() override
    {
        SetUpPlayers(3);
        // Nine infantry units a seat are the base of the later counts: with three given up, six
        // must stay on the board.
        for (int seat = 0; seat < 3; ++seat) Units(seat, 9);
    }
    // The seat wins the auction with the amount; for seat 0 (at this
    // machine) his dialog opens on the table.
    ColonisationSacrificeUnitsDialog* Win(int amount, int winner = 0)
    {
        // The card is held by the fixture, because the flow below gets only a plain pointer to it.
        territory = Instance("NEW_LANDS");
        Flow::StartColonisation(*session, territory.Get());
        // The seats answer in the order 0, 1, 2. A bid event built without an amount is a pass, so
        // the winner is the one seat that names a number and he owes exactly that amount.
        for (int seat = 0; seat < 3; ++seat)
            Post(seat == winner ? new EventColonisationBid(&P(seat), amount) : new EventColonisationBid(&P(seat)),
                 seat);
        // EXPECT is used because a gtest ASSERT returns without a value and cannot stand in a
        // function that returns a pointer. The null check below stops the helper instead, and the
        // caller's ASSERT on the result ends the test.
        EXPECT_TRUE(RunUntilKind(kColonisationUnitSacrificingStateTypeName));
        state = dynamic_cast<Sacrifice*>(session->GetCurrentState());
        if (!state) return nullptr;
        // The forwarding presenter is attached only once the auction is over, so RefreshDialogs
        // has to be called by hand to bring up the state's dialog through it. The last test
        // attaches it before the auction and gets its dialogs from the flow.
        session->SetPresenter(&ui->forwarding);
        ui->forwarding.players = {&P(0), &P(1), &P(2)};
        // The dialogs refresh the table through the session, as on the real table.
        ui->dialogs.SetSession(session.Get());
        state->RefreshDialogs();
        // The dialog needs frames to reach its place and size; drags aimed at its components come
        // after that.
        ui->Frames(30);
        // The cast gives null when no dialog is up for the state or it is of another kind, which
        // is what the test with a winner at seat 1 expects.
        return dynamic_cast<ColonisationSacrificeUnitsDialog*>(ui->dialogs.GetStateDialog());
    }
    // Finds the cell by the card of the first infantry slot, so it follows the warriors rather
    // than a position in the display. Tests call it anew for each drag and keep no cell across
    // one.
    UnitSlot* Kept(ColonisationSacrificeUnitsDialog& dialog)
    {
        return dialog.GetArmyDisplay()->GetSlotCell(P(0).GetImage()->Slot(Area::Infantry, 0).card).Get();
    }
    // The same card looked up among the units given up. Check it for null before the first use, as
    // there need not be a cell until a unit has gone up.
    UnitSlot* Given(ColonisationSacrificeUnitsDialog& dialog)
    {
        return dialog.GetSacrificeDisplay()->GetSlotCell(P(0).GetImage()->Slot(Area::Infantry, 0).card).Get();
    }
    // Compares identity, not kind. The counted reference in state keeps the old object alive, so
    // its address cannot be reused by a later state. The answer means something only after state
    // has been set.
    bool Done() const { return session->GetCurrentState() != state.Get(); }

    // Built from the base fixture's host, which C++ constructs before this member.
    std::unique_ptr<dialogtest::DialogUi> ui{new dialogtest::DialogUi(host)};
    CardInstanceRef territory;
    Vesk::RefPtr<Sacrifice> state;
};

TEST_F(ColonisationSacrificeDialogTest, UnitsAndACardDraggedUpColoniseOnceAndOnlyTheEventChangesTheBoard)
{
    GiveMilitary(0, "HERO_BONUS");
    ColonisationSacrificeUnitsDialog* dialog = Win(4);
    ASSERT_TRUE(dialog) << "the local winner's dialog";
    // One hand, the one over the lower frame with the bonus card; the first one left the dialog.
    ASSERT_NE(nullptr, dialog->GetHand());
    // The bonus card given before Win() is the one card in the hand; it has to be dealt before the
    // dialog opens.
    EXPECT_EQ(1u, dialog->GetHand()->GetCards().size());
    // Collecting each child named "hand" and comparing the whole list with the one known pointer
    // checks the number and the identity together.
    std::vector<const Duv::Component*> hands;
    for (const auto& child : dialog->GetChildren())
        if (child->GetName() == Vesk::String("hand")) hands.push_back(child.Get());
    EXPECT_EQ(std::vector<const Duv::Component*>{dialog->GetHand()}, hands);
    // Taken before the first drag, to be compared again after the units and after the card have
    // been moved.
    const std::vector<int> before = BoardFacts(*P(0).GetImage());
    EXPECT_EQ(std::string(dialog->GetForceLabel()->GetText().CStr()), "0/4");

    // Nothing chosen: refused, nothing sent.
    ui->ClickOn(dialog->GetColoniseButton());
    // The counter runs over the whole test, so the second refusal below expects 2, not 1.
    EXPECT_EQ(ui->forwarding.Count("sound BUTTON_DISABLED"), 1);
    EXPECT_FALSE(dialog->IsSent());

    // Two warriors up, one back down, two up again: three given.
    for (int i = 0; i < 2; ++i) ui->DragBy(Kept(*dialog), -300);
    ASSERT_TRUE(Given(*dialog));
    EXPECT_EQ(Given(*dialog)->GetUnitCount(), 2);
    // Dragging a given unit down returns one: 2 - 1 = 1 stay up, and the next two drags make 3.
    ui->DragBy(Given(*dialog), 400);
    for (int i = 0; i < 2; ++i) ui->DragBy(Kept(*dialog), -300);
    EXPECT_EQ(Given(*dialog)->GetUnitCount(), 3);
    // Nine units less the three given, counted in the dialog's trial and not on the board.
    EXPECT_EQ(Kept(*dialog)->GetUnitCount(), 6);
    // Each warrior adds 1 to the force, so the bid of 4 is still one short.
    EXPECT_EQ(std::string(dialog->GetForceLabel()->GetText().CStr()), "3/4");
    EXPECT_EQ(state->GetDialog()->chosenForce, 3) << "the hint's force";
    EXPECT_EQ(BoardFacts(*P(0).GetImage()), before) << "the trial never marks the live board";

    // Still one short: refused, the trial stays.
    ui->ClickOn(dialog->GetColoniseButton());
    EXPECT_EQ(ui->forwarding.Count("sound BUTTON_DISABLED"), 2);
    EXPECT_EQ(Given(*dialog)->GetUnitCount(), 3);

    // The bonus card picked: enough. A double click sends once.
    ASSERT_EQ(dialog->GetHand()->GetCardCount(), 1);
    // The card adds the missing point: 3 + 1 = 4. It leaves the hand for the selection, where the
    // next line counts it.
    ui->DragBy(dialog->GetHand()->GetCard(0), -300);
    EXPECT_EQ(dialog->GetSelection()->GetCardCount(), 1);
    EXPECT_EQ(std::string(dialog->GetForceLabel()->GetText().CStr()), "4/4");
    EXPECT_EQ(BoardFacts(*P(0).GetImage()), before);
    // Two clicks follow each other before the session is run on. The board values below show that
    // only one sacrifice was taken: six warriors and one colony.
    ui->ClickOn(dialog->GetColoniseButton());
    ui->ClickOn(dialog->GetColoniseButton());
    // The session needs frames to take the event and leave the state; the board is read only after
    // that.
    for (int i = 0; i < 5; ++i) Frame(100);
    ASSERT_TRUE(Done());
    EXPECT_EQ(P(0).GetImage()->Slot(Area::Infantry, 0).count, 6);
    // The selection marks must be back at zero as well, or the units just spent would still count
    // as chosen.
    EXPECT_EQ(P(0).GetImage()->Slot(Area::Infantry, 0).selected, 0);
    EXPECT_TRUE(P(0).GetImage()->militaryHand.empty());
    EXPECT_EQ(P(0).GetImage()->colonies.size(), 1u);
    EXPECT_EQ(Inconsistencies(), 0) << "one sacrifice, taken once";
}

TEST_F(ColonisationSacrificeDialogTest, TheChoiceStandsInFramesOverTheWinnersLandscapeWithHisModifier)
{
    // Set before Win(), because the dialog is built there and shows the modifier the winner has at
    // that time.
    P(0).GetImage()->colonizationBonus = 2;
    GiveMilitary(0, "HERO_BONUS");
    ColonisationSacrificeUnitsDialog* dialog = Win(3);
    ASSERT_TRUE(dialog);
    for (Duv::Area* frame : {dialog->GetUpperFrame(), dialog->GetLowerFrame()}) {
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetKind(), Duv::kBackgroundNinePatch) << "stretched around its content";
    }
    // Each frame over its own band of the landscape, clipped inside the frame's rim.
    std::vector<Duv::Component*> landscapes;
    // The landscapes are gathered in child order, and the check of index 1 below relies on the
    // lower one being added second.
    for (const auto& child : dialog->GetChildren())
        if (child->GetName() == Vesk::String("landscape")) landscapes.push_back(child.Get());
    ASSERT_EQ(landscapes.size(), 2u);
    for (Duv::Component* landscape : landscapes) {
        EXPECT_TRUE(landscape->IsClipping());
        ASSERT_EQ(landscape->GetChildren().size(), 1u);
        EXPECT_TRUE(landscape->GetChildren().front()->IsKindOf(Duv::kMultiAreaTypeName)) << "the player's landscape";
    }
    // The landscape starts 25 units below the frame's top edge, which leaves the rim uncovered.
    EXPECT_FLOAT_EQ(landscapes[1]->GetY(), dialog->GetLowerFrame()->GetY() + 25);
    // The cards lie on a dark panel centred on the lower frame's bottom edge.
    Duv::PlayerHand* hand = dialog->GetHand();
    const float lowerBottom = dialog->GetLowerFrame()->GetY() + dialog->GetLowerFrame()->GetHeight();
    // The hand's middle, its top plus half its height, must fall on the frame's bottom edge, so
    // half of it hangs below.
    EXPECT_FLOAT_EQ(hand->GetY() + hand->GetHeight() / 2, lowerBottom);
    EXPECT_EQ(hand->GetCardCount(), 1);
    // The selection sits smaller on the upper frame's bottom edge.
    Duv::PlayerHand* selection = dialog->GetSelection();
    EXPECT_FLOAT_EQ(selection->GetScaleX(), 0.64f);
    // GetHeight is the size before scaling, so the drawn half height is height * 0.64 / 2. Leaving
    // out the factor would put the expected middle too low.
    EXPECT_FLOAT_EQ(selection->GetY() + selection->GetHeight() * 0.64f / 2,
                    dialog->GetUpperFrame()->GetY() + dialog->GetUpperFrame()->GetHeight());
    ASSERT_TRUE(dialog->GetModifierPicture()) << "the modifier under the force";
    EXPECT_TRUE(dialog->GetModifierPicture()->GetChildren().size() >= 1u) << "its number in digits";
    // A card dropped just below the strip of units given up still goes up.
    const Duv::Vec2f below = dialog->GetSacrificeDisplay()->LocalToWorld(
        dialog->GetSacrificeDisplay()->GetWidth() / 2, dialog->GetSacrificeDisplay()->GetHeight() + 50);
    EXPECT_TRUE(dialog->GetSacrificeDisplay()->HitTest(below.x, below.y));
}

TEST_F(ColonisationSacrificeDialogTest, AWinnerWithoutAColonisationModifierSeesNoPictureOfIt)
{
    ColonisationSacrificeUnitsDialog* dialog = Win(3);
    ASSERT_TRUE(dialog);
    // Without a bonus the picture is not made at all; the getter returns null rather than a hidden
    // component.
    EXPECT_FALSE(dialog->GetModifierPicture());
}

TEST_F(ColonisationSacrificeDialogTest, ACancelledDialogLeavesTheRulesModelAsItWas)
{
    GiveMilitary(0, "HERO_BONUS");
    ColonisationSacrificeUnitsDialog* dialog = Win(3);
    ASSERT_TRUE(dialog);
    const std::vector<int> before = BoardFacts(*P(0).GetImage());
    // The strength is kept beside the board facts because it is computed from the board, and a
    // leftover mark on a unit could change it without changing a count.
    const int strength = P(0).GetImage()->ComputeStrength(false, 2);
    for (int i = 0; i < 3; ++i) ui->DragBy(Kept(*dialog), -300);
    ui->DragBy(dialog->GetHand()->GetCard(0), -300);
    // Three warriors and the card make 4 against a bid of 3: the trial may go over what is
    // required.
    ASSERT_EQ(dialog->GetColonisationForce(), 4);
    // Closed without colonising (the table's back), then opened again by the state.
    ui->dialogs.HideStateDialog(*state->GetDialog());
    EXPECT_EQ(BoardFacts(*P(0).GetImage()), before);
    EXPECT_EQ(P(0).GetImage()->ComputeStrength(false, 2), strength) << "the attacker's strength is not lowered";
    // Hiding is not an answer: the session still waits in the same state, so the refresh can open
    // the dialog again.
    EXPECT_FALSE(Done());
    state->RefreshDialogs();
    auto* again = dynamic_cast<ColonisationSacrificeUnitsDialog*>(ui->dialogs.GetStateDialog());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetColonisationForce(), 0) << "a new trial";
}

TEST_F(ColonisationSacrificeDialogTest, AnotherWinnersColonistsAreShownByCardUntilOk)
{
    GiveMilitary(1, "HERO_BONUS");
    EXPECT_FALSE(Win(3, 1)) << "no choice for a winner at another seat";
    Vesk::RefPtr<EventSacrificeUnits> sent(new EventSacrificeUnits());
    // One entry per unit, so a repeated id means two units of the same card. Two warriors at 1
    // each and the card's 1 meet the bid of 3.
    sent->unitCardIds = {"WARRIORS", "WARRIORS"};
    sent->militaryCardIds = {"HERO_BONUS"};
    Post(sent.Get(), 1);
    ui->Frames(30);
    // What another player sent is shown as a queued dialog, not as the state's dialog, so it is
    // looked for in the queue.
    auto* result = dynamic_cast<ColonisationResultDialog*>(ui->dialogs.GetLastQueuedDialog());
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->GetCardsSummary());
    int unitFaces = 0, tokens = 0, bonusFaces = 0;
    for (const auto& child : result->GetCardsSummary()->GetChildren()) {
        // Only areas that carry a card count as unit faces; other children of the summary are
        // passed over. Two warriors must give one face with two tokens.
        if (auto* unit = dynamic_cast<Zov::BuildingImageArea*>(child.Get()); unit && unit->GetCard()) {
            ++unitFaces;
            tokens += unit->GetCard()->GetYellowTokens();
        } else if (dynamic_cast<MilitaryCard*>(child.Get())) {
            ++bonusFaces;
        }
    }
    EXPECT_EQ(unitFaces, 1) << "one face per unit card";
    EXPECT_EQ(tokens, 2) << "a token per unit sent";
    EXPECT_EQ(bonusFaces, 1);
    EXPECT_FALSE(result->GetExtraLabel()) << "no leader points bought";
    ui->ClickOn(result->GetOkButton());
    for (int i = 0; i < 5; ++i) Frame(100);
    // The politics state is reached only after the click, so the result dialog holds the game
    // until then.
    EXPECT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName)) << "OK lets the game go on";
}

TEST_F(ColonisationSacrificeDialogTest, AnAuctionWonByClicksEndsWithTheColonistsSent)
{
    // Attached before the colonisation starts, so the flow itself opens the auction dialog and no
    // refresh is needed.
    session->SetPresenter(&ui->forwarding);
    ui->forwarding.players = {&P(0), &P(1), &P(2)};
    ui->dialogs.SetSession(session.Get());
    GiveMilitary(1, "HERO_BONUS");
    territory = Instance("NEW_LANDS");
    Flow::StartColonisation(*session, territory.Get());
    auto* auction = dynamic_cast<ColonisationAuctionDialog*>(ui->dialogs.GetStateDialog());
    ASSERT_TRUE(auction) << "the local bidder's auction";
    ui->Frames(30);
    for (int seat = 0; seat < 3; ++seat) {
        AvatarWithBid* avatar = auction->GetAvatar(&P(seat));
        ASSERT_TRUE(avatar) << "an avatar with a bid per player";
        EXPECT_TRUE(avatar->IsVisible());
    }
    // Looking at another seat's column changes only the view. Exactly one of the two columns
    // checked below may be visible.
    ui->ClickOn(auction->GetAvatar(&P(1)));
    EXPECT_EQ(auction->GetShownColumnPlayer(), &P(1)) << "a tap on an avatar shows his column";
    EXPECT_TRUE(auction->GetColumn(&P(1))->IsVisible());
    EXPECT_FALSE(auction->GetColumn(&P(0))->IsVisible());
    // His army over his landscape in a frame, his military cards on their backs.
    Duv::Component* column = auction->GetColumn(&P(1));
    EXPECT_TRUE(column->FindChild("column_frame"));
    EXPECT_TRUE(column->FindChild("landscape"));
    auto* hand = dynamic_cast<Duv::PlayerHand*>(column->FindChild("column_hand"));
    ASSERT_TRUE(hand);
    ASSERT_EQ(hand->GetCardCount(), 1);
    EXPECT_EQ(hand->GetCard(0)->GetFacing(), Duv::kFacingDown) << "another player's cards stay hidden";
    ui->ClickOn(auction->GetHelpButton());
    ASSERT_TRUE(auction->GetHelpDialog() && auction->GetHelpDialog()->IsShown()) << "the rules' help";
    ui->Frames(30);
    ui->ClickOn(auction->GetHelpDialog()->GetOkButton());
    ui->Frames(30);
    // After OK the help dialog may be gone or merely hidden; both pass, and the null test has to
    // come first.
    EXPECT_FALSE(auction->GetHelpDialog() && auction->GetHelpDialog()->IsShown());
    // The opening amount is read rather than assumed. Each arrow click adds 1, and all later
    // numbers are derived from first + 2.
    const int first = auction->GetAmount();
    ui->ClickOn(auction->GetRightArrow());
    ui->ClickOn(auction->GetRightArrow());
    ASSERT_EQ(auction->GetAmount(), first + 2);
    // The saver's event count is taken just before the bid, so the two clicks may add one event
    // and no more.
    const size_t events = session->GetSaver().GetEvents().size();
    ui->ClickOn(auction->GetBidButton());
    ui->ClickOn(auction->GetBidButton());
    Frame();
    EXPECT_EQ(session->GetSaver().GetEvents().size(), events + 1) << "a double click bids once";
    // The other two pass, which leaves seat 0 as the winner with his first + 2.
    Post(new EventColonisationBid(&P(1)), 1);
    Post(new EventColonisationBid(&P(2)), 2);
    ui->Frames(30);
    // The auction's outcome waits for OK: the auction's own view, every bid
    // shown and the winner's lit; then the winner's colonists.
    auto* outcome = dynamic_cast<ColonisationAuctionDialog*>(ui->dialogs.GetLastQueuedDialog());
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->IsResultShown());
    ASSERT_TRUE(outcome->GetAvatar(&P(0)));
    EXPECT_TRUE(outcome->GetAvatar(&P(0))->IsWinner());
    EXPECT_FALSE(outcome->GetAvatar(&P(1))->IsWinner());
    EXPECT_EQ(AvatarWithBid::kBidOut, outcome->GetAvatar(&P(1))->GetBidState()) << "he passed";
    EXPECT_TRUE(outcome->GetOkButton()->IsVisible());
    EXPECT_FALSE(outcome->GetBidButton()->IsVisible());
    ui->ClickOn(outcome->GetOkButton());
    for (int i = 0; i < 5; ++i) Frame(100);
    ASSERT_TRUE(RunUntilKind(kColonisationUnitSacrificingStateTypeName));
    // Win() is not used here, so state must be set by hand, otherwise Done() would compare with
    // null.
    state = dynamic_cast<Sacrifice*>(session->GetCurrentState());
    ui->Frames(30);
    auto* dialog = dynamic_cast<ColonisationSacrificeUnitsDialog*>(ui->dialogs.GetStateDialog());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetRequiredStrength(), first + 2);
    // Its trial refreshes the table; the refresh shows no second copy of it.
    int shown = 0;
    // Counts the visible dialogs of this kind directly under the root, since a second copy would
    // be a sibling there.
    for (const auto& child : ui->scene->root->GetChildren())
        if (dynamic_cast<ColonisationSacrificeUnitsDialog*>(child.Get()) && child->IsVisible()) ++shown;
    EXPECT_EQ(1, shown);
    for (const auto& child : ui->scene->root->GetChildren())
        if (auto* bidding = dynamic_cast<ColonisationAuctionDialog*>(child.Get())) {
            // A dialog that shows the result may still be in the tree; only one still shown for
            // bidding is an error.
            EXPECT_FALSE(bidding->IsShown() && !bidding->IsResultShown()) << "no bidding dialog left behind";
        }
    // No card is dragged, so the warriors alone must reach the bid, one drag for each point. This
    // needs first + 2 to be at most the nine units.
    for (int i = 0; i < first + 2; ++i) ui->DragBy(Kept(*dialog), -300);
    ui->ClickOn(dialog->GetColoniseButton());
    for (int i = 0; i < 5; ++i) Frame(100);
    EXPECT_TRUE(Done());
    EXPECT_EQ(P(0).GetImage()->colonies.size(), 1u);
    EXPECT_EQ(P(0).GetImage()->Slot(Area::Infantry, 0).count, 9 - (first + 2));
    EXPECT_EQ(Inconsistencies(), 0);
}

}  // namespace
