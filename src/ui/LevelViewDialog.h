#pragma once

#include "ui/Dialog.h"

#include <array>

namespace level_view_layout {
inline constexpr engine::Size kFrameSize{310, 220};
constexpr const char* kYesKey = "level_info_go";
constexpr const char* kNoKey = "level_info_cancel";
constexpr const char* kGoNextKey = "level_info_go_next";
constexpr const char* kGoNextButtonImage = "frame-light3.png";
inline constexpr std::array<engine::Vec2, 3> kPicturePositions{engine::Vec2{71, 101}, engine::Vec2{155, 101},
                                                               engine::Vec2{239, 101}};
inline constexpr engine::Size kPictureBox{65, 40};
inline constexpr engine::Vec2 kInfoPosition{155, 182.5f};
constexpr float kInfoFontSize = 20.0f;
constexpr float kDescFontSize = 12.5f;
inline constexpr engine::Vec2 kDescPosition{155, 140};
} // namespace level_view_layout

// The planet map's question before a level: the level's name and text, up to three reward pictures (rewards
// not yet known drawn as black silhouettes), go or cancel; "go next" when the point leads on.
class LevelViewDialog : public Dialog {
public:
    static constexpr int kPictureCount = 3;

    static LevelViewDialog* create();

    void setTitleAndDesc(const std::string& title, const std::string& desc);
    // Each non-empty name is shown in its picture; empty names leave their picture as it was.
    void setFrameName(const std::string& name1, const std::string& name2, const std::string& name3);
    // A picture whose flag is true is drawn as a black silhouette; false gives it its own colours back.
    void setBlackFrame(bool black1, bool black2, bool black3);
    void setGoNext();

    // 0 to 2; the first is the base box's picture.
    engine::Sprite* getPictureAt(int index) const;
    engine::Label* getDescLabel() const { return _descLabel; }

protected:
    LevelViewDialog() = default;
    bool init() override;

private:
    std::array<engine::Sprite*, kPictureCount> _pictures{}; // children of the frame
    engine::Label* _descLabel = nullptr;                    // child of the frame
};
