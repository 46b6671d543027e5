// The home room's photo: the room without its UI in a frame, saved in the writable folder, then shown in the
// photo book with its share button.

#include "screens/Room.h"

#include "data/LanguageHelper.h"
#include "data/Util.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "services/FBHandler.h"

namespace Koboru {

using namespace room_layout;
using namespace room_photo;

void Room::TakePhoto() {
    engine::Sprite* frame = engine::Sprite::create(kFrameFile);
    if (frame) {
        frame->setPosition(kCentre);
        addChild(frame, kScreenZ);
    }
    engine::RefPtr<engine::RenderTexture> target(
        engine::RenderTexture::create(kWidth, kHeight, engine::RenderTexture::PixelFormat::RGBA8888));
    SetUINodeVisible(false);
    target->render(this);
    SetUINodeVisible(true);
    if (frame) {
        frame->removeFromParent();
    }
    // The callback runs at the next frame; by then the room may have gone.
    const bool saved = target->saveToFile(kFile, true, [self = _self](engine::RenderTexture*, const std::string& path) {
        if (Room* room = *self) {
            room->ShowPhoto(path);
        }
    });
    if (!saved) {
        engine::logAt(engine::LogLevel::Warning, "room: the photo could not be written to %s%s; no photo this time",
                      engine::FileUtils::getInstance().getWritablePath().c_str(), kFile);
    }
}

void Room::ShowPhoto(const std::string& path) {
    // Every photo has the same name: the cache would otherwise keep showing the first one.
    if (!engine::TextureCache::getInstance().reloadTexture(path)) {
        engine::logAt(engine::LogLevel::Warning, "room: the photo %s cannot be read back", path.c_str());
        return;
    }
    engine::Sprite* photo = engine::Sprite::create(path);
    photo->setPosition(kCentre);
    photo->setTag(kShrinkingPhotoTag);
    addChild(photo, kScreenZ);
    // The photo is the room's child, so the room is there when the book opens.
    photo->runAction(engine::Sequence::create(engine::ScaleTo::create(kShrinkSeconds, kShrinkScale),
                                              engine::CallFunc::create([this, path] { OpenPhotoBook(path); }),
                                              engine::RemoveSelf::create()));
}

void Room::OpenPhotoBook(const std::string& path) {
    engine::Node* book = engine::Node::create();
    book->setTag(kBookTag);
    engine::Sprite* page = engine::Sprite::createWithSpriteFrameName(kBookImage);
    page = page ? page : engine::Sprite::create();
    page->setPosition(kCentre);
    book->addChild(page, kBookZ);
    // A tap outside the book closes it.
    book->addChild(Util::GetFullMask(book, page), kMaskZ);

    if (engine::Sprite* photo = engine::Sprite::create(path)) {
        photo->setAnchorPoint(engine::Vec2::ZERO);
        photo->setPosition(kPhotoPosition);
        photo->setScale(kPhotoScale);
        book->addChild(photo, kPhotoZ);
    }

    engine::ui::Button* share =
        engine::ui::Button::create(kShareImage, kShareImage, {}, engine::ui::TextureResType::PLIST);
    share->setAnchorPoint(engine::Vec2::ZERO);
    share->setPosition(kSharePosition);
    share->setTitleFontName(kShareFont);
    share->setTitleFontSize(kShareFontSize);
    share->setTitleText(LanguageHelper::getString(kShareKey));
    share->getTitleLabel()->setPosition(kShareTitlePosition);
    // Without a logged-in user this only starts the log-in; the player taps again afterwards.
    share->addClickEventListener([path](engine::Ref*) { FBHandler::getInstance().ShareRoomPhoto(path); });
    book->addChild(share, kBookZ);
    addChild(book, kScreenZ);
}

} // namespace Koboru
