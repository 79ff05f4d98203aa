// A war over technology settled at the start of the attacker's turn: the
// winner's choice opened through the presenter and answered by clicks (the
// choice posted once, for the winner the dialog holds, even when another
// seat sits at the machine), the rows' arrows and the spoils left, and what
// the other players see of the choice.
#include "game/rules/image/UnresolvedAction.h"
#include "game/session/states/InitPlayerRound.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/table/dialogs/HimejiCastleSacrificeDialog.h"
#include "game/table/dialogs/LootAnimation.h"
#include "game/table/dialogs/WarTechnologyDialogs.h"
#include "game/table/views/faces/CivilCard.h"
#include "tests/game/session/states/InteractionTestSupport.h"
#include "tests/game/table/dialogs/DialogUiHarness.h"

namespace {

using namespace Zov;

// Sets up wars over technology between seat 0, the attacker, and seat 1. The tests either play the
// war through a session turn (Units, Declare, StartTurn, then Choice) or build the dialogs
// directly from a war or a choice.
class ScriptedWarTest : public sessiontest::InteractionTest {
protected:
    void SetUp() override
    {
        SetUpPlayers(2);
        session->SetPresenter(&ui->forwarding);
        ui->forwarding.players = {&P(0), &P(1)};
    }
    // Puts one and the same war on both players' boards. The spoils are the difference of the two
    // strengths, 9 against 2 giving 7. Tests that play the turn pass 0 and 0, because there the
    // strengths come from the units.
    UnresolvedActionRef Declare(int attack, int defence)
    {
        UnresolvedActionRef war(new UnresolvedAction(UnresolvedAction::War, Military("WAR_OVER_TECHNOLOGY"), &P(0),
                                                     &P(1), attack));
        war->amount2 = uint16_t(defence);
        P(0).GetImage()->wars.push_back(war);
        P(1).GetImage()->wars.push_back(war);
        return war;
    }
    const CardDefinition* Special(int seat, const char* id, const char* type, int age, int cost)
    {
        // The technology is described as YAML and placed on the seat's board. Its statId is made
        // from cost and age: cost 4 and age 1 give 500 + 40 + 1 = 541.
        return Place(seat,
                     std::string("{id: ") + id + ", age: " + std::to_string(age) + ", type: " + type +
                         ", statId: " + std::to_string(500 + cost * 10 + age) + ", technology_cost: [" +
                         std::to_string(cost) + "]}",
                     0);
    }
    // A card already defined, in play on another seat's board too.
    void PlaceToo(int seat, const CardDefinition* card)
    {
        // A second instance of the same definition, so both seats have the card and the definition
        // pointers compare equal. LoadBoard follows the placement to bring the player's image up
        // to date with the board.
        Zov::CardInstanceRef face(new Zov::CardInstance(card));
        session->GetTable()->GetBoard(seat).PlaceCard(face.Get());
        LoadBoard(seat);
    }
    void StartTurn()
    {
        session->ReplaceGameState(new GameSession::InitPlayerRound(session.Get(), false));
        // An ASSERT leaves only this helper, not the test that called it. The callers go on and
        // are stopped by their own assertion on the dialog.
        ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    }
    WarOverTechnologyDialog* Choice() const
    {
        // Null both when no question is open and when the open one is of another kind, so one
        // ASSERT_TRUE covers both cases.
        return dynamic_cast<WarOverTechnologyDialog*>(ui->dialogs.GetQuestionDialog());
    }

