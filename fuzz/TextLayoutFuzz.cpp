// Fuzzes text layout and labels with arbitrary UTF-8 and boxes. The input opens with a header: a flag byte (bits
// 0-1 horizontal, 2-3 vertical alignment, 4 content scale 2, 5 raw float box, 6 raw float wrap width), a font
// size byte, then two bytes for width and height and one for the wrap width (design units / 4), each replaced by
// four raw float bytes (any value, NaN included) when its flag says so; the rest is the text. The text is laid
// out directly and shown by a label, which is then drawn once on a null renderer.
#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestEnvironment.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

bool fontPresent() {
    static const bool present = [] {
        const bool found = std::filesystem::exists(kFont);
        if (!found) {
            std::fprintf(stderr, "TextLayoutFuzz: %s is missing; every input is skipped\n", kFont);
        }
        return found;
    }();
    return present;
}

// Reads the header fields front to back; a short input leaves the rest zero.
class Reader {
public:
    explicit Reader(std::string_view input) : _input(input) {}
    uint8_t byte() {
        if (_input.empty()) {
            return 0;
        }
        const auto value = static_cast<uint8_t>(_input.front());
        _input.remove_prefix(1);
        return value;
    }
    float length(bool raw) {
        if (!raw) {
            return static_cast<float>(byte()) * 4.0f;
        }
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits = bits << 8 | byte();
        }
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string_view rest() const { return _input; }

private:
    std::string_view _input;
};

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::testing::prepareTestProcess();
    engine::setLogThreshold(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fontPresent()) {
        return 0;
    }
    Reader in(std::string_view(reinterpret_cast<const char*>(data), size));
    const uint8_t flags = in.byte();
    engine::TextLayoutOptions options;
    options.hAlign = static_cast<engine::TextHAlignment>((flags & 3) % 3);
    options.vAlign = static_cast<engine::TextVAlignment>((flags >> 2 & 3) % 3);
    const float fontSize = 1.0f + static_cast<float>(in.byte() % 64);
    options.width = in.length(flags & 0x20);
    options.height = in.length(flags & 0x20);
    options.wrapWidth = in.length(flags & 0x40);
    const std::string_view text = in.rest();
    engine::Director::getInstance().setContentScaleFactor(flags & 0x10 ? 2.0f : 1.0f);

    if (engine::FontAtlas* atlas = engine::FontAtlasCache::getInstance().getFontAtlasTTF(kFont, fontSize)) {
        const std::u32string codePoints = engine::utf8::decode(text);
        const engine::TextLayoutResult result = engine::TextLayout::layout(*atlas, codePoints, options);
        check(codePoints.empty() ? result.lineCount == 0 : result.lineCount >= 1);
        size_t next = 0; // letters come in text order, one per character at most
        for (const engine::LaidOutLetter& letter : result.letters) {
            check(letter.index >= next && letter.index < codePoints.size());
            check(letter.page >= 0 && letter.page < static_cast<int>(atlas->getPageCount()));
            next = letter.index + 1;
        }
    }

    engine::Label* label =
        engine::Label::createWithTTF(engine::TTFConfig(kFont, fontSize), "", options.hAlign, options.wrapWidth);
    check(label != nullptr);
    label->setDimensions(options.width, options.height);
    label->setVerticalAlignment(options.vAlign);
    label->setString(text);
    check(label->getStringLength() == static_cast<int>(engine::utf8::length(text)));
    for (int i = 0; i < label->getStringLength(); ++i) {
        (void)label->getLetter(i);
    }
    engine::NullRenderer renderer;
    label->visit(renderer, engine::AffineTransform::IDENTITY, true);
    engine::testing::resetEngine();
    return 0;
}
