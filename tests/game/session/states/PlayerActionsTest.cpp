// The actions of the actions phase, each posted as its game event: the rules
// transaction it names turns it into one change record (the split wonder
// build into records undone together), applied to the sender's board and
// table; another user watching the step sees it framed and the next event
// waits.
#include "framework/ui/scroll/LogArea.h"
#include "game/rules/cards/CardIds.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "game/session/trace/LogMarkup.h"
#include "game/tablemodel/TokenBanksModel.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"
#include "tests/game/session/GameStartSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;
using Phase = GameSession::PoliticsAndActions;

// Stands in for the table's display: it keeps what the session asks to show or play as plain
// strings and targets that the tests compare. Renew replaces its whole content, settings included.
class StepPresenter : public RecordingPresenter {
public:
    float ShowActionStep(Player* sender, const ActionFrame& frame, const ActionTarget& target) override
    {
        steps.push_back(frame.text.CStr());
        targets.push_back(target);
        // The returned area feeds the hold time of a framed step, so a test sets it to get a hold
        // it can work out.
        return area;
    }
    void PlaySound(const char* name) override { sounds.push_back(name); }
    // A card's own sound: the moment and the card.
    void PlayCardSound(CardSound moment, const CardDefinition* card) override
    {
        // Indexed by the CardSound value, so the names must stay in the order of that enumeration;
        // a new moment needs its name here or the index runs past the end.
        static const char* const names[] = {"build", "develop", "revolution", "destroy", "stage", "completed"};
        sounds.push_back(std::string(names[static_cast<int>(moment)]) + " " + (card ? card->IdRef().CStr() : "-"));
    }
    void PlayBoardEffect(Player* player, const CardDefinition* card, bool construction) override
    {
        // The prefix tells construction from destruction, and a null card is written as "-".
        effects.push_back(std::string(construction ? "build " : "destroy ") + (card ? card->IdRef().CStr() : "-"));
    }
    std::vector<std::string> steps;
    std::vector<ActionTarget> targets;
    std::vector<std::string> sounds;
    std::vector<std::string> effects;
    float area = 0.0f;
};

