#pragma once
// A saved record and its checksum file ("<record>.sum") are replaced
// together or not at all. The new record is written beside the old one
// first; the checksum file then names both records (the new one first)
// until the new record has taken the old one's place, and the new one alone
// afterwards. Whatever step fails (a full disk, a file-size limit, a cut
// write), the pair on the disk still loads: the old record with a checksum
// file that names it, or the new one.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Duv {

// The checksum line of a record's bytes.
std::string MakeSumText(const std::string& bytes);
// The checksum of a record that grows: the crc of the bytes so far carried
// over the new ones, so a longer record is summed by its new bytes alone.
uint32_t ExtendSumCrc(uint32_t crc, const char* bytes, size_t size);
// The checksum line of a record of that size whose crc is known.
std::string MakeSumText(uint32_t crc, size_t size);
// Whether a checksum file's text names these bytes (on any of its lines).
bool SumNames(const std::string& sumText, const std::string& bytes);

// The file operations the replacement runs on (drive or host paths).
struct SavePairFiles {
    std::function<std::string()> readSums;               // "" without a checksum file
    std::function<bool(const std::string&)> writeTemp;   // the new record beside the old, synced
    std::function<bool()> commitTemp;                    // the new record over the old one
    std::function<void()> dropTemp;
    std::function<bool(const std::string&)> writeSums;   // the checksum file replaced whole
    std::function<void()> removeSums;
};
// False when the record was not replaced (the old pair is then on the disk).
bool ReplaceSavePair(const std::string& bytes, const SavePairFiles& files);
// The same with the record's checksum line already known.
bool ReplaceSavePair(const std::string& bytes, const std::string& sum, const SavePairFiles& files);
// The same on host paths, through the operating system alone (any thread).
bool ReplaceHostSavePair(const std::string& host, const std::string& bytes);
bool ReplaceHostSavePair(const std::string& host, const std::string& bytes, const std::string& sum);

}  // namespace Duv
