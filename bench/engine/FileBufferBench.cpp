// Small reads and writes through the file interface's shared buffer: the
// configuration reader and text conversion read one byte at a time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/File.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"

namespace {

struct Drives {
    std::string root;
    Drives() {
        // mkdtemp overwrites the six X characters in place, so this must be a writable array.
        char tmpl[] = "/tmp/civbench_XXXXXX";
        root = mkdtemp(tmpl);
        s3eFileInit();
        s3eFileSetDrivePath("ram://", root.c_str());
        s3eFileSetKeepCase(true);
        s3eFileHandle h = s3eFileOpen("ram://data.bin", "wb");
        std::string block(64 * 1024, 'x');
        // Newlines at offsets 0, 61, 122 and so on leave the first line empty and later ones 60
        // characters long, which fit the 128-byte buffer of BM_ReadLines.
        for (size_t i = 0; i < block.size(); i += 61) block[i] = '\n';
        s3eFileWrite(block.data(), 1, (uint32_t)block.size(), h);
        s3eFileClose(h);
    }
    ~Drives() {
        s3eFileTerminate();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void BM_GetCharWholeFile(benchmark::State& state) {
    Drives d;
    for (auto _ : state) {
        s3eFileHandle h = s3eFileOpen("ram://data.bin", state.range(0) ? "r" : "rb");
        int n = 0;
        while (s3eFileGetChar(h) >= 0) ++n;
        s3eFileClose(h);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * 64 * 1024);
}
// File benchmarks count wall time: waits for the disk are no CPU time.
BENCHMARK(BM_GetCharWholeFile)->Arg(0)->Arg(1)->UseRealTime();

void BM_ReadLines(benchmark::State& state) {
    Drives d;
    char line[128];
    for (auto _ : state) {
        s3eFileHandle h = s3eFileOpen("ram://data.bin", "rb");
        int n = 0;
        while (s3eFileReadString(line, sizeof(line), h)) ++n;
        s3eFileClose(h);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * 64 * 1024);
}
BENCHMARK(BM_ReadLines)->UseRealTime();

void BM_SmallWrites(benchmark::State& state) {
    Drives d;
    // 23 characters and the terminating zero fill the 24 bytes exactly.
    const char rec[24] = "0123456789abcdefghijklm";
    for (auto _ : state) {
        Vesk::File f;
        f.Open("ram://out.bin", "wb", false);
        for (int i = 0; i < 4096; ++i) f.Write(rec, sizeof(rec));
        f.Close();
    }
    state.SetBytesProcessed(state.iterations() * 4096 * 24);
}
BENCHMARK(BM_SmallWrites)->UseRealTime();

}  // namespace
