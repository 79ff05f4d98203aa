/*
 * Gives tests temporary folders, guards that change a process-wide setting until they are
 * destroyed, and plain file helpers. Guards of one kind that overlap must end in reverse order,
 * since each puts back what it found.
 */
#include "tests/support/TestSupport.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace civtest {

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "civtest_XXXXXX").string();
    // mkdtemp fills in the X's in place, so the path is taken only afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

std::string TempDir::operator/(const std::string& name) const { return m_path + "/" + name; }

FullDisk::FullDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    // Crossing the limit raises SIGXFSZ, which by default ends the process; ignored, the write
    // fails with an error instead.
    m_oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    // Only the soft limit drops, so the destructor can raise it again without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    signal(SIGXFSZ, m_oldHandler);
}

std::string SourceDir() {
    if (const char* s = std::getenv("CIV_SOURCE_DIR")) return s;
    return CIV_SOURCE_DIR_DEFAULT;
}

std::string BinaryDir() {
    if (const char* b = std::getenv("CIV_BINARY_DIR")) return b;
    return CIV_BINARY_DIR_DEFAULT;
}

std::string DataDir() { return SourceDir() + "/data"; }

void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

bool FileExists(const std::string& path) { return fs::exists(path); }

int PermissionsOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// A file requested with 0666 comes out as 0644.
CommonUmask::CommonUmask() : m_old(::umask(022)) {}

CommonUmask::~CommonUmask() { ::umask(m_old); }

}  // namespace civtest
