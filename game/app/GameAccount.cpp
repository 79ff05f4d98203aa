// The game's side of the online account: the profile that holds it, the
// sign-in when another profile becomes active, the linked store accounts,
// the online-games record and the profile's look sent to the account.
#include "engine/app/options/Options.h"
#include "engine/core/File.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "framework/app/scenes/UIWindowScene.h"
#include "framework/services/friends/FriendList.h"
#include "framework/services/friends/FriendRows.h"
#include "framework/services/social/SafeLinks.h"
#include "framework/services/social/StoreClient.h"
#include "game/screens/menu/MenuScene.h"
#include "framework/services/languages/LanguageDownloader.h"
#include "game/app/Game.h"
#include "game/session/session/RankUpdate.h"

namespace Zov {

namespace {

// Name of the saved option that says the linked store accounts still have to be looked up. It
// reads as true until it is set, and it goes to false once a profile holds an account or a reply
// has listed some accounts.
constexpr char kConnectedAccountCheck[] = "connectedAccountCheck";
constexpr char kOnlineGamesFile[] = "userOnlineGamesInfoData.yaml";

}  // namespace

// --- the profile that holds the account ----------------------------------------------------------

Game::ProfileShell::~ProfileShell() { CancelAccountForm(); }

// False has two cases: not signed in leaves userId untouched, while a store id of 0 is written to
// userId and still counts as no user.
bool Game::ProfileShell::GetStoreUserId(uint64_t& userId)
{
    if (!Duv::JexStoreIsSignedIn()) return false;
    userId = Duv::JexStoreGetUserId();
    return userId != 0;
}

// One form at a time: while m_accountForm is set, another post is refused. False means nothing was
// queued and the reply will not be called. True means the answer comes later through
// OnAccountFormReply, unless CancelAccountForm drops it first.
bool Game::ProfileShell::PostAccountForm(const char* path,
                                         const std::vector<std::pair<Vesk::String, Vesk::String>>& fields,
                                         FormReply reply)
{
    Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get();
    if (!manager || !path || m_accountForm) return false;
    Vesk::ServerLink* link = m_game.GetLink();
    // The address depends on the server the link names; without a link the "production" one is
    // used.
    const Vesk::String base = Duv::AccountServiceAddress(link ? link->GetServerName() : Vesk::String("production"));
    // Only to the account service over https: the form carries the player's linked accounts.
    if (Duv::HttpsHost(base).IsEmpty()) return false;
    m_accountForm = std::make_unique<Vesk::HttpRequest>();
    m_accountForm->method = Vesk::HttpRequest::kPost;
    m_accountForm->url = base + path;
    for (const auto& [name, value] : fields) m_accountForm->AddFormField(name, value);
    // The callback is static and gets the shell as a raw pointer, so the request must leave the
    // manager before the shell is gone. The destructor sees to that by cancelling.
    m_accountForm->callback = &ProfileShell::OnAccountFormReply;
    m_accountForm->userData = this;
    m_accountFormReply = std::move(reply);
    manager->Add(m_accountForm.get());
    return true;
}

void Game::ProfileShell::OnAccountFormReply(Vesk::HttpRequest* request, void* shell)
{
    auto* self = static_cast<ProfileShell*>(shell);
    // A request that is no longer the current form is ignored, so a late answer cannot reach the
    // reply of a newer form.
    if (!self || request != self->m_accountForm.get()) return;
    // The caller sees one number: a transport error is passed as 0, otherwise it is the HTTP
    // status. A 404 without an error arrives as 404.
    const int32_t status = request->error != 0 ? 0 : request->status;
    // Copied, because the request that owns the text is freed before the reply runs.
    const Vesk::String body = request->reply;
    // The reply is moved out and the form released before the call at the end, so the reply may
    // itself post the next form without being refused by the one-form rule.
    FormReply reply = std::move(self->m_accountFormReply);
    self->m_accountFormReply = nullptr;
    if (Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get()) manager->Remove(request);
    self->m_accountForm.reset();
    if (reply) reply(status, body);
}

// Ends the pending form without calling its reply. The manager holds a plain pointer to the
// request, so it is removed there first and freed afterwards.
void Game::ProfileShell::CancelAccountForm()
{
    if (!m_accountForm) return;
    if (Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get()) manager->Remove(m_accountForm.get());
    m_accountForm.reset();
    m_accountFormReply = nullptr;
}

Vesk::OnlineAccount* Game::ProfileShell::GetActiveOnlineAccount()
{
    Duv::Profile* profile = m_game.GetCurrentProfile();
    return profile ? profile->GetOnlineAccount() : nullptr;
}

bool Game::ProfileShell::IsActiveProfileLinked()
{
    Duv::Profile* profile = m_game.GetCurrentProfile();
    return profile && profile->GetOnlineAccount() && profile->IsLinked();
}

bool Game::ProfileShell::IsActiveProfileOffline()
{
    Duv::Profile* profile = m_game.GetCurrentProfile();
    return profile && profile->IsOfflineMode();
}

void Game::ProfileShell::SetActiveProfileOffline(bool offline)
{
    if (Duv::Profile* profile = m_game.GetCurrentProfile()) profile->SetOfflineMode(offline);
}

// A different account object takes over the gender and colour of the one it replaces, so the
// player's look survives the change. Assigning the same object again copies nothing, and a null
// account is ignored; DropActiveProfileAccount is the way to clear it.
void Game::ProfileShell::AssignAccountToActiveProfile(Vesk::OnlineAccount* account)
{
    Duv::Profile* profile = m_game.GetCurrentProfile();
    if (!profile || !account) return;
    Vesk::OnlineAccount* previous = profile->GetOnlineAccount();
    if (previous && previous != account) {
        account->gender = previous->gender;
        account->color = previous->color;
    }
    profile->SetOnlineAccount(account);
}

// The linked flag is cleared together with the account, so an account assigned later does not
// count as linked because of the old one.
void Game::ProfileShell::DropActiveProfileAccount()
{
    if (Duv::Profile* profile = m_game.GetCurrentProfile()) {
        profile->SetOnlineAccount(nullptr);
        profile->SetLinked(false);
    }
}

// The login becomes the argument the profile is created with, so an account without one gets no
// profile.
void Game::ProfileShell::AddProfileForAccount(Vesk::OnlineAccount* account)
{
    Duv::Profiles* profiles = m_game.GetProfiles();
    if (!profiles || !account || account->login.IsEmpty()) return;
    Vesk::RefPtr<Duv::Profile> profile = profiles->CreateProfile(account->login);
    profile->SetOnlineAccount(account);
    profiles->AddProfile(profile.Get());
}

// Three answers: 1 for chat on, 0 for chat off and -1 when there is no current profile.
int Game::ProfileShell::GetActiveProfileChatSetting()
{
    const Duv::Profile* profile = m_game.GetCurrentProfile();
    return profile ? (profile->IsChatEnabled() ? 1 : 0) : -1;
}

// --- reactions -------------------------------------------------------------------------------------

void Game::OnActivePlayerChanged()
{
    Duv::Profile* profile = GetCurrentProfile();
    // An offline profile leaves the connection as it is. An online one either signs in with its
    // own account or, having none, disconnects, so that the connection does not go on under the
    // previous player's account.
    if (profile && !profile->IsOfflineMode()) {
        if (Vesk::OnlineAccount* account = profile->GetOnlineAccount())
            Login(account);
        else if (Vesk::ServerLink* link = GetLink())
            link->Disconnect();
    }
    if (auto* menu = dynamic_cast<MenuScene1*>(GetRootScene())) menu->RefreshProfileHolder();
    // The list is asked for with the new profile's login.
    if (Duv::LanguageDownloader* languages = GetLanguageDownloader()) {
        languages->ResetSeen();
        languages->RequestList();
    }
    Duv::Game::OnActivePlayerChanged();
}

void Game::OnAccountCreated(const Vesk::LoginResponse& response, int32_t result)
{
    // Kept in a member just for the length of the base call, because the overload that takes an
    // account gets no response to read it from. Outside the call it is -1, which means no detail.
    m_accountCreatedDetail = response.detail;
    Duv::Game::OnAccountCreated(response, result);
    m_accountCreatedDetail = -1;
}

void Game::OnAccountCreated(int32_t result, Vesk::OnlineAccount* account)
{
    Duv::Game::OnAccountCreated(result, account);
    // Results 0 and 4 both count as a created account here; the detail plays no part in this.
    if (result == 0 || result == 4) m_analyticsReporter.LogAccountCreated();
    // By the reply's detail when there is one: 1, 2 and 4 say the login or
    // e-mail is taken, any other refusal is the server's.
    const int32_t code = m_accountCreatedDetail >= 0 ? m_accountCreatedDetail : result;
    // An empty key means success. The value 4 depends on its source: as a bare result it gives the
    // empty key, as the reply's detail it gives "login_or_email_taken". A bare result of 3 gives
    // "server_err", and a detail of 0 gives the empty key whatever the result.
    const char* key = code == 0 || (m_accountCreatedDetail < 0 && code == 4) ? ""
                      : code == 1 || code == 2 || code == 4                  ? "login_or_email_taken"
                                                                             : "server_err";
    if (auto* menu = dynamic_cast<MenuScene1*>(GetRootScene())) menu->OnLoginResult(key);
}

Vesk::String Game::GetRankLeaderboardName() const
{
    return RankLeaderboardName(GetConfig());
}

void Game::OnOnlineAccountChanged(Vesk::OnlineAccount* account)
{
    // Null is passed over, so losing the account submits no score.
    if (account) SubmitRankScore(account->rankScore);
}

void Game::SubmitRankScore(int64_t value) { GetSocialServices().SubmitScore(GetRankLeaderboardName(), value); }

void Game::UploadConnectedAccounts()
{
    Vesk::Options* options = GetOptions();
    // Without options the check counts as still due, the same as the default of true.
    if (options && !options->GetBool(kConnectedAccountCheck, true)) return;
    if (Duv::Profiles* profiles = GetProfiles()) {
        for (int i = 0; i < profiles->GetProfileCount(); ++i) {
            Duv::Profile* profile = profiles->GetProfileAt(i);
            if (profile && profile->GetOnlineAccount()) {
                // One profile with an account is enough to settle the question: the option is
                // turned off and saved, and the base upload below is not reached, in this call or
                // later ones.
                if (options) {
                    options->SetBool(kConnectedAccountCheck, false);
                    options->Save();
                }
                return;
            }
        }
    }
    Duv::Game::UploadConnectedAccounts();
}

void Game::OnConnectedAccountsReply(Vesk::Config* accounts)
{
    // An empty or missing reply leaves the option on, so the next UploadConnectedAccounts call can
    // ask again.
    if (!accounts || accounts->GetSize() <= 0) return;
    if (Vesk::Options* options = GetOptions()) {
        options->SetBool(kConnectedAccountCheck, false);
        options->Save();
    }
    // The main menu offers them.
    if (auto* menu = dynamic_cast<MenuScene1*>(GetRootScene())) menu->OpenConnectedAccountsDialog(accounts);
}

void Game::OnUserOnlineGamesInfo(Vesk::NetMessageConfig* message)
{
    Duv::Game::OnUserOnlineGamesInfo(message);
    // Saved after the base has handled the message, so the file holds the record as it stands
    // then.
    if (Vesk::Config* info = GetOnlineGamesInfo()) info->SaveBinaryFile(kOnlineGamesFile, 1);
}

// The profile's look wins over the account's: each difference is written into the account and then
// sent. True means the query was handed to the link; false also covers no account, no profile, no
// link and nothing changed.
bool Game::SyncProfileToAccount()
{
    Vesk::OnlineAccount* account = GetActiveOnlineAccount();
    Duv::Profile* profile = GetCurrentProfile();
    if (!account || !profile) return false;
    Vesk::UserDataUpdateMsg update;
    bool changed = false;
    if (profile->GetGender() != account->GetGender()) {
        account->SetGender(Vesk::GetGenderName(profile->GetGender()).CStr());
        changed = true;
    }
    // An empty avatar means the profile has none chosen, and it must not wipe the account's
    // picture.
    if (!profile->GetAvatar().IsEmpty() && profile->GetAvatar() != account->avatar) {
        account->SetAvatar(profile->GetAvatar());
        changed = true;
    }
    if (profile->GetFavouriteColour() != account->GetColor()) {
        // Unlike the avatar and sex, the colour is marked as present only when it differs. If just
        // the gender changed, the message carries the new sex and the account's present avatar,
        // without hasColour being set here.
        update.hasColour = true;
        update.colour = profile->GetFavouriteColour();
        account->SetColor(update.colour);
        changed = true;
    }
    if (!changed) return false;
    // "avatar" and "sex" always go: what the account holds now.
    update.avatar = account->avatar;
    update.sex = account->GetGenderText();
    // Carried over a reconnect: the change is not lost with the connection.
    Vesk::RefPtr<Vesk::NetMessageConfig> message(new Vesk::NetMessageConfig(-1, 1));
    message->GetBody()->SetString("messageID", update.GetTypeName());
    message->GetBody()->Set("data", update.WriteToConfig().Get());
    Vesk::ServerLink* link = GetLink();
    return link && link->SendQuery(message.Get(), nullptr, nullptr, 0);
}

void Game::CreateOnlineAccount(Vesk::OnlineAccount* account)
{
    // Works only over a NetClient; with another kind of link, or none, nothing happens.
    if (auto* client = dynamic_cast<Vesk::NetClient*>(GetLink())) client->Login(account, 1);
}

Vesk::String Game::GetAccountServicePage(const char* path) const
{
    const Vesk::String url = Vesk::ReadNetClientSettings().accountServiceUrl + path;
    // An empty string tells the caller there is no page to open, which is the case when the
    // configured address does not give an https one.
    return Vesk::File::IsHttpsUrl(url) ? url : Vesk::String();
}

// --- another player's profile ----------------------------------------------------------------

void Game::LoadOnlineProfileTexts()
{
    Duv::OnlineProfileTexts& data = m_onlineProfileTexts;
    data.addFriend = LocalizeKey("onlineprof_add_friend");
    data.removeFriend = LocalizeKey("onlineprof_remove_friend");
    data.details = LocalizeKey("onlineprof_details");
    data.friends = LocalizeKey("onlineprof_friends");
    data.loading = LocalizeKey("onlineprof_loading");
    data.ignore = LocalizeKey("onlineprof_ignore");
    data.unignore = LocalizeKey("onlineprof_unignore");
    data.common = GetStringTable("common").Get();
    data.achievements = GetStringTable("achievementsStrings").Get();
    // The panel's avatars: the same look for a user wherever he is shown.
    data.makeAvatar = [this](Vesk::OnlineAccount* account) {
        // The friend list is looked up at the time of the call, not when the texts are loaded;
        // while there is none, the avatar is a null reference.
        return m_friendList ? m_friendList->CreateUserAvatar(account, nullptr, false) : Vesk::RefPtr<Duv::Component>();
    };
    data.makeGameIcon = [](int32_t gameId) { return Vesk::RefPtr<Duv::Component>(Duv::MakeGameIcon(gameId).Get()); };
}

void Game::ShowUserProfile(int32_t userId)
{
    // The "loading" text doubles as the mark that the texts are loaded, so they are read at the
    // first profile shown and reused afterwards.
    if (m_onlineProfileTexts.loading.IsEmpty()) LoadOnlineProfileTexts();
    Vesk::RefPtr<ZovProfileWindow> window(new ZovProfileWindow(userId, m_onlineProfileTexts));
    window->SetRemoveOnClose(true);
    window->SetSize(1500, 1300);
    window->SetDimBackground(100, 100, 100, 100, true);
    window->SetClosesOnTap(true);
    window->Open();
    PushScene(new Duv::UIWindowScene(window.Get()));
}

}  // namespace Zov
