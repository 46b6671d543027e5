/*
 * Loads a skeleton from its two files and answers lookups by name. Both texts are read and the
 * atlas is parsed before the JSON, because attachments are matched to atlas regions while the JSON
 * is read. The lookups are linear searches in the lists, and indices are positions in them.
 */
#include "engine/skeleton/SkeletonData.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>

namespace engine {

namespace {

// With duplicate names the first entry wins.
template <typename T> int indexOf(const std::vector<T>& items, std::string_view name) {
    const auto it = std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

} // namespace

std::shared_ptr<const SkeletonData> SkeletonData::createFromFiles(const std::string& jsonFile,
                                                                  const std::string& atlasFile, float scale) {
    const FileUtils& files = FileUtils::getInstance();
    const std::string atlasText = files.getStringFromFile(atlasFile);
    const std::string jsonText = files.getStringFromFile(jsonFile);
    // An empty file counts as unreadable; when both are empty, the log names the atlas.
    if (atlasText.empty() || jsonText.empty()) {
        logAt(LogLevel::Warning, "skeleton: cannot read \"%s\"", (atlasText.empty() ? atlasFile : jsonFile).c_str());
        return std::make_shared<SkeletonData>();
    }
    Atlas atlas;
    if (!atlas.parse(atlasText, atlasFile)) {
        return std::make_shared<SkeletonData>();
    }
    // "data/hero.atlas" gives "data/", slash included, so a page name can be appended directly.
    const size_t slash = atlasFile.find_last_of('/');
    return SkeletonJson::read(jsonText, std::move(atlas), scale, jsonFile,
                              slash == std::string::npos ? std::string() : atlasFile.substr(0, slash + 1));
}

int SkeletonData::findBoneIndex(std::string_view name) const {
    return indexOf(bones, name);
}

int SkeletonData::findSlotIndex(std::string_view name) const {
    return indexOf(slots, name);
}

const Skin* SkeletonData::findSkin(std::string_view name) const {
    const auto it = std::find_if(skins.begin(), skins.end(), [&](const Skin& skin) { return skin.getName() == name; });
    // The pointer refers to an element of the list and holds only while the list is not changed.
    return it == skins.end() ? nullptr : &*it;
}

const AnimationClip* SkeletonData::findAnimation(std::string_view name) const {
    const auto it = std::find_if(animations.begin(), animations.end(),
                                 [&](const AnimationClip& clip) { return clip.getName() == name; });
    return it == animations.end() ? nullptr : &*it;
}

} // namespace engine
