// The political actions, answers and the end of the turn in the politics
// and actions state, driven by events through the session: each reaches its
// transaction and record, questions are asked of the right players in the
// right order, and every index an event carries is checked first.
#include <algorithm>

#include "game/session/states/EconomyAndUpdate.h"
#include "game/session/states/EventEvaluation.h"
#include "game/session/states/PactProposalState.h"
#include "game/session/states/ShowInfoDialogState.h"
#include "tests/game/session/EndRulesSupport.h"
#include "tests/game/session/TurnTestSupport.h"

namespace sessionturn {
namespace {

using namespace Zov;

class PoliticalActionsTest : public TurnTest {
protected:
    void SetUp() override { presenter.closeDialogs = true; }
    Phase& Start(int version = kNewestRulesVersion, bool eventsBeforeTurn = false)
    {
        config->eventsResolvedBeforePlayerTurn = eventsBeforeTurn;
        SetUpGame(3, version);
        // Turns open with the political phase from round 3 (round 8 in a tutorial).
        session->SetRound(startRound);
        session->SetAge(1);
        warriors = Tech("WARRIORS", "inf", 0, "x: 1");
        raid = MilitaryCard("{id: RAID_1, age: 1, type: A, statId: 88}");
        shield = MilitaryCard("{id: DEFENCE_1, age: 1, type: B, statId: 89, effect: {DF: 2}}");
        war = MilitaryCard("{id: WAR_OVER_CULTURE, age: 1, type: W, statId: 90}");
        pact = MilitaryCard("{id: PEACE_TREATY, age: 1, type: P, statId: 91}");
        harvest = MilitaryCard("{id: GOOD_HARVEST, age: 1, type: E, statId: 92}");
        for (int seat = 0; seat < 3; ++seat) Banks(seat, 12, 12, 0);
        return BeginTurn(0);
    }
    Phase& State() { return *session->FindPoliticsAndActions(); }
    // Seat 0's YORL_DRAVOK asks whose military hand to see (seat 1 holds a card).
    void AskDravoksChoice()
    {
        SetLeader(0, Leader("YORL_DRAVOK"));
        P(1).AddMilitaryCardToHand(raid);
        P(0).AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::ChooseOpponent, nullptr), false);
        State().SetPhase(Phase::DravokChoice, true, false);
        State().PresentNextQuestion();
        ASSERT_FALSE(Board(0).GetAnswers().empty());
    }
    // A question of population loss on the seat's board, answered with its
    // free worker.
    void AskToLoseAWorker(int seat)
    {
        Banks(seat, 12, 12, 1);
        P(seat).AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::LosePopulation, nullptr), false);
    }
    // Strength 5 raids strength 3 holding a defence card of 2: a defence can meet it.
    void RaidADefender()
    {
        Place(0, warriors, 5);
        Place(1, warriors, 3);
        P(0).RefreshView();
        P(1).RefreshView();
        P(0).AddMilitaryCardToHand(raid);
        P(1).AddMilitaryCardToHand(shield);
        Post(new EventPlayAggressionOrWar(&P(0), &P(1), raid, 0), 0);
    }
    // What a refused event must leave alone.
    std::string Snapshot(int seat)
    {
        PlayerImage& board = Board(seat);
        std::ostringstream s;
        s << State().GetSubPhase() << "/" << State().GetSubPhaseStep() << " hand " << board.militaryHand.size()
          << " undo " << P(seat).GetUndoCount() << " q " << board.questions.size() << " actions "
          << board.GetMilitaryActions() << " kind " << CurrentKind();
        return s.str();
    }

    const CardDefinition* warriors = nullptr;
    const MilitaryCardDefinition* raid = nullptr;
    const MilitaryCardDefinition* shield = nullptr;
    const MilitaryCardDefinition* war = nullptr;
    const MilitaryCardDefinition* pact = nullptr;
    const MilitaryCardDefinition* harvest = nullptr;
    int startRound = 3;
};

