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

std::string MakeSumText(const std::string& bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    for (size_t done = 0; done < bytes.size();) {
        const uInt chunk = uInt(std::min<size_t>(bytes.size() - done, 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + done), chunk);
        done += chunk;
    }
    char text[64];
    std::snprintf(text, sizeof(text), "crc32 %08lx size %zu\n", static_cast<unsigned long>(crc), bytes.size());
    return text;
}

bool SumNames(const std::string& sumText, const std::string& bytes)
{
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
    const std::string previous = files.readSums();
    const std::string sum = MakeSumText(bytes);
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
    const std::string temp = host + ".tmp";
    const std::string sums = host + ".sum";
    SavePairFiles files;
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
    return ReplaceSavePair(bytes, files);
}

}  // namespace Duv
