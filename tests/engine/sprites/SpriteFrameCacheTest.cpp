/*
 * Checks how sprite sheet lists become named frames, first from list text with a ready texture and
 * then from files on disk. The first fixture feeds plist text in four formats to the shared
 * SpriteFrameCache and compares the geometry, aliases and anchors that come out. The second
 * derives from it and writes lists, PNGs and archives into a temporary directory, giving each
 * picture its own red value so that a test can tell which file a frame was loaded from. The cache
 * is a singleton, so resetEngine after a test keeps its frames from reaching the next one.
 */
#include "engine/sprites/SpriteFrameCache.h"

#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureArchive.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/testing/TestEnvironment.h"
#include "tests/engine/render/TestImages.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Wraps raw key and dict pairs into a whole list, so several frames can be given by joining their
// strings. The stated size is that of the fixture's 128 x 64 texture, and metadataExtra lands
// inside the metadata dict, where textureFileName belongs.
std::string plist(const std::string& frames, int format, const std::string& metadataExtra = {}) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>frames</key><dict>)" +
           frames + R"(</dict>
<key>metadata</key><dict><key>format</key><integer>)" +
           std::to_string(format) + R"(</integer><key>size</key><string>{128,64}</string>)" + metadataExtra +
           R"(</dict></dict></plist>)";
}

// One frame: packed at (2, 2), 40 x 50 trimmed from 48 x 58, offset (1, -2), rotated where the format can say so.
const std::string kFormat0 = R"(<key>run_01.png</key><dict>
  <key>x</key><integer>2</integer><key>y</key><integer>2</integer>
  <key>width</key><integer>40</integer><key>height</key><integer>50</integer>
  <key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>
  <key>originalWidth</key><integer>48</integer><key>originalHeight</key><integer>-58</integer></dict>)";
// This format has no key for rotation, so its frame is expected upright. The sourceColorRect
// agrees with the offset: (48 - 40) / 2 + 1 = 5 from the left and (58 - 50) / 2 + 2 = 6 from the
// top.
const std::string kFormat1 = R"(<key>run_01.png</key><dict>
  <key>frame</key><string>{{2,2},{40,50}}</string><key>offset</key><string>{1,-2}</string>
  <key>sourceColorRect</key><string>{{5,6},{40,50}}</string><key>sourceSize</key><string>{48,58}</string></dict>)";
// The spaces inside the offset string are deliberate input: the pair must parse the same as
// {1,-2}. The rectangle keeps the upright 40 x 50 size although the frame lies turned in the
// sheet.
const std::string kFormat2 = R"(<key>run_01.png</key><dict>
  <key>frame</key><string>{{2,2},{40,50}}</string><key>offset</key><string>{ 1, -2 }</string>
  <key>rotated</key><true/>
  <key>sourceColorRect</key><string>{{5,6},{40,50}}</string><key>sourceSize</key><string>{48,58}</string></dict>)";
// Same geometry under different key names, with the trimmed size given on its own in spriteSize.
// The alias is a second name for the frame, which the alias test looks up and removes by.
const std::string kFormat3 = R"(<key>run_01.png</key><dict>
  <key>aliases</key><array><string>run_first</string></array>
  <key>spriteOffset</key><string>{1,-2}</string><key>spriteSize</key><string>{40,50}</string>
  <key>spriteSourceSize</key><string>{48,58}</string><key>textureRect</key><string>{{2,2},{40,50}}</string>
  <key>textureRotated</key><true/></dict>)";

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // At a scale of 1, for the director and the texture alike, pixel and design values
        // coincide; the content scale test makes its own texture at 2 instead.
        Director::getInstance().setContentScaleFactor(1.0f);
        _texture = Texture2D::create();
        const std::vector<uint8_t> rgba = testimages::pixels(128, 64, [](int, int) { return Color4B::WHITE; });
        _texture->initWithData(rgba.data(), 128, 64, false);
    }
    void TearDown() override { testing::resetEngine(); }
    Texture2D* _texture = nullptr;
};

