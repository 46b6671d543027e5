#pragma once

#include "engine/actions/ActionInterval.h"

#include <vector>

namespace engine {

// Runs actions at the same time; it lasts as long as the longest. Each action is finished (updated to 1 and
// stopped) once, when its own duration has passed, so instant actions in it run exactly once.
class Spawn : public ActionInterval {
public:
    // Null entries are skipped (a trailing nullptr, as in create(a, b, nullptr), is allowed).
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Rest> static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    // The reversed actions, the shorter ones delayed so that they end together; nullptr when one has no reverse.
    Spawn* reverse() const override;

protected:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    std::vector<FiniteTimeAction*> _actions; // retained
    std::vector<bool> _finished;
};

} // namespace engine
