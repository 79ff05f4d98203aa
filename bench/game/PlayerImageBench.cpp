// Copying a player image and the board questions the opponents' search asks
// most, on a mid-game board.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/game/BenchCards.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImagePool.h"

namespace {

using namespace Zov;

using BenchEnvironment = benchgame::CardEnvironment;

// A single board with something in nearly every part of the image, so that copying has lists and
// owned objects to go through and the rule questions have real candidates to weigh.
struct Board {
    BenchEnvironment env;
    PlayerImageEnvironment* previous = nullptr;
    Vesk::RefPtr<PlayerImage> image;

    Board()
    {
        previous = SetImageEnvironment(&env);
        static const char* kTypes[] = {"farm", "mine", "lab", "temple", "library", "theater",
                                       "arena", "inf", "cav", "art", "air"};
        for (int area = 0; area < 11; ++area) {
            for (int age = 0; age < 4; ++age) {
                // Four ages for each of 11 areas. At age 2 a card has building cost 2 + 3 * 2 = 8,
                // technology cost 6, and 3 for each of its effects.
                env.Civil("{id: T" + std::to_string(area) + "_" + std::to_string(age) + ", age: " +
                          std::to_string(age) + ", type: " + kTypes[area] + ", building_cost: " +
                          std::to_string(2 + 3 * age) + ", technology_cost: [" + std::to_string(3 * age) +
                          "], effect: {F: " + std::to_string(age + 1) + ", R: " + std::to_string(age + 1) +
                          ", x: " + std::to_string(age + 1) + "}}");
            }
        }
        image = new PlayerImage();
        PlayerImage& im = *image;
        // Ages 0 and 1 of each area are in play with one worker, 22 slots in all. Only farms and
        // mines carry tokens.
        for (int area = 0; area < 11; ++area) {
            for (int age = 0; age < 2; ++age) {
                TechSlot& s = im.Slot(area, age);
                s.inPlay = true;
                s.count = 1;
                if (area < 2) s.tokens = 2;
            }
        }
        im.leader = env.Civil("{id: BRESKO, age: 1, type: P}");
        im.government = env.Civil("{id: MONARCHY, age: 1, type: G, build_limit: 3, technology_cost: [8, 2]}");
        im.completedWonders = {env.Civil("{id: PYRAMIDS, age: 0, type: W, wonder_cost: [3, 2]}"),
                               env.Civil("{id: HARVARD, age: 2, type: W, wonder_cost: [3, 3]}")};
        im.unfinishedWonder = env.Civil("{id: TAJ_MAHAL, age: 1, type: W, wonder_cost: [2, 3, 4]}");
        // Hand places 0 to 2. The two technologies added below take 3 and 4.
        for (const char* id : {"RICH_LAND_1", "URBAN_GROWTH_1", "EFFICIENT_UPGRADE_1"}) {
            im.civilHand.emplace_back(new CivilHandEntry(
                env.Civil(std::string("{id: ") + id + ", age: 1, type: A, effect: {generic_effects: [2]}}"), false));
        }
        // Lab and infantry of age 2, whose slots are not in play. The entries differ in their
        // flag, so the hand holds both kinds.
        im.civilHand.emplace_back(new CivilHandEntry(im.Slot(2, 2).card, false));
        im.civilHand.emplace_back(new CivilHandEntry(im.Slot(7, 2).card, true));
        im.tactic = env.Military("{id: LEGION, age: 1, type: T, tacticReq: [1, 1], effect: {generic_effects: [3, 1]}}");
        for (int i = 0; i < 3; ++i) {
            // Each pass makes a separate definition, so the hand holds three different cards that
            // share an identifier.
            im.militaryHand.push_back(
                {env.Military("{id: DEFENCE_COLONISATION_1, age: 1, type: B, effect: {DF: 2}}"), false});
        }
        im.pacts.emplace_back(new Pact(env.Military("{id: PEACE_TREATY, age: 1, type: P}"), nullptr, nullptr, nullptr));
        // Refers to the tactic, which therefore has to be set first.
        im.questions.emplace_back(new UnresolvedAction(UnresolvedAction::Event, im.tactic));
        im.blueBank = 8;
        im.yellowBank = 10;
        im.freeWorkers = 2;
        // Enough for the age 1 building cost of 5 but not for the 8 of age 2.
        im.resources = 6;
        im.food = 5;
        // Covers the technology cost of 6 on the two age 2 cards in hand.
        im.science = 7;
        im.militaryActions = 3;
    }
    ~Board()
    {
        // Released here by hand: left to the member's own destruction, the image would go only
        // after the former environment was back in place.
        image.Reset();
        SetImageEnvironment(previous);
    }
};

void BM_CopyConstructImage(benchmark::State& state)
{
    Board board;
    for (auto _ : state) {
        // The copy is dropped at the end of each pass, so the time covers allocation, copying and
        // release.
        Vesk::RefPtr<PlayerImage> copy(new PlayerImage(*board.image));
        benchmark::DoNotOptimize(copy.Get());
    }
}
BENCHMARK(BM_CopyConstructImage);

void BM_CopyImageFromPool(benchmark::State& state)
{
    Board board;
    PlayerImagePool pool;
    for (auto _ : state) {
        Vesk::RefPtr<PlayerImage> copy = PlayerImage::CopyFromPool(pool, board.image);
        benchmark::DoNotOptimize(copy.Get());
        // Handing the image back lets a later pass take it again, which is the difference from the
        // plain copy above.
        pool.Put(copy.Get());
    }
}
BENCHMARK(BM_CopyImageFromPool);

void BM_BuildCostOfEverySlot(benchmark::State& state)
{
    Board board;
    const PlayerImage& im = *board.image;
    for (auto _ : state) {
        int sum = 0;
        // Goes over slots in and out of play alike. The sum has no meaning of its own; it keeps
        // the calls from being optimized away.
        for (const TechSlot& s : im.techSlots) sum += im.GetBuildCost(s.card);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BuildCostOfEverySlot);

void BM_CanBuildAnything(benchmark::State& state)
{
    Board board;
    for (auto _ : state) benchmark::DoNotOptimize(board.image->CanBuildAnything(false));
}
BENCHMARK(BM_CanBuildAnything);

// The worst case: no slot allows a build, so every slot and hand card is tried.
void BM_CanBuildAnythingNothingFits(benchmark::State& state)
{
    Board board;
    // Changes only this benchmark's board, since each benchmark builds its own.
    board.image->freeWorkers = 0;
    for (auto _ : state) benchmark::DoNotOptimize(board.image->CanBuildAnything(false));
}
BENCHMARK(BM_CanBuildAnythingNothingFits);

void BM_CanPlayEachHandCard(benchmark::State& state)
{
    Board board;
    PlayerImage& im = *board.image;
    for (auto _ : state) {
        int n = 0;
        // The index goes along with the card because it names the hand entry being asked about.
        // The results are added up so that all five calls count.
        for (int i = 0; i < (int)im.civilHand.size(); ++i) n += im.CanPlayCivilCard(im.GetCivilHandCard(i), i, false);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_CanPlayEachHandCard);

void BM_CanUpgradeAnySlot(benchmark::State& state)
{
    Board board;
    PlayerImage& im = *board.image;
    for (auto _ : state) {
        int n = 0;
        for (const TechSlot& s : im.techSlots) {
            // Leaves the 22 slots of ages 0 and 1; an upgrade needs a card in play to start from.
            if (s.inPlay) n += im.CanUpgradeFromIncludingActionCards(s.card, false);
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_CanUpgradeAnySlot);

void BM_TacticStrength(benchmark::State& state)
{
    Board board;
    // The board's tactic is set and its units of ages 0 and 1 have a worker each, so there are
    // armies to work out.
    for (auto _ : state) benchmark::DoNotOptimize(board.image->GetTacticStrength(UnitSelection::All, false));
}
BENCHMARK(BM_TacticStrength);

void BM_PopulationAndHappiness(benchmark::State& state)
{
    Board board;
    const PlayerImage& im = *board.image;
    for (auto _ : state) {
        benchmark::DoNotOptimize(im.CanIncreasePopulation(false));
        benchmark::DoNotOptimize(im.GetRequiredHappiness());
        // Needs the board's completed wonders to be non-empty; the first is PYRAMIDS. The three
        // questions are timed together as one figure.
        benchmark::DoNotOptimize(im.GetCardTakingCost(im.completedWonders[0], 7));
    }
}
BENCHMARK(BM_PopulationAndHappiness);

}  // namespace
