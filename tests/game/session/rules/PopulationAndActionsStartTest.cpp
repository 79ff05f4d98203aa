// An event's order to raise or reduce a player's population (at once, or
// queued under the rule that resolves events before each turn), and the
// start of the actions phase with TRENWYTH's and TOSELDA_GUNDRELL's
// specials, the scenario options and the header of the next sub-phase.
#include <algorithm>

#include "game/rules/cards/CardIds.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "game/tablemodel/TokenBanksModel.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;
using Phase = GameSession::PoliticsAndActions;

// Orders population gains and losses as an event would, then starts the actions phase under
// different leaders, versions and scenario options. The population tests fill seat 0's banks, call
// the session and compare the player's image, his queued questions, the log keys and the trace,
// and check that image and table still agree. The actions tests change the images directly and
// read the resulting record as a string of item kinds and line keys. Table rows share one test
// body, so the session is renewed after each row to keep logs, questions and counts from leaking
// into the next.
const char kCards[] =
    "- {id: IMMIGRATION, age: 1, type: E, statId: 1017, count: 1}\n"
    "- {id: KIDNAPPING, age: 1, type: A, statId: 1070, count: 1}\n";

class PopulationTest : public SessionTest {
protected:
    void SetUp() override { LoadMilitaryCards(kCards); }
    // Tokens go into the table's banks first and the image is loaded from them afterwards; without
    // that last step the image would not show them and MatchesTable would fail.
    void Start(int version, bool eventsBeforeTurn, int yellow, int freeWorkers)
    {
        config->eventsResolvedBeforePlayerTurn = eventsBeforeTurn;
        SetUpGame(2, version);
        TokenBanksModel& banks = session->GetTable()->GetTokenBanks(0);
        banks.Add(BankYellow, yellow);
        banks.Add(BankWorkers, freeWorkers);
        P(0).GetImage()->LoadFromTable();
    }
    // Losses are queued one question per worker, so this number is also the number of workers
    // still owed.
    int Questions(int type)
    {
        const auto& q = P(0).GetImage()->questions;
        return int(std::count_if(q.begin(), q.end(), [type](const UnresolvedActionRef& a) { return a->type == type; }));
    }
    std::vector<std::string> Log()
    {
        std::vector<std::string> out;
        for (const GameLog::Line& line : session->GetGameLog().GetLines()) {
            std::string text = line.text.CStr();
            // Keeps the key in front of the first bar and drops the arguments. A line without a
            // bar is kept whole, since substr then runs to the end.
            out.push_back(text.substr(0, text.find('|')));
        }
        return out;
    }
    int TraceLines(const char* key)
    {
        int n = 0;
        // Each comparison adds 0 or 1, so a line counts once even if the key occurs in it twice.
        for (int i = 0; i < session->GetTrace().GetLineCount(); ++i)
            n += std::string(session->GetTrace().GetLine(i).CStr()).find(key) != std::string::npos;
        return n;
    }
    const MilitaryCardDefinition* Event() { return Military("IMMIGRATION"); }
};

