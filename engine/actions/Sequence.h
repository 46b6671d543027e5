#pragma once

#include "engine/actions/ActionInterval.h"

#include <cstddef>
#include <vector>

namespace engine {

// Runs actions one after the other. Time is split exactly at the boundaries between them: however large a
// frame's dt, every action whose time has come is finished (updated to 1 and stopped) before the next one starts,
// so instant actions run exactly once and in order. Time only moves forward across a boundary: an easing that
// swings back holds the current action at its start instead of re-running earlier ones.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped (a trailing nullptr, as in create(a, b, nullptr), is allowed).
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Rest> static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    // nullptr when one of the actions has no reverse.
    Sequence* reverse() const override;

    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    std::vector<FiniteTimeAction*> _actions; // retained
    std::vector<double> _starts;             // seconds from the sequence's start
    size_t _current = 0;                     // first action not finished yet
    bool _currentStarted = false;
};

} // namespace engine
