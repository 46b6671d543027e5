#pragma once

#include "ui/Dialog.h"

namespace bag_view_layout {
inline constexpr engine::Size kFrameSize{310, 220};
inline constexpr engine::Vec2 kPicturePosition{155, 151.5f};
inline constexpr engine::Size kPictureBox{100, 100};
inline constexpr engine::Vec2 kInfoPosition{155, 79};
} // namespace bag_view_layout

// The question of the bag, shop and selling screens about one item: its picture above the text, yes or no.
class BagViewDialog : public Dialog {
public:
    static BagViewDialog* create();

    void setFrameName(const std::string& name);

protected:
    BagViewDialog() = default;
    bool init() override;
};
