// Entering a turn: the sub-phase it opens with by round, rules version,
// leader, questions and the INTERNATIONAL_AGREEMENT mark; the start-of-turn
// leader gains; the war declared in the previous turn; and the opening
// record that cannot be undone.
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;
using Phase = GameSession::PoliticsAndActions;

// Prepares a board as it stands just before a turn, enters the turn and checks what the entry made
// of it. The entry reads the round, rules version, leader, queued questions, agreement mark and
// pending wars, so a test has to put these in place before it calls Enter. What is compared
// afterwards is the opening sub-phase, the deciding player, the questions queued, the leader's
// gains and the marks used up. Tables of entry conditions give a row its own game and renew the
// session between rows, while tables about phases move one turn along with SetPhase.
const char kTurnEntryCards[] =
    "- {id: INTERNATIONAL_AGREEMENT, age: 2, type: E, statId: 1050, count: 1}\n"
    "- {id: RAIDERS, age: 1, type: E, statId: 1013, count: 1}\n"
    "- {id: WAR_OVER_TECHNOLOGY, age: 2, type: W, statId: 1080, count: 1}\n";

class TurnEntryTest : public SessionTest {
protected:
    // Starts the turn of the seat and hands back its state. Calling it again for another seat
    // begins that player's turn in the same game, which some tests use to compare two leaders.
    Phase& Enter(int seat = 0)
    {
        session->SetTurnPlayer(&P(seat));
        Flow::BeginPlayerTurn(*session);
        return *session->FindPoliticsAndActions();
    }
    // Queues a question for the seat as if it had been left over from before the turn. A null card
    // gives a question without a card; otherwise the name must be in the list loaded by
    // LoadMilitaryCards.
    void Ask(int seat, int type, const char* card)
    {
        UnresolvedActionRef question(new UnresolvedAction(type, card ? Military(card) : nullptr));
        P(seat).AddUnresolvedAction(question.Get(), false);
    }
    bool HasQuestionOfType(int seat, int type)
    {
        for (const auto& q : P(seat).GetImage()->questions)
            if (q->type == type) return true;
        return false;
    }

    // Supplies the leader, wonder and unit definitions that are put on boards directly. Event and
    // war cards come from the loaded list instead.
    imagetest::Cards cards;
};

