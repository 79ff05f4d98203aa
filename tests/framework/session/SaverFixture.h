/*
 * Building the fixture is enough to point a saver at these fakes: the services object installs
 * itself as the global saver services in its constructor and clears that pointer in its
 * destructor. SetUp then starts the file drives on two temporary folders, and TearDown stops them
 * before any member is destroyed.
 */
#pragma once
// A game host and framework services made of fakes, and a file module
// started on private folders ("ram://" is where saved games go).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/session/GameHost.h"
#include "framework/session/EventFactory.h"
#include "framework/session/EventSaver.h"
#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"
#include "tests/framework/session/FakeHostSupport.h"
#include "tests/support/FileDrives.h"
#include "tests/support/TestSupport.h"

namespace civtest {

using FakeGameHost = FakeHostOf<Duv::EventFactory>;

class FakeSaverServices : public Duv::SaverServices {
public:
    FakeSaverServices() { Duv::SetSaverServices(this); }
    ~FakeSaverServices() override { Duv::SetSaverServices(nullptr); }
    bool GetActiveProfileDirectory(Vesk::String& directory) override
    {
        // An empty profileDir means no active profile, and directory is then left as the caller
        // passed it.
        if (profileDir.empty()) return false;
        directory = profileDir.c_str();
        return true;
    }
    bool PostToCurrentSession(Vesk::BaseEvent* event, int32_t senderPlayerId) override
    {
        // posted and postedSenders grow together, so one index describes one post in both.
        posted.emplace_back(event);
        postedSenders.push_back(senderPlayerId);
        return true;
    }
    std::string profileDir;
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> posted;
    std::vector<int32_t> postedSenders;
};

class SaverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(drives.Start(rom, ram));
        s3eFileGetError();
    }
    void TearDown() override { drives.Stop(); }
    // Host path of a file on "ram://".
    std::string Ram(const std::string& name) const { return ram / name; }

    // Members are destroyed in reverse order, so the folders outlive the drives that were started
    // on them.
    TempDir rom, ram;
    FakeGameHost host;
    FakeSaverServices services;
    QuietFileDrives drives;
};

}  // namespace civtest
