/*
 * Keeps the registered services by type name and forwards each request to all of them in name
 * order. Register connects each service's sign-in and sign-out callbacks to the registry, which
 * turns them into a marker file. AutoSignIn reads that marker on a later run.
 */
#include "framework/services/social/GameSocialServices.h"

#include "engine/core/File.h"

namespace Duv {

const char kGameSocialServiceTypeName[] = "IGameSocialService";
const char kSocialFirstRunMarker[] = "gssfrst.check";
const char kSocialSignedInMarker[] = "gss.check";

IGameSocialService::~IGameSocialService() = default;

GameSocialServices::~GameSocialServices()
{
    // Disconnected before any service is destroyed, so that one reporting a sign-out during its
    // own destruction cannot delete the signed-in marker.
    for (auto& [name, service] : m_services) {
        service->signIn = service->signOut = nullptr;
        service->signInUser = service->signOutUser = nullptr;
    }
    m_services.clear();
}

bool GameSocialServices::Register(std::unique_ptr<IGameSocialService> service)
{
    if (!service || !service->IsAvailable()) return false;
    const std::string name = service->GetTypeName();
    if (m_services.count(name)) return false;
    service->signIn = &GameSocialServices::OnSignedIn;
    service->signInUser = this;
    service->signOut = &GameSocialServices::OnSignedOut;
    service->signOutUser = this;
    m_services[name] = std::move(service);
    return true;
}

IGameSocialService* GameSocialServices::Find(const char* typeName) const
{
    if (!typeName) return nullptr;
    auto it = m_services.find(typeName);
    return it == m_services.end() ? nullptr : it->second.get();
}

void GameSocialServices::UnlockAchievement(Achievement& achievement, int32_t delta)
{
    for (auto& [name, service] : m_services) service->UnlockAchievement(achievement, delta);
}

void GameSocialServices::SyncAchievements(const std::map<Vesk::String, AchievementRef>& all)
{
    for (auto& [name, service] : m_services) service->SyncAchievements(all);
}

void GameSocialServices::SubmitScore(const Vesk::String& leaderboard, int64_t value)
{
    for (auto& [name, service] : m_services) service->SubmitScore(leaderboard, value);
}

void GameSocialServices::ShowAchievements()
{
    for (auto& [name, service] : m_services) service->ShowAchievements();
}

void GameSocialServices::ShowLeaderboard(const Vesk::String& leaderboard)
{
    for (auto& [name, service] : m_services) service->ShowLeaderboard(leaderboard);
}

void GameSocialServices::AutoSignIn()
{
    // With no first-run marker, that marker is created and sign-in is tried. Later runs try only
    // if the signed-in marker exists. Creating the first marker before the attempt means that a
    // user who declines is not asked again on the next start.
    if (Vesk::File::Exists(kSocialFirstRunMarker)) {
        if (!Vesk::File::Exists(kSocialSignedInMarker)) return;
    } else {
        Vesk::File::CreateEmpty(kSocialFirstRunMarker);
    }
    for (auto& [name, service] : m_services) service->SignIn();
}

// One marker serves all services, so the latest notification from any of them decides whether it
// exists.
void GameSocialServices::OnSignedIn(void*) { Vesk::File::CreateEmpty(kSocialSignedInMarker); }

void GameSocialServices::OnSignedOut(void*) { Vesk::File::Delete(kSocialSignedInMarker); }

}  // namespace Duv
