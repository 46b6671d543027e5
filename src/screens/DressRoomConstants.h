#pragma once

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <array>

// The dressing rooms' fixed numbers and names: layout in design units (origin bottom left; positions inside a
// panel, a grid or a cell are from its bottom-left corner), the frames, texts and lists they use.
namespace dress_room {

// ---- Drawing order of the room's children ----
constexpr int kBackgroundZ = 0;
constexpr int kPanelZ = 0;
constexpr int kFrontPanelZ = 1; // the panel of the open tab
constexpr int kTabZ = -1;       // under its panel, sticking out on the left
constexpr int kLeaveZ = 0;
constexpr int kCoinBarZ = 0;
constexpr int kDialogZ = 2;
constexpr int kOwnedZ = 1;

// ---- Backgrounds ----
constexpr const char* kRoomBackground = "fitting-room-bg.png";
constexpr const char* kRoomCatwalk = "fitting-room-catwalk.png";
inline constexpr engine::Vec2 kRoomCatwalkPosition{53, 20};
constexpr const char* kMallBackground = "fitting-mall-bg2.png";
constexpr const char* kMallCabin = "fitting-mall-cabin.png";
inline constexpr engine::Vec2 kMallCabinPosition{39, 0};
inline constexpr engine::Vec2 kBackgroundPosition{320, 180};

// ---- The cat on the catwalk ----
constexpr float kCatScale = 0.219f;
inline constexpr engine::Vec2 kCatPosition{154.5f, 121.5f};
constexpr const char* kCatAnimation = "idel";
constexpr float kCatTimeScale = 1.0f;

// ---- Leave button ----
constexpr const char* kLeaveImage = "shop-back.png";
inline constexpr engine::Vec2 kLeavePosition{590, 310};

// ---- Category panels and tabs ----
constexpr const char* kPanelImage = "frame-gray.png";
constexpr const char* kCellImage = "frame-light.png";
constexpr const char* kWornCellImage = "frame-light2.png";
inline constexpr engine::Rect kCapInsets{15, 15, 150, 150};
inline constexpr engine::Size kPanelSize{315, 290};
inline constexpr engine::Vec2 kPanelPosition{315, 10};
inline constexpr engine::Vec2 kTabIconPosition{7, 4.5f};
inline constexpr engine::Vec2 kScrollPosition{15, 15};
inline constexpr engine::Size kScrollSize{310, 269.5f};
inline constexpr engine::Size kTopScrollSize{310, 255.5f};

constexpr const char* kHat = "hat";
constexpr const char* kNeck = "neck";
constexpr const char* kFoot = "foot";
constexpr const char* kTop = "top";
constexpr std::array<const char*, 3> kCategories{kHat, kNeck, kFoot};

// Tab y positions from the top; x is shared.
constexpr float kTabX = -44.0f;
constexpr std::array<float, 4> kTabY{225.5f, 173.5f, 121.5f, 69.5f};
constexpr const char* kRedTab = "collection-book-red.png";
constexpr const char* kBlueTab = "collection-book-blue.png";
constexpr const char* kYellowTab = "collection-book-yellow.png";
constexpr const char* kOrangeTab = "collection-book-orange.png";
constexpr const char* kHatIcon = "fitting-room-hat.png";
constexpr const char* kNeckIcon = "fitting-room-neckwear.png";
constexpr const char* kFootIcon = "fitting-room-shoes.png";
constexpr const char* kTopIcon = "fitting-mall-top.png";

// ---- Category grid: 4 columns ----
constexpr int kColumns = 4;
constexpr int kFewItems = 16; // fewer ids still fill a container of kMinRows + 1 rows
constexpr int kMinRows = 3;
constexpr float kGridWidth = 310.0f;
constexpr float kCellPitch = 75.0f;
constexpr float kColumnPitch = 73.5f;
constexpr float kGridLeft = 2.0f;
constexpr float kGridExtra = 85.0f;  // inner height beyond the rows
constexpr float kGridBottom = 15.0f; // of the lowest row
inline constexpr engine::Size kCellSize{60, 60};
constexpr float kCellPictureBox = 40.0f;
inline constexpr engine::Vec2 kCellPicturePosition{30, 30};
constexpr const char* kOwnedImage = "owned.png";
constexpr const char* kOwnedName = "owned";
constexpr const char* kOwnedKey = "owned";
inline constexpr engine::Vec2 kCellOwnedPosition{30, 60};
inline constexpr engine::Vec2 kOwnedTextPosition{17.5f, 7};
constexpr float kOwnedFontSize = 11.0f;
inline constexpr engine::Color3B kOwnedColor{235, 104, 119};

// ---- Top tab: 2 columns of wide cells ----
constexpr int kTopColumns = 2;
constexpr int kTopFewItems = 8;
constexpr int kTopMinRows = 3;
constexpr float kTopRowPitch = 94.0f;
constexpr float kTopColumnPitch = 149.0f;
constexpr float kTopGridLeft = 2.0f;
constexpr float kTopCellDrop = 79.0f; // first row's bottom below the container's top
inline constexpr engine::Size kTopCellSize{135, 80};
inline constexpr engine::Vec2 kTopOwnedPosition{15, 5};
constexpr float kTopPictureBox = 60.0f;
inline constexpr engine::Vec2 kTopPicturePosition{95, 40};
constexpr const char* kRankBadge = "fitting-mall-no..png";
inline constexpr engine::Vec2 kRankBadgePosition{17.5f, 36};
constexpr const char* kRankFormat = "NO.%d";
inline constexpr engine::Vec2 kRankPosition{32.5f, 24.5f};
constexpr float kRankFontSize = 14.0f;
// The featured pieces, shown as NO.1 to NO.10.
constexpr std::array<int, 10> kTopItems{30122, 30140, 30146, 30120, 30121, 30143, 30162, 30521, 30160, 30180};

// ---- Coin bar (mall) ----
inline constexpr engine::Vec2 kCoinBarPosition{315, 315};
constexpr const char* kCoinBarImage = "money-bar.png";
constexpr const char* kPlusImage = "plus.png";
inline constexpr engine::Vec2 kPlusPosition{96, 2.5f};
inline constexpr engine::Vec2 kCoinLabelPosition{94.5f, 22};
constexpr float kCoinFontSize = 14.0f;

// ---- Texts ----
inline constexpr engine::Color3B kTextColor{124, 115, 127};
constexpr const char* kFontFile = "fonts/default.ttf";
constexpr const char* kMoneyPlusKey = "money_plus";
constexpr const char* kNoVideoMoneyKey = "money_plus_no_video";
constexpr const char* kLoadingVideoKey = "loading_video";
constexpr const char* kImportKey1 = "import_from_1";
constexpr const char* kImportKey2 = "import_from_2";
constexpr const char* kCannotBuyKey = "can_not_buy_item";
constexpr const char* kCostSeparator = "\n";

// ---- What is listed ----
// Worn while nothing else is, and always listed in the home room.
constexpr std::array<int, 3> kDefaultItems{30000, 30001, 30002};
// The malls whose clothes the mall lists, in this order; each list is the planet's word + kMallSuffix, and the
// planet's word is also the text key of its name.
constexpr std::array<const char*, 3> kMallPlanets{"tapir", "japandesu", "prairie"};
constexpr const char* kMallSuffix = "-mall";
constexpr int kDailyQuestDress = 3;

} // namespace dress_room
