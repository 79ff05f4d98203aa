#pragma once
// The process's resident memory as benchmarks report it: a benchmark starts
// its peak anew, so that what earlier benchmarks of the program held (and
// the heap they left free) does not count in its figure.
#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace benchsupport {

// A field of /proc/self/status in MB ("VmRSS", "VmHWM"); -1 when missing.
inline double StatusMegabytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size()) / 1024.0;
    return -1;
}

// Gives the heap's free memory back and starts the peak (VmHWM) anew.
inline void StartPeakMemory()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

inline double PeakMegabytes() { return StatusMegabytes("VmHWM"); }

}  // namespace benchsupport