    std::unique_ptr<dialogtest::DialogUi> ui{new dialogtest::DialogUi(host)};
};

TEST_F(ScriptedWarTest, TheWinnerTakesATechnologyByClicksAndTheChoiceIsPostedOnce)
{
    // Strength 6 against 2 leaves spoils of 4, exactly the price of the technology below, so
    // taking it brings the remaining amount to 0.
    Units(0, 6);
    Units(1, 2);
    const CardDefinition* cartography = Special(1, "CARTOGRAPHY", "expl", 1, 4);
    P(1).GetImage()->science = 10;
    Declare(0, 0);
    StartTurn();
    // Held: the presenter lets the dialog go when the choice closes it.
    Vesk::RefPtr<WarOverTechnologyDialog> dialog(Choice());
    ASSERT_TRUE(dialog) << "the attacker at this machine won and chooses";
    EXPECT_EQ(&P(0), dialog->GetWinner());
    ASSERT_EQ(1u, dialog->GetRowCount());
    EXPECT_EQ(4, dialog->GetRemaining());
    ui->Frames(30);

    ui->ClickOn(dialog->GetRowButton(0));
    EXPECT_TRUE(dialog->IsTaken(0));
    EXPECT_EQ(0, dialog->GetRemaining());
    ui->ClickOn(dialog->GetOkButton());
    ui->ClickOn(dialog->GetOkButton());
    // The dialog has posted the choice, but the boards change only when the session takes the
    // event in its own frames.
    for (int i = 0; i < 10; ++i) Frame(100);
    EXPECT_FALSE(dialog->IsShown());
    // A technology of type "expl" sits in the SpecialColonization place, so the card has to leave
    // that place at the loser and fill it at the winner.
    EXPECT_EQ(cartography, P(0).GetImage()->specialTechs[SpecialColonization]) << "taken";
    EXPECT_EQ(nullptr, P(1).GetImage()->specialTechs[SpecialColonization]);
    EXPECT_FALSE(P(0).GetImage()->FindOwnWar()) << "the war is over";
    EXPECT_EQ(Inconsistencies(), 0) << "one choice, taken once";
}

TEST_F(ScriptedWarTest, TheChoiceIsPostedForTheWinnerWhenAnotherSeatSitsAtTheMachine)
{
    // The defender wins; on a hot-seat table he chooses at the machine whose
    // local seat is still the attacker's.
    Units(0, 2);
    Units(1, 6);
    // Marks the defender as played at this machine too, and has to happen before the turn starts,
    // as the war is settled and the choice opened during it.
    P(1).m_localControl = true;
    const CardDefinition* cartography = Special(0, "CARTOGRAPHY", "expl", 1, 4);
    Declare(0, 0);
    StartTurn();
    // Makes sure that the premise holds: the local seat is the attacker while the chooser is the
    // defender. Without that difference the test would not notice a choice posted for the wrong
    // player.
    ASSERT_EQ(&P(0), session->GetLocalGamePlayer());
    WarOverTechnologyDialog* dialog = Choice();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(&P(1), dialog->GetWinner());
    EXPECT_EQ("-->", std::string(dialog->GetRowCaption(0).CStr())) << "the card comes across to the right";
    ui->Frames(30);
    ui->ClickOn(dialog->GetRowButton(0));
    EXPECT_EQ("<--", std::string(dialog->GetRowCaption(0).CStr())) << "the next tap gives it back";
    ui->ClickOn(dialog->GetOkButton());
    for (int i = 0; i < 10; ++i) Frame(100);
    EXPECT_EQ(cartography, P(1).GetImage()->specialTechs[SpecialColonization]) << "the winner's choice was taken";
    // The table's own seat sees what was taken, counted from before the war.
    auto* result = dynamic_cast<WarOverTechnologyResultDialog*>(ui->dialogs.GetLastQueuedDialog());
    ASSERT_TRUE(result);
    EXPECT_EQ(1u, result->GetLoserPictures().size());
    EXPECT_EQ(1u, result->GetWinnerPictures().size());
    // Spoils of 6 - 2 = 4 less the card's cost of 4 leave nothing to move.
    EXPECT_EQ(0, result->GetLoot()->GetMoved()) << "the spoils of 4 went into the card";
    EXPECT_FALSE(P(0).GetImage()->FindOwnWar());
    EXPECT_EQ(Inconsistencies(), 0);
}

// Works on the dialog alone, without playing a turn: rows are switched with ToggleTechnology, and
// what can still be afforded is read back after each switch.
TEST_F(ScriptedWarTest, RowsAreOfferedWhileTheSpoilsCoverTheirCost)
{
    Special(1, "CARTOGRAPHY", "expl", 2, 5);
    // The loser has cards of three types and none of type "build", which is the empty place.
    // FORTRESS drops out as the winner has it, and CARTOGRAPHY and CODE_OF_LAWS remain.
    Special(1, "CODE_OF_LAWS", "civil", 1, 3);
    const CardDefinition* fortress = Special(1, "FORTRESS", "milit", 1, 1);
    PlaceToo(0, fortress);  // the winner has it: not offered
    Special(0, "OLD_MAPS", "expl", 1, 2);   // older than the loser's: drawn below it
    UnresolvedActionRef war = Declare(9, 2);
    ASSERT_EQ(7, war->GetWarSpoils());
    Vesk::RefPtr<WarOverTechnologyDialog> dialog(new WarOverTechnologyDialog(war.Get()));
    ASSERT_EQ(2u, dialog->GetRowCount()) << "the loser's empty place and the winner's own card give no row";
    for (size_t row = 0; row < 2; ++row) EXPECT_NE(fortress, dialog->GetOfferedCard(row)->GetDefinition());
    EXPECT_TRUE(dialog->IsRowEnabled(0) && dialog->IsRowEnabled(1));

    dialog->ToggleTechnology(0);  // CARTOGRAPHY, 5
    EXPECT_EQ(2, dialog->GetRemaining());
    EXPECT_EQ("2", std::string(dialog->GetLoot()->GetAmountLabel()->GetText().CStr()));
    // After 5 of the 7 are spent, the row costing 3 is closed. It opens again once the first card
    // is given back, so the rows are judged anew at each switch.
    EXPECT_FALSE(dialog->IsRowEnabled(1)) << "3 more than the 2 left";
    EXPECT_TRUE(dialog->IsRowEnabled(0)) << "a taken card can always go back";
    dialog->ToggleTechnology(0);
    EXPECT_EQ(7, dialog->GetRemaining());
    EXPECT_TRUE(dialog->IsRowEnabled(1));

    // Two rows run past the dialog's 880: it grows, OK stays 20 above the bottom.
    EXPECT_GT(dialog->GetHeight(), 880.0f);
    EXPECT_FLOAT_EQ(dialog->GetHeight() - 20, dialog->GetOkButton()->GetY());
    // The older own card lies under the offered one.
    const auto& children = dialog->GetChildren();
    // Gives a component's position among the dialog's direct children, or -1 if it is not there.
    // With -1 for the offered card the last comparison would fail, so a missing card cannot pass
    // unnoticed.
    const auto indexOf = [&](const Duv::Component* c) {
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i].Get() == c) return int(i);
        return -1;
    };
    int ownIndex = -1;
    for (size_t i = 0; i < children.size(); ++i) {
        auto* face = dynamic_cast<CivilCard*>(children[i].Get());
        // The winner's own card is found by its id among the civil cards. ownIndex stays -1 if no
        // such face was drawn, which the assertion below catches before the order is compared.
        if (face && face->GetDefinition() && face->GetDefinition()->GetId() == "OLD_MAPS") ownIndex = int(i);
    }
    ASSERT_GE(ownIndex, 0);
    EXPECT_LT(ownIndex, indexOf(dialog->GetOfferedCard(0)));
}

