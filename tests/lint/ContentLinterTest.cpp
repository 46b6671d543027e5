/*
 * Checks ContentLinter by linting small content packs written to temporary folders. cleanPack
 * builds a pack in memory that breaks no rule, writePack applies a test's edits and writes the
 * result to disk, and lint runs the linter on that folder. A test then compares the reported rule,
 * file and place with what its edit should cause. This works only while the clean pack yields no
 * problem at all, and the edits search for exact pieces of its text, so spacing and wording in the
 * pack's tables matter.
 */
#include "lint/ContentLinter.h"
#include "../data/DataTestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/TextureArchive.h"
#include "lint/LintRules.h"
#include "lint/SpriteFrameIndex.h"
#include "lint/TextMeasure.h"
#include "screens/CollectionView.h"
#include "story/QuestManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace rule = lint_rule;
namespace collection_book = Koboru::collection_book;
using ::testing::StartsWith;

// One talk line as a JSON object. The text goes in unescaped, so a quote or backslash in it would
// break the table. Tests search for pieces such as "location1": 1 or "script": 0, "font_size": 20,
// so changing the spacing or the member order here breaks their edits. The key "visble" is spelled
// this way in the data format.
std::string line(const std::string& tachie, int script, const std::string& text) {
    return R"({"visble": true, "tachie1": ")" + tachie + R"(", "tachie2": "", "location1": 1, "location2": 2, )" +
           R"("script": )" + std::to_string(script) + R"(, "font_size": 20, "text": ")" + text + R"("})";
}

// The texture-archive key of the test packs.
constexpr engine::xxtea::Key kArchiveKey = {0x1234u, 0x5678u, 0x9abcu, 0xdef0u};
// Stands for the real font in a pack: written as a link to the font of the built pack.
const char* const kBuiltFont = "<the built pack's font>";

