/*
 * Rearranges the basic dialog into a question about one item, with the picture scaled to fit its
 * box.
 */
#include "ui/BagViewDialog.h"

#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"

BagViewDialog* BagViewDialog::create() {
    auto* dialog = new BagViewDialog();
    dialog->init();
    dialog->autorelease();
    return dialog;
}

bool BagViewDialog::init() {
    // Must run first: it creates the frame, picture and label that are resized and moved below.
    if (!Dialog::init()) {
        return false;
    }
    using namespace bag_view_layout;
    setFrameSize(kFrameSize);
    _picture->setPosition(kPicturePosition);
    _infoLabel->setPosition(kInfoPosition);
    return true;
}

void BagViewDialog::setFrameName(const std::string& name) {
    showFitted(_picture, name, bag_view_layout::kPictureBox);
}