TEST_F(TurnEntryTest, TheOpeningSubPhaseByRoundRulesLeaderQuestionsAndMark)
{
    enum TutorialCase { NoTutorial, HoldingBack, PastRoundSeven };
    // What is special about seat 0 before the turn. DravokChosen adds an opponent remembered from
    // last time, PradoletUsed a leader whose declaration is already made, and the last two set the
    // agreement mark without and with a waiting question.
    enum Extra { None, Dravok, DravokChosen, Pradolet, PradoletUsed, Agreement, OtherQuestion, Mark, MarkAndQuestion };
    // Neighbouring rows often differ in a single input to pin a boundary. With one opponent
    // already chosen, version 272 skips the choice while 271 still asks; Pradolet's choice exists
    // at 286 but not at 285. The same INTERNATIONAL_AGREEMENT question opens its own sub-phase in
    // round 3 but plain EventsEvaluation in round 1, and a waiting question takes precedence over
    // the mark.
    const struct {
        int players;
        int version;
        int round;
        int tutorial;
        int extra;
        int phase;
        int questionType;  // a question queued on entry, -1 for none
    } cases[] = {
        // No political phase in the first two rounds.
        {2, 352, 1, NoTutorial, None, Phase::Actions, -1},
        {2, 290, 2, NoTutorial, None, Phase::Actions, -1},
        {2, 352, 1, NoTutorial, OtherQuestion, Phase::EventsEvaluation, -1},
        {2, 352, 3, NoTutorial, None, Phase::Politics, -1},
        // A tutorial holds the choices back while it says its round is not above 7.
        {2, 352, 5, HoldingBack, None, Phase::Actions, -1},
        {2, 352, 8, PastRoundSeven, None, Phase::Politics, -1},
        {2, 352, 9, HoldingBack, None, Phase::Actions, -1},
        {3, 352, 3, NoTutorial, Dravok, Phase::DravokChoice, UnresolvedAction::ChooseOpponent},
        {2, 352, 3, NoTutorial, Dravok, Phase::DravokChoice, UnresolvedAction::ChooseOpponent},
        // With one opponent, chosen last time, there is nothing to choose.
        {2, 272, 3, NoTutorial, DravokChosen, Phase::Politics, -1},
        {2, 271, 3, NoTutorial, DravokChosen, Phase::DravokChoice, UnresolvedAction::ChooseOpponent},
        {3, 352, 3, NoTutorial, DravokChosen, Phase::DravokChoice, UnresolvedAction::ChooseOpponent},
        {2, 286, 3, NoTutorial, Pradolet, Phase::PradoletChoice, UnresolvedAction::Olympics},
        {2, 285, 3, NoTutorial, Pradolet, Phase::Politics, -1},
        {2, 352, 3, NoTutorial, PradoletUsed, Phase::Politics, -1},
        {2, 351, 3, NoTutorial, Agreement, Phase::InternationalAgreement, -1},
        {2, 352, 3, NoTutorial, Agreement, Phase::InternationalAgreement, -1},
        {2, 351, 1, NoTutorial, Agreement, Phase::EventsEvaluation, -1},
        // The mark of actions taken under INTERNATIONAL_AGREEMENT.
        {2, 351, 3, NoTutorial, Mark, Phase::Actions, -1},
        {2, 290, 3, NoTutorial, Mark, Phase::Actions, -1},
        {2, 352, 3, NoTutorial, Mark, Phase::Actions, -1},
        {2, 352, 3, NoTutorial, MarkAndQuestion, Phase::EventsEvaluation, -1},
    };
    LoadMilitaryCards(kTurnEntryCards);
    for (const auto& c : cases) {
        SetUpGame(c.players, c.version);
        session->SetRound(c.round);
        // The second argument is the tutorial's own answer to whether its round is past seven.
        // That answer decides, not the session's round: the row with round 9 and HoldingBack still
        // opens with the actions.
        Vesk::RefPtr<RoundsTutorial> tutorial(new RoundsTutorial(true, c.tutorial == PastRoundSeven));
        if (c.tutorial != NoTutorial) {
            session->SetGameKind(GameSession::kTutorial);
            session->SetTutorial(tutorial.Get());
        }
        PlayerImage& board = *P(0).GetImage();
        switch (c.extra) {
        case Dravok:
            board.leader = cards.Leader(CardIds::YORL_DRAVOK);
            break;
        case DravokChosen:
            board.leader = cards.Leader(CardIds::YORL_DRAVOK);
            board.chosenOpponent = &P(1);
            break;
        case Pradolet:
            board.leader = cards.Leader(CardIds::PRADOLET);
            break;
        case PradoletUsed:
            board.leader = cards.Leader(CardIds::PRADOLET);
            board.olympicsDeclared = true;
            break;
        case Agreement:
            Ask(0, UnresolvedAction::Event, "INTERNATIONAL_AGREEMENT");
            break;
        case OtherQuestion:
            Ask(0, UnresolvedAction::Event, "RAIDERS");
            break;
        case MarkAndQuestion:
            Ask(0, UnresolvedAction::Event, "RAIDERS");
            // A marked player with a question needs both, so this case queues the question and
            // then sets the mark below.
            [[fallthrough]];
        case Mark:
            P(0).SetAgreementMark(true);
            break;
        default:
            break;
        }
        const Phase& turn = Enter();
        const std::string label = std::to_string(c.version) + " round " + std::to_string(c.round) + " extra " +
                                  std::to_string(c.extra);
        EXPECT_EQ(turn.GetSubPhase(), c.phase) << label;
        EXPECT_EQ(turn.GetDecidingPlayer(), &P(0)) << label;
        if (c.questionType >= 0) {
            EXPECT_TRUE(HasQuestionOfType(0, c.questionType)) << label;
        }
        // Where the row expects no question, a choice of opponent must not have been queued behind
        // the phase. This matters for the version 272 row, where the leader is present but the
        // choice is skipped.
        EXPECT_FALSE(HasQuestionOfType(0, UnresolvedAction::ChooseOpponent) && c.questionType < 0) << label;
        // Entry uses up the mark, so it affects one turn opening and does not carry over to the
        // next. Rows that never set it pass through the same check.
        EXPECT_FALSE(P(0).HasAgreementMark()) << label;
        // Skipping the choice also forgets the remembered opponent. The condition that caused the
        // skip is then gone, so the next turn does not find it still set.
        if (c.extra == DravokChosen && c.phase == Phase::Politics) {
            EXPECT_EQ(board.chosenOpponent, nullptr);
        }
        // The opening of a turn cannot be undone.
        EXPECT_FALSE(P(0).CanUndo()) << label;
        EXPECT_EQ(session->GetActingPlayer(), &P(0)) << label;
        // The tutorial is local to this pass of the loop, so the session is detached from it
        // before the reference goes out of scope.
        session->SetTutorial(nullptr);
        RenewSession();
    }
}

