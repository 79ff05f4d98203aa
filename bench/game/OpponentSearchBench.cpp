// One decision of a computer opponent on a mid-game board of three players:
// a complete search of the actions phase at each level, the cost of one
// slice of an ordinary decision, and the military discard as the game cuts
// it into frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "bench/game/BenchCards.h"
#include "game/ai/controller/Controller.h"
#include "game/ai/controller/OpponentHost.h"
#include "game/ai/search/TreeNode.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionEnvironment.h"

namespace {

using namespace Zov;

// Here each player carries its own image, so the lookup goes through the player and needs no
// second list; a null player gives a null image.
class Environment : public benchgame::CardEnvironment {
public:
    std::vector<Player*> players;
    int GetPlayerCount() const override { return (int)players.size(); }
    Player* GetPlayerAt(int seat) const override
    {
        return seat >= 0 && seat < (int)players.size() ? players[seat] : nullptr;
    }
    PlayerImage* GetImageOf(const Player* player) const override
    {
        return player ? player->GetImage() : nullptr;
    }
    Player* GetFirstPlayer() const override { return players.empty() ? nullptr : players[0]; }
};

// Holds its own copy of the row's card pointers; the Table constructor writes it together with the
// host's row so that both describe the same cards.
class RowTransactions : public TransactionEnvironment {
public:
    const CardDefinition* row[CardRowImage::kPositions] = {};
    int GetSeatOf(const Player* player) const override { return player ? player->GetSeatIndex() : -1; }
    const CardDefinition* GetCardRowCard(int position) const override
    {
        // Positions outside the row read as empty.
        return position >= 0 && position < CardRowImage::kPositions ? row[position] : nullptr;
    }
};

// Takes the place of the game around a controller: it supplies the row, round, age and random
// numbers, and counts the moves posted to it without carrying them out.
class Host : public AI::OpponentHost {
public:
    void PostEvent(Player*, const AI::MoveEvent&) override { ++posted; }
    // MilitaryDiscard watches this count to learn that a decision has been reached.
    int posted = 0;
    CardRowImageRef row{new CardRowImage()};
    // A fixed seed, so each Table starts from the same random sequence.
    Vesk::Random random{99};
    // A new image on each call, so a search can change its row without touching the one kept here.
    CardRowImageRef GetCardRowImage() const override { return CardRowImageRef(new CardRowImage(row)); }
    Vesk::Random& GetRandom() override { return random; }
    int GetRoundNumber() const override { return 6; }
    int GetCurrentAge() const override { return 1; }
};

// Installs its three environments, then creates the cards, the players with their images, and the
// row. Cards must exist before the hands and row that point at them.
struct Table {
    Environment env;
    RowTransactions transactions;
    Host host;
    // These references own the players; the list in env holds plain pointers to the same players
    // in the same seat order.
    std::vector<PlayerRef> players;
    PlayerImageEnvironment* previousEnv;
    TransactionEnvironment* previousTransactions;
    AI::OpponentHost* previousHost;