// Table and images are separate here: a helper that writes only to the table needs Load() before
// the images know of it.
class PlayerActionsTest : public GameStartTest {
protected:
    void SetUp() override
    {
        // The cards are loaded once for the test, while Prepare runs again for each case through
        // Renew.
        LoadShippedCards();
        Prepare();
    }
    // A new game of two seats at the start of seat 0's actions in round 2.
    void Prepare()
    {
        SetUpGame(2);
        // Attached to each new session, since Renew makes another one while the presenter object
        // stays in place.
        session->SetPresenter(&steps);
        steps.log = &session->GetGameLog();
        // Both boards: the starting cards with their workers and tokens.
        for (int seat = 0; seat < 2; ++seat) {
            Board(seat, "AGRICULTURE", 2, 4);
            Board(seat, "BRONZE", 2, 8);
            Board(seat, "PHILOSOPHY", 1, 0);
            Board(seat, "WARRIORS", 1, 0);
            Board(seat, "DESPOTISM", 0, 0);
            TokenBanksModel& banks = Table().GetTokenBanks(seat);
            banks.FillStartingBanks();
            // Balances the tokens laid on the cards: 4 on AGRICULTURE and 8 on BRONZE make the 12
            // taken from the bank. Change one and the other has to follow.
            banks.Add(BankBlue, -12);
        }
        session->SetRound(2);
        Load();
        session->SetTurnPlayer(&P(0));
        Flow::BeginPlayerTurn(*session);
        // Belongs to the session, so it is fetched anew with each game, and again by a test that
        // begins another player's turn and still needs it.
        turn = session->FindPoliticsAndActions();
    }
    const CardDefinition* Civil(const char* id) { return database.FindCivilCard(Vesk::String(id)); }
    // Writes to the table only. A card added after Prepare needs Load() before the player's image
    // shows it.
    void Board(int seat, const char* id, int workers, int tokens)
    {
        CardInstanceRef face(new CardInstance(Civil(id)));
        face->AddYellowTokens(workers);
        face->AddBlueTokens(tokens);
        face->SetLocation(LocationBoard);
        Table().GetBoard(seat).PlaceCard(face.Get());
    }
    // Puts the card in the table's hand and in the image, so no Load() is needed and the two still
    // match.
    void Hand(int seat, const char* id)
    {
        CardInstanceRef face(new CardInstance(Civil(id)));
        Table().GetHand(seat).AddCivilCard(face.Get());
        P(seat).GetImage()->AddCardToHand(Civil(id), false, -1);
    }
    void MilitaryHand(int seat, const char* id)
    {
        CardInstanceRef face = Instance(id);
        Table().GetHand(seat).AddMilitaryCard(face.Get());
        P(seat).GetImage()->AddMilitaryCardToHand(Military(id), -1);
    }
    // The boards read again from the table, with stores to spend.
    void Load(int civilActions = 4)
    {
        for (int seat = 0; seat < 2; ++seat) {
            PlayerImage& image = *P(seat).GetImage();
            // Reading comes first and the stores after it, so the values a test relies on are
            // those set here. Load() also undoes earlier changes to them.
            image.LoadFromTable();
            image.science = 20;
            image.civilActions = civilActions;
            image.militaryActions = 2;
            P(seat).RefreshView();
            // A failed assertion here leaves only this helper; the calling test runs on.
            ASSERT_TRUE(image.MatchesTable()) << seat;
        }
    }
    PlayerImage& Image(int seat = 0) { return *P(seat).GetImage(); }
    // What a move changes on a board (not the scratch values of its trials).
    std::string State(int seat = 0)
    {
        const PlayerImage& b = Image(seat);
        std::ostringstream s;
        // The casts make the counts print as numbers even where the fields are of a narrow
        // character type.
        for (const TechSlot& slot : b.techSlots) s << slot.inPlay << int(slot.count) << int(slot.tokens) << ",";
        for (const auto& entry : b.civilHand) s << entry->card->IdRef().CStr() << ",";
        for (const auto& entry : b.militaryHand) s << entry.card->IdRef().CStr() << ",";
        // Cards that may be absent are written as empty text, so two states compare equal only if
        // the same ones are missing.
        s << b.blueBank << "/" << b.yellowBank << "/" << b.freeWorkers << "/" << b.science << "/" << b.culture << "/"
          << b.GetCivilActions() << "/" << b.GetMilitaryActions() << "/" << (b.leader ? b.leader->IdRef().CStr() : "")
          << "/" << (b.tactic ? b.tactic->IdRef().CStr() : "") << b.tacticImproved << "/"
          << (b.unfinishedWonder ? b.unfinishedWonder->IdRef().CStr() : "") << b.wonderStagesBuilt << "/"
          << b.completedWonders.size();
        return s.str();
    }
    // The next case of a table starts from a new game.
    void Renew()
    {
        RenewSession();
        // Drops the sounds, steps and settings of the last case. Settings must therefore be given
        // after Renew(), not before.
        steps = StepPresenter();
        Prepare();
    }
    std::string LastTrace()
    {
        const GameTrace& trace = session->GetTrace();
        // The added space closes the last field, so a search for "A_TACC 1093 " finds the number
        // at the end of the line and does not take a longer one for it. An empty trace gives empty
        // text.
        return trace.GetLineCount() ? std::string(trace.GetLine(trace.GetLineCount() - 1).CStr()) + " " : "";
    }
    bool HandHas(int seat, const char* id) { return Image(seat).HasInHand(id); }
    int Workers(int seat, int area, int age) { return Image(seat).Slot(area, age).count; }

    StepPresenter steps;
    Phase* turn = nullptr;
    imagetest::Cards cards;
};

