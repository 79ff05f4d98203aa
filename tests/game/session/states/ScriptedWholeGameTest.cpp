// A whole game of three seats from the set-up record to the final results:
// the people at this table play the first event card they hold in their
// political phase (or pass), answer every question with its first answer,
// discard what is above the hand limit and end their turns; a computer seat
// plays as it likes; the third seat resigns during the second round. The
// ages run out, the final round comes, the age III events played are scored
// and the game-over log is written. The saved events, read back, replay the
// same game to the same results.
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/events/TableEvents.h"
#include "game/session/states/EndOfGame.h"
#include "game/session/states/PoliticsAndActions.h"
#include "tests/game/session/GameStartSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;
using Phase = GameSession::PoliticsAndActions;

// Impact events of age III join the test cards so that the final scoring has
// something to score.
const char kMilitaryCards[] =
    "- {id: DEVELOPMENT_OF_SETTLEMENT, statId: 1001, age: 0, type: E, count: 1}\n"
    "- {id: DEVELOPMENT_OF_SCIENCE, statId: 1002, age: 0, type: E, count: 1}\n"
    "- {id: DEVELOPMENT_OF_CRAFTS, statId: 1003, age: 0, type: E, count: 1}\n"
    "- {id: DEVELOPMENT_OF_AGRICULTURE, statId: 1004, age: 0, type: E, count: 1}\n"
    "- {id: DEVELOPMENT_OF_WARFARE, statId: 1005, age: 0, type: E, count: 1}\n"
    "- {id: DEVELOPMENT_OF_RELIGION, statId: 1006, age: 0, type: E, count: 1}\n"
    "- {id: DEVELOPMENT_OF_POLITICS, statId: 1007, age: 0, type: E, count: 1}\n"
    "- {id: RAIDERS, statId: 1013, age: 1, type: E, count: 2}\n"
    "- {id: IMMIGRATION, statId: 1017, age: 1, type: E, count: 2}\n"
    "- {id: ICONOCLASM, statId: 1040, age: 2, type: E, count: 3}\n"
    "- {id: IMPACT_OF_POPULATION, statId: 1061, age: 3, type: E, count: 3}\n"
    "- {id: IMPACT_OF_WONDERS, statId: 1062, age: 3, type: E, count: 3}\n";

constexpr int kSeed = 777;

class ScriptedWholeGameTest : public GameStartTest {
protected:
    void SetUp() override
    {
        LoadCards(kStartCivilCards, kMilitaryCards);
        presenter.closeDialogs = true;
        config->seed = kSeed;
        AddSeat("Ann", 1, true);
        AddSeat("Bob", 2, false, true);
        AddSeat("Cid", 3);
    }
    GameSession::EndOfGame* End()
    {
        Duv::State* state = session->GetCurrentState();
        return state && state->IsKindOf(kEndOfGameTypeName) ? static_cast<GameSession::EndOfGame*>(state) : nullptr;
    }
    // The people's decisions until the game is over.
    void PlayToTheEnd()
    {
        bool resigned = false;
        for (int guard = 0; guard < 2000 && !End(); ++guard) {
            ASSERT_TRUE(RunUntil([&] {
                Phase* actions = session->FindPoliticsAndActions();
                const bool waiting = actions && session->GetCurrentState() == actions &&
                                     actions->GetDecidingPlayer() && !actions->GetDecidingPlayer()->HasAI();
                return End() || waiting;
            })) << "stuck in " << CurrentKind() << " round " << session->GetRound();
            if (End()) break;
            Phase& turn = *session->FindPoliticsAndActions();
            Player* deciding = turn.GetDecidingPlayer();
            const int seat = deciding->GetId();
            const PlayerImage& board = *deciding->GetImage();
            if (!resigned && session->GetRound() == 2 && deciding == &P(0)) {
                resigned = true;
                Post(new EventResign(players[2].Get()), 2);
            } else if (turn.IsAwaitingPrompt()) {
                Post(new EventSendAnswer(deciding, 0), seat);
            } else if (turn.IsInDiscard()) {
                auto* discard = new EventDiscardMilitaryCards(deciding);
                for (int i = 0; i < turn.GetDiscardCount(); ++i) discard->militaryPositions.push_back(i);
                Post(discard, seat);
            } else if (turn.IsInPolitics()) {
                Post(PoliticalAction(*deciding, board), seat);
            } else {
                Post(new EventEndTurn(deciding), seat);
            }
        }
        ASSERT_TRUE(End());
    }
    static BaseGameEvent* PoliticalAction(Player& player, const PlayerImage& board)
    {
        for (size_t i = 0; i < board.militaryHand.size(); ++i)
            if (board.militaryHand[i].card && board.militaryHand[i].card->IsEvent())
                return new EventPlayEvent(&player, board.militaryHand[i].card, int32_t(i));
        return new EventPassPolitic(&player);
    }
    // The final events wait for the person's continue button.
    void ScoreTheFinalEvents()
    {
        for (int guard = 0; guard < 20; ++guard) {
            RunUntil([&] { return End()->AcceptsEvents(); });
            if (End()->GetStep() != GameSession::EndOfGame::kAwaitEvent) break;
            End()->OnButton(GameSession::EndOfGame::ContinueButton);
        }
        ASSERT_TRUE(RunUntil([&] { return End()->GetStep() == GameSession::EndOfGame::kLocalResults; }));
    }
    std::vector<std::string> Log() const
    {
        std::vector<std::string> lines;
        for (const GameLog::Line& line : session->GetGameLog().GetLines()) lines.push_back(line.text.CStr());
        return lines;
    }
    std::vector<std::string> GameOverLog() const
    {
        std::vector<std::string> lines = Log();
        auto at = std::find(lines.begin(), lines.end(), "<div color='ffffff'>log-game-over</div>");
        return at == lines.end() ? std::vector<std::string>() : std::vector<std::string>(at, lines.end());
    }
    int Culture(int seat) { return P(seat).GetImage()->culture; }
    std::string Name(int seat) { return P(seat).GetName().CStr(); }
};

