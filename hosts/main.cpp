/*
 * Reads the command line into options, picks the one application to run and hands it to the window
 * host or the headless host. Options are parsed completely before anything is built, so their
 * order does not matter and a bad value ends the run with code 2 before an application exists. The
 * settings that belong to a game (seed, language, watching) are put on the chosen application
 * before a host starts it. When the desktop host reports that there is no window, the same
 * application object goes on to the headless host.
 */
#include "desktop/DesktopHost.h"
#include "headless/HeadlessHost.h"
#if KOBORU_HAS_GAME
#include "app/GameApplication.h"
#include "preview/LevelApplication.h"
#include "preview/PreviewApplication.h"
#include "record/TimeStamp.h"
#endif
#include "sample/EngineSample.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

// Blocks of this size or more get pages of their own, given back to the system when freed.
constexpr int kMmapThreshold = 1 << 20;

void printUsage() {
    std::fprintf(stderr, "usage: koboru [--headless] [--frames N] [--script FILE] [--draw-only-shots] [--assets DIR]"
                         " [--data DIR] [--record FILE] [--memory-report] [--startup-report]"
#if KOBORU_HAS_GAME
                         " [--preview NAME] [--level KEY [--npc ID] [--watch]] [--clock-url URL] [--seed N]"
                         " [--lang cht|en]"
#endif
                         " [--sample]"
                         "\n");
}

// Accepts a whole decimal number from 0 to 100000000 and leaves out untouched otherwise. "12x"
// fails because end stops at the x, an empty text because end never moves, and a number too big
// for long because strtol returns its limit, which is over the bound. The bound also keeps the
// cast to int exact.
bool parseCount(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 100000000) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // glibc raises its mmap threshold to the largest mapped block freed (up to 32 MB): after the first sheet's
    // pixels go, later sheets, decoded files and screenshots come from the heap, whose freed pages stay resident.
    // A fixed threshold keeps them mapped on their own.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
#endif
    HeadlessOptions options;
    bool headless = false;
    // Kept apart from the count, since 0 is a valid number of frames and the desktop host needs to
    // know whether one was asked for.
    bool framesGiven = false;
    std::string previewName;
    std::string levelKey;
    std::string npcId;
    std::string clockUrl;
    // Empty means no seed was given, which differs from a seed of 0.
    std::optional<long long> seed;
    std::string language;
    bool sample = false;
    bool watch = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that takes a value but stands last matches none of the value branches, so it
        // ends in the unknown option branch with the usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--frames" && hasValue) {
            // The value is taken by moving i on, so the loop does not read it again as an option.
            if (!parseCount(argv[++i], options.frames)) {
                std::fprintf(stderr, "koboru: --frames takes a non-negative number\n");
                return 2;
            }
            framesGiven = true;
        } else if (arg == "--draw-only-shots") {
            options.drawOnlyShots = true;
        } else if (arg == "--memory-report") {
            options.memoryReport = true;
        } else if (arg == "--startup-report") {
            options.startupReport = true;
        } else if (arg == "--script" && hasValue) {
            options.scriptPath = argv[++i];
        } else if (arg == "--assets" && hasValue) {
            options.assetsDir = argv[++i];
        } else if (arg == "--data" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--record" && hasValue) {
            options.recordPath = argv[++i];
        } else if (arg == "--watch") {
            watch = true;
        } else if (arg == "--preview" && hasValue) {
            previewName = argv[++i];
        } else if (arg == "--level" && hasValue) {
            levelKey = argv[++i];
        } else if (arg == "--npc" && hasValue) {
            npcId = argv[++i];
        } else if (arg == "--clock-url" && hasValue) {
            clockUrl = argv[++i];
            // rfind with position 0 can match only at the start, so this is a test for the prefix.
            if (clockUrl.rfind("http://", 0) != 0 && clockUrl.rfind("https://", 0) != 0) {
                std::fprintf(stderr, "koboru: --clock-url takes an http:// or https:// address\n");
                return 2;
            }
        } else if (arg == "--seed" && hasValue) {
            char* end = nullptr;
            const char* text = argv[++i];
            // Negative seeds are taken too; the check below refuses text with no digits or with
            // anything after them, such as "7a".
            seed = std::strtoll(text, &end, 10);
            if (end == text || *end != '\0') {
                std::fprintf(stderr, "koboru: --seed takes a whole number\n");
                return 2;
            }
        } else if (arg == "--lang" && hasValue) {
            language = argv[++i];
            if (language != "cht" && language != "en") {
                std::fprintf(stderr, "koboru: --lang takes cht or en\n");
                return 2;
            }
        } else if (arg == "--sample") {
            sample = true;
        } else if (arg == "--help" || arg == "-h") {
            printUsage();
            return 0;
        } else {
            std::fprintf(stderr, "koboru: unknown option %s\n", arg.c_str());
            printUsage();
            return 2;
        }
    }