TEST_F(PoliticalActionsTest, PassingMovesToTheActionsPhaseInOneRecord)
{
    Start();
    const int trace = session->GetTrace().GetLineCount();
    Post(new EventPassPolitic(&P(0)), 0);
    EXPECT_EQ(State().GetSubPhase(), Phase::Actions);
    EXPECT_EQ(TraceWith("P_PASS", trace).size(), 1u);
    // The pass and its phase change are undone together.
    session->RequestUndo(&P(0));
    Frame();
    EXPECT_EQ(State().GetSubPhase(), Phase::Politics);
    EXPECT_EQ(InconsistencyCount(), 0);
}

TEST_F(PoliticalActionsTest, AnEventPlayedIsPlacedAndCannotBeTakenBack)
{
    Start();
    P(0).AddMilitaryCardToHand(harvest);
    Post(new EventPlayEvent(&P(0), harvest, 0), 0);
    EXPECT_EQ(CurrentKind(), kEventEvaluationTypeName);
    EXPECT_EQ(State().GetSubPhase(), Phase::PushedResolution);
    EXPECT_EQ(P(0).GetUndoCount(), 0);
    ASSERT_EQ(P(0).GetPlacedEventCards().size(), 1u);
    EXPECT_EQ(P(0).GetPlacedEventCards()[0]->GetMilitary(), harvest);
}

TEST_F(PoliticalActionsTest, TheSecondPoliticalActionIsUsedUpByTheAction)
{
    Start();
    State().SetPhase(Phase::SecondPolitics, false, false);
    P(0).AddMilitaryCardToHand(harvest);
    const int trace = session->GetTrace().GetLineCount();
    Post(new EventPlayEvent(&P(0), harvest, 0), 0);
    EXPECT_TRUE(Board(0).secondPoliticalActionUsed);
    EXPECT_EQ(TraceWith("QUENDRAS_USED", trace), (std::vector<std::string>{"QUENDRAS_USED 92"}));
}

TEST_F(PoliticalActionsTest, AnAggressionTheTargetCannotMeetIsResolvedAtOnce)
{
    Start();
    Place(0, warriors, 5);
    Place(1, warriors, 3);
    P(0).RefreshView();
    P(1).RefreshView();
    P(0).AddMilitaryCardToHand(raid);
    Post(new EventPlayAggressionOrWar(&P(0), &P(1), raid, 0), 0);
    EXPECT_FALSE(Board(1).HasOpenQuestions());
    // No defence is asked: the raider chooses his loot at once, in the
    // result dialog's choice mode, which closes before the question is put.
    EXPECT_EQ(State().GetDecidingPlayer(), &P(0));
    EXPECT_EQ(session->GetActingPlayer(), &P(0));
    ASSERT_EQ(State().GetSubPhase(), Phase::PendingAnswer);
    ASSERT_EQ(presenter.dialogs.size(), 1u);
    EXPECT_EQ(presenter.dialogs[0]->GetKind(), InfoDialog::AggressionResult);
    EXPECT_TRUE(presenter.dialogs[0]->flag);
    presenter.dialogs[0]->Close();
    ASSERT_TRUE(RunUntil([&] { return CurrentKind() == kPoliticsAndActionsTypeName; }));
    ASSERT_TRUE(State().GetPendingQuestion());
    EXPECT_EQ(State().GetPendingQuestion()->type, UnresolvedAction::AggressionLoot);
    Post(new EventSendAnswer(&P(0), 0), 0);
    EXPECT_EQ(State().GetDecidingPlayer(), &P(0));
    EXPECT_EQ(State().GetSubPhase(), Phase::Actions);
}

// The computer players make every aggression in the form that may name a
// unit to sacrifice; naming none is a plain aggression.
TEST_F(PoliticalActionsTest, AnAggressionThatNamesNoSacrificeIsPlayedAsAPlainOne)
{
    Start();
    Place(0, warriors, 5);
    Place(1, warriors, 3);
    P(0).RefreshView();
    P(1).RefreshView();
    P(0).AddMilitaryCardToHand(raid);
    Post(new EventPlayAggressionWithSacrifice(&P(0), &P(1), raid, 0, nullptr), 0);
    EXPECT_EQ(InconsistencyCount(), 0);
    EXPECT_TRUE(Board(0).militaryHand.empty());
    EXPECT_EQ(State().GetSubPhase(), Phase::PendingAnswer);
}

