// The built content pack through the game's own loaders: every level map as the level scene opens it (with each
// NPC the level can meet), and the cat skeleton as the dresser and the screens read it.

#include "../data/DataTestSupport.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/sprites/ParticleSystemQuad.h"
#include "level/KBWorld.h"
#include "level/LevelMapHandler.h"
#include "record/GameRecord.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifdef KOBORU_BUILT_ASSETS_DIR

namespace {

using Koboru::LevelMapHandler;

// Gives an empty string when the file cannot be opened, so a missing table shows up as a failed
// parse and not as an error here.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a table from the built pack itself, so the levels and items checked are the ones packed
// beside the maps and pictures. The name is also passed to the parser as the label of the text.
rapidjson::Document table(const std::string& name) {
    rapidjson::Document doc;
    engine::json::parse(doc, readText(std::string(KOBORU_BUILT_ASSETS_DIR) + "/" + name), name);
    return doc;
}

// A missing property reads as 0. The sets and lists the tests expect hold no 0, so an object that
// lacks its CBID or WALL_ID fails the comparison instead of slipping through.
int intProperty(const engine::ValueMap& properties, const char* name) {
    const auto it = properties.find(name);
    return it == properties.end() ? 0 : it->second.asInt();
}

// Points the game's file lookup at the built pack and collects what the engine logs, so a test can
// demand that a load logged nothing. The shared instances it changes are put back in TearDown, in
// roughly the reverse order.
class BuiltPackLoad : public data_test::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        Koboru::KBWorld::destroyInstance();
        engine::FileUtils::getInstance().setSearchPaths({KOBORU_BUILT_ASSETS_DIR});
        engine::Director::getInstance().setContentScaleFactor(2.0f);
        // The sink holds a pointer to this fixture, so it must not outlive it; TearDown takes it
        // off before anything else.
        engine::setLogSink([this](engine::LogLevel, const std::string& line) { _log.push_back(line); });
    }
    void TearDown() override {
        // Comes first, so that lines logged during the rest of the clean-up no longer reach this
        // fixture's _log.
        engine::setLogSink({});
        Koboru::KBWorld::destroyInstance();
        engine::FileUtils::getInstance().setSearchPaths({});
        RecordTest::TearDown();
    }

    // Lines logged since the last clear. Tests that load several things clear it before each load,
    // so a line is blamed on the right one.
    std::vector<std::string> _log;
};

// What the maps use, summed over every level and NPC, so the pack as a whole can be checked for coverage.
struct Coverage {
    // Filled during the loop over the levels and compared only after it, since a single map need
    // not use every kind. Being sets, they ignore how often a value occurs.
    std::set<int> layerKinds;
    std::set<int> bids;
    std::set<int> cbids;
    std::set<int> areaCategories;
    std::set<std::string> properties;
    std::set<std::string> layerNames;
};

