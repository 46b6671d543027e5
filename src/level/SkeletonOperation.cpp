/*
 * Dresses a skeleton by turning worn item ids into attachment names and setting those on fixed
 * slots. SetCurrentSkin reads the ids from the game record, SetItemID derives names and slots from
 * the item's setting, and SetSlotAttement does the lookup in the skin. Dressing keeps no state
 * between calls, so the slot indexes gathered by init serve only those who ask for them.
 */
#include "level/SkeletonOperation.h"

#include "data/ItemHelper.h"
#include "engine/base/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/Slot.h"
#include "record/GameRecord.h"

#include <string>

namespace Koboru {

using namespace SkeletonDressing;

namespace {

// Returning a reference to the static pointer lets getInstance fill it and destroyInstance null
// it, after which the next getInstance builds a new object.
SkeletonOperation*& instanceSlot() {
    static SkeletonOperation* instance = nullptr;
    return instance;
}

constexpr const char* kClothingSlots[] = {kHatSlot, kNeckSlot, kLeftFootSlot, kRightFootSlot};

// The record keeps 0 for a place where nothing is worn.
int wornOr(int worn, int fallback) {
    return worn != 0 ? worn : fallback;
}

} // namespace

SkeletonOperation& SkeletonOperation::getInstance() {
    SkeletonOperation*& instance = instanceSlot();
    if (!instance) {
        instance = new SkeletonOperation();
        instance->init();
    }
    return *instance;
}

void SkeletonOperation::destroyInstance() {
    SkeletonOperation*& instance = instanceSlot();
    if (instance) {
        instance->release();
        instance = nullptr;
    }
}

bool SkeletonOperation::init() {
    const auto data =
        engine::SkeletonData::createFromFiles(CatSkeleton::kJsonFile, CatSkeleton::kAtlasFile, CatSkeleton::kLoadScale);
    // Cleared first so that a repeated init leaves no index from an earlier read.
    _slotIndexes.clear();
    for (const char* name : kClothingSlots) {
        const int index = data->findSlotIndex(name);
        // A negative index means the slot was not found. Data that is empty as a whole gives no
        // warning here, which avoids one for each clothing slot.
        if (index >= 0) {
            _slotIndexes[name] = index;
        } else if (!data->isEmpty()) {
            engine::logAt(engine::LogLevel::Warning, "SkeletonOperation: the cat skeleton has no slot \"%s\"", name);
        }
    }
    return true;
}

void SkeletonOperation::SetSlotAttement(engine::SkeletonNode* skeleton, const std::string& slotName,
                                        const std::string& attachmentName) {
    if (!skeleton) {
        return;
    }
    engine::Slot* slot = skeleton->findSlot(slotName);
    if (!slot) {
        return;
    }
    const engine::Skin* skin = skeleton->getSkeletonData().findSkin(kSkinName);
    if (!skin) {
        return;
    }
    // The skin files attachments under the slot indexes of this skeleton's own data; for the cat skeleton they
    // are the indexes read at init.
    slot->setAttachment(skin->getAttachment(slot->getIndex(), attachmentName));
}

void SkeletonOperation::SetItemID(engine::SkeletonNode* skeleton, int itemId) {
    if (itemId == 0) {
        return;
    }
    const ItemSetting item = ItemHelper::getItemSetting(std::to_string(itemId));
    const std::string& picture = item.picture;
    // Cuts the last four characters: "cap.png" becomes "cap". A picture name of four characters or
    // fewer gives an empty name.
    const std::string name =
        picture.size() > kPictureExtensionLength ? picture.substr(0, picture.size() - kPictureExtensionLength) : "";
    switch (item.item_type) {
    case item_type::kClothesHat:
        SetSlotAttement(skeleton, kHatSlot, name);
        break;
    case item_type::kClothesNeck:
        SetSlotAttement(skeleton, kNeckSlot, name);
        break;
    case item_type::kClothesFoot:
        // One shoe item fills two slots: "boot.png" sets "boot-left" on the left slot and
        // "boot-right" on the right one.
        SetSlotAttement(skeleton, kLeftFootSlot, name + kLeftFootSuffix);
        SetSlotAttement(skeleton, kRightFootSlot, name + kRightFootSuffix);
        break;
    default:
        break;
    }
}

void SkeletonOperation::SetCurrentSkin(engine::SkeletonNode* skeleton) {
    const GameRecord& record = GameRecord::getInstance();
    // A recorded 0 is replaced before SetItemID sees it, since SetItemID ignores 0 and would leave
    // the slot's earlier picture in place. A hat of 0 thus puts on item 30000.
    SetItemID(skeleton, wornOr(record.playerSkinHat, kDefaultHat));
    SetItemID(skeleton, wornOr(record.playerSkinFoot, kDefaultFoot));
    SetItemID(skeleton, wornOr(record.playerSkinNeck, kDefaultNeck));
}

} // namespace Koboru
