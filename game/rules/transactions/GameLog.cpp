// The in-memory game log.
#include "game/rules/transactions/GameLog.h"

namespace Zov {

void GameLog::AddLine(const Vesk::String& text)
{
    m_lines.push_back(Line{text, m_indent});
    Notify();
}

void GameLog::CutBack(int count)
{
    if (count < 0) count = 0;
    // A count at or above the length changes nothing and calls no listener; 0 or less empties the
    // log but keeps the indent.
    if (count >= (int)m_lines.size()) return;
    m_lines.resize(count);
    Notify();
}

void GameLog::DecreaseIndent()
{
    if (m_indent > 0) --m_indent;
}

void GameLog::Clear()
{
    m_lines.clear();
    m_indent = 0;
    Notify();
}

void GameLog::Notify()
{
    if (m_listener) m_listener();
}

}  // namespace Zov