TEST_F(PopulationTest, AGainRaisesThePopulationOrIsQueuedOrOnlyLogged)
{
    // Under the before-turn rule the banks stay as they are and one question is queued. Otherwise
    // a worker moves at once: yellow 3 becomes 2 and free 0 becomes 1. An empty bank queues
    // nothing. The log follows writeLog, but the trace does not quite: a successful gain is traced
    // even with writeLog off, while a failed one is traced just with it on.
    const struct {
        bool beforeTurn;
        int yellow;
        bool writeLog;
        int yellowAfter, freeAfter, queued;
        std::vector<std::string> log;
        const char* trace;  // the trace line's numbers, null for none
    } cases[] = {
        {true, 3, true, 3, 0, 1, {"log-event-gain-population-postponed"}, nullptr},
        {true, 3, false, 3, 0, 1, {}, nullptr},
        {false, 3, true, 2, 1, 0, {"log-event-gain-population"}, "E1_IMMI 0 1"},
        {false, 3, false, 2, 1, 0, {}, "E1_IMMI 0 1"},
        {false, 0, true, 0, 0, 0, {"log-event-gain-population-cannot"}, "E1_IMMI 0 0"},
        {false, 0, false, 0, 0, 0, {}, nullptr},
    };
    for (const auto& c : cases) {
        Start(kNewestRulesVersion, c.beforeTurn, c.yellow, 0);
        session->GainPopulationFromEvent(&P(0), Event(), c.writeLog, "E1_IMMI");
        PlayerImage& board = *P(0).GetImage();
        // Runs the three inputs together as digits: the first row reads 131.
        const std::string label = std::to_string(c.beforeTurn) + std::to_string(c.yellow) + std::to_string(c.writeLog);
        EXPECT_EQ(board.yellowBank, c.yellowAfter) << label;
        EXPECT_EQ(board.freeWorkers, c.freeAfter) << label;
        EXPECT_EQ(Questions(UnresolvedAction::GainPopulation), c.queued) << label;
        EXPECT_EQ(Log(), c.log) << label;
        EXPECT_EQ(TraceLines("E1_IMMI"), c.trace ? 1 : 0) << label;
        // A null trace means no line is expected, and it must not reach find, which needs a real
        // string.
        if (c.trace) {
            EXPECT_NE(std::string(session->GetTrace().Dump().CStr()).find(c.trace), std::string::npos) << label;
        }
        // The gain has to change the image and the table alike; a change to one of them alone
        // would fail here.
        EXPECT_TRUE(board.MatchesTable()) << label;
        RenewSession();
    }
    Start(kNewestRulesVersion, false, 0, 0);
}

TEST_F(PopulationTest, FromRules283AGainedWorkerBringsTheLeadersBonusAsARecord)
{
    imagetest::Cards cards;
    const CardDefinition* toselda = cards.Leader(CardIds::TOSELDA_GUNDRELL, 2);
    for (int version : {282, 283}) {
        Start(version, false, 3, 0);
        // Start has already loaded the image, so the leader placed on the table afterwards needs a
        // second load to be seen.
        session->GetTable()->GetBoard(0).ReplaceLeader(new CardInstance(toselda));
        P(0).GetImage()->LoadFromTable();
        session->GainPopulationFromEvent(&P(0), Event(), true, nullptr);
        // Under 282 the worker comes without science or culture; from 283 the leader adds 1 of
        // each.
        EXPECT_EQ(P(0).GetImage()->science, version >= 283 ? 1 : 0) << version;
        EXPECT_EQ(P(0).GetImage()->culture, version >= 283 ? 1 : 0) << version;
        EXPECT_EQ(session->GetInconsistency().GetCount(), 0) << session->GetInconsistency().GetText().CStr();
        RenewSession();
    }
    Start(kNewestRulesVersion, false, 0, 0);
}

TEST_F(PopulationTest, ALossTakesFreeWorkersAndQueuesTheShortfall)
{
    // Free workers are taken first and the rest is queued: losing 3 with 2 free takes 2 and queues
    // 1. The log key ends in -n when more than one is taken, and there is one trace line per
    // worker taken. With none free nothing is logged, even with writeLog on. Under the before-turn
    // rule all 3 are queued and the 2 free workers stay.
    const struct {
        bool beforeTurn;
        int n, free;
        bool writeLog;
        int taken, queued;
        std::vector<std::string> log;
        int traceLines;
    } cases[] = {
        {true, 3, 2, true, 0, 3, {}, 0},
        {false, 3, 2, true, 2, 1, {"log-event-lose-population-free-n"}, 2},
        {false, 3, 2, false, 2, 1, {}, 0},
        {false, 1, 2, true, 1, 0, {"log-event-lose-population-free"}, 1},
        {false, 2, 0, true, 0, 2, {}, 0},
    };
    for (const auto& c : cases) {
        Start(kNewestRulesVersion, c.beforeTurn, 5, c.free);
        session->LosePopulationFromEvent(&P(0), c.n, Event(), c.writeLog, "E1_PEST");
        PlayerImage& board = *P(0).GetImage();
        const std::string label = std::to_string(c.n) + "/" + std::to_string(c.free) + std::to_string(c.writeLog);
        EXPECT_EQ(board.freeWorkers, c.free - c.taken) << label;
        // Each worker taken returns to the yellow bank, which starts at 5: taking 2 leaves 7.
        EXPECT_EQ(board.yellowBank, 5 + c.taken) << label;
        EXPECT_EQ(Questions(UnresolvedAction::LosePopulation), c.queued) << label;
        EXPECT_EQ(Log(), c.log) << label;
        EXPECT_EQ(TraceLines("E1_PEST"), c.traceLines) << label;
        EXPECT_TRUE(board.MatchesTable()) << label;
        RenewSession();
    }
    Start(kNewestRulesVersion, false, 0, 0);
}

