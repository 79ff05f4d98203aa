// Callback registry and deferred queue. Main thread only.
#include "platform/s3eCallbacks.h"

#include <cstring>
#include <list>
#include <map>
#include <utility>
#include <vector>

#include "platform/s3eDevice.h"
#include "platform/s3eError.h"
#include "platform/s3eModules.h"

namespace {
// One handler in the list of its (device, id) pair. A null instance means the handler takes events
// of any instance; a set one limits it to events carrying that same instance.
struct Registration {
    s3eCallback handler;
    void* instance;
    void* userData;
};
// Holds its own copy of the payload, so the sender's buffer need not outlive the enqueue call. An
// empty payload reaches the handlers as a null pointer.
struct QueuedEvent {
    int32_t device;
    int32_t id;
    std::vector<unsigned char> data;
    void* instance;
    s3eCallbackCompletion completion;
    void* completionUserData;
    // -1 lets the completion run right after delivery; another value holds it back while a queued
    // event carries the same number.
    int32_t group;
};

using Registry = std::map<std::pair<int32_t, int32_t>, std::vector<Registration>>;
// Null before the first use and after termination. Enqueue, send and unregister then fail, while a
// registration creates it through Reg().
Registry* g_registry = nullptr;
std::list<QueuedEvent> g_queue;
uint32_t g_drains = 0;
int32_t g_groupCounter = 0;

Registry& Reg() {
    if (!g_registry) g_registry = new Registry;
    return *g_registry;
}

// A null handler matches any handler. The instance test is one-sided: a registration without an
// instance matches every caller, but a null instance does not match a registration that has one.
bool Matches(const Registration& r, s3eCallback handler, void* instance) {
    return (!handler || r.handler == handler) && (!r.instance || r.instance == instance);
}

// Returns a copy, so a handler may register or unregister during delivery without upsetting the
// loop that calls it. Such changes count from the next delivery on.
std::vector<Registration> Collect(int32_t device, int32_t id, void* instance) {
    std::vector<Registration> out;
    if (!g_registry) return out;
    auto it = g_registry->find({device, id});
    if (it == g_registry->end()) return out;
    for (const Registration& r : it->second)
        if (Matches(r, nullptr, instance)) out.push_back(r);
    return out;
}

bool GroupShared(int32_t group) {
    for (const QueuedEvent& e : g_queue)
        if (e.group == group) return true;
    return false;
}

void Deliver(int32_t device, int32_t id, void* data, void* instance, s3eCallbackCompletion completion,
             void* completionUserData, int32_t group) {
    for (const Registration& r : Collect(device, id, instance)) {
        // The event's instance, not the registration's, picks the signature: even a handler
        // registered without an instance gets the instance as its first argument here.
        if (instance)
            reinterpret_cast<s3eInstanceCallback>(reinterpret_cast<void (*)()>(r.handler))(instance, data, r.userData);
        else
            r.handler(data, r.userData);
    }
    if (completion && group == -1) completion(device, id, data, instance, 0, completionUserData);
}

// Takes queued events of (device or any, id or any, instance) out and runs
// their completions where the group allows.
void DropQueued(int32_t device, int32_t id, void* instance) {
    // Matching events leave the queue before any completion runs, because a completion may enqueue
    // or drop events itself and would disturb the scan.
    std::vector<QueuedEvent> taken;
    for (auto it = g_queue.begin(); it != g_queue.end();) {
        bool match = (device < 0 || it->device == device) && (id < 0 || it->id == id) &&
                     (!instance || it->instance == instance);
        if (match) {
            taken.push_back(std::move(*it));
            it = g_queue.erase(it);
        } else {
            ++it;
        }
    }
    for (QueuedEvent& e : taken) {
        if (e.completion && e.group != -1 && !GroupShared(e.group)) e.group = -1;
        if (e.completion && e.group == -1)
            e.completion(e.device, e.id, e.data.empty() ? nullptr : e.data.data(), e.instance, 0, e.completionUserData);
    }
}
}  // namespace

int s3eCallbacksInit() {
    Reg();
    return 0;
}

void s3eCallbacksTerminate() {
    if (g_registry) {
        while (!g_queue.empty()) DropQueued(-1, -1, nullptr);
        delete g_registry;
        g_registry = nullptr;
    }
    g_queue.clear();
    g_groupCounter = 0;
}

s3eResult s3eCallbacksRegister(int32_t device, int32_t idCount, int32_t callbackId, s3eCallback handler,
                               void* userData, bool onlyOne, void* instance) {
    if (!handler || callbackId < 0 || callbackId >= idCount) {
        s3eErrorSet(device, S3E_ERR_PARAM, S3E_ERR_PRIORITY_ERROR);
        return S3E_RESULT_ERROR;
    }
    std::vector<Registration>& list = Reg()[{device, callbackId}];
    for (const Registration& r : list)
        if (r.handler == handler && Matches(r, handler, instance)) {
            s3eErrorSet(device, S3E_ERR_ALREADY_REG, S3E_ERR_PRIORITY_INFO);
            return S3E_RESULT_ERROR;
        }
    // Only a registration without an instance blocks the slot; those bound to instances do not.
    if (onlyOne)
        for (const Registration& r : list)
            if (!r.instance) {
                s3eErrorSet(device, S3E_ERR_ALREADY_REG, S3E_ERR_PRIORITY_WARN);
                return S3E_RESULT_ERROR;
            }
    list.push_back({handler, instance, userData});
    return S3E_RESULT_SUCCESS;
}

