#pragma once
// The game object's meeting point with the server: data providers and
// their listeners, login and connection notices, the dispatch of the
// server's query messages to one hook per query, and files fetched from the
// server into the user's data. The game object derives from it and
// overrides the hooks it needs.
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/DataProvider.h"
#include "engine/core/String.h"
#include "engine/net/NetMessage.h"
#include "engine/net/ReceivedFiles.h"

namespace Vesk {

// The persisted list of server files still to be fetched ("dow_files").
class DownloadListStore {
public:
    virtual ~DownloadListStore() = default;
    virtual std::set<String> GetDownloadedFiles() = 0;
    // With merge the stored names join the given ones first; no saving.
    virtual void SetDownloadedFiles(const std::set<String>& names, bool merge) = 0;
    virtual void RemoveDownloadedFile(const String& name) = 0;
    virtual void Save() = 0;
};

class Options;

// The download list kept in the persisted options.
class OptionsDownloadList : public DownloadListStore {
public:
    explicit OptionsDownloadList(Options* options) : m_options(options) {}
    std::set<String> GetDownloadedFiles() override;
    void SetDownloadedFiles(const std::set<String>& names, bool merge) override;
    void RemoveDownloadedFile(const String& name) override;
    void Save() override;

private:
    Options* m_options;
};

class ServerQueries : public DataListener, public NetMessageListener {
public:
    ServerQueries();
    ~ServerQueries() override;

    void SetServerLink(ServerLink* link) { m_link = link; }
    ServerLink* GetServerLink() const { return m_link; }
    void SetDownloadList(DownloadListStore* store) { m_downloads = store; }

    // --- data providers ---
    // A net data provider registers its messages with the client.
    void AddDataProvider(DataProvider* provider);
    void RemoveDataProvider(DataProvider* provider);
    // "DataProvider" is the client; otherwise the first provider of the kind.
    RefPtr<DataProvider> FindDataProvider(const char* typeName) const;
    void AddDataListener(DataListener* listener, const char* typeName);
    void RegisterNetMessageListener(const char* typeName, NetMessageListener* listener, int priority);
    const std::vector<RefPtr<DataProvider>>& GetDataProviders() const { return m_providers; }

    // --- connection ---
    void OnDataEvent(RefPtr<DataEvent> event, DataProvider* provider) override;
    void NotifyLogout(OnlineAccount* account);
    // Providers first, then every scene from the bottom; true when any
    // scene answered true.
    bool OnDisconnected();
    RefPtr<Config> GetDeviceInfo() const;
    // result: the login response's "result"; 0 and 4 ask again for the
    // files an earlier run did not receive.
    void OnLoggedIn(int32_t result, int* outSessionToLoad);

    // --- queries ---
    bool OnNetMessage(NetMessage* message) override;
    static Config* GetQueryData(NetMessageConfig* message);
    bool DispatchQuery(NetMessageConfig* message);
    // Asks once for every name not asked before; false when nothing new
    // was asked or it could not be sent.
    bool AskFiles(const std::vector<String>& names);
    void ReceiveFiles(Config* data);

    const std::set<String>& GetAskedFiles() const { return m_asked; }
    // After a lost connection: names asked and never received may be asked again.
    void ForgetAskedFiles() { m_asked.clear(); }

protected:
    // --- hooks of the game (nothing by default) ---
    virtual void OnLobbyInfo(NetMessageConfig* message, bool batch) {}
    virtual void OnUserOnlineGamesInfo(NetMessageConfig* message) {}
    virtual void OnPlaymateLeftSession(NetMessageConfig* message) {}
    virtual void OnNewsData(NetMessageConfig* message) {}
    virtual void OnUserReplacedWithAI(NetMessageConfig* message) {}
    virtual void OnServerDefinedMessage(NetMessageConfig* message) {}
    virtual void OnServerDefinedError(NetMessageConfig* message) {}
    // The default: the file is written; no screen reloads anything for it.
    virtual void OnFileReceived(const String& fileName) {}
    // Tells every scene of the stack, bottom first; true when any answered true.
    virtual bool NotifyScenesDisconnected() { return false; }

private:
    template <class Call>
    void ForEachNetProvider(Call call);

    ServerLink* m_link = nullptr;
    DownloadListStore* m_downloads = nullptr;
    std::vector<RefPtr<DataProvider>> m_providers;
    std::set<String> m_asked;
};

}  // namespace Vesk
