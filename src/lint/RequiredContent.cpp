#include "lint/RequiredContent.h"

#include "app/Beginner.h"
#include "app/HomeScene.h"
#include "record/TimedRewards.h"
#include "screens/DailyQuestConstants.h"
#include "screens/PlanetConstants.h"
#include "screens/PlanetSetting.h"
#include "screens/StarMap.h"

#include <cstdio>
#include <set>
#include <string>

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
    r.addAll(K::TextKey, {"energy_empty", "energy_plus", "money_plus", "money_plus_no_video", "loading_video", "share"},
             "home room");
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
        for (int id : paid) {
            r.add(K::Item, std::to_string(id), daily);
        }
    }
    return r;
}
