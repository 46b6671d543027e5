#include "engine/text/Label.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/FontAtlas.h"
#include "tests/engine/text/FontFixture.h"
#include "tests/engine/text/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

using testsupport::kMicroHei;

constexpr float kEps = 1e-3f;

class LabelTest : public testsupport::FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        Director::getInstance().setContentScaleFactor(1.0f);
    }
    // Draws the label alone in a scene at the origin and returns the quads.
    std::vector<QuadCommand> draw(Label* label) {
        Scene* scene = Scene::create();
        scene->addChild(label);
        Director::getInstance().setRenderer(&_renderer);
        Director::getInstance().runWithScene(scene);
        Director::getInstance().mainLoop(1.0f / 60.0f);
        Director::getInstance().setRenderer(nullptr);
        return _renderer.quads;
    }
    // The advance of a character in design units, as the font gives it.
    static float advance(Label* label, char32_t c) {
        FontAtlas* atlas = label->getFontAtlas();
        return float(atlas->getGlyph(c).advance) / atlas->getContentScale();
    }
    static Rect box(Sprite* letter) { return letter->getBoundingBox(); }

    testsupport::RecordingRenderer _renderer;
};

TEST_F(LabelTest, LatinLettersFollowTheAdvancesOnOneBaseline) {
    Label* label = Label::createWithTTF("Hagl", kMicroHei, 20);
    ASSERT_TRUE(label->hasFont());
    ASSERT_EQ(label->getStringLength(), 4);
    FontAtlas* atlas = label->getFontAtlas();
    float pen = 0.0f;
    const float baseline = label->getContentSize().height - float(atlas->getAscent());
    const std::u32string text = U"Hagl";
    for (int i = 0; i < 4; ++i) {
        Sprite* letter = label->getLetter(i);
        ASSERT_NE(letter, nullptr) << i;
        const GlyphInfo& glyph = atlas->getGlyph(text[size_t(i)]);
        EXPECT_NEAR(box(letter).getMinX(), pen + float(glyph.minX), kEps) << i;
        EXPECT_NEAR(box(letter).getMinY(), baseline + float(glyph.minY), kEps) << i;
        EXPECT_NEAR(box(letter).getMaxY(), baseline + float(glyph.maxY), kEps) << i;
        pen += float(glyph.advance);
    }
    // H, a and l stand on the baseline; g descends below it.
    EXPECT_NEAR(box(label->getLetter(0)).getMinY(), baseline, 1.0f);
    EXPECT_NEAR(box(label->getLetter(3)).getMinY(), baseline, 1.0f);
    EXPECT_LT(box(label->getLetter(2)).getMinY(), baseline - 2.0f);
    EXPECT_NEAR(label->getContentSize().width, pen, kEps);
    EXPECT_NEAR(label->getContentSize().height, label->getLineHeight(), kEps);
    EXPECT_EQ(label->getStringNumLines(), 1);
}

TEST_F(LabelTest, CjkCharactersAreOneEmWideAtTheContentScale) {
    // Micro Hei sets every ideograph on a full em, so four of them at size 20 are 80 units whatever the factor.
    for (float factor : {1.0f, 2.0f}) {
        Director::getInstance().setContentScaleFactor(factor);
        Label* label = Label::createWithTTF("你好世界", kMicroHei, 20);
        ASSERT_EQ(label->getStringLength(), 4) << factor;
        EXPECT_NEAR(label->getContentSize().width, 80.0f, kEps) << factor;
        EXPECT_NEAR(label->getFontAtlas()->getPixelSize(), 20.0f * factor, kEps);
        EXPECT_EQ(label->getFontAtlas()->getPage(0)->getContentScale(), factor);
        for (int i = 1; i < 4; ++i) {
            // Each letter sits one em after the one before, less any side bearing difference.
            const float step = box(label->getLetter(i)).getMidX() - box(label->getLetter(i - 1)).getMidX();
            EXPECT_NEAR(step, 20.0f, 1.5f) << factor << " letter " << i;
        }
        // Rasterised at size x factor pixels: a letter covers factor texels per design unit.
        Sprite* hao = label->getLetter(1);
        EXPECT_NEAR(hao->getTextureRect().size.width * factor,
                    float(label->getFontAtlas()->getGlyph(U'好').rectInPixels.size.width), kEps);
        EXPECT_GT(hao->getContentSize().width, 15.0f);
        EXPECT_LT(hao->getContentSize().width, 20.5f);
    }
}