TEST_F(SpriteFrameCacheTest, EveryFormatGivesTheSameGeometry) {
    struct Case {
        int format;
        const std::string& frames;
        bool rotated;
    };
    const Case cases[] = {{0, kFormat0, false}, {1, kFormat1, false}, {2, kFormat2, true}, {3, kFormat3, true}};
    for (const Case& c : cases) {
        SpriteFrameCache& cache = SpriteFrameCache::getInstance();
        // A name already in the cache keeps its old frame, so without this clearing the later
        // formats would be compared against the frame that format 0 left behind.
        cache.removeSpriteFrames();
        ASSERT_TRUE(cache.addSpriteFramesWithFileContent(plist(c.frames, c.format), _texture)) << c.format;
        SpriteFrame* frame = cache.getSpriteFrameByName("run_01.png");
        ASSERT_NE(frame, nullptr) << c.format;
        EXPECT_EQ(frame->getTexture(), _texture);
        EXPECT_EQ(frame->getRectInPixels(), (Rect{2, 2, 40, 50})) << c.format;
        EXPECT_EQ(frame->getOffsetInPixels(), (Vec2{1, -2})) << c.format;
        EXPECT_EQ(frame->getOriginalSizeInPixels(), (Size{48, 58})) << c.format;
        EXPECT_EQ(frame->isRotated(), c.rotated) << c.format;
    }
}

// The used size is the furthest right and furthest top-to-bottom reach of the frames, counted from
// the sheet's origin. A turned frame swaps its width and height first: 2 + 50 = 52 across and 2 +
// 40 = 42 down.
TEST_F(SpriteFrameCacheTest, TheUsedPartOfASheetEndsAtItsFurthestFrameTurnedAsItLies) {
    // 40 x 50 at (2, 2): 42 x 52 upright, 52 x 42 lying on its side.
    const struct {
        int format;
        const std::string& frames;
        Size used;
    } cases[] = {{0, kFormat0, Size{42, 52}},
                 {1, kFormat1, Size{42, 52}},
                 {2, kFormat2, Size{52, 42}},
                 {3, kFormat3, Size{52, 42}}};
    for (const auto& c : cases) {
        EXPECT_EQ(SpriteFrameCache::usedSizeOf(PlistReader::readMapFromString(plist(c.frames, c.format), "test")),
                  c.used)
            << c.format;
    }
    // The two maxima may come from different frames. This one reaches 60 + 30 = 90 across but only
    // 10 + 5 = 15 down, so the height stays at the 52 of run_01.png.
    const std::string second = R"(<key>far.png</key><dict><key>frame</key><string>{{60,10},{30,5}}</string></dict>)";
    EXPECT_EQ(SpriteFrameCache::usedSizeOf(PlistReader::readMapFromString(plist(kFormat1 + second, 1), "test")),
              (Size{90, 52}));
    EXPECT_EQ(SpriteFrameCache::usedSizeOf(PlistReader::readMapFromString(plist("", 1), "test")), Size::ZERO);
}

TEST_F(SpriteFrameCacheTest, DesignUnitsFollowTheTexturesContentScale) {
    Texture2D* doubled = Texture2D::create();
    const std::vector<uint8_t> rgba = testimages::pixels(128, 64, [](int, int) { return Color4B::WHITE; });
    // The last argument is the texture's own content scale. The director stays at 1, so halved
    // results such as 40 / 2 = 20 and -2 / 2 = -1 can only come from the texture.
    doubled->initWithData(rgba.data(), 128, 64, false, 2.0f);
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFileContent(plist(kFormat2, 2), doubled));
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName("run_01.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), (Rect{1, 1, 20, 25}));
    EXPECT_EQ(frame->getOffset(), (Vec2{0.5f, -1}));
    EXPECT_EQ(frame->getOriginalSize(), (Size{24, 29}));
}

