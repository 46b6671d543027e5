#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

// The system's GL driver (Mesa) keeps small allocations for the life of the process and unloads itself at exit,
// which LeakSanitizer reports; pinGraphicsDrivers() keeps the driver loaded so these frames can be named here.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libglapi.so\n"
           "leak:libLLVM\n"
           "leak:libdrm\n";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::testing::prepareTestProcess();
    engine::testing::pinGraphicsDrivers();
    return RUN_ALL_TESTS();
}
