/*
 * Reads emitter settings from a particle dictionary and simulates the particles that follow from
 * them. readConfig() bounds and defaults the values, initWithConfig() applies them to the node,
 * and between onEnter() and onExit() the scheduled update() first emits through addParticle(),
 * then ages, moves and compacts the live list. A particle's rates of change are fixed at birth, so
 * update() mostly adds rate times dt. Positions are kept as an offset plus a birthplace, which
 * particlePosition() combines according to the position type.
 */
#include "engine/sprites/ParticleSystem.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
// Far more than any effect needs; bounds what a damaged file can make us allocate.
constexpr int kMaxParticles = 10000;

// Falls back on a missing key and also on infinity or NaN, so neither reaches the clamps and
// integer conversions built on this.
float number(const ValueMap& map, const char* key, float fallback = 0.0f) {
    auto it = map.find(key);
    if (it == map.end()) {
        return fallback;
    }
    const float v = it->second.asFloat();
    return std::isfinite(v) ? v : fallback;
}

// Whole numbers (counts, enumerations), clamped before the conversion so no value overflows an int.
int integer(const ValueMap& map, const char* key, int fallback = 0) {
    const float v = number(map, key, static_cast<float>(fallback));
    return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f));
}

Color4F colour(const ValueMap& map, const char* prefix) {
    const std::string p(prefix);
    return Color4F{number(map, (p + "Red").c_str()), number(map, (p + "Green").c_str()),
                   number(map, (p + "Blue").c_str()), number(map, (p + "Alpha").c_str())};
}

