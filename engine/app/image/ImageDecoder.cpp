/*
 * Turns encoded picture bytes into tightly packed rows, if asked cropped, premultiplied and made
 * smaller, on the calling thread or on one or two workers. A posted job waits in a queue until a
 * worker takes it, reads its file, decodes it and marks it done; WaitForDecode either takes a
 * waiting job back and decodes it itself or sleeps until the worker finishes. One mutex guards the
 * queue and its flags, while the job's own data belongs to the thread that took it until done is
 * set. RowScaler does all the shrinking, both for whole pictures and for rows as they arrive.
 */
#include "engine/app/image/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/app/image/ImageLoader.h"
#include "platform/s3eFile.h"

namespace Vesk {

// Truncates instead of rounding: 200 at alpha 128 is 100.39 and becomes 100. Alpha itself stays,
// so a second pass would darken the pixels again; each row must go through once.
void PremultiplyRows(uint8_t* rgba, size_t pixels)
{
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* p = rgba + i * 4;
        float a = p[3] / 255.0f;
        p[0] = uint8_t(p[0] * a);
        p[1] = uint8_t(p[1] * a);
        p[2] = uint8_t(p[2] * a);
    }
}

DecodeJob::~DecodeJob() { s3eFileCloseDescriptor(file); }

// A job without a descriptor keeps the bytes it was posted with.
void ReadJobFile(DecodeJob& job)
{
    if (job.file < 0) return;
    job.bytes.resize(job.fileSize);
    // Shrinks the buffer to the count actually read, so a short read leaves no zero tail for the
    // decoder.
    job.bytes.resize(s3eFileReadDescriptorAt(job.file, job.bytes.data(), uint32_t(job.bytes.size()), 0));
    s3eFileCloseDescriptor(job.file);
    // Keeps a second call, and the destructor, from closing the same number again when it may
    // already name another file.
    job.file = -1;
}

namespace {

// The source pixels a scaled one covers, and how much of each.
struct Span {
    int first = 0;
    std::vector<float> weights;
};

// Each span's weights add up to 1. Five pixels scaled to two give a step of 2.5: the first span
// starts at 0 with weights 0.4, 0.4, 0.2, the second at 2 with 0.2, 0.4, 0.4, so pixel 2 is shared
// between them.
std::vector<Span> Spans(int source, int scaled)
{
    std::vector<Span> spans(size_t(scaled > 0 ? scaled : 0));
    const double step = double(source) / double(scaled);
    for (int i = 0; i < scaled; ++i) {
        const double from = i * step, to = std::min(double(source), (i + 1) * step);
        Span& span = spans[size_t(i)];
        span.first = int(from);
        for (int s = span.first; s < source && s < to; ++s)
            span.weights.push_back(float((std::min(to, s + 1.0) - std::max(from, double(s))) / (to - from)));
    }
    return spans;
}

// Makes a picture smaller row by row, so that a decode needs no copy at the
// file's size: each scaled row is summed down from the source rows it covers
// (weighted by how much of each), then across, once its last source row is in.
class RowScaler {
public:
    // Keeps a reference to out, which must outlive the scaler. The sums are as wide as the source,
    // because rows are narrowed only in Finish.
    RowScaler(DecodedImage& out, int width, int height, int channels, float scale)
        : m_out(out), m_channels(channels), m_sourceWidth(width), m_sourceHeight(height), m_scale(scale)
    {
        out.width = Scaled(width);
        out.height = Scaled(height);
        m_across = Spans(width, out.width);
        m_down = Spans(height, out.height);
        out.pixels.assign(size_t(out.width) * size_t(out.height) * size_t(channels), 0);
        for (std::vector<float>& sums : m_sums) sums.assign(size_t(width) * size_t(channels), 0.0f);
    }

