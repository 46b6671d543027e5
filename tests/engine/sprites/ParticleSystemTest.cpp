/*
 * Checks the particle system from plist text to drawn quads. Small helpers build a plist in
 * memory, which is read into a Config or a whole ParticleSystemQuad. Most tests then call update
 * by hand in steps of 0.1 s, so the counts and positions can be worked out exactly without a
 * scene; one test lets the Director drive the updates to show that the system runs by itself. The
 * last two cover where the texture comes from, how particle colour and size reach the renderer,
 * and loading from files.
 */
#include "engine/sprites/ParticleSystemQuad.h"

#include "engine/base/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Frames.h"
#include "engine/testing/TestEnvironment.h"
#include "tests/engine/render/TestImages.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// The entries go in unescaped, so a caller must pass complete key and value elements.
std::string particlePlist(const std::string& entries) {
    return "<plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
}

// std::to_string writes fixed notation with six decimals, so 0.45 becomes 0.450000 and 1e30 is
// written out in full. Whole numbers arrive as reals too, and the reader has to turn them into
// integers or enums.
std::string real(const char* key, double value) {
    return std::string("<key>") + key + "</key><real>" + std::to_string(value) + "</real>";
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& data) {
    z_stream stream{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after the stream is set up, so it takes those settings into account.
    // The buffer must hold the whole result because deflate is called just once, with Z_FINISH.
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance().setContentScaleFactor(1.0f); }
    void TearDown() override { testing::resetEngine(); }

    static ParticleSystemQuad* make(const std::string& entries) {
        return ParticleSystemQuad::createWithDictionary(PlistReader::readMapFromString(particlePlist(entries)), "");
    }
    // Updates go straight to the system, so neither a running scene nor a frame clock is needed.
    static void run(ParticleSystem* system, int steps, float dt = 0.1f) {
        for (int i = 0; i < steps; ++i) {
            system->update(dt);
        }
    }
};

