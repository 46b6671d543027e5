#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class Show;

// Makes the target invisible at once.
class Hide : public ActionInstant {
public:
    static Hide* create();

    void update(float t) override;
    Hide* clone() const override;
    Show* reverse() const override;

protected:
    Hide() = default;
};

} // namespace engine
