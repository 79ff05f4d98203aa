#pragma once
// Small helpers shared by the test programs.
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

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace civtest