s3eResult s3eCallbacksUnRegister(int32_t device, int32_t idCount, int32_t callbackId, s3eCallback handler,
                                 void* instance) {
    if (!g_registry) return S3E_RESULT_ERROR;
    if (callbackId >= idCount) {
        s3eErrorSet(device, S3E_ERR_PARAM, S3E_ERR_PRIORITY_ERROR);
        return S3E_RESULT_ERROR;
    }
    // -1 means every id of the device. The handler is ignored here, and finding nothing to remove
    // still counts as success.
    if (callbackId == -1) {
        for (auto& [key, list] : *g_registry) {
            if (key.first != device) continue;
            for (auto it = list.begin(); it != list.end();) {
                if (!instance || it->instance == instance) {
                    // Read before the erase, which invalidates the entry. A null value makes
                    // DropQueued take the id's events whatever instance they carry.
                    void* inst = it->instance;
                    it = list.erase(it);
                    DropQueued(device, key.second, inst);
                } else {
                    ++it;
                }
            }
        }
        return S3E_RESULT_SUCCESS;
    }
    auto found = g_registry->find({device, callbackId});
    bool removed = false;
    if (found != g_registry->end()) {
        std::vector<Registration>& list = found->second;
        for (auto it = list.begin(); it != list.end();) {
            if ((!handler || it->handler == handler) && (!instance || it->instance == instance)) {
                void* inst = it->instance;
                it = list.erase(it);
                removed = true;
                DropQueued(device, callbackId, inst);
            } else {
                ++it;
            }
        }
    }
    if (!removed) {
        s3eErrorSet(device, S3E_ERR_NOT_FOUND, S3E_ERR_PRIORITY_INFO);
        return S3E_RESULT_ERROR;
    }
    return S3E_RESULT_SUCCESS;
}

void s3eCallbacksUnRegisterDevice(int32_t device, void* instance) {
    s3eCallbacksUnRegister(device, 0x7FFFFFFF, -1, nullptr, instance);
}

// With a null instance, only registrations made without an instance are seen.
bool s3eCallbacksIsRegistered(int32_t device, int32_t callbackId, void* instance) {
    return !Collect(device, callbackId, instance).empty();
}

s3eResult s3eCallbacksEnqueue(int32_t device, int32_t callbackId, const void* data, size_t size, void* instance,
                              s3eCallbackCompletion completion, void* completionUserData) {
    std::vector<unsigned char> copy;
    if (data && size) copy.assign((const unsigned char*)data, (const unsigned char*)data + size);
    if (!g_registry || !s3eDeviceIsApplicationRunning()) {
        if (completion) completion(device, callbackId, copy.empty() ? nullptr : copy.data(), instance, 0, completionUserData);
        return S3E_RESULT_ERROR;
    }
    size_t handlers = Collect(device, callbackId, instance).size();
    // With nobody listening the event is finished at once: the completion runs before the return,
    // and the result is still success.
    if (handlers == 0) {
        if (completion) completion(device, callbackId, copy.empty() ? nullptr : copy.data(), instance, 0, completionUserData);
        return S3E_RESULT_SUCCESS;
    }
    int32_t group = -1;
    // One event is queued however many handlers there are. With two handlers and a completion, the
    // first event gets group 1; the drain finds no other event of group 1, resets it to -1, calls
    // both handlers and then the completion once.
    if (completion && handlers >= 2) {
        g_groupCounter = (g_groupCounter + 1) & 0x7FFFFFFF;
        group = g_groupCounter;
    }
    g_queue.push_back({device, callbackId, std::move(copy), instance, completion, completionUserData, group});
    return S3E_RESULT_SUCCESS;
}

// Delivers before returning, bypassing the queue. The data is passed on uncopied, so handlers work
// on the caller's own memory.
s3eResult s3eCallbacksSend(int32_t device, int32_t callbackId, void* data, void* instance,
                           s3eCallbackCompletion completion, void* completionUserData) {
    if (!g_registry) return S3E_RESULT_ERROR;
    Deliver(device, callbackId, data, instance, completion, completionUserData, -1);
    return S3E_RESULT_SUCCESS;
}

void s3eCallbacksProcess() {
    while (!g_queue.empty()) {
        // Taken out before delivery, so GroupShared does not find the event itself and handlers
        // may change the queue. What they enqueue goes out in this same drain.
        QueuedEvent e = std::move(g_queue.front());
        g_queue.pop_front();
        if (e.completion && e.group != -1 && !GroupShared(e.group)) e.group = -1;
        Deliver(e.device, e.id, e.data.empty() ? nullptr : e.data.data(), e.instance, e.completion,
                e.completionUserData, e.group);
    }
    // Counts every call, even one that found the queue empty, and is not reset on termination.
    ++g_drains;
}

uint32_t s3eCallbacksDrains() { return g_drains; }

intptr_t s3eCallbacksCall(s3eCallbacksCallFn fn, void* a, void* b, void* c, void* d, void* e) {
    return fn ? fn(a, b, c, d, e) : 0;
}