    // The next source row, from the top.
    void AddRow(const uint8_t* row)
    {
        const size_t rowBytes = size_t(m_sourceWidth) * size_t(m_channels);
        // Adds the row to every unfinished scaled row whose span has begun. With five rows scaled
        // to two, source row 2 gives 0.2 of itself to both scaled rows; the count then reaches 3,
        // which finishes scaled row 0.
        for (int y = m_next; y < m_out.height && m_down[size_t(y)].first <= m_source; ++y) {
            const Span& span = m_down[size_t(y)];
            const size_t k = size_t(m_source - span.first);
            if (k >= span.weights.size()) continue;
            // Two buffers are enough because the scaled size never exceeds the source: a source
            // row touches at most two neighbouring scaled rows, and those differ in parity.
            std::vector<float>& sums = m_sums[size_t(y) % 2];
            const float w = span.weights[k];
            for (size_t i = 0; i < rowBytes; ++i) sums[i] += w * float(row[i]);
        }
        ++m_source;
        while (m_next < m_out.height && Last(m_next) <= m_source) Finish(m_next++);
        m_last.assign(row, row + rowBytes);
    }

    // After the last row the file gave: the rows of a damaged file keep the
    // rows read, the last of them standing for the missing ones below it.
    void End()
    {
        // Counts the scaled rows that the rows read reach into. At half scale, 31 of 100 rows
        // reach 16; the last of these lacks source row 31, so row 30 is added again to finish it.
        // AddRow gets a copy of m_last because it assigns to m_last from the pointer it is given.
        const int rows = m_source > 0 ? std::min(m_out.height, Scaled(m_source)) : 0;
        while (m_next < rows && m_source < m_sourceHeight) AddRow(std::vector<uint8_t>(m_last).data());
        m_out.rows = std::min(m_next, rows);
    }

private:
    // The small subtraction absorbs float error: 100 * 0.1f is slightly above 10 and would
    // otherwise round up to 11.
    int Scaled(int size) const { return std::max(1, int(std::ceil(double(size) * m_scale - 1e-6))); }
    int Last(int y) const { return m_down[size_t(y)].first + int(m_down[size_t(y)].weights.size()); }
    // Sums the row across and stores it, rounded to the nearest byte.
    void Finish(int y)
    {
        std::vector<float>& sums = m_sums[size_t(y) % 2];
        const int channels = m_channels;
        uint8_t* to = m_out.pixels.data() + size_t(y) * size_t(m_out.width) * size_t(channels);
        for (int x = 0; x < m_out.width; ++x) {
            const Span& cols = m_across[size_t(x)];
            for (int c = 0; c < channels; ++c) {
                float sum = 0.0f;
                for (size_t k = 0; k < cols.weights.size(); ++k)
                    sum += cols.weights[k] * sums[size_t(cols.first + int(k)) * size_t(channels) + size_t(c)];
                to[size_t(x) * size_t(channels) + size_t(c)] = uint8_t(std::clamp(sum + 0.5f, 0.0f, 255.0f));
            }
        }
        // Scaled row y + 2 uses these sums next and must start from zero.
        std::fill(sums.begin(), sums.end(), 0.0f);
    }

    DecodedImage& m_out;
    int m_channels, m_sourceWidth, m_sourceHeight;
    float m_scale;
    std::vector<Span> m_across, m_down;
    // The sums of the two scaled rows a source row can fall in (by parity).
    std::vector<float> m_sums[2];
    std::vector<uint8_t> m_last;
    int m_source = 0;  // source rows added
    int m_next = 0;    // the first scaled row not finished
};

}  // namespace

void ScaleImage(DecodedImage& image, float scale)
{
    // Written as negations so that a NaN scale is refused too; the image then stays as it is.
    if (!(scale < 1.0f) || !(scale > 0.0f) || image.channels == 0 || image.width <= 0 || image.height <= 0) return;
    DecodedImage out;
    out.channels = image.channels;
    out.sourceWidth = image.sourceWidth;
    out.sourceHeight = image.sourceHeight;
    out.scale = scale;
    RowScaler scaler(out, image.width, image.height, image.channels, scale);
    const size_t rowBytes = size_t(image.width) * size_t(image.channels);
    // Stops at the decoded rows, and at what the pixels really hold; End deals with the rest.
    for (int y = 0; y < image.rows && size_t(y + 1) * rowBytes <= image.pixels.size(); ++y)
        scaler.AddRow(image.pixels.data() + size_t(y) * rowBytes);
    scaler.End();
    // The scaler reads the image's pixels while it fills out, so the image is replaced last.
    image = std::move(out);
}