#if KOBORU_HAS_GAME
    // Set before the application is made, so whatever asks for the time later already has this
    // address.
    if (!clockUrl.empty()) {
        Koboru::TimeStamp::getInstance().setServerUrl(clockUrl);
    }
#endif
    std::unique_ptr<engine::Application> chosen;
    // The first match wins: the sample goes before a level, a level before a preview, and with
    // none of them the game itself runs, or the sample in a build without the game.
    if (sample) {
        chosen = std::make_unique<sample::SampleApplication>();
    } else if (!levelKey.empty()) {
#if KOBORU_HAS_GAME
        chosen = std::make_unique<preview::LevelApplication>(levelKey, npcId);
#else
        std::fprintf(stderr, "koboru: --level needs the game, and this build has none\n");
        return 2;
#endif
    } else if (!previewName.empty()) {
#if KOBORU_HAS_GAME
        // The name is checked here so that a misspelt one gets the list of known names instead of
        // a started application.
        if (!preview::PreviewApplication::isKnownName(previewName)) {
            std::fprintf(stderr, "koboru: unknown preview %s (names: %s)\n", previewName.c_str(),
                         preview::PreviewApplication::knownNames().c_str());
            return 2;
        }
        chosen = std::make_unique<preview::PreviewApplication>(previewName);
#else
        std::fprintf(stderr, "koboru: --preview needs the game, and this build has none\n");
        return 2;
#endif
    } else {
#if KOBORU_HAS_GAME
        chosen = std::make_unique<Koboru::GameApplication>();
#else
        chosen = std::make_unique<sample::SampleApplication>();
#endif
    }
#if KOBORU_HAS_GAME
    // LevelApplication derives from GameApplication, so this cast and the two like it below take a
    // level run as well.
    if (auto* game = dynamic_cast<Koboru::GameApplication*>(chosen.get()); game && !options.recordPath.empty()) {
        // A replay draws what the recorded run drew only from the same seed.
        seed = seed.value_or(0);
        // With --record and --level A but no seed, the comment reads "koboru --record; replay:
        // koboru --headless --seed 0 --level A --script FILE".
        options.recordComment = "koboru --record; replay: koboru --headless --seed " + std::to_string(*seed) +
                                (levelKey.empty() ? std::string{} : " --level " + levelKey) + " --script FILE";
    }
    if (auto* level = dynamic_cast<preview::LevelApplication*>(chosen.get()); level && watch) {
        level->setWatch(true);
    }
    // Comes after the recording step, which may have filled in the seed: the run must use the same
    // one that the comment names.
    if (auto* game = dynamic_cast<Koboru::GameApplication*>(chosen.get()); game && seed) {
        game->setFixedSeed(*seed);
    }
    if (auto* game = dynamic_cast<Koboru::GameApplication*>(chosen.get()); game && !language.empty()) {
        game->setLanguage(language);
    }
#endif
    engine::Application& app = *chosen;
    if (!headless) {
        // The desktop host gets -1 when no count was given, so the default in options.frames
        // reaches the headless host alone.
        const int code =
            runDesktop(app, DesktopOptions{options.assetsDir, options.dataDir, framesGiven ? options.frames : -1,
                                           options.recordPath, options.recordComment});
        // Any code but kNoWindow is the result of a run that took place, so it becomes the exit
        // code and nothing is run twice.
        if (code != kNoWindow) {
            return code;
        }
        std::fprintf(stderr, "koboru: running headless instead\n");
    }
    return runHeadless(app, options);
}
