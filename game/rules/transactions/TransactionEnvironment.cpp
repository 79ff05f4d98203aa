// The default transaction environment and the process-wide slot.
#include "game/rules/transactions/TransactionEnvironment.h"

#include "game/rules/transactions/ChangeItem.h"

namespace Zov {

void TransactionEnvironment::SoftAssert(bool condition, const Vesk::String& text)
{
    (void)text;
    // The default only counts failures and drops the text.
    if (!condition) ++m_failedAssertions;
}

Vesk::RefPtr<TraceLine> TransactionEnvironment::MakeTraceLine(const char* key, const std::vector<int>& values,
                                                               const Player*) const
{
    // The key and values {2, -2, 0} become the key followed by " 2 -2 0".
    Vesk::String text(key);
    for (int v : values) {
        text += " ";
        text += v;
    }
    return Vesk::RefPtr<TraceLine>(new TraceLine(text));
}

namespace {
TransactionEnvironment g_defaultEnvironment;
TransactionEnvironment* g_environment = nullptr;
}  // namespace

TransactionEnvironment& GetTransactionEnvironment()
{
    // Looked up on every call, so a newly installed environment takes effect at once.
    return g_environment ? *g_environment : g_defaultEnvironment;
}

// The slot does not own the environment: the caller keeps it alive while installed. Passing the
// returned pointer back restores the earlier state, null included.
TransactionEnvironment* SetTransactionEnvironment(TransactionEnvironment* environment)
{
    TransactionEnvironment* old = g_environment;
    g_environment = environment;
    return old;
}

}  // namespace Zov