TEST_F(ParticleSystemTest, ReadsTheUsualKeys) {
    const ParticleSystem::Config c = ParticleSystem::readConfig(PlistReader::readMapFromString(particlePlist(
        real("maxParticles", 40) + real("particleLifespan", 2) + real("particleLifespanVariance", 0.5) +
        real("angle", 90) + real("angleVariance", 10) + real("speed", 60) + real("gravityy", -30) +
        real("startParticleSize", 12) + real("finishParticleSize", -1) + real("startColorRed", 1) +
        real("startColorAlpha", 0.5) + real("finishColorVarianceBlue", 0.25) + real("emitterType", 1) +
        real("maxRadius", 80) + real("minRadius", 5) + real("rotatePerSecond", 45) + real("duration", 1.5) +
        real("blendFuncSource", 770) + real("blendFuncDestination", 1) + real("positionType", 2))));
    EXPECT_EQ(c.totalParticles, 40);
    EXPECT_FLOAT_EQ(c.life, 2);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.5f);
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.angleVar, 10);
    EXPECT_FLOAT_EQ(c.speed, 60);
    EXPECT_EQ(c.gravity, (Vec2{0, -30}));
    // A finish size of −1 is a marker meaning the size stays as it started, not a real size.
    EXPECT_FLOAT_EQ(c.endSize, ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    EXPECT_EQ(c.startColor, (Color4F{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(c.endColorVar.b, 0.25f);
    EXPECT_EQ(c.mode, ParticleSystem::Mode::RADIUS);
    // The names swap sense on reading: the maximum radius is where a particle starts and the
    // minimum is where it ends.
    EXPECT_FLOAT_EQ(c.startRadius, 80);
    EXPECT_FLOAT_EQ(c.endRadius, 5);
    EXPECT_FLOAT_EQ(c.duration, 1.5f);
    EXPECT_FLOAT_EQ(c.emissionRate, 20); // no rate given: max particles over life
    EXPECT_EQ(c.blend, BlendFunc::ADDITIVE);
    EXPECT_EQ(c.positionType, ParticleSystem::PositionType::GROUPED);

    // Values no file should hold fall back to defaults instead of reaching GL or the allocator.
    const ParticleSystem::Config odd = ParticleSystem::readConfig(PlistReader::readMapFromString(
        particlePlist(real("maxParticles", 1e30) + real("blendFuncSource", 12345) + real("blendFuncDestination", -3) +
                      "<key>particleLifespan</key><string>nan</string>")));
    // The count is capped at 10000. A single bad blend factor would be enough to need a fallback;
    // here both are bad and the default pair is used. The lifespan "nan" becomes 0, and the
    // missing rate must then be 0 as well, not a count divided by zero.
    EXPECT_EQ(odd.totalParticles, 10000);
    EXPECT_EQ(odd.blend, BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(odd.life, 0.0f);
    EXPECT_EQ(odd.emissionRate, 0.0f);
}

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsMaximum) {
    ParticleSystemQuad* system = make(real("maxParticles", 50) + real("particleLifespan", 100) +
                                      real("emissionRate", 10) + real("duration", -1));
    // Ten steps make one second, so 10 particles at 10 a second. The lifespan of 100 s means none
    // die during the test, which leaves the maximum as the sole limit on the count.
    run(system, 10);
    EXPECT_EQ(system->getParticleCount(), 10u);
    // The config can be changed while the system runs. One more second at 1000 would bring far
    // more than 50, so emission must stop at the maximum while the system stays active.
    system->config().emissionRate = 1000;
    run(system, 10);
    EXPECT_EQ(system->getParticleCount(), 50u);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleSystemTest, RunsByItselfOnTheStage) {
    Scene* scene = Scene::create();
    ParticleSystemQuad* system = make(real("maxParticles", 100) + real("particleLifespan", 10) +
                                      real("emissionRate", 30) + real("startParticleSize", 4));
    scene->addChild(system);
    Director::getInstance().runWithScene(scene);
    NullRenderer& renderer = testing::useNullRenderer();
    testing::advanceFrames(31);                             // the first frame starts the scene
    EXPECT_NEAR(double(system->getParticleCount()), 15, 1); // half a second at 30 a second
    // Each living particle gives one quad, so the renderer's count for the last frame must equal
    // the particle count.
    EXPECT_EQ(renderer.getFrameQuadCount(), system->getParticleCount());
}

TEST_F(ParticleSystemTest, AFiniteEmitterStopsAndCanRemoveItself) {
    Node* parent = Node::create();
    ParticleSystemQuad* system = make(real("maxParticles", 100) + real("particleLifespan", 0.45) +
                                      real("emissionRate", 10) + real("duration", 0.25));
    parent->addChild(system);
    system->setAutoRemoveOnFinish(true);
    // Emission ends in the third step, when 0.3 s passes the duration of 0.25 s, and that step
    // still gives its particle.
    run(system, 3);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 3u);
    // The particle born in the third step ages from that step on: its 0.45 s falls to 0.05 after
    // the sixth step and runs out in the seventh. These four steps are therefore the fewest that
    // empty the system and let it leave its parent.
    run(system, 4);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, GravityModeFallsAndRadiusModeCircles) {
    ParticleSystemQuad* falling =
        make(real("maxParticles", 1) + real("particleLifespan", 10) + real("emissionRate", 10) + real("speed", 100) +
             real("gravityy", -10) + real("startColorRed", 1) + real("startColorAlpha", 1) +
             real("finishColorBlue", 1) + real("finishColorAlpha", 1));
    run(falling, 10); // born in the first step, and moving from it
    ASSERT_EQ(falling->getParticleCount(), 1u);
    const ParticleSystem::Particle& p = falling->getParticles()[0];
    EXPECT_NEAR(p.pos.x, 100, 1e-3);
    // Half of 10 × 1² is 5, but stepping adds an error: moving before or after the speed changes
    // gives −4.5 or −5.5. The tolerance of 0.6 accepts either order.
    EXPECT_NEAR(p.pos.y, -5, 0.6); // one second of fall under 10 units/s^2
    // A tenth of the way from red to blue.
    EXPECT_NEAR(p.color.r, 0.9f, 1e-3);
    EXPECT_NEAR(p.color.b, 0.1f, 1e-3);

    ParticleSystemQuad* spiral =
        make(real("maxParticles", 1) + real("particleLifespan", 1) + real("emissionRate", 10) + real("emitterType", 1) +
             real("maxRadius", 100) + real("minRadius", 0) + real("rotatePerSecond", 90));
    run(spiral, 1);
    // The angle is taken after the first step and compared as a difference, so the direction the
    // particle was born with does not matter. Five more steps are 0.5 s at 90 degrees a second, a
    // turn of 45 degrees or π/4.
    const float startAngle = spiral->getParticles()[0].pos.getAngle();
    run(spiral, 5);
    ASSERT_EQ(spiral->getParticleCount(), 1u);
    const Vec2 at = spiral->getParticles()[0].pos;
    EXPECT_NEAR(at.length(), 40, 1e-2); // 0.6 s on the way from radius 100 to 0 in 1 s
    EXPECT_NEAR(at.getAngle() - startAngle, std::numbers::pi / 4, 1e-3);
}

TEST_F(ParticleSystemTest, EmbeddedTextureAndDrawing) {
    const std::vector<uint8_t> png = testimages::solidPNG(4, 4, Color4B{0, 200, 0, 255});
    // Compressing the same bytes twice gives the same result, so the pointer from one call and the
    // size from the other match. Both temporaries live until the whole expression has been
    // evaluated. The test writes no spark.png, so the picture has to come from the embedded data.
    const std::string embedded = "<key>textureFileName</key><string>spark.png</string>"
                                 "<key>textureImageData</key><string>" +
                                 base64::encode(gzip(png).data(), gzip(png).size()) + "</string>";
    ParticleSystemQuad* system =
        make(real("maxParticles", 5) + real("particleLifespan", 10) + real("emissionRate", 10) +
             real("startParticleSize", 8) + real("startColorRed", 1) + real("startColorAlpha", 0.5) +
             real("finishColorRed", 1) + real("finishColorAlpha", 0.5) + real("blendFuncSource", 770) +
             real("blendFuncDestination", 771) + embedded);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 4);
    // Index 1 is the green byte of the first pixel; at full alpha, premultiplying leaves it at
    // 200.
    EXPECT_EQ(system->getTexture()->getPixels()[1], 200);
    run(system, 3);

    system->setPosition(100, 100);
    NullRenderer renderer;
    system->visit(renderer, AffineTransform::IDENTITY, true);
    EXPECT_EQ(renderer.getFrameQuadCount(), 3u);
    const QuadCommand& quad = renderer.getLastCommand();
    EXPECT_EQ(quad.texture, system->getTexture());
    EXPECT_EQ(quad.blend, BlendFunc::ALPHA_PREMULTIPLIED); // source alpha becomes one for premultiplied pixels
    // Red 1 times alpha 0.5 gives 128, so the colour is premultiplied like the pixels. Start and
    // finish colours are equal, which makes the particle's age irrelevant here.
    EXPECT_EQ(quad.quad[0].color, (Color4B{128, 0, 0, 128}));
    // No finish size is given, so the width is still the starting 8 although the particle has
    // aged.
    EXPECT_NEAR(quad.quad[3].x - quad.quad[0].x, 8, 1e-3);
}

TEST_F(ParticleSystemTest, TextureFileBesideThePlistWinsAndFilesLoad) {
    const std::string dir = testing::makeTempDirectory("particles");
    // The plist is opened by a relative path, which resolves through this search path. The texture
    // name inside it has no folder and must be found beside the plist.
    FileUtils::getInstance().setSearchPaths({dir});
    FileUtils::getInstance().createDirectories(dir + "particle_system");
    testimages::writeFile(dir + "particle_system/petal.png", testimages::solidPNG(2, 2, Color4B{255, 0, 255, 255}));
    testimages::writeText(dir + "particle_system/sakura.plist",
                          particlePlist(real("maxParticles", 3) + real("particleLifespan", 1) +
                                        real("sourcePositionx", 12) + real("sourcePositiony", 34) +
                                        "<key>textureFileName</key><string>petal.png</string>"
                                        "<key>textureImageData</key><string>bm90IGEgcGljdHVyZQ==</string>"));
    ParticleSystemQuad* system = ParticleSystemQuad::create("particle_system/sakura.plist");
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr);
    // Index 2 is the blue byte, 255 in petal.png, which shows that the file was used even though
    // the plist also carries embedded data.
    EXPECT_EQ(system->getTexture()->getPixels()[2], 255);
    // The source position in the plist becomes the position of the node itself.
    EXPECT_EQ(system->getPosition(), (Vec2{12, 34}));
    EXPECT_EQ(ParticleSystemQuad::create("particle_system/none.plist"), nullptr);
}

} // namespace
} // namespace engine