TEST_F(SpriteFrameCacheTest, AliasesAnchorsAndRemoval) {
    const std::string withAnchor = R"(<key>idle.png</key><dict>
      <key>spriteOffset</key><string>{0,0}</string><key>spriteSize</key><string>{10,10}</string>
      <key>spriteSourceSize</key><string>{10,10}</string><key>textureRect</key><string>{{60,2},{10,10}}</string>
      <key>textureRotated</key><false/><key>anchor</key><string>{0.25,0}</string></dict>)";
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFileContent(plist(kFormat3 + withAnchor, 3), _texture));
    // Both names must give the same object, not two equal frames.
    EXPECT_EQ(cache.getSpriteFrameByName("run_first"), cache.getSpriteFrameByName("run_01.png"));
    SpriteFrame* idle = cache.getSpriteFrameByName("idle.png");
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->hasAnchorPoint());
    EXPECT_EQ(idle->getAnchorPoint(), (Vec2{0.25f, 0}));
    EXPECT_FALSE(cache.getSpriteFrameByName("run_01.png")->hasAnchorPoint());

    // A second list naming the same frame leaves the first one's.
    SpriteFrame* first = cache.getSpriteFrameByName("run_01.png");
    // The call still succeeds though it adds no frame. The kept frame can be told apart because
    // format 3 marks it rotated and format 0 cannot.
    ASSERT_TRUE(cache.addSpriteFramesWithFileContent(plist(kFormat0, 0), _texture));
    EXPECT_EQ(cache.getSpriteFrameByName("run_01.png"), first);
    EXPECT_TRUE(first->isRotated());

    // Removing by alias takes away the frame itself, so its real name stops resolving too and only
    // idle.png is left.
    cache.removeSpriteFrameByName("run_first");
    EXPECT_EQ(cache.getSpriteFrameByName("run_01.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameCount(), 1u);
}

TEST_F(SpriteFrameCacheTest, MalformedListsAddNothing) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    // The frames here are well formed; the unknown format number alone makes the list fail.
    EXPECT_FALSE(cache.addSpriteFramesWithFileContent(plist(kFormat1, 7), _texture));
    EXPECT_FALSE(
        cache.addSpriteFramesWithFileContent("<plist><dict><key>frames</key><dict/></dict></plist>", _texture));
    EXPECT_FALSE(cache.addSpriteFramesWithFileContent("not xml at all", _texture));
    // A readable list still fails without a texture to attach its frames to.
    EXPECT_FALSE(cache.addSpriteFramesWithFileContent(plist(kFormat1, 1), nullptr));
    // Frames with unreadable geometry read as empty rather than failing the list.
    const std::string odd = R"(<key>odd.png</key><dict><key>frame</key><string>{{a,b},{c}}</string></dict>)";
    EXPECT_TRUE(cache.addSpriteFramesWithFileContent(plist(odd, 2), _texture));
    ASSERT_NE(cache.getSpriteFrameByName("odd.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("odd.png")->getRectInPixels(), Rect::ZERO);
    // Counting one frame also shows that the four refused lists above left nothing behind.
    EXPECT_EQ(cache.getSpriteFrameCount(), 1u);
}

// Which texture a list on disk gets: the one its metadata names, else ".pvr.ccz", else ".png".
class SpriteSheetFilesTest : public SpriteFrameCacheTest {
protected:
    void SetUp() override {
        // The base set-up runs first for the content scale. The temporary directory then becomes
        // the only search path, so "images/hero.plist" resolves inside it; _dir must end in a
        // separator because file names are appended to it directly.
        SpriteFrameCacheTest::SetUp();
        _dir = testing::makeTempDirectory("sheets");
        FileUtils::getInstance().setSearchPaths({_dir});
    }
    // The tests create the images directory before calling this or the other writers. An empty
    // metadataExtra names no texture, which leaves the choice to the files beside the list.
    void writeSheet(const std::string& metadataExtra) {
        testimages::writeText(_dir + "images/hero.plist", plist(kFormat2, 2, metadataExtra));
    }
    void writePNG(const std::string& name, uint8_t red) {
        testimages::writeFile(_dir + name, testimages::solidPNG(128, 64, Color4B{red, 0, 0, 255}));
    }
    void writeArchive(const std::string& name, uint8_t red, const xxtea::Key& key) {
        testimages::writeFile(_dir + name,
                              TextureArchive::pack(testimages::solidPNG(128, 64, Color4B{red, 0, 0, 255}), key));
    }
    // The red channel of the texture the frame ended up on, or -1 without the frame.
    int loadedRed() {
        SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName("run_01.png");
        return frame ? frame->getTexture()->getPixels()[0] : -1;
    }
    std::string _dir;
    const xxtea::Key _key{1u, 2u, 3u, 4u};
};

TEST_F(SpriteSheetFilesTest, TheNamedTextureComesFirst) {
    FileUtils::getInstance().createDirectories(_dir + "images");
    // The name is given without a directory, yet the file sits in images/, so it is looked up
    // relative to the list.
    writeSheet("<key>textureFileName</key><string>named.png</string>");
    writePNG("images/named.png", 10);
    writePNG("images/hero.png", 30);
    EXPECT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("images/hero.plist"));
    EXPECT_EQ(loadedRed(), 10);
    EXPECT_TRUE(SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded("images/hero.plist"));
}

TEST_F(SpriteSheetFilesTest, ThenTheArchiveBesideTheListThenThePng) {
    FileUtils::getInstance().createDirectories(_dir + "images");
    // A named texture that does not exist is no error; the search moves on to the archive, whose
    // red of 20 must win over the PNG's 30.
    writeSheet("<key>textureFileName</key><string>missing.png</string>");
    writeArchive("images/hero.pvr.ccz", 20, _key);
    writePNG("images/hero.png", 30);
    TextureArchive::setArchiveKey(_key[0], _key[1], _key[2], _key[3]);
    EXPECT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("images/hero.plist"));
    EXPECT_EQ(loadedRed(), 20);

    // The list must be forgotten before it is added again, since adding a loaded list keeps its
    // present frames. With the archive deleted as well, the second add falls through to the PNG.
    SpriteFrameCache::getInstance().removeSpriteFramesFromFile("images/hero.plist");
    EXPECT_EQ(loadedRed(), -1);
    EXPECT_FALSE(SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded("images/hero.plist"));
    std::remove((_dir + "images/hero.pvr.ccz").c_str());
    EXPECT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("images/hero.plist"));
    EXPECT_EQ(loadedRed(), 30);
}

