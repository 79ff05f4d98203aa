// The session object: session settings, time limits, chat, tutorial
// triggers, the tactics kept on the table, tracked players, online turn
// messages, the consistency report and the settings of presenting other
// players' steps.
#include "game/rules/player/PlayerTable.h"
#include "game/session/session/SessionGameHost.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;

// These tests drive the fixture's session directly and read the results back from the session, its
// config, or the services and presenter doubles. What has to be known at set-up, such as rule
// options or the game type, is written to the config before SetUpGame; what can change during a
// game is set on the session afterwards. Several tests run a table of cases over one session
// without resetting it, so a row can inherit what an earlier row left behind.
class GameSessionTest : public SessionTest {};

TEST_F(GameSessionTest, TimeLimitsBySpeedKindAndAge)
{
    SetUpGame(2);
    // Speed, kind and age together pick the limit. The two rows with speed 2 and kind 1 differ
    // only in age, 2 against 3, and give 300 and 360 seconds. Age -1 is accepted too. At speed 8
    // the limit is 31536000 seconds, which is 365 days of 86400, for the four kinds listed and
    // whatever the age.
    const struct {
        int speed;
        int kind;
        int age;
        int seconds;
    } cases[] = {
        {0, 9, 0, 40},      {3, 9, 2, 300},      {7, 9, 1, 259200},  {0, 3, 3, 300},     {5, 3, 0, 172800},
        {0, 1, 0, 60},      {1, 1, 1, 90},       {2, 1, 2, 300},     {2, 1, 3, 360},     {1, 2, -1, 180},
        {4, 1, 3, 10800},   {8, 9, 0, 31536000}, {8, 3, 2, 31536000}, {8, 1, 3, 31536000}, {8, 0, 0, 31536000},
    };
    for (const auto& c : cases) {
        session->SetSpeed(c.speed);
        session->SetAge(c.age);
        EXPECT_EQ(session->GetTimeLimit(c.kind), c.seconds) << c.speed << "/" << c.kind << "/" << c.age;
    }
}

TEST_F(GameSessionTest, SessionSettingsGiveSpeedCardSetAndIgnoredFailures)
{
    SetUpGame(2);
    // The order of the rows matters, because they share one session: the third sets the ignore
    // count to 3, the fourth omits it and still expects 3, and the fifth writes an explicit 0.
    // Speed names are matched by exact case, so liveBlitz gives 1 while LIVEBLITZ falls back to 8,
    // as a missing speed does. An unknown card set falls back to 0.
    const struct {
        const char* yaml;
        int speed;
        int cardSet;
        int ignore;
    } cases[] = {
        {"{seed: 5, users: [], settings: {}}", 8, 0, 0},
        {"{seed: 5, users: [], settings: {speed: unlimited, card_set: original}}", 8, 0, 0},
        {"{seed: 5, users: [], settings: {speed: liveBlitz, card_set: mix, inconsistency_ignore_cnt: 3}}", 1, 3, 3},
        {"{seed: 5, users: [], settings: {speed: LIVEBLITZ, card_set: weird}}", 8, 0, 3},  // the count stays
        {"{seed: 5, users: [], settings: {speed: asyncLong, card_set: expansion, inconsistency_ignore_cnt: 0}}", 7, 2, 0},
    };
    for (const auto& c : cases) {
        // This reference keeps the parsed tree alive while the descriptor made from its raw
        // pointer is in use.
        Vesk::RefPtr<Vesk::Config> data = Vesk::ParseYaml(Vesk::String(c.yaml));
        session->SetSessionInfo(Duv::SessionDescriptor(data.Get()));
        EXPECT_EQ(session->GetSpeed(), c.speed) << c.yaml;
        EXPECT_EQ(session->GetCardSet(), c.cardSet) << c.yaml;
        // The card set has to reach the config as well, so that code reading either place sees the
        // same value.
        EXPECT_EQ(config->cardSet, c.cardSet) << c.yaml;
        EXPECT_EQ(session->GetInconsistency().GetIgnoreCount(), c.ignore) << c.yaml;
    }
}

TEST_F(GameSessionTest, ChatIsOffInSinglePlayerTutorialAndCampaignGames)
{
    SetUpGame(2);
    services.profileChat = 1;
    const struct {
        int kind;
        bool chat;
    } cases[] = {{kGameTypeSinglePlayer, false}, {kGameTypeTutorial, false}, {kGameTypeCampaign, false},
                 {kGameTypeHotSeat, true},       {kGameTypeMultiPlayer, true}};
    for (const auto& c : cases) {
        session->SetGameKind(c.kind);
        // The qualified call skips the override and asks the base class, so the expectation holds
        // whatever the base answers. The kind of game can only take chat away, not grant it.
        EXPECT_EQ(session->IsChatEnabled(), c.chat && session->Duv::EventSession::IsChatEnabled()) << c.kind;
    }
}

