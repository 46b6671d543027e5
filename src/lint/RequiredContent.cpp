#include "lint/RequiredContent.h"

#include "app/Beginner.h"
#include "app/HomeScene.h"
#include "screens/PlanetConstants.h"
#include "screens/PlanetSetting.h"
#include "screens/RoomEnergyLayout.h"
#include "screens/StarMap.h"

#include <cstdio>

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
    RequiredContent r;
    r.add(K::Talk, "default-1", "talk scene (fallback for a missing talk)");
    r.add(K::Talk, std::string(Koboru::beginner::kStoryKey) + "-" + Koboru::beginner::kStoryStep, "tutorial start");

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
    r.addAll(K::TextKey, {"sell", "sellout", "can_not_buy_item", "refresh_shop_info"}, "shop");
    r.addAll(K::TextKey, {"craft"}, "workshop");
    r.addAll(K::TextKey, {"use", "wear", "add_into_room"}, "bag view");
    r.addAll(K::TextKey, {"owned", "import_from_1", "import_from_2"}, "dressing rooms");
    r.addAll(K::TextKey,
             {"item", "cloth", "visit", "item_value", "item_get_info", "item_get_from_level", "item_planet_info",
              "item_planet_from_mall", "visit_condition"},
             "collection book");
    r.addAll(K::TextKey,
             {"daily_quest", "daily_bonus", "time_bonus", "time_bonus_receive_button", "time_bonus_receive_fail",
              "time_bonus_receive_speed"},
             "daily quests screen");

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
        for (const TalkKey& talk :
             {kGoNextTalk, kFullCansTalk, kNoCansTalk, kFirstPointTalk, kGoButtonTalk, kLeaveTalk, kBoardTalk}) {
            r.add(K::Talk, std::string(talk.dialog) + "-" + talk.step, planet);
        }
        r.add(K::Quest, kTutorialQuest, planet);
        r.addAll(K::Frame,
                 {kNormalFrame, kMissionFrame, kShopFrame, kCraftFrame, kGrayFrame, kRocketFrame, kExhaustFrame,
                  kPlatformFrame, kBoardFrame, kBoardOpenFrame, kBoardCloseFrame, kBagFrame, kFoodFrame, kMomFrame},
                 planet);
        for (int i = 0; i < kLockFrameCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, kLockFrameFormat, kLockFramePrefix, i);
            r.add(K::Frame, name, planet);
        }
        r.add(K::Picture, kUniversePicture, planet);
        for (const auto& [id, setting] : Koboru::getPlanetTable()) {
            r.add(K::Picture, setting.planetPicture, planet);
            r.add(K::Picture, setting.surfacePicture, planet);
            r.add(K::Sound, setting.music, planet);
        }
        r.addAll(K::Sound, {kStartSound, kLandingSound, kFireSound}, planet);
        r.addAll(K::TextKey, {kExploreKey}, planet);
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
    return r;
}