// Each event applies one record of its transaction to the sender: the
// effect is on his board, and one undo takes it back.
TEST_F(PlayerActionsTest, EachActionEventAppliesItsTransactionsRecord)
{
    // The event is made by a function because it names players of the session that Renew has just
    // created; one built with the table would refer to an earlier game. A null sound means that
    // the step must be silent.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<BaseGameEvent*()> event;
        std::function<bool()> done;
        const char* sound;
    };
    // The expected numbers come from the boards of Prepare, with one free worker. Raising the
    // population makes 2 and leaves 17 in the yellow bank; building the farm takes its workers
    // from 2 to 3 and the free ones to 0; disbanding the only WARRIORS makes 2 free.
    const Case cases[] = {
        {"take a card from the row",
         [&] {
             CardInstanceRef card(new CardInstance(Civil("IRRIGATION")));
             // The event names the same place, 2, and the case also checks that the place is empty
             // afterwards.
             Table().GetCardRow().PlaceCard(card.Get(), 2);
         },
         [&] { return new EventTakeCard(&P(0), Civil("IRRIGATION"), 2); },
         [&] { return HandHas(0, "IRRIGATION") && !Table().GetCardRow().GetCardAt(2); }, "DRAW_CARD"},
        {"develop a technology", [&] { Hand(0, "IRRIGATION"); },
         [&] { return new EventPlayTechnology(&P(0), Civil("IRRIGATION"), nullptr, -1, false); },
         [&] { return Image().Slot(Area::Farm, 1).inPlay && !HandHas(0, "IRRIGATION"); }, "develop IRRIGATION"},
        {"elect a leader", [&] { Hand(0, "BRENKOTH"); },
         [&] { return new EventPlayLeader(&P(0), Civil("BRENKOTH"), nullptr, false); },
         [&] { return Image().leader == Civil("BRENKOTH"); }, "PLAY_LEADER"},
        {"play an action card", [&] { Hand(0, "RICH_LAND_0"); },
         [&] { return new EventPlayActionCard(&P(0), Civil("RICH_LAND_0"), 0, 0); },
         [&] { return !HandHas(0, "RICH_LAND_0"); }, nullptr},
        {"raise the population", [] {}, [&] { return new EventIncreasePopulation(&P(0), nullptr, -1, false); },
         [&] { return Image().freeWorkers == 2 && Image().yellowBank == 17; }, nullptr},
        {"build a farm", [] {}, [&] { return new EventBuildStuff(&P(0), Civil("AGRICULTURE"), nullptr, -1, false); },
         [&] { return Workers(0, Area::Farm, 0) == 3 && Image().freeWorkers == 0; }, "build AGRICULTURE"},
        {"disband a unit", [] {}, [&] { return new EventDestroyStuff(&P(0), Civil("WARRIORS")); },
         [&] { return Workers(0, Area::Infantry, 0) == 0 && Image().freeWorkers == 2; }, "destroy WARRIORS"},
        {"upgrade a farm",
         [&] {
             // The better farm has to be in play, without workers, before one can move up to it.
             // Board changes only the table, hence the Load(). The farms go from 2 and 0 workers
             // to 1 and 1.
             Board(0, "IRRIGATION", 0, 0);
             Load();
         },
         [&] { return new EventUpgradeStuff(&P(0), Civil("AGRICULTURE"), Civil("IRRIGATION"), nullptr, -1, false); },
         [&] { return Workers(0, Area::Farm, 0) == 1 && Workers(0, Area::Farm, 1) == 1; }, "build IRRIGATION"},
        {"play a tactic", [&] { MilitaryHand(0, "FIGHTING_BAND"); },
         [&] { return new EventPlayTactic(&P(0), Military("FIGHTING_BAND"), 0); },
         [&] { return Image().tactic == Military("FIGHTING_BAND") && session->GetLatestWaitingTactic(&P(0)); },
         "PLAY_TACTIC"},
        {"adopt a common tactic",
         [&] {
             CardInstanceRef common = Instance("LEGION");
             Table().LayOutTactic(-1, common.Get());
         },
         [&] { return new EventChangeTacticNew(&P(0), Military("LEGION"), false); },
         [&] { return Image().tactic == Military("LEGION") && LastTrace().find("A_TACC 1093 ") != std::string::npos; },
         "PLAY_TACTIC"},
        {"adopt a common tactic of the older form",
         [&] {
             CardInstanceRef common = Instance("LEGION");
             // This mark turns the traced number into -1093; the case before, with an unmarked
             // card, traces 1093.
             common->SetImproved(true);
             Table().LayOutTactic(-1, common.Get());
         },
         [&] { return new EventChangeTactic(&P(0), Military("LEGION")); },
         // The side comes from the common card: its mark is the sign.
         [&] { return Image().tactic == Military("LEGION") && LastTrace().find("A_TACC -1093 ") != std::string::npos; },
         "PLAY_TACTIC"},
        // No use asked: an empty record, still one step to take back.
        {"the Louvre used no time", [] {}, [&] { return new EventUseLouvreN(&P(0), 0); }, [] { return true; },
         nullptr},
    };
    for (const Case& c : cases) {
        Renew();
        c.arrange();
        // Taken after the arrangement, so that undo is expected to lead back to the arranged board
        // and not to the bare start.
        const std::string before = State();
        const int undo = P(0).GetUndoCount();
        // Only the sounds of the step itself are compared; those played before it are dropped.
        steps.sounds.clear();
        Post(c.event(), 0);
        EXPECT_TRUE(c.done()) << c.name;
        // Exactly one more step for each event, even for the case that changes nothing.
        EXPECT_EQ(P(0).GetUndoCount(), undo + 1) << c.name;
        EXPECT_TRUE(Image().MatchesTable()) << c.name;
        if (c.sound)
            EXPECT_EQ(steps.sounds, std::vector<std::string>{c.sound}) << c.name;
        else
            EXPECT_TRUE(steps.sounds.empty()) << c.name;
        Post(new EventUndo(&P(0)), 0);
        // One undo event must restore the whole compared state, which shows that the record holds
        // every change the step made to it.
        EXPECT_EQ(State(), before) << c.name;
        EXPECT_EQ(session->GetInconsistency().GetCount(), 0) << c.name << ": " << session->GetInconsistency().GetText().CStr();
    }
}

