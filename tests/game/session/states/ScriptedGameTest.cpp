// A two-player game with the shipped cards, played by a script through the
// game's own events for several full rounds: every move is legal (no soft
// assertion fails), and the game replays from its saved events to exactly
// the same trace, log and boards.
#include "game/session/states/PoliticsAndActions.h"
#include "tests/game/session/GameStartSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;

class ScriptedGameTest : public GameStartTest {
protected:
    void SetUp() override
    {
        LoadShippedCards();
        presenter.closeDialogs = true;
        presenter.settings.push_back({"turn_replay_ai", 0});
        config->seed = 2024;
        AddSeats(2);
    }
    const CardDefinition* Hand(int seat, int index) { return P(seat).GetImage()->civilHand[size_t(index)]->card; }
    // One move of the script when one is possible: develop, elect, build,
    // grow, build a wonder stage, or take a card; false when none is left.
    bool Move(int seat)
    {
        PlayerImage& board = *P(seat).GetImage();
        for (size_t i = 0; i < board.civilHand.size(); ++i) {
            const CardDefinition* card = board.civilHand[i]->card;
            if (card->IsTechnology() && board.CanDevelopTechnology(card, false, false, false)) {
                Post(new EventPlayTechnology(&P(seat), card, nullptr, -1, false), seat);
                return true;
            }
            if (card->IsLeader() && board.CanPlayLeader(card)) {
                Post(new EventPlayLeader(&P(seat), card, nullptr, false), seat);
                return true;
            }
        }
        for (int area : {Area::Farm, Area::Mine, Area::Lab, Area::Infantry}) {
            for (int age = kAgeCount - 1; age >= 0; --age) {
                const TechSlot& slot = board.Slot(area, age);
                if (!slot.inPlay || !slot.card || !board.CanBuild(slot.card, false)) continue;
                Post(new EventBuildStuff(&P(seat), slot.card, nullptr, -1, false), seat);
                return true;
            }
        }
        if (board.yellowBank > 10 && board.CanIncreasePopulation(false)) {
            Post(new EventIncreasePopulation(&P(seat), nullptr, -1, false), seat);
            return true;
        }
        if (board.HasUnfinishedWonder() && board.CanBuildWonderStages(1, false)) {
            Post(new EventBuildWonder(&P(seat), 1, nullptr, -1, false), seat);
            return true;
        }
        return TakeLeftmostCards(seat) > 0;
    }
    // The seat's whole turn; false when the game did not go on to the next.
    bool PlayTurn(int seat)
    {
        if (Turn().IsInPolitics()) Post(new EventPassPolitic(&P(seat)), seat);
        for (int moves = 0; moves < 20 && Move(seat); ++moves) {
        }
        return EndTurnOf(seat);
    }
    // The trace, the game log and every board, as text.
    std::string Digest()
    {
        std::ostringstream s;
        s << session->GetTrace().Dump().CStr();
        for (const GameLog::Line& line : session->GetGameLog().GetLines()) s << line.indent << " " << line.text.CStr() << "\n";
        for (int seat = 0; seat < 2; ++seat) {
            const PlayerImage& b = *P(seat).GetImage();
            for (const TechSlot& slot : b.techSlots) s << slot.inPlay << int(slot.count) << int(slot.tokens) << ",";
            s << HandDigest(b) << "/" << b.blueBank << "/" << b.yellowBank << "/" << b.freeWorkers << "/"
              << b.science << "/" << b.culture << "/" << (b.leader ? b.leader->GetStatId() : 0) << "/"
              << (b.unfinishedWonder ? b.unfinishedWonder->GetStatId() : 0) << b.wonderStagesBuilt << "/"
              << b.completedWonders.size() << "\n";
        }
        s << RowDigest(Table().GetCardRow()) << "\n";
        return s.str();
    }
};

TEST_F(ScriptedGameTest, SeveralRoundsPlayCleanlyAndReplayFromTheSavedEvents)
{
    Start();
    ASSERT_TRUE(RunToFirstTurn());
    constexpr int kLastRound = 5;
    while (session->GetRound() <= kLastRound) {
        const int seat = session->GetTurnPlayer()->GetId();
        ASSERT_TRUE(PlayTurn(seat)) << "round " << session->GetRound() << " seat " << seat << " in " << CurrentKind();
        ASSERT_EQ(session->GetInconsistency().GetCount(), 0) << session->GetInconsistency().GetText().CStr();
    }
    EXPECT_EQ(session->GetRound(), kLastRound + 1);
    EXPECT_GE(session->GetAge(), 1);
    const std::string played = Digest();
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> saved;
    for (const auto& event : session->GetSaver().GetEvents()) saved.push_back(Copy(event.Get()));
    int kinds[5] = {};
    for (const auto& event : saved) {
        switch (event->typeId) {
        case kEventTakeCard: ++kinds[0]; break;
        case kEventIncreasePopulation: ++kinds[1]; break;
        case kEventBuildStuff: ++kinds[2]; break;
        case kEventPlayTechnology: ++kinds[3]; break;
        case kEventEndTurn: ++kinds[4]; break;
        default: break;
        }
    }
    // Builds, growth and the later rounds' takes wait for what the upkeep
    // gives (stores, restored actions); the first round takes cards.
    EXPECT_GT(kinds[0], 0);
    EXPECT_EQ(kinds[4], 2 * kLastRound);

    RenewSession();
    Start();
    for (const auto& event : saved) session->GetSaver().AddEvent(event);
    session->GetSaver().StartReplay();
    ASSERT_TRUE(RunUntil([&] {
        return !session->IsReplaying() && session->GetRound() == kLastRound + 1 &&
               CurrentKind() == kPoliticsAndActionsTypeName;
    }, 20000));
    EXPECT_EQ(session->GetInconsistency().GetCount(), 0) << session->GetInconsistency().GetText().CStr();
    EXPECT_EQ(Digest(), played);
}

}  // namespace
}  // namespace sessiontest
