#pragma once

#include "engine/base/Color.h"
#include "engine/base/Value.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <random>
#include <vector>

namespace engine {

class Texture2D;

// The simulation of a particle emitter: particles are born at the emission rate while the emitter is active
// (for its duration, or for ever), live for their life span and move either under gravity with radial and
// tangential acceleration, or on a spiral of shrinking or growing radius. Size, colour and spin go linearly from
// their start to their end values; every quantity may carry a variance (a uniform spread of +/- that amount).
// Distances are design units, times seconds, angles degrees (counter-clockwise from +x for directions, clockwise
// for spin). Draws nothing itself: ParticleSystemQuad draws the particles.
class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY, RADIUS };
    // FREE: particles stay where they were emitted in the world; RELATIVE: they follow the emitter's parent;
    // GROUPED: they move with the emitter.
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1.0f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;

    struct Particle {
        Vec2 pos;      // relative to the emitter at birth
        Vec2 startPos; // where the emitter was at birth (world for FREE, parent space for RELATIVE)
        Color4F color;
        Color4F deltaColor;
        float size = 0.0f;
        float deltaSize = 0.0f;
        float rotation = 0.0f;
        float deltaRotation = 0.0f;
        float timeToLive = 0.0f;
        Vec2 direction; // gravity mode, units per second
        float radialAccel = 0.0f;
        float tangentialAccel = 0.0f;
        float angle = 0.0f; // radius mode, radians
        float degreesPerSecond = 0.0f;
        float radius = 0.0f;
        float deltaRadius = 0.0f;
    };

    // The emitter's settings, as the particle plist gives them.
    struct Config {
        int totalParticles = 0;
        float duration = DURATION_INFINITY;
        float life = 0.0f, lifeVar = 0.0f;
        float angle = 0.0f, angleVar = 0.0f;
        float startSize = 0.0f, startSizeVar = 0.0f;
        float endSize = START_SIZE_EQUAL_TO_END_SIZE, endSizeVar = 0.0f;
        Color4F startColor, startColorVar{0, 0, 0, 0};
        Color4F endColor, endColorVar{0, 0, 0, 0};
        float startSpin = 0.0f, startSpinVar = 0.0f;
        float endSpin = 0.0f, endSpinVar = 0.0f;
        Vec2 sourcePosition, posVar;
        float emissionRate = 0.0f; // particles per second
        Mode mode = Mode::GRAVITY;
        // Gravity mode
        Vec2 gravity;
        float speed = 0.0f, speedVar = 0.0f;
        float radialAccel = 0.0f, radialAccelVar = 0.0f;
        float tangentialAccel = 0.0f, tangentialAccelVar = 0.0f;
        bool rotationIsDir = false;
        // Radius mode
        float startRadius = 0.0f, startRadiusVar = 0.0f;
        float endRadius = START_RADIUS_EQUAL_TO_END_RADIUS, endRadiusVar = 0.0f;
        float rotatePerSecond = 0.0f, rotatePerSecondVar = 0.0f;
        PositionType positionType = PositionType::FREE;
        BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
        bool flipTextureY = false;
    };

    // Reads the settings of a particle plist (missing or wrong-typed keys read as zero).
    static Config readConfig(const ValueMap& dictionary);

    void setConfig(const Config& config);
    const Config& getConfig() const { return _config; }
    Config& config() { return _config; }

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setBlendFunc(const BlendFunc& blend) { _config.blend = blend; }
    const BlendFunc& getBlendFunc() const { return _config.blend; }

    // Starts emitting again from no particles; stops emitting (live particles run out).
    void resetSystem();
    void stopSystem();
    bool isActive() const { return _active; }
    size_t getParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& getParticles() const { return _particles; }
    // Removes the emitter from its parent once it has stopped and its last particle has died.
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    // Seeds the emitter's own generator, so a run is repeatable.
    void setRandomSeed(uint32_t seed) { _random.seed(seed); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Where a particle draws, in node space, given the node's current world transform.
    Vec2 particlePosition(const Particle& particle, const AffineTransform& worldToNode) const;

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override;
    bool initWithConfig(const Config& config);
    void addParticle();
    float spread(); // uniform in [-1, 1]

    Config _config;
    Texture2D* _texture = nullptr;
    std::vector<Particle> _particles;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    float _elapsed = 0.0f;
    float _emitCounter = 0.0f;
    std::minstd_rand _random{1};
};

} // namespace engine