// --- the start of the actions phase ------------------------------------------------------------------

class ActionsStartTest : public SessionTest {
protected:
    void SetUp() override { LoadMilitaryCards(kCards); }
    // Strengths are written after the turn has begun and into the images alone, so a later
    // recalculation of a board replaces them. The vector needs an entry for each seat, as it is
    // indexed without a check.
    Phase& Begin(int players, int version, std::vector<int> strengths)
    {
        SetUpGame(players, version);
        session->SetRound(3);
        session->SetTurnPlayer(&P(0));
        Flow::BeginPlayerTurn(*session);
        for (int seat = 0; seat < players; ++seat) P(seat).GetImage()->strength = strengths[size_t(seat)];
        return *session->FindPoliticsAndActions();
    }
    // The record's items as kinds, with the line keys, in order.
    std::string Items(const Transaction& record)
    {
        // Item kinds come first and line keys after them, each followed by a space. The string
        // therefore shows the order within each group, but not how lines and items interleave.
        std::ostringstream s;
        for (const ChangeItemRef& item : record.GetItems()) s << item->kind << " ";
        for (const Vesk::String& line : record.GetLines()) {
            std::string text = line.CStr();
            s << text.substr(0, text.find('|')) << " ";
        }
        return s.str();
    }

    imagetest::Cards cards;
};

TEST_F(ActionsStartTest, TrenwythIsStrongForAllButTheWeakestByTheRulesOfTheVersion)
{
    // Items: 39 phase, 78/79 switch, 63 question, 18 unit resources, 77 trace.
    const std::string strongItems = "39 78 63 79 ";
    // Before 260 the weaker seats are counted: strength 5 against 3, 9 and 9 has one and is weak,
    // against 3, 4 and 9 it has two and is strong. With three players one is enough, so 5 against
    // 3 and 9 is strong. Three equal strengths give no weaker seat and are weak under 259, but
    // strong under 260. Under 300 second place among three, 3 against 5 and 1, already counts as
    // weak.
    const struct {
        int players;
        int version;
        std::vector<int> strengths;
        int seat;  // acting player (the turn player is seat 0)
        bool strong;
        const char* suffix;
    } cases[] = {
        {3, 300, {5, 3, 1}, 0, true, ""},
        {3, 300, {3, 5, 1}, 0, false, ""},
        {3, 300, {1, 5, 3}, 0, false, ""},
        {2, 300, {3, 5}, 0, false, "-2p"},
        {2, 300, {5, 3}, 0, true, "-2p"},
        // Equal strengths: the acting player counts as the stronger.
        {2, 300, {4, 4}, 0, true, "-2p"},
        {3, 260, {5, 5, 5}, 0, true, ""},
        // Before 260: strictly weaker players count; with four players two are needed.
        {4, 259, {5, 3, 9, 9}, 0, false, "-old"},
        {4, 259, {5, 3, 4, 9}, 0, true, "-old"},
        {3, 259, {5, 3, 9}, 0, true, "-old"},
        {3, 259, {5, 5, 5}, 0, false, "-old"},
        {2, 259, {5, 3}, 0, true, "-old"},
    };
    for (const auto& c : cases) {
        Phase& turn = Begin(c.players, c.version, c.strengths);
        PlayerImage& board = *P(c.seat).GetImage();
        board.leader = cards.Leader(CardIds::TRENWYTH, 0, "2");
        // Cleared so that a set flag below can come from nowhere but StartActionsPhase.
        board.gundrellFlag = false;
        TransactionRef record(new Transaction());
        // The false keeps the phase header in the record: item 39 leads the strong case, where a
        // question has to be answered first.
        turn.StartActionsPhase(&P(c.seat), record, board, false);
        const std::string items = Items(*record);
        const std::string label = std::to_string(c.version) + " " + std::to_string(c.players) + " " + items;
        if (c.strong) {
            EXPECT_EQ(items, strongItems + "log-trenwyth-strong" + c.suffix + " ") << label;
        } else {
            // For the weak case just the first two items are compared, along with the presence of
            // the log key; the rest of the record is left open.
            EXPECT_EQ(items.substr(0, 5), "78 18") << label;
            EXPECT_NE(items.find("log-trenwyth-weak" + std::string(c.suffix) + " "), std::string::npos) << label;
            EXPECT_EQ(board.gundrellFlag, c.version >= 265) << label;
            // Item 1 is the 18 that follows the switch. Its amount is 2 from 265 and 1 before, in
            // step with the flag above.
            EXPECT_EQ(record->GetItems()[1]->value1, c.version >= 265 ? 2 : 1) << label;
        }
        RenewSession();
    }
}

