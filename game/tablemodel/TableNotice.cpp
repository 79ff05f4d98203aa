/*
 * Hands each notice to the subscribed listeners in the order they subscribed. Unsubscribing leaves
 * a null entry, which Send passes over and the outermost Send removes at its end.
 */
#include "game/tablemodel/TableNotice.h"

#include <algorithm>

namespace Zov {

void TableNotifier::Subscribe(TableListener* listener)
{
    if (!listener) return;
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) {
        m_listeners.push_back(listener);
    }
}

void TableNotifier::Unsubscribe(TableListener* listener)
{
    // Cleared, not erased, so that a send in progress keeps its indexes.
    for (TableListener*& entry : m_listeners) {
        if (entry == listener) entry = nullptr;
    }
}

void TableNotifier::Send(const TableNotice& notice)
{
    ++m_depth;
    // The size is read again on each turn, so a listener added during a notice still receives that
    // notice.
    for (size_t i = 0; i < m_listeners.size(); ++i) {
        if (m_listeners[i]) m_listeners[i]->OnTableNotice(notice);
    }
    // A listener may cause another Send; compacting in the inner one would shift the outer loop's
    // indexes.
    if (--m_depth > 0) return;
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), nullptr), m_listeners.end());
}

int TableNotifier::GetListenerCount() const
{
    return (int)std::count_if(m_listeners.begin(), m_listeners.end(), [](TableListener* l) { return l != nullptr; });
}

}  // namespace Zov
