// Recalculating every rate of a late-game board, which the change application
// and the opponents' search do after each change.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/game/BenchCards.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"

namespace {

using namespace Zov;

class LateGameEnvironment : public benchgame::CardEnvironment {
public:
    // Fixed at age III, whatever is on the board, so the image sees the same late game in every
    // run.
    int GetSessionAge() const override { return 3; }
};

// Every area developed in ages I to III with workers and tokens, a
// government, five wonders, a tactic, colonies and a pact.
struct LateGameBoard {
    // Declared before image and so destroyed after it: the image holds pointers to cards obtained
    // through this environment.
    LateGameEnvironment env;
    PlayerImageEnvironment* previous = nullptr;
    Vesk::RefPtr<PlayerImage> image{new PlayerImage()};

    explicit LateGameBoard(const char* leader)
    {
        // The call hands back the environment it replaces. With several boards alive at once, they
        // must be destroyed in reverse order, or the wrong environment is put back.
        previous = SetImageEnvironment(&env);
        // kTypes and kEffects are both indexed by area: a new area needs an entry at the same
        // place in each.
        static const char* kTypes[] = {"farm", "mine", "lab", "temple", "library", "theater",
                                       "arena", "inf", "cav", "art", "air"};
        static const char* kEffects[] = {"F: 2", "R: 2", "S: 2", "H: 1, C: 1", "S: 1, C: 2", "H: 1, C: 3",
                                         "H: 2, x: 1", "x: 2", "x: 3", "x: 3", "x: 5"};
        PlayerImage& im = *image;
        // The image's own address serves as a non-null player identity. No Player lives there, so
        // it must not be dereferenced.
        im.player = reinterpret_cast<Player*>(&im);
        for (int area = 0; area < kAreaCount; ++area) {
            for (int age = 1; age < kAgeCount; ++age) {
                // Area 2 at age 3 gives "{id: T2_3, age: 3, type: lab, effect: {S: 2}}"; the
                // effect depends on the area alone.
                const CardDefinition* c = env.Civil("{id: T" + std::to_string(area) + "_" + std::to_string(age) +
                                                    ", age: " + std::to_string(age) + ", type: " + kTypes[area] +
                                                    ", effect: {" + kEffects[area] + "}}");
                im.PutCardInPlay(c);
                TechSlot& s = im.Slot(area, age);
                // Between 1 and 3: area 2 at age 3 gives 1 + 5 % 3 = 3. Set after the card is in
                // play, so this count stands whatever PutCardInPlay left.
                s.count = (uint8_t)(1 + (area + age) % 3);
                // Ages 1, 2 and 3 get 1, 2 and 0 tokens.
                if (area <= Area::Lab) s.tokens = (uint8_t)(age % 3);
            }
        }
        im.government = env.Civil("{id: DEMOCRACY, age: 3, type: G, effect: {H: 2, C: 2, I: 7, M: 3, x: 1}}");
        im.leader =
            env.Civil(std::string("{id: ") + leader + ", age: 3, type: P, effect: {C: 1, generic_effects: [1, 1]}}");
        im.completedWonders = {
            env.Civil("{id: ST_PETERS_BASILICA, age: 1, type: W, wonder_cost: [1], effect: {C: 1}}"),
            env.Civil("{id: ROMAN_ROADS, age: 1, type: W, wonder_cost: [1]}"),
            env.Civil("{id: MACHU_PICCHU, age: 1, type: W, wonder_cost: [1], effect: {H: 1}}"),
            env.Civil("{id: TRANSCONTINENTAL_RAILROAD, age: 2, type: W, wonder_cost: [1], effect: {C: 1}}"),
            env.Civil("{id: FIRST_SPACE_FLIGHT, age: 3, type: W, wonder_cost: [1], effect: {C: 3, S: 2, E: 1}}"),
        };
        // Taken by position, here MACHU_PICCHU: a wonder inserted before it in the list changes
        // which one is adorned.
        im.adornedWonder = im.completedWonders[2];
        im.tactic = env.Military(
            "{id: MODERN_ARMY, age: 3, type: T, tacticReq: [2, 1, 1], effect: {generic_effects: [7, 4]}}");
        im.colonies = {env.Military("{id: COLONY_A, age: 2, type: N, effect: {H: 1, x: 1}}"),
                       env.Military("{id: COLONY_B, age: 3, type: N, effect: {x: 2}}")};
        im.pacts.emplace_back(new Pact(env.Military("{id: MILITARY_ALLIANCE, age: 2, type: P}"), im.player, nullptr,
                                       im.player));
        im.blueBank = 9;
        im.yellowBank = 6;
    }
    // Runs before the members are destroyed, so env is still alive while it is being replaced.
    ~LateGameBoard() { SetImageEnvironment(previous); }
};

void RunRecalculate(benchmark::State& state, const char* leader)
{
    // Built once outside the timed loop; each iteration recalculates the same image.
    LateGameBoard board(leader);
    for (auto _ : state) benchmark::DoNotOptimize(board.image->Recalculate());
    // Read after the loop, these are the last recalculation's results, not averages.
    state.counters["culture"] = board.image->cultureRate;
    state.counters["strength"] = board.image->strength;
}

// The baseline for the run below: the two boards differ only in the leader's id.
void BM_RecalculateLateGame(benchmark::State& state) { RunRecalculate(state, "ORMESTIL"); }
BENCHMARK(BM_RecalculateLateGame);

// OBRIMA_SPORNAL tries one extra unit of each kind when the armies form.
void BM_RecalculateLateGameSpornal(benchmark::State& state) { RunRecalculate(state, "OBRIMA_SPORNAL"); }
BENCHMARK(BM_RecalculateLateGameSpornal);

}  // namespace
