/*
 * Builds zip archives by way of a temporary file, and serves a language list and stored files over
 * the loopback routes. The test fills in the answers with SetList and SetFile, the route handlers
 * read them and record what was asked, and the test reads the records back. One mutex guards that
 * state, so a test may change it between requests. The handlers hold a pointer to this object,
 * which must outlive the routes it was added to.
 */
#include "tests/support/LoopbackLanguages.h"

#include <minizip/zip.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace civtest {

std::string MakeZip(const std::vector<ZipEntry>& entries)
{
    char path[] = "/tmp/civ_zip_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return std::string();
    close(fd);
    zipFile zip = zipOpen64(path, APPEND_STATUS_CREATE);
    for (const ZipEntry& entry : entries) {
        // The upper 16 bits of the attributes hold the Unix mode; 0120777 is a symbolic link with
        // full permissions.
        zip_fileinfo info{};
        // Made on Unix, so that the mode in the attributes counts.
        if (entry.link) info.external_fa = uLong(0120777u) << 16;
        // The negative window size selects raw deflate, as zip needs. In the version field the
        // high byte 3 means Unix and the low byte 20 means version 2.0.
        zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                (3 << 8) | 20, 0, 0);
        zipWriteInFileInZip(zip, entry.body.data(), unsigned(entry.body.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::remove(path);
    return bytes.str();
}

void LoopbackLanguages::AddTo(LoopbackHttpsRoutes& routes)
{
    routes.Add("/translate/list.php", [this](const LoopbackHttpsServer::Request& request) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_forms.push_back(request.form);
        LoopbackHttpsServer::Reply reply;
        reply.body = m_list;
        return reply;
    });
    routes.Add("/translate/files/", [this](const LoopbackHttpsServer::Request& request) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::string name = request.path.substr(std::string("/translate/files/").size());
        // Counted before the lookup, so requests answered with 404 count as well.
        ++m_fileRequests[name];
        LoopbackHttpsServer::Reply reply;
        auto it = m_files.find(name);
        if (it == m_files.end()) {
            reply.status = 404;
            return reply;
        }
        reply.body = it->second;
        reply.contentType = "application/octet-stream";
        return reply;
    });
}

void LoopbackLanguages::SetList(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_list = text;
}

void LoopbackLanguages::SetFile(const std::string& name, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_files[name] = bytes;
}

std::vector<std::map<std::string, std::string>> LoopbackLanguages::ListForms()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_forms;
}

int LoopbackLanguages::FileRequests(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fileRequests[name];
}

}  // namespace civtest
