/*
 * Gives a test its own set of drives, so that drive paths and the folders behind them can be
 * compared directly. SetUp starts the module and then points the three drives at the folders;
 * TearDown ends the module before the folders are deleted with the object.
 */
#pragma once
// A file module started on private folders: "rom://", "ram://" and "tmp://"
// each in its own temporary folder, letter case kept, assertion dialogs off.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"
#include "tests/support/FileDrives.h"
#include "tests/support/TestSupport.h"

class FileDrivesTest : public ::testing::Test {
public:
    // Whole content of a drive file through the file interface.
    static std::string Slurp(const char* path, const char* mode = "rb") {
        s3eFileHandle h = s3eFileOpen(path, mode);
        // Tells a failed open from an empty file, which gives an empty string.
        if (!h) return "<none>";
        std::string out;
        char buf[300];
        for (;;) {
            uint32_t n = s3eFileRead(buf, 1, sizeof(buf), h);
            out.append(buf, n);
            // A short read means the end. A file of exactly 300 bytes takes a second read, which
            // returns 0.
            if (n < sizeof(buf)) break;
        }
        s3eFileClose(h);
        return out;
    }

protected:
    void SetUp() override {
        m_sysAssert = s3eDebugGetInt(2);
        s3eDebugSetInt(2, 0);
        civtest::BeginOwnFileModule();
        ASSERT_EQ(0, s3eFileSetDrivePath("rom://", m_rom.Path().c_str()));
        ASSERT_EQ(0, s3eFileSetDrivePath("ram://", m_ram.Path().c_str()));
        ASSERT_EQ(0, s3eFileSetDrivePath("tmp://", m_tmp.Path().c_str()));
        s3eFileSetKeepCase(true);
        // Reading clears the error, so a test starts with none pending.
        s3eFileGetError();
    }
    void TearDown() override {
        civtest::EndOwnFileModule();
        s3eDebugSetInt(2, m_sysAssert);
    }

    std::string Rom(const std::string& name) const { return m_rom / name; }
    std::string Ram(const std::string& name) const { return m_ram / name; }
    std::string Tmp(const std::string& name) const { return m_tmp / name; }

    static uint32_t AssertCount() { return s3eDebugGetReportCount(); }

    // Members outlive TearDown, so the folders still exist while the module closes.
    civtest::TempDir m_rom, m_ram, m_tmp;
    int32_t m_sysAssert = 1;
};