namespace {

// Keeps the crop's rectangle of the rows as they arrive: the whole picture
// is never held.
void DecodeCropped(ImageLoader& loader, bool premultiply, DecodedImage& out, float scale, const ImageCrop& crop)
{
    // Clamps the crop to the picture: x 90 and width 20 in a picture 100 wide keep the 10 columns
    // from 90 to 99. These lines need the file's size, which is overwritten just below.
    const int x0 = std::clamp(crop.x, 0, out.sourceWidth), y0 = std::clamp(crop.y, 0, out.sourceHeight);
    const int x1 = std::clamp(crop.x + crop.width, x0, out.sourceWidth);
    const int y1 = std::clamp(crop.y + crop.height, y0, out.sourceHeight);
    out.width = out.sourceWidth = x1 - x0;
    out.height = out.sourceHeight = y1 - y0;
    const size_t channels = size_t(out.channels), rowBytes = size_t(loader.GetRowBytes());
    const size_t keptBytes = size_t(out.width) * channels;
    out.pixels.assign(keptBytes * size_t(out.height), 0);
    int y = 0;
    while (int chunk = loader.ReadChunk()) {
        const uint8_t* rows = loader.GetRows();
        // y counts the file's rows across all chunks, not within one.
        for (size_t offset = 0; rowBytes > 0 && offset + rowBytes <= size_t(chunk); offset += rowBytes, ++y) {
            if (y < y0 || y >= y1) continue;
            uint8_t* to = out.pixels.data() + size_t(y - y0) * keptBytes;
            std::memcpy(to, rows + offset + size_t(x0) * channels, keptBytes);
            if (premultiply && channels == 4) PremultiplyRows(to, size_t(out.width));
            out.rows = y - y0 + 1;
        }
        // Nothing below the crop is needed, so the decode ends early.
        if (y >= y1) break;
    }
    // Scaled after cropping, so no average takes in pixels from outside the rectangle.
    ScaleImage(out, scale);
}

}  // namespace

void DecodeImageBytes(const std::string& name, const std::vector<uint8_t>& bytes, bool premultiply,
                      DecodedImage& out, float scale, const ImageCrop& crop)
{
    out = DecodedImage();
    ImageLoader loader;
    // Leaves the image just reset, with 0 channels, which tells the caller that the header failed.
    if (!loader.OpenMemory(bytes.data(), bytes.size(), name.c_str(), 128)) return;
    out.sourceWidth = loader.GetWidth();
    out.sourceHeight = loader.GetHeight();
    out.channels = loader.GetChannels() == 3 ? 3 : 4;
    if (crop.IsSet()) {
        DecodeCropped(loader, premultiply, out, scale, crop);
        return;
    }
    const size_t rowBytes = size_t(loader.GetRowBytes());
    if (scale < 1.0f && scale > 0.0f && rowBytes > 0) {
        RowScaler scaler(out, out.sourceWidth, out.sourceHeight, out.channels, scale);
        out.scale = scale;
        while (int chunk = loader.ReadChunk()) {
            // Rows are premultiplied in the loader's own buffer and used up before the next
            // ReadChunk. This comes before scaling so that colours are averaged by their alpha.
            uint8_t* rows = const_cast<uint8_t*>(loader.GetRows());
            if (premultiply && out.channels == 4) PremultiplyRows(rows, size_t(chunk) / 4);
            for (size_t offset = 0; offset + rowBytes <= size_t(chunk); offset += rowBytes) scaler.AddRow(rows + offset);
        }
        scaler.End();
        return;
    }
    out.width = out.sourceWidth;
    out.height = out.sourceHeight;
    out.pixels.assign(rowBytes * size_t(out.height), 0);
    size_t offset = 0;
    while (int chunk = loader.ReadChunk()) {
        // Never copies past the picture, even if the loader hands out more bytes than its size
        // implies.
        const size_t n = std::min(size_t(chunk), out.pixels.size() - offset);
        std::memcpy(out.pixels.data() + offset, loader.GetRows(), n);
        if (premultiply && out.channels == 4) PremultiplyRows(out.pixels.data() + offset, n / 4);
        offset += n;
    }
    // Counts whole rows: 12800 bytes at 400 a row are 32.
    out.rows = rowBytes ? int(offset / rowBytes) : 0;
}