TEST_F(PlayerActionsTest, WoltrimsLeaderTracesAnOrdinaryDevelopmentAndHisOwnIsAnEventOfItsOwn)
{
    // The leader is put on the table's board, and Load() then brings him into the image.
    Table().GetBoard(0).ReplaceLeader(new CardInstance(Civil("PENDRIK_WOLTRIM")));
    Load();
    Hand(0, "IRRIGATION");
    Post(new EventPlayTechnology(&P(0), Civil("IRRIGATION"), nullptr, -1, false), 0);
    // The ordinary development has to write its Woltrim mark last, so only the final line is
    // looked at.
    const std::string last = session->GetTrace().GetLine(session->GetTrace().GetLineCount() - 1).CStr();
    EXPECT_NE(last.find("WOLTRIM_NO 7 "), std::string::npos) << last;
    Hand(0, "ALCHEMY");
    Post(new EventPlayTechnologyWoltrim(&P(0), Civil("ALCHEMY"), nullptr, -1, false), 0);
    EXPECT_TRUE(Image().Slot(Area::Lab, 1).inPlay);
    // The whole trace is searched this time, as the mark need not be in the last line.
    const std::string woltrim = session->GetTrace().Dump().CStr();
    EXPECT_NE(woltrim.find("WOLTRIM_YES 9 "), std::string::npos);
    EXPECT_EQ(session->GetInconsistency().GetCount(), 0) << session->GetInconsistency().GetText().CStr();
}