TEST_F(TurnEntryTest, APlainTurnOfRoundThreeOpensTheNamedPoliticsAndDravoksIdleTurnIsLoggedForGood)
{
    SetUpGame(2);
    session->SetRound(3);
    Phase& turn = Enter();
    EXPECT_EQ(turn.GetSubPhase(), Phase::Politics);
    EXPECT_EQ(presenter.Count("phase Politics"), 1);
    EXPECT_TRUE(session->IsPoliticsPhase());
    // Asked with the agreement included, the wider of the two forms, so politics does not count as
    // actions in either sense.
    EXPECT_FALSE(session->IsActionsPhase(true));

    // YORL_DRAVOK with nothing to choose: the line stays when the turn's
    // first action is undone.
    P(1).GetImage()->leader = cards.Leader(CardIds::YORL_DRAVOK);
    // In a game of two the sole opponent is already the chosen one, so the choice is skipped and
    // the entry writes the log line instead.
    P(1).GetImage()->chosenOpponent = &P(0);
    Enter(1);
    const std::vector<GameLog::Line>& lines = session->GetGameLog().GetLines();
    bool logged = false;
    // The text must begin with the key, but the line may stand anywhere in the log, since the
    // entry can write others around it.
    for (const auto& line : lines) logged = logged || std::string(line.text.CStr()).find("log-dravok-no-use") == 0;
    EXPECT_TRUE(logged);
}

TEST_F(TurnEntryTest, IrmestasLookAtTheEventsIsRecordedOncePerRevealedEvent)
{
    // Counts the trace lines that mention the use of the leader. Comparing this number after each
    // step tells a repeated record from one that was rightly left out.
    auto irmestaLines = [&] {
        int n = 0;
        const GameTrace& trace = session->GetTrace();
        for (int i = 0; i < trace.GetLineCount(); ++i)
            n += std::string(trace.GetLine(i).CStr()).find("IRMESTA_USED") != std::string::npos ? 1 : 0;
        return n;
    };
    SetUpGame(2);
    session->SetRound(3);
    PlayerImage& board = *P(0).GetImage();
    board.leader = cards.Leader(CardIds::IRMESTA_OF_TULM);
    Phase& turn = Enter();
    ASSERT_EQ(turn.GetSubPhase(), Phase::Politics);
    // One look leaves three traces: the line in the game trace, the player's flag and the mark on
    // the board. The mark is what stops a second record.
    EXPECT_EQ(irmestaLines(), 1);
    EXPECT_TRUE(P(0).HasFlag(Vesk::String("irmesta")));
    EXPECT_TRUE(board.irmestaUsed);
    // Politics again before the next event is revealed: nothing new.
    turn.SetPhase(Phase::Politics, true, false);
    EXPECT_EQ(irmestaLines(), 1);
    // A revealed event clears the mark; the next politics uses the leader again.
    board.irmestaUsed = false;
    turn.SetPhase(Phase::Politics, true, false);
    EXPECT_EQ(irmestaLines(), 2);
    // Without the leader nothing is recorded.
    P(1).GetImage()->leader = cards.Leader(CardIds::SULKIRO);
    Enter(1);
    EXPECT_EQ(irmestaLines(), 2);
    EXPECT_FALSE(P(1).HasFlag(Vesk::String("irmesta")));
    EXPECT_FALSE(P(1).GetImage()->irmestaUsed);
}

