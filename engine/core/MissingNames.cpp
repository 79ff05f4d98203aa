/*
 * Collects kind/name pairs under one mutex: a vector keeps the order of first noting and a set
 * rejects repeats. The recording flag is atomic, so Note can return before it builds a string or
 * takes the lock.
 */
#include "engine/core/MissingNames.h"

#include <atomic>
#include <mutex>
#include <set>
#include <unordered_set>

namespace Vesk::MissingNames {

namespace {
std::atomic<bool> g_recording{false};
std::mutex g_mutex;
std::vector<std::string> g_noted;
std::set<std::string> g_seen;
// Kept apart from g_seen because FirstAsk fills it even while recording is off; SetRecording
// empties it as well as Take.
std::unordered_set<std::string> g_asked;

std::string Entry(const char* kind, const char* name) { return std::string(kind ? kind : "?") + ": " + (name ? name : ""); }
}  // namespace

void SetRecording(bool on)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_asked.clear();
    g_recording.store(on);
}

bool IsRecording() { return g_recording.load(std::memory_order_relaxed); }

void Note(const char* kind, const char* name)
{
    if (!IsRecording()) return;
    std::string entry = Entry(kind, name);
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_seen.insert(entry).second) g_noted.push_back(std::move(entry));
}

bool FirstAsk(const char* kind, const char* name)
{
    std::string entry = Entry(kind, name);
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_asked.insert(std::move(entry)).second;
}

std::vector<std::string> Take()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<std::string> out;
    // The swap empties the list without copying its strings.
    out.swap(g_noted);
    g_seen.clear();
    g_asked.clear();
    return out;
}

}  // namespace Vesk::MissingNames
