#pragma once
// The networking as the application's services: the HTTP request manager in
// the HTTP slot, and the network client as the game object's network
// service, which makes the client, finds the game object as the client's
// host and drives it every frame.
#include "engine/app/app/EngineServices.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "engine/net/SupportReportPost.h"

namespace Vesk {

class HttpRequestService : public HttpService {
public:
    // The support report posts through this manager.
    HttpRequestService() { SetSupportReportTransport(&m_reports); }
    void Update() override { m_manager.Update(); }
    void Clear() override { m_manager.Clear(); }
    void Stop() override { m_manager.Clear(); }
    HttpRequestManager& GetManager() { return m_manager; }

private:
    HttpRequestManager m_manager;
    HttpSupportReportTransport m_reports{m_manager};
};

class NetClientService : public NetworkService {
public:
    explicit NetClientService(const NetClientSettings& settings);
    ~NetClientService() override;

    void Init(BaseEventFactory* eventFactory) override;
    void Update(float dtMs) override;
    int32_t GetCurrentSessionId() const override;
    void ForgetSessionIds() override;
    void OnPause() override;
    void OnResume() override;
    ServerLink* GetServerLink() override;

    NetClient* GetClient();
    // Another envelope than the service's own (tests).
    void SetCodec(NetMessageCodec* codec);
    // The framework's or the game's factory; the engine's names join it.
    void SetMessageFactory(MessageFactory* factory);
    MessageEnvelope& GetEnvelope() { return m_envelope; }

private:
    NetClientSettings m_settings;
    RefPtr<NetClient> m_client;
    MessageEnvelope m_envelope;
    NetMessageCodec* m_codec = &m_envelope;
};

// Fills the HTTP and network slots of the factories.
void InstallNetworkServices(EngineServiceFactories& factories);

}  // namespace Vesk
