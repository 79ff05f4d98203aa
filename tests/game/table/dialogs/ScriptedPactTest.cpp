// A pact offered in a running session to a person at this machine: the
// negotiation dialog opened through the presenter for the receiver, a double
// click on "deal" answering once, and the pact in play afterwards; the
// proposer's choice of partner and sides by clicks, posted once, and a
// cancelled choice leaving the game as it was.
#include "game/session/states/PactProposalState.h"
#include "game/table/dialogs/ChoosePactPartnerDialog.h"
#include "game/table/dialogs/PactNegotiationArea.h"
#include "game/table/dialogs/PactResultDialogs.h"
#include "game/table/scene/BuildingImageArea.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "tests/game/session/states/InteractionTestSupport.h"
#include "tests/game/table/dialogs/DialogUiHarness.h"

namespace {

using namespace Zov;

// Adds the dialog UI to the interaction tests. Each test connects it after SetUpPlayers, by
// setting the forwarding presenter on the session and giving it the list of players.
class ScriptedPactTest : public sessiontest::InteractionTest {
protected:
    std::unique_ptr<dialogtest::DialogUi> ui{new dialogtest::DialogUi(host)};
};

TEST_F(ScriptedPactTest, TheReceiverAcceptsByAClick)
{
    SetUpPlayers(3);
    session->SetPresenter(&ui->forwarding);
    ui->forwarding.players = {&P(0), &P(1), &P(2)};
    // Read before the card is given: the old hand size is the index at which the new card lands,
    // and the offer names the card by that position.
    const int position = int(P(0).GetImage()->militaryHand.size());
    GiveMilitary(0, "PEACE_PACT");
    Post(new EventOfferPact(&P(0), &P(2), Military("PEACE_PACT"), position, true), 0);
    auto* dialog = dynamic_cast<PactNegotiationArea*>(ui->dialogs.GetStateDialog());
    ASSERT_TRUE(dialog) << "the receiver is at this machine";
    EXPECT_EQ(&P(2), dialog->GetReceiver());
    ui->Frames(30);

    // Two clicks in a row with no session frame between them, so the second arrives before the
    // session has run on the first answer. A second answer posted by it would show up in
    // Inconsistencies().
    ui->ClickOn(dialog->GetDealButton());
    ui->ClickOn(dialog->GetDealButton());
    for (int i = 0; i < 10; ++i) Frame(100);
    ASSERT_TRUE(P(0).GetImage()->FindPact("PEACE_PACT")) << "the pact in play";
    // Both players must find the very same pact object, not two equal ones, since the pointers are
    // compared.
    EXPECT_EQ(P(0).GetImage()->FindPact("PEACE_PACT"), P(2).GetImage()->FindPact("PEACE_PACT"));
    EXPECT_EQ(Inconsistencies(), 0) << "one answer, taken once";
}

// Follows one offer from the choice of partner to its refusal. The proposer changes his mind about
// partner and sides several times, and the last state of the dialog is what the receiver and the
// result dialog must show.
TEST_F(ScriptedPactTest, TheProposerPicksThePartnerAndTheSidesByClicks)
{
    SetUpPlayers(3);
    session->SetPresenter(&ui->forwarding);
    ui->forwarding.players = {&P(0), &P(1), &P(2)};
    GiveMilitary(0, "NAVAL_TRADE_AGREEMENT");
    session->GetCurrentGameState()->StartPactOffer(Instance("NAVAL_TRADE_AGREEMENT"));
    // Held: the receiver's dialog takes its place, and the presenter lets it go.
    Vesk::RefPtr<ChoosePactPartnerDialog> dialog(dynamic_cast<ChoosePactPartnerDialog*>(ui->dialogs.GetStateDialog()));
    ASSERT_TRUE(dialog);
    ui->Frames(30);
    EXPECT_FALSE(dialog->GetRow(&P(0))) << "no row for the proposer";
    ASSERT_TRUE(dialog->GetSwitch()) << "a pact with sides";
    EXPECT_FALSE(dialog->GetSwitch()->IsVisible()) << "no sides before a partner";

    // Confirming too early must do nothing and leave the dialog usable, because the same button
    // makes the real offer further down.
    ui->ClickOn(dialog->GetConfirmButton());
    EXPECT_FALSE(dialog->IsOffered()) << "no offer without a partner";
    ui->ClickOn(dialog->GetRow(&P(1)));
    // A click on another row replaces the partner instead of adding one: after player 1 and then
    // player 2, only player 2 is chosen.
    ui->ClickOn(dialog->GetRow(&P(2)));
    EXPECT_EQ(dialog->GetPartner(), &P(2));
    EXPECT_TRUE(dialog->IsProposerSideA());
    ASSERT_TRUE(dialog->GetPactCard());
    // Kept as a value of its own to compare with the note after the swap. The partner is the same
    // in both, so a difference can only come from the sides.
    const Vesk::String proposerFirst = dialog->GetPactCard()->GetWrittenNote();
    EXPECT_FALSE(proposerFirst.IsEmpty()) << "the card tells what the pact does between the two";
    ASSERT_TRUE(dialog->GetShownCard()) << "the annotated card at the left";
    ui->ClickOn(dialog->GetSwitch());
    EXPECT_FALSE(dialog->IsProposerSideA()) << "a tap on the switch swaps the sides";
    // With two sides and the proposer no longer on side A, the partner, player 2, must be the one
    // standing there.
    EXPECT_EQ(dialog->GetSwitch()->GetSideA(), &P(2));
    EXPECT_NE(proposerFirst, dialog->GetPactCard()->GetWrittenNote()) << "the note names the sides the other way round";
    // Goes to the other partner and back, which leaves player 2 chosen and the proposer on side B.
    // The checks on the answer and on the result below rely on this state.
    ui->ClickOn(dialog->GetRow(&P(1)));
    EXPECT_FALSE(dialog->IsProposerSideA()) << "another partner: the proposer keeps his side";
    ui->ClickOn(dialog->GetRow(&P(2)));

    ui->ClickOn(dialog->GetConfirmButton());
    ui->ClickOn(dialog->GetConfirmButton());
    // The session needs frames to take the offer. Only then does the presenter's state dialog
    // become the receiver's one, which is fetched again below for that reason.
    for (int i = 0; i < 5; ++i) Frame(100);
    EXPECT_TRUE(dialog->IsOffered());
    auto* answer = dynamic_cast<PactNegotiationArea*>(ui->dialogs.GetStateDialog());
    ASSERT_TRUE(answer) << "the offer reached the receiver at this machine";
    EXPECT_EQ(answer->GetReceiver(), &P(2));
    EXPECT_EQ(Inconsistencies(), 0) << "one offer, taken once";

    // The receiver refuses: the table sees the rejection with the sides chosen.
    ui->Frames(30);
    ui->ClickOn(answer->GetRefuseButton());
    for (int i = 0; i < 5; ++i) Frame(100);
    ui->Frames(30);
    // The result is not the state dialog: it waits in the presenter's queue, so it is fetched from
    // there.
    auto* result = dynamic_cast<PactResultDialog*>(ui->dialogs.GetLastQueuedDialog());
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->IsAccepted());
    ASSERT_TRUE(result->GetSwitch());
    // The proposer offered from side B, so side A is still the partner's after the refusal.
    // Falling back to the proposer on side A would show here.
    EXPECT_EQ(result->GetSwitch()->GetSideA(), &P(2));
    {
        // The switch is centred between the avatars, 100 below the receiver's.
        Duv::Component* sw = result->GetSwitch();
        Duv::Component* receiver = result->FindChild("defender");
        Duv::Component* offerer = result->FindChild("attacker");
        ASSERT_TRUE(receiver && offerer);
        // The switch and the avatars may have different parents and scales, so both points are
        // converted to world coordinates before they are compared.
        const Duv::Vec2f centre = sw->LocalToWorld(sw->GetWidth() / 2, sw->GetHeight() / 2);
        // The x is halfway between the two avatars' positions. The y starts at the receiver's,
        // adds half its height as scaled and then 100: an avatar at y 200, 160 high at scale 0.5,
        // would put the centre at 200 + 40 + 100 = 340.
        const Duv::Vec2f mid = result->LocalToWorld((offerer->GetX() + receiver->GetX()) / 2,
                                                    receiver->GetY() + receiver->GetHeight() * receiver->GetScaleY() / 2 + 100);
        EXPECT_NEAR(mid.x, centre.x, 1.0f);
        EXPECT_NEAR(mid.y, centre.y, 1.0f);
    }
    auto* shown = dynamic_cast<MilitaryCard*>(result->GetShownCard());
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->GetWrittenNote().IsEmpty()) << "the card names the sides taken";
    ui->ClickOn(result->GetOkButton());
    EXPECT_FALSE(result->IsShown());
}