TEST_F(ActionsStartTest, TheOtherSpecialsTheScenarioOptionsAndTheHeader)
{
    // The plain row, 78 79 39, is the base: each special or option adds its item between the
    // switch pair 78 and 79. The TOSELDA_GUNDRELL rows sit on both sides of version 284, where her
    // item 18 first appears.
    const struct {
        int version;
        const char* leader;
        bool trenwythAsked;
        const char* option;
        int subPhase;
        const char* items;
    } cases[] = {
        {300, nullptr, false, nullptr, Phase::Politics, "78 79 39 #unindent log-phase-actions "},
        {284, CardIds::TOSELDA_GUNDRELL, false, nullptr, Phase::Politics, "78 18 79 39 #unindent log-phase-actions "},
        {283, CardIds::TOSELDA_GUNDRELL, false, nullptr, Phase::Politics, "78 79 39 #unindent log-phase-actions "},
        // A TRENWYTH question already at the head of the queue: no effect at all.
        {300, CardIds::TRENWYTH, true, nullptr, Phase::Politics, "78 79 39 #unindent log-phase-actions "},
        {300, nullptr, false, "specialKidnapping", Phase::Politics, "78 90 79 39 #unindent log-phase-actions "},
        {300, nullptr, false, "cardsDelay", Phase::Politics,
         "78 88 79 39 #unindent scenario-log-wonder-from-hand #indent #unindent log-phase-actions "},
        // The events' block of the log is closed when the questions end.
        {300, nullptr, false, nullptr, Phase::EventsEvaluation, "78 79 39 #unindent #unindent log-phase-actions "},
    };
    for (const auto& c : cases) {
        Vesk::RefPtr<Vesk::ConfigMapping> options(new Vesk::ConfigMapping());
        if (c.option) options->Set(c.option, new Vesk::ConfigScalar(1));
        config->ruleOptions = options.Get();
        // Seat 0 is the weaker, so a TRENWYTH not yet asked would add item 18; its absence from
        // that row shows that the queued question suppresses the effect.
        Phase& turn = Begin(2, c.version, {1, 5});
        PlayerImage& board = *P(0).GetImage();
        if (c.leader) board.leader = cards.Leader(c.leader, 1, "2");
        // Must be queued before StartActionsPhase, which looks at the head of the queue.
        if (c.trenwythAsked) P(0).AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::GainChoice, nullptr), false);
        if (c.option && std::string(c.option) == "specialKidnapping") {
            CardInstanceRef kidnapping = Instance("KIDNAPPING");
            // The card is in the hand on the table before the phase starts; item 90 is then
            // expected inside the switch pair.
            session->GetTable()->GetHand(0).AddMilitaryCard(kidnapping.Get());
        }
        if (c.option && std::string(c.option) == "cardsDelay")
            board.AddCardToHand(cards.Wonder(CardIds::PYRAMIDS, 0, "3, 2, 3"), false, -1);
        // The sub-phase being left decides how many log blocks are closed: one #unindent from
        // Politics, two from EventsEvaluation.
        turn.SetPhase(c.subPhase, false, false);
        TransactionRef record(new Transaction());
        turn.StartActionsPhase(&P(0), record, board, false);
        EXPECT_EQ(Items(*record), c.items) << c.version << " " << (c.leader ? c.leader : "") << (c.option ? c.option : "");
        if (c.leader && std::string(c.leader) == CardIds::TOSELDA_GUNDRELL) {
            EXPECT_EQ(board.gundrellResources, c.version >= 284 ? 3 : 0);
        }
        RenewSession();
    }
}

