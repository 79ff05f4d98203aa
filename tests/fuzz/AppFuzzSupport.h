#pragma once
// What the fuzz targets of the application's readers share: the input is
// written to a file on the "ram://" drive (a scratch folder) and read the way
// the program reads it, or handed over directly where the reader takes bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/core/Config.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eFile.h"
#include "platform/s3eModules.h"

namespace appfuzz {

// Drives on a scratch folder, assertions and error boxes off, a recording
// render device for the textures some readers make.
inline void StartOnce()
{
    static bool started = false;
    if (started) return;
    started = true;
    s3eDeviceInit(S3E_DEVICE_INIT_PRESTART | S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_ERROR);
    s3eDeviceSetApplicationRunning(true);
    s3eDebugSetInt(2, 0);
    char folder[] = "/tmp/civ-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    s3eFileSetDrivePath("rom://", folder);
    s3eFileSetDrivePath("ram://", folder);
    // The profiles index lies in a folder of its own.
    if (mkdir((std::string(folder) + "/profiles").c_str(), 0700) != 0) std::abort();
    static Vesk::RecordingRenderDevice device;
    Vesk::SetRenderDevice(&device);
}

// Writes the input where the readers look for it.
inline void WriteInput(const char* name, const uint8_t* data, size_t size)
{
    s3eFileHandle f = s3eFileOpen(name, "wb");
    if (!f) std::abort();
    if (size) s3eFileWrite(data, 1, uint32_t(size), f);
    s3eFileClose(f);
}

// A file of the host (up to 1 MiB) copied onto a drive; false when it cannot be read.
inline bool CopyHostFile(const char* hostPath, const char* name)
{
    FILE* in = std::fopen(hostPath, "rb");
    if (!in) return false;
    std::vector<uint8_t> bytes(1 << 20);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    std::fclose(in);
    WriteInput(name, bytes.data(), bytes.size());
    return true;
}

// A stored data tree: with an even first byte the rest is YAML text, written
// in the reader's binary form (so that kept inputs stay readable); with an
// odd one the rest is written as it is.
inline void WriteTree(const char* name, const uint8_t* data, size_t size, int encoding)
{
    if (size < 1) return WriteInput(name, data, 0);
    if (data[0] & 1) return WriteInput(name, data + 1, size - 1);
    Vesk::RefPtr<Vesk::Config> tree = Vesk::ParseYaml(reinterpret_cast<const char*>(data + 1), int(size - 1));
    Vesk::String bytes;
    if (tree) tree->ToBinary(bytes, encoding);
    WriteInput(name, reinterpret_cast<const uint8_t*>(bytes.CStr()), size_t(bytes.Length()));
}

// Splits the input at its first zero byte: the part before it and the rest
// (no zero: all of it is the rest).
inline std::pair<std::string, std::string> SplitAtZero(const uint8_t* data, size_t size)
{
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    if (!zero) return {std::string(), std::string(reinterpret_cast<const char*>(data), size)};
    return {std::string(reinterpret_cast<const char*>(data), size_t(zero - data)),
            std::string(reinterpret_cast<const char*>(zero + 1), size - size_t(zero + 1 - data))};
}

}  // namespace appfuzz
