/*
 * Shows the planets as pages of an overlay and starts a trip to the one picked. init builds a page
 * for each table entry, and only an open planet gets a button; the button opens a dialog whose yes
 * answer starts the trip. A static page index outlives the overlay and chooses the page the next
 * one opens on. The start hook has to be set before a trip is confirmed, since it runs at that
 * point, ahead of the level draw and the scene change.
 */
#include "screens/StarMap.h"

#include "data/LanguageHelper.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "level/LevelGenerator.h"
#include "record/GameRecord.h"
#include "screens/Planet.h"
#include "story/TalkScene.h"
#include "ui/Dialog.h"
#include "ui/Shader.h"

#include <algorithm>
#include <string>

namespace Koboru {

using namespace star_map;

namespace {

engine::ui::Button* makeArrow(const char* image, const engine::Vec2& position) {
    engine::ui::Button* button = engine::ui::Button::create(image, {}, {}, engine::ui::TextureResType::PLIST);
    button->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    button->setPosition(position);
    return button;
}

} // namespace

// The static is shared by every star map and returned by reference, so StartTrip and
// ResetStartPage can assign through the call.
int& StarMap::startPage() {
    static int page = 0;
    return page;
}

StarMap* StarMap::create() {
    auto* map = new StarMap();
    // autorelease follows only a successful init, so a failed map is still owned here and is
    // deleted directly.
    if (!map->init()) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

bool StarMap::IsPlanetLocked(const PlanetPage& planet) {
    // The null test comes first, so a planet without a key is open with no counter lookup.
    // "japandesu" stays locked while the count of "mission10-2" is 0.
    return planet.unlockKey && GameRecord::getInstance().GetSystemItemCount(planet.unlockKey) == 0;
}

bool StarMap::init() {
    if (!Layer::init()) {
        return false;
    }
    // The text table is read again, so a table that failed to load at start-up gets another chance.
    LanguageHelper language;

    if (engine::Sprite* background = engine::Sprite::create(kBackground)) {
        background->setPosition(kCentre);
        background->setOpacity(kBackgroundOpacity);
        addChild(background, kBackgroundZ);
    }

    _pages = engine::ui::PageView::create();
    _pages->setContentSize({kWidth, kHeight});
    _pages->setTouchEnabled(true);
    for (size_t i = 0; i < kPlanets.size(); ++i) {
        _pages->addPage(MakePage(kPlanets[i], static_cast<int>(i)));
    }
    addChild(_pages, kPagesZ);
    const int pageCount = _pages->getPageCount();
    // Runs after the pages are added, because the limit comes from their count: with 3 pages, a
    // stored 5 would become 2.
    _pages->setCurrentPageIndex(std::clamp(startPage(), 0, pageCount - 1));

    _back = makeArrow(kBackImage, kBackPosition);
    _back->addClickEventListener([this](engine::Ref*) {
        const int current = _pages->getCurrentPageIndex();
        // On page 0 a press does nothing; the pages do not wrap round.
        if (current >= 1) {
            _pages->scrollToPage(current - 1);
        }
    });
    _next = makeArrow(kNextImage, kNextPosition);
    _next->addClickEventListener([this](engine::Ref*) {
        const int current = _pages->getCurrentPageIndex();
        // With 3 pages the last index is 2, and 2 + 1 < 3 fails, so the last page stays.
        if (current + 1 < _pages->getPageCount()) {
            _pages->scrollToPage(current + 1);
        }
    });
    _close = makeArrow(kCloseImage, kClosePosition);
    _close->addClickEventListener([this](engine::Ref*) { removeFromParent(); });
    _back->setVisible(pageCount > 1);
    _next->setVisible(pageCount > 1);
    addChild(_back, kButtonsZ);
    addChild(_next, kButtonsZ);
    addChild(_close, kButtonsZ);

    // The talk is added as long as the count of "begin9-3" is 0; this method only reads that
    // counter. Its z order puts it above the pages, the arrows and the trip dialog.
    if (pageCount >= 2 && GameRecord::getInstance().GetSystemItemCount(kTutorialSeen) == 0) {
        TalkScene* talk = TalkScene::create();
        talk->setStoryKey(kStory, kTutorialKey, kTutorialStep);
        talk->Show();
        addChild(talk, kTalkZ);
    }
    return true;
}

engine::ui::Layout* StarMap::MakePage(const PlanetPage& planet, int index) {
    engine::ui::Layout* page = engine::ui::Layout::create({kWidth, kHeight});
    // Read once while the page is built, so a planet unlocked later shows as open on the next map
    // created.
    const bool locked = IsPlanetLocked(planet);
    if (locked) {
        // The silhouette is a plain sprite with no click listener, so a locked planet offers no
        // way to the trip dialog.
        if (engine::Sprite* silhouette = engine::Sprite::create(planet.picture)) {
            silhouette->setGLProgramState(Shader::getBlackProgramState());
            silhouette->setPosition(kPlanetPosition);
            page->addChild(silhouette);
        }
    } else {
        engine::ui::Button* button = engine::ui::Button::create(planet.picture, planet.picture, planet.picture);
        button->setPosition(kPlanetPosition);
        // Passes the index rather than the table entry, because StartTrip also stores it as the
        // page to open on.
        button->addClickEventListener([this, index](engine::Ref*) { OpenTripDialog(index); });
        page->addChild(button);
    }
    engine::Label* name = engine::Label::createWithTTF(locked ? kLockedName : LanguageHelper::getString(planet.nameKey),
                                                       kFont, kNameFontSize);
    name->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    name->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    name->setTextColor(kNameColor);
    name->setPosition(kNamePosition);
    page->addChild(name);
    return page;
}

Dialog* StarMap::getTripDialog() const {
    // Looks the dialog up by tag among the children, so one that has left the map gives null and
    // no stored pointer can go stale.
    return getChildByTag<Dialog*>(kTripDialogTag);
}

void StarMap::OpenTripDialog(int index) {
    if (getTripDialog()) {
        return; // its mask takes every touch; a second one would only stack
    }
    Dialog* dialog = Dialog::create();
    // For the planet id "tapir" the text key is "trip-tapir".
    dialog->setInfo(LanguageHelper::getString(std::string(kTripTextPrefix) + kPlanets[index].planetId));
    dialog->setYesButtonCallBack([this, index](Dialog*) { StartTrip(index); });
    dialog->setTag(kTripDialogTag);
    addChild(dialog, kDialogZ);
}

void StarMap::StartHook() {
    // Calling an empty std::function throws, so a map without a hook skips this step.
    if (_startHook) {
        _startHook(this);
    }
}

void StarMap::StartTrip(int index) {
    // Stored in the static before the scene is replaced, so the choice does not depend on this
    // map's lifetime.
    startPage() = index;
    // The hook receives this map, so it runs while the map's scene is still the current one.
    StartHook();
    const std::string planetId = kPlanets[index].planetId;
    engine::Scene* scene = engine::Scene::create();
    Planet* planet = Planet::create();
    planet->SetLevel(LevelGenerator::getInstance().getRandomLevel(planetId));
    planet->SetPlanetID(planetId);
    scene->addChild(planet);
    engine::Director::getInstance().replaceScene(scene);
}

} // namespace Koboru
