#pragma once

class b2Body;

namespace Koboru {

// The cat as the controls, the physics world and the contact behaviours drive it. The cat is also an IKBObject
// (its node tag is KBPhysics::kPlayerTag); this is the part only the cat has.
class IPlayer {
public:
    virtual ~IPlayer() = default;

    // The cat's dynamic body (same signature as IReadOnlyKBObject's, so one override serves both).
    virtual b2Body* getB2Body() const = 0;
    // Jump from the ground, or an air jump while some are left.
    virtual void jump() = 0;
    // Takes up the ground state; the world calls it when a foot fixture lands.
    virtual void run() = 0;
    virtual void runLeft() = 0;
    virtual void runRight() = 0;
    virtual void runLeftStop() = 0;
    virtual void runRightStop() = 0;
    // Carries the cat back to its check point.
    virtual void revive() = 0;
    // A trap hit; the argument is not used.
    virtual void injury(int damage) = 0;
    // Stops every running node action of the cat.
    virtual void stop() = 0;
    // x of the last check point, pixels.
    virtual void setCheckPoint(int x) = 0;
    virtual void addGhost(int count) = 0;
    virtual void setRunningMode(bool running) = 0;

protected:
    IPlayer() = default;
    IPlayer(const IPlayer&) = default;
    IPlayer& operator=(const IPlayer&) = default;
};

} // namespace Koboru
