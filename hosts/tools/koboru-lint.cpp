// koboru-lint: checks a content pack against the rules the game relies on and prints each problem as file, place
// and rule. Exits 0 with a one-line summary when the pack is clean, 1 when it has problems, 2 on a usage error.

#include "engine/base/Log.h"
#include "engine/render/TextureArchive.h"
#include "lint/ContentLinter.h"

#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr int kClean = 0;
constexpr int kProblems = 1;
constexpr int kUsage = 2;

#ifdef KOBORU_DEFAULT_PACK
constexpr const char* kDefaultPack = KOBORU_DEFAULT_PACK;
#else
constexpr const char* kDefaultPack = "assets";
#endif
#ifdef KOBORU_ARCHIVE_KEY
constexpr const char* kArchiveKey = KOBORU_ARCHIVE_KEY;
#else
constexpr const char* kArchiveKey = "";
#endif

constexpr const char* kUsageText = "usage: koboru-lint [--pack DIR] [--quiet]\n"
                                   "  --pack DIR  the content pack to check (default: the build's assets folder)\n"
                                   "  --quiet     drop the engine's own log lines while reading the pack\n";

} // namespace

int main(int argc, char** argv) {
    std::string pack = kDefaultPack;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pack") == 0 && i + 1 < argc) {
            pack = argv[++i];
        } else if (std::strcmp(argv[i], "--quiet") == 0) {
            quiet = true;
        } else {
            std::cerr << "koboru-lint: unknown argument \"" << argv[i] << "\"\n" << kUsageText;
            return kUsage;
        }
    }
    if (quiet) {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
    }

    // As at the game's start: without a key (a build of plain sheets) every archive is reported.
    if (engine::xxtea::Key key{}; engine::TextureArchive::parseKey(kArchiveKey, key)) {
        engine::TextureArchive::setArchiveKey(key[0], key[1], key[2], key[3]);
    }
    ContentLinter linter(pack);
    const LintReport& report = linter.Run();
    report.Print(std::cout);
    if (!report.empty()) {
        std::cout << "koboru-lint: " << report.size() << (report.size() == 1 ? " problem" : " problems") << " in "
                  << pack << "\n";
        return kProblems;
    }
    const ContentLinter::Summary s = linter.summary();
    std::cout << "koboru-lint: " << pack << " is clean (" << s.tables << " tables, " << s.maps << " maps, " << s.sheets
              << " sheets with " << s.frames << " frames, " << s.talks << " talks, " << s.quests << " quests)\n";
    return kClean;
}
