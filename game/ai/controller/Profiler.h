#pragma once
// The timing registry that every computer opponent shares: per category the
// start of the running measurement, the milliseconds of the current round and
// those of the whole game. It exists while at least one controller uses it.
#include <cstdint>
#include <string>

#include "game/ai/eval/EvaluationNode.h"

namespace Zov {
namespace AI {

namespace ProfilerCategory {
enum : int {
    Expand = 0,
    Select = 1,
    Evaluate = 2,
    PotentialCards = 3,
    PotentialScience = 4,
    PotentialBuilding = 5,
    PotentialFood = 6,
    PotentialLeader = 7,
    PotentialTactics = 8,
    EventEvaluation = 9,
    SingleEventEvaluation = 10,
    CopyImage = 11,
    CreateTransaction = 12,
    CheckConsistency = 13,
    PerformTransaction = 14,
    Cleanup = 15,
    Total = 16,
};
}  // namespace ProfilerCategory

class Profiler : public EvaluationProfiler {
public:
    static constexpr int kCategories = 17;

    // Registration by the controllers: the first creates the registry, the
    // last release destroys it
    static void AddUser();
    static void RemoveUser();
    // The registry, or none while no controller exists
    static Profiler* Get();

    // "Expand", "Select", ...; the empty name outside 0-16
    static const char* GetName(int category);

    // Measurements are taken only while the registry exists
    static void Start(int category);
    static void Stop(int category);

    int64_t GetRoundTime(int category) const;
    int64_t GetGameTime(int category) const;
    int GetRoundsPrinted() const { return m_rounds; }

    // The evaluation's timings
    void Begin(int category) override { Start(category); }
    void End(int category) override { Stop(category); }

    // The per-round report: one line per category with its share of the
    // total, then the totals move to the game's; with round 3 or later also
    // the averages per round
    std::string PrintRound(int sessionRound);

private:
    Profiler() = default;
    bool Valid(int category) const { return category >= 0 && category < kCategories; }

    int m_users = 0;
    int m_rounds = 0;
    uint64_t m_start[kCategories] = {};
    int64_t m_round[kCategories] = {};
    int64_t m_game[kCategories] = {};
};

// Measures one category for the lifetime of the object.
class ProfilerScope {
public:
    explicit ProfilerScope(int category) : m_category(category) { Profiler::Start(category); }
    ~ProfilerScope() { Profiler::Stop(m_category); }
    ProfilerScope(const ProfilerScope&) = delete;
    ProfilerScope& operator=(const ProfilerScope&) = delete;

private:
    int m_category;
};

}  // namespace AI
}  // namespace Zov
