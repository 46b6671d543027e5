#pragma once

#include "engine/testing/TestEnvironment.h"
#include "engine/text/FontAtlasCache.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine::testsupport {

// The font the game ships as "fonts/default.ttf": Debian's fonts-wqy-microhei, face 0 of the collection.
inline const char* kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

inline void requireFont() {
    ASSERT_TRUE(std::filesystem::exists(kMicroHei)) << kMicroHei << " is missing: install fonts-wqy-microhei";
}

// Resets the engine and the font atlases after each test.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override { requireFont(); }
    void TearDown() override {
        testing::resetEngine();
        FontAtlasCache::destroyInstance();
    }
};

} // namespace engine::testsupport
