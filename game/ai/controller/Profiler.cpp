/*
 * Sums up milliseconds per category in one registry shared by the computer opponents, which lives
 * from the first AddUser to the matching last RemoveUser. Start stores a time stamp, Stop adds the
 * time since then to the round's sum, and PrintRound reports the round and moves its sums into the
 * game's. Without a registry, Start and Stop do nothing.
 */
#include "game/ai/controller/Profiler.h"

#include <cstdarg>
#include <cstdio>

#include "platform/s3eTimer.h"

namespace Zov {
namespace AI {

namespace {

Profiler* s_profiler = nullptr;

const char* const kNames[Profiler::kCategories] = {
    "Expand",
    "Select",
    "Evaluate",
    "- Pot.gains/cards",
    "- Pot.gains/science",
    "- Pot.gains/building",
    "- Pot.gains/food",
    "- Pot.gains/leader",
    "- Pot.gains/tactics",
    "- Event evaluation",
    "- Single event evaluation",
    "Copy player image",
    "Create transaction",
    "Check consistency",
    "Perform transaction",
    "Cleanup",
    "TOTAL",
};

// An empty total gives 0 and avoids a division by zero; 50 of 200 gives 25.0.
double Percent(int64_t part, int64_t whole) { return whole > 0 ? 100.0 * (double)part / (double)whole : 0.0; }

void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...)
{
    // vsnprintf cuts a longer line to 255 characters.
    char line[256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    out += line;
}

}  // namespace

void Profiler::AddUser()
{
    if (!s_profiler) s_profiler = new Profiler();
    s_profiler->m_users += 1;
}

void Profiler::RemoveUser()
{
    if (!s_profiler) return;
    if (--s_profiler->m_users > 0) return;
    delete s_profiler;
    s_profiler = nullptr;
}

Profiler* Profiler::Get() { return s_profiler; }

const char* Profiler::GetName(int category)
{
    return category >= 0 && category < kCategories ? kNames[category] : "";
}

// Each category has a single start stamp, so a second Start before Stop replaces the first.
void Profiler::Start(int category)
{
    if (s_profiler && s_profiler->Valid(category)) s_profiler->m_start[category] = s3eTimerGetMs();
}

void Profiler::Stop(int category)
{
    if (!s_profiler || !s_profiler->Valid(category)) return;
    s_profiler->m_round[category] += (int64_t)(s3eTimerGetMs() - s_profiler->m_start[category]);
}

int64_t Profiler::GetRoundTime(int category) const { return Valid(category) ? m_round[category] : 0; }

int64_t Profiler::GetGameTime(int category) const { return Valid(category) ? m_game[category] : 0; }

std::string Profiler::PrintRound(int sessionRound)
{
    std::string out;
    m_rounds += 1;
    // Total is the last category and stays out of the loop: each line needs its sum for the
    // percentage, so it is moved and reset only afterwards.
    const int total = ProfilerCategory::Total;
    for (int c = 0; c < total; ++c) {
        Append(out, "%s: %dms (%.1f%%)\n", kNames[c], (int)m_round[c], Percent(m_round[c], m_round[total]));
        m_game[c] += m_round[c];
        m_round[c] = 0;
    }
    m_game[total] += m_round[total];
    m_round[total] = 0;
    if (sessionRound >= 3) {
        // The average divides by the number of reports made, not by the session's round: 900 ms
        // over 3 reports gives 300 ms.
        Append(out, "AVERAGE ROUND TIME: %dms\n", (int)(m_game[total] / m_rounds));
        for (int c = 0; c < total; ++c) {
            Append(out, "AVG. %s: %dms (%.1f%%)\n", kNames[c], (int)(m_game[c] / m_rounds),
                   Percent(m_game[c], m_game[total]));
        }
    }
    return out;
}

}  // namespace AI
}  // namespace Zov
