#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a tree the Director runs; it covers the design area with its origin at the bottom left.
class Scene : public Node {
public:
    static Scene* create();

protected:
    Scene() = default;
    bool init() override;
};

} // namespace engine