// A tutorial double that writes down the names of the actions and triggers it is given and reports
// its end once the milliseconds passed to Update add up to 1000.
class FinishingTutorial : public NullSessionTutorial {
public:
    void Update(float ms) override { elapsed += ms; }
    bool IsEnding() const override { return elapsed >= 1000.0f; }
    bool OnEvent(TutorialAction action, const TutorialSubject&) override
    {
        actions.push_back(GetTutorialActionName(action));
        // This true is what SendTutorialTrigger is expected to hand back to its caller; with no
        // tutorial set the caller gets false.
        return true;
    }
    void OnTrigger(TutorialTrigger trigger) override { triggers.push_back(GetTutorialTriggerName(trigger)); }
    float elapsed = 0.0f;
    std::vector<std::string> actions, triggers;
};

TEST_F(GameSessionTest, TutorialTriggersAndTheTutorialsEnd)
{
    SetUpGame(2);
    EXPECT_FALSE(session->SendTutorialTrigger(TutorialAction::EndTurn));
    Vesk::RefPtr<FinishingTutorial> tutorial(new FinishingTutorial());
    session->SetTutorial(tutorial.Get());
    EXPECT_TRUE(session->IsTutorialGame());
    EXPECT_TRUE(session->SendTutorialTrigger(TutorialAction::EndTurn));
    EXPECT_EQ(tutorial->actions, (std::vector<std::string>{"endturn"}));
    session->RaiseTutorialTrigger(TutorialTrigger::Dealt);
    EXPECT_EQ(tutorial->triggers, (std::vector<std::string>{"dealt"}));
    // 600 ms is below the 1000 at which IsEnding turns true, so the tutorial stays. The second
    // call brings the sum to 1200 and the session lets go of it.
    session->Update(600.0f);
    EXPECT_TRUE(session->GetTutorial());
    session->Update(600.0f);  // a second passed: the tutorial is over
    EXPECT_FALSE(session->GetTutorial());
    EXPECT_FALSE(session->SendTutorialTrigger(TutorialAction::EndTurn));
}

TEST_F(GameSessionTest, OptionsComeFromTheSetUpRecord)
{
    // An option that is not set reads as 0, so only HasOption tells a missing option from one set
    // to 0.
    EXPECT_EQ(session->GetOption("extraRound"), 0);
    EXPECT_FALSE(session->HasOption("extraRound"));
    config->ruleOptions = new Vesk::ConfigMapping();
    config->ruleOptions->Set("extraRound", new Vesk::ConfigScalar(2));
    SetUpGame(2);
    EXPECT_EQ(session->GetOption("extraRound"), 2);
    EXPECT_TRUE(session->HasOption("extraRound"));
    EXPECT_FALSE(session->HasOption("diluteWonders"));
}

TEST_F(GameSessionTest, TacticsAreKeptOnTheTableModel)
{
    SetUpGame(3);
    const MilitaryCardDefinition* tactic = cards.Military("{id: PHALANX, age: 1, type: T}");
    EXPECT_EQ(session->GetLatestWaitingTactic(&P(1)), nullptr);
    // Both cards share one definition, so the checks below prove that the lists track single card
    // instances and not just the kind of tactic.
    CardInstanceRef first(new CardInstance(tactic));
    CardInstanceRef second(new CardInstance(tactic));
    // A tactic a player lays out (through his window onto the table) waits on his list.
    GetPlayerTable().AddSharedTactic(1, first.Get());
    EXPECT_EQ(session->GetLatestWaitingTactic(&P(1)), first.Get());
    EXPECT_EQ(first->GetFacing(), FacingUp);
    session->AddWaitingTactic(&P(1), second.Get());
    // A null player is accepted and adds nothing: the latest tactic of seat 1 stays the second
    // card and his list stays at two.
    session->AddWaitingTactic(nullptr, first.Get());
    EXPECT_EQ(session->GetLatestWaitingTactic(&P(1)), second.Get());
    // The owner is found although this card is no longer his latest, so the search covers the
    // whole list.
    EXPECT_EQ(session->FindTacticOwner(first.Get()), &P(1));
    EXPECT_TRUE(session->HasWaitingTactic(&P(1), second.Get()));
    EXPECT_FALSE(session->HasWaitingTactic(&P(2), second.Get()));
    // Both ways of adding, through the table window and through the session, end in the same list
    // of the table model.
    EXPECT_EQ(session->GetTable()->GetTactics(1).size(), 2u);
    CardInstanceRef common(new CardInstance(tactic));
    common->SetImproved(true);
    session->GetCommonTactics().emplace_back(common.Get());
    // A common tactic is looked up by definition and improved flag together, so the same
    // definition with the other flag finds nothing.
    EXPECT_EQ(session->FindCommonTactic(tactic, true), common.Get());
    EXPECT_EQ(session->FindCommonTactic(tactic, false), nullptr);
    session->SetFollowedTactic(&P(2), common.Get());
    EXPECT_EQ(session->GetFollowedTactic(&P(2)), common.Get());
}

