#pragma once
// Community translations: the translation service's list of languages (kept
// with each one's install state in "downloadedLangs"), each language's flag
// pictures, and its pack, a zip of string tables and fonts that is unpacked
// into "langTemp/" and installed from there.
//
// Everything from the service is checked before it names a path or a
// request: a language id is a few letters and digits, every address is
// https on the service's own host, a font is a plain file name of the pack.
// A pack is refused whole when an entry would leave its folder, is a link,
// or breaks the size caps; only the language's string tables and the fonts
// its entry names are installed, so a pack never writes over profiles,
// options, saves or achievements.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/DataProvider.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/net/HttpRequest.h"
#include "framework/services/social/NamedDataEvent.h"

namespace Duv {

extern const char kLanguageDownloaderTypeName[];   // "LanguageDownloader"
extern const char kLangListDownloadEventName[];    // "LangListDownloadEvent"
extern const char kLangDownloadingEventName[];     // "LangDownloadingEvent"
extern const char kLangDownloadedEventName[];      // "LangDownloadedEvent"
extern const char kLangDownloadErrorName[];        // "LangDownloadError"
extern const char kFlagDownloadedEventName[];      // "FlagDownloadedEvent"
extern const char kTranslationServiceSetting[];    // "TranslationServiceUrl" of group "Net"
extern const char kDownloadedLangsFile[];          // "downloadedLangs"
extern const char kLangTempFolder[];               // "langTemp/"
extern const char kLanguageFontsFolder[];          // "langFonts/"

// The longest pack and flag picture taken from the service.
inline constexpr uint32_t kMaxPackBytes = 16u << 20;
inline constexpr uint32_t kMaxFlagBytes = 1u << 20;

// A language id that may name files: 1 to 8 ASCII letters and digits.
bool IsLanguageId(const Vesk::String& id);
// A font of a pack: a plain file name ending in ".ttf" or ".otf".
bool IsPackFontName(const Vesk::String& name);
// Where the flag pictures of a language are kept.
Vesk::String FlagPath(const Vesk::String& id, bool highlighted);
// Where an installed pack's font is kept ("langFonts/" + id + "/" + name).
Vesk::String PackFontPath(const Vesk::String& id, const Vesk::String& name);

class LanguageEntry : public Vesk::RefCount {
public:
    Vesk::String id, name, url;
    int64_t timestamp = 0;
    bool updated = false;
    bool flipFlag = false;
    Vesk::String flagData;
    bool flagDownloaded = false;
    Vesk::String flagDataHL;
    bool flagHLDownloaded = false;
    Vesk::String disclaimer, madeBy, joinUs;
    Vesk::String download, update, downloading, retry, downloadFailed, cancel;
    std::vector<Vesk::String> translators;
    // Pairs (font file of the pack, number), as the list gave them.
    Vesk::RefPtr<Vesk::Config> fonts;
    bool downloaded = false;
    bool seen = false;

    bool IsDownloading() const { return downloadRequest != nullptr; }
    // The fonts' pairs whose names are plain font names of the pack.
    std::vector<std::pair<Vesk::String, int32_t>> GetFonts() const;

private:
    friend class LanguageDownloader;
    std::unique_ptr<Vesk::HttpRequest> flagRequest, flagHLRequest, downloadRequest;
};

class LangListDownloadEvent : public NamedDataEvent<kLangListDownloadEventName> {};
class LangDownloadingEvent : public NamedDataEvent<kLangDownloadingEventName> {};
class FlagDownloadedEvent : public NamedDataEvent<kFlagDownloadedEventName> {};
class LangDownloadedEvent : public NamedDataEvent<kLangDownloadedEventName> {
public:
    explicit LangDownloadedEvent(const Vesk::String& language) : id(language) {}
    Vesk::String id;
};
class LangDownloadError : public NamedDataEvent<kLangDownloadErrorName> {
public:
    explicit LangDownloadError(const Vesk::String& language) : id(language) {}
    Vesk::String id;
};

class LanguageDownloader : public Vesk::DataProvider {
public:
    // What the downloader asks of the program.
    struct Host {
        int32_t gameId = 0;
        // The active profile's login ("" without an account).
        std::function<Vesk::String()> login;
        // The game server's name ("production" sends none).
        std::function<Vesk::String()> serverName;
        // The current language, and the switch back to English when the
        // service no longer lists it (the option saved).
        std::function<Vesk::String()> language;
        std::function<void(const Vesk::String&)> switchLanguage;
    };

    // Loads the kept list.
    explicit LanguageDownloader(Host host);
    ~LanguageDownloader() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kLanguageDownloaderTypeName; }
    void OnListenerAdded(Vesk::DataListener*) override {}

    // Asks the service for its list (one request at a time; none without a
    // configured https address).
    void RequestList();
    bool IsListPending() const { return m_listRequest != nullptr; }
    void StartDownload(const Vesk::String& id);
    void CancelDownload(const Vesk::String& id);
    void ResetSeen();

    Vesk::RefPtr<LanguageEntry> FindLanguage(const Vesk::String& id) const;
    bool HasLanguage(const Vesk::String& id) const { return m_byId.count(id) != 0; }
    bool IsUpdateAvailable(const Vesk::String& id) const;
    const std::vector<Vesk::RefPtr<LanguageEntry>>& GetLanguages() const { return m_languages; }

    // The service's address ("" when not configured or not https).
    static Vesk::String ServiceAddress();

private:
    static void OnReply(Vesk::HttpRequest* request, void* self);
    static void OnFlagReply(Vesk::HttpRequest* request, void* self);
    void TakeList(const Vesk::Config* list, bool stored);
    void Merge(LanguageEntry& entry, const Vesk::Config& element);
    void Save() const;
    void Reset();
    void DownloadFlags(LanguageEntry& entry);
    // True when the pack in langTemp/ was installed.
    bool Install(const LanguageEntry& entry, const Vesk::String& pack);
    void Release(std::unique_ptr<Vesk::HttpRequest>& request);

    Host m_host;
    std::unique_ptr<Vesk::HttpRequest> m_listRequest;
    std::vector<Vesk::RefPtr<LanguageEntry>> m_languages;
    std::map<Vesk::String, Vesk::RefPtr<LanguageEntry>> m_byId;
};

}  // namespace Duv
