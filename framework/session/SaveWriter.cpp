/*
 * Queues writes by path and carries them out one at a time on a thread that the first post starts.
 * Queue merges a post with the job waiting for the same path, Run takes jobs out, and Write
 * performs them with the mutex released so that posting never waits for the disk. The mutex guards
 * the queue, flags and counters, while m_records belongs to the writer thread alone. An append
 * builds on the record kept there, so a PostSavePair for the path has to come first.
 */
#include "framework/session/SaveWriter.h"

#include <utility>

#include "engine/core/FileUtils.h"
#include "framework/session/SavePair.h"

namespace Duv {

SaveWriter::~SaveWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_held = false;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void SaveWriter::Post(const std::string& hostPath, std::string bytes)
{
    Queue(hostPath, Job{std::move(bytes), JobKind::File});
}

void SaveWriter::PostSavePair(const std::string& hostPath, std::string bytes)
{
    Queue(hostPath, Job{std::move(bytes), JobKind::Pair});
}

void SaveWriter::AppendToSavePair(const std::string& hostPath, std::string bytes)
{
    Queue(hostPath, Job{std::move(bytes), JobKind::PairAppend});
}

void SaveWriter::Queue(const std::string& hostPath, Job job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_postedBytes += job.bytes.size();
        // A waiting pair "ab" followed by an append "cd" becomes one pair "abcd", whereas a new
        // pair or file replaces what waits. Both cases count in m_replaced.
        auto it = m_pending.find(hostPath);
        if (it != m_pending.end()) {
            // New bytes of a record extend what waits for it.
            if (job.kind == JobKind::PairAppend && it->second.kind != JobKind::File)
                it->second.bytes += job.bytes;
            else
                it->second = std::move(job);
            ++m_replaced;
        } else {
            m_pending.emplace(hostPath, std::move(job));
        }
        // Started under the lock, so two first posts cannot both create a thread.
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_one();
}

bool SaveWriter::Flush()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A held writer is let go: a flush must end.
    m_held = false;
    m_wake.notify_all();
    // Both conditions are needed: Run removes a job before writing it, so an empty queue may still
    // have a write under way.
    m_done.wait(lock, [this] { return m_pending.empty() && !m_busy; });
    const bool ok = !m_failed;
    m_failed = false;
    return ok;
}

bool SaveWriter::IsFailing()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastFailed;
}

bool SaveWriter::IsIdle()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending.empty() && !m_busy;
}

uint64_t SaveWriter::GetWrittenCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_written;
}

uint64_t SaveWriter::GetReplacedCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_replaced;
}

uint64_t SaveWriter::GetPostedBytes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_postedBytes;
}

void SaveWriter::Hold(bool held)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = held;
    }
    m_wake.notify_all();
}

void SaveWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || (!m_held && !m_pending.empty()); });
        if (m_pending.empty()) {
            // A stop is obeyed only once the queue is empty, which lets the destructor's join wait
            // for the remaining writes.
            if (m_stop) return;
            continue;
        }
        auto it = m_pending.begin();
        const std::string path = it->first;
        Job job = std::move(it->second);
        m_pending.erase(it);
        m_busy = true;
        lock.unlock();
        const bool ok = Write(path, job);
        lock.lock();
        m_busy = false;
        m_lastFailed = !ok;
        if (ok)
            ++m_written;
        else
            m_failed = true;
        if (m_pending.empty()) m_done.notify_all();
    }
}

bool SaveWriter::Write(const std::string& path, Job& job)
{
    if (job.kind == JobKind::File) return Vesk::SaveHostFileAtomically(path, job.bytes.data(), job.bytes.size());
    // The record is updated before the write and kept if that fails, so the next append writes
    // everything again. Adding 20 bytes to 1000 sums only the 20 but writes all 1020.
    Record& record = m_records[path];
    if (job.kind == JobKind::Pair) {
        record.bytes = std::move(job.bytes);
        record.crc = ExtendSumCrc(0, record.bytes.data(), record.bytes.size());
    } else {
        record.crc = ExtendSumCrc(record.crc, job.bytes.data(), job.bytes.size());
        record.bytes += job.bytes;
    }
    return ReplaceHostSavePair(path, record.bytes, MakeSumText(record.crc, record.bytes.size()));
}

}  // namespace Duv