TEST_F(GameSessionTest, TrackedPlayers)
{
    config->gameType = kGameTypeSinglePlayer;
    SetUpGame(2);
    // The test does not fix whether this config counts for records. With false as second argument
    // the answer for seat 0 follows that value; with true he is tracked regardless. Seat 1 is not
    // tracked even then, nor is seat 0 in a hot-seat or tutorial game.
    const bool counts = config->CountsForRecords();
    EXPECT_EQ(session->IsTrackedPlayer(&P(0), false), counts);
    EXPECT_TRUE(session->IsTrackedPlayer(&P(0), true));
    EXPECT_FALSE(session->IsTrackedPlayer(&P(1), true));
    session->SetGameKind(kGameTypeHotSeat);
    EXPECT_FALSE(session->IsTrackedPlayer(&P(0), true));
    session->SetGameKind(kGameTypeTutorial);
    EXPECT_FALSE(session->IsTrackedPlayer(&P(0), true));
}

TEST_F(GameSessionTest, WaitedPlayersAreToldToTheServerOnlyOnline)
{
    SetUpGame(2);
    // The user ids differ from the seat numbers, so a message that carried a seat by mistake would
    // fail the comparison.
    P(0).m_userId = 100;
    P(1).m_userId = 101;
    session->SetWaitedPlayers({&P(1)});
    EXPECT_TRUE(services.turnMessages.empty());

    session->SetOnline(true);
    // The same player was already waited for offline, yet his start is sent now: what was set
    // offline does not count as told to the server.
    session->SetWaitedPlayers({&P(1)});
    ASSERT_EQ(services.turnMessages.size(), 1u);
    EXPECT_EQ(services.turnMessages[0].kind, Duv::TurnMessage::kStartTurn);
    EXPECT_EQ(services.turnMessages[0].userIds, (std::vector<int32_t>{101}));
    // Waiting for another player ends the first one's turn, then starts his.
    session->SetWaitedPlayers({&P(0)});
    ASSERT_EQ(services.turnMessages.size(), 3u);
    EXPECT_EQ(services.turnMessages[1].kind, Duv::TurnMessage::kEndTurn);
    EXPECT_EQ(services.turnMessages[1].userIds, (std::vector<int32_t>{101}));
    EXPECT_EQ(services.turnMessages[2].userIds, (std::vector<int32_t>{100}));
    // Nothing new: nothing sent.
    session->SetWaitedPlayers({&P(0)});
    EXPECT_EQ(services.turnMessages.size(), 3u);
}

TEST_F(GameSessionTest, SoftAssertionsFeedTheConsistencyReport)
{
    SetUpGame(2);
    session->SoftAssert(true, "never");
    // The report reaches the presenter through RefreshTable, so it has to run before the text is
    // checked. A condition that held leaves the report empty.
    session->RefreshTable();
    EXPECT_EQ(presenter.report, "");
    session->SoftAssert(false, "first");
    session->SoftAssert(false, "second");
    session->RefreshTable();
    EXPECT_EQ(session->GetInconsistency().GetCount(), 2);
    EXPECT_NE(presenter.report.find("<br />loading: Inconsistency errors during game load: 2"), std::string::npos);
    EXPECT_NE(presenter.report.find("<br />PlayerImage: first<br />second"), std::string::npos);
    // A failure while the stored events are replayed is only counted.
    session->SetCatchUpMode(false);
    // The next check means something only during a replay; outside one, the failure would add its
    // text to the report.
    ASSERT_TRUE(session->IsReplaying());
    session->SoftAssert(false, "replayed");
    EXPECT_EQ(session->GetInconsistency().GetCount(), 3);
    EXPECT_STREQ(session->GetInconsistency().GetText().CStr(), "first<br />second");
}