TEST_F(PlayerActionsTest, AWonderBuiltInSeveralStagesWithACardIsOneStepForUndo)
{
    // MASONRY builds two stages at once; the card builds the first alone.
    CardInstanceRef wonder(new CardInstance(Civil("PYRAMIDS")));
    Table().GetBoard(0).ReplaceWonderInProgress(wonder.Get());
    Board(0, "MASONRY", 0, 0);
    Load();
    Hand(0, "ENGINEERING_GENIUS_0");
    // The split below depends on MASONRY giving two stages for an action; stop here if the card
    // data no longer does.
    ASSERT_EQ(Image().GetStagesPerAction(), 2);
    const std::string before = State();
    const int undo = P(0).GetUndoCount();
    // Three stages with the card: it builds 1 alone and the remaining 2 fit one action, which
    // makes two records.
    Post(new EventBuildWonder(&P(0), 3, Civil("ENGINEERING_GENIUS_0"), 0, false), 0);
    EXPECT_EQ(P(0).GetUndoCount(), undo + 2);
    // Passes in either form: the wonder moved to the completed ones, or still in progress with all
    // 3 stages counted.
    EXPECT_TRUE(Image().completedWonders.size() == 1 || Image().wonderStagesBuilt == 3);
    EXPECT_FALSE(HandHas(0, "ENGINEERING_GENIUS_0"));
    EXPECT_EQ(steps.effects.front(), "build PYRAMIDS");
    // A single undo event takes back both records. The count returns to where it was, not just one
    // lower, and the card is in hand again as part of the compared state.
    Post(new EventUndo(&P(0)), 0);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(P(0).GetUndoCount(), undo);
    EXPECT_EQ(session->GetInconsistency().GetCount(), 0) << session->GetInconsistency().GetText().CStr();
}

TEST_F(PlayerActionsTest, AWonderStageOfOneIsASingleRecord)
{
    CardInstanceRef wonder(new CardInstance(Civil("PYRAMIDS")));
    Table().GetBoard(0).ReplaceWonderInProgress(wonder.Get());
    Load();
    const int undo = P(0).GetUndoCount();
    steps.sounds.clear();
    Post(new EventBuildWonder(&P(0), 1, nullptr, -1, false), 0);
    EXPECT_EQ(P(0).GetUndoCount(), undo + 1);
    // One stage of three leaves the wonder unfinished, so the sound is that of a stage and not of
    // a completion.
    EXPECT_EQ(Image().wonderStagesBuilt, 1);
    EXPECT_EQ(steps.sounds, std::vector<std::string>{"stage PYRAMIDS"});
}

// A count that is too high is not cut down to what fits: asking for 4 with 3 left builds nothing.
// Zero and negative counts are refused as well, and the largest int guards against sums that
// overflow.
TEST_F(PlayerActionsTest, AStageCountBeyondTheWondersStagesLeftIsRefusedAsAWhole)
{
    // PYRAMIDS has three stages; a damaged saved event once asked for 16,711,681.
    const struct {
        int stages;
        bool taken;
    } cases[] = {{0x7FFFFFFF, false}, {16711681, false}, {4, false}, {0, false}, {-1, false}, {1, true}};
    for (const auto& c : cases) {
        Renew();
        CardInstanceRef wonder(new CardInstance(Civil("PYRAMIDS")));
        Table().GetBoard(0).ReplaceWonderInProgress(wonder.Get());
        Load();
        // The limit in the cases, 4 refused, holds only while the wonder has exactly three stages
        // left.
        ASSERT_EQ(Image().GetWonderStagesLeft(), 3);
        const std::string before = State();
        Post(new EventBuildWonder(&P(0), c.stages, nullptr, -1, false), 0);
        // A refusal shows as exactly one inconsistency and a taken order as none.
        EXPECT_EQ(session->GetInconsistency().GetCount(), c.taken ? 0 : 1) << c.stages;
        EXPECT_EQ(Image().wonderStagesBuilt, c.taken ? 1 : 0) << c.stages;
        // Both directions at once: the board stays as it was if refused and must differ if taken.
        EXPECT_EQ(State() == before, !c.taken) << c.stages;
    }
}

// --- another user watching the step ----------------------------------------------------------------

