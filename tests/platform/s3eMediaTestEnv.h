#pragma once
// Fixture for the window, input, sound, music and web-view modules: the
// modules they stand on (callbacks, configuration, errors, debug, timer,
// files) are started once, the application counts as running so queued
// callbacks reach handlers, assertion dialogs are off and every test starts
// with an empty configuration.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/s3eCallbacks.h"
#include "platform/s3eConfig.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eError.h"
#include "platform/s3eModules.h"

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool started = false;
        if (!started) {
            started = true;
            ASSERT_EQ(0, s3eDeviceInit(S3E_DEVICE_INIT_PRESTART | S3E_DEVICE_INIT_CALLBACKS |
                                       S3E_DEVICE_INIT_ERROR));
            s3eDeviceSetApplicationRunning(true);
        }
        s3eConfigTerminate();
        s3eConfigInit();
        m_sysAssert = s3eDebugGetInt(2);
        s3eDebugSetInt(2, 0);
        s3eCallbacksProcess();
    }
    void TearDown() override {
        s3eCallbacksProcess();
        s3eDebugSetInt(2, m_sysAssert);
    }

    static void Set(const char* name, const char* value) { s3eConfigSet("s3e", name, value, true); }
    static void Set(const char* group, const char* name, const char* value) { s3eConfigSet(group, name, value, true); }
    static uint32_t Asserts() { return s3eDebugGetReportCount(); }

    // True when a window can be opened here; tests that need one skip otherwise.
    static bool DisplayAvailable() {
        if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return true;
    }

    int32_t m_sysAssert = 1;
};

// Records the events of one (device, callback id) in delivery order.
struct EventLog {
    struct Entry {
        int32_t device, id;
        std::vector<int32_t> data;
    };
    std::vector<Entry> entries;

    // Bytes: the size of the callback's record when it is not whole 32-bit
    // words (a character event carries one 16-bit unit).
    template <int Device, int Id, int Words, int Bytes = Words * 4>
    static int32_t Handler(void* data, void* user) {
        static_assert(Bytes <= Words * 4, "record larger than the words kept");
        auto* log = static_cast<EventLog*>(user);
        Entry e{Device, Id, {}};
        if (data) {
            e.data.resize(Words);
            std::memcpy(e.data.data(), data, Bytes);
        }
        log->entries.push_back(e);
        return 0;
    }
    template <int Device, int Id, int Words, int Bytes = Words * 4>
    void Listen(int idCount) {
        ASSERT_EQ(0, s3eCallbacksRegister(Device, idCount, Id, &Handler<Device, Id, Words, Bytes>, this, false,
                                          nullptr));
    }
    template <int Device, int Id, int Words, int Bytes = Words * 4>
    void Stop(int idCount) {
        s3eCallbacksUnRegister(Device, idCount, Id, &Handler<Device, Id, Words, Bytes>, nullptr);
    }
};
