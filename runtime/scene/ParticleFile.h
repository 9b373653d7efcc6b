// Particle files: XML property lists with the usual particle-file keys. Only what a simple emitter needs
// is read (gravity mode: life, angle, speed, gravity, source spread, sizes, colours, spin, texture);
// other keys are ignored.
#pragma once

#include "core/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleConfig {
    int maxParticles = 0;
    double duration = -1; // seconds of emission; -1 for ever
    double life = 1, lifeVariance = 0;
    float angle = 90, angleVariance = 0; // degrees, counter-clockwise from +x
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    Vec2 sourceVariance;
    float startSize = 8, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0; // -1: the start size throughout
    ParticleColor startColor, endColor;
    ParticleColor startColorVariance{0, 0, 0, 0}, endColorVariance{0, 0, 0, 0};
    float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    std::string texture;                         // picture file, relative to the particle file's folder
    int blendSource = 770, blendDestination = 1; // GL blend factors as the file gives them

    // Particles born per second, so that maxParticles are alive in the steady state.
    double emissionRate() const { return life > 0 ? maxParticles / life : maxParticles; }
};

// Parses the text of a particle file; on failure returns nothing and says what is wrong in `error`.
std::optional<ParticleConfig> parseParticleFile(std::string_view text, std::string& error);

} // namespace rt
