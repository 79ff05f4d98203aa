// Machine identity from systemd's machine id (or D-Bus's copy of it), shown
// in the registry's GUID form: 8-4-4-4-12 lower-case hexadecimal digits.
#include "platform/s3eMachineId.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/linux/MachineId.h"

namespace {

// The 32 digits of a machine-id file, or empty when it holds none.
std::string ReadIdDigits(const char* file)
{
    FILE* f = std::fopen(file, "rb");
    if (!f) return std::string();
    char buf[64];
    size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    std::string digits;
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(buf[i]);
        if (std::isxdigit(c)) {
            digits += char(std::tolower(c));
        } else if (c == '\n' || c == '\r') {
            break;
        } else {
            return std::string();
        }
    }
    return digits.size() == 32 ? digits : std::string();
}

}  // namespace

void s3eReadMachineGuidFrom(const char* const* files, int fileCount, char* out, unsigned int* size)
{
    if (!out || !size) return;
    for (int i = 0; i < fileCount; ++i) {
        std::string d = ReadIdDigits(files[i]);
        if (d.empty()) continue;
        std::string guid = d.substr(0, 8) + "-" + d.substr(8, 4) + "-" + d.substr(12, 4) + "-" + d.substr(16, 4) +
                           "-" + d.substr(20, 12);
        unsigned int byteCount = unsigned(guid.size()) + 1;
        if (*size > byteCount) std::memcpy(out, guid.c_str(), byteCount);
        return;
    }
}

void s3eGetMachineGuid(char* out, unsigned int* size)
{
    static const char* const kFiles[] = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
    s3eReadMachineGuidFrom(kFiles, 2, out, size);
}
