#pragma once
// Publish-subscribe between data sources (network client, lobby, services)
// and their listeners. A listener keeps its providers alive; a provider keeps
// plain pointers to its listeners, which detach themselves when destroyed.
#include <vector>

#include "engine/core/RefCount.h"

namespace Vesk {

class DataListener;

extern const char kDataEventTypeName[];
extern const char kDataProviderTypeName[];

class DataEvent : public RefCount {
public:
    virtual bool IsKindOf(const char* typeName) const { return typeName == kDataEventTypeName; }
    virtual const char* GetTypeName() const { return kDataEventTypeName; }
    virtual ~DataEvent();
};

class DataProvider : public RefCount {
public:
    DataProvider() = default;
    DataProvider(const DataProvider&) = delete;
    DataProvider& operator=(const DataProvider&) = delete;

    virtual bool IsKindOf(const char* typeName) const { return typeName == kDataProviderTypeName; }
    virtual const char* GetTypeName() const { return kDataProviderTypeName; }
    virtual ~DataProvider();
    virtual void Update() {}
    // Sent by Notify when it is given no event.
    virtual RefPtr<DataEvent> GetDefaultEvent() { return nullptr; }
    // After a new listener registered (a provider may send it its state).
    virtual void OnListenerAdded(DataListener* listener) = 0;

    // Registering twice is ignored.
    void AddListener(DataListener* listener);
    // To every listener as the list stood when sending began, in order.
    void Notify(RefPtr<DataEvent> event = nullptr);

    const std::vector<DataListener*>& GetListeners() const { return m_listeners; }

private:
    friend class DataListener;
    std::vector<DataListener*> m_listeners;
};

class DataListener {
public:
    DataListener() = default;
    DataListener(const DataListener&) = delete;
    DataListener& operator=(const DataListener&) = delete;
    // Leaves every provider it listens to.
    virtual ~DataListener();
    virtual void OnDataEvent(RefPtr<DataEvent> event, DataProvider* provider) = 0;

    const std::vector<RefPtr<DataProvider>>& GetProviders() const { return m_providers; }

private:
    friend class DataProvider;
    std::vector<RefPtr<DataProvider>> m_providers;
};

}  // namespace Vesk
