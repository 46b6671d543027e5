#include "LevelDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace level_driver {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 6;
constexpr int kDinoKind = 537;
constexpr int kBabyKind = 553;
// The cat's seat on the carriage, relative to the dinosaur's node, pixels.
constexpr float kSeatX = -65.0f;
constexpr float kSeatY = 16.0f;
constexpr float kFinishX = 1920.0f;

// Ground, the ride's dinosaur and its baby all draw one tile picture; the two riders touch nothing.
constexpr const char* kRideCatalogue = R"({"info": [
  {"kbid": 101, "picture": "ground.png", "physics_category_bits": 1, "physics_mask_bits": 65535},
  {"kbid": 537, "picture": "ground.png", "physics_category_bits": 0, "physics_mask_bits": 0},
  {"kbid": 553, "picture": "ground.png", "physics_category_bits": 0, "physics_mask_bits": 0}
]})";

std::string rideMap(float speed) {
    std::string csv;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const char* gid = row == kRows - 1 ? "1" : (row == kRows - 2 && column == 6 ? "2" : "0");
            csv += (csv.empty() ? "" : ",") + std::string(gid);
        }
    }
    const float height = kTile * kRows;
    auto object = [&](const std::string& name, float left, float bottom, float width, float h,
                      const std::string& props) {
        return "<object name=\"" + name + "\" x=\"" + std::to_string(left) + "\" y=\"" +
               std::to_string(height - bottom - h) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
               std::to_string(h) + "\">" + props + "</object>";
    };
    return "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"" +
           std::to_string(kColumns) + "\" height=\"" + std::to_string(kRows) +
           "\" tilewidth=\"32\" tileheight=\"32\"><properties><property name=\"speed\" type=\"float\" value=\"" +
           std::to_string(speed) +
           "\"/></properties><tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"2\" "
           "columns=\"2\"><image source=\"t.png\" width=\"64\" height=\"32\"/>"
           "<tile id=\"0\"><properties><property name=\"KBID\" type=\"int\" value=\"101\"/></properties></tile>"
           "<tile id=\"1\"><properties><property name=\"KBID\" type=\"int\" value=\"537\"/></properties></tile>"
           "</tileset><layer name=\"default\" width=\"" +
           std::to_string(kColumns) + "\" height=\"" + std::to_string(kRows) + "\"><data encoding=\"csv\">" + csv +
           "</data></layer><objectgroup name=\"event\">" + object("start_point", 130, 40, 0, 0, "") +
           object("custom_event", 100, 0, 64, height,
                  "<properties><property name=\"CBID\" type=\"int\" value=\"6\"/></properties>") +
           object("finish_point", kFinishX, kTile, 64, height - kTile, "") + "</objectgroup></map>\n";
}

// The ride of the ranch: whatever the map's speed, the carriage, the baby dinosaur and the cat on its seat go
// together from the ride's start until the cat reaches the finish.
class DinosaurRideTest : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override { driver = std::make_unique<LevelDriver>(); }
    void TearDown() override {
        cat.reset();
        driver.reset();
        LevelDriver::resetSingletons();
    }

    KBObject* firstUsed(int kbid) const {
        for (const auto& object : driver->map()->getPool()->getUsedList()) {
            if (object->getKBID() == kbid && !object->getIsDead()) {
                return object.get();
            }
        }
        return nullptr;
    }
    // One level frame as the level scene runs it: the map's step, then the engine's (the cat's ride move).
    void frame() {
        driver->map()->updateWithPlayerLocation(1.0f);
        engine::testing::advanceFrames(1);
    }

    std::unique_ptr<LevelDriver> driver;
    engine::RefPtr<Player> cat;
};

TEST_P(DinosaurRideTest, TheCatStaysOnTheCarriageBesideTheBabyToTheFinish) {
    ASSERT_TRUE(PhysicalHelper::LoadFromString(kRideCatalogue));
    driver->writeMapFile(rideMap(GetParam()));
    ASSERT_TRUE(driver->loadMapFile(LevelDriver::kMapFile));
    cat = Player::create();
    cat->setRunningMode(false);
    driver->map()->addPlayer(cat.get());

    for (int i = 0; i < 10 && !cat->isBusy(); ++i) {
        frame();
    }
    ASSERT_TRUE(cat->isBusy()) << "the ride never started";
    KBObject* dino = firstUsed(kDinoKind);
    KBObject* baby = firstUsed(kBabyKind);
    ASSERT_NE(dino, nullptr);
    ASSERT_NE(baby, nullptr);
    const float babyLead = baby->getPosition().x - dino->getPosition().x;

    int frames = 0;
    while (!KBWorld::getInstance().getClear() && frames < 30 * 60) {
        frame();
        ++frames;
        const engine::Vec2 seat = dino->getPosition() + engine::Vec2{kSeatX, kSeatY};
        ASSERT_NEAR(cat->getPosition().x, seat.x, 1.0f) << "frame " << frames;
        ASSERT_NEAR(cat->getPosition().y, seat.y, 1.0f) << "frame " << frames;
        ASSERT_NEAR(baby->getPosition().x - dino->getPosition().x, babyLead, 1.0f) << "frame " << frames;
    }
    EXPECT_TRUE(KBWorld::getInstance().getClear());
    EXPECT_GT(cat->getPosition().x, kFinishX - 100.0f);
}

// 1 is the shipped ranch's speed; 2.7 the speed whose screen pace the ride's own numbers give.
INSTANTIATE_TEST_SUITE_P(MapSpeeds, DinosaurRideTest, ::testing::Values(1.0f, 2.7f, 0.5f));

} // namespace
} // namespace level_driver
