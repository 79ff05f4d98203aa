/*
 * Supplies the fallback session and holds the pointer to the installed one, which every evaluation
 * query reaches through GetEvaluationSession.
 */
#include "game/ai/eval/EvaluationSession.h"

#include <cstdio>

namespace Zov::AI {

namespace {

EvaluationSession g_defaultSession;
EvaluationSession* g_session = nullptr;

}  // namespace

int EvaluationSession::GetCivilDeckSize(int age) const
{
    std::vector<const CardDefinition*> deck;
    GetCivilDeck(age, deck);
    return (int)deck.size();
}

const std::vector<const MilitaryCardDefinition*>& EvaluationSession::GetUnseenMilitaryCards(int seat, int age) const
{
    // Returned by reference, so the empty list has to outlive the call.
    static const std::vector<const MilitaryCardDefinition*> none;
    return none;
}

void EvaluationSession::WriteDebug(const Vesk::String& text) const { std::fputs(text.CStr(), stderr); }

EvaluationSession& GetEvaluationSession() { return g_session ? *g_session : g_defaultSession; }

EvaluationSession* SetEvaluationSession(EvaluationSession* session)
{
    EvaluationSession* previous = g_session;
    // The pointer is not owned: an installed session must live until it is replaced.
    g_session = session;
    return previous;
}

}  // namespace Zov::AI
