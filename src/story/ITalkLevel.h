#pragma once

namespace Koboru {

// What a talk asks of the level being played. The level scene registers itself (TalkScene::setPlayingLevel)
// while a level is on screen; with none registered, no level is being played.
class ITalkLevel {
public:
    virtual ~ITalkLevel() = default;

    // Whether the cat has been hurt since the level started.
    virtual bool IsCatHurt() const = 0;
    // Removes every ghost following the cat.
    virtual void ClearGhost() = 0;
    // Shows item `itemId` flying to the bag icon (the item is already in the bag).
    virtual void AddItem(int itemId) = 0;
};

} // namespace Koboru
