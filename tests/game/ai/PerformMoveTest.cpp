// Playing moves on search nodes: the live boards and the parent's copies are
// never written (full dumps before and after), each move kind changes its
// node's copies as the real record would, and the search's own applier
// handles ends of turns, pacts, events, payments taken back and questions
// addressed to opponents.
#include <functional>

#include "game/rules/cards/CardIds.h"
#include "game/rules/player/PlayerModelOps.h"
#include "tests/game/ai/AiTestSupport.h"

namespace aitest {
namespace {

using namespace Zov::AI;
using Zov::Transaction;

class PerformMoveTest : public AiFixture {
protected:
    // Gives seat 0 a board on which every row of the move table can be played. The cases address
    // cards by their place in the hand, so the order of the Hand and MilHand calls is part of the
    // setup.
    void SetUp() override
    {
        AiFixture::SetUp();
        controller = &MakeController(A(), 1);
        pyramids = cards.Wonder("PYRAMIDS", 0, "1, 1, 2");
        harvest = cards.Action("BOUNTIFUL_HARVEST_1", 1, 2);
        tactic = cards.Military("{id: CLASSIC_ARMY, age: 1, type: T, tacticReq: [2, 0, 0, 0], "
                                "effect: {generic_effects: [3]}}");
        eventCard = cards.Military("{id: EPIDEMIC, age: 2, type: E}");
        raid = cards.Military("{id: PLUNDER_1, age: 1, type: A, effect: {PC: 1}}");
        pact = cards.Military("{id: TRADE_ROUTES_AGREEMENT, age: 1, type: P, effect: {generic_effects: [1]}}");
        // A rich board: stock on the cards, science and cards in both hands
        PlayerImage& a = IA();
        a.science = 10;
        a.Slot(Zov::Area::Farm, 0).tokens = 6;
        a.Slot(Zov::Area::Mine, 0).tokens = 8;
        a.blueBank = 4;
        a.unfinishedWonder = pyramids;
        Hand(a, farm[1]);
        Hand(a, harvest);
        // These four calls fix the military hand as tactic 0, event 1, raid 2 and pact 3. The
        // tables and the discard test use these numbers directly.
        MilHand(a, tactic);
        MilHand(a, eventCard);
        MilHand(a, raid);
        MilHand(a, pact);
        Develop(a, inf[0], 2);
        // In play but without workers, so the upgrade case can show the count of this slot going
        // from 0 to 1.
        Develop(a, farm[1], 0);
        // The slots, hands and stocks above were written directly, so both boards are recalculated
        // before any root is made from them.
        a.Recalculate();
        IB().Recalculate();
        PutInRow(0, mine[1]);
        PutInRow(5, pyramids);
    }

    // Plays the move below a fresh root; the child
    TreeNodeRef Play(TreeNodeRef& root, int kind, int first, int second = -1, bool flag = false)
    {
        // The caller's root is replaced on every call, so a test that plays twice compares against
        // the second root. It is handed back because the checks need the parent's images beside
        // the child's.
        root = MakeRoot(*controller);
        // An end of turn is created one level deeper than the other moves. The null argument means
        // there is no previous move.
        TreeNodeRef child(new TreeNode(*controller, nullptr, kind == END_TURN ? 1 : 0, kind, first, second, flag));
        // PerformMove needs a transaction to work with. Nothing reads it afterwards, because the
        // result is taken from the child's images.
        Transaction scratch;
        child->PerformMove(*root, scratch);
        return child;
    }

    // Joins the images of all three seats, so a write to an opponent's copy shows up as well as
    // one to the acting player's.
    std::string NodeDump(const TreeNode& node) const
    {
        std::string out;
        for (int seat = 0; seat < 3; ++seat) out += SearchDump(*node.GetImage(seat)) + "\n";
        return out;
    }