// Built from the iterator pair, so zero bytes are kept; files with binary content are held as
// strings throughout these tests.
std::string bytesText(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Encodes a real picture of 2 by 2 pixels, four bytes each: red, green, blue, and a white one with
// alpha 0. Files that must decode as pictures use it, and the truncation cases cut it short.
std::string png() {
    const uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    engine::Image image;
    image.initWithRawData(pixels, 2, 2);
    return bytesText(image.encodePNG());
}

// Packs the test picture under kArchiveKey, the key SetUp hands to the engine. The linter can open
// the result only while that same key is set.
std::string archive() {
    const std::string picture = png();
    return bytesText(engine::TextureArchive::pack({picture.begin(), picture.end()}, kArchiveKey));
}

// Writes the low byte first, as WAV headers need. For example le(22050, 4) takes 0x5622 and gives
// the bytes 22 56 00 00.
std::string le(uint32_t value, int width) {
    std::string out;
    for (int i = 0; i < width; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

// 16-bit mono PCM at 22050 Hz holding two samples.
std::string wav() {
    // The sizes must agree with the content. 40 is what follows the first 8 bytes: 4 for "WAVE",
    // 24 for the format chunk, 8 for the data header and 4 for the samples. 44100 is 22050 samples
    // of 2 bytes a second. The whole file is 48 bytes, so cutting off 2 leaves the data chunk
    // shorter than the 4 bytes it declares.
    return "RIFF" + le(40, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(22050, 4) + le(44100, 4) +
           le(2, 2) + le(16, 2) + "data" + le(4, 4) + std::string(4, '\0');
}

// An ID3 tag without frames, then two MPEG-1 layer I frames (128 kbit/s, 32 kHz, mono) of 192 bytes.
std::string mp3() {
    std::string frame = "\xFF\xFF\x48\xC4";
    frame.resize(192, '\0');
    // The explicit length 6 keeps the two zero bytes, at which the literal would otherwise end.
    // The tag is 10 bytes with a size field of 0, so the first frame starts at byte 10 and ends at
    // byte 202.
    return std::string("ID3\x03\x00\x00", 6) + std::string(4, '\0') + frame + frame;
}

// A sprite sheet in plist format 2. The frames share one rectangle, since the tests look up their
// names and not their pixels. Names go into the XML unescaped.
std::string plist(const std::vector<std::string>& frames) {
    std::string dict;
    for (const std::string& frame : frames) {
        dict += "<key>" + frame + "</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>";
    }
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)" + dict +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
}

// A body-shape file holding one square body.
std::string bodyShapes(const std::string& name) {
    // The body's name is the key the linter looks up for a kind's custom shape. The corners run
    // from -16 to 16 in both directions, so the square is 32 wide, the same as a map tile.
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>metadata</key><dict>)"
           "<key>format</key><integer>1</integer><key>ptm_ratio</key><real>32</real></dict><key>bodies</key><dict>"
           "<key>" +
           name +
           "</key><dict><key>anchorpoint</key><string>{ 0.5,0.5 }</string><key>fixtures</key><array><dict>"
           "<key>fixture_type</key><string>POLYGON</string><key>polygons</key><array><array>"
           "<string>{-16,-16}</string><string>{16,-16}</string><string>{16,16}</string><string>{-16,16}</string>"
           "</array></array></dict></array></dict></dict></dict></plist>";
}

// The map is 4 by 3 cells of 32 pixels. Cell numbers are firstgid plus the tile id, so 1 and 2 are
// the tiles with KBID 1 and 2, and 3 is the one without a KBID, which passes in the "scenery"
// layer but not in "object" or "default". The walker object at x 64, y 32 lies on column 2, row 1,
// exactly where the "object" layer has its 2; its behaviour needs that tile of the same kind
// beneath it.
const char* const kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="4" height="3" tilewidth="32" tileheight="32" infinite="0">
 <properties>
  <property name="speed" type="float" value="1"/>
  <property name="bg-near" value="images/bg/near.png"/>
  <property name="init_all_at_first" type="bool" value="false"/>
 </properties>
 <tileset firstgid="1" name="tiles" tilewidth="32" tileheight="32" tilecount="4" columns="4">
  <image source="tiles.png" width="128" height="32"/>
  <tile id="0"><properties><property name="KBID" type="int" value="1"/></properties></tile>
  <tile id="1"><properties><property name="KBID" type="int" value="2"/></properties></tile>
  <tile id="2"><properties><property name="note" value="scenery"/></properties></tile>
 </tileset>
 <layer id="1" name="default" width="4" height="3">
  <data encoding="csv">
0,0,0,0,
0,0,0,0,
1,1,1,1
</data>
 </layer>
 <layer id="2" name="object" width="4" height="3">
  <data encoding="csv">
0,0,0,0,
0,0,2,0,
0,0,0,0
</data>
 </layer>
 <layer id="3" name="scenery" width="4" height="3">
  <data encoding="csv">
3,3,3,3,
3,3,3,3,
3,3,3,3
</data>
 </layer>
 <objectgroup id="4" name="event">
  <object id="1" name="start_point" x="0" y="32" width="32" height="32"/>
  <object id="2" name="finish_point" x="96" y="32" width="32" height="32"/>
  <object id="3" name="walker" x="64" y="32" width="32" height="32">
   <properties>
    <property name="KBID" type="int" value="2"/>
    <property name="BID" type="int" value="5"/>
    <property name="V" type="float" value="60"/>
    <property name="A" type="float" value="0"/>
    <property name="Period" type="int" value="120"/>
   </properties>
  </object>
  <object id="4" name="click_event" x="32" y="32" width="32" height="32">
   <properties>
    <property name="BID" type="int" value="3"/>
    <property name="TYPE" value="Dynamic"/>
    <property name="NPCID" value=""/>
   </properties>
  </object>
 </objectgroup>
</map>
)";

// A small pack that breaks no rule: every table, the shared sheets, one map.
std::map<std::string, std::string> cleanPack() {
    // Files are collected in memory by relative path, so that writePack can edit them before
    // anything reaches the disk. The names the screens need come first, as fragments of JSON, and
    // are then spliced into the hand-written tables below.
    std::map<std::string, std::string> files;
    // The object stays open here; the loop appends further keys and the brace is added after it.
    // The %d in money_plus is required, and a case below swaps it for %s to break the rule.
    std::string texts = R"({"money_plus": "+%d coins", "item_get_from_mall": "mall", "tapir": "Tapir")";
    // Whatever the screens name is there too: text keys, frames, pictures, sounds, talks and quests.
    std::vector<std::string> screenFrames;
    // Each fragment that goes into an object starts with a comma and follows a hand-written entry.
    // An empty fragment therefore still leaves valid JSON.
    std::string screenTalks;
    std::string screenQuests;
    std::string screenQuestIds;
    std::string screenChains;
    std::string screenQuestTalks;
    // Keys the texts above give already, and those two screens both name, are written once.
    std::set<std::string> textKeys{"money_plus", "item_get_from_mall", "tapir"};
    std::string screenItems;
    // Taking the names from the linter's own list keeps the clean pack complete when a screen
    // starts to need something more.
    const RequiredContent required = RequiredContent::Builtin();
    for (const auto& name : required.names()) {
        using K = RequiredContent::Kind;
        switch (name.kind) {
        case K::TextKey:
            // insert tells whether the key is new; a key written twice would make the table itself
            // faulty. The text is the key's first six characters, so "daily_quest_info_3" reads
            // "daily_" and "cancel" reads "cancel". Later tests search for these exact pairs.
            if (textKeys.insert(name.name).second) {
                // Short enough for any frame a screen shows it in.
                texts += ", \"" + name.name + "\": \"" + name.name.substr(0, 6) + "\"";
            }
            break;
        case K::Frame:
            screenFrames.push_back(name.name);
            break;
        case K::Picture:
            files[name.name] = png();
            break;
        case K::Sound:
        case K::Font:
        case K::Program:
            break; // written below as files that decode
        case K::Talk:
            // These two talks are written by hand in the chapter below, so adding them here would
            // give them twice.
            if (name.name != "default-1" && name.name != "begin1-1") {
                screenTalks += ",\n \"" + name.name + "\": [" + line("", 0, "...") + "]";
            }
            break;
        case K::Quest:
            // A board quest has to satisfy several rules at once. It forms a chain of its own with
            // one step, matching the 1 in screenChains, it counts towards the region "tapir", its
            // portrait is a frame of the first sheet, and it has a talk under its own name. Leave
            // out one of these and the clean pack is no longer clean.
            screenQuests += ", \"" + name.name + "\": {\"mission_id\": \"" + name.name +
                            "\", \"title\": \"Board\", \"quest_chain_id\": \"" + name.name +
                            "\", \"next_quest_text\": \"\", \"start_condition\": \"\", \"goal_condition\": \"\", "
                            "\"npc_picture\": \"tachie-cat.png\", \"planet_quest_percentage\": \"tapir\", "
                            "\"quest_chain_step\": 1}";
            screenQuestIds += ", \"" + name.name + "\"";
            screenChains += ", \"" + name.name + "\": 1";
            screenQuestTalks += ", \"" + name.name + "\": [" + line("", 0, "board") + "]";
            break;
        case K::Item:
            // The prize borrows the berry's picture, so it needs no frame of its own, and it stays
            // out of the collection book and the shops.
            screenItems += ",\n \"" + name.name +
                           R"(": {"name": "Prize", "type": "item", "picture": "berry.png", "origin_size": 1,
          "display_size": 1, "value": 0, "region": "tapir", "desc": "", "material": "", "material_mall": "",
          "sell_location": "", "is_drop_from_level": false, "collection_book": false})";
            break;
        }
    }
    texts += "}";
    // Both languages get the same text, so the key sets match. A test that wants them to differ
    // edits one of the two files.
    files["lang/cht.json"] = texts;
    files["lang/en.json"] = texts;
    // The two items are chosen for the references between them. The berry costs one hat in the
    // mall (I:1002:1) and is sold there, which brings its name into a shop cell. The hat is in no
    // shop but is in the collection book, so the book's cell is the frame its name has to fit.
    files["misc/item.json"] = R"({
 "1001": {"name": "Berry", "type": "item", "picture": "berry.png", "origin_size": 1, "display_size": 1.5,
          "value": 10, "region": "tapir", "desc": "red", "material": "M:0:10", "material_mall": "I:1002:1",
          "sell_location": "mall", "is_drop_from_level": true, "collection_book": true},
 "1002": {"name": "Hat", "type": "clothes-hat", "picture": "hat.png", "origin_size": 1, "display_size": 1,
          "value": 50, "region": "tapir", "desc": "", "material": "", "material_mall": "", "sell_location": "",
          "is_drop_from_level": false, "collection_book": true})" +
                              screenItems + "}";
    // The key level0 has to match the map file level0.tmx, the counter quest-q1 needs the quest
    // q1, and the cat needs talks in the chapter. Position, type and the three rewards are each
    // broken by a case below.
    files["misc/level.json"] = R"({
 "level0": {"section": "tapir", "name": "Field", "positionX": 100, "positionY": 90, "condition": "S:quest-q1:0",
            "npcid": "cat", "fixed": true, "type": "normal", "npc1": "", "npc2": "", "npc3": "",
            "prob1": 0, "prob2": 0, "prob3": 0, "item1": "1001", "item2": "1001", "item3": "1002"}})";
    // The two kinds are those the map's tiles name. For kind 2 the prefix "walker-" and the
    // highest index 2 ask for walker-1.png and walker-2.png, which the first sheet holds; an index
    // of 3 would ask for a frame that is not there.
    files["misc/physical.json"] = R"({"info": [
 {"kbid": 1, "picture": "ground.png", "physical_name": "", "physics_category_bits": 1, "physics_mask_bits": 65535,
  "physics_customize": false, "animation_name": "", "animation_max_index": 0, "animation_interval": 0},
 {"kbid": 2, "picture": "walker.png", "physical_name": "", "physics_category_bits": 8, "physics_mask_bits": 65535,
  "physics_customize": false, "animation_name": "walker-", "animation_max_index": 2, "animation_interval": 0.1}]})";
    files["misc/visit.json"] = R"({"visit-cat": {"name": "Cat", "picture": "visit-cat.png", "desc": "",
 "visit_1": "I:1001:1", "visit_2": "", "visit_3": "", "collection_condition": "S:cat-1:1"}})";
    // The talks depend on one another and on other tables. In begin1-1, script 1 gives item 1001,
    // script 4 shows a photo and script 8 starts quest q1 after the comma. Script 10 in cat-1
    // needs both branches, cat-1-A and cat-1-B. The talks cat-r1 and catb-r1 exist because the
    // property table gives both dialogs a repeat_max of 1.
    files["story/chapter1.json"] =
        "{\"default-1\": [" + line("", 0, "...") + "],\n \"begin1-1\": [" + line("tachie-cat.png", 2, "") + ", " +
        line("", 1, "1001") + ", " + line("", 4, "images/picture/photo.png") + ", " + line("", 8, "marker,q1") +
        "],\n \"cat-1\": [" + line("tachie-cat.png", 10, "") + "],\n \"cat-1-A\": [" + line("", 0, "unhurt") +
        "],\n \"cat-1-B\": [" + line("", 0, "hurt") + "],\n \"cat-r1\": [" + line("tachie-cat.png", 0, "again") +
        "],\n \"catb-r1\": [" + line("", 0, "later") + "]" + screenTalks + "}";
    // One redirection, from cat to catb. The cycle tests append entries that lead back, by
    // replacing the closing braces at the end of this text.
    files["story/chapter1_meta.json"] =
        R"({"cat-later": {"check_npc_normal_dialog": "cat", "condition": "S:cat:1", "goto_dialog": "catb"}})";
    files["story/chapter1_property.json"] = R"({
 "cat": {"repeat_max": 1, "tmx_layer": "catlayer", "bubble_type": ""},
 "catb": {"repeat_max": 1, "tmx_layer": "", "bubble_type": ""}})";
    // The first quest offers the choices A and B, so it needs the talks q1-A and q1-B, and its
    // step 1 matches the length 1 of chain c. The board list starts with the collected ids, so
    // their leading comma and space are cut off; the check for an empty string is needed because
    // substr(2) on one would throw.
    files["story/quest.json"] = R"({
 "quest_info": {"q1": {"mission_id": "q1", "title": "Berries", "quest_chain_id": "c", "next_quest_text": "",
   "start_condition": "", "goal_condition": "I:1001:1", "npc_picture": "tachie-cat.png",
   "planet_quest_percentage": "tapir", "quest_chain_step": 1})" +
                                screenQuests + R"(},
 "npc_quest_list": {"cat": ["q1"], "bigmap-tapir": [)" +
                                screenQuestIds.substr(screenQuestIds.empty() ? 0 : 2) +
                                R"(]},
 "quest_dialog_info": {"q1": [)" +
                                line("", 9, "A:Give,B:Keep") + "], \"q1-A\": [" + line("", 0, "thanks") +
                                "], \"q1-B\": [" + line("", 0, "oh") + "]" + screenQuestTalks +
                                R"(},
 "quest_chain_list": {"c": 1)" + screenChains +
                                "}}";
    // The frames the tables and the screens name all go into the first shared sheet. The other
    // sheets get one filler frame each, with the sheet's number in its name so that no two are
    // alike. The frame count checked further down rests on this layout.
    const std::vector<std::string>& sheets = SpriteFrameIndex::SharedSheets();
    std::vector<std::string> firstSheet{"berry.png",    "hat.png",      "ground.png",    "walker.png",
                                        "walker-1.png", "walker-2.png", "visit-cat.png", "tachie-cat.png"};
    firstSheet.insert(firstSheet.end(), screenFrames.begin(), screenFrames.end());
    files[sheets[0] + ".plist"] = plist(firstSheet);
    for (size_t i = 1; i < sheets.size(); ++i) {
        files[sheets[i] + ".plist"] = plist({"frame-" + std::to_string(i) + ".png"});
    }
    // Each sheet needs a texture beside its plist, and here each one is an archive. Without a
    // usable key there are thus as many decode problems as there are sheets.
    for (const std::string& sheet : sheets) {
        files[sheet + ".pvr.ccz"] = archive();
    }
    files["images/picture/photo.png"] = png();
    files["images/picture/photo-frame.png"] = png();
    files["images/bg/near.png"] = png();
    files["level/mirrowen/level0.tmx"] = kMap;
    // The smallest skeleton that can wear item 1002: a slot other-hat whose default skin has the
    // attachment "hat", for the picture hat.png. When a case gives the hat the berry's picture,
    // the skeleton has nothing to show for it.
    files["images/main/main2.json"] = R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}],
 "slots": [{"name": "other-hat", "bone": "root", "attachment": "hat"}],
 "skins": [{"name": "default", "attachments": {"other-hat": {"hat": {"width": 20, "height": 10}}}}]})";
    // The atlas names its page main2.png, so that picture must be in the pack as well and must
    // decode. The region "hat" has the same 20 by 10 size as the attachment.
    files["images/main/main2.atlas"] = "\nmain2.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\n"
                                       "repeat: none\nhat\n  rotate: false\n  xy: 2, 2\n  size: 20, 10\n"
                                       "  orig: 20, 10\n  offset: 0, 0\n  index: -1\n";
    files["images/main/main2.png"] = png();
    // A second pass over the names adds the files that must really decode. It comes last and does
    // not touch the tables.
    for (const auto& name : required.names()) {
        if (name.kind == RequiredContent::Kind::Sound) {
            // The length is tested first because size() - 4 would wrap around for a shorter name
            // and substr would throw. A name that does not end in .mp3 gets a WAV file.
            files[name.name] = name.name.size() > 4 && name.name.substr(name.name.size() - 4) == ".mp3" ? mp3() : wav();
        } else if (name.kind == RequiredContent::Kind::Program) {
            files[name.name] = "void main() { gl_FragColor = vec4(1.0); }\n";
        } else if (name.kind == RequiredContent::Kind::Font) {
            files[name.name] = kBuiltFont;
        }
    }
    return files;
}

