/*
 * Builds menus of sprite and label items, taps them by screen position and checks which callbacks
 * ran. The menu handles the touch for its children: it selects the item under the finger, changes
 * the selection as the finger moves and activates the item under it on release. Item positions are
 * relative to the menu, which sits at the screen centre (320, 180), so a tap aims at the sum of
 * the two. Touches that hit no enabled item of a visible menu go on to what is behind.
 */
#include "engine/ui/Menu.h"

#include "engine/sprites/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::tap;
using testing::touchDown;
using testing::touchMove;
using testing::touchUp;
using ui::Menu;
using ui::MenuItem;
using ui::MenuItemLabel;
using ui::MenuItemSprite;

// The talk scene's option menu: 300 x 60 nine-slice options with a label, stacked 20 apart, centred on screen.
class MenuTest : public testsupport::UiTest {
protected:
    MenuItemSprite* option(const std::string& text, std::vector<std::string>& chosen) {
        Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("frame-light.png", Rect{15, 15, 150, 150});
        frame->setContentSize(Size{300, 60});
        frame->setAnchorPoint(Vec2::ZERO);
        Label* label = Label::createWithTTF(text, testsupport::kMicroHei, 30);
        // The middle of the 300 x 60 frame.
        label->setPosition(150, 30);
        frame->addChild(label);
        // The text is captured by value because the parameter is gone once this returns. The list
        // is captured by reference, so it must outlive any tap on the item.
        return MenuItemSprite::create(frame, nullptr, nullptr, [&chosen, text](Ref*) { chosen.push_back(text); });
    }
};

TEST_F(MenuTest, StacksItemsAroundTheScreenCentreAndActivatesTheOneTapped) {
    std::vector<std::string> chosen;
    Menu* menu = Menu::createWithArray({option("A", chosen), option("B", chosen), option("cancel", chosen)});
    // Centres lie 60 + 20 = 80 apart, and three items are spread evenly about the menu's own
    // origin, giving 80, 0 and -80 in the order they were passed.
    menu->alignItemsVerticallyWithPadding(20);
    scene->addChild(menu);
    EXPECT_EQ(menu->getPosition(), (Vec2{320, 180}));
    const auto& items = menu->getChildren();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->getPosition(), (Vec2{0, 80}));
    EXPECT_EQ(items[1]->getPosition(), Vec2::ZERO);
    EXPECT_EQ(items[2]->getPosition(), (Vec2{0, -80}));
    // On screen: A spans y 230..290, B 150..210, cancel 70..130, all x 170..470.
    tap(200, 280);
    tap(460, 160);
    tap(320, 140); // the gap between B and cancel
    tap(320, 75);
    EXPECT_EQ(chosen, (std::vector<std::string>{"A", "B", "cancel"}));
}

TEST_F(MenuTest, TheItemUnderTheLiftedFingerIsActivated) {
    std::vector<std::string> chosen;
    MenuItemSprite* a = option("A", chosen);
    MenuItemSprite* b = option("B", chosen);
    Menu* menu = Menu::createWithArray({a, b});
    menu->alignItemsVerticallyWithPadding(20);
    scene->addChild(menu);
    // Two items have their centres at 40 and -40, which is 220 and 140 on screen.
    touchDown(320, 220); // A spans y 190..250 on screen
    EXPECT_TRUE(a->isSelected());
    touchMove(320, 160); // B spans 110..170
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    // The touch began on A but B is activated, as the final list shows. What counts is the item
    // under the finger at the end.
    touchUp(320, 160);
    EXPECT_FALSE(b->isSelected());
    touchDown(320, 220);
    // Moving off every item before lifting activates nothing, so the list still holds just "B".
    touchMove(20, 20);
    touchUp(20, 20);
    EXPECT_EQ(chosen, (std::vector<std::string>{"B"}));
}

TEST_F(MenuTest, TouchesOffTheItemsOrOnDisabledOnesGoBehind) {
    int* behind = touchesBehind();
    std::vector<std::string> chosen;
    MenuItemSprite* a = option("A", chosen);
    Menu* menu = Menu::createWithArray({a});
    scene->addChild(menu);
    tap(20, 20);
    EXPECT_EQ(*behind, 1);
    a->setEnabled(false);
    // The single item sits at the menu's origin without an align call, so this point hits it. The
    // same tap is repeated below with the menu hidden and then shown, to show that the state alone
    // decides who gets it.
    tap(320, 180);
    EXPECT_EQ(*behind, 2);
    a->setEnabled(true);
    menu->setVisible(false);
    tap(320, 180);
    EXPECT_EQ(*behind, 3);
    menu->setVisible(true);
    tap(320, 180);
    // The count stays at 3 because the usable item keeps the touch to itself.
    EXPECT_EQ(*behind, 3);
    EXPECT_EQ(chosen, (std::vector<std::string>{"A"}));
}

TEST_F(MenuTest, ItemsShowTheirSelectedLook) {
    Scale9Sprite* normal = Scale9Sprite::createWithSpriteFrameName("normal.png");
    Scale9Sprite* pressed = Scale9Sprite::createWithSpriteFrameName("pressed.png");
    // No disabled picture and no callback are given; the item takes its size from the normal
    // picture.
    MenuItemSprite* sprite = MenuItemSprite::create(normal, pressed, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{100, 50}));
    sprite->selected();
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    sprite->unselected();
    EXPECT_TRUE(normal->isVisible());

    Label* text = Label::createWithTTF("好", testsupport::kMicroHei, 20);
    MenuItemLabel* label = MenuItemLabel::create(text);
    EXPECT_EQ(label->getContentSize(), text->getContentSize());
    label->selected();
    // A label item marks selection by scaling its label, where the sprite item swaps pictures.
    EXPECT_FLOAT_EQ(text->getScale(), MenuItemLabel::kSelectedScale);
    label->unselected();
    label->setEnabled(false);
    EXPECT_EQ(text->getColor(), label->getDisabledColor());
    label->setEnabled(true);
    // Enabling again must bring back the label's own colour, not leave the disabled one.
    EXPECT_EQ(text->getColor(), Color3B::WHITE);
}

TEST_F(MenuTest, AnItemMayRemoveItsMenu) {
    int calls = 0;
    Menu* menu = Menu::create();
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("normal.png");
    menu->addChild(MenuItemSprite::create(frame, nullptr, nullptr, [&](Ref*) {
        ++calls;
        // Removes the menu while it is still activating this item, so the menu and the item must
        // both survive until the callback has returned.
        menu->removeFromParent();
    }));
    scene->addChild(menu);
    tap(320, 180);
    // A frame passes so that the removal is complete before the same spot is tapped again.
    testing::advanceFrames(1);
    tap(320, 180);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace engine
