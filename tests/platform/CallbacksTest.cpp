// Callback registry and queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/s3eCallbacks.h"
#include "platform/s3eError.h"
#include "platform/s3eModules.h"

namespace {

// Drives the callback registry and queue with handlers that append short texts to one shared log,
// so a test can compare which functions ran, in what order and with which data. The fixture
// restarts the callback module, marks the application as running and empties the log before each
// test. A test then registers handlers for a device, raises an event by enqueueing or sending it,
// and drains the queue with s3eCallbacksProcess where delivery is deferred. Completions write to
// the same log, so their place after the handlers is checked too.
std::vector<std::string> g_log;

// Logs the int behind data, or -1 for null data, then user, which must be a C string: 7 with kUser
// gives "A:7:u".
int32_t HandlerA(void* data, void* user) {
    g_log.push_back("A:" + std::to_string(data ? *static_cast<int*>(data) : -1) + ":" +
                    static_cast<const char*>(user));
    return 0;
}
// Ignores user, so it can be registered with a null one. Only the first int behind data is read.
int32_t HandlerB(void* data, void*) {
    g_log.push_back("B:" + std::to_string(data ? *static_cast<int*>(data) : -1));
    return 0;
}
// Takes the instance as an extra first argument, so it fits only registrations made with an
// instance.
int32_t InstanceHandler(void* instance, void* data, void* user) {
    g_log.push_back(std::string("I:") + static_cast<const char*>(instance) + ":" + static_cast<const char*>(user));
    return 0;
}
// The text logged last is the completion's own user pointer, not the handler's.
void Completion(int32_t device, int32_t id, void* data, void*, int32_t, void* user) {
    g_log.push_back("done:" + std::to_string(device) + "/" + std::to_string(id) + ":" +
                    static_cast<const char*>(user));
}
// Queues a follow-up event while the queue drains.
int32_t Chaining(void*, void*) {
    g_log.push_back("chain");
    // A local is enough here, because the queue copies the bytes when the event is enqueued.
    int v = 2;
    s3eCallbacksEnqueue(13, 1, &v, sizeof v, nullptr, nullptr, nullptr);
    return 0;
}

// Writable arrays, because the user and instance parameters are plain void pointers and a string
// literal would not convert to one.
char kUser[] = "u";
char kDone[] = "c";
char kWeb[] = "web";

class CallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TearDown leaves the module started, so it is stopped first to begin with an empty
        // registry.
        s3eCallbacksTerminate();
        ASSERT_EQ(0, s3eCallbacksInit());
        s3eDeviceSetApplicationRunning(true);
        g_log.clear();
    }
    void TearDown() override {
        s3eDeviceSetApplicationRunning(false);
        s3eCallbacksTerminate();
        // Starts the module again with nothing registered, so whatever runs next finds it up.
        s3eCallbacksInit();
    }
};

TEST_F(CallbacksTest, RegisteringTheSameHandlerTwiceFails) {
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eCallbacksRegister(13, 2, 0, HandlerA, kUser, false, nullptr));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eCallbacksRegister(13, 2, 0, HandlerA, kUser, false, nullptr));
    EXPECT_EQ(S3E_ERR_ALREADY_REG, s3eErrorGet(13));
    // Another function on the same event is no duplicate and is accepted.
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eCallbacksRegister(13, 2, 0, HandlerB, nullptr, false, nullptr));
    // Only-one registrations: the first succeeds, any further one fails.
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eCallbacksRegister(13, 2, 1, HandlerB, nullptr, true, nullptr));
    // The refusal does not depend on the function: HandlerA is new here, but the event already has
    // its single handler.
    EXPECT_EQ(S3E_RESULT_ERROR, s3eCallbacksRegister(13, 2, 1, HandlerA, kUser, true, nullptr));
    EXPECT_EQ(S3E_ERR_ALREADY_REG, s3eErrorGet(13));
}

TEST_F(CallbacksTest, BadRegistrationsReportInvalidArgument) {
    EXPECT_EQ(S3E_RESULT_ERROR, s3eCallbacksRegister(6, 5, 0, nullptr, nullptr, false, nullptr));
    EXPECT_EQ(S3E_ERR_PARAM, s3eErrorGet(6));
    // Id 5 is refused where the second argument is 5; the registrations that succeed use ids below
    // that argument.
    EXPECT_EQ(S3E_RESULT_ERROR, s3eCallbacksRegister(6, 5, 5, HandlerB, nullptr, false, nullptr));
    EXPECT_EQ(S3E_ERR_PARAM, s3eErrorGet(6));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eCallbacksUnRegister(6, 5, 1, HandlerB, nullptr));
    EXPECT_EQ(S3E_ERR_NOT_FOUND, s3eErrorGet(6));
}

