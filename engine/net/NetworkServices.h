#pragma once
// The network client as the game object's network service: it makes the
// client, finds the game object as the client's host, and drives it every
// frame. The account service's address is the setting "AccountServiceUrl"
// of group "Net" (e.g. "https://accounts.example.net").
#include "engine/app/app/EngineServices.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"

namespace Vesk {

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

// The settings of group "Net" over the defaults.
NetClientSettings ReadNetClientSettings();
// Fills the HTTP and network slots of the factories.
void InstallNetworkServices(EngineServiceFactories& factories);

}  // namespace Vesk
