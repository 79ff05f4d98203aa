/*
 * Completes a partly typed login: both sides are lowercased, prefix matches are collected as
 * id-to-login pairs, and one reply goes back even when nothing matched.
 */
#include "tests/support/LoopbackUserSearch.h"

#include <cctype>
#include <string>

namespace civtest {

namespace {

std::string Lower(std::string text)
{
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool LoopbackUserSearch::Handle(LoopbackGameServer& server, const User& from, const std::string& messageId,
                                const std::string&, const Vesk::Config* data)
{
    if (messageId != "VESK_AskAutocompleteLoginMessage") return false;
    ++m_queries;
    const std::string typed = Lower(data ? data->GetString("_login", "").CStr() : "");
    Vesk::RefPtr<Vesk::Config> logins(new Vesk::ConfigMapping);
    int found = 0;
    for (const auto& [id, account] : m_accounts->GetAll()) {
        // An empty text is a prefix of every login, so it ends the loop at once and the reply
        // stays empty. Null data counts as empty text.
        if (found == 10 || typed.empty()) break;
        // Searching back from position 0 tests only the start: "an" matches "Anna" but not
        // "Joanna".
        if (Lower(account.login).rfind(typed, 0) != 0) continue;
        logins->SetString(std::to_string(id).c_str(), account.login.c_str());
        ++found;
    }
    Vesk::RefPtr<Vesk::Config> reply(new Vesk::ConfigMapping);
    reply->Set("_logins", logins.Get());
    server.SendToUser(from.id, "VESK_AutocompleteLoginResponseMessage", "", reply);
    return true;
}

}  // namespace civtest
