/*
 * Checks that a map layer decodes to the same cells whatever its encoding, and that a layer with
 * wrong data is left out without losing the map. A grid of 4 by 3 cells is the reference. The
 * helpers turn cells into bytes, compress them, write them as base64 or CSV and wrap them in a
 * layer element, which the map parser then reads back. For the failures, the data is shortened,
 * lengthened or damaged along that path, and the captured log must give the reason.
 */
#include "engine/base/Base64.h"
#include "engine/base/RefPtr.h"
#include "engine/io/TMXMapInfo.h"
#include "engine/testing/TestEnvironment.h"

#include "TMXTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zlib.h>
#include <zstd.h>

namespace engine {
namespace {

using tmxtest::LogCapture;
using tmxtest::mapXml;

// Row by row from the top-left: every flag combination that must survive, and empty cells.
const std::vector<uint32_t> kCells = {0,           1,           0x80000006u, 2, //
                                      0x40000003u, 0xE0000002u, 0x10000001u, 7, //
                                      0,           0,           0x8000000Au, 5};

// Shifts put the low byte first whatever the byte order of the host: 0x80000006 becomes 06 00 00
// 80. Twelve cells make 48 bytes.
std::string littleEndian(const std::vector<uint32_t>& cells) {
    std::string bytes;
    for (const uint32_t c : cells) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes += static_cast<char>((c >> shift) & 0xFF);
        }
    }
    return bytes;
}

// The window bits choose the wrapper as well as the window size, so one function serves both zlib
// and gzip.
std::string deflateBytes(const std::string& raw, int windowBits) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // Room for the worst case, so that a single deflate call with Z_FINISH can complete the
    // stream. The buffer is cut to the bytes really written afterwards.
    std::string out(deflateBound(&stream, raw.size()) + 32, '\0');
    // The cast is needed because zlib may declare its input pointer without const; deflate only
    // reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string zlibBytes(const std::string& raw) {
    return deflateBytes(raw, 15);
}
std::string gzipBytes(const std::string& raw) {
    // Adding 16 to the window bits makes zlib write a gzip header and trailer.
    return deflateBytes(raw, 15 + 16);
}
std::string zstdBytes(const std::string& raw) {
    std::string out(ZSTD_compressBound(raw.size()), '\0');
    // The buffer starts at the largest size the result can have, and the return value is the
    // length actually used.
    out.resize(ZSTD_compress(out.data(), out.size(), raw.data(), raw.size(), 3));
    return out;
}

std::string csvText(const std::vector<uint32_t>& cells) {
    std::string text = "\n";
    for (size_t i = 0; i < cells.size(); ++i) {
        // Commas stand between cells and not after the last one, and a line ends after every
        // fourth cell. A row's last cell therefore has its comma before the line break, except at
        // the end of the data.
        text += std::to_string(cells[i]) + (i + 1 < cells.size() ? "," : "") + ((i + 1) % 4 == 0 ? "\n" : "");
    }
    return text;
}

// The default size matches the reference grid. One case below passes another size to get a layer
// that disagrees with its map.
std::string layer(const std::string& name, const std::string& data,
                  const std::string& size = "width=\"4\" height=\"3\"") {
    return "<layer name=\"" + name + "\" " + size + ">" + data + "</layer>\n";
}

std::string base64Data(const std::string& bytes, const std::string& compression = {}) {
    const std::string attr = compression.empty() ? "" : " compression=\"" + compression + "\"";
    // The line breaks and spaces around the text are there on purpose, so the decoder has to skip
    // them. Without a compression name the attribute is left out altogether, not written empty.
    return "<data encoding=\"base64\"" + attr + ">\n   " + base64::encode(bytes) + "\n  </data>";
}

class TMXLayerDataTest : public ::testing::Test {
protected:
    void TearDown() override { testing::resetEngine(); }
};

