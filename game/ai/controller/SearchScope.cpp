/*
 * Makes itself the current transaction environment while it lives and puts the previous one back
 * at its end, so nested scopes must end in reverse order. The failure count and last text are
 * shared by all scopes, not kept per search.
 */
#include "game/ai/controller/SearchScope.h"

#include "game/rules/transactions/ChangeItem.h"

namespace Zov {
namespace AI {

namespace {
int s_failed = 0;
std::string s_lastFailure;
}  // namespace

// m_outer is read before this scope is installed; the other way round it would point at the scope
// itself and the forwarding getters would call themselves without end.
SearchScope::SearchScope() : m_outer(&GetTransactionEnvironment()), m_previous(SetTransactionEnvironment(this)) {}

SearchScope::~SearchScope() { SetTransactionEnvironment(m_previous); }

void SearchScope::SoftAssert(bool condition, const Vesk::String& text)
{
    if (condition) return;
    s_failed += 1;
    s_lastFailure = text.CStr();
}

Vesk::RefPtr<TraceLine> SearchScope::MakeTraceLine(const char* key, const std::vector<int>& values,
                                                   const Player* actor) const
{
    // Records of the search are never performed, so their trace is never written
    return Vesk::RefPtr<TraceLine>(new TraceLine(Vesk::String(key)));
}

int SearchScope::GetFailedCount() { return s_failed; }

const std::string& SearchScope::GetLastFailure() { return s_lastFailure; }

void SearchScope::ResetFailures()
{
    s_failed = 0;
    s_lastFailure.clear();
}

}  // namespace AI
}  // namespace Zov