TEST_F(ScriptedPactTest, ACancelledChoiceLeavesTheGameAsItWas)
{
    SetUpPlayers(3);
    session->SetPresenter(&ui->forwarding);
    ui->forwarding.players = {&P(0), &P(1), &P(2)};
    GiveMilitary(0, "PEACE_PACT");
    // Hand and event count are taken after the card is given and before the offer starts, so that
    // only the choice and its cancelling lie between them and the final comparison.
    const size_t hand = P(0).GetImage()->militaryHand.size();
    const size_t events = session->GetSaver().GetEvents().size();
    session->GetCurrentGameState()->StartPactOffer(Instance("PEACE_PACT"));
    auto* dialog = dynamic_cast<ChoosePactPartnerDialog*>(ui->dialogs.GetStateDialog());
    ASSERT_TRUE(dialog);
    ui->Frames(30);
    EXPECT_FALSE(dialog->GetSwitch()) << "a pact without sides";
    // A partner is chosen before cancelling, so the dialog already holds a complete offer that
    // must be dropped, and the card has a note to lose.
    ui->ClickOn(dialog->GetRow(&P(1)));
    ui->ClickOn(dialog->GetCancelButton());
    for (int i = 0; i < 5; ++i) Frame(100);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsOffered());
    EXPECT_EQ(session->GetSaver().GetEvents().size(), events) << "nothing posted";
    EXPECT_EQ(P(0).GetImage()->militaryHand.size(), hand);
    EXPECT_FALSE(P(0).GetImage()->FindPact("PEACE_PACT"));
    ASSERT_TRUE(dialog->GetPactCard());
    EXPECT_TRUE(dialog->GetPactCard()->GetWrittenNote().IsEmpty()) << "the card goes back without the offer's note";
}

