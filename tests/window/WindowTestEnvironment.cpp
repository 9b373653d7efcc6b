// What every window test runs with, set before any test starts (ctest hands gtest-discovered tests only the
// first entry of an environment list).
#include <cstdlib>

namespace {

const bool kEnvironment = [] {
    // Nothing reaches out of this machine: the promotion server is a closed loopback port.
    setenv("LUMORA_PROMO_SERVER", "http://127.0.0.1:9", 1);
    // A sound device where the machine has none, so that the mixer really plays (into nothing).
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

} // namespace