TEST_F(PlayerActionsTest, AnotherPlayersStepIsFramedAndTheNextEventWaitsBySetting)
{
    const struct {
        int setting;
        bool framed;
        float hold;  // -1: until a tap
    } cases[] = {
        {0, false, 0.0f},
        {1, false, 1000.0f},
        {2, false, 2500.0f},
        {3, true, 2000.0f + 8000.0f / 40.0f},
        {4, true, -1.0f},
    };
    for (const auto& c : cases) {
        Renew();
        // Given after Renew(), which replaces the presenter together with its settings.
        steps.settings = {{"turn_replay_ai", c.setting}};
        // Counts only for setting 3, where the framed area lengthens the hold: 8000 / 40 = 200 on
        // top of 2000 makes 2200. Settings 1 and 2 have fixed holds and no frame.
        steps.area = 8000.0f;
        // Seat 1 plays while the table shows seat 0.
        session->SetTurnPlayer(&P(1));
        Flow::BeginPlayerTurn(*session);
        turn = session->FindPoliticsAndActions();
        // The event belongs to the actions phase; in round 2 the turn must already have reached
        // it.
        ASSERT_EQ(turn->GetSubPhase(), Phase::Actions);
        Post(new EventIncreasePopulation(&P(1), nullptr, -1, false), 1);
        EXPECT_EQ(steps.steps.size(), c.framed ? 1u : 0u) << c.setting;
        if (c.framed) {
            EXPECT_NE(steps.steps[0].find("log-a-population"), std::string::npos) << steps.steps[0];
            EXPECT_EQ(steps.targets[0].kind, ActionTarget::WorkerPool);
        }
        // Setting 4 holds events although its timer is off, so the timer alone does not tell
        // whether events are held.
        EXPECT_EQ(turn->IsHoldingEvents(), c.setting != 0) << c.setting;
        // The timer may already have run down a little by the time it is read, hence the tolerance
        // of 20. Both 0 and -1 expect it to be off.
        if (c.hold > 0.0f)
            EXPECT_NEAR(turn->GetHoldTimer(), c.hold, 20.0f) << c.setting;
        else
            EXPECT_EQ(turn->GetHoldTimer(), Duv::State::kHoldOff);
        // The held event waits until the hold runs out or a tap ends it.
        Post(new EventIncreasePopulation(&P(1), nullptr, -1, false), 1);
        // The count while the second event should be waiting. Had that event been applied already,
        // this count would include it and the wait for one more worker would fail.
        const int workers = Image(1).freeWorkers;
        if (c.setting == 4) {
            // Shows that no passing of frames ends this hold, only the tap.
            for (int i = 0; i < 300; ++i) Frame();
            EXPECT_EQ(Image(1).freeWorkers, workers);
            EXPECT_TRUE(turn->OnTableTap());
            // The tap ends the hold; the waiting event is then applied in the next frame.
            Frame();
            EXPECT_EQ(Image(1).freeWorkers, workers + 1);
        } else if (c.setting != 0) {
            EXPECT_EQ(Image(1).freeWorkers, workers);
            EXPECT_TRUE(RunUntil([&] { return Image(1).freeWorkers == workers + 1; }, 400));
        }
    }
}

TEST_F(PlayerActionsTest, TheViewedPlayersOwnStepIsNeitherFramedNorHeld)
{
    // With this setting another player's step is framed and held. Here the sender is seat 0, whom
    // the table shows, so neither may happen.
    steps.settings = {{"turn_replay_ai", 3}};
    Post(new EventIncreasePopulation(&P(0), nullptr, -1, false), 0);
    EXPECT_TRUE(steps.steps.empty());
    EXPECT_FALSE(turn->IsHoldingEvents());
}

TEST_F(PlayerActionsTest, TakingTheCardThatMakesTheFirstInHandFramesTheHand)
{
    steps.settings = {{"turn_replay_ai", 3}};
    session->SetTurnPlayer(&P(1));
    Flow::BeginPlayerTurn(*session);
    CardInstanceRef card(new CardInstance(Civil("IRRIGATION")));
    // Prepare deals no hand cards, so this one becomes seat 1's first.
    Table().GetCardRow().PlaceCard(card.Get(), 0);
    Post(new EventTakeCard(&P(1), Civil("IRRIGATION"), 0), 1);
    // Stops the test when nothing was framed, since the next check reads the first target.
    ASSERT_EQ(steps.targets.size(), 1u);
    // The frame goes to the hand that receives the card, not to the card row it came from.
    EXPECT_EQ(steps.targets[0].kind, ActionTarget::CivilHand);
}

}  // namespace
}  // namespace sessiontest