// One change to the clean pack: text replaced in a file (`from` must occur), a file written whole, or removed.
struct Edit {
    // Replace changes the first place where the text occurs; Write also creates files the clean
    // pack does not have.
    enum class Op { Replace, Write, Remove };
    Op op;
    std::string file;
    std::string from;
    std::string to;
};
// Builds a Replace edit. The strings are taken by value and moved, so literals and temporaries can
// be passed freely.
Edit replace(std::string file, std::string from, std::string to) {
    return {Edit::Op::Replace, std::move(file), std::move(from), std::move(to)};
}
Edit write(std::string file, std::string text) {
    return {Edit::Op::Write, std::move(file), {}, std::move(text)};
}
Edit remove(std::string file) {
    return {Edit::Op::Remove, std::move(file), {}, {}};
}

// Gives each test a pack of its own: lint writes one, runs the linter on it and returns the
// report, while tests that need the linter itself call writePack and construct it themselves.
// Edits apply in the order given.
class ContentLinterTest : public data_test::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        // Set again before each test, so a test may clear or change the key without harm to the
        // next test of this fixture.
        engine::TextureArchive::setArchiveKey(kArchiveKey[0], kArchiveKey[1], kArchiveKey[2], kArchiveKey[3]);
    }
    void TearDown() override {
        // The quest singleton goes before the base class tears down, so the next test does not
        // meet quests from this pack.
        QuestManager::destroyInstance();
        RecordTest::TearDown();
    }

    // Writes the clean pack with the edits applied to a fresh folder and lints it.
    LintReport lint(const std::vector<Edit>& edits) {
        // The report is returned by value because the linter is gone once this function ends.
        ContentLinter linter(writePack(edits));
        return linter.Run();
    }

    // The folder of a fresh copy of the clean pack with the edits applied.
    std::string writePack(const std::vector<Edit>& edits) {
        // Each call builds the pack anew, so edits never pile up between cases. Within one call a
        // later edit sees the result of the earlier ones: one case inserts a kind with a first
        // replacement and fills in its members with a second that searches for the inserted text.
        std::map<std::string, std::string> files = cleanPack();
        for (const Edit& e : edits) {
            if (e.op == Edit::Op::Write) {
                files[e.file] = e.to;
            } else if (e.op == Edit::Op::Remove) {
                // erase returns how many entries went. A 0 means the case names a file the clean
                // pack does not have, and would then test nothing.
                EXPECT_EQ(files.erase(e.file), 1u) << e.file;
            } else {
                // Only the first occurrence changes, so `from` has to be long enough to hit the
                // right place. When it is missing, the expectation fails with file and text, and
                // the pack is written without this edit. A wrong file name ends up here too: the
                // lookup creates an empty text in which nothing is found.
                std::string& text = files[e.file];
                const size_t at = text.find(e.from);
                EXPECT_NE(at, std::string::npos) << e.file << " has no \"" << e.from << "\"";
                if (at != std::string::npos) {
                    text.replace(at, e.from.size(), e.to);
                }
            }
        }
        const std::string root = engine::testing::makeTempDirectory("lint");
        for (const auto& [name, text] : files) {
            const std::filesystem::path path = std::filesystem::path(root) / name;
            std::filesystem::create_directories(path.parent_path());
            // The whole text must equal the marker. A case that writes something else under the
            // font's name therefore gets an ordinary file, and the built font is left alone.
            if (text == kBuiltFont) {
                // The font lies under the same relative name in the built assets, so these have to
                // be built before the tests run.
                std::filesystem::create_symlink(std::string(KOBORU_BUILT_ASSETS_DIR) + "/" + name, path);
            } else {
                // Binary mode stops the stream from changing line ends, which would damage the
                // pictures, sounds and archives held as strings.
                std::ofstream(path, std::ios::binary) << text;
            }
        }
        return root;
    }

    // Each case's edits, linted alone, report its rule in its file and no rules but those it may bring along.
    template <typename Cases> void expectEachReported(const Cases& cases) {
        // A template, so that it can be written ahead of the case type; a case needs the members
        // name, edits, rule, file and also. Each case lints a pack of its own, and a failure does
        // not stop the ones after it.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const LintReport report = lint(c.edits);
            bool found = false;
            std::set<std::string> rules;
            for (const LintProblem& p : report.problems()) {
                rules.insert(p.rule);
                // Rule and file must match in the same problem. The right rule in one file and the
                // right file under another rule do not count.
                found = found || (p.rule == c.rule && p.file == c.file);
            }
            EXPECT_TRUE(found) << "expected [" << c.rule << "] in " << c.file << ", got:\n" << describe(report);
            // Rules in `also` may appear but need not, while the case's own rule has to.
            std::set<std::string> allowed = c.also;
            allowed.insert(c.rule);
            // std::includes needs both ranges sorted, which sets are, and takes the larger one
            // first: it holds when each reported rule is among the allowed ones.
            EXPECT_TRUE(std::includes(allowed.begin(), allowed.end(), rules.begin(), rules.end()))
                << "other rules reported too:\n"
                << describe(report);
        }
    }

    // Lists the problems one per line for failure messages, with a line of its own for an empty
    // report so that the message does not just break off.
    static std::string describe(const LintReport& report) {
        std::string text;
        for (const LintProblem& p : report.problems()) {
            text += "  " + p.toString() + "\n";
        }
        return text.empty() ? "  (no problems)\n" : text;
    }
};

