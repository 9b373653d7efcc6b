/*
 * Simulates and draws particles in the emitter's own space. The file-based create turns a particle
 * file into a config and hands it to the other create, which loads the texture and reserves room
 * for the particles. After that, update does the work in each frame: it ages the living, removes
 * the dead, then lets emit add new ones while active_ is set. The births owed are carried from
 * frame to frame in emitDebt_, and elapsed_ measures the emission time against the duration. draw
 * reads the particles without changing them and builds its quads in vertices_.
 */
#include "scene/ParticleSystem.h"

#include "core/Log.h"
#include "platform/FileUtils.h"
#include "render/RenderQueue.h"
#include "render/ShaderProgram.h"
#include "render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

ParticleSystem::ParticleSystem() {
    setAnchorPoint({0.5f, 0.5f});
    scheduleUpdate();
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(std::string_view view) {
    const std::string file(view);
    auto text = FileUtils::instance().getStringFromFile(file);
    std::string error = "particle file not found";
    std::optional<ParticleConfig> config;
    if (text) config = parseParticleFile(*text, error);
    if (!config) {
        log("%s: %s; an emitter that shows nothing stands in", file.c_str(), error.c_str());
        auto empty = create(ParticleConfig{}, file);
        empty->active_ = false;
        return empty;
    }
    // The texture sits beside the particle file unless the file names a path of its own.
    if (!config->texture.empty()) {
        // For "fx/fire.plist" naming "spark.png" this gives "fx/spark.png". A texture name with
        // its own slash, or one with no such file beside it, stays as the particle file gave it.
        size_t slash = file.rfind('/');
        std::string beside =
            slash == std::string::npos ? config->texture : file.substr(0, slash + 1) + config->texture;
        if (config->texture.find('/') == std::string::npos && FileUtils::instance().isFileExist(beside))
            config->texture = beside;
    }
    return create(std::move(*config), file);
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(ParticleConfig config, std::string file) {
    auto system = std::make_unique<ParticleSystem>();
    system->file_ = std::move(file);
    system->config_ = std::move(config);
    // Without a texture the particles are still simulated, but draw returns early.
    if (!system->config_.texture.empty())
        system->texture_ = TextureCache::instance().get(system->config_.texture);
    system->particles_.reserve(static_cast<size_t>(system->config_.maxParticles));
    return system;
}

// The clock goes back to 0 only if the duration has been used up. An emitter with a duration of 2
// that was stopped at 0.5 has 1.5 seconds of emission left.
void ParticleSystem::start() {
    if (config_.duration >= 0 && elapsed_ >= config_.duration) elapsed_ = 0;
    active_ = config_.maxParticles > 0;
}

// Dropping the debt keeps a later start from beginning with births owed from before. elapsed_
// stays, since start needs it.
void ParticleSystem::stop() {
    active_ = false;
    emitDebt_ = 0;
}

// The generator is not reset, so a second run draws other random values than the first.
void ParticleSystem::restart() {
    particles_.clear();
    elapsed_ = 0;
    emitDebt_ = 0;
    active_ = config_.maxParticles > 0;
}

// The state must not become 0, or the shifts would give 0 for ever; the non-zero seed ensures
// this.
float ParticleSystem::random11() {
    // xorshift64*: small, fast, and ours alone.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly. They give a fraction from 0 up to but not including 1,
    // stretched here to -1 up to but not including 1; a fraction of 0.5 becomes 0.
    return static_cast<float>((r >> 40) / double(1ull << 24)) * 2.0f - 1.0f;
}

// The order of the random11 calls decides which value gets which random number, so moving them
// changes how an effect looks.
void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    p.life = std::max(0.0, c.life + c.lifeVariance * random11());
    // A particle without life is dropped before the divisions by life below.
    if (p.life <= 0) return;
    p.position = {c.sourceVariance.x * random11(), c.sourceVariance.y * random11()};
    float angle = (c.angle + c.angleVariance * random11()) * std::numbers::pi_v<float> / 180.0f;
    float speed = c.speed + c.speedVariance * random11();
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    float life = static_cast<float>(p.life);
    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * random11());
    // A negative end size takes the start size just drawn, variance included, so the delta is 0.
    // Otherwise a size going from 8 to 2 over 2 seconds changes by -3 per second.
    float endSize = c.endSize < 0 ? p.size : std::max(0.0f, c.endSize + c.endSizeVariance * random11());
    p.sizeDelta = (endSize - p.size) / life;
    p.spin = c.startSpin + c.startSpinVariance * random11();
    p.spinDelta = (c.endSpin + c.endSpinVariance * random11() - p.spin) / life;
    // Both ends are clamped before the delta is taken, so the change runs between colours that can
    // be shown. The deltas are ParticleColor values, which default to 1, so all four channels have
    // to be set.
    auto channel = [&](float start, float startVar, float end, float endVar, float& value, float& delta) {
        value = std::clamp(start + startVar * random11(), 0.0f, 1.0f);
        float to = std::clamp(end + endVar * random11(), 0.0f, 1.0f);
        delta = (to - value) / life;
    };
    channel(c.startColor.r, c.startColorVariance.r, c.endColor.r, c.endColorVariance.r, p.color.r,
            p.colorDelta.r);
    channel(c.startColor.g, c.startColorVariance.g, c.endColor.g, c.endColorVariance.g, p.color.g,
            p.colorDelta.g);
    channel(c.startColor.b, c.startColorVariance.b, c.endColor.b, c.endColorVariance.b, p.color.b,
            p.colorDelta.b);
    channel(c.startColor.a, c.startColorVariance.a, c.endColor.a, c.endColorVariance.a, p.color.a,
            p.colorDelta.a);
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // The living age first; those born in this frame start with their whole life.
    for (Particle& p : particles_) {
        p.life -= dt;
        // Gravity changes the velocity first, and the position then moves by the new velocity;
        // swapping the two lines would alter the paths.
        p.velocity = p.velocity + config_.gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.spin += p.spinDelta * dt;
        p.color.r = std::clamp(p.color.r + p.colorDelta.r * dt, 0.0f, 1.0f);
        p.color.g = std::clamp(p.color.g + p.colorDelta.g * dt, 0.0f, 1.0f);
        p.color.b = std::clamp(p.color.b + p.colorDelta.b * dt, 0.0f, 1.0f);
        p.color.a = std::clamp(p.color.a + p.colorDelta.a * dt, 0.0f, 1.0f);
    }
    // Repeated subtraction can leave a tiny remainder where 0 is meant, hence the tolerance.
    std::erase_if(particles_, [](const Particle& p) { return p.life <= 1e-6; });
    if (!active_) return;
    // Births are bounded by the maximum, whatever rate a file asks for.
    size_t max = static_cast<size_t>(config_.maxParticles);
    // Fractions of a birth are kept for later frames. With 100 particles living 2 seconds the rate
    // is 50 per second, so steps of 0.01 add 0.5 and one particle is born every second frame.
    emitDebt_ = std::min(emitDebt_ + config_.emissionRate() * dt, static_cast<double>(max));
    for (size_t births = 0; emitDebt_ >= 1 - 1e-6 && particles_.size() < max && births < max; ++births) {
        emit();
        emitDebt_ -= 1;
    }
    // While the emitter is full, at most one birth stays owed, so that freed places are not filled
    // by a backlog.
    if (particles_.size() >= max) emitDebt_ = std::min(emitDebt_, 1.0);
    elapsed_ += dt;
    // The test follows the births, so the frame that reaches the duration still emits.
    if (config_.duration >= 0 && elapsed_ >= config_.duration - 1e-6) stop();
}