// The defence in the form that may name a unit to sacrifice holds the same
// when it names none (as the computer players send it).
class DefenceFormTest : public PoliticalActionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DefenceFormTest, AnAggressionTheTargetCanMeetWaitsForHisDefenceAndATieHolds)
{
    const bool sacrificeForm = GetParam();
    Start();
    RaidADefender();
    ASSERT_EQ(State().GetSubPhase(), Phase::PendingAnswer);
    EXPECT_EQ(State().GetDecidingPlayer(), &P(1));
    ASSERT_TRUE(State().GetPendingQuestion());
    EXPECT_EQ(State().GetPendingQuestion()->type, UnresolvedAction::Aggression);
    EXPECT_EQ(session->GetActingPlayer(), &P(1));

    const int trace = session->GetTrace().GetLineCount();
    EventAggresionDefense* defence = sacrificeForm ? new EventAggresionDefenseWithSacrifice(&P(1), true, nullptr)
                                                   : new EventAggresionDefense(&P(1), true);
    defence->militaryPositions = {0};
    Post(defence, 1);
    EXPECT_EQ(InconsistencyCount(), 0);
    // 3 strength and a defence card of 2 meet the 5 of the attack.
    EXPECT_EQ(TraceWith("DEFEND", trace), (std::vector<std::string>{"DEFEND 88 1 0 1 0 0"}));
    EXPECT_TRUE(Board(1).militaryHand.empty());
    EXPECT_EQ(State().GetDecidingPlayer(), &P(0));
    EXPECT_EQ(State().GetSubPhase(), Phase::Actions);
    EXPECT_FALSE(Board(1).HasOpenQuestions());
    EXPECT_GE(presenter.Count("dialog " + std::to_string(InfoDialog::AggressionDefendedResult)), 1);
}

INSTANTIATE_TEST_SUITE_P(PlainOrNamingNoSacrifice, DefenceFormTest, ::testing::Bool());

TEST_F(PoliticalActionsTest, AConcededAggressionGoesToItsResolution)
{
    Start();
    RaidADefender();
    ASSERT_EQ(State().GetSubPhase(), Phase::PendingAnswer);
    Post(new EventAggresionDefense(&P(1), false), 1);
    EXPECT_FALSE(Board(1).HasOpenQuestions());
    EXPECT_EQ(Board(1).militaryHand.size(), 1u);
    EXPECT_EQ(P(1).GetUndoCount(), 0);
    // The raider takes the decision back to choose his loot, then acts on.
    EXPECT_EQ(State().GetDecidingPlayer(), &P(0));
    ASSERT_EQ(State().GetSubPhase(), Phase::PendingAnswer);
    Post(new EventSendAnswer(&P(0), 0), 0);
    EXPECT_EQ(State().GetSubPhase(), Phase::Actions);
}

// The war of the turn player settled at the start of his turn: its result
// is shown and the turn goes on with the phase chosen for its start.
TEST_F(PoliticalActionsTest, AWarSacrificeSettlesTheWarAndStartsTheTurn)
{
    Start();
    UnresolvedActionRef own(new UnresolvedAction(UnresolvedAction::War, war, &P(0), &P(1), 0));
    own->amount1 = 6;
    own->amount2 = 4;
    Board(0).wars.emplace_back(own);
    Board(1).wars.emplace_back(own);
    State().StartWarResolution();
    ASSERT_EQ(State().GetDecidingPlayer(), &P(0));
    const int trace = session->GetTrace().GetLineCount();
    Post(new EventSacrificeUnitInWar(&P(0), nullptr), 0);
    EXPECT_EQ(TraceWith("HIME_WAR_A", trace), (std::vector<std::string>{"HIME_WAR_A 0 0 6 2"}));
    EXPECT_EQ(presenter.Count("dialog " + std::to_string(InfoDialog::WarResult)), 1);
    EXPECT_EQ(State().GetSubPhase(), Phase::Politics);
    EXPECT_EQ(State().GetDecidingPlayer(), &P(0));
}