// The ground for the other tests: only when the unedited pack yields nothing can a reported
// problem be put down to an edit. If this fails, look here first.
TEST_F(ContentLinterTest, CleanPackPasses) {
    const LintReport report = lint({});
    EXPECT_TRUE(report.empty()) << describe(report);
}

TEST_F(ContentLinterTest, CleanPackPassesWhenNamedByARelativePath) {
    // Sheets are read through the engine's plist reader, which needs the pack's search path to be absolute.
    const std::filesystem::path pack = std::filesystem::path(writePack({})).parent_path();
    const std::filesystem::path previous = std::filesystem::current_path();
    // The linter gets just the folder's name, which resolves only from the folder above it. The
    // working directory belongs to the whole process, so it is put back right after the run.
    std::filesystem::current_path(pack.parent_path());
    ContentLinter linter(pack.filename().string());
    const LintReport& report = linter.Run();
    std::filesystem::current_path(previous);
    EXPECT_TRUE(report.empty()) << describe(report);
    // Two screens may name the same frame ("bag.png"); the sheet holds it once.
    std::set<std::string> screenFrames;
    const RequiredContent required = RequiredContent::Builtin();
    for (const auto& name : required.names()) {
        if (name.kind == RequiredContent::Kind::Frame) {
            screenFrames.insert(name.name);
        }
    }
    // The first sheet holds 8 frames of the pack's own and those of the screens, each counted once
    // through the set. Each further sheet adds one filler frame, hence the number of sheets less
    // the first. Adding a frame to the first sheet in cleanPack means changing the 8.
    EXPECT_EQ(linter.summary().frames, 8u + screenFrames.size() + SpriteFrameIndex::SharedSheets().size() - 1);
}

TEST_F(ContentLinterTest, TableNestedTooDeepIsReportedInsteadOfCrashing) {
    // 200,000 nested arrays in the catalogue overflowed the stack of both the game's loader and the lint.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // The brackets balance, so depth is the one thing wrong with the syntax. The arrays stand
    // where the description was.
    const LintReport report = lint({replace("misc/item.json", "\"desc\": \"red\"", "\"desc\": " + deep)});
    // Looks for one problem with the right file, rule and wording and lets others pass, since the
    // test is about reporting the depth instead of running out of stack.
    bool reported = false;
    for (const LintProblem& p : report.problems()) {
        reported = reported || (p.file == "misc/item.json" && p.rule == rule::kParse &&
                                p.detail.find("nested deeper than") != std::string::npos);
    }
    EXPECT_TRUE(reported) << describe(report);
}

// One faulty pack and the problem it must cause. The members are plain pointers, so strings whose
// c_str() is stored here must outlive the list of cases. `also` has a default and can be left out.
struct BrokenCase {
    const char* name;
    std::vector<Edit> edits;
    const char* rule;
    // The file the problem is reported in.
    const char* file;
    // Rules that follow from the broken one (a member of the wrong type reads as 0, which breaks another rule).
    std::set<std::string> also = {};
};

