// The account service's answer to a sign-in or an account creation.
#include <cstddef>
#include <cstdint>

#include "engine/core/String.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "engine/net/OnlineAccount.h"
#include "tests/fuzz/AppFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    // The account service's answer to a sign-in or an account
    // creation: the first byte picks the status, the second whether
    // an account was being made, the rest is the body. Sign-in asks
    // nothing of the network here: the request is taken back before
    // it is sent, and the game servers an accepted reply names are
    // connected to with datagrams that never leave (NoDatagrams.cpp).
    if (size < 2) return 0;
    static const int32_t kStatuses[] = {200, 300, 400, 401, 402, 403, 404, 405, 406, 407, 408, 500, 0};
    const int32_t status = kStatuses[data[0] % (sizeof kStatuses / sizeof kStatuses[0])];
    Vesk::HttpRequestManager http;
    Vesk::NetClientSettings settings;
    settings.accountServiceUrl = "https://127.0.0.1:9";
    Vesk::RefPtr<Vesk::NetClient> client(new Vesk::NetClient(nullptr, &http, settings));
    Vesk::RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
    account->SetLogin("fuzz");
    client->Login(account.Get(), data[1] & 1);
    if (const Vesk::HttpRequest* request = client->GetSignInRequest())
        http.Remove(const_cast<Vesk::HttpRequest*>(request));
    Vesk::String body;
    body.Assign(reinterpret_cast<const char*>(data + 2), int(size - 2));
    client->OnSignInReply(status, body, 0);
    client->Update();
    return 0;
}
