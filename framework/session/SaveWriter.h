#pragma once
// Writes saved games off the main thread. Each post is the whole new
// content of one file (or of a saved record with its checksum file); while a
// file is being written, newer posts for it replace each other, so only the
// newest state reaches the disk next. Every write goes to a synced temporary
// file that is then renamed over the old one, so the last good file survives
// a crash or a full disk.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace Duv {

class SaveWriter {
public:
    SaveWriter() = default;
    // Writes what is still queued, then stops the thread.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues the content of a host file; the thread starts on the first post.
    void Post(const std::string& hostPath, std::string bytes);
    // Queues a saved record that is written with its checksum file, the two
    // replaced together or not at all (ReplaceHostSavePair).
    void PostSavePair(const std::string& hostPath, std::string bytes);
    // Waits until everything posted is on the disk; false when a write
    // failed since the last flush (a later post carries the whole file again).
    bool Flush();
    bool IsIdle();
    // Whether the newest write that ended failed; never waits for the disk.
    bool IsFailing();

    // Counters for tests and benchmarks.
    uint64_t GetWrittenCount();
    uint64_t GetReplacedCount();

    // Tests hold the thread before its next write to see posts coalesce.
    void Hold(bool held);

private:
    struct Job {
        std::string bytes;
        bool pair = false;
    };
    void Queue(const std::string& hostPath, Job job);
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::map<std::string, Job> m_pending;
    std::thread m_thread;
    bool m_busy = false;
    bool m_stop = false;
    bool m_held = false;
    bool m_failed = false;
    bool m_lastFailed = false;
    uint64_t m_written = 0;
    uint64_t m_replaced = 0;
};

}  // namespace Duv