TEST_F(LabelTest, LettersAreWhatTheLabelDraws) {
    Label* label = Label::createWithTTF("Ab 好!", kMicroHei, 24);
    label->setPosition(100, 50);
    label->setScale(2.0f);
    const std::vector<QuadCommand> quads = draw(label);
    // The space has no sprite and draws nothing.
    EXPECT_EQ(label->getStringLength(), 5);
    EXPECT_EQ(label->getLetter(2), nullptr);
    ASSERT_EQ(quads.size(), 4u);
    const Texture2D* page = label->getFontAtlas()->getPage(0);
    const int letters[] = {0, 1, 3, 4};
    for (size_t k = 0; k < 4; ++k) {
        Sprite* letter = label->getLetter(letters[k]);
        const Vec2 bottomLeft = letter->convertToWorldSpace(Vec2::ZERO);
        const Vec2 topRight =
            letter->convertToWorldSpace(Vec2{letter->getContentSize().width, letter->getContentSize().height});
        EXPECT_NEAR(quads[k].quad[0].x, bottomLeft.x, kEps) << k;
        EXPECT_NEAR(quads[k].quad[0].y, bottomLeft.y, kEps) << k;
        EXPECT_NEAR(quads[k].quad[3].x, topRight.x, kEps) << k;
        EXPECT_NEAR(quads[k].quad[3].y, topRight.y, kEps) << k;
        EXPECT_EQ(quads[k].texture, page) << "one atlas page: the letters batch";
    }
}

TEST_F(LabelTest, WrapsLatinAtSpacesAndCjkBetweenAnyTwoCharacters) {
    struct Case {
        const char* name;
        const char* text;
        float wrapInEms; // wrap width in units of the font size, or 0 to fit it to `fits`
        const char* fits;
        int lines;
        std::vector<int> lineStarts; // letter index that begins each line after the first
    };
    // Size 20: an ideograph is 20 units, Latin letters about half that.
    const Case cases[] = {
        {"words", "one two three", 0.0f, "one two", 2, {8}},
        {"words, never inside one", "one two three", 0.0f, "one tw", 3, {4, 8}},
        {"ideographs", "一二三四五六七", 3.2f, "", 3, {3, 6}},
        {"ideographs after a word", "ok一二三", 2.6f, "", 2, {3}},
        {"word longer than the line", "abcdefghijkl", 2.0f, "", 0, {}},
        {"explicit break", "一二\n三", 10.0f, "", 2, {3}},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithTTF(c.text, kMicroHei, 20);
        float wrap = c.wrapInEms * 20.0f;
        if (c.wrapInEms == 0.0f) {
            Label* fits = Label::createWithTTF(c.fits, kMicroHei, 20);
            wrap = fits->getContentSize().width + 2.0f;
        }
        label->setMaxLineWidth(wrap);
        const float lineHeight = label->getLineHeight();
        if (c.lines == 0) {
            // Broken between letters: every line but the last is full, none is wider than the wrap.
            EXPECT_GT(label->getStringNumLines(), 1) << c.name;
            EXPECT_LE(label->getContentSize().width, wrap) << c.name;
            continue;
        }
        EXPECT_EQ(label->getStringNumLines(), c.lines) << c.name;
        EXPECT_NEAR(label->getContentSize().height, lineHeight * float(c.lines), kEps) << c.name;
        EXPECT_LE(label->getContentSize().width, wrap) << c.name;
        for (size_t k = 0; k < c.lineStarts.size(); ++k) {
            Sprite* first = label->getLetter(c.lineStarts[k]);
            ASSERT_NE(first, nullptr) << c.name;
            Sprite* top = label->getLetter(0);
            EXPECT_NEAR(box(first).getMinX(), box(top).getMinX(), 1.5f) << c.name << " line " << k + 2;
            const float drop = box(top).getMidY() - box(first).getMidY();
            EXPECT_NEAR(drop, lineHeight * float(k + 1), 3.0f) << c.name << " line " << k + 2;
        }
    }
}

TEST_F(LabelTest, WrapWidthIsIgnoredWhenTheBoxHasAWidth) {
    Label* label = Label::createWithTTF("一二三四五六", kMicroHei, 20, Size{70, 0});
    label->setMaxLineWidth(200);
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_EQ(label->getContentSize().width, 70.0f);
    // Sizes that are no sizes mean none.
    label->setDimensions(std::nanf(""), -5);
    label->setMaxLineWidth(INFINITY);
    EXPECT_EQ(label->getStringNumLines(), 1);
    EXPECT_NEAR(label->getContentSize().width, 120.0f, kEps);
}

