// The computer players' position evaluation, which the search runs for every
// node it scores, and the potential-gains projection inside it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/game/BenchCards.h"
#include "game/ai/eval/EvaluationSession.h"
#include "game/ai/eval/PositionEvaluation.h"
#include "game/ai/eval/PotentialGains.h"
#include "game/rules/image/PlayerImage.h"
#include "game/tablemodel/CardRowModel.h"

namespace {

using namespace Zov;
using namespace Zov::AI;

// Answers the evaluation's questions about the running game with constants and with lists that
// MidGame fills in, so each run sees the same game.
class BenchSession : public EvaluationSession {
public:
    // Indexed by age. MidGame fills ages 1 to 3 and leaves age 0 empty.
    std::vector<const CardDefinition*> decks[4];
    std::vector<const MilitaryCardDefinition*> unseen;
    int GetAge() const override { return 2; }
    int GetRound() const override { return 8; }
    int GetPlayerCount() const override { return 3; }
    void GetCivilDeck(int age, std::vector<const CardDefinition*>& out) const override
    {
        // The assignment replaces whatever the caller's list held, and an age outside 0 to 3
        // leaves it empty.
        out = age >= 0 && age < 4 ? decks[age] : std::vector<const CardDefinition*>();
    }
    void GetMilitaryDeck(int age, std::vector<const MilitaryCardDefinition*>& out) const override { out = unseen; }
    const std::vector<const MilitaryCardDefinition*>& GetUnseenMilitaryCards(int seat, int age) const override
    {
        // One list serves every seat and age. The caller gets a reference to it, so the list must
        // not change while that reference is in use.
        return unseen;
    }
};

// The two lists run in parallel: the image at an index belongs to the player at the same index, so
// both must grow together.
class BenchEnvironment : public benchgame::CardEnvironment {
public:
    std::vector<Player*> players;
    std::vector<PlayerImage*> images;
    int GetPlayerCount() const override { return (int)players.size(); }
    Player* GetPlayerAt(int seat) const override { return seat < (int)players.size() ? players[seat] : nullptr; }
    PlayerImage* GetImageOf(const Player* p) const override
    {
        // Finds the seat by comparing addresses and never looks inside a player, which matters
        // because MidGame's players are addresses only.
        for (size_t i = 0; i < players.size(); ++i) {
            if (players[i] == p) return images[i];
        }
        return nullptr;
    }
    int GetSessionAge() const override { return 2; }
};

// Three seats in age II: developed boards, hands, decks, events and a row
struct MidGame {
    // Declared first and so destroyed last: the images, decks, row and event maps below all point
    // at cards it owns.
    BenchEnvironment env;
    BenchSession session;
    PlayerImageEnvironment* previousEnvironment;
    EvaluationSession* previousSession;
    Vesk::RefPtr<PlayerImage> images[3];
    // Each byte only lends its address as a distinct Player pointer. No Player object lies behind
    // it, so code run on this board may compare these pointers but must not follow them.
    char identities[3] = {};
    CardRowImage row;
    EventProbabilityMap current;
    EventProbabilityMap future;
    OpponentCache caches[3];
    // Holds the addresses of the row, event maps and caches above, so a MidGame must stay where it
    // was built and not be copied.
    EvaluationNode node;

