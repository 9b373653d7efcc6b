/*
 * Binds tables of C functions to a shared library at run time, using zlib as the library that is
 * present. Each list macro names the functions of one table, and bind() returns either a complete
 * table or null with the reason in `error`.
 */
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>
#include <zlib.h>

extern "C" int lumoraNoSuchFunction();

namespace {

#define ZLIB_FUNCTIONS(X) X(zlibVersion) X(crc32)
struct ZlibApi {
    LUMORA_LIBRARY_TABLE(ZLIB_FUNCTIONS)
};

#define ZLIB_AND_MORE(X) X(zlibVersion) X(lumoraNoSuchFunction)
struct ZlibAndMoreApi {
    LUMORA_LIBRARY_TABLE(ZLIB_AND_MORE)
};

#define ABSENT_FUNCTIONS(X) X(zlibVersion)
struct AbsentApi {
    LUMORA_LIBRARY_TABLE(ABSENT_FUNCTIONS)
};

TEST(SharedLibrary, BindsEveryFunctionOfTheTableToTheLibrary) {
    std::string error;
    const ZlibApi* zlib = rt::SharedLibrary::bind<ZlibApi>("libz.so.1", error);
    ASSERT_NE(zlib, nullptr) << error;
    EXPECT_EQ(error, "");
    // A call through the table with a known checksum shows that the pointer leads to the real
    // function.
    EXPECT_EQ(zlib->crc32(0, reinterpret_cast<const Bytef*>("lumora"), 6), 1388177476u);
    EXPECT_EQ(rt::SharedLibrary::bind<ZlibApi>("libz.so.1", error), zlib); // opened once
}

TEST(SharedLibrary, ALibraryThatCannotBeOpenedOrLacksAFunctionGivesNoTableAndSaysWhy) {
    std::string error;
    EXPECT_EQ(rt::SharedLibrary::bind<AbsentApi>("liblumora-absent.so.7", error), nullptr);
    // Only the start is compared, since the reason in brackets comes from the system.
    EXPECT_EQ(error.rfind("liblumora-absent.so.7 cannot be loaded (", 0), 0u) << error;

    EXPECT_EQ(rt::SharedLibrary::bind<ZlibAndMoreApi>("libz.so.1", error), nullptr);
    EXPECT_EQ(error, "libz.so.1 has no function lumoraNoSuchFunction");
    // Asked again, the same answer without trying again.
    error.clear();
    // With `error` cleared, the message must be set again by this call.
    EXPECT_EQ(rt::SharedLibrary::bind<ZlibAndMoreApi>("libz.so.1", error), nullptr);
    EXPECT_EQ(error, "libz.so.1 has no function lumoraNoSuchFunction");
}

} // namespace