class WarDeclarationTest : public PoliticalActionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WarDeclarationTest, AdvancesThePhaseExceptInATutorial)
{
    const bool tutorial = GetParam();
    config->gameType = tutorial ? kGameTypeTutorial : kGameTypeSinglePlayer;
    startRound = tutorial ? 8 : 3;
    Start();
    P(0).AddMilitaryCardToHand(war);
    Post(new EventPlayAggressionOrWar(&P(0), &P(1), war, 0), 0);
    EXPECT_EQ(presenter.Count("dialog " + std::to_string(InfoDialog::WarDeclared)), 1);
    EXPECT_EQ(State().GetSubPhase(), tutorial ? Phase::Politics : Phase::Actions);
    EXPECT_TRUE(Board(0).FindOwnWar());
}

INSTANTIATE_TEST_SUITE_P(TutorialOrNot, WarDeclarationTest, ::testing::Bool());

TEST_F(PoliticalActionsTest, AWrongOrMissingIndexIsRefusedAndChangesNothing)
{
    Start();
    P(0).AddMilitaryCardToHand(raid);
    P(0).AddMilitaryCardToHand(pact);
    auto discardTwice = [&] {
        auto* discard = new EventDiscardMilitaryCards(&P(0));
        discard->militaryPositions = {1, 1};
        return discard;
    };
    auto answer = [&](int index) { return new EventSendAnswer(&P(0), index); };
    struct Case {
        const char* what;
        std::function<BaseGameEvent*()> make;
    } cases[] = {
        {"event out of the hand", [&] { return new EventPlayEvent(&P(0), harvest, 5); }},
        {"event not at its place", [&] { return new EventPlayEvent(&P(0), harvest, 0); }},
        {"aggression on oneself", [&] { return new EventPlayAggressionOrWar(&P(0), &P(0), raid, 0); }},
        {"aggression on nobody", [&] { return new EventPlayAggressionOrWar(&P(0), nullptr, raid, 0); }},
        {"aggression with the wrong card", [&] { return new EventPlayAggressionOrWar(&P(0), &P(1), raid, 1); }},
        {"pact with oneself", [&] { return new EventOfferPact(&P(0), &P(0), pact, 1, true); }},
        {"pact not in the hand", [&] { return new EventOfferPact(&P(0), &P(1), pact, 7, true); }},
        {"cancel a pact not in play", [&] { return new EventCancelPact(&P(0), &P(1), pact, 1, true); }},
        {"discard a card twice", discardTwice},
        {"answer with no question", [&] { return answer(0); }},
        {"sacrifice a unit not in play",
         [&] { return new EventAggresionDefenseWithSacrifice(&P(0), true, warriors); }},
        {"aggression sacrificing a unit not in play",
         [&] { return new EventPlayAggressionWithSacrifice(&P(0), &P(1), raid, 0, warriors); }},
        {"Tovarik's unknown option", [&] { return new EventEndTurnWithTovarik(&P(0), 7); }},
    };
    int count = InconsistencyCount();
    const std::string before = Snapshot(0);
    for (const Case& c : cases) {
        Post(c.make(), 0);
        EXPECT_EQ(InconsistencyCount(), ++count) << c.what;
        EXPECT_EQ(Snapshot(0), before) << c.what;
    }
}

TEST_F(PoliticalActionsTest, AnAnswerOutsideTheLegalAnswersIsRefused)
{
    Start();
    AskToLoseAWorker(0);
    State().SetPhase(Phase::EventsEvaluation, true, false);
    State().PresentNextQuestion();
    ASSERT_EQ(Board(0).GetAnswers().size(), 1u);
    const std::string before = Snapshot(0);
    for (int index : {-1, 1, 99}) {
        const int count = InconsistencyCount();
        Post(new EventSendAnswer(&P(0), index), 0);
        EXPECT_EQ(InconsistencyCount(), count + 1) << index;
        EXPECT_EQ(Snapshot(0), before) << index;
    }
    Post(new EventSendAnswer(&P(0), 0), 0);
    EXPECT_FALSE(Board(0).HasOpenQuestions());
    EXPECT_EQ(Board(0).freeWorkers, 0);
    EXPECT_EQ(State().GetSubPhase(), Phase::Actions);
}

