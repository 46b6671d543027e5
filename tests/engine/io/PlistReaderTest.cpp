/*
 * Gives PlistReader property lists as text or files and compares the resulting Value trees. A
 * document that cannot be read yields a null value, while a bad entry in a readable one is skipped
 * or replaced; in both cases a single log line is expected. Tests that count those lines swap in
 * their own log sink for a scope. The last test covers the brace notation for points, sizes and
 * rectangles.
 */
#include "engine/io/PlistReader.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::PlistReader;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// The body goes in as it is, so callers must escape it themselves. The XML declaration has to come
// first in the document, which is why the bodies that begin with a line break are still valid.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

// Gives one array inside another: a depth of 2 makes "<array><array></array></array>".
std::string nestedArrays(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) {
        s += "<array>";
    }
    for (int i = 0; i < depth; ++i) {
        s += "</array>";
    }
    return s;
}

// Captures warnings for the lifetime of the object.
class LogCapture {
public:
    LogCapture() {
        // The sink holds a pointer to this object, so the object must stay in place while it is
        // installed. The destructor installs an empty sink instead of the earlier one, so two
        // captures should not be nested.
        engine::setLogSink([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink({}); }
    std::vector<std::string> lines;
};

TEST(PlistReader, ReadsEveryValueType) {
    const Value root = PlistReader::readString(plist(R"(
<dict>
  <key>name</key><string>Level &amp; 1</string>
  <key>empty</key><string/>
  <key>space</key><string> </string>
  <key>cdata</key><string><![CDATA[a<b]]></string>
  <key>commented</key><string>a<!-- note -->b</string>
  <key>lives</key><integer>3</integer>
  <key>negative</key><integer>-42</integer>
  <key>plus</key><integer>+7</integer>
  <key>big</key><integer>4294967296</integer>
  <key>speed</key><real>2.5</real>
  <key>exp</key><real>2E+3</real>
  <key>hard</key><false/>
  <key>easy</key><true/>
  <key>waves</key><array><integer>5</integer><array/><dict/></array>
  <key>blob</key><data>
    AAEC
    /w==
  </data>
  <key>made</key><date>2024-05-01T12:00:00Z</date>
  <key>nested</key><dict><key>inner</key><dict><key>deep</key><string>yes</string></dict></dict>
</dict>)"));
    // Stops the test here if the root is not a map, since everything below reads it as one.
    ASSERT_EQ(root.getType(), Value::Type::MAP);
    const ValueMap& m = root.asValueMap();
    EXPECT_EQ(m.at("name"), Value("Level & 1"));
    EXPECT_EQ(m.at("empty"), Value(""));
    // White space between elements is ignored, but inside a string element it is the value and
    // must be kept.
    EXPECT_EQ(m.at("space"), Value(" "));
    EXPECT_EQ(m.at("cdata"), Value("a<b"));
    // The XML comment splits the text into two pieces, which must be joined again.
    EXPECT_EQ(m.at("commented"), Value("ab"));
    EXPECT_EQ(m.at("lives"), Value(3));
    EXPECT_EQ(m.at("negative"), Value(-42));
    EXPECT_EQ(m.at("plus"), Value(7));
    // Beyond 32 bits the magnitude is kept as a double.
    EXPECT_EQ(m.at("big"), Value(4294967296.0));
    EXPECT_EQ(m.at("speed"), Value(2.5));
    EXPECT_EQ(m.at("exp"), Value(2000.0));
    EXPECT_EQ(m.at("hard"), Value(false));
    EXPECT_EQ(m.at("easy"), Value(true));
    EXPECT_EQ(m.at("waves"), Value(ValueVector{Value(5), Value(ValueVector{}), Value(ValueMap{})}));
    // "AAEC" decodes to the bytes 0, 1, 2 and "/w==" to 0xFF; the line break and indentation
    // between them are skipped. The length is given because the first byte is zero.
    EXPECT_EQ(m.at("blob"), Value(std::string("\x00\x01\x02\xff", 4)));
    // Dates are kept as their text.
    EXPECT_EQ(m.at("made"), Value("2024-05-01T12:00:00Z"));
    EXPECT_EQ(m.at("nested").asValueMap().at("inner").asValueMap().at("deep"), Value("yes"));
    // Checks that no entry was added or lost beyond those compared above.
    EXPECT_EQ(m.size(), 17u);
}

TEST(PlistReader, RootNeedNotBeADictionary) {
    EXPECT_EQ(PlistReader::readString(plist("<array><string>a</string><real>1.5</real></array>")),
              Value(ValueVector{Value("a"), Value(1.5)}));
    EXPECT_EQ(PlistReader::readString(plist("<integer>9</integer>")), Value(9));
    // A bare value without the plist wrapper is accepted too.
    EXPECT_EQ(PlistReader::readString("<dict><key>k</key><true/></dict>"), Value(ValueMap{{"k", Value(true)}}));
    // The map helpers give an empty map for a root of another type.
    EXPECT_TRUE(PlistReader::readMapFromString(plist("<array/>")).empty());
}

TEST(PlistReader, MalformedDocumentsYieldNothingAndALogLine) {
    // The binary case gives its length of 13 because it contains a zero byte. The nesting case
    // goes just one level past the limit.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty input", ""},
        {"not xml", "this is not xml"},
        {"unclosed element", plist("<dict><key>a</key><string>b</string>")},
        {"mismatched tags", plist("<dict><key>a</key><string>b</integer></dict>")},
        {"plist without value", plist("")},
        {"unknown root element", "<html><body/></html>"},
        {"binary junk", std::string("bplist00\xd1\x01\x02\x00\xff", 13)},
        {"nesting too deep", plist(nestedArrays(PlistReader::kMaxDepth + 1))},
    };
    for (const auto& [label, text] : cases) {
        // A new capture for each case, so the count below belongs to that document alone.
        LogCapture capture;
        const Value v = PlistReader::readString(text, "case");
        EXPECT_TRUE(v.isNull()) << label;
        EXPECT_EQ(capture.lines.size(), 1u) << label;
    }
    // Exactly the maximum depth must still be accepted, which pins the limit from both sides.
    EXPECT_FALSE(PlistReader::readString(plist(nestedArrays(PlistReader::kMaxDepth))).isNull());
}

TEST(PlistReader, BadEntriesAreSkippedOrReadAsZeroWithOneLogLine) {
    LogCapture capture;
    const ValueMap m = PlistReader::readMapFromString(plist(R"(
<dict>
  <key>good</key><integer>1</integer>
  <key>orphan</key>
  <key>notint</key><integer>abc</integer>
  <key>realint</key><integer>2.5</integer>
  <key>notreal</key><real>1.2.3</real>
  <key>odd</key><widget>1</widget>
  <string>value without key</string>
  <key>list</key><array><integer>1</integer><bogus/><integer>2</integer></array>
  <key>baddata</key><data>AA*B</data>
  <key>dup</key><integer>1</integer>
  <key>dup</key><integer>2</integer>
  <key>last</key>
</dict>)"),
                                                      "damaged");
    EXPECT_EQ(m.at("good"), Value(1));
    // The next key follows directly, so this one has no value. It must be dropped without taking
    // the value that belongs to "notint".
    EXPECT_EQ(m.count("orphan"), 0u);
    EXPECT_EQ(m.at("notint"), Value(0));
    // A fraction inside an integer element is read as a real number, not cut to 2 or set to zero.
    EXPECT_EQ(m.at("realint"), Value(2.5));
    EXPECT_EQ(m.at("notreal"), Value(0.0));
    EXPECT_EQ(m.count("odd"), 0u);
    // The unknown element leaves no gap or null between its neighbours.
    EXPECT_EQ(m.at("list"), Value(ValueVector{Value(1), Value(2)}));
    // Decoding stops at the '*'. The "AA" before it holds 12 bits, which is one whole zero byte
    // with four bits left over.
    EXPECT_EQ(m.at("baddata"), Value(std::string(1, '\0')));
    // The later of two equal keys wins.
    EXPECT_EQ(m.at("dup"), Value(2));
    EXPECT_EQ(m.count("last"), 0u);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("damaged"), std::string::npos);
    // Eight is the sum of "orphan", "notint", "notreal", "odd", the string without a key, "bogus",
    // "baddata" and "last". The usable "realint" and the repeated "dup" would bring it to ten.
    EXPECT_NE(capture.lines[0].find("8 plist entries"), std::string::npos) << capture.lines[0];
}

TEST(PlistReader, ReadsFilesThroughSearchPaths) {
    const std::string dir = engine::testing::makeTempDirectory("plist");
    auto& files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files.writeStringToFile(plist("<dict><key>k</key><string>v</string></dict>"), dir + "a/b.plist"));
    files.setSearchPaths({dir + "a"});
    EXPECT_EQ(PlistReader::readMapFromFile("b.plist"), (ValueMap{{"k", Value("v")}}));
    {
        LogCapture capture;
        EXPECT_TRUE(PlistReader::readFile("missing.plist").isNull());
        EXPECT_EQ(capture.lines.size(), 1u);
    }
    // There is no fixture to reset the shared FileUtils, so the search paths are cleared by hand.
    files.setSearchPaths({});
}

