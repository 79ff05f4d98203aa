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
#include "tests/support/TestSupport.h"

namespace civtest {

class FakeGameHost : public Vesk::GameHost {
public:
    FakeGameHost()
    {
        factory.RegisterCreators();
        Vesk::SetGameHost(this);
    }
    ~FakeGameHost() override { Vesk::SetGameHost(nullptr); }
    Vesk::BaseEventFactory* GetEventFactory() override { return &factory; }
    int32_t GetEventFormatVersion() override { return version; }
    Vesk::String GetSavePathSetting() override { return Vesk::String(savePath.c_str()); }
    Vesk::Random& GetRandom(int which) override { return which == 0 ? first : second; }

    Duv::EventFactory factory;
    int32_t version = 350;
    std::string savePath;
    Vesk::Random first{7};
    Vesk::Random second{8};
};

class FakeSaverServices : public Duv::SaverServices {
public:
    FakeSaverServices() { Duv::SetSaverServices(this); }
    ~FakeSaverServices() override { Duv::SetSaverServices(nullptr); }
    bool GetActiveProfileDirectory(Vesk::String& directory) override
    {
        if (profileDir.empty()) return false;
        directory = profileDir.c_str();
        return true;
    }
    bool PostToCurrentSession(Vesk::BaseEvent* event, int32_t senderPlayerId) override
    {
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
        m_assert = s3eDebugGetInt(2);
        s3eDebugSetInt(2, 0);
        s3eFileInit();
        ASSERT_EQ(0, s3eFileSetDrivePath("rom://", rom.Path().c_str()));
        ASSERT_EQ(0, s3eFileSetDrivePath("ram://", ram.Path().c_str()));
        s3eFileSetKeepCase(true);
        s3eFileGetError();
    }
    void TearDown() override
    {
        s3eFileTerminate();
        s3eDebugSetInt(2, m_assert);
    }
    // Host path of a file on "ram://".
    std::string Ram(const std::string& name) const { return ram / name; }

    TempDir rom, ram;
    FakeGameHost host;
    FakeSaverServices services;
    int32_t m_assert = 1;
};

}  // namespace civtest
