#pragma once
// While a search plays moves on its copies, the rules' soft assertions are
// the search's own business: a failed one is counted here instead of being
// reported as a fault of the running game, and the records write no game
// log and raise no statistics.
#include <string>

#include "game/rules/transactions/TransactionEnvironment.h"

namespace Zov {
namespace AI {

class SearchScope : public TransactionEnvironment {
public:
    SearchScope();
    ~SearchScope() override;
    SearchScope(const SearchScope&) = delete;
    SearchScope& operator=(const SearchScope&) = delete;

    void SoftAssert(bool condition, const Vesk::String& text) override;
    bool IsTrackedPlayer(const Player* player, bool forced) const override { return false; }
    int GetSeatOf(const Player* player) const override { return m_outer->GetSeatOf(player); }
    Vesk::TextPlayer GetTextPlayer(const Player* player) const override { return m_outer->GetTextPlayer(player); }
    int GetRoundNumber() const override { return m_outer->GetRoundNumber(); }
    bool HasEventsRule() const override { return m_outer->HasEventsRule(); }
    const CardDefinition* GetCardRowCard(int position) const override { return m_outer->GetCardRowCard(position); }
    Vesk::RefPtr<TraceLine> MakeTraceLine(const char* key, const std::vector<int>& values,
                                          const Player* actor) const override;
    Vesk::StringManager* GetGameStrings() const override { return m_outer->GetGameStrings(); }
    GameLogSink* GetGameLog() const override { return nullptr; }

    // Failed soft assertions of every search since the program started
    static int GetFailedCount();
    static const std::string& GetLastFailure();
    static void ResetFailures();

private:
    TransactionEnvironment* m_outer;
    TransactionEnvironment* m_previous;
};

}  // namespace AI
}  // namespace Zov
