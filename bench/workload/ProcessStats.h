// Process figures for the whole-run benchmarks: CPU time (user + system, from getrusage), wall time since
// the process started (from the kernel's start time), peak and current resident memory.
#pragma once

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {

inline double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// Seconds since the process was started (clock ticks since boot, 10 ms resolution).
inline double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces: fields are counted after its closing parenthesis.
    size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; fields >> field; ++i)
        if (i == 22) {
            startTicks = std::stoull(field);
            break;
        }
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    double now = static_cast<double>(boot.tv_sec) + boot.tv_nsec / 1e9;
    return now - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Resident memory in MiB: the peak so far ("VmHWM") or now ("VmRSS").
inline double residentMiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::strlen(key) + 1)) / 1024.0;
    return 0;
}
inline double peakResidentMiB() {
    return residentMiB("VmHWM");
}
inline double currentResidentMiB() {
    return residentMiB("VmRSS");
}

} // namespace bench
