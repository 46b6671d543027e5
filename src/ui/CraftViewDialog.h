#pragma once

#include "ui/Dialog.h"

namespace craft_view_layout {
inline constexpr engine::Size kFrameSize{310, 220};
constexpr const char* kYesKey = "buy";
constexpr const char* kNoKey = "cancel";
inline constexpr engine::Vec2 kPicturePosition{90, 130};
inline constexpr engine::Size kPictureBox{100, 100};
inline constexpr engine::Vec2 kInfoPosition{225, 170};
constexpr float kInfoFontSize = 15.0f;
inline constexpr engine::Vec2 kCraftInfoPosition{180, 144.5f};
inline constexpr engine::Vec2 kDescPosition{224, 135};
} // namespace craft_view_layout

// The workshop's question: craft an item (its picture, name and what it takes) or cancel.
class CraftViewDialog : public Dialog {
public:
    static CraftViewDialog* create();

    void setFrameName(const std::string& name);
    void setTitleAndDesc(const std::string& title, const std::string& desc);

    engine::Label* getCraftInfoLabel() const { return _craftInfoLabel; }
    engine::Label* getDescLabel() const { return _descLabel; }

protected:
    CraftViewDialog() = default;
    bool init() override;

private:
    engine::Label* _craftInfoLabel = nullptr; // child of the frame
    engine::Label* _descLabel = nullptr;      // child of the frame
};
