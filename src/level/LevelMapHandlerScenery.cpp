/*
 * Builds and moves the scenery behind and before the level. Each background row is made of three
 * copies of one picture that take turns as left, current and right, so the row can scroll without
 * end. The sprites are created first, then given their pictures, and only then cut, because the
 * cut reads the final textures and positions. Loading also picks the callback that now and then
 * sends a bird or a dinosaur across the view; these remove themselves when their walk ends.
 */
#include "level/LevelMapHandler.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/sprites/ParticleSystemQuad.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "level/LevelMapStreamingConfig.h"
#include "level/SceneryCover.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Koboru {

using namespace LevelMapStreaming;

namespace {

// Indices into a row of _backgrounds. They name roles, not fixed sprites: backGroundUpdate moves
// the sprites between them.
constexpr int kLeft = 0;
constexpr int kCurrent = 1;
constexpr int kRight = 2;

// The pattern must take exactly one int. snprintf cuts a name longer than 63 characters instead of
// writing past the buffer.
std::string frameName(const char* pattern, int number) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

// The frames the cache holds, in order; a missing one is left out.
engine::Animation* animationOf(const std::vector<std::string>& names, float seconds) {
    std::vector<engine::SpriteFrame*> frames;
    for (const std::string& name : names) {
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
            frames.push_back(frame);
        }
    }
    return engine::Animation::createWithSpriteFrames(frames, seconds);
}

// A sprite that loops the frames and walks along path, then leaves its parent; null when its first frame is
// missing.
engine::Sprite* makeWalker(const std::vector<std::string>& names, float frameSeconds, float scale) {
    // names must not be empty, since front() is read without a test. Only the looping animation
    // and the scale are set here; the caller gives the sprite its position and its walk, and adds
    // it to the scene.
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(names.front());
    if (!sprite) {
        engine::logAt(engine::LogLevel::Warning, "Level scenery: frame %s is missing", names.front().c_str());
        return nullptr;
    }
    sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animationOf(names, frameSeconds))));
    sprite->setScale(scale);
    return sprite;
}

// The bound must be positive, as a modulo by 0 is undefined. A bound of 5 turns 13 into 3.
int randomBelow(int bound) {
    return engine::Random::shared().next() % bound;
}

} // namespace

// The sprites have no picture yet. This must run before LoadBackGround, which skips sprites that
// do not exist instead of making them.
void LevelMapHandler::createScenerySprites() {
    for (int row = 0; row < kRows; ++row) {
        for (int role = 0; role < kCopies; ++role) {
            engine::Sprite* sprite = engine::Sprite::create();
            addChild(sprite, kRowZOrders[row]);
            _backgrounds[row][role] = sprite;
        }
    }
    _mask = engine::Sprite::create();
    addChild(_mask.get(), kMaskZOrder);
}

// An index out of range gives null. The copy behind a role changes whenever backGroundUpdate turns
// the roles, so a caller should ask again rather than keep the pointer.
engine::Sprite* LevelMapHandler::getBackground(int row, int role) const {
    if (row < 0 || row >= kRows || role < 0 || role >= kCopies) {
        return nullptr;
    }
    return _backgrounds[row][role].get();
}

void LevelMapHandler::LoadBackGround() {
    const std::string* pictures[kRows] = {&_properties.bgNear, &_properties.bgMid, &_properties.bgFar};
    for (int row = 0; row < kRows; ++row) {
        for (auto& sprite : _backgrounds[row]) {
            if (!sprite) {
                continue;
            }
            // An empty name leaves the sprite with the texture it had.
            if (!pictures[row]->empty()) {
                sprite->setTexture(*pictures[row]);
            }
            sprite->setAnchorPoint(engine::Vec2::ZERO);
            sprite->setPosition(0.0f, 0.0f);
        }
    }
    // Each copy of the first row gets its own emitter as a child, so the blossoms scroll along
    // with the copy that carries them.
    if (_properties.sakura) {
        for (auto& sprite : _backgrounds[0]) {
            engine::ParticleSystemQuad* blossoms =
                sprite ? engine::ParticleSystemQuad::create(kSakuraParticles) : nullptr;
            if (blossoms) {
                blossoms->setPosition(kSakuraX, kSakuraY);
                sprite->addChild(blossoms, kSakuraZOrder);
            }
        }
    }
    if (_mask && !_properties.mask.empty()) {
        _mask->setTexture(_properties.mask);
        _mask->setAnchorPoint(engine::Vec2::ZERO);
        _mask->setPosition(0.0f, 0.0f);
        _mask->setContentSize({kMaskWidth, kMaskHeight});
    }
    // Has to follow the textures and positions set above: a row counts as covering the view only
    // if its copies stand at height 0 and share one texture.
    cutHiddenSceneryRows();
    // Cleared first, so a level with neither animal has no callback. If both are asked for, the
    // dinosaur replaces the bird, because it is assigned last.
    _sceneryCallback = nullptr;
    if (_properties.bird) {
        _sceneryCallback = &LevelMapHandler::AddBirdEnvirment;
    }
    if (_properties.dinosaur) {
        _sceneryCallback = &LevelMapHandler::AddDinosaurEnvirment;
    }
}