TEST(PlistReader, PointSizeAndRectText) {
    struct Case {
        const char* text;
        int count; // 2 for a point, 4 for a rect
        bool ok;
        float v[4];
    };
    // The rows that fail leave their numbers at zero, and the checks below compare them as well: a
    // failed parse must set its output to zero. The value 1e39 is a valid number but lies beyond
    // the range of a float, whose largest value is about 3.4e38. The last two rows show that a
    // point and a rectangle are not accepted for one another.
    const Case cases[] = {
        {"{48,96}", 2, true, {48, 96}},
        {"{ 0.5000,0.5000 }", 2, true, {0.5f, 0.5f}},
        {"{-1.5, +2e1}", 2, true, {-1.5f, 20}},
        {"{{0,0},{480,320}}", 4, true, {0, 0, 480, 320}},
        {"{{-2.5, 3}, { 4 ,5}}", 4, true, {-2.5f, 3, 4, 5}},
        {"{1}", 2, false, {}},
        {"{1,2,3}", 2, false, {}},
        {"{1,x}", 2, false, {}},
        {"{1,}", 2, false, {}},
        {"", 2, false, {}},
        {"{nan,1}", 2, false, {}},
        {"{1e39,1}", 2, false, {}},
        {"{{0,0},{480,320}}", 2, false, {}},
        {"{1,2}", 4, false, {}},
    };
    for (const Case& c : cases) {
        if (c.count == 2) {
            // Starts at 7 so that a parser which leaves its output untouched on failure is caught.
            engine::Vec2 p{7, 7};
            EXPECT_EQ(PlistReader::parsePoint(c.text, p), c.ok) << c.text;
            EXPECT_EQ(p, engine::Vec2(c.v[0], c.v[1])) << c.text;
            engine::Size s{7, 7};
            EXPECT_EQ(PlistReader::parseSize(c.text, s), c.ok) << c.text;
            EXPECT_EQ(s, engine::Size(c.v[0], c.v[1])) << c.text;
        } else {
            engine::Rect r{7, 7, 7, 7};
            EXPECT_EQ(PlistReader::parseRect(c.text, r), c.ok) << c.text;
            EXPECT_EQ(r, engine::Rect(c.v[0], c.v[1], c.v[2], c.v[3])) << c.text;
        }
    }
}

} // namespace
