// The session's steps around aggressions and wars in the politics and
// actions state: the end of a successful aggression (the attacker's choice of
// loot or the result dialog by the card, then the next sub-phase), handing
// the decision back, the waiting hint of the other players and the choice of
// a target or a pact partner from the hand.
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/rules/player/PlayerColors.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/ShowInfoDialogState.h"
#include "game/tablemodel/TokenBanksModel.h"
#include "tests/game/session/states/InteractionTestSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;
using Phase = GameSession::PoliticsAndActions;

// Runs the expected text through the same formatting and colour darkening that the shown hint
// carries, so tests can compare finished strings. The result is copied into a std::string before
// the temporary behind CStr goes away.
std::string ShownText(const char* key, const GameTextArgs& args = GameTextArgs())
{
    return DarkenPlayerColors(FormatGameText(key, args)).CStr();
}

// Drives the politics and actions state directly and reads the outcome from two places: the player
// images and state for what changed, and the recorded shows for what the players were told.
// Table-driven tests that change boards call TearDownSession and SetUp for each case, which also
// renews the actions pointer. Seat 0 attacks, seat 1 defends and seat 2 is the bystander.
class AggressionStepsTest : public InteractionTest {
protected:
    void SetUp() override
    {
        SetUpPlayers(3);
        actions = session->FindPoliticsAndActions();
        ASSERT_TRUE(actions);
    }
    // Seat 0's aggression against seat 1 succeeded with strength 7.
    void Resolve(const char* card, bool forced = false)
    {
        // The record starts empty, so every loss or gain the tests see comes from the resolution
        // itself. The strength 7 comes back as the first number in the result dialog.
        TransactionRef record(new Transaction());
        actions->ResolveAggression(record.Get(), Military(card), &P(0), &P(1), 7, forced);
    }
    // The result dialog shown for the aggression, or null.
    InfoDialog* Shown() const
    {
        // Searches from the newest dialog back and skips other kinds, so a dialog opened after the
        // result does not hide it.
        for (auto it = shows.dialogs.rbegin(); it != shows.dialogs.rend(); ++it)
            if ((*it)->GetKind() == InfoDialog::AggressionResult) return it->Get();
        return nullptr;
    }
    std::string LastHint() const
    {
        // Shows are recorded as text with a kind prefix; 5 is the length of "hint ". Without a
        // hint the answer is empty, which no expected text should equal.
        for (auto it = shows.shown.rbegin(); it != shows.shown.rend(); ++it)
            if (it->rfind("hint ", 0) == 0) return it->substr(5);
        return "";
    }

    GameSession::PoliticsAndActions* actions = nullptr;
};

