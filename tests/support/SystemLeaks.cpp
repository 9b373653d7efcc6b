// Under LeakSanitizer: what the system libraries a window brings keep until the process ends is not ours:
// SDL's D-Bus connection, and what SDL keeps for a thread it did not start (the worker that opens the audio
// device). Our own code is never listed here. Linked into every test binary that opens a window.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libSDL2-2.0.so\n";
}
