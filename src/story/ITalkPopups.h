#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace Koboru {

// The screens a talk opens over itself that are not its own: the text-entry box, the award pop-up, the shop and
// the workshop. An implementation builds the screen and hands back the node, which the talk adds on top of
// itself; the screen calls back on the main thread when the player is done with it and removes itself. Null
// means the screen cannot be built (not available in this build): the talk then logs it and goes on as if the
// script had no argument. The talk keeps its own layout numbers (the photo frame, the pop-up's scale).
class ITalkPopups {
public:
    virtual ~ITalkPopups() = default;

    // A text-entry box with a title, a placeholder and a preset text; `onYes` receives the entry, which the box
    // only accepts when it is not empty. It never closes by an outside touch.
    virtual engine::Node* CreateTextEntry(const std::string& title, const std::string& placeholder,
                                          const std::string& preset,
                                          std::function<void(const std::string& entry)> onYes) = 0;
    // The award pop-up with the award effect and the sprite frame `frameName` in the middle of the screen.
    virtual engine::Node* CreateItemAward(const std::string& frameName, std::function<void()> onClosed) = 0;
    // The award pop-up showing the image file `file` in the middle of the screen.
    virtual engine::Node* CreatePictureAward(const std::string& file, std::function<void()> onClosed) = 0;
    // The shop selling the offers of `shopId`.
    virtual engine::Node* CreateShopView(const std::string& shopId, std::function<void()> onClosed) = 0;
    // The crafting workshop of `craftId`.
    virtual engine::Node* CreateCraftView(const std::string& craftId, std::function<void()> onClosed) = 0;
};

} // namespace Koboru
