// A process file-size limit makes a write fail; it never ends the program.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "tests/platform/FileDrivesFixture.h"

namespace {

using FileSizeLimit = FileDrivesTest;

TEST_F(FileSizeLimit, AWritePastTheLimitFailsAndTheProcessGoesOn)
{
    // The limit covers the whole process, so it is set in a child. Exit codes 4 and 5 mark a
    // failed preparation, 3 a write that wrongly succeeded.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Must come before the write, as SIGXFSZ ends a process by default.
        s3eFileIgnoreSizeLimitSignal();
        rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(4);
        s3eFileHandle file = s3eFileOpen("ram://big.bin", "wb");
        if (!file) _exit(5);
        const std::vector<char> bytes(65536, 'x');
        const uint32_t written = s3eFileWrite(bytes.data(), 1, uint32_t(bytes.size()), file);
        s3eFileClose(file);
        // 65536 bytes cannot fit in 4096, so the count must fall short.
        _exit(written < bytes.size() ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

}  // namespace
