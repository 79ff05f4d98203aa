// The default turn-rules environment and the process-wide slot.
#include "game/rules/transactions/TurnRulesEnvironment.h"

namespace Zov {

namespace {
TurnRulesEnvironment g_defaultTurnEnvironment;
TurnRulesEnvironment* g_turnEnvironment = nullptr;
}  // namespace

TurnRulesEnvironment& GetTurnRulesEnvironment()
{
    return g_turnEnvironment ? *g_turnEnvironment : g_defaultTurnEnvironment;
}

TurnRulesEnvironment* SetTurnRulesEnvironment(TurnRulesEnvironment* environment)
{
    TurnRulesEnvironment* old = g_turnEnvironment;
    g_turnEnvironment = environment;
    return old;
}

}  // namespace Zov
