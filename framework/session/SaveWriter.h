#pragma once
// Writes saved games off the main thread. Each post is the whole new
// content of one file (or of a saved record with its checksum file), or the
// bytes that a saved record gained; while a file is being written, newer
// posts for it replace (or extend) each other, so only the newest state
// reaches the disk next. Every write goes to a synced temporary file that is
// then renamed over the old one, so the last good file survives a crash or a
// full disk.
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
    // Queues bytes that follow the content of the last PostSavePair for that
    // path: the writer keeps the record and its checksum and writes them
    // whole, so the caller hands over only what is new. A write that failed
    // is retried whole with the next post.
    void AppendToSavePair(const std::string& hostPath, std::string bytes);
    // Waits until everything posted is on the disk; false when a write
    // failed since the last flush (a later post carries the whole file again).
    bool Flush();
    bool IsIdle();
    // Whether the newest write that ended failed; never waits for the disk.
    bool IsFailing();

    // Counters for tests and benchmarks.
    uint64_t GetWrittenCount();
    uint64_t GetReplacedCount();
    // The bytes handed over by every post so far.
    uint64_t GetPostedBytes();

    // Tests hold the thread before its next write to see posts coalesce.
    void Hold(bool held);

private:
    enum class JobKind { File, Pair, PairAppend };
    struct Job {
        std::string bytes;
        JobKind kind = JobKind::File;
    };
    // A saved record as the writer thread holds it (its thread alone).
    struct Record {
        std::string bytes;
        uint32_t crc = 0;
    };
    void Queue(const std::string& hostPath, Job job);
    void Run();
    bool Write(const std::string& path, Job& job);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::map<std::string, Job> m_pending;
    std::map<std::string, Record> m_records;
    std::thread m_thread;
    bool m_busy = false;
    bool m_stop = false;
    bool m_held = false;
    bool m_failed = false;
    bool m_lastFailed = false;
    uint64_t m_written = 0;
    uint64_t m_replaced = 0;
    uint64_t m_postedBytes = 0;
};

}  // namespace Duv
