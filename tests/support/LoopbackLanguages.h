#pragma once
// The translation service on the loopback HTTPS server: POST
// "/translate/list.php" answers the list the test set (and records each
// form), GET "/translate/files/<name>" the bytes stored under that name
// (packs and flags), 404 otherwise. MakeZip builds packs in memory with any
// entry names, links and sizes, so a test can serve good, hostile, oversize
// and malformed packs. Added to a LoopbackHttpsRoutes by path prefix.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/LoopbackServer.h"

namespace civtest {

struct ZipEntry {
    std::string name;
    std::string body;
    bool link = false;  // a Unix symbolic link whose target is the body
};
std::string MakeZip(const std::vector<ZipEntry>& entries);

class LoopbackLanguages {
public:
    void AddTo(LoopbackHttpsRoutes& routes);
    void SetList(const std::string& text);
    void SetFile(const std::string& name, const std::string& bytes);
    // The address of a stored file on this server.
    static std::string FileUrl(const std::string& base, const std::string& name)
    {
        return base + "/translate/files/" + name;
    }
    std::vector<std::map<std::string, std::string>> ListForms();
    int FileRequests(const std::string& name);

private:
    std::mutex m_mutex;
    std::string m_list = "[]";
    std::map<std::string, std::string> m_files;
    std::map<std::string, int> m_fileRequests;
    std::vector<std::map<std::string, std::string>> m_forms;
};

}  // namespace civtest
