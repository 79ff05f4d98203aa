// Lobby updates, made by the framework's message factory and applied to a signed-in lobby.
#include <cstddef>
#include <cstdint>

#include "engine/core/Config.h"
#include "engine/net/OnlineAccount.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyMessageFactory.h"
#include "tests/fuzz/AppFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    // A list of {messageID, data} as the server would send them, each
    // made by the framework's factory and applied to a signed-in lobby.
    Vesk::RefPtr<Vesk::Config> list = Vesk::ParseYaml(reinterpret_cast<const char*>(data), int(size));
    if (!list || !list->IsSequence()) return 0;
    static Vesk::RefPtr<Duv::MessageFactory> factory(new Duv::MessageFactory);
    Vesk::RefPtr<Duv::LobbyData> lobby(new Duv::LobbyData(nullptr, true, true));
    Vesk::RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
    account->userId = 1;
    account->onlineStatus = Vesk::kOnlineInLobby;
    lobby->OnLogin(account.Get());
    for (const Vesk::Config* item : list->GetItems()) {
        if (!item || !item->IsMapping()) continue;
        Vesk::RefPtr<Vesk::NetMessageObject> message = factory->Create(item->GetString("messageID", ""));
        if (!message) continue;
        message->ReadFromConfig(item->GetRef("data").Get());
        message->WriteToConfig();
        lobby->OnNetMessage(message.Get());
    }
    lobby->Update();
    lobby->CountSessionsOnTurn(-1);
    lobby->IsInLiveSession();
    for (const auto& session : lobby->GetOpenSessions()) lobby->RequestKick(session->sessionId, 1);
    return 0;
}