// Questions raised by the turn player's political action are asked round
// the table before his actions phase; under the before-turn rule they wait
// for each player's own turn.
TEST_F(PoliticalActionsTest, QuestionsAreAskedRoundTheTableInSeatOrder)
{
    Start();
    AskToLoseAWorker(1);
    AskToLoseAWorker(2);
    std::vector<Player*> asked;
    Post(new EventPassPolitic(&P(0)), 0);
    while (State().GetSubPhase() == Phase::EventsEvaluation && asked.size() < 5) {
        Player* deciding = State().GetDecidingPlayer();
        asked.push_back(deciding);
        EXPECT_EQ(session->GetActingPlayer(), deciding);
        Post(new EventSendAnswer(deciding, 0), deciding->GetSeatIndex());
    }
    EXPECT_EQ(asked, (std::vector<Player*>{&P(1), &P(2)}));
    EXPECT_EQ(State().GetSubPhase(), Phase::Actions);
    EXPECT_EQ(State().GetDecidingPlayer(), &P(0));
    EXPECT_EQ(Board(1).freeWorkers + Board(2).freeWorkers, 0);
}

TEST_F(PoliticalActionsTest, UnderTheBeforeTurnRuleOthersQuestionsWaitForTheirTurn)
{
    Start(kNewestRulesVersion, true);
    AskToLoseAWorker(1);
    Post(new EventPassPolitic(&P(0)), 0);
    EXPECT_EQ(State().GetSubPhase(), Phase::Actions);
    EXPECT_EQ(State().GetDecidingPlayer(), &P(0));
    EXPECT_TRUE(Board(1).HasOpenQuestions());
}

// Each kind of question reaches its answer's transaction through the
// session: the question leaves the queue and the turn goes on with its
// actions.
struct AnswerCase {
    int type;
    const char* card;
    int subPhase;
    int answer;
    const char* log;
    int phaseAfter;
};

std::ostream& operator<<(std::ostream& out, const AnswerCase& c) { return out << "type " << c.type; }

