// A particle emitter made from a particle file. It simulates on the virtual clock while it is running
// in a scene; particles live in the emitter's own space. Its random numbers come from its own generator,
// so emitters never change the game's random choices. Main thread only.
#pragma once

#include "render/RenderQueue.h"
#include "scene/Node.h"
#include "scene/ParticleFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Texture;

class ParticleSystem : public Node {
public:
    struct Particle {
        Vec2 position, velocity;
        float size = 0, sizeDelta = 0;
        float spin = 0, spinDelta = 0;
        ParticleColor color, colorDelta;
        double life = 0; // seconds left
    };

    ParticleSystem();
    // An emitter from `file` (found through the search paths), emitting from the start. A missing or
    // malformed file is logged once with what is wrong and gives an emitter that never emits.
    static std::unique_ptr<ParticleSystem> create(std::string_view file);
    static std::unique_ptr<ParticleSystem> create(ParticleConfig config, std::string file = {});

    const std::string& getFile() const { return file_; }
    const ParticleConfig& config() const { return config_; }

    // Emission on again, keeping the particles alive.
    void start();
    // No new particles; those alive fade out by their life.
    void stop();
    // Clears every particle and starts emitting from the beginning of the emitter's duration.
    void restart();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    void update(float dt) override;
    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t opacity, Color3B color) override;

private:
    void emit();
    float random11(); // uniform in [-1, 1]

    std::string file_;
    ParticleConfig config_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_; // reused from frame to frame
    bool active_ = true;
    double elapsed_ = 0;
    double emitDebt_ = 0;
    uint64_t rng_ = 0x9e3779b97f4a7c15ull;
};

} // namespace rt
