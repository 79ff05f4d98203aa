// A pact offered in a running session to a person at this machine: the
// negotiation dialog opened through the presenter for the receiver, a double
// click on "deal" answering once, and the pact in play afterwards.
#include "game/session/states/PactProposalState.h"
#include "game/table/dialogs/PactNegotiationArea.h"
#include "tests/game/session/states/InteractionTestSupport.h"
#include "tests/game/table/dialogs/DialogUiHarness.h"

namespace {

using namespace Zov;

class ScriptedPactTest : public sessiontest::InteractionTest {
protected:
    std::unique_ptr<dialogtest::DialogUi> ui{new dialogtest::DialogUi(host)};
};

TEST_F(ScriptedPactTest, TheReceiverAcceptsByAClick)
{
    SetUpPlayers(3);
    session->SetPresenter(&ui->forwarding);
    ui->forwarding.players = {&P(0), &P(1), &P(2)};
    const int position = int(P(0).GetImage()->militaryHand.size());
    GiveMilitary(0, "PEACE_PACT");
    Post(new EventOfferPact(&P(0), &P(2), Military("PEACE_PACT"), position, true), 0);
    auto* dialog = dynamic_cast<PactNegotiationArea*>(ui->dialogs.GetStateDialog());
    ASSERT_TRUE(dialog) << "the receiver is at this machine";
    EXPECT_EQ(&P(2), dialog->GetReceiver());
    ui->Frames(30);

    ui->ClickOn(dialog->GetDealButton());
    ui->ClickOn(dialog->GetDealButton());
    for (int i = 0; i < 10; ++i) Frame(100);
    ASSERT_TRUE(P(0).GetImage()->FindPact("PEACE_PACT")) << "the pact in play";
    EXPECT_EQ(P(0).GetImage()->FindPact("PEACE_PACT"), P(2).GetImage()->FindPact("PEACE_PACT"));
    EXPECT_EQ(Inconsistencies(), 0) << "one answer, taken once";
}

}  // namespace
