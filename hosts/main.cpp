#include "headless/HeadlessHost.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void printUsage() {
    std::fprintf(stderr, "usage: koboru [--headless] [--frames N]\n");
}

} // namespace

int main(int argc, char** argv) {
    HeadlessOptions options;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
            if (options.frames < 0) {
                printUsage();
                return 2;
            }
        } else if (arg == "--help" || arg == "-h") {
            printUsage();
            return 0;
        } else {
            std::fprintf(stderr, "koboru: unknown option %s\n", arg.c_str());
            printUsage();
            return 2;
        }
    }
    if (!headless) {
        // The desktop window arrives with the GL renderer; until then the program runs headless.
        std::fprintf(stderr, "koboru: no desktop window in this build yet; running headless\n");
    }
    return runHeadless(options);
}
