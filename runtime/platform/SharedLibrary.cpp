#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace rt {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
    // Bound at once, so that a missing function is found here rather than at its first call.
    handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        error_ = std::string(soname) + " cannot be loaded (" + (why ? why : "unknown reason") + ")";
    }
}

void* SharedLibrary::address(const char* symbol) {
    void* found = ::dlsym(handle_, symbol);
    if (!found && error_.empty()) error_ = std::string(soname_) + " has no function " + symbol;
    return found;
}

} // namespace rt
