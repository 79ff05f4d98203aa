// A whole game of three seats from the set-up to the final results: the
// person at this table passes and ends his turns, a computer seat plays the
// plainest choices, the third seat resigns during the second round; the age
// decks run out, the final round comes, the final events are scored and the
// game-over log is written. The saved events, read back, replay the same game.
#include "game/session/events/TableEvents.h"
#include "game/session/states/EndOfGame.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/EndRulesSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;
using Phase = GameSession::PoliticsAndActions;

const char kEvents[] =
    "- {id: IMPACT_OF_POPULATION, age: 3, type: E, statId: 906}\n"
    "- {id: IMPACT_OF_WONDERS, age: 3, type: E, statId: 905}\n"
    "- {id: GOOD_HARVEST, age: 1, type: E, statId: 919}\n";

constexpr int kSeed = 777;

class ScriptedWholeGameTest : public EndRulesTest {
protected:
    void SetUp() override
    {
        LoadMilitaryCards(kEvents);
        presenter.closeDialogs = true;
        config->agesToPlay = 1;
        config->seed = kSeed;
    }
    // The seats, their boards and the decks as the set-up leaves them.
    void SetUpTable()
    {
        context.SetSeed(kSeed);
        PlainBoards(3);
        P(1).SetAI(0);
        FillCivilDeck(0, 16, 101);
        FillCivilDeck(1, 3, 201);
        Board(0).freeWorkers = 14;
        Board(1).freeWorkers = 12;
        Board(0).completedWonders.push_back(Card("PYRAMIDS", "W", 0));
        DeckModel& events = session->GetTable()->GetEventBoard().GetCurrentDeck();
        for (const char* id : {"GOOD_HARVEST", "IMPACT_OF_POPULATION", "IMPACT_OF_WONDERS"})
            events.AddCardOnTop(Instance(id).Get());
        session->StartTrace();
    }
    GameSession::EndOfGame* End()
    {
        Duv::State* state = session->GetCurrentState();
        return state && state->IsKindOf(kEndOfGameTypeName) ? static_cast<GameSession::EndOfGame*>(state) : nullptr;
    }
    // The person's decisions until the game is over: pass the politics, end
    // the turn; the third seat resigns in the second round.
    void PlayToTheEnd()
    {
        bool resigned = false;
        for (int guard = 0; guard < 200 && !End(); ++guard) {
            ASSERT_TRUE(RunUntil([&] {
                Phase* actions = session->FindPoliticsAndActions();
                const bool waiting = actions && session->GetCurrentState() == actions &&
                                     actions->GetDecidingPlayer() && !actions->GetDecidingPlayer()->HasAI();
                return End() || waiting;
            }));
            if (End()) break;
            Phase* actions = session->FindPoliticsAndActions();
            Player* deciding = actions->GetDecidingPlayer();
            const int seat = deciding->GetId();
            if (!resigned && session->GetRound() == 2 && deciding == &P(0)) {
                resigned = true;
                Post(new EventResign(&P(2)), 2);
                continue;
            }
            if (actions->IsInPolitics())
                Post(new EventPassPolitic(deciding), seat);
            else
                Post(new EventEndTurn(deciding), seat);
        }
        ASSERT_TRUE(End());
    }
    // The final events wait for the person's continue button.
    void ScoreTheFinalEvents()
    {
        for (int guard = 0; guard < 10; ++guard) {
            RunUntil([&] { return End()->AcceptsEvents(); });
            if (End()->GetStep() != GameSession::EndOfGame::kAwaitEvent) break;
            End()->OnButton(GameSession::EndOfGame::ContinueButton);
        }
        RunUntil([&] { return End()->GetStep() == GameSession::EndOfGame::kLocalResults; });
    }
    std::vector<std::string> GameOverLog()
    {
        std::vector<std::string> lines = LogFrom(0);
        auto at = std::find(lines.begin(), lines.end(), "<div color='ffffff'>log-game-over</div>");
        return at == lines.end() ? std::vector<std::string>() : std::vector<std::string>(at, lines.end());
    }
};

TEST_F(ScriptedWholeGameTest, AGamePlayedToItsResultsReplaysToTheSameResults)
{
    SetUpTable();
    Flow::StartGame(*session);
    PlayToTheEnd();
    // Age A runs out during the second round and age I with the refill that
    // opens the third, which makes the third round the final one.
    EXPECT_EQ(session->GetRound(), 3);
    EXPECT_TRUE(session->IsFinalRound());
    EXPECT_EQ(session->GetPlayerCount(), 2);
    ScoreTheFinalEvents();
    GameSession::EndOfGame& end = *End();
    EXPECT_EQ(end.GetEventsTotal(), 2);
    EXPECT_EQ(end.GetEventsEvaluated(), 2);
    // Population 14 against 12: 8 and 4; wonders: the age A wonder gives 5.
    EXPECT_EQ(Board(0).culture, 13);
    EXPECT_EQ(Board(1).culture, 4);
    ASSERT_EQ(end.GetFinalOrder(), (std::vector<Player*>{&P(0), &P(1)}));
    const std::vector<std::string> results = GameOverLog();
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[2], "log-player-result|" + std::string(P(0).GetName().CStr()) + "|1|13");
    EXPECT_EQ(results[3], "log-player-result|" + std::string(P(1).GetName().CStr()) + "|2|4");
    EXPECT_EQ(results[4], "log-player-result-resigned|" + std::string(P(2).GetName().CStr()) + "|age1");
    EXPECT_EQ(TraceOf("EOG_ORDER").size(), 3u);

    // The saved list, read back as a loaded game reads it.
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> saved;
    for (const auto& event : session->GetSaver().GetEvents()) saved.push_back(Copy(event.Get()));
    ASSERT_GT(saved.size(), 10u);
    const std::string trace = session->GetTrace().Dump().CStr();
    const std::vector<std::string> log = LogFrom(0);

    session->Deactivate();
    players.clear();
    session = new GameSession(&context);
    services.session = session.Get();
    SetUpTable();
    for (const auto& event : saved) session->GetSaver().AddEvent(event);
    session->GetSaver().StartReplay();
    Flow::StartGame(*session);
    ASSERT_TRUE(RunUntil([&] { return End() && !session->IsReplaying(); }, 5000));
    ScoreTheFinalEvents();
    EXPECT_EQ(session->GetPlayerCount(), 2);
    EXPECT_EQ(Board(0).culture, 13);
    EXPECT_EQ(Board(1).culture, 4);
    EXPECT_EQ(session->GetTrace().Dump().CStr(), trace);
    EXPECT_EQ(LogFrom(0), log);
}

}  // namespace
}  // namespace sessiontest
