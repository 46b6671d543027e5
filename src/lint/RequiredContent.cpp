/*
 * Builds the list of names that the code itself fixes, so the lint can look each one up in the
 * pack. Builtin fills a fresh instance screen by screen, partly from string literals and partly
 * from the constants and tables of the screens' own headers, so a changed constant or a new table
 * row reaches the list without an edit here. Entries pass through add, which stores kind, name and
 * owner in call order. The pack is not consulted at this point, and callers may append more to the
 * returned instance.
 */
#include "lint/RequiredContent.h"

#include "app/Beginner.h"
#include "app/HomeScene.h"
#include "record/TimedRewards.h"
#include "screens/CollectionInfo.h"
#include "screens/CollectionView.h"
#include "screens/DailyQuestConstants.h"
#include "screens/DressRoomConstants.h"
#include "screens/PlanetConstants.h"
#include "screens/PlanetSetting.h"
#include "screens/RoomEnergyLayout.h"
#include "screens/ShopConstants.h"
#include "screens/StarMap.h"

#include <cstdio>
#include <set>
#include <string>

// Both strings come by value and are moved in, so the entry owns its text and callers may pass
// temporaries or a local buffer. There is no check for an equal entry: a name added twice is
// listed twice.
void RequiredContent::add(Kind kind, std::string name, std::string owner) {
    _names.push_back({kind, std::move(name), std::move(owner)});
}

void RequiredContent::addAll(Kind kind, const std::vector<std::string>& names, const std::string& owner) {
    for (const std::string& name : names) {
        add(kind, name, owner);
    }
}