TEST_F(AggressionStepsTest, TheResultDialogByTheCard)
{
    struct Case {
        const char* name;
        const char* card;
        int colonies;       // the defender's
        bool leader;        // the defender's
        // The strength, then the defender's resources, then his food; the last two stay 0 for
        // cards other than a plunder.
        std::vector<int> numbers;
        std::vector<std::string> shownCards;  // after the aggression card
    };
    const Case cases[] = {
        {"a plain result", "SPY", 0, false, {7, 0, 0}, {}},
        {"a plunder shows the defender's resources and food", "PLUNDER_1", 0, false, {7, 1, 2}, {}},
        {"an annexation without colonies", "ANNEX", 0, false, {7, 0, 0}, {}},
        {"an annexation shows the colony", "ANNEX", 1, false, {7, 0, 0}, {"NEW_LANDS"}},
        {"an infiltration shows the leader", "INFILTRATE", 0, true, {7, 0, 0}, {"civil:SPYMASTER"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new session, since the previous one has already moved goods, colonies
        // or the sub-phase. SetUp then finds the new session's state again.
        TearDownSession();
        SetUp();
        // Both can hold what a plunder moves.
        for (int seat = 0; seat < 2; ++seat) {
            // Seat 1 gets 2 food here and 1 resource on the mine below, which gives the plunder
            // case its numbers {7, 1, 2}. With so little in store PLUNDER_1 asks nothing, whereas
            // the next test's 4 food and 3 resources turn the same card into a choice.
            Place(seat, "{id: AGRICULTURE, age: 0, type: farm, statId: 407, effect: {F: 1}}", 1, seat == 1 ? 2 : 0);
            Place(seat, "{id: BRONZE, age: 0, type: mine, statId: 405, effect: {R: 1}}", 1, seat == 1 ? 1 : 0);
        }
        // Goods gained are stored as blue tokens from the bank. With none there the attacker would
        // be asked about a shortage, and the sub-phase would not move on to the actions.
        session->GetTable()->GetTokenBanks(0).Add(BankBlue, 10);
        LoadBoard(0);
        if (c.leader) Place(1, "{id: SPYMASTER, age: 1, type: P, statId: 413}", 0);
        for (int i = 0; i < c.colonies; ++i) {
            CardInstanceRef colony = Instance("NEW_LANDS");
            P(1).AddColonyToBoard(colony.Get(), Military("NEW_LANDS"), -1);
        }
        Resolve(c.card, true);
        InfoDialog* dialog = Shown();
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->flag);
        EXPECT_EQ(dialog->players, (std::vector<Player*>{&P(0), &P(1)}));
        EXPECT_EQ(dialog->numbers, c.numbers);
        std::vector<std::string> shownCards;
        // Entry 0 is the aggression card itself, so the loop starts at 1. Civil cards get a prefix
        // to tell a leader from a colony in the same list.
        for (size_t i = 1; i < dialog->militaryCards.size(); ++i) shownCards.emplace_back(dialog->militaryCards[i]->GetId().CStr());
        for (const CardDefinition* card : dialog->civilCards) shownCards.push_back("civil:" + std::string(card->GetId().CStr()));
        EXPECT_EQ(shownCards, c.shownCards);
        // The next sub-phase follows and the turn player decides again.
        ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
        EXPECT_EQ(actions->GetSubPhase(), Phase::Actions);
        EXPECT_EQ(actions->GetDecidingPlayer(), &P(0));
        EXPECT_EQ(Inconsistencies(), 0);
    }
}

TEST_F(AggressionStepsTest, EachAggressionCardToItsSpoilsOrItsQuestion)
{
    struct Case {
        const char* card;
        // Where this is true the loss columns are all 0: nothing is taken until the attacker has
        // answered.
        bool chooses;  // the attacker chooses the loot (a question of his)
        int science;   // the defender's losses
        int culture;
        int food;
        int resources;
        int workers;
        int colonies;
        bool leader;
    };
    // The numbers are losses from a fixed start of 10 science, 10 culture, 4 food, 3 resources,
    // one idle worker, one colony and a leader. ARMED_INTERVENTION, for instance, must leave 10 -
    // 7 = 3 culture, and PLUNDER_3 empties both stores without a question.
    const Case cases[] = {
        {"RAID_1", true, 0, 0, 0, 0, 0, 0, false},
        {"RAID_2", true, 0, 0, 0, 0, 0, 0, false},
        {"RAID_3", true, 0, 0, 0, 0, 0, 0, false},
        {"PLUNDER_1", true, 0, 0, 0, 0, 0, 0, false},
        {"PLUNDER_2", true, 0, 0, 0, 0, 0, 0, false},
        {"PLUNDER_3", false, 0, 0, 4, 3, 0, 0, false},
        {"ENSLAVE_1", false, 0, 0, 0, 0, 1, 0, false},
        {"SPY", false, 5, 0, 0, 0, 0, 0, false},
        {"INFILTRATE", false, 0, 0, 0, 0, 0, 0, true},
        {"ARMED_INTERVENTION", false, 0, 7, 0, 0, 0, 0, false},
        {"KIDNAPPING", true, 0, 0, 0, 0, 0, 0, false},
        {"ANNEX", false, 0, 0, 0, 0, 0, 1, false},
        {"EXPLOITING", false, 3, 3, 3, 3, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        TearDownSession();
        SetUp();
        for (int seat = 0; seat < 2; ++seat) {
            Place(seat, "{id: AGRICULTURE, age: 0, type: farm, statId: 407, effect: {F: 1}}", 1, seat == 1 ? 4 : 0);
            Place(seat, "{id: BRONZE, age: 0, type: mine, statId: 405, effect: {R: 1}}", 1, seat == 1 ? 3 : 0);
        }
        Place(1, "{id: SPYMASTER, age: 1, type: P, statId: 413}", 0);
        session->GetTable()->GetTokenBanks(0).Add(BankBlue, 10);
        // One idle worker lets ENSLAVE_1 take its loss at once. Without him the defender would be
        // asked which population to lose, as the later tests show.
        session->GetTable()->GetTokenBanks(1).Add(BankWorkers, 1);
        LoadBoard(0);
        LoadBoard(1);
        CardInstanceRef colony = Instance("NEW_LANDS");
        P(1).AddColonyToBoard(colony.Get(), Military("NEW_LANDS"), -1);
        PlayerImage& defender = *P(1).GetImage();
        // Set after LoadBoard, which fills the image from the table and could replace these
        // values.
        defender.science = 10;
        defender.culture = 10;
        // The expected results below are differences from these amounts, so a wrong start stops
        // the test here instead of showing up as a wrong loss.
        ASSERT_EQ(defender.food, 4);
        ASSERT_EQ(defender.resources, 3);
        ASSERT_EQ(defender.freeWorkers, 1);
        Resolve(c.card, true);
        InfoDialog* dialog = Shown();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->flag, c.chooses);
        EXPECT_EQ(actions->GetSubPhase(), c.chooses ? Phase::PendingAnswer : Phase::Actions);
        // The dialog's flag and the question must agree: a dialog announcing a choice without a
        // queued question would leave the attacker with nothing to answer.
        const bool asked = P(0).GetImage()->FindQuestion(UnresolvedAction::AggressionLoot, Military(c.card)) != nullptr;
        EXPECT_EQ(asked, c.chooses);
        EXPECT_EQ(defender.science, 10 - c.science);
        EXPECT_EQ(defender.culture, 10 - c.culture);
        EXPECT_EQ(defender.food, 4 - c.food);
        EXPECT_EQ(defender.resources, 3 - c.resources);
        EXPECT_EQ(defender.freeWorkers, 1 - c.workers);
        EXPECT_EQ(int(defender.colonies.size()), 1 - c.colonies);
        EXPECT_EQ(defender.leader == nullptr, c.leader);
        EXPECT_EQ(Inconsistencies(), 0);
    }
}

// Checks the moment right after the resolution, before the dialog is dismissed: the attacker is
// already both the deciding and the acting player.
TEST_F(AggressionStepsTest, TheAttackerWhoChoosesTheLootIsAskedInTheAnswerPhase)
{
    Resolve("RAID_1");
    InfoDialog* dialog = Shown();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->flag);
    EXPECT_EQ(dialog->numbers, (std::vector<int>{7, 0, 0}));
    EXPECT_EQ(actions->GetDecidingPlayer(), &P(0));
    EXPECT_EQ(session->GetActingPlayer(), &P(0));
    EXPECT_EQ(actions->GetSubPhase(), Phase::PendingAnswer);
    // The loot question waits in his queue.
    EXPECT_TRUE(P(0).GetImage()->FindQuestion(UnresolvedAction::AggressionLoot, Military("RAID_1")));
}

