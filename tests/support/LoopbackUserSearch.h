#pragma once
// The login search of the loopback game server: "VESK_AskAutocompleteLoginMessage"
// is answered with "VESK_AutocompleteLoginResponseMessage", the known users
// whose logins begin with the typed text (letters in any case), at most ten.
#include <memory>
#include <utility>

#include "tests/support/LoopbackAccounts.h"

namespace civtest {

class LoopbackUserSearch : public LoopbackService {
public:
    explicit LoopbackUserSearch(std::shared_ptr<LoopbackAccounts> accounts) : m_accounts(std::move(accounts)) {}
    bool Handle(LoopbackGameServer& server, const User& from, const std::string& messageId, const std::string& query,
                const Vesk::Config* data) override;
    size_t GetQueries() const { return m_queries; }

private:
    std::shared_ptr<LoopbackAccounts> m_accounts;
    size_t m_queries = 0;
};

}  // namespace civtest
