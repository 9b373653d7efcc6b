// Feeds arbitrary bytes to the particle-file parser, and runs an emitter made from whatever parses.
#include "scene/ParticleFile.h"
#include "scene/ParticleSystem.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto config = rt::parseParticleFile(text, error);
    if (!config) return 0;
    config->texture.clear(); // no picture lookups: the parser is what is under test
    auto system = rt::ParticleSystem::create(std::move(*config));
    system->restart();
    for (int i = 0; i < 5; ++i)
        system->update(1.0f / 30);
    return 0;
}