// GL blend factors a particle file may name: zero, one and the colour and alpha factors 0x300..0x308.
uint32_t blendFactor(int factor, uint32_t fallback) {
    return factor == 0 || factor == 1 || (factor >= 0x300 && factor <= 0x308) ? static_cast<uint32_t>(factor)
                                                                              : fallback;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

ParticleSystem::Config ParticleSystem::readConfig(const ValueMap& d) {
    Config c;
    c.totalParticles = std::clamp(integer(d, "maxParticles"), 0, kMaxParticles);
    // A missing duration means endless emission rather than zero seconds, and a missing finish
    // size below means the size stays constant.
    c.duration = number(d, "duration", DURATION_INFINITY);
    c.life = std::max(0.0f, number(d, "particleLifespan"));
    c.lifeVar = number(d, "particleLifespanVariance");
    c.angle = number(d, "angle");
    c.angleVar = number(d, "angleVariance");
    c.startSize = number(d, "startParticleSize");
    c.startSizeVar = number(d, "startParticleSizeVariance");
    c.endSize = number(d, "finishParticleSize", START_SIZE_EQUAL_TO_END_SIZE);
    c.endSizeVar = number(d, "finishParticleSizeVariance");
    c.startColor = colour(d, "startColor");
    c.startColorVar = colour(d, "startColorVariance");
    c.endColor = colour(d, "finishColor");
    c.endColorVar = colour(d, "finishColorVariance");
    c.startSpin = number(d, "rotationStart");
    c.startSpinVar = number(d, "rotationStartVariance");
    c.endSpin = number(d, "rotationEnd");
    c.endSpinVar = number(d, "rotationEndVariance");
    c.sourcePosition = Vec2{number(d, "sourcePositionx"), number(d, "sourcePositiony")};
    c.posVar = Vec2{number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey")};
    c.mode = integer(d, "emitterType") == 1 ? Mode::RADIUS : Mode::GRAVITY;
    c.gravity = Vec2{number(d, "gravityx"), number(d, "gravityy")};
    c.speed = number(d, "speed");
    c.speedVar = number(d, "speedVariance");
    c.radialAccel = number(d, "radialAcceleration");
    c.radialAccelVar = number(d, "radialAccelVariance");
    c.tangentialAccel = number(d, "tangentialAcceleration");
    c.tangentialAccelVar = number(d, "tangentialAccelVariance");
    c.rotationIsDir = number(d, "rotationIsDir") != 0.0f;
    c.startRadius = number(d, "maxRadius");
    c.startRadiusVar = number(d, "maxRadiusVariance");
    c.endRadius = number(d, "minRadius");
    c.endRadiusVar = number(d, "minRadiusVariance");
    c.rotatePerSecond = number(d, "rotatePerSecond");
    c.rotatePerSecondVar = number(d, "rotatePerSecondVariance");
    const float rate = number(d, "emissionRate");
    // Without an explicit rate, the emitter is paced to fill up in one life span: 50 particles
    // living 2 seconds give 25 per second. A zero life gives rate 0, which update() treats as no
    // emission.
    c.emissionRate = rate > 0.0f ? rate : (c.life > 0.0f ? c.totalParticles / c.life : 0.0f);
    const int positionType = integer(d, "positionType");
    c.positionType = positionType == 1   ? PositionType::RELATIVE
                     : positionType == 2 ? PositionType::GROUPED
                                         : PositionType::FREE;
    c.blend.src = blendFactor(integer(d, "blendFuncSource", 1), 1);
    c.blend.dst = blendFactor(integer(d, "blendFuncDestination", 0x0303), 0x0303);
    c.flipTextureY = integer(d, "yCoordFlipped", 1) == -1;
    return c;
}

ParticleSystem::~ParticleSystem() {
    if (_texture) {
        _texture->release();
    }
}

bool ParticleSystem::initWithConfig(const Config& config) {
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setConfig(config);
    // The source position places the node itself; addParticle() never adds it to a particle.
    setPosition(config.sourcePosition);
    return true;
}

void ParticleSystem::setConfig(const Config& config) {
    _config = config;
    // Clamped again because a Config need not have come from readConfig(); a negative count would
    // turn huge when cast to size_t.
    _config.totalParticles = std::clamp(_config.totalParticles, 0, kMaxParticles);
    _particles.reserve(static_cast<size_t>(_config.totalParticles));
    if (_particles.size() > static_cast<size_t>(_config.totalParticles)) {
        _particles.resize(static_cast<size_t>(_config.totalParticles));
    }
}

void ParticleSystem::setTexture(Texture2D* texture) {
    // Retaining before releasing keeps the texture alive when the same one is set again.
    if (texture) {
        texture->retain();
    }
    if (_texture) {
        _texture->release();
    }
    _texture = texture;
}

// The random generator is not reseeded, so repeating the same run also needs setRandomSeed().
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0.0f;
    _emitCounter = 0.0f;
    _particles.clear();
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _config.duration;
    _emitCounter = 0.0f;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

float ParticleSystem::spread() {
    // The distribution is built anew per call, so a value depends on _random alone; adding or
    // reordering calls changes what a given seed produces.
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(_random);
}

void ParticleSystem::addParticle() {
    const Config& c = _config;
    Particle p;
    // Variance can push the life span to zero or below; such a particle is dropped, since the life
    // span divides the rates further down.
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * spread());
    if (p.timeToLive <= 0.0f) {
        return;
    }
    p.pos = Vec2{c.posVar.x * spread(), c.posVar.y * spread()};
    const Color4F start{
        clamp01(c.startColor.r + c.startColorVar.r * spread()), clamp01(c.startColor.g + c.startColorVar.g * spread()),
        clamp01(c.startColor.b + c.startColorVar.b * spread()), clamp01(c.startColor.a + c.startColorVar.a * spread())};
    const Color4F end{
        clamp01(c.endColor.r + c.endColorVar.r * spread()), clamp01(c.endColor.g + c.endColorVar.g * spread()),
        clamp01(c.endColor.b + c.endColorVar.b * spread()), clamp01(c.endColor.a + c.endColorVar.a * spread())};
    p.color = start;
    const float t = p.timeToLive;
    p.deltaColor = Color4F{(end.r - start.r) / t, (end.g - start.g) / t, (end.b - start.b) / t, (end.a - start.a) / t};
    p.size = std::max(0.0f, c.startSize + c.startSizeVar * spread());
    if (c.endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0.0f;
    } else {
        // Rates are the end value minus the start value over the life: from 10 to 30 in 2 seconds
        // grows by 10 per second.
        p.deltaSize = (std::max(0.0f, c.endSize + c.endSizeVar * spread()) - p.size) / t;
    }
    p.rotation = c.startSpin + c.startSpinVar * spread();
    p.deltaRotation = (c.endSpin + c.endSpinVar * spread() - p.rotation) / t;

    switch (c.positionType) {
    case PositionType::FREE:
        // The birthplace is recorded in the space the particle must stay behind in; GROUPED needs
        // none, as its offset moves along with the emitter.
        p.startPos = convertToWorldSpace(Vec2::ZERO);
        break;
    case PositionType::RELATIVE:
        p.startPos = _position;
        break;
    case PositionType::GROUPED:
        break;
    }
    const float direction = (c.angle + c.angleVar * spread()) * kRadians;
    if (c.mode == Mode::GRAVITY) {
        const float speed = c.speed + c.speedVar * spread();
        p.direction = Vec2{std::cos(direction), std::sin(direction)} * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * spread();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * spread();
        if (c.rotationIsDir) {
            // The heading is counter-clockwise and rotation clockwise, hence the minus; this
            // replaces the start spin.
            p.rotation = -p.direction.getAngle() / kRadians;
        }
    } else {
        p.radius = c.startRadius + c.startRadiusVar * spread();
        p.deltaRadius = c.endRadius == START_RADIUS_EQUAL_TO_END_RADIUS
                            ? 0.0f
                            : (c.endRadius + c.endRadiusVar * spread() - p.radius) / t;
        p.angle = direction;
        // Converted to radians per second, because update() adds it straight to p.angle.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * spread()) * kRadians;
        // The orbit alone decides the position, so the posVar offset drawn above is overwritten.
        p.pos = Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    _particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (_active && _config.emissionRate > 0.0f) {
        const float interval = 1.0f / _config.emissionRate;
        // Time spent with a full list is not saved up, so it causes no burst of births once places
        // free up.
        if (_particles.size() < static_cast<size_t>(_config.totalParticles)) {
            _emitCounter += dt;
        }
        while (_particles.size() < static_cast<size_t>(_config.totalParticles) && _emitCounter >= interval) {
            addParticle();
            // Paid even when addParticle() drops the particle, so the loop still moves on when
            // life spans come out as zero. At 25 per second the interval is 0.04, so a first dt of
            // 0.1 emits 2 and carries about 0.02 over.
            _emitCounter -= interval;
        }
        _elapsed += dt;
        if (_config.duration != DURATION_INFINITY && _elapsed >= _config.duration) {
            stopSystem();
        }
    }
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // The last particle fills the gap and i stays put, so the moved one is still updated
            // in this pass. List order is therefore not birth order.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        if (_config.mode == Mode::GRAVITY) {
            // At the exact centre there is no outward direction, so only gravity accelerates the
            // particle there.
            const Vec2 radial = p.pos == Vec2::ZERO ? Vec2::ZERO : p.pos.getNormalized();
            const Vec2 tangential{-radial.y, radial.x};
            const Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + _config.gravity;
            p.direction += acceleration * dt;
            p.pos += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius = std::max(0.0f, p.radius + p.deltaRadius * dt);
            p.pos = Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
        }
        p.color = Color4F{clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
                          clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt)};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    if (!_active && _particles.empty() && _autoRemoveOnFinish && _parent) {
        // Done after the loop and last of all, since leaving the parent may end this object's
        // life.
        unscheduleUpdate();
        removeFromParent();
    }
}

Vec2 ParticleSystem::particlePosition(const Particle& particle, const AffineTransform& worldToNode) const {
    switch (_config.positionType) {
    case PositionType::FREE:
        return worldToNode.apply(particle.startPos) + particle.pos;
    case PositionType::RELATIVE:
        // Undoes the emitter's movement since birth: born at x 10 with offset 5, an emitter now at
        // 30 gives 5 + (10 - 30) = -15, which is still 15 in the parent if the node is neither
        // turned nor scaled.
        return particle.pos + (particle.startPos - _position);
    case PositionType::GROUPED:
        break;
    }
    return particle.pos;
}

} // namespace engine
