#include "engine/net/OnlineAccount.h"

namespace Vesk {

OnlineAccount::OnlineAccount() = default;
OnlineAccount::~OnlineAccount() = default;

const char* OnlineAccount::GetServiceName(int32_t kind)
{
    static const char* const kNames[] = {"game_center", "google_play", "pw", "steam", "jex"};
    return kind >= 0 && kind < int32_t(sizeof(kNames) / sizeof(kNames[0])) ? kNames[kind] : "";
}

void OnlineAccount::SetLinkedService(int32_t kind, const String& id, const String& display)
{
    for (LinkedService& service : linkedServices)
        if (service.kind == kind) {
            service.id = id;
            service.display = display;
            return;
        }
    linkedServices.push_back({kind, id, display});
}

const OnlineAccount::LinkedService* OnlineAccount::FindLinkedService(int32_t kind) const
{
    for (const LinkedService& service : linkedServices)
        if (service.kind == kind) return &service;
    return nullptr;
}

}  // namespace Vesk
