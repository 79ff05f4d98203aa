#pragma once
// The file module started on private folders, for fixtures that need drives.
#include <gtest/gtest.h>

#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"
#include "tests/support/TestSupport.h"

namespace civtest {

// Starts the file module with "rom://" and "ram://" on the given folders,
// letter case kept. Call it under ASSERT_NO_FATAL_FAILURE.
inline void StartFileDrives(const TempDir& rom, const TempDir& ram)
{
    s3eFileInit();
    ASSERT_EQ(0, s3eFileSetDrivePath("rom://", rom.Path().c_str()));
    ASSERT_EQ(0, s3eFileSetDrivePath("ram://", ram.Path().c_str()));
    s3eFileSetKeepCase(true);
}

// The drives of StartFileDrives with assertion dialogs off while they run;
// Stop ends the file module and puts the assertion setting back.
class QuietFileDrives {
public:
    void Start(const TempDir& rom, const TempDir& ram)
    {
        m_assert = s3eDebugGetInt(2);
        s3eDebugSetInt(2, 0);
        StartFileDrives(rom, ram);
    }
    void Stop()
    {
        s3eFileTerminate();
        s3eDebugSetInt(2, m_assert);
    }

private:
    int32_t m_assert = 1;
};

}  // namespace civtest
