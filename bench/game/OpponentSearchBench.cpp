// One decision of a computer opponent on a mid-game board of three players:
// a complete search of the actions phase at each level, and the cost of one
// slice of an ordinary decision.
#include <benchmark/benchmark.h>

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

class RowTransactions : public TransactionEnvironment {
public:
    const CardDefinition* row[CardRowImage::kPositions] = {};
    int GetSeatOf(const Player* player) const override { return player ? player->GetSeatIndex() : -1; }
    const CardDefinition* GetCardRowCard(int position) const override
    {
        return position >= 0 && position < CardRowImage::kPositions ? row[position] : nullptr;
    }
};

class Host : public AI::OpponentHost {
public:
    CardRowImageRef row{new CardRowImage()};
    Vesk::Random random{99};
    CardRowImageRef GetCardRowImage() const override { return CardRowImageRef(new CardRowImage(row)); }
    Vesk::Random& GetRandom() override { return random; }
    int GetRoundNumber() const override { return 6; }
    int GetCurrentAge() const override { return 1; }
};

struct Table {
    Environment env;
    RowTransactions transactions;
    Host host;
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
            for (int area = 0; area < 8; ++area) {
                TechSlot& s = im.Slot(area, 0);
                s.inPlay = true;
                s.count = area < 3 ? 2 : 1;
                if (area < 2) s.tokens = 4;
            }
            im.Slot(0, 1).inPlay = true;
            im.Slot(2, 1).inPlay = true;
            for (const char* id : {"RICH_LAND_1", "FRUGALITY_1", "BOUNTIFUL_HARVEST_1"}) {
                im.civilHand.emplace_back(new CivilHandEntry(
                    env.Civil(std::string("{id: ") + id + ", age: 1, type: A, effect: {generic_effects: [2]}}"),
                    false));
            }
            im.civilHand.emplace_back(new CivilHandEntry(im.Slot(1, 1).card, false));
            im.Recalculate();
        }
        for (int p = 0; p < 8; ++p) {
            const CardDefinition* card = env.civil[(p * 5 + 1) % 44].Get();
            host.row->SetCard(p, card);
            transactions.row[p] = card;
        }
    }
    ~Table()
    {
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
        AI::EventKnowledgeRef knowledge(new AI::EventKnowledge());
        AI::TreeNodeRef root(new AI::TreeNode(*controller, table.host.GetCardRowImage().Get(), knowledge.Get()));
        AI::TreeNodeRef chosen = root->Search(0, true);
        benchmark::DoNotOptimize(chosen.Get());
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
        state.PauseTiming();
        AI::EventKnowledgeRef knowledge(new AI::EventKnowledge());
        AI::TreeNodeRef root(new AI::TreeNode(*controller, table.host.GetCardRowImage().Get(), knowledge.Get()));
        state.ResumeTiming();
        benchmark::DoNotOptimize(root->Search(0, false).Get());
    }
}
BENCHMARK(OneSlice)->Unit(benchmark::kMillisecond);

}  // namespace
