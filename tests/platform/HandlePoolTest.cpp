/*
 * Exercises the fixed-size record pool, vector normalising and the launching of programs. The pool
 * and vector tests share a fixture that lets an assert be tripped on purpose and then counted
 * through the debug report counter. The launch tests judge by return value and by side effects: a
 * marker file that a command may or may not create, and the list of child processes in /proc.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/IwGeomFVec3.h"
#include "platform/s3eDebug.h"
#include "platform/s3eHandlePool.h"
#include "platform/s3eOSExec.h"
#include "tests/support/TestSupport.h"

namespace {

struct Rec {
    int value;
};

// Setting 2 is shared by the whole process, so the old value is saved and put back for later
// tests.
class QuietAsserts : public ::testing::Test {
protected:
    void SetUp() override {
        m_sysAssert = s3eDebugGetInt(2);
        s3eDebugSetInt(2, 0);
    }
    void TearDown() override { s3eDebugSetInt(2, m_sysAssert); }
    int32_t m_sysAssert = 1;
};

using HandlePool = QuietAsserts;

// The search goes on from the last slot handed out instead of reusing the one just freed: a gets 0
// and is freed, b gets 1, c gets 2, and d wraps round to 0. This keeps an old handle from matching
// a new record at once.
TEST_F(HandlePool, AllocationRotatesAndRunsOut) {
    // Static storage outlives the test, so a repeated run needs the Reset.
    static s3eHandlePool<Rec, 3> pool;
    pool.Reset();
    Rec* a = pool.Allocate();
    a->value = 7;
    EXPECT_EQ(0, pool.IndexOf(a));
    pool.Free(a);
    EXPECT_EQ(0, a->value);  // cleared on free
    Rec* b = pool.Allocate();
    EXPECT_EQ(1, pool.IndexOf(b));
    Rec* c = pool.Allocate();
    Rec* d = pool.Allocate();
    EXPECT_EQ(2, pool.IndexOf(c));
    EXPECT_EQ(0, pool.IndexOf(d));
    EXPECT_EQ(nullptr, pool.Allocate());
    // A handle is the base plus the slot index: 1001 is slot 1, and 1003 lies past the three
    // slots.
    EXPECT_EQ(b, pool.RecordOfHandle(1001, 1000));
    EXPECT_EQ(nullptr, pool.RecordOfHandle(1003, 1000));

    int closed = 0;
    pool.CloseAll([&](Rec*) { ++closed; });
    EXPECT_EQ(3, closed);
    // CloseAll also empties the pool, so handles given out earlier no longer resolve.
    EXPECT_EQ(0u, pool.Counter());
    EXPECT_EQ(nullptr, pool.RecordOfHandle(1001, 1000));
}

TEST_F(HandlePool, FreeingTwiceAssertsAndChangesNothing) {
    static s3eHandlePool<Rec, 4> pool;
    pool.Reset();
    Rec* a = pool.Allocate();
    Rec* b = pool.Allocate();
    b->value = 5;
    pool.Free(a);
    uint32_t before = s3eDebugGetReportCount();
    pool.Free(a);
    EXPECT_EQ(before + 1, s3eDebugGetReportCount());
    EXPECT_NE(nullptr, std::strstr(s3eDebugGetLastReport(), "attempt to free invalid handle"));
    Rec outside;
    pool.Free(&outside);
    EXPECT_EQ(before + 2, s3eDebugGetReportCount());
    EXPECT_TRUE(pool.IsValid(b));
    EXPECT_EQ(5, b->value);
    // An address inside the pool is not enough; it must be the start of a record.
    EXPECT_FALSE(pool.IsValid(reinterpret_cast<Rec*>(reinterpret_cast<char*>(b) + 1)));
}

TEST_F(HandlePool, VectorNormalise) {
    IwGeomFVec3 v{3, 0, 4};
    EXPECT_FLOAT_EQ(5.0f, v.GetLength());
    v.Normalise();
    EXPECT_FLOAT_EQ(0.6f, v.x);
    EXPECT_FLOAT_EQ(0.0f, v.y);
    EXPECT_FLOAT_EQ(0.8f, v.z);
    // A zero vector has no direction: the call reports an assert and leaves the zeros alone.
    IwGeomFVec3 zero;
    uint32_t before = s3eDebugGetReportCount();
    zero.Normalise();
    EXPECT_EQ(before + 1, s3eDebugGetReportCount());
    EXPECT_EQ(0.0f, zero.x);
    EXPECT_EQ(0.0f, zero.z);
}

TEST(ShellExecution, RunsProgramsWithoutAShell) {
    civtest::TempDir dir;
    std::string marker = dir / "made";
    EXPECT_EQ(1, s3eOSExecExecute(nullptr, false));
    EXPECT_EQ(1, s3eOSExecExecute("", false));
    // An opening quote without its partner is an error, so nothing is run.
    EXPECT_EQ(1, s3eOSExecExecute("\"/bin/true", false));
    EXPECT_EQ(0, s3eOSExecExecute("/bin/true", false));
    EXPECT_EQ(0, s3eOSExecExecute("  \"/bin/true\" a b", false));
    EXPECT_EQ(1, s3eOSExecExecute("/no/such/program", false));
    // Shell syntax is passed on as plain arguments.
    std::string text = "/bin/echo x; touch " + marker;
    EXPECT_EQ(0, s3eOSExecExecute(text.c_str(), false));
    text = "/bin/echo $(touch " + marker + ")";
    EXPECT_EQ(0, s3eOSExecExecute(text.c_str(), false));
    EXPECT_FALSE(civtest::FileExists(marker));
    // Arguments arrive split on blanks, quoted parts whole.
    text = "/usr/bin/touch \"" + marker + "\"";
    // Also shows that the marker can be created at this path, which gives the earlier check for
    // its absence its meaning.
    EXPECT_EQ(0, s3eOSExecExecute(text.c_str(), false));
    EXPECT_TRUE(civtest::FileExists(marker));
    // Addresses of other schemes are not handed to the desktop.
    EXPECT_EQ(1, s3eOSExecExecute("ftp://example.org/x", false));
    EXPECT_EQ(1, s3eOSExecExecute("file:///etc/passwd", false));
}

// The processes whose parent is this one, running or not yet reaped
std::vector<std::string> ChildProcesses() {
    std::vector<std::string> found;
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    const std::string self = std::to_string(getpid());
    while (dirent* entry = readdir(proc)) {
        // Only the entries named by a number are processes.
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        std::string stat = civtest::ReadFile(std::string("/proc/") + entry->d_name + "/stat");
        // pid (name) state ppid ...
        const size_t close = stat.rfind(')');
        // The name may itself hold brackets or blanks, so the fields are counted from the last
        // bracket.
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        // For "12 (sleep) S 7" read by process 7 this adds "sleep:S".
        if (ppid == self) found.push_back(stat.substr(stat.find('(') + 1, close - stat.find('(') - 1) + ":" + state);
    }
    closedir(proc);
    return found;
}

TEST(ShellExecution, AProgramThatOutlivesTheWaitIsEndedAndReaped) {
    // Compared with the list afterwards, so children that were there already do no harm.
    const std::vector<std::string> before = ChildProcesses();
    s3eOSExecSetWaitLimit(50);
    EXPECT_EQ(1, s3eOSExecExecute("/bin/sleep 30", false));
    // The limit stays set between calls, so it is put back before the next launch.
    s3eOSExecSetWaitLimit(0);
    // Neither still running nor left as a zombie
    EXPECT_EQ(ChildProcesses(), before);
    EXPECT_EQ(0, s3eOSExecExecute("/bin/true", false));
}

}  // namespace
