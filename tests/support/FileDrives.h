#pragma once
// The file module started on private folders, for fixtures that need drives.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"
#include "tests/support/TestSupport.h"

namespace civtest {

// The file module as a fixture found it. Device fixtures start the module
// once for the whole process; a fixture that starts and ends the module for
// itself must put that one back, or every later test finds "rom://" dead.
// The temporary drive is not put back: ending the module removes its folder.
struct SavedFileModule {
    bool started = false;
    bool keepCase = false;
    s3eFileDrive drives[S3E_FILE_DRIVE_COUNT] = {};
};

inline std::vector<SavedFileModule>& SavedFileModules()
{
    static std::vector<SavedFileModule> saved;
    return saved;
}

// Starts a fresh file module for a fixture, keeping the one it replaces.
inline void BeginOwnFileModule()
{
    SavedFileModule saved;
    saved.started = g_s3eFileGlobals.m_Started;
    saved.keepCase = g_s3eFileGlobals.m_KeepCase;
    std::memcpy(saved.drives, g_s3eFileGlobals.m_Drives, sizeof(saved.drives));
    SavedFileModules().push_back(saved);
    s3eFileInit();
}

// Ends the fixture's file module and starts again the one it replaced.
inline void EndOwnFileModule()
{
    s3eFileTerminate();
    if (SavedFileModules().empty()) return;
    const SavedFileModule saved = SavedFileModules().back();
    SavedFileModules().pop_back();
    if (!saved.started) return;
    s3eFileInit();
    for (int i = 0; i < S3E_FILE_DRIVE_COUNT; ++i)
        if (i != S3E_FILE_DRIVE_TMP) g_s3eFileGlobals.m_Drives[i] = saved.drives[i];
    s3eFileSetKeepCase(saved.keepCase);
}

// The drive table of a running file module, for fixtures that point its
// drives at folders of their own and must leave them as they were.
class KeptDrives {
public:
    void Keep()
    {
        std::memcpy(m_drives, g_s3eFileGlobals.m_Drives, sizeof(m_drives));
        m_kept = true;
    }
    void PutBack()
    {
        if (!m_kept) return;
        std::memcpy(g_s3eFileGlobals.m_Drives, m_drives, sizeof(m_drives));
        m_kept = false;
    }

private:
    bool m_kept = false;
    s3eFileDrive m_drives[S3E_FILE_DRIVE_COUNT] = {};
};

// Starts the file module with "rom://" and "ram://" on the given folders,
// letter case kept; EndOwnFileModule ends it. Call it under
// ASSERT_NO_FATAL_FAILURE.
inline void StartFileDrives(const TempDir& rom, const TempDir& ram)
{
    BeginOwnFileModule();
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
        EndOwnFileModule();
        s3eDebugSetInt(2, m_assert);
    }

private:
    int32_t m_assert = 1;
};

}  // namespace civtest