TEST_F(LabelTest, AlignsEachLineInsideTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float left;   // offset of the text's left edge from the box's, in units of its free width
        float bottom; // offset of the text block's bottom, in units of the free height
    };
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, 1},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 0.5f, 0.5f},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 1, 0},
        {TextHAlignment::CENTER, TextVAlignment::TOP, 0.5f, 1},
    };
    const Size boxSize{200, 100};
    Label* plain = Label::createWithTTF("一二", kMicroHei, 20);
    const Size text = plain->getContentSize();
    const float firstLeft = box(plain->getLetter(0)).getMinX();
    const float firstBottom = box(plain->getLetter(0)).getMinY();
    for (const Case& c : cases) {
        Label* label = Label::createWithTTF("一二", kMicroHei, 20, boxSize, c.h, c.v);
        EXPECT_EQ(label->getContentSize(), boxSize);
        const Rect first = box(label->getLetter(0));
        EXPECT_NEAR(first.getMinX() - firstLeft, (boxSize.width - text.width) * c.left, 1.0f);
        EXPECT_NEAR(first.getMinY() - firstBottom, (boxSize.height - text.height) * c.bottom, 1.0f);
    }
    // Lines of a multi-line text centre on their own widths.
    Label* lines = Label::createWithTTF("一\n一二三", kMicroHei, 20, Size::ZERO, TextHAlignment::CENTER);
    EXPECT_NEAR(box(lines->getLetter(0)).getMidX(), box(lines->getLetter(3)).getMidX(), 1.0f);
}

TEST_F(LabelTest, OpacityAndColourPerLetterForATypewriter) {
    Label* label = Label::createWithTTF("一二三", kMicroHei, 20);
    label->setColor(Color3B{124, 115, 127});
    label->setOpacity(0);
    label->getLetter(1)->setOpacity(255);
    label->getLetter(1)->setColor(Color3B{10, 20, 30});
    std::vector<QuadCommand> quads = draw(label);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].quad[0].color.a, 0);
    EXPECT_EQ(quads[2].quad[0].color.a, 0);
    EXPECT_EQ(quads[1].quad[0].color, (Color4B{10, 20, 30, 255}));

    // A parent that cascades fades every letter; the label's own opacity resets them all.
    Node* parent = label->getParent();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(102);
    EXPECT_EQ(label->getLetter(1)->getDisplayedOpacity(), 102);
    EXPECT_EQ(label->getLetter(0)->getDisplayedOpacity(), 0);
    label->setOpacity(255);
    EXPECT_EQ(label->getLetter(0)->getDisplayedOpacity(), 102);
    // New text is laid out in the label's colour and opacity.
    label->setOpacity(0);
    label->getLetter(0)->setOpacity(255);
    label->setString("四五");
    EXPECT_EQ(label->getLetter(0)->getOpacity(), 0);
    EXPECT_EQ(label->getLetter(0)->getColor(), (Color3B{124, 115, 127}));
}

TEST_F(LabelTest, ChangesLayTheTextOutAgain) {
    Label* label = Label::createWithTTF("一二", kMicroHei, 20);
    EXPECT_NEAR(label->getContentSize().width, 40.0f, kEps);
    label->setString("一二三");
    EXPECT_NEAR(label->getContentSize().width, 60.0f, kEps);
    label->setFontSize(30);
    EXPECT_NEAR(label->getContentSize().width, 90.0f, kEps);
    EXPECT_NE(label->getLetter(2), nullptr);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    EXPECT_EQ(label->getStringLength(), 0);
    // Letters that went are no longer children.
    EXPECT_EQ(label->getChildrenCount(), 0u);
}

TEST_F(LabelTest, CountsLettersInCodePoints) {
    Label* label = Label::createWithTTF("a你\xF0\x9F\x98\x80\xC3", kMicroHei, 20);
    // a, 你, an emoji and a cut-short sequence that reads as one replacement character.
    EXPECT_EQ(label->getStringLength(), 4);
    EXPECT_NE(label->getLetter(1), nullptr);
    EXPECT_EQ(label->getLetter(4), nullptr);
    EXPECT_EQ(label->getLetter(-1), nullptr);
}

TEST_F(LabelTest, MissingFontGivesAnEmptyLabelAndALogLine) {
    std::vector<std::string> warnings;
    setLogSink([&](LogLevel level, const std::string& line) {
        if (level >= LogLevel::Warning) {
            warnings.push_back(line);
        }
    });
    Label* label = Label::createWithTTF("text", "fonts/missing.ttf", 20);
    Label* bad = Label::createWithTTF("text", kMicroHei, 0);
    setLogSink({});
    for (Label* empty : {label, bad}) {
        ASSERT_NE(empty, nullptr);
        EXPECT_FALSE(empty->hasFont());
        EXPECT_EQ(empty->getContentSize(), Size::ZERO);
        EXPECT_EQ(empty->getLetter(0), nullptr);
    }
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("fonts/missing.ttf"), std::string::npos);
    EXPECT_TRUE(draw(label).empty());
}

TEST_F(LabelTest, SystemFontNamesFallBackToTheSystemFontFile) {
    FontAtlasCache::getInstance().setSystemFontFile(kMicroHei);
    Label* label = Label::createWithSystemFont("一", "Arial", 20);
    EXPECT_TRUE(label->hasFont());
    EXPECT_EQ(label->getTTFConfig().fontFilePath, kMicroHei);
    EXPECT_NEAR(label->getContentSize().width, 20.0f, kEps);
}

} // namespace
} // namespace engine