// One textured quad per particle, centred on it, turned by its spin and tinted by its colour; a file
// asking for an additive destination (GL_ONE) glows, the rest blends normally.
void ParticleSystem::draw(RenderQueue& queue, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (particles_.empty() || !texture_ || opacity == 0) return;
    constexpr unsigned kGlOne = 1;
    BlendFunc blend = config_.blendDestination == kGlOne ? BlendFunc::kAdditive : BlendFunc::kPremultiplied;
    Material material{texture_->drawnTexture(), ShaderProgram::standard().get(), blend};
    vertices_.clear();
    vertices_.reserve(particles_.size() * 4);
    // The corners run bottom left, bottom right, top left, top right, and kUv must keep the same
    // order.
    static constexpr float kCorners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    // v runs down the picture
    const Vec2 kUv[4] = {texture_->texCoord(0, texture_->size.height),
                         texture_->texCoord(texture_->size.width, texture_->size.height),
                         texture_->texCoord(0, 0), texture_->texCoord(texture_->size.width, 0)};
    for (const Particle& p : particles_) {
        float a = p.color.a * opacity / 255.0f;
        // The colour is multiplied by its alpha, as premultiplied blending needs: channel 1 at
        // alpha 0.5 with tint 200 gives 100.
        auto channel = [&](float c, uint8_t tint) { return static_cast<uint8_t>(std::lround(c * a * tint)); };
        uint8_t r = channel(p.color.r, color.r), g = channel(p.color.g, color.g),
                b = channel(p.color.b, color.b);
        auto alpha = static_cast<uint8_t>(std::lround(a * 255));
        float radians = -p.spin * std::numbers::pi_v<float> / 180.0f; // spin is clockwise
        // The cosine and sine carry the size, so the unit corners are turned and scaled in one
        // step.
        float c = std::cos(radians) * p.size, s = std::sin(radians) * p.size;
        for (int i = 0; i < 4; ++i) {
            float x = kCorners[i][0], y = kCorners[i][1];
            Vec2 at = world.apply({p.position.x + x * c - y * s, p.position.y + x * s + y * c});
            vertices_.push_back({at.x, at.y, r, g, b, alpha, kUv[i].x, kUv[i].y});
        }
    }
    queue.addQuads(getGlobalZOrder(), material, vertices_);
}

} // namespace rt