class QuestionTypeTest : public PoliticalActionsTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(QuestionTypeTest, IsAnsweredThroughItsTransaction)
{
    const AnswerCase c = GetParam();
    Start();
    const MilitaryCardDefinition* card =
        *c.card ? MilitaryCard(std::string("{id: ") + c.card + ", age: 2, type: E, effect: {generic_effects: [1, 1, 2, 1]}}")
                : nullptr;
    P(0).AddUnresolvedAction(new UnresolvedAction(c.type, card), false);
    State().SetPhase(c.subPhase, true, false);
    State().PresentNextQuestion();
    ASSERT_GT(int(Board(0).GetAnswers().size()), c.answer);
    const int log = session->GetGameLog().GetLineCount();
    Post(new EventSendAnswer(&P(0), c.answer), 0);
    EXPECT_FALSE(Board(0).HasOpenQuestions());
    EXPECT_TRUE(Board(0).questions.empty());
    EXPECT_EQ(State().GetSubPhase(), c.phaseAfter);
    const std::vector<std::string> keys = LogKeysFrom(log);
    EXPECT_NE(std::find(keys.begin(), keys.end(), std::string(c.log)), keys.end()) << c.log;
    EXPECT_EQ(InconsistencyCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    ByType, QuestionTypeTest,
    ::testing::Values(
        AnswerCase{UnresolvedAction::GainPopulation, "", 9, 0, "log-event-gain-population", Phase::Actions},
        AnswerCase{UnresolvedAction::GainChoice, "", 7, 2, "log-event-gain-science", Phase::Actions},
        // A leader's turn-start choice is followed by the political phase.
        AnswerCase{UnresolvedAction::Olympics, "", 4, 1, "log-phase-politics", Phase::Politics},
        AnswerCase{UnresolvedAction::Suez, "", 9, 0, "log-suez-answer-no", Phase::Actions},
        AnswerCase{UnresolvedAction::UnitedNations, "", 9, 0, "log-un-answer-no", Phase::Actions},
        AnswerCase{UnresolvedAction::AutonomousTerritory, "AUTONOMOUS_TERRITORY_2", 7, 0, "log-event-gain-science",
                   Phase::Actions}));

// The United Nations score the impact event chosen from the hand for every
// seat once, through the answer's record, and show the same gains.
TEST_F(PoliticalActionsTest, TheUnitedNationsScoreTheChosenImpactOnceAndShowIt)
{
    Start();
    Place(0, warriors, 5);
    Place(1, warriors, 3);
    for (int seat = 0; seat < 3; ++seat) P(seat).RefreshView();
    const MilitaryCardDefinition* impact = MilitaryCard("{id: IMPACT_OF_STRENGTH, age: 3, type: E, statId: 93}");
    P(0).AddMilitaryCardToHand(impact);
    const int before[3] = {Board(0).culture, Board(1).culture, Board(2).culture};
    P(0).AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::UnitedNations, nullptr), false);
    State().SetPhase(Phase::EventsEvaluation, true, false);
    State().PresentNextQuestion();
    ASSERT_EQ(Board(0).GetAnswers().size(), 2u);
    ASSERT_EQ(Board(0).GetAnswers()[0].militaryCard, impact);
    Post(new EventSendAnswer(&P(0), 0), 0);
    // Three seats ranked by strength: 14, 7 and nothing.
    EXPECT_EQ(Board(0).culture, before[0] + 14);
    EXPECT_EQ(Board(1).culture, before[1] + 7);
    EXPECT_EQ(Board(2).culture, before[2]);
    ASSERT_FALSE(presenter.dialogs.empty());
    const InfoDialog& scoring = *presenter.dialogs.back();
    EXPECT_EQ(scoring.GetKind(), InfoDialog::Scoring);
    EXPECT_EQ(scoring.players, (std::vector<Player*>{&P(0), &P(1), &P(2)}));
    EXPECT_EQ(scoring.numbers, (std::vector<int>{14, 7, 0}));
}

TEST_F(PoliticalActionsTest, EndingTheTurnAtTheHandLimitGoesToUpkeep)
{
    Start();
    State().SetPhase(Phase::Actions, false, false);
    P(0).AddMilitaryCardToHand(raid);
    P(0).AddMilitaryCardToHand(pact);  // exactly the limit of 2
    const int trace = session->GetTrace().GetLineCount();
    Post(new EventEndTurn(&P(0)), 0);
    EXPECT_EQ(CurrentKind(), kEconomyAndUpdateTypeName);
    EXPECT_EQ(TraceWith("ET_MHAND", trace), (std::vector<std::string>{"ET_MHAND 2 2 0"}));
}

TEST_F(PoliticalActionsTest, OneCardAboveTheLimitIsDiscardedFirstWithTovariksChoiceInTheSameRecord)
{
    Start();
    SetLeader(0, Leader("TOVARIK"));
    State().SetPhase(Phase::Actions, false, false);
    for (const MilitaryCardDefinition* card : {raid, pact, harvest}) P(0).AddMilitaryCardToHand(card);
    Post(new EventEndTurnWithTovarik(&P(0), 1), 0);
    ASSERT_EQ(State().GetSubPhase(), Phase::Discard);
    EXPECT_EQ(State().GetDiscardCount(), 1);
    EXPECT_EQ(Board(0).tovarikState, 1);
    // Undoing goes back over the choice and the phase together.
    EXPECT_EQ(P(0).GetUndoCount(), 1);
    auto* discard = new EventDiscardMilitaryCards(&P(0));
    discard->militaryPositions = {2};
    Post(discard, 0);
    EXPECT_EQ(CurrentKind(), kEconomyAndUpdateTypeName);
    EXPECT_EQ(Board(0).militaryHand.size(), 2u);
}

