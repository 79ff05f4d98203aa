#include "engine/core/MissingNames.h"

#include <atomic>
#include <mutex>
#include <set>

namespace Vesk::MissingNames {

namespace {
std::atomic<bool> g_recording{false};
std::mutex g_mutex;
std::vector<std::string> g_noted;
std::set<std::string> g_seen;
}  // namespace

void SetRecording(bool on) { g_recording.store(on); }

bool IsRecording() { return g_recording.load(std::memory_order_relaxed); }

void Note(const char* kind, const char* name)
{
    if (!IsRecording()) return;
    std::string entry = std::string(kind ? kind : "?") + ": " + (name ? name : "");
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_seen.insert(entry).second) g_noted.push_back(std::move(entry));
}

std::vector<std::string> Take()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<std::string> out;
    out.swap(g_noted);
    g_seen.clear();
    return out;
}

}  // namespace Vesk::MissingNames
