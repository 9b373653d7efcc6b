// Under LeakSanitizer: what the system libraries a window brings keep until the process ends (SDL's D-Bus
// connection) is not ours. Our own code is never listed here. Linked into every test binary that opens a
// window.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