// The event card IRMESTA_OF_TULM looks at counts in her player's placements
// (2, and 3 with a card he placed himself); games of earlier builds did not
// count it.
TEST_F(TurnEntryTest, IrmestasLookCountsTheTopEventInHerPlayersPlacements)
{
    LoadMilitaryCards(kTurnEntryCards);
    // The two contributions add up. The look is worth 2 and a placement of his own 1, so the
    // newest revision gives 2 or 2 + 1 = 3. One revision before the look was counted, the same
    // boards give 0 or 0 + 1 = 1.
    const struct {
        int revision;
        bool placedByHim;
        int placement;
    } cases[] = {
        {kNewestRulesRevision, false, 2},
        {kNewestRulesRevision, true, 3},
        {kRevisionIrmestaPeekedEvent - 1, false, 0},
        {kRevisionIrmestaPeekedEvent - 1, true, 1},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "revision " << c.revision << " placed " << c.placedByHim);
        // The first row uses the session the fixture starts with; later rows need a new one, or
        // decks and placements would carry over from the row before.
        if (!first) RenewSession();
        first = false;
        // The revision goes into the configuration before SetUpGame, so that the game is created
        // under it.
        config->rulesRevision = c.revision;
        SetUpGame(2);
        session->SetRound(3);
        CardInstanceRef top = Instance("RAIDERS");
        CardInstanceRef below = Instance("INTERNATIONAL_AGREEMENT");
        DeckModel& events = session->GetTable()->GetEventBoard().GetCurrentDeck();
        // A card added on top covers the earlier one, so the lower card goes in first and RAIDERS
        // ends up as the event she looks at.
        events.AddCardOnTop(below.Get());
        events.AddCardOnTop(top.Get());
        if (c.placedByHim) P(0).AddPlacedEventCard(top.Get());
        P(0).GetImage()->leader = cards.Leader(CardIds::IRMESTA_OF_TULM);
        ASSERT_EQ(Enter().GetSubPhase(), Phase::Politics);
        EXPECT_EQ(P(0).GetCardPlacement(Military("RAIDERS")), c.placement);
        // The look reaches one card deep and counts for her own player: the card underneath and
        // the other seat both stay at 0.
        EXPECT_EQ(P(0).GetCardPlacement(Military("INTERNATIONAL_AGREEMENT")), 0);
        EXPECT_EQ(P(1).GetCardPlacement(Military("RAIDERS")), 0);
    }
}

TEST_F(TurnEntryTest, TheActionsPhaseRecalculatesTheTurnPlayersBoardUnlessUndone)
{
    SetUpGame(2);
    session->SetRound(3);
    Phase& turn = Enter();
    PlayerImage& board = *P(0).GetImage();
    const struct {
        int phase;
        bool undoing;
        int recalculations;
    } cases[] = {
        {Phase::Actions, false, 1},
        {Phase::ActionsAgain, false, 1},
        {Phase::Actions, true, 0},
        {Phase::Discard, false, 0},
    };
    for (const auto& c : cases) {
        // Entering the turn may already have recalculated the board, and the rows share one turn,
        // so a row is measured by the difference it makes and not by the total.
        const int before = board.recalcCount;
        // The last argument says that the phase is being restored by an undo. In that case even
        // the actions phase must leave the board without a recalculation.
        turn.SetPhase(c.phase, false, c.undoing);
        EXPECT_EQ(board.recalcCount - before, c.recalculations) << c.phase << " undoing " << c.undoing;
    }
}

