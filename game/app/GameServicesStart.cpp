// Everything the game needs beyond its window, fonts and first scene,
// started once from the pre-loading scene's third draw.
#include <array>
#include <cstring>

#include "engine/app/options/Options.h"
#include "engine/core/Config.h"
#include "engine/net/NetClient.h"
#include "engine/net/ProfileDetails.h"
#include "framework/services/chat/ChatData.h"
#include "framework/services/languages/LanguageDownloader.h"
#include "framework/services/social/MoreGames.h"
#include "framework/services/social/StoreClient.h"
#include "framework/services/social/UserRelations.h"
#include "framework/services/social/UsersData.h"
#include "game/achievements/GameAchievements.h"
#include "game/screens/profile/GameProfile.h"
#include "game/screens/profile/ProfilesCloud.h"
#include "game/app/Game.h"

namespace Zov {

namespace {

constexpr char kProfileWindowTimestamp[] = "profile_win_timestamp";

// One account per user, shared with the lobby model.
Vesk::DataProvider* MakeUsersData(Game& game) { return new Duv::UsersData(game.GetUsersDirectory(), game.GetGameId()); }
Vesk::DataProvider* MakeChatData(Game&) { return new Duv::ChatCommunicationData; }
Vesk::DataProvider* MakeRelations(Game&) { return new Duv::UserRelations; }

// Other players' profile details, asked of the account service.
Vesk::DataProvider* MakeProfileDetails(Game& game)
{
    auto* details = new Vesk::OnlineProfileDetailsData(nullptr, Vesk::ReadNetClientSettings().accountServiceUrl,
                                                       game.GetGameId());
    details->serverNameSource = [&game] {
        Vesk::ServerLink* link = game.GetLink();
        return link ? link->GetServerName() : Vesk::String("production");
    };
    // The profile window's layout time stamp is kept in the options.
    if (Vesk::Options* options = game.GetOptions())
        details->SetLayoutTimestamp(
            options->GetInt64(kProfileWindowTimestamp, Vesk::OnlineProfileDetailsData::kDefaultLayoutTimestamp));
    return details;
}

// The game's achievements of the active profile.
Vesk::DataProvider* MakeAchievements(Game& game) { return new Achievements(&game.GetAchievementsHost()); }

// The maker's other games, asked for with the game's id and store.
Vesk::DataProvider* MakeMoreGames(Game& game)
{
    return new Duv::MoreGamesData(game.GetGameId(), game.GetStoreCode(), [&game] {
        Vesk::ServerLink* link = game.GetLink();
        return link ? link->GetServerName() : Vesk::String("production");
    });
}

// The cloud copies of the current profile's challenge progress.
Vesk::DataProvider* MakeProfilesCloud(Game& game)
{
    return new ProfilesCloudData([&game] { return game.GetProfiles(); });
}

// The community translations, asked for with the active profile's login.
Vesk::DataProvider* MakeLanguageDownloader(Game& game)
{
    Duv::LanguageDownloader::Host host;
    host.gameId = game.GetGameId();
    host.login = [&game] {
        Duv::Profile* profile = game.GetCurrentProfile();
        Vesk::OnlineAccount* account = profile ? profile->GetOnlineAccount() : nullptr;
        return account ? account->login : Vesk::String();
    };
    host.serverName = [&game] {
        Vesk::ServerLink* link = game.GetLink();
        return link ? link->GetServerName() : Vesk::String("production");
    };
    host.language = [&game] { return game.GetLanguage(); };
    host.switchLanguage = [&game](const Vesk::String& code) { game.SetLanguage(code); };
    return new Duv::LanguageDownloader(std::move(host));
}

std::array<Game::DataProviderMaker, Game::kDataProviderKinds>& ProviderMakers()
{
    static std::array<Game::DataProviderMaker, Game::kDataProviderKinds> makers = [] {
        std::array<Game::DataProviderMaker, Game::kDataProviderKinds> defaults;
        defaults[Game::kUsersDataProvider] = &MakeUsersData;
        defaults[Game::kChatCommunicationDataProvider] = &MakeChatData;
        defaults[Game::kUserRelationsProvider] = &MakeRelations;
        defaults[Game::kOnlineProfileDetailsProvider] = &MakeProfileDetails;
        defaults[Game::kAchievementsProvider] = &MakeAchievements;
        defaults[Game::kProfilesCloudDataProvider] = &MakeProfilesCloud;
        defaults[Game::kMoreGamesDataProvider] = &MakeMoreGames;
        defaults[Game::kLanguageDownloaderProvider] = &MakeLanguageDownloader;
        return defaults;
    }();
    return makers;
}

}  // namespace

void Game::SetDataProviderMaker(DataProviderKind kind, DataProviderMaker maker)
{
    if (kind >= 0 && kind < kDataProviderKinds) ProviderMakers()[size_t(kind)] = std::move(maker);
}

void Game::StartServices()
{
    if (m_servicesStarted || IsShuttingDown()) return;
    Vesk::RefPtr<Duv::Profiles> profiles(new Profiles());
    profiles->Load();
    SetProfiles(profiles);
    m_cards.Prepare();
    m_cards.EnsureMilitaryCardsLoaded();
    ApplyReconnectOverlayStyle();
    for (const DataProviderMaker& make : ProviderMakers()) {
        Vesk::RefPtr<Vesk::DataProvider> provider = make ? make(*this) : nullptr;
        if (!provider) continue;
        AddDataProvider(provider.Get());
        // The lobby's news (sessions on turn, joins) reaches the game object.
        if (std::strcmp(provider->GetTypeName(), "LobbyData") == 0) provider->AddListener(this);
    }
    // The definitions and the active profile's progress (synchronised when linked).
    ReloadAchievements();
    LoadCommonFontsAndAtlases();
    AddInstalledLanguageFonts();
    // The store's sign-in and achievements: its adapter is always there on the
    // desktop; without the client's settings it is left unconfigured (no
    // library, nothing sent, no user).
    std::unique_ptr<Duv::Jex> store = Duv::Jex::FromSettings();
    if (!store) store = std::make_unique<Duv::Jex>("", "", "");
    GetSocialServices().Register(std::move(store));
    // The friends panel finds the social services it listens to.
    MakeFriendList();
    m_servicesStarted = true;
}

Duv::LanguageDownloader* Game::GetLanguageDownloader() const
{
    Vesk::RefPtr<Vesk::DataProvider> provider = FindDataProvider(Duv::kLanguageDownloaderTypeName);
    return dynamic_cast<Duv::LanguageDownloader*>(provider.Get());
}

void Game::AddLanguageFont(const Vesk::String& language, const Vesk::String& font, int32_t offset)
{
    if (!Duv::IsLanguageId(language) || !Duv::IsPackFontName(font)) return;
    AddLanguageFontFace(Duv::PackFontPath(language, font).CStr(), offset);
}

void Game::AddInstalledLanguageFonts()
{
    Duv::LanguageDownloader* downloader = GetLanguageDownloader();
    const Vesk::String language = GetLanguage();
    Vesk::RefPtr<Duv::LanguageEntry> entry = downloader ? downloader->FindLanguage(language) : nullptr;
    if (!entry || !entry->downloaded) return;
    for (const auto& [font, offset] : entry->GetFonts()) AddLanguageFont(language, font, offset);
}

Vesk::String Game::GetCurrentProfileName() const
{
    Duv::Profile* profile = GetCurrentProfile();
    return profile ? profile->GetName() : Vesk::String();
}

void Game::SetProfiles(Duv::Profiles* profiles)
{
    if (m_profiles) m_profiles->SetActiveChanged(nullptr, nullptr);
    m_profiles = profiles;
    if (m_profiles) m_profiles->SetActiveChanged(&Game::OnActiveProfileChanged, this);
}

void Game::OnActiveProfileChanged(void* game) { static_cast<Game*>(game)->OnActivePlayerChanged(); }

Vesk::String Game::ProfileShell::GetActiveProfileDirectory()
{
    Duv::Profile* profile = m_game.GetCurrentProfile();
    return profile ? profile->GetDirectory() : Vesk::String();
}

void Game::ProfileShell::SaveProfiles()
{
    if (Duv::Profiles* profiles = m_game.GetProfiles()) profiles->Save();
}

}  // namespace Zov
