// The settings file parser must take any bytes without crashing, and what it accepts must survive a
// write and a second read unchanged.
#include "platform/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = rt::Settings::parse(text);
    if (!parsed) return 0;
    auto text2 = rt::Settings::serialize(*parsed);
    if (!text2) std::abort();
    auto again = rt::Settings::parse(*text2);
    if (!again || *again != *parsed) std::abort();
    return 0;
}
