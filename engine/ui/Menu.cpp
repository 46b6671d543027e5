/*
 * Turns touches into selection and activation of the menu's items. The touch listener made in init
 * finds the item under the finger with itemAt and hands it to select, which moves the selection
 * from the old item to the new one; lifting the finger clears the selection and then activates the
 * item found there. The item list is gathered from the children whenever it is needed, so only the
 * selection pointer has to be kept in step with removals. The align methods place the items once
 * and do not follow later changes.
 */
#include "engine/ui/Menu.h"

#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItem.h"

namespace engine::ui {

Menu* Menu::create() {
    auto* menu = new Menu();
    menu->init();
    menu->autorelease();
    return menu;
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    for (MenuItem* item : items) {
        menu->addChild(item);
    }
    return menu;
}

Menu::~Menu() {
    // The listener's lambdas capture this, so it has to leave the dispatcher before the menu is
    // gone.
    if (_listener) {
        if (_listener->isRegistered()) {
            _eventDispatcher->removeEventListener(_listener);
        }
        _listener->release();
    }
}

bool Menu::init() {
    Node::init();
    const Director& director = Director::getInstance();
    const Vec2 origin = director.getVisibleOrigin();
    const Size visible = director.getVisibleSize();
    setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    _listener = EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* touch, Event*) {
        // While an item is selected, a further finger is refused and its touch goes on to other
        // listeners.
        if (!_enabled || _selected || !isShownOnScreen()) {
            return false;
        }
        MenuItem* item = itemAt(touch->getLocation());
        if (!item) {
            return false;
        }
        select(item);
        return true;
    };
    // Off the items itemAt gives null, which clears the selection, but the menu still holds the
    // touch and can select again.
    _listener->onTouchMoved = [this](Touch* touch, Event*) { select(itemAt(touch->getLocation())); };
    _listener->onTouchEnded = [this](Touch* touch, Event*) {
        // Keeps the menu, and with it the listener running this lambda, alive until activate
        // returns.
        const RefPtr<Menu> keep(this);
        MenuItem* item = itemAt(touch->getLocation());
        // Cleared before activating, so the callback finds no item selected in the menu.
        select(nullptr);
        if (item && _enabled) {
            item->activate();
        }
    };
    _listener->onTouchCancelled = [this](Touch*, Event*) { select(nullptr); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

void Menu::onEnter() {
    // init has already registered the listener for the first entry; this restores it when it has
    // been removed since.
    if (!_listener->isRegistered()) {
        _eventDispatcher->addEventListenerWithSceneGraphPriority(_listener, this);
    }
    Node::onEnter();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Forgotten before the child goes, or the next select would call unselected on an item that
    // may be freed.
    if (child && child == _selected) {
        _selected = nullptr;
    }
    Node::removeChild(child, cleanup);
}

void Menu::removeAllChildren() {
    _selected = nullptr;
    Node::removeAllChildren();
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> found;
    for (Node* child : _children) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) {
            found.push_back(item);
        }
    }
    return found;
}

bool Menu::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    // Bounding boxes are in the menu's space, the touch in world space.
    const Vec2 local = convertToNodeSpace(worldPoint);
    const std::vector<MenuItem*> all = items();
    // Front-most first: later children of equal z-order are drawn over earlier ones.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        MenuItem* item = *it;
        if (item->isVisible() && item->isEnabled() && item->getBoundingBox().containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // A finger moving within one item arrives here repeatedly; selected() must not run again each
    // time.
    if (item == _selected) {
        return;
    }
    if (_selected) {
        _selected->unselected();
    }
    _selected = item;
    if (item) {
        item->selected();
    }
}

void Menu::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) {
        select(nullptr);
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const std::vector<MenuItem*> all = items();
    float height = 0.0f;
    for (MenuItem* item : all) {
        height += item->getContentSize().height * item->getScaleY();
    }
    // The size is unsigned, so an empty list needs its own case: 0 - 1 would wrap to a huge gap.
    height += padding * static_cast<float>(all.empty() ? 0 : all.size() - 1);
    float top = height * 0.5f;
    for (MenuItem* item : all) {
        const float h = item->getContentSize().height * item->getScaleY();
        // Places the anchor so that the box's upper edge lies at top. Heights 20 and 30 with
        // padding 5 give 55 in all, so top starts at 27.5; with middle anchors the items land at y
        // 17.5 and -12.5.
        item->setPosition(0.0f, top - h + item->getAnchorPoint().y * h);
        top -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<MenuItem*> all = items();
    float width = 0.0f;
    for (MenuItem* item : all) {
        width += item->getContentSize().width * item->getScaleX();
    }
    width += padding * static_cast<float>(all.empty() ? 0 : all.size() - 1);
    float left = -width * 0.5f;
    for (MenuItem* item : all) {
        const float w = item->getContentSize().width * item->getScaleX();
        // Widths 40 and 60 with padding 5 start at left -52.5; with middle anchors the items land
        // at x -32.5 and 22.5.
        item->setPosition(left + item->getAnchorPoint().x * w, 0.0f);
        left += w + padding;
    }
}

} // namespace engine::ui