namespace {

// The worker threads and their queue; joined when the program ends.
class DecodeWorkers {
public:
    static DecodeWorkers& Get()
    {
        // Built on first use, which C++ makes safe between threads; its destructor runs at program
        // exit.
        static DecodeWorkers workers;
        return workers;
    }

    void Post(std::shared_ptr<DecodeJob> job)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            StartLocked();
            m_queue.push_back(std::move(job));
        }
        // Notified after the lock is released, so the woken worker need not wait for it.
        m_wake.notify_one();
    }

    // The job taken off the queue when it is still waiting there.
    bool TakeBack(const std::shared_ptr<DecodeJob>& job)
    {
        // Takes the same mutex as Run, so a job goes to a worker or to the caller, never to both.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find(m_queue.begin(), m_queue.end(), job);
        if (it == m_queue.end()) return false;
        m_queue.erase(it);
        return true;
    }

    void Hold(bool hold)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held = hold;
        }
        // Wakes all workers, as several jobs may have gathered during the hold.
        m_wake.notify_all();
    }

    void Wait(const std::shared_ptr<DecodeJob>& job)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_finished.wait(lock, [&] { return job->done.load(); });
    }

    // Lets running decodes finish; jobs still queued are dropped and never marked done.
    ~DecodeWorkers()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads) t.join();
    }

private:
    // The caller must hold m_mutex.
    void StartLocked()
    {
        if (!m_threads.empty()) return;
        // Leave a core to the main thread: one worker on two cores, two above.
        const unsigned cores = std::thread::hardware_concurrency();
        // hardware_concurrency may return 0 when unknown, which also gives one worker.
        const unsigned count = cores > 2 ? 2 : 1;
        for (unsigned i = 0; i < count; ++i) m_threads.emplace_back([this] { Run(); });
    }

    // Holds the mutex except while reading and decoding, so posting and taking back never wait for
    // a decode.
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || (!m_held && !m_queue.empty()); });
            if (m_stop) return;
            std::shared_ptr<DecodeJob> job = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            ReadJobFile(*job);
            // The scale is fixed at this load; a later change by the poster has no effect.
            DecodeImageBytes(job->name, job->bytes, job->premultiply, job->image, job->scale.load(), job->crop);
            // Swapping with an empty vector frees the file's bytes, where clear would keep their
            // capacity.
            std::vector<uint8_t>().swap(job->bytes);
            lock.lock();
            // Set under the mutex, so a waiter cannot check it and then miss the notification.
            job->done = true;
            m_finished.notify_all();
        }
    }

    std::mutex m_mutex;
    // m_wake is for the workers, m_finished for threads in Wait.
    std::condition_variable m_wake, m_finished;
    std::deque<std::shared_ptr<DecodeJob>> m_queue;
    std::vector<std::thread> m_threads;
    bool m_stop = false;
    bool m_held = false;
};

}  // namespace

void PostDecode(std::shared_ptr<DecodeJob> job)
{
    if (job) DecodeWorkers::Get().Post(std::move(job));
}

void HoldDecodes(bool hold) { DecodeWorkers::Get().Hold(hold); }

// The job must have been posted: one that was not is never marked done, and the wait would not
// end.
void WaitForDecode(const std::shared_ptr<DecodeJob>& job)
{
    if (!job || job->done) return;
    DecodeWorkers& workers = DecodeWorkers::Get();
    // Works during a hold as well, so waiting for a held job does not hang.
    if (workers.TakeBack(job)) {
        ReadJobFile(*job);
        DecodeImageBytes(job->name, job->bytes, job->premultiply, job->image, job->scale.load(), job->crop);
        std::vector<uint8_t>().swap(job->bytes);
        job->done = true;
        return;
    }
    workers.Wait(job);
}

}  // namespace Vesk
