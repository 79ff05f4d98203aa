#pragma once
// Small helpers shared by the test programs.
#include <sys/resource.h>
#include <sys/types.h>

#include <csignal>
#include <string>

namespace civtest {

// A fresh private folder under the system temp folder, removed with its
// contents when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }
    // Path() + "/" + name
    std::string operator/(const std::string& name) const;

private:
    std::string m_path;
};

// The repository's folder (tests get it from the environment, else the build's idea of it).
std::string SourceDir();
// The build folder of the test programs.
std::string BinaryDir();
// The repository's shipped data folder ("data").
std::string DataDir();

// Files this process writes cannot grow beyond the limit while the object
// lives, as on a disk that fills up: the write that crosses it fails.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_old{};
    sighandler_t m_oldHandler = SIG_DFL;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// The permission bits of a file or folder (its mode & 0777); -1 when it is not there.
int PermissionsOf(const std::string& path);

// The common umask 022 while the object lives, so that what is made without
// a private mode of its own shows it (readable by every user).
class CommonUmask {
public:
    CommonUmask();
    ~CommonUmask();
    CommonUmask(const CommonUmask&) = delete;
    CommonUmask& operator=(const CommonUmask&) = delete;

private:
    mode_t m_old;
};

}  // namespace civtest