TEST_F(AggressionStepsTest, AQuestionTheResolutionRaisesKeepsTheAnswerPhase)
{
    // The defender answered an aggression that ENSLAVE_1 then won: its
    // question for the loser keeps sub-phase 7.
    session->SetTurnPlayer(&P(0));
    actions->SetPhase(Phase::PendingAnswer, true, false);
    // With no idle worker the loss cannot be settled directly, so the resolution has to raise a
    // question for the loser.
    P(1).GetImage()->freeWorkers = 0;
    Resolve("ENSLAVE_1");
    EXPECT_EQ(actions->GetSubPhase(), Phase::PendingAnswer);
    EXPECT_TRUE(P(1).GetImage()->FindQuestion(UnresolvedAction::LosePopulation, Military("ENSLAVE_1")));
    // The mark sits on the winner's image although the question is the loser's. It has to be
    // cleared once used, or a later step would also be kept in the answer phase.
    EXPECT_FALSE(P(0).GetImage()->followUpRaised) << "the mark is taken once";
    // Once the result dialog has gone the state resumes, still waiting for the answer.
    actions->OnResume();
    EXPECT_EQ(actions->GetSubPhase(), Phase::PendingAnswer);
    EXPECT_EQ(Inconsistencies(), 0);
}

TEST_F(AggressionStepsTest, TheLoserIsAskedNextForTheQuestionTheResolutionRaised)
{
    struct Case {
        const char* name;
        // Decides who is asked first. With 10 the gain can be stored and seat 1 is asked; with 0
        // seat 0 has no tokens for it and must settle that shortage before the loser's question
        // comes up.
        int attackerBlue;  // blue tokens the winner has for ENSLAVE_1's food and resources
        UnresolvedAction::Type asked;
        int askedSeat;
    };
    const Case cases[] = {
        // The winner's gain fits: the loser's lost worker is asked at once.
        {"the gain fits", 10, UnresolvedAction::LosePopulation, 1},
        // It does not: the winner first settles his own shortage, the loser waits.
        {"the winner's shortage comes first", 0, UnresolvedAction::BlueTokenShortage, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDownSession();
        SetUp();
        session->SetTurnPlayer(&P(0));
        // The farm and mine start empty and give the winner somewhere to store the food and
        // resources he gains, so only the bank decides between the cases.
        Place(0, "{id: AGRICULTURE, age: 0, type: farm, statId: 407, effect: {F: 1}}", 1, 0);
        Place(0, "{id: BRONZE, age: 0, type: mine, statId: 405, effect: {R: 1}}", 1, 0);
        if (c.attackerBlue > 0) session->GetTable()->GetTokenBanks(0).Add(BankBlue, c.attackerBlue);
        LoadBoard(0);
        // The defender answered seat 0's ENSLAVE_1 without defending; he has no idle worker to give.
        actions->SetPhase(Phase::PendingAnswer, true, false);
        P(1).GetImage()->freeWorkers = 0;
        Resolve("ENSLAVE_1");
        ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
        EXPECT_EQ(actions->GetSubPhase(), Phase::PendingAnswer);
        EXPECT_EQ(actions->GetDecidingPlayer(), &P(c.askedSeat));
        // The deciding player belongs to the state and the acting player to the session; both must
        // name the same seat or the answer would be awaited from the wrong one.
        EXPECT_EQ(session->GetActingPlayer(), &P(c.askedSeat));
        UnresolvedAction* pending = actions->GetPendingQuestion();
        ASSERT_TRUE(pending);
        EXPECT_EQ(pending->type, c.asked);
        // Holds in both cases: even while the winner's shortage is pending, the loser's question
        // stays in his own queue and is not dropped.
        EXPECT_TRUE(P(1).GetImage()->FindQuestion(UnresolvedAction::LosePopulation, Military("ENSLAVE_1")));
        EXPECT_EQ(Inconsistencies(), 0);
    }
}

TEST_F(AggressionStepsTest, NoChoiceDialogOnAnotherMachineOfAHotSeatReload)
{
    // The game type has to be in the config before the session is set up, so the session SetUp
    // made is discarded first.
    TearDownSession();
    config->gameType = kGameTypeHotSeat;
    config->hotSeatType = 1;
    SetUp();
    // Seat 2 is local and takes no part in the aggression, so the attacker's choice must not open
    // here, while the decision still passes to seat 0.
    session->SetLocalPlayer(&P(2));
    Resolve("RAID_1");
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(CurrentKind(), kPoliticsAndActionsTypeName);
    EXPECT_EQ(actions->GetDecidingPlayer(), &P(0));
}

TEST_F(AggressionStepsTest, TheDecisionGoesBackToTheTurnPlayer)
{
    // Both roles are moved to seat 2 first, so the test sees each of them come back and seat 2
    // lose its active mark.
    actions->SetDecidingPlayer(&P(2));
    session->SetActingPlayer(&P(2));
    actions->ReturnToTurnPlayer();
    EXPECT_EQ(actions->GetDecidingPlayer(), &P(0));
    EXPECT_EQ(session->GetActingPlayer(), &P(0));
    EXPECT_FALSE(P(2).m_active);
}

TEST_F(AggressionStepsTest, TheWaitingHintBySubPhase)
{
    struct Case {
        const char* name;
        int phase;
        int deciding;
        int questionType;  // -1: none
        int round;
        // A function and not a ready text, so each expected hint is built only when its case runs,
        // from the players and cards of the fixture.
        std::function<std::string(GameSession&)> hint;
    };
    const std::string himeji = "HIMEJI_CASTLE";
    const Case cases[] = {
        {"the defender's sacrifice", Phase::HimejiSacrifice, 1, UnresolvedAction::War, 1,
         [&](GameSession&) { return ShownText("hint-war-himeji-others", GameTextArgs().P(&P(1)).P(&P(0)).S(himeji.c_str())); }},
        {"the war's outcome", Phase::WarResolution, 0, UnresolvedAction::War, 1,
         [&](GameSession&) { return ShownText("hint-war-resolution-others", GameTextArgs().P(&P(0)).P(&P(1))); }},
        {"another player's event", Phase::EventsEvaluation, 2, UnresolvedAction::Event, 1,
         [&](GameSession&) {
             return ShownText("hint-other-resolve-event", GameTextArgs().P(&P(2)).S(Military("GOOD_HARVEST")->GetColoredName()));
         }},
        {"the turn player's event", Phase::EventsEvaluation, 0, UnresolvedAction::Event, 1,
         [&](GameSession&) { return ShownText("hint-na-round-generic", GameTextArgs().P(&P(0))); }},
        {"a defence", Phase::PendingAnswer, 1, UnresolvedAction::Aggression, 1,
         [&](GameSession&) { return ShownText("hint-other-resolve-defense", GameTextArgs().P(&P(1))); }},
        {"another answer", Phase::PendingAnswer, 1, UnresolvedAction::Event, 1,
         [&](GameSession&) { return ShownText("hint-na-round-generic", GameTextArgs().P(&P(1))); }},
        {"the first round's actions", Phase::Actions, 1, -1, 1,
         [&](GameSession&) { return ShownText("hint-na-first-round", GameTextArgs().P(&P(1))); }},
        {"later actions", Phase::Actions, 1, -1, 2,
         [&](GameSession&) { return ShownText("hint-na-round-actions", GameTextArgs().P(&P(1))); }},
        {"politics", Phase::Politics, 1, -1, 2,
         [&](GameSession&) { return ShownText("hint-na-round-generic", GameTextArgs().P(&P(1))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session->SetRound(c.round);
        // The sub-phase picks the family of hints; the question's type, the round and who decides
        // then narrow it. In the events phase seat 2 gets the hint naming the event card, but seat
        // 0, the turn player, only the generic one.
        actions->SetPhase(c.phase, false, false);
        actions->SetDecidingPlayer(&P(c.deciding));
        // The local player (seat 0) is not the one whose decision is awaited.
        session->SetActingPlayer(&P(1));
        UnresolvedActionRef question;
        if (c.questionType >= 0) {
            // The aggression case borrows the war card as well; its hint names only the defender,
            // so the card does not show in the text.
            const char* card = c.questionType == UnresolvedAction::Event ? "GOOD_HARVEST" : "WAR_OVER_CULTURE";
            question = new UnresolvedAction(c.questionType, Military(card), &P(0), &P(1), 0);
        }
        // For the cases with type -1 this passes null, which also clears the question left by the
        // case before.
        actions->SetPendingQuestion(question.Get());
        actions->ShowWaitingHint();
        EXPECT_EQ(LastHint(), c.hint(*session));
    }
    // The local player's own decision needs no waiting hint.
    session->SetActingPlayer(&P(0));
    // Hints are counted because the last hint's text would stay the same whether or not a new one
    // was suppressed.
    const int before = shows.Count("hint ");
    actions->ShowWaitingHint();
    EXPECT_EQ(shows.Count("hint "), before);
}

TEST_F(AggressionStepsTest, ChoosingATargetOrAPactPartnerFromTheHand)
{
    struct Case {
        const char* card;
        int kind;
        const char* hint;
        bool pact;
    };
    const Case cases[] = {
        {"WAR_OVER_CULTURE", InfoDialog::ChooseOpponent, "choose_target_war", false},
        {"SPY", InfoDialog::ChooseOpponent, "choose_target_aggression", false},
        {"PEACE_PACT", InfoDialog::ChoosePactPartner, "hint-pact-offer", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        CardInstanceRef card = Instance(c.card);
        if (c.pact)
            actions->StartPactOffer(card.Get());
        else
            actions->StartTargetChoice(card.Get());
        // Must stop the test when nothing was shown, since back() on an empty list is undefined.
        ASSERT_FALSE(shows.stateDialogs.empty());
        InfoDialog& dialog = *shows.stateDialogs.back();
        EXPECT_EQ(dialog.GetKind(), c.kind);
        EXPECT_EQ(dialog.militaryCards, (std::vector<const MilitaryCardDefinition*>{Military(c.card)}));
        // Only the chooser is listed; the target or partner is not known until the dialog is
        // answered.
        EXPECT_EQ(dialog.players, (std::vector<Player*>{&P(0)}));
        // The flag tells a war from an aggression, as both use the same kind of dialog; a pact
        // offer leaves it false.
        EXPECT_EQ(dialog.flag, std::string(c.card) == "WAR_OVER_CULTURE");
        EXPECT_EQ(LastHint(), ShownText(c.hint));
    }
    // The session is not rebuilt between these cases, so the count adds up to one relayout of seat
    // 0 for each of the three cards.
    EXPECT_EQ(shows.Count("relayout 0"), 3);
}

}  // namespace
}  // namespace sessiontest