// Opens each level of the level table once without an NPC and once for each NPC its entry names,
// and checks each load by itself: a silent log, a usable start, cells with a known kind,
// behaviours that touch a tile and pictures that exist. What the maps used is gathered in seen and
// compared at the end with the full list of features.
TEST_F(BuiltPackLoad, EveryLevelMapLoadsCleanlyForEachOfItsNpcs) {
    const rapidjson::Document levels = table("misc/level.json");
    const rapidjson::Document dialogs = table("story/chapter1_property.json");
    ASSERT_TRUE(levels.IsObject());
    Coverage seen;
    for (const auto& level : levels.GetObject()) {
        const std::string key = level.name.GetString();
        // The empty name stands for opening the level with no NPC, so even a level that names none
        // is loaded once.
        std::vector<std::string> npcs = {""};
        for (const char* member : {"npcid", "npc1", "npc2", "npc3"}) {
            const std::string npc = engine::json::getString(level.value, member);
            if (!npc.empty()) {
                npcs.push_back(npc);
            }
        }
        for (const std::string& npc : npcs) {
            // Without this, one faulty load would also fail the levels and NPCs after it.
            _log.clear();
            engine::RefPtr<LevelMapHandler> map = LevelMapHandler::create("level/mirrowen/" + key + ".tmx", npc);
            ASSERT_TRUE(map) << key;
            // The loader logs every piece of content it has to leave out.
            EXPECT_TRUE(_log.empty()) << key << " with NPC \"" << npc << "\": " << (_log.empty() ? "" : _log[0]);
            // An NPC whose entry names no tmx_layer asks nothing more of the map; one that names a
            // layer must find it in this very level.
            const std::string layer =
                engine::json::getString(engine::json::getObject(dialogs, npc.c_str()), "tmx_layer");
            if (!layer.empty()) {
                EXPECT_TRUE(map->getMapInfo()->getLayer(layer))
                    << key << " has no layer \"" << layer << "\" for " << npc;
            }
            EXPECT_GT(map->getSpeed(), 0.0f) << key;
            EXPECT_GE(map->getPlayerStartPoint().y, 64.0f) << key << " starts the cat inside the ground";

            // The queue is taken by reference and can be read only by popping, which empties the
            // map's own queue. The cells are therefore copied out first, as they are needed again
            // for each behaviour below.
            std::vector<LevelMapHandler::mapdata> cells;
            for (auto& queue = map->getMapDataQueue(); !queue.empty(); queue.pop()) {
                cells.push_back(queue.top());
            }
            for (const LevelMapHandler::mapdata& cell : cells) {
                EXPECT_NE(map->getKBID(cell.gid), 0) << key << " cell " << cell.column << "," << cell.row;
                seen.layerKinds.insert(cell.layerKind);
            }
            // A behaviour rectangle that covers no tile of its kind would attach to nothing.
            for (auto& [kind, list] : map->getBehaviors()) {
                for (const LevelMapHandler::behavior& b : list) {
                    seen.bids.insert(b.BID);
                    // Set once some cell has the behaviour's kind and its position inside the
                    // rectangle. The borders count: with a rectangle from x = 64 to 160, a tile at
                    // 160 is still covered and one at 192 is not.
                    bool covers = false;
                    for (const LevelMapHandler::mapdata& cell : cells) {
                        const engine::Vec2 p = map->getCellPosition(cell);
                        covers =
                            covers || (map->getKBID(cell.gid) == kind && p.x >= b.rect.origin.x &&
                                       p.x <= b.rect.getMaxX() && p.y >= b.rect.origin.y && p.y <= b.rect.getMaxY());
                    }
                    EXPECT_TRUE(covers) << key << ": BID " << b.BID << " for kind " << kind << " covers no such tile";
                }
            }
            for (const LevelMapHandler::behavior& b : map->getCustomBehaviors()) {
                // A custom behaviour without a CBID adds 0 to the set, which the comparison at the
                // end rejects.
                seen.cbids.insert(intProperty(b.properties, "CBID"));
            }
            for (auto& queue = map->getEventDataQueue(); !queue.empty(); queue.pop()) {
                seen.areaCategories.insert(queue.top().categoryBits);
            }
            const LevelMapHandler::MapProperties& p = map->getMapProperties();
            // The near, middle and far backgrounds are required of every level, while the mask
            // below is checked only when the map names one.
            for (const std::string* picture : {&p.bgNear, &p.bgMid, &p.bgFar}) {
                EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(*picture)) << key << ": " << *picture;
            }
            if (!p.mask.empty()) {
                EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(p.mask)) << key << ": " << p.mask;
                seen.properties.insert("mask");
            }
            // Pairs each flag with the property name that goes into seen, so the names here must
            // match those in the expected set after the loop.
            const std::pair<bool, const char*> flags[] = {{p.initAllAtFirst, "init_all_at_first"},
                                                          {p.ghost, "ghost"},
                                                          {p.sakura, "sakura"},
                                                          {p.bird, "bird"},
                                                          {p.dinosaur, "dinosaur"}};
            for (const auto& [on, name] : flags) {
                if (on) {
                    seen.properties.insert(name);
                }
            }
            for (const engine::TMXLayerInfo& l : map->getMapInfo()->getLayers()) {
                seen.layerNames.insert(l.name);
            }
        }
    }
    // These compare for equality, so they fail both when a feature is no longer used by any level
    // and when a value turns up that is not listed. A map that brings in a new kind or behaviour
    // needs its number added here.
    EXPECT_EQ(seen.layerKinds, (std::set<int>{0, 1, 2, 3, 5}));
    EXPECT_EQ(seen.bids, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(seen.cbids, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(seen.areaCategories, (std::set<int>{0x0000, 0x0001, 0x0004, 0x8000}));
    EXPECT_EQ(seen.properties,
              (std::set<std::string>{"init_all_at_first", "ghost", "sakura", "mask", "bird", "dinosaur"}));
    // Only this layer's presence is required; the other layer names are gathered but may change
    // freely.
    EXPECT_TRUE(seen.layerNames.count("dialogCondition"));
}

// Checks the order of the tutorial's content as well as its presence: the walls as the event queue
// hands them out, and the custom behaviours in the order the map lists them.
TEST_F(BuiltPackLoad, TutorialHasItsSixWallsInOrderAndTheirTriggers) {
    engine::RefPtr<LevelMapHandler> map = LevelMapHandler::create("level/mirrowen/level0.tmx", "begin3");
    ASSERT_TRUE(map);
    std::vector<int> walls;
    for (auto& queue = map->getEventDataQueue(); !queue.empty(); queue.pop()) {
        // Picks the wall areas out of the event queue by their category; areas of other categories
        // are popped and ignored.
        if (queue.top().categoryBits == 0x0001) {
            walls.push_back(intProperty(queue.top().properties, "WALL_ID"));
        }
    }
    // Left to right, so the talks come in the order the cat meets them.
    EXPECT_EQ(walls, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    std::vector<int> triggers;
    for (const LevelMapHandler::behavior& b : map->getCustomBehaviors()) {
        triggers.push_back(intProperty(b.properties, "CBID"));
    }
    // The whole sequence is compared, repeats included, so moving a trigger in the list fails just
    // as removing one does.
    EXPECT_EQ(triggers, (std::vector<int>{4, 4, 5, 4, 5, 4}));
}

// Loads the skeleton with its atlas, then checks what is asked of it by name: the animations, the
// attachments for the clothes in the item table, and the clothes worn in the set-up pose.
TEST_F(BuiltPackLoad, CatSkeletonOffersTheAnimationsSlotsAndEveryClothesAttachment) {
    const auto data = engine::SkeletonData::createFromFiles("images/main/main2.json", "images/main/main2.atlas", 0.5f);
    ASSERT_FALSE(data->isEmpty());
    EXPECT_TRUE(_log.empty()) << _log[0];
    // The names must match the skeleton file letter for letter, unusual spellings and spaces
    // included. A clip of zero length fails too, since it would be found but show no movement.
    for (const char* name : {"walk", "idel", "jump/jump", "jump/w-jump", "fail", "sit", "ride", "wash face",
                             "licked hand", "eat cookie", "sleep"}) {
        const engine::AnimationClip* clip = data->findAnimation(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->getDuration(), 0.0f) << name;
    }
    const engine::Skin* skin = data->getDefaultSkin();
    ASSERT_NE(skin, nullptr);
    // An attachment counts only if the whole chain holds: the slot exists, the default skin has
    // the attachment in that slot, and the atlas has a region for its path. The last step catches
    // an attachment whose picture was never packed.
    const auto has = [&](const char* slot, const std::string& name) {
        const int index = data->findSlotIndex(slot);
        const auto attachment = index < 0 ? nullptr : skin->getAttachment(index, name);
        return attachment && data->atlas.findRegion(attachment->getPath());
    };
    const rapidjson::Document items = table("misc/item.json");
    int clothes = 0;
    for (const auto& item : items.GetObject()) {
        const std::string type = engine::json::getString(item.value, "type");
        std::string picture = engine::json::getString(item.value, "picture");
        // rfind with position 0 can match only at the start, so this keeps types that begin with
        // "clothes-". A picture of four characters or fewer is skipped, because nothing would be
        // left once the extension is cut off.
        if (type.rfind("clothes-", 0) != 0 || picture.size() <= 4) {
            continue;
        }
        ++clothes;
        // Attachments are named without the extension, so the last four characters go: "scarf.png"
        // becomes "scarf".
        picture.resize(picture.size() - 4);
        if (type == "clothes-hat") {
            EXPECT_TRUE(has("other-hat", picture)) << picture;
        } else if (type == "clothes-neck") {
            EXPECT_TRUE(has("other-neck", picture)) << picture;
        } else {
            // Clothes that are neither hat nor neckwear come as a pair, one attachment for the
            // left side and one for the right, and both must be there.
            EXPECT_TRUE(has("other-left", picture + "-left")) << picture;
            EXPECT_TRUE(has("other-right", picture + "-right")) << picture;
        }
    }
    // Keeps the loop from passing by checking nothing, for instance if the item types were renamed
    // or the table came out empty.
    EXPECT_GE(clothes, 3);
    // The set-up pose wears the starting clothes.
    const auto setup = [&](const char* slot) {
        return data->slots[static_cast<size_t>(data->findSlotIndex(slot))].attachment;
    };
    // Looks for the number anywhere in the attachment's name, so a folder before it or an ending
    // such as "-left" after it does no harm.
    EXPECT_NE(setup("other-hat").find("30000"), std::string::npos);
    EXPECT_NE(setup("other-neck").find("30002"), std::string::npos);
    EXPECT_NE(setup("other-left").find("30001"), std::string::npos);
}

// Blossoms fall for as long as a level shows them and the award sparkles while its pop-up is open: both run
// without end, with their own textures.
TEST_F(BuiltPackLoad, ParticleSystemsLoadWithTheirTextures) {
    // The log is cleared for each file, so a warning is reported with the effect that caused it.
    for (const char* file : {"particle_system/sakura.plist", "particle_system/award2.plist"}) {
        _log.clear();
        engine::RefPtr<engine::ParticleSystemQuad> particles = engine::ParticleSystemQuad::create(file);
        ASSERT_TRUE(particles) << file;
        EXPECT_TRUE(_log.empty()) << file << ": " << (_log.empty() ? "" : _log[0]);
        EXPECT_NE(particles->getTexture(), nullptr) << file;
        EXPECT_GT(particles->getConfig().totalParticles, 0) << file;
        // A finite duration would load without complaint, yet the effect would stop while it is
        // still on show.
        EXPECT_EQ(particles->getConfig().duration, engine::ParticleSystem::DURATION_INFINITY) << file;
        EXPECT_GT(particles->getConfig().life, 0.0f) << file;
    }
}

} // namespace

#endif