// The step of a watched opponent into the discard is shown like his actions:
// the next event waits; TOVARIK's choice in it is not shown and nothing waits.
class WatchedDiscardTest : public PoliticalActionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WatchedDiscardTest, AnOpponentsEndOfTurnAboveTheLimitWaitsUnlessItCarriesTovariksChoice)
{
    const bool tovarik = GetParam();
    presenter.settings = {{"turn_replay_ai", 2}};
    Start();
    Phase& turn = BeginTurn(1);
    if (tovarik) SetLeader(1, Leader("TOVARIK"));
    turn.SetPhase(Phase::Actions, false, false);
    for (const MilitaryCardDefinition* card : {raid, pact, harvest}) P(1).AddMilitaryCardToHand(card);
    if (tovarik)
        Post(new EventEndTurnWithTovarik(&P(1), 1), 1);
    else
        Post(new EventEndTurn(&P(1)), 1);
    ASSERT_EQ(turn.GetSubPhase(), Phase::Discard);
    EXPECT_EQ(turn.IsHoldingEvents(), !tovarik);
}

INSTANTIATE_TEST_SUITE_P(TovarikOrNot, WatchedDiscardTest, ::testing::Bool());

TEST_F(PoliticalActionsTest, ADiscardOutsideTheDiscardStepsIsDroppedUnapplied)
{
    Start();
    P(0).AddMilitaryCardToHand(raid);
    auto* discard = new EventDiscardMilitaryCards(&P(0));
    discard->militaryPositions = {0};
    Post(discard, 0);
    EXPECT_EQ(Board(0).militaryHand.size(), 1u);
    EXPECT_EQ(P(0).GetUndoCount(), 0);
    EXPECT_EQ(State().GetSubPhase(), Phase::Politics);
}

// Ending the actions under INTERNATIONAL_AGREEMENT with civil actions left
// marks the player, whose next turn reads the mark.
TEST_F(PoliticalActionsTest, AgreementActionsLeftOverMarkThePlayer)
{
    for (const int left : {2, 0}) {
        SCOPED_TRACE(left);
        Start();
        P(0).SetAgreementMark(false);
        State().SetPhase(Phase::EventsEvaluation, false, false);
        State().SetSubPhaseStep(2);
        Board(0).substituteActive = true;
        Board(0).substituteCivilActions = left;
        Post(new EventEndTurn(&P(0)), 0);
        EXPECT_EQ(P(0).HasAgreementMark(), left > 0);
        EXPECT_FALSE(Board(0).substituteActive);
    }
}

// Undo during the actions under INTERNATIONAL_AGREEMENT keeps their step
// unless none of the five actions has been taken yet.
class AgreementUndoTest : public PoliticalActionsTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(AgreementUndoTest, KeepsTheStepUnlessFiveActionsAreLeft)
{
    Start();
    State().SetPhase(Phase::EventsEvaluation, false, false);
    State().SetSubPhaseStep(2);
    Board(0).substituteActive = true;
    Board(0).substituteCivilActions = GetParam().first;
    Post(new EventUndo(&P(0)), 0);
    EXPECT_EQ(State().GetSubPhaseStep(), GetParam().second);
    EXPECT_EQ(Board(0).substituteActive, GetParam().second == 2);
}

INSTANTIATE_TEST_SUITE_P(ByActionsLeft, AgreementUndoTest,
                         ::testing::Values(std::make_pair(5, 0), std::make_pair(4, 2), std::make_pair(1, 2)));

TEST_F(PoliticalActionsTest, YorlDravoksRevealCannotBeUndone)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(AskDravoksChoice());
    ASSERT_EQ(Board(0).GetAnswers()[0].player, &P(1));
    const int trace = session->GetTrace().GetLineCount();
    Post(new EventSendAnswer(&P(0), 0), 0);
    EXPECT_EQ(P(0).GetUndoCount(), 0);
    EXPECT_TRUE(P(0).HasFlag(Vesk::String("dravok3-1")));
    EXPECT_EQ(session->GetRevealedPlayer(), &P(1));
    EXPECT_EQ(Board(0).chosenOpponent, &P(1));
    // Round 3, and the chosen seat comes after the chooser: the trace counts round 2.
    EXPECT_EQ(TraceWith("DROVI_USE", trace), (std::vector<std::string>{"DROVI_USE 1 2"}));
    EXPECT_EQ(State().GetSubPhase(), Phase::Politics);
    EXPECT_EQ(presenter.Count("military hand open 1"), 1);
    // The next event hides the revealed hand again.
    Post(new EventPassPolitic(&P(0)), 0);
    EXPECT_EQ(session->GetRevealedPlayer(), nullptr);
    EXPECT_EQ(presenter.Count("military hand closed 1"), 1);
}

