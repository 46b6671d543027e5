#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

// The shop's, the sell screen's and the workshop's fixed numbers and names: layout in design units (origin bottom
// left; positions inside a cell or a tag are from its bottom-left corner), the frames, text keys, placement and
// talk they use.
namespace shop_view {

// ---- Drawing order ----
constexpr int kBackgroundZ = 0;
constexpr int kCellZ = 1;      // in the content node
constexpr int kSubScreenZ = 1; // the sell screen over the shop, the bag over the workshop
constexpr int kCoinZ = 2;
constexpr int kPopupZ = 2; // dialogs and the tutorial talk

// ---- Screen ----
constexpr const char* kShopBackground = "shop-bg.png";
constexpr const char* kWorkshopBackground = "workshop-bg.png";
inline constexpr engine::Vec2 kScreenCentre{320, 180};
constexpr const char* kCoinFrame = "coin-g-1.png";
inline constexpr engine::Vec2 kCoinIconPosition{30, 340};
constexpr const char* kFontFile = "fonts/default.ttf";
constexpr float kCoinFontSize = 20.0f;
constexpr const char* kCoinFormat = "%d";
inline constexpr engine::Vec2 kCoinLabelPosition{130, 350};
inline constexpr engine::Vec2 kTopRightAnchor{1, 1};

// The three buttons along the top, anchored at their bottom left.
constexpr float kButtonY = 310.0f;
constexpr const char* kRefreshFrame = "shop-update.png";
constexpr float kRefreshX = 500.0f;
constexpr const char* kSellFrame = "shop-sell.png";
constexpr const char* kBagFrame = "bag.png";
constexpr float kMiddleButtonX = 545.0f;
constexpr const char* kLeaveFrame = "shop-back.png";
constexpr float kLeaveX = 590.0f;

// ---- Offer ----
constexpr int kOfferSize = 10;
constexpr int kColumns = 5;
constexpr float kCellLeft = 48.0f;
constexpr float kCellPitchX = 116.0f;
constexpr float kRow0Y = 163.5f;
constexpr float kRow1Y = 36.5f;
// Running setting of the level scene marking an offered item bought: prefix + item id.
constexpr const char* kSoldOutPrefix = "shop-item-sell-";

// ---- Offer cell ----
inline constexpr engine::Size kCellSize{80, 80};
constexpr float kPictureBox = 80.0f;
inline constexpr engine::Vec2 kPicturePosition{40, 40};
constexpr const char* kPriceTagFrame = "shop-price-tag.png";
inline constexpr engine::Vec2 kPriceTagPosition{40, -17.5f};
constexpr const char* kPriceFormat = "%s\n$%d";
constexpr float kPriceFontSize = 12.0f;
inline constexpr engine::Vec2 kPriceTextPosition{40, 17.5f}; // in the price tag
constexpr float kPriceTextWidth = 80.0f;
constexpr float kSoldOutFontSize = 15.0f;
constexpr int kCellOpen = 0;
constexpr int kCellTaken = 1; // bought or crafted on this screen

// ---- Dialogs ----
constexpr float kItemInfoScale = 0.8f;
constexpr const char* kBuyKey = "buy";
constexpr const char* kSellKey = "sell";
constexpr const char* kCraftKey = "craft";
constexpr const char* kCancelKey = "cancel";
constexpr const char* kSoldOutKey = "sellout";
constexpr const char* kCannotBuyKey = "can_not_buy_item";
constexpr const char* kRefreshInfoKey = "refresh_shop_info";
constexpr const char* kLoadingVideoKey = "loading_video";
constexpr const char* kRefreshPlacement = "refresh_shop";
constexpr const char* kCostSeparator = "\n";

// ---- Sell screen ----
constexpr float kSellPanelHeight = 275.0f;
// A piece sells for this share of its value, cut toward zero.
constexpr double kSellShare = 0.3;

// ---- Workshop tutorial ----
constexpr const char* kTutorialStory = "story/chapter1.json";
constexpr const char* kTutorialKey = "begin10";
constexpr const char* kTutorialStep = "1";

} // namespace shop_view