// Describes each row to SceneryCover, which answers with the part of it to draw, and puts a
// matching frame on the copies. A row without a valid texture keeps its default description, whose
// height of 0 makes the second loop pass it by.
void LevelMapHandler::cutHiddenSceneryRows() {
    const float viewWidth = engine::Director::getInstance().getVisibleSize().width;
    std::vector<SceneryCover::Row> rows(kRows);
    for (int row = 0; row < kRows; ++row) {
        const auto& copies = _backgrounds[row];
        engine::Texture2D* texture = copies[kCurrent] ? copies[kCurrent]->getTexture() : nullptr;
        if (!texture || !texture->isValid()) {
            continue;
        }
        SceneryCover::Row& r = rows[row];
        r = SceneryCover::rowOf(*texture);
        // The copies lie side by side at the bottom of the view, each as wide as the view or wider.
        r.spansView = texture->getContentSize().width >= viewWidth;
        // One copy that is missing, tinted, see-through, scaled, turned or raised is enough to
        // clear spansView for the whole row, since what lies behind could then show through or
        // beside it.
        for (const auto& copy : copies) {
            r.spansView = r.spansView && copy && copy->getTexture() == texture && copy->getDisplayedOpacity() == 255 &&
                          copy->getDisplayedColor() == engine::Color3B::WHITE && copy->getScaleX() == 1.0f &&
                          copy->getScaleY() == 1.0f && copy->getRotation() == 0.0f && copy->getPositionY() == 0.0f;
        }
    }
    const std::vector<SceneryCover::Drawn> drawn = SceneryCover::drawnRows(rows);
    for (int row = 0; row < kRows; ++row) {
        engine::Texture2D* texture = _backgrounds[row][kCurrent] ? _backgrounds[row][kCurrent]->getTexture() : nullptr;
        if (rows[row].rows.height == 0 || !texture) {
            continue;
        }
        // Always set, so a second load with another picture undoes an earlier cut.
        for (auto& copy : _backgrounds[row]) {
            if (copy && copy->getTexture() == texture) {
                copy->setSpriteFrame(SceneryCover::frameOf(texture, drawn[row]));
            }
        }
    }
}

// Shifts each row by dx over its divisor, so rows with a larger divisor move less and look farther
// away: a dx of 6 with a divisor of 3 moves the row by 2.
void LevelMapHandler::backGroundUpdate(float dx) {
    for (int row = 0; row < kRows; ++row) {
        auto& copies = _backgrounds[row];
        if (!copies[kLeft] || !copies[kCurrent] || !copies[kRight]) {
            continue;
        }
        // The roles turn: the old right copy becomes the left, the left the current, the current the right.
        const auto rotate = [&copies] {
            auto oldLeft = copies[kLeft];
            copies[kLeft] = copies[kRight];
            copies[kRight] = copies[kCurrent];
            copies[kCurrent] = oldLeft;
        };
        const float w = copies[kCurrent]->getContentSize().width;
        copies[kLeft]->setPositionX(copies[kCurrent]->getPositionX() - w);
        copies[kCurrent]->setPositionX(copies[kCurrent]->getPositionX() + dx / kRowDivisors[row]);
        copies[kRight]->setPositionX(copies[kCurrent]->getPositionX() + w);
        // Moving left can turn the roles twice in one call. With w = 1000, the current copy at
        // -995 and a step of -10, the right copy lands at -5. The first turn makes it the left
        // copy; the test below then holds (-5 + 1000 >= 0) and turns again. The former right copy
        // ends as current at -5, with its neighbours at -1005 and 995.
        if (copies[kRight]->getPositionX() <= 0.0f) {
            copies[kLeft]->setPositionX(copies[kRight]->getPositionX() + w);
            rotate();
        }
        if (copies[kLeft]->getPositionX() + w >= 0.0f) {
            copies[kRight]->setPositionX(copies[kLeft]->getPositionX() - w);
            rotate();
        }
    }
}

void LevelMapHandler::AddBirdEnvirment() {
    // Only a draw of 0 goes on, so with a bound of 300 about one call in 300 sends a bird.
    if (randomBelow(kBirdChance) != 0) {
        return;
    }
    const std::vector<std::string> names(std::begin(kBirdFrames), std::end(kBirdFrames));
    engine::Sprite* bird = makeWalker(names, kBirdFrameSeconds, kBirdScale);
    if (!bird) {
        return;
    }
    // Drawn once and used for both ends of the path, so the bird flies level.
    const float y = kBirdBaseY + static_cast<float>(randomBelow(kBirdSpreadY));
    bird->setPosition(kBirdStartX, y);
    // RemoveSelf has to come last in the sequence; without it, every bird that has crossed would
    // stay a child of the map.
    bird->runAction(
        engine::Sequence::create(engine::MoveTo::create(kBirdSeconds, {kBirdEndX, y}), engine::RemoveSelf::create()));
    addChild(bird, kBirdZOrder);
}

void LevelMapHandler::AddDinosaurEnvirment() {
    if (randomBelow(kDinosaurChance) != 0) {
        return;
    }
    std::vector<std::string> names;
    for (int i = kDinosaurFirstFrame; i <= kDinosaurLastFrame; ++i) {
        // One number inside the range is left out of the animation.
        if (i != kDinosaurSkippedFrame) {
            names.push_back(frameName(kDinosaurFramePattern, i));
        }
    }
    engine::Sprite* dinosaur = makeWalker(names, kDinosaurFrameSeconds, kDinosaurScale);
    if (!dinosaur) {
        return;
    }
    dinosaur->setPosition(kDinosaurStartX, kDinosaurBaseY + static_cast<float>(randomBelow(kDinosaurSpreadY)));
    // MoveBy is relative, so the random height chosen above holds for the whole walk.
    dinosaur->runAction(engine::Sequence::create(engine::MoveBy::create(kDinosaurSeconds, {kDinosaurWalkX, 0.0f}),
                                                 engine::RemoveSelf::create()));
    addChild(dinosaur, kDinosaurZOrder);
}

} // namespace Koboru
