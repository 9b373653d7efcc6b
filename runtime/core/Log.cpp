/*
 * Formats a message once, then hands the finished text to the Android log, where there is one, and
 * to the trace. The trace is for the main thread only, so callers must be there too.
 */
#include "core/Log.h"

#include "core/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace rt {

namespace {

void logv(const char* tag, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // Measures on a copy, since vsnprintf uses up its va_list and `args` is needed again below.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_DEBUG, tag, text.c_str());
#else
    (void)tag;
#endif
    trace().emit("log", {{"text", std::move(text)}});
}

} // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv("lumora", format, args);
    va_end(args);
}

void logTagged(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(tag, format, args);
    va_end(args);
}

} // namespace rt
