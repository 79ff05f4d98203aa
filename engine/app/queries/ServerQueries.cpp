/*
 * Passes server traffic on to the game object: known queries go to its hooks, and login, logout
 * and disconnection go to the net data providers. AskFiles records new names in m_asked and in the
 * persisted list before it sends, the reply reaches ReceiveFiles through OnNetMessage and
 * DispatchQuery, and OnLoggedIn asks again for names still on the list. The link and the download
 * store are plain pointers that are not owned and may be null. Set the link before adding net
 * providers, because they register with the link held at that moment.
 */
#include "engine/app/queries/ServerQueries.h"

#include <cstdio>
#include <cstring>

#include "engine/app/options/Options.h"
#include "engine/core/File.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NameTables.h"
#include "platform/s3eFile.h"

namespace Vesk {

// Without options the list reads as empty and the other calls do nothing, so ServerQueries has to
// check only for a null store.
std::set<String> OptionsDownloadList::GetDownloadedFiles()
{
    return m_options ? m_options->GetDownloadedFiles() : std::set<String>();
}

void OptionsDownloadList::SetDownloadedFiles(const std::set<String>& names, bool merge)
{
    if (m_options) m_options->SetDownloadedFiles(names, merge);
}

void OptionsDownloadList::RemoveDownloadedFile(const String& name)
{
    if (m_options) m_options->RemoveDownloadedFile(name.CStr());
}

void OptionsDownloadList::Save()
{
    if (m_options) m_options->Save();
}

ServerQueries::ServerQueries() = default;
ServerQueries::~ServerQueries() = default;

// The cast relies on the IsKindOf test, so a provider must answer to
// kNetMessagesDataProviderTypeName only if it really derives from NetMessagesDataProvider.
template <class Call>
void ServerQueries::ForEachNetProvider(Call call)
{
    // A provider may add or remove providers while it is told.
    std::vector<RefPtr<DataProvider>> providers = m_providers;
    // The copy holds references, so a provider removed during the loop stays alive and is still
    // told, while one added during the loop is not.
    for (auto& provider : providers)
        if (provider->IsKindOf(kNetMessagesDataProviderTypeName)) call(static_cast<NetMessagesDataProvider&>(*provider));
}

// --- data providers ---------------------------------------------------------------

void ServerQueries::AddDataProvider(DataProvider* provider)
{
    if (!provider) return;
    m_providers.push_back(RefPtr<DataProvider>(provider));
    if (provider->IsKindOf(kNetMessagesDataProviderTypeName))
        static_cast<NetMessagesDataProvider*>(provider)->RegisterNetMessages(m_link);
}

void ServerQueries::RemoveDataProvider(DataProvider* provider)
{
    for (auto it = m_providers.begin(); it != m_providers.end(); ++it)
        if (it->Get() == provider) {
            m_providers.erase(it);
            return;
        }
}

RefPtr<DataProvider> ServerQueries::FindDataProvider(const char* typeName) const
{
    if (!typeName) return nullptr;
    // The base type's name is settled before the list is searched, so no added provider can answer
    // for the link's own one.
    if (typeName == kDataProviderTypeName || std::strcmp(typeName, kDataProviderTypeName) == 0)
        return m_link ? m_link->GetDataProvider() : nullptr;
    for (const auto& provider : m_providers)
        if (provider->IsKindOf(typeName)) return provider;
    return nullptr;
}

void ServerQueries::AddDataListener(DataListener* listener, const char* typeName)
{
    if (!listener) return;
    // An unknown type name drops the request silently, so add the provider before its listeners.
    RefPtr<DataProvider> provider = FindDataProvider(typeName);
    if (provider) provider->AddListener(listener);
}

void ServerQueries::RegisterNetMessageListener(const char* typeName, NetMessageListener* listener, int priority)
{
    if (m_link) m_link->RegisterListener(typeName, listener, priority);
}

// --- connection -------------------------------------------------------------------

void ServerQueries::OnDataEvent(RefPtr<DataEvent> event, DataProvider*)
{
    if (!event) return;
    const char* type = event->GetTypeName();
    if (std::strcmp(type, kLoginEventTypeName) == 0) {
        OnlineAccount* account = m_link ? m_link->GetCurrentAccount() : nullptr;
        // Each provider gets both calls before the next one gets its first, so OnLoginStarting of
        // the second provider runs after OnLogin of the first.
        ForEachNetProvider([&](NetMessagesDataProvider& p) {
            p.OnLoginStarting();
            p.OnLogin(account);
        });
    } else if (std::strcmp(type, kLogoutEventTypeName) == 0) {
        // Providers are told with a null account on this path, so their OnLogout must accept one.
        NotifyLogout(nullptr);
    }
}

void ServerQueries::NotifyLogout(OnlineAccount* account)
{
    ForEachNetProvider([&](NetMessagesDataProvider& p) { p.OnLogout(account); });
}

bool ServerQueries::OnDisconnected()
{
    ForEachNetProvider([](NetMessagesDataProvider& p) { p.OnDisconnected(); });
    return NotifyScenesDisconnected();
}

RefPtr<Config> ServerQueries::GetDeviceInfo() const
{
    RefPtr<Config> info(new ConfigMapping);
    info->Set("BuildVersion", new ConfigScalar(GetAppVersion()));
    info->Set("OS", new ConfigScalar(GetOSName()));
    info->Set("HWID", new ConfigScalar(GetDeviceId()));
    return info;
}

void ServerQueries::OnLoggedIn(int32_t result, int* outSessionToLoad)
{
    if (outSessionToLoad) *outSessionToLoad = -1;
    if ((result == 0 || result == 4) && m_downloads) {
        // AskFiles drops names already asked in this run. With a and b on the stored list and a in
        // m_asked, only b goes out.
        std::set<String> left = m_downloads->GetDownloadedFiles();
        AskFiles(std::vector<String>(left.begin(), left.end()));
    }
}

// --- queries ----------------------------------------------------------------------

bool ServerQueries::OnNetMessage(NetMessage* message)
{
    if (!message || !message->IsKindOf(kNetMessageConfigTypeName)) return false;
    return DispatchQuery(static_cast<NetMessageConfig*>(message));
}

Config* ServerQueries::GetQueryData(NetMessageConfig* message)
{
    // The result is a plain pointer without a reference of its own, so use it only while the
    // message is held.
    if (!message || !message->GetBody() || !message->GetBody()->Has("data")) return nullptr;
    return message->GetBody()->Get("data");
}

bool ServerQueries::DispatchQuery(NetMessageConfig* message)
{
    if (!message || !message->GetBody()) return false;
    const String query = message->GetBody()->GetString("query", "");
    using Hook = void (ServerQueries::*)(NetMessageConfig*);
    // The first match ends the search. Calling a virtual hook through a member pointer still picks
    // the derived class's override.
    static const struct {
        const char* query;
        Hook hook;
    } kRoutes[] = {
        {"user_online_games_info", &ServerQueries::OnUserOnlineGamesInfo},
        {"playmate_left_session_notification", &ServerQueries::OnPlaymateLeftSession},
        {"url_news_data", &ServerQueries::OnNewsData},
        {"notification_user_replaced_with_ai", &ServerQueries::OnUserReplacedWithAI},
        {"server_defined_message", &ServerQueries::OnServerDefinedMessage},
        {"server_defined_error", &ServerQueries::OnServerDefinedError},
    };
    if (query == "test") return true;
    if (query == "server_lobby_info" || query == "server_lobby_info_batch") {
        OnLobbyInfo(message, query == "server_lobby_info_batch");
        return true;
    }
    for (const auto& route : kRoutes) {
        if (query == route.query) {
            (this->*route.hook)(message);
            return true;
        }
    }
    // Files are handled, yet the message is left to other listeners.
    if (query == "receive_files") ReceiveFiles(GetQueryData(message));
    return false;
}

bool ServerQueries::AskFiles(const std::vector<String>& names)
{
    RefPtr<Config> fileNames(new ConfigSequence);
    for (const String& name : names) {
        // insert fails for a name already in the set, which also drops repeats within one call: a,
        // b, a asks for a and b.
        if (!m_asked.insert(name).second) continue;
        fileNames->Append(new ConfigScalar(name));
    }
    if (fileNames->GetSize() == 0) return false;
    if (m_downloads) {
        // Stored before sending, so the names outlast a failed send or a run that ends before the
        // reply. Merging keeps names of earlier runs that are not in m_asked.
        m_downloads->SetDownloadedFiles(m_asked, true);
        m_downloads->Save();
    }
    RefPtr<NetMessageConfig> message(new NetMessageConfig(-1, 0));
    RefPtr<Config> data(new ConfigMapping);
    data->Set("fileNames", fileNames);
    message->GetBody()->Set("data", data);
    // Without a client the names stay on the list and are asked at the next login.
    if (!m_link || !m_link->SendQuery(message, "ask_files", nullptr, 0)) {
        std::fprintf(stderr, "Server files: not connected, \"ask_files\" not sent\n");
        // The names also stay in m_asked, so asking again in this run has no effect until
        // ForgetAskedFiles is called.
        return false;
    }
    return true;
}

void ServerQueries::ReceiveFiles(Config* data)
{
    if (!data || !data->IsSequence()) return;
    for (const RefPtr<Config>& entry : data->GetItems()) {
        if (!entry || !entry->IsMapping() || !entry->Has("fileName") || !entry->Has("fileData")) continue;
        const String name = entry->GetString("fileName", "");
        // Taken off both lists before the checks below, so a file that is refused, already present
        // or cannot be written is not asked for at the next login.
        m_asked.erase(name);
        if (m_downloads) m_downloads->RemoveDownloadedFile(name);

        const String path = GetReceivedFilePath(name.CStr());
        const String bytes = entry->Get("fileData")->AsString();
        if (path.IsEmpty() || uint32_t(bytes.Length()) > kMaxReceivedFileBytes) {
            std::fprintf(stderr, "Server files: refused \"%s\" (%d bytes)\n", name.CStr(), bytes.Length());
            continue;
        }
        if (File::Exists(path.CStr())) continue;  // never overwritten
        CreateRamDirectories(path.CStr());
        File file;
        if (!file.Open(path.CStr(), "wb", false)) continue;
        // An empty file has nothing to write and counts as received once it has been opened.
        const bool written = bytes.Length() == 0 || file.Write(bytes.CStr(), uint32_t(bytes.Length()));
        file.Close();
        if (written) OnFileReceived(name);
    }
    // One save covers the whole batch, refused entries included.
    if (m_downloads) m_downloads->Save();
}

}  // namespace Vesk