TEST_F(ScriptedWarTest, TheResultShowsTakenCardsCrossedUnderTheLoserAndNewOnesUnderTheWinner)
{
    const CardDefinition* a = Special(1, "CARTOGRAPHY", "expl", 2, 2);
    const CardDefinition* b = Special(1, "CODE_OF_LAWS", "civil", 2, 2);
    const CardDefinition* c = Special(1, "FORTRESS", "milit", 2, 2);
    const CardDefinition* newer = Special(0, "ENGINEERING", "build", 3, 1);
    const CardDefinition* d = Special(1, "MASONRY", "build", 1, 1);
    WarOverTechnologyResultDialog::Choice choice;
    // The places follow the types: 0 for "expl", 1 for "civil", 2 for "milit" and 3 for "build".
    // In place 3 the winner already had a card of age 3, newer than the age 1 card he takes.
    choice.taken[0] = a, choice.taken[1] = b, choice.taken[2] = c, choice.taken[3] = d;
    choice.winnerHad[3] = newer;
    Vesk::RefPtr<WarOverTechnologyResultDialog> result(new WarOverTechnologyResultDialog(
        Military("WAR_OVER_TECHNOLOGY"), &P(0), &P(1), 12, 2, 0, 20, choice));
    EXPECT_EQ(4u, result->GetLoserPictures().size());
    // All four cards are lost by the loser, but the one in place 3 does not replace the winner's
    // newer card, which leaves 4 - 1 = 3 pictures for him.
    EXPECT_EQ(3u, result->GetWinnerPictures().size()) << "the winner's newer MASONRY place shows nothing new";
    // Three under the winner: two side by side, the third centred below.
    EXPECT_FLOAT_EQ(-80, WarOverTechnologyResultDialog::PictureOffset(0, 3));
    EXPECT_FLOAT_EQ(80, WarOverTechnologyResultDialog::PictureOffset(1, 3));
    EXPECT_FLOAT_EQ(0, WarOverTechnologyResultDialog::PictureOffset(2, 3));
    EXPECT_FLOAT_EQ(0, WarOverTechnologyResultDialog::PictureOffset(0, 1));
    EXPECT_FLOAT_EQ(80, WarOverTechnologyResultDialog::PictureOffset(3, 4));
    const auto& w = result->GetWinnerPictures();
    EXPECT_FLOAT_EQ(w[0]->GetY(), w[1]->GetY());
    EXPECT_GT(w[2]->GetY(), w[0]->GetY());
    // Spoils 10 less the four cards' 7: 3 science still move.
    EXPECT_EQ(3, result->GetLoot()->GetMoved());
}