TEST_F(CallbacksTest, QueuedEventsWaitForTheDrainThenRunHandlersInOrderAndTheCompletionOnce) {
    s3eCallbacksRegister(13, 2, 0, HandlerA, kUser, false, nullptr);
    s3eCallbacksRegister(13, 2, 0, HandlerB, nullptr, false, nullptr);
    int data = 7;
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eCallbacksEnqueue(13, 0, &data, sizeof data, nullptr, Completion, kDone));
    data = 99;  // the queue holds its own copy
    EXPECT_TRUE(g_log.empty());
    s3eCallbacksProcess();
    EXPECT_EQ((std::vector<std::string>{"A:7:u", "B:7", "done:13/0:c"}), g_log);
    g_log.clear();
    // A second drain finds nothing, so neither the handlers nor the completion run twice.
    s3eCallbacksProcess();
    EXPECT_TRUE(g_log.empty());
}

TEST_F(CallbacksTest, EventsRaisedBeforeTheApplicationRunsReachNoHandler) {
    s3eCallbacksRegister(13, 2, 0, HandlerB, nullptr, false, nullptr);
    s3eDeviceSetApplicationRunning(false);
    int data = 1;
    // The call fails, yet the completion still runs inside it, so a caller can rely on it to
    // release the event's data.
    EXPECT_EQ(S3E_RESULT_ERROR, s3eCallbacksEnqueue(13, 0, &data, sizeof data, nullptr, Completion, kDone));
    EXPECT_EQ((std::vector<std::string>{"done:13/0:c"}), g_log);
    s3eDeviceSetApplicationRunning(true);
    s3eCallbacksProcess();
    // Still one entry: the refused event was dropped, not kept for when the application runs.
    EXPECT_EQ(1u, g_log.size());
}

TEST_F(CallbacksTest, WithoutHandlersTheCompletionRunsAtOnce) {
    // Having no handler is not an error: the call succeeds and runs the completion without any
    // drain.
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eCallbacksEnqueue(0, 17, nullptr, 0, nullptr, Completion, kDone));
    EXPECT_EQ((std::vector<std::string>{"done:0/17:c"}), g_log);
}

TEST_F(CallbacksTest, UnregisteringDropsQueuedEventsAndRunsTheirCompletion) {
    s3eCallbacksRegister(6, 5, 1, HandlerB, nullptr, false, nullptr);
    int xy[3] = {1, 2, -1};
    s3eCallbacksEnqueue(6, 1, xy, sizeof xy, nullptr, Completion, kDone);
    // Removing the handler also removes the event waiting for it; its completion runs inside this
    // call, and HandlerB never sees it.
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eCallbacksUnRegister(6, 5, 1, HandlerB, nullptr));
    EXPECT_EQ((std::vector<std::string>{"done:6/1:c"}), g_log);
    s3eCallbacksProcess();
    EXPECT_EQ(1u, g_log.size());
    EXPECT_FALSE(s3eCallbacksIsRegistered(6, 1, nullptr));
}

TEST_F(CallbacksTest, UnregisteringIdMinusOneRemovesTheWholeDevice) {
    s3eCallbacksRegister(6, 5, 0, HandlerB, nullptr, false, nullptr);
    s3eCallbacksRegister(6, 5, 1, HandlerB, nullptr, false, nullptr);
    s3eCallbacksRegister(13, 2, 0, HandlerB, nullptr, false, nullptr);
    // Id -1 with a null function matches both ids of device 6 and leaves device 13 alone.
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eCallbacksUnRegister(6, 5, -1, nullptr, nullptr));
    EXPECT_FALSE(s3eCallbacksIsRegistered(6, 0, nullptr));
    EXPECT_FALSE(s3eCallbacksIsRegistered(6, 1, nullptr));
    EXPECT_TRUE(s3eCallbacksIsRegistered(13, 0, nullptr));
}

TEST_F(CallbacksTest, EventsQueuedByAHandlerAreDeliveredInTheSameDrain) {
    s3eCallbacksRegister(13, 2, 0, Chaining, nullptr, false, nullptr);
    s3eCallbacksRegister(13, 2, 1, HandlerB, nullptr, false, nullptr);
    // Chaining enqueues event 1 with the value 2 while event 0 is being delivered; the single
    // drain below must reach that one as well.
    s3eCallbacksEnqueue(13, 0, nullptr, 0, nullptr, nullptr, nullptr);
    s3eCallbacksProcess();
    EXPECT_EQ((std::vector<std::string>{"chain", "B:2"}), g_log);
}

TEST_F(CallbacksTest, InstanceHandlersGetTheirInstanceAndSendDeliversAtOnce) {
    // The registry takes the two-argument handler type, so the three-argument function is cast
    // through a generic function pointer. The instance passed last must then be non-null, as
    // InstanceHandler reads it as text.
    s3eCallbacksRegister(26, 2, 0, reinterpret_cast<s3eCallback>(reinterpret_cast<void (*)()>(InstanceHandler)),
                         kUser, false, kWeb);
    EXPECT_TRUE(s3eCallbacksIsRegistered(26, 0, kWeb));
    // No drain follows: handler and completion have both run, in that order, when the call
    // returns.
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eCallbacksSend(26, 0, nullptr, kWeb, Completion, kDone));
    EXPECT_EQ((std::vector<std::string>{"I:web:u", "done:26/0:c"}), g_log);
}

}  // namespace
