/*
 * Builds autoreleased layouts; the sized form is the plain one with a content size set afterwards.
 */
#include "engine/ui/Layout.h"

namespace engine::ui {

Layout* Layout::create() {
    auto* layout = new Layout();
    layout->init();
    layout->autorelease();
    return layout;
}

Layout* Layout::create(const Size& size) {
    Layout* layout = create();
    layout->setContentSize(size);
    return layout;
}

} // namespace engine::ui
