/*
 * Extends the base box to a level preview with three pictures and a description. The base's own
 * picture becomes the first of the array, so the picture setters treat all three alike by index.
 * Names, silhouettes and the "go next" look are set independently after create, and each call
 * changes only its own aspect of the nodes that init built.
 */
#include "ui/LevelViewDialog.h"

#include "data/LanguageHelper.h"
#include "engine/base/Log.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "ui/Shader.h"

LevelViewDialog* LevelViewDialog::create() {
    auto* dialog = new LevelViewDialog();
    dialog->init();
    dialog->autorelease();
    return dialog;
}

bool LevelViewDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    using namespace level_view_layout;
    setFrameSize(kFrameSize);
    _yesButton->setTitleText(LanguageHelper::getString(kYesKey));
    _noButton->setTitleText(LanguageHelper::getString(kNoKey));
    _infoLabel->setFontSize(kInfoFontSize);
    _infoLabel->setPosition(kInfoPosition);

    // Slot 0 borrows the picture that the base made, which is why the creating loop starts at 1;
    // the positioning loop below covers all three.
    _pictures[0] = _picture;
    for (int i = 1; i < kPictureCount; ++i) {
        _pictures[i] = engine::Sprite::create();
        _pictures[i]->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        _frame->addChild(_pictures[i]);
    }
    for (int i = 0; i < kPictureCount; ++i) {
        // The centres lie 84 apart (71, 155, 239) around the middle of the 310-wide frame, so
        // pictures fitted to 65 wide keep at least 19 between them.
        _pictures[i]->setPosition(kPicturePositions[i]);
    }

    _descLabel = makeLabel("", kDescFontSize, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    _descLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _descLabel->setPosition(kDescPosition);
    _frame->addChild(_descLabel);
    return true;
}

engine::Sprite* LevelViewDialog::getPictureAt(int index) const {
    // An index such as -1 or 3 gives null instead of reading past the array.
    return index >= 0 && index < kPictureCount ? _pictures[index] : nullptr;
}

void LevelViewDialog::setTitleAndDesc(const std::string& title, const std::string& desc) {
    _infoLabel->setString(title);
    _descLabel->setString(desc);
}

void LevelViewDialog::setFrameName(const std::string& name1, const std::string& name2, const std::string& name3) {
    // Pointers avoid copying the strings; they are used only during this call, while the arguments
    // are alive.
    const std::string* names[kPictureCount] = {&name1, &name2, &name3};
    for (int i = 0; i < kPictureCount; ++i) {
        if (!names[i]->empty()) {
            showFitted(_pictures[i], *names[i], level_view_layout::kPictureBox);
        }
    }
}

void LevelViewDialog::setBlackFrame(bool black1, bool black2, bool black3) {
    const bool flags[kPictureCount] = {black1, black2, black3};
    for (int i = 0; i < kPictureCount; ++i) {
        // All three states are set on each call, so a flag left false also undoes an earlier
        // silhouette.
        _pictures[i]->setGLProgramState(flags[i] ? Shader::getBlackProgramState() : nullptr);
    }
}

void LevelViewDialog::setGoNext() {
    // The title changes even when the button picture below is missing.
    _yesButton->setTitleText(LanguageHelper::getString(level_view_layout::kGoNextKey));
    // A missing picture would leave the button blank; it keeps the plain one instead.
    if (engine::SpriteFrameCache::getInstance().getSpriteFrameByName(level_view_layout::kGoNextButtonImage)) {
        _yesButton->loadTextureNormal(level_view_layout::kGoNextButtonImage, engine::ui::TextureResType::PLIST);
    } else {
        engine::logAt(engine::LogLevel::Warning, "dialog: no sprite frame \"%s\"",
                      level_view_layout::kGoNextButtonImage);
    }
}