// Each case breaks one rule and keeps the rest of the pack sound, which is why some need several
// edits. Giving the hat the id 01002 would also leave references to 1002 pointing nowhere, so the
// same case takes those out. The tutorial wall case adds the kind 605 and a talk for the same
// reason.
TEST_F(ContentLinterTest, EachBrokenRuleIsReportedWithItsRule) {
    // The paths are named once for the edits. Those of type std::string whose c_str() goes into a
    // case have to stay alive until the cases have run, so they are locals of the test and not
    // temporaries.
    const std::string item = "misc/item.json";
    const std::string level = "misc/level.json";
    const std::string story = "story/chapter1.json";
    const std::string meta = "story/chapter1_meta.json";
    const std::string props = "story/chapter1_property.json";
    const std::string quest = "story/quest.json";
    const std::string map = "level/mirrowen/level0.tmx";
    // The walker's own behaviour number, with its value, because the click_event object also has a
    // property called BID.
    const std::string walkerBid = R"(<property name="BID" type="int" value="5"/>)";
    // Some values need a word. 1073741825 is 0x40000001: tile 1 with bit 30 set, which the map
    // format uses for a vertical flip. Putting 3 into the "object" layer places the tile without a
    // KBID where one is needed. Moving the walker to x 0 takes it off its tile at x 64. The case
    // with the shape "boulder" writes the four shape files without it, so that the shape is
    // missing and not the files.
    const std::vector<BrokenCase> cases = {
        // Tables and member types.
        {"table does not parse", {replace(item, "\"1001\":", "\"1001\"")}, rule::kParse, "misc/item.json"},
        {"table that is not an object", {write("misc/visit.json", "[]")}, rule::kParse, "misc/visit.json"},
        {"table missing", {remove("misc/visit.json")}, rule::kMissingFile, "misc/visit.json"},
        {"integer member as text",
         {replace(item, "\"value\": 10", "\"value\": \"10\"")},
         rule::kMemberType,
         "misc/item.json"},
        {"count as text, which reads as 0",
         {replace(props, "\"repeat_max\": 1, \"tmx_layer\": \"catlayer\"",
                  "\"repeat_max\": \"1\", \"tmx_layer\": \"catlayer\"")},
         rule::kMemberType,
         "story/chapter1_property.json",
         {rule::kRepeatMax}},
        {"text member missing", {replace(item, "\"desc\": \"red\", ", "")}, rule::kMemberMissing, "misc/item.json"},
        {"kind without kbid",
         {replace("misc/physical.json", "{\"kbid\": 2,",
                  "{\"picture\": \"\", \"physical_name\": \"\", \"animation_name\": \"\"},\n {\"kbid\": 2,")},
         rule::kMemberMissing,
         "misc/physical.json"},
        {"talk given twice",
         {replace(story, "\"catb-r1\"", "\"cat-r1\": [], \"catb-r1\"")},
         rule::kDuplicate,
         "story/chapter1.json",
         {rule::kTalkLine}},
        {"item id with a leading zero",
         {replace(item, "\"1002\":", "\"01002\":"), replace(item, "I:1002:1", ""),
          replace(level, "\"item3\": \"1002\"", "\"item3\": \"1001\"")},
         rule::kItemId,
         "misc/item.json"},
        {"unknown type word",
         {replace(item, "\"type\": \"item\"", "\"type\": \"Item\"")},
         rule::kItemType,
         "misc/item.json"},
        {"level point of no kind",
         {replace(level, "\"type\": \"normal\"", "\"type\": \"boss\"")},
         rule::kLevelPoint,
         "misc/level.json"},
        {"level point off the map",
         {replace(level, "\"positionX\": 100", "\"positionX\": 700")},
         rule::kLevelPoint,
         "misc/level.json"},
        {"level without map", {remove(map)}, rule::kLevelMap, "misc/level.json"},
        {"animation without frames",
         {replace("misc/physical.json", "\"animation_max_index\": 2", "\"animation_max_index\": 0")},
         rule::kAnimation,
         "misc/physical.json"},
        {"custom body shape in no shape file",
         {replace("misc/physical.json", "\"physics_customize\": false, \"animation_name\": \"walker-\"",
                  "\"physics_customize\": true, \"animation_name\": \"walker-\""),
          replace("misc/physical.json", "\"walker.png\", \"physical_name\": \"\"",
                  "\"walker.png\", \"physical_name\": \"boulder\""),
          write("images/mirrowen/kingdom-of-tapir/object-phy.plist", bodyShapes("rock")),
          write("images/mirrowen/astronomer/astronomer-phy.plist", bodyShapes("dome")),
          write("images/mirrowen/japandesu/object-phy.plist", bodyShapes("bridge")),
          write("images/mirrowen/prairie/object-phy.plist", bodyShapes("hill"))},
         rule::kBodyShape,
         "misc/physical.json"},
        {"custom body shape without shape files",
         {replace("misc/physical.json", "\"physics_customize\": false, \"animation_name\": \"walker-\"",
                  "\"physics_customize\": true, \"animation_name\": \"walker-\"")},
         rule::kMissingFile,
         "images/mirrowen/prairie/object-phy.plist"},
        {"text key missing in one language",
         {replace("lang/en.json", "\"yes\": \"yes\", ", "")},
         rule::kText,
         "lang/en.json"},
        {"home region of a book entry without a text",
         {replace(item, "\"region\": \"tapir\", \"desc\": \"red\"", "\"region\": \"mars\", \"desc\": \"red\"")},
         rule::kText,
         "lang/cht.json"},
        {"money_plus with a text placeholder",
         {replace("lang/cht.json", "+%d coins", "+%s coins")},
         rule::kText,
         "lang/cht.json"},
        // Conditions and references.
        {"cost of an unknown item", {replace(item, "I:1002:1", "I:1003:1")}, rule::kUnknownItem, "misc/item.json"},
        {"reward of the daily quests screen missing",
         {replace(item, "\"22001\": {", "\"22009\": {")},
         rule::kUnknownItem,
         "misc/item.json"},
        {"cost term with two fields", {replace(item, "I:1002:1", "I:1002")}, rule::kCondition, "misc/item.json"},
        {"condition of an unknown kind",
         {replace(level, "S:quest-q1:0", "Q:quest-q1:0")},
         rule::kCondition,
         "misc/level.json"},
        {"empty middle term",
         {replace("misc/visit.json", "I:1001:1", "I:1001:1,,S:a:1")},
         rule::kCondition,
         "misc/visit.json"},
        {"counter of an unknown quest",
         {replace(level, "S:quest-q1:0", "S:quest-q2:0")},
         rule::kUnknownCounter,
         "misc/level.json"},
        {"reward of an unknown item",
         {replace(level, "\"item3\": \"1002\"", "\"item3\": \"1009\"")},
         rule::kUnknownItem,
         "misc/level.json"},
        {"redirection to a dialog without talks",
         {replace(meta, "\"goto_dialog\": \"catb\"",
                  "\"goto_dialog\": "
                  "\"catc\"")},
         rule::kUnknownDialog,
         "story/chapter1_meta.json",
         {rule::kRepeatMax}},
        {"redirection cycle",
         {replace(meta, "}}",
                  R"(}, "back": {"check_npc_normal_dialog": "catb", "condition": "", "goto_dialog": "cat"}})")},
         rule::kRedirectionCycle,
         "story/chapter1_meta.json"},
        {"redirection of an NPC nobody meets",
         {replace(meta, "\"check_npc_normal_dialog\": \"cat\"", "\"check_npc_normal_dialog\": \"dog\"")},
         rule::kUnknownNpc,
         "story/chapter1_meta.json"},
        {"NPC dialog without repeatable talks",
         {replace(props, "\"repeat_max\": 1, \"tmx_layer\": \"catlayer\"",
                  "\"repeat_max\": 0, \"tmx_layer\": "
                  "\"catlayer\"")},
         rule::kRepeatMax,
         "misc/level.json"},
        {"redirected dialog without property",
         {replace(props, "\"catb\": {\"repeat_max\": 1", "\"catb\": {\"repeat_max\": 0")},
         rule::kRepeatMax,
         "misc/level.json"},
        {"repeatable talk missing",
         {replace(story, "\"cat-r1\"", "\"cat-r2\"")},
         rule::kUnknownTalk,
         "story/chapter1_property.json"},
        {"fallback talk missing",
         {replace(story, "\"default-1\"", "\"default-2\"")},
         rule::kUnknownTalk,
         "story/chapter1.json"},
        {"script gives an unknown item",
         {replace(story, "\"text\": \"1001\"", "\"text\": \"1009\"")},
         rule::kUnknownItem,
         "story/chapter1.json"},
        {"script starts an unknown quest",
         {replace(story, "marker,q1", "marker,q9")},
         rule::kUnknownQuest,
         "story/chapter1.json"},
        {"script 8 without a comma", {replace(story, "marker,q1", "marker")}, rule::kTalkScript, "story/chapter1.json"},
        {"level branch missing",
         {replace(story, "\"cat-1-B\"", "\"cat-1-C\"")},
         rule::kUnknownTalk,
         "story/chapter1.json"},
        {"choice's quest talk missing",
         {replace(quest, "\"q1-B\"", "\"q1-C\"")},
         rule::kUnknownTalk,
         "story/quest.json"},
        {"shop with too few items",
         {replace(story, "\"text\": \"1001\"}", "\"text\": \"1001\"}, " + line("", 5, "tapir-mall"))},
         rule::kShopList,
         "story/chapter1.json"},
        {"script number beyond 12",
         {replace(story, "\"script\": 0, \"font_size\": 20, \"text\": \"...\"",
                  "\"script\": 13, \"font_size\": 20, \"text\": \"...\"")},
         rule::kTalkScript,
         "story/chapter1.json"},
        {"portrait place beyond 3",
         {replace(story, "\"location1\": 1", "\"location1\": 4")},
         rule::kTalkLine,
         "story/chapter1.json"},
        {"photo missing", {remove("images/picture/photo.png")}, rule::kMissingPicture, "story/chapter1.json"},
        // What the planet map plays, opens and names.
        {"planet map sound missing", {remove("sounds/rocket-fire.wav")}, rule::kMissingSound, "sounds/rocket-fire.wav"},
        {"planet map surface missing", {remove("images/map/map02.png")}, rule::kMissingPicture, "images/map/map02.png"},
        {"planet map talk missing",
         {replace(story, "\"begin5-4\":", "\"begin5-5\":")},
         rule::kUnknownTalk,
         "story/chapter1.json"},
        {"planet map board quest missing",
         {replace(quest, "\"mission-begin2-1\": {\"mission_id\": \"mission-begin2-1\"",
                  "\"mission-begin2-9\": {\"mission_id\": \"mission-begin2-9\"")},
         rule::kUnknownQuest,
         "story/quest.json",
         {rule::kUnknownTalk}},
        {"NPC list names an unknown quest",
         {replace(quest, "\"cat\": [\"q1\"]", "\"cat\": [\"q1\", \"q2\"]")},
         rule::kUnknownQuest,
         "story/quest.json"},
        {"quest without its talk", {replace(quest, "\"q1\": [", "\"q0\": [")}, rule::kUnknownTalk, "story/quest.json"},
        {"chain not listed", {replace(quest, "\"c\": 1", "\"d\": 1")}, rule::kQuestChain, "story/quest.json"},
        {"chain hint quest missing", {replace(quest, "\"c\": 1", "\"c\": 2")}, rule::kQuestChain, "story/quest.json"},
        {"quest counts towards no planet",
         {replace(quest, "\"planet_quest_percentage\": \"tapir\"", "\"planet_quest_percentage\": \"mars\"")},
         rule::kQuest,
         "story/quest.json"},
        // Pictures.
        {"item picture missing",
         {replace(item, "\"picture\": \"berry.png\"", "\"picture\": \"cherry.png\"")},
         rule::kMissingFrame,
         "misc/item.json"},
        {"portrait missing",
         {replace(quest, "\"npc_picture\": \"tachie-cat.png\"", "\"npc_picture\": \"dog.png\"")},
         rule::kMissingFrame,
         "story/quest.json"},
        {"animation frame missing",
         {replace("misc/physical.json", "\"animation_max_index\": 2", "\"animation_max_index\": 3")},
         rule::kMissingFrame,
         "misc/physical.json"},
        {"clothes the skeleton cannot wear",
         {replace(item, "\"picture\": \"hat.png\"", "\"picture\": \"berry.png\"")},
         rule::kSkeleton,
         "misc/item.json"},
        {"sheet without texture", {remove("images/map/map.pvr.ccz")}, rule::kSheet, "images/map/map.plist"},
        {"shared sheet missing",
         {remove("images/map/map.plist"), remove("images/map/map.pvr.ccz")},
         rule::kMissingFile,
         "images/map/map.plist"},
        // Level maps.
        {"map does not parse", {replace(map, "</map>", "")}, rule::kParse, map.c_str()},
        {"recognised layer of another size",
         {replace(map, "name=\"default\" width=\"4\"", "name=\"default\" width=\"5\"")},
         rule::kLayerSize,
         map.c_str()},
        {"cell of a tile without KBID", {replace(map, "0,0,2,0,", "3,0,2,0,")}, rule::kTileKbid, map.c_str()},
        {"cell flipped vertically", {replace(map, "1,1,1,1", "1,1,1,1073741825")}, rule::kTileFlip, map.c_str()},
        {"tile of an unknown kind",
         {replace(map, "name=\"KBID\" type=\"int\" value=\"1\"", "name=\"KBID\" type=\"int\" value=\"7\"")},
         rule::kUnknownKind,
         map.c_str()},
        {"patrol with Period 0", {replace(map, "value=\"120\"", "value=\"0\"")}, rule::kPeriod, map.c_str()},
        {"patrol without Period",
         {replace(map, "<property name=\"Period\" type=\"int\" value=\"120\"/>", "")},
         rule::kPeriod,
         map.c_str()},
        {"behaviour of no BID",
         {replace(map, walkerBid, R"(<property name="BID" type="int" value="9"/>)")},
         rule::kBehaviour,
         map.c_str()},
        {"behaviour over no tile of its kind",
         {replace(map, "name=\"walker\" x=\"64\"",
                  "name=\"walker\" "
                  "x=\"0\"")},
         rule::kBehaviour,
         map.c_str()},
        {"flag property that is not a flag",
         {replace(map, R"(type="bool" value="false")", R"(value="no")")},
         rule::kPropertyType,
         map.c_str()},
        {"speed 0",
         {replace(map, R"(name="speed" type="float" value="1")", R"(name="speed" type="float" value="0")")},
         rule::kMapProperty,
         map.c_str()},
        {"background picture missing", {remove("images/bg/near.png")}, rule::kMissingPicture, map.c_str()},
        {"no start point",
         {replace(map, R"(<object id="1" name="start_point" x="0" y="32" width="32" height="32"/>)", "")},
         rule::kMapEvents,
         map.c_str()},
        {"no finish",
         {replace(map, R"(name="finish_point" x="96" y="32" width="32" height="32")",
                  R"(name="check_point" x="96" y="32" width="32" height="32")")},
         rule::kMapEvents,
         map.c_str()},
        {"event area without size",
         {replace(map, R"(name="finish_point" x="96" y="32" width="32")",
                  R"(name="finish_point" x="96" y="32" width="0")")},
         rule::kEventArea,
         map.c_str()},
        {"dialog of no type",
         {replace(map, "value=\"Dynamic\"", "value=\"Static\"")},
         rule::kDialogObject,
         map.c_str()},
        {"Normal dialog with a missing talk",
         {replace(
             map, R"(<property name="TYPE" value="Dynamic"/>
    <property name="NPCID" value=""/>)",
             R"(<property name="TYPE" value="Normal"/><property name="NPCID" value="cat"/><property name="KEY" value="7"/>)")},
         rule::kUnknownTalk,
         map.c_str()},
        {"Quest dialog of an NPC without quests",
         {replace(map, R"(<property name="TYPE" value="Dynamic"/>
    <property name="NPCID" value=""/>)",
                  R"(<property name="TYPE" value="Quest"/><property name="NPCID" value="dog"/>)")},
         rule::kUnknownNpc,
         map.c_str()},
        {"slide switch without Trigger",
         {replace(
              map, "</objectgroup>",
              R"(<object id="9" name="custom_event" x="0" y="64" width="32" height="32"><properties><property name="CBID" type="int" value="1"/></properties></object></objectgroup>)"),
          replace("misc/physical.json", "\"kbid\": 2,", "\"kbid\": 166, \"x\": 0},\n {\"kbid\": 2,"),
          replace("misc/physical.json", "{\"kbid\": 166, \"x\": 0}",
                  "{\"kbid\": 166, \"picture\": \"\", "
                  "\"physical_name\": \"\", \"animation_name\": "
                  "\"\"}")},
         rule::kSetPiece,
         map.c_str()},
        {"tutorial wall without its wall",
         {replace(
              map, "</objectgroup>",
              R"(<object id="9" name="custom_event" x="0" y="64" width="32" height="32"><properties><property name="CBID" type="int" value="4"/></properties></object></objectgroup>)"),
          replace("misc/physical.json", "{\"kbid\": 2,",
                  "{\"kbid\": 605, \"picture\": \"\", \"physical_name\": "
                  "\"\", \"animation_name\": \"\"},\n {\"kbid\": 2,"),
          replace(story, "\"cat-r1\"", "\"begin3-9\": [" + line("", 0, "wall") + "], \"cat-r1\"")},
         rule::kSetPiece,
         map.c_str()},
    };
    expectEachReported(cases);
}

