/*
 * Sets up the engine and fills the shared tables and the sprite frame cache without the game's own
 * start-up. The archive key is set with the catalogues, so loadCatalogues has to come before
 * either sheet loader when sheets are packed with a key. Sheets are loaded by numbered name or by
 * a search of the asset folders, and both ways go through loadSheet, which logs a failure and lets
 * the rest go on.
 */
#include "preview/ContentLoading.h"

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/LevelSettingHelper.h"
#include "data/PhysicalHelper.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureArchive.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <filesystem>
#include <set>

#ifndef KOBORU_ARCHIVE_KEY
#define KOBORU_ARCHIVE_KEY ""
#endif

namespace preview::content {

using namespace engine;

namespace {

// The sheets are numbered from 1; a folder has at most this many.
constexpr int kMaxSheets = 16;
constexpr const char* kImagesFolder = "images";
constexpr const char* kSheetExtension = ".plist";
constexpr const char* kBodyDefinitionSuffix = "-phy.plist";

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The build's "K0,K1,K2,K3"; an empty or malformed setting leaves the key unset (plain sheets still load).
void setArchiveKey(const std::string& text) {
    // The key is passed on only when parsing succeeds, so a partly filled one never reaches
    // TextureArchive.
    xxtea::Key key{};
    if (TextureArchive::parseKey(text, key)) {
        TextureArchive::setArchiveKey(key[0], key[1], key[2], key[3]);
    }
}

bool loadSheet(const std::string& sheet) {
    if (!SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet)) {
        log("content: cannot load %s", sheet.c_str());
        return false;
    }
    return true;
}

} // namespace

void configureEngine() {
    Director& director = Director::getInstance();
    director.setAnimationInterval(1.0f / 60.0f);
    director.setContentScaleFactor(2.0f);
    director.setDesignResolutionSize(640.0f, 360.0f, ResolutionPolicy::SHOW_ALL);
}

void loadCatalogues() {
    setArchiveKey(KOBORU_ARCHIVE_KEY);
    // These objects are made for what their constructors load into shared tables; the tables
    // outlast them.
    LanguageHelper language;
    ItemHelper items;
    LevelSettingHelper levels;
    PhysicalHelper physical;
}

void loadNumberedSheets(const std::vector<std::string>& prefixes) {
    FileUtils& files = FileUtils::getInstance();
    for (const std::string& prefix : prefixes) {
        for (int i = 1; i <= kMaxSheets; ++i) {
            const std::string sheet = prefix + std::to_string(i) + kSheetExtension;
            // A gap ends the prefix: with sheets 1, 2 and 4 present, 1 and 2 are loaded and 4 is
            // not looked for.
            if (!files.isFileExist(sheet)) {
                break;
            }
            // The result is not used, so a sheet that exists but cannot be read does not hide the
            // numbers after it.
            loadSheet(sheet);
        }
    }
}

int loadAllSheets() {
    namespace fs = std::filesystem;
    // Relative names, so a sheet in two asset folders loads once, through the search order; sorted for a
    // load order that does not depend on the file system.
    std::set<std::string> sheets;
    for (const std::string& root : FileUtils::getInstance().getSearchPaths()) {
        std::error_code ec;
        const fs::path base(root);
        // The error code form does not throw, so a search path without an images folder is passed
        // over.
        if (!fs::is_directory(base / kImagesFolder, ec)) {
            continue;
        }
        // An error while walking ends the walk of this root alone; names already found stay in the
        // set.
        for (fs::recursive_directory_iterator it(base / kImagesFolder, ec), end; !ec && it != end; it.increment(ec)) {
            // For base "pack", the file "pack/images/ui/a.plist" gives "images/ui/a.plist", the
            // form the file search expects.
            const std::string name = it->path().lexically_relative(base).generic_string();
            // Body definitions end in ".plist" as well, so they need a test of their own.
            if (it->is_regular_file(ec) && endsWith(name, kSheetExtension) && !endsWith(name, kBodyDefinitionSuffix)) {
                sheets.insert(name);
            }
        }
    }
    int loaded = 0;
    for (const std::string& sheet : sheets) {
        loaded += loadSheet(sheet) ? 1 : 0;
    }
    return loaded;
}

} // namespace preview::content
