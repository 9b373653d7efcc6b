// A system library opened when it is first needed instead of when the process starts, so that a run which
// never needs it (a headless run opens no window, plays no sound and may ask nothing of the network) neither
// loads it, relocates it nor keeps it in memory. Its functions are bound into a table of pointers typed from
// the library's own header:
//
//     #define CURL_FUNCTIONS(X) X(curl_easy_init) X(curl_easy_perform)
//     struct CurlApi { LUMORA_LIBRARY_TABLE(CURL_FUNCTIONS) };
//     const CurlApi* api = rt::SharedLibrary::bind<CurlApi>("libcurl.so.4", error);
//     api->curl_easy_init();
//
// A library once opened stays open for the life of the process. Thread-safe.
#pragma once

#include <string>

namespace rt {

class SharedLibrary {
public:
    // The table of `soname`'s functions, bound the first time it is asked for and kept; null, with the
    // reason in `error` (the same on every call), when the library cannot be opened or lacks a function.
    template <class Table> static const Table* bind(const char* soname, std::string& error) {
        struct Bound {
            Table table;
            std::string error;
            bool ok = false;
        };
        static const Bound bound = [soname] {
            Bound b;
            SharedLibrary library(soname);
            b.ok = library.isOpen() && b.table.bindFrom(library);
            b.error = library.error();
            return b;
        }();
        error = bound.error;
        return bound.ok ? &bound.table : nullptr;
    }

    // Sets `function` to the library's `symbol`; false, and error() names it, when the library lacks it.
    template <class Function> bool find(Function*& function, const char* symbol) {
        function = reinterpret_cast<Function*>(address(symbol));
        return function != nullptr;
    }
    const std::string& error() const { return error_; }

private:
    explicit SharedLibrary(const char* soname);
    bool isOpen() const { return handle_ != nullptr; }
    void* address(const char* symbol);

    const char* soname_;
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace rt

// The members of a function table: one pointer per name of the list, typed from the declaration in the
// library's header, and bindFrom(library), which binds them all.
#define LUMORA_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
#define LUMORA_LIBRARY_FIND(name) library.find(name, #name)&&
#define LUMORA_LIBRARY_TABLE(LIST)                                                                           \
    LIST(LUMORA_LIBRARY_POINTER)                                                                             \
    bool bindFrom(rt::SharedLibrary& library) {                                                              \
        return LIST(LUMORA_LIBRARY_FIND) true;                                                               \
    }
