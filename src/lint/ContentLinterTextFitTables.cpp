#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "engine/base/Json.h"
#include "lint/ContentLinter.h"
#include "lint/LanguageTableLinter.h"
#include "lint/TextFrame.h"
#include "screens/CollectionInfo.h"
#include "screens/CollectionView.h"
#include "screens/ShopConstants.h"
#include "ui/CraftViewDialog.h"
#include "ui/DressViewDialog.h"
#include "ui/LevelViewDialog.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using text_frame::kRim;

// A dialog title centred beside the dialog's picture: it may reach the picture on one side and the frame's rim on
// the other, as far each way from its centre.
constexpr float besidePicture(float frameWidth, float titleX, float pictureX, float pictureBox) {
    return 2 * std::min(titleX - (pictureX + pictureBox / 2), frameWidth - kRim - titleX);
}

namespace collection_book = Koboru::collection_book;
namespace collection_card = Koboru::collection_card;

// The price tag under a shop or workshop cell: the item's name on the first of its two lines.
constexpr TextFrame kOfferName{"shop cell name", shop_view::kPriceTextWidth, shop_view::kPriceFontSize};
// The buy and sell question: the name over its price, the whole text shrunk to the dialog's scale.
constexpr TextFrame kOfferDialogName{"shop dialog name", dialog_layout::kMaxInfoWidth / shop_view::kItemInfoScale,
                                     dialog_layout::kInfoFontSize};
constexpr TextFrame kCraftDialogName{
    "workshop dialog name",
    besidePicture(craft_view_layout::kFrameSize.width, craft_view_layout::kInfoPosition.x,
                  craft_view_layout::kPicturePosition.x, craft_view_layout::kPictureBox.width),
    craft_view_layout::kInfoFontSize};
constexpr TextFrame kDressDialogName{
    "dressing-room dialog name",
    besidePicture(dress_view_layout::kFrameSize.width, dress_view_layout::kInfoPosition.x,
                  dress_view_layout::kPicturePosition.x, dress_view_layout::kPictureBox.width),
    dress_view_layout::kInfoFontSize};
// The cell's name box wraps at its own width.
constexpr TextFrame kCollectionItemName{"collection cell name", collection_book::kItemNameSize.width,
                                        collection_book::kItemNameFontSize, collection_book::kItemNameSize.height};
constexpr TextFrame kCollectionVisitName{"collection cell name", collection_book::kVisitCellSize.width,
                                         collection_book::kVisitNameFontSize};
constexpr TextFrame kCardName{"collection card name", collection_card::kPanelSize.width - 2 * kRim,
                              collection_card::kNameFontSize};
// The card's description: wrapped at its box's width, in no more lines than the box holds.
constexpr TextFrame kCardText{"collection card description", collection_card::kDescribeSize.width,
                              collection_card::kDescribeFontSize, collection_card::kDescribeSize.height};
constexpr TextFrame kLevelDialogName{"level dialog name", level_view_layout::kFrameSize.width - 2 * kRim,
                                     level_view_layout::kInfoFontSize};

// The frames an item's name shows in, narrowest first; a name is reported at the first it overflows.
std::vector<const TextFrame*> itemFrames(const rapidjson::Value& item) {
    std::vector<const TextFrame*> frames;
    const std::string sellLocation = engine::json::getString(item, "sell_location");
    if (!sellLocation.empty()) {
        frames.push_back(&kOfferName);
    }
    const bool collected = engine::json::getBool(item, "collection_book");
    if (collected) {
        frames.push_back(&kCollectionItemName);
    }
    frames.push_back(&kOfferDialogName);
    if (sellLocation == collection_book::kSellCraft) {
        frames.push_back(&kCraftDialogName);
    }
    if (item_type::isClothes(ItemHelper::GetItemType(engine::json::getString(item, "type")))) {
        frames.push_back(&kDressDialogName);
    }
    if (collected) {
        frames.push_back(&kCardName);
    }
    return frames;
}

} // namespace

void ContentLinter::CheckTableTextFit(TextMeasure& measure) {
    // Each table in the root language and in every language folder that holds it.
    const auto eachLanguage =
        [&](const char* file, const rapidjson::Value& root,
            const std::function<void(const rapidjson::Value&, const std::string&, const std::string&)>& check) {
            if (loaded(file) && root.IsObject()) {
                check(root, file, LanguageHelper::kChineseName);
            }
            for (const std::string folder : LanguageTableLinter::kLanguageFolders) {
                const std::vector<uint8_t> bytes = _pack.read(folder + file);
                rapidjson::Document doc;
                // The language rule reports a table that does not read.
                if (!bytes.empty() &&
                    engine::json::read(doc, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}) &&
                    doc.IsObject()) {
                    check(doc, folder + file, folder.substr(0, folder.find('/')));
                }
            }
        };
    // One member of every entry, in the frames it shows in.
    const auto texts = [&](const rapidjson::Value& table, const std::string& file, const std::string& language,
                           const char* member, const auto& framesOf) {
        for (const auto& entry : table.GetObject()) {
            const std::string text = engine::json::getString(entry.value, member);
            const std::string place = std::string(entry.name.GetString()) + " " + member + " (" + language + ")";
            for (const TextFrame* frame : framesOf(entry.value)) {
                if (!CheckFit(measure, *frame, text, file, place)) {
                    break;
                }
            }
        }
    };
    using Frames = std::vector<const TextFrame*>;
    eachLanguage(kItemFile, _items,
                 [&](const rapidjson::Value& table, const std::string& file, const std::string& language) {
                     texts(table, file, language, "name", itemFrames);
                     texts(table, file, language, "desc", [](const rapidjson::Value& item) {
                         return engine::json::getBool(item, "collection_book") ? Frames{&kCardText} : Frames{};
                     });
                 });
    eachLanguage(kVisitFile, _visits,
                 [&](const rapidjson::Value& table, const std::string& file, const std::string& language) {
                     texts(table, file, language, "name", [](const rapidjson::Value&) {
                         return Frames{&kCollectionVisitName, &kCardName};
                     });
                     texts(table, file, language, "desc", [](const rapidjson::Value&) { return Frames{&kCardText}; });
                 });
    eachLanguage(
        kLevelFile, _levels, [&](const rapidjson::Value& table, const std::string& file, const std::string& language) {
            texts(table, file, language, "name", [](const rapidjson::Value&) { return Frames{&kLevelDialogName}; });
        });
}
