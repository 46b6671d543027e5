#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::testing::prepareTestProcess();
    return RUN_ALL_TESTS();
}
