#pragma once

#include "engine/ui/Widget.h"

namespace engine::ui {

// A plain container widget (a page of a page view, a group of controls): it draws nothing and, unless made
// touch-enabled, lets touches through to what lies behind it.
class Layout : public Widget {
public:
    static Layout* create();
    static Layout* create(const Size& size);

protected:
    Layout() = default;
};

} // namespace engine::ui
