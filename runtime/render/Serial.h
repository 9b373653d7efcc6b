// Serial numbers for the objects a frame draws with (textures, programs): never reused in a process, so a
// frame can tell an object from one that later takes its place in memory. Main thread only.
#pragma once

#include <cstdint>

namespace rt {

inline uint64_t newRenderSerial() {
    static uint64_t next = 0;
    return ++next;
}

} // namespace rt
