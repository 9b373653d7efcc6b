// The stand-in for an audio backend still being made passes a sound written again on to the backend once
// it has arrived (the pack's watch reloads sounds through it).
#include "audio/DeferredAudio.h"

#include <gtest/gtest.h>

namespace {

// Plays nothing; answers reloads as told and remembers them.
class ReloadingBackend : public rt::SilentAudioBackend {
public:
    bool reload(const std::string& path, std::string& error) override {
        reloaded.push_back(path);
        error = "cannot be decoded";
        return false;
    }
    std::vector<std::string> reloaded;
};

} // namespace

TEST(DeferredAudio, ASoundWrittenAgainReachesTheBackendOnceItHasArrived) {
    rt::DeferredAudio deferred;
    std::string error;
    EXPECT_TRUE(deferred.reload("/pack/a.mp3", error)) << "nothing is decoded before the backend arrives";
    auto backend = std::make_unique<ReloadingBackend>();
    ReloadingBackend* real = backend.get();
    deferred.arrive(std::move(backend));
    EXPECT_FALSE(deferred.reload("/pack/b.mp3", error));
    EXPECT_EQ(error, "cannot be decoded");
    EXPECT_EQ(real->reloaded, std::vector<std::string>{"/pack/b.mp3"});
}