TEST_F(TurnEntryTest, LeaderGainsOfTheTurnsStart)
{
    // Sulkiro brings 1 unit resource and Sorivane 1 urban resource. Gundrell's gain needs the
    // agreement mark: 3 for the weakest player, 1 otherwise and nothing without the mark. Her
    // amount is also kept in a field of its own.
    const struct {
        const char* leader;
        int version;
        bool mark;
        bool weakest;
        int unitResources;
        int urbanResources;
        int gundrell;
    } cases[] = {
        {CardIds::SULKIRO, 352, false, false, 1, 0, 0},
        {CardIds::SORIVANE, 352, false, false, 0, 1, 0},
        {CardIds::TOSELDA_GUNDRELL, 290, true, true, 3, 0, 3},
        {CardIds::TOSELDA_GUNDRELL, 290, true, false, 1, 0, 1},
        {CardIds::TOSELDA_GUNDRELL, 290, false, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SetUpGame(2, c.version);
        session->SetRound(3);
        PlayerImage& board = *P(0).GetImage();
        board.leader = cards.Leader(c.leader);
        // Leftovers of an earlier turn. Entry must overwrite them and not add to them: the marked
        // and weakest row ends at 3, not at 7 + 3 = 10, and the rows with another leader end at 0.
        board.gundrellResources = 7;
        board.gundrellFlag = true;
        // Seat 0 is the turn player: the stronger of equals.
        P(1).GetImage()->strength = c.weakest ? 5 : 0;
        // Set before Enter, because the entry clears the mark as it opens the turn and the gain
        // depends on having seen it.
        P(0).SetAgreementMark(c.mark);
        Enter();
        EXPECT_EQ(board.extraUnitResources, c.unitResources) << c.leader;
        EXPECT_EQ(board.extraUrbanResources, c.urbanResources) << c.leader;
        EXPECT_EQ(board.gundrellResources, c.gundrell) << c.leader;
        EXPECT_FALSE(board.gundrellFlag);
        RenewSession();
    }
}

TEST_F(TurnEntryTest, AWarFromThePreviousTurnIsSettledBeforeAnyHeader)
{
    LoadMilitaryCards(kTurnEntryCards);
    const CardDefinition* himeji = cards.Wonder(CardIds::HIMEJI_CASTLE, 1, "3, 3");
    const CardDefinition* swordsmen = cards.Tech("SWORDSMEN", "inf", 1, "x: 2");
    // Seat 0 attacked and is now on turn. The stronger side decides, so 8 against 3 gives seat 0
    // and 3 against 8 gives seat 1, while a tie at 5 stays with seat 0. In the last row the losing
    // defender owns the castle and is asked first about a sacrifice, so seat 1 decides although it
    // has 3 against 8.
    const struct {
        int attackerStrength;
        int defenderStrength;
        bool defenderHimeji;
        int phase;
        int deciding;
    } cases[] = {
        {8, 3, false, Phase::WarResolution, 0},
        {3, 8, false, Phase::WarResolution, 1},
        {5, 5, false, Phase::WarResolution, 0},
        {8, 3, true, Phase::HimejiSacrifice, 1},
    };
    for (const auto& c : cases) {
        SetUpGame(2);
        session->SetRound(4);
        UnresolvedActionRef war(new UnresolvedAction(UnresolvedAction::War, Military("WAR_OVER_TECHNOLOGY"), &P(0),
                                                     &P(1), 0));
        war->amount1 = uint16_t(c.attackerStrength);
        war->amount2 = uint16_t(c.defenderStrength);
        // The war waits on the attacker's own board, which is why it is the start of his turn that
        // settles it.
        P(0).GetImage()->wars.push_back(war);
        // The defender gets the finished wonder and one infantry unit in play, so that the
        // sacrifice has something to take.
        if (c.defenderHimeji) {
            PlayerImage& defender = *P(1).GetImage();
            defender.completedWonders.push_back(himeji);
            defender.Slot(Area::Infantry, 1).card = swordsmen;
            defender.Slot(Area::Infantry, 1).inPlay = true;
            defender.Slot(Area::Infantry, 1).count = 1;
        }
        // Captions may have been shown during set-up, so their number is noted here; entering the
        // turn must not add one while the war is open.
        const int captions = presenter.Count("phase");
        Phase& turn = Enter();
        EXPECT_EQ(turn.GetSubPhase(), c.phase);
        EXPECT_EQ(turn.GetDecidingPlayer(), &P(c.deciding));
        EXPECT_EQ(turn.GetPendingQuestion(), war.Get());
        // The turn remembers the phase it would have opened with, here Politics in round 4, while
        // the war holds it up.
        EXPECT_EQ(turn.GetTurnStartPhase(), Phase::Politics);
        EXPECT_EQ(presenter.Count("phase"), captions);
        EXPECT_EQ(session->GetActingPlayer(), &P(c.deciding));
        RenewSession();
    }
}

TEST_F(TurnEntryTest, PhaseTestsOfTheSessionAnswerOnlyForThePoliticsAndActionsState)
{
    SetUpGame(2);
    session->SetRound(3);
    Phase& turn = Enter();
    // EventsEvaluation depends on its step: at 2 it counts as actions when the agreement is
    // included, at 1 as discarding when the strength discard is included, and in the narrow forms
    // as neither. SecondPolitics counts as politics, and PendingAnswer belongs to none of the
    // three.
    const struct {
        int phase;
        int step;
        bool actions, actionsWithAgreement, discard, discardWithStrength, politics;
    } cases[] = {
        {Phase::Actions, 0, true, true, false, false, false},
        {Phase::EventsEvaluation, 2, false, true, false, false, false},
        {Phase::EventsEvaluation, 1, false, false, false, true, false},
        {Phase::Discard, 0, false, false, true, true, false},
        {Phase::SecondPolitics, 0, false, false, false, false, true},
        {Phase::PendingAnswer, 0, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        turn.SetPhase(c.phase, false, false);
        turn.SetSubPhaseStep(c.step);
        EXPECT_EQ(session->IsActionsPhase(false), c.actions) << c.phase;
        EXPECT_EQ(session->IsActionsPhase(true), c.actionsWithAgreement) << c.phase;
        EXPECT_EQ(session->IsDiscardPhase(false), c.discard) << c.phase;
        EXPECT_EQ(session->IsDiscardPhase(true), c.discardWithStrength) << c.phase;
        EXPECT_EQ(session->IsPoliticsPhase(), c.politics) << c.phase;
    }
    // Ending the turn puts another kind of state in place, and the questions must then be answered
    // with no, even in their wider forms.
    Flow::EndTurn(*session);
    EXPECT_FALSE(session->IsActionsPhase(true) || session->IsDiscardPhase(true) || session->IsPoliticsPhase());
}

}  // namespace
}  // namespace sessiontest
