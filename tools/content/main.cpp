/*
 * Turns flag and value pairs into one options object, checks that the three required paths are
 * set, then runs the build and prints its error and warning totals. Exit status 2 means the
 * command line was rejected before any build began, 1 that the build failed, 0 that it succeeded.
 */
#include "ContentBuild.h"
#include "Report.h"
#include "engine/render/TextureArchive.h"

#include <cstdio>
#include <string>

// koboru-content: builds the content pack from its text sources and manifests.
//   koboru-content --assets <source folder> --out <pack folder> --font <font collection>
//                  [--archive-key K0,K1,K2,K3 [--sheet-png on|off]] [--debug-names on|off]

int main(int argc, char** argv) {
    content::BuildOptions options;
    // Stepping by two with this bound keeps argv[i + 1] in range: with argc 7, i takes 1, 3 and 5.
    // A repeated flag overwrites the earlier value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--assets") {
            options.assetsDir = value;
        } else if (flag == "--out") {
            options.outDir = value;
        } else if (flag == "--font") {
            options.fontFile = value;
        } else if (flag == "--archive-key") {
            // An empty value is accepted and leaves archiveKey untouched.
            if (!value.empty()) {
                engine::xxtea::Key key{};
                if (!engine::TextureArchive::parseKey(value, key)) {
                    std::fprintf(stderr, "koboru-content: --archive-key takes four 32-bit words K0,K1,K2,K3\n");
                    return 2;
                }
                options.textures.archiveKey = key;
            }
        } else if (flag == "--debug-names") {
            // Matching is exact, so any other spelling, such as "True", turns the option off
            // without an error.
            options.debugNames = value == "on" || value == "ON" || value == "1" || value == "true";
        } else if (flag == "--sheet-png") {
            options.textures.keepPng = value == "on" || value == "ON" || value == "1" || value == "true";
        } else {
            std::fprintf(stderr, "koboru-content: unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    if (options.assetsDir.empty() || options.outDir.empty() || options.fontFile.empty()) {
        std::fprintf(stderr, "usage: koboru-content --assets <dir> --out <dir> --font <file> "
                             "[--archive-key K0,K1,K2,K3 [--sheet-png on|off]] [--debug-names on|off]\n");
        return 2;
    }
    content::Report report;
    content::ContentBuild build(options, report);
    const bool ok = build.run();
    std::fprintf(stderr, "koboru-content: %d error(s), %d warning(s)\n", report.errors(), report.warnings());
    // The status follows run()'s result, not the printed counts.
    return ok ? 0 : 1;
}
