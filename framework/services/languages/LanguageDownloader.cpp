/*
 * Keeps a table of downloadable languages in step with a remote list, fetches their flags and
 * packs over HTTP and installs the packs. The saved table is loaded on construction; a later list
 * reply is merged into it, entries not marked seen are dropped, and the result is saved and
 * announced. Callers run ResetSeen before RequestList if languages gone since an earlier list are
 * to be dropped. Replies arrive in static callbacks that find their owner by comparing request
 * pointers, so a request must leave the manager through Release before it is destroyed. Listeners
 * hear of each finished step by a data event.
 */
#include "framework/services/languages/LanguageDownloader.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Archive.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Localization.h"
#include "engine/net/ServiceAddresses.h"
#include "framework/services/social/SafeLinks.h"
#include "platform/s3eFile.h"

namespace Duv {

const char kLanguageDownloaderTypeName[] = "LanguageDownloader";
const char kLangListDownloadEventName[] = "LangListDownloadEvent";
const char kLangDownloadingEventName[] = "LangDownloadingEvent";
const char kLangDownloadedEventName[] = "LangDownloadedEvent";
const char kLangDownloadErrorName[] = "LangDownloadError";
const char kFlagDownloadedEventName[] = "FlagDownloadedEvent";
const char kTranslationServiceSetting[] = "TranslationServiceUrl";
const char kDownloadedLangsFile[] = "downloadedLangs";
// The trailing slash is needed here and in the fonts folder: paths are made by appending a name
// directly.
const char kLangTempFolder[] = "langTemp/";
const char kLanguageFontsFolder[] = "langFonts/";

namespace {

// Keys of the texts, in the service's list and in the saved file alike. The order must match the
// fields in TextField, since both are indexed by the same number: index 3 is "download" here and
// entry.download there. A new text needs an entry in both arrays.
const char* const kTexts[] = {"disclaimer", "madeBy",  "joinUs",         "download",
                              "update",     "downloading", "retry", "downloadFailed", "cancel"};

// Gives the field that belongs to kTexts[index], so that reading, merging and saving can share one
// loop. The index is not checked and must be below the size of kTexts.
Vesk::String* TextField(LanguageEntry& entry, size_t index)
{
    Vesk::String* const fields[] = {&entry.disclaimer, &entry.madeBy,  &entry.joinUs,
                                    &entry.download,   &entry.update,  &entry.downloading,
                                    &entry.retry,      &entry.downloadFailed, &entry.cancel};
    return fields[index];
}

// Only the service's own host is asked for packs and flags.
bool OnServiceHost(const Vesk::String& url)
{
    const Vesk::String host = HttpsHost(url);
    // The test for an empty host is needed: without a configured service the right side is empty
    // too, and two empty hosts would compare equal.
    return !host.IsEmpty() && host == HttpsHost(LanguageDownloader::ServiceAddress());
}

// Three outcomes: a missing key gives the kept value, an address on the service's host gives
// itself, and one on another host gives an empty string, not the kept value.
Vesk::String CheckedAddress(const Vesk::Config& element, const char* key, const Vesk::String& kept)
{
    if (!element.HasScalar(key)) return kept;
    const Vesk::String url = element.GetString(key, "");
    return OnServiceHost(url) ? url : Vesk::String();
}

// A missing list becomes an empty sequence, so a new or merged entry has a node to save.
Vesk::RefPtr<Vesk::Config> FontsOf(const Vesk::Config& element)
{
    if (element.HasSequence("fonts")) return element.GetRef("fonts");
    return Vesk::RefPtr<Vesk::Config>(new Vesk::ConfigSequence);
}

// A file of the unpacked pack, under the folder name in either case (the
// pack's "localization_strings/" is the program's "Localization_strings/").
Vesk::String PackFile(const Vesk::String& relative)
{
    // The exact spelling is tried first; the lower case form is only the fallback.
    const Vesk::String exact = Vesk::String("ram://") + kLangTempFolder + relative;
    if (s3eFileCheckExists(exact.CStr())) return exact;
    std::string lower = relative.CStr();
    const size_t slash = lower.find('/');
    // Only the folder before the first slash is folded; the file name keeps its case.
    // "Localization_strings/Common.yaml" is looked for as "localization_strings/Common.yaml".
    // Without a slash the loop does not run and the same path is tried twice.
    for (size_t i = 0; i < slash && slash != std::string::npos; ++i)
        lower[i] = char(std::tolower(static_cast<unsigned char>(lower[i])));
    const Vesk::String folded = Vesk::String("ram://") + kLangTempFolder + lower.c_str();
    return s3eFileCheckExists(folded.CStr()) ? folded : Vesk::String();
}

bool CopyInto(const Vesk::String& source, const Vesk::String& target)
{
    std::string bytes;
    if (!Vesk::ReadFileBytes(source.CStr(), bytes)) return false;
    const Vesk::String path = Vesk::String("ram://") + target;
    Vesk::CreateRamDirectories(path.CStr());
    return Vesk::SaveFileAtomically(path.CStr(), bytes.data(), bytes.size());
}

}  // namespace

bool IsLanguageId(const Vesk::String& id)
{
    if (id.Length() < 1 || id.Length() > 8) return false;
    for (int i = 0; i < id.Length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(id.CharAt(i));
        // The range test comes before isalnum, whose answer for bytes from 0x80 up depends on the
        // locale. "EN" passes; "pt-BR" fails on the hyphen, and a slash or dot fails as well, so
        // an id cannot change the folder of a path built from it.
        if (c >= 0x80 || !std::isalnum(c)) return false;
    }
    return true;
}

bool IsPackFontName(const Vesk::String& name)
{
    const std::string text = name.CStr();
    // Five characters is the shortest possible name, as in "a.ttf". A leading dot is refused, and
    // the loop below lets no slash or backslash through, so the name stays within one folder.
    if (text.size() < 5 || text.size() > 64 || text[0] == '.') return false;
    for (unsigned char c : text)
        if (c >= 0x80 || !(std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ' ')) return false;
    std::string end = text.substr(text.size() - 4);
    // The ending is compared in lower case, so "Title.TTF" is accepted too; the caller's name is
    // not changed.
    for (char& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
    return end == ".ttf" || end == ".otf";
}

Vesk::String FlagPath(const Vesk::String& id, bool highlighted)
{
    return Vesk::String("MenuScene/flag_") + id + (highlighted ? "_hl" : "") + ".png";
}

Vesk::String PackFontPath(const Vesk::String& id, const Vesk::String& name)
{
    return Vesk::String(kLanguageFontsFolder) + id + "/" + name;
}

// The names are checked here, when the fonts are used, since the fonts node is kept and saved just
// as the list gave it. A pair that is not exactly two items, or whose name fails IsPackFontName,
// is left out without failing the rest.
std::vector<std::pair<Vesk::String, int32_t>> LanguageEntry::GetFonts() const
{
    std::vector<std::pair<Vesk::String, int32_t>> out;
    if (!fonts || !fonts->IsSequence()) return out;
    for (const auto& pair : fonts->GetItems())
        if (pair && pair->IsSequence() && pair->GetSize() == 2 && IsPackFontName(pair->GetItem(0)->AsString()))
            out.emplace_back(pair->GetItem(0)->AsString(), pair->GetItem(1)->AsInt());
    return out;
}

// --- the downloader -----------------------------------------------------------------------------

LanguageDownloader::LanguageDownloader(Host host) : m_host(std::move(host))
{
    if (!Vesk::Config::FileExists(kDownloadedLangsFile, "yaml")) return;
    Vesk::RefPtr<Vesk::Config> stored = Vesk::Config::LoadBinary(kDownloadedLangsFile);
    // Goes through the same code as a service list, but with stored set: install states are read
    // back, no flags are requested and nothing is dropped as unseen.
    if (stored) TakeList(stored.Get(), true);
}

// Requests carry a raw pointer to this object as their user data, so they all have to be withdrawn
// here; otherwise a late reply would call into a destroyed downloader.
LanguageDownloader::~LanguageDownloader()
{
    Reset();
    Release(m_listRequest);
}

// The pointer comparison is a shortcut for callers that pass the constant itself; other strings
// are compared by content. A null name skips strcmp and goes to the base class.
bool LanguageDownloader::IsKindOf(const char* typeName) const
{
    return typeName == kLanguageDownloaderTypeName ||
           (typeName && std::strcmp(typeName, kLanguageDownloaderTypeName) == 0) ||
           Vesk::DataProvider::IsKindOf(typeName);
}

Vesk::String LanguageDownloader::ServiceAddress()
{
    const Vesk::String address = Vesk::GetServiceAddress(kTranslationServiceSetting);
    return HttpsHost(address).IsEmpty() ? Vesk::String() : address;
}

// The manager was given a bare pointer, so the request is taken out of it before being destroyed.
// Afterwards the holder is null, which is what IsDownloading, IsListPending and the guards against
// a second request test. An empty holder is accepted.
void LanguageDownloader::Release(std::unique_ptr<Vesk::HttpRequest>& request)
{
    if (!request) return;
    if (Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get()) manager->Remove(request.get());
    request.reset();
}

// Both containers refer to the same entries and are emptied together. The requests are released
// explicitly because an entry may live on in a RefPtr held elsewhere.
void LanguageDownloader::Reset()
{
    for (auto& entry : m_languages) {
        Release(entry->downloadRequest);
        Release(entry->flagRequest);
        Release(entry->flagHLRequest);
    }
    m_languages.clear();
    m_byId.clear();
}

Vesk::RefPtr<LanguageEntry> LanguageDownloader::FindLanguage(const Vesk::String& id) const
{
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

bool LanguageDownloader::IsUpdateAvailable(const Vesk::String& id) const
{
    Vesk::RefPtr<LanguageEntry> entry = FindLanguage(id);
    return entry && entry->updated;
}

// TakeList sets the marks but does not clear them, so a language seen in an earlier list survives
// a later one that lacks it unless this is called in between.
void LanguageDownloader::ResetSeen()
{
    for (auto& entry : m_languages) entry->seen = false;
}

void LanguageDownloader::RequestList()
{
    Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get();
    const Vesk::String base = ServiceAddress();
    // A pending request, no manager or no usable address makes the call do nothing, and no event
    // is sent.
    if (m_listRequest || !manager || base.IsEmpty()) return;
    m_listRequest = std::make_unique<Vesk::HttpRequest>();
    m_listRequest->method = Vesk::HttpRequest::kPost;
    m_listRequest->url = base + "/translate/list.php";
    m_listRequest->AddFormField("login", m_host.login ? m_host.login() : Vesk::String());
    m_listRequest->AddFormField("gameID", Vesk::String::Format("%d", int(m_host.gameId)));
    m_listRequest->AddFormField("sd", "0");
    // A host without a serverName function counts as "production", for which the field is left
    // out.
    const Vesk::String server = m_host.serverName ? m_host.serverName() : Vesk::String("production");
    if (!(server == "production")) m_listRequest->AddFormField("server", server);
    m_listRequest->callback = &LanguageDownloader::OnReply;
    m_listRequest->userData = this;
    manager->Add(m_listRequest.get());
}

// Handles both the saved file (stored true) and a service reply (stored false). Saved entries
// replace the table and bring their install states; service elements are merged into known entries
// or added as new ones.
void LanguageDownloader::TakeList(const Vesk::Config* list, bool stored)
{
    if (stored) Reset();
    for (const auto& element : list->GetItems()) {
        if (!element || !element->IsMapping()) continue;
        const Vesk::String id = element->GetString("id", "unknown");
        // The id names files: nothing else is taken.
        if (id == "unknown" || !IsLanguageId(id)) continue;
        Vesk::RefPtr<LanguageEntry> entry = FindLanguage(id);
        // If the service lists an id twice, the second element lands here too and is merged into
        // the entry just added.
        if (entry && !stored) {
            Merge(*entry, *element);
            entry->seen = true;
            if (entry->updated) DownloadFlags(*entry);
            continue;
        }
        if (entry) continue;  // the first of two stored entries of one id
        const Vesk::String url = element->GetString("url", "");
        // A new language needs a pack address on the service's host. Saved addresses are taken as
        // they are, because StartDownload and DownloadFlags check the host again before any
        // request.
        if (!stored && !OnServiceHost(url)) continue;
        entry = new LanguageEntry;
        entry->id = id;
        entry->name = element->GetString("name", "");
        entry->url = url;
        entry->timestamp = element->GetInt64("timestamp", 0);
        entry->flipFlag = element->GetBool("flipFlag", false);
        entry->flagData = stored ? element->GetString("flagData", "") : CheckedAddress(*element, "flagData", "");
        entry->flagDataHL = stored ? element->GetString("flagDataHL", "") : CheckedAddress(*element, "flagDataHL", "");
        for (size_t i = 0; i < std::size(kTexts); ++i) *TextField(*entry, i) = element->GetString(kTexts[i], "");
        for (const auto& translator : element->GetItemsOf("translators"))
            if (translator && translator->IsScalar()) entry->translators.push_back(translator->AsString());
        entry->fonts = FontsOf(*element);
        if (stored) {
            entry->downloaded = element->GetBool("downloaded", false);
            entry->flagDownloaded = element->GetBool("flagDownloaded", false);
            entry->flagHLDownloaded = element->GetBool("flagHLDownloaded", false);
            entry->updated = element->GetBool("updated", false);
        }
        m_languages.push_back(entry);
        m_byId[id] = entry;
        if (!stored) {
            entry->seen = true;
            DownloadFlags(*entry);
        }
    }
    // Sweep of the languages the service no longer lists. Their requests are released before the
    // entry goes, and the map and the vector lose it together. Only an entry removed here can set
    // currentGone, so a current language that was not in the table does not cause a switch.
    if (!stored) {
        const Vesk::String current = m_host.language ? m_host.language() : Vesk::String("EN");
        bool currentGone = false;
        for (auto it = m_languages.begin(); it != m_languages.end();) {
            if ((*it)->seen) {
                ++it;
                continue;
            }
            currentGone = currentGone || (*it)->id == current;
            Release((*it)->downloadRequest);
            Release((*it)->flagRequest);
            Release((*it)->flagHLRequest);
            m_byId.erase((*it)->id);
            it = m_languages.erase(it);
        }
        // Called after the loop, when the vector and the map agree again, so a host that calls
        // back into this object cannot upset the iteration.
        if (currentGone && m_host.switchLanguage) m_host.switchLanguage("EN");
    }
    // Saved before the event, so listeners are told of a table that has already been handed to
    // storage.
    Save();
    Notify(Vesk::RefPtr<Vesk::DataEvent>(new LangListDownloadEvent));
}

// Texts are refreshed from every list; the other fields change only with a newer timestamp. With
// 100 kept, an element of 100 changes texts alone, while one of 120 also brings name, address,
// translators, fonts and flags.
void LanguageDownloader::Merge(LanguageEntry& entry, const Vesk::Config& element)
{
    for (size_t i = 0; i < std::size(kTexts); ++i) {
        // The present text is the fallback, so a key missing from the element leaves it unchanged.
        Vesk::String* field = TextField(entry, i);
        *field = element.GetString(kTexts[i], field->CStr());
    }
    if (element.GetInt64("timestamp", 0) <= entry.timestamp) return;
    // Only an installed pack can be out of date; for one not yet installed, the new address and
    // timestamp are enough.
    if (entry.downloaded) entry.updated = true;
    entry.timestamp = element.GetInt64("timestamp", 0);
    entry.name = element.GetString("name", entry.name.CStr());
    if (element.HasScalar("url")) {
        const Vesk::String url = element.GetString("url", "");
        // An address on another host is ignored and the old one kept, unlike the flag addresses
        // below, which become empty.
        if (OnServiceHost(url)) entry.url = url;
    }
    if (element.HasSequence("translators") && !element.GetItemsOf("translators").empty()) {
        entry.translators.clear();
        for (const auto& translator : element.GetItemsOf("translators"))
            if (translator && translator->IsScalar()) entry.translators.push_back(translator->AsString());
    }
    entry.fonts = FontsOf(element);
    const Vesk::String flag = CheckedAddress(element, "flagData", Vesk::String());
    // Only a changed address clears the downloaded mark and so lets DownloadFlags fetch the
    // picture again. A newer timestamp with the same address keeps the picture.
    if (!(flag == entry.flagData)) {
        entry.flagData = flag;
        entry.flagDownloaded = false;
    }
    const Vesk::String flagHL = CheckedAddress(element, "flagDataHL", Vesk::String());
    if (!(flagHL == entry.flagDataHL)) {
        entry.flagDataHL = flagHL;
        entry.flagHLDownloaded = false;
    }
    entry.flipFlag = element.GetBool("flipFlag", false);
}

// Writes the whole table, under the keys TakeList reads back; a key changed here must change
// there. The seen mark and running requests are not written, so a loaded entry starts unseen and
// idle.
void LanguageDownloader::Save() const
{
    Vesk::RefPtr<Vesk::Config> list(new Vesk::ConfigSequence);
    for (const auto& entry : m_languages) {
        Vesk::RefPtr<Vesk::Config> m(new Vesk::ConfigMapping);
        m->Set("name", new Vesk::ConfigScalar(entry->name));
        m->Set("timestamp", new Vesk::ConfigScalar((long long)entry->timestamp));
        m->Set("url", new Vesk::ConfigScalar(entry->url));
        m->Set("id", new Vesk::ConfigScalar(entry->id));
        for (size_t i = 0; i < std::size(kTexts); ++i)
            m->Set(kTexts[i], new Vesk::ConfigScalar(*TextField(*entry, i)));
        Vesk::RefPtr<Vesk::Config> translators(new Vesk::ConfigSequence);
        for (const Vesk::String& t : entry->translators) translators->Append(new Vesk::ConfigScalar(t));
        m->Set("translators", translators.Get());
        m->Set("fonts", entry->fonts ? entry->fonts.Get() : new Vesk::ConfigSequence);
        m->Set("flipFlag", new Vesk::ConfigScalar(entry->flipFlag));
        m->Set("downloaded", new Vesk::ConfigScalar(entry->downloaded));
        m->Set("flagData", new Vesk::ConfigScalar(entry->flagData));
        m->Set("flagDataHL", new Vesk::ConfigScalar(entry->flagDataHL));
        m->Set("flagDownloaded", new Vesk::ConfigScalar(entry->flagDownloaded));
        m->Set("flagHLDownloaded", new Vesk::ConfigScalar(entry->flagHLDownloaded));
        m->Set("updated", new Vesk::ConfigScalar(entry->updated));
        list->Append(m.Get());
    }
    list->SaveBinary(kDownloadedLangsFile);
}

void LanguageDownloader::DownloadFlags(LanguageEntry& entry)
{
    Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get();
    if (!manager) return;
    // References to the entry's own fields, so one loop serves both pictures and what it assigns
    // through them lands in the entry.
    struct Flag {
        const Vesk::String& url;
        bool& downloaded;
        std::unique_ptr<Vesk::HttpRequest>& request;
    };
    for (const Flag& flag : {Flag{entry.flagData, entry.flagDownloaded, entry.flagRequest},
                             Flag{entry.flagDataHL, entry.flagHLDownloaded, entry.flagHLRequest}}) {
        // Skips a picture that is already marked, one still on its way and an address off the
        // service's host, so repeated calls do not start a second request.
        if (flag.downloaded || flag.request || !OnServiceHost(flag.url)) continue;
        flag.request = std::make_unique<Vesk::HttpRequest>();
        flag.request->url = flag.url;
        flag.request->maxReplyBytes = kMaxFlagBytes;
        flag.request->callback = &LanguageDownloader::OnFlagReply;
        flag.request->userData = this;
        manager->Add(flag.request.get());
    }
}

void LanguageDownloader::OnFlagReply(Vesk::HttpRequest* request, void* self)
{
    auto* downloader = static_cast<LanguageDownloader*>(self);
    for (auto& entry : downloader->m_languages)
        for (bool highlighted : {false, true}) {
            // The request carries only the downloader, so the entry and the picture are found by
            // asking which holder has this pointer.
            std::unique_ptr<Vesk::HttpRequest>& held = highlighted ? entry->flagHLRequest : entry->flagRequest;
            if (held.get() != request) continue;
            if (request->error == 0 && request->status == 200 && request->reply.Length() > 0) {
                const Vesk::String path = Vesk::String("ram://") + FlagPath(entry->id, highlighted);
                Vesk::CreateRamDirectories(path.CStr());
                Vesk::SaveFileAtomically(path.CStr(), request->reply.CStr(), size_t(request->reply.Length()));
            }
            // A failed flag is not asked for again until the address changes.
            (highlighted ? entry->flagHLDownloaded : entry->flagDownloaded) = true;
            // This destroys the request the callback was given; the reply has to be written out
            // before this point.
            downloader->Release(held);
            downloader->Save();
            downloader->Notify(Vesk::RefPtr<Vesk::DataEvent>(new FlagDownloadedEvent));
            return;
        }
    // No entry holds this request any more, so it is only taken out of the manager, not deleted.
    if (Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get()) manager->Remove(request);
}

// One pack request per language at a time; different languages may load side by side. An unknown
// id, or an address off the service's host, does nothing and sends no event.
void LanguageDownloader::StartDownload(const Vesk::String& id)
{
    Vesk::RefPtr<LanguageEntry> entry = FindLanguage(id);
    Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get();
    if (!entry || entry->downloadRequest || !manager || !OnServiceHost(entry->url)) return;
    entry->downloadRequest = std::make_unique<Vesk::HttpRequest>();
    entry->downloadRequest->url = entry->url;
    entry->downloadRequest->maxReplyBytes = kMaxPackBytes;
    entry->downloadRequest->callback = &LanguageDownloader::OnReply;
    entry->downloadRequest->userData = this;
    manager->Add(entry->downloadRequest.get());
    // Sent when a download starts and also when it is cancelled; IsDownloading on the entry tells
    // the two apart.
    Notify(Vesk::RefPtr<Vesk::DataEvent>(new LangDownloadingEvent));
}

void LanguageDownloader::CancelDownload(const Vesk::String& id)
{
    Vesk::RefPtr<LanguageEntry> entry = FindLanguage(id);
    if (!entry || !entry->downloadRequest) return;
    // Released before the event, so listeners already find IsDownloading false.
    Release(entry->downloadRequest);
    Notify(Vesk::RefPtr<Vesk::DataEvent>(new LangDownloadingEvent));
}

// Unpacks into the temporary folder, checks the result, then copies out the wanted files. The
// result depends on the string tables alone: the main table must load as a mapping, and each table
// found must copy.
bool LanguageDownloader::Install(const LanguageEntry& entry, const Vesk::String& pack)
{
    // Cleared first, or PackFile could find files left from an earlier pack and install them with
    // this one.
    Vesk::RemoveRamFolder(kLangTempFolder);
    Vesk::CreateRamDirectories((Vesk::String("ram://") + kLangTempFolder).CStr());
    Vesk::UnzipLimits limits;
    const Vesk::UnzipReport report = Vesk::UnzipToFolder(pack.CStr(), pack.Length(), kLangTempFolder, limits);
    bool installed = false;
    // The first file is taken as the main table, so the list must not be empty: front() has no
    // meaning on an empty vector.
    const std::vector<Vesk::String> tables = Vesk::GetStringTableFiles(entry.id);
    // The main table must be there and be a table.
    const Vesk::String common = report.opened && report.refused == 0 && !report.stoppedOnError
                                    ? PackFile(tables.front())
                                    : Vesk::String();
    Vesk::RefPtr<Vesk::Config> commonTable = common.IsEmpty() ? nullptr : Vesk::LoadYamlFile(common.CStr());
    if (commonTable && commonTable->IsMapping()) {
        installed = true;
        for (const Vesk::String& table : tables) {
            const Vesk::String source = PackFile(table);
            // CopyInto stands left of the &&, so the remaining tables are still copied after one
            // has failed. A table the pack lacks is passed over and does not count as a failure.
            if (!source.IsEmpty()) installed = CopyInto(source, table) && installed;
        }
        // The names come from the language's entry, not from the pack, so other fonts in the zip
        // are left behind. A font that is missing or cannot be copied does not change the result.
        for (const auto& [font, number] : entry.GetFonts()) {
            const Vesk::String source = PackFile(Vesk::String("fonts/") + font);
            if (!source.IsEmpty()) CopyInto(source, PackFontPath(entry.id, font));
        }
    }
    // Runs on success and failure alike, so no unpacked files stay behind.
    Vesk::RemoveRamFolder(kLangTempFolder);
    return installed;
}

// Shared by the list and the pack requests; the pointer tells which one has ended. Success needs
// no transfer error, status 200 and a body that is not empty.
void LanguageDownloader::OnReply(Vesk::HttpRequest* request, void* self)
{
    auto* downloader = static_cast<LanguageDownloader*>(self);
    const bool ok = request->error == 0 && request->status == 200 && request->reply.Length() > 0;
    if (request == downloader->m_listRequest.get()) {
        // The request goes before the list is taken: a listener may ask again.
        Vesk::String body = request->reply;
        downloader->Release(downloader->m_listRequest);
        // After a failed request, or a reply that is not a sequence, the known languages stay as
        // they are and no event is sent.
        if (!ok) return;
        Vesk::RefPtr<Vesk::Config> list = Vesk::ParseBoundedYaml(body, 20000);
        if (list && list->IsSequence()) downloader->TakeList(list.Get(), false);
        return;
    }
    for (auto& entry : downloader->m_languages) {
        if (entry->downloadRequest.get() != request) continue;
        // The reference keeps the entry alive and the copy keeps the pack's bytes: releasing the
        // request destroys its reply, and a listener may change the table during the events below.
        Vesk::RefPtr<LanguageEntry> keep = entry;
        const Vesk::String pack = request->reply;
        downloader->Release(keep->downloadRequest);
        if (!ok) return;  // a failed transfer: no event, no download any more
        if (!downloader->Install(*keep, pack)) {
            downloader->Notify(Vesk::RefPtr<Vesk::DataEvent>(new LangDownloadError(keep->id)));
            return;
        }
        // On a first install downloaded is still false and there is no update mark to clear, as
        // Merge sets one only for installed packs. On a later install the mark is cleared, since
        // the newer pack is now in place.
        if (keep->downloaded) keep->updated = false;
        keep->downloaded = true;
        downloader->Save();
        downloader->Notify(Vesk::RefPtr<Vesk::DataEvent>(new LangDownloadedEvent(keep->id)));
        return;
    }
    if (Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get()) manager->Remove(request);
}

}  // namespace Duv