    Controller* controller = nullptr;
    const CardDefinition *pyramids = nullptr, *harvest = nullptr;
    const MilitaryCardDefinition *tactic = nullptr, *eventCard = nullptr, *raid = nullptr, *pact = nullptr;
};

// Each row is played twice from one parent. The first play must change the child and leave the
// live boards alone; the second is compared with a dump of the parent taken before it, so any
// write into the parent's images shows.
TEST_F(PerformMoveTest, EveryMoveKindLeavesTheLiveBoardsAndTheParentUntouched)
{
    struct Case {
        const char* name;
        int kind, first, second;
        // Receives seat 0 as the parent holds it and as the child holds it, and tells whether the
        // effect typical of the move has happened. The dumps alone would only show that something
        // differs.
        std::function<bool(const PlayerImage& before, const PlayerImage& after)> changed;
    };
    // For UPGRADE, first packs two numbers: the slot index times 3 plus a remainder, which is 0
    // here. Preparing the event at hand place 1 must add 2 culture, the age of that card. Both
    // aggression rows use the raid at place 2 against seat 1, and the card leaves the hand whether
    // the attack succeeds or fails.
    const Case cases[] = {
        {"take a card", TAKE_CARD, 0, -1,
         [](const PlayerImage& b, const PlayerImage& a) { return a.civilHand.size() == b.civilHand.size() + 1; }},
        {"develop", PLAY_TECH, 0, -1,
         [&](const PlayerImage& b, const PlayerImage& a) { return a.Slot(0, 1).inPlay && a.science < b.science; }},
        {"build", BUILD, Zov::SlotIndex(Zov::Area::Farm, 0), -1,
         [](const PlayerImage& b, const PlayerImage& a) { return a.Slot(0, 0).count == b.Slot(0, 0).count + 1; }},
        {"upgrade", UPGRADE, 0 + 3 * Zov::SlotIndex(Zov::Area::Farm, 1), -1,
         [](const PlayerImage& b, const PlayerImage& a) { return a.Slot(0, 1).count == 1 && a.Slot(0, 1).aiMark; }},
        {"raise population", RAISE_POPULATION, 0, -1,
         [](const PlayerImage& b, const PlayerImage& a) { return a.freeWorkers == b.freeWorkers + 1; }},
        {"booster", PLAY_BOOSTER_CARD, 0, 1,
         [](const PlayerImage& b, const PlayerImage& a) { return a.civilHand.size() + 1 == b.civilHand.size(); }},
        {"wonder stages", BUILD_WONDER, 2, -1,
         [](const PlayerImage& b, const PlayerImage& a) { return a.wonderStagesBuilt == 2; }},
        {"destroy", DESTROY, Zov::SlotIndex(Zov::Area::Infantry, 0), -1,
         [](const PlayerImage& b, const PlayerImage& a) { return a.freeWorkers == b.freeWorkers + 1; }},
        {"play a tactic", PLAY_TACTIC, 0, -1,
         [&](const PlayerImage& b, const PlayerImage& a) { return a.tactic == tactic && a.tacticPlayed; }},
        {"prepare an event", PREPARE_EVENT, 1, -1,
         [](const PlayerImage& b, const PlayerImage& a) { return a.culture == b.culture + 2; }},
        {"offer a pact", OFFER_PACT, 3, 1,
         [](const PlayerImage& b, const PlayerImage& a) { return a.pacts.size() == 1; }},
        {"aggression", PLAY_AGGRESSION, 2, 1,
         [](const PlayerImage& b, const PlayerImage& a) { return a.militaryHand.size() + 1 == b.militaryHand.size(); }},
        {"failed aggression", FAIL_AGGRESSION, 2, 1,
         [](const PlayerImage& b, const PlayerImage& a) { return a.militaryHand.size() + 1 == b.militaryHand.size(); }},
        {"end of turn", END_TURN, 0, -1,
         [](const PlayerImage& b, const PlayerImage& a) { return a.culture > b.culture || a.food != b.food; }},
    };
    for (const Case& c : cases) {
        // Taken before Play, so it also covers the making of the root from the live boards.
        const std::string live = LiveDump();
        TreeNodeRef root;
        TreeNodeRef child = Play(root, c.kind, c.first, c.second);
        const std::string parent = NodeDump(*root);
        EXPECT_EQ(LiveDump(), live) << c.name;
        EXPECT_NE(NodeDump(*child), parent) << c.name;
        EXPECT_TRUE(c.changed(*root->GetImage(0), *child->GetImage(0))) << c.name;
        // Playing a second time from the same parent writes nothing into it
        TreeNodeRef again(new TreeNode(*controller, nullptr, 0, c.kind, c.first, c.second, false));
        Transaction scratch;
        again->PerformMove(*root, scratch);
        EXPECT_EQ(NodeDump(*root), parent) << c.name;
        EXPECT_EQ(SearchScope::GetFailedCount(), 0) << c.name << ": " << SearchScope::GetLastFailure();
        // The failure count lives outside the nodes and carries over from row to row. Without the
        // reset one failing move would be reported again under the name of every later row.
        SearchScope::ResetFailures();
    }
}

TEST_F(PerformMoveTest, ClosingEndOfTurnOnlyRecalculates)
{
    TreeNodeRef root;
    // The value in first selects the variant of the end of turn: kEndTurnClosing leaves stocks and
    // scores as they were, while 0 runs production and scoring.
    TreeNodeRef closing = Play(root, END_TURN, kEndTurnClosing);
    TreeNodeRef ordinary = Play(root, END_TURN, 0);
    // This is the root of the second Play. It also serves for the closing node, because both roots
    // were made from the same unchanged live boards.
    const PlayerImage& before = *root->GetImage(0);
    EXPECT_EQ(closing->GetImage(0)->culture, before.culture);
    EXPECT_EQ(closing->GetImage(0)->science, before.science);
    EXPECT_EQ(closing->GetImage(0)->food, before.food);
    EXPECT_EQ(closing->GetImage(0)->resources, before.resources);
    EXPECT_EQ(ordinary->GetImage(0)->science, before.science + before.scienceRate);
    EXPECT_EQ(ordinary->GetImage(0)->culture, before.culture + before.cultureRate);
    EXPECT_NE(ordinary->GetImage(0)->resources, before.resources);  // production less corruption
}

TEST_F(PerformMoveTest, SettledDiscardsDiscardExactlyTheMarkedCards)
{
    TreeNodeRef root = MakeRoot(*controller);
    Transaction scratch;
    // Marks hand place 1, the event. Marking removes nothing yet, so the places do not shift and
    // the next node can still name the pact as place 3.
    TreeNodeRef first(new MilDiscardTreeNode(*controller, nullptr, DISCARD, 1, 1));
    first->PerformMove(*root, scratch);
    TreeNodeRef second(new MilDiscardTreeNode(*controller, first->GetMove(), DISCARD, 3, 0));
    second->PerformMove(*first, scratch);
    // This variant of the end of turn carries out the marks collected along the line. Places 1 and
    // 3 go, which leaves the tactic and the raid in their old order.
    TreeNodeRef end(new TreeNode(*controller, second->GetMove(), 1, END_TURN, kEndTurnDiscardsSettled, -1, false));
    end->PerformMove(*second, scratch);
    const PlayerImage& after = *end->GetImage(0);
    ASSERT_EQ(after.militaryHand.size(), 2u);
    EXPECT_EQ(after.militaryHand[0].card, tactic);
    EXPECT_EQ(after.militaryHand[1].card, raid);
    EXPECT_EQ(IA().militaryHand.size(), 4u);
}

TEST_F(PerformMoveTest, PactOfferAndCancellationChangeBothPartnersOnly)
{
    const std::string live = LiveDump();
    TreeNodeRef root;
    // Hand place 3 is the pact and the second number is the partner's seat. With the flag set the
    // acting player takes side A and the partner side B.
    TreeNodeRef offer = Play(root, OFFER_PACT, 3, 1, true);
    ASSERT_EQ(offer->GetImage(0)->pacts.size(), 1u);
    ASSERT_EQ(offer->GetImage(1)->pacts.size(), 1u);
    EXPECT_EQ(offer->GetImage(0)->pacts[0]->sideA, &A());
    EXPECT_EQ(offer->GetImage(1)->pacts[0]->sideB, &B());
    EXPECT_EQ(SearchDump(*offer->GetImage(2)), SearchDump(*root->GetImage(2)));

    // Here first is the place in the player's list of pacts, not in a hand. The node is played on
    // the offer and not on the root, since only the offer's images hold a pact to cancel.
    TreeNodeRef cancel(new TreeNode(*controller, offer->GetMove(), 0, CANCEL_PACT, 0, -1, false));
    Transaction scratch;
    cancel->PerformMove(*offer, scratch);
    EXPECT_TRUE(cancel->GetImage(0)->pacts.empty());
    EXPECT_TRUE(cancel->GetImage(1)->pacts.empty());
    // Cancelling works on the new node's own copy, so the offer's images keep their pact for other
    // moves tried below it.
    EXPECT_EQ(offer->GetImage(1)->pacts.size(), 1u);
    EXPECT_EQ(LiveDump(), live);
}

TEST_F(PerformMoveTest, PreparedEventRewardsByLeaderAndOption)
{
    struct Case {
        const char* leader;
        bool option;
        // Used only when option is true; otherwise the setting stays absent and the age of the
        // event counts once.
        int multiplier;
        int culture;
        int science;
    };
    const Case cases[] = {
        {Zov::CardIds::OSMINDRA, false, 0, 4, 0},   // 2 for the leader, the age for the event
        {Zov::CardIds::OSMINDRA, true, 3, 8, 0},    // 2 + age 2 x 3
        {Zov::CardIds::QUELMARO, false, 0, 2, 1},
        {"TUTOR_A", false, 0, 2, 0},
    };
    for (const Case& c : cases) {
        // The leader is set on the live board before Play, whose fresh root then carries it into
        // the search.
        IA().leader = cards.Leader(c.leader, 1);
        // Without this the multiplier of 3 from the second row would still apply to the rows after
        // it.
        env.options.clear();
        if (c.option) env.options["eventRewardMultiplier"] = c.multiplier;
        TreeNodeRef root;
        TreeNodeRef child = Play(root, PREPARE_EVENT, 1);
        const PlayerImage& before = *root->GetImage(0);
        const PlayerImage& after = *child->GetImage(0);
        EXPECT_EQ(after.culture - before.culture, c.culture) << c.leader << c.option;
        EXPECT_EQ(after.science - before.science, c.science) << c.leader << c.option;
        EXPECT_EQ(after.militaryHand.size() + 1, before.militaryHand.size()) << c.leader;
        ASSERT_TRUE(child->GetEventKnowledge());
        // The player placed this event himself, so it is known to be among the future events with
        // certainty, that is with 1.
        EXPECT_EQ(child->GetEventKnowledge()->futureEvents.at(eventCard), 1.0f);
        // The child must hold a knowledge object of its own. Writing the event into the root's
        // would make it known to sibling moves that never prepared it.
        EXPECT_NE(child->GetEventKnowledge(), root->GetEventKnowledge());
    }
}

TEST_F(PerformMoveTest, PaymentTakenBackRestoresTheActionsExactly)
{
    for (bool substitute : {false, true}) {
        IA().substituteActive = substitute;
        // With substitution on, 3 substitute actions are there to pay from and 2 are spent, so
        // both ways of paying are undone in turn.
        IA().substituteCivilActions = substitute ? 3 : 0;
        // Starting from 1 used action tells a true restore from one that merely resets the count
        // to 0.
        IA().usedCivilActions = 1;
        TreeNodeRef root = MakeRoot(*controller);
        const std::string before = SearchDump(*root->GetImage(0));
        Transaction payment;
        root->GetImage(0)->SpendCivilActions(payment, 2, false);
        root->ApplyTransaction(payment, false);
        EXPECT_NE(SearchDump(*root->GetImage(0)), before) << substitute;
        // The second argument reverses the transaction. The dump must match to the letter, so
        // every counter the payment touched has to come back.
        root->ApplyTransaction(payment, true);
        EXPECT_EQ(SearchDump(*root->GetImage(0)), before) << substitute;
    }
}

TEST_F(PerformMoveTest, QuestionForAnOpponentCostsItsCheapestBuilding)
{
    TreeNodeRef root = MakeRoot(*controller);
    const PlayerImage& b = *root->GetImage(1);
    const int freeBefore = b.freeWorkers;
    Transaction t;
    // Everything between the switch and the switch back is addressed to B, although A is the
    // acting player. Without the pair the question would go to A and be queued, as the next test
    // shows.
    t.AddSwitchPlayer(&B());
    t.AddQuestion(eventCard, Zov::UnresolvedAction::LosePopulation, 0);
    t.AddSwitchBack();
    root->ApplyTransaction(t, false);
    // Fetched anew instead of reusing b, so the checks hold whether applying changed the image in
    // place or put another one there.
    const PlayerImage& after = *root->GetImage(1);
    // An opponent's question is settled while the transaction is applied. The search plays only
    // the acting player's choices, so nothing may stay open here.
    EXPECT_TRUE(after.questions.empty());
    EXPECT_EQ(after.freeWorkers, freeBefore + 1);
    // Warriors and the farm cost 2 each; the farm comes first in grid order
    EXPECT_EQ(after.Slot(Zov::Area::Farm, 0).count, 1);
    EXPECT_EQ(after.Slot(Zov::Area::Infantry, 0).count, 1);
    EXPECT_EQ(IB().Slot(Zov::Area::Farm, 0).count, 2);
}

TEST_F(PerformMoveTest, QuestionForTheActingPlayerIsQueuedWithItsAnswers)
{
    TreeNodeRef root = MakeRoot(*controller);
    Transaction t;
    t.AddQuestion(eventCard, Zov::UnresolvedAction::LosePopulation, -1);
    // With no switch in the transaction the question belongs to the acting player. It stays open
    // and its answers are prepared, and the live board must not see it.
    root->ApplyTransaction(t, false);
    const PlayerImage& after = *root->GetImage(0);
    ASSERT_EQ(after.questions.size(), 1u);
    EXPECT_EQ(after.questions[0]->type, Zov::UnresolvedAction::LosePopulation);
    EXPECT_FALSE(after.answers.empty());
    EXPECT_TRUE(IA().questions.empty());
}

}  // namespace
}  // namespace aitest