TEST_F(TMXLayerDataTest, EveryEncodingGivesTheSameCellsWithFlagsKept) {
    std::string tiles = "<data>";
    for (const uint32_t c : kCells) {
        // An empty cell is written without a gid and must be read as 0.
        tiles += c == 0 ? "<tile/>" : "<tile gid=\"" + std::to_string(c) + "\"/>";
    }
    tiles += "</data>";
    const std::string raw = littleEndian(kCells);
    const struct {
        const char* label;
        std::string data;
    } cases[] = {
        {"xml tiles", tiles},
        {"csv", "<data encoding=\"csv\">" + csvText(kCells) + "</data>"},
        {"base64", base64Data(raw)},
        {"base64 zlib", base64Data(zlibBytes(raw), "zlib")},
        {"base64 gzip", base64Data(gzipBytes(raw), "gzip")},
        {"base64 zstd", base64Data(zstdBytes(raw), "zstd")},
        // Written by another zlib binding, so a fault shared by our encoder and decoder cannot hide.
        {"base64 zlib, external", "<data encoding=\"base64\" compression=\"zlib\">\n   "
                                  "eJxjYGBgYARiNgaGBiYgzczA4ACkHwDFBNgZEIALKM8KpAE2pAJW\n  </data>"},
        {"base64, external", "<data encoding=\"base64\">"
                             "AAAAAAEAAAAGAACAAgAAAAMAAEACAADgAQAAEAcAAAAAAAAAAAAAAAoAAIAFAAAA</data>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(mapXml(layer("ground", c.data)), "");
        ASSERT_TRUE(map);
        // Must stop this case when the layer was rejected, since the next line reads the first
        // layer.
        ASSERT_EQ(map->getLayers().size(), 1u);
        EXPECT_EQ(map->getLayers()[0].cells, kCells);
    }
}

TEST_F(TMXLayerDataTest, CellsAreRowMajorFromTheTopLeftAndFlagsAreIgnoredForLookups) {
    const std::string xml = mapXml("<tileset firstgid=\"1\" name=\"a\" tilewidth=\"32\" tileheight=\"32\">"
                                   "<tile id=\"5\"><properties><property name=\"KBID\" type=\"int\" value=\"7\"/>"
                                   "</properties></tile></tileset>\n"
                                   "<tileset firstgid=\"9\" name=\"b\" tilewidth=\"16\" tileheight=\"16\"/>\n" +
                                   layer("ground", "<data encoding=\"csv\">" + csvText(kCells) + "</data>"));
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(xml, "");
    ASSERT_TRUE(map);
    const TMXLayerInfo& ground = map->getLayers()[0];
    // The cell index is y * 4 + x: (2,0) is cell 2, (2,2) is cell 10 and (3,1) is cell 7. The
    // flags are still present in what getCell returns.
    EXPECT_EQ(ground.getCell(2, 0), 0x80000006u);
    EXPECT_EQ(ground.getCell(2, 2), 0x8000000Au);
    EXPECT_EQ(ground.getCell(3, 1), 7u);
    // Without a check of x, column 4 of row 0 would be index 4 and return the first cell of the
    // next row, 0x40000003.
    EXPECT_EQ(ground.getCell(4, 0), 0u) << "outside the layer";
    EXPECT_EQ(ground.getCell(0, -1), 0u) << "outside the layer";

    EXPECT_EQ(tmx::gidOf(0xE0000002u), 2u);
    // The top four bits are all removed, including 0x10000000, which the value before this one
    // does not have set.
    EXPECT_EQ(tmx::gidOf(0x10000001u), 1u);
    // The tile has id 5 in a tileset that starts at 1, so its gid is 6. The flagged value must
    // find the same properties as the plain one, while gid 5 is tile 4 and has none.
    EXPECT_EQ(map->getTilePropertiesForGid(0x80000006u).at("KBID").asInt(), 7);
    EXPECT_EQ(map->getTilePropertiesForGid(6).at("KBID").asInt(), 7);
    EXPECT_TRUE(map->getTilePropertiesForGid(5).empty());
    ASSERT_EQ(map->getTileProperties().size(), 1u);
    EXPECT_EQ(map->getTileProperties().begin()->first, 6u);

    // The second tileset starts at 9, so 8 is the last gid that belongs to the first. Without its
    // flag 0x8000000A is 10, which falls in the second. Gid 0 means an empty cell and has no
    // tileset.
    EXPECT_EQ(map->getTilesetForGid(8)->name, "a");
    EXPECT_EQ(map->getTilesetForGid(9)->name, "b");
    EXPECT_EQ(map->getTilesetForGid(0x8000000Au)->name, "b");
    EXPECT_EQ(map->getTilesetForGid(0), nullptr);
}

TEST_F(TMXLayerDataTest, ALayerWhoseDataDoesNotMatchItsSizeIsLeftOutAndLogged) {
    // One cell too few gives 11 cells or 44 bytes, and one too many gives 13 cells or 52 bytes,
    // against the 12 cells and 48 bytes the size calls for.
    const std::vector<uint32_t> shorter(kCells.begin(), kCells.end() - 1);
    std::vector<uint32_t> longer = kCells;
    longer.push_back(1);
    std::string truncated = zlibBytes(littleEndian(kCells));
    // Cuts off exactly the four-byte checksum at the end of the zlib stream. All the cell data is
    // still there, yet the stream must count as truncated.
    truncated.resize(truncated.size() - 4);
    // The reason is a part of the text expected in the log. In the "other size" case, 3 by 4 also
    // makes 12 cells, so the number of cells alone would not reveal the mistake; the size itself
    // has to be compared with the map's.
    const struct {
        const char* label;
        std::string layer;
        const char* reason;
    } cases[] = {
        {"csv short", layer("bad", "<data encoding=\"csv\">" + csvText(shorter) + "</data>"), "11 cells instead of 12"},
        {"csv long", layer("bad", "<data encoding=\"csv\">" + csvText(longer) + "</data>"), "more than 12 cells"},
        {"csv word", layer("bad", "<data encoding=\"csv\">0,1,x,3,4,5,6,7,8,9,10,11</data>"), "bad number"},
        {"csv empty field", layer("bad", "<data encoding=\"csv\">0,,2,3,4,5,6,7,8,9,10,11</data>"), "bad number"},
        {"csv over 32 bits", layer("bad", "<data encoding=\"csv\">4294967296,1,2,3,4,5,6,7,8,9,10,11</data>"),
         "bad number"},
        {"xml tiles short", layer("bad", "<data><tile gid=\"1\"/></data>"), "1 tiles instead of 12"},
        {"base64 short", layer("bad", base64Data(littleEndian(shorter))), "44 bytes instead of 48"},
        {"base64 foreign", layer("bad", "<data encoding=\"base64\">AAAA!AAA</data>"), "not base64"},
        {"zlib truncated", layer("bad", base64Data(truncated, "zlib")), "truncated"},
        {"zlib long", layer("bad", base64Data(zlibBytes(littleEndian(longer)), "zlib")), "more data"},
        {"gzip short", layer("bad", base64Data(gzipBytes(littleEndian(shorter)), "gzip")), "decompressed size 44"},
        {"zlib garbage", layer("bad", base64Data("not deflate data", "zlib")), "damaged"},
        {"zstd garbage", layer("bad", base64Data("not zstd data", "zstd")), "zstd"},
        {"zstd short", layer("bad", base64Data(zstdBytes(littleEndian(shorter)), "zstd")), "decompressed size 44"},
        {"unknown compression", layer("bad", base64Data(littleEndian(kCells), "lzma")), "unknown compression"},
        {"unknown encoding", layer("bad", "<data encoding=\"hex\">00</data>"), "unknown encoding"},
        {"chunks",
         layer("bad", "<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"4\" height=\"3\">" + csvText(kCells) +
                          "</chunk></data>"),
         "chunked"},
        {"no data", layer("bad", ""), "no data"},
        {"other size",
         layer("bad", "<data encoding=\"csv\">" + csvText(kCells) + "</data>", "width=\"3\" height=\"4\""),
         "not the map's"},
    };
    const std::string good = "<data encoding=\"csv\">" + csvText(kCells) + "</data>";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        // The bad layer stands between two good ones, so the test also shows that parsing goes on
        // properly after the failure.
        RefPtr<TMXMapInfo> map =
            TMXMapInfo::createWithXML(mapXml(layer("before", good) + c.layer + layer("after", good)), "");
        ASSERT_TRUE(map) << "a bad layer does not cost the map";
        ASSERT_EQ(map->getLayers().size(), 2u);
        EXPECT_EQ(map->getLayers()[0].name, "before");
        EXPECT_EQ(map->getLayers()[1].name, "after");
        EXPECT_EQ(map->getLayer("bad"), nullptr);
        EXPECT_TRUE(log.contains("\"bad\"")) << "the log names the layer";
        EXPECT_TRUE(log.contains(c.reason)) << (log.lines().empty() ? "no log line" : log.lines().back());
    }
}

TEST_F(TMXLayerDataTest, CsvToleratesTiledLayoutAndOneTrailingComma) {
    // Has spaces around numbers, Windows line ends and a comma after the twelfth value. That last
    // comma must not count as an empty thirteenth cell, although an empty field between two values
    // is an error in the test above.
    const std::string text = "\r\n 1 , 2,3,4,\r\n5,6,7,8,\r\n9,10,11,12,\r\n";
    RefPtr<TMXMapInfo> map =
        TMXMapInfo::createWithXML(mapXml(layer("ground", "<data encoding=\"csv\">" + text + "</data>")), "");
    ASSERT_TRUE(map);
    ASSERT_EQ(map->getLayers().size(), 1u);
    EXPECT_EQ(map->getLayers()[0].cells, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

} // namespace
} // namespace engine
