#pragma once

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/LevelSettingHelper.h"
#include "data/PhysicalHelper.h"
#include "data/PlotDialogHelper.h"
#include "data/Util.h"
#include "data/VisitHelper.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/TestEnvironment.h"
#include "record/GameRecord.h"
#include "story/StoryHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace data_test {

// Every catalogue table, the story and the cached player name back to their start-of-process state.
inline void resetDataTables() {
    ItemHelper::Reset();
    LanguageHelper::Reset();
    LevelSettingHelper::Reset();
    PhysicalHelper::Reset();
    PlotDialogHelper::Reset();
    VisitHelper::Reset();
    StoryHelper::Reset();
    Util::ResetUserNameCache();
}

// A fresh asset directory that is the only search path, so the loaders' real path reads files written here.
class ContentDirectory {
public:
    ContentDirectory() : _root(engine::testing::makeTempDirectory("content")) {
        engine::FileUtils::getInstance().setSearchPaths({_root});
    }
    ~ContentDirectory() { engine::FileUtils::getInstance().setSearchPaths({}); }

    void write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = std::filesystem::path(_root) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void remove(const std::string& name) const { std::filesystem::remove(std::filesystem::path(_root) / name); }

private:
    std::string _root;
};

// Base of the data and story tests: fresh tables and engine before and after each test.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::resetEngine();
        resetDataTables();
    }
    void TearDown() override {
        resetDataTables();
        engine::testing::resetEngine();
    }
};

// Adds a fresh, empty player record (in a private store) to the fresh tables, for the condition language.
class RecordTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        _store = std::make_unique<engine::testing::ScopedWritableDirectory>();
        Koboru::GameRecord::destroyInstance();
    }
    void TearDown() override {
        Koboru::GameRecord::destroyInstance();
        _store.reset();
        DataTest::TearDown();
    }
    Koboru::GameRecord& record() { return Koboru::GameRecord::getInstance(); }
    void own(int itemId, int count, int usedInRoom = 0) { record().bag[itemId] = {itemId, count, usedInRoom}; }

private:
    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
};

} // namespace data_test
