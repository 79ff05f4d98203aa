// libFuzzer entry point for unpacking an archive held in memory, with the
// check that matters: whatever the archive names, every file written lands
// below the destination folder, and nothing outside it changes.
#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/FileUtils.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"

namespace {

// "rom://" and "ram://" on folders of a private scratch folder
struct Drives {
    std::string root, rom, ram, destination;
    Drives()
    {
        char pattern[] = "/tmp/fuzz_unzip_XXXXXX";
        root = mkdtemp(pattern);
        rom = root + "/rom";
        ram = root + "/ram";
        destination = ram + "/dest/";
        mkdir(rom.c_str(), 0700);
        mkdir(ram.c_str(), 0700);
        s3eConfigInit();
        s3eFileInit();
        s3eFileSetDrivePath("rom://", rom.c_str());
        s3eFileSetDrivePath("ram://", ram.c_str());
        s3eFileSetKeepCase(true);
        // An archive that inflates to much more is cut short like on a full disk
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 8u << 20;
        setrlimit(RLIMIT_FSIZE, &limit);
        atexit([] { Vesk::RemoveDirectoryTree(Get().root.c_str()); });
    }
    // Never destroyed, so the scratch folder is still known at exit
    static Drives& Get()
    {
        static Drives* drives = new Drives();
        return *drives;
    }
};

// Every entry below folder (host paths), folders included
void Walk(const std::string& folder, std::vector<std::string>& out)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        out.push_back(path);
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) Walk(path, out);
    }
    closedir(dir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    Drives& drives = Drives::Get();
    Vesk::UnzipToFolder(data, int(size), "dest/");
    std::vector<std::string> found;
    Walk(drives.root, found);
    for (const std::string& path : found) {
        if (path == drives.rom || path == drives.ram || path + "/" == drives.destination) continue;
        if (path.compare(0, drives.destination.size(), drives.destination) != 0) __builtin_trap();
    }
    Vesk::RemoveDirectoryTree(drives.destination.c_str());
    return 0;
}
