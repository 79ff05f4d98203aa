/*
 * Ties the network client to the application's service interface. The service makes its client on
 * first demand, gives it the game object as host and an envelope as codec, and passes frame and
 * pause calls on. Init also publishes the client in a file-level pointer, through which
 * NetMessageObject can ask for the current session; the destructor withdraws it.
 */
#include "engine/app/app/NetworkServices.h"

#include "engine/app/app/BaseGame.h"

namespace Vesk {

namespace {
NetClient* g_sessionClient = nullptr;
// Without a published client the answer is -1, whereas GetCurrentSessionId of the service gives 0
// without one.
int32_t CurrentSessionOfClient() { return g_sessionClient ? g_sessionClient->GetCurrentSessionId() : -1; }
}  // namespace

NetClientService::NetClientService(const NetClientSettings& settings) : m_settings(settings)
{
    RefPtr<MessageFactory> factory(new MessageFactory);
    SetMessageFactory(factory.Get());
}

NetClientService::~NetClientService()
{
    // The client may outlive the service; the envelope goes with it.
    if (m_client && m_codec == &m_envelope) m_client->SetCodec(nullptr);
    // Another service may have run Init since; its client then stays published.
    if (m_client && g_sessionClient == m_client.Get()) {
        g_sessionClient = nullptr;
        NetMessageObject::SetCurrentSessionSource(nullptr);
    }
}

void NetClientService::SetMessageFactory(MessageFactory* factory)
{
    // A null factory is ignored, so the envelope keeps the one it has.
    if (!factory) return;
    factory->RegisterEngineMessages();
    m_envelope.SetFactory(factory);
}

NetClient* NetClientService::GetClient()
{
    // Made on first use: the game object is not whole while its base makes
    // the service.
    if (!m_client) {
        m_client = new NetClient(dynamic_cast<NetClientHost*>(GetGame()), nullptr, m_settings);
        m_client->SetCodec(m_codec);
    }
    return m_client.Get();
}

void NetClientService::SetCodec(NetMessageCodec* codec)
{
    // Kept even before there is a client, because GetClient hands it to the one it makes later.
    m_codec = codec;
    if (m_client) m_client->SetCodec(codec);
}

void NetClientService::Init(BaseEventFactory* eventFactory)
{
    NetClient* client = GetClient();
    // The client may have been made earlier, when no game object could be found, so the host is
    // looked up again. The cast gives null for a game that is no NetClientHost.
    client->SetHost(dynamic_cast<NetClientHost*>(GetGame()));
    client->SetEventFactory(eventFactory);
    m_envelope.SetEventFactory(eventFactory);
    g_sessionClient = client;
    NetMessageObject::SetCurrentSessionSource(&CurrentSessionOfClient);
}

void NetClientService::Update(float) { GetClient()->Update(); }

int32_t NetClientService::GetCurrentSessionId() const
{
    // Asking does not create a client, unlike Update and GetServerLink.
    return m_client ? m_client->GetCurrentSessionId() : 0;
}

void NetClientService::ForgetSessionIds()
{
    if (m_client) m_client->ForgetSession();
}

void NetClientService::OnPause()
{
    if (m_client) m_client->OnPause();
}

void NetClientService::OnResume()
{
    if (m_client) m_client->OnResume();
}

ServerLink* NetClientService::GetServerLink() { return GetClient(); }

void InstallNetworkServices(EngineServiceFactories& factories)
{
    factories.http = []() -> HttpService* { return new HttpRequestService(); };
    factories.network = []() -> NetworkService* { return new NetClientService(ReadNetClientSettings()); };
}

}  // namespace Vesk