TEST_F(ScriptedWarTest, TheCastlesOwnerAnswersTheWarsSacrificeByAClick)
{
    Units(0, 6);
    Units(1, 2);
    Zov::CardInstanceRef castle(new Zov::CardInstance(cards.Civil("{id: HIMEJI_CASTLE, age: 1, type: W, statId: 412}")));
    session->GetTable()->GetBoard(1).AddCompletedWonder(castle.Get());
    // Needed after the wonder is put on the board, since the bonus checked next is read from the
    // player's image.
    LoadBoard(1);
    // Checked before the turn is played, so that a castle without effect is reported here and not
    // as a missing dialog later.
    ASSERT_GT(P(1).GetImage()->GetHimejiDefenceBonus(false), 0) << "the castle in play with a unit";
    P(1).m_localControl = true;
    Declare(0, 0);
    StartTurn();
    auto* dialog = dynamic_cast<HimejiCastleSacrificeDialog*>(ui->dialogs.GetQuestionDialog());
    ASSERT_TRUE(dialog) << "the defender at this machine owns the castle";
    EXPECT_TRUE(dialog->IsWar());
    EXPECT_EQ(&P(1), dialog->GetPlayer());
    // The open question keeps the war on the attacker's board. It may go only after the defender
    // has answered, which the same lookup confirms at the end.
    EXPECT_TRUE(P(0).GetImage()->FindOwnWar()) << "the war waits for the sacrifice";
    ui->Frames(30);
    ui->ClickOn(dialog->GetConfirmButton());
    // The second click comes before the session has run on the first, so only the dialog itself
    // can keep it from posting another answer.
    ui->ClickOn(dialog->GetConfirmButton());
    for (int i = 0; i < 10; ++i) Frame(100);
    EXPECT_FALSE(P(0).GetImage()->FindOwnWar()) << "the war resolved";
    EXPECT_EQ(Inconsistencies(), 0) << "one answer, taken once: " << session->GetInconsistency().GetText().CStr();
}

}  // namespace
