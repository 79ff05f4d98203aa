/*
 * Links providers and listeners in both directions and sends events along those links. AddListener
 * records each side in the other, and the listener's destructor takes it off its providers' lists
 * before letting go of them.
 */
#include "engine/core/DataProvider.h"

#include <algorithm>

namespace Vesk {

// IsKindOf compares addresses, not text, so a query must pass these very arrays.
const char kDataEventTypeName[] = "DataEvent";
const char kDataProviderTypeName[] = "DataProvider";

DataEvent::~DataEvent() = default;

DataProvider::~DataProvider() = default;

void DataProvider::AddListener(DataListener* listener)
{
    if (!listener) return;
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return;
    m_listeners.push_back(listener);
    auto& providers = listener->m_providers;
    const bool known = std::any_of(providers.begin(), providers.end(),
                                   [this](const RefPtr<DataProvider>& p) { return p.Get() == this; });
    if (!known) providers.emplace_back(this);
    // Called last, when both sides are linked, so the provider can already reach the listener
    // through Notify.
    OnListenerAdded(listener);
}

void DataProvider::Notify(RefPtr<DataEvent> event)
{
    if (!event) event = GetDefaultEvent();
    if (!event) return;
    // A listener may register others while it handles the event; they are
    // not sent this one.
    const std::vector<DataListener*> listeners = m_listeners;
    for (DataListener* listener : listeners)
        if (listener) listener->OnDataEvent(event, this);
}

DataListener::~DataListener()
{
    for (auto& provider : m_providers) {
        auto& list = provider->m_listeners;
        auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end()) list.erase(it);
    }
    // The references go last, since dropping one may destroy the provider whose list was just
    // edited.
    m_providers.clear();
}

}  // namespace Vesk