TEST_F(SpriteSheetFilesTest, AWrongKeyLoadsNoFrames) {
    FileUtils::getInstance().createDirectories(_dir + "images");
    writeSheet("");
    writeArchive("images/hero.pvr.ccz", 20, _key);
    // The archive was packed with _key, so this key cannot open it, and no PNG exists yet to fall
    // back on.
    TextureArchive::setArchiveKey(9u, 9u, 9u, 9u);
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("images/hero.plist"));
    EXPECT_EQ(loadedRed(), -1);
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameCount(), 0u);
    // A failed load must not mark the list as loaded; the add further down relies on that to try
    // again without a removal first.
    EXPECT_FALSE(SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded("images/hero.plist"));

    // A ".png" beside the list is accepted when the archive cannot be read.
    writePNG("images/hero.png", 30);
    EXPECT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("images/hero.plist"));
    EXPECT_EQ(loadedRed(), 30);
}

TEST_F(SpriteSheetFilesTest, ReloadTakesTheNewListAndTextureAndKeepsTheOldOnesWhenTheyNoLongerRead) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    FileUtils::getInstance().createDirectories(_dir + "images");
    writeSheet("");
    writePNG("images/hero.png", 30);
    ASSERT_TRUE(cache.addSpriteFramesWithFile("images/hero.plist"));
    EXPECT_EQ(cache.getTextureFileOfList("images/hero.plist"), _dir + "images/hero.png");

    // A repainted texture: addImage alone would return the cached one.
    writePNG("images/hero.png", 40);
    // Adding a loaded list reports success but changes nothing, so the red stays 30 until an
    // explicit reload reads the file again.
    EXPECT_TRUE(cache.addSpriteFramesWithFile("images/hero.plist"));
    EXPECT_EQ(loadedRed(), 30);
    EXPECT_TRUE(cache.reloadSpriteFramesWithFile("images/hero.plist"));
    EXPECT_EQ(loadedRed(), 40);

    // A list that no longer reads, then a texture that no longer decodes: the frames of the last good load stay.
    testimages::writeText(_dir + "images/hero.plist", "<plist><dict><key>frames</key>");
    EXPECT_FALSE(cache.reloadSpriteFramesWithFile("images/hero.plist"));
    EXPECT_EQ(loadedRed(), 40);
    // Puts the good list back so that the broken PNG is the only reason for the next reload to
    // fail.
    writeSheet("");
    testimages::writeText(_dir + "images/hero.png", "half a png");
    EXPECT_FALSE(cache.reloadSpriteFramesWithFile("images/hero.plist"));
    EXPECT_EQ(loadedRed(), 40);

    // A list whose frames were renamed: the old names go.
    testimages::writeText(_dir + "images/hero.plist", plist(R"(<key>walk_01.png</key><dict>
  <key>frame</key><string>{{0,0},{8,8}}</string></dict>)",
                                                            2));
    writePNG("images/hero.png", 50);
    EXPECT_TRUE(cache.reloadSpriteFramesWithFile("images/hero.plist"));
    // The lookup is for run_01.png, which the new list no longer has, so -1 means that the old
    // frame was dropped and not merely joined by the new one.
    EXPECT_EQ(loadedRed(), -1);
    ASSERT_NE(cache.getSpriteFrameByName("walk_01.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("walk_01.png")->getTexture()->getPixels()[0], 50);
    EXPECT_EQ(cache.getSpriteFrameCount(), 1u);
}

TEST_F(SpriteSheetFilesTest, MissingListOrTextureFails) {
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("images/none.plist"));
    FileUtils::getInstance().createDirectories(_dir + "images");
    writeSheet("");
    // The list itself reads well here, but no named texture, archive or PNG exists. Its frames
    // must not be registered without one, hence the count of 0.
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("images/hero.plist"));
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameCount(), 0u);
}

} // namespace
} // namespace engine
