/*
 * Checks how SkeletonOperation dresses a cat: SetCurrentSkin takes the worn items from GameRecord,
 * SetItemID puts on one item, and SetSlotAttement sets one slot by name. Each test sets the record
 * through wear, builds a skeleton from a JSON file in a temporary content folder, and compares
 * what dressOf reads from the four clothing slots before and after. The record and the dresser are
 * singletons, so the fixture destroys both around each test.
 */
#include "CatSkeletonFixture.h"

#include "engine/base/RefPtr.h"
#include "record/GameRecord.h"

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace cat_skeleton_test {
namespace {

using Koboru::GameRecord;
using Koboru::SkeletonOperation;
using ::testing::ElementsAre;
using ::testing::Pair;

using Dress = std::map<std::string, std::string>;

class SkeletonOperationTest : public ::testing::Test {
protected:
    // The singletons go first, so that the dresser is created anew inside the test and reads the
    // cat file installed here.
    void SetUp() override {
        engine::testing::resetEngine();
        data_test::resetDataTables();
        GameRecord::destroyInstance();
        SkeletonOperation::destroyInstance();
        _store = std::make_unique<engine::testing::ScopedWritableDirectory>();
        _content = std::make_unique<data_test::ContentDirectory>();
        installCatSkeleton(*_content);
        loadClothes();
    }
    // The cats are released while the engine they belong to is still set up, and the folders go
    // only after the singletons. The empty loader keeps one set for this test from reaching the
    // next.
    void TearDown() override {
        _cats.clear();
        SkeletonOperation::destroyInstance();
        GameRecord::destroyInstance();
        engine::SkeletonNode::setTextureLoader({});
        _content.reset();
        _store.reset();
        data_test::resetDataTables();
        engine::testing::resetEngine();
    }

    // The reference held in _cats keeps the returned bare pointer valid until TearDown.
    engine::SkeletonNode* makeCat(const std::string& json = Koboru::CatSkeleton::kJsonFile) {
        auto* cat = engine::SkeletonNode::createWithJsonFile(json, Koboru::CatSkeleton::kAtlasFile,
                                                             Koboru::CatSkeleton::kLoadScale);
        _cats.emplace_back(cat);
        return cat;
    }
    // An empty optional is stored as 0, the record's value for a place where nothing is worn.
    static void wear(std::optional<int> hat, std::optional<int> foot, std::optional<int> neck) {
        GameRecord& record = GameRecord::getInstance();
        record.playerSkinHat = hat.value_or(0);
        record.playerSkinFoot = foot.value_or(0);
        record.playerSkinNeck = neck.value_or(0);
    }
    // A slot without a picture reads as "", and one the skeleton lacks reads as "no slot".
    static Dress dressOf(engine::SkeletonNode* cat) {
        Dress dress;
        for (const char* slot : {"other-hat", "other-neck", "other-left", "other-right"}) {
            dress[slot] = shownOn(cat, slot);
        }
        return dress;
    }
    static SkeletonOperation& dresser() { return SkeletonOperation::getInstance(); }

    std::unique_ptr<data_test::ContentDirectory> _content;

private:
    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
    std::vector<engine::RefPtr<engine::SkeletonNode>> _cats;
};

// The map is ordered by name, hence left before neck although its index is lower. The cat's body
// slot must stay out of it.
TEST_F(SkeletonOperationTest, ReadsTheClothingSlotsOfTheCatFileOnce) {
    EXPECT_THAT(dresser().getSlotIndexes(), ElementsAre(Pair("other-hat", 4), Pair("other-left", 1),
                                                        Pair("other-neck", 3), Pair("other-right", 2)));
    EXPECT_EQ(&dresser(), &SkeletonOperation::getInstance());
}

// The file has to go before the first call of dresser. Dressing still works with an empty map, so
// it cannot depend on the indexes read from the cat file.
TEST_F(SkeletonOperationTest, UnreadableCatFileLeavesTheMapEmptyButStillDresses) {
    _content->remove(Koboru::CatSkeleton::kJsonFile);
    EXPECT_TRUE(dresser().init());
    EXPECT_TRUE(dresser().getSlotIndexes().empty());

    _content->write("images/other/cat.json", std::string(kSkeleton));
    engine::SkeletonNode* cat = makeCat("images/other/cat.json");
    dresser().SetItemID(cat, kBowNeck);
    EXPECT_EQ(shownOn(cat, "other-neck"), "bow");
}

TEST_F(SkeletonOperationTest, NothingWornShowsTheDefaultClothes) {
    wear(std::nullopt, std::nullopt, std::nullopt);
    engine::SkeletonNode* cat = makeCat();
    // The cat starts with the crown on, so the cap seen below proves that the default was really
    // put on.
    ASSERT_EQ(shownOn(cat, "other-hat"), "hat-crown");

    dresser().SetCurrentSkin(cat);
    EXPECT_EQ(dressOf(cat), (Dress{{"other-hat", "hat-cap"},
                                   {"other-neck", "scarf"},
                                   {"other-left", "boot-left"},
                                   {"other-right", "boot-right"}}));
    EXPECT_EQ(shownOn(cat, "body"), "body");
}

TEST_F(SkeletonOperationTest, WornClothesComeFromTheRecord) {
    wear(kCrownHat, kSandalFoot, kBowNeck);
    engine::SkeletonNode* cat = makeCat();
    dresser().SetCurrentSkin(cat);
    EXPECT_EQ(dressOf(cat), (Dress{{"other-hat", "hat-crown"},
                                   {"other-neck", "bow"},
                                   {"other-left", "sandal-left"},
                                   {"other-right", "sandal-right"}}));

    // Only the neck piece worn: the other places fall back to their defaults.
    wear(std::nullopt, std::nullopt, kBowNeck);
    dresser().SetCurrentSkin(cat);
    EXPECT_EQ(dressOf(cat), (Dress{{"other-hat", "hat-cap"},
                                   {"other-neck", "bow"},
                                   {"other-left", "boot-left"},
                                   {"other-right", "boot-right"}}));
}

TEST_F(SkeletonOperationTest, AnItemChangesOnlyItsOwnSlots) {
    wear(kCrownHat, std::nullopt, std::nullopt);
    engine::SkeletonNode* cat = makeCat();
    dresser().SetCurrentSkin(cat);
    // Starting from the whole dress and changing single entries also checks that the other slots
    // stay put. A foot item fills two slots, left and right.
    Dress expected = dressOf(cat);

    dresser().SetItemID(cat, kBowNeck);
    expected["other-neck"] = "bow";
    EXPECT_EQ(dressOf(cat), expected);

    dresser().SetItemID(cat, kSandalFoot);
    expected["other-left"] = "sandal-left";
    expected["other-right"] = "sandal-right";
    EXPECT_EQ(dressOf(cat), expected);
}

TEST_F(SkeletonOperationTest, ItemsThatAreNotClothesChangeNothing) {
    engine::SkeletonNode* cat = makeCat();
    dresser().SetCurrentSkin(cat);
    const Dress dressed = dressOf(cat);
    // No item, an id absent from the table, and an item that is not clothing.
    for (int itemId : {0, 99999, kPlainItem}) {
        SCOPED_TRACE(itemId);
        dresser().SetItemID(cat, itemId);
        EXPECT_EQ(dressOf(cat), dressed);
    }
    // Passes by returning: a null skeleton must be ignored.
    dresser().SetItemID(nullptr, kCapHat);
}

TEST_F(SkeletonOperationTest, AClothingPictureTheSkinLacksEmptiesItsSlot) {
    engine::SkeletonNode* cat = makeCat();
    dresser().SetCurrentSkin(cat);
    Dress expected = dressOf(cat);

    dresser().SetItemID(cat, kMissingHat);
    // The old hat must not stay on when the new picture is not found.
    expected["other-hat"] = "";
    EXPECT_EQ(dressOf(cat), expected);

    dresser().SetSlotAttement(cat, "other-neck", "no-such-scarf");
    expected["other-neck"] = "";
    EXPECT_EQ(dressOf(cat), expected);
}

TEST_F(SkeletonOperationTest, ASkeletonWithoutTheSlotIsLeftAsItIs) {
    _content->write("images/other/hatless.json", std::string(kHatlessSkeleton));
    engine::SkeletonNode* hatless = makeCat("images/other/hatless.json");
    // Sandals differ from the default boots, so an unwanted change back to the defaults would
    // show.
    dresser().SetItemID(hatless, kSandalFoot);
    const Dress before = dressOf(hatless);

    dresser().SetItemID(hatless, kCapHat);
    dresser().SetSlotAttement(hatless, "no-such-slot", "hat-cap");
    EXPECT_EQ(dressOf(hatless), before);

    // Its other slots are dressed by their own indexes, which differ from the cat file's.
    dresser().SetCurrentSkin(hatless);
    EXPECT_EQ(dressOf(hatless), (Dress{{"other-hat", "no slot"},
                                       {"other-neck", "scarf"},
                                       {"other-left", "boot-left"},
                                       {"other-right", "boot-right"}}));
}

TEST_F(SkeletonOperationTest, ASkeletonWithoutADefaultSkinIsLeftAsItIs) {
    std::string json(kSkeleton);
    // 9 is the length of the word with its two quotes. If the word were not found, replace would
    // throw and the test would fail.
    json.replace(json.find("\"default\""), 9, "\"summer\"");
    _content->write("images/other/summer.json", json);
    engine::SkeletonNode* cat = makeCat("images/other/summer.json");
    const Dress before = dressOf(cat);
    dresser().SetCurrentSkin(cat);
    EXPECT_EQ(dressOf(cat), before);
}

} // namespace
} // namespace cat_skeleton_test