    Table()
    {
        previousEnv = SetImageEnvironment(&env);
        previousTransactions = SetTransactionEnvironment(&transactions);
        previousHost = AI::SetOpponentHost(&host);
        static const char* kTypes[] = {"farm", "mine", "lab", "temple", "library", "theater",
                                       "arena", "inf", "cav", "art", "air"};
        for (int area = 0; area < 11; ++area) {
            for (int age = 0; age < 4; ++age) {
                // The first 44 civil cards are these technologies, stored at area * 4 + age; the
                // row below counts on that. For age 3 the building cost is 2 + 2 * 3 = 8 and the
                // technology cost 9.
                env.Civil("{id: T" + std::to_string(area) + "_" + std::to_string(age) + ", age: " +
                          std::to_string(age) + ", type: " + kTypes[area] + ", building_cost: " +
                          std::to_string(2 + 2 * age) + ", technology_cost: [" + std::to_string(3 * age) +
                          "], effect: {F: " + std::to_string(age + 1) + ", R: " + std::to_string(age + 1) +
                          ", S: 1, C: " + std::to_string(age) + ", H: 1, x: " + std::to_string(age + 1) + "}}");
            }
        }
        for (int seat = 0; seat < 3; ++seat) {
            PlayerRef p(new Player(seat, nullptr, nullptr));
            Vesk::RefPtr<PlayerImage> image(new PlayerImage());
            // From here on the environment finds this image through its player.
            p->SetImage(image.Get());
            env.players.push_back(p.Get());
            players.push_back(p);
            PlayerImage& im = *image;
            im.civilActions = 5;
            im.militaryActions = 2;
            im.yellowBank = 12;
            im.blueBank = 10;
            im.freeWorkers = 2;
            im.science = 9;
            // Areas 0 to 7 start with their age 0 card in play: two workers on farm, mine and lab,
            // one on each of the others, and four tokens on farm and mine. Cavalry, artillery and
            // air stay out of play.
            for (int area = 0; area < 8; ++area) {
                TechSlot& s = im.Slot(area, 0);
                s.inPlay = true;
                s.count = area < 3 ? 2 : 1;
                if (area < 2) s.tokens = 4;
            }
            im.Slot(0, 1).inPlay = true;
            im.Slot(2, 1).inPlay = true;
            // Each seat makes its own three definitions under the same identifiers, so a lookup by
            // identifier returns the one made for seat 0.
            for (const char* id : {"RICH_LAND_1", "FRUGALITY_1", "BOUNTIFUL_HARVEST_1"}) {
                im.civilHand.emplace_back(new CivilHandEntry(
                    env.Civil(std::string("{id: ") + id + ", age: 1, type: A, effect: {generic_effects: [2]}}"),
                    false));
            }
            im.civilHand.emplace_back(new CivilHandEntry(im.Slot(1, 1).card, false));
            // The fields above were written directly, so the derived figures are brought up to
            // date last.
            im.Recalculate();
        }
        for (int p = 0; p < 8; ++p) {
            // Steps through the technologies: places 1, 6, 11, 16, 21, 26, 31 and 36, eight
            // different cards with ages 1, 2, 3, 0, 1, 2, 3, 0. Place 6 is area 1 at age 2.
            // Raising the count past 44 would bring in the action cards made for the hands.
            const CardDefinition* card = env.civil[(p * 5 + 1) % 44].Get();
            host.row->SetCard(p, card);
            transactions.row[p] = card;
        }
    }
    ~Table()
    {
        // The players are released while this table's environments are still installed. The plain
        // pointers in env must not be followed after this.
        players.clear();
        AI::SetOpponentHost(previousHost);
        SetTransactionEnvironment(previousTransactions);
        SetImageEnvironment(previousEnv);
    }
};

void CompleteSearch(benchmark::State& state)
{
    Table table;
    AI::ControllerRef controller(new AI::Controller(table.players[0].Get(), (int)state.range(0)));
    int nodes = 0;
    for (auto _ : state) {
        // Knowledge and root are new in each iteration, so no search continues an earlier tree.
        // Making them is part of the measured time.
        AI::EventKnowledgeRef knowledge(new AI::EventKnowledge());
        AI::TreeNodeRef root(new AI::TreeNode(*controller, table.host.GetCardRowImage().Get(), knowledge.Get()));
        AI::TreeNodeRef chosen = root->Search(0, true);
        benchmark::DoNotOptimize(chosen.Get());
        // Read while root and chosen still hold the tree; after the iteration their nodes would be
        // gone. The counter reports the last iteration.
        nodes = controller->GetLiveNodes();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(CompleteSearch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void OneSlice(benchmark::State& state)
{
    Table table;
    AI::ControllerRef controller(new AI::Controller(table.players[0].Get(), 2));
    for (auto _ : state) {
        // Setting up the root is kept out of the time. As the root is new each time, the measured
        // call is the first slice of a search, never a later one.
        state.PauseTiming();
        AI::EventKnowledgeRef knowledge(new AI::EventKnowledge());
        AI::TreeNodeRef root(new AI::TreeNode(*controller, table.host.GetCardRowImage().Get(), knowledge.Get()));
        state.ResumeTiming();
        benchmark::DoNotOptimize(root->Search(0, false).Get());
    }
}
BENCHMARK(OneSlice)->Unit(benchmark::kMillisecond);

// The calling thread's processor time: a frame's own work, without the
// waits of a busy machine.
double ThreadCpuMs()
{
    timespec now {};
    // Seconds and nanoseconds both become milliseconds: 1 s and 500000000 ns give 1500.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// A strongest player discarding three of eight military cards. With cut 1
// the search goes in frames of the controller's step, as the game runs it;
// with cut 0 the whole search in one frame. "frames", "longest_frame_ms"
// (wall) and "longest_frame_cpu_ms".
void MilitaryDiscard(benchmark::State& state)
{
    Table table;
    PlayerImage& im = *table.players[0]->GetImage();
    const char* kCards[] = {"{id: RATS, age: 1, type: E}",
                            "{id: B1, age: 1, type: B}",
                            "{id: B2, age: 2, type: B}",
                            "{id: RAID_1, age: 1, type: A, effect: {PC: 1}}",
                            "{id: SPY, age: 2, type: A, effect: {PC: 1}}",
                            "{id: FIGHTING_BAND, age: 1, type: T, tacticReq: [1, 1, 0], effect: {generic_effects: [4, 2]}}",
                            "{id: FERTILE_LAND, age: 1, type: N, effect: {IF: 2}}",
                            "{id: NEW_DEPOSITS, age: 1, type: E}"};
    // The fixture deals no military cards, so these eight are the whole hand.
    for (const char* yaml : kCards) im.AddMilitaryCardToHand(table.env.Military(yaml), -1);
    im.Recalculate();
    double longest = 0, longestCpu = 0, frames = 0;
    for (auto _ : state) {
        // A new controller for each decision, so none resumes the search of the one before.
        AI::ControllerRef controller(new AI::Controller(table.players[0].Get(), 2));
        // A step of 1e9 ms is more than eleven days, so the time limit does not cut the search.
        if (state.range(0) == 0) controller->SetStepMs(1e9);
        const int posted = table.host.posted;
        // One pass is one frame. The same call is repeated until the controller posts its move,
        // which raises the count and ends the loop; a controller that never posted would keep it
        // running.
        while (table.host.posted == posted) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuMs();
            controller->DiscardMilitaryCards(3);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - start).count());
            // The two maxima are kept apart and may come from different frames.
            longestCpu = std::max(longestCpu, ThreadCpuMs() - cpuStart);
            ++frames;
        }
    }
    // An average per decision: 30 frames over 10 iterations give 3. The lower bound of 1 keeps the
    // division valid if no iteration ran.
    state.counters["frames"] = frames / double(std::max<int64_t>(1, state.iterations()));
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_frame_cpu_ms"] = longestCpu;
}
BENCHMARK(MilitaryDiscard)->Arg(1)->Arg(0)->ArgName("cut")->Unit(benchmark::kMillisecond);

}  // namespace
