/*
 * Holds one player's account and moves it between memory and two Config forms, one for storage and
 * one for other players. The forms use different keys for the same fields, user_id against userID
 * for one, so a form must go to its own reader. Both readers assign fields directly and pass the
 * login through SetLogin, which can also set the server. Changes made through the notifying
 * setters reach one listener by way of NotifyChanged, once notifyChanges is on.
 */
#include "engine/net/OnlineAccount.h"

#include <strings.h>

#include <cstring>

namespace Vesk {

// IsKindOf compares this array's address, not its text, so callers must pass this very constant;
// another string that reads the same need not match.
const char kOnlineAccountTypeName[] = "OnlineAccount";

namespace {
// Indexed by LinkedServiceKind: entry 3 is kServiceSteam. The order here and the enum's values
// must change together.
const char* const kServiceNames[] = {"game_center", "google_play", "pw", "steam", "jex"};
const char* const kServers[] = {"production", "test", "dev"};
}  // namespace

OnlineAccount::OnlineAccount() = default;

OnlineAccount::OnlineAccount(const Config* publicForm) { ReadPublicConfig(publicForm); }

OnlineAccount::~OnlineAccount() = default;

const char* OnlineAccount::GetServiceName(int32_t kind)
{
    return kind >= 0 && kind < int32_t(sizeof(kServiceNames) / sizeof(kServiceNames[0])) ? kServiceNames[kind] : "";
}

int32_t OnlineAccount::GetServiceKind(const char* name)
{
    if (!name) return kServiceOther;
    // The 5 is the length of kServiceNames and must grow with it. "steam" gives 3, while "pw" is
    // passed over and ends as kServiceOther.
    for (int32_t kind = 0; kind < 5; ++kind)
        if (kind != kServicePw && std::strcmp(name, kServiceNames[kind]) == 0) return kind;
    return kServiceOther;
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

// The pointer leads into the vector: adding a service later may move the entries and leave it
// dangling.
const OnlineAccount::LinkedService* OnlineAccount::FindLinkedService(int32_t kind) const
{
    for (const LinkedService& service : linkedServices)
        if (service.kind == kind) return &service;
    return nullptr;
}

void OnlineAccount::SetExternalAccount(const char* service, const String& account, const String& display)
{
    // Names that GetServiceKind does not know share kServiceOther, so linking a second such
    // service overwrites the first.
    SetLinkedService(GetServiceKind(service), account, display);
}

void OnlineAccount::SetLogin(const String& text)
{
    const char* s = text.CStr();
    const size_t length = std::strlen(s);
    for (const char* word : kServers) {
        // For "anna.test." the length is 10 and n is 4: the dots are at 9 and 4, the word starts
        // at 5, and the first 4 characters become the login. The length test comes first to keep
        // the indexes from running below 0; it also leaves ".test.", which has no name before the
        // word, as a plain login.
        const size_t n = std::strlen(word);
        // "login." + word + "."
        if (length > n + 2 && s[length - 1] == '.' && s[length - n - 2] == '.' &&
            std::strncmp(s + length - n - 1, word, n) == 0) {
            login = String(s, 0, int(length - n - 2));
            server = word;
            return;
        }
    }
    // Without such an ending the server keeps its earlier value.
    login = text;
}

namespace {
// Shared by all accounts and not owned. Whoever is installed must be taken out, by setting another
// or null, before it is destroyed, or the next change may call a dead object.
OnlineAccount::ChangeListener* g_gameListener = nullptr;
}

void OnlineAccount::SetGameListener(ChangeListener* listener) { g_gameListener = listener; }
OnlineAccount::ChangeListener* OnlineAccount::GetGameListener() { return g_gameListener; }

void OnlineAccount::NotifyChanged()
{
    if (!notifyChanges) return;
    // An account's own listener stands in for the game's, so the two are not both told. With
    // neither, the change goes unreported.
    if (ChangeListener* listener = m_listener ? m_listener : g_gameListener) listener->OnOnlineAccountChanged(this);
}

// Like the other notifying setters, this does not compare with the old value, so setting the same
// colour again is reported too.
void OnlineAccount::SetColor(int32_t value)
{
    color = value;
    NotifyChanged();
}

void OnlineAccount::SetGender(int32_t value)
{
    gender = value;
    NotifyChanged();
}

void OnlineAccount::SetGender(const char* text) { SetGender(ParseGender(String(text ? text : ""))); }

void OnlineAccount::SetRankScore(int32_t value)
{
    rankScore = value;
    NotifyChanged();
}

void OnlineAccount::SetAvatar(const String& value)
{
    avatar = value;
    NotifyChanged();
}

void OnlineAccount::SetRank(int32_t value)
{
    rank = value;
    NotifyChanged();
}

RefPtr<Config> OnlineAccount::WriteStorageConfig() const
{
    RefPtr<Config> out(new ConfigMapping);
    out->SetString("server", server);
    out->SetString("login", login);
    // The password digest is not stored: the tokens sign in again.
    out->SetString("token_client", tokenClient);
    out->SetString("token_onetime", tokenOnetime);
    out->SetString("avatar", avatar);
    out->Set("rank", new ConfigScalar(rank));
    out->Set("rank_score", new ConfigScalar(rankScore));
    out->Set("color", new ConfigScalar(color));
    out->Set("user_id", new ConfigScalar(userId));
    out->SetString("email", email);
    out->SetString("gamecenterID", gamecenterId);
    out->Set("top_percents", new ConfigScalar(topPercents));
    out->Set("terms_agreement", new ConfigScalar(termsAgreement));
    // An empty list is still written, so reading it back clears the products instead of leaving
    // old ones.
    RefPtr<Config> list(new ConfigSequence);
    for (const String& product : products) list->Append(new ConfigScalar(product));
    out->Set("products", list);
    return out;
}

void OnlineAccount::ReadStorageConfig(const Config* config)
{
    if (!config || !config->IsMapping()) return;
    if (config->Has("server")) server = config->GetString("server", "");
    // Comes after the server, because an ending such as ".dev." in the login overrides it.
    SetLogin(config->GetString("login", ""));
    // Older profiles kept the digests; they are taken for this run only.
    if (config->Has("password")) password = config->GetString("password", "");
    if (config->Has("password2")) password2 = config->GetString("password2", "");
    if (config->Has("token_client")) tokenClient = config->GetString("token_client", "");
    if (config->Has("token_onetime")) tokenOnetime = config->GetString("token_onetime", "");
    // Fields read without a Has test take the fallback given here when the key is missing: user_id
    // becomes 0, not the constructor's -1.
    avatar = config->GetString("avatar", "");
    gender = ParseGender(config->GetString("sex", ""));
    rank = config->GetInt("rank", 0);
    // From here on the setters report changes. The reader itself assigns fields directly, so
    // loading an account reports nothing.
    notifyChanges = true;
    rankScore = config->GetInt("rank_score", 0);
    if (config->Has("color")) color = config->GetInt("color", 0);
    userId = config->GetInt("user_id", 0);
    if (config->Has("email")) email = config->GetString("email", "");
    if (config->Has("gamecenterID")) gamecenterId = config->GetString("gamecenterID", "");
    topPercents = config->GetFloat("top_percents", 0.0f);
    if (config->Has("terms_agreement")) termsAgreement = config->GetInt("terms_agreement", 0);
    if (const Config* list = config->Get("products"); list && list->IsSequence()) {
        products.clear();
        for (const RefPtr<Config>& item : list->GetItems())
            if (item && item->IsScalar()) products.push_back(item->AsString());
    }
}

RefPtr<Config> OnlineAccount::WritePublicConfig() const
{
    RefPtr<Config> out(new ConfigMapping);
    out->Set("userID", new ConfigScalar(userId));
    out->SetString("server", server);
    out->SetString("login", login);
    out->SetString("avatar", avatar);
    out->Set("rank", new ConfigScalar(rank));
    out->Set("rankScore", new ConfigScalar(rankScore));
    out->Set("scoreToNextRank", new ConfigScalar(scoreToNextRank));
    out->SetString("sex", Vesk::GetGenderName(gender));
    out->Set("lastLoginTime", new ConfigScalar(static_cast<long long>(lastLoginTime)));
    out->Set("topPercents", new ConfigScalar(topPercents));
    out->Set("favoriteColor", new ConfigScalar(color));
    out->SetString("online_state", Vesk::GetOnlineStateName(onlineStatus));
    out->Set("online_sessionid", new ConfigScalar(onlineSessionId));
    out->Set("online_gameid", new ConfigScalar(gameId));
    return out;
}

// Missing keys leave their fields as they are, so a partial form updates an account in place.
// Nothing here calls NotifyChanged.
void OnlineAccount::ReadPublicConfig(const Config* config)
{
    if (!config || !config->IsMapping()) return;
    if (config->Has("userID")) userId = config->GetInt("userID", userId);
    if (config->Has("server")) server = config->GetString("server", "");
    if (config->Has("login")) SetLogin(config->GetString("login", ""));
    if (config->Has("avatar")) avatar = config->GetString("avatar", "");
    if (config->Has("rank")) rank = config->GetInt("rank", rank);
    if (config->Has("rankScore")) rankScore = config->GetInt("rankScore", rankScore);
    if (config->Has("scoreToNextRank")) scoreToNextRank = config->GetInt("scoreToNextRank", scoreToNextRank);
    if (config->Has("sex")) gender = ParseGender(config->GetString("sex", ""));
    if (config->Has("color")) {
        // The colour may be a number or a name: 5 is taken as it is, while a value that reads as 0
        // is handed to ParseColor as text.
        const int value = config->GetInt("color", 0);
        color = value != 0 ? value : ParseColor(config->GetString("color", ""));
    }
    // A 64-bit time stays 64-bit.
    if (config->Has("lastLoginTime")) lastLoginTime = config->GetInt64("lastLoginTime", lastLoginTime);
    if (config->Has("topPercents")) topPercents = config->GetFloat("topPercents", topPercents);
    if (config->Has("favoriteColor")) color = config->GetInt("favoriteColor", color);
    if (config->Has("online_state"))
        onlineStatus = ParseOnlineState(config->GetString("online_state", ""));
    else if (config->Has("onlineStatus"))
        onlineStatus = config->GetInt("onlineStatus", onlineStatus);
    // Of two keys tested in one chain the first wins: sessionID hides online_sessionid.
    if (config->Has("sessionID"))
        onlineSessionId = config->GetInt("sessionID", onlineSessionId);
    else if (config->Has("online_sessionid"))
        onlineSessionId = config->GetInt("online_sessionid", onlineSessionId);
    if (config->Has("online_gameid"))
        gameId = config->GetInt("online_gameid", gameId);
    else if (config->Has("gameID"))
        gameId = config->GetInt("gameID", gameId);
    // Read last, so a numeric gender overrides the one from "sex", just as "favoriteColor"
    // overrides "color" above.
    if (config->Has("gender")) gender = config->GetInt("gender", gender);
}

}  // namespace Vesk
