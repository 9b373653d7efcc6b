// printf-style logging: every line goes to the trace as a `log` event (and to the Android log there).
#pragma once

namespace rt {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, with an Android log tag (the tag is not part of the traced text).
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace rt
