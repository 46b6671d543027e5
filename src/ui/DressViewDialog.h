#pragma once

#include "ui/Dialog.h"

namespace dress_view_layout {
inline constexpr engine::Size kFrameSize{350, 220};
constexpr const char* kYesKey = "buy";
inline constexpr engine::Vec2 kYesPosition{242.5f, 18.5f};
constexpr const char* kNoKey = "cancel";
inline constexpr engine::Vec2 kNoPosition{27.5f, 18.5f};
constexpr const char* kTryKey = "try_dress";
inline constexpr engine::Vec2 kTryPosition{135, 18.5f};
inline constexpr engine::Vec2 kPicturePosition{100, 134};
inline constexpr engine::Size kPictureBox{100, 100};
inline constexpr engine::Vec2 kInfoPosition{245, 174};
constexpr float kInfoFontSize = 15.0f;
inline constexpr engine::Vec2 kCraftInfoPosition{200, 148.5f};
inline constexpr engine::Vec2 kDescPosition{238, 135};
} // namespace dress_view_layout

// The dressing-room mall's question: buy a piece of clothing (its picture, name and cost) or try it on first.
// The try button closes the box like the other two and calls its own callback.
class DressViewDialog : public Dialog {
public:
    static DressViewDialog* create();

    void setFrameName(const std::string& name);
    void setTitleAndDesc(const std::string& title, const std::string& desc);
    void setTryButtonCallBack(CallBack callback) { _tryCallBack = std::move(callback); }

    engine::ui::Button* getTryButton() const { return _tryButton; }
    engine::Label* getCraftInfoLabel() const { return _craftInfoLabel; }
    engine::Label* getDescLabel() const { return _descLabel; }

protected:
    DressViewDialog() = default;
    bool init() override;

private:
    engine::ui::Button* _tryButton = nullptr; // child of the frame
    engine::Label* _craftInfoLabel = nullptr; // child of the frame
    engine::Label* _descLabel = nullptr;      // child of the frame
    CallBack _tryCallBack;
};