TEST_F(ContentLinterTest, EachFileTheGameLoadsMustDecode) {
    // The second sheet has just its filler frame, which no table names, so damage to its texture
    // cannot set off rules about missing frames.
    const std::string sheet = SpriteFrameIndex::SharedSheets()[1];
    const std::string texture = sheet + ".pvr.ccz";
    const std::string plainTexture = sheet + ".png";
    std::string wrongKey = archive();
    // An exclusive or with a value other than 0 is certain to change the byte, whatever it held,
    // while the length stays the same. So the archive is damaged and not merely short.
    wrongKey[20] = static_cast<char>(wrongKey[20] ^ 0x5A);
    const std::string picture = "images/picture/photo.png";
    const std::string font = "fonts/default.ttf";
    const std::string wave = "sounds/jump.wav";
    const std::string mpeg = "sounds/coin5.mp3";
    // The cuts fall at chosen places. The first 30 bytes of a PNG end inside its header chunk,
    // which runs from byte 8 to 33. 12 bytes of the WAV leave "RIFF", a size and "WAVE" with no
    // chunk after them. 202 bytes of the MP3 are the tag and one whole frame, so the garbage
    // stands where the second frame should begin. An archive that does not decode is reported even
    // when a good PNG of the same sheet lies beside it.
    const std::vector<BrokenCase> cases = {
        {"garbage archive", {write(texture, "KBTA garbage")}, rule::kDecode, texture.c_str()},
        {"archive with damaged payload", {write(texture, wrongKey)}, rule::kDecode, texture.c_str()},
        {"truncated archive", {write(texture, archive().substr(0, 40))}, rule::kDecode, texture.c_str()},
        {"sheet texture that is no picture", {write(texture, "texture")}, rule::kDecode, texture.c_str()},
        {"truncated PNG sheet texture",
         {remove(texture), write(plainTexture, png().substr(0, 60))},
         rule::kDecode,
         plainTexture.c_str()},
        {"damaged archive beside a good PNG",
         {write(texture, "KBTA"), write(plainTexture, png())},
         rule::kDecode,
         texture.c_str()},
        {"truncated picture", {write(picture, png().substr(0, 30))}, rule::kDecode, picture.c_str()},
        {"skeleton atlas page that is no picture",
         {write("images/main/main2.png", "png")},
         rule::kDecode,
         "images/main/main2.png"},
        {"missing font", {remove(font)}, rule::kMissingFile, font.c_str()},
        {"font that is no font", {write(font, "not a font at all")}, rule::kDecode, font.c_str()},
        {"missing sound", {remove(wave)}, rule::kMissingSound, wave.c_str()},
        {"sound that is no sound", {write(wave, "just some text")}, rule::kDecode, wave.c_str()},
        {"truncated WAV", {write(wave, wav().substr(0, wav().size() - 2))}, rule::kDecode, wave.c_str()},
        {"WAV header alone", {write(wave, wav().substr(0, 12))}, rule::kDecode, wave.c_str()},
        {"truncated MP3", {write(mpeg, mp3().substr(0, mp3().size() - 10))}, rule::kDecode, mpeg.c_str()},
        {"MP3 with garbage after its first frame",
         {write(mpeg, mp3().substr(0, 202) + "garbage")},
         rule::kDecode,
         mpeg.c_str()},
        {"missing fragment program", {remove("shader/GrayShader.fsh")}, rule::kMissingFile, "shader/GrayShader.fsh"},
        {"empty fragment program", {write("shader/OutlineShader.fsh", "")}, rule::kDecode, "shader/OutlineShader.fsh"},
    };
    expectEachReported(cases);
}

