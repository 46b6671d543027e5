#pragma once

#include "engine/scene/Layer.h"

#include <functional>
#include <string>

namespace engine {
class Sprite;
}

namespace get_item {
constexpr float kCentreX = 320.0f; // design units
constexpr float kCentreY = 180.0f;
constexpr const char* kAwardEffect = "particle_system/award2.plist";
} // namespace get_item

// The award pop-up: a dark full-screen mask with whatever the setters add in the middle of the screen (a
// picture, a particle burst); the first touch anywhere is swallowed, calls the finish callback and removes the
// pop-up. Callers may add children or scale the pop-up themselves. Missing pictures or effects are left out.
class GetItem : public engine::Layer {
public:
    using FinishCallBack = std::function<void(GetItem*)>;

    static GetItem* create();

    void addAwardEffect();
    void setSpriteFrameName(const std::string& name);
    void setSpriteFile(const std::string& file);

    void setFinishCallBack(FinishCallBack callback) { _finishCallBack = std::move(callback); }
    // Calls the callback when set.
    virtual void Finish();

    engine::Sprite* getMask() const { return _mask; }

protected:
    GetItem() = default;
    bool init() override;

private:
    void addCentred(engine::Node* node);

    engine::Sprite* _mask = nullptr; // child
    FinishCallBack _finishCallBack;
};
