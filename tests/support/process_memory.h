#pragma once
// The process's resident memory as the benchmarks report it.
#include <cstdlib>
#include <fstream>
#include <string>

// A field of /proc/self/status in MB ("VmRSS" now, "VmHWM" the peak); 0 when
// it cannot be read.
inline double processStatusMegabytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, key.size(), key) == 0)
            return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0;
    return 0.0;
}

// Starts the peak afresh at the present resident size, so the next reading
// of VmHWM is the peak of what follows; false where the kernel refuses.
inline bool startNewResidentPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}