// An aggression won against the opponent YORL_DRAVOK looked at in the same
// round gives its achievement; in a later round the look no longer counts.
class DravokAggressionTest : public PoliticalActionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DravokAggressionTest, AWonAggressionOnTheOpponentHeLookedAtGivesItsAchievement)
{
    const bool sameRound = GetParam();
    sessiontest::RecordingServices outcome;
    Start();
    ASSERT_NO_FATAL_FAILURE(AskDravoksChoice());
    Post(new EventSendAnswer(&P(0), 0), 0);
    ASSERT_TRUE(P(0).HasFlag(Vesk::String::Format("dravok%d-1", startRound)));
    if (!sameRound) session->SetRound(startRound + 1);
    // Seat 0 wins a raid on seat 1, resolved as the session resolves one.
    TransactionRef record(new Transaction());
    Board(0).ResolveAggression(*record, raid, Board(1), false, 5, true);
    EXPECT_EQ(outcome.With("value first_aggression ").size(), 1u);
    EXPECT_EQ(outcome.With("value first_dravok_aggression").size(), sameRound ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(SameRoundOrLater, DravokAggressionTest, ::testing::Bool());

// The look at a hand goes into the log of the machine the chooser sits at. At
// a hot-seat table every person sits at it: the lines do not depend on who
// held it last (a replay hands the machine to nobody, and must log the same).
class LookAtAHandTest : public PoliticalActionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LookAtAHandTest, IsLoggedAtAHotSeatTableWhoeverHeldTheMachine)
{
    const bool hotSeat = GetParam();
    config->gameType = hotSeat ? kGameTypeHotSeat : kGameTypeSinglePlayer;
    Start();
    // Another seat holds the machine.
    session->SetLocalPlayer(&P(1));
    ASSERT_NO_FATAL_FAILURE(AskDravoksChoice());
    const int log = session->GetGameLog().GetLineCount();
    Post(new EventSendAnswer(&P(0), 0), 0);
    const std::vector<std::string> keys = LogKeysFrom(log);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "log-dravok-reveal-list"), hotSeat ? 1 : 0);
    EXPECT_EQ(session->GetRevealedPlayer(), hotSeat ? &P(1) : nullptr);
}

INSTANTIATE_TEST_SUITE_P(HotSeatOrNot, LookAtAHandTest, ::testing::Bool());

TEST_F(PoliticalActionsTest, APactOfferPutsTheQuestionToThePartnerAndCancellingAPactShowsIt)
{
    Start();
    P(0).AddMilitaryCardToHand(pact);
    Post(new EventOfferPact(&P(0), &P(2), pact, 0, false), 0);
    ASSERT_EQ(CurrentKind(), kPactProposalStateTypeName);
    EXPECT_EQ(State().GetSubPhase(), Phase::PushedResolution);
    EXPECT_TRUE(Board(2).HasOpenQuestions());
    EXPECT_EQ(session->GetActingPlayer(), &P(2));
    Post(new EventRespondPact(&P(2), false), 2);
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    EXPECT_EQ(State().GetSubPhase(), Phase::Actions);

    // A pact in play that P0 offered is cancelled by him.
    for (int seat : {0, 2}) Board(seat).AddPact(pact, &P(0), &P(2), &P(0));
    State().SetPhase(Phase::Politics, false, false);
    Post(new EventCancelPact(&P(0), &P(2), pact, 0, true), 0);
    EXPECT_EQ(presenter.Count("dialog " + std::to_string(InfoDialog::PactCancelled)), 1);
    EXPECT_EQ(State().GetSubPhase(), Phase::Actions);
}

}  // namespace
}  // namespace sessionturn
