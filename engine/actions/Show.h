#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class Hide;

// Makes the target visible at once.
class Show : public ActionInstant {
public:
    static Show* create();

    void update(float t) override;
    Show* clone() const override;
    Hide* reverse() const override;

protected:
    Show() = default;
};

} // namespace engine