RequiredContent RequiredContent::Builtin() {
    using K = Kind;
    // Several screens below sit in their own braces to keep their using directives apart:
    // kBackground, for one, is taken from home_scene in one block and from star_map in the next.
    RequiredContent r;
    r.add(K::Talk, "default-1", "talk scene (fallback for a missing talk)");
    // A talk id is the dialog key, a dash and the step, as in the literal default-1 above. The
    // std::string at the front is what makes + join text, since two C strings cannot be added.
    r.add(K::Talk, std::string(Koboru::beginner::kStoryKey) + "-" + Koboru::beginner::kStoryStep, "tutorial start");

    // A text key that several screens show is listed under one of them, so the owner in a report
    // need not be its only user.
    r.addAll(K::TextKey,
             {"yes", "no", "buy", "cancel", "craft_info", "try_dress", "level_info_go", "level_info_go_next",
              "level_info_cancel"},
             "dialog boxes");
    r.addAll(K::TextKey, {"story", "normal_dialog", "cancel_dialog", "enter_name", "default_name", "enter_text"},
             "talk scene");
    r.addAll(K::TextKey, {"unlimited_jump_info", "leave_level_info"}, "level play screen");
    r.addAll(K::TextKey, {"energy_empty"}, "home room");
    r.addAll(K::TextKey, {"finish_trip_dialog", "food_kitty_info", "level_info_regular_reward", "watch_video"},
             "planet map");
    r.addAll(K::TextKey, {"use", "wear", "add_into_room"}, "bag view");

    r.add(K::Font, "fonts/default.ttf", "every label");
    r.addAll(K::Program, {"shader/BlackShader.fsh", "shader/GrayShader.fsh", "shader/OutlineShader.fsh"},
             "sprite programs (silhouette, gray, outline)");
    r.addAll(K::Sound, {"sounds/double-jump.wav", "sounds/injury_coin.wav", "sounds/jump.wav", "sounds/coin5.mp3"},
             "level play screen");
    r.addAll(K::Sound, {"sounds/typewriter1.wav", "sounds/get_item3.wav"}, "talk scene");

    // Screens: the frames and picture files each screen creates sprites from go here as the screen is built,
    // for example r.addAll(K::Frame, {"shop-bg.png", "shop-back.png"}, "shop").
    const std::string planet = "planet map";
    {
        using namespace planet_map;
        // TalkKey keeps dialog and step apart, so the id is joined here: a dialog of begin5 with
        // step 1 would give begin5-1.
        for (const TalkKey& talk :
             {kGoNextTalk, kFullCansTalk, kNoCansTalk, kFirstPointTalk, kGoButtonTalk, kLeaveTalk, kBoardTalk}) {
            r.add(K::Talk, std::string(talk.dialog) + "-" + talk.step, planet);
        }
        r.add(K::Quest, kTutorialQuest, planet);
        r.addAll(K::Frame,
                 {kNormalFrame, kMissionFrame, kShopFrame, kCraftFrame, kGrayFrame, kRocketFrame, kExhaustFrame,
                  kPlatformFrame, kBoardFrame, kBoardOpenFrame, kBoardCloseFrame, kBagFrame, kFoodFrame, kMomFrame},
                 planet);
        // Lock frames are numbered from 0, so a count of 3 would ask for numbers 0, 1 and 2. The
        // format must take the prefix and then an int, in that order, and the result has to fit 31
        // characters plus the terminator, since snprintf cuts what is longer and the cut name
        // would be listed.
        for (int i = 0; i < kLockFrameCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, kLockFrameFormat, kLockFramePrefix, i);
            r.add(K::Frame, name, planet);
        }
        r.add(K::Picture, kUniversePicture, planet);
        // Each planet of the table brings two pictures and its music, so a new planet is covered
        // without a line here. A file that two planets share is listed once for each of them.
        for (const auto& [id, setting] : Koboru::getPlanetTable()) {
            r.add(K::Picture, setting.planetPicture, planet);
            r.add(K::Picture, setting.surfacePicture, planet);
            r.add(K::Sound, setting.music, planet);
        }
        r.addAll(K::Sound, {kStartSound, kLandingSound, kFireSound}, planet);
        r.addAll(K::TextKey, {kExploreKey}, planet);
    }
    {
        using namespace shop_view;
        // Each name once: "buy", "cancel" and "loading_video" are the dialogs' and the home room's above, and the
        // workshop's bag button is the planet map's bag frame.
        const std::string shop = "shop";
        const std::string workshop = "workshop";
        r.addAll(K::Frame, {kShopBackground, kCoinFrame, kRefreshFrame, kSellFrame, kLeaveFrame, kPriceTagFrame}, shop);
        r.addAll(K::TextKey, {kSellKey, kSoldOutKey, kCannotBuyKey, kRefreshInfoKey}, shop);
        r.add(K::Frame, kWorkshopBackground, workshop);
        r.add(K::TextKey, kCraftKey, workshop);
        // kTutorialKey and kTutorialStep are shop_view's here; the star map block below uses its
        // own constants of the same names.
        r.add(K::Talk, std::string(kTutorialKey) + "-" + kTutorialStep, workshop);
    }
    {
        using namespace Koboru::home_scene;
        const std::string title = "title";
        r.addAll(K::Picture, {kLogo, kBackground, kMain, kComet, kRocket, kTitle, kStartButton}, title);
        r.add(K::Sound, kMusic, title);
    }
    {
        using namespace Koboru::star_map;
        const std::string starMap = "star map";
        r.add(K::Picture, kBackground, starMap);
        r.addAll(K::Frame, {kBackImage, kNextImage, kCloseImage}, starMap);
        r.add(K::Talk, std::string(kTutorialKey) + "-" + kTutorialStep, starMap);
        // Each page asks for a picture and two texts: the key of its name, and a trip text whose
        // key is the shared prefix followed directly by the planet id.
        for (const PlanetPage& page : kPlanets) {
            r.add(K::Picture, page.picture, starMap);
            r.add(K::TextKey, page.nameKey, starMap);
            r.add(K::TextKey, std::string(kTripTextPrefix) + page.planetId, starMap);
        }
    }
    r.addAll(K::Frame,
             {"ui-area.png", "ui-close.png", "ui-open.png", "go-button2.png", "ui-hide.png", "furnish.png", "bag.png",
              "clothes.png", "quest-list.png", "shop.png", "collection-book.png", "camera.png"},
             "home room");
    // These ids are written out whole, so a step renumbered in the story has to be changed here by
    // hand.
    r.addAll(K::Talk, {"begin5-1", "begin9-2", "begin9-4", "default-4", "begin9-5", "begin8-1", "begin8-2"},
             "home room");
    {
        using namespace Koboru::room_energy;
        const std::string bars = "home room (energy and coins)";
        r.addAll(K::Frame, {kEnergyBarImage, kMoneyBarImage, kPlusImage, kCellImage}, bars);
        r.addAll(K::TextKey, {kEnergyPlusKey, kMoneyPlusKey, kNoMoneyVideoKey, kLoadingVideoKey}, bars);
        r.add(K::Talk, std::string(kFullBatteryTalk) + "-" + kFullBatteryStep, bars);
    }
    {
        using namespace Koboru::room_photo;
        const std::string photo = "home room (photo)";
        r.add(K::Picture, kFrameFile, photo);
        r.addAll(K::Frame, {kBookImage, kShareImage}, photo);
        r.add(K::TextKey, kShareKey, photo);
    }
    r.addAll(K::Frame, {"furnish-area.png", "pack.png", "OK.png"}, "room editor");
    r.addAll(K::Picture,
             {"images/room/basic/room-basic-wallpaper.png", "images/room/basic/room-basic-floor.png",
              "images/room/basic/room-basic-Aside.png", "images/room/poor/room-poor-wallpaper.png",
              "images/room/poor/room-poor-floor.png", "images/room/poor/room-poor-Aside.png",
              "images/room/room-window.png"},
             "room editor");
    r.addAll(K::Talk, {"begin5-2", "begin5-3"}, "room editor");
    {
        using namespace Koboru::collection_book;
        const std::string book = "collection book";
        for (const Page& page : kPages) {
            r.add(K::TextKey, page.labelKey, book);
            r.add(K::Frame, page.tabImage, book);
        }
        r.addAll(K::Frame, {kPanelImage, kCellImage}, book);
        // The card's names are written with their namespace because collection_book has a
        // kPanelImage too.
        r.addAll(K::Frame,
                 {Koboru::collection_card::kPanelImage, Koboru::collection_card::kCloseImage,
                  Koboru::collection_card::kBulletImage},
                 book);
        // The sales-place texts are checked against the catalogue; the bare prefix is the text of items that
        // are sold nowhere.
        r.addAll(K::TextKey,
                 {kValueKey, kGetInfoKey, kGetFromPrefix, kGetFromLevelKey, kPlanetInfoKey, kPlanetFromMallKey,
                  kVisitConditionKey},
                 book);
    }
    {
        using namespace dress_room;
        const std::string rooms = "dressing rooms";
        r.addAll(K::Frame,
                 {kRoomBackground, kRoomCatwalk, kMallBackground, kMallCabin, kLeaveImage,   kPanelImage, kCellImage,
                  kWornCellImage,  kRedTab,      kBlueTab,        kYellowTab, kOrangeTab,    kHatIcon,    kNeckIcon,
                  kFootIcon,       kTopIcon,     kOwnedImage,     kRankBadge, kCoinBarImage, kPlusImage},
                 rooms);
        // The coin video's and the refusal's texts are listed with the home room and the shop, which show them too.
        r.addAll(K::TextKey, {kOwnedKey, kImportKey1, kImportKey2}, rooms);
        // A mall piece's region names its planet in the import dialog.
        for (const char* planet : kMallPlanets) {
            // The table entry itself serves as the text key, with no prefix, unlike the star map's
            // trip texts.
            r.add(K::TextKey, planet, rooms);
        }
    }
    {
        using namespace daily_quest;
        namespace rewards = Koboru::timed_rewards;
        const std::string daily = "daily quests screen";
        r.addAll(K::Frame, {kBackgroundFrame, kRowFrame, kCollectFrame, kCheckMarkFrame, kCellFrame, kReceiveFrame},
                 daily);
        for (const Tab& tab : kTabs) {
            r.addAll(K::Frame, {tab.inactiveFrame, tab.activeFrame}, daily);
            r.add(K::TextKey, tab.name, daily);
        }
        r.addAll(K::TextKey, {kCollectKey, kSpeedUpKey, kNotYetKey}, daily);
        std::set<int> paid; // once each, though the tables repeat them
        // The index is needed for the text key: quest i of the table gets the prefix followed by
        // i, starting at 0. Reordering kDailyQuests therefore pairs the quests with other keys.
        for (size_t i = 0; i < rewards::kDailyQuests.size(); ++i) {
            r.add(K::TextKey, kQuestInfoPrefix + std::to_string(i), daily);
            paid.insert(rewards::kDailyQuests[i].reward.itemId);
        }
        for (const rewards::Reward& reward : rewards::kCheckInRewards) {
            paid.insert(reward.itemId);
        }
        for (const rewards::TimeBonus& bonus : rewards::kTimeBonusDraws) {
            paid.insert(bonus.reward.itemId);
        }
        // The items are listed only after all three reward tables have been read, in ascending id
        // order. The id is stored as decimal text, so 12 becomes "12".
        for (int id : paid) {
            r.add(K::Item, std::to_string(id), daily);
        }
    }
    return r;
}