TEST_F(ActionsStartTest, ADeferredHeaderBecomesTheTurnStartPhaseAndAnEarlierRecordIsAppliedFirst)
{
    Phase& turn = Begin(2, 300, {9, 1});
    PlayerImage& board = *P(0).GetImage();
    TransactionRef record(new Transaction());
    // With true the header is held back: item 39 and the log line are absent from the record, and
    // the turn start phase carries the target instead.
    turn.StartActionsPhase(&P(0), record, board, true);
    EXPECT_EQ(Items(*record), "78 79 ");
    EXPECT_EQ(turn.GetTurnStartPhase(), Phase::Actions);

    // TRENWYTH strong: the record holding a change is applied first and the
    // rest continues it, so one undo takes both back.
    board.leader = cards.Leader(CardIds::TRENWYTH, 0, "2");
    // Below what the acting player's board recalculates to once the earlier
    // record is applied: he is the stronger.
    P(1).GetImage()->strength = -1;
    TransactionRef earlier(new Transaction());
    // Any change will do here; it makes the record non-empty, so it has to be applied before
    // TRENWYTH's question is added.
    earlier->AddScience(1);
    const int undo = P(0).GetUndoCount();
    turn.StartActionsPhase(&P(0), earlier, board, true);
    // Just one undo step is added, for the science. The same record is then reused for the rest,
    // which is why the science item is gone from it below.
    EXPECT_EQ(P(0).GetUndoCount(), undo + 1);
    EXPECT_TRUE(earlier->undoWithPrevious);
    EXPECT_EQ(Items(*earlier), "78 63 79 log-trenwyth-strong-2p ");
    // The question comes before the actions, so the deferred phase is PendingAnswer and not
    // Actions as above.
    EXPECT_EQ(turn.GetTurnStartPhase(), Phase::PendingAnswer);
}

TEST_F(ActionsStartTest, AnotherPlayersLastAnswerIsAppliedAsHisBeforeTrenwythAsks)
{
    // Seat 1 answers the last question of the politics; the turn player's
    // TRENWYTH applies the answer's record first: it is seat 1's, whose
    // question it resolves.
    Phase& turn = Begin(2, 300, {9, 1});
    P(0).GetImage()->leader = cards.Leader(CardIds::TRENWYTH, 0, "2");
    P(1).AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::LosePopulation, nullptr), false);
    turn.SetPhase(Phase::EventsEvaluation, false, false);
    turn.SetDecidingPlayer(&P(1));
    TransactionRef record(new Transaction());
    // These two lines imitate an answer already given but not yet applied: the record resolves the
    // question, and the image's index has moved past it.
    record->AddItem(ChangeKind::ResolveQuestion);
    P(1).GetImage()->currentQuestion += 1;
    const int undo = P(0).GetUndoCount();

    turn.AdvancePhase(&P(1), record.Get(), false);

    // A record applied to the wrong player would not match his questions; no soft assertion may
    // have been raised on the way.
    EXPECT_EQ(session->GetInconsistency().GetCount(), 0) << session->GetInconsistency().GetText().CStr();
    EXPECT_TRUE(P(1).GetImage()->questions.empty());
    // Applying the record removes the answered question and brings the index back from 1 to 0.
    EXPECT_EQ(P(1).GetImage()->currentQuestion, 0);
    // Seat 0 now holds TRENWYTH's own question, queued after seat 1's answer was settled.
    ASSERT_EQ(P(0).GetImage()->questions.size(), 1u);
    EXPECT_EQ(P(0).GetImage()->questions[0]->type, UnresolvedAction::GainChoice);
    // Nothing of it is the turn player's to undo.
    EXPECT_EQ(P(0).GetUndoCount(), undo);
}

}  // namespace
}  // namespace sessiontest
