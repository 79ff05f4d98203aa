// The account service's replies.
#include <cstddef>
#include <cstdint>

#include "engine/core/Config.h"
#include "engine/net/AccountMessages.h"
#include "engine/net/OnlineAccount.h"
#include "tests/fuzz/AppFuzzSupport.h"

// Parses the input once as JSON and gives the same tree to two reply messages and an account,
// running the reading code of each and then its writing code.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    // A JSON document read as each of the account service's replies.
    Vesk::RefPtr<Vesk::Config> document = Vesk::ParseJson(reinterpret_cast<const char*>(data), int(size));
    // Input that gives no document ends the run, so the readers below start from a non-null one.
    if (!document) return 0;
    Vesk::LoginResponseMessage login;
    login.ReadFromConfig(document.Get());
    login.WriteToConfig();
    Vesk::CreateUserResponse created;
    created.ReadFromConfig(document.Get());
    created.WriteToConfig();
    Vesk::RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount(document.Get()));
    account->WriteStorageConfig();
    return 0;
}