TEST_F(GameSessionTest, TheReportIsNeverShownInATutorial)
{
    config->gameType = kGameTypeTutorial;
    SetUpGame(2);
    // The failure gives the report something to say, so the empty result comes from the kind of
    // game alone.
    session->SoftAssert(false, "failure");
    EXPECT_STREQ(session->BuildConsistencyReport().CStr(), "");
}

TEST_F(GameSessionTest, PresentingOtherPlayersStepsBySettingAndKindOfGame)
{
    SetUpGame(2);
    presenter.settings = {{"turn_replay_ai", 2}, {"turn_replay_hotseat", 4}, {"turn_replay_live", 0},
                          {"turn_replay_async", 3}};
    // Kind, online flag and speed choose which stored setting applies: online play reads the live
    // one at speed 2 and the async one at speed 5. A tutorial uses 1, which none of the four
    // stored values supplies. The setting then gives the delay: 1 is 1000, 2 is 2500, 3 is 2000,
    // and both 0 and 4 are 0.
    const struct {
        int kind;
        bool online;
        int speed;
        int setting;
        int delay;
    } cases[] = {
        {kGameTypeSinglePlayer, false, 8, 2, 2500}, {kGameTypeHotSeat, false, 8, 4, 0},
        {kGameTypeMultiPlayer, true, 2, 0, 0},      {kGameTypeMultiPlayer, true, 5, 3, 2000},
        {kGameTypeTutorial, false, 8, 1, 1000},
    };
    for (const auto& c : cases) {
        session->SetGameKind(c.kind);
        session->SetOnline(c.online);
        session->SetSpeed(c.speed);
        EXPECT_EQ(session->GetOpponentStepsSetting(), c.setting) << c.kind;
        EXPECT_EQ(session->GetOpponentStepDelay(), c.delay) << c.kind;
    }
}

// A game of computer players without a view has nobody to show steps to:
// their steps are neither framed nor waited for, as in a replay.
TEST_F(GameSessionTest, NobodyWatchesTheStepsOfAComputerOnlyGameWithoutAView)
{
    SetUpGame(2);
    session->SetPresenter(nullptr);
    P(0).SetAI(0);
    EXPECT_EQ(session->GetOpponentStepsSetting(), 3);  // a person plays seat 1
    P(1).SetAI(0);
    // Now neither a person nor a presenter is left. Either one alone keeps the setting at 3, as
    // the checks before and after this one show.
    EXPECT_EQ(session->GetOpponentStepsSetting(), 0);
    EXPECT_EQ(session->GetOpponentStepDelay(), 0);
    session->SetPresenter(&presenter);  // a table shows the game
    EXPECT_EQ(session->GetOpponentStepsSetting(), 3);
}

TEST_F(GameSessionTest, HumanPlayersAreThoseNotReplacedByTheComputer)
{
    SetUpGame(3);
    // The mark takes one of three players out of the human count, leaving 2, but it neither counts
    // him as removed nor gives him a computer player.
    P(1).m_markedForAIReplacement = 1;
    EXPECT_EQ(session->CountHumanPlayers(), 2);
    EXPECT_EQ(session->CountHumanRemovedPlayers(), 0);
    EXPECT_FALSE(session->AllPlayersHaveAI());
}

TEST_F(GameSessionTest, TheGameHostServesTheContextsGeneratorsAndTheGamesEvents)
{
    SessionGameHost gameHost(context);
    // Addresses are compared because the host must hand out the context's own generators. A copy
    // would advance separately, and its draws would drift from the game's.
    EXPECT_EQ(&gameHost.GetRandom(0), &context.GetRandom());
    EXPECT_EQ(&gameHost.GetRandom(1), &context.GetOpponentRandom());
    Vesk::RefPtr<Vesk::BaseEvent> take = gameHost.GetEventFactory()->CreateEvent(kEventTakeCard);
    ASSERT_TRUE(take);
    EXPECT_TRUE(dynamic_cast<EventTakeCard*>(take.Get()));
    // Without a sender the event goes nowhere and the caller learns it from false. Once one is
    // set, its own result is passed back.
    EXPECT_FALSE(gameHost.SendGameEvent(take.Get()));
    std::vector<int32_t> sent;
    gameHost.SetSender([&](Vesk::BaseEvent* e) {
        sent.push_back(e->typeId);
        return true;
    });
    EXPECT_TRUE(gameHost.SendGameEvent(take.Get()));
    EXPECT_EQ(sent, (std::vector<int32_t>{kEventTakeCard}));
}

}  // namespace
}  // namespace sessiontest