    MidGame()
    {
        // Both setters return what was installed before; the destructor puts it back.
        previousEnvironment = SetImageEnvironment(&env);
        previousSession = SetEvaluationSession(&session);
        static const char* kTypes[] = {"farm", "mine", "lab", "temple", "library", "theater",
                                       "arena", "inf", "cav", "art", "air"};
        static const char* kEffects[] = {"F: 2", "R: 2", "S: 2", "H: 1, C: 1", "S: 1, C: 2", "H: 1, C: 3",
                                         "H: 2, x: 1", "x: 2", "x: 3", "x: 3", "x: 5"};
        const CardDefinition* grid[kAreaCount][kAgeCount] = {};
        for (int area = 0; area < kAreaCount; ++area) {
            for (int age = 0; age < kAgeCount; ++age) {
                // Costs rise with age while the effect stays that of the area. Area 0 at age 2
                // becomes T0_2, a farm with building cost 2 + 3 * 2 = 8, technology cost 3 * 2 = 6
                // and effect F: 2.
                grid[area][age] = env.Civil("{id: T" + std::to_string(area) + "_" + std::to_string(age) +
                                            ", age: " + std::to_string(age) + ", type: " + kTypes[area] +
                                            ", building_cost: " + std::to_string(2 + 3 * age) +
                                            ", technology_cost: [" + std::to_string(3 * age) + "], effect: {" +
                                            kEffects[area] + "}}");
            }
        }
        // The order within a deck matters, as the hands and the row below pick by index: ten
        // action cards at 0 to 9, then the technologies of the even areas from 10 on, and the
        // wonder last.
        for (int age = 1; age < 4; ++age) {
            for (int i = 0; i < 10; ++i) {
                session.decks[age].push_back(
                    env.Civil("{id: DECK_" + std::to_string(age) + "_" + std::to_string(i) + ", age: " +
                              std::to_string(age) + ", type: A, effect: {generic_effects: [2]}}"));
            }
            for (int area = 0; area < kAreaCount; area += 2) session.decks[age].push_back(grid[area][age]);
            session.decks[age].push_back(env.Civil("{id: W_" + std::to_string(age) + ", age: " + std::to_string(age) +
                                                   ", type: W, wonder_cost: [3, 4, 5], effect: {C: 2}}"));
        }
        const char* kEvents[] = {"DEVELOPMENT_OF_CRAFTS", "RAIDERS", "CRUSADES", "NEW_DEPOSITS", "REFUGEES", "TERRORISM"};
        // The first three events go to the current map and the other three to the future one, each
        // with probability 0.2, their ages alternating 1, 2, 1, 2, 1, 2. All six also take places
        // 0 to 5 of the unseen list.
        for (int i = 0; i < 6; ++i) {
            const MilitaryCardDefinition* e =
                env.Military(std::string("{id: ") + kEvents[i] + ", age: " + std::to_string(1 + i % 2) + ", type: E}");
            (i < 3 ? current : future)[e] = 0.2f;
            session.unseen.push_back(e);
        }
        session.unseen.push_back(env.Military("{id: SPY, age: 2, type: A, effect: {PC: 1}}"));
        session.unseen.push_back(env.Military("{id: WAR_OVER_CULTURE, age: 2, type: W}"));
        session.unseen.push_back(env.Military("{id: B2, age: 2, type: B}"));
        session.unseen.push_back(env.Military(
            "{id: TACTIC, age: 2, type: T, tacticReq: [1, 1, 0], effect: {generic_effects: [4, 2]}}"));
        for (int seat = 0; seat < 3; ++seat) {
            images[seat] = new PlayerImage();
            PlayerImage& im = *images[seat];
            im.player = reinterpret_cast<Player*>(&identities[seat]);
            env.players.push_back(im.player);
            env.images.push_back(&im);
            im.Reset();
            for (int area = 0; area < kAreaCount; ++area) {
                // Seats 0 and 2 get technologies of ages 0 and 1, seat 1 also those of age 2.
                for (int age = 0; age <= 1 + seat % 2; ++age) {
                    im.PutCardInPlay(grid[area][age]);
                    // Counts alternate between 1 and 2 by area and seat: seat 0 has 1 in area 0
                    // and 2 in area 1, seat 1 the other way round. The card has to be in play
                    // first, since its slot is used without a null check.
                    im.GetTechSlot(grid[area][age])->count = (uint8_t)(1 + (area + seat) % 2);
                }
            }
            im.AddCardToHand(grid[2][2], false, -1);
            im.AddCardToHand(session.decks[2][0], false, -1);
            // Places 6 and 8 follow the six events: SPY and B2.
            im.AddMilitaryCardToHand(session.unseen[6], -1);
            im.AddMilitaryCardToHand(session.unseen[8], -1);
            // Comes after the counts and hands, which were changed since the reset.
            im.Recalculate();
            node.images[seat] = &im;
        }
        row.SetCard(3, session.decks[2][1]);
        // Place 11 is the second technology of the deck, area 2, so the row offers the same card
        // as grid[2][2], which each seat already holds.
        row.SetCard(6, session.decks[2][11]);
        row.SetCard(10, session.decks[2].back());
        node.cardRow = &row;
        node.currentEvents = &current;
        node.futureEvents = &future;
        node.currentEventCount = 3;
        node.futureEventCount = 5;
        node.opponentCache = caches;
        node.level = 2;
    }
    ~MidGame()
    {
        // Runs before the members are destroyed, so the globals no longer point at this object
        // when its session and environment go away.
        SetEvaluationSession(previousSession);
        SetImageEnvironment(previousEnvironment);
    }
};

void BM_EvaluatePosition(benchmark::State& state)
{
    MidGame game;
    const bool refresh = state.range(0) != 0;
    // An untimed first pass with refresh on, so the run with refresh off starts from what this
    // pass left behind and not from untouched caches.
    EvaluatePosition(game.node, false, false, true, false);
    for (auto _ : state) benchmark::DoNotOptimize(EvaluatePosition(game.node, false, false, refresh, false));
}
// Argument 1 refreshes in each iteration, argument 0 only in the pass before the loop.
BENCHMARK(BM_EvaluatePosition)->Arg(1)->Arg(0);

void BM_EstimatePotentialGains(benchmark::State& state)
{
    MidGame game;
    PlayerSummary summary;
    // Built once outside the loop, so the timing covers the projection alone.
    summary.Build(*game.images[0]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(EstimatePotentialGains(game.node, summary, *game.images[0], &game.row, 3.0f, 2, false,
                                                        false, false));
    }
}
BENCHMARK(BM_EstimatePotentialGains);

}  // namespace