TEST_F(ContentLinterTest, ArchivesNeedTheBuildsKey) {
    // SetUp has set the right key, so it has to be cleared here before linting.
    engine::TextureArchive::clearArchiveKey();
    const LintReport report = lint({});
    EXPECT_EQ(report.count(rule::kDecode), SpriteFrameIndex::SharedSheets().size()) << describe(report);
    // Both counts are equal only if nothing but decode problems is reported: textures that cannot
    // be opened must not bring missing frames with them.
    EXPECT_EQ(report.size(), report.count(rule::kDecode)) << describe(report);
    engine::TextureArchive::setArchiveKey(1, 2, 3, 4);
    // A wrong key has to give the same result as none, one problem for each sheet.
    EXPECT_EQ(lint({}).count(rule::kDecode), SpriteFrameIndex::SharedSheets().size());
}

TEST_F(ContentLinterTest, RedirectionCycleIsReportedOnceWhereverItIsEntered) {
    // The redirections now run from cat to catb, from catb to catc and back to catb. The loop can
    // be entered from cat outside it or from either of its two dialogs, yet it must be reported
    // once. catc also gets a repeatable talk and a property, or it would be reported for lacking
    // them.
    const LintReport report =
        lint({replace("story/chapter1_meta.json", "}}",
                      R"(}, "b": {"check_npc_normal_dialog": "catb", "condition": "", "goto_dialog": "catc"},
           "c": {"check_npc_normal_dialog": "catc", "condition": "", "goto_dialog": "catb"}})"),
              replace("story/chapter1.json", "\"catb-r1\"", "\"catc-r1\": [" + line("", 0, "c") + "], \"catb-r1\""),
              replace("story/chapter1_property.json", "\"catb\":",
                      "\"catc\": {\"repeat_max\": 1, \"tmx_layer\": \"\", \"bubble_type\": "
                      "\"\"}, \"catb\":")});
    ASSERT_EQ(report.count(lint_rule::kRedirectionCycle), 1u) << describe(report);
    EXPECT_EQ(report.size(), 1u) << describe(report);
    const LintProblem& p = report.problems().front();
    // The place is where the loop begins, catb, and not cat, which only leads into it.
    EXPECT_EQ(p.place, "catb");
    EXPECT_EQ(p.detail, "catb -> catc -> catb");
}

TEST_F(ContentLinterTest, RepeatedTileProblemIsReportedOnceWithItsFirstCell) {
    const LintReport report =
        lint({replace("level/mirrowen/level0.tmx", "0,0,0,0,\n0,0,0,0,\n1,1,1,1", "3,3,0,0,\n0,0,0,0,\n1,1,1,1")});
    ASSERT_EQ(report.count(lint_rule::kTileKbid), 1u) << describe(report);
    EXPECT_EQ(report.problems().front().place, "layer \"default\" column 0 row 0");
}

TEST_F(ContentLinterTest, CustomBodyShapesAreFoundInAnyOfTheFourShapeFiles) {
    // Rock is in the first shape file written below, hill in the last, and boulder in none. The
    // first two show that the search does not stop at one file, the third that a name found
    // nowhere is still reported.
    for (const char* shape : {"rock", "hill", "boulder"}) {
        SCOPED_TRACE(shape);
        const LintReport report =
            lint({replace("misc/physical.json", "\"physics_customize\": false, \"animation_name\": \"walker-\"",
                          "\"physics_customize\": true, \"animation_name\": \"walker-\""),
                  replace("misc/physical.json", "\"walker.png\", \"physical_name\": \"\"",
                          std::string("\"walker.png\", \"physical_name\": \"") + shape + "\""),
                  write("images/mirrowen/kingdom-of-tapir/object-phy.plist", bodyShapes("rock")),
                  write("images/mirrowen/astronomer/astronomer-phy.plist", bodyShapes("dome")),
                  write("images/mirrowen/japandesu/object-phy.plist", bodyShapes("bridge")),
                  write("images/mirrowen/prairie/object-phy.plist", bodyShapes("hill"))});
        EXPECT_EQ(report.size(), std::string(shape) == "boulder" ? 1u : 0u) << describe(report);
        // With the sizes equal, a report that is not empty can hold nothing but body shape
        // problems.
        EXPECT_EQ(report.count(lint_rule::kBodyShape), report.size()) << describe(report);
    }
}

TEST_F(ContentLinterTest, MissingPackFolderIsOneProblem) {
    // The name is joined straight onto the path of an existing temporary folder and is never
    // created. The linter must report the folder once and not go on to report each table as
    // missing.
    ContentLinter linter(engine::testing::makeTempDirectory("lint") + "no-such-pack");
    const LintReport& report = linter.Run();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report.problems().front().rule, lint_rule::kMissingFile);
}

