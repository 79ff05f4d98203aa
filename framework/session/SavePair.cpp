/*
 * Replaces a record and its checksum text in an order that leaves a matching pair when a step
 * fails. A checksum line holds the crc32 and the size of the bytes, and SumNames accepts a record
 * that any line of the text matches. The replacement itself knows only the operations in
 * SavePairFiles; the host variants supply them for the record's path and its ".tmp" and ".sum"
 * neighbours.
 */
#include "framework/session/SavePair.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/FileUtils.h"

namespace Duv {

namespace {

// A checksum file that kept naming old records (each replacement that could
// not restore it adds one) stays small.
constexpr int kMaxSumLines = 4;

// Cuts after the given number of newlines and keeps the last one: two lines of "a\nb\nc" are
// "a\nb\n". Text with fewer lines comes back whole.
std::string FirstLines(const std::string& text, int lines)
{
    size_t end = 0;
    for (int i = 0; i < lines && end < text.size(); ++i) {
        const size_t next = text.find('\n', end);
        end = next == std::string::npos ? text.size() : next + 1;
    }
    return text.substr(0, end);
}

}  // namespace

uint32_t ExtendSumCrc(uint32_t crc, const char* bytes, size_t size)
{
    uLong sum = crc;
    for (size_t done = 0; done < size;) {
        // zlib takes the length as a uInt, so a larger size_t would be cut off; 2.5 GiB is summed
        // in three passes of at most 1 GiB.
        const uInt chunk = uInt(std::min<size_t>(size - done, 1u << 30));
        sum = crc32(sum, reinterpret_cast<const Bytef*>(bytes + done), chunk);
        done += chunk;
    }
    return uint32_t(sum);
}

std::string MakeSumText(uint32_t crc, size_t size)
{
    char text[64];
    std::snprintf(text, sizeof(text), "crc32 %08lx size %zu\n", static_cast<unsigned long>(crc), size);
    return text;
}

std::string MakeSumText(const std::string& bytes)
{
    return MakeSumText(ExtendSumCrc(0, bytes.data(), bytes.size()), bytes.size());
}

bool SumNames(const std::string& sumText, const std::string& bytes)
{
    // The newline is part of the comparison, so a last line that was cut short does not match.
    const std::string line = MakeSumText(bytes);
    for (size_t at = 0; at < sumText.size();) {
        const size_t next = sumText.find('\n', at);
        const size_t end = next == std::string::npos ? sumText.size() : next + 1;
        if (sumText.compare(at, end - at, line) == 0) return true;
        at = end;
    }
    return false;
}

bool ReplaceSavePair(const std::string& bytes, const SavePairFiles& files)
{
    return ReplaceSavePair(bytes, MakeSumText(bytes), files);
}

bool ReplaceSavePair(const std::string& bytes, const std::string& sum, const SavePairFiles& files)
{
    // Read before anything is written, because it supplies both the old lines kept beside the new
    // one (three at most) and the text to restore if the commit fails.
    const std::string previous = files.readSums();
    if (!files.writeTemp(bytes)) {
        files.dropTemp();
        return false;
    }
    // Until the new record is in place the checksum file names both.
    if (!files.writeSums(sum + FirstLines(previous, kMaxSumLines - 1))) {
        files.dropTemp();
        return false;
    }
    if (!files.commitTemp()) {
        files.dropTemp();
        // The old checksum file again; should that fail too, the one written
        // above still names the old record.
        if (previous.empty())
            files.removeSums();
        else
            files.writeSums(previous);
        return false;
    }
    // Should this fail, the checksum file still names the new record.
    files.writeSums(sum);
    return true;
}

bool ReplaceHostSavePair(const std::string& host, const std::string& bytes)
{
    return ReplaceHostSavePair(host, bytes, MakeSumText(bytes));
}

bool ReplaceHostSavePair(const std::string& host, const std::string& bytes, const std::string& sum)
{
    const std::string temp = host + ".tmp";
    const std::string sums = host + ".sum";
    SavePairFiles files;
    // The lambdas hold references to this function's locals, which is sound only because
    // ReplaceSavePair finishes before they go away. A missing checksum file reads as "", which
    // makes a rollback remove the file instead of rewriting it.
    files.readSums = [&sums] {
        std::ifstream in(sums, std::ios::binary);
        std::stringstream text;
        if (in) text << in.rdbuf();
        return text.str();
    };
    files.writeTemp = [&temp](const std::string& b) { return Vesk::WriteHostFileSynced(temp, b.data(), b.size()); };
    files.commitTemp = [&temp, &host] { return Vesk::ReplaceHostFile(temp, host); };
    files.dropTemp = [&temp] { ::unlink(temp.c_str()); };
    files.writeSums = [&sums](const std::string& t) { return Vesk::SaveHostFileAtomically(sums, t.data(), t.size()); };
    files.removeSums = [&sums] { ::unlink(sums.c_str()); };
    return ReplaceSavePair(bytes, sum, files);
}

}  // namespace Duv
