/*
 * Sends a user's report as an HTTPS form, optionally with a zip of the profile folder. Send checks
 * the address, packs the files and posts through the one shared transport; the outcome comes back
 * through OnReply and ends in Complete, which calls the caller's function.
 */
#include "engine/core/SupportReport.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <strings.h>

#include "engine/core/Archive.h"
#include "engine/core/Encodings.h"
#include "engine/core/File.h"
#include "engine/core/NameTables.h"
#include "platform/s3eFile.h"

namespace Vesk {
namespace {

// Not deleted here, so whoever sets it must keep it alive or reset it to null.
SupportReportTransport* s_transport = nullptr;

// False only when the file cannot be opened. An empty file gives an empty string, and a short read
// is cut to the bytes received.
bool ReadWhole(const char* path, std::string& out)
{
    s3eFileHandle f = s3eFileOpen(path, "rb");
    if (!f) return false;
    int32_t size = s3eFileGetSize(f);
    out.assign(size > 0 ? size_t(size) : 0, '\0');
    uint32_t read = size > 0 ? s3eFileRead(out.data(), 1, uint32_t(size), f) : 0;
    out.resize(read);
    s3eFileClose(f);
    return true;
}

}  // namespace

void SetSupportReportTransport(SupportReportTransport* transport) { s_transport = transport; }
SupportReportTransport* GetSupportReportTransport() { return s_transport; }

// PostForm was handed this object by reference, so the transport must be told before it goes away.
SupportReport::~SupportReport()
{
    if (s_transport) s_transport->Withdraw(*this);
}

bool SupportReport::HoldsCredentials(const char* path)
{
    if (!path) return false;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    // "profiles_config" (.v2) and its backups carry each profile's online
    // account: login, password digests and sign-in tokens.
    return strncasecmp(name, "profiles_config", 15) == 0;
}

void SupportReport::Send()
{
    // Without an address nothing happens, and the completion function is not called either.
    if (url.IsEmpty()) return;
    if (!File::IsHttpsUrl(url)) {
        std::fprintf(stderr, "SupportReport: refusing to send over a non-HTTPS address\n");
        Complete(false);
        return;
    }
    // Must precede Post, because BuildForm reads the archive back from disk.
    if (attachData) ZipUserData();
    Post();
}

void SupportReport::ZipUserData()
{
    // Removes an earlier archive, so old data is not attached if no new one gets written.
    s3eFileDelete(kArchiveName);
    attachments.assign(1, String(kArchiveName));
    FileList all;
    all.AddDirectory(String("ram://profiles/"), true);
    FileList packed;
    for (const FileList::Entry& entry : all.Entries())
        if (!HoldsCredentials(entry.name.CStr())) packed.AddFile(entry.name);
    packed.WriteZip(kArchiveName);
}

std::vector<FormField> SupportReport::BuildForm() const
{
    std::vector<FormField> fields;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char when[64];
    asctime_r(&local, when);  // ends with a line feed
    String info = GetDeviceId();
    info += "\n";
    info += when;
    info += text;
    fields.push_back({String("info"), info});
    if (!gameId.IsEmpty()) fields.push_back({String("gameID"), gameId});
    std::string archive;
    // An unreadable archive just leaves out the data field; the text is still sent.
    if (attachData && ReadWhole(kArchiveName, archive))
        fields.push_back({String("data"), ToBase64(archive.data(), int(archive.size()))});
    return fields;
}

void SupportReport::Post()
{
    // A refused post fails at once; an accepted one is finished by OnReply.
    if (!s_transport || !s_transport->PostForm(url, BuildForm(), *this)) Complete(false);
}

// Only status 200 counts as success; even 204 is reported as a failure.
void SupportReport::OnReply(bool transportError, int httpStatus) { Complete(!transportError && httpStatus == 200); }

void SupportReport::Complete(bool success)
{
    if (completionFunction) completionFunction(completionObject, success);
}

}  // namespace Vesk