TEST_F(ContentLinterTest, ScreenNamesRegisteredWithTheLinterAreChecked) {
    // The two names are added to this copy alone. cleanPack asks for the builtin list itself, so
    // the pack lacks exactly these two, one frame and one picture file, and each must be reported
    // under its own rule.
    RequiredContent required = RequiredContent::Builtin();
    required.add(RequiredContent::Kind::Frame, "album-page.png", "photo book");
    required.add(RequiredContent::Kind::Picture, "images/photo/album-cover.png", "photo book");
    ContentLinter linter(writePack({}), required);
    const LintReport& report = linter.Run();
    EXPECT_EQ(report.count(lint_rule::kMissingFrame), 1u) << describe(report);
    EXPECT_EQ(report.count(lint_rule::kMissingPicture), 1u) << describe(report);
    EXPECT_EQ(report.size(), 2u) << describe(report);
}

} // namespace

// Each text is measured in the built pack's font at its frame's size; the report names its key, its language and
// the frame it overflows. A catalogue name is reported once, at the narrowest frame the screens show it in.
TEST_F(ContentLinterTest, TextWiderThanItsFrameIsReportedWithItsPlace) {
    // Each case makes a single edit and expects a single problem. `place` names the key or line
    // with its language, and `frame` is how the detail text must begin.
    struct Case {
        const char* name;
        Edit edit;
        const char* file;
        const char* place;
        const char* frame;
    };
    // Only option A is too long. B keeps its label and both letters stay, so the talks q1-A and
    // q1-B are still found.
    const std::string longLabel = "A:Give the whole basket of berries away,B:Keep";
    // Puts a changed copy of a table into the en/ folder. The clean pack has no such folder, so a
    // Replace edit would find nothing there, and the whole table has to be written. The main table
    // stays as it was, which ties the problem to the English one. If `from` is not in the table,
    // replace throws.
    const auto english = [](const char* file, const std::string& from, const std::string& to) {
        std::string text = cleanPack()[file];
        text.replace(text.find(from), from.size(), to);
        return write(std::string("en/") + file, text);
    };
    // The edits are long enough to overflow the frame named in the case and change nothing that
    // other rules look at. "(cht)" marks names from the main tables and "(en)" those from the en/
    // folder or from en.json. The search for "daily_" relies on the short texts cleanPack makes
    // from its keys.
    const std::vector<Case> cases = {
        {"talk option label", replace("story/quest.json", "A:Give,B:Keep", longLabel), "story/quest.json",
         "q1 line 0 option A", "talk option"},
        {"offered quest title", replace("story/quest.json", "\"Berries\"", "\"Berries for the whole kingdom\""),
         "story/quest.json", "q1 title", "talk option"},
        {"dialog button in one language",
         replace("lang/en.json", "\"cancel\": \"cancel\"", "\"cancel\": \"Not now thanks\""), "lang/en.json",
         "cancel (en)", "dialog button"},
        {"collection tab title", replace("lang/en.json", "\"cloth\": \"cloth\"", "\"cloth\": \"Clothes and hats\""),
         "lang/en.json", "cloth (en)", "collection tab"},
        {"daily quest description with its progress",
         replace("lang/en.json", "\"daily_quest_info_3\": \"daily_\"",
                 "\"daily_quest_info_3\": \"Change clothes in the fitting room\""),
         "lang/en.json", "daily_quest_info_3 (en)", "daily quest row"},
        {"item name in a shop cell", replace("misc/item.json", "\"Berry\"", "\"Berry of the tapir kingdom\""),
         "misc/item.json", "1001 name (cht)", "shop cell name"},
        {"English item name in a shop cell", english("misc/item.json", "\"Berry\"", "\"Berry of the tapir kingdom\""),
         "en/misc/item.json", "1001 name (en)", "shop cell name"},
        // The hat is in no shop; its collection cell wraps its name in two short lines.
        {"word broken in a collection cell", english("misc/item.json", "\"Hat\"", "\"Supercalifragilistic\""),
         "en/misc/item.json", "1002 name (en)", "collection cell name"},
        {"name wrapped past a collection cell",
         replace("misc/item.json", "\"Hat\"", "\"A hat for the whole of the tapir kingdom\""), "misc/item.json",
         "1002 name (cht)", "collection cell name"},
        {"visit name in a collection cell", replace("misc/visit.json", "\"Cat\"", "\"The cat of the tapir kingdom\""),
         "misc/visit.json", "visit-cat name (cht)", "collection cell name"},
        {"English visit name in a collection cell",
         english("misc/visit.json", "\"Cat\"", "\"The cat of the tapir kingdom\""), "en/misc/visit.json",
         "visit-cat name (en)", "collection cell name"},
        {"description past the collection card's box",
         english("misc/item.json", "\"desc\": \"red\"",
                 "\"desc\": \"A red berry from the orchards of the tapir kingdom, picked at dawn by the mayor.\""),
         "en/misc/item.json", "1001 desc (en)", "collection card description"},
        {"level name in the level dialog",
         english("misc/level.json", "\"Field\"", "\"The Field at the Far End of the Tapir Kingdom\""),
         "en/misc/level.json", "level0 name (en)", "level dialog name"},
        {"quest title in the English folder's table",
         english("story/quest.json", "\"Berries\"", "\"Berries for the whole kingdom\""), "en/story/quest.json",
         "q1 title", "talk option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LintReport report = lint({c.edit});
        // Guards the index 0 below and also shows that a too wide text is reported in one place
        // only. A failure here leaves the whole test, so the later cases do not run.
        ASSERT_EQ(report.size(), 1u) << describe(report);
        EXPECT_EQ(report.problems()[0].rule, rule::kTextFit);
        EXPECT_EQ(report.problems()[0].file, c.file);
        EXPECT_EQ(report.problems()[0].place, c.place);
        // Only the start of the detail is compared, which leaves the rest of its wording free.
        EXPECT_THAT(report.problems()[0].detail, StartsWith(c.frame));
    }
}

// A name that wraps onto the collection cell's two lines fits there, though one line of it would not.
TEST_F(ContentLinterTest, CollectionCellNameMayWrapOntoTwoLines) {
    const std::string name = "Tall Paper Party Hat";
    // Measures with the same font the pack links to and at the linter's own scale, so that the
    // width is comparable with what the linter works out.
    TextMeasure measure(std::string(KOBORU_BUILT_ASSETS_DIR) + "/fonts/default.ttf", ContentLinter::kContentScale);
    // A precondition: if the name fitted on one line, after a change of font or cell, an empty
    // report would say nothing about wrapping.
    ASSERT_GT(measure.width(name, collection_book::kItemNameFontSize), collection_book::kItemNameSize.width);
    const LintReport report = lint({replace("misc/item.json", "\"Hat\"", "\"" + name + "\"")});
    EXPECT_TRUE(report.empty()) << describe(report);
}

// The rim of a frame counts: a label as wide as the option frame itself spills over its edge, one a little
// narrower fits. Ten full-width characters at size 30 are 300 wide.
TEST_F(ContentLinterTest, TalkOptionMustStayInsideTheFrameRim) {
    // The letter and colon before the label are not part of the ten characters. Option B stays
    // short, so the single problem belongs to A.
    const LintReport wide = lint({replace("story/quest.json", "A:Give", "A:紅色（送你一根竹子）")});
    EXPECT_EQ(wide.count(rule::kTextFit), 1u) << describe(wide);
    // Two characters fewer: 8 * 30 = 240, which stays clear of the rim.
    const LintReport fits = lint({replace("story/quest.json", "A:Give", "A:紅色（送你竹子）")});
    EXPECT_TRUE(fits.empty()) << describe(fits);
}