// Searches a component and everything below it for a name, depth first, and returns the first
// match, which can be the component itself. A null start gives null, so the result of a lookup can
// be passed in unchecked.
Duv::Component* Named(Duv::Component* c, const char* name)
{
    if (!c) return nullptr;
    if (c->GetName() == Vesk::String(name)) return c;
    for (const auto& child : c->GetChildren())
        if (Duv::Component* found = Named(child.Get(), name)) return found;
    return nullptr;
}

// Each candidate's row shows what the pact weighs: the blue bank for the
// naval trade, the ratings and one ball a military action for open borders,
// the ratings and his wonders for tourism, the ratings alone for the others;
// an own pact in play is shown to be cancelled.
TEST_F(ScriptedPactTest, EachCandidatesRowShowsWhatThePactWeighs)
{
    SetUpPlayers(3);
    P(1).GetImage()->blueBank = 7;
    P(2).GetImage()->militaryActions = 3;
    // Two wonders built and a third one stage up.
    PlayerImage& builder = *P(1).GetImage();
    builder.completedWonders = {cards.Civil("{id: PYRAMIDS, age: 0, type: W, statId: 56, wonder_cost: [3, 2, 3]}"),
                                cards.Civil("{id: COLOSSUS, age: 0, type: W, statId: 57, wonder_cost: [3, 3]}")};
    builder.unfinishedWonder = cards.Civil("{id: GREAT_WALL, age: 1, type: W, statId: 59, wonder_cost: [2, 2, 2]}");
    builder.wonderStagesBuilt = 1;
    // Not among the game's cards of these tests.
    const MilitaryCardDefinition* tourism =
        cards.Military("{id: INTERNATIONAL_TOURISM, age: 3, type: P, statId: 1135, effect: {generic_effects: [1]}}");
    // Tourism is defined by this test itself, the other pacts come from the fixture. The lambda
    // hides that difference from the loop over the cases.
    auto pactCard = [&](const char* id) { return std::string(id) == "INTERNATIONAL_TOURISM" ? tourism : Military(id); };
    // For each pact, one component that must be in the candidate's box and one that must not. The
    // absent one belongs to another pact, so a box that simply showed everything would fail.
    const struct {
        const char* pact;
        const char* shown;
        const char* absent;
    } cases[] = {
        {"NAVAL_TRADE_AGREEMENT", "banks", "ratings"},
        {"OPEN_BORDERS_AGREEMENT", "token_counter", "banks"},
        {"INTERNATIONAL_TOURISM", "wonders", "banks"},
        {"PEACE_PACT", "ratings", "token_counter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pact);
        // Built directly, without a session or presenter. The list includes the proposer, and the
        // dialog itself has to leave him out.
        Vesk::RefPtr<ChoosePactPartnerDialog> dialog(
            new ChoosePactPartnerDialog(pactCard(c.pact), &P(0), {&P(0), &P(1), &P(2)}));
        ASSERT_FALSE(dialog->GetInformationBox(&P(0))) << "no row for the proposer";
        for (Player* candidate : {&P(1), &P(2)}) {
            Duv::Component* box = dialog->GetInformationBox(candidate);
            ASSERT_TRUE(box);
            EXPECT_TRUE(Named(box, c.shown));
            EXPECT_FALSE(Named(box, c.absent));
            EXPECT_TRUE(Named(dialog->GetRow(candidate), "avatar"));
        }
        if (std::string(c.pact) == "NAVAL_TRADE_AGREEMENT") {
            auto* banks = static_cast<TokenBanks*>(Named(dialog->GetInformationBox(&P(1)), "banks"));
            EXPECT_EQ(7, banks->GetBlueTokenCount());
        }
        if (std::string(c.pact) == "OPEN_BORDERS_AGREEMENT") {
            Duv::Component* balls = Named(dialog->GetInformationBox(&P(2)), "token_counter");
            // Compared with the computed total rather than with the 3 set above, so whatever else
            // the total takes in is expected as a ball too.
            EXPECT_EQ(size_t(P(2).GetImage()->GetMilitaryActionsTotal()), balls->GetChildren().size());
        }
        if (std::string(c.pact) == "INTERNATIONAL_TOURISM") {
            Duv::Component* box = dialog->GetInformationBox(&P(1));
            // The box has a fixed height of 170 for this pact. The strip of wonders has to fit
            // into what the ratings leave of it.
            EXPECT_FLOAT_EQ(170, box->GetHeight());
            Duv::Component* ratings = Named(box, "ratings");
            Duv::Component* strip = Named(box, "wonders");
            ASSERT_TRUE(ratings && strip);
            // The built ones in order, then the one in progress with its stage.
            const std::vector<const CardDefinition*> shown = {builder.completedWonders[0], builder.completedWonders[1],
                                                              builder.unfinishedWonder};
            ASSERT_EQ(shown.size(), strip->GetChildren().size());
            for (size_t i = 0; i < shown.size(); ++i) {
                auto* picture = dynamic_cast<BuildingImageArea*>(strip->GetChildren()[i].Get());
                ASSERT_TRUE(picture && picture->GetCard());
                EXPECT_EQ(shown[i], picture->GetCard()->GetCivil());
                // Each picture takes 270 in the strip's own unscaled units, so the three stand at
                // 0, 270 and 540 and the strip is 810 wide.
                EXPECT_FLOAT_EQ(270.0f * float(i), picture->GetX());
                // Only the third picture, the wonder in progress, carries a blue token, one for
                // its single stage built. The completed ones show none.
                EXPECT_EQ(i == 2 ? 1 : 0, picture->GetCard()->GetBlueTokens());
            }
            // Scaled into the box below the ratings, centred in it.
            EXPECT_FLOAT_EQ(3 * 270, strip->GetWidth());
            // Size times scale gives the width as drawn, since GetWidth() is still the unscaled
            // 810. The 0.01 allows for float rounding.
            EXPECT_LE(strip->GetWidth() * strip->GetScaleX(), box->GetWidth() + 0.01f);
            // The height left is the box less the ratings, plus 10 of permitted overlap: with
            // ratings 60 high it would be 170 - 60 + 10 = 120.
            EXPECT_LE(strip->GetHeight() * strip->GetScaleY(), box->GetHeight() - ratings->GetHeight() + 10 + 0.01f);
            EXPECT_FLOAT_EQ(box->GetWidth() / 2, strip->GetX());
            EXPECT_FLOAT_EQ(box->GetHeight() / 2, strip->GetY());
            EXPECT_FLOAT_EQ(-20, ratings->GetY());
            // A player without wonders still gets the strip, only with no pictures in it, so the
            // lookup must not come back null.
            EXPECT_TRUE(Named(dialog->GetInformationBox(&P(2)), "wonders")->GetChildren().empty()) << "none built";
        }
        EXPECT_FALSE(dialog->GetOwnPactView());
        EXPECT_GE(dialog->GetHeight(), 820);
    }
    // With a pact of his own in play the dialog shows it, half size, and grows.
    Vesk::RefPtr<ChoosePactPartnerDialog> before(new ChoosePactPartnerDialog(Military("PEACE_PACT"), &P(0), {&P(0), &P(1), &P(2), &P(1), &P(2)}));
    P(0).GetImage()->AddPact(Military("TRADE_DEAL"), &P(0), &P(1), &P(0));
    Vesk::RefPtr<ChoosePactPartnerDialog> after(new ChoosePactPartnerDialog(Military("PEACE_PACT"), &P(0), {&P(0), &P(1), &P(2), &P(1), &P(2)}));
    Duv::Component* own = after->GetOwnPactView();
    ASSERT_TRUE(own);
    EXPECT_FLOAT_EQ(0.5f, own->GetScaleX());
    EXPECT_TRUE(Named(after.Get(), "cancel_note"));
    // The growth is the height of the pact's view as drawn at half size, plus a gap of 20: a view
    // 400 high would add 220.
    EXPECT_FLOAT_EQ(before->GetHeight() + own->GetHeight() * 0.5f + 20, after->GetHeight());
}

// The presenter has to tell state dialogs apart by more than the address of their model. The model
// behind the open choice is not held by this test, so a later one could get the same address.
TEST_F(ScriptedPactTest, TheOpenChoiceIsNotTakenForALaterModelMadeAtTheSameAddress)
{
    SetUpPlayers(3);
    session->SetPresenter(&ui->forwarding);
    ui->forwarding.players = {&P(0), &P(1), &P(2)};
    GiveMilitary(0, "PEACE_PACT");
    // The step that opens the choice makes its model and returns.
    session->GetCurrentGameState()->StartPactOffer(Instance("PEACE_PACT"));
    auto* dialog = dynamic_cast<ChoosePactPartnerDialog*>(ui->dialogs.GetStateDialog());
    ASSERT_TRUE(dialog);
    // Models of the same kind made afterwards (the allocator hands a freed
    // block straight back) are other dialogs: hiding them leaves the choice.
    for (int i = 0; i < 8; ++i) {
        // Each model is released at the end of its pass, so the next pass may get the same block
        // of memory again. Several passes make a reused address more likely.
        InfoDialogRef other(new InfoDialog(InfoDialog::ChoosePactPartner));
        // Refreshing and hiding are both tried, since each has to look up the dialog that belongs
        // to a model and could pick the open one by mistake.
        ui->dialogs.RefreshStateDialog(*other);
        ui->dialogs.HideStateDialog(*other);
    }
    EXPECT_EQ(dialog, ui->dialogs.GetStateDialog());
    EXPECT_TRUE(dialog->IsShown());
    ui->Frames(30);
    ui->ClickOn(dialog->GetCancelButton());
    EXPECT_FALSE(dialog->IsShown()) << "still answered by its own buttons";
}

}  // namespace