TEST_F(ScriptedWholeGameTest, AGamePlayedToItsResultsReplaysToTheSameResults)
{
    Start();
    PlayToTheEnd();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(session->IsFinalRound());
    EXPECT_GT(session->GetRound(), 3);
    EXPECT_EQ(session->GetPlayerCount(), 2);
    ScoreTheFinalEvents();
    GameSession::EndOfGame& end = *End();
    EXPECT_GT(end.GetEventsTotal(), 0);
    EXPECT_EQ(end.GetEventsEvaluated(), end.GetEventsTotal());
    EXPECT_EQ(session->GetInconsistency().GetCount(), 0) << session->GetInconsistency().GetText().CStr();

    // The final order is by culture; each line names the place and the score.
    const std::vector<Player*> order = end.GetFinalOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_GE(order[0]->GetImage()->culture, order[1]->GetImage()->culture);
    const std::vector<std::string> results = GameOverLog();
    ASSERT_EQ(results.size(), 5u);
    if (Culture(0) != Culture(1)) {
        const int first = order[0] == &P(0) ? 0 : 1;
        EXPECT_EQ(results[2], "log-player-result|" + Name(first) + "|1|" + std::to_string(Culture(first)));
        EXPECT_EQ(results[3], "log-player-result|" + Name(1 - first) + "|2|" + std::to_string(Culture(1 - first)));
    }
    EXPECT_EQ(results[4], "log-player-result-resigned|" + std::string(players[2]->GetName().CStr()) + "|age1");
    const std::string played = session->GetTrace().Dump().CStr();
    EXPECT_NE(played.find("EOG_ORDER"), std::string::npos);
    const int cultures[2] = {Culture(0), Culture(1)};

    // The saved list, read back as a loaded game reads it.
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> saved;
    for (const auto& event : session->GetSaver().GetEvents()) saved.push_back(Copy(event.Get()));
    ASSERT_GT(saved.size(), 10u);
    const std::vector<std::string> log = Log();

    RenewSession();
    Start();
    for (const auto& event : saved) session->GetSaver().AddEvent(event);
    session->GetSaver().StartReplay();
    ASSERT_TRUE(RunUntil([&] { return End() && !session->IsReplaying(); }, 20000));
    ScoreTheFinalEvents();
    EXPECT_EQ(session->GetPlayerCount(), 2);
    EXPECT_EQ(Culture(0), cultures[0]);
    EXPECT_EQ(Culture(1), cultures[1]);
    EXPECT_EQ(session->GetInconsistency().GetCount(), 0) << session->GetInconsistency().GetText().CStr();
    EXPECT_EQ(session->GetTrace().Dump().CStr(), played);
    EXPECT_EQ(Log(), log);
}

}  // namespace
}  // namespace sessiontest
